// The text files of the exports and reports: opened for writing with their path remembered,
// the period and instant rules of the exports, and the close that checks every write.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>

// Creates the file for writing in text mode: the writes go to a scratch file beside it; null
// after ERROR "Could not open file: " path.
FILE* export_file_open(const char* path);
// export_file_open without the report: null when the file cannot be created.
FILE* export_file_create(const char* path);
// Closes a file of export_file_open (or any other). 0 when everything written reached the
// scratch, which then takes the file's place; otherwise ERROR "Could not write file: " path
// (or " Failed to write " path) and the scratch is removed: no partial export is left looking
// complete, and a file of that name from before stays whole.
int export_file_close(FILE* file);
// Number of closes of export files that failed so far.
int export_file_failures();

// The period and step of the open results file as a header (the fields its layout needs).
struct SimHeader export_header();
// Step index of an instant of a day: the last step at or before the time, 0 when none.
int32_t export_step_of(int32_t day, int32_t time);
// 1 when the instant lies in the simulated period of the open results file.
int export_instant_inside(int32_t day, int32_t time);
// A period of the open results: 0 when both ends lie in the simulated period and the last is
// not before the first; else the message box "Export period lies outside the results." is
// shown and 1 returned (nothing is to be written then).
int export_period_check(int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time);

// Walks a period of the open results step by step: positions the readers on each day and
// calls step (day, step index, time of day, whether it is the period's last step); false from
// step ends the walk. Returns false when a step ended it.
bool export_period_walk(int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time,
                        const std::function<bool(int32_t day, int32_t ti, int32_t time, bool last)>& step);
