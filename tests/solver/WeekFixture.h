// A week schedule whose twelve day types share one day schedule of the points given.
#pragma once
#include <cstdint>

#include "schedules/Schedules.h"

struct SameEveryDay {
    DaySchedule day{};
    WeekSchedule week{};
    SameEveryDay(int16_t count, int32_t* times, float* values) {
        day.count = count;
        day.times = times;
        day.values = values;
        for (auto& d : week.days) d = &day;
    }
};
