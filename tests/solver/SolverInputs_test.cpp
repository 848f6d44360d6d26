// Contaminant input the solver refuses (exit code 2, an error line naming the record), the
// WARNING lines for settings and data it leaves aside, the density of air holding a non-trace
// species against the hand calculation, the report nodes' column file, and input files that are
// not regular files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "HouseText.h"
#include "SolverFixture.h"
#include "results/SimFormat.h"
#include "schedules/WeatherFiles.h"
#include "solver/SolverInputs.h"
#include "solver/SolverProgress.h"

namespace {

struct InputHouse : HouseText {
    void SetUp() override {
        HouseText::SetUp();
        replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
    }
    // A second species, VOC, simulated or left out of the simulation.
    void add_voc(bool simulated) {
        if (simulated) {
            replace("1 ! contaminants:\n   1\n", "2 ! contaminants:\n   1 2\n");
            replace_all("  6.080e-04\n", "  6.080e-04  0.000e+00\n");
            replace("5 ! initial zone concentrations:", "10 ! initial zone concentrations:");
            replace("2 ! initial junction concentrations:", "4 ! initial junction concentrations:");
        }
        replace("1 ! species:", "2 ! species:");
        replace("Carbon dioxide\n", std::string("Carbon dioxide\n  2 ") + (simulated ? "1" : "0") +
                                        " 0 100.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  "
                                        "0.0000e+00 1000.000 0 0 0 0 0 VOC\nVolatile\n");
    }
};

TEST_F(InputHouse, IllPosedContaminantInputIsRefusedNamingItsRecord) {
    struct Case {
        const char* what;
        bool voc;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* error;
    };
    const std::string heading = house::SOURCES_HEADING;
    const std::string css = "1 ! source/sinks:\n" + heading + "  1   4   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n";
    const Case cases[] = {
        {"negative generation rate",
         false,
         {{house::NO_SOURCE_ELEMENTS,
           "1 ! source/sink elements:\n1 CO2 ccf stove\nStove\n -1e-06 0 0 0\n-999\n"},
          {house::NO_SOURCES, css}},
         "Source/sink element stove: generation rate -1e-06 below 0, in line 125 of "},
        {"negative rate of a decaying source inside a super element",
         false,
         {{house::NO_SOURCE_ELEMENTS,
           "2 ! source/sink elements:\n1 CO2 eds paint\nPaint\n -2e-06 1e-05 0 0\n"
           "2 null sup both\nSuper\n1\n 1\n-999\n"},
          {house::NO_SOURCES,
           "1 ! source/sinks:\n" + heading + "  1   4   2   0   0     1     0  0 0 0  0 0 0  0\n-999\n"}},
         "Source/sink element paint: initial emission rate -2e-06 below 0, in line 125 of "},
        {"a reaction that consumes CO2 in proportion to VOC",
         true,
         {{"0 ! kinetic reactions:\n-999\n",
           "1 ! kinetic reactions:\n1 1 oxid\nOxidation\n CO2 VOC -0.001\n-999\n"},
          {"   4  3   0   0   0   1", "   4  3   0   0   1   1"}},
         "error: kinetic reaction oxid (zone Living): coefficient -0.001 of VOC forming CO2 would drive CO2 "
         "negative"},
        {"filter efficiency above 1",
         false,
         {{house::NO_FILTER_ELEMENTS,
           "1 ! filter elements:\n1 cef 1 0.1 100 0 0 hepa\nHEPA\n  1\n  CO2 1.5\n-999\n"},
          {house::NO_FILTERS, "1 ! filters:\n  1   1   1\n   0 0\n-999\n"},
          {house::DUCT, house::DUCT_FILTERED}},
         "Filter element hepa: efficiency 1.5 outside 0 to 1, in line "},
        {"filter efficiency below 0",
         false,
         {{house::NO_FILTER_ELEMENTS,
           "1 ! filter elements:\n1 cef 1 0.1 100 0 0 hepa\nHEPA\n  1\n  CO2 -0.2\n-999\n"},
          {house::NO_FILTERS, "1 ! filters:\n  1   1   1\n   0 0\n-999\n"},
          {house::DUCT, house::DUCT_FILTERED}},
         "Filter element hepa: efficiency -0.2 outside 0 to 1, in line "},
        {"negative initial concentration",
         false,
         {{"   3  6.080e-04\n", "   3 -1.000e-04\n"}},
         "Zone Kitchen: initial concentration -0.0001 kg/kg below 0, in line "},
        {"negative decay rate",
         false,
         {{"44.0000  0.0000e+00  0.0000e+00  0.0000e+00", "44.0000  0.0000e+00  0.0000e+00 -1.0000e-04"}},
         "Species CO2: decay rate -0.0001 below 0, in line 52 of "},
        {"negative decay rate of a species beside one that decays",
         true,
         {{"100.0000  0.0000e+00  0.0000e+00  0.0000e+00", "100.0000  0.0000e+00  0.0000e+00 -2.5000e-06"},
          {"44.0000  0.0000e+00  0.0000e+00  0.0000e+00", "44.0000  0.0000e+00  0.0000e+00  1.0000e-04"}},
         "Species VOC: decay rate -2.5e-06 below 0, in line 54 of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.voc) add_voc(true);
        for (const auto& e : c.edits) replace(e.first, e.second);
        std::string log_text;
        EXPECT_EQ(run(&log_text), 2) << log_text;
        EXPECT_NE(log_text.find(c.error), std::string::npos) << log_text;
        EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
        TearDown();
    }
}

TEST_F(InputHouse, SettingsAndDataLeftAsideAreNamedInWarnings) {
    add_voc(false);
    // "Run steady state initialization to convergence" off, "Only allow WPC and DVF files ..." on.
    replace(" 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0", " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1");
    replace("null ! no WPC file", "house.wpc ! WPC file");
    // A sensor of VOC set to read a 1-D cell; a VOC source; an occupant emitting VOC; a filter listing VOC.
    replace(house::NO_CONTROL_NODES, "1 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 sns   1 4 0   0   0 probe\n"
                                     "VOC sensor\n 0 1 0 0 4 1 0   1.000   2.000   0.500 0 VOC\n-999\n");
    replace(house::NO_SOURCE_ELEMENTS, "1 ! source/sink elements:\n1 VOC ccf glue\nGlue\n 1e-06 0 0 0\n-999\n");
    replace(house::NO_SOURCES,
            std::string("1 ! source/sinks:\n") + house::SOURCES_HEADING + "  1   4   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n");
    replace("0 ! occupancy schedules:\n-999\n0 ! exposures:\n-999\n",
            "1 ! occupancy schedules:\n1 2 0 home\nAt home\n 00:00:00 4   0.000   0.000   0.000\n"
            " 24:00:00 4   0.000   0.000   0.000\n-999\n1 ! exposures:\n1 1 2 1 0.0001 1 70 4 0\nResident\n"
            " 1 1 1 1 1 1 1 1 1 1 1 1 ! occ. schd\n CO2 0 1e-06 0 ! occ. gen\n VOC 0 2e-07 0 ! occ. gen\n-999\n");
    replace(house::NO_FILTER_ELEMENTS,
            "1 ! filter elements:\n1 cef 1 0.1 100 0 0 hepa\nHEPA\n  2\n  CO2 0.5\n  VOC 0.5\n-999\n");
    replace(house::NO_FILTERS, "1 ! filters:\n  1   1   1\n   0 0\n-999\n");
    replace(house::DUCT, house::DUCT_FILTERED);
    std::string log_text;
    ASSERT_EQ(run(&log_text), 0) << log_text;
    for (const char* line : {
             "WARNING: \"Run steady state initialization to convergence\" is off, but the airflow of every step is "
             "solved to convergence",
             "WARNING: \"Only allow WPC and DVF files to trigger airflow calculations\" is not followed: the "
             "airflow is solved again whenever any of its inputs changes (weather, WPC and values files, schedules, "
             "controls, temperatures, non-trace species), and kept while they stay the same\n",
             "WARNING: control node 1 (sensor) is set to read a 1-D cell: 1-D zones are not simulated, it reads the "
             "zone average",
             "WARNING: control node 1 (sensor) reads VOC, a species not in the simulation: it reads 0",
             "WARNING: source/sink 1, element glue (model ccf): its species is not simulated",
             "WARNING: occupant 1 generates VOC, a species not in the simulation",
             "WARNING: filter element hepa (duct 1) lists VOC, a species not in the simulation",
         })
        EXPECT_NE(log_text.find(line), std::string::npos) << line << "\n" << log_text;
    // The occupant's CO2 and the filter's CO2 part act: no warning names them.
    EXPECT_EQ(log_text.find("generates CO2"), std::string::npos) << log_text;
    EXPECT_EQ(log_text.find("lists CO2"), std::string::npos) << log_text;
}

// A zone whose 1-D option is on is named in every run, which takes it as well-mixed: airflow
// alone, contaminants, and the short time step method with its 1-D zone model on or off. A zone
// whose 1-D option is switched off (its data kept) is not named.
TEST_F(InputHouse, AZoneWith1DDataIsNamedInEveryRun) {
    const struct {
        const char* what;
        bool contaminants;
        const char* sts;  // the short time step line
    } cases[] = {
        {"airflow alone", false, "     0       1       0    0.100     0    0"},
        {"contaminants", true, "     0       1       0    0.100     0    0"},
        {"contaminants, short time step with 1-D zones", true, "     1       1       0    0.100     0    0"},
        {"contaminants, short time step without 1-D zones", true,
         "     1       0       0    0.100     0    0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (!c.contaminants) replace(house::TRANSIENT_CONTAMINANTS_TO, house::TRANSIENT_CONTAMINANTS_FROM);
        replace("     0       1       0    0.100     0    0", c.sts);
        replace("Kitchen -1 0 2 0 0 0\n", "Kitchen -1 0 2 0 0 1 1D: 0 0 0 4 0 0 0.1 0.1 0 0\n");
        replace("Living -1 0 2 0 0 0\n", "Living -1 0 2 0 0 -2 1D: 0 0 0 0 5 0 0.1 0.1 0 0\n");
        std::string log_text;
        ASSERT_EQ(run(&log_text), 0) << log_text;
        const std::string line =
            "WARNING: zone Kitchen has 1-D data: 1-D zones are not simulated, it is taken as well-mixed\n";
        const size_t at = log_text.find(line);
        EXPECT_NE(at, std::string::npos) << log_text;
        EXPECT_EQ(log_text.find(line, at + 1), std::string::npos) << log_text;
        EXPECT_EQ(log_text.find("zone Living"), std::string::npos) << log_text;
        TearDown();
    }
}

// A non-trace species without a molar mass leaves the air's density alone: the run says so at
// its start and goes on; water vapour weighs whatever its molar mass, a trace species never.
TEST_F(InputHouse, ANonTraceSpeciesWithoutAMolarMassIsNamedInAWarning) {
    struct Case {
        const char* what;
        const char* species;  // the species line from its trace flag to its name
        const char* warning;  // "" for none
    };
    const std::string line =
        "0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 CO2";
    const Case cases[] = {
        {"non-trace, molar mass 0",
         "1   0.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 CO2",
         "WARNING: species CO2 is non-trace with a molar mass of 0: it does not weigh in the air's "
         "density\n"},
        {"non-trace, molar mass written as -0",
         "1  -0.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 CO2",
         "WARNING: species CO2 is non-trace with a molar mass of 0: it does not weigh in the air's "
         "density\n"},
        {"non-trace, molar mass 44",
         "1  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 CO2", ""},
        {"trace, molar mass 0",
         "0   0.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 CO2", ""},
        {"water vapour, molar mass 0",
         "1   0.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 H2O", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        replace(line, c.species);
        std::string log_text;
        EXPECT_EQ(run(&log_text), 0) << log_text;
        EXPECT_TRUE(std::filesystem::exists(dir.file("house.sim")));
        const size_t at = log_text.find("molar mass");
        if (*c.warning) {
            EXPECT_NE(log_text.find(c.warning), std::string::npos) << log_text;
            EXPECT_EQ(log_text.find("molar mass", at + 1), std::string::npos) << log_text;
        } else {
            EXPECT_EQ(at, std::string::npos) << log_text;
        }
        TearDown();
    }
}

TEST_F(InputHouse, ReportNodesWriteTheirConvertedValuesToAColumnFile) {
    // A report of the window schedule (0 at night, 1 from 7:00 to 22:00) as (x - 0.5) x 10, and a
    // report of a constant 2.
    replace(house::NO_CONTROL_NODES,
            "4 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 sch   1 0 0   0   0 win\nScheduled value\n 1\n"
            "  2 log   2 1 1   1   0 winlog\nReport input\n 0.5 10 0 Window %\n"
            "  3 set   3 0 0   0   0 two\nConstant value\n 2\n"
            "  4 log   4 0 1   3   0 twolog\nReport input\n 0 1 0 Two n/a\n-999\n");
    std::string log_text;
    ASSERT_EQ(run(&log_text), 0) << log_text;
    std::istringstream in(read_text_file(dir.file("house.rpt")));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u + 25u);  // headers, units, the 25 output steps of the day
    EXPECT_EQ(lines[0], "date\ttime\tWindow\tTwo");
    EXPECT_EQ(lines[1], "mm/dd\thh:mm:ss\t%\tn/a");
    EXPECT_EQ(lines[2], "1/1\t00:00:00\t-5\t2");
    EXPECT_EQ(lines[2 + 12], "1/1\t12:00:00\t5\t2");
    EXPECT_EQ(lines[2 + 24], "1/1\t24:00:00\t-5\t2");
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.rpt.tmp")));

    // Without report nodes the file of an earlier run goes.
    replace("  4 log   4 0 1   3   0 twolog\nReport input\n 0 1 0 Two n/a\n", "");
    replace("  2 log   2 1 1   1   0 winlog\nReport input\n 0.5 10 0 Window %\n", "");
    replace("4 ! control nodes:", "2 ! control nodes:");
    replace("  3 set   3 0", "  2 set   2 0");
    ASSERT_EQ(run(&log_text), 0) << log_text;
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.rpt")));
}

// A zone of air holding a mass fraction of a heavy non-trace gas, open to the outdoors through
// two equal orifices 3 m apart, at the outdoor temperature: the heavier air leaves through
// the lower opening and outdoor air comes in through the upper one.
TEST(SolverDensity, NonTraceSpeciesWeighTheAir) {
    Species sf6{}, co2{};
    sf6.molwt = 146.06f;
    sf6.nontrace = 1;
    co2.molwt = 44.0f;  // trace: its mass fraction leaves the density alone
    Species* list[2] = {&sf6, &co2};
    ListedSpecies listed(list, 2);
    Orifice low(0.01f), high(0.01f);
    struct Case {
        double sf6, co2;
    };
    for (const Case c : {Case{0.3, 0}, Case{0.05, 0.1}, Case{0, 0.3}}) {
        Network net = weather_network(293.15);
        net.species = 2;
        net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
        net.nodes[0].C = {c.sf6, c.co2};
        net.nodes[0].volume = 50;
        net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
        net.nodes[1].C = {0, 0};
        net.links.push_back(link(0, 1, 0.0, &low.element));
        net.links.push_back(link(1, 0, 3.0, &high.element));
        network_conditions(&net, 1, 0);
        network_airflow(&net);
        // Hand calculation: 1/rho = (1 - x)/rho_air + x/rho_SF6 with rho = P M / (R T); the
        // neutral plane divides the height so that rho_in h_low = rho_out h_high, and
        // F = 0.6 A sqrt(2 g (rho_in - rho_out) rho_in rho_out H / (rho_in + rho_out)).
        const double rho_o = 101325.0 / (287.055 * 293.15);
        const double rho_sf6 = rho_o * (double)sf6.molwt / (8314.462618 / 287.055);
        const double rho_i = 1.0 / ((1 - c.sf6) / rho_o + c.sf6 / rho_sf6);
        EXPECT_NEAR(net.nodes[0].rho, rho_i, 1e-9 * rho_i);
        const double F = 0.6 * 0.01 *
                         std::sqrt(2 * SOLVER_G * (rho_i - rho_o) * rho_i * rho_o * 3.0 / (rho_i + rho_o));
        EXPECT_NEAR(net.links[0].flow, F, 1e-6 + 1e-4 * F);
        EXPECT_NEAR(net.links[1].flow, F, 1e-6 + 1e-4 * F);
        if (c.sf6 > 0) EXPECT_GT(F, 0.005);
    }
}

// The house's window of path 5 driven by a continuous or discrete values file: a run the file does
// not cover is refused before its first step, naming the file and the first instant it misses; a
// file over the year's end serves a run over it.
struct ValuesHouse : HouseText {};

TEST_F(ValuesHouse, RunsTheValuesFilesDoNotCoverAreRefusedBeforeTheirFirstStep) {
    struct Case {
        const char* what;
        const char* kind;   // "cvf" or "dvf"
        const char* dates;  // the run's
        const char* records;
        const char* error;  // after "error: the <kind's> values file <path> "; nullptr: runs
    } cases[] = {
        {"covered", "cvf", "Jan01 00:00:00  Jan02 24:00:00", "01/01 00:00:00 1\n01/02 24:00:00 1\n", nullptr},
        {"a day short", "cvf", "Jan01 00:00:00  Jan02 24:00:00", "01/01 00:00:00 1\n01/01 24:00:00 1\n",
         "does not cover the instant on day 2 at 300 s"},
        {"the first record after 0:00", "dvf", "Jan01 00:00:00  Jan02 24:00:00", "01/01 06:00:00 1\n01/02 24:00:00 1\n",
         "does not cover the instant on day 1 at 0 s"},
        {"over the year's end", "cvf", "Dec31 00:00:00  Jan01 24:00:00", "12/31 00:00:00 1\n01/01 24:00:00 1\n", nullptr},
        {"over the year's end, ending early", "dvf", "Dec31 00:00:00  Jan01 24:00:00",
         "12/31 00:00:00 1\n01/01 12:00:00 1\n", "does not cover the instant on day 1 at 43500 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const bool discrete = std::string(c.kind) == "dvf";
        const std::string file = dir.file(std::string("house.") + c.kind);
        replace(house::NO_CONTROL_NODES, std::string("1 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 ") +
                                                   c.kind + "   1 0 0   0   0 shut\nValues file value\n Shut\n-999\n");
        replace("   5    0  -1   3   3   0   0   0   1   0   1", "   5    0  -1   3   3   0   0   0   1   1   1");
        replace(discrete ? "null ! no discrete values file" : "null ! no continuous values file",
                      file + (discrete ? " ! discrete values file" : " ! continuous values file"));
        replace("Jan01 00:00:00  Jan01 24:00:00", c.dates);
        write_text_file(file, std::string(discrete ? "DiscreteValuesFile" : "ContinuousValuesFile") +
                                  " VorodiD 2.1\nShutters\n" + std::string(c.records).substr(0, 5) + " 01/02\n1\nShut\n" + c.records);
        solver_progress_reset();
        std::string log_text;
        const int code = run(&log_text);
        if (!c.error) {
            EXPECT_EQ(code, 0) << log_text;
        } else {
            EXPECT_EQ(code, 2);
            const std::string error = std::string("error: the ") + (discrete ? "discrete" : "continuous") +
                                      " values file " + file + " " + c.error;
            EXPECT_NE(log_text.find(error), std::string::npos) << log_text;
            EXPECT_EQ(solver_progress_view().day, 0) << "a step was taken";
        }
        TearDown();
    }
}

// The first instant of a run a file's time line misses: weather and WPC files, whose days over the
// year's end come a year later, and values files, whose instants before their first record do.
TEST(InputCoverage, FirstInstantAFileDoesNotCover) {
    const double day = 86400, year = 365 * day;
    // A weather file of 11/01 to 02/28; a whole year of weather; values from 12/31 12:00 to 1/1
    // 12:00; values from 1/1 06:00 to 05:00 a year later.
    auto weather = [&](int32_t first, int32_t last) {
        FileSpan f;
        f.front = file_instant(first, first, 0);
        f.back = file_instant(first, last, 86400);
        f.cut = (first - 1) * day;
        f.by_day = true;
        return f;
    };
    auto values = [](double front, double back) {
        FileSpan f;
        f.front = f.cut = front;
        f.back = back;
        return f;
    };
    const FileSpan winter = weather(305, 59), whole = weather(1, 365);
    const FileSpan new_year = values(364 * day + 43200, year + 43200), round = values(21600, year + 18000);
    struct Case {
        const char* what;
        FileSpan span;
        int32_t start_day, start_time, end_day, end_time, step;
        int32_t day, time;  // the first instant missed; day 0: none
    } cases[] = {
        {"12/15 to 1/10 under 11/01 to 02/28", winter, 349, 0, 10, 86400, 3600, 0, 0},
        {"3/2 to 3/3 under 11/01 to 02/28", winter, 61, 0, 62, 86400, 3600, 61, 0},
        {"2/28 to 3/1: 3/1 0:00 is 2/28 24:00", winter, 59, 0, 60, 86400, 3600, 60, 3600},
        {"10/31 to 11/01", winter, 304, 0, 305, 86400, 3600, 304, 0},
        {"12/31 to 1/1 under a whole year", whole, 365, 0, 1, 86400, 600, 0, 0},
        {"values over the year's end, the run past them", new_year, 365, 43200, 1, 86400, 3600, 1, 46800},
        {"values over the year's end, the run before them", new_year, 365, 0, 1, 43200, 3600, 365, 0},
        {"values round the year, hourly steps", round, 365, 0, 1, 86400, 3600, 0, 0},
        {"values round the year, half-hourly steps into their gap", round, 365, 0, 1, 86400, 1800, 1, 19800},
        {"one instant", winter, 1, 43200, 1, 43200, 3600, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimHeader h{};
        h.dt = 3600;
        h.start_day = c.start_day;
        h.start_time = c.start_time;
        h.end_day = c.end_day;
        h.end_time = c.end_time;
        int32_t d = 0, t = 0;
        const bool missed = span_first_uncovered(c.span, h, c.step, &d, &t);
        EXPECT_EQ(missed, c.day != 0);
        if (missed) {
            EXPECT_EQ(d, c.day);
            EXPECT_EQ(t, c.time);
        }
    }
}

#ifndef _WIN32
// Every input file the solver opens, made a FIFO, is refused at once with exit code 2: the
// project, the weather, values and WPC files, and the restart file. A run that waits on one is
// freed by a writer after a while and counts as failed.
TEST_F(HouseText, InputFilesThatAreNotRegularFilesAreRefusedAtOnce) {
    const struct {
        const char* what;
        const char* file;
        std::vector<std::pair<std::string, std::string>> edits;  // the file's path stands for "@"
        const char* error;  // the error line's start; "@" the file's path
    } cases[] = {
        {"project", "fifo.prj", {}, "error: cannot read the project file @"},
        {"weather file",
         "house.wth",
         {{"null ! no weather file", "@ ! weather file"}},
         "error: bad weather file @"},
        {"values file",
         "house.cvf",
         {{"null ! no continuous values file", "@ ! continuous values file"},
          {house::NO_CONTROL_NODES,
           "1 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 cvf   1 0 0   0   0 shut\nContinuous (CVF) "
           "value\n Shut\n-999\n"}},
         "error: values file @"},
        {"WPC file",
         "house.wpc",
         {{"null ! no WPC file", "@ ! WPC file"}, {"1/1   1/1  0  0", "1/1   1/1  1  0"}},
         "error: bad WPC file @"},
        {"restart file",
         "house.rst",
         {{"      0  Jan01 00:00:00", "      1  Jan01 24:00:00"},
          {"Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00",
           "Jan01 00:00:00  Jan02 00:00:00  Jan02 24:00:00"}},
         "error: the restart file @ is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::string fifo = dir.file(c.file);
        auto at = [&](std::string t) {
            for (size_t k = t.find('@'); k != std::string::npos; k = t.find('@', k + fifo.size()))
                t.replace(k, 1, fifo);
            return t;
        };
        for (const auto& e : c.edits) replace(e.first, at(e.second));
        write_text_file(prj, text);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const std::string project = std::string(c.file) == "fifo.prj" ? fifo : prj;
        std::mutex m;
        std::condition_variable cv;
        bool done = false, freed = false;
        // Frees every open that waits on the FIFO until the run ends.
        std::thread rescuer([&] {
            std::unique_lock<std::mutex> lock(m);
            for (auto wait = std::chrono::seconds(30); !cv.wait_for(lock, wait, [&] { return done; });
                 wait = std::chrono::seconds(1)) {
                freed = true;
                const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
                if (fd >= 0) close(fd);
            }
        });
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(project.c_str(), f);
        std::fclose(f);
        {
            std::lock_guard<std::mutex> lock(m);
            done = true;
        }
        cv.notify_all();
        rescuer.join();
        const std::string log_text = read_text_file(dir.file("run.log"));
        EXPECT_FALSE(freed) << "the run waited on the FIFO";
        EXPECT_EQ(code, 2) << log_text;
        EXPECT_NE(log_text.find(at(c.error)), std::string::npos) << log_text;
        std::filesystem::remove(fifo);
        TearDown();
    }
}
#endif

}  // namespace
