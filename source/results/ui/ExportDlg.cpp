#include <windows.h>

#include "results/ui/ExportDlg.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "VORODID.h"
#include "shell/FileDialog.h"
#include "shell/RadioGroups.h"
#include "core/Parse.h"
#include "shell/Wutils.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "results/ExportData.h"
#include "results/SimFile.h"
#include "results/ui/LevelLists.h"
#include "zaroredaz/Layers.h"

namespace {

// The three instant rows: level report, flow matrix, concentration report.
struct InstantRow {
    int radio, month, day, hour;
};
const InstantRow instant_rows[3] = {
    {IDC_EXPORT_LEVEL_REPORT, IDC_EXPORT_LR_MONTH, IDC_EXPORT_LR_DAY, IDC_EXPORT_LR_HOUR},
    {IDC_EXPORT_FLOW_MATRIX, IDC_EXPORT_FM_MONTH, IDC_EXPORT_FM_DAY, IDC_EXPORT_FM_HOUR},
    {IDC_EXPORT_CONC_REPORT_AT, IDC_EXPORT_CR_MONTH, IDC_EXPORT_CR_DAY, IDC_EXPORT_CR_HOUR},
};

struct ExportDialogState {
    ExportRequest r;
    Level* level;
    char zone_name[32];
    bool period_fields;  // the period holds more than one instant
    bool single_day;     // the simulated period lies in one day
    EditBinding path_edit;
    EditBinding instant_time[3];
    EditBinding first_time, last_time;
    DateCombos instant[3], first, last;
    char file[MAX_PATH], title[MAX_PATH];
};
ExportDialogState st;

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

void choose(HWND d, int id) {
    st.r.choice = id;
    CheckRadioButton(d, EXPORT_LEVEL_REPORT, EXPORT_CONC_ZONE, id);
}

void dates_dash(HWND d, int month, int day) {
    SendDlgItemMessageA(d, month, CB_SETCURSEL, (WPARAM)-1, 0);
    SetDlgItemTextA(d, day, "--");
    EnableWindow(item(d, month), FALSE);
    EnableWindow(item(d, day), FALSE);
}

// Whether a row's values are shown: instant rows of the flows need path flows, that of the
// concentrations concentrations.
bool instant_row_saved(int row) { return row == 2 ? sim_zcsave != 0 : sim_pfsave != 0; }

void instant_rows_show(HWND d) {
    const bool one_instant = !st.period_fields;
    for (int row = 0; row < 3; row++) {
        const InstantRow& ir = instant_rows[row];
        if (!instant_row_saved(row)) {
            dates_dash(d, ir.month, ir.day);
            edits_show_dash(item(d, ir.hour), item(d, ir.hour + 1), item(d, ir.hour + 2), 1);
            continue;
        }
        date_combos_fill(item(d, ir.month), item(d, ir.day), st.r.day, !st.single_day);
        time_edits_set(item(d, ir.hour), item(d, ir.hour + 1), item(d, ir.hour + 2), st.r.time, 1);
        for (int k = 0; k < 3; k++) SendDlgItemMessageA(d, ir.hour + k, EM_SETREADONLY, one_instant, 0);
    }
}

void period_show(HWND d) {
    if (!st.period_fields) {
        dates_dash(d, IDC_EXPORT_FROM_MONTH, IDC_EXPORT_FROM_DAY);
        dates_dash(d, IDC_EXPORT_TO_MONTH, IDC_EXPORT_TO_DAY);
        edits_show_dash(item(d, IDC_EXPORT_FROM_HOUR), item(d, IDC_EXPORT_FROM_MINUTE), item(d, IDC_EXPORT_FROM_SECOND), 1);
        edits_show_dash(item(d, IDC_EXPORT_TO_HOUR), item(d, IDC_EXPORT_TO_MINUTE), item(d, IDC_EXPORT_TO_SECOND), 1);
        return;
    }
    const int days_differ = sim_start_day != sim_end_day;
    date_combos_fill(item(d, IDC_EXPORT_FROM_MONTH), item(d, IDC_EXPORT_FROM_DAY), st.r.first_day, days_differ);
    date_combos_fill(item(d, IDC_EXPORT_TO_MONTH), item(d, IDC_EXPORT_TO_DAY), st.r.last_day, days_differ);
    time_edits_set(item(d, IDC_EXPORT_FROM_HOUR), item(d, IDC_EXPORT_FROM_MINUTE), item(d, IDC_EXPORT_FROM_SECOND),
                   st.r.first_time, 1);
    time_edits_set(item(d, IDC_EXPORT_TO_HOUR), item(d, IDC_EXPORT_TO_MINUTE), item(d, IDC_EXPORT_TO_SECOND),
                   st.r.last_time, 1);
}

// The zone list of the chosen level, the zone named last chosen again (else the first).
void zone_choose(HWND d) {
    const Zone* z = zone_combo_fill(item(d, IDC_EXPORT_ZONE), st.zone_name, st.level);
    st.r.zone = z ? z->number : 0;
}

void init(HWND d) {
    window_center_on_owner(d, GetParent(d));
    st = ExportDialogState{};
    st.r.path = 0;
    st.level = level_current;
    st.r.day = results_day;
    st.r.time = results_step_times ? results_step_times[results_ti] : 0;
    if (icon_layer && object_layer) {
        const CellCode c = icon_layer[cursor_row][cursor_col];
        if ((icon_attributes[c] & ATTR_PATH) && c != 130)
            st.r.path = object_layer[cursor_row][cursor_col];
        else if (path_count >= 1)
            st.r.path = 1;
    } else if (path_count >= 1) {
        st.r.path = 1;
    }
    const bool flows = sim_zfsave && path_count > 0, concs = sim_zcsave != 0;
    for (int id : {IDC_EXPORT_LEVEL_REPORT, IDC_EXPORT_FLOW_MATRIX, IDC_EXPORT_PATH_FLOW, IDC_EXPORT_FLOW_AVERAGE,
                   IDC_EXPORT_LR_MONTH, IDC_EXPORT_LR_DAY, IDC_EXPORT_LR_HOUR, IDC_EXPORT_LR_MINUTE,
                   IDC_EXPORT_LR_SECOND, IDC_EXPORT_FM_MONTH, IDC_EXPORT_FM_DAY, IDC_EXPORT_FM_HOUR,
                   IDC_EXPORT_FM_MINUTE, IDC_EXPORT_FM_SECOND, IDC_EXPORT_PATH_NUMBER, IDC_EXPORT_PATH_SPIN})
        EnableWindow(item(d, id), flows);
    for (int id : {IDC_EXPORT_CONC_REPORT_AT, IDC_EXPORT_CONC_REPORT, IDC_EXPORT_CONC_ALL, IDC_EXPORT_CONC_ZONE,
                   IDC_EXPORT_CR_MONTH, IDC_EXPORT_CR_DAY, IDC_EXPORT_CR_HOUR, IDC_EXPORT_CR_MINUTE,
                   IDC_EXPORT_CR_SECOND, IDC_EXPORT_ZONE, IDC_EXPORT_LEVEL})
        EnableWindow(item(d, id), concs);
    if (sim_zfsave)
        choose(d, EXPORT_LEVEL_REPORT);
    else if (sim_zcsave)
        choose(d, EXPORT_CONC_REPORT_AT);
    else
        EnableWindow(item(d, IDC_EXPORT_SAVE_AS), FALSE);

    const bool any = sim_pfsave || sim_zfsave || sim_zcsave;
    st.single_day = sim_start_day == sim_end_day;
    if (any) {
        st.r.first_day = sim_start_day;
        st.r.first_time = sim_start_time;
        st.r.last_day = sim_end_day;
        st.r.last_time = sim_end_time;
        SetDlgItemTextA(d, IDC_EXPORT_AVAILABLE_DATE0, fmt_date_mmmdd(sim_start_day));
        SetDlgItemTextA(d, IDC_EXPORT_AVAILABLE_TIME0, fmt_time_hms(sim_start_time));
        SetDlgItemTextA(d, IDC_EXPORT_AVAILABLE_DATE1, fmt_date_mmmdd(sim_end_day));
        SetDlgItemTextA(d, IDC_EXPORT_AVAILABLE_TIME1, fmt_time_hms(sim_end_time));
        st.period_fields = !(st.single_day && sim_start_time == sim_end_time);
    } else {
        for (int id : {IDC_EXPORT_AVAILABLE_DATE0, IDC_EXPORT_AVAILABLE_TIME0, IDC_EXPORT_AVAILABLE_DATE1,
                       IDC_EXPORT_AVAILABLE_TIME1}) {
            SetDlgItemTextA(d, id, " N/A");
            EnableWindow(item(d, id), FALSE);
        }
        st.period_fields = false;
    }
    period_show(d);

    SendDlgItemMessageA(d, IDC_EXPORT_PATH_SPIN, UDM_SETRANGE32, 1, path_count);
    char count[16];
    std::snprintf(count, sizeof count, "%d", path_count);
    SetDlgItemTextA(d, IDC_EXPORT_PATH_COUNT, count);
    st.path_edit.edit = item(d, IDC_EXPORT_PATH_NUMBER);
    st.path_edit.int_value = &st.r.path;
    if (st.r.path > 0 && results_day_steps > 1 && sim_pfsave) {
        edit_show_int(&st.path_edit, &st.r.path);
        SendDlgItemMessageA(d, IDC_EXPORT_PATH_SPIN, UDM_SETPOS32, 0, st.r.path);
    } else {
        edit_show_na(item(d, IDC_EXPORT_PATH_NUMBER), 1);
        edit_show_na(item(d, IDC_EXPORT_PATH_COUNT), 1);
        EnableWindow(item(d, IDC_EXPORT_PATH_FLOW), FALSE);
        EnableWindow(item(d, IDC_EXPORT_PATH_SPIN), FALSE);
    }

    for (int row = 0; row < 3; row++) {
        st.instant[row] = DateCombos{item(d, instant_rows[row].month), item(d, instant_rows[row].day), &st.r.day};
        st.instant_time[row] = EditBinding{};
        st.instant_time[row].int_value = &st.r.time;
        SendDlgItemMessageA(d, instant_rows[row].day, CB_LIMITTEXT, 2, 0);
        for (int k = 0; k < 3; k++) SendDlgItemMessageA(d, instant_rows[row].hour + k, EM_LIMITTEXT, 2, 0);
    }
    st.first = DateCombos{item(d, IDC_EXPORT_FROM_MONTH), item(d, IDC_EXPORT_FROM_DAY), &st.r.first_day};
    st.last = DateCombos{item(d, IDC_EXPORT_TO_MONTH), item(d, IDC_EXPORT_TO_DAY), &st.r.last_day};
    st.first_time.int_value = &st.r.first_time;
    st.last_time.int_value = &st.r.last_time;
    for (int id : {IDC_EXPORT_FROM_HOUR, IDC_EXPORT_FROM_MINUTE, IDC_EXPORT_FROM_SECOND, IDC_EXPORT_TO_HOUR,
                   IDC_EXPORT_TO_MINUTE, IDC_EXPORT_TO_SECOND})
        SendDlgItemMessageA(d, id, EM_LIMITTEXT, 2, 0);
    instant_rows_show(d);

    st.level = level_combo_fill(item(d, IDC_EXPORT_LEVEL), level_current ? level_current->name : nullptr);
    zone_choose(d);
    if (st.r.zone) std::snprintf(st.zone_name, sizeof st.zone_name, "%s", ZnLst[st.r.zone]->name);
}

// The row of an instant field (0..2), or -1.
int instant_row_of(int id) {
    for (int row = 0; row < 3; row++) {
        const InstantRow& ir = instant_rows[row];
        if (id == ir.month || id == ir.day || (id >= ir.hour && id <= ir.hour + 2)) return row;
    }
    return -1;
}

void instant_time_read(HWND d, int row, int part) {
    int32_t lo = 0, hi = SIM_DAY_SECONDS;
    if (st.single_day) {
        lo = sim_start_time;
        hi = sim_end_time;
    } else if (st.r.day == sim_start_day) {
        lo = sim_start_time;
    } else if (st.r.day == sim_end_day) {
        hi = sim_end_time;
    }
    st.instant_time[row].edit = item(d, instant_rows[row].hour + part - 1);
    edit_read_time_part(&st.instant_time[row], lo, hi, part);
    instant_rows_show(d);
}

// The date reads below: true when the day was refused.
bool instant_date_read(HWND d, int row) {
    const bool refused = date_combos_read(&st.instant[row], sim_start_day, sim_end_day) != 0;
    instant_rows_show(d);
    return refused;
}

int32_t day_before(int32_t d) { return d <= 1 ? 365 : d - 1; }

bool first_date_read(HWND d) {
    int32_t latest = st.r.last_time < st.r.first_time ? day_before(st.r.last_day) : st.r.last_day;
    const bool refused = date_combos_read(&st.first, sim_start_day, latest) != 0;
    period_show(d);
    return refused;
}

bool last_date_read(HWND d) {
    int32_t earliest = st.r.last_time < st.r.first_time ? sim_next_day(st.r.first_day) : st.r.first_day;
    const bool refused = date_combos_read(&st.last, earliest, sim_end_day) != 0;
    period_show(d);
    return refused;
}

void first_time_read(HWND d, int part) {
    const int32_t lo = st.r.first_day == sim_start_day ? sim_start_time : 0;
    const int32_t hi = st.r.first_day == st.r.last_day ? sim_end_time : SIM_DAY_SECONDS;
    st.first_time.edit = item(d, IDC_EXPORT_FROM_HOUR + part - 1);
    edit_read_time_part(&st.first_time, lo, hi, part);
}

void last_time_read(HWND d, int part) {
    const int32_t lo = st.r.last_day == st.r.first_day ? st.r.first_time : 0;
    const int32_t hi = st.r.last_day == sim_end_day ? sim_end_time : SIM_DAY_SECONDS;
    st.last_time.edit = item(d, IDC_EXPORT_TO_HOUR + part - 1);
    edit_read_time_part(&st.last_time, lo, hi, part);
}

void save_as(HWND d) {
    st.file[0] = st.title[0] = '\0';
    if (export_request_check(st.r)) return;
    if (!file_save_dialog(d, st.file, st.title, "TXT")) return;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    export_request_write(st.r, st.file);
    SetCursor(previous);
}

// A field of a row takes its row's choice when the focus enters it other than by the dialog
// keys (a click), and when the user changes its value; Tab and Shift+Tab pass through it.
bool row_taken(HWND d, int id, int code) {
    if (code == EN_SETFOCUS || code == CBN_SETFOCUS) return !focus_moving_by_keys();
    if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) return true;
    HWND field = item(d, id);
    return code == EN_CHANGE && GetFocus() == field && SendMessageA(field, EM_GETMODIFY, 0, 0);
}

BOOL command(HWND d, int id, int code) {
    if (id == IDCANCEL) {
        EndDialog(d, 0);
        return TRUE;
    }
    if (id == IDC_EXPORT_SAVE_AS) {
        if (dialog_fields_settle(d, item(d, IDC_EXPORT_SAVE_AS))) save_as(d);
        return TRUE;
    }
    if (id >= EXPORT_LEVEL_REPORT && id <= EXPORT_CONC_ZONE && id != IDC_EXPORT_PATH_COUNT) {
        if (code == BN_CLICKED) choose(d, id);
        return TRUE;
    }
    const int row = instant_row_of(id);
    if (row >= 0) {
        const InstantRow& ir = instant_rows[row];
        if (row_taken(d, id, code)) choose(d, ir.radio);
        if (id >= ir.hour && field_left(d, code)) instant_time_read(d, row, id - ir.hour + 1);
        if ((id == ir.month || id == ir.day) && code == CBN_SELCHANGE) instant_date_read(d, row);
        if (id == ir.day && code == CBN_KILLFOCUS && !dialog_leaving(d))
            date_day_left(item(d, id), st.r.day, [d, row] { return instant_date_read(d, row); });
        return TRUE;
    }
    switch (id) {
        case IDC_EXPORT_PATH_NUMBER:
            if (row_taken(d, id, code)) choose(d, EXPORT_PATH_FLOW);
            if (field_left(d, code)) edit_read_int(&st.path_edit, 1, path_count, -999);
            return TRUE;
        case IDC_EXPORT_FROM_MONTH:
        case IDC_EXPORT_FROM_DAY:
            if (code == CBN_SELCHANGE) first_date_read(d);
            if (id == IDC_EXPORT_FROM_DAY && code == CBN_KILLFOCUS && !dialog_leaving(d))
                date_day_left(item(d, id), st.r.first_day, [d] { return first_date_read(d); });
            return TRUE;
        case IDC_EXPORT_TO_MONTH:
        case IDC_EXPORT_TO_DAY:
            if (code == CBN_SELCHANGE) last_date_read(d);
            if (id == IDC_EXPORT_TO_DAY && code == CBN_KILLFOCUS && !dialog_leaving(d))
                date_day_left(item(d, id), st.r.last_day, [d] { return last_date_read(d); });
            return TRUE;
        case IDC_EXPORT_FROM_HOUR:
        case IDC_EXPORT_FROM_MINUTE:
        case IDC_EXPORT_FROM_SECOND:
            if (field_left(d, code)) first_time_read(d, id - IDC_EXPORT_FROM_HOUR + 1);
            return TRUE;
        case IDC_EXPORT_TO_HOUR:
        case IDC_EXPORT_TO_MINUTE:
        case IDC_EXPORT_TO_SECOND:
            if (field_left(d, code)) last_time_read(d, id - IDC_EXPORT_TO_HOUR + 1);
            return TRUE;
        case IDC_EXPORT_LEVEL:
            if (row_taken(d, id, code)) choose(d, EXPORT_CONC_ZONE);
            if (code == CBN_SELCHANGE) {
                char name[32] = "";
                GetDlgItemTextA(d, IDC_EXPORT_LEVEL, name, sizeof name);
                st.level = level_combo_fill(item(d, IDC_EXPORT_LEVEL), name);
                zone_choose(d);
            }
            return TRUE;
        case IDC_EXPORT_ZONE:
            if (row_taken(d, id, code)) choose(d, EXPORT_CONC_ZONE);
            if (code == CBN_SELCHANGE) {
                GetDlgItemTextA(d, IDC_EXPORT_ZONE, st.zone_name, sizeof st.zone_name);
                zone_choose(d);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

const ExportRequest& export_dialog_request() { return st.r; }

INT_PTR CALLBACK ExportDataDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            init(dialog);
            return TRUE;
        case WM_HELP:
            return TRUE;
        case WM_NOTIFY:
            return FALSE;
        case WM_VSCROLL:
            // The up-down control moved the path number.
            if ((HWND)0 != item(dialog, IDC_EXPORT_PATH_SPIN)) {
                st.r.path = (int32_t)SendDlgItemMessageA(dialog, IDC_EXPORT_PATH_SPIN, UDM_GETPOS32, 0, 0);
                edit_show_int(&st.path_edit, &st.r.path);
                choose(dialog, EXPORT_PATH_FLOW);
            }
            return TRUE;
        case WM_COMMAND:
            return command(dialog, LOWORD(wparam), HIWORD(wparam));
        default:
            return FALSE;
    }
}
