// Checks of the contaminant input and WARNING lines for settings and data the run leaves aside.
#include "solver/SolverInputs.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Utils.h"
#include "model/Control.h"
#include "model/Jctns.h"
#include "model/Occupants.h"
#include "model/RunControl.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "results/SimFormat.h"
#include "results/SimParams.h"
#include "solver/Solver.h"
#include "solver/SolverChecks.h"
#include "solver/SolverControls.h"
#include "solver/SolverFilters.h"

namespace {

std::string real_text(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

bool simulated(const Species* sp) {
    for (int k = 0; sp && Ctm && k < ctm_count; k++)
        if (Ctm[k] == sp) return true;
    return false;
}

std::string species_name(const Species* sp) { return sp ? sp->name : "?"; }

// The generation rate of a source/sink model, or NAN for a model without one.
double generation_of(const SourceSinkElement* e) {
    if (!e->data) return NAN;
    switch (e->kind) {
        case CSE_CCF: return static_cast<const CcfData*>(e->data)->G;
        case CSE_PRS: return static_cast<const PrsData*>(e->data)->G;
        case CSE_CUT: return static_cast<const CutData*>(e->data)->G;
        case CSE_EDS: return static_cast<const EdsData*>(e->data)->G0;
        case CSE_BRS: return static_cast<const BrsData*>(e->data)->mass;
        case CSE_PLM: return static_cast<const PlmData*>(e->data)->a;
        case CSE_PKM: return static_cast<const PkmData*>(e->data)->a;
        default: return NAN;
    }
}

std::string source_fault(const Css* css, const SourceSinkElement* e, int depth) {
    if (!e || depth > 8) return "";
    if (e->kind == CSE_SUP) {
        for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next) {
            std::string f = source_fault(css, p->element, depth + 1);
            if (!f.empty()) return f;
        }
        return "";
    }
    const double g = generation_of(e);
    if (!(g < 0)) return "";
    return "source/sink " + std::to_string(css->number) + ", element " + e->name + " (model " +
           (e->kind >= 0 && e->kind < CSE_KIND_COUNT ? cse_keywords[e->kind] : "?") +
           "): negative generation rate " + real_text(g);
}

bool efficiency_bad(double v) { return !(v >= 0 && v <= 1); }

std::string efficiency_fault(const FilterElement* e) {
    if (!e->data) return "";
    const std::string who = std::string("filter element ") + e->name + ": efficiency ";
    if (e->model == FILTER_CONSTANT_EFFICIENCY) {
        auto* t = static_cast<const FilterEfficiencyTable*>(e->data);
        for (int i = 0; t->efficiency && i < t->count; i++)
            if (efficiency_bad(t->efficiency[i]))
                return who + real_text(t->efficiency[i]) + " of " +
                       species_name(t->species ? t->species[i] : nullptr) + " outside 0..1";
    } else if (e->model == FILTER_SIMPLE_PARTICLE) {
        auto* c = static_cast<const FilterParticleCurve*>(e->data);
        for (int i = 0; c->efficiency && i < c->count; i++)
            if (efficiency_bad(c->efficiency[i]))
                return who + real_text(c->efficiency[i]) + " of point " + std::to_string(i + 1) + " outside 0..1";
    } else if (e->model == FILTER_SIMPLE_GASEOUS) {
        auto* g = static_cast<const FilterGaseousCurves*>(e->data);
        for (int i = 0; i < g->count; i++) {
            const std::string of = " of " + species_name(g->species ? g->species[i] : nullptr);
            if (g->breakthrough && efficiency_bad(g->breakthrough[i]))
                return std::string("filter element ") + e->name + ": breakthrough efficiency " +
                       real_text(g->breakthrough[i]) + of + " outside 0..1";
            for (int p = 0; g->efficiency && g->efficiency[i] && g->point_count && p < g->point_count[i]; p++)
                if (efficiency_bad(g->efficiency[i][p]))
                    return who + real_text(g->efficiency[i][p]) + of + " outside 0..1";
        }
    }
    return "";
}

// A pair whose product is consumed in proportion to another species can take the product
// below 0; a species' own loss (itself, negative) and formation (positive) cannot.
std::string reaction_fault(const KineticReaction* r, const std::string& where) {
    for (const KineticPair* p = r ? r->pairs : nullptr; p; p = p->next) {
        if (p->product == p->reactant || !(p->coefficient < 0)) continue;
        if (!simulated(p->product) || !simulated(p->reactant)) continue;
        return std::string("kinetic reaction ") + r->name + " (" + where + "): coefficient " +
               real_text(p->coefficient) + " of " + species_name(p->reactant) + " forming " +
               species_name(p->product) + " would drive " + species_name(p->product) + " negative";
    }
    return "";
}

std::string initial_fault(const float* C0, const std::string& who) {
    for (int k = 0; C0 && k < ctm_count; k++)
        if (C0[k] < 0 || !std::isfinite(C0[k]))
            return who + ": negative initial concentration " + real_text(C0[k]) + " of " +
                   species_name(Ctm ? Ctm[k] : nullptr);
    return "";
}

}  // namespace

std::string solver_contaminant_input_check(const Network& net) {
    if (run_control.sim_mf == 0 || ctm_count <= 0) return "";
    // A negative decay makes its species grow.
    for (int k = 0; Ctm && k < ctm_count; k++) {
        const Species* sp = Ctm[k];
        if (!sp || sp->decay >= 0) continue;
        return "species " + species_name(sp) + ": negative decay rate " + real_text(sp->decay);
    }
    std::string f = initial_fault(ambient_zone.CC0, "ambient");
    for (int32_t i = 1; f.empty() && i <= zone_count; i++) {
        const Zone* z = ZnLst ? ZnLst[i] : nullptr;
        if (!z) continue;
        f = initial_fault(z->CC0, std::string("zone ") + z->name);
        if (f.empty() && z->reaction) f = reaction_fault(z->reaction, std::string("zone ") + z->name);
    }
    for (int32_t i = 1; f.empty() && i <= junction_count; i++) {
        const Junction* j = JctLst ? JctLst[i] : nullptr;
        if (!j) continue;
        f = initial_fault(j->CC0, "junction " + std::to_string(i));
        if (f.empty() && j->reaction) f = reaction_fault(j->reaction, "junction " + std::to_string(i));
    }
    for (int32_t i = 1; f.empty() && i <= css_count; i++) {
        const Css* css = CssLst ? CssLst[i] : nullptr;
        if (!css || !css->element) continue;
        if (css->CC0 < 0 || !std::isfinite(css->CC0))
            f = "source/sink " + std::to_string(css->number) + ": negative initial concentration " +
                real_text(css->CC0);
        else
            f = source_fault(css, css->element, 0);
    }
    for (int32_t i = 1; f.empty() && i <= exposure_count; i++) {
        const OccupantExposure* o = PxLst ? PxLst[i] : nullptr;
        for (const OccupantGeneration* g = o && o->generate ? o->generation : nullptr; g && f.empty(); g = g->next)
            if (g->rate < 0)
                f = "occupant " + std::to_string(o->number) + ": negative generation rate " + real_text(g->rate) +
                    " of " + species_name(g->species);
    }
    std::set<const FilterElement*> seen;
    for (size_t i = 0; f.empty() && i < net.links.size(); i++) {
        const Filter* filter = net.links[i].filter;
        std::vector<const FilterElement*> stages;
        solver_filter_stages(filter ? filter->element : nullptr, &stages);
        for (const FilterElement* e : stages) {
            if (!seen.insert(e).second) continue;
            f = efficiency_fault(e);
            if (!f.empty()) {
                f += " (" + network_link_name(net.links[i]) + ")";
                break;
            }
        }
    }
    return f;
}

int solver_inputs_warn(FILE* log, const Network& net) {
    const RunControl& rc = run_control;
    int lines = 0;
    auto warn = [&](const std::string& text) {
        if (log) std::fprintf(log, "WARNING: %s\n", text.c_str());
        lines++;
    };
    const int layout = simulation_date_layout(rc.sim_af, rc.sim_mf);
    const bool transient = layout == DATES_TRANSIENT || layout == DATES_CYCLIC;
    if (!rc.flags[RC_FLAG_STEADY_INIT])
        warn("\"Run steady state initialization to convergence\" is off, but the airflow of every step is "
             "solved to convergence");
    if (rc.flags[RC_FLAG_WPC_DVF_ONLY] && transient && path_named(wpc_settings.wpc_path))
        warn("\"Only allow WPC and DVF files to trigger airflow calculations\" is not followed: the airflow is "
             "solved again whenever any of its inputs changes (weather, WPC and values files, schedules, controls, "
             "temperatures, non-trace species), and kept while they stay the same");
    // A zone whose 1-D option is on, whatever the short time step settings.
    for (int32_t i = 1; i <= zone_count; i++) {
        const Zone* z = ZnLst ? ZnLst[i] : nullptr;
        if (z && z->axis > 0)
            warn(std::string("zone ") + z->name +
                 " has 1-D data: 1-D zones are not simulated, it is taken as "
                 "well-mixed");
    }
    for (int32_t i = 1; i <= control_node_count; i++) {
        const ControlNode* n = CtLst ? CtLst[i] : nullptr;
        if (!n || n->kind != CTRL_SNS || !n->data) continue;
        const auto* d = static_cast<const ControlSensorData*>(n->data);
        const std::string who = "control node " + std::to_string(n->number) + " (sensor)";
        if (n->flags & CTRL_FLAG_CELL)
            warn(who + " is set to read a 1-D cell: 1-D zones are not simulated, it reads the zone average");
        if (d->quantity == SENSE_MASS_FRACTION && d->object_kind != SENSED_PATH && d->object_kind != SENSED_DUCT &&
            d->species && !simulated(d->species))
            warn(who + " reads " + d->species->name + ", a species not in the simulation: it reads 0");
    }
    // Water vapour weighs whatever its molar mass; another non-trace species only by its own.
    for (int k = 0; Ctm && k < ctm_count; k++) {
        const Species* sp = Ctm[k];
        if (sp && sp->nontrace && !species_weighs(k))
            warn("species " + species_name(sp) + " is non-trace with a molar mass of " +
                 real_text(sp->molwt == 0 ? 0.0 : sp->molwt) + ": it does not weigh in the air's density");
    }
    if (rc.sim_mf == 0) return lines;
    for (int32_t i = 1; i <= exposure_count; i++) {
        const OccupantExposure* o = PxLst ? PxLst[i] : nullptr;
        for (const OccupantGeneration* g = o && o->generate ? o->generation : nullptr; g; g = g->next)
            if (g->species && !simulated(g->species))
                warn("occupant " + std::to_string(o->number) + " generates " + g->species->name +
                     ", a species not in the simulation: that generation has no effect");
    }
    std::set<std::pair<const FilterElement*, const Species*>> named;
    for (const SolverLink& l : net.links) {
        std::vector<const FilterElement*> stages;
        solver_filter_stages(l.filter ? l.filter->element : nullptr, &stages);
        for (const FilterElement* e : stages) {
            std::vector<const Species*> listed;
            if (e->model == FILTER_CONSTANT_EFFICIENCY && e->data) {
                auto* t = static_cast<const FilterEfficiencyTable*>(e->data);
                for (int k = 0; t->species && k < t->count; k++) listed.push_back(t->species[k]);
            } else if (e->model == FILTER_SIMPLE_GASEOUS && e->data) {
                auto* g = static_cast<const FilterGaseousCurves*>(e->data);
                for (int k = 0; g->species && k < g->count; k++) listed.push_back(g->species[k]);
            }
            for (const Species* sp : listed)
                if (sp && !simulated(sp) && named.insert({e, sp}).second)
                    warn(std::string("filter element ") + e->name + " (" + network_link_name(l) + ") lists " +
                         sp->name + ", a species not in the simulation: that part has no effect");
        }
    }
    return lines;
}

namespace {

// The first instant pa, pa + step, ... pb of a day whose time line position is at + t that lies
// outside front..back; false when none does.
bool piece_first_uncovered(const FileSpan& span, double at, int32_t pa, int32_t pb, int32_t step, int32_t* time) {
    if (pa > pb) return false;
    if (at + pa < span.front || at + pa > span.back) {
        *time = pa;
        return true;
    }
    if (at + pb <= span.back) return false;
    const int64_t k = (int64_t)std::floor((span.back - (at + pa)) / step) + 1;
    *time = pa + (int32_t)(k * step);
    return true;
}

}  // namespace

bool span_first_uncovered(const FileSpan& span, const SimHeader& h, int32_t step, int32_t* day, int32_t* time) {
    const double year = 365.0 * SIM_DAY_SECONDS;
    if (step <= 0 || h.dt <= 0) return false;
    for (int32_t d = h.start_day, days = 0; days <= 365; d = sim_next_day(d), days++) {
        const int32_t a = d == h.start_day ? h.start_time : 0;
        const int32_t b = a + sim_day_last_step(h, d) * h.dt;
        const double base = (d - 1) * (double)SIM_DAY_SECONDS;
        *day = d;
        if (span.by_day) {
            if (piece_first_uncovered(span, base + (base < span.cut ? year : 0.0), a, b, step, time)) return true;
        } else {
            // The instants before the cut are a year later.
            const double cut = span.cut - base;
            int32_t last_before = b, first_after = a;
            if (cut <= a) {
                last_before = a - 1;
            } else if (cut <= b) {
                const int32_t k = (int32_t)std::ceil((cut - a) / step);
                first_after = a + k * step;
                last_before = first_after - step;
            } else {
                first_after = b + 1;
            }
            if (piece_first_uncovered(span, base + year, a, last_before, step, time)) return true;
            if (piece_first_uncovered(span, base, first_after, b, step, time)) return true;
        }
        if (d == h.end_day) break;
    }
    return false;
}

std::string solver_inputs_cover(const Network& net, const SimHeader& h, int32_t step) {
    int32_t day = 0, time = 0;
    auto uncovered = [&](const std::string& name) {
        return name + " does not cover the instant on day " + std::to_string(day) + " at " + std::to_string(time) +
               " s";
    };
    for (int which : {OUTDOOR_WEATHER, OUTDOOR_WPC}) {
        FileSpan span;
        std::string name;
        if (solver_outdoor_span(which, &span, &name) && span_first_uncovered(span, h, step, &day, &time))
            return uncovered(name);
    }
    for (bool discrete : {false, true}) {
        const ValuesTable* t = controls_values_table(net, discrete);
        if (!t) continue;
        FileSpan span;
        span.front = span.cut = t->keys.front();
        span.back = t->keys.back();
        if (span_first_uncovered(span, h, step, &day, &time))
            return uncovered(std::string(discrete ? "the discrete values file " : "the continuous values file ") +
                             (discrete ? dvf_file : cvf_file));
    }
    return "";
}
