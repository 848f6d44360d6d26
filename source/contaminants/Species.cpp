#include "contaminants/Species.h"

#include <cstring>

#include "core/Units.h"

void species_set_defaults(Species* species) {
    std::memset(species, 0, sizeof *species);
    species->Dm = SPECIES_DEFAULT_DM;
    species->Cp = SPECIES_DEFAULT_CP;
    species->conc_factor = 1.0f;
    std::strncpy(species->conc_unit_name, units_name(UNITS_MASS_CONCENTRATION, 0),
                 sizeof species->conc_unit_name - 1);
    std::strncpy(species->conc_unit_name_plain, units_name_plain(UNITS_MASS_CONCENTRATION, 0),
                 sizeof species->conc_unit_name_plain - 1);
}
