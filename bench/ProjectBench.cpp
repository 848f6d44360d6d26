// Speed and memory of the project files, the level steps and the results file on generated
// projects.
//
//   vorodid_bench [--dir DIR] [--keep] [--no-sparse] [--no-dense] [--no-results] [--no-files]
//                 [--files-only] [SIZE_MB ...]                       (default sizes: 1 10 100)
//   vorodid_bench --dir DIR --profile FILE       (open, step and save FILE in this process, for a profiler)
//   vorodid_bench --dir DIR --profile-exports    (the whole-run exports of the results case kept in DIR
//                                                 by --keep, in this process, for a profiler)
//
// For each size a project of rooms enclosed by walls, doors and orifices, duct systems of
// terminals and junctions, and three species on several levels is built through the model
// and saved. A child process then opens it, steps through its levels and saves it again;
// the times are set against `wc -w` and `cp` of the same file and the peak memory of the open
// against the model plus a read buffer. Times are processor times (user and system), the best
// of three runs; the model is what the process holds after the open. Two-level projects fill
// 1434 x 1434 and 2028 x 2028 grids; a small building sits on a grid that fits it and on a
// 4000 x 4000 grid. A case opens a large results file and loads its steps. The last cases read
// data files and a project whose cost must not grow faster than their records: a WPC file of a
// day at a record every 2 s and every 1 s, a weather file of a year at 5 and 2.5 minutes, the
// 10 MB project as it is and with 100 and 200 source/sink elements, a 2 MB project written as a
// 2.0 file and opened through the conversion steps, a project of 400 and 800 day
// schedules of 1,441 points (read as the solver reads it and opened by the editor), and libraries
// of 5,000 and 10,000 airflow elements (named in order and out of it), of 400 and 800 such day
// schedules, and of many records of every other library section (species, exposure limits,
// filters, reactions, sources, week schedules, wind profiles, super elements, duct elements and
// control super elements), each at two sizes.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "elements/FlowElement.h"
#include "library/Library.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Prjpack.h"
#include "model/Zones.h"
#include "project/PrjRead.h"
#include "project/PrjSave.h"
#include "project/PrjSave20.h"
#include "project/Prjinout.h"
#include "project/ProjectName.h"
#include "results/ExportFile.h"
#include "results/FlowsOut.h"
#include "results/SimFile.h"
#include "results/ZonesOut.h"
#include "schedules/WeatherFiles.h"
#include "solver/Solver.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

#include "BenchBuilding.h"
#include "BenchFiles.h"

namespace {

// The read buffer an open may hold beside the model, in MB.
constexpr double READ_BUFFER_MB = 4.0;

// Processor time (user and system) of this process: the figures of other work on the machine
// stay out of it.
double now() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// A value in kB from /proc/self/status ("VmHWM", "VmRSS"); 0 when not found.
long status_kb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

long file_bytes(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

struct Measure {
    double open_s, save_s, pack_s, step_ms, up_ms, down_ms, rss_base_kb, model_kb, open_peak_kb, peak_kb;
    int status;  // 0 good; else the step that failed
};

// Milliseconds of processor time per call of step, over `count` calls.
template <class F>
double per_step_ms(int count, F step) {
    double t0 = now();
    for (int k = 0; k < count; k++) step(k);
    return (now() - t0) * 1000.0 / count;
}

// Child: opens the file, steps through its levels (set current, then up and down, once every
// level has been seen) and saves it as saved_path.
Measure measure(const std::string& path, const std::string& saved_path) {
    Measure m{};
    sketch_arrays_alloc();
    project_new_model();
    m.rss_base_kb = (double)status_kb("VmRSS");
    double t0 = now();
    std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
    if (project_open_model() != 1) {
        m.status = 1;
        return m;
    }
    m.open_s = now() - t0;
    m.model_kb = (double)status_kb("VmRSS") - m.rss_base_kb;
    m.open_peak_kb = (double)status_kb("VmHWM") - m.rss_base_kb;
    if (error_report(ERR_COUNT_READ, "", 0, "") != 0) m.status = 2;

    std::vector<Level*> levels;
    for (Level* lv = level_lowest; lv; lv = lv->next) levels.push_back(lv);
    int steps = std::max<int>(8, 2 * (int)levels.size());
    // Each level seen once before the steps are timed.
    for (size_t k = 1; k <= levels.size(); k++) level_set_current(levels[k % levels.size()]);
    m.step_ms =
        per_step_ms(steps, [&](int k) { level_set_current(levels[(size_t)(k + 1) % levels.size()]); });
    level_set_current(level_lowest);
    const int rounds = std::max<int>(4, 8 / (int)levels.size());
    const int moves = (int)levels.size() - 1;
    if (moves > 0) {
        double up = 0, down = 0;
        for (int k = 0; k < rounds; k++) {
            up += per_step_ms(moves, [](int) { level_go_up(); });
            down += per_step_ms(moves, [](int) { level_go_down(); });
        }
        m.up_ms = up / rounds;
        m.down_ms = down / rounds;
    }

    // The save command: the packing, then the writing.
    t0 = now();
    std::snprintf(project_path, sizeof project_path, "%s", saved_path.c_str());
    if (project_pack() != 0 && !m.status) m.status = 3;
    m.pack_s = now() - t0;
    if (project_save() != 0 && !m.status) m.status = 3;
    m.save_s = now() - t0;
    m.peak_kb = (double)status_kb("VmHWM") - m.rss_base_kb;
    return m;
}

// Best processor time of a few runs of a command, its output thrown away.
double command_seconds(const std::vector<std::string>& argv, int runs = 3) {
    double best = 1e30;
    for (int k = 0; k < runs; k++) {
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        int st = 0;
        struct rusage ru;
        wait4(pid, &st, 0, &ru);
        double t = (double)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                   (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
        best = std::min(best, t);
    }
    return best;
}

bool files_equal(const std::string& a, const std::string& b) {
    FILE* fa = std::fopen(a.c_str(), "rb");
    FILE* fb = std::fopen(b.c_str(), "rb");
    bool same = fa && fb;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (same) {
        size_t na = std::fread(ba.data(), 1, ba.size(), fa);
        size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
        if (na != nb || std::memcmp(ba.data(), bb.data(), na) != 0) same = false;
        if (na == 0) break;
    }
    if (fa) std::fclose(fa);
    if (fb) std::fclose(fb);
    return same;
}

// Kinds of cases: a size of the generated building (4 levels), a dense two-level grid, a small
// building on a grid that fits it and the same building on a much larger grid.
enum CaseKind { CASE_SIZE, CASE_DENSE, CASE_COMPACT, CASE_SPARSE };

struct Case {
    std::string name;
    Shape shape;
    CaseKind kind;
};

// Shape of about `mb` megabytes, from the bytes per room of a small calibration project.
Shape shape_for(double mb, double bytes_per_room, int levels) {
    double rooms = mb * 1e6 / bytes_per_room / levels;
    int n = std::max(2, (int)(std::sqrt(rooms) + 0.5));
    int cells = 2 + n * ROOM + 3;
    return {cells, cells, levels, n, n};
}

// Rooms of a side that fill a grid of `cells` cells.
Shape dense_shape(int cells, int levels) {
    int n = (cells - 5) / ROOM;
    return {cells, cells, levels, n, n};
}

std::string sim_path_of(const std::string& prj) { return prj.substr(0, prj.size() - 4) + ".sim"; }

// Makes the nonzero concentrations of step ti of a day of n steps change over the day, each
// node's in a phase of its own, as a run's do (a copied step repeats its values).
void concentrations_vary(std::vector<char>& step, const SimHeader& h, const SimLayout& l, int32_t ti, int32_t n) {
    const int64_t first = l.time_size + (int64_t)h.npathrec * l.path_size + ((int64_t)h.nnodes - 1) * l.zone_size;
    for (int32_t c = 0; l.conc_size && c < h.ncnodes - 1; c++)
        for (int32_t j = 0; j < h.nctm; j++) {
            char* at = step.data() + first + c * l.conc_size + 4 + 4 * j;
            float v;
            std::memcpy(&v, at, sizeof v);
            v *= (float)(1.0 + 0.4 * std::sin(6.283185 * ti / n + 0.7 * c + j));
            std::memcpy(at, &v, sizeof v);
        }
}

// Child: builds the project of the shape, runs the solver on it (a steady run: one step and
// its maxima record) and makes of its results file one of hourly steps over as many days as
// make about `mb` megabytes, every step a copy of the solved one with its
// concentrations varied. Exit status 0 when written.
int results_generate(const Shape& s, const std::string& dir, const std::string& path, double mb) {
    int st = generate(s, dir, path);
    if (st != 0) return st;
    project_new_model();
    if (solver_run(path.c_str(), log_file) != 0) return 6;
    std::string sim = sim_path_of(path);
    FILE* f = std::fopen(sim.c_str(), "r+b");
    if (!f) return 7;
    SimHeader h{};
    bool good = std::fread(&h, sizeof h, 1, f) == 1 && h.start_day == h.end_day && h.start_time == h.end_time;
    SimLayout l = sim_layout(h);
    std::vector<char> head((size_t)(good ? l.data_start : 0)), step((size_t)(good ? l.step : 0)),
        maxima(step.size());
    good = good && std::fseek(f, 0, SEEK_SET) == 0 &&
           std::fread(head.data(), 1, head.size(), f) == head.size() &&
           std::fread(step.data(), 1, step.size(), f) == step.size() &&
           std::fread(maxima.data(), 1, maxima.size(), f) == maxima.size();
    std::fclose(f);
    if (!good) return 8;
    h.dt = 3600;
    h.start_day = 1;
    h.start_time = 0;
    h.end_time = SIM_DAY_SECONDS;
    l = sim_layout(h);
    h.end_day = (int32_t)std::min<double>(365, std::max(1.0, std::ceil(mb * 1e6 / (double)l.day)));
    std::memcpy(head.data(), &h, sizeof h);
    f = std::fopen(sim.c_str(), "wb");
    good = f && std::fwrite(head.data(), 1, head.size(), f) == head.size();
    const int32_t n = SIM_DAY_SECONDS / h.dt;
    for (int32_t day = h.start_day; good && day <= h.end_day; day++)
        for (int32_t ti = 0; good && ti <= n + 1; ti++) {
            std::vector<char>& r = ti <= n ? step : maxima;
            SimTimeRecord t;
            std::memcpy(&t, r.data(), sizeof t);
            t.day = (int16_t)day;
            t.time = ti <= n ? ti * h.dt : 0;
            std::memcpy(r.data(), &t, sizeof t);
            std::vector<char> varied = r;
            if (ti <= n) concentrations_vary(varied, h, l, ti, n);
            good = std::fwrite(varied.data(), 1, varied.size(), f) == varied.size();
        }
    if (!f || std::fclose(f) != 0) good = false;
    return good ? 0 : 9;
}

struct ResultsMeasure {
    double open_s, step_ms, read_ms, step_bytes;
    int status;
};

// Opens the project <dir>/<name>.prj as the open project: 0, or 1 when it does not open.
int results_project_open(const std::string& dir, const std::string& name) {
    sketch_arrays_alloc();
    project_new_model();
    std::snprintf(project_path, sizeof project_path, "%s/%s.prj", dir.c_str(), name.c_str());
    if (project_open_model() != 1) return 1;
    std::snprintf(project_name, sizeof project_name, "%s", name.c_str());
    std::snprintf(project_dir, sizeof project_dir, "%s/", dir.c_str());
    project_drive[0] = '\0';
    return 0;
}

// Child: opens the project and its results file, then loads every step of the first day;
// the same steps read plainly from the file give the measure of a step's bytes.
ResultsMeasure results_measure(const std::string& dir, const std::string& name) {
    ResultsMeasure m{};
    if (results_project_open(dir, name) != 0) {
        m.status = 1;
        return m;
    }
    double t0 = now();
    if (sim_file_open(name.c_str(), 1) != 0) {
        m.status = 2;
        return m;
    }
    m.open_s = now() - t0;
    const int steps = results_day_steps + 1, rounds = 20;
    m.step_ms = per_step_ms(steps * rounds, [&](int k) { results_load_step(k % steps); });
    m.step_bytes = (double)sim_step_size;
    std::vector<char> buffer((size_t)sim_step_size);
    int fd = open((dir + "/" + name + ".sim").c_str(), O_RDONLY);
    m.read_ms = per_step_ms(steps * rounds, [&](int k) {
        off_t at = (off_t)(sim_data_start + (int64_t)(k % steps) * sim_step_size);
        if (pread(fd, buffer.data(), buffer.size(), at) != (ssize_t)buffer.size()) m.status = 3;
    });
    close(fd);
    if (error_report(ERR_COUNT_READ, "", 0, "") != 0 && !m.status) m.status = 4;
    sim_file_close();
    return m;
}

// The whole-run exports and reports, each with its output file.
struct ExportCase {
    const char* name;
    const char* file;
    void (*write)(FILE* f, int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time);
};
const ExportCase export_cases[] = {
    {"concentration report", "conc_report.txt", conc_report_period},
    {"average flow matrix", "flow_average.txt", flow_matrix_export_average},
    {"all zones' concentrations", "conc_all.txt", conc_export_all},
};
constexpr int EXPORT_CASES = (int)(sizeof export_cases / sizeof export_cases[0]);

struct ExportMeasure {
    double seconds[EXPORT_CASES];
    int status;
};

// Child: opens the project and its results file and writes each whole-run export.
ExportMeasure results_exports(const std::string& dir, const std::string& name) {
    ExportMeasure m{};
    if (results_project_open(dir, name) != 0) {
        m.status = 1;
        return m;
    }
    if (sim_file_open(name.c_str(), 1) != 0) {
        m.status = 2;
        return m;
    }
    for (int k = 0; k < EXPORT_CASES; k++) {
        const std::string out = dir + "/" + export_cases[k].file;
        FILE* f = export_file_open(out.c_str());
        if (!f) {
            m.status = 3;
            break;
        }
        double t0 = now();
        export_cases[k].write(f, sim_start_day, sim_start_time, sim_end_day, sim_end_time);
        m.seconds[k] = now() - t0;
    }
    if (error_report(ERR_COUNT_READ, "", 0, "") != 0 && !m.status) m.status = 4;
    sim_file_close();
    return m;
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

// Processor seconds of fn in a child process, the least of three runs; -1 when a run fails
// (fn returns false).
template <class F>
double read_seconds(F fn) {
    double best = -1;
    for (int run = 0; run < 3; run++) {
        double s = -1;
        if (!in_child(&s,
                      [&] {
                          const double t0 = now();
                          return fn() ? now() - t0 : -1.0;
                      }) ||
            s < 0)
            return -1;
        if (best < 0 || s < best) best = s;
    }
    return best;
}

bool text_read(const std::string& path, std::string* text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text->append(chunk, n);
    std::fclose(f);
    return true;
}

bool text_write(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// The file-reading cases, each also at twice its size: a day of WPC records for three openings,
// a year of weather records, the 10 MB project (as it is and with many source/sink elements),
// a small project with many day schedules of many points, and libraries of many airflow elements,
// of many day schedules and of many records of every other section.
bool files_measure(const std::string& dir, bool keep) {
    std::printf("\n%-26s %9s %9s %9s\n", "file read", "file MB", "records", "read s");
    std::vector<std::string> made;
    auto report = [&](const char* name, const std::string& path, long records, double s) {
        if (s < 0) {
            std::fprintf(stderr, "%s: the read of %s failed, see %s/bench.log\n", name, path.c_str(),
                         dir.c_str());
            return false;
        }
        std::printf("%-26s %9.2f %9ld %9.4f\n", name, file_bytes(path) / 1e6, records, s);
        std::fflush(stdout);
        made.push_back(path);
        return true;
    };
    for (int step : {2, 1}) {
        const std::string path = dir + "/bench_day_" + std::to_string(step) + "s.wpc";
        if (!text_write(path, bench_wpc_day(step, 3))) return false;
        const double s = read_seconds([&] {
            WpcFileData d;
            return wpc_file_parse(path, 3, &d) == 0;
        });
        const std::string name = "WPC day, a record every " + std::to_string(step) + " s";
        if (!report(name.c_str(), path, 86400 / step + 1, s)) return false;
    }
    for (int step : {300, 150}) {
        const std::string path = dir + "/bench_year_" + std::to_string(step) + "s.wth";
        if (!text_write(path, bench_weather_year(step))) return false;
        const double s = read_seconds([&] {
            WeatherFileData d;
            return weather_file_parse(path, &d) == 0;
        });
        const std::string name = "weather year, every " + std::to_string(step) + " s";
        if (!report(name.c_str(), path, 365L * 86400 / step + 1, s)) return false;
    }
    // The 10 MB project of the size cases, its source/sink section filled.
    const int levels = 4;
    const std::string calib = dir + "/calibrate.prj", plain = dir + "/bench_files.prj";
    int status = 1;
    in_child(&status, [&] {
        return generate({2 + 10 * ROOM + 3, 2 + 10 * ROOM + 3, levels, 10, 10}, dir, calib);
    });
    if (status != 0) return false;
    const double per_room = (double)file_bytes(calib) / (levels * 100.0);
    std::string small;
    if (!text_read(calib, &small)) return false;
    std::remove(calib.c_str());
    status = 1;
    in_child(&status, [&] { return generate(shape_for(10, per_room, levels), dir, plain); });
    if (status != 0) return false;
    std::string text;
    if (!text_read(plain, &text)) return false;
    // The editor's open of a project.
    const auto open = [](const std::string& path) {
        return [path] {
            sketch_arrays_alloc();
            project_new_model();
            std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
            return project_open_model() == 1 && error_report(ERR_COUNT_READ, "", 0, "") == 0;
        };
    };
    if (!report("10 MB project", plain, 0, read_seconds(open(plain)))) return false;
    const std::string empty = "0 ! source/sink elements:\n-999\n";
    const size_t at = text.find(empty);
    if (at == std::string::npos) return false;
    for (int n : {100, 200}) {
        const std::string path = dir + "/bench_ss" + std::to_string(n) + ".prj";
        if (!text_write(path, text.substr(0, at) + bench_source_sink_section(n, "CO2") +
                                  text.substr(at + empty.size())))
            return false;
        const std::string name = "10 MB project, " + std::to_string(n) + " S/S el.";
        if (!report(name.c_str(), path, n, read_seconds(open(path)))) return false;
    }
    // A project written as a 2.0 file of about 2 MB, opened through the conversion steps (its records:
    // the lines of the converted copy each traced to the user's file).
    {
        const std::string two = dir + "/bench_2mb.prj", older = dir + "/bench_v20.prj";
        status = 1;
        in_child(&status, [&] { return generate(shape_for(2.45, per_room, levels), dir, two); });
        if (status != 0) return false;
        status = 1;
        in_child(&status, [&] {
            sketch_arrays_alloc();
            project_new_model();
            std::snprintf(project_path, sizeof project_path, "%s", two.c_str());
            return project_open_model() == 1 && project_save_v20(older.c_str()) == 0 ? 0 : 1;
        });
        std::remove(two.c_str());
        if (status != 0) return false;
        std::string converted;
        if (!text_read(older, &converted)) return false;
        const long lines = (long)std::count(converted.begin(), converted.end(), '\n');
        if (!report("2 MB 2.0 project, open", older, lines, read_seconds(open(older)))) return false;
    }
    // A project of 400 and 800 day schedules of 1,441 points each (the records: the points), read
    // as the solver reads it and opened by the editor.
    const std::string none = "0 ! day-schedules:\n-999\n0 ! week-schedules:\n-999\n";
    const size_t schedules_at = small.find(none);
    if (schedules_at == std::string::npos) return false;
    for (int n : {400, 800}) {
        const std::string path = dir + "/bench_sched" + std::to_string(n) + ".prj";
        if (!text_write(path, small.substr(0, schedules_at) + schedule_sections(n, 1441, 0) +
                                  small.substr(schedules_at + none.size())))
            return false;
        const double s = read_seconds([&] {
            project_new_model();
            return project_read(path.c_str(), nullptr) == 0 && error_report(ERR_COUNT_READ, "", 0, "") == 0;
        });
        const std::string name = std::to_string(n) + " day sch., ";
        if (!report((name + "read").c_str(), path, n * 1441L, s) ||
            !report((name + "open").c_str(), path, n * 1441L, read_seconds(open(path))))
            return false;
    }
    // Libraries: of 5,000 and 10,000 airflow elements, and of 400 and 800 day schedules of 1,441
    // points.
    const auto library = [](const std::string& path, int kind) {
        return [path, kind] {
            library_lists_start();
            char file[LIBRARY_PATH_SIZE], description[LIBRARY_DESC_SIZE];
            std::snprintf(file, sizeof file, "%s", path.c_str());
            return library_file_read(file, description, kind) == 1 &&
                   error_report(ERR_COUNT_READ, "", 0, "") == 0;
        };
    };
    for (bool in_order : {true, false})
        for (int n : {5000, 10000}) {
            const std::string path = dir + "/bench_afe" + std::to_string(n) + (in_order ? "" : "u") + ".lb3";
            if (!text_write(path, bench_airflow_library(n, in_order))) return false;
            const std::string name =
                "library, " + std::to_string(n) + " airflow el." + (in_order ? "" : ", out of order");
            if (!report(name.c_str(), path, n, read_seconds(library(path, 3)))) return false;
        }
    for (int n : {400, 800}) {
        const std::string path = dir + "/bench_sched" + std::to_string(n) + ".lb1";
        if (!text_write(path,
                        "ScheduleLibrary VorodiD 2.4c\nDay schedules\n" + schedule_sections(n, 1441, 0)))
            return false;
        const std::string name = "library, " + std::to_string(n) + " day sch.";
        if (!report(name.c_str(), path, n * 1441L, read_seconds(library(path, 1)))) return false;
    }
    // Libraries of every other section, each at two sizes, saved by the library's writer so that
    // their lines are spaced as a user's are.
    for (int c = 0; c < BENCH_LIB_COUNT; c++) {
        const BenchLibraryCase& k = bench_library_case(c);
        for (int n : {k.n, 2 * k.n}) {
            const std::string path =
                dir + "/bench_" + k.name + std::to_string(n) + ".lb" + std::to_string(k.kind);
            if (!text_write(path, bench_library(c, n))) return false;
            int saved = 0;
            in_child(&saved, [&] {
                return library(path, k.kind)() && library_file_write(path.c_str(), "Bench", k.kind) == 1 ? 1
                                                                                                         : 0;
            });
            if (saved != 1) {
                std::fprintf(stderr, "%s: the library could not be made, see %s/bench.log\n", path.c_str(),
                             dir.c_str());
                return false;
            }
            const std::string name = std::string("library, ") + std::to_string(n) + " " + k.name;
            if (!report(name.c_str(), path, n, read_seconds(library(path, k.kind)))) return false;
        }
    }
    if (!keep)
        for (const std::string& p : made) std::remove(p.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "bench-out";
    bool keep = false, sparse = true, dense = true, results = true, files = true, files_only = false;
    std::vector<double> sizes;
    std::string profile;
    bool profile_exports = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--profile" && i + 1 < argc)
            profile = argv[++i];
        else if (a == "--profile-exports")
            profile_exports = true;
        else if (a == "--keep")
            keep = true;
        else if (a == "--no-sparse")
            sparse = false;
        else if (a == "--no-dense")
            dense = false;
        else if (a == "--no-results")
            results = false;
        else if (a == "--no-files")
            files = false;
        else if (a == "--files-only")
            files_only = true;
        else if (std::atof(a.c_str()) > 0)
            sizes.push_back(std::atof(a.c_str()));
        else {
            std::fprintf(
                stderr,
                "usage: %s [--dir DIR] [--keep] [--no-sparse] [--no-dense] [--no-results] [--no-files]"
                " [--files-only] [SIZE_MB ...]"
                " | [--dir DIR] --profile FILE | --dir DIR --profile-exports\n",
                argv[0]);
            return 2;
        }
    }
    if (sizes.empty()) sizes = {1, 10, 100};
    mkdir(dir.c_str(), 0777);
    message_box_set_unattended(true);
    log_file = std::fopen((dir + "/bench.log").c_str(), "w");
    std::snprintf(project_temp_path, sizeof project_temp_path, "%s/PROJECT.TMP", dir.c_str());
    std::snprintf(project_backup_path, sizeof project_backup_path, "%s/PROJECT.BKP", dir.c_str());

    if (profile_exports) {
        ExportMeasure e = results_exports(dir, "bench_results");
        for (int k = 0; k < EXPORT_CASES; k++) std::printf("%s: %.4f s\n", export_cases[k].name, e.seconds[k]);
        return e.status;
    }
    if (!profile.empty()) {
        Measure m = measure(profile, dir + "/profile.saved.prj");
        std::printf(
            "open %.4f s, save %.4f s (packing %.4f s), step %.2f ms (up %.2f, down %.2f), status %d\n",
            m.open_s, m.save_s, m.pack_s, m.step_ms, m.up_ms, m.down_ms, m.status);
        return m.status;
    }

    if (files_only) {
        const bool read = files_measure(dir, keep);
        std::remove((dir + "/base.prj").c_str());
        std::remove(project_temp_path);
        std::remove(project_backup_path);
        return read ? 0 : 1;
    }

    const int levels = 4;
    Shape small = {2 + 10 * ROOM + 3, 2 + 10 * ROOM + 3, levels, 10, 10};
    std::string calib = dir + "/calibrate.prj";
    int gen_status = 1;
    in_child(&gen_status, [&] { return generate(small, dir, calib); });
    if (gen_status != 0) {
        std::fprintf(stderr, "generating the calibration project failed (%d), see %s/bench.log\n", gen_status,
                     dir.c_str());
        return 1;
    }
    double per_room = (double)file_bytes(calib) / (levels * 100.0);
    std::remove(calib.c_str());

    std::vector<Case> cases;
    for (double mb : sizes) {
        char name[32];
        std::snprintf(name, sizeof name, "%gMB", mb);
        cases.push_back({name, shape_for(mb, per_room, levels), CASE_SIZE});
    }
    if (dense) {
        cases.push_back({"d1434", dense_shape(1434, 2), CASE_DENSE});
        cases.push_back({"d2028", dense_shape(2028, 2), CASE_DENSE});
    }
    if (sparse) {
        // Three levels of 10 x 10 rooms on a grid that fits them, and on a 4000 x 4000 grid.
        cases.push_back({"compact", {2 + 10 * ROOM + 3, 2 + 10 * ROOM + 3, 3, 10, 10}, CASE_COMPACT});
        cases.push_back({"sparse", {4000, 4000, 3, 10, 10}, CASE_SPARSE});
    }

    std::printf("%-7s %6s %4s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %4s\n", "case", "grid", "lvl",
                "file MB", "wc -w s", "cp s", "open s", "save s", "open/wc", "save/wc", "openpk", "peak MB",
                "modelMB", "set ms", "up/dn ms", "same");
    bool all_met = true;
    std::vector<std::string> notes;
    Measure compact{};
    for (const Case& c : cases) {
        std::string path = dir + "/bench_" + c.name + ".prj";
        std::string saved = dir + "/bench_" + c.name + ".saved.prj";
        std::fflush(stdout);
        gen_status = 1;
        in_child(&gen_status, [&] { return generate(c.shape, dir, path); });
        if (gen_status != 0) {
            std::fprintf(stderr, "%s: generating failed (%d), see %s/bench.log\n", c.name.c_str(), gen_status,
                         dir.c_str());
            return 1;
        }
        double wc_s = command_seconds({"wc", "-w", path});
        double cp_s = command_seconds({"cp", path, dir + "/copy.tmp"});
        std::remove((dir + "/copy.tmp").c_str());
        // Times: the best of three runs; memory: the first run.
        Measure m{};
        for (int run = 0; run < 3; run++) {
            Measure r{};
            r.status = 9;
            if (!in_child(&r, [&] { return measure(path, saved); }) || r.status != 0) {
                std::fprintf(stderr, "%s: open or save failed (%d), see %s/bench.log\n", c.name.c_str(),
                             r.status, dir.c_str());
                return 1;
            }
            if (run == 0) {
                m = r;
            } else {
                m.open_s = std::min(m.open_s, r.open_s);
                m.save_s = std::min(m.save_s, r.save_s);
                m.pack_s = std::min(m.pack_s, r.pack_s);
                m.step_ms = std::min(m.step_ms, r.step_ms);
                m.up_ms = std::min(m.up_ms, r.up_ms);
                m.down_ms = std::min(m.down_ms, r.down_ms);
            }
        }
        double file_mb = file_bytes(path) / 1e6;
        bool same = files_equal(path, saved);
        double peak_mb = m.peak_kb * 1024 / 1e6, model_mb = m.model_kb * 1024 / 1e6;
        double open_peak_mb = m.open_peak_kb * 1024 / 1e6;
        double step_ms = std::max(m.step_ms, std::max(m.up_ms, m.down_ms));
        std::printf(
            "%-7s %6d %4d %7.1f %7.4f %7.4f %7.4f %7.4f %7.2f %7.2f %7.1f %7.1f %7.1f %7.2f %3.2f/%.2f %4s\n",
            c.name.c_str(), c.shape.rows, c.shape.levels, file_mb, wc_s, cp_s, m.open_s, m.save_s,
            m.open_s / wc_s, m.save_s / wc_s, open_peak_mb, peak_mb, model_mb, m.step_ms, m.up_ms, m.down_ms,
            same ? "yes" : "NO");
        char line[256];
        auto target = [&](const char* what, bool met, double value, double limit) {
            std::snprintf(line, sizeof line, "%-7s %-46s %9.3f <= %-9.3f %s", c.name.c_str(), what, value,
                          limit, verdict(met));
            notes.push_back(line);
            all_met = all_met && met;
        };
        if (c.kind == CASE_SIZE || c.kind == CASE_DENSE) {
            target("open / wc -w", m.open_s <= 1.5 * wc_s, m.open_s / wc_s, 1.5);
            target("save / wc -w", m.save_s <= 2 * wc_s, m.save_s / wc_s, 2);
            target("peak MB of the open, model + read buffer", open_peak_mb <= model_mb + READ_BUFFER_MB,
                   open_peak_mb, model_mb + READ_BUFFER_MB);
            target("level step ms (set current, up, down)", step_ms < 16, step_ms, 16);
        }
        if (c.kind == CASE_COMPACT) compact = m;
        if (c.kind == CASE_SPARSE) {
            target("level step ms (set current, up, down)", step_ms < 1, step_ms, 1);
            if (compact.open_s > 0) {
                double compact_step = std::max(compact.step_ms, std::max(compact.up_ms, compact.down_ms));
                double sparse_cost = m.open_s + step_ms / 1000,
                       compact_cost = compact.open_s + compact_step / 1000;
                target("open and step s, 2 x the compact twin's", sparse_cost <= 2 * compact_cost,
                       sparse_cost, 2 * compact_cost);
                double compact_peak = compact.peak_kb * 1024 / 1e6;
                target("peak MB, 2 x the compact twin's + 32", peak_mb <= 2 * compact_peak + 32, peak_mb,
                       2 * compact_peak + 32);
            }
        }
        std::snprintf(line, sizeof line, "%-7s %-46s %s", c.name.c_str(), "saved file byte-identical",
                      verdict(same));
        notes.push_back(line);
        all_met = all_met && same;
        if (!keep) {
            std::remove(path.c_str());
            std::remove(saved.c_str());
        }
    }

    if (results) {
        // A building of about 4000 rooms with doors, windows and cracks (what a user's report of
        // every zone and species makes of its results), run for one day, its results repeated to
        // about 550 MB.
        const std::string name = "bench_results", path = dir + "/" + name + ".prj";
        std::fflush(stdout);
        gen_status = 1;
        in_child(&gen_status, [&] { return results_generate({197, 197, 4, 32, 32, false}, dir, path, 550); });
        if (gen_status != 0) {
            std::fprintf(stderr, "results: generating failed (%d), see %s/bench.log\n", gen_status,
                         dir.c_str());
            return 1;
        }
        std::string sim = sim_path_of(path);
        double cat_s = command_seconds({"cat", sim});
        ResultsMeasure m{};
        for (int run = 0; run < 3; run++) {
            ResultsMeasure r{};
            r.status = 9;
            if (!in_child(&r, [&] { return results_measure(dir, name); }) || r.status != 0) {
                std::fprintf(stderr, "results: open or step failed (%d), see %s/bench.log\n", r.status,
                             dir.c_str());
                return 1;
            }
            if (run == 0) {
                m = r;
            } else {
                m.open_s = std::min(m.open_s, r.open_s);
                m.step_ms = std::min(m.step_ms, r.step_ms);
                m.read_ms = std::min(m.read_ms, r.read_ms);
            }
        }
        std::printf(
            "\nresults file %.1f MB: cat %.4f s, open %.4f s; step of %.0f kB: load %.4f ms, read %.4f ms\n",
            file_bytes(sim) / 1e6, cat_s, m.open_s, m.step_bytes / 1e3, m.step_ms, m.read_ms);
        char line[256];
        std::snprintf(line, sizeof line, "%-7s %-46s %9.3f <= %-9.3f %s", "results", "open s / cat s",
                      m.open_s / cat_s, 2.0, verdict(m.open_s <= 2 * cat_s));
        notes.push_back(line);
        all_met = all_met && m.open_s <= 2 * cat_s;
        std::snprintf(line, sizeof line, "%-7s %-46s %9.3f <= %-9.3f %s", "results",
                      "step load / plain read of its bytes", m.step_ms / m.read_ms, 2.0,
                      verdict(m.step_ms <= 2 * m.read_ms));
        notes.push_back(line);
        all_met = all_met && m.step_ms <= 2 * m.read_ms;

        // The whole-run exports against cat of the results file and of the export's output,
        // in rounds that run each once in turn: as this machine's speed drifts, each round's
        // ratio sets times of the same moment side by side, and the median of the rounds is
        // taken.
        constexpr int ROUNDS = 5;
        std::vector<double> seconds[EXPORT_CASES], cats_out[EXPORT_CASES], ratios[EXPORT_CASES], cats;
        for (int round = 0; round < ROUNDS; round++) {
            ExportMeasure r{};
            r.status = 9;
            // Each round starts with the files written before it on the disk: the system's
            // writing of the results file or an earlier round's outputs would count in its time.
            sync();
            if (!in_child(&r, [&] { return results_exports(dir, name); }) || r.status != 0) {
                std::fprintf(stderr, "results: exports failed (%d), see %s/bench.log\n", r.status, dir.c_str());
                return 1;
            }
            const double cat = command_seconds({"cat", sim}, 1);
            cats.push_back(cat);
            for (int k = 0; k < EXPORT_CASES; k++) {
                const double cat_out = command_seconds({"cat", dir + "/" + export_cases[k].file}, 1);
                seconds[k].push_back(r.seconds[k]);
                cats_out[k].push_back(cat_out);
                ratios[k].push_back(r.seconds[k] / (cat + cat_out));
            }
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        // out/results: bytes written per byte of the results file; medians of the rounds.
        std::printf("\nwhole-run exports, medians of %d rounds (cat of the results file %.4f s):\n", ROUNDS,
                    median(cats));
        std::printf("%-26s %9s %11s %9s %9s %9s\n", "whole-run export", "out MB", "out/results", "cat out s",
                    "export s", "ratio");
        for (int k = 0; k < EXPORT_CASES; k++) {
            const std::string out = dir + "/" + export_cases[k].file;
            const double ratio = median(ratios[k]);
            std::printf("%-26s %9.1f %11.2f %9.4f %9.4f %9.2f\n", export_cases[k].name, file_bytes(out) / 1e6,
                        (double)file_bytes(out) / (double)file_bytes(sim), median(cats_out[k]), median(seconds[k]),
                        ratio);
            std::snprintf(line, sizeof line, "%-7s %-46s %9.3f <= %-9.3f %s", "results",
                          (std::string(export_cases[k].name) + " / cat of results + output").c_str(), ratio, 3.0,
                          verdict(ratio <= 3.0));
            notes.push_back(line);
            all_met = all_met && ratio <= 3.0;
            if (!keep) std::remove(out.c_str());
        }
        if (!keep) {
            for (const char* ext : {".prj", ".sim", ".rst", ".ebw", ".log"})
                std::remove((dir + "/" + name + ext).c_str());
        }
    }

    if (files && !files_measure(dir, keep)) return 1;

    std::printf("\n");
    for (const std::string& n : notes) std::printf("%s\n", n.c_str());
    std::printf("\n%s\n", all_met ? "every target met" : "some targets NOT MET");
    std::remove((dir + "/base.prj").c_str());
    std::remove(project_temp_path);
    std::remove(project_backup_path);
    return all_met ? 0 : 1;
}
