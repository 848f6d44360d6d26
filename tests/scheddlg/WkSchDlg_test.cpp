// The Week Schedule, Occupant Week Schedule and Occupancy Day Schedule dialogs: assigning day
// schedules to day types, making and editing them from inside, the messages at OK, and the
// points of an occupancy schedule with levels, zones and locations.
#include "TestSupport.h"
#include "FieldKeys.h"

#include <windows.h>

#include <string>

#include "SchedDlgWorld.h"
#include "core/Units.h"

namespace {

using WkSchDlg = SchedDlgWorld;

std::vector<std::string> day_lines(HWND d) { return list_items(d, IDC_WEEK_DAYS); }

TEST_F(WkSchDlg, NewWeekNeedsEveryDayTypeAndReplacesOnlyTheSelected) {
    DaySchedule* a = day("alpha");
    DaySchedule* b = day("beta");
    day("hot", {}, UNITS_TEMPERATURE);
    library_unit_category = 1;
    library_unit_index = 0;
    then([&](HWND d) {
        EXPECT_EQ(caption(d), "Week Schedule");
        EXPECT_EQ(day_lines(d)[0], "Sunday\t <req'd>");
        EXPECT_EQ(day_lines(d)[11], "12\t <req'd>");
        EXPECT_FALSE(enabled(d, IDC_WEEK_UNITS));
        EXPECT_FALSE(enabled(d, IDC_WEEK_PLOT));  // no name yet
        EXPECT_EQ(list_items(d, IDC_WEEK_AVAILABLE), (std::vector<std::string>{"alpha", "beta"}));
        SetDlgItemTextA(d, IDC_WEEK_NAME, "weekly");
        ok(d);
        EXPECT_TRUE(logged("All day-schedules must be set"));
        EXPECT_EQ(element_dialog_result(d), -2);
        select_days(d, {1, 2, 3, 4, 5});
        pick(d, "beta");
        click(d, IDC_WEEK_REPLACE);
        EXPECT_EQ(day_lines(d)[0], "Sunday\t <req'd>");
        EXPECT_EQ(day_lines(d)[1], "Monday\tbeta");
        EXPECT_EQ(day_lines(d)[5], "Friday\tbeta");
        EXPECT_EQ(day_lines(d)[6], "Saturday\t <req'd>");
        click(d, IDC_WEEK_PLOT);
        EXPECT_TRUE(logged("All day-schedules must be set prior to display"));
        std::vector<int> rest = {0, 6, 7, 8, 9, 10, 11};
        select_days(d, rest);
        pick(d, "alpha");
        click(d, IDC_WEEK_REPLACE);
        ok(d);
    });
    WeekSchedule* w = week_schedule_new(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->name, "weekly");
    for (int t = 0; t < DAY_TYPE_COUNT; t++) EXPECT_EQ(w->days[t], t >= 1 && t <= 5 ? b : a) << t;
}

TEST_F(WkSchDlg, DaySchedulesMadeAndRenamedFromInside) {
    DaySchedule* a = day("alpha", {}, UNITS_TEMPERATURE);
    WeekSchedule* w = week("heat", {a}, UNITS_TEMPERATURE, 2);
    ASSERT_NE(w, nullptr);
    then([&](HWND d) {
        EXPECT_TRUE(enabled(d, IDC_WEEK_UNITS));
        EXPECT_EQ(unit_selected(d, IDC_WEEK_UNITS), 2);
        click(d, IDC_WEEK_NEW_DAY);  // the day dialog below makes "extra"
        EXPECT_EQ(list_items(d, IDC_WEEK_AVAILABLE), (std::vector<std::string>{"alpha", "extra"}));
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_WEEK_AVAILABLE, LB_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(enabled(d, IDC_WEEK_EDIT_DAY));
        pick(d, "alpha");
        click(d, IDC_WEEK_EDIT_DAY);  // renamed to "base"
        EXPECT_EQ(day_lines(d)[0], "Sunday\tbase");
        EXPECT_EQ(list_items(d, IDC_WEEK_AVAILABLE), (std::vector<std::string>{"base", "extra"}));
        cancel(d);
    });
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Day Schedule");
        EXPECT_TRUE(enabled(d, IDC_DAY_UNITS));
        EXPECT_EQ(unit_selected(d, IDC_DAY_UNITS), 2);
        SetDlgItemTextA(d, IDC_DAY_NAME, "extra");
        ok(d);
    });
    then([this](HWND d) {
        EXPECT_EQ(text(d, IDC_DAY_NAME), "alpha");
        SetDlgItemTextA(d, IDC_DAY_NAME, "base");
        ok(d);
    });
    EXPECT_EQ(week_schedule_edit(nullptr, w), 0);
    // Cancel keeps the day schedule made inside; the week schedule is unchanged.
    DaySchedule* extra = elmt_find_quiet(day_schedule_list, "extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->unit_category, UNITS_TEMPERATURE);
    EXPECT_EQ(extra->unit, 2);
    for (DaySchedule* s : w->days) EXPECT_EQ(s, a);
}

TEST_F(WkSchDlg, OccupantWeekRefusesUnsetDayTypesAndCancelKeepsPointers) {
    then([this](HWND d) {
        SetDlgItemTextA(d, IDC_OCS_NAME, "home");
        ok(d);
    });
    OccupancySchedule* home = occupancy_schedule_new(nullptr);
    ASSERT_NE(home, nullptr);
    OccupancySchedule* days[DAY_TYPE_COUNT] = {};
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Occupant Week Schedule");
        // no description of its own to show or edit; the buttons keep the week dialog's texts
        EXPECT_FALSE(enabled(d, IDC_WEEK_DESC));
        EXPECT_EQ(text(d, IDC_WEEK_DESC), "");
        EXPECT_EQ(text(d, IDC_WEEK_EDIT_DAY), "Edit Day Schedule");
        EXPECT_EQ(text(d, IDC_WEEK_NEW_DAY), "New Day Schedule");
        EXPECT_EQ(list_items(d, IDC_WEEK_AVAILABLE), (std::vector<std::string>{"home"}));
        select_days(d, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        click(d, IDC_WEEK_REPLACE);
        ok(d);  // day type 12 unassigned
        EXPECT_TRUE(logged("All day-schedules must be set"));
        EXPECT_EQ(element_dialog_result(d), -2);
        cancel(d);
    });
    EXPECT_EQ(occupant_week_schedule_edit(nullptr, days), 0);
    for (OccupancySchedule* s : days) EXPECT_EQ(s, nullptr);
    then([this](HWND d) {
        select_days(d, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        click(d, IDC_WEEK_REPLACE);
        ok(d);
    });
    EXPECT_EQ(occupant_week_schedule_edit(nullptr, days), 1);
    for (OccupancySchedule* s : days) EXPECT_EQ(s, home);
}

struct OccupancyDlg : SchedDlgWorld {
    Zone* office = nullptr;
    Zone* hall = nullptr;
    void SetUp() override {
        SchedDlgWorld::SetUp();
        sketch_arrays_alloc();
        level_insert(nullptr, 3.0f);
        level_insert(level_current, 3.0f);  // level 2, current
        office = zone_named("office", level_current, 0);
        hall = zone_named("hall", level_current, 1);
    }
    static Zone* zone_named(const char* name, Level* level, int16_t axis) {
        Zone z;
        zone_init(&z);
        std::snprintf(z.name, sizeof z.name, "%s", name);
        z.level = level;
        z.axis = axis;
        z.X1 = 1;
        z.X2 = 4;
        int32_t n = zone_add(&z);
        return ZnLst[n];
    }
};

TEST_F(OccupancyDlg, PointsZonesLevelsAndLocations) {
    then([&](HWND d) {
        EXPECT_EQ(caption(d), "Occupancy Day Schedule");
        EXPECT_EQ(text(d, IDC_OCS_NAME), " <required>");
        const std::string lowest = level_lowest->name, upper = level_lowest->next->name;
        EXPECT_EQ(list_items(d, IDC_OCS_LIST),
                  (std::vector<std::string>{"00:00:00      0      0      0 " + lowest + "\t null",
                                            "24:00:00      0      0      0 n/a\t n/a"}));
        EXPECT_EQ(combo_text(d, IDC_OCS_LEVEL), lowest);
        EXPECT_EQ(combo_text(d, IDC_OCS_ZONE), "null");
        // The 24:00:00 point is shown but cannot be edited.
        line(d, IDC_OCS_LIST, 1);
        EXPECT_EQ(combo_items(d, IDC_OCS_LEVEL).size(), 0u);
        EXPECT_EQ(combo_items(d, IDC_OCS_ZONE).size(), 0u);
        for (int id : {IDC_OCS_INSERT, IDC_OCS_LEVEL, IDC_OCS_ZONE, IDC_OCS_X, IDC_OCS_UNITS, IDC_OCS_DELETE})
            EXPECT_FALSE(enabled(d, id)) << id;
        line(d, IDC_OCS_LIST, 0);
        time_type(d, IDC_OCS_HOURS, "24", "0", "0");
        EXPECT_TRUE(logged("Time too late; > 23:59:59"));
        // 08:00 in the office of level 2, at x = 2 m.
        time_type(d, IDC_OCS_HOURS, "8", "0", "0");
        combo_pick(d, IDC_OCS_LEVEL, upper.c_str());
        EXPECT_EQ(combo_text(d, IDC_OCS_ZONE), "null");
        EXPECT_EQ(combo_items(d, IDC_OCS_ZONE), (std::vector<std::string>{"null", "ambt", "office", "hall"}));
        combo_pick(d, IDC_OCS_ZONE, "office");
        EXPECT_EQ(text(d, IDC_OCS_P1X), "N/A");
        combo_pick(d, IDC_OCS_ZONE, "hall");  // one-dimensional
        EXPECT_EQ(text(d, IDC_OCS_P1X), "1");
        EXPECT_EQ(text(d, IDC_OCS_P2X), "4");
        combo_pick(d, IDC_OCS_ZONE, "office");
        type(d, IDC_OCS_X, "2");
        click(d, IDC_OCS_INSERT);
        EXPECT_EQ(list_items(d, IDC_OCS_LIST)[1], "08:00:00      2      0      0 " + upper + "\t office");
        EXPECT_TRUE(enabled(d, IDC_OCS_DELETE));
        // 17:00 absent.
        time_type(d, IDC_OCS_HOURS, "17", "0", "0");
        combo_pick(d, IDC_OCS_ZONE, "null");
        type(d, IDC_OCS_X, "0");
        click(d, IDC_OCS_INSERT);
        EXPECT_EQ(list_items(d, IDC_OCS_LIST).size(), 4u);
        // Length unit ft: every shown X in ft.
        combo_pick(d, IDC_OCS_UNITS, "ft");
        EXPECT_EQ(list_items(d, IDC_OCS_LIST)[1], "08:00:00 6.56168      0      0 " + upper + "\t office");
        SetDlgItemTextA(d, IDC_OCS_NAME, "workday");
        ok(d);
    });
    OccupancySchedule* s = occupancy_schedule_new(nullptr);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->count, 4);
    EXPECT_EQ(s->zones[0], nullptr);
    EXPECT_EQ(s->zones[1], office);
    EXPECT_FLOAT_EQ(s->x[1], 2.0f);
    EXPECT_EQ(s->zones[2], nullptr);
    EXPECT_EQ(s->zones[3], nullptr);  // the zone of 17:00
    EXPECT_EQ(s->length_unit, 1);
    // Editing: deleting a point keeps the others together; cancel leaves the stored one.
    then([&](HWND d) {
        line(d, IDC_OCS_LIST, 1);
        EXPECT_EQ(combo_text(d, IDC_OCS_ZONE), "office");
        click(d, IDC_OCS_DELETE);
        EXPECT_EQ(list_items(d, IDC_OCS_LIST).size(), 3u);
        ok(d);
    });
    occupancy_schedule_edit(nullptr, s);
    ASSERT_EQ(s->count, 3);
    EXPECT_EQ(s->times[1], 17 * 3600);
    EXPECT_EQ(s->zones[1], nullptr);
}

// The Occupancy Day Schedule dialog run modally: a refused time or location gives one box at
// Enter, Tab and OK and none at Esc or Cancel, and the next OK makes the schedule.
TEST_F(OccupancyDlg, FocusOneActionGivesOneBox) {
    expect_one_box_each([] { occupancy_schedule_new(nullptr); }, IDC_OCS_NAME, "visit",
                        {"occupancy, hours", IDC_OCS_HOURS, "24", "Time too late; > 23:59:59"},
                        {"occupancy, x, no name", IDC_OCS_X, "abc", "Not a valid number: \"abc\""},
                        occupancy_schedule_list);
}

}  // namespace
