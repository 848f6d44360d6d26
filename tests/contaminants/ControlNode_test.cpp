// Control node kinds: the kind tables, block layouts and defaults, storing a block and the
// chooser's enabling and preselection rules.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "TestSupport.h"
#include "contaminants/ControlNode.h"
#include "core/Heap.h"
#include "core/Utils.h"
#include "model/ModelList.h"

namespace {

TEST(ControlKinds, KeywordTableAndLookup) {
    EXPECT_STREQ(control_type_keywords[CONTROL_KIND_COUNT], "");
    struct Case {
        const char* word;
        int kind;
    };
    const Case cases[] = {{"sns", 0},  {"sch", 1},  {"log", 5},  {"int", 13}, {"sum", 23}, {"min", 26},
                          {"pi1", 34}, {"sup", 35}, {"exp", 37}, {"ply", 42}, {"flr", 48}, {"sph", 49}};
    for (const Case& c : cases) EXPECT_EQ(keyword_index(c.word, control_type_keywords), c.kind) << c.word;
    EXPECT_STREQ(control_type_keywords[36], "sns");
    std::set<std::string> seen;
    for (int k = 0; k < CONTROL_KIND_COUNT; k++) {
        EXPECT_EQ(std::strlen(control_type_keywords[k]) >= 2, true) << k;
        if (k != 36) EXPECT_TRUE(seen.insert(control_type_keywords[k]).second) << k;
        ASSERT_NE(control_type_names[k], nullptr);
    }
    EXPECT_STREQ(control_type_names[22], "Divide input");
    EXPECT_STREQ(control_type_names[34], "Proportional-Integral control");
    EXPECT_STREQ(control_type_names[49], "Super phantom");
}

TEST(ControlKinds, BlockSizesOfTheFixedWidthLayouts) {
    // Blocks without pointers have the same size in every build.
    struct Case {
        int kind;
        int32_t bytes;
    };
    const Case cases[] = {{2, 4},  {3, 16}, {4, 16}, {5, 60}, {7, 8},  {8, 12},  {12, 8},
                          {13, 4}, {14, 4}, {29, 4}, {30, 4}, {33, 4}, {34, 16}, {42, 44}};
    for (const Case& c : cases) EXPECT_EQ(control_type_sizes[c.kind], c.bytes) << c.kind;
    EXPECT_EQ(control_type_sizes[0], (int32_t)sizeof(ControlSensorData));
    EXPECT_EQ(control_type_sizes[35], (int32_t)sizeof(ControlSuperNodeData));
    EXPECT_EQ(control_type_sizes[23], (int32_t)sizeof(ControlInputList));
    EXPECT_EQ(control_type_sizes[1], (int32_t)sizeof(void*));
    EXPECT_EQ(control_type_sizes[11], (int32_t)(2 * sizeof(void*)));
    // Kinds without parameters carry no block.
    for (int k : {6, 9, 10, 15, 16, 22, 27, 28, 31, 32, 37, 41, 43, 48, 49})
        EXPECT_EQ(control_type_sizes[k], 0) << k;
    EXPECT_EQ(control_type_sizes[50], 4);
    EXPECT_EQ(control_type_sizes[51], 4);
}

TEST(ControlKinds, InputCounts) {
    std::set<int> none, one, two, list;
    for (int k = 0; k < CONTROL_KIND_COUNT; k++) {
        switch (control_type_inputs[k]) {
            case 0:
                none.insert(k);
                break;
            case 1:
                one.insert(k);
                break;
            case 2:
                two.insert(k);
                break;
            case 3:
                list.insert(k);
                break;
            default:
                ADD_FAILURE() << k;
        }
    }
    EXPECT_EQ(none, (std::set<int>{0, 1, 2, 3, 4, 36, 49}));
    EXPECT_EQ(list, (std::set<int>{23, 24, 25, 26}));
    EXPECT_EQ(two, (std::set<int>{13, 16, 17, 18, 19, 20, 21, 22, 27, 28, 29, 30, 31, 32, 40, 46}));
    EXPECT_EQ(one.size(), 50u - none.size() - two.size() - list.size());
}

TEST(ControlNodes, InitGivesNameDescriptionAndInputCount) {
    ReporterReset reporter;
    ControlNode node;
    ASSERT_EQ(control_node_init(&node, CTRL_MUL), 1);
    EXPECT_EQ(node.kind, CTRL_MUL);
    EXPECT_STREQ(node.name, "<none>");
    EXPECT_STREQ(node.description, "Multiply two inputs");
    EXPECT_EQ(node.n, 2);
    EXPECT_EQ(node.data, nullptr);
    EXPECT_EQ(node.flags, 0);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
    for (int bad : {-1, 50, 51}) {
        EXPECT_EQ(control_node_init(&node, bad), 0);
        EXPECT_EQ(node.data, nullptr);
    }
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 3);
}

TEST(ControlNodes, DefaultsOfANewNodesBlock) {
    alignas(8) unsigned char raw[128];
    std::memset(raw, 0xAB, sizeof raw);
    control_data_defaults(CTRL_SET, raw);
    EXPECT_FLOAT_EQ(reinterpret_cast<ControlValueData*>(raw)->value, 1.0f);

    std::memset(raw, 0xAB, sizeof raw);
    control_data_defaults(CTRL_PLY, raw);
    auto* ply = reinterpret_cast<ControlPolyData*>(raw);
    EXPECT_EQ(ply->order, 1);
    EXPECT_FLOAT_EQ(ply->coef[0], 1.0f);
    EXPECT_FLOAT_EQ(ply->coef[1], 1.0f);
    for (int i = 2; i < 10; i++) EXPECT_FLOAT_EQ(ply->coef[i], 0.0f);

    std::memset(raw, 0xAB, sizeof raw);
    control_data_defaults(CTRL_LOG, raw);
    auto* log = reinterpret_cast<ControlReportData*>(raw);
    EXPECT_FLOAT_EQ(log->offset, 0.0f);
    EXPECT_FLOAT_EQ(log->gain, 1.0f);
    EXPECT_STREQ(log->header, "?");
    EXPECT_STREQ(log->units, "n/a");
    EXPECT_EQ(log->units_state, 2);

    struct FloatCase {
        int kind;
        float first, second;
    };
    const FloatCase floats[] = {{CTRL_MOD, 0.0f, 1.0f}, {CTRL_HYS, 0.05f, 0.0f}, {CTRL_LBS, 1.0f, 0},
                                {CTRL_UBS, 1.0f, 0},    {CTRL_PC1, 0.0f, 0},     {CTRL_PI1, 0.0f, 0.0f}};
    for (const FloatCase& c : floats) {
        std::memset(raw, 0xAB, sizeof raw);
        control_data_defaults(c.kind, raw);
        const float* f = reinterpret_cast<const float*>(raw);
        EXPECT_FLOAT_EQ(f[0], c.first) << c.kind;
        if (control_type_sizes[c.kind] >= 8) EXPECT_FLOAT_EQ(f[1], c.second) << c.kind;
        EXPECT_EQ(raw[control_type_sizes[c.kind]], 0xAB) << "wrote past the block of kind " << c.kind;
    }

    std::memset(raw, 0xAB, sizeof raw);
    control_data_defaults(CTRL_RAV, raw);
    EXPECT_EQ(reinterpret_cast<ControlRunAvgData*>(raw)->span, 10);
    std::memset(raw, 0xAB, sizeof raw);
    control_data_defaults(CTRL_DLS, raw);
    EXPECT_EQ(reinterpret_cast<ControlDelayScheduleData*>(raw)->rising, nullptr);
    EXPECT_EQ(reinterpret_cast<ControlDelayScheduleData*>(raw)->falling, nullptr);
    std::memset(raw, 0xAB, sizeof raw);
    control_data_defaults(CTRL_AVG, raw);
    auto* inputs = reinterpret_cast<ControlInputList*>(raw);
    EXPECT_EQ(inputs->count, 0);
    EXPECT_EQ(inputs->capacity, 3);
    EXPECT_EQ(inputs->items, nullptr);
    std::memset(raw, 0xAB, sizeof raw);
    control_data_defaults(CTRL_SNS, raw);
    auto* sensor = reinterpret_cast<ControlSensorData*>(raw);
    EXPECT_FLOAT_EQ(sensor->gain, 1.0f);
    EXPECT_FLOAT_EQ(sensor->offset, 0.0f);
    EXPECT_EQ(sensor->object, nullptr);
    EXPECT_EQ(sensor->quantity, 0);
}

TEST(ControlNodes, StoringABlockFromTheScratchCopy) {
    project_record_alloc(8, "test");
    ControlPolyData scratch;
    control_data_defaults(CTRL_PLY, &scratch);
    scratch.order = 3;
    scratch.coef[3] = -2.5f;
    auto* stored = static_cast<ControlPolyData*>(control_data_store(CTRL_PLY, &scratch, &project_pool));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &scratch);
    EXPECT_EQ(std::memcmp(stored, &scratch, sizeof scratch), 0);

    ControlInputList sum_scratch;
    control_data_defaults(CTRL_SUM, &sum_scratch);
    auto* list = static_cast<ControlInputList*>(control_data_store(CTRL_SUM, &sum_scratch, &project_pool));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->capacity, 3);
    EXPECT_EQ(list->count, 0);
    ASSERT_NE(list->items, nullptr);
    for (int i = 0; i <= 3; i++) EXPECT_EQ(list->items[i], nullptr);
    vector_free(list->items, 0, 3, sizeof(ControlNode*), "pc");

    char none[8] = {};
    for (int k : {CTRL_PAS, CTRL_INT, CTRL_MUL, CTRL_SPH})
        EXPECT_EQ(control_data_store(k, none, &project_pool), nullptr);
    EXPECT_TRUE(control_kind_has_block(CTRL_DLX));
    EXPECT_TRUE(control_kind_has_block(CTRL_MAX));
    EXPECT_FALSE(control_kind_has_block(CTRL_INT));
    EXPECT_FALSE(control_kind_has_block(CTRL_SUP));
    EXPECT_FALSE(control_kind_has_block(CTRL_SNS));
    project_pool_release();
}

TEST(ControlChooser, EnabledKindsFollowTheLinksDrawnIn) {
    auto enabled = [](int links, int super_mode) {
        std::set<int> on;
        for (int k = 0; k < 49; k++)
            if (control_chooser_enabled(k, links, super_mode)) on.insert(k);
        return on;
    };
    // A button is enabled while the links drawn in are at most the kind's inputs.
    std::set<int> all;
    for (int k = 0; k < 49; k++) all.insert(k);
    EXPECT_EQ(enabled(0, 0), all);
    EXPECT_EQ(enabled(3, 0), (std::set<int>{23, 24, 25, 26}));
    EXPECT_TRUE(enabled(4, 0).empty());
    std::set<int> two = enabled(2, 0);
    EXPECT_FALSE(two.count(5) || two.count(0) || two.count(36));
    EXPECT_TRUE(two.count(19) && two.count(13) && two.count(23));
    std::set<int> super_none = enabled(0, 2);
    for (int k : {1, 3, 4, 5, 35}) all.erase(k);
    EXPECT_EQ(super_none, all);
    std::set<int> one = enabled(1, 0), one_super = enabled(1, 1);
    EXPECT_TRUE(one.count(5) && one.count(35));
    EXPECT_FALSE(one_super.count(5) || one_super.count(35));
    EXPECT_EQ(one.size() - one_super.size(), 2u);
    EXPECT_FALSE(control_chooser_enabled(49, 0, 0));
}

TEST(ControlChooser, Preselection) {
    struct Case {
        int links, super_mode, kind;
    };
    const Case cases[] = {{0, 0, 2}, {0, 2, 2}, {1, 0, 5}, {1, 2, 6}, {2, 0, 19}, {3, 1, 19}, {4, 0, 19}};
    for (const Case& c : cases)
        EXPECT_EQ(control_chooser_preselect(c.links, c.super_mode), c.kind) << c.links << " " << c.super_mode;
}

}  // namespace
