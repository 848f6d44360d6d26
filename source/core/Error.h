// Error reporter, program log, path splitting and prompts.
#pragma once
#include <cstdio>
#include <cstdint>

enum Severity { SEV_NOTE = 0, SEV_WARNING = 1, SEV_ERROR = 2, SEV_FATAL = 3 };
enum { ERR_COUNT_READ = -1, ERR_COUNT_RESET = -2 };

extern int32_t error_count;
extern int32_t error_mode;  // 0 log only, 1 console and log, 2 message box and log
extern FILE* log_file;

// Joins every piece of the list (an empty or null piece adds nothing and ends nothing), logs
// the report with the caption and "  (file NAME, line N)" and shows it as the output mode says.
// Severity -1 reads the error count, -2 (or lower) resets it. FATAL ends the program.
// Returns the error count after the call.
int error_report_pieces(int severity, const char* source, int line, const char* const* pieces, int count);

// error_report(severity, source, line, "piece", text, ...): the pieces are C strings.
template <class... Pieces>
int error_report(int severity, const char* source, int line, Pieces... pieces) {
    const char* const list[] = {static_cast<const char*>(pieces)..., nullptr};
    return error_report_pieces(severity, source, line, list, (int)sizeof...(Pieces));
}

// Shorthand that supplies this file and line: ERR_REPORT(SEV_ERROR, "Bad: ", s)
#define ERR_REPORT(sev, ...) error_report((sev), __FILE__, __LINE__, __VA_ARGS__)

// A read that ends at its first refusal gates the reports while it runs (the token reader's
// gate, installed by reader_open): a NOTE, WARNING or ERROR the gate holds back is neither shown
// nor logged, and an ERROR is counted all the same. FATAL always passes.
using ReportGate = bool (*)(int severity);
extern ReportGate error_report_gate;

void error_init(int gui);
void error_log_write(const char* caption, const char* message, const char* location);
void error_console_write(const char* caption, const char* message, const char* location);
void error_box_show(const char* caption, const char* message, const char* location);
// Plain reporter without location and without counting (used by PathSplit).
void error_report_plain(int severity, const char* text);

// Ends the process. Tests may install a hook that does not return (it throws).
[[noreturn]] void program_exit(int code);
using ExitHook = void (*)(int code);
void program_exit_set_hook(ExitHook hook);

void fp_signal_handler(int sig, int subcode);
// Text of a floating-point signal sub-code.
const char* fp_signal_text(int subcode);

// Joins drive, folder, name and extension into out (260 characters with the terminator). A
// path that does not fit is never cut, which could name another file: ERROR "Path too long: "
// with the path, out emptied, and 1. Otherwise 0.
int path_make(char* out, const char* drive, const char* folder, const char* name, const char* ext);
// Splits a path into its parts (null parts are skipped). A part that does not fit its buffer
// is reported and left empty, never cut.
void PathSplit(const char* path, char* drive, int drive_size, char* folder, int folder_size, char* name,
               int name_size, char* ext, int ext_size);
enum { PATH_MAKE_SIZE = 260 };

// Console key: 0 when none waits and wait is 0; extended keys give 128 + second code.
int console_read_key(int wait);
// Tests may feed console keys instead of the real console.
using KeySource = int (*)(int wait);
void console_set_key_source(KeySource source);

int prompt_yes_no(const char* question);         // 1 yes, 0 no
int prompt_yes_no_cancel(const char* question);  // 1 yes, 0 no, -1 cancel

// The floating status window is hidden around prompts; the ZaroreDaz installs these.
extern void (*floating_status_hide_hook)();
extern void (*floating_status_resume_hook)();
extern int floating_status_suppressed;
