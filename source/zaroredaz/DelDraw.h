// Deletion of many icons at once inside an outline on the current level or on several levels:
// the outline drawn cell by cell (Delete by Region) or as a rectangle (Delete by Box, or typed
// as coordinates), copied into select_layer, then the chosen kinds deleted inside it.
#pragma once
#include <cstdint>

// The start cell of the outline being drawn, and whether it came back to it.
extern int32_t outline_start_row, outline_start_col;
extern int32_t outline_closed;

// The eleven choices of the deletion options.
extern int16_t delete_wall, delete_zone, delete_path, delete_duct, delete_ahs, delete_ahs_supply,
    delete_ahs_return, delete_annotation, delete_occupant, delete_control, delete_source_sink;
// The chosen levels by list position (position p is the level numbered level count - p).
extern int32_t* deletion_levels;
extern int32_t deletion_level_count;
// The rectangle of Delete by ZaroreDaz Coordinates (first <= last).
extern int32_t delete_box_first_row, delete_box_first_col, delete_box_last_row, delete_box_last_col;

// Puts everything above back to its start value (frees deletion_levels).
void deletion_reset();

// Starts an outline at the cursor.
void region_outline_start();
// After a one-cell cursor step from (prev_col, prev_row): extends, shrinks or closes the
// outline; a refused step beeps and puts the cursor back (result 1), else 0.
int region_track_mouse(int32_t prev_col, int32_t prev_row);
// 0 when every marked cell has two or more marked neighbours (copied into select_layer as 1);
// else the dead ends painted as errors, ERROR "Invalid selection", 1.
int region_validate_outline();
// Marks the outline of the rectangle of the coordinates in select_layer (cleared first).
void region_mark_box(int32_t first_row, int32_t first_col, int32_t last_row, int32_t last_col);
// A rectangle checked against the grid: 1 when every corner lies in rows 1 .. rows - 2 and
// columns 1 .. cols - 2, else 0 and nothing may be touched.
int region_box_valid(int32_t first_row, int32_t first_col, int32_t last_row, int32_t last_col);

// Deletes the chosen kinds inside the outline on the chosen levels.
void region_delete_icons();
// Scan-line fill from the seed over the cells of the seed's value in layer, deleting each cell
// on the way; 0 filled, 1 a foreign value stopped it.
int region_scan_fill(int32_t row, int32_t col, uint8_t mark, uint8_t** layer);
// Deletes the chosen kinds at one cell (pass 0 the fill, 1 the deferred cells).
int region_delete_cell(int32_t row, int32_t col, int pass, int walls_too);
// Cuts the walls that lead from the outline into the filled inside.
void region_delete_outline(int32_t start_row, int32_t start_col);
