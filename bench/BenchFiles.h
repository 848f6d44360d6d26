// Data files and project sections of the file-reading cases: a WPC file of a day of records a
// few seconds apart, a weather file of a year of records minutes apart, a source/sink element
// section of many elements and day schedules of many points for a generated project, and an
// airflow element library of many elements.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// "hh:mm:ss" of a time of day in seconds (86400 is 24:00:00).
inline std::string bench_hms(int t) {
    char s[16];
    std::snprintf(s, sizeof s, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    return s;
}

// A version 2.4 WPC file of one day (1/1) with a record every `step` seconds for `locations`
// openings: the pressures of every location and the concentrations of one species.
inline std::string bench_wpc_day(int step, int locations) {
    std::string s = "WPCfile VorodiD 2.4\nA day of wind pressures\n";
    char line[128];
    std::snprintf(line, sizeof line, "%d 1 1 0 ! locations, species, pressures flag\n1/1 1/1\nCO2\n",
                  locations);
    s += line;
    for (int i = 1; i <= locations; i++) {
        std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f 0\n", i, 2.0 * i, 0.5 * (i % 7), 1.5);
        s += line;
    }
    for (int t = 0; t <= 86400; t += step) {
        std::snprintf(line, sizeof line, "1/1 %s %.1f %.4f\n", bench_hms(t).c_str(), 101325.0 - (t % 600),
                      1.2 + 1e-6 * (t % 1000));
        s += line;
        for (int i = 0; i < locations; i++) {
            std::snprintf(line, sizeof line, " %.3f", 3.0 * ((t / step + i) % 11) - 15.0);
            s += line;
        }
        s += "\n";
        for (int i = 0; i < locations; i++) {
            std::snprintf(line, sizeof line, " %.6f", 0.0004 + 1e-6 * ((t + i) % 50));
            s += line;
        }
        s += "\n";
    }
    return s;
}

// A weather file of a year (1/1 to 12/31) with a record every `step` seconds.
inline std::string bench_weather_year(int step) {
    static const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string s = "WeatherFile VorodiD 2.0\nA year of weather\n1/1 12/31\n";
    char line[160];
    for (int m = 0, n = 0; m < 12; m++)
        for (int d = 1; d <= month_days[m]; d++, n++) {
            std::snprintf(line, sizeof line, "%d/%d %d 0 0 0\n", m + 1, d, n % 7 + 1);
            s += line;
        }
    for (int m = 0, n = 0; m < 12; m++)
        for (int d = 1; d <= month_days[m]; d++, n++)
            for (int t = m == 0 && d == 1 ? 0 : step; t <= 86400; t += step) {
                std::snprintf(line, sizeof line, "%d/%d %s %.2f %.0f %.2f %d %.5f 0 0 0 0 0\n", m + 1, d,
                              bench_hms(t).c_str(), 273.15 + 10 + (n + t / 3600) % 20, 101325.0 - (t % 900),
                              (double)((t / 300 + n) % 12), (t / 60 + 7 * n) % 360, 0.004 + 1e-5 * (t % 100));
                s += line;
            }
    return s;
}

// A source/sink element section of n constant-coefficient elements of a species.
inline std::string bench_source_sink_section(int n, const char* species) {
    char line[160];
    std::snprintf(line, sizeof line, "%d ! source/sink elements:\n", n);
    std::string s = line;
    for (int i = 1; i <= n; i++) {
        std::snprintf(line, sizeof line, "%d %s ccf ss%d\nConstant coefficient\n %g 0 0 0\n", i, species, i,
                      1e-6 * i);
        s += line;
    }
    return s + "-999\n";
}

// `count` day schedules of `points` points each (every 86400 / (points - 1) s, rectangular), of
// fractions that differ from point to point and from schedule to schedule, numbered from 1, and a
// week schedule for each (every day type its day schedule).
inline std::string schedule_sections(int count, int points, double low) {
    std::string t = std::to_string(count) + " ! day-schedules:\n! # npts shap utyp ucnv name\n";
    char line[128];
    const int32_t every = 86400 / (points - 1);
    for (int k = 1; k <= count; k++) {
        std::snprintf(line, sizeof line, "%d %d 0 1 0 d%d\n\n", k, points, k);
        t += line;
        for (int i = 0; i < points; i++) {
            const int32_t at = i * every;
            const double v = low + (1 - low) * ((i * 7 + k * 13) % 11) / 10.0;
            std::snprintf(line, sizeof line, " %02d:%02d:%02d %.3f\n", at / 3600, at / 60 % 60, at % 60, v);
            t += line;
        }
    }
    t += "-999\n" + std::to_string(count) + " ! week-schedules:\n! # utyp ucnv name\n";
    for (int k = 1; k <= count; k++) {
        std::snprintf(line, sizeof line, "%d 1 0 w%d\n\n", k, k);
        t += line;
        for (int d = 0; d < 12; d++) t += " " + std::to_string(k);
        t += "\n";
    }
    return t + "-999\n";
}

// An airflow element library of n elements: orifices, leakage areas, flow coefficients, one-point
// tests, cracks, quadratic elements and doors in turn, each of a name of its own, in name order
// (a00001, a00002, ...) or, unpadded, out of it (a1, a2, ... a10, as a hand-written file has them).
inline std::string bench_airflow_library(int n, bool in_name_order = true) {
    static const char* const kinds[][3] = {
        {"23 plr_orfc", "Orifice", "2.70811e-05 0.00848528 0.5 0.01 0.112838 0.6 30 1 1"},
        {"23 plr_leak1", "Leakage area per item", "0 0.000173 0.65 0.6 10 0.0002 0 0 2 2 2 0"},
        {"23 plr_qcn", "Q = C(dP)^n", "1e-05 0.001 0.65"},
        {"23 plr_test1", "One-point test", "2e-05 0.0095 0.5 4 0.019 1 0"},
        {"23 plr_crack", "Crack", "3e-06 0.0026 0.6 2 0.002 0 4"},
        {"23 qfr_qab", "dP = aQ + bQ^2", "10 100"},
        {"24 dor_door", "One opening", "0.0005 0.6 0.5 0.01 2 0.9 0.78 0 0 0"},
    };
    constexpr int KINDS = sizeof kinds / sizeof kinds[0];
    char line[160];
    std::snprintf(line, sizeof line,
                  "AirflowElementsLibrary VorodiD 2.4c\nAirflow elements\n%d ! flow elements:\n", n);
    std::string s = line;
    for (int i = 1; i <= n; i++) {
        const char* const* k = kinds[i % KINDS];
        std::snprintf(line, sizeof line, in_name_order ? "%d %s a%05d\n%s\n %s\n" : "%d %s a%d\n%s\n %s\n", i,
                      k[0], i, k[1], k[2]);
        s += line;
    }
    return s + "-999\n";
}
