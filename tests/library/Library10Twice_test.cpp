// Libraries of the form without a header (schedule, profile and element libraries) with a value
// written twice in a line: refused once at that line, naming the user's file, never read with
// the values moved along the line. And the header line of the current form cut to one or two
// words, refused for every kind as no library of this version, not read as the older form.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "library/LibConvert.h"
#include "library/Library.h"
#include "library/LibraryFixtures.h"
#include "schedules/Schedules.h"

namespace {

// The line with its token-th blank-separated word written twice; false when it has none.
bool token_twice(std::string* line, int token) {
    size_t at = 0;
    for (int k = 0;; k++) {
        at = line->find_first_not_of(' ', at);
        if (at == std::string::npos) return false;
        const size_t end = std::min(line->find(' ', at), line->size());
        if (k == token) {
            line->insert(at, line->substr(at, end - at) + " ");
            return true;
        }
        at = end;
    }
}

struct Library10Twice : LibraryFileWorld {
    // The boxes of the read of text as the user's file `name`, closing lines apart.
    std::vector<std::string> said(const std::string& name, const std::string& text, int kind, int* read) {
        user_file = dir.file(name);
        write_text_file(user_file, text);
        std::vector<std::string> boxes;
        for (const std::string& box : read_boxes(user_file, kind, read))
            if (box.find("PRJ read error") == std::string::npos &&
                box.find("Could not read library file") == std::string::npos &&
                box.find("Failed to read library file") == std::string::npos)
                boxes.push_back(box);
        return boxes;
    }
    // The library read, as its save writes it.
    std::string saved(int kind) {
        const std::string file = dir.file("saved.lib");
        EXPECT_EQ(library_file_write(file.c_str(), description, kind), 1) << log.text();
        return read_text_file(file);
    }
    std::string user_file;
};

// The exact refusal of each kind of line of the older form, at the line of the value written
// twice.
TEST_F(Library10Twice, EachKindOfLineIsRefusedAtItsLineNamingTheValueLeftOver) {
    struct Case {
        const char* fixture;
        int kind;
        int line;             // the line damaged, from 1
        int token;            // the token written twice, from 0
        const char* refusal;  // before ", in line <line> of <file>"
    };
    const Case cases[] = {
        // A day schedule's line with one value twice: not a schedule named "0".
        {"old_office.lb1", 1, 5, 2, "always stands after the line's last field"},
        {"old_office.lb1", 1, 9, 4, "night stands after the line's last field"},
        // A day schedule's point.
        {"old_office.lb1", 1, 7, 1, "1 stands after the line's last field"},
        {"old_office.lb1", 1, 12, 1, "0 stands after the line's last field"},
        // A week schedule's line, and its day numbers moved by one.
        {"old_office.lb1", 1, 16, 0, "plain stands after the line's last field"},
        {"old_office.lb1", 1, 18, 0, "2 stands after the line's last field"},
        {"old_office.lb1", 1, 18, 11, "2 stands after the line's last field"},
        // The count lines.
        {"old_office.lb1", 1, 4, 0, "2 stands after the line's last field"},
        {"old_office.lb1", 1, 15, 0, "1 stands after the line's last field"},
        // A wind profile's line, and its point " 0 0.6" written " 0 0 0.6": not Cp 0 at 0 degrees.
        {"old_walls.lb2", 2, 4, 2, "flat stands after the line's last field"},
        {"old_walls.lb2", 2, 6, 0, "0.6 stands after the line's last field"},
        {"old_walls.lb2", 2, 8, 1, "0.6 stands after the line's last field"},
        // The elements, copied as written, are held by the library reader at the user's line.
        {"old_openings.lb3", 3, 5, 3, "e05qcn stands after the line's last field"},
        {"old_openings.lb3", 3, 7, 2, "0.65 stands after the line's last field"},
        {"old_ducts.lb4", 4, 9, 7, "0 stands after the line's last field"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = text_lines(read_text_file(fixture_path(c.fixture)));
        ASSERT_TRUE(token_twice(&lines[(size_t)c.line - 1], c.token)) << c.fixture << " " << c.line;
        SCOPED_TRACE(std::string(c.fixture) + " line " + std::to_string(c.line) + ": " +
                     lines[(size_t)c.line - 1]);
        int read = -1;
        const std::vector<std::string> boxes = said(c.fixture, text_of_lines(lines), c.kind, &read);
        EXPECT_EQ(read, 0);
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0], "ERROR: " + std::string(c.refusal) + ", in line " + std::to_string(c.line) +
                                " of " + user_file);
    }
}

// Every value of every line of the older libraries written twice in turn: refused once at the
// damaged line, or read as before (a comment). Descriptions are words, not values.
TEST_F(Library10Twice, EveryValueWrittenTwiceIsRefusedAtItsLineOrReadUnchanged) {
    const struct {
        const char* fixture;
        int kind;
        std::vector<int> descriptions;  // lines, from 1
    } libraries[] = {{"old_office.lb1", 1, {2, 6, 10, 17}},
                     {"old_walls.lb2", 2, {1, 5}},
                     {"old_openings.lb3", 3, {1, 6, 9}},
                     {"old_ducts.lb4", 4, {1, 6, 11}}};
    for (const auto& library : libraries) {
        const std::string text = read_text_file(fixture_path(library.fixture));
        const std::vector<std::string> lines = text_lines(text);
        int read = -1;
        ASSERT_TRUE(said(library.fixture, text, library.kind, &read).empty());
        ASSERT_EQ(read, 1);
        const std::string as_it_was = saved(library.kind);
        for (int at = 0; at < (int)lines.size(); at++) {
            const std::vector<int>& texts = library.descriptions;
            if (std::find(texts.begin(), texts.end(), at + 1) != texts.end() || lines[(size_t)at][0] == '!')
                continue;
            for (int token = 0;; token++) {
                std::vector<std::string> damaged = lines;
                if (!token_twice(&damaged[(size_t)at], token)) break;
                SCOPED_TRACE(std::string(library.fixture) + " line " + std::to_string(at + 1) + ": " +
                             damaged[(size_t)at]);
                const std::vector<std::string> boxes =
                    said(library.fixture, text_of_lines(damaged), library.kind, &read);
                if (read == 1) {
                    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
                    EXPECT_EQ(saved(library.kind), as_it_was);
                    continue;
                }
                ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
                EXPECT_NE(boxes[0].find(" line " + std::to_string(at + 1) + " of " + user_file),
                          std::string::npos)
                    << boxes[0];
            }
        }
    }
}

// A header line of the current form cut to its first word, or to two, is no library of this
// version for every kind: refused naming the file, nothing read, never taken for the older form.
TEST_F(Library10Twice, AHeaderOfFewerThanThreeWordsIsRefusedForEveryKind) {
    const struct {
        const char* fixture;
        int kind;
    } libraries[] = {{"office.lb0", 0},   {"office.lb1", 1}, {"walls.lb2", 2},
                     {"openings.lb3", 3}, {"ducts.lb4", 4},  {"office.lb5", 5}};
    for (const auto& library : libraries) {
        std::vector<std::string> lines = text_lines(read_text_file(fixture_path(library.fixture)));
        const std::string header = lines[0];
        const size_t first = header.find(' '), second = header.find(' ', first + 1);
        for (const std::string& cut : {header.substr(0, first), header.substr(0, second)}) {
            lines[0] = cut;
            SCOPED_TRACE(std::string(library.fixture) + ": " + cut);
            int read = -1;
            const std::vector<std::string> boxes =
                said(library.fixture, text_of_lines(lines), library.kind, &read);
            EXPECT_EQ(read, 0);
            EXPECT_EQ(boxes, std::vector<std::string>{"ERROR: Not a VorodiD 2.4 library, in line 1 of " +
                                                      user_file});
            EXPECT_STREQ(path, user_file.c_str());
            EXPECT_EQ(week_schedule_lib_list, nullptr);
            EXPECT_EQ(day_schedule_lib_list, nullptr);
        }
        // A second word of another program's.
        lines[0] = header;
        lines[0].replace(first + 1, 7, "Vorodid");
        int read = -1;
        EXPECT_EQ(
            said(library.fixture, text_of_lines(lines), library.kind, &read),
            std::vector<std::string>{"ERROR: Not a VorodiD 2.4 library: Vorodid, in line 1 of " + user_file});
        EXPECT_EQ(read, 0);
    }
    // The older form is the one whose first line lacks the kind's header word: still read as it.
    for (const char* old : {"old_office.lb1", "old_walls.lb2", "old_openings.lb3", "old_ducts.lb4"}) {
        const int kind = old[std::string(old).size() - 1] - '0';
        int read = -1;
        EXPECT_TRUE(said(old, read_text_file(fixture_path(old)), kind, &read).empty()) << old;
        EXPECT_EQ(read, 1) << old;
        EXPECT_STREQ(path, library_backup_path);
    }
}

}  // namespace
