// Control super elements: reusable control networks with their own drawing (a private level)
// and sub-nodes, one of which takes the network's input and one delivers its output.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "contaminants/ControlNode.h"
#include "core/OList.h"
#include "model/ModelList.h"

struct Level;

enum : uint16_t {
    SUPER_FLAG_DEFINED = 1,  // passed the element check
    SUPER_FLAG_SENSORS = 2,  // its drawing has sensor cells
};
enum : int { SUPER_DESC_SIZE = 256 };

struct SuperElement {
    SuperElement* next;  // name order; free chain
    int32_t number;      // set when the project is written
    int32_t use_count;   // super nodes made from it
    char name[ELMT_NAME_SIZE];
    char description[SUPER_DESC_SIZE];
    uint16_t flags;
    int16_t n_inputs;     // 1 with an input sub-node, else 0
    ControlNode* input;   // sub-node receiving the super node's input, or none
    ControlNode* output;  // sub-node delivering the output, or none
    int32_t count;        // sub-nodes
    int32_t capacity;     // grows by 32
    ControlNode** nodes;  // 1-based
    int16_t icon_count;   // icons of its level, recorded by the checks
    Level* level;         // its own drawing ("SEsketch")
};
static_assert(std::is_standard_layout<SuperElement>::value &&
                  offsetof(SuperElement, next) == offsetof(Elmt, next) &&
                  offsetof(SuperElement, number) == offsetof(Elmt, number) &&
                  offsetof(SuperElement, use_count) == offsetof(Elmt, use_count) &&
                  offsetof(SuperElement, name) == offsetof(Elmt, name),
              "SuperElement must begin with the Elmt fields");

extern SuperElement* super_element_list;
extern SuperElement* super_element_free_list;
extern SuperElement* super_element_lib_list;
extern SuperElement* super_element_lib_free_list;
// Elements the project file declared or the last save wrote.
extern int32_t super_element_count;
// 0 the building is edited; 1 a super node's sub-nodes are shown; 2 a super element is edited
// (or previewed for a new super node).
extern int32_t super_node_mode;

// Released sub-node records, shared by the sub-node lists of every element.
extern ControlNode* subnode_free_list;
// The sub-node list: array tag "CtLst", record tag "ctrl", growth 32.
extern const ModelListKind subnode_list_kind;
// The numbered-list view of an element's sub-node array, count and capacity.
ModelList<ControlNode> super_element_subnodes(SuperElement* element);

// Empties the lists, the sub-node free chain, the count and the mode (records stay in their pools).
void super_elements_reset();

// New element "SE_" n: n = 1 when `first` is set, else super_element_count + 1, then the next
// n while the name is taken; its level (tag "SElevel") is named "SEsketch". Inserted into
// super_element_list.
SuperElement* super_element_new(int first);

// Whether a super node inside `edited` may stand for `chosen`: not when chosen is edited itself
// or contains it through its own super nodes, directly or through others (ERROR "A super
// element cannot contain itself: " + name). 1 allowed, 0 refused. The Super Node dialog asks
// this before it sets the element of a super node drawn while a super element is edited.
int super_node_element_allowed(const SuperElement* edited, const SuperElement* chosen);

// Forgets every traced input of nodes 1..count: both input pointers, and the input lists of
// kinds 23-26. A super phantom keeps the building node chosen for it.
void control_nodes_clear_links(ControlNode** nodes, int32_t count);

// Installed by the ZaroreDaz: repaints it; with scroll set, first brings the cursor cell into
// view. Null: nothing to show.
extern void (*super_element_check_view_hook)(int scroll);
