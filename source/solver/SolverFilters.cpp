// Filters of the solver: stage efficiencies of every filter model and the loadings of
// gaseous stages.
#include "solver/SolverFilters.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <memory>

#include "contaminants/Filter.h"
#include "contaminants/FilterData.h"
#include "contaminants/Kinetic.h"
#include "contaminants/Species.h"
#include "model/Jctns.h"
#include "model/RunControl.h"
#include "model/Zones.h"
#include "solver/SolverChecks.h"

namespace {

// One stage of a placed filter: its element and, for a gaseous element, the relative
// loading per simulated species (mass of species per mass of filter).
struct Stage {
    const FilterElement* element;
    std::vector<double> loading;
};

// The efficiency of one species on one gaseous element against its loading.
struct GaseousCurve {
    std::unique_ptr<FilterCurve> curve;
    double last_loading = 0;
    double breakthrough = 0;
};

// Expands a filter element into its simple stages, in order.
void stages_of(const FilterElement* e, std::vector<const FilterElement*>* out, int depth) {
    if (!e || depth > 8) return;
    if (e->model != FILTER_SUPER) {
        out->push_back(e);
        return;
    }
    for (auto* p = static_cast<const SuperFilterPart*>(e->data); p; p = p->next) stages_of(p->element, out, depth + 1);
}

}  // namespace

struct SolverFilterState {
    std::vector<const Filter*> filters;         // per link, as the state was made
    std::vector<std::vector<Stage>> stages;     // per link
    std::map<std::pair<const FilterElement*, int>, double> fixed;  // constant models: efficiency
    std::map<std::pair<const FilterElement*, int>, GaseousCurve> curves;
    bool any = false;  // a link with a stage

    // Efficiency of a simple stage for species k at its present loading.
    double efficiency(const Stage& s, int k) {
        const FilterElement* e = s.element;
        if (!e || !e->data || k < 0 || k >= ctm_count) return 0;
        const Species* sp = Ctm[k];
        if (e->model == FILTER_SIMPLE_GASEOUS) {
            GaseousCurve& c = curve(e, k);
            if (!c.curve) return 0;
            double load = k < (int)s.loading.size() ? s.loading[(size_t)k] : 0;
            // Past the last point of its curve the stage passes with its breakthrough efficiency.
            if (load > c.last_loading) return c.breakthrough;
            return c.curve->value(load);
        }
        auto key = std::make_pair(e, k);
        auto found = fixed.find(key);
        if (found != fixed.end()) return found->second;
        double v = 0;
        if (e->model == FILTER_CONSTANT_EFFICIENCY) {
            auto* t = static_cast<const FilterEfficiencyTable*>(e->data);
            for (int i = 0; i < t->count; i++)
                if (t->species && t->species[i] == sp) v = t->efficiency[i];
        } else if (e->model == FILTER_SIMPLE_PARTICLE) {
            auto* c = static_cast<const FilterParticleCurve*>(e->data);
            if (sp && sp->mdiam > 0 && c->count > 0) {
                FilterCurve curve(c->size, c->efficiency, c->count, 1);
                v = curve.value(std::log10((double)sp->mdiam));
            }
        }
        v = std::min(1.0, std::max(0.0, v));
        fixed[key] = v;
        return v;
    }

    GaseousCurve& curve(const FilterElement* e, int k) {
        auto key = std::make_pair(e, k);
        auto found = curves.find(key);
        if (found != curves.end()) return found->second;
        GaseousCurve& c = curves[key];
        auto* g = static_cast<const FilterGaseousCurves*>(e->data);
        for (int i = 0; i < g->count; i++) {
            if (!g->species || g->species[i] != Ctm[k] || !g->point_count || g->point_count[i] <= 0) continue;
            const int n = g->point_count[i];
            c.curve = std::make_unique<FilterCurve>(g->loading[i], g->efficiency[i], n, 0);
            c.last_loading = g->loading[i][n - 1];
            c.breakthrough = std::min(1.0, std::max(0.0, (double)g->breakthrough[i]));
            break;
        }
        return c;
    }
};

namespace {

bool state_current(const Network& net) {
    const SolverFilterState* s = net.filters.get();
    if (!s || s->filters.size() != net.links.size()) return false;
    for (size_t i = 0; i < net.links.size(); i++)
        if (s->filters[i] != net.links[i].filter) return false;
    return true;
}

// Initial loading of a stage for species k.
double initial_loading(const FilterLoad* load, int k) {
    if (!load) return 0;
    for (const FilterSpeciesLoad* s = load->species_loads; s; s = s->next)
        if (s->species == Ctm[k]) return s->loading;
    return load->relative_loading;
}

}  // namespace

void solver_filters_ready(Network* net) {
    if (state_current(*net)) return;
    auto state = std::make_shared<SolverFilterState>();
    const size_t nl = net->links.size();
    state->filters.resize(nl);
    state->stages.resize(nl);
    for (size_t i = 0; i < nl; i++) {
        const Filter* f = net->links[i].filter;
        state->filters[i] = f;
        if (!f || !f->element) continue;
        std::vector<const FilterElement*> elements;
        stages_of(f->element, &elements, 0);
        // The loading nodes follow the parts of a super filter (one node for a simple filter).
        const FilterLoad* load = f->loading;
        for (const FilterElement* e : elements) {
            Stage s{e, {}};
            if (e->model == FILTER_SIMPLE_GASEOUS)
                for (int k = 0; k < ctm_count; k++) s.loading.push_back(initial_loading(load, k));
            state->stages[i].push_back(s);
            state->any = true;
            if (load) load = load->next;
        }
    }
    net->filters = state;
}

bool solver_filters_any(const Network& net) { return net.filters && net.filters->any; }

double solver_filter_pass(const Network& net, size_t link, int k) {
    SolverFilterState* s = net.filters.get();
    if (!s || link >= s->stages.size()) return 1;
    double pass = 1;
    for (const Stage& st : s->stages[link]) pass *= 1 - s->efficiency(st, k);
    return pass;
}

void solver_filters_advance(Network* net, double dt) {
    // A steady solution and the repeated day of a cyclic run hold their initial loadings.
    if (dt <= 0 || run_control.sim_mf == 3) return;
    SolverFilterState* s = net->filters.get();
    if (!s || !s->any) return;
    for (size_t i = 0; i < s->stages.size() && i < net->links.size(); i++) {
        const SolverLink& l = net->links[i];
        if (s->stages[i].empty() || !link_carries_air(l)) continue;
        double parts[2];
        const int count = link_flow_parts(l, parts);
        for (int part = 0; part < count; part++) {
            const int src = parts[part] > 0 ? l.from : l.to;
            if (src < 0 || src >= (int)net->nodes.size()) continue;
            const double filters = l.mult > 0 ? l.mult : 1.0;
            const double F = std::fabs(parts[part]);
            const std::vector<double>& C = link_source_concentrations(*net, l, src);
            for (int k = 0; k < net->species && k < (int)C.size(); k++) {
                double reaching = C[(size_t)k];
                for (Stage& st : s->stages[i]) {
                    const double e = s->efficiency(st, k);
                    if (st.element->model == FILTER_SIMPLE_GASEOUS && k < (int)st.loading.size()) {
                        const double mass = filter_element_mass(st.element);
                        if (mass > 0) st.loading[(size_t)k] += F * reaching * e * dt / (filters * mass);
                    }
                    reaching *= 1 - e;
                }
            }
        }
    }
}

double solver_filter_loading(const Network& net, size_t link, int stage, int k) {
    const SolverFilterState* s = net.filters.get();
    if (!s || link >= s->stages.size() || stage < 0 || stage >= (int)s->stages[link].size()) return -1;
    const Stage& st = s->stages[link][(size_t)stage];
    return k >= 0 && k < (int)st.loading.size() ? st.loading[(size_t)k] : -1;
}

int solver_filters_check(FILE* log, const Network& net) {
    int lines = 0;
    bool gaseous = false;
    for (const SolverLink& l : net.links) {
        if (!l.filter) continue;
        std::vector<const FilterElement*> elements;
        stages_of(l.filter->element, &elements, 0);
        for (const FilterElement* e : elements)
            if (e->model == FILTER_SIMPLE_GASEOUS) gaseous = true;
    }
    auto warn = [&](const char* text) {
        if (log) std::fprintf(log, "WARNING: %s\n", text);
        lines++;
    };
    if (gaseous && run_control.sim_mf == 3)
        warn("gaseous filters keep their initial loadings in a cyclic contaminant simulation");
    for (int32_t i = 1; i <= junction_count; i++) {
        const Junction* j = JctLst ? JctLst[i] : nullptr;
        if (j && j->reaction) {
            warn("kinetic reactions of junctions and terminals are not simulated");
            break;
        }
    }
    return lines;
}

void solver_filters_save(const Network& net, std::vector<double>* out) {
    const SolverFilterState* s = net.filters.get();
    if (!s) return;
    for (const auto& stages : s->stages)
        for (const Stage& st : stages) out->insert(out->end(), st.loading.begin(), st.loading.end());
}

std::string solver_filters_load(Network* net, const double* v, size_t n) {
    solver_filters_ready(net);
    SolverFilterState* s = net->filters.get();
    size_t total = 0;
    for (const auto& stages : s->stages)
        for (const Stage& st : stages) total += st.loading.size();
    if (total != n)
        return std::to_string(n) + " gaseous filter loadings where the model's filters have " +
               std::to_string(total);
    for (size_t i = 0; i < n; i++)
        if (!(v[i] >= 0 && v[i] <= FLT_MAX)) {
            size_t link = 0;
            for (size_t before = 0; link < s->stages.size(); link++) {
                for (const Stage& st : s->stages[link]) before += st.loading.size();
                if (before > i) break;
            }
            char b[32];
            std::snprintf(b, sizeof b, "%g", v[i]);
            return std::string("a gaseous filter loading of ") + (std::isnan(v[i]) ? "NaN" : b) + " on " +
                   (link < net->links.size() ? network_link_name(net->links[link]) : "a filter") +
                   (std::isnan(v[i]) ? ", not a number"
                    : v[i] < 0       ? ", below 0"
                                     : ", beyond single precision");
        }
    for (auto& stages : s->stages)
        for (Stage& st : stages)
            for (double& x : st.loading) x = *v++;
    return "";
}

void solver_filter_stages(const FilterElement* e, std::vector<const FilterElement*>* out) { stages_of(e, out, 0); }
