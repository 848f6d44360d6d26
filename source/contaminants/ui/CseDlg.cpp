#include <windows.h>

#include "contaminants/ui/CseDlg.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "contaminants/SourceSink.h"
#include "model/ValueBounds.h"
#include "shell/EditRules.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/ElementDlgRun.h"
#include "elements/FlowElement.h"
#include "library/Library.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr int MG_PER_H = 29;  // Source Strength unit of the power law's coefficient

// One value of a model dialog: category 0 has no unit; `again` values are shown again after
// a new species. Its limits are the table of bounds'.
struct CseField {
    int category;
    size_t value;  // offset of the float in the data record
    int unit;      // offset of the int16 unit, -1 none
    bool again;
};
struct CseForm {
    int kind;
    int dialog;
    DWORD help;
    int count;
    CseField fields[4];
};

#define F(T, m) offsetof(T, m)
const CseForm forms[] = {
    {CSE_CCF,
     IDD_CSE_CCF,
     1420,
     2,
     {{UNITS_SOURCE_STRENGTH, F(CcfData, G), (int)F(CcfData, G_unit), true},
      {UNITS_DEPOSITION_FLOW_RATE, F(CcfData, D), (int)F(CcfData, D_unit), true}}},
    {CSE_PRS,
     IDD_CSE_PRS,
     1421,
     2,
     {{UNITS_SOURCE_STRENGTH, F(PrsData, G), (int)F(PrsData, G_unit), true},
      {0, F(PrsData, n), -1, false}}},
    {CSE_CUT,
     IDD_CSE_CUT,
     1422,
     2,
     {{UNITS_SOURCE_STRENGTH, F(CutData, G), (int)F(CutData, G_unit), true},
      {UNITS_MASS_CONCENTRATION, F(CutData, Ccut), (int)F(CutData, Ccut_unit), true}}},
    {CSE_EDS,
     IDD_CSE_EDS,
     1423,
     2,
     {{UNITS_SOURCE_STRENGTH, F(EdsData, G0), (int)F(EdsData, G0_unit), true},
      {UNITS_TIME_CONSTANT, F(EdsData, k), (int)F(EdsData, k_unit), false}}},
    {CSE_BLS,
     IDD_CSE_BLS,
     1424,
     4,
     {{UNITS_SPEED, F(BlsData, h), (int)F(BlsData, h_unit), false},
      {UNITS_DENSITY, F(BlsData, d), (int)F(BlsData, d_unit), false},
      {UNITS_MASS, F(BlsData, mass), (int)F(BlsData, mass_unit), false},
      {0, F(BlsData, k), -1, false}}},
    {CSE_BRS, IDD_CSE_BRS, 1425, 1, {{UNITS_MASS, F(BrsData, mass), (int)F(BrsData, mass_unit), false}}},
    {CSE_DVS,
     IDD_CSE_DVS,
     1426,
     2,
     {{UNITS_SPEED, F(DvsData, Vd), (int)F(DvsData, Vd_unit), false},
      {UNITS_AREA, F(DvsData, As), (int)F(DvsData, As_unit), false}}},
    {CSE_DRS,
     IDD_CSE_DRS,
     1427,
     1,
     {{UNITS_TIME_CONSTANT, F(DrsData, Kd), (int)F(DrsData, Kd_unit), false}}},
    {CSE_PLM,
     IDD_CSE_PLM,
     1430,
     4,
     {{UNITS_SOURCE_STRENGTH, 0, (int)F(PlmData, Ep_unit), true},  // Ep: a working value
      {0, F(PlmData, a), -1, false},                               // the coefficient, read-only
      {0, F(PlmData, b), -1, false},
      {UNITS_TIME, F(PlmData, tp), (int)F(PlmData, tp_unit), false}}},
    {CSE_PKM,
     IDD_CSE_PKM,
     1429,
     3,
     {{UNITS_SOURCE_STRENGTH, F(PkmData, a), (int)F(PkmData, a_unit), true},
      {0, F(PkmData, b), -1, false},
      {UNITS_TIME, F(PkmData, tp), (int)F(PkmData, tp_unit), false}}},
};
#undef F

const CseForm* form_of(int kind) {
    for (const CseForm& f : forms)
        if (f.kind == kind) return &f;
    return nullptr;
}

// Species chosen at the last opening of each model dialog.
char last_species[CSE_HANDLED][ELMT_NAME_SIZE];

struct ModelState {
    const CseForm* form;
    SourceSinkElement* element;
    SourceSinkElement** list;
    char old_name[ELMT_NAME_SIZE];
    UnitsField units[4];
    double A, E;  // power law: coefficient and emission factor, mg/h
    float Ep;     // power law: emission factor, SI
};
ModelState model;

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

Species* species_first() { return library_mode ? species_lib_list : species_list; }

float* value_of(int i) {
    if (model.form->kind == CSE_PLM && i == 0) return &model.Ep;
    return reinterpret_cast<float*>(static_cast<char*>(model.element->data) + model.form->fields[i].value);
}
int16_t* unit_of(int i) {
    int off = model.form->fields[i].unit;
    return off < 0 ? nullptr : reinterpret_cast<int16_t*>(static_cast<char*>(model.element->data) + off);
}

void field_show(HWND d, int i) {
    const CseField& f = model.form->fields[i];
    float v = *value_of(i);
    if (f.category) v = units_convert(v, 1, f.category, *unit_of(i));
    SetDlgItemTextA(d, IDC_CSM_V1 + i, fmt_real(v, 6));
}

PlmData* plm() { return static_cast<PlmData*>(model.element->data); }
double hours(double tp) { return tp / 3600.0; }

void plm_coefficient_show(HWND d) { SetDlgItemTextA(d, IDC_CSM_V1 + 1, fmt_real(model.A, 6)); }
// From the stored coefficient: the emission factor.
void plm_from_coefficient() {
    model.A = units_convert(plm()->a, 1, UNITS_SOURCE_STRENGTH, MG_PER_H);
    model.E = model.A * std::pow(hours(plm()->tp), -(double)plm()->b);
    model.Ep = units_convert(model.E, 0, UNITS_SOURCE_STRENGTH, MG_PER_H);
}
// From the emission factor: the coefficient.
void plm_coefficient_update(HWND d) {
    model.A = model.E * std::pow(hours(plm()->tp), (double)plm()->b);
    plm_coefficient_show(d);
}

void species_choose(HWND d) {
    char name[64] = "";
    int sel = (int)SendDlgItemMessageA(d, IDC_CSM_SPECIES, CB_GETCURSEL, 0, 0);
    if (sel >= 0) SendDlgItemMessageA(d, IDC_CSM_SPECIES, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)name);
    model.element->species = elmt_find(species_first(), name);
    units_species = model.element->species;
}

void model_init(HWND d, const CseDialogParam* p) {
    std::memset(&model, 0, sizeof model);
    model.element = p->element;
    model.list = p->list;
    model.form = form_of(p->element->kind);
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    SourceSinkElement* e = model.element;
    element_dialog_names_show(d, IDC_CSM_NAME, IDC_CSM_DESC, e->name, e->description, model.old_name);
    // The species: the element's, else the one chosen at the last opening, else the first.
    char* remembered = last_species[e->kind];
    HWND combo = item(d, IDC_CSM_SPECIES);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (Species* s = species_first(); s; s = s->next) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)s->name);
    const char* want = e->species ? e->species->name : remembered;
    LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)want);
    if (at == CB_ERR && !e->species) at = 0;
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)at, 0);
    if (at == CB_ERR || SendMessageA(combo, CB_GETCOUNT, 0, 0) == 0) {
        e->species = elmt_find(species_first(), want);  // reports the missing name
    } else {
        species_choose(d);
    }
    units_species = e->species;
    if (e->species) std::snprintf(remembered, ELMT_NAME_SIZE, "%s", e->species->name);
    if (model.form->kind == CSE_PLM) plm_from_coefficient();
    for (int i = 0; i < model.form->count; i++) {
        const CseField& f = model.form->fields[i];
        if (f.category) {
            model.units[i] = {(uint16_t)(IDC_CSM_U1 + i), IDC_CSM_V1 + i, (int16_t)f.category, value_of(i),
                              unit_of(i)};
            units_combo_fill(item(d, IDC_CSM_U1 + i), f.category, units_names(f.category),
                             units_name(f.category, *unit_of(i)));
        } else {
            ShowWindow(item(d, IDC_CSM_U1 + i), SW_HIDE);
        }
        field_show(d, i);
    }
    if (model.form->kind == CSE_PLM) {
        EnableWindow(item(d, IDC_CSM_V1 + 1), FALSE);
        // The coefficient's one unit, shown beside it.
        HWND unit = item(d, IDC_CSM_U1 + 1);
        SendMessageA(unit, CB_RESETCONTENT, 0, 0);
        SendMessageA(unit, CB_ADDSTRING, 0, (LPARAM)units_name(UNITS_SOURCE_STRENGTH, MG_PER_H));
        SendMessageA(unit, CB_SETCURSEL, 0, 0);
        EnableWindow(unit, FALSE);
        ShowWindow(unit, SW_SHOW);
        plm_coefficient_show(d);
    }
}

void value_read(HWND d, int i) {
    const CseField& f = model.form->fields[i];
    if (model.form->kind == CSE_PLM && i == 1) return;
    EditBinding b{};
    b.edit = item(d, IDC_CSM_V1 + i);
    b.real = value_of(i);
    b.category = (int16_t)(f.category ? f.category : UNITS_DIMENSIONLESS);
    b.unit = f.category ? *unit_of(i) : 0;
    units_species = model.element->species;
    float lower = EDIT_NO_LIMIT, upper = EDIT_NO_LIMIT;
    value_bound_limits(BOUND_SOURCE_SINK, model.form->kind, f.value, EDIT_NO_LIMIT, &lower, &upper);
    edit_read_real(&b, lower, upper, EDIT_NO_LIMIT);
    if (model.form->kind != CSE_PLM) return;
    if (i == 0) model.E = units_convert(model.Ep, 1, UNITS_SOURCE_STRENGTH, MG_PER_H);
    plm_coefficient_update(d);
}

void model_species(HWND d) {
    species_choose(d);
    if (model.form->kind == CSE_PLM) plm_from_coefficient();
    for (int i = 0; i < model.form->count; i++)
        if (model.form->fields[i].again) units_field_show(d, &model.units[i], *unit_of(i));
}

void model_ok(HWND d) {
    char name[ELMT_NAME_SIZE];
    if (!element_dialog_name_take(d, IDC_CSM_NAME, elmt_cast(*model.list), model.old_name, name)) return;
    if (model.form->kind == CSE_PLM) plm()->a = units_convert(model.A, 0, UNITS_SOURCE_STRENGTH, MG_PER_H);
    std::snprintf(model.element->name, sizeof model.element->name, "%s", name);
    project_modified = 1;
    element_dialog_end(d, 1);
}

int model_dialog_run(int kind, SourceSinkElement* element, SourceSinkElement** list, void* owner) {
    const CseForm* form = form_of(kind);
    if (!form) return 2;
    CseDialogParam p{element, list};
    INT_PTR r = element_dialog_box(form->dialog, static_cast<HWND>(owner), CseModelDlgProc, (LPARAM)&p);
    return r == 1 ? 1 : 2;
}

int models_run(void* owner) {
    return (int)element_dialog_box(IDD_CSE_MODELS, static_cast<HWND>(owner), CseModelsDlgProc, 0);
}

// ---------------------------------------------------------------------------------------------
// Super Source/Sink Element

struct SuperState {
    SourceSinkElement* element;
    SourceSinkElement** list;
    SourceSinkElement* current;
    char old_name[ELMT_NAME_SIZE];
    HFONT font;
};
SuperState sup;

SourceSinkPart*& parts() { return reinterpret_cast<SourceSinkPart*&>(sup.element->data); }

int parts_count() {
    int n = 0;
    for (SourceSinkPart* p = parts(); p; p = p->next) n++;
    return n;
}

int parts_selected(HWND d) { return (int)SendDlgItemMessageA(d, IDC_CSS_PARTS, LB_GETCURSEL, 0, 0); }

void remove_enable(HWND d) {
    EnableWindow(item(d, IDC_CSS_REMOVE), parts_selected(d) >= 0 || parts() != nullptr);
}

void available_take(HWND d) {
    HWND list = item(d, IDC_CSS_AVAILABLE);
    int sel = (int)SendMessageA(list, LB_GETCURSEL, 0, 0);
    SourceSinkElement* e = nullptr;
    if (sel >= 0) {
        char name[64] = "";
        SendMessageA(list, LB_GETTEXT, (WPARAM)sel, (LPARAM)name);
        e = elmt_find(*sup.list, name);
    }
    sup.current = e;
    EnableWindow(item(d, IDC_CSS_EDIT), e != nullptr);
    SetDlgItemTextA(d, IDC_CSS_SPECIES, e && e->species ? e->species->name : "");
    SetDlgItemTextA(d, IDC_CSS_MODEL, e ? cse_model_text(e->kind) : "");
    SetDlgItemTextA(d, IDC_CSS_ELEMENT_DESC, e ? e->description : "");
}

void available_fill(HWND d, const char* name) {
    cse_available_list_fill(item(d, IDC_CSS_AVAILABLE), *sup.list, name);
    available_take(d);
}

void font_delete() {
    if (sup.font) DeleteObject(sup.font);
    sup.font = nullptr;
}

void super_init(HWND d, const CseDialogParam* p) {
    font_delete();
    sup = SuperState{};
    sup.element = p->element;
    sup.list = p->list;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    sup.font = list_font_create(d);
    SendDlgItemMessageA(d, IDC_CSS_PARTS, WM_SETFONT, (WPARAM)sup.font, FALSE);
    element_dialog_names_show(d, IDC_CSS_NAME, IDC_CSS_DESC, sup.element->name, sup.element->description,
                              sup.old_name);
    cse_parts_list_fill(d, sup.element, 0);
    remove_enable(d);
    available_fill(d, "");
}

void super_add(HWND d) {
    if (!sup.current) return;
    SourceSinkPart** tail = &parts();
    for (; *tail; tail = &(*tail)->next)
        if (std::strcmp((*tail)->element->name, sup.current->name) == 0) {
            message_box("This element is already a sub-element of the super element.", "VOZORAR2",
                        BOX_OK | BOX_ICONINFORMATION);
            return;
        }
    SourceSinkPart* part = source_sink_part_scratch_alloc();
    part->element = sup.current;
    *tail = part;
    cse_parts_list_fill(d, sup.element, parts_count() - 1);
    remove_enable(d);
}

void super_remove(HWND d) {
    int sel = parts_selected(d);
    if (sel < 0) sel = 0;
    SourceSinkPart** link = &parts();
    for (int i = 0; *link && i < sel; i++) link = &(*link)->next;
    if (!*link) return;
    SourceSinkPart* gone = *link;
    *link = gone->next;
    gone->next = nullptr;
    source_sink_parts_scratch_free(gone);
    cse_parts_list_fill(d, sup.element, sel > 0 ? sel - 1 : 0);
    remove_enable(d);
    if (!parts()) EnableWindow(item(d, IDC_CSS_REMOVE), FALSE);
}

void super_edit(HWND d) {
    SourceSinkElement* e = sup.current;
    if (!e) return;
    int renamed = cse_edit(d, e);
    available_fill(d, e->name);
    if (renamed) cse_parts_list_fill(d, sup.element, parts_selected(d));
}

void super_new(HWND d) {
    cse_nested_new = 1;
    SourceSinkElement* made = cse_new(d);
    cse_nested_new = 0;
    if (made) available_fill(d, made->name);
}

void super_ok(HWND d) {
    if (!element_dialog_name_take(d, IDC_CSS_NAME, elmt_cast(*sup.list), sup.old_name, sup.element->name))
        return;
    if (parts_count() < 2) {
        ERR_REPORT(SEV_ERROR, "A super source element requires at least 2 sub elements.");
        return;
    }
    font_delete();
    element_dialog_end(d, 1);
}

int super_run(SourceSinkElement* element, SourceSinkElement** list, void* owner) {
    CseDialogParam p{element, list};
    INT_PTR r = element_dialog_box(IDD_CSE_SUPER, static_cast<HWND>(owner), CseSupDlgProc, (LPARAM)&p);
    return r == 1 ? 1 : 2;
}

}  // namespace

const char* cse_model_text(int kind) {
    static const char* const texts[CSE_HANDLED] = {"Constant Coefficient",
                                                   "Pressure Driven",
                                                   "Cutoff Concentration",
                                                   "Exponential Decay",
                                                   "Boundary Layer Diffusion",
                                                   "Burst Source Model",
                                                   "Deposition Velocity Sink",
                                                   "Deposition Rate Sink",
                                                   "",
                                                   "NRC Power Law",
                                                   "NRC Peak"};
    return kind >= 0 && kind < CSE_HANDLED ? texts[kind] : "";
}

void cse_parts_list_fill(HWND d, const SourceSinkElement* element, int select) {
    HWND list = item(d, IDC_CSS_PARTS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(element->data); p; p = p->next) {
        char line[96];
        std::snprintf(line, sizeof line, "%16s  %s", p->element->name, cse_model_text(p->element->kind));
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    SendMessageA(list, LB_SETCURSEL, (WPARAM)select, 0);
}

int cse_available_list_fill(HWND list, SourceSinkElement* first, const char* name) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int count = 0, shown = 0, select = 0;
    for (SourceSinkElement* e = first; e; e = e->next, count++) {
        if (e->kind == CSE_SUP) continue;
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)e->name);
        if (name && std::strcmp(e->name, name) == 0) select = shown;
        shown++;
    }
    if (shown) SendMessageA(list, LB_SETCURSEL, (WPARAM)select, 0);
    return count;
}

INT_PTR CALLBACK CseModelsDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            window_center_on_owner(d, GetWindow(d, GW_OWNER));
            int super_disabled = 0;
            int start = cse_models_start(&super_disabled);
            if (super_disabled) EnableWindow(item(d, CSE_CHOICE_BASE + CSE_SUP), FALSE);
            CheckRadioButton(d, CSE_CHOICE_BASE, CSE_CHOICE_BASE + CSE_PKM, start);
            return TRUE;
        }
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, 1419);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK) {
                for (int id = CSE_CHOICE_BASE; id <= CSE_CHOICE_BASE + CSE_PKM; id++)
                    if (IsDlgButtonChecked(d, id) == BST_CHECKED) {
                        cse_models_accept(id);
                        element_dialog_end(d, id);
                        return TRUE;
                    }
                return TRUE;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                element_dialog_end(d, CSE_CHOICE_CANCEL);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK CseModelDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            model_init(d, reinterpret_cast<const CseDialogParam*>(lparam));
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, model.form ? model.form->help : 0);
            return TRUE;
        case WM_COMMAND: {
            if (!model.form) return FALSE;
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id == IDOK) {
                model_ok(d);
                return TRUE;
            }
            if (id == IDCANCEL) {
                element_dialog_end(d, 2);
                return TRUE;
            }
            if (id == IDC_CSM_DESC && code == EN_KILLFOCUS) {
                GetDlgItemTextA(d, IDC_CSM_DESC, model.element->description, ELMT_DESC_SIZE - 1);
                return TRUE;
            }
            if (id == IDC_CSM_SPECIES && code == CBN_SELCHANGE) {
                model_species(d);
                return TRUE;
            }
            if (id >= IDC_CSM_V1 && id < IDC_CSM_V1 + model.form->count && field_left(d, code)) {
                value_read(d, id - IDC_CSM_V1);
                return TRUE;
            }
            if (id >= IDC_CSM_U1 && id < IDC_CSM_U1 + model.form->count && code == CBN_SELCHANGE) {
                int i = id - IDC_CSM_U1, unit = (int)SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0);
                units_species = model.element->species;
                if (unit >= 0) units_field_show(d, &model.units[i], (int16_t)unit);
                return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

INT_PTR CALLBACK CseSupDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            super_init(d, reinterpret_cast<const CseDialogParam*>(lparam));
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, 1428);
            return TRUE;
        case WM_COMMAND: {
            if (!sup.element) return FALSE;
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDOK:
                    super_ok(d);
                    return TRUE;
                case IDCANCEL:
                    font_delete();
                    element_dialog_end(d, 2);
                    return TRUE;
                case IDC_CSS_DESC:
                    if (code == EN_KILLFOCUS)
                        GetDlgItemTextA(d, IDC_CSS_DESC, sup.element->description, ELMT_DESC_SIZE - 1);
                    return TRUE;
                case IDC_CSS_AVAILABLE:
                    if (code == LBN_SELCHANGE) available_take(d);
                    if (code == LBN_DBLCLK) super_edit(d);
                    return TRUE;
                case IDC_CSS_PARTS:
                    if (code == LBN_SELCHANGE) remove_enable(d);
                    return TRUE;
                case IDC_CSS_ADD:
                    super_add(d);
                    return TRUE;
                case IDC_CSS_REMOVE:
                    super_remove(d);
                    return TRUE;
                case IDC_CSS_EDIT:
                    super_edit(d);
                    return TRUE;
                case IDC_CSS_NEW:
                    super_new(d);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

void cse_dialogs_install() {
    cse_models_hook = models_run;
    cse_model_dialog_hook = model_dialog_run;
    cse_super_dialog_hook = super_run;
}

void cse_dialogs_reset() { std::memset(last_species, 0, sizeof last_species); }
