// Packing before a save: zones, objects and control nodes renumbered in drawing order (levels
// from the top down), records without icons dropped, system zones and paths placed, super
// path members following their path, junction types from their icons, a junction's downward
// segment kept, WPC flags, control sequencing with its circle reports, the icon validation
// table, and a level with too many systems refused without changing the model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PrjWorld.h"
#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/SuperElement.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Notes.h"
#include "model/Paths.h"
#include "model/System.h"
#include "model/Zones.h"

namespace {

struct Prjpack : ProjectWorld {
    Level* lower = nullptr;
    Level* upper = nullptr;

    void SetUp() override {
        ProjectWorld::SetUp();
        // The icon lists are the drawing here.
        sketch_arrays_free();
        lower = level_current;
        level_insert(lower, 3.0f);
        upper = level_current;
        lower->number = 1;
        upper->number = 2;
    }

    static LevelIcon* icon(Level* level, CellCode code, int32_t number, int16_t row = 5, int16_t col = 5) {
        LevelIcon* last = level->icons;
        while (last && last->next) last = last->next;
        LevelIcon* node = icon_node_alloc(last);
        if (!level->icons) level->icons = node;
        node->code = code;
        node->number = number;
        node->row = row;
        node->col = col;
        return node;
    }
    template <class T>
    static T* add(const ModelList<T>& list) {
        T rec;
        std::memset(&rec, 0, sizeof rec);
        int32_t n = model_list_add(list, &rec);
        return model_list_at(list, n);
    }
    static Filter* filter() {
        Filter f;
        std::memset(&f, 0, sizeof f);
        return filter_add(&f);
    }
    static SimpleAhs* system(int32_t rz, int32_t sz, int32_t pr, int32_t ps, int32_t px) {
        auto* a = static_cast<SimpleAhs*>(project_record_alloc(sizeof(SimpleAhs), "ahs"));
        a->return_zone = rz;
        a->supply_zone = sz;
        a->recirc_path = pr;
        a->outdoor_path = ps;
        a->exhaust_path = px;
        if (!AhsLst) {
            AhsLst = vector_new<SimpleAhs*>(1, 8, "AhsLst");
            ahs_capacity = 8;
        }
        a->number = ++ahs_count;
        AhsLst[ahs_count] = a;
        return a;
    }
    static ControlNode* node(int16_t inputs, ControlNode* in1 = nullptr, ControlNode* in2 = nullptr) {
        ControlNode n;
        std::memset(&n, 0, sizeof n);
        n.kind = inputs == 0 ? CTRL_SET : inputs == 1 ? CTRL_PAS : CTRL_ADD;
        n.n = inputs;
        n.input1 = in1;
        n.input2 = in2;
        return model_list_at(control_list, control_node_add(&n));
    }
};

TEST_F(Prjpack, ZonesFollowTheDrawingFromTheTopLevelDown) {
    Zone* c = add(zone_list);       // 1, lower level
    Zone* a = add(zone_list);       // 2, upper
    Zone* b = add(zone_list);       // 3, upper
    Zone* ret = add(zone_list);     // 4, system return
    Zone* sup = add(zone_list);     // 5, system supply
    Zone* orphan = add(zone_list);  // 6, no icon
    SimpleAhs* ahs = system(4, 5, 0, 0, 0);
    icon(upper, CELL_ZONE, 2);
    icon(upper, CELL_AHS, 1);
    icon(upper, CELL_ZONE, 3);
    icon(upper, CELL_PHANTOM_ZONE, 1);
    LevelIcon* lower_zone = icon(lower, CELL_ZONE, 1);

    EXPECT_EQ(pack_zones(), 5);
    EXPECT_EQ(a->number, 1);
    EXPECT_EQ(b->number, 2);
    EXPECT_EQ(ret->number, 3);
    EXPECT_EQ(sup->number, 4);
    EXPECT_EQ(c->number, 5);
    EXPECT_EQ(orphan->number, 0);
    EXPECT_EQ(ahs->return_zone, 3);
    EXPECT_EQ(ahs->supply_zone, 4);
    EXPECT_EQ(zone_count, 5);
    for (int32_t i = 1; i <= 5; i++) EXPECT_EQ(ZnLst[i]->number, i);
    EXPECT_EQ(ZnLst[6], nullptr);
    std::vector<int32_t> upper_numbers;
    for (LevelIcon* p = upper->icons; p; p = p->next) upper_numbers.push_back(p->number);
    EXPECT_EQ(upper_numbers, (std::vector<int32_t>{1, 1, 2, 5}));  // the phantom names zone 5 now
    EXPECT_EQ(lower_zone->number, 5);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Prjpack, PathsMembersFiltersAndSystemPaths) {
    FlowElement super_element = {};
    super_element.type = FE_SUP_AFE;
    FlowPath* sys_paths[3];
    for (auto& p : sys_paths) p = add(path_list);  // 1..3: the system's
    FlowPath* drawn = add(path_list);              // 4
    FlowPath* super_path = add(path_list);         // 5
    FlowPath* members[3];
    for (auto& m : members) m = add(path_list);  // 6..8
    FlowPath* dropped = add(path_list);          // 9
    super_path->element = &super_element;
    PathMember links[3] = {};
    for (int k = 0; k < 3; k++) {
        links[k].path = members[k];
        links[k].next = k < 2 ? &links[k + 1] : nullptr;
        members[k]->filter = filter();
    }
    super_path->members = &links[0];
    Filter* drawn_filter = filter();
    drawn->filter = drawn_filter;
    Filter* recirc_filter = filter();
    sys_paths[0]->filter = recirc_filter;
    filter();  // on nothing: dropped
    system(0, 0, 1, 2, 3);
    icon(upper, CELL_PATH_SMALL, 5);
    icon(upper, CELL_AHS, 1);
    icon(lower, CELL_AHS_SUPPLY, 4);

    pack_objects();
    EXPECT_EQ(super_path->number, 1);
    for (int k = 0; k < 3; k++) EXPECT_EQ(members[k]->number, 2 + k);
    EXPECT_EQ(drawn->number, 5);
    EXPECT_EQ(sys_paths[0]->number, 6);
    EXPECT_EQ(sys_paths[1]->number, 7);
    EXPECT_EQ(sys_paths[2]->number, 8);
    EXPECT_EQ(dropped->number, 0);
    EXPECT_EQ(path_count, 8);
    EXPECT_EQ(AhsLst[1]->recirc_path, 6);
    EXPECT_EQ(AhsLst[1]->outdoor_path, 7);
    EXPECT_EQ(AhsLst[1]->exhaust_path, 8);
    // Filters in the order their owners were met: members, the system's, the drawn path's.
    for (int k = 0; k < 3; k++) EXPECT_EQ(members[k]->filter->number, 1 + k);
    EXPECT_EQ(recirc_filter->number, 4);
    EXPECT_EQ(drawn_filter->number, 5);
    EXPECT_EQ(filter_count, 5);
    EXPECT_EQ(upper->icons->number, 1);
    EXPECT_EQ(lower->icons->number, 5);
}

TEST_F(Prjpack, JunctionTypesFromIconsAndDownwardSegmentsKept) {
    Junction* terminal_icon_on_junction = add(junction_list);  // 1, type 0
    Junction* junction_icon_on_terminal = add(junction_list);  // 2, type 1
    junction_icon_on_terminal->type = JUNCTION_TYPE_TERMINAL;
    Junction* ambient = add(junction_list);  // 3, type 3
    ambient->type = JUNCTION_TYPE_AMBIENT;
    Junction* down = add(junction_list);  // 4, owns a vertical segment
    DuctSegment* segment = add(duct_list);   // 1, drawn
    DuctSegment* vertical = add(duct_list);  // 2, no icon of its own
    down->dct = vertical;
    vertical->filter = filter();
    icon(upper, CELL_JUNCTION_DOWN, 4);
    icon(upper, CELL_SEGMENT_RIGHT, 1);
    icon(upper, CELL_TERMINAL, 1);
    icon(lower, CELL_JUNCTION_UP, 2);
    icon(lower, CELL_TERMINAL_UP, 3);

    pack_objects();
    EXPECT_EQ(down->number, 1);
    EXPECT_EQ(vertical->number, 1);
    EXPECT_EQ(segment->number, 2);
    EXPECT_EQ(duct_count, 2);
    EXPECT_EQ(vertical->filter->number, 1);
    EXPECT_EQ(terminal_icon_on_junction->type, JUNCTION_TYPE_TERMINAL);
    EXPECT_EQ(junction_icon_on_terminal->type, JUNCTION_TYPE_JUNCTION);
    EXPECT_EQ(ambient->type, JUNCTION_TYPE_AMBIENT);
    EXPECT_EQ(junction_count, 4);
}

// Only a terminal's filter is written with it: the filter of a record whose icon became a
// junction was saved with nothing naming it (or refused as an invalid filter number).
TEST_F(Prjpack, OnlyTerminalsKeepTheirFilters) {
    Junction* was_terminal = add(junction_list);  // 1, icon now a junction
    Junction* terminal = add(junction_list);      // 2
    was_terminal->type = terminal->type = JUNCTION_TYPE_TERMINAL;
    was_terminal->filter = filter();
    terminal->filter = filter();
    icon(upper, CELL_JUNCTION_UPDOWN, 1);
    icon(upper, CELL_TERMINAL, 2);

    pack_objects();
    EXPECT_EQ(filter_count, 1);
    EXPECT_EQ(terminal->filter->number, 1);
    EXPECT_EQ(filter_items[1], terminal->filter);
    EXPECT_EQ(was_terminal->filter, nullptr);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Prjpack, IconsOfOneRecordShareItsNumber) {
    add(annotation_list);
    Annotation* note = add(annotation_list);
    LevelIcon* first = icon(upper, CELL_ANNOTATION, 2);
    LevelIcon* second = icon(lower, CELL_ANNOTATION, 2);
    EXPECT_EQ(pack_objects(), 1);
    EXPECT_EQ(note->number, 1);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->number, 1);
    EXPECT_EQ(NtLst[1], note);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Prjpack, ControlNodesSuperNodeMembersAndLinkIcons) {
    ControlNode* orphan = node(0);  // 1
    ControlNode* sensor = node(0);  // 2
    ControlNode* member1 = node(0);  // 3
    ControlNode* member2 = node(1);  // 4
    ControlNode* super_node = node(1);  // 5
    SuperElement element = {};
    element.count = 2;
    ControlNode* member_array[3] = {nullptr, member1, member2};
    ControlSuperNodeData data = {};
    data.element = &element;
    data.members = member_array;
    super_node->kind = CTRL_SUP;
    super_node->data = &data;
    LevelIcon* link = icon(upper, CELL_LINK_H_KEY, 5);
    icon(upper, CELL_SUPER_NODE, 5);
    LevelIcon* phantom = icon(lower, CELL_PHANTOM_NODE, 2);
    icon(lower, CELL_SENSOR_UP, 2);
    LevelIcon* stale = icon(lower, CELL_ACTUATOR_UP, 1);

    EXPECT_EQ(pack_control_nodes(), 4);
    EXPECT_EQ(super_node->number, 1);
    EXPECT_EQ(member1->number, 2);
    EXPECT_EQ(member2->number, 3);
    EXPECT_EQ(sensor->number, 4);
    EXPECT_EQ(orphan->number, 0);
    EXPECT_EQ(link->number, 1);
    EXPECT_EQ(phantom->number, 4);
    EXPECT_EQ(stale->number, 0);
    super_node->data = nullptr;
}

// A node without an icon drops out; the heap arrays of its block go with it (the block of a
// node still listed is left alone).
TEST_F(Prjpack, DroppedNodesReleaseTheirInputLists) {
    ControlNode* kept = node(0);
    ControlNode* dropped = node(0);
    for (ControlNode* n : {kept, dropped}) {
        ControlInputList scratch = {};
        n->kind = CTRL_SUM;
        n->n = 3;
        n->data = control_data_store(CTRL_SUM, &scratch, &project_pool);
    }
    ControlNode* sharing = node(0);  // a copy that shares the dropped node's block
    sharing->kind = CTRL_SUM;
    sharing->data = dropped->data;
    icon(upper, CELL_CONTROL_NODE, 1);
    icon(upper, CELL_CONTROL_NODE, 3);
    EXPECT_EQ(pack_control_nodes(), 2);
    EXPECT_NE(static_cast<ControlInputList*>(dropped->data)->items, nullptr);

    upper->icons = nullptr;
    icon(upper, CELL_CONTROL_NODE, 1);
    EXPECT_EQ(pack_control_nodes(), 1);
    EXPECT_EQ(static_cast<ControlInputList*>(sharing->data)->items, nullptr);
    EXPECT_NE(static_cast<ControlInputList*>(kept->data)->items, nullptr);
}

TEST_F(Prjpack, ControlSequenceFollowsTheInputs) {
    ControlNode* c = node(2);
    ControlNode* b = node(1);
    ControlNode* a = node(0);
    b->input1 = a;
    c->input1 = a;
    c->input2 = b;
    EXPECT_EQ(pack_control_sequence(control_node_count, nullptr), 0);
    EXPECT_EQ(a->seq, 1);
    EXPECT_EQ(b->seq, 2);
    EXPECT_EQ(c->seq, 3);
    EXPECT_EQ(a->seq_link, b);
    EXPECT_EQ(b->seq_link, c);
    EXPECT_EQ(c->seq_link, nullptr);
}

TEST_F(Prjpack, CircularProjectNetworkGoesToTheProblemList) {
    static std::vector<std::string> problems;
    problems.clear();
    control_check_problem_hook = [](Level* level, int32_t row, int32_t col, const char* text) {
        problems.push_back(std::string(level->name) + " " + std::to_string(row) + "," + std::to_string(col) + " " +
                           text);
    };
    ControlNode* start = node(0);
    ControlNode* x = node(1);
    ControlNode* y = node(1);
    x->input1 = y;
    y->input1 = x;
    (void)start;
    icon(upper, CELL_CONTROL_NODE, 2, 7, 9);
    EXPECT_EQ(pack_control_sequence(control_node_count, nullptr), 1);
    ASSERT_EQ(problems.size(), 1u);  // node 3 has no cell
    EXPECT_EQ(problems[0], std::string(upper->name) +
                               " 7,9 This control cannot be sequenced because it is part of a circular control "
                               "network.");
    EXPECT_EQ(errors(), 0);
}

TEST_F(Prjpack, CircularSuperElementIsReportedWithItsNodes) {
    SuperElement element = {};
    std::strcpy(element.name, "SE_1");
    ControlNode nodes[3] = {};
    ControlNode* array[4] = {nullptr, &nodes[0], &nodes[1], &nodes[2]};
    for (int k = 0; k < 3; k++) {
        nodes[k].number = k + 1;
        nodes[k].n = 1;
        nodes[k].kind = CTRL_PAS;
    }
    nodes[0].n = 0;
    nodes[0].kind = CTRL_SET;
    nodes[1].input1 = &nodes[2];
    nodes[2].input1 = &nodes[1];
    element.nodes = array;
    element.count = 3;
    EXPECT_EQ(pack_control_sequence(3, &element), 1);
    EXPECT_TRUE(logged("Circular control network in Super Control Element: SE_1"));
    EXPECT_TRUE(logged("  Unsequenced controls: 2 3 \n"));
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "Unsequenced control nodes:\n2 3 ");
    EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
}

TEST_F(Prjpack, NoNodeToStartFromIsAnErrorNotAnExit) {
    ControlNode* x = node(1);
    ControlNode* y = node(1);
    x->input1 = y;
    y->input1 = x;
    FatalGuard fatal;
    EXPECT_EQ(pack_control_sequence(control_node_count, nullptr), 1);
    EXPECT_TRUE(logged("No initial controls"));
    SuperElement element = {};
    ControlNode* array[2] = {nullptr, x};
    element.nodes = array;
    element.count = 1;
    EXPECT_EQ(pack_control_sequence(1, &element), 1);
    EXPECT_TRUE(logged("Super Element has no initial controls or Input node"));
}

TEST_F(Prjpack, WpcFlagsOfPathsAndTerminalsAtAmbient) {
    FlowElement element = {};
    FlowPath* with_element = add(path_list);
    with_element->element = &element;
    with_element->from_zone = &ambient_zone;
    FlowPath* outdoor_air = add(path_list);
    outdoor_air->flags = PATH_AHS_OUTDOOR;
    outdoor_air->to_zone = &ambient_zone;
    FlowPath* bare = add(path_list);
    bare->to_zone = &ambient_zone;
    FlowPath* exhaust = add(path_list);
    exhaust->flags = PATH_AHS_EXHAUST;
    exhaust->to_zone = &ambient_zone;
    FlowPath* inside = add(path_list);
    inside->element = &element;
    inside->flags = 0x06;
    Junction* terminal = add(junction_list);
    terminal->type = JUNCTION_TYPE_AMBIENT;
    terminal->zone = &ambient_zone;

    wpc_in_use = 1;
    pack_wpc_flags();
    EXPECT_EQ(with_element->flags, 0x06);
    EXPECT_EQ(outdoor_air->flags, PATH_AHS_OUTDOOR | 0x06);
    EXPECT_EQ(bare->flags, 0);
    EXPECT_EQ(exhaust->flags, PATH_AHS_EXHAUST);
    EXPECT_EQ(inside->flags, 0);
    EXPECT_EQ(terminal->flags, 0x06);
    EXPECT_TRUE(logged("WPC definition error for path 3; call Dravik"));
    EXPECT_EQ(errors(), 1);

    wpc_in_use = 0;
    pack_wpc_flags();
    EXPECT_EQ(with_element->flags, 0);
    EXPECT_EQ(terminal->flags, 0);
}

TEST_F(Prjpack, IconCheckCorrectsOrRefuses) {
    add(zone_list);
    add(path_list);
    struct Case {
        CellCode code;
        int32_t number;
        int32_t after;  // number after the check
        int result;
        const char* message;  // "" when the icon is valid
    };
    const Case cases[] = {
        {CELL_ZONE, 1, 1, 0, ""},
        {CELL_ZONE, -2, -2, 0, ""},
        {CELL_ZONE, 0, -2, 0, "Invalid zone #: level 2 icon (5 5 5 0)\nThe icon has been set to undefined."},
        {CELL_PHANTOM_ZONE, 2, -2, 0, "Invalid zone #: level 2 icon (6 5 5 2)\nThe icon has been set to undefined."},
        {CELL_AMBIENT, 0, -1, 0, "Invalid AMBT #: level 2 icon (7 5 5 0)\nThe icon has been corrected."},
        {CELL_WALL_UL, 4, 0, 0, "Invalid wall #: level 2 icon (16 5 5 4)\nThe icon has been corrected."},
        {CELL_PATH_FAN_H, 1, 1, 0, ""},
        {CELL_AHS_RETURN, 2, 0, 0, "Invalid path #: level 2 icon (129 5 5 2)\nThe icon has been set to undefined."},
        {CELL_ANNOTATION, 1, 0, 0, "Invalid note #: level 2 icon (42 5 5 1)\nThe icon has been set to undefined."},
        {CELL_AHS, 1, 0, 0, "Invalid AHS #: level 2 icon (130 5 5 1)\nThe icon has been set to undefined."},
        {CELL_OCCUPANT, 3, 0, 0, "Invalid exposure #: level 2 icon (131 5 5 3)\nThe icon has been set to undefined."},
        {CELL_SOURCE, -1, 0, 0, "Invalid source #: level 2 icon (133 5 5 -1)\nThe icon has been set to undefined."},
        {CELL_DUCT_UL, 1, 0, 0, "Invalid duct #: level 2 icon (149 5 5 1)\nThe icon has been set to undefined."},
        {CELL_SEGMENT_UP, 0, 0, 1, "Invalid duct #: level 2 icon (154 5 5 0)\nThis icon cannot be undefined."},
        {CELL_TERMINAL, 1, 0, 0, "Invalid junction #: level 2 icon (162 5 5 1)\nThe icon has been set to undefined."},
        {CELL_LINK_RD, 1, 0, 0, "Invalid link #: level 2 icon (172 5 5 1)\nThe icon has been set to undefined."},
        {CELL_PHANTOM_NODE, 2, 0, 0, "Invalid control #: level 2 icon (186 5 5 2)\nThe icon has been set to undefined."},
        {CELL_DUCT_H, 0, 0, 1, "Invalid icon: level 2 icon (143 5 5 0)"},
        {CELL_SUBNODE_IN, 0, 0, 1, "Invalid icon: level 2 icon (189 5 5 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        error_report(ERR_COUNT_RESET, "", 0, "");
        upper->icons = nullptr;
        LevelIcon* p = icon(upper, c.code, c.number);
        std::string before = log.text();
        EXPECT_EQ(pack_icons_check(), c.result);
        EXPECT_EQ(p->number, c.after);
        EXPECT_EQ(errors(), c.message[0] ? 1 : 0);
        if (c.message[0]) EXPECT_NE(log.text().find(c.message, before.size()), std::string::npos) << log.text();
    }
}

TEST_F(Prjpack, PackingMarksTheProjectModifiedOnlyAfterChanges) {
    add(zone_list);
    icon(upper, CELL_ZONE, 1);
    model_flags_reset();
    EXPECT_EQ(project_pack(), 0);
    EXPECT_EQ(project_modified, 0);
    Zone* gone = add(zone_list);  // sets data_changed
    EXPECT_EQ(project_pack(), 0);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(data_changed, 0);
    EXPECT_EQ(gone->number, 0);
    EXPECT_EQ(zone_count, 1);
}

}  // namespace

// The packing renumbers the icons of every level; the layers of the level being edited must
// not write their old numbers back over its renumbered icon list.
TEST_F(Prjpack, RenumberedIconsOfTheCurrentLevelAreKept) {
    sketch_arrays_alloc();
    Zone* low = add(zone_list);  // 1 before the packing, lower level
    Zone* up = add(zone_list);   // 2 before the packing, upper level
    std::snprintf(low->name, sizeof low->name, "Low");
    std::snprintf(up->name, sizeof up->name, "Up");
    icon(lower, CELL_ZONE, 1, 10, 10);
    icon(upper, CELL_ZONE, 2, 10, 10);
    level_current = nullptr;
    level_set_current(upper);  // the upper level's layers hold zone 2

    ASSERT_EQ(project_pack(), 0) << log.text();
    EXPECT_EQ(up->number, 1);  // zones are numbered from the top level down
    EXPECT_EQ(low->number, 2);
    auto zone_icon_number = [](Level* level) {
        for (LevelIcon* p = level->icons; p; p = p->next)
            if (p->code == CELL_ZONE) return p->number;
        return (int32_t)-99;
    };
    EXPECT_EQ(zone_icon_number(upper), 1);
    EXPECT_EQ(zone_icon_number(lower), 2);
    EXPECT_EQ(level_current, upper);
    EXPECT_EQ(object_layer[10][10], 1);  // and the layers shown were loaded again
}

// Control nodes are renumbered after the levels were loaded again: the control cells of the
// level being edited show the new numbers.
TEST_F(Prjpack, RenumberedControlCellsOfTheCurrentLevelAreShown) {
    sketch_arrays_alloc();
    node(0);                      // 1, no icon: dropped
    ControlNode* kept = node(0);  // 2
    icon(upper, CELL_CONTROL_NODE, 2, 10, 10);
    level_current = nullptr;
    level_set_current(upper);
    ASSERT_EQ(link_data_layer[10][10], 2);

    ASSERT_EQ(project_pack(), 0) << log.text();
    EXPECT_EQ(kept->number, 1);
    EXPECT_EQ(upper->icons->number, 1);
    EXPECT_EQ(level_current, upper);
    EXPECT_EQ(link_data_layer[10][10], 1);
}
