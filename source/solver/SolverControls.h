// The control network in the solver: the nodes of the building's control list evaluated in
// their sequence order at every calculation step, sensors reading the network as the step
// before left it, and the actuators setting what they act on (zone and junction
// temperatures, path and duct flow factors, source/sink rates). Continuous and discrete
// values files supply the signals of the "cvf" and "dvf" nodes.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Css;
struct FlowPath;
struct WeekSchedule;
struct ControlNode;
struct Network;

// A values file's data: after the header (type line, description, dates, count, names) one
// record per line, "mm/dd hh:mm:ss" followed by one value per name. Continuous values are
// interpolated in time between records, discrete ones hold until the next record.
struct ValuesTable {
    bool discrete = false;
    std::vector<std::string> names;
    std::vector<double> keys;  // s since the start of the year, ascending
    std::vector<std::vector<double>> rows;
};
// Reads the values file; an empty message when read, else what is wrong with it.
std::string values_table_read(const std::string& path, bool discrete, ValuesTable* table);
// Value of the column at the instant (day of year, time of day); false when the file does not
// cover what is asked. With a span, a discrete file's value in force over the `span` seconds
// ending there: the value it holds, bit for bit, or the mean of its values weighed by the time
// each holds (a record at the instant belongs to the next span), each taken at least `floor`; a
// continuous file's value stays that of the instant.
bool values_table_value(const ValuesTable& table, int32_t column, int32_t day, int32_t time, double* value,
                        int32_t span = 0, double floor = -HUGE_VAL);
// Calls piece(p, v, q) for each piece of a discrete file's column over the `span` > 0 seconds ending
// at `time` of the day of year `day`, in turn: the records inside cut it, each piece holding from p to
// q s of that day the value of its start (a record at its end belongs to the next span). False, with
// no call, where the file does not cover the span.
template <class Piece>
bool values_table_pieces(const ValuesTable& table, int32_t column, int32_t day, int32_t time, int32_t span,
                         Piece piece) {
    if (table.keys.empty() || span <= 0 || column < 0 || column >= (int32_t)table.names.size()) return false;
    double key = (day - 1) * 86400.0 + time;
    if (key < table.keys.front()) key += 365 * 86400.0;
    const double a = key - span;
    if (a < table.keys.front() || key > table.keys.back()) return false;
    size_t i = (size_t)(std::upper_bound(table.keys.begin(), table.keys.end(), a) - table.keys.begin()) - 1;
    double p = a;
    for (; i + 1 < table.keys.size() && table.keys[i + 1] < key; i++) {
        piece(time - (key - p), table.rows[i][(size_t)column], time - (key - table.keys[i + 1]));
        p = table.keys[i + 1];
    }
    piece(time - (key - p), table.rows[i][(size_t)column], (double)time);
    return true;
}

// The values file the network's "dvf" (discrete) or "cvf" nodes read; null when none does.
const ValuesTable* controls_values_table(const Network& net, bool discrete);

// Prepares the network's controls from the control list in memory: the evaluation order and
// the values files the nodes use (a relative name lies in the open project's folder). An
// empty message when ready (also without controls), else why the run cannot use them.
std::string controls_prepare(Network* net, FILE* log);
// Evaluates every node at t seconds since the start (the instant day, time of day) and
// applies the actuators to the network's conditions. A second call at the same t and day
// only applies them again; the same t as another day (24:00 as the next day's 0:00)
// evaluates them again with it, without time passing. At such an instant (the first one too)
// sensors read the temperatures the instant's controls set. An empty message, else the fault
// (a value that is not finite, a values file that does not cover the instant).
std::string controls_step(Network* net, double t, int32_t day, int32_t time);
// Applies the actuators' outputs as they stand to the network's conditions, without evaluating
// (as controls_step ends): those that take a schedule's or discrete values file's values over
// the network's step take them for the day of year `day`.
void controls_outputs_apply(Network* net, int32_t day);
// Current output of a node of the control list; 0 before the first step or for none.
double control_output(const Network& net, const ControlNode* node);
// The factor a placed source/sink's rate takes: its control's output (not below 0; the values
// of a schedule or discrete values file it passes on taken below 0 as 0 before their mean over
// the step) when it has a control and the network evaluates controls, else the scheduled value.
double control_css_factor(const Network& net, const Css* css, double scheduled);
// The factor a path's control gives where it has one and the network evaluates controls (its
// output, not below 0; the values of a schedule or discrete values file it passes on taken below
// 0 as 0 before their mean over the step), else `scheduled`. A simple air-handling system's
// control is its recirculation path's: it gives the outdoor air's share of the supply.
double control_path_factor(const Network& net, const FlowPath* path, double scheduled);
// What a placed source/sink's control passes on unchanged (through pass nodes, super nodes and
// phantoms): a schedule node's week schedule, or a discrete values node's file and column with the
// day of year the actuators last took their values for; all none for any other control or none.
struct PassedValues {
    const WeekSchedule* schedule = nullptr;
    const ValuesTable* table = nullptr;
    int32_t column = -1, day = 0;
};
PassedValues control_css_passed(const Network& net, const Css* css);
// The pieces (p, v, q), from p to q s of the day, of the output v of a placed source/sink's control
// over the network's step, in turn, where the control computes without memory (a multiplier, a sum,
// any such nodes between) from rectangular schedules and discrete values files, constants and
// sensors without a time constant: the control network between them evaluated for each piece over
// which they hold their values. Null where they are not known so (then control_css_factor), or
// where the control passes a schedule or values file on unchanged (control_css_passed). Worked out
// once per control node and step, for all the sources under it, and kept by the controls until the
// next evaluation or another step.
struct ControlPieces {
    const std::vector<std::array<double, 3>>* pieces = nullptr;  // p, v, q; null: not known so
    uint64_t made = 0;  // a number of their own among all pieces worked out in the process
};
ControlPieces control_css_pieces(const Network& net, const Css* css);
// The state the control nodes carry from step to step (outputs, lags, integrals, delays,
// running averages, switches), appended to `out` for the restart file.
void controls_state_save(const Network& net, std::vector<double>* out);
// Takes that state back from n values saved at the run's clock: "" when taken, else what does not
// fit the network's controls or is not a state they reach by that clock (named with its node).
std::string controls_state_load(Network* net, const double* v, size_t n, double clock);
