// Cell painting on a memory device context: glyph pixels, cell backgrounds, the highlight ring,
// lines, and the cell size with its cursor.
// TestSupport.h comes first: <windows.h> declares a function FatalExit that hides the
// exception type of the same name, which is then named as `struct FatalExit`.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "model/Levelw.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

namespace {

const COLORREF paper = RGB(0x12, 0x34, 0x56);  // no colour of the palette

// A 32-bit top-down DIB selected into a memory context, filled with `paper`.
struct Canvas : ::testing::Test {
    static constexpr int width = 80, height = 80;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old_bitmap = nullptr;
    uint32_t* bits = nullptr;
    ReporterReset reporter;
    LogCapture log;

    void SetUp() override {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        ASSERT_TRUE(dc && bitmap && p);
        bits = static_cast<uint32_t*>(p);
        old_bitmap = SelectObject(dc, bitmap);
        clear();
        sketch_layers_reset();
        palette_colors_reset();
        cell_paint_reset();
    }
    void TearDown() override {
        sketch_dc = nullptr;
        null_pen = nullptr;
        zaroredaz_window = nullptr;
        draw_cell_layers_hook = nullptr;
        sketch_layers_reset();
        palette_colors_reset();
        cell_paint_reset();
        SelectObject(dc, old_bitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void clear() {
        GdiFlush();
        for (int i = 0; i < width * height; i++) bits[i] = to_dib(paper);
    }
    static uint32_t to_dib(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }
    COLORREF at(int x, int y) {
        GdiFlush();
        uint32_t v = bits[y * width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Pixels of the canvas that differ from paper.
    int painted() {
        int n = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) n += at(x, y) != paper;
        return n;
    }
    // The size x size square at (x, y) is `color` and everything else is paper.
    void expect_only_square(int x, int y, int size, COLORREF color, const char* what) {
        for (int py = 0; py < height; py++)
            for (int px = 0; px < width; px++) {
                bool inside = px >= x && px < x + size && py >= y && py < y + size;
                ASSERT_EQ(at(px, py), inside ? color : paper) << what << " pixel " << px << ", " << py;
            }
    }
};

}  // namespace

TEST_F(Canvas, GlyphPaintsExactlyItsPixelsInTheColour) {
    const COLORREF ink = RGB(200, 10, 30);
    const int codes[] = {5, 7, 11, 23, 29, 42, 65, 103, 133, 151, 155, 163, 177, 178, 184, 189};
    for (int size : {2, 3, 4, 5, 8, 16}) {
        for (int code : codes) {
            clear();
            const int x0 = 9, y0 = 13;
            draw_icon_glyph(code, ink, dc, x0, y0, size);
            int lit = 0;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++) {
                    int r = y - y0, c = x - x0;
                    bool want =
                        r >= 0 && r < size && c >= 0 && c < size && ((glyph_row(size, code, r) >> c) & 1);
                    lit += want;
                    ASSERT_EQ(at(x, y), want ? ink : paper)
                        << "code " << code << " size " << size << " pixel " << c << ", " << r;
                }
            if (code != 65 && code != 103) {
                EXPECT_GT(lit, 0) << "code " << code << " size " << size;
            }
        }
    }
}

TEST_F(Canvas, GlyphSizesAndCodesWithoutATable) {
    const COLORREF ink = RGB(1, 2, 3);
    struct Case {
        int code, size, pixels;
    };
    const Case cases[] = {
        {5, 1, 1},   {0, 1, 1},   {250, 1, 1},  // size 1: the one pixel whatever the code
        {5, 6, 0},   {5, 7, 0},   {5, 0, 0},   {5, 32, 0},
        {65, 2, 0},  {65, 5, 0},  // letters only at the two large sizes
        {65, 8, 18}, {190, 8, 0}, {191, 4, 0}, {-1, 8, 0},
    };
    for (const Case& c : cases) {
        clear();
        draw_icon_glyph(c.code, ink, dc, 20, 20, c.size);
        EXPECT_EQ(painted(), c.pixels) << "code " << c.code << " size " << c.size;
    }
    clear();
    draw_icon_glyph(133, ink, dc, 20, 21, 1);
    EXPECT_EQ(at(20, 21), ink);
}

TEST_F(Canvas, GlyphLeavesTheContextsBrushAndPen) {
    HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH), pen = GetCurrentObject(dc, OBJ_PEN);
    draw_icon_glyph(5, RGB(9, 9, 9), dc, 0, 0, 8);
    draw_cell_background(dc, 8, 0, 8, false, 0, 0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
}

TEST_F(Canvas, BackgroundFillsExactlyTheCellOfTheView) {
    sketch_arrays_alloc();
    // The view starts at grid column 3, row 2; the cell drawn at view cell (2, 1) is grid (5, 3).
    color_layer[3][5] = (uint8_t)color_errors;
    select_layer[4][6] = 1;
    struct Case {
        int size, view_c, view_r;
        COLORREF color;
    };
    const Case cases[] = {
        {1, 2, 1, palette[color_errors]},    {4, 2, 1, palette[color_errors]},
        {8, 2, 1, palette[color_errors]},    {16, 2, 1, palette[color_errors]},
        {8, 3, 2, palette[color_highlight]}, {5, 0, 0, palette[color_background]},
    };
    for (const Case& c : cases) {
        clear();
        int x = c.view_c * c.size, y = c.view_r * c.size;
        draw_cell_background(dc, x, y, c.size, false, 3, 2);
        expect_only_square(x, y, c.size, c.color, "background");
    }
    // With a null pen of the window's own the square is just as large.
    null_pen = CreatePen(PS_NULL, 0, 0);
    clear();
    draw_cell_background(dc, 16, 8, 8, false, 3, 2);
    expect_only_square(16, 8, 8, palette[color_errors], "window pen");
    DeleteObject(null_pen);
}

TEST_F(Canvas, BackgroundOfAnyPixelOfTheCellNamesThatCell) {
    sketch_arrays_alloc();
    color_layer[3][5] = (uint8_t)color_draw_line;
    clear();
    draw_cell_background(dc, 16 + 7, 8 + 5, 8, false, 3, 2);
    EXPECT_EQ(at(16 + 7, 8 + 5), palette[color_draw_line]);
    clear();
    draw_cell_background(dc, 16, 8, 8, true, 3, 2);  // the cursor cell ignores the draw-line mark
    EXPECT_EQ(at(16, 8), palette[color_background]);
}

namespace {
std::vector<POINT> layer_calls;
void record_layers(HDC, int x, int y, int size, int32_t first_col, int32_t first_row) {
    layer_calls.push_back({x / size + first_col, y / size + first_row});
}
}  // namespace

TEST_F(Canvas, HighlightRingPaintsTheEightCellsRoundTheCellThenTheirLayers) {
    sketch_arrays_alloc();
    Level shown = {}, other = {};
    Level* saved = level_current;
    level_current = &shown;
    sketch_dc = dc;
    cell_size = 4;
    view_col = 2;
    view_row = 3;
    layer_calls.clear();
    draw_cell_layers_hook = record_layers;

    highlight_cell_set(5, 6, &shown);
    draw_highlight_ring();
    const COLORREF hi = palette[color_highlight];
    // Grid cell (5, 6) is view cell (3, 3), its pixels from (12, 12).
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            bool ring = x >= 8 && x < 20 && y >= 8 && y < 20 && !(x >= 12 && x < 16 && y >= 12 && y < 16);
            ASSERT_EQ(at(x, y), ring ? hi : paper) << "pixel " << x << ", " << y;
        }
    const POINT order[8] = {{4, 5}, {5, 5}, {6, 5}, {6, 6}, {4, 6}, {4, 7}, {5, 7}, {6, 7}};
    ASSERT_EQ(layer_calls.size(), 8u);
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(layer_calls[i].x, order[i].x) << "cell " << i;
        EXPECT_EQ(layer_calls[i].y, order[i].y) << "cell " << i;
    }

    // Another level shown, or the highlight cleared: nothing.
    clear();
    level_current = &other;
    draw_highlight_ring();
    level_current = &shown;
    highlight_cell_clear();
    EXPECT_EQ(highlight_row, -1);
    draw_highlight_ring();
    EXPECT_EQ(painted(), 0);
    EXPECT_EQ(layer_calls.size(), 8u);
    level_current = saved;
}

TEST_F(Canvas, CellRingSkipsCellsOffTheGrid) {
    sketch_arrays_alloc();
    sketch_dc = dc;
    cell_size = 2;
    layer_calls.clear();
    draw_cell_layers_hook = record_layers;
    draw_cell_ring(0, 0);  // the wind-pressure display may mark a border cell
    EXPECT_EQ(layer_calls.size(), 3u);
    EXPECT_EQ(painted(), 3 * 4);
    layer_calls.clear();
    draw_cell_ring(grid_cols - 2, grid_rows - 2);
    EXPECT_EQ(layer_calls.size(), 8u);
}

TEST_F(Canvas, CellFillAtSizeOneIsOnePixel) {
    sketch_dc = dc;
    cell_size = 1;
    cell_fill(7, 9);
    EXPECT_EQ(painted(), 1);
    EXPECT_EQ(at(7, 9), palette[color_highlight]);
}

TEST_F(Canvas, HighlightClearRepaintsTheWindow) {
    HWND w = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(w, nullptr);
    zaroredaz_window = w;
    UpdateWindow(w);
    ValidateRect(w, nullptr);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
    highlight_row = 4;
    highlight_cell_clear();
    EXPECT_EQ(highlight_row, -1);
    EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(r.bottom - r.top, 40);
    zaroredaz_window = nullptr;
    DestroyWindow(w);
    highlight_cell_clear();  // without a window only the highlight goes
}

TEST_F(Canvas, LinesLeaveOutTheirEndPointAndRestoreThePen) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PEN);
    draw_hline(5, 2, 10, pen, dc);
    EXPECT_EQ(at(2, 5), RGB(0, 0, 255));
    EXPECT_EQ(at(9, 5), RGB(0, 0, 255));
    EXPECT_EQ(at(10, 5), paper);
    draw_vline(30, 4, 8, pen, dc);
    EXPECT_EQ(at(30, 4), RGB(0, 0, 255));
    EXPECT_EQ(at(30, 8), paper);
    EXPECT_EQ(painted(), 8 + 4);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), before);
    DeleteObject(pen);
}

TEST_F(Canvas, CellSizeChangeStepsAndLoadsTheCursorOfTheSize) {
    struct Case {
        std::vector<int32_t> offered;
        int32_t current;
        int step;
        int32_t size;
        int result;
        int32_t after;
    };
    const std::vector<int32_t> all = {1, 2, 3, 4, 5, 8, 16};
    const Case cases[] = {
        {all, 16, 1, 0, 0, 16},       {all, 1, -1, 0, 0, 1}, {all, 8, 0, 8, 0, 8},
        {all, 8, 0, 7, 1, 8},         {all, 5, 0, 7, 1, 8},  {all, 8, 1, 0, 1, 16},
        {all, 8, -1, 0, 1, 5},        {all, 4, 3, 0, 1, 8},  {{4, 8, 16}, 4, 1, 0, 1, 8},
        {{4, 8, 16}, 4, -1, 0, 0, 4},
    };
    for (const Case& c : cases) {
        cell_size_count = (int32_t)c.offered.size();
        for (size_t i = 0; i < c.offered.size(); i++) cell_sizes[i] = c.offered[i];
        cell_size = c.current;
        sketch_cursor = nullptr;
        EXPECT_EQ(cell_size_change(c.step, c.size), c.result)
            << "current " << c.current << " step " << c.step << " size " << c.size;
        EXPECT_EQ(cell_size, c.after);
        if (c.result) {
            HCURSOR own = LoadCursorA(GetModuleHandleA(nullptr), cell_cursor_name(c.after));
            EXPECT_NE(own, nullptr) << "no cursor resource for size " << c.after;
            EXPECT_EQ(sketch_cursor, own);
        } else {
            EXPECT_EQ(sketch_cursor, nullptr);
        }
    }
}

TEST_F(Canvas, CellSizeWithoutACursorIsFatal) {
    FatalGuard guard;
    cell_sizes[0] = 6;
    cell_size_count = 1;
    cell_size = 8;
    EXPECT_THROW(cell_size_change(1, 0), struct FatalExit);
    EXPECT_EQ(cell_size, 8);
    EXPECT_NE(log.text().find("Invalid font nuber"), std::string::npos);
}

TEST_F(Canvas, CursorRectangleIsTheCursorCellInTheWindow) {
    cursor_col = 7;
    cursor_row = 4;
    view_col = 5;
    view_row = 1;
    cell_size = 8;
    RECT r;
    cursor_cell_rect(&r);
    EXPECT_EQ(r.left, 16);
    EXPECT_EQ(r.top, 24);
    EXPECT_EQ(r.right, 24);
    EXPECT_EQ(r.bottom, 32);
}
