// Data folder, log and command-line project of the program's start.
#include "shell/Startup.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Disk.h"
#include "core/Error.h"
#include "project/Prjinout.h"
#include "model/RunControl.h"

char program_drive[STARTUP_DRIVE_SIZE] = "";
char program_dir[STARTUP_DIR_SIZE] = "";
char data_drive[STARTUP_DRIVE_SIZE] = "";
char data_dir[STARTUP_DIR_SIZE] = "";
char log_path[STARTUP_PATH_SIZE] = "";

static const char help_file_name[] = "RIRaru24d.chm";
char help_path[STARTUP_PATH_SIZE] = "RIRaru24d.chm";

void startup_reset() {
    program_drive[0] = program_dir[0] = '\0';
    data_drive[0] = data_dir[0] = '\0';
    log_path[0] = library_backup_path[0] = '\0';
    std::strcpy(help_path, help_file_name);
}

// The separator a path is written with: '/' only for a path that has slashes and no backslash.
static char separator_of(const std::string& path) {
    return path.find('/') != std::string::npos && path.find('\\') == std::string::npos ? '/' : '\\';
}

static bool ends_with_separator(const std::string& path) {
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

void startup_data_folder(const char* appdata, const char* program_path) {
    PathSplit(program_path ? program_path : "", program_drive, sizeof program_drive, program_dir,
              sizeof program_dir, nullptr, 0, nullptr, 0);

    std::string folder;
    if (appdata && *appdata) {
        folder = appdata;
        const char sep = separator_of(folder);
        disk_current_folder_set(folder.c_str());
        if (!ends_with_separator(folder)) folder += sep;
        if (disk_exists("Vorn")) {
            folder += std::string("Vorn") + sep;
            disk_current_folder_set(folder.c_str());
            folder += std::string("VorodiD") + sep;
            if (!disk_exists("VorodiD")) disk_folder_make(folder.c_str());
        } else {
            folder += std::string("Vorn") + sep;
            disk_folder_make(folder.c_str());
            folder += std::string("VorodiD") + sep;
            disk_folder_make(folder.c_str());
        }
    } else {
        folder = std::string(program_drive) + program_dir;
    }
    PathSplit(folder.c_str(), data_drive, sizeof data_drive, data_dir, sizeof data_dir, nullptr, 0, nullptr,
              0);
}

void startup_paths_make() {
    path_make(log_path, data_drive, data_dir, "VOZORAR2", ".log");
    path_make(project_backup_path, data_drive, data_dir, "PROJECT", ".BKP");
    path_make(project_temp_path, data_drive, data_dir, "PROJECT", ".TMP");
    path_make(library_backup_path, data_drive, data_dir, "LIBRARY", ".BKP");
}

time_t file_write_time(const char* path) {
    struct stat st;
    if (!path || stat(path, &st) != 0) return 0;
    return st.st_mtime;
}

// Local time in the C library's asctime form (ends with a newline).
static const char* time_text(time_t t) {
    const struct tm* local = std::localtime(&t);
    return local ? std::asctime(local) : "\n";
}

void startup_log_open(const char* program_path, time_t program_time, time_t now) {
    log_file = std::fopen(log_path, "w");
    if (!log_file) ERR_REPORT(SEV_FATAL, " Failed to open ", log_path);
    std::fprintf(log_file, "Program:  %s\n", program_path ? program_path : "");
    std::fprintf(log_file, "  Version:  %s%c\n", prj_versions[prj_version_index], program_revision);
    std::fprintf(log_file, "  Created:  %s", time_text(program_time));
    std::fprintf(log_file, "Start at:  %s", time_text(now));
    std::fflush(log_file);
}

void startup_help_path() {
    char path[STARTUP_PATH_SIZE];
    path_make(path, program_drive, program_dir, help_file_name, "");
    if (disk_exists(path)) std::strcpy(help_path, path);
}

static void log_line(const char* format, const char* a, const char* b) {
    if (!log_file) return;
    std::fprintf(log_file, format, a, b);
    std::fflush(log_file);
}

int startup_project_path(const char* command_line, const char* current_dir, char* drive, char* folder,
                         char* name, char* path) {
    drive[0] = folder[0] = name[0] = path[0] = '\0';
    if (!command_line || !*command_line) return 0;

    // Explorer passes a path with blanks in one pair of quotation marks.
    std::string tail = command_line;
    if (tail.size() >= 2 && tail.front() == '"' && tail.back() == '"') tail = tail.substr(1, tail.size() - 2);
    if (tail.empty()) return 0;
    // A path cut to fit would name another file.
    if (tail.size() >= (size_t)STARTUP_PATH_SIZE) {
        log_line("Project by parameter: %s%s\n", command_line, "");
        ERR_REPORT(SEV_ERROR, "Path too long: ", tail.c_str());
        return 0;
    }

    PathSplit(tail.c_str(), drive, STARTUP_DRIVE_SIZE, folder, STARTUP_DIR_SIZE, name, STARTUP_DIR_SIZE,
              nullptr, 0);
    log_line("Project by parameter: %s%s\n", command_line, "");

    if (!drive[0]) {
        std::string joined = current_dir ? current_dir : "";
        if (!ends_with_separator(joined)) joined += separator_of(joined);
        joined += folder;
        if (joined.size() + std::strlen(name) + 4 >= (size_t)STARTUP_PATH_SIZE) {
            ERR_REPORT(SEV_ERROR, "Path too long: ", (joined + name + ".prj").c_str());
            drive[0] = folder[0] = name[0] = '\0';
            return 0;
        }
        PathSplit(joined.c_str(), drive, STARTUP_DRIVE_SIZE, folder, STARTUP_DIR_SIZE, nullptr, 0, nullptr,
                  0);
        log_line("Working directory: %s%s\n", drive, folder);
    }
    if (path_make(path, drive, folder, name, ".prj") != 0) {
        drive[0] = folder[0] = name[0] = '\0';
        return 0;
    }
    return 1;
}

void current_dir_get(char* out, int size) {
    if (size <= 0) return;
    out[0] = '\0';
    const std::string dir = disk_current_folder();
    if (dir.empty() || dir.size() >= (size_t)size) return;
    std::strcpy(out, dir.c_str());
}
