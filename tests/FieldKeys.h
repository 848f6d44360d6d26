// A modal dialog run as the program runs it, with the system's boxes (SystemBox.h) and the
// user's keys and clicks posted to it, one step a timer tick: a field is entered, a word typed
// where a number belongs, and the dialog is left by Enter, Tab, Esc, Cancel or OK. The boxes
// shown, the field's text and where the focus is afterwards are read back.
#pragma once
#include "DialogTimer.h"
#include "SystemBox.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "shell/Wutils.h"

namespace field_keys {

enum class Leave { Enter, Tab, Esc, Cancel, Ok };

inline const char* leave_name(Leave how) {
    static const char* const names[] = {"Enter", "Tab", "Esc", "Cancel", "OK"};
    return names[(int)how];
}

using Step = DialogAction;

inline void key_post(UINT key) {
    PostMessageA(GetFocus(), WM_KEYDOWN, (WPARAM)key,
                 (LPARAM)(1 | (MapVirtualKeyA(key, MAPVK_VK_TO_VSC) << 16)));
}

// What one run showed.
struct Seen {
    std::vector<std::string> boxes;  // first line of each box
    bool stayed_open = false;        // still open after the leaving step
    std::string shown;               // the field's text after the leaving step
    int focus_id = 0;                // control that had the focus then
};

// Opens the dialog with `open` (which returns when it has ended) and in it: `prepare` (may be
// null), the field `id` entered with its text selected, `typed` typed, then left by `how` (OK is
// the button `ok`).
inline Seen run(const std::function<void()>& open, const Step& prepare, int id, const char* typed, Leave how,
                int ok = IDOK) {
    Seen seen;
    dialog_actions().clear();
    if (prepare) dialog_actions().push_back(prepare);
    dialog_actions().push_back([id](HWND d) {
        SetForegroundWindow(d);
        HWND field = GetDlgItem(d, id);
        SetFocus(field);
        SendMessageA(field, EM_SETSEL, 0, -1);
    });
    dialog_actions().push_back([typed](HWND) {
        for (const char* k = typed; *k; ++k) PostMessageA(GetFocus(), WM_CHAR, (WPARAM)*k, 1);
    });
    dialog_actions().push_back([how, ok](HWND d) {
        switch (how) {
            case Leave::Enter:
                key_post(VK_RETURN);
                break;
            case Leave::Tab:
                key_post(VK_TAB);
                break;
            case Leave::Esc:
                key_post(VK_ESCAPE);
                break;
            case Leave::Cancel:
                mouse_click(GetDlgItem(d, IDCANCEL));
                break;
            case Leave::Ok:
                mouse_click(GetDlgItem(d, ok));
                break;
        }
    });
    dialog_actions().push_back([&seen, id](HWND d) {
        seen.stayed_open = true;
        char text[64] = "";
        GetDlgItemTextA(d, id, text, sizeof text);
        seen.shown = text;
        seen.focus_id = GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
    });
    message_box_history().clear();
    {
        SystemBoxes boxes;
        const int32_t mode = error_mode;
        error_mode = 2;
        dialog_leave_watch(true);
        const UINT_PTR timer = SetTimer(nullptr, 0, 25, dialog_timer);
        open();
        KillTimer(nullptr, timer);
        dialog_leave_watch(false);
        error_mode = mode;
    }
    dialog_actions().clear();
    for (const ShownBox& b : message_box_history()) {
        const std::string line = b.text.substr(0, b.text.find('\n'));
        seen.boxes.push_back(line.empty() || line[0] != ' ' ? line : line.substr(1));
    }
    return seen;
}

// A dialog's field and the box its word gives.
struct FieldCase {
    const char* dialog;
    std::function<void()> open;
    Step prepare;
    int id;
    const char* typed;
    std::string box;  // the refusal's first line
    int ok = IDOK;    // the button that takes the dialog's values
    // Enter presses the default button, which leaves as Cancel does ("Done").
    bool enter_leaves = false;
};

// Every leaving for every case: Enter and OK give the one box and keep the dialog open with the
// focus in the field, which shows what it held; Tab gives the one box; Esc and Cancel give none
// and end the dialog.
inline void expect_one_box_each(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases)
        for (Leave how : {Leave::Enter, Leave::Tab, Leave::Esc, Leave::Cancel, Leave::Ok}) {
            SCOPED_TRACE(std::string(c.dialog) + ", " + leave_name(how));
            const Seen seen = run(c.open, c.prepare, c.id, c.typed, how, c.ok);
            const bool leaves =
                how == Leave::Esc || how == Leave::Cancel || (how == Leave::Enter && c.enter_leaves);
            EXPECT_EQ(seen.boxes, leaves ? std::vector<std::string>{} : std::vector<std::string>{c.box});
            EXPECT_EQ(seen.stayed_open, !leaves);
            if (leaves) continue;
            EXPECT_NE(seen.shown, c.typed);
            if (how != Leave::Tab) EXPECT_EQ(seen.focus_id, c.id);
        }
}

}  // namespace field_keys
