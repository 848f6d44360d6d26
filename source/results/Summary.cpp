// The airflow level report.
#include "results/Summary.h"

#include <cstring>
#include <vector>

#include "core/Parse.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/System.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "results/ExportFile.h"
#include "results/FlowsOut.h"
#include "results/SimFile.h"
#include "results/ZonesOut.h"
#include "zaroredaz/Layers.h"

namespace {

const char* const FLOW_FORMATS[9] = {"%10.4f", "%10.2f", "%10.2f", "%10.4f", "%10.2f",
                                     "%10.1f", "%10.0f", "%10.0f", "%10.2f"};

struct ReportUnits {
    int temperature, pressure, difference, length, flow;
    const char* pressure_format;
    const char* flow_format;
};

ReportUnits report_units() {
    ReportUnits u{};
    const bool si = default_units == 0;
    u.temperature = si ? 2 : 3;
    u.pressure = u.difference = u.length = si ? 0 : 1;
    u.pressure_format = si ? "%8.1f" : "%8.3f";
    u.flow = default_flow_units >= 0 && default_flow_units < 9 ? default_flow_units : 0;
    u.flow_format = FLOW_FORMATS[u.flow];
    return u;
}

double flow_shown(const ReportUnits& u, double kg_s) { return units_convert(kg_s, 1, UNITS_MASS_FLOW_RATE, u.flow); }

const SimPathRecord* record_of(int32_t nr) {
    return nr >= 1 && nr <= sim_path_records ? &results_path_flows[nr] : nullptr;
}

bool outside(const FlowPath* p, uint16_t flag, double value) {
    return (p->flags & flag) && (value > p->Xmax || value < p->Xmin);
}

// Writes the indent of a zone block's further lines.
void block_line_start(FILE* file, bool* first) {
    if (!*first) std::fprintf(file, "%21s", "");
    *first = false;
}

void zone_block_write(FILE* file, const ReportUnits& u, const Zone* zone) {
    float P = 0;
    if (zone->sim_node >= 1 && zone->sim_node < sim_node_count) P = results_zone_records[zone->sim_node].P;
    std::fprintf(file, "%-4s ", zone->name);
    std::fprintf(file, u.pressure_format, units_convert(P, 1, UNITS_PRESSURE, u.pressure));
    std::fprintf(file, "%7.1f ", units_convert(zone->T0, 1, UNITS_TEMPERATURE, u.temperature));
    bool first = true;
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = PthLst[i];
        if (!p || (p->from_zone != zone && p->to_zone != zone)) continue;
        const SimPathRecord* r = record_of(p->sim_path);
        SimPathRecord none{};
        if (!r) r = &none;
        const bool from_here = p->from_zone == zone;
        const Zone* other = from_here ? p->to_zone : p->from_zone;
        const double dP = from_here ? -r->dP : r->dP;
        const double f1 = from_here ? -r->flow0 : r->flow0;
        const double f2 = from_here ? -r->flow1 : r->flow1;
        block_line_start(file, &first);
        const bool system = (p->flags & PATH_AHS_POINT) != 0;
        if (system)
            std::fprintf(file, from_here ? " return   %12s " : " supply   %12s ", p->ahs ? p->ahs->name : "");
        else {
            std::fprintf(file, " %-12s", p->element ? p->element->name : "");
            if (!other || other == &ambient_zone)
                std::fputs("   Ambt   ", file);
            else
                std::fprintf(file, " %4s/%-4s", other->name, other->level ? other->level->name : "");
        }
        if (system)
            std::fputs("      n/a ", file);
        else {
            std::fputs(" ", file);
            std::fprintf(file, u.pressure_format, units_convert(dP, 1, UNITS_PRESSURE_DIFFERENCE, u.difference));
            std::fputs(outside(p, PATH_PRESSURE_LIMITS, dP) ? "*" : " ", file);
        }
        std::fprintf(file, u.flow_format, flow_shown(u, f1));
        std::fputs(outside(p, PATH_FLOW_LIMITS, f1) ? "*" : " ", file);
        if (f2 != 0) {
            std::fprintf(file, u.flow_format, flow_shown(u, f2));
            if (outside(p, PATH_FLOW_LIMITS, f2)) std::fputs("*", file);
        }
        std::fputs("\n", file);
    }
    for (int32_t i = 1; i <= junction_count; i++) {
        const Junction* j = JctLst[i];
        if (!j || j->zone != zone) continue;
        // A terminal's record is positive from the terminal into its zone, whatever its
        // orientation, as the other lines of the block.
        if (const SimPathRecord* r = record_of(j->sim_terminal_path)) {
            block_line_start(file, &first);
            std::fputs("          duct terminal          ", file);
            std::fprintf(file, u.flow_format, flow_shown(u, r->flow0));
            std::fputs("\n", file);
        }
        if (const SimPathRecord* r = record_of(j->sim_leak_path)) {
            block_line_start(file, &first);
            std::fputs("              duct leak          ", file);
            std::fprintf(file, u.flow_format, flow_shown(u, r->flow0));
            std::fputs("\n", file);
        }
    }
    if (first) std::fputs("\n", file);
    std::fputs("\n", file);
}

}  // namespace

void ambient_header_write(FILE* file) {
    SimTimeRecord t{};
    if (results_time_record) std::memcpy(&t, results_time_record, sizeof t);
    const AmbientWeather& w = steady_weather;
    std::fprintf(file, "    simulation date: %8s\n", fmt_date_mmmdd(results_day));
    std::fprintf(file, "    simulation time: %8s\n", fmt_time_hms(t.time));
    std::fprintf(file, "ambient temperature:%9.1f %s\n", units_convert(t.Ta, 1, UNITS_TEMPERATURE, w.unit_Ta),
                 units_name(UNITS_TEMPERATURE, w.unit_Ta));
    std::fprintf(file, "barometric pressure:%9.1f %s\n", units_convert(t.Pb, 1, UNITS_PRESSURE, w.unit_Pb),
                 units_name(UNITS_PRESSURE, w.unit_Pb));
    std::fprintf(file, "         wind speed:%9.1f %s\n", units_convert(t.Ws, 1, UNITS_SPEED, w.unit_Ws),
                 units_name(UNITS_SPEED, w.unit_Ws));
    std::fprintf(file, "     wind direction:%9.1f deg\n\n", t.Wd);
}

void level_report_write(FILE* file, int32_t day, int32_t time) {
    const int32_t ti = export_step_of(day, time);
    // The report fills the step's buffers with the instant's records.
    const ResultsStepKeep keep;
    bool ok = results_path_flows && results_zone_records;
    for (int32_t j = 1; j <= sim_path_records && ok; j++) ok = read_path_flow_day(j, day, ti, &results_path_flows[j]);
    if (ok) sim_day_position(day);
    for (int32_t n = 1; n < sim_node_count && ok; n++) ok = read_zone_results(n, ti, &results_zone_records[n]);
    if (!ok) {
        export_file_close(file);
        return;
    }
    const ReportUnits u = report_units();
    report_heading_write(file);
    sim_read_time(ti, results_time_record);
    results_day = day;
    ambient_header_write(file);
    for (const Level* l = level_lowest; l; l = l->next) {
        std::fprintf(file, "level: %s    elevation: %.1f %s\n\n", l->name,
                     units_convert(l->refHt, 1, UNITS_LENGTH, u.length), units_name_plain(UNITS_LENGTH, u.length));
        std::fputs("zone      P      T      path        from          dP      Flow1      Flow2\n", file);
        for (const LevelIcon* icon = l->icons; icon; icon = icon->next)
            if (icon->code == CELL_ZONE && icon->number >= 1 && icon->number <= zone_count && ZnLst[icon->number])
                zone_block_write(file, u, ZnLst[icon->number]);
    }
    if (ahs_count > 0) {
        std::fputs("systems:\n", file);
        std::fputs("        name       air flows:\n", file);
        std::fputs("                recirc    outside\n", file);
        for (int32_t i = 1; i <= ahs_count; i++) {
            const SimpleAhs* a = AhsLst[i];
            if (!a) continue;
            std::fprintf(file, "%12s", a->name);
            for (int32_t nr : {a->recirc_path, a->outdoor_path}) {
                const FlowPath* p = nr >= 1 && nr <= path_count ? PthLst[nr] : nullptr;
                const SimPathRecord* r = p ? record_of(p->sim_path) : nullptr;
                std::fprintf(file, u.flow_format, flow_shown(u, r ? r->flow0 : 0));
            }
            std::fputs("\n", file);
        }
        std::fputs("\n", file);
    }
    std::fputs("\n Note:\n", file);
    std::fprintf(file, "        flows in %s\n", units_name_plain(UNITS_MASS_FLOW_RATE, u.flow));
    std::fprintf(file, "    pressures in %s\n", units_name_plain(UNITS_PRESSURE, u.pressure));
    std::fprintf(file, " temperatures in %s\n", units_name_plain(UNITS_TEMPERATURE, u.temperature));
    std::fputs(" * indicates limit exceeded\n\n\n", file);
    export_file_close(file);
}
