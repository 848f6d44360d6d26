// Radio buttons in the standard layout: one tab stop a group, on its checked button; the arrow
// keys choose within the group.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "shell/RadioGroups.h"

namespace {

const UINT_PTR RADIO_SUBCLASS_ID = 0x5244;
HHOOK radio_create_hook = nullptr;
// WM_NEXTDLGCTL being handled by a dialog of radio buttons, or an arrow's move (nested).
int dialog_moves_running = 0;

bool is_radio(HWND w) {
    char kind[16] = "";
    if (!w || !GetClassNameA(w, kind, sizeof kind) || lstrcmpiA(kind, WC_BUTTONA) != 0) return false;
    const LONG type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// A control with WS_GROUP that ends a group of radio buttons before it: any but a text or a
// group box (a text takes WS_GROUP by default, and texts stand between the buttons and their
// fields).
bool group_start(HWND w) {
    const LONG style = GetWindowLongA(w, GWL_STYLE);
    if (!(style & WS_GROUP)) return false;
    char kind[16] = "";
    GetClassNameA(w, kind, sizeof kind);
    if (lstrcmpiA(kind, WC_STATICA) == 0) return false;
    return !(lstrcmpiA(kind, WC_BUTTONA) == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX);
}

// The radio buttons of the group of `radio`, in the dialog's order.
std::vector<HWND> group_of(HWND radio) {
    HWND first = radio;
    while (!group_start(first)) {
        HWND before = GetWindow(first, GW_HWNDPREV);
        if (!before) break;
        first = before;
    }
    std::vector<HWND> radios;
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && group_start(w)) break;
        if (is_radio(w)) radios.push_back(w);
    }
    return radios;
}

void tab_stop_set(HWND w, bool on) {
    const LONG style = GetWindowLongA(w, GWL_STYLE);
    const LONG wanted = on ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (wanted != style) SetWindowLongA(w, GWL_STYLE, wanted);
}

bool checked(HWND w) { return SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The group's tab stop on its checked button (its first while none is checked); empties radios.
void group_tab_stops(std::vector<HWND>& radios) {
    bool any = false;
    for (HWND w : radios) any = any || checked(w);
    for (size_t k = 0; k < radios.size(); k++) tab_stop_set(radios[k], any ? checked(radios[k]) : k == 0);
    radios.clear();
}

bool arrow_key(WPARAM key) { return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT; }

// The arrow on a radio button: the focus to the group's next (or previous) radio button that can
// take it, which is chosen as a click chooses it.
void radio_arrow(HWND radio, WPARAM key) {
    const std::vector<HWND> radios = group_of(radio);
    const int n = (int)radios.size();
    int at = 0;
    while (at < n && radios[(size_t)at] != radio) at++;
    if (at == n) return;
    const int step = key == VK_UP || key == VK_LEFT ? n - 1 : 1;
    for (int k = 1; k < n; k++) {
        HWND next = radios[(size_t)((at + k * step) % n)];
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

LRESULT CALLBACK radio_proc(HWND radio, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR) {
    switch (message) {
        case WM_GETDLGCODE: {
            LRESULT code = DefSubclassProc(radio, message, wparam, lparam);
            const MSG* m = reinterpret_cast<const MSG*>(lparam);
            if (m && m->hwnd == radio && m->message == WM_KEYDOWN && arrow_key(m->wParam))
                code |= DLGC_WANTARROWS;
            return code;
        }
        case WM_KEYDOWN:
            if (arrow_key(wparam)) {
                radio_arrow(radio, wparam);
                return 0;
            }
            break;
        case BM_SETCHECK: {
            // A group's click checks one button and unchecks the others one by one: the group is
            // looked at again only when the check changes the tab stop (the checked button's,
            // or the one that held it).
            const bool was = checked(radio);
            const LRESULT result = DefSubclassProc(radio, message, wparam, lparam);
            const bool now = checked(radio);
            if (now != was && (now || (GetWindowLongA(radio, GWL_STYLE) & WS_TABSTOP)))
                radio_group_tab_stops(radio);
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(radio, radio_proc, id);
            break;
        default:
            break;
    }
    return DefSubclassProc(radio, message, wparam, lparam);
}

// The dialog of watched radio buttons: once its procedure has set its checks at WM_INITDIALOG,
// every group has its tab stop, also a group with no button checked; while it moves the focus for
// Tab or Shift+Tab (WM_NEXTDLGCTL), a field that takes the focus knows it came by the keys.
LRESULT CALLBACK radio_parent_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                   DWORD_PTR) {
    if (message == WM_NEXTDLGCTL) {
        dialog_moves_running++;
        const LRESULT result = DefSubclassProc(dialog, message, wparam, lparam);
        dialog_moves_running--;
        return result;
    }
    if (message == WM_INITDIALOG) {
        const LRESULT result = DefSubclassProc(dialog, message, wparam, lparam);
        // Each group once, in one walk of the dialog's controls.
        std::vector<HWND> radios;
        for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            if (group_start(w)) group_tab_stops(radios);
            if (is_radio(w)) radios.push_back(w);
        }
        group_tab_stops(radios);
        return result;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(dialog, radio_parent_proc, id);
    return DefSubclassProc(dialog, message, wparam, lparam);
}

LRESULT CALLBACK radio_create(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wparam);
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lparam)->lpcs;
        char kind[16] = "";
        const LONG type = cs->style & BS_TYPEMASK;
        if ((cs->style & WS_CHILD) && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) &&
            GetClassNameA(window, kind, sizeof kind) && lstrcmpiA(kind, WC_BUTTONA) == 0 &&
            SetWindowSubclass(window, radio_proc, RADIO_SUBCLASS_ID, 0) && cs->hwndParent)
            SetWindowSubclass(cs->hwndParent, radio_parent_proc, RADIO_SUBCLASS_ID, 0);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

void radio_group_tab_stops(HWND radio) {
    if (!is_radio(radio)) return;
    std::vector<HWND> radios = group_of(radio);
    group_tab_stops(radios);
}

void radio_groups_watch(bool on) {
    const DWORD thread = GetCurrentThreadId();
    if (on && !radio_create_hook) {
        radio_create_hook = SetWindowsHookExA(WH_CBT, radio_create, nullptr, thread);
    } else if (!on && radio_create_hook) {
        UnhookWindowsHookEx(radio_create_hook);
        radio_create_hook = nullptr;
        dialog_moves_running = 0;
    }
}

bool focus_moving_by_keys() { return dialog_moves_running > 0; }
