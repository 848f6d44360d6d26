// The "Occupant Exposure Properties" sheet: body weight, inhalation, description and occupancy
// schedules of one occupant, and the contaminants the occupant emits.
#pragma once
#include <windows.h>

struct OccupantExposure;

// Runs the sheet on the record. The generation entries are edited on copies, so Cancel leaves
// the record's list as it was. True for OK.
bool exposure_property_sheet(HWND parent, OccupantExposure* occupant);
// Makes exposure_property_sheet the sheet of the model's occupants.
void exposure_sheet_install();

INT_PTR CALLBACK OccupantDataPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK OccupantGenerationPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
