// Element laws in the airflow solution: a Darcy-Colebrook duct segment takes the friction factor
// of its own Reynolds number in the air of the node it draws from, a cubic-spline element
// follows the spline its dialog fits through its points, and a backdraft damper runs each
// direction on its own law, the airflow balancing on it where its slope jumps at no flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "HouseText.h"
#include "SolverFixture.h"
#include "TestSupport.h"
#include "core/Units.h"
#include "elements/AfeModels.h"
#include "elements/DctElmt.h"

namespace {

// Colebrook's 1/sqrt(f) = -2 log10(e/3.7 + 2.51/(Re sqrt(f))) by plain substitution; 64/Re to
// Re 2300 and the straight blend of the two from 2300 to 3500.
double friction_by_hand(double e, double re) {
    if (re <= 2300) return 64 / re;
    double x = 8;
    for (int i = 0; i < 200; i++) x = -2 * std::log10(e / 3.7 + 2.51 * x / re);
    const double t = 1 / (x * x);
    if (re >= 3500) return t;
    return ((re - 2300) * t + (3500 - re) * 64 / re) / 1200;
}

// A fan blows F from outdoors into a room whose only way out is a Darcy-Colebrook duct of
// 200 mm, 0.09 mm roughness, 12 m and local losses of 1.5 back outdoors.
struct DuctedRoom {
    DuctDwcData data{};
    FlowElement element{};
    ConstantFlow fan;
    Network net;
    static constexpr double D = 0.2, L = 12, C = 1.5;
    enum { ROOM, AMBIENT };
    DuctedRoom(float F, double T) : fan(F), net(weather_network(T)) {
        data.diameter = (float)D;
        data.area = (float)(0.25 * 3.141592653589793 * D * D);
        data.roughness = 9e-5f;
        data.rel_roughness = (float)(9e-5 / D);
        data.shape.hydraulic_diameter = data.diameter;
        data.shape.flow_area = data.area;
        element.type = FE_DCT_DWC;
        element.data = &data;
        net.nodes.push_back(node(NODE_ZONE, T, 0, true));
        net.nodes.push_back(node(NODE_AMBIENT, T, 0, false));
        net.links.push_back(link(AMBIENT, ROOM, 1, &fan.element));
        SolverLink duct = link(ROOM, AMBIENT, 1, &element);
        duct.kind = LINK_DUCT;
        duct.length = L;
        duct.sllc = C;
        net.links.push_back(duct);
    }
    // The duct's pressure drop by hand at its flow, in the room's air.
    double hand_dp() const {
        const SolverNode& room = net.nodes[ROOM];
        const double F = net.links[1].flow, A = data.area;
        const double mu = 1.458e-6 * std::pow(room.T, 1.5) / (room.T + 110.4);  // Sutherland
        const double re = F * D / (A * mu);
        return (friction_by_hand(data.rel_roughness, re) * L / D + C) * F * F / (2 * room.rho * A * A);
    }
};

// Steady solutions at flows in the laminar, blended and turbulent ranges, and steps of a
// transient run whose temperature changes (the viscosity with it): the duct carries the fan's
// flow at the pressure drop of the friction factor of its Reynolds number.
TEST(ElementLawsInTheRun, DarcyColebrookDuctTakesTheFrictionFactorOfItsReynoldsNumber) {
    struct Case {
        float F;  // kg/s
        double T;
        double re_lo, re_hi;  // the range the Reynolds number falls in
    };
    const Case cases[] = {
        {0.002f, 293.15, 0, 2300},  {0.0075f, 293.15, 2300, 3500}, {0.0085f, 263.15, 2300, 3500},
        {0.05f, 293.15, 3500, 1e6}, {0.15f, 313.15, 3500, 1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "F " << c.F << " T " << c.T);
        DuctedRoom r(c.F, c.T);
        network_conditions(&r.net, 1, 0);
        network_airflow(&r.net);
        ASSERT_TRUE(r.net.converged);
        const SolverLink& duct = r.net.links[1];
        EXPECT_NEAR(duct.flow, c.F, 1e-9 * c.F);
        const double re = duct.flow * r.D / (r.data.area * r.net.nodes[0].mu);
        EXPECT_GT(re, c.re_lo);
        EXPECT_LT(re, c.re_hi);
        EXPECT_NEAR(duct.dP, r.hand_dp(), 1e-6 * r.hand_dp());
    }
    // A transient run: the room's temperature steps; each step's duct drop is that of its air.
    DuctedRoom r(0.0075f, 293.15);
    for (double T : {293.15, 253.15, 313.15}) {
        SCOPED_TRACE(T);
        r.net.weather.Ta = T;
        r.net.nodes[0].T = r.net.nodes[1].T = T;
        network_conditions(&r.net, 1, 600);
        network_airflow(&r.net);
        ASSERT_TRUE(r.net.converged);
        EXPECT_NEAR(r.net.links[1].dP, r.hand_dp(), 1e-6 * r.hand_dp());
    }
}

// A fan blows F into a room whose way out is a cubic-spline element, as a path or as a duct
// segment. Of pressure drop against mass flow through (0, 0), (0.1, 10), (0.2, 40) and
// (0.3, 90) (kg/s, Pa), its spline is the line 100 F to 0.1 kg/s, 10 + 100 t + 2000 t^2
// (t = F - 0.1) to 0.2 kg/s and the line 40 + 500 (F - 0.2) beyond: 20 Pa at 0.15 kg/s where
// straight lines between the points give 25, 13.75 Pa at 0.125 kg/s where they give 17.5. Of
// mass flow against pressure drop through the same points, (Pa, kg/s), its middle piece is
// 0.1 + 0.01 t - 0.0004 t^2 + t^3 / 168750 (t = dP - 10): 0.18 kg/s at 25 Pa, where straight
// lines give 34 Pa. The solution holds the room's pressure where the fan's flow leaves it.
TEST(ElementLawsInTheRun, CubicSplineElementsFollowTheirSpline) {
    std::vector<float> flow = {0, 0.1f, 0.2f, 0.3f}, dp = {0, 10, 40, 90};
    struct Case {
        int type;
        float F;
        double dP;  // Pa, by hand
    };
    const Case cases[] = {
        {FE_CSF_PSF, 0.15f, 20}, {FE_CSF_PSF, 0.125f, 13.75}, {FE_CSF_PSF, 0.25f, 65},
        {FE_CSF_FSP, 0.18f, 25}, {FE_DCT_PSF, 0.15f, 20},     {FE_DCT_PSF, 0.125f, 13.75},
        {FE_DCT_FSP, 0.18f, 25}, {FE_DCT_FSP, 0.05f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " F " << c.F);
        const bool of_pressure = spline_x_category(c.type) == UNITS_PRESSURE_DIFFERENCE;
        const bool duct = c.type >= FE_DCT_FSP;
        DuctSplineData data{};
        data.spline.count = 4;
        data.spline.x = of_pressure ? dp.data() : flow.data();
        data.spline.y = of_pressure ? flow.data() : dp.data();
        FlowElement element{};
        element.type = (int16_t)c.type;
        element.data = duct ? static_cast<void*>(&data) : static_cast<void*>(&data.spline);
        ConstantFlow fan(c.F);
        Network net = weather_network(293.15);
        net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
        net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
        net.links.push_back(link(1, 0, 1, &fan.element));
        net.links.push_back(link(0, 1, 1, &element));
        if (duct) net.links[1].kind = LINK_DUCT;
        network_conditions(&net, 1, 0);
        network_airflow(&net);
        ASSERT_TRUE(net.converged);
        EXPECT_NEAR(net.links[1].flow, c.F, 1e-9);
        EXPECT_NEAR(net.links[1].dP, c.dP, 1e-5 * c.dP);  // the points' single precision
    }
}

// A cubic-spline element's curve, fitted once for the run, is the curve its dialog draws in the
// element's display units: a fan blows F (between the points, and beyond the last) into a room
// whose way out is the element, of every kind, as a path or as a duct segment; at the solution the
// dialog's curve, at the link's pressure drop or flow taken to the display units, gives the
// link's flow or pressure drop in them. Without the curve fitted once the run fits the points at
// each evaluation, to the same solution bit for bit.
TEST(ElementLawsInTheRun, CubicSplineFittedOnceIsTheDialogsCurve) {
    std::vector<float> dp = {0, 4, 15, 30, 60, 100}, flow = {0, 0.04f, 0.09f, 0.13f, 0.19f, 0.25f};
    const int types[] = {FE_CSF_FSP, FE_CSF_QSP, FE_CSF_PSF, FE_CSF_PSQ,
                         FE_DCT_FSP, FE_DCT_QSP, FE_DCT_PSF, FE_DCT_PSQ};
    for (int type : types)
        for (float F : {0.02f, 0.07f, 0.11f, 0.16f, 0.22f, 0.3f}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " F " << F);
            const int xc = spline_x_category(type), yc = spline_y_category(type);
            const bool of_pressure = xc == UNITS_PRESSURE_DIFFERENCE;
            const bool volume = xc == UNITS_VOLUMETRIC_FLOW_RATE || yc == UNITS_VOLUMETRIC_FLOW_RATE;
            const bool duct = type >= FE_DCT_FSP;
            DuctSplineData data{};
            data.spline.count = (int32_t)dp.size();
            data.spline.x = of_pressure ? dp.data() : flow.data();
            data.spline.y = of_pressure ? flow.data() : dp.data();
            // Inches of water and litres a second (standard litres of a mass flow).
            const int ux = of_pressure ? 1 : 2, uy = of_pressure ? 2 : 1;
            data.spline.unit_x = (int16_t)ux;
            data.spline.unit_y = (int16_t)uy;
            FlowElement element{};
            element.type = (int16_t)type;
            element.data = duct ? static_cast<void*>(&data) : static_cast<void*>(&data.spline);
            ConstantFlow fan(F);
            Network nets[2];
            for (Network& net : nets) {
                net = weather_network(293.15);
                net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
                net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
                net.links.push_back(link(1, 0, 1, &fan.element));
                net.links.push_back(link(0, 1, 1, &element));
                if (duct) net.links[1].kind = LINK_DUCT;
            }
            network_elements_keep(&nets[0]);
            ASSERT_EQ(nets[0].kept.size(), 1u);
            EXPECT_EQ(network_curve(nets[0], &element), nets[0].kept[0].curve.get());
            EXPECT_EQ(network_curve(nets[0], &fan.element), nullptr);
            for (Network& net : nets) {
                network_conditions(&net, 1, 0);
                network_airflow(&net);
                ASSERT_TRUE(net.converged);
            }
            const SolverLink& l = nets[0].links[1];
            EXPECT_NEAR(l.flow, F, 1e-9);
            EXPECT_EQ(l.dP, nets[1].links[1].dP);
            EXPECT_EQ(l.flow, nets[1].links[1].flow);
            // The dialog's curve, in the display units.
            auto curve = spline_element_curve(&data.spline, type, true, true);
            ASSERT_TRUE(curve->fitted());
            const double k = volume ? nets[0].nodes[0].rho : 1.0;
            if (of_pressure) {
                const double y = curve->value(units_convert(l.dP, 1, xc, ux), nullptr);
                EXPECT_NEAR(units_convert(y, 0, yc, uy) * k, l.flow, 1e-5 * F);
            } else {
                const double y = curve->value(units_convert(l.flow / k, 1, xc, ux), nullptr);
                EXPECT_NEAR(units_convert(y, 0, yc, uy), l.dP, 1e-5 * l.dP);
            }
        }
}

// The sample house with a Darcy-Colebrook transfer duct (200 mm, 0.09 mm roughness, 5 m) in
// place of its fan, on a cold day (-20 C outdoors) whose stack drives air through it, steady and
// with transient contaminants: at night (its window shut) the duct runs laminar, at noon in the
// blend of the laminar and the Colebrook factor; every record of the duct holds the pressure
// drop of the friction factor of its flow's Reynolds number in the air of its junctions
// (293.15 K at the barometric pressure).
struct DuctedHouse : HouseText {};

TEST_F(DuctedHouse, TheDuctsRecordsHoldTheDropOfItsFrictionFactor) {
    for (bool transient : {false, true}) {
        SCOPED_TRACE(transient ? "transient contaminants" : "steady");
        SetUp();
        replace("1 23 dct_cmf transfer\nTransfer fan, 0.02 kg/s\n 0.02 0\n",
                "1 23 dct_dwc transfer\nTransfer duct\n 9e-05 0 0\n");
        replace("293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation",
                "253.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation");
        if (transient) replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
        std::string log_text;
        ASSERT_EQ(run(&log_text), 0) << log_text;
        const HouseResults r(dir.file("house.sim"));
        const int duct = r.record_of(LINK_DUCT, 1);
        ASSERT_GE(duct, 0);
        const double T = 293.15, D = 0.2, A = 0.0314159, L = 5;
        const double rho = 101325.0 / (287.055 * T), mu = 1.458e-6 * std::pow(T, 1.5) / (T + 110.4);
        const struct {
            int hour;
            double re_lo, re_hi;
        } hours[] = {{1, 0, 2300}, {12, 2300, 3500}, {24, 0, 2300}};
        for (const auto& h : hours) {
            SCOPED_TRACE(h.hour);
            const SimPathRecord rec = r.record(1, h.hour, duct);
            const double F = std::fabs(rec.flow0), re = F * D / (A * mu);
            EXPECT_GT(re, h.re_lo);
            EXPECT_LT(re, h.re_hi);
            const double dP = friction_by_hand(9e-5 / D, re) * L / D * F * F / (2 * rho * A * A);
            EXPECT_NEAR(std::fabs(rec.dP), dP, 1e-4 * dP);  // the records' single precision, rho
        }
        TearDown();
    }
}

// A backdraft damper of C+, n+ for dP > 0 and C-, n- for dP < 0, with the laminar coefficient of
// each branch worked out by hand by its dialog's rule (Re 30 through the equivalent area
// C / 0.6 x 0.7759188778024178 and its square root): in the volume-flow basis for both airflow
// dampers and the duct Q form, the mass-flow basis for the duct F form.
struct DamperCase {
    float C_pos, n_pos, C_neg, n_neg;
    double volume_laminar_pos, volume_laminar_neg;  // plr_bdq, plr_bdf, dct_bdq
    double mass_laminar_pos, mass_laminar_neg;      // dct_bdf
};
const DamperCase DAMPER_CASES[] = {
    // An exhaust damper drawn with its open side at dP < 0.
    {1e-4f, 0.5f, 0.01f, 0.5f, 3.529464e-08, 3.529464e-05, 2.434354e-08, 2.434353e-05},
    {0.005f, 0.65f, 0.0008f, 0.8f, 1.28643e-06, 3.956263e-08, 9.666962e-07, 3.136584e-08},
    // The creation defaults' way round: open at dP > 0.
    {0.02f, 0.5f, 0.003f, 0.6f, 9.982832e-05, 1.22375e-06, 6.885391e-05, 8.979559e-07},
    {3e-4f, 0.9f, 0.05f, 0.55f, 8.053303e-09, 1.307748e-04, 6.551624e-09, 9.329639e-05},
};

// A damper element of one of the four kinds, its laminar coefficient stored by its dialog or page.
struct Damper {
    DuctDamperData data{};
    FlowElement element{};
    Damper(int type, const DamperCase& c) {
        element.type = (int16_t)type;
        PlrDamperData& d = data.damper;
        d.head.coef = c.C_pos;
        d.head.expt = c.n_pos;
        d.coef_neg = c.C_neg;
        d.expt_neg = c.n_neg;
        if (type >= FE_DFE_FIRST) {
            element.data = &data;
            duct_element_derive(&element);
        } else {
            element.data = &d;
            plr_damper_derive(&d);
        }
    }
    bool by_volume() const { return element.type == FE_PLR_BDQ || element.type == FE_DCT_BDQ; }
    double laminar_pos(const DamperCase& c) const {
        return element.type == FE_DCT_BDF ? c.mass_laminar_pos : c.volume_laminar_pos;
    }
    double laminar_neg(const DamperCase& c) const {
        return element.type == FE_DCT_BDF ? c.mass_laminar_neg : c.volume_laminar_neg;
    }
};

const int DAMPER_KINDS[] = {FE_PLR_BDQ, FE_PLR_BDF, FE_DCT_BDQ, FE_DCT_BDF};

// Every damper kind both ways: C+- rho^v |dP|^n+- at -30, -10, -1 and +10 Pa (v 1 for the volume
// forms, 0 for the mass forms), and near no flow the laminar line of its own branch,
// CL rho / mu |dP|, with the dialog's stored coefficient for dP > 0.
TEST(ElementLawsInTheRun, EachDirectionOfADamperRunsOnItsOwnLaw) {
    const double rho = 1.2, mu = 1.8e-5;
    for (int type : DAMPER_KINDS)
        for (const DamperCase& c : DAMPER_CASES) {
            SCOPED_TRACE(testing::Message() << "type " << type << " C+ " << c.C_pos << " n+ " << c.n_pos
                                            << " C- " << c.C_neg << " n- " << c.n_neg);
            const Damper d(type, c);
            EXPECT_NEAR(d.data.damper.head.laminar, d.laminar_pos(c), 1e-6 * d.laminar_pos(c));
            const double k = d.by_volume() ? rho : 1.0;
            double slope;
            for (double dP : {-30.0, -10.0, -1.0, 10.0}) {
                SCOPED_TRACE(dP);
                const double C = dP < 0 ? c.C_neg : c.C_pos, n = dP < 0 ? c.n_neg : c.n_pos;
                const double hand = (dP < 0 ? -1 : 1) * C * k * std::pow(std::fabs(dP), n);
                EXPECT_NEAR(element_flow(&d.element, dP, rho, mu, &slope), hand, 1e-6 * std::fabs(hand));
                EXPECT_NEAR(slope, n * hand / dP, 1e-6 * std::fabs(hand / dP));
            }
            for (double dP : {-1e-6, 1e-6}) {
                SCOPED_TRACE(dP);
                const double line = (dP < 0 ? d.laminar_neg(c) : d.laminar_pos(c)) * rho / mu;
                EXPECT_NEAR(element_flow(&d.element, dP, rho, mu, &slope), line * dP, 1e-6 * line * 1e-6);
                EXPECT_NEAR(slope, line, 1e-6 * line);
            }
        }
}

// The exhaust damper of the figures, at the fixed air of the dialogs: C- |dP|^0.5 at -1 Pa
// (-0.0100 kg/s of the mass form, -0.0120 of the volume form), not the 0.00234 kg/s of the other
// branch's line, and -0.0316 / -0.0380 at -10 Pa.
TEST(ElementLawsInTheRun, AnExhaustDamperPassesItsOpenSidesFlow) {
    const double rho = 1.2041, mu = 1.81625e-5;
    const struct {
        int type;
        double at_1, at_10;  // kg/s at -1 and -10 Pa
    } cases[] = {{FE_PLR_BDF, -0.01, -0.0316228},
                 {FE_PLR_BDQ, -0.012041, -0.0380770},
                 {FE_DCT_BDF, -0.01, -0.0316228},
                 {FE_DCT_BDQ, -0.012041, -0.0380770}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Damper d(c.type, DAMPER_CASES[0]);
        double slope;
        EXPECT_NEAR(element_flow(&d.element, -1, rho, mu, &slope), c.at_1, 1e-6);
        EXPECT_NEAR(element_flow(&d.element, -10, rho, mu, &slope), c.at_10, 1e-6);
    }
}

// A fan blows F into a room whose way out is a damper, as a path or a duct segment, drawn from the
// room outdoors (the air leaves through its dP > 0 branch) or from outdoors into the room (through
// its dP < 0 branch): the room stands at the pressure difference of that branch's law, turbulent
// at about 3 Pa (F = C+- rho^v |dP|^n+-) and, at a tenth of the branch's transition, laminar on the
// branch's own line (F = CL rho / mu |dP|), in the room's air.
TEST(ElementLawsInTheRun, ADamperDrawnEitherWayStandsOnItsBranchsLaw) {
    for (int type : DAMPER_KINDS)
        for (const DamperCase& c : {DAMPER_CASES[0], DAMPER_CASES[1]})
            for (bool reversed : {false, true})
                for (bool laminar : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << "type " << type << " C+ " << c.C_pos << " C- " << c.C_neg
                                 << (reversed ? ", reversed" : "") << (laminar ? ", laminar" : ""));
                    const Damper d(type, c);
                    const double C = reversed ? c.C_neg : c.C_pos, n = reversed ? c.n_neg : c.n_pos;
                    Network probe = weather_network(293.15);
                    probe.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
                    network_conditions(&probe, 1, 0);
                    const double rho = probe.nodes[0].rho, mu = probe.nodes[0].mu;
                    const double k = d.by_volume() ? rho : 1.0;
                    const double line = (reversed ? d.laminar_neg(c) : d.laminar_pos(c)) * rho / mu;
                    const double transition = std::pow(C * k / line, 1 / (1 - n));
                    ConstantFlow fan((float)(laminar ? line * 0.1 * transition : C * k * std::pow(3.0, n)));
                    Network net = weather_network(293.15);
                    net.settings.abs_tolerance = 1e-15;
                    net.settings.rel_tolerance = 1e-10;
                    net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
                    net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
                    net.links.push_back(link(1, 0, 1, &fan.element));
                    net.links.push_back(reversed ? link(1, 0, 1, &d.element) : link(0, 1, 1, &d.element));
                    if (type >= FE_DFE_FIRST) net.links[1].kind = LINK_DUCT;
                    network_conditions(&net, 1, 0);
                    network_airflow(&net);
                    ASSERT_TRUE(net.converged);
                    ASSERT_EQ(net.nodes[0].rho, rho);
                    const double F = fan.data.flow, sign = reversed ? -1 : 1;
                    EXPECT_NEAR(net.links[1].flow, sign * F, 1e-8 * F);
                    const double dP = laminar ? F / line : std::pow(F / (C * k), 1 / n);
                    EXPECT_NEAR(net.links[1].dP, sign * dP, 1e-6 * dP);  // the hand coefficients' 7 digits
                }
}

// The sample house on a cold day (-20 C outdoors) with a backdraft damper in its crack from
// outdoors into the living room (path 10, at the floor), the exhaust damper of the first case
// (C+ 1e-4, C- 0.01, n 0.5, the laminar coefficient its dialog stores), drawn both ways: the stack
// drives outdoor air in at the floor, through the damper's dP > 0 branch where it is drawn into
// the room and its dP < 0 branch where it is drawn out of it. Either way the record holds the flow
// of the branch of its sign at its pressure difference, C rho^v |dP|^n in the outdoor air it
// draws.
struct DamperHouse : HouseText {};

TEST_F(DamperHouse, TheDampersRecordHoldsTheFlowOfItsBranch) {
    const DamperCase& c = DAMPER_CASES[0];
    const double T = 253.15, rho = 101325.0 / (287.055 * T);
    for (const char* kind : {"plr_bdq", "plr_bdf"})
        for (bool into_room : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << kind << (into_room ? ", drawn into the room" : ", drawn out of it"));
            SetUp();
            replace("293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation",
                    "253.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation");
            replace("3 ! flow elements:", "4 ! flow elements:");
            replace(" 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n-999\n",
                    " 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n4 23 " + std::string(kind) +
                        " damper\nExhaust damper\n 3.529464e-08 0.0001 0.5 0.01 0.5\n-999\n");
            replace("  10    0  -1   4   1 ",
                    into_room ? "  10    0  -1   4   4 " : "  10    0   4  -1   4 ");
            std::string log_text;
            ASSERT_EQ(run(&log_text), 0) << log_text;
            const HouseResults r(dir.file("house.sim"));
            const int path = r.record_of(LINK_PATH, 10);
            ASSERT_GE(path, 0);
            const SimPathRecord rec = r.record(1, 0, path);
            EXPECT_EQ(rec.dP > 0, into_room);
            EXPECT_GT(std::fabs(rec.dP), 1e-2);  // beyond the laminar parts
            const double C = rec.dP < 0 ? c.C_neg : c.C_pos;
            const double k = std::string(kind) == "plr_bdq" ? rho : 1.0;
            const double hand = (rec.dP < 0 ? -1 : 1) * C * k * std::sqrt(std::fabs(rec.dP));
            EXPECT_NEAR(rec.flow0, hand, 1e-4 * std::fabs(hand));
            TearDown();
        }
}

// Dampers whose dP < 0 branch is much narrower than their dP > 0 branch: the slope of their law
// jumps at no flow, and the airflow must still balance on their own laws where the answer lies
// near no flow on one of them.
// Ratios C+ / C- of 10, 100 (the exhaust damper of the issue, the other way round) and 1e4, and
// exponents that differ between the branches.
// (The hand laminar coefficients of DamperCase are not needed: these checks take the branch laws.)
const DamperCase BRANCHES[] = {
    {0.01f, 0.5f, 1e-3f, 0.5f, 0, 0, 0, 0},   {0.01f, 0.5f, 1e-4f, 0.5f, 0, 0, 0, 0},
    {0.01f, 0.5f, 1e-6f, 0.5f, 0, 0, 0, 0},   {0.008f, 0.6f, 2e-4f, 0.7f, 0, 0, 0, 0},
    {0.012f, 0.55f, 5e-5f, 0.5f, 0, 0, 0, 0},
};

// The law of a damper branch by hand: the smaller of its laminar line L rho / mu |dP| and
// C k |dP|^n (k the density for a volume-flow law, 1 for a mass-flow law), with the sign of dP.
double branch_by_hand(const DamperCase& b, bool by_volume, int type, double dP, double rho, double mu) {
    const bool pos = dP >= 0;
    const double C = pos ? b.C_pos : b.C_neg, n = pos ? b.n_pos : b.n_neg;
    const double L = damper_branch_laminar(type, (float)C, (float)n);
    const double a = std::fabs(dP);
    const double f = std::min(L * rho / mu * a, C * (by_volume ? rho : 1.0) * std::pow(a, n));
    return pos ? f : -f;
}

// The sample house with its five outdoor paths (1, 2, 5, 7 at 1 m, 10 at the floor; 5 shut by its
// schedule at midnight) on one
// backdraft damper, drawn from outdoors into the rooms or the other way, on a cold day: the stack
// draws the air in low and out high, and with the damper open inward the neutral plane sits at
// the floor path, near no flow on its damper. The run balances every zone (summed from the
// results file, the transfer duct's terminals with them) and each damper carries the flow of its
// branch's law at its pressure difference.
struct KinkedHouse : HouseText {};

struct HousePath {
    int number, from, to;  // zones, -1 outdoors
    const char* row;       // its row up to its element, as the sample writes it
};
const HousePath HOUSE_PATHS[] = {
    {1, -1, 1, "   1    0  -1   1   3 "}, {2, -1, 2, "   2    0  -1   2   3 "}, {3, 5, 1, nullptr},
    {4, 2, 5, nullptr},                  {5, -1, 3, "   5    0  -1   3   3 "}, {6, 4, 3, nullptr},
    {7, -1, 4, "   7    0  -1   4   3 "}, {8, 5, 3, nullptr},                  {9, 4, 5, nullptr},
    {10, -1, 4, "  10    0  -1   4   1 "},
};

// A zone record of the results file at a day's step.
SimZoneRecord zone_record(const HouseResults& r, int32_t day, int32_t step, int zone) {
    const int64_t at = r.l.data_start + sim_day_offset_of(r.h, r.l, day) + step * r.l.step + r.l.time_size +
                       (int64_t)r.h.npathrec * r.l.path_size + zone * r.l.zone_size;
    SimZoneRecord z{-1, NAN, NAN, NAN};
    if (at + (int64_t)sizeof z <= (int64_t)r.bytes.size()) std::memcpy(&z, r.bytes.data() + at, sizeof z);
    return z;
}

TEST_F(KinkedHouse, EveryZoneBalancesOnTheDampersOwnLaws) {
    for (const char* kind : {"plr_bdq", "plr_bdf"})
        for (const DamperCase& b : BRANCHES)
            for (bool inward : {true, false})
                for (double T : {253.15, 258.15, 263.15}) {
                    SCOPED_TRACE(testing::Message() << kind << " C+ " << b.C_pos << " n+ " << b.n_pos << " C- "
                                                    << b.C_neg << " n- " << b.n_neg
                                                    << (inward ? ", drawn inward" : ", drawn outward") << ", T "
                                                    << T);
                    SetUp();
                    const int type = std::string(kind) == "plr_bdq" ? FE_PLR_BDQ : FE_PLR_BDF;
                    char row[160];
                    std::snprintf(row, sizeof row, "4 23 %s damper\nDamper\n %g %g %g %g %g\n-999\n", kind,
                                  (double)damper_branch_laminar(FE_PLR_BDQ, (float)b.C_pos, (float)b.n_pos), b.C_pos,
                                  b.n_pos, b.C_neg, b.n_neg);
                    char weather[32];
                    std::snprintf(weather, sizeof weather, "%.3f 101325.0", T);
                    replace("293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation",
                            std::string(weather) + "  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation");
                    replace("3 ! flow elements:", "4 ! flow elements:");
                    replace(" 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n-999\n",
                            " 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n" + std::string(row));
                    std::vector<HousePath> paths(std::begin(HOUSE_PATHS), std::end(HOUSE_PATHS));
                    for (HousePath& p : paths) {
                        if (!p.row) continue;
                        std::string to = p.row;
                        to.replace(to.size() - 2, 1, "4");
                        if (!inward) {
                            char ends[32];
                            std::snprintf(ends, sizeof ends, "%4d  -1", p.to);
                            to.replace(to.find("  -1"), 8, ends);
                            std::swap(p.from, p.to);
                        }
                        replace(p.row, to);
                    }
                    std::string log_text;
                    const int code = run(&log_text);
                    EXPECT_EQ(code, 0) << log_text;
                    if (code != 0) {
                        TearDown();
                        continue;
                    }
                    const HouseResults r(dir.file("house.sim"));
                    // Net flow into each zone: paths into their to-zone, terminals of junction 1
                    // (Living) and 2 (Kitchen) into theirs.
                    double into[6] = {}, largest = 0;
                    auto add = [&](int from, int to, double f) {
                        if (to > 0) into[to] += f;
                        if (from > 0) into[from] -= f;
                        largest = std::max(largest, std::fabs(f));
                    };
                    for (const HousePath& p : paths) {
                        const SimPathRecord rec = r.record(1, 0, r.record_of(LINK_PATH, p.number));
                        ASSERT_GE(rec.nr, 1);
                        add(p.from, p.to, (double)rec.flow0 + rec.flow1);
                        if (!p.row) continue;
                        // Path 5's window schedule shuts it at midnight.
                        if (p.number == 5) {
                            EXPECT_EQ(rec.flow0 + rec.flow1, 0.0f);
                            continue;
                        }
                        // The damper's branch at its pressure difference, in the air it draws.
                        const int up = rec.dP >= 0 ? p.from : p.to;
                        double up_T = T, rho = 101325.0 / (287.055 * T);
                        if (up > 0) {
                            const SimZoneRecord z = zone_record(r, 1, 0, up - 1);
                            up_T = z.T;
                            rho = z.D;
                        }
                        const double hand =
                            branch_by_hand(b, type == FE_PLR_BDQ, type, rec.dP, rho, air_viscosity(up_T));
                        EXPECT_NEAR(rec.flow0 + rec.flow1, hand, 1e-4 * std::fabs(hand) + 1e-9) << "path " << p.number;
                    }
                    for (int junction : {1, 2}) {
                        const SimPathRecord rec = r.record(1, 0, r.record_of(LINK_TERMINAL, junction));
                        ASSERT_GE(rec.nr, 1);
                        add(-1, junction == 1 ? 4 : 3, (double)rec.flow0 + rec.flow1);
                    }
                    // The run's tolerances (1e-6 kg/s and 1e-5 of the largest flow), and the
                    // records' single precision.
                    for (int zone = 1; zone <= 5; zone++)
                        EXPECT_LE(std::fabs(into[zone]), 1e-6 + 1e-5 * largest + 1e-7 * largest) << "zone " << zone;
                    TearDown();
                }
}

// A crack of 0.002 kg/s at 1 Pa, F = C dP^0.65 without laminar part (linear below 1e-4 Pa, far
// from the answers here).
struct Crack {
    PlrData data{};
    FlowElement element{};
    Crack() {
        element.type = FE_PLR_FCN;
        element.data = &data;
        data.coef = 0.002f;
        data.expt = 0.65f;
    }
};

// A warm room (20 C, 3 m tall) in the cold with dampers low (0.2 m) and high (2.8 m), drawn
// inward or outward, as paths or duct segments: alone (1), with a crack beside them at 1.5 m
// (2), or the low one in series with a second through a vestibule at 0 m (3). The solution
// balances each room on the dampers' own laws, summed by hand from the pressures it holds; the
// room alone (layouts 1 and 2) stands at the pressure a bisection on the hand laws finds.
TEST(ElementLawsInTheRun, ARoomInTheColdBalancesOnItsDampersLaws) {
    enum { ROOM, AMBIENT, VESTIBULE };
    for (int type : DAMPER_KINDS)
        for (const DamperCase& b : BRANCHES)
            for (bool inward : {true, false})
                for (double T : {253.15, 263.15})
                    for (int layout : {1, 2, 3}) {
                        SCOPED_TRACE(testing::Message() << "type " << type << " C+ " << b.C_pos << " n+ " << b.n_pos
                                                        << " C- " << b.C_neg << " n- " << b.n_neg
                                                        << (inward ? ", inward" : ", outward") << ", T " << T
                                                        << ", layout " << layout);
                        const Damper d(type, b);
                        const Crack crack;
                        Network net = weather_network(T);
                        net.settings.abs_tolerance = 1e-9;
                        net.settings.rel_tolerance = 1e-7;
                        net.settings.max_iterations = 30;
                        net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
                        net.nodes.push_back(node(NODE_AMBIENT, T, 0, false));
                        auto damper = [&](int outer, int inner, double z) {
                            SolverLink l = inward ? link(outer, inner, z, &d.element) : link(inner, outer, z, &d.element);
                            if (type >= FE_DFE_FIRST) l.kind = LINK_DUCT;
                            net.links.push_back(l);
                        };
                        if (layout == 3) {
                            net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
                            damper(AMBIENT, VESTIBULE, 0.2);
                            damper(VESTIBULE, ROOM, 0.2);
                        } else {
                            damper(AMBIENT, ROOM, 0.2);
                        }
                        damper(AMBIENT, ROOM, 2.8);
                        if (layout == 2) net.links.push_back(link(ROOM, AMBIENT, 1.5, &crack.element));
                        network_conditions(&net, 1, 0);
                        network_airflow(&net);
                        ASSERT_TRUE(net.converged) << net.newton_iterations << " iterations";
                        // Each link's flow by hand at the pressures of its ends, and the sums.
                        auto flow_by_hand = [&](const SolverLink& l, double P_room) {
                            auto at = [&](int i) {
                                const SolverNode& n = net.nodes[i];
                                return (i == ROOM ? P_room : n.P) - n.rho * SOLVER_G * (l.z - n.z);
                            };
                            const double dP = at(l.from) - at(l.to);
                            const SolverNode& up = net.nodes[dP >= 0 ? l.from : l.to];
                            const double mu = air_viscosity(up.T);
                            if (l.element == &crack.element) {
                                const double f = 0.002 * std::pow(std::fabs(dP), 0.65);
                                return dP < 0 ? -f : f;
                            }
                            return branch_by_hand(b, type == FE_PLR_BDQ || type == FE_DCT_BDQ, type, dP, up.rho, mu);
                        };
                        auto into = [&](int zone, double P_room) {
                            double sum = 0, largest = 0;
                            for (const SolverLink& l : net.links) {
                                const double f = flow_by_hand(l, P_room);
                                if (l.to == zone) sum += f;
                                if (l.from == zone) sum -= f;
                                largest = std::max(largest, std::fabs(f));
                            }
                            return std::make_pair(sum, largest);
                        };
                        for (int zone : {(int)ROOM, (int)VESTIBULE}) {
                            if (zone == VESTIBULE && layout != 3) continue;
                            const auto [sum, largest] = into(zone, net.nodes[ROOM].P);
                            EXPECT_LE(std::fabs(sum), 1e-8 + 1e-6 * largest) << "zone " << zone;
                        }
                        if (layout == 3) continue;
                        // The room's pressure by bisection: its inflow falls as it rises.
                        double lo = -100, hi = 100;
                        for (int i = 0; i < 200; i++) {
                            const double mid = 0.5 * (lo + hi);
                            (into(ROOM, mid).first > 0 ? lo : hi) = mid;
                        }
                        EXPECT_NEAR(net.nodes[ROOM].P, 0.5 * (lo + hi), 1e-6);
                    }
}

}  // namespace
