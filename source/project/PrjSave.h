// Saving the model to its project file. The text goes to the scratch file first; the project
// file is replaced, as a whole, only by a complete text written without any ERROR.
#pragma once

// Writes the model to project_path: 0 saved (project_modified cleared); 1 not saved (reported
// as ERROR, the project file untouched and project_modified set).
int project_save();

// A project file may not take the name of a device (CON.prj, nul, COM1.prj), which the system
// opens in place of a file: 0 it may; 1 ERROR "The project file <path> has the name of the
// device <device>".
int project_device_refuse(const char* path);

// The Save command's model part: packs and renumbers the model, then saves it. 0 saved, 1 not
// saved (a refused packing saves nothing).
int project_pack_and_save();
