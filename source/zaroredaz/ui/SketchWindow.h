// The ZaroreDaz child window of the main window (class "ZaroreDazWindow"): cursor, scroll
// bars, mouse and keyboard input, the icon pop-up menu and the texts of the status bar that
// follow the cursor and the level.
#pragma once
#include <windows.h>

#include <cstdint>

#include "shell/StatusText.h"

// The caret is shown.
extern int32_t caret_visible;
// Cells per cursor step of a drag (2 during wall, box and duct drags, else 1).
extern int32_t drag_step;
// The cell the current drag step started from; the cell where a control-link drag began.
extern int32_t drag_start_row, drag_start_col;
extern int32_t link_start_row, link_start_col;
// First submenus of "POPMENU1" .. "POPMENU4", loaded at creation.
extern HMENU sketch_popup_menus[4];
// The shaft report's pick: given the state, returns the next (installed by the results side;
// null: no pick). The finish ends step 3 without a second path.
extern int32_t (*sketch_shaft_pick_hook)(int32_t state);
extern int32_t (*sketch_shaft_finish_hook)();

// Window messages of the ZaroreDaz.
enum : UINT {
    SKETCH_CURSOR = WM_USER,       // wParam a cursor code (CURSOR_UP ...), lParam the count
    SKETCH_POINTER = WM_USER + 4,  // wParam 0 take the cell pointer (keep the old), 1 set it again, 2 restore
    SKETCH_CARET_POS = WM_USER + 6,   // wParam: high word x, low word y (pixels)
    SKETCH_CARET_SHOW = WM_USER + 7,  // wParam nonzero shows the caret, 0 hides it
};

// Pop-up commands of "POPMENU1" and the plot pop-ups.
enum : int32_t {
    POPUP_AMBIENT = 4001,
    POPUP_PHANTOM = 4002,
    POPUP_PATH = 4003,
    POPUP_ZONE = 4004,
    POPUP_AHS = 4005,
    POPUP_SUPPLY = 4006,
    POPUP_RETURN = 4007,
    POPUP_SOURCE = 4008,
    POPUP_EXPOSURE = 4009,
    POPUP_NOTE = 4010,
    POPUP_PLOT_CONTAMINANTS = 4192,
    POPUP_PLOT_AIRFLOW = 4193,
    POPUP_PLOT_EXPOSURE = 4196,
};

// Creation allocates bigbuf and the layers and sets the project defaults; painting shows the
// cells of the view.
LRESULT CALLBACK ZaroreDazWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The floating status window (class "tooltip"); see shell/FloatStat.h.
LRESULT CALLBACK FloatingStatusWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// View > Floating Status (command handler): creates or destroys the floating status window.
void command_floating_status(HWND window, int32_t id, HWND control, int32_t notification);

// A move of the mouse taken from the queue during a drag while a later move is waiting there:
// the drag follows the later one, so that moves that came faster than it follows them are taken
// as one. The message loop leaves such a move out.
bool sketch_move_superseded(const MSG* msg);

// Keyboard: Enter, Esc and the arrows (with Shift or Ctrl) on the ZaroreDaz.
void sketch_on_key(int32_t key);

// Which items of "POPMENU1" (by position 0 .. 13) are greyed at the cursor cell.
void popup_icon_greyed(bool greyed[14]);

// Confines the pointer to the ZaroreDaz window shrunk by a cell on every side (on), or frees
// it (off).
void sketch_clip_cursor(int on);

// A solid caret of one cell on the ZaroreDaz, hidden; destroying it also clears caret_visible.
void sketch_caret_create();
void sketch_caret_destroy();
// The caret put on the cursor cell.
void sketch_caret_to_cursor();

// Puts caret_visible, the drag state, the scroll state and the kept pointer back to their start
// values.
void sketch_window_reset();
