#include <windows.h>

#include "schedules/ui/DaySchDlg.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "VORODID.h"
#include "model/ValueBounds.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/ElementDlgRun.h"
#include "elements/FlowElement.h"
#include "model/ModelFlags.h"
#include "schedules/ui/GrphSch.h"
#include "schedules/Schedules.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD DAY_HELP = 2106;

struct DayState {
    DaySchedule* work;
    char old_name[32];
    int32_t time;  // current point
    float value;   // SI
    UnitsField units;
};
DayState day;

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

int dimensionless() { return day.work->unit_category == UNITS_DIMENSIONLESS; }

void line_make(int i, char* out, size_t size) { day_schedule_line(day.work, i, out, size); }

void list_fill(HWND d, int select) {
    HWND list = item(d, IDC_DAY_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < day.work->count; i++) {
        char line[64];
        line_make(i, line, sizeof line);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    SendMessageA(list, LB_SETCURSEL, (WPARAM)select, 0);
}

void value_show(HWND d) {
    float shown = units_convert(day.value, 1, day.work->unit_category, day.work->unit);
    SetDlgItemTextA(d, IDC_DAY_VALUE, fmt_float_width(shown, 6));
}

// The selected point becomes the current point.
void point_select(HWND d) {
    int i = (int)SendDlgItemMessageA(d, IDC_DAY_LIST, LB_GETCURSEL, 0, 0);
    if (i < 0 || i >= day.work->count) return;
    day.time = day.work->times[i];
    day.value = day.work->values[i];
    time_edits_set(item(d, IDC_DAY_HOURS), item(d, IDC_DAY_MINUTES), item(d, IDC_DAY_SECONDS), day.time, 1);
    value_show(d);
    EnableWindow(item(d, IDC_DAY_DELETE), i > 0 && i < day.work->count - 1);
}

void on_init(HWND d, DaySchedule* work) {
    std::memset(&day, 0, sizeof day);
    day.work = work;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    day.units = {IDC_DAY_UNITS, IDC_DAY_VALUE, work->unit_category, &day.value, &work->unit};
    if (!dimensionless()) {
        EnableWindow(item(d, IDC_DAY_UNITS), TRUE);
        units_combo_fill(item(d, IDC_DAY_UNITS), work->unit_category, units_names(work->unit_category),
                         units_name(work->unit_category, work->unit));
    }
    std::snprintf(day.old_name, sizeof day.old_name, "%s", work->name[0] ? work->name : placeholder_required);
    SendDlgItemMessageA(d, IDC_DAY_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SetDlgItemTextA(d, IDC_DAY_NAME, day.old_name);
    SendDlgItemMessageA(d, IDC_DAY_DESC, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
    SetDlgItemTextA(d, IDC_DAY_DESC, work->description);
    CheckRadioButton(d, IDC_DAY_RECTANGULAR, IDC_DAY_TRAPEZOIDAL,
                     (work->flags & DAY_SHAPE_TRAPEZOIDAL) ? IDC_DAY_TRAPEZOIDAL : IDC_DAY_RECTANGULAR);
    for (int id : {IDC_DAY_HOURS, IDC_DAY_MINUTES, IDC_DAY_SECONDS})
        SendDlgItemMessageA(d, id, EM_LIMITTEXT, 2, 0);
    list_fill(d, 0);
    point_select(d);
}

int16_t shape_flags(HWND d) {
    int16_t flags = (int16_t)(day.work->flags & DAY_FLAG_KEPT);
    if (IsDlgButtonChecked(d, IDC_DAY_TRAPEZOIDAL) == BST_CHECKED) flags |= DAY_SHAPE_TRAPEZOIDAL;
    return flags;
}

void time_read(HWND d, int id) {
    EditBinding b{};
    b.edit = item(d, id);
    b.int_value = &day.time;
    edit_read_time_part(&b, 0, SCHEDULE_DAY_END, id - IDC_DAY_HOURS + 1);
}

void value_read(HWND d) {
    EditBinding b{};
    b.edit = item(d, IDC_DAY_VALUE);
    b.real = &day.value;
    b.unit = day.work->unit;
    b.category = (int16_t)day.work->unit_category;
    float lower = EDIT_NO_LIMIT, upper = EDIT_NO_LIMIT;
    value_bound_limits(BOUND_DAY_SCHEDULE, day.work->unit_category, 0, EDIT_NO_LIMIT, &lower, &upper);
    edit_read_real(&b, lower, upper, EDIT_NO_LIMIT);
}

void on_insert(HWND d) {
    int inserted = 0;
    int at = day_schedule_point_insert(day.work, day.time, day.value, &inserted);
    if (at < 0) return;
    HWND list = item(d, IDC_DAY_LIST);
    char line[64];
    line_make(at, line, sizeof line);
    if (!inserted) SendMessageA(list, LB_DELETESTRING, (WPARAM)at, 0);
    SendMessageA(list, LB_INSERTSTRING, (WPARAM)at, (LPARAM)line);
    SendMessageA(list, LB_SETCURSEL, (WPARAM)at, 0);
    point_select(d);
    SetFocus(item(d, IDC_DAY_HOURS));
    SendDlgItemMessageA(d, IDC_DAY_HOURS, EM_SETSEL, 0, -1);
}

void on_delete(HWND d) {
    int i = (int)SendDlgItemMessageA(d, IDC_DAY_LIST, LB_GETCURSEL, 0, 0);
    if (!day_schedule_point_delete(day.work, i)) return;
    SendDlgItemMessageA(d, IDC_DAY_LIST, LB_DELETESTRING, (WPARAM)i, 0);
    SendDlgItemMessageA(d, IDC_DAY_LIST, LB_SETCURSEL, (WPARAM)i, 0);
    point_select(d);
}

void on_units(HWND d) {
    int unit = (int)SendDlgItemMessageA(d, IDC_DAY_UNITS, CB_GETCURSEL, 0, 0);
    if (unit < 0) return;
    units_field_show(d, &day.units, (int16_t)unit);
    int sel = (int)SendDlgItemMessageA(d, IDC_DAY_LIST, LB_GETCURSEL, 0, 0);
    list_fill(d, sel);
}

void on_ok(HWND d) {
    // A library entry is unique in the library it goes into.
    DaySchedule* list = library_mode ? day_schedule_lib_list : day_schedule_list;
    if (!element_dialog_name_take(d, IDC_DAY_NAME, elmt_cast(list), day.old_name, day.work->name)) return;
    day.work->flags = shape_flags(d);
    project_modified = 1;
    element_dialog_end(d, 1);
}

}  // namespace

INT_PTR CALLBACK DayScheduleDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            on_init(d, reinterpret_cast<DaySchedule*>(lparam));
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, DAY_HELP);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDOK:
                    on_ok(d);
                    return TRUE;
                case IDCANCEL:
                    element_dialog_end(d, 0);
                    return TRUE;
                case IDC_DAY_DESC:
                    if (code == EN_KILLFOCUS)
                        GetDlgItemTextA(d, IDC_DAY_DESC, day.work->description, ELMT_DESC_SIZE - 1);
                    return TRUE;
                case IDC_DAY_HOURS:
                case IDC_DAY_MINUTES:
                case IDC_DAY_SECONDS:
                    if (field_left(d, code)) time_read(d, id);
                    return TRUE;
                case IDC_DAY_VALUE:
                    if (field_left(d, code)) value_read(d);
                    return TRUE;
                case IDC_DAY_UNITS:
                    if (code == CBN_SELCHANGE) on_units(d);
                    return TRUE;
                case IDC_DAY_LIST:
                    if (code == LBN_SELCHANGE) point_select(d);
                    return TRUE;
                case IDC_DAY_INSERT:
                    on_insert(d);
                    return TRUE;
                case IDC_DAY_DELETE:
                    on_delete(d);
                    return TRUE;
                case IDC_DAY_PLOT:
                    day.work->flags = shape_flags(d);
                    day_schedule_plot(d, day.work);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

int day_schedule_dialog(HWND owner, DaySchedule* work) {
    return element_dialog_box(IDD_DAY_SCHEDULE, owner, DayScheduleDlgProc, (LPARAM)work) == 1 ? 1 : 0;
}
