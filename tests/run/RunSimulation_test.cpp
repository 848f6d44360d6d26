// Run Simulation on the real main window with the sample house in a folder with a blank: the
// check, the save, our solver beside the program, Results Mode with its arrows and status
// texts, the time steps and Go To Date/Time; the solver's faults and damaged results files
// reach their messages and the program keeps running; a failed save runs nothing.
#include "app/FileWindow.h"
// After the test support that FileWindow.h brings.
#include "WindowShot.h"
#include "WindowSupport.h"

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "VORODID.h"
#include "app/Commands.h"
#include "core/FileLock.h"
#include "model/Paths.h"
#include "results/ui/Resultsw.h"
#include "results/ui/SimWindow.h"
#include "results/SimFile.h"
#include "core/BmpFile.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "core/Palette.h"
#include "shell/StatusText.h"

namespace {

// The scratch files a run writes its files and its log through.
const char* const SCRATCH[] = {".sim.tmp", ".rst.tmp", ".rpt.tmp", ".ebw.tmp", ".bal.tmp", ".log.tmp"};

struct RunWindow : FileWindow {
    std::string folder, prj;

    void SetUp() override {
        FileWindow::SetUp();
        solver_beside_test_program();
        folder = dir.file("my house");
        std::filesystem::create_directories(folder);
        prj = folder + "\\house.prj";
        std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj", prj);
        error_mode = 2;
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }
    void TearDown() override {
        results_mode_leave();
        error_mode = 0;
        FileWindow::TearDown();
    }
    void open_house() {
        file_dialog_answers().push_back(prj);
        command(IDM_OPEN_PROJECT);
        ASSERT_STREQ(project_name, "house");
        message_box_history().clear();
    }
    bool exists(const std::string& ext) { return std::filesystem::exists(folder + "\\house" + ext); }
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const ShownBox& b : message_box_history()) out.push_back(b.text);
        return out;
    }
    static bool shown(const std::vector<std::string>& texts, const std::string& what) {
        for (const std::string& t : texts)
            if (t.find(what) != std::string::npos) return true;
        return false;
    }
    // The first path icon of the current level.
    static bool path_cell(int32_t* row, int32_t* col) {
        for (int32_t r = 0; r < grid_rows; ++r)
            for (int32_t c = 0; c < grid_cols; ++c) {
                const int32_t n = object_layer[r][c];
                if (n > 0 && icon_layer[r][c] >= 23 && icon_layer[r][c] <= 31 && PthLst[n]) {
                    *row = r;
                    *col = c;
                    return true;
                }
            }
        return false;
    }
};

TEST_F(RunWindow, TheSampleHouseRunsAndShowsItsResults) {
    open_house();
    command(IDM_RUN_SIMULATION);
    EXPECT_TRUE(boxes().empty()) << (boxes().empty() ? "" : boxes()[0]) << log.text();
    EXPECT_TRUE(exists(".sim"));
    EXPECT_TRUE(exists(".log"));
    EXPECT_EQ(check_window, nullptr);
    EXPECT_EQ(results_available, 1);
    ASSERT_EQ(view_mode, VIEW_RESULTS);
    ASSERT_NE(sim_fd, -1);
    EXPECT_NE(log.text().find("Time to check/save/simulate:"), std::string::npos);
    EXPECT_EQ(status_text(1), "Jan01/00:00:00 ");
    EXPECT_EQ(project_modified, 0);

    // Arrows of the level: their lines drawn in the flow colour.
    const int32_t count = results_collect_arrows();
    ASSERT_GT(count, 0);
    const ResultArrow* arrows = static_cast<const ResultArrow*>(results_arrows);
    int drawn = 0;
    HDC screen = GetDC(zaroredaz_window);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, view_cols * cell_size, view_rows * cell_size);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, view_cols * cell_size, view_rows * cell_size, WHITENESS);
    results_arrows_paint(dc);
    for (int32_t i = 0; i < count; ++i) {
        ArrowLine lines[3];
        const int n = results_arrow_lines(arrows[i], cell_size, view_row, view_col, view_cols * cell_size,
                                          view_rows * cell_size, result_lines, results_max_value,
                                          results_max_flow, lines);
        for (int k = 0; k < n; ++k) {
            const ArrowLine& l = lines[k];
            if (l.pen != 1 || (l.x1 == l.x2 && l.y1 == l.y2)) continue;
            EXPECT_EQ(GetPixel(dc, l.x1, l.y1), (COLORREF)palette_color(color_flow_results)) << i;
            drawn++;
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(zaroredaz_window, screen);
    EXPECT_GT(drawn, 0);
    // And the window paints them.
    InvalidateRect(zaroredaz_window, nullptr, FALSE);
    UpdateWindow(zaroredaz_window);

    // The status text of a path shows the step's flow, not its model data.
    int32_t row = 0, col = 0;
    ASSERT_TRUE(path_cell(&row, &col));
    const FlowPath* p = PthLst[object_layer[row][col]];
    cursor_row = row;
    cursor_col = col;
    sketch_status_update();
    const std::string text = status_text(0);
    char flow[64];
    status_flow_text(flow, sizeof flow, p->orientation, results_path_flows[p->sim_path].flow0);
    EXPECT_NE(text.find(" Path("), std::string::npos) << text;
    EXPECT_NE(text.find(flow), std::string::npos) << text << " / " << flow;
    EXPECT_EQ(text.find("Mult"), std::string::npos) << text;

    // Time steps: End and Home, the day's ends, and Go To Date/Time.
    command(IDM_NEXT_STEP);
    EXPECT_EQ(results_ti, 1);
    EXPECT_EQ(status_text(1), "Jan01/01:00:00 ");
    command(IDM_PREVIOUS_STEP);
    EXPECT_EQ(status_text(1), "Jan01/00:00:00 ");
    command(IDM_PREVIOUS_STEP);  // the start of the period
    EXPECT_EQ(results_ti, 0);
    EXPECT_EQ(status_text(1), "Jan01/00:00:00 ");
    command(IDM_LAST_STEP);
    EXPECT_EQ(results_ti, 24);
    EXPECT_EQ(status_text(1), "Jan01/24:00:00 ");
    command(IDM_NEXT_STEP);  // the end of the period
    EXPECT_EQ(results_ti, 24);
    command(IDM_JUMP_BACK);
    EXPECT_EQ(results_ti, 24 - results_step_count);
    command(IDM_FIRST_STEP);
    EXPECT_EQ(status_text(1), "Jan01/00:00:00 ");
    dialog_actions().push_back([](HWND d) {
        EXPECT_EQ(dialog_text(d, IDC_GOTO_HOUR), "00");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_GOTO_FROM_MONTH)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_GOTO_MONTH)));  // a one-day period
        EXPECT_EQ(dialog_text(d, IDC_GOTO_TO_HOUR), "24");
        dialog_type(d, IDC_GOTO_HOUR, "15");
        dialog_click(d, IDOK);
    });
    command(IDM_GO_TO_DATE);
    ASSERT_EQ(dialogs_met().size(), 1u);
    EXPECT_EQ(dialogs_met()[0], "Go To Date/Time");
    EXPECT_EQ(results_ti, 15);
    EXPECT_EQ(status_text(1), "Jan01/15:00:00 ");
    // it opens on the step shown
    dialog_actions().push_back([](HWND d) {
        EXPECT_EQ(dialog_text(d, IDC_GOTO_HOUR), "15");
        EXPECT_EQ(dialog_text(d, IDC_GOTO_MINUTE), "00");
        dialog_click(d, IDCANCEL);
    });
    command(IDM_GO_TO_DATE);
    EXPECT_EQ(results_ti, 15);
    EXPECT_EQ(errors(), 0) << log.text();

    // Results Mode again leaves it.
    command(IDM_RESULTS_MODE);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(sim_fd, -1);
    EXPECT_EQ(status_text(1), "Col " + std::to_string(cursor_col) + ", Row " + std::to_string(cursor_row));
}

TEST_F(RunWindow, AChangedModelIsCheckedAgainBeforeResultsMode) {
    open_house();
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(view_mode, VIEW_RESULTS);
    command(IDM_NORMAL_MODE);
    ASSERT_EQ(view_mode, VIEW_NORMAL);
    // Changed, but the results still fit the renumbered model.
    data_changed = 1;
    command(IDM_RESULTS_MODE);
    EXPECT_EQ(view_mode, VIEW_RESULTS);
    EXPECT_TRUE(boxes().empty());
    command(IDM_NORMAL_MODE);
    // Changed, and the results file is gone.
    std::filesystem::remove(folder + "\\house.sim");
    data_changed = 1;
    command(IDM_RESULTS_MODE);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(results_available, 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "ZaroreDaz results not available.");
    EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
    // Without results nothing more is said.
    command(IDM_RESULTS_MODE);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(RunWindow, TheBitmapOfTheGridShowsTheArrows) {
    open_house();
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(view_mode, VIEW_RESULTS);
    const std::string target = dir.file("results.bmp");
    file_dialog_answers().push_back(target);
    message_box_script({ANSWER_YES});
    command(IDM_SAVE_BITMAP);
    std::ifstream in(target, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 54u);
    BmpInfoHeader h;
    std::memcpy(&h, bytes.data() + 14, sizeof h);
    BmpLayout l;
    ASSERT_EQ(bmp_layout(h, &l), 1);
    ASSERT_EQ(h.bit_count, 16);
    auto pixel = [&](int x, int y) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + l.pixel_offset + (size_t)(h.height - 1 - y) * l.row_bytes + 2 * x, 2);
        return v;
    };
    const COLORREF c = palette_color(color_flow_results);
    const uint16_t flow =
        (uint16_t)(((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3));
    const int32_t count = results_collect_arrows();
    const ResultArrow* arrows = static_cast<const ResultArrow*>(results_arrows);
    int checked = 0;
    for (int32_t i = 0; i < count; ++i) {
        ArrowLine lines[3];
        const int n =
            results_arrow_lines(arrows[i], cell_size, 0, 0, grid_cols * cell_size, grid_rows * cell_size,
                                result_lines, results_max_value, results_max_flow, lines);
        for (int k = 0; k < n; ++k)
            if (lines[k].pen == 1 && (lines[k].x1 != lines[k].x2 || lines[k].y1 != lines[k].y2)) {
                EXPECT_EQ(pixel(lines[k].x1, lines[k].y1), flow) << i;
                checked++;
            }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(RunWindow, HomeAndEndMoveThroughATransientRun) {
    open_house();
    run_control.sim_af = 1;
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(view_mode, VIEW_RESULTS) << log.text();
    HACCEL keys = LoadAcceleratorsA(app_instance, "VOZORAR2");
    ASSERT_TRUE(keys);
    auto key = [&](WPARAM vk) {
        MSG m{window, WM_KEYDOWN, vk, 0, 0, {0, 0}};
        return TranslateAcceleratorA(window, keys, &m);
    };
    EXPECT_TRUE(key(VK_END));
    EXPECT_EQ(status_text(1), "Jan01/01:00:00 ");
    EXPECT_TRUE(key(VK_END));
    EXPECT_EQ(results_ti, 2);
    EXPECT_TRUE(key(VK_HOME));
    EXPECT_EQ(status_text(1), "Jan01/01:00:00 ");
}

// Results from Dec31 to Jan01: Go To Date/Time moves from December to January by the month
// combo (the day moved into the period) and back.
TEST_F(RunWindow, GoToDateOverTheYearsEnd) {
    open_house();
    run_control.date_0 = 365;
    run_control.date_1 = 1;
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(view_mode, VIEW_RESULTS) << log.text();
    ASSERT_EQ(results_day, 365);
    message_box_history().clear();
    auto choose = [](HWND d, int id, int index) {
        SendDlgItemMessageA(d, id, CB_SETCURSEL, index, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)GetDlgItem(d, id));
    };
    dialog_actions().push_back([&](HWND d) {
        choose(d, IDC_GOTO_MONTH, 0);  // January, with the 31st still chosen
        EXPECT_EQ(dialog_text(d, IDC_GOTO_DAY), "1");
        choose(d, IDC_GOTO_MONTH, 11);
        EXPECT_EQ(dialog_text(d, IDC_GOTO_DAY), "31");
        choose(d, IDC_GOTO_MONTH, 0);
        window_shot(d, "VORODID_RUN_SHOTS");
        dialog_type(d, IDC_GOTO_HOUR, "05");
        dialog_click(d, IDOK);
    });
    command(IDM_GO_TO_DATE);
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    EXPECT_EQ(results_day, 1);
    EXPECT_EQ(status_text(1), "Jan01/05:00:00 ");
}

// The editor starts the test build's stand-in (FakeSolver.cpp) in place of the solver; it does
// what VORODID_FAKE_SOLVER asks.
struct FakeSolver {
    explicit FakeSolver(const std::string& request) {
        char module_path[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, module_path, sizeof module_path);
        const std::string folder = std::filesystem::path(module_path).parent_path().string() + "\\fakesolver\\";
        PathSplit((folder + "x").c_str(), program_drive, sizeof program_drive, program_dir, sizeof program_dir,
                  nullptr, 0, nullptr, 0);
        SetEnvironmentVariableA("VORODID_FAKE_SOLVER", request.c_str());
    }
    ~FakeSolver() {
        SetEnvironmentVariableA("VORODID_FAKE_SOLVER", nullptr);
        solver_beside_test_program();
    }
};

TEST_F(RunWindow, SolverFaultsAndDamagedResultsReachTheirMessages) {
    const std::string old_version = "Results are no longer available. \n(sim file from previous version)";
    struct Case {
        const char* request;
        const char* message;
    };
    const Case cases[] = {
        {"exit 1", "DUDOVID.EXE: simulation terminated by user."},
        {"exit 2", "DUDOVID.EXE: simulation terminated abnormally."},
        {"exit 77", "DUDOVID.EXE: simulation terminated abnormally."},
        {"damage version", "(sim file from previous version)"},
        {"damage truncate", "(sim file length does not match its header)"},
        {"damage time", "Improper position in results file, call Dravik"},
        {"damage record", ".SIM read error"},
        {"damage zone-record", ".SIM read zone error"},
    };
    open_house();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        FakeSolver fake(c.request);
        message_box_history().clear();
        command(IDM_RUN_SIMULATION);
        EXPECT_TRUE(shown(boxes(), c.message)) << (boxes().empty() ? "no box" : boxes()[0]);
        EXPECT_TRUE(IsWindow(window));
        if (std::string(c.request).rfind("exit", 0) == 0) {
            EXPECT_EQ(results_available, 0);
            EXPECT_FALSE(exists(".sim"));
        }
        // A damaged step 0 is told, and the other steps are still shown.
        const std::string r = c.request;
        if (r != "damage time" && r != "damage zone-record") EXPECT_EQ(view_mode, VIEW_NORMAL);
        results_mode_leave();
    }
}

TEST_F(RunWindow, AMissingSolverTakesNoEarlierResults) {
    open_house();
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(view_mode, VIEW_RESULTS);
    const std::string empty = dir.file("empty") + "\\";
    std::filesystem::create_directories(empty);
    PathSplit((empty + "x").c_str(), program_drive, sizeof program_drive, program_dir, sizeof program_dir,
              nullptr, 0, nullptr, 0);
    message_box_history().clear();
    for (const char* ext : SCRATCH) write_text_file(folder + "\\house" + ext, "scratch of a killed run");
    command(IDM_RUN_SIMULATION);
    EXPECT_TRUE(shown(boxes(), "DEDUVAV2.exe was not found in the VorodiD directory."));
    EXPECT_EQ(results_available, 0);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_TRUE(exists(".sim"));  // the earlier run's file stays, unused
    for (const char* ext : SCRATCH) EXPECT_FALSE(exists(ext)) << ext;  // removed before the solver is looked for
}

// A solver that runs on the project right now (it holds the project's lock): its scratch files
// stay, the project is said to be in use and no second solver is started on it.
TEST_F(RunWindow, TheScratchOfASolverRunningOnTheProjectStays) {
    open_house();
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(view_mode, VIEW_RESULTS);
    results_mode_leave();
    const std::string sim = read_text_file(folder + "\\house.sim"), log_text = read_text_file(folder + "\\house.log");
    for (const char* ext : SCRATCH) write_text_file(folder + "\\house" + ext, "scratch of the running solver");
    FileLock running;
    ASSERT_EQ(running.take(folder + "\\house.lock"), FileLock::TAKEN);
    message_box_history().clear();
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(shown(boxes(), "The project is in use: " + folder + "\\house.lock")) << boxes()[0];
    EXPECT_EQ(results_available, 0);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    for (const char* ext : SCRATCH)
        EXPECT_EQ(read_text_file(folder + "\\house" + ext), "scratch of the running solver") << ext;
    EXPECT_EQ(read_text_file(folder + "\\house.sim"), sim);
    EXPECT_EQ(read_text_file(folder + "\\house.log"), log_text);
}

TEST_F(RunWindow, ASolverInAFolderWithABlankRuns) {
    const std::string programs = dir.file("program files") + "\\";
    std::filesystem::create_directories(programs);
    char solver[MAX_PATH];
    solver_path(solver, sizeof solver);
    std::filesystem::copy_file(solver, programs + "DEDUVAV2.exe");
    PathSplit((programs + "x").c_str(), program_drive, sizeof program_drive, program_dir, sizeof program_dir,
              nullptr, 0, nullptr, 0);
    open_house();
    command(IDM_RUN_SIMULATION);
    EXPECT_TRUE(boxes().empty()) << (boxes().empty() ? "" : boxes()[0]);
    EXPECT_EQ(view_mode, VIEW_RESULTS);
}

TEST_F(RunWindow, AFailedSaveRunsNothing) {
    open_house();
    std::filesystem::remove(folder + "\\house.sim");
    data_changed = 1;
    std::snprintf(project_temp_path, sizeof project_temp_path, "%s",
                  dir.file("no such folder\\PROJECT.TMP").c_str());
    command(IDM_RUN_SIMULATION);
    EXPECT_FALSE(exists(".sim"));
    EXPECT_FALSE(exists(".log"));
    EXPECT_EQ(log.text().find("Time to check/save/simulate:"), std::string::npos);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(results_available, 0);
}

TEST_F(RunWindow, AnUntitledProjectWhoseSaveIsCancelledRunsNothing) {
    open_house();
    project_name[0] = '\0';
    window_title_update(window, project_name);
    file_dialog_answers().push_back("");
    command(IDM_RUN_SIMULATION);
    ASSERT_FALSE(file_dialogs_seen().empty());
    EXPECT_EQ(file_dialogs_seen().back().save, 1);
    EXPECT_EQ(log.text().find("Time to check/save/simulate:"), std::string::npos);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(exists(".sim"));
    EXPECT_EQ(view_mode, VIEW_NORMAL);
}

TEST_F(RunWindow, ALargeResultsFileIsAskedAboutAndNoStopsTheRun) {
    open_house();
    // A year of one-second steps.
    run_control.date_1 = 365;
    run_control.t_list = 1;
    message_box_script({ANSWER_NO});
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].rfind("The size of the simfile will be: ", 0), 0u) << boxes()[0];
    EXPECT_NE(
        boxes()[0].find(" Megabytes. Windows 98 is unable to handle sim files which are that large. Do you "
                        "want to run the simulation?"),
        std::string::npos);
    EXPECT_EQ(message_box_history()[0].style, (unsigned)(BOX_YESNO | BOX_ICONQUESTION));
    EXPECT_FALSE(exists(".sim"));
    EXPECT_EQ(log.text().find("Time to check/save/simulate:"), std::string::npos);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(project_modified, 0);  // saved before the question
}

// A run that ends without results (stopped, answered No, or unsaved) leaves Results Mode wholly:
// the status bar shows the cursor cell again, not the time of the results shown before.
TEST_F(RunWindow, ARunWithoutResultsNoLongerShowsTheEarlierTime) {
    open_house();
    const RunControl kept = run_control;
    char temp_path[sizeof project_temp_path];
    std::memcpy(temp_path, project_temp_path, sizeof temp_path);
    struct Case {
        const char* name;
        std::function<void(RunWindow*)> run;
    };
    const Case cases[] = {
        {"stopped",
         [](RunWindow* t) {
             FakeSolver fake("exit 1");
             t->command(IDM_RUN_SIMULATION);
         }},
        {"a large results file refused",
         [](RunWindow* t) {
             run_control.date_1 = 365;
             run_control.t_list = 1;
             message_box_script({ANSWER_NO});
             t->command(IDM_RUN_SIMULATION);
         }},
        {"a failed save",
         [this](RunWindow* t) {
             data_changed = 1;
             std::snprintf(project_temp_path, sizeof project_temp_path, "%s",
                           dir.file("no such folder\\PROJECT.TMP").c_str());
             t->command(IDM_RUN_SIMULATION);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        command(IDM_RUN_SIMULATION);
        ASSERT_EQ(view_mode, VIEW_RESULTS);
        command(IDM_NEXT_STEP);
        ASSERT_EQ(status_text(1), "Jan01/01:00:00 ");
        c.run(this);
        run_control = kept;
        std::memcpy(project_temp_path, temp_path, sizeof temp_path);
        data_changed = 0;
        EXPECT_EQ(view_mode, VIEW_NORMAL);
        EXPECT_EQ(status_text(1), "Col " + std::to_string(cursor_col) + ", Row " + std::to_string(cursor_row));
        message_box_history().clear();
    }
}

TEST_F(RunWindow, CreateInputFileSavesWithoutRunning) {
    open_house();
    data_changed = 1;
    const auto before = std::filesystem::last_write_time(prj);
    Sleep(1100);
    command(IDM_CREATE_INPUT_FILE);
    EXPECT_GT(std::filesystem::last_write_time(prj), before);
    EXPECT_FALSE(exists(".sim"));
    EXPECT_EQ(view_mode, VIEW_NORMAL);
}

}  // namespace
