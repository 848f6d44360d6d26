// The ZaroreDaz child window of the main window (class "ZaroreDazWindow") and the texts of the
// status bar that follow the cursor and the level.
#pragma once
#include <windows.h>

#include <cstdint>

#include "zaroredaz/StatusText.h"

// The caret is shown.
extern int32_t caret_visible;

// Window messages of the ZaroreDaz.
enum : UINT {
    SKETCH_POINTER = WM_USER + 4,  // wParam 0 take the cell pointer (keep the old), 1 set it again, 2 restore
    SKETCH_CARET_POS = WM_USER + 6,   // wParam: high word x, low word y (pixels)
    SKETCH_CARET_SHOW = WM_USER + 7,  // wParam nonzero shows the caret, 0 hides it
};

// Creation allocates bigbuf and the layers and sets the project defaults; painting shows the
// cells of the view.
LRESULT CALLBACK ZaroreDazWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The floating status window (class "tooltip").
LRESULT CALLBACK FloatingStatusWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// A solid caret of one cell on the ZaroreDaz, hidden; destroying it also clears caret_visible.
void sketch_caret_create();
void sketch_caret_destroy();

// " Level %s: %d of %d" (current level's name, its number, the highest level's number) in
// part 2 of the status bar.
void status_show_level();
// Shows a cell's description (sketch_status_update) in part 0 of the status bar when it is not
// empty; the ZaroreDaz's creation installs it as status_show_hook.
void sketch_status_show(const char* text, const StatusCell& cell);

// Puts caret_visible and the kept pointer back to their start values.
void sketch_window_reset();
