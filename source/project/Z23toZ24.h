// Conversion of a version 2.3 project file to the current version 2.4.
#pragma once

// Reads project_path (2.3) and makes project_path name the converted working copy. 0 done,
// 1 failed (reported; project_path unchanged).
int project_convert_23_24();
