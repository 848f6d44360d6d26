// Conversion of a version 2.2 project file to version 2.3.
#pragma once

// Reads project_path (2.2) and makes project_path name the converted working copy. 0 done,
// 1 failed (reported; project_path unchanged).
int project_convert_22_23();
