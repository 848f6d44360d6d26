#include "results/Exposres.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Error.h"
#include "core/Reader.h"
#include "model/Occupants.h"
#include "model/Zones.h"
#include "project/ProjectName.h"
#include "results/SimFile.h"
#include "schedules/Schedules.h"

int read_ebw_header(const char* name) {
    char path[PATH_MAKE_SIZE];
    if (path_make(path, project_drive, project_dir, name, ".ebw") || file_not_regular(path) ||
        file_nul_refused(path))
        return 1;
    FILE* f = std::fopen(path, "r");
    if (!f) return 1;
    long occupants = -1, contaminants = -1;
    const int got = std::fscanf(f, "%ld %ld", &occupants, &contaminants);
    std::fclose(f);
    if (got != 2) return 1;
    return occupants == exposure_count && contaminants == ctm_count ? 0 : 1;
}

int occupancy_segments(int32_t t, OccupancySchedule* s, ExposureWalk* walk) {
    walk->segments.clear();
    if (!s || s->count <= 0 || !s->times) return 0;
    const float dt = (float)sim_dt;
    int i;
    float t0;
    if (walk->position > (float)t) {
        // Not positioned: the walk starts at the beginning of this step.
        t0 = (float)t - dt;
        if (t0 < 0) t0 = 0;
        i = 0;
        while (i + 1 < s->count && (float)s->times[i + 1] <= t0) i++;
    } else {
        i = s->eval_index;
        if (i < 0 || i >= s->count) i = 0;
        t0 = walk->position;
    }
    while (i + 1 < s->count && (float)t > (float)s->times[i + 1]) {
        const Zone* zone = s->zones ? s->zones[i] : nullptr;
        i++;
        if (t0 < (float)s->times[i]) walk->segments.push_back({zone, (float)s->times[i] - t0});
        t0 = (float)s->times[i];
    }
    s->eval_index = (int16_t)i;
    walk->segments.push_back({s->zones ? s->zones[i] : nullptr, (float)t - t0});
    walk->position = (float)t;
    return (int)walk->segments.size();
}

void day_schedule_step_mean(float t, DaySchedule* d) {
    if (!d || d->count <= 0 || !d->times || !d->values) return;
    const bool trapezoidal = d->flags == 1;
    const bool fresh = d->eval_time > t;
    const bool unpositioned = d->eval_time > 86400.0f;
    int i;
    float v, s;
    if (fresh) {
        i = 0;
        v = d->values[0];
        s = 0;
    } else {
        i = d->eval_index;
        v = d->eval_value;
        s = d->eval_time;
    }
    double integral = 0;
    while (i < d->count && (float)d->times[i] < t) {
        const float ti = (float)d->times[i];
        integral += trapezoidal ? (ti - s) * (v + d->values[i]) / 2.0 : (ti - s) * (double)v;
        v = d->values[i];
        s = ti;
        i++;
    }
    d->eval_index = (int16_t)i;
    // A trapezoidal schedule's value at t lies on the line to the next point.
    float at = v;
    if (trapezoidal && i < d->count && (float)d->times[i] > s)
        at = v + (d->values[i] - v) * (t - s) / ((float)d->times[i] - s);
    if (unpositioned) {
        d->eval_time = t;
        d->eval_value = at;
        d->eval_mean = at;
        return;
    }
    integral += trapezoidal ? (t - s) * (v + at) / 2.0 : (t - s) * (double)v;
    d->eval_time = t;
    d->eval_value = at;
    d->eval_mean = sim_dt > 0 ? (float)(integral / sim_dt) : at;
}

void week_schedule_step_mean(float t, int d, WeekSchedule* w) {
    if (!w || d < 0 || d >= DAY_TYPE_COUNT) return;
    DaySchedule* day = w->days[d];
    if (!day) {
        w->eval_value = w->eval_mean = 1.0f;
        return;
    }
    if (day->eval_time != t) day_schedule_step_mean(t, day);
    w->eval_value = day->eval_value;
    w->eval_mean = day->eval_mean;
}

namespace {

// Concentrations of a place at step ti: ambient ones from the time record, a zone's from its
// concentration record. False after a failed read.
bool place_conc(const Zone* zone, int32_t ti, std::vector<unsigned char>& time_buf,
                std::vector<unsigned char>& conc_buf, std::vector<float>& out) {
    const size_t n = (size_t)(ctm_count > 0 ? ctm_count : 0);
    out.assign(n, 0.0f);
    if (!zone) return true;
    if (zone == &ambient_zone) {
        if (sim_read_time(ti, time_buf.data()) != (int64_t)time_buf.size()) {
            ERR_REPORT(SEV_ERROR, ".SIM read error");
            return false;
        }
        if (n) std::memcpy(out.data(), time_buf.data() + sizeof(SimTimeRecord), n * sizeof(float));
        return true;
    }
    if (!read_zone_ctm_results(zone->sim_node, ti, conc_buf.data())) return false;
    if (n) std::memcpy(out.data(), conc_buf.data() + 4, n * sizeof(float));
    return true;
}

struct ExposureWork {
    std::vector<unsigned char> time_buf, conc_buf;
    std::vector<float> expos, pdose, c0, c1;
};

// Integrates the walk's segments over step ti. 1 when a read failed, else 0.
int exposure_step(OccupantExposure* o, ExposureWalk* walk, int32_t ti, ExposureWork& w) {
    const size_t n = (size_t)(ctm_count > 0 ? ctm_count : 0);
    w.expos.assign(n, 0.0f);
    w.pdose.assign(n, 0.0f);
    walk->step_occupied = 0;
    const float dt = (float)sim_dt;
    float c = 0;
    for (const ExposureSegment& seg : walk->segments) {
        const float a = c;
        c += seg.duration;
        if (!seg.zone) continue;
        if (!place_conc(seg.zone, ti - 1, w.time_buf, w.conc_buf, w.c0)) return 1;
        if (!place_conc(seg.zone, ti, w.time_buf, w.conc_buf, w.c1)) return 1;
        const float inhale =
            o->peak_inhalation * (o->inhalation_schedule ? o->inhalation_schedule->eval_mean : 1.0f);
        for (size_t k = 0; k < n; k++) {
            const float C0 = w.c0[k], C1 = w.c1[k];
            const float start = a == 0 ? C0 : (C1 * a + (dt - a) * C0) / dt;
            const float end = c > dt - 0.5f ? C1 : (C1 * c + (dt - c) * C0) / dt;
            const float e = seg.duration * 0.5f * (start + end);
            w.expos[k] += e;
            w.pdose[k] += e * inhale;
        }
        walk->step_occupied += seg.duration;
        walk->day_occupied += seg.duration;
    }
    const float T = walk->step_occupied;
    if (T > 0)
        for (size_t k = 0; k < n; k++) {
            w.expos[k] /= T;
            w.pdose[k] = w.pdose[k] / T * 86400.0f;
        }
    if (o->expos && n) std::memcpy(o->expos, w.expos.data(), n * sizeof(float));
    if (o->pdose && n) std::memcpy(o->pdose, w.pdose.data(), n * sizeof(float));
    return 0;
}

}  // namespace

int32_t exposure_day(float* out, OccupantExposure* o, int32_t day, int32_t* first, int32_t* last,
                     float* occupied) {
    const size_t n = (size_t)(ctm_count > 0 ? ctm_count : 0);
    const ResultsStepKeep keep;
    const int32_t N = sim_day_position(day);
    ExposureWork w;
    w.time_buf.assign((size_t)(sim_time_record_size > 0 ? sim_time_record_size : sizeof(SimTimeRecord)), 0);
    w.conc_buf.assign(4 + 4 * n, 0);
    int32_t t = day == sim_start_day ? sim_start_time : 0;
    if (first) *first = t;
    if (sim_read_time(0, w.time_buf.data()) != (int64_t)w.time_buf.size()) {
        ERR_REPORT(SEV_ERROR, ".SIM read error");
        return N;
    }
    SimTimeRecord rec;
    std::memcpy(&rec, w.time_buf.data(), sizeof rec);
    if (rec.day_type < 1 || rec.day_type > DAY_TYPE_COUNT) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", (int)rec.day_type);
        ERR_REPORT(SEV_ERROR, "invalid day type: ", number);
        return N;
    }
    const int type = rec.day_type;
    ExposureWalk walk;
    walk.day_occupied = 0;
    if (o->inhalation_schedule) {
        for (DaySchedule* d = day_schedule_list; d; d = d->next) d->eval_time = EXPOSURE_UNPOSITIONED;
        week_schedule_step_mean((float)(t - sim_dt), type - 1, o->inhalation_schedule);
    }
    walk.position = EXPOSURE_UNPOSITIONED;
    OccupancySchedule* s = o->occupancy[type - 1];
    // Row 0: the place of the day's first point.
    std::vector<float> row;
    const Zone* zone0 = s && s->count > 0 && s->zones ? s->zones[0] : nullptr;
    if (!place_conc(zone0, 0, w.time_buf, w.conc_buf, row)) return N;
    if (n) std::memcpy(out, row.data(), n * sizeof(float));
    for (int32_t i = 1; i <= N; i++) {
        t += sim_dt;
        occupancy_segments(t, s, &walk);
        if (o->inhalation_schedule) week_schedule_step_mean((float)t, type - 1, o->inhalation_schedule);
        if (exposure_step(o, &walk, i, w)) return N;
        if (n) std::memcpy(out + (size_t)i * n, w.expos.data(), n * sizeof(float));
    }
    if (last) *last = t;
    if (occupied) *occupied = walk.day_occupied;
    return N;
}
