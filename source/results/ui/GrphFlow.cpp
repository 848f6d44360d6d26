#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VORODID.h"
#include "core/Error.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "results/PlotData.h"
#include "results/SimFile.h"
#include "results/ui/GrphCtm.h"
#include "results/ui/PlotWnd.h"
#include "results/ui/PrintDlg.h"
#include "shell/Fillers.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"
#include "zaroredaz/Layers.h"

namespace {

struct FlowState {
    PlotDialog p;
    int kind = FLOW_KIND_PATH;
    int32_t n = 1;
    int32_t max = 0;
    bool flows = true, dp = false, two_way = false;
    int16_t flow_unit = 0, dp_unit = 0;
    char flow_title[64] = "", dp_title[64] = "";
    XrtData* data1 = nullptr;
    XrtData* data2 = nullptr;
} fl;

int32_t kind_count(int kind) {
    return kind == FLOW_KIND_PATH ? path_count : kind == FLOW_KIND_DUCT ? duct_count : junction_count;
}

const char* zone_text(const Zone* z) { return z ? z->name : ""; }

void titles_update() {
    std::snprintf(fl.flow_title, sizeof fl.flow_title, "Flow Rate [%s]", units_name(UNITS_MASS_FLOW_RATE, fl.flow_unit));
    std::snprintf(fl.dp_title, sizeof fl.dp_title, "Pressure Difference [%s]",
                  units_name(UNITS_PRESSURE_DIFFERENCE, fl.dp_unit));
}

void picture_show(HWND d, int orientation) {
    int shown = 0;
    if (orientation == 1 || orientation == 3) shown = IDC_FLOW_PICTURE1;
    if (orientation == 4 || orientation == 6) shown = IDC_FLOW_PICTURE2;
    if (orientation == 5) shown = IDC_FLOW_PICTURE3;
    if (orientation == 2) shown = IDC_FLOW_PICTURE4;
    for (int id = IDC_FLOW_PICTURE1; id <= IDC_FLOW_PICTURE4; id++)
        ShowWindow(GetDlgItem(d, id), id == shown ? SW_SHOWNA : SW_HIDE);
}

void panel(HWND d, const char* level, const char* z1, const char* z2, const char* l1, const char* l2,
           const char* element, const char* description, int orientation) {
    SetDlgItemTextA(d, IDC_FLOW_LEVEL, level);
    SetDlgItemTextA(d, IDC_FLOW_ZONE1, z1);
    SetDlgItemTextA(d, IDC_FLOW_ZONE2, z2);
    SetDlgItemTextA(d, IDC_FLOW_LABEL1, l1);
    SetDlgItemTextA(d, IDC_FLOW_LABEL2, l2);
    SetDlgItemTextA(d, IDC_FLOW_ELEMENT, element);
    SetDlgItemTextA(d, IDC_FLOW_DESC, description);
    SetDlgItemTextA(d, IDC_FLOW_DIRECTION, "Positive Flow Direction");
    picture_show(d, orientation);
}

}  // namespace

// Fills the description panel of object n of the kind: 0 for a plain junction without leakage.
int flow_item_info_show(HWND d, int32_t n, int kind) {
    if (kind == FLOW_KIND_PATH) {
        FlowPath* p = n >= 1 && n <= path_count ? PthLst[n] : nullptr;
        if (!p) return 0;
        const bool flip = p->orientation == 5;
        panel(d, p->level ? p->level->name : "", zone_text(flip ? p->to_zone : p->from_zone),
              zone_text(flip ? p->from_zone : p->to_zone), flip ? "To" : "From", flip ? "From" : "To",
              p->element ? p->element->name : "AHS",
              p->element ? p->element->description : "Implicit simple air handling system path.", p->orientation);
        return 1;
    }
    if (kind == FLOW_KIND_DUCT) {
        DuctSegment* s = n >= 1 && n <= duct_count ? DctLst[n] : nullptr;
        if (!s) return 0;
        const bool flip = s->orientation == 5;
        const Zone* a = s->from ? s->from->zone : nullptr;
        const Zone* b = s->to ? s->to->zone : nullptr;
        panel(d, s->from && s->from->level ? s->from->level->name : "", zone_text(flip ? b : a), zone_text(flip ? a : b),
              flip ? "To" : "From", flip ? "From" : "To", s->element ? s->element->name : "",
              s->element ? s->element->description : "", s->orientation);
        return 1;
    }
    Junction* j = n >= 1 && n <= junction_count ? JctLst[n] : nullptr;
    if (!j) return 0;
    const int o = j->type ? j->orientation : 0;
    const char* level = j->level ? j->level->name : "";
    const char* element = j->type == 1 || j->type == 3 ? "Duct terminal" : j->type ? "" : "Duct junction";
    const bool leak = j->sim_leak_path > 0;
    const char* description = j->type ? "" : leak ? "Leakage data available" : "No leakage at this junction";
    if (o == 0) {
        panel(d, level, zone_text(j->zone), "", "Located in", "", element, description, o);
        SetDlgItemTextA(d, IDC_FLOW_DIRECTION, "");
    } else if (o == 5) {
        panel(d, level, zone_text(j->zone), "Terminal", "To", "From", element, description, o);
    } else {
        panel(d, level, "Terminal", zone_text(j->zone), "From", "To", element, description, o);
    }
    return j->type || leak ? 1 : 0;
}

namespace {

// Object n of the kind becomes the one shown and the pending entry.
void item_pending(HWND d, int brief) {
    const int ok = flow_item_info_show(d, fl.n, fl.kind);
    EnableWindow(GetDlgItem(d, IDC_PLOT_ADD), fl.kind != FLOW_KIND_JUNCTION || ok);
    fl.p.key = -1;
    fl.p.object = fl.n;
    if (fl.kind == FLOW_KIND_PATH && fl.n >= 1 && fl.n <= path_count && PthLst[fl.n]) {
        fl.p.key = PthLst[fl.n]->sim_path;
        fl.p.text = flow_path_text(PthLst[fl.n], brief);
    } else if (fl.kind == FLOW_KIND_DUCT && fl.n >= 1 && fl.n <= duct_count && DctLst[fl.n]) {
        fl.p.key = DctLst[fl.n]->sim_path;
        fl.p.text = flow_duct_text(DctLst[fl.n]);
    } else if (fl.kind == FLOW_KIND_JUNCTION && fl.n >= 1 && fl.n <= junction_count && JctLst[fl.n]) {
        Junction* j = JctLst[fl.n];
        fl.p.key = j->type ? j->sim_terminal_path : j->sim_leak_path;
        fl.p.text = flow_junction_text(j);
        if (!ok) fl.p.key = -1;
    }
    fl.p.label = fl.p.text;
    fl.p.label2 = fl.p.text + "(dP)";
}

void number_show(HWND d) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", (int)fl.max);
    SetDlgItemTextA(d, IDC_FLOW_MAX, text);
    SendDlgItemMessageA(d, IDC_FLOW_SPIN, UDM_SETRANGE32, 1, fl.max);
    if (fl.n > 0 && sim_pfsave) {
        std::snprintf(text, sizeof text, "%d", (int)fl.n);
        SetDlgItemTextA(d, IDC_FLOW_NUMBER, text);
        EnableWindow(GetDlgItem(d, IDC_FLOW_NUMBER), TRUE);
    } else {
        edit_show_na(GetDlgItem(d, IDC_FLOW_NUMBER), 1);
    }
}

void kind_choose(HWND d, int kind) {
    fl.kind = kind;
    fl.max = kind_count(kind);
    CheckRadioButton(d, IDC_FLOW_PATHS, IDC_FLOW_JUNCTIONS,
                     kind == FLOW_KIND_PATH ? IDC_FLOW_PATHS : kind == FLOW_KIND_DUCT ? IDC_FLOW_DUCTS : IDC_FLOW_JUNCTIONS);
}

void on_init(HWND d) {
    fl.p = PlotDialog{};
    fl.p.dialog = d;
    fl.p.graph = &flow_graph;
    fl.p.list_id = IDC_FLOW_LIST;
    fl.p.box_kind = OLIST_OBJECT;
    fl.p.help_topic = 2015;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    plot_first_day = plot_last_day = results_day;
    fl.n = 1;
    int kind = path_count > 0 ? FLOW_KIND_PATH : duct_count > 0 ? FLOW_KIND_DUCT : FLOW_KIND_JUNCTION;
    EnableWindow(GetDlgItem(d, IDC_FLOW_PATHS), path_count > 0);
    EnableWindow(GetDlgItem(d, IDC_FLOW_DUCTS), duct_count > 0);
    EnableWindow(GetDlgItem(d, IDC_FLOW_JUNCTIONS), junction_count > 0);
    if (icon_layer && duct_layer && object_layer && sketch_cell_on_grid(cursor_row, cursor_col)) {
        const CellCode icon = icon_layer[cursor_row][cursor_col], duct = duct_layer[cursor_row][cursor_col];
        const int32_t object = object_layer[cursor_row][cursor_col];
        if ((icon_attributes[icon] & ATTR_PATH) && icon != 130 && path_count > 0) {
            kind = FLOW_KIND_PATH;
            fl.n = object > 0 ? object : 1;
        } else if ((icon_attributes[duct] & ATTR_DUCT_SEGMENT) && object > 0 && object <= duct_count) {
            kind = FLOW_KIND_DUCT;
            fl.n = object;
        } else if ((icon_attributes[duct] & ATTR_JUNCTION) && object > 0 && object <= junction_count &&
                   JctLst[object]) {
            if (JctLst[object]->type || JctLst[object]->sim_leak_path > 0) {
                kind = FLOW_KIND_JUNCTION;
                fl.n = object;
            } else if (path_count > 0) {
                kind = FLOW_KIND_PATH;
            }
        }
    }
    kind_choose(d, kind);
    if (fl.n > fl.max) fl.n = 1;
    fl.flow_unit = default_flow_units;
    fl.dp_unit = default_units == 1 ? 1 : 0;
    units_combo_fill(GetDlgItem(d, IDC_FLOW_UNITS), UNITS_MASS_FLOW_RATE, units_names(UNITS_MASS_FLOW_RATE), nullptr);
    SendDlgItemMessageA(d, IDC_FLOW_UNITS, CB_SETCURSEL, (WPARAM)fl.flow_unit, 0);
    units_combo_fill(GetDlgItem(d, IDC_FLOW_DP_UNITS), UNITS_PRESSURE_DIFFERENCE,
                     units_names(UNITS_PRESSURE_DIFFERENCE), nullptr);
    SendDlgItemMessageA(d, IDC_FLOW_DP_UNITS, CB_SETCURSEL, (WPARAM)fl.dp_unit, 0);
    titles_update();
    number_show(d);
    item_pending(d, 0);
    plot_entry_add(&fl.p);
    plot_list_fill(GetDlgItem(d, IDC_FLOW_LIST), fl.p.box, OLIST_OBJECT, fl.p.text.c_str());
    fl.flows = true;
    fl.dp = fl.two_way = false;
    CheckDlgButton(d, IDC_FLOW_RATES, BST_CHECKED);
    CheckDlgButton(d, IDC_FLOW_DP, BST_UNCHECKED);
    CheckDlgButton(d, IDC_FLOW_TWO_WAY, BST_UNCHECKED);
    plot_dialog_open(&fl.p);
    if (!sim_pfsave) fl.p.has_dates = false, plot_data_enable(&fl.p);
}

void on_command(HWND d, int id, int code) {
    if (id == IDC_PLOT_DATA && code == BN_CLICKED && !fl.flows && !fl.dp) return;
    if (plot_dialog_command(&fl.p, id, code)) return;
    switch (id) {
        case IDC_FLOW_PATHS:
        case IDC_FLOW_DUCTS:
        case IDC_FLOW_JUNCTIONS:
            if (code != BN_CLICKED) return;
            kind_choose(d, id == IDC_FLOW_PATHS ? FLOW_KIND_PATH : id == IDC_FLOW_DUCTS ? FLOW_KIND_DUCT : FLOW_KIND_JUNCTION);
            fl.n = 1;
            number_show(d);
            item_pending(d, 0);
            return;
        case IDC_FLOW_NUMBER:
            if (field_left(d, code) && sim_pfsave && fl.max > 0) {
                EditBinding b{};
                b.edit = GetDlgItem(d, IDC_FLOW_NUMBER);
                b.int_value = &fl.n;
                edit_read_int(&b, 1, fl.max, -999);
                item_pending(d, 0);
            }
            return;
        case IDC_FLOW_RATES:
        case IDC_FLOW_DP:
        case IDC_FLOW_TWO_WAY: {
            if (code != BN_CLICKED) return;
            bool& flag = id == IDC_FLOW_RATES ? fl.flows : id == IDC_FLOW_DP ? fl.dp : fl.two_way;
            flag = !flag;
            CheckDlgButton(d, id, flag ? BST_CHECKED : BST_UNCHECKED);
            return;
        }
        case IDC_FLOW_UNITS:
        case IDC_FLOW_DP_UNITS:
            if (code != CBN_SELCHANGE) return;
            (id == IDC_FLOW_UNITS ? fl.flow_unit : fl.dp_unit) = (int16_t)SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0);
            titles_update();
            return;
        default:
            return;
    }
}

void on_spin(HWND d, int delta) {
    if (fl.max < 1 || !sim_pfsave) return;
    if (delta > 0)
        fl.n = fl.n + 1 > fl.max ? 1 : fl.n + 1;
    else if (delta < 0)
        fl.n = fl.n - 1 < 1 ? fl.max : fl.n - 1;
    char text[16];
    std::snprintf(text, sizeof text, "%d", (int)fl.n);
    SetDlgItemTextA(d, IDC_FLOW_NUMBER, text);
    item_pending(d, 1);
}

bool flow_plot_build() {
    const int entries = plot_list_count(fl.p.box);
    if (!entries || !results_chart || (!fl.flows && !fl.dp)) return true;
    const int m = fl.two_way ? 2 : 1;
    const PlotAxis axis = plot_time_axis(plot_first_day, plot_last_day);
    const size_t P = axis.x.size();
    std::vector<double> y, y2;
    if ((fl.flows && !plot_values_alloc(&y, P * (size_t)(m * entries))) ||
        (fl.dp && !plot_values_alloc(&y2, P * (size_t)entries)))
        return true;
    const bool read = plot_days_walk(plot_first_day, plot_last_day, [&](int32_t, int32_t count, size_t before) {
        int k = 0;
        for (const OListNode* e = fl.p.box; e; e = e->next, k++) {
            for (int32_t ti = 0; ti < count; ti++) {
                SimPathRecord r{};
                if (!read_path_flow(e->key, ti, &r)) return false;
                const size_t at = before + (size_t)ti;
                if (at >= P) continue;
                if (fl.flows) {
                    if (m == 2) {
                        y[(size_t)(m * k) * P + at] = units_convert(r.flow0, 1, UNITS_MASS_FLOW_RATE, fl.flow_unit);
                        y[(size_t)(m * k + 1) * P + at] = units_convert(r.flow1, 1, UNITS_MASS_FLOW_RATE, fl.flow_unit);
                    } else {
                        y[(size_t)k * P + at] =
                            units_convert((double)r.flow0 + r.flow1, 1, UNITS_MASS_FLOW_RATE, fl.flow_unit);
                    }
                }
                if (fl.dp) y2[(size_t)k * P + at] = units_convert(r.dP, 1, UNITS_PRESSURE_DIFFERENCE, fl.dp_unit);
            }
        }
        return true;
    });
    if (!read) return false;
    // Two-way: each entry's positive and negative flow, labelled apart.
    std::vector<std::string> two_way;
    for (const OListNode* e = fl.p.labels; e && m == 2; e = e->next) {
        const std::string text = plot_entry_text(e, OLIST_LABEL);
        two_way.push_back(text + "(+)");
        two_way.push_back(text + "(-)");
    }
    std::vector<const char*> labels = plot_labels(fl.p.labels, 1);
    if (m == 2) {
        labels.clear();
        for (const std::string& t : two_way) labels.push_back(t.c_str());
        labels.push_back(nullptr);
    }
    const std::vector<const char*> labels2 = plot_labels(fl.p.labels2, 1);
    if (fl.flows) fl.data1 = plot_data_make(axis, y, m * entries);
    if (fl.dp) fl.data2 = plot_data_make(axis, y2, entries);
    if (!fl.flows) {
        plot_chart_common(results_chart, fl.data2, labels2.data(), fl.dp_title, "Time of Day [hour]", "%H", 3600.0);
    } else {
        plot_chart_common(results_chart, fl.data1, labels.data(), fl.flow_title, "Time of Day [hour]", axis.format,
                          axis.label_step);
        if (fl.dp)
            XrtSetValues(results_chart, 20737, 1, XRTN_DATA2, fl.data2, XRTN_AXIS_Y2_TITLE, fl.dp_title,
                         XRTN_LABELS2, labels2.data(), 20226, 2, 0);
    }
    plot_styles_points(results_chart, XRTN_STYLES, 0);
    if (fl.flows && fl.dp) plot_styles_points(results_chart, XRTN_STYLES2, 5);
    return true;
}

void flow_plot_free() { plot_data_release(&fl.data1, &fl.data2); }

const PlotDialogProcs flow_procs = {on_init, on_command, on_spin, IDC_FLOW_SPIN, 2015};

}  // namespace

const PlotGraph flow_graph = {"wndclsAirflowGraph", "Transient Airflow Results", "AirflowChart",
                              &flow_graph_window, flow_plot_build, flow_plot_free};

INT_PTR CALLBACK FlowChartDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return plot_dialog_proc(flow_procs, d, message, wparam, lparam);
}

void command_plot_airflows(HWND window, int32_t, HWND, int32_t) {
    plot_dialog_run(window, IDD_FLOW_CHART, FlowChartDlgProc);
}
