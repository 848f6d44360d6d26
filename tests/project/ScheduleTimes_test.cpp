// Day and occupancy schedules whose points' times do not rise, as only a hand-written file holds
// them: the editor's open and the solver refuse the project naming the file, the line, the
// schedule and the time; the same file with its times rising opens and runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"

namespace {

struct ScheduleTimes : ProjectWorld {
    const std::string every =
        read_text_file(std::string(VORODID_FIXTURES) + "/fuzz/project/valid_every_section.prj");
};

TEST_F(ScheduleTimes, PointsOutOfTimeOrderAreRefusedWithTheirLineByTheEditorAndTheSolver) {
    struct Case {
        const char* what;
        std::string from, to;  // the point's line as the fixture has it, as the case writes it
        int after;             // the refused point's line: lines after the one written
        const char* refusal;   // none: the file opens and runs
    };
    const std::vector<Case> cases = {
        {"a day in order", " 17:00:15 291.5\n", " 17:00:16 291.5\n", 0, nullptr},
        {"a day's point before the one before it", " 17:00:15 291.5\n", " 08:00:00 291.5\n", 0,
         "Day-schedule warm: time (s) 28800 not after the point before it"},
        {"a day's two points at one time", " 17:00:15 291.5\n", " 08:30:00 291.5\n", 0,
         "Day-schedule warm: time (s) 30600 not after the point before it"},
        {"a day's point after its 24:00:00", " 17:00:15 291.5\n", " 24:00:00 291.5\n", 1,
         "Day-schedule warm: time (s) 86400 not after the point before it"},
        {"an occupancy day in order", " 17:00:00 0   0.000", " 08:00:01 0   0.000", 0, nullptr},
        {"an occupant's move before the one before it", " 17:00:00 0   0.000", " 07:59:59 0   0.000", 0,
         "Occupancy-schedule office: time (s) 28799 not after the point before it"},
        {"an occupant's two moves at one time", " 17:00:00 0   0.000", " 08:00:00 0   0.000", 0,
         "Occupancy-schedule office: time (s) 28800 not after the point before it"},
        {"an occupancy day's first point repeated", " 12:00:00 -1   0.000", " 00:00:00 -1   0.000", 0,
         "Occupancy-schedule visit: time (s) 0 not after the point before it"},
        {"an occupancy day's point after its 24:00:00", " 17:00:00 0   0.000", " 24:00:00 0   0.000", 1,
         "Occupancy-schedule office: time (s) 86400 not after the point before it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t at = every.find(c.from);
        ASSERT_NE(at, std::string::npos);
        const std::string text = every.substr(0, at) + c.to + every.substr(at + c.from.size());
        const std::string path = dir.file("times.prj");
        write_text_file(path, text);
        const int line = 1 + (int)std::count(text.begin(), text.begin() + (long)at, '\n') + c.after;
        const std::vector<std::string> boxes = open_boxes(path);
        std::string said;
        const int code = solve_logged(path, dir.file("run.log"), &said);
        if (!c.refusal) {
            EXPECT_TRUE(boxes.empty()) << boxes[0];
            EXPECT_EQ(said.find("cannot read the project file"), std::string::npos) << said;
            continue;
        }
        const std::string refusal =
            std::string(c.refusal) + ", in line " + std::to_string(line) + " of " + path;
        EXPECT_EQ(boxes.empty() ? "no box" : boxes[0], "ERROR: " + refusal);
        EXPECT_EQ(code, 2) << said;
        EXPECT_NE(said.find(refusal), std::string::npos) << said;
        EXPECT_NE(said.find("error: cannot read the project file " + path), std::string::npos) << said;
    }
}

}  // namespace
