// Control super elements drawn on the super-node pad and super nodes made from them on the
// sample house: the pad keeps the building's view, a super node copies the element's
// sub-nodes as its members, the building check links the members through the element's
// drawing, the file keeps everything, and deleting the super node takes its members.
#include <gtest/gtest.h>

#include "ControlDrawing.h"
#include "HouseCheck.h"

#include <cstring>
#include <string>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/MsgBox.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/Paths.h"
#include "project/PrjWorld.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/CtrlDelete.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/DelDraw.h"
#include "zaroredaz/SuperNodes.h"
#include "zaroredaz/Walldraw.h"
#include "zaroredaz/Walls.h"

namespace {

struct SuperNodes : HouseCheck {
    // Element "SE_1" drawn on the pad: input sub-node "in" (modifier) at (10,10) feeding the
    // output sub-node "out" (add) from the west, a super phantom at (20,20) feeding it from
    // below. Checked and defined; the building is shown again.
    SuperElement* element() {
        super_node_mode = 2;
        SuperElement* e = super_element_new(1);
        super_pad_enter();
        super_pad_load(e->level);
        control_list_activate_element(e);
        const int32_t in = define_node(10, 10, CTRL_MOD, "in");
        const int32_t out = define_node(10, 20, CTRL_ADD, "out");
        define_node(20, 20, CTRL_SPH);
        EXPECT_EQ(lay(10, 10, 10, 20), 0) << log.text();
        EXPECT_EQ(lay(20, 20, 10, 20), 0) << log.text();
        e->input = e->nodes[in];
        e->output = e->nodes[out];
        e->n_inputs = 1;
        link_layer[10][10] = CELL_SUBNODE_IN;
        link_layer[10][20] = CELL_SUBNODE_OUT;
        sketch_layers_store(e->level);
        EXPECT_EQ(super_element_check(e, 1), 0) << log.text();
        e->flags |= SUPER_FLAG_DEFINED;
        super_node_mode = 0;
        control_list_activate_building();
        super_pad_leave();
        return e;
    }
    // A super node of the element at (9,33) feeding path 5 above it, fed by a constant
    // "source" at (12,33). Returns the super node's number.
    int32_t super_node(SuperElement* e, const char* name) {
        EXPECT_EQ(lay(9, 33, 9, 33), 0);
        ControlNode scratch;
        control_node_init(&scratch, CTRL_SUP);
        std::snprintf(scratch.name, sizeof scratch.name, "%s", name);
        const int32_t n = super_node_store(&scratch, e);
        EXPECT_GT(n, 0);
        link_layer[9][33] = CELL_SUPER_NODE;
        link_data_layer[9][33] = n;
        EXPECT_EQ(lay(9, 33, 5, 33), 0) << log.text();
        EXPECT_EQ(lay(12, 33, 12, 33), 0);
        define_node(12, 33, CTRL_SET, "source");
        EXPECT_EQ(lay(12, 33, 9, 33), 0) << log.text();
        return n;
    }
};

TEST_F(SuperNodes, ThePadKeepsTheBuildingsGridCursorAndDrawing) {
    const int32_t rows = grid_rows, cols = grid_cols;
    cursor_row = 7;
    cursor_col = 12;
    const CellCode path = icon_layer[5][33];
    super_pad_enter();
    EXPECT_EQ(grid_rows, SUPER_PAD_ROWS);
    EXPECT_EQ(grid_cols, SUPER_PAD_COLS);
    EXPECT_EQ(cursor_row, 1);
    EXPECT_EQ(cursor_col, 1);
    EXPECT_EQ(icon_layer[5][33], 0);
    // Entering again keeps the building's view, not the pad's.
    cursor_row = cursor_col = 3;
    super_pad_enter();
    super_pad_leave();
    EXPECT_EQ(grid_rows, rows);
    EXPECT_EQ(grid_cols, cols);
    EXPECT_EQ(cursor_row, 7);
    EXPECT_EQ(cursor_col, 12);
    EXPECT_EQ(icon_layer[5][33], path);
    EXPECT_EQ(sketch_level_shown(), level_current);
    // Leaving again changes nothing.
    super_pad_leave();
    EXPECT_EQ(cursor_row, 7);
    EXPECT_EQ(icon_layer[5][33], path);
}

// The renumbering before every save links an element's sub-nodes again through its drawing,
// the inputs of a node with an input list included.
TEST_F(SuperNodes, TheRenumberingLinksAnElementsSubNodesThroughItsDrawing) {
    SuperElement* e = element();
    ControlNode* out = e->output;
    ControlNode* phantom = nullptr;
    for (int32_t k = 1; k <= e->count; k++)
        if (e->nodes[k]->kind == CTRL_SPH) phantom = e->nodes[k];
    ASSERT_TRUE(phantom);
    out->input1 = out->input2 = nullptr;
    const int32_t rows = grid_rows;
    // A sum of three constants drawn on the element's pad.
    super_node_mode = 2;
    super_pad_enter();
    super_pad_load(e->level);
    control_list_activate_element(e);
    define_node(30, 20, CTRL_SET, "c1");
    define_node(24, 30, CTRL_SET, "c2");
    define_node(36, 30, CTRL_SET, "c3");
    ControlNode* sum = e->nodes[define_node(30, 30, CTRL_SUM, "total")];
    EXPECT_EQ(lay(30, 20, 30, 30), 0) << log.text();
    EXPECT_EQ(lay(24, 30, 30, 30), 0) << log.text();
    EXPECT_EQ(lay(36, 30, 30, 30), 0) << log.text();
    sketch_layers_store(e->level);
    super_node_mode = 0;
    control_list_activate_building();
    super_pad_leave();

    EXPECT_EQ(check_building(0), 0) << log.text();
    EXPECT_EQ(out->input1, e->input);
    EXPECT_EQ(out->input2, phantom);
    const auto* inputs = static_cast<const ControlInputList*>(sum->data);
    ASSERT_TRUE(inputs);
    EXPECT_EQ(inputs->count, 3);
    EXPECT_EQ(grid_rows, rows);  // the building is shown again
    EXPECT_EQ(super_pad_shown(), 0);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(SuperNodes, ASuperNodeCopiesTheSubNodesAndTheCheckLinksItsMembers) {
    SuperElement* e = element();
    ASSERT_EQ(e->count, 3);
    const int32_t before = control_node_count;
    const int32_t n = super_node(e, "sn1");
    // The super node and its three members, then the constant.
    EXPECT_EQ(control_node_count, before + 5);
    ControlSuperNodeData* sup = super_node_data(n);
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(e->use_count, 1);
    EXPECT_EQ(CtLst[n]->n, 1);
    for (int32_t k = 1; k <= 3; k++) {
        ASSERT_EQ(sup->members[k], CtLst[n + k]) << k;
        EXPECT_EQ(sup->members[k]->kind, e->nodes[k]->kind);
        if (e->nodes[k]->data) EXPECT_NE(sup->members[k]->data, e->nodes[k]->data);
    }
    EXPECT_STREQ(sup->output_member->name, "sn1");
    EXPECT_STREQ(sup->input_member->name, "<none>");
    // The path is driven by the output member; the constant feeds the node and its input member.
    EXPECT_EQ(PthLst[5]->control, sup->output_member);
    ControlNode* source = CtLst[control_node_count];
    EXPECT_EQ(CtLst[n]->input1, source);
    EXPECT_EQ(sup->input_member->input1, source);

    // The member's super phantom stands for no building node yet.
    EXPECT_EQ(check_building(1), 1);
    EXPECT_EQ(problems(), std::vector<std::string>{"Super node has undefined phantom sub-nodes."});
    ControlNode* phantom = sup->members[3];
    ASSERT_EQ(phantom->kind, CTRL_SPH);
    phantom->input1 = source;
    source->phantom_count++;
    EXPECT_EQ(check_building(1), 0) << log.text();
    EXPECT_TRUE(problems().empty()) << problems()[0];
    // The check cleared every input and linked the members again through the element's drawing.
    sup = super_node_data(1);
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(sup->output_member->input1, sup->input_member);
    EXPECT_EQ(sup->output_member->input2, sup->members[3]);
    EXPECT_EQ(sup->members[3]->input1, CtLst[5]);
    EXPECT_EQ(PthLst[5]->control, sup->output_member);

    ASSERT_EQ(save_as("super.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("super.prj")), 1) << log.text();
    EXPECT_EQ(control_node_count, 5);
    sup = super_node_data(1);
    ASSERT_NE(sup, nullptr);
    ASSERT_NE(sup->element, nullptr);
    EXPECT_EQ(sup->element->use_count, 1);
    EXPECT_EQ(sup->output_member->input2, sup->members[3]);
    EXPECT_EQ(check_building(1), 0) << log.text();
    EXPECT_EQ(PthLst[5]->control, super_node_data(1)->output_member);
    ASSERT_EQ(save_as("again.prj"), 0);
    EXPECT_EQ(text_of("super.prj"), text_of("again.prj"));
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(SuperNodes, DeletingASuperNodeTakesItsMembersAndTheFileStaysWhole) {
    SuperElement* e = element();
    const int32_t n = super_node(e, "sn1");
    ControlSuperNodeData* sup = super_node_data(n);
    sup->members[3]->input1 = CtLst[control_node_count];
    CtLst[control_node_count]->phantom_count++;
    ASSERT_EQ(check_building(1), 0) << log.text();
    cursor_row = 9;
    cursor_col = 33;
    ASSERT_EQ(link_layer[9][33], CELL_SUPER_NODE);
    ctrl_node_delete_at_cursor(0);
    EXPECT_EQ(link_layer[9][33], 0);
    EXPECT_EQ(e->use_count, 0);
    EXPECT_EQ(PthLst[5]->control, nullptr);
    int32_t left = 0;
    for (int32_t i = 1; i <= control_node_count; i++) left += CtLst[i] != nullptr;
    EXPECT_EQ(left, 1);  // the constant
    EXPECT_EQ(CtLst[control_node_count]->phantom_count, 0);
    ASSERT_EQ(save_as("deleted.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("deleted.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(super_element_list->use_count, 0);
}

TEST_F(SuperNodes, TheWholeNetworkWithASuperNodeIsDeletedAndTheElementFreed) {
    SuperElement* e = element();
    super_node(e, "sn1");
    cursor_row = 12;
    cursor_col = 33;
    control_network_delete();
    EXPECT_EQ(e->use_count, 0);
    for (int32_t i = 1; i <= control_node_count; i++) EXPECT_EQ(CtLst[i], nullptr) << i;
    EXPECT_EQ(PthLst[5]->control, nullptr);
    ASSERT_EQ(save_as("gone.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("gone.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(SuperNodes, SuperPhantomsOfAnInstanceMustBeSet) {
    SuperElement* e = element();
    const int32_t n = super_node(e, "sn1");
    ControlSuperNodeData* sup = super_node_data(n);
    super_node_mode = 1;
    super_pad_enter();
    super_node_members_activate(sup);
    super_pad_load(e->level);
    EXPECT_EQ(super_node_phantoms_check(sup, 1), 1);
    EXPECT_NE(log.text().find("Highlighted phantom nodes must be set"), std::string::npos);
    EXPECT_EQ(color_layer[20][20], (uint8_t)color_errors);
    sup->members[3]->input1 = CtLst[control_node_count];
    EXPECT_EQ(super_node_phantoms_check(sup, 1), 0);
    EXPECT_EQ(color_layer[20][20], (uint8_t)color_background);
    super_node_mode = 0;
    control_list_activate_building();
    super_pad_leave();
}

TEST_F(SuperNodes, SuperNodeNamesAreUniqueAmongSuperNodes) {
    SuperElement* e = element();
    const int32_t n = super_node(e, "sn1");
    ControlNode other;
    control_node_init(&other, CTRL_SUP);
    struct Case {
        const char* name;
        int accepted;
        const char* said;
    };
    const Case cases[] = {
        {"", 0, "You must name the Super Node."},
        {"a b", 0, "Blanks"},
        {"<none>", 1, nullptr},
        {"source", 1, nullptr},  // an ordinary node's name
        {"sn1", 0, "The control name must be unique."},
        {"sn2", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t mark = log.text().size();
        message_box_history().clear();
        EXPECT_EQ(super_node_name_check(c.name, &other), c.accepted);
        if (!c.said) continue;
        std::string said = log.text().substr(mark);
        for (const auto& box : message_box_history()) said += box.text;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    // The node keeps its own name.
    EXPECT_EQ(super_node_name_check("sn1", CtLst[n]), 1);
}

}  // namespace
