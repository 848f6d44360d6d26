// The filter models and kinetic reactions of the solver against hand calculations: a particle
// filter's efficiency from the species' mean diameter, a super filter's stages in series, a
// gaseous filter whose efficiency falls as its loading grows with what it removes, and a
// reversible reaction solved as one coupled system.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SolverFixture.h"
#include "TestSupport.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "model/Jctns.h"
#include "model/RunControl.h"
#include "solver/SolverFilters.h"

namespace {

// A particle curve on a straight line in log10 of the size: 0.2 at 0.1 um up to 0.8 at 100 um.
struct ParticleElement {
    float size[4] = {1e-7f, 1e-6f, 1e-5f, 1e-4f};
    float eff[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    FilterParticleCurve curve{4, size, eff, 6};
    FilterElement element{};
    ParticleElement() {
        element.model = FILTER_SIMPLE_PARTICLE;
        element.data = &curve;
        std::strcpy(element.name, "pf");
    }
};

// A gaseous curve falling on a straight line, 0.9 at no loading to 0.15 at 0.03, breakthrough
// 0.05; a medium of 1 m2 x 0.1 m x 100 kg/m3 = 10 kg.
struct GaseousElement {
    Species* species[1];
    float breakthrough[1] = {0.05f};
    int32_t count[1] = {4};
    float loading_points[4] = {0, 0.01f, 0.02f, 0.03f};
    float eff_points[4] = {0.9f, 0.65f, 0.4f, 0.15f};
    float* loading[1] = {loading_points};
    float* eff[1] = {eff_points};
    FilterGaseousCurves curves{1, species, breakthrough, count, loading, eff};
    FilterElement element{};
    explicit GaseousElement(Species* sp) : species{sp} {
        filter_element_set_defaults(&element);
        element.model = FILTER_SIMPLE_GASEOUS;
        element.data = &curves;
        std::strcpy(element.name, "gf");
    }
    static double efficiency(double L) { return L > 0.03 ? 0.05 : 0.9 - 25 * L; }
};

struct RunControlReset {
    RunControl saved = run_control;
    ~RunControlReset() { run_control = saved; }
};

TEST(SolverFilters, ParticleFilterTakesItsEfficiencyFromTheMeanDiameter) {
    const double Ca = 4e-4;
    struct Case {
        float mdiam;  // m
        double efficiency;
    };
    const Case cases[] = {
        {3.1622777e-6f, 0.5},  // half a decade above 1 um: on the line
        {1e-5f, 0.6},          // a point of the curve
        {1e-9f, 0.2},          // below the first size: held
        {1e-2f, 0.8},          // beyond the last size: held
        {0.0f, 0.0},           // a gas passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mdiam);
        SweptZone z(Ca);
        z.species.co2.mdiam = c.mdiam;
        ParticleElement pf;
        Filter filter{};
        filter.element = &pf.element;
        z.net.links[0].filter = &filter;
        ASSERT_TRUE(network_contaminant_step(&z.net, 0, 0));
        EXPECT_NEAR(z.C(), (1 - c.efficiency) * Ca, 1e-6 * Ca);
    }
}

TEST(SolverFilters, SuperFilterActsAsItsStagesInSeries) {
    const double Ca = 4e-4;
    SweptZone z(Ca);
    z.species.co2.mdiam = 1e-5f;  // 0.6 on the particle stage
    ConstantElement cef(&z.species.co2, 0.5f);
    ParticleElement pf;
    SuperFilterPart second{nullptr, &pf.element}, first{&second, &cef.element};
    FilterElement super{};
    super.model = FILTER_SUPER;
    super.data = &first;
    Filter filter{};
    filter.element = &super;
    z.net.links[0].filter = &filter;
    ASSERT_TRUE(network_contaminant_step(&z.net, 0, 0));
    EXPECT_NEAR(z.C(), 0.5 * 0.4 * Ca, 1e-6 * Ca);
}

TEST(SolverFilters, GaseousFilterLoadsWithWhatItRemovesAndItsEfficiencyFalls) {
    RunControlReset keep;
    run_control.sim_mf = 2;
    const double Ca = 1e-2, dt = 60;
    SweptZone z(Ca);
    GaseousElement gf(&z.species.co2);
    FilterLoad load{};
    load.relative_loading = 0.005f;
    load.element = &gf.element;
    Filter filter{};
    filter.element = &gf.element;
    filter.loading = &load;
    z.net.links[0].filter = &filter;
    const double F = z.F(), M = z.net.nodes[0].rho * 100, mass = 10;
    double L = 0.005, C = 0;
    for (int step = 1; step <= 80; step++) {
        const double e = GaseousElement::efficiency(L);
        ASSERT_TRUE(network_contaminant_step(&z.net, dt, step * dt));
        // Implicit step: M (C1 - C0) / dt = F (1 - e) Ca - F C1.
        C = (M / dt * C + F * (1 - e) * Ca) / (M / dt + F);
        L += F * Ca * e * dt / mass;
        ASSERT_NEAR(z.C(), C, 1e-6 * C) << "step " << step;
        ASSERT_NEAR(solver_filter_loading(z.net, 0, 0, 0), L, 1e-6 * L) << "step " << step;
    }
    EXPECT_GT(L, 0.03);  // past the curve: the breakthrough efficiency acts
}

TEST(SolverFilters, SpeciesLoadingOfTheFileStartsTheCurveAndSteadyRunsKeepIt) {
    RunControlReset keep;
    const double Ca = 1e-3;
    for (int mf : {1, 3}) {
        run_control.sim_mf = mf;
        SweptZone z(Ca);
        GaseousElement gf(&z.species.co2);
        FilterSpeciesLoad species_load{nullptr, &z.species.co2, 0.02f};
        FilterLoad load{nullptr, 0.005f, &gf.element, &species_load};
        Filter filter{};
        filter.element = &gf.element;
        filter.loading = &load;
        z.net.links[0].filter = &filter;
        ASSERT_TRUE(network_contaminant_step(&z.net, mf == 1 ? 0 : 60, 60));
        if (mf == 1) {
            EXPECT_NEAR(z.C(), 0.6 * Ca, 1e-6 * Ca);  // 0.4 at loading 0.02
        }
        // Neither a steady solution nor a cyclic day loads the filter.
        EXPECT_DOUBLE_EQ(solver_filter_loading(z.net, 0, 0, 0), (double)0.02f);
        LogCapture log;
        EXPECT_EQ(solver_filters_check(log_file, z.net), mf == 3 ? 1 : 0);
    }
}

TEST(SolverKinetics, ReactionsOfJunctionsAreNamedAsLeftOut) {
    KineticReaction reaction{};
    Junction junction{};
    Junction* slots[2] = {nullptr, &junction};
    JctLst = slots;
    junction_count = 1;
    Network net;
    LogCapture log;
    EXPECT_EQ(solver_filters_check(log_file, net), 0);
    junction.reaction = &reaction;
    EXPECT_EQ(solver_filters_check(log_file, net), 1);
    EXPECT_NE(log.text().find("WARNING: kinetic reactions of junctions and terminals are not simulated"),
              std::string::npos);
    JctLst = nullptr;
    junction_count = 0;
}

TEST(SolverKinetics, ReversibleReactionIsSolvedAsOneCoupledSystem) {
    // A <-> B in a closed zone: A -> B at k1, B -> A at k2, each loss a pair of the species
    // with itself. One implicit step is the 2 x 2 system
    //   (1/dt + k1) A1 - k2 B1 = A0/dt,  -k1 A1 + (1/dt + k2) B1 = B0/dt.
    TwoSpecies species;
    Species &a = species.a, &b = species.b;
    std::strcpy(a.name, "A");
    std::strcpy(b.name, "B");
    const double k1 = (float)2e-3, k2 = (float)5e-4, dt = 100, A0 = 1e-3, B0 = 2e-4;
    KineticPair b_to_a{nullptr, &a, &b, (float)k2};
    KineticPair b_loss{&b_to_a, &b, &b, (float)-k2};
    KineticPair a_to_b{&b_loss, &b, &a, (float)k1};
    KineticPair a_loss{&a_to_b, &a, &a, (float)-k1};
    KineticReaction reaction{};
    reaction.pairs = &a_loss;
    Zone zone{};
    zone.reaction = &reaction;
    Network net = closed_zone_network(&zone, {A0, B0});
    network_conditions(&net, 1, 0);
    ASSERT_TRUE(network_contaminant_step(&net, dt, dt));
    const double a11 = 1 / dt + k1, a12 = -k2, a21 = -k1, a22 = 1 / dt + k2;
    const double det = a11 * a22 - a12 * a21;
    const double A1 = (A0 / dt * a22 - a12 * B0 / dt) / det, B1 = (a11 * B0 / dt - a21 * A0 / dt) / det;
    EXPECT_NEAR(net.nodes[0].C[0], A1, 1e-12);
    EXPECT_NEAR(net.nodes[0].C[1], B1, 1e-12);
    // Long after: the equilibrium k1 A = k2 B with the total kept.
    for (int i = 2; i <= 400; i++) ASSERT_TRUE(network_contaminant_step(&net, dt, i * dt));
    const double total = A0 + B0;
    EXPECT_NEAR(net.nodes[0].C[0], total * k2 / (k1 + k2), 1e-9);
    EXPECT_NEAR(net.nodes[0].C[1], total * k1 / (k1 + k2), 1e-9);
}

}  // namespace
