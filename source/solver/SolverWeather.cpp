// Outdoor conditions of a run from the project's weather file (transient airflow) and wind
// pressures from its WPC file, in place of the steady weather.
#include <cmath>
#include <cstring>

#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Zones.h"
#include "schedules/WeatherFiles.h"
#include "schedules/WindPressure.h"
#include "solver/Solver.h"
#include "core/Utils.h"

namespace {

WeatherFileData weather;
bool weather_on = false;
WpcFileData wpc;
bool wpc_on = false;
std::vector<int> link_location;  // per link: WPC location index, -1 none

}  // namespace

std::string solver_outdoor_load(const Network& net, FILE* log) {
    weather_on = wpc_on = false;
    weather = WeatherFileData();
    wpc = WpcFileData();
    link_location.clear();
    if (run_control.sim_af == 1 && path_named(weather_file)) {
        if (weather_file_parse(weather_file, &weather) < 0) return std::string("bad weather file ") + weather_file;
        weather_on = true;
        if (log)
            std::fprintf(log, "weather file %s: %d records, days %d..%d\n", weather_file, (int)weather.records.size(),
                         weather.first_day, weather.last_day);
    }
    if (wpc_use_pressures && path_named(wpc_settings.wpc_path)) {
        const int r = wpc_file_parse(wpc_settings.wpc_path, 3, &wpc);
        if (r != 0) return std::string("bad WPC file ") + wpc_settings.wpc_path;
        if (!wpc.pressures) return "";
        wpc_on = true;
        link_location.assign(net.links.size(), -1);
        for (size_t k = 0; k < net.links.size(); k++) {
            const SolverLink& l = net.links[k];
            WpcLocation loc;
            if (l.kind == LINK_PATH) {
                const FlowPath* p = model_list_at(path_list, l.number);
                if (!p || PLDpath(&loc, p)) continue;
            } else if (l.kind == LINK_TERMINAL) {
                const Junction* j = model_list_at(junction_list, l.number);
                if (!j || j->zone != &ambient_zone || j->type != JUNCTION_TYPE_AMBIENT) continue;
                loc.X = j->X;
                loc.Y = j->Y;
                loc.Z = j->relHt + (j->level ? j->level->refHt : 0.0f);
            } else {
                continue;
            }
            const int i = wpc_location_index(wpc.location, loc.X, loc.Y, loc.Z);
            if (i < 0) return "WPC file has no location for " + std::string(l.kind == LINK_PATH ? "path " : "terminal ") +
                              std::to_string(l.number);
            link_location[k] = i;
        }
        if (log) std::fprintf(log, "WPC file %s: %d records, wind pressures used\n", wpc_settings.wpc_path,
                              (int)wpc.records.size());
    }
    if (wpc_use_contaminants && path_named(wpc_settings.wpc_path) && log)
        std::fprintf(log, "WARNING: the WPC file's ambient concentrations are not used: the ambient concentrations stay as set\n");
    return "";
}

void solver_outdoor_weather(Network* net, int32_t day, int32_t time) {
    if (!weather_on) return;
    WeatherAt w;
    if (!weather_at(weather, day, time, &w)) return;
    net->weather.Ta = w.Ta;
    net->weather.Pb = w.Pb;
    net->weather.Ws = w.Ws;
    net->weather.Wd = w.Wd;
}

void solver_outdoor_wind(Network* net, int32_t day, int32_t time) {
    if (!wpc_on || wpc.records.empty()) return;
    // Linear between the two records around the instant.
    const double at = (double)day * 86400.0 + time;
    auto when = [](const WpcRecord& r) { return (double)r.date * 86400.0 + r.time; };
    size_t k = 0;
    while (k < wpc.records.size() && when(wpc.records[k]) < at) k++;
    const WpcRecord& a = wpc.records[k == 0 ? 0 : k - 1];
    const WpcRecord& b = wpc.records[k < wpc.records.size() ? k : wpc.records.size() - 1];
    double f = when(b) > when(a) ? (at - when(a)) / (when(b) - when(a)) : 0.0;
    f = std::min(1.0, std::max(0.0, f));
    for (size_t i = 0; i < net->links.size() && i < link_location.size(); i++) {
        const int loc = link_location[i];
        if (loc < 0) continue;
        SolverLink& l = net->links[i];
        const double p = a.p[(size_t)loc] + f * (b.p[(size_t)loc] - a.p[(size_t)loc]);
        if (l.kind == LINK_PATH) {
            const FlowPath* path = model_list_at(path_list, l.number);
            l.wind = path && path->to_zone == &ambient_zone ? -p : p;
        } else {
            l.wind = -p;
        }
    }
}
