// The warnings for the kinds of model data that the solver leaves out of a run.
#include <cstdio>

#include "model/Control.h"
#include "solver/Solver.h"

int solver_model_warn(FILE* log) {
    int n = 0;
    if (control_node_count > 0) {
        if (log)
            std::fprintf(log,
                         "WARNING: controls are not simulated: the %d control nodes leave every value they act "
                         "on as set\n",
                         (int)control_node_count);
        n++;
    }
    return n;
}
