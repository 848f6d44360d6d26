// The solver follows the run control: the period and steps of the methods, the iteration
// limits and linear methods of the airflow, the restart file it writes and reads, and a WARNING
// for each setting it does not simulate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "TestSupport.h"
#include "contaminants/Species.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Jctns.h"
#include "model/Zones.h"
#include "project/PrjWorld.h"
#include "model/RunControl.h"
#include "results/SimFormat.h"
#include "results/SimParams.h"
#include "solver/Solver.h"

namespace {

// The sample house saved with run-control changes, run by the solver.
struct RunControlHouse : ProjectWorld {
    std::string prj;
    void SetUp() override {
        ProjectWorld::SetUp();
        prj = dir.file("house.prj");
        std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj", prj);
    }
    // Opens the house, lets `change` set the run control and saves it again.
    template <class F>
    void set(F change) {
        ASSERT_EQ(open_file(prj), 1) << log.text();
        change(run_control);
        ASSERT_EQ(save_as("house.prj"), 0) << log.text();
    }
    int run() {
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        return code;
    }
    std::string run_log() { return read_text_file(dir.file("run.log")); }
    SimHeader header() {
        SimHeader h{};
        FILE* f = std::fopen(dir.file("house.sim").c_str(), "rb");
        if (f) {
            if (std::fread(&h, sizeof h, 1, f) != 1) h = SimHeader{};
            std::fclose(f);
        }
        return h;
    }
    // Concentration of species 0 in node record `node` (0-based) at step ti of a day.
    float conc(int32_t day, int32_t ti, int32_t node) {
        const SimHeader h = header();
        const SimLayout l = sim_layout(h);
        const int64_t at = l.data_start + sim_day_offset_of(h, l, day) + ti * l.step + l.time_size +
                           h.npathrec * l.path_size + (h.nnodes - 1) * l.zone_size + node * l.conc_size + 4;
        float v = -1;
        FILE* f = std::fopen(dir.file("house.sim").c_str(), "rb");
        if (f) {
            std::fseek(f, (long)at, SEEK_SET);
            if (std::fread(&v, 4, 1, f) != 1) v = -1;
            std::fclose(f);
        }
        return v;
    }
    // Flow of path record `rec` (0-based) at step ti of the first day.
    float flow(int32_t ti, int32_t rec) {
        const SimHeader h = header();
        const SimLayout l = sim_layout(h);
        const int64_t at = l.data_start + ti * l.step + l.time_size + rec * l.path_size + 8;
        float v = 0;
        FILE* f = std::fopen(dir.file("house.sim").c_str(), "rb");
        if (f) {
            std::fseek(f, (long)at, SEEK_SET);
            if (std::fread(&v, 4, 1, f) != 1) v = 0;
            std::fclose(f);
        }
        return v;
    }
};

TEST_F(RunControlHouse, PeriodAndStepsFollowTheMethods) {
    struct Case {
        const char* what;
        int af, mf;
        int32_t date_st, time_st, date_0, time_0, date_1, time_1, step, list;
        int code;
        int32_t start_day, start_time, end_day, end_time, dt;
        const char* logged;
    };
    const Case cases[] = {
        {"steady: the one instant of the steady date and time", 0, 0, 45, 43200, 1, 0, 1, 86400, 300, 3600, 0,
         45, 43200, 45, 43200, 3600, ""},
        {"steady at an odd second", 0, 1, 45, 45001, 1, 0, 1, 86400, 300, 3600, 0, 45, 45001, 45, 45001, 1,
         ""},
        {"steady at the end of the year's last day", 0, 0, 365, 86400, 1, 0, 1, 86400, 300, 3600, 0, 1, 0, 1,
         0, 3600, ""},
        {"transient airflow: start to stop", 1, 0, 45, 0, 10, 21600, 11, 64800, 300, 1800, 0, 10, 21600, 11,
         64800, 1800, ""},
        {"steady airflow, transient contaminants", 0, 2, 45, 0, 364, 0, 2, 3600, 600, 3600, 0, 364, 0, 2,
         3600, 3600, ""},
        {"cyclic: the whole cyclic day", 0, 3, 100, 5000, 10, 0, 11, 0, 300, 3600, 0, 100, 0, 100, 86400,
         3600, ""},
        {"output step not a multiple of the calculation step", 1, 0, 1, 0, 1, 0, 1, 86400, 420, 3600, 2, 0, 0,
         0, 0, 0, "the output time step must be a multiple of the calculation time step"},
        {"transient airflow with steady contaminants", 1, 1, 1, 0, 1, 0, 1, 86400, 300, 3600, 2, 0, 0, 0, 0,
         0, "invalid combination of flow/contaminant simulation methods"},
        {"a start at 24:00 is 0:00 of the next day: Jan01 24:00 to Jan02 24:00 is one day", 1, 0, 45, 0, 1,
         86400, 2, 86400, 300, 3600, 0, 2, 0, 2, 86400, 3600, ""},
        {"transient contaminants from 24:00 of the year's last day", 0, 2, 45, 0, 365, 86400, 1, 43200, 300,
         3600, 0, 1, 0, 1, 43200, 3600, ""},
        {"a start and stop at the same 24:00: that one instant", 1, 0, 45, 0, 10, 86400, 10, 86400, 300, 3600,
         0, 11, 0, 11, 0, 3600, ""},
        {"a start at 24:00 after the stop of its day", 1, 0, 45, 0, 10, 86400, 10, 43200, 300, 3600, 2, 0, 0,
         0, 0, 0, "the end time lies before the start time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set([&](RunControl& rc) {
            rc.sim_af = c.af;
            rc.sim_mf = c.mf;
            rc.date_st = c.date_st;
            rc.time_st = c.time_st;
            rc.date_0 = c.date_0;
            rc.time_0 = c.time_0;
            rc.date_1 = c.date_1;
            rc.time_1 = c.time_1;
            rc.t_step = c.step;
            rc.t_list = c.list;
        });
        const std::string earlier = read_text_file(dir.file("house.sim"));
        ASSERT_EQ(run(), c.code) << run_log();
        if (*c.logged) EXPECT_NE(run_log().find(c.logged), std::string::npos) << run_log();
        if (c.code != 0) {
            EXPECT_TRUE(read_text_file(dir.file("house.sim")) == earlier);  // the earlier results stay
            continue;
        }
        const SimHeader h = header();
        EXPECT_EQ(h.start_day, c.start_day);
        EXPECT_EQ(h.start_time, c.start_time);
        EXPECT_EQ(h.end_day, c.end_day);
        EXPECT_EQ(h.end_time, c.end_time);
        EXPECT_EQ(h.dt, c.dt);
        EXPECT_EQ((int64_t)std::filesystem::file_size(dir.file("house.sim")), sim_file_length(h));
    }
}

TEST_F(RunControlHouse, SettingsNotSimulatedAreWarned) {
    // Every setting that the solver does not simulate switched off: no warning.
    auto quiet = [](RunControl& rc) {
        rc.afrseq = rc.Tadj = 0;
        rc.trace.rs = rc.nontrace.rs = 0;
        rc.list = 0;
        for (int i = 3; i < RC_FLAG_COUNT; i++)
            if (i != RC_FLAG_STEADY_INIT) rc.flags[i] = 0;
    };
    set(quiet);
    ASSERT_EQ(run(), 0) << run_log();
    EXPECT_EQ(run_log().find("WARNING"), std::string::npos) << run_log();
    struct Case {
        void (*change)(RunControl&);
        const char* warning;
    };
    const Case cases[] = {
        {[](RunControl& rc) { rc.sim_af = 3; }, "WARNING: the building airflow test is not simulated"},
        {[](RunControl& rc) { rc.sim_af = 4; }, "WARNING: the building pressurization test is not simulated"},
        {[](RunControl& rc) { rc.Tadj = 1; },
         "WARNING: temperature adjustment in flow elements is not simulated"},
        {[](RunControl& rc) { rc.flags[RC_FLAG_VARY_DENSITY] = rc.flags[RC_FLAG_HYDROSTATIC] = 1; },
         "WARNING: density varying with zone pressure"},
        {[](RunControl& rc) { rc.flags[9] = 1; }, "WARNING: ages of air are not written"},
        {[](RunControl& rc) {
             rc.sim_mf = 2;
             rc.sim_sts = 1;
         },
         "WARNING: the short time step method is not simulated"},
        {[](RunControl& rc) { rc.list = 2; }, "WARNING: the log mode's dumps are not written"},
    };
    for (const Case& c : cases) {
        set([&](RunControl& rc) {
            quiet(rc);
            c.change(rc);
        });
        ASSERT_EQ(run(), 0) << run_log();
        EXPECT_NE(run_log().find(c.warning), std::string::npos) << c.warning << "\n" << run_log();
    }
    // The trapezoidal integration factor is simulated: no word about it.
    set([&](RunControl& rc) {
        quiet(rc);
        rc.sim_mf = 2;
        rc.trace.gamma = rc.nontrace.gamma = 0.5f;
    });
    ASSERT_EQ(run(), 0) << run_log();
    EXPECT_EQ(run_log().find("trapezoidal"), std::string::npos) << run_log();
}

// Settings at their defaults that change no result give no WARNING: the sample house, and a
// project as File > New makes it with a room and a window (tests/fixtures/project/one_room.prj)
// drawn in, run without one. The default log mode's dump is named by a plain line, resequencing
// switched off too (the equations are ordered all the same).
TEST_F(RunControlHouse, DefaultProjectsRunWithoutWarnings) {
    ASSERT_EQ(run(), 0) << run_log();
    EXPECT_EQ(run_log().find("WARNING"), std::string::npos) << run_log();
    EXPECT_NE(run_log().find("\nthe log mode's dumps are not written\n"), std::string::npos) << run_log();

    // File > New's settings as it saves them, and the room's model after them.
    project_new_model();
    ASSERT_EQ(save_as("new.prj"), 0) << log.text();
    const std::string fresh = text_of("new.prj");
    const std::string room = read_text_file(std::string(VORODID_FIXTURES) + "/project/one_room.prj");
    const std::string model = "\n0 ! contaminants:\n";
    ASSERT_NE(fresh.find(model), std::string::npos) << fresh;
    ASSERT_NE(room.find(model), std::string::npos);
    write_text_file(prj, fresh.substr(0, fresh.find(model)) + room.substr(room.find(model)));
    ASSERT_EQ(run(), 0) << run_log();
    EXPECT_EQ(run_log().find("WARNING"), std::string::npos) << run_log();
    const SimHeader h = header();
    EXPECT_EQ(h.nzones, 1);
    EXPECT_EQ(h.npaths, 1);

    set([](RunControl& rc) { rc.afrseq = rc.trace.rs = rc.nontrace.rs = 0; });
    ASSERT_EQ(run(), 0) << run_log();
    EXPECT_EQ(run_log().find("WARNING"), std::string::npos) << run_log();
    EXPECT_NE(run_log().find("\nthe linear airflow equations are ordered to reduce fill all the same\n"),
              std::string::npos)
        << run_log();
}

// A run from 24:00 of a day writes what the run from 0:00 of the next writes, byte for byte.
TEST_F(RunControlHouse, StartAt2400IsTheNextDaysMidnight) {
    auto period = [](int32_t date_0, int32_t time_0) {
        return [=](RunControl& rc) {
            rc.sim_af = 1;
            rc.sim_mf = 2;
            rc.date_0 = date_0;
            rc.time_0 = time_0;
            rc.date_1 = 2;
            rc.time_1 = 86400;
        };
    };
    set(period(2, 0));
    ASSERT_EQ(run(), 0) << run_log();
    const std::string from_midnight = read_text_file(dir.file("house.sim"));
    set(period(1, 86400));
    ASSERT_EQ(run(), 0) << run_log();
    EXPECT_TRUE(read_text_file(dir.file("house.sim")) == from_midnight);
}

// What the solver does in its own way gives no WARNING: density varying during a step (which
// the steps follow) gets no line at all, a project without a drawing (the solver saves nothing)
// a plain line at most; the project's reference values that differ from the
// constants the solver takes are named in one plain line.
TEST_F(RunControlHouse, WhatTheSolverDoesItsOwnWayIsNoWarning) {
    auto lines_with = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    };
    const struct {
        const char* what;
        int tsdens, mf;
        float density, g;
        const char* line;  // the one plain line, "" none about the reference values
    } cases[] = {
        {"density varying in a transient contaminant run, default reference values", 1, 2, 1.2041f, 9.8055f,
         "the project's reference values (g = 9.8055 m/s2) are not used: the solver takes g = 9.80665 m/s2 "
         "and the gas constant of dry air 287.055 J/(kg K), and 1.2041 kg/m3 where a fixed air density is "
         "taken\n"},
        {"density varying in a steady run, the solver's own g", 1, 0, 1.2041f, 9.80665f, ""},
        {"both reference values of their own", 0, 0, 1.3f, 9.0f,
         "the project's reference values (air density 1.3 kg/m3, g = 9 m/s2) are not used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set([&](RunControl& rc) {
            rc.tsdens = c.tsdens;
            rc.sim_mf = c.mf;
            ASSERT_GE(rc.rvals_count, 2);
            rc.rvals[0] = c.density;
            rc.rvals[1] = c.g;
        });
        ASSERT_EQ(run(), 0) << run_log();
        const std::string said = run_log();
        EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
        EXPECT_EQ(lines_with(said, "density varying"), 0u) << said;
        EXPECT_EQ(lines_with(said, "reference values"), *c.line ? 1u : 0u) << said;
        if (*c.line) EXPECT_NE(said.find(c.line), std::string::npos) << said;
    }

    // The house with its levels emptied of icons: every record is drawn nowhere.
    std::string text = read_text_file(prj);
    const size_t levels = text.find("2 ! levels plus icon data:"), end = text.find("-999", levels);
    ASSERT_NE(levels, std::string::npos);
    text.replace(
        levels, end - levels,
        "2 ! levels plus icon data:\n! #  refHt   delHt  ni  u  name\n  1   0.000   3.000 0 0 0 Ground\n"
        "!icn col row  #\n  2   3.000   3.000 0 0 0 Upper\n!icn col row  #\n");
    write_text_file(prj, text);
    ASSERT_EQ(run(), 0) << run_log();
    const std::string said = run_log();
    EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
    EXPECT_EQ(lines_with(said, "drawn nowhere"), 1u) << said;
    EXPECT_NE(said.find("drawn nowhere: 5 zones, 10 paths, 2 junctions, 1 duct segment and 1 annotation;"),
              std::string::npos)
        << said;
}

TEST_F(RunControlHouse, AirflowIterationLimitAndLinearMethodsAreFollowed) {
    set([](RunControl& rc) {
        rc.afmaxi = 1;
        rc.afacnvg = 1e-12f;
        rc.afrcnvg = 1e-12f;
    });
    EXPECT_EQ(run(), 2) << run_log();
    EXPECT_NE(run_log().find("airflow not converged"), std::string::npos) << run_log();
    EXPECT_NE(run_log().find("after 1 iterations"), std::string::npos) << run_log();
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));

    // The direct factorisation and conjugate gradients, under-relaxed (SUR) steps and steps by
    // line search, with and without the linear initialization reach the same flows.
    struct Case {
        int afcalc;
        float relax;
        int slae;
        int aflinit;
    };
    const Case cases[] = {{1, 1.0f, 0, 1}, {1, 0.75f, 1, 1}, {0, 0.75f, 0, 1}, {0, 0.5f, 1, 0}, {1, 0.75f, 0, 0}};
    std::vector<float> reference;
    for (const Case& c : cases) {
        set([&](RunControl& rc) {
            rc.afmaxi = 200;
            rc.afcalc = c.afcalc;
            rc.afrelax = c.relax;
            rc.afslae = c.slae;
            rc.aflinit = c.aflinit;
            rc.aflmaxi = 500;
            rc.aflcnvg = 1e-12f;
            rc.afacnvg = 1e-10f;
            rc.afrcnvg = 1e-8f;
        });
        ASSERT_EQ(run(), 0) << run_log();
        const SimHeader h = header();
        std::vector<float> flows;
        for (int32_t r = 0; r < h.npathrec; r++) flows.push_back(flow(0, r));
        if (reference.empty()) reference = flows;
        for (size_t r = 0; r < flows.size(); r++)
            EXPECT_NEAR(flows[r], reference[r], 1e-7)
                << c.afcalc << " " << c.relax << " " << c.slae << " " << c.aflinit << " " << r;
    }
    // SUR's relaxation coefficient outside the dialog's range is refused when the project is
    // read; with the line search it is not used.
    set([](RunControl& rc) {
        rc.afcalc = 1;
        rc.afrelax = 0.4f;
    });
    EXPECT_EQ(run(), 0) << run_log();
    set([](RunControl& rc) { rc.afcalc = 0; });
    const std::string earlier = read_text_file(dir.file("house.sim"));
    EXPECT_EQ(run(), 2);
    EXPECT_NE(run_log().find("Run control: afrelax 0.4 outside 0.5 to 1, in line "), std::string::npos)
        << run_log();
    EXPECT_TRUE(read_text_file(dir.file("house.sim")) == earlier);  // the earlier results stay
}

TEST_F(RunControlHouse, RestartContinuesFromTheDayItHolds) {
    // Day 1 from initial concentrations well above the outdoor air: they fall during the day.
    set([](RunControl& rc) {
        rc.sim_af = 1;
        rc.sim_mf = 2;
        rc.date_0 = 1;
        rc.time_0 = 0;
        rc.date_1 = 2;
        rc.time_1 = 86400;
        for (int32_t i = 1; i <= zone_count; i++)
            if (ZnLst[i] && ZnLst[i]->CC0) ZnLst[i]->CC0[0] = 0.01f;
    });
    ASSERT_EQ(run(), 0) << run_log();
    const float start = conc(1, 0, 0), end_day1 = conc(2, 0, 0), end_day2 = conc(2, 24, 0);
    ASSERT_GT(start, end_day1 * 1.01f);
    ASSERT_GT(end_day1, end_day2);
    // The file holds the ends of days 1 and 2 for this model.
    ASSERT_EQ(open_file(prj), 1);
    int32_t first = 0, last = 0;
    ASSERT_EQ(restart_header_read_file(dir.file("house.rst").c_str(), &first, &last), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);

    // Day 3 from the end of day 1 would leave day 2 out: refused.
    set([](RunControl& rc) {
        rc.date_0 = rc.date_1 = 3;
        rc.restart = 1;
        rc.rstdate = 1;
    });
    EXPECT_EQ(run(), 2);
    EXPECT_NE(run_log().find("error: a run restarted from the end of day 1 starts on day 2 at 0 s, not on day 3 at 0 s"),
              std::string::npos)
        << run_log();
    // Day 2 restarted from the end of day 1: its first step holds day 1's last concentrations.
    set([](RunControl& rc) { rc.date_0 = rc.date_1 = 2; });
    ASSERT_EQ(run(), 0) << run_log();
    EXPECT_NE(run_log().find("restart from the end of day 1"), std::string::npos);
    EXPECT_FLOAT_EQ(conc(2, 0, 0), end_day1);
    // The new file holds day 2 only: a restart from day 1 is refused.
    EXPECT_EQ(run(), 2);
    EXPECT_NE(run_log().find("the restart file " + dir.file("house.rst") + " does not hold day 1"), std::string::npos)
        << run_log();
    // Without the restart, day 3 begins from the initial concentrations again.
    set([](RunControl& rc) {
        rc.restart = 0;
        rc.date_0 = rc.date_1 = 3;
    });
    ASSERT_EQ(run(), 0) << run_log();
    EXPECT_FLOAT_EQ(conc(3, 0, 0), start);
    // A steady run writes no day's state: the restart file there stays.
    const std::string rst = read_text_file(dir.file("house.rst"));
    set([](RunControl& rc) {
        rc.sim_af = 0;
        rc.sim_mf = 1;
    });
    ASSERT_EQ(run(), 0) << run_log();
    EXPECT_TRUE(read_text_file(dir.file("house.rst")) == rst);
}



}  // namespace

namespace {

// The run control's settings with a trace and a non-trace species: the WARNING that the trace
// species are solved with the non-trace solver's settings comes only where the trace solver
// asks for what would give other results (another method, or other limits of an iterative
// one), not for the settings the editor gives both alike, another integration factor (each
// kind takes its own) or another order of the equations; an iterative method of either
// solver in use is named as not used.
TEST_F(RunControlHouse, TheTraceSolversSettingsWarnOnlyWhereTheyWouldChangeTheResults) {
    ASSERT_EQ(open_file(prj), 1) << log.text();
    Species trace{}, nontrace{};
    nontrace.nontrace = 1;
    Species* both[] = {&trace, &nontrace};
    Species** kept = Ctm;
    const int32_t count = ctm_count;
    Ctm = both;
    ctm_count = 2;
    run_control.sim_mf = 2;
    // The settings' lines in the log.
    auto warnings = [] {
        std::string text;
        std::FILE* f = std::tmpfile();
        if (!f) return text;
        solver_settings_warn(f);
        std::rewind(f);
        char b[512];
        while (std::fgets(b, sizeof b, f)) text += b;
        std::fclose(f);
        return text;
    };
    const ContaminantSolver editor = run_control.nontrace;
    const struct {
        const char* what;
        void (*change)(ContaminantSolver& trace);
        bool differ, iterative;
    } cases[] = {
        {"as the editor sets both", [](ContaminantSolver&) {}, false, false},
        {"another integration factor", [](ContaminantSolver& t) { t.gamma = 0.5f; }, false, false},
        {"another order of the equations", [](ContaminantSolver& t) { t.rs = 0; }, false, false},
        {"other limits of a direct method", [](ContaminantSolver& t) {
             t.relcnvg = 1e-3f;
             t.maxi = 5;
             t.relax = 1.5f;
         },
         false, false},
        {"LU for skyline, both direct", [](ContaminantSolver& t) { t.slae = 3; }, false, false},
        {"an iterative method", [](ContaminantSolver& t) { t.slae = 1; }, true, true},
        {"SOR", [](ContaminantSolver& t) { t.slae = 2; }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run_control.nontrace = run_control.trace = editor;
        c.change(run_control.trace);
        const std::string text = warnings();
        EXPECT_EQ(text.find("WARNING: the trace species are solved with the non-trace solver's settings") !=
                      std::string::npos,
                  c.differ)
            << text;
        EXPECT_EQ(text.find("WARNING: the contaminant solver's iterative method is not used") != std::string::npos,
                  c.iterative)
            << text;
    }
    // Both iterative alike: the method is named, the trace species' settings are the same.
    run_control.nontrace.slae = run_control.trace.slae = 1;
    std::string text = warnings();
    EXPECT_EQ(text.find("trace species are solved"), std::string::npos) << text;
    EXPECT_NE(text.find("iterative method is not used"), std::string::npos) << text;
    // Both iterative, the trace one to another tolerance.
    run_control.trace.relcnvg = 1e-3f;
    text = warnings();
    EXPECT_NE(text.find("trace species are solved"), std::string::npos) << text;
    Ctm = kept;
    ctm_count = count;
}

// The density relaxation factor of a run whose density varies during the step lies above 0 and
// at most 1; another is refused with what is allowed, before anything is written.
TEST_F(RunControlHouse, ADensityRelaxationFactorOutsideItsRangeIsRefusedWithTheRangeAllowed) {
    ASSERT_EQ(run(), 0) << run_log();
    const std::string earlier = read_text_file(dir.file("house.sim"));
    for (float relax : {0.0f, -0.25f, 1.5f}) {
        SCOPED_TRACE(relax);
        set([relax](RunControl& rc) {
            rc.tsdens = 1;
            rc.tsrelax = relax;
        });
        EXPECT_EQ(run(), 2);
        char expected[128];
        std::snprintf(expected, sizeof expected,
                      "error: density relaxation coefficient %g refused: it must be above 0 and at most 1\n",
                      (double)relax);
        EXPECT_NE(run_log().find(expected), std::string::npos) << run_log();
        EXPECT_TRUE(read_text_file(dir.file("house.sim")) == earlier);
    }
    for (float relax : {1.0f, 0.01f}) {
        SCOPED_TRACE(relax);
        set([relax](RunControl& rc) {
            rc.tsdens = 1;
            rc.tsrelax = relax;
        });
        EXPECT_EQ(run(), 0) << run_log();
    }
}

}  // namespace
