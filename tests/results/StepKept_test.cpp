// Every command that reads the results file (each choice of Export Data, the shaft report, the
// reads of each plot, the occupant exposures, the initial concentrations taken from the results)
// leaves Results Mode's step as it was: the status bar's time and texts and the Results Display
// at once, and the next step after it, on a four-day run whose records differ at every step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StepShown.h"
#include "contaminants/Species.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "results/ExportData.h"
#include "results/Exposres.h"
#include "results/PlotData.h"
#include "results/Shaft.h"
#include "results/SimParams.h"
#include "schedules/Schedules.h"

namespace {

struct Command {
    const char* what;
    std::function<void(StepWorld&)> run;
};

ExportRequest whole_period(int32_t choice) {
    ExportRequest r{};
    r.choice = choice;
    r.day = 4;  // the last day, at the step shown
    r.time = StepWorld::TIME;
    r.first_day = 1;
    r.first_time = 0;
    r.last_day = 4;
    r.last_time = 86400;
    r.path = 1;
    r.zone = 1;
    return r;
}

Command export_command(const char* what, int32_t choice) {
    return {what, [choice](StepWorld& w) {
                ASSERT_EQ(export_request_check(whole_period(choice)), 0);
                ASSERT_EQ(export_request_write(whole_period(choice), w.dir.file("export.txt").c_str()), 0);
            }};
}

// The reads of a plot over the whole period, as its graph makes them: the time axis, then each
// day's records through the walk.
Command plot_command(const char* what, const std::function<bool(int32_t ti)>& read) {
    return {what, [read](StepWorld&) {
                const PlotAxis axis = plot_time_axis(1, 4);
                ASSERT_EQ(axis.x.size(), 97u);
                ASSERT_TRUE(plot_days_walk(1, 4, [&](int32_t, int32_t count, size_t) {
                    for (int32_t ti = 0; ti < count; ti++)
                        if (!read(ti)) return false;
                    return true;
                }));
            }};
}

const std::vector<Command>& commands() {
    static const std::vector<Command> list = {
        export_command("level report", EXPORT_LEVEL_REPORT),
        export_command("flow matrix at an instant", EXPORT_FLOW_MATRIX),
        export_command("path flows over the period", EXPORT_PATH_FLOW),
        export_command("average flow matrix", EXPORT_FLOW_AVERAGE),
        export_command("concentration report at an instant", EXPORT_CONC_REPORT_AT),
        export_command("concentration report over the period", EXPORT_CONC_REPORT),
        export_command("all transient concentrations", EXPORT_CONC_ALL),
        export_command("transient concentrations of a zone", EXPORT_CONC_ZONE),
        {"shaft report",
         [](StepWorld& w) {
             const std::vector<std::string> lines = shaft_picture_build(0, 0);
             ASSERT_FALSE(lines.empty());
             ASSERT_EQ(shaft_report_save(w.out("shaft.txt"), lines, 0, 0), 0);
         }},
        plot_command("contaminant plot",
                     [](int32_t ti) {
                         std::vector<unsigned char> r(4 + 4 * (size_t)ctm_count);
                         return read_zone_ctm_results(ZnLst[1]->sim_node, ti, r.data()) == 1;
                     }),
        plot_command("zone temperature plot",
                     [](int32_t ti) {
                         SimZoneRecord z{};
                         return read_zone_results(ZnLst[1]->sim_node, ti, &z) == 1;
                     }),
        plot_command("airflow plot",
                     [](int32_t ti) {
                         SimPathRecord r{};
                         return read_path_flow(PthLst[1]->sim_path, ti, &r) == 1;
                     }),
        {"exposure plot",
         [](StepWorld&) {
             exposures_reset();
             occupant_staying_add(ZnLst[2]);
             OccupantExposure& o = *PxLst[1];
             std::vector<float> out((size_t)(86400 / sim_dt + 1) * (size_t)ctm_count);
             ASSERT_TRUE(plot_days_walk(1, 4, [&](int32_t day, int32_t, size_t) {
                 exposure_day(out.data(), &o, day, nullptr, nullptr, nullptr);
                 return true;
             }));
         }},
        {"initial concentrations from the results",
         [](StepWorld&) {
             ASSERT_EQ(initial_results_available(), 1);
             initial_concentrations_reset(RESET_RESULTS);
         }},
    };
    return list;
}

TEST_F(StepWorld, EachCommandThatReadsTheResultsLeavesTheStepShown) {
    // The step shown and the next differ in every part: the marks reach the screen.
    EXPECT_NE(before.time, next.time);
    EXPECT_NE(before.zone_status, next.zone_status);
    EXPECT_NE(before.path_status, next.path_status);
    EXPECT_NE(before.zone_flows, next.zone_flows);
    EXPECT_NE(before.zone_ctm, next.zone_ctm);
    EXPECT_NE(before.ambient_ctm, next.ambient_ctm);
    EXPECT_EQ(before.time, "Jan02/10:00:00 ");
    {
        // A shaft over the stairwell, with the door from the living room and the kitchen crack.
        shaft_dialog_hook = [] {};
        shaft_report_pick(0);
        for (auto [row, col] : {std::pair{21, 31}, {21, 25}, {15, 33}}) {
            cursor_row = row;
            cursor_col = col;
            shaft_report_pick(row == 21 && col == 31 ? 1 : col == 25 ? 2 : 3);
        }
        shaft_dialog_hook = nullptr;
        ASSERT_EQ(shaft_picks.levels, 2);
    }
    for (const Command& c : commands()) {
        SCOPED_TRACE(c.what);
        at_step();
        c.run(*this);
        EXPECT_EQ(step_shown(), before);
        step_next();
        EXPECT_EQ(step_shown(), next);
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

}  // namespace
