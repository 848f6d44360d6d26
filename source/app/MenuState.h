// Which menu items and toolbar buttons are offered in the current state, the two cell-size
// limits, and the About box.
#pragma once
#include <windows.h>

#include "shell/Shell.h"

#include <cstdint>

struct ClipboardView;
struct ResultsView;

// WM_INITMENU: recomputes every item of the menu bar (ticks, radio bullet, enabled or grey);
// commands without their handler stay grey. Rebuilds the recent projects submenu and resets
// wind_pressure_type to 0 when its source is gone.
void menu_update(HWND window, HMENU menu);

// Toolbar groups: file (1, 2, 3), edit (4, 5, 6), find (44, 45; taken only when edit is not
// negative), tools (8, 9, 10, 12, 13), links (11), level up (14), level down (15). 1 enables,
// 0 greys, a negative value leaves the group as it is. The zoom buttons (42, 43) follow the
// cell size on every call. Buttons of commands without their handler stay grey.
void toolbar_enable(int file, int edit, int find, int tools, int links, int level_up, int level_down);

// Largest offered cell size; smallest, which is 8 while a super element or node is edited.
int32_t cell_size_largest();
int32_t cell_size_smallest();


// The modal dialog "AboutBox" (command 904).
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
