// Levels, simple air-handling system, zone and flow path sections of the project file.
#include "core/Printf.h"
#include "project/LevelSections.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/OList.h"
#include "core/Palette.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Prjpack.h"
#include "model/RunControl.h"
#include "model/System.h"
#include "model/Zones.h"
#include "project/ContamSections.h"
#include "project/ElemSections.h"
#include "project/SchedSections.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

Level** LevLst = nullptr;
static int32_t levlst_size = 0;  // slots LevLst was allocated with

void level_numbers_free() {
    if (LevLst) vector_free(LevLst, 1, levlst_size, sizeof(Level*), "LevLst");
    LevLst = nullptr;
    levlst_size = 0;
}

// ---------------------------------------------------------------------------------------------
// Shared helpers

int section_color_valid(int32_t color, const char* message, int32_t referrer) {
    if (color >= -1 && color < palette_size) return 1;
    section_value_refuse(message, referrer, color);
    return 0;
}

void section_unit_read(int16_t* to, int category, const char* message, int32_t referrer) {
    const int32_t u = read_int(0, "unit index");
    if (section_unit_valid(category, u)) {
        *to = (int16_t)u;
    } else {
        section_value_refuse(message, referrer, u);
        *to = 0;
    }
}

void section_color_read(int16_t* to, const char* message, int32_t referrer) {
    const int32_t c = read_int(0, "colour");
    *to = section_color_valid(c, message, referrer) ? (int16_t)c : -1;
}

Level* section_level_resolve(int32_t n, const char* message, int32_t referrer) {
    if (n < 1) {
        section_value_refuse(message, referrer, n);
        return nullptr;
    }
    return section_ref_resolve(n, LevLst, level_count, message, referrer);
}

void section_ref_write_test(int32_t number, int32_t count, const char* message, int32_t referrer) {
    if (number < 1 || number > count) section_invalid_report(message, referrer);
}

void section_slot_fatal(const char* message, int32_t i) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", (long)i);
    error_report(SEV_FATAL, __FILE__, __LINE__, message, text, "");
}

// ---------------------------------------------------------------------------------------------
// Levels

int32_t write_levels(FILE* f) {
    int32_t n = 0;
    for (Level* l = level_lowest; l; l = l->next) l->number = ++n;
    file_printf(f, "%d ! levels plus icon data:\n", (int)n);
    file_printf(f, "! #  refHt   delHt  ni  u  name\n");
    TextBlock out(f);
    for (Level* l = level_lowest; l; l = l->next) {
        int32_t ni = 0;
        for (LevelIcon* p = l->icons; p; p = p->next) ni++;
        out.printf("%3d %7.3f %7.3f %d %d %d %s\n", (int)l->number, (double)l->refHt, (double)l->delHt,
                   (int)ni, (int)l->unit_refHt, (int)l->unit_delHt, l->name);
        out.printf("!icn col row  #\n");
        for (LevelIcon* p = l->icons; p; p = p->next)
            out.printf(" %3d %3d %3d %3d\n", (int)p->code, (int)p->col, (int)p->row, (int)p->number);
    }
    out.flush();
    section_end_write(f);
    return n;
}

int32_t read_levels(PoolBlock** pool) {
    level_numbers_free();
    const int32_t mark = section_error_mark();
    int32_t n = section_count_read("Invalid level count: ");
    if (n == 0) {
        // A project has at least one level; the first one read becomes the lowest.
        if (!section_errors_since(mark)) section_count_refuse("Invalid level count: ", 0);
        section_end_read();
        return 0;
    }
    LevLst = vector_new<Level*>(1, n, "LevLst");
    levlst_size = n;
    Level* prev = nullptr;
    int32_t read = 0;
    for (int32_t i = 1; i <= n; i++) {
        auto* level = static_cast<Level*>(section_record_alloc(pool, sizeof(Level), "level"));
        level->prev = prev;
        if (prev)
            prev->next = level;
        else
            level_lowest = level;
        prev = level;
        LevLst[i] = level;
        read = i;
        level->number = section_record_number_read(i, "Level number mis-match: ");
        level->refHt = read_float(0, "reference height");
        level->delHt = read_float(0, "delta height");
        int32_t ni = read_int(0, "icon count");
        section_unit_read(&level->unit_refHt, UNITS_LENGTH, "Invalid unit number, level ", i);
        section_unit_read(&level->unit_delHt, UNITS_LENGTH, "Invalid unit number, level ", i);
        read_token(level->name, 0, (int)sizeof level->name);
        if (int64_t place; section_values_place(&place)) {
            section_bounds_check(BOUND_LEVEL, 0, level, &place, "Level", level->name);
        }
        if (ni < 0 || !section_count_fits(ni)) {
            section_value_refuse("Invalid icon count, level ", i, ni);
            ni = 0;
        }
        LevelIcon* tail = nullptr;
        bool outside = false;
        for (int32_t k = 0; k < ni; k++) {
            tail = icon_node_alloc(tail);
            if (!level->icons) level->icons = tail;
            const int32_t code = read_int(1, "icon code");
            if (pack_icon_code_known(code))
                tail->code = (CellCode)code;
            else
                section_code_refuse("icon code", "level", i, code);
            tail->col = section_short_read(0, "icon column", "level", i);
            tail->row = section_short_read(0, "icon row", "level", i);
            tail->number = read_int(0, "number");
            // The levels are loaded into a grid of the file's size: an icon outside it would be
            // lost, and its record with it, by the first save.
            if (!outside && (tail->row < 0 || tail->row >= prj_grid_rows || tail->col < 0 ||
                             tail->col >= prj_grid_cols)) {
                outside = true;
                char text[96];
                std::snprintf(text, sizeof text, "%d x %d cells: level %d icon (%d %d %d %d)",
                              (int)prj_grid_rows, (int)prj_grid_cols, (int)i, (int)tail->code, (int)tail->col,
                              (int)tail->row, (int)tail->number);
                error_report(SEV_ERROR, __FILE__, __LINE__, "Icon outside the grid of ", text,
                             reader_token_place().c_str(), "");
            }
        }
        if (section_errors()) break;
    }
    level_highest = prev;
    level_count = read;
    section_end_read();
    return n;
}

// ---------------------------------------------------------------------------------------------
// Simple air-handling systems

// A system's references as read: return and supply zones, recirculation, outdoor and exhaust
// paths; their places, for the tests once the zones and the paths are in.
static constexpr size_t AHS_REFS = 5;
static SectionMarks ahs_places;

void write_ahs(FILE* f) {
    section_count_write(f, ahs_count, "simple AHS:");
    if (ahs_count != 0) file_printf(f, "! # zr# zs# pr# ps# px# name\n");
    for (SimpleAhs* a = ahs_list; a; a = a->next) {
        if (a->return_zone < 1 || a->return_zone > zone_count)
            section_invalid_report("Invalid zone number, AHS ", a->number);
        if (a->supply_zone < 1 || a->supply_zone > zone_count)
            section_invalid_report("Invalid zone number, AHS ", a->number);
        for (int32_t p : {a->recirc_path, a->outdoor_path, a->exhaust_path})
            if (p < 1 || p > path_count) section_invalid_report("Invalid path number, AHS ", a->number);
        file_printf(f, "%3d %3d %3d %3d %3d %3d %s\n", (int)a->number, (int)a->return_zone,
                     (int)a->supply_zone, (int)a->recirc_path, (int)a->outdoor_path, (int)a->exhaust_path,
                     a->name);
        description_write(f, a->description);
    }
    section_end_write(f);
}

int32_t read_ahs(SimpleAhs** head, PoolBlock** pool) {
    int32_t n = section_count_read("Invalid system count: ");
    if (AhsLst) vector_free(AhsLst, 1, ahs_capacity, sizeof(SimpleAhs*), "AhsLst");
    AhsLst = vector_new<SimpleAhs*>(1, n + 1, "AhsLst");
    ahs_capacity = n + 1;
    ahs_count = n;
    ahs_places.start(AHS_REFS * ((size_t)n + 1));
    elmt_tail_reset();
    for (int32_t i = 1; i <= n; i++) {
        SimpleAhs* a = section_record_new(pool, AhsLst, i, "ahs", "System number mis-match: ");
        int32_t* refs[AHS_REFS] = {&a->return_zone, &a->supply_zone, &a->recirc_path, &a->outdoor_path,
                                   &a->exhaust_path};
        static const char* const fields[AHS_REFS] = {"return_zone", "supply_zone", "recirc_path",
                                                      "outdoor_path", "exhaust_path"};
        for (size_t k = 0; k < AHS_REFS; k++) {
            *refs[k] = read_int(0, fields[k]);
            ahs_places.set(AHS_REFS * (size_t)i + k);
        }
        read_token(a->name, 0, (int)sizeof a->name);
        description_read(a->description, (int)sizeof a->description);
        elmt_append_sorted(elmt_cast(head), elmt_cast(a));
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}

// References of the systems, tested once the sections they name are in: ERROR message + the
// system + ": " + the number + " in line <L> of <file>", refs[0..n) (from the first
// reference, return zone) each in 1..count.
static void ahs_refs_test(size_t first, size_t n, int32_t count, const char* message) {
    for (int32_t i = 1; i <= ahs_count && AhsLst; i++) {
        SimpleAhs* a = AhsLst[i];
        if (!a) continue;
        const int32_t refs[AHS_REFS] = {a->return_zone, a->supply_zone, a->recirc_path, a->outdoor_path,
                                        a->exhaust_path};
        for (size_t k = first; k < first + n; k++)
            if (refs[k] < 1 || refs[k] > count)
                section_value_refuse_at(ahs_places.at(AHS_REFS * (size_t)i + k), message, i, refs[k]);
    }
}

// Zone numbers of the systems, once the zones are in: they index ZnLst.
static void ahs_zones_test() { ahs_refs_test(0, 2, zone_count, "Invalid zone number, AHS "); }

// Path numbers of the systems, once the paths are in.
static void ahs_paths_test() { ahs_refs_test(2, 3, path_count, "Invalid path number, AHS "); }

// ---------------------------------------------------------------------------------------------
// Zones

void section_concentrations_heading_write(FILE* f, const char* first) {
    file_printf(f, "%s", first);
    for (int32_t j = 0; j < ctm_count; j++) file_printf(f, " %10.10s", Ctm && Ctm[j] ? Ctm[j]->name : "");
    file_printf(f, "\n");
}

void section_concentrations_row_write(TextBlock& out, int32_t number, const float* cc0) {
    out.printf("%4d", (int)number);
    for (int32_t j = 0; j < ctm_count; j++) out.printf(" %10.3e", cc0 ? (double)cc0[j] : 0.0);
    out.printf("\n");
}

void section_concentrations_row_write(FILE* f, int32_t number, const float* cc0) {
    TextBlock out(f);
    section_concentrations_row_write(out, number, cc0);
}

void write_zones(FILE* f) {
    int32_t schedules = section_list_length(week_schedule_list);
    int32_t reactions = section_list_length(kinetic_list);
    section_count_write(f, zone_count, "zones:");
    if (zone_count > 0)
        file_printf(f, "! Z#  f  s#  c#  k#  l#  relHt    Vol  T0  P0  name  clr u..  axs  1-D data:\n");
    TextBlock out(f);
    for (int32_t i = 1; i <= zone_count; i++) {
        Zone* z = section_slot_get(ZnLst, i, "Null pointer - zone: ");
        if (!z) continue;
        if (z->number != i) section_invalid_report("Zone number mis-match: ", i);
        int32_t s = z->schedule ? z->schedule->number : 0;
        int32_t c = z->control ? z->control->number : 0;
        int32_t k = z->reaction ? z->reaction->number : 0;
        int32_t l = z->level ? z->level->number : 0;
        if (z->schedule) section_ref_write_test(s, schedules, "Invalid schedule number, zone ", i);
        if (z->control)
            section_ref_write_test(c, control_node_count, "Invalid control node number, zone ", i);
        if (z->reaction) section_ref_write_test(k, reactions, "Invalid reaction number, zone ", i);
        section_ref_write_test(l, level_count, "Invalid level number, zone ", i);
        out.printf("%4d %2u %3d %3d %3d %3d %7.3f %5g %6g %g %s %d %d %d %d %d %d", (int)z->number,
                   (unsigned)z->flags, (int)s, (int)c, (int)k, (int)l, (double)z->relHt, (double)z->Vol,
                   (double)z->T0, (double)z->P0, z->name, (int)z->color, (int)z->unit_extra,
                   (int)z->unit_temperature, (int)z->unit_pressure, (int)z->unit_volume, (int)z->axis);
        if (z->axis != 0)
            out.printf(" 1D: %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %g %g %d %d", (double)z->X1, (double)z->Y1,
                       (double)z->Z1, (double)z->X2, (double)z->Y2, (double)z->Z2, (double)z->cell_size,
                       (double)z->disp_coef, (int)z->unit_dispersion, (int)z->unit_length);
        out.printf("\n");
    }
    out.flush();
    section_end_write(f);

    section_concentrations_write(f, ZnLst, zone_count, "zone", "! Z#");
}

int32_t read_zones(PoolBlock** pool) {
    int32_t n = section_count_read("Invalid zone count: ");
    section_model_list_prepare(zone_list, n);
    zone_count = n;
    for (int32_t i = 1; i <= n; i++) {
        Zone* z = section_record_new(pool, ZnLst, i, "zone", "Zone number mis-match: ");
        z->flags = read_ushort(0, "flags") & 0x1f;
        z->schedule = section_ref_resolve(read_int(0, "schedule number"), week_schedule_numbers,
                                          week_schedule_numbers_count, "Invalid schedule number, zone ", i);
        if (z->schedule) z->schedule->use_count++;
        z->control = section_ref_resolve(read_int(0, "control number"), CtLst, control_node_count,
                                         "Invalid control node number, zone ", i);
        z->reaction = section_ref_resolve(read_int(0, "reaction number"), kinetic_numbers,
                                          kinetic_numbers_count, "Invalid reaction number, zone ", i);
        z->level = section_level_resolve(read_int(0, "level number"), "Invalid level number, zone ", i);
        z->relHt = read_float(0, "relHt");
        z->Vol = read_float(0, "volume");
        z->T0 = read_float(0, "T0");
        z->P0 = read_float(0, "P0");
        read_token(z->name, 0, (int)sizeof z->name);
        section_color_read(&z->color, "Invalid colour number, zone ", i);
        // Kept for the file, not shown: what a new zone takes, default_units (0 SI, 1 IP).
        section_code_store(&z->unit_extra, read_int(0, "further unit"), 0, 1, "further unit", "zone", i);
        section_unit_read(&z->unit_temperature, UNITS_TEMPERATURE, "Invalid unit number, zone ", i);
        section_unit_read(&z->unit_pressure, UNITS_PRESSURE, "Invalid unit number, zone ", i);
        section_unit_read(&z->unit_volume, UNITS_VOLUME, "Invalid unit number, zone ", i);
        // 1 to 4 the axis of a 1-D zone, -4 to -1 the same switched off, 0 none. The 1-D part is
        // there whenever the writer's axis was not 0.
        const int32_t axis = read_int(0, "axis");
        section_code_store(&z->axis, axis, -4, 4, "axis", "zone", i);
        if (axis != 0) {
            char label[16];
            read_token(label, 0, (int)sizeof label);
            z->X1 = read_float(0, "X1");
            z->Y1 = read_float(0, "Y1");
            z->Z1 = read_float(0, "Z1");
            z->X2 = read_float(0, "X2");
            z->Y2 = read_float(0, "Y2");
            z->Z2 = read_float(0, "Z2");
            z->cell_size = read_float(0, "cell_size");
            z->disp_coef = read_float(0, "disp_coef");
            section_unit_read(&z->unit_dispersion, UNITS_MOLECULAR_DIFFUSIVITY, "Invalid unit number, zone ",
                              i);
            section_unit_read(&z->unit_length, UNITS_LENGTH, "Invalid unit number, zone ", i);
        }
        // The zone's values stand on its one line; a 1-D zone's (axis on or off) take its rows too.
        if (int64_t place; section_values_place(&place))
            section_bounds_check(BOUND_ZONE, z->axis != 0, z, &place, "Zone", z->name);
        if (section_errors()) break;
    }
    section_end_read();
    if (section_errors()) return n;
    section_concentrations_read(ZnLst, n, "Zones*contaminant count mis-match: ", "Zone number mis-match: ",
                                "Zone");
    if (!section_errors()) ahs_zones_test();
    return n;
}

// ---------------------------------------------------------------------------------------------
// Flow paths

static int32_t zone_write_number(const Zone* z, int32_t referrer, const char* message) {
    if (!z) return 0;
    if (z == &ambient_zone) return -1;
    section_ref_write_test(z->number, zone_count, message, referrer);
    return z->number;
}

void write_paths(FILE* f) {
    int32_t elements = section_list_length(afe_list);
    int32_t profiles = section_list_length(wind_profile_list);
    int32_t schedules = section_list_length(week_schedule_list);
    section_count_write(f, path_count, "flow paths:");
    if (path_count > 0)
        file_printf(
            f,
            "! P#    f  n#  m#  e#  f#  w#  a#  s#  c#  l#    X       Y      relHt  mult wPset wPmod "
            "wazm Fahs Xmax Xmin icn dir u..\n");
    TextBlock out(f);
    for (int32_t i = 1; i <= path_count; i++) {
        FlowPath* p = section_slot_get(PthLst, i, "Null pointer - path: ");
        if (!p) continue;
        if (p->number != i) section_invalid_report("Path number mis-match: ", i);
        int32_t from = zone_write_number(p->from_zone, i, "Invalid zone number, path ");
        int32_t to = zone_write_number(p->to_zone, i, "Invalid zone number, path ");
        int32_t e = p->element ? p->element->number : 0;
        int32_t fl = p->filter ? p->filter->number : 0;
        int32_t w = p->wind_profile ? p->wind_profile->number : 0;
        int32_t a = p->ahs ? p->ahs->number : 0;
        int32_t s = p->schedule ? p->schedule->number : 0;
        int32_t c = p->control ? p->control->number : 0;
        int32_t l = p->level ? p->level->number : 0;
        if (p->element) section_ref_write_test(e, elements, "Invalid flow element number, path ", i);
        if (p->filter) section_ref_write_test(fl, filter_count, "Invalid filter number, path ", i);
        if (p->wind_profile) section_ref_write_test(w, profiles, "Invalid wind profile number, path ", i);
        if (p->ahs) section_ref_write_test(a, ahs_count, "Invalid AHS number, path ", i);
        if (p->schedule) section_ref_write_test(s, schedules, "Invalid week-schedule number, path ", i);
        if (p->control)
            section_ref_write_test(c, control_node_count, "Invalid control node number, path ", i);
        section_ref_write_test(l, level_count, "Invalid level number, path ", i);
        out.printf("%4d %4u %3d %3d %3d %3d %3d %3d %3d %3d %3d ", (int)p->number, (unsigned)p->flags,
                   (int)from, (int)to, (int)e, (int)fl, (int)w, (int)a, (int)s, (int)c, (int)l);
        out.printf("%7.3f %7.3f %7.3f %g %g %g %g %g %g %g ", (double)p->X, (double)p->Y, (double)p->relHt,
                   (double)p->mult, (double)p->wPset, (double)p->wPmod, (double)p->wazm, (double)p->Fahs,
                   (double)p->Xmax, (double)p->Xmin);
        out.printf("%3u %2u %d %d %d %d\n", (unsigned)p->icon, (unsigned)p->orientation, (int)p->unit_relHt,
                   (int)p->unit_xy, (int)p->unit_pressure, (int)p->unit_flow);
    }
    out.flush();
    section_end_write(f);
}

static bool path_icon_code(CellCode code) {
    return (code >= CELL_PATH_SMALL && code <= CELL_PATH_FAN_H_AMBIENT && code != 26) ||
           code == CELL_AHS_SUPPLY || code == CELL_AHS_RETURN;
}

void path_icons_from_elements() {
    for (Level* l = level_lowest; l; l = l->next)
        for (LevelIcon* p = l->icons; p; p = p->next) {
            if (p->code < CELL_PATH_SMALL || p->code > CELL_PATH_TWOWAY_LARGE || p->number < 1) continue;
            // Numbers beyond the list are reported by the icon check after the read.
            FlowPath* path = model_list_at(path_list, p->number);
            if (!path || !path->element) continue;
            path->icon = path->element->icon;
            p->code = path->element->icon;
        }
}

// A path with a super element that an icon stands for was written with its member paths
// right after it. Those are the paths that follow it and that no icon and no system refers
// to; they become its member list again, in file order.
static void path_members_restore(PoolBlock** pool) {
    std::vector<uint8_t> claimed((size_t)path_count + 1, 0);
    for (Level* l = level_lowest; l; l = l->next)
        for (LevelIcon* p = l->icons; p; p = p->next)
            if (path_icon_code(p->code) && p->number >= 1 && p->number <= path_count) claimed[p->number] = 1;
    for (int32_t i = 1; i <= ahs_count && AhsLst; i++) {
        SimpleAhs* a = AhsLst[i];
        if (!a) continue;
        for (int32_t n : {a->recirc_path, a->outdoor_path, a->exhaust_path})
            if (n >= 1 && n <= path_count) claimed[n] = 1;
    }
    for (int32_t i = 1; i <= path_count; i++) {
        FlowPath* parent = PthLst[i];
        if (!claimed[i] || !parent || !parent->element || parent->element->type != FE_SUP_AFE) continue;
        PathMember* tail = nullptr;
        for (int32_t k = i + 1; k <= path_count && !claimed[k] && PthLst[k]; k++) {
            auto* link = static_cast<PathMember*>(section_record_alloc(pool, sizeof(PathMember), "Path Sll"));
            link->path = PthLst[k];
            if (tail)
                tail->next = link;
            else
                parent->members = link;
            tail = link;
            claimed[k] = 1;
        }
    }
}

int32_t read_paths(PoolBlock** pool) {
    int32_t n = section_count_read("Invalid path count: ");
    section_model_list_prepare(path_list, n);
    path_count = n;
    for (int32_t i = 1; i <= n; i++) {
        FlowPath* p = section_record_new(pool, PthLst, i, "path", "Path number mis-match: ");
        p->flags = read_ushort(0, "flags") & 0x3ff;
        p->from_zone = section_zone_resolve(read_int(0, "from zone number"), ZnLst, zone_count,
                                            "Invalid zone number, path ", i);
        p->to_zone = section_zone_resolve(read_int(0, "to zone number"), ZnLst, zone_count,
                                          "Invalid zone number, path ", i);
        int32_t e = read_int(0, "element number");
        if (!(p->flags & (PATH_AHS_POINT | PATH_AHS_RECIRC | PATH_AHS_OUTDOOR | PATH_AHS_EXHAUST))) {
            if (e < 1)
                section_value_refuse("Invalid flow element number, path ", i, e);
            else
                p->element = section_ref_resolve(e, flow_element_numbers, flow_element_numbers_count,
                                                 "Invalid flow element number, path ", i);
        }
        p->filter = section_ref_resolve(read_int(0, "filter number"), filter_items, filter_count,
                                        "Invalid filter number, path ", i);
        p->wind_profile =
            section_ref_resolve(read_int(0, "wind profile number"), wind_profile_numbers,
                                wind_profile_numbers_count, "Invalid wind profile number, path ", i);
        int32_t a = read_int(0, "air-handling system number");
        if (p->flags & PATH_AHS_POINT) {
            if (a < 1)
                section_value_refuse("Invalid AHS number, path ", i, a);
            else
                p->ahs = section_ref_resolve(a, AhsLst, ahs_count, "Invalid AHS number, path ", i);
        } else if (a != 0) {
            section_value_refuse("Invalid AHS number, path ", i, a);
        }
        p->schedule =
            section_ref_resolve(read_int(0, "schedule number"), week_schedule_numbers,
                                week_schedule_numbers_count, "Invalid week-schedule number, path ", i);
        if (p->schedule) p->schedule->use_count++;
        p->control = section_ref_resolve(read_int(0, "control number"), CtLst, control_node_count,
                                         "Invalid control node number, path ", i);
        p->level = section_level_resolve(read_int(0, "level number"), "Invalid level number, path ", i);
        p->X = read_float(0, "X");
        p->Y = read_float(0, "Y");
        p->relHt = read_float(0, "relHt");
        p->mult = read_float(0, "multiplier");
        p->wPset = read_float(0, "wPset");
        p->wPmod = read_float(0, "wPmod");
        p->wazm = read_float(0, "wazm");
        p->Fahs = read_float(0, "Fahs");
        p->Xmax = read_float(0, "Xmax");
        p->Xmin = read_float(0, "Xmin");
        const int64_t place = reader_tell();
        section_bounds_check(BOUND_PATH, 0, p, &place, "Path", nullptr, i);
        // No icon (a system's own path, a super element's member), a path icon or a supply or
        // return point.
        const int32_t icon = read_int(0, "icon");
        if (section_code_listed(icon,
                                {0, CELL_PATH_SMALL, CELL_PATH_TWOWAY_SMALL, CELL_PATH_LARGE,
                                 CELL_PATH_TWOWAY_LARGE, CELL_PATH_FAN_V, CELL_PATH_FAN_V_AMBIENT,
                                 CELL_PATH_FAN_H, CELL_PATH_FAN_H_AMBIENT, CELL_AHS_SUPPLY, CELL_AHS_RETURN},
                                "icon", "flow path", i))
            p->icon = (uint8_t)icon;
        // 1 to 6 as the drawing sets it; 0 for a path without icon.
        section_code_store(&p->orientation, read_int(0, "direction"), 0, 6, "direction", "flow path", i);
        section_unit_read(&p->unit_relHt, UNITS_LENGTH, "Invalid unit number, path ", i);
        section_unit_read(&p->unit_xy, UNITS_LENGTH, "Invalid unit number, path ", i);
        section_unit_read(&p->unit_pressure, UNITS_PRESSURE_DIFFERENCE, "Invalid unit number, path ", i);
        section_unit_read(&p->unit_flow, UNITS_MASS_FLOW_RATE, "Invalid unit number, path ", i);
        if (section_errors()) break;
    }
    if (!section_errors()) {
        ahs_paths_test();
        path_icons_from_elements();
        path_members_restore(pool);
    }
    section_end_read();
    return n;
}
