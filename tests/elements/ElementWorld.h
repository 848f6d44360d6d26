// A clean slate for the element tests: no element lists, no project or library pool, and the
// SI default units.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "StateReset.h"
#include "TestSupport.h"
#include "core/Heap.h"
#include "elements/AfeModels.h"
#include "elements/FlowElement.h"
#include "model/ModelList.h"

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
