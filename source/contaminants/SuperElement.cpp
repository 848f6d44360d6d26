// Control super elements: list, creation, packing, link clearing and the element check.
#include "contaminants/SuperElement.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "contaminants/ControlNode.h"
#include "core/Cycles.h"
#include "core/Error.h"
#include "model/Levelw.h"
#include "zaroredaz/Layers.h"

SuperElement* super_element_list = nullptr;
SuperElement* super_element_free_list = nullptr;
SuperElement* super_element_lib_list = nullptr;
SuperElement* super_element_lib_free_list = nullptr;
int32_t super_element_count = 0;
int32_t super_node_mode = 0;
ControlNode* subnode_free_list = nullptr;
void (*super_element_check_view_hook)(int scroll) = nullptr;

const ModelListKind subnode_list_kind = {
    "CtLst", "ctrl", MODEL_LIST_GROWTH_SUBNODES, "Could not get control ", "subnode", CLIP_KIND_NONE};

ModelList<ControlNode> super_element_subnodes(SuperElement* element) {
    return {&element->nodes, &element->count, &element->capacity, &subnode_free_list, &subnode_list_kind};
}

void super_elements_reset() {
    super_element_list = super_element_free_list = nullptr;
    super_element_lib_list = super_element_lib_free_list = nullptr;
    super_element_count = 0;
    super_node_mode = 0;
    subnode_free_list = nullptr;
}

SuperElement* super_element_new(int first) {
    SuperElement element;
    std::memset(&element, 0, sizeof element);
    int32_t n = first ? 1 : super_element_count + 1;
    for (;; n++) {
        std::snprintf(element.name, sizeof element.name, "SE_%d", (int)n);
        if (!elmt_find_quiet(super_element_list, element.name)) break;
    }
    Level* level = static_cast<Level*>(project_record_alloc(sizeof(Level), "SElevel"));
    std::strcpy(level->name, "SEsketch");
    element.level = level;
    return elmt_insert(&super_element_list, &super_element_free_list, &element, sizeof element,
                       &project_pool);
}

void super_element_pack(SuperElement* element) {
    if (!element) {
        ERR_REPORT(SEV_WARNING, "Can not pack NULL Super Element");
        return;
    }
    if (!element->level) {
        if (log_file) std::fputs("Super Element has no subnodes.\n", log_file);
        return;
    }
    // Chain the sub-nodes in icon order and number them; the old array still maps the old
    // numbers for the icons.
    auto subnode_at = [&](int32_t old) -> ControlNode* {
        if (!element->nodes || old < 1 || old > element->count) return nullptr;
        return element->nodes[old];
    };
    std::vector<char> chained((size_t)element->count + 1, 0);
    ControlNode* head = nullptr;
    ControlNode* tail = nullptr;
    int32_t numbered = 0;
    // Appends the sub-node of old number `old` to the chain under the next number.
    auto chain = [&](ControlNode* node, int32_t old) {
        chained[(size_t)old] = 1;
        node->link = nullptr;
        if (tail)
            tail->link = node;
        else
            head = node;
        tail = node;
        node->number = ++numbered;
    };
    for (LevelIcon* icon = element->level->icons; icon; icon = icon->next) {
        if (icon->number <= 0 || icon->code < CELL_SENSOR_UP || icon->code > CELL_SUBNODE_IN) continue;
        ControlNode* node = subnode_at(icon->number);
        if (!node || chained[(size_t)icon->number]) continue;
        chain(node, icon->number);
    }
    if (numbered > 0) {
        for (LevelIcon* icon = element->level->icons; icon; icon = icon->next) {
            if (icon->number <= 0 || icon->code < CELL_LINK_H || icon->code > CELL_SUBNODE_IN) continue;
            ControlNode* node = subnode_at(icon->number);
            if (node && chained[(size_t)icon->number]) icon->number = node->number;
        }
    }
    // The input and output sub-nodes stay with the element even without an icon; one that is
    // no longer in the array is forgotten.
    for (ControlNode** end : {&element->input, &element->output}) {
        ControlNode* node = *end;
        if (!node) continue;
        int32_t k = 1;
        while (k <= element->count && element->nodes && element->nodes[k] != node) k++;
        if (k > element->count) {
            *end = nullptr;
            continue;
        }
        if (!chained[(size_t)k]) chain(node, k);
    }
    element->n_inputs = element->input ? 1 : 0;
    // A dropped sub-node loses its number, so that an input link to it is written as none.
    for (int32_t k = 1; element->nodes && k <= element->count; k++)
        if (element->nodes[k] && !chained[(size_t)k]) element->nodes[k]->number = 0;
    // The array in chain order ("SECtrl"): position i holds the node numbered i.
    int32_t i = 0;
    for (ControlNode* node = head; node; node = node->link) element->nodes[++i] = node;
    element->count = i;
}

void control_nodes_clear_links(ControlNode** nodes, int32_t count) {
    if (!nodes) return;
    for (int32_t i = 1; i <= count; i++) {
        ControlNode* node = nodes[i];
        // A super phantom's input is the building node chosen for it, not a traced link.
        if (!node || node->kind == CTRL_SPH) continue;
        node->input1 = nullptr;
        node->input2 = nullptr;
        if (node->kind >= CTRL_SUM && node->kind <= CTRL_MIN && node->data) {
            auto* list = static_cast<ControlInputList*>(node->data);
            if (list->items)
                for (int32_t k = 0; k < list->capacity; k++) list->items[k] = nullptr;
            list->count = 0;
        }
    }
}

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

int super_node_element_allowed(const SuperElement* edited, const SuperElement* chosen) {
    if (!edited || !chosen) return 1;
    const bool cycle = cycle_reaches(chosen, edited, [](const SuperElement* e, auto visit) {
        for (int32_t k = 1; e->nodes && k <= e->count; k++) {
            const ControlNode* node = e->nodes[k];
            if (node && node->kind == CTRL_SUP && node->data)
                visit(static_cast<const ControlSuperNodeData*>(node->data)->element);
        }
    });
    if (!cycle) return 1;
    ERR_REPORT(SEV_ERROR, "A super element cannot contain itself: ", edited->name);
    return 0;
}
