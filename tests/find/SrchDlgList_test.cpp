// The drop-down lists of the Find and Find & Replace windows when the program loses the focus as
// the pointer moves into an open list, as a window manager whose focus follows the pointer makes
// it do (Wine then makes the desktop the foreground window): the list stays open and a click on
// an item lands in the window's record; with the pointer elsewhere the list closes as before.
// The cases move the pointer and the activation (their names hold "Focus").
#include "TestSupport.h"
#include "ListClose.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "SearchWorld.h"
#include "VORODID.h"
#include "core/MsgBox.h"
#include "model/ui/SrchDlg.h"
#include "shell/Wutils.h"

namespace {

using list_close::list_down;
using list_close::list_of;
using list_close::list_up;

void pump_until(bool (*done)(HWND), HWND combo, DWORD ms) { list_close::pump_for(ms, done, combo); }

// The middle of an item of the open list, in the list's client coordinates.
POINT item_middle(HWND list, int index) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, index, (LPARAM)&r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void pointer_to(HWND window, POINT client) {
    ClientToScreen(window, &client);
    SetCursorPos(client.x, client.y);
}

struct ListFocus : SearchWorld {
    void SetUp() override {
        SearchWorld::SetUp();
        message_box_set_unattended(true);
        message_box_reset();
        combo_list_watch(true);
    }
    void TearDown() override {
        if (find_window) SendMessageA(find_window, WM_CLOSE, 0, 0);
        if (replace_window) SendMessageA(replace_window, WM_CLOSE, 0, 0);
        combo_list_watch(false);
        message_box_set_unattended(false);
        SearchWorld::TearDown();
    }
    // Opens the combo box's list with the window active and the focus in the combo box.
    static HWND list_open(HWND window, int id) {
        HWND combo = GetDlgItem(window, id);
        SetForegroundWindow(window);
        SetFocus(combo);
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        return combo;
    }
    // What Wine does when the window manager hands the focus to the pointer's window.
    static void program_loses_focus(HWND combo) {
        SetForegroundWindow(GetDesktopWindow());
        pump_until(list_close::focus_nowhere, combo, 2000);
    }
    static void click(HWND list, POINT at) {
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
};

struct PickCase {
    const char* what;
    bool replace;  // the Find & Replace window, else Find
    int kind;      // chosen first in the kind list, -1 none
    int combo;
    int item;
};

TEST_F(ListFocus, APickInAListEnteredWithThePointerLandsInTheWindow) {
    const PickCase cases[] = {
        {"Find, kind", false, -1, IDC_FIND_KIND, FIND_ZONE},
        {"Find, zone name (a list under an edit)", false, FIND_ZONE, IDC_FIND_NAME, 1},
        {"Find & Replace, kind", true, -1, IDC_REPLACE_KIND, RK_ZONE},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.replace)
            replace_window_open(nullptr);
        else
            find_window_open(nullptr);
        HWND w = c.replace ? replace_window : find_window;
        ASSERT_TRUE(w);
        const int kind_id = c.replace ? IDC_REPLACE_KIND : IDC_FIND_KIND;
        if (c.kind >= 0) {
            SendDlgItemMessageA(w, kind_id, CB_SETCURSEL, c.kind, 0);
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(kind_id, CBN_SELCHANGE), (LPARAM)GetDlgItem(w, kind_id));
        }
        HWND combo = list_open(w, c.combo);
        HWND list = list_of(combo);
        ASSERT_TRUE(list_down(combo));
        ASSERT_GT(SendMessageA(combo, CB_GETCOUNT, 0, 0), c.item);
        char wanted[64] = "";
        SendMessageA(combo, CB_GETLBTEXT, c.item, (LPARAM)wanted);

        const POINT at = item_middle(list, c.item);
        pointer_to(list, at);
        program_loses_focus(combo);
        ASSERT_EQ(GetFocus(), nullptr);
        EXPECT_TRUE(list_down(combo)) << "the list closed as the pointer entered it";

        click(list, at);
        pump_until(list_up, combo, 500);
        EXPECT_FALSE(list_down(combo));
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.item);
        char shown[64] = "";
        GetWindowTextA(combo, shown, sizeof shown);
        EXPECT_EQ(std::string(shown), wanted);
        if (c.replace) {
            EXPECT_EQ(replace_kind, c.item);
        } else if (c.combo == IDC_FIND_KIND) {
            EXPECT_EQ(find_kind, c.item);
        } else {
            EXPECT_EQ(find_mode, FIND_MODE_NAME);
        }
        SendMessageA(w, WM_CLOSE, 0, 0);
    }
}

TEST_F(ListFocus, AListClosesWhenTheFocusGoesWithThePointerElsewhere) {
    find_window_open(nullptr);
    HWND w = find_window;
    ASSERT_TRUE(w);
    const int32_t kind = find_kind;
    RECT own{};
    GetWindowRect(w, &own);
    // A point off the window and off its list (which opens below the combo box).
    const POINT away{own.right + 40, own.top};

    // The pointer is elsewhere when the focus goes: the list closes at once.
    HWND combo = list_open(w, IDC_FIND_KIND);
    ASSERT_TRUE(list_down(combo));
    SetCursorPos(away.x, away.y);
    program_loses_focus(combo);
    EXPECT_FALSE(list_down(combo));

    // The pointer was in the list and then leaves for another program's window.
    combo = list_open(w, IDC_FIND_KIND);
    HWND list = list_of(combo);
    pointer_to(list, item_middle(list, FIND_ZONE));
    program_loses_focus(combo);
    ASSERT_TRUE(list_down(combo));
    SetCursorPos(away.x, away.y);
    pump_until(list_up, combo, 2000);
    EXPECT_FALSE(list_down(combo));
    EXPECT_EQ(find_kind, kind);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), kind) << "the box shows another kind than the window's";
}

}  // namespace
