// Compare and copy between the project and the library: deep copies, referenced species and
// day schedules with their questions, and what the compare functions look at.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Heap.h"
#include "core/Reader.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "library/LibCopy.h"
#include "library/Library.h"
#include "library/LibraryFixtures.h"
#include "model/Contssw.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

namespace {

class LibCopyTest : public ::testing::Test {
protected:
    ReporterReset reporter;
    LogCapture log;
    // The project's lists and record pool, emptied.
    static void project_lists_clear() {
        species_list = species_free_list = nullptr;
        schedules_reset();
        wind_profiles_reset();
        kinetic_lists_reset();
        cse_lists_reset();
        flow_element_lists_reset();
        filter_element_list = filter_element_free_list = nullptr;
        if (project_pool) project_pool = pool_free(project_pool, "block");
    }
    void SetUp() override {
        reader_reset();
        library_lists_start();
        project_lists_clear();
        project_pool = pool_create(32000, "block");
        error_mode = 2;  // questions go to the scripted message box
    }
    void TearDown() override {
        for (SuperElement* e = super_element_list; e; e = e->next)
            model_list_release(super_element_subnodes(e), "CtLst");
        super_element_list = super_element_free_list = nullptr;
        library_lists_free();
        project_lists_clear();
        error_mode = 0;
    }
    void load(const char* file, int kind) {
        char path[LIBRARY_PATH_SIZE];
        char description[LIBRARY_DESC_SIZE];
        std::snprintf(path, sizeof path, "%s", fixture_path(file).c_str());
        ASSERT_EQ(library_file_read(path, description, kind), 1) << log.text();
    }
    std::vector<std::string> questions() {
        std::vector<std::string> texts;
        for (const ShownBox& b : message_box_history()) texts.push_back(b.text);
        return texts;
    }
};

TEST_F(LibCopyTest, EveryFlowElementLayoutCoversItsDataBlock) {
    for (int type = 0; type < FE_TYPE_COUNT; type++) {
        int span = flow_element_compare_span(type);
        if (span < 0) continue;  // spline and super types are compared apart
        EXPECT_EQ(span, flow_element_sizes[type]) << "type " << type;
    }
}

TEST_F(LibCopyTest, ContaminantElementsCopyIntoTheProjectWithTheirSpeciesOnce) {
    load("office.lb0", 0);
    for (SourceSinkElement* e = cse_lib_list; e; e = e->next) cse_copy(e, 1);
    for (FilterElement* e = filter_element_lib_list; e; e = e->next) filter_element_copy(e, 1);
    for (KineticReaction* e = kinetic_lib_list; e; e = e->next) kinetic_reaction_copy(e, 1);
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_EQ(list_length(cse_list), 11);
    EXPECT_EQ(list_length(filter_element_list), 4);
    EXPECT_EQ(list_length(kinetic_list), 1);
    // Only the species referred to came along (PM by the particle sources, not H2O alone).
    EXPECT_EQ(list_length(species_list), 4);

    for (SourceSinkElement* e = cse_lib_list; e; e = e->next) {
        SourceSinkElement* p = elmt_find_quiet(cse_list, e->name);
        ASSERT_NE(p, nullptr) << e->name;
        EXPECT_EQ(cse_compare(e, p), 0) << e->name;
        EXPECT_NE(p->data, e->data);
        if (p->species) EXPECT_EQ(p->species, elmt_find_quiet(species_list, p->species->name));
    }
    for (FilterElement* e = filter_element_lib_list; e; e = e->next)
        EXPECT_EQ(filter_element_compare(e, elmt_find_quiet(filter_element_list, e->name)), 0) << e->name;
    KineticReaction* r = kinetic_list;
    EXPECT_EQ(kinetic_reaction_compare(kinetic_lib_list, r), 0);
    EXPECT_EQ(r->pairs->reactant, elmt_find_quiet(species_list, "VOC"));

    // A second copy finds its namesakes equal and makes nothing new.
    for (SourceSinkElement* e = cse_lib_list; e; e = e->next) cse_copy(e, 1);
    EXPECT_EQ(list_length(cse_list), 11);
    EXPECT_EQ(list_length(species_list), 4);
}

TEST_F(LibCopyTest, ADifferentProjectSpeciesIsAskedAboutOnceAndKeptOnNo) {
    load("office.lb0", 0);
    Species voc = *elmt_find_quiet(species_lib_list, "VOC");
    voc.molwt = 120.0f;
    voc.sim_use = 1;
    Species* mine = elmt_insert(&species_list, &species_free_list, &voc, sizeof voc, &project_pool);

    message_box_script({ANSWER_NO});
    kinetic_reaction_copy(kinetic_lib_list, 1);  // VOC is the reactant of both pairs
    ASSERT_EQ(questions(), std::vector<std::string>{"Replace species: \"VOC\" ?"});
    EXPECT_EQ(kinetic_list->pairs->reactant, mine);
    EXPECT_FLOAT_EQ(mine->molwt, 120.0f);

    message_box_reset();
    message_box_script({ANSWER_YES});
    cse_copy(elmt_find_quiet(cse_lib_list, "c_cut"), 1);
    ASSERT_EQ(questions(), std::vector<std::string>{"Replace species: \"VOC\" ?"});
    EXPECT_FLOAT_EQ(mine->molwt, 100.0f);
    EXPECT_EQ(mine->sim_use, 0);  // a species copied over leaves the simulation
    EXPECT_EQ(elmt_find_quiet(cse_list, "c_cut")->species, mine);
}

TEST_F(LibCopyTest, WeekSchedulesReuseEqualDaySchedulesAndAskAboutDifferentOnes) {
    load("office.lb1", 1);
    for (WeekSchedule* w = week_schedule_lib_list; w; w = w->next) week_schedule_copy(w, 1);
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_EQ(list_length(day_schedule_list), 2);
    WeekSchedule* zz = elmt_find_quiet(week_schedule_list, "zz");
    ASSERT_NE(zz, nullptr);
    EXPECT_EQ(week_schedule_compare(zz, elmt_find_quiet(week_schedule_lib_list, "zz")), 0);
    DaySchedule* warm = elmt_find_quiet(day_schedule_list, "warm");
    EXPECT_EQ(zz->days[0], warm);
    EXPECT_NE(warm->times, elmt_find_quiet(day_schedule_lib_list, "warm")->times);

    warm->values[1] = 300.0f;
    EXPECT_EQ(week_schedule_compare(zz, elmt_find_quiet(week_schedule_lib_list, "zz")), 1);
    message_box_script({ANSWER_YES});
    week_schedule_copy(elmt_find_quiet(week_schedule_lib_list, "zz"), 1);
    EXPECT_EQ(questions(), std::vector<std::string>{"Replace day schedule: \"warm\" ?"});
    EXPECT_FLOAT_EQ(warm->values[1], 295.15f);
    EXPECT_EQ(list_length(day_schedule_list), 2);
}

TEST_F(LibCopyTest, ComparesLookOnlyAtWhatTheyCompare) {
    load("office.lb0", 0);
    Species a = *elmt_find_quiet(species_lib_list, "PM");
    Species b = a;
    b.diam_unit = 3;  // not the first unit code
    b.sim_use = 1;
    EXPECT_EQ(species_compare(&a, &b), 0);
    b.conc_unit = 2;
    EXPECT_EQ(species_compare(&a, &b), 1);
    b = a;
    b.edens = a.edens * (1.0f + 1e-7f);
    EXPECT_EQ(species_compare(&a, &b), 0);
    b.edens = a.edens * 1.001f;
    EXPECT_EQ(species_compare(&a, &b), 1);

    library_lists_start();
    load("office.lb1", 1);
    DaySchedule d1 = *elmt_find_quiet(day_schedule_lib_list, "warm");
    DaySchedule d2 = d1;
    d2.flags ^= DAY_SHAPE_TRAPEZOIDAL;
    EXPECT_EQ(day_schedule_compare(&d1, &d2), 0);
}

TEST_F(LibCopyTest, SuperSourceSinkWithOneMorePartDiffers) {
    load("office.lb0", 0);
    SourceSinkElement* sup = elmt_find_quiet(cse_lib_list, "i_sup");
    SourceSinkElement* copy = cse_copy(sup, 1);
    EXPECT_EQ(cse_compare(sup, copy), 0);
    auto* extra = static_cast<SourceSinkPart*>(pool_alloc(&project_pool, sizeof(SourceSinkPart), "t"));
    extra->next = nullptr;
    extra->element = elmt_find_quiet(cse_list, "a_ccf");
    auto* last = static_cast<SourceSinkPart*>(copy->data);
    while (last->next) last = last->next;
    last->next = extra;
    EXPECT_EQ(cse_compare(sup, copy), 1);
}

TEST_F(LibCopyTest, AirflowElementsCopyDeepAndCompareByTheirStoredFields) {
    load("openings.lb3", 3);
    for (FlowElement* e = afe_lib_list; e; e = e->next) afe_copy(e, 1);
    EXPECT_EQ(list_length(afe_list), 28);
    for (FlowElement* e = afe_lib_list; e; e = e->next) {
        FlowElement* p = elmt_find_quiet(afe_list, e->name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(afe_compare(e, p), 0) << e->name;
        EXPECT_NE(p->data, e->data);
    }
    FlowElement* orfc = elmt_find_quiet(afe_list, "e00orfc");
    auto* data = static_cast<PlrOrfcData*>(orfc->data);
    data->unit_diameter = 3;
    EXPECT_EQ(afe_compare(orfc, elmt_find_quiet(afe_lib_list, "e00orfc")), 1);
    data->unit_diameter =
        static_cast<PlrOrfcData*>(elmt_find_quiet(afe_lib_list, "e00orfc")->data)->unit_diameter;
    data->cd *= 1.01f;
    EXPECT_EQ(afe_compare(orfc, elmt_find_quiet(afe_lib_list, "e00orfc")), 1);

    // The spline points are copies of their own.
    FlowElement* fsp = elmt_find_quiet(afe_list, "e23fsp");
    auto* s = static_cast<SplineData*>(fsp->data);
    EXPECT_NE(s->x, static_cast<SplineData*>(elmt_find_quiet(afe_lib_list, "e23fsp")->data)->x);
    s->y[2] = 7.0f;
    EXPECT_EQ(afe_compare(fsp, elmt_find_quiet(afe_lib_list, "e23fsp")), 1);

    // A super element looks at its members' names, not their contents.
    FlowElement* sup = elmt_find_quiet(afe_list, "e27sup");
    FlowElement* member = static_cast<SuperAfeHead*>(sup->data)->first->element;
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member, elmt_find_quiet(afe_list, member->name));
    static_cast<PlrData*>(member->data)->coef *= 2.0f;
    EXPECT_EQ(afe_compare(sup, elmt_find_quiet(afe_lib_list, "e27sup")), 0);
}

TEST_F(LibCopyTest, DuctElementsCompareTheirShapeButNotItsDerivedClass) {
    load("ducts.lb4", 4);
    for (FlowElement* e = dfe_lib_list; e; e = e->next) dfe_copy(e, 1);
    for (FlowElement* e = dfe_lib_list; e; e = e->next)
        EXPECT_EQ(dfe_compare(e, elmt_find_quiet(dfe_list, e->name)), 0) << e->name;
    FlowElement* dwc = elmt_find_quiet(dfe_list, "d28dwc");
    auto* data = static_cast<DuctDwcData*>(dwc->data);
    data->rel_roughness = 5.0f;  // derived copy
    data->shape.leakage_class = 9.0f;
    EXPECT_EQ(dfe_compare(dwc, elmt_find_quiet(dfe_lib_list, "d28dwc")), 0);
    data->shape.unit_dp = 4;
    EXPECT_EQ(dfe_compare(dwc, elmt_find_quiet(dfe_lib_list, "d28dwc")), 1);
}

TEST_F(LibCopyTest, WindProfilesCopyTheirFitsIntoTheLibrary) {
    load("walls.lb2", 2);
    // Into the project and back into an emptied library.
    for (WindProfile* p = wind_profile_lib_list; p; p = p->next) wind_profile_copy(p, 1);
    library_lists_start();
    for (WindProfile* p = wind_profile_list; p; p = p->next) wind_profile_copy(p, 0);
    ASSERT_EQ(list_length(wind_profile_lib_list), 2);
    WindProfile* wall = elmt_find_quiet(wind_profile_lib_list, "wall");
    WindProfile* mine = elmt_find_quiet(wind_profile_list, "wall");
    EXPECT_EQ(wind_profile_compare(wall, mine), 0);
    ASSERT_NE(wall->spline, nullptr);
    EXPECT_NE(wall->spline, mine->spline);
    EXPECT_FLOAT_EQ(wall->spline[1]->a, mine->spline[1]->a);
    WindProfile* flat = elmt_find_quiet(wind_profile_lib_list, "flat");
    ASSERT_NE(flat->trig, nullptr);
    EXPECT_NE(flat->trig, elmt_find_quiet(wind_profile_list, "flat")->trig);
}

TEST_F(LibCopyTest, SuperElementsCopyTheirSubNodesDrawingAndDaySchedules) {
    load("office.lb5", 5);
    message_box_reset();  // the warning about the schedule node
    SuperElement* lib_sched = elmt_find_quiet(super_element_lib_list, "SE_sched");
    SuperElement* lib_one = elmt_find_quiet(super_element_lib_list, "SE_1");
    ASSERT_NE(lib_sched, nullptr);
    ASSERT_NE(lib_one, nullptr);
    SuperElement* sched = super_element_copy(lib_sched, 1);
    SuperElement* one = super_element_copy(lib_one, 1);
    for (const ShownBox& b : message_box_history()) ADD_FAILURE() << b.text;
    EXPECT_EQ(super_element_compare(sched, lib_sched), 0);
    EXPECT_EQ(super_element_compare(lib_one, one), 0);

    // The delay node's day schedules came along into the project.
    ASSERT_EQ(sched->count, 2);
    auto* dls = static_cast<ControlDelayScheduleData*>(sched->nodes[2]->data);
    EXPECT_EQ(dls->rising, elmt_find_quiet(day_schedule_list, "always"));
    EXPECT_EQ(dls->falling, elmt_find_quiet(day_schedule_list, "warm"));
    EXPECT_EQ(sched->nodes[2]->input1, sched->nodes[1]);
    EXPECT_NE(sched->nodes[1], lib_sched->nodes[1]);

    // Inputs, input and output sub-nodes and the drawing point into the copy.
    ASSERT_EQ(one->count, 3);
    EXPECT_EQ(one->nodes[3]->input1, one->nodes[1]);
    EXPECT_EQ(one->nodes[3]->input2, one->nodes[2]);
    EXPECT_EQ(one->input, one->nodes[1]);
    EXPECT_EQ(one->output, one->nodes[3]);
    ASSERT_NE(one->level, nullptr);
    EXPECT_NE(one->level, lib_one->level);
    int icons = 0;
    for (LevelIcon* i = one->level->icons; i; i = i->next) icons++;
    EXPECT_EQ(icons, 5);

    std::snprintf(one->nodes[2]->description, sizeof one->nodes[2]->description, "other");
    EXPECT_EQ(super_element_compare(one, lib_one), 1);

    // Back into an emptied library, which then writes and reads again.
    library_lists_start();
    super_element_copy(one, 0);
    super_element_copy(sched, 0);
    EXPECT_EQ(super_element_compare(elmt_find_quiet(super_element_lib_list, "SE_1"), one), 0);
    EXPECT_EQ(list_length(day_schedule_lib_list), 2);
    TempDir dir;
    std::string out = dir.file("back.lb5");
    ASSERT_EQ(library_file_write(out.c_str(), "back", 5), 1) << log.text();
    library_lists_start();
    char path[LIBRARY_PATH_SIZE];
    char description[LIBRARY_DESC_SIZE];
    std::snprintf(path, sizeof path, "%s", out.c_str());
    ASSERT_EQ(library_file_read(path, description, 5), 1) << log.text();
    SuperElement* again = elmt_find_quiet(super_element_lib_list, "SE_1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(super_element_compare(again, one), 0);
}

}  // namespace
