// Two-way flow elements against an independent integration of the orifice law over the opening's
// height (a warm and a cold room joined by a door, two rooms stacked and joined by a stair door,
// the two-opening model), a tracer carried out of the warm room by the exchange, the airflow
// followed to a tight tolerance, a super node against its members, and the weighted contaminant
// step's order of accuracy on a decaying zone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "SolverFixture.h"
#include "TestSupport.h"
#include "contaminants/ControlNode.h"
#include "elements/ElementData.h"
#include "model/Control.h"
#include "project/PrjWorld.h"
#include "results/SimFormat.h"
#include "solver/Solver.h"
#include "solver/SolverControls.h"

namespace {

struct Door {
    DorData data{};
    FlowElement element{};
    Door(float height, float width, float cd, float dt_min) {
        data.height = height;
        data.width = width;
        data.cd = cd;
        data.dt_min = dt_min;
        data.head.coef = (float)(height * width * cd * std::sqrt(2.0));
        data.head.expt = 0.5f;
        element.type = FE_DOR_DOOR;
        element.data = &data;
    }
};

struct TwoOpenings {
    DorPl2Data data{};
    FlowElement element{};
    TwoOpenings(float height, float width, float cd) {
        data.height = height;
        data.width = width;
        data.cd = cd;
        data.height2 = 2 * height / 9;
        data.head.coef = (float)(height / 2 * width * cd * std::sqrt(2.0));  // one of the two openings
        data.head.expt = 0.5f;
        element.type = FE_DOR_PL2;
        element.data = &data;
    }
};

// The flows each way through a link of the network as it stands, by the midpoint rule over
// 20000 slices of the opening: each slice an orifice Cd w dy sqrt(2 rho |dP|) drawing on the
// side of the higher pressure. `opening` gives the bottom and height of the opening(s) and the
// discharge area per metre of height.
struct Exchange {
    double forward = 0, backward = 0;
};
Exchange integrate(const Network& net, const SolverLink& l, double bottom, double height, double area_per_m) {
    const SolverNode &a = net.nodes[l.from], &b = net.nodes[l.to];
    Exchange e;
    const int n = 20000;
    for (int i = 0; i < n; i++) {
        const double y = bottom + (i + 0.5) * height / n;
        const double pa = a.P - a.rho * SOLVER_G * (y - a.z), pb = b.P - b.rho * SOLVER_G * (y - b.z);
        const double dp = pa - pb;
        const double f = area_per_m * height / n * std::sqrt(2 * (dp > 0 ? a.rho : b.rho) * std::fabs(dp));
        (dp > 0 ? e.forward : e.backward) += dp > 0 ? f : -f;
    }
    return e;
}

// A warm room (variable pressure) against a cold room of fixed pressure, or two rooms stacked
// 3 m apart with cracks to the cold outdoors, joined by a 2 m x 0.8 m door of Cd 0.78.
struct DoorCase {
    const char* what;
    double T_lower, T_upper, z_upper, door_z;
    bool stacked;
};

Network door_network(const DoorCase& c, const FlowElement* door, Orifice* crack) {
    Network net = weather_network(278.15);
    if (c.stacked) {
        net.nodes.push_back(node(NODE_ZONE, c.T_lower, 0, true));
        net.nodes.push_back(node(NODE_ZONE, c.T_upper, c.z_upper, true));
    } else {
        net.nodes.push_back(node(NODE_ZONE, c.T_lower, 0, false));
        net.nodes.push_back(node(NODE_ZONE, c.T_upper, c.z_upper, true));
    }
    net.nodes.push_back(node(NODE_AMBIENT, 278.15, 0, false));
    net.links.push_back(link(0, 1, c.door_z, door));
    if (c.stacked) {
        net.links.push_back(link(2, 0, 0.3, &crack->element));
        net.links.push_back(link(1, 2, c.z_upper + 2.7, &crack->element));
    }
    network_conditions(&net, 1, 0);
    net.settings.abs_tolerance = 1e-10;
    net.settings.rel_tolerance = 0;
    net.settings.max_iterations = 100;
    network_airflow(&net);
    return net;
}

TEST(SolverTwoWay, DoorFlowsMatchTheIntegralOverTheOpening) {
    const DoorCase cases[] = {
        {"cold room beside a warm room", 288.15, 298.15, 0, 0, false},
        {"warm room beside a cold room", 298.15, 288.15, 0, 0, false},
        {"stair door between stacked rooms", 291.15, 295.15, 3, 1.5, true},
        {"stacked rooms, the lower warmer", 296.15, 290.15, 3, 1.5, true},
    };
    Orifice crack(0.01f);
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Door door(2, 0.8f, 0.78f, 0.01f);
        Network net = door_network(c, &door.element, &crack);
        ASSERT_TRUE(net.converged);
        const SolverLink& l = net.links[0];
        const Exchange e = integrate(net, l, c.door_z, 2, 0.78 * 0.8);
        EXPECT_GT(e.forward, 0.01);
        EXPECT_LT(e.backward, -0.01);
        EXPECT_NEAR(l.flow - l.flow_back, e.forward, 1e-5 * e.forward);
        EXPECT_NEAR(l.flow_back, e.backward, 1e-5 * -e.backward);
        for (int i = 0; i < 2; i++)
            if (net.nodes[i].variable_pressure) {
                EXPECT_NEAR(network_node_imbalance(net, i), 0, 1e-10);
            }
    }
}

// 25 C against 15 C: the pressure of the warm room found afresh by bisection on the integral,
// and the exchange of about 0.41 kg/s each way.
TEST(SolverTwoWay, WarmAndColdRoomsExchangeAboutPointFourOneKilogramsPerSecond) {
    Door door(2, 0.8f, 0.78f, 0.01f);
    Orifice crack(0.01f);
    Network net = door_network({"pair", 288.15, 298.15, 0, 0, false}, &door.element, &crack);
    ASSERT_TRUE(net.converged);
    Network probe = net;
    double lo = -10, hi = 10;
    for (int i = 0; i < 200; i++) {
        probe.nodes[1].P = 0.5 * (lo + hi);
        const Exchange e = integrate(probe, probe.links[0], 0, 2, 0.78 * 0.8);
        (e.forward + e.backward > 0 ? lo : hi) = probe.nodes[1].P;
    }
    EXPECT_NEAR(net.nodes[1].P, 0.5 * (lo + hi), 1e-6);
    const Exchange e = integrate(probe, probe.links[0], 0, 2, 0.78 * 0.8);
    EXPECT_NEAR(e.forward, 0.41, 0.005);
    EXPECT_NEAR(net.links[0].flow - net.links[0].flow_back, e.forward, 1e-5);
    EXPECT_NEAR(net.links[0].flow_back, -e.forward, 1e-5);
}

TEST(SolverTwoWay, BelowTheMinimumTemperatureDifferenceTheDoorIsItsPowerLaw) {
    Door door(2, 0.8f, 0.78f, 15.0f);
    Orifice crack(0.01f);
    Network net = door_network({"pair", 288.15, 298.15, 0, 0, false}, &door.element, &crack);
    ASSERT_TRUE(net.converged);
    EXPECT_EQ(net.links[0].flow_back, 0);
    EXPECT_NEAR(net.links[0].flow, 0, 1e-9);  // the only way out of the warm room, one way
}

// A room of fixed pressure and a room beside it with no other way out, joined by a 2 m x 0.8 m
// door of Cd 0.78: the door passes air both ways exactly when the densities differ by at least
// what its minimum temperature difference gives at the pair's mean temperature, whether
// temperatures or a heavy gas make them differ; the flows each way are the integral's.
TEST(SolverTwoWay, DoorDecidesFlowBothWaysOnTheDensityDifference) {
    Species sf6{};
    sf6.nontrace = 1;
    sf6.molwt = 146.06f;
    Species* list[1] = {&sf6};
    ListedSpecies listed(list, 1);
    struct Case {
        const char* what;
        double T_fixed, T_room, sf6;  // K, K, kg/kg in the room
        float dt_min;
        bool both_ways;
        double each_way;  // kg/s, about; 0: not checked
    };
    const Case cases[] = {
        {"10 % SF6 at one temperature", 288.15, 288.15, 0.1, 0.01f, true, 0.68},
        {"plain air at 15 and 25 C", 288.15, 298.15, 0, 0.01f, true, 0.41},
        {"10 % SF6, a density difference above the one of 15 K", 288.15, 288.15, 0.1, 15, true, 0.68},
        {"10 % SF6, a density difference below the one of 40 K", 288.15, 288.15, 0.1, 40, false, 0},
        {"plain air 10 K apart, 9.99 K the minimum", 288.15, 298.15, 0, 9.99f, true, 0.41},
        {"plain air 10 K apart, 10.01 K the minimum", 288.15, 298.15, 0, 10.01f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Door door(2, 0.8f, 0.78f, c.dt_min);
        Network net = weather_network(278.15);
        net.species = 1;
        net.nodes.push_back(node(NODE_ZONE, c.T_fixed, 0, false));
        net.nodes.push_back(node(NODE_ZONE, c.T_room, 0, true));
        net.nodes.push_back(node(NODE_AMBIENT, 278.15, 0, false));
        net.nodes[0].C = {0};
        net.nodes[1].C = {c.sf6};
        net.nodes[2].C = {0};
        net.links.push_back(link(0, 1, 0, &door.element));
        network_conditions(&net, 1, 0);
        // The mixture's density by hand: 1/rho = (1 - x)/rho_air + x/rho_sf6 at 101325 Pa.
        const double rho_air = 101325.0 / (SOLVER_R_AIR * c.T_room);
        const double rho_mix = 1 / ((1 - c.sf6) / rho_air + c.sf6 / (rho_air * 146.06 / SOLVER_M_AIR));
        ASSERT_NEAR(net.nodes[1].rho, rho_mix, 1e-9 * rho_mix);
        net.settings.abs_tolerance = 1e-10;
        net.settings.rel_tolerance = 0;
        net.settings.max_iterations = 100;
        network_airflow(&net);
        ASSERT_TRUE(net.converged);
        const SolverLink& l = net.links[0];
        if (!c.both_ways) {
            // The door's power law at mid-height, the room's only way: no flow.
            EXPECT_EQ(l.flow_back, 0);
            EXPECT_NEAR(l.flow, 0, 1e-9);
            continue;
        }
        const Exchange e = integrate(net, l, 0, 2, 0.78 * 0.8);
        EXPECT_NEAR(e.forward, c.each_way, 0.01);
        EXPECT_NEAR(e.backward, -c.each_way, 0.01);
        EXPECT_NEAR(l.flow - l.flow_back, e.forward, 1e-5 * e.forward);
        EXPECT_NEAR(l.flow_back, e.backward, 1e-5 * -e.backward);
    }
}

// A door whose stored flow coefficient is half of what its height, width and discharge
// coefficient give: the run takes the stored coefficient both for its power law and for the
// flows each way, as the log's warning says.
TEST(SolverTwoWay, DoorFlowsFollowItsStoredFlowCoefficient) {
    Door door(2, 0.8f, 0.78f, 0.01f);
    door.data.head.coef *= 0.5f;
    Orifice crack(0.01f);
    Network net = door_network({"pair", 288.15, 298.15, 0, 0, false}, &door.element, &crack);
    ASSERT_TRUE(net.converged);
    const SolverLink& l = net.links[0];
    const Exchange e = integrate(net, l, 0, 2, door.data.head.coef / (2 * std::sqrt(2.0)));
    EXPECT_GT(e.forward, 0.1);
    EXPECT_NEAR(l.flow - l.flow_back, e.forward, 1e-5 * e.forward);
    EXPECT_NEAR(l.flow_back, e.backward, 1e-5 * -e.backward);
}

// The two-opening model: orifices of half the door at its midpoint plus and minus 2/9 of its
// height; with the warm room's pressure solved, each opening's law by hand.
TEST(SolverTwoWay, TwoOpeningModelActsAsTwoOrificesAboutTheMidpoint) {
    const DoorCase cases[] = {
        {"pair", 288.15, 298.15, 0, 0, false},
        {"stacked", 291.15, 295.15, 3, 1.5, true},
    };
    Orifice crack(0.01f);
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.what);
        TwoOpenings door(2, 0.8f, 0.78f);
        Network net = door_network(c, &door.element, &crack);
        ASSERT_TRUE(net.converged);
        const SolverNode &a = net.nodes[0], &b = net.nodes[1];
        double forward = 0, backward = 0;
        for (double y : {1.0 - 4.0 / 9, 1.0 + 4.0 / 9}) {
            const double z = c.door_z + y;
            const double dp = a.P - a.rho * SOLVER_G * (z - a.z) - b.P + b.rho * SOLVER_G * (z - b.z);
            const double f = door.data.head.coef * std::sqrt((dp > 0 ? a.rho : b.rho) * std::fabs(dp));
            (dp > 0 ? forward : backward) += dp > 0 ? f : -f;
        }
        ASSERT_GT(forward, 0);
        ASSERT_LT(backward, 0);
        EXPECT_NEAR(net.links[0].flow - net.links[0].flow_back, forward, 1e-5 * forward);
        EXPECT_NEAR(net.links[0].flow_back, backward, 1e-5 * -backward);
    }
}

// A tracer in the warm room leaves with the exchange to the clean cold room: implicit steps
// of 60 s give C0 / (1 + F dt / M)^n with F the flow each way.
TEST(SolverTwoWay, TracerInTheWarmRoomDecaysWithTheExchange) {
    OneSpecies species;
    Zone warm{}, cold{};
    Door door(2, 0.8f, 0.78f, 0.01f);
    Orifice crack(0.01f);
    Network net = door_network({"pair", 288.15, 298.15, 0, 0, false}, &door.element, &crack);
    net.species = 1;
    net.nodes[0].zone = &cold;
    net.nodes[0].variable_conc = false;
    net.nodes[0].C = {0};
    net.nodes[1].zone = &warm;
    net.nodes[1].volume = 40;
    net.nodes[1].C = {1e-3};
    net.nodes[2].C = {0};
    const double F = net.links[0].flow - net.links[0].flow_back, M = net.nodes[1].rho * 40;
    ASSERT_GT(F, 0.3);
    for (int n = 1; n <= 10; n++) {
        ASSERT_TRUE(network_contaminant_step(&net, 60, 60.0 * n));
        EXPECT_NEAR(net.nodes[1].C[0], 1e-3 / std::pow(1 + F * 60 / M, n), 1e-9) << n;
    }
    EXPECT_LT(net.nodes[1].C[0], 0.2e-3);
}

// A warm zone with openings 0 m and 3 m up to the cold outdoors, about 5e-3 kg/s through them.
TEST(SolverAirflow, TightToleranceIsFollowedToTheIterationLimit) {
    Orifice low(0.0045f), high(0.0035f);
    const double cases[] = {5e-13, 1e-15};
    for (double tolerance : cases) {
        SCOPED_TRACE(tolerance);
        Network net = weather_network(273.15);
        net.nodes.push_back(node(NODE_ZONE, 298.15, 0, true));
        net.nodes.push_back(node(NODE_AMBIENT, 273.15, 0, false));
        net.links.push_back(link(1, 0, 0, &low.element));
        net.links.push_back(link(0, 1, 3, &high.element));
        net.settings.abs_tolerance = tolerance;
        net.settings.rel_tolerance = 0;
        net.settings.max_iterations = 100;
        network_conditions(&net, 1, 0);
        const double worst = network_airflow(&net);
        EXPECT_NEAR(net.links[0].flow, 5e-3, 1e-3);
        EXPECT_TRUE(net.converged) << worst << " after " << net.newton_iterations;
        EXPECT_LE(worst, tolerance);
        EXPECT_LT(network_roundoff(net), tolerance);
    }
}

}  // namespace

namespace {

// A zone of 100 m3 swept by 0.05 kg/s of clean outdoor air, starting at 1: the error against
// exp(-F t / M) after an hour, with steps of 600 s and 300 s. The weighted step's error falls
// with the square of the step for gamma 0.5 (Crank-Nicolson), with the step for gamma 1
// (implicit); each species takes the factor of its own solver.
TEST(SolverContaminants, GammaWeighsTheStepsToTheirOrderOfAccuracy) {
    const struct {
        float trace_gamma, nontrace_gamma;
        int16_t nontrace;
        double ratio;
    } cases[] = {{0.5f, 1.0f, 0, 4}, {1.0f, 0.5f, 0, 2}, {1.0f, 0.5f, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.trace_gamma) + " " + std::to_string(c.nontrace));
        double error[2];
        for (int k = 0; k < 2; k++) {
            SweptZone z(0, 1);
            z.species.co2.nontrace = c.nontrace;
            z.net.gamma_trace = c.trace_gamma;
            z.net.gamma_nontrace = c.nontrace_gamma;
            const double dt = k == 0 ? 600 : 300, M = z.net.nodes[0].rho * 100;
            for (int n = 1; n * dt <= 3600; n++) ASSERT_TRUE(network_contaminant_step(&z.net, dt, n * dt));
            error[k] = std::fabs(z.C() - std::exp(-z.F() * 3600 / M));
        }
        EXPECT_NEAR(error[0] / error[1], c.ratio, 0.1 * c.ratio) << error[0] << " " << error[1];
    }
}

}  // namespace

namespace {

// The sample house with its bedrooms upstairs 3 K warmer than the rooms below, steady: the doors
// to the stairs write their flows each way with their signs, and every zone's written flows
// balance.
struct WarmUpstairs : ProjectWorld {
    std::vector<SimPathRecord> records;
    void SetUp() override {
        ProjectWorld::SetUp();
        std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
        for (const char* room : {"Bedroom1", "Bedroom2"})
            text = std::regex_replace(text, std::regex(std::string("293\\.15 0 ") + room),
                                      std::string("296.15 0 ") + room);
        const std::string prj = dir.file("house.prj");
        write_text_file(prj, text);
        ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
        FILE* f = std::fopen(dir.file("house.sim").c_str(), "rb");
        ASSERT_TRUE(f);
        SimHeader h{};
        ASSERT_EQ(std::fread(&h, sizeof h, 1, f), 1u);
        const SimLayout l = sim_layout(h);
        records.resize((size_t)h.npathrec);
        std::fseek(f, (long)(l.data_start + l.time_size), SEEK_SET);
        ASSERT_EQ(std::fread(records.data(), sizeof(SimPathRecord), records.size(), f), records.size());
        std::fclose(f);
    }
};

TEST_F(WarmUpstairs, DoorsWriteTheirFlowsEachWayAndTheZonesBalance) {
    ASSERT_EQ(open_file(dir.file("house.prj")), 1) << log.text();
    int two_way = 0;
    std::vector<double> in((size_t)zone_count + 1, 0.0), moved((size_t)zone_count + 1, 0.0);
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = PthLst[i];
        const SimPathRecord& r = records[(size_t)i - 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.nr, i);
        if (p->element->type == FE_DOR_DOOR && r.flow1 != 0) {
            two_way++;
            EXPECT_GT(r.flow0, 0.05);
            EXPECT_LT(r.flow1, -0.05);
        } else {
            EXPECT_EQ(r.flow1, 0);
        }
        for (const Zone* z : {p->from_zone, p->to_zone}) {
            if (z == &ambient_zone) continue;
            const double sign = z == p->to_zone ? 1 : -1;
            in[(size_t)z->number] += sign * ((double)r.flow0 + r.flow1);
            moved[(size_t)z->number] += std::fabs(r.flow0) + std::fabs(r.flow1);
        }
    }
    EXPECT_GE(two_way, 2);
    for (int32_t z = 1; z <= zone_count; z++) {
        // A zone reached by a duct terminal balances with its duct flows; the others alone.
        bool terminal = false;
        for (int32_t j = 1; j <= junction_count; j++) terminal |= JctLst[j]->zone == ZnLst[z];
        if (!terminal) EXPECT_NEAR(in[(size_t)z], 0, 1e-6 * moved[(size_t)z]) << ZnLst[z]->name;
    }
}

}  // namespace

namespace {

// A tolerance below what double precision reaches for the network: the run goes on with the best
// solution reached and says so once in the log. An airflow stopped far from its tolerance (one
// Newton step allowed) is still refused, the error naming it.
TEST(SolverAirflow, ToleranceBelowRoundOffRunsOnWithTheBestSolution) {
    const struct {
        const char* what;
        const char* settings;
        int code;
    } cases[] = {
        {"absolute tolerance 1e-30 kg/s, none relative", "\n     1      1    100       0   1e-30 ", 0},
        {"one Newton step", "\n     1      1      1   1e-12   1e-12 ", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
        text = std::regex_replace(text, std::regex("\\n     1      1     30   1e-05   1e-06 "), c.settings);
        const std::string prj = dir.file("house.prj");
        write_text_file(prj, text);
        FILE* log = std::fopen(dir.file("run.log").c_str(), "w");
        ASSERT_TRUE(log);
        const int code = solver_run(prj.c_str(), log);
        std::fclose(log);
        const std::string logged = read_text_file(dir.file("run.log"));
        EXPECT_EQ(code, c.code) << logged;
        size_t said = 0;
        for (size_t at = logged.find("(round-off of the flows' sums)"); at != std::string::npos;
             at = logged.find("(round-off of the flows' sums)", at + 1))
            said++;
        EXPECT_EQ(said, c.code == 0 ? 1u : 0u) << logged;
        EXPECT_EQ(logged.find("WARNING"), std::string::npos) << logged;
        EXPECT_EQ(std::filesystem::exists(dir.file("house.sim")), c.code == 0);
        if (c.code) EXPECT_NE(logged.find("error: airflow not converged"), std::string::npos) << logged;
    }
}

}  // namespace
