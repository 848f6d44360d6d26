// Library lines cut short: each line's values are read on that line, so a line that ends before
// its last value is refused at that line, in the current form and in every older one, and the
// refusal quotes nothing but what the user's file holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "library/LibraryFixtures.h"

namespace {

class LibraryLineCut : public LibraryFileWorld {
protected:
    // The fixture with line `line` (from 1) cut after its first `keep` values, or taken out
    // when keep is -1.
    static std::string damaged(const char* fixture, int line, int keep) {
        std::vector<std::string> lines;
        std::istringstream in(read_text_file(fixture_path(fixture)));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        std::string& at = lines.at((size_t)line - 1);
        if (keep < 0) {
            lines.erase(lines.begin() + line - 1);
        } else {
            size_t end = 0;
            for (int k = 0; k < keep; k++) {
                end = at.find_first_not_of(" \t", end);
                end = at.find_first_of(" \t", end);
            }
            EXPECT_NE(end, std::string::npos) << at << " holds no more than " << keep << " values";
            at.resize(end);
        }
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        return text;
    }
};

TEST_F(LibraryLineCut, ALineCutShortIsRefusedAtThatLine) {
    static const char* const ends = "The line ends before its last value";
    struct Case {
        const char* fixture;
        int kind;
        int line;  // the line damaged (from 1)
        int keep;  // the values left on it, or -1: the line taken out
        int named;
        const char* refusal;
    };
    const Case cases[] = {
        // Current forms: after each value of an element's data line, and the lines of the other
        // kinds and records.
        {"openings.lb3", 3, 21, 1, 21, ends},
        {"openings.lb3", 3, 21, 2, 21, ends},
        {"openings.lb3", 3, 19, 3, 19, ends},    // an element without its name
        {"openings.lb3", 3, 73, 6, 73, ends},    // the fan's second line
        {"openings.lb3", 3, 75, 5, 75, ends},    // a point of the fan
        {"openings.lb3", 3, 81, 1, 81, ends},    // a point of a curve
        {"openings.lb3", 3, 108, 2, 108, ends},  // a super element's member line
        {"ducts.lb4", 4, 7, 7, 7, ends},         // a duct's shape line
        {"ducts.lb4", 4, 13, 1, 13, ends},
        {"office.lb0", 0, 6, 15, 6, ends},    // a species without its name
        {"office.lb0", 0, 18, 1, 18, ends},   // an exposure limit's point
        {"office.lb0", 0, 28, 1, 28, ends},   // a super filter's members
        {"office.lb0", 0, 38, 1, 38, ends},   // a gaseous filter's point
        {"office.lb0", 0, 52, 2, 52, ends},   // a reaction's pair
        {"office.lb0", 0, 58, 3, 58, ends},   // a source's values
        {"office.lb0", 0, 83, 1, 83, ends},   // a super source's parts
        {"office.lb1", 1, 12, 1, 12, ends},   // a day schedule's point
        {"office.lb1", 1, 20, 11, 20, ends},  // a week's day schedules
        {"walls.lb2", 2, 8, 1, 8, ends},
        {"office.lb5", 5, 30, 6, 30, ends},  // a control super element
        {"office.lb5", 5, 44, 3, 44, ends},  // an icon of its drawing
        {"office.lb5", 5, 58, 7, 58, ends},  // a sub-node
        {"office.lb5", 5, 60, 1, 60, ends},  // its data
        // 1.0 forms (no header): elements are read from the converted copy at the user's lines.
        {"old_openings.lb3", 3, 7, 1, 7, ends},
        {"old_openings.lb3", 3, 7, 2, 7, ends},
        {"old_openings.lb3", 3, 5, 3, 5, ends},
        {"old_ducts.lb4", 4, 8, 4, 8, ends},
        {"old_ducts.lb4", 4, 12, 1, 12, ends},
        {"old_walls.lb2", 2, 7, 1, 7, "The line ends after the first value of point of wind profile 1"},
        {"old_office.lb1", 1, 12, 1, 12, "The line ends after the first value of point of day schedule 2"},
        {"old_office.lb1", 1, 18, 5, 18, ends},
        // 2.0 contaminants: the sections the steps copy are read at the user's lines.
        {"old_office.lb0", 0, 15, 1, 15, ends},
        {"old_office.lb0", 0, 26, 2, 26, ends},
        {"old_office.lb0", 0, 31, 2, 31, ends},
        // A line taken out: the record reads its next line, and the refusal quotes only what
        // the user wrote, never a word the conversion wrote after the last section.
        {"old_openings.lb3", 3, 10, -1, 10, ends},
        {"old_openings.lb3", 3, 9, -1, 10, ends},
        {"old_ducts.lb4", 4, 14, -1, 14, ends},
        {"old_office.lb0", 0, 31, -1, 31, ends},
        {"old_openings.lb3", 3, 6, -1, 7, "Bad float value: fan_cmf for flow exponent"},
        {"openings.lb3", 3, 110, -1, 110, ends},
        {"openings.lb3", 3, 21, -1, 21, "Bad float value: plr_fcn for flow exponent, value 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " line " + std::to_string(c.line) +
                     (c.keep < 0 ? " taken out" : " cut after " + std::to_string(c.keep) + " values"));
        const std::string user_file = dir.file(c.fixture);
        write_text_file(user_file, damaged(c.fixture, c.line, c.keep));
        int read = -1;
        std::vector<std::string> errors;
        for (const std::string& box : read_boxes(user_file, c.kind, &read))
            if (box.rfind("ERROR: ", 0) == 0 && box.find("PRJ read error") == std::string::npos &&
                box.find("Failed to read library file") == std::string::npos)
                errors.push_back(box);
        EXPECT_EQ(read, 0);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_EQ(errors[0], "ERROR: " + std::string(c.refusal) + ", in line " + std::to_string(c.named) +
                                 " of " + user_file);
    }
}

// The lines the writer starts (a week's day schedules, a super element's members and counts)
// are read as their own lines, so a library saved reads again as it was, and members written
// on their count's line read as before.
TEST_F(LibraryLineCut, LinesOfTheirOwnAndMembersBesideTheirCountRead) {
    struct Case {
        const char* fixture;
        int kind;
        const char* from;  // replaced by `to` in the fixture
        const char* to;
    };
    const Case cases[] = {
        {"office.lb0", 0, "Two stages\n2\n 4 2\n", "Two stages\n2 4 2\n"},
        {"office.lb0", 0, "Super\n2\n 1 11\n", "Super\n2 1 11\n"},
        {"office.lb0", 0, "Super\n2\n 1 11\n", "Super\n2 ! parts\n 1 11\n"},
        {"office.lb1", 1, "Always on\n 1 1", "Always on\n\n 1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = read_text_file(fixture_path(c.fixture));
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        const std::string user_file = dir.file(c.fixture);
        write_text_file(user_file, text);
        int read = -1;
        const std::vector<std::string> boxes = read_boxes(user_file, c.kind, &read);
        EXPECT_EQ(read, 1) << ::testing::PrintToString(boxes);
        EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    }
}

}  // namespace
