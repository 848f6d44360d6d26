#include <windows.h>

#include "results/ui/RnCtlDlg.h"
#include "results/ui/WeatherPage.h"

#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "VORODID.h"
#include "shell/AppState.h"
#include "shell/EditRules.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "model/ModelFlags.h"
#include "model/Occupants.h"
#include "model/ValueBounds.h"
#include "model/ui/SheetKit.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "project/ProjectName.h"
#include "results/SimParams.h"

static_assert(SIM_TIMES_BAD_METHODS == IDC_RC_AF_STEADY, "the check returns the Steady button's id");

int simulation_run_request = 0;
RunControl simulation_working;
int (*simulation_weather_sheet_hook)(HWND owner) = nullptr;

namespace {

enum { PAGE_RUN_CONTROL = 1, PAGE_WEATHER = 2, PAGE_OUTPUT = 3, PAGE_AIRFLOW = 4, PAGE_CONTAMINANT = 5 };

// The working state of the open sheet.
struct SheetState {
    RunControl* rc = nullptr;
    HWND owner = nullptr;
    char weather[PROJECT_PATH_SIZE];
    char contaminant[PROJECT_PATH_SIZE];
    WpcSettings wpc;
    int32_t display_mode = 1;
    int32_t echo = 0;
    int reset = RESET_NONE;
    int closing = 0;  // Run ends the sheet: its cancel keeps the run request
    uint32_t times_noted = 0;  // time groups whose value outside their field was told
};
SheetState st;

bool named(const char* path) { return std::strcmp(path, "null") != 0; }

bool file_exists(const char* path) {
    FILE* f = path[0] ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::fclose(f);
    return true;
}

HWND item(HWND page, int id) { return GetDlgItem(page, id); }

void enable(HWND page, int id, bool on) { EnableWindow(item(page, id), on ? TRUE : FALSE); }

void check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }

// ---------------------------------------------------------------------------------------------
// Number fields

struct NumberField {
    int id;
    bool real;
    void* value;  // int32_t or float
    float minimum, maximum;
    int category;
    int16_t* unit;  // null: SI
};

EditBinding binding_of(HWND page, const NumberField& f) {
    EditBinding b{};
    b.edit = item(page, f.id);
    if (f.real) {
        b.real = static_cast<float*>(f.value);
        b.unit = f.unit ? *f.unit : 0;
        b.category = (int16_t)f.category;
    } else {
        b.int_value = static_cast<int32_t*>(f.value);
    }
    return b;
}

void number_show(HWND page, const NumberField& f) {
    EditBinding b = binding_of(page, f);
    if (f.real)
        edit_show_real(&b, b.real);
    else
        edit_show_int(&b, b.int_value);
}

// A field of the run control takes the table's limits.
void number_read(HWND page, const NumberField& f) {
    EditBinding b = binding_of(page, f);
    float lo = f.minimum, hi = f.maximum;
    const size_t offset = (size_t)(static_cast<const char*>(f.value) - reinterpret_cast<const char*>(st.rc));
    value_bound_limits(BOUND_RUN_CONTROL, st.rc->afcalc, offset, EDIT_NO_LIMIT, &lo, &hi);
    if (f.real)
        edit_read_real(&b, lo, hi, EDIT_NO_LIMIT);
    else
        edit_read_int(&b, (int32_t)lo, (int32_t)hi, (int32_t)EDIT_NO_LIMIT);
}

template <size_t N>
bool numbers_command(HWND page, const NumberField (&fields)[N], int id, int code) {
    for (const NumberField& f : fields)
        if (f.id == id) {
            if (field_left(page, code)) number_read(page, f);
            return true;
        }
    return false;
}

// A real field with its units combo: a new unit shows the value in it.
void units_combo_show(HWND page, int combo, int edit, int category, float* value, int16_t* unit) {
    units_combo_fill(item(page, combo), category, units_names(category), units_name(category, *unit));
    UnitsField u{(uint16_t)combo, edit, (int16_t)category, value, unit};
    units_field_show(page, &u, *unit);
}

void units_combo_changed(HWND page, int combo, int edit, int category, float* value, int16_t* unit) {
    const LRESULT sel = SendDlgItemMessageA(page, combo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return;
    UnitsField u{(uint16_t)combo, edit, (int16_t)category, value, unit};
    units_field_show(page, &u, (int16_t)sel);
}

// Check boxes that mirror a field.
struct Toggle {
    int id;
    int32_t* value;
};

template <size_t N>
bool toggles_command(HWND page, const Toggle (&toggles)[N], int id) {
    for (const Toggle& t : toggles)
        if (t.id == id) {
            *t.value = *t.value ? 0 : 1;
            check(page, id, *t.value != 0);
            return true;
        }
    return false;
}

template <size_t N>
void toggles_show(HWND page, const Toggle (&toggles)[N]) {
    for (const Toggle& t : toggles) check(page, t.id, *t.value != 0);
}

// ---------------------------------------------------------------------------------------------
// Dates and times of the Run Control page

struct TimeGroup {
    int hour_id;
    int32_t* value;
    int32_t earliest, latest;
    const char* name;
};

int time_groups(TimeGroup* out) {
    RunControl& rc = *st.rc;
    const TimeGroup groups[] = {
        {IDC_RC_ST_HOUR, &rc.time_st, 0, 86400, "The Steady time"},
        {IDC_RC_START_HOUR, &rc.time_0, 0, 86400, "The Start time"},
        {IDC_RC_STOP_HOUR, &rc.time_1, 0, 86400, "The Stop time"},
        {IDC_RC_STEP_HOUR, &rc.t_step, 1, 86400, "The Calculation time step"},
        {IDC_RC_LIST_HOUR, &rc.t_list, 0, 3600, "The Output time step"},
        {IDC_RC_SCRN_HOUR, &rc.t_scrn, 0, 86400, "The Status time step"},
    };
    std::memcpy(out, groups, sizeof groups);
    return (int)(sizeof groups / sizeof groups[0]);
}

void time_show(HWND page, int hour_id, int32_t time, bool on) {
    time_edits_set(item(page, hour_id), item(page, hour_id + 1), item(page, hour_id + 2), time, on ? 1 : 0);
}

void time_dash(HWND page, int hour_id) {
    edits_show_dash(item(page, hour_id), item(page, hour_id + 1), item(page, hour_id + 2), 1);
}

// Reads one part of a time group unless its edit still shows what the stored time shows: a value
// from the project that lies outside the field's range is not refused when nobody changed it.
// 1 when a changed part was refused.
int time_part_read(HWND page, const TimeGroup& g, int part) {
    HWND edit = item(page, g.hour_id + part - 1);
    char text[EDIT_TEXT_MAX + 1] = "";
    GetWindowTextA(edit, text, sizeof text);
    if (time_part_unchanged(text, *g.value, part)) return 0;
    EditBinding b{};
    b.edit = edit;
    b.int_value = g.value;
    return edit_read_time_part(&b, g.earliest, g.latest, part);
}

bool time_command(HWND page, int id, int code) {
    TimeGroup groups[8] = {};
    const int n = time_groups(groups);
    for (int i = 0; i < n; i++)
        if (id >= groups[i].hour_id && id <= groups[i].hour_id + 2) {
            if (field_left(page, code)) time_part_read(page, groups[i], id - groups[i].hour_id + 1);
            return true;
        }
    return false;
}

struct DateGroup {
    int month_id, day_id;
    int32_t* value;
    int32_t first, last;
};

int date_groups(DateGroup* out) {
    RunControl& rc = *st.rc;
    const SimFileDays& d = sim_file_days;
    const DateGroup groups[] = {
        {IDC_RC_ST_MONTH, IDC_RC_ST_DAY, &rc.date_st, 1, 365},
        {IDC_RC_START_MONTH, IDC_RC_START_DAY, &rc.date_0, d.weather_first, d.weather_last},
        {IDC_RC_STOP_MONTH, IDC_RC_STOP_DAY, &rc.date_1, d.weather_first, d.weather_last},
        {IDC_RC_RST_MONTH, IDC_RC_RST_DAY, &rc.rstdate, d.restart_first, d.restart_last},
    };
    std::memcpy(out, groups, sizeof groups);
    return (int)(sizeof groups / sizeof groups[0]);
}

void date_show(HWND page, int month_id, int day_id, int32_t day, bool on) {
    if (on)
        date_combos_fill(item(page, month_id), item(page, day_id), day, 1);
    else
        combo_edit_show_dash(item(page, month_id), item(page, day_id), 1);
}

// The day of the group from its combos. They are filled again only when they do not show that
// day (another month's days, a day the rule moved), and not while the list that chose is open:
// its closing reads it once more, so a refused choice is taken back in the open list at once.
// True when the day was refused.
bool date_choice_read(HWND page, const DateGroup& g, int id) {
    static const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const FieldCheck check;
    if (check.nested()) return false;
    HWND month = item(page, g.month_id), day = item(page, g.day_id);
    const int m = (int)SendMessageA(month, CB_GETCURSEL, 0, 0);
    const int d = (int)SendMessageA(day, CB_GETCURSEL, 0, 0);
    const bool kept = date_combos_rule(m, d, g.value, g.first, g.last) != 0;
    // A missing selection is kept without a message: no refusal.
    const bool refused = kept && m >= 0 && m <= 11 && d >= 0;
    const int shown_month = date_month(*g.value) - 1;
    if (shown_month == m && date_day_of_month(*g.value) - 1 == d &&
        SendMessageA(day, CB_GETCOUNT, 0, 0) == month_days[shown_month])
        return refused;
    if (!SendMessageA(item(page, id), CB_GETDROPPEDSTATE, 0, 0))
        date_combos_fill(month, day, *g.value, 1);
    else if (kept && shown_month == m)
        SendMessageA(day, CB_SETCURSEL, (WPARAM)(date_day_of_month(*g.value) - 1), 0);
    else if (kept)
        SendMessageA(month, CB_SETCURSEL, (WPARAM)shown_month, 0);
    else if (id == g.month_id && shown_month == m)
        date_day_combo_fill(day, *g.value);  // the day the rule moved into the range, read again at closing
    return refused;
}

// A day typed that is not in the list is replaced by the current day, chosen in the list so that
// the next month picked keeps it; one in the list is chosen. True when refused: the day's field
// takes the focus back.
bool date_typed_read(HWND page, const DateGroup& g) {
    return date_day_left(item(page, g.day_id), *g.value,
                         [page, &g] { return date_choice_read(page, g, g.day_id); });
}

bool date_command(HWND page, int id, int code) {
    DateGroup groups[4] = {};
    const int n = date_groups(groups);
    for (int i = 0; i < n; i++) {
        const DateGroup& g = groups[i];
        if (id != g.month_id && id != g.day_id) continue;
        // A choice counts as it is made, from the keys too, and once more when the list closes.
        if (code == CBN_SELCHANGE || code == CBN_SELENDOK || code == CBN_CLOSEUP)
            date_choice_read(page, g, id);
        else if (code == CBN_KILLFOCUS && id == g.day_id && !dialog_leaving(page))
            date_typed_read(page, g);
        return true;
    }
    return false;
}

// What the date combos and time edits show when the page is left: a day or time typed and not
// yet left (OK by Enter) counts. A time from the project that its field would not take is kept,
// told once a sheet. false when a day typed or a changed time was refused.
bool dates_and_times_read(HWND page) {
    DateGroup dates[4] = {};
    const int nd = date_groups(dates);
    bool accepted = true;
    for (int i = 0; i < nd; i++)
        if (IsWindowEnabled(item(page, dates[i].day_id)) && date_typed_read(page, dates[i])) accepted = false;
    TimeGroup times[8] = {};
    const int nt = time_groups(times);
    for (int i = 0; i < nt; i++) {
        bool shown = false, refused = false;
        for (int part = 1; part <= 3; part++) {
            if (!IsWindowEnabled(item(page, times[i].hour_id + part - 1))) continue;
            shown = true;
            if (time_part_read(page, times[i], part)) refused = true;
        }
        if (refused) accepted = false;
        const uint32_t bit = 1u << i;
        if (shown && !refused && !(st.times_noted & bit) &&
            time_outside_field(times[i].name, *times[i].value, times[i].earliest, times[i].latest))
            st.times_noted |= bit;
    }
    return accepted;
}

// ---------------------------------------------------------------------------------------------
// Run Control page

NumberField pbldg_field() {
    return NumberField{IDC_RC_PBLDG, true, &st.rc->Pbldg, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_PRESSURE,
                       &st.rc->uPb};
}

// The restart controls: usable when the layout has a restart and the project's restart file
// fits the model.
void restart_controls_enable(HWND page, bool fits, RunControl* rc, int32_t first, int32_t last) {
    for (int id : {IDC_RC_RESTART, IDC_RC_RST_FIRST, IDC_RC_RST_LAST}) enable(page, id, fits);
    SetDlgItemTextA(page, IDC_RC_RST_FIRST, fits ? edit_date_text(first) : "");
    SetDlgItemTextA(page, IDC_RC_RST_LAST, fits ? edit_date_text(last) : "");
    date_show(page, IDC_RC_RST_MONTH, IDC_RC_RST_DAY, rc->rstdate, fits);
    check(page, IDC_RC_RESTART, fits && rc->restart);
    rc->rsttime = rc->restart ? 86400 : 0;
    time_show(page, IDC_RC_RST_HOUR, rc->rsttime, false);
}

void weather_days_read() {
    SimFileDays& d = sim_file_days;
    d.weather_first = 1;
    d.weather_last = 365;
    const std::string path = project_data_path(st.weather);
    if (named(st.weather) && file_exists(path.c_str()) &&
        read_wth_ctm_header(path.c_str(), WTH_KIND_WEATHER, &d.weather_first, &d.weather_last)) {
        d.weather_first = 1;
        d.weather_last = 365;
    }
}

void ctm_days_read() {
    SimFileDays& d = sim_file_days;
    d.ctm_first = 1;
    d.ctm_last = 365;
    const std::string path = project_data_path(st.contaminant);
    if (named(st.contaminant) && file_exists(path.c_str()) &&
        read_wth_ctm_header(path.c_str(), WTH_KIND_CONTAMINANT, &d.ctm_first, &d.ctm_last)) {
        d.ctm_first = 1;
        d.ctm_last = 365;
    }
}

void run_control_fill(HWND page) {
    RunControl& rc = *st.rc;
    if (rc.sim_af == 1 && rc.sim_mf == 1) rc.sim_mf = 0;
    number_show(page, pbldg_field());
    if (rc.sim_af >= 0 && rc.sim_af <= 4) CheckRadioButton(page, IDC_RC_AF_STEADY, IDC_RC_AF_PRESSURE_TEST, IDC_RC_AF_STEADY + rc.sim_af);
    if (rc.sim_mf >= 0 && rc.sim_mf <= 3) CheckRadioButton(page, IDC_RC_MF_NONE, IDC_RC_MF_CYCLIC, IDC_RC_MF_NONE + rc.sim_mf);
    check(page, IDC_RC_STS, rc.sim_sts != 0);
    check(page, IDC_RC_RESET_ZERO, st.reset == RESET_ZERO);
    check(page, IDC_RC_RESET_AMBIENT, st.reset == RESET_AMBIENT);
    check(page, IDC_RC_RESET_RESULTS, st.reset == RESET_RESULTS);

    const int layout = simulation_date_layout(rc.sim_af, rc.sim_mf);
    const bool steady = layout == DATES_STEADY, transient = layout == DATES_TRANSIENT,
               cyclic = layout == DATES_CYCLIC;
    date_show(page, IDC_RC_ST_MONTH, IDC_RC_ST_DAY, rc.date_st, steady || cyclic);
    if (steady)
        time_show(page, IDC_RC_ST_HOUR, rc.time_st, true);
    else if (cyclic)
        time_show(page, IDC_RC_ST_HOUR, 0, false);
    else
        time_dash(page, IDC_RC_ST_HOUR);
    if (transient) weather_days_read();
    date_show(page, IDC_RC_START_MONTH, IDC_RC_START_DAY, rc.date_0, transient);
    date_show(page, IDC_RC_STOP_MONTH, IDC_RC_STOP_DAY, rc.date_1, transient);
    TimeGroup groups[8] = {};
    const int n = time_groups(groups);
    for (int i = 1; i < n; i++) {
        const bool on = groups[i].hour_id == IDC_RC_START_HOUR || groups[i].hour_id == IDC_RC_STOP_HOUR
                            ? transient
                            : transient || cyclic;
        if (on)
            time_show(page, groups[i].hour_id, *groups[i].value, true);
        else
            time_dash(page, groups[i].hour_id);
    }
    bool fits = false;
    if (transient || cyclic) {
        if (rc.sim_mf == 0) rc.flags[RC_FLAG_ZCSAVE] = 0;
        int32_t first = 1, last = 365;
        fits = restart_header_read(&first, &last) == 0;
        if (fits) {
            sim_file_days.restart_first = first;
            sim_file_days.restart_last = last;
        } else {
            rc.restart = 0;
        }
    }
    restart_controls_enable(page, fits, &rc, sim_file_days.restart_first, sim_file_days.restart_last);

    const uint32_t groups_on = simulation_groups(rc, ctm_count);
    for (int id : {IDC_RC_PBLDG, IDC_RC_PBLDG_UNIT, IDC_RC_PBLDG_LABEL})
        enable(page, id, (groups_on & SIMGRP_PRESSURE_TEST) != 0);
    const bool methods = (groups_on & SIMGRP_CTM_METHODS) != 0;
    for (int id : {IDC_RC_MF_NONE, IDC_RC_MF_TRANSIENT, IDC_RC_MF_CYCLIC, IDC_RC_RESET_ZERO, IDC_RC_RESET_AMBIENT})
        enable(page, id, methods);
    enable(page, IDC_RC_MF_STEADY, methods && (groups_on & SIMGRP_CTM_STEADY));
    enable(page, IDC_RC_RESET_RESULTS, methods && view_mode == VIEW_RESULTS && initial_results_available());
    enable(page, IDC_RC_STS, (groups_on & SIMGRP_SHORT_STEP) != 0);
}

// The checks made when the page is left: true when it may be left.
bool run_control_leave(HWND page) {
    if (!dates_and_times_read(page)) return false;
    // A box below takes the focus: the field that had it is checked when it is left again.
    const FieldCheck check;
    if (const char* message = run_control_steps_check(*st.rc)) {
        ERR_REPORT(SEV_ERROR, message);
        SetFocus(item(page, IDC_RC_STEP_HOUR));
        return false;
    }
    return simulation_times_check(st.rc) == 1;
}

void reset_apply() {
    initial_concentrations_reset(st.reset);
    st.reset = RESET_NONE;
}

void run_control_command(HWND page, int id, int code) {
    RunControl& rc = *st.rc;
    if (id >= IDC_RC_AF_STEADY && id <= IDC_RC_AF_PRESSURE_TEST && code == BN_CLICKED) {
        rc.sim_af = id - IDC_RC_AF_STEADY;
        if (rc.sim_af < 2) rc.flags[RC_FLAG_PFSAVE] = 1;
        if (rc.sim_af == 3) rc.valZ = 1;
        run_control_fill(page);
    } else if (id >= IDC_RC_MF_NONE && id <= IDC_RC_MF_CYCLIC && code == BN_CLICKED) {
        rc.sim_mf = id - IDC_RC_MF_NONE;
        rc.flags[RC_FLAG_ZCSAVE] = rc.sim_mf > 0 ? 1 : 0;
        run_control_fill(page);
    } else if (id == IDC_RC_STS && code == BN_CLICKED) {
        rc.sim_sts = rc.sim_sts ? 0 : 1;
        check(page, id, rc.sim_sts != 0);
    } else if (id == IDC_RC_RESTART && code == BN_CLICKED) {
        rc.restart = rc.restart ? 0 : 1;
        run_control_fill(page);
    } else if (id >= IDC_RC_RESET_ZERO && id <= IDC_RC_RESET_RESULTS && code == BN_CLICKED) {
        const int choice = RESET_ZERO + (id - IDC_RC_RESET_ZERO);
        st.reset = st.reset == choice ? RESET_NONE : choice;
        check(page, IDC_RC_RESET_ZERO, st.reset == RESET_ZERO);
        check(page, IDC_RC_RESET_AMBIENT, st.reset == RESET_AMBIENT);
        check(page, IDC_RC_RESET_RESULTS, st.reset == RESET_RESULTS);
    } else if (id == IDC_RC_PBLDG) {
        if (field_left(page, code)) number_read(page, pbldg_field());
    } else if (id == IDC_RC_PBLDG_UNIT) {
        if (code == CBN_SELCHANGE) units_combo_changed(page, id, IDC_RC_PBLDG, UNITS_PRESSURE, &rc.Pbldg, &rc.uPb);
    } else if (!time_command(page, id, code)) {
        date_command(page, id, code);
    }
}

// ---------------------------------------------------------------------------------------------
// Weather page

void weather_show_steady(HWND page) {
    const AmbientWeather& w = steady_weather;
    char values[96], units[96];
    std::snprintf(values, sizeof values, "%6g\n%6g\n%6g", units_convert(w.Ta, 1, UNITS_TEMPERATURE, w.unit_Ta),
                  units_convert(w.Pb, 1, UNITS_PRESSURE, w.unit_Pb), (double)w.day_type);
    std::snprintf(units, sizeof units, "%s\n%s\n(1 - 12)", units_name(UNITS_TEMPERATURE, w.unit_Ta),
                  units_name(UNITS_PRESSURE, w.unit_Pb));
    SetDlgItemTextA(page, IDC_WP_STEADY_VALUES, values);
    SetDlgItemTextA(page, IDC_WP_STEADY_UNITS, units);
    std::snprintf(values, sizeof values, "%6g\n%6g", units_convert(w.Ws, 1, UNITS_SPEED, w.unit_Ws), (double)w.Wd);
    std::snprintf(units, sizeof units, "%s\ndeg", units_name(UNITS_SPEED, w.unit_Ws));
    SetDlgItemTextA(page, IDC_WP_WIND_VALUES, values);
    SetDlgItemTextA(page, IDC_WP_WIND_UNITS, units);
}

WeatherPageFiles weather_files() {
    return WeatherPageFiles{st.rc, st.weather, st.contaminant, (int)sizeof st.weather, &st.wpc};
}

void weather_fill(HWND page) {
    const RunControl& rc = *st.rc;
    if (!named(st.wpc.wpc_path)) st.rc->flags[RC_FLAG_WPC_DVF_ONLY] = 0;
    weather_show_steady(page);
    enable(page, IDC_WP_EDIT_WEATHER, simulation_weather_sheet_hook != nullptr);
    const uint32_t groups = simulation_groups(rc, ctm_count);
    if (groups & SIMGRP_WEATHER_FILE) weather_days_read();
    if (groups & SIMGRP_CTM_FILE) ctm_days_read();
    weather_page_files_show(page, weather_files());
}

bool weather_leave(HWND) {
    const RunControl& rc = *st.rc;
    if (rc.sim_af == 1 && named(st.weather) &&
        wth_ctm_file_refused(st.weather, WTH_KIND_WEATHER, "The weather file path given is not valid.",
                             "The weather file header is not valid."))
        return false;
    if (rc.sim_mf > 1 && named(st.contaminant) &&
        wth_ctm_file_refused(st.contaminant, WTH_KIND_CONTAMINANT, "The contaminant file path given is not valid.",
                             "The contaminant file header is not valid."))
        return false;
    return simulation_days_check(st.rc) == 1;
}

void files_copy_back() {
    std::memcpy(weather_file, st.weather, sizeof weather_file);
    std::memcpy(contaminant_file, st.contaminant, sizeof contaminant_file);
    wpc_settings = st.wpc;
}

// ---------------------------------------------------------------------------------------------
// Output page

int output_toggles(Toggle* out) {
    RunControl& rc = *st.rc;
    const Toggle toggles[] = {
        {IDC_OUT_PFSAVE, &rc.flags[RC_FLAG_PFSAVE]}, {IDC_OUT_ACH, &rc.flags[4]},
        {IDC_OUT_ACH_BW, &rc.flags[5]},              {IDC_OUT_VOL, &rc.flags[3]},
        {IDC_OUT_AGE, &rc.flags[9]},                 {IDC_OUT_AGE_BW, &rc.flags[10]},
        {IDC_OUT_ZCSAVE, &rc.flags[RC_FLAG_ZCSAVE]}, {IDC_OUT_CBW, &rc.flags[6]},
        {IDC_OUT_EXP, &rc.flags[7]},                 {IDC_OUT_EXP_BW, &rc.flags[8]},
        {IDC_OUT_VALZ, &rc.valZ},                    {IDC_OUT_VALD, &rc.valD},
        {IDC_OUT_VALC, &rc.valC},                    {IDC_OUT_RZF, &rc.flags[12]},
        {IDC_OUT_RZM, &rc.flags[13]},                {IDC_OUT_RZ1, &rc.flags[14]},
        {IDC_OUT_ECHO, &st.echo},
    };
    std::memcpy(out, toggles, sizeof toggles);
    return (int)(sizeof toggles / sizeof toggles[0]);
}

void output_rxr_show(HWND page) {
    const RunControl& rc = *st.rc;
    check(page, IDC_OUT_RXR, rc.flags[12] || rc.flags[13] || rc.flags[14]);
}

void output_fill(HWND page) {
    const RunControl& rc = *st.rc;
    Toggle toggles[20] = {};
    const int n = output_toggles(toggles);
    for (int i = 0; i < n; i++) check(page, toggles[i].id, *toggles[i].value != 0);
    output_rxr_show(page);
    CheckRadioButton(page, IDC_OUT_DIALOG, IDC_OUT_CONSOLE, st.display_mode ? IDC_OUT_DIALOG : IDC_OUT_CONSOLE);
    const int list = rc.list < 0 ? 0 : rc.list > 3 ? 3 : rc.list;
    CheckRadioButton(page, IDC_OUT_LIST0, IDC_OUT_LIST3, IDC_OUT_LIST0 + list);
    const uint32_t g = simulation_groups(rc, ctm_count);
    const bool occupants = exposure_count > 0;
    static const struct {
        int id;
        uint32_t bit;
        bool occupants;
    } rules[] = {
        {IDC_OUT_CBW, SIMGRP_SHORT_STEP, false},   {IDC_OUT_EXP_BW, SIMGRP_SHORT_STEP, true},
        {IDC_OUT_ACH_BW, SIMGRP_WEATHER_FILE, false}, {IDC_OUT_AGE_BW, SIMGRP_WEATHER_FILE, false},
        {IDC_OUT_PFSAVE, SIMGRP_AIRFLOW_OUT, false}, {IDC_OUT_ACH, SIMGRP_AIRFLOW_OUT, false},
        {IDC_OUT_VOL, SIMGRP_AIRFLOW_OUT, false},    {IDC_OUT_AGE, SIMGRP_AIRFLOW_OUT, false},
        {IDC_OUT_ZCSAVE, SIMGRP_CTM_OUT, false},     {IDC_OUT_EXP, SIMGRP_CTM_OUT, true},
        {IDC_OUT_VALZ, SIMGRP_AIRFLOW_TEST, false},  {IDC_OUT_VALD, SIMGRP_AIRFLOW_TEST, false},
        {IDC_OUT_VALC, SIMGRP_AIRFLOW_TEST, false},  {IDC_OUT_RZF, SIMGRP_ONE_D, false},
        {IDC_OUT_RZM, SIMGRP_ONE_D, false},          {IDC_OUT_RZ1, SIMGRP_ONE_D, false},
        {IDC_OUT_RXR, SIMGRP_ONE_D, false},
    };
    for (const auto& r : rules) enable(page, r.id, (g & r.bit) != 0 && (!r.occupants || occupants));
}

void output_command(HWND page, int id, int code) {
    if (code != BN_CLICKED) return;
    Toggle toggles[20] = {};
    const int n = output_toggles(toggles);
    for (int i = 0; i < n; i++)
        if (toggles[i].id == id) {
            *toggles[i].value = *toggles[i].value ? 0 : 1;
            check(page, id, *toggles[i].value != 0);
            output_rxr_show(page);
            return;
        }
    if (id == IDC_OUT_RXR) {
        output_rxr_show(page);
    } else if (id == IDC_OUT_DIALOG || id == IDC_OUT_CONSOLE) {
        st.display_mode = id == IDC_OUT_DIALOG ? 1 : 0;
        CheckRadioButton(page, IDC_OUT_DIALOG, IDC_OUT_CONSOLE, id);
    } else if (id >= IDC_OUT_LIST0 && id <= IDC_OUT_LIST3) {
        st.rc->list = id - IDC_OUT_LIST0;
        CheckRadioButton(page, IDC_OUT_LIST0, IDC_OUT_LIST3, id);
    }
}

// ---------------------------------------------------------------------------------------------
// Airflow Numerics page

int airflow_numbers(NumberField* out) {
    RunControl& rc = *st.rc;
    const NumberField fields[] = {
        {IDC_AN_MAXI, false, &rc.afmaxi, EDIT_NO_LIMIT, EDIT_NO_LIMIT, 0, nullptr},
        {IDC_AN_RELAX, true, &rc.afrelax, 0.5f, 1.0f, UNITS_DIMENSIONLESS, nullptr},
        {IDC_AN_RCNVG, true, &rc.afrcnvg, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_DIMENSIONLESS, nullptr},
        {IDC_AN_ACNVG, true, &rc.afacnvg, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_TIME_CONSTANT, &rc.uac},
        {IDC_AN_LMAXI, false, &rc.aflmaxi, EDIT_NO_LIMIT, EDIT_NO_LIMIT, 0, nullptr},
        {IDC_AN_LRCNVG, true, &rc.aflcnvg, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_DIMENSIONLESS, nullptr},
        {IDC_AN_TSMAXI, false, &rc.tsmaxi, EDIT_NO_LIMIT, EDIT_NO_LIMIT, 0, nullptr},
    };
    std::memcpy(out, fields, sizeof fields);
    return (int)(sizeof fields / sizeof fields[0]);
}

int airflow_toggles(Toggle* out) {
    RunControl& rc = *st.rc;
    const Toggle toggles[] = {
        {IDC_AN_RS, &rc.afrseq},   {IDC_AN_LINIT, &rc.aflinit}, {IDC_AN_TADJ, &rc.Tadj},
        {IDC_AN_STEADY_INIT, &rc.flags[RC_FLAG_STEADY_INIT]},  {IDC_AN_TSDENS, &rc.tsdens},
        {IDC_AN_DMDT, &rc.flags[RC_FLAG_DMDT]},
    };
    std::memcpy(out, toggles, sizeof toggles);
    return (int)(sizeof toggles / sizeof toggles[0]);
}

void airflow_enable(HWND page) {
    enable(page, IDC_AN_RELAX, st.rc->afcalc == 0);
    enable(page, IDC_AN_LMAXI, st.rc->afslae == 1);
    enable(page, IDC_AN_LRCNVG, st.rc->afslae == 1);
}

void airflow_fill(HWND page) {
    RunControl& rc = *st.rc;
    CheckRadioButton(page, IDC_AN_SUR, IDC_AN_STR, rc.afcalc == 0 ? IDC_AN_SUR : IDC_AN_STR);
    CheckRadioButton(page, IDC_AN_SKYLINE, IDC_AN_PCG, rc.afslae == 1 ? IDC_AN_PCG : IDC_AN_SKYLINE);
    NumberField fields[8] = {};
    const int n = airflow_numbers(fields);
    for (int i = 0; i < n; i++) number_show(page, fields[i]);
    Toggle toggles[8] = {};
    const int m = airflow_toggles(toggles);
    for (int i = 0; i < m; i++) check(page, toggles[i].id, *toggles[i].value != 0);
    check(page, IDC_AN_DENSITY, rc.flags[RC_FLAG_VARY_DENSITY] != 0);
    units_combo_show(page, IDC_AN_ACNVG_UNIT, IDC_AN_ACNVG, UNITS_TIME_CONSTANT, &rc.afacnvg, &rc.uac);
    airflow_enable(page);
}

void airflow_command(HWND page, int id, int code) {
    RunControl& rc = *st.rc;
    NumberField fields[8] = {};
    const int n = airflow_numbers(fields);
    for (int i = 0; i < n; i++)
        if (fields[i].id == id) {
            if (field_left(page, code)) number_read(page, fields[i]);
            return;
        }
    if (id == IDC_AN_ACNVG_UNIT) {
        if (code == CBN_SELCHANGE) units_combo_changed(page, id, IDC_AN_ACNVG, UNITS_TIME_CONSTANT, &rc.afacnvg, &rc.uac);
        return;
    }
    if (code != BN_CLICKED) return;
    if (id == IDC_AN_SUR || id == IDC_AN_STR) {
        rc.afcalc = id == IDC_AN_SUR ? 0 : 1;
        CheckRadioButton(page, IDC_AN_SUR, IDC_AN_STR, id);
        // The trust region takes any relaxation factor; under-relaxed steps take it within the
        // field's limits, so a factor a file held for the trust region is brought into them.
        for (int i = 0; i < n; i++)
            if (fields[i].id == IDC_AN_RELAX && rc.afcalc == 0 &&
                !(rc.afrelax >= fields[i].minimum && rc.afrelax <= fields[i].maximum)) {
                rc.afrelax = rc.afrelax < fields[i].minimum ? fields[i].minimum : fields[i].maximum;
                number_show(page, fields[i]);
            }
        airflow_enable(page);
    } else if (id == IDC_AN_SKYLINE || id == IDC_AN_PCG) {
        rc.afslae = id == IDC_AN_PCG ? 1 : 0;
        CheckRadioButton(page, IDC_AN_SKYLINE, IDC_AN_PCG, id);
        airflow_enable(page);
    } else if (id == IDC_AN_DENSITY) {
        const int32_t on = rc.flags[RC_FLAG_VARY_DENSITY] ? 0 : 1;
        rc.flags[RC_FLAG_VARY_DENSITY] = rc.flags[RC_FLAG_HYDROSTATIC] = on;
        check(page, id, on != 0);
    } else {
        Toggle toggles[8] = {};
        const int m = airflow_toggles(toggles);
        for (int i = 0; i < m; i++)
            if (toggles[i].id == id) {
                *toggles[i].value = *toggles[i].value ? 0 : 1;
                check(page, id, *toggles[i].value != 0);
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Contaminant Numerics page

int contaminant_numbers(NumberField* out) {
    RunControl& rc = *st.rc;
    int n = 0;
    for (int which = 0; which < 2; which++) {
        ContaminantSolver& c = which == 0 ? rc.trace : rc.nontrace;
        const int base = which == 0 ? IDC_CN_TRACE : IDC_CN_NONTRACE;
        out[n++] = NumberField{base + IDC_CN_MAXI, false, &c.maxi, EDIT_NO_LIMIT, EDIT_NO_LIMIT, 0, nullptr};
        out[n++] = NumberField{base + IDC_CN_RELAX, true, &c.relax, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_DIMENSIONLESS, nullptr};
        out[n++] = NumberField{base + IDC_CN_RCNVG, true, &c.relcnvg, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_DIMENSIONLESS, nullptr};
        out[n++] = NumberField{base + IDC_CN_ACNVG, true, &c.abscnvg, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_DIMENSIONLESS, nullptr};
        out[n++] = NumberField{base + IDC_CN_GAMMA, true, &c.gamma, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_DIMENSIONLESS, nullptr};
    }
    out[n++] = NumberField{IDC_CN_CYC_MAXI, false, &rc.cyclic_maxi, EDIT_NO_LIMIT, EDIT_NO_LIMIT, 0, nullptr};
    out[n++] = NumberField{IDC_CN_CYC_RELAX, true, &rc.cyclic_relax, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_DIMENSIONLESS, nullptr};
    out[n++] = NumberField{IDC_CN_CYC_RCNVG, true, &rc.cyclic_relcnvg, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_DIMENSIONLESS, nullptr};
    out[n++] = NumberField{IDC_CN_CYC_ACNVG, true, &rc.cyclic_abscnvg, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_DIMENSIONLESS, nullptr};
    out[n++] = NumberField{IDC_CN_CELLDX, true, &rc.celldx, EDIT_NO_LIMIT, EDIT_NO_LIMIT, UNITS_LENGTH, &rc.udx};
    return n;
}

int contaminant_toggles(Toggle* out) {
    RunControl& rc = *st.rc;
    const Toggle toggles[] = {
        {IDC_CN_TRACE + IDC_CN_RS, &rc.trace.rs}, {IDC_CN_NONTRACE + IDC_CN_RS, &rc.nontrace.rs},
        {IDC_CN_1DZ, &rc.sim_1dz},               {IDC_CN_1DD, &rc.sim_1dd},
        {IDC_CN_VJT, &rc.sim_vjt},
    };
    std::memcpy(out, toggles, sizeof toggles);
    return (int)(sizeof toggles / sizeof toggles[0]);
}

void contaminant_enable_range(HWND page, int first, int last, bool on) {
    for (int id = first; id <= last; id++) enable(page, id, on);
}

void contaminant_fill(HWND page) {
    RunControl& rc = *st.rc;
    NumberField fields[16] = {};
    const int n = contaminant_numbers(fields);
    for (int i = 0; i < n; i++) number_show(page, fields[i]);
    Toggle toggles[8] = {};
    const int m = contaminant_toggles(toggles);
    for (int i = 0; i < m; i++) check(page, toggles[i].id, *toggles[i].value != 0);
    for (int which = 0; which < 2; which++) {
        const ContaminantSolver& c = which == 0 ? rc.trace : rc.nontrace;
        const int base = which == 0 ? IDC_CN_TRACE : IDC_CN_NONTRACE;
        const int slae = c.slae >= 0 && c.slae <= 3 ? c.slae : 0;
        CheckRadioButton(page, base + IDC_CN_SKYLINE, base + IDC_CN_LU, base + slae);
    }
    units_combo_show(page, IDC_CN_CELLDX_UNIT, IDC_CN_CELLDX, UNITS_LENGTH, &rc.celldx, &rc.udx);
    const uint32_t g = simulation_groups(rc, ctm_count);
    const bool one_d = (g & SIMGRP_ONE_D) != 0;
    contaminant_enable_range(page, IDC_CN_1DZ, IDC_CN_1D_NOTE, one_d);
    enable(page, IDC_CN_CELLDX, one_d && rc.sim_1dd);
    enable(page, IDC_CN_CELLDX_UNIT, one_d && rc.sim_1dd);
    contaminant_enable_range(page, IDC_CN_TRACE, IDC_CN_TRACE + IDC_CN_GROUP, (g & SIMGRP_TRACE) != 0);
    contaminant_enable_range(page, IDC_CN_NONTRACE, IDC_CN_NONTRACE + IDC_CN_GROUP, (g & SIMGRP_NONTRACE) != 0);
    contaminant_enable_range(page, IDC_CN_CYC_MAXI, IDC_CN_CYC_GROUP, (g & SIMGRP_CYCLIC) != 0);
}

void contaminant_command(HWND page, int id, int code) {
    RunControl& rc = *st.rc;
    NumberField fields[16] = {};
    const int n = contaminant_numbers(fields);
    for (int i = 0; i < n; i++)
        if (fields[i].id == id) {
            if (field_left(page, code)) number_read(page, fields[i]);
            return;
        }
    if (id == IDC_CN_CELLDX_UNIT) {
        if (code == CBN_SELCHANGE) units_combo_changed(page, id, IDC_CN_CELLDX, UNITS_LENGTH, &rc.celldx, &rc.udx);
        return;
    }
    if (code != BN_CLICKED) return;
    for (int which = 0; which < 2; which++) {
        const int base = which == 0 ? IDC_CN_TRACE : IDC_CN_NONTRACE;
        if (id >= base + IDC_CN_SKYLINE && id <= base + IDC_CN_LU) {
            (which == 0 ? rc.trace : rc.nontrace).slae = id - base;
            CheckRadioButton(page, base + IDC_CN_SKYLINE, base + IDC_CN_LU, id);
            return;
        }
    }
    Toggle toggles[8] = {};
    const int m = contaminant_toggles(toggles);
    for (int i = 0; i < m; i++)
        if (toggles[i].id == id) {
            *toggles[i].value = *toggles[i].value ? 0 : 1;
            check(page, id, *toggles[i].value != 0);
        }
    if (id == IDC_CN_1DD) {
        const bool on = rc.sim_1dd && (simulation_groups(rc, ctm_count) & SIMGRP_ONE_D);
        enable(page, IDC_CN_CELLDX, on);
        enable(page, IDC_CN_CELLDX_UNIT, on);
    }
}

// ---------------------------------------------------------------------------------------------
// The pages' common parts

const DWORD page_topics[6] = {0, 2003, 2008, 2004, 2005, 2006};

// The page's refresh on activation (Airflow Numerics is filled once, when it is made).
void simulation_controls_enable(HWND page, int which) {
    switch (which) {
        case PAGE_RUN_CONTROL:
            run_control_fill(page);
            break;
        case PAGE_WEATHER:
            weather_fill(page);
            break;
        case PAGE_OUTPUT:
            output_fill(page);
            break;
        case PAGE_CONTAMINANT:
            contaminant_fill(page);
            break;
        default:
            break;
    }
}

bool page_leave(HWND page, int which) {
    if (which == PAGE_RUN_CONTROL) return run_control_leave(page);
    if (which == PAGE_WEATHER) return weather_leave(page);
    return true;
}

void page_apply(int which) {
    RunControl& rc = *st.rc;
    if (which == PAGE_RUN_CONTROL) {
        reset_apply();
        project_modified = 1;
    } else if (which == PAGE_OUTPUT) {
        rc.flags[RC_FLAG_ZFSAVE] = rc.flags[RC_FLAG_PFSAVE];
        project_modified = 1;
    } else if (which == PAGE_WEATHER) {
        files_copy_back();
        simulation_run_request = 0;
        project_modified = 1;
    }
}

// Run: the page's own checks first (as when it is left), then the files, the reset and the
// request; the sheet then ends as by Cancel, keeping the request.
void run_pressed(HWND page, int which) {
    if (!page_leave(page, which)) return;
    files_copy_back();
    reset_apply();
    st.rc->flags[RC_FLAG_ZFSAVE] = st.rc->flags[RC_FLAG_PFSAVE];
    simulation_run_request = 1;
    project_modified = 1;
    st.closing = 1;
    PostMessageA(GetParent(page), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

INT_PTR page_notify(HWND page, LPARAM lparam, int which) {
    const UINT code = ((NMHDR*)lparam)->code;
    switch (code) {
        case PSN_SETACTIVE:
            simulation_controls_enable(page, which);
            SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
            return TRUE;
        case PSN_KILLACTIVE:
            SetWindowLongPtrA(page, DWLP_MSGRESULT, page_leave(page, which) ? FALSE : TRUE);
            return TRUE;
        case PSN_APPLY:
            page_apply(which);
            SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        case PSN_QUERYCANCEL:
            if (!st.closing) simulation_run_request = 0;
            SetWindowLongPtrA(page, DWLP_MSGRESULT, FALSE);
            return TRUE;
        case PSN_HELP:
            run_pressed(page, which);
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR page_proc(HWND page, UINT message, WPARAM wparam, LPARAM lparam, int which) {
    switch (message) {
        case WM_INITDIALOG:
            if (which == PAGE_RUN_CONTROL) {
                HWND sheet = GetParent(page);
                window_center_on_owner(sheet, st.owner);
                SetDlgItemTextA(sheet, IDHELP, "Run");
                st.reset = RESET_NONE;
                units_combo_show(page, IDC_RC_PBLDG_UNIT, IDC_RC_PBLDG, UNITS_PRESSURE, &st.rc->Pbldg, &st.rc->uPb);
                for (int id : {IDC_RC_ST_DAY, IDC_RC_START_DAY, IDC_RC_STOP_DAY, IDC_RC_RST_DAY})
                    SendDlgItemMessageA(page, id, CB_LIMITTEXT, 2, 0);
                for (int id = IDC_RC_ST_HOUR; id <= IDC_RC_RST_SECOND; id++)
                    if (GetDlgItem(page, id) && id != IDC_RC_RST_MONTH && id != IDC_RC_RST_DAY)
                        SendDlgItemMessageA(page, id, EM_LIMITTEXT, 2, 0);
            } else if (which == PAGE_AIRFLOW) {
                airflow_fill(page);
            }
            return TRUE;
        case WM_HELP:
            sheet_kit_help(page, page_topics[which]);
            return TRUE;
        case WM_NOTIFY:
            return page_notify(page, lparam, which);
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (which) {
                case PAGE_RUN_CONTROL:
                    run_control_command(page, id, code);
                    break;
                case PAGE_WEATHER:
                    if (id == IDC_WP_EDIT_WEATHER && code == BN_CLICKED && simulation_weather_sheet_hook &&
                        simulation_weather_sheet_hook(GetParent(page)))
                        weather_show_steady(page);
                    else if (weather_page_files_command(page, id, code, weather_files()))
                        weather_fill(page);
                    break;
                case PAGE_OUTPUT:
                    output_command(page, id, code);
                    break;
                case PAGE_AIRFLOW:
                    airflow_command(page, id, code);
                    break;
                case PAGE_CONTAMINANT:
                    contaminant_command(page, id, code);
                    break;
                default:
                    break;
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK RunControlPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, PAGE_RUN_CONTROL);
}
INT_PTR CALLBACK WeatherPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, PAGE_WEATHER);
}
INT_PTR CALLBACK OutputPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, PAGE_OUTPUT);
}
INT_PTR CALLBACK AirflowNumericsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, PAGE_AIRFLOW);
}
INT_PTR CALLBACK ContaminantNumericsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, PAGE_CONTAMINANT);
}

INT_PTR simulation_parameters_show(HWND owner, RunControl* working) {
    st = SheetState{};
    st.rc = working;
    st.owner = owner;
    std::memcpy(st.weather, weather_file, sizeof st.weather);
    std::memcpy(st.contaminant, contaminant_file, sizeof st.contaminant);
    st.wpc = wpc_settings;
    st.display_mode = solver_display_mode;
    st.echo = log_echo;
    simulation_run_request = 0;
    sim_file_days_reset();
    static const SheetPageDef pages[] = {
        {IDD_SIM_RUN_CONTROL, RunControlPageProc, "Run Control"},
        {IDD_SIM_WEATHER, WeatherPageProc, "Weather"},
        {IDD_SIM_OUTPUT, OutputPageProc, "Output"},
        {IDD_SIM_AIRFLOW_NUMERICS, AirflowNumericsPageProc, "Airflow Numerics"},
        {IDD_SIM_CTM_NUMERICS, ContaminantNumericsPageProc, "Contaminant Numerics"},
    };
    return sheet_kit_run_help(owner, "Simulation Parameters", pages, 5, 0);
}

void simulation_parameters_end(HWND window, INT_PTR result) {
    if (result > 0 || simulation_run_request) {
        if (st.rc && st.rc != &run_control) run_control = *st.rc;
        solver_display_mode = st.display_mode;
        log_echo = st.echo;
        if (std::strcmp(wpc_settings.wpc_path, "null") == 0) wpc_use_pressures = wpc_use_contaminants = wpc_in_use = 0;
    }
    st.closing = 0;
    if (simulation_run_request) {
        simulation_run_request = 0;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_RUN_SIMULATION, 2), 0);
    }
}

void command_simulation_parameters(HWND window, int32_t, HWND, int32_t) {
    simulation_working = run_control;
    const INT_PTR result = simulation_parameters_show(window, &simulation_working);
    if (result != -1) simulation_parameters_end(window, result);
}
