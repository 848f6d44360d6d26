// Moist-air properties. Temperatures in K, pressures in Pa, humidity ratios in kg of water
// per kg of dry air, relative humidity as a fraction 0..1.
#pragma once

// Temperatures are clamped to this range.
constexpr float MOIST_T_MIN = 203.0f;
constexpr float MOIST_T_MAX = 373.0f;
// Ratio of the molar masses of water and air.
constexpr float MOIST_MOLAR_RATIO = 0.62472f;

// inverse 0: saturation pressure of water vapour at the temperature x (over ice below the
// triple point). inverse nonzero: the temperature at which the saturation pressure is x,
// 203 or 373 when x lies beyond the range.
float psat_water(int inverse, float x);
// Dew point of air with humidity ratio w at total pressure p.
float dew_point_from_humidity_ratio(float w, float p);
// Humidity ratio of air at temperature t, relative humidity rh and total pressure p.
float humidity_ratio_from_rh(float t, float rh, float p);
// Relative humidity of air whose water-vapour mass fraction (per kg of moist air) is x.
float rh_from_mass_fraction(float x, float t, float p);
