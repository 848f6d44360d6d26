// The results file reader on files the solver writes for the sample house, and on damaged
// ones: every message of the reader, and that none of them ends the program.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SimDamage.h"
#include "TestSupport.h"
#include "shell/AppState.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/PrjWorld.h"
#include "results/SimFile.h"
#include "solver/Solver.h"

namespace {

struct SimReader : ProjectWorld {
    std::string prj;
    FatalGuard fatal;

    void SetUp() override {
        ProjectWorld::SetUp();
        prj = dir.file("house.prj");
        std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj", prj);
        std::snprintf(project_name, sizeof project_name, "house");
        std::snprintf(project_dir, sizeof project_dir, "%s/", dir.path.string().c_str());
        project_drive[0] = '\0';
    }
    void TearDown() override {
        sim_file_close();
        ProjectWorld::TearDown();
    }
    // Runs the solver, damages its results when asked (SimDamage.h), then opens the project.
    void solve(const std::string& damage = "") {
        ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
        if (!damage.empty()) ASSERT_TRUE(sim_damage(dir.file("house.sim"), damage)) << damage;
        // The results are younger than the project.
        auto t = std::filesystem::last_write_time(dir.file("house.sim"));
        std::filesystem::last_write_time(prj, t - std::chrono::hours(1));
        ASSERT_EQ(open_file(prj), 1) << log.text();
    }
    void patch(int64_t offset, int32_t value) {
        std::fstream f(dir.file("house.sim"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(offset);
        f.write(reinterpret_cast<const char*>(&value), 4);
    }
    std::string last_box() {
        auto& h = message_box_history();
        return h.empty() ? "" : h.back().text;
    }
};

TEST_F(SimReader, SolverResultsOpenAndBindToTheModel) {
    solve();
    EXPECT_EQ(sim_file_open("house", 0), 0) << last_box();
    EXPECT_EQ(sim_fd, -1);
    ASSERT_EQ(sim_file_open("house", 1), 0) << last_box() << log.text();
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(results_day, 1);
    EXPECT_EQ(results_day_steps, 24);
    EXPECT_EQ(results_step_times[0], 0);
    EXPECT_EQ(results_step_times[24], 86400);
    EXPECT_NEAR(results_max_flow, 0.02f, 1e-4);  // the transfer fan
    EXPECT_GE(results_max_value, 1.0f);
    // Zones first, then the terminals, the ambient node last.
    EXPECT_EQ(ZnLst[1]->sim_node, 1);
    EXPECT_EQ(ZnLst[5]->sim_node, 5);
    EXPECT_EQ(JctLst[2]->sim_node, 7);
    EXPECT_EQ(ambient_zone.sim_node, 8);
    EXPECT_EQ(PthLst[10]->sim_path, 10);
    EXPECT_EQ(DctLst[1]->sim_path, 11);
    EXPECT_EQ(JctLst[1]->sim_terminal_path, 12);
    EXPECT_EQ(JctLst[2]->sim_leak_path, 15);
    SimPathRecord r{};
    ASSERT_EQ(read_path_flow(DctLst[1]->sim_path, 12, &r), 1);
    EXPECT_FLOAT_EQ(r.flow0, 0.02f);
    SimZoneRecord z{};
    ASSERT_EQ(read_zone_results(ZnLst[3]->sim_node, 12, &z), 1);
    EXPECT_FLOAT_EQ(z.T, 293.15f);
    float conc[2] = {};
    ASSERT_EQ(read_zone_ctm_results(ZnLst[3]->sim_node, 12, conc), 1);
    unsigned char time[32] = {};
    EXPECT_EQ(sim_read_time(12, time), 28);
    SimTimeRecord t;
    std::memcpy(&t, time, sizeof t);
    EXPECT_EQ(t.time, 12 * 3600);
    // Step loading fills the buffers from index 1.
    results_load_step(12);
    EXPECT_EQ(results_path_flows[11].nr, 11);
    EXPECT_FLOAT_EQ(results_path_flows[11].flow0, 0.02f);
    EXPECT_EQ(results_zone_records[7].nr, 7);
    EXPECT_EQ(errors(), 0) << log.text();
    // Only day 1 lies in the period.
    EXPECT_EQ(results_day_load(2), 0);
    EXPECT_EQ(results_day, 1);
    sim_file_close();
    EXPECT_EQ(sim_fd, -1);
    EXPECT_EQ(results_path_flows, nullptr);
    EXPECT_EQ(sim_pfsave, 0);
}

// A summary that leaves an object out unbinds it: no zone or path keeps the record number of
// the file opened before.
TEST_F(SimReader, ObjectsLeftOutOfTheSummaryKeepNoEarlierBinding) {
    solve();
    ASSERT_EQ(sim_file_open("house", 1), 0) << last_box();
    ASSERT_EQ(ZnLst[5]->sim_node, 5);
    ASSERT_EQ(PthLst[10]->sim_path, 10);
    ASSERT_EQ(DctLst[1]->sim_path, 11);
    sim_file_close();
    // Node 5 names zone 1 again; path records 10 and 11 (the duct) name flow path 1.
    const int64_t nodes = 8, paths = 15, summary = SIM_HEADER_SIZE;
    patch(summary + 4 * nodes + 4 * 4, 1);
    const int64_t path_types = summary + 8 * nodes + 8 * nodes, path_numbers = path_types + 4 * paths;
    patch(path_numbers + 4 * 9, 1);
    patch(path_types + 4 * 10, SIM_PATH_FLOW);
    patch(path_numbers + 4 * 10, 1);
    ASSERT_EQ(sim_file_open("house", 1), 0) << last_box() << log.text();
    EXPECT_EQ(ZnLst[5]->sim_node, 0);
    EXPECT_EQ(PthLst[10]->sim_path, 0);
    EXPECT_EQ(DctLst[1]->sim_path, 0);
    EXPECT_EQ(ZnLst[1]->sim_node, 5);
}

TEST_F(SimReader, NoResultsFileIsNotAvailableWithoutAMessage) {
    ASSERT_EQ(open_file(prj), 1);
    EXPECT_EQ(sim_file_open("house", 0), 1);
    EXPECT_EQ(sim_file_open("house", 1), 1);
    EXPECT_TRUE(message_box_history().empty());
    write_text_file(dir.file("house.sim"), "short");
    EXPECT_EQ(sim_file_open("house", 0), 1);
    EXPECT_TRUE(message_box_history().empty());
}

TEST_F(SimReader, ProjectNewerThanResultsIsOnlyAWarning) {
    solve();
    std::filesystem::last_write_time(
        prj, std::filesystem::last_write_time(dir.file("house.sim")) + std::chrono::hours(1));
    EXPECT_EQ(sim_file_open("house", 1), 0);
    EXPECT_TRUE(logged(" Project file is newer than the .SIM simulation details file")) << log.text();
}

// Header offsets.
enum { OFF_DT = 24, OFF_START_DAY = 28, OFF_START_TIME = 32, OFF_END_DAY = 36, OFF_END_TIME = 40 };

TEST_F(SimReader, EveryFaultOfAFileSaysResultsAreNotAvailable) {
    const std::string old_version = "Results are no longer available. \n(sim file from previous version)";
    const std::string counts =
        "Results are no longer available. \n(number of building components do not match)";
    const std::string header = "Results are no longer available. \n(sim file header is not valid)";
    const std::string length =
        "Results are no longer available. \n(sim file length does not match its header)";
    const std::string model = "Results are no longer available. \n(sim file does not match the model)";
    struct Case {
        const char* what;
        std::string request;  // damage done to the solver's results (SimDamage.h)
        std::vector<std::pair<int64_t, int32_t>> patches;
        int mode;
        int result;
        std::string box;     // the box shown, "" none
        std::string logged;  // a report or log line, "" none
    };
    const Case cases[] = {
        {"wrong version, mode 0", "version", {}, 0, 1, old_version, ""},
        {"wrong version, mode 1", "version", {}, 1, 1, old_version, ""},
        {"truncated", "truncate", {}, 0, 1, length, ""},
        {"truncated, mode 1", "truncate", {}, 1, 1, length, ""},
        {"zone count", "", {{4, 6}}, 0, 1, counts, ""},
        {"path count", "", {{8, 9}}, 0, 1, counts, ""},
        {"node count, mode 1", "", {{56, 9}}, 1, 1, counts, ""},
        {"record count", "", {{64, 14}}, 0, 1, counts, ""},
        {"output step 0", "", {{OFF_DT, 0}}, 0, 1, header, ""},
        {"output step not dividing a day", "", {{OFF_DT, 7}}, 1, 1, header, ""},
        {"start day 0", "", {{OFF_START_DAY, 0}}, 1, 1, header, ""},
        {"end day 366", "", {{OFF_END_DAY, 366}}, 0, 1, header, ""},
        {"start time not a multiple", "", {{OFF_START_TIME, 100}}, 1, 1, header, ""},
        {"end time beyond the day", "", {{OFF_END_TIME, 90000}}, 1, 1, header, ""},
        {"end before start", "", {{OFF_START_TIME, 7200}, {OFF_END_TIME, 3600}}, 1, 1, header, ""},
        {"node type", "", {{68 + 4 * 0, 9}}, 1, 1, model, "Invalid AF node type number"},
        {"node number", "", {{68 + 4 * 8, 99}}, 1, 1, model, "Invalid AF node number"},
        {"path type", "", {{68 + 64 + 64, 9}}, 1, 1, model, "Invalid AF path type number"},
        {"path number", "", {{68 + 64 + 64 + 60, 11}}, 1, 1, model, "Invalid AF path number"},
        {"record number",
         "record",
         {},
         1,
         1,
         "",
         ".SIM read error\nDelete house.SIM file to avoid this error."},
        {"record number log", "record", {}, 1, 1, "", "read_path_flow: nr 1, ti 25, off "},
        {"step 0 time", "time", {}, 1, 0, "", "Improper position in results file, call Dravik"},
        {"step 0 time log", "time", {}, 1, 0, "", "  sim_tim 3600 - (tmres0 0, tmres1 86400)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        message_box_reset();
        solve(c.request);
        for (auto& p : c.patches) patch(p.first, p.second);
        int r = sim_file_open("house", c.mode);
        EXPECT_EQ(r, c.result);
        if (c.box.empty())
            EXPECT_TRUE(message_box_history().empty()) << last_box();
        else
            EXPECT_EQ(last_box(), c.box);
        if (!c.logged.empty()) EXPECT_TRUE(logged(c.logged)) << log.text();
        if (c.result == 1) EXPECT_EQ(sim_fd, -1);
        sim_file_close();
    }
}

TEST_F(SimReader, DamagedNodeRecordsAreReportedByTheReaders) {
    solve("zone-record");
    ASSERT_EQ(sim_file_open("house", 1), 0) << last_box();
    SimZoneRecord z{};
    EXPECT_EQ(read_zone_results(1, 0, &z), 0);
    EXPECT_TRUE(logged(".SIM read error")) << log.text();
    EXPECT_TRUE(logged("read_zone_results: nr 1, ti 0, off ")) << log.text();
    results_load_step(0);
    EXPECT_TRUE(logged(".SIM read zone error")) << log.text();
    EXPECT_FALSE(logged(".SIM read path error"));
    // The next step is sound.
    EXPECT_EQ(read_zone_results(1, 1, &z), 1);
}

TEST_F(SimReader, ConcentrationRecordMismatchIsReported) {
    solve();
    ASSERT_EQ(sim_file_open("house", 1), 0);
    float out[2] = {};
    EXPECT_EQ(read_zone_ctm_results(1, 0, out), 1);
    EXPECT_EQ(read_zone_ctm_results(3, 0, out), 1);
    // Concentration record 3 of step 0 numbered 77.
    patch(sim_data_start + sim_time_record_size + 15 * 16 + 7 * 16 + 8 * 2, 77);
    EXPECT_EQ(read_zone_ctm_results(3, 0, out), 0);
    EXPECT_TRUE(logged("read_zone_results: nr 3, ti 0, off ")) << log.text();
}

TEST_F(SimReader, SeekingForwardIsRelativeAndInOrderCostsNoSeek) {
    solve();
    ASSERT_EQ(sim_file_open("house", 1), 0);
    SimPathRecord r{};
    ASSERT_EQ(read_path_flow(1, 3, &r), 1);
    int64_t after = sim_file_pos;
    ASSERT_EQ(read_path_flow(2, 3, &r), 1);
    EXPECT_EQ(sim_file_pos, after + 16);
    EXPECT_EQ(sim_seek(sim_fd, sim_file_pos, sim_file_pos), sim_file_pos);
}

}  // namespace

namespace {

TEST_F(SimReader, RunOverTheYearsEndFromNoonReadsEveryDay) {
    // Transient contaminants from Dec 31 12:00 to Jan 1 12:00.
    std::string text = read_text_file(prj);
    const std::string dates = "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00";
    size_t at = text.find(dates);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, dates.size(), "  Jan01 00:00:00  Dec31 12:00:00  Jan01 12:00:00");
    at = text.find("    0             30");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 5, "    2");
    // Airflows to round-off, so that no mass imbalance moves the concentrations below.
    at = text.find("   1e-05   1e-06");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 16, "   1e-05   1e-12");
    write_text_file(prj, text);
    solve();
    ASSERT_EQ(sim_file_open("house", 1), 0) << last_box() << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(results_day, 365);
    EXPECT_EQ(results_day_steps, 12);
    EXPECT_EQ(results_step_times[0], 43200);
    EXPECT_EQ(results_step_times[12], 86400);
    ASSERT_EQ(results_day_load(366), 1);  // past the year's end: day 1
    EXPECT_EQ(results_day, 1);
    EXPECT_EQ(results_day_steps, 12);
    EXPECT_EQ(results_step_times[0], 0);
    EXPECT_EQ(results_step_times[12], 43200);
    EXPECT_EQ(results_day_load(2), 0);
    EXPECT_EQ(results_day_load(200), 0);
    EXPECT_EQ(errors(), 0) << log.text();
    // Outdoor air of the same concentration keeps the zones at their initial value.
    float conc[2] = {};
    ASSERT_EQ(read_zone_ctm_results(ZnLst[4]->sim_node, 12, conc), 1);
    EXPECT_NEAR(conc[1], 6.08e-4f, 1e-9);
}

}  // namespace
