// Packing and renumbering of the model: every numbered list is rebuilt without gaps in the
// order in which its objects appear on the levels (from the highest level down, each
// level's icon list in order) and every icon takes the new number of its object; records
// that no icon names drop out. Also the WPC flags, the evaluation order of control nodes, the
// sub-nodes of super elements and the validation of every level icon against the lists.
#pragma once
#include <cstdint>

struct ControlNode;
struct SuperElement;

// Zones of zone icons, then the return and supply zones of each level's systems (any number
// of them). Returns the zone count, or -1 when the list did not rebuild.
int32_t pack_zones();
// Paths (with super-element members and filters), filters, junctions and terminals, duct
// segments, sources/sinks, exposures and annotations; the systems' paths last. Returns the
// annotation count, or -1 when a list did not rebuild (nothing is lost: that list is kept).
int32_t pack_objects();
// WPC flag bits 2 and 4 of paths and terminals that connect to the outdoors. A path from or
// to ambient without element is ERROR "WPC definition error for path " n "; call Dravik"
// unless it is a system path.
void pack_wpc_flags();
// Control nodes in icon order, a super node followed by its sub-nodes; every control icon
// takes the new number. Returns the control node count.
int32_t pack_control_nodes(bool* icons_changed = nullptr);
// Evaluation order: seq 1, 2, ... and the seq_link chain, every node after the nodes it
// reads. nodes[1..count] are the element's sub-nodes, or CtLst without element. 0 ordered;
// 1 when there is no node to start from (ERROR) or the network is circular (an element's
// circle is ERROR and a box; the project's nodes go to the building check's problem list).
int pack_control_sequence(int32_t count, SuperElement* element);
// True when a level's icon list may hold the cell code: the codes pack_icons_check knows.
bool pack_icon_code_known(int code);
// Checks every icon of every level against the lists, correcting what can be corrected;
// every problem is an ERROR. 0 when nothing uncorrectable was found, else 1.
int pack_icons_check();
// A zone icon must stand on its zone's own level: a zone drawn on another level would be
// moved there by the next save and the zone whose icon it replaced lost. ERROR naming the
// level, the icon's cell and the zone for each such icon; 1 when there was one, else 0.
int pack_zone_levels_check();
// After a read: every zone, path, junction, duct segment, source/sink, exposure, annotation,
// control node and super element sub-node that nothing drawn keeps (the next save leaves it
// out) is named by a WARNING in the log; one WARNING then counts them by kind and says that
// the log names each one (a single record is named by its own WARNING). With layers to load
// the levels into, the save links the ducts' ends again through the drawing, so only drawn
// junctions are kept; without them a kept duct keeps the junctions its record ends at.
void pack_undrawn_records_warn();
// Set by a program that saves nothing (the solver): the records drawn nowhere are not named
// one by one; the hook gets their count by kind once ("3 zones and 1 path"), in place of every
// WARNING. Null (the editor): the WARNINGs above.
extern void (*pack_undrawn_counted_hook)(const char* counted);

// An open gathers from its read to the relinking of the super elements (begin before the read,
// end after pack_super_elements_relink): the drawn-nowhere records and the super element
// inputs that the drawings do not give are each named in the log and counted in that one
// WARNING, shown at the end (show false: the open was refused, nothing is shown).
void pack_undrawn_gather_begin();
void pack_undrawn_gather_end(bool show);

// After an open, with the layers in place: the sub-nodes of every super element are linked
// through its drawing as the save links them, so that an input the drawing does not give is
// named when the project is opened (a WARNING for each, or counted with the drawn-nowhere
// records while an open gathers them) rather than dropped by the save.
void pack_super_elements_relink();

// The renumbering before a save (the building check without its checks): stores the current
// level, relinks the icons of every level to their records, packs zones and objects, loads and
// stores every level, sets the WPC flags, packs the super elements (their sub-nodes linked
// again through their drawings) and the control nodes and turns data_changed into
// project_modified. 0 packed; 1 refused with an ERROR (the model is unchanged and must not be
// saved).
int project_pack();
// What project_pack relinks through, installed by the building check (Bsketch.cpp,
// building_relink_levels) and the super nodes (SuperNodes.cpp, super_element_relink).
extern void (*pack_relink_levels_hook)(bool reload);
extern void (*pack_super_relink_hook)(SuperElement* element);

// Numbers the sub-nodes 1..n in the order of the level's icons (codes 181-189), gives every
// control icon the new number and rebuilds the array in that order. The input and output
// sub-nodes follow when they have no icon; other sub-nodes without an icon are dropped and
// numbered 0. WARNING "Can not pack NULL Super Element" for none; logs "Super Element has no
// subnodes." without a level.
void super_element_pack(SuperElement* element);
