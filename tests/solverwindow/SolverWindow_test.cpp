// The solver's run window: in this process on a progress the test sets (its texts follow the
// run, Stop and closing ask for the stop, the window goes when the run ends), and the solver
// program started with "-d" on a year of the sample house (the window appears and advances,
// Stop ends the run with exit code 1 and leaves neither results nor scratch).
// Before windows.h, which declares a FatalExit of its own.
#include "TestSupport.h"
#include "YearHouse.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "solver/Solver.h"
#include "solver/SolverProgress.h"
#include "solver/SolverWindow.h"

namespace {

std::string control_text(HWND window, int id) {
    char text[256] = "";
    DWORD_PTR got = 0;
    HWND control = GetDlgItem(window, id);
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        &got);
    return text;
}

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

TEST(SolverWindow, TheProgramShowsItsRunAndStopEndsItWithCodeOne) {
    TempDir dir;
    const std::string prj = dir.file("house.prj");
    ASSERT_TRUE(house_year_write(prj, true));  // output every 5 minutes
    std::string exe = VORODID_SOLVER_EXE;
    std::replace(exe.begin(), exe.end(), '/', '\\');
    std::string command = "\"" + exe + "\" \"" + prj + "\" -d";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                               nullptr, &startup, &process))
        << exe;
    CloseHandle(process.hThread);
    HWND window = nullptr;
    EXPECT_TRUE(wait_for([&] { return (window = run_window_of(process.dwProcessId)) != nullptr; }, 30));
    std::string first, later;
    if (window) {
        EXPECT_EQ(control_text(window, SOLVER_WINDOW_PROJECT), "house");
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
    }
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 5000);
        ADD_FAILURE() << "the solver did not stop";
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 1u);
    EXPECT_NE(read_text_file(dir.file("house.log")).find("simulation stopped by the user"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim.tmp")));
}

}  // namespace
