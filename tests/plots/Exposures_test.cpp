// Occupant exposures against a hand calculation: one occupant walking between two zones of the
// sample house whose concentrations the test writes into the results, absent in the evening, and
// outdoors on the next day (day types switching at midnight); the exposure file's header check;
// the step means of a day schedule; the time axis of the plots; and the Results Display's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlotWorld.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "results/ui/Resultsw.h"
#include "shell/AppState.h"
#include "zaroredaz/Layers.h"
#include "model/Jctns.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "results/DisplayText.h"
#include "results/Exposres.h"
#include "results/PlotData.h"
#include "schedules/Schedules.h"

namespace {

// Concentrations written into the results: zone 1 rises by 1e-4 kg/kg an hour from 1e-4 at
// midnight, zone 2 holds 5e-4, the ambient 4e-4.
float zone1(int ti) { return 1e-4f * (float)(ti + 1); }
constexpr float ZONE2 = 5e-4f, AMBIENT = 4e-4f;

struct Walk {
    int32_t times[4];
    Zone* zones[4];
    OccupancySchedule s{};
    Walk(std::initializer_list<std::pair<int32_t, Zone*>> points) {
        int i = 0;
        for (auto& p : points) {
            times[i] = p.first;
            zones[i] = p.second;
            i++;
        }
        s.times = times;
        s.zones = zones;
        s.count = (int16_t)i;
    }
};

struct ExposureWorld : PlotWorld {
    void SetUp() override {
        PlotWorld::SetUp();
        solve_house();
        for (int32_t day : {1, 2})
            for (int ti = 0; ti <= 24; ti++) {
                set_conc(day, ti, 1, 0, zone1(ti));
                set_conc(day, ti, 2, 0, ZONE2);
                set_conc(day, ti, 0, 0, AMBIENT);
                set_day_type(day, ti, (int16_t)day);
            }
        open_results();
        ASSERT_EQ(ZnLst[1]->sim_node, 1);
        ASSERT_EQ(ZnLst[2]->sim_node, 2);
        ASSERT_EQ(sim_dt, 3600);
    }
};

TEST_F(ExposureWorld, AnOccupantWalkingBetweenTwoZonesMatchesTheHandCalculation) {
    // Sunday: zone 1 until 8:30, zone 2 until 17:00, then absent; Monday: outdoors all day.
    Walk sunday{{0, ZnLst[1]}, {30600, ZnLst[2]}, {61200, nullptr}, {86400, nullptr}};
    Walk monday{{0, &ambient_zone}, {86400, &ambient_zone}};
    OccupantExposure o{};
    exposure_init(&o);
    o.occupancy[0] = &sunday.s;
    o.occupancy[1] = &monday.s;
    o.peak_inhalation = 2e-4f;
    std::vector<float> rows(25, -1.0f), pdose(1, 0.0f);
    o.pdose = pdose.data();
    int32_t first = -1, last = -1;
    float occupied = -1;

    ASSERT_EQ(exposure_day(rows.data(), &o, 1, &first, &last, &occupied), 24);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 86400);
    EXPECT_FLOAT_EQ(occupied, 61200.0f);  // 8.5 h in each zone
    EXPECT_FLOAT_EQ(rows[0], zone1(0));
    for (int i = 1; i <= 8; i++) EXPECT_NEAR(rows[i], 1e-4 * (i + 0.5), 1e-9) << "hour " << i;
    // 8:00 - 9:00: half an hour in zone 1 (9e-4 rising to 9.5e-4 at 8:30), half in zone 2.
    EXPECT_NEAR(rows[9], (1800 * 0.5 * (9e-4 + 9.5e-4) + 1800 * 5e-4) / 3600, 1e-9);
    for (int i = 10; i <= 17; i++) EXPECT_FLOAT_EQ(rows[i], ZONE2) << "hour " << i;
    for (int i = 18; i <= 24; i++) EXPECT_EQ(rows[i], 0.0f) << "hour " << i;
    EXPECT_EQ(pdose[0], 0.0f);  // absent in the last step

    ASSERT_EQ(exposure_day(rows.data(), &o, 2, &first, &last, &occupied), 24);
    EXPECT_FLOAT_EQ(occupied, 86400.0f);
    for (int i = 0; i <= 24; i++) EXPECT_FLOAT_EQ(rows[i], AMBIENT) << "hour " << i;
    EXPECT_NEAR(pdose[0], AMBIENT * 2e-4 * 86400, 1e-9);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(ExposureWorld, AScheduleChangeInsideTheFirstStepSplitsItOnce) {
    // Zone 2 until 0:30, then zone 1: the first step holds 3600 s, not more.
    Walk day{{0, ZnLst[2]}, {1800, ZnLst[1]}, {86400, ZnLst[1]}};
    OccupantExposure o{};
    exposure_init(&o);
    for (auto& s : o.occupancy) s = &day.s;
    std::vector<float> rows(25, 0.0f);
    float occupied = 0;
    exposure_day(rows.data(), &o, 1, nullptr, nullptr, &occupied);
    EXPECT_FLOAT_EQ(occupied, 86400.0f);
    EXPECT_FLOAT_EQ(rows[0], ZONE2);
    const double zone1_half = 1800 * 0.5 * ((1e-4 + 2e-4) / 2 + 2e-4);
    EXPECT_NEAR(rows[1], (1800 * 5e-4 + zone1_half) / 3600, 1e-9);
}

TEST_F(ExposureWorld, AnInvalidDayTypeIsReportedAndTheDayYieldsNoRows) {
    set_day_type(1, 0, 13);
    Walk day{{0, ZnLst[1]}, {86400, ZnLst[1]}};
    OccupantExposure o{};
    exposure_init(&o);
    for (auto& s : o.occupancy) s = &day.s;
    std::vector<float> rows(25, -1.0f);
    int32_t last = -7;
    EXPECT_EQ(exposure_day(rows.data(), &o, 1, nullptr, &last, nullptr), 24);
    EXPECT_EQ(last, -7);
    EXPECT_EQ(rows[1], -1.0f);
    EXPECT_TRUE(logged("invalid day type: 13"));
}

TEST_F(ExposureWorld, ATruncatedResultsFileEndsTheDayWithoutTheLastTime) {
    Walk day{{0, ZnLst[1]}, {86400, ZnLst[1]}};
    OccupantExposure o{};
    exposure_init(&o);
    for (auto& s : o.occupancy) s = &day.s;
    std::filesystem::resize_file(sim_path(), (uintmax_t)step_offset(header(), 1, 5));
    std::vector<float> rows(25, -1.0f);
    int32_t last = -7;
    exposure_day(rows.data(), &o, 1, nullptr, &last, nullptr);
    EXPECT_EQ(last, -7);
    EXPECT_NEAR(rows[3], 1e-4 * 3.5, 1e-9);
    EXPECT_EQ(rows[10], -1.0f);
    EXPECT_GT(errors(), 0);
}

TEST_F(PlotWorld, TheExposureFileBelongsToTheProjectOnlyWithItsCounts) {
    solve_house();
    ASSERT_EQ(open_file(prj), 1);
    EXPECT_EQ(read_ebw_header(project_name), 0);  // 0 occupants, 1 contaminant
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"0 1\n", 0}, {"1 1\n", 1}, {"0 2\n", 1}, {"0\n", 1}, {"", 1}, {"x y\n", 1}};
    for (const auto& c : cases) {
        write_text_file(dir.file("house.ebw"), c.text);
        EXPECT_EQ(read_ebw_header(project_name), c.expected) << "'" << c.text << "'";
    }
    std::filesystem::remove(dir.file("house.ebw"));
    EXPECT_EQ(read_ebw_header(project_name), 1);
    EXPECT_EQ(errors(), 0);
}

// A NUL character anywhere in the exposure file refuses it, with the token reader's ERROR naming
// its line, even where the counts before it are the project's.
TEST_F(PlotWorld, NulCharacterRefusesTheExposureFile) {
    using namespace std::string_literals;
    solve_house();
    ASSERT_EQ(open_file(prj), 1);
    struct Case {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"between the counts", "0\0 1\n"s, 1},
        {"after the counts", "0 1\0\n"s, 1},
        {"on a later line", "0 1\n\n\0"s, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_text_file(dir.file("house.ebw"), c.text);
        const int before = errors();
        const size_t seen = log.text().size();
        EXPECT_EQ(read_ebw_header(project_name), 1);
        EXPECT_EQ(errors(), before + 1);
        // The path's separators differ between the builds: its file name ends the line.
        EXPECT_NE(log.text().find(" NUL character in line " + std::to_string(c.line) + " of ", seen), std::string::npos)
            << log.text().substr(seen);
        EXPECT_NE(log.text().find("house.ebw\n", seen), std::string::npos) << log.text().substr(seen);
    }
}

TEST(ExposureSchedules, DayScheduleStepMeansFollowTheSchedule) {
    // 0 until 6:00, 1 from 6:00 (rectangular); a ramp from 0 to 1 over 12 hours (trapezoidal).
    int32_t times[3] = {0, 21600, 86400};
    float values[3] = {0, 1, 1};
    int32_t ramp_times[2] = {0, 43200};
    float ramp_values[2] = {0, 1};
    struct Case {
        int16_t flags;
        int32_t* times;
        float* values;
        int16_t count;
        float t;
        float mean;
    } cases[] = {
        {0, times, values, 3, 21600, 0.0f},   // the hour before 6:00
        {0, times, values, 3, 25200, 1.0f},   // the hour after
        {3, times, values, 3, 25200, 1.0f},   // bit 1 with bit 0: rectangular
        {1, ramp_times, ramp_values, 2, 3600, 0.5f / 12},
        {1, ramp_times, ramp_values, 2, 43200, 11.5f / 12},
    };
    sim_dt = 3600;
    for (const auto& c : cases) {
        DaySchedule d{};
        d.flags = c.flags;
        d.times = c.times;
        d.values = c.values;
        d.count = c.count;
        d.eval_time = EXPOSURE_UNPOSITIONED;
        day_schedule_step_mean(c.t - 3600, &d);
        day_schedule_step_mean(c.t, &d);
        EXPECT_NEAR(d.eval_mean, c.mean, 1e-6) << "flags " << c.flags << " at " << c.t;
    }
    sim_dt = 0;
}

TEST(PlotAxisLabels, TheLabelStepFollowsTheLengthOfTheLastDay) {
    struct Case {
        int32_t D;
        int code;
    } cases[] = {{86400, 1}, {3600, 6}, {600, 60}, {7200, 4}, {1800, 12}, {14400, 1}};
    for (const auto& c : cases) EXPECT_EQ(plot_label_code(c.D), c.code) << c.D;
    EXPECT_EQ(plot_date_line(5, 5), "Date: Jan05");
    EXPECT_EQ(plot_date_line(31, 33), "Date: Jan31 - Feb02");
    EXPECT_EQ(plot_days(364, 2), (std::vector<int32_t>{364, 365, 1, 2}));
}

TEST_F(ExposureWorld, TheTimeAxisRunsOverTheDaysWithTheLastDaysEndStep) {
    PlotAxis a = plot_time_axis(1, 2);
    ASSERT_EQ(a.x.size(), 49u);  // 24 steps a day and the last day's step 24
    EXPECT_EQ(a.x[25], 25 * 3600.0);
    EXPECT_EQ(a.label_step, 3600.0);
    EXPECT_STREQ(a.format, "%H");
    EXPECT_EQ(plot_time_axis(2, 2).x.size(), 25u);
}

// The Results Display's table: for each zone the flows of its paths and ducts, summed by the
// adjacent zone, against the records of the loaded step.
TEST_F(ExposureWorld, ZoneAirflowTablesBalanceWithTheirAdjacentZones) {
    results_load_step(12);
    const std::string ground = display_zone_airflows(1);
    EXPECT_NE(ground.find(" Sum\r\n"), std::string::npos) << ground;
    // Every zone's Sum line holds what flows in and out; steady airflow balances.
    for (int32_t z = 1; z <= zone_count; z++) {
        const std::string t = display_zone_airflows(z);
        const size_t at = t.rfind('\n', t.size() - 3);
        double in = 0, out = 0;
        ASSERT_EQ(std::sscanf(t.c_str() + (at == std::string::npos ? 0 : at + 1), "%lf %lf", &in, &out), 2) << t;
        EXPECT_NEAR(in, out, 1e-4 * (in + out) + 1e-9) << "zone " << z << "\n" << t;
    }
    const std::string ambient = display_zone_airflows(-1);
    EXPECT_NE(ambient.find(" Sum\r\n"), std::string::npos);
    EXPECT_EQ(ambient.find(" Ambient\r\n"), std::string::npos) << ambient;  // no path to itself
    default_flow_units = 0;
}

TEST_F(ExposureWorld, ConcentrationLinesShowEachSpeciesInItsUnit) {
    results_load_step(3);
    results_ti = 3;
    EXPECT_EQ(display_contaminants(ZnLst[2]->sim_node), "         CO2        0.0005 [kg/kg]\r\n");
    EXPECT_EQ(display_contaminants(0), "         CO2        0.0004 [kg/kg]\r\n");
    sim_zcsave = 0;
    EXPECT_EQ(display_contaminants(1).rfind("Contaminant results not available.", 0), 0u);
    sim_pfsave = 0;
    EXPECT_EQ(display_zone_airflows(1).rfind("Zone airflow results not available.", 0), 0u);
}

}  // namespace

namespace {

TEST(ResultsPopups, EachCellOffersThePlotOfWhatItHolds) {
    struct Case {
        int icon, duct, zone, flows, conc, menu;
    } cases[] = {
        {23, 0, 1, 1, 1, 1},  {31, 0, 1, 1, 1, 1},   {128, 0, 1, 1, 0, 1}, {0, 150, 1, 1, 1, 1},
        {23, 0, 1, 0, 1, 0},  {5, 0, 1, 1, 1, 2},    {6, 0, 1, 0, 1, 2},   {0, 0, 3, 1, 1, 2},
        {0, 150, 3, 0, 1, 0}, {0, 0, -1, 1, 1, 0},   {5, 0, 1, 1, 0, 0},   {131, 0, 1, 1, 1, 3},
        {131, 0, 1, 1, 0, 0}, {26, 0, 1, 1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(results_popup_of_cell(c.icon, c.duct, c.zone, c.flows, c.conc), c.menu)
            << c.icon << " " << c.duct << " " << c.zone << " " << c.flows << c.conc;
}

}  // namespace

namespace {

// Entering Results Mode after a change of the model: the exposure file alone keeps nothing
// available when the results file is gone; a stale exposure file does not keep fitting results out.
TEST_F(PlotWorld, ResultsModeChecksTheResultsAndExposureFilesAfterAChange) {
    solve_house();
    ASSERT_EQ(open_file(prj), 1);
    sketch_level_load(level_current, 0);
    write_text_file(dir.file("house.ebw"), "7 7\n");
    view_mode = VIEW_NORMAL;
    results_available = 1;
    data_changed = 1;
    message_box_reset();
    EXPECT_EQ(results_mode_enter(), 1);
    EXPECT_EQ(view_mode, VIEW_RESULTS);
    EXPECT_TRUE(message_box_history().empty());
    sim_file_close();
    view_mode = VIEW_NORMAL;

    write_text_file(dir.file("house.ebw"), "0 1\n");
    std::filesystem::remove(sim_path());
    data_changed = 1;
    EXPECT_EQ(results_mode_enter(), 0);
    EXPECT_EQ(results_available, 0);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "ZaroreDaz results not available.");
    data_changed = 0;
}

}  // namespace
