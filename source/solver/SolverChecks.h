// Checks that keep the solver from results it cannot vouch for: model data outside the
// ranges of the element, zone and junction dialogs, networks whose mass balance cannot hold,
// steady contaminant problems without removal, and mass fractions above 1.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Network;
struct SolverLink;

// The model read into memory: "" when every element of a path or duct, every zone and
// junction temperature and the steady weather lie in range; else the first fault, its
// element, zone or junction named.
std::string solver_model_check();
// The project's day schedules: "" when each has points in rising time order, else the fault
// naming the schedule and point. A negative value of a dimensionless schedule is kept, named
// by a WARNING line in the log.
std::string solver_schedules_check(FILE* log);
// A WARNING line per two-way element of a path whose stored flow coefficient differs from the
// one of its height, width and discharge coefficient, saying that the run uses the stored one.
// Returns how many were written.
int solver_elements_warn(FILE* log);

// A WARNING line for each kind of path, junction or terminal data the network cannot take as
// its dialog means it, naming them once: super element paths without their member paths, limits
// whose maximum lies below their minimum, junction schedules that hold no temperatures, terminal
// schedules and controls the outdoor air overrides; and a plain line naming what the controls
// of junctions and terminals set. Returns how many WARNING lines were written.
int solver_network_warn(const Network& net, FILE* log);

// "zone Kitchen", "junction 3", "terminal 2", "ambient".
std::string network_node_name(const Network& net, int32_t i);
// "path 4", "duct 2", "terminal 1", "leakage of junction 5".
std::string network_link_name(const SolverLink& l);

// A group of nodes joined by pressure-driven links and none of known pressure whose fixed
// flows (fans, design flows) do not balance: the message naming its first node and the
// fixed flows; "" when every group can balance. For the conditions of the current step.
std::string network_pose_check(const Network& net);

// A WARNING line per path the run leaves out: one that joins no zone on a side (a zone 0), or
// joins a zone to itself, and a system's own path that no system owns (it carries no air).
// Returns how many were written.
int network_paths_warn(const Network& net, FILE* log);

// A WARNING line, once per system, where an air-handling system's minimum outdoor air exceeded
// its supply at the network's last evaluation (`when`: "on day 1 at 300 s"). Returns how many were
// written.
int network_systems_warn(Network& net, FILE* log, const std::string& when);

// The nodes of known pressure other than the ambient (zones whose pressure is held, the
// air-handling systems' nodes), whose air the airflow solution does not balance.
std::vector<int32_t> network_held_nodes(const Network& net);
// The nodes of `held` whose air an airflow solution leaves unbalanced beyond the airflow's
// tolerance (its absolute tolerance, or its relative one times the flows through the node), with
// what they take in more than they give (kg/s, below 0 for less), in node order.
struct HeldImbalance {
    int32_t node;
    double in;
};
std::vector<HeldImbalance> network_held_imbalances(const Network& net, const std::vector<int32_t>& held);
// "the air of zone X does not balance (0.02 kg/s more in than out)".
std::string held_imbalance_text(const Network& net, const HeldImbalance& m);
// Whether a node is one of an air-handling system's own.
bool network_system_node(const Network& net, int32_t i);

// Steady contaminants: a node with a source of a species from which that species reaches no
// removal (outflow to a node of known concentration, a sink, decay, a reaction or a filter);
// the message naming the zones; "" when none. Uses the flows of the last airflow solution.
std::string network_steady_contaminant_check(const Network& net, double t);

// A mass fraction above 1 by more than the round-off of the species' balance.
inline bool mass_fraction_above_one(double c) { return c > 1 + 1e-6; }

// Writes one WARNING line per node and species whose mass fraction first exceeds 1
// (mass_fraction_above_one).
struct MassFractionWatch {
    std::string seen;  // one flag per node and species
    void check(const Network& net, int32_t day, int32_t time, FILE* log);
};
