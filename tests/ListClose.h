// A drop-down list opened, its selection moved by the pointer passing over an entry (no click),
// then closed without a click in each way a user or the program can: the focus going to another
// program's window (the pointer elsewhere, or first in the list and then out of it, as under a
// window manager whose focus follows the pointer), CB_SHOWDROPDOWN false, Escape and Enter.
// The tests check after each that the combo box shows what its window stored. They move the
// focus and the pointer: the cases that use this run in the focus lanes.
#pragma once
#include "SystemBox.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "shell/Wutils.h"

namespace list_close {

enum class Close { FocusElsewhere, PointerInThenOut, ShowDropDownFalse, Escape, Enter };
constexpr Close every_close[] = {Close::FocusElsewhere, Close::PointerInThenOut, Close::ShowDropDownFalse,
                                 Close::Escape, Close::Enter};

inline const char* close_name(Close how) {
    static const char* const names[] = {"focus to another program", "pointer in the list, then out",
                                        "CB_SHOWDROPDOWN false", "Escape", "Enter"};
    return names[(int)how];
}

// Escape and the rest take the entry the window knew; Enter takes the one shown, as a click.
inline bool takes_shown(Close how) { return how == Close::Enter; }

inline void pump_for(DWORD ms, bool (*done)(HWND), HWND combo) {
    const DWORD end = GetTickCount() + ms;
    MSG msg;
    for (;;) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if ((done && done(combo)) || GetTickCount() > end) return;
        Sleep(10);
    }
}

inline bool list_down(HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
inline bool list_up(HWND combo) { return !list_down(combo); }
inline bool focus_nowhere(HWND) { return GetFocus() == nullptr; }

inline HWND list_of(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(combo, &info) ? info.hwndList : nullptr;
}

// A screen point off the combo box's window and off its list.
inline POINT away_from(HWND combo) {
    RECT r{};
    GetWindowRect(GetAncestor(combo, GA_ROOT), &r);
    RECT l{};
    GetWindowRect(list_of(combo), &l);
    return {std::max(r.right, l.right) + 40, std::min(r.top, l.top) + 5};
}

// The text the combo box shows: its edit's, or its selected entry's.
inline std::string shown_text(HWND combo) {
    char text[128] = "";
    GetWindowTextA(combo, text, sizeof text);
    return text;
}

// Opens the list of `combo` (its window active, the focus in it), moves the list's selection onto
// `item` as the pointer passing over it does, and closes the list by `how`. False (with a
// failure) when the list did not open or its selection did not move.
inline bool close_after_move(HWND combo, int item, Close how) {
    const POINT away = away_from(combo);
    SetCursorPos(away.x, away.y);
    SetForegroundWindow(GetAncestor(combo, GA_ROOT));
    SetFocus(combo);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    pump_for(50, nullptr, combo);
    HWND list = list_of(combo);
    EXPECT_TRUE(list_down(combo)) << "the list did not open";
    if (!list_down(combo)) return false;
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (how == Close::PointerInThenOut) {
        POINT screen = at;
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
    }
    SendMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), item) << "the pointer did not move the selection";
    switch (how) {
        case Close::FocusElsewhere:
            SetForegroundWindow(GetDesktopWindow());
            break;
        case Close::PointerInThenOut:
            SetForegroundWindow(GetDesktopWindow());
            pump_for(2000, focus_nowhere, combo);
            EXPECT_TRUE(list_down(combo)) << "the list closed while the pointer was in it";
            SetCursorPos(away.x, away.y);
            break;
        case Close::ShowDropDownFalse:
            SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
            break;
        case Close::Escape:
            SendMessageA(combo, WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        case Close::Enter:
            SendMessageA(combo, WM_KEYDOWN, VK_RETURN, 0);
            break;
    }
    pump_for(2000, list_up, combo);
    pump_for(50, nullptr, combo);
    EXPECT_FALSE(list_down(combo)) << "the list stayed open";
    return true;
}

// Picks `item` of the combo box's list as a click does: the list opened, the pointer onto the
// item, the button pressed and let go there; then what that posted is handled. The list sends
// its window CBN_SELENDOK and CBN_CLOSEUP before CBN_SELCHANGE, whose handling may show a box.
inline void pick_by_click(HWND combo, int item) {
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = list_of(combo);
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(list, WM_MOUSEMOVE, 0, at);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    pump_for(50, nullptr, combo);
    if (list_down(combo)) SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

// Every entry of the combo box's list picked in turn by a click, the window's reports shown in the
// system's boxes as the program shows them: a pick the window refuses (`refused[i]`) gives one
// box, its text holding `word`, and the list shows the entry it had; another gives none and
// stays shown. The combo boxes must be watched (ListWatch) from before the window was made.
inline void expect_one_box_per_refused_pick(HWND combo, const std::vector<bool>& refused, const char* word) {
    const int n = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
    ASSERT_EQ((size_t)n, refused.size());
    struct ReportsInBoxes {
        int32_t kept = error_mode;
        ReportsInBoxes() { error_mode = 2; }
        ~ReportsInBoxes() { error_mode = kept; }
    } in_boxes;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const LRESULT before = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        message_box_history().clear();
        {
            const SystemBoxes shown;
            pick_by_click(combo, i);
        }
        const std::vector<ShownBox> boxes = message_box_history();
        if (refused[(size_t)i]) {
            ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : boxes[0].text);
            EXPECT_NE(boxes[0].text.find(word), std::string::npos) << boxes[0].text;
            EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), before);
        } else {
            EXPECT_EQ(boxes.size(), 0u) << (boxes.empty() ? "" : boxes[0].text);
            EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), i);
        }
    }
}

// Watches the combo boxes of this thread for the life of the object, as the main window does.
struct ListWatch {
    ListWatch() { combo_list_watch(true); }
    ~ListWatch() { combo_list_watch(false); }
    ListWatch(const ListWatch&) = delete;
    ListWatch& operator=(const ListWatch&) = delete;
};

// Lets this thread's windows take the activation (the test's NoActivation hook `no_activation`
// removed), watches the combo boxes as the main window does, and runs `body` once for each way
// of closing, traced by its name.
template <class Body>
void each_close(HHOOK& no_activation, Body body) {
    if (no_activation) UnhookWindowsHookEx(no_activation);
    no_activation = nullptr;
    const ListWatch watch;
    for (Close how : every_close) {
        SCOPED_TRACE(close_name(how));
        body(how);
    }
}

}  // namespace list_close
