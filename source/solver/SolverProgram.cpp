// The solver program's run on one project.
#include "solver/SolverProgram.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "core/Disk.h"
#include "core/FileLock.h"
#include "core/FileReplace.h"
#include "results/SimRun.h"
#include "solver/Solver.h"
#include "solver/SolverProgress.h"

const char* const SOLVER_USAGE = "usage: DEDUVAV2 \"<folder>/<project>.prj\" [-d|-w]";

namespace {

bool named_prj(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return end == ".prj";
}

// Where the file's own name starts in path: after its folder (and a Windows drive).
size_t name_start(const std::string& path) {
#ifdef _WIN32
    const size_t cut = path.find_last_of("/\\:");
#else
    const size_t cut = path.find_last_of('/');
#endif
    return cut == std::string::npos ? 0 : cut + 1;
}

// An argument as a refusal names it.
std::string name_said(const std::string& name) { return name.empty() ? "an empty name" : name; }

}  // namespace

std::string solver_arguments_read(const std::vector<std::string>& args, SolverArguments* out) {
    *out = SolverArguments();
    std::vector<std::string> names, switches;
    for (const std::string& a : args) {
        // A name ending in .prj is the project's even when it starts like a switch (-a.prj).
        if (a.empty() || a[0] != '-' || named_prj(a))
            names.push_back(a);
        else if (a == "-d" || a == "-w")
            switches.push_back(a);
        else
            return "unknown switch " + a + " (the switches are -d and -w)";
    }
    if (switches.size() > 1) return "more than one switch: " + switches[0] + " and " + switches[1];
    if (names.empty()) return "no project file named";
    if (names.size() > 1)
        return "more than one project file named: " + name_said(names[0]) + " and " + name_said(names[1]);
    const std::string& project = names[0];
    if (project.empty()) return "the project file's name is empty";
    if (!named_prj(project)) return "the project file's name does not end in .prj: " + project;
    // ".prj" alone would give the run's files no name (.log, .sim).
    if (project.size() - name_start(project) == 4)
        return "the project file's name has nothing before .prj: " + project;
    // A device's name first: the system would open the device for the file.
    const std::string refused = run_project_name_refusal(project);
    if (!refused.empty()) return refused;
    // Never opened when it is no plain file: a FIFO would keep the program waiting.
    if (disk_not_plain_file(project.c_str())) {
        const DiskKind kind = disk_kind(project.c_str());
        return "the project file " + project + " is " +
               (kind == DISK_NONE || kind == DISK_FILE ? "no plain file" : disk_kind_said(kind));
    }
    FILE* f = std::fopen(project.c_str(), "rb");
    if (!f) return "cannot open the project file " + project + ": " + std::strerror(errno);
    std::fclose(f);
    out->project = project;
    out->window = !switches.empty() && switches[0] == "-d";
    return "";
}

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
    case FileLock::HELD_ELSEWHERE: {
        // A project no run takes is refused for what it is: the run holding it only refuses it too.
        const std::string older = solver_project_version_refusal(project);
        say("error: " + (older.empty() ? "another run of the solver is simulating " + project : older));
        return 2;
    }
    case FileLock::NOT_WRITABLE:
        say("error: cannot write " + file_in_the_way_said(run_lock_path(base)));
        return 2;
    }
    // What a killed run left is mended or goes, the log's scratch among them.
    std::vector<std::string> mended;
    run_scratch_remove(base, &mended);
    const std::string log_path = base + ".log";
    FileReplace log_file;
    FILE* log = file_replace_open(log_path.c_str(), "w", &log_file);
    if (!log) {
        // A run whose log cannot be written is not made: the earlier run's files stay whole.
        file_replace_abandon(&log_file);
        for (const std::string& line : mended) say("WARNING: " + line);
        say("error: cannot write " + file_in_the_way_said(file_replace_in_the_way(log_path)));
        return 2;
    }
    solver_log_follow(log, log_file.scratch);
    for (const std::string& line : mended) std::fprintf(log, "WARNING: %s\n", line.c_str());
    FileReplaceSet files(run_journal_path(base));
    int code = 2;
    std::string reason;
    try {
        code = solver_run_files(project.c_str(), log, files);
        reason = solver_run_fault();
    } catch (const std::exception& e) {
        reason = e.what();
        std::fprintf(log, "error: %s\n", e.what());
    }
    if (code == 0) std::fprintf(log, "results written to %s\n", (base + ".sim").c_str());
    std::fprintf(log, "exit code %d\n", code);
    // The run window reads the last lines and lets go of the scratch before it is renamed.
    solver_run_end(code);
    if (code == 0) {
        // The log goes in place with the results, or none of them does.
        std::string failed, said = log_path;
        if (files.take(&log_file) != 0 || files.commit(&failed, &said) != 0) {
            files.abandon();
            say("error: cannot write " + said);
            code = 2;
            solver_run_end(code);
        }
    } else {
        // A failed run's log, alone: the earlier results stay.
        files.abandon();
        if (file_replace_close(&log_file) != 0) say("error: cannot write " + log_path);
    }
    // The reason of a failed run is said when its line did not reach the watchers (a log that
    // could not be written).
    if ((unsigned)code > 1 && !reason.empty() && !solver_run_error_taken(reason)) say("error: " + reason);
    return code;
}
