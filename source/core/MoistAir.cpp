// Moist-air properties from the Hyland-Wexler saturation pressure correlations.
#include "core/MoistAir.h"

#include <cmath>

namespace {

constexpr long double TRIPLE_POINT = 273.16L;

float psat_of_temperature(float x) {
    long double t = x;
    if (t < MOIST_T_MIN) t = MOIST_T_MIN;
    if (t > MOIST_T_MAX) t = MOIST_T_MAX;
    long double ln_p;
    if (t < TRIPLE_POINT)
        ln_p = -5674.5359L / t + 6.3925247L - 0.009677843L * t + 6.2215701e-7L * t * t +
               2.0747825e-9L * t * t * t - 9.484024e-13L * t * t * t * t + 4.1635019L * std::log(t);
    else
        ln_p = -5800.2206L / t + 1.3914993L - 0.048640239L * t + 4.1764768e-5L * t * t -
               1.4452093e-8L * t * t * t + 6.5459673L * std::log(t);
    return (float)std::exp(ln_p);
}

// Temperature whose saturation pressure is p: bracketed false position with the Illinois
// halving, in single precision.
float temperature_of_psat(float p) {
    float a = MOIST_T_MIN, b = MOIST_T_MAX, tol = 1e-5f;
    float fa = psat_of_temperature(a) - p;
    if (fa >= 0.0f) return a;
    float fb = psat_of_temperature(b) - p;
    if (fb <= 0.0f) return b;
    float f_prev = fa;
    float m = 0.5f * (a + b);
    while (b - a > tol) {
        const float f_old = f_prev;
        const float x = (fb * a - fa * b) / (fb - fa);
        const float fx = psat_of_temperature(x) - p;
        f_prev = fx;
        if (fx == 0.0f) return x;
        if (fa * fx > 0.0f) {
            a = x;
            fa = fx;
            if (f_old * fx > 0.0f) fb *= 0.5f;
        } else {
            b = x;
            fb = fx;
            if (f_old * fx > 0.0f) fa *= 0.5f;
        }
        m = 0.5f * (a + b);
        tol = std::fabs(m) < 1.0f ? 1e-5f : 1e-5f * std::fabs(m);
    }
    return m;
}

}  // namespace

float psat_water(int inverse, float x) { return inverse ? temperature_of_psat(x) : psat_of_temperature(x); }

float dew_point_from_humidity_ratio(float w, float p) {
    const long double pw = (long double)p * w / ((long double)w + MOIST_MOLAR_RATIO);
    return psat_water(1, (float)pw);
}

float humidity_ratio_from_rh(float t, float rh, float p) {
    const float pw = (float)((long double)rh * psat_water(0, t));
    return (float)((long double)MOIST_MOLAR_RATIO * pw / ((long double)p - pw));
}

float rh_from_mass_fraction(float x, float t, float p) {
    // Pure vapour (x = 1) has an infinite humidity ratio; its vapour pressure is the total.
    float pw = p;
    if (x != 1.0f) {
        const float w = (float)((long double)x / (1.0L - x));
        pw = (float)((long double)p * w / ((long double)w + MOIST_MOLAR_RATIO));
    }
    return (float)((long double)pw / psat_water(0, t));
}
