// A day schedule over a step, walked from the step's start: the point in force found by search,
// then only the points inside the step.
#pragma once
#include <cstdint>

#include "schedules/Schedules.h"

struct WeekSchedule;

// The day schedule a week schedule gives a day type (type 1 outside 1..12); none where it has no
// points.
const DaySchedule* week_schedule_day(const WeekSchedule* s, int32_t day_type);
// The point of a day schedule in force at a time of day: the last at or before it (the first
// before it).
int day_schedule_point(const DaySchedule* d, int32_t time);
// The value of a day schedule at a time of day from the point in force there.
double day_schedule_value_at(const DaySchedule* d, int point, int32_t time);

// Calls piece(p, vp, q, vq) for each piece of a day schedule over [a, b] (a < b) in turn: the day's
// points inside cut it; a piece runs from p to q s of the day with its values at both ends (a
// rectangular piece holds vp to q).
template <class Piece>
void day_schedule_pieces(const DaySchedule* d, int32_t a, int32_t b, Piece piece) {
    const bool lines = (d->flags & DAY_SHAPE_TRAPEZOIDAL) != 0;
    const int i = day_schedule_point(d, a);
    int j = d->times[0] <= a ? i + 1 : 0;  // the first point after a
    double p = a, vp = day_schedule_value_at(d, i, a);
    for (;;) {
        const bool inside = j < d->count && d->times[j] < b;
        const double q = inside ? d->times[j] : b;
        const double vq =
            !lines ? vp : day_schedule_value_at(d, inside ? j : day_schedule_point(d, b), (int32_t)q);
        piece(p, vp, q, vq);
        if (!inside) return;
        p = q;
        vp = day_schedule_value_at(d, j, (int32_t)q);
        j++;
    }
}
