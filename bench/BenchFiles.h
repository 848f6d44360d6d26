// Data files and project sections of the file-reading cases: a WPC file of a day of records a
// few seconds apart, a weather file of a year of records minutes apart, and a source/sink element
// section of many elements for a generated project.
#pragma once
#include <cstdio>
#include <string>

namespace {

// "hh:mm:ss" of a time of day in seconds (86400 is 24:00:00).
std::string bench_hms(int t) {
    char s[16];
    std::snprintf(s, sizeof s, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    return s;
}

// A version 2.4 WPC file of one day (1/1) with a record every `step` seconds for `locations`
// openings: the pressures of every location and the concentrations of one species.
std::string bench_wpc_day(int step, int locations) {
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
std::string bench_weather_year(int step) {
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
std::string bench_source_sink_section(int n, const char* species) {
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

}  // namespace
