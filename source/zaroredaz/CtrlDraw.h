// Control links on the current level: laying a link the user drew (the marked cells of the
// changed-cells box), tracing links to number their cells and connect their targets, and
// highlighting links and nodes for a deletion.
#pragma once
#include <cstdint>

// After a one-cell step of the cursor from (prev_row, prev_col) while a link is drawn: grows
// or shrinks the marked path; a step that would touch the path from the side beeps and puts
// the cursor back.
void ctrl_link_track_mouse(int32_t prev_col, int32_t prev_row);
// Writes the link of the marked path from (start_row, start_col) to (end_row, end_col).
// 0 laid; 1 refused (reported, offending cells in the error colour, nothing written).
int ctrl_link_lay(int32_t start_row, int32_t start_col, int32_t end_row, int32_t end_col);
// One step along a link (1 up, 2 right, 4 down, 8 left): the next direction, or 0 at its end.
int ctrl_link_step(int direction, int32_t* row, int32_t* col);
// Follows a link from the cell in the direction. node >= 0 numbers its cells and connects
// its target; node < 0 highlights it.
void ctrl_link_trace(int direction, int32_t row, int32_t col, int32_t node);
// Traces every link that leaves the sensor glyph or node cell at (row, col).
void ctrl_node_trace_links(int32_t row, int32_t col, int32_t node);
// Traces the links of every sensor and defined node of the current layers.
void ctrl_links_retrace();
// 1 for a sensor glyph; for a node cell the sides with a link leaving or arriving; else 0.
int ctrl_node_link_count(int32_t row, int32_t col);
// Highlights the link through the cell: 1, or 0 (a beep) where more than two ways lead on.
int ctrl_link_highlight(int32_t row, int32_t col, int redraw);
// Highlights the links leaving the node (and with `arriving` those arriving) and the node.
void ctrl_node_highlight(int32_t row, int32_t col, int arriving, int redraw);
