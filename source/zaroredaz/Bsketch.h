// The building check's relinking: every icon of a level takes its zones and its level again
// from the level it is drawn on (after a level was pasted, inserted or deleted, and before the
// model is packed for a save).
#pragma once
#include <cstdint>

struct FlowElement;

// Links every icon of the current level to its record: paths, zones, sources/sinks, duct
// ends, junctions and terminals.
void level_relink_icons();
// Path icon at (row, col) of the current level: a supply point takes the zone of its cell as
// its to-zone, a return point as its from-zone (none outside a defined zone); another path
// takes the zones on its two sides and loses its wind settings when neither is the ambient.
// A path recorded on another level is moved to the current one with a WARNING.
void path_fix_level(int32_t number, int32_t row, int32_t col);
// Zone icon at (row, col): a zone recorded on another level is moved to the current one with
// a WARNING.
void zone_fix_level(int32_t number, int32_t row, int32_t col);
// The placed source/sink takes the zone of its cell, or none outside a defined zone.
void css_link_zone(int32_t number, int32_t row, int32_t col);
// level_relink_icons on every level from the lowest up; the current level stays current.
// Without reload the walk ends with every level stored, no level current and the layers
// holding nothing to store, for a caller that loads the levels again itself.
void building_relink_levels(bool reload = true);

// The building check. mode 1 checks every level and the whole model, listing the problems
// (and shows them), and renumbers and packs; mode 0 only renumbers and packs, as before a
// save. Returns 0 when the building passed (mode 0: packed), nonzero when it failed (mode 0:
// the packing refused with an ERROR, and the model must not be saved).
int check_building(int mode);
// The WPC step of the check, run after packing while a WPC file is in use (installed by the
// WPC unit): nonzero when it listed problems.
extern int (*check_building_wpc_hook)();
// Lists "Control has incorrect number of inputs." at every control or super node icon whose
// linked inputs differ from its input count, and the super nodes whose element has a super
// phantom without input. 1 when something was listed.
int check_control_inputs();
// Each terminal of every level takes its orientation from the ducts around its cell; the
// current level stays current. Returns 1.
int terminal_orientations_update();

// What afe_icon_refresh does without the window: every path of the element, on every level,
// takes the element's icon, and so do its cells in the loaded layers of the current level and
// the level below and its key cells in the other levels' icon lists. `redraw` gets each changed
// cell that lies strictly inside the visible part of the view.
void afe_icon_paths_update(FlowElement* element, void (*redraw)(int32_t row, int32_t col));
