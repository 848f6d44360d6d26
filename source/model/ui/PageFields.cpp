#include <windows.h>

#include "model/ui/PageFields.h"

#include <commctrl.h>

#include <cstring>

#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "zaroredaz/ui/CellPaint.h"

namespace {

std::string text_of(HWND page, int id) {
    HWND edit = GetDlgItem(page, id);
    const int length = GetWindowTextLengthA(edit);
    std::string text((size_t)(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) GetWindowTextA(edit, &text[0], length + 1);
    text.resize((size_t)(length > 0 ? length : 0));
    return text;
}

}  // namespace

PageField* page_field_find(PageFields* page, int id) {
    for (PageField& f : page->fields)
        if (f.id == id) return &f;
    return nullptr;
}

int page_field_read(HWND page, PageFields* fields, int id) {
    PageField* f = page_field_find(fields, id);
    if (!f) return -1;
    const FieldCheck check;
    if (check.nested()) return 0;
    std::string text = text_of(page, id);
    // The rule refuses a text of EDIT_TEXT_MAX characters or more before parsing it.
    if (text.size() > (size_t)EDIT_TEXT_MAX) text.resize(EDIT_TEXT_MAX);
    char shown[64];
    const int refused = edit_rule_real(text.c_str(), f->value, *f->unit, f->category, f->minimum, f->maximum,
                                       EDIT_NO_LIMIT, shown, sizeof shown);
    SetDlgItemTextA(page, id, shown);
    field_refusal_note(GetDlgItem(page, id), refused != 0);
    if (refused)
        fields->refused_id = id;
    else if (fields->refused_id == id)
        fields->refused_id = 0;
    page_fields_snapshot(page, fields);
    return refused;
}

void page_field_show(HWND page, PageFields* fields, int id) {
    PageField* f = page_field_find(fields, id);
    if (!f) return;
    const float shown = units_convert(*f->value, 1, f->category, *f->unit);
    EnableWindow(GetDlgItem(page, id), TRUE);
    SetDlgItemTextA(page, id, fmt_real(shown, 6));
}

void page_fields_snapshot(HWND page, PageFields* fields) {
    fields->clean.resize(fields->fields.size());
    for (size_t i = 0; i < fields->fields.size(); ++i) fields->clean[i] = text_of(page, fields->fields[i].id);
}

int page_fields_settle(HWND page, PageFields* fields) {
    int refused = fields->refused_id;
    fields->refused_id = 0;
    fields->clean.resize(fields->fields.size());
    for (size_t i = 0; i < fields->fields.size(); ++i) {
        const PageField f = fields->fields[i];
        if (!IsWindowEnabled(GetDlgItem(page, f.id))) continue;
        if (text_of(page, f.id) == fields->clean[i]) continue;
        if (page_field_read(page, fields, f.id) == 1 && !refused) refused = f.id;
    }
    fields->refused_id = 0;
    if (refused) {
        SetFocus(GetDlgItem(page, refused));
        SendDlgItemMessageA(page, refused, EM_SETSEL, 0, -1);
    }
    return refused;
}

void page_units_field_show(HWND page, PageFields* fields, int combo, int edit, int16_t unit) {
    PageField* f = page_field_find(fields, edit);
    if (!f) return;
    UnitsField u{(uint16_t)combo, edit, f->category, f->value, f->unit};
    units_field_show(page, &u, unit);
}

// ---------------------------------------------------------------------------------------------
// Page steps

void page_check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }

void page_enable(HWND page, int id, bool on) {
    if (HWND w = GetDlgItem(page, id)) EnableWindow(w, on ? TRUE : FALSE);
}

void page_units_combo(HWND page, int id, int category, int16_t unit) {
    units_combo_fill(GetDlgItem(page, id), category, units_names(category), units_name(category, unit));
}

int16_t page_combo_selection(HWND page, int id) {
    const LRESULT sel = SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0);
    return sel == CB_ERR ? (int16_t)-1 : (int16_t)sel;
}

void page_combo_text(HWND page, int id, char* out, size_t size) {
    out[0] = '\0';
    const LRESULT sel = SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return;
    const LRESULT length = SendDlgItemMessageA(page, id, CB_GETLBTEXTLEN, (WPARAM)sel, 0);
    if (length == CB_ERR || (size_t)length >= size) return;
    SendDlgItemMessageA(page, id, CB_GETLBTEXT, (WPARAM)sel, reinterpret_cast<LPARAM>(out));
}

void page_result(HWND page, LONG_PTR result) { SetWindowLongPtrA(page, DWLP_MSGRESULT, result); }

void page_changed(HWND page) { PropSheet_Changed(GetParent(page), page); }

void page_help(HWND page, DWORD topic) {
    constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
    html_help(page, help_path, HELP_CONTEXT_COMMAND, topic);
}

void page_sheet_place(HWND page) {
    if (!zaroredaz_window) return;
    RECT cell;
    cursor_cell_rect(&cell);
    window_place_beside(GetParent(page), zaroredaz_window, cell.left, cell.top, cell.right, cell.bottom);
}

bool page_notify(HWND page, const NMHDR* header, DWORD topic, bool (*leave)(HWND)) {
    switch (header->code) {
        case PSN_KILLACTIVE:
            page_result(page, leave && !leave(page) ? TRUE : FALSE);
            return true;
        case PSN_HELP:
            page_help(page, topic);
            return true;
        case PSN_QUERYCANCEL:
            page_result(page, FALSE);
            return true;
    }
    return false;
}

INT_PTR page_proc(HWND page, UINT message, WPARAM wparam, LPARAM lparam, const PageProcDef& def, bool open) {
    switch (message) {
        case WM_INITDIALOG:
            def.init(page);
            return TRUE;
        case WM_DESTROY:
            if (def.destroy) def.destroy(page);
            return FALSE;
        case WM_HELP:
            page_help(page, def.topic);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (!open || code == EN_CHANGE || code == EN_UPDATE || code == EN_SETFOCUS) return FALSE;
            page_changed(page);
            def.command(page, id, code);
            if (def.fields && code != EN_KILLFOCUS) page_fields_snapshot(page, def.fields);
            return TRUE;
        }
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lparam);
            if (def.notify && def.notify(page, header->code)) return TRUE;
            if (header->code == PSN_APPLY) {
                def.apply(page);
                return TRUE;
            }
            return page_notify(page, header, def.topic, def.leave) ? TRUE : FALSE;
        }
    }
    return FALSE;
}

namespace {
int CALLBACK page_sheet_proc(HWND, UINT, LPARAM) { return 0; }
}  // namespace

INT_PTR page_sheet_run(HWND parent, const char* caption, const PageSheetDef* defs, int count, LPARAM param,
                       LPFNPSPCALLBACKA callback, bool modeless) {
    HINSTANCE instance = app_instance ? app_instance : GetModuleHandleA(nullptr);
    PROPSHEETPAGEA pages[4];
    for (int k = 0; k < count; ++k) {
        PROPSHEETPAGEA& p = pages[k];
        std::memset(&p, 0, sizeof p);
        p.dwSize = sizeof p;
        p.dwFlags = PSP_USECALLBACK | PSP_HASHELP;
        p.hInstance = instance;
        p.pszTemplate = MAKEINTRESOURCEA(defs[k].dialog);
        p.pfnDlgProc = defs[k].proc;
        p.lParam = param;
        p.pfnCallback = callback;
    }
    PROPSHEETHEADERA h;
    std::memset(&h, 0, sizeof h);
    h.dwSize = sizeof h;
    h.dwFlags = PSH_PROPSHEETPAGE | PSH_USEICONID | PSH_NOAPPLYNOW | PSH_USECALLBACK | PSH_HASHELP |
                (modeless ? PSH_MODELESS : 0);
    h.hwndParent = parent;
    h.hInstance = instance;
    h.pszIcon = "VOZORAR2";
    h.pszCaption = caption;
    h.nPages = (UINT)count;
    h.nStartPage = 0;
    h.ppsp = pages;
    h.pfnCallback = page_sheet_proc;
    return property_sheet_run(&h);
}
