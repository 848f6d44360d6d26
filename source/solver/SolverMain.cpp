// DEDUVAV2: the solver program. Command line: the project file, "<folder>/<project>.prj", and -d
// (own window) or -w (console); anything else is refused on the console with exit code 2 before
// any file is made. Writes its log next to the project as <project>.log; exit code 0 results
// written, 1 stopped by the user, 2 and up a fault (another run on the project among them).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/Error.h"
#include "results/SimRun.h"
#include "solver/Solver.h"
#include "solver/SolverProgram.h"
#include "solver/SolverProgress.h"
#include "solver/SolverWindow.h"

namespace {
void stop_handler(int) { solver_stop_requested = 1; }

bool window_shown = false;

// What cannot go in the log (another run holds the project, the log cannot be written): the
// run window shows it with the log's lines; without one it goes to the standard error.
void say(const std::string& line) {
    if (!window_shown) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    } else if (line.rfind("error: ", 0) == 0) {
        solver_run_error(line.substr(7));
    } else {
        solver_run_warning(line.rfind("WARNING: ", 0) == 0 ? line.substr(9) : line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string refused;
    const std::vector<std::string> args = code_page_program_arguments(argc, argv, &refused);
    // A command line that is not whole is refused before anything is made or written.
    SolverArguments run;
    if (refused.empty()) refused = solver_arguments_read(args, &run);
    if (!refused.empty()) {
        std::fprintf(stderr, "error: %s\n%s\n", refused.c_str(), SOLVER_USAGE);
        return 2;
    }
    const char* project = run.project.c_str();
    const bool window = run.window;
    solver_progress_reset();
    std::signal(SIGINT, stop_handler);
    std::signal(SIGTERM, stop_handler);
    error_init(0);
    error_mode = 0;
    solver_fatal_exit_install();
    const std::string base = run_project_base(run.project);
    const size_t sep = base.find_last_of("/\\");
    const std::string name = sep == std::string::npos ? base : base.substr(sep + 1);
    bool shown = false;
#ifdef _WIN32
    solver_console_stop_install();
    if (window) shown = solver_window_open(name);
#else
    (void)window;  // no run window here: the console lines stand for it
#endif
    window_shown = shown;
    if (!shown) solver_console_progress_start(name, stdout);
    const int code = solver_program_run(project, say);
    solver_run_end(code);  // a run refused before its log still ends with its reason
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
