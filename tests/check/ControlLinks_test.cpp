// Control links laid on the sample house and traced on every load: the numbers of the link
// cells, the control references they make, the building check and the file saved and opened
// again; and the refusals of the laying on small drawings.
#include <gtest/gtest.h>

#include "ControlDrawing.h"
#include "HouseCheck.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "contaminants/ControlNode.h"
#include "core/MsgBox.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/PrjWorld.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/CtrlDelete.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/DelDraw.h"
#include "zaroredaz/Walldraw.h"
#include "zaroredaz/Walls.h"

namespace {

struct ControlLinks : HouseCheck {
    void SetUp() override {
        HouseCheck::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(level_current, level_lowest);
    }
    // The drawing saved, then written by hand into "beside.prj" with node `number`'s key line
    // moved from `row` to `to_row` in its column `col`, and opened.
    void open_with_node_moved(int32_t number, int32_t col, int32_t row, int32_t to_row) {
        ASSERT_EQ(save_as("drawn.prj"), 0) << log.text();
        std::string text = text_of("drawn.prj");
        char from[40], to[40];
        std::snprintf(from, sizeof from, "\n 185 %3d %3d %3d\n", (int)col, (int)row, (int)number);
        std::snprintf(to, sizeof to, "\n 185 %3d %3d %3d\n", (int)col, (int)to_row, (int)number);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::strlen(from), to);
        write_text_file(dir.file("beside.prj"), text);
        ASSERT_EQ(open_file(dir.file("beside.prj")), 1) << log.text();
    }
};

// Path 5 stands on the outer wall of the ground level at row 5, column 33; a constant node
// below it at row 9 acts on it through a link straight up.
TEST_F(ControlLinks, ANodeLinkedToAPathKeepsItsControlThroughCheckSaveAndOpen) {
    ASSERT_EQ(icon_layer[5][33], CELL_PATH_SMALL);
    ASSERT_EQ(object_layer[5][33], 5);
    ASSERT_EQ(lay(9, 33, 9, 33), 0);  // a click places an undefined node
    EXPECT_EQ(link_layer[9][33], CELL_CONTROL_NODE);
    const int32_t n = define_node(9, 33, CTRL_SET);
    ASSERT_EQ(lay(9, 33, 5, 33), 0) << log.text();
    EXPECT_EQ(link_layer[8][33], CELL_LINK_V);
    EXPECT_EQ(link_layer[7][33], CELL_LINK_V);
    EXPECT_EQ(link_layer[6][33], CELL_ACTUATOR_UP);
    for (int32_t r = 6; r <= 8; r++) EXPECT_EQ(link_data_layer[r][33], n) << r;
    EXPECT_EQ(PthLst[5]->control, CtLst[n]);

    EXPECT_EQ(check_building(1), 0) << log.text();
    EXPECT_TRUE(problems().empty());
    EXPECT_EQ(PthLst[5]->control, CtLst[1]);
    ASSERT_EQ(save_as("linked.prj"), 0) << log.text();
    EXPECT_NE(text_of("linked.prj").find("   5    0  -1   3   5   0   0   0   1   1"), std::string::npos)
        << text_of("linked.prj");

    // Opened again: the runs rebuilt by the load carry the node's number, and the check passes.
    ASSERT_EQ(open_file(dir.file("linked.prj")), 1) << log.text();
    EXPECT_EQ(link_data_layer[7][33], 1);
    EXPECT_EQ(link_data_layer[8][33], 1);
    ASSERT_NE(PthLst[5]->control, nullptr);
    EXPECT_EQ(PthLst[5]->control->number, 1);
    EXPECT_EQ(check_building(1), 0) << log.text();
    EXPECT_TRUE(problems().empty());
    ASSERT_EQ(save_as("again.prj"), 0);
    EXPECT_EQ(text_of("linked.prj"), text_of("again.prj"));
    EXPECT_EQ(errors(), 0) << log.text();
}

// A written file whose node stands right below the arrow into path 5, no link cell between (a
// link Draw Links would refuse as too short): the open draws it linked and takes the path's
// control from the file; Run Simulation's check traces the same link from the node and keeps the
// control, with no problem and no message; the save after it writes the control.
TEST_F(ControlLinks, ANodeRightBesideItsArrowKeepsThePathsControlThroughTheCheck) {
    ASSERT_EQ(lay(9, 33, 9, 33), 0);
    define_node(9, 33, CTRL_SET);
    ASSERT_EQ(lay(9, 33, 5, 33), 0) << log.text();
    open_with_node_moved(1, 33, 9, 7);
    if (HasFatalFailure()) return;
    EXPECT_EQ(link_layer[7][33], CELL_CONTROL_NODE);
    EXPECT_EQ(link_layer[6][33], CELL_ACTUATOR_UP);
    EXPECT_EQ(link_data_layer[6][33], 1);
    ASSERT_NE(PthLst[5]->control, nullptr);
    EXPECT_EQ(PthLst[5]->control->number, 1);
    EXPECT_EQ(errors(), 0) << log.text();

    EXPECT_EQ(check_building(1), 0) << log.text();
    EXPECT_TRUE(problems().empty());
    ASSERT_NE(PthLst[5]->control, nullptr);
    EXPECT_EQ(PthLst[5]->control->number, 1);
    ASSERT_EQ(save_as("checked.prj"), 0) << log.text();
    EXPECT_NE(text_of("checked.prj").find("   5    0  -1   3   5   0   0   0   1   1"), std::string::npos)
        << text_of("checked.prj");
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(ControlLinks, ALinkIntoANodeBecomesItsInputAndSurvivesTheCheck) {
    ASSERT_EQ(lay(12, 36, 12, 36), 0);
    const int32_t source = define_node(12, 36, CTRL_SET);
    ASSERT_EQ(lay(18, 36, 18, 36), 0);
    const int32_t target = define_node(18, 36, CTRL_PAS);
    ASSERT_EQ(lay(12, 36, 18, 36), 0) << log.text();
    EXPECT_EQ(link_layer[17][36], CELL_ACTUATOR_DOWN);
    EXPECT_EQ(CtLst[target]->input1, CtLst[source]);
    EXPECT_EQ(check_building(1), 0) << log.text();
    ASSERT_EQ(save_as("chain.prj"), 0);
    ASSERT_EQ(open_file(dir.file("chain.prj")), 1) << log.text();
    ASSERT_EQ(control_node_count, 2);
    EXPECT_EQ(CtLst[2]->input1, CtLst[1]);
    EXPECT_EQ(check_building(1), 0) << log.text();
    EXPECT_EQ(CtLst[2]->input1, CtLst[1]);

    // Written by hand with the feeding node right beside the arrow: the input survives the check.
    open_with_node_moved(1, 36, 12, 16);
    if (HasFatalFailure()) return;
    EXPECT_EQ(link_layer[17][36], CELL_ACTUATOR_DOWN);
    EXPECT_EQ(CtLst[2]->input1, CtLst[1]);
    EXPECT_EQ(check_building(1), 0) << log.text();
    EXPECT_TRUE(problems().empty());
    EXPECT_EQ(CtLst[2]->input1, CtLst[1]);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(ControlLinks, NodeNamesAreUniqueAndReadBackFromTheFile) {
    ASSERT_EQ(lay(12, 36, 12, 36), 0);
    const int32_t n = define_node(12, 36, CTRL_SET);
    std::snprintf(CtLst[n]->name, sizeof CtLst[n]->name, "fan");
    struct Case {
        const char* typed;
        int accepted;
        const char* kept;  // the name after the test
    };
    const Case cases[] = {
        {"", 1, "<none>"},     {"<none>", 1, "<none>"}, {"fan2", 1, "fan2"},
        {"fan", 0, "fan"},     {"a b", 0, "a b"},       {"a,b", 0, "a,b"},
        {"!cut", 0, "!cut"},   {"*cut", 0, "*cut"},
    };
    ControlNode other;
    control_node_init(&other, CTRL_PAS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        char name[16];
        std::snprintf(name, sizeof name, "%s", c.typed);
        EXPECT_EQ(control_name_check(name, &other), c.accepted);
        EXPECT_STREQ(name, c.kept);
    }
    // The node itself may keep its own name.
    char own[16] = "fan";
    EXPECT_EQ(control_name_check(own, CtLst[n]), 1);
}

TEST_F(ControlLinks, LayingRefusesWhatThePartsForbid) {
    struct Case {
        const char* what;
        int32_t r0, c0, r1, c1;
        const char* message;  // "" for a silent refusal
    };
    // Path 6's icon is at (9, 25), zone 3's at (9, 31); the outer wall runs along row 5.
    const Case cases[] = {
        {"two cells", 14, 36, 14, 37, "Need longer link to show link icons"},
        {"three cells", 14, 36, 14, 38, "Need longer link to show link icons"},
        {"path icon to zone icon", 9, 25, 9, 31, "May not link two non-control icons"},
        {"start on a wall", 5, 30, 9, 30, "Invalid control position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(lay(c.r0, c.c0, c.r1, c.c1), 1);
        EXPECT_TRUE(logged(c.message)) << log.text();
        for (int32_t r = 1; r < grid_rows - 1; r++)
            for (int32_t k = 1; k < grid_cols - 1; k++) ASSERT_EQ(link_layer[r][k], 0) << r << " " << k;
    }
}

TEST_F(ControlLinks, ALinkThatTurnsBesideItsIconIsRefused) {
    // From zone 3's icon right one cell, then down: the turn is next to the sensed icon.
    sketch_marks_reset();
    box_min_row = box_max_row = 9;
    box_min_col = box_max_col = 31;
    for (auto cell : std::vector<std::pair<int32_t, int32_t>>{{9, 31}, {9, 32}, {10, 32}, {11, 32}, {12, 32}, {13, 32}}) {
        sketch_cell_mark(cell.first, cell.second, color_draw_line);
        sketch_box_add(cell.first, cell.second);
    }
    EXPECT_EQ(ctrl_link_lay(9, 31, 13, 32), 1);
    EXPECT_TRUE(logged("Link may not turn next to sensed icon")) << log.text();
}

TEST_F(ControlLinks, ASensorLinkCrossesAnotherLinkAndBothKeepTheirNumbers) {
    // A node at (14, 36) feeds a node at (14, 44); a sensor link from zone 3's icon crosses
    // that link on its way down.
    ASSERT_EQ(lay(14, 36, 14, 36), 0);
    const int32_t a = define_node(14, 36, CTRL_SET);
    ASSERT_EQ(lay(14, 44, 14, 44), 0);
    define_node(14, 44, CTRL_PAS);
    ASSERT_EQ(lay(14, 36, 14, 44), 0) << log.text();
    EXPECT_EQ(link_layer[14][40], CELL_LINK_H);
    // A sensor link from a zone icon down across it to a new node.
    ASSERT_EQ(icon_layer[9][31], CELL_ZONE);
    sketch_marks_reset();
    box_min_row = box_max_row = 9;
    box_min_col = box_max_col = 31;
    const std::vector<std::pair<int32_t, int32_t>> cells = {{9, 31},  {10, 31}, {11, 31}, {12, 31}, {13, 31},
                                                            {13, 32}, {13, 33}, {13, 34}, {13, 35}, {13, 36},
                                                            {13, 37}, {13, 38}, {13, 39}, {13, 40}, {14, 40},
                                                            {15, 40}, {16, 40}, {17, 40}};
    for (auto cell : cells) {
        sketch_cell_mark(cell.first, cell.second, color_draw_line);
        sketch_box_add(cell.first, cell.second);
    }
    ASSERT_EQ(ctrl_link_lay(9, 31, 17, 40), 0) << log.text();
    EXPECT_EQ(link_layer[10][31], CELL_SENSOR_UP);
    EXPECT_EQ(link_layer[14][40], CELL_LINK_CROSS);
    EXPECT_EQ(link_layer[17][40], CELL_CONTROL_NODE);
    EXPECT_EQ(link_layer[16][40], CELL_ACTUATOR_DOWN);
    sketch_marks_reset();
    // Stored and loaded: the horizontal link's cells still carry node a beside the crossing.
    sketch_layers_store(level_current);
    sketch_level_load(level_current, 0);
    EXPECT_EQ(link_data_layer[14][39], a);
    EXPECT_EQ(link_data_layer[14][41], a);
    EXPECT_EQ(link_layer[14][40], CELL_LINK_CROSS);
    EXPECT_EQ(errors(), 0) << log.text();
}

// A constant node at (9, 33) acting on path 5 (as in the first test) and a second network: a
// constant node at (14, 36) feeding a pass node at (14, 44) across which a sensor link from
// zone 3 runs to a node at (17, 40).
struct ControlDeletion : ControlLinks {
    int32_t set_node = 0, a = 0, b = 0;
    void SetUp() override {
        ControlLinks::SetUp();
        ASSERT_EQ(lay(9, 33, 9, 33), 0);
        set_node = define_node(9, 33, CTRL_SET);
        ASSERT_EQ(lay(9, 33, 5, 33), 0);
        ASSERT_EQ(lay(14, 36, 14, 36), 0);
        a = define_node(14, 36, CTRL_SET);
        ASSERT_EQ(lay(14, 44, 14, 44), 0);
        b = define_node(14, 44, CTRL_PAS);
        ASSERT_EQ(lay(14, 36, 14, 44), 0);
        sketch_marks_reset();
        box_min_row = box_max_row = 9;
        box_min_col = box_max_col = 31;
        auto mark = [](int32_t r, int32_t c) {
            sketch_cell_mark(r, c, color_draw_line);
            sketch_box_add(r, c);
        };
        for (int32_t r = 9; r <= 13; r++) mark(r, 31);
        for (int32_t c = 32; c <= 40; c++) mark(13, c);
        for (int32_t r = 14; r <= 17; r++) mark(r, 40);
        ASSERT_EQ(ctrl_link_lay(9, 31, 17, 40), 0) << log.text();
        sketch_marks_reset();
        ASSERT_EQ(link_layer[14][40], CELL_LINK_CROSS);
        message_box_reset();
    }
    static int links_on_row(int32_t row, int32_t c0, int32_t c1) {
        int n = 0;
        for (int32_t c = c0; c <= c1; c++) n += link_layer[row][c] != 0;
        return n;
    }
};

TEST_F(ControlDeletion, DeletingOneLinkOfACrossingLeavesTheOtherWhole) {
    cursor_row = 15, cursor_col = 40;  // on the sensor link below the crossing
    message_box_script({ANSWER_YES});
    ctrl_node_delete_at_cursor(1);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "Delete this control link?");
    EXPECT_EQ(link_layer[14][40], CELL_LINK_H);
    EXPECT_EQ(link_data_layer[14][40], a);
    EXPECT_EQ(links_on_row(14, 37, 43), 7);
    EXPECT_EQ(link_layer[15][40], 0);
    EXPECT_EQ(link_layer[10][31], 0);  // the sensor glyph went with its link
    // The undefined node at its end had no other link: it went too.
    EXPECT_EQ(link_layer[17][40], 0);
    EXPECT_EQ(CtLst[b]->input1, CtLst[a]);
}

TEST_F(ControlDeletion, DeletingANodeUnlinksItsTargetAndAnsweringNoChangesNothing) {
    cursor_row = 9, cursor_col = 33;
    message_box_script({ANSWER_NO, ANSWER_NO});
    ctrl_node_delete_at_cursor(1);
    EXPECT_EQ(link_layer[9][33], CELL_CONTROL_NODE);
    EXPECT_EQ(PthLst[5]->control, CtLst[set_node]);
    message_box_script({ANSWER_NO, ANSWER_YES});
    ctrl_node_delete_at_cursor(1);
    for (int32_t r = 6; r <= 9; r++) EXPECT_EQ(link_layer[r][33], 0) << r;
    EXPECT_EQ(PthLst[5]->control, nullptr);
    EXPECT_EQ(CtLst[set_node], nullptr);
}

TEST_F(ControlDeletion, UndefiningANodeKeepsItsLinksDrawnWithoutNumbers) {
    cursor_row = 14, cursor_col = 36;
    message_box_script({ANSWER_YES});
    ctrl_node_delete_at_cursor(1);
    EXPECT_EQ(link_layer[14][36], CELL_CONTROL_NODE);
    EXPECT_EQ(link_data_layer[14][36], 0);
    EXPECT_EQ(link_layer[14][37], CELL_LINK_H_KEY);
    EXPECT_EQ(link_data_layer[14][38], 0);
    EXPECT_EQ(link_layer[14][43], CELL_ACTUATOR_RIGHT);
    EXPECT_EQ(CtLst[b]->input1, nullptr);
    // The crossing takes the sensor link's number: none, as its glyph is undefined.
    EXPECT_EQ(link_layer[14][40], CELL_LINK_CROSS);
    ASSERT_EQ(save_as("undefined.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("undefined.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(ControlDeletion, TheRegionDeletionsControlChoiceKeepsNodesFedFromOutside) {
    // A box around the second network's pass node only: its input comes from outside.
    delete_control = 1;
    int32_t position = level_count - level_current->number;
    deletion_levels = &position;
    deletion_level_count = 1;
    ASSERT_TRUE(region_box_valid(12, 42, 16, 46));
    region_mark_box(12, 42, 16, 46);
    region_delete_icons();
    EXPECT_EQ(link_layer[14][44], CELL_CONTROL_NODE);
    EXPECT_NE(CtLst[b], nullptr);
    // Around the constant node at (9, 33): it goes with its link and path 5 loses its control.
    region_mark_box(8, 32, 10, 34);
    region_delete_icons();
    EXPECT_EQ(link_layer[9][33], 0);
    EXPECT_EQ(PthLst[5]->control, nullptr);
    deletion_levels = nullptr;
    deletion_reset();
}

}  // namespace

namespace {

TEST_F(ControlDeletion, DeleteNetworkTakesEveryCellNodeAndControlOfTheNetwork) {
    cursor_row = 9, cursor_col = 33;
    control_network_delete();
    for (int32_t r = 6; r <= 9; r++) EXPECT_EQ(link_layer[r][33], 0) << r;
    EXPECT_EQ(PthLst[5]->control, nullptr);
    EXPECT_EQ(CtLst[set_node], nullptr);
    EXPECT_EQ(link_layer[14][36], CELL_CONTROL_NODE);  // another network stays

    // Through the crossing the sensor's link belongs to the same network as a and b.
    cursor_row = 14, cursor_col = 36;
    control_network_delete();
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_EQ(links_on_row(14, 30, 50), 0);
    EXPECT_EQ(link_layer[10][31], 0);
    EXPECT_EQ(link_layer[17][40], 0);
    EXPECT_EQ(CtLst[a], nullptr);
    EXPECT_EQ(CtLst[b], nullptr);
    ASSERT_EQ(save_as("gone.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("gone.prj")), 1) << log.text();
    EXPECT_EQ(control_node_count, 0);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(ControlDeletion, DeleteNetworkAsksOnceAboutThePhantomsOfItsNodes) {
    std::snprintf(CtLst[a]->name, sizeof CtLst[a]->name, "a");
    for (int32_t col : {30, 46}) {
        link_layer[20][col] = CELL_PHANTOM_NODE;
        link_data_layer[20][col] = a;
        CtLst[a]->phantom_count++;
    }
    // No: the phantoms are undefined, not deleted.
    message_box_script({ANSWER_NO});
    cursor_row = 14, cursor_col = 36;
    control_network_delete();
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_NE(message_box_history()[0].text.find("Do you want to delete the control networks that have phantoms"),
              std::string::npos);
    for (int32_t col : {30, 46}) {
        EXPECT_EQ(link_layer[20][col], CELL_CONTROL_NODE) << col;
        EXPECT_EQ(link_data_layer[20][col], 0) << col;
    }
    ASSERT_EQ(save_as("undefined.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("undefined.prj")), 1) << log.text();
}

TEST_F(ControlDeletion, DeleteNetworkWithYesTakesThePhantomsToo) {
    std::snprintf(CtLst[a]->name, sizeof CtLst[a]->name, "a");
    link_layer[20][30] = CELL_PHANTOM_NODE;
    link_data_layer[20][30] = a;
    CtLst[a]->phantom_count = 1;
    message_box_script({ANSWER_YES});
    cursor_row = 14, cursor_col = 36;
    control_network_delete();
    EXPECT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(link_layer[20][30], 0);
    ASSERT_EQ(save_as("both.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("both.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
}

}  // namespace
