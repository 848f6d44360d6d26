// Start-up without a window: the data folder (created on the first run, found on the next,
// the program's folder without APPDATA), the files in it, the log header and its failure, the
// help file, and the project named on the command line.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "shell/Startup.h"
#include "project/Prjinout.h"

namespace fs = std::filesystem;

namespace {

const std::string sep(1, (char)fs::path::preferred_separator);

// Puts the current directory, the log and the start-up paths back after the test.
struct StartupTest : ::testing::Test {
    ReporterReset reporter;
    TempDir dir;
    fs::path cwd = fs::current_path();
    FILE* saved_log = log_file;
    StartupTest() { startup_reset(); }
    ~StartupTest() override {
        if (log_file && log_file != saved_log) std::fclose(log_file);
        log_file = saved_log;
        fs::current_path(cwd);
        startup_reset();
        project_temp_path[0] = project_backup_path[0] = '\0';
    }
    std::string root() const { return dir.path.string(); }
};

TEST_F(StartupTest, DataFolderCreatedOnFirstRunAndFoundOnTheNext) {
    const std::string program = "C:\\Program Files\\VorodiD\\VOZORAR2.exe";
    startup_data_folder(root().c_str(), program.c_str());
    EXPECT_STREQ(program_drive, "C:");
    EXPECT_STREQ(program_dir, "\\Program Files\\VorodiD\\");
    EXPECT_TRUE(fs::is_directory(dir.path / "Vorn" / "VorodiD"));
    EXPECT_EQ(std::string(data_drive) + data_dir, root() + sep + "Vorn" + sep + "VorodiD" + sep);
    // The first run leaves the current directory at the APPDATA folder.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path));

    // Second run: nothing new is made; the current directory is the "Vorn" folder.
    write_text_file(dir.file("Vorn/VorodiD/keep.txt"), "kept");
    fs::current_path(cwd);
    startup_reset();
    startup_data_folder(root().c_str(), program.c_str());
    EXPECT_EQ(std::string(data_drive) + data_dir, root() + sep + "Vorn" + sep + "VorodiD" + sep);
    EXPECT_EQ(read_text_file(dir.file("Vorn/VorodiD/keep.txt")), "kept");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path / "Vorn"));
}

// "Vorn" is there from another program of the family, "VorodiD" is not: only it is made.
TEST_F(StartupTest, DataFolderInsideAnExistingVornFolder) {
    fs::create_directory(dir.path / "Vorn");
    write_text_file(dir.file("Vorn/other.cfg"), "x");
    startup_data_folder(root().c_str(), "C:\\VOZORAR2.exe");
    EXPECT_TRUE(fs::is_directory(dir.path / "Vorn" / "VorodiD"));
    EXPECT_EQ(std::string(data_drive) + data_dir, root() + sep + "Vorn" + sep + "VorodiD" + sep);
    EXPECT_EQ(read_text_file(dir.file("Vorn/other.cfg")), "x");
}

TEST_F(StartupTest, WithoutAppdataTheProgramFolderIsUsed) {
    for (const char* appdata : {(const char*)nullptr, ""}) {
        startup_reset();
        startup_data_folder(appdata, "D:\\Tools\\VorodiD\\VOZORAR2.exe");
        EXPECT_STREQ(data_drive, "D:");
        EXPECT_STREQ(data_dir, "\\Tools\\VorodiD\\");
        startup_paths_make();
        EXPECT_STREQ(log_path, "D:\\Tools\\VorodiD\\VOZORAR2.log");
        EXPECT_STREQ(project_temp_path, "D:\\Tools\\VorodiD\\PROJECT.TMP");
        EXPECT_STREQ(project_backup_path, "D:\\Tools\\VorodiD\\PROJECT.BKP");
        EXPECT_STREQ(library_backup_path, "D:\\Tools\\VorodiD\\LIBRARY.BKP");
    }
    EXPECT_TRUE(fs::equivalent(fs::current_path(), cwd));
}

TEST_F(StartupTest, LogHeader) {
    std::snprintf(log_path, sizeof log_path, "%s", dir.file("VOZORAR2.log").c_str());
    const time_t created = 1000000000, now = 1700000000;
    std::string created_text = std::asctime(std::localtime(&created));
    std::string now_text = std::asctime(std::localtime(&now));
    // A log left from the last run is replaced.
    write_text_file(log_path, "old run\n");
    startup_log_open("C:\\VorodiD\\VOZORAR2.exe", created, now);
    ASSERT_NE(log_file, nullptr);
    EXPECT_EQ(read_text_file(log_path),
              "Program:  C:\\VorodiD\\VOZORAR2.exe\n"
              "  Version:  2.4c\n"
              "  Created:  " +
                  created_text + "Start at:  " + now_text);
    EXPECT_EQ(created_text.back(), '\n');
}

TEST_F(StartupTest, LogThatCannotBeOpenedIsFatal) {
    FatalGuard guard;
    std::snprintf(log_path, sizeof log_path, "%s", dir.file("missing/VOZORAR2.log").c_str());
    EXPECT_THROW(startup_log_open("C:\\VOZORAR2.exe", 0, 0), FatalExit);
}

TEST_F(StartupTest, FileWriteTime) {
    std::string path = dir.file("prog.exe");
    write_text_file(path, "x");
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(48));
    time_t t = file_write_time(path.c_str());
    EXPECT_NEAR((double)(std::time(nullptr) - t), 48 * 3600.0, 60.0);
    EXPECT_EQ(file_write_time(dir.file("none.exe").c_str()), 0);
}

TEST_F(StartupTest, HelpFileBesideTheProgram) {
    std::snprintf(program_dir, sizeof program_dir, "%s%s", root().c_str(), sep.c_str());
    startup_help_path();
    EXPECT_STREQ(help_path, "RIRaru24d.chm");
    write_text_file(dir.file("RIRaru24d.chm"), "help");
    startup_help_path();
    EXPECT_EQ(std::string(help_path), dir.file("RIRaru24d.chm"));
}

TEST_F(StartupTest, CommandLineProject) {
    struct Case {
        const char* command_line;
        const char* current_dir;
        const char* path;         // "" when no project is named
        const char* working_dir;  // expected "Working directory: " text, or nullptr
        const char* name;
    };
    const Case cases[] = {
        {"C:\\Work\\house.prj", "C:\\Cur", "C:\\Work\\house.prj", nullptr, "house"},
        {"C:\\Work\\house.txt", "C:\\Cur", "C:\\Work\\house.prj", nullptr, "house"},
        {"C:\\Work\\house", "C:\\Cur", "C:\\Work\\house.prj", nullptr, "house"},
        {"D:\\a.b\\house.v2.prj", "C:\\Cur", "D:\\a.b\\house.v2.prj", nullptr, "house.v2"},
        // Explorer quotes a path with blanks.
        {"\"C:\\My Projects\\house 1.prj\"", "C:\\Cur", "C:\\My Projects\\house 1.prj", nullptr, "house 1"},
        {"C:\\My Projects\\house 1.prj", "C:\\Cur", "C:\\My Projects\\house 1.prj", nullptr, "house 1"},
        {"plan.txt", "C:\\Cur", "C:\\Cur\\plan.prj", "C:\\Cur\\", "plan"},
        {"\"plan.txt\"", "C:\\Cur", "C:\\Cur\\plan.prj", "C:\\Cur\\", "plan"},
        {"sub\\plan", "C:\\Cur\\Dir", "C:\\Cur\\Dir\\sub\\plan.prj", "C:\\Cur\\Dir\\sub\\", "plan"},
        {"plan.txt", "C:\\", "C:\\plan.prj", "C:\\", "plan"},
        // Only one pair enclosing the whole tail is removed.
        {"\"\"C:\\x.prj\"\"", "C:\\Cur", "C:\\Cur\\\"C:\\x.prj", "C:\\Cur\\\"C:\\", "x"},
        {"", "C:\\Cur", "", nullptr, ""},
        {"\"\"", "C:\\Cur", "", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command_line);
        LogCapture log;
        char drive[3] = "?", folder[256] = "?", name[256] = "?", path[260] = "?";
        int named = startup_project_path(c.command_line, c.current_dir, drive, folder, name, path);
        EXPECT_EQ(named, c.path[0] ? 1 : 0);
        EXPECT_STREQ(path, c.path);
        EXPECT_STREQ(name, c.name);
        std::string expected_log;
        if (named) expected_log = std::string("Project by parameter: ") + c.command_line + "\n";
        if (c.working_dir) expected_log += std::string("Working directory: ") + c.working_dir + "\n";
        EXPECT_EQ(log.text(), expected_log);
        if (named) {
            EXPECT_EQ(std::string(drive) + folder + name + ".prj", c.path);
        }
    }
}

// A project named on the command line by a path of 259 characters opens; one of 260 or 400
// characters (given whole, or made so by the current directory) is refused, never cut.
TEST_F(StartupTest, CommandLinePathThatDoesNotFitIsRefused) {
    struct Case {
        size_t length;
        bool relative;
    };
    for (const Case c : {Case{259, false}, Case{260, false}, Case{400, false}, Case{259, true}, Case{260, true},
                         Case{400, true}}) {
        SCOPED_TRACE(std::to_string(c.length) + (c.relative ? " under the current directory" : ""));
        ReporterReset reset;
        LogCapture log;
        const std::string cur = "C:\\" + std::string(100, 'c');
        std::string line = c.relative ? std::string(c.length - cur.size() - 1 - 4, 'n')
                                        : "C:\\" + std::string(c.length - 3 - 4, 'n');
        line += ".prj";
        const std::string whole = c.relative ? cur + "\\" + line : line;
        ASSERT_EQ(whole.size(), c.length);
        char drive[3], folder[256], name[256], path[260];
        int named = startup_project_path(line.c_str(), cur.c_str(), drive, folder, name, path);
        if (c.length < 260) {
            EXPECT_EQ(named, 1) << log.text();
            EXPECT_EQ(std::string(path), whole);
        } else {
            EXPECT_EQ(named, 0);
            EXPECT_STREQ(path, "");
            EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
            EXPECT_NE(log.text().find("Path too long: "), std::string::npos) << log.text();
        }
    }
}

// The real current directory, written with the platform's separators.
TEST_F(StartupTest, CommandLineProjectUnderTheCurrentDirectory) {
    char cur[260];
    fs::current_path(dir.path);
    current_dir_get(cur, sizeof cur);
    EXPECT_EQ(fs::path(cur), fs::current_path());
    char drive[3], folder[256], name[256], path[260];
    ASSERT_EQ(startup_project_path("plan.txt", cur, drive, folder, name, path), 1);
    EXPECT_EQ(std::string(path), std::string(cur) + sep + "plan.prj");
}

}  // namespace
