// What the solver's fuzz target and its corpus test share: a project file that opens with no
// message is run by the solver in-process. The run must end with results (exit code 0) whose
// every real is finite, or with a fault code and its line in the log; nothing may end the
// program. Runs too long for a fuzzer's pace are skipped.
#pragma once
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/Jctns.h"
#include "model/Zones.h"
#include "project/Prjinout.h"
#include "model/RunControl.h"
#include "results/SimFormat.h"
#include "solver/Solver.h"

namespace solver_input {

struct Fatal {
    int code;
};

// Calculation steps of the run of the open project times its passes; -1 when its period is
// not valid (the solver refuses it at once).
inline int64_t run_steps() {
    const RunControl& rc = run_control;
    if (rc.t_list <= 0 || SIM_DAY_SECONDS % rc.t_list) return -1;
    int64_t days = rc.date_0 == rc.date_1 ? 1 : ((int64_t)rc.date_1 - rc.date_0 + 365) % 365 + 1;
    int64_t outputs = days * (SIM_DAY_SECONDS / rc.t_list + 2);
    int64_t calc = rc.t_step > 0 && rc.t_list % rc.t_step == 0 ? rc.t_list / rc.t_step : 1;
    int64_t passes = rc.sim_mf == 3 ? (rc.cyclic_maxi > 1 ? rc.cyclic_maxi : 1) + 1 : 1;
    return outputs * (rc.sim_mf == 2 || rc.sim_mf == 3 ? calc : 1) * passes;
}

inline std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What is wrong with the results file the solver wrote, or "".
inline std::string results_fault(const std::string& path) {
    const std::string bytes = text_of(path);
    SimHeader h;
    if (bytes.size() < sizeof h) return "the results file has no header";
    std::memcpy(&h, bytes.data(), sizeof h);
    if (sim_file_length(h) != (int64_t)bytes.size())
        return "the results file's length does not match its header";
    // Every integer after the summary is a small count, day or time, so a word with the
    // exponent of infinity is a real that is not finite.
    for (size_t at = (size_t)sim_layout(h).data_start; at + 4 <= bytes.size(); at += 4) {
        uint32_t w;
        std::memcpy(&w, bytes.data() + at, 4);
        if ((w & 0x7f800000u) == 0x7f800000u)
            return "a value that is not finite is written at byte " + std::to_string(at);
    }
    return "";
}

// Writes the input as `folder`/run.prj and runs it when it opens with no message. *ran tells
// whether the solver ran. "" when all went as it should, else what did not.
inline std::string input_check(const std::string& folder, const uint8_t* data, size_t size, bool* ran) {
    *ran = false;
    const std::string prj = folder + "run.prj";
    {
        FILE* f = std::fopen(prj.c_str(), "wb");
        if (!f) return "";
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string failed;
    const int32_t mode = error_mode;
    program_exit_set_hook([](int code) { throw Fatal{code}; });
    try {
        error_mode = 2;
        message_box_set_unattended(true);
        message_box_reset();
        error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
        std::snprintf(project_backup_path, sizeof project_backup_path, "%s", (folder + "run.bkp").c_str());
        std::snprintf(project_temp_path, sizeof project_temp_path, "%s", (folder + "run.tmp").c_str());
        project_new_model();
        std::snprintf(project_path, sizeof project_path, "%s", prj.c_str());
        const bool quiet = project_open_model() == 1 &&
                           error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") == 0 &&
                           message_box_history().empty();
        const int64_t steps = run_steps();
        const int64_t nodes = (int64_t)zone_count + junction_count + 1;
        const int64_t unknowns = nodes * (ctm_count > 1 ? ctm_count : 1);
        project_free_all();
        error_mode = 0;
        if (quiet && steps <= 5000 && nodes <= 150 && unknowns <= 200) {
            *ran = true;
            std::error_code ec;
            std::filesystem::remove(folder + "run.sim", ec);
            FILE* log = std::fopen((folder + "run.log").c_str(), "w");
            const int code = solver_run(prj.c_str(), log);
            if (log) std::fclose(log);
            const std::string logged = text_of(folder + "run.log");
            if (code == 0)
                failed = results_fault(folder + "run.sim");
            else if (code == 1)
                failed = "the run says it was stopped";
            else if (code < 0 || logged.find("error: ") == std::string::npos)
                failed = "exit code " + std::to_string(code) + " without a fault in the log";
            if (!failed.empty()) failed += "\n" + logged;
        }
    } catch (const Fatal& e) {
        failed = "the program was ended (" + std::to_string(e.code) + ")";
    }
    program_exit_set_hook(nullptr);
    message_box_set_unattended(false);
    error_mode = mode;
    project_free_all();
    return failed;
}

// The project text with some of its reals replaced: each three bytes of the input pick a real
// of the text and its new value (a few extreme ones, or the next four bytes as a float).
inline std::string project_with_values(const std::string& text, const uint8_t* data, size_t size) {
    std::vector<std::pair<size_t, size_t>> reals;  // offset and length of each real
    for (size_t i = 0; i < text.size();) {
        const bool starts = (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\n') &&
                            (std::isdigit((unsigned char)text[i]) || text[i] == '-' || text[i] == '.');
        if (!starts) {
            i++;
            continue;
        }
        size_t j = i;
        bool real = false, number = true;
        while (j < text.size() && text[j] != ' ' && text[j] != '\n') {
            const char c = text[j];
            if (c == '.' || c == 'e' || c == 'E') real = true;
            if (!std::isdigit((unsigned char)c) && !std::strchr(".eE+-", c)) number = false;
            j++;
        }
        if (real && number) reals.emplace_back(i, j - i);
        i = j;
    }
    static const char* const extremes[] = {"0",    "-1",    "1e-30", "1e-45", "1e30",
                                           "3e38", "-3e38", "0.5",   "2",     "1e10"};
    std::vector<std::pair<size_t, std::string>> changes;
    for (size_t at = 0; at + 3 <= size && !reals.empty(); at += 3) {
        const size_t which = (size_t)(data[at] | data[at + 1] << 8) % reals.size();
        const uint8_t pick = data[at + 2];
        std::string value;
        if (pick < 200) {
            value = extremes[pick % 10];
        } else if (at + 7 <= size) {
            float f;
            std::memcpy(&f, data + at + 3, 4);
            at += 4;
            if (!std::isfinite(f)) f = 0;
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.9g", (double)f);
            value = buffer;
        } else {
            break;
        }
        changes.emplace_back(which, value);
    }
    std::vector<std::string> values(reals.size());
    for (size_t k = 0; k < reals.size(); k++) values[k] = text.substr(reals[k].first, reals[k].second);
    for (const auto& c : changes) values[c.first] = c.second;
    std::string out;
    size_t from = 0;
    for (size_t k = 0; k < reals.size(); k++) {
        out += text.substr(from, reals[k].first - from) + values[k];
        from = reals[k].first + reals[k].second;
    }
    return out + text.substr(from);
}

}  // namespace solver_input
