// The working copy the Options sheet edits and its application to the live settings, the
// ZaroreDaz grid and the drawing. The sheet's pages (CnfgDlg.cpp) only move values between
// their controls and this copy.
#pragma once
#include <cstdint>

#include "shell/Config.h"

struct OptionsWork {
    int16_t units;
    int16_t flow_units;
    float temperature;  // K
    int16_t temperature_unit;
    int32_t cell_sizes[7];
    int32_t cell_size_count;
    int16_t cell_jump;
    int16_t time_jump;
    int16_t maximize;
    int16_t zone_coloring;
    int16_t duct_coloring;
    int16_t floating_status;
    uint16_t palettes[PALETTE_KIND_COUNT][PALETTE_COUNT];
    uint8_t result_lines;
    int16_t cols;
    int16_t rows;
    int16_t shift_h;
    int16_t shift_v;
    // Extent of the key cells of every level; empty: low_row = rows, high_row = 0 (and columns).
    int32_t low_row, high_row, low_col, high_col;
};

extern OptionsWork options_work;
// Set by "Save" so that the caller treats the sheet as accepted.
extern int32_t options_changed;

// The working copy from the live settings, with an empty icon extent.
void options_work_fill();
// The icon extent over the key cells of every level (the current level stored first).
void options_extent_compute();
// 1 when some level has a key cell.
int options_has_icons();

// Limits of the ZaroreDaz Size page's fields, from the working copy.
int32_t options_width_min();
int32_t options_height_min();
int32_t options_shift_h_min();
int32_t options_shift_h_max();
int32_t options_shift_v_min();
int32_t options_shift_v_max();
// An odd shift moves one step toward zero.
int16_t options_shift_even(int16_t shift);

// The working grid and shifts as a whole: 0 when every key cell stays in rows 1..rows-2 and
// columns 1..cols-2 and the layers' size is representable; else the problem is reported and 1.
int options_grid_check();

// The offered sizes become the ticked ones (ticked[i] for 1, 2, 3, 4, 5, 8, 16), in that order.
void config_collect_cell_sizes(const bool ticked[7]);

// Applies the working copy: checks the grid first (1 and nothing changed when it is refused),
// then resizes the grid, shifts every level's key cells, reloads the current level, asks
// whether existing temperatures take a new default, and copies the settings. 0 when applied.
int config_apply();
