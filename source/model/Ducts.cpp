// Duct segments: records, the segment list, defining, linking and undefining at the
// ZaroreDaz cursor, and the deletion of a whole duct system across levels.
#include "model/Ducts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "contaminants/Filter.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "elements/DctElmt.h"
#include "elements/FlowElement.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "zaroredaz/Walls.h"

DuctSegment** DctLst = nullptr;
int32_t duct_count = 0;

// Duct numbers by the junctions at their ends while a DuctEndsIndex is alive, each list in
// increasing order without repeats: most junctions have one or two, kept in the slot; more go
// to a list of their own. A listed junction has the slot of its number; one that is not (a
// record left out of the list) is looked up by its address.
namespace {
class DuctEndsTable {
public:
    explicit DuctEndsTable(int32_t junctions) : slots((size_t)std::max(junctions, 0) + 1) {}

    void add(const Junction* j, int32_t number) {
        Ends& e = slot(j);
        const int32_t n = count(e);
        const int32_t* first = begin(e);
        if (n > 0 && std::binary_search(first, first + n, number)) return;
        if (n == 0) {
            e.v[0] = number;
        } else if (n == 1) {
            e.v[1] = number;
            if (e.v[0] > e.v[1]) std::swap(e.v[0], e.v[1]);
        } else {
            if (n == 2) {
                more.emplace_back(e.v, e.v + 2);
                e.v[1] = -(int32_t)more.size();
            }
            std::vector<int32_t>& m = more[(size_t)(-e.v[1] - 1)];
            m.insert(std::lower_bound(m.begin(), m.end(), number), number);
        }
    }
    // The numbers listed under j: *count of them from the result; null when none.
    const int32_t* list(const Junction* j, int32_t* count_out) const {
        const Ends* e = find(j);
        *count_out = e ? count(*e) : 0;
        return *count_out > 0 ? begin(*e) : nullptr;
    }

private:
    // Numbers are 1 or more: v[0] 0 none; v[1] 0 one (v[0]); v[1] > 0 two; v[1] < 0 the list
    // more[-v[1] - 1] of more than two.
    struct Ends {
        int32_t v[2] = {0, 0};
    };
    std::vector<Ends> slots;  // by junction number
    std::unordered_map<const Junction*, Ends> unlisted;
    std::vector<std::vector<int32_t>> more;
    Ends null_ends;

    int32_t count(const Ends& e) const {
        if (e.v[1] < 0) return (int32_t)more[(size_t)(-e.v[1] - 1)].size();
        return e.v[0] == 0 ? 0 : e.v[1] == 0 ? 1 : 2;
    }
    const int32_t* begin(const Ends& e) const {
        return e.v[1] < 0 ? more[(size_t)(-e.v[1] - 1)].data() : e.v;
    }
    bool listed(const Junction* j) const {
        const int32_t n = j->number;
        return n >= 1 && (size_t)n < slots.size() && model_list_at(junction_list, n) == j;
    }
    const Ends* find(const Junction* j) const {
        if (!j) return &null_ends;
        if (listed(j)) return &slots[(size_t)j->number];
        auto at = unlisted.find(j);
        return at != unlisted.end() ? &at->second : nullptr;
    }
    Ends& slot(const Junction* j) {
        if (!j) return null_ends;
        if (listed(j)) return slots[(size_t)j->number];
        return unlisted[j];
    }
};
}  // namespace

static DuctEndsTable* duct_ends = nullptr;
static int duct_ends_users = 0;

static void duct_ends_add(const Junction* j, int32_t number) { duct_ends->add(j, number); }
int32_t duct_capacity = 0;
DuctSegment* duct_free_list = nullptr;
const ModelListKind duct_list_kind = {"DctLst", "duct",        MODEL_LIST_GROWTH, "Could not get duct ",
                                      nullptr,  CLIP_KIND_DUCT};
const ModelList<DuctSegment> duct_list = {&DctLst, &duct_count, &duct_capacity, &duct_free_list,
                                          &duct_list_kind};

// Answers Cancel where no window installed the sheet, so no segment is stored without element.
static bool duct_sheet_cancel(void*, DuctSegment*, int) { return false; }
bool (*duct_sheet_hook)(void* parent, DuctSegment* duct, int pages) = duct_sheet_cancel;

static void duct_level_free(int32_t n) { duct_free(n); }

// A new segment for a pasted level: a copy of segment n with a filter of its own.
static int32_t duct_level_copy(int32_t n, int32_t, int32_t) {
    DuctSegment duct;
    if (!duct_get(&duct, n)) return 0;
    duct.filter = path_filter_copy(duct.filter);
    return duct_add(&duct);
}

void ducts_install_level_hooks() { level_object_hooks[LEVEL_KIND_DUCT] = {duct_level_free, duct_level_copy}; }

namespace {
struct DuctLevelHooksAtStart {
    DuctLevelHooksAtStart() { ducts_install_level_hooks(); }
} duct_level_hooks_at_start;
}  // namespace

void ducts_reset() {
    model_list_release(duct_list, "DctLst");
    duct_sheet_hook = duct_sheet_cancel;
    ducts_install_level_hooks();
}

void duct_free_list_reset() { model_list_free_list_reset(duct_list); }

int duct_get(DuctSegment* out, int32_t number) { return model_list_get(duct_list, out, number); }

DuctSegment* duct_put(const DuctSegment* duct, int32_t number) {
    return model_list_put(duct_list, duct, number);
}

int32_t duct_add(DuctSegment* duct) { return model_list_add(duct_list, duct); }

void duct_free(int32_t number) {
    DuctSegment* rec = model_list_free(duct_list, number);
    if (!rec) return;
    // The record goes back to the chain for reuse: no junction may keep it as its own.
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = model_list_at(junction_list, i);
        if (j && j->dct == rec) j->dct = nullptr;
    }
}

DuctSegment* duct_init(DuctSegment* duct, CellCode code) {
    std::memset(duct, 0, sizeof *duct);
    duct->icon = code;
    uint16_t a = icon_attributes[code];
    duct->orientation = (a & ATTR_UP) ? ORIENT_UP : (a & ATTR_RIGHT) ? ORIENT_RIGHT : ORIENT_RISE;
    duct->len = 5.0f;
    duct->Ain = 0.15708f;
    duct->Aout = 0.15708f;
    duct->unit_length = default_units;
    duct->unit_second = default_units;
    duct->color = -1;
    return duct;
}

namespace {

// Key code and the walking directions of the from end and the to end, by orientation.
struct DuctWay {
    CellCode key;
    int from_dir;
    int to_dir;
};
const DuctWay duct_ways[7] = {
    {0, 0, 0}, {CELL_SEGMENT_UP, DIR_DOWN, DIR_UP},   {CELL_SEGMENT_RIGHT, DIR_LEFT, DIR_RIGHT},
    {0, 0, 0}, {CELL_SEGMENT_DOWN, DIR_UP, DIR_DOWN}, {CELL_SEGMENT_LEFT, DIR_RIGHT, DIR_LEFT},
    {0, 0, 0},
};

bool duct_is_horizontal_way(uint8_t orientation) {
    return orientation >= 1 && orientation <= 5 && orientation != ORIENT_RISE;
}

// The cell where the run from (row, col) in `direction` ends, walked as duct_run_walk walks
// it (straight through crossings, turning at corners) without changing any layer. false
// when the run leaves the grid or closes on itself.
bool duct_run_end(int direction, CellCode** codes, int32_t row, int32_t col, int32_t* end_row,
                  int32_t* end_col) {
    if (!codes || !sketch_cell_on_grid(row, col)) return false;
    bool start_is_run =
        (icon_attributes[codes[row][col]] & ATTR_CONNECT) && codes[row][col] != CELL_DUCT_CROSS;
    int32_t r = row, k = col;
    int d = direction;
    int64_t limit = 4 * (int64_t)grid_rows * grid_cols + 4;
    for (int64_t n = 0; n < limit; n++) {
        int32_t pr = r, pk = k;
        int next = sketch_line_step(d, codes, &r, &k);
        if (r == pr && k == pk) return false;
        if (start_is_run && r == row && k == col) return false;
        if (codes[r][k] == CELL_DUCT_CROSS) continue;
        if (next == 0) {
            *end_row = r;
            *end_col = k;
            return true;
        }
        d = next;
    }
    return false;
}

// A run's end as the walk found it.
struct RunEnd {
    bool found = false;
    int32_t row = 0, col = 0;
    int32_t number = 0;     // object number of the end cell before the walk
    bool junction = false;  // the end cell holds a junction or terminal icon
};

RunEnd run_end_at(int direction, int32_t row, int32_t col) {
    RunEnd e;
    e.found = duct_run_end(direction, duct_layer, row, col, &e.row, &e.col);
    if (e.found) {
        e.number = object_layer[e.row][e.col];
        e.junction = (icon_attributes[duct_layer[e.row][e.col]] & ATTR_JUNCTION) != 0;
    }
    return e;
}

Junction* junction_at(int32_t number) { return number >= 1 ? model_list_at(junction_list, number) : nullptr; }

// The junction number held by a junction cell of the layers, 0 for any other cell.
int32_t junction_number_at(CellCode** codes, int32_t** objects, int32_t row, int32_t col) {
    if (!codes || !objects || !sketch_cell_on_grid(row, col)) return 0;
    if (!(icon_attributes[codes[row][col]] & ATTR_JUNCTION)) return 0;
    return objects[row][col];
}

void color_layer_reset() {
    sketch_layers_touched(0);
    if (!color_layer) return;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) color_layer[r][k] = (uint8_t)color_background;
}

void redraw_box_start() {
    box_min_row = box_max_row = cursor_row;
    box_min_col = box_max_col = cursor_col;
}

void repaint() {
    if (model_repaint_hook) model_repaint_hook();
}

int opposite_dir(int d) {
    switch (d) {
        case DIR_UP:
            return DIR_DOWN;
        case DIR_DOWN:
            return DIR_UP;
        case DIR_RIGHT:
            return DIR_LEFT;
        default:
            return DIR_RIGHT;
    }
}

// 1 when a defined segment other than `self` still uses the junction at (row, col): a stored
// segment that ends at it or owns it, or a numbered run of this level that connects into its
// cell.
bool junction_still_used(const Junction* j, int32_t row, int32_t col, int32_t self) {
    for (int32_t i = 1; i <= duct_count; i++) {
        if (i == self) continue;
        DuctSegment* s = model_list_at(duct_list, i);
        if (s && (s->from == j || s->to == j)) return true;
    }
    if (j->dct && j->dct->number != self && model_list_at(duct_list, j->dct->number) == j->dct) return true;
    static const int dirs[4] = {DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT};
    for (int d : dirs) {
        int32_t r = row, k = col;
        for (;;) {
            if (d == DIR_UP) r--;
            if (d == DIR_DOWN) r++;
            if (d == DIR_LEFT) k--;
            if (d == DIR_RIGHT) k++;
            if (!sketch_cell_on_grid(r, k) || duct_layer[r][k] != CELL_DUCT_CROSS) break;
        }
        if (!sketch_cell_on_grid(r, k)) continue;
        CellCode c = duct_layer[r][k];
        if (c < CELL_DUCT_H || c > CELL_SEGMENT_LEFT) continue;
        if (!(icon_attributes[c] & opposite_dir(d))) continue;
        int32_t n = object_layer[r][k];
        if (n > 0 && n != self && model_list_at(duct_list, n)) return true;
    }
    return false;
}

}  // namespace

bool duct_is_dwc(const DuctSegment* duct) { return duct->element && duct->element->type == FE_DCT_DWC; }

bool duct_lacks_length(const DuctSegment* duct) {
    return duct_is_dwc(duct) && duct->len <= 0.0f && duct->sllc <= 0.0f;
}

int duct_element_flow_area(const DuctSegment* duct, float* area) {
    const FlowElement* e = duct ? duct->element : nullptr;
    if (!e || !e->data || e->type < FE_DFE_FIRST || e->type >= FE_TYPE_COUNT) return 0;
    int32_t size = flow_element_sizes[e->type];
    if (size < (int32_t)sizeof(DuctShape)) return 0;
    DuctShape shape;
    std::memcpy(&shape, static_cast<const char*>(e->data) + size - sizeof(DuctShape), sizeof shape);
    *area = shape.flow_area;
    return 1;
}

void duct_link_junctions(int32_t number, int32_t row, int32_t col) {
    DuctSegment* duct = model_list_at(duct_list, number);
    if (!duct || !duct_layer || !sketch_cell_on_grid(row, col)) return;
    int32_t from = 0, to = 0;
    uint8_t o = duct->orientation;
    if (duct_is_horizontal_way(o)) {
        const DuctWay& w = duct_ways[o];
        duct->icon = w.key;
        // Writes the key cell and numbers along its run, whose cells are drawn already. The
        // layers are told only of a write that changes them, so that a set that holds its
        // level as loaded stays kept.
        bool changed = duct_layer[row][col] != w.key;
        duct_layer[row][col] = w.key;
        // Only a junction or terminal cell ends a segment; a run that stops against
        // another run's cell has no end there.
        RunEnd f = run_end_at(w.from_dir, row, col);
        duct_run_walk(w.from_dir, duct_layer, object_layer, row, col, number, &changed);
        RunEnd t = run_end_at(w.to_dir, row, col);
        duct_run_walk(w.to_dir, duct_layer, object_layer, row, col, number, &changed);
        if (changed) sketch_layers_touched_cell(0, row, col);
        from = f.junction ? f.number : 0;
        to = t.junction ? t.number : 0;
    } else if (o == ORIENT_RISE || o == ORIENT_SINK) {
        int32_t below = junction_number_at(sublevel_duct_layer, sublevel_object_layer, row, col);
        int32_t here = junction_number_at(duct_layer, object_layer, row, col);
        from = o == ORIENT_RISE ? below : here;
        to = o == ORIENT_RISE ? here : below;
    } else {
        return;
    }
    Junction* const was_from = duct->from;
    Junction* const was_to = duct->to;
    duct->from = junction_at(from);
    duct->to = junction_at(to);
    // An end that stayed is listed already.
    if (duct_ends) {
        if (duct->from != was_from) duct_ends_add(duct->from, number);
        if (duct->to != was_to) duct_ends_add(duct->to, number);
    }
}

DuctSegment* duct_first_at(const Junction* j) {
    if (!duct_ends) {
        for (int32_t i = 1; i <= duct_count; i++) {
            DuctSegment* s = model_list_at(duct_list, i);
            if (s && (s->from == j || s->to == j)) return s;
        }
        return nullptr;
    }
    int32_t count = 0;
    const int32_t* listed = duct_ends->list(j, &count);
    // Numbers stay listed under a junction a duct has left: only one that still ends there counts.
    for (int32_t k = 0; k < count; k++) {
        const int32_t i = listed[k];
        DuctSegment* s = model_list_at(duct_list, i);
        if (s && (s->from == j || s->to == j)) return s;
    }
    return nullptr;
}

DuctEndsIndex::DuctEndsIndex() {
    if (duct_ends_users++ > 0) return;
    duct_ends = new DuctEndsTable(junction_count);
    for (int32_t i = 1; i <= duct_count; i++) {
        // The ducts are read in the order of the list: ask for the ones ahead early.
        if (i + 16 <= duct_count && i + 16 <= duct_capacity && DctLst[i + 16])
            __builtin_prefetch(&DctLst[i + 16]->from);
        DuctSegment* s = model_list_at(duct_list, i);
        if (!s) continue;
        duct_ends_add(s->from, i);
        duct_ends_add(s->to, i);
    }
}

DuctEndsIndex::~DuctEndsIndex() {
    if (--duct_ends_users > 0) return;
    delete duct_ends;
    duct_ends = nullptr;
}

int32_t duct_new_at_cursor(void* parent) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    if (!duct_layer || !sketch_cell_on_grid(r, c)) return 0;
    CellCode code = duct_layer[r][c];
    if (code < CELL_DUCT_H || code > CELL_DUCT_V_KEY || object_layer[r][c] != 0) {
        message_beep();
        return 0;
    }
    DuctSegment duct;
    duct_init(&duct, code);
    if (!duct_sheet_hook || !duct_sheet_hook(parent, &duct, 3)) return 0;
    int32_t n = duct_add(&duct);
    object_layer[r][c] = n;
    duct_link_junctions(n, r, c);
    return n;
}

int duct_edit(void* parent, int32_t number) {
    sketch_layers_touched(0);
    if (number < 1) {
        message_beep();
        return 0;
    }
    DuctSegment duct;
    // A missing segment is reported; storing a record made up here would bring back a
    // freed number.
    if (!duct_get(&duct, number)) return 0;
    if (!duct_sheet_hook || !duct_sheet_hook(parent, &duct, 3)) {
        // "Delete Filter" frees at once, Cancel or not.
        DctLst[number]->filter = filter_unless_released(DctLst[number]->filter);
        return 0;
    }
    duct_put(&duct, number);
    duct_link_junctions(number, cursor_row, cursor_col);
    if (color_layer) color_layer[cursor_row][cursor_col] = (uint8_t)color_background;
    return 1;
}

int duct_undefine_at_cursor(int ask) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    if (!duct_layer || !sketch_cell_on_grid(r, c)) return 0;
    redraw_box_start();
    int32_t n = object_layer[r][c];
    DuctSegment* duct = n >= 1 ? model_list_at(duct_list, n) : nullptr;
    CellCode key = duct_layer[r][c];
    if (!duct || !(icon_attributes[key] & ATTR_DUCT_SEGMENT)) {
        message_beep();
        return 0;
    }
    // The run's axis: the record's orientation, the key code for a record without one.
    bool column = duct->orientation == ORIENT_UP || duct->orientation == ORIENT_DOWN;
    if (!duct_is_horizontal_way(duct->orientation))
        column = key == CELL_SEGMENT_UP || key == CELL_SEGMENT_DOWN;
    int first = column ? DIR_UP : DIR_RIGHT;
    int second = column ? DIR_DOWN : DIR_LEFT;

    duct_run_walk(first, duct_layer, object_layer, r, c, -1);
    duct_run_walk(second, duct_layer, object_layer, r, c, -1);
    if (ask) {
        repaint();
        if (message_box("Undefine this duct segment?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) !=
            ANSWER_YES) {
            color_layer_reset();
            repaint();
            return 0;
        }
    }

    RunEnd ends[2] = {run_end_at(first, r, c), run_end_at(second, r, c)};
    duct_run_walk(first, duct_layer, object_layer, r, c, 0);
    duct_run_walk(second, duct_layer, object_layer, r, c, 0);
    // The walk clears the end cells too: only a junction of this segment loses its number.
    for (RunEnd& e : ends)
        if (e.found && !e.junction) object_layer[e.row][e.col] = e.number;

    for (int i = 0; i < 2; i++) {
        RunEnd& e = ends[i];
        if (!e.found || !e.junction || e.number < 1) continue;
        if (i == 1 && ends[0].found && ends[0].row == e.row && ends[0].col == e.col) continue;
        Junction* j = junction_at(e.number);
        if (!j) continue;
        if (junction_still_used(j, e.row, e.col, n)) {
            object_layer[e.row][e.col] = e.number;
            continue;
        }
        junction_free(e.number);
    }
    duct_free(n);

    duct_layer[r][c] = column ? CELL_DUCT_V : CELL_DUCT_H;
    object_layer[r][c] = 0;
    color_layer_reset();
    project_modified = 1;
    repaint();
    return 1;
}

SketchPoint* sketch_point_new(Level* level, int32_t row, int32_t col) {
    auto* p = static_cast<SketchPoint*>(mem_alloc(sizeof(SketchPoint), "sketch_point"));
    p->next = nullptr;
    p->level = level;
    p->row = row;
    p->col = col;
    return p;
}

void sketch_point_release(SketchPoint* point) {
    if (point) mem_free(point, sizeof(SketchPoint), "sketch_point");
}

void sketch_level_load_ducts(Level* level, int set) {
    sketch_layers_touched(0);
    sketch_layers_clear(set);
    LayerSet s = sketch_layer_set(set);
    if (!level || !s.duct) return;
    // The fill gives phantom zone icons the zone number of the level below, which is not
    // loaded here: keep the numbers they have, or storing this level would change them.
    std::vector<std::pair<LevelIcon*, int32_t>> phantoms;
    for (LevelIcon* p = level->icons; p; p = p->next)
        if (p->code == CELL_PHANTOM_ZONE) phantoms.emplace_back(p, p->number);
    sketch_layers_fill(level, set);
    for (auto& ph : phantoms) {
        LevelIcon* p = ph.first;
        p->number = ph.second;
        if (sketch_cell_on_grid(p->row, p->col)) {
            s.object[p->row][p->col] = ph.second;
            s.zone[p->row][p->col] = ph.second;
        }
    }
    sketch_ducts_complete(set);
}

void duct_system_switch_level(Level* level) {
    sketch_layers_store(level_current);
    level_current = level;
    level_below = level ? level->prev : nullptr;
    sketch_level_load_ducts(level, 0);
}

DuctPointLists duct_system_delete_from(const SketchPoint* point) {
    sketch_layers_touched(0);
    DuctPointLists lists = {nullptr, nullptr};
    if (!point || !point->level) return lists;
    if (point->level != level_current) duct_system_switch_level(point->level);
    if (!duct_layer || !sketch_cell_on_grid(point->row, point->col)) return lists;
    Level* here = level_current;
    std::vector<std::pair<int32_t, int32_t>> stack;
    stack.emplace_back(point->row, point->col);
    while (!stack.empty()) {
        int32_t r = stack.back().first, k = stack.back().second;
        stack.pop_back();
        CellCode code = duct_layer[r][k];
        if (code == 0) continue;
        int32_t m = object_layer[r][k];
        if ((code == CELL_JUNCTION_DOWN || code == CELL_JUNCTION_UPDOWN) && here->prev) {
            SketchPoint* p = sketch_point_new(here->prev, r, k);
            p->next = lists.below;
            lists.below = p;
        }
        if ((code == CELL_JUNCTION_UP || code == CELL_JUNCTION_UPDOWN) && here->next) {
            SketchPoint* p = sketch_point_new(here->next, r, k);
            p->next = lists.above;
            lists.above = p;
        }
        if (code >= CELL_DUCT_H && code <= CELL_SEGMENT_LEFT) {
            if (m > 0 && model_list_at(duct_list, m)) duct_free(m);
        } else if (code >= CELL_JUNCTION && code <= CELL_TERMINAL_DOWN) {
            if (m > 0 && model_list_at(junction_list, m)) junction_free(m);
        }
        duct_layer[r][k] = 0;
        object_layer[r][k] = 0;
        const int32_t nr[4] = {r + 1, r - 1, r, r}, nk[4] = {k, k, k + 1, k - 1};
        for (int i = 0; i < 4; i++)
            if (sketch_cell_on_grid(nr[i], nk[i]) && duct_layer[nr[i]][nk[i]] != 0)
                stack.emplace_back(nr[i], nk[i]);
    }
    return lists;
}

namespace {

struct PointQueue {
    SketchPoint* head = nullptr;
    SketchPoint* tail = nullptr;
    void append(SketchPoint* list) {
        while (list) {
            SketchPoint* next = list->next;
            list->next = nullptr;
            if (tail)
                tail->next = list;
            else
                head = list;
            tail = list;
            list = next;
        }
    }
    // Runs the deletion from the first point, queueing what it returns.
    void visit_first(PointQueue& above, PointQueue& below) {
        SketchPoint* first = head;
        DuctPointLists lists = duct_system_delete_from(first);
        above.append(lists.above);
        below.append(lists.below);
        head = first->next;
        if (!head) tail = nullptr;
        sketch_point_release(first);
    }
};

}  // namespace

void duct_system_delete_at_cursor() {
    if (!duct_layer || !level_current) return;
    Level* start = level_current;
    SketchPoint* point = sketch_point_new(start, cursor_row, cursor_col);
    DuctPointLists lists = duct_system_delete_from(point);
    sketch_point_release(point);
    PointQueue above, below;
    above.append(lists.above);
    below.append(lists.below);
    while (above.head || below.head) {
        while (above.head) above.visit_first(above, below);
        while (below.head) below.visit_first(above, below);
    }
    level_set_current(start);
}

int duct_compute_element_values(const DuctSegment* duct, DuctElementValues* out) {
    *out = DuctElementValues{};
    FlowElement* e = duct ? duct->element : nullptr;
    if (!e || !e->data) return 0;
    if (e->type < FE_DFE_FIRST || e->type >= FE_TYPE_COUNT) {
        ERR_REPORT(SEV_ERROR, "Invalid element type ", std::to_string(e->type).c_str());
        return 0;
    }
    const double len = duct->len;
    if (e->type == FE_DCT_DWC) {
        out->laminar = duct_dwc_segment_laminar(static_cast<DuctDwcData*>(e->data), duct->len, duct->sllc);
        if (out->laminar <= 0) return 0;
    }
    const DuctShape* s = duct_shape_of(e);
    out->volume = (float)(len * s->flow_area);
    out->surface = (float)(len * s->perimeter);
    out->flow_area = e->type == FE_DCT_PLR ? static_cast<DuctPlrData*>(e->data)->area : s->flow_area;
    out->leakage_rate = s->leakage_rate;
    out->leakage_dp = s->leakage_dp;
    out->leakage_units = s->leakage_units;
    out->unit_dp = s->unit_dp;
    out->unit_segment = duct->unit_length;
    if (s->leakage_dp > 0) {
        double c = std::pow((double)s->leakage_dp, 0.65);
        out->leakage_coef = (float)(s->leakage_rate * 0.001 * out->surface / c);
        out->leakage_class = (float)(s->leakage_rate * 710.37 / c);
    }
    return 1;
}
