#include <windows.h>

#include "model/ui/SheetKit.h"

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "contaminants/Filter.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/LibDlg.h"
#include "model/ModelFlags.h"
#include "schedules/Schedules.h"
#include "zaroredaz/ui/CellPaint.h"

bool sheet_kit_modeless = false;
HWND sheet_kit_window = nullptr;

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr int MAX_PAGES = 8;

HINSTANCE instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }

void page_fill(PROPSHEETPAGEA* p, const SheetPageDef* page, LPARAM param) {
    std::memset(p, 0, sizeof *p);
    p->dwSize = sizeof *p;
    p->dwFlags = PSP_USETITLE;
    p->hInstance = instance();
    p->pszTemplate = MAKEINTRESOURCEA(page->dialog);
    p->pfnDlgProc = page->proc;
    p->pszTitle = page->title;
    p->lParam = param;
}

// The tests' modeless sheet is never shown: mapping and unmapping a window under Wine waits
// for the display.
int CALLBACK sheet_hidden_callback(HWND, UINT message, LPARAM lparam) {
    if (message == PSCB_PRECREATE && lparam) {
        auto* t = reinterpret_cast<DLGTEMPLATE*>(lparam);
        if (reinterpret_cast<WORD*>(t)[1] == 0xFFFF)
            reinterpret_cast<DWORD*>(t)[3] &= ~WS_VISIBLE;  // DLGTEMPLATEEX: style after helpID, exStyle
        else
            t->style &= ~WS_VISIBLE;
    }
    return 0;
}

}  // namespace

bool sheet_kit_hidden = false;

namespace {

INT_PTR sheet_run(PROPSHEETHEADERA* h) {
    h->dwSize = sizeof *h;
    h->dwFlags |= PSH_NOAPPLYNOW | PSH_USEICONID | (sheet_kit_modeless ? PSH_MODELESS : 0);
    h->hInstance = instance();
    h->pszIcon = "VOZORAR2";
    h->nStartPage = 0;
    if (sheet_kit_modeless && sheet_kit_hidden) {
        h->dwFlags |= PSH_USECALLBACK;
        h->pfnCallback = sheet_hidden_callback;
    }
    if (sheet_kit_modeless) {
        sheet_kit_window = (HWND)property_sheet_run(h);
        return -1;
    }
    return property_sheet_run(h);
}

}  // namespace

INT_PTR sheet_kit_run(HWND parent, const char* caption, const SheetPageDef* pages, int count, LPARAM param) {
    PROPSHEETPAGEA p[MAX_PAGES];
    if (count > MAX_PAGES) count = MAX_PAGES;
    for (int i = 0; i < count; i++) page_fill(&p[i], &pages[i], param);
    PROPSHEETHEADERA h{};
    h.dwFlags = PSH_PROPSHEETPAGE;
    h.hwndParent = parent;
    h.pszCaption = caption;
    h.nPages = (UINT)count;
    h.ppsp = p;
    return sheet_run(&h);
}

INT_PTR sheet_kit_run_help(HWND parent, const char* caption, const SheetPageDef* pages, int count, LPARAM param) {
    PROPSHEETPAGEA p[MAX_PAGES];
    if (count > MAX_PAGES) count = MAX_PAGES;
    for (int i = 0; i < count; i++) {
        page_fill(&p[i], &pages[i], param);
        p[i].dwFlags |= PSP_HASHELP;
    }
    PROPSHEETHEADERA h{};
    h.dwFlags = PSH_PROPSHEETPAGE | PSH_HASHELP;
    h.hwndParent = parent;
    h.pszCaption = caption;
    h.nPages = (UINT)count;
    h.ppsp = p;
    return sheet_run(&h);
}
INT_PTR sheet_kit_run_pages(HWND parent, const char* caption, HPROPSHEETPAGE* pages, int count) {
    PROPSHEETHEADERA h{};
    h.hwndParent = parent;
    h.pszCaption = caption;
    h.nPages = (UINT)count;
    h.phpage = pages;
    return sheet_run(&h);
}

HPROPSHEETPAGE sheet_kit_page_create(const SheetPageDef* page, LPARAM param) {
    PROPSHEETPAGEA p;
    page_fill(&p, page, param);
    return CreatePropertySheetPageA(&p);
}

LPARAM sheet_kit_page_param(HWND page, UINT message, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        LPARAM param = reinterpret_cast<PROPSHEETPAGEA*>(lparam)->lParam;
        SetWindowLongPtrA(page, DWLP_USER, param);
        return param;
    }
    return GetWindowLongPtrA(page, DWLP_USER);
}

UINT sheet_kit_code(LPARAM lparam) { return reinterpret_cast<const NMHDR*>(lparam)->code; }

void sheet_kit_keep(HWND page, UINT code, int stay) {
    LONG_PTR result = 0;
    if (code == PSN_APPLY)
        result = stay ? PSNRET_INVALID_NOCHANGEPAGE : PSNRET_NOERROR;
    else
        result = stay ? TRUE : FALSE;
    SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
}

void sheet_kit_place(HWND page) {
    if (!zaroredaz_window) return;
    RECT r;
    cursor_cell_rect(&r);
    window_place_beside(GetParent(page), zaroredaz_window, r.left, r.top, r.right, r.bottom);
}

void sheet_kit_help(HWND page, DWORD topic) { html_help(page, help_path, HELP_CONTEXT_COMMAND, topic); }

void sheet_kit_number(HWND page, int id, int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", (long)number);
    SetDlgItemTextA(page, id, text);
}

void sheet_kit_combo_text(HWND page, int id, char* out, int size) {
    out[0] = '\0';
    HWND combo = GetDlgItem(page, id);
    LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return;
    if (SendMessageA(combo, CB_GETLBTEXTLEN, (WPARAM)sel, 0) >= size) return;
    SendMessageA(combo, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)out);
}

// ---------------------------------------------------------------------------------------------
// Number fields

void sheet_real_show(HWND page, const SheetReal* field) {
    EditBinding b{};
    b.edit = GetDlgItem(page, field->edit);
    b.real = field->value;
    b.unit = field->unit ? *field->unit : 0;
    b.category = (int16_t)field->category;
    edit_show_real(&b, field->value);
}

void sheet_reals_show(HWND page, const SheetReal* fields, int count) {
    for (int i = 0; i < count; i++) {
        const SheetReal* f = &fields[i];
        if (f->combo && f->unit)
            units_combo_fill(GetDlgItem(page, f->combo), f->category, units_names(f->category),
                             units_name(f->category, *f->unit));
        sheet_real_show(page, f);
    }
}

int sheet_real_read(HWND page, const SheetReal* field) {
    const FieldCheck check;
    if (check.nested()) return 0;
    HWND edit = GetDlgItem(page, field->edit);
    char text[EDIT_TEXT_MAX + 1] = "", shown[64];
    if (GetWindowTextLengthA(edit) > 0) GetWindowTextA(edit, text, sizeof text);
    int refused = edit_rule_real(text, field->value, field->unit ? *field->unit : 0, field->category,
                                 field->minimum, field->maximum, EDIT_NO_LIMIT, shown, sizeof shown);
    SetWindowTextA(edit, shown);
    field_refusal_note(edit, refused != 0);
    return refused;
}

int sheet_reals_command(HWND page, const SheetReal* fields, int count, WPARAM wparam, int* changed) {
    const int id = LOWORD(wparam), code = HIWORD(wparam);
    int handled = 0;
    for (int i = 0; i < count; i++) {
        const SheetReal* f = &fields[i];
        if (id == f->edit && field_left(page, code)) {
            if (!IsWindowEnabled(GetDlgItem(page, f->edit))) return 1;
            float before = *f->value;
            sheet_real_read(page, f);
            if (changed && before != *f->value) *changed = 1;
            return 1;
        }
        if (f->combo && id == f->combo && code == CBN_SELCHANGE) {
            LRESULT sel = SendDlgItemMessageA(page, f->combo, CB_GETCURSEL, 0, 0);
            if (sel == CB_ERR) return 1;
            if (IsWindowEnabled(GetDlgItem(page, f->edit))) {
                UnitsField u{(uint16_t)f->combo, f->edit, (int16_t)f->category, f->value, f->unit};
                units_field_show(page, &u, (int16_t)sel);
            } else {
                *f->unit = (int16_t)sel;
            }
            if (changed) *changed = 1;
            handled = 1;
        }
    }
    return handled;
}

int sheet_reals_refused(HWND page, const SheetReal* fields, int count) {
    const unsigned since = field_refusals_made();
    for (int i = 0; i < count; i++) {
        if (!IsWindowEnabled(GetDlgItem(page, fields[i].edit))) continue;
        if (sheet_real_read(page, &fields[i])) {
            dialog_fields_refused(page, since);
            return 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Filter group

void sheet_filter_open(HWND page, SheetFilterGroup* group, Filter** ref, int free_new_on_cancel) {
    group->ref = ref;
    group->at_open = *ref;
    group->deleted = nullptr;
    group->free_new_on_cancel = free_new_on_cancel;
    sheet_filter_show(page, group);
}

void sheet_filter_show(HWND page, const SheetFilterGroup* group) {
    Filter* f = *group->ref;
    FilterElement* e = f ? f->element : nullptr;
    SetDlgItemTextA(page, group->button, f ? "Edit Filter" : "New Filter");
    SetDlgItemTextA(page, group->name, e ? e->name : "<none>");
    SetDlgItemTextA(page, group->description, e ? e->description : "");
    EnableWindow(GetDlgItem(page, group->remove), f ? TRUE : FALSE);
}

int sheet_filter_command(HWND page, SheetFilterGroup* group, int id) {
    if (id == group->button) {
        if (*group->ref) {
            filter_edit(page, *group->ref);
        } else if (Filter* made = filter_new(page)) {
            *group->ref = made;
        }
        sheet_filter_show(page, group);
        return 1;
    }
    if (id == group->remove) {
        Filter* f = *group->ref;
        if (f && message_box("Delete this filter?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES) {
            // A filter made in this sheet has no other user; an older one is freed on OK.
            if (f != group->at_open && f != group->deleted)
                filter_free(f->number);
            else
                group->deleted = f;
            *group->ref = nullptr;
            sheet_filter_show(page, group);
            SetFocus(GetDlgItem(page, group->button));
            project_modified = 1;
        }
        return 1;
    }
    return 0;
}

void sheet_filter_apply(SheetFilterGroup* group) {
    if (group->deleted && *group->ref != group->deleted && filter_unless_released(group->deleted))
        filter_free(group->deleted->number);
    group->deleted = nullptr;
}

void sheet_filter_cancel(SheetFilterGroup* group) {
    Filter* f = *group->ref;
    if (group->free_new_on_cancel && !group->at_open && f && filter_unless_released(f))
        filter_free(f->number);
    group->deleted = nullptr;
}

void sheet_filter_common_ids(SheetFilterGroup* group) {
    group->button = IDC_SHEET_FILTER;
    group->remove = IDC_SHEET_FILTER_DELETE;
    group->name = IDC_SHEET_FILTER_NAME;
    group->description = IDC_SHEET_FILTER_DESC;
}

INT_PTR sheet_filter_notify(HWND page, LPARAM lparam, DWORD topic, SheetFilterGroup* group,
                            SheetFilterGroup* second) {
    const UINT code = sheet_kit_code(lparam);
    if (code == PSN_APPLY) {
        sheet_filter_apply(group);
        if (second) sheet_filter_apply(second);
        sheet_kit_keep(page, code, 0);
    } else if (code == PSN_RESET) {
        sheet_filter_cancel(group);
        if (second) sheet_filter_cancel(second);
    } else if (code == PSN_HELP) {
        sheet_kit_help(page, topic);
    } else {
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Week-schedule group

void sheet_schedule_show(HWND page, WeekSchedule* current, int category, int enable) {
    if (!enable) {
        SendDlgItemMessageA(page, IDC_WEEK_SCHEDULE_COMBO, CB_RESETCONTENT, 0, 0);
        SetDlgItemTextA(page, IDC_WEEK_SCHEDULE_DESC, "");
        for (int id : {(int)IDC_WEEK_SCHEDULE_COMBO, (int)IDC_WEEK_SCHEDULE_EDIT, (int)IDC_SCHEDULE_NEW,
                       (int)IDC_SCHEDULE_LIBRARY})
            EnableWindow(GetDlgItem(page, id), FALSE);
        return;
    }
    EnableWindow(GetDlgItem(page, IDC_WEEK_SCHEDULE_COMBO), TRUE);
    EnableWindow(GetDlgItem(page, IDC_SCHEDULE_NEW), TRUE);
    EnableWindow(GetDlgItem(page, IDC_SCHEDULE_LIBRARY), TRUE);
    week_schedule_selector_show(page, current, category);
}

int sheet_schedule_command(HWND page, WeekSchedule** ref, int category, WPARAM wparam) {
    const int id = LOWORD(wparam), code = HIWORD(wparam);
    if (id == IDC_WEEK_SCHEDULE_COMBO) {
        if (code != CBN_SELCHANGE) return 1;
        char name[64];
        sheet_kit_combo_text(page, id, name, sizeof name);
        *ref = reinterpret_cast<WeekSchedule*>(elmt_find(elmt_cast(week_schedule_list), name));
    } else if (id == IDC_WEEK_SCHEDULE_EDIT) {
        if (*ref) week_schedule_edit(page, *ref);
    } else if (id == IDC_SCHEDULE_NEW) {
        library_manager_setup(2, category, 0);
        if (WeekSchedule* made = week_schedule_new(page)) *ref = made;
    } else if (id == IDC_SCHEDULE_LIBRARY) {
        library_manager_setup(2, category, 0);
        if (Elmt* pick = library_manager_dialog(page)) *ref = reinterpret_cast<WeekSchedule*>(pick);
        library_reference_keep(week_schedule_list, ref);
    } else {
        return 0;
    }
    sheet_schedule_show(page, *ref, category, 1);
    return 1;
}
