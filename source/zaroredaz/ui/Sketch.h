// Cursor moves that scroll the ZaroreDaz window, and the GDI drawing of its cells: background,
// level below, icon or wall, duct and control link, the inverted cursor cell and the redraw of
// the changed-cells box.
#pragma once
#include <windows.h>

#include <cstdint>

// The scroll bars' positions (equal to view_col, view_row) and range maxima.
extern int32_t hscroll_pos, hscroll_max, vscroll_pos, vscroll_max;

// Moves the cursor count cells (CURSOR_UP ...) and scrolls the window to it; any other code
// beeps and only scrolls. The cursor mark is removed first.
void sketch_cursor_move(int32_t code, int32_t count);
// Clamps the cursor into the border and moves the origin until the cursor is in view; 1 when
// the origin moved (the caller repaints).
int sketch_cursor_into_view();
// Clamps the cursor and scrolls the window through its own scroll-bar messages until the
// cursor is inside the view.
void sketch_scroll_to_cursor();

// While alive, the caret of the ZaroreDaz is hidden for drawing on dc when dc is sketch_dc (its
// inversion would otherwise be painted over and left behind); a hold inside a hold leaves it alone,
// so that a step drawing many cells hides and shows it once.
class CaretHidden {
public:
    explicit CaretHidden(HDC dc);
    ~CaretHidden();
    CaretHidden(const CaretHidden&) = delete;
    CaretHidden& operator=(const CaretHidden&) = delete;

private:
    HWND window;
};

// Paints the cell in the error colour (colour mark) and redraws it when it is in view.
void sketch_mark_error_cell(int32_t row, int32_t col);
// 0: the changed-cells box becomes the cursor cell; 1: redraws every cell of the box, then the
// inverted cursor.
void sketch_redraw_box(int redraw);

// Draws rows 0 .. rows - 1 and columns 0 .. cols - 1 of the view whose top-left cell is
// (first_row, first_col).
void draw_sketch_view(HDC dc, int size, int32_t rows, int32_t cols, int32_t first_row, int32_t first_col);
// The same for the cells that meet the pixel rectangle of the view (a part to repaint).
void draw_sketch_view_part(HDC dc, int size, int32_t rows, int32_t cols, int32_t first_row, int32_t first_col,
                           const RECT& area);
// Every grid cell at its grid position (the bitmap export).
void draw_sketch_all(HDC dc, int size);
// One cell (background and layers) when (x, y) lies inside the visible area.
void draw_sketch_cell(HDC dc, int x, int y, int size, int32_t first_col, int32_t first_row, int32_t cols,
                      int32_t rows);
// The cell at (x, y) of the view on sketch_dc; inverted (ignoring the draw-line mark) when asked.
void draw_cursor_cell(int invert, int x, int y, int size);
// The glyphs of one cell over its background.
void draw_cell_layers(HDC dc, int x, int y, int size, int32_t first_col, int32_t first_row);
// The cursor cell redrawn without inversion and the rectangle invalidated with erasing; 1.
int cursor_redraw(HWND window, const RECT* rect);
// Draws the cursor cell at its view position, inverted or plain.
void sketch_cursor_draw(int invert);
