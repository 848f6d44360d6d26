// The warnings for the settings of a run that the solver does not simulate, and for element
// data of which the run uses one part over another.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "contaminants/Species.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "solver/Solver.h"
#include "solver/SolverChecks.h"
#include "core/Utils.h"

int solver_settings_warn(FILE* log) {
    const RunControl& rc = run_control;
    int n = 0;
    auto warn = [&](const char* text) {
        if (log) std::fprintf(log, "WARNING: %s\n", text);
        n++;
    };
    // A setting that changes no result: a plain line, no WARNING.
    auto note = [&](const char* text) {
        if (log) std::fprintf(log, "%s\n", text);
    };
    if (rc.sim_af == 3) warn("the building airflow test is not simulated: the airflows are solved as for a steady simulation");
    if (rc.sim_af == 4)
        warn("the building pressurization test is not simulated: the airflows are solved as for a steady simulation");
    if (rc.sim_mf >= 2 && path_named(contaminant_file))
        warn("the contaminant file is not read: the ambient concentrations stay as set");
    if (path_named(wpc_settings.wpc_path) && !wpc_use_pressures && !wpc_use_contaminants)
        warn("the WPC file supplies nothing the run uses");
    // The equations are always ordered to reduce fill: the order changes no result.
    if (!rc.afrseq) note("the linear airflow equations are ordered to reduce fill all the same");
    if (rc.Tadj) warn("temperature adjustment in flow elements is not simulated");
    if (rc.flags[RC_FLAG_VARY_DENSITY] || rc.flags[RC_FLAG_HYDROSTATIC])
        warn("density varying with zone pressure and the advanced hydrostatic equation are not simulated");
    if (rc.flags[RC_FLAG_DMDT]) warn("dM/dt in transient simulations is not simulated");
    if (rc.tsdens) warn("density varying during the time step is not simulated");
    if (rc.sim_mf > 0 && ctm_count > 0) {
        bool nontrace = false, trace = false;
        for (int32_t k = 0; k < ctm_count; k++) {
            if (!Ctm || !Ctm[k]) continue;
            (Ctm[k]->nontrace ? nontrace : trace) = true;
        }
        const ContaminantSolver& used = nontrace ? rc.nontrace : rc.trace;
        if (nontrace && trace) warn("the trace species are solved with the non-trace solver's settings");
        if (!used.rs) note("the contaminant equations are ordered to reduce fill all the same");
        if (used.slae == 1 || used.slae == 2)
            warn("the contaminant solver's iterative method is not used: the equations are solved directly");
        if (rc.sim_sts) {
            warn("the short time step method is not simulated: the implicit method is used");
            if (rc.sim_1dz || rc.sim_1dd || rc.sim_vjt)
                warn("the 1D zone and duct models and variable junction temperatures are not simulated");
        }
    }
    static const struct {
        int flag;
        const char* what;
    } outputs[] = {
        {3, "building air change rates with standard density are not written"},
        {4, "building air change rates are not written"},
        {5, "building air change rate box-whisker results are not written"},
        {6, "contaminant box-whisker results are not written"},
        {7, "occupant exposures are not written"},
        {8, "occupant exposure box-whisker results are not written"},
        {9, "ages of air are not written"},
        {10, "age of air box-whisker results are not written"},
        {12, "the .RZF file is not written"},
        {13, "the .RZM file is not written"},
        {14, "the .RZ1 file is not written"},
    };
    for (const auto& o : outputs)
        if (rc.flags[o.flag]) warn(o.what);
    // The default log mode (1) asks for a dump that changes no result.
    if (rc.list > 1)
        warn("the log mode's dumps are not written");
    else if (rc.list == 1)
        note("the log mode's dumps are not written");
    n += solver_elements_warn(log);
    return n;
}
