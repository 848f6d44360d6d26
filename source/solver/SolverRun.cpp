// The solver's run: reads the project, steps through the simulated period and writes the
// results file, the restart and exposure headers, and its log.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/Error.h"
#include "core/MoistAir.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "project/PrjRead.h"
#include "project/Prjinout.h"
#include "model/RunControl.h"
#include "results/SimFormat.h"
#include "solver/Solver.h"

volatile int solver_stop_requested = 0;

SolverTestRequest solver_test_request_read(const std::string& path) {
    SolverTestRequest r;
    std::ifstream in(path);
    std::string word;
    while (in >> word) {
        if (word == "exit")
            in >> r.exit_code;
        else if (word == "delay")
            in >> r.delay_ms;
        else if (word == "damage")
            in >> r.damage;
    }
    return r;
}

namespace {

struct Writer {
    FILE* f = nullptr;
    bool ok = true;
    bool finite = true;  // false once a real beyond the single-precision range was written
    void bytes(const void* p, size_t n) {
        if (ok && std::fwrite(p, 1, n, f) != n) ok = false;
    }
    void i32(int32_t v) { bytes(&v, 4); }
    void f32(double v) {
        float x = (float)v;
        if (!std::isfinite(x)) finite = false;
        bytes(&x, 4);
    }
    void i16(int16_t v) { bytes(&v, 2); }
};

struct Period {
    SimHeader h;
    int32_t calc_step;
};

// The header's period and steps from the run control; an empty message when they are valid.
std::string period_from_run_control(Period* p) {
    const RunControl& rc = run_control;
    SimHeader& h = p->h;
    h.dt = rc.t_list;
    h.start_day = rc.date_0;
    h.start_time = rc.time_0;
    h.end_day = rc.date_1;
    h.end_time = rc.time_1;
    if (h.dt <= 0 || SIM_DAY_SECONDS % h.dt != 0)
        return "the output time step must be above 0 and divide 24 hours";
    if (h.start_day < 1 || h.start_day > 365 || h.end_day < 1 || h.end_day > 365)
        return "the simulation days must lie in 1..365";
    if (h.start_time < 0 || h.start_time >= SIM_DAY_SECONDS || h.end_time < 0 || h.end_time > SIM_DAY_SECONDS)
        return "the start and end times must lie within the day";
    if (h.start_time % h.dt || h.end_time % h.dt)
        return "the start and end times must be multiples of the output time step";
    if (h.start_day == h.end_day && h.end_time < h.start_time)
        return "the end time lies before the start time";
    p->calc_step = rc.t_step > 0 && h.dt % rc.t_step == 0 ? rc.t_step : h.dt;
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

class Run {
public:
    Run(Network& net, const Period& p, FILE* log) : net_(net), p_(p), log_(log) {}

    // Steps through the period; writes when `w` is set. 0, 1 when stopped, or 2 when a
    // written value is not finite (its day and time in bad_day and bad_time).
    int pass(Writer* w);
    int32_t bad_day = 0, bad_time = 0;

private:
    void advance(double seconds, int32_t day_type, int32_t time_end);
    void at_output(int32_t day_type, int32_t time);
    void write_step(Writer* w, int32_t day, int32_t day_type, int32_t time, bool maxima);

    Network& net_;
    const Period& p_;
    FILE* log_;
    double t_ = 0;  // s since the start of the run
    DayMaxima max_;
};

int32_t day_type_of(int32_t day, int32_t start_day) {
    int32_t first = steady_weather.day_type;
    if (first < 1 || first > 7) return first >= 8 && first <= 12 ? first : 1;
    int32_t k = day >= start_day ? day - start_day : day + 365 - start_day;
    return (first - 1 + k) % 7 + 1;
}

void Run::advance(double seconds, int32_t day_type, int32_t time_end) {
    if (seconds <= 0) return;
    const int mf = run_control.sim_mf;
    int32_t steps = (int32_t)std::lround(seconds / p_.calc_step);
    for (int32_t s = 1; s <= steps; s++) {
        int32_t time = time_end - (steps - s) * p_.calc_step;
        t_ += p_.calc_step;
        if (mf == 2 || mf == 3) {
            network_conditions(&net_, day_type, time);
            network_airflow(&net_);
            network_contaminant_step(&net_, p_.calc_step, t_);
        }
    }
    if (mf != 2 && mf != 3) t_ += 0;
}

void Run::at_output(int32_t day_type, int32_t time) {
    network_conditions(&net_, day_type, time);
    network_airflow(&net_);
    if (!net_.converged && log_)
        std::fprintf(log_, "airflow not converged at day type %d, %d s (%d iterations)\n", day_type, time,
                     net_.newton_iterations);
    if (run_control.sim_mf == 1) network_contaminant_step(&net_, 0, t_);
}

void Run::write_step(Writer* w, int32_t day, int32_t day_type, int32_t time, bool maxima) {
    const SimHeader& h = p_.h;
    const int ns = net_.species;
    const SolverNode& amb = net_.nodes.back();
    w->i16((int16_t)day);
    w->i16((int16_t)day_type);
    w->i32(time);
    w->f32(net_.weather.Ta);
    w->f32(net_.weather.Pb);
    w->f32(net_.weather.Ws);
    w->f32(net_.weather.Wd);
    for (int k = 0; k < ns; k++) w->f32(amb.C[k]);
    const size_t nl = net_.links.size(), nn = net_.nodes.size() - 1;
    if (h.pfsave)
        for (size_t i = 0; i < nl; i++) {
            const SolverLink& l = net_.links[i];
            w->i32((int32_t)i + 1);
            w->f32(maxima ? max_.dP[i] : l.dP);
            w->f32(maxima ? max_.flow[i] : l.flow);
            w->f32(0);
        }
    if (h.zfsave)
        for (size_t i = 0; i < nn; i++) {
            const SolverNode& n = net_.nodes[i];
            w->i32((int32_t)i + 1);
            w->f32(maxima ? max_.T[i] : n.T);
            w->f32(maxima ? max_.P[i] : n.P);
            w->f32(maxima ? max_.D[i] : n.rho);
        }
    if (h.zcsave)
        for (size_t i = 0; i < nn; i++) {
            w->i32((int32_t)i + 1);
            for (int k = 0; k < ns; k++) w->f32(maxima ? max_.C[i * ns + k] : net_.nodes[i].C[k]);
        }
    if (maxima) return;
    for (size_t i = 0; i < nl; i++) {
        max_.dP[i] = std::max(max_.dP[i], std::fabs((double)(float)net_.links[i].dP));
        max_.flow[i] = std::max(max_.flow[i], std::fabs((double)(float)net_.links[i].flow));
    }
    for (size_t i = 0; i < nn; i++) {
        const SolverNode& n = net_.nodes[i];
        max_.T[i] = std::max(max_.T[i], n.T);
        max_.P[i] = std::max(max_.P[i], std::fabs(n.P));
        max_.D[i] = std::max(max_.D[i], n.rho);
        for (int k = 0; k < ns; k++) max_.C[i * ns + k] = std::max(max_.C[i * ns + k], n.C[k]);
    }
}

int Run::pass(Writer* w) {
    const SimHeader& h = p_.h;
    t_ = 0;
    int32_t day = h.start_day;
    int32_t last_time = h.start_time;
    bool first = true;
    for (;;) {
        const int32_t day_type = day_type_of(day, h.start_day);
        const int32_t N = sim_day_last_step(h, day);
        const int32_t t0 = day == h.start_day ? h.start_time : 0;
        max_.reset(net_.links.size(), net_.nodes.size() - 1, net_.species);
        int32_t time = t0;
        for (int32_t ti = 0; ti <= N; ti++) {
            if (solver_stop_requested) return 1;
            time = t0 + ti * h.dt;
            // Step 0 of a later day is the instant of the day before's last step.
            if (!first && !(ti == 0 && day != h.start_day)) advance(time - last_time, day_type, time);
            first = false;
            at_output(day_type, time);
            if (w) write_step(w, day, day_type, time, false);
            if (w && !w->finite) {
                bad_day = day;
                bad_time = time;
                return 2;
            }
            last_time = time;
        }
        if (w) write_step(w, day, day_type, time, true);
        if (w && !w->finite) {
            bad_day = day;
            bad_time = time;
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

bool patch_int(const std::string& path, int64_t offset, int32_t value) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!f) return false;
    f.seekp(offset);
    f.write(reinterpret_cast<const char*>(&value), 4);
    return (bool)f;
}

// Damages the written results file as a test asked.
void damage_apply(const std::string& path, const std::string& how, const SimHeader& h, FILE* log) {
    const SimLayout l = sim_layout(h);
    bool done = false;
    if (how == "version")
        done = patch_int(path, 0, SIM_VERSION - 1);
    else if (how == "time")
        done = patch_int(path, l.data_start + 4, h.start_time + h.dt);
    else if (how == "record" && h.pfsave)
        done = patch_int(path, l.data_start + (sim_day_last_step(h, h.start_day) + 1) * l.step + l.time_size,
                         h.npathrec + 7);
    else if (how == "zone-record" && h.zfsave)
        done = patch_int(path, l.data_start + l.time_size + h.npathrec * l.path_size, h.nnodes + 7);
    else if (how == "truncate") {
        std::error_code ec;
        auto size = std::filesystem::file_size(path, ec);
        if (!ec) std::filesystem::resize_file(path, size - (uint64_t)std::max<int64_t>(1, l.step / 2), ec);
        done = !ec;
    }
    if (log) std::fprintf(log, "test request: damage %s %s\n", how.c_str(), done ? "done" : "not possible");
}

void restart_header_write(const std::string& path, const SimHeader& h) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    int32_t v[10] = {1,          zone_count, path_count,         ctm_count,   junction_count,
                     duct_count, css_count,  control_node_count, h.start_day, h.end_day};
    std::fwrite(v, 4, 10, f);
    std::fclose(f);
}

void exposure_header_write(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "%d %d\n", exposure_count, ctm_count);
    std::fclose(f);
}

int fault(FILE* log, const std::string& text) {
    if (log) std::fprintf(log, "error: %s\n", text.c_str());
    return 2;
}

}  // namespace

int solver_run(const char* project_file, FILE* log) {
    namespace fs = std::filesystem;
    std::string prj = project_file ? project_file : "";
    if (prj.empty()) return fault(log, "no project file given");
    std::string base = prj;
    {
        size_t dot = base.find_last_of('.'), sep = base.find_last_of("/\\");
        if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) base.erase(dot);
    }
    const std::string sim = base + ".sim", tmp = base + ".sim.tmp";
    std::error_code ec;
    // Results of an earlier run never pass for this run's.
    fs::remove(sim, ec);
    const SolverTestRequest request = solver_test_request_read(base + ".stest");
    if (request.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(request.delay_ms));
    if (request.exit_code >= 0) {
        if (log) std::fprintf(log, "test request: exit %d\n", request.exit_code);
        return request.exit_code;
    }

    struct ModelRelease {
        ~ModelRelease() { project_free_all(); }
    } release;
    FILE* saved_log = log_file;
    log_file = log;
    project_new_model();
    std::snprintf(project_path, sizeof project_path, "%s", prj.c_str());
    std::snprintf(project_backup_path, sizeof project_backup_path, "%s", prj.c_str());
    int read = project_read();
    log_file = saved_log;
    if (read != 0) return fault(log, "cannot read the project file " + prj);

    Period period{};
    std::string bad = period_from_run_control(&period);
    if (!bad.empty()) return fault(log, bad);
    SimHeader& h = period.h;
    Network net;
    network_build(&net);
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
    const AmbientWeather& sw = steady_weather;
    net.weather.Ta = sw.Ta > 0 ? sw.Ta : 293.15;
    net.weather.Pb = sw.Pb > 0 ? sw.Pb : 101325.0;
    net.weather.Ws = sw.Ws;
    net.weather.Wd = sw.Wd;
    net.weather.w = humidity_ratio_from_rh((float)net.weather.Ta, sw.rh, (float)net.weather.Pb);
    if (log)
        std::fprintf(log, "project %s: %d nodes, %d flow records, %d species, days %d..%d, step %d s\n",
                     prj.c_str(), h.nnodes, h.npathrec, h.nctm, h.start_day, h.end_day, h.dt);

    if (run_control.sim_mf != 0) solver_sources_check(log, run_control.sim_mf == 1);
    Run run(net, period, log);
    if (run_control.sim_mf == 3) {
        // Cyclic: the period again until its start concentrations repeat.
        int maxi = std::max(1, run_control.cyclic_maxi);
        for (int i = 0; i < maxi; i++) {
            std::vector<std::vector<double>> before;
            for (const SolverNode& n : net.nodes) before.push_back(n.C);
            if (run.pass(nullptr)) return 1;
            double change = 0, scale = 0;
            for (size_t j = 0; j < net.nodes.size(); j++)
                for (size_t k = 0; k < before[j].size(); k++) {
                    change = std::max(change, std::fabs(net.nodes[j].C[k] - before[j][k]));
                    scale = std::max(scale, std::fabs(net.nodes[j].C[k]));
                }
            if (change <= run_control.cyclic_relcnvg * scale + run_control.cyclic_abscnvg) break;
        }
    }
    Writer w;
    w.f = std::fopen(tmp.c_str(), "wb");
    if (!w.f) return fault(log, "cannot write " + tmp);
    static char buffer[1 << 16];
    std::setvbuf(w.f, buffer, _IOFBF, sizeof buffer);
    w.bytes(&h, sizeof h);
    summary_write(w, net);
    int stopped = run.pass(&w);
    bool closed = std::fclose(w.f) == 0;
    if (stopped == 2) {
        fs::remove(tmp, ec);
        return fault(log, "a result is not finite on day " + std::to_string(run.bad_day) + " at " +
                              std::to_string(run.bad_time) + " s");
    }
    if (stopped) {
        fs::remove(tmp, ec);
        if (log) std::fprintf(log, "simulation stopped by the user\n");
        return 1;
    }
    if (!w.ok || !closed) {
        fs::remove(tmp, ec);
        return fault(log, "cannot write " + tmp);
    }
    if (!request.damage.empty()) damage_apply(tmp, request.damage, h, log);
    fs::rename(tmp, sim, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return fault(log, "cannot write " + sim);
    }
    restart_header_write(base + ".rst", h);
    exposure_header_write(base + ".ebw");
    if (log) std::fprintf(log, "results written to %s\n", sim.c_str());
    return 0;
}
