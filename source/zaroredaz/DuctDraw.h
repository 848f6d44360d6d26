// Deletion of drawn duct runs on the current level (runs without a segment record): the runs
// leaving the cursor cell are traced to their ends, checked, and removed; the junctions at
// their ends become terminals or run pieces again.
#pragma once

// Moves the cursor to an even row and column, at least 2 (the start of a duct drag).
void duct_snap_start_cell();
// Turns the marked cells (color_layer) into duct codes that fit their marked and existing duct
// neighbours: 0. When a cell may not take a duct there, the cells are painted as errors, a
// beep, nothing written: 1.
int duct_run_lay();

// Marks (color_draw_line) the cursor cell and the runs that leave it, up to their end cells.
// 0 deletable; 1 an end junction or terminal has a record; 2 a junction between two defined
// runs; 1 with a beep for a junction of three or four connections. A refusal is a WARNING.
int duct_delete_check(int ask);
// Removes the marked cells from the duct and object layers and adapts junctions and crossings.
void duct_run_remove();
// The deletion at the cursor: check, with ask set the question "Delete the duct indicated?",
// removal. 1 removed; 0 refused or declined. The marks are reset in every case.
int duct_delete_at_cursor(int ask);
