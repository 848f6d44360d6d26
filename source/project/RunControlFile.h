// Reader and writer of the project file's run-control block (the settings are in
// model/RunControl.h).
#pragma once
#include <cstdio>

#include "model/RunControl.h"

// Writes the header line, the description and the run-control block, ending with "-999".
// Clears output flag 31 when there is no WPC file.
void write_run_control(FILE* f);
// Reads the block that follows the description. Problems are ERRORs (a setting read out of
// range keeps its previous value); the caller tests the error count.
void read_run_control();
// ERROR "Invalid grid size, run control: ROWS x COLS" and the place of the value refused, as
// section_token_place or section_mark_place give it.
void run_control_grid_refuse(int rows, int cols, const char* place);
