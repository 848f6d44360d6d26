// Wall side azimuth and the results-file size estimate.
#include "model/Azimuth.h"

#include <vector>

#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "model/RunControl.h"

float wind_north = 0.0f;

void azimuth_reset() {
    wind_north = 0.0f;
}

float wall_side_azimuth(int code) {
    switch (code) {
        case 1:
            return 180.0f - wind_north;
        case 2:
            return 270.0f - wind_north;
        case 4:
            return 0.0f - wind_north;
        case 5:
            return 90.0f - wind_north;
        default:
            return 0.0f;
    }
}

enum : int32_t { DAY_SECONDS = 86400 };

void simfile_time_steps(const SimfileSettings& s, int64_t* partial_steps, int64_t* whole_days) {
    int64_t ds = s.day_start, de = s.day_end, ts = s.time_start, te = s.time_end, dt = s.time_step;
    int64_t partial = 0;
    if (ts > 0 && de > ds) partial += (DAY_SECONDS - ts) / dt + 2;
    if (te < DAY_SECONDS && de > ds) partial += te / dt + 2;
    if (de == ds && (ts > 0 || te < DAY_SECONDS)) partial += (te - ts) / dt + 2;
    int64_t whole;
    if (ts == 0 && te == DAY_SECONDS)
        whole = de - ds + 1;
    else if (ts > 0 && te < DAY_SECONDS && de > ds)
        whole = de - ds - 1;
    else
        whole = de - ds;
    *partial_steps = partial;
    *whole_days = whole;
}

int64_t simfile_size_bytes(int32_t flows, int32_t nodes, int32_t species, const SimfileSettings& s) {
    if (s.time_step <= 0) return 0;
    int64_t F = flows, R = nodes;
    int64_t p = s.pfsave ? 16 : 0;
    int64_t c = s.zcsave ? 4 * (int64_t)species + 4 : 0;
    int64_t step_bytes = (4 * (int64_t)species + 24) + F * p + (R - 1) * p + (R - 1) * c;
    int64_t partial, whole;
    simfile_time_steps(s, &partial, &whole);
    int64_t per_day = DAY_SECONDS / s.time_step + 2;
    return 68 + 8 * (F + 2 * R) + step_bytes * partial + step_bytes * (whole * per_day);
}

SimfileSettings simfile_settings() {
    const RunControl& rc = run_control;
    return SimfileSettings{rc.flags[RC_FLAG_PFSAVE] ? 1 : 0, rc.flags[RC_FLAG_ZCSAVE] ? 1 : 0, rc.date_0, rc.date_1,
                           rc.time_0, rc.time_1, rc.t_list};
}

int32_t simfile_flow_count() {
    int32_t F = model_list_used(path_list) + model_list_used(duct_list);
    for (int32_t i = 1; i <= junction_count; i++)
        if (JctLst[i] && JctLst[i]->type != JUNCTION_TYPE_JUNCTION) F++;
    // The visit marks of the junctions at segment ends, so that each counts once.
    std::vector<char> counted((size_t)junction_count + 1, 0);
    for (int32_t i = 1; i <= duct_count; i++) {
        const DuctSegment* d = DctLst[i];
        if (!d) continue;
        for (const Junction* end : {d->from, d->to})
            if (end && end->number >= 1 && end->number <= junction_count && !counted[end->number]) {
                counted[end->number] = 1;
                F++;
            }
    }
    return F;
}

float simfile_size_estimate() {
    SimfileSettings s = simfile_settings();
    if (s.time_step <= 0) return 0.0f;
    int32_t R = model_list_used(junction_list) + model_list_used(zone_list) + 1;
    int64_t bytes = simfile_size_bytes(simfile_flow_count(), R, ctm_count, s);
    return (float)((double)bytes / (1024.0 * 1024.0));
}
