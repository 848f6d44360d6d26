// Control super elements: naming of new elements, packing the sub-nodes in drawing order,
// forgetting traced inputs, the sub-node list and the element check on the drawn layers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TestSupport.h"
#include "contaminants/SuperElement.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/Prjpack.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/SuperNodes.h"

namespace {

struct SuperElementTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    Level level{};
    std::vector<LevelIcon> icons;
    SuperElement element{};

    void SetUp() override {
        super_elements_reset();
        model_flags_reset();
        element.level = &level;
    }
    void TearDown() override {
        model_list_release(super_element_subnodes(&element), "CtLst");
        super_elements_reset();
        project_pool_release();
    }
    // Sub-node of the element with the given kind, added with the next number.
    ControlNode* subnode_add(int kind, const char* name = "<none>") {
        ControlNode node;
        control_node_init(&node, kind);
        std::strcpy(node.name, name);
        ModelList<ControlNode> list = super_element_subnodes(&element);
        int32_t n = model_list_add(list, &node);
        return model_list_at(list, n);
    }
    // The level's icon list, in the order given.
    void icons_set(std::initializer_list<LevelIcon> list) {
        icons.assign(list);
        for (size_t i = 0; i < icons.size(); i++)
            icons[i].next = i + 1 < icons.size() ? &icons[i + 1] : nullptr;
        level.icons = icons.empty() ? nullptr : &icons[0];
    }
};

LevelIcon icon(int16_t row, int16_t col, CellCode code, int32_t number) {
    LevelIcon i{};
    i.row = row;
    i.col = col;
    i.code = code;
    i.number = number;
    return i;
}

TEST_F(SuperElementTest, NewElementsAreNamedByNumber) {
    SuperElement* first = super_element_new(1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "SE_1");
    ASSERT_NE(first->level, nullptr);
    EXPECT_STREQ(first->level->name, "SEsketch");
    EXPECT_EQ(first->level->icons, nullptr);
    EXPECT_EQ(first->count, 0);
    EXPECT_EQ(super_element_list, first);
    EXPECT_EQ(project_modified, 1);

    // A project that declared two elements makes "SE_3", then "SE_4" while "SE_3" is taken.
    EXPECT_STREQ(super_element_new(1)->name, "SE_2");
    super_element_count = 2;
    SuperElement* third = super_element_new(0);
    EXPECT_STREQ(third->name, "SE_3");
    SuperElement* fourth = super_element_new(0);
    EXPECT_STREQ(fourth->name, "SE_4");
    EXPECT_NE(fourth->level, third->level);
}

TEST_F(SuperElementTest, SubnodeListGrowsBy32AndReportsEmptySlots) {
    for (int i = 0; i < 33; i++) subnode_add(CTRL_PAS);
    EXPECT_EQ(element.count, 33);
    EXPECT_EQ(element.capacity, 64);
    EXPECT_EQ(data_changed, 1);
    ModelList<ControlNode> list = super_element_subnodes(&element);
    ControlNode* freed = model_list_free(list, 5);
    EXPECT_EQ(subnode_free_list, freed);
    ControlNode out;
    EXPECT_EQ(model_list_get(list, &out, 5), 0);
    EXPECT_NE(log.text().find("Could not get control 5"), std::string::npos);
    EXPECT_NE(log.text().find("subnode"), std::string::npos);
    // The released record is reused first.
    EXPECT_EQ(model_list_at(list, model_list_add(list, &out)), freed);
}

TEST_F(SuperElementTest, PackNumbersSubnodesInDrawingOrder) {
    ControlNode* n1 = subnode_add(CTRL_SET, "one");
    ControlNode* n2 = subnode_add(CTRL_PAS, "two");  // drawn nowhere: dropped
    ControlNode* n3 = subnode_add(CTRL_MUL, "three");
    (void)n2;
    icons_set({icon(2, 3, CELL_CONTROL_NODE, 3), icon(2, 4, CELL_LINK_H_KEY, 3),
               icon(4, 3, CELL_SUBNODE_OUT, 1), icon(5, 5, CELL_ZONE, 3), icon(6, 6, CELL_LINK_V_KEY, 0)});
    super_element_pack(&element);
    EXPECT_EQ(element.count, 2);
    EXPECT_EQ(element.nodes[1], n3);
    EXPECT_EQ(element.nodes[2], n1);
    EXPECT_EQ(n3->number, 1);
    EXPECT_EQ(n1->number, 2);
    EXPECT_EQ(n3->link, n1);
    EXPECT_EQ(icons[0].number, 1);
    EXPECT_EQ(icons[1].number, 1);  // the link owned by node 3
    EXPECT_EQ(icons[2].number, 2);
    EXPECT_EQ(icons[3].number, 3);  // not a control-layer code
    EXPECT_EQ(icons[4].number, 0);
}

TEST_F(SuperElementTest, PackWithoutElementOrLevel) {
    super_element_pack(nullptr);
    EXPECT_NE(log.text().find("Can not pack NULL Super Element"), std::string::npos);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);  // a WARNING
    ControlNode* n1 = subnode_add(CTRL_SET);
    element.level = nullptr;
    super_element_pack(&element);
    EXPECT_NE(log.text().find("Super Element has no subnodes.\n"), std::string::npos);
    EXPECT_EQ(element.count, 1);
    EXPECT_EQ(element.nodes[1], n1);
}

TEST_F(SuperElementTest, ClearLinksForgetsInputsAndInputLists) {
    ControlNode* a = subnode_add(CTRL_SET);
    ControlNode* b = subnode_add(CTRL_ADD);
    ControlNode* s = subnode_add(CTRL_SUM);
    b->input1 = a;
    b->input2 = a;
    ControlInputList scratch;
    control_data_defaults(CTRL_SUM, &scratch);
    s->data = control_data_store(CTRL_SUM, &scratch, &project_pool);
    auto* inputs = static_cast<ControlInputList*>(s->data);
    inputs->items[0] = a;
    inputs->items[1] = b;
    inputs->items[2] = a;
    inputs->count = 3;
    s->input1 = a;
    model_list_free(super_element_subnodes(&element), 1);  // holes are skipped
    control_nodes_clear_links(element.nodes, element.count);
    EXPECT_EQ(b->input1, nullptr);
    EXPECT_EQ(b->input2, nullptr);
    EXPECT_EQ(s->input1, nullptr);
    EXPECT_EQ(inputs->count, 0);
    for (int k = 0; k < 3; k++) EXPECT_EQ(inputs->items[k], nullptr);
    vector_free(inputs->items, 0, 3, sizeof(ControlNode*), "pc");
}

struct SuperCheckTest : SuperElementTest {
    int views = 0, scrolls = 0;
    static SuperCheckTest* current;
    void SetUp() override {
        SuperElementTest::SetUp();
        sketch_layers_reset();
        sketch_arrays_alloc();
        current = this;
        super_element_check_view_hook = [](int scroll) {
            current->views++;
            current->scrolls += scroll;
        };
    }
    void TearDown() override {
        super_element_check_view_hook = nullptr;
        sketch_arrays_free();
        sketch_layers_reset();
        SuperElementTest::TearDown();
    }
    // A node drawn at (row, col) on the control layer and in the icon list.
    void draw(LevelIcon& i) {
        link_layer[i.row][i.col] = i.code;
        link_data_layer[i.row][i.col] = i.number;
    }
    void draw_all() {
        for (LevelIcon& i : icons) draw(i);
    }
};
SuperCheckTest* SuperCheckTest::current = nullptr;

TEST_F(SuperCheckTest, UndefinedCellsAreHighlighted) {
    ControlNode* out = subnode_add(CTRL_SET, "out");
    element.output = out;
    icons_set({icon(3, 3, CELL_SUBNODE_OUT, 1), icon(3, 4, CELL_LINK_H_KEY, 0)});
    draw_all();
    link_layer[7][8] = CELL_SENSOR_RIGHT;
    link_data_layer[7][8] = 1;
    EXPECT_EQ(super_element_check(&element, 0), 1);
    EXPECT_EQ(color_layer[3][4], (uint8_t)color_errors);
    EXPECT_EQ(color_layer[3][3], (uint8_t)color_background);
    EXPECT_EQ(element.icon_count, 2);
    EXPECT_TRUE(element.flags & SUPER_FLAG_SENSORS);
    EXPECT_EQ(views, 0);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);

    EXPECT_EQ(super_element_check(&element, 1), 1);
    EXPECT_EQ(views, 1);
    EXPECT_NE(log.text().find("Highlighted nodes not defined"), std::string::npos);

    // Once the link is traced and the sensor gone the element is defined.
    link_data_layer[3][4] = 1;
    link_layer[7][8] = 0;
    EXPECT_EQ(super_element_check(&element, 1), 0);
    EXPECT_FALSE(element.flags & SUPER_FLAG_SENSORS);
    EXPECT_EQ(color_layer[3][4], (uint8_t)color_background);
}

TEST_F(SuperCheckTest, InputsOfEveryNodeAreCounted) {
    ControlNode* in = subnode_add(CTRL_PAS, "in");
    ControlNode* mul = subnode_add(CTRL_MUL, "mul");
    ControlNode* out = subnode_add(CTRL_PAS, "result");
    element.input = in;
    element.output = out;
    icons_set(
        {icon(2, 2, CELL_SUBNODE_IN, 1), icon(4, 6, CELL_CONTROL_NODE, 2), icon(6, 9, CELL_SUBNODE_OUT, 3)});
    draw_all();
    out->input1 = mul;
    mul->input1 = in;  // the second input of the multiplier is missing
    EXPECT_EQ(super_element_check(&element, 0), 1);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(super_element_check(&element, 1), 1);
    EXPECT_NE(log.text().find("Incorrect number of inputs to control"), std::string::npos);
    EXPECT_EQ(cursor_row, 4);
    EXPECT_EQ(cursor_col, 6);
    EXPECT_EQ(color_layer[4][6], (uint8_t)color_errors);
    EXPECT_EQ(scrolls, 1);

    mul->input2 = in;
    EXPECT_EQ(super_element_check(&element, 1), 0);
    EXPECT_EQ(mul->c1, 1);
    EXPECT_EQ(mul->c2, 1);
    EXPECT_EQ(out->c1, 2);

    struct Case {
        int in_inputs;
        bool input1, input2;
        const char* message;
    };
    const Case cases[] = {{1, true, false, "input1 of Input sub-node should not be connected."},
                          {2, false, false, "input2 of Input sub-node should be connected."},
                          {2, false, true, nullptr}};
    for (const Case& c : cases) {
        error_report(ERR_COUNT_RESET, "", 0, "");
        in->n = (int16_t)c.in_inputs;
        in->input1 = c.input1 ? mul : nullptr;
        in->input2 = c.input2 ? mul : nullptr;
        EXPECT_EQ(super_element_check(&element, 1), c.message ? 1 : 0);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), c.message ? 1 : 0);
        if (c.message) EXPECT_NE(log.text().find(c.message), std::string::npos);
    }
}

TEST_F(SuperCheckTest, OutputSubnodeDecides) {
    ControlNode* out = subnode_add(CTRL_SET);
    icons_set({icon(3, 3, CELL_CONTROL_NODE, 1)});
    draw_all();
    EXPECT_EQ(super_element_check(&element, 1), 1);  // no output: no message
    EXPECT_EQ(log.text().find("Invalid Output node name."), std::string::npos);
    element.output = out;
    EXPECT_EQ(super_element_check(&element, 0), 1);
    EXPECT_EQ(log.text().find("Invalid Output node name."), std::string::npos);
    EXPECT_EQ(super_element_check(&element, 1), 1);
    EXPECT_NE(log.text().find("Invalid Output node name."), std::string::npos);
    std::strcpy(out->name, "signal");
    EXPECT_EQ(super_element_check(&element, 1), 0);

    level.icons = nullptr;
    EXPECT_EQ(super_element_check(&element, 1), 1);
    element.level = nullptr;
    EXPECT_EQ(super_element_check(&element, 1), 1);
}

}  // namespace

namespace {

// Super elements built by hand: element k holds one super node per element it names.
struct SuperNodeCycles : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    SuperElement elements[4]{};
    ControlNode nodes[4][2]{};
    ControlNode* node_lists[4][2]{};
    ControlSuperNodeData data[4]{};

    void SetUp() override {
        for (int k = 0; k < 4; k++) {
            std::snprintf(elements[k].name, sizeof elements[k].name, "SE_%d", k + 1);
            nodes[k][1].kind = CTRL_SUP;
            nodes[k][1].data = &data[k];
            node_lists[k][1] = &nodes[k][1];
            elements[k].nodes = node_lists[k];
        }
    }
    // Element a gets a super node standing for element b.
    void holds(int a, int b) {
        data[a].element = &elements[b];
        elements[a].count = 1;
    }
};

// A super node may not make the element it is drawn in contain itself: directly, or through one
// or two other elements; an element that does not lead back is allowed.
TEST_F(SuperNodeCycles, ElementThatWouldContainItselfIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> before;  // super nodes already there
        int edited, chosen;
        int allowed;
    };
    const Case cases[] = {
        {"itself", {}, 0, 0, 0},
        {"through one", {{1, 0}}, 0, 1, 0},
        {"through two", {{1, 2}, {2, 0}}, 0, 1, 0},
        {"a chain", {{1, 2}, {2, 3}}, 0, 1, 1},
        {"an element of its own", {}, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int k = 0; k < 4; k++) elements[k].count = 0, data[k].element = nullptr;
        for (auto [a, b] : c.before) holds(a, b);
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(super_node_element_allowed(&elements[c.edited], &elements[c.chosen]), c.allowed);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), c.allowed ? 0 : 1);
        if (!c.allowed) {
            EXPECT_NE(log.text().find("A super element cannot contain itself: SE_1"), std::string::npos);
        }
    }
}

}  // namespace
