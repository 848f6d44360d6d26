// What the results-file fuzz target and its corpus test share: a fixed project opened in a
// scratch folder, and a results file put beside it that is read every way Results Mode reads
// one. A file that is refused must say so (a box or a counted error), except one too short to
// hold a header; nothing may end the program.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/AppState.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "project/Prjinout.h"
#include "results/SimFile.h"
#include "results/SimFormat.h"

namespace results_input {

struct Fatal {
    int code;
};

inline int errors() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, ""); }

inline bool reported() { return errors() > 0 || !message_box_history().empty(); }

// Opens the project file `folder`/house.prj as the Open command does and names it the open
// project; "" when it opened, else why not.
inline std::string project_open(const std::string& folder) {
    const std::string prj = folder + "house.prj";
    // The results written later are always younger than the project.
    std::error_code ec;
    std::filesystem::last_write_time(
        prj, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2), ec);
    std::snprintf(project_backup_path, sizeof project_backup_path, "%s", (folder + "house.bkp").c_str());
    std::snprintf(project_temp_path, sizeof project_temp_path, "%s", (folder + "house.tmp").c_str());
    project_new_model();
    std::snprintf(project_path, sizeof project_path, "%s", prj.c_str());
    if (project_open_model() != 1) {
        std::string why = "the project does not open";
        for (const ShownBox& box : message_box_history()) why += "\n" + box.text;
        return why;
    }
    std::snprintf(project_name, sizeof project_name, "house");
    std::snprintf(project_dir, sizeof project_dir, "%s", folder.c_str());
    project_drive[0] = '\0';
    return "";
}

// Reads every step of every day of the open results file with every reader.
inline void read_everything() {
    const int32_t first = sim_start_day;
    std::vector<unsigned char> conc(8 + 4 * (size_t)(sim_time_record_size > 0 ? sim_time_record_size : 0));
    std::vector<unsigned char> time((size_t)sim_time_record_size + 8);
    int32_t day = first;
    for (int days = 0; days < 366; days++) {
        if (!results_day_load(day)) break;
        for (int32_t ti = 0; ti <= results_day_steps + 1; ti++) {
            results_load_step(ti);
            sim_read_time(ti, time.data());
            SimPathRecord p;
            SimZoneRecord z;
            if (sim_pfsave && sim_path_records > 0) read_path_flow(sim_path_records, ti, &p);
            if (sim_zfsave && sim_node_count > 1) read_zone_results(sim_node_count - 1, ti, &z);
            if (sim_zcsave && sim_node_count > 1) read_zone_ctm_results(1, ti, conc.data());
        }
        results_day_maxima(day);
        if (day == sim_end_day) break;
        day = sim_next_day(day);
    }
}

// Writes the input as `folder`/house.sim and reads it; "" when everything went as it should,
// else what did not.
inline std::string input_check(const std::string& folder, const uint8_t* data, size_t size) {
    const std::string sim = folder + "house.sim";
    FILE* f = std::fopen(sim.c_str(), "wb");
    if (!f) return "";
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    const bool headed = size >= (size_t)SIM_HEADER_SIZE;
    std::string failed;
    program_exit_set_hook([](int code) { throw Fatal{code}; });
    try {
        for (int mode = 0; mode <= 1 && failed.empty(); mode++) {
            error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
            message_box_reset();
            const int32_t refused = sim_file_open("house", mode);
            if (refused && headed && !reported())
                failed = "mode " + std::to_string(mode) + " refuses the file without a message";
            if (refused && sim_fd != -1) failed = "a refused file stays open";
            if (!refused && mode == 1) read_everything();
            if (mode == 0 && refused) break;
        }
    } catch (const Fatal& e) {
        failed = "the program was ended (" + std::to_string(e.code) + ")";
    }
    program_exit_set_hook(nullptr);
    sim_file_close();
    return failed;
}

}  // namespace results_input
