// The navigator's size, its view of the grid, the frame of the ZaroreDaz's view and clicks.
#include <gtest/gtest.h>

#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Navigator.h"

namespace {

TEST(Navigator, OuterSizeIsCapped) {
    struct Case {
        int32_t cols, rows, want_w, want_h;
    } cases[] = {
        {66, 58, 66 + 16, 58 + 39}, {400, 58, 280, 58 + 39}, {66, 500, 66 + 16, 350}, {1000, 1000, 280, 350}};
    for (const auto& c : cases) {
        NavigatorSize s = navigator_outer_size(c.cols, c.rows, 16, 39);
        EXPECT_EQ(s.width, c.want_w);
        EXPECT_EQ(s.height, c.want_h);
    }
}

TEST(Navigator, ResizeKeepsTheGridEndAtTheEdge) {
    NavigatorView nv{};
    navigator_resize(&nv, 66, 58, 66, 58);  // the whole grid fits
    EXPECT_EQ(nv.visible_cols, 66);
    EXPECT_EQ(nv.visible_rows, 58);
    EXPECT_EQ(nv.hmax, 0);
    EXPECT_EQ(nv.vmax, 0);

    navigator_resize(&nv, 400, 500, 264, 311);
    EXPECT_EQ(nv.visible_cols, 264);
    EXPECT_EQ(nv.hmax, 136);
    EXPECT_EQ(nv.vmax, 189);
    nv.origin_col = 136;
    nv.origin_row = 150;
    navigator_resize(&nv, 400, 500, 300, 311);  // wider: the origin comes back to 100
    EXPECT_EQ(nv.origin_col, 100);
    EXPECT_EQ(nv.origin_row, 150);
    navigator_resize(&nv, 400, 500, 500, -4);  // wider than the grid; no height
    EXPECT_EQ(nv.origin_col, 0);
    EXPECT_EQ(nv.visible_cols, 400);
    EXPECT_EQ(nv.visible_rows, 0);
    EXPECT_EQ(nv.vmax, 500);

    // page up from origin row 5 reaches row 0
    EXPECT_EQ(scroll_bar_step(SCROLL_PAGE_BACK, 0, 311, 5, 500, 5, 189), -5);
}

TEST(Navigator, FrameAndClick) {
    NavigatorView nv{};
    navigator_resize(&nv, 400, 300, 264, 311);
    nv.origin_col = 20;
    SketchView v{300, 400, 58, 66, 10, 30, 40, 60};
    NavigatorRect r = navigator_frame(nv, v);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 76);
    EXPECT_EQ(r.bottom, 68);

    nv.origin_col = 0;
    navigator_click(nv, 0, 0, &v, 16);  // the border is never entered
    EXPECT_EQ(v.cursor_col, 1);
    EXPECT_EQ(v.cursor_row, 1);
    EXPECT_EQ(v.view_col, 0);
    EXPECT_EQ(v.view_row, 0);
    navigator_click(nv, 263, 299, &v, 16);
    EXPECT_EQ(v.cursor_col, 263);
    EXPECT_EQ(v.cursor_row, 298);
    EXPECT_EQ(v.view_col, 208);  // 16 columns a step until the cursor is inside with a spare cell
    EXPECT_EQ(v.view_row, 300 - 58);
    nv.origin_col = 136;
    navigator_click(nv, 400, 5, &v, 16);  // past the grid's end
    EXPECT_EQ(v.cursor_col, 398);
}

}  // namespace
