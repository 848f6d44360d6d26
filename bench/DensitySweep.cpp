// The density-varying step on random door networks: each network is run with tsdens 1 at tsmaxi
// 20 and 60, with tsdens 0, and at about 1/64 of its step (the reference; with tsdens 1 and 0),
// and its figures are read from the results file.
//
//   vorodid_density_sweep [--networks N] [--seed S] [--gas He,SF6,CO2,H2O] [-j N] [--list]
//                         [--dir DIR] [--keep] [--project FILE ...]
//
// A network (2-8 rooms at 20 C and a little above, doors in a chain and between random pairs,
// one or two windows, maybe a supply fan, the gas at up to 5 % at the start in some rooms, a
// source in about half of them, one at least) is drawn from its seed; network k of a gas has
// seed S + k (default 100000), sources x1, x5 or x20 (k mod 3) and a step of 300, 450, 900, 1800
// or 3600 s (k / 3 mod 5), over 6 hours. Default 750 networks per gas (He, SF6, CO2 and H2O).
// Each network runs in a process of its own, -j at a time (default: the processors allowed).
//
// Per network: the steps at the limit of passes (from the log) at tsmaxi 20 and 60; a failure
// (an exit code other than 0 where tsdens 0 runs); the largest |C(20) - C(60)|; the error of
// tsdens 1 and of tsdens 0 at the step against the reference, largest over records and zones,
// and their ratio; the order of tsdens 1 (error at the step against that at half the step); the
// two references' difference; passes a step; the processor time of tsdens 1 against tsdens 0; how
// far each zone's species and air balance misses closing from the results file of tsdens 1 and 0
// (every step written), and how far a density of tsdens 1 lies outside those of its step's start
// and end.
// Differences and errors are in units of each species' change over the run (the reference's
// largest concentration less its smallest). The reference's step is the largest whole second
// that divides the step and is at most a 64th of it (1/72 to 1/75). With --list, one line per
// bad run; the bad networks' projects are kept in DIR (tsdens 1, tsmaxi 20) to run again.
//
// --project FILE runs a project (its own step) both ways and prints the same figures. The
// density-step fixtures (bench/fixtures) run first: each must end with exit code 0 and no step
// at the limit.
//
// Targets, per gas: no failure, no step at the limit at 20 or 60, 20 against 60 within 1e-3,
// the error ratio at most 1.25 in every network and above 1 (by more than 0.1 %) in at most 5 %
// of them, the median order at least 0.9, every balance closed (species within 1e-5 of its largest
// term, air within the airflow's tolerance), every density within 1e-4 of those of its step's
// start and end where no step is at the limit and no WARNING. The last line says whether all were
// met; the exit code is 0 (2 for a refused command line).
//
// Time: the default sweep (3,000 networks, 18,000 runs) takes about 2 minutes on 6 cores with
// the solver of December 2026 (tsdens 1 about 1.6 times tsdens 0 on these networks).
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "project/Prjinout.h"
#include "results/SimFormat.h"
#include "solver/Solver.h"

#include "BenchProject.h"

// Weak: a solver that does not split its steps has no count of them.
extern int64_t solver_split_steps __attribute__((weak));

namespace {

std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* f, ...) {
    char b[1024];
    va_list a;
    va_start(a, f);
    std::vsnprintf(b, sizeof b, f, a);
    va_end(a);
    return b;
}

double thread_now() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool write_file(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

// ---- The networks ----

struct Gas {
    const char* name;
    double molwt;
    double outdoor;  // kg/kg
    double start;    // kg/kg above outdoor at most in a room at the start
};
// Water vapour starts below saturation at 20 C.
const Gas gases[] = {{"He", 4.0026, 0, 0.05},
                     {"SF6", 146.06, 0, 0.05},
                     {"CO2", 44.01, 6.08e-4, 0.05},
                     {"H2O", 18.0153, 0.006, 0.008}};
constexpr int GASES = 4;
const int32_t steps[] = {300, 450, 900, 1800, 3600};
const int scales[] = {1, 5, 20};

struct Room {
    double T, C0, source;  // K, kg/kg, kg/s
};
enum { DOOR = 1, WINDOW = 2, FAN = 3 };
struct Opening {
    int from, to;  // rooms from 1; 0 outdoors
    int element;
    double z;
};
struct Net {
    std::vector<Room> rooms;
    std::vector<Opening> openings;
    Gas gas;
};

// The network of a seed: its rooms, doors, windows, fan and sources, the sources `scale` times as
// strong.
Net draw(unsigned seed, const Gas& gas, double scale) {
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return (int)(random() % (unsigned)n); };
    Net b;
    b.gas = gas;
    const int n = 2 + pick(7);
    for (int i = 0; i < n; i++) {
        const double warmer = pick(3) == 0 ? 0.25 * (1 + pick(4)) : 0;
        const double C0 = gas.outdoor + (pick(3) == 0 ? gas.start * pick(1001) / 1000 : 0);
        const double source = pick(2) ? scale * (5 + pick(40)) * 1e-6 : 0;
        b.rooms.push_back({293.15 + warmer, C0, source});
    }
    for (int i = 1; i < n; i++) b.openings.push_back({i, i + 1, DOOR, 0});
    for (int extra = pick(3); extra > 0; extra--) {
        const int a = 1 + pick(n), c = 1 + pick(n);
        if (a != c) b.openings.push_back({a, c, DOOR, 0});
    }
    b.openings.push_back({1 + pick(n), 0, WINDOW, 1});
    if (pick(2)) b.openings.push_back({1 + pick(n), 0, WINDOW, 1.5});
    if (pick(2)) b.openings.push_back({0, 1 + pick(n), FAN, 1});
    b.rooms[(size_t)pick(n)].source += scale * 2e-5;
    return b;
}

std::string hms(int32_t s) { return format("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60); }

// The project of a network on one level, one non-trace species, steady weather at 20 C.
std::string project_text(const Net& b, int32_t end) {
    const Gas& g = b.gas;
    std::string t =
        "VorodiD 2.4c 0\n"
        "Random door network\n"
        "! rows cols ud uf    T   uT     N     wH  u  Ao    a\n"
        "    58   66  0  0 293.150 2    0.00 10.00 0 0.600 0.280\n";
    t += bench_project_settings(1, 2, 1);
    t += "!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n";
    t += "  Jan01 00:00:00  Jan01 00:00:00  Jan01 " + hms(end) + "  00:05:00 00:05:00 00:05:00\n";
    t += bench_project_restart();
    t += "1 ! contaminants:\n   1\n1 ! species:\n"
         "! # s t   molwt    mdiam       edens       decay       Dm          CCdef        Cp    u...  name\n";
    t += format(
        "  1 1 1 %.4f  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  %.4e 1000.000 0 0 0 0 0 "
        "%s\nThe species\n-999\n",
        g.molwt, g.outdoor, g.name);
    t += "1 ! levels plus icon data:\n"
         "! #  refHt   delHt  ni  u  name\n"
         "  1   0.000   3.000  6 0 0 Ground\n"
         "!icn col row  #\n"
         "  14   5   5   0\n"
         "  15  25   5   0\n"
         "   5  15  15   1\n"
         "  23   5  20   1\n"
         "  17   5  25   0\n"
         "  16  25  25   0\n"
         "-999\n"
         "0 ! day-schedules:\n-999\n"
         "0 ! week-schedules:\n-999\n"
         "0 ! wind pressure profiles:\n-999\n"
         "0 ! kinetic reactions:\n-999\n"
         "0 ! filter elements:\n-999\n"
         "0 ! filters:\n-999\n";
    bool sources = false;
    for (const Room& r : b.rooms) sources = sources || r.source > 0;
    t += sources ? format("1 ! source/sink elements:\n1 %s ccf source\nSource\n 0.001 0 0 0\n-999\n", g.name)
                 : "0 ! source/sink elements:\n-999\n";
    t += "3 ! flow elements:\n"
         "1 24 dor_door door\nInterior door, two-way flow\n"
         " 0.0741669 1.76494 0.5 0.01 2 0.8 0.78 0 0 0\n"
         "2 23 plr_orfc window\nOpen window, 0.2 m2\n"
         " 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n"
         "3 23 fan_cmf supply\nConstant mass flow\n 0.01 0\n-999\n"
         "0 ! duct elements:\n-999\n"
         "0 ! control super elements:\n-999\n"
         "0 ! control nodes:\n-999\n"
         "0 ! simple AHS:\n-999\n";
    const int n = (int)b.rooms.size();
    t += format("%d ! zones:\n", n) +
         "! Z#  f  s#  c#  k#  l#  relHt    Vol  T0  P0  name  clr u..  axs  1-D data:\n";
    for (int i = 0; i < n; i++)
        t += format("%4d  3   0   0   0   1   0.000    50 %.3f 0 R%d -1 0 2 0 0 0\n", i + 1, b.rooms[i].T,
                    i + 1);
    t += format("-999\n%d ! initial zone concentrations:\n! Z#  %s\n", n, g.name);
    for (int i = 0; i < n; i++) t += format("%4d  %.6e\n", i + 1, b.rooms[i].C0);
    t += "-999\n" + format("%d ! flow paths:\n", (int)b.openings.size()) +
         "! P#    f  n#  m#  e#  f#  w#  a#  s#  c#  l#    X       Y      relHt  mult wPset wPmod "
         "wazm Fahs Xmax Xmin icn dir u..\n";
    for (size_t i = 0; i < b.openings.size(); i++) {
        const Opening& o = b.openings[i];
        t += format(
            "%4d    0 %3d %3d %3d   0   0   0   0   0   1   0.000   5.000   %.3f 1 0 0 -1 0 0 0  23  2 0 0 "
            "0 0\n",
            (int)i + 1, o.from ? o.from : -1, o.to ? o.to : -1, o.element, o.z);
    }
    t += "-999\n"
         "0 ! duct junctions:\n-999\n"
         "0 ! initial junction concentrations:\n-999\n"
         "0 ! duct segments:\n-999\n";
    std::string css;
    int placed = 0;
    for (int i = 0; i < n; i++)
        if (b.rooms[i].source > 0)  // the element's 0.001 kg/s times the multiplier
            css += format("%3d %3d   1   0   0 %g     0  0 0 0  0 0 0  0\n", ++placed, i + 1,
                          b.rooms[i].source / 0.001);
    t += format("%d ! source/sinks:\n", placed);
    if (placed) t += "! #  z#  e#  s#  c#  mult   CC0  (X, Y, H)min  (X, Y, H)max u\n" + css;
    t += "-999\n"
         "0 ! occupancy schedules:\n-999\n"
         "0 ! exposures:\n-999\n"
         "0 ! annotations:\n-999\n"
         "* end project file.\n";
    return t;
}

// ---- A project's run control ----

// The line after `head`'s line in the text, "" without it.
std::string line_after(const std::string& t, const char* head, size_t* at) {
    const size_t h = t.find(head);
    if (h == std::string::npos) return "";
    const size_t s = t.find('\n', h);
    if (s == std::string::npos) return "";
    const size_t e = t.find('\n', s + 1);
    *at = s + 1;
    return t.substr(s + 1, (e == std::string::npos ? t.size() : e) - s - 1);
}

int32_t seconds_of(const char* hhmmss) {
    int h = 0, m = 0, s = 0;
    return std::sscanf(hhmmss, "%d:%d:%d", &h, &m, &s) == 3 ? h * 3600 + m * 60 + s : -1;
}

// The project's step in s (-1 when its dates line does not read).
int32_t project_step(const std::string& t) {
    size_t at = 0;
    char step[16];
    const std::string d = line_after(t, "!date_st", &at);
    return std::sscanf(d.c_str(), "%*s %*s %*s %*s %*s %*s %15s", step) == 1 ? seconds_of(step) : -1;
}

// The project with the density setting, the limit of passes, the step and the records' step (all
// of its steps when 0) replaced; "" when its lines do not read.
std::string with_settings(std::string t, int tsdens, int tsmaxi, int32_t step, int32_t output) {
    size_t at = 0;
    const std::string rc = line_after(t, "!tsdens relax tsmaxi", &at);
    char relax[32];
    if (std::sscanf(rc.c_str(), "%*d %31s", relax) != 1) return "";
    t.replace(at, rc.size(), format("%6d %6s %5d", tsdens, relax, tsmaxi));
    const std::string d = line_after(t, "!date_st", &at);
    char f[6][16];
    if (std::sscanf(d.c_str(), "%15s %15s %15s %15s %15s %15s", f[0], f[1], f[2], f[3], f[4], f[5]) != 6)
        return "";
    const std::string out = hms(output ? output : step);
    t.replace(at, d.size(),
              format("  %s %s  %s %s  %s %s  %s %s %s", f[0], f[1], f[2], f[3], f[4], f[5], hms(step).c_str(),
                     out.c_str(), out.c_str()));
    return t;
}

// ---- A run and what it wrote ----

struct Written {
    int code = -1;
    double seconds = 0;
    int64_t steps = 0, passes = 0;
    long long limited = 0;  // steps at the limit of passes, from the log
    long long split = 0;    // split steps, where the solver counts them
    long long warnings = 0;
    std::string log, fault;
    int species = 1;
    std::vector<std::vector<double>> C;  // [record][zone x species]
    std::vector<std::vector<double>> D, T;   // [record][zone]: density, temperature
    std::vector<std::vector<double>> flows;  // [record][path x 2]: flow0, flow1
};

// The count before `what` on its line, summed over the log's lines that hold it.
long long counted(const std::string& log, const char* what) {
    long long n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) {
        size_t d = at;
        while (d > 0 && std::isdigit((unsigned char)log[d - 1])) d--;
        if (d < at) n += std::atoll(log.c_str() + d);
    }
    return n;
}

// The log's lines that hold both a and b.
long long lines_with_both(const std::string& log, const char* a, const char* b) {
    long long n = 0;
    size_t s = 0;
    while (s < log.size()) {
        size_t e = log.find('\n', s);
        if (e == std::string::npos) e = log.size();
        const std::string line = log.substr(s, e - s);
        n += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
        s = e + 1;
    }
    return n;
}

// The solver's count of split steps where it keeps one, else 0.
int64_t split_steps() { return &solver_split_steps ? solver_split_steps : 0; }

Written run(const std::string& dir, const std::string& text) {
    Written w;
    const std::string prj = dir + "/run.prj", sim = dir + "/run.sim", log = dir + "/run.log";
    std::remove(sim.c_str());
    if (!write_file(prj, text)) return w;
    FILE* f = std::fopen(log.c_str(), "w");
    if (!f) return w;
    project_new_model();
    const int64_t s0 = solver_weighed_steps, p0 = solver_weighed_passes, q0 = split_steps();
    const double t0 = thread_now();
    w.code = solver_run(prj.c_str(), f);
    w.seconds = thread_now() - t0;
    w.steps = solver_weighed_steps - s0;
    w.passes = solver_weighed_passes - p0;
    w.split = split_steps() - q0;
    std::fclose(f);
    w.log = read_file(log);
    w.fault = solver_run_fault();
    // One plain line counts them, or a WARNING a step.
    w.limited =
        std::max({counted(w.log, " steps reached the limit of "), lines_with_both(w.log, "WARNING", "limit"),
                  lines_with_both(w.log, "WARNING", "did not settle")});
    w.warnings = lines_with_both(w.log, "WARNING", "");
    const std::string bytes = read_file(sim);
    SimHeader h{};
    if (bytes.size() < sizeof h) return w;
    std::memcpy(&h, bytes.data(), sizeof h);
    const SimLayout l = sim_layout(h);
    auto real = [&](int64_t at) {
        float v = NAN;
        if (at >= 0 && at + 4 <= (int64_t)bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
        return (double)v;
    };
    for (int32_t step = 0; step <= sim_day_last_step(h, h.start_day); step++) {
        const int64_t paths = l.data_start + step * l.step + l.time_size;
        const int64_t conc = paths + h.npathrec * l.path_size + (h.nnodes - 1) * l.zone_size;
        w.C.emplace_back();
        for (int32_t i = 0; i + 1 < h.nnodes; i++)
            for (int32_t s = 0; s < h.nctm; s++)
                w.C.back().push_back(real(conc + i * l.conc_size + 4 + 4 * s));
        const int64_t zones = paths + h.npathrec * l.path_size;
        w.D.emplace_back();
        w.T.emplace_back();
        for (int32_t i = 0; i + 1 < h.nnodes; i++) {
            w.D.back().push_back(real(zones + i * l.zone_size + 12));
            w.T.back().push_back(real(zones + i * l.zone_size + 4));
        }
        w.flows.emplace_back();
        for (int32_t p = 0; p < h.npathrec; p++) {
            w.flows.back().push_back(real(paths + p * l.path_size + 8));
            w.flows.back().push_back(real(paths + p * l.path_size + 12));
        }
    }
    w.species = std::max(1, (int)h.nctm);
    return w;
}

// Each species' change over a run: its largest concentration less its smallest.
std::vector<double> changes(const Written& w) {
    std::vector<double> low(w.species, HUGE_VAL), high(w.species, -HUGE_VAL);
    for (const auto& rec : w.C)
        for (size_t i = 0; i < rec.size(); i++) {
            low[i % w.species] = std::min(low[i % w.species], rec[i]);
            high[i % w.species] = std::max(high[i % w.species], rec[i]);
        }
    for (int s = 0; s < w.species; s++) high[s] -= low[s];
    return high;
}

// The largest difference between two runs' records in units of each species' change (species
// that do not change left out), NaN where the records do not match.
double largest_difference(const Written& a, const Written& b, const std::vector<double>& change) {
    if (a.C.size() != b.C.size() || a.C.empty()) return NAN;
    double e = 0;
    for (size_t k = 0; k < a.C.size(); k++) {
        if (a.C[k].size() != b.C[k].size()) return NAN;
        for (size_t i = 0; i < a.C[k].size(); i++) {
            const double c = change[i % change.size()];
            if (c > 0) e = std::max(e, std::fabs(a.C[k][i] - b.C[k][i]) / c);
        }
    }
    return e;
}

// How far a run's records lie from closing each zone's balances, where every step is written: the
// species balance rho V (C - C0) / dt against the flows each way times the concentration of their
// upwind side and the source, in units of the balance's largest term; the air balance (the flows'
// sum) in units of the airflow's tolerance (1e-6 kg/s and 1e-5 of the flow through the zone, with
// the records' single precision); and how far a density lies outside those of the concentrations
// its step began and ended with, relative to it (the densities of a point of the step lie between).
struct Misses {
    double species = NAN, air = NAN, outside = NAN;
};
Misses balance_misses(const Net& b, const Written& w, int32_t step) {
    Misses m;
    const size_t rooms = b.rooms.size(), paths = b.openings.size();
    if (w.code != 0 || w.species != 1 || w.C.size() < 2 || w.C[0].size() != rooms ||
        w.flows[0].size() != 2 * paths)
        return m;
    m = Misses{0, 0, 0};
    const double V = 50;
    const bool water = std::strcmp(b.gas.name, "H2O") == 0;
    // The air's density at T holding the mass fraction C of the gas, under 101325 Pa.
    auto density = [&](double T, double C) {
        if (water) return moist_air_density(T, 101325, C / (1 - C));
        return moist_air_density(T, 101325, 0, 1 / (C / b.gas.molwt + (1 - C) / SOLVER_M_AIR));
    };
    for (size_t k = 1; k < w.C.size(); k++)
        for (size_t i = 0; i < rooms; i++) {
            const int room = (int)i + 1;
            const double C = w.C[k][i], M = w.D[k][i] * V / step;
            double brought = b.rooms[i].source, scale = M * C + brought, air = 0, through = 0;
            for (size_t p = 0; p < paths; p++) {
                const Opening& o = b.openings[p];
                if (o.from != room && o.to != room) continue;
                for (int part = 0; part < 2; part++) {
                    const double f = w.flows[k][2 * p + part];
                    const int src = f > 0 ? o.from : o.to, dst = f > 0 ? o.to : o.from;
                    const double F = std::fabs(f), Cs = src == 0 ? b.gas.outdoor : w.C[k][(size_t)src - 1];
                    brought += dst == room ? F * Cs : -F * C;
                    air += dst == room ? F : -F;
                    scale += F * std::max(C, Cs);
                    through += F;
                }
            }
            // The records' single precision holds no concentration below its smallest normal number.
            scale += (M + through) * FLT_MIN;
            m.species = std::max(m.species, std::fabs(M * (C - w.C[k - 1][i]) - brought) / scale);
            m.air = std::max(m.air, std::fabs(air) / (1e-6 + (1e-5 + 1e-6) * through));
            const double began = density(w.T[k][i], w.C[k - 1][i]), ended = density(w.T[k][i], C);
            const double D = w.D[k][i], out = std::max({0.0, std::min(began, ended) - D, D - std::max(began, ended)});
            m.outside = std::max(m.outside, out / D);
        }
    return m;
}

// ---- One network's figures ----

struct Figures {
    int gas = 0, scale = 0;
    int32_t step = 0, fine = 0;
    unsigned seed = 0;
    int code20 = -1, code60 = -1, code0 = -1, ref1 = -1, ref0 = -1, half = -1;
    long long steps = 0, passes = 0, limited20 = 0, limited60 = 0, split = 0, fine_steps = 0, warnings = 0;
    double top = NAN, d2060 = NAN, e1 = NAN, e0 = NAN, ehalf = NAN, refs = NAN;
    // Balance misses of tsdens 1 (tsmaxi 20) and 0 (the larger), the densities' of tsdens 1.
    double miss_species = NAN, miss_air = NAN, outside = NAN;
    double t1 = 0, t0 = 0;
    char fault[160] = "";
};

bool sound(const Figures& f) { return f.code0 == 0 && f.ref1 == 0; }
bool failed(const Figures& f) { return f.code0 == 0 && (f.code20 != 0 || f.code60 != 0 || f.half != 0); }
double ratio(const Figures& f) { return f.e1 / std::max(f.e0, 1e-6); }
double order(const Figures& f) { return f.ehalf > 1e-6 && f.e1 > 0 ? std::log2(f.e1 / f.ehalf) : NAN; }
// The balance targets: each zone's species balance within 1e-5 of its largest term, its air
// balance within the airflow's tolerance, every density within 1e-4 of those of its step's start
// and end (with the records' single precision) where no step is at the limit and the log has no WARNING (a
// mass fraction above 1 has no density of the gas law).
bool unbalanced(const Figures& f) { return f.miss_species >= 1e-5 || f.miss_air > 1; }
bool settled(const Figures& f) { return f.limited20 == 0 && f.warnings == 0; }
bool off_span(const Figures& f) { return settled(f) && f.outside > 1e-4 + 1e-6; }
bool bad(const Figures& f) {
    return failed(f) || f.limited20 > 0 || f.limited60 > 0 || f.d2060 > 1e-3 || ratio(f) > 1.25 ||
           f.refs > 1e-2 || f.warnings > 0 || unbalanced(f) || off_span(f);
}

// The largest whole-second divisor of the step at most a 64th of it.
int32_t fine_step(int32_t step) {
    for (int32_t d = std::max(1, step / 64); d > 1; d--)
        if (step % d == 0) return d;
    return 1;
}

// The runs of one project: `text` at its own step, in a folder of its own; the balances where its
// network `net` is known.
Figures measure(const std::string& dir, const std::string& text, int32_t step, const Net* net = nullptr) {
    Figures f;
    f.step = step;
    f.fine = fine_step(step);
    auto at = [&](int tsdens, int tsmaxi, int32_t s) {
        return run(dir, with_settings(text, tsdens, tsmaxi, s, step));
    };
    const Written w20 = at(1, 20, step), w0 = at(0, 20, step);
    f.code20 = w20.code;
    f.code0 = w0.code;
    f.steps = w20.steps;
    f.passes = w20.passes;
    f.limited20 = w20.limited;
    f.split = w20.split;
    f.warnings = w20.warnings;
    f.t1 = w20.seconds;
    f.t0 = w0.seconds;
    std::snprintf(f.fault, sizeof f.fault, "%s", w20.fault.c_str());
    if (net) {
        const Misses m1 = balance_misses(*net, w20, step), m0 = balance_misses(*net, w0, step);
        f.miss_species = std::fmax(m1.species, m0.species);
        f.miss_air = std::fmax(m1.air, m0.air);
        f.outside = m1.outside;
    }
    const Written w60 = at(1, 60, step);
    f.code60 = w60.code;
    f.limited60 = w60.limited;
    if (f.fault[0] == '\0') std::snprintf(f.fault, sizeof f.fault, "%s", w60.fault.c_str());
    const Written r1 = at(1, 20, f.fine), r0 = at(0, 20, f.fine), half = at(1, 20, step / 2);
    f.ref1 = r1.code;
    f.fine_steps = r1.steps;
    f.ref0 = r0.code;
    f.half = half.code;
    if (r1.code != 0) return f;
    const std::vector<double> c = changes(r1);
    f.top = 0;
    for (const auto& rec : r1.C)
        for (double x : rec) f.top = std::max(f.top, x);
    f.d2060 = largest_difference(w20, w60, c);
    f.e1 = largest_difference(w20, r1, c);
    f.e0 = largest_difference(w0, r1, c);
    f.ehalf = largest_difference(half, r1, c);
    f.refs = largest_difference(r0, r1, c);
    return f;
}

// ---- Processes ----

// Runs job(i) for i in 0..n-1 in child processes, `jobs` at a time, each returning a T through a
// pipe; `done(i, ok, T)` as each ends (ok false when the child died or ran past `limit` s).
template <class T, class Job, class Done>
void in_children(int n, int jobs, unsigned limit, Job job, Done done) {
    std::map<pid_t, std::pair<int, int>> running;  // pid: job, pipe
    int next = 0;
    while (next < n || !running.empty()) {
        if (next < n && (int)running.size() < jobs) {
            int fd[2];
            if (pipe(fd) != 0) break;
            std::fflush(stdout);
            const pid_t pid = fork();
            if (pid < 0) {
                close(fd[0]);
                close(fd[1]);
                done(next++, false, T{});
                continue;
            }
            if (pid == 0) {
                close(fd[0]);
                alarm(limit);
                const T r = job(next);
                const ssize_t w = write(fd[1], &r, sizeof r);
                _exit(w == (ssize_t)sizeof r ? 0 : 1);
            }
            close(fd[1]);
            running[pid] = {next++, fd[0]};
            continue;
        }
        int st = 0;
        const pid_t pid = waitpid(-1, &st, 0);
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        T r{};
        const ssize_t got = read(it->second.second, &r, sizeof r);
        close(it->second.second);
        done(it->second.first, got == (ssize_t)sizeof r && WIFEXITED(st) && WEXITSTATUS(st) == 0, r);
        running.erase(it);
    }
}

// ---- Summary ----

double quantile(std::vector<double> v, double q) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); }), v.end());
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[(size_t)std::lround(q * (double)(v.size() - 1))];
}

// A run's figures after what names it.
std::string figures_text(const Figures& f) {
    return format(
        "exit %d/%d/%d/%d (20/60/half/tsdens 0), at the limit %lld/%lld of %lld, 20-60 %.3g, error "
        "%.3g against %.3g (ratio %.3g), order %.2f, passes %.2f, %lld split, %lld WARNING lines, "
        "largest concentration %.3g, references %.3g apart, balance misses %.3g (species) %.3g (air), "
        "densities %.3g outside their step's%s%s",
        f.code20, f.code60, f.half, f.code0, f.limited20, f.limited60, f.steps, f.d2060, f.e1, f.e0, ratio(f),
        order(f), f.steps ? (double)f.passes / (double)f.steps : 0.0, f.split, f.warnings, f.top, f.refs,
        f.miss_species, f.miss_air, f.outside, f.fault[0] ? ": " : "", f.fault);
}

std::string list_line(const Figures& f) {
    return format("%-4s x%-2d %5d s seed %u: ", gases[f.gas].name, f.scale, (int)f.step, f.seed) +
           figures_text(f);
}

// The per-gas table; true when the gas's targets are met.
bool summary_row(const char* name, const std::vector<Figures>& all, std::vector<std::string>* notes) {
    int runs = 0, unsound = 0, failures = 0, lim20 = 0, lim60 = 0, above1 = 0, above125 = 0, apart = 0,
        warned = 0, differ = 0, unclosed = 0, off = 0;
    double d2060 = 0, refs = 0, t1 = 0, t0 = 0, miss_species = 0, miss_air = 0, outside = 0;
    long long steps = 0, passes = 0, split = 0;
    std::vector<double> ratios, orders;
    for (const Figures& f : all) {
        runs++;
        if (!sound(f)) {
            unsound++;
            continue;
        }
        failures += failed(f);
        lim20 += f.limited20 > 0;
        lim60 += f.limited60 > 0;
        if (std::isfinite(f.d2060)) d2060 = std::max(d2060, f.d2060);
        if (std::isfinite(f.refs)) refs = std::max(refs, f.refs);
        apart += f.refs > 1e-2;
        differ += f.d2060 > 1e-3;
        warned += f.warnings > 0;
        unclosed += unbalanced(f);
        off += off_span(f);
        if (std::isfinite(f.miss_species)) miss_species = std::max(miss_species, f.miss_species);
        if (std::isfinite(f.miss_air)) miss_air = std::max(miss_air, f.miss_air);
        if (std::isfinite(f.outside) && settled(f)) outside = std::max(outside, f.outside);
        if (f.code20 == 0) {
            const double r = ratio(f);
            ratios.push_back(r);
            above1 += r > 1.001;  // the records' and the reference's resolution
            above125 += r > 1.25;
            orders.push_back(order(f));
            steps += f.steps;
            passes += f.passes;
            split += f.split;
            t1 += f.t1;
            t0 += f.t0;
        }
    }
    const double med_order = quantile(orders, 0.5);
    std::printf(
        "%-4s %5d %4d %5d %5d %5d %5d %5d %9.2e %6.3f %6.3f %5d %5d %6.2f %6.2f %7.3f %6lld %6.2f %9.2e "
        "%5d %8.1e %8.1e %8.1e\n",
        name, runs, unsound, failures, lim20, lim60, warned, differ, d2060, quantile(ratios, 0.5),
        quantile(ratios, 1), above1, above125, med_order, quantile(orders, 0.1),
        steps ? (double)passes / (double)steps : 0.0, split, t0 > 0 ? t1 / t0 : 0.0, refs, apart,
        miss_species, miss_air, outside);
    const bool met = failures == 0 && lim20 == 0 && lim60 == 0 && d2060 <= 1e-3 && above125 == 0 &&
                     above1 * 20 <= (int)ratios.size() && med_order >= 0.9 && runs > unsound &&
                     unclosed == 0 && off == 0;
    notes->push_back(format(
        "%s: %d failures, %d and %d runs at the limit (20, 60), 20-60 %.2g (at most 1e-3; above in %d), "
        "error ratio above 1 (by 0.1 %%) in %d of %d, above 1.25 in %d, median order %.2f, balances "
        "missed by %.2g (species, below 1e-5) and %.2g (air, at most 1; not closed in %d), densities "
        "%.2g outside their step's (at most 1.01e-4; above in %d): %s (references more than 1e-2 apart in %d)",
        name, failures, lim20, lim60, d2060, differ, above1, (int)ratios.size(), above125, med_order,
        miss_species, miss_air, unclosed, outside, off, met ? "met" : "NOT MET", apart));
    return met;
}

void table_head() {
    std::printf(
        "%-4s %5s %4s %5s %5s %5s %5s %5s %9s %6s %6s %5s %5s %6s %6s %7s %6s %6s %9s %5s %8s %8s %8s\n",
        "gas", "runs", "uns", "fail", "lim20", "lim60", "warn", "20-60", "max20-60", "r med", "r max", ">1",
        ">1.25", "order", "ord10", "passes", "split", "t 1/0", "refs", ">1e-2", "bal C", "bal air", "outside");
}

// ---- Fixtures and single projects ----

// A project run as it is: exit code 0 and no step at the limit.
bool fixture_runs(const std::string& path, const std::string& dir) {
    struct Result {
        int code;
        long long limited;
        char fault[160];
    };
    Result r{-1, 0, ""};
    bool ok = false;
    const std::string text = read_file(path);
    in_children<Result>(
        1, 1, 600,
        [&](int) {
            const Written w = run(dir, text);
            Result x{w.code, w.limited, ""};
            std::snprintf(x.fault, sizeof x.fault, "%s", w.fault.c_str());
            return x;
        },
        [&](int, bool good, const Result& x) {
            ok = good;
            r = x;
        });
    const bool met = ok && r.code == 0 && r.limited == 0 && !text.empty();
    std::printf("%s: exit %d, %lld steps at the limit%s%s: %s\n", path.c_str(), r.code, r.limited,
                r.fault[0] ? ", " : "", r.fault, met ? "met" : "NOT MET");
    return met;
}

struct Args {
    int networks = 750, jobs = 0;
    unsigned seed = 100000;
    bool gas[GASES] = {true, true, true, true};
    bool list = false, keep = false;
    std::string dir = "bench-out/sweep";
    std::vector<std::string> projects;
};

std::string parse(int argc, char** argv, Args* a) {
    for (int i = 1; i < argc; i++) {
        const std::string w = argv[i];
        const bool more = i + 1 < argc;
        auto number = [&](long low, long* v) {
            char* end = nullptr;
            *v = more ? std::strtol(argv[++i], &end, 10) : 0;
            return more && end && *end == '\0' && *v >= low;
        };
        long v = 0;
        if (w == "--networks") {
            if (!number(1, &v)) return "--networks needs a count of at least 1";
            a->networks = (int)v;
        } else if (w == "--seed") {
            if (!number(0, &v)) return "--seed needs a whole number";
            a->seed = (unsigned)v;
        } else if (w == "-j") {
            if (!number(1, &v)) return "-j needs a count of at least 1";
            a->jobs = (int)v;
        } else if (w == "--gas") {
            if (!more) return "--gas needs names";
            std::fill(a->gas, a->gas + GASES, false);
            std::string names = std::string(argv[++i]) + ",";
            for (size_t s = 0, e; (e = names.find(',', s)) != std::string::npos; s = e + 1) {
                const std::string n = names.substr(s, e - s);
                int k = 0;
                while (k < GASES && strcasecmp(gases[k].name, n.c_str()) != 0) k++;
                if (k == GASES) return "unknown gas \"" + n + "\": give He, SF6, CO2 or H2O";
                a->gas[k] = true;
            }
        } else if (w == "--dir") {
            if (!more) return "--dir needs a folder";
            a->dir = argv[++i];
        } else if (w == "--project") {
            if (!more) return "--project needs a file";
            a->projects.push_back(argv[++i]);
        } else if (w == "--list") {
            a->list = true;
        } else if (w == "--keep") {
            a->keep = true;
        } else {
            return "unknown word \"" + w +
                   "\": give --networks N, --seed S, --gas NAMES, -j N, --list, --dir DIR, --keep or "
                   "--project FILE";
        }
    }
    return "";
}

int processors() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    const std::string refused = parse(argc, argv, &a);
    if (!refused.empty()) {
        std::fprintf(stderr, "vorodid_density_sweep: %s\n", refused.c_str());
        return 2;
    }
    const int jobs = a.jobs ? a.jobs : processors();
    // The folder with its parents.
    for (size_t at = a.dir.find('/', 1); at != std::string::npos; at = a.dir.find('/', at + 1))
        mkdir(a.dir.substr(0, at).c_str(), 0777);
    mkdir(a.dir.c_str(), 0777);
    struct stat made{};
    if (stat(a.dir.c_str(), &made) != 0 || !S_ISDIR(made.st_mode)) {
        std::fprintf(stderr, "vorodid_density_sweep: cannot make the folder %s\n", a.dir.c_str());
        return 2;
    }
    message_box_set_unattended(true);
    log_file = std::fopen((a.dir + "/sweep.log").c_str(), "w");
    auto folder = [&](int k) {
        const std::string d = a.dir + "/n" + std::to_string(k);
        mkdir(d.c_str(), 0777);
        return d;
    };
    auto clear = [&](const std::string& d) {
        if (a.keep) return;
        for (const char* f : {"run.prj", "run.sim", "run.log", "run.rpt", "run.rst", "run.ebw"})
            std::remove((d + "/" + f).c_str());
        rmdir(d.c_str());
    };
    bool met = true;
    std::vector<std::string> notes;
    const time_t started = std::time(nullptr);

    std::printf("fixtures: run as they are, exit code 0 and no step at the limit\n");
    for (const char* name : {"helium-strong-sources.prj", "sf6-four-zones.prj"}) {
        const std::string d = folder(-1);
        met = fixture_runs(std::string(VORODID_BENCH_FIXTURES) + "/density-step/" + name, d) && met;
        clear(d);
    }

    if (!a.projects.empty()) {
        std::printf(
            "\nprojects: tsdens 1 at tsmaxi 20 and 60, tsdens 0, references at about 1/64 of the step\n");
        std::vector<Figures> all(a.projects.size());
        in_children<Figures>(
            (int)a.projects.size(), jobs, 3600,
            [&](int k) {
                return measure(folder(k), read_file(a.projects[k]), project_step(read_file(a.projects[k])));
            },
            [&](int k, bool ok, const Figures& f) {
                all[k] = f;
                if (!ok)
                    std::snprintf(all[k].fault, sizeof all[k].fault, "the runs died or ran past an hour");
                clear(a.dir + "/n" + std::to_string(k));
            });
        for (size_t k = 0; k < all.size(); k++)
            std::printf("%s (steps of %d s, the reference %lld steps of %d s):\n  %s\n",
                        a.projects[k].c_str(), (int)all[k].step, all[k].fine_steps, (int)all[k].fine,
                        figures_text(all[k]).c_str());
        std::printf("\n%s\n",
                    met ? "every target met (the fixtures)" : "some targets NOT MET (the fixtures)");
        return 0;
    }

    std::printf(
        "\nrandom door networks: %d a gas from seed %u, sources x1/x5/x20, steps 300-3600 s, 6 h, -j %d\n",
        a.networks, a.seed, jobs);
    std::vector<int> order_of;
    for (int g = 0; g < GASES; g++)
        if (a.gas[g])
            for (int k = 0; k < a.networks; k++) order_of.push_back(g * a.networks + k);
    std::vector<Figures> all(order_of.size());
    size_t finished = 0;
    in_children<Figures>(
        (int)order_of.size(), jobs, 600,
        [&](int j) {
            const int g = order_of[j] / a.networks, k = order_of[j] % a.networks;
            const unsigned seed = a.seed + (unsigned)k;
            const int scale = scales[k % 3];
            const int32_t step = steps[k / 3 % 5];
            const std::string d = folder(j);
            const Net net = draw(seed, gases[g], scale);
            Figures f = measure(d, project_text(net, 6 * 3600), step, &net);
            f.gas = g;
            f.scale = scale;
            f.seed = seed;
            return f;
        },
        [&](int j, bool ok, const Figures& f) {
            const int g = order_of[j] / a.networks, k = order_of[j] % a.networks;
            all[j] = f;
            all[j].gas = g;
            all[j].seed = a.seed + (unsigned)k;
            all[j].scale = scales[k % 3];
            all[j].step = steps[k / 3 % 5];
            if (!ok) {  // counted as a failure
                all[j].code0 = all[j].ref1 = 0;
                all[j].code20 = -9;
                std::snprintf(all[j].fault, sizeof all[j].fault, "the runs died or ran past 10 minutes");
            }
            if (bad(all[j]))  // kept to run again
                write_file(format("%s/%s-x%d-%d-%u.prj", a.dir.c_str(), gases[g].name, all[j].scale,
                                  (int)all[j].step, all[j].seed),
                           with_settings(project_text(draw(all[j].seed, gases[g], all[j].scale), 6 * 3600), 1,
                                         20, all[j].step, all[j].step));
            clear(a.dir + "/n" + std::to_string(j));
            if (++finished % 100 == 0) {
                std::fprintf(stderr, "%zu of %zu networks, %lds\n", finished, all.size(),
                             (long)(std::time(nullptr) - started));
            }
        });

    std::printf(
        "\nuns: tsdens 0 or the reference failed (not counted); fail: tsdens 1 failed where tsdens 0 ran;\n"
        "lim20/60: runs with a step at the limit; warn: runs of tsdens 1 whose log has a WARNING;\n"
        "20-60: runs whose results at tsmaxi 20 and 60 differ by more than 1e-3; max20-60, refs (tsdens 0\n"
        "against tsdens 1 at the reference's step): largest difference over the change; r: error ratio\n"
        "tsdens 1 / tsdens 0 against the reference (>1: by more than 0.1 %%); order: median (and 10th\n"
        "percentile) of log2 of the error at the step over that at half of it; passes a step; split\n"
        "steps; t 1/0: processor time of tsdens 1 against tsdens 0; >1e-2: networks whose references lie\n"
        "more than 1e-2 apart (a door that stops where the densities meet makes them depend on the step);\n"
        "bal C, bal air: largest miss of a zone's species balance (of its largest term) and air balance (of\n"
        "the airflow's tolerance) from the results file, tsdens 1 and 0; outside: how far a density of\n"
        "tsdens 1 lies outside those of its step's start and end, relative to it (runs with no step at\n"
        "the limit and no WARNING)\n");
    table_head();
    for (int g = 0; g < GASES; g++) {
        if (!a.gas[g]) continue;
        std::vector<Figures> of;
        for (const Figures& f : all)
            if (f.gas == g) of.push_back(f);
        met = summary_row(gases[g].name, of, &notes) && met;
    }
    if (a.list) {
        std::printf("\nbad runs (projects kept in %s):\n", a.dir.c_str());
        for (const Figures& f : all)
            if (sound(f) && bad(f)) std::printf("%s\n", list_line(f).c_str());
    }
    std::printf("\n");
    for (const std::string& n : notes) std::printf("%s\n", n.c_str());
    std::printf("%ld s\n\n%s\n", (long)(std::time(nullptr) - started),
                met ? "every target met" : "some targets NOT MET");
    return 0;
}
