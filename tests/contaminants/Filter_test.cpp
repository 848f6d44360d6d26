// Filter elements (defaults, chooser rules, new/edit through hooks) and placed filters
// (numbered list, loading nodes, delete prompt, edit on a copy).
#include "contaminants/Filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "elements/FlowElement.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"

namespace {

int chooser_id = 2;
int dialog_answer = 1;
std::string dialog_name;
std::vector<FilterElement*> parts_wanted;
bool rebuild_parts = true;

void filter_state_reset() {
    filter_list_release();
    filter_element_list = filter_element_free_list = nullptr;
    filter_element_lib_list = filter_element_lib_free_list = nullptr;
    filter_element_chooser_choice = 0;
    filter_element_nested_new = 0;
    filter_element_models_hook = nullptr;
    filter_element_dialog_hook = nullptr;
    super_filter_element_dialog_hook = nullptr;
    filter_properties_hook = nullptr;
    library_mode = 0;
    project_pool_release();
    if (library_pool) library_pool = pool_free(library_pool, "mblock");
    model_flags_reset();
}

struct FilterTest : ::testing::Test {
    ReporterReset reporter;
    FatalGuard fatal;
    void SetUp() override {
        filter_state_reset();
        chooser_id = 2;
        dialog_answer = 1;
        dialog_name.clear();
        parts_wanted.clear();
        rebuild_parts = true;
        filter_element_models_hook = [](FilterElement*, FilterElement**, void*) { return chooser_id; };
        filter_element_dialog_hook = [](FilterElement* e, FilterElement**, void*) {
            std::strcpy(e->name, dialog_name.c_str());
            e->data = &dialog_answer;  // any model data
            return dialog_answer;
        };
        super_filter_element_dialog_hook = [](FilterElement* e, FilterElement**, void*) {
            std::strcpy(e->name, dialog_name.c_str());
            if (rebuild_parts) {
                super_filter_parts_scratch_free(static_cast<SuperFilterPart*>(e->data));
                e->data = nullptr;
                SuperFilterPart** tail = reinterpret_cast<SuperFilterPart**>(&e->data);
                for (FilterElement* m : parts_wanted) {
                    SuperFilterPart* p = super_filter_part_scratch_alloc();
                    p->element = m;
                    *tail = p;
                    tail = &p->next;
                }
            }
            return dialog_answer;
        };
    }
    void TearDown() override { filter_state_reset(); }
};

FilterElement* make_element(const char* name, int model = FILTER_CONSTANT_EFFICIENCY) {
    chooser_id = FILTER_CHOICE_BASE + model;
    dialog_name = name;
    dialog_answer = 1;
    return filter_element_new(nullptr);
}

std::vector<FilterElement*> part_elements(const FilterElement* e) {
    std::vector<FilterElement*> out;
    for (auto* p = static_cast<const SuperFilterPart*>(e->data); p; p = p->next) out.push_back(p->element);
    return out;
}

std::vector<std::string> names(FilterElement* first) {
    std::vector<std::string> out;
    for (FilterElement* e = first; e; e = e->next) out.push_back(e->name);
    return out;
}

TEST(FilterElementRecord, KeywordsTextsAndDefaults) {
    const char* keywords[] = {"cef", "pf0", "gf0", "spf", ""};
    for (int m = 0; m <= FILTER_MODEL_COUNT; m++) EXPECT_STREQ(filter_element_keywords[m], keywords[m]);
    EXPECT_STREQ(filter_model_text(FILTER_SUPER), "Super Filter Element");
    EXPECT_STREQ(filter_model_text(FILTER_SIMPLE_GASEOUS), "Simple Gaseous");
    FilterElement e;
    std::memset(&e, 0x5a, sizeof e);
    filter_element_set_defaults(&e);
    EXPECT_FLOAT_EQ(e.area, 1.0f);
    EXPECT_FLOAT_EQ(e.depth, 0.1f);
    EXPECT_FLOAT_EQ(e.density, 100.0f);
    EXPECT_FLOAT_EQ(filter_element_mass(&e), 10.0f);
    EXPECT_EQ(e.data, nullptr);
    EXPECT_EQ(e.length_unit, 0);
    EXPECT_EQ(e.density_unit, 0);
}

TEST_F(FilterTest, NewElementTakesModelAndDefaults) {
    EXPECT_EQ(filter_element_new(nullptr), nullptr);  // chooser cancelled
    chooser_id = FILTER_CHOICE_BASE + FILTER_SIMPLE_GASEOUS;
    dialog_answer = 2;
    EXPECT_EQ(filter_element_new(nullptr), nullptr);  // dialog cancelled
    EXPECT_EQ(filter_element_list, nullptr);

    FilterElement* b = make_element("b", FILTER_SIMPLE_GASEOUS);
    FilterElement* a = make_element("a", FILTER_SIMPLE_PARTICLE);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(names(filter_element_list), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(b->model, FILTER_SIMPLE_GASEOUS);
    EXPECT_EQ(a->model, FILTER_SIMPLE_PARTICLE);
    EXPECT_FLOAT_EQ(a->area, 1.0f);
    EXPECT_FLOAT_EQ(a->depth, 0.1f);
    EXPECT_FLOAT_EQ(a->density, 100.0f);

    library_mode = 1;
    FilterElement* lib = make_element("lib");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(filter_element_lib_list, lib);
    EXPECT_EQ(names(filter_element_list), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FilterTest, SuperFilterPartsAreCopiedInOrder) {
    FilterElement* a = make_element("a");
    FilterElement* b = make_element("b", FILTER_SIMPLE_PARTICLE);
    int32_t net = heap_allocated - heap_freed;
    parts_wanted = {b, a, b};
    dialog_name = "s";
    chooser_id = FILTER_CHOICE_BASE + FILTER_SUPER;
    dialog_answer = 2;
    EXPECT_EQ(filter_element_new(nullptr), nullptr);
    EXPECT_EQ(heap_allocated - heap_freed, net);

    dialog_answer = 1;
    FilterElement* s = filter_element_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->model, FILTER_SUPER);
    EXPECT_EQ(part_elements(s), (std::vector<FilterElement*>{b, a, b}));
    EXPECT_EQ(heap_allocated - heap_freed, net);

    // Edit: Cancel keeps the parts exactly; OK stores the dialog's parts.
    void* first_part = s->data;
    parts_wanted = {a, a};
    dialog_answer = 2;
    EXPECT_EQ(filter_element_edit(nullptr, s), 0);
    EXPECT_EQ(s->data, first_part);
    EXPECT_EQ(part_elements(s), (std::vector<FilterElement*>{b, a, b}));
    EXPECT_EQ(heap_allocated - heap_freed, net);

    // The dialog sees copies of the present parts.
    rebuild_parts = false;
    dialog_answer = 1;
    EXPECT_EQ(filter_element_edit(nullptr, s), 0);
    EXPECT_EQ(part_elements(s), (std::vector<FilterElement*>{b, a, b}));
    rebuild_parts = true;
    dialog_name = "aa";
    EXPECT_NE(filter_element_edit(nullptr, s), 0);
    EXPECT_EQ(part_elements(s), (std::vector<FilterElement*>{a, a}));
    EXPECT_EQ(names(filter_element_list), (std::vector<std::string>{"a", "aa", "b"}));
    EXPECT_EQ(filter_element_list->next, s);
    EXPECT_EQ(heap_allocated - heap_freed, net);
}

TEST_F(FilterTest, EditRenamesInPlaceAndCancelKeepsEverything) {
    FilterElement* a = make_element("a");
    make_element("m");
    filter_element_dialog_hook = [](FilterElement* e, FilterElement**, void*) {
        std::strcpy(e->name, dialog_name.c_str());
        e->area = 3.0f;
        return dialog_answer;
    };
    dialog_name = "z";
    dialog_answer = 2;
    EXPECT_EQ(filter_element_edit(nullptr, a), 0);
    EXPECT_STREQ(a->name, "a");
    EXPECT_FLOAT_EQ(a->area, 1.0f);
    dialog_answer = 1;
    EXPECT_NE(filter_element_edit(nullptr, a), 0);
    EXPECT_EQ(names(filter_element_list), (std::vector<std::string>{"m", "z"}));
    EXPECT_EQ(filter_element_list->next, a);
    EXPECT_FLOAT_EQ(a->area, 3.0f);
}

TEST_F(FilterTest, ChooserStartState) {
    Species gas, particle;
    species_set_defaults(&gas);
    species_set_defaults(&particle);
    std::strcpy(gas.name, "gas");
    std::strcpy(particle.name, "dust");
    particle.mdiam = 1e-6f;
    gas.next = nullptr;
    particle.next = nullptr;
    Species mixed = particle;
    mixed.next = &gas;
    FilterElement listed{};
    auto bit = [](int m) { return 1u << m; };
    struct Case {
        int32_t remembered;
        const FilterElement* elements;
        const Species* species;
        int32_t count;
        int nested;
        int expect;
        uint32_t expect_disabled;
    };
    const uint32_t no_species = bit(FILTER_CONSTANT_EFFICIENCY) | bit(FILTER_SIMPLE_GASEOUS);
    const Case cases[] = {
        {0, &listed, &gas, 1, 0, 2017, 0},                                     // first use
        {2019, &listed, &gas, 1, 0, 2019, 0},                                  // last choice
        {2016, &listed, &gas, 1, 0, 2017, 0},                                  // out of range
        {2017, &listed, nullptr, 0, 0, 2018, no_species},                      // no species
        {2020, &listed, nullptr, 0, 0, 2018, no_species},                      // no species: particle
        {2019, &listed, &particle, 1, 0, 2017, bit(FILTER_SIMPLE_GASEOUS)},    // particles only
        {2019, &listed, &mixed, 2, 0, 2019, 0},                                // one gaseous is enough
        {2020, nullptr, &gas, 1, 0, 2017, bit(FILTER_SUPER)},                  // empty list
        {2020, &listed, &gas, 1, 1, 2017, bit(FILTER_SUPER)},                  // creating a part
        {2020, nullptr, nullptr, 0, 0, 2018, no_species | bit(FILTER_SUPER)},  // nothing at all
    };
    for (auto& c : cases) {
        filter_element_chooser_choice = c.remembered;
        filter_element_nested_new = c.nested;
        uint32_t disabled = 0;
        int id = filter_element_models_start(c.elements, c.species, c.count, &disabled);
        EXPECT_EQ(id, c.expect) << c.remembered << " " << c.count;
        EXPECT_EQ(disabled, c.expect_disabled) << c.remembered << " " << c.count;
        EXPECT_FALSE(disabled & (1u << (id - FILTER_CHOICE_BASE)));
    }
    filter_element_models_accept(2018);
    EXPECT_EQ(filter_element_chooser_choice, 2018);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(FilterTest, NumberedListGrowsAndReusesRecords) {
    Filter f;
    filter_clear(&f);
    Filter* first = filter_add(&f);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(f.number, 1);
    EXPECT_EQ(filter_capacity, 512);
    EXPECT_EQ(data_changed, 1);
    for (int i = 2; i <= 511; i++) filter_add(&f);
    EXPECT_EQ(filter_capacity, 512);
    Filter* last = filter_add(&f);  // number 512 reaches the capacity
    EXPECT_EQ(last->number, 512);
    EXPECT_EQ(filter_capacity, 1024);
    EXPECT_EQ(filter_items[1], first);
    for (int i = 1; i <= 512; i++) ASSERT_EQ(filter_items[i]->number, i);

    Filter* five = filter_items[5];
    filter_free(5);
    EXPECT_EQ(filter_items[5], nullptr);
    Filter* again = filter_add(&f);
    EXPECT_EQ(again->number, 513);
    EXPECT_EQ(again, five);  // the released record is reused first
    filter_free(5);          // an empty slot: nothing happens
    EXPECT_EQ(filter_free_list, nullptr);
}

TEST_F(FilterTest, GetOfAnEmptySlotIsReported) {
    LogCapture log;
    Filter f;
    filter_clear(&f);
    FilterElement e{};
    f.element = &e;
    filter_add(&f);
    Filter out;
    filter_clear(&out);
    EXPECT_EQ(filter_get(&out, 1), 1);
    EXPECT_EQ(out.element, &e);
    filter_free(1);
    Filter keep = out;
    EXPECT_EQ(filter_get(&out, 1), 0);
    EXPECT_EQ(std::memcmp(&keep, &out, sizeof out), 0);
    EXPECT_EQ(filter_get(&out, 700), 0);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 2);
    EXPECT_NE(log.text().find("Could not get filter 1"), std::string::npos);
    EXPECT_NE(log.text().find("Could not get filter 700"), std::string::npos);
}

TEST_F(FilterTest, LoadingListFollowsTheElement) {
    FilterElement a{}, b{}, c{}, super{};
    a.model = FILTER_CONSTANT_EFFICIENCY;
    SuperFilterPart p3{nullptr, &c}, p2{&p3, &a}, p1{&p2, &b};
    super.model = FILTER_SUPER;
    super.data = &p1;
    Filter f;
    filter_clear(&f);
    filter_loading_rebuild(&f, &super);
    std::vector<FilterElement*> stages;
    for (FilterLoad* n = f.loading; n; n = n->next) {
        stages.push_back(n->element);
        EXPECT_EQ(n->relative_loading, 0.0f);
        EXPECT_EQ(n->species_loads, nullptr);
        n->relative_loading = 0.7f;
        n->species_loads = reinterpret_cast<FilterSpeciesLoad*>(&c);
    }
    EXPECT_EQ(stages, (std::vector<FilterElement*>{&b, &a, &c}));
    EXPECT_EQ(f.element, &super);

    // A simple element: one node, taken from the released ones and cleared.
    filter_loading_rebuild(&f, &a);
    ASSERT_NE(f.loading, nullptr);
    EXPECT_EQ(f.loading->next, nullptr);
    EXPECT_EQ(f.loading->element, &a);
    EXPECT_EQ(f.loading->relative_loading, 0.0f);
    EXPECT_EQ(f.loading->species_loads, nullptr);
    ASSERT_NE(filter_load_free, nullptr);  // two nodes left over

    filter_loading_rebuild(&f, nullptr);
    EXPECT_EQ(f.element, nullptr);
    EXPECT_EQ(f.loading, nullptr);
    int free_nodes = 0;
    for (FilterLoad* n = filter_load_free; n; n = n->next) free_nodes++;
    EXPECT_EQ(free_nodes, 3);
}

TEST_F(FilterTest, DeleteAsksAndAlwaysMarksModified) {
    FilterElement e{};
    Filter f;
    filter_clear(&f);
    filter_loading_rebuild(&f, &e);
    filter_add(&f);
    model_flags_reset();
    message_box_script({ANSWER_NO});
    filter_delete(1);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "Delete this filter?");
    EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
    EXPECT_EQ(message_box_history()[0].style, (unsigned)(BOX_YESNO | BOX_ICONQUESTION));
    EXPECT_NE(filter_items[1], nullptr);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(data_changed, 0);

    message_box_script({ANSWER_YES});
    filter_delete(1);
    EXPECT_EQ(filter_items[1], nullptr);
    EXPECT_EQ(data_changed, 1);
    EXPECT_NE(filter_load_free, nullptr);
    EXPECT_EQ(filter_free_list->loading, nullptr);  // no pointer to a released node

    model_flags_reset();
    filter_delete(0);  // no filter: no question
    EXPECT_EQ(message_box_history().size(), 2u);
    EXPECT_EQ(project_modified, 1);
}

FilterElement* other_element;
float dialog_loading;
int properties_answer;

TEST_F(FilterTest, EditWorksOnACopyOfTheLoadingList) {
    FilterElement a{}, b{};
    other_element = &b;
    Filter f;
    filter_clear(&f);
    filter_loading_rebuild(&f, &a);
    f.loading->relative_loading = 0.3f;
    Filter* stored = filter_add(&f);
    FilterLoad* node = stored->loading;

    filter_properties_hook = [](Filter* copy, void*) {
        EXPECT_NE(copy->loading, nullptr);
        filter_loading_rebuild(copy, other_element);
        copy->loading->relative_loading = dialog_loading;
        return properties_answer;
    };
    dialog_loading = 0.9f;
    properties_answer = 2;
    filter_edit(nullptr, stored);
    EXPECT_EQ(stored->element, &a);
    EXPECT_EQ(stored->loading, node);
    EXPECT_FLOAT_EQ(node->relative_loading, 0.3f);
    EXPECT_EQ(node->element, &a);

    properties_answer = 1;
    filter_edit(nullptr, stored);
    EXPECT_EQ(filter_items[1], stored);
    EXPECT_EQ(stored->number, 1);
    EXPECT_EQ(stored->element, &b);
    ASSERT_NE(stored->loading, nullptr);
    EXPECT_EQ(stored->loading->element, &b);
    EXPECT_FLOAT_EQ(stored->loading->relative_loading, 0.9f);
    // The former node is released, not shared with the new list.
    bool released = false;
    for (FilterLoad* n = filter_load_free; n; n = n->next) released |= n == node;
    EXPECT_TRUE(released);
    EXPECT_NE(stored->loading, node);
}

TEST_F(FilterTest, NewFilterThroughProperties) {
    FilterElement e{};
    other_element = &e;
    properties_answer = 2;
    filter_properties_hook = [](Filter* f, void*) {
        EXPECT_EQ(f->element, nullptr);
        EXPECT_EQ(f->loading, nullptr);
        filter_loading_rebuild(f, other_element);
        return properties_answer;
    };
    EXPECT_EQ(filter_new(nullptr), nullptr);
    EXPECT_EQ(filter_count, 0);
    EXPECT_NE(filter_load_free, nullptr);  // the dialog's node went back
    properties_answer = 1;
    Filter* f = filter_new(nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->number, 1);
    EXPECT_EQ(f->element, &e);
    EXPECT_EQ(filter_load_free, nullptr);  // its node was reused
    filter_properties_hook = nullptr;
    EXPECT_EQ(filter_new(nullptr), nullptr);
}

}  // namespace
