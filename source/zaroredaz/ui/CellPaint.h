// Painting of single ZaroreDaz cells on a device context: a cell code's glyph, a cell's
// background, the ring round the highlighted cell, and the cell size with its mouse cursor.
#pragma once
#include <windows.h>

#include <cstdint>

#include "shell/Wutils.h"
#include "zaroredaz/Glyphs.h"

// The ZaroreDaz window's drawing context kept for the window's life and a pen that draws
// nothing (for filled cell squares); the window's creation sets them, null until then. (The
// window itself is zaroredaz_window of shell/Wutils.h.)
extern HDC sketch_dc;
extern HPEN null_pen;
// The mouse cursor over the ZaroreDaz; follows the cell size.
extern HCURSOR sketch_cursor;

// Draws the layers of one cell over its background (installed by the ZaroreDaz drawing);
// the highlight ring calls it for each cell it fills. Null: only the fill is painted.
extern void (*draw_cell_layers_hook)(HDC dc, int x, int y, int size, int32_t first_col, int32_t first_row);

// Draws the code's glyph with its top-left pixel at (x, y). Size 1 sets the one pixel whatever
// the code; sizes without a glyph table, and codes past the table, draw nothing.
void draw_icon_glyph(int code, COLORREF color, HDC dc, int x, int y, int size);

// Paints the background of the cell whose top-left pixel is (x, y) in a view whose top-left
// cell is (first_col, first_row), in the colour of cell_background_color.
void draw_cell_background(HDC dc, int x, int y, int size, bool ignore_draw_line, int32_t first_col,
                          int32_t first_row);

// Paints that cell of the view on sketch_dc in the highlight colour.
void cell_fill(int32_t view_c, int32_t view_r);

// A horizontal / vertical line with the pen, the end point not drawn; the previous pen is
// restored.
void draw_hline(int y, int x1, int x2, HPEN pen, HDC dc);
void draw_vline(int x, int y1, int y2, HPEN pen, HDC dc);

// Changes the cell size (steps as cell_size_target) and loads its cursor ("IDC_CELL8" ...,
// the cross cursor when the resource is missing). 1 when the size changed, else 0. A size
// without a cursor name is FATAL "Invalid font nuber".
int cell_size_change(int step, int32_t size);

// Removes the highlight and asks for a repaint of the whole ZaroreDaz window without erasing.
void highlight_cell_clear();
// When a cell of the level shown is highlighted, paints the 8 cells round it.
void draw_highlight_ring();
// Paints the 8 cells round that grid cell in the highlight colour and draws their layers over
// the fill, whatever level is shown. Cells off the grid are skipped.
void draw_cell_ring(int32_t col, int32_t row);
// The same on a device context showing the grid from cell (first_col, first_row) (0, 0 for a
// picture of the whole grid).
void draw_cell_ring_on(HDC dc, int32_t col, int32_t row, int32_t first_col, int32_t first_row);

// Pixel rectangle of the cursor cell in the window.
void cursor_cell_rect(RECT* rect);
