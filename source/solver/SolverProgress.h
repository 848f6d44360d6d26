// How far a run has come, shared between the run and what shows it (the run window, the console
// lines), and the stop either of them may ask for. The run only stores; the watchers read from
// threads of their own. Also the WARNING and error lines of the run's log and the run's end, as
// the watchers show them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Forgets the period and the instant, the log's lines and the end, clears a stop request and
// starts the elapsed-time clock.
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

// Follows the log that log writes at path from its current end: the watchers flush log and read
// its new lines through a read handle of their own. Nothing is followed when log is null or path
// cannot be opened.
void solver_log_follow(FILE* log, const std::string& path);
// The run has ended with the exit code: reads the log's last lines and stops following it
// (closes the read handle). Call it before the log is closed or renamed.
void solver_run_end(int code);
// Shows "WARNING: <text>" beside the log's lines and counts it with them: for what cannot go to
// the log itself, such as a log that cannot be written. Call it before the window closes
// (solver_window_close) or the console lines end.
void solver_run_warning(const std::string& text);
// Shows "error: <text>" the same way, as the run's reason when it fails (a run refused before
// its log was opened).
void solver_run_error(const std::string& text);

// The log's WARNING and error lines from the one numbered from on, as they are shown: "WARNING:
// <text>" and "error: <text>" (the error reporter's WARNING, ERROR and FATAL reports too, in the
// same forms, a message over more lines in one). A refusal of the error reporter is one error
// line: the error reports and the "error: " lines of the log that follow it (the read's closing
// reports, the run's own failure line) are not shown. Reads what the log holds that is new first.
std::vector<std::string> solver_run_lines(size_t from);
// The run's error line with the text came through the log: shown, or not shown as it follows
// a refusal.
bool solver_run_error_taken(const std::string& text);
// What the end of the run says when it has something to say: "stopped", "failed: <reason>" (the
// last error line's text: a refusal's own) or "finished with 2 warnings". Empty before
// solver_run_end and after a run that ended with code 0 or 1 without a WARNING or error line:
// such a run needs no word.
std::string solver_run_outcome();

// Writes the console line to out once a second (from the first second the period is known),
// each new WARNING and error line of the log before it, until solver_console_progress_end,
// which writes the last lines and then "<project>: <outcome>" when the run has an outcome.
void solver_console_progress_start(const std::string& project, FILE* out);
void solver_console_progress_end();

// Makes a FATAL report end the solver program with code 2, a fault (its own code, 1, would say the
// user stopped the run): the run ends with the report as its reason, the console writes its last
// lines, and the process ends without the destructors of the threads that still follow the run
// (a thread's that is still joinable would end it with a terminate). What the run left is mended
// at the next run, as after a kill.
void solver_fatal_exit_install();
