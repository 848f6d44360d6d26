// Airflow network and element flows of the solver.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <type_traits>

#include "contaminants/Filter.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/MoistAir.h"
#include "elements/AfeModels.h"
#include "elements/DctElmt.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "solver/Solver.h"
#include "solver/SolverControls.h"
#include "solver/SolverSchedules.h"
#include "solver/SolverLinear.h"

namespace {

const double DP_LINEAR = 1e-4;   // Pa: below it a law without laminar part is linear
const double MIN_SLOPE = AIRFLOW_MIN_SLOPE;
// The shares by which path limits yield in the solutions that start again from the one without
// limits, down to 0, the limits themselves.
const double GIVES[] = {0.1, 1e-2, 1e-3, 1e-4, 1e-6, 0.0};
const double LEAK_EXPONENT = 0.65;

double level_height(const Level* level) { return level ? level->refHt : 0.0; }

// Flow of a power law C k |dP|^n with its laminar part; k from the law's basis, rho_mu the
// density over the viscosity of the air. Inline: the residual loop of the airflow spends most of
// its links in it, and a call there costs the loop its registers.
[[gnu::always_inline]] inline double power_law(double laminar, double coef, double expt, double k, double dP, double rho_mu, double* dflow) {
    double a = std::fabs(dP), s = dP < 0 ? -1.0 : 1.0;
    if (coef <= 0 || expt <= 0) {
        *dflow = 0;
        return 0;
    }
    const bool root = expt == 0.5;  // the common orifice law, without pow
    auto power = [&](double x) { return root ? std::sqrt(x) : std::pow(x, expt); };
    double ft = a > 0 ? coef * k * power(a) : 0;
    const double turb_slope_at = laminar > 0 && expt < 1 ? 0 : coef * k * power(DP_LINEAR) / DP_LINEAR;
    if (expt >= 1) {
        // Above 1 the law is steeper than any line through 0: linear only below DP_LINEAR.
        double fl = turb_slope_at * a;
        if (a == 0 || fl >= ft) {
            *dflow = turb_slope_at;
            return s * fl;
        }
        *dflow = expt * ft / a;
        return s * ft;
    }
    double lam = laminar > 0 ? laminar * rho_mu : turb_slope_at;
    double fl = lam * a;
    if (a == 0 || fl <= ft) {
        *dflow = lam;
        return s * fl;
    }
    *dflow = expt * ft / a;
    return s * ft;
}

double power_flow(double laminar, double coef, double expt, double k, double dP, double rho, double mu,
                  double* dflow) {
    return power_law(laminar, coef, expt, k, dP, rho / mu, dflow);
}

enum Basis { ORIFICE, VOLUME, MASS };

Basis basis_of(int type) {
    switch (type) {
        case FE_PLR_QCN:
        case FE_PLR_BDQ:
        case FE_DCT_QCN:
        case FE_DCT_BDQ:
            return VOLUME;
        case FE_PLR_FCN:
        case FE_PLR_BDF:
        case FE_DCT_FCN:
        case FE_DCT_BDF:
            return MASS;
        default:
            return ORIFICE;
    }
}

double basis_factor(Basis b, double rho) { return b == VOLUME ? rho : b == ORIFICE ? std::sqrt(rho) : 1.0; }

// X from dP = a X + b X^2 for |dP|, signed as dP.
double quadratic_flow(double a, double b, double dP, double* dx) {
    double p = std::fabs(dP), s = dP < 0 ? -1.0 : 1.0, x;
    if (b > 0)
        x = (-a + std::sqrt(a * a + 4 * b * p)) / (2 * b);
    else if (a > 0)
        x = p / a;
    else {
        *dx = 0;
        return 0;
    }
    double d = a + 2 * b * x;
    *dx = d > 0 ? 1.0 / d : 0;
    return s * x;
}

// Fan curve: mass flow for a pressure rise, along the fitted cubic between 0 and free
// delivery and along its tangents beyond both ends (backflow above the shut-off pressure).
// The curve holds at the reference density; at the density rho of the air the fan moves it
// keeps its volume flow and its pressure rise scales with the density.
double fan_flow(const FanData* f, double dP, double rho, double* dflow) {
    auto poly = [f](double x) { return f->a[0] + x * (f->a[1] + x * (f->a[2] + x * f->a[3])); };
    double hi = f->max_flow > 0 ? f->max_flow : 0;
    *dflow = 0;
    if (hi <= 0 || !(poly(0) > poly(hi))) return 0;
    const double r = f->density > 0 && rho > 0 ? rho / f->density : 1.0;
    const double rise = -dP / r;
    // The tangent at an end, or the secant where the cubic is flat there.
    const double secant = (poly(hi) - poly(0)) / hi;
    auto slope = [&](double x) {
        double s = f->a[1] + x * (2 * f->a[2] + x * 3 * f->a[3]);
        return s < 0 ? s : secant;
    };
    double x, sl;
    if (rise >= poly(0)) {
        sl = slope(0);
        x = (rise - poly(0)) / sl;
    } else if (rise <= poly(hi)) {
        sl = slope(hi);
        x = hi + (rise - poly(hi)) / sl;
    } else {
        double lo = 0, up = hi;
        x = hi / 2;
        for (int i = 0; i < 60; i++) {
            if (poly(x) - rise > 0)
                lo = x;
            else
                up = x;
            x = (lo + up) / 2;
        }
        sl = slope(x);
    }
    *dflow = 1.0 / -sl;  // d flow / d dP = -1 / (d rise / d flow), the scales cancel
    return x * r;
}

// Whether a curve fan at the speed `speed` (its schedule or control value) stands off: below
// its cut-off ratio, or at no speed.
bool fan_stands_off(const FanData* f, double speed) { return !(speed > 0) || speed < f->cutoff; }

// A curve fan at the speed `speed`: off, its fan-off orifice (a power law in the orifice basis);
// else its curve scaled by the fan laws, the flow with the speed and the pressure rise with its
// square. At full speed (1) the curve itself.
double fan_speed_flow(const FanData* f, double dP, double speed, double rho, double mu, double* dflow) {
    if (fan_stands_off(f, speed))
        return power_law(f->head.laminar, f->head.coef, f->head.expt, std::sqrt(rho), dP, rho / mu, dflow);
    if (speed == 1.0) return fan_flow(f, dP, rho, dflow);
    const double x = fan_flow(f, dP / (speed * speed), rho, dflow);
    *dflow /= speed;
    return x * speed;
}

// The fan data of a curve fan element (a path's or a duct's); null for another element.
const FanData* curve_fan_of(const FlowElement* e) {
    if (!e || !e->data) return nullptr;
    if (e->type == FE_FAN_FAN) return static_cast<const FanData*>(e->data);
    if (e->type == FE_DCT_FAN) return &static_cast<const DuctFanData*>(e->data)->fan;
    return nullptr;
}

// Mean over an opening's height of sqrt(max(p, 0)) for a pressure difference falling linearly
// from p0 at its bottom to p1 at its top, and the mean's derivative for a shift of both ends.
void opening_root_mean(double p0, double p1, double* g, double* dg) {
    const double a = p0 > 0 ? std::sqrt(p0) : 0, c = p1 > 0 ? std::sqrt(p1) : 0;
    if (a > 0 && c > 0) {
        // (2/3) (a^3 - c^3) / (a^2 - c^2), without the cancellation near p0 = p1
        *g = 2.0 / 3.0 * (a * a + a * c + c * c) / (a + c);
        *dg = 1.0 / (a + c);
    } else if (a > 0 || c > 0) {
        const double r = a > 0 ? a : c, span = std::fabs(p0 - p1);
        *g = 2.0 / 3.0 * r * r * r / span;
        *dg = r / span;
    } else {
        *g = *dg = 0;
    }
}

}  // namespace

bool element_two_way(const FlowElement* e) {
    e = element_acting(e);
    return e && e->data && (e->type == FE_DOR_DOOR || e->type == FE_DOR_PL2);
}

// Whether the air of the two sides differs enough for flow both ways: by at least the density
// difference that the minimum temperature difference gives at the pair's mean temperature, with
// the pair's mean rho T. For air of one kind at one pressure (rho T the same on both sides) this
// is the temperature difference against the minimum.
static bool two_way_densities(double dt_min, double T_from, double T_to, double rho_from, double rho_to) {
    const double mean = 0.5 * (T_from + T_to), half = 0.5 * dt_min;
    const double span = mean * mean - half * half;
    if (!(span > 0)) return false;
    const double rho_t = 0.5 * (rho_from * T_from + rho_to * T_to);
    return std::fabs(rho_from - rho_to) >= rho_t * dt_min / span;
}

int32_t two_way_regime(const FlowElement* e, double rho_from, double rho_to, double T_from, double T_to) {
    e = element_acting(e);
    if (!e || !e->data || e->type != FE_DOR_DOOR) return DOOR_BY_DENSITIES;
    const DorData* d = static_cast<const DorData*>(e->data);
    return two_way_densities(d->dt_min, T_from, T_to, rho_from, rho_to) ? DOOR_TWO_WAY : DOOR_ONE_WAY;
}

void network_door_regimes_hold(Network* net, bool hold) {
    for (SolverLink& l : net->links) {
        l.regime = DOOR_BY_DENSITIES;
        if (!hold || l.kind != LINK_PATH || l.from < 0 || l.to < 0 || !element_two_way(l.element)) continue;
        const SolverNode &a = net->nodes[(size_t)l.from], &b = net->nodes[(size_t)l.to];
        l.regime = two_way_regime(l.element, a.rho, b.rho, a.T, b.T);
    }
}

double two_way_flow(const FlowElement* e, double dP0, double rho_from, double rho_to, double mu_from,
                    double mu_to, double T_from, double T_to, double* dflow, double* back, int32_t regime) {
    *dflow = 0;
    *back = 0;
    e = element_acting(e);
    if (!e || !e->data) return 0;
    // The pressure difference at a height y above the bottom: dP0 - grad y.
    const double grad = (rho_from - rho_to) * SOLVER_G;
    const PlrData* h = static_cast<const PlrData*>(e->data);
    // One orifice law at a height, with the air of the side it draws from.
    auto orifice_at = [&](double y, double* d) {
        const double p = dP0 - grad * y;
        const double rho = p >= 0 ? rho_from : rho_to, mu = p >= 0 ? mu_from : mu_to;
        return power_law(h->laminar, h->coef, h->expt, std::sqrt(rho), p, rho / mu, d);
    };
    if (e->type == FE_DOR_PL2) {
        // Two openings, each of half the area, at the midpoint plus and minus the distance.
        const DorPl2Data* d = static_cast<const DorPl2Data*>(e->data);
        double d1, d2;
        const double f1 = orifice_at(0.5 * d->height - d->height2, &d1);
        const double f2 = orifice_at(0.5 * d->height + d->height2, &d2);
        *dflow = d1 + d2;
        if ((f1 < 0) != (f2 < 0)) *back = std::min(f1, f2);
        return f1 + f2;
    }
    const DorData* d = static_cast<const DorData*>(e->data);
    const double H = d->height, p1 = dP0 - grad * H;
    // Below the minimum density difference (or without a density difference to speak of) the
    // opening is the power law at its mid-height.
    const bool both = regime == DOOR_BY_DENSITIES ? two_way_densities(d->dt_min, T_from, T_to, rho_from, rho_to)
                                                  : regime == DOOR_TWO_WAY;
    if (!(H > 0) || !(h->coef > 0) || !both || std::fabs(dP0 - p1) <= DP_LINEAR)
        return orifice_at(0.5 * H, dflow);
    // Each side's air flows through the part of the opening where its pressure is the higher:
    // F = Cd W sqrt(2 rho) integral of sqrt(dP(y)) over that part, with the stored flow
    // coefficient Ct = Cd W H sqrt(2) of the whole opening, as in its power law.
    const double k_from = h->coef * std::sqrt(rho_from);
    const double k_to = h->coef * std::sqrt(rho_to);
    double g, dg, gb, dgb;
    opening_root_mean(dP0, p1, &g, &dg);
    opening_root_mean(-dP0, -p1, &gb, &dgb);
    const double forward = k_from * g, backward = -k_to * gb;
    *dflow = k_from * dg + k_to * dgb;
    if (forward > 0) *back = backward;
    return forward + backward;
}

double air_viscosity(double T) {
    // Most nodes of a step share a temperature: the last one's viscosity is kept.
    thread_local double last_T = NAN, last_mu = 0;
    if (T != last_T) {
        last_mu = 1.458e-6 * std::pow(T, 1.5) / (T + 110.4);
        last_T = T;
    }
    return last_mu;
}

double moist_air_density(double T, double P, double w, double dry_molwt) {
    if (T <= 0) T = 293.15;
    // q is 1 exactly for standard dry air.
    const double q = dry_molwt / SOLVER_M_AIR;
    return P / (SOLVER_R_AIR * T) * q * (1.0 + w) / (1.0 + w / (MOIST_MOLAR_RATIO / q));
}

// The law of an element that is one power law alone; null for other elements.
static const PlrData* power_law_of(const FlowElement* e) {
    if (!e || !e->data) return nullptr;
    switch (e->type) {
        case FE_PLR_ORFC:
        case FE_PLR_LEAK1:
        case FE_PLR_LEAK2:
        case FE_PLR_LEAK3:
        case FE_PLR_CONN:
        case FE_PLR_QCN:
        case FE_PLR_FCN:
        case FE_PLR_TEST1:
        case FE_PLR_TEST2:
        case FE_PLR_CRACK:
        case FE_PLR_STAIR:
        case FE_PLR_SHAFT:
        case FE_DOR_DOOR:
        case FE_DOR_PL2:
        case FE_DCT_PLR:
        case FE_DCT_FCN:
        case FE_DCT_QCN:
            return static_cast<const PlrData*>(e->data);
        default:
            return nullptr;
    }
}

double element_flow(const FlowElement* e, double dP, double rho, double mu, double* dflow,
                    const ElementKept* kept, double ease) {
    *dflow = 0;
    if (!e || !e->data) return 0;
    const void* d = e->data;
    int type = e->type;
    if (const PlrData* h = power_law_of(e))
        return power_flow(h->laminar, h->coef, h->expt, basis_factor(basis_of(type), rho), dP, rho, mu, dflow);
    switch (type) {
        case FE_PLR_BDQ:
        case FE_PLR_BDF:
        case FE_DCT_BDQ:
        case FE_DCT_BDF: {
            const PlrDamperData* h = type >= FE_DFE_FIRST ? &static_cast<const DuctDamperData*>(d)->damper
                                                          : static_cast<const PlrDamperData*>(d);
            double k = basis_factor(basis_of(type), rho);
            if (dP >= 0)
                return power_flow(h->head.laminar, h->head.coef, h->head.expt, k, dP, rho, mu, dflow);
            // The dP < 0 branch on a law of its own: the dialog's laminar coefficient is the dP > 0
            // branch's line. Eased as damper_law eases it.
            double laminar =
                kept ? kept->reverse_laminar : damper_branch_laminar(type, h->coef_neg, h->expt_neg);
            if (ease > 0) laminar += ease * (h->head.laminar - laminar);
            return power_flow(laminar, h->coef_neg, h->expt_neg, k, dP, rho, mu, dflow);
        }
        case FE_QFR_QAB:
        case FE_QFR_FAB:
        case FE_QFR_CRACK:
        case FE_QFR_TEST2: {
            const QfrData* q = static_cast<const QfrData*>(d);
            double dx;
            double x = quadratic_flow(q->a, q->b, dP, &dx);
            double k = type == FE_QFR_QAB ? rho : 1.0;
            *dflow = dx * k;
            return x * k;
        }
        case FE_FAN_CMF:
            return static_cast<const ForcedFlowData*>(d)->flow;
        case FE_FAN_CVF:
            // rho: the density of the air entering the fan
            return static_cast<const ForcedFlowData*>(d)->flow * rho;
        case FE_DCT_CMF:
            return static_cast<const DuctForcedData*>(d)->forced.flow;
        case FE_DCT_CVF:
            return static_cast<const DuctForcedData*>(d)->forced.flow * rho;
        case FE_FAN_FAN:
            return fan_flow(static_cast<const FanData*>(d), dP, rho, dflow);
        case FE_DCT_FAN:
            return fan_flow(&static_cast<const DuctFanData*>(d)->fan, dP, rho, dflow);
        case FE_CSF_FSP:
        case FE_CSF_QSP:
        case FE_CSF_PSF:
        case FE_CSF_PSQ:
        case FE_DCT_FSP:
        case FE_DCT_QSP:
        case FE_DCT_PSF:
        case FE_DCT_PSQ:
            if (kept && kept->curve) return spline_law_flow(spline_element_law(type), *kept->curve, dP, rho, dflow);
            return spline_element_flow(type, spline_element_data(e), dP, rho, dflow);
        case FE_SUP_AFE: {
            // Its sub-elements side by side at one elevation.
            double sum = 0;
            for (const SuperAfeNode* n = static_cast<const SuperAfeHead*>(d)->first; n; n = n->next) {
                if (!n->element || n->element->type == FE_SUP_AFE) continue;
                double dn = 0;
                sum += element_flow(n->element, dP, rho, mu, &dn);
                *dflow += dn;
            }
            return sum;
        }
        default:
            return 0;
    }
}

const FlowElement* element_acting(const FlowElement* e) { return e && e->data ? e : nullptr; }

// The law of a backdraft damper element (plr_bdq, plr_bdf, dct_bdq, dct_bdf); null for others.
static const PlrDamperData* damper_of(const FlowElement* e) {
    if (!e || !e->data) return nullptr;
    if (e->type == FE_DCT_BDQ || e->type == FE_DCT_BDF) return &static_cast<const DuctDamperData*>(e->data)->damper;
    if (e->type == FE_PLR_BDQ || e->type == FE_PLR_BDF) return static_cast<const PlrDamperData*>(e->data);
    return nullptr;
}

// A damper's flow by what the run keeps of it (element_keep), k the factor of its air by its basis:
// each branch a power law of its own, the dP < 0 branch eased toward the line of its dP > 0
// branch, its laminar coefficient the share `ease` of the way from its own (0) to the dialog's
// stored one (1), whose slope at no flow is that of the dP > 0 branch. Without easing as
// element_flow. Inline: the residual loop evaluates it as it does the power laws.
[[gnu::always_inline]] static inline double damper_law(const ElementKept& kept, double k, double dP,
                                                       double rho_mu, double ease, double* dflow) {
    const PlrDamperData& h = *kept.damper;
    const bool ahead = dP >= 0;
    double laminar = ahead ? (double)h.head.laminar : (double)kept.reverse_laminar;
    if (!ahead && ease > 0) laminar += ease * (h.head.laminar - laminar);
    return power_law(laminar, ahead ? h.head.coef : h.coef_neg, ahead ? h.head.expt : h.expt_neg, k, dP,
                     rho_mu, dflow);
}

// Whether a super element acts through a damper: one of the sub-elements it is side by side
// (super_flow) is a backdraft damper.
static bool super_holds_damper(const FlowElement* e) {
    if (!e || e->type != FE_SUP_AFE || !e->data) return false;
    for (const SuperAfeNode* n = static_cast<const SuperAfeHead*>(e->data)->first; n; n = n->next)
        if (damper_of(n->element)) return true;
    return false;
}

// Fans move the air of their from-side, whatever the sign of the pressure difference.
static bool element_moves_air(const FlowElement* e) {
    e = element_acting(e);
    if (!e) return false;
    switch (e->type) {
        case FE_FAN_CMF:
        case FE_FAN_CVF:
        case FE_FAN_FAN:
        case FE_DCT_FAN:
        case FE_DCT_CMF:
        case FE_DCT_CVF:
            return true;
        default:
            return false;
    }
}

// A super element's sub-elements side by side, each at its relative elevation: dP at the path's
// elevation, grad = (rho_to - rho_from) g the change of the pressure difference with height. Each
// takes the air of its upstream side (a fan its from-side); the schedulable one goes with
// `factor`, the path's schedule or control. With an `ease` above 0 its dampers' dP < 0 branches
// are eased as a damper path's are (damper_law).
static double super_flow(const Network& net, const FlowElement* e, double dP, double grad, double rho_from,
                         double mu_from, double rho_to, double mu_to, double factor, double* dflow,
                         double ease) {
    *dflow = 0;
    double sum = 0;
    for (const SuperAfeNode* n = static_cast<const SuperAfeHead*>(e->data)->first; n; n = n->next) {
        if (!n->element || n->element->type == FE_SUP_AFE) continue;
        const double p = dP + grad * n->rel_elev;
        const bool from = p >= 0 || element_moves_air(n->element);
        double d = 0;
        double f = element_flow(n->element, p, from ? rho_from : rho_to, from ? mu_from : mu_to, &d,
                                network_kept(net, n->element), ease);
        if (n->schedulable) {
            f *= factor;
            d *= factor;
        }
        sum += f;
        *dflow += d;
    }
    return sum;
}

const DaySchedule* week_schedule_day(const WeekSchedule* s, int32_t day_type) {
    if (!s) return nullptr;
    if (day_type < 1 || day_type > DAY_TYPE_COUNT) day_type = 1;
    const DaySchedule* d = s->days[day_type - 1];
    return d && d->count >= 1 && d->times && d->values ? d : nullptr;
}

int day_schedule_point(const DaySchedule* d, int32_t time) {
    return (int)(std::upper_bound(d->times + 1, d->times + d->count, time) - (d->times + 1));
}

double day_schedule_value_at(const DaySchedule* d, int i, int32_t time) {
    if (i >= d->count - 1 || !(d->flags & DAY_SHAPE_TRAPEZOIDAL)) return d->values[i];
    double t0 = d->times[i], t1 = d->times[i + 1];
    if (t1 <= t0) return d->values[i];
    return d->values[i] + (d->values[i + 1] - d->values[i]) * (time - t0) / (t1 - t0);
}

double week_schedule_value(const WeekSchedule* s, int32_t day_type, int32_t time) {
    const DaySchedule* d = week_schedule_day(s, day_type);
    return d ? day_schedule_value_at(d, day_schedule_point(d, time), time) : 1.0;
}

// The integral over [p, q] of the straight line from (p, vp) to (q, vq), each value taken at
// least `floor`.
static double line_integral(double p, double vp, double q, double vq, double floor) {
    if (vp >= floor && vq >= floor) return 0.5 * (vp + vq) * (q - p);
    if (vp <= floor && vq <= floor) return floor * (q - p);
    // The line crosses the floor at x.
    const double x = p + (floor - vp) / (vq - vp) * (q - p);
    return vp > floor ? 0.5 * (vp + floor) * (x - p) + floor * (q - x)
                      : floor * (x - p) + 0.5 * (floor + vq) * (q - x);
}

double week_schedule_mean(const WeekSchedule* s, int32_t day_type, int32_t time, int32_t span, double floor) {
    const int32_t a = std::max(0, time - std::max(0, span));
    if (!s || a >= time) return std::max(floor, week_schedule_value(s, day_type, time));
    const DaySchedule* d = week_schedule_day(s, day_type);
    if (!d) return std::max(floor, 1.0);
    // The day's points inside the span cut it into pieces, each of one value or one line.
    double sum = 0, first = 0;
    bool held = true, begun = false;
    day_schedule_pieces(d, a, time, [&](double p, double vp, double q, double vq) {
        if (!begun) first = vp;
        begun = true;
        sum += line_integral(p, vp, q, vq, floor);
        held = held && vp == first && vq == first;
    });
    // A value held over the whole span is that value, bit for bit.
    return held ? std::max(floor, first) : sum / (time - a);
}

double network_schedule_value(const Network& net, const WeekSchedule* s) {
    return week_schedule_mean(s, net.day_type, net.time, net.span);
}

static void conditions_plan_make(Network* net);

// A path's pressure or flow limits, where its flags set them and its maximum is not below its
// minimum (solver_network_warn names the others).
static void path_limits_take(Network* net, SolverLink* l, const FlowPath* p) {
    if (!(p->Xmax >= p->Xmin)) return;
    LinkLimits x{LIMIT_NONE, p->Xmin, p->Xmax};
    if (p->flags & PATH_PRESSURE_LIMITS)
        x.kind = LIMIT_PRESSURE;
    else if (p->flags & PATH_FLOW_LIMITS)
        x.kind = LIMIT_FLOW;
    else
        return;
    net->limits.push_back(x);
    l->limit = (int32_t)net->limits.size();
}

std::vector<int32_t> path_super_members() {
    std::vector<int32_t> owner((size_t)std::max(0, path_count) + 1, 0);
    for (int32_t i = 1; i <= path_count && PthLst; i++) {
        const FlowPath* p = PthLst[i];
        if (!p || !p->element || p->element->type != FE_SUP_AFE || !p->element->data || owner[(size_t)i] > 0)
            continue;
        std::vector<int32_t> found;
        if (p->members) {
            for (const PathMember* m = p->members; m; m = m->next)
                if (m->path && m->path->number >= 1 && m->path->number <= path_count &&
                    PthLst[m->path->number] == m->path && m->path != p)
                    found.push_back(m->path->number);
        } else {
            // A project read without its drawing: the member paths follow their path.
            int32_t k = i + 1;
            for (const SuperAfeNode* n = static_cast<const SuperAfeHead*>(p->element->data)->first; n;
                 n = n->next, k++) {
                const FlowPath* m = k <= path_count ? PthLst[k] : nullptr;
                if (!m || m->element != n->element || m->from_zone != p->from_zone || m->to_zone != p->to_zone ||
                    owner[(size_t)k] != 0) {
                    found.clear();
                    break;
                }
                found.push_back(k);
            }
        }
        for (int32_t k : found) owner[(size_t)k] = i;
        if (found.empty()) owner[(size_t)i] = -1;
    }
    return owner;
}

bool schedule_of_temperature(const WeekSchedule* s) { return s && s->unit_category == 5; }

double terminal_loss_factor(const SolverLink& l, double K) {
    const double balance = l.loss - l.own_loss;
    return std::sqrt(l.loss / (std::max(K, 0.001) + balance));
}

const ElementKept* network_kept(const Network& net, const FlowElement* e) {
    const std::vector<ElementKept>& c = net.kept;
    if (c.empty()) return nullptr;
    const auto at = std::lower_bound(c.begin(), c.end(), e, [](const ElementKept& x, const FlowElement* y) {
        return std::less<const FlowElement*>()(x.element, y);
    });
    return at != c.end() && at->element == e ? &*at : nullptr;
}

const SplineCurve* network_curve(const Network& net, const FlowElement* e) {
    const ElementKept* k = network_kept(net, e);
    return k ? k->curve.get() : nullptr;
}

// What a run keeps of an element: its fitted curve, its damper's dP < 0 laminar coefficient, or
// that a super element acts through a damper; false for an element of none of these.
static bool element_keep(const FlowElement* e, ElementKept* kept) {
    kept->element = e;
    if (super_holds_damper(e)) {
        kept->holds_damper = true;
        return true;
    }
    if (const SplineData* d = spline_element_data(e)) {
        if (!(d->x && d->y && d->count >= 1)) return false;
        kept->curve = spline_element_curve(d, e->type, false, false);
        return true;
    }
    if (const PlrDamperData* h = damper_of(e)) {
        kept->reverse_laminar = damper_branch_laminar(e->type, h->coef_neg, h->expt_neg);
        kept->damper = h;
        return true;
    }
    return false;
}

void network_elements_keep(Network* net) {
    std::vector<const FlowElement*> elements;
    for (const SolverLink& l : net->links) {
        if (!l.element || !l.element->data) continue;
        elements.push_back(l.element);
        if (l.element->type == FE_SUP_AFE)
            for (const SuperAfeNode* n = static_cast<const SuperAfeHead*>(l.element->data)->first; n; n = n->next)
                if (n->element) elements.push_back(n->element);
    }
    std::sort(elements.begin(), elements.end(), std::less<const FlowElement*>());
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
    net->kept.clear();
    for (const FlowElement* e : elements) {
        ElementKept k;
        if (element_keep(e, &k)) net->kept.push_back(std::move(k));
    }
}

void network_build(Network* net) {
    net->nodes.clear();
    net->links.clear();
    net->limits.clear();
    net->species = ctm_count;
    std::vector<int32_t> zone_node(zone_count + 1, -1), jct_node(junction_count + 1, -1);
    for (int32_t i = 1; i <= zone_count; i++) {
        Zone* z = ZnLst ? ZnLst[i] : nullptr;
        if (!z) continue;
        SolverNode n{};
        n.kind = NODE_ZONE;
        n.number = i;
        n.zone = z;
        n.z = level_height(z->level) + z->relHt;
        n.T = z->T0;
        n.P = z->P0;
        n.volume = z->Vol;
        n.variable_pressure = (z->flags & ZONE_VARIABLE_PRESSURE) != 0;
        n.variable_conc = (z->flags & ZONE_VARIABLE_CONC) != 0;
        n.C.assign(ctm_count, 0.0);
        for (int k = 0; k < ctm_count && z->CC0; k++) n.C[k] = z->CC0[k];
        zone_node[i] = (int32_t)net->nodes.size();
        net->nodes.push_back(n);
    }
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = JctLst ? JctLst[i] : nullptr;
        if (!j) continue;
        SolverNode n{};
        n.kind = j->type == JUNCTION_TYPE_JUNCTION ? NODE_JUNCTION : NODE_TERMINAL;
        n.number = i;
        n.junction = j;
        n.z = level_height(j->level) + j->relHt;
        n.T = j->T0 > 0 ? j->T0 : 293.15;
        n.variable_pressure = true;
        n.variable_conc = true;
        n.C.assign(ctm_count, 0.0);
        for (int k = 0; k < ctm_count && j->CC0; k++) n.C[k] = j->CC0[k];
        jct_node[i] = (int32_t)net->nodes.size();
        net->nodes.push_back(n);
    }
    SolverNode amb{};
    amb.kind = NODE_AMBIENT;
    amb.zone = &ambient_zone;
    amb.C.assign(ctm_count, 0.0);
    for (int k = 0; k < ctm_count && ambient_zone.CC0; k++) amb.C[k] = ambient_zone.CC0[k];
    const int32_t ambient = (int32_t)net->nodes.size();
    net->nodes.push_back(amb);

    auto zone_index = [&](const Zone* z) -> int32_t {
        if (!z) return -1;
        if (z == &ambient_zone) return ambient;
        return z->number >= 1 && z->number <= zone_count ? zone_node[z->number] : -1;
    };
    auto jct_index = [&](const Junction* j) -> int32_t {
        return j && j->number >= 1 && j->number <= junction_count ? jct_node[j->number] : -1;
    };

    const std::vector<int32_t> super_parent = path_super_members();
    for (int32_t i = 1; i <= path_count; i++) {
        FlowPath* p = PthLst ? PthLst[i] : nullptr;
        SolverLink l{};
        l.kind = LINK_PATH;
        l.number = i;
        l.from = l.to = -1;
        if (p) {
            l.from = zone_index(p->from_zone);
            l.to = zone_index(p->to_zone);
            l.z = level_height(p->level) + p->relHt;
            l.element = p->element;
            // A multiplier of 0 closes the path.
            l.mult = p->mult > 0 ? p->mult : p->mult == 0 ? 0.0 : 1.0;
            // A super element's member paths carry its sub-elements' flows: the path itself none.
            if (p->element && p->element->type == FE_SUP_AFE && super_parent[(size_t)i] == 0) l.mult = 0;
            l.filter = p->filter;
            l.schedule = p->schedule;
            if (p->flags & (PATH_AHS_POINT | PATH_AHS_RECIRC | PATH_AHS_OUTDOOR | PATH_AHS_EXHAUST))
                l.design_flow = p->Fahs;
            // A member path holds the limits of its super element's path.
            const int32_t owner = super_parent[(size_t)i];
            const FlowPath* limited = owner > 0 && PthLst[owner] ? PthLst[owner] : p;
            path_limits_take(net, &l, limited);
        }
        net->links.push_back(l);
    }
    // Duct leakage surface of each junction: half of every segment that ends at it.
    std::vector<double> leak_flow(junction_count + 1, 0.0), leak_dp(junction_count + 1, 0.0);
    for (int32_t i = 1; i <= duct_count; i++) {
        DuctSegment* s = DctLst ? DctLst[i] : nullptr;
        SolverLink l{};
        l.kind = LINK_DUCT;
        l.number = i;
        l.from = l.to = -1;
        if (s) {
            l.from = jct_index(s->from);
            l.to = jct_index(s->to);
            l.z = l.to >= 0 ? net->nodes[l.to].z : 0;
            l.element = s->element;
            l.mult = 1.0;
            l.filter = s->filter;
            l.schedule = s->schedule;
            l.length = s->len;
            l.sllc = s->sllc;
            if (s->element && s->element->type >= FE_DFE_FIRST && s->element->data) {
                float area = 0;
                const DuctShape* shape = nullptr;
                if (duct_element_flow_area(s, &area)) {
                    // The shape block ends every duct element's data.
                    shape = reinterpret_cast<const DuctShape*>(static_cast<const char*>(s->element->data) +
                                                               flow_element_sizes[s->element->type] -
                                                               sizeof(DuctShape));
                }
                if (shape && shape->leakage_rate > 0 && shape->leakage_dp > 0) {
                    double q = shape->leakage_rate * 0.001 * shape->perimeter * std::max(0.0f, s->len) / 2;
                    // Each half leaks at its own element's reference pressure: the junction's law
                    // keeps the first one's, and a half of another is brought to it by the exponent.
                    for (Junction* end : {s->from, s->to})
                        if (end && end->number >= 1 && end->number <= junction_count) {
                            double& dp = leak_dp[end->number];
                            if (dp == 0) dp = shape->leakage_dp;
                            leak_flow[end->number] +=
                                dp == shape->leakage_dp ? q : q * std::pow(dp / shape->leakage_dp, LEAK_EXPONENT);
                        }
                }
            }
        }
        net->links.push_back(l);
    }
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = JctLst ? JctLst[i] : nullptr;
        if (!j || j->type == JUNCTION_TYPE_JUNCTION) continue;
        SolverLink l{};
        l.kind = LINK_TERMINAL;
        l.number = i;
        l.from = jct_node[i];
        l.to = j->zone ? zone_index(j->zone) : ambient;
        l.z = net->nodes[jct_node[i]].z;
        l.mult = 1.0;
        l.filter = j->filter;
        l.area = j->face_area > 0 ? j->face_area : j->duct_area;
        l.loss = j->loss_coef > 0 ? j->loss_coef : 1.0;
        l.own_loss = l.loss;
        net->links.push_back(l);
    }
    // One leakage record for every junction or terminal at an end of a segment.
    std::vector<char> counted(junction_count + 1, 0);
    for (int32_t i = 1; i <= duct_count; i++) {
        DuctSegment* s = DctLst ? DctLst[i] : nullptr;
        if (!s) continue;
        for (Junction* end : {s->from, s->to}) {
            if (!end || end->number < 1 || end->number > junction_count || counted[end->number]) continue;
            counted[end->number] = 1;
            SolverLink l{};
            l.kind = LINK_LEAK;
            l.number = end->number;
            l.from = jct_node[end->number];
            l.to = end->zone ? zone_index(end->zone) : ambient;
            l.z = net->nodes[l.from].z;
            l.mult = 1.0;
            l.loss = leak_flow[end->number];
            l.leak_dp = leak_dp[end->number];
            net->links.push_back(l);
        }
    }
    network_elements_keep(net);
    conditions_plan_make(net);
}

// Wind pressure of a surface, Pa.
static double wind_pressure(uint16_t wind_flag_set, const WindProfile* profile, float wPmod, float wPset,
                            float wazm, const SolverWeather& w, double rho) {
    if (!wind_flag_set) return 0;
    if (!profile) return wPset;
    double angle = std::fmod(w.Wd - (wazm < 0 ? 0 : wazm) + 720.0, 360.0);
    return 0.5 * rho * w.Ws * w.Ws * wPmod * wind_profile_cp(profile, (float)angle);
}

bool species_weighs(int k) {
    if (k == h2o_index) return true;
    const Species* sp = Ctm && k >= 0 && k < ctm_count ? Ctm[k] : nullptr;
    return sp && sp->nontrace && sp->molwt > 0;
}

// The molar mass of a node's air without its water vapour: its non-trace species other than
// water with a molar mass, in their shares (scaled to their sum where it lies above 1), and air
// of the standard molar mass for what their sum leaves below 1.
static double dry_molar_mass(const SolverNode& n) {
    double sum = 0, inverse = 0;
    for (int k = 0; Ctm && k < ctm_count && k < (int)n.C.size(); k++) {
        if (k == h2o_index || !species_weighs(k) || !(n.C[k] > 0)) continue;
        sum += n.C[k];
        inverse += n.C[k] / Ctm[k]->molwt;
    }
    if (!(sum > 0)) return SOLVER_M_AIR;
    if (sum >= 1) return sum / inverse;
    return 1.0 / (inverse + (1.0 - sum) / SOLVER_M_AIR);
}

// A zone's temperature under its schedule (its values are checked above 0 K when the project is
// read); a day type without a day schedule keeps T0.
static double scheduled_temperature(const WeekSchedule* s, double T0, int32_t day_type, int32_t time,
                                    int32_t span) {
    const DaySchedule* d = s->days[day_type >= 1 && day_type <= DAY_TYPE_COUNT ? day_type - 1 : 0];
    return d && d->count > 0 && d->values ? week_schedule_mean(s, day_type, time, span) : T0;
}

static bool terminal_outdoors(const SolverNode& n) {
    return n.kind == NODE_TERMINAL && n.junction && (!n.junction->zone || n.junction->zone == &ambient_zone);
}

static constexpr uint16_t PATH_AHS_OWN = PATH_AHS_RECIRC | PATH_AHS_OUTDOOR | PATH_AHS_EXHAUST;

// The simple air-handling systems of the model: their nodes, their own paths' links and their
// points'. A system's own paths take neither a multiplier nor a schedule of their own: their
// flows follow from the points' (network_systems_flows).
static void systems_plan_make(Network* net) {
    ConditionsPlan& plan = net->plan;
    std::vector<int32_t> path_link(path_count + 1, -1);
    for (size_t i = 0; i < net->links.size(); i++) {
        const SolverLink& l = net->links[i];
        if (l.kind == LINK_PATH && l.number >= 1 && l.number <= path_count) path_link[l.number] = (int32_t)i;
    }
    auto path_at = [](int32_t n) -> const FlowPath* {
        return PthLst && n >= 1 && n <= path_count ? PthLst[n] : nullptr;
    };
    std::vector<char> owned(net->links.size(), 0);
    for (int32_t a = 1; a <= ahs_count; a++) {
        const SimpleAhs* ahs = AhsLst ? AhsLst[a] : nullptr;
        if (!ahs) continue;
        ConditionsPlan::System s;
        s.number = a;
        s.name = ahs->name;
        for (size_t i = 0; i < net->nodes.size(); i++) {
            const SolverNode& n = net->nodes[i];
            if (n.kind != NODE_ZONE) continue;
            if (n.number == ahs->supply_zone) s.supply_node = (int32_t)i;
            if (n.number == ahs->return_zone) s.return_node = (int32_t)i;
        }
        const int32_t own[3] = {ahs->recirc_path, ahs->outdoor_path, ahs->exhaust_path};
        int32_t* at[3] = {&s.recirc, &s.outdoor, &s.exhaust};
        for (int k = 0; k < 3; k++) {
            const FlowPath* p = path_at(own[k]);
            // A system's path given an element keeps its element's law (a hand-written file).
            if (!p || !(p->flags & PATH_AHS_OWN) || p->element || owned[(size_t)path_link[own[k]]]) continue;
            *at[k] = path_link[own[k]];
            owned[(size_t)*at[k]] = 1;
        }
        if (const FlowPath* r = s.recirc >= 0 ? path_at(own[0]) : nullptr) {
            s.minimum = std::max(0.0f, r->Fahs);
            s.schedule = r->schedule;
            s.recirc_path = r;
        }
        for (size_t i = 0; i < net->links.size(); i++) {
            const SolverLink& l = net->links[i];
            const FlowPath* p = l.kind == LINK_PATH ? path_at(l.number) : nullptr;
            if (!p || !(p->flags & PATH_AHS_POINT) || l.from < 0 || l.to < 0 || l.from == l.to) continue;
            if (l.from == s.supply_node && s.supply_node >= 0) s.supplies.push_back((int32_t)i);
            if (l.to == s.return_node && s.return_node >= 0) s.returns.push_back((int32_t)i);
        }
        plan.systems.push_back(std::move(s));
    }
    for (size_t i = 0; i < net->links.size(); i++) {
        SolverLink& l = net->links[i];
        const FlowPath* p = l.kind == LINK_PATH ? path_at(l.number) : nullptr;
        if (!p || !(p->flags & PATH_AHS_OWN) || p->element) continue;
        l.mult = 1;
        l.design_flow = 1;
        l.schedule = nullptr;
        if (!owned[i]) plan.unowned.push_back((int32_t)i);
    }
}

// Kept out of line: network_conditions' loops over the links stay as they are without systems.
[[gnu::noinline]] void network_systems_flows(Network* net) {
    ConditionsPlan& plan = net->plan;
    for (int32_t i : plan.unowned) net->links[(size_t)i].factor = 0;
    for (ConditionsPlan::System& s : plan.systems) {
        // Each point's flow as its link carries it.
        auto sum = [net](const std::vector<int32_t>& points) {
            double f = 0;
            for (int32_t i : points) {
                const SolverLink& l = net->links[(size_t)i];
                f += l.design_flow * l.mult * l.factor;
            }
            return f;
        };
        const double S = sum(s.supplies), R = sum(s.returns);
        double outdoor = s.minimum;
        const bool shared = s.schedule || (s.recirc_path && s.recirc_path->control);
        if (shared) {
            const double scheduled = s.schedule ? week_schedule_mean(s.schedule, net->day_type, net->time, net->span, 0.0) : 0.0;
            const double share = control_path_factor(*net, s.recirc_path, scheduled);
            outdoor = std::max(outdoor, share * S);
        }
        // A minimum that equals the supply within the rounding of the single-precision values
        // they are made of, half a unit in the last place each (a user asking for all outdoor
        // air), is not above it.
        s.above = 0.0;
        if (s.minimum > S) {
            double size = s.minimum;
            for (int32_t i : s.supplies) {
                const SolverLink& l = net->links[(size_t)i];
                size += std::fabs(l.design_flow * l.mult * l.factor);
            }
            if (s.minimum - S > 0.5 * FLT_EPSILON * size) s.above = s.minimum - S;
        }
        outdoor = std::min(outdoor, S);
        const double recirc = S - outdoor;
        if (s.recirc >= 0) net->links[(size_t)s.recirc].factor = recirc;
        if (s.outdoor >= 0) net->links[(size_t)s.outdoor].factor = outdoor;
        if (s.exhaust >= 0) net->links[(size_t)s.exhaust].factor = R - recirc;
    }
}

// A junction's or terminal's temperature schedule that gives its temperature: not a terminal's
// open to the outdoors, which holds the outdoor air.
static bool junction_temperature_schedule(const SolverNode& n) {
    return (n.kind == NODE_JUNCTION || n.kind == NODE_TERMINAL) && n.junction &&
           schedule_of_temperature(n.junction->schedule) && !terminal_outdoors(n);
}

bool node_temperature_controlled(const SolverNode& n) {
    if (n.kind == NODE_ZONE) return n.zone && n.zone->control;
    if (n.kind == NODE_JUNCTION) return n.junction && n.junction->control;
    return n.kind == NODE_TERMINAL && n.junction && n.junction->control && junction_temperature_schedule(n);
}

// A terminal's loss-coefficient schedule (a fraction's category).
static bool terminal_loss_schedule(const Junction* j) {
    return j->type != JUNCTION_TYPE_JUNCTION && j->schedule && j->schedule->unit_category == 1;
}

static void conditions_plan_make(Network* net) {
    ConditionsPlan& plan = net->plan;
    plan = ConditionsPlan{};
    systems_plan_make(net);
    for (size_t i = 0; i < net->nodes.size(); i++) {
        const SolverNode& n = net->nodes[i];
        if (n.kind == NODE_ZONE && n.zone && n.zone->schedule)
            plan.scheduled.push_back({(int32_t)i, n.zone->schedule, n.zone->T0});
        if (junction_temperature_schedule(n)) plan.scheduled.push_back({(int32_t)i, n.junction->schedule, n.T});
        if (terminal_outdoors(n)) plan.outdoor_terminals.push_back((int32_t)i);
    }
    for (size_t i = 0; i < net->links.size(); i++) {
        const SolverLink& l = net->links[i];
        if (l.schedule) plan.scheduled_links.push_back({(int32_t)i, l.schedule});
        if (l.kind == LINK_PATH) {
            const FlowPath* p = PthLst && l.number <= path_count ? PthLst[l.number] : nullptr;
            if (!p) continue;
            // The wind acts on the ambient side.
            const int32_t sign = p->to_zone == &ambient_zone ? -1 : p->from_zone == &ambient_zone ? 1 : 0;
            if (sign)
                plan.outdoor.push_back({(int32_t)i, sign, (uint16_t)(p->flags & PATH_WIND), p->wind_profile, p->wPmod,
                                        p->wPset, p->wazm});
        } else if (l.kind == LINK_TERMINAL) {
            const Junction* j = JctLst && l.number <= junction_count ? JctLst[l.number] : nullptr;
            if (j && (!j->zone || j->zone == &ambient_zone))
                plan.outdoor.push_back({(int32_t)i, -1, (uint16_t)(j->flags & JUNCTION_WIND), j->wind_profile, j->wPmod,
                                        j->wPset, j->wazm});
            if (j && terminal_loss_schedule(j)) plan.terminal_losses.push_back({(int32_t)i, j->schedule});
        }
    }
    plan.nodes = net->nodes.size();
    plan.links = net->links.size();
}

void network_densities(Network* net) {
    const SolverWeather& w = net->weather;
    const int h2o = h2o_index;
    // Non-trace species other than water with a molar mass make up the air without its water.
    bool heavy = false;
    for (int k = 0; Ctm && k < ctm_count; k++)
        if (k != h2o && species_weighs(k)) heavy = true;
    for (SolverNode& n : net->nodes) {
        double hum = w.w;
        if (h2o >= 0 && h2o < (int)n.C.size() && n.kind != NODE_AMBIENT) {
            double x = n.C[h2o];
            hum = x < 1 ? x / (1 - x) : w.w;
        }
        n.rho = moist_air_density(n.T, w.Pb, hum, heavy ? dry_molar_mass(n) : SOLVER_M_AIR);
        n.mu = air_viscosity(n.T > 0 ? n.T : 293.15);
    }
    const SolverNode& amb = net->nodes.back();
    auto outdoor_air = [&amb](SolverNode& n) {
        n.T = amb.T;
        n.rho = amb.rho;
        n.mu = amb.mu;
    };
    const bool planned =
        net->plan.nodes == net->nodes.size() && net->plan.links == net->links.size() && !net->nodes.empty();
    if (planned)
        for (int32_t i : net->plan.outdoor_terminals) outdoor_air(net->nodes[(size_t)i]);
    else
        for (SolverNode& n : net->nodes)
            if (terminal_outdoors(n)) outdoor_air(n);
}

void network_conditions(Network* net, int32_t day_type, int32_t time, int32_t span) {
    net->day_type = day_type;
    net->time = time;
    net->span = span;
    const SolverWeather& w = net->weather;
    const bool planned =
        net->plan.nodes == net->nodes.size() && net->plan.links == net->links.size() && !net->nodes.empty();
    if (planned)
        for (const ConditionsPlan::Scheduled& s : net->plan.scheduled)
            net->nodes[(size_t)s.node].T = scheduled_temperature(s.schedule, s.T0, day_type, time, span);
    for (SolverNode& n : net->nodes) {
        if (n.kind == NODE_AMBIENT) {
            n.T = w.Ta;
            n.P = 0;
            n.z = 0;
        } else if (!planned && n.kind == NODE_ZONE && n.zone && n.zone->schedule) {
            n.T = scheduled_temperature(n.zone->schedule, n.zone->T0, day_type, time, span);
        } else if (!planned && junction_temperature_schedule(n)) {
            n.T = scheduled_temperature(n.junction->schedule, n.junction->T0 > 0 ? n.junction->T0 : 293.15,
                                        day_type, time, span);
        }
    }
    network_densities(net);
    const double rho_a = net->nodes.back().rho;
    if (planned) {
        // Written only where they differ (a wind of -0 included), so that unchanged links stay clean.
        for (SolverLink& l : net->links) {
            if (l.factor != 1.0) l.factor = 1.0;
            if (l.wind != 0 || std::signbit(l.wind)) l.wind = 0;
        }
        for (const ConditionsPlan::ScheduledLink& s : net->plan.scheduled_links)
            net->links[(size_t)s.link].factor = week_schedule_mean(s.schedule, day_type, time, span, 0.0);
        for (const ConditionsPlan::ScheduledLink& s : net->plan.terminal_losses) {
            SolverLink& l = net->links[(size_t)s.link];
            l.factor = terminal_loss_factor(l, week_schedule_mean(s.schedule, day_type, time, span, 0.0));
        }
        for (const ConditionsPlan::Outdoor& o : net->plan.outdoor) {
            const double pw = wind_pressure(o.wind, o.profile, o.wPmod, o.wPset, o.wazm, w, rho_a);
            net->links[(size_t)o.link].wind = o.sign > 0 ? pw : -pw;
        }
        if (!net->plan.systems.empty() || !net->plan.unowned.empty()) network_systems_flows(net);
        return;
    }
    for (SolverLink& l : net->links) {
        l.factor = l.schedule ? week_schedule_mean(l.schedule, day_type, time, span, 0.0) : 1.0;
        l.wind = 0;
        if (l.kind == LINK_PATH) {
            const FlowPath* p = PthLst && l.number <= path_count ? PthLst[l.number] : nullptr;
            if (!p) continue;
            double pw =
                wind_pressure(p->flags & PATH_WIND, p->wind_profile, p->wPmod, p->wPset, p->wazm, w, rho_a);
            // The wind acts on the ambient side.
            if (p->from_zone == &ambient_zone) l.wind = pw;
            if (p->to_zone == &ambient_zone) l.wind = -pw;
        } else if (l.kind == LINK_TERMINAL) {
            const Junction* j = JctLst && l.number <= junction_count ? JctLst[l.number] : nullptr;
            if (j && (!j->zone || j->zone == &ambient_zone))
                l.wind = -wind_pressure(j->flags & JUNCTION_WIND, j->wind_profile, j->wPmod, j->wPset,
                                        j->wazm, w, rho_a);
            if (j && terminal_loss_schedule(j))
                l.factor = terminal_loss_factor(l, week_schedule_mean(j->schedule, day_type, time, span, 0.0));
        }
    }
}

// Pressure difference across a link from the node pressures and the stack of both sides.
static double link_dp(const Network& net, const SolverLink& l) {
    const SolverNode& a = net.nodes[l.from];
    const SolverNode& b = net.nodes[l.to];
    double pa = a.P - a.rho * SOLVER_G * (l.z - a.z);
    double pb = b.P - b.rho * SOLVER_G * (l.z - b.z);
    return pa - pb + l.wind;
}

bool link_law_takes_factor(const SolverLink& l) {
    if (l.kind != LINK_PATH && l.kind != LINK_DUCT) return false;
    return curve_fan_of(l.element) || (l.kind == LINK_PATH && l.element && l.element->data && l.element->type == FE_SUP_AFE);
}

// Whether a link moves the air of its from-side whatever the sign of its pressure difference: a
// fan's path or duct, but a curve fan that stands off.
static bool link_moves_air(const SolverLink& l) {
    if (l.kind == LINK_TERMINAL || l.kind == LINK_LEAK || !element_moves_air(l.element)) return false;
    const FanData* f = curve_fan_of(l.element);
    return !f || !fan_stands_off(f, l.factor);
}

// Flow of a link's law at a pressure difference, with its derivative: with the air of its
// upstream side (rho, mu), and for a super element without member paths both sides' air.
static double link_law(const Network& net, const SolverLink& l, double dP, double rho, double mu, double* d,
                       double ease = 0) {
    *d = 0;
    if (const FanData* f = curve_fan_of(l.element)) return fan_speed_flow(f, dP, l.factor, rho, mu, d);
    switch (l.kind) {
        case LINK_PATH:
            if (l.element && l.element->data && l.element->type == FE_SUP_AFE) {
                const SolverNode &a = net.nodes[l.from], &b = net.nodes[l.to];
                return super_flow(net, l.element, dP, (b.rho - a.rho) * SOLVER_G, a.rho,
                                  a.mu > 0 ? a.mu : air_viscosity(a.T), b.rho,
                                  b.mu > 0 ? b.mu : air_viscosity(b.T), l.factor, d, ease);
            }
            // A path of an air-handling system without element carries its design flow.
            return l.element ? element_flow(l.element, dP, rho, mu, d, network_kept(net, l.element)) : l.design_flow;
        case LINK_DUCT:
            if (l.element && l.element->type == FE_DCT_DWC)
                return duct_dwc_flow(static_cast<const DuctDwcData*>(l.element->data), l.length, l.sllc, dP, rho,
                                     mu, d);
            return element_flow(l.element, dP, rho, mu, d, network_kept(net, l.element));
        case LINK_TERMINAL:
            // F = A sqrt(2 rho |dP| / K)
            return power_flow(0, l.area * std::sqrt(2.0 / l.loss), 0.5, std::sqrt(rho), dP, rho, mu, d);
        case LINK_LEAK:
            if (l.loss > 0 && l.leak_dp > 0)
                return power_flow(0, l.loss * rho / std::pow(l.leak_dp, LEAK_EXPONENT), LEAK_EXPONENT, 1.0, dP, rho,
                                  mu, d);
            return 0;
    }
    return 0;
}

// The pressure difference a path's law sees: held within its pressure limits.
static inline double link_limited_dp(const LinkLimits& x, double dP) {
    return x.kind == LIMIT_PRESSURE ? std::min(std::max(dP, x.lo), x.hi) : dP;
}

// A path's flow held within its flow limits; where it is held its slope is 0, and the part of a
// flow both ways (`back`) is scaled with it.
static inline double link_limited_flow(const LinkLimits& x, double f, double* dflow, double* back = nullptr) {
    if (x.kind != LIMIT_FLOW || (f >= x.lo && f <= x.hi)) return f;
    const double held = std::min(std::max(f, x.lo), x.hi);
    if (back) *back = f != 0 ? *back * (held / f) : 0.0;
    *dflow = 0;
    return held;
}

// The limits of a link; none (LIMIT_NONE) for a link without, or with `limits` off.
static LinkLimits link_limits(const Network& net, const SolverLink& l, bool limits = true) {
    if (!limits || l.limit <= 0 || (size_t)l.limit > net.limits.size()) return LinkLimits{LIMIT_NONE, 0, 0};
    return net.limits[(size_t)l.limit - 1];
}

// Flow of a link at a pressure difference, with the air of its upstream side (a fan's
// from-side), and its derivative.
static double link_flow_at(const Network& net, const SolverLink& l, double dP, double* dflow,
                           double* back = nullptr, bool limits = true) {
    if (back) *back = 0;
    const LinkLimits x = link_limits(net, l, limits);
    const double p = link_limited_dp(x, dP);
    if (l.kind == LINK_PATH && element_two_way(l.element)) {
        const SolverNode &a = net.nodes[l.from], &b = net.nodes[l.to];
        double d = 0, part = 0;
        double f = two_way_flow(l.element, p, a.rho, b.rho, a.mu > 0 ? a.mu : air_viscosity(a.T),
                                b.mu > 0 ? b.mu : air_viscosity(b.T), a.T, b.T, &d, &part, l.regime);
        *dflow = p == dP ? d * l.mult * l.factor : 0.0;
        part = part * l.mult * l.factor;
        f = link_limited_flow(x, f * l.mult * l.factor, dflow, &part);
        if (back) *back = part;
        return f;
    }
    const SolverNode& up = p >= 0 || link_moves_air(l) ? net.nodes[l.from] : net.nodes[l.to];
    const double rho = up.rho, mu = up.mu > 0 ? up.mu : air_viscosity(up.T);
    double d = 0;
    const double f = link_law(net, l, p, rho, mu, &d);
    const double k = link_law_takes_factor(l) ? 1.0 : l.factor;
    *dflow = p == dP ? d * l.mult * k : 0.0;
    return link_limited_flow(x, f * l.mult * k, dflow);
}

void network_link_flow(const Network& net, SolverLink& l) {
    l.dP = 0;
    l.flow = 0;
    l.dflow = 0;
    l.flow_back = 0;
    if (l.from < 0 || l.to < 0 || l.from == l.to) return;
    l.dP = link_dp(net, l);
    l.flow = link_flow_at(net, l, l.dP, &l.dflow, &l.flow_back);
}

double network_flows_at_pressures(Network* net, double* largest_flow) {
    std::vector<double> sum(net->nodes.size(), 0.0);
    double largest = 0;
    for (SolverLink& l : net->links) {
        network_link_flow(*net, l);
        if (l.from < 0 || l.to < 0 || l.from == l.to) continue;
        largest = std::max(largest, std::fabs(l.flow));
        sum[(size_t)l.to] += l.flow;
        sum[(size_t)l.from] -= l.flow;
    }
    double worst = 0;
    for (size_t i = 0; i < net->nodes.size(); i++)
        if (net->nodes[i].kind != NODE_AMBIENT && net->nodes[i].variable_pressure)
            worst = std::isfinite(sum[i]) ? std::max(worst, std::fabs(sum[i])) : HUGE_VAL;
    if (largest_flow) *largest_flow = largest;
    return worst;
}

double network_node_imbalance(const Network& net, int32_t i) {
    double s = 0;
    for (const SolverLink& l : net.links) {
        if (l.to == i) s += l.flow;
        if (l.from == i) s -= l.flow;
    }
    return s;
}

double network_roundoff(const Network& net) {
    const double eps = std::numeric_limits<double>::epsilon();
    std::vector<double> at(net.nodes.size(), 0.0);
    for (const SolverLink& l : net.links) {
        if (l.from < 0 || l.to < 0 || l.from == l.to) continue;
        const SolverNode &a = net.nodes[l.from], &b = net.nodes[l.to];
        // The terms of the pressure difference, each rounded, carried through the link's slope.
        const double terms = std::fabs(a.P) + std::fabs(a.rho * SOLVER_G * (l.z - a.z)) + std::fabs(b.P) +
                             std::fabs(b.rho * SOLVER_G * (l.z - b.z)) + std::fabs(l.wind);
        const double e = std::fabs(l.flow) + std::fabs(l.dflow) * terms;
        at[l.from] += e;
        at[l.to] += e;
    }
    double worst = 0;
    for (size_t i = 0; i < net.nodes.size(); i++)
        if (net.nodes[i].kind != NODE_AMBIENT && net.nodes[i].variable_pressure)
            worst = std::max(worst, at[i]);
    return eps * worst;
}

// The level of each unknown node: the rank of its elevation among the unknowns'.
static std::vector<int32_t> node_levels(const Network& net, const std::vector<int32_t>& node_of) {
    std::vector<double> heights;
    for (int32_t i : node_of) heights.push_back(net.nodes[i].z);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::vector<int32_t> level;
    for (int32_t i : node_of)
        level.push_back((int32_t)(std::lower_bound(heights.begin(), heights.end(), net.nodes[i].z) - heights.begin()));
    return level;
}

namespace {

// The air of a node as the laws of airflow_of take it.
struct NodeAir {
    double rho, root_rho, mu, rho_mu;
};

// How airflow_of works out a link's flow: a law of its own (the link's), a power law, an element's
// law, a two-way law, a path's law within its limits (LIMITED_LAW, its own law in `own`), a
// cubic-spline element's fitted curve, or a backdraft damper's law with what the run keeps of it.
enum : char { LINK_OWN_LAW, POWER_LAW, ELEMENT_LAW, TWO_WAY_LAW, LIMITED_LAW, SPLINE_LAW, DAMPER_LAW };
struct LinkLaw {
    // a PlrData (POWER_LAW), a FlowElement (ELEMENT_LAW, TWO_WAY_LAW), a SplineCurve (SPLINE_LAW),
    // an ElementKept (DAMPER_LAW) or none
    const void* law = nullptr;
    double bias = 0;            // pressure difference with both ends at 0
    double scale = 0;           // multiplier and schedule
    double T_from = 0, T_to = 0;  // two-way law: temperatures of its ends, K
    int32_t from = -1, to = -1;  // nodes at its ends; -1 none
    int32_t regime = DOOR_BY_DENSITIES;  // two-way law: DoorRegime
    char kind = LINK_OWN_LAW;
    char own = LINK_OWN_LAW;  // a limited link's own law
    char basis = MASS;        // power and damper laws: the factor of their air; spline laws their spline_bits
    char fan = 0;
};

char spline_bits(SplineLaw s) { return (char)((s.inverse ? 1 : 0) | (s.volume ? 2 : 0)); }
SplineLaw spline_of_bits(char bits) { return SplineLaw{(bits & 1) != 0, (bits & 2) != 0}; }

// A damper link's flow with the air `up` of its upwind side (damper_law), its dP < 0 branch eased
// by `ease`, and its slope in `d`.
[[gnu::always_inline]] inline double damper_link_flow(const LinkLaw& w, const NodeAir& up, double dP,
                                                      double ease, double* d) {
    return damper_law(*static_cast<const ElementKept*>(w.law), w.basis == VOLUME ? up.rho : 1.0, dP,
                      up.rho_mu, ease, d);
}

}  // namespace

// The flow of link k by its law `kind` at the pressure difference dP, without its multiplier and
// schedule, and its slope in `d`; of a two-way law the part that goes back in `back`, scaled.
static inline double link_law_flow(const Network& net, size_t k, const LinkLaw& w, char kind, double dP,
                                   const NodeAir* airs, double* back, double* d, double ease) {
    const NodeAir& up = airs[dP >= 0 || w.fan ? w.from : w.to];
    if (kind == POWER_LAW) {
        const PlrData* h = static_cast<const PlrData*>(w.law);
        return power_law(h->laminar, h->coef, h->expt, w.basis == ORIFICE ? up.root_rho : w.basis == VOLUME ? up.rho : 1.0,
                         dP, up.rho_mu, d);
    }
    if (kind == ELEMENT_LAW) return element_flow(static_cast<const FlowElement*>(w.law), dP, up.rho, up.mu, d);
    if (kind == DAMPER_LAW) return damper_link_flow(w, up, dP, ease, d);
    if (kind == SPLINE_LAW)
        return spline_law_flow(spline_of_bits(w.basis), *static_cast<const SplineCurve*>(w.law), dP, up.rho, d);
    if (kind == TWO_WAY_LAW) {
        const NodeAir &a = airs[w.from], &b = airs[w.to];
        const double f = two_way_flow(static_cast<const FlowElement*>(w.law), dP, a.rho, b.rho, a.mu, b.mu, w.T_from,
                                      w.T_to, d, back, w.regime);
        *back *= w.scale;
        return f;
    }
    return link_law(net, net.links[k], dP, up.rho, up.mu, d, ease);
}

// The flow of a limited link k at the pressure difference dP0, scaled, within its limits x, and its
// slope in `slope`: 0 where it is held. Out of line: the loop over the links stays as it is for
// the others. With a `give` above 0 the limits yield: beyond a limit the link takes that share of
// the rest of its pressure difference (pressure limits) or of its flow (flow limits), so that its
// slope there is that share of its own law's. With an `ease` above 0 a damper's dP < 0 branch is
// eased (damper_law); a damper without limits takes this branch while it is.
[[gnu::noinline]] static double limited_link_flow(const Network& net, size_t k, const LinkLaw& w,
                                                  const LinkLimits& x, double dP0, const NodeAir* airs,
                                                  double* back, double* slope, double give, double ease) {
    double dP = link_limited_dp(x, dP0);
    if (give > 0 && dP != dP0) dP += give * (dP0 - dP);
    double d = 0;
    const double f = link_law_flow(net, k, w, w.own, dP, airs, back, &d, ease) * w.scale;
    // Held at a pressure limit its flow is that of the limit, whatever the pressures.
    *slope = dP != dP0 ? give * d * w.scale : d * w.scale;
    if (give > 0 && x.kind == LIMIT_FLOW && (f < x.lo || f > x.hi)) {
        const double held = std::min(std::max(f, x.lo), x.hi), g = held + give * (f - held);
        *back = f != 0 ? *back * (g / f) : 0.0;
        *slope *= give;
        return g;
    }
    return link_limited_flow(x, f, slope, back);
}

// Whether a link is the path of a super element that acts through a damper (super_holds_damper),
// as the network keeps it; a path whose member paths carry its flow carries none.
static bool link_holds_damper(const Network& net, const SolverLink& l) {
    if (l.kind != LINK_PATH || l.mult == 0 || !l.element || l.element->type != FE_SUP_AFE) return false;
    if (net.kept.empty()) return super_holds_damper(l.element);
    const ElementKept* kept = network_kept(net, l.element);
    return kept && kept->holds_damper;
}

// The airflow by Newton's method (network_airflow), or with `at_pressures` only the flows at the
// pressures as they stand (network_solution_at_pressures).
static double airflow_of(Network* net, double share, bool at_pressures) {
    const AirflowSettings& set = net->settings;
    const size_t nodes = net->nodes.size(), links = net->links.size();
    std::vector<int32_t> unknown(nodes, -1), node_of;
    int n = 0;
    for (size_t i = 0; i < nodes; i++)
        if (net->nodes[i].kind != NODE_AMBIENT && net->nodes[i].variable_pressure) {
            unknown[i] = n++;
            node_of.push_back((int32_t)i);
        }
    // The node pressures, and what stays fixed while they change: the air of each node, and per
    // link the pressure difference with both ends at 0 (stack and wind) and whether it is a fan.
    std::vector<double> P(nodes);
    std::vector<NodeAir> air(nodes);
    for (size_t i = 0; i < nodes; i++) {
        const SolverNode& d = net->nodes[i];
        P[i] = d.P;
        const double m = d.mu > 0 ? d.mu : air_viscosity(d.T);
        air[i] = {d.rho, std::sqrt(d.rho), m, d.rho / m};
    }
    // Per link, side by side for the passes over them.
    std::vector<LinkLaw> law(links);
    // The flow and slope of each link as the pressures change.
    std::vector<double> flow(links, 0.0), slope(links, 0.0), back(links, 0.0);
    // The unknowns at the ends of each link, for the pattern of the pressure system.
    std::vector<int32_t> ends_from(links, -1), ends_to(links, -1);
    // Per link its limits, of a model with limited links only (empty without), and those links.
    std::vector<LinkLimits> limit;
    std::vector<size_t> limited;
    // The links of a damper's law, whose slope changes at no flow, and the paths of super elements
    // that act through a damper; what a network put together without network_build keeps of
    // their elements.
    std::vector<size_t> dampers;
    std::deque<ElementKept> own_kept;
    for (size_t k = 0; k < links; k++) {
        const SolverLink& l = net->links[k];
        if (l.from >= 0 && l.to >= 0) {
            ends_from[k] = unknown[l.from];
            ends_to[k] = unknown[l.to];
        }
        if (l.from < 0 || l.to < 0 || l.from == l.to) continue;
        LinkLaw& w = law[k];
        const bool takes_factor = link_law_takes_factor(l);
        // A path's or duct's element whose law is the element's alone; otherwise the link's law.
        if (l.kind == LINK_PATH && element_two_way(l.element)) {
            w.kind = TWO_WAY_LAW;
            w.law = l.element;
            w.T_from = net->nodes[l.from].T;
            w.T_to = net->nodes[l.to].T;
            w.regime = l.regime;
        } else if (l.element && !takes_factor &&
                   (l.kind == LINK_PATH || (l.kind == LINK_DUCT && l.element->type != FE_DCT_DWC))) {
            w.kind = ELEMENT_LAW;
            w.law = l.element;
            if (const PlrData* h = power_law_of(l.element)) {
                w.kind = POWER_LAW;
                w.law = h;
                w.basis = (char)basis_of(l.element->type);
            } else if (const SplineCurve* c = network_curve(*net, l.element)) {
                w.kind = SPLINE_LAW;
                w.law = c;
                w.basis = spline_bits(spline_element_law(l.element->type));
            } else if (damper_of(l.element)) {
                w.kind = DAMPER_LAW;
                w.basis = (char)basis_of(l.element->type);
                const ElementKept* kept = network_kept(*net, l.element);
                if (!kept) {
                    own_kept.emplace_back();
                    element_keep(l.element, &own_kept.back());
                    kept = &own_kept.back();
                }
                w.law = kept;
                dampers.push_back(k);
            }
        } else if (takes_factor && link_holds_damper(*net, l)) {
            dampers.push_back(k);
        }
        w.from = l.from;
        w.to = l.to;
        w.scale = l.mult * (takes_factor ? 1.0 : l.factor);
        const SolverNode& a = net->nodes[l.from];
        const SolverNode& b = net->nodes[l.to];
        w.bias = -a.rho * SOLVER_G * (l.z - a.z) + b.rho * SOLVER_G * (l.z - b.z) + l.wind;
        w.fan = link_moves_air(l);
        if (l.limit > 0) {
            if (limit.empty()) limit.assign(links, LinkLimits{LIMIT_NONE, 0, 0});
            limit[k] = link_limits(*net, l);
            w.own = w.kind;
            w.kind = LIMITED_LAW;
            limited.push_back(k);
        }
    }
    // The limits on or off: the limited links' laws within them or their own.
    auto limits_set = [&](bool on) {
        for (size_t k : limited) law[k].kind = on ? (char)LIMITED_LAW : law[k].own;
    };
    auto store = [&] {
        for (int j = 0; j < n; j++) net->nodes[node_of[j]].P = P[node_of[j]];
        for (size_t k = 0; k < links; k++) {
            SolverLink& l = net->links[k];
            const LinkLaw& w = law[k];
            l.dP = w.from >= 0 ? P[w.from] - P[w.to] + w.bias : 0.0;
            l.flow = flow[k];
            l.dflow = slope[k];
            l.flow_back = back[k];
        }
    };
    // The largest imbalance; r per unknown, summed per node first. `largest_flow` gets the
    // largest flow through a link. Links with limits take a branch of their own, in the loop of
    // a model that has them.
    std::vector<double> sum(nodes);
    double largest_flow = 0;
    // How far the limits yield (limited_link_flow): 0 held. How far the dampers' dP < 0 branches
    // are eased, 0 their own laws; while `eased` the dampers take the branch of the limited links.
    double give = 0, ease = 0;
    bool eased = false;
    auto residual_of = [&](std::vector<double>& r, auto with_limits) {
        // The arrays through local pointers, which the laws called in the loop cannot change.
        const LinkLaw* const laws = law.data();
        const NodeAir* const airs = air.data();
        const double* const p = P.data();
        double *const flows = flow.data(), *const slopes = slope.data(), *const backs = back.data(),
                      *const sums = sum.data();
        [[maybe_unused]] const LinkLimits* const limits = limit.data();
        const size_t count = links;
        std::fill(sum.begin(), sum.end(), 0.0);
        double largest = 0;
        for (size_t k = 0; k < count; k++) {
            const LinkLaw& w = laws[k];
            if (w.from < 0) continue;
            const double dP = p[w.from] - p[w.to] + w.bias;
            double f, s;
            if (decltype(with_limits)::value && w.kind == LIMITED_LAW && w.own == DAMPER_LAW &&
                limits[k].kind == LIMIT_NONE) {
                // A damper without limits on its eased law: inline too.
                double d = 0;
                f = damper_link_flow(w, airs[dP >= 0 || w.fan ? w.from : w.to], dP, ease, &d) * w.scale;
                s = d * w.scale;
            } else if (decltype(with_limits)::value && w.kind == LIMITED_LAW) {
                f = limited_link_flow(*net, k, w, limits[k], dP, airs, &backs[k], &s, give, ease);
            } else {
                const NodeAir& up = airs[dP >= 0 || w.fan ? w.from : w.to];
                double d = 0;
                if (w.kind == POWER_LAW) {
                    const PlrData* h = static_cast<const PlrData*>(w.law);
                    f = power_law(h->laminar, h->coef, h->expt,
                                  w.basis == ORIFICE ? up.root_rho : w.basis == VOLUME ? up.rho : 1.0, dP, up.rho_mu,
                                  &d);
                } else if (w.kind == DAMPER_LAW) {
                    f = damper_link_flow(w, up, dP, 0.0, &d);
                } else if (w.kind == ELEMENT_LAW) {
                    f = element_flow(static_cast<const FlowElement*>(w.law), dP, up.rho, up.mu, &d);
                } else if (w.kind == SPLINE_LAW) {
                    f = spline_law_flow(spline_of_bits(w.basis), *static_cast<const SplineCurve*>(w.law), dP, up.rho,
                                        &d);
                } else if (w.kind == TWO_WAY_LAW) {
                    const NodeAir &a = airs[w.from], &b = airs[w.to];
                    f = two_way_flow(static_cast<const FlowElement*>(w.law), dP, a.rho, b.rho, a.mu, b.mu, w.T_from,
                                     w.T_to, &d, &backs[k], w.regime);
                    backs[k] *= w.scale;
                } else {
                    f = link_law(*net, net->links[k], dP, up.rho, up.mu, &d);
                }
                f *= w.scale;
                s = d * w.scale;
            }
            largest = std::max(largest, std::fabs(f));
            flows[k] = f;
            slopes[k] = s;
            sums[w.to] += f;
            sums[w.from] -= f;
        }
        largest_flow = largest;
        r.resize(n);
        double worst = 0;
        for (int j = 0; j < n; j++) {
            r[j] = sums[node_of[j]];
            worst = std::max(worst, std::fabs(r[j]));
        }
        return worst;
    };
    // A model without limits takes the loop without their branch.
    auto residual = [&](std::vector<double>& r) {
        return limited.empty() && !eased ? residual_of(r, std::false_type{}) : residual_of(r, std::true_type{});
    };
    std::vector<double> r, step;
    double worst = residual(r);
    auto balanced = [&] {
        return std::isfinite(worst) && worst <= set.abs_tolerance + set.rel_tolerance * largest_flow;
    };
    if (at_pressures) {
        store();
        net->newton_iterations = 0;
        net->worst_node = -1;
        double largest = 0;
        for (int j = 0; j < n; j++)
            if (std::fabs(r[j]) >= largest) {
                largest = std::fabs(r[j]);
                net->worst_node = node_of[j];
            }
        net->converged = balanced();
        return worst;
    }
    // Where the outdoor air changed since the last solution, its pressures kept against the
    // outdoor air at each node's height start too; the start that balances better is taken.
    double outdoor_rho = 0;
    for (const SolverNode& d : net->nodes)
        if (d.kind == NODE_AMBIENT) {
            outdoor_rho = d.rho;
            break;
        }
    bool raised = false;  // a node above the ground, which the outdoor air's weight shifts
    for (int j = 0; j < n && !raised; j++) raised = net->nodes[node_of[j]].z != 0;
    if (net->linear.solved && net->linear.outdoor_rho > 0 && outdoor_rho != net->linear.outdoor_rho && raised) {
        const double shift = (net->linear.outdoor_rho - outdoor_rho) * SOLVER_G;
        for (int j = 0; j < n; j++) P[node_of[j]] += shift * net->nodes[node_of[j]].z;
        std::vector<double> rs;
        const double shifted = residual(rs);
        if (shifted < worst) {
            worst = shifted;
            r.swap(rs);
        } else {
            for (int j = 0; j < n; j++) P[node_of[j]] -= shift * net->nodes[node_of[j]].z;
            worst = residual(r);
        }
    }
    net->newton_iterations = 0;
    net->converged = true;
    net->worst_node = -1;
    if (n == 0) {
        store();
        return 0;
    }
    if (!net->linear.system) net->linear.system = new PressureSystem;
    PressureSystem& a = *net->linear.system;
    a.pattern(n, ends_from, ends_to, node_levels(*net, node_of));
    std::vector<double> saved(n), previous(n, 0.0), jacobian(links);
    const bool sur = set.method == 0;
    const int max_iterations = std::max(1, set.max_iterations);
    int jacobians = 0, iterations = 0;
    // One solution from the pressures as they stand: Newton steps with `reuse` of the kept
    // factorisation to begin with, after a linear initialization where `linear_init` asks for it.
    // Whether each step is a Newton step from the slopes where it starts, as far down the flows'
    // potential as it leads (descend), in place of the steps that lower the largest imbalance.
    bool downhill = false;
    auto solve = [&](bool linear_init, bool reuse) {
        std::fill(previous.begin(), previous.end(), 0.0);
        // Linear initialization of a first solution: every law replaced by the line through its
        // flows at -1 and +1 Pa (fixed flows stay), solved at once; kept when it lowers the imbalance.
        if (linear_init) {
            std::vector<double> rl(n, 0.0), line(links, 0.0);
            for (size_t k = 0; k < links; k++) {
                const LinkLaw& w = law[k];
                if (w.from < 0) continue;
                const SolverLink& l = net->links[k];
                double d;
                const double up = link_flow_at(*net, l, 1.0, &d, nullptr, w.kind == LIMITED_LAW),
                             down = link_flow_at(*net, l, -1.0, &d, nullptr, w.kind == LIMITED_LAW);
                line[k] = std::max(0.5 * (up - down), MIN_SLOPE);
                const double f = 0.5 * (up + down) + line[k] * (P[w.from] - P[w.to] + w.bias);
                if (unknown[w.to] >= 0) rl[unknown[w.to]] += f;
                if (unknown[w.from] >= 0) rl[unknown[w.from]] -= f;
            }
            a.assemble(line, MIN_SLOPE);
            net->linear.slopes = line;
            for (int j = 0; j < n; j++) saved[j] = P[node_of[j]];
            const double before = worst;
            if (a.solve(rl, set)) {
                for (int j = 0; j < n; j++) P[node_of[j]] += rl[j];
                worst = residual(r);
            }
            if (!(worst < before)) {
                for (int j = 0; j < n; j++) P[node_of[j]] = saved[j];
                worst = residual(r);
            }
        }
        // Where the slopes jump, the Newton step's linear model may hold nowhere along the step
        // and no share of it lowers the largest imbalance. The flows of laws that depend on
        // their own pressure differences alone (dampers, power laws, fans) are the gradient of
        // a convex potential whose Hessian is minus the Jacobian, so that a Newton step from any
        // slopes goes down it: along the step the imbalance's component on it, r.step, falls
        // from above 0 through 0 at the potential's least there. The step is taken whole where
        // that component at its end is within a tenth of its start's, else to a point where it
        // is, found by regula falsi (Illinois). The point taken may hold a larger imbalance, but
        // lies lower on the potential, whose least is the answer. False where the step moves no
        // pressure.
        auto descend = [&] {
            double at = 0;  // the share of the step at which the pressures stand
            auto along = [&](double lambda) {
                for (int j = 0; j < n; j++) P[node_of[j]] = saved[j] + lambda * step[j];
                at = lambda;
                worst = residual(r);
                double g = 0;
                for (int j = 0; j < n; j++) g += r[j] * step[j];
                return g;
            };
            double g0 = 0;
            for (int j = 0; j < n; j++) g0 += r[j] * step[j];
            if (!(g0 > 0)) return false;
            const double near = 0.1 * g0;
            double lo = 0, g_lo = g0, hi = 1, g_hi = along(1.0), lambda = 1;
            for (int side = 0, tries = 0; g_hi < -near && tries < 16; tries++) {
                lambda = lo + (hi - lo) * g_lo / (g_lo - g_hi);
                const double g = along(lambda);
                if (std::fabs(g) <= near) break;
                if (g > 0) {
                    lo = lambda, g_lo = g;
                    if (side > 0) g_hi *= 0.5;
                    side = 1;
                } else {
                    hi = lambda, g_hi = g;
                    if (side < 0) g_lo *= 0.5;
                    side = -1;
                }
                // Short of the least where the search ends without reaching it.
                lambda = lo > 0 ? lo : hi;
            }
            if (lambda != at) along(lambda);
            std::fill(previous.begin(), previous.end(), 0.0);
            for (int j = 0; j < n; j++)
                if (P[node_of[j]] != saved[j]) return true;
            return false;
        };
        // Newton steps count against the run control's limit; between them, steps by the last
        // factorisation (chord steps) are taken while each quarters the imbalance at least.
        // Under-relaxation (SUR) takes a share of every Newton step instead.
        int steps = 0;
        for (int it = 0; steps < max_iterations && it < 4 * max_iterations; it++) {
            // Beyond the run control's limits the solution is polished down to round-off; limits
            // tighter than that are followed until met or until no step lowers the imbalance.
            const double tolerance = set.abs_tolerance + set.rel_tolerance * largest_flow;
            if (worst <= (share > 0 ? share * tolerance : std::min(1e-12 + 1e-10 * largest_flow, tolerance))) break;
            step = r;
            if (downhill) reuse = false;
            if (!reuse || !a.solve_again(step)) {
                reuse = false;
                // A node without links keeps its pressure instead of making the system singular.
                for (size_t k = 0; k < links; k++) jacobian[k] = std::max(slope[k], MIN_SLOPE);
                a.assemble(jacobian, MIN_SLOPE);
                net->linear.slopes = jacobian;
                // The Newton step solves a dP = r, a being minus the Jacobian (symmetric, positive).
                steps++;
                jacobians++;
                if (!a.solve(step, set)) break;
            }
            for (int j = 0; j < n; j++) saved[j] = P[node_of[j]];
            if (downhill) {
                iterations++;
                const double before = worst;
                if (!descend()) break;
                // Once balanced, a step that lowers the imbalance no more is round-off's.
                if (!(worst < before) && before <= set.abs_tolerance + set.rel_tolerance * largest_flow) {
                    for (int j = 0; j < n; j++) P[node_of[j]] = saved[j];
                    worst = residual(r);
                    break;
                }
                continue;
            }
            // A pressure whose correction turns back on the last one is relaxed: square-root
            // laws near no flow make plain Newton steps swing about the solution.
            bool relaxed = false;
            for (int i = 0; i < n && !sur; i++) {
                const double ratio = previous[i] != 0 ? step[i] / previous[i] : 0;
                if (ratio < -0.5) {
                    step[i] /= 1 - ratio;
                    relaxed = true;
                }
            }
            previous = step;
            double lambda = sur ? set.relax : 1.0, next = worst;
            for (int tries = 0; tries < (reuse ? 4 : 30); tries++) {
                for (int j = 0; j < n; j++) P[node_of[j]] = saved[j] + lambda * step[j];
                next = residual(r);
                if (next < worst) break;
                lambda *= 0.5;
            }
            iterations++;
            if (!(next < worst)) {
                for (int j = 0; j < n; j++) P[node_of[j]] = saved[j];
                worst = residual(r);
                // A chord or relaxed step that fails gives way to a plain Newton step; when that
                // fails no step length lowers the imbalance: round-off has the last word.
                if (!reuse && !relaxed) break;
                reuse = false;
                std::fill(previous.begin(), previous.end(), 0.0);
                continue;
            }
            const bool quartered = next <= 0.25 * worst && lambda == 1.0;
            worst = next;
            reuse = !sur && set.linear == 0 && (reuse ? quartered : true);
        }
    };
    bool reuse = !sur && set.linear == 0 && net->linear.reusable;
    // A run restarted from its state makes again the factorisation the whole run kept.
    if (reuse && !a.factored() && net->linear.slopes.size() == links) {
        std::vector<double> none(n, 0.0);
        a.assemble(net->linear.slopes, MIN_SLOPE);
        a.solve(none, set);
    }
    const bool linear_init = set.linear_init && !net->linear.solved;
    std::vector<double> start;
    if (!limited.empty() || !dampers.empty()) {
        start.resize(n);
        for (int j = 0; j < n; j++) start[j] = P[node_of[j]];
    }
    solve(linear_init, reuse);
    // Again from the start, each solution starting the next, with the limits and the dampers'
    // dP < 0 branches (`with_dampers`) closing in on their laws in steps of GIVES.
    auto again = [&](bool with_dampers) {
        // A link held at a limit has no slope, so that nodes whose links all stand beyond their
        // limits cannot move. The solution without limits, from the same start, starts the
        // solution with them again: where no limit holds at the answer it is the answer itself,
        // and elsewhere only the links the answer holds stand beyond their limits. The first try
        // is kept where the second does not balance better.
        std::vector<double> first(n);
        for (int j = 0; j < n; j++) {
            first[j] = P[node_of[j]];
            P[node_of[j]] = start[j];
        }
        const double first_worst = worst;
        // With the dampers the limits yield all the way (give 1) instead of being set off, so
        // that the dampers stay on the eased branch.
        if (with_dampers)
            give = ease = 1;
        else
            limits_set(false);
        worst = residual(r);
        solve(linear_init, false);
        if (!with_dampers) limits_set(true);
        // The limits close in on the links in steps, each solution starting the next: the answer
        // moves little from one to the next, and each zone keeps a slope on every link until the
        // last, whose start holds only the links the answer holds.
        for (double g : GIVES) {
            give = g;
            if (with_dampers) ease = g;
            worst = residual(r);
            solve(false, false);
        }
        if (!balanced() && !(worst < first_worst)) {
            for (int j = 0; j < n; j++) P[node_of[j]] = first[j];
            worst = residual(r);
        }
    };
    if (!limited.empty() && !balanced()) again(false);
    // A damper whose dP < 0 branch is much narrower than its dP > 0 branch has a slope that
    // jumps at no flow, across which Newton steps swing and stall where the answer lies near no
    // flow on it: the solution goes on from where it stands down the flows' potential.
    if (!dampers.empty() && !balanced()) {
        downhill = true;
        solve(false, false);
    }
    if (!dampers.empty() && !balanced()) {
        // Where that stalls too (two-way flows have no potential), each damper's dP < 0 branch
        // starts on the dP > 0 branch's laminar line, whose slope has no jump at no flow, and
        // closes in on its own law in steps: first in steps that lower the largest imbalance,
        // and where that ends unbalanced, again in steps down the potential.
        if (limit.empty()) limit.assign(links, LinkLimits{LIMIT_NONE, 0, 0});
        for (size_t k : dampers)
            if (law[k].kind != LIMITED_LAW) {
                law[k].own = law[k].kind;
                law[k].kind = LIMITED_LAW;
            }
        eased = true;
        downhill = false;
        again(true);
        if (!balanced()) {
            downhill = true;
            again(true);
        }
    }
    net->newton_iterations = iterations;
    store();
    net->linear.reusable = !sur && set.linear == 0;
    net->jacobians = jacobians;
    double largest = 0;
    for (size_t i = 0; i < net->nodes.size(); i++)
        if (unknown[i] >= 0 && std::fabs(r[unknown[i]]) >= largest) {
            largest = std::fabs(r[unknown[i]]);
            net->worst_node = (int32_t)i;
        }
    net->converged = balanced();
    for (const SolverNode& d : net->nodes)
        if (!std::isfinite(d.P)) net->converged = false;
    net->linear.solved = net->converged;
    net->linear.outdoor_rho = outdoor_rho;
    return worst;
}

double network_airflow(Network* net, double share) { return airflow_of(net, share, false); }

double network_solution_at_pressures(Network* net) { return airflow_of(net, 0, true); }
