// Conversion of a version 2.3 project file to the current version 2.4.
#pragma once

// Reads path (2.3) and writes the converted file to converted (the working copy). 0 done,
// 1 failed (reported; the working copy unchanged).
int project_convert_23_24(const char* path, const char* converted);
