#include "zaroredaz/CtrlDraw.h"

#include <algorithm>

#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walldraw.h"
#include "zaroredaz/Walls.h"

namespace {

const int directions[4] = {DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT};

int opposite(int d) {
    switch (d) {
        case DIR_UP:
            return DIR_DOWN;
        case DIR_RIGHT:
            return DIR_LEFT;
        case DIR_DOWN:
            return DIR_UP;
        default:
            return DIR_RIGHT;
    }
}

void move(int d, int32_t* r, int32_t* c) {
    *r += (d == DIR_DOWN) - (d == DIR_UP);
    *c += (d == DIR_RIGHT) - (d == DIR_LEFT);
}

CellCode link_at(int32_t r, int32_t c) { return sketch_cell_on_grid(r, c) ? link_layer[r][c] : 0; }

bool is_node(CellCode code) { return code >= CELL_CONTROL_NODE && code <= CELL_SUBNODE_IN; }
bool is_arrow(CellCode code) { return code >= CELL_ACTUATOR_UP && code <= CELL_ACTUATOR_LEFT; }
bool is_sensor(CellCode code) { return code >= CELL_SENSOR_UP && code <= CELL_SENSOR_LEFT; }

// The direction an arrow points in (at its target).
int arrow_direction(CellCode code) { return directions[code - CELL_ACTUATOR_UP]; }

void paint(int32_t r, int32_t c, int16_t color) {
    if (color_layer && sketch_cell_on_grid(r, c)) {
        color_layer[r][c] = (uint8_t)color;
        sketch_layers_touched_cell(0, r, c);
    }
}

bool marked(int32_t r, int32_t c) {
    return color_layer && sketch_cell_on_grid(r, c) && color_layer[r][c] == (uint8_t)color_draw_line;
}

void box_redraw() {
    if (wall_box_redraw_hook) wall_box_redraw_hook();
}

// The number links leaving the node cell carry: a super node's links carry its output sub-node.
int32_t leaving_number(CellCode code, int32_t n) {
    if (code != CELL_SUPER_NODE || n <= 0 || super_node_mode != 0) return n;
    ControlNode* node = model_list_at(control_list, n);
    if (!node || node->kind != CTRL_SUP || !node->data) return n;
    auto* sup = static_cast<ControlSuperNodeData*>(node->data);
    return sup->output_member && sup->output_member->number > 0 ? sup->output_member->number : n;
}

}  // namespace

int ctrl_link_step(int direction, int32_t* row, int32_t* col) {
    const int32_t r = *row, c = *col;
    const int next = sketch_line_step(direction, link_layer, row, col);
    if (*row == r && *col == c) return 0;
    return next;
}

void ctrl_link_trace(int direction, int32_t row, int32_t col, int32_t node) {
    if (!link_layer || !link_data_layer) return;
    int32_t r = row, c = col;
    bool moved = false;
    // A ring of link cells without an end stops after as many steps as the grid has cells.
    for (int32_t guard = grid_rows * grid_cols; direction != 0 && guard > 0; guard--) {
        const int32_t pr = r, pc = c;
        const int next = ctrl_link_step(direction, &r, &c);
        if (r == pr && c == pc) break;
        // A broken link ends before an empty cell; numbering never runs into a node or sensor.
        if (!link_layer[r][c] || (node >= 0 && link_layer[r][c] > CELL_ACTUATOR_LEFT)) {
            r = pr, c = pc;
            break;
        }
        moved = true;
        if (link_layer[r][c] != CELL_LINK_CROSS) direction = next;
        if (node >= 0) {
            link_data_layer[r][c] = node;
            paint(r, c, color_background);
        } else {
            paint(r, c, color_draw_line);
        }
    }
    if (!moved) return;
    const CellCode last = link_layer[r][c];
    if (node >= 0) {
        if (!is_arrow(last)) {
            ERR_REPORT(SEV_WARNING, "Not at actuator");
            return;
        }
        // The target is linked through the arrow, found from the target's side.
        const int d = arrow_direction(last);
        int32_t tr = r, tc = c;
        move(d, &tr, &tc);
        control_link_actuator(opposite(d), tr, tc);
        return;
    }
    if (is_arrow(last)) {
        move(arrow_direction(last), &r, &c);
        if (!sketch_cell_on_grid(r, c)) return;
        sketch_box_add(r, c);
    }
    const CellCode end = link_layer[r][c];
    if (end >= CELL_CONTROL_NODE && end <= CELL_SUBNODE_OUT) {
        const bool alone = link_data_layer[r][c] == 0 && ctrl_node_link_count(r, c) == 1;
        paint(r, c, alone ? color_draw_line : color_background);
    }
}

void ctrl_node_trace_links(int32_t row, int32_t col, int32_t node) {
    const CellCode code = link_at(row, col);
    if (is_sensor(code)) {
        static const int away[4] = {DIR_DOWN, DIR_LEFT, DIR_UP, DIR_RIGHT};
        ctrl_link_trace(away[code - CELL_SENSOR_UP], row, col, node);
        return;
    }
    if (!is_node(code)) return;
    // A link leaves by its first cell, or (in a written file) by its arrow right beside the node.
    const CellCode up = link_at(row - 1, col), right = link_at(row, col + 1), down = link_at(row + 1, col),
                   left = link_at(row, col - 1);
    if (up == CELL_LINK_V || up == CELL_ACTUATOR_UP) ctrl_link_trace(DIR_UP, row, col, node);
    if (right == CELL_LINK_H_KEY || right == CELL_ACTUATOR_RIGHT) ctrl_link_trace(DIR_RIGHT, row, col, node);
    if (down == CELL_LINK_V_KEY || down == CELL_ACTUATOR_DOWN) ctrl_link_trace(DIR_DOWN, row, col, node);
    if (left == CELL_LINK_H || left == CELL_ACTUATOR_LEFT) ctrl_link_trace(DIR_LEFT, row, col, node);
}

void ctrl_links_retrace() {
    if (!link_layer || !link_data_layer) return;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) {
            const CellCode code = link_layer[r][c];
            const int32_t n = link_data_layer[r][c];
            if (code > CELL_ACTUATOR_LEFT && n != 0) ctrl_node_trace_links(r, c, leaving_number(code, n));
        }
}

void (*ctrl_links_retrace_hook)() = ctrl_links_retrace;

int ctrl_node_link_count(int32_t row, int32_t col) {
    const CellCode code = link_at(row, col);
    if (is_sensor(code)) return 1;
    if (!is_node(code)) return 0;
    int count = 0;
    const CellCode up = link_at(row - 1, col), right = link_at(row, col + 1), down = link_at(row + 1, col),
                   left = link_at(row, col - 1);
    // Links leaving (as ctrl_node_trace_links follows them) and arrows arriving.
    if (up == CELL_LINK_V || up == CELL_ACTUATOR_UP || up == CELL_ACTUATOR_DOWN) count++;
    if (right == CELL_LINK_H_KEY || right == CELL_ACTUATOR_RIGHT || right == CELL_ACTUATOR_LEFT) count++;
    if (down == CELL_LINK_V_KEY || down == CELL_ACTUATOR_DOWN || down == CELL_ACTUATOR_UP) count++;
    if (left == CELL_LINK_H || left == CELL_ACTUATOR_LEFT || left == CELL_ACTUATOR_RIGHT) count++;
    return count;
}

int ctrl_link_highlight(int32_t row, int32_t col, int redraw) {
    const CellCode code = link_at(row, col);
    int ways = icon_attributes[code] & ATTR_CONNECT;
    if (is_arrow(code)) {
        const int d = arrow_direction(code);
        int32_t tr = row, tc = col;
        move(d, &tr, &tc);
        if (is_node(link_at(tr, tc))) ways |= d;
    }
    int count = 0;
    for (int d : directions)
        if (ways & d) count++;
    if (count > 2) {
        message_beep();
        return 0;
    }
    paint(row, col, color_draw_line);
    sketch_box_add(row, col);
    for (int d : directions)
        if (ways & d) ctrl_link_trace(d, row, col, -1);
    if (redraw) box_redraw();
    return 1;
}

void ctrl_node_highlight(int32_t row, int32_t col, int arriving, int redraw) {
    struct Side {
        int dr, dc, d;
        CellCode leaving[3];
        CellCode arrow_in;
    };
    static const Side sides[4] = {
        {-1, 0, DIR_UP, {CELL_LINK_V_KEY, CELL_LINK_V, CELL_ACTUATOR_UP}, CELL_ACTUATOR_DOWN},
        {0, 1, DIR_RIGHT, {CELL_LINK_H_KEY, CELL_LINK_H, CELL_ACTUATOR_RIGHT}, CELL_ACTUATOR_LEFT},
        {1, 0, DIR_DOWN, {CELL_LINK_V_KEY, CELL_LINK_V, CELL_ACTUATOR_DOWN}, CELL_ACTUATOR_UP},
        {0, -1, DIR_LEFT, {CELL_LINK_H_KEY, CELL_LINK_H, CELL_ACTUATOR_LEFT}, CELL_ACTUATOR_RIGHT},
    };
    sketch_box_add(row, col);
    for (const Side& s : sides) {
        const CellCode next = link_at(row + s.dr, col + s.dc);
        if (next == s.leaving[0] || next == s.leaving[1] || next == s.leaving[2])
            ctrl_link_trace(s.d, row, col, -1);
        else if (arriving && next == s.arrow_in)
            ctrl_link_highlight(row + s.dr, col + s.dc, 0);
    }
    cursor_row = row;
    cursor_col = col;
    paint(row, col, color_draw_line);
    if (redraw) box_redraw();
}

// ---- drawing and laying ----

void ctrl_link_track_mouse(int32_t prev_col, int32_t prev_row) {
    const int32_t dr = cursor_row - prev_row, dc = cursor_col - prev_col;
    if ((dr == 0) == (dc == 0) || dr * dr + dc * dc != 1 || !color_layer) return;
    sketch_box_add(cursor_row, cursor_col);
    if (!marked(cursor_row, cursor_col)) {
        // Straight on and the two diagonals ahead.
        const int32_t ar = cursor_row + dr, ac = cursor_col + dc;
        const bool touches = marked(ar, ac) || marked(ar + dc, ac + dr) || marked(ar - dc, ac - dr);
        if (touches) {
            message_beep();
            const int32_t refused_row = cursor_row, refused_col = cursor_col;
            cursor_row = prev_row;
            cursor_col = prev_col;
            wall_step_redraw(refused_row, refused_col);
            return;
        }
        paint(cursor_row, cursor_col, color_draw_line);
    } else {
        paint(prev_row, prev_col, color_background);
    }
    wall_step_redraw(prev_row, prev_col);
}

namespace {

enum LinkEnd { END_NODE, END_ICON, END_NEW };

// Neighbour masks (1 up, 2 right, 4 down, 8 left): inputs allowed, and the run code of a path
// cell (0..3 an end of the path towards up, right, down, left; 4 an invalid shape).
const uint8_t one_input_allowed[16] = {0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t two_inputs_allowed[16] = {0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0};
const uint8_t run_codes[16] = {4, 0, 1, 175, 2, 169, 172, 4, 3, 174, 168, 4, 173, 4, 4, 4};

bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool sensed_icon(CellCode i) {
    return in_range(i, CELL_ZONE, CELL_AMBIENT) || in_range(i, CELL_PATH_SMALL, CELL_PATH_LARGE) ||
           in_range(i, CELL_PATH_TWOWAY_LARGE, CELL_PATH_FAN_H_AMBIENT) ||
           in_range(i, CELL_AHS_SUPPLY, CELL_OCCUPANT);
}

bool actuated_icon(CellCode i) {
    return i == CELL_ZONE || in_range(i, CELL_PATH_SMALL, CELL_PATH_LARGE) ||
           in_range(i, CELL_PATH_TWOWAY_LARGE, CELL_PATH_FAN_H_AMBIENT) || in_range(i, CELL_AHS_SUPPLY, CELL_AHS) ||
           i == CELL_SOURCE;
}

// The offending cell shown in the error colour while the refusal's box is up.
int refuse_at(int32_t r, int32_t c, const char* text) {
    paint(r, c, color_errors);
    box_redraw();
    error_report(SEV_ERROR, __FILE__, __LINE__, text, "");
    return 1;
}

// The direction from (r, c) to its one marked neighbour, or 0.
int path_neighbour(int32_t r, int32_t c) {
    static const int order[4] = {DIR_DOWN, DIR_UP, DIR_RIGHT, DIR_LEFT};
    for (int d : order) {
        int32_t nr = r, nc = c;
        move(d, &nr, &nc);
        if (marked(nr, nc)) return d;
    }
    return 0;
}

int marked_mask(int32_t r, int32_t c) {
    int mask = 0;
    for (int d : directions) {
        int32_t nr = r, nc = c;
        move(d, &nr, &nc);
        if (marked(nr, nc)) mask |= d;
    }
    return mask;
}

int mask_index(int d) { return d == DIR_UP ? 0 : d == DIR_RIGHT ? 1 : d == DIR_DOWN ? 2 : 3; }

bool dwc_duct(int32_t r, int32_t c) {
    DuctSegment* d = model_list_at(duct_list, object_layer[r][c]);
    return d && d->element && d->element->type == FE_DCT_DWC;
}

}  // namespace

int ctrl_link_lay(int32_t start_row, int32_t start_col, int32_t end_row, int32_t end_col) {
    if (!color_layer || !link_layer) return 1;
    const int32_t r0 = std::max<int32_t>(box_min_row, 0), r1 = std::min<int32_t>(box_max_row, grid_rows - 1);
    const int32_t c0 = std::max<int32_t>(box_min_col, 0), c1 = std::min<int32_t>(box_max_col, grid_cols - 1);
    // 1. Error cells beside the path join it again.
    int count = 0;
    for (int32_t r = r0; r <= r1; r++)
        for (int32_t c = c0; c <= c1; c++)
            if (color_layer[r][c] == (uint8_t)color_errors && marked_mask(r, c)) paint(r, c, color_draw_line);
    for (int32_t r = r0; r <= r1; r++)
        for (int32_t c = c0; c <= c1; c++)
            if (marked(r, c)) count++;
    if (count == 2 || count == 3) {
        message_beep();
        ERR_REPORT(SEV_ERROR, "Need longer link to show link icons");
        return 1;
    }

    // 2. The start.
    LinkEnd start;
    const CellCode sl = link_layer[start_row][start_col], sd = duct_layer[start_row][start_col],
                   si = icon_layer[start_row][start_col];
    if (sl)
        start = END_NODE;
    else if (sd)
        start = END_ICON;
    else if (si)
        start = END_ICON;
    else
        start = END_NEW;
    if ((sl && !is_node(sl)) || (!sl && sd && !in_range(sd, CELL_SEGMENT_UP, CELL_TERMINAL_DOWN)) ||
        (!sl && !sd && si && !sensed_icon(si)) || (start == END_NEW && wall_layer[start_row][start_col]))
        return refuse_at(start_row, start_col, "Invalid control position");

    // 3. The path cell next to the start.
    const int start_dir = path_neighbour(start_row, start_col);
    int32_t sr = start_row, sc = start_col;
    move(start_dir, &sr, &sc);
    if (start_dir && link_layer[sr][sc] && !in_range(link_layer[sr][sc], CELL_SENSOR_UP, CELL_SUBNODE_IN))
        return refuse_at(sr, sc, "Invalid control position");

    // 4. The end: the sides a link arrives by.
    int mask = 0;
    static const CellCode arrows_at[4] = {CELL_ACTUATOR_DOWN, CELL_ACTUATOR_LEFT, CELL_ACTUATOR_UP,
                                          CELL_ACTUATOR_RIGHT};
    for (int k = 0; k < 4; k++) {
        int32_t nr = end_row, nc = end_col;
        move(directions[k], &nr, &nc);
        if (marked(nr, nc) || link_at(nr, nc) == arrows_at[k]) mask |= directions[k];
    }
    LinkEnd end;
    bool end_ok;
    const CellCode el = link_layer[end_row][end_col], ed = duct_layer[end_row][end_col],
                   ei = icon_layer[end_row][end_col];
    if (el) {
        end = END_NODE;
        end_ok = false;
        const int32_t n = link_data_layer[end_row][end_col];
        if (is_node(el) && n > 0) {
            ControlNode* node = model_list_at(control_list_current(), n);
            const int inputs = node ? node->n : 0;
            end_ok = (inputs == 1 && one_input_allowed[mask]) || (inputs == 2 && two_inputs_allowed[mask]) ||
                     inputs >= 3;
        } else if (el == CELL_CONTROL_NODE) {
            end_ok = two_inputs_allowed[mask];
        } else if (el == CELL_PHANTOM_NODE) {
            end_ok = one_input_allowed[mask];
        }
    } else if (ed) {
        end = END_ICON;
        end_ok = in_range(ed, CELL_SEGMENT_UP, CELL_TERMINAL_DOWN) && one_input_allowed[mask];
        if (end_ok && in_range(ed, CELL_SEGMENT_UP, CELL_SEGMENT_LEFT) && dwc_duct(end_row, end_col)) {
            paint(end_row, end_col, color_errors);
            box_redraw();
            ERR_REPORT(SEV_ERROR, " DWC duct may not be controlled");
            return 1;
        }
    } else if (ei) {
        end = END_ICON;
        end_ok = actuated_icon(ei) && one_input_allowed[mask];
    } else {
        end = END_NEW;
        end_ok = !wall_layer[end_row][end_col];
    }
    if (!end_ok) return refuse_at(end_row, end_col, "Invalid control position");

    // 5, 6. The two ends.
    if (start == END_ICON && end == END_ICON) {
        paint(start_row, start_col, color_errors);
        return refuse_at(end_row, end_col, "May not link two non-control icons");
    }
    if (start_row == end_row && start_col == end_col) {
        if (start == END_NEW && end == END_NEW) {
            link_layer[start_row][start_col] = CELL_CONTROL_NODE;
            link_data_layer[start_row][start_col] = 0;
            sketch_layers_touched_cell(0, start_row, start_col);
            project_modified = 1;
            return 0;
        }
        message_beep();
        return 1;
    }

    // 7. The path cell next to the end.
    const int end_dir = path_neighbour(end_row, end_col);
    int32_t er = end_row, ec = end_col;
    move(end_dir, &er, &ec);
    if (end_dir && link_layer[er][ec] && !in_range(link_layer[er][ec], CELL_SENSOR_UP, CELL_SUBNODE_IN))
        return refuse_at(er, ec, "Invalid control position");

    // 8. Straight for two cells at each end.
    int32_t r2 = sr, c2 = sc;
    move(start_dir, &r2, &c2);
    if (!marked(r2, c2)) return refuse_at(sr, sc, "Link may not turn next to sensed icon");
    r2 = er, c2 = ec;
    move(end_dir, &r2, &c2);
    if (!marked(r2, c2)) return refuse_at(er, ec, "Link may not turn next to terminal icon");

    // 9. A checking pass, then the writing pass.
    for (int pass = 0; pass < 2; pass++) {
        bool invalid = false;
        for (int32_t r = r0; r <= r1; r++)
            for (int32_t c = c0; c <= c1; c++) {
                if (!marked(r, c)) continue;
                const bool at_start = r == start_row && c == start_col, at_end = r == end_row && c == end_col;
                const int code = run_codes[marked_mask(r, c)];
                if (code < 4) {
                    if (!at_start && !at_end) {
                        paint(r, c, color_errors);
                        invalid = true;
                    }
                    continue;
                }
                if (code == 4 || at_start || at_end) {
                    paint(r, c, color_errors);
                    invalid = true;
                    continue;
                }
                const CellCode here = link_layer[r][c];
                const bool crossing = (here == CELL_LINK_H && code == CELL_LINK_V) ||
                                      (here == CELL_LINK_V && code == CELL_LINK_H);
                if (here && !crossing) {
                    paint(r, c, color_errors);
                    invalid = true;
                    continue;
                }
                if (pass == 0) continue;
                if (crossing) {
                    // The crossed link's number stays until a trace writes the new one.
                    link_layer[r][c] = CELL_LINK_CROSS;
                } else {
                    link_layer[r][c] = (CellCode)code;
                }
                sketch_layers_touched_cell(0, r, c);
            }
        if (pass == 0 && invalid) {
            message_beep();
            box_redraw();
            ERR_REPORT(SEV_ERROR, "Invalid control position(s)");
            return 1;
        }
    }
    // The two ends and the cells beside them.
    static const CellCode leaving[4] = {CELL_LINK_V, CELL_LINK_H_KEY, CELL_LINK_V_KEY, CELL_LINK_H};
    static const CellCode glyphs[4] = {CELL_SENSOR_DOWN, CELL_SENSOR_LEFT, CELL_SENSOR_UP, CELL_SENSOR_RIGHT};
    static const CellCode arrows[4] = {CELL_ACTUATOR_DOWN, CELL_ACTUATOR_LEFT, CELL_ACTUATOR_UP,
                                       CELL_ACTUATOR_RIGHT};
    if (start == END_NEW) link_layer[start_row][start_col] = CELL_CONTROL_NODE;
    link_layer[sr][sc] = start == END_ICON ? glyphs[mask_index(start_dir)] : leaving[mask_index(start_dir)];
    link_data_layer[sr][sc] = 0;
    if (end == END_NEW) link_layer[end_row][end_col] = CELL_CONTROL_NODE;
    link_layer[er][ec] = arrows[mask_index(end_dir)];
    link_data_layer[er][ec] = 0;
    sketch_layers_touched(0);

    // 10. A defined start numbers the new link and connects its target.
    if (start == END_NODE && link_data_layer[start_row][start_col] > 0)
        ctrl_node_trace_links(start_row, start_col, leaving_number(sl, link_data_layer[start_row][start_col]));
    project_modified = 1;
    return 0;
}
