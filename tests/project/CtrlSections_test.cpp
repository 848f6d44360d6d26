// Control super element and control node sections: one node of every kind (and a super
// element with its sub-nodes and drawing) reads without messages, links and writes back
// byte for byte; use counts, phantom counts, super node members and sensed objects after
// control_links_resolve; every reader, linker and writer message, including the range tests
// of node numbers, input counts, polynomial orders and sub-node ranges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ElemWorld.h"
#include "contaminants/Species.h"
#include "core/Parse.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/CtrlSections.h"
#include "project/Sections.h"
#include "schedules/Schedules.h"

namespace {

struct CtrlSectionsTest : ElemWorld {
    Species co2 = {};
    WeekSchedule week = {};
    DaySchedule rising = {}, falling = {};
    WeekSchedule* weeks[2] = {};
    DaySchedule* days[3] = {};

    void SetUp() override {
        ElemWorld::SetUp();
        std::strcpy(co2.name, "CO2");
        week.number = 1;
        rising.number = 1;
        falling.number = 2;
        weeks[1] = &week;
        days[1] = &rising;
        days[2] = &falling;
        numbers_set();
    }
    void TearDown() override {
        ElemWorld::TearDown();
        paths_reset();
    }
    void numbers_set() {
        week_schedule_numbers = weeks;
        week_schedule_numbers_count = 1;
        day_schedule_numbers = days;
        day_schedule_numbers_count = 2;
    }
    void reset() {
        elem_case_reset();
        paths_reset();
        errors_reset();
        numbers_set();
    }

    int32_t read_nodes(const std::string& text) {
        open_text(text);
        return read_control_nodes(&project_pool, &control_node_capacity, &co2, &CtLst);
    }
    ControlNode* node(int32_t n) { return CtLst[n]; }
    template <class T>
    T* data(int32_t n) {
        return static_cast<T*>(CtLst[n]->data);
    }
    std::string first_error() {
        auto lines = error_lines();
        return lines.empty() ? std::string("(none)") : lines[0];
    }

    // A level whose icon list holds the given (code, number) entries.
    void level_with_icons(std::initializer_list<std::pair<int, int>> icons) {
        auto* level = static_cast<Level*>(project_record_alloc(sizeof(Level), "level"));
        LevelIcon** tail = &level->icons;
        for (auto& p : icons) {
            auto* icon = static_cast<LevelIcon*>(project_record_alloc(sizeof(LevelIcon), "icon"));
            icon->code = (CellCode)p.first;
            icon->number = p.second;
            *tail = icon;
            tail = &icon->next;
        }
        level_lowest = level_highest = level;
    }
};

const char* const HEADING = "! # typ seq f n  c1  c2 name\n";

// A project section of the given node lines.
std::string nodes_section(int n, const std::string& nodes) {
    return std::to_string(n) + " ! control nodes:\n" + HEADING + nodes + "-999\n";
}

TEST_F(CtrlSectionsTest, EveryKindReadsCleanLinksAndWritesBackAsRead) {
    std::string text = elem_fixture("controls_all.txt");
    ASSERT_FALSE(text.empty());
    open_text(text);
    EXPECT_EQ(read_super_elements(&super_element_list, &co2, &project_pool), 2);
    EXPECT_EQ(read_control_nodes(&project_pool, &control_node_capacity, &co2, &CtLst), 51);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(control_node_count, 51);
    EXPECT_EQ(control_node_capacity, 52);

    bool seen[CONTROL_KIND_COUNT] = {};
    for (int32_t i = 1; i <= control_node_count; i++) seen[node(i)->kind] = true;
    for (int k = 0; k < CONTROL_KIND_COUNT; k++) {
        if (k == CTRL_SENSOR_CHOICE) continue;
        EXPECT_TRUE(seen[k]) << "kind " << k;
    }

    // Two phantom icons of node 5 on a level.
    level_with_icons({{CELL_PHANTOM_NODE, 5}, {CELL_CONTROL_NODE, 3}, {CELL_PHANTOM_NODE, 5}});
    EXPECT_EQ(control_links_resolve(), 0);
    EXPECT_EQ(errors(), 0) << log.text();

    EXPECT_EQ(week.use_count, 1);
    EXPECT_EQ(rising.use_count, 1);
    EXPECT_EQ(falling.use_count, 1);
    SuperElement* se1 = super_element_numbers[1];
    EXPECT_EQ(se1->use_count, 1);
    EXPECT_EQ(node(5)->phantom_count, 2);
    EXPECT_EQ(node(2)->phantom_count, 1);  // the super phantom member 38 stands for it
    EXPECT_EQ(node(38)->input1, node(2));

    auto* sum = data<ControlInputList>(24);
    ASSERT_EQ(sum->count, 3);
    EXPECT_EQ(sum->items[0], node(4));
    EXPECT_EQ(sum->items[1], node(2));
    EXPECT_EQ(sum->items[2], node(7));
    EXPECT_EQ(sum->numbers, nullptr);

    auto* sup = data<ControlSuperNodeData>(36);
    EXPECT_EQ(sup->element, se1);
    EXPECT_EQ(sup->members[1], node(37));
    EXPECT_EQ(sup->members[3], node(39));
    EXPECT_EQ(sup->input_member, node(37));
    EXPECT_EQ(sup->output_member, node(39));

    auto* sensor = data<ControlSensorData>(1);
    EXPECT_EQ(sensor->object, &ambient_zone);
    EXPECT_EQ(sensor->species, &co2);
    EXPECT_EQ(data<ControlPolyData>(45)->order, 2);
    EXPECT_FLOAT_EQ(data<ControlPolyData>(45)->coef[2], 0.25f);
    EXPECT_EQ(data<ControlDelayExpData>(13)->falling, 1200);

    // The super element: input and output sub-nodes, links, phantom count, its drawing.
    EXPECT_EQ(se1->count, 3);
    EXPECT_EQ(se1->input, se1->nodes[1]);
    EXPECT_EQ(se1->output, se1->nodes[3]);
    EXPECT_EQ(se1->n_inputs, 1);
    EXPECT_EQ(se1->nodes[3]->input1, se1->nodes[1]);
    EXPECT_EQ(se1->nodes[3]->input2, se1->nodes[2]);
    EXPECT_EQ(se1->nodes[2]->phantom_count, 1);
    ASSERT_NE(se1->level, nullptr);
    EXPECT_STREQ(se1->level->name, "SEsketch");
    SuperElement* se2 = super_element_numbers[2];
    EXPECT_EQ(se2->level, nullptr);
    EXPECT_EQ(se2->input, nullptr);
    EXPECT_EQ(se2->n_inputs, 0);
    EXPECT_STREQ(se2->description, "");

    std::string out = written([](FILE* f) {
        EXPECT_EQ(write_super_elements(super_element_list, f), 2);
        write_control_nodes(f, control_node_count, CtLst, 0);
    });
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(out, text);
}

TEST_F(CtrlSectionsTest, SensorsLinkToTheirObjectsAndWriteTheirNumbers) {
    // Path 1 exists; zones do not.
    FlowPath path_record = {};
    FlowPath* path = &path_record;
    path->number = 1;
    section_model_list_prepare(path_list, 1);
    PthLst[1] = path;
    path_count = 1;

    struct Case {
        const char* name;
        const char* data;  // sensed number, kind, quantity ... species
        const char* written;
        void* object;
        bool species;
    };
    const Case cases[] = {
        {"outdoors", " 0 1 0 0 -1 1 0   0.000   0.000   0.000 0 CO2", nullptr, &ambient_zone, true},
        {"zone 0", " 0 1 0 0 0 1 1   0.000   0.000   0.000 0 none", nullptr, nullptr, false},
        {"temperature", " 0 1 0 0 -1 1 1   0.000   0.000   0.000 0 none", nullptr, &ambient_zone, false},
        {"path", " 0.5 2 10 0 1 2 2   0.000   0.000   0.000 0 none", nullptr, path, false},
        {"the fourth real is not read", " 0 1 0 7 1 2 3   0.000   0.000   0.000 0 none",
         " 0 1 0 0 1 2 3   0.000   0.000   0.000 0 none", path, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        elem_case_reset();
        errors_reset();
        numbers_set();
        std::string text =
            nodes_section(1, std::string("  1 sns   1 0 0   0   0 <none>\nsensor\n") + c.data + "\n");
        read_nodes(text);
        EXPECT_EQ(control_links_resolve(), 0);
        ASSERT_EQ(errors(), 0) << log.text();
        auto* d = data<ControlSensorData>(1);
        EXPECT_EQ(d->object, c.object);
        EXPECT_EQ(d->species, c.species ? &co2 : nullptr);
        std::string expected =
            c.written
                ? nodes_section(1, std::string("  1 sns   1 0 0   0   0 <none>\nsensor\n") + c.written + "\n")
                : text;
        EXPECT_EQ(written([](FILE* f) { write_control_nodes(f, control_node_count, CtLst, 0); }), expected);
    }
}

TEST_F(CtrlSectionsTest, SensorNumbersFollowTheirObjects) {
    read_nodes(
        nodes_section(2,
                      "  1 sns   1 0 0   0   0 <none>\nd\n 0 1 0 0 5 1 1   0.000   0.000   0.000 0 none\n"
                      "  2 sns   2 0 0   0   0 <none>\nd\n 0 1 0 0 4 2 2   0.000   0.000   0.000 0 none\n"));
    ASSERT_EQ(errors(), 0) << log.text();
    FlowPath path = {};
    path.number = 9;
    data<ControlSensorData>(1)->object = &ambient_zone;  // a zone sensor moved to the outdoors
    data<ControlSensorData>(2)->object = &path;          // its path renumbered
    std::string out = written([](FILE* f) { write_control_nodes(f, control_node_count, CtLst, 0); });
    EXPECT_NE(out.find(" 0 1 0 0 -1 1 1 "), std::string::npos) << out;
    EXPECT_NE(out.find(" 0 1 0 0 9 2 2 "), std::string::npos) << out;
    EXPECT_EQ(data<ControlSensorData>(1)->object_number, -1);
    EXPECT_EQ(data<ControlSensorData>(2)->object_number, 9);
}

TEST_F(CtrlSectionsTest, SubNodeSensorsKeepTheirNumbers) {
    // Sub-nodes are never linked to sensed objects: their numbers go back as they came.
    const std::string text =
        "1 ! control super elements:\n! #   f  in out  nn  ni name\n"
        "  1   3   0   0   2   0 SE\nsensors\n2 ! sub-nodes:\n" +
        std::string(HEADING) +
        "  1 sns   1 0 0   0   0 <none>\nzone sensor\n 0 1 0 0 -1 1 1   0.000   0.000   0.000 0 none\n"
        "  2 sns   2 0 0   0   0 <none>\npath sensor\n 0 1 0 0 4 2 2   0.000   0.000   0.000 0 none\n"
        "-999\n";
    open_text(text);
    ASSERT_EQ(read_super_elements(&super_element_list, &co2, &project_pool), 1);
    ASSERT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(written([](FILE* f) { write_super_elements(super_element_list, f); }), text);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(CtrlSectionsTest, LinkerMessages) {
    struct Case {
        const char* name;
        const char* data;
        const char* message;
    };
    const Case cases[] = {
        {"zone beyond the list", " 0 1 0 0 3 1 1   0.000   0.000   0.000 0 none",
         "Invalid sensed object number, node 1: 3"},
        {"path beyond the list", " 0 1 0 0 1 2 2   0.000   0.000   0.000 0 none",
         "Invalid sensed object number, node 1: 1"},
        {"junction below -1", " 0 1 0 0 -2 3 1   0.000   0.000   0.000 0 none",
         "Invalid sensed object number, node 1: -2"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        read_nodes(nodes_section(1, std::string("  1 sns   1 0 0   0   0 <none>\nd\n") + c.data + "\n"));
        ASSERT_EQ(errors(), 0) << log.text();
        EXPECT_EQ(control_links_resolve(), 1);
        EXPECT_EQ(first_error(), c.message);
        EXPECT_EQ(data<ControlSensorData>(1)->object, nullptr);
    }
}

TEST_F(CtrlSectionsTest, ReaderMessages) {
    const std::string set1 = "  1 set   1 0 0   0   0 a\nd\n 1\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // the first ERROR line
    };
    const Case cases[] = {
        {"record number", nodes_section(1, "  2 set   1 0 0   0   0 a\nd\n 1\n"),
         "Control number mis-match: 1: 2 in line 3"},
        {"keyword", nodes_section(1, "  1 xyz   1 0 0   0   0 a\nd\n 1\n"),
         "Undefined Element Type: xyz in line 3"},
        {"c1 beyond the section", nodes_section(1, "  1 pas   1 0 1   2   0 a\nd\n\n"),
         "Invalid control node number, node 1: 2 in line 3"},
        {"negative c2", nodes_section(1, "  1 add   1 0 2   0  -1 a\nd\n\n"),
         "Invalid control node number, node 1: -1 in line 3"},
        {"unknown sensed kind",
         nodes_section(1, "  1 sns   1 0 0   0   0 a\nd\n 0 1 0 0 1 9 1   0.000   0.000   0.000 0 none\n"),
         "Invalid sensor type, node 1: 9 in line 5"},
        {"sensed kind 0",
         nodes_section(1, "  1 sns   1 0 0   0   0 a\nd\n 0 1 0 0 0 0 1   0.000   0.000   0.000 0 none\n"),
         "Invalid sensor type, node 1: 0 in line 5"},
        {"input count above 3", nodes_section(1, "  1 pas   1 0 4   0   0 a\nd\n\n"),
         "Invalid input count, node 1: 4 in line 3"},
        {"list of a single-input kind", nodes_section(1, "  1 pas   1 0 3   0   0 a\nd\n\n"),
         "Invalid input count, node 1: 3 in line 3"},
        {"negative input count", nodes_section(1, "  1 pas   1 0 -1   0   0 a\nd\n\n"),
         "Invalid input count, node 1: -1 in line 3"},
        {"list count", nodes_section(1, "  1 sum   1 0 3   0   0 a\nd\n -1 \n"),
         "Invalid input count, node 1: -1 in line 5"},
        {"list count beyond the file", nodes_section(1, "  1 avg   1 0 3   0   0 a\nd\n 100000 \n"),
         "Invalid input count, node 1: 100000 in line 5"},
        {"list inputs missing at the end of the file",
         "1 ! control nodes:\n" + std::string(HEADING) + "  1 sum   1 0 3   0   0 a\nd\n 3  1      ",
         "Invalid input count, node 1: 3 in line 5"},
        {"list input", nodes_section(2, set1 + "  2 max   2 0 3   0   0 a\nd\n 2  1 3\n"),
         "Invalid control node number, node 2: 3 in line 8"},
        {"sensor unit", nodes_section(1, "  1 sns   1 0 0   0   0 a\nd\n 0 1 0 0 0 1 1 0 0 0 30 none\n"),
         "Invalid unit number, node 1: 30 in line 5"},
        {"species", nodes_section(1, "  1 sns   1 0 0   0   0 a\nd\n 0 1 0 0 0 1 0 0 0 0 0 NO2\n"),
         "Name not found: NO2 in line 5"},
        {"week schedule", nodes_section(1, "  1 sch   1 0 0   0   0 a\nd\n 2\n"),
         "Invalid schedule number, node 1: 2 in line 5"},
        {"day schedule", nodes_section(1, "  1 dls   1 0 1   0   0 a\nd\n 1 3\n"),
         "Invalid day schedule number, node 1: 3 in line 5"},
        {"negative day schedule", nodes_section(1, "  1 dls   1 0 1   0   0 a\nd\n -1 1\n"),
         "Invalid day schedule number, node 1: -1 in line 5"},
        {"super element", nodes_section(1, "  1 sup   1 0 1   0   0 a\nd\n 0 1 0 0\n"),
         "Invalid super element number, node 1: 1 in line 5"},
        {"polynomial order 10", nodes_section(1, "  1 ply   1 0 1   0   0 a\nd\n 10 1 1 1 1 1 1 1 1 1 1 1\n"),
         "Invalid polynomial order, node 1: 10 in line 5"},
        {"negative polynomial order", nodes_section(1, "  1 ply   1 0 1   0   0 a\nd\n -1\n"),
         "Invalid polynomial order, node 1: -1 in line 5"},
        {"delay time", nodes_section(1, "  1 dlx   1 0 1   0   0 a\nd\n 25:00:00 0\n"),
         "25:00:00 is not a valid time"},
        {"count beyond the file", "70 ! control nodes:\n-999\n", "Invalid control node count: 70 in line 1"},
        {"end line", "1 ! control nodes:\n" + std::string(HEADING) + set1 + "0\n",
         "Section end mark 0 is not -999, in line 6"},
        {"name too long", nodes_section(1, "  1 set   1 0 0   0   0 abcdefghijklmnopq\nd\n 1\n"),
         "Buffer overflow: abcdefghijklmno, in line 3"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        read_nodes(c.text);
        EXPECT_GT(errors(), 0);
        // A value refused is named with its line of the file read.
        const std::string want = c.message;
        if (want.find(" in line ") == std::string::npos)
            EXPECT_EQ(first_error(), want) << log.text();
        else
            EXPECT_EQ(first_error().rfind(want + " of ", 0), 0u) << first_error();
    }
}

TEST_F(CtrlSectionsTest, OutOfRangeReferencesStayUnset) {
    read_nodes(nodes_section(1, "  1 add   1 0 2   1   5 a\nd\n\n"));
    EXPECT_EQ(first_error().rfind("Invalid control node number, node 1: 5 in line 3 of ", 0), 0u) << first_error();
    EXPECT_EQ(node(1)->c1, 1);
    EXPECT_EQ(node(1)->c2, 0);
    errors_reset();
    EXPECT_EQ(control_links_resolve(), 0);
    EXPECT_EQ(node(1)->input1, node(1));
    EXPECT_EQ(node(1)->input2, nullptr);
}

TEST_F(CtrlSectionsTest, ReadingStopsAtTheFirstNodeWithAnError) {
    EXPECT_EQ(read_nodes(nodes_section(3,
                                       "  1 set   1 0 0   0   0 a\nd\n 1\n"
                                       "  2 set   2 0 0   0   0 b\nd\n one\n"
                                       "  3 set   3 0 0   0   0 c\nd\n 3\n")),
              3);
    EXPECT_GT(errors(), 0);
    EXPECT_NE(node(2), nullptr);
    EXPECT_EQ(node(3), nullptr);
}

TEST_F(CtrlSectionsTest, SuperNodeMembersMustFollowInTheList) {
    open_text(
        "1 ! control super elements:\n! #   f  in out  nn  ni name\n"
        "  1   1   0   0   2   0 SE\nd\n2 ! sub-nodes:\n" +
        std::string(HEADING) +
        "  1 set   1 0 0   0   0 a\nd\n 1\n"
        "  2 set   2 0 0   0   0 b\nd\n 2\n"
        "-999\n");
    ASSERT_EQ(read_super_elements(&super_element_list, &co2, &project_pool), 1);
    ASSERT_EQ(errors(), 0) << log.text();
    // Two members are needed after node 1, one is there.
    read_nodes(nodes_section(2,
                             "  1 sup   1 0 1   0   0 s\nd\n 0 1 2 2\n"
                             "  2 set   2 0 0   0   0 m\nd\n 1\n"));
    EXPECT_EQ(first_error().rfind("Invalid sub-node range, node 1: 2 in line 5 of ", 0), 0u) << first_error();
    EXPECT_EQ(data<ControlSuperNodeData>(1)->members, nullptr);
}

TEST_F(CtrlSectionsTest, SuperElementMessages) {
    const std::string head = "1 ! control super elements:\n! #   f  in out  nn  ni name\n";
    const std::string nodes = "2 ! sub-nodes:\n" + std::string(HEADING) +
                              "  1 set   1 0 0   0   0 a\nd\n 1\n"
                              "  2 pas   2 0 1   1   0 b\nd\n\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"record number", head + "  2   0   0   0   2   0 SE\nd\n" + nodes + "-999\n",
         "Element number mis-match: 1: 2 in line 3"},
        {"input sub-node", head + "  1   0   3   0   2   0 SE\nd\n" + nodes + "-999\n",
         "Invalid sub-node number, super element 1: 3 in line 3"},
        {"output sub-node", head + "  1   0   0  -2   2   0 SE\nd\n" + nodes + "-999\n",
         "Invalid sub-node number, super element 1: -2 in line 3"},
        {"phantom icon", head + "  1   0   0   0   2   1 SE\nd\n" + nodes + " 186   3   3   3\n-999\n",
         "Invalid sub-node number, super element 1: 3 in line 13"},
        {"icon count", head + "  1   0   0   0   2  -1 SE\nd\n" + nodes + "-999\n",
         "Invalid icon count, super element 1: -1 in line 3"},
        {"count beyond the file", "50 ! control super elements:\n-999\n",
         "Invalid super element count: 50 in line 1"},
        {"sub-node",
         head + "  1   0   0   0   1   0 SE\nd\n1 ! sub-nodes:\n" + HEADING +
             "  1 pas   1 0 1   2   0 a\nd\n\n-999\n",
         "Invalid control node number, node 1: 2 in line 7"},
        {"end line", head + "  1   0   0   0   2   0 SE\nd\n" + nodes + "5\n",
         "Section end mark 5 is not -999, in line 13"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        open_text(c.text);
        read_super_elements(&super_element_list, &co2, &project_pool);
        EXPECT_GT(errors(), 0);
        const std::string want = c.message;
        if (want.find(" in line ") == std::string::npos)
            EXPECT_EQ(first_error(), want) << log.text();
        else
            EXPECT_EQ(first_error().rfind(want + " of ", 0), 0u) << first_error();
    }
}

TEST_F(CtrlSectionsTest, LongSuperElementDescriptionsReadBack) {
    const std::string long_text(254, 'x');
    for (const std::string& description :
         {long_text, std::string("! starts like a comment"), std::string()}) {
        SCOPED_TRACE(description.substr(0, 20));
        reset();
        SuperElement* e = super_element_new(1);
        std::strcpy(e->description, description.c_str());
        std::string text = written([](FILE* f) { write_super_elements(super_element_list, f); });
        // The arrays are the reader's now: forget the element made here.
        super_elements_reset();
        open_text(text);
        ASSERT_EQ(read_super_elements(&super_element_list, &co2, &project_pool), 1);
        EXPECT_EQ(errors(), 0) << log.text();
        EXPECT_EQ(super_element_list->description, description);
    }
}

TEST_F(CtrlSectionsTest, WriterMessages) {
    const std::string two = nodes_section(2,
                                          "  1 set   1 0 0   0   0 a\nd\n 1\n"
                                          "  2 pas   2 0 1   1   0 b\nd\n\n");
    struct Case {
        const char* name;
        void (*spoil)();
        const char* message;
    };
    const Case cases[] = {
        {"out of order", [] { CtLst[2]->number = 5; }, "Controls out of order"},
        {"kind 36", [] { CtLst[2]->kind = CTRL_SENSOR_CHOICE; }, "Invalid element type 36; call Dravik"},
        {"kind 50", [] { CtLst[2]->kind = 50; }, "Invalid element type 50; call Dravik"},
        {"negative kind", [] { CtLst[2]->kind = -3; }, "Invalid element type -3; call Dravik"},
        {"no data", [] { CtLst[1]->data = nullptr; }, "Missing control data, node 1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        read_nodes(two);
        control_links_resolve();
        ASSERT_EQ(errors(), 0) << log.text();
        c.spoil();
        written([](FILE* f) { write_control_nodes(f, control_node_count, CtLst, 0); });
        EXPECT_EQ(first_error(), c.message);
    }

    reset();
    read_nodes(nodes_section(
        1, "  1 sns   1 0 0   0   0 <none>\nd\n 0 1 0 0 4 2 2   0.000   0.000   0.000 0 none\n"));
    ASSERT_EQ(errors(), 0) << log.text();
    data<ControlSensorData>(1)->object_kind = 8;
    std::string out = written([](FILE* f) { write_control_nodes(f, control_node_count, CtLst, 0); });
    EXPECT_EQ(first_error(), " Unidentified sensor pointer");
    EXPECT_NE(out.find(" 0 1 0 0 4 8 2 "), std::string::npos) << out;
}

TEST_F(CtrlSectionsTest, AnEmptySlotIsFatal) {
    FatalGuard guard;
    read_nodes(nodes_section(2, "  1 set   1 0 0   0   0 a\nd\n 1\n  2 set   2 0 0   0   0 b\nd\n 2\n"));
    ASSERT_EQ(errors(), 0);
    CtLst[2] = nullptr;
    FILE* f = std::fopen(dir.file("fatal.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_THROW(write_control_nodes(f, 2, CtLst, 0), FatalExit);
    std::fclose(f);
    EXPECT_NE(log.text().find("Null pointer - control: 2"), std::string::npos);
}

TEST_F(CtrlSectionsTest, EmptySectionsOfBothForms) {
    EXPECT_EQ(written([](FILE* f) {
                  write_control_nodes(f, 0, nullptr, 0);
                  write_control_nodes(f, 0, nullptr, 1);
              }),
              "0 ! control nodes:\n-999\n0 ! sub-nodes:\n");
    EXPECT_EQ(read_nodes("0 ! control nodes:\n-999\n"), 0);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(control_node_capacity, 1);
    EXPECT_EQ(control_links_resolve(), 0);
}

}  // namespace

namespace {

// A control super element whose super node names itself is refused by name; one that names a
// later element (a cycle of two or three) is refused as it is read; one that names an earlier
// element reads.
TEST_F(CtrlSectionsTest, SuperElementsThatContainThemselvesAreRefused) {
    // Element i of k with one super node naming element `names`.
    auto element = [](int i, int names) {
        return "  " + std::to_string(i) + "   0   0   0   1   0 SE_" + std::to_string(i) +
               "\nd\n1 ! sub-nodes:\n! # typ seq f n  c1  c2 name\n  1 sup   1 0 1   0   0 sn\nSuper node\n "
               "0 " +
               std::to_string(names) + " 0 0\n";
    };
    auto plain = [](int i) {
        return "  " + std::to_string(i) + "   0   0   0   0   0 SE_" + std::to_string(i) + "\nd\n0 ! sub-nodes:\n";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // nullptr: reads clean
    };
    const Case cases[] = {
        {"one", "1 ! control super elements:\n" + element(1, 1) + "-999\n",
         "Control super element contains itself: SE_1"},
        {"two", "2 ! control super elements:\n" + element(1, 2) + element(2, 1) + "-999\n",
         "Invalid super element number, node 1: 2 in line 8"},
        {"three", "3 ! control super elements:\n" + element(1, 2) + element(2, 3) + element(3, 1) + "-999\n",
         "Invalid super element number, node 1: 2 in line 8"},
        {"chain", "3 ! control super elements:\n" + plain(1) + element(2, 1) + element(3, 1) + "-999\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        open_text(c.text);
        read_super_elements(&super_element_list, &co2, &project_pool);
        reader_close();
        std::vector<std::string> lines = error_lines();
        if (c.message) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].rfind(c.message, 0), 0u) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << lines[0];
        }
    }
}

}  // namespace
