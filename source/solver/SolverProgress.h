// How far a run has come, shared between the run and what shows it (the run window, the console
// lines), and the stop either of them may ask for. The run only stores; the watchers read from
// threads of their own.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Forgets the period and the instant, clears a stop request and starts the elapsed-time clock.
void solver_progress_reset();
// The period about to be stepped: days 1..365, times in s; an end day before the start day
// wraps over the year's end.
void solver_progress_begin(int32_t start_day, int32_t start_time, int32_t end_day, int32_t end_time);
// The simulated instant the run has reached.
void solver_progress_at(int32_t day, int32_t time);
// Asks the run to stop at its next step; it then ends with exit code 1.
void solver_stop_request();

struct SolverProgressView {
    bool begun = false;  // the period is known
    int32_t day = 0;     // the instant reached; 0 before the first step
    int32_t time = 0;
    int32_t percent = 0;  // 0..100 of the period
    double elapsed = 0;   // s of wall-clock time since the reset
};
SolverProgressView solver_progress_view();

// "Jan05 13:00:00"; empty before the first step.
std::string solver_progress_instant_text(const SolverProgressView& v);
// "42%"
std::string solver_progress_percent_text(const SolverProgressView& v);
// "h:mm:ss"
std::string solver_elapsed_text(double seconds);
// The console line: "<project>: Jan05 13:00:00, 42% done, 0:01:05 elapsed".
std::string solver_progress_line(const std::string& project, const SolverProgressView& v);

// Writes the console line to out once a second (from the first second the period is known)
// until solver_console_progress_end.
void solver_console_progress_start(const std::string& project, FILE* out);
void solver_console_progress_end();
