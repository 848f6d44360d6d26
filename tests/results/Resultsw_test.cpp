// Results on the ZaroreDaz without a window: the arrow lines and limit marks, the time steps
// of files our solver writes (a run from noon over three days), the step time text, and the
// run procedure's rules (input files, size question, the solver's command line and exit codes).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "FifoPath.h"
#include "TestSupport.h"
#include "shell/AppState.h"
#include "shell/Config.h"
#include "core/MsgBox.h"
#include "model/Paths.h"
#include "model/ValuesFile.h"
#include "project/PrjWorld.h"
#include "model/RunControl.h"
#include "results/ui/Resultsw.h"
#include "results/Exposres.h"
#include "results/SimFile.h"
#include "results/SimRun.h"
#include "schedules/WindPressure.h"
#include "solver/Solver.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/Layers.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Arrows

ResultArrow arrow(int direction, float dP, float flow0, float flow1 = 0) {
    ResultArrow a{};
    a.row = 10;
    a.col = 10;
    a.direction = (int16_t)direction;
    a.dP = dP;
    a.flow0 = flow0;
    a.flow1 = flow1;
    return a;
}

TEST(ResultArrows, LinesFollowTheValueTheDirectionAndTheSetting) {
    struct Case {
        const char* what;
        ResultArrow a;
        int cell, lines_setting;
        int count;
        ArrowLine first;
    };
    // Cell 8: pen 2, offset 3, anchor (83, 83); cell 4: pen 2, offset 1, anchor (41, 41).
    const Case cases[] = {
        {"flow of the run maximum, right: 81 pixels", arrow(2, 0, 0.5f), 8, 1, 1, {1, 85, 83, 166, 83}},
        {"negative flow on orientation 2 goes left", arrow(2, 0, -0.5f), 8, 1, 1, {1, 2, 85, 83, 85}},
        {"negative flow on orientation 5 goes right", arrow(5, 0, -0.5f), 8, 1, 1, {1, 85, 83, 166, 83}},
        {"pressure up, beside the flow", arrow(1, 20, 0.5f), 8, 1, 2, {0, 85, 43, 85, 83}},
        {"setting 0 draws only flows", arrow(1, 20, 0.5f), 8, 0, 1, {1, 83, 2, 83, 83}},
        {"setting 2 draws only pressures", arrow(1, 20, 0.5f), 8, 2, 1, {0, 85, 43, 85, 83}},
        {"flow down of half the maximum", arrow(4, 0, 0.25f), 8, 1, 1, {1, 85, 85, 85, 125}},
        {"flow1 at cell 4 is twice flow0", arrow(2, 0, 0, 0.5f), 4, 1, 1, {1, 43, 41, 124, 41}},
        {"flow0 at cell 4", arrow(2, 0, 0.5f), 4, 1, 1, {1, 43, 41, 83, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrowLine out[3];
        const int n = results_arrow_lines(c.a, c.cell, 0, 0, 400, 400, c.lines_setting, 40.0f, 0.5f, out);
        ASSERT_EQ(n, c.count);
        EXPECT_EQ(out[0].pen, c.first.pen);
        EXPECT_EQ(out[0].x1, c.first.x1);
        EXPECT_EQ(out[0].y1, c.first.y1);
        EXPECT_EQ(out[0].x2, c.first.x2);
        EXPECT_EQ(out[0].y2, c.first.y2);
    }
}

TEST(ResultArrows, LinesAreClippedAndArrowsOutsideTheViewAreNotDrawn) {
    ArrowLine out[3];
    // Left of the view: the anchor is off the area.
    EXPECT_EQ(results_arrow_lines(arrow(2, 0, 0.5f), 8, 0, 20, 400, 400, 1, 40, 0.5f, out), 0);
    // A long line to the right stops at the area's right limit.
    ASSERT_EQ(results_arrow_lines(arrow(2, 0, 0.5f), 8, 0, 0, 120, 400, 1, 40, 0.5f, out), 1);
    EXPECT_EQ(out[0].x2, 116);
    // Upward past the top stops at 0.
    ASSERT_EQ(results_arrow_lines(arrow(1, 0, 0.5f), 8, 5, 0, 400, 400, 1, 40, 0.5f, out), 1);
    EXPECT_EQ(out[0].y1, 0);
    // A zero value draws nothing.
    EXPECT_EQ(results_arrow_lines(arrow(1, 0, 0), 8, 0, 0, 400, 400, 1, 40, 0.5f, out), 0);
}

TEST(ResultArrows, PenByCellSize) {
    struct Case {
        int cell, width, extra, offset;
    } cases[] = {{1, 1, 1, -1}, {2, 1, 1, 0}, {3, 1, 1, 0},  {4, 2, 1, 1},
                 {5, 2, 1, 2},  {8, 2, 1, 3}, {12, 2, 1, 3}, {16, 4, 2, 6}};
    for (const Case& c : cases) {
        const ArrowPen p = results_arrow_pen(c.cell);
        EXPECT_EQ(p.width, c.width) << c.cell;
        EXPECT_EQ(p.extra, c.extra) << c.cell;
        EXPECT_EQ(p.offset, c.offset) << c.cell;
    }
}

TEST(ResultArrows, FillMarksResultsOutsideThePathLimits) {
    FlowPath path{};
    path.orientation = 5;
    struct Case {
        uint16_t flags;
        float Xmax, Xmin;
        SimPathRecord r;
        int16_t out;
    } cases[] = {
        {PATH_FLOW_LIMITS, 0.1f, -0.1f, {1, 50, 0.2f, 0}, 1},
        {PATH_FLOW_LIMITS, 0.1f, -0.1f, {1, 50, 0.05f, 0}, 0},
        {PATH_FLOW_LIMITS, 0.1f, -0.1f, {1, 50, 0.05f, -0.3f}, 1},
        {PATH_PRESSURE_LIMITS, 10, -10, {1, 50, 0.2f, 0}, 1},
        {PATH_PRESSURE_LIMITS, 10, -10, {1, -5, 0.2f, 0}, 0},
        {0, 0, 0, {1, 50, 0.2f, 0}, 0},
    };
    for (const Case& c : cases) {
        path.flags = c.flags;
        path.Xmax = c.Xmax;
        path.Xmin = c.Xmin;
        ResultArrow a{};
        results_arrow_fill(&c.r, &a, &path);
        EXPECT_EQ(a.out_of_limits, c.out) << c.flags << " " << c.r.dP << " " << c.r.flow0;
        EXPECT_EQ(a.direction, 5);
        EXPECT_FLOAT_EQ(a.flow0, c.r.flow0);
    }
    ResultArrow a{};
    a.direction = 3;
    const SimPathRecord r{1, 9, 9, 0};
    results_arrow_fill(&r, &a, nullptr);
    EXPECT_EQ(a.direction, 3);
    EXPECT_EQ(a.out_of_limits, 0);
}

// ---------------------------------------------------------------------------------------------
// Time steps on files our solver writes

struct ResultSteps : ProjectWorld {
    std::string prj;
    FatalGuard fatal;

    void SetUp() override {
        ProjectWorld::SetUp();
        prj = dir.file("house.prj");
        std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
        // Noon of Jan01 to the end of Jan03, hourly.
        const std::string period = "Jan01 00:00:00  Jan01 24:00:00";
        const size_t at = text.find(period);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, period.size(), "Jan01 12:00:00  Jan03 24:00:00");
        write_text_file(prj, text);
        std::snprintf(project_name, sizeof project_name, "house");
        std::snprintf(project_dir, sizeof project_dir, "%s/", dir.path.string().c_str());
        project_drive[0] = '\0';
        results_step_count = 5;
        ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
        auto t = std::filesystem::last_write_time(dir.file("house.sim"));
        std::filesystem::last_write_time(prj, t - std::chrono::hours(1));
        ASSERT_EQ(open_file(prj), 1) << log.text();
        ASSERT_EQ(sim_file_open("house", 1), 0) << log.text();
    }
    void TearDown() override {
        sim_file_close();
        config_reset();
        ProjectWorld::TearDown();
    }
    static int32_t now() { return results_step_times[results_ti]; }
};

TEST_F(ResultSteps, StepsCrossDaysOnceAndStopAtThePeriodsEnds) {
    EXPECT_EQ(results_day, 1);
    EXPECT_EQ(results_day_steps, 12);
    EXPECT_EQ(now(), 12 * 3600);
    EXPECT_EQ(results_step_back(), 0);  // the period's start
    EXPECT_EQ(results_ti, 0);
    EXPECT_EQ(results_day_end(), 1);
    EXPECT_EQ(now(), 86400);
    EXPECT_EQ(results_step_forward(), 1);  // 24:00 of day 1 is 00:00 of day 2
    EXPECT_EQ(results_day, 2);
    EXPECT_EQ(now(), 3600);
    EXPECT_EQ(results_step_back(), 1);
    EXPECT_EQ(results_step_back(), 1);
    EXPECT_EQ(results_day, 1);
    EXPECT_EQ(now(), 23 * 3600);
    EXPECT_EQ(results_day_end(), 1);
    EXPECT_EQ(results_day_end(), 1);  // at the day's last step: the next day's last
    EXPECT_EQ(results_day, 2);
    EXPECT_EQ(now(), 86400);
    EXPECT_EQ(results_day_start(), 1);
    EXPECT_EQ(now(), 0);
    EXPECT_EQ(results_day_start(), 1);  // at step 0: step 0 of the day before
    EXPECT_EQ(results_day, 1);
    EXPECT_EQ(now(), 12 * 3600);
    EXPECT_EQ(results_day_start(), 0);
    ASSERT_EQ(results_goto(3, 86400), 1);
    EXPECT_EQ(results_step_forward(), 0);  // the period's end
    EXPECT_EQ(results_day, 3);
    EXPECT_EQ(now(), 86400);
    EXPECT_EQ(results_goto(4, 0), 0);
    EXPECT_EQ(results_day, 3);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(ResultSteps, JumpsAndGoToFromANoonStart) {
    results_ti = 10;  // 22:00
    ASSERT_EQ(results_step_n(1), 1);
    EXPECT_EQ(results_day, 2);
    EXPECT_EQ(results_ti, 3);
    EXPECT_EQ(now(), 3 * 3600);
    ASSERT_EQ(results_step_n(0), 1);  // back over the boundary: 22:00 of day 1
    EXPECT_EQ(results_day, 1);
    EXPECT_EQ(now(), 22 * 3600);
    ASSERT_EQ(results_goto(1, 15 * 3600), 1);
    EXPECT_EQ(results_ti, 3);
    ASSERT_EQ(results_goto(2, 15 * 3600), 1);
    EXPECT_EQ(results_ti, 15);
    // A jump from day 1's start back beyond the period is refused and changes nothing.
    ASSERT_EQ(results_goto(1, 12 * 3600), 1);
    EXPECT_EQ(results_step_n(0), 0);
    EXPECT_EQ(results_ti, 0);
    // A jump longer than a day stops at the adjacent day's last step.
    results_step_count = 40;
    EXPECT_EQ(results_step_n(1), 1);
    EXPECT_EQ(results_day, 2);
    EXPECT_EQ(results_ti, 24);
}

TEST_F(ResultSteps, ArrowsOfTheLevelAndTheStepLoaded) {
    sim_file_close();
    results_arrow_size = sizeof(ResultArrow);
    ASSERT_EQ(sim_file_open("house", 1), 0);
    ASSERT_TRUE(results_arrows);
    terminal_orientations_update();  // as the building check before a run
    results_ti = 6;
    results_step_load();
    const int32_t n = results_collect_arrows();
    EXPECT_GT(n, 0);
    const ResultArrow* a = static_cast<const ResultArrow*>(results_arrows);
    int terminals = 0;
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_GE(a[i].direction, 1);
        EXPECT_LE(a[i].direction, 6);
        const int32_t duct = duct_layer[a[i].row][a[i].col];
        if (duct >= CELL_TERMINAL && duct <= CELL_TERMINAL_DOWN) {
            terminals++;
            EXPECT_EQ(a[i].dP, 0.0f);  // terminals show flows only
            EXPECT_NE(a[i].flow0, 0.0f);
        }
    }
    EXPECT_EQ(terminals, 2);
    SimTimeRecord t;
    std::memcpy(&t, results_time_record, sizeof t);
    EXPECT_EQ(t.time, 18 * 3600);
    results_arrow_size = 0;
}

// Results Mode entered straight from the Wind Pressure view releases the WPC records that view
// loaded, so that the view reads the file again the next time.
TEST_F(ResultSteps, ResultsModeFromTheWindViewReleasesTheWpcRecords) {
    sim_file_close();
    wpc_loaded.records.resize(3);
    wpc_current = 2;
    wpc_use_pressures = 1;
    view_mode = VIEW_WIND_PRESSURE;
    results_available = 1;
    data_changed = 0;
    ASSERT_EQ(results_mode_enter(), 1) << log.text();
    EXPECT_EQ(view_mode, VIEW_RESULTS);
    EXPECT_TRUE(wpc_loaded.records.empty());
    EXPECT_EQ(wpc_current, 0);
    view_mode = VIEW_NORMAL;
}

// A results or exposure file that is not a plain file (a FIFO, a folder) is refused at once, as
// no file: Results Mode says once that no results are available.
TEST_F(ResultSteps, ResultsAndExposureFilesThatAreNotPlainFilesAreRefusedAtOnce) {
    sim_file_close();
    ASSERT_EQ(read_ebw_header("house"), 0);
    enum Kind { RUN, NONE, FIFO, FOLDER };  // RUN: the file as the run wrote it
    const struct {
        const char* what;
        Kind sim, ebw;
    } cases[] = {
        {"results file a FIFO", FIFO, RUN},
        {"results file a folder", FOLDER, RUN},
        {"exposure file a FIFO, no results file", NONE, FIFO},
        {"both FIFOs", FIFO, FIFO},
    };
    const std::string sim = dir.file("house.sim"), ebw = dir.file("house.ebw");
    std::filesystem::copy_file(sim, dir.file("run.sim"));
    std::filesystem::copy_file(ebw, dir.file("run.ebw"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> fifos;
        std::vector<std::unique_ptr<FifoAt>> made;
        for (auto [path, kind, run] : {std::make_tuple(sim, c.sim, "run.sim"), std::make_tuple(ebw, c.ebw, "run.ebw")}) {
            std::filesystem::remove_all(path);
            if (kind == RUN) std::filesystem::copy_file(dir.file(run), path);
            if (kind == FOLDER) {
                ASSERT_TRUE(std::filesystem::create_directory(path));
            }
            if (kind == FIFO) {
                made.push_back(std::make_unique<FifoAt>(path));
                ASSERT_TRUE(made.back()->made);
                fifos.push_back(path);
            }
        }
        message_box_reset();
        message_box_set_unattended(true);
        view_mode = VIEW_NORMAL;
        results_available = 0;
        data_changed = 1;
        int entered = -1, opened = -1;
        EXPECT_FALSE(fifo_waited(fifos, [&] {
            opened = sim_file_open("house", 1);
            entered = results_mode_enter();
        }));
        message_box_set_unattended(false);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(entered, 0);
        EXPECT_EQ(view_mode, VIEW_NORMAL);
        ASSERT_EQ(message_box_history().size(), 1u);
        EXPECT_EQ(message_box_history()[0].text, "ZaroreDaz results not available.");
    }
    data_changed = 0;
}

TEST(ResultTime, TextOfTheStatusBar) {
    char text[64];
    results_time_text(text, sizeof text, 1, 0);
    EXPECT_STREQ(text, "Jan01/00:00:00 ");
    results_time_text(text, sizeof text, 100, 86400);
    EXPECT_STREQ(text, "Apr10/24:00:00 ");
    results_time_text(text, sizeof text, 365, 3661);
    EXPECT_STREQ(text, "Dec31/01:01:01 ");
}

// ---------------------------------------------------------------------------------------------
// The run procedure's rules

TEST(SolverLaunch, CommandLineQuotesBothPaths) {
    char line[128];
    ASSERT_EQ(solver_command_line(line, sizeof line, "C:\\Program Files\\V\\DEDUVAV2.exe",
                                  "D:\\my house\\h.prj", 1),
              0);
    EXPECT_STREQ(line, "\"C:\\Program Files\\V\\DEDUVAV2.exe\" \"D:\\my house\\h.prj\" -d");
    ASSERT_EQ(solver_command_line(line, sizeof line, "C:\\V\\DEDUVAV2.exe", "h.prj", 0), 0);
    EXPECT_STREQ(line, "\"C:\\V\\DEDUVAV2.exe\" \"h.prj\" -w");
    // Too long: nothing to start.
    char small[16];
    EXPECT_EQ(solver_command_line(small, sizeof small, "C:\\V\\DEDUVAV2.exe", "h.prj", 0), 1);
    EXPECT_STREQ(small, "");
}

TEST(SolverLaunch, ExitCodes) {
    ReporterReset reporter;
    LogCapture log;
    struct Case {
        uint32_t code;
        const char* text;  // "" none
    } cases[] = {
        {0, ""},
        {1, "DUDOVID.EXE: simulation terminated by user."},
        {2, "DUDOVID.EXE: simulation terminated abnormally."},
        {0xFFFFFFFFu, "DUDOVID.EXE: simulation terminated abnormally."},
    };
    for (const Case& c : cases) {
        const std::string before = log.text();
        solver_exit_report(c.code);
        const std::string added = log.text().substr(before.size());
        if (*c.text)
            EXPECT_NE(added.find(c.text), std::string::npos) << c.code << ": " << added;
        else
            EXPECT_TRUE(added.empty()) << added;
    }
    // Only the abnormal ends count as errors.
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 2);
}

TEST(SimulationRun, SizeQuestionFromFourGigabytes) {
    EXPECT_TRUE(4096.0f >= SIMFILE_SIZE_QUESTION_MB);
    EXPECT_FALSE(4095.9f >= SIMFILE_SIZE_QUESTION_MB);
    char text[256];
    simulation_size_question(text, sizeof text, 5000.0f);
    EXPECT_STREQ(
        text,
        "The size of the simfile will be: 5000 Megabytes. Windows 98 is unable to handle sim files which "
        "are that large. Do you want to run the simulation?");
}

struct InputFiles : ProjectWorld {};

TEST_F(InputFiles, EachFileIsCheckedOnlyWhenTheRunReadsIt) {
    struct Case {
        const char* what;
        int sim_af, sim_mf;
        const char* weather;                               // "" null, "missing", "empty", "good"
        const char* contaminant;                           // likewise
        int32_t cvf_first, cvf_last, dvf_first, dvf_last;  // 0: no file
        const char* message;                               // "" passes
    };
    const Case cases[] = {
        {"steady airflow skips the weather file", 0, 0, "missing", "", 0, 0, 0, 0, ""},
        {"transient airflow: missing weather file", 1, 0, "missing", "", 0, 0, 0, 0,
         "The weather file path given is not valid."},
        {"transient airflow: empty weather file", 1, 0, "empty", "", 0, 0, 0, 0,
         "The weather file header is not valid."},
        {"transient airflow: good weather file", 1, 0, "good", "", 0, 0, 0, 0, ""},
        {"steady contaminants skip the contaminant file", 0, 1, "", "missing", 0, 0, 0, 0, ""},
        {"transient contaminants: missing file", 0, 2, "", "missing", 0, 0, 0, 0,
         "The contaminant file path given is not valid."},
        {"cyclic contaminants: empty file", 0, 3, "", "empty", 0, 0, 0, 0,
         "The contaminant file header is not valid."},
        {"CVF from day 10", 1, 0, "", "", 10, 200, 0, 0, "CVF does not include entire simulation period"},
        {"CVF covering", 1, 0, "", "", 1, 365, 0, 0, ""},
        {"CVF with a steady run", 0, 1, "", "", 10, 200, 0, 0, ""},
        {"DVF ending early", 0, 2, "", "", 0, 0, 1, 20, "DVF does not include entire simulation period"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        error_report(ERR_COUNT_RESET, "", 0, "");
        const std::string before = log.text();
        run_control.sim_af = c.sim_af;
        run_control.sim_mf = c.sim_mf;
        run_control.date_0 = 1;
        run_control.date_1 = 31;
        auto place = [&](char* path, const char* kind, const char* name) {
            if (!*kind) {
                std::snprintf(path, PROJECT_PATH_SIZE, "null");
                return;
            }
            const std::string p = dir.file(name);
            std::filesystem::remove(p);
            if (std::strcmp(kind, "empty") == 0) write_text_file(p, "\n  \n");
            if (std::strcmp(kind, "good") == 0)
                write_text_file(p, "WeatherFile VorodiD 2.0\nA year of weather\n1/1 12/31\n");
            std::snprintf(path, PROJECT_PATH_SIZE, "%s", p.c_str());
        };
        place(weather_file, c.weather, "w.wth");
        place(contaminant_file, c.contaminant, "c.ctm");
        cvf_info.count = c.cvf_first ? 1 : 0;
        cvf_info.start_day = c.cvf_first ? c.cvf_first : 1;
        cvf_info.end_day = c.cvf_last ? c.cvf_last : 1;
        dvf_info.count = c.dvf_first ? 1 : 0;
        dvf_info.start_day = c.dvf_first ? c.dvf_first : 1;
        dvf_info.end_day = c.dvf_last ? c.dvf_last : 1;
        const int stopped = simulation_files_check();
        const std::string added = log.text().substr(before.size());
        if (*c.message) {
            EXPECT_EQ(stopped, 1);
            EXPECT_NE(added.find(c.message), std::string::npos) << added;
        } else {
            EXPECT_EQ(stopped, 0) << added;
        }
    }
    cvf_info.count = dvf_info.count = 0;
}

TEST_F(InputFiles, ANamedWpcFileMustExist) {
    std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "null");
    EXPECT_EQ(simulation_wpc_check(), 0);
    std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "%s", dir.file("gone.wpc").c_str());
    EXPECT_EQ(simulation_wpc_check(), 1);
    EXPECT_TRUE(logged("WPC file not found."));
    write_text_file(dir.file("gone.wpc"), "x\n");
    EXPECT_EQ(simulation_wpc_check(), 0);
}

// A WPC path at which stands no plain file (a FIFO, a folder) is refused at once, never waited
// on; a link to a WPC file is that file.
TEST_F(InputFiles, AWpcPathThatIsNotAPlainFileIsRefused) {
    const std::string wpc = dir.file("site.wpc");
    write_text_file(wpc, "x\n");
    const SymlinkAt link(wpc, dir.file("link.wpc"));
    ASSERT_TRUE(link.made);
    std::filesystem::create_directory(dir.file("folder.wpc"));
    FifoAt fifo(dir.file("fifo.wpc"));
    ASSERT_TRUE(fifo.made);
    struct Case {
        const char* name;
        int refused;
    };
    const Case cases[] = {{"fifo.wpc", 1}, {"folder.wpc", 1}, {"link.wpc", 0}, {"site.wpc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "%s", dir.file(c.name).c_str());
        const std::string before = log.text();
        int refused = -1;
        EXPECT_FALSE(fifo_waited({fifo.path}, [&] { refused = simulation_wpc_check(); }));
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(log.text().substr(before.size()).find("WPC file not found.") != std::string::npos,
                  c.refused == 1);
    }
    std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "null");
}

}  // namespace
