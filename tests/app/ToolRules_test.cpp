// The six tools as exclusive modes (what each switch asks of the window) and the rules of the
// Draw Icon commands at the cursor cell.
#include <gtest/gtest.h>

#include "shell/AppState.h"
#include "app/ToolRules.h"
#include "model/ModelWorld.h"

namespace {

TEST(ToolSwitch, OnOffAndReplace) {
    struct Case {
        const char* what;
        int32_t old, tool;
        int32_t now;
        bool caret_first, caret_hide, pointer_take, pointer_restore, selection_clear, colors_clear;
    } cases[] = {
        {"walls from none", TOOL_NONE, TOOL_WALLS, TOOL_WALLS, false, true, true, false, false, true},
        {"boxes from none", TOOL_NONE, TOOL_BOXES, TOOL_BOXES, false, true, true, false, false, false},
        {"boxes twice", TOOL_BOXES, TOOL_BOXES, TOOL_NONE, true, false, false, true, false, false},
        {"region twice", TOOL_DELETE_REGION, TOOL_DELETE_REGION, TOOL_NONE, false, false, false, true, true,
         false},
        {"walls over boxes", TOOL_BOXES, TOOL_WALLS, TOOL_WALLS, false, false, false, false, false, false},
        {"walls over region", TOOL_DELETE_REGION, TOOL_WALLS, TOOL_WALLS, true, false, false, false, true,
         false},
        {"box over region", TOOL_DELETE_REGION, TOOL_DELETE_BOX, TOOL_DELETE_BOX, true, false, false, false,
         true, false},
        {"region over box", TOOL_DELETE_BOX, TOOL_DELETE_REGION, TOOL_DELETE_REGION, true, false, false,
         false, true, false},
        {"box over links", TOOL_LINKS, TOOL_DELETE_BOX, TOOL_DELETE_BOX, true, false, false, false, false,
         false},
        {"box over ducts", TOOL_DUCTS, TOOL_DELETE_BOX, TOOL_DELETE_BOX, false, false, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolSwitch s = tool_switch(c.old, c.tool);
        EXPECT_EQ(s.now, c.now);
        EXPECT_EQ(s.caret_show_first, c.caret_first);
        EXPECT_EQ(s.caret_hide, c.caret_hide);
        EXPECT_EQ(s.pointer_take, c.pointer_take);
        EXPECT_EQ(s.pointer_restore, c.pointer_restore);
        EXPECT_EQ(s.selection_clear, c.selection_clear);
        EXPECT_EQ(s.colors_clear, c.colors_clear);
        EXPECT_EQ(s.status_hide, c.now != TOOL_NONE);
    }
}

TEST(ToolSwitch, AtMostOneFlagIsSet) {
    app_state_reset();
    tool_set(TOOL_DUCTS);
    EXPECT_EQ(tool_active(), TOOL_DUCTS);
    tool_set(TOOL_DELETE_BOX);
    EXPECT_EQ(mode_draw_ducts, 0);
    EXPECT_EQ(mode_delete_box, 1);
    EXPECT_TRUE(tool_mode_active());
    tool_set(TOOL_NONE);
    EXPECT_EQ(tool_active(), TOOL_NONE);
    EXPECT_FALSE(tool_mode_active());
}

struct DrawIcon : ModelWorld {
    void SetUp() override {
        ModelWorld::SetUp();
        app_state_reset();
    }
};

TEST_F(DrawIcon, PopupCommandsOfTheMenuCommands) {
    EXPECT_EQ(draw_icon_popup_command(4040), 4004);
    EXPECT_EQ(draw_icon_popup_command(4041), 4002);
    EXPECT_EQ(draw_icon_popup_command(4042), 4001);
    EXPECT_EQ(draw_icon_popup_command(4049), 4010);
    EXPECT_EQ(draw_icon_popup_command(4050), 0);
}

TEST_F(DrawIcon, PhantomNeedsARealZoneBelowAndPathsDifferentZones) {
    // lower level: two rooms, zone 3 on the left defined as a number
    two_rooms();
    zone_layer[7][7] = 3;
    sketch_zone_flood(7, 7, 3, zone_layer);
    Level* lower = level_current;
    EXPECT_FALSE(draw_icon_allowed(4041, 7, 8));  // lowest level: no phantom
    level_insert(lower, 3.0f);
    // the upper level has the same rooms; set 1 holds the level below
    ASSERT_NE(level_below, nullptr);
    sublevel_zone_layer[7][8] = 3;
    sublevel_zone_layer[7][13] = ZONE_UNDEFINED;
    zone_layer[7][8] = zone_layer[7][13] = 0;  // inside walls, no zone yet
    EXPECT_TRUE(draw_icon_allowed(4041, 7, 8));
    EXPECT_FALSE(draw_icon_allowed(4041, 7, 13));  // over an undefined zone
    // floor paths: the same zone above and below refuses, different zones pass
    zone_layer[7][8] = 3;
    EXPECT_FALSE(draw_icon_allowed(4043, 7, 8));
    zone_layer[7][8] = 4;
    EXPECT_TRUE(draw_icon_allowed(4043, 7, 8));
    // Results Mode: only the annotation
    view_mode = VIEW_RESULTS;
    EXPECT_FALSE(draw_icon_allowed(4048, 7, 8));
    EXPECT_TRUE(draw_icon_allowed(4049, 7, 8));
    view_mode = VIEW_NORMAL;
}

}  // namespace
