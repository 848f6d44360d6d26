// The building check on small drawings, each with one fault, against the problems it lists:
// undefined zones and icons, icons outdoors, path positions, zero volumes, zones and junctions
// cut off from the ambient, control input counts and a control loop without a start (listed
// before a failed WPC step); the renumbering it shares with the save, and the problem list itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SheetHooks.h"
#include "contaminants/ControlNode.h"
#include "core/MsgBox.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/PrjSave.h"
#include "project/PrjWorld.h"
#include "model/Prjpack.h"
#include "model/RunControl.h"
#include "zaroredaz/AmbientCheck.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/ui/IconMenu.h"
#include "zaroredaz/LevelCheck.h"
#include "zaroredaz/Walls.h"

namespace {

FlowElement element_of(int16_t type) {
    FlowElement e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.icon = CELL_PATH_SMALL;
    return e;
}
FlowElement orifice = element_of(FE_PLR_ORFC);
FlowElement fan = element_of(FE_FAN_CMF);

std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (CheckProblem* p = check_problems; p; p = p->next) out.push_back(p->text);
    std::sort(out.begin(), out.end());
    return out;
}

// Two rooms on one level: A (rows 5..10, cols 5..10, icon at (7, 7)) and B (cols 10..15,
// icon at (7, 12)), a path from outdoors into A at (7, 5) and one from A to B at (7, 10).
struct BuildingCheck : ProjectWorld {
    int32_t outer = 0, inner = 0;

    // The walls of the two rooms on the current level.
    static void two_rooms_walls() {
        wall_layer[5][5] = CELL_WALL_RD;
        wall_layer[5][10] = CELL_WALL_TEE_RDL;
        wall_layer[5][15] = CELL_WALL_DL;
        wall_layer[10][5] = CELL_WALL_UR;
        wall_layer[10][10] = CELL_WALL_TEE_URL;
        wall_layer[10][15] = CELL_WALL_UL;
    }
    void SetUp() override {
        ProjectWorld::SetUp();
        sheets_answer_ok();
        check_problems_release();
        std::snprintf(level_current->name, sizeof level_current->name, "ground");
        two_rooms_walls();
        zone_at(7, 7);
        zone_at(7, 12);
        ZnLst[1]->Vol = ZnLst[2]->Vol = 30.0f;
        outer = path_at(7, 5);
        inner = path_at(7, 10);
    }
    void TearDown() override {
        check_problems_release();
        ProjectWorld::TearDown();
    }
    static void complete() {
        sketch_walls_complete(0);
        sketch_zones_fill(0, 0);
    }
    static int32_t zone_at(int32_t row, int32_t col) {
        icon_layer[row][col] = CELL_ZONE;
        object_layer[row][col] = ZONE_UNDEFINED;
        complete();
        cursor_row = row;
        cursor_col = col;
        return zone_new_at_cursor(nullptr);
    }
    static int32_t path_at(int32_t row, int32_t col, FlowElement* element = &orifice,
                           CellCode icon = CELL_PATH_SMALL) {
        complete();
        FlowPath p;
        path_init(&p);
        p.element = element;
        path_set_orientation(&p, row, col);
        const int32_t n = path_add(&p);
        icon_layer[row][col] = icon;
        object_layer[row][col] = n;
        return n;
    }
    static void icon_at(int32_t row, int32_t col, CellCode code, int32_t number = 0) {
        icon_layer[row][col] = code;
        object_layer[row][col] = number;
    }
    // A at (20, 20) feeds B at (20, 22); B feeds A back round the loop below them.
    static void control_loop() {
        const int32_t a = node_at(20, 20, CTRL_PAS);
        const int32_t b = node_at(20, 22, CTRL_PAS);
        auto link = [](int32_t row, int32_t col, CellCode code, int32_t node) {
            link_layer[row][col] = code;
            link_data_layer[row][col] = node;
        };
        link(20, 21, CELL_ACTUATOR_RIGHT, a);
        link(21, 22, CELL_LINK_V_KEY, b);
        link(22, 22, CELL_LINK_UL, b);
        link(22, 21, CELL_LINK_H_KEY, b);
        link(22, 20, CELL_LINK_UR, b);
        link(21, 20, CELL_ACTUATOR_UP, b);
        sketch_layers_touched(0);
    }
    static int32_t node_at(int32_t row, int32_t col, int kind) {
        ControlNode node;
        control_node_init(&node, kind);
        const int32_t n = control_node_add(&node);
        link_layer[row][col] = CELL_CONTROL_NODE;
        link_data_layer[row][col] = n;
        return n;
    }
};

TEST_F(BuildingCheck, EachFaultListsItsProblems) {
    struct Case {
        const char* what;
        std::function<void(BuildingCheck&)> fault;
        int failed;
        std::vector<std::string> problems;  // sorted
    };
    const Case cases[] = {
        {"no fault", [](BuildingCheck&) {}, 0, {}},
        {"two rooms without zone icons",
         [](BuildingCheck&) {
             wall_layer[12][5] = CELL_WALL_RD, wall_layer[12][10] = CELL_WALL_DL;
             wall_layer[16][10] = CELL_WALL_UL, wall_layer[16][5] = CELL_WALL_UR;
             wall_layer[12][20] = CELL_WALL_RD, wall_layer[12][25] = CELL_WALL_DL;
             wall_layer[16][25] = CELL_WALL_UL, wall_layer[16][20] = CELL_WALL_UR;
         },
         1,
         {"At least one zone is not defined on level: ground"}},
        {"undefined path icon on the outer wall",
         [](BuildingCheck&) { icon_at(7, 15, CELL_PATH_SMALL); },
         1,
         {"Undefined airflow path."}},
        {"undefined icons in a room",
         [](BuildingCheck&) {
             icon_at(8, 6, CELL_ANNOTATION);
             icon_at(8, 7, CELL_AHS);
             icon_at(8, 8, CELL_OCCUPANT);
             icon_at(8, 9, CELL_SOURCE);
             icon_at(8, 12, CELL_AHS_SUPPLY);
             icon_at(8, 13, CELL_AHS_RETURN);
         },
         1,
         {"Undefined AHS return.", "Undefined AHS supply.", "Undefined annotation.", "Undefined occupant.",
          "Undefined simple AHS.", "Undefined source/sink."}},
        {"source outdoors",
         [](BuildingCheck&) { icon_at(2, 2, CELL_SOURCE); },
         1,
         {"Contaminant source not permitted in the ambient zone.", "Undefined source/sink."}},
        {"supply point outdoors",
         [](BuildingCheck&) { icon_at(2, 2, CELL_AHS_SUPPLY); },
         1,
         {"Supplies and Returns of simple AHS are not permitted in the ambient zone.",
          "Undefined AHS supply."}},
        {"floor path on the lowest level",
         [](BuildingCheck&) { path_at(8, 8); },
         1,
         {"Path is not above a sublevel."}},
        {"path on a wall corner", [](BuildingCheck&) { path_at(5, 5); }, 1, {}},
        {"undefined duct run", [](BuildingCheck&) { duct_layer[20][20] = CELL_DUCT_RD; }, 1, {}},
        {"zone cut off",
         [](BuildingCheck& t) {
             icon_at(7, 10, 0);
             t.inner = 0;
         },
         1,
         {"Zone not connected to ambient by variable flow link."}},
        {"only a fan to the outdoors",
         [](BuildingCheck&) { PthLst[1]->element = &fan; },
         1,
         {"Zone not connected to ambient by variable flow link.",
          "Zone not connected to ambient by variable flow link."}},
        {"cut-off zone of constant pressure",
         [](BuildingCheck&) {
             icon_at(7, 10, 0);
             ZnLst[2]->flags &= (uint16_t)~ZONE_VARIABLE_PRESSURE;
         },
         0,
         {}},
        {"zero volume of a transient run",
         [](BuildingCheck&) {
             ZnLst[1]->Vol = 0.0f;
             run_control.sim_mf = 2;
             run_control.sim_sts = 1;
         },
         0,
         {"Zone has zero volume."}},
        {"zero volume of a steady run", [](BuildingCheck&) { ZnLst[1]->Vol = 0.0f; }, 0, {}},
        {"control without its input",
         [](BuildingCheck&) { node_at(20, 20, CTRL_PAS); },
         1,
         {"Control has incorrect number of inputs."}},
        {"undefined control node",
         [](BuildingCheck&) {
             link_layer[20][20] = CELL_CONTROL_NODE;
             link_data_layer[20][20] = 0;
         },
         1,
         {"Undefined control node."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.fault(*this);
        EXPECT_EQ(check_building(1) != 0, c.failed != 0);
        EXPECT_EQ(listed(), c.problems);
        EXPECT_EQ(control_collect_inputs, 0);
    }
}

TEST(CheckProblemList, KeepsOneEntryPerCellAndTextNewestFirst) {
    check_problems_release();
    Level a{}, b{};
    check_problem_add(&a, 3, 4, "Undefined zone.");
    check_problem_add(&a, 3, 4, "Undefined zone.");
    check_problem_add(&b, 3, 4, "Undefined zone.");
    check_problem_add(&a, 3, 5, "Undefined zone.");
    check_problem_add(&a, 3, 4, "Undefined occupant.");
    ASSERT_EQ(check_problems_count(), 4);
    EXPECT_STREQ(check_problem_at(0)->text, "Undefined occupant.");
    EXPECT_EQ(check_problem_at(1)->col, 5);
    EXPECT_EQ(check_problem_at(2)->level, &b);
    EXPECT_EQ(check_problem_at(3)->level, &a);
    EXPECT_EQ(check_problem_at(4), nullptr);

    // Emptied entries are taken again before new memory.
    CheckProblem* first = check_problem_at(3);
    check_problems_clear();
    EXPECT_EQ(check_problems_count(), 0);
    check_problem_add(&a, 1, 1, std::string(300, 'x').c_str());
    EXPECT_EQ(std::strlen(check_problems->text), 255u);
    bool reused = false;
    for (CheckProblem* p = check_problem_free; p; p = p->next) reused |= p == first;
    EXPECT_TRUE(reused || check_problems == first);
    check_problems_release();
    EXPECT_EQ(check_problem_free, nullptr);
}

// A second storey over the first, with the same two rooms; its paths are checked against the
// zones of both.
struct PathPosition : BuildingCheck {
    void SetUp() override {
        BuildingCheck::SetUp();
        level_insert(level_current, 3.0f);
        std::snprintf(level_current->name, sizeof level_current->name, "upper");
        two_rooms_walls();
        // A room outdoors with the ambient inside.
        wall_layer[20][20] = CELL_WALL_RD;
        wall_layer[20][24] = CELL_WALL_DL;
        wall_layer[24][24] = CELL_WALL_UL;
        wall_layer[24][20] = CELL_WALL_UR;
        icon_at(22, 22, CELL_AMBIENT, ZONE_AMBIENT);
        zone_layer[22][22] = ZONE_AMBIENT;
        zone_at(7, 7);
        complete();
    }
};

TEST_F(PathPosition, RefusalsListedOrReported) {
    struct Case {
        const char* what;
        int32_t row, col;
        const char* listed;    // report 1; null: allowed
        const char* reported;  // report 0
    };
    const Case cases[] = {
        {"wall between two zones", 7, 10, nullptr, nullptr},
        {"outer wall", 7, 5, nullptr, nullptr},
        {"floor over another zone below", 8, 8, nullptr, nullptr},
        {"floor outdoors over outdoors", 30, 30,
         "The same zone is on both sides of the \"floor\" that the path is on.",
         "Same zone on both sides of \"floor\""},
        {"floor of an undefined room over a room", 8, 12, nullptr, nullptr},
        {"wall across, outdoors on both sides", 20, 22,
         "The same zone is on both sides of the wall that the path is on.",
         "Same zone on both sides of wall"},
        {"wall down, outdoors on both sides", 22, 20,
         "The same zone is on both sides of the wall that a path is on.", "Same zone on both sides of wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check_problems_release();
        error_report(ERR_COUNT_RESET, "", 0, "");
        const int refused = c.listed != nullptr;
        EXPECT_EQ(check_path_wall(c.row, c.col, 1), refused);
        EXPECT_EQ(check_problems_count(), refused);
        if (c.listed && check_problems) {
            EXPECT_STREQ(check_problems->text, c.listed);
        }
        EXPECT_EQ(check_path_wall(c.row, c.col, 0), refused);
        EXPECT_EQ(errors(), refused);
        if (c.reported) {
            EXPECT_TRUE(logged(c.reported));
        }
    }
}

TEST_F(PathPosition, FloorPathOverAWallBelowOrOnTheLowestLevel) {
    // A cell of the upper room's floor that stands over the lower wall of column 10.
    wall_layer[6][10] = 0;
    sketch_walls_complete(0);
    wall_layer[6][10] = 0;
    EXPECT_EQ(check_path_wall(6, 10, 1), 1);
    ASSERT_EQ(check_problems_count(), 1);
    EXPECT_STREQ(check_problems->text, "Path is above a sublevel wall.");

    level_set_current(level_lowest);
    check_problems_release();
    EXPECT_EQ(check_path_wall(8, 8, 0), 1);
    EXPECT_TRUE(logged("Path is not above a sublevel"));
    EXPECT_EQ(check_problems_count(), 0);
}

TEST_F(PathPosition, TheIconMenuPlacesAFlowPathOnlyWhereItMayStand) {
    cursor_row = 30;
    cursor_col = 30;
    icon_menu_command(nullptr, ICON_ITEM_PATH);
    EXPECT_EQ(icon_layer[30][30], 0);
    EXPECT_TRUE(logged("Same zone on both sides of \"floor\""));
    cursor_row = 7;
    cursor_col = 10;
    icon_menu_command(nullptr, ICON_ITEM_PATH);
    EXPECT_EQ(icon_layer[7][10], CELL_PATH_SMALL);
}

TEST_F(BuildingCheck, AControlLoopWithoutAStartIsListedNotFatal) {
    const int32_t a = node_at(20, 20, CTRL_PAS);
    const int32_t b = node_at(20, 24, CTRL_PAS);
    CtLst[a]->input1 = CtLst[b];
    CtLst[b]->input1 = CtLst[a];
    control_check_problem_hook = check_problem_add;
    EXPECT_EQ(pack_control_sequence(control_node_count, nullptr), 1);
    control_check_problem_hook = nullptr;
    EXPECT_EQ(errors(), 0);
    EXPECT_FALSE(logged("No initial controls"));
    ASSERT_EQ(check_problems_count(), 2);
    for (CheckProblem* p = check_problems; p; p = p->next) {
        EXPECT_STREQ(p->text,
                     "This control cannot be sequenced because it is part of a circular control network.");
        EXPECT_EQ(p->row, 20);
    }
    EXPECT_EQ(check_problem_at(0)->col + check_problem_at(1)->col, 44);
}

TEST_F(BuildingCheck, ADrawnControlLoopFailsTheCheckWithItsNodesListed) {
    control_loop();
    EXPECT_EQ(check_building(1), 1);
    EXPECT_EQ(errors(), 0) << log.text();
    std::vector<std::string> expected(
        2, "This control cannot be sequenced because it is part of a circular control network.");
    EXPECT_EQ(listed(), expected);
}

// The WPC step comes last: its failure still lets the control sequencing list the loop.
TEST_F(BuildingCheck, AFailedWpcStepFollowsTheControlSequencing) {
    control_loop();
    static int wpc_steps;
    wpc_steps = 0;
    const auto installed = check_building_wpc_hook;
    check_building_wpc_hook = [] {
        wpc_steps++;
        return 1;
    };
    wpc_in_use = 1;
    EXPECT_EQ(check_building(1), 1);
    check_building_wpc_hook = installed;
    wpc_in_use = 0;
    EXPECT_EQ(wpc_steps, 1);
    std::vector<std::string> expected(
        2, "This control cannot be sequenced because it is part of a circular control network.");
    EXPECT_EQ(listed(), expected);
}

TEST_F(BuildingCheck, RenumberModeOnlyPacksAndClosesTheWindows) {
    static int closed, shown;
    closed = shown = 0;
    check_windows_close_hook = [] { closed++; };
    check_problems_show_hook = [] { shown++; };
    // A fault the check would list, and zones drawn against their number order.
    wall_layer[12][5] = CELL_WALL_RD, wall_layer[12][10] = CELL_WALL_DL;
    wall_layer[16][10] = CELL_WALL_UL, wall_layer[16][5] = CELL_WALL_UR;
    object_layer[7][7] = 2;
    object_layer[7][12] = 1;
    std::swap(ZnLst[1], ZnLst[2]);
    ZnLst[1]->number = 1;
    ZnLst[2]->number = 2;
    Zone* a = ZnLst[2];
    check_problem_add(level_current, 1, 1, "from before");
    EXPECT_EQ(check_building(0), 0);
    EXPECT_EQ(check_problems_count(), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ZnLst[1], a);
    EXPECT_EQ(object_layer[7][7], 1);
    EXPECT_EQ(object_layer[7][12], 2);
    check_windows_close_hook = nullptr;
    check_problems_show_hook = nullptr;
}

TEST_F(BuildingCheck, RenumberModeWritesWhatTheSaveWrote) {
    // Paths need elements of the project's lists to be saved: without their icons they drop out.
    icon_at(7, 5, 0);
    icon_at(7, 10, 0);
    icon_at(8, 8, CELL_ANNOTATION);
    project_path_set(dir.file("packed.prj"));
    ASSERT_EQ(project_pack_and_save(), 0) << log.text();
    project_path_set(dir.file("checked.prj"));
    ASSERT_EQ(check_building(0), 0);
    ASSERT_EQ(project_save(), 0);
    EXPECT_EQ(text_of("packed.prj"), text_of("checked.prj"));
}

TEST_F(BuildingCheck, ACutOffZoneLeavesItsLevelCurrent) {
    Level* ground = level_current;
    level_insert(ground, 3.0f);
    Level* upper = level_current;
    wall_layer[20][20] = CELL_WALL_RD, wall_layer[20][25] = CELL_WALL_DL;
    wall_layer[25][25] = CELL_WALL_UL, wall_layer[25][20] = CELL_WALL_UR;
    const int32_t z = zone_at(22, 22);
    ASSERT_GT(z, 0);
    level_set_current(ground);
    EXPECT_EQ(check_building(1), 1);
    EXPECT_EQ(level_current, upper);
    ASSERT_EQ(check_problems_count(), 1);
    EXPECT_EQ(check_problems->level, upper);
    EXPECT_EQ(check_problems->row, 22);
    EXPECT_EQ(check_problems->col, 22);
    EXPECT_TRUE(logged("Unlinked nodes:\n     zone:   1\n"));
}

TEST_F(BuildingCheck, PassingCheckKeepsTheLevelAndRelinksWindSettings) {
    Level* ground = level_current;
    level_insert(ground, 3.0f);
    level_set_current(ground);
    PthLst[inner]->flags |= PATH_WIND;
    PthLst[inner]->wPset = 4.0f;
    PthLst[outer]->wPset = 4.0f;
    EXPECT_EQ(check_building(1), 0);
    EXPECT_EQ(level_current, ground);
    EXPECT_EQ(PthLst[inner]->wPset, 0.0f);
    EXPECT_EQ(PthLst[inner]->flags & PATH_WIND, 0);
    EXPECT_EQ(PthLst[outer]->wPset, 4.0f);
}

// Duct systems on the records alone: terminals join their junctions through their zones.
TEST_F(BuildingCheck, JunctionsJoinThroughTerminalZones) {
    auto junction = [](uint16_t type, Zone* zone) {
        Junction j;
        std::memset(&j, 0, sizeof j);
        j.type = type;
        j.zone = zone;
        j.level = level_current;
        return model_list_at(junction_list, model_list_add(junction_list, &j));
    };
    static FlowElement duct_plain = element_of(FE_DCT_DWC), duct_fan = element_of(FE_DCT_FAN);
    auto segment = [](Junction* from, Junction* to, FlowElement* e) {
        DuctSegment d;
        std::memset(&d, 0, sizeof d);
        d.from = from;
        d.to = to;
        d.element = e;
        return model_list_at(duct_list, model_list_add(duct_list, &d));
    };
    Junction* outdoor = junction(JUNCTION_TYPE_TERMINAL, &ambient_zone);
    Junction* mid = junction(JUNCTION_TYPE_JUNCTION, nullptr);
    Junction* room = junction(JUNCTION_TYPE_TERMINAL, ZnLst[2]);
    icon_at(7, 10, 0);  // B only through the ducts
    DuctSegment* in = segment(outdoor, mid, &duct_plain);
    segment(mid, room, &duct_plain);
    level_relink_icons();
    EXPECT_EQ(check_ambient_links(), 0);
    in->element = &duct_fan;
    PthLst[inner]->from_zone = nullptr;
    EXPECT_EQ(check_ambient_links(), 1);
    EXPECT_TRUE(logged("     zone:   2\n junction:   2\n"));
}

TEST_F(BuildingCheck, TerminalsTakeTheirOrientationFromTheDucts) {
    struct Case {
        const char* what;
        CellCode code;
        int32_t dr, dc;  // the duct cell beside the terminal; 0, 0 none
        uint8_t orientation;
    };
    const Case cases[] = {
        {"duct above", CELL_TERMINAL, -1, 0, ORIENT_DOWN},
        {"duct below", CELL_TERMINAL, 1, 0, ORIENT_UP},
        {"duct right", CELL_TERMINAL, 0, 1, ORIENT_LEFT},
        {"duct left", CELL_TERMINAL, 0, -1, ORIENT_RIGHT},
        {"no duct", CELL_TERMINAL, 0, 0, 9},
        {"up to the level above", CELL_TERMINAL_UP, 0, 0, ORIENT_SINK},
        {"down to the level below", CELL_TERMINAL_DOWN, 0, 0, ORIENT_RISE},
    };
    Junction j;
    std::memset(&j, 0, sizeof j);
    j.type = JUNCTION_TYPE_TERMINAL;
    const int32_t n = model_list_add(junction_list, &j);
    Level* here = level_current;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t r = 29; r <= 31; r++)
            for (int32_t k = 29; k <= 31; k++) duct_layer[r][k] = 0;
        duct_layer[30][30] = c.code;
        object_layer[30][30] = n;
        if (c.dr || c.dc) duct_layer[30 + c.dr][30 + c.dc] = CELL_DUCT_CROSS;
        sketch_layers_touched(0);
        JctLst[n]->orientation = 9;
        EXPECT_EQ(terminal_orientations_update(), 1);
        EXPECT_EQ(JctLst[n]->orientation, c.orientation);
        EXPECT_EQ(level_current, here);
    }
}

TEST(OneDZones, PointsWithinTheAxisExtent) {
    Zone z;
    std::memset(&z, 0, sizeof z);
    z.X2 = 2.0f;
    EXPECT_EQ(check_point_in_extent(&z, -0.005f, 5.0f, 0.0f), 1);
    EXPECT_EQ(check_point_in_extent(&z, 2.005f, 0.0f, 9.0f), 1);
    EXPECT_EQ(check_point_in_extent(&z, -0.01f, 0.0f, 0.0f), 0);
    EXPECT_EQ(check_point_in_extent(&z, 2.01f, 0.0f, 0.0f), 0);
}

TEST_F(BuildingCheck, OneDZoneTestsStopAtTheFirstError) {
    struct Case {
        const char* what;
        float length, cell, coef;
        float path_x;  // the outer path's X, along the axis of zone A
        int result;
        const char* text;  // logged
    };
    const Case cases[] = {
        {"sound", 2.0f, 0.1f, 0.0f, 1.0f, 1, nullptr},
        {"axis of exactly 0.01 m", 0.01f, 0.01f, 0.0f, 0.0f, 1,
         "Zone  1 1D axis length ( 0.01  m) is less than 1.0 m."},
        {"axis too short", 0.005f, 0.1f, 0.0f, 0.0f, 0,
         "Zone  1 1D axis length ( 0.005  m) must be greater than 0.01 m."},
        {"short cells", 2.0f, 0.005f, 0.0f, 1.0f, 1,
         "Zone  1 1D cell length (0.005  m) is less than 0.01 m."},
        {"negative diffusion", 2.0f, 0.1f, -1.0f, 1.0f, 0,
         "Zone  1  axial diffusion coef. must be greater than 0.0."},
        {"path beyond the axis", 2.0f, 0.1f, 0.0f, 2.1f, 0,
         "Path 1 location not within extent of 1D zone axis."},
    };
    level_relink_icons();
    Zone* a = PthLst[outer]->to_zone == &ambient_zone ? PthLst[outer]->from_zone : PthLst[outer]->to_zone;
    ASSERT_EQ(a, ZnLst[1]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        error_report(ERR_COUNT_RESET, "", 0, "");
        a->axis = 1;
        a->X1 = a->Y1 = a->Z1 = a->Y2 = a->Z2 = 0.0f;
        a->X2 = c.length;
        a->cell_size = c.cell;
        a->disp_coef = c.coef;
        PthLst[outer]->X = c.path_x;
        PthLst[inner]->X = 0.0f;
        EXPECT_EQ(check_1d_zones(), c.result);
        if (c.text) {
            EXPECT_TRUE(logged(c.text)) << log.text();
        }
    }
}

}  // namespace
