// Day, occupancy and week schedules: lists, defaults and point operations.
#include "schedules/Schedules.h"

#include <cstdio>
#include <cstring>

#include "core/Parse.h"
#include "core/Units.h"

#include "core/Heap.h"
#include "elements/FlowElement.h"
#include "model/ModelList.h"

const char* const day_type_names[DAY_TYPE_COUNT] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "8", "9", "10", "11", "12"};

DaySchedule* day_schedule_list = nullptr;
DaySchedule* day_schedule_free_list = nullptr;
DaySchedule* day_schedule_lib_list = nullptr;
DaySchedule* day_schedule_lib_free_list = nullptr;
WeekSchedule* week_schedule_list = nullptr;
WeekSchedule* week_schedule_free_list = nullptr;
WeekSchedule* week_schedule_lib_list = nullptr;
WeekSchedule* week_schedule_lib_free_list = nullptr;
OccupancySchedule* occupancy_schedule_list = nullptr;
OccupancySchedule* occupancy_schedule_free_list = nullptr;

int16_t library_unit_category = 1;
int16_t library_unit_index = 0;

void schedules_reset() {
    day_schedule_list = day_schedule_free_list = nullptr;
    day_schedule_lib_list = day_schedule_lib_free_list = nullptr;
    week_schedule_list = week_schedule_free_list = nullptr;
    week_schedule_lib_list = week_schedule_lib_free_list = nullptr;
    occupancy_schedule_list = occupancy_schedule_free_list = nullptr;
    library_unit_category = 1;
    library_unit_index = 0;
}

static int day_dialog_cancel(void*, DaySchedule*) { return 0; }
static int week_dialog_cancel(void*, WeekSchedule*) { return 0; }
static int occupancy_dialog_cancel(void*, OccupancySchedule*) { return 0; }
static int occupant_week_dialog_cancel(void*, OccupancySchedule**) { return 0; }

int (*day_schedule_dialog_hook)(void* owner, DaySchedule* work) = day_dialog_cancel;
int (*week_schedule_dialog_hook)(void* owner, WeekSchedule* work) = week_dialog_cancel;
int (*occupancy_schedule_dialog_hook)(void* owner, OccupancySchedule* work) = occupancy_dialog_cancel;
int (*occupant_week_schedule_dialog_hook)(void* owner,
                                          OccupancySchedule** work) = occupant_week_dialog_cancel;

void schedule_hooks_reset() {
    day_schedule_dialog_hook = day_dialog_cancel;
    week_schedule_dialog_hook = week_dialog_cancel;
    occupancy_schedule_dialog_hook = occupancy_dialog_cancel;
    occupant_week_schedule_dialog_hook = occupant_week_dialog_cancel;
}

// Work arrays are vectors indexed 0..capacity-1.
template <class T>
static T* work_alloc(int32_t capacity, const char* tag) {
    return static_cast<T*>(vector_alloc(0, capacity - 1, sizeof(T), tag));
}
template <class T>
static void work_free(T* vec, int32_t capacity, const char* tag) {
    if (vec) vector_free(vec, 0, capacity - 1, sizeof(T), tag);
}
// Replaces a work array by one `grown` entries long holding the first `count` entries.
template <class T>
static void work_grow(T** vec, int32_t capacity, int32_t grown, int32_t count, const char* tag) {
    T* fresh = work_alloc<T>(grown, tag);
    std::memcpy(fresh, *vec, sizeof(T) * count);
    work_free(*vec, capacity, tag);
    *vec = fresh;
}
template <class T>
static T* pool_array(PoolBlock** pool, int32_t count, const char* tag) {
    return static_cast<T*>(pool_alloc(pool, sizeof(T) * count, tag));
}
// Entries in a working copy for a stored count: whole steps of 256, always one more.
static int16_t work_capacity(int16_t count) {
    return (int16_t)((count / SCHEDULE_WORK_STEP + 1) * SCHEDULE_WORK_STEP);
}

// ---- day schedules ----

struct DayListSet {
    DaySchedule** list;
    DaySchedule** free_list;
    PoolBlock** pool;
};
static DayListSet day_list_set() {
    PoolBlock** pool = element_pool_select();
    if (library_mode) return {&day_schedule_lib_list, &day_schedule_lib_free_list, pool};
    return {&day_schedule_list, &day_schedule_free_list, pool};
}

static void day_work_release(DaySchedule* work) {
    work_free(work->times, work->capacity, "time");
    work_free(work->values, work->capacity, "ctrl");
    work->times = nullptr;
    work->values = nullptr;
}

DaySchedule* day_schedule_new(void* owner) {
    DaySchedule work;
    std::memset(&work, 0, sizeof work);
    work.unit_category = library_unit_category;
    work.unit = library_unit_index;
    work.capacity = SCHEDULE_WORK_STEP;
    work.times = work_alloc<int32_t>(work.capacity, "time");
    work.values = work_alloc<float>(work.capacity, "ctrl");
    work.count = 2;
    work.times[0] = 0;
    work.values[0] = 1.0f;
    work.times[1] = SCHEDULE_DAY_END;
    work.values[1] = 1.0f;
    work.flags = 0;

    DaySchedule* stored = nullptr;
    if (day_schedule_dialog_hook(owner, &work)) {
        DayListSet set = day_list_set();
        DaySchedule tmpl = work;
        tmpl.times = pool_array<int32_t>(set.pool, work.count, "time");
        tmpl.values = pool_array<float>(set.pool, work.count, "ctrl");
        std::memcpy(tmpl.times, work.times, sizeof(int32_t) * work.count);
        std::memcpy(tmpl.values, work.values, sizeof(float) * work.count);
        tmpl.capacity = work.count;
        stored = elmt_insert(set.list, set.free_list, &tmpl, sizeof tmpl, set.pool);
    }
    day_work_release(&work);
    return stored;
}

int day_schedule_edit(void* owner, DaySchedule* schedule) {
    DaySchedule work = *schedule;
    work.capacity = work_capacity(schedule->count);
    work.times = work_alloc<int32_t>(work.capacity, "time");
    work.values = work_alloc<float>(work.capacity, "ctrl");
    std::memcpy(work.times, schedule->times, sizeof(int32_t) * schedule->count);
    std::memcpy(work.values, schedule->values, sizeof(float) * schedule->count);

    int result = 0;
    if (day_schedule_dialog_hook(owner, &work)) {
        DayListSet set = day_list_set();
        DaySchedule tmpl = work;
        if (work.count > schedule->capacity) {
            tmpl.times = pool_array<int32_t>(set.pool, work.count, "time");
            tmpl.values = pool_array<float>(set.pool, work.count, "ctvl");
            tmpl.capacity = work.count;
        } else {
            tmpl.times = schedule->times;
            tmpl.values = schedule->values;
            tmpl.capacity = schedule->capacity;
        }
        std::memcpy(tmpl.times, work.times, sizeof(int32_t) * work.count);
        std::memcpy(tmpl.values, work.values, sizeof(float) * work.count);
        result = elmt_replace(set.list, set.free_list, schedule, &tmpl, sizeof tmpl, set.pool);
    }
    day_work_release(&work);
    return result;
}

// Place of time t among points 0..last: sets *replace when point i has the time, else the
// index the new point takes. -1 when no place fits.
static int point_place(const int32_t* times, int count, int last, int32_t t, int* replace) {
    for (int i = 0; i < count && i <= last; i++) {
        if (t == times[i]) {
            *replace = 1;
            return i;
        }
        if (i < count - 1 && times[i] < t && t < times[i + 1]) {
            *replace = 0;
            return i + 1;
        }
    }
    return -1;
}

int day_schedule_point_insert(DaySchedule* work, int32_t time, float value, int* inserted) {
    if (time < 0 || time > SCHEDULE_DAY_END) return -1;
    int replace = 0;
    int at = point_place(work->times, work->count, work->count - 1, time, &replace);
    if (at < 0) return -1;
    if (replace) {
        work->values[at] = value;
    } else {
        if (work->count >= work->capacity) {
            int16_t grown = (int16_t)(work->capacity + SCHEDULE_WORK_STEP);
            work_grow(&work->times, work->capacity, grown, work->count, "time");
            work_grow(&work->values, work->capacity, grown, work->count, "ctrl");
            work->capacity = grown;
        }
        int move = work->count - at;
        std::memmove(work->times + at + 1, work->times + at, sizeof(int32_t) * move);
        std::memmove(work->values + at + 1, work->values + at, sizeof(float) * move);
        work->times[at] = time;
        work->values[at] = value;
        work->count++;
    }
    if (inserted) *inserted = !replace;
    return at;
}

int day_schedule_point_delete(DaySchedule* work, int index) {
    if (index <= 0 || index >= work->count - 1) return 0;
    int move = work->count - index - 1;
    std::memmove(work->times + index, work->times + index + 1, sizeof(int32_t) * move);
    std::memmove(work->values + index, work->values + index + 1, sizeof(float) * move);
    work->count--;
    return 1;
}

// ---- occupancy schedules ----

// Occupancy schedules belong to the project only.
static PoolBlock** project_pool_get() {
    if (!project_pool) project_pool = pool_create(PROJECT_POOL_BLOCK, "block");
    return &project_pool;
}

static void occupancy_work_alloc(OccupancySchedule* work) {
    work->times = work_alloc<int32_t>(work->capacity, "time");
    work->zones = work_alloc<Zone*>(work->capacity, "zone");
    work->x = work_alloc<float>(work->capacity, "X");
    work->y = work_alloc<float>(work->capacity, "Y");
    work->rel_heights = work_alloc<float>(work->capacity, "relHt");
}

static void occupancy_work_release(OccupancySchedule* work) {
    work_free(work->times, work->capacity, "time");
    work_free(work->zones, work->capacity, "zone");
    work_free(work->x, work->capacity, "X");
    work_free(work->y, work->capacity, "Y");
    work_free(work->rel_heights, work->capacity, "relHt");
    work->times = nullptr;
    work->zones = nullptr;
    work->x = work->y = work->rel_heights = nullptr;
}

static void occupancy_points_copy(OccupancySchedule* to, const OccupancySchedule* from, int count) {
    std::memcpy(to->times, from->times, sizeof(int32_t) * count);
    std::memcpy(to->zones, from->zones, sizeof(Zone*) * count);
    std::memcpy(to->x, from->x, sizeof(float) * count);
    std::memcpy(to->y, from->y, sizeof(float) * count);
    std::memcpy(to->rel_heights, from->rel_heights, sizeof(float) * count);
}

static void occupancy_pool_arrays(OccupancySchedule* rec, int count) {
    PoolBlock** pool = project_pool_get();
    rec->times = pool_array<int32_t>(pool, count, "time");
    rec->zones = pool_array<Zone*>(pool, count, "zone");
    rec->x = pool_array<float>(pool, count, "X");
    rec->y = pool_array<float>(pool, count, "Y");
    rec->rel_heights = pool_array<float>(pool, count, "relHt");
}

OccupancySchedule* occupancy_schedule_new(void* owner) {
    OccupancySchedule work;
    std::memset(&work, 0, sizeof work);
    work.capacity = SCHEDULE_WORK_STEP;
    occupancy_work_alloc(&work);
    work.count = 2;
    work.times[0] = 0;
    work.times[1] = SCHEDULE_DAY_END;

    OccupancySchedule* stored = nullptr;
    if (occupancy_schedule_dialog_hook(owner, &work)) {
        OccupancySchedule tmpl = work;
        occupancy_pool_arrays(&tmpl, work.count);
        occupancy_points_copy(&tmpl, &work, work.count);
        tmpl.capacity = work.count;
        stored = elmt_insert(&occupancy_schedule_list, &occupancy_schedule_free_list, &tmpl, sizeof tmpl,
                             project_pool_get());
    }
    occupancy_work_release(&work);
    return stored;
}

int occupancy_schedule_edit(void* owner, OccupancySchedule* schedule) {
    OccupancySchedule work = *schedule;
    work.capacity = work_capacity(schedule->count);
    occupancy_work_alloc(&work);
    occupancy_points_copy(&work, schedule, schedule->count);

    int result = 0;
    if (occupancy_schedule_dialog_hook(owner, &work)) {
        OccupancySchedule tmpl = work;
        if (work.count > schedule->capacity) {
            occupancy_pool_arrays(&tmpl, work.count);
            tmpl.capacity = work.count;
        } else {
            tmpl.times = schedule->times;
            tmpl.zones = schedule->zones;
            tmpl.x = schedule->x;
            tmpl.y = schedule->y;
            tmpl.rel_heights = schedule->rel_heights;
            tmpl.capacity = schedule->capacity;
        }
        occupancy_points_copy(&tmpl, &work, work.count);
        result = elmt_replace(&occupancy_schedule_list, &occupancy_schedule_free_list, schedule, &tmpl,
                              sizeof tmpl, project_pool_get());
    }
    occupancy_work_release(&work);
    return result;
}

int occupancy_schedule_point_insert(OccupancySchedule* work, int32_t time, Zone* zone, float x, float y,
                                    float rel_height, int* inserted) {
    if (time < 0 || time >= SCHEDULE_DAY_END) return -1;
    int replace = 0;
    int at = point_place(work->times, work->count, work->count - 2, time, &replace);
    if (at < 0) return -1;
    if (!replace) {
        if (work->count >= work->capacity) {
            int16_t cap = work->capacity, grown = (int16_t)(cap + SCHEDULE_WORK_STEP);
            work_grow(&work->times, cap, grown, work->count, "time");
            work_grow(&work->zones, cap, grown, work->count, "zone");
            work_grow(&work->x, cap, grown, work->count, "X");
            work_grow(&work->y, cap, grown, work->count, "Y");
            work_grow(&work->rel_heights, cap, grown, work->count, "relHt");
            work->capacity = grown;
        }
        int move = work->count - at;
        std::memmove(work->times + at + 1, work->times + at, sizeof(int32_t) * move);
        std::memmove(work->zones + at + 1, work->zones + at, sizeof(Zone*) * move);
        std::memmove(work->x + at + 1, work->x + at, sizeof(float) * move);
        std::memmove(work->y + at + 1, work->y + at, sizeof(float) * move);
        std::memmove(work->rel_heights + at + 1, work->rel_heights + at, sizeof(float) * move);
        work->times[at] = time;
        work->count++;
    }
    work->zones[at] = zone;
    work->x[at] = x;
    work->y[at] = y;
    work->rel_heights[at] = rel_height;
    if (inserted) *inserted = !replace;
    return at;
}

int occupancy_schedule_point_delete(OccupancySchedule* work, int index) {
    if (index <= 0 || index >= work->count - 1) return 0;
    int move = work->count - index - 1;
    std::memmove(work->times + index, work->times + index + 1, sizeof(int32_t) * move);
    std::memmove(work->zones + index, work->zones + index + 1, sizeof(Zone*) * move);
    std::memmove(work->x + index, work->x + index + 1, sizeof(float) * move);
    std::memmove(work->y + index, work->y + index + 1, sizeof(float) * move);
    std::memmove(work->rel_heights + index, work->rel_heights + index + 1, sizeof(float) * move);
    work->count--;
    return 1;
}

void occupancy_schedule_day_close(OccupancySchedule* work, const Zone* null_zone) {
    if (work->count >= 2) work->zones[work->count - 1] = work->zones[work->count - 2];
    for (int i = 0; i < work->count; i++)
        if (null_zone && work->zones[i] == null_zone) work->zones[i] = nullptr;
}

// ---- week schedules ----

struct WeekListSet {
    WeekSchedule** list;
    WeekSchedule** free_list;
    PoolBlock** pool;
};
static WeekListSet week_list_set() {
    PoolBlock** pool = element_pool_select();
    if (library_mode) return {&week_schedule_lib_list, &week_schedule_lib_free_list, pool};
    return {&week_schedule_list, &week_schedule_free_list, pool};
}

WeekSchedule* week_schedule_new(void* owner) {
    WeekSchedule work;
    std::memset(&work, 0, sizeof work);
    work.unit_category = library_unit_category;
    work.unit = library_unit_index;
    if (!week_schedule_dialog_hook(owner, &work)) return nullptr;
    WeekListSet set = week_list_set();
    return elmt_insert(set.list, set.free_list, &work, sizeof work, set.pool);
}

int week_schedule_edit(void* owner, WeekSchedule* schedule) {
    WeekSchedule work = *schedule;
    if (!week_schedule_dialog_hook(owner, &work)) return 0;
    WeekListSet set = week_list_set();
    return elmt_replace(set.list, set.free_list, schedule, &work, sizeof work, set.pool);
}

int week_schedule_days_complete(const WeekSchedule* schedule) {
    for (int d = 0; d < DAY_TYPE_COUNT; d++)
        if (!schedule->days[d]) return 0;
    return 1;
}

int occupant_week_schedule_edit(void* owner, OccupancySchedule** days) {
    OccupancySchedule* work[DAY_TYPE_COUNT];
    std::memcpy(work, days, sizeof work);
    if (!occupant_week_schedule_dialog_hook(owner, work)) return 0;
    std::memcpy(days, work, sizeof work);
    return 1;
}

void day_schedule_line(const DaySchedule* schedule, int i, char* out, size_t size) {
    float shown = units_convert(schedule->values[i], 1, schedule->unit_category, schedule->unit);
    std::snprintf(out, size, "%s     %.2f", fmt_time_hms(schedule->times[i]), shown);
}

int day_schedule_plot_count(const DaySchedule* schedule) {
    if (!schedule || schedule->count < 2) return 0;
    return (schedule->flags & DAY_SHAPE_TRAPEZOIDAL) ? schedule->count : 2 * schedule->count - 2;
}

int day_schedule_plot_points(const DaySchedule* schedule, int category, int unit, double shift, double* x,
                             double* y) {
    int n = 0;
    if (!schedule || schedule->count < 2) return 0;
    auto value = [&](int i) { return (double)units_convert(schedule->values[i], 1, category, unit); };
    if (schedule->flags & DAY_SHAPE_TRAPEZOIDAL) {
        for (int i = 0; i < schedule->count; i++, n++) {
            x[n] = schedule->times[i] + shift;
            y[n] = value(i);
        }
        return n;
    }
    for (int i = 0; i + 1 < schedule->count; i++) {
        double v = value(i);
        x[n] = schedule->times[i] + shift;
        y[n++] = v;
        x[n] = schedule->times[i + 1] + shift;
        y[n++] = v;
    }
    return n;
}
