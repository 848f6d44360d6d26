#include "shell/MenuRules.h"

#include <initializer_list>

#include "model/Levelw.h"
#include "zaroredaz/Layers.h"

namespace {

bool between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool layers_ready() { return icon_layer && sketch_cell_on_grid(cursor_row, cursor_col) && level_current; }

// No icon, wall or duct code at the cell of the current level.
bool cell_empty(int32_t r, int32_t c) { return !icon_layer[r][c] && !wall_layer[r][c] && !duct_layer[r][c]; }

int32_t zone_at(int32_t r, int32_t c) { return sketch_cell_on_grid(r, c) ? zone_layer[r][c] : 0; }

// Two sides of a path must be different spaces; an undefined zone (-2) or none (0) on both
// sides does not count as the same space.
bool sides_differ(int32_t a, int32_t b) { return a != b || a == ZONE_UNDEFINED || a == 0; }

bool paste_path(const ClipboardView& clip, int32_t r, int32_t c) {
    bool floor = clip.path_orientation == 3 || clip.path_orientation == 6;
    CellCode wall = wall_layer[r][c];
    // A path icon never shares its cell with a duct or a control link.
    if (duct_layer[r][c] || link_layer[r][c]) return false;
    if (!floor) {
        if (wall == CELL_WALL_H) return sides_differ(zone_at(r - 1, c), zone_at(r + 1, c));
        if (wall == CELL_WALL_V) return sides_differ(zone_at(r, c - 1), zone_at(r, c + 1));
        return false;
    }
    if (wall || !level_current->prev || !sublevel_wall_layer) return false;
    if (sublevel_wall_layer[r][c]) return false;
    return sides_differ(zone_layer[r][c], sublevel_zone_layer[r][c]);
}

}  // namespace

bool duct_cut_reaches_cursor(ClipboardView* clip) {
    int32_t r0 = clip->origin_row, c0 = clip->origin_col;
    if (!sketch_cell_on_grid(r0, c0)) return false;
    CellCode origin = duct_layer[r0][c0];
    // A closed ring of ducts would bring a pass back to where it started.
    const int64_t step_limit = (int64_t)grid_rows * grid_cols + 1;
    for (int dir0 : {-1, 1}) {
        int32_t e = between(origin, CELL_SEGMENT_UP, CELL_SEGMENT_LEFT) ? origin : clip->icon;
        bool along_row = e == CELL_SEGMENT_RIGHT || e == CELL_SEGMENT_LEFT;
        int32_t dir = dir0, r = r0, c = c0;
        for (int64_t step = 0; step < step_limit && sketch_cell_on_grid(r, c); ++step) {
            if (r == cursor_row && c == cursor_col) {
                clip->icon = e;
                return true;
            }
            CellCode code = duct_layer[r][c];
            if (along_row) {
                if (code == CELL_DUCT_H || code == CELL_DUCT_CROSS || code == CELL_SEGMENT_RIGHT ||
                    code == CELL_SEGMENT_LEFT) {
                    c += dir;
                } else if (code == CELL_DUCT_RD || code == CELL_DUCT_DL || code == CELL_DUCT_UL ||
                           code == CELL_DUCT_UR) {
                    if (code == CELL_DUCT_DL || code == CELL_DUCT_UR)
                        e = e == CELL_SEGMENT_RIGHT ? CELL_SEGMENT_DOWN : CELL_SEGMENT_UP;
                    else
                        e = e == CELL_SEGMENT_RIGHT ? CELL_SEGMENT_UP : CELL_SEGMENT_DOWN;
                    dir = (code == CELL_DUCT_RD || code == CELL_DUCT_DL) ? 1 : -1;
                    r += dir;
                    along_row = false;
                } else {
                    break;
                }
            } else {
                if (code == CELL_DUCT_V || code == CELL_DUCT_CROSS || code == CELL_SEGMENT_UP ||
                    code == CELL_SEGMENT_DOWN) {
                    r += dir;
                } else if (code == CELL_DUCT_RD || code == CELL_DUCT_DL || code == CELL_DUCT_UL ||
                           code == CELL_DUCT_UR) {
                    if (code == CELL_DUCT_DL || code == CELL_DUCT_UR)
                        e = e == CELL_SEGMENT_UP ? CELL_SEGMENT_LEFT : CELL_SEGMENT_RIGHT;
                    else
                        e = e == CELL_SEGMENT_UP ? CELL_SEGMENT_RIGHT : CELL_SEGMENT_LEFT;
                    dir = (code == CELL_DUCT_DL || code == CELL_DUCT_UL) ? -1 : 1;
                    c += dir;
                    along_row = true;
                } else {
                    break;
                }
            }
        }
    }
    return false;
}

bool paste_allowed(ClipboardView* clip) {
    if (!clip || clip->kind == CLIP_EMPTY || !layers_ready()) return false;
    if (clip->is_cut && level_current != clip->cut_level) return false;
    const int32_t r = cursor_row, c = cursor_col;
    const CellCode icon = icon_layer[r][c], duct = duct_layer[r][c];
    const int32_t zone = zone_layer[r][c];
    switch (clip->kind) {
        case CLIP_PATH:
            return paste_path(*clip, r, c);
        case CLIP_JUNCTION:
            if (clip->junction_type < 1)
                return between(duct, CELL_JUNCTION, CELL_JUNCTION_UPDOWN) && duct == clip->icon;
            return between(duct, CELL_TERMINAL, CELL_TERMINAL_DOWN);
        case CLIP_ZONE:
            return clip->is_cut && !icon && !duct && zone == clip->number;
        case CLIP_AHS:
            return clip->is_cut && cell_empty(r, c);
        case CLIP_SUPPLY:
        case CLIP_RETURN:
            return zone != ZONE_AMBIENT && (cell_empty(r, c) || icon == clip->icon);
        case CLIP_SOURCE:
            if (clip->is_cut) return zone == clip->number && !wall_layer[r][c] && !duct;
            return zone != ZONE_AMBIENT && (cell_empty(r, c) || icon == clip->icon);
        case CLIP_OCCUPANT:
            return cell_empty(r, c) || (icon == CELL_OCCUPANT && object_layer[r][c] == 0);
        case CLIP_ANNOTATION:
            return cell_empty(r, c) || icon == CELL_ANNOTATION;
        case CLIP_DUCT:
            if (!clip->is_cut)
                return (between(duct, CELL_DUCT_H, CELL_DUCT_V_KEY) ||
                        between(duct, CELL_SEGMENT_UP, CELL_SEGMENT_LEFT)) &&
                       object_layer[r][c] != -1;
            if (!between(duct, CELL_DUCT_H, CELL_DUCT_V_KEY)) return false;
            if (r == clip->origin_row && c == clip->origin_col) return false;
            return duct_cut_reaches_cursor(clip);
        default:
            return false;
    }
}

EditItems edit_items_state(ClipboardView* clip, bool deletion_tool) {
    EditItems items{};
    if (!layers_ready()) return items;
    const int32_t r = cursor_row, c = cursor_col;
    const CellCode icon = icon_layer[r][c], duct = duct_layer[r][c], wall = wall_layer[r][c];
    const CellCode link = link_layer[r][c];
    items.del = duct || icon || link || wall || deletion_tool;
    items.delete_network = duct || link;
    items.cut = icon || (icon_attributes[duct] & ATTR_DUCT_SEGMENT);
    items.copy = items.cut || between(duct, CELL_JUNCTION, CELL_TERMINAL_DOWN);
    if (icon == CELL_AHS || (icon_attributes[icon] & ATTR_ZONE)) items.copy = false;
    items.paste = paste_allowed(clip);
    return items;
}

ResultsItems results_items_state(const ResultsView& results, int32_t view_mode, int32_t results_available,
                                 int32_t wind_pressure_type, int32_t pfsave, int32_t zcsave,
                                 int32_t exposures) {
    ResultsItems items{};
    const bool open = view_mode == 1 && results_available && results.file_open;
    if (open) {
        items.export_results = items.shaft_report = true;
        items.plot_airflow = results.zone_flows && results.sim_af == 1 && pfsave;
        items.plot_contaminants = results.zone_concentrations && results.sim_mf > 1 && zcsave;
        items.plot_exposure = items.plot_contaminants && exposures > 0;
    }
    const bool transient = open && ((results.sim_af == 1 && results.sim_mf != 3) || results.sim_mf == 2);
    items.step_navigation = transient || wind_pressure_type > 0;
    items.go_to_date = items.step_navigation && view_mode != 2;
    return items;
}

int32_t wind_type_checked(int32_t type, bool weather_file_named, bool wpc_supplies_pressures) {
    if (type == 1 && !weather_file_named) return 0;
    if (type == 2 && !wpc_supplies_pressures) return 0;
    return type;
}
