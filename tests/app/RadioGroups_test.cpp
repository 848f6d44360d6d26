// Every dialog template of the program, created with the watch of radio groups on (as the main
// window has it) and a procedure that chooses a radio button when told it was clicked, as the
// program's procedures do: Tab and Shift+Tab through the whole dialog never land on a radio
// button that is not chosen and never change a choice, and the arrows on a chosen radio button
// choose within its group only, past the fields that stand between its buttons. A group with no
// button chosen is one tab stop on its first button, which Tab reaches without choosing it, and
// Space or an arrow chooses from there. Radio buttons that come or go after the dialog's start
// take their part in their group.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// Each dialog template with radio buttons created, shown with its radio buttons enabled (a page's
// template is disabled until its sheet shows it), handed to `check` with its radio buttons in the
// dialog's order, and destroyed; returns how many there were.
template <class Check>
int each_dialog_with_radios(Check check) {
    classes_register();
    // The window a property page stands in, as a sheet: gone with the walk, so that the cases
    // after it (whose timers take the visible dialog of the thread) do not meet it.
    HWND host = CreateWindowExA(WS_EX_CONTROLPARENT, WC_DIALOG, "host", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 600,
                                500, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_TRUE(host);
    int dialogs_with_radios = 0;
    for (const std::string& name : dialog_names()) {
        SCOPED_TRACE(name);
        HRSRC found = FindResourceA(GetModuleHandleA(nullptr), resource_name(name), RT_DIALOG);
        EXPECT_TRUE(found);
        if (!found) continue;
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
        if (!radios.empty()) {
            dialogs_with_radios++;
            EnableWindow(d, TRUE);
            ShowWindow(d, SW_SHOW);
            SetForegroundWindow(child ? host : d);
            for (HWND r : radios) EnableWindow(r, TRUE);
            check(d, radios);
        }
        DestroyWindow(d);
    }
    DestroyWindow(host);
    return dialogs_with_radios;
}

int tab_stops(HWND d) {
    int stops = 0;
    for (HWND w = GetWindow(d, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP) stops++;
    return stops;
}

bool tab_stop(HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP) != 0; }

// The dialog's groups of radio buttons: the buttons between one control with WS_GROUP (other
// than a text or a group box) and the next.
std::vector<std::vector<HWND>> radio_groups(HWND d) {
    std::vector<std::vector<HWND>> groups(1);
    for (HWND w = GetWindow(d, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(w, GWL_STYLE);
        const std::string kind = class_of(w);
        const bool text = kind == "Static" || (kind == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX);
        if ((style & WS_GROUP) && !text && !groups.back().empty()) groups.emplace_back();
        if (is_radio(w)) groups.back().push_back(w);
    }
    if (groups.back().empty()) groups.pop_back();
    return groups;
}

TEST(RadioGroups, FocusTabNeverChoosesAndTheArrowsChooseWithinTheGroupInEveryDialog) {
    DialogKeys walk;
    const int dialogs = each_dialog_with_radios([&walk](HWND d, const std::vector<HWND>& radios) {
        // Every other radio button chosen: each group of two or more holds a chosen one.
        for (size_t k = 0; k < radios.size(); k++)
            SendMessageA(radios[k], BM_SETCHECK, k % 2 ? BST_CHECKED : BST_UNCHECKED, 0);
        std::vector<bool> before;
        for (HWND r : radios) before.push_back(radio_checked(r));
        // One tab stop a group, on its chosen button.
        for (const std::vector<HWND>& group : radio_groups(d)) {
            int stops = 0;
            for (HWND r : group) {
                stops += tab_stop(r);
                if (tab_stop(r)) {
                    EXPECT_TRUE(radio_checked(r) || group.size() == 1) << GetDlgCtrlID(r);
                }
            }
            EXPECT_EQ(stops, 1) << "group of " << GetDlgCtrlID(group[0]);
        }
        const int stops = tab_stops(d);
        walk.dialog = d;
        walk.enter(radios[1 % radios.size()]);
        ASSERT_EQ(GetFocus(), radios[1 % radios.size()]) << (GetFocus() ? class_of(GetFocus()) : "nothing");
        for (bool shift : {false, true})
            for (int i = 0; i <= stops + 1; i++) {
                walk.press(VK_TAB, shift);
                HWND focus = GetFocus();
                if (focus && is_radio(focus)) {
                    EXPECT_TRUE(radio_checked(focus)) << GetDlgCtrlID(focus);
                }
            }
        for (size_t k = 0; k < radios.size(); k++)
            EXPECT_EQ(radio_checked(radios[k]), before[k]) << "radio " << GetDlgCtrlID(radios[k]) << " after Tab";
        // An arrow from a chosen radio button lands on a radio button, never on a field.
        walk.enter(radios[1 % radios.size()]);
        walk.press(VK_DOWN, false);
        HWND focus = GetFocus();
        EXPECT_TRUE(focus && is_radio(focus)) << "focus on " << (focus ? class_of(focus) : "nothing");
    });
    EXPECT_GT(dialogs, 40);
}

// No button of any group chosen (each unchecked, as a dialog shows an empty choice; a radio button
// unchecked drops its tab stop by itself): each group keeps one tab stop, on its first button; Tab
// and Shift+Tab reach every group there and choose nothing; Space on the button chooses it, and
// an arrow from there chooses the group's next button.
TEST(RadioGroups, FocusGroupWithNoChoiceIsReachedByTabOnItsFirstButtonAndChosenByTheKeys) {
    DialogKeys walk;
    const int dialogs = each_dialog_with_radios([&walk](HWND d, const std::vector<HWND>& radios) {
        for (HWND r : radios) SendMessageA(r, BM_SETCHECK, BST_UNCHECKED, 0);
        const std::vector<std::vector<HWND>> groups = radio_groups(d);
        for (const std::vector<HWND>& group : groups)
            for (size_t k = 0; k < group.size(); k++)
                EXPECT_EQ(tab_stop(group[k]), k == 0) << "radio " << GetDlgCtrlID(group[k]);
        const int stops = tab_stops(d);
        walk.dialog = d;
        walk.enter(groups[0][0]);
        std::vector<HWND> reached;
        for (bool shift : {false, true})
            for (int i = 0; i <= stops + 1; i++) {
                walk.press(VK_TAB, shift);
                HWND focus = GetFocus();
                if (focus && is_radio(focus)) reached.push_back(focus);
            }
        for (HWND r : radios) EXPECT_FALSE(radio_checked(r)) << "radio " << GetDlgCtrlID(r) << " after Tab";
        for (const std::vector<HWND>& group : groups) {
            const bool seen = std::find(reached.begin(), reached.end(), group[0]) != reached.end();
            if (IsWindowVisible(group[0])) {
                EXPECT_TRUE(seen) << "group of " << GetDlgCtrlID(group[0]);
            }
        }
        for (HWND r : reached)
            EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [r](const std::vector<HWND>& g) { return g[0] == r; }))
                << "Tab on radio " << GetDlgCtrlID(r);
        // The keys choose: Space on the first button, then an arrow the next one that is shown.
        const std::vector<HWND>& group = groups.back();
        if (!IsWindowVisible(group[0])) return;
        walk.enter(group[0]);
        EXPECT_FALSE(radio_checked(group[0]));
        walk.press(VK_SPACE);
        EXPECT_TRUE(radio_checked(group[0])) << "Space on radio " << GetDlgCtrlID(group[0]);
        EXPECT_TRUE(tab_stop(group[0]));
        const auto next = std::find_if(group.begin() + 1, group.end(), [](HWND r) { return IsWindowVisible(r) != FALSE; });
        if (next == group.end()) return;
        walk.press(VK_DOWN);
        EXPECT_EQ(GetFocus(), *next);
        EXPECT_TRUE(radio_checked(*next)) << "Down to radio " << GetDlgCtrlID(*next);
        EXPECT_TRUE(tab_stop(*next));
    });
    EXPECT_GT(dialogs, 40);
}

// Radio buttons made after the dialog's start (as a page builds rows of controls), a control that
// starts a group put between them, and a button taken away: each group is one tab stop on its
// checked button, or its first while none is checked, as the checks change.
TEST(RadioGroups, ButtonsAndGroupsThatComeOrGoLaterTakeTheirPart) {
    DialogKeys watch;
    HWND d = CreateWindowExA(WS_EX_CONTROLPARENT, WC_DIALOG, "later", WS_POPUP | WS_CAPTION, 0, 0, 300, 200,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(d);
    const auto radio = [d](int id, DWORD style, HWND after) {
        HWND r = CreateWindowExA(0, WC_BUTTONA, "r", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON | style, 10, 10 + 20 * (id - 100),
                                 80, 16, d, reinterpret_cast<HMENU>((INT_PTR)id), GetModuleHandleA(nullptr), nullptr);
        if (after) SetWindowPos(r, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return r;
    };
    HWND a = radio(101, WS_GROUP | WS_TABSTOP, nullptr);
    HWND b = radio(102, 0, nullptr);
    HWND ok = CreateWindowExA(0, WC_BUTTONA, "OK", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, 10, 150, 60, 20, d,
                              reinterpret_cast<HMENU>((INT_PTR)IDOK), GetModuleHandleA(nullptr), nullptr);
    CheckRadioButton(d, 101, 103, 102);
    EXPECT_FALSE(tab_stop(a));
    EXPECT_TRUE(tab_stop(b));

    // A button made later after b, before OK, and chosen: the stop moves to it.
    HWND c = radio(103, 0, b);
    CheckRadioButton(d, 101, 103, 103);
    EXPECT_FALSE(tab_stop(a));
    EXPECT_FALSE(tab_stop(b));
    EXPECT_TRUE(tab_stop(c));
    // None chosen: the first button holds it.
    SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_TRUE(tab_stop(a));
    EXPECT_FALSE(tab_stop(c));

    // A field with WS_GROUP put between b and c: c is a group of its own, with its own stop.
    HWND field = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, 100, 30, 60, 16, d,
                                 reinterpret_cast<HMENU>((INT_PTR)200), GetModuleHandleA(nullptr), nullptr);
    SetWindowPos(field, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_FALSE(tab_stop(a));
    EXPECT_TRUE(tab_stop(b));
    EXPECT_TRUE(tab_stop(c));
    SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(tab_stop(b));
    EXPECT_TRUE(tab_stop(c));

    // The group's first button taken away: b, now first, keeps the stop with none chosen.
    DestroyWindow(a);
    SendMessageA(b, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_TRUE(tab_stop(b));
    EXPECT_TRUE(tab_stop(c));
    EXPECT_TRUE(tab_stop(ok));
    DestroyWindow(d);
}

}  // namespace
