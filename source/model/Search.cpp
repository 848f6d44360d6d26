#include "model/Search.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/OList.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/ValueBounds.h"
#include "model/ValuesFile.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

// ---------------------------------------------------------------------------------------------
// Find

const char find_kinds[FIND_KIND_COUNT][16] = {"AHS",           "Airflow Path", "Control Node",
                                              "Duct Junction", "Duct Segment", "Occupant",
                                              "Source/Sink",   "Undefined",    "Zone"};

FindItem* find_hits = nullptr;
FindItem* find_current = nullptr;
int32_t find_kind = 0;
int16_t find_mode = FIND_MODE_NUMBER;
int32_t find_number = 1;
int32_t find_kind_count = 0;
int32_t find_restart = 1;

void find_hits_clear() {
    find_hits = nullptr;
    find_current = nullptr;
}

void find_reset() {
    find_hits_clear();
    find_kind = 0;
    find_mode = FIND_MODE_NUMBER;
    find_number = 1;
    find_kind_count = 0;
    find_restart = 1;
}

namespace {

bool in(int32_t code, int32_t lo, int32_t hi) { return code >= lo && code <= hi; }

template <class T>
T* slot(T** list, int32_t capacity, int32_t n) {
    return list && n >= 1 && n <= capacity ? list[n] : nullptr;
}
SimpleAhs* ahs_at(int32_t n) { return slot(AhsLst, ahs_count, n); }
ControlNode* node_at(int32_t n) { return slot(CtLst, control_node_capacity, n); }

bool on_current(const Level* level) { return level == level_current; }

// Calls visit(code, number, col, row) for every coded cell of the level: the current level's
// icon, duct and control layers (rows and columns from 1), another level's key cells. Stops
// and returns true when visit does.
template <class F>
bool level_cells_each(Level* level, F visit) {
    if (on_current(level)) {
        if (!icon_layer) return false;
        for (int32_t r = 1; r < grid_rows; r++)
            for (int32_t c = 1; c < grid_cols; c++) {
                if (icon_layer[r][c] && visit(icon_layer[r][c], object_layer[r][c], c, r)) return true;
                if (duct_layer[r][c] && visit(duct_layer[r][c], object_layer[r][c], c, r)) return true;
                if (link_layer[r][c] && visit(link_layer[r][c], link_data_layer[r][c], c, r)) return true;
            }
        return false;
    }
    for (LevelIcon* k = level->icons; k; k = k->next)
        if (visit(k->code, k->number, k->col, k->row)) return true;
    return false;
}

// Sub-node count of the super element a super node refers to; 0 for any other node.
int32_t super_node_members(int32_t number) {
    ControlNode* node = node_at(number);
    if (!node || node->kind != CTRL_SUP || !node->data) return 0;
    const auto* data = static_cast<const ControlSuperNodeData*>(node->data);
    return data->element ? data->element->count : 0;
}

bool super_node_holds(int32_t code, int32_t k, int32_t n) {
    return code == CELL_SUPER_NODE && k < n && n <= k + super_node_members(k);
}

bool junction_down_is(int32_t code, int32_t junction, int32_t n) {
    if (code != CELL_JUNCTION_DOWN && code != CELL_JUNCTION_UPDOWN && code != CELL_TERMINAL_DOWN)
        return false;
    Junction* j = model_list_at(junction_list, junction);
    return j && j->dct && j->dct->number == n;
}

bool ahs_serves_zone(int32_t ahs, int32_t zone) {
    SimpleAhs* a = ahs_at(ahs);
    return a && (a->return_zone == zone || a->supply_zone == zone);
}

using CellAdd = void (*)(void* record, void* context);
using CriterionTest = int (*)(const void*, int32_t, float, float, const char*, int32_t);
using RecordReplace = void (*)(void*, int32_t, float, const char*);
using NameAdd = void (*)(const char* text, void* context);

// The values a choice property offers and, for a replacement, the names it takes.
struct ValueList {
    void (*each)(NameAdd add, void* context);
    bool (*known)(const char* text);  // the text names an entry (null: any text)
};

// The properties one side (criteria or replacements) offers: names of the choice ones [0] and
// of the numeric ones [1] ("" not offered), and the values of each choice code.
struct PropSide {
    char names[2][10][32];
    const ValueList* values[10];
};

// The three columns of a description, and the unit the numeric criterion shows its field in.
struct Columns;
using Describe = void (*)(const void* record, Columns& out);

// One record kind of Find and of Find & Replace. Find's kinds are the rows whose find kind is
// set; Find & Replace's kinds are the rows in the order of their codes.
struct KindRow {
    int32_t find;                                      // Find's kind, or -1
    void* (*at)(int32_t n);                            // record n of the kind's list, or null
    const int32_t* count;                              // length of that list
    const char* (*name)(const void* record);           // name Find looks for, or null
    bool names_skip_none;                              // "<none>" is left out of the names
    int32_t (*number)(const void* record);             // number the search list keeps
    bool renumbered;                                   // numbers change: a listed record lives in any slot
    bool (*of_kind)(const void* record);               // shared lists: the record is of the kind
    bool scan_for_records;                             // has records only when one is of the kind
    bool (*find_cell)(int32_t n, int32_t code, int32_t number);  // Find: the cell shows record n
    bool (*cell)(int32_t n, int32_t code, int32_t number);       // Find & Replace: the same
    void (*cells)(int32_t r, int32_t c, CellAdd add, void* context);  // records of a current-level cell
    PropSide search;                                                  // the criteria
    NumericProp numeric[10];                           // the numeric criteria, in the order of their codes
    CriterionTest test;                                // tests criterion code on a record
    PropSide target;                                   // the replacements
    int32_t target_gap;                                // codes unused after the choice replacements
    RecordReplace replace;                             // sets target code on a record, or null
    Describe describe;                                 // the lines of a record's description
    const char* missing;                               // description of a record gone
};

const KindRow* kind_row(int32_t kind);
const KindRow* find_row(int32_t kind);

FindItem* find_item_new(int32_t col, int32_t row, Level* level) {
    auto* item = static_cast<FindItem*>(project_record_alloc(sizeof(FindItem), "find item"));
    item->col = col;
    item->row = row;
    item->level = level;
    return item;
}

// The first cell of any level that satisfies match(code, number).
template <class F>
bool cell_locate(F match, int32_t* col, int32_t* row, Level** level) {
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        bool found = level_cells_each(lv, [&](int32_t code, int32_t number, int32_t c, int32_t r) {
            if (!match(code, number)) return false;
            *col = c;
            *row = r;
            return true;
        });
        if (found) {
            *level = lv;
            return true;
        }
    }
    return false;
}

// A CVF or DVF node whose value name the loaded values file does not hold.
bool values_node_unknown(int32_t number) {
    ControlNode* node = node_at(number);
    if (!node || (node->kind != CTRL_CVF && node->kind != CTRL_DVF) || !node->data) return false;
    const auto* data = static_cast<const ControlValueNameData*>(node->data);
    return values_file_lacks_name(node->kind == CTRL_CVF ? &cvf_info : &dvf_info, data->name) != 0;
}

}  // namespace

FindItem* find_hit_push(FindItem* item) {
    item->next = find_hits;
    find_hits = item;
    return item;
}

FindItem* find_item_by_number(int32_t number, int32_t kind) {
    const KindRow* k = find_row(kind);
    if (!k) return nullptr;
    int32_t col = 0, row = 0;
    Level* level = nullptr;
    auto match = [&](int32_t code, int32_t n) { return k->find_cell(number, code, n); };
    if (!cell_locate(match, &col, &row, &level)) return nullptr;
    return find_item_new(col, row, level);
}

int32_t find_list_count(int32_t kind) {
    const KindRow* k = find_row(kind);
    return k ? *k->count : -1;
}

int find_kind_has_names(int32_t kind) {
    const KindRow* k = find_row(kind);
    return k && k->name;
}

namespace {

// Calls visit(name) for every named record of a kind that has names.
template <class F>
void find_record_names(int32_t kind, F visit) {
    const KindRow* k = find_row(kind);
    if (!k || !k->name) return;
    for (int32_t n = 1, count = *k->count; n <= count; n++) {
        const void* record = k->at(n);
        const char* name = record ? k->name(record) : nullptr;
        if (name) visit(n, name, *k);
    }
}

}  // namespace

void find_by_name(int32_t kind, const char* text) {
    find_record_names(kind, [&](int32_t n, const char* name, const KindRow&) {
        if (!std::strstr(name, text)) return;
        if (FindItem* item = find_item_by_number(n, kind)) find_hit_push(item);
    });
}

void find_names_each(int32_t kind, void (*add)(const char* name, void* context), void* context) {
    find_record_names(kind, [&](int32_t, const char* name, const KindRow& k) {
        if (k.names_skip_none && std::strcmp(name, "<none>") == 0) return;
        add(name, context);
    });
}

void find_undefined_icons() {
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        if (on_current(lv)) {
            if (!icon_layer) continue;
            for (int32_t r = 1; r < grid_rows; r++)
                for (int32_t c = 1; c < grid_cols; c++) {
                    const int32_t icon = icon_layer[r][c], duct = duct_layer[r][c], link = link_layer[r][c];
                    bool hit =
                        ((icon != 0 && icon != CELL_AMBIENT && !in(icon, 11, 22)) || in(duct, 154, 164)) &&
                        object_layer[r][c] <= 0;
                    if (!hit) hit = in(link, 181, 187) && link_data_layer[r][c] <= 0;
                    if (hit) find_hit_push(find_item_new(c, r, lv));
                    if (link == CELL_CONTROL_NODE && values_node_unknown(link_data_layer[r][c]))
                        find_hit_push(find_item_new(c, r, lv));
                }
            continue;
        }
        for (LevelIcon* k = lv->icons; k; k = k->next) {
            const int32_t code = k->code;
            const bool counted = (in(code, 1, 10) || code > 22) && code != CELL_AMBIENT &&
                                 code != CELL_DUCT_H_KEY && code != CELL_DUCT_V_KEY &&
                                 code != CELL_DUCT_CROSS && !in(code, 177, 180);
            if (counted && k->number <= 0) find_hit_push(find_item_new(k->col, k->row, lv));
            if (code == CELL_CONTROL_NODE && values_node_unknown(k->number))
                find_hit_push(find_item_new(k->col, k->row, lv));
        }
    }
}

FindItem* find_advance() {
    if (find_current && find_current->next)
        find_current = find_current->next;
    else
        find_current = find_hits;
    return find_current;
}

// ---------------------------------------------------------------------------------------------
// Find & Replace: kinds and properties

const char replace_kinds[REPLACE_KIND_COUNT][16] = {
    "AHS",          "AHS Return", "AHS Supply",  "Airflow Path", "Control Node", "Duct Junction",
    "Duct Segment", "Occupant",   "Source/Sink", "Terminal",     "Zone"};

const PropHalves& PropTable::operator[](int32_t kind) const {
    const KindRow* k = kind_row(kind);
    return target ? k->target.names : k->search.names;
}
const PropTable replace_search_props{false};
const PropTable replace_target_props{true};

namespace {

constexpr float NL = REPLACE_NO_LIMIT;

// The offered values of a choice code of one side; null outside the codes.
const ValueList* side_values(const PropSide& side, int32_t code) {
    return code >= 0 && code < 10 ? side.values[code] : nullptr;
}

const ValueList colours{[](NameAdd, void*) {}, nullptr};

}  // namespace

int32_t replace_prop_count(const char (*half)[32]) {
    int32_t n = 0;
    while (n < 10 && half[n][0]) n++;
    return n;
}

int32_t replace_search_offset(int32_t kind) {
    const KindRow* k = kind_row(kind);
    return k ? replace_prop_count(k->search.names[0]) : 0;
}

int32_t replace_target_offset(int32_t kind) {
    const KindRow* k = kind_row(kind);
    return k ? replace_prop_count(k->target.names[0]) + k->target_gap : 0;
}

int32_t replace_units_offered(int16_t category) { return units_count_plain(category); }

NumericProp replace_search_numeric(int32_t kind, int32_t position) {
    const KindRow* k = kind_row(kind);
    if (!k || position < 0 || position >= 10) return {1, NL, NL};
    return k->numeric[position];
}

// A numeric replacement has the unit and limits of the criterion of its name (the terminal's
// replacements lack "Duct Area").
NumericProp replace_target_numeric(int32_t kind, int32_t position) {
    const KindRow* k = kind_row(kind);
    if (!k || position < 0 || position >= 10) return {1, NL, NL};
    for (int32_t n = 0; n < 10; n++)
        if (std::strcmp(k->search.names[1][n], k->target.names[1][position]) == 0) return k->numeric[n];
    return {1, NL, NL};
}

int replace_search_is_colour(int32_t kind, int32_t code) {
    const KindRow* k = kind_row(kind);
    return k && side_values(k->search, code) == &colours;
}
int replace_target_is_colour(int32_t kind, int32_t code) {
    const KindRow* k = kind_row(kind);
    return k && side_values(k->target, code) == &colours;
}

// ---------------------------------------------------------------------------------------------
// Module state and the search list

SearchItem* search_list = nullptr;
int32_t replace_kind = 0;
int32_t replace_use_choice = 0, replace_use_number = 0, replace_set_choice = 0, replace_set_number = 0;
int32_t replace_offered = 0;
int32_t replace_range_mode = 1;
int16_t replace_range_button = 1998;
int32_t replace_current_level = 0;
float replace_lower = 0, replace_upper = 0, replace_value = 0;
int16_t replace_find_category = 1, replace_find_unit = 0, replace_new_category = 1, replace_new_unit = 0;
int16_t replace_find_colour = -1, replace_new_colour = -1;

void replace_reset() {
    search_list_free();
    replace_kind = 0;
    replace_use_choice = replace_use_number = replace_set_choice = replace_set_number = 0;
    replace_offered = 0;
    replace_range_mode = 1;
    replace_range_button = 1998;
    replace_current_level = 0;
    replace_lower = replace_upper = replace_value = 0;
    replace_find_category = replace_new_category = 1;
    replace_find_unit = replace_new_unit = 0;
    replace_find_colour = replace_new_colour = -1;
}

namespace {

int32_t record_number(const void* record) { return static_cast<const ModelRecord*>(record)->number; }

int32_t ahs_number(const void* record) { return static_cast<const SimpleAhs*>(record)->number; }

}  // namespace

SearchItem* search_list_add(int32_t kind, void* record) {
    auto* item = static_cast<SearchItem*>(mem_alloc(sizeof(SearchItem), "Search List"));
    item->record = record;
    item->number = kind_row(kind)->number(record);
    item->next = search_list;
    search_list = item;
    return item;
}

void search_list_free() {
    while (search_list) {
        SearchItem* next = search_list->next;
        mem_free(search_list, sizeof(SearchItem), "Search List");
        search_list = next;
    }
}

void search_list_remove(int32_t kind, int32_t number) {
    for (SearchItem** p = &search_list; *p; p = &(*p)->next)
        if ((*p)->number == number) {
            SearchItem* gone = *p;
            *p = gone->next;
            mem_free(gone, sizeof(SearchItem), "Search List");
            return;
        }
}

int32_t search_list_length() {
    int32_t n = 0;
    for (SearchItem* s = search_list; s; s = s->next) n++;
    return n;
}

namespace {

// A record of the kind's list belongs to the kind (paths and junctions are shared).
bool record_of_kind(int32_t kind, const void* record) {
    if (!record) return false;
    const KindRow* k = kind_row(kind);
    return !k || !k->of_kind || k->of_kind(record);
}

int32_t kind_list_count(int32_t kind) {
    const KindRow* k = kind_row(kind);
    return k ? *k->count : 0;
}

}  // namespace

void* replace_record_at(int32_t kind, int32_t n) {
    const KindRow* k = kind_row(kind);
    return k ? k->at(n) : nullptr;
}

void* search_item_live(int32_t kind, const SearchItem* item) {
    const KindRow* k = kind_row(kind);
    if (!k) return nullptr;
    bool live = !k->renumbered && k->at(item->number) == item->record;
    for (int32_t n = 1; k->renumbered && !live && n <= *k->count; n++) live = k->at(n) == item->record;
    return live && record_of_kind(kind, item->record) ? item->record : nullptr;
}

int replace_kind_replaceable(int32_t kind) {
    const KindRow* k = kind_row(kind);
    return k && k->replace;
}

int replace_kind_has_records(int32_t kind) {
    const int32_t count = kind_list_count(kind);
    if (!kind_row(kind)->scan_for_records) return count > 0;
    for (int32_t n = 1; n <= count; n++)
        if (record_of_kind(kind, replace_record_at(kind, n))) return 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Tests

namespace {

const char* const none_text = "<none>";

// The reference rule: "<none>" passes a record without the reference; any other text passes
// a record whose referenced entry's name contains it.
bool ref_passes(const char* name, const char* text) {
    if (std::strcmp(text, none_text) == 0) return name == nullptr;
    return name && std::strstr(name, text);
}

template <class T>
const char* name_of(const T* entry) {
    return entry ? entry->name : nullptr;
}
const char* filter_name(const Filter* filter) {
    return filter && filter->element ? filter->element->name : nullptr;
}

bool range_passes(float v, float lower, float upper, int32_t mode) {
    switch (mode) {
        case 2:
            return v <= upper;
        case 3:
            return v >= lower;
        default:
            return lower <= v && v <= upper;
    }
}

bool wind_option_passes(uint16_t flags, const WindProfile* profile, const char* text) {
    const bool wind = flags & PATH_WIND;
    if (std::strcmp(text, "none") == 0) return !wind;
    if (std::strcmp(text, "constant") == 0) return wind && !profile;
    if (std::strcmp(text, "variable") == 0) return wind && profile;
    return false;
}

bool colour_passes(int16_t colour) { return colour == replace_find_colour; }

// A value of a record for a numeric code: false when the record has no such value.
using ValueOf = bool (*)(const void* record, int32_t code, float* v);

Zone* zone_at(int32_t n) { return model_list_at(zone_list, n); }
FlowPath* path_at(int32_t n) { return model_list_at(path_list, n); }

bool ahs_value(const void* rec, int32_t code, float* v) {
    const auto* a = static_cast<const SimpleAhs*>(rec);
    if (code == 5) {
        FlowPath* p = path_at(a->recirc_path);
        return p && (*v = p->Fahs, true);
    }
    Zone* z = zone_at(code == 6 ? a->return_zone : a->supply_zone);
    return z && (*v = z->Vol, true);
}

int ahs_criterion_test(const void* rec, int32_t code, float lo, float hi, const char* text, int32_t mode) {
    const auto* a = static_cast<const SimpleAhs*>(rec);
    FlowPath* recirc = path_at(a->recirc_path);
    switch (code) {
        case 0:
        case 1: {
            Zone* z = zone_at(code == 0 ? a->return_zone : a->supply_zone);
            return z && ref_passes(name_of(z->reaction), text);
        }
        case 2: {
            FlowPath* oa = path_at(a->outdoor_path);
            return oa && ref_passes(filter_name(oa->filter), text);
        }
        case 3:
            return recirc && ref_passes(filter_name(recirc->filter), text);
        case 4:
            return recirc && ref_passes(name_of(recirc->schedule), text);
        default: {
            float v;
            return ahs_value(rec, code, &v) && range_passes(v, lo, hi, mode);
        }
    }
}

int ahs_point_criterion_test(const void* rec, int32_t code, float lo, float hi, const char* text,
                             int32_t mode) {
    const auto* p = static_cast<const FlowPath*>(rec);
    switch (code) {
        case 0:
            return ref_passes(name_of(p->ahs), text);
        case 1:
            return ref_passes(filter_name(p->filter), text);
        case 2:
            return ref_passes(name_of(p->schedule), text);
        default:
            return range_passes(p->Fahs, lo, hi, mode);
    }
}

bool path_value(const FlowPath* p, int32_t code, float* v) {
    switch (code) {
        case 5:
            *v = p->wazm;
            return true;
        case 6:
            *v = p->mult;
            return true;
        case 7:
            *v = p->relHt;
            return true;
        case 8:
            *v = p->wPset;
            return true;
        case 9:
            *v = p->wPmod;
            return true;
        default:
            return false;
    }
}

int path_criterion_test(const void* rec, int32_t code, float lo, float hi, const char* text, int32_t mode) {
    const auto* p = static_cast<const FlowPath*>(rec);
    switch (code) {
        case 0:
            return p->element && ref_passes(p->element->name, text);
        case 1:
            return ref_passes(filter_name(p->filter), text);
        case 2:
            return ref_passes(name_of(p->schedule), text);
        case 3:
            return wind_option_passes(p->flags, p->wind_profile, text);
        case 4:
            return ref_passes(name_of(p->wind_profile), text);
        default: {
            float v;
            return path_value(p, code, &v) && range_passes(v, lo, hi, mode);
        }
    }
}

// Names of the control types in the Find & Replace lists; type 36 has none.
const char* const control_search_type_names[49] = {"Sensor",
                                                   "Value from Schedule",
                                                   "Constant Value",
                                                   "CVF",
                                                   "DVF",
                                                   "Report a Value",
                                                   "Signal Splitter",
                                                   "Modifier",
                                                   "Hysteresis",
                                                   "Absolute Value",
                                                   "Binary",
                                                   "Scheduled Delay",
                                                   "Exponential Delay",
                                                   "Integrate Over Time",
                                                   "Running Average",
                                                   "NOT",
                                                   "AND",
                                                   "OR",
                                                   "XOR",
                                                   "Add",
                                                   "Subtract",
                                                   "Multiply",
                                                   "Divide",
                                                   "Sum",
                                                   "Average",
                                                   "Maximum",
                                                   "Minimum",
                                                   "Lower Limit Switch",
                                                   "Upper Limit Switch",
                                                   "Lower Band Switch",
                                                   "Upper Band Switch",
                                                   "Lower Limit Control",
                                                   "Upper Limit Control",
                                                   "Proportional Control",
                                                   "P/I Controller",
                                                   "Super Node",
                                                   nullptr,
                                                   "Exponent",
                                                   "Natural Log",
                                                   "Log Base 10",
                                                   "Raise to a Power",
                                                   "Square Root",
                                                   "Polynomial",
                                                   "Sine",
                                                   "Cosine",
                                                   "Tangent",
                                                   "modulo",
                                                   "Ceiling",
                                                   "Floor"};

const char* control_search_type_name(int32_t kind) {
    return kind >= 0 && kind < 49 ? control_search_type_names[kind] : nullptr;
}

int control_node_criterion_test(const void* rec, int32_t code, float, float, const char* text, int32_t) {
    const char* name = control_search_type_name(static_cast<const ControlNode*>(rec)->kind);
    return code == 0 && name && std::strstr(name, text);
}

int junction_criterion_test(const void* rec, int32_t code, float lo, float hi, const char* text,
                            int32_t mode) {
    const auto* j = static_cast<const Junction*>(rec);
    switch (code) {
        case 0:
            return colour_passes(j->color);
        case 1:
            return ref_passes(name_of(j->schedule), text);
        case 2:
            return range_passes(j->relHt, lo, hi, mode);
        case 3:
            return range_passes(j->T0, lo, hi, mode);
        default:
            return 0;
    }
}

int duct_criterion_test(const void* rec, int32_t code, float lo, float hi, const char* text, int32_t mode) {
    const auto* d = static_cast<const DuctSegment*>(rec);
    switch (code) {
        case 0:
            return colour_passes(d->color);
        case 1:
            return d->element && ref_passes(d->element->name, text);
        case 2:
            return ref_passes(filter_name(d->filter), text);
        case 3:
            return ref_passes(name_of(d->schedule), text);
        case 4:
            return range_passes(d->len, lo, hi, mode);
        case 5:
            return duct_is_dwc(d) && range_passes(d->sllc, lo, hi, mode);
        default:
            return 0;
    }
}

int occupant_criterion_test(const void* rec, int32_t code, float lo, float hi, const char* text,
                            int32_t mode) {
    const auto* o = static_cast<const OccupantExposure*>(rec);
    switch (code) {
        case 0:
            return ref_passes(name_of(o->inhalation_schedule), text);
        case 1:
            return range_passes(o->body_weight, lo, hi, mode);
        case 2:
            return range_passes(o->mult, lo, hi, mode);
        case 3:
            return range_passes(o->peak_inhalation, lo, hi, mode);
        default:
            return 0;
    }
}

int source_criterion_test(const void* rec, int32_t code, float lo, float hi, const char* text, int32_t mode) {
    const auto* s = static_cast<const Css*>(rec);
    switch (code) {
        case 0:
            return s->element && ref_passes(s->element->name, text);
        case 1:
            return ref_passes(name_of(s->schedule), text);
        case 2:
            return s->element && ref_passes(name_of(s->element->species), text);
        case 3:
            return range_passes(s->mult, lo, hi, mode);
        default:
            return 0;
    }
}

bool terminal_value(const Junction* j, int32_t code, float* v) {
    const float values[10] = {j->wazm,  j->balance_coef, j->design_flow, j->duct_area, j->face_area,
                              j->relHt, j->T0,           j->loss_coef,   j->wPset,     j->wPmod};
    if (code < 6 || code > 15) return false;
    *v = values[code - 6];
    return true;
}

int terminal_criterion_test(const void* rec, int32_t code, float lo, float hi, const char* text,
                            int32_t mode) {
    const auto* j = static_cast<const Junction*>(rec);
    switch (code) {
        case 0:
            if (std::strcmp(text, "True") == 0) return j->balance == 1;
            if (std::strcmp(text, "False") == 0) return j->balance == 0;
            return 0;
        case 1:
            return colour_passes(j->color);
        case 2:
            return ref_passes(filter_name(j->filter), text);
        case 3:
            return ref_passes(name_of(j->schedule), text);
        case 4:
            return wind_option_passes(j->flags, j->wind_profile, text);
        case 5:
            return ref_passes(name_of(j->wind_profile), text);
        default: {
            float v;
            return terminal_value(j, code, &v) && range_passes(v, lo, hi, mode);
        }
    }
}

float zone_floor_area(const Zone* z) {
    return z->level && z->level->delHt > 0 ? z->Vol / z->level->delHt : 0.0f;
}

int zone_criterion_test(const void* rec, int32_t code, float lo, float hi, const char* text, int32_t mode) {
    const auto* z = static_cast<const Zone*>(rec);
    switch (code) {
        case 0:
            if (std::strcmp(text, "True") == 0) return z->axis > 0;
            if (std::strcmp(text, "False") == 0) return z->axis == 0;
            return 0;
        case 1:
            return colour_passes(z->color);
        case 2:
            return ref_passes(name_of(z->reaction), text);
        case 3:
            return std::strstr(z->name, text) != nullptr;
        case 4:
            return ref_passes(name_of(z->schedule), text);
        case 5:
            return range_passes(zone_floor_area(z), lo, hi, mode);
        case 6:
            return range_passes(z->T0, lo, hi, mode);
        case 7:
            return range_passes(z->Vol, lo, hi, mode);
        default:
            return 0;
    }
}

}  // namespace

int replace_test(int32_t kind, const void* record, int32_t code, float lower, float upper, const char* text,
                 int32_t mode) {
    const KindRow* k = kind_row(kind);
    if (!record || !k) return 0;
    if (code == -1) return 1;
    return k->test(record, code, lower, upper, text ? text : "", mode) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Search

namespace {

// The records a cell of the current level stands for in the kind (up to two for a super node's
// members, which are added one by one).
template <class F>
void cell_records(int32_t kind, int32_t r, int32_t c, F add) {
    kind_row(kind)->cells(r, c, [](void* record, void* f) { (*static_cast<F*>(f))(record); }, &add);
}

}  // namespace

void replace_kind_search(int32_t kind, int32_t code, float lower, float upper, const char* text, int32_t mode,
                         int32_t current_level) {
    if (!kind_row(kind)) return;
    if (search_list) {
        SearchItem* kept = nullptr;
        while (search_list) {
            SearchItem* item = search_list;
            search_list = item->next;
            void* rec = search_item_live(kind, item);
            if (rec && replace_test(kind, rec, code, lower, upper, text, mode)) {
                item->next = kept;
                kept = item;
            } else {
                mem_free(item, sizeof(SearchItem), "Search List");
            }
        }
        search_list = kept;
        return;
    }
    auto add = [&](void* rec) {
        if (record_of_kind(kind, rec) && replace_test(kind, rec, code, lower, upper, text, mode))
            search_list_add(kind, rec);
    };
    if (current_level) {
        if (!icon_layer) return;
        for (int32_t r = 1; r < grid_rows; r++)
            for (int32_t c = 1; c < grid_cols; c++) cell_records(kind, r, c, add);
        return;
    }
    for (int32_t n = kind_list_count(kind); n >= 1; n--) add(replace_record_at(kind, n));
}

int32_t replace_search_run(int32_t kind, int32_t choice_code, const char* text, int32_t numeric_position,
                           float lower, float upper, int32_t mode, int32_t current_level, int keep) {
    if (!keep) search_list_free();
    const int32_t numeric_code = numeric_position + replace_search_offset(kind);
    if (replace_use_choice) replace_kind_search(kind, choice_code, lower, upper, text, mode, current_level);
    if (replace_use_number) {
        if (replace_use_choice && !search_list) return 0;
        replace_kind_search(kind, numeric_code, lower, upper, text, mode, current_level);
    }
    if (!replace_use_choice && !replace_use_number)
        replace_kind_search(kind, -1, lower, upper, text, mode, current_level);
    return search_list_length();
}

// ---------------------------------------------------------------------------------------------
// Replacements

SimpleAhs* ahs_find_by_name(const char* name) {
    for (int32_t n = 1; n <= ahs_count; n++) {
        SimpleAhs* a = ahs_at(n);
        if (a && std::strcmp(a->name, name) == 0) return a;
    }
    return nullptr;
}

Filter* filter_replace(Filter* filter, const char* text) {
    if (std::strcmp(text, none_text) == 0) {
        if (filter) filter_free(filter->number);
        return nullptr;
    }
    FilterElement* element = elmt_find_quiet(filter_element_list, text);
    if (!element) return filter;
    if (!filter) {
        Filter blank;
        filter_clear(&blank);
        filter = filter_add(&blank);
        if (!filter) return nullptr;
    }
    filter_loading_rebuild(filter, element);
    return filter;
}

namespace {

template <class T>
T* named(T* list, const char* text) {
    return std::strcmp(text, none_text) == 0 ? nullptr : elmt_find_quiet(list, text);
}

// A Replace All is first tried out on the listed records: then the replacements write nothing but
// the fields of the records they change, which the try puts back when a record refuses the
// result. What reaches beyond them (a filter made, freed or given new loadings, a super
// element's member paths and the cells of a path's icon, the burst element's ERROR) is held
// back, and `held_back` says that the replacement must then be made again in earnest.
bool trying = false;
bool held_back = false;

// True when the write may be made now; false (and noted) while trying.
bool in_earnest() {
    if (trying) held_back = true;
    return !trying;
}

void filter_set(Filter** filter, const char* text) {
    if (in_earnest()) *filter = filter_replace(*filter, text);
}

bool ambient_side(const FlowPath* p) { return p->from_zone == &ambient_zone || p->to_zone == &ambient_zone; }

void wind_off(uint16_t* flags, float* wPmod, WindProfile** profile) {
    *flags &= (uint16_t)~PATH_WIND;
    *wPmod = 0;
    *profile = nullptr;
}

// The wind settings a path or terminal shares: the option (turned off) and the profile named at
// codes `choice` and choice + 1, the set pressure and the modifier at codes `set` and set + 1;
// the last three only on the ambient side. False for any other code.
template <class R>
bool wind_replace(R* r, int32_t code, int32_t choice, int32_t set, bool ambient, uint16_t wind, float value,
                  const char* text) {
    if (code == choice) {
        wind_off(&r->flags, &r->wPmod, &r->wind_profile);
        r->wPset = 0;
    } else if (code == choice + 1) {
        r->wPset = 0;
        if (std::strcmp(text, none_text) == 0 || !ambient) {
            wind_off(&r->flags, &r->wPmod, &r->wind_profile);
        } else {
            r->wind_profile = elmt_find_quiet(wind_profile_list, text);
            r->flags |= wind;
        }
    } else if (code == set) {
        if (ambient) {
            r->wPset = value;
            r->flags |= wind;
        }
    } else if (code == set + 1) {
        if (ambient) r->wPmod = value;
    } else {
        return false;
    }
    return true;
}

// The filter (code 1) and the schedule (code 2) of a path or a system's return or supply. False
// for any other code.
bool path_filter_schedule_replace(FlowPath* p, int32_t code, const char* text) {
    if (code == 1)
        filter_set(&p->filter, text);
    else if (code == 2)
        p->schedule = named(week_schedule_list, text);
    else
        return false;
    return true;
}

void ahs_replace(void* rec, int32_t code, float value, const char* text) {
    auto* a = static_cast<SimpleAhs*>(rec);
    Zone* ret = zone_at(a->return_zone);
    Zone* sup = zone_at(a->supply_zone);
    FlowPath* recirc = path_at(a->recirc_path);
    FlowPath* oa = path_at(a->outdoor_path);
    switch (code) {
        case 0:
            if (ret) ret->reaction = named(kinetic_list, text);
            break;
        case 1:
            if (sup) sup->reaction = named(kinetic_list, text);
            break;
        case 2:
            if (oa) filter_set(&oa->filter, text);
            break;
        case 3:
            if (recirc) filter_set(&recirc->filter, text);
            break;
        case 4:
            if (recirc) recirc->schedule = named(week_schedule_list, text);
            break;
        case 5:
            if (recirc) recirc->Fahs = value;
            break;
        case 6:
            if (ret) ret->Vol = value;
            break;
        case 7:
            if (sup) sup->Vol = value;
            break;
    }
}

void ahs_point_replace(void* rec, int32_t code, float value, const char* text) {
    auto* p = static_cast<FlowPath*>(rec);
    if (path_filter_schedule_replace(p, code, text)) return;
    switch (code) {
        case 0: {
            SimpleAhs* a = ahs_find_by_name(text);
            if (!a) break;
            p->ahs = a;
            // The point's system side follows its system.
            if (p->icon == CELL_AHS_SUPPLY)
                p->from_zone = zone_from_number(a->supply_zone);
            else
                p->to_zone = zone_from_number(a->return_zone);
            break;
        }
        case 3:
            p->Fahs = value;
            break;
    }
}

void path_replace(void* rec, int32_t code, float value, const char* text) {
    auto* p = static_cast<FlowPath*>(rec);
    if (path_filter_schedule_replace(p, code, text) ||
        wind_replace(p, code, 3, 8, ambient_side(p), PATH_WIND, value, text))
        return;
    switch (code) {
        case 0:
            if (in_earnest()) path_element_replace(p, elmt_find_quiet(afe_list, text));
            break;
        case 5:
            p->wazm = value;
            break;
        case 6:
            p->mult = value;
            break;
        case 7:
            p->relHt = value;
            break;
    }
}

void junction_replace(void* rec, int32_t code, float value, const char* text) {
    auto* j = static_cast<Junction*>(rec);
    switch (code) {
        case 0:
            j->color = replace_new_colour;
            break;
        case 1:
            j->schedule = named(week_schedule_list, text);
            break;
        case 2:
            j->relHt = value;
            break;
        case 3:
            j->T0 = value;
            break;
    }
}

void duct_replace(void* rec, int32_t code, float value, const char* text) {
    auto* d = static_cast<DuctSegment*>(rec);
    switch (code) {
        case 0:
            d->color = replace_new_colour;
            break;
        case 1:
            d->element = elmt_find_quiet(dfe_list, text);
            break;
        case 2:
            filter_set(&d->filter, text);
            break;
        case 3:
            d->schedule = named(week_schedule_list, text);
            break;
        case 4:
            d->len = value;
            break;
        case 5:
            if (duct_is_dwc(d)) d->sllc = value;
            break;
    }
}

void occupant_replace(void* rec, int32_t code, float value, const char* text) {
    auto* o = static_cast<OccupantExposure*>(rec);
    switch (code) {
        case 0:
            o->inhalation_schedule = named(week_schedule_list, text);
            break;
        case 1:
            o->body_weight = value;
            break;
        case 2:
            o->mult = value;
            break;
        case 3:
            o->peak_inhalation = value;
            break;
    }
}

void source_replace(void* rec, int32_t code, float value, const char* text) {
    auto* s = static_cast<Css*>(rec);
    switch (code) {
        case 0: {
            SourceSinkElement* e = elmt_find_quiet(cse_list, text);
            if (!e) break;
            Css with = *s;
            with.element = e;
            if (css_burst_unscheduled(&with)) {
                if (!in_earnest()) break;
                char number[16];
                std::snprintf(number, sizeof number, "%d", (int)s->number);
                ERR_REPORT(
                    SEV_ERROR, "Source/Sink (", number,
                    ")'s element could not be replaced because the replacing Source/Sink element requires a "
                    "schedule.");
                break;
            }
            s->element = e;
            break;
        }
        case 1:
            s->schedule = named(week_schedule_list, text);
            break;
        case 3:
            s->mult = value;
            break;
    }
}

void terminal_replace(void* rec, int32_t code, float value, const char* text) {
    auto* j = static_cast<Junction*>(rec);
    if (wind_replace(j, code, 4, 13, j->type == JUNCTION_TYPE_AMBIENT, JUNCTION_WIND, value, text)) return;
    switch (code) {
        case 0:
            j->balance = std::strcmp(text, "True") == 0 ? 1 : 0;
            break;
        case 1:
            j->color = replace_new_colour;
            break;
        case 2:
            filter_set(&j->filter, text);
            break;
        case 3:
            j->schedule = named(week_schedule_list, text);
            break;
        case 6:
            j->wazm = value;
            break;
        case 7:
            j->balance_coef = value;
            break;
        case 8:
            j->design_flow = value;
            break;
        case 9:
            j->face_area = value;
            break;
        case 10:
            j->relHt = value;
            break;
        case 11:
            j->T0 = value;
            break;
        case 12:
            j->loss_coef = value;
            break;
    }
}

void zone_replace(void* rec, int32_t code, float value, const char* text) {
    auto* z = static_cast<Zone*>(rec);
    switch (code) {
        case 0:
            z->axis = std::strcmp(text, "True") == 0 ? 1 : 0;
            zone_one_d_defaults(z);  // as the zone sheet switches the option on
            break;
        case 1:
            z->color = replace_new_colour;
            break;
        case 2:
            z->reaction = named(kinetic_list, text);
            break;
        case 3:
            z->schedule = named(week_schedule_list, text);
            break;
        case 4:
            if (z->level) z->Vol = value * z->level->delHt;
            break;
        case 5:
            z->T0 = value;
            break;
        case 6:
            z->Vol = value;
            break;
    }
}

// A record a replacement may change that the bounds table has rows of, with the type its rows
// are chosen by and the words the project reader names it with.
struct Bounded {
    BoundRecord record;
    int type;
    void* base;
    size_t size;
    const char* word;
    const char* name;  // null: named by its number
    int32_t number;
};
enum { BOUNDED_MOST = 3 };

// The bounded records that a replacement of the kind writes into for one listed record, with
// the types they have now (a zone's rows follow its axis, a junction's its type).
int bounded_records(int32_t kind, void* rec, Bounded* out) {
    int n = 0;
    // A record named by its number, with rows of type 0.
    const auto numbered = [&](BoundRecord record, auto* r, const char* word) {
        if (r) out[n++] = {record, 0, r, sizeof *r, word, nullptr, r->number};
    };
    const auto zone = [&](Zone* z) {
        if (z) out[n++] = {BOUND_ZONE, z->axis != 0, z, sizeof *z, "Zone", z->name, z->number};
    };
    switch (kind) {
        case RK_AHS: {
            const auto* a = static_cast<const SimpleAhs*>(rec);
            zone(zone_at(a->return_zone));
            zone(zone_at(a->supply_zone));
            numbered(BOUND_PATH, path_at(a->recirc_path), "Path");
            break;
        }
        case RK_AHS_RETURN:
        case RK_AHS_SUPPLY:
        case RK_PATH:
            numbered(BOUND_PATH, static_cast<FlowPath*>(rec), "Path");
            break;
        case RK_JUNCTION:
        case RK_TERMINAL: {
            auto* j = static_cast<Junction*>(rec);
            numbered(BOUND_JUNCTION, j, "Junction");
            if (j->type != JUNCTION_TYPE_JUNCTION) numbered(BOUND_TERMINAL, j, "Junction");
            break;
        }
        case RK_DUCT:
            numbered(BOUND_DUCT, static_cast<DuctSegment*>(rec), "Duct");
            break;
        case RK_OCCUPANT:
            numbered(BOUND_EXPOSURE, static_cast<OccupantExposure*>(rec), "Occupant");
            break;
        case RK_SOURCE:
            numbered(BOUND_SOURCE, static_cast<Css*>(rec), "Source/sink");
            break;
        case RK_ZONE:
            zone(static_cast<Zone*>(rec));
            break;
    }
    return n;
}

// The first row a bounded record lies beyond, or null.
const ValueBound* bounded_refused(const Bounded& b) { return value_bounds_refused(b.record, b.type, b.base); }

// What a record's sheet refuses at OK beyond the table's rows, or null: a Darcy-Colebrook
// segment without length or losses, a burst source without a schedule.
const char* sheet_refused(const Bounded& b) {
    switch (b.record) {
        case BOUND_DUCT:
            return duct_lacks_length(static_cast<const DuctSegment*>(b.base))
                       ? "Darcy-Colebrook element with neither length nor loss coefficient"
                       : nullptr;
        case BOUND_SOURCE:
            return css_burst_unscheduled(static_cast<const Css*>(b.base)) ? "burst element without a schedule"
                                                                          : nullptr;
        default:
            return nullptr;
    }
}

bool bounded_holds(const Bounded& b) { return !bounded_refused(b) && !sheet_refused(b); }

// When the record is one its sheet or the project reader would refuse: ERROR naming the record,
// and the field and the value beyond its row or what the sheet refuses, and true.
bool bounded_refusal_report(const Bounded& b) {
    const ValueBound* row = bounded_refused(b);
    const char* sheet = row ? nullptr : sheet_refused(b);
    if (!row && !sheet) return false;
    char who[16];
    if (!b.name) std::snprintf(who, sizeof who, "%ld", (long)b.number);
    const char* name = b.name ? b.name : who;
    char what[160];
    if (row) {
        const double value = value_bound_read(*row, b.base);
        // A value past the largest number (a floor area times its level's height) has no unit to name.
        const char* bound = value > row->hi && !std::isfinite(value) ? "too large" : row->bound;
        char shown[32];
        value_bound_text(*row, value, shown, sizeof shown);
        std::snprintf(what, sizeof what, "%s %s %s", row->field, shown, bound);
    } else {
        std::snprintf(what, sizeof what, "%s", sheet);
    }
    char text[256];
    std::snprintf(text, sizeof text, "%s%s%s: %s; the replacement was made in no record.", b.word,
                  *name ? " " : "", name, what);
    ERR_REPORT(SEV_ERROR, text);
    return true;
}

// The bounded records of the listed records as they were before a replacement, to put back
// when a later record of the list refuses it: where each stands and its bytes, one after another.
struct Kept {
    std::vector<std::pair<void*, size_t>> records;
    std::vector<unsigned char> bytes;

    void keep(void* base, size_t size) {
        records.emplace_back(base, size);
        const auto* at = static_cast<const unsigned char*>(base);
        bytes.insert(bytes.end(), at, at + size);
    }
    // The records put back, the last kept first (a record listed twice ends as it was first).
    void put_back() {
        size_t end = bytes.size();
        for (auto at = records.rbegin(); at != records.rend(); ++at) {
            end -= at->second;
            std::memcpy(at->first, bytes.data() + end, at->second);
        }
    }
};

// The codes a Replace All writes, in their order (-1 none).
struct ReplaceCodes {
    int32_t first, second;
};

// Tries the replacements out record by record, both codes on each, and judges every bounded record
// the replacements wrote into, when it held before, by the table's rows and by its sheet. 1 when a
// record refuses: its ERROR, and every record put back as it was. 0 when every record holds: the
// records stay replaced, unless a write was held back; then they are put back, to be replaced in
// earnest.
int replace_try(const KindRow* k, int32_t kind, ReplaceCodes codes, float value, const char* text) {
    Kept kept;
    trying = true;
    held_back = false;
    int refused = 0;
    for (SearchItem* item = search_list; item && !refused; item = item->next) {
        void* rec = search_item_live(kind, item);
        if (!rec) continue;
        Bounded before[BOUNDED_MOST], after[BOUNDED_MOST];
        const int counted = bounded_records(kind, rec, before);
        bool held = true;
        for (int i = 0; i < counted; i++) {
            held = held && bounded_holds(before[i]);
            kept.keep(before[i].base, before[i].size);
        }
        for (int32_t code : {codes.first, codes.second})
            if (code >= 0) k->replace(rec, code, value, text);
        if (!held) continue;
        const int now = bounded_records(kind, rec, after);
        for (int i = 0; i < now && !refused; i++) refused = bounded_refusal_report(after[i]);
    }
    trying = false;
    if (refused || held_back) kept.put_back();
    return refused;
}

// The replacements at both codes, whole or not at all (see replace_kind_replace).
int replace_codes(int32_t kind, ReplaceCodes codes, float value, const char* text) {
    const KindRow* k = kind_row(kind);
    if (!k || !k->replace) return 0;
    if (!text) text = "";
    for (int32_t code : {codes.first, codes.second}) {
        const ValueList* names = code >= 0 && code < replace_target_offset(kind) ? side_values(k->target, code)
                                                                                  : nullptr;
        if (names && names->known && !names->known(text)) {
            ERR_REPORT(SEV_ERROR, "Name not found: ", text);
            return 1;
        }
    }
    if (replace_try(k, kind, codes, value, text)) return 1;
    if (!held_back) return 0;
    // Every record holds the result: the replacements in earnest, one code over the whole list
    // after the other. A record changes nothing in another, so they leave what the try judged.
    for (int32_t code : {codes.first, codes.second}) {
        if (code < 0) continue;
        for (SearchItem* item = search_list; item; item = item->next)
            if (void* rec = search_item_live(kind, item)) k->replace(rec, code, value, text);
    }
    return 0;
}

}  // namespace

int replace_kind_replace(int32_t kind, int32_t code, float value, const char* text) {
    return code < 0 ? 0 : replace_codes(kind, {code, -1}, value, text);
}

int replace_apply(int32_t kind, int32_t choice_code, const char* text, int32_t numeric_position,
                  float value) {
    const ReplaceCodes codes{replace_set_choice ? choice_code : -1,
                             replace_set_number ? numeric_position + replace_target_offset(kind) : -1};
    const int refused = replace_codes(kind, codes, value, text);
    project_modified = 1;
    return refused;
}

// ---------------------------------------------------------------------------------------------
// Value lists

namespace {

template <class T>
void names_each(T* list, NameAdd add, void* context) {
    for (T* e = list; e; e = e->next) add(e->name, context);
}
template <class T>
void none_and_names(T* list, NameAdd add, void* context) {
    add(none_text, context);
    names_each(list, add, context);
}
// "<none>" or the name of an entry of the list.
template <class T>
bool none_or_named(T* list, const char* text) {
    return std::strcmp(text, none_text) == 0 || elmt_find_quiet(list, text);
}

// "<none>" and the week schedules of a unit category (0 any).
void schedules_each(int16_t category, NameAdd add, void* context) {
    add(none_text, context);
    for (WeekSchedule* w = week_schedule_list; w; w = w->next)
        if (category == 0 || w->unit_category == category) add(w->name, context);
}
bool schedule_known(const char* text) { return none_or_named(week_schedule_list, text); }

const ValueList reactions{[](NameAdd add, void* x) { none_and_names(kinetic_list, add, x); },
                          [](const char* text) { return none_or_named(kinetic_list, text); }};
const ValueList filters{[](NameAdd add, void* x) { none_and_names(filter_element_list, add, x); },
                        [](const char* text) { return none_or_named(filter_element_list, text); }};
const ValueList profiles{[](NameAdd add, void* x) { none_and_names(wind_profile_list, add, x); },
                         [](const char* text) { return none_or_named(wind_profile_list, text); }};
const ValueList plain_schedules{[](NameAdd add, void* x) { schedules_each(UNITS_DIMENSIONLESS, add, x); },
                                schedule_known};
const ValueList temperature_schedules{[](NameAdd add, void* x) { schedules_each(UNITS_TEMPERATURE, add, x); },
                                      schedule_known};
const ValueList any_schedules{[](NameAdd add, void* x) { schedules_each(0, add, x); }, schedule_known};
const ValueList air_elements{[](NameAdd add, void* x) { names_each(afe_list, add, x); },
                             [](const char* text) { return elmt_find_quiet(afe_list, text) != nullptr; }};
const ValueList duct_elements{[](NameAdd add, void* x) { names_each(dfe_list, add, x); },
                              [](const char* text) { return elmt_find_quiet(dfe_list, text) != nullptr; }};
const ValueList source_elements{[](NameAdd add, void* x) { names_each(cse_list, add, x); },
                                [](const char* text) { return elmt_find_quiet(cse_list, text) != nullptr; }};
const ValueList species{[](NameAdd add, void* x) { names_each(species_list, add, x); }, nullptr};
const ValueList systems{[](NameAdd add, void* x) { names_each(ahs_list, add, x); },
                        [](const char* text) { return ahs_find_by_name(text) != nullptr; }};
const ValueList true_false{[](NameAdd add, void* x) {
                               add("True", x);
                               add("False", x);
                           },
                           nullptr};
const ValueList wind_options{[](NameAdd add, void* x) {
                                 add("none", x);
                                 add("constant", x);
                                 add("variable", x);
                             },
                             nullptr};
const ValueList wind_off_option{[](NameAdd add, void* x) { add("None", x); }, nullptr};
const ValueList control_types{[](NameAdd add, void* x) {
                                  for (const char* name : control_search_type_names)
                                      if (name) add(name, x);
                              },
                              nullptr};
// Names of the zones outside systems.
const ValueList zone_names{[](NameAdd add, void* x) {
                               for (int32_t n = 1; n <= zone_count; n++) {
                                   Zone* z = zone_at(n);
                                   if (z && !(z->flags & ZONE_AHS)) add(z->name, x);
                               }
                           },
                           nullptr};

}  // namespace

void replace_values_each(int32_t kind, int32_t side, int32_t code, NameAdd add, void* context) {
    const KindRow* k = kind_row(kind);
    const ValueList* values = k ? side_values(side == 1 ? k->target : k->search, code) : nullptr;
    if (values) values->each(add, context);
}

// ---------------------------------------------------------------------------------------------
// Locating a listed item

int replace_locate_item(int32_t number, int32_t kind, int32_t* col, int32_t* row, Level** level) {
    const KindRow* k = kind_row(kind);
    if (!k) return 0;
    auto match = [&](int32_t code, int32_t n) { return k->cell(number, code, n); };
    return cell_locate(match, col, row, level) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Description texts

namespace {

struct Columns {
    char* labels;
    char* values;
    char* units;
    const char* criterion;  // the numeric criterion's name, or ""
    int16_t criterion_unit;
    bool first = true;

    // The display unit of a field: the criterion's unit when the numeric criterion is this field.
    int16_t unit_of(const char* name, int16_t own) const {
        return std::strcmp(criterion, name) == 0 ? criterion_unit : own;
    }

    void append(char* to, const char* text) {
        const size_t used = std::strlen(to);
        if (used + 1 < DESCRIBE_SIZE) std::snprintf(to + used, DESCRIBE_SIZE - used, "%s\n", text);
    }
    void line(const char* label, const char* value, const char* unit) {
        if (first) labels[0] = values[0] = units[0] = '\0';
        first = false;
        append(labels, label);
        append(values, value);
        append(units, unit);
    }
    void text(const char* label, const char* value) { line(label, value ? value : "None", ""); }
    void text13(const char* label, const char* value) {
        char cut[14];
        std::snprintf(cut, sizeof cut, "%.13s", value ? value : "None");
        line(label, cut, "");
    }
    void integer(const char* label, int32_t n) {
        char v[24];
        std::snprintf(v, sizeof v, "%d", (int)n);
        line(label, v, "");
    }
    void real(const char* label, float x) {
        char v[48];
        std::snprintf(v, sizeof v, "%f", x);
        line(label, v, "");
    }
    // A value with a unit: shown in `unit` of the category.
    void measure(const char* label, float si, int16_t category, int16_t unit) {
        if (unit < 0 || unit >= replace_units_offered(category)) unit = 0;
        char v[48];
        std::snprintf(v, sizeof v, "%f", units_convert(si, 1, category, unit));
        line(label, v, units_name_plain(category, unit));
    }
};

const char* wind_option_text(uint16_t flags, const WindProfile* profile) {
    if (!(flags & PATH_WIND)) return "None";
    return profile ? "Variable" : "Constant";
}

// The wind lines a path and a terminal share.
template <class R>
void wind_describe(const R* r, Columns& out) {
    out.text("WP Option:", wind_option_text(r->flags, r->wind_profile));
    out.measure("Const WP:", r->wPset, 6, out.unit_of("WP Constant Value", r->unit_pressure));
    out.real("WS modifier:", r->wPmod);
    out.real("Azimuth angle:", r->wazm);
    out.text("WP Profile:", name_of(r->wind_profile));
}

void ahs_describe(const void* rec, Columns& out) {
    const auto* a = static_cast<const SimpleAhs*>(rec);
    Zone* ret = zone_at(a->return_zone);
    Zone* sup = zone_at(a->supply_zone);
    FlowPath* recirc = path_at(a->recirc_path);
    FlowPath* oa = path_at(a->outdoor_path);
    out.text("Name:", a->name);
    out.integer("Number:", a->number);
    out.text("OA Schedule:", recirc ? name_of(recirc->schedule) : nullptr);
    out.measure("Min Outdoor Air:", recirc ? recirc->Fahs : 0, 9,
                out.unit_of("Min OA", recirc ? recirc->unit_flow : 0));
    out.text("Return Filter:", recirc ? filter_name(recirc->filter) : nullptr);
    out.text13("Return KR:", ret ? name_of(ret->reaction) : nullptr);
    out.measure("Return Volume:", ret ? ret->Vol : 0, 11,
                out.unit_of("System Vol - Ret", ret ? ret->unit_volume : 0));
    out.text13("Supply Filter:", oa ? filter_name(oa->filter) : nullptr);
    out.text13("Supply KR:", sup ? name_of(sup->reaction) : nullptr);
    out.measure("Supply Volume:", sup ? sup->Vol : 0, 11,
                out.unit_of("System Vol - Sup", sup ? sup->unit_volume : 0));
}

void ahs_point_describe(const void* rec, Columns& out) {
    const auto* p = static_cast<const FlowPath*>(rec);
    out.integer("Number:", p->number);
    out.text("Air Handling System:", name_of(p->ahs));
    out.text("Filter:", filter_name(p->filter));
    out.measure("Flow Rate:", p->Fahs, 9, out.unit_of("Flow Rate", p->unit_flow));
    out.text("Schedule:", name_of(p->schedule));
}

void path_describe(const void* rec, Columns& out) {
    const auto* p = static_cast<const FlowPath*>(rec);
    out.integer("Number:", p->number);
    out.text("Airflow Element:", name_of(p->element));
    out.measure("Relative Elevation:", p->relHt, 2, out.unit_of("Relative Elevation", p->unit_relHt));
    out.text("Filter:", filter_name(p->filter));
    out.real("Multiplier:", p->mult);
    out.text("Schedule:", name_of(p->schedule));
    wind_describe(p, out);
}

void control_describe(const void* rec, Columns& out) {
    const auto* c = static_cast<const ControlNode*>(rec);
    out.text13("Name:", c->name);
    out.integer("Number:", c->number);
    out.integer("# of Phantoms:", c->phantom_count);
    const char* type = c->kind == CTRL_SNS ? "Phantom or Sensor" : control_search_type_name(c->kind);
    out.text("Type:", type ? type : "");
}

void junction_describe(const void* rec, Columns& out) {
    const auto* j = static_cast<const Junction*>(rec);
    out.integer("Number:", j->number);
    out.text("Type:", j->type != 0 ? "Terminal" : "Junction");
    out.measure("Relative Elevation:", j->relHt, 2, out.unit_of("Relative Elevation", j->unit_relHt));
    out.measure("Temperature:", j->T0, 5, out.unit_of("Temperature", j->unit_temperature));
    out.text("Schedule:", name_of(j->schedule));
}

void duct_describe(const void* rec, Columns& out) {
    const auto* d = static_cast<const DuctSegment*>(rec);
    out.integer("Number:", d->number);
    out.text("Airflow Element:", name_of(d->element));
    out.text("Filter:", filter_name(d->filter));
    out.measure("Length:", d->len, 2, out.unit_of("Length", d->unit_length));
    if (duct_is_dwc(d)) out.real("Loss Coefficient:", d->sllc);
    out.text("Schedule:", name_of(d->schedule));
}

void occupant_describe(const void* rec, Columns& out) {
    const auto* o = static_cast<const OccupantExposure*>(rec);
    out.integer("Number:", o->number);
    out.measure("Body Weight:", o->body_weight, 4, out.unit_of("Body Weight", o->unit_body_weight));
    out.text("Description:", o->description);
    out.real("Multiplier:", o->mult);
    out.measure("Peak Inhalation Rate:", o->peak_inhalation, 9, out.unit_of("Peak IR", o->unit_inhalation));
    out.text("Inhalaltion Schedule:", name_of(o->inhalation_schedule));
}

void source_describe(const void* rec, Columns& out) {
    const auto* s = static_cast<const Css*>(rec);
    char n[24];
    std::snprintf(n, sizeof n, " %d", (int)s->number);
    out.line(" Number:", n, " ");
    out.real("Multiplier:", s->mult);
    out.text("Schedule:", name_of(s->schedule));
    out.text("Source Element:", name_of(s->element));
    out.text("Species:", s->element ? name_of(s->element->species) : nullptr);
}

void terminal_describe(const void* rec, Columns& out) {
    const auto* j = static_cast<const Junction*>(rec);
    out.integer("Number:", j->number);
    out.text("Balanced:", j->balance == 1 ? "True" : "False");
    out.measure("Relative Elevation:", j->relHt, 2, out.unit_of("Relative Elevation", j->unit_relHt));
    out.measure("Temperature:", j->T0, 5, out.unit_of("Temperature", j->unit_temperature));
    out.real("Balance Loss Coef:", j->balance_coef);
    out.measure("Design Flow Rate:", j->design_flow, 9, out.unit_of("Design Flow Rate", j->unit_flow));
    out.measure("Duct Area:", j->duct_area, 10, out.unit_of("Duct Area", j->unit_area));
    out.measure("Free Face Area:", j->face_area, 10, out.unit_of("Free Face Area", j->unit_area));
    out.real("Terminal Loss Coef:", j->loss_coef);
    out.text("Schedule:", name_of(j->schedule));
    wind_describe(j, out);
}

void zone_describe(const void* rec, Columns& out) {
    const auto* z = static_cast<const Zone*>(rec);
    out.text("Name:", z->name);
    out.integer("Number:", z->number);
    out.integer("Level #:", z->level ? z->level->number : 0);
    out.text("Level Name:", z->level ? z->level->name : "");
    out.text("Is 1D Zone:", z->axis < 1 ? "False" : "True");
    out.measure("Floor Area:", zone_floor_area(z), 10, out.unit_of("Floor Area", z->unit_volume));
    out.text("Kinetic Reaction:", name_of(z->reaction));
    out.text("Schedule:", name_of(z->schedule));
    out.measure("Temperature:", z->T0, 5, out.unit_of("Temperature", z->unit_temperature));
    out.measure("Volume:", z->Vol, 11, out.unit_of("Volume", z->unit_volume));
}

}  // namespace

int replace_item_describe_text(int32_t kind, int32_t number, int32_t numeric_position, int16_t unit,
                               char* labels, char* values, char* units, const char** missing) {
    const KindRow* k = kind_row(kind);
    const char* criterion =
        k && numeric_position >= 0 && numeric_position < 10 ? k->search.names[1][numeric_position] : "";
    Columns out{labels, values, units, criterion, unit};
    if (missing) *missing = nullptr;
    if (!k) {
        out.line("", "", "");
        return 1;
    }
    const void* rec = k->at(number);
    if (!rec) {
        if (missing) *missing = k->missing;
        out.line("", "", "");
        return 0;
    }
    k->describe(rec, out);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The record kinds

namespace {

void* ahs_record(int32_t n) { return ahs_at(n); }
void* path_record(int32_t n) { return model_list_at(path_list, n); }
void* node_record(int32_t n) { return node_at(n); }
void* junction_record(int32_t n) { return model_list_at(junction_list, n); }
void* duct_record(int32_t n) { return model_list_at(duct_list, n); }
void* occupant_record(int32_t n) { return model_list_at(exposure_list, n); }
void* source_record(int32_t n) { return model_list_at(css_list, n); }
void* zone_record(int32_t n) { return model_list_at(zone_list, n); }

const char* ahs_name(const void* r) { return static_cast<const SimpleAhs*>(r)->name; }
const char* node_name(const void* r) { return static_cast<const ControlNode*>(r)->name; }
const char* zone_name(const void* r) { return static_cast<const Zone*>(r)->name; }

uint8_t path_icon(const void* r) { return static_cast<const FlowPath*>(r)->icon; }
bool is_ahs_return(const void* r) { return path_icon(r) == CELL_AHS_RETURN; }
bool is_ahs_supply(const void* r) { return path_icon(r) == CELL_AHS_SUPPLY; }
bool is_path(const void* r) {
    const uint8_t icon = path_icon(r);
    return icon != 0 && icon != CELL_AHS_SUPPLY && icon != CELL_AHS_RETURN;
}
bool is_junction(const void* r) { return static_cast<const Junction*>(r)->type == JUNCTION_TYPE_JUNCTION; }
bool is_terminal(const void* r) { return !is_junction(r); }

bool ahs_cell(int32_t n, int32_t code, int32_t number) { return code == CELL_AHS && number == n; }
bool ahs_return_cell(int32_t n, int32_t code, int32_t number) { return code == CELL_AHS_RETURN && number == n; }
bool ahs_supply_cell(int32_t n, int32_t code, int32_t number) { return code == CELL_AHS_SUPPLY && number == n; }
bool path_cell(int32_t n, int32_t code, int32_t number) { return in(code, 23, 41) && number == n; }
bool path_find_cell(int32_t n, int32_t code, int32_t number) {
    return (in(code, 23, 41) || in(code, 43, 129)) && number == n;
}
bool control_cell(int32_t n, int32_t code, int32_t number) {
    return (in(code, 181, 189) && number == n) || super_node_holds(code, number, n);
}
bool junction_cell(int32_t n, int32_t code, int32_t number) { return in(code, 158, 161) && number == n; }
bool junction_find_cell(int32_t n, int32_t code, int32_t number) { return in(code, 158, 167) && number == n; }
bool terminal_cell(int32_t n, int32_t code, int32_t number) { return in(code, 162, 164) && number == n; }
bool duct_cell(int32_t n, int32_t code, int32_t number) {
    return (in(code, 154, 157) && number == n) || junction_down_is(code, number, n);
}
bool occupant_cell(int32_t n, int32_t code, int32_t number) { return code == CELL_OCCUPANT && number == n; }
bool source_cell(int32_t n, int32_t code, int32_t number) { return code == CELL_SOURCE && number == n; }
bool zone_cell(int32_t n, int32_t code, int32_t number) {
    if (code == CELL_ZONE && number == n) return true;
    Zone* z = model_list_at(zone_list, n);
    return z && (z->flags & ZONE_AHS) && code == CELL_AHS && ahs_serves_zone(number, n);
}

// Adds the record the cell's object number names when the layer's code is in lo..hi.
void coded_cell(CellCode** layer, int32_t lo, int32_t hi, void* (*at)(int32_t), int32_t r, int32_t c, CellAdd add,
                void* context) {
    if (in(layer[r][c], lo, hi)) add(at(object_layer[r][c]), context);
}
void ahs_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    coded_cell(icon_layer, CELL_AHS, CELL_AHS, ahs_record, r, c, add, x);
}
void ahs_return_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    coded_cell(icon_layer, CELL_AHS_RETURN, CELL_AHS_RETURN, path_record, r, c, add, x);
}
void ahs_supply_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    coded_cell(icon_layer, CELL_AHS_SUPPLY, CELL_AHS_SUPPLY, path_record, r, c, add, x);
}
void path_cells(int32_t r, int32_t c, CellAdd add, void* x) { coded_cell(icon_layer, 23, 31, path_record, r, c, add, x); }
void control_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    const int32_t link = link_layer[r][c];
    if (!in(link, 181, 187)) return;
    const int32_t k = link_data_layer[r][c];
    add(node_record(k), x);
    if (link == CELL_SUPER_NODE)
        for (int32_t n = k + 1, last = k + super_node_members(k); n <= last; n++) add(node_record(n), x);
}
void junction_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    coded_cell(duct_layer, 158, 164, junction_record, r, c, add, x);
}
void terminal_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    coded_cell(duct_layer, 162, 164, junction_record, r, c, add, x);
}
void duct_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    const int32_t duct = duct_layer[r][c];
    coded_cell(duct_layer, 154, 157, duct_record, r, c, add, x);
    if (duct == CELL_JUNCTION_DOWN || duct == CELL_JUNCTION_UPDOWN || duct == CELL_TERMINAL_DOWN) {
        Junction* j = model_list_at(junction_list, object_layer[r][c]);
        if (j && j->dct) add(j->dct, x);
    }
}
void occupant_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    coded_cell(icon_layer, CELL_OCCUPANT, CELL_OCCUPANT, occupant_record, r, c, add, x);
}
void source_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    coded_cell(icon_layer, CELL_SOURCE, CELL_SOURCE, source_record, r, c, add, x);
}
void zone_cells(int32_t r, int32_t c, CellAdd add, void* x) {
    if (icon_layer[r][c] == CELL_ZONE) add(zone_record(zone_layer[r][c]), x);
}

namespace {
// A numeric replacement's lower limit: its field's in the table of bounds.
float least(BoundRecord record, size_t offset) { return value_bound_least(record, offset, NL); }
}  // namespace

// clang-format off
const KindRow kind_rows[REPLACE_KIND_COUNT] = {
    // find, list, count, name, skip "<none>", number, renumbered, of kind, scan, Find cell, cell, current-level
    // cells; criteria (names, values), numeric criteria, test; replacements (names, values), gap, replace;
    // describe, missing
    {FIND_AHS, ahs_record, &ahs_count, ahs_name, false, ahs_number, true, nullptr, false, ahs_cell, ahs_cell,
     ahs_cells,
     {{{"Kin Rxn - Ret", "Kin Rxn - Sup", "OA Filter", "RA Filter", "Schedule"},
       {"Min OA", "System Vol - Ret", "System Vol - Sup"}},
      {&reactions, &reactions, &filters, &filters, &plain_schedules}},
     {{9, least(BOUND_PATH, offsetof(FlowPath, Fahs)), NL}, {11, least(BOUND_ZONE, offsetof(Zone, Vol)), NL},
      {11, least(BOUND_ZONE, offsetof(Zone, Vol)), NL}},
     ahs_criterion_test,
     {{{"Kin Rxn - Ret", "Kin Rxn - Sup", "OA Filter", "RA Filter", "Schedule"},
       {"Min OA", "System Vol - Ret", "System Vol - Sup"}},
      {&reactions, &reactions, &filters, &filters, &plain_schedules}},
     0, ahs_replace, ahs_describe, "This AHS is no longer in the project."},
    {-1, path_record, &path_count, nullptr, false, record_number, false, is_ahs_return, true, nullptr,
     ahs_return_cell, ahs_return_cells,
     {{{"AHS", "Filter", "Schedule"}, {"Flow Rate"}}, {&systems, &filters, &plain_schedules}},
     {{9, least(BOUND_PATH, offsetof(FlowPath, Fahs)), NL}}, ahs_point_criterion_test,
     {{{"AHS", "Filter", "Schedule"}, {"Flow Rate"}}, {&systems, &filters, &plain_schedules}},
     0, ahs_point_replace, ahs_point_describe, "This AHS return/supply is no longer in the project."},
    {-1, path_record, &path_count, nullptr, false, record_number, false, is_ahs_supply, true, nullptr,
     ahs_supply_cell, ahs_supply_cells,
     {{{"AHS", "Filter", "Schedule"}, {"Flow Rate"}}, {&systems, &filters, &plain_schedules}},
     {{9, least(BOUND_PATH, offsetof(FlowPath, Fahs)), NL}}, ahs_point_criterion_test,
     {{{"AHS", "Filter", "Schedule"}, {"Flow Rate"}}, {&systems, &filters, &plain_schedules}},
     0, ahs_point_replace, ahs_point_describe, "This AHS return/supply is no longer in the project."},
    {FIND_PATH, path_record, &path_count, nullptr, false, record_number, false, is_path, true, path_find_cell,
     path_cell, path_cells,
     {{{"Element", "Filter", "Schedule", "WP Option", "WP Profile"},
       {"Azimuth Angle", "Multiplier", "Relative Elevation", "WP Constant Value", "WS Modifier"}},
      {&air_elements, &filters, &plain_schedules, &wind_options, &profiles}},
     {{1, 0, 360}, {1, least(BOUND_PATH, offsetof(FlowPath, mult)), NL}, {2, NL, NL}, {6, NL, NL}, {1, NL, NL}},
     path_criterion_test,
     {{{"Element", "Filter", "Schedule", "WP Option", "WP Profile"},
       {"Azimuth Angle", "Multiplier", "Relative Elevation", "WP Constant Value", "WS Modifier"}},
      {&air_elements, &filters, &plain_schedules, &wind_off_option, &profiles}},
     0, path_replace, path_describe, "This airflow path is no longer in the project."},
    {FIND_CONTROL, node_record, &control_node_count, node_name, true, record_number, false, nullptr, false,
     control_cell, control_cell, control_cells,
     {{{"Type"}, {}}, {&control_types}},
     {}, control_node_criterion_test,
     {{{}, {}}, {&control_types}},
     0, nullptr, control_describe, "This control is no longer in the project."},
    {FIND_JUNCTION, junction_record, &junction_count, nullptr, false, record_number, false, is_junction, false,
     junction_find_cell, junction_cell, junction_cells,
     {{{"Color", "Schedule"}, {"Relative Elevation", "Temperature"}}, {&colours, &temperature_schedules}},
     {{2, NL, NL}, {5, least(BOUND_JUNCTION, offsetof(Junction, T0)), NL}}, junction_criterion_test,
     {{{"Color", "Schedule"}, {"Relative Elevation", "Temperature"}}, {&colours, &temperature_schedules}},
     0, junction_replace, junction_describe, "This junction is no longer in the project."},
    {FIND_DUCT, duct_record, &duct_count, nullptr, false, record_number, false, nullptr, false, duct_cell,
     duct_cell, duct_cells,
     {{{"Color", "Element", "Filter", "Schedule"}, {"Length", "Loss Coefficient"}},
      {&colours, &duct_elements, &filters, &plain_schedules}},
     {{2, least(BOUND_DUCT, offsetof(DuctSegment, len)), NL}, {1, least(BOUND_DUCT, offsetof(DuctSegment, sllc)), NL}},
     duct_criterion_test,
     {{{"Color", "Element", "Filter", "Schedule"}, {"Length", "Loss Coefficient"}},
      {&colours, &duct_elements, &filters, &plain_schedules}},
     0, duct_replace, duct_describe, "This duct segment is no longer in the project."},
    {FIND_OCCUPANT, occupant_record, &exposure_count, nullptr, false, record_number, false, nullptr, false,
     occupant_cell, occupant_cell, occupant_cells,
     {{{"Inhalation Schedule"}, {"Body Weight", "Multiplier", "Peak IR"}}, {&plain_schedules}},
     {{4, least(BOUND_EXPOSURE, offsetof(OccupantExposure, body_weight)), NL},
      {1, least(BOUND_EXPOSURE, offsetof(OccupantExposure, mult)), NL},
      {9, least(BOUND_EXPOSURE, offsetof(OccupantExposure, peak_inhalation)), NL}},
     occupant_criterion_test,
     {{{"Inhalation Schedule"}, {"Body Weight", "Multiplier", "Peak IR"}}, {&plain_schedules}},
     0, occupant_replace, occupant_describe, "This occupant is no longer in the project."},
    // The species cannot be replaced; the multiplier keeps its code.
    {FIND_SOURCE, source_record, &css_count, nullptr, false, record_number, false, nullptr, false, source_cell,
     source_cell, source_cells,
     {{{"Element", "Schedule", "Species"}, {"Multiplier"}}, {&source_elements, &plain_schedules, &species}},
     {{1, least(BOUND_SOURCE, offsetof(Css, mult)), NL}}, source_criterion_test,
     {{{"Element", "Schedule"}, {"Multiplier"}}, {&source_elements, &plain_schedules}},
     1, source_replace, source_describe, "This source/sink is no longer in the project."},
    {-1, junction_record, &junction_count, nullptr, false, record_number, false, is_terminal, false, nullptr,
     terminal_cell, terminal_cells,
     {{{"Balanced", "Color", "Filter", "Schedule", "WP Option", "WP Profile"},
       {"Azimuth Angle", "Balance Loss Coef", "Design Flow Rate", "Duct Area", "Free Face Area",
        "Relative Elevation", "Temperature", "Terminal Loss Coef", "WP Constant Value", "WS Modifier"}},
      {&true_false, &colours, &filters, &any_schedules, &wind_options, &profiles}},
     {{1, 0, 360}, {1, least(BOUND_TERMINAL, offsetof(Junction, balance_coef)), NL}, {9, NL, NL},
      {10, 0.0001f, NL}, {10, least(BOUND_TERMINAL, offsetof(Junction, face_area)), NL}, {2, NL, NL},
      {5, least(BOUND_JUNCTION, offsetof(Junction, T0)), NL}, {1, 0.01f, NL}, {6, NL, NL}, {1, NL, NL}},
     terminal_criterion_test,
     {{{"Balanced", "Color", "Filter", "Schedule", "WP Option", "WP Profile"},
       {"Azimuth Angle", "Balance Loss Coef", "Design Flow Rate", "Free Face Area", "Relative Elevation",
        "Temperature", "Terminal Loss Coef", "WP Constant Value", "WS Modifier"}},
      {&true_false, &colours, &filters, &any_schedules, &wind_off_option, &profiles}},
     0, terminal_replace, terminal_describe, "This terminal is no longer in the project."},
    {FIND_ZONE, zone_record, &zone_count, zone_name, false, record_number, false, nullptr, false, zone_cell,
     zone_cell, zone_cells,
     {{{"1D Zone", "Color", "Kinetic Reaction", "Name", "Schedule"}, {"Floor Area", "Temperature", "Volume"}},
      {&true_false, &colours, &reactions, &zone_names, &temperature_schedules}},
     {{10, 0, NL}, {5, least(BOUND_ZONE, offsetof(Zone, T0)), NL}, {11, least(BOUND_ZONE, offsetof(Zone, Vol)), NL}},
     zone_criterion_test,
     {{{"1D Zone", "Color", "Kinetic Reaction", "Schedule"}, {"Floor Area", "Temperature", "Volume"}},
      {&true_false, &colours, &reactions, &temperature_schedules}},
     0, zone_replace, zone_describe, "This zone is no longer in the project."},
};
// clang-format on

const KindRow* kind_row(int32_t kind) {
    return kind >= 0 && kind < REPLACE_KIND_COUNT ? &kind_rows[kind] : nullptr;
}

const KindRow* find_row(int32_t kind) {
    if (kind < 0) return nullptr;
    for (const KindRow& k : kind_rows)
        if (k.find == kind) return &k;
    return nullptr;
}

}  // namespace
