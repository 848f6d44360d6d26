// The ZaroreDaz window under Wine: keys, clicks, wheel and scroll bars moving the cursor and the
// view, the status bar texts, the pop-up rules and commands, double clicks, the pixels of drawn
// cells, the floating status window, the Revuzi Derazuver, the bitmap export, and an open Find
// window refilled after a double click edits a record.
#include "TestSupport.h"
#include "Canvas.h"
#include "WindowStateReset.h"
#include "WindowSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "VORODID.h"
#include "app/AppMain.h"
#include "shell/AppState.h"
#include "app/Commands.h"
#include "shell/Config.h"
#include "shell/FileDialog.h"
#include "app/FileWindow.h"
#include "shell/Startup.h"
#include "app/WndProc.h"
#include "core/Utils.h"
#include "shell/Wutils.h"
#include "model/Contssw.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Search.h"
#include "model/Zones.h"
#include "schedules/WindPressure.h"
#include "model/ModelFlags.h"
#include "project/Prjinout.h"
#include "model/RunControl.h"
#include "core/BmpFile.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/CursorNav.h"
#include "shell/DisplayMode.h"
#include "shell/FloatStat.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"
#include "zaroredaz/ui/NavWnd.h"
#include "zaroredaz/ui/Output.h"
#include "core/Palette.h"
#include "zaroredaz/ui/Sketch.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "shell/StatusText.h"

namespace {

// Every global the window touches back to its start value, with the file dialogs' answers and
// the beep of the system.
void sketch_world_reset() {
    window_state_reset_all();
    file_dialog_answers().clear();
    file_dialogs_seen().clear();
    message_beep_set_platform(nullptr);
}

// Keys held while a key message is sent (the thread's keyboard state).
void keys_hold(bool shift, bool ctrl) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(state);
}

int beeps = 0;
void beep_count() { ++beeps; }

// Beeps reach beep_count only while boxes are attended; no box is expected meanwhile.
struct BeepsHeard {
    BeepsHeard() { message_box_set_unattended(false); }
    ~BeepsHeard() { message_box_set_unattended(true); }
};

// A pixel of the glyph of code at size that is set (want true) or clear; false when none.
bool glyph_pixel(int32_t size, int32_t code, bool want, int* x, int* y) {
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            if (((glyph_row(size, code, r) >> c) & 1) == (want ? 1 : 0)) {
                *x = c;
                *y = r;
                return true;
            }
    return false;
}

// The main window made by main_window_create without a project, hidden, with its client
// area of a known size; closed without the save question at the end.
struct SketchWindowTest : ::testing::Test {
    ReporterReset reporter;
    TempDir dir;
    FILE* saved_log = log_file;
    HWND window = nullptr;

    SketchWindowTest() {
        classes_register();
        sketch_world_reset();
        data_folder_set(dir.path);
        log_file = std::fopen(dir.file("VOZORAR2.log").c_str(), "w");
        EXPECT_EQ(main_window_create(module(), SW_HIDE, ""), 1);
        window = main_window;
        pump();
        keys_hold(false, false);
        message_beep_set_platform(beep_count);
        beeps = 0;
    }
    ~SketchWindowTest() override {
        keys_hold(false, false);
        project_modified = data_changed = 0;
        if (navigator_window) SendMessageA(navigator_window, WM_CLOSE, 0, 0);
        if (IsWindow(window)) SendMessageA(window, WM_CLOSE, 0, 0);
        pump();
        if (IsWindow(window)) DestroyWindow(window);
        pump();
        if (log_file) std::fclose(log_file);
        log_file = saved_log;
        project_free_all();
        sketch_world_reset();
    }
    // Client area of the main window about w x h pixels; the view follows.
    void client_size(int w, int h) {
        RECT r{0, 0, w, h};
        AdjustWindowRect(&r, GetWindowLongA(window, GWL_STYLE), TRUE);
        SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
        pump();
    }
    void key(int vk) { SendMessageA(zaroredaz_window, WM_KEYDOWN, vk, 0); }
    void command(int id) { SendMessageA(window, WM_COMMAND, id, 0); }
    LPARAM cell_point(int32_t view_c, int32_t view_r) {
        return MAKELPARAM(view_c * cell_size + cell_size / 2, view_r * cell_size + cell_size / 2);
    }
};

TEST_F(SketchWindowTest, ArrowKeysMoveTheCursorAndWriteTheStatusBar) {
    ASSERT_NE(zaroredaz_window, nullptr);
    EXPECT_EQ(cursor_col, 1);
    key(VK_RIGHT);
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(cursor_col, 2);
    EXPECT_EQ(cursor_row, 3);
    EXPECT_EQ(status_text(1), "Col 2, Row 3");
    // the main window forwards its keys
    SendMessageA(window, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(cursor_row, 2);
    // the border is never entered
    key(VK_LEFT);
    key(VK_LEFT);
    EXPECT_EQ(cursor_col, 1);

    // Shift jumps cell_jump cells; a jump past the border changes nothing
    keys_hold(true, false);
    key(VK_DOWN);
    EXPECT_EQ(cursor_row, 2 + cell_jump);
    cursor_row = grid_rows - 5;
    key(VK_DOWN);
    EXPECT_EQ(cursor_row, grid_rows - 5);
    keys_hold(false, false);

    // Ctrl runs to the next feature: an icon three cells to the right
    cursor_row = 5;
    cursor_col = 2;
    icon_layer[5][6] = CELL_ANNOTATION;
    keys_hold(false, true);
    key(VK_RIGHT);
    keys_hold(false, false);
    EXPECT_EQ(cursor_col, 6);
    EXPECT_EQ(status_text(1), "Col 6, Row 5");

    // other keys are ignored
    key('A');
    key(VK_F2);
    EXPECT_EQ(cursor_col, 6);
    EXPECT_EQ(cursor_row, 5);
}

TEST_F(SketchWindowTest, StatusBarDescribesTheCellTheCursorReaches) {
    zone_layer[1][2] = ZONE_WALL;
    wall_layer[1][2] = CELL_WALL_V;
    key(VK_RIGHT);
    EXPECT_EQ(status_text(0), "Wall");
    EXPECT_STREQ(status_text_last, "Wall");
    EXPECT_EQ(status_text(2), " Level <1>: 1 of 1");
}

TEST_F(SketchWindowTest, CursorLeavingTheViewScrollsItAndTheBars) {
    client_size(400, 300);
    ASSERT_LT(view_cols, grid_cols);
    ASSERT_LT(view_rows, grid_rows);
    EXPECT_EQ(view_col, 0);
    const int32_t start_cols = view_cols;
    for (int i = 0; i < start_cols; ++i) key(VK_RIGHT);
    EXPECT_EQ(cursor_col, 1 + start_cols);
    EXPECT_GT(view_col, 0);
    // the cursor stays inside the view with a cell to spare
    EXPECT_GE(cursor_col - view_col, 1);
    EXPECT_LE(cursor_col - view_col, view_cols - 2);
    EXPECT_EQ(GetScrollPos(zaroredaz_window, SB_HORZ), view_col);
    EXPECT_EQ(hscroll_pos, view_col);

    // back to column 1: the view returns to the start
    keys_hold(false, true);
    key(VK_LEFT);
    keys_hold(false, false);
    EXPECT_EQ(cursor_col, 1);
    EXPECT_EQ(view_col, 0);
    EXPECT_EQ(GetScrollPos(zaroredaz_window, SB_HORZ), 0);
}

TEST_F(SketchWindowTest, ScrollBarRequestsMoveTheOrigin) {
    client_size(400, 300);
    ASSERT_EQ(hscroll_max, grid_cols - view_cols);
    struct Case {
        int bar;
        int request;
        int thumb;
        int32_t from, expected;
    };
    const Case cases[] = {
        {SB_HORZ, SB_LINERIGHT, 0, 0, 1},
        {SB_HORZ, SB_LINELEFT, 0, 0, 0},  // clamped at 0
        {SB_HORZ, SB_PAGELEFT, 0, 5, 0},
        {SB_HORZ, SB_THUMBTRACK, 7, 0, 7},
        {SB_HORZ, SB_THUMBTRACK, 9999, 0, grid_cols - view_cols},
        {SB_HORZ, SB_ENDSCROLL, 0, 3, 3},
        {SB_VERT, SB_LINEDOWN, 0, 2, 3},
        {SB_VERT, SB_PAGEDOWN, 0, 0, std::min(view_rows, grid_rows - view_rows)},
        {SB_VERT, SB_PAGEUP, 0, 5, 0},
    };
    for (const Case& c : cases) {
        const bool h = c.bar == SB_HORZ;
        SendMessageA(zaroredaz_window, h ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, c.from), 0);
        ASSERT_EQ(h ? view_col : view_row, c.from);
        SendMessageA(zaroredaz_window, h ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(c.request, c.thumb), 0);
        EXPECT_EQ(h ? view_col : view_row, c.expected) << "request " << c.request << " from " << c.from;
        EXPECT_EQ(GetScrollPos(zaroredaz_window, c.bar), c.expected);
    }
}

TEST_F(SketchWindowTest, WheelScrollsTheView) {
    client_size(400, 300);
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-WHEEL_DELTA), 0);
    EXPECT_EQ(view_row, 1);
    // Ctrl turns the wheel sideways, forward to the right
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 0);
    EXPECT_EQ(view_col, 1);
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(view_row, 0);
}

TEST_F(SketchWindowTest, ClickMovesTheCursorExceptOnTheOuterRing) {
    client_size(400, 300);
    SendMessageA(zaroredaz_window, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 0);
    ASSERT_EQ(view_col, 4);
    ASSERT_EQ(view_row, 0);
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(3, 5));
    EXPECT_EQ(cursor_col, 4 + 3);
    EXPECT_EQ(cursor_row, 5);
    EXPECT_EQ(status_text(1), "Col 7, Row 5");
    // the outermost visible ring takes no clicks
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(0, 6));
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(view_cols - 1, 6));
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(5, view_rows - 1));
    EXPECT_EQ(cursor_col, 7);
    EXPECT_EQ(cursor_row, 5);
}

TEST_F(SketchWindowTest, CursorMessageMovesAndBeepsOnAnUnknownCode) {
    BeepsHeard heard;
    SendMessageA(zaroredaz_window, SKETCH_CURSOR, CURSOR_DOWN, 3);
    EXPECT_EQ(cursor_row, 4);
    SendMessageA(zaroredaz_window, SKETCH_CURSOR, CURSOR_UP, 4);  // 4 is not less than 4
    EXPECT_EQ(cursor_row, 4);
    EXPECT_EQ(beeps, 0);
    sketch_cursor_move(140, 1);
    EXPECT_EQ(beeps, 1);
    SendMessageA(zaroredaz_window, SKETCH_CURSOR, 140, 1);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(cursor_row, 4);
}

TEST_F(SketchWindowTest, PopupAvailabilityFollowsTheCursorCell) {
    // positions: 0 Zone, 1 Ambient, 2 Phantom, 4 Flow Path, 6 AHS, 7 Supply, 8 Return,
    // 10 Source/Sink, 11 Exposure, 13 Annotation
    struct Case {
        const char* what;
        int32_t icon, wall, zone;
        int32_t mode;
        std::vector<int> enabled;
    };
    const Case cases[] = {
        // without a level below: Phantom is offered, a floor path is not
        {"empty cell inside walls", 0, 0, 0, VIEW_NORMAL, {0, 1, 2, 6, 7, 8, 10, 11, 13}},
        {"outdoors", 0, 0, ZONE_AMBIENT, VIEW_NORMAL, {1, 6, 11, 13}},
        {"inside a defined zone", 0, 0, 3, VIEW_NORMAL, {6, 7, 8, 10, 11, 13}},
        {"straight wall", 0, CELL_WALL_H, ZONE_WALL, VIEW_NORMAL, {4}},
        {"wall corner", 0, CELL_WALL_RD, ZONE_WALL, VIEW_NORMAL, {}},
        {"zone icon", CELL_ZONE, 0, 3, VIEW_NORMAL, {}},
        {"wind pressure view", 0, 0, 3, VIEW_WIND_PRESSURE, {13}},
    };
    for (const Case& c : cases) {
        cursor_row = cursor_col = 5;
        icon_layer[5][5] = (CellCode)c.icon;
        wall_layer[5][5] = (CellCode)c.wall;
        zone_layer[5][5] = c.zone;
        view_mode = c.mode;
        bool greyed[14];
        popup_icon_greyed(greyed);
        for (int p : {0, 1, 2, 4, 6, 7, 8, 10, 11, 13}) {
            const bool want_enabled = std::find(c.enabled.begin(), c.enabled.end(), p) != c.enabled.end();
            EXPECT_EQ(!greyed[p], want_enabled) << c.what << ", position " << p;
        }
    }
    view_mode = VIEW_NORMAL;
}

TEST_F(SketchWindowTest, PopupCommandsPlaceIcons) {
    error_mode = 2;
    message_box_set_unattended(true);
    // a closed room: walls round rows 4..8, columns 4..8
    for (int i = 4; i <= 8; ++i) {
        zone_layer[4][i] = zone_layer[8][i] = zone_layer[i][4] = zone_layer[i][8] = ZONE_WALL;
        for (int j = 5; j <= 7; ++j)
            if (i > 4 && i < 8) zone_layer[i][j] = 0;
    }
    cursor_row = cursor_col = 6;
    SendMessageA(zaroredaz_window, WM_COMMAND, POPUP_ZONE, 0);
    EXPECT_EQ(icon_layer[6][6], CELL_ZONE);
    EXPECT_EQ(object_layer[6][6], ZONE_UNDEFINED);
    EXPECT_EQ(zone_layer[5][5], ZONE_UNDEFINED);  // flooded
    EXPECT_EQ(zone_layer[3][3], ZONE_AMBIENT);    // outside untouched
    EXPECT_EQ(data_changed, 1);

    cursor_col = 7;
    species_count = 0;
    SendMessageA(zaroredaz_window, WM_COMMAND, POPUP_SOURCE, 0);
    EXPECT_EQ(icon_layer[6][7], 0);
    ASSERT_FALSE(message_box_history().empty());
    EXPECT_NE(message_box_history().back().text.find(
                  "You must first define at least one Species prior to creating a source/sink."),
              std::string::npos);
    SendMessageA(zaroredaz_window, WM_COMMAND, POPUP_AHS, 0);
    EXPECT_EQ(icon_layer[6][7], CELL_AHS);
    EXPECT_EQ(object_layer[6][7], 0);
}

TEST_F(SketchWindowTest, DoubleClickOnTheAmbientIconBeeps) {
    BeepsHeard heard;
    icon_layer[3][3] = CELL_AMBIENT;
    zone_layer[3][3] = ZONE_AMBIENT;
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(3, 3));
    ASSERT_EQ(cursor_col, 3);
    SendMessageA(zaroredaz_window, WM_LBUTTONDBLCLK, MK_LBUTTON, cell_point(3, 3));
    EXPECT_EQ(beeps, 1);
    // Enter is a double click
    key(VK_RETURN);
    EXPECT_EQ(beeps, 2);
    // a straight duct of a defined segment beeps too
    cursor_col = 4;
    duct_layer[3][4] = CELL_DUCT_H;
    object_layer[3][4] = 2;
    key(VK_RETURN);
    EXPECT_EQ(beeps, 3);
}

// An open Find window follows the double clicks that make or rename a record of its kind.
TEST_F(SketchWindowTest, DoubleClickEditsRefillAnOpenFindWindow) {
    command(IDM_FIND);
    HWND find = find_window;
    ASSERT_NE(find, nullptr);
    SendDlgItemMessageA(find, IDC_FIND_KIND, CB_SETCURSEL, FIND_ZONE, 0);
    SendMessageA(find, WM_COMMAND, MAKEWPARAM(IDC_FIND_KIND, CBN_SELCHANGE), 0);
    auto names = [&] {
        std::vector<std::string> out;
        const int n = (int)SendDlgItemMessageA(find, IDC_FIND_NAME, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char t[32] = "";
            SendDlgItemMessageA(find, IDC_FIND_NAME, CB_GETLBTEXT, i, (LPARAM)t);
            out.push_back(t);
        }
        return out;
    };
    auto text = [&](int id) {
        char t[32] = "";
        GetDlgItemTextA(find, id, t, sizeof t);
        return std::string(t);
    };
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(find, IDC_FIND_NAME)));

    // A room from (2, 2) to (6, 6); a double click inside makes its zone.
    wall_layer[2][2] = CELL_WALL_RD;
    wall_layer[2][6] = CELL_WALL_DL;
    wall_layer[6][2] = CELL_WALL_UR;
    wall_layer[6][6] = CELL_WALL_UL;
    sketch_walls_complete(0);
    sketch_zones_fill(0, 0);
    static const char* given;
    given = "hall";
    zone_sheet_hook = [](void*, Zone* z) {
        std::snprintf(z->name, sizeof z->name, "%s", given);
        return true;
    };
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(4, 4));
    SendMessageA(zaroredaz_window, WM_LBUTTONDBLCLK, MK_LBUTTON, cell_point(4, 4));
    ASSERT_EQ(zone_count, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"hall"}));
    EXPECT_EQ(text(IDC_FIND_TO), "1");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(find, IDC_FIND_NAME)));
    // Renamed by a second double click.
    given = "lobby";
    SendMessageA(zaroredaz_window, WM_LBUTTONDBLCLK, MK_LBUTTON, cell_point(4, 4));
    EXPECT_EQ(names(), (std::vector<std::string>{"lobby"}));
    EXPECT_EQ(text(IDC_FIND_TO), "1");
}

void CALLBACK menu_end_timer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
}

TEST_F(SketchWindowTest, RightClickMovesTheCursorAndOffersTheIconMenu) {
    ASSERT_NE(sketch_popup_menus[0], nullptr);
    EXPECT_EQ(GetMenuItemCount(sketch_popup_menus[0]), 14);
    EXPECT_EQ(GetMenuItemID(sketch_popup_menus[0], 0), (UINT)POPUP_ZONE);
    EXPECT_EQ(GetMenuItemID(sketch_popup_menus[0], 13), (UINT)POPUP_NOTE);
    wall_layer[4][6] = CELL_WALL_RD;
    zone_layer[4][6] = ZONE_WALL;
    SetTimer(nullptr, 0, 300, menu_end_timer);
    SendMessageA(zaroredaz_window, WM_RBUTTONDOWN, MK_RBUTTON, cell_point(6, 4));
    EXPECT_EQ(cursor_col, 6);
    EXPECT_EQ(cursor_row, 4);
    // every item is enabled again once the menu has gone
    EXPECT_FALSE(GetMenuState(sketch_popup_menus[0], 0, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(SketchWindowTest, InAToolModeTheCursorFollowsTheMouseAndDragsStepTwoCellsToTheMouse) {
    client_size(600, 500);
    mode_draw_walls = 1;
    drag_step = 2;
    SendMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, cell_point(9, 7));
    EXPECT_EQ(cursor_col, 9);
    EXPECT_EQ(cursor_row, 7);
    EXPECT_EQ(drag_step, 1);
    EXPECT_EQ(status_text(1), "Col 9, Row 7");
    // the border is not followed
    SendMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, cell_point(0, 7));
    EXPECT_EQ(cursor_col, 9);

    // during a wall drag the cursor goes two cells a step, as far as the cell under the mouse
    // in one message; one cell short of a step it stays
    sketch_dragging = 1;
    SendMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, cell_point(10, 7));
    EXPECT_EQ(cursor_col, 9);
    SendMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, cell_point(14, 7));
    EXPECT_EQ(cursor_col, 13);
    SendMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, cell_point(14, 7));
    EXPECT_EQ(cursor_col, 13);
    SendMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, cell_point(7, 12));
    EXPECT_EQ(cursor_row, 11);
    EXPECT_EQ(cursor_col, 7);
    EXPECT_EQ(drag_step, 2);

    // right click: cancels the drag, then leaves the mode (the tool's command, not built yet,
    // is what switches it off)
    SendMessageA(zaroredaz_window, WM_RBUTTONDOWN, MK_RBUTTON, cell_point(13, 7));
    EXPECT_EQ(sketch_dragging, 0);
    SendMessageA(zaroredaz_window, WM_RBUTTONDOWN, MK_RBUTTON, cell_point(13, 7));
    EXPECT_EQ(drag_step, 1);
    mode_draw_walls = 0;
}

TEST_F(SketchWindowTest, CellsAreDrawnInTheirColours) {
    // foreground and background must differ for the test to see anything
    ASSERT_NE(palette_color(color_foreground), palette_color(color_background));
    const int s = 8;
    wall_layer[2][3] = CELL_WALL_H;
    Canvas canvas(10 * s, 10 * s);
    draw_sketch_view(canvas.dc, s, 10, 10, 0, 0);
    int x, y;
    ASSERT_TRUE(glyph_pixel(s, CELL_WALL_H, true, &x, &y));
    EXPECT_EQ(canvas.at(3 * s + x, 2 * s + y), palette_color(color_foreground));
    ASSERT_TRUE(glyph_pixel(s, CELL_WALL_H, false, &x, &y));
    EXPECT_EQ(canvas.at(3 * s + x, 2 * s + y), palette_color(color_background));
    // an empty cell is background all over
    EXPECT_EQ(canvas.at(5 * s + 3, 5 * s + 3), palette_color(color_background));

    // a view with its origin moved draws the grid cell at its view position
    Canvas moved(10 * s, 10 * s);
    draw_sketch_view(moved.dc, s, 10, 10, 1, 2);
    ASSERT_TRUE(glyph_pixel(s, CELL_WALL_H, true, &x, &y));
    EXPECT_EQ(moved.at(1 * s + x, 1 * s + y), palette_color(color_foreground));

    // an undefined zone icon is drawn in the undefined colour, a defined one in the foreground
    ASSERT_NE(palette_color(color_undefined), palette_color(color_foreground));
    icon_layer[4][4] = CELL_ZONE;
    object_layer[4][4] = ZONE_UNDEFINED;
    icon_layer[4][6] = CELL_ZONE;
    object_layer[4][6] = 3;
    Canvas icons(10 * s, 10 * s);
    draw_sketch_view(icons.dc, s, 10, 10, 0, 0);
    ASSERT_TRUE(glyph_pixel(s, CELL_ZONE, true, &x, &y));
    EXPECT_EQ(icons.at(4 * s + x, 4 * s + y), palette_color(color_undefined));
    EXPECT_EQ(icons.at(6 * s + x, 4 * s + y), palette_color(color_foreground));

    // cells outside the visible area are not painted
    Canvas small(10 * s, 10 * s);
    PatBlt(small.dc, 0, 0, 10 * s, 10 * s, BLACKNESS);
    draw_sketch_cell(small.dc, 4 * s, 2 * s, s, 0, 0, 4, 4);
    draw_sketch_cell(small.dc, -s, 2 * s, s, 0, 0, 4, 4);
    EXPECT_EQ(small.at(4 * s + 2, 2 * s + 2), RGB(0, 0, 0));
    draw_sketch_cell(small.dc, 3 * s, 2 * s, s, 0, 0, 4, 4);
    EXPECT_EQ(small.at(3 * s + 2, 2 * s + 2), palette_color(color_background));
}

TEST_F(SketchWindowTest, LevelBelowIsDrawnOnlyWhenRevealed) {
    ASSERT_NE(palette_color(color_sublevel), palette_color(color_background));
    const int s = 16;
    sublevel_wall_layer[2][2] = CELL_WALL_V;
    int x, y;
    ASSERT_TRUE(glyph_pixel(s, CELL_WALL_V, true, &x, &y));
    Canvas hidden(4 * s, 4 * s);
    draw_sketch_view(hidden.dc, s, 4, 4, 0, 0);
    EXPECT_EQ(hidden.at(2 * s + x, 2 * s + y), palette_color(color_background));
    command(IDM_REVEAL_BELOW);
    EXPECT_EQ(reveal_level_below, 1);
    Canvas shown(4 * s, 4 * s);
    draw_sketch_view(shown.dc, s, 4, 4, 0, 0);
    EXPECT_EQ(shown.at(2 * s + x, 2 * s + y), palette_color(color_sublevel));
}

TEST_F(SketchWindowTest, CursorCellIsInvertedAndRedrawnPlain) {
    const int s = cell_size;
    Canvas canvas(grid_cols * s, grid_rows * s);
    HDC kept = sketch_dc;
    sketch_dc = canvas.dc;
    cursor_row = 3;
    cursor_col = 4;
    const COLORREF back = palette_color(color_background);
    const int px = (4 - view_col) * s + 1, py = (3 - view_row) * s + 1;
    sketch_cursor_draw(1);
    EXPECT_EQ(canvas.at(px, py), back ^ 0xFFFFFF);
    RECT rect;
    cursor_cell_rect(&rect);
    EXPECT_EQ(cursor_redraw(zaroredaz_window, &rect), 1);
    EXPECT_EQ(canvas.at(px, py), back);
    // an error mark paints the cell in the error colour
    sketch_mark_error_cell(3, 4);
    EXPECT_EQ(color_layer[3][4], color_errors);
    EXPECT_EQ(canvas.at(px, py), palette_color(color_errors));
    EXPECT_EQ(cursor_row, 3);
    EXPECT_EQ(cursor_col, 4);
    sketch_dc = kept;
}

TEST_F(SketchWindowTest, FloatingStatusWindowFollowsItsToggleAndText) {
    ASSERT_EQ(floating_status_window, nullptr);
    command(IDM_FLOATING_STATUS);
    ASSERT_NE(floating_status_window, nullptr);
    EXPECT_EQ(floating_status_on, 1);
    EXPECT_EQ(class_of(floating_status_window), "tooltip");
    EXPECT_FALSE(IsWindowEnabled(floating_status_window));
    // owned by the ZaroreDaz, which makes its top-level window the owner
    EXPECT_EQ(GetWindow(floating_status_window, GW_OWNER), window);
    EXPECT_TRUE(GetMenuState(GetMenu(window), IDM_FLOATING_STATUS, MF_BYCOMMAND) & MF_CHECKED);

    // a described cell shows the window with its text; a cell without a record hides it
    icon_layer[1][2] = CELL_AMBIENT;
    object_layer[1][2] = ZONE_AMBIENT;
    key(VK_RIGHT);
    EXPECT_STRNE(floating_status_text, "");
    EXPECT_STREQ(floating_status_text, status_text_last);
    EXPECT_TRUE(IsWindowVisible(floating_status_window));
    // the message loop paints it, which sizes it to its text
    pump();
    RECT shown;
    GetWindowRect(floating_status_window, &shown);
    EXPECT_GT(shown.right - shown.left, 5);
    EXPECT_GT(shown.bottom - shown.top, 3);
    key(VK_RIGHT);
    EXPECT_FALSE(IsWindowVisible(floating_status_window));
    key(VK_LEFT);
    EXPECT_TRUE(IsWindowVisible(floating_status_window));

    // sized to its lines while painting
    auto painted_size = [&](const char* text) {
        std::strcpy(floating_status_text, text);
        SendMessageA(floating_status_window, WM_PAINT, 0, 0);
        RECT r;
        GetWindowRect(floating_status_window, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    const SIZE one = painted_size("A");
    const SIZE two = painted_size("A;;B");
    const SIZE wide = painted_size("A;BBBBBBBBBB");
    const SIZE none = painted_size("");
    const int line = one.cy - 3;
    EXPECT_GT(line, 0);
    EXPECT_EQ(two.cy, 2 * line + 3);  // empty pieces are skipped
    EXPECT_GT(wide.cx, two.cx);
    EXPECT_EQ(none.cx, 5);
    EXPECT_EQ(none.cy, 3);

    // hidden and suppressed around a prompt, back afterwards
    EXPECT_NE(floating_status_hide(), 0);
    EXPECT_EQ(floating_status_suppressed, 1);
    EXPECT_FALSE(IsWindowVisible(floating_status_window));
    key(VK_RIGHT);
    key(VK_LEFT);
    EXPECT_FALSE(IsWindowVisible(floating_status_window));
    floating_status_resume();
    EXPECT_EQ(floating_status_suppressed, 0);
    EXPECT_TRUE(IsWindowVisible(floating_status_window));

    // clicks still move the cursor with the window up
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(5, 6));
    EXPECT_EQ(cursor_col, 5);
    EXPECT_EQ(cursor_row, 6);
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(2, 1));
    EXPECT_EQ(cursor_col, 2);
    EXPECT_EQ(cursor_row, 1);

    command(IDM_FLOATING_STATUS);
    EXPECT_EQ(floating_status_window, nullptr);
    EXPECT_EQ(floating_status_on, 0);
    EXPECT_EQ(floating_status_hide(), 0);
}

// The floating window's lines keep off its borders on both sides, whatever the font's glyphs.
TEST_F(SketchWindowTest, FloatingStatusTextKeepsOffTheBorders) {
    command(IDM_FLOATING_STATUS);
    icon_layer[1][2] = CELL_AMBIENT;
    object_layer[1][2] = ZONE_AMBIENT;
    key(VK_RIGHT);
    ASSERT_TRUE(IsWindowVisible(floating_status_window));
    std::strcpy(floating_status_text, "Wall;Sched: windows;WWMmww");
    for (int i = 0; i < 3; ++i) {  // the paint sizes the window, and the new size paints again
        RedrawWindow(floating_status_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        pump();
    }
    RECT client;
    GetClientRect(floating_status_window, &client);
    HDC dc = GetDC(floating_status_window);
    int left = client.right, right = -1;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (GetPixel(dc, x, y) != RGB(255, 255, 225)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ReleaseDC(floating_status_window, dc);
    ASSERT_GE(right, left);
    EXPECT_GE(left, 3);
    EXPECT_GE(client.right - 1 - right, 4);
}

TEST_F(SketchWindowTest, NavigatorShowsTheGridAndMovesTheCursor) {
    client_size(400, 300);
    command(IDM_NAVIGATOR);
    ASSERT_NE(navigator_window, nullptr);
    char title[64] = "";
    GetWindowTextA(navigator_window, title, sizeof title);
    EXPECT_STREQ(title, "Revuzi Derazuver");
    RECT client;
    GetClientRect(navigator_window, &client);
    EXPECT_EQ(client.right, grid_cols);
    EXPECT_EQ(client.bottom, grid_rows);
    EXPECT_EQ(navigator_view().visible_cols, grid_cols);
    EXPECT_EQ(navigator_view().visible_rows, grid_rows);

    // the first column and row put the cursor on 1, not on the border
    SendMessageA(navigator_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
    EXPECT_EQ(cursor_col, 1);
    EXPECT_EQ(cursor_row, 1);
    // a far cell scrolls the ZaroreDaz to it
    SendMessageA(navigator_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grid_cols - 3, grid_rows - 4));
    EXPECT_EQ(cursor_col, grid_cols - 3);
    EXPECT_EQ(cursor_row, grid_rows - 4);
    EXPECT_GE(cursor_col - view_col, 1);
    EXPECT_LE(cursor_col - view_col, view_cols - 2);
    EXPECT_EQ(GetScrollPos(zaroredaz_window, SB_HORZ), view_col);
    EXPECT_EQ(status_text(1),
              "Col " + std::to_string(grid_cols - 3) + ", Row " + std::to_string(grid_rows - 4));

    // the frame of the ZaroreDaz's view is drawn inverted in the navigator's picture
    Canvas canvas(grid_cols, grid_rows);
    draw_sketch_view(canvas.dc, 1, grid_rows, grid_cols, 0, 0);
    EXPECT_EQ(canvas.at(10, 10), palette_color(color_background));

    command(IDM_NAVIGATOR);
    EXPECT_EQ(navigator_window, nullptr);
    // the ZaroreDaz takes clicks again afterwards
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON,
                 cell_point(cursor_col - view_col - 2, cursor_row - view_row - 1));
    EXPECT_EQ(cursor_col, grid_cols - 5);
    EXPECT_EQ(cursor_row, grid_rows - 5);
}

// Opening the navigator leaves the keyboard with the drawing: the main window keeps the focus
// (and the caret), and the arrow keys move the cursor at once.
TEST_F(SketchWindowTest, NavigatorLeavesTheFocusWithTheDrawing) {
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(window);
    pump();
    ASSERT_EQ(GetFocus(), window);

    command(IDM_NAVIGATOR);
    pump();
    ASSERT_NE(navigator_window, nullptr);
    EXPECT_TRUE(IsWindowVisible(navigator_window));
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(main_has_focus, 1);

    // a key as the message loop delivers it goes to the window with the focus
    const int32_t col = cursor_col;
    MSG msg{GetFocus(), WM_KEYDOWN, VK_RIGHT, 0};
    app_message_route(&msg);
    EXPECT_EQ(cursor_col, col + 1);

    // after a click in the navigator too
    SendMessageA(navigator_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    pump();
    EXPECT_EQ(GetFocus(), window);
}

// The export's save dialog, answered through the file-dialog helper's scripted answers (a
// path, or "" for Cancel); what each dialog showed is checked here.
std::vector<std::string> bitmap_filters;  // the whole filter of each dialog, pairs split by '|'
BOOL bitmap_choice(OPENFILENAMEA* record, int save) {
    std::string filter;
    for (const char* p = record->lpstrFilter; p && *p; p += std::strlen(p) + 1)
        filter += std::string(p) + "|";
    bitmap_filters.push_back(filter);
    return file_dialog_scripted(record, save);
}
void bitmap_dialog_expected() {
    ASSERT_FALSE(file_dialogs_seen().empty());
    const FileDialogSeen& seen = file_dialogs_seen().back();
    EXPECT_EQ(seen.save, 1);
    EXPECT_EQ(seen.extension, "bmp");
    EXPECT_TRUE(seen.flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(seen.filter, "Bitmap Files (*.BMP)");
    EXPECT_EQ(bitmap_filters.back(), "Bitmap Files (*.BMP)|*.bmp|All Files (*.*)|*.*|");
}

uint32_t u32(const std::string& s, size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

TEST_F(SketchWindowTest, BitmapExportWritesTheWholeGrid) {
    ASSERT_EQ(grid_cols, 66);
    ASSERT_EQ(grid_rows, 58);
    ASSERT_EQ(cell_size, 8);
    file_dialog_set_platform(bitmap_choice);
    wall_layer[1][2] = CELL_WALL_H;

    // No: no dialog, no file
    const std::string unasked = dir.file("no.bmp");
    file_dialog_answers().push_back(unasked);
    message_box_script({ANSWER_NO});
    command(IDM_SAVE_BITMAP);
    EXPECT_EQ(file_dialogs_seen().size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(unasked));
    file_dialog_answers().clear();
    ASSERT_FALSE(message_box_history().empty());
    const std::string question = message_box_history().back().text;
    EXPECT_EQ(question.rfind("The size of the bitmap is 0.467", 0), 0u) << question;
    EXPECT_NE(question.find(" Megabytes. Do you want to save the bitmap?"), std::string::npos);

    // Yes, then Cancel in the dialog
    file_dialog_answers().push_back("");
    message_box_script({ANSWER_YES});
    command(IDM_SAVE_BITMAP);
    EXPECT_EQ(file_dialogs_seen().size(), 1u);
    bitmap_dialog_expected();

    // Yes and a name: the file; the next dialog offers the name again
    const std::string target = dir.file("grid.bmp");
    file_dialog_answers().push_back(target);
    message_box_script({ANSWER_YES});
    command(IDM_SAVE_BITMAP);
    bitmap_dialog_expected();
    ASSERT_TRUE(std::filesystem::exists(target));
    message_box_script({ANSWER_YES});
    command(IDM_SAVE_BITMAP);
    ASSERT_EQ(file_dialogs_seen().size(), 3u);
    EXPECT_EQ(file_dialogs_seen().back().proposed, target);
    std::ifstream in(target, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u32(bytes, 2), bytes.size());
    BmpInfoHeader h;
    std::memcpy(&h, bytes.data() + 14, sizeof h);
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 528);
    EXPECT_EQ(h.height, 464);
    EXPECT_EQ(h.bit_count, 16);
    BmpLayout l;
    ASSERT_EQ(bmp_layout(h, &l), 1);
    EXPECT_EQ(l.row_bytes, 1056u);
    EXPECT_EQ(l.image_size, 489984u);
    EXPECT_EQ(u32(bytes, 10), l.pixel_offset);
    EXPECT_EQ(bytes.size(), l.file_size);

    // pixels: a clear cell in the background colour, a wall pixel in the foreground colour
    // (bottom-up rows, 5-5-5 bits)
    auto pixel = [&](int x, int y) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + l.pixel_offset + (size_t)(463 - y) * l.row_bytes + 2 * x, 2);
        return v;
    };
    auto rgb555 = [](COLORREF c) {
        return (uint16_t)(((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3));
    };
    // 5-5-5 bits either way: BI_RGB, or the platform's BI_BITFIELDS with the same masks
    if (h.compression == BI_BITFIELDS) {
        EXPECT_EQ(u32(bytes, 54), 0x7C00u);
        EXPECT_EQ(u32(bytes, 58), 0x03E0u);
        EXPECT_EQ(u32(bytes, 62), 0x001Fu);
    } else {
        EXPECT_EQ(h.compression, (uint32_t)BI_RGB);
    }
    EXPECT_EQ(pixel(10 * 8 + 3, 10 * 8 + 3), rgb555(palette_color(color_background)));
    int x, y;
    ASSERT_TRUE(glyph_pixel(8, CELL_WALL_H, true, &x, &y));
    EXPECT_EQ(pixel(2 * 8 + x, 1 * 8 + y), rgb555(palette_color(color_foreground)));
}

// A 16-bit picture file the bitmap export wrote, read back pixel by pixel (top-down x, y).
struct ExportedBitmap {
    std::string bytes;
    BmpInfoHeader header{};
    explicit ExportedBitmap(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.size() >= 14 + sizeof header) std::memcpy(&header, bytes.data() + 14, sizeof header);
    }
    bool readable() const {
        BmpLayout l;
        return bytes.size() >= 54 && header.bit_count == 16 && bmp_layout(header, &l) == 1 &&
               l.file_size == bytes.size();
    }
    uint16_t pixel(int x, int y) const {
        BmpLayout l;
        bmp_layout(header, &l);
        uint16_t v = 0;
        std::memcpy(&v, bytes.data() + l.pixel_offset + (size_t)(header.height - 1 - y) * l.row_bytes + 2 * x, 2);
        return v;
    }
};

// Wind Pressure Mode: the bitmap shows the ring around an opening without a WPC location, as
// the window does.
TEST_F(SketchWindowTest, BitmapExportInWindPressureModeRingsUnmappedOpenings) {
    file_dialog_set_platform(bitmap_choice);
    FlowPath p{};
    p.flags = 1;
    p.from_zone = &ambient_zone;
    p.orientation = 2;
    p.level = level_current;
    const int32_t n = path_add(&p);
    ASSERT_EQ(n, 1);
    const int32_t row = 10, col = 9;
    wall_layer[row][col] = CELL_WALL_V;
    icon_layer[row][col] = CELL_PATH_SMALL;
    object_layer[row][col] = n;
    view_mode = VIEW_WIND_PRESSURE;
    wind_pressure_type = WIND_SOURCE_WPC;
    wind_pressures_update(WIND_SOURCE_WPC, 0);  // no WPC file: an opening at 0, 0 is unmapped
    ASSERT_EQ(path_wind_unmapped(n), 1);

    const std::string target = dir.file("wind.bmp");
    file_dialog_answers().push_back(target);
    message_box_script({ANSWER_YES});
    command(IDM_SAVE_BITMAP);
    view_mode = VIEW_NORMAL;
    const ExportedBitmap picture(target);
    ASSERT_TRUE(picture.readable());
    auto pixel = [&](int x, int y) { return picture.pixel(x, y); };
    auto rgb555 = [](COLORREF c) {
        return (uint16_t)(((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3));
    };
    const uint16_t ring = rgb555(palette_color(color_highlight));
    ASSERT_NE(ring, rgb555(palette_color(color_background)));
    // The corners of the eight cells around the opening, away from their glyphs.
    for (int dr = -1; dr <= 1; dr++)
        for (int dc = -1; dc <= 1; dc++) {
            if (!dr && !dc) continue;
            SCOPED_TRACE(std::to_string(dr) + "," + std::to_string(dc));
            EXPECT_EQ(pixel((col + dc) * 8, (row + dr) * 8), ring);
        }
    EXPECT_EQ(pixel((col + 3) * 8 + 3, row * 8 + 3), rgb555(palette_color(color_background)));
}

// The model's edits repaint the ZaroreDaz window through the hook it installs.
TEST_F(SketchWindowTest, ModelEditsRepaintTheWindow) {
    ASSERT_NE(zaroredaz_window, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    pump();
    ValidateRect(zaroredaz_window, nullptr);
    ASSERT_FALSE(GetUpdateRect(zaroredaz_window, nullptr, FALSE));
    cursor_row = cursor_col = 5;
    color_layer[5][5] = (uint8_t)color_highlight;
    zone_area_refresh();
    EXPECT_TRUE(GetUpdateRect(zaroredaz_window, nullptr, FALSE));
}

TEST_F(SketchWindowTest, BitmapExportToAFolderThatIsMissingLeavesNoFile) {
    error_mode = 2;
    message_box_set_unattended(true);
    file_dialog_set_platform(bitmap_choice);
    const std::string target = dir.file("missing\\grid.bmp");
    file_dialog_answers().push_back(target);
    message_box_script({ANSWER_YES});
    command(IDM_SAVE_BITMAP);
    bitmap_dialog_expected();
    EXPECT_FALSE(std::filesystem::exists(target));
    bool warned = false;
    for (const ShownBox& b : message_box_history())
        warned |= b.text.find("File Not Saved.") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
