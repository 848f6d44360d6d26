// The "Shaft Report" dialog: the picture of the picked shaft at the current step, its units and
// "Save As...".
#pragma once
#include <windows.h>

INT_PTR CALLBACK ShaftReportDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
