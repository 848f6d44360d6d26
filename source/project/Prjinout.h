// The open project as a whole (its file paths are in project/ProjectName.h): the release of all
// project memory, the reset of every project setting and list to its defaults, and the model
// side of New and Open (the dialogs, the title and the results file are the application's).
#pragma once
#include <cstdint>

#include "model/RunControl.h"
#include "project/ProjectName.h"

// Installed by the main window: shows a text in part 0 of the status bar ("" clears it).
// Null: nothing is shown.
extern void (*project_status_text_hook)(const char* text);
// Installed by the building check: frees its problem lists with the project memory.
extern void (*check_problems_free_hook)();
// Installed by the WPC file code: frees its WPC and path-location pools.
extern void (*wpc_pld_clear_hook)();
// Installed by the icon clipboard: empties it, since it names records and cells of the project
// memory being released.
extern void (*project_clip_clear_hook)();

// Every project setting to its default, every project list empty, the project pool created.
// Nothing is freed: project_free_all runs first whenever a project was loaded.
void project_defaults_set();
// Releases every block of project memory: the control nodes' input and sub-node arrays,
// the super elements' sub-node arrays, the values-file names, the species arrays, the number
// arrays of a read, the model lists, the reference values, cblock and the project pool.
// Leaves every list forgotten; the window hooks stay installed.
void project_free_all();
struct ControlNode;

// The model of New: all project memory released, the defaults set, one empty level current
// and both change flags clear.
void project_new_model();
// The model of Open, with project_path set: reads the file into a new model; after a conversion
// project_path names the working copy the model was read from. On success
// adopts the grid size read (the layers are allocated again at the new size when they
// exist) and makes the lowest level current; returns 1. A failed read leaves a clean new
// project (project_new_model) with the unit and temperature settings and the log echo as they
// were before, and returns 0; the caller forgets the project's name.
int project_open_model();
