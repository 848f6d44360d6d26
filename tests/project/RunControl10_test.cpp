// The run-control block of a 1.0 project (lines 2 to 12, 13 with a wind-pressure-test line) as the
// editor opens it through the conversion steps: a value the current reader refuses is refused
// once, naming the line of the user's file that holds it and the value as the user typed it,
// whatever line of the converted copy it ends up in and however the copy writes it; a value
// that opens keeps its meaning (no day, time or flag written as another).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "ConvertWorld.h"
#include "model/RunControl.h"

namespace {

struct RunControl10 : ConvertWorld {
    // The two forms: house_10.prj has one weather line (format level 1), empty_10.prj a second
    // one for the wind pressure test (level 3), so its later lines stand one lower.
    std::vector<std::string> form(int level) {
        return lines_of(convert_fixture(level == 1 ? "house_10.prj" : "empty_10.prj"));
    }
};

// Every value of the block damaged in turn: the file opens as it did, or its one refusal names
// the damaged line and holds the value as typed (not -1.00e+05 for -99999, not a longitude with
// its sign turned). A refusal that names no line at all is left to its reader.
TEST_F(RunControl10, EveryDamagedValueIsRefusedAtItsLineAsTyped) {
    for (int level : {1, 3}) {
        const std::vector<std::string> lines = form(level);
        int opened = -1;
        const std::vector<std::string> whole = said(joined(lines), &opened);
        ASSERT_EQ(opened, 1);
        const int last = level == 1 ? 12 : 13;  // the block's end mark
        for (int at = 1; at < last; at++) {
            for (int token = 0; !token_of(lines[(size_t)at], token).empty(); token++) {
                // The 5 that marks the form is no value of it.
                if (at == 1 && token == 0) continue;
                for (const std::string value : {"-99999", "-3600", "300", "-999"}) {
                    std::vector<std::string> damaged = lines;
                    const auto span = token_span(damaged[(size_t)at], token);
                    damaged[(size_t)at].replace(span.first, span.second, value);
                    SCOPED_TRACE(damaged[(size_t)at] + " (line " + std::to_string(at + 1) + ", level " +
                                 std::to_string(level) + ")");
                    const std::vector<std::string> boxes = said(joined(damaged), &opened);
                    if (opened == 1) {
                        EXPECT_EQ(boxes, whole);
                        continue;
                    }
                    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
                    const std::string& box = boxes[0];
                    EXPECT_EQ(box.rfind("ERROR: ", 0), 0u) << box;
                    EXPECT_NE(box.find(value), std::string::npos) << box;
                    const size_t line = box.find(" line ");
                    if (line != std::string::npos)
                        EXPECT_EQ(box.substr(line),
                                  " line " + std::to_string(at + 1) + " of " + dir.file("old.prj"))
                            << box;
                }
            }
        }
    }
}

// The refusals of the values the converted copy does not hold as typed, or not on their own line,
// as the current reader words them.
TEST_F(RunControl10, RefusalsNameTheUsersLineAndValue) {
    struct Case {
        int level;
        int line;   // of the user's file, from 1
        int token;  // on that line, from 0
        const char* value;
        const char* refusal;  // before " in line <line> of old.prj"
    };
    const Case cases[] = {
        // Line 2's grid and units, written on the line of line 3's values.
        {1, 2, 1, "2", "Invalid grid size, run control: 2 x 66"},
        {1, 2, 3, "-3600", "Invalid unit system number, run control: -3600"},
        {1, 2, 4, "300", "Invalid flow unit number, run control: 300"},
        {3, 2, 5, "4", "Invalid format level, run control: 4"},
        // Line 3's wind settings; a weather line's pressure and temperature unit.
        {1, 3, 2, "-99999", "Run control: wind north -99999 outside -180 to 180,"},
        {1, 5, 2, "-99999", "Run control steady weather: Pb -99999 Pa outside 10000 to 120000 Pa,"},
        {3, 6, 2, "-99999", "Run control wind pressure test: Pb -99999 Pa outside 10000 to 120000 Pa,"},
        {3, 6, 1, "300", "Invalid wind pressure test Ta unit number, run control: 300"},
        {1, 5, 0, "-999", "Run control steady weather: Ta -999 K outside 213.15 to 333.15 K,"},
        // Longitude and time zone, written with their sign turned.
        {1, 6, 1, "-99999", "Run control: longitude -99999 outside -180 to 180,"},
        {3, 7, 3, "13", "Run control: time zone 13 outside -12 to 12,"},
        {3, 7, 6, "300", "Invalid ground temperature unit number, run control: 300"},
        // Solver settings, some written with three digits.
        {1, 8, 0, "-999", "Invalid list, run control: -999"},
        {3, 9, 5, "0", "Run control: afmaxi 0 below 1,"},
        {3, 10, 4, "-99999", "Run control: non-trace relcnvg -99999 below 0,"},
        {1, 9, 9, "-0.00012345", "Run control: cyclic abscnvg -0.00012345 below 0,"},
        {3, 10, 7, "0.5", "Run control: cyclic relax 0.5 outside 1 to 2,"},
        {3, 10, 0, "-999", "Invalid sim_mf, run control: -999"},
        // Days and times, steps included, which 1.0 keeps in seconds.
        {1, 10, 7, "-3600", "-3600 is not a valid time for t_list, value 8,"},
        {3, 11, 6, "86401", "86401 is not a valid time for t_step, value 7,"},
        {3, 11, 1, "0", "0 is not a valid date for date_0, value 2,"},
        {1, 10, 2, "366", "366 is not a valid date for date_1, value 3,"},
        // Output flags, kept as bytes by the copy: 257 would open as 1.
        {1, 11, 0, "257", "Invalid pfsave, run control: 257"},
        {3, 12, 31, "2", "Invalid output flag 31, run control: 2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = form(c.level);
        const auto span = token_span(lines[(size_t)c.line - 1], c.token);
        ASSERT_NE(span.first, std::string::npos) << c.refusal;
        lines[(size_t)c.line - 1].replace(span.first, span.second, c.value);
        SCOPED_TRACE(lines[(size_t)c.line - 1]);
        int opened = -1;
        const std::vector<std::string> boxes = said(joined(lines), &opened);
        EXPECT_EQ(opened, 0);
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0], "ERROR: " + std::string(c.refusal) + " in line " + std::to_string(c.line) +
                                " of " + dir.file("old.prj"));
    }
}

// A level-1 file's one weather line serves the steady run and the wind pressure test alike: each
// value at and just beyond the rows of both opens for both, and saves to a file that reopens with
// no message, or is refused once at that line. A Ta the steady run takes but the wind pressure
// test does not is refused as the steady line's value, saying why; a level-3 file's steady line
// alone takes it.
TEST_F(RunControl10, ALevel1WeatherLineHoldsToTheSteadyAndTheWindTestRows) {
    struct Case {
        int level;
        int token;  // on line 5, from 0: Ta, Pb, Ws and Wd each before its unit, then the day type
        const char* value;
        std::string refusal;  // before " in line 5 of old.prj"; empty: it opens
    };
    const std::string steady = "Run control steady weather: ";
    const std::string both =
        "Run control steady weather, which format level 1 takes for the wind pressure test too: ";
    const Case cases[] = {
        {1, 0, "212.15", steady + "Ta 212.15 K outside 213.15 to 333.15 K,"},
        {1, 0, "213.15", ""},
        {1, 0, "313.15", ""},
        {1, 0, "313.16", both + "Ta 313.16 K outside 212.15 to 313.15 K,"},
        {1, 0, "320", both + "Ta 320 K outside 212.15 to 313.15 K,"},
        {1, 0, "333.15", both + "Ta 333.15 K outside 212.15 to 313.15 K,"},
        {1, 0, "333.16", steady + "Ta 333.16 K outside 213.15 to 333.15 K,"},
        {3, 0, "320", ""},
        {3, 0, "333.15", ""},
        {1, 2, "9999", steady + "Pb 9999 Pa outside 10000 to 120000 Pa,"},
        {1, 2, "10000", ""},
        {1, 2, "120000", ""},
        {1, 2, "120001", steady + "Pb 120001 Pa outside 10000 to 120000 Pa,"},
        {1, 4, "-0.001", steady + "Ws -0.001 m/s below 0,"},
        {1, 4, "0", ""},
        {1, 4, "40", ""},
        {1, 6, "-0.1", steady + "Wd -0.1 outside 0 to 360,"},
        {1, 6, "0", ""},
        {1, 6, "360", ""},
        {1, 6, "360.1", steady + "Wd 360.1 outside 0 to 360,"},
        {1, 8, "0", "Invalid steady weather day type number, run control: 0"},
        {1, 8, "1", ""},
        {1, 8, "12", ""},
        {1, 8, "13", "Invalid steady weather day type number, run control: 13"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = form(c.level);
        const auto span = token_span(lines[4], c.token);
        lines[4].replace(span.first, span.second, c.value);
        SCOPED_TRACE(lines[4] + " (level " + std::to_string(c.level) + ")");
        int opened = -1;
        const std::vector<std::string> boxes = said(joined(lines), &opened);
        if (!c.refusal.empty()) {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(boxes, std::vector<std::string>{"ERROR: " + c.refusal + " in line 5 of " +
                                                      dir.file("old.prj")});
            continue;
        }
        ASSERT_EQ(opened, 1) << ::testing::PrintToString(boxes);
        const float value = std::stof(c.value);
        const auto field = [&](const AmbientWeather& w) {
            const float v[] = {w.Ta, 0, w.Pb, 0, w.Ws, 0, w.Wd, 0, (float)w.day_type};
            return v[c.token];
        };
        // Level 1 gives the wind pressure test the steady line's values; level 3 its own line's.
        for (int round = 0; round < 2; round++) {
            EXPECT_FLOAT_EQ(field(steady_weather), value);
            if (c.level == 1) EXPECT_FLOAT_EQ(field(wind_display_weather), value);
            if (round == 1) break;
            ASSERT_EQ(save_as("new.prj"), 0) << log.text();
            int reopened = -1;
            EXPECT_TRUE(open_boxes(dir.file("new.prj"), &reopened).empty());
            EXPECT_EQ(reopened, 1);
        }
    }
}

// What opens keeps the meaning it has in the user's file.
TEST_F(RunControl10, ValuesThatOpenKeepTheirMeaning) {
    std::vector<std::string> lines = form(3);
    lines[6] = "-33.9 -151.2 0 -10 58 1 2 0";            // Sydney: south, east, UTC+10
    lines[10] = "32 59 365 3600 0 86400 600 7200 1800";  // Feb01 01:00 to Mar01, Dec31 24:00
    lines[11].replace(0, 5, "1 0 1");
    int opened = -1;
    const std::vector<std::string> boxes = said(joined(lines), &opened);
    ASSERT_EQ(opened, 1) << ::testing::PrintToString(boxes);
    EXPECT_FLOAT_EQ(site_location.latd, -33.9f);
    EXPECT_FLOAT_EQ(site_location.longtd, 151.2f);
    EXPECT_FLOAT_EQ(site_location.tznr, 10.0f);
    EXPECT_EQ(run_control.date_st, 32);
    EXPECT_EQ(run_control.time_st, 3600);
    EXPECT_EQ(run_control.date_0, 59);
    EXPECT_EQ(run_control.date_1, 365);
    EXPECT_EQ(run_control.time_1, 86400);
    EXPECT_EQ(run_control.t_step, 600);
    EXPECT_EQ(run_control.t_list, 7200);
    EXPECT_EQ(run_control.t_scrn, 1800);
    EXPECT_EQ(run_control.flags[0], 1);
    EXPECT_EQ(run_control.flags[1], 0);
    EXPECT_EQ(run_control.flags[2], 1);
}

}  // namespace
