#include "shell/StatusText.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "shell/AppState.h"
#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/SourceSink.h"
#include "core/Error.h"
#include "core/MoistAir.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "elements/DctElmt.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "schedules/WindPressure.h"
#include "schedules/WindProfile.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Layers.h"

void (*status_context_hook)(StatusContext* ctx) = nullptr;
void (*status_show_hook)(const char* text, const StatusCell& cell) = nullptr;
char floating_status_text[status_head_size] = "";
char status_text_last[status_head_size] = "";
StatusCell status_cell_last = {0, 0};

// ---- bounded pieces ----

void status_text_clear(StatusText* t) {
    t->head[0] = '\0';
    for (auto& s : t->slots) s[0] = '\0';
    t->count = 0;
}

static void append_cut(char* dst, size_t size, const char* text) {
    size_t n = std::strlen(dst);
    if (n + 1 >= size) return;
    std::snprintf(dst + n, size - n, "%s", text);
}

void status_head_printf(StatusText* t, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(t->head, sizeof t->head, format, ap);
    va_end(ap);
}

void status_head_append(StatusText* t, const char* text) { append_cut(t->head, sizeof t->head, text); }

void status_slot_printf(StatusText* t, const char* format, ...) {
    int32_t k = t->count++;
    if (k >= status_slot_count) return;
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(t->slots[k], status_slot_size, format, ap);
    va_end(ap);
}

void status_slot_append(StatusText* t, const char* text) {
    int32_t k = t->count - 1;
    if (k < 0 || k >= status_slot_count) return;
    append_cut(t->slots[k], status_slot_size, text);
}

void status_text_join(const StatusText* t, char* out) {
    std::snprintf(out, status_head_size, "%s", t->head);
    size_t total = std::strlen(out);
    for (const auto& s : t->slots) {
        if (!s[0]) continue;
        size_t n = strnlen(s, status_slot_size);
        total += n;
        if (total < (size_t)status_head_size) std::strncat(out, s, n);
    }
}

// ---- value formatters ----

char status_path_arrow(int32_t o, double value) {
    int32_t m = value >= 0 ? o : o + 6;
    switch (m) {
        case 2:
        case 11:
            return '>';
        case 4:
        case 6:
        case 7:
        case 9:
            return 'v';
        case 5:
        case 8:
            return '<';
        case 1:
        case 3:
        case 10:
        case 12:
            return '^';
    }
    return 0;
}

static bool ambient_side(int32_t row, int32_t col) {
    if (!zone_layer || !sketch_cell_on_grid(row, col)) return true;
    return zone_layer[row][col] == ZONE_AMBIENT;
}

char status_wind_arrow(int32_t o, double value, int32_t row, int32_t col) {
    bool positive = value >= 0;
    switch (o) {
        case 1:
        case 4:
            if (ambient_side(row - 1, col)) return positive ? 'v' : '^';
            if (ambient_side(row + 1, col)) return positive ? '^' : 'v';
            return 0;
        case 2:
        case 5:
            if (ambient_side(row, col - 1)) return positive ? '>' : '<';
            if (ambient_side(row, col + 1)) return positive ? '<' : '>';
            return 0;
        case 3:
        case 6:
            return positive ? 'v' : '^';
    }
    return 0;
}

static void value_text(char* out, size_t size, int32_t o, char arrow, double value, int category, int unit) {
    char head[4] = "";
    if (o != 0 && arrow) std::snprintf(head, sizeof head, " %c", arrow);
    float shown = units_convert(std::fabs(value), 1, category, unit);
    std::snprintf(out, size, "%s %s %s", head, fmt_float_width(shown, 5), units_name(category, unit));
}

void status_flow_text(char* out, size_t size, int32_t o, double flow) {
    value_text(out, size, o, status_path_arrow(o, flow), flow, UNITS_MASS_FLOW_RATE, default_flow_units);
}

void status_pressure_text(char* out, size_t size, int32_t o, double dp) {
    value_text(out, size, o, status_path_arrow(o, dp), dp, UNITS_PRESSURE_DIFFERENCE, default_units);
}

void status_wind_pressure_text(char* out, size_t size, int32_t o, double p, int32_t row, int32_t col) {
    value_text(out, size, o, status_wind_arrow(o, p, row, col), p, UNITS_PRESSURE_DIFFERENCE, default_units);
}

void status_level_text(char* out, size_t size) {
    if (!level_current) {
        if (size) out[0] = '\0';
        return;
    }
    std::snprintf(out, size, " Level %.*s: %d of %d",
                  (int)strnlen(level_current->name, sizeof level_current->name), level_current->name,
                  level_current->number, level_highest ? level_highest->number : 0);
}

// ---- the description ----

namespace {

// A name or text held in a fixed array, printed with "%.*s" so that a missing terminator
// cannot run past it.
struct Text {
    int len;
    const char* p;
};
template <size_t N>
Text text_of(const char (&a)[N]) {
    return Text{(int)strnlen(a, N), a};
}
const Text none_text = {6, "<none>"};
const Text empty_text = {0, ""};

Text filter_name(const Filter* f) { return f && f->element ? text_of(f->element->name) : none_text; }
Text schedule_name(const WeekSchedule* s) { return s ? text_of(s->name) : none_text; }
Text element_name(const FlowElement* e) { return e ? text_of(e->name) : empty_text; }

float conv(double v, int category, int unit) { return units_convert(v, 1, category, unit); }
const char* uname(int category, int unit) { return units_name(category, unit); }

float elevation() { return level_current ? level_current->refHt : 0.0f; }

// A piece that prints three lengths in unit u followed by the unit's name.
void triple(StatusText* t, const char* format, double a, double b, double c, int u) {
    status_slot_printf(t, format, conv(a, UNITS_LENGTH, u), conv(b, UNITS_LENGTH, u),
                       conv(c, UNITS_LENGTH, u), uname(UNITS_LENGTH, u));
}

void flow_piece(StatusText* t, int32_t o, double flow) {
    char buf[status_slot_size];
    status_flow_text(buf, sizeof buf, o, flow);
    status_slot_printf(t, "%s", buf);
}

void pressure_piece(StatusText* t, int32_t o, double dp) {
    char buf[status_slot_size];
    status_pressure_text(buf, sizeof buf, o, dp);
    status_slot_printf(t, "%s", buf);
}

StatusFlow flow_of(int (*lookup)(int32_t, StatusFlow*), int32_t n) {
    StatusFlow f{0, 0, 0};
    if (lookup && !lookup(n, &f)) f = StatusFlow{0, 0, 0};
    return f;
}

bool node_result(int (*lookup)(int32_t, StatusNodeResult*), int32_t n, StatusNodeResult* r) {
    *r = StatusNodeResult{0, 0, 0};
    return lookup && lookup(n, r);
}

// Flow area of the segment's duct element and the element's area unit; false when the
// element values cannot be computed.
bool duct_area(const DuctSegment* d, float* area, int* unit) {
    DuctElementValues v;
    if (!duct_compute_element_values(d, &v)) return false;
    *area = v.flow_area;
    *unit = 0;
    if (d->element) {
        if (const DuctShape* s = duct_shape_of(d->element)) *unit = s->unit_area;
    }
    return true;
}

// "; Vel: %s %s" of a segment in Results mode: the mean velocity from the flow, the density
// at its first end and its flow area. Left out when there is no density or area to divide by.
void duct_velocity_piece(StatusText* t, const StatusContext& ctx, const DuctSegment* d, double flow0) {
    float area;
    int unit;
    StatusNodeResult r;
    if (!duct_area(d, &area, &unit) || !d->from || !node_result(ctx.junction_result, d->from->number, &r))
        return;
    double divisor = (double)r.density * area;
    if (!(divisor > 0)) return;
    double v = conv(flow0 / divisor, UNITS_SPEED, default_units);
    status_slot_printf(t, "; Vel: %s %s", fmt_real_sig(v, 3), uname(UNITS_SPEED, default_units));
}

void describe_path(const StatusContext& ctx, const FlowPath* p, int32_t row, int32_t col, StatusText* t) {
    const FlowElement* e = p->element;
    Text en = element_name(e);
    status_head_printf(t, " Path(%d): %.*s", p->number, en.len, en.p);
    if (ctx.view_mode == VIEW_WIND_PRESSURE && (p->flags & 3)) {
        status_head_append(t, ";");
        char buf[status_slot_size];
        status_wind_pressure_text(buf, sizeof buf, p->orientation, p->wP, row, col);
        status_slot_printf(t, "%s", buf);
        status_slot_printf(t, "; Azimuth: %g", p->wazm);
        if (p->wind_profile) {
            Text pn = text_of(p->wind_profile->name);
            status_slot_printf(t, "; Profile: %.*s", pn.len, pn.p);
            status_slot_printf(t, "; Modifier: %g", p->wPmod);
        }
        triple(t, "; Absolute: (%g, %g, %g) %s", p->X, p->Y, elevation() + p->relHt, p->unit_relHt);
    } else if (!ctx.path_flows) {
        if (e && e->type == FE_PLR_LEAK2)
            status_slot_printf(t, "; Mult: %g %s", conv(p->mult, UNITS_LENGTH, default_units),
                               uname(UNITS_LENGTH, default_units));
        else if (e && e->type == FE_PLR_LEAK3)
            status_slot_printf(t, "; Mult: %g %s", conv(p->mult, UNITS_AREA, default_units),
                               uname(UNITS_AREA, default_units));
        else
            status_slot_printf(t, "; Mult: %g", p->mult);
        if (p->wind_profile) status_slot_printf(t, "; Azm %.1f", p->wazm);
        Text f = filter_name(p->filter), s = schedule_name(p->schedule);
        status_slot_printf(t, "; Flt: %.*s", f.len, f.p);
        status_slot_printf(t, "; Sched: %.*s", s.len, s.p);
    } else {
        status_head_append(t, ";");
        StatusFlow r = flow_of(ctx.path_flow, p->number);
        pressure_piece(t, p->orientation, r.dP);
        status_slot_append(t, ";");
        flow_piece(t, p->orientation, r.flow0);
        if (r.flow1 != 0) flow_piece(t, p->orientation, r.flow1);
    }
    triple(t, "; (%g, %g, %g) %s", p->X, p->Y, p->relHt, p->unit_relHt);
}

const FlowPath* path_at(int32_t n) { return model_list_at(path_list, n); }

void describe_ahs(const StatusContext& ctx, const SimpleAhs* a, int32_t row, int32_t col, StatusText* t) {
    Text an = text_of(a->name);
    status_head_printf(t, " System(%d): %.*s", a->number, an.len, an.p);
    const FlowPath* ps = a->outdoor_path > 0 ? path_at(a->outdoor_path) : nullptr;
    const FlowPath* pr = a->recirc_path > 0 ? path_at(a->recirc_path) : nullptr;
    if (ctx.view_mode == VIEW_WIND_PRESSURE && ps && (ps->flags & 3)) {
        status_head_append(t, ";");
        char buf[status_slot_size];
        status_wind_pressure_text(buf, sizeof buf, ps->orientation, ps->wP, row, col);
        status_slot_printf(t, "%s", buf);
        status_slot_printf(t, "; Azimuth %g", ps->wazm);
        triple(t, "; Absolute (%g, %g, %g) %s", ps->X, ps->Y, elevation() + ps->relHt, ps->unit_relHt);
    } else if (!ctx.path_flows) {
        Text d = text_of(a->description);
        if (d.len) status_slot_printf(t, "; %.*s", d.len, d.p);
        if (a->recirc_path > 0) {
            Text s = schedule_name(pr ? pr->schedule : nullptr);
            status_slot_printf(t, "; OA Sched: %.*s", s.len, s.p);
        }
        if (a->outdoor_path > 0) {
            Text f = filter_name(ps ? ps->filter : nullptr);
            status_slot_printf(t, "; OA Flt: %.*s", f.len, f.p);
        }
        if (a->recirc_path > 0) {
            Text f = filter_name(pr ? pr->filter : nullptr);
            status_slot_printf(t, "; Rec Flt: %.*s", f.len, f.p);
        }
        if (const Zone* z = model_list_at(zone_list, a->supply_zone))
            status_slot_printf(t, "; Vsup: %.2f %s", conv(z->Vol, UNITS_VOLUME, default_units),
                               uname(UNITS_VOLUME, default_units));
        if (const Zone* z = model_list_at(zone_list, a->return_zone))
            status_slot_printf(t, "; Vret: %.2f %s", conv(z->Vol, UNITS_VOLUME, default_units),
                               uname(UNITS_VOLUME, default_units));
    } else {
        status_slot_printf(t, "; O/A:");
        flow_piece(t, 0, flow_of(ctx.path_flow, a->outdoor_path).flow0);
        status_slot_printf(t, "; R/A:");
        flow_piece(t, 0, flow_of(ctx.path_flow, a->recirc_path).flow0);
        status_slot_printf(t, "; X/A:");
        flow_piece(t, 0, flow_of(ctx.path_flow, a->exhaust_path).flow0);
    }
    if (ps) triple(t, "; OA Inlet (%g, %g, %g) %s", ps->X, ps->Y, ps->relHt, ps->unit_xy);
}

void describe_ahs_point(const StatusContext& ctx, const FlowPath* p, bool supply, StatusText* t) {
    Text an = p->ahs ? text_of(p->ahs->name) : empty_text;
    status_head_printf(t, supply ? " Supply(%d) from %.*s: " : "Return(%d) to %.*s: ", p->number, an.len,
                       an.p);
    if (!ctx.path_flows) {
        flow_piece(t, 0, p->Fahs);
        Text f = filter_name(p->filter), s = schedule_name(p->schedule);
        status_slot_printf(t, "; Flt: %.*s", f.len, f.p);
        status_slot_printf(t, "; Sched: %.*s", s.len, s.p);
    } else {
        flow_piece(t, 0, flow_of(ctx.path_flow, p->number).flow0);
    }
    triple(t, "; (%g, %g, %g) %s", p->X, p->Y, p->relHt, p->unit_xy);
}

void describe_css(const Css* c, StatusText* t) {
    Text en = c->element ? text_of(c->element->name) : empty_text;
    status_head_printf(t, " Source/Sink(%d): %.*s", c->number, en.len, en.p);
    status_slot_printf(t, "; Mult: %g", c->mult);
    Text s = schedule_name(c->schedule);
    status_slot_printf(t, "; Sched: %.*s", s.len, s.p);
    triple(t, "; Min (%g, %g, %g) %s", c->x_min, c->y_min, c->relHt_min, c->unit_location);
    triple(t, "; Max (%g, %g, %g) %s ", c->x_max, c->y_max, c->relHt_max, c->unit_location);
}

void describe_exposure(const OccupantExposure* x, int32_t n, StatusText* t) {
    status_head_printf(t, " Exposure(%d)", n);
    Text d = text_of(x->description);
    if (d.len) status_slot_printf(t, "; %.*s", d.len, d.p);
    status_slot_printf(t, "; Mult: %g", x->mult);
    status_slot_printf(t, "; BW: %.3f %s", conv(x->body_weight, UNITS_MASS, x->unit_body_weight),
                       uname(UNITS_MASS, x->unit_body_weight));
    status_slot_printf(t, "; IR: %.3f %s", conv(x->peak_inhalation, UNITS_MASS_FLOW_RATE, x->unit_inhalation),
                       uname(UNITS_MASS_FLOW_RATE, x->unit_inhalation));
    if (x->occupancy[0]) {
        Text s = text_of(x->occupancy[0]->name);
        status_slot_printf(t, "; Sched[Sunday]: %.*s", s.len, s.p);
    }
}

// The five pieces of a junction's or terminal's downward segment outside Results mode.
void downward_pieces(const DuctSegment* d, StatusText* t) {
    Text en = element_name(d->element);
    status_slot_printf(t, "; Downward Duct(%d): %.*s", d->number, en.len, en.p);
    status_slot_printf(t, "; L: %.2f %s", conv(d->len, UNITS_LENGTH, d->unit_length),
                       uname(UNITS_LENGTH, d->unit_length));
    float area;
    int unit;
    if (duct_area(d, &area, &unit))
        status_slot_printf(t, ", Af: %.2f %s", conv(area, UNITS_AREA, unit), uname(UNITS_AREA, unit));
    Text f = filter_name(d->filter), s = schedule_name(d->schedule);
    status_slot_printf(t, "; Flt: %.*s", f.len, f.p);
    status_slot_printf(t, "; Sched: %.*s", s.len, s.p);
}

void describe_duct(const StatusContext& ctx, const DuctSegment* d, int32_t n, StatusText* t) {
    Text en = element_name(d->element);
    status_head_printf(t, " Duct (%d): %.*s;", n, en.len, en.p);
    if (!ctx.path_flows) {
        status_slot_printf(t, " L: %.2f %s", conv(d->len, UNITS_LENGTH, d->unit_length),
                           uname(UNITS_LENGTH, d->unit_length));
        float area;
        int unit;
        if (duct_area(d, &area, &unit))
            status_slot_printf(t, "; Af: %.2f %s", conv(area, UNITS_AREA, unit), uname(UNITS_AREA, unit));
        if (d->element && d->element->type == FE_DCT_DWC) status_slot_printf(t, "; Cl: %.3g", d->sllc);
    } else {
        StatusFlow r = flow_of(ctx.duct_flow, d->number);
        pressure_piece(t, d->orientation, r.dP);
        status_slot_append(t, ";");
        flow_piece(t, d->orientation, r.flow0);
        duct_velocity_piece(t, ctx, d, r.flow0);
    }
    Text f = filter_name(d->filter), s = schedule_name(d->schedule);
    status_slot_printf(t, "; Flt: %.*s", f.len, f.p);
    status_slot_printf(t, "; Sched: %.*s", s.len, s.p);
}

void temperature_piece(StatusText* t, const char* format, double kelvin) {
    status_slot_printf(t, format, conv(kelvin, UNITS_TEMPERATURE, temperature_unit),
                       uname(UNITS_TEMPERATURE, temperature_unit));
}

// "; Pg: ", "%g ", "%s " and "; Density: ", "%g ", "%s " of a node's results.
void pressure_density_pieces(StatusText* t, const StatusNodeResult& r) {
    status_slot_printf(t, "; Pg: ");
    status_slot_printf(t, "%g ", conv(r.Pg, UNITS_PRESSURE, default_units));
    status_slot_printf(t, "%s ", uname(UNITS_PRESSURE, default_units));
    status_slot_printf(t, "; Density: ");
    status_slot_printf(t, "%g ", conv(r.density, UNITS_DENSITY, default_units));
    status_slot_printf(t, "%s ", uname(UNITS_DENSITY, default_units));
}

void describe_junction(const StatusContext& ctx, const Junction* j, int32_t n, StatusText* t) {
    status_head_printf(t, " Junction(%d)", n);
    const DuctSegment* down = j->dct;
    if (ctx.view_mode == VIEW_RESULTS) {
        StatusNodeResult r;
        if (ctx.zone_results && node_result(ctx.junction_result, j->number, &r)) {
            temperature_piece(t, "; T: %.1f %s", r.T);
            status_slot_printf(t, "; Pg: %g ", conv(r.Pg, UNITS_PRESSURE, default_units));
            status_slot_printf(t, "%s ", uname(UNITS_PRESSURE, default_units));
            status_slot_printf(t, "; Density: ");
            status_slot_printf(t, "%g ", conv(r.density, UNITS_DENSITY, default_units));
            status_slot_printf(t, "%s ", uname(UNITS_DENSITY, default_units));
        }
        if (ctx.path_flows) {
            StatusFlow f;
            if (ctx.terminal_flow && ctx.terminal_flow(j->number, &f)) {
                status_slot_printf(t, "; duct ");
                flow_piece(t, 3, f.flow0);
            }
            if (ctx.leak_flow && ctx.leak_flow(j->number, &f) && std::fabs(f.flow0) >= 1e-6) {
                status_slot_printf(t, f.flow0 < 0 ? "; Leak in " : "; Leak out ");
                flow_piece(t, 0, f.flow0);
            }
        }
        if (down) {
            Text en = element_name(down->element);
            status_slot_printf(t, "; Downward Duct(%d): %.*s", down->number, en.len, en.p);
            status_slot_append(t, ";");
            if (ctx.path_flows) {
                StatusFlow f = flow_of(ctx.duct_flow, down->number);
                pressure_piece(t, down->orientation, f.dP);
                status_slot_append(t, ";");
                flow_piece(t, down->orientation, f.flow0);
                duct_velocity_piece(t, ctx, down, f.flow0);
            }
        }
        return;
    }
    temperature_piece(t, "; T: %.1f %s", j->T0);
    if (j->schedule) {
        Text s = text_of(j->schedule->name);
        status_slot_printf(t, "; Sched: %.*s", s.len, s.p);
    }
    triple(t, "; (%g, %g, %g) %s ", j->X, j->Y, j->relHt, j->unit_xy);
    if (down) downward_pieces(down, t);
}

void describe_terminal(const StatusContext& ctx, const Junction* j, int32_t n, StatusText* t) {
    status_head_printf(t, " Terminal point(%d)", n);
    if (ctx.view_mode == VIEW_WIND_PRESSURE && j->type > 1) {
        double p = ctx.terminal_wind_pressure ? ctx.terminal_wind_pressure(j->number) : 0.0;
        pressure_piece(t, j->opposite, p);
        status_slot_printf(t, "; Azimuth: %g", j->wazm);
        if (j->wind_profile) {
            Text pn = text_of(j->wind_profile->name);
            status_slot_printf(t, "; Profile: %.*s", pn.len, pn.p);
            status_slot_printf(t, "; Modifier: %g", j->wPmod);
        }
        triple(t, "; Absolute: (%g, %g, %g) %s", j->X, j->Y, elevation() + j->relHt, j->unit_xy);
    } else if (!ctx.path_flows && ctx.view_mode == VIEW_NORMAL) {
        temperature_piece(t, "; T: %.1f %s", j->T0);
        Text f = filter_name(j->filter), s = schedule_name(j->schedule);
        status_slot_printf(t, "; Flt: %.*s", f.len, f.p);
        status_slot_printf(t, "; Sched: %.*s", s.len, s.p);
        triple(t, "; (%g, %g, %g) %s ", j->X, j->Y, j->relHt, j->unit_xy);
        status_slot_printf(t, "; Cl: %.3g, Cb: %.3g", j->loss_coef, j->balance_coef);
        status_slot_printf(t, "; Af: %.3g %s", conv(j->face_area, UNITS_AREA, j->unit_area),
                           uname(UNITS_AREA, j->unit_area));
        if (j->balance)
            status_slot_printf(t, "; Fdes: %.3g %s", conv(j->design_flow, UNITS_MASS_FLOW_RATE, j->unit_flow),
                               uname(UNITS_MASS_FLOW_RATE, j->unit_flow));
        if (j->dct) downward_pieces(j->dct, t);
    } else if (ctx.path_flows) {
        status_head_append(t, "; Flow:");
        StatusFlow f = flow_of(ctx.terminal_flow, j->number);
        flow_piece(t, j->orientation, f.flow0);
        if (j->balance) {
            status_slot_printf(t, "; Fdes: ");
            flow_piece(t, 0, j->design_flow);
            status_slot_printf(t, "; Cl: %.3g, Cb: %.3g", j->loss_coef, j->balance_coef);
        }
        StatusNodeResult r;
        node_result(ctx.junction_result, j->number, &r);
        double divisor = (double)r.density * j->face_area;
        if (divisor > 0)
            status_slot_printf(t, "; Vel: %.3g %s", conv(f.flow0 / divisor, UNITS_SPEED, default_units),
                               uname(UNITS_SPEED, default_units));
        temperature_piece(t, "; T: %.1f %s", r.T);
        pressure_density_pieces(t, r);
    }
}

void describe_control(const StatusContext& ctx, int32_t k, int32_t node_number, StatusText* t) {
    bool sensor = k >= CELL_SENSOR_UP && k <= CELL_SENSOR_LEFT;
    const ControlNode* c = node_number > 0 ? model_list_at(control_list_current(), node_number) : nullptr;
    if (!c) {
        status_head_printf(t, sensor ? "Undefined control sensor icon" : "Undefined control node icon");
        return;
    }
    status_head_printf(t, " Control(%d)", c->number);
    Text nm = text_of(c->name), d = text_of(c->description);
    if (std::strncmp(c->name, "<none>", sizeof c->name) != 0) status_slot_printf(t, "; %.*s", nm.len, nm.p);
    if (d.len) status_slot_printf(t, "; %.*s", d.len, d.p);
    if (sensor && c->kind == CTRL_SNS && c->data) {
        const auto* s = static_cast<const ControlSensorData*>(c->data);
        triple(t, "; (%g, %g, %g) %s", s->x, s->y, s->rel_height, s->length_unit);
    }
}

void describe_zone(const StatusContext& ctx, const Zone* z, StatusText* t) {
    Text zn = text_of(z->name);
    Text ln = z->level ? text_of(z->level->name) : empty_text;
    status_head_printf(t, " Zone(%d): %.*s / %.*s", z->number, zn.len, zn.p, ln.len, ln.p);
    if (ctx.zone_results) {
        StatusNodeResult r;
        node_result(ctx.zone_result, z->number, &r);
        temperature_piece(t, "; T: %g %s", r.T);
        status_slot_printf(t, "; Pg: ");
        status_slot_printf(t, "%g ", conv(r.Pg, UNITS_PRESSURE, default_units));
        status_slot_printf(t, "%s ", uname(UNITS_PRESSURE, default_units));
        float x;
        if (h2o_index >= 0 && ctx.zone_concs && ctx.zone_h2o && ctx.zone_h2o(z->number, &x) && x < 1) {
            float p = ctx.step_Pb + r.Pg;
            float rh = 100.0f * rh_from_mass_fraction(x, r.T, p);
            float tdp = dew_point_from_humidity_ratio(x / (1 - x), p);
            status_slot_printf(t, "; RH %3.0f%%; Tdp %.2f %s", rh,
                               conv(tdp, UNITS_TEMPERATURE, temperature_unit),
                               uname(UNITS_TEMPERATURE, temperature_unit));
        }
        status_slot_printf(t, "; Density: ");
        status_slot_printf(t, "%g ", conv(r.density, UNITS_DENSITY, default_units));
        status_slot_printf(t, "%s ", uname(UNITS_DENSITY, default_units));
    } else {
        if (!(z->flags & ZONE_VARIABLE_PRESSURE))
            status_slot_printf(t, "; CONSTANT PRESSURE ZONE: %g %s",
                               conv(z->P0, UNITS_PRESSURE, default_units),
                               uname(UNITS_PRESSURE, default_units));
        temperature_piece(t, "; Tconst: %g %s", z->T0);
        if (z->schedule) {
            Text s = text_of(z->schedule->name);
            status_slot_printf(t, "  Tsched: %.*s", s.len, s.p);
        }
        double height = z->level ? z->level->delHt : 0.0;
        status_slot_printf(t, "; Vol: %.0f %s  Area: %.0f %s  Ht: %.1f %s",
                           conv(z->Vol, UNITS_VOLUME, default_units), uname(UNITS_VOLUME, default_units),
                           conv(z->Vol / height, UNITS_AREA, default_units), uname(UNITS_AREA, default_units),
                           conv(height, UNITS_LENGTH, default_units), uname(UNITS_LENGTH, default_units));
    }
    if (z->axis > 0) {
        int u = z->unit_length;
        status_slot_printf(t, "; 1D axis (%g, %g, %g):", conv(z->X1, UNITS_LENGTH, u),
                           conv(z->Y1, UNITS_LENGTH, u), conv(z->Z1, UNITS_LENGTH, u));
        triple(t, "(%g, %g, %g) %s ", z->X2, z->Y2, z->Z2, u);
    }
}

void describe_ambient(const StatusContext& ctx, StatusText* t) {
    status_head_printf(t, " Zone: Ambt");
    int uw = ctx.unit_wind_speed;
    if (ctx.view_mode == VIEW_WIND_PRESSURE) {
        if (ctx.wind_pressure_type == 0 || ctx.wind_pressure_type == 1) {
            bool test = ctx.wind_pressure_type == 0;
            status_slot_printf(t, "; wind speed = %g %s",
                               conv(test ? ctx.test_wind_speed : ctx.weather_wind_speed, UNITS_SPEED, uw),
                               uname(UNITS_SPEED, uw));
            status_slot_printf(t, "; direction = %g deg",
                               test ? ctx.test_wind_direction : ctx.weather_wind_direction);
        } else if (ctx.wind_pressure_type == 2) {
            status_slot_printf(t, "; Pbar = %g %s", conv(ctx.wpc_pressure, UNITS_PRESSURE, default_units),
                               uname(UNITS_PRESSURE, default_units));
            status_slot_printf(t, "; Density: %g %s", conv(ctx.wpc_density, UNITS_DENSITY, default_units),
                               uname(UNITS_DENSITY, default_units));
        }
    } else if (ctx.zone_results) {
        int ut = ctx.unit_ambient_temperature;
        status_slot_printf(t, "; T: %.2f %s", conv(ctx.step_Ta, UNITS_TEMPERATURE, ut),
                           uname(UNITS_TEMPERATURE, ut));
        double rho = ctx.step_Ta > 0 ? ctx.step_Pb / (ctx.step_Ta * 287.055) : 0.0;
        double pambt = -rho * 9.8055 * elevation();
        status_slot_printf(t, "; Pambt: %.3f %s", conv(pambt, UNITS_PRESSURE, default_units),
                           uname(UNITS_PRESSURE, default_units));
        if (!ctx.wpc_in_use) {
            status_slot_printf(t, "; ws: %.1f %s", conv(ctx.step_wind_speed, UNITS_SPEED, uw),
                               uname(UNITS_SPEED, uw));
            status_slot_printf(t, " @ %.0f deg", ctx.step_wind_direction);
        }
        status_slot_printf(t, "; Density: ");
        status_slot_printf(t, "%g ", conv(rho, UNITS_DENSITY, default_units));
        status_slot_printf(t, "%s ", uname(UNITS_DENSITY, default_units));
    }
}

bool between(int32_t x, int32_t lo, int32_t hi) { return x >= lo && x <= hi; }

}  // namespace

// The winds of the Wind Pressure view: the display wind, the current weather and WPC records.
static void wind_status_fill(StatusContext* ctx) {
    ctx->test_wind_speed = wind_display_weather.Ws;
    ctx->test_wind_direction = wind_display_weather.Wd;
    ctx->unit_wind_speed = wind_display_weather.unit_Ws;
    ctx->terminal_wind_pressure = terminal_wind_pressure;
    if ((size_t)weather_current < weather_loaded.records.size()) {
        const WeatherRecord& w = weather_loaded.records[(size_t)weather_current];
        ctx->weather_wind_speed = (float)w.v[2];
        ctx->weather_wind_direction = (float)w.v[3];
    }
    if ((size_t)wpc_current < wpc_loaded.records.size()) {
        ctx->wpc_pressure = wpc_loaded.records[(size_t)wpc_current].reference;
        ctx->wpc_density = wpc_loaded.records[(size_t)wpc_current].density;
    }
}

StatusContext status_context_build() {
    StatusContext ctx{};
    ctx.view_mode = view_mode;
    ctx.wind_pressure_type = wind_pressure_type;
    ctx.show_control_links = show_control_links;
    wind_status_fill(&ctx);
    if (status_context_hook) status_context_hook(&ctx);
    return ctx;
}

StatusCell status_describe(const StatusContext& ctx, int32_t row, int32_t col, StatusText* t) {
    status_text_clear(t);
    StatusCell cell{0, STATUS_NOTIFY_NONE};
    if (!icon_layer || !sketch_cell_on_grid(row, col)) return cell;
    int32_t i = icon_layer[row][col];
    uint16_t a = icon_attributes[i];
    int32_t n = object_layer[row][col];
    int32_t d = duct_layer[row][col];
    int32_t k = link_layer[row][col];
    int32_t z = zone_layer[row][col];
    int32_t node = link_data_layer[row][col];

    cell.described = ((i != 0 || between(d, 154, 164)) && n > 0) ||
                     (ctx.show_control_links && k > 180 && node > 0) || i == CELL_AMBIENT;

    if (a & ATTR_PATH) {
        if (i == CELL_AHS) {
            const SimpleAhs* s = n > 0 && n <= ahs_capacity && AhsLst ? AhsLst[n] : nullptr;
            if (s)
                describe_ahs(ctx, s, row, col, t);
            else
                status_head_printf(t, "Undefined flow icon");
        } else if (const FlowPath* p = n > 0 ? path_at(n) : nullptr) {
            if (i == CELL_AHS_SUPPLY || i == CELL_AHS_RETURN)
                describe_ahs_point(ctx, p, i == CELL_AHS_SUPPLY, t);
            else
                describe_path(ctx, p, row, col, t);
        } else {
            status_head_printf(t, "Undefined flow icon");
        }
    } else if (a & ATTR_SOURCE) {
        if (const Css* c = n > 0 ? model_list_at(css_list, n) : nullptr)
            describe_css(c, t);
        else
            status_head_printf(t, "Undefined source/sink icon");
    } else if (i == CELL_OCCUPANT) {
        if (const OccupantExposure* x = n > 0 ? model_list_at(exposure_list, n) : nullptr) {
            describe_exposure(x, n, t);
            cell.notify = STATUS_NOTIFY_EXPOSURE;
        } else {
            status_head_printf(t, "Undefined exposure icon");
        }
    } else if (i == CELL_ANNOTATION) {
        if (const Annotation* note = n > 0 ? model_list_at(annotation_list, n) : nullptr) {
            Text tx = text_of(note->text);
            status_head_printf(t, "NOTE(%d): %.*s", note->number, tx.len, tx.p);
        } else {
            status_head_printf(t, " Undefined annotation");
        }
    } else if (between(d, CELL_JUNCTION, CELL_JUNCTION_UPDOWN)) {
        if (const Junction* j = n > 0 ? model_list_at(junction_list, n) : nullptr) {
            describe_junction(ctx, j, n, t);
            if (ctx.view_mode == VIEW_RESULTS) cell.notify = STATUS_NOTIFY_JUNCTION;
        } else {
            status_head_printf(t, " Undefined duct junction");
        }
    } else if (between(d, CELL_TERMINAL, CELL_TERMINAL_DOWN)) {
        cell.notify = STATUS_NOTIFY_JUNCTION;
        if (const Junction* j = n > 0 ? model_list_at(junction_list, n) : nullptr)
            describe_terminal(ctx, j, n, t);
        else
            status_head_printf(t, " Undefined duct terminal point");
    } else if (between(d, CELL_DUCT_H, CELL_SEGMENT_LEFT)) {
        if (const DuctSegment* s = n > 0 ? model_list_at(duct_list, n) : nullptr)
            describe_duct(ctx, s, n, t);
        else
            status_head_printf(t, " Undefined duct segment");
    } else if (d != 0) {
        // a duct code of no kind: nothing to say
    } else if (k != 0) {
        if (ctx.show_control_links && k > CELL_ACTUATOR_LEFT) describe_control(ctx, k, node, t);
    } else if (z == ZONE_AMBIENT) {
        describe_ambient(ctx, t);
        if (ctx.zone_results || ctx.zone_concs) cell.notify = STATUS_NOTIFY_ZONE;
    } else if (z == ZONE_WALL) {
        status_head_printf(t, "Wall");
    } else if (z == ZONE_UNDEFINED) {
        status_head_printf(t, "Undefined zone icon");
    } else if (z == 0) {
        status_head_printf(t, "Undefined zone");
    } else if (z > 0) {
        if (const Zone* zone = model_list_at(zone_list, z)) {
            describe_zone(ctx, zone, t);
            if (ctx.zone_results || ctx.zone_concs) cell.notify = STATUS_NOTIFY_ZONE;
        }
    }
    return cell;
}

void sketch_status_update() {
    StatusContext ctx = status_context_build();
    StatusText t;
    status_cell_last = status_describe(ctx, cursor_row, cursor_col, &t);
    status_text_join(&t, status_text_last);
    if (t.count > status_slot_count) ERR_REPORT(SEV_ERROR, "Too many status strings.");
    if (status_show_hook) status_show_hook(status_text_last, status_cell_last);
}

FloatingStatusStep floating_status_step(int on, int suppressed, int described, bool text_differs, bool exists,
                                        bool visible) {
    FloatingStatusStep s{false, false, false, false, false};
    if (!on && !suppressed) {
        s.hide_all = true;
        return s;
    }
    if (!on || suppressed) return s;
    if (described) {
        if (text_differs || !visible) {
            s.copy_text = true;
            if (exists && !visible) {
                s.show = true;
                visible = true;
            }
        }
    } else if (exists) {
        s.hide = true;
        visible = false;
    }
    s.invalidate = exists && visible;
    return s;
}

void status_text_reset() {
    status_context_hook = nullptr;
    status_show_hook = nullptr;
    floating_status_text[0] = '\0';
    status_text_last[0] = '\0';
    status_cell_last = StatusCell{0, 0};
}
