#include <windows.h>

#include "results/ui/GrphCtm.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "VORODID.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/MoistAir.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "model/Levelw.h"
#include "model/Zones.h"
#include "results/PlotData.h"
#include "results/SimFile.h"
#include "results/ui/LevelLists.h"
#include "results/ui/PlotWnd.h"
#include "results/ui/PrintDlg.h"
#include "shell/Fillers.h"
#include "shell/FloatStat.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"
#include "zaroredaz/Layers.h"

namespace {

bool ctm_plot_build();
void ctm_plot_free();

struct CtmState {
    PlotDialog p;
    int species = 0;
    int16_t unit = 0;
    int moisture_mode = 0;
    Level* level = nullptr;
    Zone* zone = nullptr;
    char zone_name[32] = "";
    char y_title[96] = "";
    XrtData* data = nullptr;
} ctm;

Species* species_at(int i) { return Ctm && i >= 0 && i < ctm_count ? Ctm[i] : nullptr; }

void y_title_update() {
    Species* s = species_at(ctm.species);
    const char* unit = units_name(UNITS_MASS_CONCENTRATION, ctm.unit);
    if (ctm.moisture_mode == 1)
        std::snprintf(ctm.y_title, sizeof ctm.y_title, "Humidity Ratio [%s]", unit);
    else if (ctm.moisture_mode == 2)
        std::snprintf(ctm.y_title, sizeof ctm.y_title, "%% Relative Humidity");
    else
        std::snprintf(ctm.y_title, sizeof ctm.y_title, "%s concentration [%s]", s ? s->name : "", unit);
}

void moisture_units_update(HWND d) {
    Species* s = species_at(ctm.species);
    const bool water = h2o_index >= 0 && s && std::strcmp(s->name, "H2O") == 0;
    for (int id : {IDC_CTM_MASS_FRACTION, IDC_CTM_HUMIDITY_RATIO, IDC_CTM_RH}) EnableWindow(GetDlgItem(d, id), water);
    ctm.moisture_mode = water ? 1 : 0;
    CheckRadioButton(d, IDC_CTM_MASS_FRACTION, IDC_CTM_RH, IDC_CTM_MASS_FRACTION + ctm.moisture_mode);
}

// The zone chosen becomes the pending entry.
void zone_pending(HWND d) {
    Zone* z = ctm.zone;
    if (!z) {
        SetDlgItemTextA(d, IDC_CTM_ZONE_NUMBER, "");
        ctm.p.key = -1;
        return;
    }
    std::snprintf(ctm.zone_name, sizeof ctm.zone_name, "%s", z->name);
    char text[80];
    std::snprintf(text, sizeof text, "%d", (int)z->number);
    SetDlgItemTextA(d, IDC_CTM_ZONE_NUMBER, text);
    std::snprintf(text, sizeof text, "%4d: %5s\\%5s", (int)z->number, z->level ? z->level->name : "", z->name);
    ctm.p.key = z->sim_node;
    ctm.p.text = text;
    ctm.p.label.clear();
}

void units_select(HWND d) {
    Species* s = species_at(ctm.species);
    ctm.unit = s ? s->conc_unit : 0;
    SendDlgItemMessageA(d, IDC_CTM_UNITS, CB_SETCURSEL, (WPARAM)ctm.unit, 0);
}

void on_init(HWND d) {
    ctm.p = PlotDialog{};
    ctm.p.dialog = d;
    ctm.p.graph = &ctm_graph;
    ctm.p.list_id = IDC_CTM_LIST;
    ctm.p.help_topic = 2016;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    plot_first_day = plot_last_day = results_day;
    int32_t zn = 0;
    if (zone_layer && sketch_cell_on_grid(cursor_row, cursor_col)) zn = zone_layer[cursor_row][cursor_col];
    if (zn < 1 || zn > zone_count || !ZnLst[zn]) zn = 1;
    ctm.zone = zone_count >= zn ? ZnLst[zn] : nullptr;
    ctm.level = ctm.zone ? ctm.zone->level : level_current;
    ctm.species = 0;
    ctm.moisture_mode = 0;
    species_combo_fill(GetDlgItem(d, IDC_PLOT_SPECIES), species_at(0), 0);
    SendDlgItemMessageA(d, IDC_PLOT_SPECIES, CB_SETCURSEL, 0, 0);
    units_combo_fill(GetDlgItem(d, IDC_CTM_UNITS), UNITS_MASS_CONCENTRATION, units_names(UNITS_MASS_CONCENTRATION),
                     nullptr);
    units_select(d);
    moisture_units_update(d);
    y_title_update();
    ctm.level = level_combo_fill(GetDlgItem(d, IDC_CTM_LEVEL), ctm.level ? ctm.level->name : nullptr);
    ctm.zone = zone_combo_fill(GetDlgItem(d, IDC_CTM_ZONE), ctm.zone ? ctm.zone->name : nullptr, ctm.level);
    zone_pending(d);
    plot_entry_add(&ctm.p);
    plot_list_fill(GetDlgItem(d, IDC_CTM_LIST), ctm.p.box, OLIST_TEXT, ctm.p.text.c_str());
    plot_dialog_open(&ctm.p);
}

void on_command(HWND d, int id, int code) {
    if (plot_dialog_command(&ctm.p, id, code)) return;
    switch (id) {
        case IDC_PLOT_SPECIES:
            if (code != CBN_SELCHANGE) return;
            ctm.species = (int)SendDlgItemMessageA(d, IDC_PLOT_SPECIES, CB_GETCURSEL, 0, 0);
            units_select(d);
            moisture_units_update(d);
            y_title_update();
            return;
        case IDC_CTM_UNITS:
            if (code != CBN_SELCHANGE) return;
            ctm.unit = (int16_t)SendDlgItemMessageA(d, IDC_CTM_UNITS, CB_GETCURSEL, 0, 0);
            y_title_update();
            return;
        case IDC_CTM_MASS_FRACTION:
        case IDC_CTM_HUMIDITY_RATIO:
        case IDC_CTM_RH:
            if (code != BN_CLICKED) return;
            ctm.moisture_mode = id - IDC_CTM_MASS_FRACTION;
            y_title_update();
            return;
        case IDC_CTM_LEVEL: {
            if (code != CBN_SELCHANGE) return;
            char name[32] = "";
            const LRESULT at = SendDlgItemMessageA(d, IDC_CTM_LEVEL, CB_GETCURSEL, 0, 0);
            if (at != CB_ERR) SendDlgItemMessageA(d, IDC_CTM_LEVEL, CB_GETLBTEXT, (WPARAM)at, (LPARAM)name);
            ctm.level = level_combo_fill(GetDlgItem(d, IDC_CTM_LEVEL), name);
            ctm.zone = zone_combo_fill(GetDlgItem(d, IDC_CTM_ZONE), ctm.zone_name, ctm.level);
            zone_pending(d);
            return;
        }
        case IDC_CTM_ZONE: {
            if (code != CBN_SELCHANGE) return;
            char name[32] = "";
            const LRESULT at = SendDlgItemMessageA(d, IDC_CTM_ZONE, CB_GETCURSEL, 0, 0);
            if (at != CB_ERR) SendDlgItemMessageA(d, IDC_CTM_ZONE, CB_GETLBTEXT, (WPARAM)at, (LPARAM)name);
            // The entry's own zone: names may repeat on a level.
            int k = 0;
            for (int32_t n = 1; n <= zone_count; n++) {
                Zone* z = ZnLst[n];
                if (!z || z->level != ctm.level) continue;
                if (k++ == (int)at) ctm.zone = z;
            }
            zone_pending(d);
            return;
        }
        default:
            return;
    }
}

bool ctm_plot_build() {
    const int series = plot_list_count(ctm.p.labels);
    if (!series || !results_chart) return true;
    const PlotAxis axis = plot_time_axis(plot_first_day, plot_last_day);
    const size_t P = axis.x.size();
    std::vector<double> y;
    if (!plot_values_alloc(&y, P * (size_t)series)) return true;
    const size_t n = (size_t)(ctm_count > 0 ? ctm_count : 0);
    std::vector<unsigned char> conc(4 + 4 * n), time((size_t)sim_time_record_size + 1);
    units_species = species_at(ctm.species);
    const bool read = plot_days_walk(plot_first_day, plot_last_day, [&](int32_t, int32_t count, size_t before) {
        int k = 0;
        for (const OListNode* e = ctm.p.labels; e; e = e->next, k++) {
            for (int32_t ti = 0; ti < count; ti++) {
                if (!read_zone_ctm_results(e->key, ti, conc.data())) return false;
                float c = 0;
                if (ctm.species >= 0 && (size_t)ctm.species < n) std::memcpy(&c, conc.data() + 4 + 4 * ctm.species, 4);
                double v;
                if (ctm.moisture_mode == 2) {
                    SimZoneRecord z{};
                    if (!sim_zfsave || !read_zone_results(e->key, ti, &z)) return false;
                    if (sim_read_time(ti, time.data()) < (int64_t)sizeof(SimTimeRecord)) return false;
                    SimTimeRecord t;
                    std::memcpy(&t, time.data(), sizeof t);
                    v = 100.0 * rh_from_mass_fraction(c, z.T, t.Pb + z.P);
                } else {
                    double x = c;
                    if (ctm.moisture_mode == 1) x = x / (1.0 - x);
                    v = units_convert(x, 1, UNITS_MASS_CONCENTRATION, ctm.unit);
                }
                if (before + (size_t)ti < P) y[(size_t)k * P + before + (size_t)ti] = v;
            }
        }
        return true;
    });
    if (!read) return false;
    ctm.data = plot_data_make(axis, y, series);
    const std::vector<const char*> labels = plot_labels(ctm.p.labels, 1);
    plot_chart_common(results_chart, ctm.data, labels.data(), ctm.y_title, "Time of Day", axis.format,
                      axis.label_step);
    XrtSetValues(results_chart, XRTN_AXIS_Y_MIN, 0.0, 0);
    plot_styles_points(results_chart, XRTN_STYLES, 0);
    return true;
}

void ctm_plot_free() { plot_data_release(&ctm.data, nullptr); }

const PlotDialogProcs ctm_procs = {on_init, on_command, nullptr, 0, 2016};

}  // namespace

const PlotGraph ctm_graph = {"wndclsZefrinGraph", "Transient Contaminant Results", "ZefrinChart",
                             &ctm_graph_window, ctm_plot_build, ctm_plot_free};

INT_PTR CALLBACK CtmChartDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return plot_dialog_proc(ctm_procs, d, message, wparam, lparam);
}

namespace {
HINSTANCE plot_instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }
}  // namespace

void plot_dialog_run(HWND window, int template_id, DLGPROC proc) {
    floating_status_hide();
    DialogBoxParamA(plot_instance(), MAKEINTRESOURCEA(template_id), window, proc, 0);
    floating_status_resume();
}

void command_plot_contaminants(HWND window, int32_t, HWND, int32_t) {
    if (zone_count <= 0) {
        message_box("There are no zones to plot.", "VOZORAR2", BOX_OK | BOX_ICONEXCLAMATION);
        return;
    }
    plot_dialog_run(window, IDD_CTM_CHART, CtmChartDlgProc);
}
