// The restart file: after its header (results/SimParams.h) the node and species counts of the
// network, then per day: its number and day type, the run's clock, the node pressures and the
// concentrations, and the state the sources, filters and controls carry from step to step
// (a count, then that many doubles).
#include <cstdio>
#include <cstring>

#include "contaminants/SourceSink.h"
#include "core/FileReplace.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "results/SimParams.h"
#include "solver/Solver.h"
#include "solver/SolverControls.h"
#include "solver/SolverFilters.h"

namespace {

// Sources' state: a count, then per entry the placed source/sink's number, the element's
// number and the value.
void source_map_save(const std::map<SourceKey, double>& m, std::vector<double>* out) {
    out->push_back((double)m.size());
    for (const auto& e : m) out->insert(out->end(), {(double)e.first.first, (double)e.first.second->number, e.second});
}

// The element of the given number in the element tree of a placed source/sink.
const SourceSinkElement* element_numbered(const SourceSinkElement* e, int32_t number, int depth) {
    if (!e || depth > 8) return nullptr;
    if (e->number == number) return e;
    if (e->kind != CSE_SUP) return nullptr;
    for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next)
        if (const SourceSinkElement* found = element_numbered(p->element, number, depth + 1)) return found;
    return nullptr;
}

bool source_map_load(std::map<SourceKey, double>* m, const double* v, size_t n, size_t* i) {
    if (*i >= n) return false;
    const double count = v[(*i)++];
    if (!(count >= 0) || count * 3 > (double)(n - *i)) return false;
    m->clear();
    for (size_t k = 0; k < (size_t)count; k++, *i += 3) {
        const int32_t number = (int32_t)v[*i];
        const Css* css = CssLst && number >= 1 && number <= css_count ? CssLst[number] : nullptr;
        const SourceSinkElement* e = css ? element_numbered(css->element, (int32_t)v[*i + 1], 0) : nullptr;
        if (!e) return false;
        (*m)[SourceKey{number, e}] = v[*i + 2];
    }
    return true;
}

// The state beyond pressures and concentrations, in sections of a count and its values.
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
    return out;
}

bool held_state_apply(Network* net, const std::vector<double>& held) {
    const double* v = held.data();
    const size_t n = held.size();
    size_t i = 0;
    auto section = [&](size_t* start, size_t* length) {
        if (i >= n || !(v[i] >= 0) || v[i] > (double)(n - i - 1)) return false;
        *length = (size_t)v[i];
        *start = i + 1;
        i = *start + *length;
        return true;
    };
    size_t start = 0, length = 0;
    if (!section(&start, &length)) return false;
    size_t j = 0;
    if (!source_map_load(&net->sources.surface, v + start, length, &j) ||
        !source_map_load(&net->sources.burst_last, v + start, length, &j) || j != length)
        return false;
    if (!section(&start, &length) || !solver_filters_load(net, v + start, length)) return false;
    if (!section(&start, &length) || !controls_state_load(net, v + start, length)) return false;
    return i == n;
}

}  // namespace

RestartState restart_state_of(const Network& net, int32_t day, double clock) {
    RestartState s;
    s.day = day;
    s.day_type = net.day_type;
    s.clock = clock;
    for (const SolverNode& n : net.nodes) {
        s.P.push_back(n.P);
        for (int k = 0; k < net.species; k++) s.C.push_back(k < (int)n.C.size() ? n.C[k] : 0.0);
    }
    s.held = held_state_of(net);
    return s;
}

int restart_file_write(FileReplaceSet& files, const std::string& path, const std::vector<RestartState>& states) {
    if (states.empty()) return 1;
    FILE* f = files.open(path, "wb");
    if (!f) return 1;
    const int32_t nodes = (int32_t)states[0].P.size();
    const int32_t species = nodes > 0 ? (int32_t)(states[0].C.size() / (size_t)nodes) : 0;
    const int32_t head[RESTART_HEADER_INTS + 2] = {
        RESTART_FORMAT, zone_count,         path_count,           ctm_count,           junction_count,
        duct_count,     css_count,          control_node_count,   states.front().day, states.back().day,
        nodes,          species};
    bool ok = std::fwrite(head, sizeof head, 1, f) == 1;
    for (const RestartState& s : states) {
        const int32_t day[2] = {s.day, s.day_type};
        const int32_t held = (int32_t)s.held.size();
        ok = ok && std::fwrite(day, sizeof day, 1, f) == 1;
        ok = ok && std::fwrite(&s.clock, sizeof s.clock, 1, f) == 1;
        ok = ok && std::fwrite(s.P.data(), sizeof(double), s.P.size(), f) == s.P.size();
        ok = ok && (s.C.empty() || std::fwrite(s.C.data(), sizeof(double), s.C.size(), f) == s.C.size());
        ok = ok && std::fwrite(&held, sizeof held, 1, f) == 1;
        ok = ok && (s.held.empty() || std::fwrite(s.held.data(), sizeof(double), s.held.size(), f) == s.held.size());
    }
    if (files.close(f) != 0) ok = false;
    return ok ? 0 : 1;
}

std::string restart_state_apply(const std::string& path, int32_t day, Network* net, RestartState* taken) {
    int32_t first = 0, last = 0;
    if (restart_header_read_file(path.c_str(), &first, &last))
        return "the restart file " + path + " is missing or was written for another model";
    if (days_not_covered(day, day, first, last))
        return "the restart file does not hold day " + std::to_string(day);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "cannot read the restart file " + path;
    int32_t head[RESTART_HEADER_INTS + 2];
    std::string why;
    const int32_t nodes = (int32_t)net->nodes.size(), species = net->species;
    if (std::fread(head, sizeof head, 1, f) != 1 || head[0] != RESTART_FORMAT || head[RESTART_HEADER_INTS] != nodes ||
        head[RESTART_HEADER_INTS + 1] != species)
        why = "the restart file was written for another model or by another version of the solver";
    RestartState s;
    s.P.resize((size_t)nodes);
    s.C.resize((size_t)nodes * (size_t)species);
    bool found = false;
    while (why.empty() && !found) {
        int32_t stored[2] = {0, 0}, held = 0;
        if (std::fread(stored, sizeof stored, 1, f) != 1 || std::fread(&s.clock, sizeof s.clock, 1, f) != 1 ||
            std::fread(s.P.data(), sizeof(double), s.P.size(), f) != s.P.size() ||
            std::fread(s.C.data(), sizeof(double), s.C.size(), f) != s.C.size() ||
            std::fread(&held, sizeof held, 1, f) != 1 || held < 0 || held > (1 << 28)) {
            why = "the restart file does not hold day " + std::to_string(day);
            break;
        }
        s.day = stored[0];
        s.day_type = stored[1];
        s.held.resize((size_t)held);
        if (std::fread(s.held.data(), sizeof(double), s.held.size(), f) != s.held.size())
            why = "the restart file does not hold day " + std::to_string(day);
        found = s.day == day;
    }
    std::fclose(f);
    if (!why.empty()) return why;
    for (int32_t i = 0; i < nodes; i++) {
        SolverNode& n = net->nodes[(size_t)i];
        if (n.kind == NODE_AMBIENT) continue;
        n.P = s.P[(size_t)i];
        for (int32_t k = 0; k < species && k < (int32_t)n.C.size(); k++)
            n.C[(size_t)k] = s.C[(size_t)i * (size_t)species + (size_t)k];
    }
    if (!held_state_apply(net, s.held)) return "the restart file's sources, filters or controls do not fit the model";
    if (taken) *taken = s;
    return "";
}
