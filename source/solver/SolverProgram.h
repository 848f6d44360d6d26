// The solver program's run on one project: the project's lock, held for the whole run so that
// two runs never share a project's files, the scratch files a killed run left, and the log
// <project>.log, written through its scratch like the results and put in place at the end.
#pragma once
#include <string>
#include <vector>

// Shows a line that cannot go in the log: the run window or the console.
using SolverSay = void (*)(const std::string& line);

// Runs the solver on the project file: the exit code (0 results written, 1 stopped, 2 and up
// a fault). A project another run holds is refused with 2 before anything of it is opened or
// removed; that refusal, and a log that could not be written, are told through `say` as
// "error: " lines. The log goes in place with the results: a log that cannot be opened refuses
// the run (2), and a log or results file that cannot be put in place ends it with 2, every file
// of the earlier run (its log among them) kept as it was. A failed or stopped run's log is put
// in place alone. The reason of a failed run whose line the watchers did not get is told
// through `say` last.
int solver_program_run(const std::string& project, SolverSay say);

// The program's command line: the one project file, "<folder>/<project>.prj" (a name ending in
// .prj is the project's even when it starts with "-"), and at most one switch, -d (the run
// window) or -w (the console, also where there is no window).
struct SolverArguments {
    std::string project;
    bool window = false;
};
// Reads the command line's arguments (after the program's name) into *out: "" when they are
// whole, else why they are refused: an unknown switch, a second switch, no project file or a
// second one (an empty argument named as such), a name not ending in .prj (the case ignored) or
// with nothing before it, a name no run may take
// (run_project_name_refusal: a device's name among them), or something the program cannot open
// for reading as a plain file there (nothing, a folder, a FIFO, a device). Nothing is made,
// written or waited on.
std::string solver_arguments_read(const std::vector<std::string>& args, SolverArguments* out);
// How the command line is written, for a refusal of its form.
extern const char* const SOLVER_USAGE;
