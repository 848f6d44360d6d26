#include "app/Options.h"

#include <cstring>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Zones.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

OptionsWork options_work{};
int32_t options_changed = 0;

void options_work_fill() {
    OptionsWork& w = options_work;
    w.units = default_units;
    w.flow_units = default_flow_units;
    w.temperature = default_temperature;
    w.temperature_unit = temperature_unit;
    std::memcpy(w.cell_sizes, cell_sizes, sizeof w.cell_sizes);
    w.cell_size_count = cell_size_count;
    w.cell_jump = cell_jump;
    w.time_jump = results_step_count;
    w.maximize = maximize_at_start;
    w.zone_coloring = zone_coloring;
    w.duct_coloring = duct_coloring;
    w.floating_status = floating_status_on;
    std::memcpy(w.palettes, palette_colors, sizeof w.palettes);
    w.result_lines = result_lines;
    w.cols = (int16_t)grid_cols;
    w.rows = (int16_t)grid_rows;
    w.shift_h = w.shift_v = 0;
    w.low_row = grid_rows;
    w.high_row = 0;
    w.low_col = grid_cols;
    w.high_col = 0;
}

void options_extent_compute() {
    OptionsWork& w = options_work;
    if (level_current) sketch_layers_store(level_current);
    w.low_row = grid_rows;
    w.high_row = 0;
    w.low_col = grid_cols;
    w.high_col = 0;
    for (Level* lv = level_lowest; lv; lv = lv->next)
        for (LevelIcon* k = lv->icons; k; k = k->next) {
            if (k->row < w.low_row) w.low_row = k->row;
            if (k->row > w.high_row) w.high_row = k->row;
            if (k->col < w.low_col) w.low_col = k->col;
            if (k->col > w.high_col) w.high_col = k->col;
        }
}

int options_has_icons() { return options_work.high_row > 0 || options_work.high_col > 0; }

int32_t options_width_min() {
    const int32_t need = options_work.high_col + 2;
    return need > 66 ? need : 66;
}
int32_t options_height_min() {
    const int32_t need = options_work.high_row + 2;
    return need > 58 ? need : 58;
}
int32_t options_shift_h_min() { return options_has_icons() ? 1 - options_work.low_col : 0; }
int32_t options_shift_h_max() {
    return options_has_icons() ? options_work.cols - options_work.high_col - 2 : 0;
}
int32_t options_shift_v_min() { return options_has_icons() ? 1 - options_work.low_row : 0; }
int32_t options_shift_v_max() {
    return options_has_icons() ? options_work.rows - options_work.high_row - 2 : 0;
}

int16_t options_shift_even(int16_t shift) { return (int16_t)(shift - shift % 2); }

int options_grid_check() {
    const OptionsWork& w = options_work;
    const int64_t cells = (int64_t)w.rows * (int64_t)w.cols;
    // The layers are addressed with 32-bit sizes (4 bytes a cell in the integer layers).
    if (w.rows < 3 || w.cols < 3 || cells * 4 > INT32_MAX) {
        ERR_REPORT(SEV_ERROR, "Insufficient memory for a ZaroreDaz of ", fmt_long(w.rows), " x ",
                   fmt_long(w.cols), " cells");
        return 1;
    }
    if (!options_has_icons()) return 0;
    const bool fits = w.low_row + w.shift_v >= 1 && w.high_row + w.shift_v <= w.rows - 2 &&
                      w.low_col + w.shift_h >= 1 && w.high_col + w.shift_h <= w.cols - 2;
    if (!fits) {
        ERR_REPORT(SEV_ERROR, "The drawing does not fit on a ZaroreDaz of ", fmt_long(w.cols), " x ",
                   fmt_long(w.rows), " cells shifted by ", fmt_long(w.shift_h), ", ", fmt_long(w.shift_v));
        return 1;
    }
    return 0;
}

void config_collect_cell_sizes(const bool ticked[7]) {
    int32_t n = 0;
    for (int i = 0; i < 7; i++)
        if (ticked[i]) options_work.cell_sizes[n++] = cell_sizes_builtin[i];
    for (int i = n; i < 7; i++) options_work.cell_sizes[i] = 0;
    options_work.cell_size_count = n;
}

namespace {

// New layers for the working grid; on failure the old grid is allocated again and 1 returned.
int grid_resize(int32_t rows, int32_t cols) {
    const int32_t old_rows = grid_rows, old_cols = grid_cols;
    sketch_arrays_free();
    grid_rows = rows;
    grid_cols = cols;
    if (sketch_arrays_try_alloc() == 0) return 0;
    ERR_REPORT(SEV_ERROR, "Insufficient memory for a ZaroreDaz of ", fmt_long(rows), " x ", fmt_long(cols),
               " cells");
    grid_rows = old_rows;
    grid_cols = old_cols;
    sketch_arrays_alloc();
    return 1;
}

void levels_reload() {
    if (!level_current) return;
    sketch_level_load(level_current, 0);
    sketch_level_load(level_current->prev, 1);
}

void temperatures_reset(float kelvin) {
    int32_t zones = 0, junctions = 0, terminals = 0;
    for (int32_t n = 1; n <= zone_count; n++)
        if (model_list_at(zone_list, n)) zones++;
    for (int32_t n = 1; n <= junction_count; n++)
        if (Junction* j = model_list_at(junction_list, n))
            (j->type != JUNCTION_TYPE_JUNCTION ? terminals : junctions)++;
    const unsigned style = BOX_YESNO | BOX_ICONQUESTION;
    const bool set_zones =
        zones > 0 && message_box("Reset temperatures for existing zones?", "VOZORAR2", style) == ANSWER_YES;
    const bool set_junctions = junctions > 0 && message_box("Reset temperatures for existing junctions?",
                                                            "VOZORAR2", style) == ANSWER_YES;
    const bool set_terminals = terminals > 0 && message_box("Reset temperatures for existing terminals?",
                                                            "VOZORAR2", style) == ANSWER_YES;
    if (set_zones)
        for (int32_t n = 1; n <= zone_count; n++)
            if (Zone* z = model_list_at(zone_list, n)) z->T0 = kelvin;
    for (int32_t n = 1; n <= junction_count; n++) {
        Junction* j = model_list_at(junction_list, n);
        if (!j) continue;
        const bool terminal = j->type != JUNCTION_TYPE_JUNCTION;
        if ((terminal && set_terminals) || (!terminal && set_junctions)) j->T0 = kelvin;
    }
}

}  // namespace

int config_apply() {
    OptionsWork& w = options_work;
    if (level_current) sketch_layers_store(level_current);
    if (options_grid_check()) return 1;
    if ((w.rows != grid_rows || w.cols != grid_cols) && grid_resize(w.rows, w.cols)) {
        levels_reload();
        return 1;
    }
    if (w.shift_h || w.shift_v) {
        for (Level* lv = level_lowest; lv; lv = lv->next)
            for (LevelIcon* k = lv->icons; k; k = k->next) {
                k->row = (int16_t)(k->row + w.shift_v);
                k->col = (int16_t)(k->col + w.shift_h);
            }
        w.low_row += w.shift_v;
        w.high_row += w.shift_v;
        w.low_col += w.shift_h;
        w.high_col += w.shift_h;
        w.shift_h = w.shift_v = 0;
    }
    if (cursor_col > grid_cols - 2 || cursor_row > grid_rows - 2) {
        view_row = view_col = 0;
        sketch_cursor_set(1, 1);
    }
    levels_reload();

    const float kelvin = config_temperature_clamp(w.temperature);
    if (kelvin != default_temperature) temperatures_reset(kelvin);

    default_units = w.units;
    default_flow_units = w.flow_units;
    default_temperature = kelvin;
    temperature_unit = w.temperature_unit;
    maximize_at_start = w.maximize;
    std::memcpy(cell_sizes, w.cell_sizes, sizeof cell_sizes);
    cell_size_count = w.cell_size_count;
    cell_jump = w.cell_jump;
    zone_coloring = w.zone_coloring;
    duct_coloring = w.duct_coloring;
    floating_status_on = w.floating_status;
    std::memcpy(palette_colors, w.palettes, sizeof palette_colors);
    config_palette_apply();
    result_lines = w.result_lines;
    results_step_count = w.time_jump;
    return 0;
}
