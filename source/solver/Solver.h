// The solver's numerics on the model in memory: the airflow network of zones, junctions,
// terminals and ambient, its pressures by Newton's method on the mass balance of every node,
// the well-mixed contaminant balance by implicit steps, and the run that writes the
// results files of a project.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct Zone;
struct Junction;
struct FlowPath;
struct DuctSegment;
struct FlowElement;
struct Filter;
struct WeekSchedule;

constexpr double SOLVER_G = 9.80665;      // m/s2
constexpr double SOLVER_R_AIR = 287.055;  // J/(kg K), dry air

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
    double P;       // Pa at z, relative to the barometric pressure at the ground
    double volume;  // m3; 0 for junctions and terminals
    bool variable_pressure;
    bool variable_conc;
    std::vector<double> C;  // kg/kg per simulated species
};

struct SolverLink {
    int32_t kind;    // SolverLinkKind
    int32_t number;  // path or duct number, or the junction's number
    int32_t from;    // node index, -1 none
    int32_t to;
    double z;                    // m, elevation where the two sides' pressures are compared
    const FlowElement* element;  // paths and ducts
    double mult;
    double wind;  // Pa, added to the pressure difference
    const Filter* filter;
    const WeekSchedule* schedule;  // dimensionless, scales the flow
    double area;                   // m2, terminal face area
    double loss;                   // terminal loss coefficient; leakage: m3/s at leak_dp
    double leak_dp;                // Pa
    double length;                 // m, duct segment
    double design_flow;            // kg/s, path of an air-handling system without element
    double sllc;                   // sum of the duct segment's loss coefficients
    double factor;                 // schedule value of the current step
    double dP;                     // Pa
    double flow;                   // kg/s, positive from -> to
    double dflow;                  // d flow / d dP
};

struct SolverWeather {
    double Ta;  // K
    double Pb;  // Pa
    double Ws;  // m/s
    double Wd;  // degrees
    double w;   // humidity ratio, kg/kg
};

// Numerics of the airflow and contaminant solutions. The defaults solve to round-off; a run
// takes them from the run control (solver_settings_from_run_control).
struct SolverSettings {
    int32_t af_trust_region = 1;  // 1 line search on the Newton step, 0 fixed under-relaxation
    int32_t af_max_iterations = 200;
    double af_rel_tolerance = 1e-9;   // of the largest link flow
    double af_abs_tolerance = 1e-11;  // kg/s
    double af_relax = 1.0;            // Newton step factor without the line search
    int32_t af_pcg = 0;               // 1 conjugate gradients with the limits below; 0 direct
    int32_t afl_max_iterations = 0;
    double afl_tolerance = 0;
    int32_t ctm_method = 0;  // 0 skyline, 1 BCG, 2 SOR, 3 LU
    int32_t ctm_max_iterations = 0;
    double ctm_rel_tolerance = 0;
    double ctm_abs_tolerance = 0;  // kg/kg
    double ctm_relax = 1.0;
    double ctm_gamma = 1.0;  // weight of the new step's rates: 1 implicit, 0.5 trapezoidal
};

struct Network {
    std::vector<SolverNode> nodes;  // zones, junctions and terminals, ambient last
    std::vector<SolverLink> links;  // paths, ducts, terminals, junction leakage
    SolverWeather weather;
    int32_t species = 0;
    int32_t day_type = 1;
    int32_t newton_iterations = 0;  // of the last airflow solution
    bool converged = true;
    bool ctm_converged = true;  // of the last contaminant step
    SolverSettings settings;
};

// Density of moist air, kg/m3.
double moist_air_density(double T, double P, double w);
// Mass flow through an element for a pressure difference, with its derivative.
double element_flow(const FlowElement* e, double dP, double rho, double mu, double* dflow);
// Dynamic viscosity of air at T, Pa s.
double air_viscosity(double T);
// Value of a week schedule at a time of day on a day type; 1 without a schedule.
double week_schedule_value(const WeekSchedule* s, int32_t day_type, int32_t time);

// Builds the network of the model read into memory. Node and link order is the order of
// the results file's summary.
void network_build(Network* net);
// Temperatures, densities, wind pressures and schedule factors for a time of a day type.
void network_conditions(Network* net, int32_t day_type, int32_t time);
// Pressures by Newton's method; flows of every link. Returns the largest mass imbalance
// of a variable-pressure node, kg/s.
double network_airflow(Network* net);
// Sum of the flows into node i, kg/s.
double network_node_imbalance(const Network& net, int32_t i);
// One implicit step of dt seconds of the contaminant balance (dt <= 0: steady state) at
// the absolute time t (s since the start of the run).
void network_contaminant_step(Network* net, double dt, double t);

// The numerics the run control sets.
SolverSettings solver_settings_from_run_control();
// Writes a WARNING line to the log for every setting of the run control and the project that
// changes a run and that the solver does not simulate. Returns how many were written.
int solver_settings_warn(FILE* log);
// Iterative solutions of a system kept by rows (diag, and the other entries of each row) from
// the start x. 1 converged within the settings' iterations and tolerances, 0 not.
using SolverRows = std::vector<std::vector<std::pair<int, double>>>;
int linear_sor(const std::vector<double>& diag, const SolverRows& rows, const std::vector<double>& b,
               std::vector<double>& x, double relax, int max_iterations, double rel_tol, double abs_tol);
int linear_bicgstab(const std::vector<double>& diag, const SolverRows& rows, const std::vector<double>& b,
                    std::vector<double>& x, int max_iterations, double rel_tol, double abs_tol);

// The state of the network at the end of a day, kept in the restart file.
struct RestartState {
    int32_t day;
    std::vector<double> P;  // per node, ambient last
    std::vector<double> C;  // per node and species
};
RestartState restart_state_of(const Network& net, int32_t day);
// Writes the restart file: its header (the model's counts, the first and last day) and the
// states of the days in order. 0 written, 1 not.
int restart_file_write(const std::string& path, const std::vector<RestartState>& states);
// Takes the pressures and concentrations of the day's state from the restart file. An empty
// message when done, else what is wrong (a missing file, another model, no such day).
std::string restart_state_apply(const std::string& path, int32_t day, Network* net);

// Duct balance: sets the loss of every terminal marked for balancing so that it passes its
// design flow, and writes the balance file (status 0 balanced, 2 not balanced, 3 terminals
// that cannot pass their design flows listed; "trm", the junction, the flow and the balance
// coefficient per terminal; "end"). Returns the status, -1 when the airflows do not converge,
// -2 when the file cannot be written.
int duct_balance(Network* net, const std::string& path, FILE* log);

// Requests of the side file "<project>.stest" that tests leave next to the project.
struct SolverTestRequest {
    int32_t exit_code = -1;  // >= 0: end with this code without results
    int32_t delay_ms = 0;
    std::string damage;  // "version", "record", "zone-record", "time", "truncate"
};
SolverTestRequest solver_test_request_read(const std::string& path);

// Runs the simulation of the project file and writes its results files. Returns the exit
// code: 0 results written, 1 stopped, 2 and up a fault (written to the log).
int solver_run(const char* project_file, FILE* log);
// Systems up to this size are solved directly; larger ones by conjugate gradients (pressures)
// and Gauss-Seidel sweeps (concentrations).
extern int32_t solver_dense_limit;
// Set from a signal handler: the run stops at the next step with exit code 1.
extern volatile int solver_stop_requested;
