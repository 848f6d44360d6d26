// The "Weather and Wind Parameters" sheet: the steady weather, the wind speed modifier's
// settings, the building site and the wind of the Wind Pressure view.
#pragma once
#include <windows.h>

// Runs the modal sheet on copies of the records; OK stores every page that was shown. Returns
// the sheet's result (nonzero for OK); with sheet_kit_modeless the sheet stays open and -1.
INT_PTR weather_wind_sheet_show(HWND owner);
// The wind pressure profile dialog, the building check's WPC step and the Simulation Parameters
// sheet's "Edit Weather Data..." from here on.
void wind_dialogs_install();
