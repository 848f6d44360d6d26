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

}  // namespace
