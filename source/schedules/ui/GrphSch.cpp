#include <windows.h>

#include "schedules/ui/GrphSch.h"

#include <cstdio>
#include <new>

#include "shell/Shell.h"
#include "chart/ChartWnd.h"
#include "core/Error.h"
#include "core/Units.h"
#include "schedules/Schedules.h"

HWND day_plot_window = nullptr;
HWND week_plot_window = nullptr;

namespace {

const char* const DAY_CLASS = "wndclsDSched";
const char* const WEEK_CLASS = "wndclsWSched";

// Chart attributes of the schedule plots that have no name in the chart component.
enum : int {
    ATTR_REPAINT = 20736,
    ATTR_LEGEND_ANCHOR = 17664,
    ATTR_DATA_SETS = 1544,
    ATTR_AXIS_X_ORIGIN = 17153,
    ATTR_AXIS_X_PLACEMENT = 18945,
    ATTR_AXIS_Y_RANGE = 20225,
};

XrtDataStyle style_red = {2, 2, xrt_rgb(255, 0, 0), 1, 1, xrt_rgb(255, 0, 0), 7, {0, 0}};
XrtDataStyle style_blue = {2, 2, xrt_rgb(0, 0, 255), 1, 1, xrt_rgb(0, 0, 255), 7, {0, 0}};
XrtDataStyle* plot_styles[] = {&style_red, &style_blue, nullptr};

struct Plot {
    void* schedule;
    XrtChart chart[2];
    XrtData* data[2];
    HFONT font;
    char title[64];
};
Plot day_plot, week_plot;

HINSTANCE instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }

ATOM class_register(HINSTANCE inst, const char* name, WNDPROC proc) {
    return chart_holder_class_register(inst, name, proc);
}

HFONT font_make() {
    return CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       PROOF_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
}

// Sets the data of a chart, releasing the data it showed before.
void chart_data_replace(Plot* p, int k, XrtData* data) {
    XrtSetValues(p->chart[k], XRTN_DATA, data, 0);
    if (p->data[k]) XrtDataDestroy(p->data[k]);
    p->data[k] = data;
}

// The attributes every schedule chart gets, with its data, x maximum, labels and steps.
void chart_common(Plot* p, int k, XrtData* data, double x_max, const XrtValueLabel* labels, double step) {
    XrtChart c = p->chart[k];
    XrtSetValues(c, ATTR_REPAINT, 1, 0);
    chart_data_replace(p, k, data);
    XrtSetValues(c, XRTN_LEGEND_SHOW, 1, ATTR_LEGEND_ANCHOR, 4, ATTR_DATA_SETS, 1, XRTN_STYLES, plot_styles,
                 XRTN_FONT_AXIS, p->font, XRTN_FONT_HEADER, p->font, XRTN_AXIS_X_MAX, x_max, XRTN_AXIS_X_MIN,
                 0.0, XRTN_AXIS_X_ANNO, 2, XRTN_AXIS_X_VALUE_LABELS, labels, XRTN_AXIS_X_TICK, step,
                 XRTN_AXIS_X_NUM, step, ATTR_AXIS_X_ORIGIN, 0, ATTR_AXIS_X_PLACEMENT, 1, 0);
}

// y axis of one chart: 0..1 for dimensionless values, else the unit's title and a range the
// chart chooses.
void chart_y_axis(XrtChart c, int category, int unit, char* title, size_t size) {
    if (category == UNITS_DIMENSIONLESS) {
        XrtSetValues(c, XRTN_AXIS_Y_MAX, 1.0, XRTN_AXIS_Y_MIN, 0.0, XRTN_AXIS_Y_TICK, 0.2, XRTN_AXIS_Y_GRID,
                     0.2, 0);
        return;
    }
    std::snprintf(title, size, "%s %s", units_names(0)[category], units_name_plain(category, unit));
    XrtSetValues(c, XRTN_AXIS_Y_TITLE, title, ATTR_AXIS_Y_RANGE, 2, XRTN_AXIS_Y_MAX, XRT_HOLE,
                 XRTN_AXIS_Y_MIN, XRT_HOLE, 0);
}

XrtData* data_make(const double* x, const double* y, int n) {
    XrtData* data = XrtDataCreate(XRT_DATA_OWN_X, 1, n);
    XrtDataSetXData(data, 0, x, n, 0);
    XrtDataSetYData(data, 0, y, n, 0);
    return data;
}

void chart_redraw(XrtChart c) {
    if (HWND w = XrtGetWindow(c)) InvalidateRect(w, nullptr, TRUE);
}

void day_plot_draw() {
    auto* s = static_cast<DaySchedule*>(day_plot.schedule);
    if (!s || !day_plot.chart[0]) return;
    const int n = day_schedule_plot_count(s);
    double* x = new (std::nothrow) double[n > 0 ? n : 1];
    double* y = new (std::nothrow) double[n > 0 ? n : 1];
    if (!x || !y) {
        delete[] x;
        delete[] y;
        ERR_REPORT(SEV_ERROR, "Not enough memory to show graph.");
        return;
    }
    day_schedule_plot_points(s, s->unit_category, s->unit, 0.0, x, y);
    static const char* const hours[13] = {"0",  "2",  "4",  "6",  "8",  "10", "12",
                                          "14", "16", "18", "20", "22", "24"};
    XrtValueLabel labels[14];
    for (int k = 0; k <= 12; k++) labels[k] = {k * 7200.0, hours[k]};
    labels[13] = {0.0, nullptr};
    chart_common(&day_plot, 0, data_make(x, y, n), 86400.0, labels, 3600.0);
    XrtSetValues(day_plot.chart[0], XRTN_AXIS_X_TITLE, "Hour of Day", 0);
    static char title[64];
    chart_y_axis(day_plot.chart[0], s->unit_category, s->unit, title, sizeof title);
    delete[] x;
    delete[] y;
    chart_redraw(day_plot.chart[0]);
}

void week_plot_draw() {
    auto* s = static_cast<WeekSchedule*>(week_plot.schedule);
    if (!s || !week_plot.chart[0] || !week_schedule_days_complete(s)) return;
    int count[2] = {0, 0};
    for (int d = 0; d < DAY_TYPE_COUNT; d++) count[d / 6] += day_schedule_plot_count(s->days[d]);
    double* xy[4];
    bool ok = true;
    for (int k = 0; k < 4; k++) {
        xy[k] = new (std::nothrow) double[count[k / 2] > 0 ? count[k / 2] : 1];
        ok = ok && xy[k];
    }
    if (!ok) {
        for (double* a : xy) delete[] a;
        ERR_REPORT(SEV_ERROR, "Not enough memory to show graph.");
        return;
    }
    XrtValueLabel labels[2][7];
    for (int half = 0; half < 2; half++) {
        int n = 0;
        for (int k = 0; k < 6; k++) {
            const DaySchedule* day = s->days[half * 6 + k];
            n += day_schedule_plot_points(day, s->unit_category, s->unit, k * 86400.0, xy[half * 2] + n,
                                          xy[half * 2 + 1] + n);
            labels[half][k] = {43200.0 + k * 86400.0, day_type_names[half * 6 + k]};
        }
        labels[half][6] = {0.0, nullptr};
        chart_common(&week_plot, half, data_make(xy[half * 2], xy[half * 2 + 1], n), 518400.0, labels[half],
                     43200.0);
    }
    static char title[64];
    chart_y_axis(week_plot.chart[0], s->unit_category, s->unit, title, sizeof title);
    chart_y_axis(week_plot.chart[1], s->unit_category, s->unit, title, sizeof title);
    if (s->unit_category != UNITS_DIMENSIONLESS) {
        double lo[2], hi[2];
        for (int k = 0; k < 2; k++)
            XrtGetValues(week_plot.chart[k], XRTN_AXIS_Y_MIN, &lo[k], XRTN_AXIS_Y_MAX, &hi[k], 0);
        const double y_min = lo[0] < lo[1] ? lo[0] : lo[1], y_max = hi[0] > hi[1] ? hi[0] : hi[1];
        for (int k = 0; k < 2; k++)
            XrtSetValues(week_plot.chart[k], XRTN_AXIS_Y_MIN, y_min, XRTN_AXIS_Y_MAX, y_max, 0);
    }
    for (double* a : xy) delete[] a;
    chart_redraw(week_plot.chart[0]);
    chart_redraw(week_plot.chart[1]);
}

void plot_create(Plot* p, HWND window, int charts) {
    p->font = font_make();
    RECT r;
    GetClientRect(window, &r);
    const int w = r.right - 14;
    if (charts == 1) {
        p->chart[0] = XrtCreateWindow("DayChart", 7, 7, w, r.bottom - 14, window, instance());
        return;
    }
    const int h = (r.bottom - 14) / 2;
    p->chart[0] = XrtCreateWindow("WkChart1", 7, 7, w, h, window, instance());
    p->chart[1] = XrtCreateWindow("WkChart2", 7, 7 + h, w, h, window, instance());
}

void plot_destroy(Plot* p, HWND* window) {
    for (int k = 0; k < 2; k++) {
        if (p->chart[k]) XrtDestroy(p->chart[k]);
        if (p->data[k]) XrtDataDestroy(p->data[k]);
        p->chart[k] = nullptr;
        p->data[k] = nullptr;
    }
    if (p->font) DeleteObject(p->font);
    p->font = nullptr;
    p->schedule = nullptr;
    *window = nullptr;
}

void plot_size(Plot* p, int charts, WPARAM kind, int width, int height) {
    if (kind != SIZE_RESTORED && kind != SIZE_MAXIMIZED) return;
    if (charts == 1) {
        if (HWND w = XrtGetWindow(p->chart[0])) MoveWindow(w, 7, 7, width - 14, height - 14, TRUE);
        return;
    }
    const int h = (height - 14) / 2;
    if (HWND w = XrtGetWindow(p->chart[0])) MoveWindow(w, 7, 7, width - 14, h, TRUE);
    if (HWND w = XrtGetWindow(p->chart[1])) MoveWindow(w, 7, h + 7, width - 14, h, TRUE);
}

int plot_open(Plot* p, HWND* window, const char* cls, void (*draw)(), HWND owner) {
    if (*window) {
        SetWindowTextA(*window, p->title);
        if (IsIconic(*window)) ShowWindow(*window, SW_RESTORE);
        SetForegroundWindow(*window);
        draw();
        return 0;
    }
    CreateWindowExA(WS_EX_CONTROLPARENT, cls, p->title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                    600, 375, owner, nullptr, instance(), nullptr);
    if (*window) {
        ShowWindow(*window, SW_SHOWNORMAL);
        UpdateWindow(*window);
    }
    return 0;
}

LRESULT plot_proc(Plot* p, HWND* window, int charts, void (*draw)(), HWND w, UINT message, WPARAM wparam,
                  LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
            *window = w;
            plot_create(p, w, charts);
            draw();
            return 0;
        case WM_DESTROY:
            plot_destroy(p, window);
            return 0;
        case WM_SIZE:
            plot_size(p, charts, wparam, LOWORD(lparam), HIWORD(lparam));
            break;
    }
    return DefWindowProcA(w, message, wparam, lparam);
}

}  // namespace

ATOM register_dsched_class(HINSTANCE inst) { return class_register(inst, DAY_CLASS, DaySchedWndProc); }
ATOM register_wsched_class(HINSTANCE inst) { return class_register(inst, WEEK_CLASS, WeekSchedWndProc); }

LRESULT CALLBACK DaySchedWndProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    return plot_proc(&day_plot, &day_plot_window, 1, day_plot_draw, w, message, wparam, lparam);
}

LRESULT CALLBACK WeekSchedWndProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    return plot_proc(&week_plot, &week_plot_window, 2, week_plot_draw, w, message, wparam, lparam);
}

int day_schedule_plot(HWND owner, DaySchedule* schedule) {
    if (!schedule) return 0;
    day_plot.schedule = schedule;
    std::snprintf(day_plot.title, sizeof day_plot.title, "Day Schedule: %s", schedule->name);
    return plot_open(&day_plot, &day_plot_window, DAY_CLASS, day_plot_draw, owner);
}

int week_schedule_plot(HWND owner, WeekSchedule* schedule) {
    if (!schedule) return 0;
    week_plot.schedule = schedule;
    std::snprintf(week_plot.title, sizeof week_plot.title, "Week Schedule: %s", schedule->name);
    return plot_open(&week_plot, &week_plot_window, WEEK_CLASS, week_plot_draw, owner);
}

XrtChart day_plot_chart() { return day_plot.chart[0]; }
XrtChart week_plot_chart(int lower) { return week_plot.chart[lower ? 1 : 0]; }
