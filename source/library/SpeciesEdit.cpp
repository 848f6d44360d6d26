#include "library/SpeciesEdit.h"

#include <cstring>

#include "core/Error.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "library/Library.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"

namespace {
int properties_cancel(void*, Species*, Species**) { return 2; }

struct SpeciesSide {
    Species** list;
    Species** free_chain;
};
SpeciesSide side() {
    if (library_mode) return {&species_lib_list, &species_lib_free_list};
    return {&species_list, &species_free_list};
}
}  // namespace

int (*species_properties_hook)(void* owner, Species* species, Species** list) = properties_cancel;

Species* species_new(void* owner) {
    Species work;
    species_set_defaults(&work);
    SpeciesSide s = side();
    if (species_properties_hook(owner, &work, s.list) == 2) return nullptr;
    return elmt_insert(s.list, s.free_chain, &work, sizeof work, element_pool_select());
}

int species_edit(void* owner, Species* species) {
    Species work = *species;
    SpeciesSide s = side();
    if (species_properties_hook(owner, &work, s.list) != 1) return 0;
    return elmt_replace(s.list, s.free_chain, species, &work, sizeof work, element_pool_select());
}

Species* species_find(Species* first, const char* name) {
    if (!name) return nullptr;
    for (Species* s = first; s; s = s->next)
        if (std::strcmp(s->name, name) == 0) return s;
    return nullptr;
}

int species_name_check(Species* first, const char* new_name, const char* old_name) {
    if (name_check_rules(new_name, ELMT_NAME_SIZE)) return 1;
    if (old_name && std::strcmp(new_name, old_name) == 0) return 0;
    if (species_find(first, new_name)) {
        ERR_REPORT(SEV_ERROR, "May not use existing name");
        return 1;
    }
    return 0;
}

int species_conc_unit_update(Species* species) {
    units_species = species;
    units_error = 0;
    species->conc_factor = units_convert(1.0, 1, UNITS_MASS_CONCENTRATION, species->conc_unit);
    if (units_error) return units_error;
    std::snprintf(species->conc_unit_name, sizeof species->conc_unit_name, "%s",
                  units_name(UNITS_MASS_CONCENTRATION, species->conc_unit));
    std::snprintf(species->conc_unit_name_plain, sizeof species->conc_unit_name_plain, "%s",
                  units_name_plain(UNITS_MASS_CONCENTRATION, species->conc_unit));
    return 0;
}
