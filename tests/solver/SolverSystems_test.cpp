// Simple air-handling systems in the solver: the system's own paths carry what its supply and
// return points give it at every step, so that both system nodes balance; paths and zones the run
// cannot take are named. Fixture: ahs-flat.prj, a flat of two rooms (Living, Bed) with a leak to
// outdoors and a door, served by system AHS1 (return zone 3, supply zone 4; recirculation path 3
// with the minimum outdoor air and the outdoor-air schedule "oaweek" of 0.2 until noon and 0.5
// after; outdoor air path 4, exhaust path 5) through supply points of 0.05 kg/s (Living, path 6)
// and 0.034 kg/s (Bed, path 7) and a return point of 0.084 kg/s (Living, path 8).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "project/PrjRead.h"
#include "project/PrjWorld.h"
#include "solver/Solver.h"
#include "solver/SolverControls.h"

namespace {

constexpr const char* RECIRC = "   3   16   3   4   0   0   0   0   1   0   1   0.000   0.000   0.000 1 0 0 -1 0 0 0";
constexpr const char* RETURN_POINT = "-1 0.084 0 0 129";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct SystemFlat : ProjectWorld {
    std::string text;
    void SetUp() override {
        ProjectWorld::SetUp();
        text = read_text_file(std::string(VORODID_FIXTURES) + "/solver/ahs-flat.prj");
    }
    // The recirculation path's line with a minimum outdoor air, schedule and control.
    static std::string recirc(const std::string& minimum, int schedule, int control) {
        return "   3   16   3   4   0   0   0   0   " + std::to_string(schedule) + "   " + std::to_string(control) +
               "   1   0.000   0.000   0.000 1 0 0 -1 " + minimum + " 0 0";
    }
    // Reads the text as the solver does and solves the airflow of day 1 at `time`, the 5-minute
    // step's schedules and controls.
    Network solved(const std::string& t, int32_t time) {
        const std::string prj = dir.file("flat.prj");
        write_text_file(prj, t);
        project_new_model();
        EXPECT_EQ(project_read(prj.c_str(), nullptr), 0) << log.text();
        Network net;
        network_build(&net);
        network_steady_outdoor(&net);
        EXPECT_EQ(controls_prepare(&net, nullptr), "");
        network_conditions(&net, 1, time, 300);
        EXPECT_EQ(controls_step(&net, time, 1, time), "");
        network_airflow(&net);
        EXPECT_TRUE(net.converged);
        return net;
    }
    int run(const std::string& t, std::string* log_text) {
        const std::string prj = dir.file("flat.prj");
        write_text_file(prj, t);
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        *log_text = read_text_file(dir.file("run.log"));
        return code;
    }
};

double flow_of_path(const Network& net, int32_t path) {
    for (const SolverLink& l : net.links)
        if (l.kind == LINK_PATH && l.number == path) return l.flow;
    ADD_FAILURE() << "no path " << path;
    return NAN;
}

// The outdoor air is the larger of the minimum and the share (the schedule's value over the step, or
// the system's control in its place) times the supply S, at most S; the recirculation S - outdoor
// air, the exhaust R - recirculation. Every node balances: the system nodes exactly (their flows
// are fixed), the rooms within the airflow's tolerance; the outdoor air path carries what the hand
// balance gives, also with returns below the supplies and a minimum above the supply.
TEST_F(SystemFlat, TheSystemsPathsCarryWhatItsPointsGiveIt) {
    const std::string share_node =
        "1 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 set   1 0 0   0   0 share\nConstant value\n 0.3\n-999\n";
    struct Case {
        const char* what;
        const char* minimum;
        int schedule;  // the outdoor-air schedule, 0 none
        bool control;  // the constant 0.3 as the system's control
        double R;      // kg/s of the return point
        int32_t time;
        double outdoor;  // kg/s by hand
    };
    const double S = 0.084;
    const Case cases[] = {
        {"minimum 0, no schedule", "0", 0, false, 0.084, 36000, 0},
        {"minimum 0.01, no schedule", "0.01", 0, false, 0.084, 36000, 0.01},
        {"minimum 0, the schedule's 0.2 in the morning", "0", 1, false, 0.084, 36000, 0.2 * S},
        {"minimum 0.01, the schedule's 0.5 after noon", "0.01", 1, false, 0.084, 50400, 0.5 * S},
        {"minimum 0.03 above 0.2 of S", "0.03", 1, false, 0.084, 36000, 0.03},
        {"a step across noon: the schedule's mean 0.35", "0", 1, false, 0.084, 43350, 0.35 * S},
        {"the control in place of the schedule", "0.01", 1, true, 0.084, 36000, 0.3 * S},
        {"a control without a schedule", "0", 0, true, 0.084, 36000, 0.3 * S},
        {"the minimum above the supply", "0.1", 1, false, 0.084, 36000, S},
        {"returns below the supplies", "0.01", 1, false, 0.06, 36000, 0.2 * S},
        {"returns above the supplies", "0", 0, false, 0.1, 36000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string t = replaced(text, RECIRC, recirc(c.minimum, c.schedule, c.control ? 1 : 0));
        if (c.control) t = replaced(t, "0 ! control nodes:\n-999\n", share_node);
        t = replaced(t, RETURN_POINT, "-1 " + std::to_string(c.R) + " 0 0 129");
        const Network net = solved(t, c.time);
        EXPECT_NEAR(flow_of_path(net, 4), c.outdoor, 1e-8);  // the file's single precision
        EXPECT_NEAR(flow_of_path(net, 3), S - c.outdoor, 1e-8);  // the file's single precision
        EXPECT_NEAR(flow_of_path(net, 5), c.R - (S - c.outdoor), 1e-8);  // the file's single precision
        EXPECT_NEAR(flow_of_path(net, 6) + flow_of_path(net, 7), S, 1e-8);  // the file's single precision
        for (size_t i = 0; i + 1 < net.nodes.size(); i++) {
            SCOPED_TRACE(net.nodes[i].zone->name);
            const bool system = net.nodes[i].number >= 3 && net.nodes[i].number <= 4;
            EXPECT_NEAR(network_node_imbalance(net, (int32_t)i), 0, system ? 1e-15 : 1e-6);
        }
    }
}

// A transient run with contaminants of the system as the editor makes it (minimum outdoor air 0)
// runs: the return node holds what the living room gives it and the supply node the mix of the
// recirculated and the outdoor air. An airflow-only run ends with 0 too. A minimum above the
// supply is named once, with the system.
TEST_F(SystemFlat, TheEditorsSystemRuns) {
    std::string log_text;
    EXPECT_EQ(run(text, &log_text), 0) << log_text;
    EXPECT_EQ(log_text.find("WARNING"), std::string::npos) << log_text;
    const std::string airflow_only = replaced(text, "    2             30  1.00e-04", "    0             30  1.00e-04");
    EXPECT_EQ(run(airflow_only, &log_text), 0) << log_text;
    const std::string above = replaced(text, RECIRC, recirc("0.1", 1, 0));
    EXPECT_EQ(run(above, &log_text), 0) << log_text;
    const std::string said = "WARNING: air-handling system AHS1: its minimum outdoor air 0.1 kg/s exceeds its supply "
                             "0.084 kg/s on day 1 at 0 s";
    ASSERT_NE(log_text.find(said), std::string::npos) << log_text;
    EXPECT_EQ(log_text.find(said, log_text.find(said) + 1), std::string::npos) << log_text;
}

// A minimum outdoor air set to the supply is how a user asks for all outdoor air: no WARNING, the
// outdoor air the whole supply, also where the supply points' single-precision flows sum below
// the minimum's 0.084 (0.015 + 0.069 falls 9.3e-10 below it, 0.001 + 0.083 2e-9). A minimum
// above the supply by more than the rounding of those values is named once.
TEST_F(SystemFlat, AMinimumEqualToTheSupplyIsNotAbove) {
    const struct {
        const char *minimum, *living, *bed;  // kg/s
        const char* said;                    // "" none
    } cases[] = {
        {"0.084", "0.05", "0.034", ""},
        {"0.084", "0.015", "0.069", ""},
        {"0.084", "0.001", "0.083", ""},
        {"0.0840001", "0.015", "0.069",
         "WARNING: air-handling system AHS1: its minimum outdoor air 0.0840001 kg/s exceeds its supply 0.084 "
         "kg/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + " " + c.living + " " + c.bed);
        std::string t = replaced(text, RECIRC, recirc(c.minimum, 1, 0));
        t = replaced(t, "-1 0.05 0 0 128", std::string("-1 ") + c.living + " 0 0 128");
        t = replaced(t, "-1 0.034 0 0 128", std::string("-1 ") + c.bed + " 0 0 128");
        std::string log_text;
        ASSERT_EQ(run(t, &log_text), 0) << log_text;
        if (*c.said) {
            const size_t at = log_text.find(c.said);
            EXPECT_NE(at, std::string::npos) << log_text;
            EXPECT_EQ(log_text.find("WARNING", at + 1), std::string::npos) << log_text;
        } else {
            EXPECT_EQ(log_text.find("WARNING"), std::string::npos) << log_text;
        }
        const Network net = solved(t, 36000);
        EXPECT_NEAR(flow_of_path(net, 4), 0.084, 1e-8);  // the whole supply outdoors
        EXPECT_NEAR(flow_of_path(net, 3), 0, 1e-8);
    }
}

// What the run cannot take is named: a path that joins no zone (a WARNING; the run goes on without
// it), a room joined only to a supply point and a return point of other flows (the zone, the time
// and the fixed flows' imbalance; with contaminants and without), a zone whose pressure is held
// and whose air does not balance (a WARNING), and a point that leads into a system's supply node
// (its node out of balance refuses the run).
TEST_F(SystemFlat, WhatTheRunCannotTakeIsNamed) {
    const std::string closet_zone = "   5  3   0   0   0   1   0.000    10 293.15 0 Closet -1 0 2 0 0 0\n";
    std::string sealed = replaced(text, "4 ! zones:", "5 ! zones:");
    sealed = replaced(sealed, "AHS1(Sup) -1 0 2 0 0 0\n", std::string("AHS1(Sup) -1 0 2 0 0 0\n") + closet_zone);
    sealed = replaced(sealed, "4 ! initial zone concentrations:", "5 ! initial zone concentrations:");
    sealed = replaced(sealed, "   4  0\n-999", "   4  0\n   5  0\n-999");
    sealed = replaced(sealed, "8 ! flow paths:", "10 ! flow paths:");
    sealed = replaced(sealed, "0.084 0 0 129  5 0 0 0 0\n-999",
                      "0.084 0 0 129  5 0 0 0 0\n"
                      "   9    8   4   5   0   0   0   1   0   0   1   0.000   0.000   0.000 1 0 0 -1 0.05 0 0 128  2 0 0 0 0\n"
                      "  10    8   5   3   0   0   0   1   0   0   1   0.000   0.000   0.000 1 0 0 -1 0.03 0 0 129  5 0 0 0 0\n"
                      "-999");
    // A hand-written return point from the living room into the system's supply zone.
    std::string into_supply = replaced(text, "8 ! flow paths:", "9 ! flow paths:");
    into_supply = replaced(into_supply, "0.084 0 0 129  5 0 0 0 0\n-999",
                           "0.084 0 0 129  5 0 0 0 0\n"
                           "   9    8   1   4   0   0   0   1   0   0   1   0.000   0.000   0.000 1 0 0 -1 0.02 0 0 129  5 0 0 0 0\n"
                           "-999");
    const std::string airflow_only = "    0             30  1.00e-04";
    const std::string contaminants = "    2             30  1.00e-04";
    struct Case {
        const char* what;
        std::string text;
        int code;
        std::string said;
    };
    const Case cases[] = {
        {"a path joining no zone", replaced(text, "   1    0  -1   1   1", "   1    0   0   0   1"), 0,
         "WARNING: path 1 joins no zone (zone 0 on both sides): it is left out of the run"},
        {"a path without its to zone", replaced(text, "   1    0  -1   1   1", "   1    0  -1   0   1"), 0,
         "WARNING: path 1 has no zone on its to side (zone 0): it is left out of the run"},
        {"a sealed room with unequal points", sealed, 2,
         "error: zone Closet (no path to a node of known pressure): the fixed flows of path 9, path 10 bring in "
         "0.02 kg/s that cannot be balanced on day 1 at 0 s"},
        {"a sealed room with unequal points, airflow only", replaced(sealed, contaminants, airflow_only), 2,
         "error: zone Closet (no path to a node of known pressure): the fixed flows of path 9, path 10 bring in "
         "0.02 kg/s that cannot be balanced on day 1 at 0 s"},
        {"a room whose pressure is held", replaced(text, "   2  3   0   0   0   1   0.000    30", "   2  2   0   0   0   1   0.000    30"),
         0, "WARNING: the air of zone Bed does not balance ("},
        {"a point into the supply node", into_supply, 2,
         "error: the flows of an air-handling system's node do not balance on day 1 at 0 s: the air of zone "
         "AHS1(Sup) does not balance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log_text;
        EXPECT_EQ(run(c.text, &log_text), c.code) << log_text;
        EXPECT_NE(log_text.find(c.said), std::string::npos) << log_text;
    }
}

}  // namespace
