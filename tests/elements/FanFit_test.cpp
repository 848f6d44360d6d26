// The fan curve's OK never stores coefficients or a free-delivery flow that a float cannot hold.
#include "elements/AfeModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ElementWorld.h"
#include "TestSupport.h"

namespace {

struct FanFitTest : ElementTest {};

// Points on k (100 - 10 F/s - (F/s)^3): the scales set the size of the coefficients.
FanData fan_scaled(double s, double k) {
    FanData f{};
    const double at[] = {0.5, 1, 2, 3, 3.5};
    for (int i = 0; i < 5; i++) {
        double u = at[i];
        f.flow[i] = (float)(u * s);
        f.pressure[i] = f.revised[i] = (float)(k * (100 - 10 * u - u * u * u));
    }
    f.count = 5;
    f.area = 0.01f;
    return f;
}

TEST_F(FanFitTest, CoefficientsBeyondFloatAreRefusedAndNothingIsStored) {
    struct Case {
        double scale, pressure;
        bool accepted;
    } cases[] = {{1.0, 1.0, true}, {1e-3, 1.0, true}, {1e-2, 3e36, false}};
    for (const Case& c : cases) {
        FanData f = fan_scaled(c.scale, c.pressure);
        f.a[0] = f.a[1] = f.a[2] = f.a[3] = 7.0f;
        f.max_flow = f.shutoff = 7.0f;
        int ok = fan_performance_accept(&f);
        EXPECT_EQ(ok, c.accepted ? 1 : 0) << c.scale;
        for (float a : f.a) EXPECT_TRUE(std::isfinite(a)) << c.scale;
        EXPECT_TRUE(std::isfinite(f.max_flow) && std::isfinite(f.shutoff)) << c.scale;
        if (c.accepted) {
            EXPECT_NEAR(f.max_flow / c.scale, 3.9300, 1e-3) << c.scale;
        } else {
            EXPECT_EQ(f.a[3], 7.0f);
            EXPECT_EQ(f.max_flow, 7.0f);
            EXPECT_TRUE(logged("The fan curve cannot be fitted to these points.")) << log.text();
            EXPECT_EQ(fan_curve_accept(&f), 0);
        }
    }
}

TEST_F(FanFitTest, FanOffOrificeOfTheEquivalentArea) {
    // C = 0.8485281372 A; Ft = 100 mu A / (sqrt(A) rho); dPt = (Ft sqrt(rho) / C)^2; CL = Ft mu / dPt.
    struct Case {
        float area;
        double coef, laminar;
    } cases[] = {
        {1e-4f, 8.485281e-05, 7.199999e-09},
        {0.01f, 0.008485281, 7.199999e-06},
        {0.5f, 0.4242641, 0.002545584},
        {2.0f, 1.697056, 0.02036467},
    };
    for (const Case& c : cases) {
        FanData f{};
        f.area = c.area;
        ASSERT_EQ(fan_off_derive(&f), 1);
        EXPECT_NEAR(f.head.coef, c.coef, 2e-6 * c.coef) << c.area;
        EXPECT_NEAR(f.head.laminar, c.laminar, 2e-5 * c.laminar) << c.area;
        EXPECT_FLOAT_EQ(f.density, 1.2041f);
    }
    FanData none{};
    EXPECT_EQ(fan_off_derive(&none), 0);
    EXPECT_EQ(none.head.coef, 0.0f);
}

}  // namespace
