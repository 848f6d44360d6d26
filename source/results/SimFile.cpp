// Reading the results file.
#include "results/SimFile.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "project/ProjectName.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "model/Azimuth.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/Prjinout.h"

int32_t sim_fd = -1;
int64_t sim_file_pos = 0;
int64_t sim_data_start = 0;
int32_t sim_dt = 0;
float sim_dt_inverse = 0;
int32_t sim_day_times = 0;
int32_t sim_start_day = 0, sim_start_time = 0, sim_end_day = 0, sim_end_time = 0;
int32_t sim_pfsave = 0, sim_zfsave = 0, sim_zcsave = 0;
int32_t sim_node_count = 0, sim_ctm_node_count = 0, sim_path_records = 0;
int64_t sim_time_record_size = 0, sim_path_record_size = 0, sim_zone_record_size = 0,
        sim_conc_record_size = 0;
int64_t sim_step_size = 0, sim_day_stride = 0;
int64_t sim_day_offset = 0;
int32_t results_day = 0;
int32_t results_day_steps = 0;
int32_t results_ti = 0;
float results_max_value = 1.0f;
float results_max_flow = 0.001f;
int32_t* results_step_times = nullptr;
unsigned char* results_time_record = nullptr;
void* results_arrows = nullptr;
SimPathRecord* results_path_flows = nullptr;
SimPathRecord* results_path_day_flows = nullptr;
SimZoneRecord* results_zone_records = nullptr;
int32_t results_arrow_size = 0;

namespace {

const char* const CAPTION = "VOZORAR2";
const char* const NOT_AVAILABLE = "Results are no longer available. \n(";

// Sizes of the work arrays as allocated, for their release.
size_t size_simt = 0, size_timw = 0, size_ddat = 0, size_fdat = 0, size_ftdat = 0, size_zdat = 0;

int file_open_read(const char* path) {
#ifdef _WIN32
    return _open(path, _O_RDONLY | _O_BINARY);
#else
    return open(path, O_RDONLY);
#endif
}
int64_t file_read(int fd, void* out, int64_t n) {
    char* p = static_cast<char*>(out);
    int64_t done = 0;
    while (done < n) {
        int64_t chunk = n - done > (1 << 30) ? (1 << 30) : n - done;
#ifdef _WIN32
        int r = _read(fd, p + done, (unsigned)chunk);
#else
        ssize_t r = read(fd, p + done, (size_t)chunk);
#endif
        if (r <= 0) break;
        done += r;
    }
    return done;
}
#ifndef _WIN32
// n bytes at offset, without moving the file's position (one call instead of a seek and a
// read); the bytes read.
int64_t file_read_at(int fd, int64_t offset, void* out, int64_t n) {
    char* p = static_cast<char*>(out);
    int64_t done = 0;
    while (done < n) {
        int64_t chunk = n - done > (1 << 30) ? (1 << 30) : n - done;
        ssize_t r = pread(fd, p + done, (size_t)chunk, (off_t)(offset + done));
        if (r <= 0) break;
        done += r;
    }
    return done;
}
#endif
int64_t file_seek(int fd, int64_t offset, int whence) {
#ifdef _WIN32
    return _lseeki64(fd, offset, whence);
#else
    return (int64_t)lseek(fd, (off_t)offset, whence);
#endif
}
void file_close(int fd) {
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
}
bool file_times(const char* path, int64_t* mtime, int64_t* size) {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    if (mtime) *mtime = (int64_t)st.st_mtime;
    if (size) *size = (int64_t)st.st_size;
    return true;
}

void not_available(const char* why) {
    std::string text = std::string(NOT_AVAILABLE) + why + ")";
    message_box(text.c_str(), CAPTION, BOX_OK | BOX_ICONSTOP);
}

template <class T>
T* array_new(size_t count, const char* tag, size_t* size) {
    *size = count * sizeof(T);
    return static_cast<T*>(mem_alloc(*size, tag));
}
template <class T>
void array_free(T*& p, size_t* size, const char* tag) {
    if (p) mem_free(p, *size, tag);
    p = nullptr;
    *size = 0;
}

SimHeader sim_header;  // of the open file
std::string sim_project_name;

int64_t step_record_offset(int32_t ti) {
    return sim_data_start + sim_day_offset + (int64_t)ti * sim_step_size;
}

// Reads size bytes at target, keeping the tracked position.
int64_t read_at(int64_t target, void* out, int64_t size) {
    sim_file_pos = sim_seek(sim_fd, sim_file_pos, target);
    int64_t got = file_read(sim_fd, out, size);
    // What the file does not hold reads as zeros.
    const int64_t kept = got > 0 ? got : 0;
    if (kept < size) std::memset(static_cast<char*>(out) + kept, 0, (size_t)(size - kept));
    sim_file_pos = target + kept;
    return got;
}

void log_line(const char* text) {
    if (log_file) std::fputs(text, log_file);
}

}  // namespace

const char* sim_header_fault(const SimHeader& h, int64_t file_length) {
    if (h.dt <= 0 || SIM_DAY_SECONDS % h.dt != 0) return "sim file header is not valid";
    if (h.start_day < 1 || h.start_day > 365 || h.end_day < 1 || h.end_day > 365)
        return "sim file header is not valid";
    if (h.start_time < 0 || h.start_time >= SIM_DAY_SECONDS || h.end_time < 0 ||
        h.end_time > SIM_DAY_SECONDS || h.start_time % h.dt || h.end_time % h.dt)
        return "sim file header is not valid";
    if (h.start_day == h.end_day && h.end_time < h.start_time) return "sim file header is not valid";
    if (h.nctm < 0 || h.nnodes < 1 || h.ncnodes < 1 || h.npathrec < 0) return "sim file header is not valid";
    if (sim_file_length(h) != file_length) return "sim file length does not match its header";
    return "";
}

int64_t sim_seek(int32_t fd, int64_t current, int64_t target) {
    if (current <= 0)
        file_seek(fd, target, SEEK_SET);
    else if (target == current)
        return target;
    else if (target < current)
        file_seek(fd, target, SEEK_SET);
    else
        file_seek(fd, target - current, SEEK_CUR);
    return target;
}

void sim_file_close() {
    if (sim_fd != -1) file_close(sim_fd);
    sim_fd = -1;
    sim_file_pos = 0;
    array_free(results_step_times, &size_simt, "simt");
    array_free(results_time_record, &size_timw, "timw");
    unsigned char* arrows = static_cast<unsigned char*>(results_arrows);
    array_free(arrows, &size_ddat, "ddat");
    results_arrows = nullptr;
    array_free(results_path_flows, &size_fdat, "fdat");
    array_free(results_path_day_flows, &size_ftdat, "ftdat");
    array_free(results_zone_records, &size_zdat, "zdat");
    sim_pfsave = sim_zfsave = sim_zcsave = 0;
}

int sim_read_summary(int32_t fd) {
    const SimHeader& h = sim_header;
    int32_t most = h.nnodes > h.ncnodes ? h.nnodes : h.ncnodes;
    if (h.npathrec > most) most = h.npathrec;
    std::vector<int32_t> types(most + 1), numbers(most + 1);
    int bad = 0;
    auto read_pair = [&](int32_t n) {
        int64_t want = 4 * (int64_t)n;
        bool ok =
            file_read(fd, types.data() + 1, want) == want && file_read(fd, numbers.data() + 1, want) == want;
        if (!ok) bad = 1;
        return ok;
    };
    if (!read_pair(h.nnodes)) return 1;
    // Objects the summary leaves out keep no binding of an earlier file.
    ambient_zone.sim_node = 0;
    for (int32_t i = 1; i <= zone_count; i++)
        if (ZnLst[i]) ZnLst[i]->sim_node = 0;
    for (int32_t i = 1; i <= path_count; i++)
        if (PthLst[i]) PthLst[i]->sim_path = 0;
    for (int32_t i = 1; i <= duct_count; i++)
        if (DctLst[i]) DctLst[i]->sim_path = 0;
    for (int32_t i = 1; i <= junction_count; i++)
        if (JctLst[i]) JctLst[i]->sim_node = JctLst[i]->sim_terminal_path = JctLst[i]->sim_leak_path = 0;
    for (int32_t i = 1; i <= h.nnodes; i++) {
        int32_t t = types[i], n = numbers[i];
        if (n == 0) {
            ambient_zone.sim_node = i;
        } else if (t == SIM_NODE_ZONE) {
            if (n < 1 || n > zone_count || !ZnLst[n]) {
                ERR_REPORT(SEV_ERROR, "Invalid AF node number");
                bad = 1;
            } else
                ZnLst[n]->sim_node = i;
        } else if (t == SIM_NODE_JUNCTION || t == SIM_NODE_TERMINAL) {
            if (n < 1 || n > junction_count || !JctLst[n]) {
                ERR_REPORT(SEV_ERROR, "Invalid AF node number");
                bad = 1;
            } else
                JctLst[n]->sim_node = i;
        } else {
            ERR_REPORT(SEV_ERROR, "Invalid AF node type number");
            bad = 1;
        }
    }
    if (!read_pair(h.ncnodes)) return 1;
    if (!read_pair(h.npathrec)) return 1;
    for (int32_t i = 1; i <= h.npathrec; i++) {
        int32_t t = types[i], n = numbers[i];
        bool found = true;
        switch (t) {
            case SIM_PATH_FLOW:
                if ((found = n >= 1 && n <= path_count && PthLst[n])) PthLst[n]->sim_path = i;
                break;
            case SIM_PATH_DUCT:
                if ((found = n >= 1 && n <= duct_count && DctLst[n])) DctLst[n]->sim_path = i;
                break;
            case SIM_PATH_TERMINAL:
                if ((found = n >= 1 && n <= junction_count && JctLst[n])) JctLst[n]->sim_terminal_path = i;
                break;
            case SIM_PATH_LEAK:
                if ((found = n >= 1 && n <= junction_count && JctLst[n])) JctLst[n]->sim_leak_path = i;
                break;
            default:
                ERR_REPORT(SEV_ERROR, "Invalid AF path type number");
                bad = 1;
                continue;
        }
        if (!found) {
            ERR_REPORT(SEV_ERROR, "Invalid AF path number");
            bad = 1;
        }
    }
    return bad;
}

int32_t sim_file_open(const char* name, int mode) {
    char prj[PROJECT_PATH_SIZE], sim[PROJECT_PATH_SIZE];
    path_make(prj, project_drive, project_dir, name, ".prj");
    path_make(sim, project_drive, project_dir, name, ".sim");
    int64_t prj_time = 0, sim_time = 0, sim_length = 0;
    file_times(prj, &prj_time, nullptr);
    if (!file_times(sim, &sim_time, &sim_length) || file_not_regular(sim)) return 1;
    if (mode == 1 && prj_time > sim_time)
        ERR_REPORT(SEV_WARNING, " Project file is newer than the .SIM simulation details file");
    if (mode == 1 && sim_fd != -1) sim_file_close();
    int fd = file_open_read(sim);
    if (fd < 0) return 1;
    SimHeader h{};
    if (file_read(fd, &h, sizeof h) != (int64_t)sizeof h) {
        file_close(fd);
        return 1;
    }
    if (h.version != SIM_VERSION) {
        message_box("Results are no longer available. \n(sim file from previous version)", CAPTION,
                    BOX_OK | BOX_ICONSTOP);
        file_close(fd);
        return 1;
    }
    // Every count is checked before it sizes anything, in both modes.
    const bool same = h.nzones == zone_count && h.npaths == path_count && h.nctm == ctm_count &&
                      h.njunctions == junction_count && h.nducts == duct_count &&
                      h.nnodes == zone_count + junction_count + 1 && h.ncnodes == h.nnodes &&
                      h.npathrec == simfile_flow_count();
    if (!same) {
        file_close(fd);
        message_box("Results are no longer available. \n(number of building components do not match)",
                    CAPTION, BOX_OK | BOX_ICONSTOP);
        return 1;
    }
    const char* fault = sim_header_fault(h, sim_length);
    if (*fault) {
        file_close(fd);
        not_available(fault);
        return 1;
    }
    if (mode == 0) {
        file_close(fd);
        return 0;
    }
    sim_header = h;
    sim_project_name = name;
    sim_fd = fd;
    sim_dt = h.dt;
    sim_dt_inverse = 1.0f / (float)h.dt;
    sim_day_times = SIM_DAY_SECONDS / h.dt + 1;
    sim_start_day = h.start_day;
    sim_start_time = h.start_time;
    sim_end_day = h.end_day;
    sim_end_time = h.end_time;
    sim_pfsave = h.pfsave;
    sim_zfsave = h.zfsave;
    sim_zcsave = h.zcsave;
    sim_node_count = h.nnodes;
    sim_ctm_node_count = h.ncnodes;
    sim_path_records = h.npathrec;
    if (sim_read_summary(fd) != 0) {
        sim_file_close();
        not_available("sim file does not match the model");
        return 1;
    }
    sim_data_start = SIM_HEADER_SIZE + 8 * ((int64_t)h.nnodes + h.ncnodes + h.npathrec);
    sim_file_pos = sim_data_start;
    const SimLayout l = sim_layout(h);
    sim_time_record_size = l.time_size;
    sim_path_record_size = l.path_size;
    sim_zone_record_size = l.zone_size;
    sim_conc_record_size = l.conc_size;
    sim_step_size = l.step;
    sim_day_stride = l.day;
    results_step_times = array_new<int32_t>((size_t)sim_day_times + 1, "simt", &size_simt);
    results_time_record = array_new<unsigned char>((size_t)l.time_size, "timw", &size_timw);
    if (h.pfsave) {
        if (results_arrow_size > 0)
            results_arrows =
                array_new<unsigned char>((size_t)(h.npathrec + 21) * results_arrow_size, "ddat", &size_ddat);
        results_path_flows = array_new<SimPathRecord>((size_t)h.npathrec + 1, "fdat", &size_fdat);
        results_path_day_flows = array_new<SimPathRecord>((size_t)sim_day_times + 1, "ftdat", &size_ftdat);
    }
    if (h.zfsave) results_zone_records = array_new<SimZoneRecord>((size_t)h.nnodes + 1, "zdat", &size_zdat);
    results_ti = 0;
    if (!results_day_load(sim_start_day) || !results_run_maxima()) {
        sim_file_close();
        return 1;
    }
    return 0;
}

int64_t sim_read_time(int32_t ti, void* out) {
    return read_at(step_record_offset(ti), out, sim_time_record_size);
}

// Offset of path record nr of step ti.
static int64_t path_flow_offset(int32_t nr, int32_t ti) {
    return step_record_offset(ti) + sim_time_record_size + (int64_t)(nr - 1) * sim_path_record_size;
}

// The ERROR of a path record that does not hold its own number.
static void path_flow_fault(int32_t nr, int32_t ti, int32_t found) {
    ERR_REPORT(SEV_ERROR, ".SIM read error\nDelete ", sim_project_name.c_str(),
               ".SIM file to avoid this error.");
    if (log_file) {
        std::fprintf(log_file, "read_path_flow: nr %d, ti %d, off %" PRId64 ", n %d\n\n", nr, ti,
                     path_flow_offset(nr, ti), found);
        std::fflush(log_file);
    }
}

int read_path_flow(int32_t nr, int32_t ti, SimPathRecord* out) {
    read_at(path_flow_offset(nr, ti), out, sizeof *out);
    if (out->nr == nr) return 1;
    path_flow_fault(nr, ti, out->nr);
    return 0;
}

int read_zone_results(int32_t nr, int32_t ti, SimZoneRecord* out) {
    int64_t target = step_record_offset(ti) + sim_time_record_size +
                     (int64_t)sim_path_records * sim_path_record_size +
                     (int64_t)(nr - 1) * sim_zone_record_size;
    read_at(target, out, sizeof *out);
    if (out->nr == nr) return 1;
    ERR_REPORT(SEV_ERROR, ".SIM read error");
    if (log_file)
        std::fprintf(log_file, "read_zone_results: nr %d, ti %d, off %" PRId64 ", n %d\n", nr, ti, target,
                     out->nr);
    return 0;
}

int read_path_flows_step(int32_t ti, SimPathRecord* out) {
    if (sim_path_records < 1) return 1;
    read_at(path_flow_offset(1, ti), out + 1, (int64_t)sim_path_records * (int64_t)sizeof(SimPathRecord));
    int ok = 1;
    for (int32_t nr = 1; nr <= sim_path_records; nr++)
        if (out[nr].nr != nr) {
            path_flow_fault(nr, ti, out[nr].nr);
            ok = 0;
        }
    return ok;
}

int64_t zone_ctm_offset(int32_t nr, int32_t ti) {
    return step_record_offset(ti) + sim_time_record_size + (int64_t)sim_path_records * sim_path_record_size +
           ((int64_t)sim_node_count - 1) * sim_zone_record_size + (int64_t)(nr - 1) * sim_conc_record_size;
}

void zone_ctm_fault(int32_t nr, int32_t ti, int64_t offset, int32_t found) {
    ERR_REPORT(SEV_ERROR, ".SIM read error");
    if (log_file)
        std::fprintf(log_file, "read_zone_results: nr %d, ti %d, off %" PRId64 ", n %d\n", nr, ti, offset,
                     found);
}

int read_zone_ctm_results(int32_t nr, int32_t ti, void* out) {
    const int64_t target = zone_ctm_offset(nr, ti);
    int64_t size = 4 + 4 * (int64_t)sim_header.nctm;
    read_at(target, out, size);
    int32_t found;
    std::memcpy(&found, out, 4);
    if (found == nr) return 1;
    zone_ctm_fault(nr, ti, target, found);
    return 0;
}

void read_zone_ctm_span(int32_t first, int32_t count, int32_t ti, void* out) {
    if (count <= 0) return;
    const int64_t size = (int64_t)count * (4 + 4 * (int64_t)sim_header.nctm);
#ifdef _WIN32
    read_at(zone_ctm_offset(first, ti), out, size);
#else
    // The spans of a report are read a step apart, each once: no position is kept for them.
    const int64_t got = file_read_at(sim_fd, zone_ctm_offset(first, ti), out, size);
    const int64_t kept = got > 0 ? got : 0;
    if (kept < size) std::memset(static_cast<char*>(out) + kept, 0, (size_t)(size - kept));
#endif
}

int32_t sim_day_position(int32_t day) {
    if (!sim_pfsave && !sim_zcsave) return 0;
    SimLayout l{};
    l.step = sim_step_size;
    l.day = sim_day_stride;
    sim_day_offset = sim_day_offset_of(sim_header, l, day);
    int32_t n = sim_day_last_step(sim_header, day);
    // The step's own time record stays as loaded.
    std::vector<unsigned char> first((size_t)sim_time_record_size > sizeof(SimTimeRecord)
                                         ? (size_t)sim_time_record_size
                                         : sizeof(SimTimeRecord));
    sim_read_time(0, first.data());
    SimTimeRecord t;
    std::memcpy(&t, first.data(), sizeof t);
    int32_t expected = day == sim_start_day ? sim_start_time : 0;
    if (t.time != expected) {
        ERR_REPORT(SEV_ERROR, "Improper position in results file, call Dravik");
        if (log_file) {
            std::fprintf(log_file, "  date %d - dayofy %d  (dtres0 %d, dtres1 %d)\n", day, t.day,
                         sim_start_day, sim_end_day);
            std::fprintf(log_file, "  sim_tim %ld - (tmres0 %ld, tmres1 %ld)\n", (long)t.time,
                         (long)sim_start_time, (long)sim_end_time);
        }
    }
    return n;
}

// Whether the day lies in the simulated period.
static bool day_in_period(int32_t day) {
    if (sim_end_day >= sim_start_day) return day >= sim_start_day && day <= sim_end_day;
    return day >= sim_start_day || day <= sim_end_day;
}

int results_day_load(int32_t day) {
    if (day > 365) day = 1;
    if (day < 1) day = 365;
    if (!day_in_period(day)) return 0;
    int32_t n = sim_day_position(day);
    if (n < 0) {
        // A sound header gives no negative count; refuse the day rather than end the program.
        ERR_REPORT(SEV_ERROR, "date failure");
        return 0;
    }
    results_day_steps = n;
    results_day = day;
    if (project_status_text_hook) project_status_text_hook(" Reading simulation details file");
    for (int32_t ti = 0; ti <= n && ti <= sim_day_times; ti++) {
        sim_read_time(ti, results_time_record);
        SimTimeRecord t;
        std::memcpy(&t, results_time_record, sizeof t);
        results_step_times[ti] = ti == 0 && t.time == SIM_DAY_SECONDS ? 0 : t.time;
    }
    return 1;
}

int results_day_maxima(int32_t day) {
    int32_t n = sim_day_position(day);
    if (n < 0) {
        ERR_REPORT(SEV_ERROR, "date failure");
        return 1;
    }
    results_day = day;
    results_day_steps = n;
    if (!sim_pfsave || sim_path_records < 1) return 0;
    // The day's maxima record in one read.
    static std::vector<SimPathRecord> records;
    records.resize((size_t)sim_path_records);
    read_at(path_flow_offset(1, n + 1), records.data(), (int64_t)records.size() * (int64_t)sizeof(SimPathRecord));
    for (int32_t nr = 1; nr <= sim_path_records; nr++) {
        const SimPathRecord& r = records[(size_t)nr - 1];
        if (r.nr != nr) {
            path_flow_fault(nr, n + 1, r.nr);
            return 1;
        }
        if (r.flow0 > results_max_flow) results_max_flow = r.flow0;
        if (r.dP > results_max_value) results_max_value = r.dP;
    }
    return 0;
}

int results_run_maxima() {
    results_max_value = 0;
    results_max_flow = 0;
    const int32_t remembered = results_day;
    int32_t day = sim_start_day;
    for (;;) {
        if (results_day_maxima(day)) return 0;
        if (day == sim_end_day) break;
        day = sim_next_day(day);
    }
    if (results_max_value < 1.0f) results_max_value = 1.0f;
    if (results_max_flow < 0.001f) results_max_flow = 0.001f;
    results_day_steps = sim_day_position(remembered);
    results_day = remembered;
    return 1;
}

void results_load_step(int32_t ti) {
    if (sim_fd == -1) return;
    if (sim_pfsave && results_path_flows) {
        int64_t target = step_record_offset(ti) + sim_time_record_size;
        read_at(target, results_path_flows + 1, (int64_t)sim_path_records * (int64_t)sizeof(SimPathRecord));
        for (int32_t i = 1; i <= sim_path_records; i++)
            if (results_path_flows[i].nr != i) {
                ERR_REPORT(SEV_ERROR, ".SIM read path error");
                break;
            }
    }
    if (sim_zfsave && results_zone_records) {
        int64_t target =
            step_record_offset(ti) + sim_time_record_size + (int64_t)sim_path_records * sim_path_record_size;
        read_at(target, results_zone_records + 1,
                ((int64_t)sim_node_count - 1) * (int64_t)sizeof(SimZoneRecord));
        for (int32_t i = 1; i < sim_node_count; i++)
            if (results_zone_records[i].nr != i) {
                ERR_REPORT(SEV_ERROR, ".SIM read zone error");
                break;
            }
    }
}

namespace {
int step_keeps = 0;  // keeps alive; the outermost one restores
}

ResultsStepKeep::ResultsStepKeep() : outer(step_keeps++ == 0) {
    if (!outer) return;
    day_offset = sim_day_offset;
    day = results_day;
    day_steps = results_day_steps;
    ti = results_ti;
    time_at = results_time_record;
    paths_at = results_path_flows;
    zones_at = results_zone_records;
    if (time_at) time.assign(time_at, time_at + size_timw);
    if (paths_at) paths.assign(paths_at, paths_at + size_fdat / sizeof(SimPathRecord));
    if (zones_at) zones.assign(zones_at, zones_at + size_zdat / sizeof(SimZoneRecord));
}

ResultsStepKeep::~ResultsStepKeep() {
    step_keeps--;
    if (!outer) return;
    sim_day_offset = day_offset;
    results_day = day;
    results_day_steps = day_steps;
    results_ti = ti;
    // Buffers of a file closed or opened since are left alone.
    if (time_at && time_at == results_time_record && time.size() == size_timw)
        std::memcpy(time_at, time.data(), time.size());
    if (paths_at && paths_at == results_path_flows && paths.size() * sizeof(SimPathRecord) == size_fdat)
        std::memcpy(static_cast<void*>(paths_at), paths.data(), paths.size() * sizeof(SimPathRecord));
    if (zones_at && zones_at == results_zone_records && zones.size() * sizeof(SimZoneRecord) == size_zdat)
        std::memcpy(static_cast<void*>(zones_at), zones.data(), zones.size() * sizeof(SimZoneRecord));
}
