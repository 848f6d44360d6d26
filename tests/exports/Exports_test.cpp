// The exports and reports of the Export Data dialog on results our solver writes for the sample
// house, each compared with a hand-checked expected file (writers x units); the period rules,
// the 250-step limit, refused periods and failed writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "contaminants/Species.h"
#include "core/Parse.h"

#include "ExportWorld.h"
#include "WriteFailure.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "results/ExportData.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "results/FlowsOut.h"
#include "results/SimFile.h"
#include "results/Summary.h"
#include "results/ZonesOut.h"

namespace {

const int32_t NOON = 12 * 3600, DAY_END = 86400;

struct WriterCase {
    const char* expected;  // file of tests/fixtures/exports
    int16_t units, flow_units;
    std::function<void(FILE*)> write;
};

const WriterCase writer_cases[] = {
    {"level_si.txt", 0, 0, [](FILE* f) { level_report_write(f, 1, NOON + 1800); }},
    {"level_ip.txt", 1, 1, [](FILE* f) { level_report_write(f, 1, NOON); }},
    {"matrix_si.txt", 0, 0, [](FILE* f) { flow_matrix_export_at(f, 1, NOON); }},
    {"matrix_lps.txt", 0, 2, [](FILE* f) { flow_matrix_export_at(f, 1, NOON); }},
    {"average_si.txt", 0, 0, [](FILE* f) { flow_matrix_export_average(f, 1, 6 * 3600, 1, 18 * 3600); }},
    {"average_kgh.txt", 1, 8, [](FILE* f) { flow_matrix_export_average(f, 1, 6 * 3600, 1, 18 * 3600); }},
    {"path_si.txt", 0, 0, [](FILE* f) { path_flow_export(5, f, 1, 5 * 3600, 1, 9 * 3600); }},
    {"path_ip.txt", 1, 1, [](FILE* f) { path_flow_export(5, f, 1, 5 * 3600, 1, 9 * 3600); }},
    {"conc_at.txt", 0, 0, [](FILE* f) { conc_report_at(f, 1, NOON); }},
    {"conc_period.txt", 0, 0, [](FILE* f) { conc_report_period(f, 1, 20 * 3600, 1, DAY_END); }},
    {"conc_all.txt", 0, 0, [](FILE* f) { conc_export_all(f, 1, 0, 1, 4 * 3600); }},
    {"conc_zone.txt", 0, 0, [](FILE* f) { conc_export_zone(3, f, 1, 21 * 3600, 1, DAY_END); }},
};

// The house with a transient contaminant simulation and more CO2 in the kitchen at the start.
void house_with_co2(std::string& text) {
    text = std::regex_replace(text, std::regex("\\n    0             30"), "\n    2             30");
    text = std::regex_replace(text, std::regex("\\n   3  6.080e-04"), "\n   3  2.000e-03");
}

using Writers = ExportWorld;

TEST_F(Writers, EachWriterAndUnitsGiveTheExpectedText) {
    place_house(house_with_co2);
    solve_and_open();
    for (const WriterCase& c : writer_cases) {
        SCOPED_TRACE(c.expected);
        default_units = c.units;
        default_flow_units = c.flow_units;
        FILE* f = out(c.expected);
        ASSERT_NE(f, nullptr);
        c.write(f);
        const std::string got = output(c.expected);
        if (std::getenv("VORODID_EXPORTS_DUMP")) write_text_file(std::string(std::getenv("VORODID_EXPORTS_DUMP")) + "/" + c.expected, got);
        EXPECT_EQ(got, read_text_file(exports_fixture(c.expected)));
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

// A terminal's line is its flow into the zone, whatever direction codes the terminal carries
// (those of a terminal in a wall, or on a floor from a duct below or above): the transfer
// duct's two terminals balance as in the flow matrix.
TEST_F(Writers, TerminalLinesAreFlowsIntoTheirZone) {
    place_house(house_with_co2);
    solve_and_open();
    const std::string expected = read_text_file(exports_fixture("level_si.txt"));
    const uint8_t codes[][2] = {{0, 0}, {2, 5}, {5, 2}, {1, 4}, {3, 6}, {6, 3}};
    for (const auto& c : codes) {
        SCOPED_TRACE(std::to_string(c[0]) + " " + std::to_string(c[1]));
        for (int32_t i = 1; i <= junction_count; i++) {
            JctLst[i]->opposite = c[0];
            JctLst[i]->orientation = c[1];
        }
        FILE* f = out("level.txt");
        ASSERT_NE(f, nullptr);
        level_report_write(f, 1, NOON + 1800);
        EXPECT_EQ(output("level.txt"), expected);
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

// The bedrooms upstairs 3 K warmer than the rooms below: their doors to the stairs carry air
// both ways. The flow matrix holds each way in its own cell (and balances), the level report
// shows the second flow in its Flow2 column.
TEST_F(Writers, TwoWayFlowsReachTheMatrixAndTheLevelReport) {
    place_house(house_warm_bedrooms);
    solve_and_open();
    default_units = default_flow_units = 0;
    FILE* f = out("matrix.txt");
    ASSERT_NE(f, nullptr);
    flow_matrix_export_at(f, 1, NOON);
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(output("matrix.txt"));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    auto cell = [&](const std::string& from, const std::string& to) {
        size_t column = 0;
        for (const auto& r : rows)
            for (size_t c = 0; c < r.size() && !column; c++)
                if (r.size() > 1 && r[1] == "from\\to" && r[c] == to) column = c;
        for (const auto& r : rows)
            if (r.size() > column && r[1] == from) return std::atof(r[column].c_str());
        return -1.0;
    };
    for (const char* room : {"Bedroom1", "Bedroom2"}) {
        SCOPED_TRACE(room);
        EXPECT_GT(cell(room, "Stairs"), 0.1);
        EXPECT_GT(cell("Stairs", room), 0.1);
    }
    level_current = ZnLst[2]->level;
    f = out("level.txt");
    ASSERT_NE(f, nullptr);
    level_report_write(f, 1, NOON);
    const std::string level = output("level.txt");
    // Each bedroom door seen from both sides: "... dP Flow1 Flow2" with flows of opposite signs.
    size_t both_ways = 0;
    std::istringstream lines(level);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" door ") == std::string::npos) continue;
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        const double f1 = std::atof(words[words.size() - 2].c_str()), f2 = std::atof(words.back().c_str());
        if (f1 * f2 < -0.01) both_ways++;
    }
    EXPECT_EQ(both_ways, 4u) << level;
    EXPECT_EQ(errors(), 0) << log.text();
}

}  // namespace

namespace {

// Times of day of the rows of a path flow export (third column).
std::vector<long> export_times(const std::string& text) {
    std::vector<long> times;
    std::istringstream in(text);
    std::string line;
    for (int i = 0; std::getline(in, line); i++) {
        if (i < 3) continue;
        std::istringstream fields(line);
        std::string date, hms;
        long t;
        if (fields >> date >> hms >> t) times.push_back(t);
    }
    return times;
}

using Periods = ExportWorld;

// Two days of hourly steps: a period over midnight visits 24:00 of the first day and then 01:00
// of the next, never its step 0.
TEST_F(Periods, PeriodOverMidnightSkipsStepZeroOfTheNextDay) {
    place_house([](std::string& t) { t = std::regex_replace(t, std::regex("Jan01 24:00:00"), "Jan02 24:00:00"); });
    solve_and_open();
    path_flow_export(5, out("night.txt"), 1, 22 * 3600, 2, 2 * 3600);
    EXPECT_EQ(export_times(output("night.txt")), (std::vector<long>{79200, 82800, 86400, 3600, 7200}));
    const std::string text = output("night.txt");
    EXPECT_NE(text.find("Jan02\t01:00:00\t3600"), std::string::npos) << text;
    EXPECT_EQ(errors(), 0) << log.text();
}

// A single instant averages to the step itself (weight 0.5, factor 2); two steps weigh 0.5 each.
TEST_F(Periods, AveragesOfOneAndTwoInstants) {
    place_house();
    solve_and_open();
    flow_matrix_export_at(out("at7.txt"), 1, 7 * 3600);
    flow_matrix_export_average(out("avg7.txt"), 1, 7 * 3600, 1, 7 * 3600);
    auto body = [](const std::string& s) { return s.substr(s.find("level\t")); };
    EXPECT_EQ(body(output("avg7.txt")), body(output("at7.txt")));
    EXPECT_NE(output("avg7.txt").find("Average flow From Jan01 07:00:00 to Jan01 07:00:00\n"), std::string::npos);
    // Paths 5 (window, schedule) is shut at 06:00 and open at 07:00: the mean of the two.
    SimPathRecord r6{}, r7{};
    ASSERT_EQ(read_path_flow_day(PthLst[5]->sim_path, 1, 6, &r6), 1);
    ASSERT_EQ(read_path_flow_day(PthLst[5]->sim_path, 1, 7, &r7), 1);
    flow_matrix_export_average(out("avg67.txt"), 1, 6 * 3600, 1, 7 * 3600);
    const std::string text = output("avg67.txt");
    const std::string kitchen = text.substr(text.find("Ground\tKitchen"));
    const std::string mean = fmt_real_sig((std::fabs(r6.flow0) + std::fabs(r7.flow0)) / 2, 4);
    EXPECT_NE(kitchen.substr(0, kitchen.find('\n')).find("\t" + mean + "\t48"), std::string::npos)
        << kitchen << " mean " << mean;
    EXPECT_EQ(errors(), 0) << log.text();
}

// The step of an instant is the last step at or before it.
TEST_F(Periods, InstantTakesTheLastStepAtOrBeforeIt) {
    place_house();
    solve_and_open();
    struct Case {
        int32_t time, step;
    } cases[] = {{0, 0}, {3599, 0}, {3600, 1}, {NOON + 1800, 12}, {DAY_END, 24}};
    for (const Case& c : cases) EXPECT_EQ(export_step_of(1, c.time), c.step) << c.time;
}

// Five-minute steps over a day: the export of all zones keeps 250 time columns and warns only
// when the period holds more.
TEST_F(Periods, ConcentrationExportStopsAt250Steps) {
    place_house([](std::string& t) {
        house_with_co2(t);
        t = std::regex_replace(t, std::regex("00:05:00 01:00:00 01:00:00"), "00:05:00 00:05:00 01:00:00");
    });
    solve_and_open();
    auto columns = [&](const std::string& name) {
        std::istringstream in(output(name));
        std::string line;
        std::vector<size_t> counts;
        while (std::getline(in, line)) counts.push_back((size_t)std::count(line.begin(), line.end(), '\t'));
        return counts;
    };
    struct Case {
        const char* name;
        int32_t last;
        bool warned;
    } cases[] = {{"c250.txt", 249 * 300, false}, {"c251.txt", 250 * 300, true}, {"c289.txt", DAY_END, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error_report(ERR_COUNT_RESET, "", 0, "");
        conc_export_all(out(c.name), 1, 0, 1, c.last);
        const auto counts = columns(c.name);
        ASSERT_EQ(counts.size(), 7u);
        EXPECT_EQ(counts[1], 3u + 250u);  // level, zone, ctm, units and the times
        for (size_t i = 2; i < counts.size(); i++) EXPECT_EQ(counts[i], 3u + 250u);
        EXPECT_EQ(logged("Output limited to 250 time steps"), c.warned);
        std::remove(log.name.c_str());
        log_file = std::freopen(log.name.c_str(), "w", log_file);
    }
}

TEST_F(Periods, PeriodsOutsideTheResultsAreRefusedBeforeWriting) {
    place_house();
    solve_and_open();
    struct Case {
        int32_t d0, t0, d1, t1;
        int refused;
    } cases[] = {{1, 0, 1, DAY_END, 0}, {1, 3600, 1, 3600, 0}, {2, 0, 2, 3600, 1},
                 {1, 7200, 1, 3600, 1}, {365, 0, 1, 3600, 1}, {1, 0, 2, 0, 1}};
    for (const Case& c : cases) {
        message_box_reset();
        EXPECT_EQ(export_period_check(c.d0, c.t0, c.d1, c.t1), c.refused) << c.d0 << " " << c.t0;
        EXPECT_EQ(message_box_history().size(), (size_t)c.refused);
        if (c.refused) EXPECT_EQ(message_box_history()[0].text, "Export period lies outside the results.");
    }
}

// A disk that takes no more: the export reports the file and answers so, and a file of that
// name from before stays whole, with no scratch file left beside it.
TEST_F(Periods, FailedWritesAreReportedNamingTheFileAndKeepTheOldOne) {
    place_house();
    solve_and_open();
    const std::string path = dir.file("full.txt");
    struct Case {
        const char* what;
        ExportRequest request;
    } cases[] = {
        {"level report", {EXPORT_LEVEL_REPORT, 1, NOON, 1, 0, 1, DAY_END, 0, 0}},
        {"flow matrix", {EXPORT_FLOW_MATRIX, 1, NOON, 1, 0, 1, DAY_END, 0, 0}},
        {"concentrations of all zones", {EXPORT_CONC_ALL, 1, NOON, 1, 0, 1, DAY_END, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_text_file(path, "the export of yesterday\n");
        error_report(ERR_COUNT_RESET, "", 0, "");
        {
            WritesFail full;
            EXPECT_EQ(export_request_write(c.request, path.c_str()), 1);
        }
        EXPECT_EQ(errors(), 1);
        EXPECT_TRUE(logged("Could not write file: " + path)) << log.text();
        EXPECT_EQ(read_text_file(path), "the export of yesterday\n");
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        // With a disk that takes it, the same request writes the file and says so.
        EXPECT_EQ(export_request_write(c.request, path.c_str()), 0);
        EXPECT_NE(read_text_file(path), "the export of yesterday\n");
    }
}

TEST_F(Periods, AFileThatCannotBeCreatedIsAnError) {
    EXPECT_EQ(export_file_open(dir.file("missing/folder/out.txt").c_str()), nullptr);
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(logged("Could not open file: ")) << log.text();
}

// The whole-run reports read a step's records of many zones at once: in groups of any size
// they write what one record at a time writes, and a damaged record stops them where it
// stands, reported once with its place in the file.
using WholeRun = ExportWorld;

struct WholeRunWriter {
    const char* name;
    std::function<void(FILE*)> write;
};

std::vector<Zone*> zones_reported() {
    std::vector<Zone*> zones;
    report_zones_each([](Zone* z, void* c) { static_cast<std::vector<Zone*>*>(c)->push_back(z); }, &zones);
    return zones;
}

// The house with its results every 10 minutes: 145 steps in the day.
void house_with_co2_every_10_minutes(std::string& text) {
    house_with_co2(text);
    text = std::regex_replace(text, std::regex("00:05:00 01:00:00 01:00:00"), "00:05:00 00:10:00 00:10:00");
}

TEST_F(WholeRun, ZonesReadInGroupsWriteTheSameText) {
    for (auto edit : {house_with_co2, house_with_co2_every_10_minutes}) {
        place_house(edit);
        solve_and_open();
        ASSERT_EQ(sim_dt, edit == house_with_co2 ? 3600 : 600);
        const WholeRunWriter writers[] = {
            {"conc_period.txt", [](FILE* f) { conc_report_period(f, 1, 0, 1, DAY_END); }},
            {"conc_all.txt", [](FILE* f) { conc_export_all(f, 1, 0, 1, DAY_END); }},
        };
        const size_t kept = zone_series_bytes;
        const int32_t kept_gap = zone_series_gap;
        for (const WholeRunWriter& w : writers) {
            SCOPED_TRACE(w.name);
            zone_series_bytes = kept;
            zone_series_gap = kept_gap;
            w.write(out(w.name));
            const std::string whole = output(w.name);
            // Groups of one zone, of a few, and all zones at once, each read whole or in runs of
            // the nodes it needs.
            for (size_t bytes : {(size_t)1, (size_t)600, (size_t)1000, (size_t)2000, (size_t)5000, kept})
                for (int32_t gap : {kept_gap, 0, 1}) {
                    zone_series_bytes = bytes;
                    zone_series_gap = gap;
                    w.write(out(w.name));
                    EXPECT_EQ(output(w.name), whole) << bytes << " gap " << gap;
                }
        }
        zone_series_bytes = kept;
        zone_series_gap = kept_gap;
        EXPECT_EQ(errors(), 0) << log.text();
        sim_file_close();
    }
}

// Each line of the report over the day holds its zone's record of its step, read by itself,
// in every grouping of the zones (over several tiles of steps when the results are every 10
// minutes).
TEST_F(WholeRun, TheReportLinesHoldEachZonesOwnRecords) {
    for (auto edit : {house_with_co2, house_with_co2_every_10_minutes}) {
        place_house(edit);
        solve_and_open();
        const std::vector<Zone*> zones = zones_reported();
        ASSERT_GE(zones.size(), 3u);
        const size_t kept = zone_series_bytes;
        for (size_t bytes : {(size_t)1, (size_t)1000, kept}) {
            SCOPED_TRACE(bytes);
            zone_series_bytes = bytes;
            conc_report_period(out("conc_period.txt"), 1, 0, 1, DAY_END);
            zone_series_bytes = kept;
            const std::string report = output("conc_period.txt");
            int lines = 0;
            for (const Zone* z : zones) {
                const std::string head =
                    std::string("\nlevel: ") + z->level->name + "    zone: " + z->name + "\n\n";
                size_t at = report.find(head);
                ASSERT_NE(at, std::string::npos) << z->name;
                at += head.size();
                export_period_walk(1, 0, 1, DAY_END, [&](int32_t, int32_t ti, int32_t, bool) {
                    std::vector<float> record((size_t)ctm_count + 1);
                    EXPECT_EQ(read_zone_ctm_results(z->sim_node, ti, record.data()), 1);
                    std::string numbers;
                    for (int32_t k = 0; k < ctm_count; k++) {
                        char text[32];
                        const double value = (double)record[(size_t)k + 1] * Ctm[k]->conc_factor;
                        std::snprintf(text, sizeof text, "%12.3e", value);
                        numbers += text;
                    }
                    const size_t end = report.find('\n', at);
                    // The line: date, time of day and seconds (20 characters), then the numbers.
                    EXPECT_EQ(report.substr(at + 20, end - at - 20), numbers) << z->name << " step " << ti;
                    at = end + 1;
                    lines++;
                    return true;
                });
            }
            EXPECT_EQ(lines, (int)zones.size() * (edit == house_with_co2 ? 25 : 145));
        }
        EXPECT_EQ(errors(), 0) << log.text();
        sim_file_close();
    }
}

TEST_F(WholeRun, ADamagedRecordStopsTheReportWhereItStands) {
    place_house(house_with_co2);
    solve_and_open();
    conc_report_period(out("sound.txt"), 1, 0, 1, DAY_END);
    conc_export_all(out("sound_all.txt"), 1, 0, 1, DAY_END);
    const std::string sound = output("sound.txt"), sound_all = output("sound_all.txt");
    const std::vector<Zone*> zones = zones_reported();
    ASSERT_GE(zones.size(), 3u);
    const Zone* z = zones[1];
    // Concentration record of the second zone at 10:00 numbered 77.
    sim_day_position(1);
    const int64_t offset = zone_ctm_offset(z->sim_node, 10);
    {
        std::fstream f(dir.file("house.sim"), std::ios::in | std::ios::out | std::ios::binary);
        const int32_t bad = 77;
        f.seekp(offset);
        f.write(reinterpret_cast<const char*>(&bad), 4);
    }
    const std::string where = "read_zone_results: nr " + std::to_string(z->sim_node) + ", ti 10, off " +
                              std::to_string(offset) + ", n 77";
    for (size_t bytes : {(size_t)1, zone_series_bytes}) {
        SCOPED_TRACE(bytes);
        const size_t kept = zone_series_bytes;
        zone_series_bytes = bytes;
        error_report(ERR_COUNT_RESET, "", 0, "");
        conc_report_period(out("damaged.txt"), 1, 0, 1, DAY_END);
        conc_export_all(out("damaged_all.txt"), 1, 0, 1, DAY_END);
        zone_series_bytes = kept;
        EXPECT_EQ(errors(), 2) << log.text();
        EXPECT_TRUE(logged(where)) << log.text();
        // The report: the first zone whole, the second up to 09:00, then the end.
        const std::string head = std::string("\nlevel: ") + z->level->name + "    zone: " + z->name + "\n\n";
        size_t cut = sound.find(head);
        ASSERT_NE(cut, std::string::npos);
        cut += head.size();
        for (int line = 0; line < 10; line++) cut = sound.find('\n', cut) + 1;
        EXPECT_EQ(output("damaged.txt"), sound.substr(0, cut) + "\n\n");
        // The export of all zones: the second zone's first line holds ten values, then nothing.
        size_t row = sound_all.find(std::string(z->level->name) + "\t" + z->name + "\t");
        ASSERT_NE(row, std::string::npos);
        size_t end = row;
        for (int tab = 0; tab < 4 + 10; tab++) end = sound_all.find('\t', end) + 1;
        EXPECT_EQ(output("damaged_all.txt"), sound_all.substr(0, end - 1) + "\n");
    }
}

// The average flow matrix reads a step's path records at once: a damaged one is reported
// with its number and nothing is written.
TEST_F(WholeRun, ADamagedPathRecordLeavesTheAverageUnwritten) {
    place_house();
    solve_and_open();
    sim_day_position(1);
    SimPathRecord r{};
    ASSERT_EQ(read_path_flow(3, 5, &r), 1);
    const int64_t offset = sim_data_start + 5 * sim_step_size + sim_time_record_size + 2 * sim_path_record_size;
    {
        std::fstream f(dir.file("house.sim"), std::ios::in | std::ios::out | std::ios::binary);
        const int32_t bad = 9;
        f.seekp(offset);
        f.write(reinterpret_cast<const char*>(&bad), 4);
    }
    flow_matrix_export_average(out("average.txt"), 1, 0, 1, DAY_END);
    EXPECT_EQ(output("average.txt"), "");
    EXPECT_EQ(errors(), 1) << log.text();
    EXPECT_TRUE(logged("read_path_flow: nr 3, ti 5, off " + std::to_string(offset) + ", n 9")) << log.text();
}

}  // namespace
