#include "results/DisplayText.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "contaminants/Species.h"
#include "core/Units.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "results/SimFile.h"

namespace {

const SimPathRecord* step_record(int32_t nr) {
    return results_path_flows && nr >= 1 && nr <= sim_path_records ? &results_path_flows[nr] : nullptr;
}

}  // namespace

std::string display_zone_airflows(int32_t z) {
    if (!sim_pfsave)
        return "Zone airflow results not available.\r\nSet simulation output parameters\r\nto provide flow data.";
    const int32_t ducts = junction_count > 0 ? zone_count + 1 : 0;
    const int32_t ambient = (ducts ? ducts : zone_count) + 1;
    const int32_t N = ambient + 1;
    std::vector<float> in((size_t)N + 1, 0.0f), out((size_t)N + 1, 0.0f);
    const int32_t T = z == -1 ? ambient : z;
    auto index = [&](const Zone* zone) -> int32_t {
        if (!zone) return 0;
        if (zone == &ambient_zone || zone->number == -1) return ambient;
        return zone->number >= 1 && zone->number <= zone_count ? zone->number : 0;
    };
    auto add = [](std::vector<float>& a, std::vector<float>& b, int32_t i, float f) {
        if (i <= 0) return;
        if (f >= 0)
            a[(size_t)i] += f;
        else
            b[(size_t)i] += -f;
    };
    for (int32_t p = path_count; p >= 1; p--) {
        const FlowPath* path = PthLst ? PthLst[p] : nullptr;
        const SimPathRecord* r = path ? step_record(path->sim_path) : nullptr;
        if (!r) continue;
        const int32_t a = index(path->from_zone), b = index(path->to_zone);
        for (float f : {r->flow0, r->flow1}) {
            if (a == T)
                add(out, in, b, f);
            else if (b == T)
                add(in, out, a, f);
        }
    }
    for (int32_t d = duct_count; d >= 1 && ducts; d--) {
        const DuctSegment* s = DctLst ? DctLst[d] : nullptr;
        const SimPathRecord* r = s ? step_record(s->sim_path) : nullptr;
        if (!r) continue;
        const float f = r->flow0;
        if (s->from && s->from->type && index(s->from->zone) == T) add(out, in, ducts, f);
        if (s->to && s->to->type && index(s->to->zone) == T) add(in, out, ducts, f);
    }
    for (int32_t i = 1; i < N; i++)
        if (in[(size_t)i] > 0 || out[(size_t)i] > 0) {
            in[(size_t)N] += in[(size_t)i];
            out[(size_t)N] += out[(size_t)i];
        }
    std::string text;
    for (int32_t i = 1; i <= N; i++) {
        if (i != N && !(in[(size_t)i] > 0 || out[(size_t)i] > 0)) continue;
        const char* label = i == N ? "Sum" : i == ambient ? "Ambient" : i == ducts ? "Ducts"
                                              : ZnLst && ZnLst[i] ? ZnLst[i]->name : "";
        char line[160];
        std::snprintf(line, sizeof line, "%13g %13g %s\r\n",
                      (double)units_convert(in[(size_t)i], 1, UNITS_MASS_FLOW_RATE, default_flow_units),
                      (double)units_convert(out[(size_t)i], 1, UNITS_MASS_FLOW_RATE, default_flow_units), label);
        text += line;
    }
    return text;
}

std::string display_contaminants(int32_t node) {
    if (!sim_zcsave)
        return "Contaminant results not available.\r\nSet simulation output parameters to\r\nprovide detailed "
               "contaminant data.";
    const size_t n = (size_t)(ctm_count > 0 ? ctm_count : 0);
    std::vector<float> c(n, 0.0f);
    if (node <= 0) {
        // The time record of the step shown (the shared one may hold another step's).
        std::vector<unsigned char> time((size_t)(sim_time_record_size > 0 ? sim_time_record_size : 0) + 1, 0);
        if (sim_fd != -1 && sim_read_time(results_ti, time.data()) == sim_time_record_size && n)
            std::memcpy(c.data(), time.data() + sizeof(SimTimeRecord), n * sizeof(float));
    } else {
        std::vector<unsigned char> record(4 + 4 * n, 0);
        read_zone_ctm_results(node, results_ti, record.data());
        if (n) std::memcpy(c.data(), record.data() + 4, n * sizeof(float));
    }
    std::string text;
    for (size_t k = 0; k < n; k++) {
        Species* s = Ctm ? Ctm[k] : nullptr;
        if (!s) continue;
        units_species = s;
        char line[160];
        std::snprintf(line, sizeof line, "%12s %13g [%s]\r\n", s->name,
                      (double)units_convert(c[k], 1, UNITS_MASS_CONCENTRATION, s->conc_unit),
                      units_name(UNITS_MASS_CONCENTRATION, s->conc_unit));
        text += line;
    }
    return text;
}
