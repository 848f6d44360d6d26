// Airflow exports.
#include "results/FlowsOut.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/ProjectName.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "core/Printf.h"
#include "core/Units.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "results/ExportFile.h"
#include "results/SimFile.h"

const char* export_project_name() { return project_name; }

int read_path_flow_day(int32_t nr, int32_t day, int32_t ti, SimPathRecord* out) {
    const SimHeader h = export_header();
    SimLayout l{};
    l.step = sim_step_size;
    l.day = sim_day_stride;
    const int64_t saved = sim_day_offset;
    sim_day_offset = sim_day_offset_of(h, l, day);
    const int ok = read_path_flow(nr, ti, out);
    sim_day_offset = saved;
    return ok;
}

void flow_record_prepare(SimPathRecord* r) {
    float forward = 0, backward = 0;
    for (float f : {r->flow0, r->flow1}) {
        if (f >= 0)
            forward += f;
        else
            backward -= f;
    }
    r->flow0 = forward;
    r->flow1 = backward;
}

namespace {

const char* level_name(const Level* l) { return l ? l->name : ""; }

// The flows between zones, the duct system and the ambient: a square of n x n cells kept as
// the cells a path or duct adds to (most of a large building's are empty), each summed in the
// order the paths and ducts come.
struct Matrix {
    int32_t n = 0, duct = 0, ambt = 0;
    struct Cell {
        int32_t j;
        float x;
    };
    explicit Matrix(int32_t zones, bool junctions) {
        n = zones + 1 + (junctions ? 1 : 0);
        duct = junctions ? zones + 1 : 0;
        ambt = n;
    }
    float& at(int32_t i, int32_t j) {
        auto [it, made] = index.try_emplace((uint64_t)i * (uint64_t)(n + 1) + (uint64_t)j, cells.size());
        if (made) cells.push_back(0.0f);
        return cells[it->second];
    }
    int32_t index_of(const Zone* z) const {
        if (!z || z == &ambient_zone || z->number < 1) return ambt;
        return z->number;
    }
    // The cells of each row in the order of their columns: row i is rows[first[i]..first[i + 1]).
    void order() {
        std::vector<std::pair<uint64_t, size_t>> keys(index.begin(), index.end());
        std::sort(keys.begin(), keys.end());
        first.assign((size_t)n + 2, 0);
        rows.clear();
        for (const auto& [key, k] : keys) {
            const int32_t i = (int32_t)(key / (uint64_t)(n + 1));
            rows.push_back({(int32_t)(key % (uint64_t)(n + 1)), cells[k]});
            first[(size_t)i + 1]++;
        }
        for (size_t i = 1; i < first.size(); i++) first[i] += first[i - 1];
    }
    std::vector<float> cells;
    std::unordered_map<uint64_t, size_t> index;
    std::vector<Cell> rows;
    std::vector<size_t> first;
};

const SimPathRecord* record_of(int32_t sim_path) {
    return sim_path >= 1 && sim_path <= sim_path_records ? &results_path_flows[sim_path] : nullptr;
}

}  // namespace

void flow_matrix_write(FILE* file) {
    Matrix F(zone_count, junction_count > 0);
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = PthLst[i];
        const SimPathRecord* r = p ? record_of(p->sim_path) : nullptr;
        if (!r) continue;
        const int32_t a = F.index_of(p->from_zone), b = F.index_of(p->to_zone);
        F.at(a, b) += r->flow0;
        F.at(b, a) += r->flow1;
    }
    for (int32_t i = 1; i <= duct_count && F.duct; i++) {
        const DuctSegment* s = DctLst[i];
        const SimPathRecord* r = s ? record_of(s->sim_path) : nullptr;
        if (!r) continue;
        if (s->from && s->from->type != JUNCTION_TYPE_JUNCTION) {
            const int32_t z = F.index_of(s->from->zone);
            F.at(z, F.duct) += r->flow0;
            F.at(F.duct, z) += r->flow1;
        }
        if (s->to && s->to->type != JUNCTION_TYPE_JUNCTION) {
            const int32_t z = F.index_of(s->to->zone);
            F.at(F.duct, z) += r->flow0;
            F.at(z, F.duct) += r->flow1;
        }
    }
    if (default_flow_units != 0)
        for (float& x : F.cells)
            if (x != 0) x = units_convert(x, 1, UNITS_MASS_FLOW_RATE, default_flow_units);
    F.order();

    // The empty cells add nothing to the sums.
    std::vector<double> row(F.n + 1, 0.0), col(F.n + 1, 0.0);
    double sum = 0;
    for (int32_t i = 1; i <= F.n; i++)
        for (size_t k = F.first[i]; k < F.first[(size_t)i + 1]; k++) {
            const Matrix::Cell& c = F.rows[k];
            if (c.j < 1) continue;
            row[i] += c.x;
            col[c.j] += c.x;
            sum += c.x;
        }
    const double tolerance = sum * run_control.afrcnvg;
    bool failed = false;
    for (int32_t i = 1; i <= zone_count; i++) {
        const Zone* z = ZnLst[i];
        if (z && (z->flags & ZONE_VARIABLE_PRESSURE) && std::fabs(row[i] - col[i]) > tolerance) failed = true;
    }
    if (failed) {
        ERR_REPORT(SEV_ERROR, "Export file flow balance check failed");
        if (log_file) {
            std::fprintf(log_file, "Sum of flows: %f\n", sum);
            std::fprintf(log_file, "Convergence:  %f\n", tolerance);
            for (int32_t i = 1; i <= F.n; i++)
                std::fprintf(log_file, "zone %d  row %g  col %g err %g\n", i, row[i], col[i],
                             std::fabs(row[i] - col[i]));
        }
    }

    {
        TextBlock out(file);
        // The cells of row i, columns 1 to n; the empty ones between are written in runs.
        static const std::string empty = [] {
            std::string t;
            for (int k = 0; k < 512; k++) t += "\t0";
            return t;
        }();
        auto cells = [&](int32_t i) {
            int32_t j = 1;
            auto empties = [&](int32_t upto) {
                while (j < upto) {
                    const int32_t run = std::min<int32_t>(upto - j, 512);
                    out.write(empty.data(), 2 * (size_t)run);
                    j += run;
                }
            };
            for (size_t k = F.first[i]; k < F.first[(size_t)i + 1]; k++) {
                const Matrix::Cell& c = F.rows[k];
                if (c.j < j || c.j > F.n) continue;
                empties(c.j);
                const char* text = fmt_real_sig(c.x, 4);
                out.write("\t", 1);
                out.write(text, std::strlen(text));
                j++;
            }
            empties(F.n + 1);
        };
        out.printf("level\t ");
        for (int32_t i = 1; i <= zone_count; i++) out.printf("\t%s", ZnLst[i] ? level_name(ZnLst[i]->level) : "");
        if (F.duct) out.printf("\t ");
        out.printf("\t \t \n");
        out.printf(" \tfrom\\to");
        for (int32_t i = 1; i <= zone_count; i++) out.printf("\t%s", ZnLst[i] ? ZnLst[i]->name : "");
        if (F.duct) out.printf("\tduct");
        out.printf("\tambt\tvol\n");
        for (int32_t i = 1; i <= zone_count; i++) {
            const Zone* z = ZnLst[i];
            out.printf("%s\t%s", z ? level_name(z->level) : "", z ? z->name : "");
            cells(i);
            const float vol = z ? units_convert(z->Vol, 1, UNITS_VOLUME, z->unit_volume) : 0;
            out.printf("\t%s\n", fmt_real_fixed(vol, 3));
        }
        if (F.duct) {
            out.printf(" \tduct");
            cells(F.duct);
            out.printf("\n");
        }
        out.printf(" \tambt");
        cells(F.ambt);
        out.printf("\n");
    }
}

void flow_matrix_export_at(FILE* file, int32_t day, int32_t time) {
    const int32_t ti = export_step_of(day, time);
    // The matrix is made of the instant's records in the step's buffer.
    const ResultsStepKeep keep;
    bool ok = true;
    for (int32_t j = 1; j <= sim_path_records && ok; j++) ok = read_path_flow_day(j, day, ti, &results_path_flows[j]);
    if (ok) {
        for (int32_t j = 1; j <= sim_path_records; j++) flow_record_prepare(&results_path_flows[j]);
        std::fprintf(file, "Project File: %s\n", export_project_name());
        std::fprintf(file, "time: %s", fmt_date_mmmdd(day));
        std::fprintf(file, " %s\n", fmt_time_hms(time));
        std::fprintf(file, "flows: [%s]\n", units_name_plain(UNITS_MASS_FLOW_RATE, default_flow_units));
        flow_matrix_write(file);
    }
    export_file_close(file);
}

void flow_matrix_export_average(FILE* file, int32_t first_day, int32_t first_time, int32_t last_day,
                                int32_t last_time) {
    // The matrix is made of the averages in the step's buffer.
    const ResultsStepKeep keep;
    for (int32_t j = 1; j <= sim_path_records; j++) results_path_flows[j].flow0 = results_path_flows[j].flow1 = 0;
    double w = 0.5;
    int32_t k = 0;
    bool failed = false;
    std::vector<double> forward(sim_path_records + 1, 0.0), backward(sim_path_records + 1, 0.0);
    std::vector<SimPathRecord> step((size_t)sim_path_records + 1);
    export_period_walk(first_day, first_time, last_day, last_time, [&](int32_t, int32_t ti, int32_t, bool last) {
        if (last) w = 0.5;
        k++;
        if (!read_path_flows_step(ti, step.data())) {
            failed = true;
            return false;
        }
        for (int32_t j = 1; j <= sim_path_records; j++) {
            SimPathRecord r = step[(size_t)j];
            flow_record_prepare(&r);
            forward[j] += w * r.flow0;
            backward[j] += w * r.flow1;
        }
        w = 1;
        return !failed;
    });
    if (!failed) {
        const double factor = k < 2 ? 2.0 : 1.0 / (k - 1);
        for (int32_t j = 1; j <= sim_path_records; j++) {
            results_path_flows[j].flow0 = (float)(forward[j] * factor);
            results_path_flows[j].flow1 = (float)(backward[j] * factor);
        }
        std::fprintf(file, "Project File: %s\n", export_project_name());
        std::fprintf(file, "Average flow From %s", fmt_date_mmmdd(first_day));
        std::fprintf(file, " %s to ", fmt_time_hms(first_time));
        std::fprintf(file, "%s", fmt_date_mmmdd(last_day));
        std::fprintf(file, " %s\n", fmt_time_hms(last_time));
        std::fprintf(file, "flows: [%s]\n", units_name_plain(UNITS_MASS_FLOW_RATE, default_flow_units));
        flow_matrix_write(file);
    }
    export_file_close(file);
}

void path_flow_export(int32_t path, FILE* file, int32_t first_day, int32_t first_time, int32_t last_day,
                      int32_t last_time) {
    const FlowPath* p = path >= 1 && path <= path_count ? PthLst[path] : nullptr;
    const int32_t nr = p ? p->sim_path : 0;
    std::fprintf(file, "Project File\t%s\tPath #\t%d\n", export_project_name(), path);
    std::fputs("\ttime\ttime\tdP\tFlow0\tFlow1\n", file);
    const char* flow = units_name_plain(UNITS_MASS_FLOW_RATE, default_flow_units);
    std::fprintf(file, "date\tof day\t[s]\t%s\t%s\t%s\n", units_name_plain(UNITS_PRESSURE_DIFFERENCE, default_units),
                 flow, flow);
    if (nr >= 1)
        export_period_walk(first_day, first_time, last_day, last_time, [&](int32_t day, int32_t ti, int32_t time, bool) {
            SimPathRecord r{};
            const bool ok = read_path_flow(nr, ti, &r);
            std::fprintf(file, "%s", fmt_date_mmmdd(day));
            std::fprintf(file, "\t%s\t%ld", fmt_time_hms(time), (long)time);
            std::fprintf(file, "\t%s",
                         fmt_real_sig(units_convert(r.dP, 1, UNITS_PRESSURE_DIFFERENCE, default_units), 3));
            std::fprintf(file, "\t%s",
                         fmt_real_sig(units_convert(r.flow0, 1, UNITS_MASS_FLOW_RATE, default_flow_units), 4));
            std::fprintf(file, "\t%s\n",
                         fmt_real_sig(units_convert(r.flow1, 1, UNITS_MASS_FLOW_RATE, default_flow_units), 4));
            return ok;
        });
    export_file_close(file);
}
