// The user's preferences in the configuration file "Zefrin.cfg" of the data folder: read once
// at start-up, written by the Options sheet's "Save".
//
// Settings the file carries that other units own: default_units, default_flow_units,
// default_temperature, temperature_unit (model/ModelList.h), cell_sizes and cell_size_count
// (zaroredaz/Glyphs.h), zone_coloring and duct_coloring (core/Palette.h); the colour
// kinds' globals color_* (core/Palette.h, zaroredaz/Layers.h) take the selected palette.
#pragma once
#include <cstdint>

constexpr int32_t CONVERTER_PATH_SIZE = 260;

// Path of the EWC-to-WPC converter program; "null" when there is none.
extern char converter_path[CONVERTER_PATH_SIZE];
// Cells moved by Shift + arrow key.
extern int16_t cell_jump;
// Floating status window on (1) or off (0).
extern int16_t floating_status_on;
// Result lines: 0 flow only, 1 pressure and flow, 2 pressure only.
extern uint8_t result_lines;
// Time steps moved by a results time jump.
extern int16_t results_step_count;
// Nonzero: the main window opens maximized.
extern int16_t maximize_at_start;

// The eleven colour kinds, in the order of the file and of palette_colors.
enum PaletteKind : int32_t {
    PALETTE_FOREGROUND,
    PALETTE_BACKGROUND,
    PALETTE_CONTROLS,
    PALETTE_UNDEFINED,
    PALETTE_DRAW_LINE,
    PALETTE_SUBLEVEL,
    PALETTE_FLOW_RESULTS,
    PALETTE_DUCTS,
    PALETTE_PRESSURE_RESULTS,
    PALETTE_ERRORS,
    PALETTE_HIGHLIGHT,
    PALETTE_KIND_COUNT
};
constexpr int32_t PALETTE_COUNT = 4;  // 0 built in and fixed, 1 to 3 the user's

// Colour numbers (0..39) per colour kind and palette.
extern uint16_t palette_colors[PALETTE_KIND_COUNT][PALETTE_COUNT];
extern const uint16_t palette_colors_builtin[PALETTE_KIND_COUNT][PALETTE_COUNT];
// The palette in use, 0..3.
extern uint8_t selected_palette;

// The offered cell sizes a configuration may choose from, in increasing order.
extern const int32_t cell_sizes_builtin[7];

// The default temperature as the file may hold it: kelvin, moved into the range the reader
// accepts (default_temperature_min .. max) when it lies outside.
float config_temperature_clamp(float kelvin);

// Puts every setting the file carries back to its built-in value (the colour kinds' globals
// are not touched until a palette is applied).
void config_reset();
// The eleven colour globals take the colours of selected_palette.
void config_palette_apply();
// Data folder + "Zefrin.cfg".
void config_file_path(char* out);

// Reads the configuration file: every value found valid replaces its setting; problems are
// reported (to the log before message boxes are enabled) and leave the built-in values. A file
// holding a NUL character is refused whole, with the token reader's ERROR.
void read_config_file();
// Writes every setting as a version "2.4" file, through a scratch file that replaces it only
// when complete. ERROR "Could not open ZEFRIN.CFG." when the file or its scratch cannot be
// opened, " Failed to write " + path when a write fails; the old file then stays.
void write_config_file();
