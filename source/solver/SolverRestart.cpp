// The restart file: after its header (results/SimParams.h) the node and species counts of the
// network, then per day its number, the node pressures and the concentrations, as doubles.
#include <cstdio>
#include <cstring>

#include "core/FileReplace.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "results/SimParams.h"
#include "solver/Solver.h"

RestartState restart_state_of(const Network& net, int32_t day) {
    RestartState s;
    s.day = day;
    for (const SolverNode& n : net.nodes) {
        s.P.push_back(n.P);
        for (int k = 0; k < net.species; k++) s.C.push_back(k < (int)n.C.size() ? n.C[k] : 0.0);
    }
    return s;
}

int restart_file_write(const std::string& path, const std::vector<RestartState>& states) {
    if (states.empty()) return 1;
    FileReplace replace;
    FILE* f = file_replace_open(path.c_str(), "wb", &replace);
    if (!f) {
        file_replace_abandon(&replace);
        return 1;
    }
    const int32_t nodes = (int32_t)states[0].P.size();
    const int32_t species = nodes > 0 ? (int32_t)(states[0].C.size() / (size_t)nodes) : 0;
    const int32_t head[RESTART_HEADER_INTS + 2] = {
        RESTART_FORMAT, zone_count,         path_count,           ctm_count,           junction_count,
        duct_count,     css_count,          control_node_count,   states.front().day, states.back().day,
        nodes,          species};
    bool ok = std::fwrite(head, sizeof head, 1, f) == 1;
    for (const RestartState& s : states) {
        ok = ok && std::fwrite(&s.day, sizeof s.day, 1, f) == 1;
        ok = ok && std::fwrite(s.P.data(), sizeof(double), s.P.size(), f) == s.P.size();
        ok = ok && (s.C.empty() || std::fwrite(s.C.data(), sizeof(double), s.C.size(), f) == s.C.size());
    }
    if (!ok) {
        // An older restart file stays as it was.
        std::fclose(f);
        replace.stream = nullptr;
        file_replace_abandon(&replace);
        return 1;
    }
    return file_replace_close(&replace);
}

std::string restart_state_apply(const std::string& path, int32_t day, Network* net) {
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
    if (std::fread(head, sizeof head, 1, f) != 1 || head[RESTART_HEADER_INTS] != nodes ||
        head[RESTART_HEADER_INTS + 1] != species)
        why = "the restart file was written for another model";
    const int32_t index = day >= first ? day - first : day + 365 - first;
    const long block = (long)(sizeof(int32_t) + sizeof(double) * (size_t)nodes * (size_t)(1 + species));
    std::vector<double> P((size_t)nodes), C((size_t)nodes * (size_t)species);
    int32_t stored = 0;
    if (why.empty() && (std::fseek(f, (long)sizeof head + index * block, SEEK_SET) != 0 ||
                        std::fread(&stored, sizeof stored, 1, f) != 1 || stored != day ||
                        std::fread(P.data(), sizeof(double), P.size(), f) != P.size() ||
                        std::fread(C.data(), sizeof(double), C.size(), f) != C.size()))
        why = "the restart file does not hold day " + std::to_string(day);
    std::fclose(f);
    if (!why.empty()) return why;
    for (int32_t i = 0; i < nodes; i++) {
        SolverNode& n = net->nodes[(size_t)i];
        if (n.kind == NODE_AMBIENT) continue;
        n.P = P[(size_t)i];
        for (int32_t k = 0; k < species && k < (int32_t)n.C.size(); k++)
            n.C[(size_t)k] = C[(size_t)i * (size_t)species + (size_t)k];
    }
    return "";
}
