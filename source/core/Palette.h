// The 40 colours the ZaroreDaz draws with, the colour numbers of the drawing's colour kinds
// and the display toggles that colour zones and ducts. color_background, color_draw_line and
// color_errors live with the layers (zaroredaz/Layers.h).
#pragma once
#include <cstdint>

constexpr int32_t palette_size = 40;

// Windows colour references (0x00BBGGRR) indexed by colour number 0..39.
extern const uint32_t palette[palette_size];

// The palette colour of a colour number; black for a number outside 0..39.
uint32_t palette_color(int32_t number);

// Colour numbers (0..39) of the drawing's colour kinds.
extern int16_t color_foreground;  // defined icons and walls
extern int16_t color_controls;    // control links with a node
extern int16_t color_undefined;   // icons without a record
extern int16_t color_sublevel;    // the level below, when revealed
extern int16_t color_flow_results;
extern int16_t color_ducts;
extern int16_t color_pressure_results;
extern int16_t color_highlight;  // found cells, deletion outlines

// Display toggles: nonzero paints a zone's cells / ducts and junctions in their own colours.
extern int16_t zone_coloring;
extern int16_t duct_coloring;

// Puts the colour numbers above and the two toggles back to their built-in values.
void palette_colors_reset();
