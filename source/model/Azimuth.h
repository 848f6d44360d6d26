// Two helpers that read the open project: the outward azimuth of a wall side, which the wind
// pressure settings of paths and terminals start from, and the estimated size of the
// simulation results file that the run command shows before a long run.
#pragma once
#include <cstdint>

// The building's relative north, degrees (run control).
extern float wind_north;

// Azimuth of a wall side, degrees: side 1 gives 180, 2 gives 270, 4 gives 0, 5 gives 90,
// each less wind_north (not brought into 0..360); any other side gives 0.
float wall_side_azimuth(int code);

// The run-control values the estimate reads. Days of a 365-day year, times in seconds.
struct SimfileSettings {
    int32_t pfsave;      // path flows (and zone results) saved
    int32_t zcsave;      // zone concentrations saved
    int32_t day_start;   // ds
    int32_t day_end;     // de
    int32_t time_start;  // ts, 0 .. 86400
    int32_t time_end;    // te, 0 .. 86400
    int32_t time_step;   // output time step, s
};
// The run control's output flags, period and output time step.
SimfileSettings simfile_settings();
// Flow records of a results file: the paths, the duct segments, the terminals and every
// junction or terminal at an end of a duct segment (once each).
int32_t simfile_flow_count();

// Saved time steps of the period: those of partial days, and the whole days.
void simfile_time_steps(const SimfileSettings& s, int64_t* partial_steps, int64_t* whole_days);
// Bytes of the results file for F flow elements, R - 1 nodes and `species` species.
int64_t simfile_size_bytes(int32_t flows, int32_t nodes, int32_t species, const SimfileSettings& s);
// Estimated size of the results file in megabytes (0 without an output time step).
float simfile_size_estimate();

// Puts wind_north back.
void azimuth_reset();
