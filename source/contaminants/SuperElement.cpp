// Control super elements: list, creation and link clearing (the packing is in Prjpack, the
// check of the drawn element in SuperNodes).
#include "contaminants/SuperElement.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "contaminants/ControlNode.h"
#include "core/Cycles.h"
#include "core/Error.h"
#include "model/Level.h"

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
