// What the path, fan, terminal, duct and limit fields of a project do in a run, against hand
// figures on small projects of one room at the outdoor temperature: a super element with and
// without its member paths, a multiplier of 0, a curve fan switched off, below its cut-off ratio
// and slowed, a terminal under a loss-coefficient schedule and a control, junction and terminal
// temperature schedules, ducts leaking at two reference pressures, pressure and flow limits, and
// the log lines that name what the network cannot take.
#include <gtest/gtest.h>

#include <cmath>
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

// A project of one level and one room (zone 1, "Room", 50 m3 at 293.15 K like the outdoors), its
// paths, elements, schedules, controls, junctions and ducts given as their file lines.
struct Project {
    std::vector<std::string> day_schedules, week_schedules, elements, duct_elements, controls, paths, junctions,
        ducts, icons;
    int aflinit = 1;      // the run control's linear initialization
    double Ta = 293.15;  // K, the steady weather's outdoor temperature

    // A path from zone `from` to zone `to` (-1 ambient) through element `e`; icon 0 for a path without
    // one (a member path).
    void path(int from, int to, int e, int icon = 23, double relHt = 1.5, double mult = 1, unsigned flags = 0,
              int schedule = 0, int control = 0, double Xmax = 0, double Xmin = 0) {
        const int n = (int)paths.size() + 1;
        char b[256];
        std::snprintf(b, sizeof b,
                      "%4d %4u %3d %3d %3d   0   0   0 %3d %3d   1   1.000   5.000 %7.3f %g 0 0 -1 0 %g %g %3d  2 0 0 "
                      "0 0",
                      n, flags, from, to, e, schedule, control, relHt, mult, Xmax, Xmin, icon);
        paths.push_back(b);
        if (icon) {
            std::snprintf(b, sizeof b, "  %d %3d %3d %3d", icon, 5 + 4 * n, 15, n);
            icons.push_back(b);
        }
    }
    // An orifice of area a (m2), discharge coefficient 0.6, without laminar part.
    void orifice(double a) {
        char b[160];
        std::snprintf(b, sizeof b, "%d 23 plr_orfc orifice%d\nOrifice\n 0 %.9g 0.5 %g 0.1 0.6 30 0 0",
                      (int)elements.size() + 1, (int)elements.size() + 1, 0.6 * a * std::sqrt(2.0), a);
        elements.push_back(b);
    }
    // A door of height x width (m), discharge coefficient 0.78, two-way above 0.01 K.
    void door(double height, double width) {
        char b[200];
        std::snprintf(b, sizeof b, "%d 24 dor_door door%d\nDoor\n %.9g %.9g 0.5 0.01 %g %g 0.78 0 0 0",
                      (int)elements.size() + 1, (int)elements.size() + 1, 0.058 * height * width,
                      0.78 * height * width * std::sqrt(2.0), height, width);
        elements.push_back(b);
    }
    void constant_fan(double flow) {
        char b[160];
        std::snprintf(b, sizeof b, "%d 23 fan_cmf fan%d\nConstant flow\n %g 0", (int)elements.size() + 1,
                      (int)elements.size() + 1, flow);
        elements.push_back(b);
    }
    // The fan of the curve 100 - 10 F - F^3 (Pa, kg/s), cut-off ratio 0.1, a fan-off orifice of
    // 0.01 m2 without laminar part.
    void curve_fan() {
        char b[512];
        std::snprintf(b, sizeof b,
                      "%d 23 fan_fan curve%d\nFan curve\n 0 %.9g 0.5 1.2041 3.93003 100 0.1\n 100 -10 0 -1 4 0.01 0\n"
                      "  0 0 100 0 100 0\n  1 0 89 0 89 0\n  2 0 72 0 72 0\n  3 0 43 0 43 0",
                      (int)elements.size() + 1, (int)elements.size() + 1, 0.01 * 0.8485281372);
        elements.push_back(b);
    }
    // A super element of the elements given, each at its relative elevation.
    void super(const std::vector<std::pair<int, double>>& members) {
        std::string t = std::to_string(elements.size() + 1) + " 23 sup_afe super" + std::to_string(elements.size() + 1) +
                        "\nSuper element\n  " + std::to_string(members.size()) + " 0 0";
        for (const auto& m : members) t += "\n  " + std::to_string(m.first) + " " + std::to_string(m.second) + " 0";
        elements.push_back(t);
    }
    // A day and week schedule of one value all day, in unit category 1 (fraction) or 5 (K).
    void schedule(double value, int category) {
        const int n = (int)day_schedules.size() + 1;
        char b[256];
        std::snprintf(b, sizeof b, "%3d    2    0 %4d    0 day%d\nAll day\n 00:00:00 %g\n 24:00:00 %g", n, category,
                      n, value, value);
        day_schedules.push_back(b);
        std::snprintf(b, sizeof b, "%3d %4d    0 week%d\nEvery day\n", n, category, n);
        std::string w = b;
        for (int d = 0; d < 12; d++) w += " " + std::to_string(n);
        week_schedules.push_back(w);
    }
    // A constant control node of the value.
    void constant(double value) {
        const int n = (int)controls.size() + 1;
        char b[128];
        std::snprintf(b, sizeof b, "%3d set %3d 0 0   0   0 const%d\nConstant\n %g", n, n, n, value);
        controls.push_back(b);
    }
    // A duct element: a power law of the area (m2) as an orifice, its duct a circle of 0.2 m that
    // leaks `rate` L/s per m2 at `dp` Pa.
    void duct_orifice(double area, double rate = 0, double dp = 1) {
        char b[256];
        std::snprintf(b, sizeof b,
                      "%d 23 dct_plr duct%d\nDuct orifice\n 0 %.9g 0.5 %g 0.112838 0.6 0 0\n"
                      " 0.2 0.628319 0.0314159 0.2 0.2 0 %g %g\n 0 0 0 0 0 0 0 0",
                      (int)duct_elements.size() + 1, (int)duct_elements.size() + 1, 0.6 * area * std::sqrt(2.0),
                      area, rate, dp);
        duct_elements.push_back(b);
    }
    // A junction (type 0), a terminal in zone `zone` (type 1) or at the outdoors (type 3, zone -1);
    // a terminal with its free face area (m2) and loss coefficient.
    void junction(int type, int zone, int schedule = 0, int control = 0, double loss = 0.5, double area = 0.01,
                  double T0 = 293.15) {
        const int n = (int)junctions.size() + 1;
        char b[320];
        std::snprintf(b, sizeof b, "%4d  0 %d %3d   0   0 %3d %3d   1  %d.000   7.000   1.000 %g 0 %d -1 0 0 2 0", n,
                      type, zone, schedule, control, n, T0, type == 0 ? 158 : 162);
        std::string t = b;
        if (type != 0) {
            std::snprintf(b, sizeof b, " T: 0 0 0 0 -1 0 %g %g 0 %g 0 0.8 0 0 5 2", area, area, loss);
            t += b;
        }
        junctions.push_back(t);
    }
    void duct(int from, int to, int e, double length, int schedule = 0) {
        char b[160];
        std::snprintf(b, sizeof b, "%4d  0 %3d %3d %3d   0 %3d   0   2 %g 0 0 0 -1 0 0", (int)ducts.size() + 1, from, to,
                      e, schedule, length);
        ducts.push_back(b);
    }

    std::string text() const {
        std::string t =
            "VorodiD 2.4c 0\nOne room\n! rows cols ud uf    T   uT     N     wH  u  Ao    a\n"
            "    58   66  0  0 293.150 2    0.00 10.00 0 0.600 0.280\n"
            "! Ta       Pb      Ws    Wd    rh  day u..\n" +
            std::to_string(Ta) + " 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation\n"
            "293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! wind pressure test\n"
            "null ! no weather file\nnull ! no contaminant file\nnull ! no continuous values file\n"
            "null ! no discrete values file\nnull ! no WPC file\nnull ! no EWC file\nWPC description\n"
            "!  Xref    Yref    Zref   angle u\n   0.000   0.000   0.000   0.00 0\n"
            "! epsP epsS  tShift  dStart dEnd wp mf\n  0.01 0.01 00:00:00   1/1   1/1  0  0\n"
            "! latd  longtd   tznr  altd  Tgrnd u..\n 40.00  -90.00  -6.00     0 283.15 2 0\n"
            "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n"
            "     0      1     30   1e-05   1e-06    0.75   0 50.00   0\n"
            "!   slae rs aflmaxi aflcnvg aflinit Tadj\n      0   1    100   1e-06      " +
            std::to_string(aflinit) + "    0\n"
            "!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc\n"
            "    0             30  1.00e-04  1.00e-15 1.250         0 ! (cyclic)\n"
            "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (non-trace)\n"
            "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (trace)\n"
            "!sim_sts sim_1dz sim_1dd celldx sim_vjt udx\n     0       1       0    0.100     0    0\n"
            "!tsdens relax tsmaxi\n     0   0.75    20\n"
            "!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n"
            "  Jan01 12:00:00  Jan01 00:00:00  Jan01 24:00:00  01:00:00 01:00:00 01:00:00\n"
            "!restart  date  time\n      0  Jan01 00:00:00\n!list doDlg pfsave zfsave zcsave\n"
            "   0     1      1      1      0\n!vol ach -bw cbw exp -bw age -bw\n  0   0   0   0   0   0   0   0 \n"
            "!...\n 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n2 ! rvals:\n1.2041 9.8055 \n!valZ valD valC\n"
            "   0    0    0\n-999\n0 ! contaminants:\n0 ! species:\n-999\n1 ! levels plus icon data:\n"
            "! #  refHt   delHt  ni  u  name\n";
        t += "  1   0.000   3.000 " + std::to_string(icons.size() + 1) + " 0 0 Ground\n!icn col row  #\n   5  15  25   1\n";
        for (const std::string& i : icons) t += i + "\n";
        t += "-999\n";
        t += project_section(day_schedules, "day-schedules:", "! # npts shap utyp ucnv name\n");
        t += project_section(week_schedules, "week-schedules:", "! # utyp ucnv name\n");
        t += "0 ! wind pressure profiles:\n-999\n0 ! kinetic reactions:\n-999\n0 ! filter elements:\n-999\n"
             "0 ! filters:\n-999\n0 ! source/sink elements:\n-999\n";
        t += project_section(elements, "flow elements:", nullptr);
        t += project_section(duct_elements, "duct elements:", nullptr);
        t += "0 ! control super elements:\n-999\n";
        t += project_section(controls, "control nodes:", "! # typ seq f n  c1  c2 name\n");
        t += "0 ! simple AHS:\n-999\n1 ! zones:\n"
             "! Z#  f  s#  c#  k#  l#  relHt    Vol  T0  P0  name  clr u..  axs  1-D data:\n"
             "   1  3   0   0   0   1   0.000    50 293.15 0 Room -1 0 2 0 0 0\n-999\n"
             "0 ! initial zone concentrations:\n-999\n";
        t += project_section(paths, "flow paths:",
                     "! P#    f  n#  m#  e#  f#  w#  a#  s#  c#  l#    X       Y      relHt  mult wPset wPmod wazm "
                     "Fahs Xmax Xmin icn dir u..\n");
        t += project_section(junctions, "duct junctions:",
                     "! J#  f t  z#  dct  k#  s#  c#  l#    X       Y     relHt  T0    P0 icon clr u.. Terminal:\n");
        t += "0 ! initial junction concentrations:\n-999\n";
        t += project_section(ducts, "duct segments:", "! D#  f  n#  m#  e#  f#  s#  c# dir len Ain Aout sllc clr u..\n");
        t += "0 ! source/sinks:\n-999\n0 ! occupancy schedules:\n-999\n0 ! exposures:\n-999\n0 ! annotations:\n"
             "-999\n* end project file.\n";
        return t;
    }
};

// The room fed with 0.1 kg/s by a constant fan (element 1, path 1), its way out an orifice of
// 0.01 m2 (element 2, path 2).
Project fed_room() {
    Project p;
    p.constant_fan(0.1);
    p.orifice(0.01);
    p.path(-1, 1, 1);
    p.path(1, -1, 2);
    return p;
}

struct Fields : ProjectWorld {
    Network net;
    // Reads the project, builds its network and solves its airflow at noon as the run does.
    void solve(const Project& p) {
        write_text_file(dir.file("p.prj"), p.text());
        project_new_model();
        ASSERT_EQ(project_read(dir.file("p.prj").c_str(), nullptr), 0) << p.text();
        net = Network{};
        network_build(&net);
        net.settings.rel_tolerance = 1e-10;
        net.settings.abs_tolerance = 1e-13;
        ASSERT_EQ(controls_prepare(&net, nullptr), "");
        network_terminal_balance(&net);
        network_steady_outdoor(&net);
        network_conditions(&net, 1, 43200);
        ASSERT_EQ(controls_step(&net, 0, 1, 43200), "");
        network_airflow(&net);
        ASSERT_TRUE(net.converged);
    }
    // The solver's run of the project: its exit code, and its log in `log_text`.
    int run(const Project& p, std::string* log_text) {
        const std::string prj = dir.file("run.prj");
        write_text_file(prj, p.text());
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        *log_text = read_text_file(dir.file("run.log"));
        project_new_model();
        return code;
    }
    const SolverLink& path(int n) const {
        for (const SolverLink& l : net.links)
            if (l.kind == LINK_PATH && l.number == n) return l;
        throw std::runtime_error("no path " + std::to_string(n));
    }
    const SolverLink& of_kind(int kind, int n) const {
        for (const SolverLink& l : net.links)
            if (l.kind == kind && l.number == n) return l;
        throw std::runtime_error("no link " + std::to_string(n));
    }
    double room_pressure() const { return net.nodes[0].P; }
    // The first solution of the project as the run makes it at noon, with or without linear
    // initialization: whether it converged.
    bool first_solution(const Project& p, bool linear_init) {
        write_text_file(dir.file("p.prj"), p.text());
        project_new_model();
        if (project_read(dir.file("p.prj").c_str(), nullptr) != 0) return false;
        net = Network{};
        network_build(&net);
        net.settings.rel_tolerance = 1e-10;
        net.settings.abs_tolerance = 1e-13;
        net.settings.linear_init = linear_init;
        if (!controls_prepare(&net, nullptr).empty()) return false;
        network_steady_outdoor(&net);
        network_conditions(&net, 1, 43200);
        network_airflow(&net);
        return net.converged;
    }
    // The next solution from the room pressure `P` (Pa) and the room `dT` warmer.
    bool next_solution(double P, double dT) {
        net.nodes[0].P = P;
        net.nodes[0].T += dT;
        network_densities(&net);
        network_airflow(&net);
        return net.converged;
    }
};

// A fan of 0.1 kg/s into the room whose way out is a super element of two orifices of 0.01 m2:
// the member paths carry 0.05 kg/s each at 28.84 Pa and the super element's own path nothing,
// whether its drawing names it (the member list) or not (the paths after it); a path without
// its member paths acts as its sub-elements itself, and says so.
TEST_F(Fields, ASuperElementStandsForItsSubElementsOnce) {
    const double dp = orifice_dp(0.05);
    EXPECT_NEAR(dp, 28.84, 0.01);
    for (int drawn = 1; drawn >= 0; drawn--) {
        Project p;
        p.constant_fan(0.1);
        p.orifice(0.01);
        p.super({{2, 0.0}, {2, 0.5}});
        p.path(-1, 1, 1);
        p.path(1, -1, 3, drawn ? 23 : 0);
        p.path(1, -1, 2, 0, 1.5);
        p.path(1, -1, 2, 0, 2.0);
        solve(p);
        SCOPED_TRACE(drawn ? "drawn" : "without drawing");
        EXPECT_EQ(path(2).flow, 0.0);
        EXPECT_NEAR(path(3).flow, 0.05, 1e-8);
        EXPECT_NEAR(path(4).flow, 0.05, 1e-8);
        EXPECT_NEAR(room_pressure(), dp, 1e-5);
        std::string log;
        EXPECT_EQ(run(p, &log), 0);
        EXPECT_EQ(log.find("super element"), std::string::npos) << log;
    }
    Project alone;
    alone.constant_fan(0.1);
    alone.orifice(0.01);
    alone.super({{2, 0.0}, {2, 0.5}});
    alone.path(-1, 1, 1);
    alone.path(1, -1, 3);
    solve(alone);
    EXPECT_NEAR(path(2).flow, 0.1, 1e-8);
    EXPECT_NEAR(room_pressure(), dp, 1e-5);
    std::string log;
    EXPECT_EQ(run(alone, &log), 0);
    EXPECT_NE(log.find("WARNING: path 2: a super element without its member paths"), std::string::npos) << log;
}

// The stored project of every section, whose path 4 is a super element of the elements 6 and 3
// with its member paths 5 and 6: the path carries nothing and its members carry the flow.
TEST_F(Fields, TheStoredProjectsSuperElementFlowsThroughItsMembers) {
    project_new_model();
    ASSERT_EQ(project_read(whole_fixture_path("every_section.prj").c_str(), nullptr), 0);
    network_build(&net);
    const std::vector<int32_t> owner = path_super_members();
    ASSERT_GE(owner.size(), 7u);
    EXPECT_EQ(owner[4], 0);
    EXPECT_EQ(owner[5], 4);
    EXPECT_EQ(owner[6], 4);
    EXPECT_EQ(path(4).mult, 0.0);
    EXPECT_EQ(path(5).mult, 2.0);
    EXPECT_EQ(path(6).mult, 2.0);
}

// Two ways out of the room, the second of multiplier 0: the first carries the whole 0.1 kg/s at
// 115.3 Pa.
TEST_F(Fields, AMultiplierOfZeroClosesThePath) {
    Project p = fed_room();
    p.path(1, -1, 2, 23, 1.5, 0);
    solve(p);
    EXPECT_NEAR(path(2).flow, 0.1, 1e-8);
    EXPECT_EQ(path(3).flow, 0.0);
    EXPECT_NEAR(room_pressure(), orifice_dp(0.1), 1e-5);
    EXPECT_NEAR(room_pressure(), 115.3, 0.1);
}

// A constant fan of 0.05 kg/s into the room, which the air leaves through an orifice of 0.01 m2
// and a curve fan whose fan-off orifice is 0.01 m2: scheduled at 0, or at 0.05 below its
// cut-off ratio of 0.1, the curve fan stands off and each way out passes 0.025 kg/s at 7.21 Pa.
TEST_F(Fields, ACurveFanOffOrBelowItsCutOffIsItsFanOffOrifice) {
    for (double speed : {0.0, 0.05}) {
        SCOPED_TRACE(speed);
        Project p;
        p.constant_fan(0.05);
        p.orifice(0.01);
        p.curve_fan();
        p.schedule(speed, 1);
        p.path(-1, 1, 1);
        p.path(1, -1, 2);
        p.path(1, -1, 3, 23, 1.5, 1, 0, 1);
        solve(p);
        EXPECT_NEAR(path(2).flow, 0.025, 1e-8);
        EXPECT_NEAR(path(3).flow, 0.025, 1e-8);
        EXPECT_NEAR(room_pressure(), orifice_dp(0.025), 1e-6);
        EXPECT_NEAR(room_pressure(), 7.21, 0.01);
    }
    // The same fan off through a control node of 0.
    Project p;
    p.constant_fan(0.05);
    p.orifice(0.01);
    p.curve_fan();
    p.constant(0);
    p.path(-1, 1, 1);
    p.path(1, -1, 2);
    p.path(1, -1, 3, 23, 1.5, 1, 0, 0, 1);
    solve(p);
    EXPECT_NEAR(path(3).flow, 0.025, 1e-8);
}

// The curve fan supplying the room, whose way out is an orifice of 0.05 m2 (a square law): at full
// speed flow and pressure meet where the curve crosses the orifice's law; at a speed of 0.5 (a
// schedule or a duct's control) the fan laws give half the flow at a quarter of the pressure.
TEST_F(Fields, ACurveFanAboveItsCutOffFollowsTheFanLaws) {
    const double C = (double)(float)(0.6 * 0.05 * std::sqrt(2.0));
    // Full speed by bisection on the flow F = r x: the curve at the reference density 1.2041
    // kg/m3 keeps its volume flow, its pressure rise scaled by r = rho / 1.2041:
    // r (100 - 10 x - x^3) = (F / C)^2 / rho.
    const double r = RHO / (double)1.2041f;
    double lo = 0, hi = 4;
    for (int i = 0; i < 200; i++) {
        const double x = 0.5 * (lo + hi);
        (r * (100 - 10 * x - x * x * x) > std::pow(r * x / C, 2) / RHO ? lo : hi) = x;
    }
    lo *= r;
    const double F1 = lo, P1 = std::pow(F1 / C, 2) / RHO;
    for (double speed : {1.0, 0.5}) {
        SCOPED_TRACE(speed);
        Project p;
        p.curve_fan();
        p.orifice(0.05);
        p.schedule(speed, 1);
        p.path(-1, 1, 1, 23, 1.5, 1, 0, 1);
        p.path(1, -1, 2);
        solve(p);
        EXPECT_NEAR(path(1).flow, speed * F1, 1e-6 * F1);
        EXPECT_NEAR(room_pressure(), speed * speed * P1, 1e-6 * P1);
    }
}

// A room held at a known pressure by a constant fan and an orifice, exhausted through a terminal
// (free face area 0.01 m2, loss coefficient 0.5) and a duct to an outdoor terminal: the room's
// terminal follows F = A sqrt(2 rho dP / K) with K its schedule's value, or its control's output,
// in place of its own; its air keeps the room's temperature.
TEST_F(Fields, ATerminalsScheduleAndControlSetItsLossCoefficient) {
    struct Case {
        const char* what;
        double schedule;  // 0: none
        bool control;
        double K;
    };
    for (const Case& c : {Case{"its own", 0, false, 0.5}, Case{"scheduled", 0.2, false, 0.2},
                          Case{"controlled", 0, true, 0.7}, Case{"controlled over its schedule", 0.2, true, 0.7}}) {
        SCOPED_TRACE(c.what);
        Project p = fed_room();
        if (c.schedule > 0) p.schedule(c.schedule, 1);
        if (c.control) p.constant(0.7);
        p.duct_orifice(0.05);
        p.junction(1, 1, c.schedule > 0 ? 1 : 0, c.control ? 1 : 0);
        p.junction(3, -1);
        p.duct(1, 2, 1, 2);
        solve(p);
        const SolverLink& t = of_kind(LINK_TERMINAL, 1);
        ASSERT_LT(t.dP, 0);  // into the terminal from the room
        EXPECT_NEAR(t.flow, -0.01 * std::sqrt(2 * RHO * -t.dP / c.K), 1e-7);
        EXPECT_NEAR(net.nodes[1].T, 293.15, 1e-4);
        std::string log;
        EXPECT_EQ(run(p, &log), 0);
        EXPECT_EQ(log.find("terminal 1: the control sets the loss coefficient") != std::string::npos, c.control)
            << log;
    }
}

// Temperature schedules of a junction and of a terminal in the room give their temperatures; a
// junction's schedule of fractions and a terminal's at the outdoors are named by WARNING lines.
TEST_F(Fields, JunctionAndTerminalTemperatureSchedulesGiveTheirTemperatures) {
    Project p = fed_room();
    p.schedule(303.15, 5);
    p.schedule(0.5, 1);
    p.duct_orifice(0.05);
    p.junction(1, 1, 1);
    p.junction(0, 1, 1);
    p.junction(3, -1, 1);
    p.duct(1, 2, 1, 2);
    p.duct(2, 3, 1, 2);
    solve(p);
    EXPECT_NEAR(net.nodes[1].T, 303.15, 1e-4);
    EXPECT_NEAR(net.nodes[2].T, 303.15, 1e-4);
    EXPECT_NEAR(net.nodes[3].T, 293.15, 1e-4);  // the outdoor air
    std::string log;
    EXPECT_EQ(run(p, &log), 0);
    EXPECT_NE(log.find("WARNING: terminal 3: open to the outdoors, the terminal holds the outdoor air: the "
                       "temperature schedule is not used"),
              std::string::npos)
        << log;
    Project q = p;
    q.junctions.clear();
    q.junction(1, 1, 1);
    q.junction(0, 1, 2);
    q.junction(3, -1);
    EXPECT_EQ(run(q, &log), 0);
    EXPECT_NE(log.find("WARNING: junction 2: the schedule holds no temperatures and is not used"),
              std::string::npos)
        << log;
}

// Two segments leaking at 10 Pa and at 100 Pa meet at a junction: its leakage is each half
// segment's at its own reference pressure, q rho (dP / dp_ref)^0.65.
TEST_F(Fields, EachHalfSegmentLeaksAtItsOwnReferencePressure) {
    Project p = fed_room();
    p.duct_orifice(0.05, 1, 10);
    p.duct_orifice(0.05, 2, 100);
    p.junction(1, 1);
    p.junction(0, 1);
    p.junction(3, -1);
    p.duct(1, 2, 1, 10);
    p.duct(2, 3, 2, 6);
    solve(p);
    SolverLink leak = of_kind(LINK_LEAK, 2);
    // Each half: rate (L/s per m2) x 0.001 x perimeter x length / 2, m3/s at its pressure.
    const double q10 = 1 * 0.001 * (double)(float)0.628319 * 10 / 2, q100 = 2 * 0.001 * (double)(float)0.628319 * 6 / 2;
    for (double dp : {5.0, 50.0}) {
        net.nodes[(size_t)leak.from].P = net.nodes[(size_t)leak.to].P + dp;
        network_link_flow(net, leak);
        const double rho = net.nodes[(size_t)leak.from].rho;
        EXPECT_NEAR(leak.flow, rho * (q10 * std::pow(leak.dP / 10, 0.65) + q100 * std::pow(leak.dP / 100, 0.65)),
                    1e-12);
    }
}

// Two ways out of the room for 0.1 kg/s, orifices of 0.01 m2: pressure limits of the second at
// 0..20 Pa give it the flow of 20 Pa, the first the rest; flow limits of 0..0.03 kg/s hold the
// second at 0.03. A maximum below the minimum is named and not applied.
TEST_F(Fields, PathLimitsHoldThePressureDifferenceOrTheFlow) {
    // The room fed with 0.1 kg/s, its first way out limited.
    auto limited = [](unsigned flags, double Xmax, double Xmin) {
        Project p = fed_room();
        p.path(1, -1, 2, 23, 1.5, 1, flags, 0, 0, Xmax, Xmin);
        return p;
    };
    solve(limited(0x080, 20, 0));
    const double held = C_ORIFICE * std::sqrt(RHO * 20);
    EXPECT_NEAR(path(3).flow, held, 1e-8);
    EXPECT_NEAR(path(2).flow, 0.1 - held, 1e-8);
    EXPECT_NEAR(room_pressure(), orifice_dp(0.1 - held), 1e-5);
    EXPECT_NEAR(room_pressure(), 39.28, 0.01);

    solve(limited(0x100, 0.03, 0));
    EXPECT_NEAR(path(3).flow, 0.03, 1e-8);
    EXPECT_NEAR(room_pressure(), orifice_dp(0.07), 1e-5);

    const Project crossed = limited(0x100, 0.01, 0.03);
    solve(crossed);
    EXPECT_NEAR(path(3).flow, 0.05, 1e-8);
    std::string log;
    EXPECT_EQ(run(crossed, &log), 0);
    EXPECT_NE(log.find("WARNING: path 3: the maximum of the limits lies below the minimum"), std::string::npos)
        << log;
}

// A room fed by a constant fan whose way out is one limited path, a door of 2 m x 1 m or an orifice
// of 0.01 m2, the answer within the limits (the path carries the fan's flow) or on them (a second
// orifice carries the rest): from the run's first start with and without linear initialization, from
// pressures far off and after the room turns 10 K warmer (the door then carries air both ways),
// every solution converges to the flows the limits give and to the room pressure of the same paths
// without limits where none holds.
TEST_F(Fields, PathLimitsConvergeFromFarStarts) {
    enum { DOOR, ORIFICE };
    const struct Case {
        const char* name;
        int way_out;
        double fan;
        unsigned flags;
        double Xmax, Xmin;
        double limited;  // kg/s, the limited path's flow at the answer; 0.1 - it the second orifice's
        bool second;     // a second way out, an orifice of 0.01 m2
    } cases[] = {
        {"door, flows within 0.05", DOOR, 0.01, 0x100, 0.05, -0.05, 0.01, false},
        {"door, flows within 0.8", DOOR, 0.01, 0x100, 0.8, -0.8, 0.01, false},
        {"door, pressures within 1 Pa", DOOR, 0.01, 0x080, 1, -1, 0.01, false},
        {"orifice, flows within 0.2", ORIFICE, 0.1, 0x100, 0.2, -0.2, 0.1, false},
        {"orifice, pressures within 200 Pa", ORIFICE, 0.1, 0x080, 200, -200, 0.1, false},
        {"orifice held at 0.03", ORIFICE, 0.1, 0x100, 0.03, 0, 0.03, true},
        {"orifice held at 20 Pa", ORIFICE, 0.1, 0x080, 20, 0, C_ORIFICE * std::sqrt(RHO * 20), true},
    };
    for (const Case& c : cases) {
        auto project = [&c](bool limits) {
            Project p;
            p.constant_fan(c.fan);
            if (c.way_out == DOOR)
                p.door(2, 1);
            else
                p.orifice(0.01);
            p.orifice(0.01);
            p.path(-1, 1, 1);
            p.path(1, -1, 2, 23, 1.5, 1, limits ? c.flags : 0, 0, 0, c.Xmax, c.Xmin);
            if (c.second) p.path(1, -1, 3);
            return p;
        };
        // The room pressure without limits, where they hold nothing at the answer.
        double free_P = 0;
        if (!c.second) {
            ASSERT_TRUE(first_solution(project(false), true)) << c.name;
            free_P = room_pressure();
        } else {
            free_P = orifice_dp(c.fan - c.limited);
        }
        for (int linear_init = 0; linear_init <= 1; linear_init++) {
            SCOPED_TRACE(std::string(c.name) + (linear_init ? ", linear initialization" : ", no linear initialization"));
            const Project p = project(true);
            auto answer = [&](const char* start) {
                SCOPED_TRACE(start);
                EXPECT_TRUE(net.converged) << net.newton_iterations << " iterations";
                // Held at 20 Pa the orifice passes the flow of 20 Pa in the room's air.
                const double limited =
                    c.second && c.flags == 0x080 ? C_ORIFICE * std::sqrt(net.nodes[0].rho * 20) : c.limited;
                EXPECT_NEAR(path(2).flow, limited, 1e-8);
                if (c.second) EXPECT_NEAR(path(3).flow, c.fan - limited, 1e-8);
            };
            first_solution(p, linear_init);
            answer("first");
            EXPECT_NEAR(room_pressure(), free_P, 1e-6 * std::max(1.0, std::fabs(free_P)));
            for (double P : {-2000.0, -30.0, 0.5, 40.0, 2000.0}) {
                next_solution(P, 0);
                answer(("from " + std::to_string(P) + " Pa").c_str());
                EXPECT_NEAR(room_pressure(), free_P, 1e-6 * std::max(1.0, std::fabs(free_P)));
            }
            next_solution(room_pressure(), 10);
            answer("10 K warmer");
            next_solution(room_pressure(), -10);
            answer("back at the outdoor temperature");
        }
    }
}

// The door beside its fan with flow limits of 0.05 kg/s runs with exit code 0, with and without
// linear initialization, the outdoors as warm as the room and 10 K colder.
TEST_F(Fields, ARunWhoseAnswerLiesWithinItsLimitsRuns) {
    for (int k = 0; k < 4; k++) {
        Project p;
        p.aflinit = k % 2;
        p.Ta = k < 2 ? 293.15 : 283.15;
        p.constant_fan(0.01);
        p.door(2, 1);
        p.path(-1, 1, 1);
        p.path(1, -1, 2, 23, 1.5, 1, 0x100, 0, 0, 0.05, -0.05);
        std::string log;
        EXPECT_EQ(run(p, &log), 0) << log;
    }
}

// Two orifices of 0.01 m2 carry the room's 0.1 kg/s, the first within 0 .. 0.03 kg/s, the second
// within 0.06 .. 0.2: without limits each would carry 0.05 and both be held (0.03 and 0.06, not
// 0.1); the answer holds the first at 0.03 and leaves the second its 0.07, from every start.
TEST_F(Fields, TwoWaysOutHeldAtOnceFindTheAnswerWithinTheirLimits) {
    Project q;
    q.constant_fan(0.1);
    q.orifice(0.01);
    q.path(-1, 1, 1);
    q.path(1, -1, 2, 23, 1.5, 1, 0x100, 0, 0, 0.03, 0);
    q.path(1, -1, 2, 23, 1.5, 1, 0x100, 0, 0, 0.2, 0.06);
    for (int linear_init = 0; linear_init <= 1; linear_init++) {
        SCOPED_TRACE(linear_init ? "linear initialization" : "no linear initialization");
        auto answer = [&](const char* start) {
            SCOPED_TRACE(start);
            EXPECT_TRUE(net.converged) << net.newton_iterations << " iterations";
            EXPECT_NEAR(path(2).flow, 0.03, 1e-8);
            EXPECT_NEAR(path(3).flow, 0.07, 1e-8);
            EXPECT_NEAR(room_pressure(), orifice_dp(0.07), 1e-5);
        };
        first_solution(q, linear_init);
        answer("first");
        for (double P : {-500.0, 0.0, 5.0, 500.0}) {
            next_solution(P, 0);
            answer(("from " + std::to_string(P) + " Pa").c_str());
        }
    }
}

}  // namespace
