// The run's steps against hand references: nodes that store no air at every gamma, controls and
// the airflow they drive advanced at every calculation step, and the controls of midnight
// evaluated with the new day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HouseText.h"
#include "SolverFixture.h"
#include "TestSupport.h"
#include "contaminants/SourceSink.h"
#include "model/Sources.h"
#include "results/SimFormat.h"

namespace {

// Outdoor air at 1e-3 blown through a junction and a terminal into a room of 100 m3, and clean
// outdoor air blown through a zone of no volume holding a source of G: neither the junction,
// the terminal nor the empty zone stores air, so each balances its inflow at every step
// (1e-3, and 1e-3 + G / F) whatever gamma is; the room follows the theta step of its own
// balance fed at 1e-3.
struct SupplyChain {
    OneSpecies species;
    Zone room_zone{}, empty_zone{};
    ConstantFlow supply{0.05f}, feed{0.02f};
    Orifice duct{0.05f}, exhaust{0.05f};
    SourceSinkElement element{};
    CcfData ccf{};
    Css css{};
    Css* css_slots[2] = {nullptr, &css};
    Network net = weather_network(293.15);
    static constexpr double G = 1e-6, OUTDOOR = 1e-3;
    enum { JUNCTION, TERMINAL, ROOM, EMPTY, AMBIENT };

    SupplyChain() {
        net.species = 1;
        net.nodes.push_back(node(NODE_JUNCTION, 293.15, 0, true));
        net.nodes.push_back(node(NODE_TERMINAL, 293.15, 0, true));
        net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
        net.nodes[ROOM].zone = &room_zone;
        net.nodes[ROOM].volume = 100;
        net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
        net.nodes[EMPTY].zone = &empty_zone;
        net.nodes[EMPTY].volume = 0;
        net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
        for (SolverNode& n : net.nodes) n.C = {0.0};
        net.nodes[AMBIENT].C = {OUTDOOR};
        net.links.push_back(link(AMBIENT, JUNCTION, 0, &supply.element));
        net.links.push_back(link(JUNCTION, TERMINAL, 0, &duct.element));
        net.links.push_back(link(TERMINAL, ROOM, 0, &duct.element));
        net.links.push_back(link(ROOM, AMBIENT, 0, &exhaust.element));
        net.links.push_back(link(AMBIENT, EMPTY, 0, &feed.element));
        net.links.push_back(link(EMPTY, AMBIENT, 0, &exhaust.element));
        ccf.G = (float)G;
        element.species = &species.co2;
        element.kind = CSE_CCF;
        element.data = &ccf;
        css.number = 1;
        css.zone = &empty_zone;
        css.element = &element;
        css.mult = 1;
        CssLst = css_slots;
        css_count = 1;
        network_conditions(&net, 1, 0);
        network_airflow(&net);
    }
    ~SupplyChain() {
        CssLst = nullptr;
        css_count = 0;
    }
    double C(int node) const { return net.nodes[node].C[0]; }
};

TEST(SolverContaminants, NodesThatStoreNoAirBalanceAtTheNewTimeLevelWhateverGamma) {
    for (double gamma : {0.5, 0.75, 0.0, 1.0}) {
        SCOPED_TRACE("gamma " + std::to_string(gamma));
        SupplyChain c;
        ASSERT_TRUE(c.net.converged);
        c.net.gamma_trace = gamma;
        const double dt = 60, F = c.net.links[0].flow, Fe = c.net.links[4].flow;
        const double M = c.net.nodes[SupplyChain::ROOM].rho * 100;
        ASSERT_NEAR(F, 0.05, 1e-9);
        // The room's own theta step, fed by the terminal's old and new concentrations.
        double room = 0, terminal_old = 0;
        for (int n = 1; n <= 8; n++) {
            SCOPED_TRACE("step " + std::to_string(n));
            ASSERT_TRUE(network_contaminant_step(&c.net, dt, n * dt));
            const double terminal = SupplyChain::OUTDOOR;
            room = (room * (M / dt - (1 - gamma) * F) + F * (gamma * terminal + (1 - gamma) * terminal_old)) /
                   (M / dt + gamma * F);
            terminal_old = terminal;
            // Within what the junction's and terminal's token volumes hold back.
            const double within = 1e-6 * SupplyChain::OUTDOOR;
            EXPECT_NEAR(c.C(SupplyChain::JUNCTION), SupplyChain::OUTDOOR, within);
            EXPECT_NEAR(c.C(SupplyChain::TERMINAL), SupplyChain::OUTDOOR, within);
            EXPECT_NEAR(c.C(SupplyChain::EMPTY), SupplyChain::OUTDOOR + SupplyChain::G / Fe, within);
            EXPECT_NEAR(c.C(SupplyChain::ROOM), room, within);
        }
    }
}

// The house with a second day schedule and week schedule, control nodes, and its transfer
// duct's fan (0.02 kg/s) driven by a control node.
struct ControlledDuct : HouseText {
    void schedule(const std::string& day_schedules, const std::string& week_days) {
        replace("1 ! day-schedules:\n", "3 ! day-schedules:\n");
        replace(" 24:00:00 0\n-999\n1 ! week-schedules:", " 24:00:00 0\n" + day_schedules + "-999\n2 ! week-schedules:");
        replace(" 1 1 1 1 1 1 1 1 1 1 1 1\n-999\n",
                " 1 1 1 1 1 1 1 1 1 1 1 1\n  2    1    0 driven\nDuct fan\n" + week_days + "\n-999\n");
    }
    void controls(int count, const std::string& nodes, int duct_control) {
        replace(house::NO_CONTROL_NODES, std::to_string(count) + " ! control nodes:\n! # typ seq f n  c1  c2 name\n" +
                                             nodes + "-999\n");
        replace(house::DUCT, std::string("   1  0   1   2   1   0   0   ") + std::to_string(duct_control) + "   2 5");
    }
};

// A 30-minute lag of a 2-hour ramp drives the duct's fan, with 60 s calculation steps and 1 h
// output steps: the factor written at 01:00 and 02:00 is the exact lag of the ramp,
// (t - tau (1 - exp(-t / tau))) / 2 h, with or without contaminants.
TEST_F(ControlledDuct, ControlsAdvanceAtEveryCalculationStep) {
    for (bool contaminants : {false, true}) {
        SCOPED_TRACE(contaminants ? "transient contaminants" : "no contaminants");
        SetUp();
        schedule("  2    3    1    1    0 ramp\nRamp over two hours\n 00:00:00 0\n 02:00:00 1\n 24:00:00 1\n"
                 "  3    2    0    1    0 unused\nUnused\n 00:00:00 1\n 24:00:00 1\n",
                 " 2 2 2 2 2 2 2 2 2 2 2 2");
        controls(2,
                 "  1 sch   1 0 0   0   0 ramp\nScheduled value\n 2\n"
                 "  2 dlx   2 0 1   1   0 lag\nDelay input by exponential\n 00:30:00 00:30:00\n",
                 2);
        replace("Jan01 24:00:00  00:05:00", "Jan01 02:00:00  00:01:00");
        if (contaminants) replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
        std::string log_text;
        ASSERT_EQ(run(&log_text), 0) << log_text;
        const HouseResults r(dir.file("house.sim"));
        const int duct = r.record_of(LINK_DUCT, 1);
        ASSERT_GE(duct, 0);
        const double tau = 1800, ramp = 7200;
        for (int hour : {1, 2}) {
            const double t = hour * 3600.0, exact = (t - tau * (1 - std::exp(-t / tau))) / ramp;
            EXPECT_NEAR(r.flow(1, hour, duct) / 0.02, exact, 5e-3) << "at " << hour << ":00";
        }
        TearDown();
    }
}

// Day 1 (day type 1) and day 2 (day type 2) give the duct's fan the factors of their own day
// schedules, 0.3 and 1 or the other way round, through a scheduled-value control node or
// through the duct's own schedule: day 2's 00:00 record, its maxima and the report line of
// that instant hold day 2's factor, day 1's 24:00 record day 1's.
TEST_F(ControlledDuct, MidnightTakesTheNewDaysControls) {
    const struct {
        const char* what;
        double first, second;  // the factors of day types 1 and 2
        bool control;
    } cases[] = {
        {"control, rising", 0.3, 1.0, true},
        {"control, falling", 1.0, 0.3, true},
        {"duct schedule, rising", 0.3, 1.0, false},
        {"duct schedule, falling", 1.0, 0.3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const bool rising = c.second > c.first;
        schedule("  2    2    0    1    0 low\nLow\n 00:00:00 0.3\n 24:00:00 0.3\n"
                 "  3    2    0    1    0 high\nHigh\n 00:00:00 1\n 24:00:00 1\n",
                 rising ? " 2 3 3 3 3 3 3 3 3 3 3 3" : " 3 2 2 2 2 2 2 2 2 2 2 2");
        if (c.control) {
            controls(2,
                     "  1 sch   1 0 0   0   0 days\nScheduled value\n 2\n"
                     "  2 log   2 0 1   1   0 report\nReport input\n 0 1 0 fan ratio\n",
                     1);
        } else {
            replace(house::DUCT, "   1  0   1   2   1   0   2   0   2 5");
        }
        replace("Jan01 24:00:00  00:05:00", "Jan02 24:00:00  00:05:00");
        std::string log_text;
        ASSERT_EQ(run(&log_text), 0) << log_text;
        const HouseResults r(dir.file("house.sim"));
        const int duct = r.record_of(LINK_DUCT, 1);
        ASSERT_GE(duct, 0);
        EXPECT_NEAR(r.flow(1, 24, duct), 0.02 * c.first, 1e-7) << "day 1, 24:00";
        EXPECT_NEAR(r.flow(2, 0, duct), 0.02 * c.second, 1e-7) << "day 2, 00:00";
        EXPECT_NEAR(r.flow(2, 1, duct), 0.02 * c.second, 1e-7) << "day 2, 01:00";
        EXPECT_NEAR(r.flow(2, 25, duct), 0.02 * c.second, 1e-7) << "day 2's maxima";
        if (c.control) {
            const std::string report = read_text_file(dir.file("house.rpt"));
            char line[64];
            std::snprintf(line, sizeof line, "\n1/2\t00:00:00\t%.7g\n", c.second);
            EXPECT_NE(report.find(line), std::string::npos) << report;
            std::snprintf(line, sizeof line, "\n1/1\t24:00:00\t%.7g\n", c.first);
            EXPECT_NE(report.find(line), std::string::npos) << report;
        }
        TearDown();
    }
}

// A sensor drives the duct's fan at midnight. The kitchen's temperature, which its schedule
// sets to 293.15 K on day type 1 and 303.15 K on the others, read as (T - 293.15 K) / 10: the
// fan is off at 24:00 of day 1 and on at 00:00 of day 2. The living room's concentration, rising
// under a source, read as what it holds above the initial one: no time passes from 24:00 to
// 00:00 and the sensor keeps its reading, the fan its flow.
TEST_F(ControlledDuct, MidnightSensorsReadWhatTheNewDaySets) {
    const struct {
        const char* what;
        const char* sensor;  // its data line
        std::vector<std::pair<std::string, std::string>> edits;
        double day1_end, day2_start;  // duct flows, kg/s; NaN: the flow of day 1's 24:00
    } cases[] = {
        {"scheduled temperature",
         " 293.15 0.1 0 0 3 1 1 0 0 0 0 none",
         {{"   3  3   0   0   0   1   0.000    48 293.15 0 Kitchen", "   3  3   2   0   0   1   0.000    48 293.15 0 Kitchen"}},
         0.0,
         0.02},
        {"concentration",
         " 0.000608 100 0 0 4 1 0 0 0 0 0 CO2",
         {{house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO},
          {house::NO_SOURCE_ELEMENTS, "1 ! source/sink elements:\n1 CO2 ccf stove\nStove\n 1e-05 0 0 0\n-999\n"},
          {house::NO_SOURCES,
           std::string("1 ! source/sinks:\n") + house::SOURCES_HEADING + "  1   4   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n"}},
         NAN,
         NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        schedule("  2    2    0    5    0 cool\nCool\n 00:00:00 293.15\n 24:00:00 293.15\n"
                 "  3    2    0    5    0 warm\nWarm\n 00:00:00 303.15\n 24:00:00 303.15\n",
                 " 2 3 3 3 3 3 3 3 3 3 3 3");
        controls(1, std::string("  1 sns   1 0 0   0   0 sensor\nzone sensor\n") + c.sensor + "\n", 1);
        for (const auto& e : c.edits) replace(e.first, e.second);
        replace("Jan01 24:00:00  00:05:00", "Jan02 24:00:00  00:05:00");
        std::string log_text;
        ASSERT_EQ(run(&log_text), 0) << log_text;
        const HouseResults r(dir.file("house.sim"));
        const int duct = r.record_of(LINK_DUCT, 1);
        ASSERT_GE(duct, 0);
        const double day1_end = r.flow(1, 24, duct), day2_start = r.flow(2, 0, duct);
        if (std::isnan(c.day1_end)) {
            EXPECT_EQ(day2_start, day1_end);
            EXPECT_GT(std::fabs(r.flow(2, 1, duct) - day2_start), 1e-6);  // the reading goes on
        } else {
            EXPECT_NEAR(day1_end, c.day1_end, 1e-6);
            EXPECT_NEAR(day2_start, c.day2_start, 1e-6);
        }
        TearDown();
    }
}

// The temperature a control sets, read at midnight by a sensor that drives the duct's fan as
// (T - 293.15 K) / 10: the control's schedule gives 293.15 K on day type 1 and 303.15 K on the
// others, so the fan is off at 24:00 of day 1 and on at 00:00 of day 2, where the sensor reads
// what the new day sets: of the kitchen, of the terminal in it (under a temperature schedule, so
// that its control sets its temperature), and of an occupant in the living room.
TEST_F(ControlledDuct, MidnightSensorsReadTheTemperaturesControlsSet) {
    const struct {
        const char* what;
        const char* sensor;                       // its data line
        std::pair<std::string, std::string> set;  // the record the control sets
        bool occupant;
    } cases[] = {
        {"zone",
         " 293.15 0.1 0 0 3 1 1 0 0 0 0 none",
         {"   3  3   0   0   0   1   0.000    48 293.15 0 Kitchen",
          "   3  3   0   1   0   1   0.000    48 293.15 0 Kitchen"},
         false},
        {"terminal",
         " 293.15 0.1 0 0 2 6 1 0 0 0 0 none",
         {"   2  0 1   3   0   0   0   0   1", "   2  0 1   3   0   0   2   1   1"},
         false},
        {"occupant",
         " 293.15 0.1 0 0 1 5 1 0 0 0 0 none",
         {"   4  3   0   0   0   1   0.000   120 293.15 0 Living",
          "   4  3   0   1   0   1   0.000   120 293.15 0 Living"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        schedule(
            "  2    2    0    5    0 cool\nCool\n 00:00:00 293.15\n 24:00:00 293.15\n"
            "  3    2    0    5    0 warm\nWarm\n 00:00:00 303.15\n 24:00:00 303.15\n",
            " 2 3 3 3 3 3 3 3 3 3 3 3");
        controls(2,
                 std::string("  1 sch   1 0 0   0   0 setting\nScheduled value\n 2\n"
                             "  2 sns   2 0 0   0   0 sensor\nsensor\n") +
                     c.sensor + "\n",
                 2);
        replace(c.set.first, c.set.second);
        if (std::string(c.what) == "terminal") replace("  2    1    0 driven", "  2    5    0 driven");
        if (c.occupant)
            replace("0 ! occupancy schedules:\n-999\n0 ! exposures:\n-999\n",
                    "1 ! occupancy schedules:\n1 2 0 home\nAt home\n 00:00:00 4   0.000   0.000   0.000\n"
                    " 24:00:00 4   0.000   0.000   0.000\n-999\n1 ! exposures:\n1 0 0 1 0.0001 0 70 4 "
                    "0\nResident\n"
                    " 1 1 1 1 1 1 1 1 1 1 1 1 ! occ. schd\n-999\n");
        replace("Jan01 24:00:00  00:05:00", "Jan02 24:00:00  00:05:00");
        std::string log_text;
        ASSERT_EQ(run(&log_text), 0) << log_text;
        const HouseResults r(dir.file("house.sim"));
        const int duct = r.record_of(LINK_DUCT, 1);
        ASSERT_GE(duct, 0);
        EXPECT_NEAR(r.flow(1, 24, duct), 0.0, 1e-6);
        EXPECT_NEAR(r.flow(2, 0, duct), 0.02, 1e-6);
        EXPECT_NEAR(r.flow(2, 24, duct), 0.02, 1e-6);
        TearDown();
    }
}

// A species that weighs in the air, poured into the living room by a source of 2 g/s: carbon
// dioxide made non-trace, or water vapour. The density written at an instant is the one the step
// that ends there moved its species with: without the density varying during the step, that of
// the concentration written at the instant before; with it, that of a point of the step (between
// those of the concentrations written at the instant before and at the instant) within the density
// tolerance.
TEST_F(ControlledDuct, TheDensityWrittenAtAnInstantIsTheOneItsStepMovedTheSpeciesWith) {
    const double P = 101325.0, T0 = 293.15, rho_air = P / (SOLVER_R_AIR * T0);
    const struct {
        const char* what;
        const char* species;  // the species line's flags and molar mass, and its name
        const char* name;
        double (*density)(double x, double rho_air);
    } cases[] = {
        {"non-trace carbon dioxide", "  1 1 1  44.0000", "CO2",
         [](double x, double rho_air) {
             // 1/rho = (1 - x)/rho_air + x/rho_CO2 at the room's temperature and pressure.
             return 1.0 / ((1 - x) / rho_air + x / (rho_air * 44.0 / SOLVER_M_AIR));
         }},
        {"water vapour", "  1 1 0  18.0000", "H2O",
         [](double x, double) { return moist_air_density(293.15, 101325.0, x / (1 - x)); }},
    };
    for (const auto& c : cases)
        for (int tsdens : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (tsdens ? ", density varying" : ", density of the start"));
            SetUp();
            if (tsdens) replace("!tsdens relax tsmaxi\n     0", "!tsdens relax tsmaxi\n     1");
            replace("  1 1 0  44.0000", c.species);
            replace_all(" CO2\n", std::string(" ") + c.name + "\n");
            replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
            replace(house::NO_SOURCE_ELEMENTS, std::string("1 ! source/sink elements:\n1 ") + c.name +
                                                   " ccf pour\nPour\n 0.002 0 0 0\n-999\n");
            replace(house::NO_SOURCES, std::string("1 ! source/sinks:\n") + house::SOURCES_HEADING +
                                           "  1   4   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n");
            replace("Jan01 24:00:00  00:05:00 01:00:00", "Jan01 01:00:00  00:05:00 00:05:00");
            std::string log_text;
            ASSERT_EQ(run(&log_text), 0) << log_text;
            const HouseResults r(dir.file("house.sim"));
            ASSERT_EQ(r.h.nctm, 1);
            ASSERT_EQ(r.h.dt, 300);
            ASSERT_TRUE(r.h.zfsave && r.h.zcsave);
            const int living = 3;  // zone 4's node
            auto real = [&](int64_t at) {
                float v = NAN;
                if (at + 4 <= (int64_t)r.bytes.size()) std::memcpy(&v, r.bytes.data() + at, 4);
                return (double)v;
            };
            double before = real(r.l.data_start + sim_day_offset_of(r.h, r.l, 1) + r.l.time_size +
                                 r.h.npathrec * r.l.path_size + (r.h.nnodes - 1) * r.l.zone_size +
                                 living * r.l.conc_size + 4);
            for (int step = 1; step <= 12; step++) {
                SCOPED_TRACE("step " + std::to_string(step));
                const int64_t at = r.l.data_start + sim_day_offset_of(r.h, r.l, 1) + step * r.l.step +
                                   r.l.time_size + r.h.npathrec * r.l.path_size;
                const double T = real(at + living * r.l.zone_size + 4),
                             rho = real(at + living * r.l.zone_size + 12);
                const double x = real(at + (r.h.nnodes - 1) * r.l.zone_size + living * r.l.conc_size + 4);
                ASSERT_NEAR(T, T0, 1e-3);
                const double start = c.density(before, rho_air), end = c.density(x, rho_air);
                if (tsdens) {
                    EXPECT_GE(rho, std::min(start, end) * (1 - 1e-4 - 1e-6)) << "x " << x;
                    EXPECT_LE(rho, std::max(start, end) * (1 + 1e-4 + 1e-6)) << "x " << x;
                } else
                    EXPECT_NEAR(rho, start, 2e-7 * start) << "x " << before;
                EXPECT_GT(x - before, 2e-4) << "the room fills";
                before = x;
            }
            TearDown();
        }
}

}  // namespace
