// The rule "no state the editor lets a user reach can make a save fail or a saved file fail to
// open", tried on random sequences of the operations that the ZaroreDaz window and the Level
// menu call: rooms of walls, the pop-up's icons on the cells it allows, define (the double-click,
// with sheets answered by OK on valid data), delete and undefine, duct runs with terminals,
// insert, delete, copy and paste levels, rename a level. Every operation is followed by pack
// and save; the file is then opened and saved again, at once or (when the editing went on with
// the saved model) after the next operations: both saves succeed, the file opens without any
// report or box, and the second file equals the first byte for byte. Each sequence starts from
// the sample house with a source/sink element (tests/fixtures/property/start.prj).
//
// Environment:
//   VORODID_PROPERTY_SEQUENCES  number of sequences (default 250; 25 on Windows)
//   VORODID_PROPERTY_OPS        operations per sequence (default 12)
//   VORODID_PROPERTY_SEED       seed of the run (default 20261212)
//   VORODID_PROPERTY_ONLY       runs only the sequence of this index
//   VORODID_PROPERTY_REPLAY     runs this operation list (as printed on a failure) instead
//   VORODID_PROPERTY_STANDINS   1: the program's own sheets answer instead of the test's OK on
//                               valid data (until the real sheets exist, their stand-ins)
//   VORODID_PROPERTY_MAX_FAILURES  stop after this many failing sequences (default 5)
//   VORODID_PROPERTY_NO_SHRINK  set: print failing lists as they are
// A failure prints the seed, the sequence index, the operation list and a shortened list that
// still fails, with the command that replays it. A longer run, for example:
//   VORODID_PROPERTY_SEQUENCES=5000 VORODID_PROPERTY_SEED=7 build/native/tests/property_tests
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "shell/MenuRules.h"
#include "contaminants/Filter.h"
#include "contaminants/FilterData.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/SuperElement.h"
#include "library/SpeciesEdit.h"
#include "core/Error.h"
#include "core/OList.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "model/Contssw.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "model/ValueBounds.h"
#include "project/PrjSave.h"
#include "project/Prjinout.h"
#include "model/Prjpack.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/CtrlDelete.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/CtrlNodes.h"
#include "zaroredaz/ui/Clipboard.h"
#include "zaroredaz/DelDraw.h"
#include "zaroredaz/DuctDraw.h"
#include "zaroredaz/ui/IconMenu.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walldraw.h"
#include "zaroredaz/Walls.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Operations

enum OpKind : int {
    OP_ROOM,
    OP_PLACE,
    OP_DEFINE,
    OP_DELETE,
    OP_DUCT,
    OP_INSERT_ABOVE,
    OP_INSERT_BELOW,
    OP_DELETE_LEVEL,
    OP_COPY_LEVEL,
    OP_PASTE_ABOVE,
    OP_PASTE_BELOW,
    OP_RENAME,
    OP_DEFINE_HERE,  // double-click on the cell of the last operation, as after placing an icon
    OP_PARTITION,    // a straight wall across a room, from wall to wall
    OP_LEVEL_DATA,   // a new height (and elevation of the lowest level) through Level Data
    OP_RISER,        // a duct from a terminal down to the level below, ending in a terminal there
    OP_BOX,          // a box of walls with the Boxes tool
    OP_DUCT_LAY,     // a duct run with the Ducts tool, possibly meeting others
    OP_WALL_DELETE,  // Delete on a wall: the run traced from it, every question answered Yes
    OP_CLIPBOARD,    // Copy or Cut on an object, then Paste on a cell that takes it
    OP_REGION,       // deletion of chosen kinds inside a rectangle on the current level
    OP_CTRL_NODE,    // a click with Draw Links on a free cell, the node defined through the chooser
    OP_CTRL_LINK,    // a straight link from a node, an icon or a free cell, its new ends defined
    OP_CTRL_DELETE,  // Delete on a control cell, the questions answered by the choice
    OP_DATA,         // a species, schedule, source/sink or filter element or reaction made or renamed
    OP_KIND_COUNT
};

// clang-format off
const char* const op_names[OP_KIND_COUNT] = {"room",        "place",        "define",       "delete",
                                             "duct",        "insert_above", "insert_below", "delete_level",
                                             "copy_level",  "paste_above",  "paste_below",  "rename",
                                             "define_here", "partition",    "level_data",   "riser",
                                             "box",         "duct_lay",     "wall_delete",  "clipboard",
                                             "region",      "ctrl_node",    "ctrl_link",    "ctrl_delete",
                                             "data"};
// clang-format on

// One operation: its kind, the level it works on (index from the lowest, modulo the count) and
// two choices that are resolved against the drawing when it runs, so that a shortened list
// still means something. Written "kind:level:a:b", with ":keep" when the editing goes on
// with the saved model.
struct Op {
    int kind;
    uint32_t level, a, b;
    int keep;  // 1: the editing goes on with the model as saved, without opening the file first
};

std::string op_text(const Op& op) {
    return std::string(op_names[op.kind]) + ":" + std::to_string(op.level) + ":" + std::to_string(op.a) +
           ":" + std::to_string(op.b) + (op.keep ? ":keep" : "");
}

std::string ops_text(const std::vector<Op>& ops) {
    std::string out;
    for (const Op& op : ops) out += (out.empty() ? "" : " ") + op_text(op);
    return out;
}

std::vector<Op> ops_parse(const std::string& text) {
    std::vector<Op> ops;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        for (char& c : word)
            if (c == ':') c = ' ';
        std::istringstream w(word);
        std::string name;
        Op op{};
        std::string keep;
        w >> name >> op.level >> op.a >> op.b >> keep;
        op.keep = keep == "keep";
        for (int k = 0; k < OP_KIND_COUNT; k++)
            if (name == op_names[k]) op.kind = k;
        ops.push_back(op);
    }
    return ops;
}

long env_number(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

std::vector<Op> ops_generate(uint64_t seed, long index, int count) {
    std::mt19937_64 rng(seed * 1000003u + (uint64_t)index);
    // Weights: drawing and defining dominate, level operations are rarer.
    const int weights[OP_KIND_COUNT] = {10, 22, 16, 10, 6, 2, 2, 2, 2, 2, 2, 2, 0, 5, 2, 4, 4, 4, 3, 8, 2, 5, 10, 5, 6};
    std::vector<Op> ops;
    while ((int)ops.size() < count) {
        int total = 0;
        for (int w : weights) total += w;
        int roll = (int)(rng() % (uint64_t)total), kind = 0;
        while (roll >= weights[kind]) roll -= weights[kind++];
        Op op{kind, (uint32_t)(rng() % 8), (uint32_t)rng(), (uint32_t)rng(), (int)(rng() % 2)};
        ops.push_back(op);
        if ((kind == OP_PLACE || kind == OP_DUCT || kind == OP_RISER) && rng() % 4 != 0)
            ops.push_back(Op{OP_DEFINE_HERE, op.level, (uint32_t)rng(), (uint32_t)rng(), (int)(rng() % 2)});
    }
    return ops;
}

// ---------------------------------------------------------------------------------------------
// Sheets answered by OK on valid data, as a user fills them in

uint32_t sheet_choice = 0;  // varies what the sheets choose

template <class T>
T* list_pick(T* head) {
    int n = 0;
    for (T* e = head; e; e = e->next) n++;
    if (!n) return nullptr;
    int k = (int)(sheet_choice++ % (uint32_t)n);
    for (T* e = head; e; e = e->next)
        if (k-- == 0) return e;
    return nullptr;
}

bool zone_name_used(const char* name) {
    for (int32_t i = 1; i <= zone_count; i++) {
        Zone* z = model_list_at(zone_list, i);
        if (z && std::strcmp(z->name, name) == 0) return true;
    }
    return false;
}

// Names a user may type into a name field (each still passes the field's rules when used).
const char* const typed_names[] = {"Room", "ABCDEFGHIJKLMNO", "-999", "1", "ambt", "<1>", "x!y", "Z*", "0.5"};
// Texts a user may type into a one-line text field (notes, descriptions).
const char* const typed_texts[] = {"",
                                   "Kitchen corner",
                                   " indented",
                                   "! begins like a comment",
                                   "*",
                                   "-999",
                                   "1 2 3",
                                   "tab\there",
                                   "0123456789012345678901234567890123456789012345678901234567890123456789",
                                   "ends with a blank "};

// OK, or now and then Cancel after the fields were changed: Cancel must leave the record as
// it was.
bool answer_ok() { return sheet_choice++ % 8 != 7; }

// A value a user types into a number field, between lo and hi, with a few digits.
float typed_value(float lo, float hi) {
    const uint32_t k = sheet_choice++;
    const float steps[] = {0.0f, 0.5f, 1.0f, 0.123457f, 0.3333333f, 0.9999f, 0.015625f};
    return lo + (hi - lo) * steps[k % (sizeof steps / sizeof *steps)];
}

// A unit the field's list offers.
int16_t typed_unit(int category) {
    const int n = units_count(category);
    return (int16_t)(n > 0 ? sheet_choice++ % (uint32_t)n : 0);
}

const char* typed_text() { return typed_texts[sheet_choice++ % (sizeof typed_texts / sizeof *typed_texts)]; }

// A name the field accepts that `used` does not know yet: a typed one, else "<stem><n>".
template <class Used>
void name_fill(char* out, size_t size, const char* stem, Used used) {
    const char* typed = typed_names[sheet_choice++ % (sizeof typed_names / sizeof *typed_names)];
    if (std::strlen(typed) < size && !name_check_rules(typed, (int)size) && !used(typed)) {
        std::snprintf(out, size, "%s", typed);
        return;
    }
    for (int k = 1;; k++) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%d", stem, k);
        if (!used(name)) {
            std::snprintf(out, size, "%s", name);
            return;
        }
    }
}

bool valid_zone_sheet(void*, Zone* zone) {
    // A new zone gets a name; an edited one is renamed now and then.
    if (!zone->name[0] || sheet_choice % 4 == 0)
        name_fill(zone->name, 16, "Room", [&](const char* n) {
            for (int32_t i = 1; i <= zone_count; i++) {
                Zone* z = model_list_at(zone_list, i);
                if (z && z->number != zone->number && std::strcmp(z->name, n) == 0) return true;
            }
            return false;
        });
    zone->Vol = typed_value(1.0f, 500.0f);
    zone->T0 = typed_value(263.15f, 313.15f);
    zone->P0 = sheet_choice % 5 == 0 ? typed_value(-5.0f, 5.0f) : 0.0f;
    static const uint16_t flag_sets[] = {ZONE_VARIABLE_PRESSURE | ZONE_VARIABLE_CONC, ZONE_VARIABLE_CONC,
                                         ZONE_VARIABLE_PRESSURE,
                                         ZONE_VARIABLE_PRESSURE | ZONE_VARIABLE_CONC | ZONE_NOT_IN_VOLUME};
    zone->flags = (uint16_t)((zone->flags & ZONE_AHS) | flag_sets[sheet_choice++ % 4]);
    zone->unit_volume = typed_unit(UNITS_VOLUME);
    zone->unit_temperature = typed_unit(UNITS_TEMPERATURE);
    zone->unit_pressure = typed_unit(UNITS_PRESSURE);
    zone->unit_dispersion = typed_unit(UNITS_MOLECULAR_DIFFUSIVITY);
    zone->unit_length = typed_unit(UNITS_LENGTH);
    if (sheet_choice++ % 3 == 0) zone->reaction = list_pick(kinetic_list);
    if (sheet_choice++ % 4 == 0) {
        // A one-dimensional zone along an axis of its own.
        zone->axis = (int16_t)(1 + sheet_choice++ % 4);
        zone->X1 = typed_value(0.0f, 10.0f), zone->Y1 = typed_value(0.0f, 10.0f), zone->Z1 = 0.0f;
        zone->X2 = zone->X1 + typed_value(1.0f, 10.0f), zone->Y2 = zone->Y1,
        zone->Z2 = typed_value(0.0f, 3.0f);
        zone->cell_size = typed_value(0.05f, 1.0f);
        zone->disp_coef = typed_value(0.001f, 1.0f);
    } else if (zone->axis > 0) {
        zone->axis = (int16_t)-zone->axis;  // switched off, data kept
    }
    project_modified = 1;
    return answer_ok();
}

// "Filter Properties": an element and its loading.
int valid_filter_sheet(Filter* filter, void*) {
    FilterElement* e = list_pick(filter_element_list);
    if (!e) return 2;
    // A loading per stage, as the dialog builds them.
    filter_loading_rebuild(filter, e);
    for (FilterLoad* l = filter->loading; l; l = l->next) l->relative_loading = typed_value(0.0f, 1.0f);
    return answer_ok() ? 1 : 2;
}

// The filter buttons of a sheet: a new filter, the filter edited, or deleted (the filter
// then leaves the record). The filter the record had when the sheet opened is `had`.
void filter_buttons(Filter** filter) {
    switch (sheet_choice++ % 6) {
        case 0:
            if (!*filter) *filter = filter_new(nullptr);
            break;
        case 1:
            if (*filter) filter_edit(nullptr, *filter);
            break;
        case 2:
            if (*filter) {
                filter_delete((*filter)->number);
                *filter = nullptr;
            }
            break;
        default:
            break;
    }
}

// OK, or Cancel, which frees a filter made in the sheet for a record that had none.
bool filter_sheet_answer(bool had, Filter* filter) {
    if (answer_ok()) return true;
    if (!had && filter) filter_free(filter->number);
    return false;
}

bool valid_path_sheet(void*, FlowPath* path, int) {
    FlowElement* e = list_pick(afe_list);
    if (!e) return false;
    path->element = e;
    const bool had = path->filter != nullptr;
    filter_buttons(&path->filter);
    path->mult = sheet_choice % 3 == 0 ? typed_value(0.5f, 20.0f) : 1.0f;
    path->schedule = sheet_choice++ % 3 == 0 ? list_pick(week_schedule_list) : nullptr;
    path->relHt = typed_value(0.0f, 3.0f);
    static const uint16_t flag_sets[] = {0, PATH_WIND, PATH_PRESSURE_LIMITS, PATH_FLOW_LIMITS};
    path->flags = (uint16_t)((path->flags & ~(PATH_WIND | PATH_PRESSURE_LIMITS | PATH_FLOW_LIMITS)) |
                             flag_sets[sheet_choice++ % 4]);
    if (path->flags & PATH_WIND) {
        // Variable (a profile) or constant wind pressure.
        path->wind_profile = sheet_choice++ % 2 ? list_pick(wind_profile_list) : nullptr;
        path->wPset = path->wind_profile ? 0.0f : typed_value(-10.0f, 10.0f);
        path->wPmod = typed_value(0.1f, 1.0f);
        path->wazm = typed_value(0.0f, 359.0f);
    } else {
        path->wind_profile = nullptr;
    }
    if (path->flags & (PATH_PRESSURE_LIMITS | PATH_FLOW_LIMITS)) {
        path->Xmax = typed_value(1.0f, 50.0f);
        path->Xmin = -typed_value(1.0f, 50.0f);
    }
    path->unit_xy = typed_unit(UNITS_LENGTH);
    path->unit_relHt = typed_unit(UNITS_LENGTH);
    path->unit_pressure = typed_unit(UNITS_PRESSURE_DIFFERENCE);
    path->unit_flow = typed_unit(UNITS_MASS_FLOW_RATE);
    project_modified = 1;
    return filter_sheet_answer(had, path->filter);
}

bool valid_ahs_sheet(void*, SimpleAhs* ahs, SimpleAhs* list, Zone* return_zone, Zone* supply_zone,
                     FlowPath* recirc, FlowPath* outdoor) {
    if (!ahs->name[0] || sheet_choice % 3 == 0)
        name_fill(ahs->name, sizeof ahs->name, "Sys", [&](const char* n) {
            for (SimpleAhs* s = list; s; s = s->next)
                if (s != ahs && s->number != ahs->number && std::strcmp(s->name, n) == 0) return true;
            // Its zones are named after it.
            for (const char* suffix : {"(Rec)", "(Sup)"}) {
                char zone[40];
                std::snprintf(zone, sizeof zone, "%s%s", n, suffix);
                if (zone_name_used(zone)) return true;
            }
            return false;
        });
    std::snprintf(ahs->description, sizeof ahs->description, "%s", typed_text());
    return_zone->Vol = supply_zone->Vol = 1.0f;
    recirc->Fahs = 0.1f;
    outdoor->Fahs = 0.05f;
    return answer_ok();
}

bool valid_terminal_sheet(void*, FlowPath* path, int) {
    SimpleAhs* s = list_pick(ahs_list);
    if (!s) return false;  // the sheet cannot be closed by OK without a system
    path->ahs = s;
    path->Fahs = 0.02f;
    return answer_ok();
}

bool valid_css_sheet(void*, Css* css, int) {
    SourceSinkElement* e = list_pick(cse_list);
    if (!e) return false;
    css->element = e;
    css->mult = sheet_choice % 2 ? typed_value(0.5f, 10.0f) : 1.0f;
    css->schedule = sheet_choice++ % 3 == 0 ? list_pick(week_schedule_list) : nullptr;
    css->CC0 = sheet_choice % 3 == 0 ? typed_value(0.0f, 0.001f) : 0.0f;
    if (sheet_choice++ % 2) {
        css->x_min = typed_value(0.0f, 5.0f), css->y_min = typed_value(0.0f, 5.0f), css->relHt_min = 0.0f;
        css->x_max = css->x_min + 1.0f, css->y_max = css->y_min + 2.0f,
        css->relHt_max = typed_value(0.5f, 3.0f);
    }
    css->unit_location = typed_unit(UNITS_LENGTH);
    project_modified = 1;
    return answer_ok();
}

bool valid_exposure_sheet(void*, OccupantExposure* occupant) {
    std::snprintf(occupant->description, sizeof occupant->description, "%.66s", typed_text());
    // Every day type needs an occupancy schedule: one for the week, perhaps another on weekends.
    OccupancySchedule* week = list_pick(occupancy_schedule_list);
    if (!week) return false;
    OccupancySchedule* weekend = sheet_choice % 2 ? list_pick(occupancy_schedule_list) : week;
    for (int k = 0; k < 12; k++) occupant->occupancy[k] = k == 0 || k == 6 ? weekend : week;
    occupant->mult = typed_value(0.5f, 3.0f);
    occupant->body_weight = typed_value(20.0f, 100.0f);
    // The sheet's weight list holds only the units that need no species.
    occupant->unit_body_weight = (int16_t)(typed_unit(UNITS_MASS) % units_count_plain(UNITS_MASS));
    occupant->unit_inhalation = typed_unit(UNITS_MASS_FLOW_RATE);
    return answer_ok();
}

bool valid_note_dialog(void*, Annotation* note, const char*) {
    std::snprintf(note->text, sizeof note->text, "%.70s", typed_text());
    project_modified = 1;
    return answer_ok();
}

bool icon_links_down(CellCode c) {
    return c == CELL_JUNCTION_DOWN || c == CELL_JUNCTION_UPDOWN || c == CELL_TERMINAL_DOWN;
}

int valid_junction_sheet(void*, Junction* junction, DuctSegment* down) {
    // Now and then another icon of those the sheet offers for the cell.
    if (sheet_choice++ % 3 == 0) {
        CellCode offered[7];
        int n = 0;
        for (int k = 0; k < 7; k++)
            if (!junction_icon_disabled[k]) offered[n++] = (CellCode)(CELL_JUNCTION + k);
        if (n) junction_sheet_icon = offered[sheet_choice++ % (uint32_t)n];
        junction_down_duct_wanted = icon_links_down(junction_sheet_icon);
    }
    junction->relHt = typed_value(0.0f, 3.0f);
    junction->T0 = typed_value(263.15f, 313.15f);
    junction->unit_relHt = typed_unit(UNITS_LENGTH);
    junction->unit_temperature = typed_unit(UNITS_TEMPERATURE);
    if (junction_at_ambient) {
        // The Wind Pressure page of a terminal outdoors works on its copy.
        JunctionWindCopy.flags = (uint16_t)(sheet_choice++ % 2 ? JUNCTION_WIND : 0);
        JunctionWindCopy.wind_profile = sheet_choice++ % 2 ? list_pick(wind_profile_list) : nullptr;
        JunctionWindCopy.wPset = JunctionWindCopy.wind_profile ? 0.0f : typed_value(-10.0f, 10.0f);
        JunctionWindCopy.wPmod = typed_value(0.1f, 1.0f);
        JunctionWindCopy.wazm = typed_value(0.0f, 359.0f);
        JunctionWindCopy.unit_pressure = typed_unit(UNITS_PRESSURE_DIFFERENCE);
    }
    if (junction_sheet_icon >= CELL_TERMINAL) {
        junction->duct_area = typed_value(0.01f, 0.2f);
        junction->face_area = typed_value(0.01f, 0.5f);
        junction->design_flow = typed_value(0.0f, 0.1f);
        junction->loss_coef = typed_value(0.0f, 2.0f);
        junction->unit_area = typed_unit(UNITS_AREA);
        junction->unit_flow = typed_unit(UNITS_MASS_FLOW_RATE);
    }
    // A junction that links downward gets its segment to the level below.
    if (junction_down_duct_wanted && down) {
        if (!down->element) {
            down->element = list_pick(dfe_list);
            if (!down->element) return 0;
            down->len = level_current && level_current->prev ? level_current->prev->delHt : 3.0f;
        }
        junction->dct = down;
    } else {
        junction->dct = nullptr;  // an icon without the link down drops its segment
    }
    const bool had = junction->filter != nullptr;
    if (junction_sheet_icon >= CELL_TERMINAL) filter_buttons(&junction->filter);
    return filter_sheet_answer(had, junction->filter) ? 1 : 0;
}

bool valid_duct_sheet(void*, DuctSegment* duct, int) {
    FlowElement* e = list_pick(dfe_list);
    if (!e) return false;
    duct->element = e;
    const bool had = duct->filter != nullptr;
    filter_buttons(&duct->filter);
    duct->len = typed_value(0.5f, 20.0f);
    duct->sllc = sheet_choice % 3 == 0 ? typed_value(0.0f, 5.0f) : 0.0f;
    duct->schedule = sheet_choice++ % 4 == 0 ? list_pick(week_schedule_list) : nullptr;
    duct->unit_length = typed_unit(UNITS_LENGTH);
    project_modified = 1;
    return filter_sheet_answer(had, duct->filter);
}

// ---------------------------------------------------------------------------------------------
// The Data menu's dialogs answered by OK on valid data

// A name "<prefix><n>" that no element of the list carries yet.
template <class T>
void unused_name(T* first, const char* prefix, char* out) {
    for (int n = 1;; n++) {
        std::snprintf(out, ELMT_NAME_SIZE, "%s%d", prefix, n);
        if (!elmt_find_quiet(first, out)) return;
    }
}

int data_species(void*, Species* sp, Species** list) {
    if (!sp->name[0]) unused_name(*list, "sp", sp->name);
    else unused_name(*list, "rn", sp->name);
    sp->molwt = typed_value(10.0f, 100.0f);
    sp->CCdef = typed_value(0.0f, 1e-3f);
    sp->sim_use = (int16_t)(sheet_choice++ % 2);
    sp->decay = sheet_choice % 5 == 0 ? typed_value(0.0f, 1e-4f) : 0.0f;
    return species_conc_unit_update(sp) ? 2 : 1;
}

int data_day(void*, DaySchedule* w) {
    unused_name(day_schedule_list, w->name[0] ? "rd" : "day", w->name);
    const float v = w->unit_category == UNITS_TEMPERATURE ? typed_value(280.0f, 300.0f) : typed_value(0.0f, 1.0f);
    day_schedule_point_insert(w, (int32_t)(sheet_choice++ % 86400), v, nullptr);
    w->values[0] = v;
    w->flags = (int16_t)(sheet_choice % 2);
    return 1;
}

int data_week(void*, WeekSchedule* w) {
    DaySchedule* days[DAY_TYPE_COUNT];
    for (auto& d : days) {
        d = nullptr;
        for (int tries = 0; tries < 8 && !d; tries++) {
            DaySchedule* pick = list_pick(day_schedule_list);
            if (pick && pick->unit_category == w->unit_category) d = pick;
        }
        if (!d) return 0;
    }
    unused_name(week_schedule_list, w->name[0] ? "rw" : "week", w->name);
    std::memcpy(w->days, days, sizeof days);
    return 1;
}

int data_occupancy(void*, OccupancySchedule* w) {
    unused_name(occupancy_schedule_list, w->name[0] ? "ro" : "occ", w->name);
    Zone* zone = nullptr;
    if (zone_count > 0 && sheet_choice % 4 != 0) zone = ZnLst[1 + (int32_t)(sheet_choice % (uint32_t)zone_count)];
    if (sheet_choice % 4 == 1) zone = &ambient_zone;
    occupancy_schedule_point_insert(w, (int32_t)(sheet_choice++ % 86399), zone, typed_value(0.0f, 3.0f), 0.0f,
                                    0.0f, nullptr);
    occupancy_schedule_day_close(w, nullptr);
    return 1;
}

int data_cse_model(void*) {
    const int kind = (int)(sheet_choice++ % (uint32_t)CSE_HANDLED);
    if (kind == CSE_SUP && cse_nested_new) return CSE_CHOICE_BASE;
    return CSE_CHOICE_BASE + kind;
}

int data_cse_dialog(int kind, SourceSinkElement* e, SourceSinkElement** list, void*) {
    if (!species_list) return 2;
    if (!e->species) e->species = list_pick(species_list);
    unused_name(*list, e->name[0] ? "re" : "src", e->name);
    float* values = static_cast<float*>(e->data);
    const int floats = kind == CSE_BRS || kind == CSE_DRS ? 1 : kind == CSE_BLS ? 4 : kind >= CSE_PLM ? 3 : 2;
    // Within the model dialog's limits, as it takes them.
    for (int i = 0; i < floats; i++) {
        float lo = 1e-7f, hi = 1e-3f;
        value_bound_limits(BOUND_SOURCE_SINK, kind, (size_t)i * sizeof(float), -999.0f, &lo, &hi);
        values[i] = typed_value(lo, hi < lo ? 1000 * lo : hi);
    }
    return 1;
}

int data_cse_super(SourceSinkElement* e, SourceSinkElement** list, void*) {
    SourceSinkPart** tail = reinterpret_cast<SourceSinkPart**>(&e->data);
    while (*tail) tail = &(*tail)->next;
    int parts = 0;
    for (SourceSinkElement* x = *list; x && parts < 2; x = x->next) {
        if (x->kind == CSE_SUP) continue;
        SourceSinkPart* p = source_sink_part_scratch_alloc();
        p->element = x;
        *tail = p;
        tail = &p->next;
        parts++;
    }
    unused_name(*list, e->name[0] ? "re" : "sup", e->name);
    return parts >= 2 ? 1 : 2;
}

// "Filter Element Models": a super filter only when two simple elements exist to hold.
int data_filter_models(FilterElement*, FilterElement** list, void*) {
    int simple = 0;
    for (FilterElement* e = *list; e; e = e->next) simple += e->model != FILTER_SUPER;
    int model = (int)(sheet_choice++ % (simple >= 2 ? 4u : 3u));
    if (model == FILTER_CONSTANT_EFFICIENCY && !species_list) model = FILTER_SIMPLE_PARTICLE;
    if (model == FILTER_SIMPLE_GASEOUS && !filter_species_any_gaseous(species_list)) model = FILTER_SIMPLE_PARTICLE;
    return FILTER_CHOICE_BASE + model;
}

// "Filter Element" with the model's data dialog answered by OK on a curve that fits.
int data_filter_dialog(FilterElement* e, FilterElement** list, void*) {
    unused_name(*list, e->name[0] ? "rf" : "flt", e->name);
    e->area = typed_value(0.01f, 2.0f);
    e->depth = typed_value(0.01f, 0.5f);
    e->density = typed_value(1.0f, 500.0f);
    e->length_unit = (int16_t)(sheet_choice++ % 3);
    e->density_unit = (int16_t)(sheet_choice++ % 3);
    PoolBlock** pool = element_pool_select();
    const float high = typed_value(0.2f, 1.0f);
    switch (e->model) {
        case FILTER_CONSTANT_EFFICIENCY: {
            FilterEfficiencyWork w;
            if (Species* sp = list_pick(species_list)) filtered_species_insert(&w, sp, typed_value(0.0f, 1.0f));
            if (w.entries.empty()) return 2;
            e->data = filter_efficiency_store(w, pool);
            return 1;
        }
        case FILTER_SIMPLE_PARTICLE: {
            auto w = std::make_unique<FilterParticleWork>();
            filter_particle_work(nullptr, w.get());
            w->size_unit = (int16_t)(sheet_choice++ % 7);
            const float sizes[4] = {1e-7f, 3e-7f, 3e-6f, 1e-5f}, effs[4] = {0.1f, 0.1f, high, high};
            for (int i = 0; i < 4; i++)
                points_add(w->size, w->efficiency, &w->count, FILTER_CURVE_POINTS_MAX, sizes[i], effs[i]);
            e->data = filter_particle_store(*w, pool);
            return 1;
        }
        case FILTER_SIMPLE_GASEOUS: {
            FilterGaseousWork w;
            for (Species* sp = species_list; sp; sp = sp->next)
                if (sp->mdiam == 0.0f && sp->edens == 0.0f) {
                    GaseousRow& row = w.rows[(size_t)gaseous_row_take(&w, sp)];
                    row.breakthrough = typed_value(0.0f, 0.1f);
                    const float loads[4] = {0, 0.01f, 0.02f, 0.03f}, effs[4] = {high, high, 0.1f, 0.1f};
                    for (int i = 0; i < 4; i++)
                        points_add(row.loading, row.efficiency, &row.count, FILTER_CURVE_POINTS_MAX, loads[i], effs[i]);
                    break;
                }
            if (w.rows.empty()) return 2;
            e->data = filter_gaseous_store(w, pool);
            return 1;
        }
    }
    return 2;
}

// "Super Filter Element": at least two stages, of the simple elements in turn (one element
// alone stands in both).
int data_filter_super(FilterElement* e, FilterElement** list, void*) {
    SuperFilterPart** tail = reinterpret_cast<SuperFilterPart**>(&e->data);
    while (*tail) tail = &(*tail)->next;
    std::vector<FilterElement*> simple;
    for (FilterElement* x = *list; x; x = x->next)
        if (x->model != FILTER_SUPER) simple.push_back(x);
    for (size_t k = 0;
         !simple.empty() && super_filter_parts_count(static_cast<SuperFilterPart*>(e->data)) < 2; k++) {
        SuperFilterPart* p = super_filter_part_scratch_alloc();
        p->element = simple[k % simple.size()];
        *tail = p;
        tail = &p->next;
    }
    unused_name(*list, e->name[0] ? "rs" : "sf", e->name);
    return super_filter_parts_count(static_cast<SuperFilterPart*>(e->data)) >= 2 ? 1 : 2;
}

// "Kinetic Reaction Data": a pair added.
int data_kinetic(KineticReaction* r, KineticReaction** list, void*) {
    if (!species_list) return 2;
    unused_name(*list, r->name[0] ? "rk" : "kr", r->name);
    KineticPair pair{};
    pair.reactant = list_pick(species_list);
    pair.product = list_pick(species_list);
    pair.coefficient = typed_value(-1e-3f, 1e-3f);
    kinetic_pair_insert(&r->pairs, &pair);
    return 1;
}

void data_hooks_install() {
    filter_element_models_hook = data_filter_models;
    filter_element_dialog_hook = data_filter_dialog;
    super_filter_element_dialog_hook = data_filter_super;
    kinetic_reaction_dialog_hook = data_kinetic;
    species_properties_hook = data_species;
    day_schedule_dialog_hook = data_day;
    week_schedule_dialog_hook = data_week;
    occupancy_schedule_dialog_hook = data_occupancy;
    cse_models_hook = data_cse_model;
    cse_model_dialog_hook = data_cse_dialog;
    cse_super_dialog_hook = data_cse_super;
}

// One Data menu operation: make or rename a species, a schedule, a source/sink or filter
// element or a kinetic reaction.
void data_operation(uint32_t a) {
    data_hooks_install();
    switch (a % 12) {
        case 0:
            species_new(nullptr);
            species_sim_set_build();
            break;
        case 1:
            library_unit_category = (int16_t)(a % 3 == 0 ? UNITS_TEMPERATURE : UNITS_DIMENSIONLESS);
            library_unit_index = 0;
            day_schedule_new(nullptr);
            break;
        case 2:
            library_unit_category = (int16_t)(a % 3 == 0 ? UNITS_TEMPERATURE : UNITS_DIMENSIONLESS);
            library_unit_index = 0;
            week_schedule_new(nullptr);
            break;
        case 3:
            occupancy_schedule_new(nullptr);
            break;
        case 4:
            cse_new(nullptr);
            break;
        case 5:
            if (DaySchedule* d = list_pick(day_schedule_list)) day_schedule_edit(nullptr, d);
            break;
        case 6:
            if (Species* sp = list_pick(species_list)) species_edit(nullptr, sp);
            species_sim_set_build();
            break;
        case 7:
            if (SourceSinkElement* e = list_pick(cse_list)) cse_edit(nullptr, e);
            break;
        case 8:
            filter_element_new(nullptr);
            break;
        case 9:
            if (FilterElement* e = list_pick(filter_element_list)) filter_element_edit(nullptr, e);
            break;
        case 10:
            kinetic_reaction_new(nullptr);
            break;
        default:
            if (KineticReaction* r = list_pick(kinetic_list)) kinetic_reaction_edit(nullptr, r);
            break;
    }
}

// The program's own sheets (the stand-ins of the sheets not built yet) in place of the test's.
bool standins_enabled() { return env_number("VORODID_PROPERTY_STANDINS", 0) != 0; }

void sheets_install() {
    if (standins_enabled()) return;
    zone_sheet_hook = valid_zone_sheet;
    path_sheet_hook = valid_path_sheet;
    ahs_sheet_hook = valid_ahs_sheet;
    ahs_terminal_sheet_hook = valid_terminal_sheet;
    css_sheet_hook = valid_css_sheet;
    exposure_sheet_hook = valid_exposure_sheet;
    annotation_dialog_hook = valid_note_dialog;
    junction_sheet_hook = valid_junction_sheet;
    duct_sheet_hook = valid_duct_sheet;
    filter_properties_hook = valid_filter_sheet;
}

// ---------------------------------------------------------------------------------------------
// Cells of the current level; the pop-up and double-click rules are the window's (IconMenu.h)

bool interior(int32_t r, int32_t c) { return r >= 1 && r <= grid_rows - 2 && c >= 1 && c <= grid_cols - 2; }

// Delete (icons) and undefine (ducts, junctions, terminals) on the cursor cell, the box answered
// by Yes. `duct_first` takes the duct layer's object when the cell has both.
void delete_at_cursor(bool duct_first) {
    const int32_t row = cursor_row, col = cursor_col;
    const CellCode i = icon_layer[row][col], d = duct_layer[row][col];
    if (d && (duct_first || !i)) {
        if (icon_attributes[d] & ATTR_JUNCTION)
            junction_undefine_at_cursor(1);
        else if (icon_attributes[d] & ATTR_DUCT_SEGMENT)
            duct_undefine_at_cursor(1);
        else
            duct_system_delete_at_cursor();
        return;
    }
    if (!i) return;
    const uint16_t a = icon_attributes[i];
    if (i == CELL_ZONE || i == CELL_PHANTOM_ZONE || i == CELL_AMBIENT)
        zone_delete_at_cursor(1);
    else if (i == CELL_AHS)
        ahs_delete_at_cursor(1);
    else if (i == CELL_AHS_SUPPLY || i == CELL_AHS_RETURN)
        ahs_terminal_delete_at_cursor(1);
    else if (a & ATTR_PATH)
        path_delete_at_cursor(1);
    else if (a & ATTR_SOURCE)
        css_delete_at_cursor(1);
    else if (i == CELL_OCCUPANT)
        exposure_delete_at_cursor(1);
    else if (i == CELL_ANNOTATION)
        annotation_delete_at_cursor(1);
}

// A closed room of walls on free cells (nothing within one cell of it), as the wall tool draws
// it; the zone layer is filled again.
void draw_room(uint32_t a, uint32_t b) {
    const int32_t h = 3 + (int32_t)(b % 7), w = 3 + (int32_t)((b / 7) % 9);
    const int32_t span_r = grid_rows - 4 - h, span_c = grid_cols - 4 - w;
    if (span_r < 1 || span_c < 1) return;
    const int32_t r0 = 2 + (int32_t)(a % (uint32_t)span_r), c0 = 2 + (int32_t)((a / 97) % (uint32_t)span_c);
    const int32_t r1 = r0 + h, c1 = c0 + w;
    for (int32_t r = r0 - 1; r <= r1 + 1; r++)
        for (int32_t c = c0 - 1; c <= c1 + 1; c++)
            if (!interior(r, c) || icon_layer[r][c] || wall_layer[r][c] || duct_layer[r][c] ||
                link_layer[r][c])
                return;
    wall_layer[r0][c0] = CELL_WALL_RD;
    wall_layer[r0][c1] = CELL_WALL_DL;
    wall_layer[r1][c1] = CELL_WALL_UL;
    wall_layer[r1][c0] = CELL_WALL_UR;
    for (int32_t c = c0 + 1; c < c1; c++) wall_layer[r0][c] = wall_layer[r1][c] = CELL_WALL_H;
    for (int32_t r = r0 + 1; r < r1; r++) wall_layer[r][c0] = wall_layer[r][c1] = CELL_WALL_V;
    sketch_walls_complete(0);
    sketch_zones_clear();
    sketch_zones_fill(0, 0);
    data_changed = 1;
    cursor_row = r0 + 1;
    cursor_col = c0 + 1;
}

// The cell the choice falls on among the cells that pass the test; false when none does.
template <class F>
bool pick_cell(uint32_t choice, F accept) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t r = 1; r <= grid_rows - 2; r++)
        for (int32_t c = 1; c <= grid_cols - 2; c++)
            if (accept(r, c)) cells.emplace_back(r, c);
    if (cells.empty()) return false;
    const auto& cell = cells[choice % cells.size()];
    cursor_row = cell.first;
    cursor_col = cell.second;
    return true;
}

// A straight wall across a room: from a straight wall cell to the next wall cell in the
// direction, over free cells; both ends become tees.
void draw_partition(uint32_t a, uint32_t b) {
    const bool across = b % 2 == 0;  // from a vertical wall to the right, else from a horizontal one down
    const CellCode from = across ? CELL_WALL_V : CELL_WALL_H;
    if (!pick_cell(a, [&](int32_t r, int32_t c) { return wall_layer[r][c] == from && !icon_layer[r][c]; }))
        return;
    const int32_t r0 = cursor_row, c0 = cursor_col, dr = across ? 0 : 1, dc = across ? 1 : 0;
    int32_t r = r0 + dr, c = c0 + dc;
    while (interior(r, c) && !wall_layer[r][c]) {
        if (icon_layer[r][c] || duct_layer[r][c] || link_layer[r][c]) return;
        r += dr, c += dc;
    }
    if (!interior(r, c) || wall_layer[r][c] != from || icon_layer[r][c] || (r == r0 + dr && c == c0 + dc))
        return;
    wall_layer[r0][c0] = across ? CELL_WALL_TEE_URD : CELL_WALL_TEE_RDL;
    wall_layer[r][c] = across ? CELL_WALL_TEE_UDL : CELL_WALL_TEE_URL;
    for (int32_t y = r0 + dr, x = c0 + dc; y != r || x != c; y += dr, x += dc)
        wall_layer[y][x] = across ? CELL_WALL_H : CELL_WALL_V;
    sketch_walls_complete(0);
    sketch_zones_clear();
    sketch_zones_fill(0, 0);
    data_changed = 1;
}

// The Level Data dialog's "<< Replace <<" with a new height for the current level (the lowest
// one also a new elevation), the scaling question answered by the choice.
void level_data(uint32_t a, uint32_t b) {
    Level* level = level_current;
    const float height = 2.0f + 0.25f * (float)(a % 9);
    const float elevation = level->prev ? level->refHt : 0.5f * (float)(b % 3);
    project_modified = 1;
    if (height != level->delHt && level->delHt > 0.0f) {
        message_box_script({b % 2 ? ANSWER_YES : ANSWER_NO});
        if (message_box("Adjust zone volumes?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES)
            level_scale_zone_volumes(level, height / level->delHt);
    }
    const bool moved = elevation != level->refHt || height != level->delHt;
    level->refHt = elevation;
    level->delHt = height;
    if (moved) {
        int32_t n = 0;
        for (Level* lv = level_lowest; lv; lv = lv->next) {
            lv->number = ++n;
            if (lv->prev) lv->refHt = lv->prev->refHt + lv->prev->delHt;
        }
    }
}

// Free for a duct run on row r from c0 to c1 in the set's layers: no duct or control cell on
// or beside it, no icon on it.
bool duct_room(CellCode** duct, CellCode** icon, CellCode** link, int32_t r, int32_t c0, int32_t c1) {
    for (int32_t rr = r - 1; rr <= r + 1; rr++)
        for (int32_t c = c0 - 1; c <= c1 + 1; c++)
            if (!interior(rr, c) || duct[rr][c] || link[rr][c]) return false;
    for (int32_t c = c0; c <= c1; c++)
        if (icon[r][c]) return false;
    return true;
}

void duct_run_draw(CellCode** duct, int32_t r, int32_t c0, int32_t c1, CellCode end) {
    duct[r][c0] = CELL_TERMINAL;
    duct[r][c0 + 1] = CELL_DUCT_H_KEY;
    for (int32_t c = c0 + 2; c < c1; c++) duct[r][c] = CELL_DUCT_H;
    duct[r][c1] = end;
}

// A duct from a terminal to a junction that links down, and below it a junction that links up
// with a duct to a terminal, as the duct tool draws them on two levels.
void draw_riser(uint32_t a, uint32_t b) {
    Level* upper = level_current;
    if (!upper->prev || !sublevel_duct_layer) return;
    const int32_t len = 3 + (int32_t)(b % 6);
    const int32_t r = 2 + (int32_t)(a % (uint32_t)(grid_rows - 4)),
                  c0 = 2 + (int32_t)((a / 89) % (uint32_t)(grid_cols - 4 - len));
    const int32_t c1 = c0 + len;
    if (!duct_room(duct_layer, icon_layer, link_layer, r, c0, c1) ||
        !duct_room(sublevel_duct_layer, sublevel_icon_layer, sublevel_link_layer, r, c0, c1))
        return;
    duct_run_draw(duct_layer, r, c0, c1, CELL_JUNCTION_DOWN);
    level_set_current(upper->prev);
    duct_run_draw(duct_layer, r, c0, c1, CELL_JUNCTION_UP);
    data_changed = 1;
    level_set_current(upper);
    cursor_row = r;
    cursor_col = b % 2 ? c1 : c0;
}

// A straight horizontal duct from a terminal to a terminal on cells free of ducts and icons, as
// the duct tool draws it.
void draw_duct(uint32_t a, uint32_t b) {
    // 0 straight, 1 with a corner down to its end, 2 with a junction and a branch down.
    const int shape = (int)((b / 10) % 3);
    const int32_t len = 4 + (int32_t)(b % 10), drop = shape ? 3 + (int32_t)((b / 30) % 4) : 0;
    const int32_t span_c = grid_cols - 4 - len, span_r = grid_rows - 4 - drop;
    if (span_c < 1 || span_r < 1) return;
    const int32_t r = 2 + (int32_t)(a % (uint32_t)span_r), c0 = 2 + (int32_t)((a / 89) % (uint32_t)span_c);
    const int32_t c1 = c0 + len, cm = shape == 1 ? c1 : c0 + len / 2, r1 = r + drop;
    for (int32_t rr = r - 1; rr <= r1 + 1; rr++)
        for (int32_t c = c0 - 1; c <= c1 + 1; c++)
            if (!interior(rr, c) || duct_layer[rr][c] || link_layer[rr][c]) return;
    for (int32_t c = c0; c <= c1; c++)
        if (icon_layer[r][c]) return;
    for (int32_t rr = r; rr <= r1; rr++)
        if (icon_layer[rr][cm]) return;
    duct_layer[r][c0] = CELL_TERMINAL;
    duct_layer[r][c0 + 1] = CELL_DUCT_H_KEY;
    for (int32_t c = c0 + 2; c < c1; c++) duct_layer[r][c] = CELL_DUCT_H;
    duct_layer[r][c1] = CELL_TERMINAL;
    if (shape == 1) {
        duct_layer[r][c1] = CELL_DUCT_DL;
    } else if (shape == 2) {
        duct_layer[r][cm] = CELL_JUNCTION;
        duct_layer[r][cm + 1] = CELL_DUCT_H_KEY;
    }
    if (shape) {
        duct_layer[r + 1][cm] = shape == 2 ? CELL_DUCT_V_KEY : CELL_DUCT_V;
        for (int32_t rr = r + 2; rr < r1; rr++) duct_layer[rr][cm] = CELL_DUCT_V;
        duct_layer[r1][cm] = CELL_TERMINAL;
    }
    data_changed = 1;
    // The drawing as the next load of the level shows it.
    sketch_layers_store(level_current);
    sketch_level_load(level_current, 0);
    cursor_row = r;
    cursor_col = b % 3 == 0 ? c0 : b % 3 == 1 ? cm : c0 + 2;
}

// Kinds of cells the define and delete operations choose among, each as likely as the other:
// 0 an icon, 1 a junction, terminal or duct segment icon, 2 a plain duct run, 3 a cell of an
// area without zone, -1 anything else.
int cell_category(int32_t r, int32_t c) {
    if (icon_layer[r][c]) return 0;
    const CellCode d = duct_layer[r][c];
    if (icon_attributes[d] & (ATTR_JUNCTION | ATTR_DUCT_SEGMENT)) return 1;
    if (d) return 2;
    if (zone_layer[r][c] == 0 && !wall_layer[r][c]) return 3;
    return -1;
}

const char* const level_names[] = {"Ground", "Upper",           "Roof", "Basement",
                                   "L2",     "ABCDEFGHIJKLMNO", "<2>",  "Attic"};

// The Level Data dialog's rename with "<< Replace <<".
void level_rename(uint32_t choice) {
    const char* name = level_names[choice % (sizeof level_names / sizeof *level_names)];
    if (name_check_rules(name, 16)) return;
    for (Level* other = level_lowest; other; other = other->next)
        if (other != level_current && std::strcmp(other->name, name) == 0) return;
    project_modified = 1;
    std::snprintf(level_current->name, sizeof level_current->name, "%s", name);
}

// The Level menu's command with what the main window does after it.
void level_menu(int32_t command) {
    if ((command == LEVEL_CMD_PASTE_ABOVE || command == LEVEL_CMD_PASTE_BELOW) && !level_copy_source) return;
    level_command(command);
    if (command != LEVEL_CMD_COPY) {
        if (level_current && level_current->name[0] == '<')
            level_current->unit_refHt = level_current->unit_delHt = default_units;
        data_changed = 1;
    }
}

// What the operation found at the cursor, for VORODID_PROPERTY_TRACE.
void op_trace(const Op& op, const char* when) {
    if (!std::getenv("VORODID_PROPERTY_TRACE")) return;
    const int32_t r = cursor_row, c = cursor_col;
    std::fprintf(stderr, "%s %s level %d cell (%d,%d): icon %d wall %d duct %d zone %d object %d\n", when,
                 op_text(op).c_str(), level_current ? (int)level_current->number : 0, (int)r, (int)c,
                 (int)icon_layer[r][c], (int)wall_layer[r][c], (int)duct_layer[r][c], (int)zone_layer[r][c],
                 (int)object_layer[r][c]);
}

// Removing walls merges areas: two zones in one area make a drawing that reports "Zone
// definition error(s)" on every load, which the user is told of when it happens. The wall
// removing operations run only where no zone icon can be met that way.
bool level_has_zone_icons() {
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++)
            if (icon_layer[r][c] == CELL_ZONE || icon_layer[r][c] == CELL_PHANTOM_ZONE) return true;
    return false;
}

// An odd cell inside the border, as the wall tools snap to.
int32_t odd_cell(uint32_t v, int32_t size) {
    const int32_t n = (size - 3) / 2;
    return n > 0 ? 1 + 2 * (int32_t)(v % (uint32_t)n) : 1;
}

// The Boxes tool from one odd cell to another; a refused box leaves nothing.
void draw_box(uint32_t a, uint32_t b) {
    const int32_t r0 = odd_cell(a, grid_rows), c0 = odd_cell(a / 97, grid_cols);
    const int32_t r1 = odd_cell(b, grid_rows), c1 = odd_cell(b / 97, grid_cols);
    if (r0 == r1 || c0 == c1) return;
    cursor_row = r1;
    cursor_col = c1;
    wall_draw_box(c0, r0);
    if (wall_recompute_codes() == 0) {
        sketch_walls_complete(0);
        sketch_zones_fill(0, 1);
    }
    sketch_marks_reset();
}

// The Ducts tool: an L-shaped drag from an even cell, laid when the tool accepts it.
void lay_duct(uint32_t a, uint32_t b) {
    int32_t r = 2 + 2 * (int32_t)(a % (uint32_t)((grid_rows - 4) / 2));
    int32_t c = 2 + 2 * (int32_t)((a / 89) % (uint32_t)((grid_cols - 4) / 2));
    if (object_layer[r][c]) return;
    sketch_marks_reset();
    color_layer[r][c] = (uint8_t)color_draw_line;
    const int32_t across = (int32_t)(b % 7) - 3, down = (int32_t)((b / 7) % 7) - 3;
    for (int32_t k = 0; k < (across < 0 ? -across : across); k++) {
        cursor_row = r;
        cursor_col = c + (across < 0 ? -2 : 2);
        if (!interior(cursor_row, cursor_col) || wall_draw_segment(c, r, 1)) break;
        r = cursor_row, c = cursor_col;
    }
    for (int32_t k = 0; k < (down < 0 ? -down : down); k++) {
        cursor_row = r + (down < 0 ? -2 : 2);
        cursor_col = c;
        if (!interior(cursor_row, cursor_col) || wall_draw_segment(c, r, 1)) break;
        r = cursor_row, c = cursor_col;
    }
    if (!object_layer[r][c] && duct_run_lay() == 0) {
        sketch_layers_store(level_current);
        sketch_level_load(level_current, 0);
    }
    sketch_marks_reset();
}

// Copy or Cut on an object of the level, then Paste on a cell that the Paste rule offers.
void clipboard_use(uint32_t a, uint32_t b) {
    if (!pick_cell(a, [](int32_t r, int32_t c) { return icon_layer[r][c] || duct_layer[r][c]; })) return;
    if (b % 2)
        clip_command_cut();
    else
        clip_command_copy();
    if (!pick_cell(b / 2, [](int32_t r, int32_t c) {
            const int32_t sr = cursor_row, sc = cursor_col;
            cursor_row = r, cursor_col = c;
            ClipboardView* view = clip_view();
            ClipboardView copy = view ? *view : ClipboardView{};
            const bool ok = view && paste_allowed(&copy);
            cursor_row = sr, cursor_col = sc;
            return ok;
        }))
        return;
    message_box_script({ANSWER_YES, ANSWER_YES});
    if (std::getenv("VORODID_PROPERTY_TRACE"))
        std::fprintf(stderr, "clip kind %d cut %d number %d icon %d origin (%d,%d) level %d paste (%d,%d)\n",
                     (int)clip_kind, (int)clip_is_cut, (int)clip_number, (int)clip_icon, (int)clip_origin_row,
                     (int)clip_origin_col, (int)level_current->number, (int)cursor_row, (int)cursor_col);
    clip_command_paste(nullptr);
    message_box_reset();
}

// Delete by Box around a rectangle of the current level with some kinds chosen.
void region_delete(uint32_t a, uint32_t b) {
    const int32_t r0 = 1 + (int32_t)(a % (uint32_t)(grid_rows - 4)),
                  c0 = 1 + (int32_t)((a / 89) % (uint32_t)(grid_cols - 4));
    const int32_t r1 = r0 + 2 + (int32_t)(b % 12), c1 = c0 + 2 + (int32_t)((b / 12) % 12);
    if (!region_box_valid(r0, c0, r1, c1)) return;
    region_mark_box(r0, c0, r1, c1);
    int16_t* const kinds[] = {&delete_wall,     &delete_zone,       &delete_path,       &delete_duct,
                              &delete_ahs,      &delete_ahs_supply, &delete_ahs_return, &delete_annotation,
                              &delete_occupant, &delete_source_sink, &delete_control};
    for (int k = 0; k < 11; k++) *kinds[k] = (int16_t)((b >> (8 + k)) & 1);
    if (delete_wall && level_has_zone_icons()) delete_wall = 0;
    if (delete_wall) delete_zone = 1;
    if (delete_ahs) delete_ahs_supply = delete_ahs_return = 1;
    int32_t position = level_count - level_current->number;
    deletion_levels = &position;
    deletion_level_count = 1;
    region_delete_icons();
    deletion_levels = nullptr;
    deletion_reset();
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) select_layer[r][c] = 0;
}

// Kinds the chooser offers whose parameters need nothing of the project's lists.
const int plain_kinds[] = {CTRL_SET, CTRL_PAS, CTRL_MOD, CTRL_HYS, CTRL_ABS, CTRL_BIN, CTRL_DLX, CTRL_INT,
                           CTRL_RAV, CTRL_INV, CTRL_AND, CTRL_OR,  CTRL_XOR, CTRL_ADD, CTRL_SUB, CTRL_MUL,
                           CTRL_DIV, CTRL_SUM, CTRL_AVG, CTRL_MAX, CTRL_MIN, CTRL_LLS, CTRL_ULS, CTRL_LBS,
                           CTRL_UBS, CTRL_LLC, CTRL_ULC, CTRL_PC1, CTRL_PI1, CTRL_EXP, CTRL_LGN, CTRL_LG1,
                           CTRL_POW, CTRL_SQT, CTRL_PLY, CTRL_SIN, CTRL_COS, CTRL_TAN, CTRL_MDU, CTRL_CEL,
                           CTRL_FLR, CTRL_LOG};

// The chooser's choice for an undefined node cell with `links` arriving.
int chooser_kind(uint32_t choice, int links) {
    std::vector<int> offered;
    for (int k : plain_kinds)
        if (control_chooser_enabled(k, links, super_node_mode)) offered.push_back(k);
    return offered.empty() ? CTRL_SET : offered[choice % offered.size()];
}

// A cell the link tool may start or end a new node on: nothing on it or beside it in the
// control layer, no wall.
bool link_free(int32_t r, int32_t c) {
    if (!interior(r, c) || wall_layer[r][c] || icon_layer[r][c] || duct_layer[r][c]) return false;
    for (int32_t y = r - 1; y <= r + 1; y++)
        for (int32_t x = c - 1; x <= c + 1; x++)
            if (link_layer[y][x]) return false;
    return true;
}

// Draw Links: a click on a free cell, then the chooser and the node's dialog answered OK.
void ctrl_node_place(uint32_t a, uint32_t b) {
    if (!pick_cell(a, link_free)) return;
    sketch_marks_reset();
    box_min_row = box_max_row = cursor_row;
    box_min_col = box_max_col = cursor_col;
    sketch_cell_mark(cursor_row, cursor_col, color_draw_line);
    const int laid = ctrl_link_lay(cursor_row, cursor_col, cursor_row, cursor_col);
    sketch_marks_reset();
    if (laid == 0 && b % 4 != 0) ctrl_node_define(cursor_row, cursor_col, chooser_kind(b / 4, 0), nullptr);
}

// Draw Links: a straight drag of 4 to 9 cells from a node, an icon or a free cell; a new node
// at either end and a new sensor glyph are defined as their dialogs would on OK (now and then
// left undefined).
void ctrl_link_draw(uint32_t a, uint32_t b) {
    auto startable = [](int32_t r, int32_t c) {
        const CellCode l = link_layer[r][c];
        if (l) return l >= CELL_CONTROL_NODE && l <= CELL_PHANTOM_NODE;
        return icon_layer[r][c] != 0 || link_free(r, c);
    };
    if (!pick_cell(a, startable)) return;
    const int32_t r0 = cursor_row, c0 = cursor_col;
    static const int dr[4] = {-1, 0, 1, 0}, dc[4] = {0, 1, 0, -1};
    const int k = (int)(b % 4), len = 4 + (int)((b / 4) % 6);
    const int32_t r1 = r0 + dr[k] * len, c1 = c0 + dc[k] * len;
    if (!interior(r1, c1)) return;
    const bool new_start = link_layer[r0][c0] == 0 && icon_layer[r0][c0] == 0;
    const bool new_end = link_free(r1, c1);
    sketch_marks_reset();
    box_min_row = box_max_row = r0;
    box_min_col = box_max_col = c0;
    for (int32_t s = 0; s <= len; s++) {
        sketch_cell_mark(r0 + dr[k] * s, c0 + dc[k] * s, color_draw_line);
        sketch_box_add(r0 + dr[k] * s, c0 + dc[k] * s);
    }
    const int laid = ctrl_link_lay(r0, c0, r1, c1);
    sketch_marks_reset();
    if (laid != 0) return;
    const uint32_t choice = b / 24;
    if (choice % 5 == 4) return;  // the new ends stay undefined
    if (new_start && link_data_layer[r0][c0] == 0)
        ctrl_node_define(r0, c0, chooser_kind(choice, 0), nullptr);
    else if (!new_start && link_layer[r0][c0] == 0) {
        const int32_t gr = r0 + dr[k], gc = c0 + dc[k];
        if (link_data_layer[gr][gc] == 0) sensor_define(gr, gc, nullptr);
    }
    if (new_end && link_data_layer[r1][c1] == 0)
        ctrl_node_define(r1, c1, chooser_kind(choice / 5, control_links_into_node(r1, c1)), nullptr);
}

// The cell the last operation worked on, and its level.
int32_t last_row = 1, last_col = 1;

void op_run(const Op& op) {
    model_clip_release_hook = clip_release;
    cursor_row = cursor_col = 1;
    int32_t k = level_count > 0 ? (int32_t)(op.level % (uint32_t)level_count) : 0;
    Level* lv = level_lowest;
    while (k-- > 0 && lv->next) lv = lv->next;
    if (lv != level_current) level_set_current(lv);
    sheet_choice = op.b;
    static const int items[] = {ICON_ITEM_ZONE,     ICON_ITEM_ZONE,   ICON_ITEM_ZONE,   ICON_ITEM_AMBIENT,
                                ICON_ITEM_PHANTOM,  ICON_ITEM_PATH,   ICON_ITEM_PATH,   ICON_ITEM_PATH,
                                ICON_ITEM_AHS,      ICON_ITEM_SUPPLY, ICON_ITEM_RETURN, ICON_ITEM_SOURCE,
                                ICON_ITEM_EXPOSURE, ICON_ITEM_NOTE};
    switch (op.kind) {
        case OP_ROOM:
            draw_room(op.a, op.b);
            break;
        case OP_PLACE: {
            const int item = items[op.b % (sizeof items / sizeof *items)];
            if (pick_cell(op.a, [&](int32_t r, int32_t c) { return icon_menu_item_enabled(item, r, c); })) {
                op_trace(op, "on");
                icon_menu_command(nullptr, item);
            }
            break;
        }
        case OP_DEFINE:
            if (pick_cell(op.a,
                          [&](int32_t r, int32_t c) { return cell_category(r, c) == (int)(op.b % 4); })) {
                op_trace(op, "on");
                sketch_open_record(nullptr);
            }
            break;
        case OP_DELETE:
            if (pick_cell(op.a, [&](int32_t r, int32_t c) {
                    const int k = cell_category(r, c);
                    return k != 3 && k == (int)((op.b / 2) % 3);
                })) {
                op_trace(op, "on");
                delete_at_cursor(op.b % 2 == 0);
            }
            break;
        case OP_DUCT:
            draw_duct(op.a, op.b);
            break;
        case OP_INSERT_ABOVE:
            level_menu(LEVEL_CMD_INSERT_ABOVE);
            break;
        case OP_INSERT_BELOW:
            level_menu(LEVEL_CMD_INSERT_BELOW);
            break;
        case OP_DELETE_LEVEL:
            level_menu(LEVEL_CMD_DELETE);
            break;
        case OP_COPY_LEVEL:
            level_menu(LEVEL_CMD_COPY);
            break;
        case OP_PASTE_ABOVE:
            level_menu(LEVEL_CMD_PASTE_ABOVE);
            break;
        case OP_PASTE_BELOW:
            level_menu(LEVEL_CMD_PASTE_BELOW);
            break;
        case OP_RENAME:
            level_rename(op.a);
            break;
        case OP_PARTITION:
            draw_partition(op.a, op.b);
            break;
        case OP_LEVEL_DATA:
            level_data(op.a, op.b);
            break;
        case OP_RISER:
            draw_riser(op.a, op.b);
            break;
        case OP_BOX:
            draw_box(op.a, op.b);
            break;
        case OP_DUCT_LAY:
            lay_duct(op.a, op.b);
            break;
        case OP_WALL_DELETE:
            if (!level_has_zone_icons() &&
                pick_cell(op.a, [](int32_t r, int32_t c) { return wall_layer[r][c] != 0; })) {
                op_trace(op, "on");
                message_box_script(std::vector<int>(8, ANSWER_YES));
                wall_delete(1);
                message_box_reset();
            }
            break;
        case OP_CLIPBOARD:
            clipboard_use(op.a, op.b);
            break;
        case OP_REGION:
            region_delete(op.a, op.b);
            break;
        case OP_CTRL_NODE:
            ctrl_node_place(op.a, op.b);
            break;
        case OP_CTRL_LINK:
            ctrl_link_draw(op.a, op.b);
            break;
        case OP_CTRL_DELETE:
            if (pick_cell(op.a, [](int32_t r, int32_t c) { return link_layer[r][c] != 0; })) {
                static const int answers[3] = {ANSWER_YES, ANSWER_NO, ANSWER_CANCEL};
                message_box_script({answers[op.b % 3], answers[(op.b / 3) % 3], answers[(op.b / 9) % 3]});
                ctrl_node_delete_at_cursor(1);
                message_box_reset();
            }
            break;
        case OP_DATA:
            data_operation(op.a);
            break;
        case OP_DEFINE_HERE:
            cursor_row = last_row;
            cursor_col = last_col;
            op_trace(op, "on");
            sketch_open_record(nullptr);
            break;
        default:
            break;
    }
    op_trace(op, "after");
    last_row = cursor_row;
    last_col = cursor_col;
}

// ---------------------------------------------------------------------------------------------
// Running a sequence

std::string start_fixture() { return std::string(VORODID_FIXTURES) + "/property/start.prj"; }

struct Runner {
    TempDir dir;
    std::string second = dir.file("second.prj");

    void reset() {
        reader_reset();
        project_free_all();
        sketch_layers_reset();
        prj_converted = 0;
        model_flags_reset();
        model_defaults_reset();
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
    }

    // Reports and boxes since the last call, as text ("" when there were none).
    static std::string messages() {
        std::string out;
        const int errors = error_report(ERR_COUNT_READ, "", 0, "");
        if (errors) out += std::to_string(errors) + " ERROR(s); ";
        for (const ShownBox& box : message_box_history()) out += "[" + box.caption + "] " + box.text + "; ";
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
        return out;
    }

    std::string open(const std::string& path) {
        project_new_model();
        std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
        const int read = project_open_model();
        std::string m = messages();
        if (read != 1 || !m.empty()) return "open of " + path + " failed: " + m;
        return "";
    }

    std::string save(const std::string& path) {
        std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
        const int saved = project_pack_and_save();
        std::string m = messages();
        if (saved != 0 || !m.empty()) return "save failed (" + std::to_string(saved) + "): " + m;
        return "";
    }

    // References to released filters (a filter freed while a record still names it).
    static std::string released_filters() {
        std::string out;
        auto check = [&](const Filter* f, const std::string& what) {
            if (!f) return;
            const int32_t n = f->number;
            if (!filter_items || n < 1 || n > filter_capacity || filter_items[n] != f)
                out += what + " names a released filter; ";
        };
        for (int32_t i = 1; i <= path_count; i++)
            if (FlowPath* p = model_list_at(path_list, i)) check(p->filter, "path " + std::to_string(i));
        for (int32_t i = 1; i <= duct_count; i++)
            if (DuctSegment* d = model_list_at(duct_list, i)) check(d->filter, "duct " + std::to_string(i));
        for (int32_t i = 1; i <= junction_count; i++)
            if (Junction* j = model_list_at(junction_list, i))
                check(j->filter, "junction " + std::to_string(i));
        return out;
    }

    // Every flow path of the opened project joins the zones its icon's cell has on its level (by
    // the path's orientation), and so do its member paths; every source/sink in a zone names it.
    static std::string links_check() {
        std::string out;
        Level* here = level_current;
        for (Level* lv = level_lowest; lv; lv = lv->next) {
            level_set_current(lv);
            for (int32_t r = 1; r <= grid_rows - 2; r++)
                for (int32_t c = 1; c <= grid_cols - 2; c++) {
                    const CellCode i = icon_layer[r][c];
                    const int32_t n = object_layer[r][c];
                    if (n < 1) continue;
                    std::string what;
                    if (i >= CELL_PATH_SMALL && i <= CELL_PATH_FAN_H_AMBIENT) {
                        FlowPath* p = model_list_at(path_list, n);
                        if (!p) continue;
                        FlowPath q = *p;
                        path_link_zones(&q, r, c);
                        if (q.from_zone != p->from_zone || q.to_zone != p->to_zone)
                            what = "path " + std::to_string(n);
                        for (PathMember* m = p->members; m && what.empty(); m = m->next)
                            if (m->path &&
                                (m->path->from_zone != q.from_zone || m->path->to_zone != q.to_zone))
                                what = "member path " + std::to_string(m->path->number) + " of path " +
                                       std::to_string(n);
                    } else if (i == CELL_SOURCE && zone_layer[r][c] > 0) {
                        Css* css = model_list_at(css_list, n);
                        if (css && css->zone != zone_from_number(zone_layer[r][c]))
                            what = "source/sink " + std::to_string(n);
                    }
                    if (!what.empty())
                        out += what + " at row " + std::to_string(r) + ", col " + std::to_string(c) +
                               " of level " + lv->name + " is not on the zones of its cell; ";
                }
        }
        level_set_current(here);
        return out;
    }

    // Pack, save, open, save; "" when both saves succeed, the file opens without a word and
    // the two files are the same.
    // Opens a saved file, saves it again and compares; "" when it opens without a word and
    // the second save equals it. The model is then the one of that file, Copy Level's level
    // kept (a save keeps it; the open here is the test's own).
    std::string reopen(const std::string& path) {
        int32_t copied = -1, k = 0;
        for (Level* lv = level_lowest; lv; lv = lv->next, k++)
            if (lv == level_copy_source) copied = k;
        std::string fault = open(path);
        if (fault.empty()) fault = links_check();
        if (fault.empty()) fault = save(second);
        if (fault.empty()) {
            const std::string a = read_text_file(path), b = read_text_file(second);
            if (a != b) {
                size_t at = 0;
                while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
                const size_t from = at > 80 ? at - 80 : 0;
                fault = "second save differs from the first at byte " + std::to_string(at) +
                        ":\nfirst:  ..." + a.substr(from, 160) + "\nsecond: ..." + b.substr(from, 160);
            }
        }
        Level* lv = level_lowest;
        for (k = 0; lv && k < copied; k++) lv = lv->next;
        level_copy_source = copied >= 0 ? lv : nullptr;
        return fault;
    }

    // Runs the operations from the start project, each followed by a save. An operation that
    // keeps the model goes on editing it after the save (its file is opened later); the others
    // open every file saved since, in order, and go on from the last. The fault of the first
    // operation whose save or file failed ("" when none did), its position in *failed_at.
    std::string run(const std::vector<Op>& ops, size_t* failed_at) {
        reset();
        sketch_arrays_alloc();
        std::snprintf(project_temp_path, sizeof project_temp_path, "%s", dir.file("PROJECT.TMP").c_str());
        std::snprintf(project_backup_path, sizeof project_backup_path, "%s", dir.file("PROJECT.BKP").c_str());
        const int32_t mode = error_mode;
        error_mode = 2;  // every report is a box, and the box log is read
        sheets_install();
        last_row = last_col = 1;
        std::string fault = open(start_fixture());
        if (!fault.empty()) fault = "start project: " + fault;
        size_t at = ops.size();
        std::vector<size_t> pending;  // operations whose files are not opened yet
        auto file_of = [&](size_t i) { return dir.file("save" + std::to_string(i) + ".prj"); };
        for (size_t i = 0; fault.empty() && i < ops.size(); i++) {
            try {
                FatalGuard guard;
                op_run(ops[i]);
                messages();  // the operation's own refusals are the user's to read
                fault = released_filters();
                if (fault.empty()) fault = save(file_of(i));
                at = i;
                pending.push_back(i);
                if (fault.empty() && (!ops[i].keep || i + 1 == ops.size())) {
                    for (size_t p : pending) {
                        at = p;
                        fault = reopen(file_of(p));
                        if (!fault.empty()) break;
                    }
                    pending.clear();
                }
            } catch (const FatalExit&) {
                fault = "FATAL: " + messages();
            }
        }
        if (failed_at) *failed_at = fault.empty() ? ops.size() : at;
        error_mode = mode;
        reset();
        return fault;
    }

    // Drops operations one at a time while the sequence still fails.
    std::vector<Op> shrink(std::vector<Op> ops) {
        for (size_t i = 0; i < ops.size();) {
            std::vector<Op> shorter = ops;
            shorter.erase(shorter.begin() + (long)i);
            size_t at = 0;
            if (!run(shorter, &at).empty()) {
                shorter.resize(at + 1);
                ops = shorter;
            } else {
                i++;
            }
        }
        return ops;
    }
};

// Puts the sheets' own hooks back at the end of the test.
struct PropertyHooks {
    decltype(zone_sheet_hook) zone = zone_sheet_hook;
    decltype(path_sheet_hook) path = path_sheet_hook;
    decltype(ahs_sheet_hook) ahs = ahs_sheet_hook;
    decltype(ahs_terminal_sheet_hook) terminal = ahs_terminal_sheet_hook;
    decltype(css_sheet_hook) css = css_sheet_hook;
    decltype(exposure_sheet_hook) exposure = exposure_sheet_hook;
    decltype(annotation_dialog_hook) note = annotation_dialog_hook;
    decltype(junction_sheet_hook) junction = junction_sheet_hook;
    decltype(duct_sheet_hook) duct = duct_sheet_hook;
    decltype(filter_properties_hook) filter = filter_properties_hook;
    decltype(species_properties_hook) species = species_properties_hook;
    decltype(cse_models_hook) models = cse_models_hook;
    decltype(cse_model_dialog_hook) model = cse_model_dialog_hook;
    decltype(cse_super_dialog_hook) super = cse_super_dialog_hook;
    ~PropertyHooks() {
        species_properties_hook = species;
        cse_models_hook = models;
        cse_model_dialog_hook = model;
        cse_super_dialog_hook = super;
        schedule_hooks_reset();
        zone_sheet_hook = zone;
        path_sheet_hook = path;
        ahs_sheet_hook = ahs;
        ahs_terminal_sheet_hook = terminal;
        css_sheet_hook = css;
        exposure_sheet_hook = exposure;
        annotation_dialog_hook = note;
        junction_sheet_hook = junction;
        duct_sheet_hook = duct;
        filter_properties_hook = filter;
    }
};

TEST(EditorRule, NoReachableStateBreaksSaveOrOpen) {
    ReporterReset reporter;
    LogCapture log;
    PropertyHooks hooks;
#ifdef _WIN32
    const long default_sequences = 25;
#else
    const long default_sequences = 250;
#endif
    const uint64_t seed = (uint64_t)env_number("VORODID_PROPERTY_SEED", 20261212);
    const long sequences = env_number("VORODID_PROPERTY_SEQUENCES", default_sequences);
    const int count = (int)env_number("VORODID_PROPERTY_OPS", 12);
    const long only = env_number("VORODID_PROPERTY_ONLY", -1);
    const char* replay = std::getenv("VORODID_PROPERTY_REPLAY");

    Runner runner;
    int failures = 0;
    const long max_failures = env_number("VORODID_PROPERTY_MAX_FAILURES", 5);
    for (long index = 0; index < sequences && failures < max_failures; index++) {
        if (only >= 0 && index != only) continue;
        const std::vector<Op> ops = replay && *replay ? ops_parse(replay) : ops_generate(seed, index, count);
        size_t at = 0;
        const std::string fault = runner.run(ops, &at);
        if (fault.empty()) {
            if (replay && *replay) break;
            continue;
        }
        if (at >= ops.size()) {
            ADD_FAILURE() << fault;
            break;
        }
        failures++;
        const std::string switches = standins_enabled() ? " VORODID_PROPERTY_STANDINS=1" : "";
        std::vector<Op> failing(ops.begin(), ops.begin() + (long)at + 1);
        const std::vector<Op> shortest =
            failures <= 3 && !std::getenv("VORODID_PROPERTY_NO_SHRINK") ? runner.shrink(failing) : failing;
        std::size_t short_at = 0;
        const std::string short_fault = runner.run(shortest, &short_at);
        ADD_FAILURE() << "seed " << seed << ", sequence " << index << ", operation " << at << " ("
                      << op_text(ops[at]) << "): " << fault << "\noperations: " << ops_text(failing)
                      << "\nshortened: " << ops_text(shortest) << "\n  fails with: " << short_fault
                      << "\nreplay: "
                      << (replay && *replay
                              ? std::string()
                              : "VORODID_PROPERTY_SEED=" + std::to_string(seed) +
                                    " VORODID_PROPERTY_ONLY=" + std::to_string(index) +
                                    (count != 12 ? " VORODID_PROPERTY_OPS=" + std::to_string(count)
                                                 : std::string()) +
                                    switches + " build/native/tests/property_tests\n    or: ")
                      << "VORODID_PROPERTY_REPLAY='" << ops_text(shortest) << "'" << switches
                      << " build/native/tests/property_tests";
        if (replay && *replay) break;
    }
    if (replay && *replay)
        std::printf("property: replayed %s\n", failures ? "and failed" : "without a fault");
    else
        std::printf("property: seed %llu, %ld sequences of %d operations, %d failed\n",
                    (unsigned long long)seed, sequences, count, failures);
}

// Sequences the random runs found, each failing before its mend.
TEST(EditorRule, SequencesFoundBefore) {
    ReporterReset reporter;
    LogCapture log;
    PropertyHooks hooks;
    const char* const found[] = {
        // A terminal with a filter made a junction: its filter was saved with nothing naming it.
        "duct:1:1076252543:1602326926 duct:7:2512513521:3786625824 define_here:7:3445007220:1968916951 "
        "delete:7:2150512760:1690483246 define:1:3615577328:4044839589",
        // Deleting a zone beside a path of a super element: its member paths kept the freed zone.
        "place:6:3847566158:1977957362:keep place:2:709812355:1081861499 "
        "define_here:2:1036662496:901185528:keep delete:6:2226465128:325169191:keep",
    };
    Runner runner;
    for (const char* ops : found) {
        size_t at = 0;
        EXPECT_EQ(runner.run(ops_parse(ops), &at), "") << ops;
    }
}

}  // namespace
