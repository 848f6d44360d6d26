// Wind pressures of the Wind Pressure view, the loaded weather and WPC records, the PLD list
// and the .pld file.
#include "schedules/WindPressure.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/System.h"
#include "model/Zones.h"
#include "project/ProjectName.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

WeatherFileData weather_loaded;
int32_t weather_loaded_ok = 0;
int32_t weather_current = 0;
WpcFileData wpc_loaded;
int32_t wpc_current = 0;
std::string wpc_file_version;
float wind_dynamic_pressure = 0;
float wind_display_scale = 0, weather_display_scale = 0, wpc_display_scale = 0;
float weather_max_dynamic_pressure = 0;
std::vector<WpcLocation> pld_list;

namespace {

enum : uint16_t { WPC_FLAGS = 0x06, WPC_KEEP_OUT = 0x40 };

std::vector<float> terminal_wp;
std::vector<char> path_unmapped, terminal_unmapped;

void mark(std::vector<char>& v, int32_t n, int on) {
    if (n < 0) return;
    if ((size_t)n >= v.size()) v.resize((size_t)n + 1, 0);
    v[(size_t)n] = (char)on;
}

int marked(const std::vector<char>& v, int32_t n) { return n >= 0 && (size_t)n < v.size() ? v[(size_t)n] : 0; }

float level_elevation(const Level* level) { return level ? level->refHt : 0.0f; }

// Half the opening height of a door element, 0 for others.
float door_half_height(const FlowElement* e) {
    if (!e || !e->data) return 0;
    if (e->type == FE_DOR_DOOR) return 0.5f * static_cast<const DorData*>(e->data)->height;
    if (e->type == FE_DOR_PL2) return 0.5f * static_cast<const DorPl2Data*>(e->data)->height;
    return 0;
}

const WeatherRecord* weather_record() {
    if (weather_loaded.records.empty()) return nullptr;
    return &weather_loaded.records[(size_t)weather_current];
}

}  // namespace

void wpc_pld_clear() {
    wpc_loaded = WpcFileData();
    wpc_current = 0;
    wpc_file_version.clear();
    wpc_display_scale = 0;
    weather_loaded = WeatherFileData();
    weather_loaded_ok = 0;
    weather_current = 0;
    weather_max_dynamic_pressure = 0;
    pld_list.clear();
    terminal_wp.clear();
    path_unmapped.clear();
    terminal_unmapped.clear();
}

int read_wpc_file(WpcSettings* settings, int depth) {
    wpc_loaded = WpcFileData();
    wpc_current = 0;
    wpc_file_version.clear();
    wpc_display_scale = 0;
    if (depth <= 0) return 0;
    WpcFileData data;
    int r = wpc_file_parse(project_data_path(settings->wpc_path).c_str(), depth, &data);
    if (r < 0) return r;
    wpc_file_version = data.version;
    std::snprintf(settings->description, sizeof settings->description, "%s", data.description.c_str());
    settings->day_start = data.start_day;
    settings->day_end = data.end_day;
    wpc_use_contaminants = data.species != 0;
    wpc_use_pressures = data.pressures != 0;
    wpc_in_use = wpc_use_contaminants || wpc_use_pressures;
    if (depth >= 2) {
        if (log_file) std::fprintf(log_file, r ? "" : "End search for mapping errors.\n");
        if (r)
            ERR_REPORT(SEV_ERROR,
                       "Mapping errors in WPC file, see details in LOG file: ", data.mapping_fault.c_str());
    }
    wpc_display_scale = data.max_pressure;
    wpc_loaded = std::move(data);
    return r;
}

int weather_file_read_wind() {
    weather_loaded = WeatherFileData();
    weather_loaded_ok = 0;
    weather_current = 0;
    weather_max_dynamic_pressure = 0;
    if (!path_named(weather_file)) return -1;
    if (weather_file_parse(project_data_path(weather_file).c_str(), &weather_loaded) < 0) return -1;
    double Tmin = 1000, Pmax = 0, Vmax = 0;
    for (const WeatherRecord& r : weather_loaded.records) {
        if (r.v[0] < Tmin) Tmin = r.v[0];
        if (r.v[1] > Pmax) Pmax = r.v[1];
        if (r.v[2] > Vmax) Vmax = r.v[2];
    }
    weather_max_dynamic_pressure = (float)(0.5 * Pmax / (287.055 * Tmin) * Vmax * Vmax);
    weather_loaded_ok = 1;
    return 0;
}

float dynamic_pressure(float Ta, float Pb, float Ws) {
    if (!(Ta > 0)) return 0;
    return (float)(0.5 * Pb / (287.055 * Ta) * Ws * Ws);
}

float wind_pressure_compute(uint16_t flags, const WindProfile* profile, float wPmod, float wPset, float wazm,
                            float Pdyn, float wind_direction) {
    if (!(flags & 1)) return 0;
    if (!profile) return wPset;
    float angle = wind_direction - wazm;
    while (angle < 0) angle += 360.0f;
    while (angle >= 360.0f) angle -= 360.0f;
    return (float)(Pdyn * wPmod * wind_profile_cp(profile, angle));
}

static float wind_direction_of(int32_t source) {
    const WeatherRecord* r = weather_record();
    if (source == WIND_SOURCE_WEATHER && r) return (float)r->v[3];
    return wind_display_weather.Wd;
}

void path_wind_pressure_update(FlowPath* path, int32_t source) {
    path->wP = 0;
    mark(path_unmapped, path->number, 0);
    if (!(path->flags & (1 | WPC_FLAGS))) return;
    if (source == WIND_SOURCE_WPC) {
        if (!wpc_loaded.location.empty()) {
            WpcLocation loc;
            int i = PLDpath(&loc, path) ? -1 : wpc_location_index(wpc_loaded.location, loc.X, loc.Y, loc.Z);
            if (i >= 0 && (size_t)wpc_current < wpc_loaded.records.size() &&
                (size_t)i < wpc_loaded.records[(size_t)wpc_current].p.size())
                path->wP = wpc_loaded.records[(size_t)wpc_current].p[(size_t)i];
            else if (i < 0)
                mark(path_unmapped, path->number, 1);
        } else if (path->X == 0 && path->Y == 0) {
            mark(path_unmapped, path->number, 1);
        }
        return;
    }
    path->wP = wind_pressure_compute(path->flags, path->wind_profile, path->wPmod, path->wPset, path->wazm,
                                     wind_dynamic_pressure, wind_direction_of(source));
    if (log_file) std::fprintf(log_file, "  path %d, wP %g\n", (int)path->number, path->wP);
    if (source == WIND_SOURCE_USER && std::fabs(path->wP) > wind_display_scale)
        wind_display_scale = std::fabs(path->wP);
}

void terminal_wind_pressure_update(Junction* j, int32_t source) {
    if (j->number < 0) return;
    if ((size_t)j->number >= terminal_wp.size()) terminal_wp.resize((size_t)j->number + 1, 0);
    float& wP = terminal_wp[(size_t)j->number];
    wP = 0;
    mark(terminal_unmapped, j->number, 0);
    if (j->type == JUNCTION_TYPE_JUNCTION || j->zone != &ambient_zone) return;
    if (source == WIND_SOURCE_WPC) {
        if (!wpc_loaded.location.empty()) {
            int i = wpc_location_index(wpc_loaded.location, j->X, j->Y, j->relHt + level_elevation(j->level));
            if (i >= 0 && (size_t)wpc_current < wpc_loaded.records.size() &&
                (size_t)i < wpc_loaded.records[(size_t)wpc_current].p.size())
                wP = wpc_loaded.records[(size_t)wpc_current].p[(size_t)i];
            else if (i < 0)
                mark(terminal_unmapped, j->number, 1);
        } else if (j->X == 0 && j->Y == 0) {
            mark(terminal_unmapped, j->number, 1);
        }
        return;
    }
    if (j->type != JUNCTION_TYPE_AMBIENT) return;
    wP = wind_pressure_compute(1, j->wind_profile, j->wPmod, j->wPset, j->wazm, wind_dynamic_pressure,
                               wind_direction_of(source));
    if (log_file) std::fprintf(log_file, "  term %d, wP %g\n", (int)j->number, wP);
    if (source == WIND_SOURCE_USER && std::fabs(wP) > wind_display_scale) wind_display_scale = std::fabs(wP);
}

float terminal_wind_pressure(int32_t n) {
    return n >= 0 && (size_t)n < terminal_wp.size() ? terminal_wp[(size_t)n] : 0.0f;
}
int path_wind_unmapped(int32_t n) { return marked(path_unmapped, n); }
int terminal_wind_unmapped(int32_t n) { return marked(terminal_unmapped, n); }

float wind_pressure_max_weather() {
    float best = 0;
    const float wd = wind_direction_of(WIND_SOURCE_WEATHER);
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = model_list_at(path_list, i);
        if (!p || !(p->flags & 1)) continue;
        float v = p->wind_profile ? wind_pressure_compute(1, p->wind_profile, p->wPmod, p->wPset, p->wazm,
                                                          weather_max_dynamic_pressure, wd)
                                  : p->wPset;
        if (v > best) best = v;
    }
    for (int32_t i = 1; i <= junction_count; i++) {
        const Junction* j = model_list_at(junction_list, i);
        if (!j || !(j->flags & 1)) continue;
        float v = j->wind_profile ? wind_pressure_compute(1, j->wind_profile, j->wPmod, j->wPset, j->wazm,
                                                          weather_max_dynamic_pressure, wd)
                                  : j->wPset;
        if (v > best) best = v;
    }
    return best;
}

void wind_pressures_update(int32_t source, int load) {
    bool wpc_bad = false;
    if (load && wpc_use_pressures && path_named(wpc_settings.wpc_path) && wpc_loaded.records.empty()) {
        std::ifstream exists(project_data_path(wpc_settings.wpc_path));
        if (exists) {
            WpcSettings copy = wpc_settings;
            wpc_bad = read_wpc_file(&copy, 3) < 0;
        }
    }
    // A WPC file that does not read leaves the user-set wind in use.
    if (source == WIND_SOURCE_WPC && wpc_bad) source = WIND_SOURCE_USER;
    if (source == WIND_SOURCE_WEATHER) {
        if (!weather_loaded_ok) {
            weather_file_read_wind();
            weather_current = 0;
            weather_display_scale = wind_pressure_max_weather();
        }
        const WeatherRecord* r = weather_record();
        // A weather file that could not be read leaves the user-set wind in use.
        if (r)
            wind_dynamic_pressure = dynamic_pressure((float)r->v[0], (float)r->v[1], (float)r->v[2]);
        else
            source = WIND_SOURCE_USER;
    }
    if (source != WIND_SOURCE_WEATHER)
        wind_dynamic_pressure =
            dynamic_pressure(wind_display_weather.Ta, wind_display_weather.Pb, wind_display_weather.Ws);
    wind_display_scale = 0.01f * wind_dynamic_pressure;
    for (float* s : {&wind_display_scale, &weather_display_scale, &wpc_display_scale})
        if (*s < 0.001f) *s = 0.001f;
    if (source == WIND_SOURCE_USER && log_file)
        std::fprintf(log_file, "Computing wind pressures for %g [m/s], %g deg:\n", wind_display_weather.Ws,
                     wind_display_weather.Wd);
    for (int32_t i = 1; i <= path_count; i++)
        if (FlowPath* p = model_list_at(path_list, i)) path_wind_pressure_update(p, source);
    for (int32_t i = 1; i <= junction_count; i++)
        if (Junction* j = model_list_at(junction_list, i)) terminal_wind_pressure_update(j, source);
}

int32_t wind_record_step(int32_t source, int32_t step) {
    int32_t* current = source == WIND_SOURCE_WPC ? &wpc_current : &weather_current;
    const int32_t n = source == WIND_SOURCE_WPC ? (int32_t)wpc_loaded.records.size()
                                                : (int32_t)weather_loaded.records.size();
    if (n <= 0) return *current = 0;
    int64_t k = (int64_t)*current + step;
    if (k < 0) k = 0;
    if (k >= n) k = n - 1;
    return *current = (int32_t)k;
}

bool wind_record_time(int32_t source, int32_t* day, int32_t* time) {
    if (source == WIND_SOURCE_WPC) {
        if (wpc_loaded.records.empty()) return false;
        *day = wpc_loaded.records[(size_t)wpc_current].date;
        *time = wpc_loaded.records[(size_t)wpc_current].time;
        return true;
    }
    if (source == WIND_SOURCE_WEATHER) {
        const WeatherRecord* r = weather_record();
        if (!r) return false;
        *day = r->date;
        *time = r->time;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Drawing geometry

int ambient_side_orientation(int32_t row, int32_t col, int t) {
    auto ambient = [](int32_t r, int32_t c) {
        return zone_layer && r >= 0 && c >= 0 && r < grid_rows && c < grid_cols && zone_layer[r][c] == ZONE_AMBIENT;
    };
    switch (t) {
        case 1:
        case 4:
            return ambient(row - 1, col) ? 4 : 1;
        case 2:
        case 5:
            return ambient(row, col - 1) ? 2 : 5;
        case 3:
        case 6:
            return ambient(row, col) ? 6 : 3;
    }
    return t;
}

namespace {
struct CellGeometry {
    int step, w, a, b;
};
CellGeometry geometry(int32_t s) {
    switch (s) {
        case 1: return {1, 1, 1, -1};
        case 2: return {2, 1, 1, 0};
        case 3: return {3, 1, 1, 0};
        case 4: return {4, 2, 1, 1};
        case 5: return {5, 2, 1, 2};
        case 16: return {16, 4, 2, 6};
    }
    return {8, 2, 1, 3};
}
}  // namespace

int wind_pen_width(int32_t cell_size) { return geometry(cell_size).w; }

std::vector<WindLine> wind_pressure_lines(int32_t s, int32_t source, int whole_grid, int32_t first_row,
                                          int32_t first_col, int32_t rows, int32_t cols) {
    std::vector<WindLine> out;
    if (!icon_layer || !object_layer || !duct_layer) return out;
    const CellGeometry g = geometry(s);
    const double h = s / 4.0;
    const int maxX = (whole_grid ? grid_cols : cols) * s - 1, maxY = (whole_grid ? grid_rows : rows) * s - 1;
    const float scale = source == WIND_SOURCE_WPC       ? wpc_display_scale
                        : source == WIND_SOURCE_WEATHER ? weather_display_scale
                                                        : wind_display_scale;
    if (log_file && level_current) std::fprintf(log_file, "Wind Pressure Display: %s\n", level_current->name);
    for (int32_t row = 0; row < grid_rows; row++)
        for (int32_t col = 0; col < grid_cols; col++) {
            const int32_t n = object_layer[row][col];
            if (n <= 0) continue;
            const int code = icon_layer[row][col];
            float wP = 0;
            int t = 0, unmapped = 0;
            if (code >= 23 && code <= 31) {
                const FlowPath* p = model_list_at(path_list, n);
                if (!p) continue;
                wP = p->wP;
                t = ambient_side_orientation(row, col, p->orientation);
                unmapped = path_wind_unmapped(p->number);
                if (unmapped && log_file)
                    std::fprintf(log_file, "Highlighting path %d at (%d,%d)\n", (int)p->number, (int)row, (int)col);
            } else if (code == CELL_AHS) {
                const SimpleAhs* a = n <= ahs_count && AhsLst ? AhsLst[n] : nullptr;
                const FlowPath* p = a && a->outdoor_path > 0 ? model_list_at(path_list, a->outdoor_path) : nullptr;
                if (!p) continue;
                wP = p->wP;
                t = ambient_side_orientation(row, col, p->orientation);
                unmapped = path_wind_unmapped(p->number);
            } else if (code == 0 && (icon_attributes[duct_layer[row][col]] & ATTR_JUNCTION)) {
                const Junction* j = model_list_at(junction_list, n);
                if (!j || j->type == JUNCTION_TYPE_JUNCTION) continue;
                wP = terminal_wind_pressure(j->number);
                t = j->opposite;
                unmapped = terminal_wind_unmapped(j->number);
                if (unmapped && log_file)
                    std::fprintf(log_file, "Highlighting terminal %d at (%d,%d)\n", (int)j->number, (int)row,
                                 (int)col);
            } else {
                continue;
            }
            if (unmapped) {
                out.push_back({row, col, 1, 0, 0, 0, 0});
                continue;
            }
            if (wP == 0) continue;
            if (wP < 0) t = t > 3 ? t - 3 : t + 3;
            const int L = (int)(h * 40.5 * std::fabs(wP) / scale);
            const int x0 = (whole_grid ? col : col - first_col) * g.step + g.b;
            const int y0 = (whole_grid ? row : row - first_row) * g.step + g.b;
            switch (t) {
                case 1:
                case 3:
                    if (y0 >= 0) out.push_back({row, col, 0, 1, x0 + g.a, std::max(y0 - L, 0), y0});
                    break;
                case 2:
                    out.push_back({row, col, 0, 0, y0 + g.a, x0 + g.w, std::min(x0 + L + g.a, maxX)});
                    break;
                case 4:
                case 6:
                    out.push_back({row, col, 0, 1, x0 + g.a, y0 + g.w, std::min(y0 + L + g.w, maxY)});
                    break;
                case 5:
                    if (x0 >= 0) out.push_back({row, col, 0, 0, y0 + g.a, std::max(x0 - L, 0), x0});
                    break;
            }
        }
    if (log_file) std::fprintf(log_file, "End Wind Pressure Display\n");
    return out;
}

// ---------------------------------------------------------------------------------------------
// PLD list

int PLDpath(WpcLocation* out, const FlowPath* path) {
    if ((path->from_zone != &ambient_zone && path->to_zone != &ambient_zone) || (path->flags & WPC_KEEP_OUT))
        return 1;
    out->kind = 0;
    out->number = path->number;
    out->flag = 0;
    out->X = path->X;
    out->Y = path->Y;
    out->Z = path->element ? path->relHt + level_elevation(path->level) + door_half_height(path->element)
                           : path->relHt;
    if (path->X == 0 && path->Y == 0 && log_file)
        std::fprintf(log_file, "PLDpath: undefined location for path %d (%d)\n", (int)path->number, (int)path->flags);
    return 0;
}

int PLDterm(WpcLocation* out, const Junction* j) {
    if (!(j->flags & WPC_FLAGS)) return 1;
    if (j->type != JUNCTION_TYPE_AMBIENT || j->zone != &ambient_zone) {
        ERR_REPORT(SEV_ERROR, "Bad WPC terminal, call Dravik");
        return 1;
    }
    out->kind = 1;
    out->number = j->number;
    out->flag = 0;
    out->X = j->X;
    out->Y = j->Y;
    out->Z = j->relHt + level_elevation(j->level);
    if (j->X == 0 && j->Y == 0 && log_file)
        std::fprintf(log_file, "PLDterm: undefined location for terminal %d (%d)\n", (int)j->number, (int)j->flags);
    return 0;
}

int pld_list_build(int build, std::vector<WpcLocation>* items) {
    pld_list.clear();
    if (items) items->clear();
    if (!build) return 0;
    if (log_file) std::fprintf(log_file, "Creating PLDlist:\n");
    int unique = 0, duplicate = 0;
    auto add = [&](const WpcLocation& loc) {
        if (items) items->push_back(loc);
        const char* kind = loc.kind ? "term" : "path";
        int i = wpc_location_index(pld_list, loc.X, loc.Y, loc.Z);
        if (i >= 0) {
            duplicate++;
            const WpcLocation& o = pld_list[(size_t)i];
            if (log_echo && log_file)
                std::fprintf(log_file, "  %s %d at (%f %f %f) same as\n  %s %d at (%f %f %f)\n", kind,
                             (int)loc.number, loc.X, loc.Y, loc.Z, o.kind ? "term" : "path", (int)o.number, o.X,
                             o.Y, o.Z);
            return;
        }
        unique++;
        if (log_echo && log_file)
            std::fprintf(log_file, "  %3d : %s %d at (%f %f %f)\n", unique, kind, (int)loc.number, loc.X, loc.Y,
                         loc.Z);
        pld_list.push_back(loc);
    };
    WpcLocation loc;
    for (int32_t i = 1; i <= path_count; i++)
        if (const FlowPath* p = model_list_at(path_list, i))
            if (!PLDpath(&loc, p)) add(loc);
    for (int32_t i = 1; i <= junction_count; i++)
        if (const Junction* j = model_list_at(junction_list, i))
            if (!PLDterm(&loc, j)) add(loc);
    int zero = 0;
    for (WpcLocation& n : pld_list)
        if (n.X == 0 && n.Y == 0) {
            n.flag = 1;
            zero++;
        }
    if (log_file) {
        std::fprintf(log_file, "  %d unique locations\n", unique);
        std::fprintf(log_file, "  %d duplicate locations\n", duplicate);
        std::fprintf(log_file, "  end PLDlist\n\n");
    }
    return zero;
}

int write_pld_file(const char* pld_path, const WpcSettings* s, int p, int species) {
    if (pld_list.empty()) {
        ERR_REPORT(SEV_ERROR, "No list of envelope openings.");
        return 1;
    }
    float lo[3] = {pld_list[0].X, pld_list[0].Y, pld_list[0].Z}, hi[3] = {lo[0], lo[1], lo[2]};
    for (const WpcLocation& n : pld_list) {
        const float v[3] = {n.X, n.Y, n.Z};
        for (int k = 0; k < 3; k++) {
            if (v[k] < lo[k]) lo[k] = v[k];
            if (v[k] > hi[k]) hi[k] = v[k];
        }
    }
    FILE* f = std::fopen(pld_path, "w");
    if (!f) {
        ERR_REPORT(SEV_ERROR, "Failed to open ", pld_path);
        return 2;
    }
    std::fprintf(f, "%s ! EWC file\n", s->ewc_path);
    std::fprintf(f, "%s ! WPC file\n", s->wpc_path);
    std::fprintf(f, "%s\n", s->description);
    std::fprintf(f, "!  Xref    Xref    Yref   angle\n");
    std::fprintf(f, "%7.3f %7.3f %7.3f %6.2f\n", s->Xref, s->Yref, s->Zref, s->angle);
    if (site_location.latd == 40.0f && site_location.longtd == -90.0f)
        std::fprintf(f, "%9.4f %9.4f ! no latitude/longitude\n", 0.0, 0.0);
    else
        std::fprintf(f, "%9.4f %9.4f ! latitude, longitude\n", site_location.latd, site_location.longtd);
    std::fprintf(f, "!  Xmin    Xmax    Ymin    Ymax    Zmin    Zmax\n");
    std::fprintf(f, "%7.3f %7.3f %7.3f %7.3f %7.3f %7.3f\n", lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
    std::fprintf(f, "!step  shift   start  end\n");
    std::string start = fmt_date_md(s->day_start), end = fmt_date_md(s->day_end);
    std::fprintf(f, "%5d %s %5s %5s\n", 0, fmt_time_hms(s->time_shift), start.c_str(), end.c_str());
    if (species)
        std::fprintf(f, " %d %d %.2f ! pressures flag, # species, mapping tolerence\n", p, (int)ctm_count, s->epsS);
    else
        std::fprintf(f, " %d %d %.2f ! pressures flag, species flag\n", p, species, s->epsS);
    std::fprintf(f, "! species name m.wt\n");
    if (species)
        for (int32_t i = 0; i < ctm_count; i++)
            if (Ctm && Ctm[i]) std::fprintf(f, "%s %.2f\n", Ctm[i]->name, Ctm[i]->molwt);
    std::fprintf(f, " %d %.2f ! number of flow paths and mapping tolerance\n", (int)pld_list.size(), s->epsP);
    std::fprintf(f, "! id#    X       Y       Z\n");
    int id = 0;
    for (const WpcLocation& n : pld_list) std::fprintf(f, "%4d %7.3f %7.3f %7.3f\n", ++id, n.X, n.Y, n.Z);
    std::fprintf(f, "%d\n", -999);
    const bool ok = std::fflush(f) == 0 && !std::ferror(f);
    if (std::fclose(f) != 0 || !ok) {
        ERR_REPORT(SEV_ERROR, "Failed to write ", pld_path);
        return 2;
    }
    return 0;
}

int check_wpc_locations() {
    int flagged = 0;
    for (WpcLocation& n : pld_list) {
        int i = wpc_location_index(wpc_loaded.location, n.X, n.Y, n.Z);
        n.flag = i < 0 ? 1 : wpc_loaded.location[(size_t)i].flag;
        if (!n.flag) continue;
        if (log_file) {
            if (!flagged) std::fprintf(log_file, "Paths/Terminals/Junctions not found in WPC file.\n");
            std::fprintf(log_file, "%3d : %s %d at (%f %f %f) not in WPC file.\n", flagged + 1,
                         n.kind ? "term" : "path", (int)n.number, n.X, n.Y, n.Z);
        }
        flagged++;
    }
    return flagged;
}

namespace {

const char* location_problem_text(const WpcLocation& n) {
    return n.kind ? "Terminal location (absolute coordinates) not found in the WPC file."
                  : "Path location (absolute coordinates) not found in the WPC file.";
}

// Every item whose location is that of a flagged PLD node: items sharing a location share its flag.
int flagged_items_report(const std::vector<WpcLocation>& items, WpcProblemFn problem) {
    int n = 0;
    for (const WpcLocation& item : items) {
        const int i = wpc_location_index(pld_list, item.X, item.Y, item.Z);
        if (i < 0 || !pld_list[(size_t)i].flag) continue;
        n++;
        if (problem) problem(item.kind ? 3 : 1, item.number, location_problem_text(item));
    }
    return n;
}

}  // namespace

int wpc_zero_xy_report(const std::vector<WpcLocation>& items, WpcProblemFn problem) {
    int n = 0;
    for (const WpcLocation& item : items) {
        if (item.X != 0 || item.Y != 0) continue;
        n++;
        if (problem)
            problem(item.kind ? 3 : 1, item.number,
                    item.kind ? "X, Y coordinates of exterior duct terminal must be non-zero when using a WPC file."
                              : "X, Y coordinates of exterior path must be non-zero when using a WPC file.");
    }
    return n;
}

int wpc_building_check(const char* pld_path, WpcProblemFn problem) {
    int problems = 0;
    auto add = [&](int kind, int32_t number, const char* text) {
        problems++;
        if (problem) problem(kind, number, text);
    };
    std::vector<WpcLocation> items;
    const int zero = pld_list_build(1, &items);
    if (write_pld_file(pld_path, &wpc_settings, wpc_use_pressures, wpc_use_contaminants)) {
        ERR_REPORT(SEV_ERROR, " No paths match the WPC file.");
        add(0, 0, " No paths match the WPC file.");
    } else if (zero == 0) {
        const int r = read_wpc_file(&wpc_settings, 2);
        if (r != 0) {
            if (r < 0) ERR_REPORT(SEV_ERROR, "Unable to run simulation due to ill-formed WPC file.");
            // Mapping errors: the PLD nodes at the flagged positions, then every item there.
            for (WpcLocation& n : pld_list) n.flag = 0;
            for (int32_t pos : wpc_loaded.mapping_errors)
                if ((size_t)pos < pld_list.size()) pld_list[(size_t)pos].flag = 1;
            problems += flagged_items_report(items, problem);
            if (r < 0 || wpc_loaded.mapping_errors.empty()) add(0, 0, "Unable to run simulation due to ill-formed WPC file.");
            read_wpc_file(&wpc_settings, 0);
        } else if (check_wpc_locations() > 0) {
            problems += flagged_items_report(items, problem);
        }
    } else {
        problems += wpc_zero_xy_report(items, problem);
    }
    pld_list_build(0);
    return problems;
}

// ---------------------------------------------------------------------------------------------
// Weather and wind formulas

float wind_speed_modifier(float Ao, float wH, float a) {
    const double v = Ao * std::pow(0.1 * wH, (double)a);
    return (float)(v * v);
}

float altitude_pressure(float altd) { return (float)(101325.0 * std::pow(1.0 - 0.0000225569 * altd, 5.256)); }

float azimuth_rotate(float wazm, float old_north, float new_north) {
    float v = wazm + (old_north - new_north);
    if (v < 0)
        v += 360.0f;
    else if (v >= 360.0f)
        v -= 360.0f;
    return v;
}

int time_zone_suspect(float tznr, float longtd) { return std::fabs(15.0f * tznr - longtd) > 7.5f; }

void azimuths_rotate(float old_north, float new_north) {
    for (int32_t i = 1; i <= path_count; i++)
        if (FlowPath* p = model_list_at(path_list, i))
            if (p->number > 0) p->wazm = azimuth_rotate(p->wazm, old_north, new_north);
    for (int32_t i = 1; i <= junction_count; i++)
        if (Junction* j = model_list_at(junction_list, i))
            if (j->number > 0 && j->type != JUNCTION_TYPE_JUNCTION) j->wazm = azimuth_rotate(j->wazm, old_north, new_north);
}

void wind_modifiers_revise(float modifier) {
    for (int32_t i = 1; i <= path_count; i++)
        if (FlowPath* p = model_list_at(path_list, i))
            if (p->number > 0 && (p->flags & 1) && p->wind_profile) p->wPmod = modifier;
    for (int32_t i = 1; i <= junction_count; i++)
        if (Junction* j = model_list_at(junction_list, i))
            if (j->number > 0 && j->type == JUNCTION_TYPE_AMBIENT) j->wPmod = modifier;
}
