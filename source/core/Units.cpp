#include "core/Units.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <initializer_list>

#include "core/Error.h"

UnitsSpecies units_species;
int32_t units_error = UNITS_OK;

void units_reset() {
    units_species = nullptr;
    units_error = UNITS_OK;
}

namespace {

// Windows-1252 characters of the display names.
#define SUP2 "\xB2"
#define SUP3 "\xB3"
#define MICRO "\xB5"
#define DEG "\xB0"

constexpr double AIR_DENSITY = 1.2041;  // standard air, kg/m3
constexpr double MOLAR_VOLUME = 24.05;  // m3/kmol
constexpr double AVOGADRO = 6.023e23;   // 1/mol
constexpr double PCI_BQ = 0.037;        // Bq per pCi
constexpr double PARTICLE_VOLUME = 0.5235987938053089;
constexpr double FT3_PER_M3 = 35.3147;         // concentration units
constexpr double FT3_PER_M3_VOL = 35.3146667;  // Volume category
constexpr double CFM_PER_M3S = 2118.88;

// One step of a rule from the SI value x to the display value d. The species steps
// stand for whole factors: a failing one leaves the value as the steps before it made it.
enum OpKind : int {
    OP_END = 0,
    OP_MUL,
    OP_DIV,
    OP_ADD,
    OP_SUB,
    OP_MOLAR,     // x 24.05 / MW
    OP_ACTIVITY,  // x 1000 x 6.023e23 x lambda / MW
    OP_PARTICLE,  // / mp
};

struct Op {
    OpKind kind;
    double k;
};

constexpr Op mul(double k) { return {OP_MUL, k}; }
constexpr Op div(double k) { return {OP_DIV, k}; }
constexpr Op add(double k) { return {OP_ADD, k}; }
constexpr Op sub(double k) { return {OP_SUB, k}; }
constexpr Op molar() { return {OP_MOLAR, 0.0}; }
constexpr Op activity() { return {OP_ACTIVITY, 0.0}; }
constexpr Op particle() { return {OP_PARTICLE, 0.0}; }

// A factor is a short sequence of steps, ended by OP_END.
struct Factor {
    Op ops[4];
};

// The rule of a unit is factor a then factor b (amount, then per air or per time).
struct Unit {
    const char* name;
    const char* plain;
    Factor a;
    Factor b;
    bool zero_snap;  // SI to display: results within 1e-5 of zero become 0
};

constexpr Factor NONE{};

// --- Small categories -------------------------------------------------------------

constexpr Unit dimensionless_units[] = {
    {"", "", NONE, NONE},
    {"", "", NONE, NONE},
};

constexpr Unit length_units[] = {
    {"m", "m", NONE, NONE},
    {"ft", "ft", {{div(0.3048)}}, NONE},
    {"cm", "cm", {{mul(10), mul(10)}}, NONE},
    {"in", "in", {{mul(12), div(0.3048)}}, NONE},
    {"mm", "mm", {{mul(1000)}}, NONE},
    {"dm", "dm", {{mul(10)}}, NONE},
    {MICRO "m", MICRO "m", {{mul(1000), mul(1000)}}, NONE},
};

constexpr Unit time_units[] = {
    {"s", "s", NONE, NONE},
    {"min", "min", {{div(60)}}, NONE},
    {"h", "h", {{div(60), div(60)}}, NONE},
};

constexpr Unit mass_units[] = {
    {"kg", "kg", NONE, NONE},           {"lb", "lb", {{div(0.45359237)}}, NONE},
    {"g", "g", {{mul(1000)}}, NONE},    {"#", "#", {{particle()}}, NONE},
    {"Bq", "Bq", {{activity()}}, NONE}, {"pCi", "pCi", {{div(PCI_BQ), activity()}}, NONE},
};
constexpr int MASS_SPECIES_FIRST = 3;

constexpr Unit temperature_units[] = {
    {"K", "K", NONE, NONE},
    {"R", "R", {{mul(1.8)}}, NONE},
    {DEG "C", DEG "C", {{sub(273.15)}}, NONE, true},
    {DEG "F", DEG "F", {{sub(273.15), mul(1.8), add(32)}}, NONE, true},
};

constexpr Unit pressure_units[] = {
    {"Pa", "Pa", NONE, NONE},
    {"in. H20", "in.H2O", {{div(248.84)}}, NONE},
    {"kPa", "kPa", {{mul(0.001)}}, NONE},
    {"in.Hg", "in.Hg", {{div(3386.42)}}, NONE},
    {"atm.", "atm.", {{div(101325)}}, NONE},
    {"psi", "psi", {{div(6894.757)}}, NONE},
    {"mm.Hg", "mm.Hg", {{div(133.331)}}, NONE},
};

constexpr Unit temperature_difference_units[] = {
    {DEG "C", DEG "C", NONE, NONE},
    {DEG "F", DEG "F", {{mul(1.8)}}, NONE},
};

constexpr Unit pressure_difference_units[] = {
    {"Pa", "Pa", NONE, NONE},
    {"in. H20", "in.H2O", {{div(248.84)}}, NONE},
};

constexpr Unit mass_flow_rate_units[] = {
    {"kg/s", "kg/s", NONE, NONE},
    {"scfm", "scfm", {{mul(CFM_PER_M3S), div(AIR_DENSITY)}}, NONE},
    {"sL/s", "sL/s", {{mul(1000), div(AIR_DENSITY)}}, NONE},
    {"sm" SUP3 "/s", "sm^3/s", {{div(AIR_DENSITY)}}, NONE},
    {"sm" SUP3 "/h", "sm^3/h", {{mul(3600), div(AIR_DENSITY)}}, NONE},
    {"lb/s", "lb/s", {{mul(2.204622622)}}, NONE},
    {"sft" SUP3 "/h", "sft^3/h", {{mul(60), mul(CFM_PER_M3S), div(AIR_DENSITY)}}, NONE},
    {"sL/min", "sL/min", {{mul(60), mul(1000), div(AIR_DENSITY)}}, NONE},
    {"kg/h", "kg/h", {{mul(3600)}}, NONE},
};

constexpr Unit area_units[] = {
    {"m" SUP2, "m^2", NONE, NONE},
    {"ft" SUP2, "ft^2", {{div(0.09290304)}}, NONE},
    {"cm" SUP2, "cm^2", {{mul(100), mul(100)}}, NONE},
    {"in" SUP2, "in^2", {{mul(144), div(0.09290304)}}, NONE},
    {"mm" SUP2, "mm^2", {{mul(1000), mul(1000)}}, NONE},
    {"dm" SUP2, "dm^2", {{mul(100)}}, NONE},
    {MICRO "m" SUP2, MICRO "m^2", {{mul(1e12)}}, NONE},
};

constexpr Unit volume_units[] = {
    {"m" SUP3, "m^3", NONE, NONE},
    {"ft" SUP3, "ft^3", {{mul(FT3_PER_M3_VOL)}}, NONE},
    {"cm" SUP3, "cm^3", {{mul(1000), mul(1000)}}, NONE},
    {"in" SUP3, "in^3", {{mul(1728), mul(FT3_PER_M3_VOL)}}, NONE},
    {"mm" SUP3, "mm^3", {{mul(1e9)}}, NONE},
    {"L", "l", {{mul(1000)}}, NONE},
    {MICRO "m" SUP3, MICRO "m^3", {{mul(1e18)}}, NONE},
};

constexpr Unit angle_units[] = {
    {"rad", "rad", NONE, NONE},
    {"deg", "deg", {{div(0.0174532925)}}, NONE},
};

constexpr Unit speed_units[] = {
    {"m/s", "m/s", NONE, NONE},
    {"fpm", "fpm", {{div(0.00508)}}, NONE},
    {"cm/s", "cm/s", {{mul(100)}}, NONE},
    {"mph", "mph", {{div(0.44704)}}, NONE},
    {"m/h", "m/h", {{mul(3600)}}, NONE},
    {"km/h", "km/h", {{mul(3.6)}}, NONE},
    {"knot", "knot", {{div(0.5144444)}}, NONE},
};

constexpr Unit volumetric_flow_rate_units[] = {
    {"m" SUP3 "/s", "m^3/s", NONE, NONE},
    {"cfm", "cfm", {{mul(CFM_PER_M3S)}}, NONE},
    {"L/s", "L/s", {{mul(1000)}}, NONE},
    {"L/min", "L/min", {{mul(60000)}}, NONE},
    {"m" SUP3 "/h", "m^3/h", {{mul(3600)}}, NONE},
    {"ft" SUP3 "/h", "ft^3/h", {{mul(60), mul(CFM_PER_M3S)}}, NONE},
};

constexpr Unit per_unit_length_units[] = {
    {"m" SUP2 "/m", "m^2/m", NONE, NONE},
    {"in" SUP2 "/ft", "in^2/ft", {{mul(472.440945)}}, NONE},
    {"cm" SUP2 "/m", "cm^2/m", {{mul(10000)}}, NONE},
};

constexpr Unit per_unit_area_units[] = {
    {"m" SUP2 "/m" SUP2, "m^2/m^2", NONE, NONE},
    {"in" SUP2 "/ft" SUP2, "in^2/ft^2", {{mul(144)}}, NONE},
    {"cm" SUP2 "/m" SUP2, "cm^2/m^2", {{mul(10000)}}, NONE},
};

// --- Mass Concentration: contaminant factor times air factor --------------------

constexpr Factor C_KG{};
constexpr Factor C_G{{mul(1000)}};
constexpr Factor C_MG{{mul(1e6)}};
constexpr Factor C_UG{{mul(1e9)}};
constexpr Factor C_NG{{mul(1e12)}};
constexpr Factor C_LB{{mul(2.2046)}};
constexpr Factor C_M3{{molar()}};
constexpr Factor C_FT3{{mul(FT3_PER_M3), molar()}};
constexpr Factor C_L{{mul(1000), molar()}};
constexpr Factor C_ML{{mul(1e6), molar()}};
constexpr Factor C_UL{{mul(1e9), molar()}};
constexpr Factor C_BQ{{activity()}};
constexpr Factor C_PCI{{div(PCI_BQ), activity()}};
constexpr Factor C_NUM{{particle()}};
// Volume ratios: m3/m3 times a power of ten.
constexpr Factor C_PPM{{mul(1e6), molar(), mul(AIR_DENSITY)}};
constexpr Factor C_PPB{{mul(1e9), molar(), mul(AIR_DENSITY)}};

constexpr Factor A_KG{};
constexpr Factor A_M3{{mul(AIR_DENSITY)}};
constexpr Factor A_LB{{mul(0.45359)}};
constexpr Factor A_FT3{{mul(AIR_DENSITY), div(FT3_PER_M3)}};
constexpr Factor A_L{{mul(0.001), mul(AIR_DENSITY)}};
constexpr Factor A_CM3{{mul(0.001), mul(0.001), mul(AIR_DENSITY)}};

constexpr Unit mass_concentration_units[] = {
    {"kg/kg", "kg/kg", C_KG, A_KG},
    {"ppm", "ppm", C_PPM, NONE},
    {"ppb", "ppb", C_PPB, NONE},
    {"Bq/kg", "Bq/kg", C_BQ, A_KG},
    {"Bq/m" SUP3, "Bq/m^3", C_BQ, A_M3},
    {"pCi/lb", "pCi/lb", C_PCI, A_LB},
    {"pCi/L", "pCi/L", C_PCI, A_L},
    {"kg/m" SUP3, "kg/m^3", C_KG, A_M3},
    {"lb/lb", "lb/lb", C_LB, A_LB},
    {"lb/ft" SUP3, "lb/ft^3", C_LB, A_FT3},
    {"g/kg", "g/kg", C_G, A_KG},
    {"g/m" SUP3, "g/m^3", C_G, A_M3},
    {"g/lb", "g/lb", C_G, A_LB},
    {"g/ft" SUP3, "g/ft^3", C_G, A_FT3},
    {"mg/kg", "mg/kg", C_MG, A_KG},
    {"mg/m" SUP3, "mg/m^3", C_MG, A_M3},
    {"mg/lb", "mg/lb", C_MG, A_LB},
    {"mg/ft" SUP3, "mg/ft^3", C_MG, A_FT3},
    {MICRO "g/kg", MICRO "g/kg", C_UG, A_KG},
    {MICRO "g/m" SUP3, MICRO "g/m^3", C_UG, A_M3},
    {MICRO "g/lb", MICRO "g/lb", C_UG, A_LB},
    {MICRO "g/ft" SUP3, MICRO "g/ft^3", C_UG, A_FT3},
    {"ng/kg", "ng/kg", C_NG, A_KG},
    {"ng/m" SUP3, "ng/m^3", C_NG, A_M3},
    {"ng/lb", "ng/lb", C_NG, A_LB},
    {"ng/ft" SUP3, "ng/ft^3", C_NG, A_FT3},
    {"m" SUP3 "/kg", "m^3/kg", C_M3, A_KG},
    {"m" SUP3 "/m" SUP3, "m^3/m^3", C_M3, A_M3},
    {"ft" SUP3 "/lb", "ft^3/lb", C_FT3, A_LB},
    {"ft" SUP3 "/ft" SUP3, "ft^3/ft^3", C_FT3, A_FT3},
    {"L/kg", "L/kg", C_L, A_KG},
    {"L/m" SUP3, "L/m^3", C_L, A_M3},
    {"L/lb", "L/lb", C_L, A_LB},
    {"L/ft" SUP3, "L/ft^3", C_L, A_FT3},
    {"mL/kg", "mL/kg", C_ML, A_KG},
    {"mL/m" SUP3, "mL/m^3", C_ML, A_M3},
    {"mL/lb", "mL/lb", C_ML, A_LB},
    {MICRO "L/kg", MICRO "L/kg", C_UL, A_KG},
    {MICRO "L/m" SUP3, MICRO "L/m^3", C_UL, A_M3},
    {MICRO "L/lb", MICRO "L/lb", C_UL, A_LB},
    {"#/kg", "#/kg", C_NUM, A_KG},
    {"#/m" SUP3, "#/m^3", C_NUM, A_M3},
    {"#/lb", "#/lb", C_NUM, A_LB},
    {"#/ft" SUP3, "#/ft^3", C_NUM, A_FT3},
    {"#/L", "#/L", C_NUM, A_L},
    {"#/cm" SUP3, "#/cm^3", C_NUM, A_CM3},
};

// --- Source Strength: contaminant factor times time factor -----------------------

constexpr Factor T_S{};
constexpr Factor T_MIN{{mul(60)}};
constexpr Factor T_H{{mul(3600)}};

// clang-format off
#define SOURCE_UNITS(T, t)                              \
    {"kg/" t, "kg/" t, C_KG, T},                        \
    {"lb/" t, "lb/" t, C_LB, T},                        \
    {"Bq/" t, "Bq/" t, C_BQ, T},                        \
    {"pCi/" t, "pCi/" t, C_PCI, T},                     \
    {"g/" t, "g/" t, C_G, T},                           \
    {"mg/" t, "mg/" t, C_MG, T},                        \
    {MICRO "g/" t, MICRO "g/" t, C_UG, T},              \
    {"ng/" t, "ng/" t, C_NG, T},                        \
    {"m" SUP3 "/" t, "m^3/" t, C_M3, T},                \
    {"L/" t, "L/" t, C_L, T},                           \
    {"mL/" t, "mL/" t, C_ML, T},                        \
    {MICRO "L/" t, MICRO "L/" t, C_UL, T}

constexpr Unit source_strength_units[] = {
    SOURCE_UNITS(T_S, "s"),
    SOURCE_UNITS(T_MIN, "min"),
    SOURCE_UNITS(T_H, "h"),
    {"#/s", "#/s", C_NUM, T_S},
    {"#/min", "#/min", C_NUM, T_MIN},
    {"#/h", "#/h", C_NUM, T_H},
};
// clang-format on
#undef SOURCE_UNITS

// --- Deposition Flow Rate: amount of air factor times time factor ----------------

constexpr Factor D_M3{{div(AIR_DENSITY)}};
constexpr Factor D_L{{mul(1000), div(AIR_DENSITY)}};
constexpr Factor D_ML{{mul(1e6), div(AIR_DENSITY)}};
constexpr Factor D_UL{{mul(1e9), div(AIR_DENSITY)}};

// clang-format off
#define DEPOSITION_UNITS(T, t)                          \
    {"kg/" t, "kg/" t, C_KG, T},                        \
    {"lb/" t, "lb/" t, C_LB, T},                        \
    {"g/" t, "g/" t, C_G, T},                           \
    {"mg/" t, "mg/" t, C_MG, T},                        \
    {MICRO "g/" t, MICRO "g/" t, C_UG, T},              \
    {"ng/" t, "ng/" t, C_NG, T},                        \
    {"m" SUP3 "/" t, "m^3/" t, D_M3, T},                \
    {"L/" t, "L/" t, D_L, T},                           \
    {"mL/" t, "mL/" t, D_ML, T},                        \
    {MICRO "L/" t, MICRO "L/" t, D_UL, T}

constexpr Unit deposition_flow_rate_units[] = {
    DEPOSITION_UNITS(T_S, "s"),
    DEPOSITION_UNITS(T_MIN, "min"),
    DEPOSITION_UNITS(T_H, "h"),
    {"#/s", "#/s", C_NUM, T_S},
    {"#/min", "#/min", C_NUM, T_MIN},
    {"#/h", "#/h", C_NUM, T_H},
};
// clang-format on
#undef DEPOSITION_UNITS
constexpr int DEPOSITION_SPECIES_FIRST = 30;

// --- The rest ---------------------------------------------------------------------

constexpr Unit time_constant_units[] = {
    {"1/s", "1/s", NONE, NONE},
    {"1/min", "1/min", {{mul(60)}}, NONE},
    {"1/h", "1/h", {{mul(60), mul(60)}}, NONE},
    {"1/dy", "1/dy", {{mul(24), mul(60), mul(60)}}, NONE},
    {"1/yr", "1/yr", {{mul(365.2422), mul(24), mul(60), mul(60)}}, NONE},
};

constexpr Unit density_units[] = {
    {"kg/m" SUP3, "kg/m^3", NONE, NONE},
    {"lb/ft" SUP3, "lb/ft^3", {{mul(0.0624279606)}}, NONE},
    {"g/cm" SUP3, "g/cm^3", {{mul(0.001)}}, NONE},
};

constexpr Unit duct_leakage_rate_units[] = {
    {"L/s/m" SUP2, "L/s/m^2", NONE, NONE},
    {"cfm/100ft" SUP2, "cfm/100ft^2", {{mul(19.685)}}, NONE},
};

constexpr Unit molecular_diffusivity_units[] = {
    {"m" SUP2 "/s", "m^2/s", NONE, NONE},
    {"ft" SUP2 "/s", "ft^2/s", {{div(0.09290304)}}, NONE},
    {"cm" SUP2 "/s", "cm^2/s", {{mul(10000)}}, NONE},
    {"ft" SUP2 "/h", "ft^2/h", {{mul(3600), div(0.09290304)}}, NONE},
};

constexpr Unit specific_heat_units[] = {
    {"J/(kgK)", "J/(kgK)", NONE, NONE},
    {"Btu/(lbF)", "Btu/(lbF)", {{div(4186.8)}}, NONE},
    {"kJ/(kgK)", "kJ/(kgK)", {{mul(0.001)}}, NONE},
};

// Name tables for units_names, built from the unit rows and ended by nullptr.
template <size_t N>
constexpr std::array<const char*, N + 1> display_names(const Unit (&units)[N]) {
    std::array<const char*, N + 1> names{};
    for (size_t i = 0; i < N; i++) names[i] = units[i].name;
    names[N] = nullptr;
    return names;
}

#define CATEGORY_NAMES(units) constexpr auto units##_names = display_names(units)
CATEGORY_NAMES(dimensionless_units);
CATEGORY_NAMES(length_units);
CATEGORY_NAMES(time_units);
CATEGORY_NAMES(mass_units);
CATEGORY_NAMES(temperature_units);
CATEGORY_NAMES(pressure_units);
CATEGORY_NAMES(temperature_difference_units);
CATEGORY_NAMES(pressure_difference_units);
CATEGORY_NAMES(mass_flow_rate_units);
CATEGORY_NAMES(area_units);
CATEGORY_NAMES(volume_units);
CATEGORY_NAMES(angle_units);
CATEGORY_NAMES(speed_units);
CATEGORY_NAMES(volumetric_flow_rate_units);
CATEGORY_NAMES(per_unit_length_units);
CATEGORY_NAMES(per_unit_area_units);
CATEGORY_NAMES(mass_concentration_units);
CATEGORY_NAMES(source_strength_units);
CATEGORY_NAMES(deposition_flow_rate_units);
CATEGORY_NAMES(time_constant_units);
CATEGORY_NAMES(density_units);
CATEGORY_NAMES(duct_leakage_rate_units);
CATEGORY_NAMES(molecular_diffusivity_units);
CATEGORY_NAMES(specific_heat_units);
#undef CATEGORY_NAMES

struct Category {
    const Unit* units;
    const char* const* names;
    int count;
    int species_first;  // first unit index that needs units_species; 0 = none
};

#define CATEGORY(units, species_first) \
    { units, units##_names.data(), (int)(sizeof units / sizeof units[0]), species_first }

// Indexed by category 1..24.
constexpr Category categories[UNITS_CATEGORY_COUNT + 1] = {
    {nullptr, nullptr, 0, 0},
    CATEGORY(dimensionless_units, 0),
    CATEGORY(length_units, 0),
    CATEGORY(time_units, 0),
    CATEGORY(mass_units, MASS_SPECIES_FIRST),
    CATEGORY(temperature_units, 0),
    CATEGORY(pressure_units, 0),
    CATEGORY(temperature_difference_units, 0),
    CATEGORY(pressure_difference_units, 0),
    CATEGORY(mass_flow_rate_units, 0),
    CATEGORY(area_units, 0),
    CATEGORY(volume_units, 0),
    CATEGORY(angle_units, 0),
    CATEGORY(speed_units, 0),
    CATEGORY(volumetric_flow_rate_units, 0),
    CATEGORY(per_unit_length_units, 0),
    CATEGORY(per_unit_area_units, 0),
    CATEGORY(mass_concentration_units, 1),
    CATEGORY(source_strength_units, 1),
    CATEGORY(deposition_flow_rate_units, DEPOSITION_SPECIES_FIRST),
    CATEGORY(time_constant_units, 0),
    CATEGORY(density_units, 0),
    CATEGORY(duct_leakage_rate_units, 0),
    CATEGORY(molecular_diffusivity_units, 0),
    CATEGORY(specific_heat_units, 0),
};
#undef CATEGORY

constexpr int unit_counts[UNITS_CATEGORY_COUNT + 1] = {0, 2, 7, 3, 6,  4,  7,  2, 2, 9, 7, 7, 2,
                                                       7, 6, 3, 3, 46, 39, 33, 5, 3, 2, 4, 3};
constexpr bool counts_match() {
    for (int c = 1; c <= UNITS_CATEGORY_COUNT; c++)
        if (categories[c].count != unit_counts[c]) return false;
    return true;
}
static_assert(counts_match(), "unit table sizes");

void report_bad_category(int category) {
    char n[16];
    std::snprintf(n, sizeof n, "%d", category);
    ERR_REPORT(SEV_FATAL, "Invalid units type: ", n, "; call Dravik");
}

// The unit row, or FATAL for a bad category or index.
const Unit* unit_get(int category, int unit) {
    int count = units_count(category);
    if (unit < 0 || unit >= count) {
        char t[16], i[16];
        std::snprintf(t, sizeof t, "%d", category);
        std::snprintf(i, sizeof i, "%d", unit);
        ERR_REPORT(SEV_FATAL, "Invalid units conversion: type ", t, " : ", i);
        return nullptr;
    }
    return &categories[category].units[unit];
}

// Species property checks in the order the factor needs them; false (reported, units_error
// set) when one is missing.
bool species_has(OpKind kind, const Unit* unit) {
    const UnitsSpecies& s = units_species;
    if (!s) {
        ERR_REPORT(SEV_FATAL, "Invalid contaminant pointer, call Dravik");
        return false;
    }
    if (kind == OP_ACTIVITY && !(*s.decay > 0.0f)) {
        ERR_REPORT(SEV_ERROR, "Units [", unit->plain, "] require a radiation decay constant");
        units_error = UNITS_NO_DECAY_RATE;
        return false;
    }
    if ((kind == OP_ACTIVITY || kind == OP_MOLAR) && !(*s.molwt > 0.0f)) {
        ERR_REPORT(SEV_ERROR, "Units [", unit->plain, "] require a molecular weight");
        units_error = UNITS_NO_MOLECULAR_WEIGHT;
        return false;
    }
    if (kind == OP_PARTICLE && !((double)*s.mdiam * *s.edens > 0.0)) {
        ERR_REPORT(SEV_ERROR, "Units [", unit->plain, "] require diameter and density");
        units_error = UNITS_NO_DIAMETER_DENSITY;
        return false;
    }
    return true;
}

double particle_mass(const UnitsSpecies& s) {
    double d = *s.mdiam;
    return PARTICLE_VOLUME * d * d * d * *s.edens;
}

// Applies one step, forward (SI to display) or as its inverse; false when a species
// property is missing, leaving v as it was.
bool op_apply(const Op& op, bool forward, double& v, const Unit* unit) {
    switch (op.kind) {
        case OP_END:
            break;
        case OP_MUL:
            v = forward ? v * op.k : v / op.k;
            break;
        case OP_DIV:
            v = forward ? v / op.k : v * op.k;
            break;
        case OP_ADD:
            v = forward ? v + op.k : v - op.k;
            break;
        case OP_SUB:
            v = forward ? v - op.k : v + op.k;
            break;
        case OP_MOLAR:
            if (!species_has(op.kind, unit)) return false;
            v = forward ? v * MOLAR_VOLUME / *units_species.molwt : v * *units_species.molwt / MOLAR_VOLUME;
            break;
        case OP_ACTIVITY:
            if (!species_has(op.kind, unit)) return false;
            if (forward)
                v = v * 1000.0 * AVOGADRO * *units_species.decay / *units_species.molwt;
            else
                v = v * *units_species.molwt / *units_species.decay / AVOGADRO / 1000.0;
            break;
        case OP_PARTICLE:
            if (!species_has(op.kind, unit)) return false;
            v = forward ? v / particle_mass(units_species) : v * particle_mass(units_species);
            break;
    }
    return true;
}

// Rounds to single precision; values beyond its range become infinities (a plain cast
// of such a value is undefined).
float to_single(double v) {
    if (v > FLT_MAX) return HUGE_VALF;
    if (v < -FLT_MAX) return -HUGE_VALF;
    return (float)v;
}

int op_count(const Factor& f) {
    int n = 0;
    while (n < 4 && f.ops[n].kind != OP_END) n++;
    return n;
}

}  // namespace

const char* const units_category_names[] = {"null",
                                            "Dimensionless",
                                            "Length",
                                            "Time",
                                            "Mass",
                                            "Temperature",
                                            "Pressure",
                                            "Temperature Difference",
                                            "Pressure Difference",
                                            "Mass Flow Rate",
                                            "Area",
                                            "Volume",
                                            "Angle",
                                            "Speed",
                                            "Volumetric Flow Rate",
                                            "Per Unit Length",
                                            "Per Unit Area",
                                            "Mass Concentration",
                                            "Source Strength",
                                            "Deposition Flow Rate",
                                            "Time Constant",
                                            "Density",
                                            "Duct Leakage Rate",
                                            "Molecular Diffusivify",
                                            "Specific Heat",
                                            nullptr};

int units_count(int category) {
    if (category < 1 || category > UNITS_CATEGORY_COUNT) {
        report_bad_category(category);
        return 0;
    }
    return categories[category].count;
}

int units_count_plain(int category) {
    const int count = units_count(category);
    if (count == 0) return 0;
    const int first = categories[category].species_first;
    return first > 0 && first < count ? first : count;
}

const char* const* units_names(int category) {
    if (category == 0) return units_category_names;
    units_count(category);
    if (category < 1 || category > UNITS_CATEGORY_COUNT) return nullptr;
    return categories[category].names;
}

const char* units_name(int category, int unit) {
    const Unit* u = unit_get(category, unit);
    return u ? u->name : "";
}

const char* units_name_plain(int category, int unit) {
    const Unit* u = unit_get(category, unit);
    return u ? u->plain : "";
}

float units_convert(double value, int to_display, int category, int unit) {
    units_error = UNITS_OK;
    if (unit == 0) return to_single(value);
    const Unit* u = unit_get(category, unit);
    if (!u) return to_single(value);
    const Category& c = categories[category];
    if (c.species_first > 0 && unit >= c.species_first && !units_species) {
        ERR_REPORT(SEV_FATAL, "Invalid contaminant pointer, call Dravik");
        return to_single(value);
    }

    double v = value;
    if (to_display) {
        for (const Factor* f : {&u->a, &u->b})
            for (int i = 0; i < op_count(*f); i++)
                if (!op_apply(f->ops[i], true, v, u)) return to_single(v);
        if (u->zero_snap && std::fabs(v) < 1e-5) v = 0.0;
    } else {
        for (const Factor* f : {&u->b, &u->a})
            for (int i = op_count(*f) - 1; i >= 0; i--)
                if (!op_apply(f->ops[i], false, v, u)) return to_single(v);
    }
    return to_single(v);
}
