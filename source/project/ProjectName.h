// The open project's name and folder, which the editor sets and the results reader reads.
#pragma once
#include <cstdint>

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
