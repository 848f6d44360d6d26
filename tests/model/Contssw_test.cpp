// Species in the simulation: the order of Ctm, the mass-fraction rules, the re-creation of
// the per-species arrays and the non-committing order builder.
#include <gtest/gtest.h>

#include "SystemsWorld.h"

namespace {

using SpeciesSimTest = SystemsWorld;

int junction_renewals = 0;
void count_junction_renewal() { junction_renewals++; }

TEST_F(SpeciesSimTest, NonTraceByDefaultLargestFirstThenTraceInListOrder) {
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, int, float, int>> list;  // name, non-trace, default, used
        const char* order;
        int32_t h2o;
        int16_t tsdens;
    };
    const Case cases[] = {
        {"mixed",
         {{"A", 1, 0.2f, 1}, {"B", 0, 0.0f, 1}, {"C", 1, 0.8f, 1}, {"D", 1, 0.0f, 1}},
         "C,A,D,B",
         -1,
         1},
        {"equal defaults keep list order", {{"A", 1, 0.5f, 1}, {"B", 1, 0.5f, 1}}, "A,B", -1, 1},
        {"trace only, no mass check", {{"X", 0, 3.0f, 1}, {"Y", 0, 0.0f, 1}}, "X,Y", -1, 0},
        {"H2O outside the sum",
         {{"H2O", 1, 0.01f, 1}, {"N2", 1, 0.77f, 1}, {"O2", 1, 0.23f, 1}},
         "N2,O2,H2O",
         2,
         1},
        {"unused species stay out",
         {{"A", 1, 0.6f, 1}, {"B", 1, 0.9f, 0}, {"C", 1, 0.4f, 1}, {"T", 0, 0, 0}},
         "A,C",
         -1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        systems_case_reset();
        species_store.clear();
        for (auto& [name, nt, def, used] : c.list) species(name, nt, def, used);
        EXPECT_EQ(species_sim_set_build(), 0);
        EXPECT_EQ(ctm_names(), c.order);
        EXPECT_EQ(h2o_index, c.h2o);
        EXPECT_EQ(run_control.tsdens, c.tsdens);
        EXPECT_EQ(species_count, (int32_t)c.list.size());
        EXPECT_EQ(errors(), 0);
    }
}

TEST_F(SpeciesSimTest, MassFractionRulesRefuseAndChangeNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> nontrace;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {"one non-trace species", {{"N2", 1.0f}}, 1, "More than one non-trace contaminants required."},
        {"0.5 + 0.495 is close enough", {{"A", 0.5f}, {"B", 0.495f}}, 0, nullptr},
        {"0.5 + 0.48 misses",
         {{"A", 0.5f}, {"B", 0.48f}},
         1,
         "Concentrations of non-trace contaminants should sum to 1"},
        {"H2O does not count",
         {{"A", 0.5f}, {"B", 0.48f}, {"H2O", 0.02f}},
         1,
         "Concentrations of non-trace contaminants should sum to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        systems_case_reset();
        species_store.clear();
        error_report(ERR_COUNT_RESET, "", 0, "");
        // A valid earlier set that a refused rebuild must leave alone.
        species("T", 0, 0.0f);
        ASSERT_EQ(species_sim_set_build(), 0);
        Species** before = Ctm;
        std::string log_before = log.text();
        for (auto& [name, def] : c.nontrace) species(name, 1, def);
        EXPECT_EQ(species_sim_set_build(), c.result);
        if (c.message) {
            EXPECT_EQ(errors(), 1);
            EXPECT_NE(log.text().find(c.message, log_before.size()), std::string::npos);
            EXPECT_EQ(Ctm, before);
            EXPECT_EQ(ctm_names(), "T");
            EXPECT_EQ(species_count, 1);
        } else {
            EXPECT_EQ(errors(), 0);
            EXPECT_EQ(ctm_count, 3);
        }
    }
}

TEST_F(SpeciesSimTest, UnchangedSetKeepsEnteredConcentrationsAndReorderResetsThem) {
    Species* a = species("A", 1, 0.3f);
    species("B", 1, 0.7f);
    species("T", 0, 1e-6f);
    ASSERT_EQ(species_sim_set_build(), 0);
    ASSERT_EQ(ctm_names(), "B,A,T");
    two_rooms();
    at(7, 7);
    int32_t z = zone_new_at_cursor(nullptr);
    ASSERT_GT(z, 0);
    ZnLst[z]->CC0[2] = 5e-5f;  // entered by the user
    junction_species_arrays_hook = count_junction_renewal;
    junction_renewals = 0;

    // Same set and order: the zone keeps its values; the outdoors follow the defaults.
    a->CCdef = 0.31f;
    species_list->next->CCdef = 0.69f;
    species("U", 0, 0.0f, 0);
    ASSERT_EQ(species_sim_set_build(), 0);
    EXPECT_EQ(ZnLst[z]->CC0[2], 5e-5f);
    EXPECT_EQ(ZnLst[z]->CC0[1], 0.3f);
    EXPECT_EQ(ambient_zone.CC0[1], 0.31f);
    EXPECT_EQ(junction_renewals, 0);
    EXPECT_EQ(species_count, 4);

    // A changes places with B: every array is made anew from the defaults.
    a->CCdef = 0.71f;
    species_list->next->CCdef = 0.29f;
    ASSERT_EQ(species_sim_set_build(), 0);
    EXPECT_EQ(ctm_names(), "A,B,T");
    EXPECT_EQ(ZnLst[z]->CC0[0], 0.71f);
    EXPECT_EQ(ZnLst[z]->CC0[1], 0.29f);
    EXPECT_EQ(ZnLst[z]->CC0[2], 1e-6f);
    EXPECT_EQ(ambient_zone.CC0[0], 0.71f);
    EXPECT_EQ(junction_renewals, 1);
}

// A changed set gives the junctions and terminals new arrays with the rest: an array left in the
// freed pool would be read by the next save.
TEST_F(SpeciesSimTest, JunctionsTakeNewArraysWhenTheSetChanges) {
    species("A", 0, 2e-4f);
    ASSERT_EQ(species_sim_set_build(), 0);
    Junction j;
    junction_init(&j);
    const int32_t n = junction_add(&j);
    ASSERT_NE(JctLst[n]->CC0, nullptr);
    species("B", 0, 3e-4f);
    ASSERT_EQ(species_sim_set_build(), 0);
    ASSERT_EQ(ctm_count, 2);
    ASSERT_NE(JctLst[n]->CC0, nullptr);
    EXPECT_EQ(JctLst[n]->CC0[0], 2e-4f);  // read from the new pool (ASan: no use after free)
    EXPECT_EQ(JctLst[n]->CC0[1], 3e-4f);
    species_list->sim_use = 0;
    species_list->next->sim_use = 0;
    ASSERT_EQ(species_sim_set_build(), 0);
    EXPECT_EQ(JctLst[n]->CC0, nullptr);
}

TEST_F(SpeciesSimTest, AReplacedSpeciesRecordIsAChangedSet) {
    species("A", 0, 0.0f);
    ASSERT_EQ(species_sim_set_build(), 0);
    two_rooms();
    at(7, 7);
    int32_t z = zone_new_at_cursor(nullptr);
    ZnLst[z]->CC0[0] = 0.5f;
    // Deleted and made again under the same name: another record.
    species_list = nullptr;
    species("A", 0, 0.25f);
    ASSERT_EQ(species_sim_set_build(), 0);
    EXPECT_EQ(Ctm[0], &species_store.back());
    EXPECT_EQ(ZnLst[z]->CC0[0], 0.25f);
}

TEST_F(SpeciesSimTest, OccupantsGetNewZeroArraysWhenTheSetChanges) {
    species("A", 0, 0.0f);
    ASSERT_EQ(species_sim_set_build(), 0);
    at(3, 3);
    int32_t p = exposure_new_at_cursor(nullptr);
    ASSERT_GT(p, 0);
    PxLst[p]->expos[0] = 9.0f;
    species("B", 0, 0.0f);
    ASSERT_EQ(species_sim_set_build(), 0);
    ASSERT_EQ(ctm_count, 2);
    ASSERT_NE(PxLst[p]->expos, nullptr);
    EXPECT_EQ(PxLst[p]->expos[0], 0.0f);
    EXPECT_EQ(PxLst[p]->expos[1], 0.0f);
    EXPECT_EQ(PxLst[p]->pdose[1], 0.0f);
}

// Releasing the pool must not leave any record pointing into it.
TEST_F(SpeciesSimTest, NoSpeciesUsedReleasesTheArraysAndClearsEveryPointer) {
    Species* a = species("A", 0, 0.0f);
    ASSERT_EQ(species_sim_set_build(), 0);
    two_rooms();
    at(7, 7);
    int32_t z = zone_new_at_cursor(nullptr);
    at(2, 2);
    int32_t p = exposure_new_at_cursor(nullptr);
    ASSERT_NE(ZnLst[z]->CC0, nullptr);
    a->sim_use = 0;
    ASSERT_EQ(species_sim_set_build(), 0);
    EXPECT_EQ(Ctm, nullptr);
    EXPECT_EQ(ctm_count, 0);
    EXPECT_EQ(cblock, nullptr);
    EXPECT_EQ(h2o_index, -1);
    EXPECT_EQ(ZnLst[z]->CC0, nullptr);
    EXPECT_EQ(ambient_zone.CC0, nullptr);
    EXPECT_EQ(PxLst[p]->expos, nullptr);
    EXPECT_EQ(PxLst[p]->pdose, nullptr);
}

TEST_F(SpeciesSimTest, OrderBuilderReportsWithoutTouchingCtm) {
    species("A", 1, 0.2f);
    species("H2O", 1, 0.05f);
    species("B", 1, 0.8f);
    species("T", 0, 0.0f);
    species("U", 0, 0.0f, 0);
    int32_t total = -1, nontrace = -1;
    float sum = -1;
    Species** order = species_sim_order_build(&total, &nontrace, &sum, 1);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order, ctm_order);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(nontrace, 3);
    EXPECT_FLOAT_EQ(sum, 1.0f);
    EXPECT_STREQ(order[0]->name, "B");
    EXPECT_STREQ(order[1]->name, "A");
    EXPECT_STREQ(order[2]->name, "H2O");
    EXPECT_STREQ(order[3]->name, "T");
    EXPECT_EQ(ctm_order_capacity, 12);
    EXPECT_EQ(Ctm, nullptr);
    EXPECT_EQ(ctm_count, 0);

    // A larger set outgrows nothing below the capacity; keep 0 releases.
    for (const char* n : {"V", "W", "X", "Y", "Z"}) species(n, 0, 0.0f);
    EXPECT_EQ(species_sim_order_build(&total, &nontrace, &sum, 1), ctm_order);
    EXPECT_EQ(total, 9);
    EXPECT_EQ(ctm_order_capacity, 12);
    EXPECT_EQ(species_sim_order_build(&total, &nontrace, &sum, 0), nullptr);
    EXPECT_EQ(ctm_order, nullptr);
}

TEST_F(SpeciesSimTest, ZoneMassFractionCheck) {
    float sum = -1;
    EXPECT_EQ(zone_mass_fraction_check(nullptr, &sum), 0);
    EXPECT_EQ(sum, 0.0f);

    species("T", 0, 0.0f);
    ASSERT_EQ(species_sim_set_build(), 0);
    Zone zone;
    zone_init(&zone);
    zone.CC0[0] = 0.3f;
    EXPECT_EQ(zone_mass_fraction_check(&zone, &sum), 0);  // only trace species
    EXPECT_EQ(sum, 0.0f);

    species_sim_reset();
    species_store.clear();
    species("H2O", 1, 0.01f);
    species("N2", 1, 0.77f);
    species("O2", 1, 0.23f);
    ASSERT_EQ(species_sim_set_build(), 0);  // N2, O2, H2O
    zone_init(&zone);
    EXPECT_EQ(zone_mass_fraction_check(&zone, &sum), 0);
    EXPECT_FLOAT_EQ(sum, 1.0f);
    zone.CC0[1] = 0.2f;
    zone.CC0[2] = 0.5f;  // H2O is left out
    EXPECT_EQ(zone_mass_fraction_check(&zone, &sum), 1);
    EXPECT_FLOAT_EQ(sum, 0.97f);
}

}  // namespace
