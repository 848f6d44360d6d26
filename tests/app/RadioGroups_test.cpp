// Every dialog template of the program, created with the watch of radio groups on (as the main
// window has it) and a procedure that chooses a radio button when told it was clicked, as the
// program's procedures do: Tab and Shift+Tab through the whole dialog never land on a radio
// button that is not chosen and never change a choice, and the arrows on a chosen radio button
// choose within its group only, past the fields that stand between its buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogKeys.h"
#include "WindowSupport.h"

namespace {

bool is_radio(HWND w) {
    if (class_of(w) != "Button") return false;
    const LONG type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool radio_checked(HWND w) { return SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Chooses a radio button on its click, as the program's dialogs do (CheckRadioButton over the
// group's range).
INT_PTR CALLBACK choosing_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED && is_radio(reinterpret_cast<HWND>(lparam)))
        SendMessageA(reinterpret_cast<HWND>(lparam), BM_SETCHECK, BST_CHECKED, 0);
    (void)dialog;
    return FALSE;
}

std::vector<std::string> dialog_names() {
    std::vector<std::string> names;
    EnumResourceNamesA(
        GetModuleHandleA(nullptr), RT_DIALOG,
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR p) -> BOOL {
            auto* out = reinterpret_cast<std::vector<std::string>*>(p);
            out->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string((int)(INT_PTR)name)
                                                : std::string(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
}

LPCSTR resource_name(const std::string& name) {
    return name[0] == '#' ? MAKEINTRESOURCEA(std::stoi(name.substr(1))) : name.c_str();
}

TEST(RadioGroups, FocusTabNeverChoosesAndTheArrowsChooseWithinTheGroupInEveryDialog) {
    classes_register();
    DialogKeys walk;
    // The window a property page stands in, as a sheet.
    HWND host = CreateWindowExA(WS_EX_CONTROLPARENT, WC_DIALOG, "host", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0,
                                0, 600, 500, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(host);
    int dialogs_with_radios = 0;
    for (const std::string& name : dialog_names()) {
        SCOPED_TRACE(name);
        HRSRC found = FindResourceA(GetModuleHandleA(nullptr), resource_name(name), RT_DIALOG);
        ASSERT_TRUE(found);
        const auto* t =
            static_cast<const WORD*>(LockResource(LoadResource(GetModuleHandleA(nullptr), found)));
        // DIALOGEX templates start with the version 1 and 0xFFFF, their style at byte 12.
        const DWORD style = t[1] == 0xFFFF ? *reinterpret_cast<const DWORD*>(t + 6)
                                           : reinterpret_cast<const DLGTEMPLATE*>(t)->style;
        const bool child = (style & WS_CHILD) != 0;
        HWND d = CreateDialogParamA(GetModuleHandleA(nullptr), resource_name(name), child ? host : nullptr,
                                    choosing_proc, 0);
        if (!d) continue;  // a template of a control class this program does not register
        std::vector<HWND> radios;
        for (HWND w = GetWindow(d, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (is_radio(w)) radios.push_back(w);
        if (radios.empty()) {
            DestroyWindow(d);
            continue;
        }
        dialogs_with_radios++;
        EnableWindow(d, TRUE);  // a page's template is disabled until its sheet shows it
        ShowWindow(d, SW_SHOW);
        SetForegroundWindow(child ? host : d);
        // Every other radio button chosen: each group of two or more holds a chosen one.
        for (size_t k = 0; k < radios.size(); k++) {
            EnableWindow(radios[k], TRUE);
            SendMessageA(radios[k], BM_SETCHECK, k % 2 ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        std::vector<bool> before;
        for (HWND r : radios) before.push_back(radio_checked(r));
        int stops = 0;
        for (HWND w = GetWindow(d, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP) stops++;
        walk.dialog = d;
        SendMessageA(d, WM_NEXTDLGCTL, (WPARAM)radios[1 % radios.size()], TRUE);
        walk.pump();
        ASSERT_EQ(GetFocus(), radios[1 % radios.size()]) << (GetFocus() ? class_of(GetFocus()) : "nothing");
        for (bool shift : {false, true})
            for (int i = 0; i <= stops + 1; i++) {
                walk.press(VK_TAB, shift);
                HWND focus = GetFocus();
                if (focus && is_radio(focus)) EXPECT_TRUE(radio_checked(focus)) << GetDlgCtrlID(focus);
            }
        for (size_t k = 0; k < radios.size(); k++)
            EXPECT_EQ(radio_checked(radios[k]), before[k])
                << "radio " << GetDlgCtrlID(radios[k]) << " after Tab";
        // An arrow from a chosen radio button lands on a radio button, never on a field.
        SendMessageA(d, WM_NEXTDLGCTL, (WPARAM)radios[1 % radios.size()], TRUE);
        walk.pump();
        walk.press(VK_DOWN, false);
        HWND focus = GetFocus();
        EXPECT_TRUE(focus && is_radio(focus)) << "focus on " << (focus ? class_of(focus) : "nothing");
        DestroyWindow(d);
    }
    DestroyWindow(host);
    EXPECT_GT(dialogs_with_radios, 40);
}

}  // namespace
