#include <windows.h>

#include "elements/ui/AeCsfDlg.h"

#include <cstdio>
#include <cstring>
#include <memory>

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
enum { HELP_SPLINE = 1142, OPENING_SMALL = 23, OPENING_LARGE = 25 };

int dialog_type = FE_CSF_FSP;

// Caption and axis words of a type.
struct SplineAxes {
    const char* caption;
    const char* x_label;
    const char* y_label;
    const char* x_title;
    const char* y_title;
};

SplineAxes spline_axes(int type) {
    switch (type) {
        case FE_CSF_QSP:
        case FE_DCT_QSP:
            return {"Cubic Spline Data - Q vs P", "Pressure", "Volume Flow Rate", "Pressure Drop [%s]",
                    "Volume Flow Rate [%s]"};
        case FE_CSF_PSF:
        case FE_DCT_PSF:
            return {"Cubic Spline Data - P vs F", "Mass Flow Rate", "Pressure", "Mass Flow Rate [%s]",
                    "Pressure Drop [%s]"};
        case FE_CSF_PSQ:
        case FE_DCT_PSQ:
            return {"Cubic Spline Data - P vs Q", "Volume Flow Rate", "Pressure", "Volume Flow Rate [%s]",
                    "Pressure Drop [%s]"};
        default:
            return {"Cubic Spline Data - F vs P", "Pressure", "Mass Flow Rate", "Pressure Drop [%s]",
                    "Mass Flow Rate [%s]"};
    }
}

bool duct_type(int type) { return type >= FE_DCT_FSP && type <= FE_DCT_PSQ; }

struct SplineDialog {
    AfeDialogParam param;
    SplineData* data;
    int type;
    float x, y;  // current point, SI
    bool exponent_list;
    char old_name[ELMT_NAME_SIZE];
    CurveChart c;
};

EditBinding binding(HWND dialog, int id, float* value, int16_t unit, int category) {
    EditBinding b{};
    b.edit = GetDlgItem(dialog, id);
    b.real = value;
    b.unit = unit;
    b.category = (int16_t)category;
    return b;
}

void fields_show(HWND dialog, SplineDialog* s) {
    EditBinding bx = binding(dialog, IDC_CSF_X, &s->x, s->data->unit_x, spline_x_category(s->type));
    EditBinding by = binding(dialog, IDC_CSF_Y, &s->y, s->data->unit_y, spline_y_category(s->type));
    char text[32];
    std::snprintf(text, sizeof text, "%6g", units_convert(s->x, 1, bx.category, bx.unit));
    SetWindowTextA(bx.edit, text);
    std::snprintf(text, sizeof text, "%6g", units_convert(s->y, 1, by.category, by.unit));
    SetWindowTextA(by.edit, text);
}

void list_fill(HWND dialog, SplineDialog* s, int select) {
    HWND list = GetDlgItem(dialog, IDC_CSF_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const SplineData* d = s->data;
    const int xc = spline_x_category(s->type), yc = spline_y_category(s->type);
    for (int i = 0; i < d->count; i++) {
        char line[96];
        double x = units_convert(d->x[i], 1, xc, d->unit_x), y = units_convert(d->y[i], 1, yc, d->unit_y);
        std::snprintf(line, sizeof line, s->exponent_list ? "%10.3e %30.3e" : "%10.3e %30.3f", x, y);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    if (select >= 0 && select < d->count) SendMessageA(list, LB_SETCURSEL, select, 0);
    EnableWindow(GetDlgItem(dialog, IDC_CSF_ADD), d->count < SPLINE_POINTS_MAX);
    EnableWindow(GetDlgItem(dialog, IDC_CSF_DELETE), d->count > 4);
}

void replot(HWND dialog, SplineDialog* s) {
    HWND control = GetDlgItem(dialog, IDC_CSF_CHART);
    spline_plot(&s->c.chart, control, s->data, s->type, &s->c.data, s->c.chart_font);
    InvalidateRect(control, nullptr, FALSE);
}

int selection(HWND dialog) { return curve_list_selection(dialog, IDC_CSF_LIST); }

int point_index(const SplineData* d, float x, float y) {
    for (int i = 0; i < d->count; i++)
        if (d->x[i] == x && d->y[i] == y) return i;
    return 0;
}

void init(HWND dialog, SplineDialog* s) {
    SplineData* d = s->data;
    window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
    s->x = d->x ? d->x[0] : 0.0f;
    s->y = d->y ? d->y[0] : 0.0f;
    const SplineAxes axes = spline_axes(s->type);
    SetWindowTextA(dialog, axes.caption);
    char label[64];
    std::snprintf(label, sizeof label, "%s:", axes.x_label);
    SetDlgItemTextA(dialog, IDC_CSF_X_LABEL, label);
    std::snprintf(label, sizeof label, "%s:", axes.y_label);
    SetDlgItemTextA(dialog, IDC_CSF_Y_LABEL, label);
    SetDlgItemTextA(dialog, IDC_CSF_LIST_X, axes.x_label);
    SetDlgItemTextA(dialog, IDC_CSF_LIST_Y, axes.y_label);
    const int xc = spline_x_category(s->type), yc = spline_y_category(s->type);
    units_combo_fill(GetDlgItem(dialog, IDC_CSF_X_UNITS), xc, units_names(xc), units_name(xc, d->unit_x));
    units_combo_fill(GetDlgItem(dialog, IDC_CSF_Y_UNITS), yc, units_names(yc), units_name(yc, d->unit_y));
    FlowElement* e = s->param.element;
    SendDlgItemMessageA(dialog, IDC_CSF_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SetDlgItemTextA(dialog, IDC_CSF_NAME, e->name);
    std::snprintf(s->old_name, sizeof s->old_name, "%s", e->name);
    SendDlgItemMessageA(dialog, IDC_CSF_DESC, EM_LIMITTEXT, 70, 0);
    SetDlgItemTextA(dialog, IDC_CSF_DESC, e->description);
    if (duct_type(s->type)) {
        EnableWindow(GetDlgItem(dialog, IDC_CSF_NAME), FALSE);
        EnableWindow(GetDlgItem(dialog, IDC_CSF_DESC), FALSE);
    }
    CheckRadioButton(dialog, IDC_CSF_SMALL, IDC_CSF_LARGE,
                     e->icon == OPENING_SMALL ? IDC_CSF_SMALL : IDC_CSF_LARGE);
    fields_show(dialog, s);
    spline_points_sort(d);
    curve_chart_open(dialog, IDC_CSF_LIST, IDC_CSF_CHART, &s->c);
    list_fill(dialog, s, point_index(d, s->x, s->y));
    replot(dialog, s);
}

void units_changed(HWND dialog, SplineDialog* s, bool is_x) {
    const int combo = is_x ? IDC_CSF_X_UNITS : IDC_CSF_Y_UNITS;
    LRESULT sel = SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return;
    UnitsField f{(uint16_t)combo, is_x ? IDC_CSF_X : IDC_CSF_Y,
                 (int16_t)(is_x ? spline_x_category(s->type) : spline_y_category(s->type)),
                 is_x ? &s->x : &s->y, is_x ? &s->data->unit_x : &s->data->unit_y};
    units_field_show(dialog, &f, (int16_t)sel);
    s->exponent_list = true;
    list_fill(dialog, s, selection(dialog));
    replot(dialog, s);
}

INT_PTR command(HWND dialog, SplineDialog* s, int id, int code) {
    SplineData* d = s->data;
    switch (id) {
        case IDC_CSF_LIST:
            if (code == LBN_SELCHANGE) {
                int i = selection(dialog);
                if (i < 0 || i >= d->count) return TRUE;
                s->x = d->x[i], s->y = d->y[i];
                fields_show(dialog, s);
            }
            return TRUE;
        case IDC_CSF_X:
        case IDC_CSF_Y:
            if (field_left(dialog, code)) {
                const bool is_x = id == IDC_CSF_X;
                EditBinding b = binding(dialog, id, is_x ? &s->x : &s->y, is_x ? d->unit_x : d->unit_y,
                                        is_x ? spline_x_category(s->type) : spline_y_category(s->type));
                edit_read_real(&b, NONE, NONE, NONE);
            }
            return TRUE;
        case IDC_CSF_DESC:
            if (field_left(dialog, code)) {
                char text[ELMT_DESC_SIZE] = "";
                GetDlgItemTextA(dialog, IDC_CSF_DESC, text, sizeof text);
                std::snprintf(s->param.element->description, sizeof s->param.element->description, "%s",
                              text);
            }
            return TRUE;
        case IDC_CSF_SMALL:
        case IDC_CSF_LARGE:
            if (code == BN_CLICKED)
                s->param.element->icon = id == IDC_CSF_SMALL ? OPENING_SMALL : OPENING_LARGE;
            return TRUE;
        case IDC_CSF_X_UNITS:
        case IDC_CSF_Y_UNITS:
            if (code == CBN_SELCHANGE) units_changed(dialog, s, id == IDC_CSF_X_UNITS);
            return TRUE;
        case IDC_CSF_ADD: {
            if (d->count >= SPLINE_POINTS_MAX) return TRUE;
            int i = spline_point_add(d, s->x, s->y);
            list_fill(dialog, s, i);
            replot(dialog, s);
            return TRUE;
        }
        case IDC_CSF_DELETE: {
            int sel = selection(dialog);
            if (sel < 0 || d->count <= 4) return TRUE;
            int i = spline_point_delete(d, sel);
            list_fill(dialog, s, i);
            replot(dialog, s);
            return TRUE;
        }
        case IDOK: {
            if (!dialog_fields_settle(dialog)) return TRUE;
            if (!spline_data_check(d, s->type)) return TRUE;
            char name[64] = "";
            GetDlgItemTextA(dialog, IDC_CSF_NAME, name, sizeof name);
            if (elmt_check_new_name(s->param.list ? *s->param.list : nullptr, name, s->old_name)) {
                SetDlgItemTextA(dialog, IDC_CSF_NAME, s->old_name);
                return TRUE;
            }
            std::snprintf(s->param.element->name, sizeof s->param.element->name, "%s", name);
            project_modified = 1;
            curve_chart_data_free(&s->c);
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            curve_chart_data_free(&s->c);
            EndDialog(dialog, 0);
            return TRUE;
        case IDHELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_SPLINE);
            return TRUE;
        default:
            return FALSE;
    }
}

int spline_dialog(FlowElement* e, FlowElement** list, void* owner, int type) {
    chart_class_register();
    csf_dialog_type(type);
    AfeDialogParam param{e, list};
    INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SPLINE_DATA),
                        static_cast<HWND>(owner), SplineDataDlgProc, reinterpret_cast<LPARAM>(&param));
    return r == 1 ? 1 : 0;
}

template <int T>
int csf_type_new(FlowElement* e, FlowElement** list, void* owner) {
    return csf_new(e, list, owner, T);
}
template <int T>
int csf_type_edit(FlowElement* e, FlowElement** list, void* owner) {
    return csf_edit(e, list, owner, T);
}

}  // namespace

void csf_dialog_type(int type) { dialog_type = type; }

INT_PTR CALLBACK SplineDataDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* s = reinterpret_cast<SplineDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            s = new SplineDialog{};
            s->param = *reinterpret_cast<AfeDialogParam*>(lparam);
            s->data = static_cast<SplineData*>(s->param.element->data);
            s->type = dialog_type;
            SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
            init(dialog, s);
            return TRUE;
        case WM_DESTROY:
            if (s) {
                curve_chart_close(&s->c);
                delete s;
            }
            SetWindowLongPtrA(dialog, DWLP_USER, 0);
            return FALSE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_SPLINE);
            return TRUE;
        case WM_COMMAND:
            return s ? command(dialog, s, LOWORD(wparam), HIWORD(wparam)) : FALSE;
        default:
            return FALSE;
    }
}

void curve_chart_empty(XrtChart* chart, HWND control, XrtData** data) {
    if (*data) XrtDataDestroy(*data);
    *data = nullptr;
    XrtDetachWindow(*chart);
    XrtDestroy(*chart);
    *chart = XrtCreate();
    XrtAttachWindow(*chart, control);
}

void curve_plot_show(XrtChart chart, const CsfPlot* plot, XrtData** data, HFONT font, const char* x_title,
                     const char* y_title) {
    const int n = plot->count, series = plot->series;
    if (*data) XrtDataDestroy(*data);
    *data = XrtDataCreate(XRT_DATA_SHARED_X, series, n);
    for (int j = 0; j < n; j++) XrtDataSetXElement(*data, 0, j, plot->x[j]);
    for (int k = 0; k < series; k++) XrtDataSetYData(*data, k, plot->y[k], n, 0);
    XrtDataStyle base = *XrtGetNthDataStyle(chart, 0);
    XrtDataStyle st = base;
    st.lpat = XRT_LPAT_NONE, st.point = 10, st.pcolor = xrt_rgb(0, 0, 255), st.psize = 7;
    XrtSetNthDataStyle(chart, 0, &st);
    st = base;
    st.lpat = XRT_LPAT_SOLID, st.point = XRT_POINT_NONE, st.color = xrt_rgb(0, 0, 255), st.width = 1;
    XrtSetNthDataStyle(chart, 1, &st);
    if (series == 4) {
        st = base;
        st.lpat = XRT_LPAT_NONE, st.point = 13, st.pcolor = xrt_rgb(255, 0, 0), st.psize = 9;
        XrtSetNthDataStyle(chart, 2, &st);
        st = base;
        st.lpat = XRT_LPAT_SOLID, st.point = XRT_POINT_NONE, st.color = xrt_rgb(255, 0, 0), st.width = 3;
        XrtSetNthDataStyle(chart, 3, &st);
    }
    XrtSetValues(chart, XRTN_DATA, *data, XRTN_FONT_AXIS, font, XRTN_FONT_HEADER, font, XRTN_AXIS_X_TITLE, x_title,
                 XRTN_AXIS_Y_TITLE, y_title, 0);
}

int spline_plot(XrtChart* chart, HWND control, const SplineData* spline, int type, XrtData** data,
                HFONT font) {
    if (spline->count < 4) return 0;
    auto plot = std::make_unique<SplinePlotData>();
    if (spline_plot_data(spline, type, plot.get())) {
        // A failed fit leaves an empty chart on the control.
        curve_chart_empty(chart, control, data);
        return 0;
    }
    const SplineAxes axes = spline_axes(type);
    const int xc = spline_x_category(type), yc = spline_y_category(type);
    char x_title[64], y_title[64];
    std::snprintf(x_title, sizeof x_title, axes.x_title, units_name(xc, spline->unit_x));
    std::snprintf(y_title, sizeof y_title, axes.y_title, units_name(yc, spline->unit_y));
    curve_plot_show(*chart, plot.get(), data, font, x_title, y_title);
    return 1;
}

void csf_dialogs_install() {
    spline_dialog_hook = spline_dialog;
    afe_new_handlers[FE_CSF_FSP] = csf_type_new<FE_CSF_FSP>;
    afe_new_handlers[FE_CSF_QSP] = csf_type_new<FE_CSF_QSP>;
    afe_new_handlers[FE_CSF_PSF] = csf_type_new<FE_CSF_PSF>;
    afe_new_handlers[FE_CSF_PSQ] = csf_type_new<FE_CSF_PSQ>;
    afe_edit_handlers[FE_CSF_FSP] = csf_type_edit<FE_CSF_FSP>;
    afe_edit_handlers[FE_CSF_QSP] = csf_type_edit<FE_CSF_QSP>;
    afe_edit_handlers[FE_CSF_PSF] = csf_type_edit<FE_CSF_PSF>;
    afe_edit_handlers[FE_CSF_PSQ] = csf_type_edit<FE_CSF_PSQ>;
}
