// The run procedure's rules that need no window: the input files a run reads, the size
// question, the solver's command line and what its exit code tells the user.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The WPC file named by the project exists as a plain file (or none is named); something else
// at its path (a FIFO, a folder) is never opened. 0 go on; 1 stopped after ERROR "WPC file not
// found.".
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

// The files a run writes beside the project, <project><ext>, each through its scratch
// <project><ext>.tmp; beside them its log, <project>.log, written the same way and put in place
// with them.
extern const char* const RUN_FILE_EXTENSIONS[];
extern const size_t RUN_FILE_EXTENSION_COUNT;
// "<folder>/<project>" of "<folder>/<project>.prj" (the path itself without an extension).
std::string run_project_base(const std::string& project);
// The lock a running solver holds on the project for the whole run: <project>.lock.
std::string run_lock_path(const std::string& base);
// The journal of the commit that puts the run's files in place: <project>.commit.
std::string run_journal_path(const std::string& base);
// The project file has the name of one of its run's own files (<project>.sim, .rst, .rpt, .ebw,
// .bal, .log, .lock, .commit), which the run would overwrite or remove: the names compared as the
// system opens them (disk_resolved_name; the case ignored on Windows), or both the same file.
bool run_project_named_like_its_files(const std::string& project);
// Why no run may be made of the project by its name, "" when one may: the project file has the
// name of one of its run's own files, or of a device (CON.prj), or a run's file (its scratch
// and aside names among them) would not fit the path's limits. Asked before anything is written.
std::string run_project_name_refusal(const std::string& project);
// Finishes or undoes the commit of a run that was killed in the middle of it (so that its files,
// its log among them, are all the earlier or all the new ones), then removes the scratch files
// of the run's files and log a killed run left, and mends the log's earlier file a killed run
// left aside (file_replace_aside_mend); the caller holds the project's lock and has not yet
// opened the log. What the mend of a
// journal that could not be read did is added to `done`, a line each.
void run_scratch_remove(const std::string& base, std::vector<std::string>* done = nullptr);
// Before the solver is started: mends a killed run's commit and its log kept aside, and removes
// the scratch files a killed run left, the log's among them, only while it holds the project's
// lock. 0 removed; 1
// the project is in use (its lock is held or its lock file may not be opened): nothing touched,
// ERROR "The project is in use: " + the lock's path, or " Failed to open " + the lock's path and
// what stands there when it is no file (a link, a FIFO, a folder); 2 no lock can be made there (a folder that
// may not be written, a project name no run may take): nothing touched, nothing said. Lines of
// the mend go to the log.
int run_scratch_clear(const char* project);
