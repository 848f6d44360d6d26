// The solver's run: reads the project, steps through the simulated period and writes the
// results file, the restart and exposure headers, and its log.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <sstream>

#include <Eigen/Dense>

#include "core/Disk.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/MoistAir.h"
#include "core/Printf.h"
#include "contaminants/Species.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "model/Prjpack.h"
#include "project/PrjRead.h"
#include "project/Prjinout.h"
#include "project/ProjectName.h"
#include "model/RunControl.h"
#include "results/SimFormat.h"
#include "results/SimParams.h"
#include "results/SimRun.h"
#include "solver/Solver.h"
#include "solver/SolverFilters.h"
#include "solver/SolverChecks.h"
#include "solver/SolverControls.h"
#include "solver/SolverBalance.h"
#include "solver/SolverInputs.h"
#include "solver/SolverProgress.h"
#include "solver/SolverReport.h"

std::atomic<int> solver_stop_requested{0};
int64_t (*solver_disk_free_hook)(const std::string& folder) = nullptr;
bool solver_airflow_reuse = true;
int64_t solver_airflow_reused = 0;
int64_t solver_weighed_steps = 0, solver_weighed_passes = 0, solver_split_steps = 0;

namespace {

// The results file's writes, gathered in a block that goes out with one fwrite when it is full
// and at the flush that ends the run's records (large writes cost the system least).
struct Writer {
    FILE* f = nullptr;
    bool ok = true;
    bool finite = true;  // false once a real beyond the single-precision range was written
    void bytes(const void* p, size_t n) {
        if (used + n > block.size()) {
            flush();
            if (n > block.size()) block.resize(std::max(n, 2 * block.size()));
        }
        std::memcpy(block.data() + used, p, n);
        used += n;
    }
    // n bytes of the block for the caller to fill (n at most the block's size).
    unsigned char* room(size_t n) {
        if (used + n > block.size()) flush();
        unsigned char* at = block.data() + used;
        used += n;
        return at;
    }
    void i32(int32_t v) { bytes(&v, 4); }
    void f32(double v) {
        float x = (float)v;
        if (!std::isfinite(x)) finite = false;
        bytes(&x, 4);
    }
    void i16(int16_t v) { bytes(&v, 2); }
    void flush() {
        if (used && ok && std::fwrite(block.data(), 1, used, f) != used) ok = false;
        used = 0;
    }

private:
    std::vector<unsigned char> block = std::vector<unsigned char>((size_t)1 << 20);
    size_t used = 0;
};

struct Period {
    SimHeader h;
    int32_t calc_step;
    int32_t layout;  // SimDateLayout
};

int32_t gcd(int32_t a, int32_t b) { return b == 0 ? a : gcd(b, a % b); }

// The header's period and steps from the run control; an empty message when they are valid.
// Transient runs cover the start to the stop date and time; a steady run is the one instant of
// the steady date and time; a cyclic run is the whole cyclic day.
std::string period_from_run_control(Period* p) {
    const RunControl& rc = run_control;
    SimHeader& h = p->h;
    if (rc.sim_af == 1 && rc.sim_mf == 1)
        return "invalid combination of flow/contaminant simulation methods: transient airflow with steady "
               "contaminants";
    p->layout = simulation_date_layout(rc.sim_af, rc.sim_mf);
    // The duct balance and the pressurization test are solved at the steady date and time.
    if (p->layout == DATES_NONE) p->layout = DATES_STEADY;
    if (p->layout == DATES_STEADY) {
        if (rc.date_st < 1 || rc.date_st > 365) return "the steady simulation date must lie in 1..365";
        if (rc.time_st < 0 || rc.time_st > SIM_DAY_SECONDS) return "the steady simulation time must lie within the day";
        h.start_day = rc.date_st;
        h.start_time = rc.time_st;
        if (h.start_time == SIM_DAY_SECONDS) {  // the same instant as 0:00 of the next day
            h.start_day = sim_next_day(h.start_day);
            h.start_time = 0;
        }
        h.end_day = h.start_day;
        h.end_time = h.start_time;
        h.dt = rc.t_list > 0 && SIM_DAY_SECONDS % rc.t_list == 0 && h.start_time % rc.t_list == 0
                   ? rc.t_list
                   : gcd(SIM_DAY_SECONDS, h.start_time);
        p->calc_step = h.dt;
        return "";
    }
    h.dt = rc.t_list;
    if (p->layout == DATES_CYCLIC) {
        h.start_day = h.end_day = rc.date_st;
        h.start_time = 0;
        h.end_time = SIM_DAY_SECONDS;
    } else {
        h.start_day = rc.date_0;
        h.start_time = rc.time_0;
        h.end_day = rc.date_1;
        h.end_time = rc.time_1;
    }
    if (h.dt <= 0 || SIM_DAY_SECONDS % h.dt != 0)
        return "the output time step must be above 0 and divide 24 hours";
    if (h.start_day < 1 || h.start_day > 365 || h.end_day < 1 || h.end_day > 365)
        return "the simulation days must lie in 1..365";
    if (h.start_time < 0 || h.start_time > SIM_DAY_SECONDS || h.end_time < 0 || h.end_time > SIM_DAY_SECONDS)
        return "the start and end times must lie within the day";
    if (h.start_time % h.dt || h.end_time % h.dt)
        return "the start and end times must be multiples of the output time step";
    if (h.start_day == h.end_day && h.end_time < h.start_time)
        return "the end time lies before the start time";
    if (h.start_time == SIM_DAY_SECONDS) {  // the same instant as 0:00 of the next day
        if (h.end_day == h.start_day) {     // ends at that instant too
            h.end_day = sim_next_day(h.end_day);
            h.end_time = 0;
        }
        h.start_day = sim_next_day(h.start_day);
        h.start_time = 0;
    }
    if (rc.t_step <= 0 || h.dt % rc.t_step != 0)
        return "the output time step must be a multiple of the calculation time step";
    p->calc_step = rc.t_step;
    return "";
}

// Maxima of one day, per record.
struct DayMaxima {
    std::vector<double> dP, flow, T, P, D, C;
    void reset(size_t links, size_t nodes, int ns) {
        dP.assign(links, 0.0);
        flow.assign(links, 0.0);
        T.assign(nodes, 0.0);
        P.assign(nodes, 0.0);
        D.assign(nodes, 0.0);
        C.assign(nodes * ns, 0.0);
    }
};

// What the airflow solution of a step reads and a step can change, taken after the step's
// conditions and controls: the outdoor air, every node's temperature, air, height, fixed
// pressure and non-trace mass fractions, every link's multiplier, schedule or control factor and
// wind pressure. A link's ends and law are the network's as it was built, fixed for the run. A
// step whose inputs equal those of the step solved last keeps that solution.
class AirflowInputs {
public:
    // True when the network's inputs equal those of the last solution; else they are kept as
    // the ones of the solution about to be found. One pass over the inputs, each set against
    // its kept value (bit for bit) in place.
    bool unchanged(const Network& net) {
        nontrace_.clear();
        for (int k = 0; Ctm && k < ctm_count; k++)
            if (Ctm[k] && Ctm[k]->nontrace) nontrace_.push_back(k);
        size_t count = 5 + 6 * net.nodes.size() + 3 * net.links.size();
        if (!nontrace_.empty())
            for (const SolverNode& n : net.nodes)
                for (int k : nontrace_) count += k < (int)n.C.size();
        bool same = valid_ && solver_airflow_reuse && last_.size() == count;
        last_.resize(count);
        KeptBits bits(last_);
        auto put = [&bits](double v) { bits.put(v); };
        const SolverWeather& w = net.weather;
        put(w.Ta);
        put(w.Pb);
        put(w.Ws);
        put(w.Wd);
        put(w.w);
        for (const SolverNode& n : net.nodes) {
            const bool fixed = n.kind == NODE_AMBIENT || !n.variable_pressure;
            put(n.T);
            put(n.rho);
            put(n.mu);
            put(n.z);
            put(fixed ? n.P : 0.0);
            put(fixed ? 1.0 : 0.0);
            for (int k : nontrace_)
                if (k < (int)n.C.size()) put(n.C[k]);
        }
        for (const SolverLink& l : net.links) {
            put(l.mult);
            put(l.wind);
            put(l.factor);
        }
        valid_ = true;
        return same && bits.differ == 0;
    }
    // The solution was not found: the next step solves.
    void forget() { valid_ = false; }
    // A print of the inputs of the last solution (0: none), which the restart file keeps.
    uint64_t print() const {
        if (!valid_) return 0;
        uint64_t h = 14695981039346656037ull;  // FNV-1a over the bits, 64-bit
        for (uint64_t v : last_)
            for (int b = 0; b < 64; b += 8) h = (h ^ ((v >> b) & 0xff)) * 1099511628211ull;
        return h ? h : 1;
    }

private:
    std::vector<uint64_t> last_;  // the inputs' bits
    std::vector<int> nontrace_;   // indices of the non-trace species
    bool valid_ = false;
};

struct PartStart;

class Run {
public:
    Run(Network& net, const Period& p, FILE* log)
        : net_(net), p_(p), log_(log), held_(network_held_nodes(net)), held_said_(net.nodes.size(), 0) {}

    // Steps through the period; writes when `w` is set. 0, 1 when stopped, or 2 on a fault
    // (an airflow or contaminant problem without a sound solution, a written value that is
    // not finite), its text in `fault`.
    int pass(Writer* w);
    std::string fault;
    // Where the written pass puts the state at the end of each whole day; none: nowhere.
    RestartWriter* restart_out = nullptr;
    // Goes on from a restart's state, taken into the network: its clock and day, and the day's
    // end found again from it (its conditions and the flows of its airflow solution). "" or why
    // the state cannot be taken.
    std::string resume(const RestartState& s);
    RestartState resumed;
    bool resuming = false;
    ReportFile* report = nullptr;  // the report nodes' values of every written step
    // The steps of the last pass whose densities varied during the step and a part of which, at
    // the smallest split, did not settle (keeping its best pass), and the largest relative
    // difference of a density they kept from that of their part's point.
    struct Limited {
        int64_t steps = 0;
        double density = 0;
    } limited;

private:
    int32_t day_type(int32_t day) const;
    bool airflow(int32_t day, int32_t day_type, int32_t time);
    // The step's outdoor air, conditions and controls, as the airflow reads them; "" or the fault.
    std::string airflow_inputs(int32_t day, int32_t day_type, int32_t time);
    // airflow_inputs with the last solution forgotten; false with `fault` set on a fault.
    bool step_inputs(int32_t day, int32_t day_type, int32_t time);
    // The airflow of the inputs set; false with `fault` set as airflow().
    // With `share` above 0 the solution stops at that share of the tolerance, unpolished, and
    // is not kept for a later step.
    bool airflow_solve(int32_t day, int32_t day_type, int32_t time, double share = 0);
    bool advance(double seconds, int32_t day, int32_t day_type, int32_t time_end);
    bool at_output(int32_t day, int32_t day_type, int32_t time);
    bool contaminant_step(int32_t day, int32_t time);
    // The contaminant step of `seconds` ending at the run's clock `end`; false with `fault` set.
    bool contaminant_step(int32_t day, int32_t time, double seconds, double end);
    // A contaminant step whose airflow and densities vary with the concentrations it reaches.
    bool varying_step(int32_t day, int32_t day_type, int32_t time);
    // A part of such a step: `seconds` ending at the run's clock `end`, from the network's state,
    // halved `splits` times already. False with `fault` set where no pass of a smallest part is
    // solved.
    bool varying_part(double seconds, double end, int splits, int32_t day, int32_t day_type, int32_t time);
    // After a part's first pass, from `from` with the densities `base` of its concentrations:
    // true where that pass stands (the network holds it), else false with the part's point
    // `theta` and first densities `rho` for its passes (see varying_step).
    bool first_pass_stands(const PartStart& from, const std::vector<double>& base, double seconds, double end,
                           int32_t day, int32_t day_type, int32_t time, double* theta, std::vector<double>* rho);
    // Whether the step was split, and whether a part of it reached the limit.
    bool step_split_ = false, step_limited_ = false;
    // The step's parts' flows each way, densities and points (see varying_step), weighed by their
    // seconds (see PartsMean).
    struct PartsMean {
        std::vector<double> forth, back, rho;  // sums of seconds times the value
        std::vector<double> first;             // the first part's values, all in one
        std::vector<char> varied;              // whether a later part's value differs from it
        double theta = 0;                      // the sum of seconds times the part's point
        bool any = false;
    } mean_;
    void mean_add(double seconds, double theta);
    // A step taken in parts ends as one contaminant step from its start with their means.
    void split_step_close(const PartStart& start, int32_t day, int32_t time);
    // Whether the air's density follows concentrations: those of water vapour and non-trace species.
    bool air_weighs_species() const;
    // Writes the step's records (or the day's maxima); true when a mass fraction lies above 1
    // (mass_fraction_above_one).
    bool write_step(Writer* w, int32_t day, int32_t day_type, int32_t time, bool maxima);

    Network& net_;
    const Period& p_;
    FILE* log_;
    double t_ = 0;  // s since the start of the run
    // Seconds of the calculation step ending at the instant the next inputs are taken for, whose
    // schedules they take; 0 at an instant no step ends at (the run's first, a later day's 0:00).
    int32_t span_ = 0;
    DayMaxima max_;
    MassFractionWatch watch_;
    AirflowInputs inputs_;
    // The instant whose airflow was found last. Its airflow holds for the instant until
    // something it reads changes: the contaminant step changes only concentrations, which it
    // reads through controls, water vapour and non-trace species.
    struct Instant {
        int32_t day = -1, day_type = -1, time = -1;
    } solved_;
    bool still_solved(int32_t day, int32_t day_type, int32_t time) const;
    // The instant up to which a contaminant step moved the species with the network's airflow
    // and densities as they stand: its records hold them.
    Instant moved_;
    // Whether the log has said that round-off kept an airflow from its tolerance.
    bool roundoff_said_ = false;
    // The nodes of known pressure but the ambient, and whether the log has named each one's air
    // out of balance.
    std::vector<int32_t> held_;
    std::vector<char> held_said_;
    // After an airflow solution: false with `fault` set where an air-handling system's node does
    // not balance; a WARNING, once per zone, where a zone whose pressure is held does not.
    bool held_balance(int32_t day, int32_t time);
    // An airflow was solved since the day's maxima last took the flows, pressures and air of the
    // network (a kept one holds the same values, bit for bit).
    bool fold_airflow_ = true;
};

int32_t day_type_of(int32_t day, int32_t start_day) {
    int32_t first = steady_weather.day_type;
    if (first < 1 || first > 7) return first >= 8 && first <= 12 ? first : 1;
    int32_t k = day >= start_day ? day - start_day : day + 365 - start_day;
    return (first - 1 + k) % 7 + 1;
}

// The day type that follows `type` after `days` days (a holiday type stays).
int32_t day_type_after(int32_t type, int32_t days) {
    if (type < 1 || type > 7) return type >= 8 && type <= 12 ? type : 1;
    return (type - 1 + days % 7 + 7) % 7 + 1;
}

std::string step_text(int32_t day, int32_t time) {
    return "on day " + std::to_string(day) + " at " + std::to_string(time) + " s";
}

// A weather file gives each of its days' type; else a restarted run continues the week of the
// restart day.
int32_t Run::day_type(int32_t day) const {
    if (const int32_t from_file = solver_outdoor_day_type(day)) return from_file;
    if (!resuming) return day_type_of(day, p_.h.start_day);
    return day_type_after(resumed.day_type, day >= resumed.day ? day - resumed.day : day + 365 - resumed.day);
}

bool roundoff_bound(const Network& net, double worst);

std::string Run::resume(const RestartState& s) {
    resumed = s;
    resuming = true;
    // The day's end: its conditions, the controls' outputs as they stand, and the temperatures and
    // densities they set.
    std::string bad = solver_outdoor_weather(&net_, s.day, SIM_DAY_SECONDS);
    network_conditions(&net_, s.day_type, SIM_DAY_SECONDS, p_.calc_step);
    if (bad.empty()) bad = solver_outdoor_wpc(&net_, s.day, SIM_DAY_SECONDS);
    if (!bad.empty()) return bad + " " + step_text(s.day, SIM_DAY_SECONDS);
    controls_outputs_apply(&net_, s.day);
    restart_air_apply(s, &net_);
    // The day's last airflow solution holds at the next instant where its inputs are those of the
    // day's end: its flows follow from its pressures and must balance as a solution does. Else
    // the next instant solves anew from its pressures, as the whole run does: where the air weighs
    // its species the last step's airflow weighed the air of its start, and a day may end with no
    // solution kept. Where the air does not, a solution of other inputs comes from no run.
    inputs_.unchanged(net_);
    const bool same = s.inputs != 0 && inputs_.print() == s.inputs;
    if (s.inputs != 0 && !same && !air_weighs_species())
        return s.record +
               " holds an airflow solution of other inputs than the network's at the end of its day";
    if (same) {
        const double worst = network_solution_at_pressures(&net_);
        if (!net_.converged && !roundoff_bound(net_, worst)) {
            double largest = 0;
            for (const SolverLink& l : net_.links) largest = std::max(largest, std::fabs(l.flow));
            char b[160];
            std::snprintf(b, sizeof b, "%g kg/s at %s, beyond the airflow's tolerance of %g kg/s", worst,
                          network_node_name(net_, net_.worst_node).c_str(),
                          net_.settings.abs_tolerance + net_.settings.rel_tolerance * largest);
            return s.record + " holds pressures whose flows do not balance: an imbalance of " + b;
        }
    } else {
        inputs_.forget();
    }
    // The solution's factorisation state as the day's solution left it.
    bool unknowns = false;
    for (const SolverNode& n : net_.nodes) unknowns = unknowns || restart_keeps_pressure(n);
    net_.linear.solved = unknowns;
    net_.linear.reusable = unknowns && net_.settings.method != 0 && net_.settings.linear == 0;
    net_.linear.outdoor_rho = unknowns ? net_.nodes.back().rho : 0;
    return "";
}

// How many times the round-off estimate of a network its sums may miss by.
constexpr double ROUNDOFF_REACH = 100;

// What the error line of an airflow that did not converge adds when the run control's tolerance
// lies below the round-off of the network: "" otherwise.
std::string roundoff_note(const Network& net) {
    double largest = 0;
    for (const SolverLink& l : net.links) largest = std::max(largest, std::fabs(l.flow));
    const double tolerance = net.settings.abs_tolerance + net.settings.rel_tolerance * largest;
    const double roundoff = network_roundoff(net);
    if (!(tolerance < roundoff)) return "";
    char b[192];
    std::snprintf(
        b, sizeof b,
        "; the tolerance %g kg/s lies below what double precision reaches for this network (about %g kg/s)",
        tolerance, roundoff);
    return b;
}

// Whether round-off keeps an airflow that did not converge from its tolerance: the tolerance
// lies below what double precision reaches for the network and the imbalance within a small
// multiple of it, the pressures finite.
bool roundoff_bound(const Network& net, double worst) {
    double largest = 0;
    for (const SolverLink& l : net.links) largest = std::max(largest, std::fabs(l.flow));
    const double tolerance = net.settings.abs_tolerance + net.settings.rel_tolerance * largest;
    const double roundoff = network_roundoff(net);
    for (const SolverNode& n : net.nodes)
        if (!std::isfinite(n.P)) return false;
    return std::isfinite(worst) && tolerance < ROUNDOFF_REACH * roundoff &&
           worst <= ROUNDOFF_REACH * roundoff;
}

bool Run::air_weighs_species() const {
    for (int k = 0; Ctm && k < ctm_count; k++)
        if (k == h2o_index || (Ctm[k] && Ctm[k]->nontrace)) return true;
    return false;
}

bool Run::still_solved(int32_t day, int32_t day_type, int32_t time) const {
    if (solved_.day != day || solved_.day_type != day_type || solved_.time != time || net_.controls) return false;
    return !air_weighs_species();
}

bool Run::step_inputs(int32_t day, int32_t day_type, int32_t time) {
    solved_ = Instant{};
    const std::string bad = airflow_inputs(day, day_type, time);
    if (!bad.empty()) {
        inputs_.forget();
        fault = bad + " " + step_text(day, time);
        return false;
    }
    return true;
}

// The airflow of a step; false with `fault` set when the network cannot balance or the
// solution does not converge within the run control's limits.
bool Run::airflow(int32_t day, int32_t day_type, int32_t time) {
    return step_inputs(day, day_type, time) && airflow_solve(day, day_type, time);
}

std::string Run::airflow_inputs(int32_t day, int32_t day_type, int32_t time) {
    std::string bad = solver_outdoor_weather(&net_, day, time);
    network_conditions(&net_, day_type, time, span_);
    if (bad.empty()) bad = solver_outdoor_wpc(&net_, day, time);
    if (bad.empty()) bad = controls_step(&net_, t_, day, time);
    if (bad.empty() && !net_.plan.systems.empty()) network_systems_warn(net_, log_, step_text(day, time));
    return bad;
}

bool Run::airflow_solve(int32_t day, int32_t day_type, int32_t time, double share) {
    solved_ = Instant{};
    // Inputs equal to those of the last solution passed its pose check and keep it.
    if (inputs_.unchanged(net_)) {
        solver_airflow_reused++;
        solved_ = Instant{day, day_type, time};
        return true;
    }
    const std::string bad = network_pose_check(net_);
    if (!bad.empty()) {
        inputs_.forget();
        fault = bad + " " + step_text(day, time);
        return false;
    }
    double worst = network_airflow(&net_, share);
    if (share > 0) inputs_.forget();
    if (!net_.converged && roundoff_bound(net_, worst)) {
        // Round-off keeps the sums from the tolerance: the best solution reached stands.
        if (!roundoff_said_ && log_)
            std::fprintf(
                log_,
                "the airflow balances to %g kg/s at best %s (round-off of the flows' sums), above the "
                "tolerance; the run goes on with the best solution reached where this happens\n",
                worst, step_text(day, time).c_str());
        roundoff_said_ = true;
        net_.converged = true;
        net_.linear.solved = true;
    }
    if (!net_.converged) {
        inputs_.forget();
        char b[64];
        std::snprintf(b, sizeof b, "%g", worst);
        fault = "airflow not converged " + step_text(day, time) + " after " +
                std::to_string(net_.newton_iterations) + " iterations: imbalance " + b + " kg/s at " +
                network_node_name(net_, net_.worst_node);
        fault += roundoff_note(net_);
        return false;
    }
    if (!held_.empty() && !held_balance(day, time)) {
        inputs_.forget();
        return false;
    }
    solved_ = Instant{day, day_type, time};
    fold_airflow_ = true;
    return true;
}

bool Run::held_balance(int32_t day, int32_t time) {
    for (const HeldImbalance& m : network_held_imbalances(net_, held_)) {
        if (network_system_node(net_, m.node)) {
            fault = "the flows of an air-handling system's node do not balance " + step_text(day, time) + ": " +
                    held_imbalance_text(net_, m);
            return false;
        }
        if (held_said_[(size_t)m.node]) continue;
        held_said_[(size_t)m.node] = 1;
        if (log_)
            std::fprintf(log_,
                         "WARNING: %s %s, its pressure held: the air it takes in or gives beyond its flows has "
                         "no source in the model\n",
                         held_imbalance_text(net_, m).c_str(), step_text(day, time).c_str());
    }
    return true;
}

// Every calculation step up to time_end advances the controls and the airflow, and the
// contaminants when they are simulated in time.
bool Run::advance(double seconds, int32_t day, int32_t day_type, int32_t time_end) {
    if (seconds <= 0) return true;
    const int mf = run_control.sim_mf;
    const bool contaminants = mf == 2 || mf == 3;
    int32_t steps = (int32_t)std::lround(seconds / p_.calc_step);
    span_ = p_.calc_step;
    for (int32_t s = 1; s <= steps; s++) {
        int32_t time = time_end - (steps - s) * p_.calc_step;
        t_ += p_.calc_step;
        // Without contaminants the output instant's airflow is the one at_output solves.
        if (!contaminants && s == steps) continue;
        if (solver_stop_requested) return false;
        // Where the air weighs its species and its density varies during the step, the step
        // takes its airflow itself; else the airflow weighs the air of the step's start.
        if (contaminants && air_weighs_species() && run_control.tsdens) {
            if (!varying_step(day, day_type, time)) return false;
            continue;
        }
        if (!airflow(day, day_type, time)) return false;
        if (contaminants && !contaminant_step(day, time)) return false;
    }
    return true;
}

// The contaminant step ending at `time` with the airflow at hand; false with `fault` set.
bool Run::contaminant_step(int32_t day, int32_t time) {
    return contaminant_step(day, time, p_.calc_step, t_);
}

bool Run::contaminant_step(int32_t day, int32_t time, double seconds, double end) {
    moved_ = solved_;
    if (network_contaminant_step(&net_, seconds, end)) return true;
    fault = "contaminant balance without a sound solution " + step_text(day, time);
    const std::vector<HeldImbalance> miss = network_held_imbalances(net_, held_);
    const std::string where =
        miss.empty() ? network_contaminant_fault(net_) : held_imbalance_text(net_, miss.front());
    if (!where.empty()) fault += ": " + where;
    return false;
}

// The relative difference at which the densities a step moved its species with agree with those
// of the concentrations it reached: ten times the airflow's relative tolerance, at most 1e-4.
double density_tolerance(const AirflowSettings& set) {
    return std::min(1e-4, std::max(10 * set.rel_tolerance, 1e-13));
}

// The passes before that an update of the densities draws on.
constexpr size_t MEMORY = 6;

// The passes without a better one after which a part's passes have stalled.
constexpr int STALL = 3;

// How many times a step whose passes do not settle is halved at most: its smallest parts are
// 1/64 of it.
constexpr int SPLITS = 6;

// The weights g that make sum_j g_j columns[j] closest to `target` (least squares, by the normal
// equations with a little of each diagonal added; a column the others already give drops out);
// none without columns.
std::vector<double> least_squares(const std::vector<std::vector<double>>& columns, const std::vector<double>& target) {
    const Eigen::Index m = (Eigen::Index)columns.size(), n = (Eigen::Index)target.size();
    Eigen::MatrixXd c(n, m);
    for (Eigen::Index j = 0; j < m; j++) c.col(j) = Eigen::Map<const Eigen::VectorXd>(columns[(size_t)j].data(), n);
    Eigen::MatrixXd a = c.transpose() * c;
    a.diagonal() *= 1 + 1e-10;
    const Eigen::VectorXd solved = a.ldlt().solve(c.transpose() * Eigen::Map<const Eigen::VectorXd>(target.data(), n));
    std::vector<double> g((size_t)m);
    for (Eigen::Index j = 0; j < m; j++) g[(size_t)j] = std::isfinite(solved[j]) ? solved[j] : 0.0;
    return g;
}

// What a part of a varying-density step starts from: the concentrations of every node but the
// outdoor air, the sources' and filters' state, and the pressures a dropped pass goes back to.
struct PartStart {
    std::vector<double> C, P, loads;
    SourceState sources;
    bool solved = false;
};

void part_save(const Network& net, PartStart* s) {
    s->C.clear();
    s->P.clear();
    for (size_t i = 0; i + 1 < net.nodes.size(); i++) {
        const SolverNode& n = net.nodes[i];
        s->C.insert(s->C.end(), n.C.begin(), n.C.end());
    }
    for (const SolverNode& n : net.nodes) s->P.push_back(n.P);
    s->sources = net.sources;
    solver_filters_save(net, &s->loads);
    s->solved = net.linear.solved;
}

// The part's start again, but for the pressures.
void part_restore(const PartStart& s, Network* net) {
    const double* c = s.C.data();
    for (size_t i = 0; i + 1 < net->nodes.size(); i++) {
        SolverNode& n = net->nodes[i];
        std::copy(c, c + n.C.size(), n.C.begin());
        c += n.C.size();
    }
    net->sources = s.sources;
    if (!s.loads.empty()) solver_filters_load(net, s.loads.data(), s.loads.size());
}

// The concentrations of every node but the outdoor air, side by side (as PartStart's).
void node_concentrations(const Network& net, std::vector<double>* C) {
    C->clear();
    for (size_t i = 0; i + 1 < net.nodes.size(); i++) C->insert(C->end(), net.nodes[i].C.begin(), net.nodes[i].C.end());
}

// Per node, the densities of the concentrations (1 - theta) C0 + theta C1, C0 those of the part's
// start and C1 those the network holds (the outdoor air's as they stand); the network's
// concentrations are left as they stand and its densities as those.
void point_densities(const PartStart& s, double theta, Network* net, std::vector<double>* rho) {
    std::vector<double> end;
    node_concentrations(*net, &end);
    const double* c = s.C.data();
    for (size_t i = 0; i + 1 < net->nodes.size(); i++) {
        SolverNode& n = net->nodes[i];
        for (size_t k = 0; k < n.C.size(); k++) n.C[k] = c[k] + theta * (n.C[k] - c[k]);
        c += n.C.size();
    }
    network_densities(net);
    const double* e = end.data();
    for (size_t i = 0; i < net->nodes.size(); i++) {
        SolverNode& n = net->nodes[i];
        (*rho)[i] = n.rho;
        if (i + 1 == net->nodes.size()) break;
        std::copy(e, e + n.C.size(), n.C.begin());
        e += n.C.size();
    }
}

// A link's flow each way: `forth` (>= 0) and `back` (<= 0).
void link_each_way(const SolverLink& l, double* forth, double* back) {
    double parts[2];
    const int count = link_flow_parts(l, parts);
    *forth = *back = 0;
    for (int k = 0; k < count; k++) *(parts[k] > 0 ? forth : back) += parts[k];
}

// A link's flows from its flow each way.
void link_each_way_set(SolverLink& l, double forth, double back) {
    l.flow = forth + back;
    l.flow_back = forth != 0 && back != 0 ? back : 0.0;
}

// Per link its flow each way, side by side.
void link_flows_save(const Network& net, std::vector<double>* f) {
    f->resize(2 * net.links.size());
    for (size_t i = 0; i < net.links.size(); i++) link_each_way(net.links[i], &(*f)[2 * i], &(*f)[2 * i + 1]);
}

// The links' flows each way (1 - w) a + w b, a and b as link_flows_save gives them.
void link_flows_set(Network* net, const std::vector<double>& a, const std::vector<double>& b, double w) {
    for (size_t i = 0; i < net->links.size(); i++)
        link_each_way_set(net->links[i], a[2 * i] + w * (b[2 * i] - a[2 * i]),
                          a[2 * i + 1] + w * (b[2 * i + 1] - a[2 * i + 1]));
}

// A point of a step whose single step comes closer to the step's path than that of its start's
// densities by less than this factor leaves the start's densities in place (see step_point).
constexpr double POINT_GAIN = 0.4;

// A step moves its flows with the densities of its start where none of its densities moves by
// more than this many times the density tolerance.
constexpr double POINT_MOVE = 10;

// The point theta of a part whose densities its flows take, from its start (0) to its middle
// (1/2): the one whose step comes closest to `path`, the result at theta taken as c0 + theta (c1 -
// c0) from c0 and c1, the results of the start's and of the end's densities; least squares, each
// species that weighs in the air's density in units of its largest change over the part from
// `start` (a trace species, or one without a molar mass, does not move the densities the point is
// chosen for and has no weight). A species whose largest change is within single precision of its
// largest concentration does not change: its round-off (the polished airflow's imbalance it
// carries) has no weight, nor its moves at the end's densities, which the unpolished airflow's
// imbalance makes. 0 where the densities do not move the result, or where the step at theta misses
// the path by more than POINT_GAIN times the miss at 0.
double step_point(const std::vector<double>& start, const std::vector<double>& c0, const std::vector<double>& c1,
                  const std::vector<double>& path, int species) {
    if (species <= 0) return 0;
    const size_t ns = (size_t)species;
    std::vector<double> scale(ns, 0.0), most(ns, 0.0);
    for (size_t i = 0; i < c0.size(); i++) {
        scale[i % ns] = std::max(scale[i % ns], std::fabs(c0[i] - start[i]));
        most[i % ns] = std::max({most[i % ns], std::fabs(start[i]), std::fabs(c0[i])});
    }
    for (size_t k = 0; k < ns; k++)
        if (!species_weighs((int)k) || scale[k] <= FLT_EPSILON * most[k]) scale[k] = 0;
    double dd = 0, dr = 0, rr = 0;
    for (size_t i = 0; i < c0.size(); i++) {
        const double s = scale[i % ns];
        if (!(s > 0)) continue;
        const double d = (c1[i] - c0[i]) / s, r = (path[i] - c0[i]) / s;
        dd += d * d;
        dr += d * r;
        rr += r * r;
    }
    if (!(dd > 0) || !std::isfinite(dr / dd)) return 0;
    const double theta = std::clamp(dr / dd, 0.0, 0.5);
    const double miss = rr - 2 * theta * dr + theta * theta * dd;
    return miss <= POINT_GAIN * POINT_GAIN * rr ? theta : 0;
}

// The step iterates its airflow and its air's densities within the door regimes of its start:
// each door is held one way or both ways as the densities of the start's concentrations give it
// (the airflow of the step with the density of its start takes the same), so that the passes
// seek a fixed point that exists. The step's flows weigh the air of a point theta of it, from its
// start (0) to its middle (1/2): the densities of (1 - theta) C0 + theta C1, C0 the start's
// concentrations and C1 those the step reaches. A single implicit step errs by its own weighting
// as well as by the change of its flows over the step, and the two add up or cancel as the network
// goes: theta is the point whose step comes closest to the step's path (step_point). The first
// pass takes the densities of the start's concentrations; where they move by at most POINT_MOVE
// times the density tolerance, it stands. Else a second pass takes the densities of what the first
// reached (its airflow within the tolerance, unpolished), and the path is the step in halves with
// the flows and densities moving from the first's to the second's, extrapolated by their
// difference from the second's (Richardson). At theta 0 the first pass stands. Else each pass
// solves the airflow of the densities it takes and moves the species with it from the step's
// start; the step holds at the first pass whose densities agree with those of its point
// (density_tolerance). The next pass moves the densities toward those reached by the run
// control's relaxation factor, less the combination of the last passes' moves that best cancels
// the difference they leave (Anderson's multisecant update). A step whose passes stall (STALL
// passes without a better one) or reach the run control's limit unsettled, or one of whose passes
// cannot be solved, is taken again in halves, each the same way (the feedback of a part's
// concentrations on its flows shrinks with the part), down to SPLITS halvings; a part still
// unsettled there keeps its best pass and is at the limit.
bool Run::varying_step(int32_t day, int32_t day_type, int32_t time) {
    solver_weighed_steps++;
    if (!step_inputs(day, day_type, time)) return false;
    // The doors' regimes of the start hold for the step; a solution of other regimes is not kept.
    network_door_regimes_hold(&net_, true);
    inputs_.forget();
    struct Release {
        Network& net;
        AirflowInputs& inputs;
        ~Release() {
            network_door_regimes_hold(&net, false);
            inputs.forget();
        }
    } release{net_, inputs_};
    step_split_ = step_limited_ = false;
    mean_.any = false;
    PartStart start;
    part_save(net_, &start);
    if (!varying_part(p_.calc_step, t_, 0, day, day_type, time)) return false;
    solver_split_steps += step_split_;
    if (step_split_) split_step_close(start, day, time);
    return true;
}

bool Run::first_pass_stands(const PartStart& from, const std::vector<double>& base, double seconds, double end,
                            int32_t day, int32_t day_type, int32_t time, double* theta, std::vector<double>* rho) {
    const size_t nn = net_.nodes.size();
    const int ns = net_.species;
    std::vector<double> c0, c1, path, f0, f1, rho1(nn);
    node_concentrations(net_, &c0);
    point_densities(from, 1, &net_, &rho1);
    double moved = 0;
    for (size_t i = 0; i < nn; i++) {
        moved = std::max(moved, std::fabs(rho1[i] - base[i]) / base[i]);
        net_.nodes[i].rho = base[i];
    }
    if (!(moved > POINT_MOVE * density_tolerance(net_.settings))) return true;
    // The first pass's state, to go back to.
    PartStart first;
    part_save(net_, &first);
    link_flows_save(net_, &f0);
    std::vector<double> first_links;
    for (const SolverLink& l : net_.links) first_links.insert(first_links.end(), {l.flow, l.flow_back, l.dP, l.dflow});
    const bool first_converged = net_.converged;
    const AirflowInputs first_inputs = inputs_;
    const Instant first_solved = solved_, first_moved = moved_;
    // The second pass, and the step in halves.
    part_restore(from, &net_);
    solver_weighed_passes++;
    for (size_t i = 0; i < nn; i++) net_.nodes[i].rho = rho1[i];
    bool solved = airflow_solve(day, day_type, time, 1) && contaminant_step(day, time, seconds, end);
    fault.clear();
    if (solved) {
        node_concentrations(net_, &c1);
        link_flows_save(net_, &f1);
        part_restore(from, &net_);
        for (int k = 1; k <= 2 && solved; k++) {
            const double w = 0.5 * k;
            link_flows_set(&net_, f0, f1, w);
            for (size_t i = 0; i < nn; i++) net_.nodes[i].rho = base[i] + w * (rho1[i] - base[i]);
            solved = network_contaminant_step(&net_, 0.5 * seconds, end - (2 - k) * 0.5 * seconds);
        }
        node_concentrations(net_, &path);
        for (size_t i = 0; i < path.size(); i++) path[i] += path[i] - c1[i];
    }
    *theta = solved ? step_point(from.C, c0, c1, path, ns) : 0;
    if (*theta > 0) {
        // The densities of the point, the result at theta taken as between c0 and c1.
        size_t at = 0;
        for (size_t i = 0; i + 1 < nn; i++)
            for (double& c : net_.nodes[i].C) {
                c = c0[at] + *theta * (c1[at] - c0[at]);
                at++;
            }
        point_densities(from, *theta, &net_, rho);
        return false;
    }
    part_restore(first, &net_);
    for (size_t i = 0; i < nn; i++) {
        net_.nodes[i].P = first.P[i];
        net_.nodes[i].rho = base[i];
    }
    for (size_t i = 0; i < net_.links.size(); i++) {
        SolverLink& l = net_.links[i];
        l.flow = first_links[4 * i];
        l.flow_back = first_links[4 * i + 1];
        l.dP = first_links[4 * i + 2];
        l.dflow = first_links[4 * i + 3];
    }
    net_.converged = first_converged;
    net_.linear.solved = first.solved;
    inputs_ = first_inputs;
    solved_ = first_solved;
    moved_ = first_moved;
    return true;
}

bool Run::varying_part(double seconds, double end, int splits, int32_t day, int32_t day_type, int32_t time) {
    PartStart from;
    part_save(net_, &from);
    const size_t nn = net_.nodes.size();
    std::vector<double> base(nn), rho(nn), reached(nn), off(nn), off_before, rho_before, best;
    network_densities(&net_);
    for (size_t i = 0; i < nn; i++) rho[i] = base[i] = net_.nodes[i].rho;
    const int limit = std::max(2, (int)run_control.tsmaxi);
    const double tolerance = density_tolerance(net_.settings);
    const double relax = run_control.tsrelax;
    std::vector<std::vector<double>> moves, changes;  // of the last passes: densities, differences
    double best_worst = HUGE_VAL, worst = HUGE_VAL, theta = 0;
    int best_pass = 0;
    // The pass whose airflow and contaminant step the network holds.
    const auto take = [&]() {
        solver_weighed_passes++;
        for (size_t i = 0; i < nn; i++) net_.nodes[i].rho = rho[i];
        if (!airflow_solve(day, day_type, time) || !contaminant_step(day, time, seconds, end)) {
            // Dropped: the next solution starts from the part's start.
            for (size_t i = 0; i < nn; i++) net_.nodes[i].P = from.P[i];
            net_.linear.solved = from.solved;
            return false;
        }
        point_densities(from, theta, &net_, &reached);
        worst = 0;
        for (size_t i = 0; i < nn; i++) {
            off[i] = reached[i] - rho[i];
            worst = std::max(worst, std::fabs(off[i]) / rho[i]);
            net_.nodes[i].rho = rho[i];
        }
        if (!(worst < HUGE_VAL)) worst = HUGE_VAL;
        return true;
    };
    const auto kept = [&]() {
        mean_add(seconds, theta);
        return true;
    };
    bool holds = take();  // whether the network holds the last pass
    if (holds) {
        if (first_pass_stands(from, base, seconds, end, day, day_type, time, &theta, &rho)) return kept();
        part_restore(from, &net_);
        holds = take();
    }
    for (int pass = 1; holds; pass++) {
        if (worst <= tolerance) return kept();
        if (worst < best_worst) {
            best = rho;
            best_worst = worst;
            best_pass = pass;
        }
        if (worst == HUGE_VAL || pass >= limit || pass - best_pass >= STALL) break;
        // The next densities: relaxed toward those reached, less the combination of the last
        // passes' changes that best cancels the difference (Anderson's multisecant update).
        if (!off_before.empty()) {
            if (moves.size() == MEMORY) {
                moves.erase(moves.begin());
                changes.erase(changes.begin());
            }
            moves.emplace_back(nn);
            changes.emplace_back(nn);
            for (size_t i = 0; i < nn; i++) {
                moves.back()[i] = rho[i] - rho_before[i];
                changes.back()[i] = off[i] - off_before[i];
            }
        }
        off_before = off;
        rho_before = rho;
        const std::vector<double> gamma = least_squares(changes, off);
        for (size_t i = 0; i < nn; i++) {
            double next = rho[i] + relax * off[i];
            for (size_t j = 0; j < gamma.size(); j++) next -= gamma[j] * (moves[j][i] + relax * changes[j][i]);
            rho[i] = next;
        }
        part_restore(from, &net_);
        holds = take();
    }
    if (splits < SPLITS) {
        step_split_ = true;
        fault.clear();
        part_restore(from, &net_);
        if (!varying_part(0.5 * seconds, end - 0.5 * seconds, splits + 1, day, day_type, time)) return false;
        return varying_part(0.5 * seconds, end, splits + 1, day, day_type, time);
    }
    // At the smallest part: its best pass, or the fault of its last where none could be solved.
    if (best.empty()) return false;
    fault.clear();
    if (!holds || rho != best) {
        rho = best;
        part_restore(from, &net_);
        if (!take()) return false;
    }
    limited.steps += !step_limited_;
    limited.density = std::max(limited.density, worst);
    if (!step_limited_ && log_)
        std::fprintf(log_,
                     "WARNING: the density varying during the step did not settle %s: a part of %g s kept a "
                     "pass whose densities differ from those of its point in the part by %g of them\n",
                     step_text(day, time).c_str(), seconds, worst);
    step_limited_ = true;
    return kept();
}

// Per link its flow each way and per node its density, as the network holds them after a part of
// `seconds`, and the part's point `theta`, added to the step's sums.
void Run::mean_add(double seconds, double theta) {
    const size_t nl = net_.links.size(), nn = net_.nodes.size();
    PartsMean& m = mean_;
    const bool first = !m.any;
    if (first) {
        m.forth.assign(nl, 0.0);
        m.back.assign(nl, 0.0);
        m.rho.assign(nn, 0.0);
        m.first.resize(2 * nl + nn);
        m.varied.assign(2 * nl + nn, 0);
        m.theta = 0;
        m.any = true;
    }
    m.theta += seconds * theta;
    auto note = [&](size_t at, double v) {
        if (first)
            m.first[at] = v;
        else if (v != m.first[at])
            m.varied[at] = 1;
    };
    for (size_t i = 0; i < nl; i++) {
        double forth, back;
        link_each_way(net_.links[i], &forth, &back);
        m.forth[i] += seconds * forth;
        m.back[i] += seconds * back;
        note(2 * i, forth);
        note(2 * i + 1, back);
    }
    for (size_t i = 0; i < nn; i++) {
        m.rho[i] += seconds * net_.nodes[i].rho;
        note(2 * nl + i, net_.nodes[i].rho);
    }
}

// The step's records hold the flows and densities its species moved with; its parts' end has the
// last part's. The step is taken again as one contaminant step from its start with each link's
// flows each way the means of its parts' (the means of balanced airflows balance), so that every
// zone's balance closes from the records, and with the densities of the parts' mean point theta:
// from the parts' mean densities, each pass takes those of (1 - theta) times the start's
// concentrations and theta times those it reached until they agree (density_tolerance) or the run
// control's limit of passes is reached. Where no such step can be solved, the parts' result
// stands, with a WARNING.
void Run::split_step_close(const PartStart& start, int32_t day, int32_t time) {
    const size_t nl = net_.links.size(), nn = net_.nodes.size();
    const PartsMean& m = mean_;
    if (!m.any) return;
    PartStart ended;
    part_save(net_, &ended);
    std::vector<double> flows(2 * nl), rho(nn), used(nn), reached(nn);
    for (size_t i = 0; i < nl; i++) {
        flows[2 * i] = net_.links[i].flow;
        flows[2 * i + 1] = net_.links[i].flow_back;
    }
    for (size_t i = 0; i < nn; i++) rho[i] = net_.nodes[i].rho;
    const double whole = p_.calc_step, theta = m.theta / whole;
    auto mean = [&](size_t at, double sum) { return m.varied[at] ? sum / whole : m.first[at]; };
    for (size_t i = 0; i < nl; i++)
        link_each_way_set(net_.links[i], mean(2 * i, m.forth[i]), mean(2 * i + 1, m.back[i]));
    for (size_t i = 0; i < nn; i++) used[i] = mean(2 * nl + i, m.rho[i]);
    const int limit = std::max(2, (int)run_control.tsmaxi);
    const double tolerance = density_tolerance(net_.settings);
    double worst = HUGE_VAL;
    for (int pass = 1;; pass++) {
        part_restore(start, &net_);
        for (size_t i = 0; i < nn; i++) net_.nodes[i].rho = used[i];
        if (!network_contaminant_step(&net_, whole, t_)) {
            worst = -1;
            break;
        }
        point_densities(start, theta, &net_, &reached);
        worst = 0;
        for (size_t i = 0; i < nn; i++) {
            worst = std::max(worst, std::fabs(reached[i] - used[i]) / used[i]);
            net_.nodes[i].rho = used[i];
        }
        if (!(worst > tolerance) || pass >= limit) break;
        used.swap(reached);
    }
    if (worst >= 0 && worst <= tolerance) return;
    if (worst >= 0) {
        limited.steps += !step_limited_;
        limited.density = std::max(limited.density, worst);
        if (!step_limited_ && log_)
            std::fprintf(
                log_,
                "WARNING: the density varying during the step did not settle %s: a part of %g s kept a "
                "pass whose densities differ from those of its point in the part by %g of them\n",
                step_text(day, time).c_str(), whole, worst);
        step_limited_ = true;
        return;
    }
    part_restore(ended, &net_);
    for (size_t i = 0; i < nl; i++) {
        net_.links[i].flow = flows[2 * i];
        net_.links[i].flow_back = flows[2 * i + 1];
    }
    for (size_t i = 0; i < nn; i++) net_.nodes[i].rho = rho[i];
    if (log_)
        std::fprintf(
            log_,
            "WARNING: the step taken in parts %s has no contaminant balance over the whole step; its "
            "records hold its last part's flows and densities\n",
            step_text(day, time).c_str());
}

bool Run::at_output(int32_t day, int32_t day_type, int32_t time) {
    // The instant's records hold the airflow and densities the step that ends there moved its
    // species with.
    const bool moved = moved_.day == day && moved_.day_type == day_type && moved_.time == time;
    if (!moved && !still_solved(day, day_type, time) && !airflow(day, day_type, time)) return false;
    if (run_control.sim_mf == 1) {
        std::string bad = network_steady_contaminant_check(net_, t_);
        if (!bad.empty()) {
            fault = bad + " " + step_text(day, time);
            return false;
        }
        if (!network_contaminant_step(&net_, 0, t_)) {
            fault = "contaminant balance without a sound solution " + step_text(day, time);
            const std::string where = network_contaminant_fault(net_);
            if (!where.empty()) fault += ": " + where;
            return false;
        }
    }
    return true;
}

bool Run::write_step(Writer* w, int32_t day, int32_t day_type, int32_t time, bool maxima) {
    const SimHeader& h = p_.h;
    const int ns = net_.species;
    const SolverNode& amb = net_.nodes.back();
    // A real as the file holds it; a value beyond single precision marks the step.
    bool finite = true;
    auto real = [&finite](double v) {
        const float x = (float)v;
        if (!std::isfinite(x)) finite = false;
        return x;
    };
    SimTimeRecord t{(int16_t)day, (int16_t)day_type, time, real(net_.weather.Ta), real(net_.weather.Pb),
                    real(net_.weather.Ws), real(net_.weather.Wd)};
    w->bytes(&t, sizeof t);
    bool above = false;
    for (int k = 0; k < ns; k++) {
        w->f32(amb.C[k]);
        if (mass_fraction_above_one(amb.C[k])) above = true;
    }
    const size_t nl = net_.links.size(), nn = net_.nodes.size() - 1;
    // The records of a step, and the day's maxima taken in the same pass.
    const bool fold = !maxima && fold_airflow_;
    if (!maxima) fold_airflow_ = false;
    if (h.pfsave || fold)
        for (size_t i = 0; i < nl; i++) {
            const SolverLink& l = net_.links[i];
            double parts[2];
            const int count = link_flow_parts(l, parts);
            if (h.pfsave) {
                const SimPathRecord r{(int32_t)i + 1, real(maxima ? max_.dP[i] : l.dP),
                                      real(maxima ? max_.flow[i] : parts[0]), real(maxima ? 0.0 : parts[1])};
                std::memcpy(w->room(sizeof r), &r, sizeof r);
            }
            if (!fold) continue;
            max_.dP[i] = std::max(max_.dP[i], std::fabs((double)(float)l.dP));
            for (int k = 0; k < count; k++) max_.flow[i] = std::max(max_.flow[i], std::fabs((double)(float)parts[k]));
        }
    if (h.zfsave || fold)
        for (size_t i = 0; i < nn; i++) {
            const SolverNode& n = net_.nodes[i];
            if (h.zfsave) {
                const SimZoneRecord r{(int32_t)i + 1, real(maxima ? max_.T[i] : n.T),
                                      real(maxima ? max_.P[i] : n.P), real(maxima ? max_.D[i] : n.rho)};
                std::memcpy(w->room(sizeof r), &r, sizeof r);
            }
            if (!fold) continue;
            max_.T[i] = std::max(max_.T[i], n.T);
            max_.P[i] = std::max(max_.P[i], std::fabs(n.P));
            max_.D[i] = std::max(max_.D[i], n.rho);
        }
    if (h.zcsave || !maxima) {
        const size_t record = (1 + (size_t)ns) * sizeof(float);
        for (size_t i = 0; i < nn; i++) {
            const std::vector<double>& C = net_.nodes[i].C;
            double* top = max_.C.data() + i * ns;
            if (h.zcsave) {
                unsigned char* at = w->room(record);
                const int32_t nr = (int32_t)i + 1;
                std::memcpy(at, &nr, sizeof nr);
                for (int k = 0; k < ns; k++) {
                    const float x = real(maxima ? top[k] : C[k]);
                    std::memcpy(at + 4 + 4 * (size_t)k, &x, sizeof x);
                }
            }
            if (maxima) continue;
            for (int k = 0; k < ns; k++) {
                top[k] = std::max(top[k], C[k]);
                if (mass_fraction_above_one(C[k])) above = true;
            }
        }
    }
    if (!finite) w->finite = false;
    return above;
}

int Run::pass(Writer* w) {
    const SimHeader& h = p_.h;
    t_ = resuming ? resumed.clock : 0;
    limited = Limited{};
    solved_ = Instant{};
    moved_ = Instant{};
    int32_t day = h.start_day;
    int32_t last_time = h.start_time;
    bool first = true;
    for (;;) {
        const int32_t day_type = this->day_type(day);
        const int32_t N = sim_day_last_step(h, day);
        const int32_t t0 = day == h.start_day ? h.start_time : 0;
        max_.reset(net_.links.size(), net_.nodes.size() - 1, net_.species);
        fold_airflow_ = true;
        int32_t time = t0;
        for (int32_t ti = 0; ti <= N; ti++) {
            if (solver_stop_requested) return 1;
            time = t0 + ti * h.dt;
            // Step 0 of a later day is the instant of the day before's last step.
            if (!first && !(ti == 0 && day != h.start_day) && !advance(time - last_time, day, day_type, time))
                return solver_stop_requested ? 1 : 2;
            span_ = first || (ti == 0 && day != h.start_day) ? 0 : p_.calc_step;
            first = false;
            if (!at_output(day, day_type, time)) return 2;
            solver_progress_at(day, time);
            if (w) {
                // The records' pass finds the mass fractions above 1 the watch names.
                if (write_step(w, day, day_type, time, false)) watch_.check(net_, day, time, log_);
                if (report) report->step(net_, day, time);
            }
            if (w && !w->finite) {
                fault = "a result is not finite " + step_text(day, time);
                return 2;
            }
            last_time = time;
        }
        if (time == SIM_DAY_SECONDS && w && restart_out)
            restart_out->add(restart_state_of(net_, day, t_, inputs_.print()));
        if (w) write_step(w, day, day_type, time, true);
        if (w && !w->finite) {
            fault = "a result is not finite " + step_text(day, time);
            return 2;
        }
        last_time = 0;
        if (day == h.end_day) break;
        day = sim_next_day(day);
    }
    return 0;
}

void summary_write(Writer& w, const Network& net) {
    for (const SolverNode& n : net.nodes)
        w.i32(n.kind == NODE_AMBIENT    ? SIM_NODE_ZONE
              : n.kind == NODE_ZONE     ? SIM_NODE_ZONE
              : n.kind == NODE_JUNCTION ? SIM_NODE_JUNCTION
                                        : SIM_NODE_TERMINAL);
    for (const SolverNode& n : net.nodes) w.i32(n.kind == NODE_AMBIENT ? 0 : n.number);
    // Contaminant nodes: the airflow nodes in the same order.
    for (const SolverNode& n : net.nodes)
        w.i32(n.kind == NODE_AMBIENT || n.kind == NODE_ZONE ? SIM_NODE_ZONE
              : n.kind == NODE_JUNCTION                     ? SIM_NODE_JUNCTION
                                                            : SIM_NODE_TERMINAL);
    for (const SolverNode& n : net.nodes) w.i32(n.kind == NODE_AMBIENT ? 0 : n.number);
    for (const SolverLink& l : net.links) w.i32(l.kind);
    for (const SolverLink& l : net.links) w.i32(l.number);
}

// The exposure header into the run's files: 0 written, 1 not.
int exposure_header_write(FileReplaceSet& files, const std::string& path) {
    FILE* f = files.open(path, "w");
    if (!f) return 1;
    std::fprintf(f, "%d %d\n", exposure_count, ctm_count);
    return files.close(f);
}

// The airflow settings of the run control; "" or why they are refused.
std::string airflow_settings_from_run_control(AirflowSettings* s) {
    const RunControl& rc = run_control;
    s->method = rc.afcalc == 0 ? 0 : 1;
    if (s->method == 0) {
        if (!(rc.afrelax >= 0.5f && rc.afrelax <= 1.0f)) {
            char b[96];
            std::snprintf(b, sizeof b, "airflow relaxation coefficient %g outside 0.5..1", (double)rc.afrelax);
            return b;
        }
        s->relax = rc.afrelax;
    }
    s->linear_init = rc.aflinit != 0;
    if (rc.afmaxi >= 1) s->max_iterations = rc.afmaxi;
    if (rc.afrcnvg >= 0) s->rel_tolerance = rc.afrcnvg;
    if (rc.afacnvg >= 0) s->abs_tolerance = rc.afacnvg;
    // Skyline (0) is served by the sparse direct factorisation.
    s->linear = rc.afslae == 1 ? 1 : 0;
    if (rc.aflmaxi >= 1) s->linear_max_iterations = rc.aflmaxi;
    if (rc.aflcnvg > 0) s->linear_tolerance = rc.aflcnvg;
    return "";
}

// Why the disk of the results file cannot take the whole file; empty when it can, or when
// its free space cannot be asked.
std::string results_space_refusal(const std::string& sim, const SimHeader& h) {
    const std::string folder = disk_parent_folder(sim);
    uint64_t available = 0;
    bool known = true;
    if (solver_disk_free_hook)
        available = (uint64_t)solver_disk_free_hook(folder);
    else
        known = disk_free_ask(folder.c_str(), &available);
    const int64_t need = sim_file_length(h);
    if (!known || need <= 0 || (uint64_t)need <= available) return "";
    return "not enough free disk space for the results: " + byte_size_text((uint64_t)need, true) +
           " needed, " + byte_size_text(available, false) + " free";
}

std::string last_fault;

FILE* undrawn_log = nullptr;
void undrawn_counted(const char* counted) {
    if (undrawn_log)
        std::fprintf(undrawn_log, "drawn nowhere: %s; the run takes them as the project holds them\n",
                     counted);
}
// The run's file, or what stands in the way of its scratch.
std::string cannot_write(const std::string& path) {
    return "cannot write " + file_in_the_way_said(file_replace_in_the_way(path));
}

int fault(FILE* log, const std::string& text) {
    last_fault = text;
    if (log) std::fprintf(log, "error: %s\n", text.c_str());
    return 2;
}

}  // namespace

const std::string& solver_run_fault() { return last_fault; }

void network_steady_outdoor(Network* net) {
    const AmbientWeather& sw = steady_weather;
    net->weather.Ta = sw.Ta > 0 ? sw.Ta : 293.15;
    net->weather.Pb = sw.Pb > 0 ? sw.Pb : 101325.0;
    net->weather.Ws = sw.Ws;
    net->weather.Wd = sw.Wd;
    net->weather.w = humidity_ratio_from_rh((float)net->weather.Ta, sw.rh, (float)net->weather.Pb);
    // Where water vapour is simulated, the outdoor air's concentration of it is its moisture.
    if (h2o_index >= 0 && h2o_index < ctm_count && ambient_zone.CC0) {
        const double x = ambient_zone.CC0[h2o_index];
        if (x >= 0 && x < 1) net->weather.w = x / (1 - x);
    }
}

namespace {

// Why no run is made of the project by that name; "" when one is.
std::string run_name_fault(const std::string& prj) {
    if (prj.empty()) return "no project file given";
    if (prj.size() >= sizeof project_path) return "project path too long: " + prj;
    return run_project_name_refusal(prj);
}

}  // namespace

std::string solver_project_version_refusal(const std::string& prj) {
    const int version = project_file_version(prj.c_str());
    if (version < 0 || version >= prj_version_index) return "";
    return prj + " is a project of VorodiD " + prj_versions[version] +
           ", an older version: open it in VorodiD and save it to run it";
}

int solver_run(const char* project_file, FILE* log) {
    last_fault.clear();
    const std::string prj = project_file ? project_file : "";
    const std::string refused = run_name_fault(prj);
    if (!refused.empty()) return fault(log, refused);
    const std::string base = run_project_base(prj);
    // Every file of the run goes to its scratch, and all are put in place together once the
    // whole run has succeeded: a run that stops or fails leaves the earlier run's files as they
    // were (the scratch files go on every way out, an exception's included).
    FileReplaceSet files(run_journal_path(base));
    // What a killed run left is mended or goes (the caller holds the project's lock).
    std::vector<std::string> mended;
    run_scratch_remove(base, &mended);
    for (const std::string& line : mended)
        if (log) std::fprintf(log, "WARNING: %s\n", line.c_str());
    const int code = solver_run_files(prj.c_str(), log, files);
    if (code != 0) return code;
    std::string failed, said;
    if (files.commit(&failed, &said)) return fault(log, "cannot write " + said);
    if (log) std::fprintf(log, "results written to %s\n", (base + ".sim").c_str());
    return 0;
}

int solver_run_files(const char* project_file, FILE* log, FileReplaceSet& files) {
    last_fault.clear();
    const std::string prj = project_file ? project_file : "";
    const std::string refused = run_name_fault(prj);
    if (!refused.empty()) return fault(log, refused);
    // A project of an older version is the editor's to convert: it opens the converted project
    // untitled for the user to review and save under a name, and the run takes the saved one.
    const std::string older = solver_project_version_refusal(prj);
    if (!older.empty()) return fault(log, older);
    const std::string base = run_project_base(prj);
    const std::string sim = base + ".sim";

    struct ModelRelease {
        ~ModelRelease() { project_free_all(); }
    } release;
    // The project's folder, against which the data files it names by a relative name are found,
    // is the open project's for the run (and given back after it).
    struct ProjectNameHeld {
        char name[PROJECT_NAME_SIZE], drive[PROJECT_DRIVE_SIZE], dir[PROJECT_DIR_SIZE];
        ProjectNameHeld() {
            std::memcpy(name, project_name, sizeof name);
            std::memcpy(drive, project_drive, sizeof drive);
            std::memcpy(dir, project_dir, sizeof dir);
        }
        ~ProjectNameHeld() {
            std::memcpy(project_name, name, sizeof name);
            std::memcpy(project_drive, drive, sizeof drive);
            std::memcpy(project_dir, dir, sizeof dir);
        }
    } held_name;
    PathSplit(prj.c_str(), project_drive, PROJECT_DRIVE_SIZE, project_dir, PROJECT_DIR_SIZE, project_name,
              PROJECT_NAME_SIZE, nullptr, 0);
    FILE* saved_log = log_file;
    log_file = log;
    project_new_model();
    std::snprintf(project_backup_path, sizeof project_backup_path, "%s", prj.c_str());
    int read;
    {
        // The run saves nothing: records no drawing keeps are counted in one plain line.
        struct UndrawnCounted {
            explicit UndrawnCounted(FILE* log) {
                undrawn_log = log;
                pack_undrawn_counted_hook = undrawn_counted;
            }
            ~UndrawnCounted() { pack_undrawn_counted_hook = nullptr; }
        } counted(log);
        read = project_read(prj.c_str(), nullptr);
    }
    log_file = saved_log;
    if (read != 0) return fault(log, "cannot read the project file " + prj);

    Period period{};
    std::string bad = period_from_run_control(&period);
    if (bad.empty() && run_control.restart && period.layout != DATES_STEADY)
        bad = restart_start_refusal(run_control.rstdate, period.h.start_day, period.h.start_time);
    if (!bad.empty()) return fault(log, bad);
    bad = solver_model_check();
    if (bad.empty()) bad = solver_schedules_check(log);
    if (!bad.empty()) return fault(log, bad);
    SimHeader& h = period.h;
    Network net;
    network_build(&net);
    net.gamma_trace = run_control.trace.gamma;
    net.gamma_nontrace = run_control.nontrace.gamma;
    bad = airflow_settings_from_run_control(&net.settings);
    if (!bad.empty()) return fault(log, bad);
    if (run_control.tsdens && !(run_control.tsrelax > 0 && run_control.tsrelax <= 1)) {
        char b[96];
        std::snprintf(b, sizeof b, "density relaxation coefficient %g refused: it must be above 0 and at most 1",
                      (double)run_control.tsrelax);
        return fault(log, b);
    }
    solver_settings_warn(log);
    solver_inputs_warn(log, net);
    network_paths_warn(net, log);
    solver_network_warn(net, log);
    bad = solver_contaminant_input_check(net);
    if (!bad.empty()) return fault(log, bad);
    bad = controls_prepare(&net, log);
    if (!bad.empty()) return fault(log, bad);
    network_terminal_balance(&net);
    h.version = SIM_VERSION;
    h.nzones = zone_count;
    h.npaths = path_count;
    h.nctm = ctm_count;
    h.njunctions = junction_count;
    h.nducts = duct_count;
    h.pfsave = run_control.flags[RC_FLAG_PFSAVE] ? 1 : 0;
    h.zfsave = run_control.flags[RC_FLAG_ZFSAVE] ? 1 : 0;
    h.zcsave = run_control.flags[RC_FLAG_ZCSAVE] ? 1 : 0;
    h.nnodes = h.ncnodes = (int32_t)net.nodes.size();
    h.npathrec = (int32_t)net.links.size();
    network_steady_outdoor(&net);
    bad = solver_outdoor_load(net, log);
    if (bad.empty()) bad = solver_inputs_cover(net, h, period.calc_step);
    if (!bad.empty()) return fault(log, bad);
    if (log)
        std::fprintf(log, "project %s: %d nodes, %d flow records, %d species, days %d..%d, step %d s\n",
                     prj.c_str(), h.nnodes, h.npathrec, h.nctm, h.start_day, h.end_day, h.dt);
    solver_progress_begin(h.start_day, h.start_time, h.end_day, h.end_time);

    if (run_control.sim_af == 2) {
        // The period is simulated with the balanced network.
        network_conditions(&net, day_type_of(h.start_day, h.start_day), h.start_time);
        if (duct_balance_run(&net, files, base + ".bal", log) < 0)
            return fault(log, cannot_write(base + ".bal"));
    } else {
        files.remove_at_commit(base + ".bal");
    }
    // A restart begins from the state its file holds at the end of the restart day.
    Run run(net, period, log);
    if (run_control.restart && period.layout != DATES_STEADY) {
        RestartState taken;
        std::string why = restart_state_apply(base + ".rst", run_control.rstdate, &net, &taken);
        if (why.empty()) why = run.resume(taken);
        if (!why.empty()) return fault(log, why);
        if (log) std::fprintf(log, "restart from the end of day %d\n", run_control.rstdate);
    }
    if (run_control.sim_mf != 0) solver_sources_check(log, run_control.sim_mf == 1);
    if (run_control.sim_mf != 0) solver_filters_check(log, net);
    if (period.layout == DATES_CYCLIC) {
        // The cyclic day again, from relaxed start concentrations, until they repeat.
        const int maxi = std::max(1, run_control.cyclic_maxi);
        const double relax = run_control.cyclic_relax > 0 ? run_control.cyclic_relax : 1.0;
        bool repeated = false;
        for (int i = 0; i < maxi && !repeated; i++) {
            std::vector<std::vector<double>> before;
            for (const SolverNode& n : net.nodes) before.push_back(n.C);
            int ended = run.pass(nullptr);
            if (ended == 2) return fault(log, run.fault);
            if (ended) {
                if (log) std::fprintf(log, "simulation stopped by the user\n");
                return 1;
            }
            double change = 0, scale = 0;
            for (size_t j = 0; j < net.nodes.size(); j++)
                for (size_t k = 0; k < before[j].size(); k++) {
                    change = std::max(change, std::fabs(net.nodes[j].C[k] - before[j][k]));
                    scale = std::max(scale, std::fabs(net.nodes[j].C[k]));
                }
            repeated = change <= run_control.cyclic_relcnvg * scale + run_control.cyclic_abscnvg;
            if (!repeated)
                for (size_t j = 0; j + 1 < net.nodes.size(); j++)
                    for (size_t k = 0; k < before[j].size(); k++)
                        net.nodes[j].C[k] =
                            std::max(0.0, before[j][k] + relax * (net.nodes[j].C[k] - before[j][k]));
        }
        if (!repeated)
            return fault(log, "the cyclic simulation did not converge in " + std::to_string(maxi) + " cycles");
    }
    if (std::string full = results_space_refusal(sim, h); !full.empty()) return fault(log, full);
    Writer w;
    w.f = files.open(sim, "wb");
    if (!w.f) return fault(log, cannot_write(sim));
    static char buffer[1 << 16];
    std::setvbuf(w.f, buffer, _IOFBF, sizeof buffer);
    w.bytes(&h, sizeof h);
    summary_write(w, net);
    ReportFile report;
    if (!report.open(files, base + ".rpt")) return fault(log, cannot_write(base + ".rpt"));
    if (!report.active()) files.remove_at_commit(base + ".rpt");
    run.report = &report;
    // Each whole day's state goes to the restart file as the day ends.
    int32_t clock_day = 0, clock_time = 0;
    restart_clock_start(h.start_day, h.start_time, run.resuming ? run.resumed.clock : 0, &clock_day,
                        &clock_time);
    RestartWriter restart(files, base + ".rst", net, clock_day, clock_time);
    run.restart_out = &restart;
    int stopped = run.pass(&w);
    w.flush();
    if (stopped == 2) return fault(log, run.fault);
    if (stopped) {
        if (log) std::fprintf(log, "simulation stopped by the user\n");
        return 1;
    }
    if (!w.ok) return fault(log, cannot_write(sim));
    if (log && run.limited.steps > 0)
        std::fprintf(
            log,
            "%lld steps reached the limit of %d passes in a part of 1/%d of the step with the density "
            "varying and kept its best pass (largest difference of a density from that of the part's "
            "middle: %g of it)\n",
            (long long)run.limited.steps, std::max(2, (int)run_control.tsmaxi), 1 << SPLITS,
            run.limited.density);
    // A run that ends before any day's end keeps the restart file there (it may have begun from it).
    if (restart.finish()) return fault(log, cannot_write(base + ".rst"));
    if (report.finish()) return fault(log, cannot_write(base + ".rpt"));
    if (exposure_header_write(files, base + ".ebw")) return fault(log, cannot_write(base + ".ebw"));
    // The results are closed last, so that they are renamed into place last.
    FILE* results = w.f;
    w.f = nullptr;
    if (files.close(results)) return fault(log, cannot_write(sim));
    return 0;
}
