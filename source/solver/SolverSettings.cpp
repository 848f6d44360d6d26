// The solver's numerics from the run control, the warnings for settings it does not simulate,
// and the iterative linear solutions the contaminant solver may choose.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "contaminants/Species.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "solver/Solver.h"

SolverSettings solver_settings_from_run_control() {
    const RunControl& rc = run_control;
    SolverSettings s;
    s.af_trust_region = rc.afcalc == 0 ? 0 : 1;
    s.af_max_iterations = std::max(1, rc.afmaxi);
    s.af_rel_tolerance = std::max(0.0f, rc.afrcnvg);
    s.af_abs_tolerance = std::max(0.0f, rc.afacnvg);
    s.af_relax = rc.afrelax > 0 && rc.afrelax <= 1 ? rc.afrelax : 1.0;
    s.af_pcg = rc.afslae == 1 ? 1 : 0;
    s.afl_max_iterations = std::max(1, rc.aflmaxi);
    s.afl_tolerance = std::max(0.0f, rc.aflcnvg);
    // One system holds every species: the non-trace solver's settings when any species is
    // non-trace, else the trace solver's.
    bool nontrace = false;
    for (int32_t k = 0; k < ctm_count; k++)
        if (Ctm && Ctm[k] && Ctm[k]->nontrace) nontrace = true;
    const ContaminantSolver& c = nontrace ? rc.nontrace : rc.trace;
    s.ctm_method = c.slae >= 0 && c.slae <= 3 ? c.slae : 0;
    s.ctm_max_iterations = std::max(1, c.maxi);
    s.ctm_rel_tolerance = std::max(0.0f, c.relcnvg);
    s.ctm_abs_tolerance = std::max(0.0f, c.abscnvg);
    s.ctm_relax = c.relax > 0 && c.relax <= 2 ? c.relax : 1.0;
    s.ctm_gamma = c.gamma >= 0 ? c.gamma : 1.0;
    return s;
}

int solver_settings_warn(FILE* log) {
    const RunControl& rc = run_control;
    int n = 0;
    auto warn = [&](const char* text) {
        if (log) std::fprintf(log, "WARNING: %s\n", text);
        n++;
    };
    auto named = [](const char* path) { return path[0] && std::strcmp(path, "null") != 0; };
    if (rc.sim_af == 3) warn("the building airflow test is not simulated: the airflows are solved as for a steady simulation");
    if (rc.sim_af == 4)
        warn("the building pressurization test is not simulated: the airflows are solved as for a steady simulation");
    if (rc.sim_af == 1 && named(weather_file)) warn("the weather file is not read: the steady weather is used");
    if (rc.sim_mf >= 2 && named(contaminant_file))
        warn("the contaminant file is not read: the ambient concentrations stay as set");
    if (named(wpc_settings.wpc_path)) warn("the WPC file is not read");
    if (rc.afrseq) warn("resequencing of the linear airflow equations is not used");
    if (rc.aflinit) warn("linear airflow initialization is not used");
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
        if (used.rs) warn("resequencing of the contaminant equations is not used");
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
    if (rc.list > 0) warn("the log mode's dumps are not written");
    return n;
}

int linear_sor(const std::vector<double>& diag, const SolverRows& rows, const std::vector<double>& b,
               std::vector<double>& x, double relax, int max_iterations, double rel_tol, double abs_tol) {
    const int n = (int)diag.size();
    for (int sweep = 0; sweep < max_iterations; sweep++) {
        double change = 0, size = 0;
        for (int r = 0; r < n; r++) {
            double s = b[r];
            for (const auto& e : rows[r]) s -= e.second * x[e.first];
            const double v = x[r] + relax * (s / diag[r] - x[r]);
            change = std::max(change, std::fabs(v - x[r]));
            size = std::max(size, std::fabs(v));
            x[r] = v;
        }
        if (change <= rel_tol * size + abs_tol) return 1;
    }
    return 0;
}

namespace {

void rows_multiply(const std::vector<double>& diag, const SolverRows& rows, const std::vector<double>& x,
                   std::vector<double>& y) {
    const int n = (int)diag.size();
    for (int r = 0; r < n; r++) {
        double s = diag[r] * x[r];
        for (const auto& e : rows[r]) s += e.second * x[e.first];
        y[r] = s;
    }
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (size_t i = 0; i < a.size(); i++) s += a[i] * b[i];
    return s;
}

}  // namespace

// Bi-conjugate gradients, stabilized, with the diagonal as preconditioner. Converged when the
// largest change of an unknown in an iteration is within rel_tol of the largest unknown plus
// abs_tol, or the residual vanishes.
int linear_bicgstab(const std::vector<double>& diag, const SolverRows& rows, const std::vector<double>& b,
                    std::vector<double>& x, int max_iterations, double rel_tol, double abs_tol) {
    const int n = (int)diag.size();
    std::vector<double> r(n);
    rows_multiply(diag, rows, x, r);
    double bmax = 0;
    for (int i = 0; i < n; i++) {
        r[i] = b[i] - r[i];
        bmax = std::max(bmax, std::fabs(b[i]));
    }
    auto small = [&](const std::vector<double>& res) {
        double m = 0;
        for (double e : res) m = std::max(m, std::fabs(e));
        return m <= 1e-15 * bmax || m == 0;
    };
    if (small(r)) return 1;
    const std::vector<double> r0 = r;
    std::vector<double> p(n, 0.0), v(n, 0.0), s(n), t(n), y(n), z(n);
    double rho = 1, alpha = 1, omega = 1;
    for (int it = 0; it < max_iterations; it++) {
        const double rho_next = dot(r0, r);
        if (rho_next == 0) return 0;
        const double beta = rho_next / rho * alpha / omega;
        rho = rho_next;
        for (int i = 0; i < n; i++) p[i] = r[i] + beta * (p[i] - omega * v[i]);
        for (int i = 0; i < n; i++) y[i] = p[i] / diag[i];
        rows_multiply(diag, rows, y, v);
        const double r0v = dot(r0, v);
        if (r0v == 0) return 0;
        alpha = rho / r0v;
        for (int i = 0; i < n; i++) s[i] = r[i] - alpha * v[i];
        for (int i = 0; i < n; i++) z[i] = s[i] / diag[i];
        rows_multiply(diag, rows, z, t);
        const double tt = dot(t, t);
        omega = tt > 0 ? dot(t, s) / tt : 0;
        double change = 0, size = 0;
        for (int i = 0; i < n; i++) {
            const double dx = alpha * y[i] + omega * z[i];
            x[i] += dx;
            change = std::max(change, std::fabs(dx));
            size = std::max(size, std::fabs(x[i]));
            r[i] = s[i] - omega * t[i];
        }
        if (change <= rel_tol * size + abs_tol || small(r)) return 1;
        if (omega == 0) return 0;
    }
    return 0;
}
