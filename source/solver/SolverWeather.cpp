// Outdoor conditions of a run from the project's weather file (transient airflow), and wind
// pressures and outdoor concentrations from its WPC file, in place of the steady weather.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "contaminants/Species.h"
#include "core/Parse.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Zones.h"
#include "project/ProjectName.h"
#include "schedules/WeatherFiles.h"
#include "schedules/WindPressure.h"
#include "solver/Solver.h"
#include "core/Utils.h"

namespace {

WeatherFileData weather;
bool weather_on = false;
WpcFileData wpc;
bool wpc_pressures_on = false;
bool wpc_concentrations_on = false;
std::vector<int> link_location;  // per link: WPC location index, -1 none
std::vector<int> species_column;  // per simulated species: its column in the WPC file, -1 none
RecordCursor weather_cursor, wpc_cursor;

// WPC location of an exterior path or ambient terminal; false for any other link.
bool link_wpc_location(const SolverLink& l, WpcLocation* loc) {
    if (l.kind == LINK_PATH) {
        const FlowPath* p = model_list_at(path_list, l.number);
        return p && !PLDpath(loc, p);
    }
    if (l.kind == LINK_TERMINAL) {
        const Junction* j = model_list_at(junction_list, l.number);
        if (!j || j->zone != &ambient_zone || j->type != JUNCTION_TYPE_AMBIENT) return false;
        loc->X = j->X;
        loc->Y = j->Y;
        loc->Z = j->relHt + (j->level ? j->level->refHt : 0.0f);
        return true;
    }
    return false;
}

// Maps the simulated species onto the WPC file's columns; a species the file lacks keeps the
// ambient concentration, named in the log. An empty message, else why the run is refused.
std::string wpc_species_map(const Network& net, FILE* log) {
    species_column.assign((size_t)std::max(net.species, 0), -1);
    for (int k = 0; k < net.species; k++) {
        const char* name = Ctm && Ctm[k] ? Ctm[k]->name : "";
        for (size_t c = 0; c < wpc.species_names.size(); c++)
            if (wpc.species_names[c] == name) species_column[(size_t)k] = (int)c;
        if (species_column[(size_t)k] >= 0)
            wpc_concentrations_on = true;
        else if (log)
            std::fprintf(log, "WARNING: the WPC file gives no outdoor concentrations of %s: %s\n", name,
                         k == h2o_index && weather_on
                             ? "the outdoor air's follows the weather file's humidity"
                             : "its ambient concentration stays as set");
    }
    for (const WpcRecord& r : wpc.records)
        for (size_t i = 0; i < r.conc.size(); i++)
            if (!(r.conc[i] >= 0) || !std::isfinite(r.conc[i]))
                return "WPC file " + std::string(wpc_settings.wpc_path) + " has a concentration that is negative or not a number at " +
                       fmt_date_md(r.date) + " " + fmt_time_hms(r.time);
    return "";
}

}  // namespace

std::string solver_outdoor_load(const Network& net, FILE* log) {
    weather_on = wpc_pressures_on = wpc_concentrations_on = false;
    weather = WeatherFileData();
    wpc = WpcFileData();
    link_location.clear();
    species_column.clear();
    weather_cursor = wpc_cursor = RecordCursor();
    if (run_control.sim_af == 1 && path_named(weather_file)) {
        std::string why;
        if (weather_file_parse(project_data_path(weather_file).c_str(), &weather, &why) < 0)
            return std::string("bad weather file ") + weather_file + ": " + why;
        if (!weather.warning.empty() && log) std::fprintf(log, "WARNING: %s\n", weather.warning.c_str());
        // The reader refuses day types outside 1..12; every record gives the air's humidity.
        for (const WeatherRecord& r : weather.records)
            if (!(r.v[4] >= 0)) {
                char w[32];
                std::snprintf(w, sizeof w, "%g", r.v[4]);
                return std::string("bad weather file ") + weather_file + ": the humidity ratio " + w +
                       " kg/kg below 0 at " + fmt_date_md(r.date) + " " + fmt_time_hms(r.time);
            }
        weather_on = true;
        if (log)
            std::fprintf(log, "weather file %s: %d records, days %d..%d\n", weather_file,
                         (int)weather.records.size(), weather.first_day, weather.last_day);
    }
    const bool concentrations = wpc_use_contaminants && net.species > 0 && run_control.sim_mf != 0;
    if (!(wpc_use_pressures || concentrations) || !path_named(wpc_settings.wpc_path)) return "";
    std::string why;
    const int r = wpc_file_parse(project_data_path(wpc_settings.wpc_path).c_str(), 3, &wpc, &why);
    if (r < 0) return std::string("bad WPC file ") + wpc_settings.wpc_path + ": " + why;
    if (r != 0)
        return std::string("bad WPC file ") + wpc_settings.wpc_path +
               ": mapping errors (a location whose id is not its place or whose flag is not 0): " +
               wpc.mapping_fault;
    // The project takes its wind pressures from a file that holds none: refused naming both.
    if (wpc_use_pressures && !wpc.pressures)
        return std::string("the project takes its wind pressures from the WPC file ") +
               wpc_settings.wpc_path + ", whose pressures flag is 0: the file holds no wind pressures";
    wpc_pressures_on = wpc_use_pressures && wpc.pressures;
    // Likewise outdoor concentrations from a file that holds no species.
    if (concentrations && wpc.species <= 0)
        return std::string("the project takes its outdoor concentrations from the WPC file ") +
               wpc_settings.wpc_path + ", whose species count is 0: the file holds no outdoor concentrations";
    if (concentrations) {
        std::string bad = wpc_species_map(net, log);
        if (!bad.empty()) return bad;
    }
    if (!wpc_pressures_on && !wpc_concentrations_on) return "";
    link_location.assign(net.links.size(), -1);
    for (size_t k = 0; k < net.links.size(); k++) {
        const SolverLink& l = net.links[k];
        WpcLocation loc;
        if (!link_wpc_location(l, &loc)) continue;
        const int i = wpc_location_index(wpc.location, loc.X, loc.Y, loc.Z);
        if (i < 0) {
            char at[96];
            std::snprintf(at, sizeof at, " at X %g, Y %g, Z %g m", loc.X, loc.Y, loc.Z);
            return "WPC file has no location for " +
                   std::string(l.kind == LINK_PATH ? "path " : "terminal ") + std::to_string(l.number) + at +
                   ", in " + wpc_settings.wpc_path;
        }
        link_location[k] = i;
    }
    if (log) {
        if (wpc_pressures_on)
            std::fprintf(log, "WPC file %s: %d records, wind pressures used\n", wpc_settings.wpc_path,
                         (int)wpc.records.size());
        if (wpc_concentrations_on)
            std::fprintf(log, "WPC file %s: %d records, outdoor concentrations used\n", wpc_settings.wpc_path,
                         (int)wpc.records.size());
    }
    return "";
}

namespace {

// True when the instant lies within the first and the last record on the time line of a file
// whose days begin at first_day.
template <class Records>
bool records_cover(const Records& r, int32_t first_day, int32_t day, int32_t time) {
    if (r.empty()) return false;
    const double at = file_instant(first_day, day, time);
    return at >= file_instant(first_day, r.front().date, r.front().time) &&
           at <= file_instant(first_day, r.back().date, r.back().time);
}

// The time line of the records of a file whose days begin at first_day.
template <class Records>
FileSpan records_span(const Records& r, int32_t first_day) {
    FileSpan s;
    s.front = file_instant(first_day, r.front().date, r.front().time);
    s.back = file_instant(first_day, r.back().date, r.back().time);
    s.cut = (first_day - 1) * 86400.0;
    s.by_day = true;
    return s;
}

}  // namespace

std::string solver_outdoor_weather(Network* net, int32_t day, int32_t time) {
    if (!weather_on) return "";
    if (!records_cover(weather.records, weather.first_day, day, time))
        return std::string("the weather file ") + weather_file + " does not cover the instant";
    WeatherAt w;
    if (!weather_at(weather, day, time, &w, &weather_cursor)) return "";
    net->weather.Ta = w.Ta;
    net->weather.Pb = w.Pb;
    net->weather.Ws = w.Ws;
    net->weather.Wd = w.Wd;
    net->weather.w = w.W;
    // Where water vapour is simulated, the outdoor air carries the moisture it weighs with.
    if (h2o_index >= 0 && !net->nodes.empty() && h2o_index < (int)net->nodes.back().C.size())
        net->nodes.back().C[(size_t)h2o_index] = w.W / (1.0 + w.W);
    return "";
}

int32_t solver_outdoor_day_type(int32_t day) { return weather_on ? weather_day_type(weather, day) : 0; }

std::string solver_outdoor_wpc(Network* net, int32_t day, int32_t time) {
    if (!wpc_pressures_on && !wpc_concentrations_on) return "";
    if (!records_cover(wpc.records, wpc.start_day, day, time))
        return std::string("the WPC file ") + wpc_settings.wpc_path + " does not cover the instant";
    // Linear between the two records around the instant.
    const int32_t first_day = wpc.start_day;
    const double at = file_instant(first_day, day, time);
    auto when = [first_day](const WpcRecord& r) { return file_instant(first_day, r.date, r.time); };
    const size_t k = records_first_not_before(wpc.records, at, when, &wpc_cursor);
    const WpcRecord& a = wpc.records[k == 0 ? 0 : k - 1];
    const WpcRecord& b = wpc.records[k < wpc.records.size() ? k : wpc.records.size() - 1];
    double f = when(b) > when(a) ? (at - when(a)) / (when(b) - when(a)) : 0.0;
    f = std::min(1.0, std::max(0.0, f));
    auto between = [f](float x, float y) { return x + f * ((double)y - x); };
    const std::vector<double>& ambient = net->nodes.back().C;
    const size_t columns = (size_t)std::max(wpc.species, 0);
    for (size_t i = 0; i < net->links.size() && i < link_location.size(); i++) {
        const int loc = link_location[i];
        if (loc < 0) continue;
        SolverLink& l = net->links[i];
        if (wpc_pressures_on) {
            const double p = between(a.p[(size_t)loc], b.p[(size_t)loc]);
            if (l.kind == LINK_PATH) {
                const FlowPath* path = model_list_at(path_list, l.number);
                l.wind = path && path->to_zone == &ambient_zone ? -p : p;
            } else {
                l.wind = -p;
            }
        }
        if (wpc_concentrations_on) {
            l.outdoor_C = ambient;
            for (size_t s = 0; s < species_column.size() && s < l.outdoor_C.size(); s++) {
                const int c = species_column[s];
                if (c < 0) continue;
                const size_t at_loc = (size_t)loc * columns + (size_t)c;
                l.outdoor_C[s] = between(a.conc[at_loc], b.conc[at_loc]);
            }
        }
    }
    return "";
}

bool solver_outdoor_span(int which, FileSpan* span, std::string* name) {
    if (which == OUTDOOR_WEATHER) {
        if (!weather_on || weather.records.empty()) return false;
        *span = records_span(weather.records, weather.first_day);
        *name = std::string("the weather file ") + weather_file;
        return true;
    }
    if ((!wpc_pressures_on && !wpc_concentrations_on) || wpc.records.empty()) return false;
    *span = records_span(wpc.records, wpc.start_day);
    *name = std::string("the WPC file ") + wpc_settings.wpc_path;
    return true;
}
