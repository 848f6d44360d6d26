// The schedule dialogs on their real templates and procedures, driven by scripts through the
// element dialog runners (ElemDlgWorld), with levels and zones for the occupancy dialog; and run
// modally with the system's boxes, for a refusal's boxes.
#pragma once
#include "FieldKeys.h"
#include "elemdlg/ElemDlgWorld.h"

#include <functional>
#include <memory>
#include <string>

#include "model/Levelw.h"
#include "model/Occupants.h"
#include "model/Zones.h"
#include "schedules/ui/GrphSch.h"
#include "schedules/Schedules.h"
#include "schedules/ui/WkSchDlg.h"

struct SchedDlgWorld : ElemDlgWorld {
    void SetUp() override {
        ElemDlgWorld::SetUp();
        schedules_reset();
        zones_reset();
        exposures_reset();
        schedule_dialogs_install();
        register_dsched_class(GetModuleHandleA(nullptr));
        register_wsched_class(GetModuleHandleA(nullptr));
        library_mode = 0;
    }
    void TearDown() override {
        if (day_plot_window) DestroyWindow(day_plot_window);
        if (week_plot_window) DestroyWindow(week_plot_window);
        schedule_hooks_reset();
        schedules_reset();
        exposures_reset();
        zones_reset();
        library_mode = 0;
        ElemDlgWorld::TearDown();
    }
    // A stored day schedule through its dialog: points (time, value) inserted, then OK.
    static DaySchedule* day(const char* name, std::vector<std::pair<int32_t, float>> points = {},
                            int category = 1, bool trapezoidal = false, int unit = 0) {
        library_unit_category = (int16_t)category;
        library_unit_index = (int16_t)unit;
        then([=](HWND d) {
            SetDlgItemTextA(d, IDC_DAY_NAME, name);
            for (auto& p : points) {
                char t[3][8];
                std::snprintf(t[0], 8, "%d", p.first / 3600);
                std::snprintf(t[1], 8, "%d", p.first / 60 % 60);
                std::snprintf(t[2], 8, "%d", p.first % 60);
                type(d, IDC_DAY_HOURS, t[0]);
                type(d, IDC_DAY_MINUTES, t[1]);
                type(d, IDC_DAY_SECONDS, t[2]);
                char v[32];
                std::snprintf(v, sizeof v, "%g", p.second);
                type(d, IDC_DAY_VALUE, v);
                click(d, IDC_DAY_INSERT);
            }
            if (trapezoidal) choose(d, IDC_DAY_RECTANGULAR, IDC_DAY_TRAPEZOIDAL, IDC_DAY_TRAPEZOIDAL);
            ok(d);
        });
        return day_schedule_new(nullptr);
    }
    // A stored week schedule whose twelve day types all have `days` (one per type, or one for all).
    static WeekSchedule* week(const char* name, std::vector<DaySchedule*> days, int category = 1,
                              int unit = 0) {
        library_unit_category = (int16_t)category;
        library_unit_index = (int16_t)unit;
        then([=](HWND d) {
            SetDlgItemTextA(d, IDC_WEEK_NAME, name);
            for (int t = 0; t < DAY_TYPE_COUNT; t++) {
                DaySchedule* s = days[days.size() == 1 ? 0 : (size_t)t];
                select_days(d, {t});
                pick(d, s->name);
                click(d, IDC_WEEK_REPLACE);
            }
            ok(d);
        });
        return week_schedule_new(nullptr);
    }
    // Selects exactly the day types (0-based) of the day list.
    static void select_days(HWND d, std::vector<int> types) {
        SendDlgItemMessageA(d, IDC_WEEK_DAYS, LB_SETSEL, FALSE, -1);
        for (int t : types) SendDlgItemMessageA(d, IDC_WEEK_DAYS, LB_SETSEL, TRUE, t);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_WEEK_DAYS, LBN_SELCHANGE),
                     (LPARAM)GetDlgItem(d, IDC_WEEK_DAYS));
    }
    static void pick(HWND d, const char* name) { list_pick(d, IDC_WEEK_AVAILABLE, name); }
    static void list_pick(HWND d, int id, const char* name) {
        LRESULT i = SendDlgItemMessageA(d, id, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
        ASSERT_NE(i, LB_ERR) << name;
        SendDlgItemMessageA(d, id, LB_SETCURSEL, (WPARAM)i, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)GetDlgItem(d, id));
    }
    static void line(HWND d, int list, int index) {
        SendDlgItemMessageA(d, list, LB_SETCURSEL, (WPARAM)index, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), (LPARAM)GetDlgItem(d, list));
    }
    static void combo_pick(HWND d, int id, const char* text) {
        LRESULT i = SendDlgItemMessageA(d, id, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
        ASSERT_NE(i, CB_ERR) << text;
        units(d, id, (int)i);
    }
    static void time_type(HWND d, int hours_id, const char* h, const char* m, const char* s) {
        type(d, hours_id, h);
        type(d, hours_id + 1, m);
        type(d, hours_id + 2, s);
    }
    // A word typed into a field of a schedule dialog, and the box it gives.
    struct Refusal {
        const char* what;
        int id;
        const char* typed;
        std::string box;
    };
    // The schedule dialog `open` runs, modally with the system's boxes: `named` (with `name` typed
    // in the field `name_id`) and `unnamed` give one box at Enter, Tab and OK (not the name's box
    // after it) and none at Esc or Cancel, and make nothing; after the named refusal the next OK
    // makes the schedule, each under a name of its own. The dialog stores into `list`.
    template <class Schedule>
    static void expect_one_box_each(const std::function<void()>& open, int name_id, const char* name,
                                    const Refusal& named, const Refusal& unnamed, Schedule* const& list) {
        auto made = [&list] {
            int n = 0;
            for (Schedule* s = list; s; s = s->next) n++;
            return n;
        };
        elemdlg::scripted_dialogs_end();
        auto name_typed = [name_id, name](HWND d) { SetDlgItemTextA(d, name_id, name); };
        field_keys::expect_one_box_each({
            {named.what, open, name_typed, named.id, named.typed, named.box},
            {unnamed.what, open, nullptr, unnamed.id, unnamed.typed, unnamed.box},
        });
        EXPECT_EQ(made(), 0);
        auto numbered = [name_id, name, n = std::make_shared<int>(0)](HWND d) {
            SetDlgItemTextA(d, name_id, (name + std::to_string(++*n)).c_str());
        };
        field_keys::expect_refusal_answered({{named.what, open, numbered, named.id, named.typed, named.box}});
        // Three refusals (Enter, Tab, OK), each followed by OK.
        EXPECT_EQ(made(), 3);
        elemdlg::scripted_dialogs_begin();
    }
};
