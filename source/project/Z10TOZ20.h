// Conversion of a version 1.0 project file (no header word; 5 on its second line) to 2.0.
#pragma once

// Reads project_path (1.0) and makes project_path name the converted working copy. 0 done,
// 1 failed (reported; project_path unchanged).
int project_convert_10_20();
