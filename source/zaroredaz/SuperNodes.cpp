#include "zaroredaz/SuperNodes.h"

#include <cstring>

#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Prjpack.h"
#include "zaroredaz/Layers.h"

namespace {

// What the pad keeps of the building while it is shown.
struct PadState {
    bool shown = false;
    int32_t rows = 0, cols = 0;
    int32_t cursor_row = 1, cursor_col = 1;
    Level* level = nullptr;  // the element's level shown in set 0
};
PadState pad;

void layers_resize(int32_t rows, int32_t cols) {
    sketch_arrays_free();
    grid_rows = rows;
    grid_cols = cols;
    sketch_arrays_alloc();
}

}  // namespace

int super_pad_shown() { return pad.shown ? 1 : 0; }

void super_pad_enter() {
    if (pad.shown) return;
    if (level_current && icon_layer) sketch_layers_store(level_current);
    pad.rows = grid_rows;
    pad.cols = grid_cols;
    pad.cursor_row = cursor_row;
    pad.cursor_col = cursor_col;
    pad.level = nullptr;
    pad.shown = true;
    cursor_row = cursor_col = 1;
    layers_resize(SUPER_PAD_ROWS, SUPER_PAD_COLS);
    sketch_layers_clear(0);
    sketch_layers_clear(1);
}

void super_pad_leave() {
    if (!pad.shown) return;
    pad.shown = false;
    pad.level = nullptr;
    layers_resize(pad.rows, pad.cols);
    sketch_level_load(level_below, 1);
    sketch_level_load(level_current, 0);
    cursor_row = pad.cursor_row;
    cursor_col = pad.cursor_col;
}

void super_pad_load(Level* level) {
    if (!pad.shown || !icon_layer) return;
    pad.level = level;
    if (level)
        sketch_level_load(level, 0);
    else
        sketch_layers_clear(0);
}

Level* sketch_level_shown() { return pad.shown ? pad.level : level_current; }

void super_pad_reset() { pad = PadState(); }

void (*sketch_layers_reset_hook)() = super_pad_reset;

// While the pad is shown, set 0 holds a super element's drawing: no other level may take it.
static bool pad_blocks_store(const Level* level) {
    return super_pad_shown() && level != sketch_level_shown();
}
bool (*sketch_store_blocked_hook)(const Level* level) = pad_blocks_store;

ControlSuperNodeData* super_node_data(int32_t n) {
    ControlNode* node = model_list_at(control_list, n);
    if (!node || node->kind != CTRL_SUP || !node->data) return nullptr;
    return static_cast<ControlSuperNodeData*>(node->data);
}

void super_node_members_activate(ControlSuperNodeData* sup) {
    static int32_t capacity = 0;
    static int32_t count = 0;
    // The members array belongs to the node: the list sees its element's count and never
    // grows it (no sub-node can be added while members are shown).
    count = sup && sup->element && sup->members ? sup->element->count : 0;
    capacity = count;
    if (sup && sup->members)
        control_list_activate(&sup->members, &count, &capacity);
    else
        control_list_activate(nullptr, nullptr, nullptr);
}

int32_t super_node_store(const ControlNode* scratch, SuperElement* element) {
    control_list_activate_building();
    if (!scratch || !element || element->count < 1 || !element->nodes || !(element->flags & SUPER_FLAG_DEFINED))
        return 0;
    const int32_t mode = super_node_mode;
    super_node_mode = 0;
    if (element->use_count == 0) {
        super_element_pack(element);
        pack_control_sequence(element->count, element);
    }
    ControlNode node = *scratch;
    node.kind = CTRL_SUP;
    node.n = element->n_inputs;
    node.input1 = node.input2 = nullptr;
    ControlSuperNodeData block{};
    block.element = element;
    node.data = control_data_store(CTRL_SUP, &block, &project_pool);
    const int32_t number = control_node_add(&node);
    auto* sup = static_cast<ControlSuperNodeData*>(CtLst[number]->data);
    element->use_count++;
    sup->members = vector_new<ControlNode*>(1, element->count, "CtSnLst");
    for (int32_t i = 1; i <= element->count; i++) {
        const ControlNode* sub = element->nodes[i];
        if (!sub) continue;
        ControlNode* member = super_member_add(sub);
        const int32_t m = member->number;
        sup->members[i] = member;
        if (sub == element->input) {
            sup->input_member = member;
            sup->input_member_number = m;
        }
        if (sub == element->output) {
            sup->output_member = member;
            sup->output_member_number = m;
        }
    }
    if (sup->output_member) std::memcpy(sup->output_member->name, CtLst[number]->name, sizeof node.name);
    super_node_mode = mode;
    data_changed = 1;
    return number;
}

int super_node_phantoms_check(ControlSuperNodeData* sup, int report) {
    sketch_layers_touched(0);
    if (color_layer)
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++) color_layer[r][c] = (uint8_t)color_background;
    SuperElement* element = sup ? sup->element : nullptr;
    if (!element || !element->level || !element->level->icons) return 1;
    int16_t icons = 0;
    for (LevelIcon* icon = element->level->icons; icon; icon = icon->next) icons++;
    element->icon_count = icons;
    int unset = 0;
    for (int32_t r = 1; link_layer && r <= grid_rows - 2; r++)
        for (int32_t c = 1; c <= grid_cols - 1; c++) {
            if (link_layer[r][c] != CELL_PHANTOM_NODE) continue;
            const int32_t k = link_data_layer[r][c];
            const ControlNode* member = sup->members && k >= 1 && k <= element->count ? sup->members[k] : nullptr;
            if (member && member->input1) continue;
            if (color_layer) color_layer[r][c] = (uint8_t)color_errors;
            unset = 1;
        }
    if (unset && report) {
        if (super_element_check_view_hook) super_element_check_view_hook(0);
        ERR_REPORT(SEV_ERROR, "Highlighted phantom nodes must be set");
    }
    return unset;
}

namespace {

// Shows the pad for a while (nothing collects list inputs while the views change) and gives
// back afterwards what was shown before: the pad's level or the building, in the same mode.
struct PadVisit {
    const int32_t collect = control_collect_inputs;
    const int32_t mode = super_node_mode;
    const bool was_shown = pad.shown;
    Level* const shown = pad.level;
    PadVisit() {
        control_collect_inputs = 0;
        super_pad_enter();
    }
    ~PadVisit() {
        super_node_mode = mode;
        control_list_activate_building();
        control_collect_inputs = 0;
        if (was_shown)
            super_pad_load(shown);
        else
            super_pad_leave();
        control_collect_inputs = collect;
    }
};

}  // namespace

void super_nodes_link() {
    bool any = false;
    for (int32_t i = 1; i <= control_node_count && !any; i++) any = super_node_data(i) != nullptr;
    if (!any) return;
    PadVisit visit;
    control_collect_inputs = visit.collect;
    super_node_mode = 1;
    for (int32_t i = 1; i <= control_node_count; i++) {
        ControlSuperNodeData* sup = super_node_data(i);
        if (!sup || !sup->element || !sup->members) continue;
        super_node_members_activate(sup);
        super_pad_load(sup->element->level);
    }
}

void super_element_relink(SuperElement* element) {
    if (!element || !element->level || !icon_layer) return;
    PadVisit visit;
    super_node_mode = 2;
    control_list_activate_element(element);
    // The nodes of an input list lose their inputs with the links cleared: collected again.
    control_collect_inputs = 1;
    super_pad_load(element->level);
}

void (*pack_super_relink_hook)(SuperElement* element) = super_element_relink;

static void check_view(int scroll) {
    if (super_element_check_view_hook) super_element_check_view_hook(scroll);
}

// Moves the cursor to the icon's cell, marks it and shows it.
static void check_show_problem(const LevelIcon* icon) {
    sketch_layers_touched(0);
    cursor_row = icon->row;
    cursor_col = icon->col;
    if (color_layer && sketch_cell_on_grid(icon->row, icon->col))
        color_layer[icon->row][icon->col] = (uint8_t)color_errors;
    check_view(1);
}

int super_element_check(SuperElement* element, int report) {
    sketch_layers_touched(0);
    if (color_layer)
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++) color_layer[r][c] = (uint8_t)color_background;
    if (!element || !element->level || !element->level->icons) return 1;

    int16_t icons = 0;
    for (LevelIcon* icon = element->level->icons; icon; icon = icon->next) icons++;
    element->icon_count = icons;

    int sensors = 0, undefined = 0;
    if (link_layer && link_data_layer) {
        for (int32_t r = grid_rows - 2; r >= 1; r--) {
            for (int32_t c = grid_cols - 1; c >= 1; c--) {
                CellCode code = link_layer[r][c];
                if (code >= CELL_SENSOR_UP && code <= CELL_SENSOR_LEFT) sensors++;
                if (code != 0 && link_data_layer[r][c] == 0) {
                    if (color_layer) color_layer[r][c] = (uint8_t)color_errors;
                    undefined++;
                }
            }
        }
    }
    if (sensors)
        element->flags |= SUPER_FLAG_SENSORS;
    else
        element->flags &= (uint16_t)~SUPER_FLAG_SENSORS;
    if (undefined) {
        if (report) {
            check_view(0);
            ERR_REPORT(SEV_ERROR, "Highlighted nodes not defined");
        }
        return 1;
    }

    auto subnode_at = [&](int32_t n) -> ControlNode* {
        if (!element->nodes || n < 1 || n > element->count) return nullptr;
        return element->nodes[n];
    };
    for (LevelIcon* icon = element->level->icons; icon; icon = icon->next) {
        const char* problem = nullptr;
        ControlNode* node = icon->number > 0 ? subnode_at(icon->number) : nullptr;
        if (!node) continue;
        if ((icon->code == CELL_CONTROL_NODE || icon->code == CELL_SUBNODE_OUT) && node->n <= 2) {
            int traced = 0;
            if (node->input1) {
                node->c1 = node->input1->number;
                traced++;
            }
            if (node->input2) {
                node->c2 = node->input2->number;
                traced++;
            }
            if (traced != node->n) problem = "Incorrect number of inputs to control";
        } else if (icon->code == CELL_SUBNODE_IN) {
            if (node->input1)
                problem = "input1 of Input sub-node should not be connected.";
            else if (node->n == 2 && !node->input2)
                problem = "input2 of Input sub-node should be connected.";
        }
        if (problem) {
            if (report) {
                ERR_REPORT(SEV_ERROR, problem);
                check_show_problem(icon);
            }
            return 1;
        }
    }

    if (!element->output) return 1;
    if (std::strcmp(element->output->name, "<none>") != 0) return 0;
    if (report) ERR_REPORT(SEV_WARNING, "Invalid Output node name.");
    return 1;
}
