// The solver's numerics: a two-zone stack effect against the hand calculation, a one-zone
// decay against the analytic solution, the mass balance of every node of the sample house,
// and the results file it writes (layout, counts, a stop, a full disk).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "SolverFixture.h"
#include "WeekFixture.h"
#include "YearHouse.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "elements/ElementData.h"
#include "model/Azimuth.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "project/PrjWorld.h"
#include "results/SimFormat.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "solver/Solver.h"
#include "solver/SolverProgress.h"

namespace {

TEST(SolverAirflow, TwoZoneStackEffectMatchesTheHandCalculation) {
    // A cold zone (fixed pressure) and a warm zone joined by equal openings 0 m and 3 m up.
    const double Tc = 273.15, Tw = 303.15, H = 3.0, area = 0.05;
    Orifice hole(area);
    Network net = weather_network(Tc);
    net.nodes.push_back(node(NODE_ZONE, Tc, 0, false));
    net.nodes.push_back(node(NODE_ZONE, Tw, 0, true));
    net.nodes.push_back(node(NODE_AMBIENT, Tc, 0, false));
    net.links.push_back(link(0, 1, 0, &hole.element));
    net.links.push_back(link(0, 1, H, &hole.element));
    network_conditions(&net, 1, 0);
    network_airflow(&net);
    ASSERT_TRUE(net.converged);

    const double rc = 101325.0 / (SOLVER_R_AIR * Tc), rw = 101325.0 / (SOLVER_R_AIR * Tw);
    // Mass balance rc dp_bottom = rw dp_top with dp_bottom + dp_top = (rc - rw) g H.
    const double dp_bottom = (rc - rw) * SOLVER_G * H * rw / (rc + rw);
    const double flow = 0.6 * area * std::sqrt(2.0 * rc * dp_bottom);
    EXPECT_NEAR(net.links[0].dP, dp_bottom, 1e-6 * dp_bottom);
    EXPECT_NEAR(net.links[0].flow, flow, 1e-6 * flow);   // in at the bottom
    EXPECT_NEAR(net.links[1].flow, -flow, 1e-6 * flow);  // out at the top
    EXPECT_NEAR(network_node_imbalance(net, 1), 0.0, 1e-12);
}

TEST(SolverAirflow, NoTemperatureDifferenceNoFlow) {
    Orifice hole(0.05);
    Network net = weather_network(293.15);
    net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
    net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
    net.links.push_back(link(1, 0, 0.5, &hole.element));
    net.links.push_back(link(1, 0, 2.5, &hole.element));
    network_conditions(&net, 1, 0);
    network_airflow(&net);
    EXPECT_NEAR(net.links[0].flow, 0.0, 1e-12);
    EXPECT_NEAR(net.links[1].flow, 0.0, 1e-12);
}

TEST(SolverAirflow, TemperatureScheduleGivesTheZoneTemperatureAndADayWithoutOneKeepsT0) {
    int32_t times[3] = {0, 43200, 86400};
    float values[3] = {280.15f, 300.15f, 300.15f};
    SameEveryDay every(3, times, values);
    every.week.days[1] = nullptr;  // day type 2 has no day schedule
    Zone zone{};
    zone.T0 = 293.15f;
    zone.schedule = &every.week;
    Network net = weather_network(293.15);
    net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
    net.nodes.back().zone = &zone;
    net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
    const struct {
        int32_t day_type, time;
        double T;
    } cases[] = {{1, 3600, 280.15}, {1, 50000, 300.15}, {2, 3600, 293.15}, {3, 50000, 300.15}};
    for (const auto& c : cases) {
        network_conditions(&net, c.day_type, c.time);
        EXPECT_NEAR(net.nodes[0].T, c.T, 1e-4) << c.day_type << " " << c.time;
    }
}

// A zone fed 0.1 kg/s by a fan with a linear opening to outdoors (exponent 1): one Newton
// step solves it and SUR takes the relaxation coefficient's share of it. Through an orifice,
// the linear initialization starts closer and saves Newton steps.
TEST(SolverAirflow, RunControlMethodsShapeTheSteps) {
    PlrOrfcData lin{};
    lin.head.coef = 0.01f;
    lin.head.expt = 1.0f;
    FlowElement linear{};
    linear.type = FE_PLR_ORFC;
    linear.data = &lin;
    Orifice hole(0.05f);
    ConstantFlow fan(0.1f);
    auto solve = [&](const FlowElement* opening, int method, double relax, bool init, int max_iterations) {
        Network net = weather_network(293.15);
        net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
        net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
        net.links.push_back(link(1, 0, 0, &fan.element));
        net.links.push_back(link(0, 1, 0, opening));
        net.settings.method = method;
        net.settings.relax = relax;
        net.settings.linear_init = init;
        net.settings.max_iterations = max_iterations;
        network_conditions(&net, 1, 0);
        network_airflow(&net);
        return net;
    };
    struct Case {
        const char* what;
        int method;
        double relax;
        double share;  // of the solution's pressure after one Newton step
    };
    const Case cases[] = {{"Newton step", 1, 0.75, 1.0}, {"SUR", 0, 0.75, 0.75}, {"SUR at one half", 0, 0.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Network net = solve(&linear, c.method, c.relax, false, 1);
        const double P = (double)fan.data.flow / ((double)lin.head.coef * std::sqrt(net.nodes[0].rho));
        EXPECT_EQ(net.jacobians, 1);
        EXPECT_NEAR(net.nodes[0].P, c.share * P, 1e-9 * P);
    }
    const Network cold = solve(&hole.element, 1, 0.75, false, 30), init = solve(&hole.element, 1, 0.75, true, 30);
    ASSERT_TRUE(cold.converged);
    ASSERT_TRUE(init.converged);
    const double q = (double)fan.data.flow / ((double)hole.data.head.coef * std::sqrt(cold.nodes[0].rho));
    EXPECT_NEAR(init.nodes[0].P, q * q, 1e-9);
    EXPECT_NEAR(cold.nodes[0].P, init.nodes[0].P, 1e-9);
    EXPECT_LT(init.jacobians, cold.jacobians);
    // SUR reaches the same solution.
    const Network sur = solve(&hole.element, 0, 0.75, true, 30);
    ASSERT_TRUE(sur.converged);
    EXPECT_NEAR(sur.nodes[0].P, init.nodes[0].P, 1e-6);
}

TEST(SolverContaminants, OneZoneDecayFollowsTheAnalyticSolution) {
    OneSpecies species;
    const double V = 100.0, F = 0.05, C0 = 1e-3, dt = 10.0, T = 293.15;
    ConstantFlow fan((float)F);
    Orifice exhaust(0.02);
    Network net = weather_network(T);
    net.species = 1;
    net.nodes.push_back(node(NODE_ZONE, T, 0, true));
    net.nodes[0].volume = V;
    net.nodes[0].C = {C0};
    net.nodes.push_back(node(NODE_AMBIENT, T, 0, false));
    net.nodes[1].C = {0.0};
    net.links.push_back(link(1, 0, 1, &fan.element));
    net.links.push_back(link(0, 1, 2, &exhaust.element));
    network_conditions(&net, 1, 0);
    network_airflow(&net);
    ASSERT_NEAR(net.links[1].flow, F, 1e-9);
    const double M = net.nodes[0].rho * V;
    int steps = 360;
    for (int i = 1; i <= steps; i++) network_contaminant_step(&net, dt, i * dt);
    const double t = steps * dt;
    const double implicit = C0 / std::pow(1 + F * dt / M, steps);
    const double analytic = C0 * std::exp(-F * t / M);
    EXPECT_NEAR(net.nodes[0].C[0], implicit, 1e-6 * implicit);
    EXPECT_NEAR(net.nodes[0].C[0], analytic, 0.01 * analytic);
}

TEST(SolverContaminants, SteadyZoneTakesTheIncomingAirsConcentration) {
    // With a filter-free inflow of outdoor air, the steady concentration of a zone is the
    // ambient one; a zone with fixed concentration (and no links) keeps its value.
    OneSpecies species;
    ConstantFlow fan(0.1f);
    Orifice exhaust(0.02);
    Network net = weather_network(293.15);
    net.species = 1;
    net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
    net.nodes[0].volume = 50;
    net.nodes[0].C = {5e-3};
    net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
    net.nodes[1].variable_conc = false;
    net.nodes[1].volume = 50;
    net.nodes[1].C = {2e-3};
    net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
    net.nodes[2].C = {4e-4};
    net.links.push_back(link(2, 0, 1, &fan.element));
    net.links.push_back(link(0, 2, 2, &exhaust.element));
    network_conditions(&net, 1, 0);
    network_airflow(&net);
    network_contaminant_step(&net, 0, 0);
    EXPECT_NEAR(net.nodes[0].C[0], 4e-4, 1e-12);
    EXPECT_EQ(net.nodes[1].C[0], 2e-3);
}

TEST(SolverElements, FlowsOfTheElementKinds) {
    const double rho = 1.2, mu = 1.8e-5;
    double d;
    // Quadratic law dP = a F + b F^2.
    QfrData q{2.0f, 3.0f};
    FlowElement qe{};
    qe.type = FE_QFR_FAB;
    qe.data = &q;
    double f = element_flow(&qe, 5.0, rho, mu, &d);
    EXPECT_NEAR(2.0 * f + 3.0 * f * f, 5.0, 1e-9);
    EXPECT_NEAR(element_flow(&qe, -5.0, rho, mu, &d), -f, 1e-12);
    // Damper: its own coefficient for reverse flow.
    PlrDamperData dm{};
    dm.head.coef = 0.01f;
    dm.head.expt = 0.5f;
    dm.coef_neg = 0.002f;
    dm.expt_neg = 0.5f;
    FlowElement de{};
    de.type = FE_PLR_BDF;
    de.data = &dm;
    EXPECT_NEAR(element_flow(&de, 4.0, rho, mu, &d), 0.01f * 2.0, 1e-7);
    EXPECT_NEAR(element_flow(&de, -4.0, rho, mu, &d), -0.002f * 2.0, 1e-7);
    // Constant volume flow takes the density.
    ForcedFlowData cv{0.5f, 0};
    FlowElement ce{};
    ce.type = FE_FAN_CVF;
    ce.data = &cv;
    EXPECT_NEAR(element_flow(&ce, 100.0, rho, mu, &d), 0.6, 1e-7);
    // Laminar part: below the transition the flow is linear in dP.
    PlrOrfcData o{};
    o.head.coef = 0.01f;
    o.head.expt = 0.5f;
    o.head.laminar = 1e-7f;
    FlowElement oe{};
    oe.type = FE_PLR_ORFC;
    oe.data = &o;
    double small = element_flow(&oe, 1e-6, rho, mu, &d);
    EXPECT_NEAR(small, 1e-7 * rho / mu * 1e-6, 1e-15);
    EXPECT_NEAR(d, 1e-7 * rho / mu, 1e-9);
}

// The sample house in a test folder.
struct SampleHouse : ProjectWorld {
    std::string prj;
    void SetUp() override {
        ProjectWorld::SetUp();
        prj = dir.file("house.prj");
        std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj", prj);
    }
};

TEST_F(SampleHouse, EveryNodeBalancesItsMass) {
    ASSERT_EQ(open_file(prj), 1) << log.text();
    Network net;
    network_build(&net);
    net.weather = SolverWeather{263.15, 101325.0, 4.0, 270.0, 0.001};
    network_conditions(&net, 1, 12 * 3600);
    network_airflow(&net);
    ASSERT_TRUE(net.converged);
    ASSERT_EQ(net.nodes.size(), 8u);  // 5 zones, 2 terminals, ambient last
    EXPECT_LT(net.newton_iterations, 50);
    EXPECT_EQ(net.nodes.back().kind, NODE_AMBIENT);
    double largest = 0;
    for (const SolverLink& l : net.links) largest = std::max(largest, std::fabs(l.flow));
    EXPECT_GT(largest, 0.01);  // the transfer fan runs
    for (size_t i = 0; i + 1 < net.nodes.size(); i++)
        EXPECT_NEAR(network_node_imbalance(net, (int32_t)i), 0.0, 1e-9) << "node " << i;
    // The records follow the results-size count: paths, ducts, terminals, junction leakage.
    EXPECT_EQ((int32_t)net.links.size(), simfile_flow_count());
}

// A solution asked for to a share of the tolerance stops there, converged but short of the full
// solution's steps; the full solution goes on from it down to round-off.
TEST_F(SampleHouse, ASolutionToAShareOfTheToleranceStopsThereAndAFullOneGoesOnFromIt) {
    ASSERT_EQ(open_file(prj), 1) << log.text();
    for (const double share : {0.5, 0.1}) {
        SCOPED_TRACE(share);
        Network full, rough;
        for (Network* net : {&full, &rough}) {
            network_build(net);
            net->weather = SolverWeather{263.15, 101325.0, 4.0, 270.0, 0.001};
            network_conditions(net, 1, 12 * 3600);
        }
        network_airflow(&full);
        ASSERT_TRUE(full.converged);
        const double worst = network_airflow(&rough, share);
        ASSERT_TRUE(rough.converged);
        double largest = 0;
        for (const SolverLink& l : rough.links) largest = std::max(largest, std::fabs(l.flow));
        const AirflowSettings& set = rough.settings;
        EXPECT_LE(worst, share * (set.abs_tolerance + set.rel_tolerance * largest));
        EXPECT_GT(worst, 1e-12 + 1e-10 * largest);
        EXPECT_LT(rough.newton_iterations, full.newton_iterations);
        network_airflow(&rough);
        ASSERT_TRUE(rough.converged);
        for (size_t i = 0; i + 1 < rough.nodes.size(); i++) {
            EXPECT_NEAR(network_node_imbalance(rough, (int32_t)i), 0.0, 1e-12 + 1e-10 * largest) << "node " << i;
            EXPECT_NEAR(rough.nodes[i].P, full.nodes[i].P, 1e-6) << "node " << i;
        }
    }
}

SimHeader header_of(const std::string& path) {
    SimHeader h{};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) {
        if (std::fread(&h, sizeof h, 1, f) != 1) h = SimHeader{};
        std::fclose(f);
    }
    return h;
}

TEST_F(SampleHouse, RunWritesTheResultsFileTheReaderExpects) {
    FILE* runlog = std::fopen(dir.file("run.log").c_str(), "w");
    ASSERT_EQ(solver_run(prj.c_str(), runlog), 0);
    std::fclose(runlog);
    const std::string sim = dir.file("house.sim");
    SimHeader h = header_of(sim);
    EXPECT_EQ(h.version, SIM_VERSION);
    EXPECT_EQ(h.nzones, 5);
    EXPECT_EQ(h.npaths, 10);
    EXPECT_EQ(h.njunctions, 2);
    EXPECT_EQ(h.nducts, 1);
    EXPECT_EQ(h.nnodes, 8);
    EXPECT_EQ(h.ncnodes, 8);
    EXPECT_EQ(h.npathrec, 15);
    EXPECT_EQ(h.dt, 3600);
    EXPECT_EQ((int64_t)std::filesystem::file_size(sim), sim_file_length(h));
    EXPECT_TRUE(std::filesystem::exists(dir.file("house.rst")));
    EXPECT_EQ(read_text_file(dir.file("house.ebw")), "0 1\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim.tmp")));
}

// A stop asked while the run steps (as the run window's Stop and Ctrl+C do) ends it with code 1
// and leaves no scratch; an earlier run's results stay as they were.
TEST_F(SampleHouse, AStopDuringTheRunLeavesTheEarlierResultsAndNoScratch) {
    ASSERT_TRUE(house_year_write(prj, false));
    write_text_file(dir.file("house.sim"), "stale results");
    solver_progress_reset();
    std::atomic<bool> ended{false};
    SolverProgressView seen;
    std::thread watcher([&] {
        while (!ended && solver_progress_view().day < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        seen = solver_progress_view();
        solver_stop_request();
    });
    FILE* runlog = std::fopen(dir.file("run.log").c_str(), "w");
    const int code = solver_run(prj.c_str(), runlog);
    ended = true;
    watcher.join();
    std::fclose(runlog);
    solver_progress_reset();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(seen.begun);
    EXPECT_GE(seen.day, 3);
    EXPECT_LT(seen.percent, 100);
    EXPECT_NE(read_text_file(dir.file("run.log")).find("simulation stopped by the user"), std::string::npos);
    EXPECT_EQ(read_text_file(dir.file("house.sim")), "stale results");
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim.tmp")));
}

// A disk without room for the whole results file refuses the run before anything is written
// (the earlier results stay), telling what it needs from what is free; the scratch file a killed
// run left is removed by the next run, whatever its end.
TEST_F(SampleHouse, ResultsThatDoNotFitAreRefusedAndScratchOfAKilledRunGoes) {
    struct Case {
        int64_t free;  // bytes the disk has free; -1 the disk is asked
        int code;
        const char* logged;
    };
    const Case cases[] = {
        // Sizes below 1 MB in KB, the need rounded up and what is free down: never alike.
        {1000, 2, "error: not enough free disk space for the results: 12 KB needed, 0 KB free"},
        {11 * 1024, 2, "error: not enough free disk space for the results: 12 KB needed, 11 KB free"},
        {0, 2, "error: not enough free disk space for the results"},
        {100000000, 0, "results written to"},
        {-1, 0, "results written to"},
    };
    static int64_t disk_free;
    struct DiskFree {
        explicit DiskFree(int64_t bytes) {
            disk_free = bytes;
            if (bytes >= 0) solver_disk_free_hook = [](const std::string&) { return disk_free; };
        }
        ~DiskFree() { solver_disk_free_hook = nullptr; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        DiskFree disk(c.free);
        write_text_file(dir.file("house.sim"), "stale results");
        write_text_file(dir.file("house.sim.tmp"), "scratch of a killed run");
        FILE* runlog = std::fopen(dir.file("run.log").c_str(), "w");
        EXPECT_EQ(solver_run(prj.c_str(), runlog), c.code);
        std::fclose(runlog);
        const std::string text = read_text_file(dir.file("run.log"));
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_EQ(read_text_file(dir.file("house.sim")) == "stale results", c.code != 0);
        EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim.tmp")));
    }
}

TEST_F(SampleHouse, FaultsEndWithCodeTwo) {
    EXPECT_EQ(solver_run(dir.file("missing.prj").c_str(), nullptr), 2);
    std::string text = read_text_file(prj);
    size_t at = text.find("00:05:00 01:00:00 01:00:00");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 26, "00:05:00 01:10:00 01:00:00");  // an output step that does not divide a day
    write_text_file(prj, text);
    FILE* runlog = std::fopen(dir.file("run.log").c_str(), "w");
    EXPECT_EQ(solver_run(prj.c_str(), runlog), 2);
    std::fclose(runlog);
    EXPECT_NE(read_text_file(dir.file("run.log")).find("output time step"), std::string::npos);
}

// A volume-flow fan beyond the single-precision range: the network cannot balance such a flow
// within a float's range, so the run ends as a fault that the log names, and leaves no results.
TEST_F(SampleHouse, ResultBeyondTheFileRangeIsAFault) {
    std::string text = read_text_file(prj);
    size_t at = text.find("dct_cmf transfer\nTransfer fan, 0.02 kg/s\n 0.02 0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 48, "dct_cvf transfer\nTransfer fan, 0.02 kg/s\n 3e38 0");
    write_text_file(prj, text);
    write_text_file(dir.file("house.sim"), "stale results");
    FILE* runlog = std::fopen(dir.file("run.log").c_str(), "w");
    EXPECT_EQ(solver_run(prj.c_str(), runlog), 2);
    std::fclose(runlog);
    EXPECT_NE(read_text_file(dir.file("run.log")).find("error: airflow not converged on day 1 at 0 s"),
              std::string::npos)
        << read_text_file(dir.file("run.log"));
    EXPECT_EQ(read_text_file(dir.file("house.sim")), "stale results");
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim.tmp")));
}

}  // namespace

namespace {

// A project with two terminals and a junction joined by two duct segments.
using DuctCounts = ProjectWorld;

TEST_F(DuctCounts, EstimateCountsDuctsTerminalsAndJunctionsOnce) {
    ASSERT_EQ(open_file(std::string(VORODID_FIXTURES) + "/results/ducts.prj"), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    ASSERT_EQ(junction_count, 3);
    ASSERT_EQ(duct_count, 2);
    // 10 paths + 2 segments + 2 terminals + 3 junctions at segment ends
    EXPECT_EQ(simfile_flow_count(), 17);
    // R = 3 junctions + 5 zones + 1; one day of hourly steps; one species; everything saved
    SimfileSettings s = simfile_settings();
    EXPECT_EQ(s.time_step, 3600);
    const int64_t step = (4 + 24) + 17 * 16 + 8 * 16 + 8 * 8;
    const int64_t bytes = 68 + 8 * (17 + 2 * 9) + step * 26;
    EXPECT_EQ(simfile_size_bytes(17, 9, 1, s), bytes);
    EXPECT_FLOAT_EQ(simfile_size_estimate(), (float)((double)bytes / (1024.0 * 1024.0)));
    // The solver writes as many records, and a file of the estimated size.
    Network net;
    network_build(&net);
    EXPECT_EQ((int32_t)net.links.size(), 17);
    TempDir out;
    std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/results/ducts.prj", out.file("ducts.prj"));
    ASSERT_EQ(solver_run(out.file("ducts.prj").c_str(), nullptr), 0);
    EXPECT_EQ((int64_t)std::filesystem::file_size(out.file("ducts.sim")), bytes);
}

}  // namespace

namespace {

// A wind profile of constant Cp.
struct FlatProfile {
    WindProfile p{};
    explicit FlatProfile(float cp) {
        p.count = 2;
        p.fit = WIND_FIT_LINEAR;
        p.angle[0] = 0;
        p.angle[1] = 360;
        p.cp[0] = p.cp[1] = cp;
    }
};

// The model's path list for the life of the object.
struct PathListOf {
    std::vector<FlowPath*> slots;
    FlowPath** saved_list = PthLst;
    int32_t saved_count = path_count;
    explicit PathListOf(std::vector<FlowPath*> paths) : slots(1, nullptr) {
        slots.insert(slots.end(), paths.begin(), paths.end());
        PthLst = slots.data();
        path_count = (int32_t)paths.size();
    }
    ~PathListOf() {
        PthLst = saved_list;
        path_count = saved_count;
    }
};

TEST(SolverAirflow, CrossWindThroughTwoOpeningsMatchesTheHandCalculation) {
    const double U = 5.0, area = 0.1, T = 283.15;
    Orifice hole((float)area);
    FlatProfile windward(0.6f), leeward(-0.3f);
    FlowPath in{}, out{};
    in.flags = out.flags = PATH_WIND;
    in.wPmod = out.wPmod = 1.0f;
    in.from_zone = &ambient_zone;
    in.wind_profile = &windward.p;
    out.to_zone = &ambient_zone;
    out.wind_profile = &leeward.p;
    PathListOf list({&in, &out});
    Network net = weather_network(T);
    net.weather.Ws = U;
    net.nodes.push_back(node(NODE_ZONE, T, 0, true));
    net.nodes.push_back(node(NODE_AMBIENT, T, 0, false));
    SolverLink a = link(1, 0, 1.0, &hole.element), b = link(0, 1, 1.0, &hole.element);
    a.number = 1;
    b.number = 2;
    net.links = {a, b};
    network_conditions(&net, 1, 0);
    network_airflow(&net);
    const double rho = 101325.0 / (SOLVER_R_AIR * T);
    const double dpw = 0.5 * rho * U * U * (0.6 - -0.3);
    const double flow = 0.6 * area * std::sqrt(2 * rho * dpw / 2);
    EXPECT_NEAR(net.links[0].flow, flow, 1e-6 * flow);
    EXPECT_NEAR(net.links[1].flow, flow, 1e-6 * flow);
    EXPECT_NEAR(net.links[0].dP, dpw / 2, 1e-6 * dpw);
}


TEST(SolverContaminants, SteadySourcesFiltersAndSinks) {
    const double Ca = 4e-4, G = 1e-5, D = 0.01;
    {
        SCOPED_TRACE("a constant source adds G / F");
        SweptZone z(Ca);
        SourceListOf source(&z.zone, &z.species.co2, (float)G, 0);
        network_contaminant_step(&z.net, 0, 0);
        EXPECT_NEAR(z.C(), Ca + G / z.F(), 1e-7 * z.C());
    }
    {
        SCOPED_TRACE("a sink removes D C");
        SweptZone z(Ca);
        SourceListOf source(&z.zone, &z.species.co2, (float)G, (float)D);
        network_contaminant_step(&z.net, 0, 0);
        EXPECT_NEAR(z.C(), (z.F() * Ca + G) / (z.F() + D), 1e-7 * z.C());
    }
    {
        SCOPED_TRACE("a filter on the supply takes its efficiency");
        SweptZone z(Ca);
        ConstantElement element(&z.species.co2, 0.75f);
        Filter filter{};
        filter.element = &element.element;
        z.net.links[0].filter = &filter;
        network_contaminant_step(&z.net, 0, 0);
        EXPECT_NEAR(z.C(), 0.25 * Ca, 1e-7 * Ca);
    }
}

TEST(SolverContaminants, ScheduleSwitchesASourceOffAndOn) {
    // A source that runs from 08:00 to 18:00.
    int32_t times[4] = {0, 28800, 64800, 86400};
    float values[4] = {0, 1, 0, 0};
    SameEveryDay every(4, times, values);
    DaySchedule& day = every.day;
    WeekSchedule& week = every.week;
    EXPECT_EQ(week_schedule_value(&week, 3, 3600), 0.0);
    EXPECT_EQ(week_schedule_value(&week, 3, 43200), 1.0);
    EXPECT_EQ(week_schedule_value(&week, 3, 86400), 0.0);
    day.flags = DAY_SHAPE_TRAPEZOIDAL;
    EXPECT_NEAR(week_schedule_value(&week, 3, 14400), 0.5, 1e-12);
    day.flags = 0;
    const double G = 2e-5;
    SweptZone z(0);
    SourceListOf source(&z.zone, &z.species.co2, (float)G, 0);
    source.css.schedule = &week;
    // The schedule is read at the time of day of the conditions, not at the time since the start.
    auto at = [&](int32_t day_type, int32_t time, double since_start) {
        network_conditions(&z.net, day_type, time);
        network_contaminant_step(&z.net, 0, since_start);
    };
    at(1, 3600, 43200);
    EXPECT_EQ(z.C(), 0.0);
    at(1, 43200, 3600);
    EXPECT_NEAR(z.C(), G / z.F(), 1e-7 * z.C());
    at(2, 3600, 86400 + 3600);  // the next day at 01:00
    EXPECT_EQ(z.C(), 0.0);
}

TEST(SolverContaminants, FirstOrderReactionTurnsOneSpeciesIntoAnother) {
    // A -> B at k in a closed zone: A falls as 1 / (1 + k dt)^n, B takes what A loses.
    TwoSpecies species;
    Species &a = species.a, &b = species.b;
    const double k = 1e-3, dt = 60, A0 = 1e-3;
    KineticPair gain{nullptr, &b, &a, (float)k};
    KineticPair loss{&gain, &a, &a, (float)-k};
    KineticReaction reaction{};
    reaction.pairs = &loss;
    Zone zone{};
    zone.reaction = &reaction;
    Network net = closed_zone_network(&zone, {A0, 0});
    network_conditions(&net, 1, 0);
    const int steps = 100;
    for (int i = 1; i <= steps; i++) network_contaminant_step(&net, dt, i * dt);
    const double A = A0 / std::pow(1 + k * dt, steps);
    EXPECT_NEAR(net.nodes[0].C[0], A, 1e-9 * A0);
    EXPECT_NEAR(net.nodes[0].C[1], A0 - A, 1e-9 * A0);
}

TEST_F(SampleHouse, StopRequestEndsWithCodeOneAndNoResults) {
    solver_stop_requested = 1;
    EXPECT_EQ(solver_run(prj.c_str(), nullptr), 1);
    solver_stop_requested = 0;
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim.tmp")));
}

}  // namespace

namespace {

TEST(SolverAirflow, SystemPathWithoutElementCarriesItsDesignFlow) {
    Orifice exhaust(0.01f);
    Network net = weather_network(293.15);
    net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
    net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
    SolverLink supply = link(1, 0, 1, nullptr);
    supply.design_flow = 0.03;
    net.links = {supply, link(0, 1, 1, &exhaust.element)};
    network_conditions(&net, 1, 0);
    network_airflow(&net);
    EXPECT_DOUBLE_EQ(net.links[0].flow, 0.03);
    EXPECT_NEAR(net.links[1].flow, 0.03, 1e-10);
}

}  // namespace

namespace {

// A row of n zones at different temperatures, each open to the next and to outdoors.
Network zone_row(int n, const FlowElement* inner, const FlowElement* outer, const FlowElement* fan) {
    Network net = weather_network(263.15);
    net.species = 1;
    for (int i = 0; i < n; i++) {
        net.nodes.push_back(node(NODE_ZONE, 290.0 + (i % 7), 3.0 * (i % 4), true));
        net.nodes.back().volume = 40 + i % 5;
        net.nodes.back().C = {1e-3 * (i % 3)};
    }
    net.nodes.push_back(node(NODE_AMBIENT, 263.15, 0, false));
    net.nodes.back().C = {4e-4};
    for (int i = 0; i + 1 < n; i++) net.links.push_back(link(i, i + 1, 3.0 * (i % 4) + 1.0, inner));
    for (int i = 0; i < n; i++) net.links.push_back(link(i, n, 3.0 * (i % 4) + 0.5 + (i % 3), outer));
    net.links.push_back(link(n, 0, 1.0, fan));
    return net;
}

TEST(SolverLargeModels, IterativeSolutionsAgreeWithTheDirectOnes) {
    OneSpecies species;
    Orifice inner(0.02f), outer(0.005f);
    ConstantFlow fan(0.2f);
    const int n = 260;
    Network direct = zone_row(n, &inner.element, &outer.element, &fan.element);
    Network iterative = direct;
    const int32_t saved = solver_dense_limit;
    iterative.settings.linear = 1;
    iterative.settings.max_iterations = 500;
    for (Network* net : {&direct, &iterative}) {
        solver_dense_limit = net == &direct ? 100000 : 0;
        network_conditions(net, 1, 0);
        network_airflow(net);
        EXPECT_TRUE(net->converged);
        for (int step = 1; step <= 3; step++) network_contaminant_step(net, 300, step * 300.0);
    }
    solver_dense_limit = saved;
    for (int i = 0; i < n; i++) {
        EXPECT_NEAR(network_node_imbalance(iterative, i), 0.0, 1e-9) << i;
        EXPECT_NEAR(iterative.nodes[i].P, direct.nodes[i].P, 1e-6) << i;
        EXPECT_NEAR(iterative.nodes[i].C[0], direct.nodes[i].C[0], 1e-12) << i;
    }
    EXPECT_GT(std::fabs(direct.links[0].flow), 1e-4);
}

}  // namespace
