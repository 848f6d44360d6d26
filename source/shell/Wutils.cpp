// Window helpers of the core: the platform side of the message box, dialog fields, placement,
// the shell, the Color Picker, modeless windows, the status bar and caption flashing.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "shell/EditRules.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

HWND status_bar = nullptr;
HWND find_window = nullptr;
HWND replace_window = nullptr;
HWND results_display_window = nullptr;
HWND check_window = nullptr;
HWND navigator_window = nullptr;
HWND zaroredaz_window = nullptr;
int16_t color_picker_object_mode = 0;

void wutils_reset() {
    status_bar = find_window = replace_window = results_display_window = check_window = navigator_window =
        nullptr;
    color_picker_object_mode = 0;
    shell_execute_set(nullptr);
}

// Modal box owned by the window that has the keyboard focus.
static int windows_box(const char* text, const char* caption, unsigned style) {
    if (!(style & BOX_TEXT_UTF8)) return MessageBoxA(GetFocus(), text, caption, style | MB_SETFOREGROUND);
    auto wide = [](const char* utf8) {
        const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
        std::wstring w(n > 0 ? (size_t)n : 1, L'\0');
        if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &w[0], n);
        return w;
    };
    const std::wstring wide_text = wide(text ? text : ""), wide_caption = wide(caption ? caption : "");
    return MessageBoxW(GetFocus(), wide_text.c_str(), wide_caption.c_str(),
                       (style & ~(unsigned)BOX_TEXT_UTF8) | MB_SETFOREGROUND);
}

static void windows_beep() { MessageBeep(MB_ICONEXCLAMATION); }

namespace {

const char* const SHEET_LEAVING_PROP = "VorodiD.SheetLeaving";
PFNPROPSHEETCALLBACK sheet_callback_pending = nullptr;

// The windows whose Cancel, Esc or close box is being handled just now (a dialog ends inside
// that handling: EndDialog moves the focus out of its field there).
std::vector<HWND> leaving_roots;
// The same for a posted Cancel (the close box of a dialog posts it): from its retrieval to the
// next message taken.
HWND posted_leaving_root = nullptr;
HHOOK leave_call_hook = nullptr, leave_return_hook = nullptr, leave_get_hook = nullptr;

bool leave_message(UINT message, WPARAM wparam) {
    return (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL && HIWORD(wparam) == BN_CLICKED) ||
           (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE) || message == WM_CLOSE;
}

LRESULT CALLBACK leave_call(int code, WPARAM wparam, LPARAM lparam) {
    const auto* c = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && leave_message(c->message, c->wParam))
        leaving_roots.push_back(GetAncestor(c->hwnd, GA_ROOT));
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK leave_get(int code, WPARAM wparam, LPARAM lparam) {
    const auto* m = reinterpret_cast<const MSG*>(lparam);
    if (code == HC_ACTION && wparam == PM_REMOVE)
        posted_leaving_root =
            m->hwnd && leave_message(m->message, m->wParam) ? GetAncestor(m->hwnd, GA_ROOT) : nullptr;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK leave_return(int code, WPARAM wparam, LPARAM lparam) {
    const auto* c = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (code == HC_ACTION && leave_message(c->message, c->wParam) && !leaving_roots.empty())
        leaving_roots.pop_back();
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Marks a property sheet that is being cancelled (Cancel, Esc or the close box): the fields
// that lose the focus while it goes are not checked. OK (its button or Enter) first has the
// field being typed in checked, and goes no further when a field is refused.
LRESULT CALLBACK sheet_leave_proc(HWND sheet, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                  DWORD_PTR) {
    if (message == WM_COMMAND && LOWORD(wparam) == IDOK && HIWORD(wparam) == BN_CLICKED &&
        !dialog_fields_settle(sheet))
        return 0;
    if ((message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE) || message == WM_CLOSE ||
        (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL))
        SetPropA(sheet, SHEET_LEAVING_PROP, reinterpret_cast<HANDLE>(1));
    if (message == WM_NCDESTROY) {
        RemovePropA(sheet, SHEET_LEAVING_PROP);
        RemoveWindowSubclass(sheet, sheet_leave_proc, id);
    }
    return DefSubclassProc(sheet, message, wparam, lparam);
}

int CALLBACK sheet_run_callback(HWND sheet, UINT message, LPARAM lparam) {
    PFNPROPSHEETCALLBACK chained = sheet_callback_pending;
    if (message == PSCB_INITIALIZED) {
        sheet_callback_pending = nullptr;
        SetWindowSubclass(sheet, sheet_leave_proc, 1, 0);
    }
    return chained ? chained(sheet, message, lparam) : 0;
}

}  // namespace

INT_PTR property_sheet_run(PROPSHEETHEADERA* header) {
    // A modal sheet disables the window it is given for as long as it runs. Opened from a page
    // (an element's sheet from a path's or a duct's), that is the page alone: the sheet around it
    // would take OK, Cancel and its tabs while the new sheet is open. The sheet's owner is that
    // window's top-level window either way, so that is the one it is given.
    if (!(header->dwFlags & PSH_MODELESS) && header->hwndParent &&
        (GetWindowLongA(header->hwndParent, GWL_STYLE) & WS_CHILD))
        header->hwndParent = GetAncestor(header->hwndParent, GA_ROOT);
    sheet_callback_pending = (header->dwFlags & PSH_USECALLBACK) ? header->pfnCallback : nullptr;
    header->dwFlags |= PSH_USECALLBACK;
    header->pfnCallback = sheet_run_callback;
    return PropertySheetA(header);
}

void dialog_leave_watch(bool on) {
    if (on && !leave_call_hook) {
        leave_call_hook = SetWindowsHookExA(WH_CALLWNDPROC, leave_call, nullptr, GetCurrentThreadId());
        leave_return_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, leave_return, nullptr, GetCurrentThreadId());
        leave_get_hook = SetWindowsHookExA(WH_GETMESSAGE, leave_get, nullptr, GetCurrentThreadId());
    } else if (!on && leave_call_hook) {
        UnhookWindowsHookEx(leave_call_hook);
        UnhookWindowsHookEx(leave_return_hook);
        UnhookWindowsHookEx(leave_get_hook);
        leave_call_hook = leave_return_hook = leave_get_hook = nullptr;
        leaving_roots.clear();
        posted_leaving_root = nullptr;
    }
}

namespace {

// Drop-down lists (see combo_list_watch). Which loss of the focus a combo box holds back: none,
// its own, or its edit's EN_KILLFOCUS.
enum ComboHeld { COMBO_HOLDS_NOTHING, COMBO_HOLDS_KILLFOCUS, COMBO_HOLDS_EDIT };
constexpr UINT_PTR COMBO_LIST_TIMER = 0x564C;
constexpr UINT COMBO_LIST_TICK_MS = 100;
constexpr UINT_PTR COMBO_SUBCLASS_ID = 1;
HHOOK combo_create_hook = nullptr;

// A watched combo box: the focus loss it holds back, the entry its window last heard of
// (its selection when the list opened, or after the last CBN_SELCHANGE the window handled),
// whether the list's last closing was a pick (CBN_SELENDOK) rather than a cancel, and how deep
// the window is in handling a CBN_SELCHANGE of it.
struct ComboWatch {
    ComboHeld held = COMBO_HOLDS_NOTHING;
    LRESULT heard = CB_ERR;
    bool picked = false;
    int hearing = 0;
};

UINT combo_settle_message() {
    static const UINT message = RegisterWindowMessageA("VorodiD.ComboSettle");
    return message;
}

bool pointer_inside(HWND window) {
    POINT p;
    RECT r;
    return window && GetCursorPos(&p) && GetWindowRect(window, &r) && PtInRect(&r, p);
}

bool combo_list_down(HWND combo, COMBOBOXINFO* info) {
    info->cbSize = sizeof *info;
    return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) && GetComboBoxInfo(combo, info);
}

// The focus went to no window while the pointer is inside the combo box's open list.
bool combo_focus_lost_into_list(HWND combo) {
    COMBOBOXINFO info;
    return !GetFocus() && combo_list_down(combo, &info) && pointer_inside(info.hwndList);
}

// The edit of a combo box that has one, else null.
HWND combo_edit(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

void combo_focus_loss_send(HWND combo, ComboHeld held) {
    HWND edit = held == COMBO_HOLDS_EDIT ? combo_edit(combo) : nullptr;
    if (held == COMBO_HOLDS_KILLFOCUS)
        SendMessageA(combo, WM_KILLFOCUS, 0, 0);
    else if (edit)
        SendMessageA(combo, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_KILLFOCUS), (LPARAM)edit);
}

const char* const COMBO_WATCH_PROP = "VorodiD.ComboWatch";

ComboWatch* combo_watch_of(HWND combo) {
    return combo ? static_cast<ComboWatch*>(GetPropA(combo, COMBO_WATCH_PROP)) : nullptr;
}

// A list closed without a pick: the combo box shows again the entry its window knows (the list
// may have moved to the entry under the pointer). A combo box with an edit keeps its text.
void combo_cancel_settle(HWND combo, const ComboWatch& w) {
    if (SendMessageA(combo, CB_GETCURSEL, 0, 0) == w.heard) return;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(combo, &info) && info.hwndItem && info.hwndItem != combo && info.hwndList)
        SendMessageA(info.hwndList, LB_SETCURSEL, (WPARAM)w.heard, 0);
    else
        SendMessageA(combo, CB_SETCURSEL, (WPARAM)w.heard, 0);
}

// A list closed by a pick that sent no CBN_SELCHANGE (Enter): the window hears of the entry
// shown, as after a click. A click's CBN_SELCHANGE comes after the list closed; while the window
// handles it (a box it shows runs a message loop that takes this settling) the pick is heard
// already, whatever the combo box shows until the window has chosen again.
void combo_pick_settle(HWND combo, const ComboWatch& w) {
    if (w.hearing) return;
    const LRESULT shown = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (shown == w.heard || shown == CB_ERR || SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) return;
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)shown, 0);
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), (LPARAM)combo);
}

LRESULT CALLBACK combo_list_proc(HWND combo, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                 DWORD_PTR data) {
    auto* w = reinterpret_cast<ComboWatch*>(data);
    const bool focus_loss = (message == WM_KILLFOCUS && !wparam) ||
                            (message == WM_COMMAND && HIWORD(wparam) == EN_KILLFOCUS);
    if (focus_loss && w->held == COMBO_HOLDS_NOTHING && combo_focus_lost_into_list(combo)) {
        w->held = message == WM_KILLFOCUS ? COMBO_HOLDS_KILLFOCUS : COMBO_HOLDS_EDIT;
        SetTimer(combo, COMBO_LIST_TIMER, COMBO_LIST_TICK_MS, nullptr);
        return 0;
    }
    if (message == WM_TIMER && wparam == COMBO_LIST_TIMER) {
        HWND focus = GetFocus();
        COMBOBOXINFO info;
        const bool down = combo_list_down(combo, &info);
        // With the focus nowhere, the list waits while the pointer is in it or over its window
        // (which the window manager gives the focus back to).
        if (!focus && down && (pointer_inside(info.hwndList) || pointer_inside(GetAncestor(combo, GA_ROOT))))
            return 0;
        KillTimer(combo, COMBO_LIST_TIMER);
        const ComboHeld held = w->held;
        w->held = COMBO_HOLDS_NOTHING;
        // Back in the combo box the focus needs no notice; anywhere else, or nowhere, it is lost.
        if (!focus || (focus != combo && !IsChild(combo, focus))) combo_focus_loss_send(combo, held);
        return 0;
    }
    if (message == combo_settle_message()) {
        combo_pick_settle(combo, *w);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        KillTimer(combo, COMBO_LIST_TIMER);
        RemoveWindowSubclass(combo, combo_list_proc, id);
        RemovePropA(combo, COMBO_WATCH_PROP);
        delete w;
    }
    return DefSubclassProc(combo, message, wparam, lparam);
}

// The window of watched combo boxes: what it hears of their lists is kept, so that however a
// list closes the combo box and the window agree.
LRESULT CALLBACK combo_parent_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                   DWORD_PTR) {
    ComboWatch* w = message == WM_COMMAND ? combo_watch_of(reinterpret_cast<HWND>(lparam)) : nullptr;
    if (w) {
        HWND combo = reinterpret_cast<HWND>(lparam);
        switch (HIWORD(wparam)) {
            case CBN_SELENDOK:
                w->picked = true;
                break;
            case CBN_SELENDCANCEL:
                w->picked = false;
                break;
            case CBN_CLOSEUP:
                if (w->picked)
                    PostMessageA(combo, combo_settle_message(), 0, 0);
                else
                    combo_cancel_settle(combo, *w);
                break;
            case CBN_DROPDOWN:
            case CBN_SELCHANGE: {
                // After the window's own handling, which may fill the list or choose again.
                w->hearing++;
                const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
                if ((w = combo_watch_of(combo)) != nullptr) {
                    w->hearing--;
                    w->heard = SendMessageA(combo, CB_GETCURSEL, 0, 0);
                    if (HIWORD(wparam) == CBN_DROPDOWN) w->picked = false;
                }
                return result;
            }
            default:
                break;
        }
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, combo_parent_proc, id);
    return DefSubclassProc(window, message, wparam, lparam);
}

LRESULT CALLBACK combo_create(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        char name[16] = "";
        HWND window = reinterpret_cast<HWND>(wparam);
        HWND parent = reinterpret_cast<CBT_CREATEWNDA*>(lparam)->lpcs->hwndParent;
        ComboWatch* w = nullptr;
        if (GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, WC_COMBOBOXA) == 0 &&
            (w = new (std::nothrow) ComboWatch) != nullptr) {
            if (!SetPropA(window, COMBO_WATCH_PROP, w) ||
                !SetWindowSubclass(window, combo_list_proc, COMBO_SUBCLASS_ID,
                                   reinterpret_cast<DWORD_PTR>(w))) {
                RemovePropA(window, COMBO_WATCH_PROP);
                delete w;
            } else if (parent) {
                SetWindowSubclass(parent, combo_parent_proc, COMBO_SUBCLASS_ID, 0);
            }
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

void combo_list_watch(bool on) {
    if (on && !combo_create_hook) {
        combo_create_hook = SetWindowsHookExA(WH_CBT, combo_create, nullptr, GetCurrentThreadId());
    } else if (!on && combo_create_hook) {
        UnhookWindowsHookEx(combo_create_hook);
        combo_create_hook = nullptr;
    }
}

bool dialog_leaving(HWND window) {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (!root) return false;
    if (GetPropA(root, SHEET_LEAVING_PROP) || root == posted_leaving_root) return true;
    for (HWND w : leaving_roots)
        if (w == root) return true;
    HWND focus = GetFocus();
    if (!focus) return false;
    return GetDlgCtrlID(focus) == IDCANCEL && GetAncestor(focus, GA_ROOT) == root && GetKeyState(VK_LBUTTON) < 0;
}

namespace {
int field_checks_running = 0;
// The field whose check refused its text, until the refusal is answered, and the window the
// focus was going to then.
HWND field_refused = nullptr, field_refused_toward = nullptr;
unsigned field_refusals = 0;

bool push_button(HWND w) {
    char kind[16];
    if (!w || !GetClassNameA(w, kind, sizeof kind) || lstrcmpiA(kind, "Button") != 0) return false;
    const LONG style = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
    return style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON;
}

UINT field_answer_message() {
    static const UINT message = RegisterWindowMessageA("VorodiD.FieldRefusalAnswer");
    return message;
}

// The refusal of `edit`, if it is still unanswered, answered: a press of a button of its window
// that its box cut short ends without a click, and the field takes the focus back with its text
// selected, unless the focus went to another window.
void field_refusal_answer(HWND edit) {
    if (field_refused != edit) return;
    HWND toward = field_refused_toward;
    field_refused = field_refused_toward = nullptr;
    HWND root = GetAncestor(edit, GA_ROOT);
    HWND capture = GetCapture();
    if (capture && GetAncestor(capture, GA_ROOT) == root) ReleaseCapture();
    if (push_button(toward) && IsWindow(toward)) SendMessageA(toward, BM_SETSTATE, FALSE, 0);
    HWND focus = GetFocus();
    if (focus != edit) {
        if (!focus || GetAncestor(focus, GA_ROOT) != root || !IsWindowVisible(edit) || !IsWindowEnabled(edit))
            return;
        SetFocus(edit);
    }
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

// The answer comes once the action that made the refusal has been handled (the press of a button
// has taken the focus, a key has moved it), before the input that follows.
LRESULT CALLBACK field_answer_proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                   DWORD_PTR) {
    if (message == field_answer_message()) {
        RemoveWindowSubclass(edit, field_answer_proc, id);
        field_refusal_answer(edit);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(edit, field_answer_proc, id);
        if (field_refused == edit) field_refused = field_refused_toward = nullptr;
    }
    return DefSubclassProc(edit, message, wparam, lparam);
}
// The unanswered refusal of a field of `dialog`, answered at once: the focus back in the field,
// its text selected. False when there is none.
bool refusal_answer_in(HWND dialog) {
    HWND refused = field_refused;
    if (!refused || !IsWindow(refused) || (refused != dialog && !IsChild(dialog, refused))) return false;
    field_refusal_answer(refused);
    if (GetFocus() != refused) {
        SetFocus(refused);
        SendMessageA(refused, EM_SETSEL, 0, -1);
    }
    return true;
}
}  // namespace

void field_refusal_note(HWND edit, bool refused) {
    if (!refused) {
        if (field_refused == edit) field_refused = field_refused_toward = nullptr;
        return;
    }
    field_refused = edit;
    field_refused_toward = GetFocus();
    field_refusals++;
    SetWindowSubclass(edit, field_answer_proc, 1, 0);
    PostMessageA(edit, field_answer_message(), 0, 0);
}

unsigned field_refusals_made() { return field_refusals; }

bool dialog_fields_refused(HWND dialog, unsigned since) {
    return field_refusals != since && refusal_answer_in(dialog);
}

bool dialog_fields_settle(HWND dialog, HWND to) {
    // A press of a push button whose box is not answered yet (its release reached the button
    // first) is this OK: its refusal counts, as does one the focus moving on makes now.
    HWND focus = GetFocus();
    const bool pressed = field_refused && focus && focus == field_refused_toward && push_button(focus);
    const unsigned since = field_refusals;
    SetFocus(to ? to : dialog);
    return !((pressed || field_refusals != since) && refusal_answer_in(dialog));
}

FieldCheck::FieldCheck() : nested_(field_checks_running > 0) { field_checks_running++; }
FieldCheck::~FieldCheck() { field_checks_running--; }

bool field_left(HWND window, int code) {
    return code == EN_KILLFOCUS && !dialog_leaving(window) && field_checks_running == 0;
}

void message_box_use_windows() {
    message_box_set_platform(windows_box);
    message_beep_set_platform(windows_beep);
}

// ---------------------------------------------------------------------------------------------
// Dialog fields

enum { SHOWN_SIZE = 64 };

// The field's text; a text of EDIT_TEXT_MAX characters or more comes back cut to that length,
// which the rules refuse before parsing.
static void field_text(HWND edit, char (&text)[EDIT_TEXT_MAX + 1]) {
    text[0] = '\0';
    if (GetWindowTextLengthA(edit) > 0) GetWindowTextA(edit, text, sizeof text);
}

int edit_read_real(EditBinding* binding, float minimum, float maximum, float none) {
    const FieldCheck check;
    if (check.nested()) return 0;
    char text[EDIT_TEXT_MAX + 1], shown[SHOWN_SIZE];
    field_text(binding->edit, text);
    const int refused = edit_rule_real(text, binding->real, binding->unit, binding->category, minimum,
                                       maximum, none, shown, sizeof shown);
    SetWindowTextA(binding->edit, shown);
    field_refusal_note(binding->edit, refused != 0);
    return 0;
}

void edit_show_real(EditBinding* binding, const float* value) {
    float shown = units_convert(*value, 1, binding->category, binding->unit);
    EnableWindow(binding->edit, TRUE);
    SetWindowTextA(binding->edit, fmt_real(shown, 6));
}

int units_field_show(HWND dialog, UnitsField* field, int16_t unit) {
    // A unit of a species with no species to take its properties from is refused, not converted.
    if (unit >= units_count_plain(field->category) && !units_species) {
        ERR_REPORT(SEV_ERROR, "Units [", units_name_plain(field->category, unit), "] require a species");
        SendDlgItemMessageA(dialog, field->combo_id, CB_SETCURSEL, (WPARAM)*field->unit, 0);
        return 0;
    }
    float shown = units_convert(*field->value, 1, field->category, unit);
    if (units_error) {
        SendDlgItemMessageA(dialog, field->combo_id, CB_SETCURSEL, (WPARAM)*field->unit, 0);
        return 0;
    }
    *field->unit = unit;
    SetDlgItemTextA(dialog, field->edit_id, fmt_float_width(shown, 6));
    return 0;
}

int edit_read_short(EditBinding* binding, int16_t minimum, int16_t maximum, int16_t none) {
    const FieldCheck check;
    if (check.nested()) return 0;
    char text[EDIT_TEXT_MAX + 1], shown[SHOWN_SIZE];
    field_text(binding->edit, text);
    int refused = edit_rule_short(text, binding->short_value, minimum, maximum, none, shown, sizeof shown);
    SetWindowTextA(binding->edit, shown);
    field_refusal_note(binding->edit, refused != 0);
    return refused;
}

void edit_show_short(EditBinding* binding, const int16_t* value) {
    EnableWindow(binding->edit, TRUE);
    SetWindowTextA(binding->edit, fmt_long(*value));
}

int edit_read_int(EditBinding* binding, int32_t minimum, int32_t maximum, int32_t none) {
    const FieldCheck check;
    if (check.nested()) return 0;
    char text[EDIT_TEXT_MAX + 1], shown[SHOWN_SIZE];
    field_text(binding->edit, text);
    const int refused = edit_rule_int(text, binding->int_value, minimum, maximum, none, shown, sizeof shown);
    SetWindowTextA(binding->edit, shown);
    field_refusal_note(binding->edit, refused != 0);
    return 0;
}

void edit_show_int(EditBinding* binding, const int32_t* value) {
    EnableWindow(binding->edit, TRUE);
    SetWindowTextA(binding->edit, fmt_long(*value));
}

int edit_read_date(EditBinding* binding, int32_t first, int32_t last) {
    const FieldCheck check;
    if (check.nested()) return 1;
    char text[EDIT_TEXT_MAX + 1], shown[SHOWN_SIZE];
    field_text(binding->edit, text);
    int refused = edit_rule_date(text, binding->int_value, first, last, shown, sizeof shown);
    edit_show_date(binding, binding->int_value);
    field_refusal_note(binding->edit, refused != 0);
    return !refused;
}

void edit_show_date(EditBinding* binding, const int32_t* day) {
    SetWindowTextA(binding->edit, edit_date_text(*day));
    EnableWindow(binding->edit, TRUE);
}

int date_combos_read(DateCombos* combos, int32_t first, int32_t last) {
    const FieldCheck check;
    if (check.nested()) return 0;
    int month = (int)SendMessageA(combos->month, CB_GETCURSEL, 0, 0);
    int index = (int)SendMessageA(combos->day, CB_GETCURSEL, 0, 0);
    // A missing selection is kept without a message: no refusal.
    const bool chosen = month >= 0 && month <= 11 && index >= 0;
    const int refused = date_combos_rule(month, index, combos->value, first, last) && chosen ? 1 : 0;
    date_combos_fill(combos->month, combos->day, *combos->value, 1);
    return refused;
}

void date_combos_fill(HWND month, HWND day, int32_t day_of_year, int enable) {
    int m = date_month(day_of_year) - 1;
    SendMessageA(month, CB_RESETCONTENT, 0, 0);
    for (const char* name : month_names) SendMessageA(month, CB_ADDSTRING, 0, (LPARAM)name);
    SendMessageA(month, CB_SETCURSEL, (WPARAM)m, 0);
    date_day_combo_fill(day, day_of_year);
    EnableWindow(month, enable ? TRUE : FALSE);
    EnableWindow(day, enable ? TRUE : FALSE);
}

bool date_day_typed(HWND day, int32_t day_of_year) {
    char text[8] = "";
    GetWindowTextA(day, text, sizeof text);
    const LRESULT found = SendMessageA(day, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
    if (found == CB_ERR) {
        date_day_combo_fill(day, day_of_year);
        return false;
    }
    SendMessageA(day, CB_SETCURSEL, (WPARAM)found, 0);
    return true;
}

void date_day_read_note(HWND day, int32_t before, int32_t after, bool refused) {
    HWND edit = combo_edit(day);
    HWND field = edit ? edit : day;
    // The day shown again unchanged is no new choice: an earlier refusal still stands.
    if (refused || after != before) field_refusal_note(field, refused);
}

void date_day_combo_fill(HWND day, int32_t day_of_year) {
    const int m = date_month(day_of_year) - 1;
    SendMessageA(day, CB_RESETCONTENT, 0, 0);
    for (int d = 1; d <= month_days[m]; d++) {
        char text[8];
        wsprintfA(text, "%d", d);
        SendMessageA(day, CB_ADDSTRING, 0, (LPARAM)text);
    }
    SendMessageA(day, CB_SETCURSEL, (WPARAM)(date_day_of_month(day_of_year) - 1), 0);
}

int edit_read_time_part(EditBinding* binding, int32_t earliest, int32_t latest, int part) {
    const FieldCheck check;
    if (check.nested()) return 0;
    char text[EDIT_TEXT_MAX + 1], shown[SHOWN_SIZE];
    field_text(binding->edit, text);
    int refused = edit_rule_time_part(text, binding->int_value, earliest, latest, part, shown, sizeof shown);
    SetWindowTextA(binding->edit, shown);
    field_refusal_note(binding->edit, refused != 0);
    return refused;
}

void edit_show_time(EditBinding* binding) {
    SetWindowTextA(binding->edit, fmt_time_hms(*binding->int_value));
    EnableWindow(binding->edit, TRUE);
}

// A field's text set anew keeps what the field shows when it is the same, the selection
// included (the dialog selects an edit's text as Tab enters it, before the field left has
// shown its choice); a new text in the field that has the focus is selected.
static void field_text_set(HWND edit, const char* text) {
    char now[EDIT_TEXT_MAX + 1] = "";
    GetWindowTextA(edit, now, sizeof now);
    if (std::strcmp(now, text) == 0) return;
    SetWindowTextA(edit, text);
    if (GetFocus() == edit) SendMessageA(edit, EM_SETSEL, 0, -1);
}

void time_edits_set(HWND hours, HWND minutes, HWND seconds, int32_t time, int enable) {
    int16_t parts[3];
    time_split_hms(time, &parts[0], &parts[1], &parts[2]);
    HWND edits[3] = {hours, minutes, seconds};
    for (int i = 0; i < 3; i++) {
        field_text_set(edits[i], time_part_text(parts[i]));
        EnableWindow(edits[i], enable ? TRUE : FALSE);
    }
}

void edit_show_na(HWND edit, int disable) {
    if (disable) SetWindowTextA(edit, " N/A");
    EnableWindow(edit, disable ? FALSE : TRUE);
}

void edits_show_dash(HWND edit1, HWND edit2, HWND edit3, int disable) {
    for (HWND edit : {edit1, edit2, edit3}) {
        if (disable) SetWindowTextA(edit, "--");
        EnableWindow(edit, disable ? FALSE : TRUE);
    }
}

void combo_edit_show_dash(HWND combo, HWND edit, int disable) {
    if (disable) {
        SendMessageA(combo, CB_SETCURSEL, (WPARAM)-1, 0);
        SetWindowTextA(edit, "--");
    }
    EnableWindow(combo, disable ? FALSE : TRUE);
    EnableWindow(edit, disable ? FALSE : TRUE);
}

// ---------------------------------------------------------------------------------------------
// Placement

static ScreenRect screen_rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Work area of the primary monitor, or the whole screen when the system cannot tell it.
static ScreenRect work_area_primary() {
    RECT r;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0)) return screen_rect(r);
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

static int monitor_work_area(int32_t x, int32_t y, int nearest, ScreenRect* work) {
    POINT p{x, y};
    HMONITOR monitor = MonitorFromPoint(p, nearest ? MONITOR_DEFAULTTONEAREST : MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoA(monitor, &info)) {
        *work = screen_rect(info.rcWork);
        return 1;
    }
    if (!nearest) return 0;
    *work = work_area_primary();
    return 1;
}

static void window_move(HWND window, ScreenPoint at) {
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void window_center_on_owner(HWND window, HWND owner) {
    RECT w, o;
    GetWindowRect(window, &w);
    if (!owner || !GetWindowRect(owner, &o)) GetWindowRect(GetDesktopWindow(), &o);
    window_move(window,
                place_centered(screen_rect(o), w.right - w.left, w.bottom - w.top, work_area_primary()));
}

void window_place_beside(HWND window, HWND parent, int left, int top, int right, int bottom) {
    POINT lt{left, top}, rb{right, bottom};
    ClientToScreen(parent, &lt);
    ClientToScreen(parent, &rb);
    ScreenRect work;
    monitor_work_area(rb.x, rb.y, 1, &work);
    RECT w;
    GetWindowRect(window, &w);
    window_move(window,
                place_beside_cell({lt.x, lt.y, rb.x, rb.y}, w.right - w.left, w.bottom - w.top, work));
}

void window_place_beside_sketch(HWND window) {
    RECT s, w;
    if (!zaroredaz_window || !GetWindowRect(zaroredaz_window, &s)) return;
    GetWindowRect(window, &w);
    window_move(window,
                place_beside_sketch(screen_rect(s), w.right - w.left, w.bottom - w.top, monitor_work_area));
}

void window_place_beside_cursor(HWND window) {
    if (!zaroredaz_window) return;
    const CellRect cell = cursor_cell_rect();
    window_place_beside(window, zaroredaz_window, cell.left, cell.top, cell.right, cell.bottom);
}

void window_place_pair(HWND window, HWND second) {
    RECT w;
    GetWindowRect(window, &w);
    ScreenRect first, other;
    place_pair(work_area_primary(), w.right - w.left, w.bottom - w.top, &first, &other);
    SetWindowPos(window, nullptr, first.left, first.top, first.right - first.left, first.bottom - first.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(second, nullptr, other.left, other.top, other.right - other.left, other.bottom - other.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void main_window_fit_grid(HWND main_window) {
    RECT w;
    GetWindowRect(main_window, &w);
    ScreenRect work;
    monitor_work_area(w.right, w.top, 1, &work);
    int32_t menu_height = 0;
    RECT item;
    HMENU menu = GetMenu(main_window);
    if (menu && GetMenuItemRect(main_window, menu, 0, &item)) menu_height = item.bottom - item.top;
    ScreenRect r = main_window_rect(w.left, w.top, grid_cols, grid_rows, cell_size, menu_height, work);
    MoveWindow(main_window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Shell

static ShellExecuteFn shell_execute = ShellExecuteA;

void shell_execute_set(ShellExecuteFn fn) { shell_execute = fn ? fn : ShellExecuteA; }

int shell_open(const char* path, const char* expected_extension) {
    if (shell_open_check(path, expected_extension)) return SHELL_OPEN_REFUSED;
    int result = (int)(INT_PTR)shell_execute(nullptr, nullptr, path, nullptr, nullptr, SW_SHOWNORMAL);
    if (result > 32) return result;
    if (result == SE_ERR_NOASSOC) {
        // The Open With dialog, started from the system folder and never searched for on PATH.
        char folder[MAX_PATH];
        UINT n = GetSystemDirectoryA(folder, sizeof folder);
        if (n == 0 || n >= sizeof folder) {
            ERR_REPORT(SEV_ERROR, "The specified path was not found.");
            return result;
        }
        std::string program = std::string(folder) + "\\rundll32.exe";
        std::string parameters = std::string("shell32.dll,OpenAs_RunDLL ") + path;
        return (int)(INT_PTR)shell_execute(nullptr, "Open", program.c_str(), parameters.c_str(), folder,
                                           SW_SHOWNORMAL);
    }
    const char* text = shell_open_error_text(result);
    if (text) ERR_REPORT(SEV_ERROR, text);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Color Picker

namespace {
struct ColorPicker {
    int16_t* colors;
    HBRUSH brushes[palette_size];
};
}  // namespace

INT_PTR CALLBACK ColorPickerDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* picker = reinterpret_cast<ColorPicker*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            picker = new (std::nothrow) ColorPicker{};
            if (!picker) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            picker->colors = reinterpret_cast<int16_t*>(lparam);
            for (int n = 0; n < palette_size; n++) picker->brushes[n] = CreateSolidBrush(palette[n]);
            SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)picker);
            HWND owner = GetWindow(dialog, GW_OWNER);
            window_center_on_owner(dialog, owner ? owner : GetParent(dialog));
            CheckRadioButton(dialog, COLOR_PICKER_DEFAULT_ID, COLOR_PICKER_RADIO_ID + palette_size - 1,
                             color_picker_button_id(picker->colors[0]));
            for (int id = COLOR_PICKER_DEFAULT_ID; id < COLOR_PICKER_RADIO_ID + palette_size; id++)
                EnableWindow(
                    GetDlgItem(dialog, id),
                    color_picker_button_enabled(id, picker->colors, color_picker_object_mode) ? TRUE : FALSE);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC: {
            int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
            if (picker && id >= COLOR_PICKER_SQUARE_ID && id < COLOR_PICKER_SQUARE_ID + palette_size)
                return (INT_PTR)picker->brushes[id - COLOR_PICKER_SQUARE_ID];
            return FALSE;
        }
        case WM_COMMAND: {
            int id = LOWORD(wparam);
            if (id >= COLOR_PICKER_DEFAULT_ID && id < COLOR_PICKER_RADIO_ID + palette_size) {
                if (HIWORD(wparam) == BN_CLICKED && picker) {
                    picker->colors[0] = (int16_t)(id - COLOR_PICKER_RADIO_ID);
                    CheckRadioButton(dialog, COLOR_PICKER_DEFAULT_ID,
                                     COLOR_PICKER_RADIO_ID + palette_size - 1, id);
                }
                return TRUE;
            }
            if (id == IDOK || id == IDCANCEL) {
                EndDialog(dialog, id == IDOK ? 1 : 0);
                return TRUE;
            }
            return FALSE;
        }
        case WM_DESTROY:
            if (picker) {
                for (HBRUSH brush : picker->brushes) DeleteObject(brush);
                delete picker;
                SetWindowLongPtrA(dialog, DWLP_USER, 0);
            }
            return FALSE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Modeless windows, status bar, flashing

void modeless_windows_close() {
    // Each window clears its own handle when it closes.
    if (find_window) SendMessageA(find_window, WM_CLOSE, 0, 0);
    if (replace_window) SendMessageA(replace_window, WM_CLOSE, 0, 0);
    if (results_display_window) SendMessageA(results_display_window, WM_CLOSE, 0, 0);
    if (check_window) SendMessageA(check_window, WM_CLOSE, 0, 0);
    if (navigator_window) SendMessageA(navigator_window, WM_CLOSE, 0, 0);
}

void status_set_text(const char* text, int part) {
    if (!status_bar) return;
    SendMessageA(status_bar, SB_SETTEXTA, (WPARAM)(part & 0xFF), (LPARAM)text);
    // A cell description is often longer than its part: its tooltip shows all of it.
    if ((part & 0xFF) == 0) SendMessageA(status_bar, SB_SETTIPTEXTA, 0, (LPARAM)text);
}

void window_flash(HWND window) {
    if (!window) return;
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = window;
    flash.dwFlags = FLASHW_CAPTION;
    flash.uCount = 2;
    flash.dwTimeout = 100;
    FlashWindowEx(&flash);
}

HFONT list_font_create(HWND window) {
    HDC dc = GetDC(window);
    const int height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(window, dc);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
}
