// Small networks for the solver's tests: elements, nodes, links and a zone swept by outdoor air.
#pragma once
#include <cmath>
#include <cstring>
#include <vector>

#include "contaminants/Filter.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "solver/Solver.h"

namespace {

// An orifice element of area a (m2) without laminar part: F = 0.6 a sqrt(2 rho dP).
struct Orifice {
    PlrOrfcData data{};
    FlowElement element{};
    explicit Orifice(float a) {
        data.head.coef = (float)(0.6 * a * std::sqrt(2.0));
        data.head.expt = 0.5f;
        data.area = a;
        element.type = FE_PLR_ORFC;
        element.data = &data;
    }
};

struct ConstantFlow {
    ForcedFlowData data{};
    FlowElement element{};
    explicit ConstantFlow(float f) {
        data.flow = f;
        element.type = FE_FAN_CMF;
        element.data = &data;
    }
};

inline SolverNode node(int kind, double T, double z, bool variable) {
    SolverNode n{};
    n.kind = kind;
    n.T = T;
    n.z = z;
    n.variable_pressure = variable;
    n.variable_conc = variable;
    return n;
}

inline SolverLink link(int from, int to, double z, const FlowElement* e) {
    SolverLink l{};
    l.kind = LINK_PATH;
    l.number = 0;
    l.from = from;
    l.to = to;
    l.z = z;
    l.element = e;
    l.mult = 1;
    return l;
}

inline Network weather_network(double Ta) {
    Network net;
    net.weather = SolverWeather{Ta, 101325.0, 0, 0, 0};
    return net;
}

// Lists the given species for the run while it lives.
struct ListedSpecies {
    ListedSpecies(Species** list, int count) {
        Ctm = list;
        ctm_count = count;
    }
    ~ListedSpecies() {
        Ctm = nullptr;
        ctm_count = 0;
    }
    ListedSpecies(const ListedSpecies&) = delete;
    ListedSpecies& operator=(const ListedSpecies&) = delete;
};

struct OneSpecies {
    Species co2{};
    Species* list[1] = {&co2};
    ListedSpecies listed{list, 1};
};

// Two species A and B, listed for the run while the object lives.
struct TwoSpecies {
    Species a{}, b{};
    Species* list[2] = {&a, &b};
    ListedSpecies listed{list, 2};
};

// A closed zone of 30 m3 holding C0 of each of two species, beside a clean ambient with no path
// between them.
inline Network closed_zone_network(Zone* zone, std::vector<double> C0) {
    Network net = weather_network(293.15);
    net.species = 2;
    net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
    net.nodes[0].zone = zone;
    net.nodes[0].volume = 30;
    net.nodes[0].C = std::move(C0);
    net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
    net.nodes[1].C = {0, 0};
    return net;
}

// A zone of 100 m3 swept by a fan of 0.05 kg/s of outdoor air that leaves by an orifice.
struct SweptZone {
    OneSpecies species;
    Zone zone{};
    ConstantFlow fan{0.05f};
    Orifice exhaust{0.02f};
    Network net = weather_network(293.15);
    explicit SweptZone(double C_ambient, double C0 = 0) {
        net.species = 1;
        net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
        net.nodes[0].zone = &zone;
        net.nodes[0].volume = 100;
        net.nodes[0].C = {C0};
        net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
        net.nodes[1].C = {C_ambient};
        net.links.push_back(link(1, 0, 1, &fan.element));
        net.links.push_back(link(0, 1, 2, &exhaust.element));
        network_conditions(&net, 1, 0);
        network_airflow(&net);
    }
    double F() const { return net.links[0].flow; }
    double C() const { return net.nodes[0].C[0]; }
};

// The list of placed sources/sinks holding one constant source of G (and decay D) in the zone.
struct SourceListOf {
    Css css{};
    SourceSinkElement element{};
    CcfData ccf{};
    Css* slots[2] = {nullptr, &css};
    SourceListOf(Zone* zone, Species* species, float G, float D) {
        ccf.G = G;
        ccf.D = D;
        element.kind = CSE_CCF;
        element.species = species;
        element.data = &ccf;
        css.zone = zone;
        css.element = &element;
        css.mult = 1;
        CssLst = slots;
        css_count = 1;
    }
    ~SourceListOf() {
        CssLst = nullptr;
        css_count = 0;
    }
};

// A constant-efficiency filter element of one species.
struct ConstantElement {
    Species* species[1];
    float eff[1];
    FilterEfficiencyTable table{1, species, eff};
    FilterElement element{};
    ConstantElement(Species* sp, float e) : species{sp}, eff{e} {
        element.model = FILTER_CONSTANT_EFFICIENCY;
        element.data = &table;
        std::strcpy(element.name, "cef");
    }
};

}  // namespace
