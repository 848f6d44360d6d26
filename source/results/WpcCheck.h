// The WPC files of the open project: the path of its path location data file and the building
// check's WPC step.
#pragma once
#include <vector>

struct WpcLocation;

// "<project folder and name>.pld" into out (260 characters). 0, or 1 for an untitled project
// or a path too long (ERROR).
int pld_path_of_project(char* out);
// The default WPC file "<project folder and name>.wpc"; 1 when there is none.
int wpc_default_path(char* out);
// Installs the building check's WPC step (runs when a WPC file is in use, after packing).
void wpc_check_install();
// Lists every item of `items` at X = Y = 0 as a problem of the building check at its cell (the
// list is emptied first) and shows the problems.
void wpc_zero_xy_problems_show(const std::vector<WpcLocation>& items);
