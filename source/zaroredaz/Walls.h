// Grid walks of the ZaroreDaz: following a run of connected cells (wall, duct or control
// link) by the connection bits of icon_attributes, carrying a duct segment's number along
// its run, and the scan-line flood that gives every cell of the zone layer its zone.
#pragma once
#include <cstdint>

#include "zaroredaz/Layers.h"

// Directions are the connection bits: 1 up, 2 right, 4 down, 8 left.
enum : int { DIR_UP = 1, DIR_RIGHT = 2, DIR_DOWN = 4, DIR_LEFT = 8 };

// The changed-cells box (inclusive), widened by every step.
extern int32_t box_min_row;
extern int32_t box_max_row;
extern int32_t box_min_col;
extern int32_t box_max_col;

// Set when walls were drawn or deleted; cleared by the wall completion.
extern int32_t walls_changed;

// One pending span of the zone flood.
struct ZoneScan {
    int32_t row;
    int32_t left;
    int32_t right;
    int32_t step;  // +1 or -1
};

// Moves the cursor one cell in the direction and tells how the run in `layer` goes on: the
// one other direction of a straight piece or corner that connects back, else 0. A move off
// the grid is refused (no move, 0). Any direction other than 1, 2, 4, 8 marks the cursor
// cell as an error and is FATAL "No direction: ".
int wall_trace_step(int direction, CellCode** layer);
// The same on a given position. Another direction does not move and returns the cell's
// connection when it has exactly one.
int sketch_line_step(int direction, CellCode** layer, int32_t* row, int32_t* col);

// Walks a run from (row, col), the start cell itself untouched, through corners and straight
// through crossings (151), up to the cell that ends it. value > 0 is written into `data` of
// every cell passed; 0 clears them and the end cell (a crossing only while fewer than two of
// its neighbours carry numbers); -1 marks them and the end cell with color_draw_line.
// Returns the data value the end cell held (0 when the run leaves the grid or closes on
// itself without an end). With `changed`, a value > 0 that differs from what a cell held sets it.
int32_t duct_run_walk(int direction, CellCode** codes, int32_t** data, int32_t row, int32_t col,
                      int32_t value, bool* changed = nullptr);

// Zone value 0 for every set-0 cell that is neither a wall (-3) nor a zone-kind icon.
void sketch_zones_clear();
// Floods every zone-kind icon's number of the set through its area. Returns 1 when some
// zone is not closed or meets another zone (ERROR "Zone definition error(s)" once when
// report is set), else 0.
int sketch_zones_fill(int set, int report);
// Scan-line flood of `value` from the seed through the 4-connected area of cells holding the
// seed's old value, bounded by walls (-3) and the grid. Returns 0 done, 1 another zone's cell
// was met (the seed keeps the value and is marked as an error).
int sketch_zone_flood(int32_t row, int32_t col, int32_t value, ZoneCell** zones);
