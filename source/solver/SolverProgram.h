// The solver program's run on one project: the project's lock, held for the whole run so that
// two runs never share a project's files, the scratch files a killed run left, and the log
// <project>.log, written through its scratch like the results and put in place at the end.
#pragma once
#include <string>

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
