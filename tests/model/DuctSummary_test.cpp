// The duct sheet's summaries: rows of each model, the shape rows, the leakage class in SI and
// IP terms (stored into the element) and "n/a" for a segment without values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "TestSupport.h"
#include "core/Units.h"
#include "elements/DctElmt.h"
#include "elements/FlowElement.h"
#include "model/DuctSummary.h"
#include "model/Ducts.h"

namespace {

struct DuctSummaryTest : ::testing::Test {
    ReporterReset reporter;
    alignas(8) unsigned char data[512] = {};
    FlowElement e{};
    void make(int type) {
        std::memset(data, 0, sizeof data);
        duct_element_defaults(type, data);
        e.type = (int16_t)type;
        e.data = data;
    }
};

TEST_F(DuctSummaryTest, EachModelHasItsNameFormulaAndRows) {
    struct Case {
        int type;
        const char* name;
        const char* formula;
        const char* first_label;
    } cases[] = {
        {FE_DCT_DWC, "Darcy-Colebrook resistance", "", "Roughness"},
        {FE_DCT_PLR, "Orifice resistance model", "", "Cross sectional area"},
        {FE_DCT_FCN, "Powerlaw model - Mass flow", "F = C(dP)^n", "Flow coefficient (C)"},
        {FE_DCT_QCN, "Powerlaw model - Volume flow", "Q = C(dP)^n", "Flow coefficient (C)"},
        {FE_DCT_FAN, "Fan element", "Cubic polynomial fit", "Fan-off Conditions"},
        {FE_DCT_CMF, "Constant mass flow", "", "Design maximum flow rate"},
        {FE_DCT_CVF, "Constant volume flow", "", "Design maximum flow rate"},
        {FE_DCT_BDQ, "Backdraft damper - Volume flow", "Q = C(dP)^n", "dP > 0"},
        {FE_DCT_BDF, "Backdraft damper - Mass flow", "F = C(dP)^n", "dP > 0"},
        {FE_DCT_FSP, "Cubic Spline Fit", "F vs P", "Shape"},
        {FE_DCT_PSQ, "Cubic Spline Fit", "P vs Q", "Shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.type);
        DuctSummaryText t;
        duct_element_summary_text(&e, &t);
        EXPECT_EQ(t.type, c.name);
        EXPECT_EQ(t.formula, c.formula);
        EXPECT_EQ(t.labels.substr(0, std::strlen(c.first_label)), c.first_label);
        EXPECT_NE(t.labels.find("Shape\n  Diameter\nLeakage rate\n  at dP static of\nLeakage class\n"),
                  std::string::npos);
    }
    e.type = 5;
    DuctSummaryText t;
    duct_element_summary_text(&e, &t);
    EXPECT_EQ(t.type, "INVALID TYPE");
    EXPECT_EQ(t.labels, "");
    duct_element_summary_text(nullptr, &t);
    EXPECT_EQ(t.type + t.labels + t.values + t.units, "");
}

TEST_F(DuctSummaryTest, LeakageClassUsesTheUnitSystemOfTheRate) {
    struct Case {
        int16_t system;
        float rate, dp;
        double k;
        const char* label;
    } cases[] = {
        {0, 2.0f, 250.0f, 1000.0, "SI"},
        {1, 2.0f, 250.0f, 710.37, "IP"},
        {0, 2.0f, 0.0f, 0.0, "SI"},  // no pressure: no class, not a division by zero
    };
    for (const Case& c : cases) {
        make(FE_DCT_DWC);
        DuctShape* s = duct_shape_of(&e);
        s->leakage_units = c.system;
        s->leakage_rate = c.rate;
        s->leakage_dp = c.dp;
        DuctSummaryText t;
        duct_element_summary_text(&e, &t);
        const double expected = c.dp > 0 ? c.rate * c.k / std::pow(c.dp, 0.65) : 0.0;
        EXPECT_NEAR(s->leakage_class, expected, 1e-4 * (expected + 1));
        EXPECT_EQ(t.units.substr(t.units.rfind('\n', t.units.size() - 2) + 1), std::string(c.label) + "\n");
        EXPECT_TRUE(std::isfinite(s->leakage_class));
    }
}

TEST_F(DuctSummaryTest, SegmentWithoutValuesShowsNotAvailable) {
    DuctSegment d;
    duct_init(&d, 144);
    DuctSummaryText t;
    EXPECT_EQ(duct_segment_summary_text(&d, &t), 0);
    EXPECT_EQ(t.values, "n/a");
    EXPECT_EQ(t.units, "n/a");
    make(FE_DCT_FCN);
    d.element = &e;
    d.len = 2.0f;
    EXPECT_EQ(duct_segment_summary_text(&d, &t), 1);
    DuctShape* s = duct_shape_of(&e);
    char first[32];
    std::snprintf(first, sizeof first, "%.3g\n", (double)(2.0f * s->flow_area));
    EXPECT_EQ(t.values.substr(0, std::strlen(first)), first);
    EXPECT_EQ(t.units.substr(0, t.units.find('\n')), units_name(UNITS_VOLUME, 0));
}

}  // namespace
