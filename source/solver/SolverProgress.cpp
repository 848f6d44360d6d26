#include "solver/SolverProgress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/Error.h"
#include "core/Parse.h"
#include "solver/Solver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t DAY = 86400;

std::atomic<bool> begun{false};
std::atomic<int32_t> start_day{1}, start_time{0};
std::atomic<int64_t> total{0};    // s of the period
std::atomic<int64_t> reached{-1};  // day * 100000 + time; -1 before the first step
std::atomic<int64_t> started_at{Clock::now().time_since_epoch().count()};

// Seconds from the start of the period to an instant of it.
int64_t seconds_into(int32_t day, int32_t time) {
    const int32_t d0 = start_day.load();
    const int64_t days = day >= d0 ? day - d0 : day + 365 - d0;
    return days * DAY + time - start_time.load();
}

struct ConsoleProgress {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool ending = false;
    std::string project;
    FILE* out = nullptr;
    size_t shown = 0;  // the log's lines written
} console;

enum LineKind { LINE_NONE, LINE_WARNING, LINE_ERROR };

// The log followed and the lines taken from it.
struct RunLines {
    std::mutex mutex;
    FILE* log = nullptr;           // the run's stream, flushed before each read
    FILE* reader = nullptr;        // a handle of our own on the same file
    long read = 0;                 // bytes of it taken
    std::string partial;           // a line whose end is not written yet
    LineKind pending = LINE_NONE;  // the error reporter's caption line waits for its message line
    // The error reporter's refusal (its first ERROR or FATAL) is held until the line after its
    // message shows that the message has ended: a message may go on over more lines ("Failed to
    // read project file: " over the file's name).
    bool holding = false;
    std::string held;
    // A refusal of the error reporter has been shown: the read's closing reports and the run's
    // own failure line that follow it are one fault, told once; their texts are kept here.
    bool refused = false;
    std::vector<std::string> closing;
    std::vector<std::string> lines;
    int warnings = 0, errors = 0;
    std::string reason;  // the last error line's text
    bool ended = false;
    int code = 0;
} run_lines;

void line_add(RunLines& r, LineKind kind, const std::string& text) {
    if (kind == LINE_WARNING) {
        r.lines.push_back("WARNING: " + text);
        r.warnings++;
    } else if (r.refused) {
        r.closing.push_back(text);
    } else {
        r.lines.push_back("error: " + text);
        r.errors++;
        r.reason = text;
    }
}

// The held refusal is shown: its message has ended.
void held_give(RunLines& r) {
    if (!r.holding) return;
    r.holding = false;
    while (!r.held.empty() && r.held.back() == ' ') r.held.pop_back();
    line_add(r, LINE_ERROR, r.held);
    r.refused = true;
    r.held.clear();
}

bool starts_with(const std::string& s, const char* head) {
    return s.compare(0, std::strlen(head), head) == 0;
}

const struct {
    const char* caption;
    LineKind kind;
} captions[] = {{"NOTE", LINE_NONE}, {"WARNING", LINE_WARNING}, {"ERROR", LINE_ERROR}, {"FATAL", LINE_ERROR}};

// A line that cannot go on a report's message: an empty one, a caption, the solver's own lines
// of its kinds and its last line.
bool line_starts_anew(const std::string& line) {
    if (line.find_first_not_of(' ') == std::string::npos) return true;
    if (starts_with(line, "WARNING: ") || starts_with(line, "error: ") || starts_with(line, "exit code "))
        return true;
    for (const auto& c : captions)
        if (starts_with(line, (std::string(c.caption) + " ").c_str())) return true;
    return false;
}

// One line of the log: the solver's own "WARNING: " and "error: " lines, and the error reporter's
// captions ("WARNING  (file F, line N)" over its message line, or "ERROR text" in one line).
void line_take(RunLines& r, std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (r.holding) {
        if (!line_starts_anew(line)) {
            // The message's next line: joined to it with one blank.
            while (!r.held.empty() && r.held.back() == ' ') r.held.pop_back();
            r.held += " " + line.substr(line.find_first_not_of(' '));
            return;
        }
        held_give(r);
    }
    if (r.pending != LINE_NONE) {
        const size_t text = line.find_first_not_of(' ');
        const std::string message = text == std::string::npos ? "" : line.substr(text);
        const LineKind kind = r.pending;
        r.pending = LINE_NONE;
        if (kind == LINE_ERROR && !r.refused) {
            r.holding = true;
            r.held = message;
            return;
        }
        return line_add(r, kind, message);
    }
    if (starts_with(line, "WARNING: ")) return line_add(r, LINE_WARNING, line.substr(9));
    if (starts_with(line, "error: ")) return line_add(r, LINE_ERROR, line.substr(7));
    for (const auto& c : captions) {
        if (c.kind == LINE_NONE) continue;
        const std::string head = c.caption;
        if (starts_with(line, (head + "  (file ").c_str())) {
            r.pending = c.kind;
            return;
        }
        // The plain reporter's line (the path splitter's): shown, but no refusal of the file read.
        if (starts_with(line, (head + " ").c_str())) return line_add(r, c.kind, line.substr(head.size() + 1));
    }
}

// Takes what the log holds that is new; the lines not ended yet too when at_end.
void lines_read(RunLines& r, bool at_end) {
    if (!r.reader) return;
    if (r.log) std::fflush(r.log);
    char buffer[4096];
    size_t got;
    // Placed again each time: a stream that met the end once may not read what came after.
    if (std::fseek(r.reader, r.read, SEEK_SET) != 0) return;
    while ((got = std::fread(buffer, 1, sizeof buffer, r.reader)) > 0) {
        r.read += (long)got;
        r.partial.append(buffer, got);
        size_t start = 0, end;
        while ((end = r.partial.find('\n', start)) != std::string::npos) {
            line_take(r, r.partial.substr(start, end - start));
            start = end + 1;
        }
        r.partial.erase(0, start);
    }
    if (at_end && !r.partial.empty()) {
        line_take(r, r.partial);
        r.partial.clear();
    }
    if (at_end) held_give(r);
}

}  // namespace

void solver_progress_reset() {
    {
        std::lock_guard<std::mutex> lock(run_lines.mutex);
        RunLines& r = run_lines;
        if (r.reader) std::fclose(r.reader);
        r.log = r.reader = nullptr;
        r.partial.clear();
        r.pending = LINE_NONE;
        r.holding = r.refused = false;
        r.held.clear();
        r.closing.clear();
        r.lines.clear();
        r.warnings = r.errors = 0;
        r.reason.clear();
        r.ended = false;
        r.code = 0;
    }
    begun = false;
    total = 0;
    reached = -1;
    solver_stop_requested = 0;
    started_at = Clock::now().time_since_epoch().count();
}

void solver_progress_begin(int32_t first_day, int32_t first_time, int32_t end_day, int32_t end_time) {
    start_day = first_day;
    start_time = first_time;
    total = seconds_into(end_day, end_time);
    reached = -1;
    begun = true;
}

void solver_progress_at(int32_t day, int32_t time) { reached = (int64_t)day * 100000 + time; }

void solver_stop_request() { solver_stop_requested = 1; }

SolverProgressView solver_progress_view() {
    SolverProgressView v;
    v.elapsed = std::chrono::duration<double>(Clock::now() - Clock::time_point(Clock::duration(started_at.load())))
                    .count();
    v.begun = begun;
    if (!v.begun) return v;
    const int64_t at = reached;
    if (at < 0) return v;
    v.day = (int32_t)(at / 100000);
    v.time = (int32_t)(at % 100000);
    const int64_t all = total, done = seconds_into(v.day, v.time);
    v.percent = all <= 0 ? 100 : (int32_t)std::min<int64_t>(100, std::max<int64_t>(0, done * 100 / all));
    return v;
}

std::string solver_progress_instant_text(const SolverProgressView& v) {
    if (v.day < 1 || v.day > 365) return "";
    // Formatted here: the formatters of the core keep their results in static storage.
    char b[32];
    std::snprintf(b, sizeof b, "%s%02d %02d:%02d:%02d", month_names[date_month(v.day) - 1],
                  date_day_of_month(v.day), v.time / 3600, v.time / 60 % 60, v.time % 60);
    return b;
}

std::string solver_progress_percent_text(const SolverProgressView& v) { return std::to_string(v.percent) + "%"; }

std::string solver_elapsed_text(double seconds) {
    const long s = seconds > 0 ? (long)seconds : 0;
    char b[32];
    std::snprintf(b, sizeof b, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return b;
}

std::string solver_progress_line(const std::string& project, const SolverProgressView& v) {
    std::string line = project + ":";
    const std::string instant = solver_progress_instant_text(v);
    if (!instant.empty()) line += " " + instant + ",";
    return line + " " + solver_progress_percent_text(v) + " done, " + solver_elapsed_text(v.elapsed) + " elapsed";
}

void solver_log_follow(FILE* log, const std::string& path) {
    std::lock_guard<std::mutex> lock(run_lines.mutex);
    RunLines& r = run_lines;
    if (r.reader) std::fclose(r.reader);
    r.log = r.reader = nullptr;
    if (!log) return;
    std::fflush(log);
    r.reader = std::fopen(path.c_str(), "rb");
    if (!r.reader) return;
    r.log = log;
    std::fseek(r.reader, 0, SEEK_END);
    r.read = std::ftell(r.reader);
    if (r.read < 0) r.read = 0;
}

void solver_run_end(int code) {
    std::lock_guard<std::mutex> lock(run_lines.mutex);
    RunLines& r = run_lines;
    lines_read(r, true);
    if (r.reader) std::fclose(r.reader);
    r.log = r.reader = nullptr;
    r.ended = true;
    r.code = code;
}

void solver_run_warning(const std::string& text) {
    std::lock_guard<std::mutex> lock(run_lines.mutex);
    held_give(run_lines);
    line_add(run_lines, LINE_WARNING, text);
}

void solver_run_error(const std::string& text) {
    std::lock_guard<std::mutex> lock(run_lines.mutex);
    RunLines& r = run_lines;
    held_give(r);
    // The program's own: shown even after a refusal, as the console shows it.
    r.lines.push_back("error: " + text);
    r.errors++;
    r.reason = text;
}

bool solver_run_error_taken(const std::string& text) {
    std::lock_guard<std::mutex> lock(run_lines.mutex);
    RunLines& r = run_lines;
    lines_read(r, false);
    return std::find(r.lines.begin(), r.lines.end(), "error: " + text) != r.lines.end() ||
           std::find(r.closing.begin(), r.closing.end(), text) != r.closing.end();
}

std::vector<std::string> solver_run_lines(size_t from) {
    std::lock_guard<std::mutex> lock(run_lines.mutex);
    RunLines& r = run_lines;
    lines_read(r, false);
    if (from >= r.lines.size()) return {};
    return std::vector<std::string>(r.lines.begin() + (std::ptrdiff_t)from, r.lines.end());
}

std::string solver_run_outcome() {
    std::lock_guard<std::mutex> lock(run_lines.mutex);
    const RunLines& r = run_lines;
    if (!r.ended) return "";
    // Compared unsigned, as the editor compares the exit code.
    if ((unsigned)r.code > 1) {
        if (!r.reason.empty()) return "failed: " + r.reason;
        return "failed: exit code " + std::to_string((unsigned)r.code);
    }
    if (r.code == 1) return r.lines.empty() ? "" : "stopped";
    std::string counts;
    const auto count = [&](int n, const char* what) {
        if (n == 0) return;
        if (!counts.empty()) counts += " and ";
        counts += std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    count(r.warnings, "warning");
    count(r.errors, "error");
    return counts.empty() ? "" : "finished with " + counts;
}

namespace {

// Writes the log's lines from *shown on and counts them.
void console_lines_write(FILE* out, size_t* shown) {
    const std::vector<std::string> lines = solver_run_lines(*shown);
    for (const std::string& l : lines) std::fprintf(out, "%s\n", l.c_str());
    *shown += lines.size();
}

}  // namespace

void solver_console_progress_start(const std::string& project, FILE* out) {
    console.ending = false;
    console.project = project;
    console.out = out;
    console.shown = 0;
    console.thread = std::thread([project, out] {
        std::unique_lock<std::mutex> lock(console.mutex);
        while (!console.wake.wait_for(lock, std::chrono::seconds(1), [] { return console.ending; })) {
            console_lines_write(out, &console.shown);
            const SolverProgressView v = solver_progress_view();
            if (v.begun) std::fprintf(out, "%s\n", solver_progress_line(project, v).c_str());
            std::fflush(out);
        }
    });
}

namespace {

void fatal_exit(int) {
    // On the console's own thread the run's locks may be held: nothing more is said there.
    if (console.thread.get_id() != std::this_thread::get_id()) {
        solver_run_end(2);
        solver_console_progress_end();
    }
    std::fflush(nullptr);
    std::_Exit(2);
}

}  // namespace

void solver_fatal_exit_install() { program_exit_set_hook(fatal_exit); }

void solver_console_progress_end() {
    if (!console.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(console.mutex);
        console.ending = true;
    }
    console.wake.notify_all();
    console.thread.join();
    console_lines_write(console.out, &console.shown);
    const std::string outcome = solver_run_outcome();
    if (!outcome.empty()) std::fprintf(console.out, "%s: %s\n", console.project.c_str(), outcome.c_str());
    std::fflush(console.out);
}
