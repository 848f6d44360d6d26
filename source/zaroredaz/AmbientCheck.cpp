#include "zaroredaz/AmbientCheck.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "contaminants/ControlNode.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/Layers.h"

namespace {

using Link = std::pair<int32_t, int32_t>;

// A zone position of a link: the ambient is 0; -1 for no zone (the link is left out).
int32_t zone_index(const Zone* z) {
    if (!z) return -1;
    if (z == &ambient_zone || z->number == ZONE_AMBIENT) return 0;
    return z->number >= 1 && z->number <= zone_count ? z->number : -1;
}

bool element_is(const FlowElement* e, std::initializer_list<int> types) {
    if (!e) return false;
    for (int t : types)
        if (e->type == t) return true;
    return false;
}

bool is_terminal(const Junction* j) { return j->type != JUNCTION_TYPE_JUNCTION; }

// One sweep over a link list; true when a state changed.
bool join(const std::vector<Link>& links, std::vector<int32_t>& a, std::vector<int32_t>& b) {
    bool changed = false;
    for (const Link& l : links) {
        int32_t& x = a[l.first];
        int32_t& y = b[l.second];
        if (x == 1 && y == 0) {
            y = 1;
            changed = true;
        } else if (y == 1 && x == 0) {
            x = 1;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

int check_ambient_links() {
    std::vector<int32_t> zones((size_t)zone_count + 1, 0), jcts((size_t)junction_count + 1, 0);
    zones[0] = 1;
    for (int32_t i = 1; i <= zone_count; i++) {
        const Zone* z = model_list_at(zone_list, i);
        zones[i] = z && (z->flags & ZONE_VARIABLE_PRESSURE) ? 0 : 1;
    }
    for (int32_t i = 1; i <= junction_count; i++) {
        const Junction* j = model_list_at(junction_list, i);
        jcts[i] = !j || is_terminal(j) ? -1 : 0;
    }

    std::vector<Link> zz, jj, jz;
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = model_list_at(path_list, i);
        if (!p || (p->flags & (PATH_AHS_POINT | PATH_AHS_RECIRC | PATH_AHS_OUTDOOR | PATH_AHS_EXHAUST)))
            continue;
        if (element_is(p->element, {FE_FAN_CMF, FE_FAN_CVF, FE_FAN_FAN})) continue;
        const int32_t a = zone_index(p->from_zone), b = zone_index(p->to_zone);
        if (a >= 0 && b >= 0) zz.emplace_back(a, b);
    }
    for (int32_t i = 1; i <= duct_count; i++) {
        const DuctSegment* d = model_list_at(duct_list, i);
        if (!d || !d->from || !d->to || element_is(d->element, {FE_DCT_FAN, FE_DCT_CMF, FE_DCT_CVF}))
            continue;
        const Junction *f = d->from, *t = d->to;
        if (f->number < 1 || f->number > junction_count || t->number < 1 || t->number > junction_count)
            continue;
        if (!is_terminal(f) && !is_terminal(t)) {
            jj.emplace_back(f->number, t->number);
        } else if (is_terminal(f) && is_terminal(t)) {
            const int32_t a = zone_index(f->zone), b = zone_index(t->zone);
            if (a >= 0 && b >= 0) zz.emplace_back(a, b);
        } else {
            const Junction* jn = is_terminal(f) ? t : f;
            const int32_t z = zone_index(is_terminal(f) ? f->zone : t->zone);
            if (z >= 0) jz.emplace_back(jn->number, z);
        }
    }

    for (bool changed = true; changed;) {
        changed = join(zz, zones, zones);
        changed |= join(jj, jcts, jcts);
        changed |= join(jz, jcts, zones);
    }

    std::vector<int32_t> lost_zones, lost_jcts;
    for (int32_t i = 1; i <= zone_count; i++)
        if (zones[i] == 0) lost_zones.push_back(i);
    for (int32_t i = 1; i <= junction_count; i++)
        if (jcts[i] == 0) lost_jcts.push_back(i);
    if (lost_zones.empty() && lost_jcts.empty()) return 0;

    Level* top = nullptr;
    auto higher = [&](Level* lv) {
        if (lv && (!top || lv->number > top->number)) top = lv;
    };
    if (log_file) std::fputs("Unlinked nodes:\n", log_file);
    for (int32_t i : lost_zones) {
        if (log_file) std::fprintf(log_file, "     zone: %3d\n", (int)i);
        higher(model_list_at(zone_list, i)->level);
    }
    for (int32_t i : lost_jcts) {
        if (log_file) std::fprintf(log_file, " junction: %3d\n", (int)i);
        higher(model_list_at(junction_list, i)->level);
    }
    if (log_file) std::fflush(log_file);
    if (top) level_set_current(top);
    if (!icon_layer) return 1;
    for (int32_t r = grid_rows - 2; r >= 1; r--)
        for (int32_t c = grid_cols - 1; c >= 1; c--) {
            const int32_t n = object_layer[r][c];
            if (n < 1) continue;
            const CellCode icon = icon_layer[r][c];
            if ((icon == CELL_ZONE || icon == CELL_PHANTOM_ZONE) && n <= zone_count && zones[n] == 0)
                check_problem_add(level_current, r, c,
                                  "Zone not connected to ambient by variable flow link.");
            if ((icon_attributes[duct_layer[r][c]] & ATTR_JUNCTION) && n <= junction_count && jcts[n] == 0)
                check_problem_add(level_current, r, c,
                                  "Junction not connected to ambient by variable flow link.");
        }
    return 1;
}

int check_point_in_extent(const Zone* zone, float x, float y, float z) {
    const float dx = zone->X2 - zone->X1, dy = zone->Y2 - zone->Y1, dz = zone->Z2 - zone->Z1;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length <= 0.0f) return 0;
    const float t = ((x - zone->X1) * dx + (y - zone->Y1) * dy + (z - zone->Z1) * dz) / length;
    return t >= -0.005f && t <= length + 0.005f;
}

namespace {

bool one_d(const Zone* z) { return z && z != &ambient_zone && z->axis != 0; }

float axis_length(const Zone* z) {
    const float dx = z->X2 - z->X1, dy = z->Y2 - z->Y1, dz = z->Z2 - z->Z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ERROR "<what> <number> <text>".
int placement_error(const char* what, int32_t number, const char* text) {
    char line[320];
    std::snprintf(line, sizeof line, "%s %d %s", what, (int)number, text);
    ERR_REPORT(SEV_ERROR, line);
    return 0;
}

const char kLocation[] = "location not within extent of 1D zone axis.";

}  // namespace

int check_1d_zones() {
    char line[320];
    for (int32_t i = 1; i <= zone_count; i++) {
        const Zone* z = model_list_at(zone_list, i);
        if (!one_d(z)) continue;
        const float length = axis_length(z);
        if (length < 0.01f) {
            std::snprintf(line, sizeof line, "%s %d %s %g %s", "Zone ", (int)i, "1D axis length (",
                          (double)length, " m) must be greater than 0.01 m.");
            ERR_REPORT(SEV_ERROR, line);
            return 0;
        }
        if (length < 1.0f) {
            std::snprintf(line, sizeof line, "%s %d %s %g %s", "Zone ", (int)i, "1D axis length (",
                          (double)length, " m) is less than 1.0 m.");
            ERR_REPORT(SEV_WARNING, line);
        }
        if (z->cell_size < 0.01f) {
            std::snprintf(line, sizeof line, "%s %d %s%g %s", "Zone ", (int)i, "1D cell length (",
                          (double)z->cell_size, " m) is less than 0.01 m.");
            ERR_REPORT(SEV_WARNING, line);
        }
        if (z->disp_coef < 0.0f) {
            std::snprintf(line, sizeof line, "%s %d %s", "Zone ", (int)i,
                          " axial diffusion coef. must be greater than 0.0.");
            ERR_REPORT(SEV_ERROR, line);
            return 0;
        }
    }
    for (int32_t i = 1; i <= css_count; i++) {
        const Css* s = model_list_at(css_list, i);
        if (!s || !one_d(s->zone)) continue;
        if (!check_point_in_extent(s->zone, s->x_min, s->y_min, s->relHt_min))
            return placement_error("Source ", i, "Min point not located within extent of 1D zone axis.");
        if (!check_point_in_extent(s->zone, s->x_max, s->y_max, s->relHt_max))
            return placement_error("Source ", i, "Max point not located within extent of 1D zone axis.");
    }
    for (int32_t i = 1; i <= junction_count; i++) {
        const Junction* j = model_list_at(junction_list, i);
        if (!j || !one_d(j->zone)) continue;
        if (!check_point_in_extent(j->zone, j->X, j->Y, j->relHt))
            return placement_error(is_terminal(j) ? "Terminal " : "Junction ", i, kLocation);
    }
    for (int32_t i = 1; i <= control_node_count; i++) {
        const ControlNode* n = CtLst ? CtLst[i] : nullptr;
        if (!n || n->kind != CTRL_SNS || !n->data || !(n->flags & CTRL_FLAG_CELL)) continue;
        const auto* s = static_cast<const ControlSensorData*>(n->data);
        const Zone* z = s->object_kind == SENSED_ZONE ? static_cast<const Zone*>(s->object) : nullptr;
        if (!one_d(z)) continue;
        if (!check_point_in_extent(z, s->x, s->y, s->rel_height))
            return placement_error("Sensor ", i, kLocation);
    }
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = model_list_at(path_list, i);
        if (!p) continue;
        const char* what = p->icon == CELL_AHS_SUPPLY   ? "Supply"
                           : p->icon == CELL_AHS_RETURN ? "Return"
                                                        : "Path";
        for (const Zone* z : {p->from_zone, p->to_zone})
            if (one_d(z) && !check_point_in_extent(z, p->X, p->Y, p->relHt))
                return placement_error(what, i, kLocation);
    }
    for (OccupancySchedule* s = occupancy_schedule_list; s; s = s->next)
        for (int k = 0; k + 1 < s->count; k++) {
            const Zone* z = s->zones ? s->zones[k] : nullptr;
            if (!one_d(z)) continue;
            if (check_point_in_extent(z, s->x[k], s->y[k], s->rel_heights[k])) continue;
            std::snprintf(line, sizeof line, "%s %s %s %s %s %s %s %s %s", "Occupancy Schedule:", s->name,
                          "at time", fmt_time_hms(s->times[k]), "Level:", z->level ? z->level->name : "",
                          "Zone:", z->name, "\n Location not within extent of 1D zone axis.");
            ERR_REPORT(SEV_ERROR, line);
            return 0;
        }
    return 1;
}
