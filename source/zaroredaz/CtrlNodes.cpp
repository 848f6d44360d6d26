#include "zaroredaz/CtrlNodes.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "schedules/Schedules.h"
#include "contaminants/Species.h"
#include "core/Units.h"
#include "model/Contssw.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/Layers.h"

namespace {

bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Stores the node (block copied from the pool) in the current list and ties it to the cell.
int32_t node_store(int32_t row, int32_t col, ControlNode* node, const void* block) {
    const int kind = node->kind;
    if (control_type_sizes[kind] > 0 && control_type_tags[kind][0]) {
        std::vector<char> scratch((size_t)control_type_sizes[kind]);
        if (block)
            std::memcpy(scratch.data(), block, scratch.size());
        else
            control_data_defaults(kind, scratch.data());
        node->data = control_data_store(kind, scratch.data(), &project_pool);
    }
    const int32_t n = control_node_add(node);
    link_data_layer[row][col] = n;
    sketch_layers_touched_cell(0, row, col);
    // A node takes the links arriving at it; a sensor glyph has only its leaving link.
    if (link_layer[row][col] >= CELL_CONTROL_NODE) control_link_actuator(0, row, col);
    ctrl_node_trace_links(row, col, n);
    project_modified = 1;
    return n;
}

}  // namespace

int32_t ctrl_node_define(int32_t row, int32_t col, int kind, const void* block) {
    if (!link_layer || !sketch_cell_on_grid(row, col) || link_data_layer[row][col] != 0) return 0;
    if (link_layer[row][col] != CELL_CONTROL_NODE || kind == CTRL_SNS || kind == CTRL_SENSOR_CHOICE) return 0;
    ControlNode node;
    if (!control_node_init(&node, kind)) return 0;
    return node_store(row, col, &node, block);
}

int sensor_target_at(int32_t row, int32_t col, SensorTarget* out) {
    *out = SensorTarget{};
    const CellCode glyph = sketch_cell_on_grid(row, col) && link_layer ? link_layer[row][col] : 0;
    if (!in_range(glyph, CELL_SENSOR_UP, CELL_SENSOR_LEFT)) {
        ERR_REPORT(SEV_ERROR, " Icon is not at a sensor, call Dravik");
        return 1;
    }
    static const int dr[4] = {-1, 0, 1, 0}, dc[4] = {0, 1, 0, -1};
    const int32_t r = row + dr[glyph - CELL_SENSOR_UP], c = col + dc[glyph - CELL_SENSOR_UP];
    CellCode code = 0;
    int32_t number = 0;
    if (sketch_cell_on_grid(r, c)) {
        code = icon_layer[r][c] ? icon_layer[r][c] : duct_layer[r][c];
        number = object_layer[r][c];
    }
    auto set = [&](int16_t kind, int32_t n, void* object, int16_t quantity) {
        out->object_kind = kind;
        out->object_number = n;
        out->object = object;
        out->quantity = quantity;
    };
    const int16_t zone_quantity = species_list ? SENSE_MASS_FRACTION : SENSE_TEMPERATURE;
    const char* undefined_icon = "You must first define the icon that is adjacent to the sensor.";
    if (in_range(code, CELL_PATH_SMALL, CELL_PATH_FAN_H_AMBIENT) || code == CELL_AHS_SUPPLY ||
        code == CELL_AHS_RETURN) {
        FlowPath* path = model_list_at(path_list, number);
        if (path) set(SENSED_PATH, number, path, SENSE_FLOW_RATE);
    } else if (code == CELL_AHS) {
        ERR_REPORT(SEV_ERROR, " Sensor is not adjacent to sensible icon");
        return 1;
    } else if (code == CELL_OCCUPANT) {
        OccupantExposure* occupant = model_list_at(exposure_list, number);
        if (occupant) set(SENSED_OCCUPANT, number, occupant, SENSE_MASS_FRACTION);
    } else if (in_range(code, CELL_SEGMENT_UP, CELL_SEGMENT_LEFT)) {
        DuctSegment* duct = model_list_at(duct_list, number);
        if (duct) set(SENSED_DUCT, number, duct, SENSE_FLOW_RATE);
    } else if (in_range(code, CELL_JUNCTION, CELL_JUNCTION_UPDOWN)) {
        Junction* junction = model_list_at(junction_list, number);
        if (junction) set(SENSED_JUNCTION, number, junction, zone_quantity);
    } else if (in_range(code, CELL_TERMINAL, CELL_TERMINAL_DOWN)) {
        Junction* terminal = model_list_at(junction_list, number);
        if (terminal) set(SENSED_TERMINAL, number, terminal, zone_quantity);
    } else {
        // A zone icon, or anything else: the zone of the glyph's own cell.
        int32_t zone = in_range(code, CELL_ZONE, CELL_AMBIENT) ? number : zone_layer[row][col];
        if (super_node_mode == 2) zone = 0;
        if (zone == ZONE_UNDEFINED) {
            ERR_REPORT(SEV_ERROR, " Sensor is not within a defined zone");
            return 1;
        }
        Zone* z = zone_from_number(zone);
        if (z) set(SENSED_ZONE, zone, z, zone_quantity);
        if (!z) {
            ERR_REPORT(SEV_ERROR, "You must first define the zone or icon with which the sensor will be associated.");
            return 1;
        }
        return 0;
    }
    if (!out->object) {
        ERR_REPORT(SEV_ERROR, undefined_icon);
        return 1;
    }
    return 0;
}

const char* sensor_description(int object_kind) {
    static const char* const descriptions[7] = {"",          "zone sensor", "path sensor", "zone sensor",
                                                "path sensor", "exposure sensor", "zone sensor"};
    return object_kind >= 0 && object_kind < 7 ? descriptions[object_kind] : "";
}

int32_t sensor_define(int32_t row, int32_t col, const ControlSensorData* data) {
    SensorTarget target;
    if (sensor_target_at(row, col, &target)) return 0;
    if (link_data_layer[row][col] != 0) return 0;
    ControlNode node;
    control_node_init(&node, CTRL_SNS);
    std::snprintf(node.description, sizeof node.description, "%s", sensor_description(target.object_kind));
    ControlSensorData d{};
    if (data) d = *data;
    else d.gain = 1.0f, d.quantity = target.quantity;
    d.object = target.object;
    d.object_number = target.object_number;
    d.object_kind = target.object_kind;
    if (target.object_kind == SENSED_ZONE && species_list && target.object_number > 0 &&
        static_cast<Zone*>(target.object)->axis > 0)
        node.flags |= CTRL_FLAG_CELL;
    if (d.quantity == SENSE_MASS_FRACTION && !d.species) d.species = species_list;
    return node_store(row, col, &node, &d);
}

int control_report_set_units(ControlNode* report, int32_t row, int32_t col) {
    auto* d = static_cast<ControlReportData*>(report->data);
    if (!d) return 0;
    d->offset = 0.0f;
    d->gain = 1.0f;
    report->flags = 0;
    if (!report->input1 && link_layer && sketch_cell_on_grid(row, col)) {
        static const struct {
            int dr, dc;
            CellCode arrow;
        } around[4] = {{-1, 0, CELL_ACTUATOR_DOWN}, {0, 1, CELL_ACTUATOR_LEFT}, {1, 0, CELL_ACTUATOR_UP},
                       {0, -1, CELL_ACTUATOR_RIGHT}};
        for (const auto& a : around) {
            const int32_t r = row + a.dr, c = col + a.dc;
            if (!sketch_cell_on_grid(r, c) || link_layer[r][c] != a.arrow) continue;
            report->input1 = model_list_at(control_list_current(), link_data_layer[r][c]);
            break;
        }
    }
    int found = 0;
    const ControlNode* source = nullptr;
    for (const ControlNode* at = report->input1; at && !found; at = at->input1) {
        if (at->input2 || (at->flags & CTRL_FLAG_SCALED)) break;
        if (at->kind == CTRL_SNS) found = 1;
        else if (at->kind == CTRL_SCH) found = 2;
        if (found) source = at;
    }
    const char* header = "?";
    int category = UNITS_DIMENSIONLESS, unit = 0;
    if (found == 1 && source->data) {
        const auto* s = static_cast<const ControlSensorData*>(source->data);
        switch (s->quantity) {
            case SENSE_MASS_FRACTION:
                header = "MassFraction";
                units_species = s->species;
                category = UNITS_MASS_CONCENTRATION;
                unit = s->species ? s->species->conc_unit : 0;
                break;
            case SENSE_TEMPERATURE: {
                header = "Temperature";
                category = UNITS_TEMPERATURE;
                if (s->object && s->object_kind == SENSED_ZONE && s->object != &ambient_zone)
                    unit = static_cast<const Zone*>(s->object)->unit_temperature;
                else if (s->object && (s->object_kind == SENSED_JUNCTION || s->object_kind == SENSED_TERMINAL))
                    unit = static_cast<const Junction*>(s->object)->unit_temperature;
                break;
            }
            case SENSE_FLOW_RATE:
                header = "FlowRate";
                category = UNITS_MASS_FLOW_RATE;
                unit = default_flow_units;
                break;
            case SENSE_PRESSURE_DROP:
            case SENSE_GAGE_PRESSURE:
                header = s->quantity == SENSE_PRESSURE_DROP ? "DiffPressure" : "GagePressure";
                category = UNITS_PRESSURE_DIFFERENCE;
                unit = default_units;
                break;
            default:
                header = "Occupants";
                break;
        }
        if (category == UNITS_TEMPERATURE) {
            // Output = (K - offset) * gain.
            if (unit == 1 || unit == 3) d->gain = 1.8f;
            if (unit == 2) d->offset = 273.15f;
            if (unit == 3) d->offset = 255.37222f;
        } else if (unit > 0 && unit < units_count(category)) {
            d->gain = units_convert(1.0, 1, category, unit);
        }
    } else if (found == 2) {
        const auto* s = static_cast<const ControlScheduleData*>(source->data);
        const bool temperature = s && s->schedule && s->schedule->unit_category == UNITS_TEMPERATURE;
        header = temperature ? "Temperature" : "NoUnits";
        if (temperature) category = UNITS_TEMPERATURE;
    }
    if (unit < 0 || unit >= units_count(category)) unit = 0;
    const char* name = units_name_plain(category, unit);
    std::snprintf(d->header, sizeof d->header, "%s", header);
    std::snprintf(d->units, sizeof d->units, "%s", name && name[0] ? name : "n/a");
    if (d->offset != 0.0f || d->gain != 1.0f) report->flags = CTRL_FLAG_SCALED;
    return found;
}
