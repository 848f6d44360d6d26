// Conversion of a version 1.0 project file (no header word; 5 on its second line) to 2.0.
#pragma once

// Reads path (1.0) and writes the converted file to converted (the working copy). 0 done,
// 1 failed (reported; the working copy unchanged).
int project_convert_10_20(const char* path, const char* converted);
