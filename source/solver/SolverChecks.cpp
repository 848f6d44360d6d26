// The solver's checks of the model, of the network of a step and of its contaminants.
#include "solver/SolverChecks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "contaminants/Kinetic.h"
#include "core/Parse.h"
#include "contaminants/Species.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "solver/Solver.h"

namespace {

std::string number_text(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// The exponents and coefficients of one element against its dialog's ranges.
struct ElementCheck {
    const FlowElement* e;
    std::string fault;
    std::string who() const { return std::string("flow element ") + e->name; }
    void exponent(double n, double lo, double hi) {
        if (!fault.empty()) return;
        if (!std::isfinite(n) || n < lo || n > hi)
            fault = who() + ": exponent " + number_text(n) + " outside " + number_text(lo) + ".." + number_text(hi);
    }
    void exponent_positive(double n) {
        if (fault.empty() && !(std::isfinite(n) && n > 0))
            fault = who() + ": exponent " + number_text(n) + " not above 0";
    }
    void not_negative(double v, const char* what) {
        if (fault.empty() && !(std::isfinite(v) && v >= 0))
            fault = who() + ": negative " + what + " " + number_text(v);
    }
    void head(const PlrData& h, double lo, double hi) {
        not_negative(h.coef, "flow coefficient");
        not_negative(h.laminar, "laminar coefficient");
        if (hi > 0)
            exponent(h.expt, lo, hi);
        else
            exponent_positive(h.expt);
    }
    void positive(double v, const char* what, const char* unit) {
        if (fault.empty() && !(std::isfinite(v) && v > 0))
            fault = who() + ": " + what + " " + number_text(v) + unit + " not above 0";
    }
    // A two-way opening: its size and discharge coefficient above 0, a minimum temperature
    // difference of at least 0; two openings each at a distance of 0 to half the height from
    // the middle, so that both lie inside the door.
    void door(const DorData& d) {
        head(d.head, 0.5, 1.0);
        positive(d.height, "height", " m");
        positive(d.width, "width", " m");
        positive(d.cd, "discharge coefficient", "");
        if (fault.empty() && !(std::isfinite(d.dt_min) && d.dt_min >= 0))
            fault = who() + ": minimum temperature difference " + number_text(d.dt_min) + " K below 0";
    }
    void two_openings(const DorPl2Data& d) {
        head(d.head, 0.5, 1.0);
        positive(d.height, "height", " m");
        positive(d.width, "width", " m");
        positive(d.cd, "discharge coefficient", "");
        if (fault.empty() && !(std::isfinite(d.height2) && d.height2 >= 0 && d.height2 <= 0.5 * d.height))
            fault = who() + ": openings " + number_text(d.height2) + " m from the middle, outside 0.." +
                    number_text(0.5 * d.height) + " m (half the height)";
    }
    void damper(const PlrDamperData& d) {
        head(d.head, 0.001, 1.5);
        not_negative(d.coef_neg, "flow coefficient");
        exponent(d.expt_neg, 0.001, 1.5);
    }
};

std::string element_check(const FlowElement* e) {
    if (!e || !e->data) return "";
    ElementCheck c{e, ""};
    const void* d = e->data;
    switch (e->type) {
        case FE_PLR_ORFC:
        case FE_PLR_LEAK1:
        case FE_PLR_LEAK2:
        case FE_PLR_LEAK3:
        case FE_PLR_CONN:
        case FE_PLR_QCN:
        case FE_PLR_FCN:
        case FE_PLR_TEST1:
        case FE_PLR_CRACK:
        case FE_PLR_STAIR:
        case FE_DCT_PLR:
        case FE_DCT_FCN:
        case FE_DCT_QCN:
            c.head(*static_cast<const PlrData*>(d), 0.5, 1.0);
            break;
        case FE_PLR_TEST2:
        case FE_PLR_SHAFT:
            // Exponents derived from two points: any finite value above 0.
            c.head(*static_cast<const PlrData*>(d), 0, 0);
            break;
        case FE_DOR_DOOR:
            c.door(*static_cast<const DorData*>(d));
            break;
        case FE_DOR_PL2:
            c.two_openings(*static_cast<const DorPl2Data*>(d));
            break;
        case FE_PLR_BDQ:
        case FE_PLR_BDF:
            c.damper(*static_cast<const PlrDamperData*>(d));
            break;
        case FE_DCT_BDQ:
        case FE_DCT_BDF:
            c.damper(static_cast<const DuctDamperData*>(d)->damper);
            break;
        case FE_QFR_QAB:
        case FE_QFR_FAB:
        case FE_QFR_CRACK:
        case FE_QFR_TEST2: {
            const QfrData* q = static_cast<const QfrData*>(d);
            c.not_negative(q->a, "coefficient a");
            c.not_negative(q->b, "coefficient b");
            break;
        }
        case FE_FAN_CMF:
        case FE_FAN_CVF:
            c.not_negative(static_cast<const ForcedFlowData*>(d)->flow, "flow rate");
            break;
        case FE_DCT_CMF:
        case FE_DCT_CVF:
            c.not_negative(static_cast<const DuctForcedData*>(d)->forced.flow, "flow rate");
            break;
        default:
            break;
    }
    return c.fault;
}

// The flow coefficient that a two-way element's dialog derives from its geometry; 0 for other
// elements.
double two_way_geometry_coefficient(const FlowElement* e) {
    if (!e || !e->data) return 0;
    if (e->type == FE_DOR_DOOR) {
        const DorData* d = static_cast<const DorData*>(e->data);
        return (double)d->height * d->width * d->cd * std::sqrt(2.0);
    }
    if (e->type == FE_DOR_PL2) {
        const DorPl2Data* d = static_cast<const DorPl2Data*>(e->data);
        return 0.5 * d->height * d->width * d->cd * std::sqrt(2.0);  // each of the two openings
    }
    return 0;
}

std::string temperature_fault(const std::string& who, double T) {
    if (std::isfinite(T) && T > 0) return "";
    return who + ": temperature " + number_text(T) + " K at or below 0 K";
}

// A temperature schedule gives its node's temperature itself at every point: the first point at
// or below 0 K, naming the node, the week and the day schedule.
std::string schedule_temperature_fault(const std::string& who, const WeekSchedule* s) {
    for (int d = 0; s && d < DAY_TYPE_COUNT; d++) {
        const DaySchedule* day = s->days[d];
        for (int k = 0; day && day->values && k < day->count; k++) {
            std::string f = temperature_fault(who + ": temperature schedule " + s->name, day->values[k]);
            if (!f.empty()) return f + " (day schedule " + day->name + ")";
        }
    }
    return "";
}

struct UnionFind {
    std::vector<int32_t> parent;
    explicit UnionFind(size_t n) : parent(n) {
        for (size_t i = 0; i < n; i++) parent[i] = (int32_t)i;
    }
    int32_t root(int32_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(int32_t a, int32_t b) { parent[root(a)] = root(b); }
};

// Whether the link's flow depends on its pressure difference; `laws` keeps the answer of each
// element.
bool link_pressure_driven(const SolverLink& l, std::map<const FlowElement*, bool>& laws) {
    // A curve fan off and a super element's unscheduled sub-elements pass air at no factor.
    if (l.from < 0 || l.to < 0 || l.from == l.to || !(l.mult * (link_law_takes_factor(l) ? 1.0 : l.factor) > 0))
        return false;
    switch (l.kind) {
        case LINK_TERMINAL:
            return l.area > 0;
        case LINK_LEAK:
            return l.loss > 0 && l.leak_dp > 0;
        default:
            break;
    }
    const FlowElement* e = element_acting(l.element);
    if (!e || !e->data) return false;
    auto known = laws.find(e);
    if (known != laws.end()) return known->second;
    bool& driven = laws[e];
    if (e->type == FE_DCT_DWC) {
        const DuctDwcData* w = static_cast<const DuctDwcData*>(e->data);
        driven = (w->shape.hydraulic_diameter > 0 || w->diameter > 0) && (w->shape.flow_area > 0 || w->area > 0);
        return driven;
    }
    double d;
    driven = false;
    for (double dp : {1.0, 100.0})
        if (element_flow(e, dp, 1.2, 1.8e-5, &d) > element_flow(e, -dp, 1.2, 1.8e-5, &d)) driven = true;
    return driven;
}

std::string name_list(const Network& net, const std::vector<int32_t>& nodes) {
    std::string s;
    const size_t shown = std::min<size_t>(nodes.size(), 5);
    for (size_t i = 0; i < shown; i++) {
        if (i) s += i + 1 == nodes.size() ? " and " : ", ";
        s += network_node_name(net, nodes[i]);
    }
    if (nodes.size() > shown) s += " and " + std::to_string(nodes.size() - shown) + " more";
    return s;
}

}  // namespace

std::string network_node_name(const Network& net, int32_t i) {
    if (i < 0 || i >= (int32_t)net.nodes.size()) return "node " + std::to_string(i);
    const SolverNode& n = net.nodes[i];
    switch (n.kind) {
        case NODE_ZONE:
            return n.zone ? std::string("zone ") + n.zone->name : "zone " + std::to_string(n.number);
        case NODE_JUNCTION:
            return "junction " + std::to_string(n.number);
        case NODE_TERMINAL:
            return "terminal " + std::to_string(n.number);
        default:
            return "ambient";
    }
}

std::string network_link_name(const SolverLink& l) {
    switch (l.kind) {
        case LINK_PATH:
            return "path " + std::to_string(l.number);
        case LINK_DUCT:
            return "duct " + std::to_string(l.number);
        case LINK_TERMINAL:
            return "terminal " + std::to_string(l.number);
        default:
            return "leakage of junction " + std::to_string(l.number);
    }
}

std::string solver_model_check() {
    std::set<const FlowElement*> seen;
    auto element = [&](const FlowElement* e) -> std::string {
        if (!e || !seen.insert(e).second) return "";
        if (e->type == FE_SUP_AFE && e->data) {
            for (const SuperAfeNode* n = static_cast<const SuperAfeHead*>(e->data)->first; n; n = n->next) {
                std::string f = n->element && n->element->type != FE_SUP_AFE && seen.insert(n->element).second
                                    ? element_check(n->element)
                                    : "";
                if (!f.empty()) return f;
            }
            return "";
        }
        return element_check(e);
    };
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = PthLst ? PthLst[i] : nullptr;
        std::string f = p ? element(p->element) : "";
        if (!f.empty()) return f + " (path " + std::to_string(i) + ")";
    }
    for (int32_t i = 1; i <= duct_count; i++) {
        const DuctSegment* s = DctLst ? DctLst[i] : nullptr;
        std::string f = s ? element(s->element) : "";
        if (!f.empty()) return f + " (duct " + std::to_string(i) + ")";
    }
    for (int32_t i = 1; i <= zone_count; i++) {
        const Zone* z = ZnLst ? ZnLst[i] : nullptr;
        std::string f = z ? temperature_fault(std::string("zone ") + z->name, z->T0) : "";
        if (f.empty() && z) f = schedule_temperature_fault(std::string("zone ") + z->name, z->schedule);
        if (!f.empty()) return f;
    }
    for (int32_t i = 1; i <= junction_count; i++) {
        const Junction* j = JctLst ? JctLst[i] : nullptr;
        std::string f = j ? temperature_fault("junction " + std::to_string(i), j->T0) : "";
        if (f.empty() && j && schedule_of_temperature(j->schedule))
            f = schedule_temperature_fault("junction " + std::to_string(i), j->schedule);
        if (!f.empty()) return f;
    }
    std::string f = temperature_fault("steady weather", steady_weather.Ta);
    if (!f.empty()) return f;
    if (!(std::isfinite(steady_weather.Pb) && steady_weather.Pb > 0))
        return "steady weather: barometric pressure " + number_text(steady_weather.Pb) + " Pa not above 0";
    return "";
}

int solver_elements_warn(FILE* log) {
    std::set<const FlowElement*> seen;
    int lines = 0;
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = PthLst ? PthLst[i] : nullptr;
        const FlowElement* e = p ? element_acting(p->element) : nullptr;
        if (!e || !seen.insert(e).second) continue;
        const double geometry = two_way_geometry_coefficient(e);
        if (!(geometry > 0)) continue;
        const double stored = static_cast<const PlrData*>(e->data)->coef;
        if (std::fabs(stored - geometry) <= 1e-3 * geometry) continue;
        if (log)
            std::fprintf(log,
                         "WARNING: flow element %s: its flow coefficient %g differs from the %g of its height, "
                         "width and discharge coefficient: the run uses the flow coefficient %g\n",
                         e->name, (double)stored, geometry, (double)stored);
        lines++;
    }
    return lines;
}

std::string network_pose_check(const Network& net) {
    const size_t nn = net.nodes.size();
    UnionFind groups(nn);
    std::vector<char> driven(net.links.size(), 0);
    std::map<const FlowElement*, bool> laws;
    for (size_t k = 0; k < net.links.size(); k++) {
        const SolverLink& l = net.links[k];
        driven[k] = link_pressure_driven(l, laws);
        if (driven[k]) groups.join(l.from, l.to);
    }
    std::vector<char> known(nn, 0);
    std::vector<double> inflow(nn, 0.0), moved(nn, 0.0);
    for (size_t i = 0; i < nn; i++)
        if (net.nodes[i].kind == NODE_AMBIENT || !net.nodes[i].variable_pressure) known[groups.root((int32_t)i)] = 1;
    for (size_t k = 0; k < net.links.size(); k++) {
        const SolverLink& l = net.links[k];
        if (driven[k] || l.from < 0 || l.to < 0 || l.from == l.to) continue;
        SolverLink fixed = l;
        network_link_flow(net, fixed);
        const int32_t a = groups.root(l.from), b = groups.root(l.to);
        if (a == b) continue;
        inflow[b] += fixed.flow;
        inflow[a] -= fixed.flow;
        moved[a] += std::fabs(fixed.flow);
        moved[b] += std::fabs(fixed.flow);
    }
    for (size_t r = 0; r < nn; r++) {
        if (groups.root((int32_t)r) != (int32_t)r || known[r]) continue;
        // Design flows and rates are stored in single precision: 0.05 + 0.034 against 0.084 balances.
        if (std::fabs(inflow[r]) <= 1e-12 + FLT_EPSILON * moved[r]) continue;
        std::vector<int32_t> members;
        for (size_t i = 0; i < nn; i++)
            if (groups.root((int32_t)i) == (int32_t)r) members.push_back((int32_t)i);
        std::vector<std::string> fixed_links;
        for (const SolverLink& l : net.links)
            if (l.from >= 0 && l.to >= 0 && (groups.root(l.from) == (int32_t)r) != (groups.root(l.to) == (int32_t)r))
                fixed_links.push_back(network_link_name(l));
        std::string links;
        for (size_t i = 0; i < fixed_links.size() && i < 5; i++) links += (i ? ", " : "") + fixed_links[i];
        if (fixed_links.size() > 5) links += " and " + std::to_string(fixed_links.size() - 5) + " more";
        std::string who = network_node_name(net, members[0]);
        if (members.size() > 1) who += " and the " + std::to_string(members.size() - 1) + " nodes joined to it";
        return who + " (no path to a node of known pressure): the fixed flows of " + links + " bring in " +
               number_text(inflow[r]) + " kg/s that cannot be balanced";
    }
    return "";
}

int network_paths_warn(const Network& net, FILE* log) {
    std::vector<char> unowned(net.links.size(), 0);
    for (int32_t i : net.plan.unowned) unowned[(size_t)i] = 1;
    int lines = 0;
    for (size_t k = 0; k < net.links.size(); k++) {
        const SolverLink& l = net.links[k];
        if (l.kind != LINK_PATH || !PthLst || l.number < 1 || l.number > path_count || !PthLst[l.number]) continue;
        std::string why;
        if (l.from < 0 && l.to < 0)
            why = "joins no zone (zone 0 on both sides): it is left out of the run";
        else if (l.from < 0 || l.to < 0)
            why = std::string("has no zone on its ") + (l.from < 0 ? "from" : "to") +
                  " side (zone 0): it is left out of the run";
        else if (l.from == l.to)
            why = "joins " + network_node_name(net, l.from) + " to itself: it is left out of the run";
        else if (unowned[k])
            why = "is an air-handling system's own path that no system owns: it carries no air";
        if (why.empty()) continue;
        if (log) std::fprintf(log, "WARNING: path %d %s\n", (int)l.number, why.c_str());
        lines++;
    }
    return lines;
}

int network_systems_warn(Network& net, FILE* log, const std::string& when) {
    int lines = 0;
    for (ConditionsPlan::System& s : net.plan.systems) {
        if (!(s.above > 0) || s.said) continue;
        s.said = true;
        if (log)
            std::fprintf(log,
                         "WARNING: air-handling system %s: its minimum outdoor air %s kg/s exceeds its supply %s "
                         "kg/s %s: its outdoor air is its whole supply and it recirculates nothing while this lasts\n",
                         s.name.c_str(), number_text(s.minimum).c_str(), number_text(s.minimum - s.above).c_str(),
                         when.c_str());
        lines++;
    }
    return lines;
}

bool network_system_node(const Network& net, int32_t i) {
    for (const ConditionsPlan::System& s : net.plan.systems)
        if (i == s.supply_node || i == s.return_node) return true;
    return false;
}

std::vector<int32_t> network_held_nodes(const Network& net) {
    std::vector<int32_t> held;
    for (size_t i = 0; i < net.nodes.size(); i++)
        if (net.nodes[i].kind != NODE_AMBIENT && !net.nodes[i].variable_pressure) held.push_back((int32_t)i);
    return held;
}

std::vector<HeldImbalance> network_held_imbalances(const Network& net, const std::vector<int32_t>& held) {
    std::vector<HeldImbalance> out;
    if (held.empty()) return out;
    std::vector<double> in(net.nodes.size(), 0.0), moved(net.nodes.size(), 0.0);
    for (const SolverLink& l : net.links) {
        if (l.from < 0 || l.to < 0 || l.from == l.to) continue;
        in[(size_t)l.to] += l.flow;
        in[(size_t)l.from] -= l.flow;
        moved[(size_t)l.to] += std::fabs(l.flow);
        moved[(size_t)l.from] += std::fabs(l.flow);
    }
    for (int32_t i : held) {
        const double tolerance = std::max(net.settings.abs_tolerance, net.settings.rel_tolerance * moved[(size_t)i]);
        if (std::fabs(in[(size_t)i]) > tolerance) out.push_back({i, in[(size_t)i]});
    }
    return out;
}

std::string held_imbalance_text(const Network& net, const HeldImbalance& m) {
    return "the air of " + network_node_name(net, m.node) + " does not balance (" + number_text(std::fabs(m.in)) +
           " kg/s more " + (m.in > 0 ? "in than out" : "out than in") + ")";
}

std::string network_steady_contaminant_check(const Network& net, double t) {
    const int ns = net.species;
    const int32_t nn = (int32_t)net.nodes.size();
    if (ns <= 0) return "";
    std::vector<char> unknown(nn, 0);
    for (int32_t i = 0; i < nn; i++) {
        const SolverNode& d = net.nodes[i];
        unknown[i] = !(d.kind == NODE_AMBIENT || (d.kind == NODE_ZONE && !d.variable_conc));
    }
    std::vector<std::vector<double>> G(nn), R(nn);
    for (int32_t i = 0; i < nn; i++)
        if (unknown[i]) {
            const SolverNode& d = net.nodes[i];
            G[i].assign(ns, 0.0);
            R[i].assign(ns, 0.0);
            network_source_terms_peek(net, d, d.rho * d.volume, 0, t, G[i], R[i]);
        }
    // Flow edges between unknown nodes, src -> dst.
    std::vector<std::vector<int32_t>> into(nn), out_of(nn);
    std::vector<char> leaves(nn, 0), filtered(nn, 0);
    const std::vector<char> quiet = network_steady_quiet_nodes(net);
    for (const SolverLink& l : net.links) {
        if (l.from < 0 || l.to < 0 || l.from == l.to || !link_carries_air(l)) continue;
        if (quiet[(size_t)l.from] || quiet[(size_t)l.to]) continue;
        double parts[2];
        const int count = link_flow_parts(l, parts);
        for (int part = 0; part < count; part++) {
            if (parts[part] == 0) continue;
            const int32_t src = parts[part] > 0 ? l.from : l.to, dst = parts[part] > 0 ? l.to : l.from;
            if (!unknown[src]) continue;
            if (l.filter) filtered[src] = 1;
            if (!unknown[dst])
                leaves[src] = 1;
            else {
                into[dst].push_back(src);
                out_of[src].push_back(dst);
            }
        }
    }
    for (int k = 0; k < ns; k++) {
        const Species* sp = Ctm ? Ctm[k] : nullptr;
        std::vector<char> drains(nn, 0);
        std::vector<int32_t> queue;
        for (int32_t i = 0; i < nn; i++) {
            if (!unknown[i]) continue;
            bool reacts = false;
            const SolverNode& d = net.nodes[i];
            const KineticReaction* kr = d.kind == NODE_ZONE && d.zone ? d.zone->reaction : nullptr;
            for (const KineticPair* p = kr ? kr->pairs : nullptr; p; p = p->next)
                if (p->reactant == sp && p->coefficient != 0) reacts = true;
            if (leaves[i] || filtered[i] || R[i][k] > 0 || (sp && sp->decay > 0) || reacts) {
                drains[i] = 1;
                queue.push_back(i);
            }
        }
        while (!queue.empty()) {
            const int32_t j = queue.back();
            queue.pop_back();
            for (int32_t src : into[j])
                if (!drains[src]) {
                    drains[src] = 1;
                    queue.push_back(src);
                }
        }
        for (int32_t i = 0; i < nn; i++) {
            if (!unknown[i] || drains[i] || !(G[i][k] > 0)) continue;
            // The closed set the source feeds, following the flows.
            std::vector<int32_t> reached{i};
            std::vector<char> in(nn, 0);
            in[i] = 1;
            for (size_t q = 0; q < reached.size(); q++)
                for (int32_t dst : out_of[reached[q]])
                    if (!in[dst]) {
                        in[dst] = 1;
                        reached.push_back(dst);
                    }
            return "steady contaminants without removal: " + std::string(sp ? sp->name : "a species") +
                   " from a source in " + network_node_name(net, i) + " reaches no way out of " +
                   name_list(net, reached);
        }
    }
    return "";
}

void MassFractionWatch::check(const Network& net, int32_t day, int32_t time, FILE* log) {
    const int ns = net.species;
    seen.resize(net.nodes.size() * (size_t)std::max(ns, 0), 0);
    for (size_t i = 0; i < net.nodes.size(); i++)
        for (int k = 0; k < ns && k < (int)net.nodes[i].C.size(); k++) {
            const double c = net.nodes[i].C[k];
            char& flag = seen[i * ns + k];
            if (!mass_fraction_above_one(c) || flag) continue;
            flag = 1;
            if (log)
                std::fprintf(log, "WARNING: mass fraction %.7g kg/kg of %s in %s above 1 on day %d at %d s\n",
                             c, Ctm && Ctm[k] ? Ctm[k]->name : "a species",
                             network_node_name(net, (int32_t)i).c_str(), day, time);
        }
}

std::string solver_schedules_check(FILE* log) {
    for (const DaySchedule* d = day_schedule_list; d; d = d->next) {
        const std::string name = std::string("day schedule ") + d->name;
        if (d->count < 1 || !d->times || !d->values) return name + " has no points";
        for (int k = 1; k < d->count; k++)
            if (d->times[k] <= d->times[k - 1])
                return name + ": point " + std::to_string(k + 1) + " at " + fmt_time_hms(d->times[k]) +
                       " is not after the point before it";
        if (d->unit_category == 5 || !log) continue;
        for (int k = 0; k < d->count; k++)
            if (d->values[k] < 0) {
                std::fprintf(log, "WARNING: %s has the negative value %g at %s: paths and ducts take it as 0\n",
                             name.c_str(), (double)d->values[k], fmt_time_hms(d->times[k]));
                break;
            }
    }
    return "";
}

int solver_network_warn(const Network& net, FILE* log) {
    int lines = 0;
    // One line per kind: its text and the numbers it names.
    auto say = [&](bool warning, const std::vector<int32_t>& numbers, const char* one, const char* many,
                   const std::string& what) {
        if (numbers.empty()) return;
        std::string list;
        const size_t shown = std::min<size_t>(numbers.size(), 10);
        for (size_t i = 0; i < shown; i++) list += (i ? ", " : "") + std::to_string(numbers[i]);
        if (numbers.size() > shown) list += " and " + std::to_string(numbers.size() - shown) + " more";
        if (log)
            std::fprintf(log, "%s%s %s: %s\n", warning ? "WARNING: " : "", numbers.size() > 1 ? many : one,
                         list.c_str(), what.c_str());
        lines += warning;
    };
    const std::vector<int32_t> owner = path_super_members();
    std::vector<int32_t> memberless, crossed;
    for (int32_t i = 1; i <= path_count && PthLst; i++) {
        const FlowPath* p = PthLst[i];
        if (!p) continue;
        if (owner[(size_t)i] < 0) memberless.push_back(i);
        if ((p->flags & (PATH_PRESSURE_LIMITS | PATH_FLOW_LIMITS)) && !(p->Xmax >= p->Xmin) && owner[(size_t)i] <= 0)
            crossed.push_back(i);
    }
    say(true, memberless, "path", "paths",
        "a super element without its member paths: the path acts as its sub-elements side by side, each at its "
        "relative elevation, its schedule and control on its schedulable one, its filter on all its flow");
    say(true, crossed, "path", "paths", "the maximum of the limits lies below the minimum: the limits are not applied");
    std::vector<int32_t> fraction_junctions, other_terminals, outdoor_terminals, outdoor_controls;
    std::vector<int32_t> controls_T, controls_K;
    for (const SolverNode& n : net.nodes) {
        const Junction* j = n.junction;
        if ((n.kind != NODE_JUNCTION && n.kind != NODE_TERMINAL) || !j) continue;
        const bool temperature = schedule_of_temperature(j->schedule);
        const bool outdoors = n.kind == NODE_TERMINAL && (!j->zone || j->zone == &ambient_zone);
        if (n.kind == NODE_JUNCTION) {
            if (j->schedule && !temperature) fraction_junctions.push_back(n.number);
            if (j->control) controls_T.push_back(n.number);
            continue;
        }
        if (j->schedule && !temperature && j->schedule->unit_category != 1) other_terminals.push_back(n.number);
        if (temperature && outdoors) {
            outdoor_terminals.push_back(n.number);
            if (j->control) outdoor_controls.push_back(n.number);
        } else if (j->control) {
            (node_temperature_controlled(n) ? controls_T : controls_K).push_back(n.number);
        }
    }
    say(true, fraction_junctions, "junction", "junctions",
        "the schedule holds no temperatures and is not used: the temperature stays T0");
    say(true, other_terminals, "terminal", "terminals",
        "the schedule holds neither loss coefficients nor temperatures and is not used");
    say(true, outdoor_terminals, "terminal", "terminals",
        "open to the outdoors, the terminal holds the outdoor air: the temperature schedule is not used");
    say(true, outdoor_controls, "terminal", "terminals",
        "open to the outdoors under a temperature schedule, the terminal holds the outdoor air: the control is not used");
    say(false, controls_T, "junction or terminal", "junctions and terminals",
        "the control sets the temperature (K, where its output lies above 0)");
    say(false, controls_K, "terminal", "terminals",
        "the control sets the loss coefficient (at least 0.001) in place of the schedule's");
    return lines;
}
