// The Revuzi Derazuver's arithmetic: its size, the part of the grid it shows at one pixel
// per cell, the frame of the ZaroreDaz's view inside it, and a click that moves the cursor.
// Its scroll bars step as the ZaroreDaz's do (scroll_bar_step with the visible cells).
#pragma once
#include <cstdint>

#include "zaroredaz/CursorNav.h"

constexpr int32_t navigator_max_width = 280;
constexpr int32_t navigator_max_height = 350;

// Outer size of the dialog: the grid plus the non-client size, at most 280 x 350 pixels.
struct NavigatorSize {
    int32_t width, height;
};
NavigatorSize navigator_outer_size(int32_t grid_cols, int32_t grid_rows, int32_t nonclient_width,
                                   int32_t nonclient_height);

// The navigator's view of the grid.
struct NavigatorView {
    int32_t origin_row, origin_col;      // grid cell at the top-left pixel
    int32_t visible_rows, visible_cols;  // min(grid size, client size)
    int32_t vmax, hmax;                  // scroll-bar maxima; positions equal the origin
};
// After a resize of the client area: visible cells, the origin pulled back so that the grid's
// end stays at the client's edge, and the scroll ranges.
void navigator_resize(NavigatorView* nv, int32_t grid_cols, int32_t grid_rows, int32_t client_width,
                      int32_t client_height);

// Rectangle of the ZaroreDaz's view in navigator pixels (right and bottom exclusive).
struct NavigatorRect {
    int32_t left, top, right, bottom;
};
NavigatorRect navigator_frame(const NavigatorView& nv, const SketchView& v);

// A click at client pixel (x, y): the cursor goes to that cell (kept off the border) and the
// ZaroreDaz origin moves to show it (cursor_into_view with `step`).
void navigator_click(const NavigatorView& nv, int32_t x, int32_t y, SketchView* v, int32_t step);
