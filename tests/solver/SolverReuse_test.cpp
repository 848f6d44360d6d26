// What the solver keeps from step to step: the airflow of a step whose inputs did not change,
// and the factorisation of a contaminant system whose flows, volumes and rates did not change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SolverFixture.h"
#include "TestSupport.h"
#include "contaminants/Kinetic.h"
#include "model/RunControl.h"
#include "project/PrjWorld.h"
#include "solver/Solver.h"
#include "solver/SolverContaminants.h"

namespace {

// Runs the project with the airflow kept between steps or solved at every step; the results
// file's bytes, and how many steps kept the airflow.
struct Reuse {
    std::string sim;
    int64_t reused = 0;
};
Reuse run_with(const std::string& prj, const std::string& log, bool reuse) {
    const bool saved = solver_airflow_reuse;
    solver_airflow_reuse = reuse;
    const int64_t before = solver_airflow_reused;
    FILE* f = std::fopen(log.c_str(), "w");
    const int code = solver_run(prj.c_str(), f);
    std::fclose(f);
    solver_airflow_reuse = saved;
    EXPECT_EQ(code, 0) << read_text_file(log);
    Reuse r;
    r.reused = solver_airflow_reused - before;
    std::string base = prj.substr(0, prj.size() - 4);
    r.sim = read_text_file(base + ".sim");
    return r;
}

// The results' reals (from the first step on) equal within 1e-9 relative, or one rounding of
// their single precision.
void expect_same_results(const std::string& kept, const std::string& solved) {
    ASSERT_EQ(kept.size(), solved.size());
    ASSERT_GT(kept.size(), 400u);
    int differ = 0;
    for (size_t at = 0; at + 4 <= kept.size(); at += 4) {
        float a, b;
        std::memcpy(&a, kept.data() + at, 4);
        std::memcpy(&b, solved.data() + at, 4);
        if (std::memcmp(&a, &b, 4) == 0) continue;
        differ++;
        EXPECT_NEAR(a, b, std::fabs(b) * 1.2e-7) << at;
    }
    EXPECT_LT(differ, 20);
}

struct ReuseHouse : ProjectWorld {
    std::string prj;
    void SetUp() override {
        ProjectWorld::SetUp();
        prj = dir.file("house.prj");
        std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj", prj);
    }
};

// Steady weather and the kitchen window's schedule open from 7:00 to 22:00: the airflow is
// solved when the window opens or closes and kept in between, with the results of a run that
// solves it at every step.
TEST_F(ReuseHouse, UnchangedInputsKeepTheAirflowWithTheSameResults) {
    ASSERT_EQ(open_file(prj), 1) << log.text();
    run_control.sim_af = 0;
    run_control.sim_mf = 2;
    run_control.date_0 = run_control.date_1 = 10;
    run_control.time_0 = 0;
    run_control.time_1 = 86400;
    run_control.t_step = 300;
    run_control.t_list = 3600;
    ASSERT_EQ(save_as("house.prj"), 0) << log.text();
    const Reuse kept = run_with(prj, dir.file("kept.log"), true);
    const Reuse solved = run_with(prj, dir.file("solved.log"), false);
    EXPECT_GT(kept.reused, 250);  // of 288 contaminant steps and 25 outputs
    EXPECT_EQ(solved.reused, 0);
    expect_same_results(kept.sim, solved.sim);
}

// Under a weather file every step's outdoor air differs: only the first step of day 2, the
// instant of day 1's last step again, keeps the airflow, and the results are those of a run
// that solves every step.
TEST_F(ReuseHouse, ChangingWeatherSolvesEveryStep) {
    const std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
    std::filesystem::copy_file(fixtures + "twodays.wth", dir.file("twodays.wth"));
    const std::string two = dir.file("twozone.prj");
    std::string text = read_text_file(fixtures + "twozone.prj");
    const size_t at = text.find("twodays.wth");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, dir.file("twodays.wth"));
    write_text_file(two, text);
    const Reuse kept = run_with(two, dir.file("kept.log"), true);
    const Reuse solved = run_with(two, dir.file("solved.log"), false);
    EXPECT_EQ(kept.reused, 1) << read_text_file(dir.file("kept.log"));
    EXPECT_EQ(kept.sim, solved.sim);
}

// A row of rooms at different temperatures, each open to the next and to outdoors, with a fan,
// two species (the second decaying): the contaminant system of 2 x 150 unknowns solved by the
// kept sparse factorisation against dense elimination.
Network room_row(int n, const FlowElement* inner, const FlowElement* outer, const FlowElement* fan) {
    Network net = weather_network(263.15);
    net.species = 2;
    for (int i = 0; i < n; i++) {
        net.nodes.push_back(node(NODE_ZONE, 290.0 + (i % 7), 3.0 * (i % 4), true));
        net.nodes.back().volume = 40 + i % 5;
        net.nodes.back().C = {1e-3 * (i % 3), 2e-4 * (i % 5)};
    }
    net.nodes.push_back(node(NODE_AMBIENT, 263.15, 0, false));
    net.nodes.back().C = {4e-4, 1e-5};
    for (int i = 0; i + 1 < n; i++) net.links.push_back(link(i, i + 1, 3.0 * (i % 4) + 1.0, inner));
    for (int i = 0; i < n; i++) net.links.push_back(link(i, n, 3.0 * (i % 4) + 0.5 + (i % 3), outer));
    net.links.push_back(link(n, 0, 1.0, fan));
    return net;
}

TEST(SolverContaminantReuse, KeptFactorisationGivesTheDirectSolutionAndRefactorsOnlyOnChange) {
    TwoSpecies species;
    Orifice inner(0.02f), outer(0.005f);
    ConstantFlow fan(0.2f);
    const int n = 150;
    const struct {
        const char* what;
        double gamma;
        double dt;
        float decay;  // of the second species: another matrix than the first's
        bool rate;    // at step 4 the second species' decay changes, not the flows
        int factorisations;
    } cases[] = {{"implicit", 1.0, 300, 1e-4f, false, 4},
                 {"Crank-Nicolson", 0.5, 300, 1e-4f, false, 4},
                 {"steady", 1.0, 0, 1e-4f, false, 4},
                 {"implicit, species alike", 1.0, 300, 0, false, 2},
                 {"Crank-Nicolson, species alike", 0.5, 300, 0, false, 2},
                 // Only the second species' matrix changes; species alike part.
                 {"implicit, a rate changes", 1.0, 300, 1e-4f, true, 3},
                 {"Crank-Nicolson, a rate changes", 0.5, 300, 1e-4f, true, 3},
                 {"steady, a rate changes", 1.0, 0, 1e-4f, true, 3},
                 {"implicit, species alike until a rate changes", 1.0, 300, 0, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        species.b.decay = c.decay;
        Network direct = room_row(n, &inner.element, &outer.element, &fan.element);
        direct.gamma_trace = c.gamma;
        network_conditions(&direct, 1, 0);
        network_airflow(&direct);
        ASSERT_TRUE(direct.converged);
        Network kept = direct;
        const int32_t saved = solver_dense_limit;
        for (int step = 1; step <= 6; step++) {
            if (step == 4 && c.rate) species.b.decay = 3e-4f;
            if (step == 4 && !c.rate) {
                // Another flow through the fan: new factorisations, the pattern's analysis kept
                // (it holds every link's both ways, whichever way the air goes).
                for (Network* net : {&direct, &kept}) {
                    net->links.back().factor = 0.5;
                    net->links.back().mult = 0.5;
                    network_airflow(net);
                }
            }
            solver_dense_limit = 100000;
            ASSERT_TRUE(network_contaminant_step(&direct, c.dt, step * 300.0));
            solver_dense_limit = 0;
            ASSERT_TRUE(network_contaminant_step(&kept, c.dt, step * 300.0));
        }
        solver_dense_limit = saved;
        for (int i = 0; i < n; i++)
            for (int k = 0; k < 2; k++)
                EXPECT_NEAR(kept.nodes[i].C[k], direct.nodes[i].C[k], 1e-9 * std::fabs(direct.nodes[i].C[k]) + 1e-18)
                    << i << " " << k;
        ASSERT_TRUE(kept.contaminant);
        EXPECT_EQ(kept.contaminant->system.analyses(), 1);
        // Transient steps keep the factorisations while the flows stay, steady solves too; the
        // species share one while their matrices are the same.
        EXPECT_EQ(kept.contaminant->system.factorisations(), c.factorisations);
        EXPECT_EQ(direct.contaminant->system.factorisations(), 0);
    }
}

// Species that react into one another are one system. A reaction that makes the second species
// from the first at a rate no loss of the first balances outweighs the diagonal: that system
// is factored with pivoting, and gives the dense elimination's solution.
TEST(SolverContaminantReuse, ReactingSpeciesAreSolvedTogether) {
    TwoSpecies species;
    Orifice inner(0.02f), outer(0.005f);
    ConstantFlow fan(0.2f);
    const int n = 120;
    for (float gain : {1e-3f, 0.5f}) {
        SCOPED_TRACE(gain);
        KineticPair a_to_b{nullptr, &species.b, &species.a, gain};
        KineticPair a_loss{&a_to_b, &species.a, &species.a, -1e-3f};
        KineticReaction reaction{};
        reaction.pairs = &a_loss;
        std::vector<Zone> zones(n);
        Network direct = room_row(n, &inner.element, &outer.element, &fan.element);
        for (int i = 0; i < n; i++) {
            zones[i].reaction = &reaction;
            direct.nodes[i].zone = &zones[i];
        }
        network_conditions(&direct, 1, 0);
        network_airflow(&direct);
        ASSERT_TRUE(direct.converged);
        Network kept = direct;
        const int32_t saved = solver_dense_limit;
        for (int step = 1; step <= 3; step++) {
            solver_dense_limit = 100000;
            ASSERT_TRUE(network_contaminant_step(&direct, 10, step * 10.0));
            solver_dense_limit = 0;
            ASSERT_TRUE(network_contaminant_step(&kept, 10, step * 10.0));
        }
        solver_dense_limit = saved;
        for (int i = 0; i < n; i++)
            for (int k = 0; k < 2; k++)
                EXPECT_NEAR(kept.nodes[i].C[k], direct.nodes[i].C[k], 1e-9 * std::fabs(direct.nodes[i].C[k]) + 1e-18)
                    << i << " " << k;
        EXPECT_GT(kept.nodes[0].C[1], 0.0);
        EXPECT_EQ(kept.contaminant->system.factorisations(), 1);
        // The pattern's analysis, and with pivoting the factorisation's own.
        EXPECT_EQ(kept.contaminant->system.analyses(), gain > 0.01f ? 2 : 1);
    }
}

}  // namespace
