// The lowest layer of the ZaroreDaz drawing that needs no device context: the glyph tables of
// the cell codes at every cell size, the cell size with its stepping, the view origin, the
// highlighted cell and the background colour a cell's state calls for.
#pragma once
#include <cstdint>

struct Level;

// Pixels per cell: one of cell_sizes.
extern int32_t cell_size;
// The offered cell sizes in increasing order (from 1, 2, 3, 4, 5, 8, 16), cell_size_count of them.
extern int32_t cell_sizes[7];
extern int32_t cell_size_count;
constexpr int32_t cell_size_default = 8;

// The grid column and row drawn at the window's top-left cell.
extern int32_t view_col;
extern int32_t view_row;

// The highlighted cell of highlight_level; highlight_row -1 means none.
extern int32_t highlight_col;
extern int32_t highlight_row;
extern Level* highlight_level;

// Puts the cell size, the offered sizes, the view origin and the highlight back to their
// start values.
void cell_paint_reset();

// Codes held by the glyph table of a size: 192 at sizes 2 to 4, 190 at 5, 8 and 16, 0 for
// size 1 (one pixel whatever the code) and for sizes without glyphs.
int32_t glyph_table_length(int32_t size);
// Pixel row `row` of the code's glyph at the size, bit c being column c from the left.
// 0 for a code past the table, a row outside the glyph or a size without a table.
uint16_t glyph_row(int32_t size, int32_t code, int32_t row);
// Number of malformed strips in the glyph art (rows of the wrong length, characters other
// than '#', '.' and the blank between glyphs, codes given twice); 0 when all is well.
int32_t glyph_art_faults();

// Colour number of the cell's background: the background colour, or the zone's own colour
// when zone colouring is on; then the error mark, else (unless ignored) the draw-line mark;
// the highlight colour on a deletion outline overrides everything.
int16_t cell_background_color(int32_t row, int32_t col, bool ignore_draw_line);

// The size cell_size_change moves to from cell_size. step 0: `size` when offered, else the
// default with *forced set (the change is then made even to the current size); 1 / -1: the
// next larger / smaller offered size, staying at the end of the list; other steps: the default.
int32_t cell_size_target(int step, int32_t size, bool* forced);
// Name of the mouse cursor resource of a cell size ("IDC_CELL8"); null for a size without one.
const char* cell_cursor_name(int32_t size);

// Makes the grid cell of the level the highlighted cell; ERROR "Bad Highlight Cell" and no
// change for a cell outside rows 1..grid_rows-2 and columns 1..grid_cols-2 or no level.
void highlight_cell_set(int32_t col, int32_t row, Level* level);

// 1 when 1 <= col <= cols - 2 and 1 <= row <= rows - 2, else 0.
int cell_inside_grid(int32_t col, int32_t row, int32_t cols, int32_t rows);

// The cursor cell in view coordinates.
int32_t cursor_view_col();
int32_t cursor_view_row();

// Pixel rectangle of the cursor cell in the window.
struct CellRect {
    int32_t left, top, right, bottom;
};
CellRect cursor_cell_rect();
