// Duct system colouring: from a fan's outlet downstream or its inlet upstream, the branches that
// end at terminals (or meet a junction already coloured) take the colour, dead ends keep theirs,
// further fans are passed or not by the options; the project is marked modified.
#include <gtest/gtest.h>

#include <string>

#include "model/DuctColor.h"
#include "model/DuctWorld.h"

namespace {

struct DuctColor : DuctWorld {
    FlowElement fan_element{};
    FlowElement plain_element{};

    void SetUp() override {
        DuctWorld::SetUp();
        duct_color_reset();
        fan_element.type = FE_DCT_FAN;
        plain_element.type = FE_DCT_DWC;
    }
    void TearDown() override {
        duct_color_reset();
        DuctWorld::TearDown();
    }
    int32_t node(CellCode icon) {
        Junction j{};
        j.icon = icon;
        j.type = icon >= CELL_TERMINAL ? 1 : 0;
        j.color = -1;
        j.level = level_current;
        return junction_add(&j);
    }
    int32_t seg(int32_t from, int32_t to, bool fan) {
        DuctSegment d{};
        d.from = from ? JctLst[from] : nullptr;
        d.to = to ? JctLst[to] : nullptr;
        d.element = fan ? &fan_element : &plain_element;
        d.color = -1;
        return duct_add(&d);
    }
    DuctWithFan at_fan(int32_t fan) { return DuctWithFan{nullptr, 0, 0, level_current, DctLst[fan]}; }
};

TEST_F(DuctColor, TheOutletSideUpToTheTerminals) {
    // T1 -fan-> J1; J1 -> T2, J1 -> T3, J1 -> J2 (a dead end)
    const int32_t t1 = node(CELL_TERMINAL), j1 = node(CELL_JUNCTION), t2 = node(CELL_TERMINAL),
                  t3 = node(CELL_TERMINAL), j2 = node(CELL_JUNCTION);
    const int32_t fan = seg(t1, j1, true), s1 = seg(j1, t2, false), s2 = seg(j1, t3, false),
                  s3 = seg(j1, j2, false);
    JctLst[j2]->color = 7;
    duct_color_outlet = 5;
    duct_color_inlet = 9;
    duct_color_fan = 3;
    const DuctWithFan n = at_fan(fan);
    EXPECT_EQ(duct_fan_color(&n, false, true), 1);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(DctLst[fan]->color, 3);
    EXPECT_EQ(JctLst[j1]->color, 5);
    EXPECT_EQ(DctLst[s1]->color, 5);
    EXPECT_EQ(DctLst[s2]->color, 5);
    EXPECT_EQ(JctLst[t2]->color, 5);
    EXPECT_EQ(JctLst[t3]->color, 5);
    // the dead end keeps its colours
    EXPECT_EQ(DctLst[s3]->color, -1);
    EXPECT_EQ(JctLst[j2]->color, 7);
    // the inlet side: the terminal before the fan
    EXPECT_EQ(JctLst[t1]->color, -1);
    EXPECT_EQ(duct_fan_color(&n, true, false), 1);
    EXPECT_EQ(JctLst[t1]->color, 9);
}

TEST_F(DuctColor, ASecondFanPassedOrNot) {
    // T1 -fan-> J1 -fan2-> J2 -> T2
    struct Case {
        const char* what;
        int16_t stop, all;
        int16_t fan2_color, beyond_color;
    } cases[] = {
        {"continue, starting fan only", 0, 0, 5, 5},
        {"continue, all fans", 0, 1, 3, 5},
        {"stop at any fan", 1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ducts_reset();
        junctions_reset();
        const int32_t t1 = node(CELL_TERMINAL), j1 = node(CELL_JUNCTION), j2 = node(CELL_JUNCTION),
                      t2 = node(CELL_TERMINAL);
        const int32_t fan = seg(t1, j1, true), fan2 = seg(j1, j2, true), s = seg(j2, t2, false);
        duct_color_outlet = 5;
        duct_color_fan = 3;
        duct_color_stop_at_fans = c.stop;
        duct_color_all_fans = c.all;
        const DuctWithFan n = at_fan(fan);
        duct_fan_color(&n, false, true);
        EXPECT_EQ(DctLst[fan2]->color, c.fan2_color);
        EXPECT_EQ(DctLst[s]->color, c.beyond_color);
        EXPECT_EQ(JctLst[t2]->color, c.beyond_color);
    }
}

TEST_F(DuctColor, ALoopBackCountsAsReached) {
    // T1 -fan-> J1 -> J2 -> J3 -> J1 (a loop)
    const int32_t t1 = node(CELL_TERMINAL), j1 = node(CELL_JUNCTION), j2 = node(CELL_JUNCTION),
                  j3 = node(CELL_JUNCTION);
    const int32_t fan = seg(t1, j1, true), a = seg(j1, j2, false), b = seg(j2, j3, false),
                  c = seg(j3, j1, false);
    duct_color_outlet = 6;
    const DuctWithFan n = at_fan(fan);
    duct_fan_color(&n, false, true);
    EXPECT_EQ(DctLst[a]->color, 6);
    EXPECT_EQ(DctLst[b]->color, 6);
    EXPECT_EQ(DctLst[c]->color, 6);
}

TEST_F(DuctColor, ASegmentWithoutBothEndsStopsWithAWarning) {
    const int32_t t1 = node(CELL_TERMINAL), j1 = node(CELL_JUNCTION);
    const int32_t fan = seg(t1, 0, true);
    const DuctWithFan n = at_fan(fan);
    EXPECT_EQ(duct_fan_color(&n, true, true), 0);
    EXPECT_NE(log.text().find("Encountered Duct with undefined terminal/junction pointer"),
              std::string::npos);
    // a branch without its far end met on the way stops the walk there; the junction keeps
    // the colour it was given
    ducts_reset();
    duct_color_outlet = 4;
    const int32_t fan2 = seg(t1, j1, true);
    seg(j1, 0, false);
    const DuctWithFan m = at_fan(fan2);
    EXPECT_EQ(duct_fan_color(&m, false, true), 1);
    EXPECT_EQ(JctLst[j1]->color, 4);
}

TEST_F(DuctColor, FansAreFoundOnTheLevelsFromTheHighest) {
    const int32_t t1 = node(CELL_TERMINAL), j1 = node(CELL_JUNCTION);
    const int32_t fan = seg(t1, j1, true), plain = seg(t1, j1, false);
    duct_layer[6][10] = CELL_SEGMENT_RIGHT;
    object_layer[6][10] = fan;
    duct_layer[8][10] = CELL_SEGMENT_RIGHT;
    object_layer[8][10] = plain;
    duct_fans_collect();
    ASSERT_NE(fan_ducts, nullptr);
    EXPECT_EQ(fan_ducts->duct, DctLst[fan]);
    EXPECT_EQ(fan_ducts->row, 6);
    EXPECT_EQ(fan_ducts->next, nullptr);
    duct_fans_release();
    EXPECT_EQ(fan_ducts, nullptr);
}

}  // namespace
