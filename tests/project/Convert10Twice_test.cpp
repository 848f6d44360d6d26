// A value written twice in a line of a 1.0 project (a profile or schedule point, a week's day
// numbers, a record line of every section, a run-control line): the open is refused once at that
// line, naming the user's file, never opened with the values moved along the line; the titles
// after the end marks and a weather line's file name are the words no step reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CodedText.h"
#include "ConvertWorld.h"

namespace {

struct Convert10Twice : ConvertWorld {
    // The project the open holds, as its save writes it.
    std::string saved() {
        EXPECT_EQ(save_as("saved.prj"), 0) << log.text();
        return text_of("saved.prj");
    }
    std::string place(int line) { return ", in line " + std::to_string(line) + " of " + dir.file("old.prj"); }
};

// The exact refusal of each kind of line, at the line of the value written twice.
TEST_F(Convert10Twice, EachKindOfLineIsRefusedAtItsLineNamingTheValueLeftOver) {
    struct Case {
        const char* fixture;
        const char* anchor;   // text of the line damaged (the first line holding it)
        int after;            // lines below the anchor's
        int token;            // the token written twice, from 0
        const char* refusal;  // before the place
    };
    const Case cases[] = {
        // The wind profile point " 0 0.6" written " 0 0 0.6": not the wall's Cp 0 at 0 degrees.
        {"house_10.prj", "flat wall", 1, 0, "0.6 stands after the line's last field"},
        {"house_10.prj", "flat wall", 2, 1, "-0.3 stands after the line's last field"},
        // A day schedule's point, and its record line (not a schedule named "0").
        {"house_10.prj", "weekday", 1, 1, "1 stands after the line's last field"},
        {"house_10.prj", "weekday", -1, 2, "day stands after the line's last field"},
        // A week's day numbers: thirteen.
        {"house_10.prj", "all days", 1, 4, "1 stands after the line's last field"},
        {"house_10.prj", "-999 week-schedules:", 2, 0, "week stands after the line's last field"},
        // Record lines of every section the step reads.
        {"house_10.prj", "c 44 0 0 0", 0, 1, "0 stands after the line's last field"},
        {"house_10.prj", "L1 ! level", 0, 3, "L1 stands after the line's last field"},
        {"house_10.prj", "1 2 0 wall", 0, 2, "wall stands after the line's last field"},
        {"house_10.prj", "1 rx", 0, 0, "rx stands after the line's last field"},
        {"house_10.prj", "-999 reactions:", 6, 0, "0 stands after the line's last field"},
        {"house_10.prj", "twenty", 1, 1, "0.3 stands after the line's last field"},
        {"house_10.prj", "1 2 ccf gen", 0, 2, "gen stands after the line's last field"},
        {"house_10.prj", "Room 1", 0, 12, "1 stands after the line's last field"},
        {"house_10.prj", "Room 1", 1, 2, "2 stands after the line's last field"},
        {"house_10.prj", "-999 path data:", 2, 20, "1 stands after the line's last field"},
        {"house_10.prj", "-999 source/sink data:", 2, 5, "0 stands after the line's last field"},
        {"house_10.prj", "in and out", 2, 1, "-1 stands after the line's last field"},
        {"house_10.prj", "-999 occupancy schedules:", 2, 2, "occ stands after the line's last field"},
        {"house_10.prj", "-999 exposure data:", 2, 7, "0 stands after the line's last field"},
        {"house_10.prj", "person", 1, 11, "1 stands after the line's last field"},
        {"house_10.prj", "person", 3, 2, "0 stands after the line's last field"},
        // A count line.
        {"house_10.prj", "-999 zone data:", 1, 0, "1 stands after the line's last field"},
        // The run control's lines.
        {"house_10.prj", "A small house", 1, 5, "1 stands after the line's last field"},
        {"house_10.prj", "A small house", 2, 6, "0.28 stands after the line's last field"},
        {"house_10.prj", "-999 run control:", 1, 9, "null stands after the line's last field"},
        {"house_10.prj", "-999 run control:", 1, 8, "1 stands after the line's last field"},
        {"house_10.prj", "-999 run control:", 2, 7, "0 stands after the line's last field"},
        {"house_10.prj", "-999 run control:", 3, 11, "283.15 stands after the line's last field"},
        {"house_10.prj", "-999 run control:", 4, 10, "0 stands after the line's last field"},
        {"house_10.prj", "-999 run control:", 6, 8, "3600 stands after the line's last field"},
        {"house_10.prj", "-999 run control:", 7, 31, "0 stands after the line's last field"},
        // A level-3 file's wind-pressure-test line.
        {"empty_10.prj", "-999 run control:", 2, 8, "1 stands after the line's last field"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = lines_of(convert_fixture(c.fixture));
        const int at = line_index(lines, c.anchor, c.after);
        ASSERT_GE(at, 0) << c.anchor;
        const auto span = token_span(lines[(size_t)at], c.token);
        ASSERT_NE(span.first, std::string::npos) << c.anchor;
        std::string& line = lines[(size_t)at];
        line.insert(span.first, line.substr(span.first, span.second) + " ");
        SCOPED_TRACE(std::string(c.fixture) + " line " + std::to_string(at + 1) + ": " + line);
        int opened = -1;
        const std::vector<std::string> boxes = said(joined(lines), &opened);
        EXPECT_EQ(opened, 0);
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0], "ERROR: " + std::string(c.refusal) + place(at + 1));
    }
}

// Every value of every line of the 1.0 house written twice in turn: the open is refused once,
// naming the damaged line, or the project opens as it did (an end mark's title, a comment).
// Descriptions and a note's text are words, not values; the lines the step copies as written (the
// elements, a source/sink element's values) are the project reader's, as in a current project.
TEST_F(Convert10Twice, EveryValueWrittenTwiceIsRefusedAtItsLineOrOpensUnchanged) {
    for (const char* fixture : {"house_10.prj", "empty_10.prj"}) {
        const std::vector<std::string> lines = lines_of(convert_fixture(fixture));
        int opened = -1;
        const std::vector<std::string> whole = said(joined(lines), &opened);
        ASSERT_EQ(opened, 1);
        const std::string as_it_was = saved();
        std::vector<int> texts;
        for (const char* text : {"A small house", "weekday", "all days", "flat wall", "react", "twenty",
                                 "generator", " 1e-06 0 0 0", "1 23 plr_orfc e00orfc", "Orifice of 0.01 m2",
                                 " 2.70811e-05 0.00848528 0.5 0.01 0.112838 0.6 30 1 1", "in and out",
                                 "person", "1 a note here"})
            texts.push_back((int)(std::find(lines.begin(), lines.end(), text) - lines.begin()));
        for (int at = 0; at < (int)lines.size(); at++) {
            if (std::find(texts.begin(), texts.end(), at) != texts.end()) continue;
            for (int token = 0; !token_of(lines[(size_t)at], token).empty(); token++) {
                std::vector<std::string> damaged = lines;
                std::string& line = damaged[(size_t)at];
                const auto span = token_span(line, token);
                line.insert(span.first, line.substr(span.first, span.second) + " ");
                SCOPED_TRACE(std::string(fixture) + " line " + std::to_string(at + 1) + ": " + line);
                const std::vector<std::string> boxes = said(joined(damaged), &opened);
                if (opened == 1) {
                    EXPECT_EQ(boxes, whole);
                    EXPECT_TRUE(saved() == as_it_was);
                    continue;
                }
                ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
                const std::string& box = boxes[0];
                const size_t in = box.rfind(" line ");
                ASSERT_NE(in, std::string::npos) << box;
                EXPECT_EQ(box.substr(in), " line " + std::to_string(at + 1) + " of " + dir.file("old.prj"))
                    << box;
            }
        }
    }
}

}  // namespace
