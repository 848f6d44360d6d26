#include <windows.h>

#include "elements/ui/AeFanDlg.h"
#include "model/ValueBounds.h"

#include <cstdio>
#include <cstring>

#include "Chart.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "shell/Fillers.h"
#include "core/OList.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/AeCurveDlg.h"
#include "elements/AfeModels.h"
#include "model/ModelFlags.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr float NONE = -999.0f;
enum { HELP_CMF = 1137, HELP_CVF = 1138, HELP_CURVE = 1139, HELP_PERFORMANCE = 1140 };

HINSTANCE instance() { return GetModuleHandleA(nullptr); }

EditBinding binding(HWND dialog, int id, float* value, int16_t unit, int category) {
    EditBinding b{};
    b.edit = GetDlgItem(dialog, id);
    b.real = value;
    b.unit = unit;
    b.category = (int16_t)category;
    return b;
}

void real_show(HWND dialog, int id, float* value, int16_t unit, int category) {
    EditBinding b = binding(dialog, id, value, unit, category);
    edit_show_real(&b, value);
}

void real_read(HWND dialog, int id, float* value, int16_t unit, int category, float minimum, float maximum) {
    EditBinding b = binding(dialog, id, value, unit, category);
    edit_read_real(&b, minimum, maximum, NONE);
}

// A value of the element's data block (at `block`), within the table's bounds of its type and
// the dialog's own minimum.
void bounded_read(HWND dialog, int id, const FlowElement* e, const void* block, float* value, int16_t unit,
                  int category, float minimum) {
    float maximum = NONE;
    const size_t offset = (size_t)(reinterpret_cast<const char*>(value) - static_cast<const char*>(block));
    value_bound_limits(BOUND_ELEMENT, e->type, offset, NONE, &minimum, &maximum);
    real_read(dialog, id, value, unit, category, minimum, maximum);
}

void units_fill(HWND dialog, int id, int category, int16_t unit) {
    units_combo_fill(GetDlgItem(dialog, id), category, units_names(category), units_name(category, unit));
}

int combo_selection(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0); }

// Name, limits and description of a model dialog.
void name_desc_init(HWND dialog, const FlowElement* e) {
    SendDlgItemMessageA(dialog, IDC_FAN_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SetDlgItemTextA(dialog, IDC_FAN_NAME, e->name);
    SendDlgItemMessageA(dialog, IDC_FAN_DESC, EM_LIMITTEXT, 70, 0);
    SetDlgItemTextA(dialog, IDC_FAN_DESC, e->description);
}

void description_read(HWND dialog, int id, FlowElement* e) {
    char text[ELMT_DESC_SIZE] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    std::snprintf(e->description, sizeof e->description, "%s", text);
}

// Checks the name in the edit against the list; a refused name goes back into the edit.
bool name_accept(HWND dialog, int id, const AfeDialogParam* p, const char* old_name) {
    char name[64] = "";
    GetDlgItemTextA(dialog, id, name, sizeof name);
    if (elmt_check_new_name(p->list ? *p->list : nullptr, name, old_name)) {
        SetDlgItemTextA(dialog, id, old_name);
        return false;
    }
    std::snprintf(p->element->name, sizeof p->element->name, "%s", name);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Constant mass and volume flow

struct FlowDialog {
    AfeDialogParam param;
    ForcedFlowData* data;
    int category;
    int help;
    char old_name[ELMT_NAME_SIZE];
};

INT_PTR flow_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, int category, int help) {
    auto* s = reinterpret_cast<FlowDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            s = new FlowDialog{};
            s->param = *reinterpret_cast<AfeDialogParam*>(lparam);
            s->data = static_cast<ForcedFlowData*>(s->param.element->data);
            s->category = category;
            s->help = help;
            std::snprintf(s->old_name, sizeof s->old_name, "%s", s->param.element->name);
            SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
            window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
            name_desc_init(dialog, s->param.element);
            real_show(dialog, IDC_FAN_FLOW, &s->data->flow, s->data->unit, category);
            units_fill(dialog, IDC_FAN_FLOW_UNITS, category, s->data->unit);
            return TRUE;
        }
        case WM_DESTROY:
            delete s;
            SetWindowLongPtrA(dialog, DWLP_USER, 0);
            return FALSE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, (DWORD_PTR)help);
            return TRUE;
        case WM_COMMAND:
            break;
        default:
            return FALSE;
    }
    if (!s) return FALSE;
    const int id = LOWORD(wparam), code = HIWORD(wparam);
    switch (id) {
        case IDC_FAN_FLOW:
            if (field_left(dialog, code))
                bounded_read(dialog, IDC_FAN_FLOW, s->param.element, s->data, &s->data->flow, s->data->unit, category,
                             1e-4f);
            return TRUE;
        case IDC_FAN_DESC:
            if (field_left(dialog, code)) description_read(dialog, IDC_FAN_DESC, s->param.element);
            return TRUE;
        case IDC_FAN_FLOW_UNITS:
            if (code == CBN_SELCHANGE) {
                UnitsField f{IDC_FAN_FLOW_UNITS, IDC_FAN_FLOW, (int16_t)category, &s->data->flow,
                             &s->data->unit};
                units_field_show(dialog, &f, (int16_t)combo_selection(dialog, IDC_FAN_FLOW_UNITS));
            }
            return TRUE;
        case IDOK:
            if (!dialog_fields_settle(dialog)) return TRUE;
            if (!name_accept(dialog, IDC_FAN_NAME, &s->param, s->old_name)) return TRUE;
            project_modified = 1;
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 2);
            return TRUE;
        case IDHELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, (DWORD_PTR)help);
            return TRUE;
        default:
            return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// Fan performance curve

struct PerformanceDialog {
    FanData* data;
    float flow, pressure, revised;  // current point, SI
    int16_t unit_flow, unit_pressure;
    CurveChart c;
};

void performance_fields_show(HWND dialog, PerformanceDialog* s) {
    real_show(dialog, IDC_FANP_FLOW, &s->flow, s->unit_flow, UNITS_MASS_FLOW_RATE);
    real_show(dialog, IDC_FANP_PRESSURE, &s->pressure, s->unit_pressure, UNITS_PRESSURE_DIFFERENCE);
    real_show(dialog, IDC_FANP_REVISED, &s->revised, s->unit_pressure, UNITS_PRESSURE_DIFFERENCE);
    SetDlgItemTextA(dialog, IDC_FANP_REVISED_UNIT, units_name(UNITS_PRESSURE_DIFFERENCE, s->unit_pressure));
}

void performance_list_fill(HWND dialog, PerformanceDialog* s, int select) {
    HWND list = GetDlgItem(dialog, IDC_FANP_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const FanData* d = s->data;
    for (int i = 0; i < d->count && i < FAN_POINTS; i++) {
        char line[96];
        std::snprintf(line, sizeof line, "%10.3f %20.3f %20.3f",
                      units_convert(d->flow[i], 1, UNITS_MASS_FLOW_RATE, d->unit_flow[i]),
                      units_convert(d->pressure[i], 1, UNITS_PRESSURE_DIFFERENCE, d->unit_pressure[i]),
                      units_convert(d->revised[i], 1, UNITS_PRESSURE_DIFFERENCE, d->unit_revised[i]));
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    if (select >= 0 && select < d->count) SendMessageA(list, LB_SETCURSEL, select, 0);
    EnableWindow(GetDlgItem(dialog, IDC_FANP_INSERT), d->count < FAN_POINTS);
    EnableWindow(GetDlgItem(dialog, IDC_FANP_DELETE), d->count > 4);
    EnableWindow(GetDlgItem(dialog, IDC_FANP_REPLACE), d->count >= 1);
}

void performance_replot(HWND dialog, PerformanceDialog* s) {
    if (fan_curve_plot(s->c.chart, s->data, &s->c.data, s->c.chart_font))
        InvalidateRect(GetDlgItem(dialog, IDC_FANP_CHART), nullptr, FALSE);
}

void performance_init(HWND dialog, PerformanceDialog* s) {
    window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
    FanData* d = s->data;
    s->flow = d->flow[0], s->pressure = d->pressure[0], s->revised = d->revised[0];
    s->unit_flow = d->unit_flow[0], s->unit_pressure = d->unit_pressure[0];
    performance_fields_show(dialog, s);
    units_fill(dialog, IDC_FANP_FLOW_UNITS, UNITS_MASS_FLOW_RATE, s->unit_flow);
    units_fill(dialog, IDC_FANP_PRESSURE_UNITS, UNITS_PRESSURE_DIFFERENCE, s->unit_pressure);
    curve_chart_open(dialog, IDC_FANP_LIST, IDC_FANP_CHART, &s->c);
    performance_list_fill(dialog, s, 0);
    performance_replot(dialog, s);
}

void performance_units(HWND dialog, PerformanceDialog* s) {
    int uf = combo_selection(dialog, IDC_FANP_FLOW_UNITS),
        up = combo_selection(dialog, IDC_FANP_PRESSURE_UNITS);
    if (uf >= 0) {
        UnitsField f{IDC_FANP_FLOW_UNITS, IDC_FANP_FLOW, UNITS_MASS_FLOW_RATE, &s->flow, &s->unit_flow};
        units_field_show(dialog, &f, (int16_t)uf);
    }
    if (up >= 0) {
        int16_t revised_unit = s->unit_pressure;
        UnitsField f{IDC_FANP_PRESSURE_UNITS, IDC_FANP_PRESSURE, UNITS_PRESSURE_DIFFERENCE, &s->pressure,
                     &s->unit_pressure};
        units_field_show(dialog, &f, (int16_t)up);
        UnitsField r{IDC_FANP_PRESSURE_UNITS, IDC_FANP_REVISED, UNITS_PRESSURE_DIFFERENCE, &s->revised,
                     &revised_unit};
        units_field_show(dialog, &r, s->unit_pressure);
        SetDlgItemTextA(dialog, IDC_FANP_REVISED_UNIT,
                        units_name(UNITS_PRESSURE_DIFFERENCE, s->unit_pressure));
    }
    fan_points_units_set(s->data, s->unit_flow, s->unit_pressure);
    performance_list_fill(dialog, s, curve_list_selection(dialog, IDC_FANP_LIST));
    performance_replot(dialog, s);
}

INT_PTR performance_command(HWND dialog, PerformanceDialog* s, int id, int code) {
    FanData* d = s->data;
    switch (id) {
        case IDC_FANP_LIST:
            if (code == LBN_SELCHANGE) {
                int i = curve_list_selection(dialog, IDC_FANP_LIST);
                if (i < 0 || i >= d->count) return TRUE;
                s->flow = d->flow[i], s->pressure = d->pressure[i], s->revised = d->revised[i];
                performance_fields_show(dialog, s);
            }
            return TRUE;
        case IDC_FANP_FLOW:
            if (field_left(dialog, code))
                real_read(dialog, IDC_FANP_FLOW, &s->flow, s->unit_flow, UNITS_MASS_FLOW_RATE, NONE, NONE);
            return TRUE;
        case IDC_FANP_PRESSURE:
            if (field_left(dialog, code)) {
                real_read(dialog, IDC_FANP_PRESSURE, &s->pressure, s->unit_pressure,
                          UNITS_PRESSURE_DIFFERENCE, NONE, NONE);
                s->revised = s->pressure;
                real_show(dialog, IDC_FANP_REVISED, &s->revised, s->unit_pressure, UNITS_PRESSURE_DIFFERENCE);
            }
            return TRUE;
        case IDC_FANP_REVISED:
            if (field_left(dialog, code))
                real_read(dialog, IDC_FANP_REVISED, &s->revised, s->unit_pressure, UNITS_PRESSURE_DIFFERENCE,
                          NONE, NONE);
            return TRUE;
        case IDC_FANP_FLOW_UNITS:
        case IDC_FANP_PRESSURE_UNITS:
            if (code == CBN_SELCHANGE) performance_units(dialog, s);
            return TRUE;
        case IDC_FANP_INSERT: {
            if (d->count >= FAN_POINTS) return TRUE;
            int i = fan_point_insert(d, s->flow, s->pressure, s->revised, s->unit_flow, s->unit_pressure);
            performance_list_fill(dialog, s, i);
            performance_replot(dialog, s);
            return TRUE;
        }
        case IDC_FANP_REPLACE: {
            int sel = curve_list_selection(dialog, IDC_FANP_LIST);
            if (sel < 0) return TRUE;
            int i = fan_point_replace(d, sel, s->flow, s->pressure, s->revised);
            performance_list_fill(dialog, s, i);
            performance_replot(dialog, s);
            return TRUE;
        }
        case IDC_FANP_DELETE: {
            int sel = curve_list_selection(dialog, IDC_FANP_LIST);
            if (sel < 0 || d->count <= 4) return TRUE;
            int i = fan_point_delete(d, sel);
            performance_list_fill(dialog, s, i);
            performance_replot(dialog, s);
            return TRUE;
        }
        case IDOK:
            if (!dialog_fields_settle(dialog)) return TRUE;
            if (!fan_performance_accept(d)) return TRUE;
            project_modified = 1;
            curve_chart_data_free(&s->c);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            curve_chart_data_free(&s->c);
            EndDialog(dialog, 0);
            return TRUE;
        case IDHELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_PERFORMANCE);
            return TRUE;
        default:
            return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// Cubic polynomial fan

struct CurveDialog {
    AfeDialogParam param;
    FanData* data;
    char old_name[ELMT_NAME_SIZE];
};

INT_PTR curve_command(HWND dialog, CurveDialog* s, int id, int code) {
    FanData* d = s->data;
    switch (id) {
        case IDC_FAN_CUTOFF:
            if (field_left(dialog, code))
                bounded_read(dialog, IDC_FAN_CUTOFF, s->param.element, d, &d->cutoff, 0, UNITS_DIMENSIONLESS, NONE);
            return TRUE;
        case IDC_FAN_AREA:
            if (field_left(dialog, code))
                bounded_read(dialog, IDC_FAN_AREA, s->param.element, d, &d->area, d->unit_area, UNITS_AREA, NONE);
            return TRUE;
        case IDC_FAN_AREA_UNITS:
            if (code == CBN_SELCHANGE) {
                UnitsField f{IDC_FAN_AREA_UNITS, IDC_FAN_AREA, UNITS_AREA, &d->area, &d->unit_area};
                units_field_show(dialog, &f, (int16_t)combo_selection(dialog, IDC_FAN_AREA_UNITS));
            }
            return TRUE;
        case IDC_FAN_DESC:
            if (field_left(dialog, code)) description_read(dialog, IDC_FAN_DESC, s->param.element);
            return TRUE;
        case IDC_FAN_PERFORMANCE:
            if (code == BN_CLICKED) fan_performance_edit(d, dialog);
            return TRUE;
        case IDOK:
            if (!dialog_fields_settle(dialog)) return TRUE;
            if (!name_accept(dialog, IDC_FAN_NAME, &s->param, s->old_name)) return TRUE;
            if (!fan_curve_accept(d)) return TRUE;
            project_modified = 1;
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 2);
            return TRUE;
        case IDHELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_CURVE);
            return TRUE;
        default:
            return FALSE;
    }
}

int model_dialog(int template_id, DLGPROC proc, FlowElement* e, FlowElement** list, void* owner) {
    AfeDialogParam param{e, list};
    return (int)DialogBoxParamA(instance(), MAKEINTRESOURCEA(template_id), static_cast<HWND>(owner), proc,
                                reinterpret_cast<LPARAM>(&param));
}

int cmf_dialog(FlowElement* e, FlowElement** list, void* owner) {
    return model_dialog(IDD_FAN_CMF, FanCmfDlgProc, e, list, owner);
}
int cvf_dialog(FlowElement* e, FlowElement** list, void* owner) {
    return model_dialog(IDD_FAN_CVF, FanCvfDlgProc, e, list, owner);
}
int curve_dialog(FlowElement* e, FlowElement** list, void* owner) {
    return model_dialog(IDD_FAN_CURVE, FanCurveDlgProc, e, list, owner);
}

}  // namespace

INT_PTR CALLBACK FanCmfDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return flow_dialog(dialog, message, wparam, lparam, UNITS_MASS_FLOW_RATE, HELP_CMF);
}

INT_PTR CALLBACK FanCvfDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return flow_dialog(dialog, message, wparam, lparam, UNITS_VOLUMETRIC_FLOW_RATE, HELP_CVF);
}

INT_PTR CALLBACK FanCurveDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* s = reinterpret_cast<CurveDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            s = new CurveDialog{};
            s->param = *reinterpret_cast<AfeDialogParam*>(lparam);
            s->data = static_cast<FanData*>(s->param.element->data);
            std::snprintf(s->old_name, sizeof s->old_name, "%s", s->param.element->name);
            SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
            window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
            name_desc_init(dialog, s->param.element);
            real_show(dialog, IDC_FAN_CUTOFF, &s->data->cutoff, 0, UNITS_DIMENSIONLESS);
            real_show(dialog, IDC_FAN_AREA, &s->data->area, s->data->unit_area, UNITS_AREA);
            units_fill(dialog, IDC_FAN_AREA_UNITS, UNITS_AREA, s->data->unit_area);
            return TRUE;
        }
        case WM_DESTROY:
            delete s;
            SetWindowLongPtrA(dialog, DWLP_USER, 0);
            return FALSE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_CURVE);
            return TRUE;
        case WM_COMMAND:
            return s ? curve_command(dialog, s, LOWORD(wparam), HIWORD(wparam)) : FALSE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK FanPerformanceDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* s = reinterpret_cast<PerformanceDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            s = new PerformanceDialog{};
            s->data = reinterpret_cast<FanData*>(lparam);
            SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
            performance_init(dialog, s);
            return TRUE;
        case WM_DESTROY:
            if (s) {
                curve_chart_close(&s->c);
                delete s;
            }
            SetWindowLongPtrA(dialog, DWLP_USER, 0);
            return FALSE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_PERFORMANCE);
            return TRUE;
        case WM_COMMAND:
            return s ? performance_command(dialog, s, LOWORD(wparam), HIWORD(wparam)) : FALSE;
        default:
            return FALSE;
    }
}

int fan_curve_plot(XrtChart chart, const FanData* fan, XrtData** data, HFONT font) {
    const int n = fan->count;
    if (n <= 3 || n > FAN_POINTS) return 0;
    float x[FAN_POINTS], y[FAN_POINTS], revised[FAN_POINTS];
    for (int i = 0; i < n; i++) {
        x[i] = units_convert(fan->flow[i], 1, UNITS_MASS_FLOW_RATE, fan->unit_flow[i]);
        y[i] = units_convert(fan->pressure[i], 1, UNITS_PRESSURE_DIFFERENCE, fan->unit_pressure[i]);
        revised[i] = units_convert(fan->revised[i], 1, UNITS_PRESSURE_DIFFERENCE, fan->unit_revised[i]);
    }
    double coef[4];
    if (fan_curve_fit(coef, x, revised, n, 3)) return 0;
    fan_curve_contraflecture(coef);
    static double X[1000], s0[1000], s1[1000];
    int count = 1000;
    fan_curve_plot_data(x, y, n, coef, 3, X, s0, s1, &count);
    if (*data) XrtDataDestroy(*data);
    *data = XrtDataCreate(XRT_DATA_SHARED_X, 2, count);
    for (int j = 0; j < count; j++) XrtDataSetXElement(*data, 0, j, X[j]);
    XrtDataSetYData(*data, 0, s0, count, 0);
    XrtDataSetYData(*data, 1, s1, count, 0);
    XrtDataStyle style = *XrtGetNthDataStyle(chart, 0);
    style.lpat = XRT_LPAT_NONE;
    style.point = 10;
    style.pcolor = xrt_rgb(0, 0, 255);
    style.psize = 7;
    XrtSetNthDataStyle(chart, 0, &style);
    style.lpat = XRT_LPAT_SOLID;
    style.point = XRT_POINT_NONE;
    style.color = xrt_rgb(0, 0, 255);
    XrtSetNthDataStyle(chart, 1, &style);
    char x_title[64], y_title[64];
    std::snprintf(x_title, sizeof x_title, "Flow Rate [%s]",
                  units_name(UNITS_MASS_FLOW_RATE, fan->unit_flow[0]));
    std::snprintf(y_title, sizeof y_title, "Pressure Rise [%s]",
                  units_name(UNITS_PRESSURE_DIFFERENCE, fan->unit_pressure[0]));
    XrtSetValues(chart, XRTN_DATA, *data, XRTN_FONT_AXIS, font, XRTN_FONT_HEADER, font, XRTN_AXIS_X_TITLE,
                 x_title, XRTN_AXIS_Y_TITLE, y_title, 0);
    return 1;
}

int fan_cmf_new(FlowElement* e, FlowElement** list, void* owner) {
    return afe_model_new(e, list, owner, FE_FAN_CMF, cmf_dialog);
}
int fan_cvf_new(FlowElement* e, FlowElement** list, void* owner) {
    return afe_model_new(e, list, owner, FE_FAN_CVF, cvf_dialog);
}
int fan_fan_new(FlowElement* e, FlowElement** list, void* owner) {
    return afe_model_new(e, list, owner, FE_FAN_FAN, curve_dialog);
}
int fan_cmf_edit(FlowElement* e, FlowElement** list, void* owner) { return cmf_dialog(e, list, owner); }
int fan_cvf_edit(FlowElement* e, FlowElement** list, void* owner) { return cvf_dialog(e, list, owner); }
int fan_fan_edit(FlowElement* e, FlowElement** list, void* owner) { return curve_dialog(e, list, owner); }

int fan_performance_edit(FanData* data, void* owner) {
    chart_class_register();
    // Cancel leaves the data as they were.
    FanData work = *data;
    int result =
        (int)DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_FAN_PERFORMANCE), static_cast<HWND>(owner),
                             FanPerformanceDlgProc, reinterpret_cast<LPARAM>(&work));
    if (result == 1) *data = work;
    return result == 1 ? 1 : 0;
}

void fan_dialogs_install() {
    afe_new_handlers[FE_FAN_CMF] = fan_cmf_new;
    afe_new_handlers[FE_FAN_CVF] = fan_cvf_new;
    afe_new_handlers[FE_FAN_FAN] = fan_fan_new;
    afe_edit_handlers[FE_FAN_CMF] = fan_cmf_edit;
    afe_edit_handlers[FE_FAN_CVF] = fan_cvf_edit;
    afe_edit_handlers[FE_FAN_FAN] = fan_fan_edit;
}

void curve_chart_open(HWND dialog, int list_id, int chart_id, CurveChart* c) {
    HDC dc = GetDC(dialog);
    const int height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(dialog, dc);
    c->list_font =
        CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    SendDlgItemMessageA(dialog, list_id, WM_SETFONT, reinterpret_cast<WPARAM>(c->list_font), FALSE);
    c->chart_font =
        CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, "Times New Roman");
    c->chart = XrtCreate();
    XrtAttachWindow(c->chart, GetDlgItem(dialog, chart_id));
}

void curve_chart_data_free(CurveChart* c) {
    if (c->data) XrtDataDestroy(c->data);
    c->data = nullptr;
}

void curve_chart_close(CurveChart* c) {
    curve_chart_data_free(c);
    XrtDestroy(c->chart);
    if (c->chart_font) DeleteObject(c->chart_font);
    if (c->list_font) DeleteObject(c->list_font);
}

int curve_list_selection(HWND dialog, int id) {
    LRESULT sel = SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0);
    return sel == LB_ERR ? -1 : (int)sel;
}
