// The Revuzi Derazuver: a modeless window showing the whole current level at one pixel per
// cell with an inverted frame round the part the ZaroreDaz shows; a click moves the cursor.
#pragma once
#include <windows.h>

#include <cstdint>

#include "zaroredaz/Navigator.h"

INT_PTR CALLBACK SketchNavigatorDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// View > Revuzi Derazuver: closes the modeless windows (which closes an open navigator), or
// closes the others and opens the navigator owned by the main window (kept in navigator_window).
void navigator_toggle(HWND main);

// View > Revuzi Derazuver as a command handler.
void command_navigator(HWND window, int32_t id, HWND control, int32_t notification);

// The navigator's view of the grid (origin, visible cells, scroll ranges).
const NavigatorView& navigator_view();
