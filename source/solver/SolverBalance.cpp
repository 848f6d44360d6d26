// Duct balance: terminal balance coefficients and constant-flow fan rates by iteration on the
// solved network.
#include "solver/SolverBalance.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/FileReplace.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "solver/Solver.h"

namespace {

const int BALANCE_ITERATIONS = 400;
const double FLOW_TOLERANCE = 1e-4;  // relative, of a terminal's design flow

struct BalanceTerminal {
    size_t link;
    Junction* junction;
    int32_t system;
    double base_loss;  // terminal loss without the balance coefficient
    double coef;       // balance coefficient
    double target;     // kg/s, magnitude of the design flow
    bool balanced;     // a balance terminal with a design flow
    bool short_of_pressure;
};

struct BalanceFan {
    size_t link;
    int32_t segment;
    int32_t system;
    int type;
    double base_mult;
};

int32_t root_of(std::vector<int32_t>& parent, int32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

bool constant_flow(const FlowElement* e) { return e && (e->type == FE_DCT_CMF || e->type == FE_DCT_CVF); }

double rate_of(const FlowElement* e) {
    const DuctForcedData* d = static_cast<const DuctForcedData*>(e->data);
    return d ? d->forced.flow : 0.0;
}

}  // namespace

void network_terminal_balance(Network* net) {
    for (SolverLink& l : net->links) {
        if (l.kind != LINK_TERMINAL) continue;
        const Junction* j = JctLst && l.number >= 1 && l.number <= junction_count ? JctLst[l.number] : nullptr;
        if (j && j->balance_coef > 0) l.loss += j->balance_coef;
    }
}

int32_t duct_balance_run(Network* net, FileReplaceSet& files, const std::string& path, FILE* log) {
    const size_t nn = net->nodes.size();
    // Duct systems: the junctions joined by duct segments.
    std::vector<int32_t> parent(nn);
    std::iota(parent.begin(), parent.end(), 0);
    for (const SolverLink& l : net->links)
        if (l.kind == LINK_DUCT && l.from >= 0 && l.to >= 0) parent[root_of(parent, l.from)] = root_of(parent, l.to);

    std::vector<BalanceTerminal> terminals;
    std::vector<BalanceFan> fans, curve_fans;
    for (size_t i = 0; i < net->links.size(); i++) {
        SolverLink& l = net->links[i];
        if (l.kind == LINK_TERMINAL && l.from >= 0) {
            Junction* j = JctLst[l.number];
            BalanceTerminal t{};
            t.link = i;
            t.junction = j;
            t.system = root_of(parent, l.from);
            t.coef = j->balance_coef > 0 ? j->balance_coef : 0.0;
            t.base_loss = l.loss - t.coef;
            t.target = std::fabs(j->design_flow);
            t.balanced = j->balance == 1;
            terminals.push_back(t);
        } else if (l.kind == LINK_DUCT && l.from >= 0 && l.element) {
            BalanceFan f{};
            f.link = i;
            f.segment = l.number;
            f.system = root_of(parent, l.from);
            f.type = l.element->type;
            f.base_mult = l.mult;
            if (constant_flow(l.element))
                fans.push_back(f);
            else if (l.element->type == FE_DCT_FAN)
                curve_fans.push_back(f);
        }
    }

    bool any_balanced = false;
    for (const BalanceTerminal& t : terminals) any_balanced |= t.balanced;
    std::vector<char> invalid_terminal(terminals.size(), 0), invalid_fan(fans.size(), 0);
    std::vector<char> fan_system(nn, 0);
    for (const BalanceFan& f : fans) fan_system[f.system] = 1;
    for (size_t k = 0; k < terminals.size(); k++)
        if (terminals[k].balanced && !(terminals[k].target > 0)) invalid_terminal[k] = 1;
    for (size_t k = 0; k < fans.size(); k++) {
        bool served = false;
        for (const BalanceTerminal& t : terminals) served |= t.system == fans[k].system;
        if (!(rate_of(net->links[fans[k].link].element) > 0) || !served) invalid_fan[k] = 1;
    }

    auto restore = [&]() {
        for (const BalanceTerminal& t : terminals) net->links[t.link].loss = t.base_loss + t.coef;
        for (const BalanceFan& f : fans) net->links[f.link].mult = f.base_mult;
    };
    const std::vector<BalanceTerminal> start = terminals;

    int32_t status = BALANCE_NOTHING;
    bool converged = false, iterated = false;
    const bool invalid_before = std::count(invalid_terminal.begin(), invalid_terminal.end(), 1) ||
                                std::count(invalid_fan.begin(), invalid_fan.end(), 1);
    if ((any_balanced || !fans.empty()) && !invalid_before) {
        iterated = true;
        int it = 0;
        for (; it < BALANCE_ITERATIONS; it++) {
            network_airflow(net);
            bool done = true;
            // Each constant-flow fan carries what the terminals of its system are to deliver.
            std::vector<double> delivered(nn, 0.0), wanted(nn, 0.0);
            for (const BalanceTerminal& t : terminals) {
                double f = std::fabs(net->links[t.link].flow);
                delivered[t.system] += f;
                wanted[t.system] += t.balanced ? t.target : f;
            }
            for (size_t k = 0; k < fans.size(); k++) {
                const BalanceFan& f = fans[k];
                if (!(delivered[f.system] > 0)) {
                    invalid_fan[k] = 1;
                    continue;
                }
                double ratio = wanted[f.system] / delivered[f.system];
                if (std::fabs(ratio - 1) > FLOW_TOLERANCE) done = false;
                net->links[f.link].mult *= ratio;
            }
            if (std::count(invalid_fan.begin(), invalid_fan.end(), 1)) break;
            // Each balance terminal's coefficient for its design flow at the pressure it sees.
            std::vector<double> lowest(nn, HUGE_VAL);
            std::vector<double> next(terminals.size(), 0.0);
            for (size_t k = 0; k < terminals.size(); k++) {
                BalanceTerminal& t = terminals[k];
                if (!t.balanced) continue;
                double f = std::fabs(net->links[t.link].flow);
                if (!(f > 0)) {
                    invalid_terminal[k] = 1;
                    continue;
                }
                if (std::fabs(f - t.target) > FLOW_TOLERANCE * t.target) done = false;
                double total = (t.base_loss + t.coef) * (f / t.target) * (f / t.target);
                next[k] = total - t.base_loss;
                lowest[t.system] = std::min(lowest[t.system], next[k]);
            }
            if (std::count(invalid_terminal.begin(), invalid_terminal.end(), 1)) break;
            for (size_t k = 0; k < terminals.size(); k++) {
                BalanceTerminal& t = terminals[k];
                if (!t.balanced) continue;
                double c = next[k];
                // With a constant-flow fan the most demanding terminal runs with its damper open.
                if (fan_system[t.system]) c -= lowest[t.system];
                t.short_of_pressure = c < 0;
                if (c < 0) c = 0;
                if (std::fabs(c - t.coef) > FLOW_TOLERANCE * (t.base_loss + t.coef)) done = false;
                t.coef = c;
                net->links[t.link].loss = t.base_loss + t.coef;
            }
            if (done) {
                converged = true;
                break;
            }
        }
        network_airflow(net);
        if (log)
            std::fprintf(log, "duct balance: %s after %d iterations\n", converged ? "balanced" : "not balanced",
                         it + 1);
    }

    bool short_of_pressure = false, above = false;
    for (size_t k = 0; k < terminals.size(); k++) {
        const BalanceTerminal& t = terminals[k];
        if (!t.balanced) continue;
        double f = std::fabs(net->links[t.link].flow);
        if (t.short_of_pressure && converged) short_of_pressure = true;
        if (iterated && !converged && !(std::fabs(f - t.target) <= 10 * FLOW_TOLERANCE * t.target)) {
            if (t.short_of_pressure)
                short_of_pressure = true;
            else
                invalid_terminal[k] = 1;
        }
        if (t.coef > t.junction->balance_max) above = true;
    }
    const bool fans_bad = std::count(invalid_fan.begin(), invalid_fan.end(), 1) > 0;
    const bool terminals_bad = std::count(invalid_terminal.begin(), invalid_terminal.end(), 1) > 0;
    if (!any_balanced && fans.empty())
        status = BALANCE_NOTHING;
    else if (fans_bad)
        status = BALANCE_INVALID_FANS;
    else if (terminals_bad)
        status = BALANCE_INVALID_TERMINALS;
    else if (short_of_pressure) {
        status = BALANCE_SHORT_OF_PRESSURE;
        for (size_t k = 0; k < terminals.size(); k++)
            if (terminals[k].balanced && terminals[k].short_of_pressure) invalid_terminal[k] = 1;
    } else
        status = above ? BALANCE_ABOVE_MAXIMUM : BALANCE_DONE;
    if (status >= BALANCE_NOTHING) {
        terminals = start;
        restore();
        network_airflow(net);
    }

    FILE* f = files.open(path, "w");
    if (!f) {
        if (log) std::fprintf(log, "error: cannot write %s\n", path.c_str());
        return -1;
    }
    std::fprintf(f, "%d ! duct balance status\n", status);
    if (status <= BALANCE_ABOVE_MAXIMUM) {
        std::fprintf(f, "! terminal: junction, flow [kg/s], balance coefficient\n");
        for (const BalanceTerminal& t : terminals)
            if (t.balanced)
                std::fprintf(f, "trm %d %.6g %.6g\n", t.junction->number, net->links[t.link].flow, t.coef);
        std::fprintf(f, "! constant-flow fan: segment, mass flow [kg/s], pressure rise [Pa]\n");
        for (const BalanceFan& b : fans) {
            const SolverLink& l = net->links[b.link];
            double rate = rate_of(l.element) * l.mult;
            if (b.type == FE_DCT_CVF)
                rate *= SOLVER_RHO_FIXED;  // the editor takes a volume flow at 1.2041 kg/m3
            std::fprintf(f, "fan %d %.6g %.6g\n", b.segment, rate, -l.dP);
        }
        for (const BalanceFan& b : curve_fans) {
            const SolverLink& l = net->links[b.link];
            std::fprintf(f, "fan %d %.6g %.6g 0\n", b.segment, l.flow, -l.dP);
        }
    } else if (status == BALANCE_SHORT_OF_PRESSURE || status == BALANCE_INVALID_TERMINALS) {
        std::fprintf(f, "! invalid terminal: junction, flow [kg/s], design flow [kg/s]\n");
        for (size_t k = 0; k < terminals.size(); k++)
            if (invalid_terminal[k])
                std::fprintf(f, "trm %d %.6g %.6g\n", terminals[k].junction->number,
                             net->links[terminals[k].link].flow, terminals[k].target);
    } else if (status == BALANCE_INVALID_FANS) {
        std::fprintf(f, "! invalid terminals and constant-flow fans\n");
        for (size_t k = 0; k < terminals.size(); k++)
            if (invalid_terminal[k]) std::fprintf(f, "trm %d\n", terminals[k].junction->number);
        for (size_t k = 0; k < fans.size(); k++)
            if (invalid_fan[k]) std::fprintf(f, "fan %d\n", fans[k].segment);
    }
    std::fprintf(f, "end\n");
    if (files.close(f) != 0) {
        if (log) std::fprintf(log, "error: cannot write %s\n", path.c_str());
        return -1;
    }
    if (log) std::fprintf(log, "duct balance status %d written to %s\n", status, path.c_str());
    return status;
}
