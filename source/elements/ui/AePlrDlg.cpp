#include <windows.h>

#include "elements/ui/AePlrDlg.h"
#include "model/ValueBounds.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "shell/Fillers.h"
#include "core/OList.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/ElementDlgRun.h"
#include "elements/AfeModels.h"
#include "elements/ElementData.h"
#include "model/ModelFlags.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr float NONE = -999.0f;

// State of the open model dialog, kept in the dialog's user word.
struct ModelState {
    const AfeDialogForm* form;
    FlowElement* element;
    FlowElement** list;
    char old_name[ELMT_NAME_SIZE];
};

ModelState* state_of(HWND dialog) {
    return reinterpret_cast<ModelState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

unsigned char* data_of(const ModelState* s) { return static_cast<unsigned char*>(s->element->data); }

// Where a field's value, unit, category and limits are now: the leakage value follows the
// kind, the shaft's perimeter and roughness limits follow the stored area.
struct FieldNow {
    float* value;
    int16_t* short_value;
    int16_t* unit;
    int16_t category;
    float minimum, maximum;
};

FieldNow field_now(const ModelState* s, int index) {
    const AfeField& f = s->form->fields[index];
    unsigned char* data = data_of(s);
    FieldNow now{};
    now.value = f.whole ? nullptr : reinterpret_cast<float*>(data + f.offset);
    now.short_value = f.whole ? reinterpret_cast<int16_t*>(data + f.offset) : nullptr;
    now.unit = f.unit_offset >= 0 ? reinterpret_cast<int16_t*>(data + f.unit_offset) : nullptr;
    now.category = f.category;
    now.minimum = f.minimum;
    now.maximum = f.maximum;
    const int type = s->element->type;
    if (type >= FE_PLR_LEAK1 && type <= FE_PLR_LEAK3 && index == 0) {
        auto* d = reinterpret_cast<PlrLeakData*>(data);
        now.value = plr_leak_area_field(d, type);
        now.unit = plr_leak_unit_field(d, type);
        now.category = (int16_t)plr_leak_category(type);
    }
    if (type == FE_PLR_SHAFT) {
        auto* d = reinterpret_cast<PlrShaftData*>(data);
        if (now.value == &d->perimeter) now.minimum = plr_shaft_perimeter_min(d);
        if (now.value == &d->roughness) now.maximum = plr_shaft_roughness_max(d);
    }
    const unsigned char* at = now.value ? reinterpret_cast<unsigned char*>(now.value)
                                        : reinterpret_cast<unsigned char*>(now.short_value);
    value_bound_limits(BOUND_ELEMENT, type, (size_t)(at - data), NONE, &now.minimum, &now.maximum);
    return now;
}

EditBinding binding_of(HWND dialog, const ModelState* s, int index, const FieldNow& now) {
    EditBinding b{};
    b.edit = GetDlgItem(dialog, s->form->fields[index].edit);
    if (now.short_value)
        b.short_value = now.short_value;
    else
        b.real = now.value;
    b.unit = now.unit ? *now.unit : 0;
    b.category = now.category;
    return b;
}

void field_show(HWND dialog, const ModelState* s, int index) {
    FieldNow now = field_now(s, index);
    EditBinding b = binding_of(dialog, s, index, now);
    if (now.short_value)
        edit_show_short(&b, now.short_value);
    else
        edit_show_real(&b, now.value);
}

void combo_fill(HWND dialog, const ModelState* s, int index) {
    const AfeField& f = s->form->fields[index];
    FieldNow now = field_now(s, index);
    if (!f.combo || !now.unit) return;
    units_combo_fill(GetDlgItem(dialog, f.combo), now.category, units_names(now.category),
                     units_name(now.category, *now.unit));
}

int field_index_of_edit(const ModelState* s, int id) {
    for (int i = 0; i < s->form->count; ++i)
        if (s->form->fields[i].edit == id) return i;
    return -1;
}

int field_index_of_combo(const ModelState* s, int id) {
    for (int i = 0; i < s->form->count; ++i)
        if (s->form->fields[i].combo && s->form->fields[i].combo == id) return i;
    return -1;
}

// Orifice: area is field 0, the diameter field 3; their units move together.
void orifice_changed(HWND dialog, const ModelState* s, int index) {
    auto* d = reinterpret_cast<PlrOrfcData*>(data_of(s));
    if (index == 0)
        plr_orfc_area_set(d, d->area);
    else
        plr_orfc_diameter_set(d, d->diameter);
    const int other = index == 0 ? 3 : 0;
    combo_fill(dialog, s, other);
    field_show(dialog, s, other);
}

void on_field_left(HWND dialog, const ModelState* s, int index) {
    FieldNow now = field_now(s, index);
    EditBinding b = binding_of(dialog, s, index, now);
    if (now.short_value) {
        edit_read_short(&b, (int16_t)now.minimum, (int16_t)now.maximum, (int16_t)NONE);
        return;
    }
    const float before = *now.value;
    edit_read_real(&b, now.minimum, now.maximum, NONE);
    if (*now.value != before && s->element->type == FE_PLR_ORFC && (index == 0 || index == 3))
        orifice_changed(dialog, s, index);
}

void on_units(HWND dialog, const ModelState* s, int index) {
    const AfeField& f = s->form->fields[index];
    const LRESULT sel = SendDlgItemMessageA(dialog, f.combo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return;
    FieldNow now = field_now(s, index);
    UnitsField field{(uint16_t)f.combo, f.edit, now.category, now.value, now.unit};
    units_field_show(dialog, &field, (int16_t)sel);
    if (s->element->type == FE_PLR_ORFC && (index == 0 || index == 3)) {
        const int other = index == 0 ? 3 : 0;
        const AfeField& g = s->form->fields[other];
        FieldNow o = field_now(s, other);
        SendDlgItemMessageA(dialog, g.combo, CB_SETCURSEL, (WPARAM)*now.unit, 0);
        UnitsField second{(uint16_t)g.combo, g.edit, o.category, o.value, o.unit};
        units_field_show(dialog, &second, *now.unit);
    }
}

// Another leakage kind: the text in the value field is read as a value of the new kind.
void on_leak_kind(HWND dialog, ModelState* s, int kind) {
    auto* d = reinterpret_cast<PlrLeakData*>(data_of(s));
    const int from = s->element->type;
    float area = *plr_leak_area_field(d, from);
    EditBinding b{};
    b.edit = GetDlgItem(dialog, IDC_EMD_E1);
    b.real = &area;
    b.unit = *plr_leak_unit_field(d, kind);
    b.category = (int16_t)plr_leak_category(kind);
    edit_read_real(&b, 0.0f, NONE, NONE);
    plr_leak_kind_set(s->element, d, kind, area);
    combo_fill(dialog, s, 0);
    field_show(dialog, s, 0);
}

void on_init(HWND dialog, const AfeDialogForm* form, const AfeDialogParam* param) {
    auto* s = new ModelState{form, param->element, param->list, {}};
    std::snprintf(s->old_name, sizeof s->old_name, "%s", s->element->name);
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
    SendDlgItemMessageA(dialog, IDC_EMD_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SendDlgItemMessageA(dialog, IDC_EMD_DESC, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
    SetDlgItemTextA(dialog, IDC_EMD_NAME, s->element->name);
    SetDlgItemTextA(dialog, IDC_EMD_DESC, s->element->description);
    const int type = s->element->type;
    if (type >= FE_PLR_LEAK1 && type <= FE_PLR_LEAK3) {
        const int kind = plr_leak_kind(static_cast<PlrLeakData*>(s->element->data));
        s->element->type = (int16_t)kind;
        CheckRadioButton(dialog, IDC_EMD_KIND1, IDC_EMD_KIND3, IDC_EMD_KIND1 + kind - 1);
    }
    if (type == FE_PLR_STAIR) {
        const bool open = static_cast<PlrStairData*>(s->element->data)->treads == 1;
        CheckRadioButton(dialog, IDC_EMD_OPEN, IDC_EMD_CLOSED, open ? IDC_EMD_OPEN : IDC_EMD_CLOSED);
    }
    for (int i = 0; i < form->count; ++i) {
        combo_fill(dialog, s, i);
        field_show(dialog, s, i);
    }
    if (form->icon_small)
        CheckRadioButton(dialog, IDC_EMD_SMALL, IDC_EMD_LARGE,
                         s->element->icon == form->icon_small ? IDC_EMD_SMALL : IDC_EMD_LARGE);
}

void on_ok(HWND dialog, ModelState* s) {
    if (!dialog_fields_settle(dialog)) return;
    char name[64] = "";
    GetDlgItemTextA(dialog, IDC_EMD_NAME, name, sizeof name);
    if (elmt_check_new_name(elmt_cast(*s->list), name, s->old_name)) {
        SetDlgItemTextA(dialog, IDC_EMD_NAME, s->old_name);
        return;
    }
    if (!afe_model_derive(s->element)) return;
    std::snprintf(s->element->name, sizeof s->element->name, "%s", name);
    project_modified = 1;
    element_dialog_end(dialog, 1);
}

}  // namespace

INT_PTR afe_model_dialog_proc(const AfeDialogForm* form, HWND dialog, UINT message, WPARAM wparam,
                              LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        on_init(dialog, form, reinterpret_cast<const AfeDialogParam*>(lparam));
        return TRUE;
    }
    ModelState* s = state_of(dialog);
    if (!s) return FALSE;
    switch (message) {
        case WM_NCDESTROY:
            SetWindowLongPtrA(dialog, DWLP_USER, 0);
            delete s;
            return FALSE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, form->help);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDOK:
                    on_ok(dialog, s);
                    return TRUE;
                case IDCANCEL:
                    element_dialog_end(dialog, 2);
                    return TRUE;
                case IDC_EMD_DESC:
                    if (field_left(dialog, code))
                        GetDlgItemTextA(dialog, IDC_EMD_DESC, s->element->description, ELMT_DESC_SIZE - 1);
                    return TRUE;
                case IDC_EMD_SMALL:
                case IDC_EMD_LARGE:
                    if (code == BN_CLICKED && form->icon_small)
                        s->element->icon = id == IDC_EMD_SMALL ? form->icon_small : form->icon_large;
                    return TRUE;
                case IDC_EMD_KIND1:
                case IDC_EMD_KIND2:
                case IDC_EMD_KIND3:
                    if (code == BN_CLICKED) on_leak_kind(dialog, s, id - IDC_EMD_KIND1 + 1);
                    return TRUE;
                case IDC_EMD_OPEN:
                case IDC_EMD_CLOSED:
                    if (code == BN_CLICKED)
                        static_cast<PlrStairData*>(s->element->data)->treads = id == IDC_EMD_OPEN ? 1 : 0;
                    return TRUE;
            }
            int index = field_index_of_edit(s, id);
            if (index >= 0) {
                if (field_left(dialog, code)) on_field_left(dialog, s, index);
                return TRUE;
            }
            index = field_index_of_combo(s, id);
            if (index >= 0) {
                if (code == CBN_SELCHANGE) on_units(dialog, s, index);
                return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

int afe_model_dialog_run(const AfeDialogForm* form, FlowElement* element, FlowElement** list, void* owner) {
    AfeDialogParam param{element, list};
    const INT_PTR r = element_dialog_box(form->template_id, static_cast<HWND>(owner), form->proc,
                                         reinterpret_cast<LPARAM>(&param));
    return r == 1 ? 1 : 2;
}

// ---------------------------------------------------------------------------------------------
// The dialogs

#define AT(T, f) (int16_t) offsetof(T, f)
#define PLAIN -1

namespace {

constexpr int16_t DIMLESS = UNITS_DIMENSIONLESS;

const AfeField ORFC_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_AREA, AT(PlrOrfcData, area), AT(PlrOrfcData, unit_area), 1e-6f, NONE,
     false},
    {IDC_EMD_E2, 0, DIMLESS, AT(PlrOrfcData, head.expt), PLAIN, NONE, NONE, false},
    {IDC_EMD_E3, 0, DIMLESS, AT(PlrOrfcData, cd), PLAIN, NONE, NONE, false},
    {IDC_EMD_E4, IDC_EMD_U4, UNITS_LENGTH, AT(PlrOrfcData, diameter), AT(PlrOrfcData, unit_diameter), NONE,
     NONE, false},
    {IDC_EMD_E5, 0, DIMLESS, AT(PlrOrfcData, reynolds), PLAIN, NONE, NONE, false},
};
// Field 0 follows the kind (field_now).
const AfeField LEAK_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_AREA, AT(PlrLeakData, area_item), AT(PlrLeakData, unit_item), NONE, NONE,
     false},
    {IDC_EMD_E2, 0, DIMLESS, AT(PlrLeakData, cd), PLAIN, NONE, NONE, false},
    {IDC_EMD_E3, 0, DIMLESS, AT(PlrLeakData, head.expt), PLAIN, NONE, NONE, false},
    {IDC_EMD_E4, IDC_EMD_U4, UNITS_PRESSURE, AT(PlrLeakData, dp_ref), AT(PlrLeakData, unit_dp), NONE, NONE,
     false},
};
const AfeField CONN_FIELDS[] = {
    {IDC_EMD_E1, 0, DIMLESS, AT(PlrConnData, cd), PLAIN, NONE, NONE, false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_AREA, AT(PlrConnData, area), AT(PlrConnData, unit_area), NONE, NONE,
     false},
};
const AfeField POWER_FIELDS[] = {
    {IDC_EMD_E1, 0, DIMLESS, AT(PlrData, coef), PLAIN, NONE, NONE, false},
    {IDC_EMD_E2, 0, DIMLESS, AT(PlrData, expt), PLAIN, NONE, NONE, false},
};
const AfeField TEST1_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_PRESSURE_DIFFERENCE, AT(PlrTest1Data, dp), AT(PlrTest1Data, unit_dp),
     NONE, NONE, false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_MASS_FLOW_RATE, AT(PlrTest1Data, flow), AT(PlrTest1Data, unit_flow), NONE,
     NONE, false},
    {IDC_EMD_E3, 0, DIMLESS, AT(PlrTest1Data, head.expt), PLAIN, NONE, NONE, false},
};
const AfeField TEST2_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_PRESSURE_DIFFERENCE, AT(PlrTest2Data, dp1), AT(PlrTest2Data, unit_dp1),
     NONE, NONE, false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_MASS_FLOW_RATE, AT(PlrTest2Data, flow1), AT(PlrTest2Data, unit_flow1),
     NONE, NONE, false},
    {IDC_EMD_E3, IDC_EMD_U3, UNITS_PRESSURE_DIFFERENCE, AT(PlrTest2Data, dp2), AT(PlrTest2Data, unit_dp2),
     NONE, NONE, false},
    {IDC_EMD_E4, IDC_EMD_U4, UNITS_MASS_FLOW_RATE, AT(PlrTest2Data, flow2), AT(PlrTest2Data, unit_flow2),
     NONE, NONE, false},
};
const AfeField CRACK_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_LENGTH, AT(PlrCrackData, length), AT(PlrCrackData, unit_length), NONE,
     NONE, false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_LENGTH, AT(PlrCrackData, width), AT(PlrCrackData, unit_width), NONE, NONE,
     false},
};
const AfeField STAIR_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_LENGTH, AT(PlrStairData, height), AT(PlrStairData, unit_height), NONE,
     NONE, false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_AREA, AT(PlrStairData, area), AT(PlrStairData, unit_area), NONE, NONE,
     false},
    {IDC_EMD_E3, 0, DIMLESS, AT(PlrStairData, density), PLAIN, NONE, NONE, false},
};
// Limits of the perimeter and roughness follow the area (field_now).
const AfeField SHAFT_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_LENGTH, AT(PlrShaftData, height), AT(PlrShaftData, unit_height), NONE,
     NONE, false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_AREA, AT(PlrShaftData, area), AT(PlrShaftData, unit_area), NONE, NONE,
     false},
    {IDC_EMD_E3, IDC_EMD_U3, UNITS_LENGTH, AT(PlrShaftData, perimeter), AT(PlrShaftData, unit_perimeter),
     0.0f, NONE, false},
    {IDC_EMD_E4, IDC_EMD_U4, UNITS_LENGTH, AT(PlrShaftData, roughness), AT(PlrShaftData, unit_roughness),
     0.0f, NONE, false},
};
const AfeField DAMPER_FIELDS[] = {
    {IDC_EMD_E1, 0, DIMLESS, AT(PlrDamperData, head.coef), PLAIN, NONE, NONE, false},
    {IDC_EMD_E2, 0, DIMLESS, AT(PlrDamperData, head.expt), PLAIN, NONE, NONE, false},
    {IDC_EMD_E3, 0, DIMLESS, AT(PlrDamperData, coef_neg), PLAIN, NONE, NONE, false},
    {IDC_EMD_E4, 0, DIMLESS, AT(PlrDamperData, expt_neg), PLAIN, NONE, NONE, false},
};
const AfeField DOOR_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_LENGTH, AT(DorData, height), AT(DorData, unit_height), NONE, NONE,
     false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_LENGTH, AT(DorData, width), AT(DorData, unit_width), NONE, NONE, false},
    {IDC_EMD_E3, 0, DIMLESS, AT(DorData, cd), PLAIN, NONE, NONE, false},
    {IDC_EMD_E4, IDC_EMD_U4, UNITS_TEMPERATURE_DIFFERENCE, AT(DorData, dt_min), AT(DorData, unit_dt), NONE,
     NONE, false},
};
const AfeField PL2_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_LENGTH, AT(DorPl2Data, height), AT(DorPl2Data, unit_height), NONE, NONE,
     false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_LENGTH, AT(DorPl2Data, width), AT(DorPl2Data, unit_width), NONE, NONE,
     false},
    {IDC_EMD_E3, 0, DIMLESS, AT(DorPl2Data, cd), PLAIN, NONE, NONE, false},
};

#define N(a) (int)(sizeof a / sizeof a[0])

const AfeDialogForm ORFC{IDD_PLR_ORFC, 1119, PlrOrificeDlgProc, 23, 25, ORFC_FIELDS, N(ORFC_FIELDS)};
const AfeDialogForm LEAK{IDD_PLR_LEAK, 1117, PlrLeakDlgProc, 23, 25, LEAK_FIELDS, N(LEAK_FIELDS)};
const AfeDialogForm CONN{IDD_PLR_CONN, 1118, PlrConnDlgProc, 23, 25, CONN_FIELDS, N(CONN_FIELDS)};
const AfeDialogForm QCN{IDD_PLR_QCN, 1115, PlrQcnDlgProc, 23, 25, POWER_FIELDS, N(POWER_FIELDS)};
const AfeDialogForm FCN{IDD_PLR_FCN, 1116, PlrFcnDlgProc, 23, 25, POWER_FIELDS, N(POWER_FIELDS)};
const AfeDialogForm TEST1{IDD_PLR_TEST1, 1121, PlrTest1DlgProc, 23, 25, TEST1_FIELDS, N(TEST1_FIELDS)};
const AfeDialogForm TEST2{IDD_PLR_TEST2, 1122, PlrTest2DlgProc, 23, 25, TEST2_FIELDS, N(TEST2_FIELDS)};
const AfeDialogForm CRACK{IDD_PLR_CRACK, 1120, PlrCrackDlgProc, 0, 0, CRACK_FIELDS, N(CRACK_FIELDS)};
const AfeDialogForm STAIR{IDD_PLR_STAIR, 1123, PlrStairDlgProc, 23, 25, STAIR_FIELDS, N(STAIR_FIELDS)};
const AfeDialogForm SHAFT{IDD_PLR_SHAFT, 1124, PlrShaftDlgProc, 23, 25, SHAFT_FIELDS, N(SHAFT_FIELDS)};
const AfeDialogForm BDQ{IDD_PLR_BDQ, 1134, PlrBdqDlgProc, 0, 0, DAMPER_FIELDS, N(DAMPER_FIELDS)};
const AfeDialogForm BDF{IDD_PLR_BDF, 1135, PlrBdfDlgProc, 0, 0, DAMPER_FIELDS, N(DAMPER_FIELDS)};
const AfeDialogForm DOOR{IDD_DOR_DOOR, 1131, DorDoorDlgProc, 24, 27, DOOR_FIELDS, N(DOOR_FIELDS)};
const AfeDialogForm PL2{IDD_DOR_PL2, 1132, DorPl2DlgProc, 24, 27, PL2_FIELDS, N(PL2_FIELDS)};

}  // namespace

AFE_MODEL_DIALOG(PlrOrificeDlgProc, ORFC, plr_orfc, FE_PLR_ORFC)
AFE_MODEL_DIALOG(PlrLeakDlgProc, LEAK, plr_leak, FE_PLR_LEAK1)
AFE_MODEL_DIALOG(PlrConnDlgProc, CONN, plr_conn, FE_PLR_CONN)
AFE_MODEL_DIALOG(PlrQcnDlgProc, QCN, plr_qcn, FE_PLR_QCN)
AFE_MODEL_DIALOG(PlrFcnDlgProc, FCN, plr_fcn, FE_PLR_FCN)
AFE_MODEL_DIALOG(PlrTest1DlgProc, TEST1, plr_test1, FE_PLR_TEST1)
AFE_MODEL_DIALOG(PlrTest2DlgProc, TEST2, plr_test2, FE_PLR_TEST2)
AFE_MODEL_DIALOG(PlrCrackDlgProc, CRACK, plr_crack, FE_PLR_CRACK)
AFE_MODEL_DIALOG(PlrStairDlgProc, STAIR, plr_stair, FE_PLR_STAIR)
AFE_MODEL_DIALOG(PlrShaftDlgProc, SHAFT, plr_shaft, FE_PLR_SHAFT)
AFE_MODEL_DIALOG(PlrBdqDlgProc, BDQ, plr_bdq, FE_PLR_BDQ)
AFE_MODEL_DIALOG(PlrBdfDlgProc, BDF, plr_bdf, FE_PLR_BDF)
AFE_MODEL_DIALOG(DorDoorDlgProc, DOOR, dor_door, FE_DOR_DOOR)
AFE_MODEL_DIALOG(DorPl2DlgProc, PL2, dor_pl2, FE_DOR_PL2)

void plr_dialogs_install() {
    struct Entry {
        int type;
        FlowElementHandler make, edit;
    };
    const Entry entries[] = {
        {FE_PLR_ORFC, plr_orfc_new, plr_orfc_edit},    {FE_PLR_LEAK1, plr_leak_new, plr_leak_edit},
        {FE_PLR_LEAK2, plr_leak_new, plr_leak_edit},   {FE_PLR_LEAK3, plr_leak_new, plr_leak_edit},
        {FE_PLR_CONN, plr_conn_new, plr_conn_edit},    {FE_PLR_QCN, plr_qcn_new, plr_qcn_edit},
        {FE_PLR_FCN, plr_fcn_new, plr_fcn_edit},       {FE_PLR_TEST1, plr_test1_new, plr_test1_edit},
        {FE_PLR_TEST2, plr_test2_new, plr_test2_edit}, {FE_PLR_CRACK, plr_crack_new, plr_crack_edit},
        {FE_PLR_STAIR, plr_stair_new, plr_stair_edit}, {FE_PLR_SHAFT, plr_shaft_new, plr_shaft_edit},
        {FE_PLR_BDQ, plr_bdq_new, plr_bdq_edit},       {FE_PLR_BDF, plr_bdf_new, plr_bdf_edit},
        {FE_DOR_DOOR, dor_door_new, dor_door_edit},    {FE_DOR_PL2, dor_pl2_new, dor_pl2_edit},
    };
    for (const Entry& e : entries) {
        afe_new_handlers[e.type] = e.make;
        afe_edit_handlers[e.type] = e.edit;
    }
}
