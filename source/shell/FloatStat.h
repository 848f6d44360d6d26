// The floating status window: a small bordered pop-up below and right of the ZaroreDaz cursor
// that shows the cursor cell's description, one ";"-separated piece per line.
#pragma once
#include <windows.h>

#include "shell/StatusText.h"

// The window while View > Floating Status is on; null otherwise.
extern HWND floating_status_window;

// Hides the window and suppresses it until floating_status_resume; returns ShowWindow's result,
// 0 when there is no window.
int floating_status_hide();
// Ends the suppression and describes the cursor cell again (nothing without a window).
void floating_status_resume();

// View > Floating Status: switches floating_status_on and creates or destroys the window
// (owned by the ZaroreDaz); the menu item is checked accordingly.
void floating_status_toggle(HWND main);

// A word for status-bar part 0 (a drawing tool that ended), shown in place of the cursor cell's
// description until the cursor moves or status_note_clear; an empty note clears it.
void status_note_set(const char* note);
void status_note_clear();
// The note shown now; empty when none.
const char* status_note_shown();

// Shows a cell's description: status-bar part 0 when not empty (a pending note instead), the
// floating window, and the Results Display told the kind of object under the cursor. Installed
// as status_show_hook.
void sketch_status_show(const char* text, const StatusCell& cell);

LRESULT CALLBACK FloatingStatusWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Installs the hooks above (status text, prompts' hide and resume).
void floating_status_install();
// Destroys the window and puts the suppression back to 0.
void floating_status_reset();
