// The display switches of the ZaroreDaz besides the view mode (shell/AppState.h): revealing the
// level below, showing the control links, and the sketch of a control super element; and
// what each cell of the current level shows under them.
#pragma once
#include <cstdint>

// 1 draws the level below greyed under the current one.
extern int32_t reveal_level_below;
// 1 draws and describes the control-link layer.
extern int32_t show_control_links;
// 1 while the ZaroreDaz shows a control super element's own sketch.
extern int32_t super_node_sketch;

// Puts the three switches back to 0.
void display_mode_reset();

// Installed by the results unit: closes the open results file and, in Wind Pressure mode with
// pressures from a WPC file, frees the loaded WPC data. Null: nothing is open.
extern void (*results_close_hook)();

// Back to Normal mode from Results or Wind Pressure mode (nothing in Normal mode).
void results_mode_leave();

// Installs the stored-record hooks of paths and junctions: while the Wind Pressure view shows,
// a stored path's or terminal's wind pressure is recomputed at once for the source in use and
// repaint (when given) is called.
void wind_view_stored_hooks_install(void (*repaint)());

void reveal_below_toggle();
void control_links_toggle();
// Leaves Results and Wind Pressure mode; entering the sketch also shows the control links.
void super_node_sketch_toggle();

// One glyph of a cell: its code drawn in a colour number (index into the palette).
struct CellDraw {
    int32_t code;
    int32_t color;
};
constexpr int32_t cell_draw_max = 8;

// The glyphs of the set-0 cell at (row, col), in drawing order over its background: the level
// below in the sub-level colour when revealed; the icon, or without one the wall; the duct
// (in its own colours with duct colouring on, a crossing as two runs); the control link when
// links are shown. Returns how many were written into out (at most cell_draw_max); 0 for a
// cell off the grid or layers not allocated.
int32_t cell_draw_list(int32_t row, int32_t col, CellDraw out[cell_draw_max]);
