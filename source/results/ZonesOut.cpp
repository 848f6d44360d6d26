// Zone concentration reports and exports.
#include "results/ZonesOut.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/Parse.h"
#include "core/Printf.h"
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
// Concentration k of a record's concentrations (those after its number) in its unit.
double value_of(const float* concentrations, int32_t k) {
    return (double)concentrations[k] * (Ctm[k] ? Ctm[k]->conc_factor : 1.0f);
}

// One concentration record: its number, then one float per contaminant.
struct ConcRecord {
    std::vector<float> v;
    ConcRecord() : v((size_t)ctm_count + 1, 0.0f) {}
    bool read(const Zone* z, int32_t ti) { return z && read_zone_ctm_results(z->sim_node, ti, v.data()) == 1; }
};

struct PeriodStep {
    int32_t day, ti, time;
};

// The steps of a period's walk, at most limit.
std::vector<PeriodStep> period_steps(int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time,
                                     size_t limit) {
    std::vector<PeriodStep> steps;
    export_period_walk(first_day, first_time, last_day, last_time, [&](int32_t day, int32_t ti, int32_t time, bool) {
        if (steps.size() == limit) return false;
        steps.push_back({day, ti, time});
        return true;
    });
    return steps;
}

// The concentration records of the zones of a report over the steps of a period. The file
// holds a step's records side by side, so a group of zones is read with one read per step
// and their concentrations kept, then written zone by zone. They are kept in tiles of TILE
// steps of a zone, a tile of each zone of the group side by side: a step's are stored near
// each other and a zone's are read in runs. Each zone keeps the first record that did not hold
// its number (nothing after it is written). Zones without a concentration record of their
// own are read one record at a time, as a single zone is. The store is allocated once, and
// not cleared: every record a zone is asked for is read into its place first.
class ZoneSeries {
public:
    ZoneSeries(const std::vector<Zone*>& zones, const std::vector<PeriodStep>& steps, int32_t first_day,
               int32_t first_time, int32_t last_day, int32_t last_time)
        : zones(zones), steps(steps), first_day(first_day), first_time(first_time), last_day(last_day),
          last_time(last_time) {
        const size_t per_zone = tiled_steps() * slot * sizeof(float);
        group = per_zone ? zone_series_bytes / per_zone : zones.size();
        if (group < 1) group = 1;
        const size_t floats = std::min(group, zones.size()) * tiled_steps() * slot;
        values.reset(new float[floats]);
        memory_prefault(values.get(), floats * sizeof(float));
    }
    static bool spans(const Zone* z) { return z && z->sim_node >= 1 && z->sim_node < sim_ctm_node_count; }
    // Floats from one record's concentrations to the next's in a run.
    size_t stride() const { return slot; }
    // The records of zone i from step k to the end of their tile or to the zone's first faulty
    // record, read with the zone's group: their count, and in first the concentrations (those
    // after the number) of the first, the others following a stride apart. 0 at the faulty
    // record (the fault reported) and after it.
    size_t run(size_t i, size_t k, const float** first) {
        if (i < begin || i >= end) fill(i);
        const Fault& f = faults[i - begin];
        size_t last = std::min(steps.size(), (k / TILE + 1) * TILE);
        if (f.step >= 0) {
            if (k == (size_t)f.step) zone_ctm_fault(zones[i]->sim_node, f.ti, f.offset, f.found);
            last = std::min(last, (size_t)f.step);
        }
        if (k >= last) return 0;
        *first = &values[at(i - begin, k)];
        return last - k;
    }
    // The concentrations of the record of step k of zone i; null at the zone's first faulty
    // record and after it (the fault reported).
    const float* record(size_t i, size_t k) {
        const float* first = nullptr;
        return run(i, k, &first) ? first : nullptr;
    }

private:
    static constexpr size_t TILE = 64, BATCH = 16;
    struct Fault {
        int32_t step = -1, ti = 0, found = 0;
        int64_t offset = 0;
    };
    const std::vector<Zone*>& zones;
    const std::vector<PeriodStep>& steps;
    int32_t first_day, first_time, last_day, last_time;
    // A record's floats in the file; its concentrations, kept in slots of at least one float.
    const size_t width = (size_t)ctm_count + 1, kept = (size_t)ctm_count, slot = std::max(kept, (size_t)1);
    size_t group = 1, begin = 0, end = 0;
    std::unique_ptr<float[]> values;
    std::vector<float> span;
    std::vector<Fault> faults;

    size_t tiled_steps() const { return (steps.size() + TILE - 1) / TILE * TILE; }
    // Where the record of step k of the group's zone ir starts in values.
    size_t at(size_t ir, size_t k) const { return ((k / TILE * (end - begin) + ir) * TILE + k % TILE) * slot; }

    void fill(size_t first) {
        begin = first;
        end = std::min(zones.size(), first + group);
        faults.assign(end - begin, Fault{});
        int32_t lo = INT32_MAX, hi = 0;
        for (size_t i = begin; i < end; i++)
            if (spans(zones[i])) {
                lo = std::min(lo, zones[i]->sim_node);
                hi = std::max(hi, zones[i]->sim_node);
            }
        if (hi < lo) return;
        // The spans of BATCH steps are read before their records are taken, zone by zone: a
        // zone's records are then stored one after the other.
        const size_t span_floats = (size_t)(hi - lo + 1) * width;
        span.resize(BATCH * span_floats);
        // The zones read from the spans: their place in the group, their node and record.
        struct Reader {
            size_t ir;
            int32_t node;
            size_t record;
            bool faulty;
        };
        std::vector<Reader> readers;
        for (size_t i = begin; i < end; i++)
            if (spans(zones[i])) {
                const int32_t node = zones[i]->sim_node;
                readers.push_back({i - begin, node, (size_t)(node - lo) * width, false});
            }
        // The runs of nodes read: the group's nodes, with the gaps between them read along
        // unless they are long.
        std::vector<int32_t> nodes;
        for (const Reader& z : readers) nodes.push_back(z.node);
        std::sort(nodes.begin(), nodes.end());
        struct Run {
            int32_t first, count;
        };
        std::vector<Run> runs;
        for (int32_t node : nodes)
            if (!runs.empty() && node - (runs.back().first + runs.back().count) <= zone_series_gap)
                runs.back().count = std::max(runs.back().count, node - runs.back().first + 1);
            else
                runs.push_back({node, 1});
        int32_t batch_ti[BATCH];
        size_t first_step = 0, count = 0;
        auto take = [&] {
            for (Reader& z : readers) {
                float* to = values.get() + at(z.ir, first_step);
                const float* from = span.data() + z.record;
                for (size_t b = 0; b < count && !z.faulty; b++, to += slot, from += span_floats) {
                    if (kept == 3) {
                        to[0] = from[1];
                        to[1] = from[2];
                        to[2] = from[3];
                    } else {
                        for (size_t j = 0; j < kept; j++) to[j] = from[j + 1];
                    }
                    int32_t found;
                    std::memcpy(&found, from, sizeof found);
                    if (found != z.node) {
                        const int32_t ti = batch_ti[b];
                        faults[z.ir] = {(int32_t)(first_step + b), ti, found, zone_ctm_offset(z.node, ti)};
                        z.faulty = true;
                    }
                }
            }
            first_step += count;
            count = 0;
        };
        export_period_walk(first_day, first_time, last_day, last_time, [&](int32_t, int32_t ti, int32_t, bool) {
            if (first_step + count == steps.size()) return false;
            float* const step_span = span.data() + count * span_floats;
            for (const Run& r : runs)
                read_zone_ctm_span(r.first, r.count, ti, step_span + (size_t)(r.first - lo) * width);
            batch_ti[count++] = ti;
            if (count == BATCH) take();
            return true;
        });
        if (count) take();
    }
};

// The date of a day as its report lines show it, made once for the day.
struct DayText {
    int32_t day = -1;
    char text[24] = "";
    const char* of(int32_t d) {
        if (d != day) {
            std::snprintf(text, sizeof text, "%s", fmt_date_mmmdd(d));
            day = d;
        }
        return text;
    }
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

size_t zone_series_bytes = (size_t)16 << 20;
int32_t zone_series_gap = 1024;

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
    // The report's heading reads the instant as the step's time record and day.
    const ResultsStepKeep keep;
    sim_day_position(day);
    sim_read_time(ti, results_time_record);
    results_day = day;
    ambient_header_write(file);
    report_columns_write(file, "level zone ", "           ");
    ConcRecord r;
    for (Zone* z : report_zones()) {
        if (!r.read(z, ti)) break;
        std::fprintf(file, "%5s%5s ", level_name(z), z->name);
        for (int32_t k = 0; k < ctm_count; k++) std::fprintf(file, "%12.3e", value_of(r.v.data() + 1, k));
        std::fputs("\n", file);
    }
    std::fputs("\n\n", file);
    export_file_close(file);
}

void conc_report_period(FILE* file, int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time) {
    report_heading_write(file);
    report_columns_write(file, " date   time    time", "       of day    [s]");
    const std::vector<Zone*> zones = report_zones();
    const std::vector<PeriodStep> steps = period_steps(first_day, first_time, last_day, last_time, SIZE_MAX);
    ZoneSeries series(zones, steps, first_day, first_time, last_day, last_time);
    DayText date;
    ConcRecord r;
    bool failed = false;
    // The date and times that begin a line, made once for each step.
    auto head_of = [&](int32_t day, int32_t time) {
        char head[64];
        const int n = std::snprintf(head, sizeof head, "%-6s%s%6ld", date.of(day), fmt_time_hms(time), (long)time);
        return std::string(head, n > 0 ? (size_t)n : 0);
    };
    std::vector<std::string> heads;
    heads.reserve(steps.size());
    for (const PeriodStep& s : steps) heads.push_back(head_of(s.day, s.time));
    // The heads side by side when all are as long, as their fixed columns make them.
    const size_t head_n = heads.empty() ? 0 : heads[0].size();
    std::string heads_together;
    for (const std::string& h : heads) heads_together += h;
    const bool together = heads_together.size() == head_n * heads.size();
    // A line's numbers as value_of gives them.
    std::vector<double> factor((size_t)ctm_count);
    for (int32_t k = 0; k < ctm_count; k++) factor[(size_t)k] = Ctm[k] ? Ctm[k]->conc_factor : 1.0f;
    const size_t species = factor.size();
    {
        TextBlock out(file);
        for (size_t i = 0; i < zones.size() && !failed; i++) {
            const Zone* z = zones[i];
            out.printf("\nlevel: %s    zone: %s\n\n", level_name(z), z->name);
            if (!ZoneSeries::spans(z)) {
                export_period_walk(first_day, first_time, last_day, last_time,
                                   [&](int32_t day, int32_t ti, int32_t time, bool) {
                                       if (!r.read(z, ti)) {
                                           failed = true;
                                           return false;
                                       }
                                       const std::string head = head_of(day, time);
                                       out.exp_lines(head.data(), head.size(), r.v.data() + 1, 0, 1, factor.data(),
                                                     species, 3, 12);
                                       return true;
                                   });
                continue;
            }
            for (size_t k = 0; k < steps.size() && !failed;) {
                const float* record = nullptr;
                const size_t n = series.run(i, k, &record);
                failed = n == 0;
                if (together) {
                    out.exp_lines(&heads_together[k * head_n], head_n, record, series.stride(), n, factor.data(),
                                  species, 3, 12);
                    k += n;
                } else {
                    for (const size_t last = k + n; k < last; k++, record += series.stride())
                        out.exp_lines(heads[k].data(), heads[k].size(), record, 0, 1, factor.data(), species, 3, 12);
                }
            }
        }
        out.printf("\n\n");
    }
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
    const std::vector<Zone*> zones = report_zones();
    const std::vector<PeriodStep> columns =
        period_steps(first_day, first_time, last_day, last_time, (size_t)CONC_EXPORT_STEPS);
    ZoneSeries series(zones, columns, first_day, first_time, last_day, last_time);
    ConcRecord r;
    bool failed = false;
    {
        TextBlock out(file);
        auto cell = [&](const char* text) {
            out.write("\t", 1);
            out.write(text, std::strlen(text));
        };
        for (size_t i = 0; i < zones.size(); i++) {
            const Zone* z = zones[i];
            for (int32_t k = 0; k < ctm_count && !failed; k++) {
                out.printf("%s\t%s\t%s\t[%s]", level_name(z), z->name, name_of(k), unit_of(k));
                if (ZoneSeries::spans(z)) {
                    for (size_t n = 0; n < columns.size() && !failed; n++) {
                        const float* record = series.record(i, n);
                        if (!record)
                            failed = true;
                        else
                            cell(fmt_real_sig(value_of(record, k), 3));
                    }
                } else {
                    int32_t written = 0;
                    export_period_walk(first_day, first_time, last_day, last_time,
                                       [&](int32_t, int32_t ti, int32_t, bool) {
                                           if (written == CONC_EXPORT_STEPS) return false;
                                           if (!r.read(z, ti)) {
                                               failed = true;
                                               return false;
                                           }
                                           written++;
                                           cell(fmt_real_sig(value_of(r.v.data() + 1, k), 3));
                                           return true;
                                       });
                }
                out.printf("\n");
            }
            if (failed) break;
        }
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
            for (int32_t k = 0; k < ctm_count; k++)
                std::fprintf(file, "\t%s", fmt_real_sig(value_of(r.v.data() + 1, k), 3));
            std::fputs("\n", file);
            return true;
        });
    export_file_close(file);
}
