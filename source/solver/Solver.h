// The solver's numerics on the model in memory: the airflow network of zones, junctions,
// terminals and ambient, its pressures by Newton's method on the mass balance of every node,
// the well-mixed contaminant balance by implicit steps, and the run that writes the
// results files of a project.
#pragma once
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Zone;
struct Junction;
struct FlowPath;
struct DuctSegment;
struct FlowElement;
struct PlrDamperData;
struct Filter;
struct WeekSchedule;
struct WindProfile;
struct SourceSinkElement;
struct OccupantExposure;
struct SolverFilterState;
struct SourceIndex;
class FileReplaceSet;
class SplineCurve;

constexpr double SOLVER_G = 9.80665;      // m/s2
constexpr double SOLVER_R_AIR = 287.055;  // J/(kg K), dry air
constexpr double SOLVER_M_AIR = 8314.462618 / SOLVER_R_AIR;  // kg/kmol, dry air
constexpr double SOLVER_RHO_FIXED = 1.2041;  // kg/m3, of the laws that take a fixed air density
constexpr double AIRFLOW_MIN_SLOPE = 1e-12;  // kg/(s Pa): the Jacobian's floor of flat laws

enum SolverNodeKind : int32_t { NODE_ZONE = 0, NODE_JUNCTION = 1, NODE_TERMINAL = 2, NODE_AMBIENT = 3 };
enum SolverLinkKind : int32_t { LINK_PATH = 0, LINK_DUCT = 1, LINK_TERMINAL = 2, LINK_LEAK = 3 };

struct SolverNode {
    int32_t kind;    // SolverNodeKind
    int32_t number;  // zone or junction number; 0 ambient
    Zone* zone;
    Junction* junction;
    double z;       // m, elevation of the node's reference point
    double T;       // K
    double rho;     // kg/m3
    double mu;      // Pa s, dynamic viscosity at T
    double P;       // Pa at z, relative to the barometric pressure at the ground
    double volume;  // m3; 0 for junctions and terminals
    bool variable_pressure;
    bool variable_conc;
    std::vector<double> C;  // kg/kg per simulated species
};

// The fields every step reads or writes come first, in one cache line of their own.
struct alignas(64) SolverLink {
    int32_t from;  // node index, -1 none
    int32_t to;
    double flow;  // kg/s, positive from -> to
    // kg/s: of a link that carries air both ways at once (a two-way element), the part of
    // `flow` that goes to -> from (< 0); 0 for a link whose air goes one way.
    double flow_back;
    double dP;                     // Pa
    double factor;                 // schedule value of the current step
    double wind;                   // Pa, added to the pressure difference
    double mult;
    const Filter* filter;
    int32_t kind;    // SolverLinkKind
    int32_t number;  // path or duct number, or the junction's number
    int32_t regime;  // of a one-opening door: DoorRegime
    // A path's limits: 0 none, else 1 + the index of its LinkLimits in its network's `limits`.
    int32_t limit;
    double z;                    // m, elevation where the two sides' pressures are compared
    const FlowElement* element;  // paths and ducts
    const WeekSchedule* schedule;  // dimensionless, scales the flow
    double area;                   // m2, terminal face area
    double loss;                   // terminal loss coefficient; leakage: m3/s at leak_dp
    double leak_dp;                // Pa
    double length;                 // m, duct segment
    // kg/s, a supply or return point's design flow; 1 on a system's own path, whose flow (kg/s)
    // its factor carries (network_systems_flows).
    double design_flow;
    double sllc;                   // sum of the duct segment's loss coefficients
    double dflow;                  // d flow / d dP
    // kg/kg per species of the outdoor air the link takes in from the ambient node; empty: the
    // ambient node's own concentrations.
    std::vector<double> outdoor_C;
    double own_loss;  // terminal: its own loss coefficient, which its schedule or control replaces
};
static_assert(sizeof(void*) != 8 || sizeof(SolverLink) == 192, "a link's fields fill three cache lines");
enum LinkLimit : int32_t { LIMIT_NONE = 0, LIMIT_PRESSURE = 1, LIMIT_FLOW = 2 };
// A path's limits: its pressure difference (Pa, LIMIT_PRESSURE) or its flow (kg/s, LIMIT_FLOW)
// held within lo .. hi. Kept beside the links, for the few that have them.
struct LinkLimits {
    int32_t kind;  // LinkLimit
    double lo, hi;
};

struct SolverWeather {
    double Ta;  // K
    double Pb;  // Pa
    double Ws;  // m/s
    double Wd;  // degrees
    double w;   // humidity ratio, kg/kg
};

// Limits of the airflow solution (the run control's airflow solver settings).
struct AirflowSettings {
    int32_t method = 1;            // 0 under-relaxed Newton steps (SUR), 1 steps chosen by a line search
    double relax = 0.75;           // SUR: the share of each Newton step taken
    bool linear_init = false;      // the first solution starts from the network's linear laws
    int32_t max_iterations = 30;   // Newton steps
    double rel_tolerance = 1e-5;   // of the largest flow through a link
    double abs_tolerance = 1e-6;   // kg/s, largest mass imbalance of a node
    int32_t linear = 0;            // 0 sparse direct factorisation, 1 preconditioned conjugate gradients
    int32_t linear_max_iterations = 100;
    double linear_tolerance = 1e-6;  // relative residual of the conjugate gradients
};

class PressureSystem;
struct ContaminantStep;
class ControlRun;
// The pressure system's factorisation kept between Newton steps; a copy starts empty.
struct PressureSystemCache {
    PressureSystem* system = nullptr;
    bool reusable = false;  // the factorisation may start the next solution
    bool solved = false;    // a solution was found: the next one starts from it
    double outdoor_rho = 0;  // kg/m3, the outdoor air of that solution
    // Per link, the slope the kept factorisation was made of (empty: none made), so that a run
    // restarted from its state makes the same factorisation.
    std::vector<double> slopes;
    PressureSystemCache() = default;
    PressureSystemCache(const PressureSystemCache&) {}
    PressureSystemCache& operator=(const PressureSystemCache&);
    ~PressureSystemCache();
};

// State of the sources that remember: per placed source/sink number and element, the
// concentration of a boundary-layer element's surface (kg/kg) and the schedule value a burst
// element saw last.
using SourceKey = std::pair<int32_t, const SourceSinkElement*>;
struct SourceState {
    std::map<SourceKey, double> surface;
    std::map<SourceKey, double> burst_last;
};

// Reals set bit for bit against those kept from the last time, which they replace: `differ` is
// 0 while every one is the same.
struct KeptBits {
    uint64_t* kept;
    uint64_t differ = 0;
    explicit KeptBits(std::vector<uint64_t>& bits) : kept(bits.data()) {}
    void put(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        const uint64_t change = *kept ^ bits;
        // Stored only when it changed: the kept bits stay clean in the caches.
        if (change) {
            differ |= change;
            *kept = bits;
        }
        kept++;
    }
};

// What the step's conditions read of the model, taken when the network is built, so that a step
// reads no zone or path record: the zones under a temperature schedule, and every link with an
// outdoor side, with its wind data and the sign its wind pressure takes; the links under a
// schedule; the terminals that take the outdoor air's temperature and density.
struct ConditionsPlan {
    size_t nodes = 0, links = 0;  // the network it was made for
    struct Scheduled {
        int32_t node;
        const WeekSchedule* schedule;
        double T0;
    };
    std::vector<Scheduled> scheduled;
    struct ScheduledLink {
        int32_t link;
        const WeekSchedule* schedule;
    };
    std::vector<ScheduledLink> scheduled_links;
    // Terminals under a loss-coefficient schedule: its value is the terminal's loss coefficient.
    std::vector<ScheduledLink> terminal_losses;
    struct Outdoor {
        int32_t link;
        int32_t sign;  // +1 or -1
        uint16_t wind;  // wind flag set
        const WindProfile* profile;
        float wPmod, wPset, wazm;
    };
    std::vector<Outdoor> outdoor;
    std::vector<int32_t> outdoor_terminals;  // terminal nodes open to the outdoors
    // A simple air-handling system: its own three paths carry the flows its points give it at
    // every step (network_systems_flows), each as its link's factor (kg/s).
    struct System {
        int32_t number = 0;  // of the system list
        std::string name;
        int32_t supply_node = -1, return_node = -1;
        int32_t recirc = -1, outdoor = -1, exhaust = -1;  // links, -1 none
        std::vector<int32_t> supplies, returns;  // links of the points leaving and reaching its nodes
        double minimum = 0;  // kg/s, the least outdoor air
        const WeekSchedule* schedule = nullptr;  // the outdoor air's share of the supply
        const FlowPath* recirc_path = nullptr;   // whose control is the system's
        // kg/s by which the minimum exceeded the supply at the last evaluation; 0 where it did not.
        double above = 0;
        bool said = false;  // the run's log named it
    };
    std::vector<System> systems;
    std::vector<int32_t> unowned;  // links of system paths no system owns: they carry no air
};

// What a run works out once for one element (network_elements_keep): the fitted curve of a
// cubic-spline element, the laminar coefficient of a backdraft damper's dP < 0 branch
// (damper_branch_laminar of C- and n-) and the damper's data, which the airflow's loop reads
// without asking the element again; of a super element, whether a damper is among the
// sub-elements it acts by, which makes its path take part in the solution's continuations as a
// damper's does.
struct ElementKept {
    const FlowElement* element = nullptr;
    std::shared_ptr<const SplineCurve> curve;
    float reverse_laminar = 0;
    bool holds_damper = false;  // beside the float: the lookups of every link step by this record's size
    const PlrDamperData* damper = nullptr;
};

struct Network {
    std::vector<SolverNode> nodes;  // zones, junctions and terminals, ambient last
    std::vector<SolverLink> links;  // paths, ducts, terminals, junction leakage
    std::vector<LinkLimits> limits;  // of the links with limits (SolverLink::limit)
    SolverWeather weather;
    AirflowSettings settings;
    SourceState sources;
    // Weights of the new step in the contaminant steps of trace and non-trace species (the run
    // control's trapezoidal integration factors): 1 implicit, 0.5 Crank-Nicolson.
    double gamma_trace = 1.0, gamma_nontrace = 1.0;
    int32_t species = 0;
    int32_t day_type = 1;
    int32_t time = 0;  // time of day of the conditions, s
    // Seconds of the step ending at `time` whose schedules the conditions and sources take (their
    // mean over it); 0 at an instant, which takes their values there.
    int32_t span = 0;
    int32_t newton_iterations = 0;  // of the last airflow solution
    int32_t jacobians = 0;          // Newton steps among them, each with a new factorisation
    bool converged = true;
    int32_t worst_node = -1;        // node of the largest imbalance after the last solution
    PressureSystemCache linear;
    std::shared_ptr<ControlRun> controls;  // the control network, none without controls
    std::shared_ptr<SolverFilterState> filters;  // SolverFilters.h
    mutable std::shared_ptr<SourceIndex> source_index;  // built on first use (SolverSources.cpp)
    // The contaminant step's layout and factorisations (SolverContaminants.h), kept from step
    // to step.
    std::shared_ptr<ContaminantStep> contaminant;
    ConditionsPlan plan;  // made by network_build; a network put together otherwise has none
    // What a run cannot change of the elements of its links and super elements, worked out once
    // by network_build, in the order of their elements' addresses; a network put together
    // otherwise has none and works it out at each evaluation.
    std::vector<ElementKept> kept;
};
// Works out once, for all the links that share an element, what a run cannot change of it: the
// curve of every cubic-spline element and the dP < 0 branch's laminar coefficient of every
// backdraft damper, a super element's sub-elements included, and which super elements act
// through a damper (network_build does it).
void network_elements_keep(Network* net);
// What the network keeps of an element; null for none.
const ElementKept* network_kept(const Network& net, const FlowElement* e);
// The fitted curve of a cubic-spline element of the network; null for none.
const SplineCurve* network_curve(const Network& net, const FlowElement* e);

// Density of moist air, kg/m3: humidity ratio w (kg water/kg of the rest), the rest of molar
// mass dry_molwt (kg/kmol), standard dry air by default.
double moist_air_density(double T, double P, double w, double dry_molwt = SOLVER_M_AIR);
// Mass flow through an element for a pressure difference, with its derivative. A cubic-spline
// element goes along the curve `kept` holds (network_kept), a damper's dP < 0 branch along its
// laminar coefficient there; without `kept` they are worked out at the call. With an `ease` above
// 0 a damper's dP < 0 laminar coefficient goes that share of the way to its dP > 0 branch's, as
// the airflow's continuations ease it.
double element_flow(const FlowElement* e, double dP, double rho, double mu, double* dflow,
                    const ElementKept* kept = nullptr, double ease = 0);
// Dynamic viscosity of air at T, Pa s.
double air_viscosity(double T);
// Value of a week schedule at a time of day on a day type; 1 without a schedule.
double week_schedule_value(const WeekSchedule* s, int32_t day_type, int32_t time);
// The value of a week schedule in force over the `span` seconds ending at `time` of a day type:
// its mean over them (each value taken at least `floor`), bit for bit the value it holds where it
// holds one; with no span its value at `time`, as week_schedule_value. 1 without a schedule.
double week_schedule_mean(const WeekSchedule* s, int32_t day_type, int32_t time, int32_t span,
                          double floor = -HUGE_VAL);
// The value of a week schedule a network's step takes: in force over its span (week_schedule_mean).
double network_schedule_value(const Network& net, const WeekSchedule* s);

// The flows of the simple air-handling systems' own paths from their points' as the network's
// conditions and controls set them: the supply S and the return R are the sums of the flows of
// the supply and return points; the outdoor air the larger of the minimum and the outdoor-air
// share (the system's control where it has one, else its schedule's value over the step) times
// S, the minimum alone without either, and at most S; the recirculation S - outdoor air; the
// exhaust R - recirculation. Both system nodes balance.
void network_systems_flows(Network* net);

// Builds the network of the model read into memory. Node and link order is the order of
// the results file's summary.
void network_build(Network* net);
// Temperatures, densities, wind pressures and schedule factors for a time of a day type, the
// schedules' over the step of `span` seconds ending there (0: at the instant). A terminal open to
// the outdoors holds the outdoor air (its temperature, density and viscosity).
void network_conditions(Network* net, int32_t day_type, int32_t time, int32_t span = 0);
// Whether the simulated species k weighs in the air's density: water vapour whatever its molar
// mass, another species when it is non-trace and has a molar mass.
bool species_weighs(int k);
// The densities and viscosities of the nodes' air from their temperatures and concentrations
// under the outdoor pressure, as network_conditions sets them.
void network_densities(Network* net);
// The outdoor air of the project's steady weather, as a run starts from it (293.15 K and
// 101325 Pa where they are not set).
void network_steady_outdoor(Network* net);
// Pressures by Newton's method within the network's settings; flows of every link. Returns
// the largest mass imbalance of a variable-pressure node, kg/s; `converged` tells whether it
// meets the settings' tolerances, `worst_node` where it is. With `share` above 0 it stops as
// soon as the imbalance is that share of the tolerance, unpolished.
double network_airflow(Network* net, double share = 0);
// The flows of every link at the node pressures as they stand, bit for bit as network_airflow
// stores them for these pressures, without a step and with the kept factorisation untouched.
// Returns the largest mass imbalance of a variable-pressure node, kg/s; `converged` and
// `worst_node` as after a solution.
double network_solution_at_pressures(Network* net);
// The imbalance (kg/s) that the rounding of double precision leaves at the worst node of the
// network's last solution: tolerances below it cannot be met.
double network_roundoff(const Network& net);
// Flows of every link at the node pressures as they stand, without a Newton step. Returns the
// largest mass imbalance of a variable-pressure node, kg/s; `largest_flow` gets the largest flow
// through a link.
double network_flows_at_pressures(Network* net, double* largest_flow);
// Sum of the flows into node i, kg/s.
double network_node_imbalance(const Network& net, int32_t i);
// Pressure difference, flow and derivative of one link from the node pressures.
void network_link_flow(const Network& net, SolverLink& l);
// The element a path acts through: the element itself, null for none or one without data. A
// super element acts through its member paths (network_build), or without them as its
// sub-elements side by side, each at its relative elevation.
const FlowElement* element_acting(const FlowElement* e);
// Per path number (1..path_count), the super element path whose member it is, else 0; a super
// element path whose member paths are missing is -1. Members are the paths its member list
// names, or else the paths right after it of its sub-elements and its zones, in order.
std::vector<int32_t> path_super_members();
// Whether a control sets the node's temperature: a zone's or junction's control, a terminal's
// under a temperature schedule (another terminal's control sets its loss coefficient).
bool node_temperature_controlled(const SolverNode& n);
// Whether a week schedule holds temperatures (K) rather than fractions.
bool schedule_of_temperature(const WeekSchedule* s);
// The flow factor of a terminal's link whose loss coefficient is K in place of its own (at
// least 0.001, the balance coefficient added as ever): its flow goes with 1 / sqrt(loss).
double terminal_loss_factor(const SolverLink& l, double K);
// Whether a link's law takes its schedule or control factor itself, rather than the flow going
// with it: a curve fan (its speed) and a super element without its member paths (its
// schedulable sub-element's).
bool link_law_takes_factor(const SolverLink& l);
// Whether a path's element is a two-way flow element (dor_door, dor_pl2).
bool element_two_way(const FlowElement* e);
// How a one-opening door decides between its power law and flow both ways: by the densities of
// its sides at each evaluation, or held one way or both ways whatever they are.
enum DoorRegime : int32_t { DOOR_BY_DENSITIES = 0, DOOR_ONE_WAY = 1, DOOR_TWO_WAY = 2 };
// The regime the air of a door's sides gives it (DOOR_ONE_WAY or DOOR_TWO_WAY); DOOR_BY_DENSITIES
// for an element that is not a one-opening door.
int32_t two_way_regime(const FlowElement* e, double rho_from, double rho_to, double T_from, double T_to);
// Holds every door of the network in the regime its sides' air gives it as the nodes stand, or
// with `hold` false lets the densities decide again.
void network_door_regimes_hold(Network* net, bool hold);
// Net mass flow from -> to through a two-way element for the pressure difference dP0 at the
// opening's bottom and the air of both sides (density, viscosity, temperature), with its
// derivative for dP0; `back` gets the part flowing to -> from (< 0) when air passes both ways,
// else 0. A single opening passes air both ways when the densities differ by at least what its
// minimum temperature difference gives at the pair's mean temperature, or where `regime` holds it
// so (DoorRegime).
double two_way_flow(const FlowElement* e, double dP0, double rho_from, double rho_to, double mu_from,
                    double mu_to, double T_from, double T_to, double* dflow, double* back,
                    int32_t regime = DOOR_BY_DENSITIES);
// The flows a link carries: its flow, or the flow each way of a link with flow both ways.
// Returns their count (1 or 2).
inline int link_flow_parts(const SolverLink& l, double part[2]) {
    part[0] = l.flow - l.flow_back;
    part[1] = l.flow_back;
    return l.flow_back != 0 ? 2 : 1;
}
// Whether a link carries air either way: a two-way link whose flows each way cancel carries air
// though its net flow is 0.
inline bool link_carries_air(const SolverLink& l) { return l.flow != 0 || l.flow_back != 0; }
// Concentrations (kg/kg per species) of the air a link carries out of node src: its own outdoor
// concentrations when src is the ambient node and the link has them, else the node's.
const std::vector<double>& link_source_concentrations(const Network& net, const SolverLink& l, int32_t src);
// One implicit step of dt seconds of the contaminant balance (dt <= 0: steady state) at
// the absolute time t (s since the start of the run). False when the balance has no sound
// solution (a singular system, sweeps that do not settle, values that are not finite).
// trial: the concentrations only; the sources and filters keep their state for the step taken
// again.
bool network_contaminant_step(Network* net, double dt, double t, bool trial = false);
// One flag per node: the nodes of unknown concentrations that no air passes in a steady balance
// of the flows as they stand (a flow the airflow solution leaves as round-off is no air), whose
// links carry none in it.
std::vector<char> network_steady_quiet_nodes(const Network& net);
// Of a step without a sound solution, where its balance broke down ("zone AHS1(Sup) holds no air
// and no air leaves it"); empty where it is not known.
std::string network_contaminant_fault(const Network& net);

// Writes a WARNING line to the log for every setting of the run control and the project that
// changes a run and that the solver does not simulate, and for every two-way element whose
// stored flow coefficient the run uses over its geometry's; a setting that changes no result
// gets at most a plain line. Returns how many WARNING lines were written.
int solver_settings_warn(FILE* log);

// The state of the network at the end of a day, kept in the restart file: what the next day
// starts from and cannot find again, at the precision the step uses, so that a run restarted
// from it goes on as the whole run would. The rest of the day's end (its conditions, the flows of
// its airflow solution) follows from it.
struct RestartState {
    int32_t day = 0;
    int32_t day_type = 1;
    double clock = 0;  // s since the start of the run (the sources' clocks, the controls' times)
    // A print of the inputs of the airflow solution the day ended with (0: none), which the
    // network at the day's end gives again.
    uint64_t inputs = 0;
    std::vector<double> P;    // Pa per node whose pressure the airflow solves, in node order
    std::vector<double> T;    // K per node whose temperature a control sets, in node order
    std::vector<double> rho;  // kg/m3 of the same nodes: a control scales it with the temperature
    std::vector<double> C;    // per node but the ambient, and species
    // What the sources, filters, controls and the airflow solution's factorisation carry from
    // step to step.
    std::vector<double> held;
    std::string record;  // of a state read: "the restart file <path>: its record <r> (day <d>)"
};
// Whether the restart file keeps a node's pressure, and its temperature and density.
bool restart_keeps_pressure(const SolverNode& n);
bool restart_keeps_temperature(const SolverNode& n);
RestartState restart_state_of(const Network& net, int32_t day, double clock, uint64_t inputs);
// The instant (day 1..365 and time of day, s) of a run's clock 0, for a run that starts at the
// time of the day given with its clock at `clock` s.
void restart_clock_start(int32_t day, int32_t time, double clock, int32_t* start_day, int32_t* start_time);
// The restart file written among the run's files day by day, as each day ends: its scratch opens
// with the first day's state (a run that ends no day keeps the file there), and finish() puts
// the last day in its header.
class RestartWriter {
public:
    // The file of the network's states; the instant of the run's clock 0 (restart_clock_start).
    RestartWriter(FileReplaceSet& files, const std::string& path, const Network& net, int32_t clock_day,
                  int32_t clock_time)
        : files_(files), path_(path), net_(net), clock_day_(clock_day), clock_time_(clock_time) {}
    RestartWriter(const RestartWriter&) = delete;
    RestartWriter& operator=(const RestartWriter&) = delete;
    void add(const RestartState& s);
    // 0 written, or no day ended; 1 not.
    int finish();

private:
    FileReplaceSet& files_;
    std::string path_;
    const Network& net_;
    int32_t clock_day_, clock_time_;
    FILE* f_ = nullptr;
    int32_t last_ = 0;
    bool ok_ = true;
};
// Takes the state of the day from the restart file into the network (pressures, the
// temperatures controls set, concentrations, sources, filters, controls, the airflow solution's
// factorisation); the state read into `taken` when given. An empty message when done, else what
// is wrong (a missing file or one that is not a regular file, another model, no such day, a value
// the solver does not write for the model, named with its record).
std::string restart_state_apply(const std::string& path, int32_t day, Network* net, RestartState* taken);
// Sets the temperatures and densities the state's controls set (the day's end after its
// conditions and the controls' outputs).
void restart_air_apply(const RestartState& s, Network* net);
// Why a run restarted from the end of restart_day may not start at the day and time given
// (it starts at 0:00:00 of the next day); empty when it may.
std::string restart_start_refusal(int32_t restart_day, int32_t start_day, int32_t start_time);

// Generation (kg/s) and removal (kg of air/s, times the concentration) of every placed
// source/sink of the zone node and of the occupants in it, for an implicit step of dt seconds
// (dt <= 0: steady state) ending at t seconds since the start; mass is the node's air mass.
void network_source_terms(Network* net, const SolverNode& node, double mass, double dt, double t,
                          std::vector<double>& G, std::vector<double>& R);
// Whether the network has no placed source/sink in a zone and no occupant that emits, so that
// every node's terms are 0.
bool network_sources_none(const Network& net);
// The same terms without changing the sources' state (a burst counts from the value kept).
void network_source_terms_peek(const Network& net, const SolverNode& node, double mass, double dt, double t,
                               std::vector<double>& G, std::vector<double>& R);
// After a step: the surfaces of boundary-layer sources take the zones' new concentrations.
void network_sources_advance(Network* net, double dt);
// Writes a WARNING line to the log for every placed source/sink, element or occupant
// emission that the run cannot simulate (steady: 1 for a steady contaminant solution).
// Returns the number of lines.
int solver_sources_check(FILE* log, int steady);
// Zone of an occupant at a time of day of a day type: none when absent or unscheduled.
const Zone* occupant_zone_at(const OccupantExposure* occupant, int32_t day_type, int32_t time);
// An occupant's stay in a zone during a network's step: from `from` to `to` s of the day.
struct OccupantStay {
    const Zone* zone;
    int32_t from, to;
};
// An occupant's stays over the network's step, in turn: its occupancy's changes inside the step
// cut it, a change at its end belongs to the next step; at an instant, the zone it is in there.
// The time it is nowhere has no stay.
std::vector<OccupantStay> occupant_stays(const Network& net, const OccupantExposure* occupant);
// The share of the network's step a stay covers: 1 for the whole step or at an instant.
double occupant_stay_share(const Network& net, const OccupantStay& stay);

// Outdoor conditions from the project's weather file (transient airflow), and wind pressures
// and outdoor concentrations per exterior path and ambient terminal from its WPC file: load
// them once (an empty message, else why the run is refused), then the weather of an instant
// before network_conditions and the WPC values of the instant (linear between its records)
// after it.
std::string solver_outdoor_load(const Network& net, FILE* log);
// Both give an empty message, else the fault: the file's records do not reach the instant.
std::string solver_outdoor_weather(Network* net, int32_t day, int32_t time);
std::string solver_outdoor_wpc(Network* net, int32_t day, int32_t time);
// The day type 1..12 the loaded weather file gives a day of year; 0 when the run takes no
// weather file.
int32_t solver_outdoor_day_type(int32_t day);

// The time line of an input file for the check that it covers a run: its first and last
// instant in s from 0:00 of 1/1, an instant before `cut` taken a year later (the days of a
// file over the year's end); by_day: whole days before the cut's day are taken a year later.
struct FileSpan {
    double front = 0, back = 0, cut = 0;
    bool by_day = false;
};
enum { OUTDOOR_WEATHER, OUTDOOR_WPC };
// The time line of the loaded weather or WPC file and the file's name ("the weather file
// <path>"); false when the run does not use that file.
bool solver_outdoor_span(int which, FileSpan* span, std::string* name);

// Runs the simulation of the project file and writes its results files, all of them put in
// place together at the end (the caller holds the project's lock). Returns the exit code: 0
// results written, 1 stopped, 2 and up a fault (written to the log); on 1 and above every
// file of an earlier run stays as it was.
int solver_run(const char* project_file, FILE* log);
// As solver_run, without the mend of a killed run's files and without the commit: the run's
// files are left written and closed in `files` (their journal the project's), for the caller
// to put in place with files of its own. 0 when they are ready; 1 and above as solver_run.
int solver_run_files(const char* project_file, FILE* log, FileReplaceSet& files);
// Why a run refuses the project file for its version ("<file> is a project of VorodiD 2.0, an
// older version: ..."), asked of its header alone, nothing opened for writing; "" otherwise.
std::string solver_project_version_refusal(const std::string& prj);
// The text of the "error:" line the last solver_run ended with; empty after a run without one.
const std::string& solver_run_fault();
// Free bytes of the disk of a folder, in place of asking the disk when set (tests).
extern int64_t (*solver_disk_free_hook)(const std::string& folder);
// Contaminant systems up to this size are solved by dense elimination; larger ones by the sparse
// factorisation kept in the network.
extern int32_t solver_dense_limit;
// Whether a step whose airflow inputs equal those of the step solved last keeps its solution
// (on by default), and how many steps did so since the program started.
extern bool solver_airflow_reuse;
extern int64_t solver_airflow_reused;
// The contaminant steps whose air weighs its species and whose density varies during the step
// (tsdens) since the program started, their passes (each an airflow solution and a contaminant
// step) and how many of them were split.
extern int64_t solver_weighed_steps, solver_weighed_passes, solver_split_steps;
// Set from a signal handler or a watcher's thread: the run stops at the next step with exit code 1.
extern std::atomic<int> solver_stop_requested;
