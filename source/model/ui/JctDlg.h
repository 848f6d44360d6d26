// The "Duct Junction Properties" sheet: icon, elevation, temperature, location, colour and
// downward segment of a junction or terminal; for terminals the wind pressure, terminal and
// balancing data, filter and schedule; for junctions a temperature schedule. A terminal's sheet
// adds and removes its terminal pages as the icon changes.
#pragma once
#include <windows.h>

struct Junction;
struct DuctSegment;

// Runs the sheet on the record and its downward segment record (the sheet state of the
// junction list set by junction_sheet_run). Nonzero for OK.
int junction_sheet(HWND parent, Junction* junction, DuctSegment* down);
// Makes junction_sheet the sheet of the model's junctions and terminals.
void junction_sheet_install();

INT_PTR CALLBACK JunctionPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK JunctionWindPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK TerminalDataPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK TerminalFilterSchedulePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK JunctionSchedulePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
