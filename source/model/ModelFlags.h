// The model's two change flags.
#pragma once
#include <cstdint>

// A record was added to or freed from a numbered list: the packing runs before the next save.
extern int32_t data_changed;
// Unsaved changes of the user: asked about before New, Open and Exit.
extern int32_t project_modified;

// Clears both flags.
void model_flags_reset();
