// Files a project names by a relative name lie in the project's folder.
#pragma once
#include <string>

// The path to open for a file that a project names: a relative name is joined to the folder of
// `project` (its part up to the last '\\' or '/', or its drive "X:" alone), so "newyear.wth" of
// "C:\\work\\house.prj" is "C:\\work\\newyear.wth". `project` may also be a folder that ends in a
// separator. A full path ("\\\\server\\...", "\\...", "/...", "X:..."), an empty name, "null", and
// every name when `project` has no folder are given back as they are. Plain narrow strings: the
// bytes of both are kept as they are.
std::string file_beside(const char* project, const char* name);
