// The shaft report: the three clicks of the pick tool on the sample house's stairwell (a zone on
// the ground level with its phantom above), the clicks it refuses, and the picture and saved
// text at a step of results our solver wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "ExportWorld.h"
#include "model/Paths.h"
#include "model/Levelw.h"
#include "results/Shaft.h"
#include "zaroredaz/Layers.h"

namespace {

int beeps = 0;
std::vector<std::string> shown;

struct ShaftWorld : ExportWorld {
    std::function<void(std::string&)> house_edit;
    void SetUp() override {
        ExportWorld::SetUp();
        beeps = 0;
        shown.clear();
        message_beep_set_platform([] { beeps++; });
        message_box_set_unattended(false);
        shaft_dialog_hook = [] { shown = shaft_picture_build(default_flow_units, default_units); };
        place_house(house_edit);
        solve_and_open();
        sketch_level_load(level_current, 0);
    }
    void TearDown() override {
        message_beep_set_platform(nullptr);
        message_box_set_unattended(true);
        shaft_dialog_hook = nullptr;
        ExportWorld::TearDown();
    }
    int32_t click(int32_t step, int32_t col, int32_t row) {
        cursor_col = col;
        cursor_row = row;
        return shaft_report_pick(step);
    }
};

TEST_F(ShaftWorld, ThreeClicksPictureAndSavedReport) {
    results_ti = 12;
    EXPECT_EQ(shaft_report_pick(0), 1);
    EXPECT_EQ(click(1, 31, 21), 2);  // the stairwell
    EXPECT_EQ(click(2, 25, 21), 3);  // the door to the living room
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(click(3, 33, 15), 0);  // the crack to the kitchen: the report opens
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(shaft_picks.levels, 2);
    EXPECT_EQ(shaft_picks.bottom, level_lowest);
    EXPECT_EQ(shaft_picks.top, level_highest);
    ASSERT_EQ(shown.size(), 5u);
    std::string picture;
    for (const std::string& line : shown) {
        EXPECT_EQ(line.size(), 66u) << line;
        picture += line + "\n";
    }
    EXPECT_EQ(picture, read_text_file(exports_fixture("shaft_picture.txt")));
    ASSERT_EQ(shaft_report_save(out("shaft.txt"), shown, 0, 0), 0);
    EXPECT_EQ(output("shaft.txt"), read_text_file(exports_fixture("shaft_report.txt")));
    EXPECT_EQ(errors(), 0) << log.text();
}

// Clicks that do not fit the step beep and wait for another.
TEST_F(ShaftWorld, RefusedClicksBeepAndKeepTheStep) {
    results_ti = 12;
    shaft_report_pick(0);
    EXPECT_EQ(click(1, 25, 21), 1);  // a path is no zone
    EXPECT_EQ(click(1, 30, 20), 1);  // an empty cell
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(click(1, 31, 21), 2);
    EXPECT_EQ(click(2, 33, 5), 2);  // the kitchen window does not touch the stairwell
    EXPECT_EQ(click(2, 31, 9), 2);  // a zone is no path
    EXPECT_EQ(beeps, 4);
    EXPECT_EQ(click(2, 25, 21), 3);
    // Step 3 without a second path (the right button): the report of the first path alone.
    EXPECT_EQ(shaft_report_finish(), 0);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[3].substr(39), std::string(27, ' ')) << shown[3];
    EXPECT_EQ(shown[3].substr(0, 39), " Grou/Livi      0.0 < 0.0012      Stai ") << shown[3];
}

// The units of the dialog's lists change the figures, not the layout.
TEST_F(ShaftWorld, UnitsChangeTheFigures) {
    results_ti = 12;
    shaft_report_pick(0);
    ASSERT_EQ(click(1, 31, 21), 2);
    ASSERT_EQ(click(2, 25, 21), 3);
    ASSERT_EQ(click(3, 33, 15), 0);
    const auto si = shaft_picture_build(0, 0), ip = shaft_picture_build(1, 1);
    ASSERT_EQ(ip.size(), 5u);
    EXPECT_EQ(ip[3], " Grou/Livi    0.000 < 2.07        Stai    0.000 < 0.15       Kitc ");
    for (size_t i = 0; i < ip.size(); i++) EXPECT_EQ(ip[i].size(), 66u);
    EXPECT_EQ(si[0], ip[0]);
}

// Upstairs the two bedroom doors stand at the picked cells; with the bedrooms warmer each carries
// air both ways, and the picture shows the net of its two flows, its arrow by the net's sign.
struct ShaftWarmBedrooms : ShaftWorld {
    ShaftWarmBedrooms() { house_edit = house_warm_bedrooms; }
};

TEST_F(ShaftWarmBedrooms, TwoWayDoorsShowTheirNetFlow) {
    results_ti = 12;
    shaft_report_pick(0);
    ASSERT_EQ(click(1, 31, 21), 2);
    ASSERT_EQ(click(2, 25, 21), 3);
    ASSERT_EQ(click(3, 33, 15), 0);
    ASSERT_EQ(shown.size(), 5u);
    const std::string upper = shown[1];
    const int32_t shaft = zone_layer[21][31];
    sketch_level_load(level_highest, 0);
    const struct {
        int32_t row, col;
        size_t arrow, flow;  // columns of the side's arrow and airflow
        bool left;
    } sides[] = {{21, 25, 20, 22, true}, {15, 33, 48, 50, false}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.left ? "left" : "right");
        const FlowPath* p = PthLst[object_layer[side.row][side.col]];
        ASSERT_TRUE(p);
        SimPathRecord r{};
        ASSERT_EQ(read_path_flow(p->sim_path, 12, &r), 1);
        EXPECT_LT(r.flow0 * r.flow1, -1e-4f) << r.flow0 << " " << r.flow1;  // both ways
        const float net = r.flow0 + r.flow1;
        char figure[16];
        std::snprintf(figure, sizeof figure, "%-11.4f", std::fabs(net));
        EXPECT_EQ(upper.substr(side.flow, 11), figure) << upper;
        const bool out = (p->from_zone && p->from_zone->number == shaft && net > 0) ||
                         (p->to_zone && p->to_zone->number == shaft && net < 0);
        EXPECT_EQ(upper[side.arrow], out == side.left ? '<' : '>') << upper;
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

}  // namespace
