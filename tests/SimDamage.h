// Damages a results file the solver wrote, as a broken disk or an older solver would leave it:
// "version" (an older file version), "record" (a path record number of the second step out of
// range), "zone-record" (the first node record's number out of range), "time" (step 0 at the
// time of step 1), "truncate" (half a step cut off). False when the file does not allow it.
#pragma once
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "results/SimFormat.h"

inline bool sim_patch_int(const std::string& path, int64_t offset, int32_t value) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!f) return false;
    f.seekp(offset);
    f.write(reinterpret_cast<const char*>(&value), 4);
    return (bool)f;
}

inline bool sim_damage(const std::string& path, const std::string& how) {
    SimHeader h{};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(&h, sizeof h, 1, f) == 1;
    std::fclose(f);
    if (!read) return false;
    const SimLayout l = sim_layout(h);
    if (how == "version") return sim_patch_int(path, 0, SIM_VERSION - 1);
    if (how == "time") return sim_patch_int(path, l.data_start + 4, h.start_time + h.dt);
    if (how == "record" && h.pfsave)
        return sim_patch_int(path, l.data_start + (sim_day_last_step(h, h.start_day) + 1) * l.step + l.time_size,
                             h.npathrec + 7);
    if (how == "zone-record" && h.zfsave)
        return sim_patch_int(path, l.data_start + l.time_size + h.npathrec * l.path_size, h.nnodes + 7);
    if (how == "truncate") {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec) std::filesystem::resize_file(path, size - (uint64_t)std::max<int64_t>(1, l.step / 2), ec);
        return !ec;
    }
    return false;
}
