#include "zaroredaz/DelDraw.h"

#include <cstdio>
#include <vector>

#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "core/Utils.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "zaroredaz/CtrlDelete.h"
#include "zaroredaz/DuctDraw.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walldraw.h"
#include "zaroredaz/Walls.h"

int32_t outline_start_row = 0, outline_start_col = 0;
int32_t outline_closed = 0;
int16_t delete_wall = 0, delete_zone = 0, delete_path = 0, delete_duct = 0, delete_ahs = 0,
        delete_ahs_supply = 0, delete_ahs_return = 0, delete_annotation = 0, delete_occupant = 0,
        delete_control = 0, delete_source_sink = 0;
int32_t* deletion_levels = nullptr;
int32_t deletion_level_count = 0;
int32_t delete_box_first_row = 1, delete_box_first_col = 1, delete_box_last_row = 1, delete_box_last_col = 1;

namespace {

struct RetryCell {
    int32_t row, col;
};
// Cells deferred to the second pass of a level, newest first.
std::vector<RetryCell> retry_cells;

bool outline(int32_t r, int32_t c) { return sketch_cell_on_grid(r, c) && select_layer[r][c] == 1; }
bool filled(int32_t r, int32_t c) { return sketch_cell_on_grid(r, c) && select_layer[r][c] >= 2; }

void defer(int32_t row, int32_t col) { retry_cells.insert(retry_cells.begin(), RetryCell{row, col}); }

}  // namespace

void deletion_reset() {
    outline_start_row = outline_start_col = outline_closed = 0;
    delete_wall = delete_zone = delete_path = delete_duct = delete_ahs = delete_ahs_supply =
        delete_ahs_return = 0;
    delete_annotation = delete_occupant = delete_control = delete_source_sink = 0;
    deletion_levels = nullptr;
    deletion_level_count = 0;
    delete_box_first_row = delete_box_first_col = delete_box_last_row = delete_box_last_col = 1;
    retry_cells.clear();
}

void region_outline_start() {
    outline_start_row = cursor_row;
    outline_start_col = cursor_col;
    outline_closed = 0;
    box_min_row = box_max_row = cursor_row;
    box_min_col = box_max_col = cursor_col;
}

int region_track_mouse(int32_t prev_col, int32_t prev_row) {
    if (!color_layer) return 0;
    const int32_t dr = cursor_row - prev_row, dc = cursor_col - prev_col;
    if ((dr == 0) == (dc == 0) || dr < -1 || dr > 1 || dc < -1 || dc > 1) return 0;
    sketch_box_add(cursor_row, cursor_col);
    const int32_t r = cursor_row, c = cursor_col;
    bool refused = outline_closed != 0;
    if (!refused && !sketch_cell_marked(r, c)) {
        // Straight ahead, the two diagonals ahead, and the two cells beside.
        const int32_t ar = r + dr, ac = c + dc;
        const bool ahead_start = ar == outline_start_row && ac == outline_start_col;
        const bool ahead = sketch_cell_marked(ar, ac) || sketch_cell_marked(ar + dc, ac + dr) ||
                           sketch_cell_marked(ar - dc, ac - dr);
        const bool beside = sketch_cell_marked(r + dc, c + dr) || sketch_cell_marked(r - dc, c - dr);
        if (beside || (ahead && !ahead_start)) refused = true;
    }
    if (refused) {
        message_beep();
        cursor_row = prev_row;
        cursor_col = prev_col;
        return 1;
    }
    const bool from_start = prev_row == outline_start_row && prev_col == outline_start_col;
    if (!sketch_cell_marked(r, c) || from_start) {
        sketch_cell_mark(r, c, color_draw_line);
    } else if (r == outline_start_row && c == outline_start_col) {
        sketch_cell_mark(prev_row, prev_col, color_draw_line);
        outline_closed = 1;
    } else {
        sketch_cell_mark(prev_row, prev_col, color_background);
    }
    return 0;
}

int region_validate_outline() {
    if (!color_layer || !select_layer) return 1;
    sketch_layers_touched(0);
    int failed = 0;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) {
            if (!sketch_cell_marked(r, c)) continue;
            const int n = sketch_cell_marked(r - 1, c) + sketch_cell_marked(r, c + 1) +
                          sketch_cell_marked(r + 1, c) + sketch_cell_marked(r, c - 1);
            if (n < 2) {
                sketch_cell_mark(r, c, color_errors);
                failed = 1;
            }
        }
    if (failed) {
        ERR_REPORT(SEV_ERROR, "Invalid selection");
        return 1;
    }
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++)
            if (sketch_cell_marked(r, c)) select_layer[r][c] = 1;
    return 0;
}

int region_box_valid(int32_t first_row, int32_t first_col, int32_t last_row, int32_t last_col) {
    auto row_ok = [](int32_t r) { return r >= 1 && r <= grid_rows - 2; };
    auto col_ok = [](int32_t c) { return c >= 1 && c <= grid_cols - 2; };
    return row_ok(first_row) && row_ok(last_row) && col_ok(first_col) && col_ok(last_col);
}

void region_mark_box(int32_t first_row, int32_t first_col, int32_t last_row, int32_t last_col) {
    if (!select_layer) return;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) select_layer[r][c] = 0;
    if (!region_box_valid(first_row, first_col, last_row, last_col)) return;
    for (int32_t r = first_row; r <= last_row; r++)
        select_layer[r][first_col] = select_layer[r][last_col] = 1;
    for (int32_t c = first_col; c <= last_col; c++)
        select_layer[first_row][c] = select_layer[last_row][c] = 1;
}

int region_delete_cell(int32_t row, int32_t col, int pass, int walls_too) {
    if (!icon_layer || !sketch_cell_on_grid(row, col)) return 0;
    sketch_layers_touched(0);
    const int32_t saved_row = cursor_row, saved_col = cursor_col;
    cursor_row = row;
    cursor_col = col;
    int result = 0;
    const CellCode icon = icon_layer[row][col], duct = duct_layer[row][col], wall = wall_layer[row][col];
    const int32_t number = object_layer[row][col];
    if (delete_control && link_layer[row][col] > CELL_ACTUATOR_LEFT) {
        auto link = [](int32_t r, int32_t c) { return sketch_cell_on_grid(r, c) ? link_layer[r][c] : 0; };
        const bool fed = link(row, col - 1) == CELL_ACTUATOR_RIGHT || link(row, col + 1) == CELL_ACTUATOR_LEFT ||
                         link(row - 1, col) == CELL_ACTUATOR_DOWN || link(row + 1, col) == CELL_ACTUATOR_UP;
        if (!fed)
            ctrl_node_delete_at_cursor(0);
        else if (pass == 0)
            defer(row, col);
    }
    if (delete_zone && (icon_attributes[icon] & ATTR_ZONE)) {
        result = zone_delete_at_cursor(0);
    } else if (delete_duct && duct) {
        const uint16_t kind = icon_attributes[duct];
        if (number) {
            if (kind & ATTR_DUCT_SEGMENT) {
                duct_undefine_at_cursor(0);
                result = duct_delete_at_cursor(0);
            } else if (kind & ATTR_JUNCTION) {
                if (pass == 0) {
                    defer(row, col);
                } else {
                    junction_undefine_at_cursor(0);
                    result = duct_delete_at_cursor(0);
                }
            }
        } else if (pass == 0) {
            defer(row, col);
        } else {
            result = duct_delete_at_cursor(0);
        }
    } else if (delete_ahs_return && icon == CELL_AHS_RETURN) {
        result = ahs_terminal_delete_at_cursor(0);
    } else if (delete_ahs_supply && icon == CELL_AHS_SUPPLY) {
        result = ahs_terminal_delete_at_cursor(0);
    } else if (delete_ahs && icon == CELL_AHS) {
        if (pass == 0)
            defer(row, col);
        else
            result = ahs_delete_at_cursor(0);
    } else if (delete_path && icon >= CELL_PATH_SMALL && icon <= CELL_PATH_FAN_H_AMBIENT) {
        result = path_delete_at_cursor(0);
    } else if (delete_source_sink && icon == CELL_SOURCE) {
        result = css_delete_at_cursor(0);
    } else if (delete_wall && wall) {
        if ((wall >= CELL_WALL_RD && wall <= CELL_WALL_CROSS) || walls_too) {
            result = wall_delete(0);
            if (result && pass == 0) defer(row, col);
        }
    } else if (delete_occupant && icon == CELL_OCCUPANT) {
        result = exposure_delete_at_cursor(0);
    } else if (delete_annotation && icon == CELL_ANNOTATION) {
        result = annotation_delete_at_cursor(0);
    }
    cursor_row = saved_row;
    cursor_col = saved_col;
    return result;
}

int region_scan_fill(int32_t y0, int32_t x0, uint8_t mark_value, uint8_t** layer) {
    if (!layer || !sketch_cell_on_grid(y0, x0)) return 1;
    const uint8_t old = layer[y0][x0];
    if (old == mark_value || old == 1) return 0;
    int result = 0;
    // 1 the cell was filled; 0 it ends the scan.
    auto take = [&](int32_t y, int32_t x) {
        if (x < 0 || x >= grid_cols) return false;
        const uint8_t v = layer[y][x];
        if (v == 1 || v == mark_value) return false;
        if (v != old) {
            result = 1;
            return false;
        }
        region_delete_cell(y, x, 0, 0);
        layer[y][x] = mark_value;
        return true;
    };
    struct Span {
        int32_t row, left, right, step;
    };
    // The span stack grows as needed.
    std::vector<Span> stack;
    auto push = [&](int32_t y, int32_t l, int32_t r, int32_t dy) {
        if (y + dy >= 0 && y + dy < grid_rows) stack.push_back(Span{y, l, r, dy});
    };
    stack.reserve(256);
    push(y0, x0, x0, 1);
    push(y0 + 1, x0, x0, -1);
    while (result == 0 && !stack.empty()) {
        const Span s = stack.back();
        stack.pop_back();
        const int32_t y = s.row + s.step, x1 = s.left, x2 = s.right, dy = s.step;
        int32_t x = x1, l;
        while (take(y, x)) x--;
        if (result) break;
        bool skip = x >= x1;
        if (!skip) {
            l = x + 1;
            if (l < x1) push(y, l, x1 - 1, -dy);
            x = x1 + 1;
        }
        for (;;) {
            if (!skip) {
                while (take(y, x)) x++;
                if (result) break;
                push(y, l, x - 1, dy);
                if (x > x2 + 1) push(y, x2 + 1, x - 1, -dy);
            }
            skip = false;
            for (x++; x <= x2 && (x >= grid_cols || layer[y][x] != old); x++) {
            }
            l = x;
            if (x > x2) break;
        }
    }
    if (result) {
        if (color_layer) sketch_cell_mark(y0, x0, color_errors);
        layer[y0][x0] = mark_value;
    }
    return result;
}

void region_delete_outline(int32_t start_row, int32_t start_col) {
    if (!select_layer || !outline(start_row, start_col)) return;
    int32_t r = start_row, c = start_col;
    int dr = 0, dc = 1;
    const int64_t limit = 4 * (int64_t)grid_rows * grid_cols;
    for (int64_t n = 0; n < limit; n++) {
        bool straight = true;
        if (!outline(r + dr, c + dc)) {
            straight = false;
            if (dr == 0) {
                dc = 0;
                dr = outline(r - 1, c) ? -1 : 1;
            } else {
                dr = 0;
                dc = outline(r, c - 1) ? -1 : 1;
            }
            if (!outline(r + dr, c + dc)) return;
        }
        if (straight && !(r == start_row && c == start_col)) {
            const CellCode w = wall_layer[r][c];
            int32_t tr = -1, tc = -1;
            if (dr == 0) {
                if (w == 12 || w == 18 || w == 20 || w == 22) {
                    if (filled(r + 1, c))
                        tr = r + 1, tc = c;
                    else if (filled(r - 1, c))
                        tr = r - 1, tc = c;
                } else if (w == 14 || w == 15 || w == 19) {
                    tr = r + 1, tc = c;
                } else if (w == 16 || w == 17 || w == 21) {
                    tr = r - 1, tc = c;
                }
            } else {
                if (w == 11 || w == 19 || w == 21 || w == 22) {
                    if (filled(r, c + 1))
                        tr = r, tc = c + 1;
                    else if (filled(r, c - 1))
                        tr = r, tc = c - 1;
                } else if (w == 15 || w == 16 || w == 20) {
                    tr = r, tc = c - 1;
                } else if (w == 14 || w == 17 || w == 18) {
                    tr = r, tc = c + 1;
                }
            }
            if (tr >= 0 && filled(tr, tc)) region_delete_cell(tr, tc, 0, 1);
        }
        r += dr;
        c += dc;
        if (r == start_row && c == start_col) return;
    }
}

void region_delete_icons() {
    if (!select_layer || !level_current) return;
    Level* const remembered = level_current;
    uint8_t mark_value = 2;
    for (Level* level = level_highest; level; level = level->prev) {
        bool chosen = false;
        for (int32_t i = 0; i < deletion_level_count && deletion_levels; i++)
            if (level->number == level_count - deletion_levels[i]) chosen = true;
        if (!chosen) continue;
        if (level != level_current) level_set_current(level);
        int32_t first_row = -1, first_col = -1;
        for (int32_t r = 0; r < grid_rows && first_row < 0; r++)
            for (int32_t c = 0; c < grid_cols; c++)
                if (select_layer[r][c] == 1) {
                    first_row = r, first_col = c;
                    break;
                }
        if (first_row < 0) continue;
        retry_cells.clear();
        if (sketch_cell_on_grid(first_row + 1, first_col + 1) &&
            select_layer[first_row + 1][first_col + 1] != 1) {
            const float start = elapsed_seconds(0);
            region_scan_fill(first_row + 1, first_col + 1, mark_value, select_layer);
            if (log_file) {
                std::fprintf(log_file, "\nTime to delete from level %s: %.2f s", level->name,
                             (double)elapsed_seconds(start));
                std::fprintf(log_file, "\n\n");
                std::fflush(log_file);
            }
            mark_value = mark_value == 2 ? 3 : 2;
        }
        // Deferred cells in the order they were deferred last, newest first.
        const std::vector<RetryCell> cells = retry_cells;
        retry_cells.clear();
        for (const RetryCell& cell : cells) region_delete_cell(cell.row, cell.col, 1, 0);
        if (delete_wall) {
            region_delete_outline(first_row, first_col);
            sketch_walls_complete(0);
        }
        sketch_zones_clear();
        if (sketch_zones_fill(0, 1) && model_repaint_hook) model_repaint_hook();
        project_modified = 1;
    }
    if (level_current != remembered) level_set_current(remembered);
    retry_cells.clear();
}
