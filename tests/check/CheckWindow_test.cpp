// The Building Check Problems window on the real main window: filled by Check Current Level and
// by the building check, a click on a problem takes the ZaroreDaz to its level and cell, Rerun
// Building Check and Run Simulation, and the saves that close it.
#include "app/FileWindow.h"
// After the test support that FileWindow.h brings.
#include "WindowSupport.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "VORODID.h"
#include "model/Levelw.h"
#include "zaroredaz/ui/CheckDlg.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"

namespace {

struct CheckWindow : FileWindow {
    void SetUp() override {
        FileWindow::SetUp();
        check_problems_release();
    }
    void TearDown() override {
        if (check_window) SendMessageA(check_window, WM_CLOSE, 0, 0);
        FileWindow::TearDown();
    }
    static HWND list() { return GetDlgItem(check_window, IDC_CHECK_LIST); }
    static int items() { return (int)SendMessageA(list(), LVM_GETITEMCOUNT, 0, 0); }
    static std::string item(int i) {
        char text[300] = "";
        LVITEMA it{};
        it.iSubItem = 0;
        it.pszText = text;
        it.cchTextMax = sizeof text;
        SendMessageA(list(), LVM_GETITEMTEXTA, i, (LPARAM)&it);
        return text;
    }
    static bool run_enabled() { return IsWindowEnabled(GetDlgItem(check_window, IDC_CHECK_RUN)) != FALSE; }
    // The list view's click on item i, as it tells its parent.
    static void click(int i) {
        RECT r{LVIR_BOUNDS};
        SendMessageA(list(), LVM_GETITEMRECT, i, (LPARAM)&r);
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = list();
        n.hdr.idFrom = IDC_CHECK_LIST;
        n.hdr.code = NM_CLICK;
        n.iItem = i;
        n.ptAction.x = r.left + 4;
        n.ptAction.y = (r.top + r.bottom) / 2;
        SendMessageA(check_window, WM_NOTIFY, IDC_CHECK_LIST, (LPARAM)&n);
    }
    // A room without zone icon and an annotation without record on the current level.
    static void faults() {
        wall_layer[20][20] = CELL_WALL_RD;
        wall_layer[20][24] = CELL_WALL_DL;
        wall_layer[24][24] = CELL_WALL_UL;
        wall_layer[24][20] = CELL_WALL_UR;
        icon_layer[3][30] = CELL_ANNOTATION;
        object_layer[3][30] = 0;
        sketch_layers_touched(0);
    }
};

TEST_F(CheckWindow, CheckCurrentLevelFillsTheListAndAClickFindsTheCell) {
    faults();
    command(IDM_CHECK_LEVEL);
    ASSERT_TRUE(check_window);
    char caption[64] = "";
    GetWindowTextA(check_window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Building Check Problems");
    ASSERT_EQ(items(), 2);
    // Newest first: the third pass found the annotation after the first found the room.
    EXPECT_EQ(item(0), "Undefined annotation.");
    EXPECT_EQ(item(1), std::string("At least one zone is not defined on level: ") + level_current->name);
    EXPECT_FALSE(run_enabled());

    Level* ground = level_current;
    command(404);                 // a level above, now current
    ShowWindow(window, SW_SHOW);  // the status bar gets its parts
    ASSERT_NE(level_current, ground);
    click(0);
    EXPECT_EQ(level_current, ground);
    EXPECT_EQ(cursor_row, 3);
    EXPECT_EQ(cursor_col, 30);
    EXPECT_EQ(highlight_row, 3);
    EXPECT_EQ(highlight_col, 30);
    EXPECT_EQ(highlight_level, ground);
    EXPECT_EQ(status_text(1), "Col 30, Row 3");

    // A click below the items does nothing.
    NMITEMACTIVATE n{};
    n.hdr.hwndFrom = list();
    n.hdr.idFrom = IDC_CHECK_LIST;
    n.hdr.code = NM_CLICK;
    n.ptAction.y = 200;
    SendMessageA(check_window, WM_NOTIFY, IDC_CHECK_LIST, (LPARAM)&n);
    EXPECT_EQ(cursor_row, 3);

    // Closing clears the ring.
    SendMessageA(check_window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(check_window, nullptr);
    EXPECT_EQ(highlight_row, -1);
}

// Locating an undefined zone rings a cell inside the room, clear of its walls, or the room's
// zone icon when it has one.
TEST_F(CheckWindow, AClickOnAnUndefinedZoneRingsACellOfTheRoom) {
    wall_layer[20][20] = CELL_WALL_RD;
    wall_layer[20][30] = CELL_WALL_DL;
    wall_layer[28][30] = CELL_WALL_UL;
    wall_layer[28][20] = CELL_WALL_UR;
    sketch_layers_touched(0);
    command(IDM_CHECK_LEVEL);
    ASSERT_TRUE(check_window);
    ASSERT_EQ(items(), 1);
    ShowWindow(window, SW_SHOW);
    click(0);
    EXPECT_EQ(highlight_row, 24);
    EXPECT_EQ(highlight_col, 25);
    for (int32_t r = highlight_row - 1; r <= highlight_row + 1; r++)
        for (int32_t c = highlight_col - 1; c <= highlight_col + 1; c++) {
            EXPECT_EQ(wall_layer[r][c], 0) << r << " " << c;
            EXPECT_EQ(zone_layer[r][c], 0) << r << " " << c;
        }
    SendMessageA(check_window, WM_COMMAND, IDOK, 0);

    // a zone icon without its record: the icon's cell
    icon_layer[26][22] = CELL_ZONE;
    object_layer[26][22] = -2;
    sketch_layers_touched(0);
    command(IDM_CHECK_LEVEL);
    ASSERT_TRUE(check_window);
    for (int i = 0; i < items(); i++)
        if (item(i).find("At least one zone") == 0) click(i);
    EXPECT_EQ(highlight_row, 26);
    EXPECT_EQ(highlight_col, 22);
}

TEST_F(CheckWindow, AnEmptyLevelCheckEmptiesTheOpenWindow) {
    faults();
    command(IDM_CHECK_LEVEL);
    ASSERT_TRUE(check_window);
    HWND first = check_window;
    command(404);
    command(IDM_CHECK_LEVEL);
    EXPECT_EQ(check_window, first);
    EXPECT_EQ(items(), 0);
    EXPECT_TRUE(run_enabled());
    EXPECT_NE(log.text().find("Level data is complete"), std::string::npos);
}

TEST_F(CheckWindow, RerunReopensWhileProblemsRemainAndClosesWhenNoneAre) {
    faults();
    command(IDM_CHECK_LEVEL);
    ASSERT_TRUE(check_window);
    SendMessageA(check_window, WM_COMMAND, IDC_CHECK_RERUN, 0);
    ASSERT_TRUE(check_window);
    EXPECT_EQ(items(), 2);

    // The drawing mended (the check left the level current, with its layers loaded).
    for (int32_t r = 20; r <= 24; r++)
        for (int32_t c = 20; c <= 24; c++) wall_layer[r][c] = 0;
    icon_layer[3][30] = 0;
    sketch_layers_touched(0);
    SendMessageA(check_window, WM_COMMAND, IDC_CHECK_RERUN, 0);
    EXPECT_EQ(check_window, nullptr);
    EXPECT_EQ(check_problems, nullptr);
}

TEST_F(CheckWindow, RunSimulationClosesTheWindow) {
    check_problem_add(level_current, 2, 2, "Undefined zone.");
    check_problems_show();
    ASSERT_TRUE(check_window);
    EXPECT_EQ(items(), 1);
    check_problems_clear();
    SendMessageA(check_window, WM_INITDIALOG, 0, 0);
    EXPECT_TRUE(run_enabled());
    SendMessageA(check_window, WM_COMMAND, IDC_CHECK_RUN, 0);
    EXPECT_EQ(check_window, nullptr);
    EXPECT_EQ(check_run_after_close, 0);
}

TEST_F(CheckWindow, ASaveRenumbersAndClosesTheWindow) {
    faults();
    command(IDM_CHECK_LEVEL);
    ASSERT_TRUE(check_window);
    const std::string path = in_dir("saved.prj");
    file_dialog_answers().push_back(path);
    command(103);
    EXPECT_EQ(check_window, nullptr);
    EXPECT_EQ(check_problems, nullptr);
    EXPECT_FALSE(read_text_file(path).empty());
}

}  // namespace
