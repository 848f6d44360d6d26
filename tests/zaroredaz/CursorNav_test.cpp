// Cursor moves, bringing the cursor into view, scroll-bar steps and targets, drags that follow
// the mouse, the cursor save stack, and the keys of the ZaroreDaz on small drawn grids.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "TestSupport.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"

namespace {

SketchView view_of(int32_t grid_rows, int32_t grid_cols, int32_t view_rows, int32_t view_cols,
                   int32_t view_row, int32_t view_col, int32_t cursor_row, int32_t cursor_col) {
    return SketchView{grid_rows, grid_cols, view_rows, view_cols, view_row, view_col, cursor_row, cursor_col};
}

TEST(CursorMove, RefusesMovesThatLeaveTheInsideWhole) {
    struct Case {
        int32_t rows, cols, row, col, code, count;
        int result;
        int32_t want_row, want_col;
    } cases[] = {
        {58, 66, 3, 5, CURSOR_UP, 3, 0, 3, 5},       // 3 is not less than 3
        {58, 66, 4, 5, CURSOR_UP, 3, 1, 1, 5},       // reaches row 1
        {58, 66, 5, 64, CURSOR_RIGHT, 1, 0, 5, 64},  // already on grid_cols - 2
        {58, 66, 5, 63, CURSOR_RIGHT, 1, 1, 5, 64},
        {58, 66, 55, 5, CURSOR_DOWN, 2, 0, 55, 5},  // 57 is the border
        {58, 66, 55, 5, CURSOR_DOWN, 1, 1, 56, 5},
        {58, 66, 5, 1, CURSOR_LEFT, 1, 0, 5, 1},
        {58, 66, 5, 9, CURSOR_LEFT, 8, 1, 5, 1},
        {58, 66, 5, 9, CURSOR_LEFT, 0, 1, 5, 9},   // nothing to move
        {58, 66, 5, 9, CURSOR_LEFT, -4, 0, 5, 9},  // a negative count would go the other way
        {58, 66, 5, 9, CURSOR_RIGHT, -100, 0, 5, 9},
        {58, 66, 5, 9, CURSOR_DOWN, INT32_MAX, 0, 5, 9},  // no overflow on huge counts
        {58, 66, 5, 9, CURSOR_UP, INT32_MAX, 0, 5, 9},
        {3, 3, 1, 1, CURSOR_RIGHT, 1, 0, 1, 1},  // a 3 x 3 grid has one inside cell
        {3, 3, 1, 1, CURSOR_DOWN, 1, 0, 1, 1},
        {1, 1, 1, 1, CURSOR_DOWN, 1, 0, 1, 1},  // no inside at all
        {1, 1, 1, 1, CURSOR_UP, 1, 0, 1, 1},
        {58, 66, 5, 9, 139, 1, -1, 5, 9},  // no direction: the caller beeps
        {58, 66, 5, 9, 134, 1, -1, 5, 9},
    };
    for (const auto& c : cases) {
        SketchView v = view_of(c.rows, c.cols, 10, 10, 0, 0, c.row, c.col);
        EXPECT_EQ(cursor_move_apply(&v, c.code, c.count), c.result) << c.code << " " << c.count;
        EXPECT_EQ(v.cursor_row, c.want_row) << c.code << " " << c.count;
        EXPECT_EQ(v.cursor_col, c.want_col) << c.code << " " << c.count;
    }
}

TEST(CursorIntoView, MovesTheOriginByTheScrollStepOrWhatIsLeft) {
    struct Case {
        int32_t grid_cols, view_cols, view_col, cursor_col, step;
        int32_t want_view_col, want_cursor_col;
        int moved;
    } cases[] = {
        {200, 66, 0, 66, 16, 16, 66, 1},       // two cells beyond the last spare cell: one step
        {200, 66, 130, 197, 16, 134, 197, 1},  // only 4 left up to grid_cols - view_cols
        {200, 66, 0, 30, 16, 0, 30, 0},        // inside already
        {200, 66, 100, 40, 16, 36, 40, 1},     // several steps back: 100, 84, 68, 52, 36
        {200, 66, 50, 0, 16, 0, 1, 1},         // the cursor is clamped off the border first
        {200, 66, 0, 250, 16, 134, 198, 1},
        {66, 66, 0, 64, 16, 0, 64, 0},  // the whole grid is visible
        {66, 80, 0, 64, 16, 0, 64, 0},  // the view is wider than the grid
        {20, 3, 0, 18, 16, 17, 18, 1},  // three cells: the cursor ends on the middle one
        {20, 3, 17, 1, 16, 0, 1, 1},
        {20, 2, 0, 10, 16, 9, 10, 1},   // two cells: no spare on each side, the cursor is shown
        {20, 1, 0, 10, 16, 10, 10, 1},  // one cell
        {20, 1, 10, 10, 16, 10, 10, 0},
        {20, 0, 4, 10, 16, 4, 10, 0},  // nothing visible: the origin stays
        {20, 10, 0, 15, 0, 7, 15, 1},  // a step below 1 counts as 1
        {1, 10, 0, 0, 16, 0, 1, 0},    // 1 x 1 grid
    };
    for (const auto& c : cases) {
        SketchView v = view_of(10, c.grid_cols, 10, c.view_cols, 0, c.view_col, 5, c.cursor_col);
        EXPECT_EQ(cursor_into_view(&v, c.step), c.moved)
            << c.grid_cols << " " << c.view_cols << " " << c.cursor_col;
        EXPECT_EQ(v.view_col, c.want_view_col) << c.grid_cols << " " << c.view_cols << " " << c.cursor_col;
        EXPECT_EQ(v.cursor_col, c.want_cursor_col);
    }
}

TEST(CursorIntoView, RowsFollowTheSameRules) {
    SketchView v = view_of(200, 10, 58, 10, 0, 0, 70, 5);
    EXPECT_EQ(cursor_into_view(&v, 16), 1);
    EXPECT_EQ(v.view_row, 16);
    EXPECT_EQ(v.view_col, 0);
}

TEST(ScrollToCursor, StepsThreeQuartersOfAViewAtLeastOneCell) {
    struct Case {
        int32_t grid_cols, view_cols, view_col, cursor_col, hmax;
        int32_t want_target;
    } cases[] = {
        {200, 66, 0, 66, 134, 33},    // int(134 * 66 / 200 * 0.75) = 33
        {200, 66, 0, 130, 134, 66},   // two steps
        {200, 66, 0, 198, 134, 134},  // up to the maximum
        {200, 66, 134, 40, 134, 35},  // back by 33 a step: 101, 68, 35
        {200, 66, 0, 30, 134, -1},    // inside: no scroll
        {68, 66, 0, 66, 2, 2},        // int(2 * 66 / 68 * 0.75) = 1
        {67, 66, 0, 65, 1, 1},        // the step would be 0 cells: one cell
        {20, 1, 0, 10, 19, 10},       // a view of one cell shows the cursor
        {20, 0, 3, 10, 20, -1},       // nothing visible
        {20, 10, 0, 15, 0, -1},       // no range to scroll: nothing to do
    };
    for (const auto& c : cases) {
        SketchView v = view_of(10, c.grid_cols, 10, c.view_cols, 0, c.view_col, 5, c.cursor_col);
        ScrollTargets t = scroll_to_cursor_targets(&v, c.hmax, 0);
        EXPECT_EQ(t.col_target, c.want_target) << c.grid_cols << " " << c.view_cols << " " << c.cursor_col;
        EXPECT_EQ(t.row_target, -1);
    }
}

TEST(ScrollBar, StepsClampToTheRange) {
    struct Case {
        int32_t request, thumb, view, origin, grid, max;
        int32_t want;
    } cases[] = {
        {SCROLL_PAGE_BACK, 0, 66, 5, 200, 134, -5},  // page left from 5 reaches column 0
        {SCROLL_PAGE_BACK, 0, 66, 100, 200, 134, -66},
        {SCROLL_PAGE_ON, 0, 66, 100, 200, 134, 34},
        {SCROLL_PAGE_ON, 0, 66, 0, 200, 134, 66},
        {SCROLL_LINE_BACK, 0, 66, 0, 200, 134, 0},  // already at 0
        {SCROLL_LINE_ON, 0, 66, 134, 200, 134, 0},  // already at the maximum
        {SCROLL_LINE_ON, 0, 66, 10, 200, 134, 1},
        {SCROLL_THUMB_TRACK, 50, 66, 10, 200, 134, 40},
        {SCROLL_THUMB_TRACK, 500, 66, 10, 200, 134, 124},
        {SCROLL_THUMB_TRACK, -500, 66, 10, 200, 134, -10},
        {SCROLL_THUMB_POSITION, 50, 66, 10, 200, 134, 0},
        {8, 50, 66, 10, 200, 134, 0},
        {SCROLL_PAGE_ON, 0, 80, 0, 66, 0, 0},  // the view is larger than the grid
    };
    for (const auto& c : cases)
        EXPECT_EQ(scroll_bar_step(c.request, c.thumb, c.view, c.origin, c.grid, c.origin, c.max), c.want)
            << c.request << " " << c.origin;
    EXPECT_EQ(scroll_bar_max(200, 66), 134);
    EXPECT_EQ(scroll_bar_max(66, 80), 0);
}

TEST(DragMouse, StepsTowardsTheCellUnderTheMouseUntilLessThanAStepAway) {
    SketchView v = view_of(58, 66, 58, 66, 0, 0, 10, 10);
    struct Case {
        int32_t c, r, step, want;
    } cases[] = {
        {10, 11, 2, 0},  // one cell below: the nearest cell a step of two reaches is the cursor's
        {10, 12, 2, CURSOR_DOWN}, {10, 8, 2, CURSOR_UP},     {12, 10, 2, CURSOR_RIGHT},
        {8, 10, 2, CURSOR_LEFT},  {13, 13, 2, CURSOR_DOWN},  // down is tested first
        {11, 11, 2, 0},           {10, 10, 1, 0},
        {11, 10, 1, CURSOR_RIGHT}, {10, 30, 2, CURSOR_DOWN},  // far away: one step at a time
    };
    for (const auto& c : cases) EXPECT_EQ(drag_mouse_code(v, c.c, c.r, c.step), c.want) << c.c << " " << c.r;

    SketchView w = view_of(100, 100, 20, 20, 5, 5, 5 + 16, 5 + 15);
    EXPECT_EQ(drag_scroll_lines(w, CURSOR_DOWN), 2);
    EXPECT_EQ(drag_scroll_lines(w, CURSOR_RIGHT), 2);
    EXPECT_EQ(drag_scroll_lines(w, CURSOR_UP), 0);
    w.cursor_row = 7;
    w.cursor_col = 7;
    EXPECT_EQ(drag_scroll_lines(w, CURSOR_UP), -2);
    EXPECT_EQ(drag_scroll_lines(w, CURSOR_LEFT), -2);
    w.view_row = w.view_col = 0;
    w.cursor_row = w.cursor_col = 2;
    EXPECT_EQ(drag_scroll_lines(w, CURSOR_UP), 0);  // nothing above the view
    EXPECT_EQ(view_cell_at(17, 8), 2);
    EXPECT_EQ(view_cell_at(-1, 8), -1);
    EXPECT_EQ(view_cell_at(5, 0), 5);
}

// Random grids, views, cell sizes and cursors: every operation ends, and leaves the cursor
// inside the border and, when the view allows it, inside the view with a spare cell.
TEST(CursorFuzz, ArithmeticEndsInsideTheGridAndTheView) {
    std::mt19937 rng(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int32_t sizes[] = {1, 2, 3, 4, 5, 8, 16};
    for (int iter = 0; iter < 20000; iter++) {
        int32_t rows = pick(1, 300), cols = pick(1, 300);
        int32_t cell = sizes[pick(0, 6)];
        int32_t client_w = pick(0, 1200), client_h = pick(0, 900);  // may be below one cell
        int32_t vcols = std::min(cols, client_w / cell), vrows = std::min(rows, client_h / cell);
        int32_t hmax = scroll_bar_max(cols, vcols), vmax = scroll_bar_max(rows, vrows);
        SketchView v = view_of(rows, cols, vrows, vcols, pick(0, vmax), pick(0, hmax), pick(-5, rows + 5),
                               pick(-5, cols + 5));
        SketchView s = v;
        int32_t step = pick(-2, 40);
        cursor_into_view(&v, step);
        int32_t in_rows = std::max(1, rows - 2), in_cols = std::max(1, cols - 2);
        ASSERT_GE(v.cursor_row, 1);
        ASSERT_LE(v.cursor_row, in_rows);
        ASSERT_GE(v.cursor_col, 1);
        ASSERT_LE(v.cursor_col, in_cols);
        ASSERT_GE(v.view_col, 0);
        ASSERT_LE(v.view_col, hmax);
        ASSERT_GE(v.view_row, 0);
        ASSERT_LE(v.view_row, vmax);
        if (vcols >= 3 && cols >= 3) {
            ASSERT_GE(v.cursor_col - v.view_col, 1);
            ASSERT_LE(v.cursor_col - v.view_col, vcols - 2);
        } else if (vcols >= 1 && cols >= 2) {
            ASSERT_GE(v.cursor_col - v.view_col, 0);
            ASSERT_LT(v.cursor_col - v.view_col, vcols);
        }
        if (vrows >= 3 && rows >= 3) {
            ASSERT_GE(v.cursor_row - v.view_row, 1);
            ASSERT_LE(v.cursor_row - v.view_row, vrows - 2);
        }

        // The scroll bars reach the same kind of place.
        ScrollTargets t = scroll_to_cursor_targets(&s, hmax, vmax);
        int32_t hc = t.col_target >= 0 ? t.col_target : s.view_col;
        ASSERT_GE(hc, 0);
        ASSERT_LE(hc, std::max(hmax, s.view_col));
        if (vcols >= 3 && cols >= 3) {
            ASSERT_GE(s.cursor_col - hc, 1);
            ASSERT_LE(s.cursor_col - hc, vcols - 2);
        }

        // Moves stay inside whatever the count.
        SketchView m = v;
        int code = pick(134, 139);
        int count = pick(0, 3) == 0 ? pick(INT32_MIN / 2, INT32_MAX / 2) : pick(-3, 20);
        int r = cursor_move_apply(&m, code, count);
        if (r == 1 && rows >= 3 && cols >= 3) {
            ASSERT_GE(m.cursor_row, 1);
            ASSERT_LE(m.cursor_row, rows - 2);
            ASSERT_GE(m.cursor_col, 1);
            ASSERT_LE(m.cursor_col, cols - 2);
        } else if (r != 1) {
            ASSERT_EQ(m.cursor_row, v.cursor_row);
            ASSERT_EQ(m.cursor_col, v.cursor_col);
        }

        int32_t thumb = pick(-100, 400);
        int32_t ds = scroll_bar_step(pick(0, 8), thumb, vcols, v.view_col, cols, v.view_col, hmax);
        ASSERT_GE(v.view_col + ds, 0);
        ASSERT_LE(v.view_col + ds, hmax);
    }
}

struct CursorStack : ::testing::Test {
    void SetUp() override { cursor_nav_reset(); }
    void TearDown() override { cursor_nav_reset(); }
};

TEST_F(CursorStack, DeepSavesPairUpWithoutOverrunning) {
    for (int i = 0; i < 8; i++) {
        sketch_cursor_set(10 + i, 20 + i);
        view_row = i;
        view_col = 2 * i;
        sketch_cursor_push_pop(0);
    }
    EXPECT_EQ(sketch_cursor_stack_depth(), 8);
    sketch_cursor_set(1, 1);
    for (int i = 0; i < 3; i++) sketch_cursor_push_pop(1);  // saves 8 .. 6 were not kept
    EXPECT_EQ(cursor_row, 1);
    sketch_cursor_push_pop(1);  // the fifth save
    EXPECT_EQ(cursor_row, 14);
    EXPECT_EQ(cursor_col, 24);
    EXPECT_EQ(view_row, 4);
    EXPECT_EQ(view_col, 8);
    for (int i = 0; i < 4; i++) sketch_cursor_push_pop(1);
    EXPECT_EQ(cursor_row, 10);
    EXPECT_EQ(view_col, 0);
    EXPECT_EQ(sketch_cursor_stack_depth(), 0);
    sketch_cursor_push_pop(1);  // nothing saved: nothing changes
    EXPECT_EQ(sketch_cursor_stack_depth(), 0);
    EXPECT_EQ(cursor_row, 10);
}

// ---- keys ----

struct Keys : ::testing::Test {
    ReporterReset reporter;
    void SetUp() override {
        sketch_layers_reset();
        grid_rows = 30;
        grid_cols = 40;
        sketch_arrays_alloc();
        sketch_layers_clear(0);
        cursor_nav_reset();
    }
    void TearDown() override {
        sketch_layers_reset();
        cursor_nav_reset();
    }
    static SketchView at(int32_t row, int32_t col) {
        return view_of(grid_rows, grid_cols, 30, 40, 0, 0, row, col);
    }
    static KeyInput key(int32_t k, int32_t mode = KEY_MODE_NONE, bool ctrl = false, bool shift = false,
                        bool dragging = false, int32_t drag_step = 1, int32_t jump = 10) {
        return KeyInput{k, ctrl, shift, mode, dragging, drag_step, jump};
    }
};

void expect_move(const KeyAction& a, int32_t row, int32_t col) {
    EXPECT_EQ(a.action, KEY_DO_MOVE_CURSOR);
    EXPECT_EQ(a.row, row);
    EXPECT_EQ(a.col, col);
}

void expect_send(const KeyAction& a, int32_t code, int32_t count, int32_t repeat) {
    EXPECT_EQ(a.action, KEY_DO_SEND_CURSOR);
    EXPECT_EQ(a.code, code);
    EXPECT_EQ(a.count, count);
    EXPECT_EQ(a.repeat, repeat);
}

TEST_F(Keys, EnterEscAndOtherKeys) {
    EXPECT_EQ(sketch_key_action(key(KEY_ENTER), at(5, 5)).action, KEY_DO_DOUBLE_CLICK);
    EXPECT_EQ(sketch_key_action(key(KEY_ENTER, KEY_MODE_WALLS), at(5, 5)).action, KEY_DO_CLICK);
    EXPECT_EQ(sketch_key_action(key(KEY_ESC), at(5, 5)).action, KEY_DO_NOTHING);
    EXPECT_EQ(sketch_key_action(key(KEY_ESC, KEY_MODE_LINKS), at(5, 5)).action, KEY_DO_RIGHT_CLICK);
    for (int32_t k : {0x09, 0x20, 0x41, 0x2E, 0x70})
        EXPECT_EQ(sketch_key_action(key(k, KEY_MODE_WALLS, true, true, true), at(5, 5)).action,
                  KEY_DO_NOTHING);
}

TEST_F(Keys, CtrlRightWithoutModeStopsOnTheNextFeature) {
    struct Case {
        const char* what;
        void (*draw)();
        int32_t want_col;
    } cases[] = {
        {"icon", [] { icon_layer[5][12] = CELL_ZONE; }, 12},
        {"joint", [] { wall_layer[5][12] = CELL_WALL_TEE_URD; }, 12},
        {"vertical wall", [] { wall_layer[5][12] = CELL_WALL_V; }, 12},
        {"straight walls and ducts are passed",
         [] {
             for (int c = 6; c < 15; c++) wall_layer[5][c] = CELL_WALL_H;
             duct_layer[5][8] = CELL_DUCT_H;
             duct_layer[5][9] = CELL_DUCT_H_KEY;
             duct_layer[5][13] = CELL_DUCT_RD;
         },
         13},
        {"vertical duct", [] { duct_layer[5][12] = CELL_DUCT_V; }, 12},
        {"sensor", [] { link_layer[5][12] = CELL_SENSOR_LEFT; }, 12},
        {"link corner", [] { link_layer[5][12] = CELL_LINK_UL; }, 12},
        {"straight links are passed",
         [] {
             link_layer[5][8] = CELL_LINK_H;
             link_layer[5][10] = CELL_CONTROL_NODE;
         },
         10},
        {"border", [] {}, 38},
    };
    for (const auto& c : cases) {
        sketch_layers_clear(0);
        c.draw();
        expect_move(sketch_key_action(key(KEY_RIGHT, KEY_MODE_NONE, true), at(5, 5)), 5, c.want_col);
    }
}

TEST_F(Keys, TargetsOutsideTheBorderChangeNothing) {
    EXPECT_EQ(sketch_key_action(key(KEY_LEFT, KEY_MODE_NONE, true), at(5, 1)).action, KEY_DO_NOTHING);
    EXPECT_EQ(sketch_key_action(key(KEY_DOWN, KEY_MODE_NONE, false, true), at(grid_rows - 5, 5)).action,
              KEY_DO_NOTHING);
    expect_move(sketch_key_action(key(KEY_DOWN, KEY_MODE_NONE, false, true), at(grid_rows - 12, 5)),
                grid_rows - 2, 5);
    expect_move(sketch_key_action(key(KEY_UP), at(2, 5)), 1, 5);
    EXPECT_EQ(sketch_key_action(key(KEY_UP), at(1, 5)).action, KEY_DO_NOTHING);
    // a jump configured as 0 or negative never leaves the inside either
    expect_move(sketch_key_action(key(KEY_RIGHT, KEY_MODE_NONE, false, true, false, 1, -3), at(5, 5)), 5, 2);
    EXPECT_EQ(
        sketch_key_action(key(KEY_RIGHT, KEY_MODE_NONE, false, true, false, 1, INT32_MIN), at(5, 5)).action,
        KEY_DO_NOTHING);
}

TEST_F(Keys, WallModeStepsAndJumps) {
    wall_layer[3][5] = CELL_WALL_RD;  // a joint 7 rows above
    for (int r = 4; r < 10; r++) wall_layer[r][5] = CELL_WALL_V;
    expect_send(sketch_key_action(key(KEY_UP, KEY_MODE_WALLS, true, false, true, 2), at(10, 5)), CURSOR_UP, 2,
                3);
    expect_send(sketch_key_action(key(KEY_UP, KEY_MODE_WALLS, true, false, false, 1), at(10, 5)), CURSOR_UP,
                7, 1);
    // a horizontal wall across the way stops the scan
    wall_layer[7][5] = CELL_WALL_H;
    expect_send(sketch_key_action(key(KEY_UP, KEY_MODE_WALLS, true, false, false, 1), at(10, 5)), CURSOR_UP,
                3, 1);
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_WALLS, false, true, true, 2), at(10, 5)),
                CURSOR_RIGHT, 2, 5);
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_WALLS, false, true, false, 1), at(10, 5)),
                CURSOR_RIGHT, 10, 1);
    expect_send(sketch_key_action(key(KEY_LEFT, KEY_MODE_WALLS, false, false, true, 2), at(10, 5)),
                CURSOR_LEFT, 2, 1);
    EXPECT_EQ(sketch_key_action(key(KEY_UP, KEY_MODE_WALLS, true), at(1, 5)).action, KEY_DO_NOTHING);
    // Ctrl with Shift: Ctrl wins
    expect_send(sketch_key_action(key(KEY_DOWN, KEY_MODE_WALLS, true, true, false, 1), at(10, 5)),
                CURSOR_DOWN, grid_rows - 2 - 10, 1);
}

TEST_F(Keys, DuctDragStopsBeforeSegmentsAndIcons) {
    duct_layer[10][14] = CELL_SEGMENT_LEFT;
    // Ctrl+Left during a duct drag stops two cells before the segment icon
    expect_send(sketch_key_action(key(KEY_LEFT, KEY_MODE_DUCTS, true, false, true, 2), at(10, 24)),
                CURSOR_LEFT, 2,
                4);  // d = 10 - 2 = 8
    // a horizontal run stops Ctrl+Left but not Ctrl+Up
    sketch_layers_clear(0);
    duct_layer[6][10] = CELL_DUCT_H;
    expect_send(sketch_key_action(key(KEY_LEFT, KEY_MODE_DUCTS, true, false, true, 2), at(6, 16)),
                CURSOR_LEFT, 2, 3);
    duct_layer[6][10] = CELL_DUCT_H_KEY;
    expect_send(sketch_key_action(key(KEY_UP, KEY_MODE_DUCTS, true, false, true, 2), at(10, 10)), CURSOR_UP,
                2, 4);
    duct_layer[6][10] = CELL_JUNCTION;
    expect_send(sketch_key_action(key(KEY_UP, KEY_MODE_DUCTS, true, false, true, 2), at(10, 10)), CURSOR_UP,
                2, 2);
    // an icon ends the walk one cell back on an odd column, two on an even one
    sketch_layers_clear(0);
    icon_layer[8][15] = CELL_SOURCE;
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_DUCTS, true, false, true, 2), at(8, 4)),
                CURSOR_RIGHT, 2,
                5);  // 11 - 1 = 10
    icon_layer[8][15] = 0;
    icon_layer[8][16] = CELL_SOURCE;
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_DUCTS, true, false, true, 2), at(8, 4)),
                CURSOR_RIGHT, 2,
                5);  // 12 - 2 = 10
    // a cross wall ends the walk, except right next to the cursor
    sketch_layers_clear(0);
    wall_layer[8][5] = CELL_WALL_V;
    wall_layer[8][9] = CELL_WALL_V;
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_DUCTS, true, false, true, 2), at(8, 4)),
                CURSOR_RIGHT, 2,
                2);  // d = 5
    // an icon next to the cursor gives nothing to send
    sketch_layers_clear(0);
    icon_layer[8][5] = CELL_ZONE;
    EXPECT_EQ(sketch_key_action(key(KEY_RIGHT, KEY_MODE_DUCTS, true, false, true, 2), at(8, 4)).action,
              KEY_DO_NOTHING);
}

TEST_F(Keys, DuctsWithoutDragPassDefinedDucts) {
    for (int c = 6; c < 12; c++) {
        duct_layer[8][c] = CELL_DUCT_H;
        object_layer[8][c] = 3;
    }
    duct_layer[8][4] = CELL_DUCT_H;  // undefined
    expect_send(sketch_key_action(key(KEY_LEFT, KEY_MODE_DUCTS, true), at(8, 14)), CURSOR_LEFT, 10, 1);
    object_layer[8][9] = 0;
    expect_send(sketch_key_action(key(KEY_LEFT, KEY_MODE_DUCTS, true), at(8, 14)), CURSOR_LEFT, 5, 1);
}

TEST_F(Keys, LinkModesStopOnNodesAndObjects) {
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_LINKS, false, true, true, 1), at(8, 4)),
                CURSOR_RIGHT, 1, 5);
    link_layer[8][10] = CELL_CONTROL_NODE;
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_LINKS, true, false, true, 1), at(8, 4)),
                CURSOR_RIGHT, 1, 6);
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_LINKS, true), at(8, 4)), CURSOR_RIGHT, 6, 1);
    // without a drag, Right stops only on zone-kind icons; Left on most icons but notes
    icon_layer[8][7] = CELL_OCCUPANT;
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_LINKS, true), at(8, 4)), CURSOR_RIGHT, 6, 1);
    expect_send(sketch_key_action(key(KEY_LEFT, KEY_MODE_LINKS, true), at(8, 9)), CURSOR_LEFT, 2, 1);
    icon_layer[8][7] = CELL_ANNOTATION;
    expect_send(sketch_key_action(key(KEY_LEFT, KEY_MODE_LINKS, true), at(8, 9)), CURSOR_LEFT, 8, 1);
    // during a drag a path icon stops the scan
    icon_layer[8][7] = CELL_PATH_SMALL;
    expect_send(sketch_key_action(key(KEY_RIGHT, KEY_MODE_LINKS, true, false, true, 1), at(8, 4)),
                CURSOR_RIGHT, 1, 3);
}

// Random drawings and keys: every scan ends, and every direct move lands inside the border.
TEST_F(Keys, RandomLayersNeverLeadOutside) {
    std::mt19937 rng(99);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int32_t keys[] = {KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_ENTER, KEY_ESC};
    for (int round = 0; round < 30; round++) {
        sketch_layers_reset();
        grid_rows = pick(3, 25);
        grid_cols = pick(3, 25);
        sketch_arrays_alloc();
        sketch_layers_clear(0);
        for (int r = 1; r < grid_rows - 1; r++)
            for (int c = 1; c < grid_cols - 1; c++) {
                if (pick(0, 5) == 0) icon_layer[r][c] = (CellCode)pick(0, 255);
                if (pick(0, 3) == 0) wall_layer[r][c] = (CellCode)pick(11, 22);
                if (pick(0, 4) == 0) duct_layer[r][c] = (CellCode)pick(143, 164);
                if (pick(0, 4) == 0) link_layer[r][c] = (CellCode)pick(168, 189);
                object_layer[r][c] = pick(-1, 3);
            }
        for (int i = 0; i < 400; i++) {
            KeyInput in = key(keys[pick(0, 5)], pick(0, 3), pick(0, 1), pick(0, 1), pick(0, 1), pick(1, 2),
                              pick(-12, 12));
            SketchView v = at(pick(1, grid_rows - 2), pick(1, grid_cols - 2));
            KeyAction a = sketch_key_action(in, v);
            if (a.action == KEY_DO_MOVE_CURSOR) {
                ASSERT_GE(a.row, 1);
                ASSERT_LE(a.row, grid_rows - 2);
                ASSERT_GE(a.col, 1);
                ASSERT_LE(a.col, grid_cols - 2);
            }
            if (a.action == KEY_DO_SEND_CURSOR) {
                ASSERT_GT(a.repeat, 0);
                // what is sent goes through the move, which refuses whatever would leave
                for (int k = 0; k < a.repeat && k < 50; k++) {
                    int r = cursor_move_apply(&v, a.code, a.count);
                    ASSERT_NE(r, -1);
                    ASSERT_GE(v.cursor_row, 1);
                    ASSERT_LE(v.cursor_row, grid_rows - 2);
                    ASSERT_GE(v.cursor_col, 1);
                    ASSERT_LE(v.cursor_col, grid_cols - 2);
                }
            }
        }
    }
}

}  // namespace
