// The restart file: after its header (results/SimParams.h) the network's node, species and link
// counts, the counts of the pressures and of the temperatures it keeps, and the instant (day and
// time of day) of the run's clock 0, then per day: its number and day type, the run's clock, the
// print of the airflow solution's inputs, the pressures the airflow solves, the temperatures and
// densities controls set, the concentrations, and the state the sources, filters, controls and
// the airflow solution's factorisation carry from step to step (a count, then that many doubles).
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
#include "core/Printf.h"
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

// The header's integers after the editor's: the network's nodes, species and links, the
// pressures and temperatures kept, and the day and time of day of the run's clock 0.
constexpr int RESTART_NETWORK_INTS = 7;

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

// The largest mass fraction of a node's air a record holds: a run keeps its concentrations within
// the single precision of its results, above 1 too where strong sources push them (it says so in
// a WARNING, and so does the run that takes the record).
constexpr double RESTART_MOST_MASS_FRACTION = FLT_MAX;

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
        if (kind == CSE_BRS && !(std::fabs(value) <= FLT_MAX))
            return "a last schedule value of " + real_text(value) + " of a burst of " + who +
                   ", not one of single precision";
        if (kind == CSE_BLS && std::isnan(value))
            return "a surface concentration of NaN kg/kg of " + who + ", not a number";
        if (kind == CSE_BLS && !(value >= 0))
            return "a surface concentration of " + real_text_exact(value) + " kg/kg of " + who + ", below 0";
        // The surface follows the zone's air, whose concentrations a run keeps within single precision.
        if (kind == CSE_BLS && !(value <= FLT_MAX))
            return "a surface concentration of " + real_text(value) + " kg/kg of " + who +
                   ", beyond single precision";
        // Each step moves the surface toward k times its zone's concentration, from the source's
        // initial one: a run keeps it within the larger of that and k times the largest air
        // concentration (within the single precision of k and CC0).
        if (kind == CSE_BLS && e->data) {
            const auto* d = static_cast<const BlsData*>(e->data);
            const double most =
                std::max((double)css->CC0, (double)d->k * RESTART_MOST_MASS_FRACTION) * (1 + 1e-6);
            if (d->k > 0 && d->mass > 0 && !(value <= most))
                return "a surface concentration of " + real_text_exact(value) + " kg/kg of " + who +
                       ", beyond what its initial concentration of " + real_text(css->CC0) +
                       " kg/kg, its partition coefficient of " + real_text(d->k) +
                       " and an air concentration within single precision allow";
        }
        (*m)[SourceKey{(int32_t)number, e}] = value;
    }
    return "";
}

constexpr int64_t DAY = 86400, YEAR = 365 * DAY;

// The airflow solution's factorisation: the slopes it was made of (a count, then per link), so
// that the next day's first solution makes the same.
void airflow_state_save(const Network& net, std::vector<double>* out) {
    const std::vector<double>& slopes = net.linear.slopes;
    out->push_back((double)slopes.size());
    out->insert(out->end(), slopes.begin(), slopes.end());
}

// Takes the factorisation's slopes from v[0..n): "" or what is wrong with them.
std::string airflow_state_load(Network* net, const double* v, size_t n) {
    const size_t links = net->links.size();
    if (n < 1 || (v[0] != 0 && v[0] != (double)links))
        return "a count of " + (n < 1 ? std::string("no") : real_text(v[0])) +
               " slopes of the airflow solution's factorisation, not 0 or its " + std::to_string(links) +
               " links";
    const size_t slopes = (size_t)v[0];
    if (n != 1 + slopes)
        return "a count of slopes of the airflow solution's factorisation other than its values";
    // Each is a link's slope, never below the floor the factorisation takes.
    for (size_t k = 0; k < slopes; k++)
        if (!(v[1 + k] >= AIRFLOW_MIN_SLOPE && v[1 + k] <= DBL_MAX))
            return "a slope of " + real_text(v[1 + k]) +
                   " kg/(s Pa) of the airflow solution's factorisation at " +
                   network_link_name(net->links[k]) + ", not within " + real_text(AIRFLOW_MIN_SLOPE) +
                   " and " + real_text(DBL_MAX);
    net->linear.slopes.assign(v + 1, v + 1 + slopes);
    return "";
}

// The state beyond pressures, temperatures and concentrations, in sections of a count and its
// values.
std::vector<double> held_state_of(const Network& net) {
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
    airflow_state_save(net, &part);
    out.push_back((double)part.size());
    out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Whether the held values are finite: "" or the first that is not, named by its section and
// its place in it (counts that do not fit are left to held_state_apply).
std::string held_values_finite(const std::vector<double>& held) {
    static const char* const sections[] = {"sources' state", "filters' state", "controls' state",
                                           "airflow solution's factorisation"};
    size_t start = 0;
    for (int k = 0; k < 4 && start < held.size(); k++) {
        if (!whole_within(held[start], 0, (double)(held.size() - start - 1))) return "";
        const size_t count = (size_t)held[start];
        for (size_t j = 1; j <= count; j++)
            if (!std::isfinite(held[start + j]))
                return "a value of the " + std::string(sections[k]) + " that is " + real_text(held[start + j]) +
                       " (its value " + std::to_string(j) + " of " + std::to_string(count) + ")";
        start += 1 + count;
    }
    return "";
}

// Takes the sources', filters', controls' and airflow solution's state of a record whose clock
// is given: "" or what the record holds that the solver does not write for the model.
std::string held_state_apply(Network* net, const std::vector<double>& held, double clock) {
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
    why = airflow_state_load(net, v + start, length);
    if (!why.empty()) return why;
    if (i != n) return "values after the airflow solution's state";
    return "";
}

}  // namespace

bool restart_keeps_pressure(const SolverNode& n) { return n.kind != NODE_AMBIENT && n.variable_pressure; }

bool restart_keeps_temperature(const SolverNode& n) { return node_temperature_controlled(n); }

RestartState restart_state_of(const Network& net, int32_t day, double clock, uint64_t inputs) {
    RestartState s;
    s.day = day;
    s.day_type = net.day_type;
    s.clock = clock;
    s.inputs = inputs;
    for (const SolverNode& n : net.nodes) {
        if (restart_keeps_pressure(n)) s.P.push_back(n.P);
        if (restart_keeps_temperature(n)) {
            s.T.push_back(n.T);
            s.rho.push_back(n.rho);
        }
        if (n.kind == NODE_AMBIENT) continue;
        for (int k = 0; k < net.species; k++) s.C.push_back(k < (int)n.C.size() ? n.C[k] : 0.0);
    }
    s.held = held_state_of(net);
    return s;
}

void restart_clock_start(int32_t day, int32_t time, double clock, int32_t* start_day, int32_t* start_time) {
    const int64_t at = ((int64_t)(day - 1) * DAY + time - (int64_t)clock) % YEAR;
    const int64_t start = at < 0 ? at + YEAR : at;
    *start_day = (int32_t)(start / DAY) + 1;
    *start_time = (int32_t)(start % DAY);
}

namespace {

// The network's counts the header gives after the editor's: nodes, species, links, pressures and
// temperatures kept.
void network_counts(const Network& net, int32_t* out) {
    out[0] = (int32_t)net.nodes.size();
    out[1] = net.species;
    out[2] = (int32_t)net.links.size();
    out[3] = out[4] = 0;
    for (const SolverNode& n : net.nodes) {
        out[3] += restart_keeps_pressure(n);
        out[4] += restart_keeps_temperature(n);
    }
}

// Offset of the last day in the header.
constexpr long RESTART_LAST_DAY_AT = 9 * sizeof(int32_t);

}  // namespace

void RestartWriter::add(const RestartState& s) {
    if (!ok_) return;
    if (!f_) {
        f_ = files_.open(path_, "wb");
        if (!f_) {
            ok_ = false;
            return;
        }
        const int32_t head[RESTART_HEADER_INTS] = {RESTART_FORMAT, zone_count, path_count, ctm_count,
                                                   junction_count, duct_count, css_count,  control_node_count,
                                                   s.day,          s.day};
        int32_t network[RESTART_NETWORK_INTS];
        network_counts(net_, network);
        network[5] = clock_day_;
        network[6] = clock_time_;
        ok_ = std::fwrite(head, sizeof head, 1, f_) == 1 && std::fwrite(network, sizeof network, 1, f_) == 1;
    }
    const int32_t day[2] = {s.day, s.day_type};
    const int32_t held = (int32_t)s.held.size();
    auto reals = [this](const std::vector<double>& v) {
        return v.empty() || std::fwrite(v.data(), sizeof(double), v.size(), f_) == v.size();
    };
    ok_ = ok_ && std::fwrite(day, sizeof day, 1, f_) == 1 &&
          std::fwrite(&s.clock, sizeof s.clock, 1, f_) == 1 &&
          std::fwrite(&s.inputs, sizeof s.inputs, 1, f_) == 1 && reals(s.P) && reals(s.T) && reals(s.rho) &&
          reals(s.C) && std::fwrite(&held, sizeof held, 1, f_) == 1 && reals(s.held);
    last_ = s.day;
}

int RestartWriter::finish() {
    if (!f_) return ok_ ? 0 : 1;
    // The header's last day, known now.
    ok_ = ok_ && std::fseek(f_, RESTART_LAST_DAY_AT, SEEK_SET) == 0 &&
          std::fwrite(&last_, sizeof last_, 1, f_) == 1;
    FILE* f = f_;
    f_ = nullptr;
    if (files_.close(f) != 0) ok_ = false;
    return ok_ ? 0 : 1;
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

private:
    std::string fault(const std::string& what) const { return "the restart file " + path_ + " " + what; }
    std::string record_name() const {
        return "the restart file " + path_ + ": its record " + std::to_string(record_) + " (day " +
               std::to_string(day_) + ")";
    }
    std::string in_record(const std::string& what) const { return record_name() + " holds " + what; }
    bool take(void* to, size_t bytes) {
        if (bytes > left_ || (bytes > 0 && std::fread(to, bytes, 1, f_) != 1)) return false;
        left_ -= bytes;
        return true;
    }
    bool take(std::vector<double>* v, size_t n) {
        v->resize(n);
        return take(v->data(), 8 * n);
    }
    std::string record(RestartState* s);
    std::string node_values(const RestartState& s) const;
    std::string clock_value(double clock) const;

    std::string path_;
    const Network& net_;
    int32_t counts_[5] = {};  // network_counts
    FILE* f_ = nullptr;
    uint64_t left_ = 0;  // bytes of the file not read
    int32_t record_ = 0, day_ = 0;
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

// The pressures, temperatures, densities and concentrations of a record: "" when each is one a
// run gives (finite, within the single precision of the results, temperatures and densities
// above 0 and mass fractions not below 0), else the first that is not.
std::string RestartReader::node_values(const RestartState& s) const {
    const size_t species = (size_t)std::max(net_.species, 0);
    auto beyond = [](double v) { return !(std::fabs(v) <= FLT_MAX); };
    size_t p = 0, t = 0, c = 0;
    for (size_t i = 0; i < net_.nodes.size(); i++) {
        const SolverNode& n = net_.nodes[i];
        const std::string at = network_node_name(net_, (int32_t)i);
        if (restart_keeps_pressure(n) && beyond(s.P[p++]))
            return in_record("a pressure that is " + real_text(s.P[p - 1]) + " Pa at " + at);
        if (restart_keeps_temperature(n)) {
            const double T = s.T[t], rho = s.rho[t++];
            if (beyond(T) || !(T > 0))
                return in_record("a temperature that is " + real_text(T) + " K at " + at);
            if (beyond(rho) || !(rho > 0))
                return in_record("an air density that is " + real_text(rho) + " kg/m3 at " + at);
        }
        if (n.kind == NODE_AMBIENT) continue;
        for (size_t k = 0; k < species; k++, c++)
            if (!(s.C[c] >= 0 && s.C[c] <= RESTART_MOST_MASS_FRACTION))
                return in_record("a concentration of " + real_text_exact(s.C[c]) + " kg/kg of " +
                                 (Ctm && Ctm[k] ? Ctm[k]->name : "species " + std::to_string(k + 1)) +
                                 " at " + at);
    }
    return "";
}

std::string RestartReader::record(RestartState* s) {
    const size_t species = (size_t)std::max(net_.species, 0);
    const size_t pressures = (size_t)counts_[3], temperatures = (size_t)counts_[4];
    const size_t concentrations = (net_.nodes.size() - 1) * species;
    int32_t stored[2] = {0, 0}, held = 0;
    const uint64_t fixed = sizeof stored + sizeof s->clock + sizeof s->inputs +
                           8 * (uint64_t)(pressures + 2 * temperatures + concentrations) + sizeof held;
    if (left_ < fixed) return fault("ends inside its record " + std::to_string(record_) + " (day " + std::to_string(day_) + ")");
    if (!take(stored, sizeof stored) || !take(&s->clock, sizeof s->clock) ||
        !take(&s->inputs, sizeof s->inputs) || !take(&s->P, pressures) || !take(&s->T, temperatures) ||
        !take(&s->rho, temperatures) || !take(&s->C, concentrations) || !take(&held, sizeof held))
        return fault("cannot be read");
    if (stored[0] != day_ && record_ == 1)
        return "the restart file " + path_ + ": its first record holds day " + std::to_string(stored[0]) +
               ", not the first day " + std::to_string(day_) + " its header gives";
    if (stored[0] != day_)
        return "the restart file " + path_ + ": its record " + std::to_string(record_) + " holds day " +
               std::to_string(stored[0]) + " where day " + std::to_string(day_) + " is due (records out of order or repeated)";
    s->day = stored[0];
    s->day_type = stored[1];
    s->record = record_name();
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
    if (!why.empty()) return why;
    if (held < 0 || 8 * (uint64_t)held > left_)
        return fault("ends inside its record " + std::to_string(record_) + " (day " + std::to_string(day_) +
                     "), whose count of source, filter, control and factorisation values is " +
                     std::to_string(held));
    if (!take(&s->held, (size_t)held)) return fault("cannot be read");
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
    network_counts(net_, counts_);
    if (!take(head, sizeof head) || head[0] != RESTART_FORMAT ||
        std::memcmp(head + RESTART_HEADER_INTS, counts_, sizeof counts_) != 0)
        return "the restart file " + path_ + " was written for another model or by another version of the solver";
    const int32_t start_day = head[RESTART_HEADER_INTS + 5], start_time = head[RESTART_HEADER_INTS + 6];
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
        // The state taken names what is wrong with it field by field (held_state_apply); the
        // others by their section.
        if (s.day != day) {
            why = held_values_finite(s.held);
            if (!why.empty()) return in_record(why);
        }
        if (s.day == day) {
            *out = s;
            found = true;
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
    size_t p = 0, t = 0, c = 0;
    const size_t species = (size_t)std::max(net->species, 0);
    for (SolverNode& n : net->nodes) {
        // A fixed pressure and a temperature no control sets are the model's own.
        if (restart_keeps_pressure(n)) n.P = s.P[p++];
        if (restart_keeps_temperature(n)) n.T = s.T[t++];
        if (n.kind == NODE_AMBIENT) continue;
        for (size_t k = 0; k < species; k++, c++)
            if (k < n.C.size()) n.C[k] = s.C[c];
    }
    why = held_state_apply(net, s.held, s.clock);
    if (!why.empty()) return s.record + " holds " + why;
    if (taken) *taken = s;
    return "";
}

void restart_air_apply(const RestartState& s, Network* net) {
    size_t t = 0;
    for (SolverNode& n : net->nodes)
        if (restart_keeps_temperature(n)) {
            n.T = s.T[t];
            n.rho = s.rho[t++];
            n.mu = air_viscosity(n.T);
        }
}

std::string restart_start_refusal(int32_t restart_day, int32_t start_day, int32_t start_time) {
    const int32_t next = restart_day >= 365 ? 1 : restart_day + 1;
    if (start_day == next && start_time == 0) return "";
    return "a run restarted from the end of day " + std::to_string(restart_day) + " starts on day " +
           std::to_string(next) + " at 0 s, not on day " + std::to_string(start_day) + " at " +
           std::to_string(start_time) + " s";
}
