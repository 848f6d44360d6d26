// Export files and the walk over a period of the results.
#include "results/ExportFile.h"

#include <cstring>
#include <map>
#include <string>

#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/MsgBox.h"
#include "results/SimFile.h"
#include "results/SimFormat.h"

namespace {

// The open exports: each is written to a scratch file beside its file, which takes its place
// only when every write reached it.
std::map<FILE*, FileReplace>& open_files() {
    static std::map<FILE*, FileReplace> files;
    return files;
}
int close_failures = 0;

// Days from the start day, 0 for the start day itself.
int32_t day_index(int32_t day) { return day >= sim_start_day ? day - sim_start_day : day + 365 - sim_start_day; }

}  // namespace

FILE* export_file_create(const char* path) {
    FileReplace r;
    FILE* f = file_replace_open(path, "w", &r);
    if (f)
        open_files()[f] = r;
    else
        file_replace_abandon(&r);
    return f;
}

FILE* export_file_open(const char* path) {
    FILE* f = export_file_create(path);
    if (!f)
        ERR_REPORT(SEV_ERROR,
                   "Could not open file: ", file_in_the_way_said(file_replace_in_the_way(path)).c_str());
    return f;
}

int export_file_close(FILE* file) {
    if (!file) return 1;
    auto found = open_files().find(file);
    if (found == open_files().end()) {
        bool ok = std::fflush(file) == 0 && !std::ferror(file);
        return std::fclose(file) == 0 && ok ? 0 : 1;
    }
    FileReplace r = found->second;
    open_files().erase(found);
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        // The scratch goes; a file of that name from before stays as it was.
        file_replace_abandon(&r);
        ERR_REPORT(SEV_ERROR, "Could not write file: ", r.path.c_str());
        close_failures++;
        return 1;
    }
    if (file_replace_commit(&r) == 0) return 0;
    close_failures++;
    return 1;
}

int export_file_failures() { return close_failures; }

SimHeader export_header() {
    SimHeader h{};
    h.dt = sim_dt;
    h.start_day = sim_start_day;
    h.start_time = sim_start_time;
    h.end_day = sim_end_day;
    h.end_time = sim_end_time;
    return h;
}

int32_t export_step_of(int32_t day, int32_t time) {
    if (sim_dt <= 0) return 0;
    const int32_t base = day == sim_start_day ? sim_start_time : 0;
    if (time < base) return 0;
    int32_t ti = (time - base) / sim_dt;
    const int32_t n = sim_day_last_step(export_header(), day);
    return ti > n ? n : ti;
}

int export_instant_inside(int32_t day, int32_t time) {
    if (day < 1 || day > 365 || time < 0 || time > SIM_DAY_SECONDS) return 0;
    const int32_t k = day_index(day), last = day_index(sim_end_day);
    if (k > last) return 0;
    if (k == 0 && time < sim_start_time) return 0;
    if (k == last && time > sim_end_time) return 0;
    return 1;
}

int export_period_check(int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time) {
    const bool inside = export_instant_inside(first_day, first_time) && export_instant_inside(last_day, last_time);
    const int32_t a = day_index(first_day), b = day_index(last_day);
    if (inside && (a < b || (a == b && first_time <= last_time))) return 0;
    message_box("Export period lies outside the results.", "VOZORAR2", BOX_OK | BOX_ICONEXCLAMATION);
    return 1;
}

bool export_period_walk(int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time,
                        const std::function<bool(int32_t day, int32_t ti, int32_t time, bool last)>& step) {
    if (sim_dt <= 0) return false;
    const ResultsStepKeep keep;
    int32_t day = first_day;
    sim_day_position(day);
    int32_t ti = day == sim_start_day ? (first_time - sim_start_time) / sim_dt : first_time / sim_dt;
    int32_t time = first_time;
    for (int32_t days = 0; days <= 366;) {
        const bool last = day == last_day && time >= last_time;
        if (!step(day, ti, time, last)) return false;
        if (last) return true;
        time += sim_dt;
        ti++;
        if (time <= SIM_DAY_SECONDS) continue;
        // Step 0 of the next day is the instant of this day's last step.
        day = sim_next_day(day);
        days++;
        sim_day_position(day);
        time = sim_dt;
        ti = 1;
    }
    return true;
}
