// Edit > Delete on the cursor cell: every icon can be removed, an undefined one (left so by a
// cancelled sheet) without a question; a defined one asks first and No keeps it.
#include <gtest/gtest.h>

#include "app/DeleteCmd.h"
#include "model/SystemsWorld.h"

namespace {

int beeps = 0;

struct DeleteCmd : SystemsWorld {
    void SetUp() override {
        SystemsWorld::SetUp();
        beeps = 0;
        message_beep_set_platform([] { beeps++; });
        message_box_set_unattended(false);  // lets the beeps through; every box here is scripted
    }
    void TearDown() override {
        message_beep_set_platform(nullptr);
        message_box_set_unattended(true);
        SystemsWorld::TearDown();
    }
};

TEST_F(DeleteCmd, UndefinedIconsGoWithoutAQuestion) {
    room(5, 5, 12, 12);
    zone_icon(8, 8);
    complete();
    struct Case {
        const char* what;
        int32_t row, col;
        CellCode icon;
    };
    const Case cases[] = {
        {"zone", 8, 8, CELL_ZONE},
        {"path", 5, 8, CELL_PATH_SMALL},
        {"system", 9, 9, CELL_AHS},
        {"supply point", 9, 10, CELL_AHS_SUPPLY},
        {"return point", 10, 10, CELL_AHS_RETURN},
        {"source/sink", 10, 9, CELL_SOURCE},
        {"exposure", 10, 8, CELL_OCCUPANT},
        {"annotation", 3, 3, CELL_ANNOTATION},
    };
    for (const Case& c : cases)
        if (c.icon != CELL_ZONE) icon_layer[c.row][c.col] = c.icon;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at(c.row, c.col);
        model_flags_reset();
        EXPECT_EQ(command_delete_at_cursor(), 1);
        EXPECT_EQ(icon_layer[c.row][c.col], 0);
        EXPECT_EQ(object_layer[c.row][c.col], 0);
        EXPECT_EQ(project_modified, 1);
    }
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_EQ(beeps, 0);
}

TEST_F(DeleteCmd, ADefinedSourceAsksAndNoKeepsIt) {
    Css css{};
    css.mult = 1.0f;
    const int32_t n = css_add(&css);
    icon_layer[6][6] = CELL_SOURCE;
    object_layer[6][6] = n;
    at(6, 6);
    message_box_script({ANSWER_NO});
    EXPECT_EQ(command_delete_at_cursor(), 0);
    EXPECT_EQ(last_box(), "Delete this contaminant icon?");
    EXPECT_NE(CssLst[n], nullptr);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(command_delete_at_cursor(), 1);
    EXPECT_EQ(CssLst[n], nullptr);
    EXPECT_EQ(icon_layer[6][6], 0);
}

// A drawn duct run without a segment (its sheet was cancelled) goes with its terminals.
TEST_F(DeleteCmd, AnUndefinedDuctRunGoesAfterTheQuestion) {
    duct_layer[4][10] = CELL_TERMINAL;
    for (int32_t r = 5; r <= 9; r++) duct_layer[r][10] = CELL_DUCT_V;
    duct_layer[10][10] = CELL_TERMINAL;
    at(7, 10);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(command_delete_at_cursor(), 1);
    EXPECT_EQ(last_box(), "Delete the duct indicated?");
    for (int32_t r = 4; r <= 10; r++) EXPECT_EQ(duct_layer[r][10], 0) << r;
    // The level's icon list agrees with the layers.
    for (LevelIcon* icon = level_current->icons; icon; icon = icon->next) EXPECT_NE(icon->col, 10);
    EXPECT_EQ(beeps, 0);
}

TEST_F(DeleteCmd, CellsWithoutADeletionHereBeep) {
    at(20, 20);
    EXPECT_EQ(command_delete_at_cursor(), 0);
    EXPECT_EQ(beeps, 1);
}

// A lone undefined control node goes after its question; No keeps it.
TEST_F(DeleteCmd, AControlNodeGoesAfterItsQuestion) {
    link_layer[4][4] = CELL_CONTROL_NODE;
    at(4, 4);
    message_box_script({ANSWER_NO});
    EXPECT_EQ(command_delete_at_cursor(), 0);
    EXPECT_EQ(link_layer[4][4], CELL_CONTROL_NODE);
    EXPECT_EQ(project_modified, 0);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(command_delete_at_cursor(), 1);
    EXPECT_EQ(message_box_history().back().text, "Delete control node and links indicated?");
    EXPECT_EQ(link_layer[4][4], 0);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(beeps, 0);
}

// A wall cell deletes the traced run after its question; a path on the wall goes first.
TEST_F(DeleteCmd, AWallGoesWithItsRun) {
    room(5, 5, 12, 12);
    complete();
    at(5, 8);
    message_box_script({ANSWER_NO});
    EXPECT_EQ(command_delete_at_cursor(), 0);
    EXPECT_EQ(wall_layer[5][8], CELL_WALL_H);
    EXPECT_EQ(project_modified, 0);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(command_delete_at_cursor(), 1);
    EXPECT_EQ(message_box_history().back().text, "Delete the wall indicated?");
    EXPECT_EQ(wall_layer[5][8], 0);
    EXPECT_EQ(wall_layer[12][12], 0);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(beeps, 0);
}

}  // namespace
