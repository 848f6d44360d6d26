// The solver program's run on one project.
#include "solver/SolverProgram.h"

#include <cstdio>
#include <exception>

#include "core/FileLock.h"
#include "core/FileReplace.h"
#include "results/SimRun.h"
#include "solver/Solver.h"
#include "solver/SolverProgress.h"

int solver_program_run(const std::string& project, SolverSay say) {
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
        say("error: cannot write " + run_lock_path(base));
        return 2;
    }
    // The log's scratch of a killed run goes as the log is opened; the run's own at its start.
    const std::string log_path = base + ".log";
    FileReplace log_file;
    FILE* log = file_replace_open(log_path.c_str(), "w", &log_file);
    if (!log) file_replace_abandon(&log_file);
    solver_log_follow(log, log_file.scratch);
    int code = 2;
    try {
        code = solver_run(project.c_str(), log);
    } catch (const std::exception& e) {
        if (log) std::fprintf(log, "error: %s\n", e.what());
    }
    if (log) std::fprintf(log, "exit code %d\n", code);
    // The run window reads the last lines and lets go of the scratch before it is renamed.
    solver_run_end(code);
    // The results stand without their log; the user is told instead.
    if (!log || file_replace_close(&log_file) != 0) say("error: cannot write " + log_path);
    return code;
}
