// Path limits on buildings of several zones: zones in series and side by side, on two levels
// driven by the stack of warm air, joined by doors, orifices and power-law cracks whose flow or
// pressure difference is limited, one way or both, within and at their limits, beside constant
// flow fans. Every solution is checked against an independent balance of the same network (each
// zone's pressure found in turn by bisection of its net inflow under the links' own laws within
// their limits), from the first start with and without linear initialization, from far starts
// and after a change of temperature; whole runs, steady and transient with a schedule that
// changes at noon, end with exit code 0. Networks whose limits leave no answer are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "OrificeAir.h"
#include "TestSupport.h"
#include "project/PrjWorld.h"
#include "solver/Solver.h"
#include "solver/SolverBalance.h"
#include "solver/SolverControls.h"

namespace {

constexpr unsigned PRESSURE = 0x080, FLOW = 0x100;

// A building of levels and zones, its paths, elements and schedules, as a project's text.
struct Building {
    struct Level {
        double refHt, delHt;
    };
    struct Zone {
        int level;
        double T;
        int schedule;  // week schedule of its temperature, 0 none
    };
    struct Path {
        int from, to, element, level;
        double relHt;
        unsigned flags;
        double Xmax, Xmin;
        int schedule;
    };
    double Ta = 293.15;  // K
    int aflinit = 1;
    bool transient = false;  // a day in hourly steps, else the steady run at noon
    std::vector<Level> levels{{0, 3}};
    std::vector<Zone> zones;
    std::vector<std::string> elements, day_schedules, week_schedules;
    std::vector<Path> paths;

    int zone(double T, int level = 1, int schedule = 0) {
        zones.push_back({level, T, schedule});
        return (int)zones.size();
    }
    int element(const char* type, const std::string& data) {
        const int n = (int)elements.size() + 1;
        elements.push_back(format("%d %d %s e%d\nElement %d\n", n, std::string(type) == "dor_door" ? 24 : 23, type, n,
                                  n) +
                           data);
        return n;
    }
    // An orifice of area a (m2), discharge coefficient 0.6.
    int orifice(double a) { return element("plr_orfc", format(" 0 %.9g 0.5 %g 0.1 0.6 30 0 0", 0.6 * a * std::sqrt(2.0), a)); }
    // A door of height x width (m), discharge coefficient 0.78, two-way above 0.01 K.
    int door(double height, double width) {
        return element("dor_door", format(" %.9g %.9g 0.5 0.01 %g %g 0.78 0 0 0", 0.058 * height * width,
                                          0.78 * height * width * std::sqrt(2.0), height, width));
    }
    // A crack of F = C dP^n (kg/s, Pa).
    int crack(double C, double n) { return element("plr_fcn", format(" 0 %.9g %g", C, n)); }
    int fan(double flow) { return element("fan_cmf", format(" %.9g 0", flow)); }
    // A week schedule of `before` until `at` (s) and `after` from it, every day, in unit category 1
    // (fraction) or 5 (K).
    int step_schedule(double before, double after, int at, int category) {
        const int n = (int)day_schedules.size() + 1;
        day_schedules.push_back(format("%3d    3    0 %4d    0 day%d\nStep\n 00:00:00 %.9g\n %02d:%02d:00 %.9g\n 24:00:00 %.9g",
                                       n, category, n, before, at / 3600, at / 60 % 60, after, after));
        std::string w = format("%3d %4d    0 week%d\nEvery day\n", n, category, n);
        for (int d = 0; d < 12; d++) w += " " + std::to_string(n);
        week_schedules.push_back(w);
        return n;
    }
    void path(int from, int to, int e, double relHt = 1.5, unsigned flags = 0, double Xmax = 0, double Xmin = 0,
              int level = 0, int schedule = 0) {
        if (level == 0) level = from > 0 ? zones[(size_t)from - 1].level : zones[(size_t)to - 1].level;
        paths.push_back({from, to, e, level, relHt, flags, Xmax, Xmin, schedule});
    }
    // The same building without limits.
    Building unlimited() const {
        Building b = *this;
        for (Path& p : b.paths) p.flags &= ~(PRESSURE | FLOW);
        return b;
    }

    std::string text() const {
        std::string t =
            "VorodiD 2.4c 0\nLimited paths\n! rows cols ud uf    T   uT     N     wH  u  Ao    a\n"
            "    58   66  0  0 293.150 2    0.00 10.00 0 0.600 0.280\n"
            "! Ta       Pb      Ws    Wd    rh  day u..\n" +
            format("%.3f", Ta) + " 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation\n"
            "293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! wind pressure test\n"
            "null ! no weather file\nnull ! no contaminant file\nnull ! no continuous values file\n"
            "null ! no discrete values file\nnull ! no WPC file\nnull ! no EWC file\nWPC description\n"
            "!  Xref    Yref    Zref   angle u\n   0.000   0.000   0.000   0.00 0\n"
            "! epsP epsS  tShift  dStart dEnd wp mf\n  0.01 0.01 00:00:00   1/1   1/1  0  0\n"
            "! latd  longtd   tznr  altd  Tgrnd u..\n 40.00  -90.00  -6.00     0 283.15 2 0\n"
            "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n" +
            format("     %d      1     30   1e-05   1e-06    0.75   0 50.00   0\n", transient ? 1 : 0) +
            "!   slae rs aflmaxi aflcnvg aflinit Tadj\n" + format("      0   1    100   1e-06      %d    0\n", aflinit) +
            "!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc\n"
            "    0             30  1.00e-04  1.00e-15 1.250         0 ! (cyclic)\n"
            "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (non-trace)\n"
            "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (trace)\n"
            "!sim_sts sim_1dz sim_1dd celldx sim_vjt udx\n     0       1       0    0.100     0    0\n"
            "!tsdens relax tsmaxi\n     0   0.75    20\n"
            "!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n" +
            (transient ? "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  01:00:00 01:00:00 01:00:00\n"
                       : "  Jan01 12:00:00  Jan01 00:00:00  Jan01 24:00:00  01:00:00 01:00:00 01:00:00\n") +
            "!restart  date  time\n      0  Jan01 00:00:00\n!list doDlg pfsave zfsave zcsave\n"
            "   0     1      1      1      0\n!vol ach -bw cbw exp -bw age -bw\n  0   0   0   0   0   0   0   0 \n"
            "!...\n 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n2 ! rvals:\n1.2041 9.8055 \n!valZ valD valC\n"
            "   0    0    0\n-999\n0 ! contaminants:\n0 ! species:\n-999\n" +
            std::to_string(levels.size()) + " ! levels plus icon data:\n! #  refHt   delHt  ni  u  name\n";
        for (size_t i = 0; i < levels.size(); i++) {
            // Each level's zone icons.
            std::string icons;
            int count = 0;
            for (size_t z = 0; z < zones.size(); z++)
                if (zones[z].level == (int)i + 1) {
                    icons += format("   5 %3d  15 %3d\n", 10 + 6 * (int)z, (int)z + 1);
                    count++;
                }
            t += format("%3d %7.3f %7.3f %d 0 0 L%d\n!icn col row  #\n", (int)i + 1, levels[i].refHt,
                        levels[i].delHt, count, (int)i + 1) +
                 icons;
        }
        t += "-999\n";
        t += project_section(day_schedules, "day-schedules:", "! # npts shap utyp ucnv name\n");
        t += project_section(week_schedules, "week-schedules:", "! # utyp ucnv name\n");
        t += "0 ! wind pressure profiles:\n-999\n0 ! kinetic reactions:\n-999\n0 ! filter elements:\n-999\n"
             "0 ! filters:\n-999\n0 ! source/sink elements:\n-999\n";
        t += project_section(elements, "flow elements:", nullptr);
        t += "0 ! duct elements:\n-999\n0 ! control super elements:\n-999\n0 ! control nodes:\n-999\n"
             "0 ! simple AHS:\n-999\n";
        std::vector<std::string> z;
        for (size_t i = 0; i < zones.size(); i++)
            z.push_back(format("%4d  3 %3d   0   0 %3d   0.000    50 %.3f 0 Z%d -1 0 2 0 0 0", (int)i + 1,
                               zones[i].schedule, zones[i].level, zones[i].T, (int)i + 1));
        t += project_section(z, "zones:", "! Z#  f  s#  c#  k#  l#  relHt    Vol  T0  P0  name  clr u..  axs  1-D data:\n");
        t += "0 ! initial zone concentrations:\n-999\n";
        std::vector<std::string> p;
        for (size_t i = 0; i < paths.size(); i++) {
            const Path& q = paths[i];
            p.push_back(format("%4d %4u %3d %3d %3d   0   0   0 %3d   0 %3d   1.000   5.000 %7.3f 1 0 0 -1 0 %.9g "
                               "%.9g  23  2 0 0 0 0",
                               (int)i + 1, q.flags, q.from, q.to, q.element, q.schedule, q.level, q.relHt, q.Xmax,
                               q.Xmin));
        }
        t += project_section(p, "flow paths:",
                     "! P#    f  n#  m#  e#  f#  w#  a#  s#  c#  l#    X       Y      relHt  mult wPset wPmod wazm "
                     "Fahs Xmax Xmin icn dir u..\n");
        t += "0 ! duct junctions:\n-999\n0 ! initial junction concentrations:\n-999\n0 ! duct segments:\n-999\n"
             "0 ! source/sinks:\n-999\n0 ! occupancy schedules:\n-999\n0 ! exposures:\n-999\n0 ! annotations:\n"
             "-999\n* end project file.\n";
        return t;
    }
};

struct PathLimits : ProjectWorld {
    Network net;
    std::vector<int32_t> unknowns;  // the nodes of unknown pressure

    // Reads the building and builds its network at noon, tight tolerances, no solution yet.
    bool load(const Building& b, bool linear_init) {
        write_text_file(dir.file("p.prj"), b.text());
        project_new_model();
        EXPECT_EQ(project_read(dir.file("p.prj").c_str(), nullptr), 0) << b.text();
        net = Network{};
        network_build(&net);
        net.settings.rel_tolerance = 1e-10;
        net.settings.abs_tolerance = 1e-13;
        net.settings.linear_init = linear_init;
        EXPECT_EQ(controls_prepare(&net, nullptr), "");
        network_steady_outdoor(&net);
        network_conditions(&net, 1, 43200);
        unknowns.clear();
        for (size_t i = 0; i < net.nodes.size(); i++)
            if (net.nodes[i].kind != NODE_AMBIENT && net.nodes[i].variable_pressure) unknowns.push_back((int32_t)i);
        return !unknowns.empty();
    }
    // The net inflow of node i, its links' flows at the pressures as they stand.
    double inflow(int32_t i) const {
        double s = 0;
        for (const SolverLink& l0 : net.links) {
            if (l0.from != i && l0.to != i) continue;
            SolverLink l = l0;
            network_link_flow(net, l);
            if (l.to == i) s += l.flow;
            if (l.from == i) s -= l.flow;
        }
        return s;
    }
    // The independent balance: each unknown node's pressure in turn set where its net inflow
    // (falling with its pressure) changes sign, by bisection, until no node is out of balance by
    // more than 1e-12 kg/s. False where a node cannot balance within +-1e5 Pa. The network keeps
    // its pressures; the flows of its links at the balance in `flows`.
    bool balance(std::vector<double>* flows) {
        std::vector<double> kept;
        for (const SolverNode& n : net.nodes) kept.push_back(n.P);
        bool ok = true;
        for (int sweep = 0; sweep < 20000 && ok; sweep++) {
            for (int32_t i : unknowns) {
                double lo = -1e5, hi = 1e5;
                net.nodes[(size_t)i].P = lo;
                if (inflow(i) < 0) ok = false;
                net.nodes[(size_t)i].P = hi;
                if (inflow(i) > 0) ok = false;
                for (int k = 0; k < 200 && hi - lo > 1e-12 * std::max(1.0, std::fabs(lo)); k++) {
                    net.nodes[(size_t)i].P = 0.5 * (lo + hi);
                    (inflow(i) > 0 ? lo : hi) = net.nodes[(size_t)i].P;
                }
                net.nodes[(size_t)i].P = 0.5 * (lo + hi);
            }
            double worst = 0;
            for (int32_t i : unknowns) worst = std::max(worst, std::fabs(inflow(i)));
            if (worst < 1e-12) break;
            if (sweep == 19999) ok = false;
        }
        flows->clear();
        for (const SolverLink& l0 : net.links) {
            SolverLink l = l0;
            network_link_flow(net, l);
            flows->push_back(l.flow);
        }
        for (size_t i = 0; i < net.nodes.size(); i++) net.nodes[i].P = kept[i];
        return ok;
    }
    // The solution from the pressures as they stand converges to the independent balance's flows.
    // Without `independent` only the convergence (the balance by bisection settles too slowly where
    // a zone's links all carry next to nothing).
    void expect_answer(const std::string& start, bool independent = true) {
        SCOPED_TRACE(start);
        std::vector<double> P;
        for (const SolverNode& n : net.nodes) P.push_back(n.P);
        network_airflow(&net);
        EXPECT_TRUE(net.converged) << net.newton_iterations << " iterations, imbalance at node " << net.worst_node;
        std::vector<double> solved;
        for (const SolverLink& l : net.links) solved.push_back(l.flow);
        if (!independent) return;
        std::vector<double> flows;
        ASSERT_TRUE(balance(&flows));
        for (size_t k = 0; k < flows.size(); k++)
            EXPECT_NEAR(solved[k], flows[k], 1e-8 + 1e-7 * std::fabs(flows[k])) << "link " << k;
    }
    double flow_of_path(int n) const {
        for (const SolverLink& l : net.links)
            if (l.kind == LINK_PATH && l.number == n) return l.flow;
        ADD_FAILURE() << "no path " << n;
        return NAN;
    }
    double pressure_of_zone(int n) const {
        for (const SolverNode& d : net.nodes)
            if (d.kind == NODE_ZONE && d.number == n) return d.P;
        ADD_FAILURE() << "no zone " << n;
        return NAN;
    }
    // The solver's run of the building: its exit code, and its log in `log_text`.
    int run(const Building& b, std::string* log_text) {
        const std::string prj = dir.file("run.prj");
        write_text_file(prj, b.text());
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        *log_text = read_text_file(dir.file("run.log"));
        project_new_model();
        return code;
    }
};

struct Case {
    const char* name;
    Building b;
    // Hand figures of the answer, checked on the first solution; none where empty.
    std::vector<std::pair<int, double>> path_flows;  // path number, kg/s
    std::vector<std::pair<int, double>> pressures;   // zone number, Pa
    bool free;  // no limit holds at the answer: the answer is that of the building without limits
    bool independent = true;  // checked against the independent balance
};

// A fan of `fan` kg/s into zone 1, its air on to the outdoors through zones in series or beside
// one another.
std::vector<Case> cases() {
    std::vector<Case> c;
    {
        // Three zones in series, each joined by an orifice of 0.01 m2; the middle one's flow and
        // the last one's pressure difference limited well beyond the answer.
        Building b;
        const int f = b.fan(0.05), o = b.orifice(0.01);
        for (int i = 0; i < 3; i++) b.zone(293.15);
        b.path(-1, 1, f);
        b.path(1, 2, o);
        b.path(2, 3, o, 1.5, FLOW, 0.1, -0.1);
        b.path(3, -1, o, 1.5, PRESSURE, 100, -100);
        const double dp = orifice_dp(0.05);
        c.push_back({"series, limits well beyond the answer", b, {{2, 0.05}, {3, 0.05}, {4, 0.05}},
                     {{1, 3 * dp}, {2, 2 * dp}, {3, dp}}, true});
    }
    {
        // Zone 1 leaves by an orifice outdoors and through zone 2 (two orifices in series, the
        // first limited to 0.03 kg/s); without limits the way through zone 2 carries 0.0414.
        Building b;
        const int f = b.fan(0.1), o = b.orifice(0.01);
        b.zone(293.15);
        b.zone(293.15);
        b.path(-1, 1, f);
        b.path(1, -1, o);
        b.path(1, 2, o, 1.5, FLOW, 0.03, 0);
        b.path(2, -1, o);
        c.push_back({"series, the inner link held", b, {{2, 0.07}, {3, 0.03}, {4, 0.03}},
                     {{1, orifice_dp(0.07)}, {2, orifice_dp(0.03)}}, false});
    }
    for (double scale : {1.0, 0.1, 0.01}) {
        // As above, zone 2's both links limited, in to 0.03 and out to 0.02 (times the scale):
        // without limits both stand beyond them; the answer holds the way out at its maximum and
        // leaves the way in within its limits.
        Building b;
        const int f = b.fan(0.1 * scale), o = b.orifice(0.01);
        b.zone(293.15);
        b.zone(293.15);
        b.path(-1, 1, f);
        b.path(1, -1, o);
        b.path(1, 2, o, 1.5, FLOW, 0.03 * scale, 0);
        b.path(2, -1, o, 1.5, FLOW, 0.02 * scale, 0);
        c.push_back({scale == 1 ? "every link of zone 2 limited, both beyond at the start"
                                : scale == 0.1 ? "every link of zone 2 limited, a tenth of the flows"
                                               : "every link of zone 2 limited, a hundredth of the flows",
                     b,
                     {{2, 0.08 * scale}, {3, 0.02 * scale}, {4, 0.02 * scale}},
                     {{1, orifice_dp(0.08 * scale)}},
                     false});
    }
    {
        // Zone 1 feeds zones 2 and 3 beside each other and the outdoors: a pressure limit of
        // 10 Pa on the way to zone 2, a flow limit of 0.04 kg/s to zone 3 (held), zone 3 also
        // limited out by its pressure, well beyond.
        Building b;
        const int f = b.fan(0.15), o = b.orifice(0.01), k = b.crack(0.004, 0.65);
        for (int i = 0; i < 3; i++) b.zone(293.15);
        b.path(-1, 1, f);
        b.path(1, -1, o);
        b.path(1, 2, o, 1.5, PRESSURE, 10, -10);
        b.path(1, 3, o, 1.5, FLOW, 0.04, -0.04);
        b.path(2, -1, k);
        b.path(3, -1, o, 1.5, PRESSURE, 500, -500);
        c.push_back({"side by side, pressure and flow limits on one zone", b, {{4, 0.04}, {6, 0.04}}, {}, false});
    }
    {
        // An exhaust fan draws 0.05 kg/s from zone 1, which takes its air through two orifices,
        // the first one-way out (flow limits 0 .. 1): it carries nothing, the second all.
        Building b;
        const int f = b.fan(0.05), o = b.orifice(0.01);
        b.zone(293.15);
        b.path(1, -1, f);
        b.path(1, -1, o, 1.5, FLOW, 1, 0);
        b.path(-1, 1, o);
        c.push_back({"one-way flow limit held at 0", b, {{2, 0.0}, {3, 0.05}}, {{1, -orifice_dp(0.05)}}, false});
        Building q = b;
        q.paths[1].flags = PRESSURE;
        q.paths[1].Xmax = 1000;
        c.push_back({"one-way pressure limit held at 0 Pa", q, {{2, 0.0}, {3, 0.05}}, {{1, -orifice_dp(0.05)}}, false});
        Building r = b;
        r.paths[1].Xmax = 0;
        r.paths[1].Xmin = -1;
        c.push_back({"one-way flow limit the answer lies within", r, {{2, -0.025}, {3, 0.025}},
                     {{1, -orifice_dp(0.025)}}, true});
    }
    {
        // A fan of 0.02 kg/s into zone 1, whose only way out, a door of 2 m x 1 m, is limited to
        // 0.02 kg/s: the answer stands on the limit.
        Building b;
        const int f = b.fan(0.02), d = b.door(2, 1);
        b.zone(293.15);
        b.path(-1, 1, f);
        b.path(1, -1, d, 0, FLOW, 0.02, -0.02);
        c.push_back({"a door whose answer is its flow limit", b, {{2, 0.02}}, {}, false});
    }
    {
        // Two storeys of 3 m at 303.15 K over 273.15 K outdoors: a crack low in the ground floor,
        // a floor opening of 0.01 m2 between them, an orifice high in the upper one; stack-driven,
        // the air enters low and leaves high (0.0095 kg/s). The upper orifice limited to 0.008 kg/s
        // (held), the
        // floor opening by its pressure difference well beyond.
        Building b;
        b.Ta = 273.15;
        b.levels = {{0, 3}, {3, 3}};
        const int k = b.crack(0.01, 0.65), o = b.orifice(0.01), s = b.orifice(0.005);
        b.zone(303.15, 1);
        b.zone(303.15, 2);
        b.path(-1, 1, k, 0.5);
        b.path(1, 2, o, 0, PRESSURE, 50, -50, 2);
        b.path(2, -1, s, 2.5, FLOW, 0.008, -0.008);
        c.push_back({"stack-driven, the top held", b, {{1, 0.008}, {2, 0.008}, {3, 0.008}}, {}, false});
        Building q = b;
        q.paths[2].Xmax = 1;
        q.paths[2].Xmin = -1;
        c.push_back({"stack-driven, limits beyond the answer", q, {}, {}, true});
        // The upper orifice one-way in: air may only enter there, so none passes.
        Building r = b;
        r.paths[2].Xmax = 0;
        r.paths[2].Xmin = -1;
        c.push_back({"stack-driven, the top one-way in", r, {{1, 0}, {2, 0}, {3, 0}}, {}, false, false});
    }
    {
        // A warm zone (303.15 K) and a cool one (288.15 K) joined by a door of 2 m x 1 m whose net
        // flow is limited to +-0.01 kg/s; a fan of 0.05 kg/s into the warm one, each with an
        // orifice of 0.005 m2 out at 1 m and 2 m, a constant exhaust fan of 0.02 kg/s from the cool.
        Building b;
        b.Ta = 283.15;
        const int f = b.fan(0.05), g = b.fan(0.02), d = b.door(2, 1), o = b.orifice(0.005);
        b.zone(303.15);
        b.zone(288.15);
        b.path(-1, 1, f);
        b.path(1, 2, d, 0, FLOW, 0.01, -0.01);
        b.path(1, -1, o, 1);
        b.path(2, -1, o, 2);
        b.path(2, -1, g);
        c.push_back({"a door both ways between a warm and a cool zone, held", b, {{2, 0.01}}, {}, false});
        Building q = b;
        q.paths[1].Xmax = 0.5;
        q.paths[1].Xmin = -0.5;
        c.push_back({"a door both ways between a warm and a cool zone, within", q, {}, {}, true, false});
    }
    return c;
}

// Each building solved from its first start, with and without linear initialization, from far
// starts and after every zone turns 10 K warmer and back, balances as the independent solution
// does; its hand figures hold; where no limit holds there the building without limits gives the
// same pressures; the steady run ends with exit code 0.
TEST_F(PathLimits, EveryStartFindsTheAnswerWithinTheLimits) {
    for (const Case& c : cases()) {
        std::vector<double> free_P;
        if (c.free) {
            load(c.b.unlimited(), true);
            network_airflow(&net);
            ASSERT_TRUE(net.converged) << c.name;
            for (int32_t i : unknowns) free_P.push_back(net.nodes[(size_t)i].P);
        }
        for (int linear_init = 0; linear_init <= 1; linear_init++) {
            SCOPED_TRACE(std::string(c.name) + (linear_init ? ", linear initialization" : ", no linear initialization"));
            ASSERT_TRUE(load(c.b, linear_init));
            expect_answer("first", c.independent);
            for (const auto& f : c.path_flows) EXPECT_NEAR(flow_of_path(f.first), f.second, 1e-8) << "path " << f.first;
            for (const auto& p : c.pressures)
                EXPECT_NEAR(pressure_of_zone(p.first), p.second, 1e-6 * std::max(1.0, std::fabs(p.second)))
                    << "zone " << p.first;
            for (size_t j = 0; j < free_P.size(); j++)
                EXPECT_NEAR(net.nodes[(size_t)unknowns[j]].P, free_P[j], 1e-6 * std::max(1.0, std::fabs(free_P[j])));
            for (double P : {-3000.0, -40.0, 0.3, 60.0, 3000.0}) {
                for (int32_t i : unknowns) net.nodes[(size_t)i].P = P;
                expect_answer("from " + std::to_string(P) + " Pa", c.independent);
                // Alternate signs zone by zone.
                double s = 1;
                for (int32_t i : unknowns) net.nodes[(size_t)i].P = (s = -s) * P;
                expect_answer("from +-" + std::to_string(P) + " Pa", c.independent);
            }
            // A first solution again from far off, after the linear initialization where asked.
            for (int32_t i : unknowns) net.nodes[(size_t)i].P = 1000;
            net.linear.solved = false;
            expect_answer("a first solution from 1000 Pa", c.independent);
            for (double dT : {10.0, -10.0, -10.0, 10.0}) {
                for (int32_t i : unknowns) net.nodes[(size_t)i].T += dT;
                network_densities(&net);
                expect_answer("zones " + std::to_string(dT) + " K", c.independent);
            }
            Building b = c.b;
            b.aflinit = linear_init;
            std::string log;
            EXPECT_EQ(run(b, &log), 0) << log;
        }
    }
}

// Day-long runs in hourly steps whose limited links stand beyond their limits after a change at
// noon: a room fed 0.01 kg/s whose way out is a door limited to +-0.05 kg/s turns from 293.15 K to
// 313.15 K over outdoors of 283.15 K; the two zones whose every link is limited take a third of
// their fan's flow from noon. Each hour's solution, made as the run makes it from the hour before,
// balances as the independent solution does, and the runs end with exit code 0, with and without
// linear initialization.
TEST_F(PathLimits, ARunWithAChangeAtNoonStaysWithinItsLimits) {
    struct Run {
        const char* what;
        Building b;
        bool independent;  // the balance by bisection settles too slowly at a door's small flows
    };
    std::vector<Run> runs;
    {
        Building b;
        b.transient = true;
        b.Ta = 283.15;
        const int f = b.fan(0.01), d = b.door(2, 1);
        b.zone(293.15, 1, b.step_schedule(293.15, 313.15, 43200, 5));
        b.path(-1, 1, f);
        b.path(1, -1, d, 0, FLOW, 0.05, -0.05);
        runs.push_back({"a room turning warmer", b, false});
    }
    {
        Building b;
        b.transient = true;
        const int f = b.fan(0.1), o = b.orifice(0.01);
        b.zone(293.15);
        b.zone(293.15);
        b.path(-1, 1, f, 1.5, 0, 0, 0, 0, b.step_schedule(1, 0.3, 43200, 1));
        b.path(1, -1, o);
        b.path(1, 2, o, 1.5, FLOW, 0.03, 0);
        b.path(2, -1, o, 1.5, FLOW, 0.02, 0);
        runs.push_back({"a fan slowed", b, true});
    }
    for (const auto& r : runs) {
        for (int linear_init = 0; linear_init <= 1; linear_init++) {
            SCOPED_TRACE(std::string(r.what) + (linear_init ? ", linear initialization" : ", no linear initialization"));
            ASSERT_TRUE(load(r.b, linear_init));
            for (int32_t t = 0; t <= 86400; t += 3600) {
                network_conditions(&net, 1, t, t == 0 ? 0 : 3600);
                expect_answer("at " + std::to_string(t) + " s", r.independent);
            }
            Building b = r.b;
            b.aflinit = linear_init;
            std::string log;
            EXPECT_EQ(run(b, &log), 0) << log;
        }
    }
}

// Limits that leave no answer: a fan of 0.02 kg/s whose room's only way out is a door limited to
// +-0.01 kg/s, a fan of 0.1 kg/s whose room's way out is an orifice held within 20 Pa (0.059
// kg/s at most), a zone that must take in 0.03 kg/s at least and may give 0.02 at most, and the
// door's fan raised to 0.03 kg/s at noon of a day-long run: no solution converges, and the runs
// end with exit code 2 and the line that says so.
TEST_F(PathLimits, LimitsThatLeaveNoAnswerRefuseTheRun) {
    std::vector<std::pair<const char*, Building>> cases;
    {
        Building b;
        const int f = b.fan(0.02), d = b.door(2, 1);
        b.zone(293.15);
        b.path(-1, 1, f);
        b.path(1, -1, d, 0, FLOW, 0.01, -0.01);
        cases.push_back({"a door below its fan", b});
    }
    {
        Building b;
        const int f = b.fan(0.1), o = b.orifice(0.01);
        b.zone(293.15);
        b.path(-1, 1, f);
        b.path(1, -1, o, 1.5, PRESSURE, 20, -20);
        cases.push_back({"an orifice held within 20 Pa", b});
    }
    {
        Building b;
        const int f = b.fan(0.1), o = b.orifice(0.01);
        b.zone(293.15);
        b.zone(293.15);
        b.path(-1, 1, f);
        b.path(1, -1, o);
        b.path(1, 2, o, 1.5, FLOW, 0.05, 0.03);
        b.path(2, -1, o, 1.5, FLOW, 0.02, 0);
        cases.push_back({"a zone that must take in more than it may give", b});
    }
    for (const auto& c : cases)
        for (int linear_init = 0; linear_init <= 1; linear_init++) {
            SCOPED_TRACE(std::string(c.first) + (linear_init ? ", linear initialization" : ", no linear initialization"));
            ASSERT_TRUE(load(c.second, linear_init));
            network_airflow(&net);
            EXPECT_FALSE(net.converged);
            Building b = c.second;
            b.aflinit = linear_init;
            std::string log;
            EXPECT_EQ(run(b, &log), 2) << log;
            EXPECT_NE(log.find("error: airflow not converged on day 1 at 43200 s"), std::string::npos) << log;
        }
    Building b;
    b.transient = true;
    const int f = b.fan(0.03), d = b.door(2, 1);
    b.zone(293.15);
    b.path(-1, 1, f, 1.5, 0, 0, 0, 0, b.step_schedule(1.0 / 3, 1, 43200, 1));
    b.path(1, -1, d, 0, FLOW, 0.02, -0.02);
    std::string log;
    EXPECT_EQ(run(b, &log), 2) << log;
    EXPECT_NE(log.find("error: airflow not converged on day 1 at 46800 s"), std::string::npos) << log;
}

}  // namespace
