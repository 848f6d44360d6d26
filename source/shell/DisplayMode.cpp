#include "shell/DisplayMode.h"

#include "shell/AppState.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "schedules/WindPressure.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

int32_t reveal_level_below = 0;
int32_t show_control_links = 0;
int32_t super_node_sketch = 0;
void (*results_close_hook)() = nullptr;

void display_mode_reset() {
    reveal_level_below = 0;
    show_control_links = 0;
    super_node_sketch = 0;
    results_close_hook = nullptr;
}

void results_mode_leave() {
    if (view_mode == VIEW_NORMAL) return;
    if (results_close_hook) results_close_hook();
    // Leaving the Wind Pressure view releases the WPC data it loaded.
    if (view_mode == VIEW_WIND_PRESSURE && wpc_use_pressures) read_wpc_file(&wpc_settings, 0);
    view_mode = VIEW_NORMAL;
}

static void (*wind_view_repaint)() = nullptr;

static void wind_view_path_stored(FlowPath* path) {
    if (view_mode != VIEW_WIND_PRESSURE) return;
    path_wind_pressure_update(path, wind_pressure_type);
    if (wind_view_repaint) wind_view_repaint();
}

static void wind_view_junction_stored(Junction* junction) {
    if (view_mode != VIEW_WIND_PRESSURE) return;
    terminal_wind_pressure_update(junction, wind_pressure_type);
    if (wind_view_repaint) wind_view_repaint();
}

void wind_view_stored_hooks_install(void (*repaint)()) {
    wind_view_repaint = repaint;
    path_stored_hook = wind_view_path_stored;
    junction_stored_hook = wind_view_junction_stored;
}

void reveal_below_toggle() { reveal_level_below = !reveal_level_below; }

void control_links_toggle() { show_control_links = !show_control_links; }

void super_node_sketch_toggle() {
    results_mode_leave();
    if (super_node_sketch == 0) {
        super_node_sketch = 1;
        show_control_links = 1;
    } else {
        super_node_sketch = 0;
    }
}

namespace {

// Colour of segment n: -1 when it has none or does not exist.
int32_t segment_color(int32_t n) {
    const DuctSegment* s = model_list_at(duct_list, n);
    return s ? s->color : -1;
}

int32_t junction_color(int32_t n) {
    const Junction* j = model_list_at(junction_list, n);
    return j ? j->color : -1;
}

// Colour of one run through a crossing, from the number its neighbour carries.
int32_t crossing_run_color(int32_t n) {
    if (n == 0) return color_undefined;
    int32_t c = segment_color(n);
    return c >= 0 ? c : color_ducts;
}

int32_t duct_color(int32_t code, int32_t n) {
    if (n == 0) return color_undefined;
    if (!duct_coloring) return color_ducts;
    int32_t c = -1;
    if (code >= CELL_JUNCTION && code <= CELL_TERMINAL_DOWN)
        c = junction_color(n);
    else if ((code >= CELL_DUCT_H && code <= CELL_DUCT_UR) ||
             (code >= CELL_SEGMENT_UP && code <= CELL_SEGMENT_LEFT))
        c = segment_color(n);
    return c >= 0 ? c : color_ducts;
}

}  // namespace

int32_t cell_draw_list(int32_t row, int32_t col, CellDraw out[cell_draw_max]) {
    if (!icon_layer || !sketch_cell_on_grid(row, col)) return 0;
    int32_t k = 0;
    auto put = [&](int32_t code, int32_t color) {
        if (code != 0 && k < cell_draw_max) out[k++] = CellDraw{code, color};
    };
    if (reveal_level_below && sublevel_icon_layer) {
        int32_t icon = sublevel_icon_layer[row][col];
        put(icon ? icon : sublevel_wall_layer[row][col], color_sublevel);
        put(sublevel_duct_layer[row][col], color_sublevel);
        put(sublevel_link_layer[row][col], color_sublevel);
    }
    int32_t icon = icon_layer[row][col];
    if (icon) {
        int32_t n = object_layer[row][col];
        bool defined = (icon_attributes[icon] & ~ATTR_CONNECT & ~ATTR_WALL_JOINT) == 0 || n > 0 || n == -1;
        put(icon, defined ? color_foreground : color_undefined);
    } else {
        put(wall_layer[row][col], color_foreground);
    }
    int32_t duct = duct_layer[row][col];
    if (duct) {
        int32_t n = object_layer[row][col];
        if (duct == CELL_DUCT_CROSS && n != 0 && duct_coloring && col > 0 && row > 0) {
            int32_t left = object_layer[row][col - 1], up = object_layer[row - 1][col];
            if (left != 0 && up != 0 && segment_color(left) < 0 && segment_color(up) < 0) {
                put(duct, color_ducts);
            } else {
                put(CELL_DUCT_H, crossing_run_color(left));
                put(CELL_DUCT_V, crossing_run_color(up));
            }
        } else {
            put(duct, duct_color(duct, n));
        }
    }
    int32_t link = link_layer[row][col];
    if (show_control_links && link)
        put(link, link_data_layer[row][col] != 0 ? color_controls : color_undefined);
    return k;
}
