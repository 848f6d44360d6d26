#include <windows.h>

#include "contaminants/ui/FilterDlg.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "contaminants/FilterData.h"
#include "model/ValueBounds.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "elements/ui/ElementDlgRun.h"
#include "elements/ui/LibDlg.h"
#include "library/Library.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"
#include "shell/DialogState.h"
#include "shell/EditRules.h"
#include "shell/GdiGuard.h"
#include "shell/Fillers.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
enum { HELP_MODELS = 1513, HELP_ELEMENT = 1507, HELP_SUPER = 1514, HELP_PROPERTIES = 1502 };

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

Species* species_side() { return library_mode ? species_lib_list : species_list; }

int selection(HWND d, int id) {
    LRESULT sel = SendDlgItemMessageA(d, id, LB_GETCURSEL, 0, 0);
    return sel == LB_ERR ? -1 : (int)sel;
}

int species_count_of(const Species* first) {
    int n = 0;
    for (; first; first = first->next) n++;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Filter Element Models

INT_PTR models_command(HWND d, int id) {
    if (id == IDOK) {
        for (int b = IDC_FILTER_CHOICE; b < IDC_FILTER_CHOICE + FILTER_MODEL_COUNT; b++)
            if (IsDlgButtonChecked(d, b) == BST_CHECKED && IsWindowEnabled(item(d, b))) {
                filter_element_models_accept(b);
                element_dialog_end(d, b);
                return TRUE;
            }
        return TRUE;
    }
    if (id == IDCANCEL) {
        element_dialog_end(d, FILTER_CHOICE_CANCEL);
        return TRUE;
    }
    return FALSE;
}

int models_run(FilterElement* scratch, FilterElement** list, void* owner) {
    FilterDialogParam p{scratch, list, species_side()};
    return (int)element_dialog_box(IDD_FILTER_MODELS, static_cast<HWND>(owner), FilterElementModelsDlgProc,
                                   (LPARAM)&p);
}

// ---------------------------------------------------------------------------------------------
// Filter Element

struct ElementState {
    FilterDialogParam p;
    char old_name[ELMT_NAME_SIZE];
};

const char* mass_label(int unit) {
    static const char* const labels[3] = {"kg", "lb", "g"};
    return unit >= 0 && unit < 3 ? labels[unit] : units_name(UNITS_MASS, unit);
}

EditBinding element_binding(HWND d, FilterElement* e, int id) {
    EditBinding b{};
    b.edit = item(d, id);
    switch (id) {
        case IDC_FE_AREA:
            b.real = &e->area, b.category = UNITS_AREA, b.unit = e->length_unit;
            break;
        case IDC_FE_DEPTH:
            b.real = &e->depth, b.category = UNITS_LENGTH, b.unit = e->length_unit;
            break;
        default:
            b.real = &e->density, b.category = UNITS_DENSITY, b.unit = e->density_unit;
            break;
    }
    return b;
}

void element_value_show(HWND d, FilterElement* e, int id) {
    EditBinding b = element_binding(d, e, id);
    edit_show_real(&b, b.real);
}

void element_mass_show(HWND d, const FilterElement* e) {
    SetDlgItemTextA(d, IDC_FE_MASS, fmt_real(units_convert(filter_element_mass(e), 1, UNITS_MASS, e->density_unit), 6));
    SetDlgItemTextA(d, IDC_FE_MASS_U, mass_label(e->density_unit));
}

void element_init(HWND d, ElementState* s) {
    FilterElement* e = s->p.element;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    char caption[64];
    const char* model = e->model <= FILTER_SIMPLE_GASEOUS ? filter_model_text(e->model) : "";
    if (*model)
        std::snprintf(caption, sizeof caption, "Filter Element: %s", model);
    else
        std::snprintf(caption, sizeof caption, "UNKNOWN Filter Type");
    SetWindowTextA(d, caption);
    element_dialog_names_show(d, IDC_FE_NAME, IDC_FE_DESC, e->name, e->description, s->old_name);
    units_combo_fill(item(d, IDC_FE_AREA_U), UNITS_AREA, units_names(UNITS_AREA), units_name(UNITS_AREA, e->length_unit));
    units_combo_fill(item(d, IDC_FE_DEPTH_U), UNITS_LENGTH, units_names(UNITS_LENGTH),
                     units_name(UNITS_LENGTH, e->length_unit));
    units_combo_fill(item(d, IDC_FE_DENS_U), UNITS_DENSITY, units_names(UNITS_DENSITY),
                     units_name(UNITS_DENSITY, e->density_unit));
    for (int id : {IDC_FE_AREA, IDC_FE_DEPTH, IDC_FE_DENS}) element_value_show(d, e, id);
    element_mass_show(d, e);
}

void element_value_read(HWND d, FilterElement* e, int id) {
    EditBinding b = element_binding(d, e, id);
    const size_t offset = id == IDC_FE_AREA    ? offsetof(FilterElement, area)
                          : id == IDC_FE_DEPTH ? offsetof(FilterElement, depth)
                                               : offsetof(FilterElement, density);
    float lower = EDIT_NO_LIMIT, upper = EDIT_NO_LIMIT;
    value_bound_limits(BOUND_FILTER_ELEMENT, e->model, offset, EDIT_NO_LIMIT, &lower, &upper);
    edit_read_real(&b, lower, upper, EDIT_NO_LIMIT);
    element_mass_show(d, e);
}

void element_unit_changed(HWND d, FilterElement* e, int combo) {
    LRESULT sel = SendDlgItemMessageA(d, combo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return;
    if (combo == IDC_FE_DENS_U) {
        e->density_unit = (int16_t)sel;
        element_value_show(d, e, IDC_FE_DENS);
        element_mass_show(d, e);
        return;
    }
    // Area and depth share one unit.
    e->length_unit = (int16_t)sel;
    SendDlgItemMessageA(d, combo == IDC_FE_AREA_U ? IDC_FE_DEPTH_U : IDC_FE_AREA_U, CB_SETCURSEL, (WPARAM)sel, 0);
    element_value_show(d, e, IDC_FE_AREA);
    element_value_show(d, e, IDC_FE_DEPTH);
}

void element_ok(HWND d, ElementState* s) {
    FilterElement* e = s->p.element;
    char name[ELMT_NAME_SIZE];
    if (!element_dialog_name_take(d, IDC_FE_NAME, elmt_cast(*s->p.list), s->old_name, name)) return;
    std::snprintf(e->name, sizeof e->name, "%s", name);
    if (!e->data) {
        ERR_REPORT(SEV_ERROR, "Filter element must have data defined.");
        return;
    }
    project_modified = 1;
    element_dialog_end(d, 1);
}

INT_PTR element_command(HWND d, ElementState* s, int id, int code) {
    FilterElement* e = s->p.element;
    switch (id) {
        case IDOK:
            element_ok(d, s);
            return TRUE;
        case IDCANCEL:
            element_dialog_end(d, 2);
            return TRUE;
        case IDC_FE_AREA:
        case IDC_FE_DEPTH:
        case IDC_FE_DENS:
            if (field_left(d, code)) element_value_read(d, e, id);
            return TRUE;
        case IDC_FE_DESC:
            if (field_left(d, code)) GetDlgItemTextA(d, IDC_FE_DESC, e->description, ELMT_DESC_SIZE - 1);
            return TRUE;
        case IDC_FE_AREA_U:
        case IDC_FE_DEPTH_U:
        case IDC_FE_DENS_U:
            if (code == CBN_SELCHANGE) element_unit_changed(d, e, id);
            return TRUE;
        case IDC_FE_DATA:
            if (code == BN_CLICKED) filter_element_data_edit(d, e, s->p.species);
            return TRUE;
    }
    return FALSE;
}

int element_run(FilterElement* scratch, FilterElement** list, void* owner) {
    FilterDialogParam p{scratch, list, species_side()};
    INT_PTR r = element_dialog_box(IDD_FILTER_ELEMENT, static_cast<HWND>(owner), FilterElementDlgProc, (LPARAM)&p);
    return r == 1 ? 1 : 2;
}

// ---------------------------------------------------------------------------------------------
// Super Filter Element

struct SuperState {
    FilterDialogParam p;
    char old_name[ELMT_NAME_SIZE];
    FilterElement* current;  // selected available element
    GdiObject font{nullptr};  // the list font
};

SuperFilterPart*& parts_of(SuperState* s) { return reinterpret_cast<SuperFilterPart*&>(s->p.element->data); }

void parts_buttons(HWND d, SuperState* s) {
    const int n = super_filter_parts_count(parts_of(s)), sel = selection(d, IDC_SF_PARTS);
    EnableWindow(item(d, IDC_SF_UP), n > 1 && sel > 0);
    EnableWindow(item(d, IDC_SF_DOWN), n > 1 && sel >= 0 && sel < n - 1);
    EnableWindow(item(d, IDC_SF_DELETE), sel >= 0 && n > 0);
}

void parts_show(HWND d, SuperState* s, int select) {
    HWND list = item(d, IDC_SF_PARTS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const SuperFilterPart* p = parts_of(s); p; p = p->next) {
        char line[96];
        std::snprintf(line, sizeof line, "%16s  %s", p->element ? p->element->name : "",
                      p->element ? filter_model_text(p->element->model) : "");
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    SendMessageA(list, LB_SETCURSEL, (WPARAM)select, 0);
    parts_buttons(d, s);
}

void available_take(HWND d, SuperState* s) {
    HWND list = item(d, IDC_SF_AVAILABLE);
    int sel = (int)SendMessageA(list, LB_GETCURSEL, 0, 0);
    FilterElement* e = nullptr;
    if (sel >= 0) {
        char name[64] = "";
        SendMessageA(list, LB_GETTEXT, (WPARAM)sel, (LPARAM)name);
        e = elmt_find_quiet(*s->p.list, name);
    }
    s->current = e;
    EnableWindow(item(d, IDC_SF_EDIT), e != nullptr);
    SetDlgItemTextA(d, IDC_SF_TYPE, e ? filter_model_text(e->model) : "");
    SetDlgItemTextA(d, IDC_SF_ELEMENT_DESC, e ? e->description : "");
}

void available_fill(HWND d, SuperState* s, const char* name) {
    filter_element_list_fill(item(d, IDC_SF_AVAILABLE), *s->p.list, name);
    available_take(d, s);
}

void super_init(HWND d, SuperState* s) {
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    s->font.object = list_font_create(d);
    SendDlgItemMessageA(d, IDC_SF_PARTS, WM_SETFONT, (WPARAM)s->font.object, FALSE);
    FilterElement* e = s->p.element;
    element_dialog_names_show(d, IDC_SF_NAME, IDC_SF_DESC, e->name, e->description, s->old_name);
    parts_show(d, s, 0);
    EnableWindow(item(d, IDC_SF_UP), FALSE);
    EnableWindow(item(d, IDC_SF_DOWN), FALSE);
    EnableWindow(item(d, IDC_SF_DELETE), parts_of(s) != nullptr);
    available_fill(d, s, "");
}

// The link that holds part `index`.
SuperFilterPart** part_link(SuperState* s, int index) {
    SuperFilterPart** link = &parts_of(s);
    for (int i = 0; *link && i < index; i++) link = &(*link)->next;
    return link;
}

void super_add(HWND d, SuperState* s) {
    if (!s->current) return;
    const int n = super_filter_parts_count(parts_of(s));
    SuperFilterPart* part = super_filter_part_scratch_alloc();
    part->element = s->current;
    *part_link(s, n) = part;
    parts_show(d, s, n);
}

void super_delete(HWND d, SuperState* s) {
    int sel = selection(d, IDC_SF_PARTS);
    SuperFilterPart** link = part_link(s, sel < 0 ? 0 : sel);
    if (!*link) return;
    SuperFilterPart* gone = *link;
    *link = gone->next;
    gone->next = nullptr;
    super_filter_parts_scratch_free(gone);
    parts_show(d, s, sel > 0 ? sel - 1 : 0);
}

void super_move(HWND d, SuperState* s, int by) {
    const int sel = selection(d, IDC_SF_PARTS), n = super_filter_parts_count(parts_of(s));
    const int other = sel + by;
    if (sel < 0 || other < 0 || other >= n) return;
    SuperFilterPart* a = *part_link(s, sel);
    SuperFilterPart* b = *part_link(s, other);
    FilterElement* e = a->element;
    a->element = b->element;
    b->element = e;
    parts_show(d, s, other);
}

void super_edit(HWND d, SuperState* s) {
    FilterElement* e = s->current;
    if (!e) return;
    int renamed = filter_element_edit(d, e);
    available_fill(d, s, e->name);
    if (renamed) parts_show(d, s, selection(d, IDC_SF_PARTS));
}

void super_new(HWND d, SuperState* s) {
    library_manager_setup(7, 1, 0);
    filter_element_nested_new = 1;
    FilterElement* made = filter_element_new(d);
    filter_element_nested_new = 0;
    if (made) available_fill(d, s, made->name);
}

void super_ok(HWND d, SuperState* s) {
    FilterElement* e = s->p.element;
    char name[ELMT_NAME_SIZE];
    if (!element_dialog_name_take(d, IDC_SF_NAME, elmt_cast(*s->p.list), s->old_name, name)) return;
    std::snprintf(e->name, sizeof e->name, "%s", name);
    // The stored element this scratch copy stands for: a part must never lead back to it.
    FilterElement* self = s->old_name[0] ? elmt_find_quiet(*s->p.list, s->old_name) : nullptr;
    if (!super_filter_parts_accept(parts_of(s), self)) return;
    element_dialog_end(d, 1);
}

INT_PTR super_command(HWND d, SuperState* s, int id, int code) {
    switch (id) {
        case IDOK:
            super_ok(d, s);
            return TRUE;
        case IDCANCEL:
            element_dialog_end(d, 2);
            return TRUE;
        case IDC_SF_DESC:
            if (field_left(d, code)) GetDlgItemTextA(d, IDC_SF_DESC, s->p.element->description, ELMT_DESC_SIZE - 1);
            return TRUE;
        case IDC_SF_AVAILABLE:
            if (code == LBN_SELCHANGE) available_take(d, s);
            if (code == LBN_DBLCLK) super_edit(d, s);
            return TRUE;
        case IDC_SF_PARTS:
            if (code == LBN_SELCHANGE) parts_buttons(d, s);
            return TRUE;
        case IDC_SF_ADD:
            super_add(d, s);
            return TRUE;
        case IDC_SF_DELETE:
            super_delete(d, s);
            return TRUE;
        case IDC_SF_UP:
            super_move(d, s, -1);
            return TRUE;
        case IDC_SF_DOWN:
            super_move(d, s, 1);
            return TRUE;
        case IDC_SF_EDIT:
            super_edit(d, s);
            return TRUE;
        case IDC_SF_NEW:
            super_new(d, s);
            return TRUE;
    }
    return FALSE;
}

int super_run(FilterElement* scratch, FilterElement** list, void* owner) {
    FilterDialogParam p{scratch, list, species_side()};
    INT_PTR r = element_dialog_box(IDD_SUPER_FILTER, static_cast<HWND>(owner), SuperFilterElementDlgProc, (LPARAM)&p);
    return r == 1 ? 1 : 2;
}

// ---------------------------------------------------------------------------------------------
// Filter Properties

struct PropertiesState {
    Filter* filter;
    float load;  // the loading edit's value
    GdiObject font{nullptr};  // the list font
};

void loads_show(HWND d, PropertiesState* s, int select) {
    HWND list = item(d, IDC_FP_LOADS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int n = 0;
    for (const FilterLoad* l = s->filter->loading; l; l = l->next, n++) {
        char line[64];
        std::snprintf(line, sizeof line, "%16s  %g", l->element ? l->element->name : "", (double)l->relative_loading);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    if (select >= n) select = 0;
    SendMessageA(list, LB_SETCURSEL, (WPARAM)select, 0);
    const FilterLoad* l = s->filter->loading;
    for (int i = 0; l && i < select; i++) l = l->next;
    if (l) SetDlgItemTextA(d, IDC_FP_LOAD, fmt_real(l->relative_loading, 6));
}

// The Name combo: the project's elements with the filter's selected, " <required>" first
// without one.
void names_fill(HWND d, PropertiesState* s) {
    HWND combo = item(d, IDC_FP_NAME);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const FilterElement* e = s->filter->element;
    if (!e) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM) " <required>");
    int at = 0, i = e ? 0 : 1;
    for (const FilterElement* x = filter_element_list; x; x = x->next, i++) {
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)x->name);
        if (x == e) at = i;
    }
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)at, 0);
}

void element_texts_show(HWND d, const FilterElement* e) {
    SetDlgItemTextA(d, IDC_FP_DESC, e ? e->description : "");
    SetDlgItemTextA(d, IDC_FP_TYPE, e ? filter_model_text(e->model) : "");
    EnableWindow(item(d, IDC_FP_EDIT), e != nullptr);
}

// The combo's choice becomes the filter's element, with a fresh loading list.
void name_apply(HWND d, PropertiesState* s) {
    char name[64] = "";
    HWND combo = item(d, IDC_FP_NAME);
    LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (sel != CB_ERR) SendMessageA(combo, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)name);
    FilterElement* e = elmt_find_quiet(filter_element_list, name);
    filter_loading_rebuild(s->filter, e);
    element_texts_show(d, e);
    loads_show(d, s, 0);
}

void properties_init(HWND d, PropertiesState* s) {
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    s->font.object = list_font_create(d);
    SendDlgItemMessageA(d, IDC_FP_LOADS, WM_SETFONT, (WPARAM)s->font.object, FALSE);
    s->load = 0;
    SetDlgItemTextA(d, IDC_FP_NUMBER, fmt_long(s->filter->number));
    names_fill(d, s);
    element_texts_show(d, s->filter->element);
    loads_show(d, s, 0);
}

void properties_refill(HWND d, PropertiesState* s, FilterElement* e) {
    s->filter->element = e;
    names_fill(d, s);
    name_apply(d, s);
}

INT_PTR properties_command(HWND d, PropertiesState* s, int id, int code) {
    switch (id) {
        case IDOK:
            if (!dialog_fields_settle(d)) return TRUE;
            if (!s->filter->element) {
                message_box("A Name must be selected. You can do one of the following:\n1) Select from the Name "
                            "drop-down list,\n2) Create a new element by clicking the 'New Element' button, or\n3) "
                            "CANCEL",
                            "VOZORAR2", BOX_OK | BOX_ICONSTOP);
                return TRUE;
            }
            project_modified = 1;
            element_dialog_end(d, 1);
            return TRUE;
        case IDCANCEL:
            element_dialog_end(d, 2);
            return TRUE;
        case IDC_FP_NAME:
            if (code == CBN_SELCHANGE) name_apply(d, s);
            return TRUE;
        case IDC_FP_LOADS:
            if (code == LBN_SELCHANGE) {
                int sel = selection(d, IDC_FP_LOADS);
                const FilterLoad* l = s->filter->loading;
                for (int i = 0; l && i < sel; i++) l = l->next;
                if (l) SetDlgItemTextA(d, IDC_FP_LOAD, fmt_real(l->relative_loading, 6));
            }
            return TRUE;
        case IDC_FP_LOAD:
            if (field_left(d, code)) {
                EditBinding b{};
                b.edit = item(d, IDC_FP_LOAD);
                b.real = &s->load;
                b.category = UNITS_DIMENSIONLESS;
                float lower = EDIT_NO_LIMIT, upper = EDIT_NO_LIMIT;
                value_bound_limits(BOUND_FILTER_LOAD, 0, offsetof(FilterLoad, relative_loading), EDIT_NO_LIMIT,
                                   &lower, &upper);
                edit_read_real(&b, lower, upper, EDIT_NO_LIMIT);
            }
            return TRUE;
        case IDC_FP_REPLACE: {
            int sel = selection(d, IDC_FP_LOADS);
            FilterLoad* l = s->filter->loading;
            for (int i = 0; l && i < sel; i++) l = l->next;
            if (sel < 0 || !l) return TRUE;
            l->relative_loading = s->load;
            loads_show(d, s, sel);
            return TRUE;
        }
        case IDC_FP_NEW: {
            library_manager_setup(7, 1, 0);
            FilterElement* made = filter_element_new(d);
            if (made) properties_refill(d, s, made);
            return TRUE;
        }
        case IDC_FP_EDIT: {
            char name[64] = "";
            GetDlgItemTextA(d, IDC_FP_NAME, name, sizeof name);
            FilterElement* e = elmt_find_quiet(filter_element_list, name);
            if (!e) return TRUE;
            filter_element_edit(d, e);
            properties_refill(d, s, e);
            return TRUE;
        }
        case IDC_FP_LIBRARY:
            library_manager_setup(7, 1, 0);
            library_manager_dialog(d);
            library_reference_keep(filter_element_list, &s->filter->element);
            properties_refill(d, s, s->filter->element);
            return TRUE;
    }
    return FALSE;
}

int properties_run(Filter* filter, void* owner) {
    INT_PTR r =
        element_dialog_box(IDD_FILTER_PROPERTIES, static_cast<HWND>(owner), FilterPropertiesDlgProc, (LPARAM)filter);
    return r == 1 ? 1 : 2;
}

struct ElementDialog : DialogDefaults {
    using State = ElementState;
    static State* make(LPARAM p) { return new State{*reinterpret_cast<const FilterDialogParam*>(p), {}}; }
    static void init(HWND d, State* s) { element_init(d, s); }
    static INT_PTR command(HWND d, State* s, int id, int code) { return element_command(d, s, id, code); }
    static constexpr DWORD help = HELP_ELEMENT;
};

struct SuperDialog : DialogDefaults {
    using State = SuperState;
    static State* make(LPARAM p) {
        return new State{*reinterpret_cast<const FilterDialogParam*>(p), {}, nullptr};
    }
    static void init(HWND d, State* s) { super_init(d, s); }
    static INT_PTR command(HWND d, State* s, int id, int code) { return super_command(d, s, id, code); }
    static constexpr DWORD help = HELP_SUPER;
};

struct PropertiesDialog : DialogDefaults {
    using State = PropertiesState;
    static State* make(LPARAM p) { return new State{reinterpret_cast<Filter*>(p), 0}; }
    static void init(HWND d, State* s) { properties_init(d, s); }
    static INT_PTR command(HWND d, State* s, int id, int code) { return properties_command(d, s, id, code); }
    static constexpr DWORD help = HELP_PROPERTIES;
};

}  // namespace

int filter_element_list_fill(HWND list, FilterElement* first, const char* name) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int shown = 0, select = 0;
    for (FilterElement* e = first; e; e = e->next) {
        if (e->model == FILTER_SUPER) continue;
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)e->name);
        if (name && std::strcmp(e->name, name) == 0) select = shown;
        shown++;
    }
    if (shown) SendMessageA(list, LB_SETCURSEL, (WPARAM)select, 0);
    return shown;
}

INT_PTR CALLBACK FilterElementModelsDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* p = reinterpret_cast<const FilterDialogParam*>(lparam);
            window_center_on_owner(d, GetWindow(d, GW_OWNER));
            uint32_t off = 0;
            int start = filter_element_models_start(p ? *p->list : nullptr, p ? p->species : nullptr,
                                                    p ? species_count_of(p->species) : 0, &off);
            for (int m = 0; m < FILTER_MODEL_COUNT; m++)
                if (off & (1u << m)) EnableWindow(item(d, IDC_FILTER_CHOICE + m), FALSE);
            CheckRadioButton(d, IDC_FILTER_CHOICE, IDC_FILTER_CHOICE + FILTER_SUPER, start);
            return TRUE;
        }
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, HELP_MODELS);
            return TRUE;
        case WM_COMMAND:
            return models_command(d, LOWORD(wparam));
    }
    return FALSE;
}

INT_PTR CALLBACK FilterElementDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return dialog_with_state<ElementDialog>(d, message, wparam, lparam);
}

INT_PTR CALLBACK SuperFilterElementDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return dialog_with_state<SuperDialog>(d, message, wparam, lparam);
}

INT_PTR CALLBACK FilterPropertiesDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return dialog_with_state<PropertiesDialog>(d, message, wparam, lparam);
}

void filter_dialogs_install() {
    filter_element_models_hook = models_run;
    filter_element_dialog_hook = element_run;
    super_filter_element_dialog_hook = super_run;
    filter_properties_hook = properties_run;
    kinetic_reaction_dialog_hook = kinetic_dialog_run;
}
