// Control networks of the building: the numbered control node list CtLst, the list the node
// operations work on while a super node or super element is edited, and the linking that
// turns the drawn control links into node inputs and into the control references of zones,
// flow paths, air-handling systems, sources/sinks, duct segments, junctions and terminals.
#pragma once
#include <cstdint>

#include "contaminants/ControlNode.h"
#include "model/ModelList.h"

struct Level;
struct SuperElement;

// The project's control nodes.
extern ControlNode** CtLst;
extern int32_t control_node_count;
extern int32_t control_node_capacity;
extern ControlNode* control_node_free_list;
extern const ModelListKind control_list_kind;
extern const ModelList<ControlNode> control_list;

// The list the node operations work on while super_node_mode is not 0: the address of the
// node array (a super element's sub-nodes, or a super node's members) with its count and
// capacity; growing the array updates its owner. They designate CtLst, control_node_count
// and control_node_capacity when the building list is active.
extern ControlNode*** control_list_active;
extern int32_t* subnode_count_ref;
extern int32_t* subnode_capacity_ref;

// Makes the array (with its count and capacity) the active list.
void control_list_activate(ControlNode*** array, int32_t* count, int32_t* capacity);
// Makes CtLst the active list again.
void control_list_activate_building();
// Makes the element's sub-node array the active list; none makes no list active.
void control_list_activate_element(SuperElement* element);
// The list get, put, add and free work on: the active list while super_node_mode is not 0
// (growth 32, subnode_free_list, "subnode" in the get error), else CtLst.
ModelList<ControlNode> control_list_current();

// Set by the building check while the level loads collect the inputs of the nodes that take
// a list of inputs (sum, average, maximum, minimum).
extern int32_t control_collect_inputs;

// Installed by the building check: lists one problem at the cell of the level (one entry per
// level, cell and text). Null: problems meant for the list are reported as ERROR instead.
extern void (*control_check_problem_hook)(Level* level, int32_t row, int32_t col, const char* text);

// Releases the CtLst array, empties the list, makes it active and clears the collect flag
// and the problem hook.
void controls_reset();
void control_node_free_list_reset();

// Copies node n of the current list into out and returns 1; an empty slot is ERROR "Could
// not get control " n "node" (or "subnode"), out unchanged, 0.
int control_node_get(ControlNode* out, int32_t number);
// Stores a copy at n in the current list, resets the colour of the cursor cell and sets
// data_changed. Returns the stored record (null for n below 1).
ControlNode* control_node_put(const ControlNode* node, int32_t number);
// Numbers the node with the current list's count + 1, stores it and returns the number.
int32_t control_node_add(ControlNode* node);
// Puts node n of the current list on its free chain and empties the slot. Every control
// reference and node input that pointed at it is dropped first.
void control_node_free(int32_t number);

// Arrows pointing into the node cell from its four neighbours (179 above, 180 right,
// 177 below, 178 left).
int control_links_into_node(int32_t row, int32_t col);

// The object's control reference becomes node `node` of CtLst, or none for 0. Numbers
// outside their lists are ignored.
void zone_control_set(int32_t zone, int32_t node);
void path_control_set(int32_t path, int32_t node);
// Sets the control of the system's recirculation path.
void ahs_control_set(int32_t ahs, int32_t node);
void css_control_set(int32_t css, int32_t node);
void duct_control_set(int32_t duct, int32_t node);
void junction_control_set(int32_t junction, int32_t node);

// Connects node f into an input of node r (f = 0 disconnects): the east-west input of a
// two-input node is input 1, the north-south one input 2; list-input nodes append f while
// control_collect_inputs is set. Conflicts go to the check list at (row, col) of
// level_current when to_check is set, else to the reporter. 1 on a conflict, else 0.
int control_input_connect(int32_t r, int32_t f, int east_west, int to_check, int32_t row, int32_t col);
// Links what stands at (row, col) to the node whose link arrives from the direction
// (1 above, 2 right, 4 below, 8 left); direction 0 on a node connects every arrow around it.
void control_link_actuator(int direction, int32_t row, int32_t col);
// Drops the control references of zones, paths, junctions/terminals and duct segments and the
// inputs of every node of CtLst but super phantoms, before a full relink.
void control_links_clear();
// The building check's test of one control-layer cell of the current level: 1 on a problem.
int control_link_at_cell(int32_t row, int32_t col);

// The name test of a node dialog's OK: an empty name becomes "<none>"; a blank or comma is
// reported, a name another node of the searched list already has is refused with a box.
// 1 accepted, 0 refused. `name` holds at least 16 bytes.
int control_name_check(char* name, const ControlNode* node);

// Adds a super node's member for the sub-node to CtLst: a copy named "<none>" without inputs,
// with a block of its own (a fresh input list for kinds 23-26). Returns the stored member.
ControlNode* super_member_add(const ControlNode* sub);

// The name test of the Super Node dialog: empty is ERROR "You must name the Super Node.";
// blanks, commas and what would not read back are refused; "<none>" is accepted; another
// super node of CtLst with the name refuses it with a box. 1 accepted, 0 refused.
int super_node_name_check(const char* name, const ControlNode* node);

// Releases the heap arrays that hang off a control node's data block (the input list of a
// sum, average, maximum or minimum node with its number vector, a super node's member
// array) and empties their fields. The node and its block stay.
void control_node_arrays_free(ControlNode* node);
