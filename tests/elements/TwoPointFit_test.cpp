// Two-point test data: points that give no model are refused with a message and nothing is stored.
#include "elements/AfeModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ElementWorld.h"
#include "TestSupport.h"

namespace {

struct TwoPointTest : ElementTest {};

TEST_F(TwoPointTest, QuadraticTestDataRefusedOrStoredFinite) {
    struct Case {
        float dp1, flow1, dp2, flow2;
        const char* message;  // null: accepted
        double a, b;          // dP = a F + b F^2
    } cases[] = {
        {2, 1, 8, 2, nullptr, 0, 2},
        {3, 1, 10, 2, nullptr, 1, 2},
        {1, 1, 1, 2, "The pressures must be different", 0, 0},
        {1, 1, 2, 1, "The flows must be different", 0, 0},
        {1, 0, 2, 1, "The flows must not be 0", 0, 0},
        {1, 1e-20f, 3, 2e-20f, "The test data give no finite coefficients.", 0, 0},
    };
    for (const Case& c : cases) {
        QfrTest2Data d{};
        d.a = d.b = 5.0f;
        d.dp1 = c.dp1, d.flow1 = c.flow1, d.dp2 = c.dp2, d.flow2 = c.flow2;
        int ok = qfr_test2_derive(&d);
        EXPECT_TRUE(std::isfinite(d.a) && std::isfinite(d.b)) << c.dp1 << " " << c.flow1;
        if (!c.message) {
            EXPECT_EQ(ok, 1);
            EXPECT_NEAR(d.a, c.a, 1e-5);
            EXPECT_NEAR(d.b, c.b, 1e-5);
        } else {
            EXPECT_EQ(ok, 0) << c.message;
            EXPECT_TRUE(logged(c.message)) << c.message;
            EXPECT_EQ(d.a, 5.0f);
            EXPECT_EQ(d.b, 5.0f);
        }
    }
}

TEST_F(TwoPointTest, PowerlawTestDataRefusedWithoutAnExponent) {
    struct Case {
        float dp1, flow1, dp2, flow2;
        bool accepted;
        double n;
    } cases[] = {
        {1, 0.1f, 4, 0.2f, true, 0.5}, {10, 1, 1000, 10, true, 0.5},
        {4, 0.1f, 4, 0.2f, false, 0},  // equal pressures
        {1, 0.1f, 4, 0.1f, false, 0},  // equal flows
        {1, 0.2f, 4, 0.1f, false, 0},  // flow falls as the pressure rises
        {0, 0.1f, 4, 0.2f, false, 0},  // zero pressure
    };
    for (const Case& c : cases) {
        PlrTest2Data d{};
        d.head.coef = d.head.expt = d.head.laminar = 5.0f;
        d.dp1 = c.dp1, d.flow1 = c.flow1, d.dp2 = c.dp2, d.flow2 = c.flow2;
        int ok = plr_test2_derive(&d);
        EXPECT_EQ(ok, c.accepted ? 1 : 0) << c.dp1 << " " << c.flow1 << " " << c.dp2 << " " << c.flow2;
        EXPECT_TRUE(std::isfinite(d.head.coef) && std::isfinite(d.head.expt) &&
                    std::isfinite(d.head.laminar));
        if (c.accepted) {
            EXPECT_NEAR(d.head.expt, c.n, 1e-5);
        } else {
            EXPECT_EQ(d.head.expt, 5.0f);
            EXPECT_EQ(d.head.coef, 5.0f);
        }
    }
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 4);
}

}  // namespace
