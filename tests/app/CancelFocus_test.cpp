// Cancel and the close box leave every kind of dialog while a field holds a value that would be
// refused: a modal dialog, the Options property sheet and a model object's sheet, each with
// the focus really in the field, and Cancel clicked with the mouse. The cases need the
// desktop's focus (their names hold "Focus").
#include "app/FileWindow.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "Find.h"
#include "VORODID.h"
#include "ZonePathSheets.h"
#include "model/Levelw.h"
#include "model/ui/ZoneDlg.h"
#include "model/Zones.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"

namespace {

// The user is in the field and has typed a word where a number belongs.
void type_bad(HWND dialog, int id) {
    HWND edit = GetDlgItem(dialog, id);
    ASSERT_NE(edit, nullptr);
    SetForegroundWindow(GetAncestor(dialog, GA_ROOT));
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    SetWindowTextA(edit, "xyz");
}

enum class Leave { CancelButton, CloseBox };

void leave(HWND root, Leave how) {
    if (how == Leave::CancelButton)
        mouse_click(GetDlgItem(root, IDCANCEL));
    else
        SendMessageA(root, WM_SYSCOMMAND, SC_CLOSE, 0);
}

struct CancelFocus : FileWindow {
    void SetUp() override {
        FileWindow::SetUp();
        zone_sheet_install();
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
    }
    // The dialog the action met must have gone with it: a second action would find it open.
    void expect_left(const char* caption) {
        EXPECT_EQ(dialogs_met().size(), 1u);
        if (!dialogs_met().empty()) {
            EXPECT_EQ(dialogs_met()[0], caption);
        }
        EXPECT_EQ(dialog_actions().size(), 1u) << caption;
        dialog_actions().clear();
        dialogs_met().clear();
        EXPECT_EQ(log.text().find("Not a valid number"), std::string::npos) << log.text();
        EXPECT_EQ(log.text().find("not a valid"), std::string::npos) << log.text();
    }
    static void still_open(HWND d) {
        ADD_FAILURE() << "the dialog stayed open";
        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
    }
};

TEST_F(CancelFocus, ALevelDialogIsLeftWithABadValue) {
    const float elevation = level_current->refHt;
    for (Leave how : {Leave::CancelButton, Leave::CloseBox}) {
        SCOPED_TRACE(how == Leave::CancelButton ? "Cancel" : "close box");
        dialog_actions().push_back([how](HWND d) {
            type_bad(d, IDC_LEVEL_ELEVATION);
            leave(d, how);
        });
        dialog_actions().push_back(still_open);
        command(IDM_EDIT_LEVEL);
        expect_left("Level Data");
        EXPECT_EQ(level_current->refHt, elevation);
    }
}

TEST_F(CancelFocus, TheOptionsSheetIsLeftWithABadValue) {
    const int32_t rows = grid_rows;
    for (Leave how : {Leave::CancelButton, Leave::CloseBox}) {
        SCOPED_TRACE(how == Leave::CancelButton ? "Cancel" : "close box");
        dialog_actions().push_back([how](HWND sheet) {
            PropSheet_SetCurSel(sheet, nullptr, 1);
            type_bad(PropSheet_GetCurrentPageHwnd(sheet), IDC_OPT_HEIGHT);
            leave(sheet, how);
        });
        dialog_actions().push_back(still_open);
        command(IDM_OPTIONS);
        expect_left("Project Configuration Properties");
        EXPECT_EQ(grid_rows, rows);
    }
}

TEST_F(CancelFocus, AZoneSheetIsLeftWithABadValue) {
    // a room drawn with the Boxes tool, its zone icon placed
    command(IDM_DRAW_BOXES);
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5 * cell_size + 1, 5 * cell_size + 1));
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(13 * cell_size + 1, 11 * cell_size + 1));
    command(IDM_DRAW_BOXES);
    ASSERT_EQ(wall_layer[5][5], CELL_WALL_RD);
    cursor_row = 8, cursor_col = 8;
    command(IDM_ICON_ZONE);
    for (Leave how : {Leave::CancelButton, Leave::CloseBox}) {
        SCOPED_TRACE(how == Leave::CancelButton ? "Cancel" : "close box");
        dialog_actions().push_back([how](HWND sheet) {
            type_bad(PropSheet_GetCurrentPageHwnd(sheet), IDC_ZS_VOLUME);
            leave(sheet, how);
        });
        dialog_actions().push_back(still_open);
        cursor_row = 8, cursor_col = 8;
        SendMessageA(zaroredaz_window, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
        ASSERT_FALSE(dialogs_met().empty());
        const std::string caption = dialogs_met()[0];
        expect_left(caption.c_str());
        EXPECT_NE(caption.find("Zone"), std::string::npos) << caption;
        EXPECT_EQ(zone_count, 0);
    }
}

}  // namespace
