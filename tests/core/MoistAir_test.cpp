// Saturation pressure, its inverse and the humidity conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MoistAir.h"

TEST(MoistAir, SaturationPressureMatchesPublishedTables) {
    // Psychrometric table values (ice below 0 °C), Pa.
    struct Case {
        float t, p;
    };
    const Case cases[] = {
        {233.15f, 12.84f},  {253.15f, 103.26f}, {273.15f, 611.15f}, {273.16f, 611.66f},
        {283.15f, 1228.2f}, {293.15f, 2339.2f}, {303.15f, 4246.7f}, {323.15f, 12351.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(psat_water(0, c.t), c.p, 5e-4 * c.p) << c.t;
}

TEST(MoistAir, IceBelowTheTriplePointWaterFromIt) {
    EXPECT_NEAR(psat_water(0, 273.16f), 611.657f, 0.002f);
    EXPECT_NEAR(psat_water(0, 273.15f), 611.153f, 0.002f);
    // Over ice the pressure is lower than over supercooled water just below the triple point.
    EXPECT_LT(psat_water(0, 273.15f), psat_water(0, 273.16f) - 0.4f);
}

TEST(MoistAir, TemperaturesAreClampedToTheRange) {
    EXPECT_EQ(psat_water(0, 150.0f), psat_water(0, 203.0f));
    EXPECT_EQ(psat_water(0, 400.0f), psat_water(0, 373.0f));
    EXPECT_NEAR(psat_water(0, 373.0f), 100877.0f, 5.0f);
}

TEST(MoistAir, InverseStopsAtTheEndsOfTheRange) {
    const float low = psat_water(0, 203.0f), high = psat_water(0, 373.0f);
    struct Case {
        float p, t;
    };
    const Case cases[] = {{0.0f, 203.0f}, {low * 0.5f, 203.0f},  {low, 203.0f},
                          {high, 373.0f}, {high * 2.0f, 373.0f}, {1e9f, 373.0f}};
    for (const Case& c : cases) EXPECT_EQ(psat_water(1, c.p), c.t) << c.p;
}

TEST(MoistAir, InverseRecoversTheTemperature) {
    EXPECT_NEAR(psat_water(1, psat_water(0, 293.15f)), 293.15f, 0.003f);
    EXPECT_NEAR(psat_water(1, 2338.8f), 293.15f, 0.003f);
    EXPECT_NEAR(psat_water(1, 611.657f), 273.16f, 0.003f);
    for (float t = 203.5f; t < 373.0f; t += 3.25f)
        EXPECT_NEAR(psat_water(1, psat_water(0, t)), t, 0.003f) << t;
}

TEST(MoistAir, HumidityRatioFromRelativeHumidity) {
    // 20 °C, 50 %: pw = 0.5 * 2338.8 Pa; W = 0.62472 pw / (101325 - pw)
    const float w = humidity_ratio_from_rh(293.15f, 0.5f, 101325.0f);
    EXPECT_NEAR(w, 0.62472 * 1169.4 / (101325.0 - 1169.4), 2e-7);
    EXPECT_EQ(humidity_ratio_from_rh(293.15f, 0.0f, 101325.0f), 0.0f);
    // Saturated air at 10 °C, 80 kPa: pw = 1228.0 Pa.
    EXPECT_NEAR(humidity_ratio_from_rh(283.15f, 1.0f, 80000.0f), 0.62472 * 1228.0 / (80000.0 - 1228.0), 2e-6);
}

TEST(MoistAir, DewPointOfAHumidityRatio) {
    // The vapour pressure P W / (W + 0.62472) equal to a known saturation pressure.
    struct Case {
        double pw, t;
    };
    const Case cases[] = {{611.657, 273.16}, {2338.8, 293.15}, {103.26, 253.15}};
    for (const Case& c : cases) {
        const double p = 101325.0;
        const float w = (float)(0.62472 * c.pw / (p - c.pw));
        EXPECT_NEAR(dew_point_from_humidity_ratio(w, (float)p), c.t, 0.005) << c.pw;
    }
    EXPECT_EQ(dew_point_from_humidity_ratio(0.0f, 101325.0f), 203.0f);
}

TEST(MoistAir, RelativeHumidityFromMassFraction) {
    // W = 0.0072942 is 50 % at 20 °C and 101325 Pa; x = W / (1 + W).
    const double w = 0.62472 * 1169.4 / (101325.0 - 1169.4);
    EXPECT_NEAR(rh_from_mass_fraction((float)(w / (1 + w)), 293.15f, 101325.0f), 0.5f, 1e-4f);
    EXPECT_EQ(rh_from_mass_fraction(0.0f, 293.15f, 101325.0f), 0.0f);
    // Round trip through the humidity ratio at another state.
    const float w2 = humidity_ratio_from_rh(303.15f, 0.35f, 95000.0f);
    EXPECT_NEAR(rh_from_mass_fraction(w2 / (1 + w2), 303.15f, 95000.0f), 0.35f, 1e-5f);
}

TEST(MoistAir, PureVapourHasTheTotalPressureAsVapourPressure) {
    const float rh = rh_from_mass_fraction(1.0f, 373.0f, 101325.0f);
    EXPECT_FALSE(std::isnan(rh));
    EXPECT_NEAR(rh, 101325.0f / psat_water(0, 373.0f), 1e-6f);
}
