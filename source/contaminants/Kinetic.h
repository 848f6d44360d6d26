// Kinetic reactions: named entries listing first-order reactant -> product pairs.
// The "Kinetic Reaction Data" dialog plugs in through a hook; an empty hook answers Cancel.
#pragma once
#include <cstddef>
#include <cstdint>

#include "contaminants/Species.h"
#include "core/OList.h"

// One reactant -> product pair; nodes come from project_pool ("krdat") for either side.
struct KineticPair {
    KineticPair* next;
    Species* product;   // the species formed
    Species* reactant;  // the species consumed
    float coefficient;  // 1/s; any value
};

struct KineticReaction {
    KineticReaction* next;  // name order; on the free chain the next released record
    int32_t number;         // 1-based number in the project file
    int32_t use_count;      // objects that refer to the reaction
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    KineticPair* pairs;  // in kinetic_pair_compare order; a stored reaction has at least one
};

static_assert(std::is_standard_layout<KineticReaction>::value &&
                  offsetof(KineticReaction, next) == offsetof(Elmt, next) &&
                  offsetof(KineticReaction, number) == offsetof(Elmt, number) &&
                  offsetof(KineticReaction, use_count) == offsetof(Elmt, use_count) &&
                  offsetof(KineticReaction, name) == offsetof(Elmt, name),
              "KineticReaction must begin with the Elmt fields");

// Reaction lists of the project and of the open library, with their free chains.
extern KineticReaction* kinetic_list;
extern KineticReaction* kinetic_free_list;
extern KineticReaction* kinetic_lib_list;
extern KineticReaction* kinetic_lib_free_list;

// "Kinetic Reaction Data" on (scratch reaction, address of the list head): 1 OK, 2 Cancel.
extern int (*kinetic_reaction_dialog_hook)(KineticReaction* scratch, KineticReaction** list, void* owner);

// Order of pairs: by the key "reactant name" + "product name" (strcmp), then by ascending
// coefficient. Negative, 0 or positive.
int kinetic_pair_compare(const KineticPair* a, const KineticPair* b);
// Copies the template into a new node linked after every pair that does not sort after it.
// Returns the node.
KineticPair* kinetic_pair_insert(KineticPair** first, const KineticPair* tmpl);
// Unlinks the pair; FATAL "Failed to delete kinetic reaction pair." when it is not listed.
void kinetic_pair_unlink(KineticPair** first, KineticPair* pair);
// When the template differs from the old pair (key or coefficient): unlinks the old one,
// inserts the template in order and marks the project modified. Returns the comparison.
int kinetic_pair_replace(KineticPair** first, KineticPair* old_pair, const KineticPair* tmpl);

// New reaction through the dialog, inserted into the list that library_mode selects;
// nullptr when cancelled.
KineticReaction* kinetic_reaction_new(void* owner);
// The dialog on a copy of the reaction and its pairs; on OK the copy replaces the reaction.
// The result of elmt_replace (nonzero when the name changed), 0 when cancelled.
int kinetic_reaction_edit(void* owner, KineticReaction* reaction);

// Empties the project (or library) reaction list; the records go with their pool.
void kinetic_lists_reset();
void kinetic_library_reset();
