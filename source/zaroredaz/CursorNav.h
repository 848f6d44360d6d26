// Cursor, view and scroll arithmetic of the ZaroreDaz and its keyboard navigation, as pure
// functions over the grid size, the view and the cursor: the window procedure asks them what
// to do and does it (moves, scroll-bar messages, cursor messages, repaint).
#pragma once
#include <cstdint>

// Whole cells that fit in the ZaroreDaz window (set by the main window's size handling).
extern int32_t view_rows;  // 58
extern int32_t view_cols;  // 66
// Most cells the origin moves per step when the cursor leaves the view.
extern int32_t scroll_step;  // 16

// Cursor message codes (WM_USER with the code and a count).
enum : int32_t { CURSOR_UP = 135, CURSOR_RIGHT = 136, CURSOR_DOWN = 137, CURSOR_LEFT = 138 };

// Scroll-bar requests, numbered as the platform numbers them.
enum : int32_t {
    SCROLL_LINE_BACK = 0,
    SCROLL_LINE_ON = 1,
    SCROLL_PAGE_BACK = 2,
    SCROLL_PAGE_ON = 3,
    SCROLL_THUMB_POSITION = 4,
    SCROLL_THUMB_TRACK = 5,
};

// One axis or both of the grid, the window's view of it and the cursor.
struct SketchView {
    int32_t grid_rows, grid_cols;
    int32_t view_rows, view_cols;  // whole cells visible
    int32_t view_row, view_col;    // origin: the grid cell at the window's top-left
    int32_t cursor_row, cursor_col;
};
// The globals as a SketchView, and back (sets the view origin and the cursor).
SketchView sketch_view_get();
void sketch_view_set(const SketchView& v);

// Puts view_rows, view_cols, scroll_step and the cursor save stack back to their start values.
void cursor_nav_reset();

// Sets the cursor, no check.
void sketch_cursor_set(int32_t row, int32_t col);

// Moves the cursor by count cells in the direction of the code. A move that would leave rows
// or columns 1 .. size - 2 is refused whole, as is a negative count. Returns 1 moved (or a
// count of 0), 0 refused, -1 for a code that is no direction (the caller beeps).
int cursor_move_apply(SketchView* v, int32_t code, int32_t count);

// Clamps the cursor into rows 1 .. grid_rows - 2 and columns 1 .. grid_cols - 2 (1 on a grid
// too small to have an inside) and moves the origin by at most scroll_step per step until the
// cursor has a cell to spare on each side of the view, or the origin can move no further.
// Returns 1 when the origin moved.
int cursor_into_view(SketchView* v, int32_t step);

// Scrolling the view to the cursor through the scroll bars: positions equal the origin, range
// 0 .. max. The cursor is clamped as by cursor_into_view; each axis whose view does not hold
// the cursor with a cell to spare gets one thumb-tracking target (the bar moves by three
// quarters of a view per step, at least one cell), else -1.
struct ScrollTargets {
    int32_t col_target;  // horizontal bar, or -1
    int32_t row_target;  // vertical bar, or -1
};
ScrollTargets scroll_to_cursor_targets(SketchView* v, int32_t hmax, int32_t vmax);

// Cells one scroll-bar request moves one axis of the view: line -1 / +1, page back
// -min(view, origin), page on min(view, grid - view - origin), thumb tracking to the thumb
// position; any other request 0. Clamped to -pos .. max - pos.
int32_t scroll_bar_step(int32_t request, int32_t thumb, int32_t view, int32_t origin, int32_t grid,
                        int32_t pos, int32_t max);
// Scroll-bar maximum of one axis: max(0, grid - view).
int32_t scroll_bar_max(int32_t grid, int32_t view);

// The view cell under a pixel of the window (negative pixels give cell -1).
int32_t view_cell_at(int32_t pixel, int32_t cell);

// A drag that follows the mouse: with (c, r) the view cell under the mouse, the cursor
// message of the next step towards it, tested down, up, right, left, or 0 once the cursor is
// on that cell or on the nearest cell its `step` reaches (the mouse is less than a step away).
int32_t drag_mouse_code(const SketchView& v, int32_t c, int32_t r, int32_t step);
// After that step: 2 when the view should scroll two lines on (down / right), -2 two lines
// back (up / left), 0 not at all.
int32_t drag_scroll_lines(const SketchView& v, int32_t code);

// Saves / restores the cursor and the view origin. Five saves are kept; deeper saves are
// counted but not kept, so that their restores pair up and change nothing. A restore with
// nothing saved does nothing.
void sketch_cursor_push_pop(int pop);
int32_t sketch_cursor_stack_depth();

// ---- keyboard ----

// Virtual keys the ZaroreDaz handles.
enum : int32_t {
    KEY_ENTER = 0x0D,
    KEY_ESC = 0x1B,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28
};

// The drawing mode a key works in.
enum : int32_t {
    KEY_MODE_NONE = 0,
    KEY_MODE_WALLS = 1,  // walls or boxes
    KEY_MODE_DUCTS = 2,
    KEY_MODE_LINKS = 3,  // control links, delete by region, delete by box
};

struct KeyInput {
    int32_t key;
    bool ctrl, shift;
    int32_t mode;  // KEY_MODE_*
    bool dragging;
    int32_t drag_step;
    int32_t cell_jump;
};

// What a key asks the window to do.
enum : int32_t {
    KEY_DO_NOTHING = 0,
    KEY_DO_DOUBLE_CLICK,  // send WM_LBUTTONDBLCLK at the pointer
    KEY_DO_CLICK,         // send WM_LBUTTONDOWN at the pointer
    KEY_DO_RIGHT_CLICK,   // send WM_RBUTTONDOWN at the pointer
    KEY_DO_SEND_CURSOR,   // send the cursor message (code, count) `repeat` times
    KEY_DO_MOVE_CURSOR,   // move the cursor to (row, col), scroll to it, show the caret and status
};
struct KeyAction {
    int32_t action;
    int32_t code;    // cursor message code
    int32_t count;   // cells per message
    int32_t repeat;  // messages
    int32_t row, col;
};

// The key's action on the current level's layers (set 0) with the cursor at (row, col) of
// the v's grid. Keys other than Enter, Esc and the arrows do nothing.
KeyAction sketch_key_action(const KeyInput& in, const SketchView& v);

// Reading of a cell: icon code, wall code, zone value, duct code, control code, object number.
struct CellReading {
    int32_t icon, wall, zone, duct, link, object;
};
// Reads the set-0 cell when it lies inside 1 .. grid_cols - 2 and 1 .. grid_rows - 2 and
// remembers its position; 0 outside (nothing read, position kept).
int sketch_cell_read(int32_t col, int32_t row, CellReading* out);
// Moves the remembered position by the steps and reads that cell; 0 outside the border (the
// position stays).
int sketch_cell_read_next(int32_t col_step, int32_t row_step, CellReading* out);
