// The run's progress as the run window and the console lines show it (percent of periods that
// wrap over the year's end, steady instants, the texts), and the solver program's console lines
// under "-w" with Ctrl+C as its stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "YearHouse.h"
#include "solver/Solver.h"
#include "solver/SolverProgress.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#endif

namespace {

TEST(SolverProgress, PercentFollowsTheInstantThroughThePeriod) {
    struct Case {
        const char* what;
        int32_t start_day, start_time, end_day, end_time;
        int32_t day, time;
        int32_t percent;
        const char* instant;
    };
    const Case cases[] = {
        {"half a day", 1, 0, 1, 86400, 1, 43200, 50, "Jan01 12:00:00"},
        {"end of the day", 1, 0, 1, 86400, 1, 86400, 100, "Jan01 24:00:00"},
        {"start", 32, 3600, 33, 3600, 32, 3600, 0, "Feb01 01:00:00"},
        {"over the year's end", 365, 0, 1, 86400, 1, 0, 50, "Jan01 00:00:00"},
        {"a year", 1, 0, 365, 86400, 183, 43200, 50, "Jul02 12:00:00"},
        {"steady instant", 10, 7200, 10, 7200, 10, 7200, 100, "Jan10 02:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        solver_progress_reset();
        solver_progress_begin(c.start_day, c.start_time, c.end_day, c.end_time);
        solver_progress_at(c.day, c.time);
        const SolverProgressView v = solver_progress_view();
        EXPECT_TRUE(v.begun);
        EXPECT_EQ(v.percent, c.percent);
        EXPECT_EQ(solver_progress_instant_text(v), c.instant);
        EXPECT_EQ(solver_progress_line("my house", v).rfind(std::string("my house: ") + c.instant + ", " +
                                                                std::to_string(c.percent) + "% done, ",
                                                            0),
                  0u)
            << solver_progress_line("my house", v);
    }
    solver_progress_reset();
}

TEST(SolverProgress, BeforeTheFirstStepNothingIsDoneAndAStopIsForgotten) {
    solver_progress_reset();
    EXPECT_FALSE(solver_progress_view().begun);
    solver_progress_begin(1, 0, 2, 0);
    const SolverProgressView v = solver_progress_view();
    EXPECT_EQ(v.percent, 0);
    EXPECT_EQ(solver_progress_instant_text(v), "");
    EXPECT_EQ(solver_progress_line("house", v).rfind("house: 0% done, ", 0), 0u);
    solver_stop_request();
    EXPECT_EQ(solver_stop_requested, 1);
    solver_progress_reset();
    EXPECT_EQ(solver_stop_requested, 0);
}

TEST(SolverProgress, ElapsedTimeReadsHoursMinutesSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00:00"}, {-3, "0:00:00"}, {59.9, "0:00:59"}, {61, "0:01:01"}, {3600, "1:00:00"}, {90061, "25:01:01"}};
    for (const auto& c : cases) EXPECT_EQ(solver_elapsed_text(c.first), c.second) << c.first;
}

#ifndef _WIN32
// The program with "-w" on a year of the sample house: a progress line at most every second
// while it runs, each naming the project, an instant that does not go back and the share done;
// Ctrl+C (SIGINT) stops it with exit code 1 and no results or scratch file.
TEST(SolverProgram, ConsoleLinesAtMostEverySecondAndCtrlCStops) {
    TempDir dir;
    const std::string prj = dir.file("house.prj");
    ASSERT_TRUE(house_year_write(prj, true));  // output every 5 minutes
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(VORODID_SOLVER_EXE, "DEDUVAV2", prj.c_str(), "-w", (char*)nullptr);
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    ASSERT_NE(lines, nullptr);
    const std::regex form(R"(house: (\w{3}\d\d \d\d:\d\d:\d\d), (\d+)% done, \d+:\d\d:\d\d elapsed)");
    std::vector<std::string> seen;
    int last_percent = -1;
    char line[256];
    while (seen.size() < 3 && std::fgets(line, sizeof line, lines)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, form)) << l;
        const int percent = std::stoi(m[2]);
        EXPECT_GE(percent, last_percent) << l;
        EXPECT_LT(percent, 100) << l;
        last_percent = percent;
        seen.push_back(l);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (std::fgets(line, sizeof line, lines)) seen.push_back(line);
    std::fclose(lines);
    ASSERT_GE(seen.size(), 3u) << "the run ended before three lines";
    // Three lines take two seconds at least: the first comes after a second.
    EXPECT_GE(seconds, 2.9);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(read_text_file(dir.file("house.log")).find("simulation stopped by the user"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim.tmp")));
}
#endif

}  // namespace
