// Radio buttons in the standard layout: one tab stop a group, on its checked button; the arrow
// keys choose within the group.
//
// While the watch is on, the program's own module has a class "Button" of its own, the system's
// button with this unit in front of it: the buttons of the program's templates, of its property
// pages and those its code makes for its module are made of it (a class of the module comes before
// the system's of the same name), and nothing else made on the thread is looked at. A radio button
// made so is watched, and its parent as its dialog. A dialog has its groups found in one walk of
// its controls when first needed (at its WM_INITDIALOG, or at the first check its procedure makes
// there), and again only after a radio button or a control that starts a group came, went or
// moved. Each radio button knows its group and place, and the group its checked buttons and the
// button with the tab stop, so a check moves the tab stop without looking at the group again.
//
// The dialogs' procedures are chained here, each found in a table of this thread, as are the
// radio buttons: a chain through window properties would ask the window system for the property
// at every message, which under Wine is a call to its server each time.
#include <windows.h>

#include <commctrl.h>

#include <unordered_map>
#include <vector>

#include "shell/RadioGroups.h"

namespace {

// The module whose class "Button" is this unit's, the thread watched and the system's button
// procedure it calls on; registered stays true where the class could not be taken away again (a
// button of it still stood).
HINSTANCE button_module = nullptr;
DWORD watching_thread = 0;
WNDPROC system_button = nullptr;
bool button_registered = false;
// WM_NEXTDLGCTL being handled by a dialog of radio buttons, or an arrow's move (nested).
int dialog_moves_running = 0;
// The radio button handling WM_SETFOCUS just now: a click it reports meanwhile is its notice of
// the focus, not a choice.
HWND radio_taking_focus = nullptr;

struct Group {
    std::vector<HWND> radios;  // in the dialog's order
    std::vector<char> on;      // each button's check as its last BM_SETCHECK left it
    int checks = 0;
    size_t stop = 0;  // the button with the tab stop
};

struct Place {
    size_t group, index;
};

// The radio buttons of one dialog (the parent of watched radio buttons).
struct Dialog {
    std::vector<Group> groups;
    std::unordered_map<HWND, Place> places;
    bool stale = true;    // a control came, went or moved since the groups were found
    bool ending = false;  // being destroyed: its controls going need no new walk
};

// A watched window: the procedure it had, and the dialog of radio buttons it is or belongs to.
struct Watched {
    WNDPROC before;
    Dialog* dialog;
    bool is_dialog;
};

std::unordered_map<HWND, Watched>& watched() {
    static thread_local std::unordered_map<HWND, Watched> table;
    return table;
}

bool radio_style(LONG style) {
    const LONG type = style & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool class_is(HWND w, const char* name) {
    char kind[16] = "";
    return GetClassNameA(w, kind, sizeof kind) && lstrcmpiA(kind, name) == 0;
}

bool checked(HWND w) { return SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool is_radio(HWND w) { return w && radio_style(GetWindowLongA(w, GWL_STYLE)) && class_is(w, WC_BUTTONA); }

// A control with WS_GROUP that ends a group of radio buttons before it: any but a text or a
// group box (a text takes WS_GROUP by default, and texts stand between the buttons and their
// fields).
bool group_start(HWND w, LONG style) {
    if (!(style & WS_GROUP)) return false;
    char kind[16] = "";
    GetClassNameA(w, kind, sizeof kind);
    if (lstrcmpiA(kind, WC_STATICA) == 0) return false;
    return !(lstrcmpiA(kind, WC_BUTTONA) == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX);
}

void tab_stop_set(HWND w, bool on) {
    const LONG style = GetWindowLongA(w, GWL_STYLE);
    const LONG wanted = on ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (wanted != style) SetWindowLongA(w, GWL_STYLE, wanted);
}

// The tab stop of the group on its button k (a radio button drops or takes WS_TABSTOP itself as
// it is unchecked or checked: the button keeps the stop while none of the group is checked).
void group_stop_move(Group& g, size_t k) {
    if (g.stop != k) tab_stop_set(g.radios[g.stop], false);
    g.stop = k;
    tab_stop_set(g.radios[k], true);
}

// The group's tab stop on its checked button (its first while none is checked).
void group_stops_set(Group& g) {
    size_t stop = 0;
    while (stop < g.radios.size() && !g.on[stop]) stop++;
    if (stop == g.radios.size()) stop = 0;
    for (size_t k = 0; k < g.radios.size(); k++) tab_stop_set(g.radios[k], k == stop);
    g.stop = stop;
}

// The groups of the dialog found again, each with its tab stop on its checked button (its first
// while none is checked).
void dialog_groups_find(HWND dialog, Dialog& d) {
    d.groups.clear();
    d.places.clear();
    Group g;
    const auto close = [&d, &g] {
        if (g.radios.empty()) return;
        for (size_t k = 0; k < g.radios.size(); k++) d.places[g.radios[k]] = Place{d.groups.size(), k};
        group_stops_set(g);
        d.groups.push_back(std::move(g));
        g = Group{};
    };
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (group_start(w, GetWindowLongA(w, GWL_STYLE))) close();
        if (is_radio(w)) {
            const bool on = checked(w);
            g.radios.push_back(w);
            g.on.push_back(on);
            g.checks += on;
        }
    }
    close();
    d.stale = false;
}

// The group and place of a watched radio button, its dialog's groups found first where stale;
// null when it belongs to none.
const Place* radio_place(HWND radio, Dialog& d) {
    if (d.stale) dialog_groups_find(GetParent(radio), d);
    const auto at = d.places.find(radio);
    return at == d.places.end() ? nullptr : &at->second;
}

// A watched radio button checked or unchecked: the tab stop follows the checks.
void radio_check_changed(HWND radio, Dialog& d, bool now) {
    if (d.stale) {
        dialog_groups_find(GetParent(radio), d);
        return;
    }
    const auto at = d.places.find(radio);
    if (at == d.places.end()) return;
    Group& g = d.groups[at->second.group];
    const size_t k = at->second.index;
    if (g.on[k] != now) {
        g.on[k] = now;
        g.checks += now ? 1 : -1;
    }
    if (now) {
        group_stop_move(g, k);
    } else if (g.stop == k && g.checks > 0) {
        // A group with two checks (buttons checked one by one): the stop to another checked one.
        size_t other = 0;
        while (!g.on[other]) other++;
        group_stop_move(g, other);
    } else if (g.checks == 0) {
        group_stop_move(g, 0);
    } else {
        tab_stop_set(radio, false);
    }
}

bool arrow_key(WPARAM key) { return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT; }

// The arrow on a radio button: the focus to the group's next (or previous) radio button that can
// take it, which is chosen as a click chooses it.
void radio_arrow(HWND radio, Dialog& d, WPARAM key) {
    const Place* place = radio_place(radio, d);
    if (!place) return;
    // A copy: a click below may add or take controls, and the groups be found again.
    const std::vector<HWND> radios = d.groups[place->group].radios;
    const size_t n = radios.size(), at = place->index;
    const size_t step = key == VK_UP || key == VK_LEFT ? n - 1 : 1;
    for (size_t k = 1; k < n; k++) {
        HWND next = radios[(at + k * step) % n];
        if (!IsWindowVisible(next) || !IsWindowEnabled(next)) continue;
        dialog_moves_running++;
        SetFocus(next);
        dialog_moves_running--;
        if (!checked(next)) {
            if ((GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessageA(next, BM_CLICK, 0, 0);
            else
                SendMessageA(GetParent(next), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(next), BN_CLICKED),
                             reinterpret_cast<LPARAM>(next));
        }
        return;
    }
}

LRESULT radio_message(HWND radio, const Watched& self, UINT message, WPARAM wparam, LPARAM lparam) {
    Dialog& d = *self.dialog;
    switch (message) {
        case WM_GETDLGCODE: {
            LRESULT code = CallWindowProcW(self.before, radio, message, wparam, lparam);
            const MSG* m = reinterpret_cast<const MSG*>(lparam);
            if (m && m->hwnd == radio && m->message == WM_KEYDOWN && arrow_key(m->wParam))
                code |= DLGC_WANTARROWS;
            return code;
        }
        case WM_KEYDOWN:
            if (arrow_key(wparam)) {
                radio_arrow(radio, d, wparam);
                return 0;
            }
            break;
        case WM_SETFOCUS: {
            // A button taking the focus may report a click, which would choose it: the keys move
            // the focus only, a choice is made by a click, Space or an arrow.
            HWND outer = radio_taking_focus;
            radio_taking_focus = radio;
            const LRESULT result = CallWindowProcW(self.before, radio, message, wparam, lparam);
            radio_taking_focus = outer;
            return result;
        }
        case BM_SETCHECK: {
            const LRESULT result = CallWindowProcW(self.before, radio, message, wparam, lparam);
            // A radio button holds no third state: any check but BST_UNCHECKED checks it. (Looked
            // up again: a procedure told of the check might have ended the dialog.)
            const auto at = watched().find(radio);
            if (at != watched().end()) radio_check_changed(radio, *at->second.dialog, wparam != BST_UNCHECKED);
            return result;
        }
        case WM_WINDOWPOSCHANGED:
            // Moved among its fellows: its group may be another.
            if (!(reinterpret_cast<const WINDOWPOS*>(lparam)->flags & SWP_NOZORDER)) d.stale = true;
            break;
        case WM_NCDESTROY: {
            const WNDPROC before = self.before;
            if (!d.ending) d.stale = true;
            watched().erase(radio);
            return CallWindowProcW(before, radio, message, wparam, lparam);
        }
        default:
            break;
    }
    return CallWindowProcW(self.before, radio, message, wparam, lparam);
}

// The dialog of watched radio buttons: once its procedure has set its checks at WM_INITDIALOG,
// every group has its tab stop, also a group with no button checked; while it moves the focus for
// Tab or Shift+Tab (WM_NEXTDLGCTL), a field that takes the focus knows it came by the keys.
LRESULT dialog_message(HWND dialog, const Watched& self, UINT message, WPARAM wparam, LPARAM lparam) {
    Dialog* d = self.dialog;
    switch (message) {
        case WM_NEXTDLGCTL: {
            if (d->stale) dialog_groups_find(dialog, *d);
            dialog_moves_running++;
            const LRESULT result = CallWindowProcW(self.before, dialog, message, wparam, lparam);
            dialog_moves_running--;
            return result;
        }
        case WM_INITDIALOG: {
            const LRESULT result = CallWindowProcW(self.before, dialog, message, wparam, lparam);
            // Unless its procedure ended it there.
            const auto at = watched().find(dialog);
            if (at != watched().end() && at->second.dialog == d && d->stale) dialog_groups_find(dialog, *d);
            return result;
        }
        case WM_PARENTNOTIFY:
            // A control made later (a template's controls tell nothing) that starts a group.
            if (LOWORD(wparam) == WM_CREATE && lparam) {
                HWND control = reinterpret_cast<HWND>(lparam);
                if (group_start(control, GetWindowLongA(control, GWL_STYLE))) d->stale = true;
            }
            break;
        case WM_COMMAND:
            if (HIWORD(wparam) == BN_CLICKED && lparam && reinterpret_cast<HWND>(lparam) == radio_taking_focus)
                return 0;
            break;
        case WM_DESTROY:
            d->ending = true;
            break;
        case WM_NCDESTROY: {
            const WNDPROC before = self.before;
            watched().erase(dialog);
            delete d;
            return CallWindowProcW(before, dialog, message, wparam, lparam);
        }
        default:
            break;
    }
    return CallWindowProcW(self.before, dialog, message, wparam, lparam);
}

// The procedure of the watched dialogs.
LRESULT CALLBACK watched_proc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    auto& table = watched();
    const auto at = table.find(w);
    if (at == table.end()) return DefWindowProcW(w, message, wparam, lparam);
    // A copy: the window's entry may go while its message is handled.
    const Watched self = at->second;
    return dialog_message(w, self, message, wparam, lparam);
}

// A radio button made on the watched thread, with a parent that is no watched radio button: it
// is watched, its parent as its dialog, whose groups are found again when next needed.
void radio_made(HWND radio, HWND parent) {
    auto& table = watched();
    const auto at = table.find(parent);
    Dialog* d = nullptr;
    if (at == table.end()) {
        d = new Dialog;
        const WNDPROC before = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watched_proc)));
        if (!before) {
            delete d;
            return;
        }
        table[parent] = Watched{before, d, true};
    } else if (at->second.is_dialog) {
        d = at->second.dialog;
    } else {
        return;  // a radio button inside a radio button is left alone
    }
    d->stale = true;
    table[radio] = Watched{system_button, d, false};
}

// The procedure of the module's class "Button": the watched radio buttons' messages handled here,
// every other button's passed on as they come.
LRESULT CALLBACK button_proc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    auto& table = watched();
    if (message == WM_NCCREATE && GetCurrentThreadId() == watching_thread) {
        const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        if ((cs->style & WS_CHILD) && cs->hwndParent) {
            if (radio_style(cs->style)) {
                radio_made(w, cs->hwndParent);
            } else if (cs->style & WS_GROUP) {
                // A button that starts a group, made in a watched dialog.
                const auto parent = table.find(cs->hwndParent);
                if (parent != table.end() && parent->second.is_dialog && group_start(w, cs->style))
                    parent->second.dialog->stale = true;
            }
        }
    }
    const auto at = table.find(w);
    if (at == table.end() || at->second.is_dialog) return CallWindowProcW(system_button, w, message, wparam, lparam);
    // A copy: the window's entry may go while its message is handled.
    const Watched self = at->second;
    return radio_message(w, self, message, wparam, lparam);
}

}  // namespace

void radio_groups_watch(bool on) {
    if (on && !watching_thread) {
        watching_thread = GetCurrentThreadId();
        if (button_registered) return;
        button_module = GetModuleHandleW(nullptr);
        WNDCLASSEXW system{};
        system.cbSize = sizeof system;
        if (!GetClassInfoExW(nullptr, L"Button", &system)) return;
        system_button = system.lpfnWndProc;
        WNDCLASSEXW own = system;
        own.style &= ~CS_GLOBALCLASS;
        own.lpfnWndProc = button_proc;
        own.hInstance = button_module;
        own.lpszClassName = L"Button";
        button_registered = RegisterClassExW(&own) != 0;
    } else if (!on && watching_thread) {
        watching_thread = 0;
        dialog_moves_running = 0;
        // While a button of the class stands, the class stays: it passes the new buttons on.
        if (button_registered && UnregisterClassW(L"Button", button_module)) button_registered = false;
    }
}

bool focus_moving_by_keys() { return dialog_moves_running > 0; }
