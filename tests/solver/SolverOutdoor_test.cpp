// The outdoor air of a run: one moisture, which both its water vapour and its density follow
// (the weather file's humidity ratio, or the ambient H2O concentration under the steady
// weather), and duct terminals open to the outdoors that hold the outdoor air.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HouseText.h"
#include "SolverFixture.h"
#include "core/MoistAir.h"
#include "model/RunControl.h"
#include "model/Zones.h"
#include "results/SimFormat.h"

namespace {

// The sample house with water vapour simulated beside its CO2 (0.004 outdoors and in every zone
// and junction), its junction 1 (the transfer fan's intake, drawn in the living room) made a
// terminal open to the outdoors, a steady weather of Ta, and the results read back.
struct MoistHouse : HouseText {
    void SetUp() override {
        HouseText::SetUp();
        replace("1 ! contaminants:\n   1\n1 ! species:\n", "2 ! contaminants:\n   1   2\n2 ! species:\n");
        replace(
            "Carbon dioxide\n-999\n",
            "Carbon dioxide\n  2 1 0  18.0153  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  4.0000e-03 "
            "1000.000 0 0 0 0 0 H2O\nWater vapour\n-999\n");
        replace("5 ! initial zone concentrations:", "10 ! initial zone concentrations:");
        replace("2 ! initial junction concentrations:", "4 ! initial junction concentrations:");
        replace_all("! Z#        CO2\n", "! Z#        CO2       H2O\n");
        replace_all("! J#        CO2\n", "! J#        CO2       H2O\n");
        replace_all("  6.080e-04\n", "  6.080e-04  4.000e-03\n");
    }
    void terminal_outdoors() {
        replace("   1  0 1   4   0   0   0   0   1 ", "   1  0 3  -1   0   0   0   0   1 ");
    }
    void outdoor(const char* Ta) {
        replace("293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation",
                std::string(Ta) + " 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation");
    }
    std::vector<char> bytes;
    SimHeader h{};
    SimLayout l{};
    void results() {
        std::ifstream in(dir.file("house.sim"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), sizeof h);
        std::memcpy(&h, bytes.data(), sizeof h);
        l = sim_layout(h);
    }
    float at(int64_t offset) const {
        float v = NAN;
        if (offset >= 0 && offset + 4 <= (int64_t)bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
        return v;
    }
    int64_t step(int32_t day, int32_t ti) const {
        return l.data_start + sim_day_offset_of(h, l, day) + ti * l.step;
    }
    // The outdoor concentration of species k in the step's time record.
    float outdoor_C(int64_t s, int k) const { return at(s + (int64_t)sizeof(SimTimeRecord) + 4 * k); }
    // Temperature, density and concentration k of node record `node` (0-based).
    float node_T(int64_t s, int node) const {
        return at(s + l.time_size + h.npathrec * l.path_size + node * l.zone_size + 4);
    }
    float node_rho(int64_t s, int node) const {
        return at(s + l.time_size + h.npathrec * l.path_size + node * l.zone_size + 12);
    }
    float node_C(int64_t s, int node, int k) const {
        return at(s + l.time_size + h.npathrec * l.path_size + (h.nnodes - 1) * l.zone_size +
                  node * l.conc_size + 4 + 4 * k);
    }
    // The node record of junction 1: after the five zones.
    static constexpr int JUNCTION_1 = 5;
};

// Under a weather file the outdoor air carries the moisture it weighs with: its H2O mass
// fraction is W / (1 + W) at every step (not the species' default), and a house of drier air
// takes it in.
TEST_F(MoistHouse, WeatherFileHumidityIsTheOutdoorWaterVapour) {
    std::string weather = "WeatherFile VorodiD 2.0\nTwo days\n1/1 1/2\n1/1 1 0 0 0.0\n1/2 1 0 0 0.0\n";
    for (const char* record : {"1/1 00:00:00 268.15 101325 0 0 0.002", "1/1 12:00:00 268.15 101325 0 0 0.012",
                               "1/2 24:00:00 268.15 101325 0 0 0.012"})
        weather += std::string(record) + " 0 0 0 0 0\n";
    write_text_file(dir.file("two.wth"), weather);
    replace("null ! no weather file", dir.file("two.wth") + " ! weather file");
    replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
    replace("Jan01 24:00:00  00:05:00", "Jan02 24:00:00  00:05:00");
    std::string log_text;
    ASSERT_EQ(run(&log_text), 0) << log_text;
    results();
    const struct {
        int32_t day, ti;
        double W;
    } steps[] = {{1, 0, 0.002}, {1, 6, 0.007}, {1, 12, 0.012}, {1, 24, 0.012}, {2, 0, 0.012}, {2, 24, 0.012}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.day) + " " + std::to_string(s.ti));
        const int64_t at = step(s.day, s.ti);
        EXPECT_NEAR(outdoor_C(at, 1), s.W / (1 + s.W), 2e-9);
        EXPECT_FLOAT_EQ(outdoor_C(at, 0), 6.08e-4f);  // CO2 stays as set
    }
    // The windows and cracks bring the outdoor moisture in: every room ends wetter than it began.
    for (int z = 0; z < 5; z++) EXPECT_GT(node_C(step(2, 24), z, 1), 0.0045) << "zone " << z + 1;
}

// Under the steady weather the ambient H2O concentration is the outdoor moisture: the outdoor
// air's density follows it, whatever the relative humidity, as the outdoor terminal shows.
TEST_F(MoistHouse, AmbientWaterVapourGivesTheSteadyOutdoorDensity) {
    terminal_outdoors();
    outdoor("271.150");
    replace("2.0000e-05  4.0000e-03 1000.000 0 0 0 0 0 H2O", "2.0000e-05  8.0000e-03 1000.000 0 0 0 0 0 H2O");
    std::string log_text;
    ASSERT_EQ(run(&log_text), 0) << log_text;
    results();
    const int64_t s = step(1, 0);
    EXPECT_FLOAT_EQ(outdoor_C(s, 1), 0.008f);
    EXPECT_FLOAT_EQ(node_rho(s, JUNCTION_1), (float)moist_air_density(271.15, 101325.0, 0.008 / 0.992));
}

// A terminal open to the outdoors holds the outdoor air, not its stored 20 C: its node record
// shows the outdoor temperature and density at every step, the one the terminal's sheet shows.
TEST_F(MoistHouse, TerminalOpenToTheOutdoorsHoldsTheOutdoorAir) {
    const struct {
        const char* what;
        const char* Ta;
        bool outdoors;
        double T;
    } cases[] = {
        {"cold outdoors", "271.150", true, 271.15},
        {"hot outdoors", "308.150", true, 308.15},
        {"a terminal into its zone keeps its own", "271.150", false, 293.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.outdoors) terminal_outdoors();
        outdoor(c.Ta);
        std::string log_text;
        ASSERT_EQ(run(&log_text), 0) << log_text;
        results();
        for (int ti : {0, 12, 24}) {
            const int64_t s = step(1, ti);
            EXPECT_FLOAT_EQ(node_T(s, JUNCTION_1), (float)c.T);
            const double W =
                c.outdoors ? 0.004 / 0.996 : node_C(s, JUNCTION_1, 1) / (1 - node_C(s, JUNCTION_1, 1));
            EXPECT_NEAR(node_rho(s, JUNCTION_1), moist_air_density(c.T, 101325.0, W), 2e-6);
        }
        TearDown();
    }
}

// The steady outdoor air's moisture: the ambient H2O concentration where water vapour is
// simulated, else the steady weather's relative humidity.
TEST(SteadyOutdoor, MoistureFromTheAmbientWaterVapour) {
    Species co2{}, h2o{};
    Species* list[2] = {&co2, &h2o};
    ListedSpecies listed(list, 2);
    float CC0[2] = {6e-4f, 0.009f};
    float* const kept_CC0 = ambient_zone.CC0;
    const AmbientWeather kept_weather = steady_weather;
    const int32_t kept_h2o = h2o_index;
    ambient_zone.CC0 = CC0;
    steady_weather.Ta = 283.15f;
    steady_weather.Pb = 101325.0f;
    steady_weather.rh = 0.5f;
    const struct {
        const char* what;
        int32_t h2o;
        float x;
        double w;
    } cases[] = {
        {"water vapour simulated", 1, 0.009f, 0.009f / (1 - (double)0.009f)},
        {"none outdoors", 1, 0.0f, 0.0},
        {"not simulated: the relative humidity", -1, 0.009f,
         humidity_ratio_from_rh(283.15f, 0.5f, 101325.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h2o_index = c.h2o;
        CC0[1] = c.x;
        Network net;
        network_steady_outdoor(&net);
        EXPECT_DOUBLE_EQ(net.weather.w, c.w);
    }
    ambient_zone.CC0 = kept_CC0;
    steady_weather = kept_weather;
    h2o_index = kept_h2o;
}

}  // namespace
