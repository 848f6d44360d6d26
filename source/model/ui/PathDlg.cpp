#include <windows.h>

#include "model/ui/PathDlg.h"

#include <commctrl.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/FileCmdHooks.h"
#include "contaminants/Filter.h"
#include "shell/EditRules.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "elements/ui/LibDlg.h"
#include "model/Azimuth.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/ui/PageFields.h"
#include "model/Paths.h"
#include "model/ValueBounds.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

// ---------------------------------------------------------------------------------------------
// Airflow element summary

namespace {

struct SummaryLine {
    std::string label, value, unit;
};

class SummaryLines {
public:
    void heading(const char* label) { lines_.push_back({label, "", ""}); }
    // A value in the element's display unit of the category.
    void value(const char* label, float si, int category, int16_t unit) {
        lines_.push_back(
            {label, fmt_real(units_convert(si, 1, category, unit), 6), units_name(category, unit)});
    }
    // A value without a unit category, with an optional fixed unit text.
    void plain(const char* label, float v, const char* unit = "") {
        lines_.push_back({label, fmt_real(v, 6), unit});
    }
    void text(const char* label, const char* v) { lines_.push_back({label, v, ""}); }
    void count(const char* label, int n) {
        char t[16];
        std::snprintf(t, sizeof t, "%d", n);
        lines_.push_back({label, t, ""});
    }
    void fill(AfeSummary* out) const {
        size_t last_unit = 0;
        bool any_unit = false;
        for (size_t k = 0; k < lines_.size(); ++k)
            if (!lines_[k].unit.empty()) last_unit = k, any_unit = true;
        for (size_t k = 0; k < lines_.size(); ++k) {
            const char* sep = k + 1 < lines_.size() ? "\n" : "";
            out->labels += lines_[k].label + sep;
            out->values += lines_[k].value + sep;
            if (any_unit && k <= last_unit) out->units += lines_[k].unit + (k < last_unit ? "\n" : "");
        }
    }

private:
    std::vector<SummaryLine> lines_;
};

const char* const M3_PER_PA = "m\xB3/s/Pa^n";

void test_points(SummaryLines& s, float dp1, int16_t u_dp1, float f1, int16_t u_f1, float dp2, int16_t u_dp2,
                 float f2, int16_t u_f2) {
    s.heading("First data point:");
    s.value("   Pressure drop", dp1, UNITS_PRESSURE_DIFFERENCE, u_dp1);
    s.value("   Flow rate", f1, UNITS_MASS_FLOW_RATE, u_f1);
    s.heading("Second data point:");
    s.value("   Pressure drop", dp2, UNITS_PRESSURE_DIFFERENCE, u_dp2);
    s.value("   Flow rate", f2, UNITS_MASS_FLOW_RATE, u_f2);
}

void damper_lines(SummaryLines& s, const PlrDamperData* d, const char* unit) {
    s.heading("Delta P > 0");
    s.plain("   Coefficient (C)", d->head.coef, unit);
    s.plain("   Exponent (n)", d->head.expt);
    s.heading("Delta P < 0");
    s.plain("   Coefficient (C)", d->coef_neg, unit);
    s.plain("   Exponent (n)", d->expt_neg);
}

void summary_lines(const FlowElement* e, SummaryLines& s) {
    const void* data = e->data;
    if (!data) return;
    switch (e->type) {
        case FE_PLR_ORFC: {
            auto* d = static_cast<const PlrOrfcData*>(data);
            s.value("Cross sectional area", d->area, UNITS_AREA, d->unit_area);
            s.value("Hydraulic diameter", d->diameter, UNITS_LENGTH, d->unit_diameter);
            s.plain("Transition Reynolds number", d->reynolds);
            s.plain("Discharge coefficient", d->cd);
            s.plain("Flow exponent", d->head.expt);
            break;
        }
        case FE_PLR_LEAK1:
        case FE_PLR_LEAK2:
        case FE_PLR_LEAK3: {
            auto* d = static_cast<const PlrLeakData*>(data);
            if (e->type == FE_PLR_LEAK1)
                s.value("Leakage area per item", d->area_item, UNITS_AREA, d->unit_item);
            else if (e->type == FE_PLR_LEAK2)
                s.value("Leakage area per unit length", d->area_length, UNITS_PER_UNIT_LENGTH,
                        d->unit_length);
            else
                s.value("Leakage area per unit area", d->area_area, UNITS_PER_UNIT_AREA, d->unit_area);
            s.heading("Reference parameters:");
            s.value("   Pressure drop", d->dp_ref, UNITS_PRESSURE, d->unit_dp);
            s.plain("   Discharge coefficient", d->cd);
            s.plain("   Flow exponent", d->head.expt);
            break;
        }
        case FE_PLR_CONN: {
            auto* d = static_cast<const PlrConnData*>(data);
            s.value("Flow area", d->area, UNITS_AREA, d->unit_area);
            s.plain("Flow coefficient", d->cd);
            s.plain("Flow exponent", d->head.expt);
            break;
        }
        case FE_PLR_QCN:
        case FE_PLR_FCN: {
            auto* d = static_cast<const PlrData*>(data);
            s.plain("Flow coefficient (C)", d->coef, e->type == FE_PLR_QCN ? M3_PER_PA : "kq/s/Pa^n");
            s.plain("Flow exponent (n)", d->expt);
            break;
        }
        case FE_PLR_TEST1: {
            auto* d = static_cast<const PlrTest1Data*>(data);
            s.value("Pressure drop", d->dp, UNITS_PRESSURE_DIFFERENCE, d->unit_dp);
            s.value("Flow rate", d->flow, UNITS_MASS_FLOW_RATE, d->unit_flow);
            s.plain("Flow exponent", d->head.expt);
            break;
        }
        case FE_PLR_TEST2: {
            auto* d = static_cast<const PlrTest2Data*>(data);
            test_points(s, d->dp1, d->unit_dp1, d->flow1, d->unit_flow1, d->dp2, d->unit_dp2, d->flow2,
                        d->unit_flow2);
            s.plain("Flow exponent", d->head.expt);
            break;
        }
        case FE_PLR_CRACK: {
            auto* d = static_cast<const PlrCrackData*>(data);
            s.value("Crack length", d->length, UNITS_LENGTH, d->unit_length);
            s.value("Crack width", d->width, UNITS_LENGTH, d->unit_width);
            s.plain("Flow exponent", d->head.expt);
            break;
        }
        case FE_PLR_STAIR: {
            auto* d = static_cast<const PlrStairData*>(data);
            s.value("Distance between levels", d->height, UNITS_LENGTH, d->unit_height);
            s.value("Cross-sectional area", d->area, UNITS_AREA, d->unit_area);
            s.plain("Density of people", d->density, "pers/m\xB2");
            s.text("Type of stair treads", d->treads ? "open" : "closed");
            s.plain("Flow exponent", d->head.expt);
            break;
        }
        case FE_PLR_SHAFT: {
            auto* d = static_cast<const PlrShaftData*>(data);
            s.value("Distance between levels", d->height, UNITS_LENGTH, d->unit_height);
            s.value("Cross-sectional area", d->area, UNITS_AREA, d->unit_area);
            s.value("Perimeter", d->perimeter, UNITS_LENGTH, d->unit_perimeter);
            s.value("Roughness", d->roughness, UNITS_LENGTH, d->unit_roughness);
            s.plain("Flow exponent", d->head.expt);
            break;
        }
        case FE_PLR_BDQ:
            damper_lines(s, static_cast<const PlrDamperData*>(data), M3_PER_PA);
            break;
        case FE_PLR_BDF:
            damper_lines(s, static_cast<const PlrDamperData*>(data), "kg/s/Pa^n");
            break;
        case FE_QFR_QAB:
        case FE_QFR_FAB: {
            auto* d = static_cast<const QfrData*>(data);
            s.plain("Coefficient (a)", d->a);
            s.plain("Coefficient (b)", d->b);
            break;
        }
        case FE_QFR_CRACK: {
            auto* d = static_cast<const QfrCrackData*>(data);
            s.value("Crack length", d->length, UNITS_LENGTH, d->unit_length);
            s.value("Crack width", d->width, UNITS_LENGTH, d->unit_width);
            s.value("Crack depth", d->depth, UNITS_LENGTH, d->unit_depth);
            s.count("Number of bends", d->bends);
            s.plain("Coefficient (a)", d->a);
            s.plain("Coefficient (b)", d->b);
            break;
        }
        case FE_QFR_TEST2: {
            auto* d = static_cast<const QfrTest2Data*>(data);
            test_points(s, d->dp1, d->unit_dp1, d->flow1, d->unit_flow1, d->dp2, d->unit_dp2, d->flow2,
                        d->unit_flow2);
            s.plain("Coefficient (a)", d->a);
            s.plain("Coefficient (b)", d->b);
            break;
        }
        case FE_DOR_DOOR: {
            auto* d = static_cast<const DorData*>(data);
            s.value("Height", d->height, UNITS_LENGTH, d->unit_height);
            s.value("Width", d->width, UNITS_LENGTH, d->unit_width);
            s.value("Minimum delta T for 2-way flow", d->dt_min, UNITS_TEMPERATURE_DIFFERENCE, d->unit_dt);
            s.plain("Discharge coefficient", d->cd);
            s.plain("Exponent", d->head.expt);
            break;
        }
        case FE_DOR_PL2: {
            auto* d = static_cast<const DorPl2Data*>(data);
            s.value("Height", d->height, UNITS_LENGTH, d->unit_height);
            s.value("Width", d->width, UNITS_LENGTH, d->unit_width);
            s.value("Distance above/below midpoint", d->height2, UNITS_LENGTH, d->unit_height);
            s.plain("Discharge coefficient", d->cd);
            s.plain("Flow coefficient", d->head.coef);
            s.plain("Exponent", d->head.expt);
            break;
        }
        case FE_FAN_CMF:
        case FE_FAN_CVF: {
            auto* d = static_cast<const ForcedFlowData*>(data);
            s.value("Design maximum flow rate", d->flow,
                    e->type == FE_FAN_CMF ? UNITS_MASS_FLOW_RATE : UNITS_VOLUMETRIC_FLOW_RATE, d->unit);
            break;
        }
        case FE_FAN_FAN: {
            auto* d = static_cast<const FanData*>(data);
            s.heading("Fan off conditions:");
            s.plain("   Cut-off ratio", d->cutoff);
            s.value("   Equivelent orifice area", d->area, UNITS_AREA, d->unit_area);
            char label[64];
            std::snprintf(label, sizeof label, "Fan performance data (%2d pts)", (int)d->count);
            s.heading(label);
            const int n = d->count < 0 ? 0 : d->count > (int)FAN_POINTS ? (int)FAN_POINTS : d->count;
            for (int i = 0; i < n; ++i) {
                std::snprintf(label, sizeof label, "   Flow Rate[%2d]", i);
                s.value(label, d->flow[i], UNITS_MASS_FLOW_RATE, d->unit_flow[i]);
                std::snprintf(label, sizeof label, "   Pressure Rise[%2d]", i);
                s.value(label, d->pressure[i], UNITS_PRESSURE_DIFFERENCE, d->unit_pressure[i]);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

AfeSummary afe_summary(const FlowElement* element) {
    AfeSummary out;
    if (!element) return out;
    if (element->type < 0 || element->type > FE_SUP_AFE) {
        out.type = "INVALID TYPE";
        out.columns = false;
        return out;
    }
    if (element->type == FE_SUP_AFE) {
        out.type = "Super Airflow Element";
        return out;
    }
    out.type = flow_element_type_text(element->type);
    out.formula = flow_element_formula_text(element->type);
    SummaryLines lines;
    summary_lines(element, lines);
    lines.fill(&out);
    return out;
}

int afe_summary_show(HWND page, const FlowPath* path) {
    const AfeSummary s = afe_summary(path ? path->element : nullptr);
    SetDlgItemTextA(page, IDC_PE_TYPE, s.type.c_str());
    SetDlgItemTextA(page, IDC_PE_FORMULA, s.formula.c_str());
    if (s.columns) {
        SetDlgItemTextA(page, IDC_PE_LABELS, s.labels.c_str());
        SetDlgItemTextA(page, IDC_PE_VALUES, s.values.c_str());
        SetDlgItemTextA(page, IDC_PE_UNITS, s.units.c_str());
    }
    return 1;
}

int path_row_picture(uint8_t orientation, int row) {
    // Row 1 runs from the zone left of or below the path to the other one.
    if (orientation == ORIENT_RIGHT || orientation == ORIENT_LEFT)
        return row == 1 ? IDB_ARROW_RIGHT : IDB_ARROW_LEFT;
    return row == 1 ? IDB_ARROW_UP : IDB_ARROW_DOWN;
}

// ---------------------------------------------------------------------------------------------
// Sheet

namespace {

constexpr DWORD HELP_ELEMENT = 1108, HELP_FILTER = 1109, HELP_DATA = 1110, HELP_WIND = 1111;

FlowPath* path = nullptr;
int* sheet_ok = nullptr;

// Filter and Schedule page: the filter the path had when the page opened, and whether the
// user deleted it (freed only on OK).
Filter* filter_at_open = nullptr;
bool filter_at_open_deleted = false;

// Flow Path page values.
int16_t mult_category = UNITS_DIMENSIONLESS;
int16_t mult_unit = 0;
int16_t none_unit = 0;
PageFields data_fields;

// Wind Pressure page.
WindPageData wind{};
int wind_option = WIND_OPTION_NONE;
PageFields wind_fields;

HINSTANCE instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }

void send_selchange(HWND page, int id) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

void number_show(HWND page, int id) { SetDlgItemTextA(page, id, fmt_long(path->number)); }

void applied(HWND page) {
    project_modified = 1;
    if (sheet_ok) *sheet_ok = 1;
    page_result(page, PSNRET_NOERROR);
}

bool two_way(const FlowElement* e) { return e && (e->type == FE_DOR_DOOR || e->type == FE_DOR_PL2); }

bool floor_path(const FlowPath* p) { return p->orientation == ORIENT_RISE || p->orientation == ORIENT_SINK; }

float half_level_height() { return level_current ? level_current->delHt / 2.0f : 0.0f; }

// ---------------------------------------------------------------------------------------------
// Flow Element

void element_combo_fill(HWND page) {
    HWND combo = GetDlgItem(page, IDC_PE_NAME);
    combo_fill_named_list(combo, afe_list, path->element ? path->element->name : placeholder_required, 0);
}

void element_show(HWND page) {
    SetDlgItemTextA(page, IDC_PE_DESC, path->element ? path->element->description : " ");
    page_enable(page, IDC_PE_EDIT, path->element != nullptr);
    afe_summary_show(page, path);
}

void element_init(HWND page) {
    page_sheet_place(page);
    number_show(page, IDC_PE_NUMBER);
    element_combo_fill(page);
    element_show(page);
}

void element_chosen(HWND page) {
    path->element = page_combo_record(page, IDC_PE_NAME, afe_list);
    if (path->element && path->number == 0) {
        if (two_way(path->element))
            path->relHt = 0.0f;
        else if (!floor_path(path))
            path->relHt = half_level_height();
    }
    if (path->element) {
        SetDlgItemTextA(page, IDC_PE_DESC, path->element->description);
        page_enable(page, IDC_PE_EDIT, true);
    } else {
        SetDlgItemTextA(page, IDC_PE_DESC, "");
        page_enable(page, IDC_PE_EDIT, false);
    }
    afe_summary_show(page, path);
}

void element_command(HWND page, int id, int code) {
    switch (id) {
        case IDC_PE_NAME:
            if (code == CBN_SELCHANGE) element_chosen(page);
            break;
        case IDC_PE_EDIT: {
            FlowElement* e = page_combo_record(page, IDC_PE_NAME, afe_list);
            if (!e) break;
            afe_edit(page, e);
            combo_fill_named_list(GetDlgItem(page, IDC_PE_NAME), afe_list, e->name, 0);
            send_selchange(page, IDC_PE_NAME);
            break;
        }
        case IDC_PE_NEW: {
            library_manager_setup(4, UNITS_DIMENSIONLESS, 0);
            FlowElement* e = afe_new(page);
            if (!e) break;
            if (two_way(e)) path->relHt = 0.0f;
            combo_fill_named_list(GetDlgItem(page, IDC_PE_NAME), afe_list, e->name, 0);
            send_selchange(page, IDC_PE_NAME);
            break;
        }
        case IDC_PE_LIBRARY: {
            library_manager_setup(4, UNITS_DIMENSIONLESS, 0);
            if (Elmt* pick = library_manager_dialog(page))
                path->element = reinterpret_cast<FlowElement*>(pick);
            library_reference_keep(afe_list, &path->element);
            combo_fill_named_list(GetDlgItem(page, IDC_PE_NAME), afe_list,
                                  path->element ? path->element->name : placeholder_required, 0);
            send_selchange(page, IDC_PE_NAME);
            break;
        }
    }
}

bool element_leave(HWND) {
    if (path->element) return true;
    message_box(
        "A Name must be selected. You can do one of the following:\n1) Select from the Name drop-down "
        "list,\n2) Create a new element by clicking the 'New Element' button, or\n3) CANCEL",
        "VOZORAR2", BOX_OK | BOX_ICONSTOP);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Filter and Schedule

void filter_group_show(HWND page) {
    const Filter* f = path->filter;
    const FilterElement* e = f ? f->element : nullptr;
    SetDlgItemTextA(page, IDC_PF_FILTER, f ? "Edit Filter" : "New Filter");
    SetDlgItemTextA(page, IDC_PF_FILTER_DESC, e ? e->description : "");
    SetDlgItemTextA(page, IDC_PF_FILTER_NAME, f ? (e ? e->name : "") : "<none>");
    page_enable(page, IDC_PF_DELETE, f != nullptr);
}

void path_schedule_show(HWND page) { week_schedule_selector_show(page, path->schedule, UNITS_DIMENSIONLESS); }

void filter_init(HWND page) {
    number_show(page, IDC_PF_NUMBER);
    filter_at_open = path->filter;
    filter_at_open_deleted = false;
    filter_group_show(page);
    path_schedule_show(page);
}

// "Delete Filter": the filter the path came with is only marked, so that Cancel keeps it; one
// made on this page belongs to nothing else and goes at once.
void filter_delete_marked(HWND page) {
    if (!path->filter) return;
    if (message_box("Delete this filter?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES) return;
    if (path->filter == filter_at_open)
        filter_at_open_deleted = true;
    else
        filter_free(path->filter->number);
    path->filter = nullptr;
    filter_group_show(page);
    SetFocus(GetDlgItem(page, IDC_PF_FILTER));
}

void filter_command(HWND page, int id, int code) {
    switch (id) {
        case IDC_PF_FILTER:
            if (path->filter) {
                filter_edit(page, path->filter);
            } else if (Filter* f = filter_new(page)) {
                path->filter = f;
            }
            filter_group_show(page);
            break;
        case IDC_PF_DELETE:
            filter_delete_marked(page);
            break;
        case IDC_PF_SCHEDULE:
            if (code == CBN_SELCHANGE) {
                path->schedule = page_combo_record(page, id, week_schedule_list);
                path_schedule_show(page);
            }
            break;
        case IDC_PF_SCHEDULE_EDIT:
            if (WeekSchedule* s = page_combo_record(page, IDC_PF_SCHEDULE, week_schedule_list))
                week_schedule_edit(page, s);
            path_schedule_show(page);
            break;
        case IDC_PF_SCHEDULE_NEW:
            library_manager_setup(2, UNITS_DIMENSIONLESS, 0);
            if (WeekSchedule* s = week_schedule_new(page)) path->schedule = s;
            path_schedule_show(page);
            break;
        case IDC_PF_SCHEDULE_LIBRARY:
            library_manager_setup(2, UNITS_DIMENSIONLESS, 0);
            if (Elmt* pick = library_manager_dialog(page))
                path->schedule = reinterpret_cast<WeekSchedule*>(pick);
            library_reference_keep(week_schedule_list, &path->schedule);
            path_schedule_show(page);
            send_selchange(page, IDC_PF_SCHEDULE);
            break;
    }
}

void filter_apply() {
    if (filter_at_open_deleted && filter_unless_released(filter_at_open)) {
        filter_free(filter_at_open->number);
        data_changed = 1;
    }
    filter_at_open = nullptr;
    filter_at_open_deleted = false;
}

// Cancel: a filter made on this page goes again; the one the path came with stays.
void filter_reset() {
    if (path->filter && path->filter != filter_at_open) filter_free(path->filter->number);
    path->filter = filter_at_open;
    filter_at_open = nullptr;
    filter_at_open_deleted = false;
}

// ---------------------------------------------------------------------------------------------
// Flow Path

const char* zone_text(const Zone* z) {
    if (z == &ambient_zone) return "Ambt";
    if (!z || z->number < 1) return "?";
    return z->name;
}

void picture_set(HWND page, int id, int bitmap) {
    HANDLE image = LoadImageA(instance(), MAKEINTRESOURCEA(bitmap), IMAGE_BITMAP, 0, 0, 0);
    HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
        SendDlgItemMessageA(page, id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)));
    if (old) DeleteObject(old);
}

void pictures_free(HWND page) {
    for (int id : {IDC_PD_ROW1_PICTURE, IDC_PD_ROW2_PICTURE}) {
        HGDIOBJ old = reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(page, id, STM_GETIMAGE, IMAGE_BITMAP, 0));
        if (old) DeleteObject(old);
    }
}

int limit_kind() {
    if (path->flags & PATH_PRESSURE_LIMITS) return IDC_PD_LIMIT_PRESSURE;
    if (path->flags & PATH_FLOW_LIMITS) return IDC_PD_LIMIT_FLOW;
    return IDC_PD_LIMIT_NONE;
}

// Limit fields and their combos for the path's limit kind.
void limits_show(HWND page) {
    const int kind = limit_kind();
    page_check(page, IDC_PD_LIMIT_NONE, kind == IDC_PD_LIMIT_NONE);
    page_check(page, IDC_PD_LIMIT_PRESSURE, kind == IDC_PD_LIMIT_PRESSURE);
    page_check(page, IDC_PD_LIMIT_FLOW, kind == IDC_PD_LIMIT_FLOW);
    int16_t category = UNITS_PRESSURE_DIFFERENCE;
    int16_t* unit = &none_unit;
    if (kind == IDC_PD_LIMIT_PRESSURE) unit = &path->unit_pressure;
    if (kind == IDC_PD_LIMIT_FLOW) category = UNITS_MASS_FLOW_RATE, unit = &path->unit_flow;
    for (int id : {IDC_PD_MAX, IDC_PD_MIN}) {
        PageField* f = page_field_find(&data_fields, id);
        f->category = category;
        f->unit = unit;
    }
    page_units_combo(page, IDC_PD_MAX_UNITS, category, *unit);
    page_units_combo(page, IDC_PD_MIN_UNITS, category, *unit);
    if (kind == IDC_PD_LIMIT_NONE) {
        edit_show_na(GetDlgItem(page, IDC_PD_MAX), 1);
        edit_show_na(GetDlgItem(page, IDC_PD_MIN), 1);
    } else {
        page_field_show(page, &data_fields, IDC_PD_MAX);
        page_field_show(page, &data_fields, IDC_PD_MIN);
    }
    page_enable(page, IDC_PD_MAX_UNITS, kind != IDC_PD_LIMIT_NONE);
    page_enable(page, IDC_PD_MIN_UNITS, kind != IDC_PD_LIMIT_NONE);
}

void multiplier_show(HWND page) {
    const int type = path->element ? path->element->type : -1;
    const char* label = "Multiplier:";
    mult_category = UNITS_DIMENSIONLESS;
    if (type == FE_PLR_LEAK2) label = "Total length:", mult_category = UNITS_LENGTH;
    if (type == FE_PLR_LEAK3) label = "Total area:", mult_category = UNITS_AREA;
    if (mult_category != UNITS_DIMENSIONLESS) mult_unit = default_units;
    SetDlgItemTextA(page, IDC_PD_MULT_LABEL, label);
    page_field_find(&data_fields, IDC_PD_MULT)->category = mult_category;
    ShowWindow(GetDlgItem(page, IDC_PD_MULT_UNITS), mult_category != UNITS_DIMENSIONLESS ? SW_SHOW : SW_HIDE);
    page_units_combo(page, IDC_PD_MULT_UNITS, mult_category, mult_unit);
    page_field_show(page, &data_fields, IDC_PD_MULT);
}

// The direction radios as the record holds it, one checked.
void direction_show(HWND page) {
    const bool reversed = path->orientation >= ORIENT_DOWN;
    page_check(page, IDC_PD_ROW1, !reversed);
    page_check(page, IDC_PD_ROW2, reversed);
}

void data_show(HWND page) {
    if (log_file) std::fputs("PathDataDlgProc - WM_INITDIALOG\n", log_file);
    mult_category = UNITS_DIMENSIONLESS;
    mult_unit = default_units;
    none_unit = default_units;
    const float none = EDIT_NO_LIMIT;
    data_fields = PageFields{};
    data_fields.fields = {
        {IDC_PD_ELEVATION, &path->relHt, UNITS_LENGTH, &path->unit_relHt, none, none},
        {IDC_PD_MULT, &path->mult, UNITS_DIMENSIONLESS, &mult_unit,
         value_bound_least(BOUND_PATH, offsetof(FlowPath, mult), none), none},
        {IDC_PD_MAX, &path->Xmax, UNITS_PRESSURE_DIFFERENCE, &path->unit_pressure, none, none},
        {IDC_PD_MIN, &path->Xmin, UNITS_PRESSURE_DIFFERENCE, &path->unit_pressure, none, none},
        {IDC_PD_X, &path->X, UNITS_LENGTH, &path->unit_xy, none, none},
        {IDC_PD_Y, &path->Y, UNITS_LENGTH, &path->unit_xy, none, none},
    };
    // A is the zone below, left of, or on the level below the path.
    const bool reversed = path->orientation >= ORIENT_DOWN;
    const Zone* a = reversed ? path->to_zone : path->from_zone;
    const Zone* b = reversed ? path->from_zone : path->to_zone;
    SetDlgItemTextA(page, IDC_PD_ROW1_FROM, zone_text(a));
    SetDlgItemTextA(page, IDC_PD_ROW1_TO, zone_text(b));
    SetDlgItemTextA(page, IDC_PD_ROW2_FROM, zone_text(b));
    SetDlgItemTextA(page, IDC_PD_ROW2_TO, zone_text(a));
    picture_set(page, IDC_PD_ROW1_PICTURE, path_row_picture(path->orientation, 1));
    picture_set(page, IDC_PD_ROW2_PICTURE, path_row_picture(path->orientation, 2));
    direction_show(page);
    number_show(page, IDC_PD_NUMBER);
    page_field_show(page, &data_fields, IDC_PD_ELEVATION);
    multiplier_show(page);
    limits_show(page);
    page_field_show(page, &data_fields, IDC_PD_X);
    page_field_show(page, &data_fields, IDC_PD_Y);
    page_units_combo(page, IDC_PD_ELEVATION_UNITS, UNITS_LENGTH, path->unit_relHt);
    page_units_combo(page, IDC_PD_XY_UNITS, UNITS_LENGTH, path->unit_xy);
    page_fields_snapshot(page, &data_fields);
}

void direction_set(HWND page, bool row1) {
    if (row1 && path->orientation >= ORIENT_DOWN) path->orientation = (uint8_t)(path->orientation - 3);
    if (!row1 && path->orientation >= ORIENT_UP && path->orientation <= ORIENT_RISE)
        path->orientation = (uint8_t)(path->orientation + 3);
    path_link_zones(path, cursor_row, cursor_col);
    path_set_icon_variant(path);
    direction_show(page);
}

void data_command(HWND page, int id, int code) {
    switch (id) {
        case IDC_PD_LIMIT_NONE:
            path->flags &= (uint16_t) ~(PATH_PRESSURE_LIMITS | PATH_FLOW_LIMITS);
            limits_show(page);
            return;
        case IDC_PD_LIMIT_PRESSURE:
            path->flags = (uint16_t)((path->flags & ~PATH_FLOW_LIMITS) | PATH_PRESSURE_LIMITS);
            limits_show(page);
            return;
        case IDC_PD_LIMIT_FLOW:
            path->flags = (uint16_t)((path->flags & ~PATH_PRESSURE_LIMITS) | PATH_FLOW_LIMITS);
            limits_show(page);
            return;
        case IDC_PD_ROW1:
        case IDC_PD_ROW2:
            direction_set(page, id == IDC_PD_ROW1);
            return;
        case IDC_PD_ELEVATION_UNITS:
        case IDC_PD_MULT_UNITS:
        case IDC_PD_MAX_UNITS:
        case IDC_PD_MIN_UNITS:
        case IDC_PD_XY_UNITS: {
            if (code != CBN_SELCHANGE) return;
            const int16_t sel = page_combo_selection(page, id);
            if (sel < 0) return;
            if (id == IDC_PD_ELEVATION_UNITS)
                page_units_field_show(page, &data_fields, id, IDC_PD_ELEVATION, sel);
            if (id == IDC_PD_MULT_UNITS) page_units_field_show(page, &data_fields, id, IDC_PD_MULT, sel);
            if (id == IDC_PD_MAX_UNITS || id == IDC_PD_MIN_UNITS) {
                if (limit_kind() == IDC_PD_LIMIT_NONE) return;
                page_units_field_show(page, &data_fields, id, IDC_PD_MAX, sel);
                page_units_field_show(page, &data_fields, id, IDC_PD_MIN, sel);
                const int other = id == IDC_PD_MAX_UNITS ? IDC_PD_MIN_UNITS : IDC_PD_MAX_UNITS;
                SendDlgItemMessageA(page, other, CB_SETCURSEL, (WPARAM)sel, 0);
            }
            if (id == IDC_PD_XY_UNITS) {
                page_units_field_show(page, &data_fields, id, IDC_PD_X, sel);
                page_units_field_show(page, &data_fields, id, IDC_PD_Y, sel);
            }
            return;
        }
    }
    if (field_left(page, code)) page_field_read(page, &data_fields, id);
}

bool data_leave(HWND page) { return page_fields_settle(page, &data_fields) == 0; }

// ---------------------------------------------------------------------------------------------
// Wind Pressure

constexpr int WIND_VALUE_CONTROLS[8] = {IDC_PW_PRESSURE,    IDC_PW_PRESSURE_UNITS, IDC_PW_MODIFIER,
                                        IDC_PW_AZIMUTH,     IDC_PW_PROFILE,        IDC_PW_PROFILE_EDIT,
                                        IDC_PW_PROFILE_NEW, IDC_PW_PROFILE_LIBRARY};
constexpr int WIND_OPTION_RADIOS[3] = {IDC_PW_NONE, IDC_PW_CONSTANT, IDC_PW_VARIABLE};

void wind_fields_set(WindPageData* data) {
    static int16_t dimensionless = 0;
    const float none = EDIT_NO_LIMIT;
    // The azimuth is kept in degrees.
    wind_fields.fields = {
        {IDC_PW_PRESSURE, &data->wPset, UNITS_PRESSURE_DIFFERENCE, &data->unit, none, none},
        {IDC_PW_MODIFIER, &data->wPmod, UNITS_DIMENSIONLESS, &dimensionless, none, none},
        {IDC_PW_AZIMUTH, &data->wazm, UNITS_DIMENSIONLESS, &dimensionless, 0.0f, 360.0f},
    };
}

void wind_path_write() {
    path->wPset = wind.wPset;
    path->wPmod = wind.wPmod;
    path->wazm = wind.wazm;
    path->unit_pressure = wind.unit;
}

void wind_init(HWND page) {
    number_show(page, IDC_PW_NUMBER);
    wind = WindPageData{};
    wind.wind = (path->flags & PATH_WIND) ? 1 : 0;
    wind.profile = path->wind_profile;
    wind.wPmod = path->wPmod;
    wind.wPset = path->wPset;
    wind.wazm = path->wazm;
    wind.orientation = path->orientation;
    wind.unit = path->unit_pressure;
    const bool ambient = path->from_zone == &ambient_zone || path->to_zone == &ambient_zone;
    int option = WIND_OPTION_NONE;
    if (ambient && wind.wind) option = wind.profile ? WIND_OPTION_VARIABLE : WIND_OPTION_CONSTANT;
    wind_fields = PageFields{};
    wind_fields_set(&wind);
    wind_option = wind_pressure_page_update(page, option, &wind);
    page_units_combo(page, IDC_PW_PRESSURE_UNITS, UNITS_PRESSURE_DIFFERENCE, wind.unit);
    page_fields_snapshot(page, &wind_fields);
}

void wind_option_set(HWND page, int option) {
    if (option == wind_option) return;
    if (option == WIND_OPTION_NONE) {
        wind.wind = 0;
        wind.wPmod = 0.0f;
        wind.profile = nullptr;
        wind_option = wind_pressure_page_update(page, option, &wind);
        path->flags &= (uint16_t)~PATH_WIND;
        path->wind_profile = nullptr;
        path->wPmod = 0.0f;
    } else if (option == WIND_OPTION_CONSTANT) {
        wind.wind = 1;
        wind.profile = nullptr;
        wind_option = wind_pressure_page_update(page, option, &wind);
        path->flags |= PATH_WIND;
        path->wind_profile = nullptr;
    } else {
        wind.wPmod = wind_speed_modifier_default;
        wind_option = wind_pressure_page_update(page, option, &wind);
        wind.wind = 1;
        path->flags |= PATH_WIND;
        path->wind_profile = wind.profile;
        path->wPmod = wind.wPmod;
        path->wazm = wind.wazm;
    }
}

void wind_profile_refill(HWND page, const WindProfile* selected) {
    combo_fill_named_list(GetDlgItem(page, IDC_PW_PROFILE), wind_profile_list,
                          selected ? selected->name : placeholder_required, 0);
}

void wind_read(HWND page, int id) {
    page_field_read(page, &wind_fields, id);
    wind_path_write();
}

void wind_command(HWND page, int id, int code) {
    switch (id) {
        case IDC_PW_NONE:
            wind_option_set(page, WIND_OPTION_NONE);
            return;
        case IDC_PW_CONSTANT:
            wind_option_set(page, WIND_OPTION_CONSTANT);
            return;
        case IDC_PW_VARIABLE:
            wind_option_set(page, WIND_OPTION_VARIABLE);
            return;
        case IDC_PW_PRESSURE:
        case IDC_PW_MODIFIER:
        case IDC_PW_AZIMUTH:
            if (field_left(page, code)) wind_read(page, id);
            return;
        case IDC_PW_PRESSURE_UNITS:
            if (code == CBN_SELCHANGE) {
                const int16_t sel = page_combo_selection(page, id);
                if (sel >= 0) page_units_field_show(page, &wind_fields, id, IDC_PW_PRESSURE, sel);
                path->unit_pressure = wind.unit;
            }
            return;
        case IDC_PW_PROFILE:
            if (code == CBN_SELCHANGE) {
                WindProfile* p = page_combo_record(page, id, wind_profile_list);
                wind.profile = p;
                path->wind_profile = p;
                wind_option = wind_pressure_page_update(page, wind_option, &wind);
            }
            return;
        case IDC_PW_PROFILE_EDIT:
            if (WindProfile* p = page_combo_record(page, IDC_PW_PROFILE, wind_profile_list)) {
                wind_profile_edit(page, p);
                wind_profile_refill(page, p);
            }
            wind_option = wind_pressure_page_update(page, wind_option, &wind);
            return;
        case IDC_PW_PROFILE_NEW:
            if (WindProfile* p = wind_profile_new(page)) {
                wind_profile_refill(page, p);
                send_selchange(page, IDC_PW_PROFILE);
                path->wind_profile = p;
            }
            wind_option = wind_pressure_page_update(page, wind_option, &wind);
            return;
        case IDC_PW_PROFILE_LIBRARY: {
            library_manager_setup(3, UNITS_DIMENSIONLESS, 0);
            if (Elmt* pick = library_manager_dialog(page))
                path->wind_profile = reinterpret_cast<WindProfile*>(pick);
            library_reference_keep(wind_profile_list, &path->wind_profile);
            combo_fill_named_list(GetDlgItem(page, IDC_PW_PROFILE), wind_profile_list,
                                  path->wind_profile ? path->wind_profile->name : placeholder_none, 1);
            send_selchange(page, IDC_PW_PROFILE);
            return;
        }
    }
}

bool wind_leave(HWND page) {
    const int refused = page_fields_settle(page, &wind_fields);
    wind_path_write();
    if (refused) return false;
    if (IsDlgButtonChecked(page, IDC_PW_VARIABLE) == BST_CHECKED && !path->wind_profile) {
        message_box(
            "The variable wind pressure option requires that a wind pressure profile be selected.\nYou "
            "can do one of the following:\n1) Select from the Name drop-down list,\n2) Create a new "
            "profile by clicking the 'New Profile' button,\n3) Select constant wind pressure, or\n4) "
            "CANCEL",
            "VOZORAR2", BOX_OK | BOX_ICONSTOP);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

UINT CALLBACK PathPageCallback(HWND, UINT, PROPSHEETPAGEA*) { return 1; }

bool wind_page_wanted(const FlowPath* p) {
    return p->from_zone == &ambient_zone || p->to_zone == &ambient_zone || wind_pages_always;
}

INT_PTR sheet_run(HWND parent, FlowPath* p, int page_count, bool modeless) {
    const PageSheetDef defs[4] = {{IDD_PATH_ELEMENT, PathElementPageProc},
                                  {IDD_PATH_FILTER, PathFilterPageProc},
                                  {IDD_PATH_DATA, PathDataDlgProc},
                                  {IDD_PATH_WIND, PathWindPageProc}};
    path = p;
    filter_at_open = p->filter;
    filter_at_open_deleted = false;
    int count = page_count < 1 ? 1 : page_count > 4 ? 4 : page_count;
    // The wind page only for a path that touches ambient, unless every path shows it.
    if (count == 4 && !wind_page_wanted(p)) count = 3;
    return page_sheet_run(parent, "Airflow Path Properties", defs, count, 0, PathPageCallback, modeless);
}

bool sheet_hook(void* parent, FlowPath* p, int pages) {
    return path_property_sheet(static_cast<HWND>(parent), p, pages) != 0;
}

}  // namespace

int wind_pressure_page_update(HWND page, int option, WindPageData* data) {
    float azimuth = data->wazm;
    const WindProfile* shown = data->profile;
    const bool from_wpc = wpc_use_pressures != 0;
    for (int id : WIND_VALUE_CONTROLS) page_enable(page, id, !from_wpc);
    for (int id : WIND_OPTION_RADIOS) page_enable(page, id, !from_wpc);
    const bool location = wpc_in_use || wind_pages_always;
    // Only on pages with location controls of their own.
    for (int id : {IDC_PW_X, IDC_PW_Y, IDC_PW_XY_UNITS}) {
        if (HWND w = GetDlgItem(page, id)) EnableWindow(w, location ? TRUE : FALSE);
    }
    if (!from_wpc) {
        if (option == WIND_OPTION_NONE) {
            for (int id : WIND_VALUE_CONTROLS) page_enable(page, id, false);
            shown = nullptr;
        } else if (option == WIND_OPTION_CONSTANT) {
            for (int id : WIND_VALUE_CONTROLS)
                page_enable(page, id, id == IDC_PW_PRESSURE || id == IDC_PW_PRESSURE_UNITS);
        } else {
            for (int id : WIND_VALUE_CONTROLS)
                page_enable(page, id, id != IDC_PW_PRESSURE && id != IDC_PW_PRESSURE_UNITS);
            if (azimuth < 0.0f) azimuth = wall_side_azimuth(data->orientation);
            if (data->profile && data->profile->count > 0)
                data->profile->cp[data->profile->count - 1] = data->profile->cp[0];
        }
    }
    for (int k = 0; k < 3; ++k) page_check(page, WIND_OPTION_RADIOS[k], option == k);
    SetDlgItemTextA(page, IDC_PW_PRESSURE,
                    fmt_real(units_convert(data->wPset, 1, UNITS_PRESSURE_DIFFERENCE, data->unit), 6));
    SetDlgItemTextA(page, IDC_PW_MODIFIER, fmt_real(data->wPmod, 6));
    combo_fill_named_list(GetDlgItem(page, IDC_PW_PROFILE), wind_profile_list,
                          shown ? shown->name : placeholder_required, 0);
    if (!shown) SendDlgItemMessageA(page, IDC_PW_PROFILE, CB_SETCURSEL, 0, 0);
    if (!from_wpc) page_enable(page, IDC_PW_PROFILE_EDIT, shown != nullptr && option == WIND_OPTION_VARIABLE);
    SetDlgItemTextA(page, IDC_PW_PROFILE_DESC, shown ? shown->description : "");
    SetDlgItemTextA(page, IDC_PW_AZIMUTH, fmt_real(azimuth, 6));
    data->wazm = azimuth;
    return option;
}

namespace {

void filter_applied(HWND page) {
    filter_apply();
    applied(page);
}

bool filter_notify(HWND, UINT code) {
    if (code != PSN_RESET) return false;
    filter_reset();
    return true;
}

// The page is shown again each time it comes up.
bool data_notify(HWND page, UINT code) {
    if (code != PSN_SETACTIVE) return false;
    data_show(page);
    page_result(page, 0);
    return true;
}

const PageProcDef ELEMENT_PAGE = {HELP_ELEMENT, element_init,  nullptr, element_command,
                                  nullptr,      element_leave, applied, nullptr};
const PageProcDef FILTER_PAGE = {HELP_FILTER, filter_init, nullptr,        filter_command,
                                 nullptr,     nullptr,     filter_applied, filter_notify};
const PageProcDef DATA_PAGE = {HELP_DATA,    data_show,  pictures_free, data_command,
                               &data_fields, data_leave, applied,       data_notify};
const PageProcDef WIND_PAGE = {HELP_WIND,    wind_init,  nullptr, wind_command,
                               &wind_fields, wind_leave, applied, nullptr};

}  // namespace

INT_PTR CALLBACK PathElementPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, ELEMENT_PAGE, path != nullptr);
}

INT_PTR CALLBACK PathFilterPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, FILTER_PAGE, path != nullptr);
}

INT_PTR CALLBACK PathDataDlgProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, DATA_PAGE, path != nullptr);
}

INT_PTR CALLBACK PathWindPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, WIND_PAGE, path != nullptr);
}

int path_property_sheet(HWND parent, FlowPath* p, int pages) {
    int ok = 0;
    sheet_ok = &ok;
    if (floating_status_hide_hook) floating_status_hide_hook();
    sheet_run(parent, p, pages, false);
    if (floating_status_resume_hook) floating_status_resume_hook();
    sheet_ok = nullptr;
    return ok;
}

HWND path_sheet_open(HWND parent, FlowPath* p, int* ok) {
    if (ok) *ok = 0;
    sheet_ok = ok;
    const INT_PTR sheet = sheet_run(parent, p, 4, true);
    return sheet > 0 ? reinterpret_cast<HWND>(sheet) : nullptr;
}

void path_sheet_install() { path_sheet_hook = sheet_hook; }
