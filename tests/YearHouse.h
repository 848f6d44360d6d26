// The sample house run for a whole year, a run long enough to be watched and stopped; and the
// sample with lines of its run control changed, for runs that warn or fail.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"

// Lines of the sample's run control and what a test puts in their place.
struct HouseEdit {
    const char* from;
    const char* to;
};
// Two settings the solver does not simulate, each named by a WARNING (the sample as it is has
// nothing to warn of): temperature adjustment in flow elements, and the log mode that dumps
// .SIM output.
constexpr HouseEdit HOUSE_TEMPERATURE_ADJUSTMENT{"      0   1    100   1e-06      1    0",
                                                 "      0   1    100   1e-06      1    1"};
constexpr HouseEdit HOUSE_LOG_DUMPS{"   1     1      1      1      1", "   2     1      1      1      1"};

// The WARNING lines of a run of the sample with both settings above, in their order.
inline std::vector<std::string> house_warnings() {
    return {"WARNING: temperature adjustment in flow elements is not simulated",
            "WARNING: the log mode's dumps are not written"};
}

// Replaces each edit's whole line of the sample's text. False when a line is not there.
inline bool house_lines_replace(std::string& text, const std::vector<HouseEdit>& edits) {
    for (const HouseEdit& e : edits) {
        const size_t at = text.find("\n" + std::string(e.from) + "\n");
        if (at == std::string::npos) return false;
        text.replace(at + 1, std::string(e.from).size(), e.to);
    }
    return true;
}

// Writes the project to prj with the period Jan01..Dec31, its steps of 30 s and its output every
// minute when every_step, else every hour, and the edits. False when the sample's run control
// has moved.
inline bool house_year_write(const std::string& prj, bool every_step,
                             const std::vector<HouseEdit>& edits = {}) {
    std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    const size_t at = text.find("Jan01 24:00:00  00:05:00 01:00:00");
    if (at == std::string::npos) return false;
    // Short steps: long enough a run for the tests that stop it on the way.
    if (every_step) text.replace(at + 16, 17, "00:00:30 00:01:00");
    text.replace(at, 5, "Dec31");
    if (!house_lines_replace(text, edits)) return false;
    write_text_file(prj, text);
    return true;
}

// One airflow iteration to a tolerance out of reach: the run fails on its first step with
// HOUSE_NOT_CONVERGED.
constexpr HouseEdit HOUSE_ONE_ITERATION{"     1      1     30   1e-05   1e-06    0.75   0 50.00   0",
                                        "     1      1      1   1e-12   1e-12    0.75   0 50.00   0"};
constexpr const char* HOUSE_NOT_CONVERGED = "airflow not converged on day 1 at 0 s after 1 iterations";

// A grid line whose column count is no number: the read refuses the project naming its line 4,
// HOUSE_REFUSED then the project file's name.
constexpr HouseEdit HOUSE_BAD_COLUMNS{"    58   66  0  0 293.150 2    0.00 10.00 0 0.600 0.280",
                                      "    58   xx  0  0 293.150 2    0.00 10.00 0 0.600 0.280"};
constexpr const char* HOUSE_REFUSED = "Bad short integer: xx for grid columns, value 2, in line 4 of ";

// Writes the sample to prj with each edit's whole line replaced. False when a line is not there.
inline bool house_edited_write(const std::string& prj, const std::vector<HouseEdit>& edits) {
    std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    if (!house_lines_replace(text, edits)) return false;
    write_text_file(prj, text);
    return true;
}
