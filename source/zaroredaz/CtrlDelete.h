// Deleting control links and nodes of the current level: the highlighted cells are erased or
// undefined, phantom nodes of other levels are undefined first, a super node takes its
// sub-nodes with it.
#pragma once
#include <cstdint>

// Erases (erase = 1) or undefines (0) the highlighted cells of the changed-cells box.
void ctrl_delete_highlighted(int erase);
// Undefines every phantom of the node on all levels (with ask, after a question that No
// refuses): 1 refused, 0 done.
int ctrl_node_undefine_phantoms(int32_t node, int ask);
// The node at the cursor with its links: undefined or deleted, asking with ask set.
void ctrl_node_delete_marked(int ask);
// The link through the cursor cell, after "Delete this control link?" with ask set.
void ctrl_link_delete_marked(int ask);
// Edit > Delete on a control cell: the node or the link at the cursor.
void ctrl_node_delete_at_cursor(int ask);
// Releases the super node and its sub-nodes: the node's number, or 1 when the user refused to
// undefine the phantoms of a sub-node (nothing released then).
int32_t ctrl_super_node_free(int32_t node);

// Delete Network on a control cell: the whole network through the cursor cell, on this and (as
// the questions about phantoms allow) other levels: its nodes freed, its cells erased, the
// control references its arrows made dropped. The current level is current again after it.
void control_network_delete();
