// Zone concentration reports and exports.
#include "results/ZonesOut.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "model/Levelw.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "results/ExportFile.h"
#include "results/FlowsOut.h"
#include "results/SimFile.h"
#include "results/Summary.h"
#include "zaroredaz/Layers.h"

namespace {

const char* level_name(const Zone* z) { return z && z->level ? z->level->name : ""; }

std::vector<Zone*> report_zones() {
    std::vector<Zone*> zones;
    report_zones_each([](Zone* z, void* c) { static_cast<std::vector<Zone*>*>(c)->push_back(z); }, &zones);
    return zones;
}

const char* unit_of(int32_t k) { return Ctm[k] ? Ctm[k]->conc_unit_name_plain : ""; }
const char* name_of(int32_t k) { return Ctm[k] ? Ctm[k]->name : ""; }
double value_of(const std::vector<float>& record, int32_t k) {
    return (double)record[k + 1] * (Ctm[k] ? Ctm[k]->conc_factor : 1.0f);
}

// One concentration record: its number, then one float per contaminant.
struct ConcRecord {
    std::vector<float> v;
    ConcRecord() : v((size_t)ctm_count + 1, 0.0f) {}
    bool read(const Zone* z, int32_t ti) { return z && read_zone_ctm_results(z->sim_node, ti, v.data()) == 1; }
};

// The two heading lines of a report's columns: the contaminants' names, then their units.
void report_columns_write(FILE* file, const char* first, const char* second) {
    std::fputs(first, file);
    for (int32_t k = 0; k < ctm_count; k++) std::fprintf(file, "%12s", name_of(k));
    std::fprintf(file, "\n%s", second);
    for (int32_t k = 0; k < ctm_count; k++) {
        char unit[24];
        std::snprintf(unit, sizeof unit, "[%s]", unit_of(k));
        std::fprintf(file, "%12s", unit);
    }
    std::fputs("\n", file);
}

}  // namespace

void report_zones_each(void (*visit)(Zone* zone, void* context), void* context) {
    for (Level* l = level_lowest; l; l = l->next)
        for (LevelIcon* icon = l->icons; icon; icon = icon->next)
            if (icon->code == CELL_ZONE && icon->number >= 1 && icon->number <= zone_count && ZnLst[icon->number])
                visit(ZnLst[icon->number], context);
}

void report_heading_write(FILE* file) {
    std::time_t now = std::time(nullptr);
    const char* date = std::ctime(&now);
    std::fprintf(file, "project:  %s", export_project_name());
    std::fprintf(file, "%30s%s\n", "", date ? date : "\n");
    std::fprintf(file, "description:  %s\n\n", project_description);
}

void conc_report_at(FILE* file, int32_t day, int32_t time) {
    report_heading_write(file);
    const int32_t ti = export_step_of(day, time);
    sim_day_position(day);
    sim_read_time(ti, results_time_record);
    const int32_t remembered = results_day;
    results_day = day;
    ambient_header_write(file);
    report_columns_write(file, "level zone ", "           ");
    ConcRecord r;
    for (Zone* z : report_zones()) {
        if (!r.read(z, ti)) break;
        std::fprintf(file, "%5s%5s ", level_name(z), z->name);
        for (int32_t k = 0; k < ctm_count; k++) std::fprintf(file, "%12.3e", value_of(r.v, k));
        std::fputs("\n", file);
    }
    std::fputs("\n\n", file);
    export_file_close(file);
    results_day = remembered;
    sim_day_position(results_day);
}

void conc_report_period(FILE* file, int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time) {
    report_heading_write(file);
    report_columns_write(file, " date   time    time", "       of day    [s]");
    ConcRecord r;
    bool failed = false;
    for (Zone* z : report_zones()) {
        if (failed) break;
        std::fprintf(file, "\nlevel: %s    zone: %s\n\n", level_name(z), z->name);
        export_period_walk(first_day, first_time, last_day, last_time, [&](int32_t day, int32_t ti, int32_t time, bool) {
            if (!r.read(z, ti)) {
                failed = true;
                return false;
            }
            std::fprintf(file, "%-6s", fmt_date_mmmdd(day));
            std::fprintf(file, "%s%6ld", fmt_time_hms(time), (long)time);
            for (int32_t k = 0; k < ctm_count; k++) std::fprintf(file, "%12.3e", value_of(r.v, k));
            std::fputs("\n", file);
            return true;
        });
    }
    std::fputs("\n\n", file);
    export_file_close(file);
}

void conc_export_all(FILE* file, int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time) {
    std::fprintf(file, "Project File:\t%s\n", export_project_name());
    std::fputs("level\tzone\tctm\tunits", file);
    int32_t steps = 0;
    bool cut = false;
    export_period_walk(first_day, first_time, last_day, last_time, [&](int32_t, int32_t, int32_t time, bool) {
        if (steps == CONC_EXPORT_STEPS) {
            cut = true;
            return false;
        }
        steps++;
        std::fprintf(file, "\t%ld", (long)time);
        return true;
    });
    std::fputs("\n", file);
    ConcRecord r;
    bool failed = false;
    for (Zone* z : report_zones()) {
        for (int32_t k = 0; k < ctm_count && !failed; k++) {
            std::fprintf(file, "%s\t%s\t%s\t[%s]", level_name(z), z->name, name_of(k), unit_of(k));
            int32_t written = 0;
            export_period_walk(first_day, first_time, last_day, last_time, [&](int32_t, int32_t ti, int32_t, bool) {
                if (written == CONC_EXPORT_STEPS) return false;
                if (!r.read(z, ti)) {
                    failed = true;
                    return false;
                }
                written++;
                std::fprintf(file, "\t%s", fmt_real_sig(value_of(r.v, k), 3));
                return true;
            });
            std::fputs("\n", file);
        }
        if (failed) break;
    }
    export_file_close(file);
    if (cut) ERR_REPORT(SEV_WARNING, "Output limited to 250 time steps");
}

void conc_export_zone(int32_t zone, FILE* file, int32_t first_day, int32_t first_time, int32_t last_day,
                      int32_t last_time) {
    const Zone* z = zone >= 1 && zone <= zone_count ? ZnLst[zone] : nullptr;
    std::fprintf(file, "Project File:\t%s\n", export_project_name());
    std::fprintf(file, "level:\t%s\tzone:\t%s\n", level_name(z), z ? z->name : "");
    std::fputs("date\ttime\ttime", file);
    for (int32_t k = 0; k < ctm_count; k++) std::fprintf(file, "\t%s", name_of(k));
    std::fputs("\n\tof day\t[s]", file);
    for (int32_t k = 0; k < ctm_count; k++) std::fprintf(file, "\t[%s]", unit_of(k));
    std::fputs("\n", file);
    ConcRecord r;
    if (z)
        export_period_walk(first_day, first_time, last_day, last_time, [&](int32_t day, int32_t ti, int32_t time, bool) {
            if (!r.read(z, ti)) return false;
            std::fprintf(file, "%s", fmt_date_mmmdd(day));
            std::fprintf(file, "\t%s\t%ld", fmt_time_hms(time), (long)time);
            for (int32_t k = 0; k < ctm_count; k++) std::fprintf(file, "\t%s", fmt_real_sig(value_of(r.v, k), 3));
            std::fputs("\n", file);
            return true;
        });
    export_file_close(file);
}
