// The modeless Find and Find & Replace windows. Their rules are in model/Search.h.
#pragma once
#include <windows.h>

#include <cstdint>

// Opens the window (nothing when it is open); every other modeless window is closed first.
void find_window_open(HWND main);
void replace_window_open(HWND main);

// Nonzero flag: an open Find window rebuilds its lists as on opening.
void find_dlg_refresh(int flag);
// After a record of the Find kind was made or edited: an open Find window showing that kind
// lists its names and numbers again.
void find_names_refresh(int32_t kind);

// For the duct balance: opens Find & Replace when it is closed, selects kind 6 or 9 and
// lists the records.
void replace_window_list(HWND main, int32_t kind, void* const* records, int32_t count);

INT_PTR CALLBACK FindDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK FindReplaceDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
