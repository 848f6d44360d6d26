// Source/sink element kind table, defaults, chooser rules and new/edit through the hooks.
#include "contaminants/SourceSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Utils.h"
#include "elements/FlowElement.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"

namespace {

int chooser_id;
int dialog_answer;
int dialog_kind;
std::string dialog_name;
float dialog_value;
PlmData plm_seen;
std::vector<SourceSinkElement*> parts_wanted;
bool rebuild_parts;
SourceSinkElement** list_seen;

// Model dialog: remembers what it was shown, names the element and writes dialog_value
// into the first float of the data.
int model_dialog(int kind, SourceSinkElement* e, SourceSinkElement** list, void*) {
    dialog_kind = kind;
    list_seen = list;
    if (kind == CSE_PLM) plm_seen = *static_cast<PlmData*>(e->data);
    std::strcpy(e->name, dialog_name.c_str());
    static_cast<float*>(e->data)[0] = dialog_value;
    return dialog_answer;
}

int super_dialog(SourceSinkElement* e, SourceSinkElement**, void*) {
    std::strcpy(e->name, dialog_name.c_str());
    if (rebuild_parts) {
        source_sink_parts_scratch_free(static_cast<SourceSinkPart*>(e->data));
        e->data = nullptr;
        SourceSinkPart** tail = reinterpret_cast<SourceSinkPart**>(&e->data);
        for (SourceSinkElement* m : parts_wanted) {
            SourceSinkPart* p = source_sink_part_scratch_alloc();
            p->element = m;
            *tail = p;
            tail = &p->next;
        }
    }
    return dialog_answer;
}

struct SourceSinkTest : ::testing::Test {
    ReporterReset reporter;
    FatalGuard fatal;
    void SetUp() override {
        reset();
        chooser_id = 2;
        dialog_answer = 1;
        dialog_kind = -1;
        dialog_name.clear();
        dialog_value = 0;
        parts_wanted.clear();
        rebuild_parts = true;
        list_seen = nullptr;
        cse_models_hook = [](void*) { return chooser_id; };
        cse_model_dialog_hook = model_dialog;
        cse_super_dialog_hook = super_dialog;
    }
    void TearDown() override { reset(); }
    static void reset() {
        cse_state_reset();
        library_mode = 0;
        project_pool_release();
        if (library_pool) library_pool = pool_free(library_pool, "mblock");
        model_flags_reset();
    }
};

SourceSinkElement* make(const char* name, int kind, float value = 0) {
    chooser_id = CSE_CHOICE_BASE + kind;
    dialog_name = name;
    dialog_value = value;
    dialog_answer = 1;
    return cse_new(nullptr);
}

std::vector<SourceSinkElement*> parts(const SourceSinkElement* e) {
    std::vector<SourceSinkElement*> out;
    for (auto* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next) out.push_back(p->element);
    return out;
}

TEST(SourceSinkTables, KeywordsAndSizes) {
    const char* expect[] = {"ccf", "prs", "cut", "eds", "bls", "brs", "dvs",
                            "drs", "sup", "plm", "pkm", "sxd", "dxd", ""};
    for (int k = 0; k <= CSE_KIND_COUNT; k++) EXPECT_STREQ(cse_keywords[k], expect[k]);
    EXPECT_EQ(keyword_index("dxd", cse_keywords), CSE_DXD);
    const int32_t sizes[] = {(int32_t)sizeof(CcfData), (int32_t)sizeof(PrsData), (int32_t)sizeof(CutData),
                             (int32_t)sizeof(EdsData), (int32_t)sizeof(BlsData), (int32_t)sizeof(BrsData),
                             (int32_t)sizeof(DvsData), (int32_t)sizeof(DrsData), 0,
                             (int32_t)sizeof(PlmData), (int32_t)sizeof(PkmData)};
    for (int k = 0; k < CSE_HANDLED; k++) {
        EXPECT_EQ(cse_sizes[k], sizes[k]) << k;
        EXPECT_LE(cse_sizes[k], CSE_EDIT_BUFFER);
    }
}

TEST(SourceSinkTables, Defaults) {
    unsigned char block[64];
    for (int k = 0; k < CSE_HANDLED; k++) {
        if (k == CSE_SUP) continue;
        std::memset(block, 0x77, sizeof block);
        cse_data_defaults(k, block);
        if (k == CSE_PLM) {
            auto* p = reinterpret_cast<PlmData*>(block);
            EXPECT_FLOAT_EQ(p->a, 1.0f);
            EXPECT_FLOAT_EQ(p->b, 1.0f);
            EXPECT_FLOAT_EQ(p->tp, 1.0f);
            EXPECT_EQ(p->Ep_unit, 29);
            EXPECT_EQ(p->tp_unit, 2);
        } else if (k == CSE_PKM) {
            auto* p = reinterpret_cast<PkmData*>(block);
            EXPECT_FLOAT_EQ(p->a, 2.77778e-10f);
            EXPECT_FLOAT_EQ(p->b, 1.0f);
            EXPECT_FLOAT_EQ(p->tp, 1.0f);
            EXPECT_EQ(p->tp_unit, 2);
            EXPECT_EQ(p->a_unit, 29);
        } else {
            for (int i = 0; i < cse_sizes[k]; i++) ASSERT_EQ(block[i], 0) << "kind " << k << " byte " << i;
        }
        EXPECT_EQ(block[cse_sizes[k]], 0x77) << "kind " << k;  // nothing written past the record
    }
}

TEST_F(SourceSinkTest, CancelCreatesNothing) {
    EXPECT_EQ(cse_new(nullptr), nullptr);  // chooser cancelled
    EXPECT_EQ(project_modified, 0);
    chooser_id = CSE_CHOICE_BASE + CSE_CCF;
    dialog_answer = 2;
    EXPECT_EQ(cse_new(nullptr), nullptr);
    EXPECT_EQ(dialog_kind, CSE_CCF);
    EXPECT_EQ(cse_list, nullptr);
    EXPECT_EQ(project_pool, nullptr);  // nothing taken from the pool
}

TEST_F(SourceSinkTest, NewElementGetsAPoolBlockWithTheDialogsValues) {
    SourceSinkElement* p = make("plm1", CSE_PLM, 4.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(plm_seen.a, 1.0f);  // the dialog opened on the defaults
    EXPECT_EQ(plm_seen.Ep_unit, 29);
    EXPECT_EQ(p->kind, CSE_PLM);
    auto* data = static_cast<PlmData*>(p->data);
    EXPECT_FLOAT_EQ(data->a, 4.0f);
    EXPECT_FLOAT_EQ(data->b, 1.0f);
    EXPECT_EQ(data->tp_unit, 2);
    // The block is the pool's, not the handler's local record.
    auto* c = reinterpret_cast<const char*>(project_pool);
    EXPECT_TRUE(p->data > (const void*)c && p->data < (const void*)(c + project_pool->size));

    SourceSinkElement* a = make("a_ccf", CSE_CCF, 2.0f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cse_list, a);
    EXPECT_EQ(a->next, p);
    EXPECT_EQ(list_seen, &cse_list);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(SourceSinkTest, EditCopiesBackAndKeepsTheRecord) {
    SourceSinkElement* a = make("a", CSE_CCF, 1.0f);
    make("m", CSE_DRS, 1.0f);
    void* block = a->data;
    dialog_name = "a";
    dialog_value = 6.0f;
    dialog_answer = 1;
    EXPECT_EQ(cse_edit(nullptr, a), 0);  // same name: 0 although the data changed
    EXPECT_EQ(a->data, block);
    EXPECT_FLOAT_EQ(static_cast<CcfData*>(block)->G, 6.0f);

    dialog_name = "z";
    dialog_value = 7.0f;
    dialog_answer = 2;
    EXPECT_EQ(cse_edit(nullptr, a), 0);
    EXPECT_STREQ(a->name, "a");
    EXPECT_FLOAT_EQ(static_cast<CcfData*>(block)->G, 6.0f);

    dialog_answer = 1;
    EXPECT_NE(cse_edit(nullptr, a), 0);
    EXPECT_STREQ(cse_list->name, "m");
    EXPECT_EQ(cse_list->next, a);  // new place, same record
    EXPECT_EQ(a->data, block);
    EXPECT_FLOAT_EQ(static_cast<CcfData*>(block)->G, 7.0f);
}

TEST_F(SourceSinkTest, SuperElementParts) {
    SourceSinkElement* a = make("a", CSE_CCF);
    SourceSinkElement* b = make("b", CSE_BRS);
    int32_t net = heap_allocated - heap_freed;
    parts_wanted = {a, b, a};
    chooser_id = CSE_CHOICE_BASE + CSE_SUP;
    dialog_name = "s";
    dialog_answer = 2;
    EXPECT_EQ(cse_new(nullptr), nullptr);
    EXPECT_EQ(heap_allocated - heap_freed, net);

    dialog_answer = 1;
    SourceSinkElement* s = cse_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, CSE_SUP);
    EXPECT_EQ(s->species, nullptr);
    EXPECT_EQ(parts(s), (std::vector<SourceSinkElement*>{a, b, a}));
    EXPECT_EQ(heap_allocated - heap_freed, net);

    void* first = s->data;
    parts_wanted = {b, b};
    dialog_answer = 2;
    EXPECT_EQ(cse_edit(nullptr, s), 0);
    EXPECT_EQ(s->data, first);
    EXPECT_EQ(parts(s), (std::vector<SourceSinkElement*>{a, b, a}));
    EXPECT_EQ(heap_allocated - heap_freed, net);

    rebuild_parts = false;  // the dialog is shown copies of the parts
    dialog_answer = 1;
    EXPECT_EQ(cse_edit(nullptr, s), 0);
    EXPECT_EQ(parts(s), (std::vector<SourceSinkElement*>{a, b, a}));
    rebuild_parts = true;
    EXPECT_EQ(cse_edit(nullptr, s), 0);
    EXPECT_EQ(parts(s), (std::vector<SourceSinkElement*>{b, b}));
    EXPECT_EQ(heap_allocated - heap_freed, net);
}

TEST_F(SourceSinkTest, KindsWithoutADialogAreNotEdited) {
    float values[4] = {1, 2, 3, 4};
    SourceSinkElement e{};
    std::strcpy(e.name, "dxd");
    e.kind = CSE_DXD;
    e.data = values;
    dialog_name = "other";
    EXPECT_EQ(cse_edit(nullptr, &e), 0);
    EXPECT_EQ(dialog_kind, -1);
    EXPECT_STREQ(e.name, "dxd");
    EXPECT_FLOAT_EQ(values[0], 1.0f);
}

TEST_F(SourceSinkTest, LibraryModeUsesTheLibrarySide) {
    library_mode = 1;
    SourceSinkElement* e = make("lib", CSE_EDS, 3.0f);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(cse_lib_list, e);
    EXPECT_EQ(cse_list, nullptr);
    EXPECT_EQ(list_seen, &cse_lib_list);
    EXPECT_EQ(project_pool, nullptr);
    auto* c = reinterpret_cast<const char*>(library_pool);
    EXPECT_TRUE(e->data > (const void*)c && e->data < (const void*)(c + library_pool->size));
}

TEST_F(SourceSinkTest, ChooserStartState) {
    struct Case {
        int32_t last;
        int nested;
        int expect;
        int super_disabled;
    };
    const Case cases[] = {
        {0, 0, 2000, 0},    {2009, 0, 2009, 0}, {2011, 0, 2000, 0},
        {2008, 0, 2008, 0}, {2008, 1, 2000, 1}, {2004, 1, 2004, 1},
    };
    for (auto& c : cases) {
        cse_last_model = c.last;
        cse_nested_new = c.nested;
        int disabled = -1;
        EXPECT_EQ(cse_models_start(&disabled), c.expect) << c.last;
        EXPECT_EQ(disabled, c.super_disabled) << c.last;
    }
    cse_models_accept(2003);
    EXPECT_EQ(cse_last_model, 2003);
    EXPECT_EQ(project_modified, 1);
}

}  // namespace
