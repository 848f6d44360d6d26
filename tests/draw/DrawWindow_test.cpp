// The drawing tools driven through the main window and the ZaroreDaz by messages: boxes, walls
// and ducts drawn with clicks and cursor steps, the tool buttons, Draw Icon, Delete on walls
// and ducts, deletion by coordinates and by region with the options dialog, then the drawing
// saved and opened again.
#include "TestSupport.h"
#include "WindowShot.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VORODID.h"
#include "app/FileWindow.h"
#include "shell/MenuRules.h"
#include "app/MenuState.h"
#include "app/WndProc.h"
#include "contaminants/ControlNode.h"
#include "core/Error.h"
#include "core/Palette.h"
#include "shell/AppState.h"
#include "shell/Wutils.h"
#include "model/Control.h"
#include "model/DuctColor.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Notes.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/ui/Clipboard.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/DelDraw.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/ui/SketchWindow.h"

namespace {

int beeps = 0;
void beep_count() { ++beeps; }

// Holds the window on the screen when VORODID_DRAW_SHOTS is set.
void shot(HWND window, const char*) { window_shot(window, "VORODID_DRAW_SHOTS"); }

struct BeepsHeard {
    BeepsHeard() { message_box_set_unattended(false); }
    ~BeepsHeard() { message_box_set_unattended(true); }
};

struct DrawWindow : FileWindow {
    void SetUp() override {
        FileWindow::SetUp();
        deletion_reset();
        beeps = 0;
        message_beep_set_platform(beep_count);
        ASSERT_NE(zaroredaz_window, nullptr);
        ASSERT_EQ(view_row, 0);
        ASSERT_EQ(view_col, 0);
    }
    void TearDown() override {
        message_beep_set_platform(nullptr);
        deletion_reset();
        FileWindow::TearDown();
    }
    // A click on the cell (the view starts at the grid's corner).
    void click(int32_t row, int32_t col) {
        SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(col * cell_size + cell_size / 2, row * cell_size + cell_size / 2));
    }
    // The mouse moved onto the cell, as the system reports it.
    void move(int32_t row, int32_t col) {
        SendMessageA(zaroredaz_window, WM_MOUSEMOVE, 0,
                     MAKELPARAM(col * cell_size + cell_size / 2, row * cell_size + cell_size / 2));
    }
    void right_click() {
        SendMessageA(zaroredaz_window, WM_RBUTTONDOWN, MK_RBUTTON,
                     MAKELPARAM(cursor_col * cell_size + 1, cursor_row * cell_size + 1));
    }
    // Cursor steps as the arrow keys send them during a drag.
    void steps(int32_t code, int n) {
        for (int i = 0; i < n; ++i) SendMessageA(zaroredaz_window, SKETCH_CURSOR, code, drag_step);
    }
    bool pressed(int button) { return SendMessageA(toolbar, TB_ISBUTTONCHECKED, button, 0) != 0; }
    // A box from (r0, c0) to (r1, c1) with the Boxes tool, which stays on.
    void box(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
        if (!mode_draw_boxes) command(IDM_DRAW_BOXES);
        click(r0, c0);
        steps(r1 > r0 ? CURSOR_DOWN : CURSOR_UP, (r1 > r0 ? r1 - r0 : r0 - r1) / 2);
        steps(c1 > c0 ? CURSOR_RIGHT : CURSOR_LEFT, (c1 > c0 ? c1 - c0 : c0 - c1) / 2);
        click(r1, c1);
    }
    int32_t count_cells(CellCode** layer) {
        int32_t n = 0;
        for (int32_t r = 0; r < grid_rows; ++r)
            for (int32_t c = 0; c < grid_cols; ++c) n += layer[r][c] != 0;
        return n;
    }
};

TEST_F(DrawWindow, BoxesAndWallsDrawnWithTheMouse) {
    command(IDM_DRAW_BOXES);
    EXPECT_EQ(mode_draw_boxes, 1);
    EXPECT_TRUE(pressed(IDTB_DRAW_BOXES));
    // the start snaps to an odd cell; the drag goes two cells per step
    click(4, 4);
    EXPECT_EQ(sketch_dragging, 1);
    EXPECT_EQ(cursor_row, 5);
    EXPECT_EQ(cursor_col, 5);
    steps(CURSOR_RIGHT, 4);
    steps(CURSOR_DOWN, 3);
    EXPECT_EQ(cursor_col, 13);
    EXPECT_EQ(cursor_row, 11);
    EXPECT_EQ(count_cells(wall_layer), 0);  // only marked while dragging
    click(0, 0);  // a click on the border finishes where the cursor is
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(wall_layer[5][5], CELL_WALL_RD);
    EXPECT_EQ(wall_layer[11][13], CELL_WALL_UL);
    EXPECT_EQ(wall_layer[5][9], CELL_WALL_H);
    EXPECT_EQ(zone_layer[5][9], ZONE_WALL);
    EXPECT_EQ(zone_layer[8][8], 0);  // inside: no zone yet
    EXPECT_EQ(zone_layer[2][2], ZONE_AMBIENT);
    EXPECT_EQ(color_layer[5][9], (uint8_t)color_background);
    EXPECT_EQ(project_modified, 1);

    // Walls replaces Boxes in one step
    command(IDM_DRAW_WALLS);
    EXPECT_EQ(mode_draw_boxes, 0);
    EXPECT_EQ(mode_draw_walls, 1);
    EXPECT_FALSE(pressed(IDTB_DRAW_BOXES));
    EXPECT_TRUE(pressed(IDTB_DRAW_WALLS));
    // an inner wall from the top side to the bottom side
    click(5, 9);
    steps(CURSOR_DOWN, 3);
    click(0, 0);
    EXPECT_EQ(wall_layer[5][9], CELL_WALL_TEE_RDL);
    EXPECT_EQ(wall_layer[8][9], CELL_WALL_V);
    EXPECT_EQ(wall_layer[11][9], CELL_WALL_TEE_URL);

    // a lone wall is refused at the finish, which ends the drag; the tool stays on
    click(15, 5);
    steps(CURSOR_RIGHT, 2);
    click(0, 0);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(wall_layer[15][7], 0);
    EXPECT_EQ(color_layer[15][5], (uint8_t)color_background);
    EXPECT_NE(log.text().find("Invalid wall position(s)"), std::string::npos);
    EXPECT_EQ(mode_draw_walls, 1);
    // a right click during a drag cancels it
    click(15, 5);
    steps(CURSOR_RIGHT, 2);
    right_click();
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(mode_draw_walls, 1);
    EXPECT_EQ(color_layer[15][7], (uint8_t)color_background);
    // a right click without a drag leaves the tool
    right_click();
    EXPECT_EQ(mode_draw_walls, 0);
    EXPECT_FALSE(pressed(IDTB_DRAW_WALLS));
    EXPECT_EQ(wall_layer[15][7], 0);
}

// The text of a part of the status bar.
std::string status_part(int part) {
    char text[512] = "";
    SendMessageA(status_bar, SB_GETTEXTA, part, (LPARAM)text);
    return text;
}

// The colour drawn in the middle of a cell of the drawing.
COLORREF cell_pixel(int32_t row, int32_t col) {
    return GetPixel(sketch_dc, col * cell_size + cell_size / 2, row * cell_size + cell_size / 2);
}

// While "Invalid wall position(s)" is shown every invalid cell is drawn in the error colour,
// the cell under the cursor too.
std::vector<std::pair<int32_t, int32_t>> invalid_cells;
std::vector<COLORREF> drawn_at_message;
int record_invalid_cells(const char*, const char*, unsigned) {
    drawn_at_message.clear();
    for (auto [r, c] : invalid_cells) drawn_at_message.push_back(cell_pixel(r, c));
    window_shot(main_window, "VORODID_DRAW_SHOTS");
    return ANSWER_OK;
}

TEST_F(DrawWindow, EveryInvalidWallCellShowsWhileTheMessageIsUp) {
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    command(IDM_DRAW_WALLS);
    struct Case {
        const char* what;
        int32_t r0, c0, r1, c1;
        std::vector<std::pair<int32_t, int32_t>> invalid;
    } cases[] = {
        {"a lone straight wall", 15, 5, 15, 13, {{15, 5}, {15, 13}}},
        {"a lone corner", 21, 5, 27, 11, {{21, 5}, {27, 11}}},
    };
    // the reporter's box, as the editor shows it
    const int32_t mode = error_mode;
    error_mode = 2;
    message_box_set_unattended(false);
    message_box_set_platform(record_invalid_cells);
    for (const Case& k : cases) {
        invalid_cells = k.invalid;
        drawn_at_message.clear();
        click(k.r0, k.c0);
        ASSERT_EQ(sketch_dragging, 1) << k.what;
        move(k.r1, k.c0);
        move(k.r1, k.c1);
        ASSERT_EQ(cursor_row, k.r1) << k.what;
        ASSERT_EQ(cursor_col, k.c1) << k.what;
        click(k.r1, k.c1);
        ASSERT_EQ(drawn_at_message.size(), k.invalid.size()) << k.what;
        for (size_t i = 0; i < k.invalid.size(); ++i)
            EXPECT_EQ(drawn_at_message[i], (COLORREF)palette_color(color_errors))
                << k.what << ": cell " << k.invalid[i].first << ", " << k.invalid[i].second;
        EXPECT_EQ(wall_layer[k.r0][k.c0], 0) << k.what;
    }
    message_box_set_platform(nullptr);
    message_box_set_unattended(true);
    error_mode = mode;
}

// The right button that ends a tool leaves its name on the status line until the next click or
// key; the walls tool's first corner goes to the wall cell named in part 1.
TEST_F(DrawWindow, ARightClickThatEndsTheToolSaysSoOnTheStatusLine) {
    struct Case {
        int command;
        const char* note;
    } cases[] = {
        {IDM_DRAW_WALLS, " Draw Walls off"}, {IDM_DRAW_BOXES, " Draw Boxes off"},
        {IDM_DRAW_DUCTS, " Draw Ducts off"}, {IDM_DRAW_LINKS, " Draw Links off"},
    };
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    for (const Case& k : cases) {
        command(k.command);
        move(8, 8);
        right_click();
        EXPECT_FALSE(tool_mode_active()) << k.note;
        EXPECT_EQ(status_part(0), k.note);
        if (k.command == IDM_DRAW_WALLS) shot(window, "walls tool ended");
        // a repaint keeps it
        InvalidateRect(zaroredaz_window, nullptr, FALSE);
        UpdateWindow(zaroredaz_window);
        EXPECT_EQ(status_part(0), k.note);
        EXPECT_EQ(status_part(1), "Col 8, Row 8");
        // the next click describes the cell again
        click(8, 8);
        EXPECT_NE(status_part(0), k.note);
    }
    // Esc in a tool is the right button
    command(IDM_DRAW_WALLS);
    move(8, 8);
    SendMessageA(zaroredaz_window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(mode_draw_walls, 0);
    EXPECT_EQ(status_part(0), " Draw Walls off");

    // The first corner of a wall snaps to the odd cell, which part 1 names at once.
    command(IDM_DRAW_WALLS);
    move(8, 8);
    click(8, 8);
    EXPECT_EQ(cursor_row, 9);
    EXPECT_EQ(cursor_col, 9);
    EXPECT_EQ(status_part(1), "Col 9, Row 9");
    EXPECT_EQ(color_layer[9][9], (uint8_t)color_draw_line);
    // a drag step is two cells: a pointer one cell away leaves the cursor, two cells moves it two
    move(9, 10);
    EXPECT_EQ(cursor_col, 9);
    move(9, 11);
    EXPECT_EQ(cursor_col, 11);
    EXPECT_EQ(status_part(1), "Col 11, Row 9");
    right_click();
    right_click();
    EXPECT_EQ(mode_draw_walls, 0);
}

// A user's drag: one mouse move to a far cell and a click there draw the whole box, wall or
// duct run; a refused shape ends the drag.
TEST_F(DrawWindow, BoxesWallsAndDuctsFollowTheMouseInOneMove) {
    command(IDM_DRAW_BOXES);
    move(4, 4);
    click(4, 4);
    ASSERT_EQ(sketch_dragging, 1);
    move(17, 25);
    EXPECT_EQ(cursor_row, 17);
    EXPECT_EQ(cursor_col, 25);
    // the outline reaches the pointer's cell before the click
    EXPECT_EQ(color_layer[17][25], (uint8_t)color_draw_line);
    EXPECT_EQ(color_layer[5][25], (uint8_t)color_draw_line);
    EXPECT_EQ(color_layer[17][5], (uint8_t)color_draw_line);
    click(17, 25);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(wall_layer[5][5], CELL_WALL_RD);
    EXPECT_EQ(wall_layer[17][25], CELL_WALL_UL);
    EXPECT_EQ(wall_layer[17][15], CELL_WALL_H);
    EXPECT_EQ(wall_layer[11][25], CELL_WALL_V);
    shot(window, "mouse box");

    // a second box whose finishing click lands on another cell than the last move: it ends there
    click(21, 5);
    move(25, 9);
    click(29, 15);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(wall_layer[21][5], CELL_WALL_RD);
    EXPECT_EQ(wall_layer[29][15], CELL_WALL_UL);
    EXPECT_EQ(wall_layer[25][9], 0);

    // an inner wall across the first box in one move
    command(IDM_DRAW_WALLS);
    click(5, 15);
    move(17, 15);
    click(17, 15);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(wall_layer[5][15], CELL_WALL_TEE_RDL);
    EXPECT_EQ(wall_layer[11][15], CELL_WALL_V);
    EXPECT_EQ(wall_layer[17][15], CELL_WALL_TEE_URL);

    // a lone wall: refused, the drag is over and nothing stays marked
    click(33, 5);
    move(33, 21);
    click(33, 21);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_NE(log.text().find("Invalid wall position(s)"), std::string::npos);
    EXPECT_EQ(wall_layer[33][13], 0);
    EXPECT_EQ(color_layer[33][13], (uint8_t)color_background);
    EXPECT_EQ(mode_draw_walls, 1);

    // ducts: a straight run, then an L-shaped one from one move across rows and columns
    command(IDM_DRAW_DUCTS);
    click(38, 4);
    move(38, 30);
    click(38, 30);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(duct_layer[38][4], CELL_TERMINAL);
    EXPECT_EQ(duct_layer[38][17], CELL_DUCT_H);
    EXPECT_EQ(duct_layer[38][30], CELL_TERMINAL);
    click(42, 4);
    move(50, 20);
    click(50, 20);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(duct_layer[42][4], CELL_TERMINAL);
    EXPECT_EQ(duct_layer[46][4], CELL_DUCT_V);
    EXPECT_EQ(duct_layer[50][4], CELL_DUCT_UR);
    EXPECT_EQ(duct_layer[50][12], CELL_DUCT_H);
    EXPECT_EQ(duct_layer[50][20], CELL_TERMINAL);
    shot(window, "mouse ducts");
    // a run along the first one is refused: beep, the drag is over
    {
        BeepsHeard heard;
        const int before = beeps;
        click(36, 10);
        move(38, 10);
        move(38, 20);
        click(38, 20);
        EXPECT_EQ(sketch_dragging, 0);
        EXPECT_GT(beeps, before);
        EXPECT_EQ(duct_layer[36][10], 0);
        EXPECT_EQ(color_layer[38][16], (uint8_t)color_background);
    }
    EXPECT_EQ(mode_draw_ducts, 1);
}

// While the cursor follows the mouse, the pointer stays where the user put it. (The pointer is
// the desktop's: the case runs alone, its name holds "Focus".)
TEST_F(DrawWindow, FocusThePointerStaysWhereTheUserPutsItDuringADrag) {
    ShowWindow(window, SW_SHOW);
    command(IDM_DRAW_BOXES);
    click(4, 4);
    ASSERT_EQ(sketch_dragging, 1);
    POINT spot{25 * cell_size + cell_size / 2, 17 * cell_size + cell_size / 2};
    ClientToScreen(zaroredaz_window, &spot);
    SetCursorPos(spot.x, spot.y);
    move(17, 25);
    EXPECT_EQ(cursor_row, 17);
    EXPECT_EQ(cursor_col, 25);
    POINT pointer{};
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer.x, spot.x);
    EXPECT_EQ(pointer.y, spot.y);
    click(17, 25);
    EXPECT_EQ(sketch_dragging, 0);
}

TEST_F(DrawWindow, ATwiceChosenToolIsOffAgain) {
    command(IDM_DRAW_DUCTS);
    EXPECT_EQ(mode_draw_ducts, 1);
    command(IDM_DRAW_DUCTS);
    EXPECT_EQ(mode_draw_ducts, 0);
    EXPECT_FALSE(pressed(IDTB_DRAW_DUCTS));
    // the toolbar button is the same command
    command(IDTB_DELETE_REGION);
    EXPECT_EQ(mode_delete_region, 1);
    EXPECT_TRUE(pressed(IDTB_DELETE_REGION));
    command(IDTB_DELETE_REGION);
    EXPECT_EQ(mode_delete_region, 0);
}

TEST_F(DrawWindow, DuctsDrawnJoinedAndDeleted) {
    command(IDM_DRAW_DUCTS);
    click(5, 5);  // snaps to (4, 4)
    EXPECT_EQ(cursor_row, 4);
    EXPECT_EQ(cursor_col, 4);
    steps(CURSOR_RIGHT, 4);
    click(0, 0);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(duct_layer[4][4], CELL_TERMINAL);
    EXPECT_EQ(duct_layer[4][8], CELL_DUCT_H);
    EXPECT_EQ(duct_layer[4][12], CELL_TERMINAL);
    EXPECT_EQ(project_modified, 1);
    // a run down from the middle of the first one starts a junction there
    click(10, 8);
    steps(CURSOR_UP, 3);
    click(0, 0);
    EXPECT_EQ(duct_layer[4][8], CELL_JUNCTION);
    EXPECT_EQ(duct_layer[7][8], CELL_DUCT_V);
    EXPECT_EQ(duct_layer[10][8], CELL_TERMINAL);
    // a run along the first one is refused, which ends the drag
    std::optional<BeepsHeard> heard;
    heard.emplace();
    click(2, 4);
    steps(CURSOR_DOWN, 1);
    steps(CURSOR_RIGHT, 2);
    click(0, 0);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(duct_layer[2][4], 0);
    EXPECT_EQ(color_layer[4][6], (uint8_t)color_background);
    EXPECT_GT(beeps, 0);
    right_click();
    heard.reset();
    EXPECT_EQ(mode_draw_ducts, 0);

    // Delete on the branch takes it; the junction becomes a run piece again
    cursor_row = 7, cursor_col = 8;
    command(IDM_DELETE);
    EXPECT_EQ(message_box_history().back().text, "Delete the duct indicated?");
    EXPECT_EQ(duct_layer[7][8], 0);
    EXPECT_EQ(duct_layer[10][8], 0);
    // the run it ended on passes through: the junction stays
    EXPECT_EQ(duct_layer[4][8], CELL_JUNCTION);
    EXPECT_EQ(duct_layer[4][5], CELL_DUCT_H);
}

TEST_F(DrawWindow, ControlLinksDrawnDefinedAndDeleted) {
    command(IDM_DRAW_LINKS);
    EXPECT_EQ(mode_draw_links, 1);
    EXPECT_TRUE(pressed(IDTB_DRAW_LINKS));
    EXPECT_EQ(show_control_links, 1);
    // Two clicks on one cell place an undefined node.
    click(20, 20);
    EXPECT_EQ(sketch_dragging, 1);
    click(20, 20);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(link_layer[20][20], CELL_CONTROL_NODE);
    // A link from it six cells to the right ends at a new node.
    click(20, 20);
    steps(CURSOR_RIGHT, 6);
    click(0, 0);
    EXPECT_EQ(sketch_dragging, 0) << log.text();
    EXPECT_EQ(link_layer[20][21], CELL_LINK_H_KEY);
    EXPECT_EQ(link_layer[20][23], CELL_LINK_H);
    EXPECT_EQ(link_layer[20][25], CELL_ACTUATOR_RIGHT);
    EXPECT_EQ(link_layer[20][26], CELL_CONTROL_NODE);
    // Too short: refused, which ends the drag too (its box said what was wrong); a right click
    // then leaves the tool.
    click(24, 20);
    steps(CURSOR_RIGHT, 2);
    click(0, 0);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_NE(log.text().find("Need longer link to show link icons"), std::string::npos);
    EXPECT_EQ(link_layer[24][20], 0);
    EXPECT_EQ(color_layer[24][21], (uint8_t)color_background);
    right_click();
    EXPECT_EQ(mode_draw_links, 0);

    // A double click on the first node: the chooser offers every kind and preselects Constant;
    // "Signal split" opens the Generic Control dialog.
    dialog_actions().push_back([](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_CTRL_TYPE_FIRST + CTRL_SET), BST_CHECKED);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_CTRL_TYPE_FIRST + CTRL_ADD)));
        shot(d, "chooser");
        dialog_click(d, IDC_CTRL_TYPE_FIRST + CTRL_PAS);
        dialog_click(d, IDOK);
    });
    dialog_actions().push_back([](HWND d) {
        dialog_type(d, IDC_CTRL_NAME, "start");
        dialog_type(d, IDC_CTRL_DESCRIPTION, "first node");
        shot(d, "generic");
        dialog_click(d, IDOK);
    });
    click(20, 20);
    SendMessageA(zaroredaz_window, WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM(20 * cell_size + cell_size / 2, 20 * cell_size + cell_size / 2));
    ASSERT_GE(dialogs_met().size(), 2u);
    EXPECT_EQ(dialogs_met()[dialogs_met().size() - 2], "Control Element Types");
    EXPECT_EQ(dialogs_met().back(), "Split (or pass) input");
    const int32_t first = link_data_layer[20][20];
    ASSERT_GT(first, 0);
    EXPECT_EQ(CtLst[first]->kind, CTRL_PAS);
    EXPECT_STREQ(CtLst[first]->name, "start");
    EXPECT_STREQ(CtLst[first]->description, "first node");
    EXPECT_EQ(link_data_layer[20][23], first);

    // The second node has one link in: Constant is greyed, Report preselected; NOT chosen.
    dialog_actions().push_back([](HWND d) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_CTRL_TYPE_FIRST + CTRL_SET)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_CTRL_TYPE_FIRST + CTRL_SUM)));
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_CTRL_TYPE_FIRST + CTRL_LOG), BST_CHECKED);
        dialog_click(d, IDC_CTRL_TYPE_FIRST + CTRL_INV);
        dialog_click(d, IDOK);
    });
    dialog_actions().push_back([](HWND d) {
        dialog_type(d, IDC_CTRL_NAME, "start");  // taken: refused, the dialog stays open
        dialog_click(d, IDOK);
        EXPECT_EQ(dialog_text(d, IDC_CTRL_NAME), "<none>");
        dialog_click(d, IDOK);
    });
    click(20, 26);
    SendMessageA(zaroredaz_window, WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM(26 * cell_size + cell_size / 2, 20 * cell_size + cell_size / 2));
    const int32_t second = link_data_layer[20][26];
    ASSERT_GT(second, 0);
    EXPECT_EQ(CtLst[second]->kind, CTRL_INV);
    EXPECT_EQ(CtLst[second]->input1, CtLst[first]);
    EXPECT_NE(message_box_history().back().text.find("The control name must be unique"), std::string::npos);

    // Delete on the link takes it, and the second node loses its input.
    cursor_row = 20, cursor_col = 23;
    command(IDM_DELETE);
    EXPECT_EQ(message_box_history().back().text, "Delete this control link?");
    EXPECT_EQ(link_layer[20][23], 0);
    EXPECT_EQ(link_layer[20][26], CELL_CONTROL_NODE);
    EXPECT_EQ(CtLst[second]->input1, nullptr);
}

TEST_F(DrawWindow, DrawIconPlacesOrBeeps) {
    box(5, 5, 11, 13);
    command(IDM_DRAW_BOXES);
    struct Case {
        int command;
        int32_t row, col;
        CellCode icon;  // 0: refused with a beep
    } cases[] = {
        {IDM_ICON_ZONE, 8, 8, CELL_ZONE},
        {IDM_ICON_ZONE, 8, 10, 0},               // the same zone again
        {IDM_ICON_PHANTOM, 9, 9, 0},             // no level below
        {IDM_ICON_ZONE, 5, 9, 0},                // on a wall
        {IDM_ICON_PATH, 5, 9, CELL_PATH_SMALL},  // on a straight wall
        {IDM_ICON_AHS, 10, 10, CELL_AHS},
        {IDM_ICON_NOTE, 2, 2, CELL_ANNOTATION},
        {IDM_ICON_SUPPLY, 2, 4, 0},  // ambient
    };
    BeepsHeard heard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        cursor_row = c.row, cursor_col = c.col;
        const int before = beeps;
        const CellCode old = icon_layer[c.row][c.col];
        command(c.command);
        if (c.icon) {
            EXPECT_EQ(icon_layer[c.row][c.col], c.icon);
            EXPECT_EQ(beeps, before);
        } else {
            EXPECT_EQ(icon_layer[c.row][c.col], old);
            EXPECT_EQ(beeps, before + 1);
        }
    }
    EXPECT_EQ(zone_layer[7][11], ZONE_UNDEFINED);
}

TEST_F(DrawWindow, DeleteByCoordinatesMarksTheBoxAndDeletesInside) {
    box(5, 5, 15, 21);
    box(5, 13, 15, 21);
    command(IDM_DRAW_BOXES);
    icon_layer[8][8] = CELL_AHS;
    icon_layer[9][9] = CELL_OCCUPANT;
    icon_layer[9][17] = CELL_AHS;
    // B lies above and left of A: the corners are ordered
    dialog_actions().push_back([](HWND d) {
        dialog_type(d, IDC_DELCOORD_A_ROW, "17");
        dialog_type(d, IDC_DELCOORD_A_COL, "15");
        dialog_type(d, IDC_DELCOORD_B_ROW, "3");
        dialog_type(d, IDC_DELCOORD_B_COL, "3");
        EXPECT_EQ(dialog_text(d, IDC_DELCOORD_MAX_ROW), std::to_string(grid_rows - 2) + "  ");
        shot(d, "coords");
        dialog_click(d, IDOK);
    });
    command(IDM_DELETE_BY_COORDS);
    EXPECT_EQ(dialogs_met().back(), "Delete by ZaroreDaz Coordinates");
    EXPECT_EQ(mode_delete_box, 1);
    EXPECT_TRUE(pressed(IDTB_DELETE_BOX));
    EXPECT_EQ(delete_box_first_row, 3);
    EXPECT_EQ(delete_box_last_col, 15);
    EXPECT_EQ(select_layer[3][3], 1);
    EXPECT_EQ(select_layer[17][15], 1);
    EXPECT_EQ(select_layer[10][3], 1);
    EXPECT_EQ(select_layer[10][10], 0);

    // walls, and with them zones; simple AHS (forcing its points); this level only
    dialog_actions().push_back([](HWND d) {
        dialog_click(d, IDC_DELOPT_WALL);
        CheckDlgButton(d, IDC_DELOPT_WALL, BST_CHECKED);
        dialog_click(d, IDC_DELOPT_WALL);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_DELOPT_ZONE), BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_DELOPT_ZONE)));
        CheckDlgButton(d, IDC_DELOPT_AHS, BST_CHECKED);
        dialog_click(d, IDC_DELOPT_AHS);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_DELOPT_SUPPLY), BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_DELOPT_LEVELS, LB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_DELOPT_LEVELS, LB_GETSEL, 0, 0), 1);
        shot(d, "options");
        dialog_click(d, IDOK);
    });
    command(IDM_DELETE);
    EXPECT_EQ(dialogs_met().back(), "Multiple Icon Deletion Options");
    EXPECT_EQ(icon_layer[8][8], 0);              // the AHS inside went
    EXPECT_EQ(icon_layer[9][9], CELL_OCCUPANT);  // occupants were not chosen
    EXPECT_EQ(icon_layer[9][17], CELL_AHS);      // outside the box
    // the left room lay inside: its walls went with it
    EXPECT_EQ(wall_layer[5][5], 0);
    EXPECT_EQ(wall_layer[10][5], 0);
    EXPECT_EQ(select_layer[3][3], 0);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(DrawWindow, ARegionOutlineDrawnCellByCell) {
    BeepsHeard heard;
    command(IDM_DELETE_REGION);
    click(10, 10);
    EXPECT_EQ(sketch_dragging, 1);
    steps(CURSOR_RIGHT, 4);
    steps(CURSOR_DOWN, 4);
    steps(CURSOR_LEFT, 4);
    // a step beside the outline is refused
    const int before = beeps;
    steps(CURSOR_RIGHT, 1);
    EXPECT_EQ(beeps, before);  // stepping back shrinks it
    EXPECT_EQ(color_layer[14][10], (uint8_t)color_background);
    steps(CURSOR_LEFT, 1);
    steps(CURSOR_UP, 4);
    EXPECT_EQ(outline_closed, 1);
    steps(CURSOR_UP, 1);
    EXPECT_EQ(beeps, before + 1);
    click(0, 0);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(select_layer[10][10], 1);
    EXPECT_EQ(select_layer[14][12], 1);
    EXPECT_EQ(select_layer[12][12], 0);
}

TEST_F(DrawWindow, TheDrawingIsSavedAndOpenedAgain) {
    box(5, 5, 11, 13);
    box(5, 13, 11, 21);
    command(IDM_DRAW_BOXES);
    cursor_row = 8, cursor_col = 8;
    command(IDM_ICON_ZONE);
    cursor_row = 8, cursor_col = 16;
    command(IDM_ICON_ZONE);
    command(IDM_DRAW_DUCTS);
    click(2, 2);
    steps(CURSOR_RIGHT, 6);
    click(0, 0);
    command(IDM_DRAW_DUCTS);
    shot(window, "drawing");
    const int32_t walls = count_cells(wall_layer), ducts = count_cells(duct_layer);
    const std::string path = in_dir("drawn.prj");
    file_dialog_answers().push_back(path);
    command(IDM_SAVE_PROJECT_AS);
    EXPECT_EQ(project_modified, 0);
    const std::string shot = in_dir("drawn.bmp");
    file_dialog_answers().push_back(shot);
    command(IDM_SAVE_BITMAP);
    if (const char* keep = std::getenv("VORODID_DRAW_SHOT"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    command(IDM_NEW_PROJECT);
    EXPECT_EQ(count_cells(wall_layer), 0);
    file_dialog_answers().push_back(path);
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(count_cells(wall_layer), walls);
    EXPECT_EQ(count_cells(duct_layer), ducts);
    EXPECT_EQ(wall_layer[5][13], CELL_WALL_TEE_RDL);
    EXPECT_EQ(icon_layer[8][16], CELL_ZONE);
    EXPECT_EQ(duct_layer[2][2], CELL_TERMINAL);
}

}  // namespace

namespace {

bool greyed(HWND window, int id) {
    HMENU menu = GetMenu(window);
    menu_update(window, menu);
    return (GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0;
}

TEST_F(DrawWindow, CutCopyAndPasteThroughTheMenu) {
    box(5, 5, 11, 13);
    command(IDM_DRAW_BOXES);
    cursor_row = 8, cursor_col = 8;
    command(IDM_ICON_ZONE);
    // a note copied and pasted (the note's dialog of this program accepts at once)
    cursor_row = 2, cursor_col = 20;
    command(IDM_ICON_NOTE);
    const int32_t note = object_layer[2][20];
    ASSERT_GT(note, 0);
    std::snprintf(NtLst[note]->text, sizeof NtLst[note]->text, "door");
    EXPECT_TRUE(greyed(window, IDM_PASTE));
    EXPECT_FALSE(greyed(window, IDM_COPY));
    command(IDM_COPY);
    cursor_row = 3, cursor_col = 22;
    EXPECT_FALSE(greyed(window, IDM_PASTE));
    command(IDM_PASTE);
    EXPECT_EQ(icon_layer[3][22], CELL_ANNOTATION);
    EXPECT_NE(object_layer[3][22], note);
    EXPECT_STREQ(NtLst[object_layer[3][22]]->text, "door");
    // the snapshot now names the pasted note: deleting the first one leaves it, deleting the
    // pasted one empties the clipboard and Paste is grey
    cursor_row = 2, cursor_col = 20;
    command(IDM_DELETE);
    EXPECT_EQ(icon_layer[2][20], 0);
    cursor_row = 4, cursor_col = 24;
    EXPECT_FALSE(greyed(window, IDM_PASTE));
    cursor_row = 3, cursor_col = 22;
    command(IDM_DELETE);
    EXPECT_EQ(icon_layer[3][22], 0);
    cursor_row = 4, cursor_col = 24;
    EXPECT_TRUE(greyed(window, IDM_PASTE));

    // the zone icon: Copy grey, Cut moves it within the zone
    cursor_row = 8, cursor_col = 8;
    EXPECT_TRUE(greyed(window, IDM_COPY));
    EXPECT_FALSE(greyed(window, IDM_CUT));
    command(IDM_CUT);
    cursor_row = 2, cursor_col = 30;
    EXPECT_TRUE(greyed(window, IDM_PASTE));  // outside the zone
    cursor_row = 10, cursor_col = 11;
    EXPECT_FALSE(greyed(window, IDM_PASTE));
    SendMessageA(window, WM_COMMAND, IDTB_PASTE, 0);  // the toolbar button
    EXPECT_EQ(icon_layer[10][11], CELL_ZONE);
    EXPECT_EQ(icon_layer[8][8], 0);

    // a new project leaves nothing to paste
    command(IDM_COPY);  // the zone icon: refused, nothing held
    cursor_row = 4, cursor_col = 24;
    command(IDM_ICON_NOTE);
    command(IDM_COPY);
    EXPECT_EQ(clip_kind, CLIP_ANNOTATION);
    project_modified = data_changed = 0;
    command(IDM_NEW_PROJECT);
    EXPECT_TRUE(greyed(window, IDM_PASTE));
    EXPECT_EQ(clip_view(), nullptr);
}

}  // namespace

namespace {

// View > Duct Coloring lists the fan drawn on the level and colours its outlet side.
TEST_F(DrawWindow, DuctColoringDialogColoursTheOutletSide) {
    duct_color_reset();
    static FlowElement fan_element{}, plain_element{};
    fan_element.type = FE_DCT_FAN;
    plain_element.type = FE_DCT_DWC;
    auto node = [](CellCode icon) {
        Junction j{};
        j.icon = icon;
        j.type = icon >= CELL_TERMINAL ? 1 : 0;
        j.color = -1;
        j.level = level_current;
        return junction_add(&j);
    };
    auto seg = [](int32_t from, int32_t to, FlowElement* e) {
        DuctSegment d{};
        d.from = JctLst[from];
        d.to = JctLst[to];
        d.element = e;
        d.color = -1;
        return duct_add(&d);
    };
    const int32_t t1 = node(CELL_TERMINAL), j1 = node(CELL_JUNCTION), t2 = node(CELL_TERMINAL);
    const int32_t fan = seg(t1, j1, &fan_element), branch = seg(j1, t2, &plain_element);
    duct_layer[6][10] = CELL_SEGMENT_RIGHT;
    object_layer[6][10] = fan;
    duct_color_outlet = 5;
    project_modified = 0;
    dialog_actions().push_back([&](HWND d) {
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_DUCTCOL_LIST, LB_GETCOUNT, 0, 0), 1);
        char line[128] = "";
        SendDlgItemMessageA(d, IDC_DUCTCOL_LIST, LB_GETTEXT, 0, (LPARAM)line);
        char want[128];
        std::snprintf(want, sizeof want, "%10d %16s %5d %5d", (int)fan, level_current->name, 6, 10);
        EXPECT_STREQ(line, want);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_DUCTCOL_CONTINUE), BST_CHECKED);
        CheckDlgButton(d, IDC_DUCTCOL_OUTLET, BST_CHECKED);
        shot(d, "ductcolor");
        dialog_click(d, IDC_DUCTCOL_SET);
        dialog_click(d, IDCANCEL);
    });
    command(IDM_DUCT_COLORING);
    EXPECT_EQ(dialogs_met().back(), "Duct System Coloring");
    EXPECT_EQ(DctLst[branch]->color, 5);
    EXPECT_EQ(JctLst[t2]->color, 5);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(fan_ducts, nullptr);
    duct_color_reset();
}

}  // namespace

namespace {

// The keys in a tool: Enter starts and finishes the drag at the pointer's cell, the arrows
// extend it two cells a step, Esc leaves the tool.
TEST_F(DrawWindow, KeysDrawABoxFromTheDesktopPointer) {
    command(IDM_DRAW_BOXES);
    POINT p{5 * cell_size + 1, 5 * cell_size + 1};
    ClientToScreen(zaroredaz_window, &p);
    SetCursorPos(p.x, p.y);
    auto key = [](int vk) { SendMessageA(zaroredaz_window, WM_KEYDOWN, vk, 0); };
    key(VK_RETURN);
    ASSERT_EQ(sketch_dragging, 1);
    EXPECT_EQ(cursor_row, 5);
    EXPECT_EQ(cursor_col, 5);
    for (int i = 0; i < 4; ++i) key(VK_RIGHT);
    for (int i = 0; i < 3; ++i) key(VK_DOWN);
    EXPECT_EQ(cursor_col, 13);
    EXPECT_EQ(cursor_row, 11);
    key(VK_RETURN);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_EQ(wall_layer[5][5], CELL_WALL_RD);
    EXPECT_EQ(wall_layer[11][13], CELL_WALL_UL);
    key(VK_ESCAPE);
    EXPECT_EQ(mode_draw_boxes, 0);
}

}  // namespace
