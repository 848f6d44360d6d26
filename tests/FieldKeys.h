// A modal dialog run as the program runs it, with the system's boxes (SystemBox.h) and the
// user's keys and clicks posted to it, one step a timer tick: a field is entered, a word typed
// where a number belongs, and the dialog is left by Enter, Tab, Esc, Cancel or OK. The boxes
// shown, the field's text and where the focus is afterwards are read back.
#pragma once
#include "DialogTimer.h"
#include "SystemBox.h"

#include <windows.h>

#include <prsht.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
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

// The dialog's control `id`, in the dialog or in the page a sheet shows.
inline HWND field_in(HWND d, int id) {
    if (HWND w = GetDlgItem(d, id)) return w;
    struct Find {
        int id;
        HWND found;
    } find{id, nullptr};
    EnumChildWindows(
        d,
        [](HWND w, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Find*>(p);
            if (GetDlgCtrlID(w) != f->id || !IsWindowVisible(w)) return TRUE;
            f->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// Where the field `id` takes typing: the edit of a combo box that has one, else the field.
inline HWND typing_in(HWND d, int id) {
    HWND field = field_in(d, id);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(field, &info) && info.hwndItem ? info.hwndItem : field;
}

// The control that has the focus (a combo box when the focus is in its edit), 0 for none.
inline int focus_control_id() {
    HWND focus = GetFocus();
    if (!focus) return 0;
    char kind[16] = "";
    HWND parent = GetParent(focus);
    if (parent && GetClassNameA(parent, kind, sizeof kind) && lstrcmpiA(kind, "ComboBox") == 0)
        focus = parent;
    return GetDlgCtrlID(focus);
}

inline std::string text_of(HWND w) {
    char text[128] = "";
    GetWindowTextA(w, text, sizeof text);
    std::string t = text;
    const size_t first = t.find_first_not_of(' '), last = t.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
}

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
    std::string made;                // for a dialog OK leaves open: what OK made
    bool lost = false;               // the dialog was not the active window then
};

// A run whose dialog lost the activation to the display itself (the X server gave the input
// focus to none of this program's windows as a box closed) tells nothing of the program: such a
// run is tried once more, and only the second one counts.
template <typename Run>
auto run_kept(const Run& once) {
    auto seen = once();
    if (!seen.lost) return seen;
    std::fprintf(stderr, "field_keys: the dialog lost the activation to the display; the run is tried again\n");
    return once();
}

// Opens the dialog with `open` (which returns when it has ended), the queued actions run on it
// and the system's boxes shown; the first line of each box shown.
inline std::vector<std::string> boxes_of(const std::function<void()>& open) {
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
    std::vector<std::string> lines;
    for (const ShownBox& b : message_box_history()) {
        const std::string line = b.text.substr(0, b.text.find('\n'));
        lines.push_back(line.empty() || line[0] != ' ' ? line : line.substr(1));
    }
    return lines;
}

// Opens the dialog with `open` (which returns when it has ended) and in it: `prepare` (may be
// null), the field `id` entered with its text selected, `typed` typed, then left by `how` (OK is
// the button `ok`). With `made`, for a dialog OK leaves open, what OK made is read at the end.
inline Seen run_once(const std::function<void()>& open, const Step& prepare, int id, const char* typed, Leave how,
                     int ok, const std::function<std::string()>& made) {
    Seen seen;
    dialog_actions().clear();
    if (prepare) dialog_actions().push_back(prepare);
    dialog_actions().push_back([id](HWND d) {
        SetForegroundWindow(d);
        HWND field = typing_in(d, id);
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
                input_click(GetDlgItem(d, ok));
                break;
        }
    });
    dialog_actions().push_back([&seen, id, made](HWND d) {
        seen.stayed_open = true;
        char text[64] = "";
        GetWindowTextA(field_in(d, id), text, sizeof text);
        seen.shown = text;
        seen.focus_id = focus_control_id();
        seen.lost = GetActiveWindow() != d;
        if (made) seen.made = made();
    });
    seen.boxes = boxes_of(open);
    return seen;
}
inline Seen run(const std::function<void()>& open, const Step& prepare, int id, const char* typed, Leave how,
                int ok = IDOK, const std::function<std::string()>& made = nullptr) {
    return run_kept([&] { return run_once(open, prepare, id, typed, how, ok, made); });
}

// What follows a refusal: OK pressed again at once, or a valid value typed, straight away (the
// field has the focus with its text selected) or after a click into the field and its text
// selected, and confirmed by OK or by Enter.
enum class Then { OkAgain, TypedOk, TypedEnter, ClickedTypedOk, ClickedTypedEnter };

inline const char* then_name(Then then) {
    static const char* const names[] = {"OK again", "typed, OK", "typed, Enter", "clicked, typed, OK",
                                        "clicked, typed, Enter"};
    return names[(int)then];
}

// What a refusal and the step after it showed.
struct AfterSeen {
    std::vector<std::string> boxes;  // first line of each box
    std::string before;              // the field's text before the word was typed
    bool stayed_open = false;        // open after the refusing step
    int focus_id = 0;                // control with the focus then
    bool selected = false;           // the field's whole text selected then
    std::string shown;               // the field's text then
    bool open_at_end = false;        // still open after the step that follows
    std::string made;                // for a dialog OK leaves open: what OK made
    bool lost = false;               // the dialog was not the active window after the refusal
};

// Opens the dialog with `open`; `prepare` (may be null), the field `id` entered, `typed` typed,
// the field left by `how` (a click on `ok` as the user clicks), and then `then` with `good`. With
// `made`, for a dialog OK leaves open, what OK made is read at the end.
inline AfterSeen run_after_once(const std::function<void()>& open, const Step& prepare, int id,
                                const char* typed, Leave how, Then then, const char* good, int ok,
                                const std::function<std::string()>& made) {
    AfterSeen seen;
    auto type = [](const char* text) {
        for (const char* k = text; *k; ++k) PostMessageA(GetFocus(), WM_CHAR, (WPARAM)*k, 1);
    };
    auto confirm = [ok](HWND d, bool enter) {
        if (enter)
            key_post(VK_RETURN);
        else
            input_click(GetDlgItem(d, ok));
    };
    std::deque<Step>& steps = dialog_actions();
    steps.clear();
    if (prepare) steps.push_back(prepare);
    steps.push_back([id, &seen](HWND d) {
        SetForegroundWindow(d);
        HWND field = typing_in(d, id);
        seen.before = text_of(field);
        SetFocus(field);
        SendMessageA(field, EM_SETSEL, 0, -1);
    });
    steps.push_back([typed, type](HWND) { type(typed); });
    steps.push_back([how, ok](HWND d) {
        if (how == Leave::Ok)
            input_click(GetDlgItem(d, ok));
        else
            key_post(how == Leave::Enter ? VK_RETURN : VK_TAB);
    });
    steps.push_back([&seen, id, then, good, type, confirm](HWND d) {
        seen.stayed_open = true;
        HWND field = typing_in(d, id);
        seen.shown = text_of(field);
        seen.focus_id = focus_control_id();
        seen.lost = GetActiveWindow() != d;
        DWORD from = 0, to = 0;
        SendMessageA(field, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
        seen.selected = GetFocus() == field && from == 0 && (int)to == GetWindowTextLengthA(field);
        std::deque<Step>& next = dialog_actions();
        switch (then) {
            case Then::OkAgain:
                confirm(d, false);
                break;
            case Then::TypedOk:
            case Then::TypedEnter:
                type(good);
                next.push_front([confirm, then](HWND d) { confirm(d, then == Then::TypedEnter); });
                break;
            case Then::ClickedTypedOk:
            case Then::ClickedTypedEnter:
                input_click(field);
                next.push_front([confirm, then](HWND d) { confirm(d, then == Then::ClickedTypedEnter); });
                next.push_front([type, good](HWND) {
                    SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
                    type(good);
                });
                break;
        }
    });
    steps.push_back([&seen, made](HWND) {
        seen.open_at_end = true;
        if (made) seen.made = made();
    });
    seen.boxes = boxes_of(open);
    return seen;
}
inline AfterSeen run_after(const std::function<void()>& open, const Step& prepare, int id, const char* typed,
                           Leave how, Then then, const char* good, int ok = IDOK,
                           const std::function<std::string()>& made = nullptr) {
    return run_kept([&] { return run_after_once(open, prepare, id, typed, how, then, good, ok, made); });
}

// Steps, put first in `steps`, that enter the first tab stop of the dialog the timer meets (of
// the page a sheet shows) and press Tab once for each of its tab stops, round to the first, one a
// tick, as the user leaves field after field untouched: the control that has the focus before
// each Tab and after the last is added to `reached` (its id).
inline void tab_round(std::deque<Step>& steps, std::vector<int>* reached) {
    steps.push_front([&steps, reached](HWND d) {
        SetForegroundWindow(d);
        HWND page = PropSheet_GetCurrentPageHwnd(d);
        HWND first = GetNextDlgTabItem(page ? page : d, nullptr, FALSE);
        if (!first) return;
        int stops = 0;
        HWND w = first;
        do {
            ++stops;
            w = GetNextDlgTabItem(d, w, FALSE);
        } while (w && w != first && stops < 200);
        SetFocus(first);
        steps.push_front([reached](HWND) { reached->push_back(focus_control_id()); });
        for (int i = 0; i < stops; ++i)
            steps.push_front([reached](HWND) {
                reached->push_back(focus_control_id());
                key_post(VK_TAB);
            });
    });
}

// The field's text as the dialog shows it when opened again (and cancelled).
inline std::string reopened_text(const std::function<void()>& open, int id) {
    std::string shown = "(not opened)";
    dialog_actions().clear();
    dialog_actions().push_back([&shown, id](HWND d) { shown = text_of(field_in(d, id)); });
    dialog_leave_watch(true);
    const UINT_PTR timer = SetTimer(nullptr, 0, 25, dialog_timer);
    open();
    KillTimer(nullptr, timer);
    dialog_leave_watch(false);
    dialog_actions().clear();
    return shown;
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
    // A valid text for the field, typed after a refusal (null: only OK again follows the
    // refusal), and the value stored then as the field shows it (null: read on opening the dialog
    // again, when there is a valid text).
    const char* good = nullptr;
    std::function<std::string()> stored;
    // Set for a dialog that OK leaves open: what OK made, as the field shows the value it was made
    // with ("" for nothing), read while the dialog is open.
    std::function<std::string()> made;
};

// Every leaving for every case: Enter and OK give the one box and keep the dialog open with the
// focus in the field, which shows what it held, and make nothing; Tab gives the one box; Esc and
// Cancel give none and end the dialog.
inline void expect_one_box_each(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases)
        for (Leave how : {Leave::Enter, Leave::Tab, Leave::Esc, Leave::Cancel, Leave::Ok}) {
            SCOPED_TRACE(std::string(c.dialog) + ", " + leave_name(how));
            const Seen seen = run(c.open, c.prepare, c.id, c.typed, how, c.ok, c.made);
            const bool leaves =
                how == Leave::Esc || how == Leave::Cancel || (how == Leave::Enter && c.enter_leaves);
            EXPECT_EQ(seen.boxes, leaves ? std::vector<std::string>{} : std::vector<std::string>{c.box});
            EXPECT_EQ(seen.stayed_open, !leaves);
            EXPECT_EQ(seen.made, "");
            if (leaves) continue;
            EXPECT_NE(seen.shown, c.typed);
            if (how != Leave::Tab) {
                EXPECT_EQ(seen.focus_id, c.id);
            }
        }
}

// A refusal by Enter, Tab or a click on OK, and what follows it: one box only; the dialog stays
// with the focus in the field, its earlier text shown and selected; the next OK takes the
// dialog's values (or, for a dialog it leaves open, makes with them), and a value typed after the
// refusal (straight away or after a click into the field) is the one stored, by OK as by Enter.
inline void expect_refusal_answered(const std::vector<FieldCase>& cases) {
    struct Step2 {
        Leave how;
        Then then;
    };
    const Step2 steps[] = {
        {Leave::Enter, Then::OkAgain},         {Leave::Tab, Then::OkAgain},
        {Leave::Ok, Then::OkAgain},            {Leave::Ok, Then::ClickedTypedOk},
        {Leave::Ok, Then::TypedEnter},         {Leave::Enter, Then::TypedOk},
        {Leave::Tab, Then::ClickedTypedEnter},
    };
    for (const FieldCase& c : cases)
        for (const Step2& step : steps) {
            if (!c.good && step.then != Then::OkAgain) continue;
            SCOPED_TRACE(std::string(c.dialog) + ", " + leave_name(step.how) + ", " + then_name(step.then));
            const AfterSeen seen =
                run_after(c.open, c.prepare, c.id, c.typed, step.how, step.then, c.good, c.ok, c.made);
            EXPECT_EQ(seen.boxes, std::vector<std::string>{c.box});
            EXPECT_TRUE(seen.stayed_open);
            EXPECT_EQ(seen.focus_id, c.id);
            EXPECT_TRUE(seen.selected);
            EXPECT_EQ(seen.shown, seen.before);
            EXPECT_EQ(seen.open_at_end, (bool)c.made);
            if (c.made) {
                EXPECT_EQ(seen.made, step.then == Then::OkAgain ? seen.before : std::string(c.good));
                continue;
            }
            if (!c.good && !c.stored) continue;
            const std::string stored = c.stored ? c.stored() : reopened_text(c.open, c.id);
            EXPECT_EQ(stored, step.then == Then::OkAgain ? seen.before : std::string(c.good));
        }
}

// What tabbing round a new element's dialog on its defaults saw (defaults_walk).
struct DefaultsWalk {
    std::vector<int> reached;      // the control focused before each Tab and after the last
    size_t boxes_tabbing = 0;      // boxes shown before OK
    bool stayed = false;           // the dialog still open after OK (then cancelled)
    std::vector<std::string> boxes;
};

// Runs `open`, its first dialog taken by `choose` (the kind's chooser), then the new element's
// dialog tabbed round from its first field, named by `name` and OK pressed; a dialog still open
// after OK is cancelled.
inline DefaultsWalk defaults_walk(const Step& choose, const std::function<void(HWND)>& name,
                                  const std::function<void()>& open) {
    DefaultsWalk w;
    std::deque<Step>& steps = dialog_actions();
    steps.clear();
    steps.push_back([&w, name](HWND d) {
        w.boxes_tabbing = message_box_history().size();
        name(d);
        input_click(GetDlgItem(d, IDOK));
    });
    steps.push_back([&w](HWND d) {
        w.stayed = true;
        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    tab_round(steps, &w.reached);
    steps.push_front(choose);
    w.boxes = boxes_of(open);
    return w;
}

// Tab left every field without a box, each to another, round to the first again.
inline void defaults_walk_went_round(const DefaultsWalk& w) {
    EXPECT_EQ(w.boxes_tabbing, 0u) << (w.boxes.empty() ? "" : w.boxes[0]);
    ASSERT_GT(w.reached.size(), 2u);
    for (size_t i = 1; i < w.reached.size(); ++i) EXPECT_NE(w.reached[i], w.reached[i - 1]) << "Tab " << i;
    EXPECT_EQ(w.reached.front(), w.reached.back()) << "round to the first field";
}

}  // namespace field_keys
