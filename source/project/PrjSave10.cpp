// Copy of the project as a version 1.0 file: blocks without headings, each begun by the end
// mark of the block before it, with species referred to by their place among the contaminants.
#include "project/PrjSave10.h"

#include <cstring>
#include <string>
#include <vector>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "elements/FlowElement.h"
#include "model/Azimuth.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "project/PrjSave20.h"
#include "project/PrjSave21.h"
#include "project/Prjinout.h"
#include "model/Prjpack.h"
#include "model/RunControl.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

namespace {

template <class T>
int32_t num(const T* p) {
    return p ? (int32_t)p->number : 0;
}
int32_t zone_num(const Zone* z) { return z == &ambient_zone ? -1 : num(z); }
int lim(int v, int max) { return v > max ? 0 : v; }
int32_t list_count(const void* first) {
    int32_t n = 0;
    for (auto* e = static_cast<const Elmt*>(first); e; e = e->next) n++;
    return n;
}
// Place of a species among the contaminants (0-based), or -1.
int ctm_place(const Species* s) {
    for (int32_t j = 0; j < ctm_count; j++)
        if (Ctm && Ctm[j] == s) return j;
    return -1;
}
// An inconsistent number refuses the copy (an ERROR) rather than ending the program.
void ref_test(int32_t n, int32_t lo, int32_t count, const char* message, int32_t referrer) {
    if (n < lo || n > count) ERR_REPORT(SEV_ERROR, message, fmt_long(referrer));
}
void block(FILE* f, const char* title, int32_t count) { std::fprintf(f, "-999 %s\n%d\n", title, (int)count); }

void header(FILE* f) {
    RunControl& rc = run_control;
    std::fprintf(f, "%s\n", project_description);
    std::fprintf(f, "5 %d %d %u %u 3\n", (int)grid_rows, (int)grid_cols, (unsigned)default_units,
                 (unsigned)default_flow_units);
    std::fprintf(f, "%g %d %g %g %d %g %g\n", (double)default_temperature, (int)temperature_unit,
                 (double)wind_north, (double)wind_ref_height, lim(wind_ref_height_unit, 5),
                 (double)wind_terrain_constant, (double)wind_profile_exponent);
    std::fputs("-999 run control:\n", f);
    const AmbientWeather& s = steady_weather;
    std::fprintf(f, "%g %d %g %d %g %d %g %d %d %s\n", (double)s.Ta, (int)s.unit_Ta, (double)s.Pb,
                 (int)s.unit_Pb, (double)s.Ws, (int)s.unit_Ws, (double)s.Wd, (int)s.unit_Wd, (int)s.day_type,
                 weather_file[0] ? weather_file : "null");
    const AmbientWeather& w = wind_display_weather;
    std::fprintf(f, "%g %d %g %d %g %d %g %d %d\n", (double)w.Ta, (int)w.unit_Ta, (double)w.Pb,
                 (int)w.unit_Pb, (double)w.Ws, (int)w.unit_Ws, (double)w.Wd, (int)w.unit_Wd, (int)w.day_type);
    // 1.0 counts longitude and time zone the other way round: the conversion turns them back.
    std::fprintf(f, "%g %g %g %g %g 1 %d %d\n", (double)site_location.latd, -(double)site_location.longtd,
                 0.0, -(double)site_location.tznr, (double)site_location.altd, (int)site_location.unit_Tgrnd,
                 lim(site_location.unit_altd, 5));
    for (int k = 0; k < 12; k++) std::fputs(" 283.15", f);
    std::fputs("\n", f);
    std::fprintf(f, "%d %d %d %d %g %d %g %g %g %d %d\n", (int)rc.list, (int)rc.sim_af, (int)rc.afslae,
                 (int)rc.aflmaxi, (double)rc.aflcnvg, (int)rc.afmaxi, (double)rc.afrelax, (double)rc.afrcnvg,
                 (double)rc.afacnvg, (int)rc.uac, (int)rc.Tadj);
    std::fprintf(f, "%d %d %d %g %g %g %d %g %g %g %d\n", (int)rc.sim_mf, (int)rc.trace.slae,
                 (int)rc.trace.maxi, (double)rc.trace.relax, (double)rc.trace.relcnvg,
                 (double)rc.trace.abscnvg, (int)rc.cyclic_maxi, (double)rc.cyclic_relax,
                 (double)rc.cyclic_relcnvg, (double)rc.cyclic_abscnvg, (int)rc.nontrace_ucc);
    std::fprintf(f, "%d %d %d %ld %ld %ld %d %d %ld\n", (int)rc.date_st, (int)rc.date_0, (int)rc.date_1,
                 (long)rc.time_st, (long)rc.time_0, (long)rc.time_1, (int)rc.t_step, (int)rc.t_list,
                 (long)rc.t_scrn);
    for (int k = 0; k < 32; k++) std::fprintf(f, "%d ", (int)rc.flags[k]);
    std::fputs("\n", f);
    std::fputs("-999 contaminants:\n", f);
    std::fprintf(f, "%d\n", (int)ctm_count);
    for (int32_t j = 0; j < ctm_count; j++) {
        const Species* sp = Ctm ? Ctm[j] : nullptr;
        if (!sp) continue;
        std::fprintf(f, "%s %g %g %g %d\n", sp->name, (double)sp->molwt, (double)sp->decay, (double)sp->CCdef,
                     sp->conc_unit >= 40 ? 0 : (int)sp->conc_unit);
    }
}

void levels(FILE* f) {
    int32_t n = 0;
    for (Level* l = level_lowest; l; l = l->next) l->number = ++n;
    block(f, "sketch data:", n);
    for (Level* l = level_lowest; l; l = l->next) {
        int32_t icons = 0;
        for (LevelIcon* p = l->icons; p; p = p->next)
            if (p->code < 168) icons++;
        std::fprintf(f, "%d %g %g %d %d %d %s ! level\n", (int)l->number, (double)l->refHt, (double)l->delHt,
                     lim(l->unit_refHt, 5), lim(l->unit_delHt, 5), (int)icons, l->name);
        for (LevelIcon* p = l->icons; p; p = p->next)
            if (p->code < 168)
                std::fprintf(f, "%d %d %d %d\n", (int)p->code, (int)p->col, (int)p->row, (int)p->number);
    }
}

int32_t day_schedules(FILE* f) {
    int32_t n = section_list_number(day_schedule_list);
    block(f, "day-schedules:", n);
    for (DaySchedule* d = day_schedule_list; d; d = d->next) {
        std::fprintf(f, "%d %d %d", (int)d->number, (int)d->count, (int)d->flags);
        std::fprintf(f, " %d %d %s\n%s", (int)d->unit_category, (int)d->unit, d->name, d->description);
        std::fputs("\n", f);
        for (int k = 0; k < d->count; k++)
            std::fprintf(f, " %ld %g\n", (long)(d->times ? d->times[k] : 0),
                         (double)(d->values ? d->values[k] : 0));
    }
    return n;
}

void week_schedules(FILE* f, int32_t days) {
    int32_t n = section_list_number(week_schedule_list);
    block(f, "week-schedules:", n);
    for (WeekSchedule* w = week_schedule_list; w; w = w->next) {
        std::fprintf(f, "%d", (int)w->number);
        std::fprintf(f, " %s\n%s\n", w->name, w->description);
        for (int k = 0; k < DAY_TYPE_COUNT; k++) {
            const int32_t d = num(w->days[k]);
            if (d < 1 || d > days) ERR_REPORT(SEV_ERROR, "Bad week-schedule: ", w->name);
            std::fprintf(f, " %d", (int)d);
        }
        std::fputs("\n", f);
    }
}

void wind_profiles(FILE* f) {
    int32_t n = section_list_number(wind_profile_list);
    block(f, "wind profiles:", n);
    for (WindProfile* p = wind_profile_list; p; p = p->next) {
        std::fprintf(f, "%d %d %d", (int)p->number, (int)p->count, (int)p->fit);
        std::fprintf(f, " %s\n%s", p->name, p->description);
        std::fputs("\n", f);
        for (int k = 0; k < p->count && k < (int)WIND_PROFILE_SLOTS; k++)
            std::fprintf(f, " %g %g\n", (double)p->angle[k], (double)p->cp[k]);
    }
}

void reactions(FILE* f) {
    int32_t n = section_list_number(kinetic_list);
    block(f, "reactions:", n);
    const int m = ctm_count;
    std::vector<double> matrix((size_t)m * (size_t)m);
    for (KineticReaction* r = kinetic_list; r; r = r->next) {
        std::fprintf(f, "%d", (int)r->number);
        std::fprintf(f, " %s\n%s", r->name, r->description);
        std::fputs("\n", f);
        std::fill(matrix.begin(), matrix.end(), 0.0);
        for (KineticPair* p = r->pairs; p; p = p->next) {
            const int row = ctm_place(p->product), col = ctm_place(p->reactant);
            if (row >= 0 && col >= 0) matrix[(size_t)row * (size_t)m + (size_t)col] = p->coefficient;
        }
        for (int i = 0; i < m; i++) {
            for (int k = 0; k < m; k++) std::fprintf(f, " %g", matrix[(size_t)i * (size_t)m + (size_t)k]);
            std::fputs("\n", f);
        }
    }
}

int32_t filters(FILE* f) {
    int32_t n = section_list_number(filter_element_list);
    block(f, "filters:", n);
    for (FilterElement* e = filter_element_list; e; e = e->next) {
        std::fprintf(f, "%d", (int)e->number);
        std::fprintf(f, " %s\n%s\n", e->name, e->description);
        const auto* t = e->model == FILTER_CONSTANT_EFFICIENCY
                            ? static_cast<const FilterEfficiencyTable*>(e->data)
                            : nullptr;
        // One efficiency per contaminant in their order, as the file is read.
        for (int32_t j = 0; j < ctm_count; j++) {
            double value = 0;
            for (int k = 0; t && k < t->count; k++)
                if (t->species[k] == (Ctm ? Ctm[j] : nullptr)) value = t->efficiency[k];
            std::fprintf(f, " %g", value);
        }
        std::fputs("\n", f);
    }
    return n;
}

void source_sink_elements(FILE* f) {
    int32_t n = section_list_number(cse_list);
    block(f, "source/sink elements:", n);
    static const unsigned char zero[64] = {};
    for (SourceSinkElement* e = cse_list; e; e = e->next) {
        const int known = e->kind >= 0 && e->kind < CSE_KIND_COUNT;
        std::fprintf(f, "%d %d %s %s\n%s\n", (int)e->number, ctm_place(e->species),
                     known ? cse_keywords[e->kind] : "", e->name, e->description);
        const void* d = e->data ? e->data : zero;
        switch (e->kind) {
            case CSE_CCF: {
                auto* x = static_cast<const CcfData*>(d);
                std::fprintf(f, " %g %g %d %d\n", x->G, x->D, lim(x->G_unit, 35),
                             x->D_unit >= 30 ? 0 : x->D_unit);
                break;
            }
            case CSE_PRS: {
                auto* x = static_cast<const PrsData*>(d);
                std::fprintf(f, " %g %g %d\n", x->G, x->n, lim(x->G_unit, 35));
                break;
            }
            case CSE_CUT: {
                auto* x = static_cast<const CutData*>(d);
                std::fprintf(f, " %g %g %d %d\n", x->G, x->Ccut, lim(x->G_unit, 35),
                             x->Ccut_unit >= 40 ? 0 : x->Ccut_unit);
                break;
            }
            case CSE_EDS: {
                auto* x = static_cast<const EdsData*>(d);
                std::fprintf(f, " %g %g %d %d\n", x->G0, x->k, lim(x->G0_unit, 35), lim(x->k_unit, 2));
                break;
            }
            case CSE_BLS: {
                auto* x = static_cast<const BlsData*>(d);
                std::fprintf(f, " %g %g %g %g %d %d %d\n", x->h, x->d, x->k, x->mass, (int)x->h_unit,
                             (int)x->d_unit, lim(x->mass_unit, 2));
                break;
            }
            case CSE_BRS: {
                auto* x = static_cast<const BrsData*>(d);
                std::fprintf(f, " %g %d\n", x->mass, lim(x->mass_unit, 2));
                break;
            }
            default:
                ERR_REPORT(SEV_ERROR, "Invalid element type ", fmt_long(e->kind));
                break;
        }
    }
}

void flow_elements(FILE* f, FlowElement* first, int duct) {
    const std::string text = flow_elements_v20_text(first, duct);
    const size_t head = text.find('\n');
    const size_t tail = text.rfind("-999\n");
    block(f, "flow|duct elements:", list_count(first));
    if (head != std::string::npos && tail != std::string::npos && tail > head)
        std::fputs(text.substr(head + 1, tail - head - 1).c_str(), f);
}

void systems(FILE* f) {
    block(f, "simple AHS:", ahs_count);
    for (SimpleAhs* a = ahs_list; a; a = a->next) {
        char name[14];
        std::snprintf(name, sizeof name, "%s", a->name);
        std::fprintf(f, "%d %d %d %d %d %d %s\n%s\n", (int)a->number, (int)a->return_zone,
                     (int)a->supply_zone, (int)a->recirc_path, (int)a->outdoor_path, (int)a->exhaust_path,
                     name, a->description);
    }
}

void concentrations(FILE* f, const float* cc0) {
    if (ctm_count <= 0) return;
    for (int32_t j = 0; j < ctm_count; j++) std::fprintf(f, " %g", cc0 ? (double)cc0[j] : 0.0);
    std::fputs("\n", f);
}

void zones(FILE* f) {
    block(f, "zone data:", zone_count);
    for (int32_t i = 1; i <= zone_count; i++) {
        Zone* z = ZnLst ? ZnLst[i] : nullptr;
        if (!z) continue;
        unsigned flags = z->Vol <= 0 ? (z->flags | 4u) : (z->flags & ~4u);
        char name[6];
        std::snprintf(name, sizeof name, "%s", z->name);
        std::fprintf(f, "%d %u %g %g %g %g %d %d %d %d %d %s %d\n", (int)z->number, flags, (double)z->relHt,
                     (double)z->T0, (double)z->P0, (double)z->Vol, (int)num(z->reaction), (int)z->unit_extra,
                     (int)z->unit_temperature, (int)z->unit_pressure, lim(z->unit_volume, 5), name,
                     (int)num(z->level));
        concentrations(f, z->CC0);
    }
}

void paths(FILE* f, int32_t filters) {
    block(f, "path data:", path_count);
    const int32_t elements = list_count(afe_list), profiles = list_count(wind_profile_list),
                  weeks = list_count(week_schedule_list);
    for (int32_t i = 1; i <= path_count; i++) {
        FlowPath* p = PthLst ? PthLst[i] : nullptr;
        if (!p) continue;
        const int32_t from = zone_num(p->from_zone), to = zone_num(p->to_zone), e = num(p->element),
                      fl = p->filter ? num(p->filter->element) : 0, w = num(p->wind_profile),
                      s = num(p->schedule), a = num(p->ahs);
        ref_test(from, -2, zone_count, "Invalid zone number, path ", i);
        ref_test(to, -2, zone_count, "Invalid zone number, path ", i);
        ref_test(e, 0, elements, "Invalid flow element number, path ", i);
        ref_test(fl, 0, filters, "Invalid filter number, path ", i);
        ref_test(w, 0, profiles, "Invalid wind profile number, path ", i);
        ref_test(s, 0, weeks, "Invalid week-schedule number, path ", i);
        ref_test(a, 0, ahs_count, "Invalid AHS number, path ", i);
        const unsigned flags = (p->flags & 1u) | ((p->flags >> 3) << 1);
        std::fprintf(f, "%d %u %d %d %d %d %d %d %d ", (int)p->number, flags, (int)from, (int)to, (int)e,
                     (int)fl, (int)w, (int)s, (int)a);
        std::fprintf(f, "%g %g %g %g %g %g %u %u %d %d %d %d\n", (double)p->mult, (double)p->relHt,
                     (double)(w ? p->wPmod : p->wPset), (double)(w ? p->wazm : p->Fahs), (double)p->Xmax,
                     (double)p->Xmin, (unsigned)p->icon, (unsigned)p->orientation, lim(p->unit_relHt, 5),
                     (int)p->unit_pressure, (int)p->unit_flow, (int)num(p->level));
    }
}

void junctions(FILE* f) {
    block(f, "junction data:", junction_count);
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = JctLst ? JctLst[i] : nullptr;
        if (!j) continue;
        const bool wind = j->wind_profile != nullptr;
        std::fprintf(f, "%d %u %u %g %g %g %g %g %d %d %d %d %d %d %d %d %d %d\n", (int)j->number,
                     j->type != 0 ? 7u : 3u, (unsigned)j->type, (double)j->relHt, (double)j->T0,
                     (double)j->P0, (double)(wind ? j->wPmod : j->wPset), (double)j->wazm,
                     (int)zone_num(j->zone), (int)num(j->wind_profile), (int)num(j->dct), (int)num(j->level),
                     lim(j->unit_relHt, 5), (int)j->unit_temperature, (int)j->unit_pressure, (int)j->icon,
                     (int)j->opposite, (int)j->orientation);
        concentrations(f, j->CC0);
    }
}

void ducts(FILE* f, int32_t filters) {
    block(f, "duct segment data:", duct_count);
    const int32_t weeks = list_count(week_schedule_list);
    for (int32_t i = 1; i <= duct_count; i++) {
        DuctSegment* d = DctLst ? DctLst[i] : nullptr;
        if (!d) continue;
        const int32_t from = num(d->from), to = num(d->to), s = num(d->schedule),
                      fl = d->filter ? num(d->filter->element) : 0;
        ref_test(from, -2, junction_count, "Invalid junction number, duct ", i);
        ref_test(to, -2, junction_count, "Invalid junction number, duct ", i);
        ref_test(s, 0, weeks, "Invalid week-schedule number, duct ", i);
        ref_test(fl, 0, filters, "Invalid filter number, duct ", i);
        std::fprintf(f, "%d %u %d %d %d %d %d %d %g %g %g %g %d %d\n", (int)d->number, (unsigned)d->flags,
                     (int)from, (int)to, (int)num(d->element), (int)s, (int)fl, (int)d->orientation,
                     (double)d->len, (double)d->Ain, (double)d->Aout, (double)d->sllc, lim(d->unit_length, 5),
                     (int)d->unit_second);
    }
}

void sources(FILE* f) {
    block(f, "source/sink data:", css_count);
    for (int32_t i = 1; i <= css_count; i++) {
        Css* c = CssLst ? CssLst[i] : nullptr;
        if (!c) continue;
        std::fprintf(f, "%d %d %d %d %g %g\n", (int)c->number, (int)num(c->zone), (int)num(c->element),
                     (int)num(c->schedule), (double)c->mult, (double)c->CC0);
    }
}

void occupancy_schedules(FILE* f) {
    int32_t n = section_list_number(occupancy_schedule_list);
    block(f, "occupancy schedules:", n);
    for (OccupancySchedule* o = occupancy_schedule_list; o; o = o->next) {
        std::fprintf(f, "%d %d", (int)o->number, (int)o->count);
        std::fprintf(f, " %s\n%s", o->name, o->description);
        std::fputs("\n", f);
        for (int k = 0; k < o->count; k++)
            std::fprintf(f, " %ld %d\n", (long)(o->times ? o->times[k] : 0),
                         (int)(o->zones ? zone_num(o->zones[k]) : 0));
    }
}

void exposures(FILE* f) {
    block(f, "exposure data:", exposure_count);
    for (int32_t i = 1; i <= exposure_count; i++) {
        OccupantExposure* o = PxLst ? PxLst[i] : nullptr;
        if (!o) continue;
        std::fprintf(f, "%d %d %d %g %g", (int)o->number, (int)o->generate, (int)num(o->inhalation_schedule),
                     (double)o->mult, (double)o->peak_inhalation);
        std::fprintf(f, " %g %d %d\n%s", (double)o->body_weight, (int)o->unit_inhalation,
                     lim(o->unit_body_weight, 2), o->description);
        std::fputs("\n", f);
        for (int d = 0; d < 12; d++) std::fprintf(f, " %d", (int)num(o->occupancy[d]));
        std::fputs("\n", f);
        // One generation line per contaminant in their order, as the file is read.
        for (int32_t j = 0; j < ctm_count; j++) {
            const OccupantGeneration* g = o->generation;
            while (g && g->species != (Ctm ? Ctm[j] : nullptr)) g = g->next;
            std::fprintf(f, " %g %d", g ? (double)g->rate : 0.0, g ? (int)num(g->schedule) : 0);
            std::fprintf(f, " %d\n", g ? lim(g->unit, 35) : 0);
        }
    }
}

void annotations(FILE* f) {
    block(f, "annotation data:", annotation_count);
    for (int32_t i = 1; i <= annotation_count; i++) {
        Annotation* a = NtLst ? NtLst[i] : nullptr;
        if (a) std::fprintf(f, "%d %s\n", (int)a->number, a->text);
    }
}

void sections_v10(FILE* f) {
    header(f);
    pack_icons_check();
    levels(f);
    const int32_t days = day_schedules(f);
    week_schedules(f, days);
    wind_profiles(f);
    reactions(f);
    const int32_t filter_elements = filters(f);
    source_sink_elements(f);
    flow_elements(f, afe_list, 0);
    flow_elements(f, dfe_list, 1);
    systems(f);
    zones(f);
    paths(f, filter_elements);
    junctions(f);
    ducts(f, filter_elements);
    sources(f);
    occupancy_schedules(f);
    exposures(f);
    annotations(f);
    std::fputs("-999 end project file.\n", f);
}

}  // namespace

int project_check_v10() {
    char text[1024] = "This project cannot be saved as a 1.0 project file because of:\n";
    const size_t head = std::strlen(text);
    bool nontrace = false, unused = false;
    int32_t species = 0;
    for (Species* s = species_list; s; s = s->next) {
        species++;
        if (s->nontrace && !nontrace) {
            nontrace = true;
            std::strncat(text, "  Non-trace species\n", sizeof text - std::strlen(text) - 1);
        }
        if (!s->sim_use && !unused) {
            unused = true;
            std::strncat(text, "  Species not simulated\n", sizeof text - std::strlen(text) - 1);
        }
    }
    if (species > 10) std::strncat(text, "  More than 10 species\n", sizeof text - std::strlen(text) - 1);
    element_features_append(text, sizeof text);
    if (std::strlen(text) == head) return 0;
    features_refuse(text, "1.0", false);
    return 1;
}

int project_save_v10(const char* path) {
    if (log_file) std::fputs("Save PRJ ", log_file);
    return older_copy_write(path, sections_v10);
}
