#include "zaroredaz/DuctDraw.h"

#include <cstdint>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

namespace {

const int directions[4] = {DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT};

void neighbour(int d, int32_t row, int32_t col, int32_t* r, int32_t* c) {
    *r = row + (d == DIR_DOWN) - (d == DIR_UP);
    *c = col + (d == DIR_RIGHT) - (d == DIR_LEFT);
}

int opposite(int d) {
    return d == DIR_UP ? DIR_DOWN : d == DIR_DOWN ? DIR_UP : d == DIR_LEFT ? DIR_RIGHT : DIR_LEFT;
}

bool has_duct(int32_t r, int32_t c) { return sketch_cell_on_grid(r, c) && duct_layer[r][c] != 0; }

bool has_duct_at(int d, int32_t row, int32_t col) {
    int32_t r, c;
    neighbour(d, row, col, &r, &c);
    return has_duct(r, c);
}

bool marked(int32_t r, int32_t c) {
    return color_layer && sketch_cell_on_grid(r, c) && color_layer[r][c] == (uint8_t)color_draw_line;
}

bool segment_icon(CellCode code) { return code >= CELL_SEGMENT_UP && code <= CELL_SEGMENT_LEFT; }

void marks_reset() {
    sketch_layers_touched(0);
    if (!color_layer) return;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) color_layer[r][c] = (uint8_t)color_background;
}

void repaint() {
    if (model_repaint_hook) model_repaint_hook();
}

bool lay_marked(int32_t r, int32_t c) {
    return sketch_cell_on_grid(r, c) && color_layer[r][c] != (uint8_t)color_background;
}

int bit_count(int mask) { return (mask & 1) + (mask >> 1 & 1) + (mask >> 2 & 1) + (mask >> 3 & 1); }

// The new duct code of a marked cell; 0 when the cell is refused. The first pass also refuses
// a run along an existing duct.
CellCode lay_code(int32_t r, int32_t c, bool first) {
    if (icon_layer[r][c]) return 0;
    static const CellCode table[16] = {162, 162, 162, 150, 162, 144, 147, 0,
                                       162, 149, 143, 0,   148, 0,   0,   151};
    int mask = 0;
    bool along = false;
    for (int d : directions) {
        int32_t nr, nc;
        neighbour(d, r, c, &nr, &nc);
        if (!lay_marked(nr, nc)) continue;
        mask |= d;
        if (duct_layer[nr][nc]) along = true;
    }
    const CellCode e = duct_layer[r][c];
    if (!e) return table[mask];
    if (first && along) return 0;
    for (int d : directions)
        if (has_duct_at(d, r, c)) mask |= d;
    const int i = bit_count(mask);
    const bool defined = object_layer[r][c] != 0;
    if (e == CELL_DUCT_H || e == CELL_DUCT_V) return i == 4 ? CELL_DUCT_CROSS : CELL_JUNCTION;
    if (e >= CELL_DUCT_RD && e <= CELL_DUCT_CROSS) return i == 4 ? 0 : CELL_JUNCTION;
    if (e >= CELL_JUNCTION && e <= CELL_JUNCTION_UPDOWN) return defined ? 0 : e;
    if (e >= CELL_TERMINAL && e <= CELL_TERMINAL_DOWN) {
        if (defined) return 0;
        return i > 1 ? (CellCode)(e - (CELL_TERMINAL - CELL_JUNCTION)) : e;
    }
    return 0;
}

}  // namespace

void duct_snap_start_cell() {
    cursor_col &= ~1;
    if (cursor_col < 2) cursor_col = 2;
    cursor_row &= ~1;
    if (cursor_row < 2) cursor_row = 2;
}

int duct_run_lay() {
    if (!duct_layer || !color_layer) return 1;
    sketch_layers_touched(0);
    int failed = 0;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++)
            if (lay_marked(r, c) && !lay_code(r, c, true)) {
                color_layer[r][c] = (uint8_t)color_errors;
                failed = 1;
            }
    if (failed) {
        message_beep();
        return 1;
    }
    project_modified = 1;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++)
            if (lay_marked(r, c)) duct_layer[r][c] = lay_code(r, c, false);
    return 0;
}

int duct_delete_check(int ask) {
    sketch_layers_touched(0);
    const int32_t row = cursor_row, col = cursor_col;
    if (!duct_layer || !color_layer || !has_duct(row, col)) return 1;
    int found[4];
    int n = 0, defined = 0;
    for (int d : directions) {
        int32_t r, c;
        neighbour(d, row, col, &r, &c);
        if (!has_duct(r, c)) continue;
        found[n++] = d;
        // A run cell of a defined segment carries its number.
        if (object_layer[r][c] != 0 || segment_icon(duct_layer[r][c])) defined++;
    }
    if (n > 2) {
        message_beep();
        return 1;
    }
    int result = defined > 1 ? 2 : 0;
    box_min_row = box_max_row = row;
    box_min_col = box_max_col = col;
    color_layer[row][col] = (uint8_t)color_draw_line;
    if (!(duct_layer[row][col] == CELL_JUNCTION && n == 2))
        for (int i = 0; i < n; i++)
            if (duct_run_walk(found[i], duct_layer, object_layer, row, col, -1) != 0) result = 1;
    if (ask) repaint();
    if (result == 1) ERR_REPORT(SEV_WARNING, "Junctions at both ends must be undefined before deletion");
    if (result == 2)
        ERR_REPORT(SEV_WARNING, "A junction cannot be deleted with more than one connected segment defined.");
    return result;
}

void duct_run_remove() {
    sketch_layers_touched(0);
    bool walk = false;
    int32_t walk_row = 0, walk_col = 0;
    int walk_dir = 0;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) {
            if (!marked(r, c)) continue;
            const CellCode code = duct_layer[r][c];
            if (code >= CELL_JUNCTION && code <= CELL_TERMINAL_DOWN) {
                int k = 0, j = 0, mask = 0;
                int32_t start_row = 0, start_col = 0;
                int start_dir = 0;
                for (int d : directions) {
                    int32_t nr, nc;
                    neighbour(d, r, c, &nr, &nc);
                    if (marked(nr, nc)) {
                        k++;
                    } else if (has_duct(nr, nc)) {
                        j++;
                        mask |= d;
                        if (object_layer[nr][nc] != 0) {
                            start_row = nr, start_col = nc;
                            start_dir = opposite(d);
                        }
                    }
                }
                if (code == CELL_JUNCTION) {
                    if (k == 1) {
                        if (j == 1) duct_layer[r][c] = CELL_TERMINAL;
                    } else if (k == 0) {
                        // The junction itself goes: the runs on both sides become one.
                        CellCode piece = CELL_DUCT_CROSS;
                        for (CellCode p = CELL_DUCT_H; p <= CELL_DUCT_UR; p++)
                            if ((icon_attributes[p] & ATTR_CONNECT) == mask) {
                                piece = p;
                                break;
                            }
                        duct_layer[r][c] = piece;
                        object_layer[r][c] = 0;
                        // The defined run, when there is one, takes the joined cells.
                        if (start_dir) {
                            walk = true;
                            walk_row = start_row, walk_col = start_col;
                            walk_dir = start_dir;
                        }
                    } else {
                        ERR_REPORT(SEV_ERROR, "Impossible configuration");
                    }
                } else if (code == CELL_JUNCTION_UP || code == CELL_JUNCTION_DOWN) {
                    if (k == 1) duct_layer[r][c] = code == CELL_JUNCTION_UP ? CELL_TERMINAL_UP : CELL_TERMINAL_DOWN;
                } else {
                    duct_layer[r][c] = 0;
                    object_layer[r][c] = 0;
                }
            } else if (icon_attributes[code] & ATTR_CONNECT) {
                if (code == CELL_DUCT_CROSS && (marked(r, c + 1) || marked(r, c - 1))) {
                    // The crossing run stays, with its own number.
                    duct_layer[r][c] = CELL_DUCT_V;
                    object_layer[r][c] = sketch_cell_on_grid(r - 1, c) ? object_layer[r - 1][c] : 0;
                } else if (code == CELL_DUCT_CROSS && (marked(r + 1, c) || marked(r - 1, c))) {
                    duct_layer[r][c] = CELL_DUCT_H;
                    object_layer[r][c] = sketch_cell_on_grid(r, c - 1) ? object_layer[r][c - 1] : 0;
                } else {
                    duct_layer[r][c] = 0;
                    object_layer[r][c] = 0;
                }
            }
        }
    if (walk)
        duct_run_walk(walk_dir, duct_layer, object_layer, walk_row, walk_col, object_layer[walk_row][walk_col]);
}

int duct_delete_at_cursor(int ask) {
    if (ask) repaint();
    int removed = 0;
    if (duct_delete_check(ask) == 0 &&
        (!ask || message_box("Delete the duct indicated?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) ==
                     ANSWER_YES)) {
        duct_run_remove();
        project_modified = 1;
        removed = 1;
    }
    marks_reset();
    if (ask) repaint();
    return removed;
}
