// Conversion of a version 2.2 project file to version 2.3.
#pragma once

// Reads path (2.2) and writes the converted file to converted (the working copy). 0 done,
// 1 failed (reported; the working copy unchanged).
int project_convert_22_23(const char* path, const char* converted);
