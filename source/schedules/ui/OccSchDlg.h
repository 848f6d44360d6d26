// The "Occupancy Day Schedule" dialog: where an occupant is during one day.
#pragma once
#include <windows.h>

struct OccupancySchedule;
struct Level;

// Runs the dialog on the working copy: 1 OK, 0 Cancel.
int occupancy_schedule_dialog(HWND owner, OccupancySchedule* work);
INT_PTR CALLBACK OccupancyScheduleDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Shows the point selected in the list as the current point.
void occupancy_point_show(HWND dialog);
// Levels from the lowest up, `name` selected (else the first); empty at 24:00:00, when the
// lowest level is returned. Returns the level selected.
Level* occupancy_level_combo_fill(HWND combo, const char* name);
// "null", "ambt" and the zones of the level in number order, `name` selected (else "null");
// empty at 24:00:00.
void occupancy_zone_combo_fill(HWND combo, const char* name, Level* level);
