// Drives a property sheet of the model in-process: the sheet runs modeless on its real pages
// and procedures; pages are turned, typed into, chosen from and closed by messages.
#pragma once
#include "TestSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/Error.h"

#include "core/MsgBox.h"
#include "model/ui/SheetKit.h"

struct SheetDriver {
    HWND sheet = nullptr;

    // Takes the sheet that the last sheet_kit_run created.
    void take() {
        sheet = sheet_kit_window;
        sheet_kit_window = nullptr;
        ASSERT_TRUE(sheet);
        pump();
    }
    void close() {
        if (sheet && IsWindow(sheet)) DestroyWindow(sheet);
        sheet = nullptr;
    }
    static void pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    HWND page() { return PropSheet_GetCurrentPageHwnd(sheet); }
    int page_index() { return (int)PropSheet_HwndToIndex(sheet, page()); }
    int page_count() { return (int)SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETITEMCOUNT, 0, 0); }
    std::string page_title(int i) {
        char text[64] = "";
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETITEMA, i, (LPARAM)&item);
        return text;
    }
    void turn(int index) {
        PropSheet_SetCurSel(sheet, nullptr, index);
        pump();
    }
    // True when the sheet accepted OK (it closed).
    bool ok() {
        PropSheet_PressButton(sheet, PSBTN_OK);
        pump();
        return page() == nullptr;
    }
    void cancel() {
        PropSheet_PressButton(sheet, PSBTN_CANCEL);
        pump();
    }
    std::string text(int id) {
        char t[512] = "";
        GetDlgItemTextA(page(), id, t, sizeof t);
        return t;
    }
    bool enabled(int id) { return IsWindowEnabled(GetDlgItem(page(), id)) != FALSE; }
    bool checked(int id) { return IsDlgButtonChecked(page(), id) == BST_CHECKED; }
    // Types into an edit and leaves it.
    void type(int id, const char* value) {
        SetDlgItemTextA(page(), id, value);
        SendMessageA(page(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)GetDlgItem(page(), id));
    }
    // Types without leaving the edit.
    void put(int id, const char* value) { SetDlgItemTextA(page(), id, value); }
    void click(int id) {
        SendMessageA(page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page(), id));
        pump();
    }
    // Chooses the combo entry of that text (exact), or entry `index` when text is null.
    void choose(int id, const char* entry, int index = -1) {
        HWND c = GetDlgItem(page(), id);
        if (entry) index = (int)SendMessageA(c, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entry);
        ASSERT_GE(index, 0) << (entry ? entry : "");
        SendMessageA(c, CB_SETCURSEL, index, 0);
        SendMessageA(page(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)c);
        pump();
    }
    std::string combo(int id) {
        char t[128] = "";
        HWND c = GetDlgItem(page(), id);
        LRESULT sel = SendMessageA(c, CB_GETCURSEL, 0, 0);
        if (sel != CB_ERR) SendMessageA(c, CB_GETLBTEXT, sel, (LPARAM)t);
        return t;
    }
    int combo_count(int id) { return (int)SendDlgItemMessageA(page(), id, CB_GETCOUNT, 0, 0); }
    // Texts of the message boxes shown since the last call.
    static std::string boxes() {
        std::string all;
        for (auto& b : message_box_history()) all += b.text + "|";
        message_box_history().clear();
        return all;
    }
};

// A sheet test on one of the model's worlds: sheets run modeless and hidden, message boxes are
// answered, and the sheet left open is closed.
template <class World>
struct SheetTest : World {
    SheetDriver s;
    size_t seen = 0;

    void SetUp() override {
        World::SetUp();
        message_box_set_unattended(true);
        message_box_history().clear();
        sheet_kit_modeless = true;
        sheet_kit_hidden = true;
    }
    void TearDown() override {
        s.close();
        sheet_kit_modeless = false;
        sheet_kit_hidden = false;
        message_box_set_unattended(false);
        World::TearDown();
    }
    // The log's text since the last call: the field readers' reports.
    std::string errors() {
        std::fflush(log_file);
        std::string all = this->log.text();
        std::string fresh = all.substr(std::min(seen, all.size()));
        seen = all.size();
        return fresh;
    }
    // A number a page refuses: the page, the edit, the text typed and the reader's message.
    struct Refusal {
        int page, edit;
        const char* typed;
        const char* message;
    };
    // Types each entry on its page and leaves the edit: the log shows the message.
    template <size_t N>
    void type_refused(const Refusal (&cases)[N]) {
        for (const Refusal& c : cases) {
            SCOPED_TRACE(c.typed);
            s.turn(c.page);
            s.type(c.edit, c.typed);
            EXPECT_NE(errors().find(c.message), std::string::npos);
        }
    }
};
