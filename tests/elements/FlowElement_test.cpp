// Flow element type tables, element lists and the new/edit dispatch through hooks.
#include "elements/FlowElement.h"
#include "elements/ElementData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ElementWorld.h"
#include "TestSupport.h"
#include "core/Utils.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"

namespace {

// What the installed test dialogs do.
int chooser_answer = 2;
std::string dialog_name;
int dialog_answer = 1;
float dialog_value = 0;
bool dialog_new_block = false;
std::vector<FlowElement*> refreshed;
std::vector<FlowElement**> lists_seen;

struct FlowElementTest : ::testing::Test {
    ReporterReset reporter;
    FatalGuard fatal;
    void SetUp() override {
        element_world_reset();
        model_flags_reset();
        chooser_answer = 2;
        dialog_name.clear();
        dialog_answer = 1;
        dialog_value = 0;
        dialog_new_block = false;
        refreshed.clear();
        lists_seen.clear();
        afe_models_hook = [](void*) { return chooser_answer; };
        afe_icon_refresh_hook = [](FlowElement* e) { refreshed.push_back(e); };
    }
    void TearDown() override { element_world_reset(); }
};

// New handler of a simple type: names the element and gives it a 12-byte block whose first
// float is dialog_value, from the pool of the side being edited.
int qcn_new(FlowElement* e, FlowElement** list, void*) {
    lists_seen.push_back(list);
    if (!dialog_answer) return 0;
    std::strcpy(e->name, dialog_name.c_str());
    auto* data = static_cast<float*>(pool_alloc(element_pool_select(), 12, "qcn"));
    data[0] = dialog_value;
    e->data = data;
    e->type = FE_PLR_QCN;
    return 1;
}

// Edit handler: renames, writes dialog_value into the working data (or a new block) and
// answers dialog_answer (1 OK, 2 Cancel).
int qcn_edit(FlowElement* e, FlowElement** list, void*) {
    lists_seen.push_back(list);
    if (!dialog_name.empty()) std::strcpy(e->name, dialog_name.c_str());
    if (dialog_new_block) e->data = pool_alloc(&project_pool, 12, "qcn");
    static_cast<float*>(e->data)[0] = dialog_value;
    e->icon = 25;
    return dialog_answer;
}

FlowElement* make_qcn(const char* name, float value) {
    chooser_answer = AFE_CHOICE_BASE + FE_PLR_QCN;
    afe_new_handlers[FE_PLR_QCN] = qcn_new;
    dialog_name = name;
    dialog_value = value;
    dialog_answer = 1;
    return afe_new(nullptr);
}

std::vector<std::string> names(FlowElement* first) {
    std::vector<std::string> out;
    for (FlowElement* e = first; e; e = e->next) out.push_back(e->name);
    return out;
}

float first_value(const FlowElement* e) { return static_cast<const float*>(e->data)[0]; }

TEST(FlowElementTables, KeywordsSizesAndTexts) {
    ASSERT_STREQ(flow_element_keywords[FE_TYPE_COUNT], "");
    ASSERT_EQ(flow_element_sizes[FE_TYPE_COUNT], -1);
    for (int t = 0; t < FE_TYPE_COUNT; t++) {
        EXPECT_NE(flow_element_keywords[t][0], '\0') << t;
        EXPECT_GT(flow_element_sizes[t], 0) << t;
        EXPECT_LE(flow_element_sizes[t], FE_EDIT_BUFFER) << t;
        EXPECT_EQ(keyword_index(flow_element_keywords[t], flow_element_keywords), t);
    }
    struct Case {
        int type;
        const char* keyword;
        size_t size;
        const char* type_text;
        const char* formula;
    };
    const Case cases[] = {
        {FE_PLR_ORFC, "plr_orfc", sizeof(PlrOrfcData), "One-way flow using powerlaw", "Orifice area data"},
        {FE_PLR_LEAK3, "plr_leak3", sizeof(PlrLeakData), "One-way flow using powerlaw",
         "Leakage area data (per unit area)"},
        {FE_PLR_BDF, "plr_bdf", sizeof(PlrDamperData), "Backdraft damper", "F = C(dP)^n"},
        {FE_QFR_QAB, "qfr_qab", sizeof(QfrData), "One-way flow using quadratic", "dP = a\xB7Q + b\xB7Q\xB2"},
        {FE_QFR_FAB, "qfr_fab", sizeof(QfrData), "One-way flow using quadratic",
         "dP = a\xB7"
         "F + b\xB7"
         "F\xB2"},
        {FE_DOR_DOOR, "dor_door", sizeof(DorData), "Two-way flow", "One-opening"},
        {FE_FAN_FAN, "fan_fan", sizeof(FanData), "Fan and forced flow", "Fan performance curve"},
        {FE_CSF_PSQ, "csf_psq", sizeof(SplineData), "Cubic Spline Fit", "P vs Q"},
        {FE_SUP_AFE, "sup_afe", sizeof(SuperAfeNode), "INVALID TYPE", ""},
        {FE_DCT_DWC, "dct_dwc", sizeof(DuctDwcData), "INVALID TYPE", ""},
        {FE_DCT_FAN, "dct_fan", sizeof(DuctFanData), "INVALID TYPE", ""},
        {FE_DCT_PSQ, "dct_psq", sizeof(DuctSplineData), "INVALID TYPE", ""},
    };
    for (auto& c : cases) {
        EXPECT_STREQ(flow_element_keywords[c.type], c.keyword);
        EXPECT_EQ((size_t)flow_element_sizes[c.type], c.size) << c.keyword;
        EXPECT_STREQ(flow_element_type_text(c.type), c.type_text) << c.keyword;
        EXPECT_STREQ(flow_element_formula_text(c.type), c.formula) << c.keyword;
    }
    EXPECT_STREQ(flow_element_type_text(-1), "INVALID TYPE");
    EXPECT_STREQ(flow_element_formula_text(41), "");
    // Every duct element ends in the 56-byte shape block.
    for (int t = FE_DCT_DWC; t <= FE_DCT_PSQ; t++)
        EXPECT_GE(flow_element_sizes[t], (int32_t)sizeof(DuctShape));
}

TEST_F(FlowElementTest, CancelledChooserOrDialogCreatesNothing) {
    EXPECT_EQ(afe_new(nullptr), nullptr);  // chooser cancelled
    chooser_answer = AFE_CHOICE_BASE + FE_PLR_ORFC;
    EXPECT_EQ(afe_new(nullptr), nullptr);  // no dialog installed for the type
    afe_new_handlers[FE_PLR_QCN] = qcn_new;
    chooser_answer = AFE_CHOICE_BASE + FE_PLR_QCN;
    dialog_answer = 0;
    EXPECT_EQ(afe_new(nullptr), nullptr);  // dialog cancelled
    EXPECT_EQ(afe_list, nullptr);
    EXPECT_EQ(project_pool, nullptr);
    EXPECT_EQ(project_modified, 0);
}

TEST_F(FlowElementTest, NewElementsStandInNameOrderWithDefaults) {
    FlowElement* b = make_qcn("door_b", 2);
    FlowElement* a = make_qcn("Door_a", 1);
    FlowElement* c = make_qcn("door_a", 3);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(names(afe_list), (std::vector<std::string>{"Door_a", "door_a", "door_b"}));
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(b->icon, FE_ICON_DEFAULT);
    EXPECT_EQ(b->number, 0);
    EXPECT_EQ(b->use_count, 0);
    EXPECT_EQ(b->type, FE_PLR_QCN);
    EXPECT_EQ(first_value(b), 2);
    ASSERT_FALSE(lists_seen.empty());
    EXPECT_EQ(lists_seen.back(), &afe_list);
}

TEST_F(FlowElementTest, LibraryModeUsesTheLibrarySide) {
    make_qcn("proj", 1);
    PoolBlock* project_before = project_pool;
    int32_t project_used = project_pool->used;
    library_mode = 1;
    FlowElement* lib = make_qcn("lib", 7);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(names(afe_lib_list), (std::vector<std::string>{"lib"}));
    EXPECT_EQ(names(afe_list), (std::vector<std::string>{"proj"}));
    EXPECT_EQ(lists_seen.back(), &afe_lib_list);
    ASSERT_NE(library_pool, nullptr);
    EXPECT_EQ(project_pool, project_before);
    EXPECT_EQ(project_pool->used, project_used);
    // The record and its data block lie in the library pool's block.
    auto inside = [](const void* p, const PoolBlock* b) {
        auto* c = reinterpret_cast<const char*>(b);
        return p >= c && p < c + b->size;
    };
    EXPECT_TRUE(inside(lib, library_pool));
    EXPECT_TRUE(inside(lib->data, library_pool));
}

TEST_F(FlowElementTest, EditRenameKeepsRecordAndResorts) {
    FlowElement* a = make_qcn("a", 1);
    make_qcn("m", 2);
    void* block = a->data;
    afe_edit_handlers[FE_PLR_QCN] = qcn_edit;
    dialog_name = "z";
    dialog_value = 9;
    int r = afe_edit(nullptr, a);
    EXPECT_GT(r, 0);
    EXPECT_EQ(names(afe_list), (std::vector<std::string>{"m", "z"}));
    EXPECT_EQ(afe_list->next, a);  // same record, new place
    EXPECT_EQ(a->data, block);
    EXPECT_EQ(first_value(a), 9);
    EXPECT_EQ(afe_free_list, nullptr);
}

TEST_F(FlowElementTest, EditKeepsOwnBlockWhenHandlerGivesANewOne) {
    FlowElement* a = make_qcn("a", 1);
    void* block = a->data;
    afe_edit_handlers[FE_PLR_QCN] = qcn_edit;
    dialog_name.clear();
    dialog_new_block = true;
    dialog_value = 5;
    EXPECT_EQ(afe_edit(nullptr, a), 0);  // name unchanged
    EXPECT_EQ(a->data, block);
    EXPECT_EQ(first_value(a), 5);
}

TEST_F(FlowElementTest, CancelledEditChangesNothing) {
    FlowElement* a = make_qcn("a", 1);
    afe_edit_handlers[FE_PLR_QCN] = qcn_edit;
    dialog_name = "b";
    dialog_value = 8;
    dialog_answer = 2;
    project_modified = 0;
    EXPECT_EQ(afe_edit(nullptr, a), 0);
    EXPECT_STREQ(a->name, "a");
    EXPECT_EQ(first_value(a), 1);
    EXPECT_EQ(a->icon, FE_ICON_DEFAULT);
    EXPECT_EQ(project_modified, 0);
    EXPECT_TRUE(refreshed.empty());
    afe_edit_handlers[FE_PLR_QCN] = nullptr;  // no dialog at all acts as Cancel
    EXPECT_EQ(afe_edit(nullptr, a), 0);
}

TEST_F(FlowElementTest, IconChangeRefreshesPathsOnlyOnTheProjectSide) {
    FlowElement* a = make_qcn("a", 1);
    afe_edit_handlers[FE_PLR_QCN] = qcn_edit;  // sets icon 25
    dialog_name = "b";
    afe_edit(nullptr, a);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0], a);
    EXPECT_EQ(a->icon, 25);
    afe_edit(nullptr, a);  // icon stays 25: nothing to refresh
    EXPECT_EQ(refreshed.size(), 1u);

    library_mode = 1;
    FlowElement* lib = make_qcn("lib", 1);
    afe_edit_handlers[FE_PLR_QCN] = qcn_edit;
    dialog_name.clear();
    afe_edit(nullptr, lib);
    EXPECT_EQ(lib->icon, 25);
    EXPECT_EQ(refreshed.size(), 1u);
}

TEST_F(FlowElementTest, EditOfAnElementWithoutAnAirflowTypeIsRefused) {
    FlowElement duct{};
    std::strcpy(duct.name, "duct");
    duct.type = FE_DCT_DWC;
    EXPECT_EQ(afe_edit(nullptr, &duct), 0);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
}

// Super element dialog: appends one scratch node per element of super_members.
std::vector<FlowElement*> super_members;
int super_answer = 1;
int super_dialog(FlowElement* e, FlowElement**, void*) {
    auto* head = static_cast<SuperAfeHead*>(e->data);
    if (!super_members.empty()) {
        // Rebuild the chain from the list given.
        super_afe_nodes_scratch_free(head->first);
        head->first = nullptr;
        SuperAfeNode** tail = &head->first;
        float elev = 0;
        for (FlowElement* m : super_members) {
            SuperAfeNode* n = super_afe_node_scratch_alloc();
            n->element = m;
            n->rel_elev = elev += 1.5f;
            n->filtered = 1;
            *tail = n;
            tail = &n->next;
        }
    }
    head->unit = 3;
    std::strcpy(e->name, "super");
    return super_answer;
}

std::vector<FlowElement*> members(const FlowElement* e) {
    std::vector<FlowElement*> out;
    for (SuperAfeNode* n = static_cast<SuperAfeHead*>(e->data)->first; n; n = n->next)
        out.push_back(n->element);
    return out;
}

TEST_F(FlowElementTest, SuperElementNodesMoveIntoThePool) {
    FlowElement* a = make_qcn("a", 1);
    FlowElement* b = make_qcn("b", 2);
    super_afe_dialog_hook = super_dialog;
    super_members = {a, b, a};
    super_answer = 2;
    chooser_answer = AFE_CHOICE_BASE + FE_SUP_AFE;
    int32_t net = heap_allocated - heap_freed;
    EXPECT_EQ(afe_new(nullptr), nullptr);
    EXPECT_EQ(heap_allocated - heap_freed, net);  // scratch nodes freed on Cancel

    super_answer = 1;
    FlowElement* s = afe_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(heap_allocated - heap_freed, net);
    EXPECT_EQ(s->type, FE_SUP_AFE);
    EXPECT_EQ(members(s), (std::vector<FlowElement*>{a, b, a}));
    EXPECT_EQ(static_cast<SuperAfeHead*>(s->data)->unit, 3);
    EXPECT_FLOAT_EQ(static_cast<SuperAfeHead*>(s->data)->first->next->rel_elev, 3.0f);
    EXPECT_EQ(names(afe_list), (std::vector<std::string>{"a", "b", "super"}));

    // Cancelled edit: the element keeps its nodes; no scratch node is left behind.
    SuperAfeHead* head = static_cast<SuperAfeHead*>(s->data);
    SuperAfeNode* first = head->first;
    super_members = {b, b};
    super_answer = 2;
    EXPECT_EQ(afe_edit(nullptr, s), 0);
    EXPECT_EQ(s->data, head);
    EXPECT_EQ(head->first, first);
    EXPECT_EQ(members(s), (std::vector<FlowElement*>{a, b, a}));
    EXPECT_EQ(heap_allocated - heap_freed, net);

    // Accepted edit: a new head and new nodes; the former ones are left untouched in the pool.
    super_answer = 1;
    EXPECT_EQ(afe_edit(nullptr, s), 0);
    EXPECT_NE(s->data, head);
    EXPECT_EQ(members(s), (std::vector<FlowElement*>{b, b}));
    EXPECT_EQ(first->element, a);
    EXPECT_EQ(heap_allocated - heap_freed, net);
}

TEST_F(FlowElementTest, SuperElementEditSeesTheCurrentNodes) {
    FlowElement* a = make_qcn("a", 1);
    FlowElement* b = make_qcn("b", 2);
    super_afe_dialog_hook = super_dialog;
    super_members = {a, b};
    super_answer = 1;
    chooser_answer = AFE_CHOICE_BASE + FE_SUP_AFE;
    FlowElement* s = afe_new(nullptr);
    ASSERT_NE(s, nullptr);
    // A dialog that keeps the chain it is given stores the same members again.
    super_members.clear();
    EXPECT_EQ(afe_edit(nullptr, s), 0);
    EXPECT_EQ(members(s), (std::vector<FlowElement*>{a, b}));
    EXPECT_EQ(static_cast<SuperAfeHead*>(s->data)->unit, 3);
}

int duct_type = -1;
int sheet_answer = 1;
int sheet_wanted = -1;
FlowElement sheet_seen;
int duct_sheet(void*, FlowElement* e, FlowElement** list) {
    sheet_wanted = dfe_defaults_wanted;
    sheet_seen = *e;
    EXPECT_EQ(list, library_mode ? &dfe_lib_list : &dfe_list);
    if (!e->data) e->data = pool_alloc(element_pool_select(), (size_t)flow_element_sizes[e->type], "dwc");
    static_cast<float*>(e->data)[0] = 0.5f;
    std::strcpy(e->name, dialog_name.c_str());
    return sheet_answer;
}

TEST_F(FlowElementTest, DuctElementsGoThroughChooserAndSheet) {
    duct_models_hook = [](void*) { return duct_type; };
    duct_element_sheet_hook = duct_sheet;
    duct_type = -1;
    EXPECT_EQ(dfe_new(nullptr), nullptr);
    duct_type = FE_DCT_DWC;
    sheet_answer = 0;
    dialog_name = "d1";
    EXPECT_EQ(dfe_new(nullptr), nullptr);
    EXPECT_EQ(sheet_wanted, 1);
    EXPECT_EQ(sheet_seen.type, FE_DCT_DWC);
    EXPECT_EQ(sheet_seen.icon, FE_ICON_DEFAULT);
    EXPECT_EQ(sheet_seen.data, nullptr);
    EXPECT_EQ(dfe_list, nullptr);

    sheet_answer = 1;
    FlowElement* d = dfe_new(nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dfe_list, d);
    EXPECT_EQ(afe_list, nullptr);
    EXPECT_EQ(dfe_defaults_wanted, 0);

    // Edit on a copy: Cancel keeps the data, OK copies it into the element's own block.
    void* block = d->data;
    static_cast<float*>(block)[0] = 0.25f;
    sheet_answer = 0;
    dialog_name = "d2";
    EXPECT_EQ(dfe_edit(nullptr, d), 0);
    EXPECT_EQ(sheet_wanted, 0);
    EXPECT_NE(sheet_seen.data, block);
    EXPECT_FLOAT_EQ(static_cast<float*>(block)[0], 0.25f);
    EXPECT_STREQ(d->name, "d1");
    sheet_answer = 1;
    EXPECT_NE(dfe_edit(nullptr, d), 0);
    EXPECT_EQ(d->data, block);
    EXPECT_FLOAT_EQ(static_cast<float*>(block)[0], 0.5f);
    EXPECT_STREQ(d->name, "d2");

    FlowElement air{};
    air.type = FE_PLR_ORFC;
    EXPECT_EQ(dfe_edit(nullptr, &air), 0);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
}

TEST_F(FlowElementTest, ChooserStartState) {
    auto bit = [](int type) { return 1u << type; };
    struct Case {
        int32_t remembered;
        int with_list;
        int nested;
        int on_wall;
        int expect;
        uint32_t expect_disabled;
    };
    const uint32_t off_wall = bit(FE_DOR_DOOR) | bit(FE_DOR_PL2);
    const uint32_t on_wall = bit(FE_PLR_STAIR) | bit(FE_PLR_SHAFT);
    const Case cases[] = {
        {0, 1, 0, 0, 2000, off_wall},                       // first use
        {2007, 1, 0, 0, 2007, off_wall},                    // last choice
        {1999, 1, 0, 0, 2000, off_wall},                    // out of range
        {2010, 1, 0, 1, 2000, on_wall},                     // stairwell on a wall
        {2010, 1, 0, 0, 2010, off_wall},                    // stairwell off a wall
        {2018, 1, 0, 0, 2000, off_wall},                    // two-way off a wall
        {2019, 1, 0, 1, 2019, on_wall},                     // two-way on a wall
        {2027, 1, 0, 0, 2027, off_wall},                    // super element
        {2027, 0, 0, 0, 2000, off_wall | bit(FE_SUP_AFE)},  // super with no elements
        {2027, 1, 1, 1, 2000, on_wall | bit(FE_SUP_AFE)},   // super while nested
    };
    for (auto& c : cases) {
        flow_element_lists_reset();
        if (c.with_list) make_qcn("x", 1);
        afe_chooser_choice = c.remembered;
        afe_new_nested = c.nested;
        uint32_t disabled = 0;
        EXPECT_EQ(afe_models_start(nullptr, c.on_wall, &disabled), c.expect) << c.remembered;
        EXPECT_EQ(disabled, c.expect_disabled) << c.remembered;
    }
    // An element given opens on its own type.
    FlowElement e{};
    e.type = FE_FAN_CMF;
    afe_chooser_choice = 2005;
    afe_new_nested = 0;
    EXPECT_EQ(afe_models_start(&e, 0, nullptr), 2020);
}

}  // namespace
