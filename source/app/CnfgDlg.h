// The Options sheet "Project Configuration Properties" (View > Options). Its rules are in
// app/Options.h.
#pragma once
#include <commctrl.h>
#include <windows.h>

// Runs the modal sheet; nonzero when it was closed with OK. "Save" sets options_changed.
INT_PTR config_properties_show(HWND parent);
// The same sheet with extra PROPSHEETHEADER flags (PSH_MODELESS gives the sheet window).
INT_PTR config_properties_run(HWND parent, DWORD extra_flags);

int CALLBACK ConfigSheetProc(HWND sheet, UINT message, LPARAM lparam);
UINT CALLBACK PageCallbackProc(HWND window, UINT message, LPPROPSHEETPAGEA page);
INT_PTR CALLBACK UnitsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK SketchSizePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK CellSizePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK AppearancePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ResultsDisplayPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
