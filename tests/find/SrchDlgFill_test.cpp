// How Find & Replace fills its list of found items: with the list's drawing off and its room
// reserved for the items, so that a long list is not drawn item by item as it fills (which
// made hundreds of items take seconds), and with the drawing on again once it is full.
#include "TestSupport.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NoActivation.h"
#include "SearchWorld.h"
#include "VORODID.h"
#include "core/MsgBox.h"
#include "model/ui/SrchDlg.h"
#include "shell/Wutils.h"

namespace {

// What the list box was sent while it filled.
struct ListWatch {
    bool drawing = true;
    int added = 0, added_while_drawing = 0;
    long reserved = -1;  // items reserved before the first one was added
};

LRESULT CALLBACK list_watch(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
    auto* w = reinterpret_cast<ListWatch*>(data);
    if (message == WM_SETREDRAW) w->drawing = wparam != 0;
    if (message == LB_INITSTORAGE && w->added == 0) w->reserved = (long)wparam;
    if (message == LB_ADDSTRING || message == LB_INSERTSTRING) {
        w->added++;
        if (w->drawing) w->added_while_drawing++;
    }
    return DefSubclassProc(list, message, wparam, lparam);
}

struct ListFill : SearchWorld {
    NoActivation no_activation;
    void SetUp() override {
        SearchWorld::SetUp();
        message_box_set_unattended(true);
        message_box_reset();
    }
    void TearDown() override {
        if (replace_window) SendMessageA(replace_window, WM_CLOSE, 0, 0);
        message_box_set_unattended(false);
        SearchWorld::TearDown();
    }
    static void command(HWND w, int id, int code) { SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, code), 0); }
    static int listed(HWND w) { return (int)SendDlgItemMessageA(w, IDC_REPLACE_LIST, LB_GETCOUNT, 0, 0); }
};

TEST_F(ListFill, TheFoundItemsFillTheListWithItsDrawingOff) {
    replace_window_open(nullptr);
    HWND w = replace_window;
    ASSERT_TRUE(w);
    SendDlgItemMessageA(w, IDC_REPLACE_KIND, CB_SETCURSEL, RK_ZONE, 0);
    command(w, IDC_REPLACE_KIND, CBN_SELCHANGE);
    const struct {
        const char* name;
        std::function<void()> act;
        int items;
    } cases[] = {
        {"Find All over the zones", [w] { command(w, IDC_REPLACE_FIND_ALL, BN_CLICKED); }, zone_count},
        {"Remove", [w] { command(w, IDC_REPLACE_REMOVE, BN_CLICKED); }, zone_count - 1},
    };
    HWND list = GetDlgItem(w, IDC_REPLACE_LIST);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListWatch watch;
        ASSERT_TRUE(SetWindowSubclass(list, list_watch, 1, reinterpret_cast<DWORD_PTR>(&watch)));
        c.act();
        RemoveWindowSubclass(list, list_watch, 1);
        EXPECT_EQ(listed(w), c.items);
        EXPECT_EQ(watch.added, c.items);
        EXPECT_EQ(watch.added_while_drawing, 0);
        EXPECT_GE(watch.reserved, (long)c.items);
        EXPECT_TRUE(watch.drawing);  // on again once full
    }
    EXPECT_TRUE(message_box_history().empty());
}

}  // namespace
