// The open project's name and folder, which the editor sets and the results reader reads, and
// the paths of the project file, its scratch file and its working copy.
#pragma once
#include <cstdint>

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

// The project file read and replaced; after a conversion the working copy.
extern char project_path[PROJECT_PATH_SIZE];
// Scratch file "PROJECT.TMP" of the data folder: every save is written here first.
extern char project_temp_path[PROJECT_PATH_SIZE];
// Working copy "PROJECT.BKP" of the data folder: a copy of every file read.
extern char project_backup_path[PROJECT_PATH_SIZE];
// 1 when the file read came through at least one conversion step.
extern int32_t prj_converted;
