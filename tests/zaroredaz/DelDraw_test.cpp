// Deletion by region and box: the outline drawn step by step, its validation, the rectangle of
// the coordinates checked against the grid, and the deletion inside the outline on the chosen
// levels.
#include <gtest/gtest.h>

#include <string>

#include "model/ModelWorld.h"
#include "model/Notes.h"
#include "zaroredaz/DelDraw.h"
#include "zaroredaz/Walldraw.h"

namespace {

struct Region : ModelWorld {
    void SetUp() override {
        ModelWorld::SetUp();
        deletion_reset();
        annotations_reset();
        sketch_marks_reset();
    }
    void TearDown() override {
        deletion_reset();
        annotations_reset();
        ModelWorld::TearDown();
    }
    static bool marked(int32_t r, int32_t c) { return color_layer[r][c] != (uint8_t)color_background; }
    // One cursor step of the outline; the result of the tracking.
    static int step(int32_t dr, int32_t dc) {
        const int32_t r = cursor_row, c = cursor_col;
        cursor_row += dr;
        cursor_col += dc;
        return region_track_mouse(c, r);
    }
    static void start(int32_t row, int32_t col) {
        at(row, col);
        color_layer[row][col] = (uint8_t)color_draw_line;
        region_outline_start();
    }
    static void ring(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
        for (int32_t c = c0; c <= c1; c++) select_layer[r0][c] = select_layer[r1][c] = 1;
        for (int32_t r = r0; r <= r1; r++) select_layer[r][c0] = select_layer[r][c1] = 1;
    }
    static int32_t note_at(int32_t row, int32_t col) {
        Annotation note{};
        std::snprintf(note.text, sizeof note.text, "n");
        const int32_t n = annotation_add(&note);
        icon_layer[row][col] = CELL_ANNOTATION;
        object_layer[row][col] = n;
        return n;
    }
};

TEST_F(Region, TheOutlineGrowsShrinksAndCloses) {
    start(10, 10);
    for (int i = 0; i < 3; i++) EXPECT_EQ(step(0, 1), 0);
    for (int i = 0; i < 3; i++) EXPECT_EQ(step(1, 0), 0);
    EXPECT_TRUE(marked(13, 13));
    // back over the outline: the cell left is unmarked
    EXPECT_EQ(step(-1, 0), 0);
    EXPECT_FALSE(marked(13, 13));
    EXPECT_EQ(step(1, 0), 0);
    for (int i = 0; i < 3; i++) EXPECT_EQ(step(0, -1), 0);
    EXPECT_EQ(step(0, 1), 0);  // back twice: the bottom side shrinks
    EXPECT_EQ(step(0, 1), 0);
    EXPECT_FALSE(marked(13, 11));
    // beside the outline already drawn: refused, the cursor stays
    EXPECT_EQ(step(-1, 0), 1);
    EXPECT_EQ(cursor_row, 13);
    EXPECT_EQ(cursor_col, 12);
    EXPECT_EQ(step(0, -1), 0);
    EXPECT_EQ(step(0, -1), 0);
    EXPECT_EQ(step(-1, 0), 0);
    EXPECT_EQ(step(-1, 0), 0);
    EXPECT_EQ(outline_closed, 0);
    EXPECT_EQ(step(-1, 0), 0);  // onto the start
    EXPECT_EQ(outline_closed, 1);
    EXPECT_EQ(step(0, -1), 1);  // closed: every step refused
    EXPECT_EQ(region_validate_outline(), 0);
    EXPECT_EQ(select_layer[10][10], 1);
    EXPECT_EQ(select_layer[13][11], 1);
    EXPECT_EQ(select_layer[11][11], 0);
}

TEST_F(Region, DeadEndsAreInvalidJointsAreNot) {
    struct Case {
        const char* what;
        bool tail;  // a stub leaving the ring
        bool bar;   // a bar across the ring (two T-joints)
        int result;
    } cases[] = {
        {"ring", false, false, 0}, {"ring with a stub", true, false, 1}, {"ring with a bar", false, true, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sketch_marks_reset();
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++) select_layer[r][c] = 0;
        for (int32_t c = 5; c <= 12; c++) color_layer[5][c] = color_layer[10][c] = (uint8_t)color_draw_line;
        for (int32_t r = 5; r <= 10; r++) color_layer[r][5] = color_layer[r][12] = (uint8_t)color_draw_line;
        if (k.tail) color_layer[11][8] = (uint8_t)color_draw_line;
        if (k.bar)
            for (int32_t r = 5; r <= 10; r++) color_layer[r][8] = (uint8_t)color_draw_line;
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(region_validate_outline(), k.result);
        EXPECT_EQ(select_layer[5][5], k.result ? 0 : 1);
        EXPECT_EQ(errors(), k.result);
        if (k.tail) {
            EXPECT_EQ(color_layer[11][8], (uint8_t)color_errors);
        }
    }
}

// The rectangle of the coordinates is checked whole before a cell is marked: one kept from a
// larger grid marks nothing (and writes nowhere outside this grid).
TEST_F(Region, ACoordinateBoxOffTheGridMarksNothing) {
    struct Case {
        int32_t r0, c0, r1, c1;
        int valid;
    } cases[] = {
        {1, 1, grid_rows - 2, grid_cols - 2, 1},
        {3, 3, 9, 9, 1},
        {0, 3, 9, 9, 0},
        {3, 3, grid_rows - 1, 9, 0},
        {3, 3, 9, grid_cols + 40, 0},
        {3, -5, 9, 9, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.r1 * 1000 + k.c1);
        select_layer[2][2] = 7;
        EXPECT_EQ(region_box_valid(k.r0, k.c0, k.r1, k.c1), k.valid);
        region_mark_box(k.r0, k.c0, k.r1, k.c1);
        EXPECT_EQ(select_layer[k.r0 < 0 ? 3 : k.r0][k.c0 < 0 ? 3 : k.c0], k.valid ? 1 : 0);
        EXPECT_EQ(select_layer[2][2], 0);
    }
}

TEST_F(Region, ChosenKindsInsideGoOnEachChosenLevel) {
    // three levels; a note inside and one outside the ring on each
    int32_t inside[3], outside[3];
    Level* levels[3];
    for (int i = 0; i < 3; i++) {
        if (i) level_insert(level_current, 3.0f);
        levels[i] = level_current;
        inside[i] = note_at(8, 8);
        outside[i] = note_at(20, 20);
        icon_layer[9][9] = CELL_OCCUPANT;
    }
    level_set_current(levels[1]);
    ring(5, 5, 12, 12);
    delete_annotation = 1;
    // list positions: 0 the highest level (3), 2 the lowest (1)
    int32_t chosen[3] = {0, 1, 2};
    deletion_levels = chosen;
    deletion_level_count = 3;
    region_delete_icons();
    EXPECT_EQ(level_current, levels[1]);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(NtLst[inside[i]], nullptr);
        EXPECT_NE(NtLst[outside[i]], nullptr);
    }
    EXPECT_EQ(icon_layer[8][8], 0);
    EXPECT_EQ(icon_layer[20][20], CELL_ANNOTATION);
    EXPECT_EQ(icon_layer[9][9], CELL_OCCUPANT);
    const std::string text = log.text();
    size_t lines = 0;
    for (size_t p = text.find("Time to delete from level "); p != std::string::npos;
         p = text.find("Time to delete from level ", p + 1))
        lines++;
    EXPECT_EQ(lines, 3u);
    EXPECT_NE(text.find("Time to delete from level <3>: "), std::string::npos);
    EXPECT_EQ(project_modified, 1);
    deletion_levels = nullptr;
}

}  // namespace
