#include "zaroredaz/CtrlDelete.h"

#include <algorithm>
#include <cstdio>

#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walldraw.h"
#include "zaroredaz/Walls.h"

namespace {

bool highlighted(int32_t r, int32_t c) {
    return sketch_cell_on_grid(r, c) && color_layer[r][c] == (uint8_t)color_draw_line;
}

bool ask_yes(const char* text) {
    return message_box(text, "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES;
}

// The box becomes the cursor cell.
void box_to_cursor() {
    box_min_row = box_max_row = cursor_row;
    box_min_col = box_max_col = cursor_col;
}

void box_redraw() {
    if (wall_box_redraw_hook) wall_box_redraw_hook();
}

ControlNode* node_of(int32_t n) { return n > 0 ? model_list_at(control_list_current(), n) : nullptr; }

// Drops input f from the list of a list-input node.
void list_input_drop(ControlNode* node, const ControlNode* f) {
    if (!node || !f || node->kind < CTRL_SUM || node->kind > CTRL_MIN || !node->data) return;
    auto* in = static_cast<ControlInputList*>(node->data);
    if (!in->items) return;
    int32_t kept = 0;
    for (int32_t k = 0; k < in->count; k++)
        if (in->items[k] != f) in->items[kept++] = in->items[k];
    for (int32_t k = kept; k < in->count; k++) in->items[k] = nullptr;
    in->count = kept;
}

// The arrow's target loses what the arrow gave it.
void arrow_unlink(int32_t r, int32_t c) {
    static const int dr[4] = {-1, 0, 1, 0}, dc[4] = {0, 1, 0, -1}, back[4] = {4, 8, 1, 2};
    const int k = link_layer[r][c] - CELL_ACTUATOR_UP;
    const int32_t tr = r + dr[k], tc = c + dc[k];
    const int32_t feed = link_data_layer[r][c];
    link_data_layer[r][c] = 0;
    if (!sketch_cell_on_grid(tr, tc)) return;
    if (link_layer[tr][tc] >= CELL_CONTROL_NODE && link_layer[tr][tc] <= CELL_SUBNODE_IN)
        list_input_drop(node_of(link_data_layer[tr][tc]), node_of(feed));
    control_link_actuator(back[k], tr, tc);
}

// A cell left without its link: erased, or kept without a number.
void cell_clear(int32_t r, int32_t c, int erase) {
    if (erase) link_layer[r][c] = 0;
    link_data_layer[r][c] = 0;
}

void node_cell_clear(int32_t r, int32_t c, int erase) {
    link_layer[r][c] = CELL_CONTROL_NODE;
    cell_clear(r, c, erase);
}

// The node's record goes to its free list.
void node_release(int32_t n) {
    if (!node_of(n)) return;
    control_node_free(n);
    data_changed = 1;
}

}  // namespace

void ctrl_delete_highlighted(int erase) {
    if (!link_layer || !color_layer) return;
    sketch_layers_touched(0);
    const int32_t r0 = std::max(box_min_row, 0), r1 = std::min(box_max_row, grid_rows - 1);
    const int32_t c0 = std::max(box_min_col, 0), c1 = std::min(box_max_col, grid_cols - 1);
    for (int32_t r = r0; r <= r1; r++)
        for (int32_t c = c0; c <= c1; c++) {
            const CellCode code = link_layer[r][c];
            if (highlighted(r, c) && code >= CELL_ACTUATOR_UP && code <= CELL_ACTUATOR_LEFT) arrow_unlink(r, c);
        }
    for (int32_t r = r0; r <= r1; r++)
        for (int32_t c = c0; c <= c1; c++) {
            if (!highlighted(r, c)) continue;
            const CellCode code = link_layer[r][c];
            const int32_t n = link_data_layer[r][c];
            if (code == CELL_LINK_CROSS) {
                // The link that is not highlighted stays.
                if (highlighted(r, c + 1)) {
                    if (erase) link_layer[r][c] = CELL_LINK_V;
                    link_data_layer[r][c] = sketch_cell_on_grid(r + 1, c) ? link_data_layer[r + 1][c] : 0;
                } else {
                    if (erase) link_layer[r][c] = CELL_LINK_H;
                    link_data_layer[r][c] = sketch_cell_on_grid(r, c + 1) ? link_data_layer[r][c + 1] : 0;
                }
            } else if (code >= CELL_ACTUATOR_UP && code <= CELL_ACTUATOR_LEFT) {
                cell_clear(r, c, erase);
            } else if (code == CELL_PHANTOM_NODE) {
                if (ControlNode* shown = model_list_at(control_list, n))
                    if (shown->phantom_count > 0) shown->phantom_count--;
                node_cell_clear(r, c, erase);
            } else if (code == CELL_SUPER_NODE) {
                if (n > 0) ctrl_super_node_free(n);
                node_cell_clear(r, c, erase);
            } else if (code >= CELL_SENSOR_UP && code <= CELL_SUBNODE_IN) {
                if (n > 0) node_release(n);
                node_cell_clear(r, c, erase);
            } else if (code >= CELL_LINK_H && code <= CELL_LINK_UR) {
                cell_clear(r, c, erase);
            }
        }
    project_modified = 1;
}

int ctrl_node_undefine_phantoms(int32_t node, int ask) {
    if (ask) {
        char text[256];
        std::snprintf(text, sizeof text, "%s  %s  \n\n%s\n\n%s", "This node is referenced by phantom nodes.",
                      "They must be undefined before this node can be deleted.",
                      ">> Do you wish to undefine the phantom nodes? <<",
                      "(Clicking No will result in nothing changing.)");
        if (!ask_yes(text)) return 1;
    }
    const int32_t row = cursor_row, col = cursor_col;
    if (link_layer)
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++) {
                if (link_layer[r][c] != CELL_PHANTOM_NODE || link_data_layer[r][c] != node) continue;
                box_min_row = box_max_row = r;
                box_min_col = box_max_col = c;
                ctrl_node_highlight(r, c, 0, 0);
                ctrl_delete_highlighted(0);
                sketch_marks_reset();
            }
    cursor_row = row;
    cursor_col = col;
    ControlNode* target = model_list_at(control_list, node);
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        if (lv == level_current) continue;
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            if (icon->number != node) continue;
            if (icon->code == CELL_PHANTOM_NODE) {
                icon->code = CELL_CONTROL_NODE;
                icon->number = 0;
                if (target && target->phantom_count > 0) target->phantom_count--;
                project_modified = 1;
            } else if (icon->code == CELL_LINK_H_KEY || icon->code == CELL_LINK_V_KEY ||
                       (icon->code >= CELL_ACTUATOR_UP && icon->code <= CELL_ACTUATOR_LEFT)) {
                icon->number = 0;
            }
        }
    }
    for (int32_t i = 1; i <= control_node_count; i++) {
        ControlNode* sph = model_list_at(control_list, i);
        if (!sph || sph->kind != CTRL_SPH || !target || sph->input1 != target) continue;
        sph->input1 = nullptr;
        if (target->phantom_count > 0) target->phantom_count--;
    }
    box_redraw();
    return 0;
}

void ctrl_node_delete_marked(int ask) {
    box_to_cursor();
    const int32_t row = cursor_row, col = cursor_col;
    if (link_data_layer[row][col] > 0) {
        ctrl_node_highlight(row, col, 0, 1);
        if (ask) {
            const int answer = message_box("Do you want to undefine the nodes and links indicated on the ZaroreDaz?",
                                           "VOZORAR2", BOX_YESNOCANCEL | BOX_ICONQUESTION);
            if (answer == ANSWER_YES) ctrl_delete_highlighted(0);
            if (answer != ANSWER_NO) {
                sketch_marks_reset();
                cursor_row = row, cursor_col = col;
                box_redraw();
                return;
            }
        }
    }
    ctrl_node_highlight(row, col, 1, 1);
    if (!ask || ask_yes("Delete control node and links indicated?")) ctrl_delete_highlighted(1);
    sketch_marks_reset();
    cursor_row = row, cursor_col = col;
    box_redraw();
}

void ctrl_link_delete_marked(int ask) {
    box_to_cursor();
    const int32_t row = cursor_row, col = cursor_col;
    if (ctrl_link_highlight(row, col, 1) && (!ask || ask_yes("Delete this control link?")))
        ctrl_delete_highlighted(1);
    sketch_marks_reset();
    cursor_row = row, cursor_col = col;
    box_redraw();
}

void ctrl_node_delete_at_cursor(int ask) {
    if (!link_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return;
    if (super_node_mode == 1) {
        ERR_REPORT(SEV_NOTE, "You can not delete sub-nodes of a Super Node.");
        return;
    }
    const CellCode code = link_layer[cursor_row][cursor_col];
    const int32_t n = link_data_layer[cursor_row][cursor_col];
    ControlNode* node = super_node_mode == 0 ? model_list_at(control_list, n) : nullptr;
    if (code == CELL_CONTROL_NODE && node && node->phantom_count > 0) {
        if (ctrl_node_undefine_phantoms(n, ask)) return;
    } else if (code == CELL_SUPER_NODE && node && node->kind == CTRL_SUP && node->data) {
        ControlNode* out = static_cast<ControlSuperNodeData*>(node->data)->output_member;
        if (out && out->phantom_count > 0 && ctrl_node_undefine_phantoms(out->number, ask)) return;
    }
    if (code == 0) return;
    if (code == CELL_CONTROL_NODE || code == CELL_SUPER_NODE || code == CELL_SUBNODE_OUT || code == CELL_SUBNODE_IN) {
        if (node && node->phantom_count > 0) return;
        ctrl_node_delete_marked(ask);
    } else if (code == CELL_PHANTOM_NODE) {
        ctrl_node_delete_marked(ask);
    } else {
        ctrl_link_delete_marked(ask);
    }
}

int32_t ctrl_super_node_free(int32_t number) {
    ControlNode* node = model_list_at(control_list, number);
    if (!node || node->kind != CTRL_SUP || !node->data) return number;
    auto* sup = static_cast<ControlSuperNodeData*>(node->data);
    SuperElement* element = sup->element;
    const int32_t count = element ? element->count : 0;
    for (int32_t i = 1; i <= count; i++) {
        ControlNode* sub = model_list_at(control_list, number + i);
        if (sub && sub->phantom_count > 0 && ctrl_node_undefine_phantoms(number + i, 1)) return 1;
    }
    for (int32_t i = 1; i <= count; i++) {
        ControlNode* sub = sup->members ? sup->members[i] : nullptr;
        if (!sub) continue;
        if (sub->kind == CTRL_SPH && sub->input1 && sub->input1->phantom_count > 0) sub->input1->phantom_count--;
        if (model_list_at(control_list, number + i) == sub)
            control_node_free(number + i);
        sup->members[i] = nullptr;
    }
    if (sup->members) sup->members = static_cast<ControlNode**>(
                          vector_free(sup->members, 1, count > 1 ? count : 1, sizeof(ControlNode*), "CtSnLst"));
    if (element && element->use_count > 0) element->use_count--;
    control_node_free(number);
    data_changed = 1;
    return number;
}

namespace {

struct NetworkPoint {
    Level* level;
    int32_t row, col;
};

// The answers of one Delete Network: -1 not asked yet, else 1 Yes or 0 No.
struct NetworkAnswers {
    int phantoms = -1;  // delete the networks whose phantoms refer to a deleted node
    int targets = -1;   // delete the networks that the deleted network's phantoms refer to
};

int asked(int* answer, const char* text) {
    if (*answer < 0) *answer = ask_yes(text) ? 1 : 0;
    return *answer;
}

// Queues every cell of the code carrying the node's number on every level and clears the
// number there (the layers of the current level, the icon lists of the others).
void network_cells_queue(CellCode code, int32_t node, std::vector<NetworkPoint>* queue) {
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        if (lv == level_current) {
            for (int32_t r = 0; link_layer && r < grid_rows; r++)
                for (int32_t c = 0; c < grid_cols; c++)
                    if (link_layer[r][c] == code && link_data_layer[r][c] == node) {
                        link_data_layer[r][c] = 0;
                        queue->push_back({lv, r, c});
                    }
            continue;
        }
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next)
            if (icon->code == code && icon->number == node) {
                icon->number = 0;
                queue->push_back({lv, icon->row, icon->col});
            }
    }
}

// The object an arrow points at loses the control reference the arrow made.
void network_actuator_drop(int32_t row, int32_t col) {
    if (!sketch_cell_on_grid(row, col)) return;
    const CellCode code = duct_layer[row][col] ? duct_layer[row][col] : icon_layer[row][col];
    const int32_t n = object_layer[row][col];
    if (n < 1) return;
    auto in = [&](int lo, int hi) { return code >= lo && code <= hi; };
    if (in(CELL_ZONE, CELL_PHANTOM_ZONE))
        zone_control_set(n, 0);
    else if (in(CELL_PATH_SMALL, CELL_PATH_FAN_H_AMBIENT) || in(CELL_AHS_SUPPLY, CELL_AHS_RETURN))
        path_control_set(n, 0);
    else if (code == CELL_AHS)
        ahs_control_set(n, 0);
    else if (code == CELL_SOURCE)
        css_control_set(n, 0);
    else if (in(CELL_SEGMENT_UP, CELL_SEGMENT_LEFT))
        duct_control_set(n, 0);
    else if (in(CELL_JUNCTION, CELL_TERMINAL_DOWN))
        junction_control_set(n, 0);
}

void network_delete_from(const NetworkPoint& p, NetworkAnswers* answers, std::vector<NetworkPoint>* queue) {
    if (p.level != level_current) level_set_current(p.level);
    if (!link_layer) return;
    std::vector<std::pair<int32_t, int32_t>> stack{{p.row, p.col}};
    while (!stack.empty()) {
        const auto [r, c] = stack.back();
        stack.pop_back();
        if (!sketch_cell_on_grid(r, c)) continue;
        const CellCode code = link_layer[r][c];
        const int32_t n = link_data_layer[r][c];
        if (!code) continue;
        ControlNode* node = code >= CELL_CONTROL_NODE && code <= CELL_SUPER_NODE && n >= 1
                                ? model_list_at(control_list, n)
                                : nullptr;
        if (node && code == CELL_CONTROL_NODE && node->phantom_count >= 1) {
            if (asked(&answers->phantoms,
                      "Do you want to delete the control networks that have phantoms that refer to this network?\n"
                      "If not deleted then those phantom nodes will be undefined."))
                network_cells_queue(CELL_PHANTOM_NODE, n, queue);
            else
                ctrl_node_undefine_phantoms(n, 0);
        } else if (node && code == CELL_PHANTOM_NODE) {
            if (node->phantom_count >= 1 &&
                asked(&answers->targets,
                      "Do you want to delete the control network(s) to which phantoms in the network being deleted refer?"))
                network_cells_queue(CELL_CONTROL_NODE, n, queue);
            if (node->phantom_count > 0) node->phantom_count--;
        } else if (node && code == CELL_SUPER_NODE) {
            ctrl_super_node_free(n);
        } else if (node) {
            control_node_free(n);
        }
        if (code >= CELL_ACTUATOR_UP && code <= CELL_ACTUATOR_LEFT) {
            static const int dr[4] = {-1, 0, 1, 0}, dc[4] = {0, 1, 0, -1};
            network_actuator_drop(r + dr[code - CELL_ACTUATOR_UP], c + dc[code - CELL_ACTUATOR_UP]);
        }
        if (code >= CELL_LINK_H && code <= CELL_SUPER_NODE) {
            link_layer[r][c] = 0;
            link_data_layer[r][c] = 0;
            sketch_layers_touched_cell(0, r, c);
        }
        auto one_of = [&](std::initializer_list<int> codes) {
            for (int k : codes)
                if (k == code) return true;
            return false;
        };
        const bool down = one_of({169, 171, 172, 173, 176, 177, 179, 181, 185, 186, 187});
        const bool up = one_of({169, 171, 174, 175, 176, 177, 179, 183, 185, 186, 187});
        const bool right = one_of({168, 170, 172, 175, 176, 178, 180, 184, 185, 186, 187});
        const bool left = one_of({168, 170, 173, 174, 176, 178, 180, 182, 185, 186, 187});
        auto push = [&](bool on, int32_t rr, int32_t cc) {
            if (!on || !sketch_cell_on_grid(rr, cc) || !link_layer[rr][cc]) return;
            if (code == CELL_CONTROL_NODE && link_layer[rr][cc] == CELL_CONTROL_NODE) return;
            stack.push_back({rr, cc});
        };
        push(down, r + 1, c);
        push(up, r - 1, c);
        push(right, r, c + 1);
        push(left, r, c - 1);
    }
}

}  // namespace

void control_network_delete() {
    NetworkAnswers answers;
    Level* start = level_current;
    std::vector<NetworkPoint> queue{{level_current, cursor_row, cursor_col}};
    for (size_t i = 0; i < queue.size(); i++) {
        const NetworkPoint p = queue[i];
        network_delete_from(p, &answers, &queue);
    }
    if (start && level_current != start) level_set_current(start);
    project_modified = 1;
}
