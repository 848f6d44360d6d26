// New and edit of species through the Species Properties dialog, the name rules of species,
// and the snapshot that lets Project Species be cancelled.
#pragma once
#include <cstdint>
#include <vector>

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

// The project's species as they were, to be put back by a cancel.
struct SpeciesSnapshot {
    std::vector<Species*> records;
    std::vector<Species> copies;
    std::vector<Species*> added;  // made since the snapshot
};
void species_snapshot_take(SpeciesSnapshot* snapshot);
// A species made (added) or deleted since the snapshot was taken.
void species_snapshot_added(SpeciesSnapshot* snapshot, Species* species);
// Puts species_list back as the snapshot holds it: species made since are removed, changed
// ones get their old contents, deleted ones come back.
void species_snapshot_restore(SpeciesSnapshot* snapshot);
