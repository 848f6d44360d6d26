// Junction and terminal, duct segment, source/sink, occupant exposure and annotation
// sections of the project file.
#include "core/Printf.h"
#include "project/ObjSections.h"

#include <cstring>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "project/ContamSections.h"
#include "project/ElemSections.h"
#include "project/LevelSections.h"
#include "project/SchedSections.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

// ---------------------------------------------------------------------------------------------
// Junctions and terminals

void write_junctions(FILE* f) {
    int32_t profiles = section_list_length(wind_profile_list);
    int32_t reactions = section_list_length(kinetic_list);
    int32_t schedules = section_list_length(week_schedule_list);
    section_count_write(f, junction_count, "duct junctions:");
    if (junction_count > 0)
        file_printf(f,
                     "! J#  f t  z#  dct  k#  s#  c#  l#    X       Y     relHt  T0    P0 icon clr u.. "
                     "Terminal:\n");
    TextBlock out(f);
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = section_slot_get(JctLst, i, "Null pointer - junction: ");
        if (!j) continue;
        int32_t z = 0;
        if (j->zone == &ambient_zone) {
            z = -1;
        } else if (j->zone) {
            z = j->zone->number;
            section_ref_write_test(z, zone_count, "Invalid zone number, junction ", i);
        }
        int32_t w = j->wind_profile ? j->wind_profile->number : 0;
        int32_t d = j->dct ? j->dct->number : 0;
        int32_t fl = j->filter ? j->filter->number : 0;
        int32_t k = j->reaction ? j->reaction->number : 0;
        int32_t s = j->schedule ? j->schedule->number : 0;
        int32_t c = j->control ? j->control->number : 0;
        int32_t l = j->level ? j->level->number : 0;
        if (j->wind_profile) section_ref_write_test(w, profiles, "Invalid wind profile number, junction ", i);
        if (j->dct) section_ref_write_test(d, duct_count, "Invalid duct number, junction ", i);
        if (j->filter) section_ref_write_test(fl, filter_count, "Invalid filter number, junction ", i);
        if (j->reaction)
            section_ref_write_test(k, reactions, "Invalid kinetic reaction number, junction ", i);
        if (j->schedule) section_ref_write_test(s, schedules, "Invalid week-schedule number, junction ", i);
        if (j->control)
            section_ref_write_test(c, control_node_count, "Invalid control node number, junction ", i);
        section_ref_write_test(l, level_count, "Invalid level number, junction ", i);
        out.printf("%4d %2u %1u %3d %3d %3d %3d %3d %3d", (int)j->number, (unsigned)j->flags,
                   (unsigned)j->type, (int)z, (int)d, (int)k, (int)s, (int)c, (int)l);
        out.printf(" %7.3f %7.3f %7.3f %g %g", (double)j->X, (double)j->Y, (double)j->relHt, (double)j->T0,
                   (double)j->P0);
        out.printf(" %d %d %d %d %d %d", (int)j->icon, (int)j->color, (int)j->unit_relHt, (int)j->unit_xy,
                   (int)j->unit_temperature, (int)j->unit_pressure);
        if (j->type != JUNCTION_TYPE_JUNCTION) {
            out.printf(" T: %d %d %g %g %g %d %g %g %g", (int)fl, (int)w, (double)j->wPset, (double)j->wPmod,
                       (double)j->wazm, (int)j->balance, (double)j->duct_area, (double)j->face_area,
                       (double)j->design_flow);
            out.printf(" %g %g %g %d %d %d %d", (double)j->loss_coef, (double)j->balance_coef,
                       (double)j->balance_max, (int)j->unit_area, (int)j->unit_flow, (int)j->opposite,
                       (int)j->orientation);
        }
        out.printf("\n");
    }
    out.flush();
    section_end_write(f);

    section_concentrations_write(f, JctLst, junction_count, "junction", "! J#");
}

// The places of the junctions' downward segment numbers, for junction_ducts_link.
static SectionMarks junction_duct_places;

int32_t read_junctions(PoolBlock** pool) {
    int32_t n = section_count_read("Invalid junction count: ");
    section_model_list_prepare(junction_list, n);
    junction_count = n;
    junction_duct_places.start((size_t)n + 1);
    for (int32_t i = 1; i <= n; i++) {
        Junction* j = section_record_new(pool, JctLst, i, "jct", "Junction number mis-match: ");
        j->flags = read_ushort(0, "flags");
        // The terminal part is there whenever the writer's type was not 0.
        const int32_t type = read_int(0, "type");
        if (section_code_listed(type, {JUNCTION_TYPE_JUNCTION, JUNCTION_TYPE_TERMINAL, JUNCTION_TYPE_AMBIENT},
                                "type", "junction", i))
            j->type = (uint16_t)type;
        j->zone = section_zone_resolve(read_int(0, "zone number"), ZnLst, zone_count,
                                       "Invalid zone number, junction ", i);
        j->dct_number = read_int(0, "dct_number");
        junction_duct_places.set((size_t)i);
        j->reaction = section_ref_resolve(read_int(0, "reaction number"), kinetic_numbers,
                                          kinetic_numbers_count, "Invalid reaction number, junction ", i);
        j->schedule =
            section_ref_resolve(read_int(0, "schedule number"), week_schedule_numbers,
                                week_schedule_numbers_count, "Invalid schedule number, junction ", i);
        if (j->schedule) j->schedule->use_count++;
        j->control = section_ref_resolve(read_int(0, "control number"), CtLst, control_node_count,
                                         "Invalid control node number, junction ", i);
        j->level = section_level_resolve(read_int(0, "level number"), "Invalid level number, junction ", i);
        j->X = read_float(0, "X");
        j->Y = read_float(0, "Y");
        j->relHt = read_float(0, "relHt");
        j->T0 = read_float(0, "T0");
        j->P0 = read_float(0, "P0");
        section_code_store(&j->icon, read_int(0, "icon"), CELL_JUNCTION, CELL_TERMINAL_DOWN, "icon",
                           "junction", i);
        section_color_read(&j->color, "Invalid colour number, junction ", i);
        section_unit_read(&j->unit_relHt, UNITS_LENGTH, "Invalid unit number, junction ", i);
        section_unit_read(&j->unit_xy, UNITS_LENGTH, "Invalid unit number, junction ", i);
        section_unit_read(&j->unit_temperature, UNITS_TEMPERATURE, "Invalid unit number, junction ", i);
        section_unit_read(&j->unit_pressure, UNITS_PRESSURE_DIFFERENCE, "Invalid unit number, junction ", i);
        if (int64_t place; !section_errors() && section_values_place(&place)) {
            section_bounds_check(BOUND_JUNCTION, 0, j, &place, "Junction", nullptr, i);
        }
        if (type != JUNCTION_TYPE_JUNCTION) {
            char label[16];
            read_token(label, 0, (int)sizeof label);
            j->filter = section_ref_resolve(read_int(0, "filter number"), filter_items, filter_count,
                                            "Invalid filter number, junction ", i);
            j->wind_profile =
                section_ref_resolve(read_int(0, "wind profile number"), wind_profile_numbers,
                                    wind_profile_numbers_count, "Invalid wind profile number, junction ", i);
            j->wPset = read_float(0, "wPset");
            j->wPmod = read_float(0, "wPmod");
            j->wazm = read_float(0, "wazm");
            section_code_store(&j->balance, read_int(0, "balance flag"), 0, 1, "balance flag", "junction", i);
            j->duct_area = read_float(0, "duct_area");
            j->face_area = read_float(0, "face_area");
            j->design_flow = read_float(0, "design_flow");
            j->loss_coef = read_float(0, "loss_coef");
            j->balance_coef = read_float(0, "balance_coef");
            j->balance_max = read_float(0, "balance_max");
            section_unit_read(&j->unit_area, UNITS_AREA, "Invalid unit number, junction ", i);
            section_unit_read(&j->unit_flow, UNITS_MASS_FLOW_RATE, "Invalid unit number, junction ", i);
            // 1 to 6 once the building check has oriented the terminal, 0 before.
            section_code_store(&j->opposite, read_int(0, "opposite orientation"), 0, 6,
                               "opposite orientation", "junction", i);
            section_code_store(&j->orientation, read_int(0, "orientation"), 0, 6, "orientation", "junction",
                               i);
            const int64_t place = reader_tell();
            if (!section_errors()) section_bounds_check(BOUND_TERMINAL, 0, j, &place, "Junction", nullptr, i);
        }
        if (section_errors()) break;
    }
    section_end_read();
    if (section_errors()) return n;
    section_concentrations_read(JctLst, n, "Junctions*contaminant count mis-match: ",
                                "Junction number mis-match: ", "Junction");
    return n;
}

int junction_ducts_link() {
    int bad = 0;
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = model_list_at(junction_list, i);
        if (!j || j->dct_number == 0) continue;
        DuctSegment* d = j->dct_number > 0 && j->dct_number <= duct_count
                             ? model_list_at(duct_list, j->dct_number)
                             : nullptr;
        if (!d) {
            section_value_refuse_at(junction_duct_places.at((size_t)i), "Invalid duct number, junction ", i,
                                    j->dct_number);
            bad = 1;
        }
        j->dct = d;
    }
    return bad;
}

// ---------------------------------------------------------------------------------------------
// Duct segments

void write_ducts(FILE* f) {
    int32_t elements = section_list_length(dfe_list);
    int32_t schedules = section_list_length(week_schedule_list);
    section_count_write(f, duct_count, "duct segments:");
    if (duct_count > 0) file_printf(f, "! D#  f  n#  m#  e#  f#  s#  c# dir len Ain Aout sllc clr u..\n");
    TextBlock out(f);
    for (int32_t i = 1; i <= duct_count; i++) {
        DuctSegment* d = section_slot_get(DctLst, i, "Null pointer - duct: ");
        if (!d) continue;
        if (d->number != i) section_invalid_report("Duct number mis-match: ", i);
        int32_t from = d->from ? d->from->number : 0;
        int32_t to = d->to ? d->to->number : 0;
        int32_t e = d->element ? d->element->number : 0;
        int32_t fl = d->filter ? d->filter->number : 0;
        int32_t s = d->schedule ? d->schedule->number : 0;
        int32_t c = d->control ? d->control->number : 0;
        if (d->from) section_ref_write_test(from, junction_count, "Invalid junction number, duct ", i);
        if (d->to) section_ref_write_test(to, junction_count, "Invalid junction number, duct ", i);
        section_ref_write_test(e, elements, "Invalid duct element number, duct ", i);
        if (d->filter) section_ref_write_test(fl, filter_count, "Invalid filter number, duct ", i);
        if (d->schedule) section_ref_write_test(s, schedules, "Invalid week-schedule number, duct ", i);
        if (d->control)
            section_ref_write_test(c, control_node_count, "Invalid control node number, duct ", i);
        out.printf("%4d %2u %3d %3d %3d %3d %3d %3d %3d %g %g %g %g %d %d %d\n", (int)d->number,
                   (unsigned)d->flags, (int)from, (int)to, (int)e, (int)fl, (int)s, (int)c,
                   (int)d->orientation, (double)d->len, (double)d->Ain, (double)d->Aout, (double)d->sllc,
                   (int)d->color, (int)d->unit_length, (int)d->unit_second);
    }
    out.flush();
    section_end_write(f);
}

int32_t read_ducts(PoolBlock** pool) {
    int32_t n = section_count_read("Invalid duct count: ");
    section_model_list_prepare(duct_list, n);
    duct_count = n;
    for (int32_t i = 1; i <= n; i++) {
        DuctSegment* d = section_record_new(pool, DctLst, i, "duct", "Duct number mis-match: ");
        d->flags = read_ushort(0, "flags");
        d->from = section_ref_resolve(read_int(0, "from junction number"), JctLst, junction_count,
                                      "Invalid junction number, duct ", i);
        d->to = section_ref_resolve(read_int(0, "to junction number"), JctLst, junction_count,
                                    "Invalid junction number, duct ", i);
        int32_t e = read_int(0, "element number");
        if (e < 1)
            section_value_refuse("Invalid duct element number, duct ", i, e);
        else
            d->element = section_ref_resolve(e, duct_element_numbers, duct_element_numbers_count,
                                             "Invalid duct element number, duct ", i);
        d->filter = section_ref_resolve(read_int(0, "filter number"), filter_items, filter_count,
                                        "Invalid filter number, duct ", i);
        d->schedule =
            section_ref_resolve(read_int(0, "schedule number"), week_schedule_numbers,
                                week_schedule_numbers_count, "Invalid week-schedule number, duct ", i);
        if (d->schedule) d->schedule->use_count++;
        d->control = section_ref_resolve(read_int(0, "control number"), CtLst, control_node_count,
                                         "Invalid control node number, duct ", i);
        section_code_store(&d->orientation, read_int(0, "direction"), 1, 6, "direction", "duct segment", i);
        d->len = read_float(0, "length");
        d->Ain = read_float(0, "Ain");
        d->Aout = read_float(0, "Aout");
        d->sllc = read_float(0, "sum of local loss coefficients");
        const int64_t place = reader_tell();
        section_bounds_check(BOUND_DUCT, 0, d, &place, "Duct", nullptr, i);
        section_color_read(&d->color, "Invalid colour number, duct ", i);
        section_unit_read(&d->unit_length, UNITS_LENGTH, "Invalid unit number, duct ", i);
        // Kept for the file, not shown: what a new segment takes, default_units (0 SI, 1 IP).
        section_code_store(&d->unit_second, read_int(0, "second unit"), 0, 1, "second unit", "duct segment",
                           i);
        if (duct_lacks_length(d)) {
            char text[16];
            std::snprintf(text, sizeof text, "%ld", (long)i);
            error_report(SEV_WARNING, __FILE__, __LINE__, "Duct ", text,
                         " with DWC element has neither length nor loss coefficient", "");
        }
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}

// ---------------------------------------------------------------------------------------------
// Sources/sinks

void write_sources(FILE* f) {
    int32_t elements = section_list_length(cse_list);
    int32_t schedules = section_list_length(week_schedule_list);
    section_count_write(f, css_count, "source/sinks:");
    if (css_count > 0) file_printf(f, "! #  z#  e#  s#  c#  mult   CC0  (X, Y, H)min  (X, Y, H)max u\n");
    for (int32_t i = 1; i <= css_count; i++) {
        Css* c = section_slot_get(CssLst, i, "Null pointer - source: ");
        if (!c) continue;
        int32_t z = c->zone ? c->zone->number : 0;
        int32_t e = c->element ? c->element->number : 0;
        int32_t s = c->schedule ? c->schedule->number : 0;
        int32_t k = c->control ? c->control->number : 0;
        section_ref_write_test(e, elements, "Invalid element number, source ", i);
        if (c->schedule) section_ref_write_test(s, schedules, "Invalid week-schedule number, source ", i);
        if (c->control)
            section_ref_write_test(k, control_node_count, "Invalid control node number, source ", i);
        file_printf(f, "%3d %3d %3d %3d %3d %5g %5g  %g %g %g  %g %g %g  %d\n", (int)c->number, (int)z,
                     (int)e, (int)s, (int)k, (double)c->mult, (double)c->CC0, (double)c->x_min,
                     (double)c->y_min, (double)c->relHt_min, (double)c->x_max, (double)c->y_max,
                     (double)c->relHt_max, (int)c->unit_location);
    }
    section_end_write(f);
}

int32_t read_sources(PoolBlock** pool) {
    int32_t n = section_count_read("Invalid source count: ");
    section_model_list_prepare(css_list, n);
    css_count = n;
    for (int32_t i = 1; i <= n; i++) {
        Css* c = section_record_new(pool, CssLst, i, "css", "S/S number mis-match");
        c->zone = section_ref_resolve(read_int(0, "zone number"), ZnLst, zone_count,
                                      "Invalid zone number, source ", i);
        int32_t e = read_int(0, "element number");
        if (e < 1)
            section_value_refuse("Invalid element number, source ", i, e);
        else
            c->element =
                section_ref_resolve(e, cse_numbers, cse_numbers_count, "Invalid element number, source ", i);
        c->schedule =
            section_ref_resolve(read_int(0, "schedule number"), week_schedule_numbers,
                                week_schedule_numbers_count, "Invalid week-schedule number, source ", i);
        c->control = section_ref_resolve(read_int(0, "control number"), CtLst, control_node_count,
                                         "Invalid control node number, source ", i);
        c->mult = read_float(0, "multiplier");
        c->CC0 = read_float(0, "initial concentration");
        const int64_t place = reader_tell();
        section_bounds_check(BOUND_SOURCE, 0, c, &place, "Source/sink", nullptr, i);
        c->x_min = read_float(0, "x_min");
        c->y_min = read_float(0, "y_min");
        c->relHt_min = read_float(0, "relHt_min");
        c->x_max = read_float(0, "x_max");
        c->y_max = read_float(0, "y_max");
        c->relHt_max = read_float(0, "relHt_max");
        section_unit_read(&c->unit_location, UNITS_LENGTH, "Invalid unit number, source ", i);
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}

// ---------------------------------------------------------------------------------------------
// Occupant exposures

void write_exposures(FILE* f) {
    section_count_write(f, exposure_count, "exposures:");
    for (int32_t i = 1; i <= exposure_count; i++) {
        OccupantExposure* o = section_slot_get(PxLst, i, "Null pointer - exposure: ");
        if (!o) continue;
        if (o->number != i) section_invalid_report("Exposure number mis-match: ", i);
        int32_t g = 0;
        for (OccupantGeneration* p = o->generation; p; p = p->next) g++;
        file_printf(f, "%d %d %d %g %g %d %g %d %d\n", (int)o->number, (int)o->generate, (int)g,
                     (double)o->mult, (double)o->peak_inhalation,
                     (int)(o->inhalation_schedule ? o->inhalation_schedule->number : 0),
                     (double)o->body_weight, (int)o->unit_inhalation, (int)o->unit_body_weight);
        description_write(f, o->description);
        for (int d = 0; d < DAY_TYPE_COUNT; d++)
            file_printf(f, " %d", (int)(o->occupancy[d] ? o->occupancy[d]->number : 0));
        file_printf(f, " ! occ. schd\n");
        for (OccupantGeneration* p = o->generation; p; p = p->next) {
            if (!p->species) section_invalid_report("Invalid species, exposure ", i);
            file_printf(f, " %s %d %g %d ! occ. gen\n", p->species ? p->species->name : "null",
                         (int)(p->schedule ? p->schedule->number : 0), (double)p->rate, (int)p->unit);
        }
    }
    section_end_write(f);
}

int32_t read_exposures(PoolBlock** pool) {
    int32_t n = section_count_read("Invalid exposure count: ");
    section_model_list_prepare(exposure_list, n);
    exposure_count = n;
    for (int32_t i = 1; i <= n; i++) {
        OccupantExposure* o = section_record_new(pool, PxLst, i, "pexp", "Exposure number mis-match: ");
        section_code_store(&o->generate, read_int(0, "generate flag"), 0, 1, "generate flag", "exposure", i);
        int32_t g = read_int(0, "generation count");
        if (g < 0 || !section_count_fits(g)) {
            section_value_refuse("Invalid generation count, exposure ", i, g);
            g = 0;
        }
        o->mult = read_float(0, "multiplier");
        o->peak_inhalation = read_float(0, "peak inhalation rate");
        o->inhalation_schedule =
            section_ref_resolve(read_int(0, "inhalation schedule number"), week_schedule_numbers,
                                week_schedule_numbers_count, "Invalid week-schedule number, exposure ", i);
        if (o->inhalation_schedule) o->inhalation_schedule->use_count++;
        o->body_weight = read_float(0, "body weight");
        const int64_t place = reader_tell();
        section_bounds_check(BOUND_EXPOSURE, 0, o, &place, "Occupant", nullptr, i);
        section_unit_read(&o->unit_inhalation, UNITS_MASS_FLOW_RATE, "Invalid unit number, exposure ", i);
        section_unit_read(&o->unit_body_weight, UNITS_MASS, "Invalid unit number, exposure ", i);
        // An occupant is of no species: a body weight in particles or activity has no meaning.
        if (o->unit_body_weight >= units_count_plain(UNITS_MASS)) {
            section_value_refuse("Invalid unit number, exposure ", i, o->unit_body_weight);
            o->unit_body_weight = 0;
        }
        description_read(o->description, (int)sizeof o->description);
        for (int d = 0; d < DAY_TYPE_COUNT; d++)
            o->occupancy[d] = section_ref_resolve(
                read_int(d == 0 ? 1 : 0, "occupancy schedule number"), occupancy_schedule_numbers,
                occupancy_schedule_numbers_count, "Invalid occupancy-schedule number, exposure ", i);
        if (ctm_count > 0) {
            o->expos = cblock_floats("expos");
            o->pdose = cblock_floats("pdose");
        }
        OccupantGeneration* tail = nullptr;
        for (int32_t k = 0; k < g; k++) {
            auto* p = static_cast<OccupantGeneration*>(
                section_record_alloc(pool, sizeof(OccupantGeneration), "ocg"));
            if (tail)
                tail->next = p;
            else
                o->generation = p;
            tail = p;
            char name[ELMT_NAME_SIZE];
            if (read_token(name, 1, (int)sizeof name)) {
                p->species = section_name_find(species_list, name);
                if (!p->species) error_report(SEV_ERROR, __FILE__, __LINE__, "Species not found: ", name, "");
            }
            p->schedule = section_ref_resolve(read_int(0, "schedule number"), week_schedule_numbers,
                                              week_schedule_numbers_count,
                                              "Invalid week-schedule number, exposure ", i);
            if (p->schedule) p->schedule->use_count++;
            p->rate = read_float(0, "rate");
            if (int64_t place; section_values_place(&place)) {
                section_bounds_check(BOUND_GENERATION, 0, p, &place, "Occupant", nullptr, i);
            }
            const int32_t unit = read_int(0, "unit index");
            if (section_unit_valid(UNITS_SOURCE_STRENGTH, unit))
                p->unit = (int16_t)unit;
            else
                section_value_refuse("Invalid unit number, exposure ", i, unit);
        }
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}

// ---------------------------------------------------------------------------------------------
// Annotations

void write_annotations(FILE* f) {
    section_count_write(f, annotation_count, "annotations:");
    for (int32_t i = 1; i <= annotation_count; i++) {
        Annotation* a = section_slot_get(NtLst, i, "Null pointer - note: ");
        if (!a) continue;
        if (a->number != i) section_invalid_report("Note number mis-match: ", i);
        file_printf(f, "%d %s\n", (int)a->number, a->text);
    }
    section_end_write(f);
}

int32_t read_annotations(PoolBlock** pool) {
    int32_t n = section_count_read("Invalid note count: ");
    section_model_list_prepare(annotation_list, n);
    annotation_count = n;
    for (int32_t i = 1; i <= n; i++) {
        Annotation* a = section_record_new(pool, NtLst, i, "note", "Note number mis-match: ");
        read_token(a->text, 2, (int)sizeof a->text);
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}
