// The solver's control network: values files, node kinds, sensors and actuators.
#include "solver/SolverControls.h"
#include "solver/SolverSchedules.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/Species.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "project/ProjectName.h"
#include "schedules/Schedules.h"
#include "solver/Solver.h"
#include "core/Disk.h"
#include "core/Printf.h"
#include "core/Utils.h"
#include "core/ValuesData.h"

namespace {

constexpr double DAY = 86400.0;
constexpr double YEAR = 365 * DAY;

// State of one node between steps, with what its evaluation needs found once. Every node's
// state is read at every step, in order: the constants of the common kinds are copied in, so
// that a step reads no data block of theirs (those lie scattered among the project's records).
// Inputs are indexes of states, -1 for none or a node outside the list (read as 0). The
// outputs are kept apart, side by side, for the inputs and the actuators to read.
struct NodeState {
    const void* data = nullptr;
    // Sensor: offset, gain, time constant; proportional and PI controllers: kp, ki (as the
    // blocks hold them).
    float k[3] = {0, 0, 0};
    int32_t x1 = -1, y = -1;  // inputs 1 and 2
    // Values-file column; sensor: the node or link it reads (-2 not looked up yet, -1 none);
    // super node: its output member (-2 none: it passes on its input).
    int32_t slot = -1;
    int32_t memory = -1;   // NodeMemory of the node, -1 none
    int32_t extra = -1;    // NodeExtra of the node, -1 none
    int32_t on = 0;        // switches
    int16_t species = -2;  // sensor: index of its species, found once (-1 none)
    int16_t kind = 0;
    int16_t quantity = 0, object_kind = 0;  // sensor
    int8_t reads = 0;      // sensor: 1 the node at slot, 2 the link at slot, 0 looked up each time
    bool started = false;
    bool x_is_y = false;  // no input 1: the signal x is input 2
};
static_assert(sizeof(NodeState) <= 56, "a node's state is kept small");

// Values the delays and the PI controller keep between steps.
struct NodeMemory {
    double a = 0, b = 0;  // ramp start and target; PI: integral
    double since = 0;     // s, time of the last change of a delayed signal
};

// What few nodes carry besides: running averages, delay shapes, list inputs.
struct NodeExtra {
    std::deque<std::pair<double, double>> samples;  // running average: (t, x)
    WeekSchedule rise{}, fall{};                    // delay shapes as week schedules
    std::vector<int32_t> list;                      // list inputs present (states, -1 outside)
};

}  // namespace

// The controls of one run.
class ControlRun {
public:
    std::vector<ControlNode*> order;
    std::unordered_map<const ControlNode*, size_t> index;
    // The state of each node of the list by its number, and of each placed source/sink's
    // control by the source/sink's number (with the node, to tell a record renumbered since):
    // found without the scattered loads of a look-up in `index`.
    std::vector<std::pair<const ControlNode*, int32_t>> by_number, by_css;
    std::vector<NodeState> state;
    std::vector<double> out;  // output of each node, as state
    std::vector<NodeMemory> memories;
    std::vector<NodeExtra> extras;
    double shifted = 0;  // s, the cyclic days' shift of the times of nodes without memory
    ValuesTable cvf, dvf;
    bool stepped = false;
    double last_t = 0;
    int32_t last_day = 0;  // the day the last evaluation was made for (0: none known)
    // The first node and link of each kind and number, made on the first look-up.
    std::unordered_map<int64_t, int32_t> nodes_at, links_at;
    size_t nodes_indexed = 0, links_indexed = 0;
    // The nodes and links a control acts on with the state of the control, found on the
    // first step.
    std::vector<std::pair<size_t, int32_t>> acting_nodes, acting_links;
    std::vector<int32_t> system_controls;  // states of the air-handling systems' controls
    size_t acting_for = SIZE_MAX;  // nodes and links of the network they were found in
    // Occupants per zone number over the step being evaluated, counted once per step.
    std::unordered_map<int32_t, double> occupancy;
    bool occupancy_counted = false;
    // Per state: the schedule or discrete values node whose values it passes on unchanged (itself
    // among them), -1 none. An actuator reading such a state takes those values over the step
    // with each value below 0 as 0 (`acting`, set for the states of `acting_passed`).
    std::vector<int32_t> passes;
    std::vector<double> acting;
    std::vector<int32_t> acting_passed;
    int32_t applied_day = 0;  // the day of year the actuators took their values for last
    // Per state: whether the chain of pass nodes from it to the node of `passes` runs down the
    // evaluation order, so that it passes on that node's values of the same step.
    std::vector<char> passes_fresh;
    // Per state, made on first use: the states (in evaluation order, itself last) whose outputs
    // make its output a piecewise constant function of the step's schedules and discrete values
    // (`cone_kind`: 0 not made, 1 none, 2 made).
    std::vector<std::vector<int32_t>> cones;
    std::vector<char> cone_kind;
    // Counts the evaluations of the outputs (each evaluation of the nodes, each state put back):
    // kept pieces hold while it stays.
    uint64_t evaluation = 0;
    // Per state with a cone, made on first use: its pieces over a step (cone_pieces) as last
    // worked out, with the evaluation and the step they hold for.
    struct ConeKept {
        uint64_t evaluation = 0;  // 0: none
        int32_t day = 0, time = 0, span = 0, day_type = 0;
        bool known = false;
        uint64_t made = 0;  // the number they were worked out as (cone_pieces_made)
        std::vector<std::array<double, 3>> pieces;  // p, v, q
    };
    std::vector<ConeKept> cone_kept;
    // The buffers cone_pieces works in, kept for the next.
    struct Leaf {
        int32_t state = -1;
        size_t first = 0, count = 0, at = 0;  // its pieces in leaf_pieces
    };
    std::vector<Leaf> leaves;
    std::vector<std::array<double, 3>> leaf_pieces;
    std::vector<double> cuts, cone_out;
};

std::string values_table_read(const std::string& path, bool discrete, ValuesTable* table) {
    *table = ValuesTable{};
    table->discrete = discrete;
    ValuesData data;
    std::string why;
    if (values_data_read(path.c_str(), discrete ? "DVF" : "CVF", 3, &data, &why) != 0) return why;
    table->names = std::move(data.names);
    table->keys = std::move(data.keys);
    table->rows = std::move(data.rows);
    return "";
}

bool values_table_value(const ValuesTable& table, int32_t column, int32_t day, int32_t time, double* value,
                        int32_t span, double floor) {
    if (table.keys.empty() || column < 0 || column >= (int32_t)table.names.size()) return false;
    double key = (day - 1) * DAY + time;
    if (key < table.keys.front()) key += YEAR;
    if (key < table.keys.front() || key > table.keys.back()) return false;
    if (table.discrete && span > 0) {
        // The records inside the span cut it into pieces, each holding the value of its start.
        const double a = key - span;
        if (a < table.keys.front()) return false;
        size_t i =
            (size_t)(std::upper_bound(table.keys.begin(), table.keys.end(), a) - table.keys.begin()) - 1;
        const double first = table.rows[i][column];
        double sum = 0, p = a;
        bool held = true;
        for (; i + 1 < table.keys.size() && table.keys[i + 1] < key; i++) {
            sum += std::max(floor, table.rows[i][column]) * (table.keys[i + 1] - p);
            p = table.keys[i + 1];
            held = held && table.rows[i + 1][column] == first;
        }
        sum += std::max(floor, table.rows[i][column]) * (key - p);
        *value = held ? std::max(floor, first) : sum / span;
        return true;
    }
    size_t hi = (size_t)(std::upper_bound(table.keys.begin(), table.keys.end(), key) - table.keys.begin());
    size_t lo = hi - 1;
    if (table.discrete || hi >= table.keys.size()) {
        *value = std::max(floor, table.rows[lo][column]);
        return true;
    }
    const double f = (key - table.keys[lo]) / (table.keys[hi] - table.keys[lo]);
    *value = std::max(floor, table.rows[lo][column] + f * (table.rows[hi][column] - table.rows[lo][column]));
    return true;
}

namespace {

std::string node_text(const ControlNode* n) {
    std::string s = "control node " + std::to_string((int)n->number);
    if (std::strcmp(n->name, "<none>") != 0 && n->name[0]) s += std::string(" (") + n->name + ")";
    return s;
}

int64_t kind_number_key(int kind, int32_t number) { return (int64_t)kind << 32 | (uint32_t)number; }

// Index of the first item of a kind and number, -1 for none; the index is made once.
template <class T>
int32_t item_of(const std::vector<T>& items, std::unordered_map<int64_t, int32_t>& at, size_t& indexed, int kind,
                int32_t number) {
    if (indexed != items.size()) {
        at.clear();
        for (size_t i = 0; i < items.size(); i++) at.emplace(kind_number_key(items[i].kind, items[i].number), (int32_t)i);
        indexed = items.size();
    }
    auto it = at.find(kind_number_key(kind, number));
    return it != at.end() ? it->second : -1;
}

int32_t node_of(const Network& net, int kind, int32_t number) {
    if (!net.controls) {
        std::unordered_map<int64_t, int32_t> at;
        size_t indexed = 0;
        return item_of(net.nodes, at, indexed, kind, number);
    }
    return item_of(net.nodes, net.controls->nodes_at, net.controls->nodes_indexed, kind, number);
}

int32_t link_of(const Network& net, int kind, int32_t number) {
    if (!net.controls) {
        std::unordered_map<int64_t, int32_t> at;
        size_t indexed = 0;
        return item_of(net.links, at, indexed, kind, number);
    }
    return item_of(net.links, net.controls->links_at, net.controls->links_indexed, kind, number);
}

int species_index_of(const Species* sp) {
    for (int k = 0; k < ctm_count; k++)
        if (Ctm && Ctm[k] == sp) return k;
    return -1;
}

// k: the species' index among the simulated ones (-1 none).
double node_quantity(const SolverNode& n, int quantity, int k) {
    switch (quantity) {
        case SENSE_MASS_FRACTION:
            return k >= 0 && k < (int)n.C.size() ? n.C[k] : 0.0;
        case SENSE_TEMPERATURE:
            return n.T;
        case SENSE_GAGE_PRESSURE:
            return n.P;
        default:
            return 0.0;
    }
}

double link_quantity(const SolverLink& l, int quantity) { return quantity == SENSE_PRESSURE_DROP ? l.dP : l.flow; }

// Occupants in the zone of the number over the network's step, each for its share of the step
// (at an instant, those there); the occupants are counted once per step for every zone.
double occupants_in(const Network& net, ControlRun& run, int32_t number) {
    if (!run.occupancy_counted) {
        run.occupancy.clear();
        for (int32_t i = 1; i <= exposure_count; i++) {
            const OccupantExposure* o = PxLst ? PxLst[i] : nullptr;
            if (!o) continue;
            for (const OccupantStay& stay : occupant_stays(net, o))
                if (stay.zone != &ambient_zone)
                    run.occupancy[stay.zone->number] += occupant_stay_share(net, stay);
        }
        run.occupancy_counted = true;
    }
    auto it = run.occupancy.find(number);
    return it != run.occupancy.end() ? it->second : 0;
}

// The quantity a sensor reads from the network as it stands. The node or link it reads and
// its species are kept in its state from their first look-up.
double sensed(const Network& net, ControlRun& run, const ControlSensorData* d, NodeState& s) {
    const int q = s.quantity;
    // Found before: the node or link only.
    if (s.reads == 1) return s.slot >= 0 ? node_quantity(net.nodes[s.slot], q, s.species) : 0.0;
    if (s.reads == 2) return s.slot >= 0 ? link_quantity(net.links[s.slot], q) : 0.0;
    auto once = [&s](auto find, int8_t reads) {
        if (s.slot == -2) s.slot = find();
        s.reads = reads;
        return s.slot;
    };
    if (s.species == -2) s.species = (int16_t)species_index_of(d->species);
    const int k = s.species;
    switch (s.object_kind) {
        case SENSED_ZONE: {
            if (d->object_number < 0 || d->object == &ambient_zone)
                return node_quantity(net.nodes.back(), q, k);
            auto number = [d] {
                const Zone* z = static_cast<const Zone*>(d->object);
                return z ? z->number : d->object_number;
            };
            if (q == SENSE_OCCUPANCY) return occupants_in(net, run, number());
            int32_t i = once([&] { return node_of(net, NODE_ZONE, number()); }, 1);
            return i >= 0 ? node_quantity(net.nodes[i], q, k) : 0.0;
        }
        case SENSED_PATH: {
            int32_t i = once([&] { return link_of(net, LINK_PATH, d->object_number); }, 2);
            return i >= 0 ? link_quantity(net.links[i], q) : 0.0;
        }
        case SENSED_DUCT: {
            int32_t i = once([&] { return link_of(net, LINK_DUCT, d->object_number); }, 2);
            return i >= 0 ? link_quantity(net.links[i], q) : 0.0;
        }
        case SENSED_JUNCTION:
        case SENSED_TERMINAL: {
            if (q == SENSE_FLOW_RATE || q == SENSE_PRESSURE_DROP) {
                int32_t i = once([&] { return link_of(net, LINK_TERMINAL, d->object_number); }, 2);
                return i >= 0 ? link_quantity(net.links[i], q) : 0.0;
            }
            int32_t i = once(
                [&] {
                    int32_t j = node_of(net, NODE_JUNCTION, d->object_number);
                    return j >= 0 ? j : node_of(net, NODE_TERMINAL, d->object_number);
                },
                1);
            return i >= 0 ? node_quantity(net.nodes[i], q, k) : 0.0;
        }
        case SENSED_OCCUPANT: {
            const OccupantExposure* o = PxLst && d->object_number >= 1 && d->object_number <= exposure_count
                                            ? PxLst[d->object_number]
                                            : nullptr;
            // What the zones it stays in over the step hold, each for its share (0 where it is nowhere).
            auto in = [&](const Zone* at) {
                if (at == &ambient_zone) return node_quantity(net.nodes.back(), q, k);
                const int32_t i = node_of(net, NODE_ZONE, at->number);
                return i >= 0 ? node_quantity(net.nodes[i], q, k) : 0.0;
            };
            const std::vector<OccupantStay> stays = o ? occupant_stays(net, o) : std::vector<OccupantStay>{};
            if (stays.size() == 1 && occupant_stay_share(net, stays[0]) == 1.0) return in(stays[0].zone);
            double sum = 0;
            for (const OccupantStay& stay : stays) sum += in(stay.zone) * occupant_stay_share(net, stay);
            return sum;
        }
        default:
            return 0.0;
    }
}

bool truth(double x) { return x != 0.0; }
double clamp01(double x) { return std::min(1.0, std::max(0.0, x)); }

}  // namespace

namespace {

// State of the node that may be at `at` (a node, state index) of a table by number; -1 none.
int32_t state_at(const ControlRun& run, const std::vector<std::pair<const ControlNode*, int32_t>>& at,
                 int32_t number, const ControlNode* node) {
    if (number >= 0 && (size_t)number < at.size() && at[(size_t)number].first == node)
        return at[(size_t)number].second;
    auto it = run.index.find(node);
    return it == run.index.end() ? -1 : (int32_t)it->second;
}

// What an actuator reading state c takes: the values a schedule or discrete values node passes on
// over the step, each below 0 as 0; else the output, not below 0.
double acting_value(const ControlRun& run, int32_t c) {
    if (c < 0) return 0.0;
    return run.passes[(size_t)c] >= 0 ? run.acting[(size_t)c] : std::max(0.0, run.out[(size_t)c]);
}

}  // namespace

double control_output(const Network& net, const ControlNode* node) {
    if (!node || !net.controls) return 0.0;
    const int32_t i = state_at(*net.controls, net.controls->by_number, node->number, node);
    return i >= 0 ? net.controls->out[(size_t)i] : 0.0;
}

double control_css_factor(const Network& net, const Css* css, double scheduled) {
    if (!css || !css->control || !net.controls || !net.controls->stepped) return scheduled;
    return acting_value(*net.controls,
                        state_at(*net.controls, net.controls->by_css, css->number, css->control));
}

double control_path_factor(const Network& net, const FlowPath* path, double scheduled) {
    if (!path || !path->control || !net.controls || !net.controls->stepped) return scheduled;
    return acting_value(*net.controls, state_at(*net.controls, net.controls->by_number, path->control->number,
                                                path->control));
}

PassedValues control_css_passed(const Network& net, const Css* css) {
    PassedValues v;
    if (!css || !css->control || !net.controls || !net.controls->stepped) return v;
    const ControlRun& run = *net.controls;
    const int32_t c = state_at(run, run.by_css, css->number, css->control);
    const int32_t p = c >= 0 ? run.passes[(size_t)c] : -1;
    if (p < 0) return v;
    const NodeState& s = run.state[(size_t)p];
    if (s.kind == CTRL_SCH && s.data) v.schedule = static_cast<const ControlScheduleData*>(s.data)->schedule;
    if (s.kind == CTRL_DVF) {
        v.table = &run.dvf;
        v.column = s.slot;
        v.day = run.applied_day;
    }
    return v;
}

namespace {

// The nodes in sequence order, each super node moved after the nodes its output member reads,
// so that it passes on its members' outputs of the same step; unsequenced nodes stay last.
std::vector<ControlNode*> evaluation_order(const std::vector<ControlNode*>& nodes) {
    std::map<const ControlNode*, int> state;  // 1 sequenced, 2 being placed, 3 placed
    for (ControlNode* n : nodes)
        if (n->seq > 0) state[n] = 1;
    std::vector<ControlNode*> order;
    std::function<void(ControlNode*)> place = [&](ControlNode* n) {
        auto it = n ? state.find(n) : state.end();
        if (it == state.end() || it->second != 1) return;
        it->second = 2;
        place(n->input1);
        place(n->input2);
        if (n->kind >= CTRL_SUM && n->kind <= CTRL_MIN && n->data) {
            const auto* list = static_cast<const ControlInputList*>(n->data);
            for (int32_t k = 0; list->items && k < list->count && k <= list->capacity; k++)
                place(list->items[k]);
        }
        if (n->kind == CTRL_SUP && n->data)
            place(static_cast<const ControlSuperNodeData*>(n->data)->output_member);
        state[n] = 3;
        order.push_back(n);
    };
    for (ControlNode* n : nodes) place(n);
    for (ControlNode* n : nodes)
        if (n->seq <= 0) order.push_back(n);
    return order;
}

}  // namespace

std::string controls_prepare(Network* net, FILE* log) {
    net->controls.reset();
    if (control_node_count <= 0 || !CtLst) return "";
    auto run = std::make_shared<ControlRun>();
    std::vector<ControlNode*> nodes;
    for (int32_t i = 1; i <= control_node_count; i++)
        if (CtLst[i]) nodes.push_back(CtLst[i]);
    // Sequence order; nodes the packing left unsequenced follow in number order and read
    // the outputs their inputs had at the step before.
    std::stable_sort(nodes.begin(), nodes.end(), [](const ControlNode* a, const ControlNode* b) {
        const int32_t sa = a->seq > 0 ? a->seq : INT32_MAX, sb = b->seq > 0 ? b->seq : INT32_MAX;
        return sa < sb;
    });
    nodes = evaluation_order(nodes);
    run->order = nodes;
    run->state.resize(nodes.size());
    run->out.assign(nodes.size(), 0.0);
    for (size_t i = 0; i < nodes.size(); i++) run->index[nodes[i]] = i;
    auto state_of = [&](const ControlNode* in) {
        auto it = in ? run->index.find(in) : run->index.end();
        return it != run->index.end() ? (int32_t)it->second : -1;
    };
    run->by_number.assign((size_t)control_node_count + 1, {nullptr, -1});
    for (int32_t i = 1; i <= control_node_count; i++)
        if (CtLst[i]) run->by_number[(size_t)i] = {CtLst[i], state_of(CtLst[i])};
    run->by_css.assign(CssLst && css_count > 0 ? (size_t)css_count + 1 : 0, {nullptr, -1});
    for (int32_t i = 1; i < (int32_t)run->by_css.size(); i++)
        if (CssLst[i] && CssLst[i]->control) run->by_css[(size_t)i] = {CssLst[i]->control, state_of(CssLst[i]->control)};
    for (size_t i = 0; i < nodes.size(); i++) {
        const ControlNode* n = nodes[i];
        NodeState& s = run->state[i];
        s.kind = n->kind;
        s.data = n->data;
        s.x1 = state_of(n->input1);
        s.y = state_of(n->input2);
        s.x_is_y = !n->input1;
        if (n->kind == CTRL_SNS) s.slot = -2;
        if (n->kind == CTRL_SNS && n->data) {
            const auto* d = static_cast<const ControlSensorData*>(n->data);
            s.k[0] = d->offset;
            s.k[1] = d->gain;
            s.k[2] = d->time_constant;
            s.quantity = d->quantity;
            s.object_kind = d->object_kind;
        }
        if (n->kind == CTRL_PC1 && n->data) s.k[0] = static_cast<const ControlPropData*>(n->data)->kp;
        if (n->kind == CTRL_PI1 && n->data) {
            s.k[0] = static_cast<const ControlPiData*>(n->data)->kp;
            s.k[1] = static_cast<const ControlPiData*>(n->data)->ki;
        }
        if (n->kind == CTRL_SUP)
            s.slot = n->data && static_cast<const ControlSuperNodeData*>(n->data)->output_member
                         ? state_of(static_cast<const ControlSuperNodeData*>(n->data)->output_member)
                         : -2;
        if (n->kind == CTRL_DLS || n->kind == CTRL_DLX || n->kind == CTRL_PI1) {
            s.memory = (int32_t)run->memories.size();
            run->memories.emplace_back();
        }
        const bool listed = n->kind >= CTRL_SUM && n->kind <= CTRL_MIN && n->data;
        if (listed || n->kind == CTRL_RAV || (n->kind == CTRL_DLS && n->data)) {
            s.extra = (int32_t)run->extras.size();
            run->extras.emplace_back();
        }
        if (listed) {
            const auto* list = static_cast<const ControlInputList*>(n->data);
            for (int32_t k = 0; list->items && k < list->count && k <= list->capacity; k++)
                if (list->items[k]) run->extras[s.extra].list.push_back(state_of(list->items[k]));
        }
    }

    bool uses[2] = {false, false};
    for (const ControlNode* n : nodes) {
        if (n->kind == CTRL_CVF) uses[0] = true;
        if (n->kind == CTRL_DVF) uses[1] = true;
    }
    for (int k = 0; k < 2; k++) {
        if (!uses[k]) continue;
        const char* name = k ? dvf_file : cvf_file;
        const char* what = k ? "discrete values file" : "continuous values file";
        if (!path_named(name))
            return std::string("the project names no ") + what + " (or it could not be read) for its " +
                   (k ? "DVF" : "CVF") + " control nodes";
        std::string why = values_table_read(project_data_path(name), k == 1, k ? &run->dvf : &run->cvf);
        if (!why.empty()) return why;
        if (log)
            std::fprintf(log, "%s %s: %d values, %d records\n", what, name,
                         (int)(k ? run->dvf : run->cvf).names.size(), (int)(k ? run->dvf : run->cvf).keys.size());
    }
    for (size_t i = 0; i < nodes.size(); i++) {
        const ControlNode* n = nodes[i];
        NodeState& s = run->state[i];
        if ((n->kind == CTRL_CVF || n->kind == CTRL_DVF) && n->data) {
            const ValuesTable& t = n->kind == CTRL_CVF ? run->cvf : run->dvf;
            const char* name = static_cast<const ControlValueNameData*>(n->data)->name;
            auto at = std::find(t.names.begin(), t.names.end(), std::string(name));
            if (at == t.names.end())
                return node_text(n) + ": the value \"" + name + "\" is not in the " +
                       (n->kind == CTRL_CVF ? "continuous" : "discrete") + " values file";
            s.slot = (int32_t)(at - t.names.begin());
        } else if (n->kind == CTRL_DLS && n->data) {
            const auto* d = static_cast<const ControlDelayScheduleData*>(n->data);
            NodeExtra& e = run->extras[s.extra];
            for (auto& day : e.rise.days) day = d->rising;
            for (auto& day : e.fall.days) day = d->falling;
        }
    }
    // The values a node passes on unchanged: through pass nodes, super nodes and phantoms.
    run->passes.assign(nodes.size(), -1);
    run->passes_fresh.assign(nodes.size(), 0);
    run->acting.assign(nodes.size(), 0.0);
    run->cones.assign(nodes.size(), {});
    run->cone_kind.assign(nodes.size(), 0);
    run->cone_kept.clear();
    run->evaluation++;
    for (size_t i = 0; i < nodes.size(); i++) {
        int32_t c = (int32_t)i;
        bool fresh = true;
        for (size_t hops = 0; c >= 0 && hops <= nodes.size(); hops++) {
            const NodeState& s = run->state[(size_t)c];
            if ((s.kind == CTRL_SCH || s.kind == CTRL_DVF) && s.data) {
                run->passes[i] = c;
                run->passes_fresh[i] = fresh;
                break;
            }
            const int32_t x = s.x_is_y ? s.y : s.x1;
            const int32_t next = s.kind == CTRL_PAS   ? x
                                 : s.kind == CTRL_SPH ? s.x1
                                 : s.kind == CTRL_SUP ? (s.slot == -2 ? x : s.slot)
                                                      : -1;
            fresh = fresh && next < c;
            c = next;
        }
    }
    if (log) {
        // A node whose inputs lead back to it (an algebraic loop) reads outputs of the step before.
        for (const ControlNode* n : nodes) {
            std::vector<const ControlNode*> todo = {n->input1, n->input2};
            std::set<const ControlNode*> seen;
            bool loop = false;
            while (!todo.empty() && !loop) {
                const ControlNode* in = todo.back();
                todo.pop_back();
                if (!in || !seen.insert(in).second) continue;
                loop = in == n;
                todo.push_back(in->input1);
                todo.push_back(in->input2);
            }
            if (loop)
                std::fprintf(log, "WARNING: %s is in a control loop: it reads its inputs' outputs of the step before\n",
                             node_text(n).c_str());
        }
        std::fprintf(log, "controls: %d nodes evaluated at every calculation step\n", (int)nodes.size());
    }
    net->controls = run;
    return "";
}

namespace {

// Calls piece(p, v, q) for each piece, from p to q s of the day, of the values that state c passes on
// from a rectangular schedule or a discrete values file over the network's step of dt s ending at
// `time` of the day of year `day`, in turn, where their mean is the input x the node reads. False,
// with no call, for any other input (a ramp, a node that computes, one read as the step before left
// it) or a step other than the network's.
template <class Piece>
bool passed_pieces(const Network& net, const ControlRun& run, int32_t c, double x, int32_t day, int32_t time,
                   double dt, Piece piece) {
    const int32_t p = c >= 0 ? run.passes[(size_t)c] : -1;
    if (p < 0 || dt <= 0 || dt != net.span || time < net.span) return false;
    // An input that reads outputs of the step before (a node evaluated later, unsequenced) is
    // that output from the step's start, whatever this step's values are.
    if (!run.passes_fresh[(size_t)c]) return false;
    const NodeState& s = run.state[(size_t)p];
    const DaySchedule* d =
        s.kind == CTRL_SCH
            ? week_schedule_day(static_cast<const ControlScheduleData*>(s.data)->schedule, net.day_type)
            : nullptr;
    if (s.kind == CTRL_SCH && (!d || (d->flags & DAY_SHAPE_TRAPEZOIDAL))) return false;
    auto walk = [&](auto each) {
        if (s.kind == CTRL_DVF) return values_table_pieces(run.dvf, s.slot, day, time, net.span, each);
        day_schedule_pieces(d, time - net.span, time,
                            [&](double a, double v, double b, double) { each(a, v, b); });
        return true;
    };
    double sum = 0;
    if (!walk([&](double a, double v, double b) { sum += v * (b - a); }) ||
        !(std::fabs(sum / net.span - x) <= 1e-9 * (1 + std::fabs(x))))
        return false;
    return walk(piece);
}

double evaluate(const Network& net, ControlRun& run, NodeState& s, double out, double t, double dt, int32_t day,
                int32_t time);

// The inputs a node without memory computes its output from; false for a node with memory or
// one whose output does not hold over a step (a ramp, a continuous values file).
bool computes_from(const ControlRun& run, const NodeState& s, std::vector<int32_t>* inputs) {
    const int32_t x = s.x_is_y ? s.y : s.x1;
    switch (s.kind) {
        case CTRL_LOG: case CTRL_PAS: case CTRL_MOD: case CTRL_ABS: case CTRL_BIN: case CTRL_INV:
        case CTRL_PC1: case CTRL_EXP: case CTRL_LGN: case CTRL_LG1: case CTRL_SQT: case CTRL_PLY:
        case CTRL_SIN: case CTRL_COS: case CTRL_TAN: case CTRL_CEL: case CTRL_FLR:
            inputs->push_back(x);
            return true;
        case CTRL_AND: case CTRL_OR: case CTRL_XOR: case CTRL_ADD: case CTRL_SUB: case CTRL_MUL:
        case CTRL_DIV: case CTRL_LLS: case CTRL_ULS: case CTRL_LLC: case CTRL_ULC: case CTRL_POW:
        case CTRL_MDU:
            inputs->push_back(s.x1);
            inputs->push_back(s.y);
            return true;
        case CTRL_SPH:
            inputs->push_back(s.x1);
            return true;
        case CTRL_SUP:
            inputs->push_back(s.slot == -2 ? x : s.slot);
            return true;
        case CTRL_SUM: case CTRL_AVG: case CTRL_MAX: case CTRL_MIN:
            if (s.extra >= 0)
                for (int32_t in : run.extras[(size_t)s.extra].list) inputs->push_back(in);
            return true;
        default:
            return false;
    }
}

// A leaf of a cone: a schedule or discrete values node, a constant, or a sensor without a time
// constant, whose output holds over a piece of the step.
bool cone_leaf(const NodeState& s) {
    return s.kind == CTRL_SCH || s.kind == CTRL_DVF || s.kind == CTRL_SET || (s.kind == CTRL_SNS && !(s.k[2] > 0));
}

// The cone of state c (ControlRun::cones): its leaves are schedule and discrete values nodes,
// constants and sensors without a time constant (which hold over the step); every node between
// computes without memory from outputs evaluated before it in the step. Null where there is none.
const std::vector<int32_t>* cone_of(ControlRun& run, int32_t c) {
    if (c < 0) return nullptr;
    char& kind = run.cone_kind[(size_t)c];
    if (kind == 0) {
        std::vector<char> in(run.state.size(), 0);
        std::vector<int32_t> todo = {c};
        bool sound = true;
        in[(size_t)c] = 1;
        while (!todo.empty() && sound) {
            const int32_t m = todo.back();
            todo.pop_back();
            const NodeState& s = run.state[(size_t)m];
            std::vector<int32_t> inputs;
            if (cone_leaf(s)) continue;
            if (!computes_from(run, s, &inputs)) sound = false;
            for (int32_t i : inputs) {
                if (i < 0) continue;  // read as 0
                if (i >= m) sound = false;
                if (!sound || in[(size_t)i]) continue;
                in[(size_t)i] = 1;
                todo.push_back(i);
            }
        }
        kind = 1;
        if (sound) {
            for (size_t i = 0; i < in.size(); i++)
                if (in[i]) run.cones[(size_t)c].push_back((int32_t)i);
            kind = 2;
        }
    }
    return kind == 2 ? &run.cones[(size_t)c] : nullptr;
}

// Numbers the pieces cone_pieces works out, across the runs of the process.
std::atomic<uint64_t> cone_pieces_made{0};

// The pieces (p, v, q: from p to q s of the day, the value v) of the output of state c over the
// network's step ending at `time` of the day of year `day`, in turn, where its cone (cone_of) holds
// a rectangular schedule or a discrete values file: the cone is evaluated for each piece over which
// all of them hold their values. Null where it has no cone or none of them, where a schedule of the
// cone is a ramp on the day, a values file does not cover the step, or a piece's value is not
// finite. Worked out once per state, evaluation and step: kept until one of them changes.
const std::vector<std::array<double, 3>>* cone_pieces(const Network& net, ControlRun& run, int32_t c, int32_t day,
                                                      int32_t time) {
    const int32_t span = net.span;
    if (span <= 0 || time < span) return nullptr;
    const std::vector<int32_t>* cone = cone_of(run, c);
    if (!cone) return nullptr;
    if (run.cone_kept.size() != run.state.size()) run.cone_kept.assign(run.state.size(), {});
    ControlRun::ConeKept& kept = run.cone_kept[(size_t)c];
    if (kept.evaluation == run.evaluation && kept.day == day && kept.time == time && kept.span == span &&
        kept.day_type == net.day_type)
        return kept.known ? &kept.pieces : nullptr;
    kept.evaluation = run.evaluation;
    kept.day = day;
    kept.time = time;
    kept.span = span;
    kept.day_type = net.day_type;
    kept.known = false;
    kept.made = ++cone_pieces_made;
    kept.pieces.clear();
    std::vector<ControlRun::Leaf>& leaves = run.leaves;
    std::vector<std::array<double, 3>>& leaf_pieces = run.leaf_pieces;
    std::vector<double>& cuts = run.cuts;
    leaves.clear();
    leaf_pieces.clear();
    cuts.clear();
    for (int32_t m : *cone) {
        const NodeState& s = run.state[(size_t)m];
        if (!s.data || (s.kind != CTRL_SCH && s.kind != CTRL_DVF)) continue;
        const size_t first = leaf_pieces.size();
        auto each = [&](double p, double v, double q) {
            leaf_pieces.push_back({p, v, q});
            cuts.push_back(p);
        };
        if (s.kind == CTRL_SCH) {
            const DaySchedule* d =
                week_schedule_day(static_cast<const ControlScheduleData*>(s.data)->schedule, net.day_type);
            if (!d) continue;  // 1 all day: its output holds
            if (d->flags & DAY_SHAPE_TRAPEZOIDAL) return nullptr;
            day_schedule_pieces(d, time - span, time, [&](double p, double v, double q, double) { each(p, v, q); });
        } else if (!values_table_pieces(run.dvf, s.slot, day, time, span, each)) {
            return nullptr;
        }
        leaves.push_back({m, first, leaf_pieces.size() - first, 0});
    }
    if (leaves.empty()) return nullptr;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // The cone's outputs of the step are put back after.
    std::vector<double>& out = run.cone_out;
    out.clear();
    for (int32_t m : *cone) out.push_back(run.out[(size_t)m]);
    kept.pieces.reserve(cuts.size());
    for (size_t k = 0; k < cuts.size(); k++) {
        const double p = cuts[k], q = k + 1 < cuts.size() ? cuts[k + 1] : (double)time;
        for (ControlRun::Leaf& leaf : leaves) {
            while (leaf.at + 1 < leaf.count && leaf_pieces[leaf.first + leaf.at][2] <= p) leaf.at++;
            run.out[(size_t)leaf.state] = leaf_pieces[leaf.first + leaf.at][1];
        }
        // Every node of the cone but its leaves computes without memory.
        for (int32_t m : *cone) {
            NodeState& s = run.state[(size_t)m];
            if (!cone_leaf(s)) run.out[(size_t)m] = evaluate(net, run, s, run.out[(size_t)m], 0, 0, day, time);
        }
        kept.pieces.push_back({p, run.out[(size_t)c], q});
    }
    for (size_t k = 0; k < cone->size(); k++) run.out[(size_t)(*cone)[k]] = out[k];
    // A piece without a finite value (a division by 0 over a part of the step) leaves the step's
    // mean to the reader.
    for (const auto& f : kept.pieces)
        if (!std::isfinite(f[1])) return nullptr;
    kept.known = true;
    return &kept.pieces;
}

// The pieces of the input state `in` that the node of state `reader` reads over the step of dt s
// (passed_pieces, else cone_pieces of an input evaluated before it); false where they are not known.
template <class Piece>
bool input_pieces(const Network& net, ControlRun& run, int32_t in, int32_t reader, double x, int32_t day,
                  int32_t time, double dt, Piece piece) {
    // An input evaluated after its reader (unsequenced) is its output of the step before.
    if (in < 0 || in >= reader) return false;
    if (passed_pieces(net, run, in, x, day, time, dt, piece)) return true;
    if (run.passes[(size_t)in] >= 0 || dt <= 0 || dt != net.span) return false;
    const std::vector<std::array<double, 3>>* pieces = cone_pieces(net, run, in, day, time);
    if (!pieces) return false;
    for (const auto& f : *pieces) piece(f[0], f[1], f[2]);
    return true;
}

// Output of one node for the step of dt seconds ending at t; `out` its output so far.
double evaluate(const Network& net, ControlRun& run, NodeState& s, double out, double t, double dt, int32_t day,
                int32_t time) {
    auto value = [&](int32_t in) { return in >= 0 ? run.out[(size_t)in] : 0.0; };
    const double x = value(s.x_is_y ? s.y : s.x1);
    const double y = value(s.y);
    const double x1 = value(s.x1);
    const void* data = s.data;
    const int kind = s.kind;
    switch (kind) {
        case CTRL_SNS: {
            if (!data) return 0.0;
            const auto* d = static_cast<const ControlSensorData*>(data);
            // Evaluated again at the same instant, a sensor keeps its reading of the network
            // but for what the instant's day sets: temperatures, occupants' counts and places.
            const bool by_day = s.quantity == SENSE_TEMPERATURE || s.quantity == SENSE_OCCUPANCY ||
                                s.object_kind == SENSED_OCCUPANT;
            if (s.started && dt == 0 && !by_day) return out;
            const double v = (sensed(net, run, d, s) - s.k[0]) * s.k[1];
            const double tau = s.k[2];
            if (tau <= 0 || !s.started) return v;
            return out + (v - out) * (1.0 - std::exp(-dt / tau));
        }
        case CTRL_SCH:
            // The schedule's value over the network's step (at an instant, there).
            return data ? week_schedule_mean(static_cast<const ControlScheduleData*>(data)->schedule,
                                             net.day_type, time, net.span)
                        : 0.0;
        case CTRL_SET:
            return data ? static_cast<const ControlValueData*>(data)->value : 0.0;
        case CTRL_CVF:
        case CTRL_DVF: {
            double v = 0;
            const ValuesTable& table = kind == CTRL_CVF ? run.cvf : run.dvf;
            // A discrete file's values over the network's step, a continuous one's at its end.
            if (!values_table_value(table, s.slot, day, time, &v, net.span)) return NAN;
            return v;
        }
        case CTRL_LOG: {
            const auto* d = static_cast<const ControlReportData*>(data);
            return d ? (x - d->offset) * d->gain : x;
        }
        case CTRL_MOD: {
            const auto* d = static_cast<const ControlModifierData*>(data);
            return d ? (x - d->offset) * d->gain : x;
        }
        case CTRL_HYS: {
            // Backlash: the output of a 0..1 signal moves only once the input leaves the slack.
            const auto* d = static_cast<const ControlHysteresisData*>(data);
            const double slack = d ? d->slack : 0.0;
            const double f = slack < 1 ? 1.0 / (1.0 - slack) : 1.0;
            const double up = (x - slack) * f, down = x * f;
            return clamp01(std::min(down, std::max(up, s.started ? out : 0.0)));
        }
        case CTRL_ABS:
            return std::fabs(x);
        case CTRL_BIN:
            return truth(x) ? 1.0 : 0.0;
        case CTRL_DLS:
        case CTRL_DLX: {
            NodeMemory& m = run.memories[s.memory];
            if (!s.started) {
                m.a = m.b = x;
                m.since = t;
                return x;
            }
            // Where the input passes on a schedule's or discrete values file's steps, each change
            // inside the step counts from the instant it happens; else the step's input from its start.
            const int32_t in = s.x_is_y ? s.y : s.x1;
            const int32_t reader = (int32_t)(&s - run.state.data());
            const double start = t - dt;
            if (kind == CTRL_DLX) {
                const auto* d = static_cast<const ControlDelayExpData*>(data);
                auto toward = [d](double from, double to, double span) {
                    const double tau = !d ? 0.0 : to > from ? d->rising : d->falling;
                    return tau <= 0 ? to : from + (to - from) * (1.0 - std::exp(-span / tau));
                };
                double v = out;
                if (input_pieces(net, run, in, reader, x, day, time, dt,
                                 [&](double p, double to, double q) { v = toward(v, to, q - p); }))
                    return v;
                return toward(out, x, dt);
            }
            static const WeekSchedule none{};
            const WeekSchedule& rise = s.extra >= 0 ? run.extras[s.extra].rise : none;
            const WeekSchedule& fall = s.extra >= 0 ? run.extras[s.extra].fall : none;
            // The delayed signal at the instant `at` of the ramp the memory holds.
            auto shaped = [&](double at) {
                const int32_t elapsed = (int32_t)std::min(DAY, at - m.since);
                if (m.b > m.a) return m.a + (m.b - m.a) * week_schedule_value(&rise, 1, elapsed);
                return m.b + (m.a - m.b) * week_schedule_value(&fall, 1, elapsed);
            };
            // A change at `at` starts the shape again from where it stood then.
            auto change = [&](double at, double v) {
                if (v == m.b) return;
                m.a = at == start ? out : shaped(at);
                m.b = v;
                m.since = at;
            };
            if (!input_pieces(net, run, in, reader, x, day, time, dt,
                              [&](double p, double v, double) { change(t - (time - p), v); }))
                change(start, x);
            return shaped(t);
        }
        case CTRL_INT:
            // The integral of input 1 over time; input 2 other than 0 starts it again.
            if (truth(y)) return 0.0;
            return (s.started ? out : 0.0) + x1 * dt;
        case CTRL_RAV: {
            const auto* d = static_cast<const ControlRunAvgData*>(data);
            const double span = d ? d->span : 0;
            auto& samples = run.extras[s.extra].samples;
            if (!samples.empty() && samples.back().first == t)
                samples.back().second = x;  // the instant again, with another day's input
            else
                samples.emplace_back(t, x);
            while (samples.size() > 1 && samples.front().first <= t - span) samples.pop_front();
            double sum = 0;
            for (const auto& p : samples) sum += p.second;
            return sum / (double)samples.size();
        }
        case CTRL_INV:
            return truth(x) ? 0.0 : 1.0;
        case CTRL_AND:
            return truth(x1) && truth(y) ? 1.0 : 0.0;
        case CTRL_OR:
            return truth(x1) || truth(y) ? 1.0 : 0.0;
        case CTRL_XOR:
            return truth(x1) != truth(y) ? 1.0 : 0.0;
        case CTRL_ADD:
            return x1 + y;
        case CTRL_SUB:
            return x1 - y;
        case CTRL_MUL:
            return x1 * y;
        case CTRL_DIV:
            return y != 0 ? x1 / y : NAN;
        case CTRL_SUM:
        case CTRL_AVG:
        case CTRL_MAX:
        case CTRL_MIN: {
            if (s.extra < 0) return 0.0;
            const std::vector<int32_t>& list = run.extras[s.extra].list;
            if (list.empty()) return 0.0;
            double r = value(list[0]);
            for (size_t k = 1; k < list.size(); k++) {
                const double v = value(list[k]);
                r = kind == CTRL_MAX ? std::max(r, v) : kind == CTRL_MIN ? std::min(r, v) : r + v;
            }
            return kind == CTRL_AVG ? r / (double)list.size() : r;
        }
        case CTRL_LLS:
            return x1 < y ? 1.0 : 0.0;
        case CTRL_ULS:
            return x1 > y ? 1.0 : 0.0;
        case CTRL_LBS:
        case CTRL_UBS: {
            // On beyond the limit (input 2), off again once the signal is back a band width
            // inside it.
            const auto* d = static_cast<const ControlBandData*>(data);
            const double band = d ? d->width : 0.0;
            if (kind == CTRL_LBS) {
                if (x1 < y) s.on = 1;
                else if (x1 > y + band) s.on = 0;
            } else {
                if (x1 > y) s.on = 1;
                else if (x1 < y - band) s.on = 0;
            }
            return s.on;
        }
        case CTRL_LLC:
            return std::max(x1, y);
        case CTRL_ULC:
            return std::min(x1, y);
        case CTRL_PC1:
            return clamp01(s.k[0] * x);  // kp, 0 without data
        case CTRL_PI1: {
            // Integral kept in a. A step's increase that would carry the output past a limit
            // goes only as far as puts the output on it (the integral 1 - kp x, or -kp x at 0),
            // so the output leaves the limit as soon as the error turns; an integral that the
            // proportional part alone puts beyond a limit stays where it is.
            if (!data) return 0.0;
            const double kp = s.k[0], ki = s.k[1];
            double& kept = run.memories[s.memory].a;
            double integral = kept + ki * x * dt;
            const double p = kp * x;
            const double u = p + integral;
            if (u > 1)
                integral = std::max(std::min(kept, integral), 1 - p);
            else if (u < 0)
                integral = std::min(std::max(kept, integral), -p);
            else if (!(u <= 1))
                integral = kept;  // not a number: the integral stays
            kept = integral;
            return clamp01(p + kept);
        }
        case CTRL_SUP:
            return s.slot == -2 ? x : value(s.slot);
        case CTRL_EXP:
            return std::exp(x);
        case CTRL_LGN:
            return x > 0 ? std::log(x) : NAN;
        case CTRL_LG1:
            return x > 0 ? std::log10(x) : NAN;
        case CTRL_POW:
            return std::pow(x1, y);
        case CTRL_SQT:
            return x >= 0 ? std::sqrt(x) : NAN;
        case CTRL_PLY: {
            const auto* d = static_cast<const ControlPolyData*>(data);
            if (!d) return 0.0;
            const int order = std::min(9, std::max(0, (int)d->order));
            double r = 0;
            for (int k = order; k >= 0; k--) r = r * x + d->coef[k];
            return r;
        }
        case CTRL_SIN:
            return std::sin(x);
        case CTRL_COS:
            return std::cos(x);
        case CTRL_TAN:
            return std::tan(x);
        case CTRL_MDU:
            return y != 0 ? std::fmod(x1, y) : NAN;
        case CTRL_CEL:
            return std::ceil(x);
        case CTRL_FLR:
            return std::floor(x);
        case CTRL_SPH:
            return x1;
        default:  // split (pass)
            return x;
    }
}

// A node's temperature set by a control: the density follows at the same pressure.
void temperature_set(SolverNode& n, double T) {
    if (!(T > 0) || T == n.T) return;
    n.rho *= n.T / T;
    n.T = T;
    n.mu = air_viscosity(T);
}

// The nodes and links the control nodes act on, found once for the network's size.
void acting_find(const Network& net, ControlRun& run) {
    if (run.acting_for == net.nodes.size() + net.links.size()) return;
    auto state_of = [&run](const ControlNode* c) {
        auto it = run.index.find(c);
        return it != run.index.end() ? (int32_t)it->second : -1;
    };
    run.acting_nodes.clear();
    run.acting_links.clear();
    run.system_controls.clear();
    for (size_t i = 0; i < net.nodes.size(); i++) {
        const SolverNode& n = net.nodes[i];
        if (node_temperature_controlled(n))
            run.acting_nodes.emplace_back(i, state_of(n.kind == NODE_ZONE ? n.zone->control : n.junction->control));
    }
    for (size_t i = 0; i < net.links.size(); i++) {
        const SolverLink& l = net.links[i];
        const ControlNode* c = nullptr;
        if (l.kind == LINK_PATH && PthLst && l.number >= 1 && l.number <= path_count && PthLst[l.number]) {
            c = PthLst[l.number]->control;
            // A system's control gives its outdoor air's share (network_systems_flows), not a factor.
            if (c && (PthLst[l.number]->flags & (PATH_AHS_RECIRC | PATH_AHS_OUTDOOR | PATH_AHS_EXHAUST))) {
                run.system_controls.push_back(state_of(c));
                continue;
            }
        } else if (l.kind == LINK_DUCT && DctLst && l.number >= 1 && l.number <= duct_count && DctLst[l.number]) {
            c = DctLst[l.number]->control;
        } else if (l.kind == LINK_TERMINAL && JctLst && l.number >= 1 && l.number <= junction_count &&
                   JctLst[l.number] && !schedule_of_temperature(JctLst[l.number]->schedule)) {
            c = JctLst[l.number]->control;  // its loss coefficient
        }
        if (c) run.acting_links.emplace_back(i, state_of(c));
    }
    std::set<int32_t> passed;
    for (int32_t c : run.system_controls)
        if (c >= 0 && run.passes[(size_t)c] >= 0) passed.insert(c);
    for (const auto& [i, c] : run.acting_links)
        if (c >= 0 && run.passes[(size_t)c] >= 0) passed.insert(c);
    for (const auto& [css, c] : run.by_css)
        if (c >= 0 && run.passes[(size_t)c] >= 0) passed.insert(c);
    run.acting_passed.assign(passed.begin(), passed.end());
    run.acting_for = net.nodes.size() + net.links.size();
}

// The values the actuators reading a schedule or discrete values node take over the network's step:
// each below 0 as 0 before the mean (at an instant, the value there, not below 0).
void acting_values_set(const Network& net, ControlRun& run, int32_t day) {
    for (int32_t c : run.acting_passed) {
        const int32_t p = run.passes[(size_t)c];
        const NodeState& s = run.state[(size_t)p];
        double v = 0;
        if (s.kind == CTRL_SCH)
            v = week_schedule_mean(static_cast<const ControlScheduleData*>(s.data)->schedule, net.day_type,
                                   net.time, net.span, 0.0);
        else if (!values_table_value(run.dvf, s.slot, day, net.time, &v, net.span, 0.0))
            v = std::max(0.0, run.out[(size_t)p]);
        run.acting[(size_t)c] = v;
    }
}

}  // namespace

std::string controls_step(Network* net, double t, int32_t day, int32_t time) {
    if (!net->controls) return "";
    ControlRun& run = *net->controls;
    if (run.stepped && t < run.last_t) {
        // A cyclic run's day again: the remembered times move back with it.
        const double shift = t - run.last_t;
        for (NodeMemory& m : run.memories) m.since += shift;
        run.shifted += shift;
        for (NodeExtra& e : run.extras)
            for (auto& p : e.samples) p.first += shift;
        run.last_t = t;
    }
    acting_find(*net, run);
    auto output = [&run](int32_t c) { return c >= 0 ? run.out[(size_t)c] : 0.0; };
    // Midnight is also the next day's 0:00: the same t as another day is evaluated again,
    // without time passing, with that day's schedules and values.
    if (!run.stepped || t != run.last_t || day != run.last_day) {
        const double dt = run.stepped ? t - run.last_t : 0.0;
        auto evaluate_all = [&]() -> std::string {
            run.occupancy_counted = false;
            run.evaluation++;
            for (size_t i = 0; i < run.state.size(); i++) {
                NodeState& s = run.state[i];
                const double v = evaluate(*net, run, s, run.out[i], t, dt, day, time);
                if (!std::isfinite(v)) {
                    if (s.kind == CTRL_CVF || s.kind == CTRL_DVF)
                        return node_text(run.order[i]) + ": the values file does not cover the instant";
                    return node_text(run.order[i]) + " gives a value that is not finite";
                }
                run.out[i] = v;
                s.started = true;
            }
            return "";
        };
        // An instant without time passing (the run's first, midnight as the new day) sets the
        // temperatures of its controls before its sensors read them: the nodes are evaluated
        // and the temperatures set for the sensors of a second evaluation, which starts from
        // the nodes' state before the first; its outputs set the temperatures.
        std::vector<std::array<double, 3>> kept;  // T, rho and mu of the nodes set
        if (dt == 0 && !run.acting_nodes.empty()) {
            const std::vector<NodeState> state = run.state;
            const std::vector<double> out = run.out;
            const std::vector<NodeMemory> memories = run.memories;
            const std::vector<NodeExtra> extras = run.extras;
            std::string bad = evaluate_all();
            if (!bad.empty()) return bad;
            for (const auto& [i, c] : run.acting_nodes) {
                kept.push_back({net->nodes[i].T, net->nodes[i].rho, net->nodes[i].mu});
                temperature_set(net->nodes[i], output(c));
            }
            run.state = state;
            run.out = out;
            run.evaluation++;
            run.memories = memories;
            run.extras = extras;
        }
        std::string bad = evaluate_all();
        for (size_t k = 0; k < kept.size(); k++) {
            SolverNode& n = net->nodes[run.acting_nodes[k].first];
            n.T = kept[k][0];
            n.rho = kept[k][1];
            n.mu = kept[k][2];
        }
        if (!bad.empty()) return bad;
        run.stepped = true;
        run.last_t = t;
        run.last_day = day;
    }
    controls_outputs_apply(net, day);
    return "";
}

void controls_outputs_apply(Network* net, int32_t day) {
    if (!net->controls) return;
    ControlRun& run = *net->controls;
    acting_find(*net, run);
    run.applied_day = day;
    acting_values_set(*net, run, day);
    auto output = [&run](int32_t c) { return c >= 0 ? run.out[(size_t)c] : 0.0; };
    for (const auto& [i, c] : run.acting_nodes) temperature_set(net->nodes[i], output(c));
    for (const auto& [i, c] : run.acting_links) {
        SolverLink& l = net->links[i];
        const double v = acting_value(run, c);
        l.factor = l.kind == LINK_TERMINAL ? terminal_loss_factor(l, v) : v;
    }
    // The points' factors set, the systems' own flows follow.
    if (!net->plan.systems.empty()) network_systems_flows(net);
}

ControlPieces control_css_pieces(const Network& net, const Css* css) {
    if (!css || !css->control || !net.controls || !net.controls->stepped) return {};
    ControlRun& run = *net.controls;
    const int32_t c = state_at(run, run.by_css, css->number, css->control);
    if (c < 0 || run.passes[(size_t)c] >= 0) return {};
    const std::vector<std::array<double, 3>>* pieces = cone_pieces(net, run, c, run.applied_day, net.time);
    return {pieces, pieces ? run.cone_kept[(size_t)c].made : 0};
}

void controls_state_save(const Network& net, std::vector<double>* out) {
    if (!net.controls) return;
    const ControlRun& run = *net.controls;
    out->push_back(run.stepped ? 1 : 0);
    out->push_back(run.last_t);
    for (size_t i = 0; i < run.state.size(); i++) {
        const NodeState& s = run.state[i];
        const size_t count = s.extra >= 0 ? run.extras[s.extra].samples.size() : 0;
        const NodeMemory m = s.memory >= 0 ? run.memories[s.memory] : NodeMemory{0, 0, run.shifted};
        out->insert(out->end(),
                    {run.out[i], s.started ? 1.0 : 0.0, m.a, m.b, m.since, (double)s.on, (double)count});
        if (count)
            for (const auto& p : run.extras[s.extra].samples) out->insert(out->end(), {p.first, p.second});
    }
}

std::string controls_state_load(Network* net, const double* v, size_t n, double clock) {
    if (!net->controls)
        return n == 0 ? "" : std::to_string(n) + " values of controls the model does not have";
    ControlRun& run = *net->controls;
    size_t i = 0;
    auto take = [&](double* x) {
        if (i >= n) return false;
        *x = v[i++];
        return true;
    };
    auto text = [](double x) {
        if (std::isnan(x)) return std::string("NaN");
        if (std::isinf(x)) return std::string(x > 0 ? "inf" : "-inf");
        char b[32];
        std::snprintf(b, sizeof b, "%g", x);
        return std::string(b);
    };
    // Whole seconds in full (a second off a day's start shows), any other clock in the fewest
    // digits that read back as it (a microsecond off a second shows).
    auto seconds = [](double x) {
        char b[32];
        if (std::fabs(x) < 1e15 && x == std::floor(x)) {
            std::snprintf(b, sizeof b, "%.0f", x);
            return std::string(b);
        }
        return real_text_exact(x);
    };
    auto mark = [](double x) { return x == 0 || x == 1; };
    const std::string cut = "fewer values of the controls' state than the model's control nodes have";
    double stepped = 0, last_t = 0;
    if (!take(&stepped) || !take(&last_t)) return cut;
    if (!mark(stepped)) return "the controls' step mark " + text(stepped) + ", not 0 or 1";
    // The controls step at every instant whose inputs are set, the record's own among them: their
    // last step is the record's instant.
    if (!(last_t == clock))
        return "the controls' clock " + seconds(last_t) + " s, not the record's clock " + seconds(clock) +
               " s, at which they step last";
    std::vector<NodeState> state = run.state;
    std::vector<double> outs = run.out;
    std::vector<NodeMemory> memories = run.memories;
    std::vector<NodeExtra> extras = run.extras;
    for (size_t j = 0; j < state.size(); j++) {
        NodeState& s = state[j];
        const std::string who = node_text(run.order[j]);
        double started = 0, on = 0, count = 0;
        NodeMemory m;
        if (!take(&outs[j]) || !take(&started) || !take(&m.a) || !take(&m.b) || !take(&m.since) ||
            !take(&on) || !take(&count))
            return cut;
        // Outputs, ramps and integrals are finite: a step that gives another value ends the run.
        const std::pair<const char*, double> reals[] = {
            {"output", outs[j]}, {"ramp start or integral", m.a}, {"ramp target", m.b}};
        for (const auto& [what, x] : reals)
            if (!std::isfinite(x)) return who + "'s " + what + " " + text(x) + ", not finite";
        if (!mark(started)) return who + "'s start mark " + text(started) + ", not 0 or 1";
        if (!mark(on)) return who + "'s switch state " + text(on) + ", not 0 or 1";
        if (!(m.since <= clock))
            return who + "'s time of its last change " + text(m.since) + " s, after the record's clock " +
                   text(clock) + " s";
        if (!(count >= 0 && count <= (double)(n - i) / 2 && count == std::floor(count)))
            return who + "'s count of running-average samples " + text(count) + ", more than the values left";
        // A PI controller's integral is one that puts kp x + integral within 0..1, for an
        // input x within single precision.
        if (s.kind == CTRL_PI1 && !(std::fabs(m.a - 0.5) <= 0.5 + std::fabs((double)s.k[0]) * FLT_MAX))
            return who + "'s integral " + text(m.a) + ", beyond what its output of 0..1 and its gain of " +
                   text(s.k[0]) + " allow";
        s.started = started != 0;
        // A node without memory takes one for values other than 0 (the others' times start
        // again from no shift).
        if (s.memory < 0 && (m.a != 0 || m.b != 0 || m.since != 0)) {
            s.memory = (int32_t)memories.size();
            memories.emplace_back();
        }
        if (s.memory >= 0) memories[s.memory] = m;
        s.on = on != 0 ? 1 : 0;
        if (s.extra < 0 && count > 0) {
            s.extra = (int32_t)extras.size();
            extras.emplace_back();
        }
        if (s.extra < 0) continue;
        auto& samples = extras[s.extra].samples;
        samples.clear();
        for (size_t k = 0; k < (size_t)count; k++) {
            std::pair<double, double> p;
            take(&p.first);
            take(&p.second);
            if (!std::isfinite(p.second))
                return who + "'s running-average sample value " + text(p.second) + ", not finite";
            // Samples are taken in time order up to the clock.
            if (!(p.first <= clock) || (!samples.empty() && !(p.first > samples.back().first)))
                return who + "'s running-average sample at " + text(p.first) + " s, " +
                       (p.first <= clock ? "not after the sample before"
                                         : "after the record's clock " + text(clock) + " s");
            samples.push_back(p);
        }
    }
    if (i != n) return "more values of the controls' state than the model's control nodes have";
    run.state = std::move(state);
    run.out = std::move(outs);
    run.evaluation++;
    run.memories = std::move(memories);
    run.extras = std::move(extras);
    run.shifted = 0;
    run.stepped = stepped != 0;
    run.last_t = last_t;
    run.last_day = 0;  // the next step's instant is evaluated with its own day
    return "";
}

const ValuesTable* controls_values_table(const Network& net, bool discrete) {
    if (!net.controls) return nullptr;
    const ValuesTable& t = discrete ? net.controls->dvf : net.controls->cvf;
    return t.keys.empty() ? nullptr : &t;
}
