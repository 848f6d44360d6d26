#include <windows.h>

#include "schedules/ui/WkSchDlg.h"

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "shell/EditRules.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/ElementDlgRun.h"
#include "elements/FlowElement.h"
#include "elements/ui/LibDlg.h"
#include "schedules/ui/DaySchDlg.h"
#include "schedules/ui/GrphSch.h"
#include "schedules/ui/OccSchDlg.h"
#include "schedules/Schedules.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
const char* const NOT_SET = " <req'd>";

// Both dialogs: twelve slots of named schedules, the list of those that can be assigned.
struct WeekState {
    bool occupant;
    WeekSchedule* work;  // week dialog
    Elmt** slots;        // the twelve day-type entries being edited
    Elmt* pick;          // picked in the available list
    int selected[DAY_TYPE_COUNT];
    int selected_count;
    char shown[DAY_TYPE_COUNT][ELMT_NAME_SIZE + 8];
    char old_name[32];
};
WeekState wk;

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

DaySchedule** day_head() { return library_mode ? &day_schedule_lib_list : &day_schedule_list; }

Elmt* available_first() { return wk.occupant ? elmt_cast(occupancy_schedule_list) : elmt_cast(*day_head()); }

void shown_names_make() {
    for (int d = 0; d < DAY_TYPE_COUNT; d++)
        std::snprintf(wk.shown[d], sizeof wk.shown[d], "%s", wk.slots[d] ? wk.slots[d]->name : NOT_SET);
}

int names_complete() {
    for (const auto& name : wk.shown)
        if (!name[0] || name[0] == ' ') return 0;
    return 1;
}

void day_list_fill(HWND d) {
    HWND list = item(d, IDC_WEEK_DAYS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int t = 0; t < DAY_TYPE_COUNT; t++) {
        char line[64];
        std::snprintf(line, sizeof line, "%s\t%s", day_type_names[t], wk.shown[t]);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    for (int i = 0; i < wk.selected_count; i++) SendMessageA(list, LB_SETSEL, TRUE, wk.selected[i]);
}

void selection_take(HWND d) {
    int n = (int)SendDlgItemMessageA(d, IDC_WEEK_DAYS, LB_GETSELITEMS, DAY_TYPE_COUNT, (LPARAM)wk.selected);
    wk.selected_count = n < 0 ? 0 : n;
}

// Fills the available list for a unit category and selects `name` (else the first entry).
void available_fill(HWND d, const char* name, int category) {
    HWND list = item(d, IDC_WEEK_AVAILABLE);
    if (wk.occupant)
        listbox_fill_named_list(list, occupancy_schedule_list, name ? name : "");
    else
        listbox_fill_day_schedules(list, *day_head(), name ? name : "", category, 0);
}

Elmt* available_selected(HWND d) {
    HWND list = item(d, IDC_WEEK_AVAILABLE);
    int sel = (int)SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return nullptr;
    char name[64] = "";
    SendMessageA(list, LB_GETTEXT, (WPARAM)sel, (LPARAM)name);
    return elmt_find(available_first(), name);
}

void pick_set(HWND d, Elmt* pick) {
    wk.pick = pick;
    EnableWindow(item(d, IDC_WEEK_EDIT_DAY), pick != nullptr);
}

int category() { return wk.occupant ? 0 : wk.work->unit_category; }

void on_init(HWND d, bool occupant, WeekSchedule* work, Elmt** slots) {
    std::memset(&wk, 0, sizeof wk);
    wk.occupant = occupant;
    wk.work = work;
    wk.slots = slots;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    if (!occupant) {
        if (work->unit_category != UNITS_DIMENSIONLESS) {
            EnableWindow(item(d, IDC_WEEK_UNITS), TRUE);
            units_combo_fill(item(d, IDC_WEEK_UNITS), work->unit_category, units_names(work->unit_category),
                             units_name(work->unit_category, work->unit));
        }
        std::snprintf(wk.old_name, sizeof wk.old_name, "%s",
                      work->name[0] ? work->name : placeholder_required);
        SendDlgItemMessageA(d, IDC_WEEK_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
        SetDlgItemTextA(d, IDC_WEEK_NAME, wk.old_name);
        if (!work->name[0]) EnableWindow(item(d, IDC_WEEK_PLOT), FALSE);
        SendDlgItemMessageA(d, IDC_WEEK_DESC, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
        SetDlgItemTextA(d, IDC_WEEK_DESC, work->description);
        EnableWindow(item(d, IDC_WEEK_LIBRARY), library_pool == nullptr);
    }
    int tab = 50;
    SendDlgItemMessageA(d, IDC_WEEK_DAYS, LB_SETTABSTOPS, 1, (LPARAM)&tab);
    shown_names_make();
    wk.selected[0] = 0;
    wk.selected_count = 1;
    day_list_fill(d);
    available_fill(d, wk.shown[0], category());
    Elmt* pick = nullptr;
    if (SendDlgItemMessageA(d, IDC_WEEK_AVAILABLE, LB_GETCOUNT, 0, 0) > 0) {
        pick = slots[0];
        if (!pick) pick = available_selected(d);
    }
    pick_set(d, pick);
}

void on_replace(HWND d) {
    if (!wk.pick) return;
    selection_take(d);
    for (int i = 0; i < wk.selected_count; i++) {
        int t = wk.selected[i];
        if (t < 0 || t >= DAY_TYPE_COUNT) continue;
        wk.slots[t] = wk.pick;
        std::snprintf(wk.shown[t], sizeof wk.shown[t], "%s", wk.pick->name);
    }
    day_list_fill(d);
    if (!wk.occupant && week_plot_window && names_complete()) week_schedule_plot(d, wk.work);
}

void on_edit_day(HWND d) {
    Elmt* e = available_selected(d);
    if (!e) return;
    int renamed;
    int cat = category();
    if (wk.occupant) {
        renamed = occupancy_schedule_edit(d, reinterpret_cast<OccupancySchedule*>(e));
    } else {
        auto* day = reinterpret_cast<DaySchedule*>(e);
        renamed = day_schedule_edit(d, day);
        cat = day->unit_category;
    }
    selection_take(d);
    available_fill(d, e->name, cat);
    pick_set(d, e);
    if (renamed) {
        shown_names_make();
        day_list_fill(d);
    }
}

void on_new_day(HWND d) {
    Elmt* made;
    if (wk.occupant) {
        made = elmt_cast(occupancy_schedule_new(d));
    } else {
        library_manager_setup(2, wk.work->unit_category, wk.work->unit);
        made = elmt_cast(day_schedule_new(d));
    }
    if (!made) return;
    available_fill(d, made->name, category());
    pick_set(d, made);
}

void on_library(HWND d) {
    Elmt* remembered = available_selected(d);
    library_manager_setup(9, wk.work->unit_category, wk.work->unit);
    library_setup_flag = 0;
    library_manager_dialog(d);
    library_setup_flag = 1;
    if (library_pick) remembered = library_pick;
    if (remembered && !library_entry_kept(elmt_cast(*day_head()), remembered)) remembered = nullptr;
    if (remembered)
        available_fill(d, remembered->name, reinterpret_cast<DaySchedule*>(remembered)->unit_category);
    else
        available_fill(d, "", wk.work->unit_category);
    pick_set(d, remembered);
    // Slots whose schedule the manager deleted are unassigned again.
    for (int t = 0; t < DAY_TYPE_COUNT; t++)
        if (!library_entry_kept(elmt_cast(*day_head()), wk.slots[t])) wk.slots[t] = nullptr;
    shown_names_make();
    day_list_fill(d);
}

void on_ok(HWND d) {
    if (!dialog_fields_settle(d)) return;
    WeekSchedule* list = library_mode ? week_schedule_lib_list : week_schedule_list;
    if (!wk.occupant &&
        !element_dialog_name_take(d, IDC_WEEK_NAME, elmt_cast(list), wk.old_name, wk.work->name))
        return;
    if (!names_complete()) {
        ERR_REPORT(SEV_ERROR, "All day-schedules must be set");
        return;
    }
    element_dialog_end(d, 1);
}

INT_PTR week_proc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, wk.occupant ? 2107 : 2105);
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
                case IDC_WEEK_DAYS:
                    if (code == LBN_SELCHANGE) selection_take(d);
                    return TRUE;
                case IDC_WEEK_AVAILABLE:
                    if (code == LBN_SELCHANGE) {
                        if (Elmt* e = available_selected(d)) pick_set(d, e);
                    } else if (code == LBN_DBLCLK) {
                        on_edit_day(d);
                    }
                    return TRUE;
                case IDC_WEEK_REPLACE:
                    on_replace(d);
                    return TRUE;
                case IDC_WEEK_EDIT_DAY:
                    on_edit_day(d);
                    return TRUE;
                case IDC_WEEK_NEW_DAY:
                    on_new_day(d);
                    return TRUE;
            }
            if (wk.occupant) return FALSE;
            switch (id) {
                case IDC_WEEK_DESC:
                    if (code == EN_KILLFOCUS)
                        GetDlgItemTextA(d, IDC_WEEK_DESC, wk.work->description, ELMT_DESC_SIZE - 1);
                    return TRUE;
                case IDC_WEEK_UNITS:
                    if (code == CBN_SELCHANGE) {
                        int unit = (int)SendDlgItemMessageA(d, IDC_WEEK_UNITS, CB_GETCURSEL, 0, 0);
                        if (unit >= 0) wk.work->unit = (int16_t)unit;
                    }
                    return TRUE;
                case IDC_WEEK_LIBRARY:
                    on_library(d);
                    return TRUE;
                case IDC_WEEK_PLOT:
                    if (!names_complete())
                        ERR_REPORT(SEV_ERROR, "All day-schedules must be set prior to display");
                    else
                        week_schedule_plot(d, wk.work);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

int week_hook(void* owner, WeekSchedule* work) {
    return week_schedule_dialog(static_cast<HWND>(owner), work);
}
int day_hook(void* owner, DaySchedule* work) { return day_schedule_dialog(static_cast<HWND>(owner), work); }
int occupancy_hook(void* owner, OccupancySchedule* work) {
    return occupancy_schedule_dialog(static_cast<HWND>(owner), work);
}
int occupant_week_hook(void* owner, OccupancySchedule** work) {
    return occupant_week_schedule_dialog(static_cast<HWND>(owner), work);
}

}  // namespace

INT_PTR CALLBACK WeekScheduleDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* work = reinterpret_cast<WeekSchedule*>(lparam);
        on_init(d, false, work, reinterpret_cast<Elmt**>(work->days));
        return TRUE;
    }
    return week_proc(d, message, wparam, lparam);
}

INT_PTR CALLBACK OccupantWeekScheduleDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        on_init(d, true, nullptr, reinterpret_cast<Elmt**>(lparam));
        return TRUE;
    }
    return week_proc(d, message, wparam, lparam);
}

int week_schedule_dialog(HWND owner, WeekSchedule* work) {
    return element_dialog_box(IDD_WEEK_SCHEDULE, owner, WeekScheduleDlgProc, (LPARAM)work) == 1 ? 1 : 0;
}

int occupant_week_schedule_dialog(HWND owner, OccupancySchedule** work) {
    return element_dialog_box(IDD_OCCUPANT_WEEK, owner, OccupantWeekScheduleDlgProc, (LPARAM)work) == 1 ? 1
                                                                                                        : 0;
}

void schedule_dialogs_install() {
    day_schedule_dialog_hook = day_hook;
    week_schedule_dialog_hook = week_hook;
    occupancy_schedule_dialog_hook = occupancy_hook;
    occupant_week_schedule_dialog_hook = occupant_week_hook;
}
