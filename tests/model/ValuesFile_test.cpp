// Values file headers: a good header at both depths, the refusals with their reports (a "*" in
// the header, a count the file does not hold), the path that becomes "null", the exact name
// lookup, and names without a folder found in the project's folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "SystemsWorld.h"
#include "project/ProjectName.h"

namespace {

using namespace std::string_literals;

struct ValuesFileTest : SystemsWorld {
    TempDir dir;
    ValuesFileInfo info = {0, nullptr, "", 1, 1};

    void TearDown() override {
        values_file_info_clear(&info);
        SystemsWorld::TearDown();
    }
    std::string file(const std::string& name, const std::string& text) {
        std::string path = dir.file(name);
        write_text_file(path, text);
        return path;
    }
    int read(std::string& path, const char* kind, int depth) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
        int r = values_file_read(buffer, kind, &info, depth);
        path = buffer;
        return r;
    }
};

const char* const good_cvf =
    "ContinuousValuesFile VorodiD 2.1\n"
    "! made by hand\n"
    "!another comment\n"
    "Outdoor signals, second floor\n"
    "2/1 11/30\n"
    "3\n"
    "temp ! first\n"
    "TEMP\n"
    "wind_speed 1 2 3\n"
    "2/1 00:00:00 1 2 3\n";

TEST_F(ValuesFileTest, GoodHeaderReadsDatesDescriptionAndNames) {
    std::string path = file("a.cvf", good_cvf);
    EXPECT_EQ(read(path, "CVF", 2), 0);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(path, dir.file("a.cvf"));
    EXPECT_STREQ(info.description, "Outdoor signals, second floor");
    EXPECT_EQ(info.start_day, 32);
    EXPECT_EQ(info.end_day, 334);
    ASSERT_EQ(info.count, 3);
    ASSERT_NE(info.names, nullptr);
    EXPECT_STREQ(info.names[0], "temp");
    EXPECT_STREQ(info.names[1], "TEMP");
    EXPECT_STREQ(info.names[2], "wind_speed");
    struct Case {
        const char* name;
        int lacks;
    };
    for (const Case& c :
         {Case{"temp", 0}, Case{"TEMP", 0}, Case{"Temp", 1}, Case{"wind_speed", 0}, Case{"", 1}})
        EXPECT_EQ(values_file_lacks_name(&info, c.name), c.lacks) << c.name;

    // Depth 1: the header without names, so every name is absent.
    EXPECT_EQ(read(path, "CVF", 1), 0);
    EXPECT_EQ(info.count, 3);
    EXPECT_EQ(info.names, nullptr);
    EXPECT_EQ(info.start_day, 32);
    EXPECT_EQ(values_file_lacks_name(&info, "temp"), 1);

    // Depth 0 only resets.
    EXPECT_EQ(read(path, "CVF", 0), 0);
    EXPECT_EQ(info.count, 0);
    EXPECT_EQ(info.start_day, 1);
    EXPECT_EQ(info.end_day, 1);
    EXPECT_STREQ(info.description, "");
    EXPECT_EQ(path, dir.file("a.cvf"));
}

TEST_F(ValuesFileTest, DiscreteFileOfTheRightKind) {
    std::string path = file("b.dvf", "DiscreteValuesFile VorodiD 2.1\nDoors\n1/1 12/31\n1\ndoor1\n");
    EXPECT_EQ(read(path, "DVF", 2), 0);
    EXPECT_EQ(info.end_day, 365);
    EXPECT_EQ(values_file_lacks_name(&info, "door1"), 0);
}

// Every refusal resets the info, writes "null" into the path and leaves the reader closed,
// so the good file after it reads at once.
TEST_F(ValuesFileTest, RefusedFilesReportAndLeaveTheirPathNull) {
    struct Case {
        const char* what;
        const char* kind;
        std::string text;  // empty: no such file
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"the other kind's type word",
         "CVF",
         "DiscreteValuesFile VorodiD 2.1\nx\n1/1 1/2\n1\nn\n",
         {"WARNING", "Bad CVF: @", "ERROR", "Invalid header data: DiscreteValuesFile VorodiD 2.1"}},
        {"an older version",
         "DVF",
         "DiscreteValuesFile VorodiD 2.0 ! old\nx\n1/1 1/2\n1\nn\n",
         {"Bad DVF: @", "Invalid header data: DiscreteValuesFile VorodiD 2.0 ! old"}},
        {"another program word",
         "CVF",
         "ContinuousValuesFile vorodid 2.1\nx\n1/1 1/2\n1\nn\n",
         {"Invalid header data: ContinuousValuesFile vorodid 2.1"}},
        {"no named value",
         "CVF",
         "ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/2\n0\n",
         {"File must have at least one named value"}},
        {"a missing file", "CVF", "", {" Could not open file: @"}},
        // "*" ends the data: the header check must not need the reader any more.
        {"a \"*\" in the header",
         "CVF",
         "ContinuousValuesFile * VorodiD 2.1\nx\n1/1 1/2\n1\nn\n",
         {"Bad CVF: @", "Invalid header data: ContinuousValuesFile * VorodiD 2.1"}},
        {"a \"*\" first", "DVF", "*\n", {"Bad DVF: @", "Invalid header data: *"}},
        {"a \"*\" in the dates",
         "CVF",
         "ContinuousValuesFile VorodiD 2.1\nx\n1/1 *\n1\nn\n",
         {"Bad date in values file header: "}},
        {"a date that is not in the year",
         "CVF",
         "ContinuousValuesFile VorodiD 2.1\nx\n2/30 3/1\n1\nn\n",
         {"ERROR", "Bad date in values file header: 2/30"}},
        {"a name longer than 15 characters",
         "CVF",
         "ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/2\n1\nsixteen_letters_\n",
         {"ERROR", "Value name longer than 15 characters: sixteen_letters_"}},
        {"a NUL character in a name",
         "CVF",
         "ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/2\n2\nab\nc\0d\n"s,
         {"ERROR", "NUL character in line 6 of @"}},
        {"a count far beyond the file",
         "CVF",
         "ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/2\n2147483647\nn\n",
         {"ERROR", "File has fewer named values than its count: 2147483647"}},
        {"a count one beyond the names",
         "CVF",
         "ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/2\n3\na\n\n\n\n\n\nb\n\n",
         {"File has fewer named values than its count: 3"}},
        {"names cut by \"*\"",
         "CVF",
         "ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/2\n3\na\n*\nb\nc\n",
         {"File has fewer named values than its count: 3"}},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "bad" + std::to_string(++serial) + ".cvf";
        std::string path = !c.text.empty() ? file(name, c.text) : dir.file(name);
        std::string original = path;
        std::string before = log.text();
        EXPECT_EQ(read(path, c.kind, 2), 1);
        EXPECT_EQ(path, "null");
        EXPECT_EQ(info.count, 0);
        EXPECT_EQ(info.names, nullptr);
        EXPECT_EQ(info.start_day, 1);
        std::string reported = log.text().substr(before.size());
        size_t at = 0;
        for (std::string want : c.reports) {
            size_t mark = want.find('@');
            if (mark != std::string::npos) want.replace(mark, 1, original);
            size_t found = reported.find(want, at);
            EXPECT_NE(found, std::string::npos) << want << "\n in: " << reported;
            if (found != std::string::npos) at = found + want.size();
        }
        std::string good = file("good.cvf", good_cvf);
        EXPECT_EQ(read(good, "CVF", 2), 0);
        EXPECT_EQ(info.count, 3);
    }
}

// The count is checked at both depths, so a file that depth 1 accepts also reads at depth 2.
TEST_F(ValuesFileTest, CountCheckedAtBothDepths) {
    struct Case {
        const char* names;
        int result;
    };
    const Case cases[] = {{"a\nb\nc", 0}, {"a b c\n", 1}, {"a\nb\n", 1}, {"a\n\nb\n\nc", 0}};
    for (const Case& c : cases)
        for (int depth : {1, 2}) {
            SCOPED_TRACE(std::string(c.names) + " depth " + std::to_string(depth));
            std::string path =
                file("c.cvf", std::string("ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/2\n3\n") + c.names);
            EXPECT_EQ(read(path, "CVF", depth), c.result);
            EXPECT_EQ(info.count, c.result == 0 ? 3 : 0);
            EXPECT_EQ(info.names != nullptr, c.result == 0 && depth == 2);
        }
}

// Names of up to 15 characters are taken; a longer one refuses the file (above).
TEST_F(ValuesFileTest, NamesOfFifteenCharactersRead) {
    std::string path = file("d.cvf", "ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/2\n2\n" + std::string(15, 'n') +
                                          "\nlast\n");
    EXPECT_EQ(read(path, "CVF", 2), 0) << log.text();
    ASSERT_EQ(info.count, 2);
    EXPECT_EQ(std::string(info.names[0]), std::string(15, 'n'));
    EXPECT_STREQ(info.names[1], "last");
}

TEST_F(ValuesFileTest, NullOrEmptyPathIsNotReadAndReportsNothing) {
    for (const char* p : {"null", ""}) {
        std::string path = p;
        EXPECT_EQ(read(path, "CVF", 2), 1);
        EXPECT_EQ(path, "null");
        EXPECT_EQ(info.count, 0);
    }
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(log.text(), "");
}

// A name without a folder is the file in the project's folder, not in the working folder; the
// name is kept as it was given. Without a project folder it is the working folder's.
TEST_F(ValuesFileTest, NamesWithoutAFolderLieInTheProjectsFolder) {
    file("beside.cvf", good_cvf);
    ASSERT_FALSE(std::filesystem::exists("beside.cvf"));
    std::snprintf(project_dir, sizeof project_dir, "%s/", dir.path.string().c_str());
    std::string path = "beside.cvf";
    EXPECT_EQ(read(path, "CVF", 2), 0) << log.text();
    EXPECT_EQ(path, "beside.cvf");
    EXPECT_EQ(info.count, 3);
    // At open: read, no WARNING.
    char kept[VALUES_PATH_KEPT] = "beside.cvf";
    EXPECT_EQ(values_file_read_kept(kept, "CVF", &cvf_info), 0) << log.text();
    EXPECT_STREQ(kept, "beside.cvf");
    EXPECT_EQ(cvf_info.start_day, 32);
    EXPECT_EQ(log.text().find("WARNING"), std::string::npos) << log.text();
    values_files_reset();
    project_dir[0] = '\0';
    EXPECT_EQ(values_file_read_kept(kept, "CVF", &cvf_info), 1);
    EXPECT_STREQ(kept, "beside.cvf");
    EXPECT_NE(log.text().find("Values file not found: beside.cvf"), std::string::npos) << log.text();
}

TEST_F(ValuesFileTest, ProjectInfosResetReleasesTheirNames) {
    std::string path = file("a.cvf", good_cvf);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
    ASSERT_EQ(values_file_read(buffer, "CVF", &cvf_info, 2), 0);
    ASSERT_NE(cvf_info.names, nullptr);
    values_files_reset();
    EXPECT_EQ(cvf_info.names, nullptr);
    EXPECT_EQ(cvf_info.count, 0);
    EXPECT_EQ(values_file_lacks_name(&cvf_info, "temp"), 1);
}

}  // namespace

TEST(ValuesFileName, OnlyNamesTheProjectFileGivesBackAsWrittenAreValid) {
    const struct {
        const char* path;
        int valid;
    } cases[] = {
        {"C:\\data\\outdoor.cvf", 1},
        {"C:\\my data\\out door.cvf", 1},
        {"C:\\data\\hi!.cvf", 1},
        {"", 0},
        {" C:\\data\\outdoor.cvf", 0},
        {"C:\\data\\outdoor.cvf ", 0},
        {"!outdoor.cvf", 0},
        {"C:\\data !x\\outdoor.cvf", 0},  // the file line's comment would begin at the "!"
        {"C:\\data,!x\\outdoor.cvf", 0},
        {"C:\\data\\out\tdoor.cvf", 0},
        {"C:\\data\\out\ndoor.cvf", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(values_file_name_valid(c.path, 260), c.valid) << c.path;
    const std::string long_path(259, 'a'), too_long(260, 'a');
    EXPECT_EQ(values_file_name_valid(long_path.c_str(), 260), 1);
    EXPECT_EQ(values_file_name_valid(too_long.c_str(), 260), 0);
}
