// The simulation parameters' rules: the weather and contaminant file headers, the restart file
// header, the days a file covers, the time-step and day checks with their messages, the groups
// the methods enable, the date layouts and the reset of the initial concentrations.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "project/ProjectName.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/MsgBox.h"
#include "model/Jctns.h"
#include "model/ModelFlags.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "project/PrjWorld.h"
#include "model/RunControl.h"
#include "results/SimParams.h"
#include "solver/Solver.h"

namespace {

struct SimParams : ProjectWorld {
    void SetUp() override {
        ProjectWorld::SetUp();
        sim_file_days_reset();
        message_box_reset();
        message_box_set_unattended(true);
    }
    void TearDown() override {
        message_box_set_unattended(false);
        message_box_reset();
        sim_file_days_reset();
        ProjectWorld::TearDown();
    }
    std::string fresh_log(size_t* seen) {
        std::fflush(log_file);
        const std::string all = log.text();
        const std::string out = all.substr(std::min(*seen, all.size()));
        *seen = all.size();
        return out;
    }
};

TEST_F(SimParams, HeadersOfWeatherAndContaminantFiles) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
        int kind;
        int result;
        int32_t first, last;
        const char* logged;  // "" nothing
    };
    const Case cases[] = {
        {"weather file", "WeatherFile VorodiD 2.0\nA year in town\n1/1 12/31\n01/01 0 ...\n", 0, 0, 1, 365, ""},
        {"contaminant file over the year's end with a comment",
         "SpeciesFile VorodiD 2.0\n! made by hand\nOutdoor CO2\n11/01 02/28\n", 1, 0, 305, 59, ""},
        {"version 2.1", "WeatherFile VorodiD 2.1\nx\n1/1 1/2\n", 0, 1, 0, 0,
         "Invalid header data: WeatherFile VorodiD 2.1"},
        {"kind word in lower case", "weatherfile VorodiD 2.0\nx\n1/1 1/2\n", 0, 1, 0, 0,
         "Invalid header data: weatherfile VorodiD 2.0"},
        {"a contaminant file chosen as weather", "SpeciesFile VorodiD 2.0\nx\n1/1 1/2\n", 0, 1, 0, 0,
         "Invalid header data: SpeciesFile"},
        {"empty file", "", 1, 1, 0, 0, "Invalid header data: "},
        {"a date that does not read", "WeatherFile VorodiD 2.0\nx\n13/01 1/2\n", 0, 1, 0, 0,
         "is not a valid mm/dd date"},
        {"missing file", nullptr, 0, 1, 0, 0, "Could not open file"},
    };
    size_t seen = 0;
    fresh_log(&seen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("w.wth");
        std::filesystem::remove(path);
        if (c.text) write_text_file(path, c.text);
        int32_t first = -1, last = -1;
        EXPECT_EQ(read_wth_ctm_header(path.c_str(), c.kind, &first, &last), c.result);
        if (c.result == 0) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        } else {
            EXPECT_EQ(first, -1);
        }
        const std::string added = fresh_log(&seen);
        if (*c.logged)
            EXPECT_NE(added.find(c.logged), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("WARNING"), std::string::npos) << added;
    }
}

// A NUL character anywhere in a weather or contaminant file refuses its header, with the token
// reader's ERROR naming its line and no other message, even after a header that reads.
TEST_F(SimParams, NulCharacterRefusesTheHeader) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
        int kind;
        int line;
    };
    const Case cases[] = {
        {"in the kind word", "Weather\0File VorodiD 2.0\nx\n1/1 12/31\n"s, 0, 1},
        {"in the description", "SpeciesFile VorodiD 2.0\nOutdoor\0 CO2\n11/01 02/28\n"s, 1, 2},
        {"right after the last date", "WeatherFile VorodiD 2.0\nx\n1/1 12/31\0\n"s, 0, 3},
        {"in a record", "WeatherFile VorodiD 2.0\nx\n1/1 12/31\n01/01 0 1\0 2\n"s, 0, 4},
    };
    size_t seen = 0;
    fresh_log(&seen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("w.wth");
        write_text_file(path, c.text);
        const int before = error_report(ERR_COUNT_READ, "", 0, "");
        int32_t first = -1, last = -1;
        EXPECT_EQ(read_wth_ctm_header(path.c_str(), c.kind, &first, &last), 1);
        EXPECT_EQ(first, -1);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), before + 1);
        const std::string added = fresh_log(&seen);
        EXPECT_NE(added.find(" NUL character in line " + std::to_string(c.line) + " of " + path),
                  std::string::npos)
            << added;
        EXPECT_EQ(added.find("WARNING"), std::string::npos) << added;
    }
}

TEST_F(SimParams, DaysCoveredWrapOverTheYearsEnd) {
    struct Case {
        int32_t first, last, file_first, file_last;
        int expected;
    };
    const Case cases[] = {
        {349, 10, 305, 59, 0},  // Dec15..Jan10 within Nov01..Feb28
        {60, 61, 305, 59, 1},   // Mar01..Mar02 not
        {1, 365, 1, 365, 0},    {5, 5, 5, 5, 0},   {4, 5, 5, 5, 1},
        {365, 1, 1, 365, 0},    {10, 9, 1, 365, 0},  // the whole year from day 10
        {10, 9, 11, 9, 1},      {0, 5, 1, 365, 1},  {1, 366, 1, 365, 1}, {1, 5, 1, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(days_not_covered(c.first, c.last, c.file_first, c.file_last), c.expected)
            << c.first << ".." << c.last << " in " << c.file_first << ".." << c.file_last;
}

TEST_F(SimParams, TimeStepChecksAndTheirMessages) {
    struct Case {
        const char* what;
        int af, mf;
        int32_t step, list, scrn, time_0;
        int result;
        const char* message;  // "" none
    };
    const Case cases[] = {
        {"defaults", 1, 0, 300, 3600, 3600, 0, 1, ""},
        {"transient airflow with steady contaminants", 1, 1, 300, 3600, 3600, 0, SIM_TIMES_BAD_METHODS,
         "Invalid combination of flow/contaminant simulation methods.\n    Airflow simulation method-     "
         "transient\n    Contaminant simulation method- steady"},
        {"status below the calculation step", 1, 0, 300, 3600, 60, 0, 0,
         "The Status time step must be a multiple of\n the Calculation time step."},
        {"status not a multiple", 0, 2, 300, 3600, 450, 0, 0,
         "The Status time step must be a multiple of\n the Calculation time step."},
        {"status of 3600 s passes whatever the step", 0, 0, 7, 3600, 3600, 0, 0,
         "The Output time step must be multiple of the Calculation time step"},
        {"status of 7200 s divides a day", 1, 0, 300, 3600, 7200, 0, 1, ""},
        {"status of 5000 s does not", 0, 0, 200, 3600, 5000, 0, 0,
         "24 hours must be a multiple of the Status time step."},
        {"steady status below an hour not a multiple", 0, 0, 300, 3600, 450, 0, 0,
         "The Status time step must be a multiple of\n the Calculation time step."},
        {"output not a multiple", 1, 0, 600, 900, 3600, 0, 0,
         "The Output time step must be multiple of the Calculation time step"},
        {"output step of 0: no start time is a multiple of it", 1, 0, 300, 0, 3600, 0, 0,
         "The Start time must be a multiple of the Output time step"},
        {"start time not a multiple of the output step", 1, 0, 300, 3600, 3600, 1800, 0,
         "The Start time must be a multiple of the Output time step"},
    };
    size_t seen = 0;
    fresh_log(&seen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunControl rc = run_control;
        rc.sim_af = c.af;
        rc.sim_mf = c.mf;
        rc.t_step = c.step;
        rc.t_list = c.list;
        rc.t_scrn = c.scrn;
        rc.time_0 = c.time_0;
        project_modified = 0;
        EXPECT_EQ(simulation_times_check(&rc), c.result);
        EXPECT_EQ(project_modified, 0) << "a check of the sheet's copy marked the project";
        const std::string added = fresh_log(&seen);
        if (*c.message)
            EXPECT_NE(added.find(c.message), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("ERROR"), std::string::npos) << added;
    }
}

TEST_F(SimParams, RunControlPageStepRules) {
    struct Case {
        int32_t step, list;
        const char* message;  // null passes
    };
    const Case cases[] = {
        {300, 3600, nullptr},
        {7, 3600, "There must be an integral number of time steps in one hour"},
        {600, 300, "The Calculation time step must not be greater than the Output time step."},
        {600, 900, "The Output time step must be multiple of the Calculation time step"},
        {3600, 3600, nullptr},
    };
    for (const Case& c : cases) {
        RunControl rc = run_control;
        rc.t_step = c.step;
        rc.t_list = c.list;
        const char* got = run_control_steps_check(rc);
        if (c.message)
            EXPECT_STREQ(got, c.message);
        else
            EXPECT_EQ(got, nullptr);
    }
}

TEST_F(SimParams, DayChecksAskAndMoveTheSimulationDays) {
    const std::string wth = dir.file("w.wth");
    std::snprintf(weather_file, sizeof weather_file, "%s", wth.c_str());
    sim_file_days.weather_first = 100;
    sim_file_days.weather_last = 120;
    RunControl rc = run_control;
    rc.sim_af = 1;
    rc.date_0 = 1;
    rc.date_1 = 2;
    // No keeps the days and the page.
    message_box_script({ANSWER_NO});
    EXPECT_EQ(simulation_days_check(&rc), 0);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text,
              "The selected weather file does not include all of the simulation days.\nWould you like the "
              "simulation days to be set to the first day in the weather file?\nSelect 'No' if you intend to "
              "change the weather file instead.");
    EXPECT_EQ(message_box_history()[0].style, (unsigned)(BOX_YESNO | BOX_ICONQUESTION));
    EXPECT_EQ(rc.date_0, 1);
    // Yes moves both days to the file's first day.
    message_box_script({ANSWER_YES});
    project_modified = 0;
    EXPECT_EQ(simulation_days_check(&rc), 1);
    EXPECT_EQ(rc.date_0, 100);
    EXPECT_EQ(rc.date_1, 100);
    EXPECT_EQ(project_modified, 0);  // only the copy moved; the sheet's OK marks the project
    // Steady airflow does not look at the weather file.
    rc.sim_af = 0;
    rc.date_0 = rc.date_1 = 5;
    message_box_history().clear();
    EXPECT_EQ(simulation_days_check(&rc), 1);
    EXPECT_TRUE(message_box_history().empty());

    // Transient contaminants and the contaminant file.
    std::snprintf(contaminant_file, sizeof contaminant_file, "%s", dir.file("c.ctm").c_str());
    sim_file_days.ctm_first = 305;
    sim_file_days.ctm_last = 59;
    rc.sim_mf = 2;
    rc.date_0 = 349;
    rc.date_1 = 10;
    EXPECT_EQ(simulation_days_check(&rc), 1);
    EXPECT_TRUE(message_box_history().empty());
    rc.date_0 = 60;
    rc.date_1 = 61;
    message_box_script({ANSWER_NO});
    EXPECT_EQ(simulation_days_check(&rc), 0);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_NE(message_box_history()[0].text.find("The selected contaminant file does not include"),
              std::string::npos);

    size_t seen = 0;
    fresh_log(&seen);
    // The cyclic day must lie in the weather file unless the airflow is steady.
    std::snprintf(contaminant_file, sizeof contaminant_file, "null");
    rc.sim_mf = 3;
    rc.sim_af = 1;
    rc.date_0 = rc.date_1 = 110;
    rc.date_st = 50;
    EXPECT_EQ(simulation_days_check(&rc), 0);
    EXPECT_NE(fresh_log(&seen).find("The cyclic simulation date is not included in the selected weather file."),
              std::string::npos);
    rc.sim_af = 0;
    EXPECT_EQ(simulation_days_check(&rc), 1);
    // The restart date must lie in the restart file.
    rc.sim_mf = 2;
    rc.date_0 = rc.date_1 = 110;
    rc.restart = 1;
    rc.rstdate = 7;
    sim_file_days.restart_first = 1;
    sim_file_days.restart_last = 6;
    EXPECT_EQ(simulation_days_check(&rc), 0);
    EXPECT_NE(fresh_log(&seen).find("The restart date is not included in restart file."), std::string::npos);
    rc.rstdate = 6;
    EXPECT_EQ(simulation_days_check(&rc), 1);
    // Last: the output step.
    rc.t_step = 600;
    rc.t_list = 900;
    EXPECT_EQ(simulation_days_check(&rc), 0);
    EXPECT_NE(fresh_log(&seen).find("The Output time step must be multiple of the Calculation time step"),
              std::string::npos);
}

TEST_F(SimParams, GroupsEnabledByTheMethods) {
    struct Case {
        const char* what;
        int af, mf, sts, contaminants;
        uint32_t groups;
    };
    const Case cases[] = {
        {"steady airflow without contaminants: airflow output only", 0, 0, 0, 0, 0x0040},
        {"steady airflow, transient contaminants", 0, 2, 0, 1, 0x1D6D & 0x3FFD & 0x3FFE},
        {"short time step: the 1D group, no solvers", 0, 2, 1, 1, 0x1D6F & 0x3FFD & 0x3FF1},
        {"transient airflow, cyclic contaminants", 1, 3, 0, 1, 0x0FEF & 0x3FFE},
        {"duct balance", 2, 0, 0, 1, 0x000C & 0x3650},
        {"building pressurization test", 4, 0, 0, 0, 0x200C & 0x3650 & 0x22D0},
        {"building airflow test", 3, 1, 0, 1, 0x0018 & 0x36FD & 0x3FFE},
    };
    for (const Case& c : cases) {
        RunControl rc = run_control;
        rc.sim_af = c.af;
        rc.sim_mf = c.mf;
        rc.sim_sts = c.sts;
        EXPECT_EQ(simulation_groups(rc, c.contaminants), c.groups) << c.what;
    }
    RunControl rc = run_control;
    rc.sim_af = 4;
    EXPECT_TRUE(simulation_groups(rc, 0) & SIMGRP_PRESSURE_TEST);
    rc.sim_af = 2;
    EXPECT_FALSE(simulation_groups(rc, 1) & SIMGRP_PRESSURE_TEST);
}

TEST_F(SimParams, DateLayoutOfTheMethods) {
    const int expected[5][4] = {
        {DATES_STEADY, DATES_STEADY, DATES_TRANSIENT, DATES_CYCLIC},
        {DATES_TRANSIENT, DATES_NONE, DATES_TRANSIENT, DATES_CYCLIC},
        {DATES_NONE, DATES_NONE, DATES_NONE, DATES_NONE},
        {DATES_STEADY, DATES_STEADY, DATES_STEADY, DATES_STEADY},
        {DATES_NONE, DATES_NONE, DATES_NONE, DATES_NONE},
    };
    for (int af = 0; af < 5; af++)
        for (int mf = 0; mf < 4; mf++) EXPECT_EQ(simulation_date_layout(af, mf), expected[af][mf]) << af << mf;
    EXPECT_EQ(simulation_date_layout(5, 0), DATES_NONE);
    EXPECT_EQ(simulation_date_layout(0, -1), DATES_NONE);
}

// The sample house in the test folder, named as the editor names the open project.
struct HouseParams : SimParams {
    std::string prj;
    void SetUp() override {
        SimParams::SetUp();
        prj = dir.file("house.prj");
        std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj", prj);
        std::snprintf(project_name, sizeof project_name, "house");
        std::snprintf(project_dir, sizeof project_dir, "%s/", dir.path.string().c_str());
        project_drive[0] = '\0';
    }
};

TEST_F(HouseParams, RestartHeaderFitsOnlyTheModelItWasWrittenFor) {
    int32_t first = 0, last = 0;
    EXPECT_EQ(restart_header_read(&first, &last), 1);  // no file yet
    ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
    ASSERT_EQ(open_file(prj), 1) << log.text();
    EXPECT_EQ(restart_header_read(&first, &last), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    // Another model: one zone fewer.
    zone_count--;
    first = last = -1;
    EXPECT_EQ(restart_header_read(&first, &last), 1);
    EXPECT_EQ(first, -1);
    zone_count++;
    // Cut short.
    const std::string rst = dir.file("house.rst");
    std::filesystem::resize_file(rst, 36);
    EXPECT_EQ(restart_header_read(&first, &last), 1);
}

TEST_F(HouseParams, ResetOfTheInitialConcentrations) {
    ASSERT_EQ(open_file(prj), 1) << log.text();
    ASSERT_EQ(ctm_count, 1);
    Species* s = Ctm[0];
    s->CCdef = 0.25f;
    ambient_zone.CC0[0] = 0.5f;
    auto set_all = [](float v) {
        for (int32_t i = 1; i <= zone_count; i++)
            if (ZnLst[i] && ZnLst[i]->CC0) ZnLst[i]->CC0[0] = v;
        for (int32_t i = 1; i <= junction_count; i++)
            if (JctLst[i] && JctLst[i]->CC0) JctLst[i]->CC0[0] = v;
    };
    auto all_are = [](float v) {
        for (int32_t i = 1; i <= zone_count; i++)
            if (ZnLst[i] && ZnLst[i]->CC0 && ZnLst[i]->CC0[0] != v) return false;
        for (int32_t i = 1; i <= junction_count; i++)
            if (JctLst[i] && JctLst[i]->CC0 && JctLst[i]->CC0[0] != v) return false;
        return true;
    };
    struct Case {
        int choice, nontrace;
        float expected;
    };
    const Case cases[] = {
        {RESET_ZERO, 1, 0.25f},     // a non-trace species goes to its default mass fraction
        {RESET_ZERO, 0, 0.0f},      // a trace species to zero
        {RESET_AMBIENT, 0, 0.5f},   // the outdoor concentrations
        {RESET_NONE, 0, 0.75f},     // nothing changes
        {RESET_RESULTS, 0, 0.75f},  // no results open: nothing changes
    };
    for (const Case& c : cases) {
        s->nontrace = (int16_t)c.nontrace;
        set_all(0.75f);
        initial_concentrations_reset(c.choice);
        EXPECT_TRUE(all_are(c.expected)) << c.choice << " " << c.nontrace;
    }
    EXPECT_EQ(initial_results_available(), 0);
}

}  // namespace
