#include <windows.h>

#include <commctrl.h>

#include "elements/ui/DctAeDlg.h"
#include "model/ValueBounds.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/AeCsfDlg.h"
#include "elements/ui/AeFanDlg.h"
#include "elements/ui/AePlrDlg.h"
#include "elements/ui/ElementDlgRun.h"
#include "elements/AfeModels.h"
#include "elements/DctElmt.h"
#include "elements/ElementData.h"
#include "model/ModelFlags.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD SHAPE_HELP = 1311;
constexpr float NONE = -999.0f;
constexpr int16_t DIMLESS = UNITS_DIMENSIONLESS;
#define AT(T, f) (int16_t) offsetof(T, f)
#define N(a) (int)(sizeof a / sizeof a[0])

// The sheet open now (one at a time, modal).
struct SheetState {
    FlowElement* element;  // the working element
    FlowElement** list;    // names are checked against it
    DuctShape* shape;      // the current shape, at the end of the element's data
    void* page_data;       // the model page's working data
    int curve_result;      // result of the last curve dialog of the spline page
};
SheetState sheet;

HINSTANCE instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }

// ---------------------------------------------------------------------------------------------
// Model pages

const AfeField DWC_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_LENGTH, AT(DuctDwcData, roughness), AT(DuctDwcData, unit_roughness), 0.0f,
     NONE, false},
};
// The area (0) and the diameter (1) follow each other, and so do their units.
const AfeField PLR_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_AREA, AT(DuctPlrData, area), AT(DuctPlrData, unit_area), 1e-5f, NONE,
     false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_LENGTH, AT(DuctPlrData, diameter), AT(DuctPlrData, unit_diameter), NONE,
     NONE, false},
    {IDC_EMD_E3, 0, DIMLESS, AT(DuctPlrData, cd), -1, NONE, NONE, false},
    {IDC_EMD_E4, 0, DIMLESS, AT(DuctPlrData, head.expt), -1, NONE, NONE, false},
};
const AfeField POWER_FIELDS[] = {
    {IDC_EMD_E1, 0, DIMLESS, AT(DuctPowerData, head.coef), -1, NONE, NONE, false},
    {IDC_EMD_E2, 0, DIMLESS, AT(DuctPowerData, head.expt), -1, NONE, NONE, false},
};
const AfeField FAN_FIELDS[] = {
    {IDC_EMD_E1, 0, DIMLESS, AT(DuctFanData, fan.cutoff), -1, NONE, NONE, false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_AREA, AT(DuctFanData, fan.area), AT(DuctFanData, fan.unit_area), NONE,
     NONE, false},
};
const AfeField CMF_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_MASS_FLOW_RATE, AT(DuctForcedData, forced.flow),
     AT(DuctForcedData, forced.unit), 1e-4f, NONE, false},
};
const AfeField CVF_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_VOLUMETRIC_FLOW_RATE, AT(DuctForcedData, forced.flow),
     AT(DuctForcedData, forced.unit), 1e-4f, NONE, false},
};
const AfeField DAMPER_FIELDS[] = {
    {IDC_EMD_E1, 0, DIMLESS, AT(DuctDamperData, damper.head.coef), -1, NONE, NONE, false},
    {IDC_EMD_E2, 0, DIMLESS, AT(DuctDamperData, damper.head.expt), -1, NONE, NONE, false},
    {IDC_EMD_E3, 0, DIMLESS, AT(DuctDamperData, damper.coef_neg), -1, NONE, NONE, false},
    {IDC_EMD_E4, 0, DIMLESS, AT(DuctDamperData, damper.expt_neg), -1, NONE, NONE, false},
};

struct PageForm {
    int template_id;
    const char* title;
    DWORD help;
    DLGPROC proc;
    const AfeField* fields;
    int count;
};

// Indexed by type - 28.
const PageForm PAGES[FE_DFE_COUNT] = {
    {IDD_DCT_DWC, "Darcey-Colebrook Model", 1313, DuctDwcPageProc, DWC_FIELDS, N(DWC_FIELDS)},
    {IDD_DCT_PLR, "Powerlaw Model: Orifice Area", 1314, DuctOrificePageProc, PLR_FIELDS, N(PLR_FIELDS)},
    {IDD_DCT_FCN, "Powerlaw Model: F=C(dP)^n", 1316, DuctFcnPageProc, POWER_FIELDS, N(POWER_FIELDS)},
    {IDD_DCT_QCN, "Powerlaw Model: Q=C(dP)^n", 1315, DuctQcnPageProc, POWER_FIELDS, N(POWER_FIELDS)},
    {IDD_DCT_FAN, "Fan Curve Model", 1317, DuctFanPageProc, FAN_FIELDS, N(FAN_FIELDS)},
    {IDD_DCT_CMF, "Constant Mass Flow Model", 1318, DuctCmfPageProc, CMF_FIELDS, N(CMF_FIELDS)},
    {IDD_DCT_CVF, "Constant Volume Flow Model", 1319, DuctCvfPageProc, CVF_FIELDS, N(CVF_FIELDS)},
    {IDD_DCT_BDQ, "Backdraft Damper:  Q=C(dP)^n", 1320, DuctBdqPageProc, DAMPER_FIELDS, N(DAMPER_FIELDS)},
    {IDD_DCT_BDF, "Backdraft Damper:  F=C(dP)^n", 1321, DuctBdfPageProc, DAMPER_FIELDS, N(DAMPER_FIELDS)},
    {IDD_DCT_SPLINE, "Cubic Spline Fit: F vs P", 1141, DuctSplinePageProc, nullptr, 0},
    {IDD_DCT_SPLINE, "Cubic Spline Fit: Q vs P", 1141, DuctSplinePageProc, nullptr, 0},
    {IDD_DCT_SPLINE, "Cubic Spline Fit: P vs F", 1141, DuctSplinePageProc, nullptr, 0},
    {IDD_DCT_SPLINE, "Cubic Spline Fit: P vs Q", 1141, DuctSplinePageProc, nullptr, 0},
};

const PageForm& page_form() { return PAGES[sheet.element->type - FE_DFE_FIRST]; }

float* value_of(const AfeField& f) {
    return reinterpret_cast<float*>(static_cast<unsigned char*>(sheet.page_data) + f.offset);
}
int16_t* unit_of(const AfeField& f) {
    if (f.unit_offset < 0) return nullptr;
    return reinterpret_cast<int16_t*>(static_cast<unsigned char*>(sheet.page_data) + f.unit_offset);
}

EditBinding field_binding(HWND page, const AfeField& f) {
    EditBinding b{};
    b.edit = GetDlgItem(page, f.edit);
    b.real = value_of(f);
    b.unit = unit_of(f) ? *unit_of(f) : 0;
    b.category = f.category;
    return b;
}

void field_show(HWND page, const AfeField& f) {
    EditBinding b = field_binding(page, f);
    edit_show_real(&b, value_of(f));
    if (f.combo && unit_of(f))
        units_combo_fill(GetDlgItem(page, f.combo), f.category, units_names(f.category),
                         units_name(f.category, *unit_of(f)));
}

void model_page_init(HWND page) {
    FlowElement* e = sheet.element;
    dfe_default_handlers[e->type - FE_DFE_FIRST](e, DFE_NOTICE_CREATE);
    sheet.page_data = e->data;
    sheet.shape = duct_shape_of(e);
    sheet.curve_result = 0;
    SendDlgItemMessageA(page, IDC_EMD_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SendDlgItemMessageA(page, IDC_EMD_DESC, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
    SetDlgItemTextA(page, IDC_EMD_NAME, e->name);
    SetDlgItemTextA(page, IDC_EMD_DESC, e->description);
    const PageForm& form = page_form();
    for (int i = 0; i < form.count; ++i) field_show(page, form.fields[i]);
}

void model_field_left(HWND page, int index) {
    const AfeField& f = page_form().fields[index];
    EditBinding b = field_binding(page, f);
    const float before = *value_of(f);
    float minimum = f.minimum, maximum = f.maximum;
    value_bound_limits(BOUND_ELEMENT, sheet.element->type, (size_t)f.offset, NONE, &minimum, &maximum);
    edit_read_real(&b, minimum, maximum, NONE);
    if (sheet.element->type != FE_DCT_PLR || index > 1 || *value_of(f) == before) return;
    auto* d = static_cast<DuctPlrData*>(sheet.page_data);
    if (index == 0)
        duct_plr_area_set(d, d->area);
    else
        duct_plr_diameter_set(d, d->diameter);
    field_show(page, page_form().fields[1 - index]);
}

void model_units(HWND page, int index) {
    const AfeField& f = page_form().fields[index];
    const LRESULT sel = SendDlgItemMessageA(page, f.combo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return;
    UnitsField field{(uint16_t)f.combo, f.edit, f.category, value_of(f), unit_of(f)};
    units_field_show(page, &field, (int16_t)sel);
    if (sheet.element->type != FE_DCT_PLR || index > 1) return;
    const AfeField& g = page_form().fields[1 - index];
    SendDlgItemMessageA(page, g.combo, CB_SETCURSEL, (WPARAM)*unit_of(f), 0);
    UnitsField other{(uint16_t)g.combo, g.edit, g.category, value_of(g), unit_of(g)};
    units_field_show(page, &other, *unit_of(f));
}

// The name of the page, checked and stored in the working element; 0 when refused.
int model_name_accept(HWND page) {
    char name[64] = "";
    GetDlgItemTextA(page, IDC_EMD_NAME, name, sizeof name);
    if (dfe_name_accept(sheet.element, sheet.list, name)) return 1;
    SetDlgItemTextA(page, IDC_EMD_NAME, sheet.element->name);
    return 0;
}

// The spline page: the curve dialog's data become the page's working data.
void spline_data_take() {
    FlowElement* e = sheet.element;
    if (e->data != sheet.page_data) {
        std::memcpy(sheet.page_data, e->data, sizeof(DuctSplineData));
        e->data = sheet.page_data;
        sheet.shape = duct_shape_of(e);
    }
}

void curve_edit(HWND page) {
    FlowElement* e = sheet.element;
    if (e->type == FE_DCT_FAN) {
        fan_performance_edit(&static_cast<DuctFanData*>(sheet.page_data)->fan, page);
        return;
    }
    if (!model_name_accept(page)) return;
    const bool empty = static_cast<DuctSplineData*>(sheet.page_data)->spline.count == 0;
    sheet.curve_result =
        empty ? csf_new(e, sheet.list, page, e->type) : csf_edit(e, sheet.list, page, e->type);
    // The page keeps working on its own record; the new points are taken when it is left.
    if (sheet.curve_result == 1) spline_data_take();
}

BOOL page_result(HWND page, LONG_PTR result) {
    SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
    return TRUE;
}

BOOL model_notify(HWND page, const NMHDR* hdr) {
    FlowElement* e = sheet.element;
    switch (hdr->code) {
        case PSN_KILLACTIVE: {
            if (!dialog_fields_settle(page) || !model_name_accept(page)) return page_result(page, TRUE);
            if (e->type == FE_DCT_FAN &&
                !duct_fan_curve_check(&static_cast<DuctFanData*>(sheet.page_data)->fan))
                return page_result(page, TRUE);
            return page_result(page, FALSE);
        }
        case PSN_APPLY:
            if (!duct_element_derive(e)) return page_result(page, PSNRET_INVALID_NOCHANGEPAGE);
            dfe_default_handlers[e->type - FE_DFE_FIRST](e, DFE_NOTICE_OK);
            project_modified = 1;
            return page_result(page, PSNRET_NOERROR);
    }
    return FALSE;
}

INT_PTR model_page_proc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            model_page_init(page);
            return TRUE;
        case WM_HELP:
            html_help(page, help_path, HELP_CONTEXT_COMMAND, page_form().help);
            return TRUE;
        case WM_NOTIFY:
            return model_notify(page, reinterpret_cast<const NMHDR*>(lparam));
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id == IDC_EMD_DESC) {
                if (field_left(page, code))
                    GetDlgItemTextA(page, IDC_EMD_DESC, sheet.element->description, ELMT_DESC_SIZE - 1);
                return TRUE;
            }
            if (id == IDC_DCT_CURVE) {
                if (code == BN_CLICKED) curve_edit(page);
                return TRUE;
            }
            const PageForm& form = page_form();
            for (int i = 0; i < form.count; ++i) {
                if (form.fields[i].edit == id) {
                    if (field_left(page, code)) model_field_left(page, i);
                    return TRUE;
                }
                if (form.fields[i].combo && form.fields[i].combo == id) {
                    if (code == CBN_SELCHANGE) model_units(page, i);
                    return TRUE;
                }
            }
            return FALSE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Shape, Size and Leakage

const int ROW_LABEL[2] = {IDC_SHP_L1, IDC_SHP_L2};
const int ROW_EDIT[2] = {IDC_SHP_E1, IDC_SHP_E2};
const int ROW_COMBO[2] = {IDC_SHP_U1, IDC_SHP_U2};

void rows_show(HWND page) {
    for (int row = 0; row < 2; ++row) {
        DuctDimensionRow r = duct_dimension_row(sheet.shape, row);
        SetDlgItemTextA(page, ROW_LABEL[row], r.label);
        HWND edit = GetDlgItem(page, ROW_EDIT[row]), combo = GetDlgItem(page, ROW_COMBO[row]);
        if (!r.value) {
            edit_show_na(edit, 1);
            SendMessageA(combo, CB_RESETCONTENT, 0, 0);
            EnableWindow(combo, FALSE);
            continue;
        }
        EditBinding b{};
        b.edit = edit;
        b.real = r.value;
        b.unit = *r.unit;
        b.category = (int16_t)r.category;
        edit_show_real(&b, r.value);
        EnableWindow(combo, TRUE);
        units_combo_fill(combo, r.category, units_names(r.category), units_name(r.category, *r.unit));
    }
}

EditBinding leak_binding(HWND page, int id, float* value, int16_t unit, int16_t category) {
    EditBinding b{};
    b.edit = GetDlgItem(page, id);
    b.real = value;
    b.unit = unit;
    b.category = category;
    return b;
}

void leakage_show(HWND page) {
    DuctShape* s = sheet.shape;
    duct_leakage_update(s);
    EditBinding rate =
        leak_binding(page, IDC_SHP_RATE, &s->leakage_rate, s->leakage_units, UNITS_DUCT_LEAKAGE_RATE);
    EditBinding dp = leak_binding(page, IDC_SHP_DP, &s->leakage_dp, s->unit_dp, UNITS_PRESSURE_DIFFERENCE);
    EditBinding cls = leak_binding(page, IDC_SHP_CLASS, &s->leakage_class, 0, DIMLESS);
    edit_show_real(&rate, &s->leakage_rate);
    edit_show_real(&dp, &s->leakage_dp);
    edit_show_real(&cls, &s->leakage_class);
    SetDlgItemTextA(page, IDC_SHP_RATE_UNIT, units_name(UNITS_DUCT_LEAKAGE_RATE, s->leakage_units));
    SetDlgItemTextA(page, IDC_SHP_DP_UNIT, units_name(UNITS_PRESSURE_DIFFERENCE, s->unit_dp));
}

void shape_page_init(HWND page) {
    DuctShape* s = sheet.shape;
    CheckRadioButton(page, IDC_SHP_CIRCLE, IDC_SHP_OTHER, IDC_SHP_CIRCLE + s->shape);
    rows_show(page);
    leakage_show(page);
    CheckRadioButton(page, IDC_SHP_SI, IDC_SHP_IP, s->leakage_units == 1 ? IDC_SHP_IP : IDC_SHP_SI);
}

void shape_row_left(HWND page, int row) {
    DuctDimensionRow r = duct_dimension_row(sheet.shape, row);
    if (!r.value) return;
    float value = *r.value;
    EditBinding b{};
    b.edit = GetDlgItem(page, ROW_EDIT[row]);
    b.real = &value;
    b.unit = *r.unit;
    b.category = (int16_t)r.category;
    const size_t offset = (size_t)(reinterpret_cast<char*>(r.value) - reinterpret_cast<char*>(sheet.shape));
    edit_read_real(&b, value_bound_edge(BOUND_DUCT_SHAPE, sheet.shape->shape, offset, false, NONE), NONE, NONE);
    if (value != *r.value) duct_dimension_set(sheet.shape, row, value);
    rows_show(page);
}

void shape_row_units(HWND page, int row) {
    DuctDimensionRow r = duct_dimension_row(sheet.shape, row);
    const LRESULT sel = SendDlgItemMessageA(page, ROW_COMBO[row], CB_GETCURSEL, 0, 0);
    if (!r.value || sel == CB_ERR) return;
    UnitsField field{(uint16_t)ROW_COMBO[row], ROW_EDIT[row], (int16_t)r.category, r.value, r.unit};
    units_field_show(page, &field, (int16_t)sel);
}

void shape_leak_left(HWND page, int id) {
    DuctShape* s = sheet.shape;
    if (id == IDC_SHP_RATE) {
        EditBinding b = leak_binding(page, id, &s->leakage_rate, s->leakage_units, UNITS_DUCT_LEAKAGE_RATE);
        edit_read_real(&b, value_bound_edge(BOUND_DUCT_SHAPE, s->shape, offsetof(DuctShape, leakage_rate), false, NONE),
                       NONE, NONE);
    } else if (id == IDC_SHP_DP) {
        EditBinding b = leak_binding(page, id, &s->leakage_dp, s->unit_dp, UNITS_PRESSURE_DIFFERENCE);
        edit_read_real(&b, 1.0f, NONE, NONE);
    } else {
        float cls = s->leakage_class;
        EditBinding b = leak_binding(page, id, &cls, 0, DIMLESS);
        edit_read_real(&b, 0.0f, NONE, NONE);
        if (cls != s->leakage_class) duct_leakage_class_set(s, cls);
    }
    leakage_show(page);
}

INT_PTR shape_page_proc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            shape_page_init(page);
            return TRUE;
        case WM_HELP:
            html_help(page, help_path, HELP_CONTEXT_COMMAND, SHAPE_HELP);
            return TRUE;
        case WM_NOTIFY: {
            const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lparam);
            if (hdr->code == PSN_KILLACTIVE) {
                return page_result(page, dialog_fields_settle(page) ? FALSE : TRUE);
            }
            if (hdr->code == PSN_APPLY) {
                project_modified = 1;
                return page_result(page, PSNRET_NOERROR);
            }
            return FALSE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDC_SHP_CIRCLE:
                case IDC_SHP_RECT:
                case IDC_SHP_OVAL:
                case IDC_SHP_OTHER:
                    if (code == BN_CLICKED && id - IDC_SHP_CIRCLE != sheet.shape->shape) {
                        duct_shape_kind_set(sheet.shape, id - IDC_SHP_CIRCLE);
                        rows_show(page);
                    }
                    return TRUE;
                case IDC_SHP_E1:
                case IDC_SHP_E2:
                    if (field_left(page, code)) shape_row_left(page, id == IDC_SHP_E1 ? 0 : 1);
                    return TRUE;
                case IDC_SHP_U1:
                case IDC_SHP_U2:
                    if (code == CBN_SELCHANGE) shape_row_units(page, id == IDC_SHP_U1 ? 0 : 1);
                    return TRUE;
                case IDC_SHP_RATE:
                case IDC_SHP_DP:
                case IDC_SHP_CLASS:
                    if (field_left(page, code)) shape_leak_left(page, id);
                    return TRUE;
                case IDC_SHP_SI:
                case IDC_SHP_IP:
                    if (code == BN_CLICKED) {
                        duct_leakage_units_set(sheet.shape, id == IDC_SHP_IP ? 1 : 0);
                        leakage_show(page);
                    }
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

// Creates every page it is asked for.
UINT CALLBACK page_callback(HWND, UINT message, PROPSHEETPAGEA*) { return message == PSPCB_CREATE ? 1 : 0; }

}  // namespace

#define MODEL_PAGE(Proc) \
    INT_PTR CALLBACK Proc(HWND p, UINT m, WPARAM w, LPARAM l) { return model_page_proc(p, m, w, l); }
MODEL_PAGE(DuctDwcPageProc)
MODEL_PAGE(DuctOrificePageProc)
MODEL_PAGE(DuctFcnPageProc)
MODEL_PAGE(DuctQcnPageProc)
MODEL_PAGE(DuctFanPageProc)
MODEL_PAGE(DuctCmfPageProc)
MODEL_PAGE(DuctCvfPageProc)
MODEL_PAGE(DuctBdqPageProc)
MODEL_PAGE(DuctBdfPageProc)
MODEL_PAGE(DuctSplinePageProc)

INT_PTR CALLBACK DuctShapePageProc(HWND p, UINT m, WPARAM w, LPARAM l) { return shape_page_proc(p, m, w, l); }

int duct_element_sheet(void* owner, FlowElement* element, FlowElement** list) {
    if (element->type < FE_DFE_FIRST || element->type > FE_DCT_PSQ) {
        std::string n = std::to_string(element->type);
        ERR_REPORT(SEV_ERROR, "Invalid duct element type ", n.c_str());
        return 0;
    }
    sheet = SheetState{element, list, duct_shape_of(element), element->data, 0};
    const PageForm& form = page_form();
    PROPSHEETPAGEA pages[2] = {};
    for (PROPSHEETPAGEA& p : pages) {
        p.dwSize = sizeof p;
        p.dwFlags = PSP_USETITLE | PSP_USECALLBACK;
        p.hInstance = instance();
        p.pfnCallback = page_callback;
    }
    pages[0].pszTemplate = MAKEINTRESOURCEA(form.template_id);
    pages[0].pfnDlgProc = form.proc;
    pages[0].pszTitle = form.title;
    pages[1].pszTemplate = MAKEINTRESOURCEA(IDD_DUCT_SHAPE);
    pages[1].pfnDlgProc = DuctShapePageProc;
    pages[1].pszTitle = "Shape, Size and Leakage";
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.hwndParent = static_cast<HWND>(owner);
    header.hInstance = instance();
    header.pszCaption = "Duct Airflow Element Properties";
    header.nPages = 2;
    header.nStartPage = 0;
    header.ppsp = pages;
    const INT_PTR result = element_property_sheet(&header);
    sheet = SheetState{};
    return result > 0 ? 1 : 0;
}
