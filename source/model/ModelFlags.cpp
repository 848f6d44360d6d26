// The model's two change flags.
#include "model/ModelFlags.h"

#include "core/OList.h"

int32_t data_changed = 0;
int32_t project_modified = 0;

// A change to a named element list modifies the project.
static void project_modified_set() { project_modified = 1; }
static const bool elmt_changed_installed = (elmt_changed_hook = project_modified_set, true);

void model_flags_reset() {
    data_changed = 0;
    project_modified = 0;
}
