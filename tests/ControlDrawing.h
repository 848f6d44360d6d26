// Control networks drawn as the mouse and the node dialogs would: a straight run of cells
// marked and laid as a link, and a node of a kind defined for a node cell.
#pragma once
#include <cstdio>
#include <vector>

#include "contaminants/ControlNode.h"
#include "model/Control.h"
#include "model/ModelList.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walldraw.h"
#include "zaroredaz/Walls.h"

// Marks the straight path of cells from (r0, c0) to (r1, c1) as the mouse draws it.
inline void mark_path(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
    sketch_marks_reset();
    box_min_row = box_max_row = r0;
    box_min_col = box_max_col = c0;
    const int32_t dr = (r1 > r0) - (r1 < r0), dc = (c1 > c0) - (c1 < c0);
    for (int32_t r = r0, c = c0;; r += dr, c += dc) {
        sketch_cell_mark(r, c, color_draw_line);
        sketch_box_add(r, c);
        if (r == r1 && c == c1) break;
    }
}

// Lays the drawn path from its first to its last cell; the marks are cleared after it.
inline int lay(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
    mark_path(r0, c0, r1, c1);
    const int result = ctrl_link_lay(r0, c0, r1, c1);
    if (result == 0) sketch_marks_reset();
    return result;
}

// A node of the kind in the active list for the cell at (row, col), as its dialog defines it
// (a super phantom's cell becomes a phantom cell), with the links already drawn traced.
inline int32_t define_node(int32_t row, int32_t col, int kind, const char* name = nullptr) {
    ControlNode node;
    control_node_init(&node, kind);
    if (control_kind_has_block(kind)) {
        std::vector<char> scratch((size_t)control_type_sizes[kind]);
        control_data_defaults(kind, scratch.data());
        node.data = control_data_store(kind, scratch.data(), &project_pool);
    }
    if (name) std::snprintf(node.name, sizeof node.name, "%s", name);
    const int32_t n = control_node_add(&node);
    link_layer[row][col] = kind == CTRL_SPH ? CELL_PHANTOM_NODE : CELL_CONTROL_NODE;
    link_data_layer[row][col] = n;
    ctrl_node_trace_links(row, col, n);
    return n;
}
