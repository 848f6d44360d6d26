// The "Week Schedule" dialog (a day schedule per day type) and the "Occupant Week Schedule"
// dialog (an occupancy schedule per day type of an occupant).
#pragma once
#include <windows.h>

struct WeekSchedule;
struct OccupancySchedule;

// Run on a working copy: 1 OK, 0 Cancel.
int week_schedule_dialog(HWND owner, WeekSchedule* work);
int occupant_week_schedule_dialog(HWND owner, OccupancySchedule** work);
INT_PTR CALLBACK WeekScheduleDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK OccupantWeekScheduleDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Makes the day, week, occupancy and occupant week dialogs those of the schedules'
// new and edit operations.
void schedule_dialogs_install();
