// Control node sections and the linking of the project's control nodes after a read.
#include "project/CtrlSections.h"
#include "core/Printf.h"

#include <cfloat>
#include <cstddef>
#include <cstring>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/ElemSections.h"
#include "project/SchedSections.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "zaroredaz/Layers.h"

int32_t control_week_schedules_absent = 0;

namespace {


// A zeroed block from the pool.
void* pool_record(PoolBlock** pool, size_t size, const char* tag) {
    section_pool_ready(pool);
    void* p = pool_alloc(pool, size, tag);
    std::memset(p, 0, size);
    return p;
}

bool list_kind(int kind) { return kind >= CTRL_SUM && kind <= CTRL_MIN; }

// Tags of the blocks the reader takes from the pool, kinds 0-51.
const char* const read_tags[CONTROL_READ_KIND_COUNT] = {
    "sns", "sch", "set",  "cdv", "cdv", "log", "",    "mod", "hys", "",     // 0-9
    "",    "dls", "dlx",  "int", "rav", "",    "",    "",    "",    "",     // 10-19
    "",    "",    "",     "sum", "sum", "sum", "sum", "",    "",    "bnd",  // 20-29
    "bnd", "",    "",     "pc",  "pic", "sup", "",    "",    "",    "",     // 30-39
    "",    "",    "poly", "",    "",    "",    "",    "",    "",    "",     // 40-49
    "int", "int",                                                           // 50-51
};

const char* kind_keyword(int kind) {
    return kind >= 0 && kind <= CONTROL_KIND_COUNT ? control_type_keywords[kind] : "";
}

int32_t record_number(const void* record) {
    return record ? static_cast<const ModelRecord*>(record)->number : 0;
}

template <class T>
int32_t entry_number(const T* entry) {
    return entry ? entry->number : 0;
}

// The sensed object's number as it is written; ERROR for an unknown object kind. A sensor
// not linked to its object (the sub-nodes of a super element are never linked) keeps its number.
int32_t sensor_object_number(ControlSensorData* d) {
    switch (d->object_kind) {
        case SENSED_ZONE:
            if (d->object == &ambient_zone) return -1;
            if (d->object_number == 0) return 0;
            return d->object ? record_number(d->object) : d->object_number;
        case SENSED_PATH:
        case SENSED_JUNCTION:
        case SENSED_DUCT:
        case SENSED_OCCUPANT:
        case SENSED_TERMINAL:
            return d->object ? record_number(d->object) : d->object_number;
        default:
            ERR_REPORT(SEV_ERROR, " Unidentified sensor pointer");
            return d->object_number;
    }
}

void data_line_write(FILE* f, ControlNode* node) {
    const int kind = node->kind;
    void* data = node->data;
    switch (kind) {
        case CTRL_SNS: {
            auto* d = static_cast<ControlSensorData*>(data);
            d->object_number = sensor_object_number(d);
            const char* species = "none";
            if (d->quantity == SENSE_MASS_FRACTION && d->species) species = d->species->name;
            file_printf(f, " %g %g %g %g %d %d %d %7.3f %7.3f %7.3f %d %s\n", d->offset, d->gain,
                         d->time_constant, d->fourth, (int)d->object_number, (int)d->object_kind,
                         (int)d->quantity, d->x, d->y, d->rel_height, (int)d->length_unit, species);
            break;
        }
        case CTRL_SCH:
            file_printf(f, " %d\n", (int)entry_number(static_cast<ControlScheduleData*>(data)->schedule));
            break;
        case CTRL_SET:
            file_printf(f, " %g\n", static_cast<ControlValueData*>(data)->value);
            break;
        case CTRL_CVF:
        case CTRL_DVF:
            file_printf(f, " %s\n", static_cast<ControlValueNameData*>(data)->name);
            break;
        case CTRL_LOG: {
            auto* d = static_cast<ControlReportData*>(data);
            file_printf(f, " %g %g %d %s %s\n", d->offset, d->gain, (int)d->units_state, d->header,
                         d->units);
            break;
        }
        case CTRL_MOD: {
            auto* d = static_cast<ControlModifierData*>(data);
            file_printf(f, " %g %g\n", d->offset, d->gain);
            break;
        }
        case CTRL_HYS: {
            auto* d = static_cast<ControlHysteresisData*>(data);
            file_printf(f, " %g %g %g\n", d->slack, d->slack_factor, d->third);
            break;
        }
        case CTRL_DLS: {
            auto* d = static_cast<ControlDelayScheduleData*>(data);
            file_printf(f, " %d %d\n", (int)entry_number(d->rising), (int)entry_number(d->falling));
            break;
        }
        case CTRL_DLX: {
            auto* d = static_cast<ControlDelayExpData*>(data);
            file_printf(f, " %s %s\n", fmt_time_hms(d->rising), fmt_time_hms(d->falling));
            break;
        }
        case CTRL_RAV:
            file_printf(f, " %s\n", fmt_time_hms(static_cast<ControlRunAvgData*>(data)->span));
            break;
        case CTRL_SUM:
        case CTRL_AVG:
        case CTRL_MAX:
        case CTRL_MIN: {
            auto* d = static_cast<ControlInputList*>(data);
            file_printf(f, " %d ", (int)d->count);
            for (int32_t k = 0; k < d->count; k++)
                file_printf(f, " %d", (int)(d->items && k <= d->capacity ? record_number(d->items[k]) : 0));
            std::fputc('\n', f);
            break;
        }
        case CTRL_LBS:
        case CTRL_UBS:
            file_printf(f, " %g\n", static_cast<ControlBandData*>(data)->width);
            break;
        case CTRL_PC1:
            file_printf(f, " %g\n", static_cast<ControlPropData*>(data)->kp);
            break;
        case CTRL_PI1: {
            auto* d = static_cast<ControlPiData*>(data);
            file_printf(f, " %g %g %g %g\n", d->kp, d->ki, d->third, d->fourth);
            break;
        }
        case CTRL_SUP: {
            auto* d = static_cast<ControlSuperNodeData*>(data);
            file_printf(f, " %d %d %d %d\n", (int)d->spare, (int)entry_number(d->element),
                         (int)record_number(d->input_member), (int)record_number(d->output_member));
            break;
        }
        case CTRL_PLY: {
            auto* d = static_cast<ControlPolyData*>(data);
            file_printf(f, " %d", (int)d->order);
            int32_t last = d->order < CONTROL_POLY_MAX_ORDER ? d->order : CONTROL_POLY_MAX_ORDER;
            for (int32_t k = 0; k <= last; k++) file_printf(f, " %g", d->coef[k]);
            std::fputc('\n', f);
            break;
        }
        default:
            std::fputc('\n', f);
            break;
    }
}

// Kinds whose data line is written from their block.
bool writes_block(int kind) {
    switch (kind) {
        case CTRL_SNS:
        case CTRL_SCH:
        case CTRL_SET:
        case CTRL_CVF:
        case CTRL_DVF:
        case CTRL_LOG:
        case CTRL_MOD:
        case CTRL_HYS:
        case CTRL_DLS:
        case CTRL_DLX:
        case CTRL_RAV:
        case CTRL_SUM:
        case CTRL_AVG:
        case CTRL_MAX:
        case CTRL_MIN:
        case CTRL_LBS:
        case CTRL_UBS:
        case CTRL_PC1:
        case CTRL_PI1:
        case CTRL_SUP:
        case CTRL_PLY:
            return true;
        default:
            return false;
    }
}

// The quantities a sensed object has: a zone's mass fraction, temperature, gage pressure or
// occupants; a junction's, and an occupant's (of the zone it is in), the same but occupants; a
// path's or duct's flow or pressure drop; a terminal's all but occupants. Outside them, or
// outside 0..5, ERROR and false. A sensor of an unknown kind is refused by its kind.
bool sensor_quantity_valid(int32_t quantity, int kind, int32_t i) {
    if (!section_code_valid(quantity, SENSE_MASS_FRACTION, SENSE_OCCUPANCY, "sensed quantity", "control node",
                            i))
        return false;
    static const char* const sensed[] = {"",       "a zone",      "a path",    "a junction",
                                         "a duct", "an occupant", "a terminal"};
    static const uint8_t fits[] = {
        0,
        1 << SENSE_MASS_FRACTION | 1 << SENSE_TEMPERATURE | 1 << SENSE_GAGE_PRESSURE | 1 << SENSE_OCCUPANCY,
        1 << SENSE_FLOW_RATE | 1 << SENSE_PRESSURE_DROP,
        1 << SENSE_MASS_FRACTION | 1 << SENSE_TEMPERATURE | 1 << SENSE_GAGE_PRESSURE,
        1 << SENSE_FLOW_RATE | 1 << SENSE_PRESSURE_DROP,
        1 << SENSE_MASS_FRACTION | 1 << SENSE_TEMPERATURE | 1 << SENSE_GAGE_PRESSURE,
        1 << SENSE_MASS_FRACTION | 1 << SENSE_TEMPERATURE | 1 << SENSE_FLOW_RATE | 1 << SENSE_PRESSURE_DROP |
            1 << SENSE_GAGE_PRESSURE,
    };
    if (kind < SENSED_ZONE || kind > SENSED_TERMINAL || (fits[kind] >> quantity & 1)) return true;
    char field[64];
    std::snprintf(field, sizeof field, "sensed quantity of %s sensor", sensed[kind]);
    section_code_refuse(field, "control node", i, quantity);
    return false;
}

// Reads the data line of the node's kind into a block from the pool. count: nodes of the
// section (range of input numbers); i: the node; kind_at: the place of its kind's keyword.
void data_line_read(ControlNode* node, PoolBlock** pool, Species* species, int32_t count, int32_t i,
                    int64_t kind_at) {
    const int kind = node->kind;
    if (kind > CONTROL_READ_KIND_COUNT - 1 || kind == CTRL_SENSOR_CHOICE) {
        section_number_refuse_at(kind_at, "Invalid control type ", kind);
        return;
    }
    int32_t size = control_type_sizes[kind];
    if (size <= 0) return;
    void* block = pool_record(pool, (size_t)size, read_tags[kind]);
    node->data = block;
    switch (kind) {
        case CTRL_SNS: {
            auto* d = static_cast<ControlSensorData*>(block);
            d->offset = read_float(1, "offset");
            d->gain = read_float(0, "gain");
            d->time_constant = read_float(0, "time constant");
            read_float(0, "spare value");
            d->object_number = read_int(0, "object number");
            // No sensor of another kind could be saved again.
            const int32_t kind = read_int(0, "sensor type");
            if (kind >= SENSED_ZONE && kind <= SENSED_TERMINAL)
                d->object_kind = (int16_t)kind;
            else
                section_value_refuse("Invalid sensor type, node ", i, kind);
            const int32_t quantity = read_int(0, "quantity");
            if (sensor_quantity_valid(quantity, d->object_kind, i)) d->quantity = (int16_t)quantity;
            d->x = read_float(0, "x");
            d->y = read_float(0, "y");
            d->rel_height = read_float(0, "relative height");
            const int32_t unit = read_int(0, "length unit");
            if (section_unit_valid(UNITS_LENGTH, unit))
                d->length_unit = (int16_t)unit;
            else
                section_value_refuse("Invalid unit number, node ", i, unit);
            char name[ELMT_NAME_SIZE];
            if (!read_token(name, 0, sizeof name)) name[0] = '\0';
            if (d->quantity == SENSE_MASS_FRACTION) d->species = section_name_find(species, name);
            break;
        }
        case CTRL_SCH: {
            auto* d = static_cast<ControlScheduleData*>(block);
            int32_t schedule = read_int(1, "schedule number");
            if (control_week_schedules_absent) {
                if (schedule != 0) {
                    char text[16];
                    std::snprintf(text, sizeof text, "%ld", (long)i);
                    ERR_REPORT(SEV_WARNING, "Week schedule not in library, node ", text);
                }
                d->schedule = nullptr;
                break;
            }
            d->schedule = section_ref_resolve(schedule, week_schedule_numbers, week_schedule_numbers_count,
                                              "Invalid schedule number, node ", i);
            if (d->schedule) d->schedule->use_count++;
            break;
        }
        case CTRL_SET:
            static_cast<ControlValueData*>(block)->value = read_float(1, "value");
            break;
        case CTRL_CVF:
        case CTRL_DVF: {
            auto* d = static_cast<ControlValueNameData*>(block);
            read_token(d->name, 1, sizeof d->name);
            break;
        }
        case CTRL_LOG: {
            auto* d = static_cast<ControlReportData*>(block);
            d->offset = read_float(1, "offset");
            d->gain = read_float(0, "gain");
            // 0 units typed by the user, 1 the sensor's defaults, 2 not yet set.
            section_code_store(&d->units_state, read_int(0, "units state"), 0, 2, "units state",
                               "control node", i);
            read_token(d->header, 0, sizeof d->header);
            read_token(d->units, 0, sizeof d->units);
            break;
        }
        case CTRL_MOD: {
            auto* d = static_cast<ControlModifierData*>(block);
            d->offset = read_float(1, "offset");
            d->gain = read_float(0, "gain");
            break;
        }
        case CTRL_HYS: {
            auto* d = static_cast<ControlHysteresisData*>(block);
            d->slack = read_float(1, "slack");
            d->slack_factor = read_float(0, "slack factor");
            d->third = read_float(0, "third value");
            break;
        }
        case CTRL_DLS: {
            auto* d = static_cast<ControlDelayScheduleData*>(block);
            int32_t rising = read_int(1, "rising schedule number");
            int32_t falling = read_int(0, "falling schedule number");
            d->rising = section_ref_resolve(rising, day_schedule_numbers, day_schedule_numbers_count,
                                            "Invalid day schedule number, node ", i);
            d->falling = section_ref_resolve(falling, day_schedule_numbers, day_schedule_numbers_count,
                                             "Invalid day schedule number, node ", i);
            if (d->rising) d->rising->use_count++;
            if (d->falling) d->falling->use_count++;
            break;
        }
        case CTRL_DLX: {
            auto* d = static_cast<ControlDelayExpData*>(block);
            d->rising = read_time(1, "rising time constant");
            d->falling = read_time(0, "falling time constant");
            break;
        }
        case CTRL_RAV:
            static_cast<ControlRunAvgData*>(block)->span = read_time(1, "time span");
            break;
        case CTRL_SUM:
        case CTRL_AVG:
        case CTRL_MAX:
        case CTRL_MIN: {
            auto* d = static_cast<ControlInputList*>(block);
            int32_t m = read_int(1, "input count");
            const int64_t count_mark = section_token_mark();
            // The vectors are sized by the inputs the file really holds.
            std::vector<int32_t> numbers;
            bool bad = m < 0 || !section_count_fits(m);
            for (int32_t k = 0; k < m && !bad; k++) {
                if (!section_data_any()) {
                    reader_data_ends_here();  // the file ends where its inputs should stand
                    bad = true;
                    break;
                }
                int32_t number = read_int(0, "input node number");
                numbers.push_back(
                    section_ref_valid(number, count, "Invalid control node number, node ", i) ? number : 0);
            }
            if (bad) {
                section_value_refuse_at(count_mark, "Invalid input count, node ", i, m);
                numbers.clear();
            }
            m = (int32_t)numbers.size();
            d->count = m;
            d->capacity = m + 1;
            d->items = vector_new<ControlNode*>(0, m + 1, "pc");
            d->numbers = vector_new<int32_t>(0, m + 1, "cnode");
            for (int32_t k = 0; k < m; k++) d->numbers[k] = numbers[(size_t)k];
            break;
        }
        case CTRL_LBS:
        case CTRL_UBS:
            static_cast<ControlBandData*>(block)->width = read_float(1, "band width");
            break;
        case CTRL_PC1:
            static_cast<ControlPropData*>(block)->kp = read_float(1, "proportional gain");
            break;
        case CTRL_PI1: {
            auto* d = static_cast<ControlPiData*>(block);
            d->kp = read_float(1, "proportional gain");
            d->ki = read_float(0, "integral gain");
            d->third = read_float(0, "third value");
            d->fourth = read_float(0, "fourth value");
            break;
        }
        case CTRL_SUP: {
            auto* d = static_cast<ControlSuperNodeData*>(block);
            d->spare = section_short_read(1, "spare", "control node", i);
            d->element =
                section_ref_resolve(read_int(0, "super element number"), super_element_numbers,
                                    super_element_numbers_count, "Invalid super element number, node ", i);
            int32_t in = read_int(0, "input member");
            int32_t out = read_int(0, "output member");
            if (section_ref_valid(in, count, "Invalid control node number, node ", i))
                d->input_member_number = in;
            if (section_ref_valid(out, count, "Invalid control node number, node ", i))
                d->output_member_number = out;
            if (!d->element) break;
            d->element->use_count++;
            int32_t s = d->element->count;
            // The members follow their super node in the list.
            if (s < 0 || s > count - i) {
                section_value_refuse("Invalid sub-node range, node ", i, s);
                break;
            }
            if (s > 0) d->members = vector_new<ControlNode*>(1, s, "CtSnLst");
            // The input and output members are among the members, which follow the node.
            for (int32_t member : {d->input_member_number, d->output_member_number})
                if (member != 0 && (member <= i || member > i + s)) {
                    char text[16];
                    std::snprintf(text, sizeof text, "%ld", (long)i);
                    section_range_warn("Super node member outside its members, node ", text);
                    break;
                }
            break;
        }
        case CTRL_PLY: {
            auto* d = static_cast<ControlPolyData*>(block);
            int32_t order = read_long(1, "polynomial order");
            if (order < 0 || order > CONTROL_POLY_MAX_ORDER) {
                section_value_refuse("Invalid polynomial order, node ", i, order);
                break;
            }
            d->order = order;
            for (int32_t k = 0; k <= order; k++) d->coef[k] = read_float(0, "coefficient");
            break;
        }
        case CTRL_INT:
            break;
        default:  // the reader's one-integer kinds 50 and 51
            static_cast<ControlIntData*>(block)->value = read_int(1, "value");
            break;
    }
    const int64_t place = reader_tell();
    section_bounds_check(BOUND_CONTROL_NODE, kind, node->data, &place, "Control node", node->name);
}

}  // namespace

void write_control_nodes(FILE* f, int32_t count, ControlNode** nodes, int subnodes) {
    section_count_write(f, count, subnodes ? "sub-nodes:" : "control nodes:");
    if (count > 0) std::fputs("! # typ seq f n  c1  c2 name\n", f);
    for (int32_t i = 1; i <= count; i++) {
        ControlNode* node = nodes ? nodes[i] : nullptr;
        if (!node) {
            ERR_REPORT(SEV_FATAL, "Null pointer - control: ", fmt_long(i));
            return;
        }
        node->c1 = record_number(node->input1);
        node->c2 = record_number(node->input2);
        if (node->number != i) ERR_REPORT(SEV_ERROR, "Controls out of order");
        file_printf(f, "%3d %3s %3d %1u %1d %3d %3d %s\n", (int)node->number, kind_keyword(node->kind),
                     (int)node->seq, (unsigned)node->flags, (int)node->n, (int)node->c1, (int)node->c2,
                     node->name);
        description_write(f, node->description);
        int kind = node->kind;
        if (kind < 0 || kind >= CONTROL_KIND_COUNT || kind == CTRL_SENSOR_CHOICE) {
            ERR_REPORT(SEV_ERROR, "Invalid element type ", fmt_long(kind), "; call Dravik");
            continue;
        }
        if (writes_block(kind) && !node->data) {
            section_invalid_report("Missing control data, node ", i);
            continue;
        }
        data_line_write(f, node);
    }
    if (!subnodes) section_end_write(f);
}

int32_t read_control_nodes(PoolBlock** pool, int32_t* capacity, Species* species, ControlNode*** nodes) {
    const bool project = nodes == &CtLst;
    int32_t count = section_count_read("Invalid control node count: ");
    if (project) {
        section_model_list_prepare(control_list, count);
        control_node_count = count;
    } else {
        *nodes = vector_new<ControlNode*>(1, count + 1, "CtLst");
        *capacity = count + 1;
    }
    section_pool_ready(pool);
    // A super element's sub-nodes are read whole after a fault in the element's own line.
    const int32_t mark = section_error_mark();
    for (int32_t i = 1; i <= count; i++) {
        auto* node = static_cast<ControlNode*>(pool_record(pool, sizeof(ControlNode), "ctrl"));
        (*nodes)[i] = node;
        section_record_number_read(i, "Control number mis-match: ");
        node->number = i;
        char word[ELMT_NAME_SIZE];
        if (!read_token(word, 0, sizeof word)) word[0] = '\0';
        node->kind = (int16_t)section_keyword_index(word, control_type_keywords);
        const int64_t kind_at = section_token_mark();
        node->seq = read_int(0, "sequence number");
        // Bit 0 scaled, bit 1 a time constant, bit 2 a sensor reading a 1-D cell.
        const int32_t flags = read_int(0, "flags");
        if (section_flags_valid(flags, CTRL_FLAG_SCALED | CTRL_FLAG_TIME_CONSTANT | CTRL_FLAG_CELL, "flags",
                                "control node", i))
            node->flags = (uint16_t)flags;
        node->n = section_short_read(0, "input count", "control node", i);
        // The inputs a node has are its kind's (3 an input list): the building check and the
        // sequencing count them.
        const bool known = node->kind >= 0 && node->kind < CONTROL_KIND_COUNT;
        if (known ? node->n != control_type_inputs[node->kind] : node->n < 0 || node->n > 2) {
            section_value_refuse("Invalid input count, node ", i, node->n);
            node->n = 0;
        }
        int32_t c1 = read_int(0, "first input");
        int32_t c2 = read_int(0, "second input");
        if (section_ref_valid(c1, count, "Invalid control node number, node ", i)) node->c1 = c1;
        if (section_ref_valid(c2, count, "Invalid control node number, node ", i)) node->c2 = c2;
        if (!read_token(node->name, 0, sizeof node->name)) node->name[0] = '\0';
        description_read(node->description, sizeof node->description);
        data_line_read(node, pool, species, count, i, kind_at);
        if (section_errors_since(mark)) break;
    }
    if (project) section_end_read();
    return count;
}

void control_inputs_link(ControlNode** nodes, int32_t count) {
    if (!nodes) return;
    auto at = [&](int32_t number) -> ControlNode* {
        return number >= 1 && number <= count ? nodes[number] : nullptr;
    };
    for (int32_t i = 1; i <= count; i++) {
        ControlNode* node = nodes[i];
        if (!node) continue;
        if (node->c1 > 0) node->input1 = at(node->c1);
        if (node->c2 > 0) node->input2 = at(node->c2);
        if (!list_kind(node->kind) || !node->data) continue;
        auto* list = static_cast<ControlInputList*>(node->data);
        if (!list->numbers) continue;
        for (int32_t k = 0; k < list->count && k <= list->capacity; k++)
            list->items[k] = at(list->numbers[k]);
        list->numbers =
            static_cast<int32_t*>(vector_free(list->numbers, 0, list->capacity, sizeof(int32_t), "cnode"));
    }
}

int control_links_resolve() {
    const int32_t count = control_node_count;
    auto at = [&](int32_t number) -> ControlNode* {
        return CtLst && number >= 1 && number <= count && number <= control_node_capacity ? CtLst[number]
                                                                                          : nullptr;
    };
    for (Level* level = level_lowest; level; level = level->next)
        for (LevelIcon* icon = level->icons; icon; icon = icon->next)
            if (icon->code == CELL_PHANTOM_NODE && icon->number > 0)
                if (ControlNode* node = at(icon->number)) node->phantom_count++;

    control_inputs_link(CtLst, count);
    int failed = 0;
    // The file's read is over: the refusals name the number, not a line.
    const char* const invalid = "Invalid sensed object number, node ";
    for (int32_t i = 1; i <= count; i++) {
        ControlNode* node = at(i);
        if (!node) continue;
        if (node->kind == CTRL_SPH && node->c1 > 0) {
            if (ControlNode* shown = at(node->c1)) shown->phantom_count++;
        } else if (node->kind == CTRL_SUP && node->data) {
            auto* d = static_cast<ControlSuperNodeData*>(node->data);
            int32_t s = d->element ? d->element->count : 0;
            if (d->members)
                for (int32_t k = 1; k <= s; k++) d->members[k] = at(i + k);
            d->input_member = at(d->input_member_number);
            d->output_member = at(d->output_member_number);
        } else if (node->kind == CTRL_SNS && node->data) {
            auto* d = static_cast<ControlSensorData*>(node->data);
            int before = error_report(ERR_COUNT_READ, __FILE__, __LINE__, "");
            int32_t n = d->object_number;
            switch (d->object_kind) {
                case SENSED_ZONE:
                    d->object = section_zone_resolve(n, ZnLst, zone_count, invalid, i, -1);
                    break;
                case SENSED_PATH:
                    d->object = section_ref_resolve(n, PthLst, path_count, invalid, i, -1);
                    break;
                case SENSED_DUCT:
                    d->object = section_ref_resolve(n, DctLst, duct_count, invalid, i, -1);
                    break;
                case SENSED_OCCUPANT:
                    d->object = section_ref_resolve(n, PxLst, exposure_count, invalid, i, -1);
                    break;
                case SENSED_JUNCTION:
                case SENSED_TERMINAL:
                    d->object = section_ref_resolve(n, JctLst, junction_count, invalid, i, -1);
                    break;
                default:
                    ERR_REPORT(SEV_ERROR, " Unidentified sensor type");
                    break;
            }
            if (error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != before) {
                // The sensor senses nothing, so that it is saved as such.
                d->object = nullptr;
                d->object_number = 0;
                failed = 1;
            }
        }
    }
    return failed;
}
