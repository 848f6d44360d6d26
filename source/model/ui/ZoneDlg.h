// The "Zone Properties" sheet: pages "Zone Data" (111), "Contaminant Data" (208) and
// "1D Zone Data" (277) on a copy of a zone, which the caller stores only after OK. Week
// schedules and kinetic reactions made through its New buttons go into the project at once.
#pragma once
#include <windows.h>

struct Zone;

// Runs the sheet modally over the parent; nonzero when it ended with OK.
int zone_property_sheet(HWND parent, Zone* zone, int pages);
// The same sheet without a message loop of its own; returns the sheet window, and *ok becomes
// 1 when the sheet ends with OK. The caller destroys the window once the sheet has no current
// page. Null when the sheet could not be made.
HWND zone_sheet_open(HWND parent, Zone* zone, int* ok);
// Makes the zone commands use this sheet (zone_sheet_hook); called once at start-up.
void zone_sheet_install();

INT_PTR CALLBACK ZoneDataPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ZoneContaminantPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK Zone1DPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
