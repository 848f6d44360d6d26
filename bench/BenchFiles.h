// Data files and project sections of the file-reading cases: a WPC file of a day of records a
// few seconds apart, a weather file of a year of records minutes apart, a source/sink element
// section of many elements and day schedules of many points for a generated project, an airflow
// element library of many elements, and libraries of many records of every other section.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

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

// Library sections of many records for the library reads of every kind: the records are made
// from templates in turn, "{n}" each one's number, "{name}" its name (in name order), "{a}" and
// "{b}" the numbers of the two records before it (members of a super element).
inline std::string bench_records(int n, const char* const* templates, int count, const char* prefix) {
    std::string s;
    for (int i = 1; i <= n; i++) {
        std::string t = templates[(i - 1) % count];
        char name[16];
        std::snprintf(name, sizeof name, "%s%05d", prefix, i);
        const std::pair<const char*, std::string> fields[] = {{"{n}", std::to_string(i)},
                                                              {"{name}", name},
                                                              {"{a}", std::to_string(i - 2)},
                                                              {"{b}", std::to_string(i - 1)}};
        for (const auto& f : fields)
            for (size_t at; (at = t.find(f.first)) != std::string::npos;)
                t.replace(at, std::strlen(f.first), f.second);
        s += t;
    }
    return s;
}

// A section of a count line, the records and the end line.
inline std::string bench_section(int n, const char* title, const std::string& records) {
    return std::to_string(n) + " ! " + title + "\n" + records + "-999\n";
}

// n species of molar masses and defaults of their own.
inline std::string bench_species_section(int n) {
    std::string s;
    char line[200];
    for (int i = 1; i <= n; i++) {
        std::snprintf(line, sizeof line,
                      "%3d 0 0 %8.4f %11.4e %11.4e %11.4e %11.4e %11.4e %8.3f 0 0 0 0 0 s%05d\nSpecies %d\n",
                      i, 2.0 + i % 200, 0.0, 0.0, 1e-6 * (i % 7), 2e-5, 1e-4 * (i % 13), 1000.0 + i % 50, i,
                      i);
        s += line;
    }
    return bench_section(n, "species:", s);
}

// The species of the contaminant and controls libraries below.
inline std::string bench_four_species() {
    return "4 ! species:\n"
           "  1 0 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0000e-04 1000.000 0 0 0 0 0 "
           "CO2\n"
           "Carbon dioxide\n"
           "  2 0 0  18.0200  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  5.0000e-03 1870.000 0 0 0 0 0 "
           "H2O\n"
           "Water vapour\n"
           "  3 0 0   0.0000  1.0000e-06  1.0000e+03  1.0000e-04  2.0000e-05  0.0000e+00 1000.000 0 6 0 0 0 "
           "PM\n"
           "Particles\n"
           "  4 0 0 100.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  0.0000e+00 1000.000 0 0 0 0 0 "
           "VOC\n"
           "Volatile\n"
           "-999\n";
}

// Two day schedules, of the schedule and controls libraries below.
inline std::string bench_two_day_schedules() {
    return "2 ! day-schedules:\n"
           "  1    2    0    1    0 always\nOn all day\n 00:00:00 1\n 24:00:00 1\n"
           "  2    4    1    5    1 warm\nThermostat\n 00:00:00 293.15\n 08:30:00 295.15\n 17:00:15 291.5\n"
           " 24:00:00 293.15\n"
           "-999\n";
}

// The library cases of every kind besides the airflow elements and day schedules above, each of
// n records of the section it is named for (and what they refer to).
enum BenchLibrary {
    BENCH_LIB_SPECIES,
    BENCH_LIB_EXPOSURE_LIMITS,
    BENCH_LIB_FILTERS,
    BENCH_LIB_REACTIONS,
    BENCH_LIB_SOURCES,
    BENCH_LIB_WEEK_SCHEDULES,
    BENCH_LIB_WIND_PROFILES,
    BENCH_LIB_SUPER_ELEMENTS,
    BENCH_LIB_DUCT_ELEMENTS,
    BENCH_LIB_CONTROL_SUPER,
    BENCH_LIB_COUNT
};

struct BenchLibraryCase {
    const char* name;  // of the bench's table and file ("bench_<name><n>.lb<kind>")
    int kind;          // the library file's kind (0..5)
    int n;             // records of the first size (the second is twice as many)
};

inline const BenchLibraryCase& bench_library_case(int c) {
    static const BenchLibraryCase cases[BENCH_LIB_COUNT] = {
        {"species", 0, 2000}, {"xlimits", 0, 2000},   {"filters", 0, 2000}, {"reactions", 0, 2000},
        {"sources", 0, 2000}, {"weeks", 1, 2000},     {"wind", 2, 2000},    {"superafe", 3, 3000},
        {"ducts", 4, 2000},   {"ctrlsuper", 5, 1000},
    };
    return cases[c];
}

// The text of library case c with n records.
inline std::string bench_library(int c, int n) {
    static const char* const limits[] = {
        "{n} CO2 2 {name}\nEight hours\n 00:00:00 0.0009\n 08:00:00 0.0005\n",
        "{n} VOC 1 {name}\nPeak\n 00:15:00 2e-05\n",
    };
    static const char* const filters[] = {
        "{n} cef 0.5 0.05 50 1 2 {name}\nConstant\n  2\n  CO2 0.9\n  VOC 0.5\n",
        "{n} gf0 1 0.1 100 0 0 {name}\nGaseous\n 1\n  VOC 0.05 4\n  0 0.99\n  0.01 0.9\n  0.02 0.5\n"
        "  0.05 0.1\n",
        "{n} pf0 2 0.2 30 2 1 {name}\nParticle\n 3 6\n  1e-07 0.1\n  1e-06 0.5\n  1e-05 0.95\n",
        "{n} spf 1 0.1 100 0 0 {name}\nTwo stages\n2\n {a} {b}\n",
    };
    static const char* const reactions[] = {
        "{n} 2 {name}\nTwo products\n H2O VOC 0.5\n CO2 VOC 0.1\n",
        "{n} 1 {name}\nOne product\n CO2 VOC 0.2\n",
    };
    static const char* const sources[] = {
        "{n} CO2 ccf {name}\nConstant coefficient\n 1e-06 2e-07 3 4\n",
        "{n} CO2 prs {name}\nPressure driven\n 5e-07 0.65 1\n",
        "{n} VOC cut {name}\nCutoff\n 1e-06 0.001 2 1\n",
        "{n} VOC eds {name}\nDecay\n 2e-06 0.0001 4 1\n",
        "{n} PM bls {name}\nBoundary\n 0.001 1.2 0.5 0.3 1 1 2\n",
        "{n} PM brs {name}\nBurst\n 0.01 3\n",
        "{n} CO2 dvs {name}\nDeposition\n 0.0001 12 1 2\n",
        "{n} CO2 drs {name}\nRate\n 0.0002 1\n",
        "{n} null sup {name}\nSuper\n2\n {a} {b}\n",
        "{n} VOC plm {name}\nPower law\n 1 0.5 3600 29 2\n",
        "{n} VOC pkm {name}\nPeak\n 5 2 3600 1 2\n",
    };
    static const char* const weeks[] = {
        "{n}    1    0 {name}\nAlways on\n 1 1 1 1 1 1 1 1 1 1 1 1\n",
        "{n}    5    1 {name}\nWarm days\n 2 1 1 1 1 1 2 2 2 2 2 2\n",
    };
    static const char* const wind[] = {
        "{n} 5 3 {name}\nTrigonometric\n   0.0  0.600\n  90.0 -0.300\n 180.0 -0.500\n 270.0 -0.300\n"
        " 360.0  0.600\n",
        "{n} 4 2 {name}\nSpline\n   0.0  0.400\n 120.0 -0.200\n 240.0 -0.200\n 360.0  0.400\n",
    };
    static const char* const super_afe[] = {
        "{n} 23 plr_orfc {name}\nOrifice\n 2.70811e-05 0.00848528 0.5 0.01 0.112838 0.6 30 1 1\n",
        "{n} 23 plr_qcn {name}\nQ = C(dP)^n\n 1e-05 0.001 0.65\n",
        "{n} 23 sup_afe {name}\nSuper element of two members\n  2 {a} 1\n  {a} 0 0\n  {b} 1.5 1\n",
    };
    static const char* const ducts[] = {
        "{n} 23 dct_dwc {name}\nDarcy-Colebrook\n 9e-05 0 0\n 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n"
        " 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_plr {name}\nDuct orifice\n 2.70811e-05 0.00848528 0.5 0.01 0.112838 0.6 1 1\n"
        " 0.24 0.8 0.04 0.2 0.2 0 0.5 250\n 1 1 1 1 1 1 1 1\n",
        "{n} 23 dct_fcn {name}\nDuct F = C(dP)^n\n 1e-05 0.002 0.6\n 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n"
        " 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_qcn {name}\nDuct Q = C(dP)^n\n 1e-05 0.0017 0.6\n 0.3 1.15 0.0589 0.4 0.15 0 2 250\n"
        " 2 0 0 0 0 0 0 0\n",
        "{n} 23 dct_fan {name}\nDuct fan\n 0.001 0.005 0.5 1.2041 0.75 120 0.1\n 120 -40 -60 -50 4 0.01 0\n"
        "  0 0 120 0 120 0\n  0.2 0 110 0 110 0\n  0.4 0 90 0 90 0\n  0.6 0 60 0 60 0\n"
        " 0.25 0.785398 0.0490874 0.25 0.25 0 0 0\n 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_cmf {name}\nDuct constant mass flow\n 0.1 0\n 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n"
        " 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_cvf {name}\nDuct constant volume flow\n 0.08 2\n 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n"
        " 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_bdq {name}\nDuct damper, volume flow\n 1e-05 0.001 0.5 0.0001 0.5\n"
        " 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_bdf {name}\nDuct damper, mass flow\n 1e-05 0.0012 0.5 0.0001 0.5\n"
        " 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_fsp {name}\nDuct F vs P\n 4 0 0\n  0 0\n  1 0.1\n  5 0.25\n  10 0.4\n"
        " 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_qsp {name}\nDuct Q vs P\n 4 0 0\n  0 0\n  1 0.08\n  5 0.2\n  10 0.33\n"
        " 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_psf {name}\nDuct P vs F\n 4 0 0\n  0 0\n  0.1 1\n  0.25 5\n  0.4 10\n"
        " 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n 0 0 0 0 0 0 0 0\n",
        "{n} 23 dct_psq {name}\nDuct P vs Q\n 4 0 0\n  0 0\n  0.08 1\n  0.2 5\n  0.33 10\n"
        " 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n 0 0 0 0 0 0 0 0\n",
    };
    static const char* const control_super[] = {
        "{n}   1   1   3   3   5 {name}\nA pass node and a phantom summed\n3 ! sub-nodes:\n"
        "  1 pas   1 0 1   0   0 <none>\nSplit (or pass) input\n\n"
        "  2 sph   2 0 0   0   0 <none>\nSuper phantom\n\n"
        "  3 add   3 0 2   1   2 out\nAdd two inputs\n\n"
        " 189   3   2   1\n 179   4   2   1\n 186   3   4   2\n 180   4   4   2\n 188   5   3   3\n",
        "{n}   0   0   0   0   0 {name}\nEmpty\n0 ! sub-nodes:\n",
        "{n}   0   0   2   2   0 {name}\nScheduled and delayed\n2 ! sub-nodes:\n"
        "  1 sch   1 0 0   0   0 on\nScheduled value\n 2\n"
        "  2 dls   2 0 1   1   0 late\nDelay by day schedule\n 1 2\n",
    };
    const auto records = [n](const char* const* t, int count, const char* prefix) {
        return bench_records(n, t, count, prefix);
    };
    const auto contaminants = [](const std::string& species, const std::string& limits_section,
                                 const std::string& filters_section, const std::string& reactions_section,
                                 const std::string& sources_section) {
        return "ContaminantLibrary VorodiD 2.4c\nContaminants\n0 ! contaminants:\n" + species +
               limits_section + filters_section + reactions_section + sources_section + "* end library.\n";
    };
    const std::string none = "-999\n";
    const std::string no_limits = "0 ! exposure limits:\n" + none,
                      no_filters = "0 ! filter elements:\n" + none,
                      no_reactions = "0 ! kinetic reactions:\n" + none,
                      no_sources = "0 ! source/sink elements:\n" + none;
#define BENCH_COUNT_OF(a) (int)(sizeof a / sizeof a[0])
    switch (c) {
        case BENCH_LIB_SPECIES:
            return contaminants(bench_species_section(n), no_limits, no_filters, no_reactions, no_sources);
        case BENCH_LIB_EXPOSURE_LIMITS:
            return contaminants(
                bench_four_species(),
                bench_section(n, "exposure limits:", records(limits, BENCH_COUNT_OF(limits), "x")),
                no_filters, no_reactions, no_sources);
        case BENCH_LIB_FILTERS:
            return contaminants(
                bench_four_species(), no_limits,
                bench_section(n, "filter elements:", records(filters, BENCH_COUNT_OF(filters), "f")),
                no_reactions, no_sources);
        case BENCH_LIB_REACTIONS:
            return contaminants(
                bench_four_species(), no_limits, no_filters,
                bench_section(n, "kinetic reactions:", records(reactions, BENCH_COUNT_OF(reactions), "k")),
                no_sources);
        case BENCH_LIB_SOURCES:
            return contaminants(
                bench_four_species(), no_limits, no_filters, no_reactions,
                bench_section(n, "source/sink elements:", records(sources, BENCH_COUNT_OF(sources), "c")));
        case BENCH_LIB_WEEK_SCHEDULES:
            return "ScheduleLibrary VorodiD 2.4c\nWeek schedules\n" + bench_two_day_schedules() +
                   bench_section(n, "week-schedules:", records(weeks, BENCH_COUNT_OF(weeks), "w")) +
                   "* end library.\n";
        case BENCH_LIB_WIND_PROFILES:
            return "WindPressureProfilesLibrary VorodiD 2.4c\nWind profiles\n" +
                   bench_section(n, "wind pressure profiles:", records(wind, BENCH_COUNT_OF(wind), "p")) +
                   "* end library.\n";
        case BENCH_LIB_SUPER_ELEMENTS:
            return "AirflowElementsLibrary VorodiD 2.4c\nSuper elements\n" +
                   bench_section(n, "flow elements:", records(super_afe, BENCH_COUNT_OF(super_afe), "e")) +
                   "* end library.\n";
        case BENCH_LIB_DUCT_ELEMENTS:
            return "DuctElementsLibrary VorodiD 2.4c\nDuct elements\n" +
                   bench_section(n, "duct elements:", records(ducts, BENCH_COUNT_OF(ducts), "d")) +
                   "* end library.\n";
        case BENCH_LIB_CONTROL_SUPER:
            return "ControlsLibrary VorodiD 2.4c\nControl super elements\n0 ! contaminants:\n" +
                   bench_four_species() + bench_two_day_schedules() +
                   bench_section(n, "control super elements:",
                                 records(control_super, BENCH_COUNT_OF(control_super), "se")) +
                   "* end library.\n";
        default:
            return "";
    }
#undef BENCH_COUNT_OF
}
