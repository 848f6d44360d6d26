// A user's whole way through the editor on the real main window: File > New, a two-storey
// building drawn with the tools, its objects defined through their real sheets and element
// dialogs, the clipboard and deletion, the building check with its problems window, Run
// Simulation into Results Mode, Find, Save, and the saved file opened and saved again.
#include "app/FileWindow.h"
// After the test support that FileWindow.h brings.
#include "WindowSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "VORODID.h"
#include "shell/MenuRules.h"
#include "app/MenuState.h"
#include "contaminants/Species.h"
#include "elements/ui/AfeDlg.h"
#include "elements/FlowElement.h"
#include "model/Contssw.h"
#include "model/ui/DuctDlg.h"
#include "model/Ducts.h"
#include "model/ui/JctDlg.h"
#include "model/Jctns.h"
#include "model/ui/NoteDlg.h"
#include "model/Notes.h"
#include "model/ui/OccupantDlg.h"
#include "model/ui/PathDlg.h"
#include "model/Paths.h"
#include "model/Search.h"
#include "model/ui/SrchDlg.h"
#include "model/System.h"
#include "model/ui/SystemDlg.h"
#include "model/ui/ZoneDlg.h"
#include "results/ui/Resultsw.h"
#include "results/ui/SimWindow.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/ui/CheckDlg.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/ui/SketchWindow.h"

namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

HWND sheet_page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
void page_type(HWND page, int id, const char* text) {
    SetDlgItemTextA(page, id, text);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)GetDlgItem(page, id));
}
void page_choose(HWND page, int id, const char* entry) {
    HWND c = GetDlgItem(page, id);
    const LRESULT at = SendMessageA(c, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entry);
    ASSERT_GE(at, 0) << entry;
    SendMessageA(c, CB_SETCURSEL, at, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)c);
}
std::string caption_of(HWND w) {
    char t[128] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

struct Walk : FileWindow {
    void SetUp() override {
        FileWindow::SetUp();
        solver_beside_test_program();
        // The real sheets and dialogs, as the program's start installs them.
        note_dialog_install();
        element_dialogs_install();
        duct_sheet_install();
        exposure_sheet_install();
        ahs_sheets_install();
        junction_sheet_install();
        zone_sheet_install();
        path_sheet_install();
        check_problems_release();
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }
    void TearDown() override {
        if (find_window) SendMessageA(find_window, WM_CLOSE, 0, 0);
        if (check_window) SendMessageA(check_window, WM_CLOSE, 0, 0);
        results_mode_leave();
        FileWindow::TearDown();
    }

    // --- the drawing, as in the drawing tools' own tests
    void click(int32_t row, int32_t col) {
        SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM((col - view_col) * cell_size + cell_size / 2,
                                (row - view_row) * cell_size + cell_size / 2));
    }
    void steps(int32_t code, int n) {
        for (int i = 0; i < n; ++i) SendMessageA(zaroredaz_window, SKETCH_CURSOR, code, drag_step);
    }
    void box(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
        if (!mode_draw_boxes) command(IDM_DRAW_BOXES);
        click(r0, c0);
        steps(CURSOR_DOWN, (r1 - r0) / 2);
        steps(CURSOR_RIGHT, (c1 - c0) / 2);
        click(r1, c1);
    }
    // A duct run from the terminal cell (row, col), `n` steps of two cells in a direction.
    void duct(int32_t row, int32_t col, int32_t code, int n) {
        if (!mode_draw_ducts) command(IDM_DRAW_DUCTS);
        click(row, col);
        steps(code, n);
        click(0, 0);
    }
    // A new project: one room's walls, and a duct run of three segments beside it (row 2).
    void building_with_a_duct_run() {
        command(IDM_NEW_PROJECT);
        box(5, 5, 11, 13);
        tools_off();
        duct(2, 20, CURSOR_RIGHT, 3);
        tools_off();
    }
    void tools_off() {
        if (mode_draw_boxes) command(IDM_DRAW_BOXES);
        if (mode_draw_walls) command(IDM_DRAW_WALLS);
        if (mode_draw_ducts) command(IDM_DRAW_DUCTS);
    }
    void icon(int command_id, int32_t row, int32_t col) {
        cursor_row = row, cursor_col = col;
        command(command_id);
    }
    // A double click on the cell opens its object's sheet.
    void open(int32_t row, int32_t col) {
        cursor_row = row, cursor_col = col;
        SendMessageA(zaroredaz_window, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    }
    bool greyed(int id) {
        HMENU menu = GetMenu(window);
        menu_update(window, menu);
        return (GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0;
    }
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const ShownBox& b : message_box_history()) out.push_back(b.text);
        return out;
    }
    static std::vector<std::string> problems() {
        std::vector<std::string> out;
        if (!check_window) return out;
        HWND list = GetDlgItem(check_window, IDC_CHECK_LIST);
        const int n = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char text[300] = "";
            LVITEMA it{};
            it.pszText = text;
            it.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, i, (LPARAM)&it);
            out.push_back(text);
        }
        return out;
    }

    // --- answers of the sheets, run by the dialog timer as each sheet opens
    void zone_answer(const char* name) {
        dialog_actions().push_back([name](HWND s) {
            EXPECT_EQ(caption_of(s), "Zone Properties");
            page_type(sheet_page(s), IDC_ZS_NAME, name);
            PropSheet_PressButton(s, PSBTN_OK);
        });
    }
    void path_answer(const char* element) {
        dialog_actions().push_back([element](HWND s) {
            EXPECT_EQ(caption_of(s), "Airflow Path Properties");
            page_choose(sheet_page(s), IDC_PE_NAME, element);
            PropSheet_PressButton(s, PSBTN_OK);
        });
    }
    // The path sheet's New Element: the model chooser, the orifice dialog named, then the
    // sheet again with the new element chosen. The button is posted: the dialogs it opens
    // are answered by the timer in turn.
    void path_answer_new_element(const char* name) {
        dialog_actions().push_back([](HWND s) {
            EXPECT_EQ(caption_of(s), "Airflow Path Properties");
            HWND p = sheet_page(s);
            PostMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_PE_NEW, BN_CLICKED),
                         (LPARAM)GetDlgItem(p, IDC_PE_NEW));
        });
        dialog_actions().push_back([](HWND d) {
            EXPECT_EQ(caption_of(d), "Airflow Element Models");
            const int id = AFE_CHOICE_BASE + FE_PLR_ORFC;
            CheckRadioButton(d, AFE_CHOICE_BASE, AFE_CHOICE_BASE + FE_SUP_AFE, id);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(d, id));
            SendMessageA(d, WM_COMMAND, IDOK, 0);
        });
        dialog_actions().push_back([name](HWND d) {
            SetDlgItemTextA(d, IDC_EMD_NAME, name);
            SendMessageA(d, WM_COMMAND, IDOK, 0);
        });
        dialog_actions().push_back([name](HWND s) {
            EXPECT_EQ(caption_of(s), "Airflow Path Properties");
            char chosen[64] = "";
            GetDlgItemTextA(sheet_page(s), IDC_PE_NAME, chosen, sizeof chosen);
            EXPECT_STREQ(chosen, name);
            PropSheet_PressButton(s, PSBTN_OK);
        });
    }
    void ok_answer(const char* caption) {
        dialog_actions().push_back([caption](HWND s) {
            EXPECT_EQ(caption_of(s), caption);
            if (sheet_page(s))
                PropSheet_PressButton(s, PSBTN_OK);
            else
                SendMessageA(s, WM_COMMAND, IDOK, 0);
        });
    }
    // Runs every answer queued; true when all were used.
    bool answered() {
        pump();
        return dialog_actions().empty();
    }

    int32_t zone_at(int32_t row, int32_t col) { return object_layer[row][col]; }
};

TEST_F(Walk, ATwoStoreyBuildingFromNewToReopen) {
    command(IDM_NEW_PROJECT);
    ASSERT_EQ(level_count, 1);
    Level* ground = level_current;

    // Ground floor: two rooms side by side, a zone in each, a path through the outer wall of
    // the first (a new element made on the spot), through the wall between them and out of
    // the second.
    box(5, 5, 11, 13);
    box(5, 13, 11, 21);
    tools_off();
    EXPECT_EQ(wall_layer[5][13], CELL_WALL_TEE_RDL);
    icon(IDM_ICON_ZONE, 8, 8);
    icon(IDM_ICON_ZONE, 8, 16);
    zone_answer("hall");
    open(8, 8);
    zone_answer("kitchen");
    open(8, 16);
    ASSERT_TRUE(answered()) << dialogs_met().size();
    ASSERT_EQ(zone_count, 2);
    EXPECT_STREQ(ZnLst[zone_at(8, 8)]->name, "hall");
    EXPECT_STREQ(ZnLst[zone_at(8, 16)]->name, "kitchen");

    icon(IDM_ICON_PATH, 5, 9);
    icon(IDM_ICON_PATH, 8, 13);
    icon(IDM_ICON_PATH, 11, 17);
    path_answer_new_element("door");
    open(5, 9);
    path_answer("door");
    open(8, 13);
    path_answer("door");
    open(11, 17);
    ASSERT_TRUE(answered()) << dialogs_met().size();
    ASSERT_EQ(path_count, 3);
    ASSERT_NE(afe_list, nullptr);
    EXPECT_STREQ(afe_list->name, "door");
    EXPECT_EQ(PthLst[object_layer[8][13]]->element, afe_list);

    // Copy a note, paste it elsewhere, cut it back out and delete the copy.
    dialog_actions().push_back([](HWND d) {
        SetDlgItemTextA(d, IDC_ANNOTATION_TEXT, "stairs");
        SendMessageA(d, WM_COMMAND, IDOK, 0);
    });
    icon(IDM_ICON_NOTE, 2, 2);
    ASSERT_TRUE(answered());
    ASSERT_GT(object_layer[2][2], 0);
    EXPECT_STREQ(NtLst[object_layer[2][2]]->text, "stairs");
    cursor_row = 2, cursor_col = 2;
    EXPECT_FALSE(greyed(IDM_COPY));
    command(IDM_COPY);
    cursor_row = 2, cursor_col = 6;
    EXPECT_FALSE(greyed(IDM_PASTE));
    command(IDM_PASTE);
    EXPECT_EQ(icon_layer[2][6], CELL_ANNOTATION);
    EXPECT_STREQ(NtLst[object_layer[2][6]]->text, "stairs");
    command(IDM_DELETE);
    EXPECT_EQ(icon_layer[2][6], 0);
    cursor_row = 2, cursor_col = 2;
    command(IDM_CUT);
    cursor_row = 3, cursor_col = 30;
    command(IDM_PASTE);
    EXPECT_EQ(icon_layer[2][2], 0);
    EXPECT_EQ(icon_layer[3][30], CELL_ANNOTATION);
    dialogs_met().clear();

    // First floor: one room over the hall, deliberately left without its zone at first.
    command(IDM_INSERT_ABOVE);
    ASSERT_EQ(level_count, 2);
    Level* upper = level_current;
    ASSERT_NE(upper, ground);
    box(5, 5, 11, 13);
    tools_off();
    icon(IDM_ICON_PATH, 5, 9);
    path_answer("door");
    open(5, 9);
    ASSERT_TRUE(answered());

    // Save As names the project; the check then finds the room without its zone.
    const std::string first = in_dir("one\\house.prj");
    std::filesystem::create_directories(in_dir("one"));
    file_dialog_answers().push_back(first);
    command(IDM_SAVE_PROJECT_AS);
    EXPECT_EQ(project_modified, 0) << log.text();
    message_box_history().clear();
    command(IDM_RUN_SIMULATION);
    ASSERT_TRUE(check_window) << log.text();
    EXPECT_EQ(problems(), std::vector<std::string>{"At least one zone is not defined on level: " +
                                                   std::string(upper->name)});
    EXPECT_EQ(view_mode, VIEW_NORMAL);

    // The zone drawn and defined: the rerun lists nothing, the run enters Results Mode.
    icon(IDM_ICON_ZONE, 8, 8);
    zone_answer("bedroom");
    open(8, 8);
    ASSERT_TRUE(answered());
    ASSERT_EQ(zone_count, 3);
    file_dialog_answers().push_back(first);
    command(IDM_SAVE_PROJECT_AS);
    message_box_history().clear();
    if (check_window) dialog_click(check_window, IDC_CHECK_RERUN);
    EXPECT_TRUE(problems().empty()) << problems()[0];
    command(IDM_RUN_SIMULATION);
    EXPECT_TRUE(boxes().empty()) << (boxes().empty() ? "" : boxes()[0]) << log.text();
    EXPECT_EQ(check_window, nullptr);
    EXPECT_EQ(view_mode, VIEW_RESULTS);
    EXPECT_EQ(results_available, 1);
    command(IDM_NORMAL_MODE);
    EXPECT_EQ(view_mode, VIEW_NORMAL);

    // Find the kitchen from the upper level.
    command(IDM_FIND);
    ASSERT_TRUE(find_window);
    HWND f = find_window;
    SendDlgItemMessageA(f, IDC_FIND_KIND, CB_SETCURSEL, FIND_ZONE, 0);
    SendMessageA(f, WM_COMMAND, MAKEWPARAM(IDC_FIND_KIND, CBN_SELCHANGE), 0);
    SetDlgItemTextA(f, IDC_FIND_NAME, "kitchen");
    SendMessageA(f, WM_COMMAND, MAKEWPARAM(IDC_FIND_NAME, CBN_EDITCHANGE), 0);
    SendDlgItemMessageA(f, IDC_FIND_NAME, CB_SETCURSEL, (WPARAM)-1, 0);
    SetDlgItemTextA(f, IDC_FIND_NAME, "kitchen");
    SendMessageA(f, WM_COMMAND, MAKEWPARAM(IDC_FIND_GO, BN_CLICKED), 0);
    EXPECT_EQ(level_current, ground);
    EXPECT_EQ(cursor_row, 8);
    EXPECT_EQ(cursor_col, 16);
    SendMessageA(f, WM_CLOSE, 0, 0);

    // Close, reopen with no message, save again: the same bytes.
    command(IDM_NEW_PROJECT);
    EXPECT_EQ(zone_count, 0);
    message_box_history().clear();
    const int before = errors();
    file_dialog_answers().push_back(first);
    command(IDM_OPEN_PROJECT);
    EXPECT_TRUE(boxes().empty()) << boxes()[0];
    EXPECT_EQ(errors(), before) << log.text();
    EXPECT_EQ(level_count, 2);
    EXPECT_EQ(zone_count, 3);
    EXPECT_EQ(path_count, 4);
    const std::string second = in_dir("two\\house.prj");
    std::filesystem::create_directories(in_dir("two"));
    file_dialog_answers().push_back(second);
    command(IDM_SAVE_PROJECT_AS);
    EXPECT_TRUE(boxes().empty()) << boxes()[0];
    EXPECT_EQ(file_bytes(first), file_bytes(second));
}

}  // namespace

namespace {

// Data > Airflow Elements over a main window narrower than the manager: the manager is centred
// on it but kept inside the work area, its left and top edges on the screen.
TEST_F(Walk, TheLibraryManagerOverANarrowWindowStaysOnTheScreen) {
    command(IDM_NEW_PROJECT);
    MoveWindow(window, 0, 0, 300, 240, TRUE);
    dialogs_met().clear();
    RECT seen{-1, -1, -1, -1};
    dialog_actions().push_back([&seen](HWND d) {
        GetWindowRect(d, &seen);
        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    command(IDM_AIRFLOW_ELEMENTS);
    ASSERT_EQ(dialogs_met().size(), 1u);
    EXPECT_NE(dialogs_met()[0].find("Data and Library Manager"), std::string::npos);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(seen.left, work.left);
    EXPECT_GE(seen.top, work.top);
    EXPECT_LE(seen.right, work.right);
    EXPECT_GT(seen.right - seen.left, 300);
}

}  // namespace

namespace {

void post_click(HWND page, int id) {
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page, id));
}

// The "Library..." buttons of the zone, path and duct sheets open the Data and Library Manager
// on their kind of data, and the sheet goes on afterwards.
TEST_F(Walk, LibraryButtonsOfTheSheetsOpenTheManager) {
    building_with_a_duct_run();
    icon(IDM_ICON_ZONE, 8, 8);
    icon(IDM_ICON_PATH, 5, 9);
    dialogs_met().clear();
    auto manager = [](HWND d) { SendMessageA(d, WM_COMMAND, IDCANCEL, 0); };
    auto cancel = [](HWND s) { PropSheet_PressButton(s, PSBTN_CANCEL); };

    dialog_actions().push_back([](HWND s) { post_click(sheet_page(s), IDC_PE_LIBRARY); });
    dialog_actions().push_back(manager);
    dialog_actions().push_back(cancel);
    open(5, 9);
    ASSERT_TRUE(answered()) << ::testing::PrintToString(dialogs_met());

    dialog_actions().push_back([](HWND s) {
        HWND p = sheet_page(s);
        CheckRadioButton(p, IDC_ZS_T_CONSTANT, IDC_ZS_T_SCHEDULED, IDC_ZS_T_SCHEDULED);
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_ZS_T_SCHEDULED, BN_CLICKED),
                     (LPARAM)GetDlgItem(p, IDC_ZS_T_SCHEDULED));
        post_click(p, IDC_ZS_SCHEDULE_LIBRARY);
    });
    dialog_actions().push_back(manager);
    dialog_actions().push_back(cancel);
    open(8, 8);
    ASSERT_TRUE(answered());

    dialog_actions().push_back([](HWND s) { post_click(sheet_page(s), IDC_DUCT_ELEMENT_LIBRARY); });
    dialog_actions().push_back(manager);
    dialog_actions().push_back(cancel);
    open(2, 24);
    ASSERT_TRUE(answered());

    const std::vector<std::string>& met = dialogs_met();
    ASSERT_EQ(met.size(), 9u) << ::testing::PrintToString(met);
    for (size_t i : {1u, 4u, 7u})
        EXPECT_NE(met[i].find("Data and Library Manager"), std::string::npos) << i << " " << met[i];
    EXPECT_NE(met[1].find("Airflow Elements"), std::string::npos) << met[1];
    EXPECT_NE(met[4].find("Week Schedules"), std::string::npos) << met[4];
    EXPECT_NE(met[7].find("Duct Elements"), std::string::npos) << met[7];
    EXPECT_EQ(met[8], met[6]);  // the duct sheet goes on
    EXPECT_EQ(zone_count, 0);
    EXPECT_EQ(path_count, 0);
}

}  // namespace

namespace {

// An element's dialog made from the "New..." of a path's sheet, or an element's sheet from a duct's,
// is modal to that whole sheet: while it is open, the sheet around the page is disabled (its OK,
// Cancel and tabs take no click, and only one dialog takes input), and once it ends the sheet is
// enabled again.
TEST_F(Walk, AnElementSheetMadeFromAPageHoldsTheWholeSheet) {
    building_with_a_duct_run();
    icon(IDM_ICON_PATH, 5, 9);
    struct Case {
        int32_t row, col;
        int new_button, first_choice, last_choice, choice;
    };
    const Case cases[] = {
        {5, 9, IDC_PE_NEW, AFE_CHOICE_BASE, AFE_CHOICE_BASE + FE_SUP_AFE, AFE_CHOICE_BASE + FE_PLR_ORFC},
        {2, 24, IDC_DUCT_ELEMENT_NEW, AFE_CHOICE_BASE + FE_DCT_DWC, AFE_CHOICE_BASE + FE_DCT_PSQ,
         AFE_CHOICE_BASE + FE_DCT_QCN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.new_button);
        HWND outer = nullptr, owner = nullptr;
        int outer_during = -1, outer_after = -1;
        dialogs_met().clear();
        dialog_actions().push_back([&](HWND s) {
            outer = s;
            post_click(sheet_page(s), c.new_button);
        });
        dialog_actions().push_back([&](HWND d) {
            CheckRadioButton(d, c.first_choice, c.last_choice, c.choice);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(c.choice, BN_CLICKED), (LPARAM)GetDlgItem(d, c.choice));
            SendMessageA(d, WM_COMMAND, IDOK, 0);
        });
        dialog_actions().push_back([&](HWND e) {
            outer_during = IsWindowEnabled(outer) ? 1 : 0;
            owner = GetWindow(e, GW_OWNER);
            if (sheet_page(e))
                PropSheet_PressButton(e, PSBTN_CANCEL);
            else
                SendMessageA(e, WM_COMMAND, IDCANCEL, 0);
        });
        dialog_actions().push_back([&](HWND s) {
            outer_after = s == outer && IsWindowEnabled(s) ? 1 : 0;
            PropSheet_PressButton(s, PSBTN_CANCEL);
        });
        open(c.row, c.col);
        ASSERT_TRUE(answered()) << ::testing::PrintToString(dialogs_met());
        ASSERT_EQ(dialogs_met().size(), 4u) << ::testing::PrintToString(dialogs_met());
        EXPECT_EQ(dialogs_met()[3], dialogs_met()[0]);
        EXPECT_EQ(owner, outer);
        EXPECT_EQ(outer_during, 0);
        EXPECT_EQ(outer_after, 1);
        EXPECT_TRUE(IsWindowEnabled(window));
    }
}

}  // namespace

namespace {

// Ducts with their terminals and a junction, and a simple system with a supply and a return
// point, each defined through its sheet (the duct element made from the segment's sheet); the
// building runs into Results Mode and the saved file opens and saves again byte for byte.
TEST_F(Walk, DuctsAndASystemThroughTheirSheetsRunAndReopen) {
    command(IDM_NEW_PROJECT);
    box(5, 5, 11, 21);
    tools_off();
    icon(IDM_ICON_ZONE, 6, 6);
    zone_answer("office");
    open(6, 6);
    icon(IDM_ICON_PATH, 5, 9);
    path_answer_new_element("gap");
    open(5, 9);
    ASSERT_TRUE(answered()) << ::testing::PrintToString(dialogs_met());

    // A run with a terminal at each end and a branch from its middle: a junction there.
    duct(8, 12, CURSOR_RIGHT, 2);
    duct(10, 14, CURSOR_UP, 1);
    tools_off();
    ASSERT_EQ(duct_layer[8][14], CELL_JUNCTION);
    ASSERT_EQ(duct_layer[10][14], CELL_TERMINAL);

    dialog_actions().push_back([](HWND s) {
        EXPECT_EQ(caption_of(s), "Duct Segment Properties");
        post_click(sheet_page(s), IDC_DUCT_ELEMENT_NEW);
    });
    dialog_actions().push_back([](HWND d) {
        const int id = AFE_CHOICE_BASE + FE_DCT_QCN;
        CheckRadioButton(d, AFE_CHOICE_BASE + FE_DCT_DWC, AFE_CHOICE_BASE + FE_DCT_PSQ, id);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(d, id));
        SendMessageA(d, WM_COMMAND, IDOK, 0);
    });
    dialog_actions().push_back([](HWND s) {
        SetDlgItemTextA(sheet_page(s), IDC_EMD_NAME, "run");
        PropSheet_PressButton(s, PSBTN_OK);
    });
    ok_answer("Duct Segment Properties");
    open(8, 13);
    for (auto cell : {std::pair<int32_t, int32_t>{8, 15}, {9, 14}}) {
        dialog_actions().push_back([](HWND s) {
            page_choose(sheet_page(s), IDC_DUCT_ELEMENT, "run");
            PropSheet_PressButton(s, PSBTN_OK);
        });
        open(cell.first, cell.second);
    }
    ASSERT_TRUE(answered()) << ::testing::PrintToString(dialogs_met());
    EXPECT_EQ(duct_count, 3);
    for (auto cell : {std::pair<int32_t, int32_t>{8, 12}, {8, 16}, {10, 14}, {8, 14}}) {
        ok_answer("Duct Junction Properties");
        open(cell.first, cell.second);
    }
    ASSERT_TRUE(answered()) << ::testing::PrintToString(dialogs_met());
    EXPECT_EQ(junction_count, 4);

    icon(IDM_ICON_AHS, 6, 18);
    dialog_actions().push_back([](HWND s) {
        EXPECT_EQ(caption_of(s), "Simple Air Handling System Properties");
        page_type(sheet_page(s), IDC_AHS_NAME, "plant");
        PropSheet_PressButton(s, PSBTN_OK);
    });
    open(6, 18);
    ASSERT_TRUE(answered()) << ::testing::PrintToString(dialogs_met());
    ASSERT_NE(ahs_list, nullptr) << log.text();
    EXPECT_STREQ(ahs_list->name, "plant");
    icon(IDM_ICON_SUPPLY, 10, 18);
    icon(IDM_ICON_RETURN, 10, 20);
    for (int32_t col : {18, 20}) {
        dialog_actions().push_back([](HWND s) {
            page_choose(sheet_page(s), IDC_AHS_POINT_SYSTEM, ahs_list->name);
            page_type(sheet_page(s), IDC_AHS_POINT_FLOW, "0.01");
            PropSheet_PressButton(s, PSBTN_OK);
        });
        open(10, col);
    }
    ASSERT_TRUE(answered()) << ::testing::PrintToString(dialogs_met());

    const std::string first = in_dir("one\\plant.prj");
    std::filesystem::create_directories(in_dir("one"));
    file_dialog_answers().push_back(first);
    command(IDM_SAVE_PROJECT_AS);
    EXPECT_EQ(project_modified, 0) << log.text();
    message_box_history().clear();
    command(IDM_RUN_SIMULATION);
    EXPECT_TRUE(problems().empty()) << ::testing::PrintToString(problems());
    EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes()) << log.text();
    EXPECT_EQ(view_mode, VIEW_RESULTS);
    command(IDM_NORMAL_MODE);

    const int32_t zones = zone_count, paths = path_count;
    command(IDM_NEW_PROJECT);
    message_box_history().clear();
    const int before = errors();
    file_dialog_answers().push_back(first);
    command(IDM_OPEN_PROJECT);
    EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
    EXPECT_EQ(errors(), before) << log.text();
    EXPECT_EQ(zone_count, zones);
    EXPECT_EQ(path_count, paths);
    EXPECT_EQ(duct_count, 3);
    EXPECT_EQ(junction_count, 4);
    const std::string second = in_dir("two\\plant.prj");
    std::filesystem::create_directories(in_dir("two"));
    file_dialog_answers().push_back(second);
    command(IDM_SAVE_PROJECT_AS);
    EXPECT_EQ(file_bytes(first), file_bytes(second));
}

}  // namespace

namespace {

// The occupant sheet's "Library..." (enabled while the inhalation rate is 0) opens the manager
// on week schedules too.
TEST_F(Walk, TheOccupantSheetsLibraryButtonOpensTheManager) {
    command(IDM_NEW_PROJECT);
    box(5, 5, 11, 13);
    tools_off();
    icon(IDM_ICON_ZONE, 8, 8);
    zone_answer("room");
    open(8, 8);
    ASSERT_TRUE(answered());
    Species co2{};
    std::strcpy(co2.name, "CO2");
    species_list = &co2;
    species_count = 1;
    icon(IDM_ICON_EXPOSURE, 10, 10);
    EXPECT_EQ(icon_layer[10][10], CELL_OCCUPANT);
    dialogs_met().clear();
    dialog_actions().push_back([](HWND s) {
        HWND p = sheet_page(s);
        PostMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_SHEET_SCHEDULE_LIBRARY, BN_CLICKED),
                     (LPARAM)GetDlgItem(p, IDC_SHEET_SCHEDULE_LIBRARY));
    });
    dialog_actions().push_back([](HWND d) { SendMessageA(d, WM_COMMAND, IDCANCEL, 0); });
    dialog_actions().push_back([](HWND s) { PropSheet_PressButton(s, PSBTN_CANCEL); });
    open(10, 10);
    const bool all = answered();
    species_list = nullptr;
    species_count = 0;
    ASSERT_TRUE(all) << ::testing::PrintToString(dialogs_met());
    ASSERT_EQ(dialogs_met().size(), 3u);
    EXPECT_NE(dialogs_met()[1].find("Data and Library Manager: Week Schedules"), std::string::npos)
        << dialogs_met()[1];
    EXPECT_EQ(dialogs_met()[2], dialogs_met()[0]);
}

}  // namespace
