// The warnings for the settings of a run that the solver does not simulate, and for element
// data of which the run uses one part over another.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "contaminants/Species.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "solver/Solver.h"
#include "solver/SolverChecks.h"
#include "core/Utils.h"

namespace {

// A plain line naming the project's reference values that differ from the constants the solver
// takes: g, and the air density taken where a fixed one is.
void reference_values_note(FILE* log) {
    const RunControl& rc = run_control;
    if (!log || !rc.rvals || rc.rvals_count < 2) return;
    std::string differ;
    char b[160];
    if (rc.rvals[0] != (float)SOLVER_RHO_FIXED) {
        std::snprintf(b, sizeof b, "air density %g kg/m3", (double)rc.rvals[0]);
        differ += b;
    }
    if (rc.rvals[1] != (float)SOLVER_G) {
        std::snprintf(b, sizeof b, "%sg = %g m/s2", differ.empty() ? "" : ", ", (double)rc.rvals[1]);
        differ += b;
    }
    if (differ.empty()) return;
    std::fprintf(log,
                 "the project's reference values (%s) are not used: the solver takes g = %g m/s2 and the gas "
                 "constant of dry air %g J/(kg K), and %g kg/m3 where a fixed air density is taken\n",
                 differ.c_str(), SOLVER_G, SOLVER_R_AIR, SOLVER_RHO_FIXED);
}

bool iterative(const ContaminantSolver& s) { return s.slae == 1 || s.slae == 2; }

// Whether the trace species' solver asks for what would give other results than the non-trace
// one's: another method (direct or iterative) or, both iterative, other limits. The integration
// factor is each kind's own, and the order of the equations changes no result.
bool trace_solver_differs(const ContaminantSolver& trace, const ContaminantSolver& nontrace) {
    if (iterative(trace) != iterative(nontrace)) return true;
    return iterative(trace) && (trace.slae != nontrace.slae || trace.maxi != nontrace.maxi ||
                                trace.relcnvg != nontrace.relcnvg || trace.abscnvg != nontrace.abscnvg ||
                                trace.relax != nontrace.relax);
}

}  // namespace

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
    reference_values_note(log);
    if (rc.sim_mf > 0 && ctm_count > 0) {
        bool nontrace = false, trace = false;
        for (int32_t k = 0; k < ctm_count; k++) {
            if (!Ctm || !Ctm[k]) continue;
            (Ctm[k]->nontrace ? nontrace : trace) = true;
        }
        const ContaminantSolver& used = nontrace ? rc.nontrace : rc.trace;
        if (nontrace && trace && trace_solver_differs(rc.trace, rc.nontrace))
            warn("the trace species are solved with the non-trace solver's settings");
        if (!used.rs) note("the contaminant equations are ordered to reduce fill all the same");
        if ((nontrace && iterative(rc.nontrace)) || (trace && iterative(rc.trace)))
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
