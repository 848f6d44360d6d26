// The colour table and the colour settings of the drawing.
#include "core/Palette.h"

#define COLOR_RGB(r, g, b) ((uint32_t)(r) | ((uint32_t)(g) << 8) | ((uint32_t)(b) << 16))

// clang-format off
const uint32_t palette[palette_size] = {
    COLOR_RGB(0, 0, 0),       COLOR_RGB(128, 0, 0),     COLOR_RGB(255, 0, 0),     COLOR_RGB(255, 65, 227),
    COLOR_RGB(243, 121, 121), COLOR_RGB(170, 85, 0),    COLOR_RGB(255, 102, 0),   COLOR_RGB(255, 153, 0),
    COLOR_RGB(255, 204, 0),   COLOR_RGB(255, 204, 153), COLOR_RGB(51, 51, 0),     COLOR_RGB(128, 128, 0),
    COLOR_RGB(153, 204, 0),   COLOR_RGB(255, 255, 0),   COLOR_RGB(255, 255, 153), COLOR_RGB(0, 51, 0),
    COLOR_RGB(0, 128, 0),     COLOR_RGB(51, 153, 102),  COLOR_RGB(0, 255, 0),     COLOR_RGB(204, 255, 204),
    COLOR_RGB(0, 51, 102),    COLOR_RGB(0, 128, 128),   COLOR_RGB(51, 204, 204),  COLOR_RGB(0, 255, 255),
    COLOR_RGB(204, 255, 255), COLOR_RGB(0, 0, 128),     COLOR_RGB(0, 0, 255),     COLOR_RGB(51, 102, 255),
    COLOR_RGB(0, 204, 255),   COLOR_RGB(204, 255, 255), COLOR_RGB(51, 51, 153),   COLOR_RGB(102, 102, 153),
    COLOR_RGB(128, 0, 128),   COLOR_RGB(153, 51, 102),  COLOR_RGB(204, 153, 255), COLOR_RGB(51, 51, 51),
    COLOR_RGB(128, 128, 128), COLOR_RGB(150, 150, 150), COLOR_RGB(192, 192, 192), COLOR_RGB(255, 255, 255),
};
// clang-format on

int16_t color_foreground = 0;
int16_t color_controls = 15;
int16_t color_undefined = 1;
int16_t color_sublevel = 37;
int16_t color_flow_results = 17;
int16_t color_ducts = 26;
int16_t color_pressure_results = 3;
int16_t color_highlight = 13;
int16_t zone_coloring = 0;
int16_t duct_coloring = 0;

uint32_t palette_color(int32_t number) { return number >= 0 && number < palette_size ? palette[number] : 0; }

void palette_colors_reset() {
    color_foreground = 0;
    color_controls = 15;
    color_undefined = 1;
    color_sublevel = 37;
    color_flow_results = 17;
    color_ducts = 26;
    color_pressure_results = 3;
    color_highlight = 13;
    zone_coloring = 0;
    duct_coloring = 0;
}
