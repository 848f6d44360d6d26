#include "results/ui/Resultsw.h"

#include <cstdio>
#include <cstring>

#include "shell/AppState.h"
#include "shell/Config.h"
#include "shell/MenuRules.h"
#include "core/Disk.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/ModelFlags.h"
#include "model/Paths.h"
#include "model/System.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "results/Exposres.h"
#include "results/SimFile.h"
#include "schedules/WindPressure.h"
#include "zaroredaz/Bsketch.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Layers.h"
#include "shell/StatusText.h"

void (*results_time_show_hook)(const char* text) = nullptr;

// ---------------------------------------------------------------------------------------------
// Arrows

void results_arrow_fill(const SimPathRecord* record, ResultArrow* arrow, const FlowPath* path) {
    arrow->dP = record->dP;
    arrow->flow0 = record->flow0;
    arrow->flow1 = record->flow1;
    arrow->out_of_limits = 0;
    if (!path) return;
    arrow->direction = path->orientation;
    auto outside = [&](float v) { return v > path->Xmax || v < path->Xmin; };
    if ((path->flags & PATH_PRESSURE_LIMITS) && outside(record->dP)) arrow->out_of_limits = 1;
    if (path->flags & PATH_FLOW_LIMITS) {
        if (outside(record->flow0) || (record->flow1 != 0 && outside(record->flow1)))
            arrow->out_of_limits = 1;
    }
}

namespace {

// The loaded record of index i (1 .. npathrec), or null.
SimPathRecord* step_record(int32_t i) {
    if (!results_path_flows || i < 1 || i > sim_path_records) return nullptr;
    return &results_path_flows[i];
}

FlowPath* path_of(int32_t n) { return n >= 1 && n <= path_count && PthLst ? PthLst[n] : nullptr; }

Junction* junction_of(int32_t n) { return n >= 1 && n <= junction_count && JctLst ? JctLst[n] : nullptr; }

}  // namespace

int32_t results_collect_arrows() {
    if (!results_arrows || !icon_layer || sim_fd == -1) return 0;
    if (results_time_record) sim_read_time(results_ti, results_time_record);
    ResultArrow* arrows = static_cast<ResultArrow*>(results_arrows);
    const int32_t capacity = sim_path_records + 21;
    int32_t count = 0;
    for (int32_t row = 0; row < grid_rows; ++row)
        for (int32_t col = 0; col < grid_cols; ++col) {
            const int32_t n = object_layer[row][col];
            if (n <= 0) continue;
            const int32_t duct = duct_layer[row][col], icon = icon_layer[row][col];
            const SimPathRecord* record = nullptr;
            const FlowPath* path = nullptr;
            int32_t direction = 0;
            if (duct >= CELL_TERMINAL && duct <= CELL_TERMINAL_DOWN) {
                const Junction* j = junction_of(n);
                if (!j || j->type == JUNCTION_TYPE_JUNCTION) continue;
                record = step_record(j->sim_terminal_path);
                direction = j->orientation;
            } else if (icon_attributes[icon] & ATTR_PATH) {
                if (icon == CELL_AHS) {
                    const SimpleAhs* s = n <= ahs_capacity && AhsLst ? AhsLst[n] : nullptr;
                    if (!s) continue;
                    for (int32_t p : {s->recirc_path, s->outdoor_path, s->exhaust_path})
                        if (const FlowPath* fp = path_of(p))
                            if (SimPathRecord* r = step_record(fp->sim_path)) r->dP = 0;
                    continue;
                }
                path = path_of(n);
                if (!path) continue;
                record = step_record(path->sim_path);
            } else {
                continue;
            }
            if (!record) continue;
            if (count >= capacity) {
                ERR_REPORT(SEV_ERROR, "NPATH too large");
                return count;
            }
            ResultArrow& a = arrows[count++];
            results_arrow_fill(record, &a, path);
            if (!path) {
                a.dP = 0;
                a.direction = (int16_t)direction;
            }
            a.row = (int16_t)row;
            a.col = (int16_t)col;
        }
    return count;
}

ArrowPen results_arrow_pen(int cell_size) {
    switch (cell_size) {
        case 1:
            return {1, 1, -1};
        case 2:
            return {1, 1, 0};
        case 3:
            return {1, 1, 0};
        case 4:
            return {2, 1, 1};
        case 5:
            return {2, 1, 2};
        case 16:
            return {4, 2, 6};
        default:
            return {2, 1, 3};
    }
}

int results_arrow_lines(const ResultArrow& a, int cell_size, int32_t first_row, int32_t first_col, int width,
                        int height, int result_lines, float max_value, float max_flow, ArrowLine out[3]) {
    const ArrowPen pen = results_arrow_pen(cell_size);
    const int p = pen.width, e = pen.extra;
    const double s = cell_size / 4.0;
    const int x = (a.col - first_col) * cell_size + pen.offset;
    const int y = (a.row - first_row) * cell_size + pen.offset;
    const int right = width - 4, bottom = height - 4;
    auto clip = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    int k = 0;
    // 0 dP, 1 flow0, 2 flow1
    for (int which = 0; which < 3; ++which) {
        const float v = which == 0 ? a.dP : which == 1 ? a.flow0 : a.flow1;
        if (v == 0) continue;
        if (which == 0 && result_lines < 1) continue;
        if (which > 0 && result_lines >= 2) continue;
        int d = a.direction + (v < 0 ? 3 : 0);
        if (d > 6) d -= 6;
        const double magnitude = v < 0 ? -(double)v : (double)v;
        int L;
        if (which == 0)
            L = (int)(s * magnitude * 40.5 / max_value);
        else if (which == 1)
            L = (int)(s * magnitude * 40.5 / max_flow);
        else
            L = (int)(magnitude * 40.5 * p / max_flow);
        const bool vertical = d == 1 || d == 3 || d == 4 || d == 6;
        const int anchor = vertical ? y : x;
        if (anchor < 0 || anchor > (vertical ? bottom : right)) break;
        ArrowLine l{which == 0 ? 0 : 1, 0, 0, 0, 0};
        switch (d) {
            case 1:
            case 3:  // up
                l.x1 = l.x2 = which == 0 ? x + p : x;
                l.y1 = y - L;
                l.y2 = y;
                break;
            case 2:  // right
                l.y1 = l.y2 = which == 0 ? y + p : y;
                l.x1 = x + p;
                l.x2 = x + L + p;
                break;
            case 4:
            case 6:  // down
                l.x1 = l.x2 = which == 0 ? x : x + p;
                l.y1 = y + p;
                l.y2 = which == 2 ? y + L + e : y + L + p;
                break;
            default:  // left
                l.y1 = l.y2 = which == 0 ? y : y + p;
                l.x1 = x - L;
                l.x2 = x;
                break;
        }
        if (vertical) {
            l.y1 = clip(l.y1, bottom);
            l.y2 = clip(l.y2, bottom);
        } else {
            l.x1 = clip(l.x1, right);
            l.x2 = clip(l.x2, right);
        }
        out[k++] = l;
    }
    return k;
}

// ---------------------------------------------------------------------------------------------
// Results Mode

int results_file_fits(const char* name) { return sim_file_open(name, 0) == 0; }

int results_mode_enter() {
    if (view_mode == VIEW_RESULTS) return results_available;
    if (data_changed) {
        check_building(0);
        results_available = results_file_fits(project_name) || read_ebw_header(project_name) == 0 ? 1 : 0;
    }
    if (!results_available) {
        message_beep();
        message_box("ZaroreDaz results not available.", "VOZORAR2", BOX_OK | BOX_ICONSTOP);
        return 0;
    }
    if (!results_file_fits(project_name)) {
        // Only the exposure file passed: with no results file there is nothing to show. A
        // results file that does not fit was refused by its own message.
        char sim[PATH_MAKE_SIZE];
        if (!path_make(sim, project_drive, project_dir, project_name, ".sim") && !disk_is_file(sim)) {
            results_available = 0;
            message_beep();
            message_box("ZaroreDaz results not available.", "VOZORAR2", BOX_OK | BOX_ICONSTOP);
        }
        return 0;
    }
    if (sim_file_open(project_name, 1) != 0) {
        results_available = 0;
        return 0;
    }
    // Leaving the Wind Pressure view releases the WPC data it loaded, so that the view reads
    // the file again next time.
    if (view_mode == VIEW_WIND_PRESSURE && wpc_use_pressures) read_wpc_file(&wpc_settings, 0);
    view_mode = VIEW_RESULTS;
    results_ti = 0;
    return results_available;
}

// ---------------------------------------------------------------------------------------------
// Time navigation

namespace {

int32_t clamp_step(int32_t ti) {
    if (ti < 0) return 0;
    if (ti > results_day_steps) return results_day_steps;
    return ti;
}

}  // namespace

int results_step_forward() {
    if (results_ti < results_day_steps) {
        results_ti++;
        return 1;
    }
    if (!results_day_load(results_day + 1)) return 0;
    results_ti = clamp_step(1);
    return 1;
}

int results_step_back() {
    if (results_ti > 0) {
        results_ti--;
        return 1;
    }
    if (!results_day_load(results_day - 1)) return 0;
    results_ti = clamp_step(results_day_steps - 1);
    return 1;
}

int results_day_start() {
    if (results_ti > 0) {
        results_ti = 0;
        return 1;
    }
    return results_day_load(results_day - 1);
}

int results_day_end() {
    if (results_ti < results_day_steps) {
        results_ti = results_day_steps;
        return 1;
    }
    if (!results_day_load(results_day + 1)) return 0;
    results_ti = results_day_steps;
    return 1;
}

// A jump past the adjacent day's ends stops at its first or last step.
int results_step_n(int forward) {
    const int32_t k = results_step_count;
    if (forward) {
        if (results_ti + k <= results_day_steps) {
            results_ti += k;
            return 1;
        }
        const int32_t old_n = results_day_steps;
        if (!results_day_load(results_day + 1)) return 0;
        results_ti = clamp_step(results_ti + k - old_n);
        return 1;
    }
    if (results_ti - k >= 0) {
        results_ti -= k;
        return 1;
    }
    if (!results_day_load(results_day - 1)) return 0;
    results_ti = clamp_step(results_day_steps + results_ti - k);
    return 1;
}

int results_goto(int32_t day, int32_t seconds) {
    if (!results_day_load(day)) return 0;
    const int32_t first = results_step_times ? results_step_times[0] : 0;
    results_ti = sim_dt > 0 ? clamp_step((seconds - first) / sim_dt) : 0;
    return 1;
}

void results_step_load() {
    if (sim_fd == -1) return;
    results_load_step(results_ti);
    if (results_time_record) sim_read_time(results_ti, results_time_record);
}

void results_time_text(char* out, size_t size, int32_t day, int32_t seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds > SIM_DAY_SECONDS) seconds = SIM_DAY_SECONDS;
    const char* date = day >= 1 && day <= 365 ? fmt_date_mmmdd(day) : "";
    char date_copy[16];
    std::snprintf(date_copy, sizeof date_copy, "%s", date);
    std::snprintf(out, size, "%5s/%s ", date_copy, fmt_time_hms(seconds));
}

void results_show_time(int32_t day, int32_t seconds) {
    char text[64];
    results_time_text(text, sizeof text, day, seconds);
    if (results_time_show_hook) results_time_show_hook(text);
}

// ---------------------------------------------------------------------------------------------
// Hooks

namespace {

SimPathRecord* record_of(int32_t i) { return sim_pfsave ? step_record(i) : nullptr; }

int give_flow(const SimPathRecord* r, StatusFlow* out) {
    if (!r) return 0;
    *out = StatusFlow{r->dP, r->flow0, r->flow1};
    return 1;
}

int give_node(int32_t node, StatusNodeResult* out) {
    if (!sim_zfsave || !results_zone_records || node < 1 || node >= sim_node_count) return 0;
    const SimZoneRecord& r = results_zone_records[node];
    *out = StatusNodeResult{r.T, r.P, r.D};
    return 1;
}

int status_path_flow(int32_t n, StatusFlow* out) {
    const FlowPath* p = path_of(n);
    return p && give_flow(record_of(p->sim_path), out);
}
int status_duct_flow(int32_t n, StatusFlow* out) {
    const DuctSegment* d = n >= 1 && n <= duct_count && DctLst ? DctLst[n] : nullptr;
    return d && give_flow(record_of(d->sim_path), out);
}
int status_terminal_flow(int32_t n, StatusFlow* out) {
    const Junction* j = junction_of(n);
    return j && give_flow(record_of(j->sim_terminal_path), out);
}
int status_leak_flow(int32_t n, StatusFlow* out) {
    const Junction* j = junction_of(n);
    return j && give_flow(record_of(j->sim_leak_path), out);
}
int status_zone_result(int32_t n, StatusNodeResult* out) {
    const Zone* z = n >= 1 && n <= zone_count && ZnLst ? ZnLst[n] : nullptr;
    return z && give_node(z->sim_node, out);
}
int status_junction_result(int32_t n, StatusNodeResult* out) {
    const Junction* j = junction_of(n);
    return j && give_node(j->sim_node, out);
}
int status_zone_h2o(int32_t n, float* x) {
    const Zone* z = n >= 1 && n <= zone_count && ZnLst ? ZnLst[n] : nullptr;
    if (!z || !sim_zcsave || h2o_index < 0 || h2o_index >= ctm_count || z->sim_node < 1) return 0;
    const size_t size = sizeof(float) * ((size_t)ctm_count + 1);
    float* buffer = static_cast<float*>(mem_alloc(size, "cdat"));
    int ok = read_zone_ctm_results(z->sim_node, results_ti, buffer);
    if (ok) std::memcpy(x, reinterpret_cast<unsigned char*>(buffer) + 4 + 4 * h2o_index, sizeof *x);
    mem_free(buffer, size, "cdat");
    return ok;
}

void (*status_context_before)(StatusContext* ctx) = nullptr;

void status_context_fill(StatusContext* ctx) {
    if (status_context_before) status_context_before(ctx);
    if (sim_fd == -1) return;
    ctx->path_flows = sim_pfsave;
    ctx->zone_results = sim_zfsave;
    ctx->zone_concs = sim_zcsave;
    ctx->path_flow = status_path_flow;
    ctx->duct_flow = status_duct_flow;
    ctx->terminal_flow = status_terminal_flow;
    ctx->leak_flow = status_leak_flow;
    ctx->zone_result = status_zone_result;
    ctx->junction_result = status_junction_result;
    ctx->zone_h2o = status_zone_h2o;
    if (results_time_record) {
        SimTimeRecord t;
        std::memcpy(&t, results_time_record, sizeof t);
        ctx->step_Ta = t.Ta;
        ctx->step_Pb = t.Pb;
        ctx->step_wind_speed = t.Ws;
        ctx->step_wind_direction = t.Wd;
    }
    ctx->unit_ambient_temperature = steady_weather.unit_Ta;
    ctx->unit_wind_speed = wind_display_weather.unit_Ws;
}

}  // namespace

bool results_view_fill(ResultsView* v) {
    *v = ResultsView{};
    if (sim_fd == -1) return false;
    v->file_open = 1;
    v->sim_af = run_control.sim_af;
    v->sim_mf = run_control.sim_mf;
    v->path_flows = sim_pfsave;
    v->zone_flows = sim_zfsave;
    v->zone_concentrations = sim_zcsave;
    return true;
}

void results_install() {
    results_close_hook = sim_file_close;
    results_arrow_size = (int32_t)sizeof(ResultArrow);
    if (status_context_hook != status_context_fill) {
        status_context_before = status_context_hook;
        status_context_hook = status_context_fill;
    }
}
