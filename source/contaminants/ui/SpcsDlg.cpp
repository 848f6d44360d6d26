#include <windows.h>

#include <commctrl.h>

#include "contaminants/ui/SpcsDlg.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "VORODID.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "contaminants/Species.h"
#include "model/ValueBounds.h"
#include "library/SpeciesEdit.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/ElementDlgRun.h"
#include "elements/ui/LibDlg.h"
#include "library/Library.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
const char* const PROPERTY_WARNING =
    "Warning: Modifying contaminant properties (molecular weight, effective density or diameter) will "
    "change emission rates of sources and initial conentrations that implement volumetric units.";

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

// ---------------------------------------------------------------------------------------------
// Species Properties

struct PropState {
    Species* sp;
    Species** list;
    UnitsField diam, dens, conc, diff, cp;
    float molwt, mdiam, edens;  // as the dialog opened, for the warning at OK
};
PropState prop;

void value_show(HWND d, int id, float value, int category, int unit) {
    SetDlgItemTextA(d, id, fmt_real(category ? units_convert(value, 1, category, unit) : value, 6));
}

void field_init(HWND d, UnitsField* f) {
    units_combo_fill(item(d, f->combo_id), f->category, units_names(f->category),
                     units_name(f->category, *f->unit));
    value_show(d, f->edit_id, *f->value, f->category, *f->unit);
}

void conc_show_again(HWND d) {
    units_species = prop.sp;
    units_field_show(d, &prop.conc, prop.sp->conc_unit);
}

// Reads a number field within the species' bounds; plain fields have no unit.
void number_read(HWND d, int id) {
    Species* sp = prop.sp;
    struct Plain {
        int id;
        float* value;
    } plains[] = {{IDC_SP_MOLWT, &sp->molwt}, {IDC_SP_DECAY, &sp->decay}};
    UnitsField* fields[] = {&prop.diam, &prop.dens, &prop.conc, &prop.diff, &prop.cp};
    EditBinding b{};
    b.edit = item(d, id);
    b.category = UNITS_DIMENSIONLESS;
    for (const Plain& p : plains)
        if (p.id == id) b.real = p.value;
    for (UnitsField* f : fields)
        if (f->edit_id == id) {
            b.real = f->value;
            b.unit = *f->unit;
            b.category = f->category;
        }
    if (!b.real) return;
    units_species = sp;
    float lower = EDIT_NO_LIMIT, upper = EDIT_NO_LIMIT;
    const size_t offset = (size_t)(reinterpret_cast<char*>(b.real) - reinterpret_cast<char*>(sp));
    value_bound_limits(BOUND_SPECIES, 0, offset, EDIT_NO_LIMIT, &lower, &upper);
    edit_read_real(&b, lower, upper, EDIT_NO_LIMIT);
    if (id == IDC_SP_MOLWT || id == IDC_SP_DIAM || id == IDC_SP_DENS || id == IDC_SP_DECAY)
        conc_show_again(d);
}

void flag_toggle(HWND d, int id, int16_t* flag) {
    *flag = IsDlgButtonChecked(d, id) == BST_CHECKED ? 0 : 1;
    CheckDlgButton(d, id, *flag ? BST_CHECKED : BST_UNCHECKED);
}

void prop_init(HWND d, const SpeciesPropertiesParam* param) {
    std::memset(&prop, 0, sizeof prop);
    Species* sp = prop.sp = param->species;
    prop.list = param->list;
    prop.molwt = sp->molwt;
    prop.mdiam = sp->mdiam;
    prop.edens = sp->edens;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    units_species = sp;
    prop.diam = {IDC_SP_DIAM_U, IDC_SP_DIAM, UNITS_LENGTH, &sp->mdiam, &sp->diam_unit};
    prop.dens = {IDC_SP_DENS_U, IDC_SP_DENS, UNITS_DENSITY, &sp->edens, &sp->dens_unit};
    prop.conc = {IDC_SP_CONC_U, IDC_SP_CONC, UNITS_MASS_CONCENTRATION, &sp->CCdef, &sp->conc_unit};
    prop.diff = {IDC_SP_DIFF_U, IDC_SP_DIFF, UNITS_MOLECULAR_DIFFUSIVITY, &sp->Dm, &sp->diff_unit};
    prop.cp = {IDC_SP_CP_U, IDC_SP_CP, UNITS_SPECIFIC_HEAT, &sp->Cp, &sp->cp_unit};
    SendDlgItemMessageA(d, IDC_SP_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SetDlgItemTextA(d, IDC_SP_NAME, sp->name);
    value_show(d, IDC_SP_MOLWT, sp->molwt, 0, 0);
    value_show(d, IDC_SP_DECAY, sp->decay, 0, 0);
    for (UnitsField* f : {&prop.diam, &prop.dens, &prop.conc, &prop.diff, &prop.cp}) field_init(d, f);
    CheckDlgButton(d, IDC_SP_NONTRACE, sp->nontrace ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, IDC_SP_USE, sp->sim_use ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessageA(d, IDC_SP_DESC, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
    SetDlgItemTextA(d, IDC_SP_DESC, sp->description);
    SetDlgItemTextA(d, IDC_SP_GVALUE, " N/A");
    SetDlgItemTextA(d, IDC_SP_GDESC, " N/A");
}

void prop_units(HWND d, int combo) {
    for (UnitsField* f : {&prop.diam, &prop.dens, &prop.conc, &prop.diff, &prop.cp}) {
        if (f->combo_id != combo) continue;
        int unit = (int)SendDlgItemMessageA(d, combo, CB_GETCURSEL, 0, 0);
        if (unit < 0) return;
        units_species = prop.sp;
        units_error = 0;
        units_field_show(d, f, (int16_t)unit);
    }
}

// A property that sources and volumetric concentrations depend on changed from a set value.
bool prop_warning_due() {
    const Species* sp = prop.sp;
    auto changed = [](float was, float now) { return was != 0 && now != was; };
    return changed(prop.molwt, sp->molwt) || changed(prop.mdiam, sp->mdiam) || changed(prop.edens, sp->edens);
}

void prop_ok(HWND d) {
    if (!dialog_fields_settle(d)) return;
    Species* sp = prop.sp;
    char name[64] = "";
    GetDlgItemTextA(d, IDC_SP_NAME, name, sizeof name);
    if (species_name_check(*prop.list, name, sp->name)) {
        SetDlgItemTextA(d, IDC_SP_NAME, sp->name);
        return;
    }
    std::snprintf(sp->name, sizeof sp->name, "%s", name);
    const int missing = species_conc_unit_update(sp);
    if (!missing) {
        if (prop_warning_due()) message_box(PROPERTY_WARNING, "VOZORAR2", BOX_OK | BOX_ICONEXCLAMATION);
        project_modified = 1;
        element_dialog_end(d, 1);
        return;
    }
    int focus = missing == UNITS_NO_MOLECULAR_WEIGHT ? IDC_SP_MOLWT
                : missing == UNITS_NO_DECAY_RATE     ? IDC_SP_DECAY
                : sp->mdiam <= 0                     ? IDC_SP_DIAM
                                                     : IDC_SP_DENS;
    SetFocus(item(d, focus));
}

// ---------------------------------------------------------------------------------------------
// Project Species

struct ProjectState {
    Species* current;
};
ProjectState* project = nullptr;

void text_value(HWND d, int id, float value, int category, int unit, int unit_id) {
    value_show(d, id, value, category, unit);
    if (unit_id) SetDlgItemTextA(d, unit_id, units_name(category, unit));
}

// The tooltip of the Delete button, which says why a species in use cannot be deleted. It is
// registered on the dialog over the button's rectangle: a greyed button takes no mouse input.
HWND delete_tip = nullptr;

void delete_tip_create(HWND d) {
    delete_tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                                 0, d, nullptr, (HINSTANCE)GetWindowLongPtrA(d, GWLP_HINSTANCE), nullptr);
    if (!delete_tip) return;
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = d;
    tool.uId = IDC_PS_DELETE;
    GetWindowRect(item(d, IDC_PS_DELETE), &tool.rect);
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&tool.rect), 2);
    tool.lpszText = const_cast<char*>("");
    SendMessageA(delete_tip, TTM_ADDTOOLA, 0, (LPARAM)&tool);
}

// Empty for a species that can be deleted (an empty tip is not shown).
void delete_tip_show(HWND d, const Species* sp) {
    if (!delete_tip || !IsWindow(delete_tip)) return;
    char text[160] = "";
    if (sp && sp->use_count > 0)
        std::snprintf(text, sizeof text, "Used %d time(s) in the project: a species in use cannot be deleted.",
                      (int)sp->use_count);
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = d;
    tool.uId = IDC_PS_DELETE;
    tool.lpszText = text;
    SendMessageA(delete_tip, TTM_UPDATETIPTEXTA, 0, (LPARAM)&tool);
}

void species_show(HWND d, Species* sp) {
    project->current = sp;
    delete_tip_show(d, sp);
    const int ids[] = {IDC_PS_MOLWT, IDC_PS_DIAM,   IDC_PS_DIAM_U, IDC_PS_DENS,   IDC_PS_DENS_U, IDC_PS_DECAY,
                       IDC_PS_CONC,  IDC_PS_CONC_U, IDC_PS_DIFF,   IDC_PS_DIFF_U, IDC_PS_CP,     IDC_PS_CP_U,
                       IDC_PS_TRACE, IDC_PS_USE,    IDC_PS_DESC,   IDC_PS_GUNITS};
    for (int id : ids) SetDlgItemTextA(d, id, "");
    SetDlgItemTextA(d, IDC_PS_GVALUE, " N/A");
    SetDlgItemTextA(d, IDC_PS_GDESC, " N/A");
    EnableWindow(item(d, IDC_PS_EDIT), sp != nullptr);
    EnableWindow(item(d, IDC_PS_DELETE), sp && sp->use_count <= 0);
    if (!sp) return;
    units_species = sp;
    value_show(d, IDC_PS_MOLWT, sp->molwt, 0, 0);
    text_value(d, IDC_PS_DIAM, sp->mdiam, UNITS_LENGTH, sp->diam_unit, IDC_PS_DIAM_U);
    text_value(d, IDC_PS_DENS, sp->edens, UNITS_DENSITY, sp->dens_unit, IDC_PS_DENS_U);
    value_show(d, IDC_PS_DECAY, sp->decay, 0, 0);
    text_value(d, IDC_PS_CONC, sp->CCdef, UNITS_MASS_CONCENTRATION, sp->conc_unit, IDC_PS_CONC_U);
    text_value(d, IDC_PS_DIFF, sp->Dm, UNITS_MOLECULAR_DIFFUSIVITY, sp->diff_unit, IDC_PS_DIFF_U);
    text_value(d, IDC_PS_CP, sp->Cp, UNITS_SPECIFIC_HEAT, sp->cp_unit, IDC_PS_CP_U);
    SetDlgItemTextA(d, IDC_PS_TRACE, sp->nontrace ? "Non-trace" : "Trace");
    SetDlgItemTextA(d, IDC_PS_USE, sp->sim_use ? "Use" : "Don't use");
    SetDlgItemTextA(d, IDC_PS_DESC, sp->description);
}

// Refills the list selecting `select` (none: no selection).
void species_list_show(HWND d, const Species* select) {
    HWND list = item(d, IDC_PS_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int i = 0;
    for (Species* s = species_list; s; s = s->next, i++) {
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)s->name);
        if (s == select) SendMessageA(list, LB_SETCURSEL, (WPARAM)i, 0);
    }
}

void selection_take(HWND d) {
    HWND list = item(d, IDC_PS_LIST);
    int sel = (int)SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    char name[64] = "";
    SendMessageA(list, LB_GETTEXT, (WPARAM)sel, (LPARAM)name);
    species_show(d, elmt_find(species_list, name));
}

void project_init(HWND d) {
    project = new ProjectState{};
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    library_count_project_uses(1);
    delete_tip_create(d);
    species_list_show(d, species_list);
    species_show(d, species_list);
    species_summary_show(d);
}

void on_new(HWND d) {
    Species* made = species_new(d);
    if (!made) return;
    species_list_show(d, made);
    species_show(d, made);
    species_summary_show(d);
}

void on_edit(HWND d) {
    Species* sp = project->current;
    if (!sp) return;
    species_edit(d, sp);
    species_list_show(d, sp);
    selection_take(d);
    species_summary_show(d);
}

void on_delete(HWND d) {
    Species* sp = project->current;
    if (!sp || sp->use_count > 0) return;
    if (message_box("Delete this species?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES) return;
    Species* next = sp->next;
    if (!next)
        for (Species* s = species_list; s && s != sp; s = s->next) next = s;
    elmt_remove(&species_list, &species_free_list, sp);
    species_list_show(d, next);
    species_show(d, next);
    species_summary_show(d);
}

void on_library(HWND d) {
    library_manager_setup(1, 1, 0);
    library_manager_dialog(d);
    library_count_project_uses(1);
    species_list_show(d, species_list);
    species_show(d, nullptr);
    species_summary_show(d);
}

// OK and Cancel alike: New, Edit and Delete acted on the list at once and stay; a set of
// species in the simulation that is refused keeps the dialog open.
void project_end(HWND d) {
    if (species_sim_set_build()) return;
    project_modified = 1;
    delete project;
    project = nullptr;
    element_dialog_end(d, 1);
}

int properties_hook(void* owner, Species* species, Species** list) {
    SpeciesPropertiesParam param{species, list};
    INT_PTR r = element_dialog_box(IDD_SPECIES_PROPERTIES, static_cast<HWND>(owner), SpeciesPropertiesDlgProc,
                                   (LPARAM)&param);
    return r == 1 ? 1 : 2;
}

}  // namespace

void species_summary_show(HWND d) {
    int32_t total = 0, nontrace = 0;
    float sum = 0;
    Species** order = species_sim_order_build(&total, &nontrace, &sum, 1);
    HWND list = item(d, IDC_PS_SUMMARY);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < total; i++) {
        char line[64];
        std::snprintf(line, sizeof line, "%s%s", order[i]->name, order[i]->nontrace ? " <non-trace>" : "");
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    if (total == 0) SendMessageA(list, LB_ADDSTRING, 0, (LPARAM) "No contaminants");
    species_sim_order_build(nullptr, nullptr, nullptr, 0);
    SetDlgItemTextA(d, IDC_PS_TOTAL, fmt_long(total));
    SetDlgItemTextA(d, IDC_PS_NONTRACE, fmt_long(nontrace));
    SetDlgItemTextA(d, IDC_PS_SUM, fmt_real(sum, 6));
}

INT_PTR CALLBACK SpeciesPropertiesDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            prop_init(d, reinterpret_cast<const SpeciesPropertiesParam*>(lparam));
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, 1408);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDOK:
                    prop_ok(d);
                    return TRUE;
                case IDCANCEL:
                    element_dialog_end(d, 2);
                    return TRUE;
                case IDC_SP_MOLWT:
                case IDC_SP_DIAM:
                case IDC_SP_DENS:
                case IDC_SP_DECAY:
                case IDC_SP_CONC:
                case IDC_SP_DIFF:
                case IDC_SP_CP:
                    if (field_left(d, code)) number_read(d, id);
                    return TRUE;
                case IDC_SP_DIAM_U:
                case IDC_SP_DENS_U:
                case IDC_SP_CONC_U:
                case IDC_SP_DIFF_U:
                case IDC_SP_CP_U:
                    if (code == CBN_SELCHANGE) prop_units(d, id);
                    return TRUE;
                case IDC_SP_NONTRACE:
                    if (code == BN_CLICKED) flag_toggle(d, id, &prop.sp->nontrace);
                    return TRUE;
                case IDC_SP_USE:
                    if (code == BN_CLICKED) flag_toggle(d, id, &prop.sp->sim_use);
                    return TRUE;
                case IDC_SP_DESC:
                    if (code == EN_KILLFOCUS)
                        GetDlgItemTextA(d, IDC_SP_DESC, prop.sp->description, ELMT_DESC_SIZE - 1);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

INT_PTR CALLBACK ProjectSpeciesDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            project_init(d);
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, 1407);
            return TRUE;
        case WM_COMMAND: {
            if (!project) return FALSE;
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDOK:
                case IDCANCEL:
                    project_end(d);
                    return TRUE;
                case IDC_PS_LIST:
                    if (code == LBN_SELCHANGE) selection_take(d);
                    if (code == LBN_DBLCLK) on_edit(d);
                    return TRUE;
                case IDC_PS_NEW:
                    on_new(d);
                    return TRUE;
                case IDC_PS_EDIT:
                    on_edit(d);
                    return TRUE;
                case IDC_PS_DELETE:
                    on_delete(d);
                    return TRUE;
                case IDC_PS_LIBRARY:
                    on_library(d);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

int project_species_dialog(HWND owner) {
    return element_dialog_box(IDD_PROJECT_SPECIES, owner, ProjectSpeciesDlgProc, 0) == 1 ? 1 : 0;
}

void species_dialogs_install() { species_properties_hook = properties_hook; }
