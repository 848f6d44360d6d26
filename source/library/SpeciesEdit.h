// New and edit of species through the Species Properties dialog and the name rules of species.
#pragma once
#include <cstdint>

#include "contaminants/Species.h"

// "Species Properties" on the record (the list is the one the name is checked against):
// 1 OK, 2 Cancel. The default answers Cancel.
extern int (*species_properties_hook)(void* owner, Species* species, Species** list);

// New species with the defaults into the list library_mode selects; none when cancelled.
Species* species_new(void* owner);
// Edits a scratch copy; on OK the species takes it (a rename re-sorts it, the record stays).
// elmt_replace's result (nonzero when renamed), 0 when cancelled.
int species_edit(void* owner, Species* species);
// First species from `first` on of exactly that name, none without a message.
Species* species_find(Species* first, const char* name);
// 1 refused (reported), 0 accepted: the name rules, the old name accepted, no other's name.
int species_name_check(Species* first, const char* new_name, const char* old_name);
// Recomputes the concentration unit factor and names from the concentration unit (uses
// units_species = the species). Returns units_error.
int species_conc_unit_update(Species* species);
