// Day, occupancy and week schedules: defaults, point rules, storing on OK, growth of the
// work arrays and the list side chosen by library_mode.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "TestSupport.h"
#include "core/Heap.h"
#include "elements/FlowElement.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "schedules/Schedules.h"

namespace {

std::function<int(DaySchedule*)> day_dialog;
std::function<int(WeekSchedule*)> week_dialog;
std::function<int(OccupancySchedule*)> occupancy_dialog;
std::function<int(OccupancySchedule**)> occupant_week_dialog;

struct ScheduleTest : ::testing::Test {
    ReporterReset reporter;
    void SetUp() override {
        schedules_reset();
        schedule_hooks_reset();
        library_mode = 0;
        day_schedule_dialog_hook = [](void*, DaySchedule* w) { return day_dialog ? day_dialog(w) : 0; };
        week_schedule_dialog_hook = [](void*, WeekSchedule* w) { return week_dialog ? week_dialog(w) : 0; };
        occupancy_schedule_dialog_hook = [](void*, OccupancySchedule* w) {
            return occupancy_dialog ? occupancy_dialog(w) : 0;
        };
        occupant_week_schedule_dialog_hook = [](void*, OccupancySchedule** w) {
            return occupant_week_dialog ? occupant_week_dialog(w) : 0;
        };
        model_flags_reset();
        // The pool exists before the heap is measured, so only work arrays can change it.
        project_record_alloc(8, "test");
    }
    void TearDown() override {
        day_dialog = nullptr;
        week_dialog = nullptr;
        occupancy_dialog = nullptr;
        occupant_week_dialog = nullptr;
        schedule_hooks_reset();
        schedules_reset();
        library_mode = 0;
        if (library_pool) library_pool = pool_free(library_pool, "mblock");
        project_pool_release();
    }
    static int32_t heap_in_use() { return heap_allocated - heap_freed; }
};

// A stored day schedule of n points: 0, 1, ..., n-2 seconds, then 86400; value = index.
DaySchedule* day_schedule_make(const char* name, int n, int16_t category = 1) {
    library_unit_category = category;
    day_dialog = [&](DaySchedule* w) {
        std::strcpy(w->name, name);
        for (int i = 1; i < n - 1; i++) EXPECT_EQ(day_schedule_point_insert(w, i, (float)i, nullptr), i);
        w->values[n - 1] = (float)(n - 1);
        return 1;
    };
    DaySchedule* d = day_schedule_new(nullptr);
    day_dialog = nullptr;
    return d;
}

TEST(DayTypes, NamesOfTheTwelveDayTypes) {
    const char* expected[12] = {"Sunday",   "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                "Saturday", "8",      "9",       "10",        "11",       "12"};
    for (int i = 0; i < 12; i++) EXPECT_STREQ(day_type_names[i], expected[i]);
}

TEST_F(ScheduleTest, NewDayScheduleStartsWithTwoPointsAndStoresOnOk) {
    library_unit_category = 5;
    library_unit_index = 2;
    int32_t before = heap_in_use();
    DaySchedule seen;
    day_dialog = [&](DaySchedule* w) {
        seen = *w;
        EXPECT_EQ(w->count, 2);
        EXPECT_EQ(w->capacity, 256);
        EXPECT_EQ(w->times[0], 0);
        EXPECT_EQ(w->times[1], 86400);
        EXPECT_FLOAT_EQ(w->values[0], 1.0f);
        EXPECT_FLOAT_EQ(w->values[1], 1.0f);
        int inserted = -1;
        EXPECT_EQ(day_schedule_point_insert(w, 43200, 0.5f, &inserted), 1);
        EXPECT_EQ(inserted, 1);
        std::strcpy(w->name, "noon");
        return 1;
    };
    DaySchedule* d = day_schedule_new(nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(seen.flags, 0);
    EXPECT_EQ(seen.unit_category, 5);
    EXPECT_EQ(seen.unit, 2);
    EXPECT_EQ(day_schedule_list, d);
    EXPECT_STREQ(d->name, "noon");
    ASSERT_EQ(d->count, 3);
    EXPECT_EQ(d->capacity, 3);
    EXPECT_EQ(d->times[1], 43200);
    EXPECT_FLOAT_EQ(d->values[1], 0.5f);
    EXPECT_EQ(d->unit_category, 5);
    EXPECT_EQ(project_modified, 1);
    // The work arrays went back to the heap; the stored ones live in the pool.
    EXPECT_EQ(heap_in_use(), before);
    EXPECT_NE(d->times, seen.times);
}

TEST_F(ScheduleTest, CancelledNewDayScheduleLeavesNothing) {
    int32_t before = heap_in_use();
    EXPECT_EQ(day_schedule_new(nullptr), nullptr);
    EXPECT_EQ(day_schedule_list, nullptr);
    EXPECT_EQ(heap_in_use(), before);
    EXPECT_EQ(project_modified, 0);
}

TEST_F(ScheduleTest, DayPointInsertReplacesOrInserts) {
    struct Case {
        int32_t time;
        int index;
        int inserted;
        int count;
    };
    const Case cases[] = {
        {0, 0, 0, 2},      // first point: value only
        {86400, 1, 0, 2},  // last point: value only
        {43200, 1, 1, 3},  // between: new point
        {-1, -1, 0, 2},    // outside the day
        {86401, -1, 0, 2},
    };
    for (const Case& c : cases) {
        day_dialog = [&](DaySchedule* w) {
            int inserted = 0;
            EXPECT_EQ(day_schedule_point_insert(w, c.time, 0.25f, &inserted), c.index) << c.time;
            EXPECT_EQ(w->count, c.count) << c.time;
            if (c.index >= 0) {
                EXPECT_EQ(inserted, c.inserted) << c.time;
                EXPECT_EQ(w->times[c.index], c.time);
                EXPECT_FLOAT_EQ(w->values[c.index], 0.25f);
            }
            return 0;
        };
        day_schedule_new(nullptr);
    }
}

TEST_F(ScheduleTest, DayPointDeleteKeepsFirstAndLast) {
    day_dialog = [&](DaySchedule* w) {
        day_schedule_point_insert(w, 100, 0.1f, nullptr);
        day_schedule_point_insert(w, 200, 0.2f, nullptr);
        EXPECT_EQ(day_schedule_point_delete(w, 0), 0);
        EXPECT_EQ(day_schedule_point_delete(w, 3), 0);
        EXPECT_EQ(day_schedule_point_delete(w, 4), 0);
        EXPECT_EQ(day_schedule_point_delete(w, 1), 1);
        EXPECT_EQ(w->count, 3);
        EXPECT_EQ(w->times[1], 200);
        EXPECT_FLOAT_EQ(w->values[1], 0.2f);
        EXPECT_EQ(w->times[2], 86400);
        return 0;
    };
    day_schedule_new(nullptr);
}

TEST_F(ScheduleTest, WorkArraysGrowBy256AndStoredArraysHoldTheCount) {
    int32_t before = heap_in_use();
    day_dialog = [&](DaySchedule* w) {
        std::strcpy(w->name, "many");
        for (int i = 1; i <= 255; i++) day_schedule_point_insert(w, i * 10, (float)i, nullptr);
        EXPECT_EQ(w->count, 257);
        EXPECT_EQ(w->capacity, 512);
        EXPECT_EQ(w->times[255], 2550);
        EXPECT_EQ(w->times[256], 86400);
        return 1;
    };
    DaySchedule* d = day_schedule_new(nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count, 257);
    EXPECT_EQ(d->capacity, 257);
    EXPECT_EQ(d->times[100], 1000);
    EXPECT_FLOAT_EQ(d->values[255], 255.0f);
    // Every work array was released at the capacity it had at the end.
    EXPECT_EQ(heap_in_use(), before);
}

TEST_F(ScheduleTest, EditShrinkingKeepsArraysAndGrowingTakesNewOnes) {
    DaySchedule* d = day_schedule_make("big", 300);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->capacity, 300);
    int32_t* times = d->times;
    day_dialog = [&](DaySchedule* w) {
        EXPECT_EQ(w->capacity, 512);  // (300 / 256 + 1) * 256
        EXPECT_EQ(w->count, 300);
        EXPECT_NE(w->times, times);
        while (w->count > 10) day_schedule_point_delete(w, 1);
        return 1;
    };
    EXPECT_EQ(day_schedule_edit(nullptr, d), 0);
    EXPECT_EQ(d->times, times);
    EXPECT_EQ(d->capacity, 300);
    EXPECT_EQ(d->count, 10);
    EXPECT_EQ(d->times[1], 291);
    EXPECT_EQ(d->times[9], 86400);

    day_dialog = [&](DaySchedule* w) {
        EXPECT_EQ(w->count, 10);
        EXPECT_EQ(w->capacity, 256);
        for (int i = 0; i < 10; i++) EXPECT_EQ(w->times[i], d->times[i]);
        for (int i = 0; i < 300; i++) day_schedule_point_insert(w, 1000 + i, 0.5f, nullptr);
        return 1;
    };
    day_schedule_edit(nullptr, d);
    EXPECT_EQ(d->count, 310);
    EXPECT_EQ(d->capacity, 310);
    EXPECT_NE(d->times, times);
    EXPECT_EQ(d->times[309], 86400);
}

TEST_F(ScheduleTest, RenamedDayScheduleKeepsItsRecordForWeekSchedules) {
    DaySchedule* a = day_schedule_make("alpha", 2);
    DaySchedule* z = day_schedule_make("zulu", 2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(z, nullptr);
    week_dialog = [&](WeekSchedule* w) {
        std::strcpy(w->name, "week");
        for (auto& day : w->days) day = a;
        return 1;
    };
    library_unit_category = 1;
    WeekSchedule* week = week_schedule_new(nullptr);
    ASSERT_NE(week, nullptr);

    day_dialog = [&](DaySchedule* w) {
        std::strcpy(w->name, "zz-last");
        return 1;
    };
    EXPECT_NE(day_schedule_edit(nullptr, a), 0);
    EXPECT_EQ(week->days[3], a);
    EXPECT_STREQ(week->days[3]->name, "zz-last");
    EXPECT_EQ(day_schedule_list, z);
    EXPECT_EQ(z->next, a);
}

TEST_F(ScheduleTest, CancelledEditChangesNothing) {
    DaySchedule* d = day_schedule_make("keep", 4);
    ASSERT_NE(d, nullptr);
    DaySchedule before = *d;
    project_modified = 0;
    day_dialog = [&](DaySchedule* w) {
        std::strcpy(w->name, "other");
        w->values[0] = 0.0f;
        day_schedule_point_insert(w, 5000, 0.3f, nullptr);
        return 0;
    };
    EXPECT_EQ(day_schedule_edit(nullptr, d), 0);
    EXPECT_EQ(std::memcmp(&before, d, sizeof before), 0);
    EXPECT_FLOAT_EQ(d->values[0], 1.0f);
    EXPECT_EQ(d->count, 4);
    EXPECT_EQ(project_modified, 0);
}

TEST_F(ScheduleTest, LibraryModeStoresInTheLibraryList) {
    library_mode = 1;
    DaySchedule* d = day_schedule_make("lib", 2);
    week_dialog = [&](WeekSchedule* w) {
        std::strcpy(w->name, "libweek");
        return 1;
    };
    WeekSchedule* w = week_schedule_new(nullptr);
    library_mode = 0;
    EXPECT_EQ(day_schedule_lib_list, d);
    EXPECT_EQ(week_schedule_lib_list, w);
    EXPECT_EQ(day_schedule_list, nullptr);
    EXPECT_EQ(week_schedule_list, nullptr);
    ASSERT_NE(library_pool, nullptr);
    // The arrays came from the library pool.
    bool in_library = false;
    for (PoolBlock* b = library_pool; b; b = b->next) {
        const char* lo = reinterpret_cast<const char*>(b);
        const char* p = reinterpret_cast<const char*>(d->times);
        if (p >= lo && p < lo + b->size) in_library = true;
    }
    EXPECT_TRUE(in_library);
}

TEST_F(ScheduleTest, WeekScheduleNewTakesUnitAndCompletenessIsChecked) {
    library_unit_category = 5;
    library_unit_index = 1;
    EXPECT_EQ(week_schedule_new(nullptr), nullptr);
    WeekSchedule seen;
    week_dialog = [&](WeekSchedule* w) {
        seen = *w;
        std::strcpy(w->name, "heat");
        return 1;
    };
    WeekSchedule* w = week_schedule_new(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(seen.unit_category, 5);
    EXPECT_EQ(seen.unit, 1);
    for (auto* day : seen.days) EXPECT_EQ(day, nullptr);
    EXPECT_EQ(week_schedule_days_complete(w), 0);
    DaySchedule* d = day_schedule_make("d", 2, 5);
    week_dialog = [&](WeekSchedule* work) {
        for (int i = 0; i < 11; i++) work->days[i] = d;
        return 1;
    };
    EXPECT_EQ(week_schedule_edit(nullptr, w), 0);
    EXPECT_EQ(week_schedule_days_complete(w), 0);  // day type 12 still open
    week_dialog = [&](WeekSchedule* work) {
        work->days[11] = d;
        return 1;
    };
    week_schedule_edit(nullptr, w);
    EXPECT_EQ(week_schedule_days_complete(w), 1);
}

TEST_F(ScheduleTest, NewOccupancyScheduleAndItsPoints) {
    Zone* zone_a = reinterpret_cast<Zone*>(0x1000);
    Zone* null_zone = reinterpret_cast<Zone*>(0x2000);
    occupancy_dialog = [&](OccupancySchedule* w) {
        EXPECT_EQ(w->count, 2);
        EXPECT_EQ(w->capacity, 256);
        EXPECT_EQ(w->times[1], 86400);
        EXPECT_EQ(w->zones[0], nullptr);
        EXPECT_EQ(w->length_unit, 0);
        std::strcpy(w->name, "office");
        int inserted = 0;
        EXPECT_EQ(occupancy_schedule_point_insert(w, 8 * 3600, zone_a, 1.0f, 2.0f, 0.5f, &inserted), 1);
        EXPECT_EQ(inserted, 1);
        EXPECT_EQ(occupancy_schedule_point_insert(w, 17 * 3600, null_zone, 0, 0, 0, nullptr), 2);
        // 24:00:00 is never edited; 23:59:59 is the latest time.
        EXPECT_EQ(occupancy_schedule_point_insert(w, 86400, zone_a, 0, 0, 0, nullptr), -1);
        EXPECT_EQ(occupancy_schedule_point_insert(w, 86399, zone_a, 0, 0, 0, nullptr), 3);
        EXPECT_EQ(occupancy_schedule_point_delete(w, 3), 1);
        EXPECT_EQ(w->count, 4);
        occupancy_schedule_day_close(w, null_zone);
        return 1;
    };
    OccupancySchedule* s = occupancy_schedule_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(occupancy_schedule_list, s);
    ASSERT_EQ(s->count, 4);
    EXPECT_EQ(s->capacity, 4);
    EXPECT_EQ(s->zones[1], zone_a);
    EXPECT_FLOAT_EQ(s->x[1], 1.0f);
    EXPECT_FLOAT_EQ(s->y[1], 2.0f);
    EXPECT_FLOAT_EQ(s->rel_heights[1], 0.5f);
    EXPECT_EQ(s->zones[2], nullptr);  // "null" pseudo-zone
    EXPECT_EQ(s->zones[3], nullptr);  // 24:00:00 takes the zone of 17:00:00
    EXPECT_EQ(s->times[3], 86400);
}

TEST_F(ScheduleTest, OccupancyReplaceAndDeleteKeepPointsTogether) {
    Zone* za = reinterpret_cast<Zone*>(0x1000);
    Zone* zb = reinterpret_cast<Zone*>(0x3000);
    occupancy_dialog = [&](OccupancySchedule* w) {
        std::strcpy(w->name, "o");
        occupancy_schedule_point_insert(w, 3600, za, 1, 1, 1, nullptr);
        occupancy_schedule_point_insert(w, 7200, zb, 2, 2, 2, nullptr);
        return 1;
    };
    OccupancySchedule* s = occupancy_schedule_new(nullptr);
    ASSERT_NE(s, nullptr);
    occupancy_dialog = [&](OccupancySchedule* w) {
        EXPECT_EQ(w->capacity, 256);
        int inserted = 1;
        EXPECT_EQ(occupancy_schedule_point_insert(w, 3600, zb, 5, 6, 7, &inserted), 1);
        EXPECT_EQ(inserted, 0);
        EXPECT_EQ(w->count, 4);
        EXPECT_EQ(w->times[1], 3600);
        EXPECT_EQ(occupancy_schedule_point_delete(w, 2), 1);
        EXPECT_EQ(occupancy_schedule_point_delete(w, 0), 0);
        EXPECT_EQ(occupancy_schedule_point_delete(w, 2), 0);
        occupancy_schedule_day_close(w, nullptr);
        return 1;
    };
    occupancy_schedule_edit(nullptr, s);
    ASSERT_EQ(s->count, 3);
    EXPECT_EQ(s->capacity, 4);  // stored arrays reused
    EXPECT_EQ(s->zones[1], zb);
    EXPECT_FLOAT_EQ(s->x[1], 5);
    EXPECT_FLOAT_EQ(s->y[1], 6);
    EXPECT_FLOAT_EQ(s->rel_heights[1], 7);
    EXPECT_EQ(s->times[2], 86400);
    EXPECT_EQ(s->zones[2], zb);
}

TEST_F(ScheduleTest, OccupancyWorkArraysGrowTogether) {
    Zone* z = reinterpret_cast<Zone*>(0x1000);
    occupancy_dialog = [&](OccupancySchedule* w) {
        std::strcpy(w->name, "busy");
        for (int i = 1; i <= 300; i++) occupancy_schedule_point_insert(w, i * 60, z, (float)i, 0, 0, nullptr);
        EXPECT_EQ(w->capacity, 512);
        return 1;
    };
    OccupancySchedule* s = occupancy_schedule_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count, 302);
    EXPECT_EQ(s->capacity, 302);
    EXPECT_EQ(s->times[300], 18000);
    EXPECT_FLOAT_EQ(s->x[300], 300.0f);
    EXPECT_EQ(s->zones[300], z);
}

TEST_F(ScheduleTest, OccupantWeekScheduleCopiesBackOnlyOnOk) {
    OccupancySchedule* a = reinterpret_cast<OccupancySchedule*>(0x10);
    OccupancySchedule* b = reinterpret_cast<OccupancySchedule*>(0x20);
    OccupancySchedule* days[12];
    for (auto& d : days) d = a;
    occupant_week_dialog = [&](OccupancySchedule** w) {
        EXPECT_NE(w, days);
        w[11] = b;
        return 0;
    };
    EXPECT_EQ(occupant_week_schedule_edit(nullptr, days), 0);
    EXPECT_EQ(days[11], a);
    occupant_week_dialog = [&](OccupancySchedule** w) {
        w[11] = b;
        return 1;
    };
    EXPECT_EQ(occupant_week_schedule_edit(nullptr, days), 1);
    EXPECT_EQ(days[11], b);
    EXPECT_EQ(days[10], a);
}

}  // namespace
