// Copy of the project as a version 1.0 file (trace contaminants only, no control network).
#pragma once

// 0 when the project fits a 1.0 file; 1 after the log text and the ERROR that list what does not.
int project_check_v10();
// Writes the model as a 1.0 project file at path, through the scratch file. 0 written; 1 not
// (reported; the file at path untouched). The project's modified state is not changed.
int project_save_v10(const char* path);
