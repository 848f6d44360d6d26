#include "model/DuctColor.h"

#include "core/Error.h"
#include "core/Heap.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "zaroredaz/Layers.h"

DuctWithFan* fan_ducts = nullptr;
int16_t duct_color_inlet = -1, duct_color_outlet = -1, duct_color_fan = -1;
int16_t duct_color_all_fans = 0, duct_color_stop_at_fans = 0;

namespace {

void undefined_end_warning() {
    error_report(SEV_WARNING, "DuctDlg", __LINE__,
                 "Encountered Duct with undefined terminal/junction pointer", "");
}

DuctSegment* segment_at(int32_t n) { return n >= 1 && n <= duct_count ? DctLst[n] : nullptr; }
Junction* junction_at(int32_t n) { return n >= 1 && n <= junction_count ? JctLst[n] : nullptr; }

bool fan_segment(const DuctSegment* d) { return d && duct_element_is_fan(d->element); }

DuctWithFan** tail = nullptr;

void node_add(DuctSegment* duct, Level* level, int32_t row, int32_t col) {
    auto* n = static_cast<DuctWithFan*>(mem_alloc(sizeof(DuctWithFan), "duct with fan"));
    *n = DuctWithFan{nullptr, col, row, level, duct};
    *tail = n;
    tail = &n->next;
}

// A key cell of the drawing that names a fan segment: the segment icon itself, or a junction
// with a downward fan segment.
void cell_check(CellCode code, int32_t number, Level* level, int32_t row, int32_t col) {
    if (code >= CELL_SEGMENT_UP && code <= CELL_SEGMENT_LEFT) {
        DuctSegment* d = segment_at(number);
        if (fan_segment(d)) node_add(d, level, row, col);
    } else if (code == CELL_JUNCTION_DOWN || code == CELL_JUNCTION_UPDOWN || code == CELL_TERMINAL_DOWN) {
        Junction* j = junction_at(number);
        if (j && fan_segment(j->dct)) node_add(j->dct, level, row, col);
    }
}

bool ends_missing(const DuctSegment* d) { return !d->from || !d->to; }

// Relinks a segment without both ends at its key cell of the level, made current meanwhile.
void relink(DuctSegment* d, Level* level) {
    SketchPoint* p = duct_end_point_find(d->number, level);
    if (!p) return;
    Level* before = level_current;
    if (level != level_current) level_set_current(level);
    duct_link_junctions(d->number, p->row, p->col);
    if (level_current != before) level_set_current(before);
    sketch_point_release(p);
}

}  // namespace

bool duct_element_is_fan(const FlowElement* e) {
    return e && (e->type == FE_DCT_FAN || e->type == FE_DCT_CMF || e->type == FE_DCT_CVF);
}

void duct_fans_release() {
    while (fan_ducts) {
        DuctWithFan* next = fan_ducts->next;
        mem_free(fan_ducts, sizeof(DuctWithFan), "duct with fan");
        fan_ducts = next;
    }
}

void duct_color_reset() {
    duct_fans_release();
    duct_color_inlet = duct_color_outlet = duct_color_fan = -1;
    duct_color_all_fans = duct_color_stop_at_fans = 0;
}

void duct_fans_collect() {
    duct_fans_release();
    tail = &fan_ducts;
    for (Level* level = level_highest; level; level = level->prev) {
        if (level == level_current && duct_layer) {
            for (int32_t r = 1; r < grid_rows; r++)
                for (int32_t c = 1; c < grid_cols; c++)
                    cell_check(duct_layer[r][c], object_layer[r][c], level, r, c);
        } else {
            for (LevelIcon* icon = level->icons; icon; icon = icon->next)
                cell_check(icon->code, icon->number, level, icon->row, icon->col);
        }
    }
}

void junction_visit_flags_clear() {
    for (int32_t i = 1; i <= junction_count; i++)
        if (JctLst[i]) JctLst[i]->visited = 0;
}

SketchPoint* duct_end_point_find(int32_t duct, Level* level) {
    if (!level) return nullptr;
    for (LevelIcon* icon = level->icons; icon; icon = icon->next)
        if (icon->code >= CELL_SEGMENT_UP && icon->code <= CELL_SEGMENT_LEFT && icon->number == duct)
            return sketch_point_new(level, icon->row, icon->col);
    return nullptr;
}

int duct_system_color(int32_t j, int32_t arriving, int16_t color, int direction) {
    Junction* J = junction_at(j);
    if (!J) return 0;
    if (J->visited) return 1;
    const int16_t kept = J->color;
    J->color = color;
    J->visited = 1;
    if (J->icon >= CELL_TERMINAL && J->icon <= CELL_TERMINAL_DOWN) return 1;
    int reached = 0;
    for (int32_t i = 1; i <= duct_count; i++) {
        DuctSegment* s = DctLst[i];
        if (!s || (s->from != J && s->to != J) || s->number == arriving) continue;
        if (ends_missing(s)) relink(s, J->level);
        if (ends_missing(s)) {
            undefined_end_warning();
            return 0;
        }
        if (!fan_segment(s)) {
            Junction* other = s->from == J ? s->to : s->from;
            if (duct_system_color(other->number, s->number, color, direction)) {
                s->color = color;
                reached = 1;
            }
        } else if (!duct_color_stop_at_fans) {
            if (direction == 0 && s->from == J) {
                if (duct_system_color(s->to->number, s->number, color, direction)) {
                    s->color = duct_color_all_fans ? duct_color_fan : color;
                    reached = 1;
                }
            } else if (direction == 1 && s->to == J) {
                if (duct_system_color(s->from->number, s->number, color, direction)) {
                    s->color = color;
                    reached = 1;
                }
            }
        }
    }
    if (!reached) J->color = kept;
    return reached;
}

int duct_fan_color(const DuctWithFan* node, bool inlet, bool outlet) {
    if (!node || !node->duct) return 0;
    DuctSegment* fan = node->duct;
    fan->color = duct_color_fan;
    project_modified = 1;
    if (ends_missing(fan)) relink(fan, level_current);
    if (ends_missing(fan)) {
        undefined_end_warning();
        return 0;
    }
    junction_visit_flags_clear();
    if (inlet) duct_system_color(fan->from->number, fan->number, duct_color_inlet, 1);
    if (outlet) duct_system_color(fan->to->number, fan->number, duct_color_outlet, 0);
    return 1;
}
