// Results on the ZaroreDaz: entering Results Mode, moving through the time steps of the open
// results file, the flow arrows of the current level and the results the status text reads.
#pragma once
#include <cstddef>
#include <cstdint>

#include "results/SimFormat.h"

struct FlowPath;
struct ResultsView;

// One drawn icon's results (an element of the "ddat" array results_arrows).
struct ResultArrow {
    int16_t row;
    int16_t col;
    int16_t direction;      // orientation of the path or terminal, 1..6
    int16_t out_of_limits;  // 1: the path's result lies outside its limits
    float dP;               // Pa (0 for terminals)
    float flow0;            // kg/s
    float flow1;            // kg/s
};

// Copies a path record into an arrow; with a path, takes its orientation and sets the limit flag.
void results_arrow_fill(const SimPathRecord* record, ResultArrow* arrow, const FlowPath* path);
// Fills results_arrows for the path and terminal icons of the current level from the loaded
// step; returns how many. More icons than the array holds: ERROR "NPATH too large".
int32_t results_collect_arrows();

// One line of an arrow in window pixels (x1, y1) to (x2, y2), end point excluded.
struct ArrowLine {
    int pen;  // 0 pressure pen, 1 flow pen
    int x1, y1, x2, y2;
};
// Drawing constants of a cell size.
struct ArrowPen {
    int width, extra, offset;
};
ArrowPen results_arrow_pen(int cell_size);
// The lines of one arrow (at most 3) for a view whose top-left cell is (first_row, first_col)
// and whose drawn area is width x height pixels; result_lines 0 flows only, 2 pressures only.
// An arrow whose anchor lies outside the area gives none from that value on.
int results_arrow_lines(const ResultArrow& a, int cell_size, int32_t first_row, int32_t first_col, int width,
                        int height, int result_lines, float max_value, float max_flow, ArrowLine out[3]);

// Results Mode: 1 entered, 0 not (its messages shown). With the model changed since the
// results were checked, renumbers first and checks the results file again.
int results_mode_enter();
// The results file of the project fits it (the file commands' check).
int results_file_fits(const char* project_name);

// Time navigation; 1 moved, 0 not.
int results_step_forward();
int results_step_back();
int results_day_start();
int results_day_end();
int results_step_n(int forward);
int results_goto(int32_t day, int32_t seconds);
// Loads step results_ti of the current day (path and node records, time record).
void results_step_load();
// "%5s/%s " of the date ("Jan05") and the time ("hh:mm:ss").
void results_time_text(char* out, size_t size, int32_t day, int32_t seconds);

// Installed by the window side: shows a date and time in status-bar part 1. Null: nothing.
extern void (*results_time_show_hook)(const char* text);
// results_time_text of (day, seconds) through results_time_show_hook.
void results_show_time(int32_t day, int32_t seconds);

// The state of the open results for the menus; false when no results file is open.
bool results_view_fill(ResultsView* view);

// Installs the results unit into the display modes and the status text (the window side
// adds the file commands, the menus and the status bar in results_window_install).
void results_install();
