// Control nodes and sensors defined on the cells of the current level: what a sensor glyph
// senses, and the records that the chooser and the parameter dialogs store for a node cell.
#pragma once
#include <cstdint>

#include "contaminants/ControlNode.h"

// Stores a new node of the kind for the node cell at (row, col), with a copy of `block` (the
// kind's defaults when null) as its data: its number goes into the cell, the arrows into it
// become its inputs and its leaving links are numbered. Returns the number, 0 when the cell
// holds no undefined node or the kind is invalid.
int32_t ctrl_node_define(int32_t row, int32_t col, int kind, const void* block);

// What a sensor glyph faces.
struct SensorTarget {
    int16_t object_kind;    // SENSED_*; 0 nothing sensible
    int32_t object_number;  // -1 the ambient zone
    void* object;
    int16_t quantity;       // of a new sensor
};
// Finds what the glyph at (row, col) senses, as a new sensor would: 0, or 1 after the ERROR
// that says why nothing can be sensed there.
int sensor_target_at(int32_t row, int32_t col, SensorTarget* out);
// Description of a new sensor of the sensed object kind: "zone sensor", "path sensor" or
// "exposure sensor".
const char* sensor_description(int object_kind);
// Defines the undefined sensor glyph at (row, col) with the data (gain, offset, ...) given,
// for what the glyph faces: the number, or 0 (reported) when nothing can be sensed there.
int32_t sensor_define(int32_t row, int32_t col, const ControlSensorData* data);

// The report's defaults from what feeds it: the node's first input (when it has none, the node
// whose arrow points at the cell (row, col), which becomes its first input) and on up the first
// inputs, until a node with a second input or a scaled output, to a sensor (the header of its
// quantity, the unit the quantity is shown in and the offset and gain that convert to it) or a
// schedule node ("NoUnits" or "Temperature"). The node's data designates the ControlReportData
// to fill; its flags become 1 when the conversion is not plain. 1 sensor, 2 schedule, 0 nothing
// found (header "?", units "n/a").
int control_report_set_units(ControlNode* report, int32_t row, int32_t col);
