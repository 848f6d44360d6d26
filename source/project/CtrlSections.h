// Control node sections of the project file: the project's control nodes and, in the same
// form, the sub-nodes of every control super element; and the resolution of the numbers the
// project's nodes were read with into pointers once every section of the file is in.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/Heap.h"

struct ControlNode;
struct Species;

// Writes nodes 1..count: a project section (subnodes 0, "control nodes:" and the end line
// -999) or a super element's sub-node section (subnodes 1, "sub-nodes:", no end line). The
// sensed object numbers of the sensors are brought up to date in the nodes as they are
// written. An empty slot is FATAL; a node out of order, an invalid kind or a sensor of no
// known object kind is an ERROR that refuses the save.
void write_control_nodes(FILE* f, int32_t count, ControlNode** nodes, int subnodes);

// Reads one section into a new array 1..count+1 (tag "CtLst") stored in *nodes, with
// *capacity = count + 1; records and data blocks come from the pool, sensor species are
// looked up in the list from `species` on. When nodes is &CtLst the previous array is
// released, control_node_count becomes the count and the end line is read. The nodes keep
// the numbers of their inputs, input lists and sensed objects until they are linked
// (control_links_resolve, super_element_link_nodes). Week schedules, day schedules and super
// elements are taken from the number arrays of their sections read before. A sensor of a
// sensed kind outside 1 to 6, which no save could write, is ERROR "Invalid sensor type, node "
// + the node. Returns the count; problems are ERRORs, and the records stop at the first node
// with one (the slots after it stay empty).
// 1 while a file without week schedules is read (a controls library): a schedule node's
// schedule number is then a WARNING and the node keeps no schedule.
extern int32_t control_week_schedules_absent;
int32_t read_control_nodes(PoolBlock** pool, int32_t* capacity, Species* species, ControlNode*** nodes);

// Links the nodes of CtLst once every section is in: counts the phantom icons of the levels,
// turns input numbers and input lists into pointers, gives every super node its members and
// every sensor its sensed object. A sensed number outside its list is ERROR "Invalid sensed
// object number, node " + the node; an unknown sensed kind is ERROR " Unidentified sensor
// type"; such a sensor is left sensing nothing (number 0). Returns 0, or 1 when it reported
// an ERROR.
int control_links_resolve();

// Turns the input numbers read with the nodes 1..count of one array into pointers to nodes of
// the same array (inputs and the input lists of sum, average, maximum and minimum) and frees
// the lists' number vectors.
void control_inputs_link(ControlNode** nodes, int32_t count);
