// Section writers shared by the project and library writers, and the description and limit
// helpers of the section readers.
#include "core/Printf.h"
#include "project/SharedWriters.h"

#include <cstring>
#include <vector>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "model/ModelList.h"
#include "project/Sections.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

// A line that token mode 3 would skip, or that a reader would take for an escaped one.
bool description_needs_blank(const char* text) {
    return text[0] == '\0' || text[0] == ' ' || text[0] == '!' || text[0] == '*';
}

}  // namespace

void description_write(FILE* f, const char* text) {
    if (description_needs_blank(text)) std::fputc(' ', f);
    file_printf(f, "%s\n", text);
}

int description_read(char* out, int size) {
    // Room for the escaping blank and one character more than fits, so that a line too
    // long is seen as such.
    std::vector<char> line((size_t)size + 2);
    out[0] = '\0';
    if (!read_token(line.data(), 3, size + 2)) return 1;
    const char* text = line.data();
    if (line[0] == ' ' && description_needs_blank(text + 1)) text++;
    if ((int)std::strlen(text) > size - 2) {
        reader_overflow_report(text);
        return 1;
    }
    std::strcpy(out, text);
    return 0;
}

void section_pool_ready(PoolBlock** pool) {
    if (!*pool) *pool = pool_create(PROJECT_POOL_BLOCK, "block");
}

int section_items_fit(int32_t n, PoolBlock** pool, size_t elem_size) {
    if (n < 0 || !section_count_fits(n)) return 0;
    section_pool_ready(pool);
    size_t room = (size_t)((*pool)->size - POOL_HEAD);
    return (size_t)n <= room / (elem_size ? elem_size : 1) ? 1 : 0;
}

int section_unit_valid(int category, int32_t unit) {
    if (category == 0) return unit == 0;
    if (category < 1 || category > UNITS_CATEGORY_COUNT) return 0;
    return unit >= 0 && unit < units_count(category) ? 1 : 0;
}

void section_name_read(char* name) { read_token(name, 0, ELMT_NAME_SIZE); }

const char* section_species_name(const Species* species) { return species ? species->name : "null"; }

void section_unit_check(int16_t* unit, int category, const char* message, int32_t referrer) {
    if (section_unit_valid(category, *unit)) return;
    section_value_refuse(message, referrer, *unit);
    *unit = 0;
}

int32_t write_day_schedules(DaySchedule* first, FILE* f) {
    int32_t n = section_list_number(first);
    section_count_write(f, n, "day-schedules:");
    if (n > 0) std::fputs("! # npts shap utyp ucnv name\n", f);
    for (DaySchedule* d = first; d; d = d->next) {
        file_printf(f, "%3d %4d %4d %4d %4d %s\n", (int)d->number, (int)d->count, (int)d->flags,
                     (int)d->unit_category, (int)d->unit, d->name);
        description_write(f, d->description);
        for (int i = 0; i < d->count; i++)
            file_printf(f, " %s %g\n", fmt_time_hms(d->times[i]), d->values[i]);
    }
    section_end_write(f);
    return n;
}

int32_t write_wind_profiles(WindProfile* first, FILE* f) {
    int32_t n = section_list_number(first);
    section_count_write(f, n, "wind pressure profiles:");
    for (WindProfile* p = first; p; p = p->next) {
        file_printf(f, "%d %d %d %s\n", (int)p->number, (int)p->count, (int)p->fit, p->name);
        description_write(f, p->description);
        int count = p->count < (int)WIND_PROFILE_SLOTS ? p->count : (int)WIND_PROFILE_SLOTS;
        for (int i = 0; i < count; i++) file_printf(f, " %5.1f %6.3f\n", p->angle[i], p->cp[i]);
    }
    section_end_write(f);
    return n;
}

int32_t write_kinetic_reactions(KineticReaction* first, FILE* f) {
    int32_t n = section_list_number(first);
    section_count_write(f, n, "kinetic reactions:");
    for (KineticReaction* r = first; r; r = r->next) {
        int pairs = 0;
        for (KineticPair* p = r->pairs; p; p = p->next) pairs++;
        file_printf(f, "%d %d %s\n", (int)r->number, pairs, r->name);
        description_write(f, r->description);
        for (KineticPair* p = r->pairs; p; p = p->next)
            file_printf(f, " %s %s %g\n", section_species_name(p->product), section_species_name(p->reactant),
                        p->coefficient);
    }
    section_end_write(f);
    return n;
}

int32_t write_filters_v21(FilterElement* first, FILE* f) {
    int32_t n = section_list_number(first);
    section_count_write(f, n, "filters:");
    for (FilterElement* e = first; e; e = e->next) {
        const auto* cef =
            e->model == FILTER_CONSTANT_EFFICIENCY ? static_cast<FilterEfficiencyTable*>(e->data) : nullptr;
        int count = cef ? cef->count : 0;
        file_printf(f, "%d %d %s\n", (int)e->number, count, e->name);
        description_write(f, e->description);
        for (int i = 0; i < count; i++)
            file_printf(f, " %s %g\n", section_species_name(cef->species[i]), cef->efficiency[i]);
    }
    section_end_write(f);
    return n;
}

static void duct_shape_lines(const DuctShape* s, FILE* f, int major_unit, int minor_unit) {
    file_printf(f, " %g %g %g %g %g %g %g %g\n", s->hydraulic_diameter, s->perimeter, s->flow_area, s->major,
                 s->minor, s->reserved, s->leakage_rate, s->leakage_dp);
    file_printf(f, " %d %d %d %d %d %d %d %d\n", (int)s->shape, (int)s->unit_diameter,
                 (int)s->unit_perimeter, (int)s->unit_area, major_unit, minor_unit, (int)s->leakage_units,
                 (int)s->unit_dp);
}

void write_duct_shape(const DuctShape* shape, FILE* f) {
    duct_shape_lines(shape, f, shape->unit_major, shape->unit_minor);
}

void write_duct_shape_v20(const DuctShape* shape, FILE* f) {
    duct_shape_lines(shape, f, shape->unit_major > 5 ? 0 : shape->unit_major,
                     shape->unit_minor > 5 ? 0 : shape->unit_minor);
}
