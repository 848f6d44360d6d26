// Duct cross-sections, leakage, duct element defaults and default handlers, values derived
// at the sheet's OK and the values a duct segment gets from its element.
#include "elements/DctElmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ElementWorld.h"
#include "TestSupport.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "elements/AfeModels.h"
#include "model/Ducts.h"
#include "model/ModelList.h"

namespace {

int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }

struct DuctElementTest : ElementTest {};

TEST_F(DuctElementTest, ShapeDefaultsSiAndIp) {
    DuctShape s;
    std::memset(&s, 0x5a, sizeof s);
    duct_shape_defaults(&s);
    EXPECT_EQ(s.shape, DUCT_CIRCLE);
    EXPECT_FLOAT_EQ(s.hydraulic_diameter, 0.2f);
    EXPECT_NEAR(s.perimeter, 0.6283185, 1e-7);
    EXPECT_NEAR(s.flow_area, 0.0314159, 1e-7);
    EXPECT_EQ(s.leakage_rate, 0);
    EXPECT_EQ(s.reserved + s.leakage_class + s.class_ref_dp, 0);
    EXPECT_FLOAT_EQ(s.leakage_dp, 1.0f);
    EXPECT_EQ(s.unit_diameter, 4);  // mm
    EXPECT_EQ(s.unit_minor, 4);
    EXPECT_EQ(s.unit_area, 2);  // cm2
    EXPECT_EQ(s.leakage_units + s.unit_dp, 0);
    default_units = 1;
    duct_shape_defaults(&s);
    EXPECT_FLOAT_EQ(s.leakage_dp, 248.84f);
    EXPECT_EQ(s.unit_diameter + s.unit_perimeter + s.unit_area + s.unit_major + s.unit_minor, 15);
    EXPECT_EQ(s.leakage_units, 1);
    EXPECT_EQ(s.unit_dp, 1);
}

TEST_F(DuctElementTest, GeometryOfEachShape) {
    struct Case {
        int16_t kind;
        float major, minor, perimeter_in, area_in;
        double diameter, perimeter, area;
    };
    const Case cases[] = {
        {DUCT_RECTANGLE, 0.4f, 0.2f, 0, 0, 0.304675, 1.2, 0.08},
        {DUCT_OVAL, 0.5f, 0.2f, 0, 0, 0.330098, 1.2283186, 0.0914159},
        // An oval given with its dimensions swapped is the same oval.
        {DUCT_OVAL, 0.2f, 0.5f, 0, 0, 0.330098, 1.2283186, 0.0914159},
        {DUCT_OTHER, 0, 0, 2.0f, 0.1f, 0.2, 2.0, 0.1},
    };
    for (auto& c : cases) {
        DuctShape s;
        duct_shape_defaults(&s);
        s.major = c.major, s.minor = c.minor;
        if (c.kind == DUCT_OTHER) s.perimeter = c.perimeter_in, s.flow_area = c.area_in;
        ASSERT_TRUE(duct_shape_kind_set(&s, c.kind)) << c.kind;
        EXPECT_NEAR(s.hydraulic_diameter, c.diameter, 2e-6) << c.kind;
        EXPECT_NEAR(s.perimeter, c.perimeter, 1e-6) << c.kind;
        EXPECT_NEAR(s.flow_area, c.area, 1e-7) << c.kind;
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(DuctElementTest, CircleKeepsTheDiameterTheLastShapeLeft) {
    DuctShape s;
    duct_shape_defaults(&s);
    s.major = 0.4f, s.minor = 0.2f;
    ASSERT_TRUE(duct_shape_kind_set(&s, DUCT_RECTANGLE));
    float d = s.hydraulic_diameter;
    ASSERT_TRUE(duct_shape_kind_set(&s, DUCT_CIRCLE));
    EXPECT_EQ(s.hydraulic_diameter, d);
    EXPECT_NEAR(s.perimeter, 3.1415927 * d, 1e-6);
    EXPECT_NEAR(s.flow_area, 3.1415927 * d * d / 4, 1e-7);
}

TEST_F(DuctElementTest, DimensionRowsByShape) {
    DuctShape s;
    duct_shape_defaults(&s);
    DuctDimensionRow r0 = duct_dimension_row(&s, 0), r1 = duct_dimension_row(&s, 1);
    EXPECT_STREQ(r0.label, "Diameter:");
    EXPECT_EQ(r0.value, &s.hydraulic_diameter);
    EXPECT_EQ(r1.value, nullptr);  // " N/A"
    EXPECT_EQ(duct_dimension_set(&s, 1, 0.3f), 0);
    ASSERT_TRUE(duct_dimension_set(&s, 0, 0.3f));
    EXPECT_NEAR(s.flow_area, 0.0706858, 1e-6);
    duct_shape_kind_set(&s, DUCT_OTHER);
    r1 = duct_dimension_row(&s, 1);
    EXPECT_STREQ(r1.label, "Flow area:");
    EXPECT_EQ(r1.category, UNITS_AREA);
    EXPECT_EQ(r1.unit, &s.unit_area);
    ASSERT_TRUE(duct_dimension_set(&s, 1, 0.2f));
    EXPECT_NEAR(s.hydraulic_diameter, 4 * 0.2 / s.perimeter, 1e-6);
    duct_shape_kind_set(&s, DUCT_RECTANGLE);
    EXPECT_STREQ(duct_dimension_row(&s, 0).label, "Width:");
    EXPECT_STREQ(duct_dimension_row(&s, 1).label, "Height:");
    duct_shape_kind_set(&s, DUCT_OVAL);
    EXPECT_STREQ(duct_dimension_row(&s, 0).label, "Major dimension:");
    EXPECT_EQ(errors(), 0);
}

TEST_F(DuctElementTest, DimensionsWithoutACrossSectionAreRefused) {
    DuctShape s;
    duct_shape_defaults(&s);
    ASSERT_TRUE(duct_shape_kind_set(&s, DUCT_OTHER));
    DuctShape before = s;
    EXPECT_EQ(duct_dimension_set(&s, 0, 0.0f), 0);  // a perimeter of 0
    EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);
    // A file may hold a rectangle of no size: switching to it is refused.
    s.major = 0;
    before = s;
    EXPECT_EQ(duct_shape_kind_set(&s, DUCT_RECTANGLE), 0);
    EXPECT_EQ(s.shape, DUCT_OTHER);
    EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);
    EXPECT_EQ(errors(), 2);
    EXPECT_TRUE(logged("The duct dimensions must be greater than 0."));
}

TEST_F(DuctElementTest, LeakageClassRateAndUnitSystem) {
    DuctShape s;
    duct_shape_defaults(&s);
    // SI: 1 L/s/m2 at 10 Pa is class 1000 / 10^0.65.
    s.leakage_rate = 1, s.leakage_dp = 10;
    duct_leakage_update(&s);
    EXPECT_NEAR(s.leakage_class, 223.872, 1e-3);
    EXPECT_FLOAT_EQ(s.class_ref_dp, 1.0f);
    // IP: the stored values stay; class 710.37 / 10^0.65 against 248.84 Pa.
    duct_leakage_units_set(&s, 1);
    EXPECT_EQ(s.unit_dp, 1);
    EXPECT_FLOAT_EQ(s.leakage_rate, 1);
    EXPECT_FLOAT_EQ(s.class_ref_dp, 248.84f);
    EXPECT_NEAR(s.leakage_class, 223.872 * 0.71037, 1e-3);
    duct_leakage_class_set(&s, 1);
    EXPECT_FLOAT_EQ(s.leakage_dp, 248.84f);
    EXPECT_NEAR(s.leakage_rate, 0.0508, 1e-5);
    EXPECT_NEAR(s.leakage_class, 1, 1e-5);
    s.leakage_dp = 0;  // a file may hold it
    duct_leakage_update(&s);
    EXPECT_EQ(s.leakage_class, 0);
}

TEST_F(DuctElementTest, DuctTypeDefaults) {
    struct Case {
        int16_t units;
        int16_t flow_units;
    };
    for (auto c : {Case{0, 2}, Case{1, 5}}) {
        default_units = c.units;
        default_flow_units = c.flow_units;
        alignas(8) unsigned char block[FE_EDIT_BUFFER];
        std::memset(block, 0x5a, sizeof block);
        duct_element_defaults(FE_DCT_DWC, block);
        auto* dwc = reinterpret_cast<DuctDwcData*>(block);
        EXPECT_FLOAT_EQ(dwc->roughness, 9e-5f);
        EXPECT_EQ(dwc->unit_roughness, c.units ? 3 : 4);
        EXPECT_EQ(dwc->diameter + dwc->reserved, 0);
        EXPECT_FLOAT_EQ(dwc->shape.hydraulic_diameter, 0.2f);
        // 0.09 mm, or 0.00354331 in under IP.
        float shown = units_convert(dwc->roughness, 1, UNITS_LENGTH, dwc->unit_roughness);
        EXPECT_NEAR(shown, c.units ? 0.00354331 : 0.09, 1e-6);

        duct_element_defaults(FE_DCT_PLR, block);
        auto* plr = reinterpret_cast<DuctPlrData*>(block);
        EXPECT_FLOAT_EQ(plr->diameter, 0.112838f);
        EXPECT_EQ(plr->unit_area, c.units);
        EXPECT_EQ(plr->shape.leakage_units, c.units);

        duct_element_defaults(FE_DCT_FAN, block);
        auto* fan = reinterpret_cast<DuctFanData*>(block);
        EXPECT_FLOAT_EQ(fan->fan.cutoff, 0.1f);
        EXPECT_EQ(fan->fan.unit_flow[0], c.flow_units);
        EXPECT_EQ(fan->fan.unit_flow[1], 0);
        EXPECT_EQ(fan->fan.unit_pressure[0], c.units);
        EXPECT_EQ(fan->fan.unit_area, c.units);

        duct_element_defaults(FE_DCT_CMF, block);
        EXPECT_EQ(reinterpret_cast<DuctForcedData*>(block)->forced.unit, c.flow_units);
        duct_element_defaults(FE_DCT_CVF, block);
        EXPECT_EQ(reinterpret_cast<DuctForcedData*>(block)->forced.unit, c.units);
        duct_element_defaults(FE_DCT_BDF, block);
        auto* bd = reinterpret_cast<DuctDamperData*>(block);
        EXPECT_FLOAT_EQ(bd->damper.coef_neg, 1e-4f);
        duct_element_defaults(FE_DCT_FSP, block);
        EXPECT_EQ(reinterpret_cast<DuctSplineData*>(block)->spline.count, 0);
    }
}

TEST_F(DuctElementTest, DefaultHandlerGivesDefaultsThenAPoolBlock) {
    FlowElement e{};
    e.type = FE_DCT_DWC;
    DuctDefaultHandler handler = dfe_default_handlers[FE_DCT_DWC - FE_DFE_FIRST];
    ASSERT_NE(handler, nullptr);
    // Editing an element (dfe_defaults_wanted 0): the handler leaves it alone.
    EXPECT_EQ(handler(&e, DFE_NOTICE_CREATE), 1);
    EXPECT_EQ(e.data, nullptr);

    dfe_defaults_wanted = 1;
    library_mode = 1;
    handler(&e, DFE_NOTICE_CREATE);
    ASSERT_NE(e.data, nullptr);
    void* working = e.data;
    static_cast<DuctDwcData*>(working)->roughness = 2e-4f;  // the page edits the working record
    EXPECT_EQ(project_pool, nullptr);
    handler(&e, DFE_NOTICE_OK);
    EXPECT_NE(e.data, working);
    ASSERT_NE(library_pool, nullptr);
    EXPECT_EQ(project_pool, nullptr);
    EXPECT_FLOAT_EQ(static_cast<DuctDwcData*>(e.data)->roughness, 2e-4f);
    EXPECT_EQ(duct_shape_of(&e), &static_cast<DuctDwcData*>(e.data)->shape);
    dfe_defaults_wanted = 0;
}

TEST_F(DuctElementTest, ValuesDerivedAtOk) {
    alignas(8) unsigned char block[FE_EDIT_BUFFER];
    FlowElement e{};
    e.data = block;

    e.type = FE_DCT_DWC;
    duct_element_defaults(FE_DCT_DWC, block);
    ASSERT_TRUE(duct_element_derive(&e));
    auto* dwc = reinterpret_cast<DuctDwcData*>(block);
    EXPECT_NEAR(dwc->rel_roughness, 0.00045, 1e-9);
    EXPECT_FLOAT_EQ(dwc->diameter, 0.2f);
    EXPECT_FLOAT_EQ(dwc->area, dwc->shape.flow_area);

    e.type = FE_DCT_PLR;
    duct_element_defaults(FE_DCT_PLR, block);
    auto* plr = reinterpret_cast<DuctPlrData*>(block);
    duct_plr_area_set(plr, 0.01f);
    EXPECT_NEAR(plr->diameter, 0.112838, 1e-6);
    ASSERT_TRUE(duct_element_derive(&e));
    EXPECT_NEAR(plr->head.coef, 0.008485281, 1e-9);
    EXPECT_NEAR(plr->head.laminar, 2.708112e-05, 2.708112e-05 * 1e-5);

    // The damper pages use the powerlaw pages' bases: Q form basis 0, F form basis 2.
    e.type = FE_DCT_BDF;
    duct_element_defaults(FE_DCT_BDF, block);
    ASSERT_TRUE(duct_element_derive(&e));
    EXPECT_NEAR(reinterpret_cast<DuctDamperData*>(block)->damper.head.laminar, 2.434354e-05, 1e-10);
    e.type = FE_DCT_BDQ;
    ASSERT_TRUE(duct_element_derive(&e));
    EXPECT_NEAR(reinterpret_cast<DuctDamperData*>(block)->damper.head.laminar, 3.529464e-05, 1e-10);

    e.type = FE_DCT_FAN;
    duct_element_defaults(FE_DCT_FAN, block);
    ASSERT_TRUE(duct_element_derive(&e));
    auto* fan = reinterpret_cast<DuctFanData*>(block);
    EXPECT_NEAR(fan->fan.head.coef, 0.008485281, 1e-9);
    EXPECT_FLOAT_EQ(fan->fan.density, 1.2041f);
    EXPECT_EQ(duct_fan_curve_check(&fan->fan), 0);
    EXPECT_TRUE(logged("Valid fan data and curve fit are required."));
    for (int i = 0; i < 4; i++) fan->fan.flow[i] = (float)i, fan->fan.revised[i] = 100.0f - 10 * i;
    fan->fan.count = 4;
    EXPECT_EQ(duct_fan_curve_check(&fan->fan), 1);

    // A Darcy-Colebrook element whose shape has no diameter keeps its values.
    e.type = FE_DCT_DWC;
    duct_element_defaults(FE_DCT_DWC, block);
    dwc->shape.hydraulic_diameter = 0;
    dwc->rel_roughness = 5;
    EXPECT_EQ(duct_element_derive(&e), 0);
    EXPECT_EQ(dwc->rel_roughness, 5);
}

TEST_F(DuctElementTest, PageNameCheck) {
    FlowElement taken{};
    std::strcpy(taken.name, "taken");
    FlowElement* list = &taken;
    FlowElement work{};
    std::strcpy(work.name, "mine");
    struct Case {
        const char* name;
        int accepted;
        size_t boxes;
    };
    const Case cases[] = {
        {"", 0, 1}, {" lead", 0, 2}, {"taken", 0, 2}, {"has blank", 0, 2}, {"mine", 1, 2}, {"new1", 1, 2},
    };
    for (auto& c : cases) {
        EXPECT_EQ(dfe_name_accept(&work, &list, c.name), c.accepted) << c.name;
        EXPECT_EQ(message_box_history().size(), c.boxes) << c.name;
    }
    EXPECT_STREQ(work.name, "new1");
    EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
    EXPECT_EQ(message_box_history()[0].text,
              "Empty element name or leading blank in name not permitted.\nYou can either enter a valid name "
              "or CANCEL.");
    EXPECT_EQ(errors(), 2);  // the used name and the blank, from the name rules
}

struct SegmentTest : DuctElementTest {
    alignas(8) unsigned char block[FE_EDIT_BUFFER] = {};
    FlowElement element{};
    DuctSegment duct{};
    void SetUp() override {
        DuctElementTest::SetUp();
        element.type = FE_DCT_DWC;
        element.data = block;
        duct_element_defaults(FE_DCT_DWC, block);
        duct_element_derive(&element);
        duct.element = &element;
        duct.len = 10;
        duct.sllc = 1.5f;
        duct.unit_length = 1;
    }
    DuctShape* shape() { return duct_shape_of(&element); }
};

TEST_F(SegmentTest, DarcyColebrookSegment) {
    DuctElementValues v;
    ASSERT_EQ(duct_compute_element_values(&duct, &v), 1);
    // F = 30 mu A / D; dP = F^2 (64/30 L / D + sllc) / (2 rho A^2); CL = F mu / (dP rho).
    EXPECT_NEAR(v.laminar, 3.872533e-06, 3.872533e-06 * 1e-5);
    EXPECT_NEAR(v.volume, 0.314159, 1e-6);
    EXPECT_NEAR(v.surface, 6.283185, 1e-5);
    EXPECT_NEAR(v.flow_area, 0.0314159, 1e-7);
    EXPECT_EQ(v.unit_segment, 1);
    // No length and no loss coefficients: the 1e-10 floor, not a division by zero.
    duct.len = 0, duct.sllc = 0;
    ASSERT_EQ(duct_compute_element_values(&duct, &v), 1);
    EXPECT_NEAR(v.laminar, 12.91011, 12.91011 * 1e-5);
    EXPECT_EQ(v.volume, 0);
}

TEST_F(SegmentTest, LeakageOfTheSegment) {
    shape()->leakage_rate = 1;
    shape()->leakage_dp = 10;
    shape()->leakage_units = 1;
    shape()->unit_dp = 1;
    DuctElementValues v;
    ASSERT_EQ(duct_compute_element_values(&duct, &v), 1);
    EXPECT_NEAR(v.leakage_coef, 1.40663e-3, 1e-8);  // 0.001 R surface / dp^0.65
    EXPECT_NEAR(v.leakage_class, 159.032, 1e-3);    // R 710.37 / dp^0.65
    EXPECT_EQ(v.leakage_units, 1);
    EXPECT_EQ(v.unit_dp, 1);
    shape()->leakage_dp = 0;
    ASSERT_EQ(duct_compute_element_values(&duct, &v), 1);
    EXPECT_EQ(v.leakage_coef, 0);
    EXPECT_EQ(v.leakage_class, 0);
}

TEST_F(SegmentTest, OrificeReportsItsOwnAreaAndOtherKindsAreRefused) {
    element.type = FE_DCT_PLR;
    duct_element_defaults(FE_DCT_PLR, block);
    reinterpret_cast<DuctPlrData*>(block)->area = 0.02f;
    DuctElementValues v;
    ASSERT_EQ(duct_compute_element_values(&duct, &v), 1);
    EXPECT_FLOAT_EQ(v.flow_area, 0.02f);
    EXPECT_NEAR(v.volume, 0.314159, 1e-6);  // volume from the shape
    EXPECT_EQ(v.laminar, 0);

    DuctSegment bare{};
    EXPECT_EQ(duct_compute_element_values(&bare, &v), 0);
    EXPECT_EQ(errors(), 0);
    element.type = FE_PLR_ORFC;
    EXPECT_EQ(duct_compute_element_values(&duct, &v), 0);
    EXPECT_TRUE(logged("Invalid element type 0"));

    // A Darcy-Colebrook element read without a flow area gives no laminar coefficient.
    element.type = FE_DCT_DWC;
    duct_element_defaults(FE_DCT_DWC, block);
    EXPECT_EQ(duct_compute_element_values(&duct, &v), 0);
    EXPECT_EQ(errors(), 2);
}

}  // namespace

namespace {

// Colebrook's 1/sqrt(f) = -2 log10(e/3.7 + 2.51/(Re sqrt(f))) by plain substitution.
double colebrook_by_hand(double e, double re) {
    double x = 8;  // 1/sqrt(f)
    for (int i = 0; i < 200; i++) x = -2 * std::log10(e / 3.7 + 2.51 * x / re);
    return 1 / (x * x);
}

// 64/Re to 2300, Colebrook from 3500 (0.3164/Re^0.25 for a smooth duct), the straight blend
// between.
double friction_by_hand(double e, double re) {
    if (re <= 2300) return 64 / re;
    const double t = e > 0 ? colebrook_by_hand(e, re) : 0.3164 / std::pow(re, 0.25);
    if (re >= 3500) return t;
    const double w = (re - 2300) / 1200;
    return w * t + (1 - w) * 64 / re;
}

}  // namespace

// A segment's flow follows the friction factor at its own Reynolds number: the pressure drop
// made by hand for a Reynolds number in the laminar, blended and turbulent ranges (with the
// viscosity of warm and cold air) gives back the flow of that Reynolds number, both ways, with
// the slope of the law.
TEST_F(SegmentTest, DarcyColebrookFlowFollowsTheFrictionFactorAtItsReynoldsNumber) {
    auto* d = reinterpret_cast<DuctDwcData*>(block);
    const double D = 0.2, A = 0.25 * 3.141592653589793 * D * D, L = 10, C = 1.5, rho = 1.2;
    ASSERT_NEAR(d->area, A, 1e-7);
    struct Case {
        double roughness;  // m
        double re;
        double mu;
    };
    const Case cases[] = {
        {9e-5, 300, 1.8e-5},  {9e-5, 2000, 1.8e-5}, {9e-5, 2700, 1.8e-5}, {9e-5, 2900, 1.6e-5},
        {9e-5, 3400, 1.8e-5}, {9e-5, 3600, 1.9e-5}, {9e-5, 2e4, 1.8e-5},  {9e-5, 3e5, 1.8e-5},
        {1e-3, 5e4, 1.8e-5},  {0, 2700, 1.8e-5},    {0, 5e4, 1.8e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roughness " << c.roughness << " Re " << c.re << " mu " << c.mu);
        d->roughness = (float)c.roughness;
        d->rel_roughness = (float)(c.roughness / D);
        const double e = d->rel_roughness;  // as the element holds it
        const double F = c.re * A * c.mu / D;
        const double dP = (friction_by_hand(e, c.re) * L / D + C) * F * F / (2 * rho * A * A);
        double slope = 0;
        const double flow = duct_dwc_flow(d, L, C, dP, rho, c.mu, &slope);
        EXPECT_NEAR(flow, F, 2e-6 * F);
        EXPECT_NEAR(duct_dwc_flow(d, L, C, -dP, rho, c.mu, &slope), -flow, 1e-15);
        // The slope of the law, against its difference quotient.
        double s1, s2;
        const double h = 1e-6 * dP;
        const double quotient = (duct_dwc_flow(d, L, C, dP + h, rho, c.mu, &s1) -
                                 duct_dwc_flow(d, L, C, dP - h, rho, c.mu, &s2)) /
                                (2 * h);
        EXPECT_NEAR(slope, quotient, 1e-5 * quotient);
    }
}

// A segment's flow meets its law to round-off: the loss coefficient of the friction factor at the
// flow's own Reynolds number gives back the pressure drop, smooth and rough, with and without
// other losses, short and long, laminar, blended and turbulent (to a Reynolds number of 1e7).
TEST_F(SegmentTest, DarcyColebrookFlowMeetsItsLawToRoundOff) {
    auto* d = reinterpret_cast<DuctDwcData*>(block);
    const double D = d->diameter, A = d->area, rho = 1.2, mu = 1.8e-5;
    for (double roughness : {0.0, 9e-5, 1e-3})
        for (double L : {0.5, 10.0, 200.0})
            for (double C : {0.0, 1.5, 40.0})
                for (double dP : {1e-3, 0.05, 1.0, 30.0, 2000.0, 1e5}) {
                    SCOPED_TRACE(testing::Message() << "roughness " << roughness << " L " << L << " C " << C
                                                    << " dP " << dP);
                    d->roughness = (float)roughness;
                    d->rel_roughness = (float)(roughness / D);
                    double slope = 0;
                    const double F = duct_dwc_flow(d, L, C, dP, rho, mu, &slope);
                    const double re = F * D / (A * mu);
                    const double back = duct_dwc_loss(d, L, C, re, nullptr) * F * F / (2 * rho * A * A);
                    EXPECT_NEAR(back, dP, 1e-12 * dP) << "Re " << re;
                    EXPECT_GT(slope, 0);
                }
}

// Across the blend from 2300 to 3500, where the flow is found by steps on the Reynolds number, the
// pressure drop of the law solved from scratch at a Reynolds number gives back that Reynolds number
// to round-off, and the slope of the law there: at its ends and densely between, smooth to very
// rough, with Colebrook's law alone meeting the drop below 2300, within the blend or not at all.
TEST_F(SegmentTest, DarcyColebrookFlowAcrossTheBlendIsTheLawsToRoundOff) {
    auto* d = reinterpret_cast<DuctDwcData*>(block);
    const double D = d->diameter, A = d->area, rho = 1.2, mu = 1.8e-5;
    std::vector<double> res = {2300.000001, 2300.001, 2300.5, 3499.5, 3499.999, 3499.999999};
    for (double re = 2303.7; re < 3500; re += 11.3) res.push_back(re);
    for (double roughness : {0.0, 9e-5, 1e-3, 0.02})
        for (double L : {0.5, 10.0, 200.0})
            for (double C : {0.0, 1.5, 40.0})
                for (double re : res) {
                    SCOPED_TRACE(testing::Message()
                                 << "roughness " << roughness << " L " << L << " C " << C << " Re " << re);
                    d->roughness = (float)roughness;
                    d->rel_roughness = (float)(roughness / D);
                    double dk = 0;
                    const double k = duct_dwc_loss(d, L, C, re, &dk);
                    const double F = re * A * mu / D, dP = k * F * F / (2 * rho * A * A);
                    double slope = 0;
                    EXPECT_NEAR(duct_dwc_flow(d, L, C, dP, rho, mu, &slope), F, 1e-13 * F);
                    // dF/ddP = (A mu / D) (2 rho D^2 / mu^2) / (d(K Re^2)/dRe).
                    const double law = A * mu / D * 2 * rho * D * D / (mu * mu) / (dk * re * re + 2 * k * re);
                    EXPECT_NEAR(slope, law, 1e-8 * law);
                }
}

// Without length and losses the segment keeps the loss 1e-3, and without length it is the
// orifice law of its losses, straight below 1e-4 Pa; no flow without a diameter.
TEST_F(SegmentTest, DarcyColebrookWithoutLength) {
    auto* d = reinterpret_cast<DuctDwcData*>(block);
    const double A = d->area, rho = 1.2, mu = 1.8e-5;
    double slope;
    EXPECT_NEAR(duct_dwc_flow(d, 0, 2, 8, rho, mu, &slope), A * std::sqrt(2 * rho * 8 / 2), 1e-9);
    EXPECT_NEAR(duct_dwc_flow(d, 0, 0, 8, rho, mu, &slope), A * std::sqrt(2 * rho * 8 / 1e-3), 1e-7);
    const double at = duct_dwc_flow(d, 0, 2, 1e-4, rho, mu, &slope);
    EXPECT_NEAR(duct_dwc_flow(d, 0, 2, 0.5e-4, rho, mu, &slope), 0.5 * at, 1e-15);
    EXPECT_NEAR(slope, at / 1e-4, 1e-9);
    d->diameter = 0;
    d->shape.hydraulic_diameter = 0;
    EXPECT_EQ(duct_dwc_flow(d, 10, 2, 8, rho, mu, &slope), 0);
}
