// Start-up of the program: the data folder, the log, the settings, the window classes, the
// main window with the project named on the command line, and the one message loop.
#pragma once
#include <windows.h>

#include "shell/Shell.h"

// The accelerator table the message loop translates with ("VOZORAR2"; super-node editing
// swaps it).
extern HACCEL accelerators;
// The modeless windows of the control super elements are in contaminants/ui/SuperDlg.h,
// the others in shell/Wutils.h.

// The whole program: start-up, then the message loop until the main window is destroyed.
// Returns the quit message's exit code, or 0 when the main window cannot be made.
int app_run(HINSTANCE instance, const char* command_line, int show);
// The program as the system starts it: app_run with the command line taken in wide form. A tail
// the system code page cannot hold is refused in a box that shows it as written, and the
// program starts without a project.
int app_start(HINSTANCE instance, int show);

// Settles the data folder (startup_data_folder) from APPDATA taken in wide form. A value the
// system code page cannot hold is refused in a box that shows it as written, and the data
// folder is the program's own, as without APPDATA.
void app_data_folder_settle(const char* program_path);

// Window classes "VOZORAR2", "ZaroreDazWindow" and "tooltip"; 0 on failure.
ATOM register_main_class(HINSTANCE instance);
ATOM register_zaroredaz_class(HINSTANCE instance);
ATOM register_tooltip_class(HINSTANCE instance);

// Creates and shows the main window and opens the project the command line names (the whole
// tail is one path). 1, or 0 when the window cannot be created.
int main_window_create(HINSTANCE instance, int show, const char* command_line);

// One message of the loop: a move a drag has had a later one for left out
// (sketch_move_superseded); offered to the open modeless windows, then to the accelerators,
// then translated and dispatched (also after an accelerator while Find, Find & Replace,
// Control Super Elements or Super Node is open).
void app_message_route(MSG* msg);
// Runs the loop until the quit message; returns its exit code.
int app_message_loop();
