// Sources and sinks of the solver: the placed source/sinks with their models, schedules and
// multipliers, and the contaminants occupants emit in the zone their occupancy puts them in.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "model/Occupants.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "solver/Solver.h"
#include "solver/SolverControls.h"
#include "solver/SolverSchedules.h"
#include "solver/StepMemo.h"

namespace {

int species_at(const Species* sp) {
    for (int k = 0; k < ctm_count; k++)
        if (Ctm[k] == sp) return k;
    return -1;
}

double seconds_since_start(double t) { return t > 0 ? t : 0; }

// Rising edges of a burst's schedule within [t0, t1) of a day type (a rise at t1 belongs to the
// step that begins there): the sum of the values the rises reach where it turns from 0 or less to
// more than 0, a rectangular schedule's value there, a ramp's at the point that ends the rising
// line. `last` is the value in force before t0; it becomes the one in force before t1.
double burst_rises(const WeekSchedule* s, int32_t day_type, int32_t t0, int32_t t1, double* last) {
    const DaySchedule* d = week_schedule_day(s, day_type);
    double sum = 0;
    if (d && (d->flags & DAY_SHAPE_TRAPEZOIDAL)) {
        // A rise at t0 from the value before it (a new run or a new day), then each line that
        // turns above 0 at an instant inside the step.
        const int i = day_schedule_point(d, t0);
        const double v0 = day_schedule_value_at(d, i, t0);
        if (*last <= 0 && v0 > 0) sum += i + 1 < d->count ? std::max(v0, (double)d->values[i + 1]) : v0;
        for (int j = i; j + 1 < d->count && d->times[j] < t1; j++) {
            const double va = d->values[j], vb = d->values[j + 1];
            if (va > 0 || vb <= 0) continue;
            const double at = d->times[j] + -va / (vb - va) * (d->times[j + 1] - d->times[j]);
            if (at >= t0 && at < t1) sum += vb;
        }
        *last = day_schedule_value_at(d, day_schedule_point(d, t1), t1);
        return sum;
    }
    auto seen = [&](double v) {
        if (*last <= 0 && v > 0) sum += v;
        *last = v;
    };
    seen(week_schedule_value(s, day_type, t0));
    if (!d) return sum;
    for (int i = d->times[0] <= t0 ? day_schedule_point(d, t0) + 1 : 0; i < d->count && d->times[i] < t1; i++)
        if (d->times[i] > t0) seen(day_schedule_value_at(d, i, d->times[i]));
    return sum;
}

// (1 - e^-x) / x and (1 - e^-x (1 + x)) / x^2 for x >= 0, by their series near 0.
double decay_mean(double x) { return x > 0 ? -std::expm1(-x) / x : 1.0; }
double decay_moment(double x) {
    if (x >= 0.1) return (-std::expm1(-x) - x * std::exp(-x)) / (x * x);
    double sum = 0, term = 1;  // term: (-x)^n / n!, from n = 0
    for (int n = 0; n < 14; n++) {
        sum += term / (n + 2);
        term *= -x / (n + 1);
    }
    return sum;
}

// G0 e^(-k t).
Release decaying_release(const EdsData* d, double a, double b, bool moment) {
    const double k = std::max(0.0f, d->k), h = b - a, at = d->G0 * std::exp(-k * a);
    return {at * h * decay_mean(k * h), moment ? at * h * h * decay_moment(k * h) : 0.0};
}

// The integrals over w from 1 to 1 + s of w^(c-1) and of (w - 1) w^(c-1).
double power_whole(double c, double s) { return c != 0 ? std::expm1(c * std::log1p(s)) / c : std::log1p(s); }
double power_moment(double c, double s) {
    if (s * (std::fabs(c) + 1) >= 0.5) return power_whole(c + 1, s) - power_whole(c, s);
    // The sum over n of C(c-1, n) s^(n+2) / (n+2).
    double sum = 0, binom = 1, sn = s * s;
    for (int n = 0; n < 60; n++) {
        sum += binom * sn / (n + 2);
        binom *= (c - 1 - n) / (n + 1);
        sn *= s;
    }
    return sum;
}

// a (t / 1 h)^-b from the model time tp on, its value at tp before.
Release power_law_release(const PlmData* d, double a, double b, bool moment) {
    const double tp = std::max(1.0f, d->tp), expo = d->b;
    Release r;
    if (a < tp) {
        const double flat = d->a * std::pow(tp / 3600.0, -expo), h = std::min(b, tp) - a;
        r.whole += flat * h;
        if (moment) r.moment += flat * h * h / 2;
    }
    const double p = std::max(a, tp);
    if (b > p) {
        const double s = (b - p) / p, at = d->a * std::pow(p / 3600.0, -expo) * p;
        const double whole = at * power_whole(1 - expo, s);
        r.whole += whole;
        if (moment) r.moment += at * p * power_moment(1 - expo, s) + (p - a) * whole;
    }
    return r;
}

constexpr double PI = 3.14159265358979323846;

// e^(x^2) erfc(x) for x >= 0.
double erfc_scaled(double x) {
    if (x < 25) return std::exp(x * x) * std::erfc(x);
    double sum = 1, term = 1;
    const double y = 1 / (2 * x * x);
    for (int n = 1; n <= 8; n++) {
        term *= -(2 * n - 1) * y;
        sum += term;
    }
    return sum / (x * std::sqrt(PI));
}

// At t, with u = ln(t / tp) and z = (u - c b^2) / (b sqrt 2): the integral of
// e^(c u - u^2 / (2 b^2)) du from -infinity to u where z <= 0, from u to infinity where z > 0 (its
// value over b sqrt(pi / 2), e^(c^2 b^2 / 2) erfc(|z|)), and whether z > 0. Over u the peak
// model's rate is a tp e^(u - ...), and t times it a tp^2 e^(2 u - ...).
struct PeakPart {
    double value = 0;
    bool past = false;
};
PeakPart peak_part(double t, double tp, double b, double c) {
    if (t <= 0) return {0.0, false};
    const double u = std::log(t / tp), z = (u - c * b * b) / (b * std::sqrt(2.0));
    return {std::exp(c * u - u * u / (2 * b * b)) * erfc_scaled(std::fabs(z)), z > 0};
}
// The part at the end of a source's last span of model time (its next span's start), kept with
// the element and the time it was taken at.
struct PeakEnd {
    const void* element = nullptr;
    double t = -1;
    PeakPart part;
};

// With `end`, the part at a is taken from it where it holds a's, and the part at b is kept there.
double peak_integral(double a, double b, double tp, double w, double c, PeakEnd* end = nullptr,
                     const void* element = nullptr) {
    const bool kept = end && end->element == element && end->t == a;
    const PeakPart pa = kept ? end->part : peak_part(a, tp, w, c), pb = peak_part(b, tp, w, c);
    if (end) *end = {element, b, pb};
    double d;
    if (pa.past)
        d = pa.value - pb.value;
    else if (!pb.past)
        d = pb.value - pa.value;
    else
        d = 2 * std::exp(c * c * w * w / 2) - pa.value - pb.value;
    return w * std::sqrt(PI / 2) * d;
}

// a exp(-(ln(t / tp) / b)^2 / 2); `end` keeps the part of its whole at the span's end for the next.
Release peak_release(const PkmData* d, double a, double b, bool moment, PeakEnd* end) {
    if (d->b <= 0 || d->tp <= 0) return {};
    const double tp = d->tp, w = d->b;
    const double whole = d->a * tp * peak_integral(a, b, tp, w, 1, end, d);
    if (!moment) return {whole, 0.0};
    const double first = d->a * tp * tp * peak_integral(a, b, tp, w, 2);  // of t times the rate
    return {whole, first - a * whole};
}

// What a model releases over a step summed over the pieces of what sets it, kept by those pieces,
// the model and the step, so that the sources of one element under one schedule or one computing
// control take it from the first of them: `pieces` a day schedule (`kind` SCHEDULED, or
// CONTROLLED where a control passes it on, its values below 0 as 0), or the number a computing
// control's pieces were worked out as (COMPUTED, computed_pieces); `t` the step's end in s since
// the start, `end` in s of the day, `dt` and `span` its length.
struct StepSum {
    enum Kind : int32_t { SCHEDULED, CONTROLLED, COMPUTED };
    uint64_t pieces = 0;
    const void* model = nullptr;
    double t = 0, dt = 0;
    int32_t end = 0, span = 0;
    Kind kind = SCHEDULED;
    bool operator==(const StepSum& o) const {
        return pieces == o.pieces && model == o.model && t == o.t && dt == o.dt && end == o.end && span == o.span &&
               kind == o.kind;
    }
    uint64_t hash() const {
        return step_memo_mix((pieces + (uint64_t)kind) ^ step_memo_rotate((uint64_t)(uintptr_t)model, 23) ^ step_memo_bits(t));
    }
};
using StepSums = StepMemo<StepSum, double>;

struct SourceCall {
    const Network* net;
    SourceState* state;  // null: the state is read, not changed
    const SolverNode* node;
    const Css* css;
    double mass, dt, t;
    std::vector<double>* G;
    std::vector<double>* R;
    std::vector<PeakEnd>* peak_ends;  // the sources' kept peak parts, by number
    ReleaseMemo* memo;                // the models' releases over the step's spans
    StepSums* sums;                   // their sums over the steps' pieces
    double sched_value = 0;  // the schedule's factor over the step, once asked
    bool sched_known = false;
};

// The source's kept peak part; null none.
PeakEnd* peak_end(const SourceCall& c) {
    const int32_t n = c.css->number;
    return n >= 0 && (size_t)n < c.peak_ends->size() ? &(*c.peak_ends)[(size_t)n] : nullptr;
}

// The factor of the source's schedule over the step (its control's where it has one), worked out
// on the first call: a model source integrated over its schedule's pieces needs none.
double sched(SourceCall& c) {
    if (!c.sched_known) {
        c.sched_value = control_css_factor(
            *c.net, c.css, c.css->schedule ? network_schedule_value(*c.net, c.css->schedule) : 1.0);
        c.sched_known = true;
    }
    return c.sched_value;
}

// Whether a control sets the source's factor in place of its schedule.
bool controlled(const SourceCall& c) {
    return c.css->control && control_css_factor(*c.net, c.css, -HUGE_VAL) != -HUGE_VAL;
}

// Adds to `sum` what a model (its Release over a span of model time) releases over each piece of a
// control that computes (control_css_pieces) times the piece's value, below 0 as 0; false where the
// pieces are not known. Out of line, so that the sources without such a control keep their code.
template <class Model>
[[gnu::noinline]] bool computed_pieces(const SourceCall& c, const void* model, Model release, int32_t end,
                                       double* sum) {
    const ControlPieces pieces = control_css_pieces(*c.net, c.css);
    if (!pieces.pieces) return false;
    // The model's release over them, once for the sources of the model under the node.
    *sum += c.sums->get(StepSum{pieces.made, model, c.t, c.dt, end, c.net->span, StepSum::COMPUTED}, [&] {
        double s = 0;
        for (const auto& [p, v, q] : *pieces.pieces) {
            const double ta = seconds_since_start(c.t - (end - p)), tb = seconds_since_start(c.t - (end - q));
            if (tb > ta) s += std::max(0.0, v) * release(ta, tb, false).whole;
        }
        return s;
    });
    return true;
}

// Adds to `sum` what a model (its Release over a span of model time) releases over the line from
// (p, vp) to (q, vq) s of the day, inside the step ending at `end` s of the day.
template <class Model>
void add_line(const SourceCall& c, Model& release, int32_t end, double p, double vp, double q, double vq,
              double* sum) {
    const double ta = seconds_since_start(c.t - (end - p)), tb = seconds_since_start(c.t - (end - q));
    if (tb <= ta) return;
    const Release r = release(ta, tb, vq != vp);
    *sum += vp * r.whole + (vq != vp ? (vq - vp) / (q - p) * r.moment : 0.0);
}

// What a model releases over the step ending at `end` s of the day times a day schedule (under a
// control that passes it on, each value below 0 as 0), integrated over the schedule's pieces: once
// for the sources of the model under the schedule. Out of line, so that the sources without a
// schedule keep their code.
template <class Model>
[[gnu::noinline]] double scheduled_sum(const SourceCall& c, const void* model, Model release, const DaySchedule* d,
                                       bool by_control, int32_t end) {
    const int32_t span = c.net->span;
    const StepSum key{(uint64_t)(uintptr_t)d, model, c.t, c.dt, end, span,
                      by_control ? StepSum::CONTROLLED : StepSum::SCHEDULED};
    return c.sums->get(key, [&] {
        double sum = 0;
        day_schedule_pieces(d, std::max(0, end - span), end, [&](double p, double vp, double q, double vq) {
            if (!by_control || (vp >= 0 && vq >= 0)) return add_line(c, release, end, p, vp, q, vq, &sum);
            if (vp <= 0 && vq <= 0) return;
            // The part above 0 of a line that crosses it at x.
            const double x = p + -vp / (vq - vp) * (q - p);
            if (vp > 0)
                add_line(c, release, end, p, vp, x, 0.0, &sum);
            else
                add_line(c, release, end, x, 0.0, q, vq, &sum);
        });
        return sum;
    });
}

// The rate over a step of dt > 0 s that releases what a model (its Release over a span of model
// time) gives over the step times the source's schedule there: the product integrated over the
// schedule's pieces (scheduled_sum). Under a control that passes a schedule or a discrete values
// file on, their pieces, each value below 0 as 0; under one that computes from them
// (control_css_pieces), its output's pieces, below 0 as 0; under any other control, or in a part
// of a step, the factor over the step times the model's integral.
template <class Model>
double model_rate(SourceCall& c, const void* model, Model release) {
    const double b = seconds_since_start(c.t), a = seconds_since_start(c.t - c.dt);
    if (b <= a) return 0;
    const Network& net = *c.net;
    const bool by_control = controlled(c);
    const PassedValues passed = by_control ? control_css_passed(net, c.css) : PassedValues{};
    const WeekSchedule* s = by_control ? passed.schedule : c.css->schedule;
    const DaySchedule* d = week_schedule_day(s, net.day_type);
    const bool whole_step = net.span > 0 && net.span == std::lround(c.dt);
    double sum = 0;
    const int32_t end = net.time;
    if (!d && whole_step && passed.table &&
        values_table_pieces(*passed.table, passed.column, passed.day, end, net.span, [&](double p, double v, double q) {
            add_line(c, release, end, p, std::max(0.0, v), q, std::max(0.0, v), &sum);
        }))
        return sum / c.dt;
    // A control that computes from schedules and values files: its output over their pieces.
    if (by_control && !s && !passed.table && whole_step && computed_pieces(c, model, release, end, &sum))
        return sum / c.dt;
    if (!d || !whole_step) return sched(c) * release(a, b, false).whole / c.dt;
    return scheduled_sum(c, model, release, d, by_control, end) / c.dt;
}

void element_terms(SourceCall& c, const SourceSinkElement* e, int depth) {
    if (!e || depth > 8) return;
    if (e->kind == CSE_SUP) {
        for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next)
            element_terms(c, p->element, depth + 1);
        return;
    }
    const int k = species_at(e->species);
    if (k < 0 || !e->data) return;
    const double mult = c.css->mult;
    auto s = [&c, mult] { return mult * sched(c); };
    const double C = c.node->C[k], rho = c.node->rho;
    std::vector<double>& G = *c.G;
    std::vector<double>& R = *c.R;
    const double age = seconds_since_start(c.t);
    const SourceKey key{c.css->number, e};
    switch (e->kind) {
        case CSE_CCF: {
            auto* d = static_cast<const CcfData*>(e->data);
            G[k] += s() * d->G;
            R[k] += s() * d->D;
            break;
        }
        case CSE_PRS: {
            // Driven by the zone's depressurisation against the outdoors at its elevation.
            auto* d = static_cast<const PrsData*>(e->data);
            const SolverNode& amb = c.net->nodes.back();
            double dP = -amb.rho * SOLVER_G * c.node->z - c.node->P;
            if (dP > 0) G[k] += s() * d->G * std::pow(dP, (double)d->n);
            break;
        }
        case CSE_CUT: {
            auto* d = static_cast<const CutData*>(e->data);
            if (d->Ccut <= 0) break;
            G[k] += s() * d->G;
            R[k] += s() * d->G / d->Ccut;
            break;
        }
        case CSE_EDS: {
            auto* d = static_cast<const EdsData*>(e->data);
            if (c.dt > 0)
                G[k] += mult * model_rate(c, d, [&c, d](double a, double b, bool m) {
                            return c.memo->get(ModelSpan{d, a, b, m}, [=] { return decaying_release(d, a, b, m); });
                        });
            else
                G[k] += s() * d->G0 * std::exp(-std::max(0.0f, d->k) * age);
            break;
        }
        case CSE_BLS: {
            // The surface of area `mult` holds surface mass x mult of adsorbent at Cs; both sides
            // are stepped implicitly together, so the exchange conserves mass.
            auto* d = static_cast<const BlsData*>(e->data);
            if (c.dt <= 0 || d->k <= 0 || d->mass <= 0) break;
            auto it = c.net->sources.surface.find(key);
            const double Cs = it != c.net->sources.surface.end() ? it->second : c.css->CC0;
            const double a = sched(c) * d->h * d->d, Mdt = d->mass / c.dt;
            const double den = d->k * Mdt + a;
            if (den <= 0) break;
            G[k] += mult * a * Mdt * Cs / den;
            R[k] += mult * a * d->k * Mdt / den;
            break;
        }
        case CSE_BRS: {
            auto* d = static_cast<const BrsData*>(e->data);
            if (c.dt <= 0 || !c.css->schedule) break;
            auto seen = c.net->sources.burst_last.find(key);
            double kept = seen != c.net->sources.burst_last.end() ? seen->second : 0.0;
            double& last = c.state ? c.state->burst_last.emplace(key, 0.0).first->second : kept;
            const int32_t t1 = c.net->time, t0 = std::max(0, t1 - (int32_t)std::lround(c.dt));
            G[k] += mult * d->mass * burst_rises(c.css->schedule, c.net->day_type, t0, t1, &last) / c.dt;
            break;
        }
        case CSE_DVS: {
            auto* d = static_cast<const DvsData*>(e->data);
            R[k] += s() * d->Vd * d->As * rho;
            break;
        }
        case CSE_DRS:
            R[k] += s() * static_cast<const DrsData*>(e->data)->Kd * c.mass;
            break;
        case CSE_PLM: {
            // E(t) = a (t / 1 h)^-b from the model time tp on, Ep before it.
            auto* d = static_cast<const PlmData*>(e->data);
            const double tp = std::max(1.0f, d->tp);
            if (c.dt > 0)
                G[k] += mult * model_rate(c, d, [&c, d](double a, double b, bool m) {
                            return c.memo->get(ModelSpan{d, a, b, m}, [=] { return power_law_release(d, a, b, m); });
                        });
            else
                G[k] += s() * d->a * std::pow(std::max(age, tp) / 3600.0, -(double)d->b);
            break;
        }
        case CSE_PKM: {
            auto* d = static_cast<const PkmData*>(e->data);
            if (c.dt > 0) {
                G[k] +=
                    mult * model_rate(c, d, [&c, d](double a, double b, bool m) {
                        return c.memo->get(ModelSpan{d, a, b, m}, [&] { return peak_release(d, a, b, m, peak_end(c)); });
                    });
                break;
            }
            if (age <= 0 || d->b <= 0 || d->tp <= 0) break;
            const double x = std::log(age / d->tp) / d->b;
            G[k] += s() * d->a * std::exp(-0.5 * x * x);
            break;
        }
        default:
            break;  // sxd and dxd: named in the log by solver_sources_check
    }
    (void)C;
}

// Surfaces of the boundary-layer parts of an element after a step.
void element_advance(Network* net, const Css* css, const SolverNode& node, const SourceSinkElement* e,
                     double dt, int depth) {
    if (!e || depth > 8) return;
    if (e->kind == CSE_SUP) {
        for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next)
            element_advance(net, css, node, p->element, dt, depth + 1);
        return;
    }
    if (e->kind != CSE_BLS || !e->data) return;
    const int k = species_at(e->species);
    auto* d = static_cast<const BlsData*>(e->data);
    if (k < 0 || d->k <= 0 || d->mass <= 0) return;
    const SourceKey key{css->number, e};
    auto it = net->sources.surface.find(key);
    const double Cs = it != net->sources.surface.end() ? it->second : css->CC0;
    const double sched = control_css_factor(*net, css, network_schedule_value(*net, css->schedule));
    const double a = sched * d->h * d->d, Mdt = d->mass / dt;
    const double C = node.C[k];
    net->sources.surface[key] = (Mdt * Cs + a * C) / (Mdt + a / d->k);
}

}  // namespace

namespace {

// The occupancy point in force at a time of day: the last at or before it among all but the
// day's last point (the first before it).
int occupancy_point(const OccupancySchedule* s, int32_t time) {
    if (s->count < 3) return 0;
    return (int)(std::upper_bound(s->times + 1, s->times + s->count - 1, time) - (s->times + 1));
}

// Calls stay(zone, from, to) for each of an occupant's stays over the network's step, in turn
// (occupant_stays).
template <class Stay>
void occupant_stays_each(const Network& net, const OccupantExposure* o, Stay stay) {
    const int32_t end = net.time, start = std::max(0, end - std::max(0, net.span));
    const OccupancySchedule* s =
        o && net.day_type >= 1 && net.day_type <= DAY_TYPE_COUNT ? o->occupancy[net.day_type - 1] : nullptr;
    if (!s || s->count < 1) return;
    int i = occupancy_point(s, start);
    const Zone* at = s->zones[i];
    int32_t from = start;
    // The changes inside the step; points of one time move to the last of them.
    for (i++; i + 1 < s->count && s->times[i] < end; i++) {
        const int32_t change = s->times[i];
        if (change <= start) continue;
        int k = i;
        while (k + 2 < s->count && s->times[k + 1] <= change) k++;
        const Zone* next = s->zones[k];
        if (next == at) continue;
        if (at) stay(at, from, change);
        from = change;
        at = next;
    }
    if (at) stay(at, from, end);
}

}  // namespace

const Zone* occupant_zone_at(const OccupantExposure* o, int32_t day_type, int32_t time) {
    if (!o || day_type < 1 || day_type > DAY_TYPE_COUNT) return nullptr;
    const OccupancySchedule* s = o->occupancy[day_type - 1];
    if (!s || s->count < 1) return nullptr;
    return s->zones[occupancy_point(s, time)];
}

std::vector<OccupantStay> occupant_stays(const Network& net, const OccupantExposure* o) {
    std::vector<OccupantStay> stays;
    occupant_stays_each(net, o, [&](const Zone* z, int32_t from, int32_t to) {
        stays.push_back({z, from, to});
    });
    return stays;
}

double occupant_stay_share(const Network& net, const OccupantStay& stay) {
    const int32_t span = stay.to - stay.from;
    return span == net.span || net.span <= 0 ? 1.0 : (double)span / net.span;
}

// A generating occupant's stay in a zone during a step: from `from` to `to` s of the day.
struct EmitterStay {
    const OccupantExposure* occupant;
    int32_t from, to;
};

// The placed source/sinks of each zone in number order, made once for a run, and the stays of
// the generating occupants in each zone over the step (or at the instant) asked last.
struct SourceIndex {
    std::unordered_map<const Zone*, std::vector<const Css*>> sources;
    std::unordered_map<const Zone*, std::vector<EmitterStay>> occupants;
    int32_t day_type = -1, time = -1, span = -1;
    bool surfaces = false;  // a boundary-layer element among the sources
    bool models = false;    // a decaying, power-law or peak element among the sources
    std::vector<PeakEnd> peak_ends;  // by placed source/sink number
    ReleaseMemo memo;
    StepSums sums;
    bool emitters = false;  // an occupant that emits
    // Per node of the network: the zone it had when its sources were looked up, and those.
    struct AtNode {
        const Zone* zone = nullptr;
        const std::vector<const Css*>* sources = nullptr;
    };
    std::vector<AtNode> at_node;
};

namespace {
const std::vector<const Css*> no_sources;
const std::vector<EmitterStay> no_occupants;

// What the model elements of the sources are placed with: the elements, and the elements with
// each source's schedule and control, and the count of their placements.
struct ModelsPlaced {
    std::unordered_set<const void*> models;
    std::set<std::tuple<const void*, const void*, const void*>> settings;
    size_t placed = 0;
};

// Adds the decaying, power-law and peak elements among e and its parts, placed by css.
void models_of(const Css* css, const SourceSinkElement* e, int depth, ModelsPlaced* m) {
    if (!e || depth > 8) return;
    if (e->kind == CSE_EDS || e->kind == CSE_PLM || e->kind == CSE_PKM) {
        m->models.insert(e->data);
        m->settings.insert({e->data, css->schedule, css->control});
        m->placed++;
    }
    if (e->kind == CSE_SUP)
        for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next)
            models_of(css, p->element, depth + 1, m);
}

bool has_surface(const SourceSinkElement* e, int depth) {
    if (!e || depth > 8) return false;
    if (e->kind == CSE_BLS) return true;
    if (e->kind == CSE_SUP)
        for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next)
            if (has_surface(p->element, depth + 1)) return true;
    return false;
}

// Makes the network's index of its sources. Out of line: the steps find it made.
[[gnu::noinline]] SourceIndex& source_index_make(const Network& net) {
    auto index = std::make_shared<SourceIndex>();
    ModelsPlaced models;
    for (int32_t i = 1; i <= css_count; i++) {
        const Css* css = CssLst ? CssLst[i] : nullptr;
        if (css && css->zone) index->sources[css->zone].push_back(css);
        if (css && css->zone && has_surface(css->element, 0)) index->surfaces = true;
        if (css && css->zone) models_of(css, css->element, 0, &models);
    }
    index->models = models.placed > 0;
    index->peak_ends.resize((size_t)std::max(0, css_count) + 1);
    // The tables grow only where an element is placed more than once, and placed with one schedule
    // and control more than once (else a value repeats only as a step is worked out again).
    const size_t elements = models.models.size(), settings = models.settings.size();
    index->memo.size_for(std::min<size_t>(std::max<size_t>(256, elements * 16), 4096),
                         models.placed > elements);
    index->sums.size_for(std::min<size_t>(std::max<size_t>(64, settings * 2), 4096),
                         models.placed > settings);
    for (int32_t i = 1; i <= exposure_count; i++) {
        const OccupantExposure* o = PxLst ? PxLst[i] : nullptr;
        if (o && o->generate && o->generation) index->emitters = true;
    }
    net.source_index = index;
    return *net.source_index;
}

SourceIndex& source_index(const Network& net) {
    return net.source_index ? *net.source_index : source_index_make(net);
}

const std::vector<const Css*>& sources_of_zone(const SourceIndex& index, const Zone* zone) {
    if (index.sources.empty()) return no_sources;
    auto it = index.sources.find(zone);
    return it != index.sources.end() ? it->second : no_sources;
}

// The sources of a zone node, remembered per node of the network while its zone stays.
const std::vector<const Css*>& sources_in(const Network& net, SourceIndex& index, const SolverNode& node) {
    const uintptr_t at = (uintptr_t)&node, first = (uintptr_t)net.nodes.data();
    if (at < first || at >= first + net.nodes.size() * sizeof(SolverNode)) return sources_of_zone(index, node.zone);
    const size_t i = (at - first) / sizeof(SolverNode);
    if (index.at_node.size() != net.nodes.size()) index.at_node.assign(net.nodes.size(), SourceIndex::AtNode{});
    SourceIndex::AtNode& seen = index.at_node[i];
    if (!seen.sources || seen.zone != node.zone) {
        seen.zone = node.zone;
        seen.sources = &sources_of_zone(index, node.zone);
    }
    return *seen.sources;
}

const std::vector<EmitterStay>& occupants_in(const Network& net, SourceIndex& index, const Zone* zone) {
    if (index.day_type != net.day_type || index.time != net.time || index.span != net.span) {
        // The zones' lists are kept from step to step, emptied.
        for (auto& zone : index.occupants) zone.second.clear();
        for (int32_t i = 1; i <= exposure_count; i++) {
            const OccupantExposure* o = PxLst ? PxLst[i] : nullptr;
            if (!o || !o->generate) continue;
            occupant_stays_each(net, o, [&](const Zone* z, int32_t from, int32_t to) {
                index.occupants[z].push_back({o, from, to});
            });
        }
        index.day_type = net.day_type;
        index.time = net.time;
        index.span = net.span;
    }
    if (index.occupants.empty()) return no_occupants;
    auto it = index.occupants.find(zone);
    return it != index.occupants.end() ? it->second : no_occupants;
}

void source_terms_of(const Network* net, SourceState* state, const SolverNode& node, double mass, double dt,
                     double t, std::vector<double>& G, std::vector<double>& R) {
    if (node.kind != NODE_ZONE || !node.zone) return;
    SourceIndex& index = source_index(*net);
    // The step, which the models' tables hear of: its time of day, span and day type.
    if (index.models) {
        const uint64_t step = (uint64_t)(uint32_t)net->time << 32 |
                              (uint64_t)((uint32_t)net->span & 0x0FFFFFFF) << 4 |
                              ((uint32_t)net->day_type & 15);
        index.memo.step(step);
        index.sums.step(step);
    }
    for (const Css* css : sources_in(*net, index, node)) {
        if (!css->element) continue;
        SourceCall c{net, state, &node, css, mass, dt, t, &G, &R, &index.peak_ends, &index.memo, &index.sums};
        element_terms(c, css->element, 0);
    }
    // Each stay emits its share of the step with its generations' schedules over it.
    if (!index.emitters) return;
    for (const EmitterStay& stay : occupants_in(*net, index, node.zone)) {
        const OccupantExposure* o = stay.occupant;
        const int32_t span = stay.to - stay.from;
        const double share = occupant_stay_share(*net, {node.zone, stay.from, stay.to});
        for (const OccupantGeneration* g = o->generation; g; g = g->next) {
            const int k = species_at(g->species);
            if (k < 0) continue;
            G[k] += o->mult * g->rate * week_schedule_mean(g->schedule, net->day_type, stay.to, span) * share;
        }
    }
}
}  // namespace

void network_source_terms(Network* net, const SolverNode& node, double mass, double dt, double t,
                          std::vector<double>& G, std::vector<double>& R) {
    source_terms_of(net, &net->sources, node, mass, dt, t, G, R);
}

bool network_sources_none(const Network& net) {
    const SourceIndex& index = source_index(net);
    return index.sources.empty() && !index.emitters;
}

void network_source_terms_peek(const Network& net, const SolverNode& node, double mass, double dt, double t,
                               std::vector<double>& G, std::vector<double>& R) {
    source_terms_of(&net, nullptr, node, mass, dt, t, G, R);
}

void network_sources_advance(Network* net, double dt) {
    SourceIndex& index = source_index(*net);
    if (dt <= 0 || !index.surfaces) return;
    for (const SolverNode& n : net->nodes) {
        if (n.kind != NODE_ZONE || !n.zone) continue;
        for (const Css* css : sources_in(*net, index, n)) element_advance(net, css, n, css->element, dt, 0);
    }
}

namespace {
int element_check(FILE* log, const Css* css, const SourceSinkElement* e, int steady, int depth) {
    if (!e || depth > 8) return 0;
    int lines = 0;
    auto warn = [&](const char* why) {
        if (log)
            std::fprintf(log, "WARNING: source/sink %d, element %s (model %s): %s\n", (int)css->number,
                         e->name, e->kind >= 0 && e->kind < CSE_KIND_COUNT ? cse_keywords[e->kind] : "?",
                         why);
        lines++;
    };
    if (e->kind == CSE_SUP) {
        for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next)
            lines += element_check(log, css, p->element, steady, depth + 1);
        return lines;
    }
    if (e->kind == CSE_SXD || e->kind == CSE_DXD || e->kind < 0 || e->kind >= CSE_KIND_COUNT)
        warn("this model is not simulated");
    else if (!e->species || species_at(e->species) < 0)
        warn("its species is not simulated; it has no effect");
    else if (e->kind == CSE_BRS && steady)
        warn("a burst is not simulated in a steady contaminant solution");
    else if (e->kind == CSE_BRS && !css->schedule)
        warn("a burst without a schedule releases nothing");
    else if (e->kind == CSE_BLS && steady)
        warn("a boundary layer source has no effect in a steady contaminant solution");
    return lines;
}
}  // namespace

int solver_sources_check(FILE* log, int steady) {
    int lines = 0;
    for (int32_t i = 1; i <= css_count; i++) {
        const Css* css = CssLst ? CssLst[i] : nullptr;
        if (!css) continue;
        if (!css->element || !css->zone) {
            if (log)
                std::fprintf(log, "WARNING: source/sink %d has no %s and is not simulated\n",
                             (int)css->number, css->element ? "zone" : "element");
            lines++;
            continue;
        }
        lines += element_check(log, css, css->element, steady, 0);
    }
    return lines;
}
