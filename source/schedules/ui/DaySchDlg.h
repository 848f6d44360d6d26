// The "Day Schedule" dialog: the points and shape of a working copy of a day schedule.
#pragma once
#include <windows.h>

struct DaySchedule;

// Runs the dialog on the working copy: 1 OK, 0 Cancel. day_schedule_new and day_schedule_edit
// reach it once schedule_dialogs_install has run.
int day_schedule_dialog(HWND owner, DaySchedule* work);
INT_PTR CALLBACK DayScheduleDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
