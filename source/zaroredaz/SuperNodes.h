// Super nodes and the super-node pad: the 58 x 66 drawing on which a control super element's
// own level is shown and edited, the creation of a super node from an element, the test of
// its super phantoms, the linking of every super node's members by the building check and the
// check of a super element drawn on the pad.
#pragma once
#include <cstdint>

struct ControlNode;
struct ControlSuperNodeData;
struct Level;
struct SuperElement;

enum : int32_t { SUPER_PAD_ROWS = 58, SUPER_PAD_COLS = 66 };

// 1 while the layers hold the pad instead of the building's levels.
int super_pad_shown();
// Stores the current level, keeps the grid size and the cursor, and allocates the layers
// again for the pad with the cursor at (1, 1). Nothing when the pad is shown already.
void super_pad_enter();
// Gives the kept grid size back, loads the level below and the current level and puts the
// cursor back where it was. Nothing when the pad is not shown.
void super_pad_leave();
// Loads a super element's level into layer set 0 of the pad (clears it for none) and makes
// it the level that stores of the edited drawing go to.
void super_pad_load(Level* level);
// The level set 0 shows: the pad's level while the pad is shown, else level_current. Every
// "store the drawing and load it again" of the tools goes through it.
Level* sketch_level_shown();
// Forgets the pad (the layers are not touched).
void super_pad_reset();

// Makes a super node of `element` from the scratch node (kind 35) in CtLst, copies every
// sub-node into CtLst as its members (name "<none>", the output member's name the node's),
// raises the element's use count (packing and sequencing the element first when no super
// node used it yet) and returns the node's number; 0 for an element without sub-nodes or
// not defined. The building list is active afterwards.
int32_t super_node_store(const ControlNode* scratch, SuperElement* element);
// The super node's block, or none when node n of CtLst is not a super node.
ControlSuperNodeData* super_node_data(int32_t n);
// Makes the super node's members the active list (count: its element's sub-nodes).
void super_node_members_activate(ControlSuperNodeData* sup);
// With the element's level shown on the pad: colours every super phantom cell whose member
// stands for no building node. With `report` set they are shown and ERROR "Highlighted
// phantom nodes must be set". 1 when one is not set (or the element has no drawing), else 0.
int super_node_phantoms_check(ControlSuperNodeData* sup, int report);
// Links the members of every super node of CtLst through the links drawn in its element's
// level (on the pad, in super-node mode 1); afterwards the building is shown again.
void super_nodes_link();
// Links the sub-nodes of the element through the links drawn in its level (on the pad, in
// super-node mode 2, the inputs of nodes with an input list collected); afterwards the pad or
// the building shows what it showed before. Nothing without a level or layers.
void super_element_relink(SuperElement* element);

// Checks the element drawn in layer set 0: marks undefined control cells in color_layer,
// records the icon count and the sensor flag, and tests the inputs of every node. With
// `report` set the problems are reported and shown. 0 defined, 1 not defined.
int super_element_check(SuperElement* element, int report);
