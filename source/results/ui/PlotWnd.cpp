#include <windows.h>

#include "results/ui/PlotWnd.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "chart/ChartWnd.h"
#include "core/Error.h"
#include "project/ProjectName.h"
#include "results/PlotData.h"
#include "results/SimFile.h"
#include "results/ui/PrintDlg.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"

XrtChart results_chart = nullptr;
HWND results_chart_window = nullptr;
HFONT chart_font = nullptr;
int32_t plot_first_day = 0, plot_last_day = 0;
HWND ctm_graph_window = nullptr, expos_graph_window = nullptr, flow_graph_window = nullptr;
XrtDataStyle plot_grid_style = {XRT_LPAT_SOLID, 0, xrt_rgb(190, 190, 190), 1, XRT_POINT_NONE, 0, 0, {0, 0}};

namespace {

char header_lines[3][160];
}  // namespace

const char* chart_header[4] = {header_lines[0], header_lines[1], header_lines[2], nullptr};

namespace {

HINSTANCE instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }

ATOM graph_class_register(HINSTANCE inst, const char* name, WNDPROC proc) {
    WNDCLASSA probe{};
    if (GetClassInfoA(inst, name, &probe)) return 1;
    return chart_holder_class_register(inst, name, proc);
}

void chart_repaint() {
    if (results_chart_window) InvalidateRect(results_chart_window, nullptr, TRUE);
}

void plot_build(const PlotGraph& g) {
    if (!results_chart) return;
    if (!g.build()) plot_chart_unavailable(results_chart);
    chart_repaint();
}

LRESULT graph_proc(const PlotGraph& g, HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            *g.window = w;
            chart_font = CreateFontA(14, 0, 0, 0, 400, 0, 0, 0, 1, 4, CLIP_DEFAULT_PRECIS, 2, DEFAULT_PITCH,
                                     "Times New Roman");
            RECT r;
            GetClientRect(w, &r);
            results_chart = XrtCreateWindow(g.chart_name, 7, 7, r.right - 14, r.bottom - 14, w, instance());
            results_chart_window = XrtGetWindow(results_chart);
            plot_build(g);
            return 0;
        }
        case WM_DESTROY:
            if (chart_font) DeleteObject(chart_font);
            chart_font = nullptr;
            g.free();
            XrtDestroy(results_chart);
            results_chart = nullptr;
            results_chart_window = nullptr;
            *g.window = nullptr;
            return 0;
        case WM_SIZE:
            if ((wparam == SIZE_RESTORED || wparam == SIZE_MAXIMIZED) && results_chart_window)
                MoveWindow(results_chart_window, 7, 7, LOWORD(lparam) - 14, HIWORD(lparam) - 14, TRUE);
            return DefWindowProcA(w, message, wparam, lparam);
        default:
            return DefWindowProcA(w, message, wparam, lparam);
    }
}

}  // namespace

LRESULT CALLBACK CtmGraphWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return graph_proc(ctm_graph, w, m, wp, lp); }
LRESULT CALLBACK ExposGraphWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return graph_proc(expos_graph, w, m, wp, lp);
}
LRESULT CALLBACK FlowGraphWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return graph_proc(flow_graph, w, m, wp, lp);
}

ATOM register_ctm_graph_class(HINSTANCE inst) { return graph_class_register(inst, ctm_graph.class_name, CtmGraphWndProc); }
ATOM register_expos_graph_class(HINSTANCE inst) {
    return graph_class_register(inst, expos_graph.class_name, ExposGraphWndProc);
}
ATOM register_flow_graph_class(HINSTANCE inst) {
    return graph_class_register(inst, flow_graph.class_name, FlowGraphWndProc);
}

void plot_graph_show(HWND dialog, const PlotGraph& g, const OListNode* list) {
    if (!list) return;
    if (!*g.window) {
        if (&g == &ctm_graph) register_ctm_graph_class(instance());
        if (&g == &expos_graph) register_expos_graph_class(instance());
        if (&g == &flow_graph) register_flow_graph_class(instance());
        HWND w = CreateWindowExA(WS_EX_CONTROLPARENT, g.class_name, g.title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 800, 500, dialog, nullptr, instance(), nullptr);
        if (!w) return;
        window_place_pair(dialog, w);
        ShowWindow(w, SW_SHOWNORMAL);
        UpdateWindow(w);
        return;
    }
    g.free();
    if (IsIconic(*g.window)) ShowWindow(*g.window, SW_RESTORE);
    SetForegroundWindow(*g.window);
    plot_build(g);
}

void plot_styles_points(XrtChart chart, int id, int lpat) {
    XrtDataStyle** styles = nullptr;
    XrtGetValues(chart, id, &styles, 0);
    if (!styles) return;
    XrtDataStyle** copy = XrtDupDataStyles(styles);
    for (int i = 0; copy[i]; i++) {
        copy[i]->point = XRT_POINT_NONE;
        if (lpat > 0) copy[i]->lpat = lpat;
    }
    XrtSetValues(chart, id, copy, 0);
    XrtFreeDataStyles(copy);
}

void plot_chart_unavailable(XrtChart chart) {
    static const char* const lines[] = {"Results not available.", "The results file could not be read.", nullptr};
    XrtSetValues(chart, XRTN_DATA, (void*)nullptr, XRTN_DATA2, (void*)nullptr, XRTN_HEADER, lines, 0);
}

const char* plot_entry_text(const OListNode* n, int kind) {
    switch (kind) {
        case OLIST_TEXT:
            return reinterpret_cast<const OListText*>(n)->text;
        case OLIST_OBJECT:
            return reinterpret_cast<const OListObject*>(n)->text;
        default:
            return reinterpret_cast<const OListLabel*>(n)->text;
    }
}

int plot_list_fill(HWND list, const OListNode* head, int kind, const char* text) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int count = 0, selected = 0;
    for (const OListNode* n = head; n; n = n->next, count++) {
        const char* t = plot_entry_text(n, kind);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)t);
        if (text && std::strcmp(t, text) == 0) selected = count;
    }
    if (count) SendMessageA(list, LB_SETCURSEL, (WPARAM)selected, 0);
    return count;
}

// ---------------------------------------------------------------------------------------------
// Dialog parts

void plot_header_dates() {
    std::snprintf(header_lines[1], sizeof header_lines[1], "%s",
                  plot_date_line(plot_first_day, plot_last_day).c_str());
}

namespace {

void date_show(HWND d, int id, int32_t day) { SetDlgItemTextA(d, id, plot_day_text(day).c_str()); }

void label_item(const std::string& text, OListLabel* l, int32_t key) {
    l->next = nullptr;
    l->key = key;
    std::snprintf(l->text, sizeof l->text, "%s", text.c_str());
}

}  // namespace

void plot_data_enable(PlotDialog* p) {
    EnableWindow(GetDlgItem(p->dialog, IDC_PLOT_DATA), p->box && p->has_dates);
}

void plot_dialog_open(PlotDialog* p) {
    HWND d = p->dialog;
    std::snprintf(header_lines[0], sizeof header_lines[0], "ZEFRIN Project: %s.prj", project_name);
    header_lines[2][0] = '\0';
    SendDlgItemMessageA(d, IDC_PLOT_COMMENT, EM_LIMITTEXT, 126, 0);
    p->has_dates = sim_fd != -1 && (sim_pfsave || sim_zfsave || sim_zcsave);
    if (p->has_dates) {
        plot_first_day = plot_last_day = sim_start_day;
        date_show(d, IDC_PLOT_AVAIL_FROM, sim_start_day);
        date_show(d, IDC_PLOT_AVAIL_TO, sim_end_day);
        date_show(d, IDC_PLOT_FROM, plot_first_day);
        date_show(d, IDC_PLOT_TO, plot_last_day);
    } else {
        for (int id : {IDC_PLOT_AVAIL_FROM, IDC_PLOT_AVAIL_TO, IDC_PLOT_FROM, IDC_PLOT_TO})
            edit_show_na(GetDlgItem(d, id), 1);
    }
    plot_header_dates();
    EnableWindow(GetDlgItem(d, IDC_PLOT_PRINT), FALSE);
    plot_data_enable(p);
}

bool plot_entry_add(PlotDialog* p) {
    if (p->key < 0) return false;
    if (p->box_kind == OLIST_OBJECT) {
        OListObject o{};
        o.key = p->key;
        o.object = p->object;
        std::snprintf(o.text, sizeof o.text, "%s", p->text.c_str());
        if (!olist_insert(&p->box, &o, OLIST_OBJECT)) return false;
    } else {
        OListText t{};
        t.key = p->key;
        std::snprintf(t.text, sizeof t.text, "%s", p->text.c_str());
        if (!olist_insert(&p->box, &t, OLIST_TEXT)) return false;
    }
    OListLabel l{};
    label_item(p->label.empty() ? p->text : p->label, &l, p->key);
    olist_insert(&p->labels, &l, OLIST_LABEL);
    if (!p->label2.empty()) {
        label_item(p->label2, &l, p->key);
        olist_insert(&p->labels2, &l, OLIST_LABEL);
    }
    return true;
}

void plot_dialog_free(PlotDialog* p) {
    olist_free(&p->box);
    olist_free(&p->labels);
    olist_free(&p->labels2);
}

bool plot_dialog_command(PlotDialog* p, int id, int code) {
    HWND d = p->dialog;
    switch (id) {
        case IDC_PLOT_ADD:
            if (code != BN_CLICKED) return true;
            if (plot_entry_add(p)) {
                plot_list_fill(GetDlgItem(d, p->list_id), p->box, p->box_kind, p->text.c_str());
                plot_data_enable(p);
            }
            return true;
        case IDC_PLOT_REMOVE: {
            if (code != BN_CLICKED) return true;
            HWND list = GetDlgItem(d, p->list_id);
            const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (at == LB_ERR) return true;
            olist_remove_at(&p->box, (int)at);
            olist_remove_at(&p->labels, (int)at);
            if (p->labels2) olist_remove_at(&p->labels2, (int)at);
            const OListNode* next = p->box;
            for (int k = 0; next && k < (int)at; k++) next = next->next;
            plot_list_fill(list, p->box, p->box_kind, next ? plot_entry_text(next, p->box_kind) : nullptr);
            plot_data_enable(p);
            return true;
        }
        case IDC_PLOT_FROM:
        case IDC_PLOT_TO:
            if (field_left(d, code) && p->has_dates) {
                EditBinding b{};
                b.edit = GetDlgItem(d, id);
                if (id == IDC_PLOT_FROM) {
                    b.int_value = &plot_first_day;
                    edit_read_date(&b, sim_start_day, plot_last_day);
                } else {
                    b.int_value = &plot_last_day;
                    edit_read_date(&b, plot_first_day, sim_end_day);
                }
                plot_header_dates();
            }
            return true;
        case IDC_PLOT_COMMENT:
            if (code == EN_KILLFOCUS) GetDlgItemTextA(d, IDC_PLOT_COMMENT, header_lines[2], 127);
            return true;
        case IDC_PLOT_DATA:
            if (code != BN_CLICKED) return true;
            if (!dialog_fields_settle(d)) return true;
            if (!p->has_dates || !p->box) return true;
            plot_graph_show(d, *p->graph, p->box);
            EnableWindow(GetDlgItem(d, IDC_PLOT_PRINT), *p->graph->window != nullptr);
            return true;
        case IDC_PLOT_PRINT:
            if (code != BN_CLICKED) return true;
            if (!*p->graph->window || !IsWindow(*p->graph->window)) {
                EnableWindow(GetDlgItem(d, IDC_PLOT_PRINT), FALSE);
                return true;
            }
            print_graph_run(d, results_chart);
            return true;
        case IDC_PLOT_DONE:
            if (*p->graph->window) DestroyWindow(*p->graph->window);
            plot_dialog_free(p);
            EndDialog(d, 0);
            return true;
        case IDHELP:
            html_help(d, help_path, PLOT_HELP_CONTEXT, (DWORD_PTR)p->help_topic);
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Plot parts

INT_PTR plot_dialog_proc(const PlotDialogProcs& p, HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            p.init(d);
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, PLOT_HELP_CONTEXT, (DWORD_PTR)p.help_topic);
            return TRUE;
        case WM_NOTIFY: {
            auto* nm = reinterpret_cast<NMUPDOWN*>(lparam);
            if (!p.spin || (int)nm->hdr.idFrom != p.spin_id || nm->hdr.code != UDN_DELTAPOS) return FALSE;
            p.spin(d, nm->iDelta);
            SetWindowLongPtrA(d, DWLP_MSGRESULT, TRUE);  // the number is ours to step
            return TRUE;
        }
        case WM_COMMAND:
            p.command(d, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        case WM_CLOSE:
            p.command(d, IDC_PLOT_DONE, BN_CLICKED);
            return TRUE;
        default:
            return FALSE;
    }
}

bool plot_values_alloc(std::vector<double>* y, size_t n) {
    try {
        y->assign(n, XRT_HOLE);
        return true;
    } catch (...) {
        ERR_REPORT(SEV_ERROR, "Not enough memory to show graph.");
        return false;
    }
}

XrtData* plot_data_make(const PlotAxis& axis, const std::vector<double>& y, int series) {
    const int P = (int)axis.x.size();
    XrtData* data = XrtDataCreate(XRT_DATA_SHARED_X, series, P);
    XrtDataSetXData(data, 0, axis.x.data(), P, 0);
    for (int k = 0; k < series; k++) XrtDataSetYData(data, k, y.data() + (size_t)k * (size_t)P, P, 0);
    return data;
}

std::vector<const char*> plot_labels(const OListNode* labels, int repeat) {
    std::vector<const char*> texts;
    for (const OListNode* e = labels; e; e = e->next)
        for (int j = 0; j < repeat; j++) texts.push_back(plot_entry_text(e, OLIST_LABEL));
    texts.push_back(nullptr);
    return texts;
}

int plot_list_count(const OListNode* list) {
    int n = 0;
    for (const OListNode* e = list; e; e = e->next) n++;
    return n;
}

void plot_chart_common(XrtChart chart, XrtData* data, const char* const* labels, const char* y_title,
                       const char* x_title, const char* format, double step) {
    XrtSetValues(chart, 20736, 1, XRTN_DATA, data, XRTN_LABELS, labels, XRTN_AXIS_Y_TITLE, y_title,
                 XRTN_LEGEND_SHOW, 1, XRTN_HEADER, chart_header, XRTN_FONT_AXIS, chart_font, XRTN_FONT_HEADER,
                 chart_font, XRTN_FONT_FOOTER, chart_font, XRTN_AXIS_X_ANNO, 3, XRTN_AXIS_X_TIME, 1,
                 XRTN_TIME_FORMAT, format, XRTN_AXIS_X_TICK, step, XRTN_AXIS_X_NUM, step, XRTN_AXIS_X_GRID, step,
                 XRTN_AXIS_X_TITLE, x_title, 19201, 2, 20225, 2, XRTN_GRID_Y_SHOW, 1, XRTN_GRID_Y_STYLE,
                 &plot_grid_style, XRTN_GRID_X_STYLE, &plot_grid_style, 0);
}

void plot_data_release(XrtData** first, XrtData** second) {
    if (results_chart) XrtSetValues(results_chart, XRTN_DATA, (void*)nullptr, XRTN_DATA2, (void*)nullptr, 0);
    for (XrtData** d : {first, second})
        if (d && *d) {
            XrtDataDestroy(*d);
            *d = nullptr;
        }
}
