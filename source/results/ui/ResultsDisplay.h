// The Results Display: a modeless window that shows in text the results of the loaded step for
// the zone, ambient, junction, terminal or occupant under the ZaroreDaz cursor.
#pragma once
#include <windows.h>

#include <cstdint>

// Template IDD_RESULTS_DISPLAY. WM_INITDIALOG's lparam is the refresh kind: 0 created, 32 zone
// or ambient, 1024 junction or terminal, 131 occupant.
INT_PTR CALLBACK ResultsDisplayDlgProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The font of the two result boxes while the window is open.
extern HFONT results_display_font;
// View > Results Display Window (4061): enters Results Mode first when needed, then opens the
// window, or closes it when it is open or no results are available.
void command_results_display(HWND window, int32_t id, HWND control, int32_t notification);
