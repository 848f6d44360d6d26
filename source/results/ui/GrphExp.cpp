#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "VORODID.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Units.h"
#include "model/Occupants.h"
#include "model/Zones.h"
#include "results/Exposres.h"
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

struct ExposState {
    PlotDialog p;
    int32_t n = 1;
    int species = 0;
    int16_t unit = 0;
    bool shown = false;  // the number edit shows an occupant (not " N/A")
    char y_title[96] = "";
    std::vector<float> work;  // "ctdat_exp"
    XrtData* data = nullptr;
} ex;

Species* species_at(int i) { return Ctm && i >= 0 && i < ctm_count ? Ctm[i] : nullptr; }

void y_title_update() {
    Species* s = species_at(ex.species);
    std::snprintf(ex.y_title, sizeof ex.y_title, "%s concentration [%s]", s ? s->name : "",
                  units_name(UNITS_MASS_CONCENTRATION, ex.unit));
}

void units_select(HWND d) {
    Species* s = species_at(ex.species);
    ex.unit = s ? s->conc_unit : 0;
    SendDlgItemMessageA(d, IDC_EXP_UNITS, CB_SETCURSEL, (WPARAM)ex.unit, 0);
}

// Occupant n becomes the one shown and the pending entry.
void occupant_pending(HWND d) {
    OccupantExposure* o = ex.n >= 1 && ex.n <= exposure_count && PxLst ? PxLst[ex.n] : nullptr;
    if (!o) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", (int)ex.n);
    SetDlgItemTextA(d, IDC_EXP_NUMBER, text);
    SetDlgItemTextA(d, IDC_EXP_DESC, o->description);
    std::snprintf(text, sizeof text, "%4d", (int)ex.n);
    ex.p.key = ex.n;
    ex.p.text = text;
    ex.p.label.clear();
}

void on_init(HWND d) {
    ex.p = PlotDialog{};
    ex.p.dialog = d;
    ex.p.graph = &expos_graph;
    ex.p.list_id = IDC_EXP_LIST;
    ex.p.help_topic = 2017;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    plot_first_day = plot_last_day = results_day;
    const size_t rows = sim_dt > 0 ? (size_t)(SIM_DAY_SECONDS / sim_dt + 1) : 1;
    ex.work.assign(rows * (size_t)(ctm_count > 0 ? ctm_count : 1), 0.0f);
    ex.n = 1;
    if (icon_layer && object_layer && sketch_cell_on_grid(cursor_row, cursor_col) &&
        icon_layer[cursor_row][cursor_col] == 131) {
        ex.n = object_layer[cursor_row][cursor_col];
        if (ex.n <= 0) ex.n = 1;
    }
    if (ex.n > exposure_count) ex.n = 1;
    ex.species = 0;
    units_combo_fill(GetDlgItem(d, IDC_EXP_UNITS), UNITS_MASS_CONCENTRATION, units_names(UNITS_MASS_CONCENTRATION),
                     nullptr);
    units_select(d);
    y_title_update();
    SendDlgItemMessageA(d, IDC_EXP_SPIN, UDM_SETRANGE32, 1, exposure_count);
    char count[16];
    std::snprintf(count, sizeof count, "%d", (int)exposure_count);
    SetDlgItemTextA(d, IDC_EXP_COUNT, count);
    ex.shown = ex.n > 0 && results_day_steps > 1 && sim_zcsave && exposure_count > 0;
    if (ex.shown) {
        occupant_pending(d);
        plot_entry_add(&ex.p);
    } else {
        edit_show_na(GetDlgItem(d, IDC_EXP_NUMBER), 1);
    }
    plot_list_fill(GetDlgItem(d, IDC_EXP_LIST), ex.p.box, OLIST_TEXT, ex.p.text.c_str());
    species_combo_fill(GetDlgItem(d, IDC_PLOT_SPECIES), species_at(0), 0);
    SendDlgItemMessageA(d, IDC_PLOT_SPECIES, CB_SETCURSEL, 0, 0);
    plot_dialog_open(&ex.p);
    if (!ex.shown) ex.p.has_dates = false, plot_data_enable(&ex.p);
}

void on_command(HWND d, int id, int code) {
    if (plot_dialog_command(&ex.p, id, code)) {
        if (id == IDC_PLOT_DONE) ex.work.clear();
        return;
    }
    switch (id) {
        case IDC_PLOT_SPECIES:
            if (code != CBN_SELCHANGE) return;
            ex.species = (int)SendDlgItemMessageA(d, IDC_PLOT_SPECIES, CB_GETCURSEL, 0, 0);
            units_select(d);
            y_title_update();
            return;
        case IDC_EXP_UNITS:
            if (code != CBN_SELCHANGE) return;
            ex.unit = (int16_t)SendDlgItemMessageA(d, IDC_EXP_UNITS, CB_GETCURSEL, 0, 0);
            y_title_update();
            return;
        case IDC_EXP_NUMBER:
            if (field_left(d, code) && ex.shown) {
                EditBinding b{};
                b.edit = GetDlgItem(d, IDC_EXP_NUMBER);
                b.int_value = &ex.n;
                edit_read_int(&b, 1, exposure_count, -999);
                occupant_pending(d);
            }
            return;
        default:
            return;
    }
}

void on_spin(HWND d, int delta) {
    if (!ex.shown || exposure_count < 1) return;
    if (delta > 0)
        ex.n = ex.n + 1 > exposure_count ? 1 : ex.n + 1;
    else if (delta < 0)
        ex.n = ex.n - 1 < 1 ? exposure_count : ex.n - 1;
    occupant_pending(d);
}

bool expos_plot_build() {
    const int series = plot_list_count(ex.p.labels);
    if (!series || !results_chart) return true;
    const PlotAxis axis = plot_time_axis(plot_first_day, plot_last_day);
    const size_t P = axis.x.size();
    std::vector<double> y;
    if (!plot_values_alloc(&y, P * (size_t)series)) return true;
    const size_t nctm = (size_t)(ctm_count > 0 ? ctm_count : 0);
    units_species = species_at(ex.species);
    const int32_t errors = error_count;
    const bool read = plot_days_walk(plot_first_day, plot_last_day, [&](int32_t day, int32_t count, size_t before) {
        int k = 0;
        for (const OListNode* e = ex.p.labels; e; e = e->next, k++) {
            OccupantExposure* o = e->key >= 1 && e->key <= exposure_count ? PxLst[e->key] : nullptr;
            if (!o) continue;
            int32_t first = 0, last = 0;
            float occupied = 0;
            std::fill(ex.work.begin(), ex.work.end(), 0.0f);
            exposure_day(ex.work.data(), o, day, &first, &last, &occupied);
            if (error_count > errors) return false;
            for (int32_t ti = 0; ti < count; ti++) {
                const size_t at = (size_t)ti * nctm + (size_t)ex.species;
                const float c = at < ex.work.size() && nctm ? ex.work[at] : 0.0f;
                if (before + (size_t)ti < P)
                    y[(size_t)k * P + before + (size_t)ti] = units_convert(c, 1, UNITS_MASS_CONCENTRATION, ex.unit);
            }
        }
        return true;
    });
    if (!read) return false;
    ex.data = plot_data_make(axis, y, series);
    const std::vector<const char*> labels = plot_labels(ex.p.labels, 1);
    plot_chart_common(results_chart, ex.data, labels.data(), ex.y_title, "Time of Day [hour]", axis.format,
                      axis.label_step);
    plot_styles_points(results_chart, XRTN_STYLES, 0);
    return true;
}

void expos_plot_free() { plot_data_release(&ex.data, nullptr); }

const PlotDialogProcs expos_procs = {on_init, on_command, on_spin, IDC_EXP_SPIN, 2017};

}  // namespace

const PlotGraph expos_graph = {"wndclsExposGraph", "Transient Exposure Results", "ExposChart",
                               &expos_graph_window, expos_plot_build, expos_plot_free};

INT_PTR CALLBACK ExposChartDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return plot_dialog_proc(expos_procs, d, message, wparam, lparam);
}

void command_plot_exposures(HWND window, int32_t, HWND, int32_t) {
    plot_dialog_run(window, IDD_EXPOS_CHART, ExposChartDlgProc);
}
