// Conversion of a version 2.1 project file to version 2.2.
#pragma once

// Reads path (2.1) twice and writes the converted file to converted (the working copy). 0 done,
// 1 failed (reported; the working copy unchanged).
int project_convert_21_22(const char* path, const char* converted);
