#include <windows.h>

#include "schedules/ui/WindDlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "VORODID.h"
#include "chart/ChartWnd.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "elements/ui/ElementDlgRun.h"
#include "model/ModelFlags.h"
#include "schedules/WindProfile.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD PROFILE_HELP = 1112;
// Chart attributes without a name in the chart component.
enum : int { ATTR_LEGEND_ANCHOR = 17664, ATTR_DATA_SETS = 1544, ATTR_AXIS_X_PLACEMENT = 17408 };

struct ProfileState {
    WindProfile* work;
    WindProfile* list;
    char old_name[32];
    int trig_ok;
    XrtChart chart;
    XrtData* data;
    HFONT font;
};
ProfileState ps;

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

// Draws the points and the curves of the fit (0: all three). 1 when the trigonometric fit is possible.
int chart_draw(HWND d) {
    WindProfile* p = ps.work;
    const int n = wind_profile_dialog_count, fit = p->fit;
    static double x[361], y[4][361];
    for (int i = 0; i <= 360; i++) {
        x[i] = i;
        for (auto& set : y) set[i] = XRT_HOLE;
    }
    int k = 0;
    for (int i = 0; i <= 360 && k < n; i++)
        while (k < n && p->angle[k] <= i) {
            y[0][i] = p->cp[k];
            k++;
        }
    // A first point above 0 degrees leaves the angles before it without a curve.
    const int from = p->angle[0] > 0 ? (int)p->angle[0] + 1 : 0;
    if (fit == WIND_FIT_ALL || fit == WIND_FIT_LINEAR)
        for (int i = from; i <= 360; i++) y[1][i] = interp_linear((float)i, n, p->angle, p->cp, __FILE__, __LINE__);
    if ((fit == WIND_FIT_ALL || fit == WIND_FIT_SPLINE) && n > 2) {
        std::vector<SplineRowF> rows((size_t)n);
        std::vector<SplineRowF*> table((size_t)n);
        for (int i = 0; i < n; i++) table[(size_t)i] = &rows[(size_t)i];
        if (wind_profile_spline_fit(n, p->angle, p->cp, table.data()))
            for (int i = from; i <= 360; i++) y[2][i] = interp_spline((float)i, n - 1, table.data(), __FILE__, __LINE__);
    }
    float coef[4];
    const int trig = wind_profile_trig_fit(n, p->angle, p->cp, coef);
    if (trig && (fit == WIND_FIT_ALL || fit == WIND_FIT_TRIG))
        for (int i = 0; i <= 360; i++) y[3][i] = wind_profile_trig_eval((float)i, coef);
    XrtData* data = XrtDataCreate(XRT_DATA_SHARED_X, 4, 361);
    XrtDataSetXData(data, 0, x, 361, 0);
    for (int s = 0; s < 4; s++) XrtDataSetYData(data, s, y[s], 361, 0);
    const int32_t colors[4] = {xrt_rgb(0, 0, 0), xrt_rgb(0, 255, 0), xrt_rgb(0, 0, 255), xrt_rgb(255, 0, 0)};
    for (int s = 0; s < 4; s++) {
        XrtDataStyle st = *XrtGetNthDataStyle(ps.chart, 0);
        st.lpat = s == 0 ? XRT_LPAT_NONE : XRT_LPAT_SOLID;
        st.point = s == 0 ? 10 : XRT_POINT_NONE;
        st.color = st.pcolor = colors[s];
        XrtSetNthDataStyle(ps.chart, s, &st);
    }
    static const XrtValueLabel labels[] = {{0, "0"}, {90, "90"}, {180, "180"}, {270, "270"}, {360, "360"}, {0, nullptr}};
    XrtSetValues(ps.chart, XRTN_DATA, data, XRTN_LEGEND_SHOW, 1, ATTR_LEGEND_ANCHOR, 4, ATTR_DATA_SETS, 1,
                 XRTN_FONT_HEADER, ps.font, XRTN_AXIS_X_MAX, 360.0, XRTN_AXIS_X_MIN, 0.0, XRTN_AXIS_X_ANNO, 2,
                 ATTR_AXIS_X_PLACEMENT, 2, XRTN_AXIS_X_VALUE_LABELS, labels, XRTN_AXIS_X_TICK, 30.0,
                 XRTN_AXIS_Y_TICK, 0.5, 0);
    if (ps.data) XrtDataDestroy(ps.data);
    ps.data = data;
    InvalidateRect(item(d, IDC_WPF_CHART), nullptr, TRUE);
    return trig;
}

void rows_show(HWND d) {
    for (int i = 0; i < WIND_PROFILE_ROWS; i++) {
        char t[32];
        std::snprintf(t, sizeof t, "%6.0f", ps.work->angle[i]);
        SetDlgItemTextA(d, IDC_WPF_ANGLE + i, t);
        SetDlgItemTextA(d, IDC_WPF_CP + i, fmt_real(ps.work->cp[i], 6));
    }
}

// Row refresh: the fit's radio, the sorted rows and the count. 0 when refused.
int rows_refresh(HWND d) {
    const int fit = ps.work->fit;
    for (int id : {IDC_WPF_FIT1, IDC_WPF_FIT2, IDC_WPF_FIT3})
        CheckDlgButton(d, id, fit >= 1 && id == IDC_WPF_FIT1 + fit - 1 ? BST_CHECKED : BST_UNCHECKED);
    if (fit == WIND_FIT_ALL) CheckDlgButton(d, IDC_WPF_SHOW_ALL, BST_CHECKED);
    EnableWindow(item(d, IDC_WPF_FIT3), ps.trig_ok ? TRUE : FALSE);
    const int ok = wind_profile_points_update(ps.work, &wind_profile_dialog_count);
    rows_show(d);
    if (!ok) return 0;
    // The curves start at the first point: a profile must begin at 0 degrees.
    if (ps.work->angle[0] > 0) {
        ERR_REPORT(SEV_ERROR, "The first point of a wind pressure profile must be at 0 degrees");
        return 0;
    }
    return 1;
}

void redraw(HWND d) {
    if (!rows_refresh(d)) return;
    ps.trig_ok = chart_draw(d);
    EnableWindow(item(d, IDC_WPF_FIT3), ps.trig_ok ? TRUE : FALSE);
}

void release() {
    if (ps.chart) XrtDestroy(ps.chart);
    if (ps.data) XrtDataDestroy(ps.data);
    if (ps.font) DeleteObject(ps.font);
    ps.chart = nullptr;
    ps.data = nullptr;
    ps.font = nullptr;
}

void on_init(HWND d, WindProfile* work) {
    release();
    ps = ProfileState{};
    ps.work = work;
    ps.list = wind_profile_dialog_list;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    ps.font = CreateFontA(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    std::snprintf(ps.old_name, sizeof ps.old_name, "%s", work->name[0] ? work->name : placeholder_required);
    SendDlgItemMessageA(d, IDC_WPF_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SetDlgItemTextA(d, IDC_WPF_NAME, ps.old_name);
    SendDlgItemMessageA(d, IDC_WPF_DESC, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
    SetDlgItemTextA(d, IDC_WPF_DESC, work->description);
    for (int i = 0; i < WIND_PROFILE_ROWS; i++) {
        SendDlgItemMessageA(d, IDC_WPF_ANGLE + i, EM_LIMITTEXT, 9, 0);
        SendDlgItemMessageA(d, IDC_WPF_CP + i, EM_LIMITTEXT, 9, 0);
    }
    wind_profile_dialog_count = work->count;
    if (work->count) work->cp[work->count - 1] = work->cp[0];
    ps.chart = XrtCreate();
    XrtAttachWindow(ps.chart, item(d, IDC_WPF_CHART));
    ps.trig_ok = chart_draw(d);
    rows_refresh(d);
}

void on_fit(HWND d, int id) {
    for (int r : {IDC_WPF_FIT1, IDC_WPF_FIT2, IDC_WPF_FIT3, IDC_WPF_SHOW_ALL})
        CheckDlgButton(d, r, r == id ? BST_CHECKED : BST_UNCHECKED);
    ps.work->fit = id == IDC_WPF_SHOW_ALL ? WIND_FIT_ALL : (int16_t)(id - IDC_WPF_FIT1 + 1);
    redraw(d);
}

void on_ok(HWND d) {
    if (!element_dialog_name_take(d, IDC_WPF_NAME, elmt_cast(ps.list), ps.old_name, ps.work->name)) return;
    if (!rows_refresh(d)) return;
    release();
    project_modified = 1;
    element_dialog_end(d, 1);
}

void angle_read(HWND d, int row) {
    int16_t v = (int16_t)ps.work->angle[row];
    EditBinding b{};
    b.edit = item(d, IDC_WPF_ANGLE + row);
    b.short_value = &v;
    edit_read_short(&b, 0, 360, (int16_t)EDIT_NO_LIMIT);
    ps.work->angle[row] = v;
}

void cp_read(HWND d, int row) {
    EditBinding b{};
    b.edit = item(d, IDC_WPF_CP + row);
    b.real = &ps.work->cp[row];
    b.category = UNITS_DIMENSIONLESS;
    edit_read_real(&b, EDIT_NO_LIMIT, EDIT_NO_LIMIT, EDIT_NO_LIMIT);
}

}  // namespace

WindProfile* wind_profile_dialog_list = nullptr;

INT_PTR CALLBACK WindProfileDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            on_init(d, reinterpret_cast<WindProfile*>(lparam));
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, PROFILE_HELP);
            return TRUE;
        case WM_DESTROY:
            release();
            return FALSE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id >= IDC_WPF_ANGLE && id < IDC_WPF_ANGLE + WIND_PROFILE_ROWS) {
                if (field_left(d, code)) angle_read(d, id - IDC_WPF_ANGLE);
                return TRUE;
            }
            if (id >= IDC_WPF_CP && id < IDC_WPF_CP + WIND_PROFILE_ROWS) {
                if (field_left(d, code)) cp_read(d, id - IDC_WPF_CP);
                return TRUE;
            }
            switch (id) {
                case IDOK:
                    on_ok(d);
                    return TRUE;
                case IDCANCEL:
                    release();
                    element_dialog_end(d, 0);
                    return TRUE;
                case IDC_WPF_DESC:
                    if (code == EN_KILLFOCUS)
                        GetDlgItemTextA(d, IDC_WPF_DESC, ps.work->description, ELMT_DESC_SIZE - 1);
                    return TRUE;
                case IDC_WPF_FIT1:
                case IDC_WPF_FIT2:
                case IDC_WPF_FIT3:
                case IDC_WPF_SHOW_ALL:
                    if (code == BN_CLICKED) on_fit(d, id);
                    return TRUE;
                case IDC_WPF_REDRAW:
                    redraw(d);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

XrtChart wind_profile_dialog_chart() { return ps.chart; }

static int profile_dialog(void* owner, WindProfile* profile, WindProfile** list) {
    wind_profile_dialog_list = list ? *list : nullptr;
    return element_dialog_box(IDD_WIND_PROFILE, (HWND)owner, WindProfileDlgProc, (LPARAM)profile) == 1 ? 1 : 0;
}

void wind_profile_dialog_install() {
    chart_class_register();
    wind_profile_dialog_hook = profile_dialog;
}
