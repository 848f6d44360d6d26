// The "Duct System Coloring" dialog (View > Duct Coloring).
#pragma once
#include <windows.h>

#include <cstdint>

// Modal dialog 293: the fans of the project, the colours and options, "Set Colors" and "Done".
INT_PTR CALLBACK DuctSystemColoringDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The command of the View menu: runs the dialog over the main window.
void command_duct_coloring(HWND window, int32_t id, HWND control, int32_t notification);
