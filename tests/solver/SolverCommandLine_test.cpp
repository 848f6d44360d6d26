// The solver program's command line: one project file ending in .prj that opens, and at most one
// of -d and -w. Anything else is refused on the console with its reason and exit code 2 before
// any file is made: a finished run's log and results, and everything else in the folder, stay
// as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestSupport.h"
#include "YearHouse.h"

#ifdef _WIN32
#include "WideNameFolders.h"
#include "core/CodePage.h"
#else
#include <sys/stat.h>
#endif

namespace {

// The program's exit code with the arguments, what it said on its console in *said.
int solver_said(const std::vector<std::string>& args, std::string* said) {
#ifdef _WIN32
    std::vector<std::wstring> wide;
    for (const std::string& a : args) wide.push_back(code_page_to_wide(a));
    return wide_program_run(VORODID_SOLVER_EXE, wide, said);
#else
    return program_said(VORODID_SOLVER_EXE, args, said);
#endif
}

// Every entry below the folder: its kind and, for a file, its text; for a link where it leads.
std::map<std::string, std::string> folder_state(const std::filesystem::path& folder) {
    std::map<std::string, std::string> state;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(e.path(), folder).generic_string();
        if (e.is_symlink())
            state[name] = "link to " + std::filesystem::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            state[name] = read_text_file(e.path().string());
        else
            state[name] = e.is_directory() ? "folder" : "special";
    }
    return state;
}

// Runs with the folder as the working folder, so a name given without one is looked for there.
struct InFolder {
    std::filesystem::path saved = std::filesystem::current_path();
    explicit InFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~InFolder() { std::filesystem::current_path(saved); }
};

struct SolverCommandLine : ::testing::Test {
    TempDir dir;
    std::string prj = dir.file("house.prj");
    void SetUp() override {
        // A finished run: its log and results beside the project.
        ASSERT_TRUE(house_edited_write(prj, {HOUSE_LOG_DUMPS}));
        ASSERT_EQ(program_run(VORODID_SOLVER_EXE, {prj, "-w"}), 0);
        ASSERT_TRUE(file_there(dir.file("house.sim")));
        ASSERT_NE(read_text_file(dir.file("house.log")).find("exit code 0"), std::string::npos);
        write_text_file(dir.file("other.prj"), read_text_file(prj));
        std::filesystem::create_directories(dir.path / "folder.prj");
        write_text_file(dir.file("folder.prj/inside.txt"), "inside\n");
    }
};

TEST_F(SolverCommandLine, AnythingButOneProjectAndOneSwitchIsRefusedAndTouchesNoFile) {
    const std::string folder = dir.path.string();
    const std::string sep = folder.find('\\') != std::string::npos ? "\\" : "/";
    struct Case {
        std::vector<std::string> args;
        std::string reason;  // the refusal's text after "error: "
    };
    std::vector<Case> cases = {
        {{"house", "-w"}, "the project file's name does not end in .prj: house"},
        {{"house", "-d"}, "the project file's name does not end in .prj: house"},
        {{folder + sep + "house", "-w"},
         "the project file's name does not end in .prj: " + folder + sep + "house"},
        {{"house.prj.", "-w"}, "the project file's name does not end in .prj: house.prj."},
        {{"house.sim", "-w"}, "the project file's name does not end in .prj: house.sim"},
        {{"house.prj", "other.prj", "-w"}, "more than one project file named: house.prj and other.prj"},
        {{"other.prj", "-w", "house.prj"}, "more than one project file named: other.prj and house.prj"},
        {{"house.prj", "-x"}, "unknown switch -x (the switches are -d and -w)"},
        {{"-W", "house.prj"}, "unknown switch -W (the switches are -d and -w)"},
        {{"house.prj", "--"}, "unknown switch -- (the switches are -d and -w)"},
        {{"house.prj", "-d", "-w"}, "more than one switch: -d and -w"},
        {{}, "no project file named"},
        {{"", "-w"}, "the project file's name is empty"},
        {{"folder.prj", "-d"}, "the project file folder.prj is a folder"},
        {{"missing.prj", "-w"}, "cannot open the project file missing.prj: "},
        {{"NUL.prj", "-w"}, "the project file NUL.prj has the name of the device NUL"},
        {{"con.prj", "-d"}, "the project file con.prj has the name of the device CON"},
        {{"COM1.prj"}, "the project file COM1.prj has the name of the device COM1"},
        {{folder + sep + "lpt1.PRJ", "-w"},
         "the project file " + folder + sep + "lpt1.PRJ has the name of the device LPT1"},
        // Every name Windows keeps for a device, on every system alike.
        {{"com0.prj", "-w"}, "the project file com0.prj has the name of the device COM0"},
        {{"LPT0 .prj"}, "the project file LPT0 .prj has the name of the device LPT0"},
        {{"CONIN$.prj", "-w"}, "the project file CONIN$.prj has the name of the device CONIN$"},
        {{"conout$.x.prj", "-d"}, "the project file conout$.x.prj has the name of the device CONOUT$"},
        {{"CLOCK$.prj", "-w"}, "the project file CLOCK$.prj has the name of the device CLOCK$"},
        {{folder + sep + "Clock$.prj"},
         "the project file " + folder + sep + "Clock$.prj has the name of the device CLOCK$"},
        // A name with nothing before .prj: the run's files would have none either.
        {{".prj", "-w"}, "the project file's name has nothing before .prj: .prj"},
        {{folder + sep + ".PRJ"}, "the project file's name has nothing before .prj: " + folder + sep + ".PRJ"},
        // An empty argument beside a project is named as empty.
        {{"", "house.prj"}, "more than one project file named: an empty name and house.prj"},
        {{"house.prj", "", "-w"}, "more than one project file named: house.prj and an empty name"},
        // A name ending in .prj is the project's, whatever it starts with.
        {{"-a.prj", "-w"}, "cannot open the project file -a.prj: "},
        {{"-d", "-D.PRJ"}, "cannot open the project file -D.PRJ: "},
    };
#ifdef _WIN32
    cases.push_back({{"NUL", "-w"}, "the project file's name does not end in .prj: NUL"});
    cases.push_back({{"CON"}, "the project file's name does not end in .prj: CON"});
    // The ports with a superscript digit, in the code page (where it holds them).
    for (const wchar_t* name : {L"Com\u00B2.prj", L"LPT\u00B9.prj"}) {
        std::string narrow;
        if (!code_page_from_wide(name, &narrow)) continue;
        const std::string device = narrow.substr(0, narrow.find('.'));
        cases.push_back({{narrow, "-w"},
                         "the project file " + narrow + " has the name of the device " +
                             (device[1] == 'o' ? "COM" + device.substr(3) : device)});
    }
#else
    // A device, by its own name and through a link with a project's name; a FIFO is never waited on.
    ASSERT_EQ(symlink("/dev/null", dir.file("device.prj").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe.prj").c_str(), 0600), 0);
    cases.push_back({{"/dev/null", "-w"}, "the project file's name does not end in .prj: /dev/null"});
    cases.push_back({{"device.prj", "-w"}, "the project file device.prj is a device or other special file"});
    cases.push_back({{"pipe.prj", "-d"}, "the project file pipe.prj is a FIFO"});
    // The ports with a superscript digit, in UTF-8 and in the Western code page.
    cases.push_back(
        {{"COM\xC2\xB9.prj", "-w"}, "the project file COM\xC2\xB9.prj has the name of the device COM\xC2\xB9"});
    cases.push_back({{"lpt\xC2\xB3.prj"}, "the project file lpt\xC2\xB3.prj has the name of the device LPT\xC2\xB3"});
    cases.push_back({{"Com\xB2.prj", "-d"}, "the project file Com\xB2.prj has the name of the device COM\xB2"});
    // Here these names can be files: a project the old rules would have run.
    for (const char* name : {"com0.prj", "CONIN$.prj", "CLOCK$.prj", ".prj", "COM\xC2\xB9.prj", "Com\xB2.prj"})
        write_text_file(dir.file(name), read_text_file(prj));
    const bool dev_log_before = std::filesystem::exists("/dev/null.log");
#endif
    const std::map<std::string, std::string> before = folder_state(dir.path);
    InFolder in(dir.path);
    for (const Case& c : cases) {
        std::string trace = "DEDUVAV2";
        for (const std::string& a : c.args) trace += " \"" + a + "\"";
        SCOPED_TRACE(trace);
        std::string said;
        EXPECT_EQ(solver_said(c.args, &said), 2);
        EXPECT_NE(said.find("error: " + c.reason), std::string::npos) << said;
        EXPECT_NE(said.find("usage: DEDUVAV2 \"<folder>/<project>.prj\" [-d|-w]"), std::string::npos) << said;
        // Nothing of a run: no progress, no outcome.
        EXPECT_EQ(said.find("house:"), std::string::npos) << said;
        EXPECT_TRUE(folder_state(dir.path) == before);
    }
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::exists("/dev/null.log"), dev_log_before);
#endif
}

// A project of an older version is the editor's to convert: the run refuses it in one error line
// naming the user's file and its version, before anything is made of it; the file stays as it
// was, no results are written and no scratch or converted copy is left anywhere in the folder.
TEST_F(SolverCommandLine, AProjectOfAnOlderVersionIsRefusedInOneLineAndLeftAsItWas) {
    struct Case {
        const char* fixture;
        const char* version;
    };
    const Case cases[] = {{"house_10.prj", "1.0"},
                          {"empty_20.prj", "2.0"},
                          {"empty_21.prj", "2.1"},
                          {"empty_22.prj", "2.2"},
                          {"empty_23.prj", "2.3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string old = dir.file("old.prj");
        const std::string text =
            read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/" + c.fixture);
        write_text_file(old, text);
        std::remove(dir.file("old.log").c_str());
        std::map<std::string, std::string> before = folder_state(dir.path);
        std::string said;
        EXPECT_EQ(solver_said({old, "-w"}, &said), 2);
        const std::string refusal = "error: " + old + " is a project of VorodiD " + c.version +
                                    ", an older version: open it in VorodiD and save it to run it";
        std::vector<std::string> errors;
        std::istringstream lines(said);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("error:", 0) == 0) errors.push_back(line);
        }
        ASSERT_EQ(errors.size(), 1u) << said;
        EXPECT_EQ(errors[0], refusal);
        // The run's log alone is new: it says the same.
        std::map<std::string, std::string> after = folder_state(dir.path);
        ASSERT_EQ(after.count("old.log"), 1u);
        EXPECT_NE(after["old.log"].find(refusal + "\n"), std::string::npos) << after["old.log"];
        after.erase("old.log");
        EXPECT_TRUE(after == before);
    }
}

// A header the editor refuses (the header word before 1.0, whose files have none, or a version
// there never was) is refused by the run in the editor's words, in one error line before anything
// is made of the file, which the editor would not open: the file stays as it was and no results
// are written.
TEST_F(SolverCommandLine, AHeaderTheEditorRefusesIsRefusedInItsWordsAndLeftAsItWas) {
    const std::string current = read_text_file(prj);
    const std::string body = current.substr(current.find('\n'));
    const std::string form_10 =
        read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/house_10.prj");
    struct Case {
        std::string text;
        const char* version;
    };
    const Case cases[] = {{"VorodiD 1.0 0" + body, "1.0"},
                          {"VorodiD 1.0a 0" + body, "1.0"},
                          {"VorodiD 1.0 0\n" + form_10, "1.0"},
                          {"VorodiD 1.9 0" + body, "1.9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, c.text.find('\n')));
        const std::string old = dir.file("old.prj");
        write_text_file(old, c.text);
        std::remove(dir.file("old.log").c_str());
        std::map<std::string, std::string> before = folder_state(dir.path);
        std::string said;
        EXPECT_EQ(solver_said({old, "-w"}, &said), 2);
        std::vector<std::string> errors;
        std::istringstream lines(said);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("error:", 0) == 0) errors.push_back(line);
        }
        EXPECT_EQ(errors, std::vector<std::string>{"error: " + old + " is a VorodiD " + c.version + " file"})
            << said;
        std::map<std::string, std::string> after = folder_state(dir.path);
        ASSERT_EQ(after.count("old.log"), 1u);
        after.erase("old.log");
        EXPECT_TRUE(after == before);
    }
}

// The one project and its switch, in either order, still run; so does the project alone, and one
// whose name starts with "-".
TEST_F(SolverCommandLine, TheProjectWithItsSwitchInEitherOrderRuns) {
    InFolder in(dir.path);
    // A name that starts like a switch is the project's when it ends in .prj.
    write_text_file(dir.file("-a.prj"), read_text_file(prj));
    struct Case {
        std::vector<std::string> args;
        const char* log;
    };
    const Case cases[] = {{{"-w", "house.prj"}, "house.log"},
                          {{"house.prj"}, "house.log"},
                          {{"other.prj", "-w"}, "other.log"},
                          {{"-a.prj", "-w"}, "-a.log"},
                          {{"-w", "-a.prj"}, "-a.log"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        for (const char* log : {"house.log", "other.log", "-a.log"}) std::remove(dir.file(log).c_str());
        std::string said;
        EXPECT_EQ(solver_said(c.args, &said), 0) << said;
        const std::string log = read_text_file(dir.file(c.log));
        EXPECT_NE(log.find("exit code 0"), std::string::npos) << log;
    }
}

}  // namespace
