// The file groups of the Simulation Parameters sheet's Weather page: the weather file, the
// contaminant file and the WPC file, on the sheet's working copies.
#pragma once
#include <windows.h>

#include <cstdint>

struct RunControl;
struct WpcSettings;

struct WeatherPageFiles {
    RunControl* rc;
    char* weather;      // working weather file path ("null" none, empty after a rejected file)
    char* contaminant;  // working contaminant file path
    int path_size;
    WpcSettings* wpc;
};

// Shows the three groups, enabled by the simulation methods.
void weather_page_files_show(HWND page, const WeatherPageFiles& files);
// The buttons of the groups; true when the command was theirs (the page is shown again).
bool weather_page_files_command(HWND page, int id, int code, const WeatherPageFiles& files);
