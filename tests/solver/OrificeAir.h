// What the airflow tests of rooms joined by orifices share: the air of 293.15 K, the orifice of
// 0.01 m2 as a project file holds it, and printf-style text and sections for the models they write.
#pragma once
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "solver/Solver.h"

// The air of 293.15 K.
inline const double RHO = moist_air_density((double)293.15f, 101325.0, 0);
// An orifice of 0.01 m2 as the project file holds it.
inline const double C_ORIFICE = (double)(float)(0.6 * 0.01 * std::sqrt(2.0));

// The pressure difference (Pa) at which the orifice of 0.01 m2 passes the flow (kg/s) of that air.
inline double orifice_dp(double flow) { return std::pow(flow / C_ORIFICE, 2) / RHO; }

inline std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
inline std::string format(const char* f, ...) {
    char b[512];
    va_list a;
    va_start(a, f);
    std::vsnprintf(b, sizeof b, f, a);
    va_end(a);
    return b;
}

// A section of a project text: its count and name, the heading where it has rows, its rows and
// the closing -999.
inline std::string project_section(const std::vector<std::string>& lines, const char* count, const char* heading) {
    std::string t = std::to_string(lines.size()) + " ! " + count + "\n";
    if (!lines.empty() && heading) t += heading;
    for (const std::string& l : lines) t += l + "\n";
    return t + "-999\n";
}
