// Occupant exposures from the results file: the check of the exposure file's header against the
// project, and the concentrations an occupant breathes at every output step of a day, walking
// through the occupancy schedule of the day's type.
#pragma once
#include <cstdint>
#include <vector>

struct DaySchedule;
struct OccupancySchedule;
struct OccupantExposure;
struct WeekSchedule;
struct Zone;

// A walk or schedule evaluation time above a day marks it as not positioned.
constexpr float EXPOSURE_UNPOSITIONED = 88000.0f;

// 0 when "<project folder><name>.ebw" is a plain file and its first two integers are the numbers of
// occupants and of contaminants of the model, else 1 (no message, except for a file holding a
// NUL character, reported as the token reader reports it).
int read_ebw_header(const char* name);

// One part of an output step spent in one place: a zone, &ambient_zone, or none (absent).
struct ExposureSegment {
    const Zone* zone;
    float duration;  // s
};

// Where an occupant's walk stands.
struct ExposureWalk {
    std::vector<ExposureSegment> segments;  // of the current step
    float position = EXPOSURE_UNPOSITIONED;  // s of the day the walk has reached
    float step_occupied = 0;                  // s present in the current step
    float day_occupied = 0;                   // s present in the day
};

// Splits the output step that ends at t (of sim_dt seconds) into the segments of the
// schedule's points; returns their number.
int occupancy_segments(int32_t t, OccupancySchedule* schedule, ExposureWalk* walk);
// Mean of a day schedule over the step that ends at t (trapezoidal or rectangular).
void day_schedule_step_mean(float t, DaySchedule* schedule);
// The day schedule of day type index d (0..11) evaluated at t; its value and mean copied.
void week_schedule_step_mean(float t, int d, WeekSchedule* schedule);

// Concentrations (kg/kg, one per contaminant) averaged over the present part of each output
// step of the day. out holds (N + 1) rows of ctm_count floats; room for 86400/dt + 1 rows.
// Returns N, the index of the day's last step; first = time of step 0; on success last = time
// of step N and occupied = seconds present during the day. A failed read (reported) or an
// invalid day type (ERROR) leaves the later rows and last and occupied untouched.
int32_t exposure_day(float* out, OccupantExposure* occupant, int32_t day, int32_t* first, int32_t* last,
                     float* occupied);
