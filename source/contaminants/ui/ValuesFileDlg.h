// "Select Continuous Values File" and "Select Discrete Values File": the project's values
// files of the "cvf" and "dvf" control nodes.
#pragma once
#include <windows.h>

struct ValuesFileInfo;

// Shows the header of the file named by path (read at depth 1 into info; path becomes "null"
// when the file cannot be used) in the dialog's statics; an empty path empties them.
void values_file_info_show(HWND dialog, char* path, const char* kind, ValuesFileInfo* info);
// The dialog of the project's discrete (1) or continuous (0) values file: 1 OK, 0 Cancel.
int values_file_dialog(HWND owner, int discrete);

INT_PTR CALLBACK CvfFileDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK DvfFileDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
