// Conversion of a version 2.0 project file to version 2.1.
#pragma once

// Reads path (2.0) and writes the converted file to converted (the working copy). 0 done,
// 1 failed (reported; the working copy unchanged).
int project_convert_20_21(const char* path, const char* converted);
