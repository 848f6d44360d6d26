// What the windows of the editor share of the program: the instance, the main window, the
// cursors, help, the cursor text of the status bar and the entries that the parts of the main
// window install for each other.
#pragma once
#include <windows.h>

#include <cstdint>

struct ClipboardView;
struct ResultsView;

// The program instance, set when the main window is created.
extern HINSTANCE app_instance;
// The main window (null before it is created and after it is destroyed).
extern HWND main_window;
// The hourglass shown around long operations and the four-way arrow of the ZaroreDaz.
extern HCURSOR wait_cursor;
extern HCURSOR move_cursor;

// HTML Help on a help file; returns the help window, or null when none results.
HWND html_help(HWND caller, const char* file, UINT command, DWORD_PTR data);
// The help viewer's entry; tests may install their own. Null restores the system's.
using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
void html_help_set(HtmlHelpFn fn);

// "Col %d, Row %d" of the cursor in part 1 of the status bar.
void status_show_cursor();
// " Level %s: %d of %d" (current level's name, its number, the highest level's number) in
// part 2 of the status bar.
void status_show_level();

// Results Mode, installed by the unit that shows results on the ZaroreDaz: enters it with the
// current step shown; 1 entered, 0 not. Without it no results are shown.
extern int (*results_mode_enter_hook)();
// Part 1 of the status bar shows the time of a step (results with path flows, or wind pressures
// from a file) rather than the cursor's column and row.
bool status_shows_step_time();
// Invalidates the ZaroreDaz without erasing and, when open, the Revuzi Derazuver.
void sketch_repaint_both();

// Installed by the icon clipboard: its state for the Paste rule (null: empty clipboard).
extern ClipboardView* (*clipboard_view_hook)();
// Installed by the results reader: fills the state of the open results; false when none.
extern bool (*results_view_hook)(ResultsView* view);

// The entries above back to none and help back to the system's viewer.
void shell_reset();
