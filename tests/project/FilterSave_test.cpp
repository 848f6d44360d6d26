// Filters with their loadings on a flow path, a duct segment and a terminal of the sample
// house, filter elements of every model and a kinetic reaction of a zone: saved, opened again
// without a message, the same objects, elements, loadings and pair order, and saved again
// byte for byte, and run by the solver.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "PrjWorld.h"
#include "contaminants/Filter.h"
#include "contaminants/FilterData.h"
#include "contaminants/Kinetic.h"
#include "elements/FlowElement.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Zones.h"
#include "solver/Solver.h"

namespace {

struct FilterSave : ProjectWorld {
    FilterElement* element(const char* name, int model, void* data) {
        FilterElement e;
        filter_element_set_defaults(&e);
        std::strcpy(e.name, name);
        e.model = (int16_t)model;
        e.data = data;
        e.density = 150;
        return elmt_insert(&filter_element_list, &filter_element_free_list, &e, sizeof e, element_pool_select());
    }
    Filter* placed(FilterElement* e, std::initializer_list<float> loads) {
        Filter f;
        filter_clear(&f);
        filter_loading_rebuild(&f, e);
        auto it = loads.begin();
        for (FilterLoad* l = f.loading; l && it != loads.end(); l = l->next, ++it) l->relative_loading = *it;
        return filter_add(&f);
    }
    static std::vector<float> loadings(const Filter* f) {
        std::vector<float> out;
        for (const FilterLoad* l = f->loading; l; l = l->next) out.push_back(l->relative_loading);
        return out;
    }
};

TEST_F(FilterSave, FiltersOnPathDuctAndTerminalAndAReactionSurviveSaveAndOpen) {
    ASSERT_EQ(open_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj"), 1);
    Species* co2 = species_list;
    ASSERT_NE(co2, nullptr);
    PoolBlock** pool = element_pool_select();

    FilterEfficiencyWork cef;
    filtered_species_insert(&cef, co2, 0.4f);
    auto pf = std::make_unique<FilterParticleWork>();
    filter_particle_work(nullptr, pf.get());
    const float sizes[4] = {1e-7f, 3e-7f, 3e-6f, 1e-5f}, effs[4] = {0.1f, 0.1f, 0.9f, 0.9f};
    for (int i = 0; i < 4; i++) points_add(pf->size, pf->efficiency, &pf->count, 256, sizes[i], effs[i]);
    FilterGaseousWork gf;
    GaseousRow& row = gf.rows[(size_t)gaseous_row_take(&gf, co2)];
    row.breakthrough = 0.05f;
    const float loads[4] = {0, 0.01f, 0.02f, 0.03f}, falling[4] = {0.9f, 0.9f, 0.2f, 0.2f};
    for (int i = 0; i < 4; i++) points_add(row.loading, row.efficiency, &row.count, 256, loads[i], falling[i]);
    FilterElement* e_cef = element("cef", FILTER_CONSTANT_EFFICIENCY, filter_efficiency_store(cef, pool));
    FilterElement* e_pf = element("pf", FILTER_SIMPLE_PARTICLE, filter_particle_store(*pf, pool));
    FilterElement* e_gf = element("gf", FILTER_SIMPLE_GASEOUS, filter_gaseous_store(gf, pool));
    auto* p2 = static_cast<SuperFilterPart*>(pool_alloc(pool, sizeof(SuperFilterPart), "ped"));
    auto* p1 = static_cast<SuperFilterPart*>(pool_alloc(pool, sizeof(SuperFilterPart), "ped"));
    *p2 = {nullptr, e_gf};
    *p1 = {p2, e_pf};
    FilterElement* e_sup = element("stack", FILTER_SUPER, p1);
    (void)e_cef;

    FlowPath* path = PthLst[1];
    DuctSegment* duct = DctLst[1];
    Junction* terminal = JctLst[2];
    ASSERT_TRUE(path && duct && terminal);
    path->filter = placed(e_cef, {0.25f});
    duct->filter = placed(e_sup, {0.1f, 0.3f});
    terminal->filter = placed(e_gf, {0.5f});

    KineticReaction r{};
    std::strcpy(r.name, "decay");
    KineticPair loss{nullptr, co2, co2, -1e-4f}, gain{nullptr, co2, co2, 2e-4f};
    kinetic_pair_insert(&r.pairs, &gain);
    kinetic_pair_insert(&r.pairs, &loss);
    ZnLst[1]->reaction = elmt_insert(&kinetic_list, &kinetic_free_list, &r, sizeof r, pool);

    run_control.sim_mf = 2;  // transient contaminants, for the solver's run below
    ASSERT_EQ(save_as("first.prj"), 0);
    ASSERT_EQ(errors(), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("first.prj")), 1);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_TRUE(message_box_history().empty());

    ASSERT_TRUE(PthLst[1]->filter && DctLst[1]->filter && JctLst[2]->filter);
    EXPECT_STREQ(PthLst[1]->filter->element->name, "cef");
    EXPECT_EQ(loadings(PthLst[1]->filter), (std::vector<float>{0.25f}));
    const Filter* on_duct = DctLst[1]->filter;
    EXPECT_STREQ(on_duct->element->name, "stack");
    EXPECT_EQ(loadings(on_duct), (std::vector<float>{0.1f, 0.3f}));
    EXPECT_STREQ(on_duct->loading->element->name, "pf");
    EXPECT_STREQ(on_duct->loading->next->element->name, "gf");
    EXPECT_EQ(loadings(JctLst[2]->filter), (std::vector<float>{0.5f}));
    const FilterElement* gas = elmt_find_quiet(filter_element_list, "gf");
    ASSERT_NE(gas, nullptr);
    auto* curves = static_cast<const FilterGaseousCurves*>(gas->data);
    ASSERT_EQ(curves->count, 1);
    EXPECT_EQ(curves->point_count[0], 4);
    EXPECT_FLOAT_EQ(curves->efficiency[0][2], 0.2f);
    const FilterElement* particle = elmt_find_quiet(filter_element_list, "pf");
    EXPECT_FLOAT_EQ(particle->density, 150.0f);
    EXPECT_EQ(static_cast<const FilterParticleCurve*>(particle->data)->count, 4);
    const KineticReaction* read = ZnLst[1]->reaction;
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->pairs && read->pairs->next);
    EXPECT_FLOAT_EQ(read->pairs->coefficient, -1e-4f);  // equal keys: the smaller coefficient first
    EXPECT_FLOAT_EQ(read->pairs->next->coefficient, 2e-4f);

    ASSERT_EQ(save_as("second.prj"), 0);
    EXPECT_EQ(text_of("first.prj"), text_of("second.prj"));

    // The solver runs the day with every filter model and the reaction.
    FILE* run_log = std::fopen(dir.file("run.log").c_str(), "w");
    ASSERT_NE(run_log, nullptr);
    const int code = solver_run(dir.file("second.prj").c_str(), run_log);
    std::fclose(run_log);
    const std::string ran = read_text_file(dir.file("run.log"));
    EXPECT_EQ(code, 0) << ran;
    EXPECT_EQ(ran.find("error"), std::string::npos) << ran;
    EXPECT_TRUE(std::filesystem::exists(dir.file("second.sim")));
}

}  // namespace
