#include "zaroredaz/Bsketch.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/Error.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "zaroredaz/Layers.h"

namespace {

// The zone record of the cell's zone number when that is 1 or more, else none.
Zone* defined_zone_at(int32_t row, int32_t col) {
    const int32_t z = zone_layer[row][col];
    return z >= 1 ? model_list_at(zone_list, z) : nullptr;
}

void level_warning(const char* kind, int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", (int)number);
    ERR_REPORT(SEV_WARNING, "Possible level error for ", kind, " ", text, " fixed");
}

}  // namespace

void path_fix_level(int32_t number, int32_t row, int32_t col) {
    const CellCode icon = icon_layer[row][col];
    if (icon == CELL_AHS) return;
    FlowPath* path = model_list_at(path_list, number);
    if (!path) return;
    if (icon == CELL_AHS_SUPPLY) {
        path->to_zone = defined_zone_at(row, col);
    } else if (icon == CELL_AHS_RETURN) {
        path->from_zone = defined_zone_at(row, col);
    } else {
        path_link_zones(path, row, col);
        if (path->from_zone != &ambient_zone && path->to_zone != &ambient_zone) {
            path->flags &= (uint16_t)~PATH_WIND;
            path->wind_profile = nullptr;
            path->wPmod = 0.0f;
            path->wPset = 0.0f;
            path->wazm = -1.0f;
        }
    }
    if (path->level != level_current) {
        level_warning("path", number);
        path->level = level_current;
    }
    path_members_follow(path);
}

void zone_fix_level(int32_t number, int32_t row, int32_t col) {
    if (icon_layer[row][col] != CELL_ZONE) return;
    Zone* zone = model_list_at(zone_list, number);
    if (!zone || zone->level == level_current) return;
    level_warning("zone", number);
    zone->level = level_current;
}

void css_link_zone(int32_t number, int32_t row, int32_t col) {
    Css* css = model_list_at(css_list, number);
    if (css) css->zone = defined_zone_at(row, col);
}

namespace {

void relink_cell(int32_t r, int32_t c) {
    const int32_t n = object_layer[r][c];
    if (n <= 0) return;
    const CellCode icon = icon_layer[r][c];
    const uint16_t a = icon_attributes[icon];
    if (icon) {
        if (a & ATTR_PATH)
            path_fix_level(n, r, c);
        else if (a & ATTR_ZONE)
            zone_fix_level(n, r, c);
        else if (a & ATTR_SOURCE)
            css_link_zone(n, r, c);
    } else if (icon_attributes[duct_layer[r][c]] & ATTR_DUCT_SEGMENT) {
        duct_link_junctions(n, r, c);
    }
}

void relink_junction(int32_t r, int32_t c) {
    if (object_layer[r][c] > 0 && (icon_attributes[duct_layer[r][c]] & ATTR_JUNCTION))
        junction_link_zone(object_layer[r][c], r, c);
}

// level_relink_icons on a level just loaded: only its key cells hold icons, segments and
// junctions, so its list names every cell to visit (in the grid's order).
void level_relink_loaded(Level* level) {
    if (!icon_layer) return;
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (LevelIcon* p = level->icons; p; p = p->next)
        if (sketch_cell_on_grid(p->row, p->col)) cells.emplace_back(p->row, p->col);
    // A stored list is in the grid's order already.
    if (!std::is_sorted(cells.begin(), cells.end())) std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    for (const auto& cell : cells) relink_cell(cell.first, cell.second);
    for (const auto& cell : cells) relink_junction(cell.first, cell.second);
}

}  // namespace

void level_relink_icons() {
    if (!level_current || !icon_layer) return;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) relink_cell(r, c);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) relink_junction(r, c);
}

void building_relink_levels() {
    Level* here = level_current;
    if (!here) return;
    DuctEndsIndex ends;
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        level_set_current(lv);
        level_relink_loaded(lv);
    }
    level_set_current(here);
}
