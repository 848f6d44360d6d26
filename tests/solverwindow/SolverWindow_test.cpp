// The solver's run window: in this process on a progress and a log the test writes (its texts
// follow the run, the log's WARNING and error lines come as they are written, Stop and closing ask
// for the stop, the window goes when the run ends, or stays with the outcome until closed when
// the run had something to say), and the solver program started with "-d" on the sample house
// (the window appears and advances, Stop ends the run with exit code 1 and leaves neither results
// nor scratch; a run's WARNINGs and errors stay in view until the window is closed).
// Before windows.h, which declares a FatalExit of its own.
#include "TestSupport.h"
#include "YearHouse.h"

#include <windows.h>
#include <commctrl.h>

#include "SolverWindowAnswer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/RunControl.h"
#include "project/ProjectName.h"
#include "results/ui/SimWindow.h"
#include "shell/Startup.h"
#include "solver/Solver.h"
#include "solver/SolverProgress.h"
#include "solver/SolverWindow.h"

namespace {

std::string control_text(HWND window, int id) { return solver_window_text(window, id); }

// Waits (pumping this thread's messages) until done() holds or the seconds have passed.
template <class F>
bool wait_for(F done, double seconds) {
    const DWORD until = GetTickCount() + (DWORD)(seconds * 1000);
    while (!done()) {
        if ((LONG)(GetTickCount() - until) > 0) return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(20);
    }
    return true;
}

struct Found {
    DWORD process;
    HWND window;
};

// The run window of a process, or null.
HWND run_window_of(DWORD process) {
    Found f{process, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            Found* f = reinterpret_cast<Found*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            char cls[64] = "";
            GetClassNameA(w, cls, sizeof cls);
            if (pid != f->process || std::string(cls) != SOLVER_WINDOW_CLASS) return TRUE;
            f->window = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.window;
}

void click_stop(HWND window) {
    DWORD_PTR got = 0;
    SendMessageTimeoutA(window, WM_COMMAND, MAKEWPARAM(SOLVER_WINDOW_STOP, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(window, SOLVER_WINDOW_STOP)), SMTO_ABORTIFHUNG, 2000,
                        &got);
}

TEST(SolverWindow, ShowsTheRunAndAsksForTheStop) {
    solver_progress_reset();
    ASSERT_TRUE(solver_window_open("my house"));
    HWND window = run_window_of(GetCurrentProcessId());
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    char caption[128] = "";
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "DEDUVAV2 - my house");
    EXPECT_EQ(control_text(window, SOLVER_WINDOW_PROJECT), "my house");
    EXPECT_EQ(control_text(window, SOLVER_WINDOW_INSTANT), "");  // the project is still read
    EXPECT_EQ(control_text(window, SOLVER_WINDOW_PERCENT), "0%");

    solver_progress_begin(1, 0, 2, 86400);
    solver_progress_at(1, 3600);
    EXPECT_TRUE(wait_for([&] { return control_text(window, SOLVER_WINDOW_INSTANT) == "Jan01 01:00:00"; }, 3));
    EXPECT_EQ(control_text(window, SOLVER_WINDOW_PERCENT), "2%");
    solver_progress_at(2, 43200);
    EXPECT_TRUE(wait_for([&] { return control_text(window, SOLVER_WINDOW_PERCENT) == "75%"; }, 3));
    EXPECT_EQ(control_text(window, SOLVER_WINDOW_INSTANT), "Jan02 12:00:00");
    EXPECT_EQ(SendDlgItemMessageA(window, SOLVER_WINDOW_BAR, PBM_GETPOS, 0, 0), 75);
    EXPECT_TRUE(std::regex_match(control_text(window, SOLVER_WINDOW_ELAPSED), std::regex(R"(\d+:\d\d:\d\d)")))
        << control_text(window, SOLVER_WINDOW_ELAPSED);

    // Closing the window asks for the stop too; the window stays until the run has ended.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(solver_stop_requested, 1);
    EXPECT_TRUE(IsWindow(window));
    solver_stop_requested = 0;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, SOLVER_WINDOW_STOP)) == FALSE);
    solver_window_close();
    EXPECT_FALSE(IsWindow(window));

    // Stop.
    ASSERT_TRUE(solver_window_open("house"));
    window = run_window_of(GetCurrentProcessId());
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, SOLVER_WINDOW_STOP)));
    click_stop(window);
    EXPECT_EQ(solver_stop_requested, 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, SOLVER_WINDOW_STOP)));
    solver_window_close();
    EXPECT_FALSE(IsWindow(window));
    solver_progress_reset();
}

// Starts the solver program with "-d" on prj, as the editor does; false when it cannot.
bool solver_start(const std::string& prj, PROCESS_INFORMATION* process) {
    std::string exe = VORODID_SOLVER_EXE;
    std::replace(exe.begin(), exe.end(), '/', '\\');
    std::string command = "\"" + exe + "\" \"" + prj + "\" -d";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    *process = PROCESS_INFORMATION{};
    if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, process))
        return false;
    CloseHandle(process->hThread);
    return true;
}

// Waits for the process to end and gives its exit code; one that does not end is ended with 99.
DWORD solver_end_wait(HANDLE process, DWORD ms) {
    if (WaitForSingleObject(process, ms) != WAIT_OBJECT_0) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 5000);
        ADD_FAILURE() << "the solver did not end";
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return code;
}

TEST(SolverWindow, TheProgramShowsItsRunAndStopEndsItWithCodeOne) {
    TempDir dir;
    const std::string prj = dir.file("house.prj");
    // Output every minute, steps of 30 s; two settings to warn of.
    ASSERT_TRUE(house_year_write(prj, true, {HOUSE_TEMPERATURE_ADJUSTMENT, HOUSE_LOG_DUMPS}));
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(solver_start(prj, &process)) << VORODID_SOLVER_EXE;
    HWND window = nullptr;
    EXPECT_TRUE(wait_for([&] { return (window = run_window_of(process.dwProcessId)) != nullptr; }, 30));
    std::string first, later;
    if (window) {
        // The window may be found before its rows are made.
        std::string project;
        EXPECT_TRUE(wait_for([&] { return (project = control_text(window, SOLVER_WINDOW_PROJECT)) == "house"; }, 30))
            << project;
        EXPECT_TRUE(wait_for([&] { return !(first = control_text(window, SOLVER_WINDOW_INSTANT)).empty(); }, 30));
        EXPECT_TRUE(wait_for(
            [&] {
                later = control_text(window, SOLVER_WINDOW_INSTANT);
                return !later.empty() && later != first;
            },
            30))
            << first;
        EXPECT_TRUE(std::regex_match(later, std::regex(R"(\w{3}\d\d \d\d:\d\d:\d\d)"))) << later;
        EXPECT_TRUE(std::regex_match(control_text(window, SOLVER_WINDOW_PERCENT), std::regex(R"(\d+%)")));
        click_stop(window);
        // The WARNINGs keep the window with the outcome until it is closed.
        EXPECT_TRUE(
            wait_for([&] { return control_text(window, SOLVER_WINDOW_OUTCOME) == "Run stopped"; }, 60))
            << control_text(window, SOLVER_WINDOW_OUTCOME);
        click_stop(window);
    }
    EXPECT_EQ(solver_end_wait(process.hProcess, 60000), 1u);
    EXPECT_NE(read_text_file(dir.file("house.log")).find("simulation stopped by the user"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim.tmp")));
}

// A log that the test writes beside the window as the run writes its own: through the FILE*,
// never flushed by the writer.
struct RunLog {
    TempDir dir;
    std::string path = dir.file("house.log");
    FILE* file = std::fopen(path.c_str(), "w");
    RunLog() { solver_log_follow(file, path); }
    ~RunLog() {
        if (file) std::fclose(file);
    }
    void write(const std::string& line) { std::fprintf(file, "%s\n", line.c_str()); }
    void end(int code) {
        solver_run_end(code);
        std::fclose(file);
        file = nullptr;
    }
};

// solver_window_close on a thread of its own, as the program's main thread calls it: it returns
// once the window has gone.
struct WindowEnd {
    HWND window;
    std::atomic<bool> done{false};
    std::thread thread;
    explicit WindowEnd(HWND w)
        : window(w), thread([this] {
              solver_window_close();
              done = true;
          }) {}
    ~WindowEnd() {
        // A window that a case failed to close goes by its close box, so that the thread returns.
        if (!wait_for([&] { return done.load(); }, 5)) PostMessageA(window, WM_CLOSE, 0, 0);
        thread.join();
    }
};

// Its Close button takes the focus, which all programs on the display share: the case runs alone.
TEST(SolverWindow, WarningsAndErrorsComeAsWrittenAndStayUntilClosedWithCloseInFocus) {
    enum Close { CLOSES_ITSELF, ENTER_ON_CLOSE, ESC_IN_LIST, CLOSE_CLICKED, ENTER_ON_WINDOW, CLOSE_BOX };
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int code;
        const char* outcome;
        Close close;
    };
    const std::string warning = "WARNING: ages of air are not written";
    const std::string error =
        "error: airflow not converged on day 1 at 300 s after 30 iterations: imbalance 0.03 "
        "kg/s at zone Living; the tolerance lies below what double precision reaches";
    const Case cases[] = {
        {"a failure, Enter",
         {warning, error},
         2,
         "Run failed: airflow not converged on day 1 at 300 s after 30 iterations: imbalance 0.03 kg/s at "
         "zone "
         "Living; the tolerance lies below what double precision reaches",
         ENTER_ON_CLOSE},
        {"a warning, Esc in the list", {warning}, 0, "Run finished with 1 warning", ESC_IN_LIST},
        {"a stop after a warning, Close clicked", {warning}, 1, "Run stopped", CLOSE_CLICKED},
        {"two warnings, Enter on the window",
         {warning, "WARNING: the log mode's dumps are not written"},
         0,
         "Run finished with 2 warnings",
         ENTER_ON_WINDOW},
        {"a failure without an error line, the close box", {}, 3, "Run failed: exit code 3", CLOSE_BOX},
        {"a clean run", {}, 0, "", CLOSES_ITSELF},
        {"a stop", {}, 1, "", CLOSES_ITSELF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        solver_progress_reset();
        RunLog log;
        ASSERT_TRUE(solver_window_open("house"));
        HWND window = run_window_of(GetCurrentProcessId());
        ASSERT_TRUE(window);
        HWND button = GetDlgItem(window, SOLVER_WINDOW_STOP);
        std::string shown;
        for (const std::string& line : c.lines) {
            log.write("project house: 8 nodes, 15 flow records");
            log.write(line);
            // Each line shows while the run goes on.
            shown += (shown.empty() ? "" : "\r\n") + line;
            EXPECT_TRUE(wait_for([&] { return control_text(window, SOLVER_WINDOW_LINES) == shown; }, 3))
                << control_text(window, SOLVER_WINDOW_LINES);
        }
        EXPECT_EQ(control_text(window, SOLVER_WINDOW_OUTCOME), "");
        EXPECT_EQ(control_text(window, SOLVER_WINDOW_STOP), "Stop");
        log.end(c.code);
        WindowEnd end(window);
        if (c.close == CLOSES_ITSELF) {
            EXPECT_TRUE(wait_for([&] { return end.done.load(); }, 5));
            EXPECT_FALSE(IsWindow(window));
            continue;
        }
        EXPECT_TRUE(wait_for([&] { return control_text(window, SOLVER_WINDOW_OUTCOME) == c.outcome; }, 5))
            << control_text(window, SOLVER_WINDOW_OUTCOME);
        EXPECT_EQ(control_text(window, SOLVER_WINDOW_LINES), shown);
        // The whole outcome shows, however long its reason.
        HWND outcome = GetDlgItem(window, SOLVER_WINDOW_OUTCOME);
        RECT has, need{0, 0, 0, 0}, client;
        GetClientRect(outcome, &has);
        need.right = has.right;
        HDC dc = GetDC(outcome);
        HGDIOBJ font = SelectObject(dc, (HGDIOBJ)SendMessageA(outcome, WM_GETFONT, 0, 0));
        DrawTextA(dc, c.outcome, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        SelectObject(dc, font);
        ReleaseDC(outcome, dc);
        EXPECT_LE(need.bottom, has.bottom);
        GetWindowRect(outcome, &has);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&has), 2);
        GetClientRect(window, &client);
        EXPECT_LE(has.bottom, client.bottom);
        EXPECT_EQ(control_text(window, SOLVER_WINDOW_STOP), "Close");
        EXPECT_TRUE(IsWindowEnabled(button));
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        EXPECT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui));
        EXPECT_EQ(gui.hwndFocus, button);
        // It stays until it is closed.
        Sleep(500);
        EXPECT_FALSE(end.done);
        EXPECT_TRUE(IsWindowVisible(window));
        switch (c.close) {
            case ENTER_ON_CLOSE:
                PostMessageA(button, WM_KEYDOWN, VK_RETURN, 0);
                break;
            case ESC_IN_LIST:
                PostMessageA(GetDlgItem(window, SOLVER_WINDOW_LINES), WM_KEYDOWN, VK_ESCAPE, 0);
                break;
            case CLOSE_CLICKED:
                PostMessageA(button, BM_CLICK, 0, 0);
                break;
            case ENTER_ON_WINDOW:
                PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
                break;
            case CLOSE_BOX:
                PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            case CLOSES_ITSELF:
                break;
        }
        EXPECT_TRUE(wait_for([&] { return end.done.load(); }, 5));
        EXPECT_FALSE(IsWindow(window));
    }
    solver_progress_reset();
}

// The solver program with "-d": a run with WARNINGs or an error keeps its window, with the lines,
// the outcome and Close, after the run has ended and its log is complete; Enter closes it and the
// program ends with the run's code. A run with nothing to say closes its window by itself.
TEST(SolverWindow, TheProgramKeepsWarningsAndErrorsInViewUntilClosed) {
    struct Case {
        const char* what;
        std::vector<HouseEdit> edits;
        DWORD code;
        std::vector<std::string> lines;  // a last one ending "..." is a start
        std::string outcome;             // a start too; empty: the window closes by itself
    };
    const Case cases[] = {
        {"two settings left aside",
         {HOUSE_TEMPERATURE_ADJUSTMENT, HOUSE_LOG_DUMPS},
         0,
         house_warnings(),
         "Run finished with 2 warnings"},
        {"a failure",
         {HOUSE_TEMPERATURE_ADJUSTMENT, HOUSE_LOG_DUMPS, HOUSE_ONE_ITERATION},
         2,
         {house_warnings()[0], house_warnings()[1], std::string("error: ") + HOUSE_NOT_CONVERGED + "..."},
         std::string("Run failed: ") + HOUSE_NOT_CONVERGED + "..."},
        {"the sample as it is: nothing to say", {}, 0, {}, ""},
        // One error line for a refused project: the read's closing reports are not shown.
        {"a refused project",
         {HOUSE_BAD_COLUMNS},
         2,
         {std::string("error: ") + HOUSE_REFUSED + "..."},
         std::string("Run failed: ") + HOUSE_REFUSED + "..."},
    };
    const auto same = [](const std::string& text, const std::string& want) {
        const bool start = want.size() >= 3 && want.compare(want.size() - 3, 3, "...") == 0;
        return start ? text.compare(0, want.size() - 3, want, 0, want.size() - 3) == 0 : text == want;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string prj = dir.file("house.prj");
        ASSERT_TRUE(house_edited_write(prj, c.edits)) << "the sample has moved";
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(solver_start(prj, &process)) << VORODID_SOLVER_EXE;
        if (c.outcome.empty()) {
            EXPECT_EQ(solver_end_wait(process.hProcess, 60000), c.code);
            continue;
        }
        HWND window = nullptr;
        EXPECT_TRUE(wait_for([&] { return (window = run_window_of(process.dwProcessId)) != nullptr; }, 30));
        std::string outcome;
        EXPECT_TRUE(
            wait_for([&] { return !(outcome = control_text(window, SOLVER_WINDOW_OUTCOME)).empty(); }, 60));
        EXPECT_TRUE(same(outcome, c.outcome)) << outcome;
        std::vector<std::string> lines;
        const std::string text = control_text(window, SOLVER_WINDOW_LINES);
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        ASSERT_EQ(lines.size(), c.lines.size()) << text;
        for (size_t i = 0; i < lines.size(); i++) EXPECT_TRUE(same(lines[i], c.lines[i])) << lines[i];
        EXPECT_EQ(control_text(window, SOLVER_WINDOW_STOP), "Close");
        // The run is over and its log written whole, but the program waits for the window.
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 500), (DWORD)WAIT_TIMEOUT);
        EXPECT_NE(read_text_file(dir.file("house.log")).find("exit code " + std::to_string(c.code)),
                  std::string::npos);
        PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(solver_end_wait(process.hProcess, 10000), c.code);
    }
}

// The editor's launch waits for the solver while its window shows the run's WARNINGs or error, and
// carries on once the window is closed (here by the tests' answerer, as the user would), with
// the run's exit code and the editor's own word about it.
TEST(SolverWindow, TheEditorCarriesOnOnceTheWindowIsClosed) {
    solver_window_answer_start();
    std::string exe = VORODID_SOLVER_EXE;
    std::replace(exe.begin(), exe.end(), '/', '\\');
    PathSplit(exe.c_str(), program_drive, sizeof program_drive, program_dir, sizeof program_dir, nullptr, 0,
              nullptr, 0);
    const int32_t display_mode = solver_display_mode;
    solver_display_mode = 1;
    struct Case {
        const char* what;
        std::vector<HouseEdit> edits;
        uint32_t code;
        std::string outcome;
        const char* box;  // the editor's message; empty: none
    };
    const Case cases[] = {
        {"warnings", {HOUSE_TEMPERATURE_ADJUSTMENT, HOUSE_LOG_DUMPS}, 0, "Run finished with 2 warnings", ""},
        {"a failure",
         {HOUSE_TEMPERATURE_ADJUSTMENT, HOUSE_LOG_DUMPS, HOUSE_ONE_ITERATION},
         2,
         std::string("Run failed: ") + HOUSE_NOT_CONVERGED,
         "DUDOVID.EXE: simulation terminated abnormally."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string prj = dir.file("house.prj");
        ASSERT_TRUE(house_edited_write(prj, c.edits)) << "the sample has moved";
        PathSplit(prj.c_str(), project_drive, sizeof project_drive, project_dir, sizeof project_dir,
                  project_name, sizeof project_name, nullptr, 0);
        {
            std::lock_guard<std::mutex> lock(solver_window_answers().mutex);
            solver_window_answers().seen.clear();
        }
        message_box_reset();
        message_box_set_unattended(true);
        const int32_t mode = error_mode;
        error_mode = 2;
        EXPECT_EQ(simulation_run_solver(), c.code);
        error_mode = mode;
        message_box_set_unattended(false);
        std::vector<SolverWindowSeen> seen;
        {
            std::lock_guard<std::mutex> lock(solver_window_answers().mutex);
            seen = solver_window_answers().seen;
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].outcome.compare(0, c.outcome.size(), c.outcome), 0) << seen[0].outcome;
        for (const std::string& w : house_warnings()) EXPECT_NE(seen[0].lines.find(w), std::string::npos);
        const std::vector<ShownBox>& boxes = message_box_history();
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    message_box_reset();
    solver_display_mode = display_mode;
}

}  // namespace
