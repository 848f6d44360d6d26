#include "zaroredaz/ui/IconMenu.h"

#include "shell/AppState.h"
#include "core/Error.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Search.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/LevelCheck.h"
#include "zaroredaz/Walls.h"

bool icon_menu_item_enabled(int item, int32_t row, int32_t col) {
    if (!icon_layer || !cell_inside_grid(col, row, grid_cols, grid_rows)) return false;
    const int32_t i = icon_layer[row][col], w = wall_layer[row][col], d = duct_layer[row][col],
                  k = link_layer[row][col], z = zone_layer[row][col];
    const bool below = level_below != nullptr && sublevel_zone_layer != nullptr;
    const int32_t e = below ? sublevel_zone_layer[row][col] : 1;
    const bool marked = i || w || d || k;
    const bool occupied = marked || view_mode != VIEW_NORMAL;
    switch (item) {
        case ICON_ITEM_ZONE:
            return !occupied && z == 0;
        case ICON_ITEM_AMBIENT:
            return !occupied && (z == 0 || z == ZONE_AMBIENT);
        case ICON_ITEM_PHANTOM:
            return !occupied && z == 0 && e != ZONE_WALL;
        case ICON_ITEM_PATH:
            if (i || d || k || view_mode != VIEW_NORMAL) return false;
            if (w) return w == CELL_WALL_H || w == CELL_WALL_V;
            return below && e != ZONE_WALL && !(z == e && z != ZONE_UNDEFINED);
        case ICON_ITEM_SUPPLY:
        case ICON_ITEM_RETURN:
        case ICON_ITEM_SOURCE:
            return !occupied && z != ZONE_AMBIENT;
        case ICON_ITEM_AHS:
        case ICON_ITEM_EXPOSURE:
            return !occupied;
        case ICON_ITEM_NOTE:
            return !marked;
        default:
            return false;
    }
}

int icon_menu_command(void* owner, int item) {
    if (!icon_layer) return 0;
    sketch_layers_touched(0);
    const int32_t row = cursor_row, col = cursor_col;
    switch (item) {
        case ICON_ITEM_AMBIENT:
            icon_layer[row][col] = CELL_AMBIENT;
            sketch_zone_flood(row, col, ZONE_AMBIENT, zone_layer);
            zone_area_refresh();
            object_layer[row][col] = ZONE_AMBIENT;
            data_changed = 1;
            return ICON_DO_REPAINT | ICON_DO_NAVIGATOR | ICON_DO_CURSOR;
        case ICON_ITEM_PHANTOM: {
            icon_layer[row][col] = CELL_PHANTOM_ZONE;
            const int32_t b = level_below && sublevel_zone_layer ? sublevel_zone_layer[row][col] : 0;
            if (b <= 0) {
                sketch_zone_flood(row, col, ZONE_UNDEFINED, zone_layer);
            } else {
                sketch_zone_flood(row, col, b, zone_layer);
                zone_area_refresh();
                object_layer[row][col] = b;
            }
            data_changed = 1;
            return ICON_DO_REPAINT | ICON_DO_NAVIGATOR | ICON_DO_CURSOR;
        }
        case ICON_ITEM_ZONE:
            icon_layer[row][col] = CELL_ZONE;
            object_layer[row][col] = ZONE_UNDEFINED;
            data_changed = 1;
            sketch_zone_flood(row, col, ZONE_UNDEFINED, zone_layer);
            return ICON_DO_NAVIGATOR | ICON_DO_CURSOR;
        case ICON_ITEM_PATH:
        case ICON_ITEM_AHS:
        case ICON_ITEM_SUPPLY:
        case ICON_ITEM_RETURN: {
            if (item == ICON_ITEM_PATH && check_path_wall(row, col, 0)) return ICON_DO_CURSOR;
            const CellCode code = item == ICON_ITEM_PATH     ? CELL_PATH_SMALL
                                  : item == ICON_ITEM_AHS    ? CELL_AHS
                                  : item == ICON_ITEM_SUPPLY ? CELL_AHS_SUPPLY
                                                             : CELL_AHS_RETURN;
            icon_layer[row][col] = code;
            data_changed = 1;
            return ICON_DO_NAVIGATOR | ICON_DO_CURSOR;
        }
        case ICON_ITEM_SOURCE:
            if (species_count > 0)
                icon_layer[row][col] = CELL_SOURCE;
            else
                ERR_REPORT(SEV_ERROR,
                           "You must first define at least one Species prior to creating a source/sink.");
            return ICON_DO_CURSOR;
        case ICON_ITEM_EXPOSURE:
            if (species_count < 1)
                ERR_REPORT(
                    SEV_ERROR,
                    "You must first define at least one Species prior to creating an exposure element.");
            else if (zone_count < 1)
                ERR_REPORT(SEV_ERROR,
                           "You must first define at least one Zone prior to creating an exposure element.");
            else
                icon_layer[row][col] = CELL_OCCUPANT;
            return ICON_DO_CURSOR;
        case ICON_ITEM_NOTE:
            if (annotation_new_at_cursor(owner) > 0) {
                icon_layer[row][col] = CELL_ANNOTATION;
                return ICON_DO_NAVIGATOR | ICON_DO_CURSOR;
            }
            return ICON_DO_CURSOR;
        default:
            return 0;
    }
}

int sketch_open_record(void* owner) {
    if (!icon_layer) return 0;
    sketch_layers_touched(0);
    const int32_t row = cursor_row, col = cursor_col;
    const int32_t i = icon_layer[row][col];
    const uint16_t a = icon_attributes[i];
    const int32_t n = object_layer[row][col];
    const int32_t d = duct_layer[row][col];
    const int32_t k = link_layer[row][col];
    int32_t z = zone_layer[row][col];
    if (k && show_control_links) {
        // Control nodes and sensors open with the control unit.
        return ICON_DO_BEEP;
    }
    if (a & ATTR_PATH) {
        if (i >= CELL_PATH_SMALL && i <= CELL_PATH_FAN_H_AMBIENT) {
            if (n < 1)
                path_new_at_cursor(owner);
            else
                path_edit(owner, n);
        } else if (i == CELL_AHS_SUPPLY || i == CELL_AHS_RETURN) {
            if (n < 1)
                ahs_terminal_new_at_cursor(owner, i);
            else
                ahs_icon_edit(owner, i, n);
        } else if (i == CELL_AHS) {
            if (n < 1)
                ahs_new_at_cursor(owner);
            else
                ahs_icon_edit(owner, i, n);
        }
    } else if (a & ATTR_SOURCE) {
        if (n < 1)
            css_new_at_cursor(owner);
        else
            css_edit(owner, n);
    } else if (i == CELL_OCCUPANT && species_count > 0) {
        if (n < 1)
            exposure_new_at_cursor(owner);
        else
            exposure_edit(owner, n);
    } else if (i == CELL_ANNOTATION) {
        if (n < 1)
            annotation_new_at_cursor(owner);
        else
            annotation_edit(owner, n);
    } else if (d) {
        if (icon_attributes[d] & ATTR_JUNCTION) {
            if (n < 1)
                junction_new_at_cursor(owner);
            else
                junction_edit_at_cursor(owner);
        } else if (d >= CELL_DUCT_H && d <= CELL_DUCT_V_KEY) {
            if (n) return ICON_DO_BEEP;
            duct_new_at_cursor(owner);
            return ICON_DO_REPAINT;
        } else if (icon_attributes[d] & ATTR_DUCT_SEGMENT) {
            if (n < 1) return ICON_DO_BEEP;
            duct_edit(owner, n);
            return ICON_DO_REPAINT;
        }
    } else if ((a & ATTR_ZONE) || z >= 0) {
        if (z == 0) {
            icon_layer[row][col] = CELL_ZONE;
            object_layer[row][col] = ZONE_UNDEFINED;
            data_changed = 1;
            sketch_zone_flood(row, col, ZONE_UNDEFINED, zone_layer);
            z = zone_layer[row][col];
        }
        const int32_t below = level_below && sublevel_zone_layer ? sublevel_zone_layer[row][col] : 0;
        if (icon_layer[row][col] == CELL_AMBIENT ||
            (icon_layer[row][col] == CELL_PHANTOM_ZONE &&
             (!level_below || below == ZONE_UNDEFINED || below == 0 || below == ZONE_AMBIENT)))
            return ICON_DO_BEEP;
        if (z < 1)
            zone_new_at_cursor(owner);
        else
            zone_edit(owner, z);
        return ICON_DO_REPAINT;
    }
    return 0;
}

int32_t sketch_cell_find_kind() {
    if (!icon_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return -1;
    const int32_t row = cursor_row, col = cursor_col;
    const int32_t i = icon_layer[row][col];
    const uint16_t a = icon_attributes[i];
    const int32_t d = duct_layer[row][col];
    if (link_layer[row][col] && show_control_links) return FIND_CONTROL;
    if (a & ATTR_PATH) return i == CELL_AHS ? FIND_AHS : FIND_PATH;
    if (a & ATTR_SOURCE) return FIND_SOURCE;
    if (i == CELL_OCCUPANT && species_count > 0) return FIND_OCCUPANT;
    if (i == CELL_ANNOTATION) return -1;
    if (d) {
        if (icon_attributes[d] & ATTR_JUNCTION) return FIND_JUNCTION;
        if ((d >= CELL_DUCT_H && d <= CELL_DUCT_V_KEY) || (icon_attributes[d] & ATTR_DUCT_SEGMENT))
            return FIND_DUCT;
        return -1;
    }
    if ((a & ATTR_ZONE) || zone_layer[row][col] >= 0) return FIND_ZONE;
    return -1;
}
