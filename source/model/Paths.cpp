// Flow paths: records, the path list, orientation and zone links from the layers, member
// paths of super elements and the path operations at the ZaroreDaz cursor.
#include "model/Paths.h"

#include <cstring>

#include "contaminants/Filter.h"
#include "core/MsgBox.h"
#include "elements/FlowElement.h"
#include "model/Level.h"
#include "model/Zones.h"
#include "zaroredaz/Layers.h"

FlowPath** PthLst = nullptr;
int32_t path_count = 0;
int32_t path_capacity = 0;
FlowPath* path_free_list = nullptr;
const ModelListKind path_list_kind = {"PthLst", "path",        MODEL_LIST_GROWTH, "Could not get path ",
                                      nullptr,  CLIP_KIND_PATH};
const ModelList<FlowPath> path_list = {&PthLst, &path_count, &path_capacity, &path_free_list,
                                       &path_list_kind};

// Answers Cancel where no window installed the sheet, so no path is stored without element.
static bool path_sheet_cancel(void*, FlowPath*, int) { return false; }
bool (*path_sheet_hook)(void* parent, FlowPath* path, int pages) = path_sheet_cancel;
void (*path_stored_hook)(FlowPath* path) = nullptr;

void paths_reset() {
    model_list_release(path_list, "PthLst");
    path_sheet_hook = path_sheet_cancel;
    path_stored_hook = nullptr;
}

void path_free_list_reset() { model_list_free_list_reset(path_list); }

int path_get(FlowPath* out, int32_t number) { return model_list_get(path_list, out, number); }

FlowPath* path_put(const FlowPath* path, int32_t number) {
    FlowPath* stored = model_list_put(path_list, path, number);
    if (stored && path_stored_hook) path_stored_hook(stored);
    return stored;
}

int32_t path_add(FlowPath* path) {
    path->level = level_current;
    return model_list_add(path_list, path, path_stored_hook);
}

void path_free(int32_t number) { model_list_free(path_list, number); }

void path_set_orientation(FlowPath* path, int32_t row, int32_t col) {
    CellCode wall = wall_layer[row][col];
    if (wall == CELL_WALL_H)
        path->orientation = (row > 0 && zone_layer[row - 1][col] == ZONE_AMBIENT) ? ORIENT_DOWN : ORIENT_UP;
    else if (wall == CELL_WALL_V)
        path->orientation =
            (col + 1 < grid_cols && zone_layer[row][col + 1] == ZONE_AMBIENT) ? ORIENT_LEFT : ORIENT_RIGHT;
    else if (wall == 0)
        path->orientation = zone_layer[row][col] == ZONE_AMBIENT ? ORIENT_SINK : ORIENT_RISE;
    else
        path->orientation = 0;
}

static Zone* zone_at(ZoneCell** layer, int32_t row, int32_t col) {
    if (!layer || !sketch_cell_on_grid(row, col)) return nullptr;
    return zone_from_number(layer[row][col]);
}

void path_link_zones(FlowPath* path, int32_t row, int32_t col) {
    Zone* from = nullptr;
    Zone* to = nullptr;
    switch (path->orientation) {
        case ORIENT_UP:
            from = zone_at(zone_layer, row + 1, col), to = zone_at(zone_layer, row - 1, col);
            break;
        case ORIENT_RIGHT:
            from = zone_at(zone_layer, row, col - 1), to = zone_at(zone_layer, row, col + 1);
            break;
        case ORIENT_RISE:
            from = zone_at(sublevel_zone_layer, row, col), to = zone_at(zone_layer, row, col);
            break;
        case ORIENT_DOWN:
            from = zone_at(zone_layer, row - 1, col), to = zone_at(zone_layer, row + 1, col);
            break;
        case ORIENT_LEFT:
            from = zone_at(zone_layer, row, col + 1), to = zone_at(zone_layer, row, col - 1);
            break;
        case ORIENT_SINK:
            from = zone_at(zone_layer, row, col), to = zone_at(sublevel_zone_layer, row, col);
            break;
        default:
            break;
    }
    path->from_zone = from;
    path->to_zone = to;
}

static bool element_is_fan(const FlowElement* e) {
    return e && e->type >= FE_FAN_CMF && e->type <= FE_FAN_FAN;
}

void path_set_icon_variant(FlowPath* path) {
    if (!element_is_fan(path->element)) return;
    uint8_t icon;
    switch (path->orientation) {
        case ORIENT_RIGHT:
            icon = CELL_PATH_FAN_V;
            break;
        case ORIENT_LEFT:
            icon = CELL_PATH_FAN_V_AMBIENT;
            break;
        case ORIENT_DOWN:
        case ORIENT_SINK:
            icon = CELL_PATH_FAN_H_AMBIENT;
            break;
        case ORIENT_UP:
        case ORIENT_RISE:
            icon = CELL_PATH_FAN_H;
            break;
        default:
            return;
    }
    path->icon = icon;
    path->element->icon = icon;
}

void path_init(FlowPath* path) {
    std::memset(path, 0, sizeof *path);
    path->mult = 1.0f;
    path->wazm = -1.0f;
    path->unit_flow = default_flow_units;
    if (default_units == 1) {
        path->unit_xy = 1;
        path->unit_relHt = 1;
        path->unit_pressure = 1;
    }
    path_set_orientation(path, cursor_row, cursor_col);
    if (path->orientation == ORIENT_RISE || path->orientation == ORIENT_SINK)
        path->relHt = 0.0f;
    else
        path->relHt = level_current ? level_current->delHt / 2 : 0.0f;
    path_link_zones(path, cursor_row, cursor_col);
}

int32_t path_members_create(FlowPath* parent) {
    const FlowElement* e = parent->element;
    if (!e || e->type != FE_SUP_AFE || !e->data) return 0;
    int32_t made = 0;
    PathMember* tail = parent->members;
    while (tail && tail->next) tail = tail->next;
    for (const SuperAfeNode* node = static_cast<const SuperAfeHead*>(e->data)->first; node;
         node = node->next) {
        FlowPath m;
        std::memset(&m, 0, sizeof m);
        m.orientation = parent->orientation;
        m.flags = parent->flags;
        m.mult = parent->mult;
        m.level = parent->level;
        m.wind_profile = parent->wind_profile;
        m.from_zone = parent->from_zone;
        m.to_zone = parent->to_zone;
        m.wazm = parent->wazm;
        m.wP = parent->wP;
        m.wPmod = parent->wPmod;
        m.wPset = parent->wPset;
        m.X = parent->X;
        m.Y = parent->Y;
        m.unit_xy = parent->unit_xy;
        m.unit_relHt = parent->unit_relHt;
        m.unit_pressure = parent->unit_pressure;
        m.unit_flow = parent->unit_flow;
        m.element = node->element;
        m.filter = node->filtered ? parent->filter : nullptr;
        if (node->schedulable) {
            m.schedule = parent->schedule;
            m.control = parent->control;
        }
        m.relHt = parent->relHt + node->rel_elev;
        int32_t n = path_add(&m);
        auto* link = static_cast<PathMember*>(project_record_alloc(sizeof(PathMember), "Path Sll"));
        link->path = PthLst[n];
        if (tail)
            tail->next = link;
        else
            parent->members = link;
        tail = link;
        made++;
    }
    return made;
}

void path_members_follow(const FlowPath* parent) {
    for (PathMember* m = parent->members; m; m = m->next) {
        FlowPath* p = m->path;
        if (!p) continue;
        p->from_zone = parent->from_zone;
        p->to_zone = parent->to_zone;
        p->level = parent->level;
        p->flags = (uint16_t)((p->flags & ~PATH_WIND) | (parent->flags & PATH_WIND));
        p->wind_profile = parent->wind_profile;
        p->wPmod = parent->wPmod;
        p->wPset = parent->wPset;
        p->wazm = parent->wazm;
    }
}

static bool element_is_super(const FlowElement* e) { return e && e->type == FE_SUP_AFE; }

// The icon code a path shows: its element's, which the fan variant has already set.
static uint8_t path_icon_code(const FlowPath* path) {
    if (path->element) return path->element->icon;
    return path->icon;
}

int32_t path_new_at_cursor(void* parent) {
    sketch_layers_touched(0);
    FlowPath path;
    path_init(&path);
    if (!path_sheet_hook || !path_sheet_hook(parent, &path, 4)) return 0;
    path_link_zones(&path, cursor_row, cursor_col);
    path_set_icon_variant(&path);
    uint8_t icon = path_icon_code(&path);
    if (icon == 0) icon = icon_layer[cursor_row][cursor_col];
    path.icon = icon;
    path.members = nullptr;
    int32_t n = path_add(&path);
    object_layer[cursor_row][cursor_col] = n;
    icon_layer[cursor_row][cursor_col] = icon;
    if (element_is_super(path.element)) path_members_create(PthLst[n]);
    return n;
}

int path_edit(void* parent, int32_t number) {
    sketch_layers_touched(0);
    FlowPath path;
    if (!path_get(&path, number)) return 0;
    path_link_zones(&path, cursor_row, cursor_col);
    path_set_icon_variant(&path);
    if (!path_sheet_hook || !path_sheet_hook(parent, &path, 4)) {
        // A sheet that freed a filter before its Cancel leaves no record pointing at it.
        PthLst[number]->filter = filter_unless_released(PthLst[number]->filter);
        for (PathMember* m = PthLst[number]->members; m; m = m->next)
            if (m->path) m->path->filter = filter_unless_released(m->path->filter);
        return 0;
    }
    FlowPath* stored = PthLst[number];
    if (element_is_super(stored->element)) {
        for (PathMember* m = stored->members; m; m = m->next)
            if (m->path) path_free(m->path->number);
    }
    path.members = nullptr;
    path_link_zones(&path, cursor_row, cursor_col);
    path_set_icon_variant(&path);
    uint8_t icon = path_icon_code(&path);
    if (icon == 0) icon = icon_layer[cursor_row][cursor_col];
    path.icon = icon;
    stored = path_put(&path, number);
    icon_layer[cursor_row][cursor_col] = icon;
    if (element_is_super(stored->element)) path_members_create(stored);
    return 1;
}

void path_element_replace(FlowPath* path, FlowElement* element) {
    if (element_is_super(path->element))
        for (PathMember* m = path->members; m; m = m->next)
            if (m->path) path_free(m->path->number);
    path->members = nullptr;
    path->element = element;
    // The points of an air-handling system keep their own icons.
    if (path->icon == CELL_AHS_SUPPLY || path->icon == CELL_AHS_RETURN) return;
    path_set_icon_variant(path);
    const uint8_t icon = path_icon_code(path);
    if (icon != 0) path->icon = icon;
    const auto path_cell = [&](int32_t code, int32_t number) {
        return number == path->number && code >= CELL_PATH_SMALL && code <= CELL_PATH_FAN_H_AMBIENT;
    };
    if (path->level && path->level == level_current && icon_layer) {
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++)
                if (path_cell(icon_layer[r][c], object_layer[r][c])) icon_layer[r][c] = path->icon;
    } else if (path->level) {
        for (LevelIcon* k = path->level->icons; k; k = k->next)
            if (path_cell(k->code, k->number)) k->code = path->icon;
    }
    if (element_is_super(element)) path_members_create(path);
}

int path_delete_at_cursor(int ask) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    int32_t n = object_layer[r][c];
    if (n > 0) {
        if (ask &&
            message_box("Delete this flow path?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES)
            return 0;
        path_free(n);
    }
    object_layer[r][c] = 0;
    icon_layer[r][c] = 0;
    color_layer[r][c] = (uint8_t)color_background;
    project_modified = 1;
    return 1;
}

Filter* path_filter_copy(const Filter* filter) {
    if (!filter) return nullptr;
    Filter copy;
    if (!filter_get(&copy, filter->number)) return nullptr;
    copy.link = nullptr;
    FilterLoad* tail = nullptr;
    copy.loading = nullptr;
    for (const FilterLoad* src = filter->loading; src; src = src->next) {
        FilterLoad* load = filter_loading_alloc();
        load->relative_loading = src->relative_loading;
        load->element = src->element;
        FilterSpeciesLoad* stail = nullptr;
        for (const FilterSpeciesLoad* sv = src->species_loads; sv; sv = sv->next) {
            auto* v =
                static_cast<FilterSpeciesLoad*>(project_record_alloc(sizeof(FilterSpeciesLoad), "flt_ild"));
            v->species = sv->species;
            v->loading = sv->loading;
            if (stail)
                stail->next = v;
            else
                load->species_loads = v;
            stail = v;
        }
        if (tail)
            tail->next = load;
        else
            copy.loading = load;
        tail = load;
    }
    return filter_add(&copy);
}

int32_t path_copy(int32_t number) {
    FlowPath path;
    if (!path_get(&path, number)) return 0;
    path.filter = path_filter_copy(path.filter);
    path.members = nullptr;
    int32_t n = path_add(&path);
    if (element_is_super(path.element)) path_members_create(PthLst[n]);
    return n;
}
