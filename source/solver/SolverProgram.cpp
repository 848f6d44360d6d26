// The solver program's run on one project.
#include "solver/SolverProgram.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/Disk.h"
#include "core/FileLock.h"
#include "core/FileReplace.h"
#include "results/SimRun.h"
#include "solver/Solver.h"
#include "solver/SolverProgress.h"

int solver_program_run(const std::string& project, SolverSay say) {
    // The lock, the log and the results would take the project's own place.
    const std::string refused = run_project_name_refusal(project);
    if (!refused.empty()) {
        say("error: " + refused);
        return 2;
    }
    const std::string base = run_project_base(project);
    // Nothing of the project is opened or removed before its lock is held.
    FileLock lock;
    switch (lock.take(run_lock_path(base))) {
    case FileLock::TAKEN:
        break;
    case FileLock::HELD_ELSEWHERE:
        say("error: another run of the solver is simulating " + project);
        return 2;
    case FileLock::NOT_WRITABLE:
        say("error: cannot write " + file_in_the_way_said(run_lock_path(base)));
        return 2;
    }
    // The log's scratch of a killed run goes as the log is opened; the run's own at its start.
    const std::string log_path = base + ".log";
    FileReplace log_file;
    FILE* log = file_replace_open(log_path.c_str(), "w", &log_file);
    std::string stand_in;  // the run's lines when its log cannot be written
    if (!log) {
        file_replace_abandon(&log_file);
        say("error: cannot write " + file_in_the_way_said(file_replace_in_the_way(log_path)));
        // The watchers then read the run's lines from a file of their own beside the log.
        stand_in = log_path + ".tmp";
        log = disk_scratch_open(stand_in.c_str(), "w");
    }
    solver_log_follow(log, stand_in.empty() ? log_file.scratch : stand_in);
    int code = 2;
    std::string reason;
    try {
        code = solver_run(project.c_str(), log);
        reason = solver_run_fault();
    } catch (const std::exception& e) {
        reason = e.what();
        if (log) std::fprintf(log, "error: %s\n", e.what());
    }
    if (log) std::fprintf(log, "exit code %d\n", code);
    // The run window reads the last lines and lets go of the scratch before it is renamed.
    solver_run_end(code);
    if (!stand_in.empty()) {
        // Only a stand-in of its own goes: nothing else at its name is removed.
        if (log) {
            std::fclose(log);
            disk_file_remove(stand_in.c_str());
        }
    } else if (file_replace_close(&log_file) != 0) {
        // The results stand without their log; the user is told instead.
        say("error: cannot write " + log_path);
    }
    // The reason of a failed run is said when its line did not reach the watchers (a log that
    // could not be written).
    if ((unsigned)code > 1 && !reason.empty()) {
        const std::vector<std::string> lines = solver_run_lines(0);
        if (std::find(lines.begin(), lines.end(), "error: " + reason) == lines.end()) say("error: " + reason);
    }
    return code;
}
