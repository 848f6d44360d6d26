// Levels: the level list and the operations of the Level menu.
#include "model/Levelw.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

static void zone_free_hook(int32_t n) { zone_free(n); }
static int32_t zone_copy_hook(int32_t n, int32_t, int32_t) {
    Zone zone;
    if (!zone_get(&zone, n)) return 0;
    return zone_add(&zone);
}
static void path_free_hook(int32_t n) { path_free(n); }
static int32_t path_copy_hook(int32_t n, int32_t, int32_t) { return path_copy(n); }

LevelObjectHooks level_object_hooks[LEVEL_KIND_COUNT] = {
    {zone_free_hook, zone_copy_hook},  // LEVEL_KIND_ZONE
    {path_free_hook, path_copy_hook},  // LEVEL_KIND_PATH
};

void level_object_hooks_reset() {
    for (auto& h : level_object_hooks) h = {nullptr, nullptr};
    level_object_hooks[LEVEL_KIND_ZONE] = {zone_free_hook, zone_copy_hook};
    level_object_hooks[LEVEL_KIND_PATH] = {path_free_hook, path_copy_hook};
}

void level_list_reset() {
    level_lowest = level_highest = level_current = level_below = nullptr;
    level_count = 0;
    level_free_list = nullptr;
    level_copy_source = nullptr;
}

void level_insert(Level* below, float height) {
    sketch_layers_store(level_current);
    level_count++;
    int32_t n = level_count;
    Level* lv = level_free_list;
    if (lv) {
        level_free_list = lv->next;
        std::memset(lv, 0, sizeof *lv);
    } else {
        lv = static_cast<Level*>(project_record_alloc(sizeof(Level), "level"));
    }
    if (below) {
        lv->refHt = below->refHt + below->delHt;
        lv->delHt = height;
        lv->prev = below;
        lv->next = below->next;
        if (below->next)
            below->next->prev = lv;
        else
            level_highest = lv;
        below->next = lv;
    } else {
        lv->refHt = 0.0f;
        lv->delHt = 3.0f;
        if (level_lowest) {
            lv->next = level_lowest;
            level_lowest->prev = lv;
            level_lowest = lv;
        } else {
            level_count = 1;
            n = 1;
            level_lowest = level_highest = lv;
        }
    }
    lv->number = 1;
    std::snprintf(lv->name, sizeof lv->name, "<%d>", (int)n);
    lv->unit_refHt = default_units;
    lv->unit_delHt = default_units;
    level_current = lv;
    level_below = lv->prev;
    sketch_level_load(level_below, 1);
    sketch_layers_clear(0);
}

// Phantom key cells of the level above that stand on zones of the current level (or on no
// zone). Marks them in `counted` (one flag per key cell, in list order) and returns how many.
static int32_t level_phantoms_above(std::string& counted) {
    counted.clear();
    int32_t count = 0;
    Level* above = level_current->next;
    if (!above) return 0;
    for (LevelIcon* ic = above->icons; ic; ic = ic->next) {
        char hit = 0;
        if (ic->code == CELL_PHANTOM_ZONE) {
            int32_t z = ic->number;
            bool inside = sketch_cell_on_grid(ic->row, ic->col);
            if (z == ZONE_UNDEFINED && inside) {
                z = zone_layer[ic->row][ic->col];
                if (z == ZONE_UNDEFINED || z == 0) hit = 1;
            }
            for (int32_t r = 1; !hit && r < grid_rows - 1; r++)
                for (int32_t c = 1; !hit && c < grid_cols - 1; c++)
                    if (icon_layer[r][c] == CELL_ZONE && zone_layer[r][c] == z) hit = 1;
        }
        counted.push_back(hit);
        count += hit;
    }
    return count;
}

static void level_free_object(CellCode code, int32_t number) {
    uint16_t a = icon_attributes[code];
    LevelObjectKind kind;
    if (code == CELL_AHS)
        kind = LEVEL_KIND_AHS;
    else if (a & ATTR_PATH)
        kind = LEVEL_KIND_PATH;
    else if (a & ATTR_SOURCE)
        kind = LEVEL_KIND_CSS;
    else if (a & ATTR_DUCT_SEGMENT)
        kind = LEVEL_KIND_DUCT;
    else if (a & ATTR_JUNCTION)
        kind = LEVEL_KIND_JUNCTION;
    else if (code == CELL_ZONE)
        kind = LEVEL_KIND_ZONE;
    else if (code == CELL_ANNOTATION)
        kind = LEVEL_KIND_NOTE;
    else
        return;
    if (level_object_hooks[kind].free) level_object_hooks[kind].free(number);
}

// Occupancy schedules that refer to a zone drawn on the current level (each counted once).
static int32_t level_occupancy_refs() {
    int32_t refs = 0;
    for (OccupancySchedule* s = occupancy_schedule_list; s; s = s->next) {
        bool hit = false;
        for (int32_t i = 0; !hit && i < s->count; i++) {
            const Zone* z = s->zones ? s->zones[i] : nullptr;
            if (!z || z->number < 1) continue;
            for (int32_t r = 1; !hit && r < grid_rows - 1; r++)
                for (int32_t c = 1; !hit && c < grid_cols - 1; c++)
                    hit = icon_layer[r][c] == CELL_ZONE && object_layer[r][c] == z->number &&
                          model_list_at(zone_list, z->number) == z;
        }
        refs += hit;
    }
    return refs;
}

int level_delete_current() {
    if (!level_current) return 0;
    // Its zones would be freed under the schedules, and no later save would succeed.
    const int32_t refs = level_occupancy_refs();
    if (refs > 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Zones on this level are referenced by %d occupancy schedules.\n You must remove all "
                      "references to these zones before the level can be deleted.",
                      (int)refs);
        error_report(SEV_WARNING, __FILE__, __LINE__, text, "");
        return 0;
    }
    std::string counted;
    int32_t phantoms = level_phantoms_above(counted);
    char text[200];
    int answer;
    if (phantoms > 0) {
        std::snprintf(
            text, sizeof text,
            "Delete this level and convert \nthe %d phantom zone(s) above \nit to undefined zone(s)?",
            (int)phantoms);
        answer = message_box(text, "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION);
    } else {
        std::snprintf(text, sizeof text, "Delete current level '%s'?", level_current->name);
        answer = message_box(text, "VOZORAR2", BOX_YESNO | BOX_ICONSTOP);
    }
    if (answer != ANSWER_YES) return 0;

    Level* lv = level_current;
    if (phantoms > 0) {
        size_t i = 0;
        for (LevelIcon* ic = lv->next->icons; ic; ic = ic->next, i++) {
            if (counted[i]) {
                ic->code = CELL_ZONE;
                ic->number = ZONE_UNDEFINED;
            }
        }
    }

    sketch_layers_store(lv);
    for (LevelIcon* ic = lv->icons; ic; ic = ic->next)
        if (ic->number > 0) level_free_object(ic->code, ic->number);
    if (lv->icons) {
        LevelIcon* tail = lv->icons;
        while (tail->next) tail = tail->next;
        tail->next = icon_free_list;
        icon_free_list = lv->icons;
        lv->icons = nullptr;
    }

    Level* below = lv->prev;
    Level* above = lv->next;
    if (below && above) {
        below->next = above;
        above->prev = below;
        level_current = below;
    } else if (below) {
        below->next = nullptr;
        level_highest = below;
        level_current = below;
    } else if (above) {
        above->prev = nullptr;
        level_lowest = above;
        level_current = above;
    } else {
        level_lowest = level_highest = level_current = nullptr;
    }
    if (level_copy_source == lv) level_copy_source = nullptr;
    lv->prev = nullptr;
    lv->next = level_free_list;
    level_free_list = lv;
    level_count--;

    if (level_current) {
        level_below = level_current->prev;
        sketch_level_load(level_below, 1);
        sketch_level_load(level_current, 0);
    } else {
        level_below = nullptr;
        level_insert(nullptr, 0.0f);
    }
    project_modified = 1;
    return 1;
}

int level_go_up() {
    if (!level_current || !level_current->next) {
        message_beep();
        return 0;
    }
    sketch_layers_store(level_current);
    level_below = level_current;
    level_current = level_current->next;
    sketch_levels_step_up(level_current);
    return 1;
}

int level_go_down() {
    if (!level_current || !level_current->prev) {
        message_beep();
        return 0;
    }
    sketch_layers_store(level_current);
    level_current = level_current->prev;
    level_below = level_current->prev;
    sketch_levels_step_down(level_below);
    return 1;
}

void level_set_current(Level* level) {
    if (level_current) sketch_layers_store(level_current);
    level_current = level;
    level_below = level ? level->prev : nullptr;
    sketch_levels_show(level, level_below);
}

static void report_unrecognized(CellCode code) {
    std::string n = std::to_string((int)code);
    error_report(SEV_ERROR, __FILE__, __LINE__, "Unrecognized icon: ", n.c_str(), "");
}

static int32_t level_copy_record(LevelObjectKind kind, int32_t number, int32_t row, int32_t col) {
    return level_object_hooks[kind].copy ? level_object_hooks[kind].copy(number, row, col) : 0;
}

void level_copy_objects(Level* source) {
    sketch_layers_touched(0);
    sketch_layers_fill(source, 0);
    for (int32_t r = 1; r <= grid_rows - 2; r++) {
        for (int32_t c = 0; c < grid_cols; c++) {
            if (link_layer[r][c]) {
                link_layer[r][c] = 0;
                link_data_layer[r][c] = 0;
            }
            CellCode icon = icon_layer[r][c];
            if (icon && object_layer[r][c] > 0) {
                int32_t n = object_layer[r][c];
                uint16_t a = icon_attributes[icon];
                if (icon == CELL_AHS || icon == CELL_OCCUPANT) {
                    icon_layer[r][c] = 0;
                    object_layer[r][c] = 0;
                } else if (a & ATTR_PATH) {
                    object_layer[r][c] = level_copy_record(LEVEL_KIND_PATH, n, r, c);
                } else if (a & ATTR_SOURCE) {
                    object_layer[r][c] = level_copy_record(LEVEL_KIND_CSS, n, r, c);
                } else if (icon == CELL_ZONE) {
                    int32_t z = level_copy_record(LEVEL_KIND_ZONE, n, r, c);
                    object_layer[r][c] = z;
                    zone_layer[r][c] = z;
                } else if (icon == CELL_PHANTOM_ZONE || icon == CELL_AMBIENT) {
                    object_layer[r][c] = sublevel_zone_layer[r][c];
                    zone_layer[r][c] = sublevel_zone_layer[r][c];
                } else if (icon == CELL_ANNOTATION) {
                    object_layer[r][c] = level_copy_record(LEVEL_KIND_NOTE, n, r, c);
                } else {
                    report_unrecognized(icon);
                }
            }
            CellCode duct = duct_layer[r][c];
            if (duct) {
                uint16_t a = icon_attributes[duct];
                int32_t n = object_layer[r][c];
                if (a & ATTR_JUNCTION) {
                    if (n > 0) object_layer[r][c] = level_copy_record(LEVEL_KIND_JUNCTION, n, r, c);
                } else if (a & ATTR_DUCT_SEGMENT) {
                    if (n > 0) object_layer[r][c] = level_copy_record(LEVEL_KIND_DUCT, n, r, c);
                } else if (duct < CELL_DUCT_H || duct > CELL_DUCT_CROSS) {
                    report_unrecognized(duct);
                }
            }
        }
    }
    sketch_walls_complete(0);
    sketch_zones_fill(0, 1);
    sketch_ducts_complete(0);
    sketch_links_complete(0);
}

int level_scale_zone_volumes(Level* level, float factor) {
    Level* remembered = level_current;
    level_set_current(level);
    int32_t phantoms = 0;
    for (int32_t r = grid_rows - 2; r >= 1; r--) {
        for (int32_t c = grid_cols - 1; c >= 1; c--) {
            CellCode icon = icon_layer[r][c];
            int32_t n = object_layer[r][c];
            if (!(icon_attributes[icon] & ATTR_ZONE) || n <= 0) continue;
            if (icon == CELL_ZONE) {
                Zone* z = model_list_at(zone_list, n);
                if (z) z->Vol *= factor;
            } else if (icon == CELL_PHANTOM_ZONE) {
                phantoms++;
            }
        }
    }
    if (phantoms > 0) {
        char text[256];
        std::snprintf(
            text, sizeof text,
            "Volumes not adjusted of %d phantom zones found on this level.\nVolumes of zones referenced by "
            "phantom zones must be adjusted individually.",
            (int)phantoms);
        message_box(text, "VOZORAR2", BOX_OK);
    }
    level_set_current(remembered);
    return 0;
}

void level_renumber() {
    int32_t n = 0;
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        lv->number = ++n;
        if (lv->prev) lv->refHt = lv->prev->refHt + lv->prev->delHt;
    }
    if (level_relink_icons_hook) level_relink_icons_hook();
    if (level_current && level_current->next) {
        Level* here = level_current;
        level_set_current(here->next);
        if (level_relink_icons_hook) level_relink_icons_hook();
        level_set_current(here);
    }
}

static void level_paste(Level* below) {
    Level* source = level_copy_source;
    level_insert(below, source->delHt);
    level_copy_objects(source);
    sketch_layers_store(level_current);
}

int level_command(int32_t command) {
    switch (command) {
        case LEVEL_CMD_EDIT_DATA:
            level_copy_source = nullptr;
            return 1;
        case LEVEL_CMD_GOTO:
            return 1;
        case LEVEL_CMD_COPY:
            level_copy_source = level_current;
            return 1;
        case LEVEL_CMD_INSERT_ABOVE:
            level_copy_source = nullptr;
            level_insert(level_current, level_current->delHt);
            level_renumber();
            return 1;
        case LEVEL_CMD_INSERT_BELOW:
            level_copy_source = nullptr;
            level_insert(level_current->prev, level_current->delHt);
            level_renumber();
            return 1;
        case LEVEL_CMD_PASTE_ABOVE:
        case LEVEL_CMD_PASTE_BELOW:
            if (!level_copy_source) return 1;
            level_paste(command == LEVEL_CMD_PASTE_ABOVE ? level_current : level_current->prev);
            level_renumber();
            return 1;
        case LEVEL_CMD_DELETE:
            if (level_delete_current()) {
                level_copy_source = nullptr;
                level_renumber();
            }
            return 1;
        case LEVEL_CMD_GO_UP:
            level_go_up();
            return 1;
        case LEVEL_CMD_GO_DOWN:
            level_go_down();
            return 1;
        case LEVEL_CMD_TOP:
            level_set_current(level_highest);
            return 1;
        case LEVEL_CMD_BOTTOM:
            level_set_current(level_lowest);
            return 1;
        default:
            return 0;
    }
}
