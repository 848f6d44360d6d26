#include <windows.h>

#include "zaroredaz/ui/Sketch.h"

#include <algorithm>

#include "core/MsgBox.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/CursorNav.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"
#include "zaroredaz/Walls.h"

int32_t hscroll_pos = 0, hscroll_max = 0, vscroll_pos = 0, vscroll_max = 0;

namespace {

int caret_holds = 0;

}  // namespace

// Drawing on the window's own context bypasses the caret's bookkeeping: the caret is hidden
// while a cell is drawn there, or its inversion would be painted over and left behind when it
// moves. Hiding counts, so an already hidden caret stays hidden; holds inside a hold leave the
// caret alone, so that a run of cells hides and shows it once.
CaretHidden::CaretHidden(HDC dc) : window(dc && dc == sketch_dc ? zaroredaz_window : nullptr) {
    if (!window) return;
    if (caret_holds++ == 0) HideCaret(window);
}

CaretHidden::~CaretHidden() {
    if (!window) return;
    if (--caret_holds == 0) ShowCaret(window);
}

void draw_cell_layers(HDC dc, int x, int y, int size, int32_t first_col, int32_t first_row) {
    if (!dc || size < 1) return;
    CellDraw list[cell_draw_max];
    const int32_t n = cell_draw_list(first_row + y / size, first_col + x / size, list);
    for (int32_t i = 0; i < n; ++i)
        draw_icon_glyph(list[i].code, palette_color(list[i].color), dc, x, y, size);
}

namespace {

void cell_paint(HDC dc, int x, int y, int size, int32_t first_col, int32_t first_row, int32_t cols,
                int32_t rows) {
    if (x < 0 || y < 0 || x >= size * cols || y >= size * rows) return;
    draw_cell_background(dc, x, y, size, false, first_col, first_row);
    draw_cell_layers(dc, x, y, size, first_col, first_row);
}

}  // namespace

void draw_sketch_cell(HDC dc, int x, int y, int size, int32_t first_col, int32_t first_row, int32_t cols,
                      int32_t rows) {
    if (!dc || size < 1) return;
    CaretHidden hidden(dc);
    cell_paint(dc, x, y, size, first_col, first_row, cols, rows);
}

void draw_sketch_view(HDC dc, int size, int32_t rows, int32_t cols, int32_t first_row, int32_t first_col) {
    draw_sketch_view_part(dc, size, rows, cols, first_row, first_col, RECT{0, 0, size * cols, size * rows});
}

void draw_sketch_view_part(HDC dc, int size, int32_t rows, int32_t cols, int32_t first_row, int32_t first_col,
                           const RECT& area) {
    if (!dc || size < 1) return;
    CaretHidden hidden(dc);
    const int32_t r0 = std::max<int32_t>(0, area.top / size), r1 = std::min<int32_t>(rows, (area.bottom + size - 1) / size);
    const int32_t c0 = std::max<int32_t>(0, area.left / size), c1 = std::min<int32_t>(cols, (area.right + size - 1) / size);
    for (int32_t r = r0; r < r1; ++r)
        for (int32_t c = c0; c < c1; ++c)
            cell_paint(dc, size * c, size * r, size, first_col, first_row, cols, rows);
}

void draw_sketch_all(HDC dc, int size) { draw_sketch_view(dc, size, grid_rows, grid_cols, 0, 0); }

void draw_cursor_cell(int invert, int x, int y, int size) {
    if (!sketch_dc || size < 1) return;
    CaretHidden hidden(sketch_dc);
    draw_cell_background(sketch_dc, x, y, size, invert != 0, view_col, view_row);
    draw_cell_layers(sketch_dc, x, y, size, view_col, view_row);
    if (invert) PatBlt(sketch_dc, x, y, size, size, DSTINVERT);
}

void sketch_cursor_draw(int invert) {
    draw_cursor_cell(invert, cursor_view_col() * cell_size, cursor_view_row() * cell_size, cell_size);
}

int cursor_redraw(HWND window, const RECT* rect) {
    sketch_cursor_draw(0);
    if (window) InvalidateRect(window, rect, TRUE);
    return 1;
}

int sketch_cursor_into_view() {
    SketchView v = sketch_view_get();
    const int moved = cursor_into_view(&v, scroll_step);
    sketch_view_set(v);
    return moved;
}

void sketch_scroll_to_cursor() {
    HWND w = zaroredaz_window;
    // Each message moves the origin by at least one cell, so the loop ends; the bound only
    // guards against a window that ignores its scroll messages.
    for (int guard = 0; guard < 10000; ++guard) {
        SketchView v = sketch_view_get();
        int32_t hmax = 0, vmax = 0, hmin = 0, vmin = 0;
        if (w) {
            GetScrollRange(w, SB_HORZ, &hmin, &hmax);
            GetScrollRange(w, SB_VERT, &vmin, &vmax);
        } else {
            hmax = scroll_bar_max(grid_cols, view_cols);
            vmax = scroll_bar_max(grid_rows, view_rows);
        }
        ScrollTargets t = scroll_to_cursor_targets(&v, hmax, vmax);
        cursor_row = v.cursor_row;
        cursor_col = v.cursor_col;
        if (t.col_target < 0 && t.row_target < 0) return;
        const int32_t before_col = view_col, before_row = view_row;
        if (!w) {
            if (t.col_target >= 0) view_col = t.col_target;
            if (t.row_target >= 0) view_row = t.row_target;
        } else {
            if (t.col_target >= 0) SendMessageA(w, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, t.col_target), 0);
            if (t.row_target >= 0) SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, t.row_target), 0);
        }
        if (view_col == before_col && view_row == before_row) return;
    }
}

void sketch_cursor_move(int32_t code, int32_t count) {
    sketch_cursor_draw(0);
    SketchView v = sketch_view_get();
    if (cursor_move_apply(&v, code, count) < 0) message_beep();
    cursor_row = v.cursor_row;
    cursor_col = v.cursor_col;
    sketch_scroll_to_cursor();
}

void sketch_mark_error_cell(int32_t row, int32_t col) {
    sketch_layers_touched(0);
    sketch_cursor_push_pop(0);
    sketch_cursor_set(row, col);
    if (color_layer && sketch_cell_on_grid(row, col)) color_layer[row][col] = (uint8_t)color_errors;
    draw_sketch_cell(sketch_dc, cursor_view_col() * cell_size, cursor_view_row() * cell_size, cell_size,
                     view_col, view_row, view_cols, view_rows);
    sketch_cursor_push_pop(1);
}

void sketch_redraw_box(int redraw) {
    if (!redraw) {
        box_min_row = box_max_row = cursor_row;
        box_min_col = box_max_col = cursor_col;
        return;
    }
    sketch_cursor_push_pop(0);
    sketch_cursor_into_view();
    if (sketch_dc && cell_size >= 1) {
        // The cells of the box that the view shows, the caret hidden once for all of them.
        CaretHidden hidden(sketch_dc);
        const int32_t r0 = std::max(box_min_row, view_row), r1 = std::min(box_max_row, view_row + view_rows - 1);
        const int32_t c0 = std::max(box_min_col, view_col), c1 = std::min(box_max_col, view_col + view_cols - 1);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                cell_paint(sketch_dc, (c - view_col) * cell_size, (r - view_row) * cell_size, cell_size, view_col,
                           view_row, view_cols, view_rows);
    }
    sketch_cursor_push_pop(1);
    sketch_cursor_draw(1);
}
