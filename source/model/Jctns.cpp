// Junctions and terminals: records, the junction list, the allowed icons of a cell, creating
// and editing at the ZaroreDaz cursor, terminal orientation, the connection rules, the link
// to the zone underneath and undefining.
#include "model/Jctns.h"

#include <cstring>

#include "contaminants/Filter.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/Ducts.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Zones.h"

Junction** JctLst = nullptr;
int32_t junction_count = 0;
int32_t junction_capacity = 0;
Junction* junction_free_list = nullptr;
const ModelListKind junction_list_kind = {
    "JctLst", "jct", MODEL_LIST_GROWTH, "Could not get junction ", nullptr, CLIP_KIND_JUNCTION};
const ModelList<Junction> junction_list = {&JctLst, &junction_count, &junction_capacity, &junction_free_list,
                                           &junction_list_kind};

JunctionWindCopyRecord JunctionWindCopy = {};
uint8_t junction_icon_disabled[7] = {};
CellCode junction_sheet_icon = 0;
int32_t junction_at_ambient = 0;
int32_t junction_down_duct_wanted = 0;
float junction_last_elevation = 0.0f;

// Answers Cancel where no window installed the sheet.
static int junction_sheet_cancel(void*, Junction*, DuctSegment*) { return 0; }
int (*junction_sheet_hook)(void* parent, Junction* junction, DuctSegment* down) = junction_sheet_cancel;
void (*junction_stored_hook)(Junction* junction) = nullptr;
void (*junction_problem_hook)(Level* level, int32_t row, int32_t col, const char* text) = nullptr;

static const float JUNCTION_DEFAULT_AREA = 0.0314f;

static void junction_level_free(int32_t n) { junction_free(n); }

// A new junction for a pasted level. One that owns a downward segment is copied only over
// a cell of the level below that links upward, and then with a copy of that segment.
static int32_t junction_level_copy(int32_t n, int32_t row, int32_t col) {
    Junction j;
    if (!junction_get(&j, n)) return 0;
    if (j.dct) {
        CellCode b = sublevel_duct_layer && sketch_cell_on_grid(row, col) ? sublevel_duct_layer[row][col] : 0;
        if (b != CELL_JUNCTION_UP && b != CELL_JUNCTION_UPDOWN && b != CELL_TERMINAL_UP) return 0;
        DuctSegment d;
        if (model_list_at(duct_list, j.dct->number) == j.dct && duct_get(&d, j.dct->number)) {
            d.filter = path_filter_copy(d.filter);
            int32_t dn = duct_add(&d);
            j.dct = DctLst[dn];
        } else {
            j.dct = nullptr;
        }
    }
    j.filter = path_filter_copy(j.filter);
    if (j.CC0 && ctm_count > 0) {
        const float* source = j.CC0;
        j.CC0 = cblock_floats("CC0");
        std::memcpy(j.CC0, source, sizeof(float) * (size_t)ctm_count);
    }
    return junction_add(&j);
}

void junctions_install_level_hooks() {
    level_object_hooks[LEVEL_KIND_JUNCTION] = {junction_level_free, junction_level_copy};
}

namespace {
struct JunctionLevelHooksAtStart {
    JunctionLevelHooksAtStart() { junctions_install_level_hooks(); }
} junction_level_hooks_at_start;
}  // namespace

void junctions_reset() {
    model_list_release(junction_list, "JctLst");
    JunctionWindCopy = {};
    std::memset(junction_icon_disabled, 0, sizeof junction_icon_disabled);
    junction_sheet_icon = 0;
    junction_at_ambient = 0;
    junction_down_duct_wanted = 0;
    junction_sheet_hook = junction_sheet_cancel;
    junction_stored_hook = nullptr;
    junction_problem_hook = nullptr;
    junctions_install_level_hooks();
}

void junction_free_list_reset() { model_list_free_list_reset(junction_list); }

int junction_get(Junction* out, int32_t number) { return model_list_get(junction_list, out, number); }

Junction* junction_put(const Junction* junction, int32_t number) {
    Junction* stored = model_list_put(junction_list, junction, number);
    if (stored && junction_stored_hook) junction_stored_hook(stored);
    return stored;
}

int32_t junction_add(Junction* junction) {
    junction->level = level_current;
    return model_list_add(junction_list, junction, junction_stored_hook);
}

void junction_free(int32_t number) {
    Junction* j = model_list_at(junction_list, number);
    if (!j) return;
    if (j->dct) {
        DuctSegment* d = j->dct;
        if (model_list_at(duct_list, d->number) == d) duct_free(d->number);
        j->dct = nullptr;
    }
    model_list_free(junction_list, number);
    // The record goes back to the chain for reuse: no segment may keep it as an end.
    for (int32_t i = 1; i <= duct_count; i++) {
        DuctSegment* s = model_list_at(duct_list, i);
        if (!s) continue;
        if (s->from == j) s->from = nullptr;
        if (s->to == j) s->to = nullptr;
    }
}

namespace {

bool links_down(CellCode c) {
    return c == CELL_JUNCTION_DOWN || c == CELL_JUNCTION_UPDOWN || c == CELL_TERMINAL_DOWN;
}
bool links_up(CellCode c) {
    return c == CELL_JUNCTION_UP || c == CELL_JUNCTION_UPDOWN || c == CELL_TERMINAL_UP;
}

// Neighbours (row - 1, row + 1, col - 1, col + 1) holding a duct code; `defined` counts
// those of them with an object number.
int duct_neighbours(int32_t row, int32_t col, int* defined = nullptr) {
    const int32_t nr[4] = {row - 1, row + 1, row, row}, nk[4] = {col, col, col - 1, col + 1};
    int n = 0, d = 0;
    for (int i = 0; i < 4; i++) {
        if (!sketch_cell_on_grid(nr[i], nk[i]) || duct_layer[nr[i]][nk[i]] == 0) continue;
        n++;
        if (object_layer[nr[i]][nk[i]] != 0) d++;
    }
    if (defined) *defined = d;
    return n;
}

bool cell_has_duct(int32_t row, int32_t col) {
    return sketch_cell_on_grid(row, col) && duct_layer[row][col] != 0;
}

// Order in which a disabled start icon is replaced by the first allowed one.
const CellCode icon_fallback[7] = {CELL_TERMINAL,      CELL_TERMINAL_DOWN,   CELL_TERMINAL_UP, CELL_JUNCTION,
                                   CELL_JUNCTION_DOWN, CELL_JUNCTION_UPDOWN, CELL_JUNCTION_UP};

bool icon_disabled(CellCode icon) {
    return icon < CELL_JUNCTION || icon > CELL_TERMINAL_DOWN || junction_icon_disabled[icon - CELL_JUNCTION];
}

// The terminal's duct: its downward segment, else the first segment that ends at it, else
// the downward segment of the junction linking downward in the same cell of the level above.
DuctSegment* terminal_duct(const Junction* j, int32_t row, int32_t col) {
    if (j->dct && model_list_at(duct_list, j->dct->number) == j->dct) return j->dct;
    if (DuctSegment* s = duct_first_at(j)) return s;
    Level* above = level_current ? level_current->next : nullptr;
    if (!above) return nullptr;
    for (LevelIcon* ic = above->icons; ic; ic = ic->next) {
        if (ic->row != row || ic->col != col || !links_down(ic->code) || ic->number < 1) continue;
        Junction* up = model_list_at(junction_list, ic->number);
        if (up && up->dct && model_list_at(duct_list, up->dct->number) == up->dct) return up->dct;
    }
    return nullptr;
}

}  // namespace

void junction_init(Junction* j) {
    std::memset(j, 0, sizeof *j);
    j->relHt = junction_last_elevation;
    j->T0 = default_temperature;
    j->wazm = -1.0f;
    j->duct_area = JUNCTION_DEFAULT_AREA;
    j->face_area = JUNCTION_DEFAULT_AREA;
    j->loss_coef = 0.125f;
    j->balance_max = 0.8f;
    j->color = -1;
    j->unit_xy = default_units;
    j->unit_relHt = default_units;
    j->unit_temperature = (int16_t)(default_units + 2);
    j->unit_pressure = default_units;
    j->unit_area = 0;
    j->unit_flow = default_flow_units;
    if (duct_layer && sketch_cell_on_grid(cursor_row, cursor_col))
        j->icon = duct_layer[cursor_row][cursor_col];
    if (ctm_count > 0) {
        j->CC0 = cblock_floats("CC0");
        for (int32_t k = 0; k < ctm_count; k++) j->CC0[k] = Ctm && Ctm[k] ? Ctm[k]->CCdef : 0.0f;
    }
}

int junction_sheet_run(void* parent, Junction* j, DuctSegment* down) {
    int32_t r = cursor_row, c = cursor_col;
    if (!duct_layer || !sketch_cell_on_grid(r, c)) return 0;
    DuctSegment* dct_before = j->dct;
    j->dct = down && down->element ? down : nullptr;

    int n = duct_neighbours(r, c);
    std::memset(junction_icon_disabled, 0, sizeof junction_icon_disabled);
    auto disable = [](CellCode icon) { junction_icon_disabled[icon - CELL_JUNCTION] = 1; };
    if (n == 0) {
        disable(CELL_JUNCTION), disable(CELL_JUNCTION_UP), disable(CELL_JUNCTION_DOWN),
            disable(CELL_TERMINAL);
    } else if (n == 1) {
        disable(CELL_JUNCTION), disable(CELL_TERMINAL_UP), disable(CELL_TERMINAL_DOWN);
    } else {
        disable(CELL_TERMINAL), disable(CELL_TERMINAL_UP), disable(CELL_TERMINAL_DOWN);
    }
    CellCode icon = duct_layer[r][c];
    if (icon_disabled(icon)) {
        for (CellCode f : icon_fallback)
            if (!icon_disabled(f)) {
                icon = f;
                break;
            }
    }
    junction_sheet_icon = icon;
    bool ambient_cell = zone_layer && zone_layer[r][c] == ZONE_AMBIENT;
    junction_at_ambient = ambient_cell && icon >= CELL_TERMINAL;
    junction_down_duct_wanted = links_down(icon);

    JunctionWindCopy.flags = j->flags;
    JunctionWindCopy.wind_profile = j->wind_profile;
    JunctionWindCopy.wPmod = j->wPmod;
    JunctionWindCopy.wPset = j->wPset;
    JunctionWindCopy.wazm = j->wazm;
    JunctionWindCopy.orientation = j->orientation;
    JunctionWindCopy.unit_pressure = j->unit_pressure;

    if (!junction_sheet_hook || !junction_sheet_hook(parent, j, down)) {
        j->dct = dct_before;
        return 0;
    }

    project_modified = 1;
    j->icon = junction_sheet_icon;
    if (j->icon < CELL_TERMINAL)
        j->type = JUNCTION_TYPE_JUNCTION;
    else
        j->type = junction_at_ambient ? JUNCTION_TYPE_AMBIENT : JUNCTION_TYPE_TERMINAL;
    if (j->type == JUNCTION_TYPE_AMBIENT) {
        j->flags = JunctionWindCopy.flags;
        j->wind_profile = JunctionWindCopy.wind_profile;
        j->wPmod = JunctionWindCopy.wPmod;
        j->wPset = JunctionWindCopy.wPset;
        j->wazm = JunctionWindCopy.wazm;
        j->unit_pressure = JunctionWindCopy.unit_pressure;
    }
    if (!junction_down_duct_wanted) j->dct = nullptr;
    if (ambient_cell) j->zone = &ambient_zone;
    return 1;
}

int32_t junction_new_at_cursor(void* parent) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    if (!duct_layer || !sketch_cell_on_grid(r, c)) return 0;
    if (!(icon_attributes[duct_layer[r][c]] & ATTR_JUNCTION) || object_layer[r][c] >= 1) {
        message_beep();
        return 0;
    }
    Junction j;
    junction_init(&j);
    DuctSegment down;
    duct_init(&down, 0);
    if (!junction_sheet_run(parent, &j, &down)) return 0;
    if (j.dct) {
        int32_t d = duct_add(&down);
        j.dct = DctLst[d];
    }
    int32_t n = junction_add(&j);
    object_layer[r][c] = n;
    duct_layer[r][c] = j.icon;
    if (color_layer) color_layer[r][c] = (uint8_t)color_background;
    junction_last_elevation = j.relHt;
    return n;
}

int junction_edit_at_cursor(void* parent) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    if (!duct_layer || !sketch_cell_on_grid(r, c)) return 0;
    int32_t n = object_layer[r][c];
    if (n < 1) {
        message_beep();
        return 0;
    }
    Junction j;
    if (!junction_get(&j, n)) return 0;
    DuctSegment down;
    int32_t d = 0;
    if (j.dct && model_list_at(duct_list, j.dct->number) == j.dct) {
        d = j.dct->number;
        duct_get(&down, d);
    } else {
        duct_init(&down, 0);
    }
    if (!junction_sheet_run(parent, &j, &down)) {
        // "Delete Filter" frees at once, Cancel or not.
        Junction* stored = JctLst[n];
        stored->filter = filter_unless_released(stored->filter);
        if (stored->dct) stored->dct->filter = filter_unless_released(stored->dct->filter);
        return 0;
    }
    if (!j.dct && d != 0) duct_free(d);
    if (j.dct) {
        if (d == 0)
            d = duct_add(&down);
        else
            duct_put(&down, d);
        j.dct = DctLst[d];
    }
    junction_put(&j, n);
    duct_layer[r][c] = j.icon;
    if (color_layer) color_layer[r][c] = (uint8_t)color_background;
    return 1;
}

void terminal_set_orientation(Junction* j, int32_t row, int32_t col) {
    if (j->icon == CELL_TERMINAL) {
        if (cell_has_duct(row - 1, col))
            j->orientation = ORIENT_DOWN;
        else if (cell_has_duct(row, col + 1))
            j->orientation = ORIENT_LEFT;
        else if (cell_has_duct(row + 1, col))
            j->orientation = ORIENT_UP;
        else
            j->orientation = ORIENT_RIGHT;
    } else if (j->icon == CELL_TERMINAL_UP) {
        j->orientation = ORIENT_SINK;
    } else if (j->icon == CELL_TERMINAL_DOWN) {
        j->orientation = ORIENT_RISE;
    }
    int o = j->orientation + 3;
    j->opposite = (uint8_t)(o > 6 ? o - 6 : o);
}

int junction_check_connections(int32_t row, int32_t col, int report) {
    if (!duct_layer || !sketch_cell_on_grid(row, col)) return 0;
    CellCode c = duct_layer[row][col];
    bool below = level_current && level_current->prev && sublevel_duct_layer;
    CellCode b = below ? sublevel_duct_layer[row][col] : 0;
    bool highest = level_current && !level_current->next;
    int broken = 0;
    // Lists the problem (report 1) or reports it as ERROR; true when the checks stop here.
    auto problem = [&](const char* listed, const char* reported) {
        broken = 1;
        if (report) {
            if (junction_problem_hook) junction_problem_hook(level_current, row, col, listed);
            return false;
        }
        ERR_REPORT(SEV_ERROR, reported);
        return true;
    };
    if (links_down(c) && !links_up(b)) {
        const char* t = c == CELL_TERMINAL_DOWN
                            ? "Terminal requires an upward junction from the level below."
                            : "Junction requires an upward junction from the level below.";
        if (problem(t, "Icon requires an upward junction on the sublevel")) return 1;
    }
    if (links_up(b) && !links_down(c)) {
        const char* t = b == CELL_TERMINAL_UP ? "Terminal requires a downward junction from the level above."
                                              : "Junction requires a downward junction from the level above.";
        if (problem(t, "Icon on the sublevel requires a downward junction")) return 1;
    }
    if (c != 0) {
        int n = duct_neighbours(row, col);
        if (c == CELL_JUNCTION && n < 2 &&
            problem("Junction must connect to at least two horizontal ducts.",
                    "Junction must connect to at least two horizontal ducts"))
            return 1;
        if ((c == CELL_JUNCTION_UP || c == CELL_JUNCTION_DOWN) && n == 0 &&
            problem("Junction must connect to at least one horizontal duct",
                    "Junction must connect to at least one horizontal duct"))
            return 1;
        if (c == CELL_TERMINAL && n == 0 &&
            problem("Terminal must connect to one horizontal duct.",
                    "Terminal must connect to one horizontal duct"))
            return 1;
        if (highest && links_up(c)) {
            const char* t = c == CELL_TERMINAL_UP ? "A terminal cannot connect upward from highest level"
                                                  : "Junction cannot connect upward from highest level";
            if (problem(t, "Junction cannot connect upward from highest level")) return 1;
        }
    }
    return broken;
}

void junction_link_zone(int32_t number, int32_t row, int32_t col) {
    Junction* j = model_list_at(junction_list, number);
    if (!j || !zone_layer || !sketch_cell_on_grid(row, col)) return;
    int32_t z = zone_layer[row][col];
    if (z == ZONE_AMBIENT) {
        j->zone = &ambient_zone;
        if (j->type == JUNCTION_TYPE_TERMINAL) j->type = JUNCTION_TYPE_AMBIENT;
    } else if (z < 1) {
        j->zone = nullptr;
    } else {
        j->zone = model_list_at(zone_list, z);
        j->wind_profile = nullptr;
        j->wPset = 0.0f;
        j->wPmod = 0.0f;
        j->wazm = -1.0f;
        if (j->type == JUNCTION_TYPE_AMBIENT) j->type = JUNCTION_TYPE_TERMINAL;
    }
    if (j->dct && model_list_at(duct_list, j->dct->number) == j->dct)
        duct_link_junctions(j->dct->number, row, col);
    if (j->type != JUNCTION_TYPE_JUNCTION) {
        DuctSegment* d = terminal_duct(j, row, col);
        float area = 0.0f;
        j->duct_area = d && duct_element_flow_area(d, &area) ? area : JUNCTION_DEFAULT_AREA;
    }
}

int junction_undefine_at_cursor(int ask) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    if (!duct_layer || !sketch_cell_on_grid(r, c)) return 0;
    if (!(icon_attributes[duct_layer[r][c]] & ATTR_JUNCTION)) {
        message_beep();
        return 0;
    }
    int d = 0;
    int n = duct_neighbours(r, c, &d);
    if (n >= 2 && d >= 2) {
        ERR_REPORT(SEV_WARNING, " Clear adjacent ducts before clearing junction");
        return 0;
    }
    if (n == 1 && d != 0) {
        ERR_REPORT(SEV_WARNING, " Clear adjacent duct before clearing junction");
        return 0;
    }
    int32_t number = object_layer[r][c];
    Junction* j = number >= 1 ? model_list_at(junction_list, number) : nullptr;
    if (ask) {
        const char* text = !j || j->type == JUNCTION_TYPE_JUNCTION ? "Undefine this duct junction?"
                                                                   : "Undefine this duct terminal?";
        if (message_box(text, "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES) return 0;
    }
    if (n >= 2)
        duct_layer[r][c] = CELL_JUNCTION;
    else if (n == 1)
        duct_layer[r][c] = CELL_TERMINAL;
    if (j) junction_free(number);
    object_layer[r][c] = 0;
    if (color_layer) color_layer[r][c] = (uint8_t)color_background;
    project_modified = 1;
    return 1;
}
