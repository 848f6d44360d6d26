// Control networks: the control node list, the active list of super-node editing and the
// linking of drawn control links into node inputs and control references.
#include "model/Control.h"

#include <cstring>
#include <string>

#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/OList.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "zaroredaz/Layers.h"

ControlNode** CtLst = nullptr;
int32_t control_node_count = 0;
int32_t control_node_capacity = 0;
ControlNode* control_node_free_list = nullptr;
const ModelListKind control_list_kind = {"CtLst", "ctrl",        MODEL_LIST_GROWTH, "Could not get control ",
                                         "node",  CLIP_KIND_NONE};
const ModelList<ControlNode> control_list = {&CtLst, &control_node_count, &control_node_capacity,
                                             &control_node_free_list, &control_list_kind};

ControlNode*** control_list_active = &CtLst;
int32_t* subnode_count_ref = &control_node_count;
int32_t* subnode_capacity_ref = &control_node_capacity;

int32_t control_collect_inputs = 0;
void (*control_check_problem_hook)(Level* level, int32_t row, int32_t col, const char* text) = nullptr;

void control_list_activate(ControlNode*** array, int32_t* count, int32_t* capacity) {
    control_list_active = array;
    subnode_count_ref = count;
    subnode_capacity_ref = capacity;
}

void control_list_activate_building() {
    control_list_activate(&CtLst, &control_node_count, &control_node_capacity);
}

void control_list_activate_element(SuperElement* element) {
    if (element)
        control_list_activate(&element->nodes, &element->count, &element->capacity);
    else
        control_list_activate(nullptr, nullptr, nullptr);
}

// Stands in for the active list while none is designated: always empty.
static ControlNode** no_nodes = nullptr;
static int32_t no_count = 0;
static int32_t no_capacity = 0;

ModelList<ControlNode> control_list_current() {
    if (super_node_mode == 0 || control_list_active == &CtLst) return control_list;
    if (!control_list_active || !subnode_count_ref || !subnode_capacity_ref) {
        no_nodes = nullptr;
        no_count = no_capacity = 0;
        return {&no_nodes, &no_count, &no_capacity, &subnode_free_list, &subnode_list_kind};
    }
    return {control_list_active, subnode_count_ref, subnode_capacity_ref, &subnode_free_list,
            &subnode_list_kind};
}

void controls_reset() {
    model_list_release(control_list, "CtLst");
    control_list_activate_building();
    control_collect_inputs = 0;
    control_check_problem_hook = nullptr;
}

void control_node_free_list_reset() { model_list_free_list_reset(control_list); }

int control_node_get(ControlNode* out, int32_t number) {
    return model_list_get(control_list_current(), out, number);
}

ControlNode* control_node_put(const ControlNode* node, int32_t number) {
    sketch_layers_touched(0);
    ControlNode* stored = model_list_put(control_list_current(), node, number);
    if (color_layer && sketch_cell_on_grid(cursor_row, cursor_col))
        color_layer[cursor_row][cursor_col] = (uint8_t)color_background;
    data_changed = 1;
    return stored;
}

int32_t control_node_add(ControlNode* node) {
    ModelList<ControlNode> list = control_list_current();
    int32_t n = ++*list.count;
    node->number = n;
    // A pointer left past the count by a packing is never reused.
    if (*list.items && n <= *list.capacity) (*list.items)[n] = nullptr;
    control_node_put(node, n);
    data_changed = 1;
    return n;
}

// Removes every pointer to `gone` from the inputs of the nodes of the array.
static void control_inputs_forget(ControlNode** nodes, int32_t count, const ControlNode* gone) {
    if (!nodes) return;
    for (int32_t i = 1; i <= count; i++) {
        ControlNode* node = nodes[i];
        if (!node || node == gone) continue;
        if (node->input1 == gone) node->input1 = nullptr;
        if (node->input2 == gone) node->input2 = nullptr;
        if (node->kind >= CTRL_SUM && node->kind <= CTRL_MIN && node->data) {
            auto* in = static_cast<ControlInputList*>(node->data);
            if (!in->items) continue;
            int32_t kept = 0;
            for (int32_t k = 0; k < in->count; k++)
                if (in->items[k] != gone) in->items[kept++] = in->items[k];
            for (int32_t k = kept; k < in->count; k++) in->items[k] = nullptr;
            in->count = kept;
        }
    }
}

template <class T>
static void control_refs_forget(const ModelList<T>& list, const ControlNode* gone) {
    for (int32_t i = 1; i <= *list.count; i++) {
        T* rec = model_list_at(list, i);
        if (rec && rec->control == gone) rec->control = nullptr;
    }
}

// Drops every control reference and node input that points at the node.
static void control_node_forget(const ControlNode* gone) {
    control_refs_forget(zone_list, gone);
    control_refs_forget(path_list, gone);
    control_refs_forget(junction_list, gone);
    control_refs_forget(duct_list, gone);
    control_refs_forget(css_list, gone);
    control_inputs_forget(CtLst, control_node_count, gone);
    for (SuperElement* e = super_element_list; e; e = e->next)
        control_inputs_forget(e->nodes, e->count, gone);
    ModelList<ControlNode> list = control_list_current();
    if (list.items != &CtLst) control_inputs_forget(*list.items, *list.count, gone);
}

void control_node_free(int32_t number) {
    ModelList<ControlNode> list = control_list_current();
    ControlNode* node = model_list_at(list, number);
    if (!node) return;
    control_node_forget(node);
    model_list_free(list, number);
}

// The arrow codes that point into a cell from its four neighbours.
struct Neighbour {
    int32_t dr, dc;
    CellCode arrow;  // arrow in that neighbour pointing into the cell
    int east_west;
};
static const Neighbour arrows_in[4] = {
    {1, 0, CELL_ACTUATOR_UP, 0},      // below
    {-1, 0, CELL_ACTUATOR_DOWN, 0},   // above
    {0, -1, CELL_ACTUATOR_RIGHT, 1},  // left
    {0, 1, CELL_ACTUATOR_LEFT, 1},    // right
};

static bool layers_ready() {
    return link_layer && link_data_layer && icon_layer && duct_layer && object_layer;
}

int control_links_into_node(int32_t row, int32_t col) {
    if (!link_layer) return 0;
    int count = 0;
    for (const Neighbour& nb : arrows_in) {
        int32_t r = row + nb.dr, c = col + nb.dc;
        if (sketch_cell_on_grid(r, c) && link_layer[r][c] == nb.arrow) count++;
    }
    return count;
}

// Node n of CtLst, none for 0 or a number that holds no node.
static ControlNode* building_node(int32_t n) { return n == 0 ? nullptr : model_list_at(control_list, n); }

template <class T>
static void control_ref_set(const ModelList<T>& list, int32_t number, int32_t node) {
    T* rec = model_list_at(list, number);
    if (rec) rec->control = building_node(node);
}

void zone_control_set(int32_t zone, int32_t node) { control_ref_set(zone_list, zone, node); }
void path_control_set(int32_t path, int32_t node) { control_ref_set(path_list, path, node); }
void css_control_set(int32_t css, int32_t node) { control_ref_set(css_list, css, node); }
void duct_control_set(int32_t duct, int32_t node) { control_ref_set(duct_list, duct, node); }
void junction_control_set(int32_t junction, int32_t node) { control_ref_set(junction_list, junction, node); }

// The recirculation path of system n, or none.
static FlowPath* ahs_recirculation_path(int32_t ahs) {
    if (!AhsLst || ahs < 1 || ahs > ahs_count || !AhsLst[ahs]) return nullptr;
    return model_list_at(path_list, AhsLst[ahs]->recirc_path);
}

void ahs_control_set(int32_t ahs, int32_t node) {
    FlowPath* path = ahs_recirculation_path(ahs);
    if (path) path->control = building_node(node);
}

// A conflict of the linking: listed at the cell for the check, else reported.
static void control_problem(int to_check, int severity, int32_t row, int32_t col, const std::string& text) {
    if (to_check && control_check_problem_hook)
        control_check_problem_hook(level_current, row, col, text.c_str());
    else
        error_report(severity, __FILE__, __LINE__, text.c_str(), "");
}

// Makes room for one more input in a list-input node: 32 slots more, entries kept.
static void control_inputs_grow(ControlInputList* in) {
    int32_t capacity = in->capacity + 32;
    auto** items = static_cast<ControlNode**>(vector_alloc(0, capacity, sizeof(ControlNode*), "pc"));
    if (in->items) {
        for (int32_t k = 0; k < in->count && k <= in->capacity; k++) items[k] = in->items[k];
        vector_free(in->items, 0, in->capacity, sizeof(ControlNode*), "pc");
    }
    in->items = items;
    in->capacity = capacity;
}

int control_input_connect(int32_t r, int32_t f, int east_west, int to_check, int32_t row, int32_t col) {
    if (super_node_mode == 0) control_list_activate_building();
    ModelList<ControlNode> list = control_list_current();
    ControlNode* R = model_list_at(list, r);
    if (!R) return 0;
    if (f == 0) {
        if (R->n == 2) {
            if (east_west)
                R->input1 = nullptr;
            else
                R->input2 = nullptr;
        } else if (R->n == 1) {
            R->input1 = nullptr;
        }
        return 0;
    }
    ControlNode* F = model_list_at(list, f);
    if (!F) return 0;
    if (F->kind == CTRL_SUP && F->data) {
        auto* sup = static_cast<ControlSuperNodeData*>(F->data);
        if (sup->output_member) F = sup->output_member;
    }
    if (R->n == 1) {
        if (R->input1 && R->input1 != F) {
            control_problem(to_check, SEV_ERROR, row, col, "Input signal already defined");
            return 1;
        }
        R->input1 = F;
        if (R->kind == CTRL_SUP && R->data) {
            auto* sup = static_cast<ControlSuperNodeData*>(R->data);
            if (sup->input_member) sup->input_member->input1 = F;
        }
        return 0;
    }
    if (R->n == 2) {
        ControlNode** input = east_west ? &R->input1 : &R->input2;
        if (*input && *input != F) {
            control_problem(
                to_check, SEV_ERROR, row, col,
                east_west ? "E-W input signal already defined" : "N-S input signal already defined");
            return 1;
        }
        *input = F;
        return 0;
    }
    if (R->n >= 3 && control_collect_inputs && R->data) {
        auto* in = static_cast<ControlInputList*>(R->data);
        if (!in->items || in->count >= in->capacity) control_inputs_grow(in);
        for (int32_t k = 0; k < in->count; k++) {
            if (in->items[k] == F) {
                control_problem(
                    to_check, SEV_WARNING, row, col,
                    std::string("Duplicate input to SUM/AVG node ") + R->name + " will be ignored");
                return 0;
            }
        }
        in->items[in->count++] = F;
    }
    return 0;
}

// Neighbour of (row, col) in a link direction: 1 above, 2 right, 4 below, 8 left.
static bool direction_step(int direction, int32_t* row, int32_t* col) {
    switch (direction) {
        case 1:
            --*row;
            return true;
        case 2:
            ++*col;
            return true;
        case 4:
            ++*row;
            return true;
        case 8:
            --*col;
            return true;
        default:
            return false;
    }
}

static bool code_is_path(CellCode code) {
    return (code >= CELL_PATH_SMALL && code <= CELL_PATH_LARGE) ||
           (code >= CELL_PATH_TWOWAY_LARGE && code <= CELL_PATH_FAN_H_AMBIENT) || code == CELL_AHS_SUPPLY ||
           code == CELL_AHS_RETURN;
}
static bool code_is_segment(CellCode code) { return code >= CELL_SEGMENT_UP && code <= CELL_SEGMENT_LEFT; }
static bool code_is_junction(CellCode code) { return code >= CELL_JUNCTION && code <= CELL_TERMINAL_DOWN; }

void control_link_actuator(int direction, int32_t row, int32_t col) {
    if (!layers_ready() || !sketch_cell_on_grid(row, col)) return;
    CellCode code;
    int32_t number;
    if (link_layer[row][col]) {
        code = link_layer[row][col];
        number = link_data_layer[row][col];
    } else if (duct_layer[row][col]) {
        code = duct_layer[row][col];
        number = object_layer[row][col];
    } else {
        code = icon_layer[row][col];
        number = object_layer[row][col];
    }
    if (number == 0) return;

    int32_t feed = 0;
    int32_t fr = row, fc = col;
    if (direction_step(direction, &fr, &fc) && sketch_cell_on_grid(fr, fc)) feed = link_data_layer[fr][fc];

    if (code == CELL_ZONE) {
        zone_control_set(number, feed);
    } else if (code_is_path(code)) {
        path_control_set(number, feed);
    } else if (code == CELL_AHS) {
        ahs_control_set(number, feed);
    } else if (code == CELL_SOURCE) {
        css_control_set(number, feed);
    } else if (code_is_segment(code)) {
        duct_control_set(number, feed);
    } else if (code_is_junction(code)) {
        junction_control_set(number, feed);
    } else if (code >= CELL_CONTROL_NODE && code <= CELL_SUBNODE_IN) {
        if (direction == 0) {
            for (const Neighbour& nb : arrows_in) {
                int32_t r = row + nb.dr, c = col + nb.dc;
                if (sketch_cell_on_grid(r, c) && link_layer[r][c] == nb.arrow)
                    control_input_connect(number, link_data_layer[r][c], nb.east_west, 0, row, col);
            }
        } else {
            control_input_connect(number, feed, direction == 2 || direction == 8, 0, row, col);
        }
    } else {
        ERR_REPORT(SEV_ERROR, " Actuator is not adjacent to controlable icon");
    }
}

void control_links_clear() {
    for (int32_t i = 1; i <= zone_count; i++)
        if (Zone* z = model_list_at(zone_list, i)) z->control = nullptr;
    for (int32_t i = 1; i <= path_count; i++)
        if (FlowPath* p = model_list_at(path_list, i)) p->control = nullptr;
    for (int32_t i = 1; i <= junction_count; i++)
        if (Junction* j = model_list_at(junction_list, i)) j->control = nullptr;
    for (int32_t i = 1; i <= duct_count; i++)
        if (DuctSegment* d = model_list_at(duct_list, i)) d->control = nullptr;
    for (int32_t i = 1; i <= control_node_count; i++) {
        ControlNode* node = model_list_at(control_list, i);
        if (!node || node->kind == CTRL_SPH) continue;
        node->input1 = nullptr;
        node->input2 = nullptr;
        if (node->kind >= CTRL_SUM && node->kind <= CTRL_MIN && node->data) {
            auto* in = static_cast<ControlInputList*>(node->data);
            if (in->items)
                for (int32_t k = 0; k < in->capacity; k++) in->items[k] = nullptr;
            in->count = 0;
        }
    }
}

// Neighbour a sensor senses (181-184) or an arrow points at (177-180): up, right, down, left.
static void cell_pointed_at(CellCode code, int32_t* row, int32_t* col) {
    int k = code >= CELL_SENSOR_UP ? code - CELL_SENSOR_UP : code - CELL_ACTUATOR_UP;
    static const int dir[4] = {1, 2, 4, 8};
    direction_step(dir[k], row, col);
}

// 1 when the sensor node senses what the cell it faces holds.
static int sensor_matches(const ControlNode* node, int32_t row, int32_t col, int32_t tr, int32_t tc) {
    if (!node || node->kind != CTRL_SNS || !node->data) return 0;
    const void* sensed = static_cast<const ControlSensorData*>(node->data)->object;
    CellCode code = 0;
    int32_t number = 0;
    if (sketch_cell_on_grid(tr, tc)) {
        code = duct_layer[tr][tc] ? duct_layer[tr][tc] : icon_layer[tr][tc];
        number = object_layer[tr][tc];
    }
    if (code == CELL_ZONE || code == CELL_PHANTOM_ZONE) {
        Zone* zone = zone_from_number(number);
        return zone && sensed == zone;
    }
    if (code == CELL_AMBIENT) return sensed == &ambient_zone;
    if (code_is_path(code)) {
        FlowPath* path = model_list_at(path_list, number);
        return path && sensed == path;
    }
    if (code == CELL_AHS) {
        FlowPath* path = ahs_recirculation_path(number);
        return path && sensed == path;
    }
    if (code == CELL_OCCUPANT) {
        OccupantExposure* occupant = model_list_at(exposure_list, number);
        return occupant && sensed == occupant;
    }
    if (code_is_segment(code)) {
        DuctSegment* duct = model_list_at(duct_list, number);
        return duct && sensed == duct;
    }
    if (code_is_junction(code)) {
        Junction* junction = model_list_at(junction_list, number);
        return junction && sensed == junction;
    }
    // Nothing in particular: the zone the sensor stands in, or the outdoors.
    int32_t here = zone_layer[row][col];
    if (sensed == &ambient_zone) return 1;
    Zone* zone = here > 0 ? zone_from_number(here) : nullptr;
    return zone && sensed == zone;
}

// Points the zone or junction sensors among a super node's members at its cell's location.
static void super_node_sensors_place(const ControlNode* node, int32_t row, int32_t col) {
    if (!node || node->kind != CTRL_SUP || !node->data) return;
    auto* sup = static_cast<ControlSuperNodeData*>(node->data);
    SuperElement* element = sup->element;
    if (!element || !(element->flags & SUPER_FLAG_SENSORS) || !sup->members) return;
    CellCode duct = duct_layer[row][col];
    bool at_junction = duct >= CELL_JUNCTION && duct <= CELL_JUNCTION_UPDOWN;
    int32_t number = at_junction ? object_layer[row][col] : zone_layer[row][col];
    if (!(number > 0 || (!at_junction && number == -1))) return;
    void* location = at_junction ? static_cast<void*>(model_list_at(junction_list, number))
                                 : static_cast<void*>(zone_from_number(number));
    if (!location) return;
    for (int32_t i = 1; i <= element->count; i++) {
        ControlNode* member = sup->members[i];
        if (!member || member->kind != CTRL_SNS || !member->data) continue;
        auto* sensor = static_cast<ControlSensorData*>(member->data);
        // Only a sensor of the location's kind follows it.
        bool follows =
            at_junction ? sensor->object_kind == SENSED_JUNCTION : sensor->object_kind == SENSED_ZONE;
        if (!follows) continue;
        sensor->object_number = number;
        sensor->object = location;
    }
}

int control_link_at_cell(int32_t row, int32_t col) {
    if (!layers_ready() || !zone_layer || !sketch_cell_on_grid(row, col)) return 0;
    CellCode code = link_layer[row][col];
    if (code == 0) return 0;
    ControlNode* node = building_node(link_data_layer[row][col]);

    if (code >= CELL_SENSOR_UP && code <= CELL_SENSOR_LEFT) {
        int32_t tr = row, tc = col;
        cell_pointed_at(code, &tr, &tc);
        return sensor_matches(node, row, col, tr, tc) ? 0 : 1;
    }
    if (code >= CELL_ACTUATOR_UP && code <= CELL_ACTUATOR_LEFT) {
        int32_t tr = row, tc = col;
        cell_pointed_at(code, &tr, &tc);
        CellCode target = 0;
        if (sketch_cell_on_grid(tr, tc)) {
            target = duct_layer[tr][tc];
            if (!target) target = icon_layer[tr][tc];
            if (!target) target = link_layer[tr][tc];
        }
        if (target == CELL_ZONE || target == CELL_PHANTOM_ZONE || code_is_path(target) ||
            target == CELL_AHS || target == CELL_SOURCE || code_is_segment(target) ||
            code_is_junction(target))
            return 0;
        if (target >= CELL_CONTROL_NODE && target <= CELL_SUPER_NODE) {
            int32_t receiving = link_data_layer[tr][tc];
            ControlNode* d = building_node(receiving);
            if (d && d->n < 3)
                return control_input_connect(receiving, link_data_layer[row][col],
                                             code == CELL_ACTUATOR_RIGHT || code == CELL_ACTUATOR_LEFT, 1,
                                             row, col);
            return 0;
        }
        control_problem(1, SEV_ERROR, row, col, "There is no (or an incorrect) icon next to an actuator.");
        return 1;
    }
    if (code == CELL_SUPER_NODE) super_node_sensors_place(node, row, col);
    return 0;
}

int control_name_check(char* name, const ControlNode* node) {
    if (!name[0]) {
        std::strcpy(name, "<none>");
        return 1;
    }
    // Blanks and commas, and what would not read back from the project file, are refused.
    if (name_check_rules(name, 16)) return 0;
    if (std::strcmp(name, "<none>") == 0) return 1;
    // While a super node's sub-nodes are shown the building's names are the ones to avoid.
    const ModelList<ControlNode> list = super_node_mode == 1 ? control_list : control_list_current();
    const int32_t count = super_node_mode == 2 ? *list.count : control_node_count;
    for (int32_t i = 1; i <= count; i++) {
        const ControlNode* other = model_list_at(list, i);
        if (!other || other->kind == CTRL_SUP || (node && other->number == node->number)) continue;
        if (std::strcmp(other->name, name) == 0) {
            message_box("The control name must be unique or <none>.\nYou can either enter a different name or CANCEL.",
                        "VOZORAR2", BOX_OK | BOX_ICONSTOP);
            return 0;
        }
    }
    return 1;
}

ControlNode* super_member_add(const ControlNode* sub) {
    ControlNode copy = *sub;
    std::strcpy(copy.name, "<none>");
    copy.input1 = copy.input2 = nullptr;
    copy.seq_link = copy.link = nullptr;
    copy.phantom_count = 0;
    copy.c1 = copy.c2 = 0;
    copy.data = nullptr;
    if (sub->data && control_kind_valid(sub->kind) && control_type_sizes[sub->kind] > 0) {
        if (control_type_forms[sub->kind] == CTRL_FORM_MULTI) {
            ControlInputList inputs{};
            copy.data = control_data_store(sub->kind, &inputs, &project_pool);
        } else {
            copy.data = pool_alloc(&project_pool, (size_t)control_type_sizes[sub->kind], "pcd");
            std::memcpy(copy.data, sub->data, (size_t)control_type_sizes[sub->kind]);
        }
    }
    const int32_t n = ++control_node_count;
    copy.number = n;
    if (CtLst && n <= control_node_capacity) CtLst[n] = nullptr;
    ControlNode* stored = model_list_put(control_list, &copy, n);
    data_changed = 1;
    return stored;
}

int super_node_name_check(const char* name, const ControlNode* node) {
    if (!name[0]) {
        ERR_REPORT(SEV_ERROR, "You must name the Super Node.");
        return 0;
    }
    if (name_check_rules(name, 16)) return 0;
    if (std::strcmp(name, "<none>") == 0) return 1;
    for (int32_t i = 1; i <= control_node_count; i++) {
        const ControlNode* other = model_list_at(control_list, i);
        if (!other || other->kind != CTRL_SUP || (node && other->number == node->number)) continue;
        if (std::strcmp(other->name, name) == 0) {
            message_box("The control name must be unique.\nYou can either enter a different name or CANCEL.",
                        "VOZORAR2", BOX_OK | BOX_ICONSTOP);
            return 0;
        }
    }
    return 1;
}

void control_node_arrays_free(ControlNode* node) {
    if (!node || !node->data) return;
    if (node->kind >= CTRL_SUM && node->kind <= CTRL_MIN) {
        auto* in = static_cast<ControlInputList*>(node->data);
        if (in->items) vector_free(in->items, 0, in->capacity, sizeof(ControlNode*), "pc");
        if (in->numbers) vector_free(in->numbers, 0, in->capacity, sizeof(int32_t), "cnode");
        in->items = nullptr;
        in->numbers = nullptr;
        in->count = 0;
    } else if (node->kind == CTRL_SUP) {
        auto* sup = static_cast<ControlSuperNodeData*>(node->data);
        int32_t hi = sup->element && sup->element->count > 1 ? sup->element->count : 1;
        if (sup->members) vector_free(sup->members, 1, hi, sizeof(ControlNode*), "CtSnLst");
        sup->members = nullptr;
    }
}
