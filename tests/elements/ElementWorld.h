// A clean slate for the element tests: no element lists, no project or library pool, and the
// SI default units.
#pragma once
#include "core/Heap.h"
#include "elements/FlowElement.h"
#include "model/ModelList.h"

inline void element_world_reset() {
    flow_element_state_reset();
    project_pool_release();
    if (library_pool) library_pool = pool_free(library_pool, "mblock");
    default_units = 0;
    default_flow_units = 0;
}
