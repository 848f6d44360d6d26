// Zones: records, the zone list and the zone operations at the ZaroreDaz cursor.
#include "model/Zones.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/Level.h"
#include "schedules/Schedules.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

Zone** ZnLst = nullptr;
int32_t zone_count = 0;
int32_t zone_capacity = 0;
Zone* zone_free_list = nullptr;
const ModelListKind zone_list_kind = {"ZnLst", "zone",        MODEL_LIST_GROWTH, "Could not get zone ",
                                      nullptr, CLIP_KIND_NONE};
const ModelList<Zone> zone_list = {&ZnLst, &zone_count, &zone_capacity, &zone_free_list, &zone_list_kind};

static Zone ambient_zone_default() {
    Zone z;
    std::memset(&z, 0, sizeof z);
    z.number = -1;
    std::strcpy(z.name, "ambt");
    return z;
}
Zone ambient_zone = ambient_zone_default();

Species** Ctm = nullptr;
int32_t ctm_count = 0;
int32_t h2o_index = -1;
PoolBlock* cblock = nullptr;

// Answers Cancel where no window installed the sheet, so no record is stored half filled.
static bool zone_sheet_cancel(void*, Zone*) { return false; }
bool (*zone_sheet_hook)(void* parent, Zone* zone) = zone_sheet_cancel;

void zones_reset() {
    model_list_release(zone_list, "ZnLst");
    ambient_zone = ambient_zone_default();
    Ctm = nullptr;
    ctm_count = 0;
    h2o_index = -1;
    if (cblock) cblock = pool_free(cblock, "cblock");
    zone_sheet_hook = zone_sheet_cancel;
}

float* cblock_floats(const char* tag) {
    if (!cblock) cblock = pool_create(CBLOCK_BLOCK, "cblock");
    return static_cast<float*>(pool_alloc(&cblock, sizeof(float) * (size_t)ctm_count, tag));
}

bool zone_one_d_defaults(Zone* zone) {
    if (zone->axis <= 0 || zone->cell_size != 0.0f || zone->disp_coef != 0.0f) return false;
    zone->cell_size = 0.1f;
    zone->disp_coef = 0.1f;
    return true;
}

void zone_init(Zone* zone) {
    std::memset(zone, 0, sizeof *zone);
    zone->flags = ZONE_VARIABLE_PRESSURE | ZONE_VARIABLE_CONC;
    zone->T0 = default_temperature;
    zone->cell_size = 0.1f;
    zone->disp_coef = 0.1f;
    zone->color = -1;
    zone->unit_extra = default_units;
    zone->unit_volume = default_units;
    zone->unit_temperature = (int16_t)(default_units + 2);
    zone->unit_pressure = default_units;
    if (ctm_count > 0) {
        zone->CC0 = cblock_floats("CC0");
        for (int32_t k = 0; k < ctm_count; k++) zone->CC0[k] = Ctm && Ctm[k] ? Ctm[k]->CCdef : 0.0f;
    }
}

int zone_get(Zone* out, int32_t number) {
    if (!model_list_get(zone_list, out, number)) return 0;
    if (ctm_count > 0 && out->CC0) {
        const float* stored = out->CC0;
        out->CC0 = cblock_floats("zone_get_CC0");
        std::memcpy(out->CC0, stored, sizeof(float) * (size_t)ctm_count);
    }
    return 1;
}

Zone* zone_put(const Zone* zone, int32_t number) { return model_list_put(zone_list, zone, number); }

int32_t zone_add(Zone* zone) {
    zone->level = level_current;
    return model_list_add(zone_list, zone);
}

void zone_free(int32_t number) { model_list_free(zone_list, number); }

void zone_free_list_reset() { model_list_free_list_reset(zone_list); }

Zone* zone_from_number(int32_t number) {
    if (number == -1) return &ambient_zone;
    if (number >= 1) return model_list_at(zone_list, number);
    return nullptr;
}

int32_t zone_new_at_cursor(void* parent) {
    sketch_layers_touched(0);
    Zone zone;
    zone_init(&zone);
    if (!zone_sheet_hook || !zone_sheet_hook(parent, &zone)) return 0;
    int32_t n = zone_add(&zone);
    object_layer[cursor_row][cursor_col] = n;
    sketch_zone_flood(cursor_row, cursor_col, n, zone_layer);
    zone_area_refresh();
    return n;
}

int zone_edit(void* parent, int32_t number) {
    Zone zone;
    if (!zone_get(&zone, number)) return 0;
    if (!zone_sheet_hook || !zone_sheet_hook(parent, &zone)) return 0;
    zone_put(&zone, number);
    return 1;
}

int32_t zone_occupancy_refs(int32_t number) {
    int32_t refs = 0;
    for (OccupancySchedule* s = occupancy_schedule_list; s; s = s->next) {
        for (int32_t i = 0; i < s->count; i++) {
            if (s->zones && s->zones[i] && s->zones[i]->number == number) {
                refs++;
                break;
            }
        }
    }
    return refs;
}

// Walks up from the level above the current one over the phantom key cells of zone n; the
// walk goes on only while the level just seen held one. clear sets their numbers to 0.
static int32_t zone_phantoms_above(int32_t n, bool clear) {
    int32_t count = 0;
    for (Level* lv = level_current ? level_current->next : nullptr; lv; lv = lv->next) {
        int32_t here = 0;
        for (LevelIcon* ic = lv->icons; ic; ic = ic->next) {
            if (ic->code == CELL_PHANTOM_ZONE && ic->number == n) {
                here++;
                if (clear) ic->number = 0;
            }
        }
        count += here;
        if (here == 0) break;
    }
    return count;
}

int zone_delete_at_cursor(int ask) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    int32_t n = zone_layer[r][c];
    if (n > 0) {
        int32_t refs = zone_occupancy_refs(n);
        if (refs > 0) {
            char text[200];
            std::snprintf(
                text, sizeof text,
                "This zone is referenced by %d occupancy schedules.\n You must remove all references to "
                "this zone before it can be deleted.",
                (int)refs);
            error_report(SEV_WARNING, __FILE__, __LINE__, text, "");
            return 0;
        }
        int32_t phantoms = zone_phantoms_above(n, false);
        if (ask) {
            char text[200];
            if (phantoms > 0)
                std::snprintf(text, sizeof text,
                              "Delete this zone icon and clear\nthe %d phantom zone(s) above it?",
                              (int)phantoms);
            else
                std::snprintf(text, sizeof text, "Delete this zone icon?");
            if (message_box(text, "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES) return 0;
        }
        if (icon_layer[r][c] == CELL_ZONE) zone_free(n);
        if (phantoms > 0) zone_phantoms_above(n, true);
    }
    icon_layer[r][c] = 0;
    zone_layer[r][c] = 0;
    object_layer[r][c] = 0;
    color_layer[r][c] = (uint8_t)color_background;
    project_modified = 1;
    if (ask) {
        sketch_zones_clear();
        sketch_zones_fill(0, 1);
    }
    return 1;
}

void zone_area_refresh() {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    if (color_layer[r][c] == (uint8_t)color_background) return;
    int32_t n = zone_layer[r][c];
    for (int32_t i = 0; i < grid_rows; i++)
        for (int32_t k = 0; k < grid_cols; k++)
            if (zone_layer[i][k] == n) color_layer[i][k] = (uint8_t)color_background;
    if (model_repaint_hook) model_repaint_hook();
}
