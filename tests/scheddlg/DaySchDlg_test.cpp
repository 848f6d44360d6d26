// The Day Schedule dialog and its plot: the points list, insert and delete, refused times and
// values, units, names, the plot's series, ranges and titles, and the week plot's shared range.
#include "TestSupport.h"

#include <windows.h>

#include "SchedDlgWorld.h"
#include "WindowShot.h"
#include "chart/ChartWnd.h"
#include "core/Units.h"

namespace {

using DaySchDlg = SchedDlgWorld;

TEST_F(DaySchDlg, NewScheduleInsertDeleteAndStore) {
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Day Schedule");
        EXPECT_EQ(text(d, IDC_DAY_NAME), " <required>");
        EXPECT_EQ(list_items(d, IDC_DAY_LIST),
                  (std::vector<std::string>{"00:00:00     1.00", "24:00:00     1.00"}));
        EXPECT_TRUE(checked(d, IDC_DAY_RECTANGULAR));
        EXPECT_FALSE(enabled(d, IDC_DAY_DELETE));
        EXPECT_FALSE(enabled(d, IDC_DAY_UNITS));  // dimensionless
        EXPECT_EQ(text(d, IDC_DAY_HOURS), "00");
        time_type(d, IDC_DAY_HOURS, "12", "0", "0");
        type(d, IDC_DAY_VALUE, "0.5");
        click(d, IDC_DAY_INSERT);
        EXPECT_EQ(list_items(d, IDC_DAY_LIST)[1], "12:00:00     0.50");
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_DAY_LIST, LB_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(enabled(d, IDC_DAY_DELETE));
        // The first and the last point only take a new value.
        time_type(d, IDC_DAY_HOURS, "24", "0", "0");
        type(d, IDC_DAY_VALUE, "0.25");
        click(d, IDC_DAY_INSERT);
        EXPECT_EQ(list_items(d, IDC_DAY_LIST).size(), 3u);
        EXPECT_EQ(list_items(d, IDC_DAY_LIST)[2], "24:00:00     0.25");
        EXPECT_FALSE(enabled(d, IDC_DAY_DELETE));
        time_type(d, IDC_DAY_HOURS, "6", "0", "0");
        click(d, IDC_DAY_INSERT);
        SetDlgItemTextA(d, IDC_DAY_NAME, "office");
        SetDlgItemTextA(d, IDC_DAY_DESC, "work day");
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_DAY_DESC, EN_KILLFOCUS), 0);
        line(d, IDC_DAY_LIST, 1);  // 06:00:00
        click(d, IDC_DAY_DELETE);
        EXPECT_EQ(list_items(d, IDC_DAY_LIST)[1], "12:00:00     0.50");
        choose(d, IDC_DAY_RECTANGULAR, IDC_DAY_TRAPEZOIDAL, IDC_DAY_TRAPEZOIDAL);
        ok(d);
    });
    DaySchedule* s = day_schedule_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "office");
    EXPECT_STREQ(s->description, "work day");
    ASSERT_EQ(s->count, 3);
    EXPECT_EQ(s->capacity, 3);
    EXPECT_EQ(s->times[1], 43200);
    EXPECT_FLOAT_EQ(s->values[1], 0.5f);
    EXPECT_FLOAT_EQ(s->values[2], 0.25f);
    EXPECT_EQ(s->flags, DAY_SHAPE_TRAPEZOIDAL);
    EXPECT_EQ(project_modified, 1);
}

// Each refused entry reports its message and leaves the dialog open with the old value.
TEST_F(DaySchDlg, RefusedEntriesKeepTheDialogOpen) {
    day("taken");
    struct Case {
        std::function<void(HWND)> act;
        const char* message;
        int field;
        const char* shown;
    };
    const Case cases[] = {
        {[](HWND d) { type(d, IDC_DAY_VALUE, "1.5"); }, "Value must not be greater than ", IDC_DAY_VALUE,
         "1"},
        {[](HWND d) { type(d, IDC_DAY_VALUE, "-0.1"); }, "Value must not be less than ", IDC_DAY_VALUE, "1"},
        {[](HWND d) { time_type(d, IDC_DAY_HOURS, "24", "30", "0"); }, "Time too late; > 24:00:00",
         IDC_DAY_MINUTES, "00"},
        {[](HWND d) { ok(d); }, "Blanks not permitted in name", IDC_DAY_NAME, "<required>"},
        {[](HWND d) {
             SetDlgItemTextA(d, IDC_DAY_NAME, "taken");
             ok(d);
         },
         "May not use existing name", IDC_DAY_NAME, "<required>"},
        {[](HWND d) {
             SetDlgItemTextA(d, IDC_DAY_NAME, "much_too_long_name");
             ok(d);
         },
         "Name is longer than ", IDC_DAY_NAME, "<required>"},
    };
    for (const Case& c : cases) {
        library_unit_category = 1;
        then([&](HWND d) {
            c.act(d);
            EXPECT_EQ(element_dialog_result(d), -2) << c.message;  // still open
            EXPECT_EQ(value(d, c.field), c.shown) << c.message;
            cancel(d);
        });
        EXPECT_EQ(day_schedule_new(nullptr), nullptr);
        EXPECT_TRUE(logged(c.message)) << c.message;
    }
    EXPECT_EQ(day_schedule_list->next, nullptr);
}

TEST_F(DaySchDlg, TemperatureScheduleInItsUnits) {
    library_unit_category = UNITS_TEMPERATURE;
    library_unit_index = 2;  // degrees C
    then([this](HWND d) {
        EXPECT_TRUE(enabled(d, IDC_DAY_UNITS));
        EXPECT_EQ(unit_selected(d, IDC_DAY_UNITS), 2);
        EXPECT_EQ(list_items(d, IDC_DAY_LIST)[0], "00:00:00     -272.15");
        type(d, IDC_DAY_VALUE, "-300");  // below absolute zero, as the readers refuse it
        EXPECT_TRUE(logged("Value must not be less than -273.15"));
        EXPECT_EQ(value(d, IDC_DAY_VALUE), "-272.15");
        type(d, IDC_DAY_VALUE, "20");  // any number above it is taken
        time_type(d, IDC_DAY_HOURS, "0", "0", "0");
        click(d, IDC_DAY_INSERT);
        type(d, IDC_DAY_VALUE, "1500");
        EXPECT_EQ(value(d, IDC_DAY_VALUE), "1500");
        units(d, IDC_DAY_UNITS, 0);  // K
        EXPECT_EQ(list_items(d, IDC_DAY_LIST)[0], "00:00:00     293.15");
        EXPECT_EQ(value(d, IDC_DAY_VALUE), "1773.15");
        SetDlgItemTextA(d, IDC_DAY_NAME, "heating");
        ok(d);
    });
    DaySchedule* s = day_schedule_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->values[0], 293.15f, 1e-3);
    EXPECT_EQ(s->unit, 0);
    EXPECT_EQ(s->unit_category, UNITS_TEMPERATURE);
}

TEST_F(DaySchDlg, RenamedScheduleStaysTheRecordOfItsWeekSchedule) {
    DaySchedule* s = day("first", {{8 * 3600, 0.5f}});
    WeekSchedule* w = week("week", {s});
    ASSERT_NE(w, nullptr);
    then([this](HWND d) {
        EXPECT_EQ(text(d, IDC_DAY_NAME), "first");
        EXPECT_EQ(list_items(d, IDC_DAY_LIST).size(), 3u);
        SetDlgItemTextA(d, IDC_DAY_NAME, "renamed");
        ok(d);
    });
    EXPECT_NE(day_schedule_edit(nullptr, s), 0);
    EXPECT_STREQ(w->days[4]->name, "renamed");
    EXPECT_EQ(w->days[4], s);
    then([this](HWND d) {
        line(d, IDC_DAY_LIST, 1);
        click(d, IDC_DAY_DELETE);
        cancel(d);
    });
    EXPECT_EQ(day_schedule_edit(nullptr, s), 0);
    EXPECT_EQ(s->count, 3);
}

// Plots: the series drawn, the axis ranges and titles.
TEST_F(DaySchDlg, DayPlotSeriesRangesAndTitles) {
    struct Case {
        std::vector<std::pair<int32_t, float>> points;
        bool trapezoidal;
        int category;
        std::vector<double> x, y;
        const char* y_title;
    };
    const Case cases[] = {
        {{}, false, 1, {0, 86400}, {1, 1}, ""},
        {{{8 * 3600, 1}, {18 * 3600, 0}},
         false,
         1,
         {0, 28800, 28800, 64800, 64800, 86400},
         {1, 1, 1, 1, 0, 0},
         ""},
        {{{8 * 3600, 1}, {18 * 3600, 0}}, true, 1, {0, 28800, 64800, 86400}, {1, 1, 0, 1}, ""},
        {{}, false, UNITS_TEMPERATURE, {0, 86400}, {1, 1}, "Temperature K"},
    };
    int n = 0;
    for (const Case& c : cases) {
        char name[16];
        std::snprintf(name, sizeof name, "plot%d", n++);
        DaySchedule* s = day(name, c.points, c.category, c.trapezoidal);
        ASSERT_NE(s, nullptr);
        then([&](HWND d) {
            click(d, IDC_DAY_PLOT);
            ASSERT_NE(day_plot_window, nullptr);
            EXPECT_EQ(caption(day_plot_window), std::string("Day Schedule: ") + name);
            XrtChart chart = day_plot_chart();
            XrtData* data = chart_data(chart, 0);
            ASSERT_NE(data, nullptr);
            ASSERT_EQ(chart_data_points(data), (int)c.x.size());
            for (size_t i = 0; i < c.x.size(); i++) {
                EXPECT_DOUBLE_EQ(chart_data_x(data, 0, (int)i), c.x[i]) << name << " " << i;
                EXPECT_DOUBLE_EQ(chart_data_y(data, 0, (int)i), c.y[i]) << name << " " << i;
            }
            ChartAxis x = chart_axis(chart, 0);
            EXPECT_EQ(x.min, 0);
            EXPECT_EQ(x.max, 86400);
            EXPECT_EQ(chart_text(chart, XRTN_AXIS_X_TITLE), "Hour of Day");
            EXPECT_EQ(chart_text(chart, XRTN_AXIS_Y_TITLE), c.y_title);
            if (c.category == 1) {
                ChartAxis y = chart_axis(chart, 1);
                EXPECT_EQ(y.min, 0);
                EXPECT_EQ(y.max, 1);
            }
            // A second request keeps the one window.
            HWND first = day_plot_window;
            ShowWindow(first, SW_MINIMIZE);
            click(d, IDC_DAY_PLOT);
            EXPECT_EQ(day_plot_window, first);
            EXPECT_FALSE(IsIconic(first));
            cancel(d);
        });
        day_schedule_edit(nullptr, s);
        DestroyWindow(day_plot_window);
        EXPECT_EQ(day_plot_window, nullptr);
    }
}

TEST_F(DaySchDlg, WeekPlotHalvesShareOneRange) {
    DaySchedule* warm = day("warm", {{0, 30}, {86400, 30}}, UNITS_TEMPERATURE, false, 2);
    DaySchedule* cool = day("cool", {{0, 20}, {86400, 20}}, UNITS_TEMPERATURE, false, 2);
    ASSERT_TRUE(warm && cool);
    std::vector<DaySchedule*> days;
    for (int t = 0; t < DAY_TYPE_COUNT; t++) days.push_back(t < 6 ? warm : cool);
    WeekSchedule* w = week("heating", days, UNITS_TEMPERATURE, 2);
    ASSERT_NE(w, nullptr);
    then([this](HWND d) {
        click(d, IDC_WEEK_PLOT);
        ASSERT_NE(week_plot_window, nullptr);
        window_shot(week_plot_window, "VORODID_SCHEDULE_SHOTS");
        EXPECT_EQ(caption(week_plot_window), "Week Schedule: heating");
        XrtChart upper = week_plot_chart(0), lower = week_plot_chart(1);
        EXPECT_EQ(chart_data_points(chart_data(upper, 0)), 12);
        EXPECT_DOUBLE_EQ(chart_data_x(chart_data(upper, 0), 0, 11), 6 * 86400.0);
        EXPECT_EQ(chart_text(upper, XRTN_AXIS_Y_TITLE),
                  "Temperature \xB0"
                  "C");
        ChartAxis a = chart_axis(upper, 1), b = chart_axis(lower, 1);
        EXPECT_EQ(a.min, b.min);
        EXPECT_EQ(a.max, b.max);
        EXPECT_LE(a.min, 20);
        EXPECT_GE(a.max, 30);
        EXPECT_EQ(chart_axis(upper, 0).max, 518400);
        // Equal halves with 7-pixel margins after a resize.
        MoveWindow(week_plot_window, 0, 0, 700, 500, TRUE);
        RECT client, r1, r2;
        GetClientRect(week_plot_window, &client);
        GetWindowRect(XrtGetWindow(upper), &r1);
        GetWindowRect(XrtGetWindow(lower), &r2);
        EXPECT_EQ(r1.bottom - r1.top, r2.bottom - r2.top);
        EXPECT_EQ(r1.bottom - r1.top, (client.bottom - 14) / 2);
        EXPECT_EQ(r1.right - r1.left, client.right - 14);
        // Replace redraws the open plot: the upper half now cool too.
        select_days(d, {0, 1, 2, 3, 4, 5});
        pick(d, "cool");
        click(d, IDC_WEEK_REPLACE);
        EXPECT_NEAR(chart_data_y(chart_data(week_plot_chart(0), 0), 0, 0), 20, 1e-3);
        cancel(d);
    });
    week_schedule_edit(nullptr, w);
}

// The Day Schedule dialog run modally: a refused time or value gives one box at Enter, Tab and
// OK and none at Esc or Cancel, and the next OK makes the schedule.
TEST_F(DaySchDlg, FocusOneActionGivesOneBox) {
    expect_one_box_each([] { day_schedule_new(nullptr); }, IDC_DAY_NAME, "office",
                        {"day, value", IDC_DAY_VALUE, "abc", "Not a valid number: \"abc\""},
                        {"day, minutes, no name", IDC_DAY_MINUTES, "x", "Not a valid number: \"x\""},
                        day_schedule_list);
}

}  // namespace
