// What the solver may vouch for: fans at the density of the air they move against the
// analytic flows, ill-posed networks and refused input ending the run with code 2, a named
// error line and no results, steady contaminants without removal, mass fractions above 1, and
// the sparse direct pressure solve against the iterative one on random networks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HouseText.h"
#include "TestSupport.h"
#include "WriteFailure.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Zones.h"
#include "project/PrjWorld.h"
#include "solver/Solver.h"
#include "solver/SolverChecks.h"
#include "solver/SolverLinear.h"

namespace {

constexpr double PB = 101325.0;

double dry_density(double T) { return PB / (SOLVER_R_AIR * T); }

struct Elements {
    std::vector<std::unique_ptr<FlowElement>> all;
    std::vector<std::unique_ptr<char[]>> data;
    template <class T>
    FlowElement* add(int type, const T& value) {
        data.emplace_back(new char[sizeof(T)]);
        std::memcpy(data.back().get(), &value, sizeof(T));
        all.emplace_back(new FlowElement{});
        all.back()->type = type;
        all.back()->data = data.back().get();
        return all.back().get();
    }
    // F = 0.6 a sqrt(2 rho dP)
    FlowElement* orifice(double a, double n = 0.5) {
        PlrOrfcData d{};
        d.head.coef = (float)(0.6 * a * std::sqrt(2.0));
        d.head.expt = (float)n;
        d.area = (float)a;
        return add(FE_PLR_ORFC, d);
    }
    FlowElement* forced(int type, double flow) {
        ForcedFlowData d{};
        d.flow = (float)flow;
        if (type == FE_DCT_CVF) {
            DuctForcedData dd{};
            dd.forced = d;
            return add(type, dd);
        }
        return add(type, d);
    }
    // Pressure rise a0 + a1 F at the reference density 1.2041.
    FlowElement* fan(double a0, double a1) {
        FanData f{};
        f.density = 1.2041f;
        f.a[0] = (float)a0;
        f.a[1] = (float)a1;
        f.max_flow = (float)(-a0 / a1);
        f.shutoff = (float)a0;
        return add(FE_FAN_FAN, f);
    }
};

TEST(SolverElementLaws, ExponentsAboveOneFollowTheirLaw) {
    // A damper may have an exponent up to 1.5; it was once taken as linear above 1e-4 Pa.
    PlrDamperData d{};
    d.head.coef = 0.002f;
    d.head.expt = 1.5f;
    d.coef_neg = 0.001f;
    d.expt_neg = 1.2f;
    FlowElement e{};
    e.type = FE_PLR_BDF;
    e.data = &d;
    double slope;
    for (double dp : {0.5, 4.0, 30.0}) {
        SCOPED_TRACE(dp);
        const double C = (double)0.002f, Cn = (double)0.001f, n = 1.5, nn = (double)1.2f;
        EXPECT_NEAR(element_flow(&e, dp, 1.2, 1.8e-5, &slope), C * std::pow(dp, n), 1e-12);
        EXPECT_NEAR(slope, n * C * std::pow(dp, n - 1), 1e-12);
        EXPECT_NEAR(element_flow(&e, -dp, 1.2, 1.8e-5, &slope), -Cn * std::pow(dp, nn), 1e-12);
    }
}

// Zones named Z1, Z2 ... at temperatures given, all at height 0, ambient last.
struct Rooms {
    std::vector<Zone> zones;
    Network net;
    Rooms(std::vector<double> temperatures, double Ta) : zones(temperatures.size()) {
        net.weather = SolverWeather{Ta, PB, 0, 0, 0};
        for (size_t i = 0; i < temperatures.size(); i++) {
            std::snprintf(zones[i].name, sizeof zones[i].name, "Z%zu", i + 1);
            SolverNode n{};
            n.kind = NODE_ZONE;
            n.number = (int32_t)i + 1;
            n.zone = &zones[i];
            n.T = temperatures[i];
            n.volume = 50;
            n.variable_pressure = n.variable_conc = true;
            net.nodes.push_back(n);
        }
        SolverNode amb{};
        amb.kind = NODE_AMBIENT;
        net.nodes.push_back(amb);
    }
    int ambient() const { return (int)net.nodes.size() - 1; }
    void link(int from, int to, const FlowElement* e) {
        SolverLink l{};
        l.kind = LINK_PATH;
        l.number = (int32_t)net.links.size() + 1;
        l.from = from;
        l.to = to;
        l.element = e;
        l.mult = 1;
        net.links.push_back(l);
    }
    void solve() {
        network_conditions(&net, 1, 0);
        network_airflow(&net);
    }
};

TEST(SolverFans, FlowsAtTheDensityOfTheAirTheFanMoves) {
    const double Tc = 273.15, Tw = 293.15, Q = 0.04, A = 0.01;
    const double c = 0.6 * A * std::sqrt(2.0);
    // Linear fan curve: rise = 100 - 1000 F at 1.2041 kg/m3.
    const double a0 = 100, a1 = -1000, ref = 1.2041;
    struct Case {
        const char* name;
        int kind;           // element type of the fan
        bool supply;        // from outdoors (cold) into the room (warm); else the room's exhaust
        bool dead_end;      // the room has no other opening
        double flow;        // expected kg/s
        double pressure;    // expected room pressure, Pa
    };
    auto orifice_dp = [&](double F, double rho) { return std::pow(F / (c * std::sqrt(rho)), 2); };
    const double rc = dry_density(Tc), rw = dry_density(Tw);
    // Curve fan: P = r a0 + a1 F with F = c sqrt(rw P), r = rc / ref.
    const double k = a1 * c * std::sqrt(rw), r = rc / ref;
    const double s = (k + std::sqrt(k * k + 4 * r * a0)) / 2;
    const double curve_flow = c * std::sqrt(rw) * s;
    const Case cases[] = {
        {"constant volume supply", FE_FAN_CVF, true, false, Q * rc, orifice_dp(Q * rc, rw)},
        {"constant volume exhaust", FE_FAN_CVF, false, false, Q * rw, -orifice_dp(Q * rw, rc)},
        {"duct constant volume supply", FE_DCT_CVF, true, false, Q * rc, orifice_dp(Q * rc, rw)},
        {"fan curve supply", FE_FAN_FAN, true, false, curve_flow, s * s},
        {"fan curve with no way out: shut-off pressure", FE_FAN_FAN, true, true, 0.0, r * a0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Elements e;
        Rooms room({Tw}, Tc);
        FlowElement* fan = t.kind == FE_FAN_FAN ? e.fan(a0, a1) : e.forced(t.kind, Q);
        if (t.supply)
            room.link(room.ambient(), 0, fan);
        else
            room.link(0, room.ambient(), fan);
        if (!t.dead_end) {
            if (t.supply)
                room.link(0, room.ambient(), e.orifice(A));
            else
                room.link(room.ambient(), 0, e.orifice(A));
        }
        EXPECT_EQ(network_pose_check(room.net), "");
        room.solve();
        ASSERT_TRUE(room.net.converged);
        EXPECT_NEAR(room.net.links[0].flow, t.flow, 1e-7 * std::max(1e-3, t.flow));
        EXPECT_NEAR(room.net.nodes[0].P, t.pressure, 1e-6 * std::fabs(t.pressure));
        EXPECT_NEAR(network_node_imbalance(room.net, 0), 0.0, 1e-10);
    }
}

TEST(SolverFans, NetworksThatCannotBalanceAreNamed) {
    const double T = 293.15;
    struct Case {
        const char* name;
        int zones;
        std::vector<std::array<int, 3>> links;  // from, to (-1 ambient), kind: 0 orifice, 1 fan
        const char* message;                    // "" when the network can balance
    };
    const Case cases[] = {
        {"a fan into a zone with no way out", 1, {{-1, 0, 1}},
         "zone Z1 (no path to a node of known pressure): the fixed flows of path 1 bring in 0.05 kg/s"},
        {"a fan between zones with no other connection", 2, {{0, 1, 1}},
         "zone Z1 (no path to a node of known pressure): the fixed flows of path 1 bring in -0.05 kg/s"},
        {"a fan out of a chain with no inlet", 3, {{0, 1, 0}, {1, 2, 0}, {2, -1, 1}},
         "zone Z1 and the 2 nodes joined to it (no path to a node of known pressure): the fixed flows of path 3 "
         "bring in -0.05 kg/s"},
        {"a fan into a zone with an opening", 1, {{-1, 0, 1}, {0, -1, 0}}, ""},
        {"two fans that balance between floating zones", 2, {{0, 1, 1}, {1, 0, 1}, {0, 1, 0}}, ""},
        {"a zone with no links at all", 1, {}, ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Elements e;
        Rooms rooms(std::vector<double>(t.zones, T), T);
        for (const auto& l : t.links) {
            int from = l[0] < 0 ? rooms.ambient() : l[0], to = l[1] < 0 ? rooms.ambient() : l[1];
            rooms.link(from, to, l[2] ? e.forced(FE_FAN_CMF, 0.05) : e.orifice(0.01));
        }
        network_conditions(&rooms.net, 1, 0);
        const std::string message = network_pose_check(rooms.net);
        if (*t.message)
            EXPECT_NE(message.find(t.message), std::string::npos) << message;
        else
            EXPECT_EQ(message, "");
    }
}

TEST(SolverFans, LongChainFedByAFanWithNoExitIsNamedNotSolved) {
    Elements e;
    Rooms rooms(std::vector<double>(250, 293.15), 273.15);
    const FlowElement* gap = e.orifice(0.01);
    rooms.link(rooms.ambient(), 0, e.forced(FE_FAN_CMF, 0.05));
    for (int i = 0; i + 1 < 250; i++) rooms.link(i, i + 1, gap);
    network_conditions(&rooms.net, 1, 0);
    EXPECT_NE(network_pose_check(rooms.net).find("zone Z1 and the 249 nodes joined to it"), std::string::npos);
}

// The sample house's text with some lines replaced, in a test folder.
struct HouseVariant : HouseText {
    void SetUp() override {
        HouseText::SetUp();
        // Steady airflow, as these variants were made for.
        replace("     1      1     30   1e-05   1e-06", "     0      1     30   1e-05   1e-06");
    }
    void replace_section(const std::string& heading, const std::string& body) {
        size_t a = text.find(heading);
        ASSERT_NE(a, std::string::npos) << heading;
        size_t b = text.find("-999", a);
        text.replace(a, b - a, body);
    }
    // One level without icons, zones and paths as given, no ducts.
    void small_building(const std::string& elements, const std::string& zones, const std::string& paths,
                        int zone_count) {
        replace_section("2 ! levels plus icon data:",
                        "1 ! levels plus icon data:\n! #  refHt   delHt  ni  u  name\n  1   0.000   3.000 0 0 0 "
                        "Ground\n");
        replace_section("3 ! flow elements:", elements);
        replace_section("5 ! zones:", std::to_string(zone_count) + " ! zones:\n" + zones);
        std::string c0 = std::to_string(zone_count) + " ! initial zone concentrations:\n";
        for (int i = 1; i <= zone_count; i++) c0 += "   " + std::to_string(i) + "  6.080e-04\n";
        replace_section("5 ! initial zone concentrations:", c0);
        replace_section("10 ! flow paths:", paths);
        replace_section("2 ! duct junctions:", "0 ! duct junctions:\n");
        replace_section("2 ! initial junction concentrations:", "0 ! initial junction concentrations:\n");
        replace_section("1 ! duct segments:", "0 ! duct segments:\n");
    }
    void replace(const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // Runs the solver on the text: its exit code; the log in `run_log`.
    int run() {
        write_text_file(prj, text);
        write_text_file(dir.file("house.sim"), "stale results");
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        run_log = read_text_file(dir.file("run.log"));
        return code;
    }
    // The run put its results in place of the earlier run's (which a failed run leaves whole).
    bool results() { return read_text_file(dir.file("house.sim")) != "stale results"; }
    std::string run_log;
};

std::string zone_line(int n, const char* name, const char* T0) {
    return "   " + std::to_string(n) + "  3   0   0   0   1   0.000    48 " + T0 + " 0 " + name + " -1 0 2 0 0 0\n";
}
std::string path_line(int n, int from, int to, int element, const char* height) {
    return "   " + std::to_string(n) + "    0  " + std::to_string(from) + "  " + std::to_string(to) + "  " +
           std::to_string(element) + "  0   0   0   0   0   1   0.000   0.000   " + height +
           " 1 0 0 -1 0 0 0  23  4 0 0 0 0\n";
}
const char* const PATHS_HEADING =
    "! P#    f  n#  m#  e#  f#  w#  a#  s#  c#  l#    X       Y      relHt  mult wPset wPmod wazm Fahs Xmax Xmin "
    "icn dir u..\n";
// An opening of 0.01 m2 (1), a constant mass flow fan of 0.05 kg/s (2).
const char* const ELEMENTS =
    "2 ! flow elements:\n"
    "1 23 plr_orfc hole\nOpening\n 2.70811e-05 0.00848528 0.5 0.01 0.112838 0.6 30 0 0\n"
    "2 23 fan_cmf fan\nSupply fan\n 0.05 0\n";

TEST_F(HouseVariant, IllPosedNetworksEndWithCodeTwoAndANamedErrorLine) {
    struct Case {
        const char* name;
        int zones;
        std::string paths;
        const char* line;
    };
    const Case cases[] = {
        {"a fan into a zone with no way out", 1, "1 ! flow paths:\n" + std::string(PATHS_HEADING) + path_line(1, -1, 1, 2, "1.0"),
         "error: zone Room1 (no path to a node of known pressure): the fixed flows of path 1 bring in 0.05 kg/s that "
         "cannot be balanced on day 1 at 0 s"},
        {"a fan between two zones with no other connection", 2,
         "1 ! flow paths:\n" + std::string(PATHS_HEADING) + path_line(1, 1, 2, 2, "1.0"),
         "error: zone Room1 (no path to a node of known pressure): the fixed flows of path 1 bring in -0.05 kg/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::string zones;
        for (int i = 1; i <= c.zones; i++) zones += zone_line(i, ("Room" + std::to_string(i)).c_str(), "293.15");
        small_building(ELEMENTS, "! Z#  f  s#  c#  k#  l#  relHt    Vol  T0  P0  name  clr u..  axs  1-D data:\n" + zones,
                       c.paths, c.zones);
        EXPECT_EQ(run(), 2);
        EXPECT_NE(run_log.find(c.line), std::string::npos) << run_log;
        EXPECT_FALSE(results());
        TearDown();
    }
}

TEST_F(HouseVariant, AirflowBeyondTheRunControlsIterationLimitIsAFault) {
    replace("     0      1     30   1e-05   1e-06", "     0      1      1   1e-05   1e-06");
    EXPECT_EQ(run(), 2);
    EXPECT_NE(run_log.find("error: airflow not converged on day 1 at 0 s after 1 iterations: imbalance "),
              std::string::npos)
        << run_log;
    EXPECT_FALSE(results());
}

// The sample house's two-way door, and its text as two openings with the data given.
const char* const DOOR = " 0.0741669 1.76494 0.5 0.01 2 0.8 0.78 0 0 0";
const char* const DOOR_TEXT = "dor_door door\nInterior door, two-way flow\n 0.0741669 1.76494 0.5 0.01 2 0.8 0.78 0 0 0\n";
std::string two_openings(const char* data) {
    return std::string("dor_pl2 door\nInterior door, two-way flow\n") + data + "\n";
}

TEST_F(HouseVariant, InputOutsideTheDialogsRangesIsRefusedWithItsElementOrZone) {
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        const char* line;
    };
    const Case cases[] = {
        {"exponent above 1", " 2.70811e-05 0.00848528 0.5 0.01 0.112838 0.6 30 0 0",
         " 2.70811e-05 0.00848528 1.5 0.01 0.112838 0.6 30 0 0",
         "Element crack: flow exponent 1.5 outside 0.5 to 1, in line 127 of "},
        {"negative flow coefficient", " 0.0741669 1.76494 0.5 0.01 2 0.8 0.78 0 0 0",
         " 0.0741669 -1.76494 0.5 0.01 2 0.8 0.78 0 0 0",
         "Element door: flow coefficient -1.76494 below 0, in line 130 of "},
        {"zone below 0 K", "   3  3   0   0   0   1   0.000    48 293.15 0 Kitchen",
         "   3  3   0   0   0   1   0.000    48 -50 0 Kitchen",
         "Zone Kitchen: temperature -50 K below 0.0001 K, in line "},
        {"junction at 0 K", "   2  0 1   3   0   0   0   0   1   0.000   0.000   0.000 293.15",
         "   2  0 1   3   0   0   0   0   1   0.000   0.000   0.000 0",
         "Junction 2: temperature 0 K below 0.0001 K, in line "},
        {"door of height 0", DOOR, " 0.0741669 1.76494 0.5 0.01 0 0.8 0.78 0 0 0",
         "Element door: height 0 m below 0.001 m, in line 130 of "},
        {"door of negative width", DOOR, " 0.0741669 1.76494 0.5 0.01 2 -0.8 0.78 0 0 0",
         "Element door: width -0.8 m below 0.001 m, in line 130 of "},
        {"door of discharge coefficient 0", DOOR, " 0.0741669 1.76494 0.5 0.01 2 0.8 0 0 0 0",
         "Element door: discharge coefficient 0 outside 0.001 to 1, in line 130 of "},
        {"door of negative minimum temperature difference", DOOR, " 0.0741669 1.76494 0.5 -1 2 0.8 0.78 0 0 0",
         "Element door: minimum temperature difference -1 K below 0.001 K, in line 130 of "},
        {"two openings of height 0", DOOR_TEXT, two_openings(" 0.0185417 0.882469 0.5 0 0 0.8 0.78 0 0"),
         "Element door: height 0 m below 0.001 m, in line 130 of "},
        {"two openings of negative width", DOOR_TEXT, two_openings(" 0.0185417 0.882469 0.5 0.444444 2 -0.8 0.78 0 0"),
         "Element door: width -0.8 m below 0.001 m, in line 130 of "},
        {"two openings of negative discharge coefficient", DOOR_TEXT,
         two_openings(" 0.0185417 0.882469 0.5 0.444444 2 0.8 -0.78 0 0"),
         "Element door: discharge coefficient -0.78 outside 0.001 to 1, in line 130 of "},
        {"two openings above the door", DOOR_TEXT, two_openings(" 0.0185417 0.882469 0.5 1.5 2 0.8 0.78 0 0"),
         "Element door: distance of the openings from the middle 1.5 m outside 0 to half the height, in line 130 of "},
        {"two openings at a negative distance", DOOR_TEXT,
         two_openings(" 0.0185417 0.882469 0.5 -0.2 2 0.8 0.78 0 0"),
         "Element door: distance of the openings from the middle -0.2 m outside 0 to half the height, in line 130 of "},
        {"negative fan flow", "dct_cmf transfer\nTransfer fan, 0.02 kg/s\n 0.02 0",
         "dct_cmf transfer\nTransfer fan, 0.02 kg/s\n -0.02 0",
         "Element transfer: flow -0.02 kg/s below 0, in line 138 of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        replace(c.from, c.to);
        EXPECT_EQ(run(), 2);
        EXPECT_NE(run_log.find(c.line), std::string::npos) << run_log;
        EXPECT_FALSE(results());
        TearDown();
    }
}

TEST_F(HouseVariant, TemperatureSchedulesAtOrBelowZeroKelvinAreRefused) {
    struct Case {
        const char* name;
        const char* night;  // the schedule's value from 00:00 to 07:00, K
        int code;
        const char* line;
    };
    const Case cases[] = {
        {"above 0 K", "288.15", 0, ""},
        {"at 0 K", "0", 2, "Day-schedule heat: temperature 0 K below 0.0001 K, in line 109 of "},
        {"below 0 K", "-20", 2, "Day-schedule heat: temperature -20 K below 0.0001 K, in line 109 of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        replace_section("1 ! day-schedules:",
                        "2 ! day-schedules:\n! # npts shap utyp ucnv name\n  1    4    0    1    0 daytime\n"
                        "Open from 7:00 to 22:00\n 00:00:00 0\n 07:00:00 1\n 22:00:00 0\n 24:00:00 0\n"
                        "  2    3    0    5    0 heat\nKitchen heating\n 00:00:00 " +
                            std::string(c.night) + "\n 07:00:00 294.15\n 24:00:00 294.15\n");
        replace_section("1 ! week-schedules:",
                        "2 ! week-schedules:\n! # utyp ucnv name\n  1    1    0 windows\nKitchen window every day\n"
                        " 1 1 1 1 1 1 1 1 1 1 1 1\n  2    5    0 heating\nKitchen heating\n"
                        " 2 2 2 2 2 2 2 2 2 2 2 2\n");
        replace("   3  3   0   0   0   1   0.000    48 293.15 0 Kitchen", "   3  3   2   0   0   1   0.000    48 293.15 0 Kitchen");
        EXPECT_EQ(run(), c.code) << run_log;
        if (c.code) EXPECT_NE(run_log.find(c.line), std::string::npos) << run_log;
        EXPECT_EQ(results(), c.code == 0);
        TearDown();
    }
}

// A two-way element whose stored flow coefficient disagrees with its height, width and
// discharge coefficient runs with the stored one, and the log says so naming the element; one
// that agrees (to the six digits of the file) runs without a word.
TEST_F(HouseVariant, TwoWayCoefficientAgainstItsGeometryIsNamedInAWarning) {
    struct Case {
        const char* name;
        std::string to;
        const char* warning;  // "": none
    };
    const Case cases[] = {
        {"door as stored", DOOR_TEXT, ""},
        {"door with a coefficient of its own",
         "dor_door door\nInterior door, two-way flow\n 0.0741669 1 0.5 0.01 2 0.8 0.78 0 0 0\n",
         "WARNING: flow element door: its flow coefficient 1 differs from the 1.76494 of its height, width and "
         "discharge coefficient: the run uses the flow coefficient 1\n"},
        {"two openings as stored", two_openings(" 0.0185417 0.882469 0.5 0.444444 2 0.8 0.78 0 0"), ""},
        {"two openings with a coefficient of their own",
         two_openings(" 0.0185417 1.2 0.5 0.444444 2 0.8 0.78 0 0"),
         "WARNING: flow element door: its flow coefficient 1.2 differs from the 0.882469 of its height, width and "
         "discharge coefficient: the run uses the flow coefficient 1.2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        replace(DOOR_TEXT, c.to);
        EXPECT_EQ(run(), 0) << run_log;
        if (*c.warning) {
            EXPECT_NE(run_log.find(c.warning), std::string::npos) << run_log;
        } else {
            EXPECT_EQ(run_log.find("WARNING: flow element"), std::string::npos) << run_log;
        }
        EXPECT_TRUE(results());
        TearDown();
    }
}

// Two zones in a loop: a fan from Room1 to Room2 and an opening back; a constant source in Room1.
struct ClosedLoop : HouseVariant {
    void SetUp() override {
        HouseVariant::SetUp();
        small_building(ELEMENTS,
                       "! Z#  f  s#  c#  k#  l#  relHt    Vol  T0  P0  name  clr u..  axs  1-D data:\n" +
                           zone_line(1, "Room1", "293.15") + zone_line(2, "Room2", "293.15"),
                       "2 ! flow paths:\n" + std::string(PATHS_HEADING) + path_line(1, 1, 2, 2, "1.0") +
                           path_line(2, 2, 1, 1, "1.0"),
                       2);
        replace_section("0 ! source/sink elements:",
                        "1 ! source/sink elements:\n1 CO2 ccf src\nConstant source\n 1e-05 0 0 0\n");
        replace_section("0 ! source/sinks:", "1 ! source/sinks:\n! #  z#  e#  s#  c#  mult   CC0  (X, Y, H)min  (X, Y, H)max u\n"
                                            "  1   1   1   0   0     1 0  0 0 0  0 0 0  0\n");
    }
};

TEST_F(ClosedLoop, SteadyContaminantsWithoutRemovalAreRefused) {
    replace("    0             30  1.00e-04", "    1             30  1.00e-04");
    EXPECT_EQ(run(), 2);
    EXPECT_NE(run_log.find("error: steady contaminants without removal: CO2 from a source in zone Room1 reaches no "
                           "way out of zone Room1 and zone Room2 on day 1 at 0 s"),
              std::string::npos)
        << run_log;
    EXPECT_FALSE(results());
}

TEST_F(ClosedLoop, TransientMassFractionsAboveOneAreWarnedOf) {
    replace("    0             30  1.00e-04", "    2             30  1.00e-04");
    replace(" 1e-05 0 0 0\n", " 0.01 0 0 0\n");
    EXPECT_EQ(run(), 0) << run_log;
    EXPECT_NE(run_log.find("WARNING: mass fraction "), std::string::npos) << run_log;
    EXPECT_NE(run_log.find(" kg/kg of CO2 in zone Room1 above 1 on day 1 at "), std::string::npos) << run_log;
    EXPECT_TRUE(results());
}

// The watch over mass fractions above 1: a fraction above 1 by the round-off of the species'
// balance only (within 1e-6) warns of nothing; a real excess is named once per species and node,
// at the first step that reaches it.
TEST(MassFractionWatch, WarnsOfARealExcessOnceAndNotOfRoundOff) {
    Species air{}, sf6{};
    std::strcpy(air.name, "Air");
    std::strcpy(sf6.name, "SF6");
    Species* list[2] = {&air, &sf6};
    Species** kept = Ctm;
    Ctm = list;
    Zone kitchen{};
    std::strcpy(kitchen.name, "Kitchen");
    const struct {
        const char* what;
        double first, second;  // Air in the kitchen at two steps
        int warnings;
    } cases[] = {
        {"exactly 1", 1.0, 1.0, 0},
        {"above 1 by round-off", 1 + 2.2e-16, 1 + 4e-7, 0},
        {"1e-6 above 1", 1 + 1e-6, 1 + 1e-6, 0},
        {"3e-6 above 1 at the second step", 1.0, 1 + 3e-6, 1},
        {"above 1 at both steps", 1.2, 1.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Network net;
        net.species = 2;
        SolverNode room{};
        room.kind = NODE_ZONE;
        room.zone = &kitchen;
        room.C = {c.first, 0.02};
        net.nodes.push_back(room);
        SolverNode outdoors{};
        outdoors.kind = NODE_AMBIENT;
        outdoors.C = {1.0, 0};
        net.nodes.push_back(outdoors);
        FILE* log = std::tmpfile();
        ASSERT_TRUE(log);
        MassFractionWatch watch;
        watch.check(net, 1, 300, log);
        net.nodes[0].C[0] = c.second;
        watch.check(net, 1, 600, log);
        std::string text(4096, '\0');
        std::rewind(log);
        text.resize(std::fread(&text[0], 1, text.size(), log));
        std::fclose(log);
        size_t count = 0;
        for (size_t at = text.find("WARNING"); at != std::string::npos; at = text.find("WARNING", at + 1))
            count++;
        EXPECT_EQ(count, (size_t)c.warnings) << text;
        if (c.warnings)
            EXPECT_NE(
                text.find(
                    c.first > 1
                        ? "WARNING: mass fraction 1.2 kg/kg of Air in zone Kitchen above 1 on day 1 at 300 s"
                        : "WARNING: mass fraction 1.000003 kg/kg of Air in zone Kitchen above 1 on day 1 at "
                          "600 s"),
                std::string::npos)
                << text;
    }
    Ctm = kept;
}

TEST_F(ClosedLoop, SteadyContaminantsWithAWayOutRun) {
    replace("    0             30  1.00e-04", "    1             30  1.00e-04");
    replace("2 ! flow paths:", "4 ! flow paths:");
    replace(path_line(2, 2, 1, 1, "1.0"),
            path_line(2, 2, 1, 1, "1.0") + path_line(3, 2, -1, 1, "1.0") + path_line(4, -1, 1, 1, "1.0"));
    EXPECT_EQ(run(), 0) << run_log;
    EXPECT_TRUE(results());
}

// A random connected network of n zones at random temperatures and heights with openings of
// random exponents, some to outdoors, and a few fans.
Network random_network(int n, unsigned seed, Elements& e, std::vector<Zone>& zones) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    Network net;
    net.weather = SolverWeather{268.15, PB, 0, 0, 0};
    zones.assign(n, Zone{});
    for (int i = 0; i < n; i++) {
        SolverNode d{};
        d.kind = NODE_ZONE;
        d.zone = &zones[i];
        d.T = 288 + 10 * u(rng);
        d.z = 3.0 * (int)(4 * u(rng));
        d.variable_pressure = true;
        net.nodes.push_back(d);
    }
    SolverNode amb{};
    amb.kind = NODE_AMBIENT;
    net.nodes.push_back(amb);
    auto add = [&](int from, int to, const FlowElement* el) {
        SolverLink l{};
        l.kind = LINK_PATH;
        l.from = from;
        l.to = to;
        l.z = std::max(net.nodes[from].z, net.nodes[to].z) + 2.5 * u(rng);
        l.element = el;
        l.mult = 1;
        net.links.push_back(l);
    };
    for (int i = 1; i < n; i++) add((int)(u(rng) * i), i, e.orifice(0.001 + 0.02 * u(rng), 0.5 + 0.5 * u(rng)));
    for (int k = 0; k < n; k++) add((int)(u(rng) * n), (int)(u(rng) * n), e.orifice(0.005 * u(rng) + 1e-4));
    for (int k = 0; k < n / 4 + 1; k++) add((int)(u(rng) * n), n, e.orifice(0.002 + 0.01 * u(rng), 0.65));
    for (int k = 0; k < n / 20 + 1; k++) add(n, (int)(u(rng) * n), e.forced(FE_FAN_CVF, 0.02 * u(rng)));
    return net;
}

TEST(SolverLinearSolve, DirectAndIterativeAgreeOnRandomNetworks) {
    for (unsigned seed = 1; seed <= 6; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Elements e;
        std::vector<Zone> zones;
        Network direct = random_network(40 + 60 * (int)seed, seed, e, zones);
        Network iterative = direct;
        iterative.settings.linear = 1;
        iterative.settings.max_iterations = 500;
        for (Network* net : {&direct, &iterative}) {
            network_conditions(net, 1, 0);
            network_airflow(net);
            EXPECT_TRUE(net->converged);
        }
        for (size_t i = 0; i + 1 < direct.nodes.size(); i++) {
            EXPECT_NEAR(network_node_imbalance(direct, (int32_t)i), 0.0, 1e-10) << i;
            EXPECT_NEAR(iterative.nodes[i].P, direct.nodes[i].P, 1e-6) << i;
        }
    }
}

TEST(SolverLinearSolve, OneSymbolicAnalysisServesEveryStep) {
    Elements e;
    std::vector<Zone> zones;
    Network net = random_network(200, 11, e, zones);
    int newton = 0;
    for (int hour = 0; hour < 6; hour++) {
        net.weather.Ta = 263.15 + 4 * hour;
        network_conditions(&net, 1, hour * 3600);
        network_airflow(&net);
        ASSERT_TRUE(net.converged);
        newton += net.jacobians;
    }
    ASSERT_NE(net.linear.system, nullptr);
    EXPECT_GT(newton, 6);
    EXPECT_EQ(net.linear.system->analyses(), 1);
}

// Levels of rooms on a grid joined by shafts that run through the levels, as links between
// unknowns with random slopes; `floor_leaks` also joins every room to the one above it.
struct Stack {
    int n = 0;
    std::vector<int32_t> from, to, level;
    std::vector<double> slope;
};

Stack stacked_levels(int levels, int side, bool floor_leaks, unsigned seed) {
    Stack s;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.1, 10.0);
    const int rooms = side * side, shafts = 3;
    auto room = [&](int lv, int r, int c) { return lv * (rooms + shafts) + r * side + c; };
    auto shaft = [&](int lv, int i) { return lv * (rooms + shafts) + rooms + i; };
    s.n = levels * (rooms + shafts);
    for (int lv = 0; lv < levels; lv++)
        for (int i = 0; i < rooms + shafts; i++) s.level.push_back(lv);
    auto link = [&](int a, int b) {
        s.from.push_back(a);
        s.to.push_back(b);
        s.slope.push_back(u(rng));
    };
    for (int lv = 0; lv < levels; lv++) {
        for (int r = 0; r < side; r++)
            for (int c = 0; c < side; c++) {
                if (c + 1 < side) link(room(lv, r, c), room(lv, r, c + 1));
                if (r + 1 < side) link(room(lv, r, c), room(lv, r + 1, c));
                if (floor_leaks && lv + 1 < levels) link(room(lv, r, c), room(lv + 1, r, c));
            }
        for (int i = 0; i < shafts; i++) {
            link(shaft(lv, i), room(lv, (i * 3) % side, (i * 5) % side));
            if (lv + 1 < levels) link(shaft(lv, i), shaft(lv + 1, i));
        }
        link(room(lv, 0, 0), -1);  // to outdoors
    }
    return s;
}

TEST(SolverLinearSolve, OrderingByLevelsSolvesTheSameSystem) {
    AirflowSettings direct;
    for (bool floor_leaks : {false, true}) {
        SCOPED_TRACE(floor_leaks ? "rooms joined to the room above" : "levels joined by shafts");
        const Stack s = stacked_levels(12, 9, floor_leaks, 5);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        std::vector<double> b(s.n);
        for (double& v : b) v = u(rng);
        PressureSystem by_levels, plain;
        by_levels.pattern(s.n, s.from, s.to, s.level);
        plain.pattern(s.n, s.from, s.to);
        std::vector<double> x = b, y = b;
        for (PressureSystem* a : {&by_levels, &plain}) a->assemble(s.slope, 1e-12);
        ASSERT_TRUE(by_levels.solve(x, direct));
        ASSERT_TRUE(plain.solve(y, direct));
        // A x = b, A having each link's slope on its ends' diagonals and minus it between them.
        std::vector<double> ax(s.n, 1e-12);
        for (int i = 0; i < s.n; i++) ax[i] *= x[i];
        for (size_t k = 0; k < s.from.size(); k++) {
            const int f = s.from[k], g = s.to[k];
            const double d = s.slope[k];
            if (f >= 0) ax[f] += d * (x[f] - (g >= 0 ? x[g] : 0.0));
            if (g >= 0) ax[g] += d * (x[g] - (f >= 0 ? x[f] : 0.0));
        }
        for (int i = 0; i < s.n; i++) {
            EXPECT_NEAR(ax[i], b[i], 1e-9) << i;
            EXPECT_NEAR(x[i], y[i], 1e-9 * (1 + std::fabs(y[i]))) << i;
        }
        // A second matrix on the kept ordering.
        std::vector<double> twice(s.slope.size());
        for (size_t k = 0; k < twice.size(); k++) twice[k] = 2 * s.slope[k];
        by_levels.assemble(twice, 2e-12);
        std::vector<double> half = b;
        ASSERT_TRUE(by_levels.solve(half, direct));
        for (int i = 0; i < s.n; i++) EXPECT_NEAR(half[i], 0.5 * x[i], 1e-9 * (1 + std::fabs(x[i]))) << i;
        EXPECT_EQ(by_levels.analyses(), 1);
    }
}

// The links of the stacked levels as a contaminant system's pattern, and random matrices on it:
// flows out of each unknown on its diagonal, into the other end off it (column dominance);
// `gain` > 1 makes the off-diagonal entries outweigh the diagonal.
struct StackedSystem {
    const Stack st = stacked_levels(4, 5, true, 3);
    const int n = st.n;
    std::vector<int32_t> row, col;
    std::mt19937 rng;
    std::uniform_real_distribution<double> u{0.1, 1.0};
    explicit StackedSystem(unsigned seed) : rng(seed) {
        for (size_t k = 0; k < st.from.size(); k++)
            if (st.from[k] >= 0 && st.to[k] >= 0) {
                row.push_back(st.from[k]);
                col.push_back(st.to[k]);
            }
    }
    std::vector<double> matrix(const ContaminantSystem& system, double gain) {
        std::vector<double> a(system.size(), 0.0);
        for (int i = 0; i < n; i++) a[system.slot(i, i)] = 1e-3 * u(rng);
        for (size_t k = 0; k < row.size(); k++) {
            const double f = u(rng), g = u(rng);
            a[system.slot(row[k], row[k])] += f;
            a[system.slot(col[k], row[k])] -= gain * f;
            a[system.slot(col[k], col[k])] += g;
            a[system.slot(row[k], col[k])] -= gain * g;
        }
        return a;
    }
};

// A contaminant system on the pattern of the stacked levels, with each link's two entries set
// apart: the kept factorisations against dense elimination, for matrices that need no pivoting
// (diagonally dominant) and one that does, with several right sides at once.
TEST(SolverLinearSolve, ContaminantSystemSolvesLikeDenseElimination) {
    StackedSystem stack(9);
    const int n = stack.n;
    const std::vector<int32_t>&row = stack.row, &col = stack.col;
    std::uniform_real_distribution<double>& u = stack.u;
    std::mt19937& rng = stack.rng;
    ContaminantSystem system;
    system.pattern(n, row, col);
    ASSERT_EQ(system.unknowns(), n);
    auto matrix = [&](double gain) { return stack.matrix(system, gain); };
    const struct {
        const char* what;
        double gain;
        int nrhs;
    } cases[] = {{"dominant, one side", 1.0, 1}, {"dominant, five sides", 0.9, 5}, {"pivoting, three sides", 6.0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> a = matrix(c.gain);
        std::vector<double> b((size_t)n * c.nrhs);
        for (double& v : b) v = u(rng) - 0.5;
        std::vector<double> x = b;
        const int before = system.factorisations();
        ASSERT_TRUE(system.solve(0, a, x.data(), c.nrhs));
        const std::vector<double> dense = system.dense(a);
        for (int j = 0; j < c.nrhs; j++) {
            // A x = b, row by row.
            for (int r = 0; r < n; r++) {
                double s = 0;
                for (int k = 0; k < n; k++) s += dense[(size_t)r * n + k] * x[(size_t)k * c.nrhs + j];
                EXPECT_NEAR(s, b[(size_t)r * c.nrhs + j], 1e-10) << r << " " << j;
            }
        }
        // The same matrix again is a solve; another is a factorisation.
        std::vector<double> y = b;
        ASSERT_TRUE(system.solve(0, a, y.data(), c.nrhs));
        EXPECT_EQ(y, x);
        EXPECT_EQ(system.factorisations(), before + 1);
        std::vector<double> multiplied(b.size());
        system.multiply(a, x.data(), multiplied.data(), c.nrhs);
        for (size_t i = 0; i < b.size(); i++) EXPECT_NEAR(multiplied[i], b[i], 1e-10) << i;
    }
    EXPECT_EQ(system.analyses(), 2);  // the pattern's, and the pivoting factorisation's own
    // The same pattern given again keeps the analysis.
    system.pattern(n, row, col);
    EXPECT_EQ(system.analyses(), 2);
}

// Matrices of one pattern solved side by side, a lane per right side: each lane gives, bit for
// bit, what its matrix's own solve gives; a changed matrix is factored again and its lanes
// follow; a matrix that needs pivoting leaves the right sides to the solves one by one.
TEST(SolverLinearSolve, MatricesSideBySideSolveAsEachAlone) {
    StackedSystem stack(5);
    const int n = stack.n;
    std::uniform_real_distribution<double>& u = stack.u;
    std::mt19937& rng = stack.rng;
    ContaminantSystem lanes, alone;
    lanes.pattern(n, stack.row, stack.col);
    alone.pattern(n, stack.row, stack.col);
    auto matrix = [&](double gain) { return stack.matrix(lanes, gain); };
    std::vector<std::vector<double>> a = {matrix(1.0), matrix(0.8), matrix(0.95)};
    auto expect_lanes = [&](const std::vector<size_t>& lane_matrix, bool same) {
        const int W = (int)lane_matrix.size();
        std::vector<double> b((size_t)n * W);
        for (double& v : b) v = u(rng) - 0.5;
        std::vector<const std::vector<double>*> values;
        for (const std::vector<double>& m : a) values.push_back(&m);
        std::vector<double> x = b;
        ASSERT_EQ(lanes.solve_lanes(values, same, lane_matrix, x.data()), 1);
        for (int k = 0; k < W; k++) {
            std::vector<double> one((size_t)n);
            for (int i = 0; i < n; i++) one[i] = b[(size_t)i * W + k];
            ASSERT_TRUE(alone.solve(lane_matrix[k], a[lane_matrix[k]], one.data(), 1));
            for (int i = 0; i < n; i++) EXPECT_EQ(x[(size_t)i * W + k], one[i]) << "lane " << k << ", unknown " << i;
        }
    };
    {
        SCOPED_TRACE("three matrices, three lanes");
        expect_lanes({0, 1, 2}, false);
        EXPECT_EQ(lanes.factorisations(), 3);
    }
    {
        SCOPED_TRACE("two lanes of one matrix, the same values again");
        expect_lanes({2, 0, 0, 1}, true);
        EXPECT_EQ(lanes.factorisations(), 3);
    }
    {
        SCOPED_TRACE("a changed matrix");
        a[1] = matrix(0.7);
        expect_lanes({1, 2, 0}, false);
        EXPECT_EQ(lanes.factorisations(), 4);
    }
    {
        SCOPED_TRACE("a matrix that needs pivoting");
        a[2] = matrix(6.0);
        std::vector<const std::vector<double>*> values = {&a[0], &a[1], &a[2]};
        std::vector<double> b((size_t)n * 3, 1.0), x = b;
        EXPECT_EQ(lanes.solve_lanes(values, false, {0, 1, 2}, x.data()), -1);
        EXPECT_EQ(x, b);
        ASSERT_TRUE(lanes.solve(2, a[2], x.data(), 3));
        std::vector<double> y = b;
        ASSERT_TRUE(alone.solve(2, a[2], y.data(), 3));
        EXPECT_EQ(x, y);
    }
}

}  // namespace

namespace {

// Day schedule points out of time order, or none, or a dimensionless schedule's value outside
// 0 to 1, refuse the run; a control node that feeds itself runs, named by a WARNING line (it
// reads its inputs of the step before).
TEST_F(HouseVariant, DaySchedulesAndControlLoopsAreCheckedAndNamed) {
    struct Case {
        const char* name;
        std::string points;  // the schedule "daytime", 4 points
        std::string controls;
        int code;
        const char* line;
    };
    const std::string points = " 00:00:00 0\n 07:00:00 1\n 22:00:00 0\n 24:00:00 0\n";
    const std::string loop =
        "2 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 set   1 0 0   0   0 one\nConstant value\n 1\n"
        "  2 add   0 0 2   1   2 loop\nFeeds itself\n\n";
    const Case cases[] = {
        {"in order", points, "", 0, ""},
        {"out of order", " 00:00:00 0\n 07:00:00 1\n 05:00:00 0\n 24:00:00 0\n", "", 2,
         "Day-schedule daytime: time (s) 18000 not after the point before it, in line 105 of "},
        {"two points at one time", " 00:00:00 0\n 07:00:00 1\n 07:00:00 0\n 24:00:00 0\n", "", 2,
         "Day-schedule daytime: time (s) 25200 not after the point before it, in line 105 of "},
        {"a negative value", " 00:00:00 0\n 07:00:00 -0.5\n 22:00:00 0\n 24:00:00 0\n", "", 2,
         "Day-schedule daytime: fraction -0.5 outside 0 to 1, in line 104 of "},
        {"no points", "", "", 2, "error: day schedule daytime has no points"},
        {"a control loop", points, loop, 0,
         "WARNING: control node 2 (loop) is in a control loop: it reads its inputs' outputs of the step before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        replace(points, c.points);
        if (c.points.empty()) replace("  1    4    0    1    0 daytime", "  1    0    0    1    0 daytime");
        if (!c.controls.empty()) replace("0 ! control nodes:\n", c.controls);
        EXPECT_EQ(run(), c.code) << run_log;
        if (*c.line) EXPECT_NE(run_log.find(c.line), std::string::npos) << run_log;
        EXPECT_EQ(results(), c.code == 0);
        TearDown();
    }
}

// A disk that fills while the solver writes its restart or exposure file: exit 2 with the
// file named, no results, and the file of an earlier run still whole.
TEST_F(HouseVariant, FailedWritesOfTheRestartAndExposureFilesEndTheRun) {
    struct Case {
        const char* name;
        bool transient;
        const char* file;
    } cases[] = {{"exposure header of a steady run", false, "house.ebw"},
                 {"restart file of a transient run", true, "house.rst"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.transient) text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
        write_text_file(dir.file(c.file), "an earlier run's file\n");
        int code;
        {
            WritesFail full(c.file);
            code = run();
        }
        EXPECT_EQ(code, 2);
        EXPECT_NE(run_log.find(std::string("error: cannot write ") + dir.file(c.file)), std::string::npos) << run_log;
        EXPECT_FALSE(results());
        EXPECT_EQ(read_text_file(dir.file(c.file)), "an earlier run's file\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file(c.file) + ".tmp"));
        EXPECT_EQ(run(), 0) << run_log;
        EXPECT_NE(read_text_file(dir.file(c.file)), "an earlier run's file\n");
        TearDown();
    }
}

}  // namespace
