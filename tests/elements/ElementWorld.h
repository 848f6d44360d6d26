// A clean slate for the element tests: no element lists, no project or library pool, and the
// SI default units.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "StateReset.h"
#include "TestSupport.h"
#include "core/Heap.h"
#include "elements/AfeModels.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/ModelList.h"

// An airflow element of the type with its defaults, named, in the project's list.
inline FlowElement* element_listed(const char* name, int type) {
    FlowElement e{};
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.icon = FE_ICON_DEFAULT;
    alignas(8) unsigned char work[FE_EDIT_BUFFER];
    flow_element_defaults(type, work, &e);
    flow_element_data_store(&e, type, work);
    return elmt_insert(&afe_list, &afe_free_list, &e, sizeof e, element_pool_select());
}

inline void element_world_reset() {
    state_reset_all();
    flow_element_state_reset();
    if (library_pool) library_pool = pool_free(library_pool, "mblock");
}

// An element test on that slate, before and after, with the reporter reset and the log read.
struct ElementTest : ::testing::Test {
    ReporterReset reporter;
    FatalGuard fatal;
    LogCapture log;
    void SetUp() override { element_world_reset(); }
    void TearDown() override { element_world_reset(); }
    bool logged(const std::string& text) { return log.text().find(text) != std::string::npos; }
};
