// The contaminant balance of the solver: a step of every species over the network's flows, with
// sources and sinks, filters, first-order reactions and decay. The terms go straight into the
// values of the kept system's matrices, whose factorisations serve the steps while they hold.
#include "solver/SolverContaminants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "contaminants/Kinetic.h"
#include "contaminants/Species.h"
#include "model/Zones.h"
#include "solver/Solver.h"
#include "solver/SolverChecks.h"
#include "solver/SolverFilters.h"

int32_t solver_dense_limit = 200;

namespace {

// Gaussian elimination with partial pivoting on a dense n x n row-major matrix; b gets x. -1
// solved, else the column whose pivot vanished.
int dense_solve(std::vector<double>& a, std::vector<double>& b, int n) {
    for (int c = 0; c < n; c++) {
        int piv = c;
        for (int r = c + 1; r < n; r++)
            if (std::fabs(a[(size_t)r * n + c]) > std::fabs(a[(size_t)piv * n + c])) piv = r;
        if (std::fabs(a[(size_t)piv * n + c]) < 1e-300) return c;
        if (piv != c) {
            for (int k = 0; k < n; k++) std::swap(a[(size_t)c * n + k], a[(size_t)piv * n + k]);
            std::swap(b[c], b[piv]);
        }
        double inv = 1.0 / a[(size_t)c * n + c];
        for (int r = c + 1; r < n; r++) {
            double f = a[(size_t)r * n + c] * inv;
            if (f == 0) continue;
            for (int k = c; k < n; k++) a[(size_t)r * n + k] -= f * a[(size_t)c * n + k];
            b[r] -= f * b[c];
        }
    }
    for (int c = n - 1; c >= 0; c--) {
        double s = b[c];
        for (int k = c + 1; k < n; k++) s -= a[(size_t)c * n + k] * b[k];
        b[c] = s / a[(size_t)c * n + c];
    }
    return -1;
}

int species_index(const Species* sp) {
    for (int k = 0; k < ctm_count; k++)
        if (Ctm[k] == sp) return k;
    return -1;
}

// Junctions and terminals hold a token volume so that a node of next to no flow keeps its value
// in time (one of none at all takes no part in the step).
double node_mass(const SolverNode& d) { return d.rho * (d.kind == NODE_ZONE ? d.volume : 1e-6); }

// Junctions, terminals and zones without volume store no air: nothing of their balance changes
// in time, it holds at the step's end.
bool stores_air(const SolverNode& d) { return d.kind == NODE_ZONE && d.volume > 0; }

const KineticReaction* node_reaction(const SolverNode& d) {
    return d.kind == NODE_ZONE && d.zone ? d.zone->reaction : nullptr;
}

// Each node's links between two nodes, those of node i from at[i] on in `links`.
void node_links_of(const Network& net, std::vector<int32_t>& at, std::vector<int32_t>& links) {
    const size_t nl = net.links.size();
    at.assign(net.nodes.size() + 1, 0);
    for (size_t li = 0; li < nl; li++) {
        const SolverLink& l = net.links[li];
        if (l.from < 0 || l.to < 0 || l.from == l.to) continue;
        at[(size_t)l.from + 1]++;
        at[(size_t)l.to + 1]++;
    }
    for (size_t i = 0; i < net.nodes.size(); i++) at[i + 1] += at[i];
    links.resize((size_t)at.back());
    std::vector<int32_t> next(at.begin(), at.end() - 1);
    for (size_t li = 0; li < nl; li++) {
        const SolverLink& l = net.links[li];
        if (l.from < 0 || l.to < 0 || l.from == l.to) continue;
        links[(size_t)next[(size_t)l.from]++] = (int32_t)li;
        links[(size_t)next[(size_t)l.to]++] = (int32_t)li;
    }
}

// Whether no air passes node i, its links to the nodes of `quiet` left out: a node whose pressure
// the airflow solves passes the air that enters and leaves it, min(in, out), only where that
// exceeds its imbalance |in - out|, which is all the airflow resolves there (a node at the end
// of a branch behind a stopped fan holds the round-off of the solution on its one open link, all
// of it imbalance); any other node passes air while a link of it carries any.
bool passes_no_air(const Network& net, int32_t i, const int32_t* links, int32_t count, const char* quiet) {
    double in = 0, out = 0;
    for (int32_t p = 0; p < count; p++) {
        const SolverLink& l = net.links[(size_t)links[p]];
        if (!link_carries_air(l) || quiet[l.from == i ? l.to : l.from]) continue;
        double parts[2];
        const int n = link_flow_parts(l, parts);
        for (int k = 0; k < n; k++) ((parts[k] > 0) == (l.to == i) ? in : out) += std::fabs(parts[k]);
    }
    return net.nodes[(size_t)i].variable_pressure ? std::min(in, out) <= std::fabs(in - out)
                                                  : in == 0 && out == 0;
}

// Marks in `quiet` (one per node) the nodes among `candidates` (`candidate` flags them) that no
// air passes (passes_no_air), each one's links to those already marked left out until none is
// added: a branch of such nodes behind a stopped fan is quiet from its end to the node it hangs
// on. Only the candidates' flags are cleared first. True when one is marked; `work` is a work
// array.
bool mark_quiet(const Network& net, const std::vector<int32_t>& candidates, const char* candidate,
                const std::vector<int32_t>& at, const std::vector<int32_t>& links, std::vector<char>& quiet,
                std::vector<int32_t>& work) {
    for (int32_t i : candidates) quiet[(size_t)i] = 0;
    work.assign(candidates.rbegin(), candidates.rend());
    bool any = false;
    while (!work.empty()) {
        const int32_t i = work.back();
        work.pop_back();
        if (quiet[(size_t)i]) continue;
        const int32_t first = at[(size_t)i], count = at[(size_t)i + 1] - first;
        if (!passes_no_air(net, i, links.data() + first, count, quiet.data())) continue;
        quiet[(size_t)i] = 1;
        any = true;
        for (int32_t p = first; p < first + count; p++) {
            const SolverLink& l = net.links[(size_t)links[(size_t)p]];
            const int32_t j = l.from == i ? l.to : l.from;
            if (candidate[(size_t)j] && !quiet[(size_t)j] && link_carries_air(l)) work.push_back(j);
        }
    }
    return any;
}

// The layout of the network on the system, g species to a system: its unknowns are each
// unknown node's g species side by side; its pattern holds every link between unknowns both
// ways, so that flows turning round keep its analysis, and with g > 1 every pair of species
// of a node.
void layout(ContaminantStep& s, const Network& net, int g) {
    s.unknown = s.fresh;
    s.group = g;
    s.nodes = 0;
    for (int32_t u : s.unknown) s.nodes = std::max(s.nodes, u + 1);
    const size_t nl = net.links.size();
    s.ends.resize(2 * nl);
    s.filters.resize(nl);
    std::vector<int32_t> row, col;
    for (size_t li = 0; li < nl; li++) {
        const SolverLink& l = net.links[li];
        s.ends[2 * li] = l.from;
        s.ends[2 * li + 1] = l.to;
        s.filters[li] = l.filter;
        if (l.from < 0 || l.to < 0 || l.from == l.to) continue;
        const int32_t uf = s.unknown[l.from], ut = s.unknown[l.to];
        if (uf < 0 || ut < 0) continue;
        for (int k = 0; k < g; k++) {
            row.push_back(uf * g + k);
            col.push_back(ut * g + k);
        }
    }
    if (g > 1)
        for (int32_t u = 0; u < s.nodes; u++)
            for (int k = 0; k < g; k++)
                for (int r = k + 1; r < g; r++) {
                    row.push_back(u * g + k);
                    col.push_back(u * g + r);
                }
    s.system.pattern(s.nodes * g, row, col);
    // The unknown nodes, those that hold no air, and each node's links.
    s.airless.clear();
    s.every.clear();
    for (size_t i = 0; i < s.unknown.size(); i++)
        if (s.unknown[i] >= 0) {
            s.every.push_back((int32_t)i);
            if (!stores_air(net.nodes[i])) s.airless.push_back((int32_t)i);
        }
    node_links_of(net, s.node_links_at, s.node_links);
    s.quiet.assign(net.nodes.size(), 0);
    s.airless_flag.assign(net.nodes.size(), 0);
    s.unknown_flag.assign(net.nodes.size(), 0);
    for (int32_t i : s.airless) s.airless_flag[(size_t)i] = 1;
    for (int32_t i : s.every) s.unknown_flag[(size_t)i] = 1;
    s.diag.resize((size_t)s.nodes * g);
    for (int32_t u = 0; u < s.nodes * g; u++) s.diag[u] = s.system.slot(u, u);
    s.forth.assign(nl * g, -1);
    s.back.assign(nl * g, -1);
    for (size_t li = 0; li < nl; li++) {
        const SolverLink& l = net.links[li];
        if (l.from < 0 || l.to < 0) continue;
        const int32_t uf = s.unknown[l.from], ut = s.unknown[l.to];
        if (uf < 0 || ut < 0) continue;
        for (int k = 0; k < g; k++) {
            s.forth[li * g + k] = s.system.slot(uf * g + k, ut * g + k);
            s.back[li * g + k] = s.system.slot(ut * g + k, uf * g + k);
        }
    }
}

// A steady balance has no term in time: a set of nodes that no air from elsewhere reaches, out of
// which none leaves and in which nothing removes a species (a room that no air passes, rooms that
// pass their air round among themselves only) does not define that species' concentrations
// there, which keep what they held. Each row of such a set takes the node's own concentration
// beside its flows, and its right side what that and the flows give of the concentrations held,
// so that those solve it; a row with a source keeps its balance, which has no solution.
template <class Flowing>
[[gnu::noinline]] void steady_closed_sets(ContaminantStep& s, const Network& net, Flowing flowing) {
    const int ns = net.species;
    std::vector<char> drains(net.nodes.size(), 0);
    std::vector<int32_t> queue;
    // Calls f(link, part, source, destination) for each flow of node i's links that carry air.
    auto flows_of = [&](int32_t i, auto f) {
        for (int32_t p = s.node_links_at[(size_t)i]; p < s.node_links_at[(size_t)i + 1]; p++) {
            const size_t li = (size_t)s.node_links[(size_t)p];
            const SolverLink& l = net.links[li];
            if (!flowing(l)) continue;
            double parts[2];
            const int count = link_flow_parts(l, parts);
            for (int k = 0; k < count; k++)
                if (parts[k] != 0)
                    f(li, std::fabs(parts[k]), parts[k] > 0 ? l.from : l.to, parts[k] > 0 ? l.to : l.from);
        }
    };
    for (int k = 0; k < ns; k++) {
        queue.clear();
        for (int32_t i : s.every) {
            bool d = s.diag0[(size_t)s.fresh[i] * ns + k] != 0 || node_reaction(net.nodes[(size_t)i]);
            flows_of(i, [&](size_t li, double, int32_t src, int32_t dst) {
                if (src == i && (s.fresh[dst] < 0 || net.links[li].filter)) d = true;
            });
            drains[(size_t)i] = d;
            if (d) queue.push_back(i);
        }
        while (!queue.empty()) {
            const int32_t j = queue.back();
            queue.pop_back();
            flows_of(j, [&](size_t, double, int32_t src, int32_t dst) {
                if (dst == j && s.fresh[src] >= 0 && !drains[(size_t)src]) {
                    drains[(size_t)src] = 1;
                    queue.push_back(src);
                }
            });
        }
        for (int32_t i : s.every) {
            const size_t at = (size_t)s.fresh[i] * ns + k;
            if (drains[(size_t)i] || s.b0[at] != 0) continue;
            const std::vector<double>& C = net.nodes[(size_t)i].C;
            double b = C[k];
            flows_of(i, [&](size_t li, double F, int32_t src, int32_t) {
                const SolverLink& l = net.links[li];
                const double pass = l.filter && src != i ? solver_filter_pass(net, li, k) : 1.0;
                b += src == i ? F * C[k] : -F * pass * link_source_concentrations(net, l, src)[k];
            });
            s.diag0[at] = 1;
            s.b0[at] = b;
        }
    }
}

// Whether the layout was made for these unknowns, links and grouping.
bool layout_holds(const ContaminantStep& s, const Network& net, int g) {
    if (g != s.group || s.fresh != s.unknown || s.ends.size() != 2 * net.links.size() || !net.filters) return false;
    for (size_t li = 0; li < net.links.size(); li++) {
        const SolverLink& l = net.links[li];
        if (s.ends[2 * li] != l.from || s.ends[2 * li + 1] != l.to || s.filters[li] != l.filter) return false;
    }
    return true;
}

// The links' part of what the matrices are made of: each link's ends and filter, set against
// the layout's, and its flows, against those of the last step. True when they are the same
// and the layout holds for the unknowns and grouping.
bool links_same(ContaminantStep& s, const Network& net, int g) {
    const size_t nl = net.links.size();
    bool same = s.made && g == s.group && s.fresh == s.unknown && s.ends.size() == 2 * nl && net.filters &&
                s.made_links.size() == 2 * nl;
    s.made_links.resize(2 * nl);
    KeptBits bits(s.made_links);
    const bool laid = s.ends.size() == 2 * nl && s.filters.size() == nl;
    for (size_t li = 0; li < nl; li++) {
        const SolverLink& l = net.links[li];
        if (laid && (s.ends[2 * li] != l.from || s.ends[2 * li + 1] != l.to || s.filters[li] != l.filter))
            same = false;
        bits.put(l.flow);
        bits.put(l.flow_back);
    }
    return same && bits.differ == 0;
}

}  // namespace

const std::vector<double>& link_source_concentrations(const Network& net, const SolverLink& l, int32_t src) {
    const SolverNode& n = net.nodes[(size_t)src];
    return n.kind == NODE_AMBIENT && l.outdoor_C.size() == n.C.size() ? l.outdoor_C : n.C;
}

// The weighted (theta) step: the balance's transport, removal and reaction terms weigh the new
// concentrations by gamma and the old ones by 1 - gamma (1 fully implicit, 0.5 Crank-Nicolson),
// each species by the factor of its solver (trace or non-trace); sources enter at the step's
// end. A node that stores no air has no time derivative: its balance is the new one whatever
// gamma is. Every matrix holds the implicit system of the step (mass / dt on its diagonal),
// its right sides beside it. `gamma` holds each species' factor; `weigh`: the matrices are new.
static void contaminant_weigh_steps(ContaminantStep& s, const Network& net, double dt,
                                    const std::vector<double>& gamma, bool weigh) {
    const int g = s.group, m = s.nodes * g;
    if (weigh) {
        s.inertia.resize(m);
        for (size_t i = 0; i < s.unknown.size(); i++)
            if (s.unknown[i] >= 0)
                for (int k = 0; k < g; k++) s.inertia[(size_t)s.unknown[i] * g + k] = node_mass(net.nodes[i]) / dt;
        s.a0.resize(s.matrices.size());
    }
    for (size_t d = 0; d < s.matrices.size(); d++) {
        ContaminantStep::Matrix& mx = s.matrices[d];
        const int nrhs = (int)mx.species.size() / g;
        s.old.resize((size_t)m * nrhs);
        s.loss.resize((size_t)m * nrhs);
        for (size_t i = 0; i < s.unknown.size(); i++) {
            if (s.unknown[i] < 0) continue;
            for (int k = 0; k < g; k++)
                for (int j = 0; j < nrhs; j++)
                    s.old[((size_t)s.unknown[i] * g + k) * nrhs + j] = net.nodes[i].C[mx.species[g > 1 ? k : j]];
        }
        // Kept with the matrix: its weights and unweighted values, as the step that made it left them.
        if (weigh) {
            s.gamma.resize((size_t)m * s.matrices.size());
            double* gm = &s.gamma[(size_t)m * d];
            for (int r = 0; r < m; r++) gm[r] = gamma[mx.species[g > 1 ? r % g : 0]];
            for (size_t i = 0; i < s.unknown.size(); i++)
                if (s.unknown[i] >= 0 && !stores_air(net.nodes[i]))
                    for (int k = 0; k < g; k++) gm[(size_t)s.unknown[i] * g + k] = 1.0;
            s.a0[d] = mx.a;
        }
        const double* gm = &s.gamma[(size_t)m * d];
        s.system.multiply(s.a0[d], s.old.data(), s.loss.data(), nrhs);
        for (int r = 0; r < m; r++)
            for (int j = 0; j < nrhs; j++) {
                const size_t at = (size_t)r * nrhs + j;
                mx.x[at] -= (1 - gm[r]) * (s.loss[at] - s.inertia[r] * s.old[at]);
            }
        if (weigh) s.system.weigh(mx.a, gm, s.inertia.data());
    }
}

// Sets the bits of the rest of what the matrices are made of against those they were made of
// last; true when they are the same.
static bool made_of_same(ContaminantStep& s, double dt, const std::vector<double>& gamma) {
    size_t count = 1 + gamma.size() + s.diag0.size() + s.mass.size() + s.pass.size();
    bool same = s.made && s.made_of.size() == count;
    s.made_of.resize(count);
    KeptBits bits(s.made_of);
    bits.put(dt);
    for (double v : gamma) bits.put(v);
    for (double v : s.diag0) bits.put(v);
    for (double v : s.mass) bits.put(v);
    for (double v : s.pass) bits.put(v);
    return same && bits.differ == 0;
}

bool network_contaminant_step(Network* net, double dt, double t, bool trial) {
    const int ns = net->species;
    if (ns <= 0) return true;
    if (!net->contaminant) net->contaminant = std::make_shared<ContaminantStep>();
    ContaminantStep& s = *net->contaminant;
    s.unsolved = -1;
    s.unsolved_closed = false;
    const int nn = (int)net->nodes.size();
    // Per unknown node and species: the diagonal without the flows and the reactions between
    // species, and the right side. Species that react into others are solved together.
    s.fresh.resize(nn);
    s.mass.clear();
    s.diag0.clear();
    s.b0.clear();
    std::vector<double> G(ns, 0.0), R(ns, 0.0), decay(ns, 0.0);
    for (int k = 0; k < ns; k++) decay[k] = Ctm[k] ? Ctm[k]->decay : 0;
    const bool sourced = !network_sources_none(*net);
    bool react = false;
    int n = 0;
    for (int i = 0; i < nn; i++) {
        const SolverNode& d = net->nodes[i];
        if (d.kind == NODE_AMBIENT || (d.kind == NODE_ZONE && !d.variable_conc)) {
            s.fresh[i] = -1;
            continue;
        }
        s.fresh[i] = n++;
        const double mass = node_mass(d);
        s.mass.push_back(mass);
        if (sourced) {
            std::fill(G.begin(), G.end(), 0.0);
            std::fill(R.begin(), R.end(), 0.0);
            if (trial)
                network_source_terms_peek(*net, d, mass, dt, t, G, R);
            else
                network_source_terms(net, d, mass, dt, t, G, R);
        }
        const KineticReaction* kr = node_reaction(d);
        const double stored = dt > 0 ? mass / dt : 0.0;
        for (int k = 0; k < ns; k++) {
            double diag = 0;
            for (const KineticPair* p = kr ? kr->pairs : nullptr; p; p = p->next) {
                if (p->product != Ctm[k]) continue;
                const int r = species_index(p->reactant);
                if (r == k)
                    diag += -mass * p->coefficient;
                else if (r >= 0)
                    react = true;
            }
            diag += stored + R[k] + mass * decay[k];
            s.diag0.push_back(diag);
            s.b0.push_back((dt > 0 ? stored * d.C[k] : 0) + G[k]);
        }
    }
    if (n == 0) return true;
    const int g = react ? ns : 1;
    const bool links_kept = links_same(s, *net, g);
    if (!links_kept && !layout_holds(s, *net, g)) {
        solver_filters_ready(net);
        layout(s, *net, g);
    }
    // A node that holds no air (in a steady balance, any node) and that no air passes
    // (mark_quiet: the round-off of the airflow solution is no air) takes no flows: its links
    // carry none in this step. Where no source or sink acts on it either, it has no balance of its
    // own: nothing defines its concentrations, which keep what they held (its row of the system
    // says so, so that the layout stays that of the network). Sources and sinks act only in zones,
    // where without air their terms are all the row holds: a release there has no way out.
    const bool steady = dt <= 0;
    const std::vector<int32_t>& candidates = steady ? s.every : s.airless;
    if (!steady && s.quiet_every)
        for (int32_t i : s.every) s.quiet[(size_t)i] = 0;
    s.quiet_every = steady;
    const bool any_quiet = mark_quiet(*net, candidates, (steady ? s.unknown_flag : s.airless_flag).data(),
                                      s.node_links_at, s.node_links, s.quiet, s.work);
    for (size_t c = 0; c < candidates.size() && any_quiet; c++) {
        const int32_t i = candidates[c];
        if (!s.quiet[(size_t)i]) continue;
        const size_t at = (size_t)s.fresh[i] * ns;
        bool idle = true;
        for (int k = 0; k < ns && idle && net->nodes[i].kind == NODE_ZONE; k++)
            idle = s.diag0[at + k] == 0 && s.b0[at + k] == 0;
        if (!idle) continue;
        for (int k = 0; k < ns; k++) {
            s.diag0[at + k] = 1;
            s.b0[at + k] = net->nodes[i].C[k];
        }
    }
    // Whether a link carries air in this step.
    const char* const quiet = s.quiet.data();
    auto flowing = [quiet, any_quiet](const SolverLink& l) {
        return link_carries_air(l) && !(any_quiet && (quiet[(size_t)l.from] || quiet[(size_t)l.to]));
    };
    if (steady) steady_closed_sets(s, *net, flowing);
    const std::vector<int32_t>& unknown = s.unknown;
    // A system that has no solution: the node whose row `row` of the system broke down (-1 not
    // known: the first row of no diagonal, if any), and whether it is closed (holds no air, and
    // none leaves it: its row's diagonal is 0).
    auto unsolved = [&](int32_t row) {
        auto closed = [&](int32_t r) {
            for (const ContaminantStep::Matrix& mx : s.matrices)
                if (mx.a.size() == s.system.size() && mx.a[(size_t)s.diag[r]] == 0) return true;
            return false;
        };
        for (int32_t r = 0; row < 0 && r < s.nodes * g; r++)
            if (closed(r)) row = r;
        for (int i = 0; i < nn && row >= 0; i++)
            if (unknown[i] == row / g) {
                s.unsolved = i;
                s.unsolved_closed = closed(row);
            }
        return false;
    };

    // The pass fractions of the filtered links that carry air.
    const bool filters = solver_filters_any(*net);
    s.pass.clear();
    for (size_t li = 0; li < net->links.size() && filters; li++) {
        const SolverLink& l = net->links[li];
        if (l.from < 0 || l.to < 0 || !flowing(l) || !l.filter) continue;
        for (int k = 0; k < ns; k++) s.pass.push_back(solver_filter_pass(*net, li, k));
    }
    std::vector<double> gamma(ns);
    for (int k = 0; k < ns; k++)
        gamma[k] = std::max(0.0, Ctm && Ctm[k] && Ctm[k]->nontrace ? net->gamma_nontrace : net->gamma_trace);

    // Matrices made of the same terms as the last step's are those matrices.
    const bool same = made_of_same(s, dt, gamma) && links_kept;
    s.made = false;
    if (!same) {
        // The matrices: species alone share one when their terms are the same.
        size_t count = 0;
        auto take = [&]() -> ContaminantStep::Matrix& {
            if (s.matrices.size() <= count) s.matrices.emplace_back();
            ContaminantStep::Matrix& mx = s.matrices[count++];
            mx.species.clear();
            return mx;
        };
        if (g > 1) {
            ContaminantStep::Matrix& mx = take();
            for (int k = 0; k < ns; k++) mx.species.push_back(k);
        } else {
            for (int k = 0; k < ns; k++) {
                auto alike = [&](int j) {
                    if (gamma[j] != gamma[k]) return false;
                    for (int u = 0; u < n; u++)
                        if (s.diag0[(size_t)u * ns + j] != s.diag0[(size_t)u * ns + k]) return false;
                    for (size_t p = 0; p < s.pass.size(); p += ns)
                        if (s.pass[p + j] != s.pass[p + k]) return false;
                    return true;
                };
                size_t d = 0;
                while (d < count && !alike(s.matrices[d].species[0])) d++;
                if (d < count)
                    s.matrices[d].species.push_back(k);
                else
                    take().species.push_back(k);
            }
        }
        s.matrices.resize(count);

        const size_t values = s.system.size();
        for (ContaminantStep::Matrix& mx : s.matrices) {
            mx.a.assign(values, 0.0);
            if (g > 1) {
                // Reactions of one species into another in a node.
                for (int i = 0; i < nn; i++) {
                    const int32_t u = unknown[i];
                    const KineticReaction* kr = u >= 0 ? node_reaction(net->nodes[i]) : nullptr;
                    for (const KineticPair* p = kr ? kr->pairs : nullptr; p; p = p->next) {
                        const int k = species_index(p->product), r = species_index(p->reactant);
                        if (k >= 0 && r >= 0 && k != r)
                            mx.a[s.system.slot(u * g + k, u * g + r)] += -s.mass[u] * p->coefficient;
                    }
                }
                for (int u = 0; u < n * g; u++) mx.a[s.diag[u]] += s.diag0[u];
            } else {
                const int k = mx.species[0];
                for (int u = 0; u < n; u++) mx.a[s.diag[u]] += s.diag0[(size_t)u * ns + k];
            }
        }
        // The flows: each carries its source node's air out and, through its filter, into its
        // destination, or brings in the air of a node of known concentrations.
        s.inflows.clear();
        size_t filtered = 0;
        for (size_t li = 0; li < net->links.size(); li++) {
            const SolverLink& l = net->links[li];
            if (l.from < 0 || l.to < 0 || !flowing(l)) continue;
            const int64_t pass_at = filters && l.filter ? (int64_t)(ns * filtered++) : -1;
            const double* pass = pass_at >= 0 ? &s.pass[(size_t)pass_at] : nullptr;
            double parts[2];
            const int parts_count = link_flow_parts(l, parts);
            for (int part = 0; part < parts_count; part++) {
                const double flow = parts[part];
                if (flow == 0) continue;
                const int32_t src = flow > 0 ? l.from : l.to, dst = flow > 0 ? l.to : l.from;
                const int32_t us = unknown[src], ud = unknown[dst];
                const double F = std::fabs(flow);
                const int32_t* into = (src == l.from ? s.back.data() : s.forth.data()) + li * g;
                for (ContaminantStep::Matrix& mx : s.matrices) {
                    double* a = mx.a.data();
                    for (int k = 0; k < g; k++) {
                        const int sp = g > 1 ? k : mx.species[0];
                        if (us >= 0) a[s.diag[us * g + k]] += F;
                        if (us >= 0 && ud >= 0) a[into[k]] += -F * (pass ? pass[sp] : 1.0);
                    }
                }
                if (ud >= 0 && us < 0) s.inflows.push_back({(int32_t)li, src, ud, pass_at, F});
            }
        }
    }
    // The air of nodes of known concentrations that flows into unknown ones.
    for (const ContaminantStep::Inflow& f : s.inflows) {
        const std::vector<double>& C = link_source_concentrations(*net, net->links[(size_t)f.link], f.src);
        const double* pass = f.pass >= 0 ? &s.pass[(size_t)f.pass] : nullptr;
        for (int k = 0; k < ns; k++) s.b0[(size_t)f.node * ns + k] += f.flow * (pass ? pass[k] : 1.0) * C[k];
    }
    const bool sparse = n * ns > solver_dense_limit;
    const int m = n * g;
    bool implicit = true;
    for (int k = 0; k < ns; k++)
        if (gamma[k] != 1.0) implicit = false;
    const bool weighing = dt > 0 && !implicit;
    // The right sides: each species' beside the others of its matrix.
    auto right_sides = [&]() {
        for (ContaminantStep::Matrix& mx : s.matrices) {
            if (g > 1) {
                mx.x = s.b0;
                continue;
            }
            const size_t nrhs = mx.species.size();
            mx.x.resize(n * nrhs);
            for (int u = 0; u < n; u++)
                for (size_t j = 0; j < nrhs; j++) mx.x[u * nrhs + j] = s.b0[(size_t)u * ns + mx.species[j]];
        }
    };
    // Species alone in matrices of their own are solved side by side in one sweep, their right
    // sides as b0 holds them (each node's species side by side).
    const bool by_lanes = sparse && g == 1 && s.matrices.size() > 1 && ns <= 4;
    if (!by_lanes || weighing) right_sides();
    if (weighing) contaminant_weigh_steps(s, *net, dt, gamma, !same);
    bool solved = false;
    if (by_lanes) {
        s.lane_values.clear();
        s.lane_matrix.assign(ns, 0);
        for (size_t d = 0; d < s.matrices.size(); d++) {
            s.lane_values.push_back(&s.matrices[d].a);
            for (int k : s.matrices[d].species) s.lane_matrix[k] = d;
        }
        if (weighing) {
            s.lanes.resize((size_t)n * ns);
            for (const ContaminantStep::Matrix& mx : s.matrices) {
                const size_t nrhs = mx.species.size();
                for (int u = 0; u < n; u++)
                    for (size_t j = 0; j < nrhs; j++) s.lanes[(size_t)u * ns + mx.species[j]] = mx.x[u * nrhs + j];
            }
        } else {
            s.lanes = s.b0;
        }
        const int lanes = s.system.solve_lanes(s.lane_values, same, s.lane_matrix, s.lanes.data());
        if (lanes == 0) return unsolved(s.system.broken());
        solved = lanes > 0;
        if (!solved && !weighing) right_sides();
    }
    for (size_t d = 0; d < s.matrices.size() && !solved; d++) {
        ContaminantStep::Matrix& mx = s.matrices[d];
        const int nrhs = (int)mx.species.size() / g;
        if (sparse) {
            if (!s.system.solve(d, mx.a, mx.x.data(), nrhs, same)) return unsolved(s.system.broken());
            continue;
        }
        const std::vector<double> dense = s.system.dense(mx.a);
        std::vector<double> a, b(m);
        for (int j = 0; j < nrhs; j++) {
            a = dense;
            for (int r = 0; r < m; r++) b[r] = mx.x[(size_t)r * nrhs + j];
            const int broken = dense_solve(a, b, m);
            if (broken >= 0) return unsolved(broken);
            for (int r = 0; r < m; r++) mx.x[(size_t)r * nrhs + j] = b[r];
        }
    }
    s.made = true;
    bool finite = true;
    if (solved)
        for (int i = 0; i < nn; i++) {
            const int32_t u = unknown[i];
            if (u < 0) continue;
            std::vector<double>& C = net->nodes[i].C;
            const double* x = &s.lanes[(size_t)u * ns];
            for (int k = 0; k < ns; k++) {
                if (!std::isfinite(x[k])) finite = false;
                C[k] = std::max(0.0, x[k]);
            }
        }
    for (const ContaminantStep::Matrix& mx : s.matrices) {
        if (solved) break;
        const int nrhs = (int)mx.species.size() / g;
        for (int i = 0; i < nn; i++) {
            const int32_t u = unknown[i];
            if (u < 0) continue;
            std::vector<double>& C = net->nodes[i].C;
            for (int k = 0; k < g; k++)
                for (int j = 0; j < nrhs; j++) {
                    const double v = mx.x[((size_t)u * g + k) * nrhs + j];
                    if (!std::isfinite(v)) finite = false;
                    C[mx.species[g > 1 ? k : j]] = std::max(0.0, v);
                }
        }
    }
    // The first node whose concentrations are not finite.
    for (int i = 0; i < nn && !finite && s.unsolved < 0; i++) {
        const int32_t u = unknown[i];
        if (u < 0) continue;
        if (solved)
            for (int k = 0; k < ns; k++)
                if (!std::isfinite(s.lanes[(size_t)u * ns + k])) s.unsolved = i;
        for (const ContaminantStep::Matrix& mx : s.matrices) {
            const size_t per = mx.species.size();
            for (size_t r = 0; r < per && !solved; r++)
                if (!std::isfinite(mx.x[(size_t)u * per + r])) s.unsolved = i;
        }
    }
    if (trial) return finite;
    network_sources_advance(net, dt);
    solver_filters_advance(net, dt);
    return finite;
}

std::vector<char> network_steady_quiet_nodes(const Network& net) {
    std::vector<int32_t> at, links, candidates, work;
    std::vector<char> quiet(net.nodes.size(), 0), candidate(net.nodes.size(), 0);
    for (size_t i = 0; i < net.nodes.size(); i++) {
        const SolverNode& d = net.nodes[i];
        if (d.kind == NODE_AMBIENT || (d.kind == NODE_ZONE && !d.variable_conc)) continue;
        candidates.push_back((int32_t)i);
        candidate[i] = 1;
    }
    node_links_of(net, at, links);
    mark_quiet(net, candidates, candidate.data(), at, links, quiet, work);
    return quiet;
}

std::string network_contaminant_fault(const Network& net) {
    const ContaminantStep* s = net.contaminant.get();
    if (!s || s->unsolved < 0) return "";
    const std::string node = network_node_name(net, s->unsolved);
    return s->unsolved_closed ? node + " holds no air and no air leaves it"
                              : "its balance breaks down at " + node;
}
