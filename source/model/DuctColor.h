// Duct system colouring: the duct segments whose element is a fan, and the walk from a fan's
// inlet upstream or from its outlet downstream that gives the junctions, terminals and segments
// reached the chosen colour. The colours live in the records and are saved with the project.
#pragma once
#include <cstdint>

struct DuctSegment;
struct FlowElement;
struct Level;
struct SketchPoint;

// One fan segment found, at its key cell.
struct DuctWithFan {
    DuctWithFan* next;
    int32_t col, row;
    Level* level;
    DuctSegment* duct;
};
// The fans of the project while the dialog is open (null otherwise).
extern DuctWithFan* fan_ducts;

// Options kept for the program run: colours (-1 the duct colour), 0 "Starting fan only" or 1
// "All fans in system", 0 "Continue through fans" or 1 "Stop at any fan".
extern int16_t duct_color_inlet, duct_color_outlet, duct_color_fan;
extern int16_t duct_color_all_fans, duct_color_stop_at_fans;
// Puts the options back to their start values (and releases fan_ducts).
void duct_color_reset();

// A fan, constant mass flow or constant volume flow duct element.
bool duct_element_is_fan(const FlowElement* element);
// Builds fan_ducts: levels from the highest down; the current level by its cells in row order
// (its layers must be stored), the others by their icon lists.
void duct_fans_collect();
void duct_fans_release();
// Clears the visit flag of every junction.
void junction_visit_flags_clear();
// The key cell (154 .. 157) of segment `duct` in the level's icon list, as a new point the caller
// releases (sketch_point_release); null when there is none.
SketchPoint* duct_end_point_find(int32_t duct, Level* level);
// Colours from junction j, arrived at by segment `arriving`: direction 1 upstream (inlet side),
// 0 downstream. 1 when the walk reached a terminal or an already visited junction.
int duct_system_color(int32_t j, int32_t arriving, int16_t color, int direction);
// "Set Colors" for the fan of the node: the fan's colour, then the inlet and / or outlet side.
// Marks the project modified. 0 when the fan has not both ends (a WARNING), else 1.
int duct_fan_color(const DuctWithFan* node, bool inlet, bool outlet);
