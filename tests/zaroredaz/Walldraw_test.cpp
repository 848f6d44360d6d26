// Walls drawn by drag steps and boxes (marks turned into wall codes or refused) and wall runs
// deleted by tracing from the cursor.
#include <gtest/gtest.h>

#include <string>

#include "model/ModelWorld.h"
#include "model/Notes.h"
#include "zaroredaz/Walldraw.h"

namespace {

struct WallDraw : ModelWorld {
    void SetUp() override {
        ModelWorld::SetUp();
        sketch_marks_reset();
    }
    static bool is_marked(int32_t r, int32_t c) { return color_layer[r][c] != (uint8_t)color_background; }
    static int32_t wall_cells() {
        int32_t n = 0;
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++) n += wall_layer[r][c] != 0;
        return n;
    }
    // Marks and finishes a box from (r0, c0) to (r1, c1) as the Boxes tool does.
    static int box(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
        at(r1, c1);
        wall_draw_box(c0, r0);
        const int result = wall_recompute_codes();
        if (result == 0) {
            sketch_marks_reset();
            sketch_walls_complete(0);
        }
        return result;
    }
    // A drag of walls along the cells, two at a time, as the tool's steps go.
    static void drag(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
        auto it = cells.begin();
        int32_t r = it->first, c = it->second;
        color_layer[r][c] = (uint8_t)color_draw_line;
        for (++it; it != cells.end(); ++it) {
            at(it->first, it->second);
            wall_draw_segment(c, r, 0);
            r = cursor_row, c = cursor_col;
        }
    }
};

TEST_F(WallDraw, ABoxBecomesCornersAndStraightWalls) {
    ASSERT_EQ(box(3, 3, 9, 11), 0);
    EXPECT_EQ(wall_layer[3][3], CELL_WALL_RD);
    EXPECT_EQ(wall_layer[3][11], CELL_WALL_DL);
    EXPECT_EQ(wall_layer[9][11], CELL_WALL_UL);
    EXPECT_EQ(wall_layer[9][3], CELL_WALL_UR);
    EXPECT_EQ(wall_layer[3][7], CELL_WALL_H);
    EXPECT_EQ(wall_layer[6][3], CELL_WALL_V);
    EXPECT_EQ(wall_layer[6][7], 0);
    EXPECT_EQ(wall_cells(), 2 * 9 + 2 * 5);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(project_modified, 1);
    // a second box sharing a side gives tees
    ASSERT_EQ(box(3, 11, 9, 17), 0);
    EXPECT_EQ(wall_layer[3][11], CELL_WALL_TEE_RDL);
    EXPECT_EQ(wall_layer[9][11], CELL_WALL_TEE_URL);
}

TEST_F(WallDraw, ALoneWallIsInvalidAtBothEnds) {
    drag({{5, 5}, {5, 7}, {5, 9}});
    EXPECT_TRUE(is_marked(5, 5) && is_marked(5, 6) && is_marked(5, 9));
    EXPECT_EQ(wall_recompute_codes(), 1);
    EXPECT_EQ(wall_cells(), 0);
    EXPECT_EQ(color_layer[5][5], (uint8_t)color_errors);
    EXPECT_EQ(color_layer[5][9], (uint8_t)color_errors);
    EXPECT_EQ(color_layer[5][7], (uint8_t)color_draw_line);
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Invalid wall position(s)"), std::string::npos);
    EXPECT_EQ(project_modified, 0);
}

TEST_F(WallDraw, DraggingBackErasesTwoCellsPerStep) {
    drag({{5, 5}, {5, 7}, {5, 9}, {5, 7}});
    EXPECT_TRUE(is_marked(5, 5) && is_marked(5, 6) && is_marked(5, 7));
    EXPECT_FALSE(is_marked(5, 8) || is_marked(5, 9));
    drag({{5, 7}, {5, 5}});
    EXPECT_FALSE(is_marked(5, 6) || is_marked(5, 7));
    // turning a corner keeps both legs
    sketch_marks_reset();
    drag({{5, 5}, {5, 7}, {7, 7}});
    EXPECT_TRUE(is_marked(5, 6) && is_marked(6, 7) && is_marked(7, 7));
}

TEST_F(WallDraw, ADuctStepTouchingTheRunFromTheSideIsRefused) {
    // a run going right, then down, then left, then up onto its own side
    color_layer[4][4] = (uint8_t)color_draw_line;
    const std::pair<int32_t, int32_t> steps[] = {{4, 6}, {4, 8}, {6, 8}, {6, 6}, {6, 4}};
    int32_t r = 4, c = 4;
    for (auto s : steps) {
        at(s.first, s.second);
        EXPECT_EQ(wall_draw_segment(c, r, 1), 0);
        r = cursor_row, c = cursor_col;
    }
    at(4, 4);  // up onto the start from the side
    EXPECT_EQ(wall_draw_segment(c, r, 1), 1);
    EXPECT_EQ(cursor_row, 6);
    EXPECT_EQ(cursor_col, 4);
    EXPECT_FALSE(is_marked(5, 4));
}

TEST_F(WallDraw, IconsBlockWallsButPathsOnStraightWalls) {
    struct Case {
        const char* what;
        CellCode icon;
        int32_t row, col;  // the icon's cell on the box outline 3..9 x 3..11
        int result;
    };
    const Case cases[] = {
        {"occupant on a side", CELL_OCCUPANT, 3, 7, 1},
        {"source on a side", CELL_SOURCE, 6, 3, 1},
        {"path on a side", CELL_PATH_SMALL, 3, 7, 0},
        {"path on a corner", CELL_PATH_SMALL, 3, 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sketch_layers_clear(0);
        // a path already stands on a straight wall
        if (k.icon == CELL_PATH_SMALL) wall_layer[k.row][k.col] = CELL_WALL_H;
        icon_layer[k.row][k.col] = k.icon;
        EXPECT_EQ(box(3, 3, 9, 11), k.result);
        EXPECT_EQ(icon_layer[k.row][k.col], k.icon);
    }
}

TEST_F(WallDraw, DeletingAPlainRoomTakesItWholeAfterOneQuestion) {
    ASSERT_EQ(box(3, 3, 9, 11), 0);
    at(3, 6);
    message_box_script({ANSWER_YES});
    wall_delete(1);
    EXPECT_EQ(boxes_shown(), 1);
    EXPECT_EQ(last_box(), "Delete the wall indicated?");
    EXPECT_EQ(wall_cells(), 0);
    EXPECT_EQ(cursor_row, 3);
    EXPECT_EQ(cursor_col, 6);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) ASSERT_FALSE(is_marked(r, c));
}

TEST_F(WallDraw, DeletingTheInnerWallTurnsTheTeesIntoStraightWalls) {
    ASSERT_EQ(box(3, 3, 9, 11), 0);
    ASSERT_EQ(box(3, 11, 9, 17), 0);
    project_modified = 0;
    at(6, 11);
    message_box_script({ANSWER_YES});
    wall_delete(1);
    EXPECT_EQ(wall_layer[3][11], CELL_WALL_H);
    EXPECT_EQ(wall_layer[9][11], CELL_WALL_H);
    EXPECT_EQ(wall_layer[6][11], 0);
    EXPECT_EQ(wall_layer[3][3], CELL_WALL_RD);
    EXPECT_EQ(project_modified, 1);
    // No keeps the wall and offers nothing more on a straight run
    message_box_reset();
    at(6, 3);
    message_box_script({ANSWER_NO});
    wall_delete(1);
    EXPECT_EQ(boxes_shown(), 1);
    EXPECT_EQ(wall_layer[6][3], CELL_WALL_V);
}

TEST_F(WallDraw, AJointOffersItsDirectionsOneAfterAnother) {
    ASSERT_EQ(box(3, 3, 9, 11), 0);
    ASSERT_EQ(box(3, 11, 9, 17), 0);
    // the top tee: right, down and left; No to the first two, Yes to the third
    at(3, 11);
    message_box_script({ANSWER_NO, ANSWER_NO, ANSWER_YES});
    EXPECT_EQ(wall_delete(1), 1);
    EXPECT_EQ(boxes_shown(), 3);
    // the left room's run went, up to the bottom tee, which became a corner
    EXPECT_EQ(wall_layer[3][5], 0);
    EXPECT_EQ(wall_layer[6][3], 0);
    EXPECT_EQ(wall_layer[3][11], CELL_WALL_RD);
    EXPECT_EQ(wall_layer[9][11], CELL_WALL_UR);
    EXPECT_EQ(wall_layer[3][14], CELL_WALL_H);
}

TEST_F(WallDraw, ARunThatWouldLeaveADeadEndIsNotDeleted) {
    // a tee at (5, 10) whose right and down arms form one loop; its left arm goes on
    wall_layer[5][10] = CELL_WALL_TEE_RDL;
    for (int32_t c = 11; c < 14; c++) wall_layer[5][c] = CELL_WALL_H;
    wall_layer[5][14] = CELL_WALL_DL;
    for (int32_t r = 6; r < 9; r++) wall_layer[r][14] = wall_layer[r][10] = CELL_WALL_V;
    wall_layer[9][14] = CELL_WALL_UL;
    for (int32_t c = 11; c < 14; c++) wall_layer[9][c] = CELL_WALL_H;
    wall_layer[9][10] = CELL_WALL_UR;
    for (int32_t c = 6; c < 10; c++) wall_layer[5][c] = CELL_WALL_H;
    wall_layer[5][5] = CELL_WALL_RD;
    at(9, 12);
    EXPECT_EQ(wall_delete(1), 0);
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_EQ(wall_layer[9][12], CELL_WALL_H);
    EXPECT_NE(log.text().find("Deletion would produce invalid wall configuration"), std::string::npos);
    EXPECT_EQ(errors(), 1);
}

TEST_F(WallDraw, DeleteMustStartAtAWall) {
    at(6, 6);
    EXPECT_EQ(wall_delete(1), 0);
    EXPECT_NE(log.text().find("Delete must start at a wall symbol"), std::string::npos);
}

TEST_F(WallDraw, SnapsGoToOddCellsInsideTheBorder) {
    struct Case {
        int32_t row, col, want_row, want_col;
    } cases[] = {{4, 6, 5, 7}, {3, 3, 3, 3}, {grid_rows - 2, grid_cols - 2, grid_rows - 3, grid_cols - 3}};
    for (auto& k : cases) {
        at(k.row, k.col);
        wall_cursor_snap();
        EXPECT_EQ(cursor_row, k.want_row);
        EXPECT_EQ(cursor_col, k.want_col);
    }
}

}  // namespace
