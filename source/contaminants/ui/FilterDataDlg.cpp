#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include "VORODID.h"
#include "chart/ChartWnd.h"
#include "contaminants/FilterData.h"
#include "contaminants/ui/FilterDlg.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "elements/ui/AeCurveDlg.h"
#include "elements/ui/ElementDlgRun.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"
#include "model/ValueBounds.h"
#include "shell/DialogState.h"
#include "shell/EditRules.h"
#include "shell/GdiGuard.h"
#include "shell/Fillers.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"

namespace {

enum { HELP_CEF = 1510, HELP_PARTICLE = 1512, HELP_GASEOUS = 1511 };

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

int selection(HWND d, int id) {
    LRESULT sel = SendDlgItemMessageA(d, id, LB_GETCURSEL, 0, 0);
    return sel == LB_ERR ? -1 : (int)sel;
}

// The name shown by a combo, "" none.
std::string combo_choice(HWND d, int id) {
    char name[64] = "";
    LRESULT sel = SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0);
    if (sel != CB_ERR) SendDlgItemMessageA(d, id, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)name);
    return name;
}

// Reads a real edit (dimensionless unless a category is given) within limits.
void value_read(HWND d, int id, float* value, float lower, float upper, int category = UNITS_DIMENSIONLESS,
                int16_t unit = 0) {
    EditBinding b{};
    b.edit = item(d, id);
    b.real = value;
    b.category = (int16_t)category;
    b.unit = unit;
    edit_read_real(&b, lower, upper, EDIT_NO_LIMIT);
}

// A filter dialog's limit of a value of a model's data: its row's in the table of bounds.
float edge(int model, size_t offset, bool upper) {
    return value_bound_edge(BOUND_FILTER_POINT, model, offset, upper, EDIT_NO_LIMIT);
}
// Reads an efficiency of the model's data (at `offset` of FilterCurvePoint) within its row.
void efficiency_read(HWND d, int id, float* value, int model, size_t offset = offsetof(FilterCurvePoint, efficiency)) {
    value_read(d, id, value, edge(model, offset, false), edge(model, offset, true));
}

void value_show(HWND d, int id, double value) { SetDlgItemTextA(d, id, fmt_real(value, 6)); }

// The filter curve plots: samples drawn with their axis titles, the grid and 0..1 upwards.
void filter_curve_show(CurveChart* c, HWND control, int failed, int drawn, const CsfPlot* plot, const char* x_title,
                       bool particle) {
    if (failed) {
        curve_chart_empty(&c->chart, control, &c->data);
    } else if (drawn) {
        curve_plot_show(c->chart, plot, &c->data, c->chart_font, x_title, "Filtration Efficiency");
        XrtDataStyle grid{};
        grid.lpat = XRT_LPAT_SOLID, grid.fpat = 2, grid.color = xrt_rgb(190, 190, 190), grid.width = 1;
        grid.point = XRT_POINT_NONE, grid.pcolor = grid.color;
        XrtSetValues(c->chart, XRTN_LEGEND_SHOW, 1, XRTN_FONT_FOOTER, c->chart_font, 20225, 2, 19200, 2, 19201, 1,
                     XRTN_AXIS_Y_MAX, 1.0, XRTN_GRID_Y_SHOW, 1, XRTN_GRID_Y_STYLE, &grid, XRTN_GRID_X_SHOW, 1,
                     XRTN_GRID_X_STYLE, &grid, XRTN_AXIS_X_LOG, particle ? 1 : 0, 0);
    }
    InvalidateRect(control, nullptr, FALSE);
}

// OK (when the curves pass `accept`) ends with 1, Cancel with 0; the chart's data go either way.
template <class Work>
INT_PTR curve_dialog_close(HWND d, CurveChart* c, bool ok, int (*accept)(const Work&), const Work& w) {
    if (ok) {
        if (!dialog_fields_settle(d) || !accept(w)) return TRUE;
        project_modified = 1;
    }
    curve_chart_data_free(c);
    element_dialog_end(d, ok ? 1 : 0);
    return TRUE;
}

// Deletes the list's selected point while more than `least` remain; the point before it
// becomes the current one (*cx, *cy). Returns whether a point went.
bool curve_point_delete(HWND d, int list, float* x, float* y, int* n, int least, float* cx, float* cy) {
    int sel = selection(d, list);
    if (sel < 0 || *n <= least) return false;
    int next = points_delete(x, y, n, FILTER_CURVE_POINTS_MAX, sel);
    if (next >= 0) *cx = x[next], *cy = y[next];
    return true;
}

// ---------------------------------------------------------------------------------------------
// Constant Efficiency Filter Data

struct CefState {
    FilterEfficiencyParam p;
    float efficiency;
    GdiObject font{nullptr};  // the list font
};

Species* cef_combo_species(HWND d, CefState* s) {
    return elmt_find_quiet(s->p.species, combo_choice(d, IDC_CEF_SPECIES).c_str());
}

void cef_buttons(HWND d, CefState* s) {
    const FilterEfficiencyWork& w = *s->p.work;
    Species* sp = cef_combo_species(d, s);
    const int sel = selection(d, IDC_CEF_LIST);
    EnableWindow(item(d, IDC_CEF_ADD), w.entries.empty() || (sp && filtered_species_find(w, sp) < 0));
    EnableWindow(item(d, IDC_CEF_REPLACE), sp && sel >= 0 && sel < (int)w.entries.size() &&
                                                 w.entries[(size_t)sel].species == sp);
    EnableWindow(item(d, IDC_CEF_DELETE), sel >= 0);
}

// The selected entry's species in the combo and its efficiency in the edit.
void cef_show(HWND d, CefState* s) {
    const int sel = selection(d, IDC_CEF_LIST);
    const FilterEfficiencyWork& w = *s->p.work;
    if (sel >= 0 && sel < (int)w.entries.size()) {
        const FilteredSpecies& e = w.entries[(size_t)sel];
        SendDlgItemMessageA(d, IDC_CEF_SPECIES, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)e.species->name);
        s->efficiency = e.efficiency;
        value_show(d, IDC_CEF_EFF, e.efficiency);
    }
    cef_buttons(d, s);
}

void cef_list_fill(HWND d, CefState* s, int select) {
    HWND list = item(d, IDC_CEF_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const FilteredSpecies& e : s->p.work->entries) {
        char line[64];
        std::snprintf(line, sizeof line, "%16s  %10g", e.species->name, (double)e.efficiency);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    SendMessageA(list, LB_SETCURSEL, (WPARAM)select, 0);
    cef_show(d, s);
}

void cef_init(HWND d, CefState* s) {
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    s->font.object = list_font_create(d);
    SendDlgItemMessageA(d, IDC_CEF_LIST, WM_SETFONT, (WPARAM)s->font.object, FALSE);
    HWND combo = item(d, IDC_CEF_SPECIES);
    for (Species* sp = s->p.species; sp; sp = sp->next) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)sp->name);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    s->efficiency = 0;
    value_show(d, IDC_CEF_EFF, 0);
    cef_list_fill(d, s, 0);
}

INT_PTR cef_command(HWND d, CefState* s, int id, int code) {
    FilterEfficiencyWork& w = *s->p.work;
    const int sel = selection(d, IDC_CEF_LIST);
    switch (id) {
        case IDC_CEF_LIST:
            if (code == LBN_SELCHANGE) cef_show(d, s);
            return TRUE;
        case IDC_CEF_SPECIES:
            if (code == CBN_SELCHANGE) {
                efficiency_read(d, IDC_CEF_EFF, &s->efficiency, FILTER_CONSTANT_EFFICIENCY);
                cef_buttons(d, s);
            }
            return TRUE;
        case IDC_CEF_EFF:
            if (field_left(d, code)) efficiency_read(d, IDC_CEF_EFF, &s->efficiency, FILTER_CONSTANT_EFFICIENCY);
            return TRUE;
        case IDC_CEF_ADD: {
            Species* sp = cef_combo_species(d, s);
            if (!sp || filtered_species_find(w, sp) >= 0) return TRUE;
            efficiency_read(d, IDC_CEF_EFF, &s->efficiency, FILTER_CONSTANT_EFFICIENCY);
            cef_list_fill(d, s, filtered_species_insert(&w, sp, s->efficiency));
            return TRUE;
        }
        case IDC_CEF_REPLACE:
            if (sel < 0 || sel >= (int)w.entries.size() || w.entries[(size_t)sel].species != cef_combo_species(d, s))
                return TRUE;
            efficiency_read(d, IDC_CEF_EFF, &s->efficiency, FILTER_CONSTANT_EFFICIENCY);
            w.entries[(size_t)sel].efficiency = s->efficiency;
            cef_list_fill(d, s, sel);
            return TRUE;
        case IDC_CEF_DELETE:
            if (sel < 0) return TRUE;
            filtered_species_remove(&w, sel);
            cef_list_fill(d, s, 0);
            return TRUE;
        case IDOK:
            if (!dialog_fields_settle(d)) return TRUE;
            if (w.entries.empty()) {
                message_box("No filtered species.\nEither Cancel or define a filtered species.", "VOZORAR2",
                            BOX_OK | BOX_ICONEXCLAMATION);
                return TRUE;
            }
            project_modified = 1;
            element_dialog_end(d, 1);
            return TRUE;
        case IDCANCEL:
            element_dialog_end(d, 2);
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Simple Particle Filter Data

struct ParticleState {
    FilterParticleWork* w;
    float size, efficiency;  // the current point
    CurveChart c;
};

void particle_edits_show(HWND d, ParticleState* s) {
    value_show(d, IDC_PFD_SIZE, units_convert(s->size, 1, UNITS_LENGTH, s->w->size_unit));
    value_show(d, IDC_PFD_EFF, s->efficiency);
}

int point_index(const float* x, const float* y, int n, float px, float py) {
    for (int i = 0; i < n; i++)
        if (x[i] == px && y[i] == py) return i;
    return 0;
}

void particle_points_show(HWND d, ParticleState* s) {
    FilterParticleWork& w = *s->w;
    HWND list = item(d, IDC_PFD_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < w.count; i++) {
        char line[96];
        std::snprintf(line, sizeof line, "%10.3e %30.3f", (double)units_convert(w.size[i], 1, UNITS_LENGTH, w.size_unit),
                      (double)w.efficiency[i]);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    if (w.count) SendMessageA(list, LB_SETCURSEL, (WPARAM)point_index(w.size, w.efficiency, w.count, s->size, s->efficiency), 0);
    particle_edits_show(d, s);
    EnableWindow(item(d, IDC_PFD_ADD), w.count < FILTER_CURVE_POINTS_MAX);
    EnableWindow(item(d, IDC_PFD_DELETE), w.count > PARTICLE_POINTS_MIN);
}

void particle_plot(HWND d, ParticleState* s) {
    auto plot = std::make_unique<CsfPlot>();
    const bool enough = s->w->count >= PARTICLE_POINTS_MIN;
    const int failed = enough && filter_particle_plot(*s->w, plot.get());
    char title[64];
    std::snprintf(title, sizeof title, "Particle Mean Diameter [%s]", units_name(UNITS_LENGTH, s->w->size_unit));
    filter_curve_show(&s->c, item(d, IDC_FILTER_CHART), failed, enough && !failed, plot.get(), title, true);
}

void particle_init(HWND d, ParticleState* s) {
    FilterParticleWork& w = *s->w;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    s->size = w.count ? w.size[0] : 0.0f;
    s->efficiency = w.count ? w.efficiency[0] : 0.0f;
    points_sort_by_x(w.size, w.efficiency, w.count);
    curve_chart_open(d, IDC_PFD_LIST, IDC_FILTER_CHART, &s->c);
    units_combo_fill(item(d, IDC_PFD_SIZE_U), UNITS_LENGTH, units_names(UNITS_LENGTH), units_name(UNITS_LENGTH, w.size_unit));
    particle_points_show(d, s);
    particle_plot(d, s);
}

INT_PTR particle_command(HWND d, ParticleState* s, int id, int code) {
    FilterParticleWork& w = *s->w;
    switch (id) {
        case IDC_PFD_LIST:
            if (code == LBN_SELCHANGE) {
                int i = selection(d, IDC_PFD_LIST);
                if (i >= 0 && i < w.count) {
                    s->size = w.size[i], s->efficiency = w.efficiency[i];
                    particle_edits_show(d, s);
                }
            }
            return TRUE;
        case IDC_PFD_SIZE:
            if (field_left(d, code))
                value_read(d, id, &s->size, edge(FILTER_SIMPLE_PARTICLE, offsetof(FilterCurvePoint, x), false),
                           edge(FILTER_SIMPLE_PARTICLE, offsetof(FilterCurvePoint, x), true), UNITS_LENGTH,
                           w.size_unit);
            return TRUE;
        case IDC_PFD_EFF:
            if (field_left(d, code)) efficiency_read(d, id, &s->efficiency, FILTER_SIMPLE_PARTICLE);
            return TRUE;
        case IDC_PFD_SIZE_U:
            if (code == CBN_SELCHANGE) {
                LRESULT sel = SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0);
                if (sel == CB_ERR) return TRUE;
                w.size_unit = (int16_t)sel;
                particle_points_show(d, s);
                particle_plot(d, s);
            }
            return TRUE;
        case IDC_PFD_ADD:
            if (w.count >= FILTER_CURVE_POINTS_MAX) return TRUE;
            points_add(w.size, w.efficiency, &w.count, FILTER_CURVE_POINTS_MAX, s->size, s->efficiency);
            particle_points_show(d, s);
            particle_plot(d, s);
            return TRUE;
        case IDC_PFD_DELETE:
            if (curve_point_delete(d, IDC_PFD_LIST, w.size, w.efficiency, &w.count, PARTICLE_POINTS_MIN, &s->size,
                                   &s->efficiency)) {
                particle_points_show(d, s);
                particle_plot(d, s);
            }
            return TRUE;
        case IDOK:
        case IDCANCEL:
            return curve_dialog_close(d, &s->c, id == IDOK, filter_particle_accept, w);
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Simple Gaseous Filter Data

struct GaseousState {
    FilterGaseousParam p;
    float loading, efficiency;  // the current point
    float breakthrough;         // typed while the species has no curve: its row's first value
    CurveChart c;
};

int gaseous_row(HWND d, GaseousState* s) {
    return gaseous_row_of(*s->p.work, elmt_find_quiet(s->p.species, combo_choice(d, IDC_GF_SPECIES).c_str()));
}

void gaseous_points_show(HWND d, GaseousState* s) {
    const int row = gaseous_row(d, s);
    HWND list = item(d, IDC_GF_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if (row < 0) {
        s->loading = s->efficiency = s->breakthrough = 0;
        for (int id : {IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_BREAK}) value_show(d, id, 0);
        EnableWindow(item(d, IDC_GF_ADD), TRUE);
        EnableWindow(item(d, IDC_GF_DELETE), FALSE);
        return;
    }
    const GaseousRow& r = s->p.work->rows[(size_t)row];
    for (int i = 0; i < r.count; i++) {
        char line[96];
        std::snprintf(line, sizeof line, "%10.3e %30.3f", (double)r.loading[i], (double)r.efficiency[i]);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    if (r.count)
        SendMessageA(list, LB_SETCURSEL, (WPARAM)point_index(r.loading, r.efficiency, r.count, s->loading, s->efficiency), 0);
    value_show(d, IDC_GF_LOAD, s->loading);
    value_show(d, IDC_GF_EFF, s->efficiency);
    value_show(d, IDC_GF_BREAK, r.breakthrough);
    EnableWindow(item(d, IDC_GF_ADD), r.count < FILTER_CURVE_POINTS_MAX);
    EnableWindow(item(d, IDC_GF_DELETE), r.count > GASEOUS_POINTS_MIN);
}

void gaseous_plot(HWND d, GaseousState* s) {
    const int row = gaseous_row(d, s);
    auto plot = std::make_unique<CsfPlot>();
    const bool enough = row >= 0 && s->p.work->rows[(size_t)row].count >= GASEOUS_POINTS_MIN;
    const int failed = enough && filter_gaseous_plot(*s->p.work, row, plot.get());
    filter_curve_show(&s->c, item(d, IDC_FILTER_CHART), failed, enough && !failed, plot.get(),
                      "Relative Loading [Mass Species / Mass Filter]", false);
}

// The current point becomes the row's first (zeros without a row).
void gaseous_current_first(HWND d, GaseousState* s) {
    const int row = gaseous_row(d, s);
    s->loading = s->efficiency = 0;
    if (row < 0) return;
    GaseousRow& r = s->p.work->rows[(size_t)row];
    points_sort_by_x(r.loading, r.efficiency, r.count);
    if (r.count) s->loading = r.loading[0], s->efficiency = r.efficiency[0];
}

void gaseous_init(HWND d, GaseousState* s) {
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    HWND combo = item(d, IDC_GF_SPECIES);
    for (Species* sp = s->p.species; sp; sp = sp->next)
        if (sp->mdiam == 0.0f && sp->edens == 0.0f) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)sp->name);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    gaseous_current_first(d, s);
    curve_chart_open(d, IDC_GF_LIST, IDC_FILTER_CHART, &s->c);
    gaseous_points_show(d, s);
    gaseous_plot(d, s);
}

INT_PTR gaseous_command(HWND d, GaseousState* s, int id, int code) {
    FilterGaseousWork& w = *s->p.work;
    const int row = gaseous_row(d, s);
    switch (id) {
        case IDC_GF_SPECIES:
            if (code == CBN_SELCHANGE) {
                gaseous_current_first(d, s);
                gaseous_points_show(d, s);
                curve_chart_empty(&s->c.chart, item(d, IDC_FILTER_CHART), &s->c.data);
                gaseous_plot(d, s);
            }
            return TRUE;
        case IDC_GF_LIST:
            if (code == LBN_SELCHANGE && row >= 0) {
                const GaseousRow& r = w.rows[(size_t)row];
                int i = selection(d, IDC_GF_LIST);
                if (i >= 0 && i < r.count) {
                    s->loading = r.loading[i], s->efficiency = r.efficiency[i];
                    value_show(d, IDC_GF_LOAD, s->loading);
                    value_show(d, IDC_GF_EFF, s->efficiency);
                }
            }
            return TRUE;
        case IDC_GF_LOAD:
            if (field_left(d, code))
                value_read(d, id, &s->loading, edge(FILTER_SIMPLE_GASEOUS, offsetof(FilterCurvePoint, x), false),
                           edge(FILTER_SIMPLE_GASEOUS, offsetof(FilterCurvePoint, x), true));
            return TRUE;
        case IDC_GF_EFF:
            if (field_left(d, code)) efficiency_read(d, id, &s->efficiency, FILTER_SIMPLE_GASEOUS);
            return TRUE;
        case IDC_GF_BREAK:
            if (field_left(d, code))
                efficiency_read(d, id, row >= 0 ? &w.rows[(size_t)row].breakthrough : &s->breakthrough,
                                FILTER_SIMPLE_GASEOUS, offsetof(FilterCurvePoint, breakthrough));
            return TRUE;
        case IDC_GF_ADD: {
            Species* sp = elmt_find_quiet(s->p.species, combo_choice(d, IDC_GF_SPECIES).c_str());
            if (!sp) return TRUE;
            int r = row;
            if (r < 0) {
                r = gaseous_row_take(&w, sp);
                w.rows[(size_t)r].breakthrough = s->breakthrough;
            }
            GaseousRow& g = w.rows[(size_t)r];
            if (points_add(g.loading, g.efficiency, &g.count, FILTER_CURVE_POINTS_MAX, s->loading, s->efficiency) < 0)
                return TRUE;
            gaseous_points_show(d, s);
            gaseous_plot(d, s);
            return TRUE;
        }
        case IDC_GF_DELETE: {
            if (row < 0) return TRUE;
            GaseousRow& g = w.rows[(size_t)row];
            if (curve_point_delete(d, IDC_GF_LIST, g.loading, g.efficiency, &g.count, GASEOUS_POINTS_MIN, &s->loading,
                                   &s->efficiency)) {
                gaseous_points_show(d, s);
                gaseous_plot(d, s);
            }
            return TRUE;
        }
        case IDOK:
        case IDCANCEL:
            return curve_dialog_close(d, &s->c, id == IDOK, filter_gaseous_accept, w);
    }
    return FALSE;
}

struct CefDialog : DialogDefaults {
    using State = CefState;
    static State* make(LPARAM p) { return new State{*reinterpret_cast<const FilterEfficiencyParam*>(p), 0}; }
    static void init(HWND d, State* s) { cef_init(d, s); }
    static INT_PTR command(HWND d, State* s, int id, int code) { return cef_command(d, s, id, code); }
    static constexpr DWORD help = HELP_CEF;
};

struct ParticleDialog : DialogDefaults {
    using State = ParticleState;
    static State* make(LPARAM p) { return new State{reinterpret_cast<FilterParticleWork*>(p), 0, 0, {}}; }
    static void init(HWND d, State* s) { particle_init(d, s); }
    static void end(State* s) { curve_chart_close(&s->c); }
    static INT_PTR command(HWND d, State* s, int id, int code) { return particle_command(d, s, id, code); }
    static constexpr DWORD help = HELP_PARTICLE;
};

struct GaseousDialog : DialogDefaults {
    using State = GaseousState;
    static State* make(LPARAM p) { return new State{*reinterpret_cast<const FilterGaseousParam*>(p), 0, 0, 0, {}}; }
    static void init(HWND d, State* s) { gaseous_init(d, s); }
    static void end(State* s) { curve_chart_close(&s->c); }
    static INT_PTR command(HWND d, State* s, int id, int code) { return gaseous_command(d, s, id, code); }
    static constexpr DWORD help = HELP_GASEOUS;
};

}  // namespace

INT_PTR CALLBACK ConstantEfficiencyDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return dialog_with_state<CefDialog>(d, message, wparam, lparam);
}

INT_PTR CALLBACK ParticleFilterDataDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return dialog_with_state<ParticleDialog>(d, message, wparam, lparam);
}

INT_PTR CALLBACK GaseousFilterDataDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    return dialog_with_state<GaseousDialog>(d, message, wparam, lparam);
}

int filter_element_data_edit(HWND owner, FilterElement* e, Species* species) {
    chart_class_register();
    PoolBlock** pool = element_pool_select();
    switch (e->model) {
        case FILTER_CONSTANT_EFFICIENCY: {
            FilterEfficiencyWork work = filter_efficiency_work(static_cast<const FilterEfficiencyTable*>(e->data));
            FilterEfficiencyParam p{&work, species};
            if (element_dialog_box(IDD_FILTER_CEF_DATA, owner, ConstantEfficiencyDlgProc, (LPARAM)&p) != 1) return 0;
            e->data = filter_efficiency_store(work, pool);
            return 1;
        }
        case FILTER_SIMPLE_PARTICLE: {
            auto work = std::make_unique<FilterParticleWork>();
            filter_particle_work(static_cast<const FilterParticleCurve*>(e->data), work.get());
            if (element_dialog_box(IDD_FILTER_PF0_DATA, owner, ParticleFilterDataDlgProc, (LPARAM)work.get()) != 1)
                return 0;
            e->data = filter_particle_store(*work, pool);
            return 1;
        }
        case FILTER_SIMPLE_GASEOUS: {
            FilterGaseousWork work;
            filter_gaseous_work(static_cast<const FilterGaseousCurves*>(e->data), &work);
            FilterGaseousParam p{&work, species};
            if (element_dialog_box(IDD_FILTER_GF0_DATA, owner, GaseousFilterDataDlgProc, (LPARAM)&p) != 1) return 0;
            e->data = filter_gaseous_store(work, pool);
            return 1;
        }
        default:
            return 0;
    }
}
