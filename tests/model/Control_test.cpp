// Control networks: the numbered node list and the sub-node list of super-node editing, and
// the linking of hand-drawn control links into node inputs and control references.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ModelWorld.h"
#include "contaminants/SuperElement.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Occupants.h"
#include "model/Sources.h"
#include "model/System.h"

namespace {

struct Problem {
    Level* level;
    int32_t row, col;
    std::string text;
};
std::vector<Problem> problems;
void problem_add(Level* level, int32_t row, int32_t col, const char* text) {
    problems.push_back({level, row, col, text});
}

void release_input_vectors(ControlNode** nodes, int32_t count) {
    if (!nodes) return;
    for (int32_t i = 1; i <= count; i++) {
        ControlNode* node = nodes[i];
        if (!node || node->kind < CTRL_SUM || node->kind > CTRL_MIN || !node->data) continue;
        auto* in = static_cast<ControlInputList*>(node->data);
        if (in->items) vector_free(in->items, 0, in->capacity, sizeof(ControlNode*), "pc");
        in->items = nullptr;
    }
}

void control_world_reset() {
    release_input_vectors(CtLst, control_node_count);
    for (SuperElement* e = super_element_list; e; e = e->next) {
        release_input_vectors(e->nodes, e->count);
        if (e->nodes) vector_free(e->nodes, 1, e->capacity, sizeof(ControlNode*), "CtLst");
        e->nodes = nullptr;
    }
    problems.clear();
}

struct ControlTest : ModelWorld {
    std::deque<ControlSensorData> sensors;
    std::deque<ControlSuperNodeData> supers;
    std::deque<std::vector<ControlNode*>> member_arrays;

    void SetUp() override {
        control_world_reset();
        ModelWorld::SetUp();
        two_rooms();  // zone 1 round (7, 7), zone 2 round (7, 12)
        make_zone(7, 7);
        make_zone(7, 12);
        model_flags_reset();
    }
    void TearDown() override {
        control_world_reset();
        ModelWorld::TearDown();
    }

    // A node of the kind added to the current list; list-input kinds get their block.
    static int32_t add_node(int kind, const char* name = "<none>") {
        ControlNode node;
        control_node_init(&node, kind);
        std::strcpy(node.name, name);
        if (kind >= CTRL_SUM && kind <= CTRL_MIN) {
            ControlInputList scratch;
            control_data_defaults(kind, &scratch);
            node.data = control_data_store(kind, &scratch, &project_pool);
        }
        return control_node_add(&node);
    }
    // A sensor node of the current list sensing `object` of the kind.
    int32_t add_sensor(void* object, int16_t object_kind = SENSED_ZONE) {
        sensors.emplace_back();
        ControlSensorData& data = sensors.back();
        std::memset(&data, 0, sizeof data);
        data.gain = 1.0f;
        data.object = object;
        data.object_kind = object_kind;
        ControlNode node;
        control_node_init(&node, CTRL_SNS);
        node.data = &data;
        return control_node_add(&node);
    }
    // A super node with an input member and an output member (one-input pass nodes).
    int32_t add_super_node(SuperElement* element, ControlNode** in, ControlNode** out) {
        int32_t n = add_node(CTRL_SUP, "SN");
        int32_t i = add_node(CTRL_PAS);
        int32_t o = add_node(CTRL_PAS, "SN");
        supers.emplace_back();
        ControlSuperNodeData& data = supers.back();
        std::memset(&data, 0, sizeof data);
        data.element = element;
        data.input_member = CtLst[i];
        data.output_member = CtLst[o];
        CtLst[n]->data = &data;
        if (in) *in = CtLst[i];
        if (out) *out = CtLst[o];
        return n;
    }
    static ControlNode* node(int32_t n) { return CtLst[n]; }
    static void cell(int32_t row, int32_t col, CellCode code, int32_t number) {
        link_layer[row][col] = code;
        link_data_layer[row][col] = number;
    }
    static void icon(int32_t row, int32_t col, CellCode code, int32_t number) {
        icon_layer[row][col] = code;
        object_layer[row][col] = number;
    }
    static void duct(int32_t row, int32_t col, CellCode code, int32_t number) {
        duct_layer[row][col] = code;
        object_layer[row][col] = number;
    }
    template <class T>
    static int32_t add_zeroed(int32_t (*add)(T*)) {
        T rec;
        std::memset(&rec, 0, sizeof rec);
        return add(&rec);
    }
};

// ---- list ----

TEST_F(ControlTest, NodesAreNumberedFreedAndTheirMemoryReused) {
    EXPECT_EQ(add_node(CTRL_SET, "a"), 1);
    EXPECT_EQ(add_node(CTRL_SET, "b"), 2);
    EXPECT_EQ(add_node(CTRL_SET, "c"), 3);
    EXPECT_EQ(control_node_capacity, 512);
    EXPECT_EQ(data_changed, 1);
    EXPECT_STREQ(node(2)->name, "b");
    EXPECT_EQ(node(2)->number, 2);

    ControlNode* freed = node(2);
    model_flags_reset();
    control_node_free(2);
    EXPECT_EQ(CtLst[2], nullptr);
    EXPECT_EQ(control_node_count, 3);
    EXPECT_EQ(data_changed, 1);
    control_node_free(2);  // an empty slot is left alone
    EXPECT_EQ(control_node_free_list, freed);
    EXPECT_EQ(freed->link, nullptr);

    EXPECT_EQ(add_node(CTRL_SET, "d"), 4);
    EXPECT_EQ(node(4), freed);
    EXPECT_EQ(control_node_free_list, nullptr);

    ControlNode out;
    std::memset(&out, 0x5a, sizeof out);
    ControlNode before = out;
    EXPECT_EQ(control_node_get(&out, 2), 0);
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Could not get control 2node"), std::string::npos);

    ASSERT_EQ(control_node_get(&out, 3), 1);
    EXPECT_STREQ(out.name, "c");
}

TEST_F(ControlTest, PutResetsTheCursorCellColourAndMarksTheDataChanged) {
    int32_t n = add_node(CTRL_SET, "a");
    at(20, 20);
    color_layer[20][20] = 9;
    model_flags_reset();
    ControlNode copy;
    ASSERT_EQ(control_node_get(&copy, n), 1);
    std::strcpy(copy.name, "renamed");
    ControlNode* stored = control_node_put(&copy, n);
    EXPECT_EQ(stored, node(n));
    EXPECT_STREQ(node(n)->name, "renamed");
    EXPECT_EQ(color_layer[20][20], color_background);
    EXPECT_EQ(data_changed, 1);
}

TEST_F(ControlTest, SuperNodeModeWorksOnTheActiveSubNodeList) {
    int32_t building = add_node(CTRL_SET, "b");
    SuperElement* element = super_element_new(1);
    super_node_mode = 2;
    control_list_activate_element(element);

    EXPECT_EQ(add_node(CTRL_SET, "s1"), 1);
    EXPECT_EQ(add_node(CTRL_SET, "s2"), 2);
    EXPECT_EQ(element->count, 2);
    EXPECT_EQ(element->capacity, 32);
    EXPECT_EQ(control_node_count, 1);
    EXPECT_STREQ(element->nodes[2]->name, "s2");

    ControlNode out;
    EXPECT_EQ(control_node_get(&out, 5), 0);
    EXPECT_NE(log.text().find("Could not get control 5subnode"), std::string::npos);

    ControlNode* sub = element->nodes[1];
    control_node_free(1);
    EXPECT_EQ(element->nodes[1], nullptr);
    EXPECT_EQ(subnode_free_list, sub);
    EXPECT_EQ(control_node_free_list, nullptr);

    // Back in normal mode the building list is used even while the element is still named.
    super_node_mode = 0;
    EXPECT_EQ(add_node(CTRL_SET, "b2"), 2);
    EXPECT_NE(node(2), sub);
    EXPECT_EQ(subnode_free_list, sub);
    ASSERT_EQ(control_node_get(&out, building), 1);
    EXPECT_STREQ(out.name, "b");
    EXPECT_EQ(element->count, 2);
}

TEST_F(ControlTest, FreeingANodeDropsEveryReferenceToIt) {
    int32_t a = add_node(CTRL_SET, "a");
    int32_t b = add_node(CTRL_SET, "b");
    int32_t pass = add_node(CTRL_PAS);
    int32_t sum = add_node(CTRL_SUM, "S");
    int32_t path = add_zeroed(path_add);
    zone_control_set(1, a);
    path_control_set(path, a);
    control_collect_inputs = 1;
    control_input_connect(pass, a, 1, 0, 0, 0);
    control_input_connect(sum, a, 1, 0, 0, 0);
    control_input_connect(sum, b, 1, 0, 0, 0);
    ASSERT_EQ(node(pass)->input1, node(a));

    control_node_free(a);
    EXPECT_EQ(ZnLst[1]->control, nullptr);
    EXPECT_EQ(PthLst[path]->control, nullptr);
    EXPECT_EQ(node(pass)->input1, nullptr);
    auto* in = static_cast<ControlInputList*>(node(sum)->data);
    ASSERT_EQ(in->count, 1);
    EXPECT_EQ(in->items[0], node(b));
    EXPECT_EQ(in->items[1], nullptr);
}

// ---- drawing ----

TEST_F(ControlTest, LinksIntoANodeCountOnlyArrowsPointingAtIt) {
    struct Case {
        int32_t row, col;
        CellCode code;
        int counted;
    };
    const Case cases[] = {
        {19, 20, CELL_ACTUATOR_DOWN, 1},  {20, 21, CELL_ACTUATOR_LEFT, 1}, {21, 20, CELL_ACTUATOR_UP, 1},
        {20, 19, CELL_ACTUATOR_RIGHT, 1}, {19, 20, CELL_ACTUATOR_UP, 0},   {20, 21, CELL_ACTUATOR_RIGHT, 0},
        {21, 20, CELL_SENSOR_UP, 0},      {20, 19, CELL_LINK_H, 0},
    };
    cell(20, 20, CELL_CONTROL_NODE, 0);
    for (auto& c : cases) {
        link_layer[19][20] = link_layer[20][21] = link_layer[21][20] = link_layer[20][19] = 0;
        link_layer[c.row][c.col] = c.code;
        EXPECT_EQ(control_links_into_node(20, 20), c.counted) << c.row << "," << c.col << " " << (int)c.code;
    }
    link_layer[19][20] = CELL_ACTUATOR_DOWN;
    link_layer[20][21] = CELL_ACTUATOR_LEFT;
    link_layer[21][20] = CELL_ACTUATOR_UP;
    link_layer[20][19] = CELL_ACTUATOR_RIGHT;
    EXPECT_EQ(control_links_into_node(20, 20), 4);
    EXPECT_EQ(control_links_into_node(0, 0), 0);  // corner of the grid
}

TEST_F(ControlTest, AnArrowSetsAndClearsTheControlOfWhatItPointsAt) {
    int32_t n = add_node(CTRL_SET, "c");
    int32_t path = add_zeroed(path_add);
    int32_t point = add_zeroed(path_add);
    int32_t seg = add_zeroed(duct_add);
    int32_t jct = add_zeroed(junction_add);
    int32_t term = add_zeroed(junction_add);
    int32_t css = add_zeroed(css_add);
    struct Case {
        const char* what;
        int32_t row, col;
        bool duct_cell;
        CellCode code;
        int32_t number;
        std::function<ControlNode*()> control;
    };
    const Case cases[] = {
        {"zone", 7, 7, false, CELL_ZONE, 1, [] { return ZnLst[1]->control; }},
        {"path", 7, 10, false, CELL_PATH_LARGE, path, [&] { return PthLst[path]->control; }},
        {"fan path", 7, 10, false, CELL_PATH_FAN_H_AMBIENT, path, [&] { return PthLst[path]->control; }},
        {"return point", 8, 12, false, CELL_AHS_RETURN, point, [&] { return PthLst[point]->control; }},
        {"source", 8, 8, false, CELL_SOURCE, css, [&] { return CssLst[css]->control; }},
        {"segment", 25, 25, true, CELL_SEGMENT_LEFT, seg, [&] { return DctLst[seg]->control; }},
        {"junction", 25, 30, true, CELL_JUNCTION_UPDOWN, jct, [&] { return JctLst[jct]->control; }},
        {"terminal", 25, 35, true, CELL_TERMINAL_DOWN, term, [&] { return JctLst[term]->control; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        CellCode saved = icon_layer[c.row][c.col];
        if (c.duct_cell)
            duct(c.row, c.col, c.code, c.number);
        else
            icon(c.row, c.col, c.code, c.number);
        cell(c.row - 1, c.col, CELL_ACTUATOR_DOWN, n);  // arrives from above
        control_link_actuator(1, c.row, c.col);
        EXPECT_EQ(c.control(), node(n));
        link_data_layer[c.row - 1][c.col] = 0;  // the link's number is cleared: unlinked
        control_link_actuator(1, c.row, c.col);
        EXPECT_EQ(c.control(), nullptr);
        cell(c.row - 1, c.col, 0, 0);
        duct_layer[c.row][c.col] = 0;
        icon_layer[c.row][c.col] = saved;
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(ControlTest, AnArrowAtASimpleAirHandlingSystemControlsItsRecirculationPath) {
    icon(20, 20, CELL_AHS, 0);
    at(20, 20);
    ahs_sheet_hook = [](void*, SimpleAhs* ahs, SimpleAhs*, Zone*, Zone*, FlowPath*, FlowPath*) {
        std::strcpy(ahs->name, "AHS1");
        return true;
    };
    SimpleAhs* ahs = ahs_new_at_cursor(nullptr);
    ASSERT_NE(ahs, nullptr);
    int32_t number = object_layer[20][20];
    ASSERT_EQ(number, 1);
    int32_t recirc = AhsLst[number]->recirc_path;
    int32_t n = add_node(CTRL_SET, "c");
    cell(20, 21, CELL_ACTUATOR_LEFT, n);  // arrives from the right
    control_link_actuator(2, 20, 20);
    EXPECT_EQ(PthLst[recirc]->control, node(n));
    EXPECT_EQ(PthLst[AhsLst[number]->outdoor_path]->control, nullptr);
    EXPECT_EQ(PthLst[AhsLst[number]->exhaust_path]->control, nullptr);
}

TEST_F(ControlTest, AnArrowAtSomethingUncontrollableIsAnError) {
    int32_t n = add_node(CTRL_SET, "c");
    int32_t occupant = add_zeroed(exposure_add);
    struct Case {
        CellCode code;
        int32_t number;
        int expected_errors;
    };
    const Case cases[] = {
        {CELL_PHANTOM_ZONE, 1, 1}, {CELL_ANNOTATION, 1, 1}, {CELL_OCCUPANT, occupant, 1},
        {CELL_AMBIENT, -1, 1},     {CELL_ZONE, 0, 0},  // no record: nothing to link
    };
    for (auto& c : cases) {
        error_report(ERR_COUNT_RESET, "", 0, "");
        icon(30, 30, c.code, c.number);
        cell(29, 30, CELL_ACTUATOR_DOWN, n);
        control_link_actuator(1, 30, 30);
        EXPECT_EQ(errors(), c.expected_errors) << (int)c.code;
    }
    EXPECT_NE(log.text().find(" Actuator is not adjacent to controlable icon"), std::string::npos);
}

// ---- node inputs ----

TEST_F(ControlTest, ATwoInputNodeTakesItsEastWestInputFirst) {
    int32_t left = add_node(CTRL_SET, "left");
    int32_t below = add_node(CTRL_SET, "below");
    int32_t r = add_node(CTRL_AND, "and");
    cell(20, 20, CELL_CONTROL_NODE, r);
    cell(20, 19, CELL_ACTUATOR_RIGHT, left);
    cell(21, 20, CELL_ACTUATOR_UP, below);
    control_link_actuator(0, 20, 20);
    EXPECT_EQ(node(r)->input1, node(left));
    EXPECT_EQ(node(r)->input2, node(below));
    EXPECT_EQ(errors(), 0);

    // Deleting the link from below disconnects only the north-south input.
    link_data_layer[21][20] = 0;
    control_link_actuator(4, 20, 20);
    EXPECT_EQ(node(r)->input1, node(left));
    EXPECT_EQ(node(r)->input2, nullptr);

    // A link drawn from the right later feeds the east-west input, which is taken.
    int32_t right = add_node(CTRL_SET, "right");
    cell(20, 21, CELL_ACTUATOR_LEFT, right);
    control_link_actuator(2, 20, 20);
    EXPECT_EQ(node(r)->input1, node(left));
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("E-W input signal already defined"), std::string::npos);
    cell(19, 20, CELL_ACTUATOR_DOWN, right);
    control_link_actuator(1, 20, 20);
    EXPECT_EQ(node(r)->input2, node(right));

    // The check lists each taken input at the arrow that found it taken.
    control_check_problem_hook = problem_add;
    cell(21, 20, CELL_ACTUATOR_UP, left);
    EXPECT_EQ(control_link_at_cell(21, 20), 1);
    EXPECT_EQ(control_link_at_cell(20, 21), 1);
    EXPECT_EQ(control_link_at_cell(20, 19), 0);
    EXPECT_EQ(control_link_at_cell(19, 20), 0);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].text, "N-S input signal already defined");
    EXPECT_EQ(problems[0].row, 21);
    EXPECT_EQ(problems[1].text, "E-W input signal already defined");
    EXPECT_EQ(problems[1].col, 21);
    EXPECT_EQ(node(r)->input1, node(left));
    EXPECT_EQ(node(r)->input2, node(right));
}

TEST_F(ControlTest, ASecondLinkIntoAOneInputNodeIsRefusedAndListedByTheCheck) {
    int32_t a = add_node(CTRL_SET, "a");
    int32_t b = add_node(CTRL_SET, "b");
    int32_t r = add_node(CTRL_PAS);
    cell(20, 20, CELL_CONTROL_NODE, r);
    cell(20, 19, CELL_ACTUATOR_RIGHT, a);
    control_link_actuator(8, 20, 20);
    ASSERT_EQ(node(r)->input1, node(a));
    cell(21, 20, CELL_ACTUATOR_UP, b);
    control_link_actuator(4, 20, 20);
    EXPECT_EQ(node(r)->input1, node(a));
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Input signal already defined"), std::string::npos);

    control_check_problem_hook = problem_add;
    EXPECT_EQ(control_link_at_cell(20, 19), 0);  // the link already connected
    EXPECT_EQ(control_link_at_cell(21, 20), 1);
    EXPECT_EQ(node(r)->input1, node(a));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text, "Input signal already defined");
    EXPECT_EQ(problems[0].row, 21);
    EXPECT_EQ(problems[0].col, 20);
    EXPECT_EQ(problems[0].level, level_current);
    EXPECT_EQ(errors(), 1);  // listed, not reported
}

TEST_F(ControlTest, ListInputNodesCollectOnlyWhileTheCheckAsksAndIgnoreDuplicates) {
    int32_t a = add_node(CTRL_SET, "a");
    int32_t s = add_node(CTRL_SUM, "SUM1");
    cell(20, 20, CELL_CONTROL_NODE, s);
    cell(20, 19, CELL_ACTUATOR_RIGHT, a);
    cell(19, 20, CELL_ACTUATOR_DOWN, a);
    auto* in = static_cast<ControlInputList*>(node(s)->data);

    control_link_actuator(0, 20, 20);
    EXPECT_EQ(in->count, 0);

    control_collect_inputs = 1;
    control_link_actuator(0, 20, 20);
    ASSERT_EQ(in->count, 1);
    EXPECT_EQ(in->items[0], node(a));
    EXPECT_EQ(errors(), 0);  // a warning
    EXPECT_NE(log.text().find("Duplicate input to SUM/AVG node SUM1 will be ignored"), std::string::npos);

    control_check_problem_hook = problem_add;
    EXPECT_EQ(control_input_connect(s, a, 0, 1, 19, 20), 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text, "Duplicate input to SUM/AVG node SUM1 will be ignored");
    EXPECT_EQ(in->count, 1);

    // The check leaves list-input nodes to the loads' tracing.
    EXPECT_EQ(control_link_at_cell(20, 19), 0);
    EXPECT_EQ(in->count, 1);
}

TEST_F(ControlTest, AListInputNodeGrowsBy32KeepingItsInputsInOrder) {
    int32_t s = add_node(CTRL_AVG, "AVG");
    std::vector<int32_t> feeds;
    for (int i = 0; i < 40; i++) feeds.push_back(add_node(CTRL_SET));
    control_collect_inputs = 1;
    auto* in = static_cast<ControlInputList*>(node(s)->data);
    for (size_t i = 0; i < feeds.size(); i++) {
        EXPECT_EQ(control_input_connect(s, feeds[i], 1, 0, 0, 0), 0);
        if (i == 3) EXPECT_EQ(in->capacity, 35);
    }
    EXPECT_EQ(in->count, 40);
    EXPECT_EQ(in->capacity, 67);
    for (size_t i = 0; i < feeds.size(); i++) EXPECT_EQ(in->items[i], node(feeds[i])) << i;
}

TEST_F(ControlTest, SuperNodesTakeTheirInputIntoTheInputMemberAndFeedFromTheOutputMember) {
    SuperElement* element = super_element_new(1);
    ControlNode *in_member = nullptr, *out_member = nullptr;
    int32_t sn = add_super_node(element, &in_member, &out_member);
    int32_t a = add_node(CTRL_SET, "a");
    int32_t x = add_node(CTRL_PAS, "x");
    // a -> super node (arrow from the left), super node -> x (arrow from above).
    cell(20, 20, CELL_SUPER_NODE, sn);
    cell(20, 19, CELL_ACTUATOR_RIGHT, a);
    control_link_actuator(0, 20, 20);
    EXPECT_EQ(node(sn)->input1, node(a));
    EXPECT_EQ(in_member->input1, node(a));

    cell(25, 20, CELL_CONTROL_NODE, x);
    cell(24, 20, CELL_ACTUATOR_DOWN, sn);
    control_link_actuator(1, 25, 20);
    EXPECT_EQ(node(x)->input1, out_member);
    EXPECT_EQ(errors(), 0);
}

TEST_F(ControlTest, ConnectingOutsideSuperNodeModeMakesTheBuildingListActive) {
    SuperElement* element = super_element_new(1);
    int32_t a = add_node(CTRL_SET, "a");
    int32_t r = add_node(CTRL_PAS, "r");
    control_list_activate_element(element);
    EXPECT_EQ(control_input_connect(r, a, 1, 0, 0, 0), 0);
    EXPECT_EQ(control_list_active, &CtLst);
    EXPECT_EQ(subnode_count_ref, &control_node_count);
    EXPECT_EQ(subnode_capacity_ref, &control_node_capacity);
    EXPECT_EQ(node(r)->input1, node(a));

    // In super-node mode the nodes are those of the active list.
    super_node_mode = 2;
    control_list_activate_element(element);
    int32_t s1 = add_node(CTRL_SET, "s1");
    int32_t s2 = add_node(CTRL_PAS, "s2");
    EXPECT_EQ(control_input_connect(s2, s1, 1, 0, 0, 0), 0);
    EXPECT_EQ(element->nodes[s2]->input1, element->nodes[s1]);
    EXPECT_EQ(control_list_active, &element->nodes);
    super_node_mode = 0;
}

// ---- clearing ----

TEST_F(ControlTest, ClearingRemovesReferencesAndInputsButKeepsSourcesAndSuperPhantoms) {
    int32_t a = add_node(CTRL_SET, "a");
    int32_t pass = add_node(CTRL_PAS);
    int32_t both = add_node(CTRL_ADD);
    int32_t sum = add_node(CTRL_MAX);
    int32_t phantom = add_node(CTRL_SPH);
    int32_t path = add_zeroed(path_add);
    int32_t seg = add_zeroed(duct_add);
    int32_t jct = add_zeroed(junction_add);
    int32_t css = add_zeroed(css_add);
    zone_control_set(2, a);
    path_control_set(path, a);
    duct_control_set(seg, a);
    junction_control_set(jct, a);
    css_control_set(css, a);
    control_collect_inputs = 1;
    control_input_connect(pass, a, 1, 0, 0, 0);
    control_input_connect(both, a, 1, 0, 0, 0);
    control_input_connect(both, a, 0, 0, 0, 0);
    control_input_connect(sum, a, 0, 0, 0, 0);
    node(phantom)->input1 = node(a);

    control_links_clear();
    EXPECT_EQ(ZnLst[2]->control, nullptr);
    EXPECT_EQ(PthLst[path]->control, nullptr);
    EXPECT_EQ(DctLst[seg]->control, nullptr);
    EXPECT_EQ(JctLst[jct]->control, nullptr);
    EXPECT_EQ(CssLst[css]->control, node(a));
    EXPECT_EQ(node(pass)->input1, nullptr);
    EXPECT_EQ(node(both)->input1, nullptr);
    EXPECT_EQ(node(both)->input2, nullptr);
    auto* in = static_cast<ControlInputList*>(node(sum)->data);
    EXPECT_EQ(in->count, 0);
    EXPECT_EQ(in->items[0], nullptr);
    EXPECT_EQ(node(phantom)->input1, node(a));
}

// ---- the check of one cell ----

TEST_F(ControlTest, TheCheckAcceptsArrowsAtControllableIconsAndListsTheRest) {
    int32_t n = add_node(CTRL_SET, "c");
    int32_t seg = add_zeroed(duct_add);
    struct Case {
        bool duct_cell;
        CellCode code;
        int32_t number;
        int result;
    };
    const Case cases[] = {
        {false, CELL_ZONE, 1, 0},       {false, CELL_PHANTOM_ZONE, 1, 0},
        {false, CELL_PATH_SMALL, 1, 0}, {false, CELL_PATH_FAN_V, 1, 0},
        {false, CELL_AHS, 1, 0},        {false, CELL_AHS_SUPPLY, 1, 0},
        {false, CELL_SOURCE, 1, 0},     {true, CELL_SEGMENT_UP, seg, 0},
        {true, CELL_TERMINAL, 1, 0},    {false, 0, 0, 1},
        {false, CELL_AMBIENT, -1, 1},   {false, CELL_ANNOTATION, 1, 1},
        {false, CELL_OCCUPANT, 1, 1},   {true, CELL_DUCT_H, seg, 1},
    };
    control_check_problem_hook = problem_add;
    for (auto& c : cases) {
        problems.clear();
        icon(30, 31, 0, 0);
        duct_layer[30][31] = 0;
        if (c.duct_cell)
            duct(30, 31, c.code, c.number);
        else
            icon(30, 31, c.code, c.number);
        cell(30, 30, CELL_ACTUATOR_RIGHT, n);
        EXPECT_EQ(control_link_at_cell(30, 30), c.result) << (int)c.code;
        if (c.result) {
            ASSERT_EQ(problems.size(), 1u) << (int)c.code;
            EXPECT_EQ(problems[0].text, "There is no (or an incorrect) icon next to an actuator.");
            EXPECT_EQ(problems[0].row, 30);
            EXPECT_EQ(problems[0].col, 30);
        } else {
            EXPECT_TRUE(problems.empty()) << (int)c.code;
        }
    }
    // An empty cell of the control layer is not looked at.
    EXPECT_EQ(control_link_at_cell(40, 40), 0);
}

TEST_F(ControlTest, TheCheckTestsWhatEachSensorSenses) {
    int32_t path = add_zeroed(path_add);
    int32_t seg = add_zeroed(duct_add);
    int32_t jct = add_zeroed(junction_add);
    int32_t occupant = add_zeroed(exposure_add);
    Zone* z1 = ZnLst[1];
    Zone* z2 = ZnLst[2];
    struct Case {
        const char* what;
        bool duct_cell;
        CellCode code;  // in the cell the sensor faces
        int32_t number;
        void* sensed;
        int result;
    };
    const Case cases[] = {
        {"its zone", false, CELL_ZONE, 1, z1, 0},
        {"another zone", false, CELL_ZONE, 1, z2, 1},
        {"phantom of zone 2", false, CELL_PHANTOM_ZONE, 2, z2, 0},
        {"ambient icon", false, CELL_AMBIENT, -1, &ambient_zone, 0},
        {"ambient icon, zone sensed", false, CELL_AMBIENT, -1, z1, 1},
        {"path", false, CELL_PATH_TWOWAY_SMALL, path, PthLst[path], 0},
        {"path, zone sensed", false, CELL_PATH_TWOWAY_SMALL, path, z1, 1},
        {"occupant", false, CELL_OCCUPANT, occupant, PxLst[occupant], 0},
        {"segment", true, CELL_SEGMENT_DOWN, seg, DctLst[seg], 0},
        {"junction", true, CELL_JUNCTION, jct, JctLst[jct], 0},
        {"junction, segment sensed", true, CELL_JUNCTION, jct, DctLst[seg], 1},
        {"open area of zone 1", false, 0, 0, z1, 0},
        {"open area, outdoors sensed", false, 0, 0, &ambient_zone, 0},
        {"open area, zone 2 sensed", false, 0, 0, z2, 1},
    };
    control_check_problem_hook = problem_add;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t s = add_sensor(c.sensed);
        icon(7, 8, 0, 0);
        duct_layer[7][8] = 0;
        if (c.duct_cell)
            duct(7, 8, c.code, c.number);
        else
            icon(7, 8, c.code, c.number);
        cell(8, 8, CELL_SENSOR_UP, s);  // faces (7, 8), stands in zone 1
        EXPECT_EQ(control_link_at_cell(8, 8), c.result);
    }
    EXPECT_TRUE(problems.empty());

    // Each glyph faces its own neighbour.
    int32_t s = add_sensor(z2);
    icon(7, 8, 0, 0);
    icon(6, 12, CELL_ZONE, 2);
    cell(7, 12, 0, 0);
    const CellCode glyphs[] = {CELL_SENSOR_UP, CELL_SENSOR_RIGHT, CELL_SENSOR_DOWN, CELL_SENSOR_LEFT};
    const int32_t rows[] = {7, 6, 5, 6}, cols[] = {12, 11, 12, 13};
    for (int k = 0; k < 4; k++) {
        cell(rows[k], cols[k], glyphs[k], s);
        EXPECT_EQ(control_link_at_cell(rows[k], cols[k]), 0) << k;
        cell(rows[k], cols[k], 0, 0);
    }
    int32_t outdoors = add_sensor(z1);
    cell(30, 30, CELL_SENSOR_LEFT, outdoors);  // in the ambient, facing nothing
    EXPECT_EQ(control_link_at_cell(30, 30), 1);
}

TEST_F(ControlTest, ASimpleAirHandlingSystemSensorSensesTheRecirculationPath) {
    icon(20, 20, CELL_AHS, 0);
    at(20, 20);
    ahs_sheet_hook = [](void*, SimpleAhs* ahs, SimpleAhs*, Zone*, Zone*, FlowPath*, FlowPath*) {
        std::strcpy(ahs->name, "AHS1");
        return true;
    };
    ASSERT_NE(ahs_new_at_cursor(nullptr), nullptr);
    FlowPath* recirc = PthLst[AhsLst[1]->recirc_path];
    FlowPath* outdoor = PthLst[AhsLst[1]->outdoor_path];
    int32_t good = add_sensor(recirc, SENSED_PATH);
    int32_t bad = add_sensor(outdoor, SENSED_PATH);
    cell(20, 21, CELL_SENSOR_LEFT, good);
    EXPECT_EQ(control_link_at_cell(20, 21), 0);
    cell(20, 21, CELL_SENSOR_LEFT, bad);
    EXPECT_EQ(control_link_at_cell(20, 21), 1);
}

TEST_F(ControlTest, SensorsOfASuperNodeFollowItsCell) {
    int32_t jct = add_zeroed(junction_add);
    SuperElement* element = super_element_new(1);
    element->flags = SUPER_FLAG_DEFINED | SUPER_FLAG_SENSORS;
    element->count = 3;
    int32_t sn = add_super_node(element, nullptr, nullptr);
    int32_t zs = add_sensor(ZnLst[2], SENSED_ZONE);
    int32_t js = add_sensor(nullptr, SENSED_JUNCTION);
    int32_t ps = add_sensor(nullptr, SENSED_PATH);
    member_arrays.emplace_back(std::vector<ControlNode*>{nullptr, node(zs), node(js), node(ps)});
    static_cast<ControlSuperNodeData*>(node(sn)->data)->members = member_arrays.back().data();
    auto sensed = [&](int32_t s) { return static_cast<ControlSensorData*>(node(s)->data); };

    // In zone 1: the zone sensor follows, the others stay.
    cell(8, 8, CELL_SUPER_NODE, sn);
    EXPECT_EQ(control_link_at_cell(8, 8), 0);
    EXPECT_EQ(sensed(zs)->object, ZnLst[1]);
    EXPECT_EQ(sensed(zs)->object_number, 1);
    EXPECT_EQ(sensed(js)->object, nullptr);
    EXPECT_EQ(sensed(ps)->object, nullptr);

    // Outdoors: the ambient zone.
    cell(30, 30, CELL_SUPER_NODE, sn);
    EXPECT_EQ(control_link_at_cell(30, 30), 0);
    EXPECT_EQ(sensed(zs)->object, &ambient_zone);
    EXPECT_EQ(sensed(zs)->object_number, -1);

    // On a junction: the junction sensor follows, the zone sensor stays.
    duct(8, 9, CELL_JUNCTION_DOWN, jct);
    cell(8, 9, CELL_SUPER_NODE, sn);
    EXPECT_EQ(control_link_at_cell(8, 9), 0);
    EXPECT_EQ(sensed(js)->object, JctLst[jct]);
    EXPECT_EQ(sensed(js)->object_number, jct);
    EXPECT_EQ(sensed(zs)->object, &ambient_zone);
    EXPECT_EQ(sensed(ps)->object, nullptr);

    // Without the flag the sensors keep what they sense.
    element->flags = SUPER_FLAG_DEFINED;
    cell(7, 12, CELL_SUPER_NODE, sn);
    EXPECT_EQ(control_link_at_cell(7, 12), 0);
    EXPECT_EQ(sensed(zs)->object, &ambient_zone);
}

}  // namespace
