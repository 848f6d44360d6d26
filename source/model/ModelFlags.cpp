// The model's two change flags.
#include "model/ModelFlags.h"

int32_t data_changed = 0;
int32_t project_modified = 0;

void model_flags_reset() {
    data_changed = 0;
    project_modified = 0;
}
