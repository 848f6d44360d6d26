// Super-element editing and super nodes in the main window, in-process under Wine: the
// Control Super Elements window opened by its command with the reduced menu and accelerators
// and left with the building's menus, accelerators and view exactly as before; an element
// drawn, named, given its input and output sub-nodes and checked; a super node made through
// the chooser and the Super Node window, its super phantom set, the check passed, the file
// saved and opened again; a phantom of a previewed element refused, a failed check shown.
#include "ControlDrawing.h"
#include "TestSupport.h"
#include "WindowShot.h"
#include "WindowStateReset.h"
#include "WindowSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VORODID.h"
#include "app/AppMain.h"
#include "app/WndProc.h"
#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "contaminants/ui/CtrlDlg.h"
#include "contaminants/ui/SuperDlg.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "elemdlg/ElemDlgWorld.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/Paths.h"
#include "project/PrjSave.h"
#include "project/Prjinout.h"
#include "shell/Config.h"
#include "shell/DisplayMode.h"
#include "shell/Startup.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/SuperNodes.h"
#include "zaroredaz/Walldraw.h"
#include "zaroredaz/Walls.h"
#include "zaroredaz/ui/SketchWindow.h"

namespace {

std::string text_of(HWND d, int id) {
    char t[300] = "";
    GetDlgItemTextA(d, id, t, sizeof t);
    return t;
}

void combo_pick(HWND d, int id, const char* name) {
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, CBN_DROPDOWN), (LPARAM)GetDlgItem(d, id));
    SendDlgItemMessageA(d, id, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)name);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)GetDlgItem(d, id));
}

bool grayed(HMENU menu, UINT id, UINT by = MF_BYCOMMAND) {
    return (GetMenuState(menu, id, by) & MF_GRAYED) != 0;
}

struct SuperDlg : ::testing::Test {
    ReporterReset reporter;
    TempDir dir;
    FILE* saved_log = log_file;
    HWND window = nullptr;

    SuperDlg() {
        classes_register();
        window_state_reset_all();
        data_folder_set(dir.path);
        log_file = std::fopen(dir.file("VOZORAR2.log").c_str(), "w");
        std::snprintf(project_temp_path, sizeof project_temp_path, "%s", dir.file("PROJECT.TMP").c_str());
        std::snprintf(project_backup_path, sizeof project_backup_path, "%s", dir.file("PROJECT.BKP").c_str());
        const std::string house = std::string(VORODID_FIXTURES) + "/property/start.prj";
        EXPECT_EQ(main_window_create(module(), SW_HIDE, house.c_str()), 1);
        window = main_window;
        accelerators = LoadAcceleratorsA(module(), "VOZORAR2");
        pump();
        message_box_history().clear();
        elemdlg::scripted_dialogs_begin();
    }
    ~SuperDlg() override {
        elemdlg::scripted_dialogs_end();
        super_editing_end();
        project_modified = data_changed = 0;
        if (IsWindow(window)) SendMessageA(window, WM_CLOSE, 0, 0);
        pump();
        if (IsWindow(window)) DestroyWindow(window);
        pump();
        if (log_file) std::fclose(log_file);
        log_file = saved_log;
        project_free_all();
        window_state_reset_all();
    }
    void command(int id) { SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Shows the frame for a picture when one is asked for.
    void frame_shot() {
        if (std::getenv("VORODID_SUPER_SHOTS")) ShowWindow(window, SW_SHOWNORMAL);
    }
    static void then(Script s) { elemdlg::scripts().push_back(std::move(s)); }
    std::string log_text() {
        std::fflush(log_file);
        return read_text_file(dir.file("VOZORAR2.log"));
    }
    int save_as(const std::string& name) {
        std::snprintf(project_path, sizeof project_path, "%s", dir.file(name).c_str());
        return project_pack_and_save();
    }
    int open_file(const std::string& name) {
        project_new_model();
        std::snprintf(project_path, sizeof project_path, "%s", dir.file(name).c_str());
        return project_open_model();
    }
    // A node made at the cursor cell through the chooser and the kind's dialog (OK).
    int32_t node_at(int32_t row, int32_t col, int kind, const char* name) {
        EXPECT_EQ(lay(row, col, row, col), 0);
        cursor_row = row;
        cursor_col = col;
        then([kind](HWND d) {
            choose(d, IDC_CTRL_TYPE_FIRST, IDC_CTRL_TYPE_LAST, IDC_CTRL_TYPE_FIRST + kind);
            ok(d);
        });
        if (kind != CTRL_SNS)
            then([name](HWND d) {
                if (name) SetDlgItemTextA(d, IDC_CTRL_NAME, name);
                ok(d);
            });
        control_cell_open(window);
        return link_data_layer[row][col];
    }
    // Draws element content in the open Control Super Elements window: "in" (modifier) at
    // (10,10) into "out" (add) at (10,20) from the west, a super phantom at (20,20) from below.
    void draw_element(HWND d) {
        node_at(10, 10, CTRL_MOD, "in");
        node_at(10, 20, CTRL_ADD, "out");
        node_at(20, 20, CTRL_SNS, nullptr);  // the phantom button: a super phantom here
        EXPECT_EQ(lay(10, 10, 10, 20), 0) << log_text();
        EXPECT_EQ(lay(20, 20, 10, 20), 0) << log_text();
        combo_pick(d, IDC_SE_INPUT, "in");
        combo_pick(d, IDC_SE_OUTPUT, "out");
    }
};

TEST_F(SuperDlg, EditingSuperElementsSwapsTheMenusAndRestoresTheBuildingExactly) {
    HMENU menu = GetMenu(window);
    HACCEL keys = accelerators;
    SendMessageA(window, WM_INITMENU, (WPARAM)menu, 0);
    EXPECT_FALSE(grayed(menu, IDM_SUPER_ELEMENTS));
    const int32_t rows = grid_rows, cols = grid_cols, cell = cell_size;
    Level* level = level_current;
    cursor_row = 7;
    cursor_col = 12;
    const CellCode path = icon_layer[5][33];
    const int32_t links_shown = show_control_links;

    frame_shot();
    command(IDM_SUPER_ELEMENTS);
    HWND d = super_elements_window;
    ASSERT_TRUE(d);
    window_shot(d, "VORODID_SUPER_SHOTS");
    EXPECT_EQ(super_node_mode, 2);
    EXPECT_EQ(super_node_sketch, 1);
    EXPECT_EQ(show_control_links, 1);
    EXPECT_NE(GetMenu(window), menu);
    EXPECT_TRUE(grayed(GetMenu(window), 0, MF_BYPOSITION));  // File
    EXPECT_FALSE(grayed(GetMenu(window), IDM_SUPER_ELEMENTS));
    EXPECT_NE(accelerators, keys);
    EXPECT_EQ(grid_rows, SUPER_PAD_ROWS);
    EXPECT_EQ(grid_cols, SUPER_PAD_COLS);
    EXPECT_EQ(cursor_row, 1);
    ASSERT_TRUE(super_element_list);
    EXPECT_STREQ(super_element_list->name, "SE_1");
    EXPECT_EQ(combo_text(d, IDC_SE_ELEMENT), "SE_1");
    EXPECT_EQ(text_of(d, IDC_SE_DEFINED), "NO");
    EXPECT_EQ(std::string(super_caption), "Super Element: SE_1");

    // The command again leaves as OK does.
    command(IDM_SUPER_ELEMENTS);
    EXPECT_EQ(super_elements_window, nullptr);
    EXPECT_FALSE(IsWindow(d));
    EXPECT_EQ(GetMenu(window), menu);
    EXPECT_EQ(accelerators, keys);
    EXPECT_EQ(super_node_mode, 0);
    EXPECT_EQ(super_node_sketch, 0);
    EXPECT_EQ(show_control_links, links_shown);
    EXPECT_EQ(grid_rows, rows);
    EXPECT_EQ(grid_cols, cols);
    EXPECT_EQ(cell_size, cell);
    EXPECT_EQ(cursor_row, 7);
    EXPECT_EQ(cursor_col, 12);
    EXPECT_EQ(level_current, level);
    EXPECT_EQ(icon_layer[5][33], path);
    EXPECT_EQ(control_list_active, &CtLst);

    // Closing the main window while an element is edited first shows the building again, so
    // that the save asked for stores the building's levels.
    command(IDM_SUPER_ELEMENTS);
    ASSERT_TRUE(super_elements_window);
    super_editing_end();
    EXPECT_EQ(super_elements_window, nullptr);
    EXPECT_EQ(GetMenu(window), menu);
    EXPECT_EQ(accelerators, keys);
    EXPECT_EQ(grid_rows, rows);
    EXPECT_EQ(icon_layer[5][33], path);
    ASSERT_EQ(save_as("empty.prj"), 0) << log_text();
    ASSERT_EQ(open_file("empty.prj"), 1) << log_text();
    EXPECT_EQ(errors(), 0) << log_text();
}

TEST_F(SuperDlg, AnElementIsDrawnNamedCheckedAndKeptByTheFile) {
    command(IDM_SUPER_ELEMENTS);
    HWND d = super_elements_window;
    ASSERT_TRUE(d);
    draw_element(d);
    SuperElement* e = super_element_list;
    ASSERT_EQ(e->count, 3);
    EXPECT_EQ(e->nodes[3]->kind, CTRL_SPH);
    EXPECT_STREQ(e->nodes[3]->description, "Super phantom");
    EXPECT_EQ(link_layer[20][20], CELL_PHANTOM_NODE);
    ASSERT_TRUE(e->input && e->output);
    EXPECT_STREQ(e->input->name, "in");
    EXPECT_STREQ(e->output->name, "out");
    EXPECT_EQ(link_layer[10][10], CELL_SUBNODE_IN);
    EXPECT_EQ(link_layer[10][20], CELL_SUBNODE_OUT);

    // The output sub-node is refused as input and the input choice comes back.
    combo_pick(d, IDC_SE_INPUT, "out");
    EXPECT_NE(log_text().find("Input and Output subnodes must be different."), std::string::npos);
    EXPECT_EQ(combo_text(d, IDC_SE_INPUT), "in");
    EXPECT_STREQ(e->input->name, "in");

    click(d, IDC_SE_CHECK);
    EXPECT_EQ(text_of(d, IDC_SE_DEFINED), "YES") << log_text();
    EXPECT_TRUE(e->flags & SUPER_FLAG_DEFINED);

    SetDlgItemTextA(d, IDC_SE_NAME, "a b");
    click(d, IDC_SE_RENAME);
    EXPECT_EQ(text_of(d, IDC_SE_NAME), "SE_1");
    SetDlgItemTextA(d, IDC_SE_NAME, "mixer");
    click(d, IDC_SE_RENAME);
    EXPECT_STREQ(e->name, "mixer");
    SetDlgItemTextA(d, IDC_SE_DESCRIPTION, "adds a phantom to the input");

    // A second element starts empty; going back shows the first one's drawing.
    click(d, IDC_SE_NEW);
    // Numbered after the elements the project declared (none): "SE_1" is free again.
    EXPECT_EQ(combo_text(d, IDC_SE_ELEMENT), "SE_1");
    EXPECT_EQ(link_layer[10][20], 0);
    EXPECT_EQ(text_of(d, IDC_SE_DEFINED), "NO");
    SendDlgItemMessageA(d, IDC_SE_ELEMENT, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"mixer");
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_SE_ELEMENT, CBN_SELCHANGE), (LPARAM)GetDlgItem(d, IDC_SE_ELEMENT));
    EXPECT_EQ(link_layer[10][20], CELL_SUBNODE_OUT);
    EXPECT_EQ(text_of(d, IDC_SE_DESCRIPTION), "adds a phantom to the input");
    ok(d);
    EXPECT_EQ(super_elements_window, nullptr);

    error_report(ERR_COUNT_RESET, "", 0, "");
    ASSERT_EQ(check_building(1), 0) << log_text();
    ASSERT_EQ(save_as("elements.prj"), 0) << log_text();
    ASSERT_EQ(open_file("elements.prj"), 1) << log_text();
    SuperElement* read = elmt_find_quiet(super_element_list, "mixer");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count, 3);
    EXPECT_TRUE(read->flags & SUPER_FLAG_DEFINED);
    ASSERT_TRUE(read->output);
    EXPECT_STREQ(read->output->name, "out");
    EXPECT_STREQ(read->description, "adds a phantom to the input");
    EXPECT_EQ(errors(), 0) << log_text();
}

// While a new super node previews its element, a double click on a super phantom asks for
// the super node to be made first and opens nothing.
TEST_F(SuperDlg, APreviewedPhantomAsksForTheSuperElementFirst) {
    command(IDM_SUPER_ELEMENTS);
    HWND d = super_elements_window;
    ASSERT_TRUE(d);
    draw_element(d);
    click(d, IDC_SE_CHECK);
    ok(d);
    ASSERT_EQ(lay(9, 33, 9, 33), 0);
    cursor_row = 9;
    cursor_col = 33;
    then([](HWND c) {
        choose(c, IDC_CTRL_TYPE_FIRST, IDC_CTRL_TYPE_LAST, IDC_CTRL_TYPE_FIRST + CTRL_SUP);
        ok(c);
    });
    control_cell_open(window);
    HWND s = super_node_window;
    ASSERT_TRUE(s);
    ASSERT_EQ(super_node_mode, 2);
    ASSERT_EQ(link_layer[20][20], CELL_PHANTOM_NODE);
    cursor_row = cursor_col = 20;
    control_cell_open(window);
    EXPECT_EQ(elemdlg::unscripted(), 0);
    EXPECT_NE(log_text().find("You must set the Super Element before defining the Phantom node."),
              std::string::npos);
    ControlNode* phantom = super_element_list->nodes[link_data_layer[20][20]];
    EXPECT_EQ(phantom->input1, nullptr);
    cancel(s);
    EXPECT_EQ(super_node_window, nullptr);
}

// A failed Check Element moves the cursor to the problem's cell, marks it and scrolls the view
// to it.
TEST_F(SuperDlg, AFailedCheckElementShowsTheProblemsCell) {
    RECT frame{0, 0, 300, 260};
    AdjustWindowRect(&frame, GetWindowLongA(window, GWL_STYLE), TRUE);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    command(IDM_SUPER_ELEMENTS);
    HWND d = super_elements_window;
    ASSERT_TRUE(d);
    // An adding node far down the pad, neither of its two inputs linked.
    node_at(50, 60, CTRL_ADD, "far");
    cursor_row = cursor_col = 1;
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(300, 260));
    ASSERT_LT(view_cols, 60);
    ASSERT_LT(view_rows, 50);
    ASSERT_EQ(view_col, 0);
    ASSERT_EQ(view_row, 0);
    click(d, IDC_SE_CHECK);
    EXPECT_NE(log_text().find("Incorrect number of inputs to control"), std::string::npos);
    EXPECT_EQ(text_of(d, IDC_SE_DEFINED), "NO");
    EXPECT_EQ(cursor_row, 50);
    EXPECT_EQ(cursor_col, 60);
    EXPECT_EQ(color_layer[50][60], (uint8_t)color_errors);
    EXPECT_GT(cursor_col - view_col, 0);
    EXPECT_LT(cursor_col - view_col, view_cols - 1);
    EXPECT_GT(cursor_row - view_row, 0);
    EXPECT_LT(cursor_row - view_row, view_rows - 1);
    EXPECT_EQ(GetScrollPos(zaroredaz_window, SB_HORZ), view_col);
    EXPECT_EQ(GetScrollPos(zaroredaz_window, SB_VERT), view_row);
    ok(d);
}

TEST_F(SuperDlg, ASuperNodeIsMadeItsPhantomSetAndTheFileReopens) {
    // A named building node for the phantom to stand for.
    node_at(12, 33, CTRL_SET, "source");
    command(IDM_SUPER_ELEMENTS);
    HWND d = super_elements_window;
    ASSERT_TRUE(d);
    draw_element(d);
    click(d, IDC_SE_CHECK);
    ok(d);
    HMENU menu = GetMenu(window);
    HACCEL keys = accelerators;

    // A new super node closed before it is created leaves nothing.
    ASSERT_EQ(lay(9, 33, 9, 33), 0);
    cursor_row = 9;
    cursor_col = 33;
    then([](HWND c) {
        choose(c, IDC_CTRL_TYPE_FIRST, IDC_CTRL_TYPE_LAST, IDC_CTRL_TYPE_FIRST + CTRL_SUP);
        ok(c);
    });
    control_cell_open(window);
    HWND s = super_node_window;
    ASSERT_TRUE(s);
    EXPECT_NE(GetMenu(window), menu);
    EXPECT_EQ(grid_rows, SUPER_PAD_ROWS);
    EXPECT_EQ(link_layer[10][20], CELL_SUBNODE_OUT);  // the element previewed
    EXPECT_TRUE(enabled(s, IDC_SN_CREATE));
    cancel(s);
    EXPECT_EQ(super_node_window, nullptr);
    EXPECT_EQ(GetMenu(window), menu);
    EXPECT_EQ(accelerators, keys);
    EXPECT_EQ(link_layer[9][33], CELL_CONTROL_NODE);
    EXPECT_EQ(link_data_layer[9][33], 0);
    EXPECT_EQ(super_element_list->use_count, 0);

    // Made for real: created, named, its phantom set, OK.
    then([](HWND c) {
        choose(c, IDC_CTRL_TYPE_FIRST, IDC_CTRL_TYPE_LAST, IDC_CTRL_TYPE_FIRST + CTRL_SUP);
        ok(c);
    });
    control_cell_open(window);
    s = super_node_window;
    ASSERT_TRUE(s);
    EXPECT_TRUE(enabled(s, IDC_SN_CREATE));
    frame_shot();
    window_shot(s, "VORODID_SUPER_SHOTS");
    SetDlgItemTextA(s, IDC_SN_NAME, "mix1");
    click(s, IDC_SN_CREATE);
    EXPECT_FALSE(enabled(s, IDC_SN_CREATE));
    EXPECT_EQ(super_node_mode, 1);
    // Creating passes through the building's view; the level buttons stay off on the pad.
    EXPECT_FALSE(SendMessageA(toolbar, TB_ISBUTTONENABLED, IDTB_LEVEL_UP, 0));
    EXPECT_FALSE(SendMessageA(toolbar, TB_ISBUTTONENABLED, IDTB_SAVE_PROJECT, 0));
    EXPECT_EQ(grid_rows, SUPER_PAD_ROWS);
    EXPECT_EQ(std::string(super_caption), "Super Node: mix1");
    const int32_t n = control_node_count - 3;
    ControlSuperNodeData* sup = super_node_data(n);
    ASSERT_TRUE(sup);
    EXPECT_STREQ(CtLst[n]->name, "mix1");
    EXPECT_STREQ(sup->output_member->name, "mix1");
    EXPECT_EQ(super_element_list->use_count, 1);
    // The members are linked through the element's drawing.
    EXPECT_EQ(sup->output_member->input1, sup->input_member);
    EXPECT_EQ(sup->output_member->input2, sup->members[3]);

    // OK is refused while the phantom stands for nothing.
    ok(s);
    EXPECT_EQ(super_node_window, s);
    EXPECT_NE(log_text().find("Highlighted phantom nodes must be set"), std::string::npos);
    // A double click on the phantom chooses its building node.
    cursor_row = 20;
    cursor_col = 20;
    then([](HWND p) {
        SendDlgItemMessageA(p, IDC_PHANTOM_NODE, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"source");
        ok(p);
    });
    control_cell_open(window);
    ControlNode* source = CtLst[1];
    ASSERT_STREQ(source->name, "source");
    EXPECT_EQ(sup->members[3]->input1, source);
    EXPECT_EQ(source->phantom_count, 1);
    // The chooser is refused on the members' drawing.
    cursor_row = 30;
    cursor_col = 30;
    ok(s);
    EXPECT_EQ(super_node_window, nullptr);
    EXPECT_EQ(GetMenu(window), menu);
    EXPECT_EQ(accelerators, keys);
    EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONENABLED, IDTB_LEVEL_UP, 0));
    EXPECT_EQ(link_layer[9][33], CELL_SUPER_NODE);
    EXPECT_EQ(link_data_layer[9][33], n);

    // Linked to path 5 above it and fed by the constant below it.
    ASSERT_EQ(lay(9, 33, 5, 33), 0) << log_text();
    ASSERT_EQ(lay(12, 33, 9, 33), 0) << log_text();
    EXPECT_EQ(PthLst[5]->control, sup->output_member);
    EXPECT_EQ(CtLst[n]->input1, source);
    error_report(ERR_COUNT_RESET, "", 0, "");
    ASSERT_EQ(check_building(1), 0) << log_text();
    ASSERT_EQ(save_as("node.prj"), 0) << log_text();
    ASSERT_EQ(open_file("node.prj"), 1) << log_text();
    ASSERT_EQ(check_building(1), 0) << log_text();
    ASSERT_EQ(save_as("again.prj"), 0) << log_text();
    EXPECT_EQ(read_text_file(dir.file("node.prj")), read_text_file(dir.file("again.prj")));
    EXPECT_EQ(errors(), 0) << log_text();

    // Opening the super node again shows its members; its element cannot change.
    int32_t row = 0, col = 0;
    for (int32_t r = 1; r < grid_rows && !row; r++)
        for (int32_t c = 1; c < grid_cols; c++)
            if (link_layer[r][c] == CELL_SUPER_NODE) {
                row = r;
                col = c;
                break;
            }
    ASSERT_GT(row, 0);
    cursor_row = row;
    cursor_col = col;
    control_cell_open(window);
    s = super_node_window;
    ASSERT_TRUE(s);
    EXPECT_EQ(super_node_mode, 1);
    EXPECT_FALSE(enabled(s, IDC_SE_ELEMENT));
    EXPECT_FALSE(enabled(s, IDC_SN_CREATE));
    EXPECT_EQ(text_of(s, IDC_SN_NAME), "mix1");
    SetDlgItemTextA(s, IDC_SN_NAME, "renamed");
    cancel(s);
    EXPECT_STREQ(CtLst[link_data_layer[row][col]]->name, "mix1");
    EXPECT_EQ(super_node_window, nullptr);
    EXPECT_EQ(GetMenu(window), menu);
    EXPECT_EQ(cursor_row, row);

    // The element in use: no Delete key and no new sub-node, so every super node keeps one
    // member per sub-node.
    command(IDM_SUPER_ELEMENTS);
    ASSERT_TRUE(super_elements_window);
    ACCEL keys_now[16];
    const int n_keys = CopyAcceleratorTableA(accelerators, keys_now, 16);
    EXPECT_EQ(n_keys, 2);
    for (int k = 0; k < n_keys; k++) EXPECT_NE(keys_now[k].cmd, IDM_DELETE);
    const int32_t subnodes = super_element_list->count;
    ASSERT_EQ(lay(30, 30, 30, 30), 0);
    cursor_row = cursor_col = 30;
    control_cell_open(window);
    EXPECT_EQ(link_data_layer[30][30], 0);
    EXPECT_EQ(super_element_list->count, subnodes);
    EXPECT_NE(log_text().find("Super nodes use this Super Element"), std::string::npos);
    ok(super_elements_window);
    EXPECT_EQ(super_elements_window, nullptr);
    error_report(ERR_COUNT_RESET, "", 0, "");
    ASSERT_EQ(check_building(1), 0) << log_text() << (check_problems ? check_problems->text : "");
    ASSERT_EQ(save_as("used.prj"), 0) << log_text();
    ASSERT_EQ(open_file("used.prj"), 1) << log_text();
    EXPECT_EQ(errors(), 0) << log_text();
}

}  // namespace
