#include <windows.h>

#include "model/PageFields.h"

#include "core/EditRules.h"
#include "core/Parse.h"
#include "core/Units.h"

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
    std::string text = text_of(page, id);
    // The rule refuses a text of EDIT_TEXT_MAX characters or more before parsing it.
    if (text.size() > (size_t)EDIT_TEXT_MAX) text.resize(EDIT_TEXT_MAX);
    char shown[64];
    const int refused = edit_rule_real(text.c_str(), f->value, *f->unit, f->category, f->minimum, f->maximum,
                                       EDIT_NO_LIMIT, shown, sizeof shown);
    SetDlgItemTextA(page, id, shown);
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
    if (refused) SetFocus(GetDlgItem(page, refused));
    return refused;
}
