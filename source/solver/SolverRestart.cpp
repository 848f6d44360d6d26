// The restart file: after its header (results/SimParams.h) the node, species and link counts of
// the network and the instant (day and time of day) of the run's clock 0, then per day: its
// number and day type, the run's clock, the node pressures, temperatures and concentrations, each
// link's flow, flow back, pressure difference and slope, and the state the sources, filters,
// controls and the airflow solution carry from step to step (a count, then that many doubles).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Disk.h"
#include "core/FileReplace.h"
#include "core/Reader.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "results/SimParams.h"
#include "solver/Solver.h"
#include "solver/SolverChecks.h"
#include "solver/SolverControls.h"
#include "solver/SolverFilters.h"

namespace {

// The header's integers after the editor's: the network's nodes, species and links, and the
// day and time of day of the run's clock 0.
constexpr int RESTART_NETWORK_INTS = 5;

// Sources' state: a count, then per entry the placed source/sink's number, the element's
// number and the value.
void source_map_save(const std::map<SourceKey, double>& m, std::vector<double>* out) {
    out->push_back((double)m.size());
    for (const auto& e : m) out->insert(out->end(), {(double)e.first.first, (double)e.first.second->number, e.second});
}

std::string real_text(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// Whether v is a whole number within lo..hi, so that it may be cast to an integer.
bool whole_within(double v, double lo, double hi) { return v >= lo && v <= hi && v == std::floor(v); }

// The element of the given number in the element tree of a placed source/sink.
const SourceSinkElement* element_numbered(const SourceSinkElement* e, int32_t number, int depth) {
    if (!e || depth > 8) return nullptr;
    if (e->number == number) return e;
    if (e->kind != CSE_SUP) return nullptr;
    for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next)
        if (const SourceSinkElement* found = element_numbered(p->element, number, depth + 1)) return found;
    return nullptr;
}

// Sources' state of the element kind (boundary-layer surfaces or bursts) from v[*i] on: "" or
// what is wrong with it.
std::string source_map_load(std::map<SourceKey, double>* m, int kind, const double* v, size_t n, size_t* i) {
    const char* what = kind == CSE_BLS ? "boundary-layer surfaces" : "bursts";
    if (*i >= n) return std::string("no count of the ") + what + " of the sources";
    const double count = v[(*i)++];
    if (!whole_within(count, 0, (double)(n - *i) / 3))
        return "a count of " + real_text(count) + " " + what + " of the sources, more than its values";
    m->clear();
    for (size_t k = 0; k < (size_t)count; k++, *i += 3) {
        const double number = v[*i], element = v[*i + 1], value = v[*i + 2];
        if (!whole_within(number, 1, css_count))
            return "the placed source/sink number " + real_text(number) + ", not 1.." +
                   std::to_string(css_count);
        const Css* css = CssLst ? CssLst[(int32_t)number] : nullptr;
        const std::string who = "placed source/sink " + real_text(number);
        const SourceSinkElement* e = css && whole_within(element, INT32_MIN, INT32_MAX)
                                         ? element_numbered(css->element, (int32_t)element, 0)
                                         : nullptr;
        if (!e || e->kind != kind)
            return "the element number " + real_text(element) + " of " + who + ", none of its " + what;
        if (kind == CSE_BLS && !(value >= 0))
            return "a surface concentration of " + real_text(value) + " kg/kg of " + who + ", below 0";
        // The surface follows the zone's air, whose concentrations a run keeps within single precision.
        if (kind == CSE_BLS && !(value <= FLT_MAX))
            return "a surface concentration of " + real_text(value) + " kg/kg of " + who +
                   ", beyond single precision";
        (*m)[SourceKey{(int32_t)number, e}] = value;
    }
    return "";
}

constexpr int64_t DAY = 86400, YEAR = 365 * DAY;

// The airflow solution's state: whether it was found and may start the next one by its
// factorisation, the outdoor air's density it was found for, the slopes of its factorisation
// (a count, then per link) and the inputs it was found for (a count, then the values).
void airflow_state_save(const Network& net, const std::vector<double>& inputs, std::vector<double>* out) {
    const PressureSystemCache& c = net.linear;
    out->insert(out->end(),
                {c.solved ? 1.0 : 0.0, c.reusable ? 1.0 : 0.0, c.outdoor_rho, (double)c.slopes.size()});
    out->insert(out->end(), c.slopes.begin(), c.slopes.end());
    out->push_back((double)inputs.size());
    out->insert(out->end(), inputs.begin(), inputs.end());
}

// Takes the airflow solution's state from v[0..n): "" or what is wrong with it.
std::string airflow_state_load(Network* net, const double* v, size_t n, std::vector<double>* inputs) {
    if (n < 5) return "fewer values of the airflow solution's state than it has";
    for (int k = 0; k < 2; k++)
        if (v[k] != 0 && v[k] != 1)
            return std::string("the airflow solution's ") + (k == 0 ? "found" : "factorisation") + " mark " +
                   real_text(v[k]) + ", not 0 or 1";
    if (!(v[2] >= 0 && v[2] <= FLT_MAX))
        return "an outdoor density of " + real_text(v[2]) + " kg/m3 of the airflow solution, not one of air";
    const size_t links = net->links.size();
    if (v[3] != 0 && v[3] != (double)links)
        return "a count of " + real_text(v[3]) + " slopes of the airflow solution, not 0 or its " +
               std::to_string(links) + " links";
    const size_t slopes = (size_t)v[3];
    if (n < 5 + slopes) return "fewer values of the airflow solution's state than it has";
    for (size_t k = 0; k < slopes; k++)
        if (!(v[4 + k] > 0))
            return "a slope of " + real_text(v[4 + k]) + " kg/(s Pa) of the airflow solution at " +
                   network_link_name(net->links[k]) + ", not above 0";
    const double count = v[4 + slopes];
    if (count != (double)(n - 5 - slopes))
        return "a count of " + real_text(count) + " airflow inputs, not the " +
               std::to_string(n - 5 - slopes) + " values that follow";
    net->linear.solved = v[0] != 0;
    net->linear.reusable = v[1] != 0;
    net->linear.outdoor_rho = v[2];
    net->linear.slopes.assign(v + 4, v + 4 + slopes);
    inputs->assign(v + 5 + slopes, v + n);
    return "";
}

// The state beyond pressures, concentrations and flows, in sections of a count and its values.
std::vector<double> held_state_of(const Network& net, const std::vector<double>& inputs) {
    std::vector<double> out, part;
    source_map_save(net.sources.surface, &part);
    source_map_save(net.sources.burst_last, &part);
    out.push_back((double)part.size());
    out.insert(out.end(), part.begin(), part.end());
    part.clear();
    solver_filters_save(net, &part);
    out.push_back((double)part.size());
    out.insert(out.end(), part.begin(), part.end());
    part.clear();
    controls_state_save(net, &part);
    out.push_back((double)part.size());
    out.insert(out.end(), part.begin(), part.end());
    part.clear();
    airflow_state_save(net, inputs, &part);
    out.push_back((double)part.size());
    out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Takes the sources', filters', controls' and airflow solution's state of a record whose clock
// is given, the airflow inputs into `inputs`: "" or what the record holds that the solver does
// not write for the model.
std::string held_state_apply(Network* net, const std::vector<double>& held, double clock,
                             std::vector<double>* inputs) {
    const double* v = held.data();
    const size_t n = held.size();
    size_t i = 0;
    std::string why;
    auto section = [&](const char* what, size_t* start, size_t* length) {
        if (i >= n) {
            why = std::string("no ") + what;
            return false;
        }
        if (!whole_within(v[i], 0, (double)(n - i - 1))) {
            why = "a count of " + real_text(v[i]) + " values of the " + what +
                  ", not a whole number the record holds";
            return false;
        }
        *length = (size_t)v[i];
        *start = i + 1;
        i = *start + *length;
        return true;
    };
    size_t start = 0, length = 0;
    if (!section("sources' state", &start, &length)) return why;
    size_t j = 0;
    why = source_map_load(&net->sources.surface, CSE_BLS, v + start, length, &j);
    if (why.empty()) why = source_map_load(&net->sources.burst_last, CSE_BRS, v + start, length, &j);
    if (!why.empty()) return why;
    if (j != length) return "values of the sources' state the model has no sources for";
    if (!section("filters' state", &start, &length)) return why;
    why = solver_filters_load(net, v + start, length);
    if (!why.empty()) return why;
    if (!section("controls' state", &start, &length)) return why;
    why = controls_state_load(net, v + start, length, clock);
    if (!why.empty()) return why;
    if (!section("airflow solution's state", &start, &length)) return why;
    why = airflow_state_load(net, v + start, length, inputs);
    if (!why.empty()) return why;
    if (i != n) return "values after the airflow solution's state";
    return "";
}

}  // namespace

RestartState restart_state_of(const Network& net, int32_t day, double clock,
                              const std::vector<double>& inputs) {
    RestartState s;
    s.day = day;
    s.day_type = net.day_type;
    s.clock = clock;
    for (const SolverNode& n : net.nodes) {
        s.P.push_back(n.P);
        s.T.push_back(n.T);
        for (int k = 0; k < net.species; k++) s.C.push_back(k < (int)n.C.size() ? n.C[k] : 0.0);
    }
    for (const SolverLink& l : net.links) s.links.insert(s.links.end(), {l.flow, l.flow_back, l.dP, l.dflow});
    s.held = held_state_of(net, inputs);
    return s;
}

void restart_clock_start(int32_t day, int32_t time, double clock, int32_t* start_day, int32_t* start_time) {
    const int64_t at = ((int64_t)(day - 1) * DAY + time - (int64_t)clock) % YEAR;
    const int64_t start = at < 0 ? at + YEAR : at;
    *start_day = (int32_t)(start / DAY) + 1;
    *start_time = (int32_t)(start % DAY);
}

int restart_file_write(FileReplaceSet& files, const std::string& path,
                       const std::vector<RestartState>& states, int32_t start_day, int32_t start_time) {
    if (states.empty()) return 1;
    FILE* f = files.open(path, "wb");
    if (!f) return 1;
    const int32_t nodes = (int32_t)states[0].P.size();
    const int32_t species = nodes > 0 ? (int32_t)(states[0].C.size() / (size_t)nodes) : 0;
    const int32_t links = (int32_t)(states[0].links.size() / 4);
    const int32_t head[RESTART_HEADER_INTS + RESTART_NETWORK_INTS] = {
        RESTART_FORMAT, zone_count,         path_count,         ctm_count,         junction_count, duct_count,
        css_count,      control_node_count, states.front().day, states.back().day, nodes,          species,
        links,          start_day,          start_time};
    bool ok = std::fwrite(head, sizeof head, 1, f) == 1;
    for (const RestartState& s : states) {
        const int32_t day[2] = {s.day, s.day_type};
        const int32_t held = (int32_t)s.held.size();
        ok = ok && std::fwrite(day, sizeof day, 1, f) == 1;
        ok = ok && std::fwrite(&s.clock, sizeof s.clock, 1, f) == 1;
        ok = ok && std::fwrite(s.P.data(), sizeof(double), s.P.size(), f) == s.P.size();
        ok = ok && std::fwrite(s.T.data(), sizeof(double), s.T.size(), f) == s.T.size();
        ok = ok && (s.C.empty() || std::fwrite(s.C.data(), sizeof(double), s.C.size(), f) == s.C.size());
        ok = ok && (s.links.empty() ||
                    std::fwrite(s.links.data(), sizeof(double), s.links.size(), f) == s.links.size());
        ok = ok && std::fwrite(&held, sizeof held, 1, f) == 1;
        ok = ok && (s.held.empty() || std::fwrite(s.held.data(), sizeof(double), s.held.size(), f) == s.held.size());
    }
    if (files.close(f) != 0) ok = false;
    return ok ? 0 : 1;
}

namespace {

// Reads a restart file record by record, checking each against the file's length before
// taking memory for it and every value against what the solver writes.
class RestartReader {
public:
    RestartReader(const std::string& path, const Network& net) : path_(path), net_(net) {}
    ~RestartReader() {
        if (f_) std::fclose(f_);
    }
    // The state of the day into `out`; "" or what is wrong with the file.
    std::string read(int32_t day, RestartState* out);
    // What the record of the day taken holds that the model cannot take.
    std::string taken_fault(const std::string& what) const {
        return "the restart file " + path_ + ": its record " + std::to_string(taken_record_) + " (day " +
               std::to_string(taken_day_) + ") holds " + what;
    }

private:
    std::string fault(const std::string& what) const { return "the restart file " + path_ + " " + what; }
    std::string in_record(const std::string& what) const {
        return "the restart file " + path_ + ": its record " + std::to_string(record_) + " (day " +
               std::to_string(day_) + ") holds " + what;
    }
    bool take(void* to, size_t bytes) {
        if (bytes > left_ || (bytes > 0 && std::fread(to, bytes, 1, f_) != 1)) return false;
        left_ -= bytes;
        return true;
    }
    std::string record(RestartState* s);
    std::string node_values(const RestartState& s) const;
    std::string link_values(const RestartState& s) const;
    std::string clock_value(double clock) const;

    std::string path_;
    const Network& net_;
    FILE* f_ = nullptr;
    uint64_t left_ = 0;  // bytes of the file not read
    int32_t record_ = 0, day_ = 0;
    int32_t taken_record_ = 0, taken_day_ = 0;
    double clock_before_ = 0;  // of the record before
    int64_t clock_start_ = 0;  // s from 0:00 of Jan 1 to the instant of the run's clock 0
};

// The clock of a record: "" when it is the end of the record's day counted from the instant of
// the run's clock 0 (or whole years later), else what is wrong with it.
std::string RestartReader::clock_value(double clock) const {
    int64_t due = ((int64_t)day_ * DAY - clock_start_) % YEAR;
    if (due <= 0) due += YEAR;
    const int64_t c = (int64_t)clock;
    if (c >= due && (c - due) % YEAR == 0) return "";
    const int64_t start_day = clock_start_ / DAY + 1, start_time = clock_start_ % DAY;
    return in_record("the clock " + real_text(clock) + " s, not the end of its day (" + std::to_string(due) +
                     " s after the run's clock began on day " + std::to_string(start_day) + " at " +
                     std::to_string(start_time) + " s, or whole years more)");
}

// The flows of a record: "" when each is one a run gives (finite, within single precision, the
// flow back of a link not above 0), else the first that is not.
std::string RestartReader::link_values(const RestartState& s) const {
    auto beyond = [](double v) { return !(std::fabs(v) <= FLT_MAX); };
    for (size_t k = 0; k < net_.links.size(); k++) {
        const double* v = &s.links[4 * k];
        const std::string at = network_link_name(net_.links[k]);
        if (beyond(v[0])) return in_record("a flow of " + real_text(v[0]) + " kg/s through " + at);
        if (beyond(v[1]) || !(v[1] <= 0))
            return in_record("a flow back of " + real_text(v[1]) + " kg/s through " + at +
                             ", not 0 or below");
        if (beyond(v[2]))
            return in_record("a pressure difference of " + real_text(v[2]) + " Pa across " + at);
        if (!std::isfinite(v[3]))
            return in_record("a flow slope of " + real_text(v[3]) + " kg/(s Pa) of " + at);
    }
    return "";
}

// The pressures, temperatures and concentrations of a record: "" when each is one a run gives
// (finite, within the single precision of the results, temperatures above 0 K and mass
// fractions not below 0), else the first that is not.
std::string RestartReader::node_values(const RestartState& s) const {
    const size_t nodes = net_.nodes.size(), species = (size_t)std::max(net_.species, 0);
    auto beyond = [](double v) { return !(std::fabs(v) <= FLT_MAX); };
    for (size_t i = 0; i < nodes; i++) {
        const std::string at = network_node_name(net_, (int32_t)i);
        if (beyond(s.P[i])) return in_record("a pressure that is " + real_text(s.P[i]) + " Pa at " + at);
        if (beyond(s.T[i]) || !(s.T[i] > 0))
            return in_record("a temperature that is " + real_text(s.T[i]) + " K at " + at);
        for (size_t k = 0; k < species; k++) {
            const double c = s.C[i * species + k];
            if (beyond(c) || !(c >= 0))
                return in_record("a concentration of " + real_text(c) + " kg/kg of " +
                                 (Ctm && Ctm[k] ? Ctm[k]->name : "species " + std::to_string(k + 1)) +
                                 " at " + at);
        }
    }
    return "";
}

std::string RestartReader::record(RestartState* s) {
    const size_t nodes = net_.nodes.size(), species = (size_t)std::max(net_.species, 0);
    const size_t links = net_.links.size();
    int32_t stored[2] = {0, 0}, held = 0;
    const uint64_t fixed = sizeof stored + sizeof s->clock + 8 * (uint64_t)nodes * (2 + species) +
                           32 * (uint64_t)links + sizeof held;
    if (left_ < fixed) return fault("ends inside its record " + std::to_string(record_) + " (day " + std::to_string(day_) + ")");
    s->P.resize(nodes);
    s->T.resize(nodes);
    s->C.resize(nodes * species);
    s->links.resize(4 * links);
    if (!take(stored, sizeof stored) || !take(&s->clock, sizeof s->clock) ||
        !take(s->P.data(), 8 * s->P.size()) || !take(s->T.data(), 8 * s->T.size()) ||
        !take(s->C.data(), 8 * s->C.size()) || !take(s->links.data(), 8 * s->links.size()) ||
        !take(&held, sizeof held))
        return fault("cannot be read");
    if (stored[0] != day_ && record_ == 1)
        return "the restart file " + path_ + ": its first record holds day " + std::to_string(stored[0]) +
               ", not the first day " + std::to_string(day_) + " its header gives";
    if (stored[0] != day_)
        return "the restart file " + path_ + ": its record " + std::to_string(record_) + " holds day " +
               std::to_string(stored[0]) + " where day " + std::to_string(day_) + " is due (records out of order or repeated)";
    s->day = stored[0];
    s->day_type = stored[1];
    if (s->day_type < 1 || s->day_type > 12) return in_record("the day type " + std::to_string(s->day_type) + ", not 1..12");
    // The run's clock counts whole seconds (exactly, below 2^53) and ends each day a day after
    // the day before.
    if (!whole_within(s->clock, 1, 9007199254740992.0))
        return in_record("the clock " + real_text(s->clock) + " s, not the end of a day of a run");
    if (record_ > 1 && s->clock != clock_before_ + 86400)
        return in_record("the clock " + real_text(s->clock) + " s, not the end of its day (a day after the " +
                         real_text(clock_before_) + " s of the record before)");
    std::string why = clock_value(s->clock);
    if (!why.empty()) return why;
    clock_before_ = s->clock;
    why = node_values(*s);
    if (why.empty()) why = link_values(*s);
    if (!why.empty()) return why;
    if (held < 0 || 8 * (uint64_t)held > left_)
        return fault("ends inside its record " + std::to_string(record_) + " (day " + std::to_string(day_) +
                     "), whose count of source, filter and control values is " + std::to_string(held));
    s->held.resize((size_t)held);
    if (!take(s->held.data(), 8 * s->held.size())) return fault("cannot be read");
    for (size_t i = 0; i < s->held.size(); i++)
        if (!std::isfinite(s->held[i]))
            return in_record("a source, filter or control state that is " + real_text(s->held[i]));
    return "";
}

std::string RestartReader::read(int32_t day, RestartState* out) {
    // A FIFO or a device would keep the run waiting for ever.
    if (file_not_regular(path_.c_str())) return "the restart file " + path_ + " is not a regular file";
    int32_t first = 0, last = 0;
    if (restart_header_read_file(path_.c_str(), &first, &last))
        return "the restart file " + path_ + " is missing or was written for another model";
    if (days_not_covered(day, day, first, last))
        return "the restart file " + path_ + " does not hold day " + std::to_string(day);
    const int64_t length = disk_file_size(path_.c_str());
    f_ = length < 0 ? nullptr : std::fopen(path_.c_str(), "rb");
    if (!f_) return "cannot read the restart file " + path_;
    left_ = (uintmax_t)length;
    int32_t head[RESTART_HEADER_INTS + RESTART_NETWORK_INTS];
    if (!take(head, sizeof head) || head[0] != RESTART_FORMAT ||
        head[RESTART_HEADER_INTS] != (int32_t)net_.nodes.size() ||
        head[RESTART_HEADER_INTS + 1] != net_.species ||
        head[RESTART_HEADER_INTS + 2] != (int32_t)net_.links.size())
        return "the restart file " + path_ + " was written for another model or by another version of the solver";
    const int32_t start_day = head[RESTART_HEADER_INTS + 3], start_time = head[RESTART_HEADER_INTS + 4];
    if (start_day < 1 || start_day > 365 || start_time < 0 || start_time >= DAY)
        return fault("holds the start of its run's clock on day " + std::to_string(start_day) + " at " +
                     std::to_string(start_time) + " s, not an instant of the year");
    clock_start_ = (int64_t)(start_day - 1) * DAY + start_time;
    // One record a day from the first day to the last, over the year's end when the last comes first.
    bool found = false;
    RestartState s;
    for (day_ = first, record_ = 1;; day_ = day_ >= 365 ? 1 : day_ + 1, record_++) {
        std::string why = record(&s);
        if (!why.empty()) return why;
        if (s.day == day) {
            *out = s;
            found = true;
            taken_record_ = record_;
            taken_day_ = day_;
        }
        if (day_ == last) break;
    }
    if (left_ != 0) return fault("has " + std::to_string(left_) + " bytes after its last record (day " + std::to_string(last) + ")");
    if (!found) return "the restart file " + path_ + " does not hold day " + std::to_string(day);
    return "";
}

}  // namespace

std::string restart_state_apply(const std::string& path, int32_t day, Network* net, RestartState* taken) {
    RestartState s;
    RestartReader reader(path, *net);
    std::string why = reader.read(day, &s);
    if (!why.empty()) return why;
    const int32_t nodes = (int32_t)net->nodes.size(), species = net->species;
    for (int32_t i = 0; i < nodes; i++) {
        SolverNode& n = net->nodes[(size_t)i];
        if (n.kind == NODE_AMBIENT) continue;
        // A fixed pressure and a temperature no control sets are the model's own.
        if (n.variable_pressure) n.P = s.P[(size_t)i];
        const ControlNode* control = n.kind == NODE_ZONE ? (n.zone ? n.zone->control : nullptr)
                                                         : (n.junction ? n.junction->control : nullptr);
        if (control) n.T = s.T[(size_t)i];
        for (int32_t k = 0; k < species && k < (int32_t)n.C.size(); k++)
            n.C[(size_t)k] = s.C[(size_t)i * (size_t)species + (size_t)k];
    }
    for (size_t k = 0; k < net->links.size(); k++) {
        SolverLink& l = net->links[k];
        l.flow = s.links[4 * k];
        l.flow_back = s.links[4 * k + 1];
        l.dP = s.links[4 * k + 2];
        l.dflow = s.links[4 * k + 3];
    }
    why = held_state_apply(net, s.held, s.clock, &s.inputs);
    if (!why.empty()) return reader.taken_fault(why);
    if (taken) *taken = s;
    return "";
}
