// Saving the model to its project file. The text goes to the scratch file first; the project
// file is replaced, as a whole, only by a complete text written without any ERROR.
#pragma once

// Writes the model to project_path: 0 saved (project_modified cleared); 1 not saved (reported
// as ERROR, the project file untouched and project_modified set).
int project_save();

// The Save command's model part: packs and renumbers the model, then saves it. 0 saved, 1 not
// saved (a refused packing saves nothing).
int project_pack_and_save();
