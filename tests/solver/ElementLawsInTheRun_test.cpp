// Element laws in the airflow solution: a Darcy-Colebrook duct segment takes the friction factor
// of its own Reynolds number in the air of the node it draws from, and a cubic-spline element
// follows the spline its dialog fits through its points.
#include <gtest/gtest.h>

#include <cmath>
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
            network_curves_fit(&nets[0]);
            ASSERT_EQ(nets[0].curves.size(), 1u);
            EXPECT_EQ(network_curve(nets[0], &element), nets[0].curves[0].curve.get());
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

}  // namespace
