// Layout arithmetic of the results file.
#include "results/SimFormat.h"

SimLayout sim_layout(const SimHeader& h) {
    SimLayout l{};
    l.time_size = 24 + 4 * (int64_t)h.nctm;
    l.path_size = h.pfsave ? SIM_PATH_RECORD_SIZE : 0;
    l.zone_size = h.zfsave ? SIM_ZONE_RECORD_SIZE : 0;
    l.conc_size = h.zcsave ? 4 + 4 * (int64_t)h.nctm : 0;
    l.step = l.time_size + (int64_t)h.npathrec * l.path_size + ((int64_t)h.nnodes - 1) * l.zone_size +
             ((int64_t)h.ncnodes - 1) * l.conc_size;
    l.day = h.dt > 0 ? l.step * (SIM_DAY_SECONDS / h.dt + 2) : 0;
    l.data_start = SIM_HEADER_SIZE + 8 * ((int64_t)h.nnodes + h.ncnodes + h.npathrec);
    return l;
}

int32_t sim_day_last_step(const SimHeader& h, int32_t day) {
    if (h.dt <= 0) return -1;
    if (h.start_day == h.end_day) return (h.end_time - h.start_time) / h.dt;
    if (day == h.start_day) return (SIM_DAY_SECONDS - h.start_time) / h.dt;
    if (day == h.end_day) return h.end_time / h.dt;
    return SIM_DAY_SECONDS / h.dt;
}

int64_t sim_day_offset_of(const SimHeader& h, const SimLayout& l, int32_t day) {
    int64_t k = day >= h.start_day ? day - h.start_day : day + 365 - h.start_day;
    int64_t off = k * l.day;
    if (day != h.start_day && h.dt > 0) off -= (int64_t)(h.start_time / h.dt) * l.step;
    return off;
}

int64_t sim_file_length(const SimHeader& h) {
    SimLayout l = sim_layout(h);
    return l.data_start + sim_day_offset_of(h, l, h.end_day) +
           ((int64_t)sim_day_last_step(h, h.end_day) + 2) * l.step;
}
