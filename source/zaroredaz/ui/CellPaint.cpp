// Cell painting with GDI: glyphs pixel row by pixel row, cell backgrounds, highlight ring and
// the cell-size cursor.
#include <windows.h>

#include "zaroredaz/ui/CellPaint.h"

#include "core/Error.h"
#include "model/Levelw.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"
#include "shell/GdiGuard.h"

HDC sketch_dc = nullptr;
HPEN null_pen = nullptr;
HCURSOR sketch_cursor = nullptr;
void (*draw_cell_layers_hook)(HDC dc, int x, int y, int size, int32_t first_col, int32_t first_row) = nullptr;

namespace {

// Fills the size x size square at (x, y): one pixel at size 1, else a rectangle one pixel larger
// than the cell drawn without outline.
void square_fill(HDC dc, int x, int y, int size, COLORREF color) {
    if (size == 1) {
        SetPixelV(dc, x, y, color);
        return;
    }
    SolidBrush brush(color);
    if (!brush.brush) return;
    HPEN pen = null_pen ? null_pen : (HPEN)GetStockObject(NULL_PEN);
    SelectGuard keep_pen(dc, pen);
    SelectGuard keep_brush(dc, brush.brush);
    Rectangle(dc, x, y, x + size + 1, y + size + 1);
}

}  // namespace

void draw_icon_glyph(int code, COLORREF color, HDC dc, int x, int y, int size) {
    if (size == 1) {
        SetPixelV(dc, x, y, color);
        return;
    }
    if (code < 0 || code >= glyph_table_length(size)) return;
    SolidBrush brush(color);
    if (!brush.brush) return;
    SelectGuard keep_brush(dc, brush.brush);
    for (int r = 0; r < size; r++) {
        uint32_t bits = glyph_row(size, code, r);
        for (int c = 0; bits >> c;) {
            if (!(bits & (1u << c))) {
                c++;
                continue;
            }
            int run = 0;
            while (c + run < size && (bits & (1u << (c + run)))) run++;
            PatBlt(dc, x + c, y + r, run, 1, PATCOPY);
            c += run;
        }
    }
}

void draw_cell_background(HDC dc, int x, int y, int size, bool ignore_draw_line, int32_t first_col,
                          int32_t first_row) {
    if (size < 1) return;
    int32_t row = first_row + y / size;
    int32_t col = first_col + x / size;
    square_fill(dc, x, y, size, palette_color(cell_background_color(row, col, ignore_draw_line)));
}

void cell_fill(int32_t view_c, int32_t view_r) {
    if (!sketch_dc || cell_size < 1) return;
    square_fill(sketch_dc, view_c * cell_size, view_r * cell_size, cell_size, palette_color(color_highlight));
}

void draw_hline(int y, int x1, int x2, HPEN pen, HDC dc) {
    SelectGuard keep_pen(dc, pen);
    MoveToEx(dc, x1, y, nullptr);
    LineTo(dc, x2, y);
}

void draw_vline(int x, int y1, int y2, HPEN pen, HDC dc) {
    SelectGuard keep_pen(dc, pen);
    MoveToEx(dc, x, y1, nullptr);
    LineTo(dc, x, y2);
}

int cell_size_change(int step, int32_t size) {
    bool forced = false;
    int32_t target = cell_size_target(step, size, &forced);
    if (target == cell_size && !forced) return 0;
    const char* name = cell_cursor_name(target);
    if (!name) {
        ERR_REPORT(SEV_FATAL, "Invalid font nuber");
        return 0;
    }
    cell_size = target;
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), name);
    sketch_cursor = cursor ? cursor : LoadCursorA(nullptr, (LPCSTR)IDC_CROSS);
    return 1;
}

void highlight_cell_clear() {
    highlight_row = -1;
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

void draw_highlight_ring() {
    if (highlight_row > 0 && highlight_level && highlight_level == level_current)
        draw_cell_ring(highlight_col, highlight_row);
}

void draw_cell_ring(int32_t col, int32_t row) {
    if (sketch_dc) draw_cell_ring_on(sketch_dc, col, row, view_col, view_row);
}

void draw_cell_ring_on(HDC dc, int32_t col, int32_t row, int32_t first_col, int32_t first_row) {
    static const int ring[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    if (!dc || cell_size < 1) return;
    const int32_t c = col - first_col, r = row - first_row;
    for (const auto& d : ring) {
        if (!sketch_cell_on_grid(row + d[1], col + d[0])) continue;
        const int x = (c + d[0]) * cell_size, y = (r + d[1]) * cell_size;
        square_fill(dc, x, y, cell_size, palette_color(color_highlight));
        if (draw_cell_layers_hook) draw_cell_layers_hook(dc, x, y, cell_size, first_col, first_row);
    }
}

void cursor_cell_rect(RECT* rect) {
    CellRect r = cursor_cell_rect();
    rect->left = r.left;
    rect->top = r.top;
    rect->right = r.right;
    rect->bottom = r.bottom;
}
