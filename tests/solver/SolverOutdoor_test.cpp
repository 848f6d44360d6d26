// The outdoor air of a run: one moisture, which both its water vapour and its density follow
// (the weather file's humidity ratio, or the ambient H2O concentration under the steady
// weather), and duct terminals open to the outdoors that hold the outdoor air.
#include <gtest/gtest.h>

#include <algorithm>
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

// Water vapour poured into the kitchen, beside the trace CO2 and beside the CO2 made the
// non-trace "Air" (28.9645 kg/kmol, 1 in every zone and junction and outdoors), the set Project
// Species accepts with non-trace H2O: every node's density at every hour is the same within
// 1e-5, the vapour lightens the kitchen's air, and "Air" at 1 warns of nothing.
TEST_F(MoistHouse, NonTraceAirAtOneBesideWaterVapourKeepsTheDensitiesOfWaterVapourAlone) {
    for (int tsdens : {0, 1}) {
        SCOPED_TRACE(tsdens ? "density varying" : "density of the start");
        std::vector<std::vector<float>> densities[2];
        for (int air : {0, 1}) {
            SetUp();
            replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
            if (tsdens) replace("!tsdens relax tsmaxi\n     0", "!tsdens relax tsmaxi\n     1");
            replace(house::NO_SOURCE_ELEMENTS,
                    "1 ! source/sink elements:\n1 H2O ccf cooking\nCooking\n 5e-05 0 0 0\n-999\n");
            replace(house::NO_SOURCES, std::string("1 ! source/sinks:\n") + house::SOURCES_HEADING +
                                           "  1   3   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n");
            if (air) {
                replace(
                    "  1 1 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 "
                    "0 0 0 0 CO2",
                    "  1 1 1  28.9645  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  1.0000e+00 1000.000 0 "
                    "0 0 0 0 Air");
                replace_all("  6.080e-04  4.000e-03\n", "  1.000e+00  4.000e-03\n");
            }
            std::string log_text;
            ASSERT_EQ(run(&log_text), 0) << log_text;
            EXPECT_EQ(log_text.find("WARNING"), std::string::npos) << log_text;
            results();
            for (int ti = 0; ti <= 24; ti++) {
                densities[air].emplace_back();
                for (int n = 0; n + 1 < h.nnodes; n++)
                    densities[air].back().push_back(node_rho(step(1, ti), n));
            }
            if (air) EXPECT_FLOAT_EQ(node_C(step(1, 24), 2, 0), 1.0f);
            // The kitchen (zone 3) is lighter than dry air by what its water vapour takes off.
            const int64_t noon = step(1, 12);
            const double x = node_C(noon, 2, 1);
            EXPECT_GT(x, 0.005);
            EXPECT_LT(node_rho(noon, 2), moist_air_density(node_T(noon, 2), 101325.0, 0) * (1 - 0.5 * x));
            TearDown();
        }
        ASSERT_EQ(densities[0].size(), densities[1].size());
        for (size_t ti = 0; ti < densities[0].size(); ti++)
            for (size_t n = 0; n < densities[0][ti].size(); n++)
                EXPECT_NEAR(densities[1][ti][n], densities[0][ti][n], 1e-5 * densities[0][ti][n])
                    << "hour " << ti << ", node " << n + 1;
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

// The density of a node's air for sets of non-trace species as the editor makes them (those
// other than H2O sum to 1, H2O beside them) and as it does not, against the gas law: the species
// other than water make up the air without its water (standard air for what their sum leaves
// below 1, scaled to their sum above 1), and water vapour (H2O, else the outdoor moisture) mixes
// in by its own mass fraction. Sets that describe the same air give the same density.
TEST(AirDensity, NonTraceSpeciesMakeUpTheAirWithoutItsWater) {
    // kg/kmol; water at 0.62472 (in single precision) of standard air's molar mass.
    const double R = 8314.462618, M_AIR = R / 287.055, M_W = (double)0.62472f * M_AIR;
    const double T = 296.15, P = 101325;
    struct Part {
        const char* name;
        float molwt;
        double C;
    };
    struct Case {
        const char* what;
        std::vector<Part> parts;
        double outdoor_w;     // humidity ratio of the outdoor air
        const char* same_as;  // a case of the same air, or ""
        double within;        // relative
    };
    const Part h2o{"H2O", 18.0153f, 0.01}, air{"Air", 28.9645f, 1}, sf6{"SF6", 146.06f, 0.02};
    const Part n2{"N2", 28.0134f, 0.7553}, o2{"O2", 31.9988f, 0.2314}, ar{"Ar", 39.948f, 0.0128},
        co2{"CO2", 44.0095f, 0.0005};
    const Case cases[] = {
        {"no species, dry", {}, 0, "", 0},
        {"no species, the outdoor moisture", {}, 0.008, "", 0},
        {"H2O alone", {h2o}, 0, "", 0},
        {"Air and H2O", {air, h2o}, 0, "H2O alone", 1e-5},
        {"SF6 2 % and H2O", {sf6, h2o}, 0, "", 0},
        {"Air, SF6 and H2O", {{"Air", 28.9645f, 0.98}, sf6, h2o}, 0, "SF6 2 % and H2O", 1e-5},
        {"N2, O2, Ar, CO2 and H2O", {n2, o2, ar, co2, h2o}, 0, "H2O alone", 1e-4},
        {"N2, O2, Ar and CO2 under the outdoor moisture",
         {n2, o2, ar, co2},
         0.008,
         "no species, the outdoor moisture",
         1e-4},
        {"SF6 2 % alone, dry", {sf6}, 0, "", 0},
        {"SF6 2 % alone under the outdoor moisture", {sf6}, 0.008, "", 0},
        {"Air 1 and SF6 2 %: their sum is the whole", {air, sf6, h2o}, 0, "", 0},
        {"Air at 1 by round-off", {{"Air", 28.9645f, 1 + 4e-7}, h2o}, 0, "H2O alone", 1e-5},
    };
    std::vector<double> densities;
    const int32_t kept_h2o = h2o_index;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Species> species(c.parts.size());
        std::vector<Species*> list;
        Network net = weather_network(T);
        net.weather.w = c.outdoor_w;
        net.nodes.push_back(node(NODE_ZONE, T, 0, true));
        net.nodes.push_back(node(NODE_AMBIENT, T, 0, false));
        h2o_index = -1;
        // The gas law: kmol per kg of the node's air.
        double sum = 0, water = c.outdoor_w / (1 + c.outdoor_w), dry = 0;
        for (size_t k = 0; k < c.parts.size(); k++) {
            std::strcpy(species[k].name, c.parts[k].name);
            species[k].molwt = c.parts[k].molwt;
            species[k].nontrace = 1;
            list.push_back(&species[k]);
            for (SolverNode& n : net.nodes) n.C.push_back(c.parts[k].C);
            if (std::strcmp(c.parts[k].name, "H2O") == 0) {
                h2o_index = (int32_t)k;
                water = c.parts[k].C;
            } else {
                sum += c.parts[k].C;
            }
        }
        for (const Part& part : c.parts)
            if (std::strcmp(part.name, "H2O") != 0) dry += part.C / std::max(sum, 1.0) / part.molwt;
        dry += std::max(0.0, 1 - sum) / M_AIR;
        const double kmol = (1 - water) * dry + water / M_W;
        const double expected = P / (R * T * kmol);
        net.species = (int)list.size();
        const ListedSpecies listed(list.data(), (int)list.size());
        network_densities(&net);
        const double rho = net.nodes[0].rho;
        EXPECT_NEAR(rho, expected, 1e-12 * expected);
        densities.push_back(rho);
        for (size_t j = 0; j + 1 < densities.size(); j++)
            if (std::strcmp(cases[j].what, c.same_as) == 0)
                EXPECT_NEAR(rho, densities[j], c.within * densities[j]) << "against " << c.same_as;
        // Water vapour weighs wherever it is simulated: 1 % more of it, about 0.6 % lighter air.
        if (h2o_index >= 0) {
            net.nodes[0].C[(size_t)h2o_index] += 0.01;
            network_densities(&net);
            EXPECT_LT(net.nodes[0].rho, rho * (1 - 0.005));
        }
    }
    h2o_index = kept_h2o;
}

}  // namespace
