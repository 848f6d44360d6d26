// Drawing walls and boxes on the current level, and deleting wall runs. A drag only marks the
// cells of the future wall in color_layer (color_draw_line); the finish turns the marked cells
// into the wall codes of their neighbours. Walls lie on odd rows and columns.
#pragma once
#include <cstdint>

// Moves the cursor to the nearest odd row and column inside the border.
void wall_cursor_snap();
// One drag step from (c0, r0) to the cursor: marks the start, middle and cursor cells, or
// unmarks them when the drag goes back over its own run. With duct set, a step that would touch
// the marked run from the side is refused: a beep, the cursor back on the start, result 1.
// Otherwise 0. The changed-cells box covers the step.
int wall_draw_segment(int32_t c0, int32_t r0, int duct);
// Marks the outline of the rectangle between (c0, r0) and the cursor, unmarking what is left of
// the outline the drag's last step marked (the first step after sketch_marks_reset clears every
// other mark); only the cells whose mark changes are drawn again (through wall_cell_redraw_hook),
// and the cursor cell. The changed-cells box covers both outlines.
void wall_draw_box(int32_t c0, int32_t r0);
// Turns every marked cell into the wall code of its marked and walled neighbours: 0. When a
// cell cannot be a wall there (an icon, a dead end), the cells are painted as errors and drawn
// again, ERROR "Invalid wall position(s)", nothing written: 1.
int wall_recompute_codes();
// Marks one wall run from the cursor. slot 0 starts a deletion; the result is the slot to go
// on from (0 when done), negated when deleting the run would leave a dead end.
int wall_trace(int slot, int ask);
// Clears the marked wall cells of the changed-cells box; joints keep their other connections.
void wall_clear_marked();
// Deletes the wall run at the cursor (with ask: asks "Delete the wall indicated?" per
// direction of a joint, then completes walls and zones). 1 when a trace used the last slot.
int wall_delete(int ask);
// A cell of the grid painted in color_layer (not the background).
bool sketch_cell_marked(int32_t r, int32_t c);
// Paints a cell of the grid in color_layer (cells off the grid: nothing).
void sketch_cell_mark(int32_t r, int32_t c, int16_t color);
// Widens the changed-cells box to the cell.
void sketch_box_add(int32_t r, int32_t c);
// Resets color_layer to the background (a box drag's next step starts a new outline).
void sketch_marks_reset();
// The cells a step of a drawn path changed drawn again: where it was and where the cursor is now
// (through wall_cell_redraw_hook; without it the changed-cells box).
void wall_step_redraw(int32_t prev_row, int32_t prev_col);
// Installed by the window: redraws the changed-cells box (null: nothing drawn).
extern void (*wall_box_redraw_hook)();
// Installed by the window: redraws one cell (null: the changed-cells box is redrawn instead).
extern void (*wall_cell_redraw_hook)(int32_t row, int32_t col);
