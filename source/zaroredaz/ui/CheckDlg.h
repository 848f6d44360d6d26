// The modeless "Building Check Problems" window and the commands that run the checks.
#pragma once
#include <windows.h>

#include <cstdint>

// Makes the building and level checks report to the problems window, the status bar and the
// ZaroreDaz of the main window, and the saves run the building check's renumbering.
void building_check_install();
// After a check: refreshes the open window, or opens it when problems are listed.
void check_problems_show();
// Check Current Level: lists the problems of the current level, NOTE "Level data is complete"
// when there are none.
void command_check_level(HWND main);
// The window's set-by-the-Run-button flag, read and cleared when it closes.
extern int32_t check_run_after_close;

INT_PTR CALLBACK BuildingCheckDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
