// Day, occupancy and week schedules: records, lists, defaults and the point operations
// that their dialogs use. Values are stored in SI; times of day in seconds 0..86400.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/OList.h"

struct Zone;

enum : int32_t { SCHEDULE_DAY_END = 86400 };
// Work arrays of the dialogs grow in steps of this many entries.
enum : int16_t { SCHEDULE_WORK_STEP = 256 };
enum : int { DAY_TYPE_COUNT = 12 };
enum : int16_t { DAY_SHAPE_TRAPEZOIDAL = 1, DAY_FLAG_KEPT = 2 };

// "Sunday" .. "Saturday", then "8" .. "12": names of day types 1 to 12.
extern const char* const day_type_names[DAY_TYPE_COUNT];

struct DaySchedule {
    DaySchedule* next;  // name order; on the free chain the next released record
    int32_t number;     // number in the file; 0 in a new schedule
    int32_t use_count;
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    float eval_time;  // scratch of the exposure computation, never stored
    float eval_value;
    float eval_mean;
    int32_t* times;  // time of day of each point, s
    float* values;   // value of each point, SI
    int16_t eval_index;
    int16_t count;
    int16_t capacity;
    int16_t flags;  // bit 0 trapezoidal; bit 1 carried through the dialog
    int16_t unit;
    int16_t unit_category;  // 1 dimensionless, 5 temperature
};

struct OccupancySchedule {
    OccupancySchedule* next;
    int32_t number;
    int32_t use_count;  // occupant day-type entries that refer to it
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    int32_t* times;      // s
    Zone** zones;        // none (absent), ambient_zone or a zone of the model
    float* x;            // m
    float* y;            // m
    float* rel_heights;  // m above the level
    int16_t length_unit;
    int16_t eval_index;  // scratch of the exposure computation, never stored
    int16_t count;
    int16_t capacity;
};

struct WeekSchedule {
    WeekSchedule* next;
    int32_t number;
    int32_t use_count;
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    float eval_value;  // scratch of the exposure computation
    float eval_mean;
    int16_t unit;
    int16_t unit_category;              // 1 dimensionless, 5 temperature
    DaySchedule* days[DAY_TYPE_COUNT];  // day types 1 to 12
};

#define SCHEDULE_ELMT_HEAD(T)                                                                       \
    static_assert(std::is_standard_layout<T>::value && offsetof(T, next) == offsetof(Elmt, next) && \
                      offsetof(T, number) == offsetof(Elmt, number) &&                              \
                      offsetof(T, use_count) == offsetof(Elmt, use_count) &&                        \
                      offsetof(T, name) == offsetof(Elmt, name),                                    \
                  #T " must begin with the Elmt fields")
SCHEDULE_ELMT_HEAD(DaySchedule);
SCHEDULE_ELMT_HEAD(OccupancySchedule);
SCHEDULE_ELMT_HEAD(WeekSchedule);
#undef SCHEDULE_ELMT_HEAD

// Project and library lists with their free chains.
extern DaySchedule* day_schedule_list;
extern DaySchedule* day_schedule_free_list;
extern DaySchedule* day_schedule_lib_list;
extern DaySchedule* day_schedule_lib_free_list;
extern WeekSchedule* week_schedule_list;
extern WeekSchedule* week_schedule_free_list;
extern WeekSchedule* week_schedule_lib_list;
extern WeekSchedule* week_schedule_lib_free_list;
extern OccupancySchedule* occupancy_schedule_list;
extern OccupancySchedule* occupancy_schedule_free_list;

// Unit category and unit index that new day and week schedules take; library_manager_setup
// sets them before it calls day_schedule_new or week_schedule_new. 1 (dimensionless) and 0.
extern int16_t library_unit_category;
extern int16_t library_unit_index;

// Empties every schedule list and free chain (the records stay in their pools) and puts the
// unit category and index of new schedules back to 1 and 0.
void schedules_reset();

// Dialogs, installed by the window code: 1 on OK, 0 on Cancel. They work on the working
// copy given. The defaults answer Cancel. occupant_week_schedule_dialog_hook receives the
// working set of twelve occupancy pointers.
extern int (*day_schedule_dialog_hook)(void* owner, DaySchedule* work);
extern int (*week_schedule_dialog_hook)(void* owner, WeekSchedule* work);
extern int (*occupancy_schedule_dialog_hook)(void* owner, OccupancySchedule* work);
extern int (*occupant_week_schedule_dialog_hook)(void* owner, OccupancySchedule** work);
// Puts the four dialog hooks back to their defaults.
void schedule_hooks_reset();

// New day schedule in the unit category and unit of library_unit_category and
// library_unit_index: (0 s, 1.0) and (86400 s, 1.0), rectangular. On OK it goes into the
// project list or, in library mode, the library list; returns the stored record, or
// nullptr when cancelled.
DaySchedule* day_schedule_new(void* owner);
// Runs the dialog on a copy; on OK stores it in place (the record keeps its address).
// Returns elmt_replace's result (nonzero when the name changed), 0 when cancelled.
int day_schedule_edit(void* owner, DaySchedule* schedule);

// Point operations of the dialog on a working copy (arrays from vector_alloc, indexed
// 0..capacity-1). Insert puts (time, value) in time order or, when a point has that time,
// gives it the value; the arrays grow by 256 entries when full. Returns the point's index
// and sets *inserted (may be null) to 1 for a new point, 0 for a replaced one; -1 for a time
// outside 0..86400.
int day_schedule_point_insert(DaySchedule* work, int32_t time, float value, int* inserted);
// Removes point `index` unless it is the first or the last. 1 removed, 0 refused.
int day_schedule_point_delete(DaySchedule* work, int index);

// New occupancy schedule: (0 s) and (86400 s), both without zone at 0, 0, 0, into
// occupancy_schedule_list on OK. Returns the stored record or nullptr.
OccupancySchedule* occupancy_schedule_new(void* owner);
// As day_schedule_edit, on occupancy_schedule_list.
int occupancy_schedule_edit(void* owner, OccupancySchedule* schedule);
// Insert with the dialog's rule: times 0..86399 only (the 24:00:00 point is never edited).
// Returns the index (inserted as for day schedules) or -1.
int occupancy_schedule_point_insert(OccupancySchedule* work, int32_t time, Zone* zone, float x, float y,
                                    float rel_height, int* inserted);
int occupancy_schedule_point_delete(OccupancySchedule* work, int index);
// What the dialog's OK does to the points: the last point takes the zone of the point
// before it, then every point in the pseudo-zone `null_zone` gets no zone.
void occupancy_schedule_day_close(OccupancySchedule* work, const Zone* null_zone);

// New week schedule (zeroed, no day schedules) in the unit category and unit of
// library_unit_category and library_unit_index; into the list of the current side on OK.
WeekSchedule* week_schedule_new(void* owner);
int week_schedule_edit(void* owner, WeekSchedule* schedule);
// 1 when all twelve day types have a schedule.
int week_schedule_days_complete(const WeekSchedule* schedule);

// Runs the Occupant Week Schedule dialog on a copy of the twelve pointers and copies the
// copy back on OK. 1 on OK, 0 on Cancel.
int occupant_week_schedule_edit(void* owner, OccupancySchedule** days);

// Line i of the Day Schedule dialog's list: "hh:mm:ss     v.vv", the value in the schedule's unit.
void day_schedule_line(const DaySchedule* schedule, int i, char* out, size_t size);

// Points a plot draws of a day schedule: the points themselves when trapezoidal, else a flat
// step from each point to the next (2n - 2 points; the last point's value is not drawn).
int day_schedule_plot_count(const DaySchedule* schedule);
// Fills x (s, plus `shift`) and y (the values in `unit` of `category`); returns the count.
int day_schedule_plot_points(const DaySchedule* schedule, int category, int unit, double shift, double* x,
                             double* y);
