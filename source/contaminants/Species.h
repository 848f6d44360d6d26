// The species record: one contaminant the model can carry (gas, particle class or
// radioactive substance). A named entry of the species lists (it begins with the Elmt
// fields); values are stored in SI.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/OList.h"

struct Species {
    Species* next;              // next in name order; on the free chain the next released record
    int32_t number;             // 1-based number in the project file; 0 in a new species
    int32_t use_count;          // model objects that refer to the species
    char name[ELMT_NAME_SIZE];  // at most 15 characters
    char description[ELMT_DESC_SIZE];
    float molwt;                    // molecular weight, kg/kmol; 0 = not given
    float mdiam;                    // mean particle diameter, m; 0 = not given
    float edens;                    // effective particle density, kg/m3; 0 = not given
    float decay;                    // decay rate, 1/s
    float Dm;                       // diffusion coefficient, m2/s
    float CCdef;                    // default concentration, kg/kg
    float Cp;                       // specific heat, J/(kg K)
    float conc_factor;              // 1 kg/kg expressed in the concentration unit
    int16_t conc_unit;              // unit index, Mass Concentration
    int16_t diam_unit;              // unit index, Length
    int16_t dens_unit;              // unit index, Density
    int16_t diff_unit;              // unit index, Molecular Diffusivity
    int16_t cp_unit;                // unit index, Specific Heat
    int16_t nontrace;               // 1 = part of the air mixture, 0 = trace
    int16_t sim_use;                // 1 = takes part in the simulation
    char conc_unit_name[16];        // display name of the concentration unit
    char conc_unit_name_plain[16];  // plain-text name of the concentration unit
};

static_assert(std::is_standard_layout<Species>::value && offsetof(Species, next) == offsetof(Elmt, next) &&
                  offsetof(Species, number) == offsetof(Elmt, number) &&
                  offsetof(Species, use_count) == offsetof(Elmt, use_count) &&
                  offsetof(Species, name) == offsetof(Elmt, name),
              "Species must begin with the Elmt fields");

constexpr float SPECIES_DEFAULT_DM = 2.0e-5f;
constexpr float SPECIES_DEFAULT_CP = 1000.0f;

// Fills a record with the values of a new species: every field zero except the
// diffusion coefficient, the specific heat, and the concentration unit kg/kg with
// factor 1 and its names.
void species_set_defaults(Species* species);
