// Unit categories, unit names and conversions between SI and display units.
// Every value is stored in SI; a 16-bit unit index (0 = SI) chooses how it is shown.
// Names use Windows-1252: superscript two 0xB2, three 0xB3, micro 0xB5, degree 0xB0.
#pragma once
#include <cstddef>
#include <cstdint>

enum UnitCategory : int {
    UNITS_DIMENSIONLESS = 1,
    UNITS_LENGTH = 2,
    UNITS_TIME = 3,
    UNITS_MASS = 4,
    UNITS_TEMPERATURE = 5,
    UNITS_PRESSURE = 6,
    UNITS_TEMPERATURE_DIFFERENCE = 7,
    UNITS_PRESSURE_DIFFERENCE = 8,
    UNITS_MASS_FLOW_RATE = 9,
    UNITS_AREA = 10,
    UNITS_VOLUME = 11,
    UNITS_ANGLE = 12,
    UNITS_SPEED = 13,
    UNITS_VOLUMETRIC_FLOW_RATE = 14,
    UNITS_PER_UNIT_LENGTH = 15,
    UNITS_PER_UNIT_AREA = 16,
    UNITS_MASS_CONCENTRATION = 17,
    UNITS_SOURCE_STRENGTH = 18,
    UNITS_DEPOSITION_FLOW_RATE = 19,
    UNITS_TIME_CONSTANT = 20,
    UNITS_DENSITY = 21,
    UNITS_DUCT_LEAKAGE_RATE = 22,
    UNITS_MOLECULAR_DIFFUSIVITY = 23,
    UNITS_SPECIFIC_HEAT = 24,
};
constexpr int UNITS_CATEGORY_COUNT = 24;

// Outcomes of the last units_convert.
enum UnitsError : int32_t {
    UNITS_OK = 0,
    UNITS_NO_MOLECULAR_WEIGHT = 1,
    UNITS_NO_DIAMETER_DENSITY = 2,
    UNITS_NO_DECAY_RATE = 3,
};

// The species properties the concentration, source, deposition and particle/activity mass units
// use. Assigning a species record (any struct with these four fields) keeps the record and
// points at its fields, so the units read its present values; null is no species.
struct UnitsSpecies {
    const void* record = nullptr;
    const float* molwt = nullptr;  // molecular weight, kg/kmol
    const float* mdiam = nullptr;  // mean particle diameter, m
    const float* edens = nullptr;  // effective particle density, kg/m3
    const float* decay = nullptr;  // decay rate, 1/s

    UnitsSpecies& operator=(std::nullptr_t) { return *this = UnitsSpecies{}; }
    template <class S>
    UnitsSpecies& operator=(const S* s) {
        if (!s) return *this = nullptr;
        record = s;
        molwt = &s->molwt;
        mdiam = &s->mdiam;
        edens = &s->edens;
        decay = &s->decay;
        return *this;
    }
    template <class S>
    operator const S*() const {
        return static_cast<const S*>(record);
    }
    explicit operator bool() const { return record != nullptr; }
};
template <class S>
bool operator==(const UnitsSpecies& a, const S* b) {
    return a.record == b;
}
// Species whose properties those units use; set by the caller before such a conversion.
extern UnitsSpecies units_species;
extern int32_t units_error;

// Category names indexed 0..24 (0 "null"), ended by nullptr.
extern const char* const units_category_names[];

// Clears units_species and units_error.
void units_reset();

// Number of units of a category 1..24; any other category is FATAL.
int units_count(int category);
// Number of the category's first units, which need no species (units_species): all of them
// but the particle, activity and per-species units.
int units_count_plain(int category);
// Display names of a category in unit-index order (ended by nullptr); 0 gives the
// category names. Outside 0..24 is FATAL.
const char* const* units_names(int category);
// Display name / plain-text name of one unit; a bad category or index is FATAL.
const char* units_name(int category, int unit);
const char* units_name_plain(int category, int unit);

// Converts SI to the unit (to_display nonzero) or the unit to SI, rounded to single
// precision. Unit 0 returns the value unchanged whatever the category. A bad category or
// index is FATAL; a species property the unit needs but lacks is reported as ERROR, leaves
// its code in units_error and returns the value with only the factors before it applied.
float units_convert(double value, int to_display, int category, int unit);
