// What the file commands need of units that plug in later (each installs its entry once at
// start-up; a null entry stands for "not there"), and whether a save reached the project's file.
// file_commands_reset (app/FileCmds.h) puts them back.
#pragma once
#include <cstdint>

// Frees the result list of Find & Replace. Null: there is no list.
extern void (*search_list_free_hook)();
// Opens the results file of the project's name and tells whether it fits the project (1) or
// not (0). Null: no results file is ever available.
extern int (*results_file_open_hook)(const char* project_name);
// The building check in renumber mode, run before a save: relinks, renumbers and packs the
// model. 0 done; nonzero refused (the project is then not saved). Null: project_pack alone.
extern int (*building_renumber_hook)();

// A writer of an older project format: its feature check (0 the project fits the format,
// nonzero refused after telling the user) and its writer of a copy at a path.
struct OlderFormatWriter {
    int (*check)();
    int (*save)(const char* path);
};
enum : int32_t { OLDER_FORMAT_V21, OLDER_FORMAT_V20, OLDER_FORMAT_V10, OLDER_FORMAT_COUNT };
// Entries with a null writer leave their command without effect.
extern OlderFormatWriter older_format_writers[OLDER_FORMAT_COUNT];

// The path and terminal sheets always show their wind pages: output flag 30 of the run
// control, taken when a project is opened.
extern int32_t wind_pages_always;

// Set by the Save and Save As commands when the project reached its file; the save question
// reads it after it has sent the Save command.
extern bool save_done;
// Whether a Save or Save As has reached the project's file since save_done_clear.
void save_done_clear();
bool save_done_get();
