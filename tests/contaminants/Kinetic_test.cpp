// Kinetic reaction pair order and pair list operations; new and edit through the dialog hook.
#include "contaminants/Kinetic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "elements/FlowElement.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"

namespace {

struct KineticTest : ::testing::Test {
    ReporterReset reporter;
    FatalGuard fatal;
    Species sp[5];
    void SetUp() override {
        reset();
        const char* n[] = {"A", "B", "C", "AB", "BC"};
        for (int i = 0; i < 5; i++) {
            species_set_defaults(&sp[i]);
            std::strcpy(sp[i].name, n[i]);
        }
    }
    void TearDown() override { reset(); }
    static void reset() {
        kinetic_lists_reset();
        kinetic_library_reset();
        kinetic_reaction_dialog_hook = nullptr;
        library_mode = 0;
        project_pool_release();
        if (library_pool) library_pool = pool_free(library_pool, "mblock");
        model_flags_reset();
    }
    Species* s(const char* name) {
        for (auto& x : sp)
            if (std::strcmp(x.name, name) == 0) return &x;
        return nullptr;
    }
    KineticPair pair(const char* reactant, const char* product, float k) {
        KineticPair p{};
        p.reactant = s(reactant);
        p.product = s(product);
        p.coefficient = k;
        return p;
    }
};

std::string listing(const KineticPair* p) {
    std::string out;
    char line[64];
    for (; p; p = p->next) {
        std::snprintf(line, sizeof line, "%s->%s %g;", p->reactant->name, p->product->name, p->coefficient);
        out += line;
    }
    return out;
}

TEST_F(KineticTest, PairsStandInKeyThenCoefficientOrder) {
    struct Case {
        std::vector<KineticPair> added;
        std::string expect;
    };
    const Case cases[] = {
        {{pair("A", "C", 0.1f), pair("A", "B", 0.5f), pair("A", "B", 0.2f)}, "A->B 0.2;A->B 0.5;A->C 0.1;"},
        // Keys run the names together: AB+C and A+BC are both "ABC".
        {{pair("AB", "C", 2), pair("A", "BC", 1)}, "A->BC 1;AB->C 2;"},
        {{pair("A", "BC", 1), pair("AB", "C", 2)}, "A->BC 1;AB->C 2;"},
        {{pair("B", "B", -3), pair("A", "A", 4)}, "A->A 4;B->B -3;"},
    };
    for (auto& c : cases) {
        KineticPair* first = nullptr;
        for (auto& p : c.added) kinetic_pair_insert(&first, &p);
        EXPECT_EQ(listing(first), c.expect);
    }
}

TEST_F(KineticTest, EqualPairGoesAfterTheExistingOne) {
    KineticPair* first = nullptr;
    KineticPair p = pair("A", "B", 1);
    KineticPair* one = kinetic_pair_insert(&first, &p);
    KineticPair* two = kinetic_pair_insert(&first, &p);
    EXPECT_EQ(first, one);
    EXPECT_EQ(one->next, two);
    EXPECT_EQ(kinetic_pair_compare(one, two), 0);
}

TEST_F(KineticTest, ReplaceOnlyWhenDifferent) {
    KineticPair* first = nullptr;
    KineticPair a = pair("A", "B", 1), c = pair("A", "C", 1);
    KineticPair* ab = kinetic_pair_insert(&first, &a);
    kinetic_pair_insert(&first, &c);
    model_flags_reset();
    KineticPair same = pair("A", "B", 1);
    EXPECT_EQ(kinetic_pair_replace(&first, ab, &same), 0);
    EXPECT_EQ(first, ab);
    EXPECT_EQ(project_modified, 0);

    KineticPair later = pair("B", "A", 1);
    EXPECT_NE(kinetic_pair_replace(&first, ab, &later), 0);
    EXPECT_EQ(listing(first), "A->C 1;B->A 1;");
    EXPECT_EQ(project_modified, 1);
}

TEST_F(KineticTest, UnlinkOfAPairNotListedIsFatal) {
    KineticPair* first = nullptr;
    KineticPair a = pair("A", "B", 1);
    KineticPair* listed = kinetic_pair_insert(&first, &a);
    KineticPair stray = a;
    EXPECT_THROW(kinetic_pair_unlink(&first, &stray), FatalExit);
    kinetic_pair_unlink(&first, listed);
    EXPECT_EQ(first, nullptr);
}

// The dialog: names the reaction, adds the pairs in add_pairs, deletes the first pair
// when delete_first, and answers `answer`.
std::string dlg_name;
std::vector<KineticPair> add_pairs;
bool delete_first;
int answer;
KineticReaction** list_seen;

int reaction_dialog(KineticReaction* r, KineticReaction** list, void*) {
    list_seen = list;
    std::strcpy(r->name, dlg_name.c_str());
    if (delete_first && r->pairs) kinetic_pair_unlink(&r->pairs, r->pairs);
    for (auto& p : add_pairs) kinetic_pair_insert(&r->pairs, &p);
    return answer;
}

TEST_F(KineticTest, NewAndEditThroughTheDialog) {
    EXPECT_EQ(kinetic_reaction_new(nullptr), nullptr);  // no dialog: cancelled
    kinetic_reaction_dialog_hook = reaction_dialog;
    dlg_name = "r1";
    add_pairs = {pair("A", "B", 1), pair("A", "C", 2)};
    delete_first = false;
    answer = 2;
    EXPECT_EQ(kinetic_reaction_new(nullptr), nullptr);
    EXPECT_EQ(kinetic_list, nullptr);
    answer = 1;
    KineticReaction* r = kinetic_reaction_new(nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(list_seen, &kinetic_list);
    EXPECT_EQ(kinetic_list, r);
    EXPECT_EQ(listing(r->pairs), "A->B 1;A->C 2;");

    // Adding and deleting pairs, then Cancel, leaves the former pairs.
    KineticPair* first = r->pairs;
    dlg_name = "r0";
    add_pairs = {pair("B", "C", 5)};
    delete_first = true;
    answer = 2;
    EXPECT_EQ(kinetic_reaction_edit(nullptr, r), 0);
    EXPECT_STREQ(r->name, "r1");
    EXPECT_EQ(r->pairs, first);
    EXPECT_EQ(listing(r->pairs), "A->B 1;A->C 2;");

    answer = 1;
    EXPECT_NE(kinetic_reaction_edit(nullptr, r), 0);
    EXPECT_STREQ(r->name, "r0");
    EXPECT_EQ(kinetic_list, r);
    EXPECT_EQ(listing(r->pairs), "A->C 2;B->C 5;");
    EXPECT_EQ(listing(first), "A->B 1;A->C 2;");  // the former chain was not touched
}

TEST_F(KineticTest, LibraryModeUsesTheLibraryList) {
    kinetic_reaction_dialog_hook = reaction_dialog;
    dlg_name = "lib";
    add_pairs = {pair("A", "B", 1)};
    delete_first = false;
    answer = 1;
    library_mode = 1;
    KineticReaction* r = kinetic_reaction_new(nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(list_seen, &kinetic_lib_list);
    EXPECT_EQ(kinetic_lib_list, r);
    EXPECT_EQ(kinetic_list, nullptr);
}

}  // namespace
