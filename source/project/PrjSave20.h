// Copy of the project as a version 2.0 file.
#pragma once
#include <cstdio>
#include <string>

struct FlowElement;

// 0 when the project fits a 2.0 file; 1 after the log text and the ERROR that list what does not.
int project_check_v20();
// Writes the model as a 2.0 project file at path, through the scratch file. 0 written; 1 not
// (reported; the file at path untouched). The project's modified state is not changed.
int project_save_v20(const char* path);

// The element section of the list in the 2.0 form (title "flow|duct elements:", unit codes
// that 2.0 did not know written as 0), written to f or returned as text.
void write_flow_elements_v20(FILE* f, FlowElement* first, int duct);
std::string flow_elements_v20_text(FlowElement* first, int duct);
