// The duct balance: the balance coefficients that let every terminal marked for balancing pass
// its design flow, and the balance file that reports them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/Jctns.h"
#include "solver/Solver.h"

namespace {

struct BalanceTarget {
    size_t link;
    int32_t junction;
    double loss;    // the terminal's own loss coefficient, without the balance coefficient
    double design;  // kg/s
    double coef;    // balance coefficient found
    bool invalid;   // the design flow needs less than the terminal's own loss
};

}  // namespace

int duct_balance(Network* net, const std::string& path, FILE* log) {
    std::vector<BalanceTarget> targets;
    for (size_t i = 0; i < net->links.size(); i++) {
        const SolverLink& l = net->links[i];
        const Junction* j = l.kind == LINK_TERMINAL && JctLst ? JctLst[l.number] : nullptr;
        if (j && j->balance && j->design_flow > 0 && l.area > 0)
            targets.push_back({i, l.number, j->loss_coef > 0 ? (double)j->loss_coef : 1.0, (double)j->design_flow,
                               0.0, false});
    }
    bool balanced = targets.empty();
    for (int it = 0; it < 100 && !balanced; it++) {
        network_airflow(net);
        if (!net->converged) return -1;
        double worst = 0;
        for (BalanceTarget& t : targets) {
            SolverLink& l = net->links[t.link];
            const SolverNode& up = net->nodes[(size_t)(l.dP >= 0 ? l.from : l.to)];
            worst = std::max(worst, std::fabs(std::fabs(l.flow) - t.design) / t.design);
            // F = A sqrt(2 rho dP / K): the total loss that passes the design flow at this dP.
            const double total = 2 * up.rho * std::fabs(l.dP) * l.area * l.area / (t.design * t.design);
            t.invalid = total < t.loss * (1 - 1e-3);
            t.coef = std::max(0.0, total - t.loss);
            // Under-relaxed, so that terminals sharing a duct settle together.
            const double next = t.loss + t.coef;
            l.loss = std::max(t.loss, 0.5 * (l.loss + next));
        }
        balanced = worst <= 1e-4;
    }
    bool invalid = false;
    for (const BalanceTarget& t : targets) invalid = invalid || t.invalid;
    const int status = invalid ? 3 : balanced ? 0 : 2;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return -2;
    std::fprintf(f, "! duct balance: 0 balanced, 2 not balanced, 3 invalid terminals listed\n%d\n", status);
    for (const BalanceTarget& t : targets)
        if (status != 3 || t.invalid)
            std::fprintf(f, "trm %d %g %g\n", t.junction, std::fabs(net->links[t.link].flow), t.coef);
    std::fprintf(f, "end\n");
    const bool ok = std::fclose(f) == 0;
    if (log) {
        std::fprintf(log, "duct balance: %d terminals, status %d\n", (int)targets.size(), status);
        if (status == 2) std::fprintf(log, "WARNING: the duct balance did not reach every design flow\n");
        if (status == 3) std::fprintf(log, "WARNING: terminals that cannot pass their design flows are listed in %s\n", path.c_str());
    }
    return ok ? status : -2;
}
