// The log's WARNING lines for the kinds of model data a run leaves out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/Control.h"
#include "solver/Solver.h"

namespace {

std::string warnings_of(int* lines) {
    FILE* f = std::tmpfile();
    *lines = solver_model_warn(f);
    std::rewind(f);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f)) text += buffer;
    std::fclose(f);
    return text;
}

TEST(SolverModelWarn, ControlNodesAreNamedOnceAsLeftOut) {
    int lines = -1;
    const int32_t saved = control_node_count;
    control_node_count = 0;
    EXPECT_EQ(warnings_of(&lines), "");
    EXPECT_EQ(lines, 0);
    control_node_count = 3;
    EXPECT_EQ(warnings_of(&lines),
              "WARNING: controls are not simulated: the 3 control nodes leave every value they act on as set\n");
    EXPECT_EQ(lines, 1);
    control_node_count = saved;
}

}  // namespace
