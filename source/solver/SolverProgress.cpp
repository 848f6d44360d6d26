#include "solver/SolverProgress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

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
} console;

}  // namespace

void solver_progress_reset() {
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

void solver_console_progress_start(const std::string& project, FILE* out) {
    console.ending = false;
    console.thread = std::thread([project, out] {
        std::unique_lock<std::mutex> lock(console.mutex);
        while (!console.wake.wait_for(lock, std::chrono::seconds(1), [] { return console.ending; })) {
            const SolverProgressView v = solver_progress_view();
            if (!v.begun) continue;
            std::fprintf(out, "%s\n", solver_progress_line(project, v).c_str());
            std::fflush(out);
        }
    });
}

void solver_console_progress_end() {
    if (!console.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(console.mutex);
        console.ending = true;
    }
    console.wake.notify_all();
    console.thread.join();
}
