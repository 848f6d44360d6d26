#include "zaroredaz/Walldraw.h"

#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

void (*wall_box_redraw_hook)() = nullptr;
void (*wall_cell_redraw_hook)(int32_t row, int32_t col) = nullptr;

namespace {

const int directions[4] = {DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT};

void step(int d, int32_t* r, int32_t* c) {
    *r += (d == DIR_DOWN) - (d == DIR_UP);
    *c += (d == DIR_RIGHT) - (d == DIR_LEFT);
}

// Wall code of a neighbour mask; 0 for masks of no or one neighbour.
CellCode wall_code_of_mask(int mask) {
    static const CellCode codes[16] = {0, 0, 0, 17, 0, 12, 14, 18, 0, 16, 11, 21, 15, 20, 19, 22};
    return codes[mask & 15];
}

bool line_marked(int32_t r, int32_t c) {
    return sketch_cell_on_grid(r, c) && color_layer[r][c] == (uint8_t)color_draw_line;
}

void box_redraw() {
    if (wall_box_redraw_hook) wall_box_redraw_hook();
}

// The outline a box drag has marked, by its corners; none until its first step.
struct Outline {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    bool on = false;
    bool has(int32_t r, int32_t c) const {
        return on && r >= top && r <= bottom && c >= left && c <= right &&
               (r == top || r == bottom || c == left || c == right);
    }
    // Calls f(row, col) once for each cell of the outline.
    template <class F>
    void each(F f) const {
        if (!on) return;
        for (int32_t c = left; c <= right; c++) {
            f(top, c);
            if (bottom != top) f(bottom, c);
        }
        for (int32_t r = top + 1; r < bottom; r++) {
            f(r, left);
            if (right != left) f(r, right);
        }
    }
};
Outline box_marked;

// A cell a step changed, drawn again; without a cell hook the changed-cells box is drawn once the
// step is done.
void cell_redraw(int32_t r, int32_t c) {
    if (wall_cell_redraw_hook) wall_cell_redraw_hook(r, c);
}

// The cells a wall or duct step marks or unmarks: where it was, the middle and the cursor.
void segment_redraw(int32_t r0, int32_t c0, int32_t mr, int32_t mc) {
    if (!wall_cell_redraw_hook) {
        box_redraw();
        return;
    }
    wall_cell_redraw_hook(r0, c0);
    wall_cell_redraw_hook(mr, mc);
    wall_cell_redraw_hook(cursor_row, cursor_col);
}

// The trace slots of a deletion: the directions still to offer from its start cell.
int trace_slots[4] = {0, 0, 0, 0};
int trace_connections = 0;

// Marks from the cursor in direction d along the wall until the run closes on a marked cell
// or reaches a joint or a dead end. Returns with the cursor on the last cell.
void trace_run(int d) {
    sketch_cell_mark(cursor_row, cursor_col, color_draw_line);
    for (;;) {
        const int32_t pr = cursor_row, pc = cursor_col;
        const int next = wall_trace_step(d, wall_layer);
        if (cursor_row == pr && cursor_col == pc) return;
        if (line_marked(cursor_row, cursor_col)) return;
        sketch_cell_mark(cursor_row, cursor_col, color_draw_line);
        if (next == 0) return;
        d = next;
    }
}

// Connections of the wall at (r, c) whose neighbour is not marked.
int unmarked_connections(int32_t r, int32_t c) {
    const int bits = icon_attributes[wall_layer[r][c]] & ATTR_CONNECT;
    int n = 0;
    for (int d : directions) {
        if (!(bits & d)) continue;
        int32_t nr = r, nc = c;
        step(d, &nr, &nc);
        if (sketch_cell_on_grid(nr, nc) && !line_marked(nr, nc)) n++;
    }
    return n;
}

}  // namespace

void sketch_marks_reset() {
    box_marked.on = false;
    if (!color_layer) return;
    sketch_layers_touched(0);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) color_layer[r][c] = (uint8_t)color_background;
}

void wall_step_redraw(int32_t prev_row, int32_t prev_col) {
    if (!wall_cell_redraw_hook) {
        box_redraw();
        return;
    }
    wall_cell_redraw_hook(prev_row, prev_col);
    if (prev_row != cursor_row || prev_col != cursor_col) wall_cell_redraw_hook(cursor_row, cursor_col);
}

void wall_cursor_snap() {
    cursor_col |= 1;
    if (cursor_col > grid_cols - 2) cursor_col -= 2;
    cursor_row |= 1;
    if (cursor_row > grid_rows - 2) cursor_row -= 2;
}

int wall_draw_segment(int32_t c0, int32_t r0, int duct) {
    if (!color_layer) return 0;
    int d;
    if (cursor_row < r0)
        d = DIR_UP;
    else if (cursor_col > c0)
        d = DIR_RIGHT;
    else if (cursor_row > r0)
        d = DIR_DOWN;
    else if (cursor_col < c0)
        d = DIR_LEFT;
    else
        return 0;
    int32_t mr = r0, mc = c0;
    step(d, &mr, &mc);
    const bool cursor_marked = sketch_cell_marked(cursor_row, cursor_col);
    if (duct && cursor_marked && !sketch_cell_marked(mr, mc)) {
        message_beep();
        cursor_row = r0;
        cursor_col = c0;
        cell_redraw(r0, c0);
        return 1;
    }
    box_min_row = box_max_row = r0;
    box_min_col = box_max_col = c0;
    sketch_box_add(cursor_row, cursor_col);
    if (cursor_marked) {
        int g = d;
        for (int k : directions) {
            int32_t nr = r0, nc = c0;
            step(k, &nr, &nc);
            if (sketch_cell_marked(nr, nc)) g |= k;
        }
        if (g == d) {
            sketch_cell_mark(r0, c0, color_background);
            sketch_cell_mark(mr, mc, color_background);
            segment_redraw(r0, c0, mr, mc);
            return 0;
        }
    }
    sketch_cell_mark(r0, c0, color_draw_line);
    sketch_cell_mark(cursor_row, cursor_col, color_draw_line);
    sketch_cell_mark(mr, mc, color_draw_line);
    segment_redraw(r0, c0, mr, mc);
    return 0;
}

void wall_draw_box(int32_t c0, int32_t r0) {
    if (!color_layer) return;
    Outline now;
    now.left = c0 < cursor_col ? c0 : cursor_col;
    now.right = c0 < cursor_col ? cursor_col : c0;
    now.top = r0 < cursor_row ? r0 : cursor_row;
    now.bottom = r0 < cursor_row ? cursor_row : r0;
    now.on = true;
    // The drag's first step clears every other mark, as a new outline starts alone.
    if (!box_marked.on) sketch_marks_reset();
    const Outline before = box_marked;
    box_marked = now;
    // The box of the step: both outlines.
    box_min_row = now.top, box_max_row = now.bottom, box_min_col = now.left, box_max_col = now.right;
    if (before.on) {
        sketch_box_add(before.top, before.left);
        sketch_box_add(before.bottom, before.right);
    }
    // Only the cells whose mark changes are written and drawn: a step costs the outline's
    // length, however large the box.
    before.each([&](int32_t r, int32_t c) {
        if (now.has(r, c) || !sketch_cell_marked(r, c)) return;
        sketch_cell_mark(r, c, color_background);
        cell_redraw(r, c);
    });
    now.each([&](int32_t r, int32_t c) {
        if (!sketch_cell_on_grid(r, c) || color_layer[r][c] == (uint8_t)color_draw_line) return;
        sketch_cell_mark(r, c, color_draw_line);
        cell_redraw(r, c);
    });
    if (wall_cell_redraw_hook)
        wall_cell_redraw_hook(cursor_row, cursor_col);
    else
        box_redraw();
}

int wall_recompute_codes() {
    if (!color_layer || !wall_layer) return 1;
    sketch_layers_touched(0);
    // The code of each marked cell, or 0 when it cannot be a wall.
    auto code_at = [](int32_t r, int32_t c) -> CellCode {
        const CellCode icon = icon_layer[r][c];
        if (icon && !((icon_attributes[icon] & ATTR_PATH) && wall_layer[r][c])) return 0;
        int mask = 0;
        for (int d : directions) {
            int32_t nr = r, nc = c;
            step(d, &nr, &nc);
            if (sketch_cell_on_grid(nr, nc) && (sketch_cell_marked(nr, nc) || wall_layer[nr][nc])) mask |= d;
        }
        // A path may only stay on a straight wall.
        if (icon && mask != 5 && mask != 10) return 0;
        return wall_code_of_mask(mask);
    };
    int failed = 0;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++)
            if (sketch_cell_marked(r, c) && !code_at(r, c)) {
                sketch_cell_mark(r, c, color_errors);
                cell_redraw(r, c);
                failed = 1;
            }
    if (failed) {
        // Every error cell shows while the message is up: drawn one by one above, or with the
        // whole grid where the window draws no single cells.
        if (!wall_cell_redraw_hook) {
            box_min_row = box_min_col = 0;
            box_max_row = grid_rows - 1;
            box_max_col = grid_cols - 1;
            box_redraw();
        }
        ERR_REPORT(SEV_ERROR, "Invalid wall position(s)");
        return 1;
    }
    walls_changed = 1;
    data_changed = 1;
    project_modified = 1;
    // A marked cell counts as a neighbour before and after its write, so the order is free.
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++)
            if (sketch_cell_marked(r, c)) wall_layer[r][c] = code_at(r, c);
    return 0;
}

int wall_trace(int slot, int ask) {
    const int s = slot < 0 ? -slot : slot;
    if (s > 3 || !wall_layer || !color_layer) return 0;
    sketch_layers_touched(0);
    const int32_t row = cursor_row, col = cursor_col;
    if (s == 0) {
        const CellCode code = wall_layer[row][col];
        if (!code) {
            ERR_REPORT(SEV_ERROR, "Delete must start at a wall symbol");
            return 0;
        }
        const int bits = icon_attributes[code] & ATTR_CONNECT;
        trace_connections = 0;
        for (int i = 0; i < 4; i++) {
            trace_slots[i] = bits & directions[i];
            if (trace_slots[i]) trace_connections++;
        }
    }
    box_min_row = box_max_row = row;
    box_min_col = box_max_col = col;
    int result = 0, i = s;
    while (i < 4 && !trace_slots[i]) i++;
    int32_t end_row = row, end_col = col;
    if (i >= 4) {
        sketch_cell_mark(row, col, color_draw_line);
    } else {
        const int d = trace_slots[i];
        trace_slots[i] = 0;
        result = i + 1;
        trace_run(d);
        end_row = cursor_row, end_col = cursor_col;
        if (trace_connections == 2) {
            // A cell in the middle of a run: the run goes on the other way too.
            const int other = (icon_attributes[wall_layer[row][col]] & ATTR_CONNECT) & ~d;
            cursor_row = row, cursor_col = col;
            if (other) trace_run(other);
        }
    }
    // A joint left with a single connection would be a dead end.
    bool invalid = false;
    for (int e = 0; e < 2; e++) {
        const int32_t r = e ? cursor_row : end_row, c = e ? cursor_col : end_col;
        if (result && unmarked_connections(r, c) == 1) {
            invalid = true;
            if (ask) {
                sketch_cell_mark(r, c, color_errors);
                box_redraw();
                ERR_REPORT(SEV_ERROR, "Deletion would produce invalid wall configuration");
                break;
            }
        }
    }
    if (invalid) result = -result;
    cursor_row = row, cursor_col = col;
    for (int k = 1; k < 4; k++) {
        int32_t nr = row, nc = col;
        step(directions[k], &nr, &nc);
        if (trace_slots[k] && line_marked(nr, nc)) trace_slots[k] = 0;
    }
    return result;
}

void wall_clear_marked() {
    if (!wall_layer || !color_layer) return;
    sketch_layers_touched(0);
    const int32_t r0 = box_min_row < 0 ? 0 : box_min_row,
                  r1 = box_max_row >= grid_rows ? grid_rows - 1 : box_max_row;
    const int32_t c0 = box_min_col < 0 ? 0 : box_min_col,
                  c1 = box_max_col >= grid_cols ? grid_cols - 1 : box_max_col;
    // The joints first look at the marks of their neighbours, which stay until the end.
    for (int32_t r = r0; r <= r1; r++)
        for (int32_t c = c0; c <= c1; c++) {
            if (!line_marked(r, c)) continue;
            const CellCode code = wall_layer[r][c];
            if (code == CELL_WALL_H || code == CELL_WALL_V) {
                if (icon_layer[r][c]) {
                    if (object_layer[r][c] > 0) path_free(object_layer[r][c]);
                    icon_layer[r][c] = 0;
                    object_layer[r][c] = 0;
                }
                wall_layer[r][c] = 0;
            } else if (code >= CELL_WALL_TEE_URD && code <= CELL_WALL_CROSS) {
                int left = icon_attributes[code] & ATTR_CONNECT;
                for (int d : directions) {
                    int32_t nr = r, nc = c;
                    step(d, &nr, &nc);
                    if (line_marked(nr, nc)) left &= ~d;
                }
                CellCode now = left ? CELL_WALL_CROSS : 0;
                for (CellCode k = CELL_WALL_H; left && k <= CELL_WALL_TEE_URL; k++)
                    if ((icon_attributes[k] & ATTR_CONNECT) == left) {
                        now = k;
                        break;
                    }
                wall_layer[r][c] = now;
            } else if (code) {
                wall_layer[r][c] = 0;
            }
        }
}

int wall_delete(int ask) {
    if (!wall_layer) return 0;
    const int32_t row = cursor_row, col = cursor_col;
    int slot = 0, last = 0;
    bool changed = false;
    do {
        const int result = wall_trace(slot, ask);
        bool done = false;
        if (result > 0 && (!ask || message_box("Delete the wall indicated?", "VOZORAR2",
                                               BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES)) {
            wall_clear_marked();
            walls_changed = 1;
            data_changed = 1;
            project_modified = 1;
            changed = true;
            done = true;
        }
        sketch_marks_reset();
        if (ask) box_redraw();
        if (result >= 4 || result <= -4) last = 1;
        slot = done ? 0 : (result < 0 ? -result : result);
        cursor_row = row, cursor_col = col;
    } while (slot != 0);
    if (changed && ask) {
        sketch_walls_complete(0);
        if (sketch_zones_fill(0, 1) && model_repaint_hook) model_repaint_hook();
    }
    cursor_row = row, cursor_col = col;
    return last;
}

bool sketch_cell_marked(int32_t r, int32_t c) {
    return sketch_cell_on_grid(r, c) && color_layer[r][c] != (uint8_t)color_background;
}

void sketch_cell_mark(int32_t r, int32_t c, int16_t color) {
    if (!sketch_cell_on_grid(r, c)) return;
    color_layer[r][c] = (uint8_t)color;
    sketch_layers_touched_cell(0, r, c);
}

void sketch_box_add(int32_t r, int32_t c) {
    if (r < box_min_row) box_min_row = r;
    if (r > box_max_row) box_max_row = r;
    if (c < box_min_col) box_min_col = c;
    if (c > box_max_col) box_max_col = c;
}
