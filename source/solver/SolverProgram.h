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
// "error: " lines (a log that could not be written leaves the exit code as it was). A log that
// cannot be opened leaves the run's lines in a stand-in the watchers follow, removed at the end;
// the reason of a failed run whose line the watchers did not get is told through `say` last.
int solver_program_run(const std::string& project, SolverSay say);
