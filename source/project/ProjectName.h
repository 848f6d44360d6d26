// The open project's name and folder, which the editor and the solver set and the readers of its
// files read, and the paths of the project file, its scratch file and its working copy.
#pragma once
#include <cstdint>
#include <string>

#include "model/RunControl.h"

constexpr int32_t PROJECT_NAME_SIZE = 256;
constexpr int32_t PROJECT_DRIVE_SIZE = 3;
constexpr int32_t PROJECT_DIR_SIZE = 256;

// Base name (no extension), drive ("X:") and folder (trailing separator) of the open project;
// an empty name, or one beginning with a blank, means untitled.
extern char project_name[PROJECT_NAME_SIZE];
extern char project_drive[PROJECT_DRIVE_SIZE];
extern char project_dir[PROJECT_DIR_SIZE];

// 1 when the project's name is empty or begins with a blank.
bool project_untitled();

// The path to open for a data file the project names (weather, contaminant, WPC, EWC, values
// file): a relative name lies in the project's folder (project_drive, project_dir); a full path,
// "null", and every name while no folder is set are given back as they are.
std::string project_data_path(const char* name);

// The project file read and replaced; after a conversion the working copy.
extern char project_path[PROJECT_PATH_SIZE];
// Scratch file "PROJECT.TMP" of the data folder: every save is written here first.
extern char project_temp_path[PROJECT_PATH_SIZE];
// Working copy "PROJECT.BKP" of the data folder: a copy of every file read.
extern char project_backup_path[PROJECT_PATH_SIZE];
// 1 when the file read came through at least one conversion step.
extern int32_t prj_converted;
