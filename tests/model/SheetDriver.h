// Drives a modeless property sheet by messages, as a user would: pages, typing (with or
// without leaving the field), buttons, combos, OK and Cancel.
#pragma once
#include "TestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

// The sheets never become the active window: other test programs run beside these on the
// same display and must keep their focus.
struct NoActivation {
    HHOOK hook;
    static LRESULT CALLBACK refuse(int code, WPARAM wparam, LPARAM lparam) {
        if (code == HCBT_ACTIVATE) return 1;
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }
    NoActivation() : hook(SetWindowsHookExA(WH_CBT, refuse, nullptr, GetCurrentThreadId())) {}
    ~NoActivation() {
        if (hook) UnhookWindowsHookEx(hook);
    }
};

struct SheetDriver {
    NoActivation no_activation;
    HWND sheet = nullptr;
    int ok = 0;

    static void pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    HWND page() const { return PropSheet_GetCurrentPageHwnd(sheet); }
    bool open() const { return sheet && page() != nullptr; }
    int pages() const { return TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet)); }
    std::string tab(int index) const {
        char text[64] = "";
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // True when the sheet moved to the page.
    bool go(int index) {
        HWND before = page();
        PropSheet_SetCurSel(sheet, nullptr, index);
        pump();
        return page() != before || PropSheet_HwndToIndex(sheet, page()) == index;
    }
    int current() const { return PropSheet_HwndToIndex(sheet, page()); }
    std::string text(int id) const {
        char t[512] = "";
        GetDlgItemTextA(page(), id, t, sizeof t);
        return t;
    }
    bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(page(), id)) != FALSE; }
    bool visible(int id) const { return IsWindowVisible(GetDlgItem(page(), id)) != FALSE; }
    bool checked(int id) const { return IsDlgButtonChecked(page(), id) == BST_CHECKED; }
    void command(int id, int code) {
        SendMessageA(page(), WM_COMMAND, MAKEWPARAM(id, code),
                     reinterpret_cast<LPARAM>(GetDlgItem(page(), id)));
    }
    // Types into the field and leaves it.
    void type(int id, const char* value) {
        put(id, value);
        command(id, EN_KILLFOCUS);
    }
    // Types into the field and stays in it.
    void put(int id, const char* value) { SetDlgItemTextA(page(), id, value); }
    void click(int id) {
        LONG style = GetWindowLongA(GetDlgItem(page(), id), GWL_STYLE) & BS_TYPEMASK;
        if (style == BS_AUTORADIOBUTTON) {
            HWND first = GetDlgItem(page(), id);
            // The radio's group: check it alone.
            HWND w = first;
            while (w && !(GetWindowLongA(w, GWL_STYLE) & WS_GROUP)) w = GetWindow(w, GW_HWNDPREV);
            for (HWND r = w; r; r = GetWindow(r, GW_HWNDNEXT)) {
                if (r != w && (GetWindowLongA(r, GWL_STYLE) & WS_GROUP)) break;
                if ((GetWindowLongA(r, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessageA(r, BM_SETCHECK, r == first ? BST_CHECKED : BST_UNCHECKED, 0);
            }
        } else if (style == BS_AUTOCHECKBOX) {
            CheckDlgButton(page(), id, checked(id) ? BST_UNCHECKED : BST_CHECKED);
        }
        command(id, BN_CLICKED);
    }
    int combo_count(int id) const { return (int)SendDlgItemMessageA(page(), id, CB_GETCOUNT, 0, 0); }
    int selection(int id) const { return (int)SendDlgItemMessageA(page(), id, CB_GETCURSEL, 0, 0); }
    std::string combo_item(int id, int index) const {
        char t[128] = "";
        SendDlgItemMessageA(page(), id, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(t));
        return t;
    }
    std::string combo_selected(int id) const {
        return selection(id) < 0 ? "" : combo_item(id, selection(id));
    }
    void select(int id, int index) {
        SendDlgItemMessageA(page(), id, CB_SETCURSEL, index, 0);
        command(id, CBN_SELCHANGE);
    }
    void select(int id, const char* name) {
        const int index = (int)SendDlgItemMessageA(page(), id, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                                   reinterpret_cast<LPARAM>(name));
        ASSERT_GE(index, 0) << name;
        select(id, index);
    }
    // OK or Cancel; true when the sheet closed.
    bool press(int button) {
        PropSheet_PressButton(sheet, button);
        pump();
        return !open();
    }
    bool press_ok() { return press(PSBTN_OK); }
    bool press_cancel() { return press(PSBTN_CANCEL); }
    void close() {
        if (sheet) DestroyWindow(sheet);
        sheet = nullptr;
        pump();
    }
};
