// The sample house run over four days with CO2, every record of its results marked with its day
// and step so that no two steps look alike, and what Results Mode shows of its current step: the
// time of the status bar, the status text of a zone cell and of a path cell, the Results Display
// of that zone and of the ambient. For the tests that a command reading the results file leaves
// the step on screen as it was.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "plots/PlotWorld.h"
#include "results/DisplayText.h"
#include "results/SimFile.h"
#include "results/SimFormat.h"
#include "results/ui/Resultsw.h"
#include "shell/AppState.h"
#include "shell/StatusText.h"
#include "zaroredaz/Layers.h"

// Rewrites every step of the results file at path with values of its day d and step ti: the
// ambient temperature and concentrations, each path's dP, each node's temperature, pressure and
// density, each concentration; the flows are scaled by the mark. Record numbers and the days'
// maxima stay.
inline void sim_records_mark(const std::string& path) {
    std::vector<char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    SimHeader h{};
    ASSERT_GE(bytes.size(), sizeof h);
    std::memcpy(&h, bytes.data(), sizeof h);
    const SimLayout l = sim_layout(h);
    auto get = [&](int64_t at) {
        float v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto put = [&](int64_t at, float v) {
        ASSERT_LE(at + 4, (int64_t)bytes.size());
        std::memcpy(bytes.data() + at, &v, 4);
    };
    const int64_t records = l.time_size + h.npathrec * l.path_size + (h.nnodes - 1) * l.zone_size;
    const int64_t concs = l.conc_size > 0 ? (l.step - records) / l.conc_size : 0;
    for (int32_t d = h.start_day;; d = sim_next_day(d)) {
        for (int32_t ti = 0; ti <= sim_day_last_step(h, d); ti++) {
            const float mark = (float)(d * 100 + ti);
            int64_t at = l.data_start + sim_day_offset_of(h, l, d) + (int64_t)ti * l.step;
            put(at + 8, 250.0f + mark / 100.0f);
            for (int32_t k = 0; k < h.nctm; k++) put(at + 24 + 4 * k, 1e-6f * mark);
            at += l.time_size;
            // The step's flows scaled alike: each zone's flows still balance.
            for (int32_t nr = 0; nr < h.npathrec && l.path_size; nr++, at += l.path_size) {
                put(at + 4, 0.01f * mark + nr);
                for (int64_t f : {8, 12}) put(at + f, get(at + f) * mark / 100.0f);
            }
            for (int32_t n = 1; n < h.nnodes && l.zone_size; n++, at += l.zone_size) {
                put(at + 4, 260.0f + mark / 10.0f + n);
                put(at + 8, 0.1f * mark + n);
                put(at + 12, 1.0f + 1e-4f * mark);
            }
            for (int64_t n = 0; n < concs; n++, at += l.conc_size)
                for (int32_t k = 0; k < h.nctm; k++) put(at + 4 + 4 * k, 1e-5f * mark + 1e-7f * (float)n);
        }
        if (d == h.end_day) break;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

struct StepShown {
    std::string time, zone_status, path_status, zone_flows, zone_ctm, ambient_ctm;
    bool operator==(const StepShown& o) const {
        return time == o.time && zone_status == o.zone_status && path_status == o.path_status &&
               zone_flows == o.zone_flows && zone_ctm == o.zone_ctm && ambient_ctm == o.ambient_ctm;
    }
};
inline std::ostream& operator<<(std::ostream& os, const StepShown& s) {
    return os << "\n time: " << s.time << "\n zone: " << s.zone_status << "\n path: " << s.path_status
              << "\n zone flows:\n"
              << s.zone_flows << " zone ctm: " << s.zone_ctm << " ambient ctm: " << s.ambient_ctm;
}

// The house's stairwell and the door from the living room, on the ground level.
constexpr int32_t SHOWN_ZONE_ROW = 21, SHOWN_ZONE_COL = 31, SHOWN_PATH_ROW = 21, SHOWN_PATH_COL = 25;

// What the status bar and the Results Display show of the current step now, as the window
// side builds them (the cursor on the zone, then on the path).
inline StepShown step_shown() {
    StepShown s;
    char time[64] = "";
    if (results_step_times) results_time_text(time, sizeof time, results_day, results_step_times[results_ti]);
    s.time = time;
    cursor_row = SHOWN_PATH_ROW;
    cursor_col = SHOWN_PATH_COL;
    sketch_status_update();
    s.path_status = status_text_last;
    cursor_row = SHOWN_ZONE_ROW;
    cursor_col = SHOWN_ZONE_COL;
    sketch_status_update();
    s.zone_status = status_text_last;
    const int32_t z = zone_layer ? zone_layer[SHOWN_ZONE_ROW][SHOWN_ZONE_COL] : 0;
    s.zone_flows = display_zone_airflows(z);
    s.zone_ctm = display_contaminants(z >= 1 && z <= zone_count && ZnLst[z] ? ZnLst[z]->sim_node : 0);
    s.ambient_ctm = display_contaminants(0);
    return s;
}

// Results Mode on the four-day house with marked records, at Jan02 10:00.
struct StepWorld : ExportWorld {
    static constexpr int32_t DAY = 2, TIME = 10 * 3600;
    StepShown before, next;  // at the step, and after the next step, without any command between

    void SetUp() override {
        ExportWorld::SetUp();
        place_house([](std::string& text) { house_co2_until(text, "Jan04"); });
        ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
        const std::string sim = dir.file(std::string(project_name) + ".sim");
        sim_records_mark(sim);
        std::filesystem::last_write_time(prj, std::filesystem::last_write_time(sim) - std::chrono::hours(1));
        ASSERT_EQ(open_file(prj), 1) << log.text();
        results_install();
        ASSERT_EQ(sim_file_open(project_name, 1), 0) << log.text();
        view_mode = VIEW_RESULTS;
        results_available = 1;
        sketch_level_load(level_current, 0);
        ASSERT_GT(zone_layer[SHOWN_ZONE_ROW][SHOWN_ZONE_COL], 0);
        at_step();
        before = step_shown();
        step_next();
        next = step_shown();
        at_step();
    }
    void TearDown() override {
        view_mode = VIEW_NORMAL;
        results_available = 0;
        status_text_reset();
        exposures_reset();
        ExportWorld::TearDown();
    }
    // Go To Date/Time Jan02 10:00.
    static void at_step() {
        ASSERT_EQ(results_goto(DAY, TIME), 1);
        results_step_load();
    }
    // The next step, as the Next Step command takes it.
    static void step_next() {
        ASSERT_EQ(results_step_forward(), 1);
        results_step_load();
    }
};
