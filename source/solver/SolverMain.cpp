// DEDUVAV2: the solver program. Command line: the project file, then -d (own window) or -w
// (console). Writes its log next to the project as <project>.log; exit code 0 results
// written, 1 stopped by the user, 2 and up a fault.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "core/Error.h"
#include "solver/Solver.h"
#include "solver/SolverProgress.h"
#include "solver/SolverWindow.h"

namespace {
void stop_handler(int) { solver_stop_requested = 1; }
}  // namespace

int main(int argc, char** argv) {
    const char* project = nullptr;
    bool window = false;
    for (int i = 1; i < argc; i++)
        if (argv[i][0] != '-' || std::strlen(argv[i]) != 2)
            project = argv[i];
        else if (std::strcmp(argv[i], "-d") == 0)
            window = true;
    if (!project) {
        std::fprintf(stderr, "usage: DEDUVAV2 \"project.prj\" [-d|-w]\n");
        return 2;
    }
    solver_progress_reset();
    std::signal(SIGINT, stop_handler);
    std::signal(SIGTERM, stop_handler);
    error_init(0);
    error_mode = 0;
    std::string base = project;
    size_t dot = base.find_last_of('.'), sep = base.find_last_of("/\\");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) base.erase(dot);
    const std::string name = sep == std::string::npos ? base : base.substr(sep + 1);
    bool shown = false;
#ifdef _WIN32
    solver_console_stop_install();
    if (window) shown = solver_window_open(name);
#else
    (void)window;  // no run window here: the console lines stand for it
#endif
    if (!shown) solver_console_progress_start(name, stdout);
    const std::string log_path = base + ".log";
    FILE* log = std::fopen(log_path.c_str(), "w");
    solver_log_follow(log, log_path);
    int code = 2;
    try {
        code = solver_run(project, log);
    } catch (const std::exception& e) {
        if (log) std::fprintf(log, "error: %s\n", e.what());
    }
    if (log) std::fprintf(log, "exit code %d\n", code);
    solver_run_end(code);
    if (log) std::fclose(log);
#ifdef _WIN32
    // A run with something to say keeps its window until the user closes it.
    solver_window_close();
#endif
    solver_console_progress_end();
#ifdef _WIN32
    solver_console_run_ended();
#endif
    return code;
}
