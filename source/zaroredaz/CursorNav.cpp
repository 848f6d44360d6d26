#include "zaroredaz/CursorNav.h"

#include <algorithm>

#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"

int32_t view_rows = 58;
int32_t view_cols = 66;
int32_t scroll_step = 16;

namespace {

struct CursorSave {
    int32_t cursor_row, view_row, cursor_col, view_col;
};
constexpr int32_t cursor_stack_size = 5;
CursorSave cursor_stack[cursor_stack_size];
int32_t cursor_stack_depth = 0;

// Where the two cell readers stand.
int32_t scan_row = 1;
int32_t scan_col = 1;

int32_t clamp_inside(int32_t value, int32_t size) {
    int32_t hi = size - 2;
    if (hi < 1) return 1;
    return std::clamp(value, (int32_t)1, hi);
}

// An axis of fewer than three cells has no spare cell on each side: the origin only moves
// when the cursor is out of sight, to show it in the last visible cell.
bool small_axis_origin(int32_t cursor, int32_t* origin, int32_t view, int32_t grid) {
    if (view < 1 || (cursor - *origin >= 0 && cursor - *origin < view)) return false;
    int32_t o = std::clamp(cursor - (view - 1), (int32_t)0, std::max((int32_t)0, grid - view));
    bool moved = o != *origin;
    *origin = o;
    return moved;
}

// Moves the origin of one axis until the cursor has a cell to spare on each side, by at most
// `step` cells at a time and never so far that the cursor passes the spare cell on the other
// side; stops when the origin can move no further that way.
bool axis_into_view(int32_t cursor, int32_t* origin, int32_t view, int32_t grid, int32_t step) {
    if (view < 3) return small_axis_origin(cursor, origin, view, grid);
    int32_t start = *origin;
    while (cursor - *origin > view - 2) {
        int32_t s = std::min({step, grid - view - *origin, cursor - *origin - 1});
        if (s <= 0) break;
        *origin += s;
    }
    while (cursor - *origin < 1) {
        int32_t s = std::min({step, *origin, view - 2 - (cursor - *origin)});
        if (s <= 0) break;
        *origin -= s;
    }
    return *origin != start;
}

// Thumb target that brings the cursor into one axis of the view, or -1.
int32_t axis_scroll_target(int32_t cursor, int32_t origin, int32_t view, int32_t grid, int32_t max) {
    if (grid <= 0 || max < 0) return -1;
    int32_t p = std::clamp(origin, (int32_t)0, max);
    if (view < 3) {
        small_axis_origin(cursor, &p, view, grid);
        p = std::clamp(p, (int32_t)0, max);
        return p != origin ? p : -1;
    }
    int32_t step = (int32_t)(max * ((double)view / grid) * 0.75);
    if (step < 1) step = 1;
    while (cursor - p > view - 2) {
        int32_t t = std::min({p + step, max, cursor - 1});
        if (t <= p) break;
        p = t;
    }
    while (cursor - p <= 0) {
        int32_t t = std::max({p - step, (int32_t)0, cursor - (view - 2)});
        if (t >= p) break;
        p = t;
    }
    return p != origin ? p : -1;
}

bool inside_border(int64_t row, int64_t col) {
    return row >= 1 && row <= grid_rows - 2 && col >= 1 && col <= grid_cols - 2;
}

struct Direction {
    int32_t code;
    int32_t dcol, drow;
    int32_t along;  // straight wall code along the move
};

bool direction_of(int32_t key, Direction* d) {
    switch (key) {
        case KEY_LEFT:
            *d = {CURSOR_LEFT, -1, 0, CELL_WALL_H};
            return true;
        case KEY_UP:
            *d = {CURSOR_UP, 0, -1, CELL_WALL_V};
            return true;
        case KEY_RIGHT:
            *d = {CURSOR_RIGHT, 1, 0, CELL_WALL_H};
            return true;
        case KEY_DOWN:
            *d = {CURSOR_DOWN, 0, 1, CELL_WALL_V};
            return true;
    }
    return false;
}

bool within(int32_t x, int32_t lo, int32_t hi) { return x >= lo && x <= hi; }

// A scan from the cursor's neighbour in the direction: goes on while `goes_on` holds and ends
// on the first cell that fails it, or on the last cell inside the border. Returns the number
// of cells from the cursor to the end cell, -1 when the neighbour lies outside the border.
template <class Pred>
int32_t scan(const SketchView& v, const Direction& d, Pred goes_on) {
    CellReading c;
    if (!sketch_cell_read(v.cursor_col + d.dcol, v.cursor_row + d.drow, &c)) return -1;
    int32_t n = 1;
    while (goes_on(c) && sketch_cell_read_next(d.dcol, d.drow, &c)) n++;
    return n;
}

KeyAction send(int32_t code, int32_t count, int32_t repeat) {
    KeyAction a{};
    if (repeat <= 0) return a;
    a.action = KEY_DO_SEND_CURSOR;
    a.code = code;
    a.count = count;
    a.repeat = repeat;
    return a;
}

// Shift and plain arrows in the drawing modes.
KeyAction mode_step(const KeyInput& in, const Direction& d) {
    if (in.shift && !in.ctrl) {
        if (in.dragging) return send(d.code, in.drag_step, in.cell_jump / 2);
        return send(d.code, in.cell_jump, 1);
    }
    return send(d.code, in.drag_step, 1);
}

bool wall_stops(const CellReading& c, const Direction& d) { return c.wall != 0 && c.wall != d.along; }

// Ctrl during a duct drag: cells from the cursor to where the walk ends.
int32_t duct_drag_walk(const SketchView& v, const Direction& d) {
    CellReading c;
    if (!sketch_cell_read(v.cursor_col + d.dcol, v.cursor_row + d.drow, &c)) return -1;
    bool across = d.dcol != 0;
    int32_t n = 1;
    for (;;) {
        if (within(c.icon, 5, 7) || within(c.icon, 23, 31) || within(c.icon, 128, 133)) {
            int32_t col = v.cursor_col + n * d.dcol;
            int32_t back = across ? ((col & 1) ? 1 : 2) : 2;
            return n - back;
        }
        bool stops =
            d.code == CURSOR_LEFT ? within(c.duct, 143, 164) : within(c.duct, 144, 164) && c.duct != 145;
        if (stops) return within(c.duct, 154, 157) ? n - 2 : n;
        if (wall_stops(c, d) && n > 1) return n;
        if (!sketch_cell_read_next(d.dcol, d.drow, &c)) return n;
        n++;
    }
}

KeyAction ctrl_in_walls(const KeyInput& in, const SketchView& v, const Direction& d) {
    int32_t n = scan(v, d, [&](const CellReading& c) { return c.wall == d.along || c.wall == 0; });
    if (n < 0) return KeyAction{};
    if (in.dragging) return send(d.code, in.drag_step, n / 2);
    return send(d.code, n, 1);
}

KeyAction ctrl_in_ducts(const KeyInput& in, const SketchView& v, const Direction& d) {
    if (in.dragging) {
        int32_t n = duct_drag_walk(v, d);
        if (n < 0) return KeyAction{};
        return send(d.code, in.drag_step, n / 2);
    }
    int32_t n = scan(v, d, [&](const CellReading& c) {
        bool stop_range =
            d.code == CURSOR_LEFT ? within(c.duct, 143, 164) : within(c.duct, 144, 164) && c.duct != 145;
        return (c.wall == d.along || c.wall == 0) && (!stop_range || c.object != 0);
    });
    if (n < 0) return KeyAction{};
    return send(d.code, n, 1);
}

KeyAction ctrl_in_links(const KeyInput& in, const SketchView& v, const Direction& d) {
    int32_t n;
    if (in.dragging) {
        n = scan(v, d, [&](const CellReading& c) {
            return !within(c.link, 185, 189) && !within(c.icon, 23, 31) && !within(c.icon, 128, 130) &&
                   !within(c.duct, 154, 164) && !wall_stops(c, d);
        });
        if (n < 0) return KeyAction{};
        return send(d.code, in.drag_step, n);
    }
    n = scan(v, d, [&](const CellReading& c) {
        bool icon_stops;
        switch (d.code) {
            case CURSOR_UP:
                icon_stops = within(c.icon, 5, 133) && c.icon != 42;
                break;
            case CURSOR_RIGHT:
                icon_stops = within(c.icon, 5, 7);
                break;
            default:
                icon_stops = within(c.icon, 5, 131) && c.icon != 42;
        }
        return !within(c.link, 185, 189) && !icon_stops && !within(c.duct, 154, 164) && !wall_stops(c, d);
    });
    if (n < 0) return KeyAction{};
    return send(d.code, n, 1);
}

KeyAction key_without_mode(const KeyInput& in, const SketchView& v, const Direction& d) {
    int64_t n;
    if (in.ctrl) {
        int32_t straight = d.dcol != 0 ? 143 : 144;
        int32_t kept = d.dcol != 0 ? 145 : 146;
        n = scan(v, d, [&](const CellReading& c) {
            return c.icon == 0 && (c.wall == d.along || c.wall == 0) &&
                   (c.duct == straight || c.duct == kept || c.duct == 0) && !within(c.link, 181, 189) &&
                   !within(c.link, 172, 176);
        });
        if (n < 0) return KeyAction{};
    } else {
        n = in.shift ? in.cell_jump : 1;
    }
    int64_t row = (int64_t)v.cursor_row + n * d.drow;
    int64_t col = (int64_t)v.cursor_col + n * d.dcol;
    if (row < 1 || row > v.grid_rows - 2 || col < 1 || col > v.grid_cols - 2) return KeyAction{};
    KeyAction a{};
    a.action = KEY_DO_MOVE_CURSOR;
    a.row = (int32_t)row;
    a.col = (int32_t)col;
    return a;
}

}  // namespace

SketchView sketch_view_get() {
    return SketchView{grid_rows, grid_cols, view_rows, view_cols, view_row, view_col, cursor_row, cursor_col};
}

void sketch_view_set(const SketchView& v) {
    view_row = v.view_row;
    view_col = v.view_col;
    cursor_row = v.cursor_row;
    cursor_col = v.cursor_col;
}

void cursor_nav_reset() {
    view_rows = 58;
    view_cols = 66;
    scroll_step = 16;
    cursor_stack_depth = 0;
    scan_row = scan_col = 1;
}

void sketch_cursor_set(int32_t row, int32_t col) {
    cursor_row = row;
    cursor_col = col;
}

int cursor_move_apply(SketchView* v, int32_t code, int32_t count) {
    if (code < CURSOR_UP || code > CURSOR_LEFT) return -1;
    if (count < 0) return 0;
    int64_t n = count;
    switch (code) {
        case CURSOR_UP:
            if (n >= v->cursor_row) return 0;
            v->cursor_row -= count;
            break;
        case CURSOR_LEFT:
            if (n >= v->cursor_col) return 0;
            v->cursor_col -= count;
            break;
        case CURSOR_DOWN:
            if (v->cursor_row >= (int64_t)v->grid_rows - n - 1) return 0;
            v->cursor_row += count;
            break;
        case CURSOR_RIGHT:
            if (v->cursor_col >= (int64_t)v->grid_cols - n - 1) return 0;
            v->cursor_col += count;
            break;
    }
    return 1;
}

int cursor_into_view(SketchView* v, int32_t step) {
    if (step < 1) step = 1;
    v->cursor_col = clamp_inside(v->cursor_col, v->grid_cols);
    v->cursor_row = clamp_inside(v->cursor_row, v->grid_rows);
    bool moved = axis_into_view(v->cursor_col, &v->view_col, v->view_cols, v->grid_cols, step);
    moved = axis_into_view(v->cursor_row, &v->view_row, v->view_rows, v->grid_rows, step) || moved;
    return moved ? 1 : 0;
}

ScrollTargets scroll_to_cursor_targets(SketchView* v, int32_t hmax, int32_t vmax) {
    v->cursor_col = clamp_inside(v->cursor_col, v->grid_cols);
    v->cursor_row = clamp_inside(v->cursor_row, v->grid_rows);
    ScrollTargets t;
    t.col_target = axis_scroll_target(v->cursor_col, v->view_col, v->view_cols, v->grid_cols, hmax);
    t.row_target = axis_scroll_target(v->cursor_row, v->view_row, v->view_rows, v->grid_rows, vmax);
    return t;
}

int32_t scroll_bar_step(int32_t request, int32_t thumb, int32_t view, int32_t origin, int32_t grid,
                        int32_t pos, int32_t max) {
    int64_t s;
    switch (request) {
        case SCROLL_LINE_BACK:
            s = -1;
            break;
        case SCROLL_LINE_ON:
            s = 1;
            break;
        case SCROLL_PAGE_BACK:
            s = -(int64_t)std::min(view, origin);
            break;
        case SCROLL_PAGE_ON:
            s = std::min<int64_t>(view, (int64_t)grid - view - origin);
            break;
        case SCROLL_THUMB_TRACK:
            s = (int64_t)thumb - pos;
            break;
        default:
            s = 0;
    }
    int64_t lo = -(int64_t)pos, hi = (int64_t)max - pos;
    if (hi < lo) hi = lo;
    return (int32_t)std::clamp(s, lo, hi);
}

int32_t scroll_bar_max(int32_t grid, int32_t view) { return std::max((int32_t)0, grid - view); }

int32_t view_cell_at(int32_t pixel, int32_t cell) {
    if (cell < 1) cell = 1;
    if (pixel < 0) return -1;
    return pixel / cell;
}

int32_t drag_mouse_code(const SketchView& v, int32_t c, int32_t r, int32_t step) {
    int64_t h = (int64_t)v.cursor_col - v.view_col, vr = (int64_t)v.cursor_row - v.view_row;
    if (step < 1) step = 1;
    if (r >= vr + step) return CURSOR_DOWN;
    if (r <= vr - step) return CURSOR_UP;
    if (c >= h + step) return CURSOR_RIGHT;
    if (c <= h - step) return CURSOR_LEFT;
    return 0;
}

int32_t drag_scroll_lines(const SketchView& v, int32_t code) {
    int64_t h = (int64_t)v.cursor_col - v.view_col, vr = (int64_t)v.cursor_row - v.view_row;
    switch (code) {
        case CURSOR_DOWN:
            return v.view_rows < v.grid_rows && vr >= v.view_rows - 4 ? 2 : 0;
        case CURSOR_UP:
            return v.view_row > 0 && vr <= 2 ? -2 : 0;
        case CURSOR_RIGHT:
            return v.view_cols < v.grid_cols && h >= v.view_cols - 5 ? 2 : 0;
        case CURSOR_LEFT:
            return v.view_col > 0 && h <= 2 ? -2 : 0;
    }
    return 0;
}

void sketch_cursor_push_pop(int pop) {
    if (!pop) {
        if (cursor_stack_depth < cursor_stack_size)
            cursor_stack[cursor_stack_depth] = {cursor_row, view_row, cursor_col, view_col};
        cursor_stack_depth++;
        return;
    }
    if (cursor_stack_depth <= 0) return;
    cursor_stack_depth--;
    if (cursor_stack_depth >= cursor_stack_size) return;
    const CursorSave& s = cursor_stack[cursor_stack_depth];
    view_row = s.view_row;
    view_col = s.view_col;
    cursor_row = s.cursor_row;
    cursor_col = s.cursor_col;
}

int32_t sketch_cursor_stack_depth() { return cursor_stack_depth; }

int sketch_cell_read(int32_t col, int32_t row, CellReading* out) {
    if (!inside_border(row, col) || !icon_layer) return 0;
    scan_row = row;
    scan_col = col;
    out->icon = icon_layer[row][col];
    out->wall = wall_layer[row][col];
    out->zone = zone_layer[row][col];
    out->duct = duct_layer[row][col];
    out->link = link_layer[row][col];
    out->object = object_layer[row][col];
    return 1;
}

int sketch_cell_read_next(int32_t col_step, int32_t row_step, CellReading* out) {
    return sketch_cell_read((int32_t)((int64_t)scan_col + col_step), (int32_t)((int64_t)scan_row + row_step),
                            out);
}

KeyAction sketch_key_action(const KeyInput& in, const SketchView& v) {
    KeyAction a{};
    bool mode = in.mode != KEY_MODE_NONE;
    if (in.key == KEY_ENTER) {
        a.action = mode ? KEY_DO_CLICK : KEY_DO_DOUBLE_CLICK;
        return a;
    }
    if (in.key == KEY_ESC) {
        if (mode) a.action = KEY_DO_RIGHT_CLICK;
        return a;
    }
    Direction d;
    if (!direction_of(in.key, &d)) return a;
    switch (in.mode) {
        case KEY_MODE_WALLS:
            return in.ctrl ? ctrl_in_walls(in, v, d) : mode_step(in, d);
        case KEY_MODE_DUCTS:
            return in.ctrl ? ctrl_in_ducts(in, v, d) : mode_step(in, d);
        case KEY_MODE_LINKS:
            return in.ctrl ? ctrl_in_links(in, v, d) : mode_step(in, d);
        default:
            return key_without_mode(in, v, d);
    }
}
