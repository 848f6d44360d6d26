// Recent projects: the file written and read back, newest-last ordering, duplicates moved to
// the newest place, the oldest dropped by the eleventh, the count and line-length limits, bad
// headers and a missing file, and the submenu texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WriteFailure.h"
#include "app/Recent.h"
#include "shell/Startup.h"
#include "core/Reader.h"

namespace {

const char sep = (char)std::filesystem::path::preferred_separator;

struct RecentTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    RecentTest() {
        reader_reset();
        recent_projects_reset();
        data_drive[0] = '\0';
        std::snprintf(data_dir, sizeof data_dir, "%s%c", dir.path.string().c_str(), sep);
    }
    ~RecentTest() override {
        reader_reset();
        recent_projects_reset();
        startup_reset();
    }
    std::string file() const { return dir.file("Projects.txt"); }
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
    std::vector<std::string> list() const {
        std::vector<std::string> out;
        for (int i = 0; i < recent_project_count; i++) out.push_back(recent_projects[i]);
        return out;
    }
};

std::string header(const char* version = "2.4") {
    return std::string("RecentProjectsFile VorodiD ") + version + "   ! file type identification\n";
}

TEST_F(RecentTest, WrittenAndReadBack) {
    recent_projects_add("C:\\Projects\\office.prj");
    recent_projects_add("D:\\My Projects\\house 2.prj");
    recent_projects_add("C:\\a.prj");
    write_recent_projects();
    EXPECT_EQ(read_text_file(file()), header() +
                                          "  3     ! numberof projects\n"
                                          "C:\\Projects\\office.prj\n"
                                          "D:\\My Projects\\house 2.prj\n"
                                          "C:\\a.prj\n"
                                          "\n\n\n\n\n\n\n");
    recent_projects_reset();
    read_recent_projects();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(list(), (std::vector<std::string>{"C:\\Projects\\office.prj", "D:\\My Projects\\house 2.prj",
                                                "C:\\a.prj"}));
}

TEST_F(RecentTest, EmptyListWritesTenEmptySlots) {
    // Leftover text in unused slots never reaches the file.
    std::strcpy(recent_projects[4], "C:\\stale.prj");
    write_recent_projects();
    EXPECT_EQ(read_text_file(file()), header() + "  0     ! numberof projects\n" + std::string(10, '\n'));
    read_recent_projects();
    EXPECT_EQ(recent_project_count, 0);
}

TEST_F(RecentTest, AddMovesDuplicatesAndDropsTheOldest) {
    recent_projects_add("A");
    recent_projects_add("B");
    recent_projects_add("C");
    recent_projects_add("A");
    EXPECT_EQ(list(), (std::vector<std::string>{"B", "C", "A"}));
    // Comparison is exact: another spelling is another entry.
    recent_projects_add("a");
    EXPECT_EQ(list(), (std::vector<std::string>{"B", "C", "A", "a"}));

    recent_projects_reset();
    for (int i = 1; i <= 10; i++) recent_projects_add(("P" + std::to_string(i)).c_str());
    recent_projects_add("P11");
    ASSERT_EQ(recent_project_count, 10);
    EXPECT_EQ(list().front(), "P2");
    EXPECT_EQ(list().back(), "P11");
    // With a full list, adding one that is there only moves it.
    recent_projects_add("P5");
    ASSERT_EQ(recent_project_count, 10);
    EXPECT_EQ(list().front(), "P2");
    EXPECT_EQ(list().back(), "P5");
    EXPECT_EQ(list()[3], "P6");
}

TEST_F(RecentTest, RemoveClosesTheGap) {
    for (const char* p : {"A", "B", "C"}) recent_projects_add(p);
    recent_projects_remove(1);
    EXPECT_EQ(list(), (std::vector<std::string>{"A", "C"}));
    recent_projects_remove(5);
    recent_projects_remove(-1);
    recent_projects_remove(2);
    EXPECT_EQ(list(), (std::vector<std::string>{"A", "C"}));
    // A project that failed to open is taken out; reopening it puts it back as the newest.
    recent_projects_remove(0);
    recent_projects_add("A");
    EXPECT_EQ(list(), (std::vector<std::string>{"C", "A"}));
}

TEST_F(RecentTest, PathLengthLimit) {
    std::string longest = "C:\\" + std::string(252, 'p') + ".prj";
    ASSERT_EQ(longest.size(), 259u);
    EXPECT_EQ(recent_projects_add(longest.c_str()), 1);
    EXPECT_EQ(recent_projects_add((longest + "x").c_str()), 0);
    ASSERT_EQ(recent_project_count, 1);
    write_recent_projects();
    recent_projects_reset();
    read_recent_projects();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(list(), std::vector<std::string>{longest});
}

TEST_F(RecentTest, ReadingRules) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> entries;
    };
    std::string twelve;
    for (int i = 1; i <= 12; i++) twelve += "C:\\p" + std::to_string(i) + ".prj\n";
    const Case cases[] = {
        {"count 12 gives ten",
         header() + "  12  ! n\n" + twelve,
         {"C:\\p1.prj", "C:\\p2.prj", "C:\\p3.prj", "C:\\p4.prj", "C:\\p5.prj", "C:\\p6.prj", "C:\\p7.prj",
          "C:\\p8.prj", "C:\\p9.prj", "C:\\p10.prj"}},
        {"count -3 gives none", header() + "  -3  ! n\n" + twelve, {}},
        {"count below the lines", header() + "  2\n" + twelve, {"C:\\p1.prj", "C:\\p2.prj"}},
        {"file ends first", header() + "  5\nC:\\a.prj\nC:\\b.prj", {"C:\\a.prj", "C:\\b.prj"}},
        {"comment lines skipped",
         header() + "  2\n! first\nC:\\a.prj\n!second\nC:\\b c.prj\n",
         {"C:\\a.prj", "C:\\b c.prj"}},
        {"empty lines are unused slots",
         header() + "  3\nC:\\a.prj\n\nC:\\b.prj\n",
         {"C:\\a.prj", "C:\\b.prj"}},
        {"CR LF lines", "RecentProjectsFile VorodiD 2.4\r\n  1\r\nC:\\a.prj\r\n", {"C:\\a.prj"}},
        {"older version", header("2.0") + "  1\nC:\\a.prj\n", {"C:\\a.prj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recent_projects_reset();
        write_text_file(file(), c.text);
        read_recent_projects();
        EXPECT_EQ(errors(), 0) << log.text();
        EXPECT_EQ(list(), c.entries);
    }
}

// An entry line too long for a slot is reported by the reader and dropped; the others stay.
TEST_F(RecentTest, OverlongEntryLineIsDropped) {
    write_text_file(file(), header() + "  3\nC:\\a.prj\nC:\\" + std::string(300, 'x') + ".prj\nC:\\b.prj\n");
    read_recent_projects();
    EXPECT_NE(log.text().find("Buffer overflow"), std::string::npos);
    EXPECT_EQ(list(), (std::vector<std::string>{"C:\\a.prj", "C:\\b.prj"}));
}

TEST_F(RecentTest, BadHeaderLeavesTheListEmpty) {
    const char* headers[] = {
        "RecentProjectsFile VorodiD 1.0", "RecentProjectsFile VorodiD 3.0   ! file type identification",
        "RecentProjectsFile VorodiD",     "ConfigFile VorodiD 2.4",
        "RecentProjectsFile vorodid 2.4",
    };
    for (const char* h : headers) {
        SCOPED_TRACE(h);
        recent_projects_reset();
        recent_projects_add("C:\\before.prj");
        recent_projects_reset();
        write_text_file(file(), std::string(h) + "\n  1\nC:\\a.prj\n");
        std::string before = log.text();
        read_recent_projects();
        std::string logged = log.text().substr(before.size());
        EXPECT_EQ(recent_project_count, 0);
        EXPECT_NE(logged.find("WARNING"), std::string::npos) << logged;
        EXPECT_NE(logged.find(" Bad recent projects file: " + file() + "\n"), std::string::npos) << logged;
        EXPECT_NE(logged.find(std::string(" Invalid header data: ") + h + "\n"), std::string::npos) << logged;
        EXPECT_TRUE(message_box_history().empty());
    }
}

// A NUL character anywhere refuses the file with the token reader's ERROR naming its line: the
// list stays empty, even of the entries before it.
TEST_F(RecentTest, NulCharacterRefusesTheFile) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"in the header", "Recent\0ProjectsFile VorodiD 2.4\n  1\nC:\\a.prj\n"s, 1},
        {"in the count", header() + "  2\0\nC:\\a.prj\nC:\\b.prj\n"s, 2},
        {"in the second entry", header() + "  2\nC:\\a.prj\nC:\\b\0.prj\n"s, 4},
        {"after the last slot", header() + "  1\nC:\\a.prj\n\n\n\n\n\n\n\n\n\n\0"s, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recent_projects_reset();
        error_report(ERR_COUNT_RESET, "", 0, "");
        write_text_file(file(), c.text);
        const std::string before = log.text();
        read_recent_projects();
        const std::string logged = log.text().substr(before.size());
        EXPECT_EQ(recent_project_count, 0);
        EXPECT_EQ(errors(), 1) << logged;
        EXPECT_NE(logged.find(" NUL character in line " + std::to_string(c.line) + " of " + file() + "\n"),
                  std::string::npos)
            << logged;
        EXPECT_EQ(logged.find("WARNING"), std::string::npos) << logged;
        EXPECT_FALSE(reader_is_open());
    }
}

TEST_F(RecentTest, MissingFileGivesAnEmptyList) {
    read_recent_projects();
    EXPECT_EQ(recent_project_count, 0);
    EXPECT_NE(log.text().find(" Could not open file: " + file()), std::string::npos);
    EXPECT_TRUE(message_box_history().empty());
}

TEST_F(RecentTest, UnwritableFileIsReported) {
    std::snprintf(data_dir, sizeof data_dir, "%s%cmissing%c", dir.path.string().c_str(), sep, sep);
    recent_projects_add("C:\\a.prj");
    write_recent_projects();
    EXPECT_NE(log.text().find(" Could not open Projects.txt.\n"), std::string::npos);
    EXPECT_EQ(errors(), 1);
}

// A failed write or a read-only file leaves the old list whole, with an ERROR.
TEST_F(RecentTest, FailedWriteKeepsTheOldFile) {
    namespace fs = std::filesystem;
    const std::string old_text = header() + "  1\nC:\\old.prj\n";
    write_text_file(file(), old_text);
    recent_projects_add("C:\\a.prj");
    {
        WritesFail full;
        write_recent_projects();
    }
    EXPECT_EQ(read_text_file(file()), old_text);
    EXPECT_NE(log.text().find(" Failed to write " + file()), std::string::npos) << log.text();
    EXPECT_EQ(errors(), 1);

    fs::permissions(file(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    write_recent_projects();
    fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(read_text_file(file()), old_text);
    EXPECT_NE(log.text().find("Could not open Projects.txt."), std::string::npos) << log.text();
    EXPECT_EQ(errors(), 2);
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
}

TEST_F(RecentTest, MenuItemsNewestFirst) {
    RecentMenuItem items[RECENT_PROJECT_MAX];
    ASSERT_EQ(recent_projects_menu_items(items, nullptr, nullptr), 1);
    EXPECT_EQ(items[0].id, RECENT_MENU_NONE_ID);
    EXPECT_STREQ(items[0].text, "none");

    for (int i = 0; i < 10; i++) recent_projects_add(("C:\\p" + std::to_string(i) + ".prj").c_str());
    ASSERT_EQ(recent_projects_menu_items(items, nullptr, nullptr), 10);
    EXPECT_EQ(items[0].id, 79);
    EXPECT_STREQ(items[0].text, "&1 C:\\p9.prj");
    EXPECT_EQ(items[2].id, 77);
    EXPECT_STREQ(items[2].text, "&3 C:\\p7.prj");
    EXPECT_EQ(items[9].id, 70);
    EXPECT_STREQ(items[9].text, "&10 C:\\p0.prj");
}

// The platform shortens each path to the menu's width; the list itself keeps the full path.
TEST_F(RecentTest, MenuPathsAreShortened) {
    std::string path = "C:\\Very Long Folder Name\\Another Long Folder\\project.prj";
    recent_projects_add(path.c_str());
    recent_projects_add("C:\\x.prj");
    int widths_seen = 0;
    auto compact = [](char* p, int32_t width, void* context) {
        ++*static_cast<int*>(context);
        if (width == RECENT_MENU_PATH_WIDTH && std::strlen(p) > 20) std::strcpy(p + 3, "...\\project.prj");
    };
    RecentMenuItem items[RECENT_PROJECT_MAX];
    ASSERT_EQ(recent_projects_menu_items(items, compact, &widths_seen), 2);
    EXPECT_EQ(widths_seen, 2);
    EXPECT_STREQ(items[0].text, "&1 C:\\x.prj");
    EXPECT_STREQ(items[1].text, "&2 C:\\...\\project.prj");
    EXPECT_EQ(items[1].id, 70);
    EXPECT_EQ(std::string(recent_projects[0]), path);
}

}  // namespace
