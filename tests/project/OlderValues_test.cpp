// Values that files an earlier build opened still open with: a 1.0 project's day schedule keeps
// its unit category through the 1.0 to 2.0 step, so a temperature schedule opens as one; a run
// control's tsmaxi of 0 or 1 reads as 2 in the editor's open and the solver's run alike.
#include <gtest/gtest.h>

#include <string>

#include "CodedText.h"
#include "ConvertWorld.h"
#include "core/Units.h"
#include "model/RunControl.h"
#include "schedules/Schedules.h"

namespace {

struct OlderValues : ConvertWorld {};

std::string fixture_text(const std::string& name) {
    return read_text_file(std::string(VORODID_FIXTURES) + name);
}

TEST_F(OlderValues, AVersion10DaySchedulesUnitCategoryIsKept) {
    struct Case {
        const char* line;  // the 1.0 schedule's line: number, points, shape, unit type, unit, name
        const char* values[2];
        int category;  // as opened
    };
    const Case cases[] = {
        {"1 2 0 5 0 day", {" 0 293.15", " 43200 295.5"}, UNITS_TEMPERATURE},
        {"1 2 0 5 1 day", {" 0 20", " 43200 22.5"}, UNITS_TEMPERATURE},
        {"1 2 0 1 0 day", {" 0 1", " 43200 0.5"}, UNITS_DIMENSIONLESS},
        // A category the current version lacks: no dimension, as before.
        {"1 2 0 0 0 day", {" 0 1", " 43200 0.5"}, UNITS_DIMENSIONLESS},
        {"1 2 0 99 0 day", {" 0 1", " 43200 0.5"}, UNITS_DIMENSIONLESS},
    };
    const std::string house = fixture_text("/project/convert/house_10.prj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text =
            replaced(house, "1 2 0 1 0 day\nweekday\n 0 1\n 43200 0.5\n",
                     std::string(c.line) + "\nweekday\n" + c.values[0] + "\n" + c.values[1] + "\n");
        write_text_file(dir.file("house.prj"), text);
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
        ASSERT_EQ(open_file(dir.file("house.prj")), 1) << log.text();
        EXPECT_EQ(errors(), 0) << log.text();
        const DaySchedule* day = day_schedule_list;
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->unit_category, c.category);
        EXPECT_FLOAT_EQ(day->values[0], std::stof(c.values[0] + 3));
        ASSERT_EQ(save_as("new.prj"), 0) << log.text();
        ASSERT_EQ(open_file(dir.file("new.prj")), 1) << log.text();
        EXPECT_EQ(errors(), 0) << log.text();
    }
}

TEST_F(OlderValues, TsmaxiOfZeroOrOneOpensAndRunsAsTwo) {
    const std::string house = fixture_text("/../../samples/house.prj");
    for (const char* value : {"0", "1", "2"}) {
        SCOPED_TRACE(value);
        std::string text =
            replaced(house, "     0   0.75    20\n", std::string("     0   0.75    ") + value + "\n");
        ASSERT_NE(text, house);
        const std::string path = dir.file("house.prj");
        write_text_file(path, text);
        int opened = 0;
        const std::vector<std::string> boxes = open_boxes(path, &opened);
        EXPECT_EQ(opened, 1) << (boxes.empty() ? "" : boxes[0]);
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        EXPECT_EQ(run_control.tsmaxi, 2);
        std::string run_log;
        EXPECT_EQ(solve_logged(path, dir.file("run.log"), &run_log), 0) << run_log;
        EXPECT_EQ(run_log.find("tsmaxi"), std::string::npos) << run_log;
    }
}

}  // namespace
