// The solver program's run window, built for Windows only (solver/ui/SolverWindow.cpp): the
// project's name, the simulated date and time, percent done, elapsed time, the WARNING and error
// lines of the run's log as they come, and a Stop button that asks the run to stop. A run that
// ends with an error or with WARNING lines leaves the window open with its outcome and the button
// turned into Close. It lives on a thread of its own beside the run.
#pragma once
#include <string>

// Opens the window and returns once it is shown; false when it cannot be made.
bool solver_window_open(const std::string& project);
// Ends the window and waits for its thread; nothing when none is open. After solver_run_end with
// an outcome to tell (solver_run_outcome), the window shows it and stays until the user closes
// it (Close, Enter, Esc or the close box); else it goes at once.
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
    SOLVER_WINDOW_STOP = 106,   // "Stop", and "Close" once the run has ended
    SOLVER_WINDOW_LINES = 107,  // the WARNING and error lines, one a line
    SOLVER_WINDOW_OUTCOME = 108,
};
