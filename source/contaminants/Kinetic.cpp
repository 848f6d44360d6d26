// Kinetic reactions: pair order, pair list operations and the new/edit dispatch.
#include "contaminants/Kinetic.h"

#include <cstdio>
#include <cstring>

#include "core/Error.h"
#include "elements/FlowElement.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"

KineticReaction* kinetic_list = nullptr;
KineticReaction* kinetic_free_list = nullptr;
KineticReaction* kinetic_lib_list = nullptr;
KineticReaction* kinetic_lib_free_list = nullptr;

int (*kinetic_reaction_dialog_hook)(KineticReaction* scratch, KineticReaction** list, void* owner) = nullptr;

namespace {

const char* species_name(const Species* s) { return s ? s->name : ""; }

struct KineticSide {
    KineticReaction** list;
    KineticReaction** free_chain;
};

KineticSide kinetic_side() {
    if (library_mode) return {&kinetic_lib_list, &kinetic_lib_free_list};
    return {&kinetic_list, &kinetic_free_list};
}

}  // namespace

int kinetic_pair_compare(const KineticPair* a, const KineticPair* b) {
    // The key is the two names run together, so "AB"+"C" and "A"+"BC" are equal keys.
    char key_a[2 * ELMT_NAME_SIZE], key_b[2 * ELMT_NAME_SIZE];
    std::snprintf(key_a, sizeof key_a, "%s%s", species_name(a->reactant), species_name(a->product));
    std::snprintf(key_b, sizeof key_b, "%s%s", species_name(b->reactant), species_name(b->product));
    int cmp = std::strcmp(key_a, key_b);
    if (cmp != 0) return cmp;
    if (a->coefficient < b->coefficient) return -1;
    if (a->coefficient > b->coefficient) return 1;
    return 0;
}

KineticPair* kinetic_pair_insert(KineticPair** first, const KineticPair* tmpl) {
    auto* node = static_cast<KineticPair*>(project_record_alloc(sizeof(KineticPair), "krdat"));
    *node = *tmpl;
    KineticPair** link = first;
    while (*link && kinetic_pair_compare(*link, node) <= 0) link = &(*link)->next;
    node->next = *link;
    *link = node;
    return node;
}

void kinetic_pair_unlink(KineticPair** first, KineticPair* pair) {
    KineticPair** link = first;
    while (*link && *link != pair) link = &(*link)->next;
    if (!*link) {
        ERR_REPORT(SEV_FATAL, "Failed to delete kinetic reaction pair.");
        return;
    }
    *link = pair->next;
    pair->next = nullptr;
}

int kinetic_pair_replace(KineticPair** first, KineticPair* old_pair, const KineticPair* tmpl) {
    int cmp = kinetic_pair_compare(tmpl, old_pair);
    if (cmp != 0) {
        kinetic_pair_unlink(first, old_pair);
        kinetic_pair_insert(first, tmpl);
        project_modified = 1;
    }
    return cmp;
}

KineticReaction* kinetic_reaction_new(void* owner) {
    KineticReaction scratch{};
    KineticSide side = kinetic_side();
    int answer = kinetic_reaction_dialog_hook ? kinetic_reaction_dialog_hook(&scratch, side.list, owner) : 2;
    if (answer == 2) return nullptr;
    return elmt_insert(side.list, side.free_chain, &scratch, sizeof scratch, element_pool_select());
}

int kinetic_reaction_edit(void* owner, KineticReaction* reaction) {
    KineticSide side = kinetic_side();
    KineticReaction scratch = *reaction;
    // The copy's pairs are new nodes in the same order; the reaction keeps its own on Cancel.
    scratch.pairs = nullptr;
    KineticPair** tail = &scratch.pairs;
    for (const KineticPair* p = reaction->pairs; p; p = p->next) {
        auto* copy = static_cast<KineticPair*>(project_record_alloc(sizeof(KineticPair), "krdat"));
        *copy = *p;
        copy->next = nullptr;
        *tail = copy;
        tail = &copy->next;
    }
    int answer = kinetic_reaction_dialog_hook ? kinetic_reaction_dialog_hook(&scratch, side.list, owner) : 2;
    if (answer != 1) return 0;
    return elmt_replace(side.list, side.free_chain, reaction, &scratch, sizeof scratch,
                        element_pool_select());
}

void kinetic_lists_reset() { kinetic_list = kinetic_free_list = nullptr; }

void kinetic_library_reset() { kinetic_lib_list = kinetic_lib_free_list = nullptr; }
