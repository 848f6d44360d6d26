// Species, week schedule and occupancy schedule writers, and the readers of the species,
// day schedule, week schedule, wind pressure profile and occupancy schedule sections.
#include "project/SchedSections.h"
#include "core/Printf.h"

#include <cmath>
#include <cstring>
#include <string>

#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "model/Contssw.h"
#include "model/Zones.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

Species** species_numbers = nullptr;
int32_t species_numbers_count = 0;
DaySchedule** day_schedule_numbers = nullptr;
int32_t day_schedule_numbers_count = 0;
WeekSchedule** week_schedule_numbers = nullptr;
int32_t week_schedule_numbers_count = 0;
WindProfile** wind_profile_numbers = nullptr;
int32_t wind_profile_numbers_count = 0;
OccupancySchedule** occupancy_schedule_numbers = nullptr;
int32_t occupancy_schedule_numbers_count = 0;

namespace {

const char* const SPECIES_TAG = "SpcsLst";
const char* const DAY_TAG = "DshLst";
const char* const WEEK_TAG = "WshLst";
const char* const WIND_TAG = "WpfLst";
const char* const OCC_TAG = "OshLst";

// Most species the simulation set can hold: one concentration array of them must fit a
// block of cblock.
constexpr int32_t CTM_MAX = (CBLOCK_BLOCK - POOL_HEAD) / (int32_t)sizeof(float);

void ctm_release() {
    if (Ctm) Ctm = static_cast<Species**>(mem_free(Ctm, sizeof(Species*) * (size_t)ctm_count, "Ctm"));
    ctm_count = 0;
}

void species_derived_set(Species* s) {
    s->conc_factor = units_convert(1.0, 1, UNITS_MASS_CONCENTRATION, s->conc_unit);
    std::strncpy(s->conc_unit_name, units_name(UNITS_MASS_CONCENTRATION, s->conc_unit),
                 sizeof s->conc_unit_name - 1);
    s->conc_unit_name[sizeof s->conc_unit_name - 1] = '\0';
    std::strncpy(s->conc_unit_name_plain, units_name_plain(UNITS_MASS_CONCENTRATION, s->conc_unit),
                 sizeof s->conc_unit_name_plain - 1);
    s->conc_unit_name_plain[sizeof s->conc_unit_name_plain - 1] = '\0';
}

}  // namespace

void sched_numbers_free() {
    species_numbers = section_numbers_free(species_numbers, species_numbers_count, SPECIES_TAG);
    day_schedule_numbers = section_numbers_free(day_schedule_numbers, day_schedule_numbers_count, DAY_TAG);
    week_schedule_numbers =
        section_numbers_free(week_schedule_numbers, week_schedule_numbers_count, WEEK_TAG);
    wind_profile_numbers = section_numbers_free(wind_profile_numbers, wind_profile_numbers_count, WIND_TAG);
    occupancy_schedule_numbers =
        section_numbers_free(occupancy_schedule_numbers, occupancy_schedule_numbers_count, OCC_TAG);
    species_numbers_count = day_schedule_numbers_count = week_schedule_numbers_count = 0;
    wind_profile_numbers_count = occupancy_schedule_numbers_count = 0;
}

// ---------------------------------------------------------------- species

int32_t write_species(Species* first, FILE* f, int project) {
    int32_t n = section_list_number(first);
    int32_t used = 0;
    for (Species* s = first; s; s = s->next) {
        if (!project) s->sim_use = 0;
        if (s->sim_use) used++;
    }
    if (project && used != ctm_count) ERR_REPORT(SEV_ERROR, " nctm mis-match");
    file_printf(f, "%d ! contaminants:\n", (int)used);
    if (project && used > 0) {
        std::fputs("  ", f);
        for (int32_t j = 0; j < ctm_count; j++)
            file_printf(f, " %d", Ctm && Ctm[j] ? (int)Ctm[j]->number : 0);
        std::fputc('\n', f);
    }
    section_count_write(f, n, "species:");
    if (n > 0)
        std::fputs(
            "! # s t   molwt    mdiam       edens       decay       Dm          CCdef        Cp    u...  "
            "name\n",
            f);
    for (Species* s = first; s; s = s->next) {
        file_printf(f, "%3d %d %d %8.4f %11.4e %11.4e %11.4e %11.4e %11.4e %8.3f %d %d %d %d %d %s\n",
                     (int)s->number, (int)s->sim_use, (int)s->nontrace, s->molwt, s->mdiam, s->edens,
                     s->decay, s->Dm, s->CCdef, s->Cp, (int)s->conc_unit, (int)s->diam_unit,
                     (int)s->dens_unit, (int)s->diff_unit, (int)s->cp_unit, s->name);
        description_write(f, s->description);
    }
    section_end_write(f);
    return n;
}

int32_t read_species(Species** head, PoolBlock** pool, int project) {
    elmt_tail_reset();
    section_pool_ready(pool);
    int32_t* ctm_numbers = nullptr;
    int32_t ctm_n = 0;
    int64_t ctm_at = -1;  // where the contaminants' numbers stand
    if (project) {
        h2o_index = -1;
        ctm_release();
        if (cblock) cblock = pool_free(cblock, "cblock");
        ambient_zone.CC0 = nullptr;
        int32_t m = read_int(1, "contaminant count");
        if (m < 0 || m > CTM_MAX || !section_count_fits(m)) {
            section_count_refuse("Invalid contaminant count: ", m);
            m = 0;
        }
        if (m > 0) {
            cblock = pool_create(CBLOCK_BLOCK, "cblock");
            Ctm = static_cast<Species**>(mem_alloc(sizeof(Species*) * (size_t)m, "Ctm"));
            ctm_count = m;
            ctm_numbers = static_cast<int32_t*>(mem_alloc(sizeof(int32_t) * (size_t)m, "ctmnr"));
            // The species' numbers stand on the line below their count.
            for (int32_t j = 0; j < m; j++) {
                ctm_numbers[j] = read_int(j == 0 ? 1 : 0, "species number");
                // A species twice in the set would leave the set one species longer than
                // the species marked, which no save could write.
                for (int32_t k = 0; k < j; k++)
                    if (ctm_numbers[k] == ctm_numbers[j]) {
                        section_value_refuse("Repeated species number, contaminant ", j + 1, ctm_numbers[j]);
                        break;
                    }
            }
            ctm_at = section_token_mark();
        }
        ctm_n = m;
    } else {
        section_short_read(1, "contaminant count", "library", 0);  // means nothing to the project
    }

    int32_t n = section_count_read("Invalid species count: ");
    section_numbers_renew(&species_numbers, &species_numbers_count, n, SPECIES_TAG);
    const Species* units_before = units_species;
    for (int32_t i = 1; i <= n; i++) {
        Species* s = section_record_take<Species>(pool, "Spcs");
        species_numbers[i] = s;
        units_species = s;
        s->number = section_record_number_read(i, "Species number mis-match: ");
        s->sim_use = (int16_t)section_code_read(0, 0, 1, "s", "species", i);
        s->nontrace = (int16_t)section_code_read(0, 0, 1, "t", "species", i);
        s->molwt = read_float(0, "molar mass");
        s->mdiam = read_float(0, "mean diameter");
        s->edens = read_float(0, "effective density");
        s->decay = read_float(0, "decay rate");
        s->Dm = read_float(0, "diffusion coefficient");
        s->CCdef = read_float(0, "default concentration");
        s->Cp = read_float(0, "specific heat");
        s->conc_unit = section_short_read(0, "concentration unit", "species", i);
        s->diam_unit = section_short_read(0, "diameter unit", "species", i);
        s->dens_unit = section_short_read(0, "density unit", "species", i);
        s->diff_unit = section_short_read(0, "diffusion unit", "species", i);
        s->cp_unit = section_short_read(0, "specific heat unit", "species", i);
        const int64_t place = section_values_checked ? reader_tell() : 0;
        section_name_read(s->name);
        // Checked before the description, so that the messages name the species' line.
        const char* bad_unit = "Invalid unit index, species ";
        section_unit_check(&s->conc_unit, UNITS_MASS_CONCENTRATION, bad_unit, i);
        section_unit_check(&s->diam_unit, UNITS_LENGTH, bad_unit, i);
        section_unit_check(&s->dens_unit, UNITS_DENSITY, bad_unit, i);
        section_unit_check(&s->diff_unit, UNITS_MOLECULAR_DIFFUSIVITY, bad_unit, i);
        section_unit_check(&s->cp_unit, UNITS_SPECIFIC_HEAT, bad_unit, i);
        if (section_values_checked) section_bounds_check(BOUND_SPECIES, 0, s, &place, "Species", s->name);
        bool listed = false;
        for (int32_t j = 0; j < ctm_n; j++)
            if (ctm_numbers[j] == i) listed = true;
        // A species on the contaminants line is simulated whatever its s flag says; one
        // marked simulated but missing from the line has no place in the set.
        if (listed) {
            s->sim_use = 1;
        } else if (project && s->sim_use) {
            const std::string who = std::string("species ") + s->name;
            section_code_refuse("s (not on the contaminants line)", who.c_str(), 0, s->sim_use);
            s->sim_use = 0;
        }
        description_read(s->description, ELMT_DESC_SIZE);
        species_derived_set(s);
        elmt_append_sorted(head, s);
        if (section_errors()) break;
    }
    units_species = units_before;

    if (project && ctm_n > 0) {
        if (!section_errors())
            for (int32_t j = 0; j < ctm_n; j++)
                if (ctm_numbers[j] < 1 || ctm_numbers[j] > n || !species_numbers[ctm_numbers[j]])
                    section_value_refuse_at(ctm_at, "Invalid species number, contaminant ", j + 1,
                                            ctm_numbers[j]);
        if (!section_errors()) {
            for (int32_t j = 0; j < ctm_n; j++) {
                Ctm[j] = species_numbers[ctm_numbers[j]];
                if (std::strcmp(Ctm[j]->name, "H2O") == 0) h2o_index = j;
            }
            ambient_zone.CC0 = cblock_floats("CC0");
            for (int32_t j = 0; j < ctm_n; j++) ambient_zone.CC0[j] = Ctm[j]->CCdef;
        } else {
            // Never leave a set whose entries are missing.
            ctm_release();
        }
        mem_free(ctm_numbers, sizeof(int32_t) * (size_t)ctm_n, "ctmnr");
    }
    if (project) species_count = n;
    section_end_read();
    return n;
}

// ---------------------------------------------------------------- day schedules

namespace {

// The checks of a day schedule's point k just read: a time not after the point before it, a
// value beyond its row of the table; true when refused.
bool day_point_refused(const DaySchedule* d, int k) {
    const int64_t place = reader_tell();
    return !section_value_require(k == 0 || d->times[k] > d->times[k - 1], place, "Day-schedule", d->name,
                                  "time (s)", d->times[k], "not after the point before it") ||
           !section_bounds_check(BOUND_DAY_SCHEDULE, d->unit_category, &d->values[k], &place, "Day-schedule",
                                 d->name);
}

}  // namespace

int32_t read_day_schedules(DaySchedule** head, PoolBlock** pool) {
    elmt_tail_reset();
    section_pool_ready(pool);
    int32_t n = section_count_read("Invalid day-schedule count: ");
    section_numbers_renew(&day_schedule_numbers, &day_schedule_numbers_count, n, DAY_TAG);
    for (int32_t i = 1; i <= n; i++) {
        DaySchedule* d =
            section_record_new(pool, day_schedule_numbers, i, "dsch", "Day-schedule number mis-match: ");
        int16_t npts = section_short_read(0, "point count", "day-schedule", i);
        d->flags = section_short_read(0, "shap", "day-schedule", i);
        // Bit 0 the shape; bit 1 is carried through the dialog.
        if (!section_flags_valid(d->flags, DAY_SHAPE_TRAPEZOIDAL | DAY_FLAG_KEPT, "shap", "day-schedule", i))
            d->flags = 0;
        d->unit_category = section_short_read(0, "unit category", "day-schedule", i);
        d->unit = section_short_read(0, "unit index", "day-schedule", i);
        section_name_read(d->name);
        // Category 0 has no units: its dialog and its plot could not show the values.
        if (d->unit_category < 1 || d->unit_category > UNITS_CATEGORY_COUNT) {
            section_value_refuse("Invalid unit category, day-schedule ", i, d->unit_category);
            d->unit_category = 1;
        }
        section_unit_check(&d->unit, d->unit_category, "Invalid unit index, day-schedule ", i);
        if (!section_items_fit(npts, pool, sizeof(int32_t))) {
            section_value_refuse("Invalid point count, day-schedule ", i, npts);
            npts = 0;
        }
        description_read(d->description, ELMT_DESC_SIZE);
        d->count = d->capacity = npts;
        d->times = section_array_take<int32_t>(pool, npts, "time");
        d->values = section_array_take<float>(pool, npts, "ctvl");
        // The schedule dialog keeps the times rising, which every reader of the day relies on,
        // and its values within their bounds: a point costs two compares, and only one beyond
        // them is looked at again by the checks that refuse it. The first refused is reported,
        // the points read to the last all the same.
        float lo = -HUGE_VALF, hi = HUGE_VALF;
        if (section_values_checked) value_bounds_span(BOUND_DAY_SCHEDULE, d->unit_category, &lo, &hi);
        int32_t* const times = d->times;
        float* const values = d->values;
        int k = 0;
        for (int32_t before = INT32_MIN; k < npts; k++) {
            const int32_t t = times[k] = read_time(1, "time");
            const float v = values[k] = read_float(0, "value");
            if ((t <= before || !(v >= lo && v <= hi)) && day_point_refused(d, k)) {
                k++;
                break;
            }
            before = t;
        }
        for (; k < npts; k++) {
            times[k] = read_time(1, "time");
            values[k] = read_float(0, "value");
        }
        for (const DaySchedule* o = *head; o; o = o->next)
            if (std::strcmp(o->name, d->name) == 0) {
                section_range_warn("Duplicate day-schedule name: ", d->name);
                break;
            }
        elmt_append_sorted(head, d);
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}

// ---------------------------------------------------------------- week schedules

int32_t write_week_schedules(WeekSchedule* first, int32_t day_count, FILE* f) {
    int32_t n = section_list_number(first);
    section_count_write(f, n, "week-schedules:");
    if (n > 0) std::fputs("! # utyp ucnv name\n", f);
    for (WeekSchedule* w = first; w; w = w->next) {
        file_printf(f, "%3d %4d %4d %s\n", (int)w->number, (int)w->unit_category, (int)w->unit, w->name);
        description_write(f, w->description);
        bool bad = false;
        for (int k = 0; k < DAY_TYPE_COUNT; k++) {
            const DaySchedule* d = w->days[k];
            int32_t number = d ? d->number : 0;
            if (number < 1 || number > day_count) bad = true;
            file_printf(f, " %d", (int)number);
        }
        std::fputc('\n', f);
        if (bad) ERR_REPORT(SEV_ERROR, "Bad week-schedule: ", w->name);
    }
    section_end_write(f);
    return n;
}

int32_t read_week_schedules(WeekSchedule** head, int32_t day_count, PoolBlock** pool) {
    elmt_tail_reset();
    section_pool_ready(pool);
    int32_t n = section_count_read("Invalid week-schedule count: ");
    section_numbers_renew(&week_schedule_numbers, &week_schedule_numbers_count, n, WEEK_TAG);
    // Only numbers that the day schedule section has read can be resolved.
    int32_t days = day_count < day_schedule_numbers_count ? day_count : day_schedule_numbers_count;
    for (int32_t i = 1; i <= n; i++) {
        WeekSchedule* w =
            section_record_new(pool, week_schedule_numbers, i, "wsch", "Week-schedule number mis-match: ");
        w->unit_category = section_short_read(0, "unit category", "week-schedule", i);
        w->unit = section_short_read(0, "unit index", "week-schedule", i);
        section_name_read(w->name);
        if (w->unit_category == 0) w->unit_category = UNITS_DIMENSIONLESS;
        if (w->unit_category < 1 || w->unit_category > UNITS_CATEGORY_COUNT) {
            section_value_refuse("Invalid unit category, week-schedule ", i, w->unit_category);
            w->unit_category = UNITS_DIMENSIONLESS;
        }
        section_unit_check(&w->unit, w->unit_category, "Invalid unit index, week-schedule ", i);
        description_read(w->description, ELMT_DESC_SIZE);
        // The day numbers' line follows the description.
        for (int k = 0; k < DAY_TYPE_COUNT; k++) {
            int32_t number = read_int(k == 0 ? 1 : 0, "day-schedule number");
            if (number < 1 || number > days || !day_schedule_numbers[number]) {
                ERR_REPORT(SEV_ERROR, "Bad day-schedule: ", fmt_long(number), ", week-schedule ", fmt_long(i),
                           section_token_place());
                continue;
            }
            w->days[k] = day_schedule_numbers[number];
        }
        elmt_append_sorted(head, w);
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}

// ---------------------------------------------------------------- wind pressure profiles

int32_t read_wind_profiles(WindProfile** head, PoolBlock** pool) {
    elmt_tail_reset();
    section_pool_ready(pool);
    int32_t n = section_count_read("Invalid wind profile count: ");
    section_numbers_renew(&wind_profile_numbers, &wind_profile_numbers_count, n, WIND_TAG);
    for (int32_t i = 1; i <= n; i++) {
        WindProfile* p = section_record_new(pool, wind_profile_numbers, i, "wpf", "Wind number mis-match: ");
        int16_t m = section_short_read(0, "point count", "wind profile", i);
        const int64_t count_mark = section_token_mark();
        p->fit = section_short_read(0, "fit type", "wind profile", i);
        section_name_read(p->name);
        description_read(p->description, ELMT_DESC_SIZE);
        // The arrays hold 17 points; a profile closes at 360 degrees, so it needs two.
        if (m < 2 || m > WIND_PROFILE_SLOTS) {
            section_value_refuse_at(count_mark, "Invalid point count, wind profile ", i, m);
            m = 0;
        }
        for (int k = 0; k < m; k++) {
            p->angle[k] = read_float(1, "wind angle");
            p->cp[k] = read_float(0, "pressure coefficient");
        }
        // The dialog takes angles of 0 to 360 degrees, each at least a degree past the one before.
        for (int k = 0; k < m; k++)
            if (!(p->angle[k] >= 0 && p->angle[k] <= 360) || (k > 0 && !(p->angle[k] >= p->angle[k - 1] + 1))) {
                section_range_warn("Wind profile angles outside 0 to 360 or out of order, wind profile ", p->name);
                break;
            }
        for (int k = m; k < WIND_PROFILE_SLOTS; k++) p->angle[k] = 360.0f;
        p->count = m;
        if (m > 0) {
            p->cp[m - 1] = p->cp[0];
            if (p->fit == WIND_FIT_SPLINE) {
                p->spline = section_array_take<SplineRowF*>(pool, m, "a");
                SplineRowF* rows = section_array_take<SplineRowF>(pool, m, "aa");
                for (int k = 0; k < m; k++) p->spline[k] = &rows[k];
                if (!wind_profile_spline_fit(m, p->angle, p->cp, p->spline)) p->fit = WIND_FIT_LINEAR;
            } else if (p->fit == WIND_FIT_TRIG) {
                p->trig = section_array_take<float>(pool, 4, "cp");
                wind_profile_trig_fit(m, p->angle, p->cp, p->trig);
            } else {
                p->fit = WIND_FIT_LINEAR;
            }
        } else {
            p->fit = WIND_FIT_LINEAR;
        }
        elmt_append_sorted(head, p);
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}

// ---------------------------------------------------------------- occupancy schedules

int32_t write_occupancy_schedules(OccupancySchedule* first, FILE* f) {
    int32_t n = section_list_number(first);
    section_count_write(f, n, "occupancy schedules:");
    for (OccupancySchedule* o = first; o; o = o->next) {
        file_printf(f, "%d %d %d %s\n", (int)o->number, (int)o->count, (int)o->length_unit, o->name);
        description_write(f, o->description);
        for (int k = 0; k < o->count; k++) {
            const Zone* z = o->zones[k];
            int32_t number = 0;
            if (z == &ambient_zone) {
                number = -1;
            } else if (z) {
                number = z->number;
                if (number < 0 || number > zone_count)
                    section_invalid_report("Invalid zone number, schedule ", o->number);
            }
            file_printf(f, " %s %d %7.3f %7.3f %7.3f\n", fmt_time_hms(o->times[k]), (int)number, o->x[k],
                         o->y[k], o->rel_heights[k]);
        }
    }
    section_end_write(f);
    return n;
}

int32_t read_occupancy_schedules(OccupancySchedule** head, PoolBlock** pool) {
    elmt_tail_reset();
    section_pool_ready(pool);
    int32_t n = section_count_read("Invalid occupancy schedule count: ");
    section_numbers_renew(&occupancy_schedule_numbers, &occupancy_schedule_numbers_count, n, OCC_TAG);
    for (int32_t i = 1; i <= n; i++) {
        OccupancySchedule* o = section_record_new(pool, occupancy_schedule_numbers, i, "osch",
                                                  "Occpancy-schedule number mis-match: ");
        int16_t m = section_short_read(0, "point count", "Occ", i);
        const int64_t count_mark = section_token_mark();
        o->length_unit = section_short_read(0, "unit index", "Occ", i);
        section_name_read(o->name);
        section_unit_check(&o->length_unit, UNITS_LENGTH, "Invalid unit index, Occ ", i);
        if (!section_items_fit(m, pool, sizeof(Zone*))) {
            section_value_refuse("Invalid point count, Occ ", i, m);
            m = 0;
        }
        description_read(o->description, ELMT_DESC_SIZE);
        o->count = o->capacity = m;
        // One point more, where a block holds it, for a day that ends before 24:00:00.
        const int32_t room = m + (section_items_fit(m + 1, pool, sizeof(Zone*)) ? 1 : 0);
        o->times = section_array_take<int32_t>(pool, room, "time");
        o->zones = section_array_take<Zone*>(pool, room, "zone");
        o->x = section_array_take<float>(pool, room, "X");
        o->y = section_array_take<float>(pool, room, "Y");
        o->rel_heights = section_array_take<float>(pool, room, "relHt");
        bool refused = false;  // the first time refused is reported, the points read to the last
        for (int k = 0; k < m; k++) {
            o->times[k] = read_time(1, "time");
            // The dialog keeps the times rising; the solver finds a time's point by search.
            refused =
                refused || !section_value_require(k == 0 || o->times[k] > o->times[k - 1], reader_tell(),
                                                  "Occupancy-schedule", o->name, "time (s)", o->times[k],
                                                  "not after the point before it");
            int32_t number = read_int(0, "zone number");
            if (number == 0) {
                // The end of the day stays where the day's last stay was; a schedule that
                // begins at 24:00:00 has no such stay and keeps none.
                o->zones[k] = o->times[k] == SCHEDULE_DAY_END && k > 0 ? o->zones[k - 1] : nullptr;
            } else {
                o->zones[k] = section_zone_resolve(number, ZnLst, zone_count, "Invalid zone number, Occ ", i);
            }
            o->x[k] = read_float(0, "x");
            o->y[k] = read_float(0, "y");
            o->rel_heights[k] = read_float(0, "relative height");
        }
        // A day whose last point lies before 24:00:00 ends as the dialog ends every day: with a
        // 24:00:00 point in the zone of the point before, so that the last point's move holds.
        if (m > 0 && o->times[m - 1] < SCHEDULE_DAY_END && room == m) {
            section_value_refuse_at(count_mark, "Invalid point count, Occ ", i, m);
        } else if (m > 0 && o->times[m - 1] < SCHEDULE_DAY_END) {
            o->times[m] = SCHEDULE_DAY_END;
            o->zones[m] = o->zones[m - 1];
            o->count = o->capacity = m + 1;
        }
        elmt_append_sorted(head, o);
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}
