// The solver program's run window, built for Windows only (solver/ui/SolverWindow.cpp): the
// project's name, the simulated date and time, percent done, elapsed time and a Stop button
// that asks the run to stop. It lives on a thread of its own beside the run.
#pragma once
#include <string>

// Opens the window and returns once it is shown; false when it cannot be made.
bool solver_window_open(const std::string& project);
// Closes the window and waits for its thread; nothing when none is open.
void solver_window_close();

// Ctrl+C, Ctrl+Break and the closing of the console ask the run to stop; a closing console
// waits (within the few seconds the system gives) until solver_console_run_ended, so that the
// run removes its scratch.
void solver_console_stop_install();
void solver_console_run_ended();

// The window's class and its controls' ids.
constexpr const char* SOLVER_WINDOW_CLASS = "DEDUVAV2Run";
enum SolverWindowControl {
    SOLVER_WINDOW_PROJECT = 101,
    SOLVER_WINDOW_INSTANT = 102,
    SOLVER_WINDOW_PERCENT = 103,
    SOLVER_WINDOW_ELAPSED = 104,
    SOLVER_WINDOW_BAR = 105,
    SOLVER_WINDOW_STOP = 106,
};
