// Unit tables, names and conversions, species-dependent units and their failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "contaminants/Species.h"
#include "core/Units.h"

namespace {

constexpr double MW = 64.0, DIAM = 2.5e-6, RHO = 1500.0, LAMBDA = 2.1e-6;

Species full_species() {
    Species s;
    species_set_defaults(&s);
    s.molwt = (float)MW;
    s.mdiam = (float)DIAM;
    s.edens = (float)RHO;
    s.decay = (float)LAMBDA;
    return s;
}

// Properties as the conversions see them (the record holds floats).
double mw() { return (double)(float)MW; }
double lambda() { return (double)(float)LAMBDA; }
double particle_mass() {
    double d = (float)DIAM;
    return 0.5235987938053089 * d * d * d * (double)(float)RHO;
}

// Sets units_species and resets the reporter for one test.
struct UnitsFixture : ::testing::Test {
    ReporterReset reset;
    Species species = full_species();
    void SetUp() override {
        units_reset();
        units_species = &species;
    }
    void TearDown() override { units_reset(); }
};

std::string plain_of_display(const std::string& display) {
    std::string out;
    for (char c : display) {
        if (c == '\xB2')
            out += "^2";
        else if (c == '\xB3')
            out += "^3";
        else
            out += c;
    }
    return out;
}

int error_count_now() { return error_report(ERR_COUNT_READ, "", 0, ""); }

}  // namespace

TEST(UnitsNames, CountsAndTablesPerCategory) {
    const int counts[] = {0, 2, 7, 3, 6, 4, 7, 2, 2, 9, 7, 7, 2, 7, 6, 3, 3, 46, 39, 33, 5, 3, 2, 4, 3};
    for (int c = 1; c <= 24; c++) {
        SCOPED_TRACE(c);
        ASSERT_EQ(units_count(c), counts[c]);
        const char* const* names = units_names(c);
        for (int i = 0; i < counts[c]; i++) EXPECT_STREQ(names[i], units_name(c, i));
        EXPECT_EQ(names[counts[c]], nullptr);
    }
    const char* const* cats = units_names(0);
    EXPECT_EQ(cats, units_category_names);
    EXPECT_STREQ(cats[0], "null");
    EXPECT_STREQ(cats[7], "Temperature Difference");
    EXPECT_STREQ(cats[17], "Mass Concentration");
    EXPECT_STREQ(cats[23], "Molecular Diffusivify");
    EXPECT_STREQ(cats[24], "Specific Heat");
    EXPECT_EQ(cats[25], nullptr);
}

TEST(UnitsNames, PlainNamesSpellOutSuperscriptsWithThreeExceptions) {
    for (int c = 1; c <= 24; c++)
        for (int i = 0; i < units_count(c); i++) {
            SCOPED_TRACE(std::to_string(c) + ":" + std::to_string(i));
            std::string display = units_name(c, i), plain = units_name_plain(c, i);
            bool exception = ((c == UNITS_PRESSURE || c == UNITS_PRESSURE_DIFFERENCE) && i == 1) ||
                             (c == UNITS_VOLUME && i == 5);
            if (!exception) {
                EXPECT_EQ(plain, plain_of_display(display));
            }
        }
    struct Case {
        int category, unit;
        const char *display, *plain;
    } cases[] = {
        {UNITS_PRESSURE, 1, "in. H20", "in.H2O"},
        {UNITS_PRESSURE_DIFFERENCE, 1, "in. H20", "in.H2O"},
        {UNITS_VOLUME, 5, "L", "l"},
        {UNITS_VOLUMETRIC_FLOW_RATE, 2, "L/s", "L/s"},
        {UNITS_MASS_CONCENTRATION, 6, "pCi/L", "pCi/L"},
        {UNITS_LENGTH, 6, "\xB5m", "\xB5m"},
        {UNITS_TEMPERATURE, 2,
         "\xB0"
         "C",
         "\xB0"
         "C"},
        {UNITS_TEMPERATURE, 3,
         "\xB0"
         "F",
         "\xB0"
         "F"},
        {UNITS_TEMPERATURE_DIFFERENCE, 0,
         "\xB0"
         "C",
         "\xB0"
         "C"},
        {UNITS_AREA, 6, "\xB5m\xB2", "\xB5m^2"},
        {UNITS_MASS_CONCENTRATION, 19, "\xB5g/m\xB3", "\xB5g/m^3"},
        {UNITS_MASS_CONCENTRATION, 45, "#/cm\xB3", "#/cm^3"},
        {UNITS_DIMENSIONLESS, 1, "", ""},
        {UNITS_DUCT_LEAKAGE_RATE, 1, "cfm/100ft\xB2", "cfm/100ft^2"},
        {UNITS_SPECIFIC_HEAT, 1, "Btu/(lbF)", "Btu/(lbF)"},
    };
    for (auto& c : cases) {
        EXPECT_STREQ(units_name(c.category, c.unit), c.display);
        EXPECT_STREQ(units_name_plain(c.category, c.unit), c.plain);
    }
}

// Unit indexes are stored in files, so the order of the large categories is checked name by name.
TEST(UnitsNames, ContaminantCategoriesInIndexOrder) {
    const char* concentration[] = {
        "kg/kg", "ppm",     "ppb",      "Bq/kg",     "Bq/m^3",   "pCi/lb",     "pCi/L",     "kg/m^3",
        "lb/lb", "lb/ft^3", "g/kg",     "g/m^3",     "g/lb",     "g/ft^3",     "mg/kg",     "mg/m^3",
        "mg/lb", "mg/ft^3", "\xB5g/kg", "\xB5g/m^3", "\xB5g/lb", "\xB5g/ft^3", "ng/kg",     "ng/m^3",
        "ng/lb", "ng/ft^3", "m^3/kg",   "m^3/m^3",   "ft^3/lb",  "ft^3/ft^3",  "L/kg",      "L/m^3",
        "L/lb",  "L/ft^3",  "mL/kg",    "mL/m^3",    "mL/lb",    "\xB5L/kg",   "\xB5L/m^3", "\xB5L/lb",
        "#/kg",  "#/m^3",   "#/lb",     "#/ft^3",    "#/L",      "#/cm^3"};
    for (int i = 0; i < 46; i++)
        EXPECT_STREQ(units_name_plain(UNITS_MASS_CONCENTRATION, i), concentration[i]);

    const char* times[] = {"s", "min", "h"};
    const char* source[] = {"kg", "lb", "Bq", "pCi", "g", "mg", "\xB5g", "ng", "m^3", "L", "mL", "\xB5L"};
    const char* deposition[] = {"kg", "lb", "g", "mg", "\xB5g", "ng", "m^3", "L", "mL", "\xB5L"};
    for (int t = 0; t < 3; t++) {
        for (int a = 0; a < 12; a++)
            EXPECT_EQ(units_name_plain(UNITS_SOURCE_STRENGTH, t * 12 + a),
                      std::string(source[a]) + "/" + times[t]);
        for (int a = 0; a < 10; a++)
            EXPECT_EQ(units_name_plain(UNITS_DEPOSITION_FLOW_RATE, t * 10 + a),
                      std::string(deposition[a]) + "/" + times[t]);
        EXPECT_EQ(units_name_plain(UNITS_SOURCE_STRENGTH, 36 + t), std::string("#/") + times[t]);
        EXPECT_EQ(units_name_plain(UNITS_DEPOSITION_FLOW_RATE, 30 + t), std::string("#/") + times[t]);
    }
}

TEST_F(UnitsFixture, SmallCategoriesConvertBothWays) {
    struct Case {
        int category, unit;
        double si, display;
    } cases[] = {
        {UNITS_DIMENSIONLESS, 1, 2.5, 2.5},
        {UNITS_LENGTH, 1, 2.5, 2.5 / 0.3048},
        {UNITS_LENGTH, 2, 2.5, 250},
        {UNITS_LENGTH, 3, 2.5, 2.5 * 12 / 0.3048},
        {UNITS_LENGTH, 4, 2.5, 2500},
        {UNITS_LENGTH, 5, 2.5, 25},
        {UNITS_LENGTH, 6, 2.5e-6, 2.5},
        {UNITS_TIME, 1, 150, 2.5},
        {UNITS_TIME, 2, 9000, 2.5},
        {UNITS_MASS, 1, 2.5, 2.5 / 0.45359237},
        {UNITS_MASS, 2, 2.5, 2500},
        {UNITS_TEMPERATURE, 1, 300, 540},
        {UNITS_TEMPERATURE, 2, 300, 26.85},
        {UNITS_TEMPERATURE, 3, 300, 80.33},
        {UNITS_TEMPERATURE, 2, 200, -73.15},
        {UNITS_PRESSURE, 1, 2.5, 2.5 / 248.84},
        {UNITS_PRESSURE, 2, 2500, 2.5},
        {UNITS_PRESSURE, 3, 2.5, 2.5 / 3386.42},
        {UNITS_PRESSURE, 4, 101325, 1},
        {UNITS_PRESSURE, 5, 2.5, 2.5 / 6894.757},
        {UNITS_PRESSURE, 6, 2.5, 2.5 / 133.331},
        {UNITS_TEMPERATURE_DIFFERENCE, 1, 2.5, 4.5},
        {UNITS_PRESSURE_DIFFERENCE, 1, 2.5, 2.5 / 248.84},
        {UNITS_MASS_FLOW_RATE, 1, 2.5, 2.5 * 2118.88 / 1.2041},
        {UNITS_MASS_FLOW_RATE, 2, 2.5, 2.5 * 1000 / 1.2041},
        {UNITS_MASS_FLOW_RATE, 3, 2.5, 2.5 / 1.2041},
        {UNITS_MASS_FLOW_RATE, 4, 2.5, 2.5 * 3600 / 1.2041},
        {UNITS_MASS_FLOW_RATE, 5, 2.5, 2.5 * 2.204622622},
        {UNITS_MASS_FLOW_RATE, 6, 2.5, 2.5 * 60 * 2118.88 / 1.2041},
        {UNITS_MASS_FLOW_RATE, 7, 2.5, 2.5 * 60000 / 1.2041},
        {UNITS_MASS_FLOW_RATE, 8, 2.5, 9000},
        {UNITS_AREA, 1, 2.5, 2.5 / 0.09290304},
        {UNITS_AREA, 2, 2.5, 25000},
        {UNITS_AREA, 3, 2.5, 2.5 * 144 / 0.09290304},
        {UNITS_AREA, 4, 2.5, 2.5e6},
        {UNITS_AREA, 5, 2.5, 250},
        {UNITS_AREA, 6, 2.5e-12, 2.5},
        {UNITS_VOLUME, 1, 2.5, 2.5 * 35.3146667},
        {UNITS_VOLUME, 2, 2.5, 2.5e6},
        {UNITS_VOLUME, 3, 2.5, 2.5 * 1728 * 35.3146667},
        {UNITS_VOLUME, 4, 2.5, 2.5e9},
        {UNITS_VOLUME, 5, 2.5, 2500},
        {UNITS_VOLUME, 6, 2.5e-18, 2.5},
        {UNITS_ANGLE, 1, 2.5, 2.5 / 0.0174532925},
        {UNITS_SPEED, 1, 2.5, 2.5 / 0.00508},
        {UNITS_SPEED, 2, 2.5, 250},
        {UNITS_SPEED, 3, 2.5, 2.5 / 0.44704},
        {UNITS_SPEED, 4, 2.5, 9000},
        {UNITS_SPEED, 5, 2.5, 9},
        {UNITS_SPEED, 6, 2.5, 2.5 / 0.5144444},
        {UNITS_VOLUMETRIC_FLOW_RATE, 1, 2.5, 2.5 * 2118.88},
        {UNITS_VOLUMETRIC_FLOW_RATE, 2, 2.5, 2500},
        {UNITS_VOLUMETRIC_FLOW_RATE, 3, 2.5, 150000},
        {UNITS_VOLUMETRIC_FLOW_RATE, 4, 2.5, 9000},
        {UNITS_VOLUMETRIC_FLOW_RATE, 5, 2.5, 2.5 * 60 * 2118.88},
        {UNITS_PER_UNIT_LENGTH, 1, 2.5, 2.5 * 472.440945},
        {UNITS_PER_UNIT_LENGTH, 2, 2.5, 25000},
        {UNITS_PER_UNIT_AREA, 1, 2.5, 360},
        {UNITS_PER_UNIT_AREA, 2, 2.5, 25000},
        {UNITS_TIME_CONSTANT, 1, 2.5, 150},
        {UNITS_TIME_CONSTANT, 2, 2.5, 9000},
        {UNITS_TIME_CONSTANT, 3, 2.5, 2.5 * 86400},
        {UNITS_TIME_CONSTANT, 4, 2.5, 2.5 * 365.2422 * 86400},
        {UNITS_DENSITY, 1, 2.5, 2.5 * 0.0624279606},
        {UNITS_DENSITY, 2, 2500, 2.5},
        {UNITS_DUCT_LEAKAGE_RATE, 1, 2.5, 2.5 * 19.685},
        {UNITS_MOLECULAR_DIFFUSIVITY, 1, 2.5, 2.5 / 0.09290304},
        {UNITS_MOLECULAR_DIFFUSIVITY, 2, 2.5, 25000},
        {UNITS_MOLECULAR_DIFFUSIVITY, 3, 2.5, 2.5 * 3600 / 0.09290304},
        {UNITS_SPECIFIC_HEAT, 1, 4186.8, 1},
        {UNITS_SPECIFIC_HEAT, 2, 2500, 2.5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + ":" + units_name_plain(c.category, c.unit));
        EXPECT_FLOAT_EQ(units_convert(c.si, 1, c.category, c.unit), (float)c.display);
        EXPECT_FLOAT_EQ(units_convert(c.display, 0, c.category, c.unit), (float)c.si);
        EXPECT_EQ(units_error, UNITS_OK);
    }
}

// Mass, concentration, source and deposition units: the rule of every unit is checked
// against the factors its own name calls for.
TEST_F(UnitsFixture, ContaminantUnitsFollowTheirNames) {
    const double vol = 24.05 / mw(), act = 1000 * 6.023e23 * lambda() / mw();
    std::map<std::string, double> contaminant = {{"kg", 1},
                                                 {"g", 1e3},
                                                 {"mg", 1e6},
                                                 {"\xB5g", 1e9},
                                                 {"ng", 1e12},
                                                 {"lb", 2.2046},
                                                 {"m^3", vol},
                                                 {"ft^3", 35.3147 * vol},
                                                 {"L", 1e3 * vol},
                                                 {"mL", 1e6 * vol},
                                                 {"\xB5L", 1e9 * vol},
                                                 {"Bq", act},
                                                 {"pCi", act / 0.037},
                                                 {"#", 1 / particle_mass()}};
    std::map<std::string, double> deposition = contaminant;
    deposition["m^3"] = 1 / 1.2041;
    deposition["L"] = 1e3 / 1.2041;
    deposition["mL"] = 1e6 / 1.2041;
    deposition["\xB5L"] = 1e9 / 1.2041;
    std::map<std::string, double> air = {{"kg", 1},
                                         {"m^3", 1.2041},
                                         {"lb", 0.45359},
                                         {"ft^3", 1.2041 / 35.3147},
                                         {"L", 0.001 * 1.2041},
                                         {"cm^3", 1e-6 * 1.2041}};
    std::map<std::string, double> per_time = {{"s", 1}, {"min", 60}, {"h", 3600}};

    struct Group {
        int category;
        double si;
        std::map<std::string, double>* amount;
        std::map<std::string, double>* per;
    } groups[] = {
        {UNITS_MASS_CONCENTRATION, 2e-4, &contaminant, &air},
        {UNITS_SOURCE_STRENGTH, 3e-7, &contaminant, &per_time},
        {UNITS_DEPOSITION_FLOW_RATE, 0.04, &deposition, &per_time},
    };
    for (auto& g : groups)
        for (int i = 1; i < units_count(g.category); i++) {
            std::string name = units_name_plain(g.category, i);
            SCOPED_TRACE(name);
            double factor;
            if (name == "ppm" || name == "ppb") {
                factor = (name == "ppm" ? 1e6 : 1e9) * vol * 1.2041;
            } else {
                size_t slash = name.find('/');
                ASSERT_NE(slash, std::string::npos);
                std::string top = name.substr(0, slash), bottom = name.substr(slash + 1);
                ASSERT_EQ(g.amount->count(top), 1u);
                ASSERT_EQ(g.per->count(bottom), 1u);
                factor = g.amount->at(top) * g.per->at(bottom);
            }
            EXPECT_FLOAT_EQ(units_convert(g.si, 1, g.category, i), (float)(g.si * factor));
            EXPECT_FLOAT_EQ(units_convert(g.si * factor, 0, g.category, i), (float)g.si);
            EXPECT_EQ(units_error, UNITS_OK);
        }

    struct Case {
        int unit;
        double factor;
    } mass[] = {{3, 1 / particle_mass()}, {4, act}, {5, act / 0.037}};
    for (auto& c : mass) {
        EXPECT_FLOAT_EQ(units_convert(2.5e-9, 1, UNITS_MASS, c.unit), (float)(2.5e-9 * c.factor));
        EXPECT_FLOAT_EQ(units_convert(2.5e-9 * c.factor, 0, UNITS_MASS, c.unit), 2.5e-9f);
    }
}

TEST_F(UnitsFixture, NotedRelationsBetweenUnits) {
    const int kg_kg = 0, lb_lb = 8, m3_kg = 26, m3_m3 = 27, ft3_lb = 28, ft3_ft3 = 29;
    EXPECT_FLOAT_EQ(units_convert(1, 1, UNITS_MASS_CONCENTRATION, lb_lb), 0.9999845f);
    EXPECT_FLOAT_EQ(units_convert(1, 1, UNITS_MASS_CONCENTRATION, kg_kg), 1.0f);
    EXPECT_FLOAT_EQ(units_convert(3e-4, 1, UNITS_MASS_CONCENTRATION, ft3_ft3),
                    units_convert(3e-4, 1, UNITS_MASS_CONCENTRATION, m3_m3));
    EXPECT_FLOAT_EQ(units_convert(3e-4, 1, UNITS_MASS_CONCENTRATION, ft3_lb),
                    (float)(units_convert(3e-4, 1, UNITS_MASS_CONCENTRATION, m3_kg) * 35.3147 * 0.45359));
    const int ul_s = 9, ul_min = 19;
    EXPECT_FLOAT_EQ(units_convert(1, 1, UNITS_DEPOSITION_FLOW_RATE, ul_min), (float)(1e9 / 1.2041 * 60));
    EXPECT_FLOAT_EQ(units_convert(1, 1, UNITS_DEPOSITION_FLOW_RATE, ul_min),
                    60 * units_convert(1, 1, UNITS_DEPOSITION_FLOW_RATE, ul_s));
}

TEST_F(UnitsFixture, EveryUnitRoundTrips) {
    for (int c = 1; c <= 24; c++)
        for (int i = 0; i < units_count(c); i++) {
            SCOPED_TRACE(std::to_string(c) + ":" + units_name_plain(c, i));
            double si = c == UNITS_TEMPERATURE ? 310.5 : 1.75e-3;
            float shown = units_convert(si, 1, c, i);
            EXPECT_NEAR(units_convert(shown, 0, c, i), si, si * 1e-6);
            EXPECT_EQ(units_error, UNITS_OK);
        }
}

TEST_F(UnitsFixture, UnitZeroOnlyRoundsToSinglePrecision) {
    units_species = nullptr;
    for (int category : {0, 1, 5, 17, 18, 25, -3}) {
        units_error = UNITS_NO_DECAY_RATE;
        EXPECT_EQ(units_convert(0.1, 1, category, 0), 0.1f);
        EXPECT_EQ(units_convert(0.1, 0, category, 0), 0.1f);
        EXPECT_EQ(units_error, UNITS_OK);
    }
}

TEST_F(UnitsFixture, TemperaturesNearZeroShowAsZero) {
    struct Case {
        int unit;
        double kelvin;
        bool zero;
    } cases[] = {
        {2, 273.15, true},
        {2, 273.15 + 5e-6, true},
        {2, 273.15 - 5e-6, true},
        {2, 273.15 + 5e-5, false},
        {3, 255.3722222222222, true},
        {3, 255.3722222222222 + 5e-6 / 1.8, true},
        {3, 255.3722222222222 + 5e-4, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kelvin);
        float shown = units_convert(c.kelvin, 1, UNITS_TEMPERATURE, c.unit);
        if (c.zero)
            EXPECT_EQ(shown, 0.0f);
        else
            EXPECT_NE(shown, 0.0f);
    }
    EXPECT_FLOAT_EQ(units_convert(0, 0, UNITS_TEMPERATURE, 2), 273.15f);
    EXPECT_FLOAT_EQ(units_convert(0, 0, UNITS_TEMPERATURE, 3), 255.372222f);
    // The kelvin difference is not an absolute temperature: small values stay.
    EXPECT_FLOAT_EQ(units_convert(2e-6, 1, UNITS_TEMPERATURE_DIFFERENCE, 1), 3.6e-6f);
}

TEST_F(UnitsFixture, MissingSpeciesPropertyIsReportedAndLeftInUnitsError) {
    LogCapture log;
    const double x = 2e-5;
    const double NO_CHECK = -1;
    struct Case {
        const char* what;
        float molwt, mdiam, edens, decay;
        int category, unit, to_display;
        int32_t error;
        const char* message;
        double returned;
    } cases[] = {
        {"ppm without MW", 0, DIAM, RHO, LAMBDA, UNITS_MASS_CONCENTRATION, 1, 1, UNITS_NO_MOLECULAR_WEIGHT,
         "Units [ppm] require a molecular weight", x * 1e6},
        {"negative MW", -5, DIAM, RHO, LAMBDA, UNITS_MASS_CONCENTRATION, 2, 1, UNITS_NO_MOLECULAR_WEIGHT,
         "Units [ppb] require a molecular weight", x * 1e9},
        {"decay before MW", 0, DIAM, RHO, 0, UNITS_MASS_CONCENTRATION, 4, 1, UNITS_NO_DECAY_RATE,
         "Units [Bq/m^3] require a radiation decay constant", x},
        {"Bq without MW", 0, DIAM, RHO, LAMBDA, UNITS_MASS_CONCENTRATION, 3, 1, UNITS_NO_MOLECULAR_WEIGHT,
         "Units [Bq/kg] require a molecular weight", x},
        {"pCi keeps 0.037", MW, DIAM, RHO, 0, UNITS_MASS_CONCENTRATION, 6, 1, UNITS_NO_DECAY_RATE,
         "Units [pCi/L] require a radiation decay constant", x / 0.037},
        {"mL keeps its power of ten", 0, DIAM, RHO, LAMBDA, UNITS_MASS_CONCENTRATION, 34, 1,
         UNITS_NO_MOLECULAR_WEIGHT, "Units [mL/kg] require a molecular weight", x * 1e6},
        {"ft3 keeps its factor", 0, DIAM, RHO, LAMBDA, UNITS_MASS_CONCENTRATION, 28, 1,
         UNITS_NO_MOLECULAR_WEIGHT, "Units [ft^3/lb] require a molecular weight", x * 35.3147},
        {"no diameter", MW, 0, RHO, LAMBDA, UNITS_MASS_CONCENTRATION, 41, 1, UNITS_NO_DIAMETER_DENSITY,
         "Units [#/m^3] require diameter and density", x},
        {"no density", MW, DIAM, 0, LAMBDA, UNITS_MASS_CONCENTRATION, 45, 1, UNITS_NO_DIAMETER_DENSITY,
         "Units [#/cm^3] require diameter and density", x},
        {"particle mass", MW, 0, RHO, LAMBDA, UNITS_MASS, 3, 1, UNITS_NO_DIAMETER_DENSITY,
         "Units [#] require diameter and density", x},
        {"activity mass", MW, DIAM, RHO, 0, UNITS_MASS, 5, 1, UNITS_NO_DECAY_RATE,
         "Units [pCi] require a radiation decay constant", x / 0.037},
        {"source volume", 0, DIAM, RHO, LAMBDA, UNITS_SOURCE_STRENGTH, 21, 1, UNITS_NO_MOLECULAR_WEIGHT,
         "Units [L/min] require a molecular weight", x * 1000},
        {"deposition number", MW, DIAM, 0, LAMBDA, UNITS_DEPOSITION_FLOW_RATE, 32, 1,
         UNITS_NO_DIAMETER_DENSITY, "Units [#/h] require diameter and density", NO_CHECK},
        {"to SI", 0, DIAM, RHO, LAMBDA, UNITS_MASS_CONCENTRATION, 1, 0, UNITS_NO_MOLECULAR_WEIGHT,
         "Units [ppm] require a molecular weight", NO_CHECK},
        {"to SI, decay first", 0, DIAM, RHO, 0, UNITS_SOURCE_STRENGTH, 2, 0, UNITS_NO_DECAY_RATE,
         "Units [Bq/s] require a radiation decay constant", NO_CHECK},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        species.molwt = c.molwt;
        species.mdiam = c.mdiam;
        species.edens = c.edens;
        species.decay = c.decay;
        int before = error_count_now();
        std::string log_before = log.text();
        float got = units_convert(x, c.to_display, c.category, c.unit);
        EXPECT_EQ(units_error, c.error);
        EXPECT_EQ(error_count_now(), before + 1);
        EXPECT_NE(log.text().substr(log_before.size()).find(std::string(" ") + c.message + "\n"),
                  std::string::npos);
        if (c.returned != NO_CHECK) {
            EXPECT_FLOAT_EQ(got, (float)c.returned);
        }
        // The next good conversion clears the code.
        units_convert(x, 1, UNITS_LENGTH, 1);
        EXPECT_EQ(units_error, UNITS_OK);
    }
}

TEST_F(UnitsFixture, UnitsThatNeedNoPropertyIgnoreMissingOnes) {
    species.molwt = species.mdiam = species.edens = species.decay = 0;
    struct Case {
        int category, unit;
    } cases[] = {{UNITS_MASS_CONCENTRATION, 15},   {UNITS_MASS_CONCENTRATION, 9},
                 {UNITS_SOURCE_STRENGTH, 30},      {UNITS_DEPOSITION_FLOW_RATE, 6},
                 {UNITS_DEPOSITION_FLOW_RATE, 29}, {UNITS_MASS, 2}};
    for (auto& c : cases) {
        units_convert(1e-3, 1, c.category, c.unit);
        EXPECT_EQ(units_error, UNITS_OK);
    }
    EXPECT_EQ(error_count_now(), 0);
    // Without any species these units need none either.
    units_species = nullptr;
    EXPECT_FLOAT_EQ(units_convert(1, 1, UNITS_DEPOSITION_FLOW_RATE, 29), (float)(1e9 / 1.2041 * 3600));
    EXPECT_FLOAT_EQ(units_convert(1, 1, UNITS_MASS, 2), 1000.0f);
}

TEST_F(UnitsFixture, MisuseIsFatal) {
    LogCapture log;
    FatalGuard guard;
    struct Case {
        const char* message;
        std::function<void()> call;
    } cases[] = {
        {"Invalid units type: 0; call Dravik", [] { units_count(0); }},
        {"Invalid units type: 25; call Dravik", [] { units_count(25); }},
        {"Invalid units type: 25; call Dravik", [] { units_names(25); }},
        {"Invalid units type: -1; call Dravik", [] { units_names(-1); }},
        {"Invalid units type: 25; call Dravik", [] { units_convert(1, 1, 25, 1); }},
        {"Invalid units conversion: type 2 : 7", [] { units_name(2, 7); }},
        {"Invalid units conversion: type 2 : -1", [] { units_name_plain(2, -1); }},
        {"Invalid units conversion: type 17 : 46", [] { units_convert(1, 1, 17, 46); }},
        {"Invalid units conversion: type 1 : 2", [] { units_convert(1, 0, 1, 2); }},
        {"Invalid contaminant pointer, call Dravik",
         [] { units_convert(1, 1, UNITS_MASS_CONCENTRATION, 10); }},
        {"Invalid contaminant pointer, call Dravik", [] { units_convert(1, 0, UNITS_SOURCE_STRENGTH, 4); }},
        {"Invalid contaminant pointer, call Dravik", [] { units_convert(1, 1, UNITS_MASS, 3); }},
        {"Invalid contaminant pointer, call Dravik",
         [] { units_convert(1, 1, UNITS_DEPOSITION_FLOW_RATE, 30); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        units_species = nullptr;
        std::string before = log.text();
        EXPECT_THROW(c.call(), FatalExit);
        std::string added = log.text().substr(before.size());
        EXPECT_EQ(added.rfind("FATAL", 0), 0u);
        EXPECT_NE(added.find(std::string(" ") + c.message + "\n"), std::string::npos);
    }
}

TEST(SpeciesDefaults, NewSpeciesValues) {
    Species s;
    std::memset(&s, 0x5A, sizeof s);
    species_set_defaults(&s);
    EXPECT_EQ(s.next, nullptr);
    EXPECT_EQ(s.number, 0);
    EXPECT_EQ(s.use_count, 0);
    EXPECT_STREQ(s.name, "");
    EXPECT_STREQ(s.description, "");
    for (float v : {s.molwt, s.mdiam, s.edens, s.decay, s.CCdef}) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(s.Dm, 2.0e-5f);
    EXPECT_EQ(s.Cp, 1000.0f);
    EXPECT_EQ(s.conc_factor, 1.0f);
    for (int16_t v : {s.conc_unit, s.diam_unit, s.dens_unit, s.diff_unit, s.cp_unit, s.nontrace, s.sim_use})
        EXPECT_EQ(v, 0);
    EXPECT_STREQ(s.conc_unit_name, "kg/kg");
    EXPECT_STREQ(s.conc_unit_name_plain, "kg/kg");
}
