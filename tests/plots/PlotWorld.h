// The sample house run by our solver over two days with CO2 (transient contaminants, hourly
// output) and its results opened, with known concentrations written into the results where a
// test needs them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <regex>

#include "exports/ExportWorld.h"
#include "model/Occupants.h"
#include "model/Zones.h"
#include "results/SimFormat.h"
#include "schedules/Schedules.h"

// CO2 simulated as a transient from Jan01 to the end of last_day ("Jan02"), output every hour.
inline void house_co2_until(std::string& text, const std::string& last_day) {
    text = std::regex_replace(text, std::regex("\\n    0             30"), "\n    2             30");
    text = std::regex_replace(text, std::regex("\\n   3  6.080e-04"), "\n   3  2.000e-03");
    text = std::regex_replace(text, std::regex("Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00"),
                              "Jan01 00:00:00  Jan01 00:00:00  " + last_day + " 24:00:00");
}
inline void house_two_days(std::string& text) { house_co2_until(text, "Jan02"); }

// Adds an occupant who stays in the zone all day on every day type.
inline void occupant_staying_add(Zone* zone, const char* description = "") {
    struct Stay {
        int32_t times[2] = {0, 86400};
        Zone* zones[2] = {};
        OccupancySchedule schedule{};
    };
    // The schedules outlive the test's occupants.
    static std::deque<Stay> stays;
    Stay& s = stays.emplace_back();
    s.zones[0] = s.zones[1] = zone;
    s.schedule.times = s.times;
    s.schedule.zones = s.zones;
    s.schedule.count = 2;
    OccupantExposure o{};
    exposure_init(&o);
    for (auto& day : o.occupancy) day = &s.schedule;
    std::snprintf(o.description, sizeof o.description, "%s", description);
    exposure_add(&o);
}

struct PlotWorld : ExportWorld {
    // Runs the solver on the house as `edit` leaves it; the results stay closed.
    void solve_house(const std::function<void(std::string&)>& edit = house_two_days) {
        place_house(edit);
        ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
    }
    // Opens the project and its results (the summary binds the records to the objects).
    void open_results() {
        auto t = std::filesystem::last_write_time(sim_path());
        std::filesystem::last_write_time(prj, t - std::chrono::hours(1));
        ASSERT_EQ(open_file(prj), 1) << log.text();
        ASSERT_EQ(sim_file_open(project_name, 1), 0) << log.text();
        ASSERT_EQ(results_day_load(sim_start_day), 1);
    }
    std::string sim_path() { return dir.file(std::string(project_name) + ".sim"); }
    SimHeader header() {
        SimHeader h{};
        std::ifstream f(sim_path(), std::ios::binary);
        f.read(reinterpret_cast<char*>(&h), sizeof h);
        return h;
    }
    int64_t step_offset(const SimHeader& h, int32_t day, int32_t ti) {
        const SimLayout l = sim_layout(h);
        return l.data_start + sim_day_offset_of(h, l, day) + (int64_t)ti * l.step;
    }
    template <class T>
    void patch(int64_t offset, T value) {
        std::fstream f(sim_path(), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(offset);
        f.write(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // Sets the concentration of species k of node nr (0: the ambient) at a step.
    void set_conc(int32_t day, int32_t ti, int32_t nr, int k, float c) {
        const SimHeader h = header();
        const SimLayout l = sim_layout(h);
        int64_t at = step_offset(h, day, ti);
        if (nr <= 0)
            at += 24 + 4 * k;
        else
            at += l.time_size + h.npathrec * l.path_size + (int64_t)(h.nnodes - 1) * l.zone_size +
                  (int64_t)(nr - 1) * l.conc_size + 4 + 4 * k;
        patch(at, c);
    }
    void set_day_type(int32_t day, int32_t ti, int16_t type) {
        patch(step_offset(header(), day, ti) + 2, type);
    }
};
