#include "zaroredaz/ui/Clipboard.h"

#include <cstring>

#include "shell/AppState.h"
#include "shell/MenuRules.h"
#include "contaminants/Filter.h"
#include "core/MsgBox.h"
#include "elements/FlowElement.h"
#include "model/Azimuth.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/System.h"
#include "model/Zones.h"
#include "project/Prjinout.h"

int32_t clip_kind = 0;
int32_t clip_is_cut = 0;
int32_t clip_origin_row = 0, clip_origin_col = 0;
Level* clip_cut_level = nullptr;
CellCode clip_icon = 0;
int32_t clip_number = 0;
FlowPath clip_path{};
Css clip_css{};
OccupantExposure clip_exposure{};
Annotation clip_note{};
DuctSegment clip_duct{};
int32_t clip_duct_orientation = 0;
void (*clip_origin_redraw_hook)(int32_t row, int32_t col) = nullptr;

namespace {

bool between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool element_is_super(const FlowElement* e) { return e && e->type == FE_SUP_AFE; }

bool is_path_icon(CellCode icon) { return between(icon, CELL_PATH_SMALL, CELL_PATH_FAN_H_AMBIENT); }

int32_t cursor_number() { return object_layer[cursor_row][cursor_col]; }

// The record number the clipboard refers to, for the frees that must empty it.
int32_t held_number() {
    switch (clip_kind) {
        case CLIP_KIND_PATH:
        case CLIP_KIND_JUNCTION:
            return clip_number;
        case CLIP_KIND_CSS:
            return clip_css.number;
        case CLIP_KIND_EXPOSURE:
            return clip_exposure.number;
        case CLIP_KIND_NOTE:
            return clip_note.number;
        case CLIP_KIND_DUCT:
            return clip_is_cut ? clip_number : clip_duct.number;
        default:
            return 0;
    }
}

void origin_set() {
    clip_is_cut = 1;
    clip_origin_row = cursor_row;
    clip_origin_col = cursor_col;
}

// ---- copies ----

int copy_path() {
    clip_kind = CLIP_PATH;
    clip_number = cursor_number();
    clip_icon = icon_layer[cursor_row][cursor_col];
    return 1;
}

int copy_junction() {
    clip_kind = CLIP_JUNCTION;
    clip_number = cursor_number();
    clip_icon = duct_layer[cursor_row][cursor_col];
    return 1;
}

// A copied record of the kind in a zone: the cell's icon and zone number go with it.
int copy_in_zone(int32_t kind) {
    clip_kind = kind;
    clip_icon = icon_layer[cursor_row][cursor_col];
    clip_number = zone_layer[cursor_row][cursor_col];
    return 1;
}

int copy_ahs_terminal() { return path_get(&clip_path, cursor_number()) ? copy_in_zone(CLIP_SUPPLY) : 0; }

int copy_source() { return css_get(&clip_css, cursor_number()) ? copy_in_zone(CLIP_SOURCE) : 0; }

int copy_exposure() {
    const int32_t n = cursor_number();
    if (n < 1 || n > exposure_count || !PxLst[n]) return 0;
    clip_exposure = *PxLst[n];
    clip_kind = CLIP_OCCUPANT;
    clip_icon = CELL_OCCUPANT;
    return 1;
}

int copy_note() {
    const int32_t n = cursor_number();
    if (n < 1 || n > annotation_count || !NtLst[n]) return 0;
    clip_note = *NtLst[n];
    clip_kind = CLIP_ANNOTATION;
    clip_icon = CELL_ANNOTATION;
    return 1;
}

int copy_duct() {
    if (!duct_get(&clip_duct, cursor_number())) return 0;
    clip_kind = CLIP_DUCT;
    clip_duct_orientation = clip_duct.orientation;
    return 1;
}

// The copy or cut function of the cell by the rules of Copy (0 none: a beep).
using ClipFn = int (*)();
ClipFn rule_for_cell(bool cut) {
    const int32_t r = cursor_row, c = cursor_col;
    const CellCode icon = icon_layer[r][c], duct = duct_layer[r][c];
    const uint16_t kind = icon_attributes[icon];
    if (kind & ATTR_PATH) {
        if (is_path_icon(icon)) return copy_path;
        if (icon == CELL_AHS_SUPPLY || icon == CELL_AHS_RETURN) return copy_ahs_terminal;
        return nullptr;
    }
    if (kind & ATTR_SOURCE) return copy_source;
    if (icon_attributes[duct] & ATTR_DUCT_SEGMENT) return copy_duct;
    if (icon == CELL_OCCUPANT) return copy_exposure;
    if (icon == CELL_ANNOTATION) return copy_note;
    if (!cut && (icon_attributes[duct] & ATTR_JUNCTION)) return copy_junction;
    return nullptr;
}

// ---- pastes ----

void cell_put(CellCode icon, int32_t number) {
    icon_layer[cursor_row][cursor_col] = icon;
    object_layer[cursor_row][cursor_col] = number;
}

// A path together with the member paths of its super element.
void path_free_whole(int32_t number) {
    if (number < 1 || number > path_count || !PthLst[number]) return;
    if (element_is_super(PthLst[number]->element))
        for (PathMember* m = PthLst[number]->members; m; m = m->next)
            if (m->path) path_free(m->path->number);
    path_free(number);
}

Zone* cell_zone() { return zone_from_number(zone_layer[cursor_row][cursor_col]); }

// Only bit 0 of the flags stays, and only at an ambient side, with its wind data.
template <class Record>
void wind_keep_if_ambient(Record* r, bool ambient) {
    r->flags &= 1;
    if (!ambient) {
        r->flags = 0;
        r->wPmod = 0.0f;
        r->wind_profile = nullptr;
    }
}

int paste_path() {
    FlowPath p;
    if (!path_get(&p, clip_number)) {
        clip_clear();
        return 0;
    }
    const int32_t r = cursor_row, c = cursor_col;
    const bool floor = p.orientation == 3 || p.orientation == 6;
    const CellCode wall = wall_layer[r][c];
    if (floor ? (wall || !level_below) : (wall != CELL_WALL_H && wall != CELL_WALL_V)) return 0;
    const CellCode icon = icon_layer[r][c];
    // A record of another kind is never freed by the number of its cell.
    if (icon && !is_path_icon(icon)) return 0;
    if (icon) {
        if (message_box("Overwrite this path?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES)
            return 0;
        if (object_layer[r][c] > 0 && !(clip_is_cut && object_layer[r][c] == clip_number))
            path_free_whole(object_layer[r][c]);
    }
    path_set_orientation(&p, r, c);
    path_link_zones(&p, r, c);
    path_set_icon_variant(&p);
    p.wazm = wall_side_azimuth(p.orientation);
    wind_keep_if_ambient(&p, p.from_zone == &ambient_zone || p.to_zone == &ambient_zone);
    if (!clip_is_cut) p.filter = path_filter_copy(p.filter);
    p.members = nullptr;
    const int32_t n = path_add(&p);
    if (element_is_super(p.element)) path_members_create(PthLst[n]);
    cell_put(PthLst[n]->icon ? PthLst[n]->icon : (CellCode)CELL_PATH_SMALL, n);
    if (clip_is_cut) {
        const int32_t old = object_layer[clip_origin_row][clip_origin_col];
        clip_cut_finish();
        path_free_whole(old);
    }
    return 1;
}

// A record's own copy of a per-species array from the species block.
float* species_floats_copy(const float* from, const char* tag) {
    if (!from || ctm_count <= 0) return nullptr;
    float* to = cblock_floats(tag);
    std::memcpy(to, from, sizeof(float) * (size_t)ctm_count);
    return to;
}

DuctSegment* segment_copy(const DuctSegment* from) {
    if (!from) return nullptr;
    DuctSegment d = *from;
    d.from = d.to = nullptr;
    d.filter = path_filter_copy(d.filter);
    const int32_t n = duct_add(&d);
    return n > 0 ? DctLst[n] : nullptr;
}

int paste_junction() {
    Junction j;
    if (!junction_get(&j, clip_number)) {
        clip_clear();
        return 0;
    }
    const int32_t r = cursor_row, c = cursor_col;
    if (junction_check_connections(r, c, 0)) return 0;
    const CellCode code = duct_layer[r][c];
    const int32_t old_number = object_layer[r][c];
    Junction* old = old_number > 0 && old_number <= junction_count ? JctLst[old_number] : nullptr;
    bool down_given = false;
    DuctSegment* down = nullptr;
    if (old) {
        const bool terminal = between(code, CELL_TERMINAL, CELL_TERMINAL_DOWN);
        if (message_box(terminal ? "Overwrite this terminal?" : "Overwrite this junction?", "VOZORAR2",
                        BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES)
            return 0;
        if ((code == CELL_JUNCTION_DOWN || code == CELL_JUNCTION_UPDOWN) && old->dct) {
            if (message_box("Overwrite the downward segment from this junction?", "VOZORAR2",
                            BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES) {
                duct_free(old->dct->number);
                down = segment_copy(j.dct);
            } else {
                down = old->dct;
            }
            old->dct = nullptr;
            down_given = true;
        }
        junction_free(old_number);
    }
    // The pasted junction owns a segment of its own, never the copied junction's.
    j.dct = down_given ? down : segment_copy(j.dct);
    const bool terminal = j.type >= 1;
    if (terminal) {
        terminal_set_orientation(&j, r, c);
        j.wazm = wall_side_azimuth(j.opposite);
        j.flags &= 1;
    }
    const int32_t z = zone_layer[r][c];
    j.zone = z == ZONE_AMBIENT ? &ambient_zone : z <= 0 ? nullptr : zone_from_number(z);
    if (j.zone != &ambient_zone) {
        j.flags &= ~1u;
        j.wPmod = 0.0f;
        j.wind_profile = nullptr;
    }
    j.icon = code;
    j.filter = path_filter_copy(j.filter);
    j.CC0 = species_floats_copy(j.CC0, "CC0");
    const int32_t n = junction_add(&j);
    if (n <= 0) return 0;
    JctLst[n]->level = level_current;
    duct_layer[r][c] = code;
    object_layer[r][c] = n;
    return 1;
}

// The cut's origin no longer holds the record the clipboard names (it may have been deleted):
// the clipboard is emptied.
bool cut_origin_lost(int32_t number) {
    if (!clip_is_cut || (sketch_cell_on_grid(clip_origin_row, clip_origin_col) &&
                         object_layer[clip_origin_row][clip_origin_col] == number))
        return false;
    clip_clear();
    return true;
}

// Ends a paste that puts the record n with its icon into the cursor's cell.
int paste_finish(CellCode code, int32_t n) {
    clip_cut_finish();
    cell_put(code, n);
    return 1;
}

int paste_ahs_terminal() {
    const int32_t r = cursor_row, c = cursor_col;
    if (cut_origin_lost(clip_path.number)) return 0;
    const CellCode icon = icon_layer[r][c];
    const int32_t here = object_layer[r][c];
    if (here > 0) {
        if (icon != CELL_AHS_SUPPLY && icon != CELL_AHS_RETURN) return 0;
        if (message_box("Overwrite this supply/return?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) !=
            ANSWER_YES)
            return 0;
        path_free(here);
    }
    Zone* zone = cell_zone();
    if (!clip_is_cut) {
        FlowPath p = clip_path;
        if (clip_icon == CELL_AHS_SUPPLY)
            p.to_zone = zone;
        else
            p.from_zone = zone;
        p.filter = path_filter_copy(p.filter);
        const int32_t n = path_add(&p);
        clip_path.number = n;
    } else if (FlowPath* moved = PthLst[clip_path.number]) {
        if (clip_icon == CELL_AHS_SUPPLY)
            moved->to_zone = zone;
        else
            moved->from_zone = zone;
    }
    return paste_finish(clip_icon, clip_path.number);
}

int paste_source() {
    const int32_t r = cursor_row, c = cursor_col;
    if (cut_origin_lost(clip_css.number)) return 0;
    const int32_t here = object_layer[r][c];
    if (here > 0 && icon_layer[r][c]) {
        if (icon_layer[r][c] != CELL_SOURCE) return 0;
        if (message_box("Overwrite this source/sink?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) !=
            ANSWER_YES)
            return 0;
        css_free(here);
    }
    if (!clip_is_cut) {
        Css s = clip_css;
        clip_css.number = css_add(&s);
    }
    return paste_finish(clip_icon, clip_css.number);
}

int paste_exposure() {
    if (cut_origin_lost(clip_exposure.number)) return 0;
    if (!clip_is_cut) {
        OccupantExposure e = clip_exposure;
        // Its own generation list and species arrays: an edit of one occupant never changes
        // another.
        OccupantGeneration* tail = nullptr;
        e.generation = nullptr;
        for (const OccupantGeneration* g = clip_exposure.generation; g; g = g->next) {
            auto* p =
                static_cast<OccupantGeneration*>(project_record_alloc(sizeof(OccupantGeneration), "ocg"));
            *p = *g;
            p->next = nullptr;
            (tail ? tail->next : e.generation) = p;
            tail = p;
        }
        e.expos = species_floats_copy(clip_exposure.expos, "expos");
        e.pdose = species_floats_copy(clip_exposure.pdose, "pdose");
        clip_exposure.number = exposure_add(&e);
        exposure_occupancy_recount();
    }
    return paste_finish(CELL_OCCUPANT, clip_exposure.number);
}

int paste_note() {
    const int32_t r = cursor_row, c = cursor_col;
    if (cut_origin_lost(clip_note.number)) return 0;
    if (icon_layer[r][c] == CELL_ANNOTATION && object_layer[r][c] > 0) annotation_free(object_layer[r][c]);
    if (!clip_is_cut) {
        Annotation a = clip_note;
        clip_note.number = annotation_add(&a);
    }
    return paste_finish(CELL_ANNOTATION, clip_note.number);
}

int paste_moved_icon() {
    // The icon deleted from its cell since the cut leaves nothing to move.
    if (!sketch_cell_on_grid(clip_origin_row, clip_origin_col) ||
        icon_layer[clip_origin_row][clip_origin_col] != clip_icon ||
        (clip_kind == CLIP_AHS && object_layer[clip_origin_row][clip_origin_col] != clip_number)) {
        clip_clear();
        return 0;
    }
    return paste_finish(clip_icon, clip_number);
}

int paste_duct() {
    const int32_t r = cursor_row, c = cursor_col;
    const CellCode here = duct_layer[r][c];
    if (!clip_is_cut) {
        // A run that belongs to a segment keeps it: two records never share one run.
        if (object_layer[r][c] > 0) {
            message_beep();
            return 0;
        }
        const bool along_row = here == CELL_DUCT_H || here == CELL_DUCT_H_KEY || here == CELL_SEGMENT_RIGHT ||
                               here == CELL_SEGMENT_LEFT;
        DuctSegment d = clip_duct;
        CellCode code = here;
        const int o = clip_duct_orientation;
        if (o == 1 || o == 2) {
            d.orientation = along_row ? 2 : 1;
            code = along_row ? CELL_SEGMENT_RIGHT : CELL_SEGMENT_UP;
        } else if (o == 4 || o == 5) {
            d.orientation = along_row ? 5 : 4;
            code = along_row ? CELL_SEGMENT_LEFT : CELL_SEGMENT_DOWN;
        } else if (!between(code, CELL_SEGMENT_UP, CELL_SEGMENT_LEFT)) {
            code = along_row ? CELL_SEGMENT_RIGHT : CELL_SEGMENT_UP;
        }
        d.from = d.to = nullptr;
        d.icon = code;
        d.filter = path_filter_copy(d.filter);
        const int32_t n = duct_add(&d);
        if (n <= 0) return 0;
        clip_duct.number = n;
        duct_layer[r][c] = code;
        object_layer[r][c] = n;
        duct_link_junctions(n, r, c);
        return 1;
    }
    const CellCode origin = duct_layer[clip_origin_row][clip_origin_col];
    duct_layer[clip_origin_row][clip_origin_col] =
        origin == CELL_SEGMENT_RIGHT || origin == CELL_SEGMENT_LEFT ? CELL_DUCT_H : CELL_DUCT_V;
    duct_layer[r][c] = clip_icon;
    const int32_t n = object_layer[r][c];
    if (n > 0 && n <= duct_count && DctLst[n]) {
        static const struct {
            CellCode code;
            uint8_t orientation;
        } orient[] = {
            {CELL_SEGMENT_RIGHT, 2}, {CELL_SEGMENT_LEFT, 5}, {CELL_SEGMENT_DOWN, 4}, {CELL_SEGMENT_UP, 1}};
        for (const auto& k : orient)
            if (k.code == clip_icon) DctLst[n]->orientation = k.orientation;
        DctLst[n]->icon = clip_icon;
    }
    clip_is_cut = 0;
    clip_kind = CLIP_EMPTY;
    return 1;
}

}  // namespace

void clip_clear() {
    clip_kind = CLIP_EMPTY;
    clip_is_cut = 0;
    clip_cut_level = nullptr;
    clip_number = 0;
    clip_icon = 0;
    clip_path = FlowPath{};
    clip_css = Css{};
    clip_exposure = OccupantExposure{};
    clip_note = Annotation{};
    clip_duct = DuctSegment{};
    clip_duct_orientation = 0;
}

// The clipboard empties with the project memory whenever this unit is in the program.
static const bool clip_clear_installed = (project_clip_clear_hook = clip_clear, true);

void clip_release(int32_t kind, int32_t number) {
    if (kind == clip_kind && number == held_number()) clip_kind = CLIP_EMPTY;
}

ClipboardView* clip_view() {
    static ClipboardView view;
    if (clip_kind == CLIP_EMPTY || clip_kind == 0) return nullptr;
    view = ClipboardView{};
    view.kind = clip_kind;
    view.is_cut = clip_is_cut;
    view.cut_level = clip_cut_level;
    view.number = clip_number;
    view.icon = clip_icon;
    view.origin_row = clip_origin_row;
    view.origin_col = clip_origin_col;
    if (clip_kind == CLIP_PATH && clip_number > 0 && clip_number <= path_count && PthLst[clip_number])
        view.path_orientation = PthLst[clip_number]->orientation;
    if (clip_kind == CLIP_JUNCTION && clip_number > 0 && clip_number <= junction_count && JctLst[clip_number])
        view.junction_type = JctLst[clip_number]->type;
    return &view;
}

void clip_cut_finish() {
    if (!clip_is_cut) return;
    if (sketch_cell_on_grid(clip_origin_row, clip_origin_col)) {
        sketch_layers_touched_cell(0, clip_origin_row, clip_origin_col);
        object_layer[clip_origin_row][clip_origin_col] = 0;
        icon_layer[clip_origin_row][clip_origin_col] = 0;
        color_layer[clip_origin_row][clip_origin_col] = (uint8_t)color_background;
        if (clip_origin_redraw_hook) clip_origin_redraw_hook(clip_origin_row, clip_origin_col);
    }
    clip_is_cut = 0;
    clip_kind = CLIP_EMPTY;
}

int clip_command_copy() {
    if (!icon_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return 0;
    const CellCode icon = icon_layer[cursor_row][cursor_col];
    ClipFn fn = nullptr;
    if (cursor_number() == 0)
        fn = nullptr;
    else if (view_mode == VIEW_RESULTS)
        fn = icon == CELL_OCCUPANT ? copy_exposure : nullptr;
    else
        fn = rule_for_cell(false);
    if (!fn) {
        message_beep();
        return 0;
    }
    clip_is_cut = 0;
    if (!fn()) {
        clip_clear();
        message_beep();
        return 0;
    }
    return 1;
}

int clip_command_cut() {
    if (!icon_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return 0;
    sketch_layers_touched(0);
    const int32_t r = cursor_row, c = cursor_col;
    const CellCode icon = icon_layer[r][c];
    if ((icon_attributes[icon] & ATTR_ZONE) || icon == CELL_AHS) {
        origin_set();
        clip_cut_level = level_current;
        clip_kind = icon == CELL_AHS ? CLIP_AHS : CLIP_ZONE;
        clip_icon = icon;
        clip_number = icon == CELL_AHS ? object_layer[r][c] : zone_layer[r][c];
        return 1;
    }
    ClipFn fn = nullptr;
    if (cursor_number() == 0)
        fn = nullptr;
    else if (view_mode == VIEW_RESULTS)
        fn = icon == CELL_OCCUPANT ? copy_exposure : nullptr;
    else
        fn = rule_for_cell(true);
    if (!fn) {
        message_beep();
        return 0;
    }
    if (fn == copy_duct) {
        origin_set();
        clip_cut_level = level_current;
        clip_kind = CLIP_DUCT;
        clip_number = cursor_number();
        clip_icon = duct_layer[r][c];
        return 1;
    }
    origin_set();
    if (!fn()) {
        clip_clear();
        message_beep();
        return 0;
    }
    // Only a cut that happened names the level a waiting cut may be pasted on.
    clip_cut_level = level_current;
    return 1;
}

int clip_command_paste(void* owner) {
    (void)owner;
    if (!icon_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return 0;
    ClipboardView* view = clip_view();
    if (!view || !paste_allowed(view)) return 0;
    clip_icon = (CellCode)view->icon;
    sketch_layers_touched(0);
    // A cut pasted on its own cell stays where it was: the cut is called off.
    if (clip_is_cut && cursor_row == clip_origin_row && cursor_col == clip_origin_col) {
        clip_is_cut = 0;
        clip_kind = CLIP_EMPTY;
        return 0;
    }
    int done = 0;
    switch (clip_kind) {
        case CLIP_ZONE:
        case CLIP_AHS:
            done = paste_moved_icon();
            break;
        case CLIP_ANNOTATION:
            done = paste_note();
            break;
        case CLIP_PATH:
            done = paste_path();
            break;
        case CLIP_SUPPLY:
        case CLIP_RETURN:
            done = paste_ahs_terminal();
            break;
        case CLIP_OCCUPANT:
            done = paste_exposure();
            break;
        case CLIP_SOURCE:
            done = paste_source();
            break;
        case CLIP_DUCT:
            done = paste_duct();
            break;
        case CLIP_JUNCTION:
            done = paste_junction();
            break;
        default:
            break;
    }
    if (done) {
        project_modified = 1;
        data_changed = 1;
    }
    return done;
}
