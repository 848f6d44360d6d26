// Reading a project file into the model: recognising the version (older versions go through
// the conversion steps first), reading every section in file order, and what is done to the
// model once all sections are in.
#pragma once
#include <cstdint>

// One conversion step: reads path (a file of one version) and writes a file of the next version
// to converted. 0 done, 1 failed (the step has reported).
using ProjectConvertStep = int (*)(const char* path, const char* converted);
// Steps from the versions 1.0, 2.0, 2.1, 2.2 and 2.3 (entry k converts prj_versions[k]);
// an entry that is null refuses files of its version.
extern ProjectConvertStep project_convert_steps[5];

// Reads the project file path into a model that has been freed and reset to its defaults; an
// older version is converted first into a scratch file and working copy of this open's own (no
// other open takes their names), which go once the read ends. *read_path (when not null) names
// the file read: path, or after a conversion the copy of the converted project that the read
// leaves in project_backup_path (or beside the folder for temporary files' copy when the data
// folder has no room); path when the read fails. 0 read; 1 failed (reported as ERROR), the model
// then holds a partial read that the caller frees (project_open_model does).
int project_read(const char* path, const char** read_path);
// Tests the header of the project file at `path` before anything is released for it: 0 when
// the file is of a version that can be read or converted; otherwise the ERROR that reading
// would give is reported and the result is 1.
int project_file_check(const char* path);
// The version of the project file at `path` by its header, as its index in prj_versions (0 for
// 1.0, prj_version_index for the current one); -1 when the file cannot be read or its header
// names no version the editor reads or converts (the header word followed by 1.0 among them:
// project_read then refuses it). Nothing is reported.
int project_file_version(const char* path);

// Path icons (codes 23 .. 31) of every level take the icon code of their path (23 .. 25),
// and the fan icons (28 and up) the code of the path's orientation.
void path_icons_fix();

// Frees the number arrays that the section readers build for the sections read after them.
void project_read_numbers_free();
