// The "Wind Pressure Profile" dialog: the points of a working copy of a profile, its fit and a
// chart of the points with the linear, spline and trigonometric curves.
#pragma once
#include <windows.h>

#include "chart/ChartData.h"

struct WindProfile;

// Head of the list the profile's name is checked against, set by the dialog's runner.
extern WindProfile* wind_profile_dialog_list;
INT_PTR CALLBACK WindProfileDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The chart of the open dialog (null when none).
XrtChart wind_profile_dialog_chart();
// wind_profile_new and wind_profile_edit run the dialog from here on.
void wind_profile_dialog_install();
