// The "Export Data" dialog of Simulation > Export Results: one of eight outputs, the instant or
// the period it covers, a path or a zone, and "Save As..." for each file; open until "Done".
#pragma once
#include <windows.h>

#include "results/ExportData.h"

INT_PTR CALLBACK ExportDataDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The dialog's choices as they stand (for the tests).
const ExportRequest& export_dialog_request();
