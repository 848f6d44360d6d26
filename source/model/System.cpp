// Simple air-handling systems: the system lists, the implicit zones and paths, and the
// supply and return points at the ZaroreDaz cursor.
#include "model/System.h"

#include <cstdio>
#include <cstring>

#include "contaminants/Filter.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "zaroredaz/Layers.h"

SimpleAhs* ahs_list = nullptr;
SimpleAhs* ahs_free_list = nullptr;
SimpleAhs** AhsLst = nullptr;
int32_t ahs_count = 0;
int32_t ahs_capacity = 0;

// Stand in for the sheets until they are built: Cancel, so no system without name and no
// point without system is stored.
static bool ahs_sheet_cancel(void*, SimpleAhs*, SimpleAhs*, Zone*, Zone*, FlowPath*, FlowPath*) {
    return false;
}
static bool ahs_terminal_sheet_cancel(void*, FlowPath*, int) { return false; }
bool (*ahs_sheet_hook)(void* parent, SimpleAhs* ahs, SimpleAhs* list, Zone* return_zone, Zone* supply_zone,
                       FlowPath* recirc, FlowPath* outdoor) = ahs_sheet_cancel;
bool (*ahs_terminal_sheet_hook)(void* parent, FlowPath* path, int code) = ahs_terminal_sheet_cancel;

static void ahs_level_free(int32_t number) { ahs_delete(number); }

void ahs_reset() {
    if (AhsLst) vector_free(AhsLst, 1, ahs_capacity, sizeof(SimpleAhs*), "AhsLst");
    AhsLst = nullptr;
    ahs_count = 0;
    ahs_capacity = 0;
    ahs_list = nullptr;
    ahs_free_list = nullptr;
    ahs_sheet_hook = ahs_sheet_cancel;
    ahs_terminal_sheet_hook = ahs_terminal_sheet_cancel;
    level_object_hooks[LEVEL_KIND_AHS] = {ahs_level_free, nullptr};
}

// Grows AhsLst by 64 slots until slot n lies below the capacity; slots are carried over.
static void ahs_array_grow(int32_t n) {
    if (AhsLst && n < ahs_capacity) return;
    int32_t cap = ahs_capacity;
    do cap += MODEL_LIST_GROWTH_AHS;
    while (n >= cap);
    auto* grown = static_cast<SimpleAhs**>(vector_alloc(1, cap, sizeof(SimpleAhs*), "AhsLst"));
    if (AhsLst) {
        for (int32_t i = 1; i <= ahs_capacity; i++) grown[i] = AhsLst[i];
        vector_free(AhsLst, 1, ahs_capacity, sizeof(SimpleAhs*), "AhsLst");
    }
    AhsLst = grown;
    ahs_capacity = cap;
}

static SimpleAhs* ahs_at(int32_t number) {
    if (!AhsLst || number < 1 || number > ahs_capacity) return nullptr;
    return AhsLst[number];
}

static void ahs_levels_reload() {
    sketch_level_load(level_below, 1);
    sketch_level_load(level_current, 0);
    if (model_repaint_hook) model_repaint_hook();
}

// A filter released while a sheet was open must not stay on the stored path.
static void path_filter_drop_released(FlowPath* path) {
    if (!path || !path->filter) return;
    int32_t n = path->filter->number;
    bool listed = filter_items && n >= 1 && n <= filter_capacity && filter_items[n] == path->filter;
    if (!listed) path->filter = nullptr;
}

bool ahs_sheet_run(void* parent, SimpleAhs* ahs, SimpleAhs* list, Zone* return_zone, Zone* supply_zone,
                   FlowPath* recirc, FlowPath* outdoor) {
    if (!ahs_sheet_hook || !ahs_sheet_hook(parent, ahs, list, return_zone, supply_zone, recirc, outdoor))
        return false;
    project_modified = 1;
    return true;
}

int ahs_terminal_system_missing(const FlowPath* path) {
    if (path && path->ahs) return 0;
    message_box(
        "An AHS must be selected. You can do one of the following:\n1) Select from the Name drop-down list, "
        "or\n2) CANCEL",
        "VOZORAR2", BOX_OK | BOX_ICONSTOP);
    return 1;
}

bool ahs_terminal_sheet_run(void* parent, FlowPath* path, int code) {
    path->icon = (uint8_t)code;
    if (!ahs_terminal_sheet_hook || !ahs_terminal_sheet_hook(parent, path, code)) return false;
    if (ahs_terminal_system_missing(path)) return false;
    path->icon = (uint8_t)code;
    if (code == CELL_AHS_SUPPLY)
        path->from_zone = zone_from_number(path->ahs->supply_zone);
    else
        path->to_zone = zone_from_number(path->ahs->return_zone);
    project_modified = 1;
    return true;
}

static void ahs_zone_name(Zone* zone, const char* system, const char* suffix) {
    std::snprintf(zone->name, sizeof zone->name, "%s%s", system, suffix);
}

SimpleAhs* ahs_new_at_cursor(void* parent) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    SimpleAhs ahs;
    std::memset(&ahs, 0, sizeof ahs);
    Zone ret, sup;
    for (Zone* z : {&ret, &sup}) {
        zone_init(z);
        z->flags = ZONE_VARIABLE_CONC;
        z->T0 = default_temperature;
    }
    FlowPath recirc, outdoor, exhaust;
    for (FlowPath* p : {&recirc, &outdoor, &exhaust}) {
        path_init(p);
        p->unit_flow = default_flow_units;
    }
    recirc.Fahs = 0.0f;
    if (!ahs_sheet_run(parent, &ahs, ahs_list, &ret, &sup, &recirc, &outdoor)) return nullptr;

    ahs_zone_name(&ret, ahs.name, "(Rec)");
    ahs_zone_name(&sup, ahs.name, "(Sup)");
    ret.flags |= ZONE_AHS;
    sup.flags |= ZONE_AHS;
    ahs.return_zone = zone_add(&ret);
    ahs.supply_zone = zone_add(&sup);
    Zone* ret_zone = ZnLst[ahs.return_zone];
    Zone* sup_zone = ZnLst[ahs.supply_zone];

    recirc.flags = PATH_AHS_RECIRC;
    recirc.from_zone = ret_zone;
    recirc.to_zone = sup_zone;
    outdoor.flags = PATH_AHS_OUTDOOR;
    outdoor.from_zone = &ambient_zone;
    outdoor.to_zone = sup_zone;
    exhaust.flags = PATH_AHS_EXHAUST;
    exhaust.from_zone = ret_zone;
    exhaust.to_zone = &ambient_zone;
    ahs.recirc_path = path_add(&recirc);
    ahs.outdoor_path = path_add(&outdoor);
    ahs.exhaust_path = path_add(&exhaust);

    ahs.number = ++ahs_count;
    if (!project_pool) project_pool = pool_create(PROJECT_POOL_BLOCK, "block");
    SimpleAhs* stored = elmt_insert(&ahs_list, &ahs_free_list, &ahs, sizeof ahs, &project_pool);
    if (ahs_count >= ahs_capacity) ahs_array_grow(ahs_count);
    AhsLst[ahs_count] = stored;

    object_layer[r][c] = ahs_count;
    color_layer[r][c] = (uint8_t)color_background;
    sketch_layers_store(level_current);
    ahs_renumber();
    ahs_levels_reload();
    return stored;
}

int ahs_edit(void* parent, SimpleAhs* ahs) {
    if (!ahs) return 0;
    SimpleAhs copy;
    std::memcpy(&copy, ahs, sizeof copy);
    Zone ret, sup;
    FlowPath recirc, outdoor, exhaust;
    if (!zone_get(&ret, ahs->return_zone) || !zone_get(&sup, ahs->supply_zone)) return 0;
    if (!path_get(&recirc, ahs->recirc_path) || !path_get(&outdoor, ahs->outdoor_path) ||
        !path_get(&exhaust, ahs->exhaust_path))
        return 0;
    ret.flags |= ZONE_AHS;
    sup.flags |= ZONE_AHS;
    bool ok = ahs_sheet_run(parent, &copy, ahs_list, &ret, &sup, &recirc, &outdoor);
    if (!ok) {
        path_filter_drop_released(model_list_at(path_list, ahs->recirc_path));
        path_filter_drop_released(model_list_at(path_list, ahs->outdoor_path));
        return 0;
    }
    bool renamed = std::strcmp(copy.name, ahs->name) != 0;
    if (renamed) {
        ahs_zone_name(&ret, copy.name, "(Rec)");
        ahs_zone_name(&sup, copy.name, "(Sup)");
    }
    elmt_replace(&ahs_list, &ahs_free_list, ahs, &copy, sizeof copy, &project_pool);
    zone_put(&ret, copy.return_zone);
    zone_put(&sup, copy.supply_zone);
    path_put(&recirc, copy.recirc_path);
    path_put(&outdoor, copy.outdoor_path);
    path_put(&exhaust, copy.exhaust_path);
    path_filter_drop_released(model_list_at(path_list, copy.recirc_path));
    path_filter_drop_released(model_list_at(path_list, copy.outdoor_path));
    if (renamed) {
        sketch_layers_store(level_current);
        ahs_renumber();
        ahs_levels_reload();
    }
    return 1;
}

int ahs_icon_edit(void* parent, int code, int32_t number) {
    if (code == CELL_AHS) return ahs_edit(parent, ahs_at(number));
    if (code == CELL_AHS_SUPPLY || code == CELL_AHS_RETURN) return ahs_terminal_edit_at_cursor(parent, code);
    return 0;
}

void ahs_renumber() {
    int32_t n = 0;
    for (SimpleAhs* s = ahs_list; s; s = s->next) s->number = ++n;
    if (n != ahs_count) ERR_REPORT(SEV_ERROR, "AHS numbering");
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        for (LevelIcon* ic = lv->icons; ic; ic = ic->next) {
            if (ic->code != CELL_AHS || ic->number == 0) continue;
            SimpleAhs* s = ahs_at(ic->number);
            ic->number = s ? s->number : 0;
        }
    }
    if (n >= ahs_capacity) ahs_array_grow(n);
    int32_t i = 0;
    for (SimpleAhs* s = ahs_list; s; s = s->next) AhsLst[++i] = s;
    for (int32_t k = n + 1; k <= ahs_capacity; k++) AhsLst[k] = nullptr;
}

int ahs_delete(int32_t number) {
    SimpleAhs* ahs = ahs_at(number);
    if (!ahs) return 0;
    zone_free(ahs->return_zone);
    zone_free(ahs->supply_zone);
    path_free(ahs->recirc_path);
    path_free(ahs->outdoor_path);
    path_free(ahs->exhaust_path);
    elmt_remove(&ahs_list, &ahs_free_list, ahs);

    for (Level* lv = level_lowest; lv; lv = lv->next) {
        LevelIcon** link = &lv->icons;
        while (*link) {
            LevelIcon* ic = *link;
            if ((ic->code == CELL_AHS_SUPPLY || ic->code == CELL_AHS_RETURN) && ic->number > 0) {
                FlowPath* p = model_list_at(path_list, ic->number);
                if (p && p->ahs == ahs) {
                    path_free(ic->number);
                    *link = ic->next;
                    ic->next = icon_free_list;
                    icon_free_list = ic;
                    continue;
                }
            }
            link = &ic->next;
        }
    }
    // Points whose icon is on no level (cut to the clipboard) would keep the freed system.
    for (int32_t i = 1; i <= path_count; i++) {
        FlowPath* p = model_list_at(path_list, i);
        if (p && p->ahs == ahs) path_free(i);
    }
    // Its AHS icons, should any remain, lose their number in the renumbering.
    ahs->number = 0;
    ahs_count--;
    ahs_renumber();
    return 1;
}

int ahs_delete_at_cursor(int ask) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    int32_t n = object_layer[r][c];
    if (n <= 0) {
        icon_layer[r][c] = 0;
        object_layer[r][c] = 0;
        color_layer[r][c] = (uint8_t)color_background;
        project_modified = 1;
        return 1;
    }
    if (ask && message_box("Delete entire AHS related to this icon?", "VOZORAR2",
                           BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES)
        return 0;
    icon_layer[r][c] = 0;
    object_layer[r][c] = 0;
    color_layer[r][c] = (uint8_t)color_background;
    sketch_layers_store(level_current);
    ahs_delete(n);
    ahs_levels_reload();
    project_modified = 1;
    return 1;
}

int32_t ahs_terminal_new_at_cursor(void* parent, int code) {
    sketch_layers_touched(0);
    if (code != CELL_AHS_SUPPLY && code != CELL_AHS_RETURN) return 0;
    int32_t r = cursor_row, c = cursor_col;
    FlowPath path;
    std::memset(&path, 0, sizeof path);
    path.mult = 1.0f;
    path.unit_flow = default_flow_units;
    if (!ahs_terminal_sheet_run(parent, &path, code)) return 0;
    Zone* room = zone_from_number(zone_layer[r][c]);
    path.flags = PATH_AHS_POINT;
    if (code == CELL_AHS_SUPPLY) {
        path.icon = CELL_AHS_SUPPLY;
        path.orientation = ORIENT_RIGHT;
        path.to_zone = room;
    } else {
        path.icon = CELL_AHS_RETURN;
        path.orientation = ORIENT_LEFT;
        path.from_zone = room;
    }
    int32_t n = path_add(&path);
    object_layer[r][c] = n;
    color_layer[r][c] = (uint8_t)color_background;
    return n;
}

int ahs_terminal_edit_at_cursor(void* parent, int code) {
    int32_t r = cursor_row, c = cursor_col;
    int32_t n = object_layer[r][c];
    FlowPath path;
    if (n < 1 || !path_get(&path, n)) return 0;
    Zone* room = zone_from_number(zone_layer[r][c]);
    if (code == CELL_AHS_SUPPLY)
        path.to_zone = room;
    else
        path.from_zone = room;
    if (!ahs_terminal_sheet_run(parent, &path, code)) {
        path_filter_drop_released(model_list_at(path_list, n));
        return 0;
    }
    path_filter_drop_released(path_put(&path, n));
    return 1;
}

int ahs_terminal_delete_at_cursor(int ask) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    int32_t n = object_layer[r][c];
    if (n > 0) {
        if (ask && message_box("Delete this supply/return?", "VOZORAR2", BOX_YESNO) != ANSWER_YES) return 0;
        path_free(n);
    }
    object_layer[r][c] = 0;
    icon_layer[r][c] = 0;
    color_layer[r][c] = (uint8_t)color_background;
    project_modified = 1;
    return 1;
}
