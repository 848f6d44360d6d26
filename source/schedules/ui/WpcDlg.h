// "Create WPC File": the WPC settings, the path location data file and the converter run.
#pragma once
#include <windows.h>

// Starts the converter on the .pld file and waits for it. 0 made (a WPC file newer than before
// the run); 1 the converter could not be started, failed (its exit code's warnings) or left
// no new file; -1 its exit code could not be read.
int wpc_converter_run(const char* program, const char* pld, const char* wpc);
INT_PTR CALLBACK CreateWpcDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs the dialog on a copy of wpc_settings; OK stores it (1), Cancel leaves the project (0).
int create_wpc_file_dialog(HWND owner);
