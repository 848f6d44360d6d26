// Airflow element derivations against hand-derived values, their refusals, Gauss
// elimination, the fan curve, cubic-spline and super-element editing rules.
#include "elements/AfeModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ElementWorld.h"
#include "TestSupport.h"
#include "core/Units.h"
#include "model/ModelList.h"

namespace {

int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }

// Relative closeness for values given to 6 significant digits.
::testing::AssertionResult near6(double actual, double expected) {
    if (std::fabs(actual - expected) <= 5e-6 * std::fabs(expected) + 1e-30)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

struct ModelTest : ElementTest {};

TEST_F(ModelTest, LaminarCoefficientByBasis) {
    // F = 30 mu A / D = 4.828825e-5 kg/s at the transition; dPt = (F / (Ct k))^(1/n).
    struct Case {
        int basis;
        double expect;
    };
    const Case cases[] = {
        {1, 2.708112e-05},  // k = sqrt(rho): dPt 2.689601e-5 Pa
        {0, 2.708112e-05 * 1.2041 * 1.2041 / (1.097315 * 1.097315)},
        {2, 2.708112e-05 * 1.0 / (1.097315 * 1.097315)},
    };
    for (auto& c : cases)
        EXPECT_TRUE(
            near6(plr_laminar_coefficient(0.008485281f, 0.5f, 0.01f, 0.112838f, 30, c.basis), c.expect))
            << c.basis;
    // Below the 1e-10 floor (a huge Ct, or a basis outside 0..2) the floor is used:
    // F mu / (1e-10 rho).
    const double floor = 4.828825e-5 * 1.81625e-5 / (1e-10 * 1.2041);
    EXPECT_TRUE(near6(plr_laminar_coefficient(1e6f, 0.5f, 0.01f, 0.112838f, 30, 1), floor));
    EXPECT_TRUE(near6(plr_laminar_coefficient(0.008485281f, 0.5f, 0.01f, 0.112838f, 30, 7), floor));
    EXPECT_EQ(errors(), 0);
}

TEST_F(ModelTest, LaminarCoefficientRefusesValuesWithoutATransition) {
    struct Case {
        float ct, n, area, diameter;
    };
    const Case cases[] = {
        {0, 0.5f, 0.01f, 0.1f}, {0.01f, 0, 0.01f, 0.1f}, {0.01f, 0.5f, 0.01f, 0}, {-1, 0.5f, 1, 1}};
    for (auto& c : cases)
        EXPECT_EQ(plr_laminar_coefficient(c.ct, c.n, c.area, c.diameter, 30, 1, "door1"), 0.0f);
    EXPECT_EQ(errors(), 4);
    EXPECT_TRUE(logged("Cannot compute the laminar coefficient of element door1"));
}

TEST_F(ModelTest, PowerlawModelsFromTheirInputs) {
    PlrOrfcData orfc{};
    orfc.head.expt = 0.5f, orfc.area = 0.01f, orfc.cd = 0.6f, orfc.reynolds = 30;
    plr_orfc_area_set(&orfc, 0.01f);
    EXPECT_TRUE(near6(orfc.diameter, 0.112838));
    ASSERT_TRUE(plr_orfc_derive(&orfc));
    EXPECT_TRUE(near6(orfc.head.coef, 0.008485281));
    EXPECT_TRUE(near6(orfc.head.laminar, 2.708112e-05));

    // 5 cm2 per item at 10 Pa, Cd 0.6, n 0.65.
    PlrLeakData leak{};
    leak.head.expt = 0.65f, leak.cd = 0.6f, leak.dp_ref = 10, leak.area_item = 5e-4f;
    ASSERT_TRUE(plr_leak_derive(&leak, 1));
    EXPECT_TRUE(near6(leak.head.coef, 3.003560e-4));
    EXPECT_TRUE(near6(leak.head.laminar, 2.935334e-08));

    PlrTest1Data t1{};
    t1.head.expt = 0.5f, t1.dp = 4, t1.flow = 0.019f;
    ASSERT_TRUE(plr_test1_derive(&t1));
    EXPECT_TRUE(near6(t1.head.coef, 0.008657496));
    EXPECT_TRUE(near6(t1.head.laminar, 2.473434e-05));

    // The two-point exponent is stored as computed, below the 0.5 of the 1-point dialog.
    PlrTest2Data t2{};
    t2.dp1 = 4, t2.flow1 = 0.019f, t2.dp2 = 10, t2.flow2 = 0.029f;
    ASSERT_TRUE(plr_test2_derive(&t2));
    EXPECT_TRUE(near6(t2.head.expt, 0.4614876));
    EXPECT_TRUE(near6(t2.head.coef, 0.009132276));
    EXPECT_TRUE(near6(t2.head.laminar, 6.359064e-05));

    PlrCrackData crack{};
    crack.length = 2, crack.width = 0.002f;
    ASSERT_TRUE(plr_crack_derive(&crack));
    EXPECT_TRUE(near6(crack.head.expt, 0.6839397));
    EXPECT_TRUE(near6(crack.head.coef, 0.0008619591));
    EXPECT_TRUE(near6(crack.head.laminar, 1.839998e-08));
    EXPECT_EQ(errors(), 0);
}

TEST_F(ModelTest, StairwellAreaFollowsTreadsAndOccupancy) {
    struct Case {
        int16_t treads;
        float density;
        double area, laminar;
    };
    // H 3 m, A 12.5 m2: Ae = (1 - k sqrt(d)) A H f with k, f = 0.14, 0.089 open, 0.24, 0.083 closed.
    const Case cases[] = {
        {1, 0, 3.3375, 0.1463333},
        {1, 3, 2.528199, 0.09647799},
        {0, 0, 3.1125, 0.1317878},
        {0, 3, 1.818658, 0.05886239},  // 1 - 0.24 sqrt 3 = 0.584308
    };
    for (auto& c : cases) {
        PlrStairData s{};
        s.head.expt = 0.5f, s.height = 3, s.area = 12.5f, s.density = c.density, s.treads = c.treads;
        ASSERT_TRUE(plr_stair_derive(&s));
        EXPECT_TRUE(near6(s.head.coef, c.area * 0.8485281372)) << c.treads << " " << c.density;
        EXPECT_TRUE(near6(s.head.laminar, c.laminar)) << c.treads << " " << c.density;
    }
}

TEST_F(ModelTest, SmoothShaftTakesTheBlasiusExponent) {
    // e = 0 at Re 4000 and 40000: friction ~ Re^-1/4, so dP ~ F^1.75 and n = 4/7.
    PlrShaftData s{};
    s.height = 3, s.area = 6, s.perimeter = 10, s.roughness = 0;
    ASSERT_TRUE(plr_shaft_derive(&s));
    EXPECT_NEAR(s.head.expt, 4.0 / 7.0, 2e-6);
    EXPECT_NEAR(s.head.coef, 82.73866, 82.73866 * 2e-5);
    EXPECT_NEAR(s.head.laminar, 0.4094925, 0.4094925 * 2e-5);
    // Limits that depend on the area: perimeter >= 4 sqrt(A)/pi, roughness <= sqrt(A)/2.
    EXPECT_TRUE(near6(plr_shaft_perimeter_min(&s), 4 * std::sqrt(6.0) / 3.1415927));
    EXPECT_TRUE(near6(plr_shaft_roughness_max(&s), 0.5 * std::sqrt(6.0)));
    // A rough shaft still gives a finite powerlaw.
    s.roughness = 0.1f;
    ASSERT_TRUE(plr_shaft_derive(&s));
    EXPECT_GT(s.head.expt, 0.5f);
    EXPECT_EQ(errors(), 0);
}

// Two-way openings with a size or discharge coefficient not above 0, or a negative minimum
// temperature difference, as a stored file may hold them: refused with the value named, the
// data left as they were.
TEST_F(ModelTest, TwoWayOpeningsOutOfRangeAreRefused) {
    struct Case {
        const char* name;
        float height, width, cd, dt_min;
        const char* message;
    };
    const Case cases[] = {
        {"height 0", 0, 0.8f, 0.78f, 0.01f, "Height must be greater than 0."},
        {"height and width below 0", -2, -0.8f, 0.78f, 0.01f, "Height must be greater than 0."},
        {"width 0", 2, 0, 0.78f, 0.01f, "Width must be greater than 0."},
        {"width below 0", 2, -0.8f, 0.78f, 0.01f, "Width must be greater than 0."},
        {"discharge coefficient 0", 2, 0.8f, 0, 0.01f, "Discharge coefficient must be greater than 0."},
        {"discharge coefficient below 0", 2, 0.8f, -0.78f, 0.01f, "Discharge coefficient must be greater than 0."},
        {"not a number", 2, 0.8f, std::nanf(""), 0.01f, "Discharge coefficient must be greater than 0."},
        {"minimum temperature difference below 0", 2, 0.8f, 0.78f, -1, "Minimum temperature difference must not be negative."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DorData door{};
        door.head.expt = 0.5f, door.head.coef = 7, door.head.laminar = 5;
        door.height = c.height, door.width = c.width, door.cd = c.cd, door.dt_min = c.dt_min;
        int before = errors();
        size_t logged_before = log.text().size();
        EXPECT_EQ(dor_door_derive(&door), 0);
        EXPECT_EQ(errors(), before + 1);
        EXPECT_NE(log.text().find(c.message, logged_before), std::string::npos) << c.message;
        EXPECT_EQ(door.head.coef, 7);
        EXPECT_EQ(door.head.laminar, 5);
        if (c.dt_min < 0) continue;  // the two openings have no temperature difference
        DorPl2Data pl2{};
        pl2.head.expt = 0.5f, pl2.head.coef = 7, pl2.height2 = 3;
        pl2.height = c.height, pl2.width = c.width, pl2.cd = c.cd;
        before = errors();
        logged_before = log.text().size();
        EXPECT_EQ(dor_pl2_derive(&pl2), 0);
        EXPECT_EQ(errors(), before + 1);
        EXPECT_NE(log.text().find(c.message, logged_before), std::string::npos) << c.message;
        EXPECT_EQ(pl2.head.coef, 7);
        EXPECT_EQ(pl2.height2, 3);
    }
    // A minimum temperature difference of 0 is a door open both ways at any density difference.
    DorData door{};
    door.head.expt = 0.5f, door.height = 2, door.width = 0.8f, door.cd = 0.78f;
    EXPECT_EQ(dor_door_derive(&door), 1);
}

TEST_F(ModelTest, TwoWayAndDamperModels) {
    DorData door{};
    door.head.expt = 0.5f, door.height = 2, door.width = 0.8f, door.cd = 0.78f;
    ASSERT_TRUE(dor_door_derive(&door));
    EXPECT_TRUE(near6(door.head.coef, 1.764938));
    EXPECT_TRUE(near6(door.head.laminar, 0.07416686));

    DorPl2Data pl2{};
    pl2.head.expt = 0.5f, pl2.height2 = 0.555556f, pl2.height = 2, pl2.width = 0.8f, pl2.cd = 0.78f;
    ASSERT_TRUE(dor_pl2_derive(&pl2));
    EXPECT_TRUE(near6(pl2.head.coef, 0.8824692));
    EXPECT_TRUE(near6(pl2.head.laminar, 0.01854172));
    EXPECT_TRUE(near6(pl2.height2, 0.444444));

    // Both damper forms use the volume-flow basis; the negative branch takes no part.
    PlrDamperData bd{};
    bd.head.coef = 0.01f, bd.head.expt = 0.5f, bd.coef_neg = 1e-4f, bd.expt_neg = 0.5f;
    ASSERT_TRUE(plr_damper_derive(&bd));
    EXPECT_TRUE(near6(bd.head.laminar, 3.529464e-05));
    PlrData qcn{0, 0.01f, 0.5f}, fcn{0, 0.01f, 0.5f};
    ASSERT_TRUE(plr_power_derive(&qcn, PLR_BASIS_VOLUME));
    ASSERT_TRUE(plr_power_derive(&fcn, PLR_BASIS_MASS));
    EXPECT_FLOAT_EQ(qcn.laminar, bd.head.laminar);
    EXPECT_TRUE(near6(fcn.laminar, 2.434354e-05));
}

TEST_F(ModelTest, QuadraticModels) {
    QfrCrackData crack{};
    crack.length = 2, crack.width = 0.002f, crack.depth = 0.05f, crack.bends = 2;
    ASSERT_TRUE(qfr_crack_derive(&crack));
    EXPECT_TRUE(near6(crack.a, 565.6455));
    EXPECT_TRUE(near6(crack.b, 90835.48));

    QfrTest2Data t{};
    t.dp1 = 4, t.flow1 = 0.019f, t.dp2 = 10, t.flow2 = 0.029f;
    ASSERT_TRUE(qfr_test2_derive(&t));
    EXPECT_NEAR(t.a, -44.6461, 1e-3);
    EXPECT_NEAR(t.b, 13430.13, 0.05);
    EXPECT_EQ(errors(), 0);
}

// Inputs that a file can hold or a dialog leaves, for which a model has no values: each is
// refused with its message and the data keep their values.
TEST_F(ModelTest, DerivationsRefuseInputsWithoutAModel) {
    struct Case {
        const char* name;
        std::function<int()> derive;
        const char* message;
    };
    PlrTest2Data same_dp{};
    same_dp.dp1 = same_dp.dp2 = 4, same_dp.flow1 = 0.01f, same_dp.flow2 = 0.02f, same_dp.head.coef = 7;
    PlrTest2Data same_flow{};
    same_flow.dp1 = 4, same_flow.dp2 = 10, same_flow.flow1 = same_flow.flow2 = 0.01f, same_flow.head.coef = 7;
    PlrTest2Data zero_dp{};
    zero_dp.dp2 = 10, zero_dp.flow1 = 0.01f, zero_dp.flow2 = 0.02f, zero_dp.head.coef = 7;
    PlrTest1Data no_flow{};
    no_flow.dp = 4, no_flow.head.expt = 0.5f, no_flow.head.coef = 7;
    QfrTest2Data q_zero{};
    q_zero.dp1 = 4, q_zero.dp2 = 10, q_zero.flow2 = 0.02f, q_zero.a = 7;
    QfrTest2Data q_same{};
    q_same.dp1 = 4, q_same.dp2 = 4, q_same.flow1 = 0.01f, q_same.flow2 = 0.02f, q_same.a = 7;
    PlrTest2Data near_dp{};
    near_dp.dp1 = 4, near_dp.dp2 = 4.0000005f, near_dp.flow1 = 0.019f, near_dp.flow2 = 0.029f;
    near_dp.head.coef = 7;
    QfrTest2Data q_tiny{};
    q_tiny.dp1 = 4, q_tiny.dp2 = 10, q_tiny.flow1 = 1e-30f, q_tiny.flow2 = 2e-30f, q_tiny.a = 7;
    QfrCrackData q_crack{};
    q_crack.width = 0.002f, q_crack.a = 7;
    PlrLeakData no_leak{};
    no_leak.cd = 0.6f, no_leak.dp_ref = 10, no_leak.head.expt = 0.65f, no_leak.head.coef = 7;
    PlrLeakData no_dp{};
    no_dp.cd = 0.6f, no_dp.area_item = 1e-4f, no_dp.head.expt = 0.65f, no_dp.head.coef = 7;
    PlrShaftData flat{};
    flat.area = 6, flat.perimeter = 10, flat.head.coef = 7;
    PlrStairData crowd{};
    crowd.height = 3, crowd.area = 12.5f, crowd.density = 20, crowd.head.coef = 7;
    PlrOrfcData no_area{};
    no_area.head.expt = 0.5f, no_area.cd = 0.6f, no_area.reynolds = 30, no_area.head.coef = 7;
    DorData shut{};
    shut.head.expt = 0.5f, shut.width = 0.8f, shut.cd = 0.78f, shut.head.coef = 7;
    FanData fan{};
    fan.head.coef = 7;
    const Case cases[] = {
        {"equal pressures", [&] { return plr_test2_derive(&same_dp); }, "The pressures must be different"},
        {"equal flows", [&] { return plr_test2_derive(&same_flow); }, "The flows must be different"},
        {"zero pressure", [&] { return plr_test2_derive(&zero_dp); }, "Pressure differences and flow rates"},
        {"zero test flow", [&] { return plr_test1_derive(&no_flow); }, "Pressure difference and flow rate"},
        {"quadratic zero flow", [&] { return qfr_test2_derive(&q_zero); }, "The flows must not be 0"},
        {"quadratic same dp", [&] { return qfr_test2_derive(&q_same); }, "The pressures must be different"},
        {"nearly equal pressures", [&] { return plr_test2_derive(&near_dp); },
         "The test data give no finite coefficients."},
        {"quadratic overflow", [&] { return qfr_test2_derive(&q_tiny); },
         "The test data give no finite coefficients."},
        {"crack no length", [&] { return qfr_crack_derive(&q_crack); }, "Crack length and width"},
        {"no leakage area", [&] { return plr_leak_derive(&no_leak, 1); },
         "Leakage area must be greater than 0."},
        {"no reference dp", [&] { return plr_leak_derive(&no_dp, 1); }, "Pressure difference must be"},
        {"shaft no height", [&] { return plr_shaft_derive(&flat); }, "Shaft height, area and perimeter"},
        {"stair overcrowded", [&] { return plr_stair_derive(&crowd); }, "give no flow area"},
        {"orifice no area", [&] { return plr_orfc_derive(&no_area); }, "Cannot compute the laminar"},
        {"door no height", [&] { return dor_door_derive(&shut); }, "Height must be greater than 0."},
        {"fan-off no area", [&] { return fan_off_derive(&fan); }, "Equivalent orifice area must be"},
    };
    float kept[] = {same_dp.head.coef, same_flow.head.coef};
    for (auto& c : cases) {
        int before = errors();
        EXPECT_EQ(c.derive(), 0) << c.name;
        EXPECT_EQ(errors(), before + 1) << c.name;
        EXPECT_TRUE(logged(c.message)) << c.name;
    }
    EXPECT_EQ(same_dp.head.coef, kept[0]);
    EXPECT_EQ(same_flow.head.coef, kept[1]);
    EXPECT_EQ(q_zero.a, 7);
    EXPECT_EQ(q_tiny.a, 7);
    EXPECT_EQ(near_dp.head.coef, 7);
    EXPECT_EQ(no_area.head.coef, 7);
    EXPECT_EQ(fan.head.coef, 7);
}

TEST_F(ModelTest, LeakageKindMovesTheArea) {
    FlowElement e{};
    e.type = FE_PLR_LEAK1;
    PlrLeakData d{};
    d.area_item = 3e-4f;
    EXPECT_EQ(plr_leak_kind(&d), 1);
    plr_leak_kind_set(&e, &d, 2, 5e-4f);  // 5 cm2/m
    EXPECT_EQ(e.type, FE_PLR_LEAK2);
    EXPECT_EQ(d.area_item, 0);
    EXPECT_FLOAT_EQ(d.area_length, 5e-4f);
    EXPECT_EQ(plr_leak_kind(&d), 2);
    EXPECT_EQ(plr_leak_area_field(&d, 2), &d.area_length);
    EXPECT_EQ(plr_leak_unit_field(&d, 3), &d.unit_area);
    EXPECT_EQ(plr_leak_category(2), UNITS_PER_UNIT_LENGTH);
    plr_leak_kind_set(&e, &d, 3, 1e-3f);
    EXPECT_EQ(plr_leak_kind(&d), 3);
    EXPECT_EQ(d.area_length, 0);
}

TEST_F(ModelTest, OrificeAreaAndDiameterFollowEachOther) {
    PlrOrfcData d{};
    d.unit_area = 1;
    plr_orfc_area_set(&d, 0.0314159f);
    EXPECT_NEAR(d.diameter, 0.2, 1e-6);
    EXPECT_EQ(d.unit_diameter, 1);
    d.unit_diameter = 2;
    plr_orfc_diameter_set(&d, 0.2f);
    EXPECT_NEAR(d.area, 0.0314159, 1e-7);
    EXPECT_EQ(d.unit_area, 2);
}

double** rows_of(std::vector<std::vector<double>>& m) {
    static std::vector<double*> ptrs;
    ptrs.clear();
    for (auto& r : m) ptrs.push_back(r.data());
    return ptrs.data();
}

TEST_F(ModelTest, GaussSolveScalesPivotsAndSubstitutes) {
    struct Case {
        std::vector<std::vector<double>> m;
        std::vector<double> x;
    };
    std::vector<Case> cases = {
        {{{2, 1, 3}, {4, 1, 5}}, {1, 1}},
        {{{0, 1, 2}, {1, 0, 3}}, {3, 2}},
        {{{1, 1, 1, 6}, {0, 2, 5, -4}, {2, 5, -1, 27}}, {5, 3, -2}},
    };
    for (auto& c : cases) {
        ASSERT_EQ(gauss_solve(rows_of(c.m), (int)c.x.size()), 0);
        for (size_t i = 0; i < c.x.size(); i++) EXPECT_NEAR(c.m[i].back(), c.x[i], 1e-12) << i;
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(ModelTest, GaussSolveReportsSingularSystems) {
    std::vector<std::vector<double>> proportional = {{1, 2, 3}, {2, 4, 6}};
    EXPECT_EQ(gauss_solve(rows_of(proportional), 2), 1);
    EXPECT_TRUE(logged("Zero pivot element, row 1"));
    // A row without coefficients is reported as a zero pivot, not divided by zero.
    std::vector<std::vector<double>> empty_row = {{0, 0, 4}, {0.029, 0.029 * 0.029, 10}};
    EXPECT_EQ(gauss_solve(rows_of(empty_row), 2), 1);
    EXPECT_TRUE(std::isfinite(empty_row[0][2]) && std::isfinite(empty_row[1][2]));
    EXPECT_EQ(errors(), 2);
}

FanData fan_on(const std::vector<float>& flows, double (*curve)(double)) {
    FanData f{};
    for (size_t i = 0; i < flows.size(); i++) {
        f.flow[i] = flows[i];
        f.pressure[i] = f.revised[i] = (float)curve(flows[i]);
    }
    f.count = (int16_t)flows.size();
    f.area = 0.01f;
    f.head.expt = 0.5f;
    return f;
}

double falling(double x) { return 100 - 10 * x - x * x * x; }
double humped(double x) { return 100 + 30 * x - 20 * x * x + 2 * x * x * x; }

TEST_F(ModelTest, FanPerformanceFitsRootAndShutOff) {
    FanData f = fan_on({0, 1, 2, 3, 4}, falling);
    ASSERT_TRUE(fan_performance_accept(&f));
    EXPECT_NEAR(f.a[0], 100, 1e-3);
    EXPECT_NEAR(f.a[1], -10, 1e-3);
    EXPECT_NEAR(f.a[2], 0, 1e-3);
    EXPECT_NEAR(f.a[3], -1, 1e-4);
    EXPECT_NEAR(f.max_flow, 3.9300, 1e-3);  // root of F^3 + 10 F - 100
    EXPECT_NEAR(f.shutoff, 100, 1e-3);
    // The fan dialog's OK: fan-off orifice of 0.01 m2 at Re 100.
    ASSERT_TRUE(fan_curve_accept(&f));
    EXPECT_TRUE(near6(f.head.coef, 0.008485281));
    EXPECT_TRUE(near6(f.head.laminar, 7.199999e-06));
    EXPECT_FLOAT_EQ(f.density, 1.2041f);
    EXPECT_EQ(errors(), 0);
}

TEST_F(ModelTest, FanCurvesThatTurnOrHaveTooFewPointsAreRefused) {
    FanData humps = fan_on({0, 1, 2, 3, 4, 5}, humped);
    float a0 = humps.a[0] = 55;
    EXPECT_EQ(fan_performance_accept(&humps), 0);
    EXPECT_TRUE(
        logged("The fitted curve includes points of contraflecture. Either modify the fan curve or CANCEL."));
    EXPECT_EQ(humps.a[0], a0);
    EXPECT_EQ(fan_curve_accept(&humps), 0);
    EXPECT_EQ(errors(), 2);
    // Three points: no fit, and each OK says so once.
    FanData three = fan_on({0, 1, 2}, falling);
    EXPECT_EQ(fan_performance_accept(&three), 0);
    EXPECT_TRUE(logged("Minimum of 4 points required."));
    EXPECT_EQ(fan_curve_accept(&three), 0);
    EXPECT_TRUE(logged("Minimum of 4 points required: enter the fan's curve with Edit Fan Performance Data."));
    EXPECT_EQ(errors(), 4);
}

TEST_F(ModelTest, NewtonRootIsBounded) {
    const double c[4] = {-100, 10, 0, 1};
    int failed = 1;
    EXPECT_NEAR(poly_newton_root(c, 3, 4.0, 1e-9, 1e-9, &failed), 3.93, 1e-3);
    EXPECT_EQ(failed, 0);
    const double no_root[3] = {1, 0, 1};  // x^2 + 1
    poly_newton_root(no_root, 2, 0.5, 1e-6, 1e-6, &failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(poly_eval(2.0, c, -1), 0.0);
    EXPECT_DOUBLE_EQ(poly_eval(2.0, c, 3), -72.0);
}

TEST_F(ModelTest, FanPointsSortInsertReplaceDelete) {
    FanData f{};
    // Slots in use are those with a flow or a revised pressure; a free slot drops out.
    f.flow[0] = 3, f.revised[0] = 30, f.unit_flow[0] = 2;
    f.flow[2] = 1, f.revised[2] = 10, f.unit_flow[2] = 1;
    f.pressure[4] = 5;  // neither flow nor revised pressure: free
    f.revised[5] = 50;  // flow 0, revised 50: used
    fan_points_sort(&f);
    ASSERT_EQ(f.count, 3);
    EXPECT_EQ((std::vector<float>{f.flow[0], f.flow[1], f.flow[2]}), (std::vector<float>{0, 1, 3}));
    EXPECT_EQ((std::vector<float>{f.revised[0], f.revised[1], f.revised[2]}),
              (std::vector<float>{50, 10, 30}));
    EXPECT_EQ(f.unit_flow[1], 1);
    EXPECT_EQ(f.unit_flow[2], 2);
    for (int i = 3; i < FAN_POINTS; i++) EXPECT_EQ(f.flow[i], 0) << i;

    EXPECT_EQ(fan_point_insert(&f, 2, 22, 21, 3, 1), 2);
    EXPECT_EQ(f.count, 4);
    EXPECT_EQ(f.unit_flow[2], 3);
    EXPECT_EQ(f.unit_revised[2], 1);
    EXPECT_EQ(fan_point_replace(&f, 0, 4, 44, 40), 3);  // moves to the end
    EXPECT_EQ(f.flow[3], 4);
    EXPECT_EQ(fan_point_delete(&f, 0), 0);
    EXPECT_EQ(f.count, 3);
    EXPECT_EQ(f.flow[0], 2);
    EXPECT_EQ(f.flow[3], 0);
    EXPECT_EQ(fan_point_delete(&f, 2), 1);
    while (f.count < FAN_POINTS) fan_point_insert(&f, 10.0f + f.count, 1, 1, 0, 0);
    EXPECT_EQ(fan_point_insert(&f, 99, 1, 1, 0, 0), -1);  // ten points: full
    fan_points_units_set(&f, 4, 2);
    EXPECT_EQ(f.unit_flow[9], 4);
    EXPECT_EQ(f.unit_revised[0], 2);
}

TEST_F(ModelTest, FanPlotData) {
    const float x[] = {1, 2, 3, 4};
    const float y[] = {90, 70, 40, 5};
    const double coef[4] = {100, -10, 0, -1};
    std::vector<double> X(1000), s0(1000), s1(1000);
    int n = 1000;
    fan_curve_plot_data(x, y, 4, coef, 3, X.data(), s0.data(), s1.data(), &n);
    ASSERT_EQ(n, 501);
    // From min(0, 1) = 0 to 4, widened by 0.5 at both ends: -0.5 .. 4.5 in steps of 0.01.
    EXPECT_DOUBLE_EQ(X[0], -0.5);
    EXPECT_NEAR(X[500], 4.5, 1e-9);
    EXPECT_DOUBLE_EQ(s1[0], falling(-0.5));
    int markers = 0;
    for (int j = 0; j < n; j++)
        if (s0[j] != 1e308) {
            markers++;
            EXPECT_GE(X[j], x[markers - 1] - 1e-9);
            EXPECT_EQ(s0[j], y[markers - 1]);
        }
    EXPECT_EQ(markers, 4);
}

struct SplineWork {
    std::vector<float> x = std::vector<float>(SPLINE_POINTS_MAX), y = std::vector<float>(SPLINE_POINTS_MAX);
    SplineData d{0, nullptr, nullptr, 0, 0};
    SplineWork() {
        d.x = x.data();
        d.y = y.data();
    }
};

TEST_F(ModelTest, SplinePointsAddReplaceAndDelete) {
    SplineWork w;
    EXPECT_EQ(spline_point_add(&w.d, 3, 30), 0);
    EXPECT_EQ(spline_point_add(&w.d, 1, 10), 0);
    EXPECT_EQ(spline_point_add(&w.d, 2, 20), 1);
    // An x equal within reals_differ replaces that point's values.
    EXPECT_EQ(spline_point_add(&w.d, 2.0000001f, 25), 1);
    ASSERT_EQ(w.d.count, 3);
    EXPECT_EQ(w.y[1], 25);
    EXPECT_EQ(spline_point_delete(&w.d, 0), 0);
    EXPECT_EQ(w.d.count, 2);
    EXPECT_EQ(w.x[0], 2.0000001f);
    EXPECT_EQ(w.x[2], 0);
    EXPECT_EQ(spline_point_delete(&w.d, 1), 0);
    for (int i = w.d.count; w.d.count < SPLINE_POINTS_MAX; i++) spline_point_add(&w.d, 10.0f + i, (float)i);
    EXPECT_EQ(spline_point_add(&w.d, 1e6f, 1), -1);
}

TEST_F(ModelTest, SplineCheckNeedsFourRisingPoints) {
    SplineWork w;
    const float rising[][2] = {{0, 0}, {1, 0.1f}, {2, 0.25f}, {4, 0.5f}};
    for (int i = 0; i < 3; i++) spline_point_add(&w.d, rising[i][0], rising[i][1]);
    EXPECT_EQ(spline_data_check(&w.d, FE_CSF_FSP), 0);
    EXPECT_TRUE(logged("Minimum of 4 points required."));
    spline_point_add(&w.d, rising[3][0], rising[3][1]);
    EXPECT_EQ(spline_data_check(&w.d, FE_CSF_FSP), 1);
    EXPECT_EQ(errors(), 1);

    // A curve that falls on a segment is listed per segment.
    SplineWork bad;
    const float wavy[][2] = {{0, 0}, {1, 1}, {2, 0.5f}, {3, 2}, {4, 3}};
    for (auto& p : wavy) spline_point_add(&bad.d, p[0], p[1]);
    EXPECT_EQ(spline_data_check(&bad.d, FE_CSF_QSP), 0);
    EXPECT_TRUE(logged("Unacceptable curve fit.\n  seg   1: y' = 0"));
}

TEST_F(ModelTest, SplineCheckMessageStaysWithin256Characters) {
    SplineWork w;
    for (int i = 0; i < 60; i++) spline_point_add(&w.d, (float)i, i % 2 ? 1.0f : 0.0f);  // zigzag
    EXPECT_EQ(spline_data_check(&w.d, FE_CSF_FSP), 0);
    std::string all = log.text();
    size_t at = all.find("Unacceptable curve fit.");
    ASSERT_NE(at, std::string::npos);
    size_t segs = 0;
    for (size_t p = all.find("  seg", at); p != std::string::npos; p = all.find("  seg", p + 1)) segs++;
    // 23 characters, then pieces of 18 or 19: at most 12 fit in 256.
    EXPECT_GT(segs, 5u);
    EXPECT_LE(23 + segs * 18, 256u);
}

TEST_F(ModelTest, SplinePlotHighlightsFlaggedSegments) {
    SplineWork w;
    const float wavy[][2] = {{0, 0}, {1, 1}, {2, 0.5f}, {3, 2}, {4, 3}};
    for (auto& p : wavy) spline_point_add(&w.d, p[0], p[1]);
    auto plot = std::make_unique<SplinePlotData>();
    ASSERT_EQ(spline_plot_data(&w.d, FE_CSF_FSP, plot.get()), 0);
    EXPECT_EQ(plot->count, 1001);
    EXPECT_EQ(plot->series, 4);
    EXPECT_DOUBLE_EQ(plot->x[0], 0);
    EXPECT_NEAR(plot->x[1000], 4, 1e-9);
    int markers = 0, flagged_points = 0, flagged_curve = 0;
    for (int j = 0; j < plot->count; j++) {
        if (plot->y[0][j] != 1e308) markers++;
        if (plot->y[2][j] != 1e308) flagged_points++;
        if (plot->y[3][j] != 1e308) flagged_curve++;
    }
    EXPECT_EQ(markers, 5);
    EXPECT_GE(flagged_points, 1);
    EXPECT_GE(flagged_curve, 250);  // at least one whole segment of 250 grid steps
    // Too few points: nothing to draw.
    w.d.count = 3;
    EXPECT_EQ(spline_plot_data(&w.d, FE_CSF_FSP, plot.get()), 1);
}

// The spline through (0, 0), (1, 1), (2, 4) and (3, 9): the line u on the first piece,
// 1 + t + 2 t^2 (t = u - 1) on the second, the line 4 + 5 (u - 2) on the last and beyond.
double square_points_spline(double u) {
    if (u <= 1) return u;
    if (u <= 2) return 1 + (u - 1) + 2 * (u - 1) * (u - 1);
    return 4 + 5 * (u - 2);
}

// A cubic-spline element's flow follows the spline of its points, of every kind: the flow of
// the pressure drop, or the flow at which the pressure drop's curve reaches it (a volume flow
// times the density), with the slope of that law; and it is the curve the dialog draws, which
// it plots in other units.
TEST_F(ModelTest, SplineElementFlowFollowsTheDialogsSpline) {
    const double rho = 1.15;
    struct Kind {
        int type;
        double xs, ys;  // x and y of point i: i xs, i^2 ys (SI)
    };
    const Kind kinds[] = {
        {FE_CSF_FSP, 10, 0.01}, {FE_CSF_QSP, 10, 0.01}, {FE_CSF_PSF, 0.1, 10}, {FE_CSF_PSQ, 0.1, 10},
        {FE_DCT_FSP, 10, 0.01}, {FE_DCT_QSP, 10, 0.01}, {FE_DCT_PSF, 0.1, 10}, {FE_DCT_PSQ, 0.1, 10},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type);
        SplineWork w;
        for (int i = 0; i < 4; i++) spline_point_add(&w.d, (float)(i * k.xs), (float)(i * i * k.ys));
        w.d.unit_x = 1;
        w.d.unit_y = 1;
        const int xc = spline_x_category(k.type), yc = spline_y_category(k.type);
        const double volume =
            xc == UNITS_VOLUMETRIC_FLOW_RATE || yc == UNITS_VOLUMETRIC_FLOW_RATE ? rho : 1.0;
        const bool of_pressure = xc == UNITS_PRESSURE_DIFFERENCE;
        // Between the points (1.25 and 1.5 where straight lines give 1.75 and 2.5), on the end
        // pieces and beyond them.
        for (double u : {-0.5, 0.5, 1.25, 1.5, 1.8, 2.5, 3.5}) {
            SCOPED_TRACE(u);
            const double x = u * k.xs, y = square_points_spline(u) * k.ys;
            double slope, s1, s2;
            const double dP = of_pressure ? x : y, flow = (of_pressure ? y : x) * volume;
            // The points hold single-precision values.
            EXPECT_NEAR(spline_element_flow(k.type, &w.d, dP, rho, &slope), flow, 1e-6 * std::fabs(flow));
            const double h = 1e-6 * k.xs;
            const double quotient = (spline_element_flow(k.type, &w.d, dP + h, rho, &s1) -
                                     spline_element_flow(k.type, &w.d, dP - h, rho, &s2)) /
                                    (2 * h);
            EXPECT_NEAR(slope, quotient, 1e-5 * quotient);
        }
        // The dialog's curve, drawn in its display units, is the run's.
        auto plot = std::make_unique<SplinePlotData>();
        ASSERT_EQ(spline_plot_data(&w.d, k.type, plot.get()), 0);
        for (int j = 0; j < plot->count; j += 37) {
            const double x = units_convert(plot->x[j], 0, xc, 1), y = units_convert(plot->y[1][j], 0, yc, 1);
            double slope;
            if (of_pressure)
                EXPECT_NEAR(spline_element_flow(k.type, &w.d, x, rho, &slope), y * volume,
                            1e-6 * 9 * k.ys * volume);
            else
                EXPECT_NEAR(spline_element_flow(k.type, &w.d, y, rho, &slope), x * volume,
                            1e-6 * 3 * k.xs * volume);
        }
    }
}

// The spline dialog: answers `answer` after adding the points of `points`.
int spline_answer = 1;
std::vector<std::pair<float, float>> spline_points;
int spline_type_seen = -1;
int spline_dialog(FlowElement* e, FlowElement**, void*, int type) {
    spline_type_seen = type;
    auto* d = static_cast<SplineData*>(e->data);
    for (auto& p : spline_points) spline_point_add(d, p.first, p.second);
    d->unit_x = 1;
    return spline_answer;
}

TEST_F(ModelTest, SplineNewAndEditMakeBlocksOnlyOnOk) {
    spline_dialog_hook = spline_dialog;
    FlowElement e{};
    spline_answer = 2;
    spline_points = {{0, 0}, {1, 1}, {2, 2}, {3, 4}};
    int32_t net = heap_allocated - heap_freed;
    EXPECT_EQ(csf_new(&e, &afe_list, nullptr, FE_CSF_QSP), 2);
    EXPECT_EQ(e.data, nullptr);
    EXPECT_EQ(project_pool, nullptr);
    EXPECT_EQ(heap_allocated - heap_freed, net);  // working arrays freed

    spline_answer = 1;
    ASSERT_EQ(csf_new(&e, &afe_list, nullptr, FE_CSF_QSP), 1);
    EXPECT_EQ(e.type, FE_CSF_QSP);
    auto* d = static_cast<SplineData*>(e.data);
    ASSERT_EQ(d->count, 4);
    EXPECT_EQ(d->y[3], 4);
    EXPECT_EQ(d->unit_x, 1);

    // Edit: Cancel keeps the block; OK gives a new block with the old points and the new.
    spline_points = {{5, 9}};
    spline_answer = 2;
    EXPECT_EQ(csf_edit(&e, &afe_list, nullptr, FE_CSF_QSP), 2);
    EXPECT_EQ(e.data, d);
    EXPECT_EQ(d->count, 4);
    spline_answer = 1;
    EXPECT_EQ(csf_edit(&e, &afe_list, nullptr, FE_CSF_QSP), 1);
    auto* d2 = static_cast<SplineData*>(e.data);
    EXPECT_NE(d2, d);
    ASSERT_EQ(d2->count, 5);
    EXPECT_EQ(d2->x[4], 5);
    EXPECT_EQ(d->count, 4);  // the former block is left as it was

    // A duct spline keeps the shape of the data it had.
    FlowElement duct{};
    duct.type = FE_DCT_PSQ;
    DuctSplineData page{};
    page.shape.flow_area = 0.123f;
    duct.data = &page;
    spline_points = {{0, 0}, {1, 1}, {2, 2}, {3, 4}};
    library_mode = 1;
    ASSERT_EQ(csf_new(&duct, &dfe_lib_list, nullptr, FE_DCT_PSQ), 1);
    EXPECT_EQ(spline_type_seen, FE_DCT_PSQ);
    auto* block = static_cast<DuctSplineData*>(duct.data);
    EXPECT_EQ(block->shape.flow_area, 0.123f);
    ASSERT_NE(library_pool, nullptr);
    auto inside = [](const void* p, const PoolBlock* b) {
        auto* c = reinterpret_cast<const char*>(b);
        return p >= c && p < c + b->size;
    };
    EXPECT_TRUE(inside(block, library_pool));
    EXPECT_TRUE(inside(block->spline.x, library_pool));

    // More points than the working arrays hold are refused.
    SplineData huge{300, nullptr, nullptr, 0, 0};
    FlowElement big{};
    big.type = FE_CSF_FSP;
    big.data = &huge;
    EXPECT_EQ(csf_edit(&big, &afe_list, nullptr, FE_CSF_FSP), 0);
    EXPECT_EQ(errors(), 1);
}

TEST_F(ModelTest, SuperElementNodes) {
    FlowElement a{}, b{};
    std::strcpy(a.name, "a");
    std::strcpy(b.name, "b");
    SuperAfeHead head{nullptr, 0};
    EXPECT_EQ(super_afe_check(&head), 0);
    super_afe_node_add(&head, &a, 1.5f, 1, 1);
    EXPECT_EQ(super_afe_check(&head), 0);
    EXPECT_TRUE(logged("A super air flow element requires at least 2 sub elements."));
    // A second schedulable node takes the mark; the same element may come twice.
    super_afe_node_add(&head, &a, 3.0f, 0, 1);
    EXPECT_EQ(head.first->schedulable, 0);
    EXPECT_EQ(head.first->next->schedulable, 1);
    EXPECT_EQ(super_afe_check(&head), 1);
    char line[64];
    super_afe_line(head.first, 0, line, sizeof line);
    EXPECT_STREQ(line, "1.5\tN\tY\ta");
    super_afe_line(head.first->next, 1, line, sizeof line);  // ft
    EXPECT_STREQ(line, "9.8425\tY\tN\ta");

    EXPECT_EQ(super_afe_node_replace(&head, 1, &b, 2.0f, 1, 0), 1);
    EXPECT_EQ(head.first->next->element, &b);
    EXPECT_EQ(super_afe_node_count(&head), 2);
    EXPECT_EQ(super_afe_node_delete(&head, 1), 0);  // the new last line
    EXPECT_EQ(super_afe_node_delete(&head, -1), -1);
    EXPECT_EQ(head.first, nullptr);
    EXPECT_EQ(super_afe_node_replace(&head, 0, &b, 0, 0, 0), 0);
}

TEST_F(ModelTest, ReaderRecomputesOrificeAndDuctValues) {
    FlowElement e{};
    std::strcpy(e.name, "orf");
    PlrOrfcData d{};
    d.head.coef = 0.008485281f, d.head.expt = 0.5f, d.area = 0.01f, d.diameter = 9, d.reynolds = 30;
    e.type = FE_PLR_ORFC;
    e.data = &d;
    ASSERT_TRUE(flow_element_read_derive(&e));
    EXPECT_TRUE(near6(d.diameter, std::sqrt(1.27324 * 0.01)));
    EXPECT_NEAR(d.head.laminar, 2.708112e-05, 2.708112e-05 * 1e-4);
    // An orifice of no area read from a file is reported with the element's name.
    d.area = 0;
    EXPECT_EQ(flow_element_read_derive(&e), 0);
    EXPECT_TRUE(logged("Cannot compute the laminar coefficient of element orf"));
}

}  // namespace
