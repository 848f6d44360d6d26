#include "results/SimRun.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Disk.h"
#include "core/Error.h"
#include "core/FileLock.h"
#include "core/FileReplace.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "model/RunControl.h"
#include "model/ValuesFile.h"
#include "project/ProjectName.h"
#include "results/SimParams.h"

namespace {

// A plain file that opens for reading; never waits on a FIFO or a device.
bool file_exists(const char* path) {
    if (file_not_regular(path)) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

int simulation_wpc_check() {
    if (std::strcmp(wpc_settings.wpc_path, "null") != 0 &&
        !file_exists(project_data_path(wpc_settings.wpc_path).c_str())) {
        ERR_REPORT(SEV_ERROR, "WPC file not found.");
        return 1;
    }
    return 0;
}

int simulation_files_check() {
    const RunControl& rc = run_control;
    if (path_named(weather_file) && rc.sim_af == 1 &&
        wth_ctm_file_refused(weather_file, 0, "The weather file path given is not valid.",
                         "The weather file header is not valid."))
        return 1;
    if (path_named(contaminant_file) && rc.sim_mf > 1 &&
        wth_ctm_file_refused(contaminant_file, 1, "The contaminant file path given is not valid.",
                         "The contaminant file header is not valid."))
        return 1;
    const bool values_read = rc.sim_af > 0 || rc.sim_mf > 1;
    auto outside = [&](const ValuesFileInfo& info) {
        return info.start_day > rc.date_0 || info.end_day < rc.date_1;
    };
    if (cvf_info.count >= 1 && values_read && outside(cvf_info)) {
        ERR_REPORT(SEV_ERROR, "CVF does not include entire simulation period");
        return 1;
    }
    if (dvf_info.count >= 1 && values_read && outside(dvf_info)) {
        ERR_REPORT(SEV_ERROR, "DVF does not include entire simulation period");
        return 1;
    }
    return 0;
}

void simulation_size_question(char* out, size_t size, float megabytes) {
    std::snprintf(out, size,
                  "The size of the simfile will be: %.4g Megabytes. Windows 98 is unable to handle sim files "
                  "which are that large. Do you want to run the simulation?",
                  megabytes);
}

int solver_command_line(char* out, size_t size, const char* solver, const char* project, int with_dialog) {
    const int n = std::snprintf(out, size, "\"%s\" \"%s\" %s", solver, project, with_dialog ? "-d" : "-w");
    if (n < 0 || (size_t)n >= size) {
        if (size) out[0] = '\0';
        return 1;
    }
    return 0;
}

void solver_exit_report(uint32_t code) {
    if (code > 1)
        ERR_REPORT(SEV_ERROR, "DUDOVID.EXE: simulation terminated abnormally.");
    else if (code == 1)
        ERR_REPORT(SEV_NOTE, "DUDOVID.EXE: simulation terminated by user.");
}

const char* const RUN_FILE_EXTENSIONS[] = {".sim", ".rst", ".rpt", ".ebw", ".bal"};
const size_t RUN_FILE_EXTENSION_COUNT = sizeof RUN_FILE_EXTENSIONS / sizeof RUN_FILE_EXTENSIONS[0];

std::string run_project_base(const std::string& project) {
    std::string base = project;
    const size_t dot = base.find_last_of('.'), sep = base.find_last_of("/\\");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) base.erase(dot);
    return base;
}

std::string run_lock_path(const std::string& base) { return base + ".lock"; }

namespace {

// Only a plain file is taken away.
void scratch_remove(const std::string& scratch) { disk_plain_file_remove(scratch.c_str()); }

}  // namespace

std::string run_journal_path(const std::string& base) { return base + ".commit"; }

namespace {

// The run's own files beside the project: the lock, the journal, the log and the results.
std::vector<std::string> run_own_files(const std::string& base) {
    std::vector<std::string> own = {run_lock_path(base), run_journal_path(base), base + ".log"};
    for (size_t i = 0; i < RUN_FILE_EXTENSION_COUNT; i++) own.push_back(base + RUN_FILE_EXTENSIONS[i]);
    return own;
}

}  // namespace

bool run_project_named_like_its_files(const std::string& project) {
    // Every spelling of a run's file is refused as the file itself ("y.sim." is y.sim).
    const std::string resolved = disk_resolved_name(project);
    for (const std::string& base : {run_project_base(project), run_project_base(resolved)})
        for (const std::string& name : run_own_files(base))
            if (disk_names_same(disk_resolved_name(name), resolved) ||
                disk_same_file(name.c_str(), project.c_str()))
                return true;
    return false;
}

std::string run_project_name_refusal(const std::string& project) {
    // A device's name first: the system opens the device in place of every file of that name.
    const std::string device = disk_device_name(project);
    if (!device.empty()) return "the project file " + project + " has the name of the device " + device;
    if (run_project_named_like_its_files(project))
        return "the project file " + project + " has the name of a file its run writes";
    if (project.size() >= (size_t)PROJECT_PATH_SIZE) return "project path too long: " + project;
    // Every name the run writes: the results with their scratch, aside and kept names, the log
    // and the journal with their scratch, the lock.
    const std::string base = run_project_base(project);
    std::vector<std::string> written = {run_lock_path(base), run_journal_path(base),
                                        run_journal_path(base) + ".tmp", base + ".log", base + ".log.tmp"};
    for (size_t i = 0; i < RUN_FILE_EXTENSION_COUNT; i++)
        for (const char* end : {"", ".tmp", ".old.tmp", ".old9"})
            written.push_back(base + RUN_FILE_EXTENSIONS[i] + end);
    for (const std::string& name : written)
        if (!disk_name_fits(name))
            return "the project path " + project + " is too long for the run's files (" + name + ")";
    return "";
}

void run_scratch_remove(const std::string& base, std::vector<std::string>* done) {
    // The log goes in place with the results of a run that succeeds.
    std::vector<std::string> files = {base + ".log"};
    for (size_t i = 0; i < RUN_FILE_EXTENSION_COUNT; i++) files.push_back(base + RUN_FILE_EXTENSIONS[i]);
    file_replace_set_mend(run_journal_path(base), files, done);
    for (const std::string& file : files) scratch_remove(file + ".tmp");
    // A failed run's log is written alone: its earlier file set aside by a killed run goes back
    // or goes.
    file_replace_aside_mend(base + ".log");
}

int run_scratch_clear(const char* project) {
    if (!run_project_name_refusal(project ? project : "").empty()) return 2;
    const std::string base = run_project_base(project ? project : "");
    const std::string lock_path = run_lock_path(base);
    FileLock lock;
    const FileLock::Taken taken = lock.take(lock_path);
    if (taken != FileLock::TAKEN) {
        // A lock file that may not be opened is another's as much as a lock held.
        const DiskKind kind = disk_kind_here(lock_path.c_str());
        if (taken == FileLock::NOT_WRITABLE && kind == DISK_NONE) return 2;
        // A link, a FIFO or a folder at the lock's name is named, never taken for a holder.
        if (taken == FileLock::NOT_WRITABLE && kind != DISK_FILE)
            ERR_REPORT(SEV_ERROR, " Failed to open ", file_in_the_way_said(lock_path).c_str());
        else
            ERR_REPORT(SEV_ERROR, "The project is in use: ", lock_path.c_str());
        return 1;
    }
    std::vector<std::string> done;
    run_scratch_remove(base, &done);
    for (const std::string& line : done) error_log_write("WARNING", (" " + line + "\n").c_str(), "\n");
    scratch_remove(base + ".log.tmp");
    return 0;
}
