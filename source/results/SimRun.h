// The run procedure's rules that need no window: the input files a run reads, the size
// question, the solver's command line and what its exit code tells the user.
#pragma once
#include <cstddef>
#include <cstdint>

// The WPC file named by the project exists (or none is named). 0 go on; 1 stopped after
// ERROR "WPC file not found.".
int simulation_wpc_check();
// The weather, contaminant and values files the run will read (each only when the run's
// methods read it). 0 go on; 1 stopped after its ERROR.
int simulation_files_check();

// The size question is asked from this estimate (megabytes) on.
constexpr float SIMFILE_SIZE_QUESTION_MB = 4096.0f;
// The question's text for an estimate in megabytes.
void simulation_size_question(char* out, size_t size, float megabytes);

// "<solver>" "<project>" -d|-w: both paths quoted. 0 written; 1 too long for out (nothing
// is to be started then).
int solver_command_line(char* out, size_t size, const char* solver, const char* project, int with_dialog);
// Reports an exit code of the solver: above 1 (unsigned) ERROR "DUDOVID.EXE: simulation
// terminated abnormally.", 1 NOTE "DUDOVID.EXE: simulation terminated by user.", 0 nothing.
void solver_exit_report(uint32_t code);
