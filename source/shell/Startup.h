// The start-up steps that need no window: the per-user data folder and the file paths in it,
// the program log with its header, the help file and the project named on the command line.
#pragma once
#include <cstdint>
#include <ctime>

#include "library/Library.h"

constexpr int32_t STARTUP_PATH_SIZE = 260;
constexpr int32_t STARTUP_DRIVE_SIZE = 3;
constexpr int32_t STARTUP_DIR_SIZE = 256;

// Drive ("X:") and folder (with its trailing separator) of the program file.
extern char program_drive[STARTUP_DRIVE_SIZE];
extern char program_dir[STARTUP_DIR_SIZE];
// Drive and folder of the per-user data folder. (Its files: library_backup_path in
// library/Library.h, project_temp_path and project_backup_path in project/Prjinout.h.)
extern char data_drive[STARTUP_DRIVE_SIZE];
extern char data_dir[STARTUP_DIR_SIZE];
// The log "VOZORAR2.log" in the data folder.
extern char log_path[STARTUP_PATH_SIZE];
// The help file given to HTML Help: the full path when it lies beside the program, else the
// bare name "RIRaru24d.chm".
extern char help_path[STARTUP_PATH_SIZE];

// Puts the paths above back to their start values (all empty, help_path the bare name).
void startup_reset();

// Settles the data folder. With appdata (the "APPDATA" variable; null or empty when unset):
// makes it the current directory, then uses its "Vorn" folder and that one's "VorodiD"
// folder, creating each when missing (failures are not reported). Without it the data folder
// is the program's own folder. Fills program_drive/program_dir from program_path and
// data_drive/data_dir. The current directory stays at appdata, or at its "Vorn" folder when
// that existed already.
void startup_data_folder(const char* appdata, const char* program_path);

// Joins the files of the data folder: log_path and, for the project files, project_temp_path
// ("PROJECT.TMP"), project_backup_path ("PROJECT.BKP") and library_backup_path ("LIBRARY.BKP").
// A conversion writes files of its own beside them (disk_own_file_make), never these names.
void startup_paths_make();

// Last-write time of a file; 0 when it cannot be had.
time_t file_write_time(const char* path);

// Opens log_path for writing (truncated) into log_file and writes the header: the program
// path, the version with its revision letter, the program file's time and the start time.
// A log that cannot be opened is FATAL " Failed to open " with the path.
void startup_log_open(const char* program_path, time_t program_time, time_t now);

// help_path becomes program_drive + program_dir + "RIRaru24d.chm" when that file exists.
void startup_help_path();

// The project named by the command-line tail: the whole tail is one path, except that one
// pair of quotation marks enclosing all of it is removed. Its extension becomes ".prj"; a
// path without a drive letter is put under current_dir. Logs "Project by parameter: %s\n"
// and, when current_dir was used, "Working directory: %s%s\n". Fills drive (3), folder (256),
// name (256) and path (260). Returns 0 when the tail names no project (empty), else 1.
int startup_project_path(const char* command_line, const char* current_dir, char* drive, char* folder,
                         char* name, char* path);

// The process's current directory with the platform's separators; "" when it cannot be had.
void current_dir_get(char* out, int size);
