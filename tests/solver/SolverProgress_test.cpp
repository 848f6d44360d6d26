// The run's progress as the run window and the console lines show it (percent of periods that
// wrap over the year's end, steady instants, the texts), the WARNING and error lines taken from
// the log being written and the run's outcome, and the solver program's console lines under "-w"
// with Ctrl+C as its stop and with a run's WARNING and error lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestSupport.h"
#include "YearHouse.h"
#include "core/Error.h"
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

// A log written as the solver writes it (through its FILE*, never flushed by the writer) and
// followed from where it stood, then the end of the run with its code.
TEST(SolverRunLines, TheLogsWarningAndErrorLinesAndTheOutcome) {
    struct Case {
        const char* what;
        const char* log;  // written after the follow starts
        int code;
        std::vector<std::string> lines;
        const char* outcome;
    };
    const Case cases[] = {
        {"a clean run", "project house: 9 nodes\nresults written to house.sim\n", 0, {}, ""},
        {"a warning",
         "project house: 9 nodes\nWARNING: ages of air are not written\nresults written to house.sim\n",
         0,
         {"WARNING: ages of air are not written"},
         "finished with 1 warning"},
        {"two warnings",
         "WARNING: the log mode's dumps are not written\nday 1\nWARNING: control node 2 (loop) is in a "
         "control loop\n",
         0,
         {"WARNING: the log mode's dumps are not written",
          "WARNING: control node 2 (loop) is in a control loop"},
         "finished with 2 warnings"},
        {"an error",
         "project house: 9 nodes\nerror: airflow not converged on day 1 at 300 s\n",
         2,
         {"error: airflow not converged on day 1 at 300 s"},
         "failed: airflow not converged on day 1 at 300 s"},
        {"the last error is the reason",
         "WARNING: w\nerror: first\nerror: second\n",
         2,
         {"WARNING: w", "error: first", "error: second"},
         "failed: second"},
        {"a failure without an error line", "project house: 9 nodes\n", 3, {}, "failed: exit code 3"},
        {"every bit of the code set", "", -1, {}, "failed: exit code 4294967295"},
        {"a stop", "simulation stopped by the user\n", 1, {}, ""},
        {"a stop after a warning",
         "WARNING: ages of air are not written\nsimulation stopped by the user\n",
         1,
         {"WARNING: ages of air are not written"},
         "stopped"},
        {"the error reporter's reports",
         "WARNING  (file ProjRead, line 12)\n Old species data\nNOTE  (file ProjRead, line 3)\n noted\n"
         "ERROR  (file ProjRead, line 40)\n Bad zone record, in line 7 of h.prj\nexit code 2\n",
         2,
         {"WARNING: Old species data", "error: Bad zone record, in line 7 of h.prj"},
         "failed: Bad zone record, in line 7 of h.prj"},
        {"a refusal is one error line: the read's closing reports and the run's failure follow unsaid",
         "ERROR  (file Parse, line 379)\n Bad short integer: xx for grid columns, in line 4 of h.prj\n"
         "ERROR  (file Sections, line 189)\n PRJ read error; see LOG file\nERROR  (file PrjRead, line 335)\n"
         " Failed to read project file: \nh.prj\nFATAL No memory\nWARNING: the lock stays\n"
         "error: cannot read the project file h.prj\n",
         2,
         {"error: Bad short integer: xx for grid columns, in line 4 of h.prj", "WARNING: the lock stays"},
         "failed: Bad short integer: xx for grid columns, in line 4 of h.prj"},
        {"a refusal's message over more lines is one line",
         "ERROR  (file PrjRead, line 176)\n h.prj\n is a VorodiD 2.5 file\nerror: cannot read the project "
         "file h.prj\n",
         2,
         {"error: h.prj is a VorodiD 2.5 file"},
         "failed: h.prj is a VorodiD 2.5 file"},
        {"a refusal that ends the log",
         "ERROR  (file PrjRead, line 335)\n Failed to read project file: \nh.prj",
         2,
         {"error: Failed to read project file: h.prj"},
         "failed: Failed to read project file: h.prj"},
        {"the plain reporter's line is no refusal: one after it is shown",
         "ERROR PathSplit: file name overrun\nFATAL  (file Heap, line 9)\n No memory for ZnLst\n"
         "error: cannot read the project file h.prj\n",
         2,
         {"error: PathSplit: file name overrun", "error: No memory for ZnLst"},
         "failed: No memory for ZnLst"},
        {"an error in a run that ends well",
         "error: cannot write house.bal\n",
         0,
         {"error: cannot write house.bal"},
         "finished with 1 error"},
        {"a last line without its end",
         "WARNING: first\nWARNING: cut",
         0,
         {"WARNING: first", "WARNING: cut"},
         "finished with 2 warnings"},
        {"lines like them but not them", "WARNINGS: none\n  error: inside\nerrors: 0\n", 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("house.log");
        solver_progress_reset();
        FILE* log = std::fopen(path.c_str(), "w");
        ASSERT_NE(log, nullptr);
        std::fprintf(log, "WARNING: written before the follow\n");
        solver_log_follow(log, path);
        EXPECT_TRUE(solver_run_lines(0).empty());  // the reader meets the end before the lines come
        std::fputs(c.log, log);
        EXPECT_EQ(solver_run_outcome(), "");  // the run goes on
        std::vector<std::string> seen = solver_run_lines(0);
        // A line whose end is not written yet waits for the end of the run.
        const bool cut = *c.log && c.log[std::strlen(c.log) - 1] != '\n';
        EXPECT_EQ(seen.size(), c.lines.size() - (cut ? 1 : 0));
        if (!cut) std::fprintf(log, "exit code %d\n", c.code);
        solver_run_end(c.code);
        std::fclose(log);
        const std::vector<std::string> later = solver_run_lines(seen.size());
        seen.insert(seen.end(), later.begin(), later.end());
        EXPECT_EQ(seen, c.lines);
        EXPECT_EQ(solver_run_lines(0), c.lines);
        EXPECT_EQ(solver_run_outcome(), c.outcome);
    }
    solver_progress_reset();
}

TEST(SolverRunLines, AWarningOfTheProgramItselfAndARunWithoutItsLog) {
    // No log at all: only the program's own warning, which keeps the run's end in view.
    solver_progress_reset();
    solver_log_follow(nullptr, "no such folder/house.log");
    solver_run_warning("the log house.log cannot be written");
    EXPECT_EQ(solver_run_lines(0), std::vector<std::string>{"WARNING: the log house.log cannot be written"});
    solver_run_end(0);
    EXPECT_EQ(solver_run_outcome(), "finished with 1 warning");
    // Beside the log's lines, in the order they came.
    TempDir dir;
    const std::string path = dir.file("house.log");
    solver_progress_reset();
    FILE* log = std::fopen(path.c_str(), "w");
    ASSERT_NE(log, nullptr);
    solver_log_follow(log, path);
    std::fprintf(log, "WARNING: ages of air are not written\n");
    EXPECT_EQ(solver_run_lines(0).size(), 1u);
    solver_run_warning("the log cannot be written");
    solver_run_end(1);
    std::fclose(log);
    EXPECT_EQ(solver_run_lines(0), (std::vector<std::string>{"WARNING: ages of air are not written",
                                                             "WARNING: the log cannot be written"}));
    EXPECT_EQ(solver_run_outcome(), "stopped");
    // A reset forgets them.
    solver_progress_reset();
    EXPECT_TRUE(solver_run_lines(0).empty());
    EXPECT_EQ(solver_run_outcome(), "");
}

#ifndef _WIN32
// The program with "-w" on runs with WARNINGs and errors: each of the log's WARNING and error lines
// goes to the console as it comes, and the last line tells how the run ended when it has a word
// to say.
TEST(SolverProgram, ConsoleShowsTheWarningsAndErrorsAndHowTheRunEnded) {
    struct Case {
        const char* what;
        std::vector<HouseEdit> edits;
        int code;
        std::vector<std::string>
            lines;            // "WARNING: " and "error: " lines; a last one ending "..." is a start
        std::string outcome;  // the last line after "house: "; empty: none
    };
    const std::string not_converged = std::string("error: ") + HOUSE_NOT_CONVERGED + "...";
    const Case cases[] = {
        {"two settings left aside",
         {HOUSE_TEMPERATURE_ADJUSTMENT, HOUSE_LOG_DUMPS},
         0,
         house_warnings(),
         "finished with 2 warnings"},
        {"the sample as it is", {}, 0, {}, ""},
        {"one setting left aside", {HOUSE_LOG_DUMPS}, 0, {house_warnings()[1]}, "finished with 1 warning"},
        {"a failure",
         {HOUSE_TEMPERATURE_ADJUSTMENT, HOUSE_LOG_DUMPS, HOUSE_ONE_ITERATION},
         2,
         {house_warnings()[0], house_warnings()[1], not_converged},
         std::string("failed: ") + HOUSE_NOT_CONVERGED + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string prj = dir.file("house.prj");
        ASSERT_TRUE(house_edited_write(prj, c.edits)) << "the sample has moved";
        const std::string out = dir.file("out.txt");
        const std::string command =
            "\"" + std::string(VORODID_SOLVER_EXE) + "\" \"" + prj + "\" -w > \"" + out + "\"";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code);
        std::vector<std::string> got, all;
        std::istringstream text(read_text_file(out));
        for (std::string l; std::getline(text, l);) {
            all.push_back(l);
            if (l.rfind("WARNING: ", 0) == 0 || l.rfind("error: ", 0) == 0) got.push_back(l);
        }
        // Text of a line as a case names it: a start when it ends "...".
        const auto same = [](const std::string& line, const std::string& want) {
            const size_t dots =
                want.size() >= 3 && want.compare(want.size() - 3, 3, "...") == 0 ? want.size() - 3 : 0;
            return dots ? line.compare(0, dots, want, 0, dots) == 0 : line == want;
        };
        ASSERT_EQ(got.size(), c.lines.size()) << read_text_file(out);
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_TRUE(same(got[i], c.lines[i])) << got[i] << "\n" << c.lines[i];
        if (!c.outcome.empty()) {
            ASSERT_FALSE(all.empty());
            EXPECT_TRUE(same(all.back(), "house: " + c.outcome)) << all.back();
        } else {
            for (const std::string& l : all)
                EXPECT_TRUE(std::regex_match(l, std::regex(R"(house: .*% done, .* elapsed)"))) << l;
        }
    }
}

// A project the read refuses: the console says one error line, the reader's refusal naming the
// file and the line (the read's closing reports and the run's own failure line stay in the log),
// and the run's outcome gives the same reason; the run window shows the same lines.
TEST(SolverProgram, ARefusedProjectIsOneErrorLineNamingItsFileAndLine) {
    const std::string house = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    // The text with line n (from 1) replaced.
    const auto with_line = [&](int n, const std::string& line) {
        std::istringstream in(house);
        std::string out;
        int at = 0;
        for (std::string l; std::getline(in, l);) out += (++at == n ? line : l) + "\n";
        return out;
    };
    std::istringstream in(house);
    int first_end = 0;  // the line of the first section's end mark
    for (std::string l; std::getline(in, l) && l != "-999";) first_end++;
    first_end++;
    struct Case {
        const char* what;
        std::string text;
        std::string refusal;  // {} the project file
    };
    const Case cases[] = {
        {"a value", with_line(4, HOUSE_BAD_COLUMNS.to), std::string(HOUSE_REFUSED) + "{}"},
        {"a section's end mark", with_line(first_end, "-998"),
         "Section end mark -998 is not -999, in line " + std::to_string(first_end) + " of {}"},
        {"the version", with_line(1, "VorodiD 2.5 0"), "{} is a VorodiD 2.5 file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string prj = dir.file("house.prj");
        write_text_file(prj, c.text);
        std::string refusal = c.refusal;
        refusal.replace(refusal.find("{}"), 2, prj);
        std::string said;
        EXPECT_EQ(program_said(VORODID_SOLVER_EXE, {prj, "-w"}, &said), 2);
        std::vector<std::string> errors, all;
        std::istringstream text(said);
        for (std::string l; std::getline(text, l);) {
            all.push_back(l);
            if (l.rfind("error: ", 0) == 0) errors.push_back(l);
        }
        EXPECT_EQ(errors, std::vector<std::string>{"error: " + refusal}) << said;
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back(), "house: failed: " + refusal);
        // The log keeps the read's closing reports and the run's failure.
        const std::string log = read_text_file(dir.file("house.log"));
        EXPECT_NE(log.find("error: cannot read the project file " + prj), std::string::npos) << log;
        // What the run window shows, taken from that log.
        solver_progress_reset();
        const std::string copy = dir.file("copy.log");
        FILE* f = std::fopen(copy.c_str(), "w");
        ASSERT_NE(f, nullptr);
        solver_log_follow(f, copy);
        std::fputs(log.c_str(), f);
        solver_run_end(2);
        std::fclose(f);
        EXPECT_EQ(solver_run_lines(0), std::vector<std::string>{"error: " + refusal});
        EXPECT_EQ(solver_run_outcome(), "failed: " + refusal);
        solver_progress_reset();
    }
}

// A FATAL report inside a run ends the program with code 2, a fault, its report the run's
// reason on the console, while the console's thread still follows the run (whose destructor
// would end the program with a terminate).
TEST(SolverProgram, AFatalReportEndsTheRunWithAFaultNotAnAbort) {
    TempDir dir;
    const std::string log_path = dir.file("house.log");
    pid_t child = -1;
    FILE* lines = forked_output(&child, [&] {
        solver_progress_reset();
        error_init(0);
        error_mode = 0;
        FILE* log = std::fopen(log_path.c_str(), "w");
        if (!log) _exit(127);
        log_file = log;
        solver_log_follow(log, log_path);
        solver_fatal_exit_install();
        solver_console_progress_start("house", stdout);
        error_report(SEV_FATAL, __FILE__, __LINE__, "Insufficient memory to allocate: ", "ZnLst", "");
    });
    ASSERT_NE(lines, nullptr);
    std::vector<std::string> seen;
    char line[256];
    while (std::fgets(line, sizeof line, lines)) seen.push_back(line);
    std::fclose(lines);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "house: failed: Insufficient memory to allocate: ZnLst\n");
}

// The program with "-w" on a year of the sample house: a progress line at most every second
// while it runs, each naming the project, an instant that does not go back and the share done;
// Ctrl+C (SIGINT) stops it with exit code 1 and no results or scratch file.
TEST(SolverProgram, ConsoleLinesAtMostEverySecondAndCtrlCStops) {
    TempDir dir;
    const std::string prj = dir.file("house.prj");
    // Output every minute, steps of 30 s; two settings to warn of.
    ASSERT_TRUE(house_year_write(prj, true, {HOUSE_TEMPERATURE_ADJUSTMENT, HOUSE_LOG_DUMPS}));
    const auto started = std::chrono::steady_clock::now();
    pid_t child = -1;
    FILE* lines = forked_output(&child, [&] {
        execl(VORODID_SOLVER_EXE, "DEDUVAV2", prj.c_str(), "-w", (char*)nullptr);
        _exit(127);
    });
    ASSERT_NE(lines, nullptr);
    const std::regex form(R"(house: (\w{3}\d\d \d\d:\d\d:\d\d), (\d+)% done, \d+:\d\d:\d\d elapsed)");
    std::vector<std::string> seen;
    int last_percent = -1;
    char line[256];
    std::vector<std::string> warnings;
    while (seen.size() < 3 && std::fgets(line, sizeof line, lines)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        // The sample's settings that are not simulated come first.
        if (l.rfind("WARNING: ", 0) == 0) {
            warnings.push_back(l);
            continue;
        }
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
    EXPECT_EQ(warnings, house_warnings());
    // A stop with warnings says so last.
    EXPECT_EQ(seen.back(), "house: stopped\n");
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
