// The sample house run for a whole year, a run long enough to be watched and stopped; and the
// sample with lines of its run control changed, for runs that warn or fail.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"

// Writes the project to prj with the period Jan01..Dec31, its steps of 30 s and its output every
// minute when every_step, else every hour. False when the sample's run control has moved.
inline bool house_year_write(const std::string& prj, bool every_step) {
    std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    const size_t at = text.find("Jan01 24:00:00  00:05:00 01:00:00");
    if (at == std::string::npos) return false;
    // Short steps: long enough a run for the tests that stop it on the way.
    if (every_step) text.replace(at + 16, 17, "00:00:30 00:01:00");
    text.replace(at, 5, "Dec31");
    write_text_file(prj, text);
    return true;
}

// The WARNING lines of a run of the sample house: settings it does not simulate.
inline std::vector<std::string> house_warnings() {
    return {"WARNING: resequencing of the linear airflow equations is not used",
            "WARNING: the log mode's dumps are not written"};
}

// Lines of the sample's run control and what a test puts in their place.
struct HouseEdit {
    const char* from;
    const char* to;
};
// Resequencing and the log mode off: the run has nothing to warn of.
constexpr HouseEdit HOUSE_NO_RESEQUENCING{"      0   1    100   1e-06      1    0",
                                          "      0   0    100   1e-06      1    0"};
constexpr HouseEdit HOUSE_NO_LOG_MODE{"   1     1      1      1      1", "   0     1      1      1      1"};
// One airflow iteration to a tolerance out of reach: the run fails on its first step with
// HOUSE_NOT_CONVERGED.
constexpr HouseEdit HOUSE_ONE_ITERATION{"     1      1     30   1e-05   1e-06    0.75   0 50.00   0",
                                        "     1      1      1   1e-12   1e-12    0.75   0 50.00   0"};
constexpr const char* HOUSE_NOT_CONVERGED = "airflow not converged on day 1 at 0 s after 1 iterations";

// Writes the sample to prj with each edit's whole line replaced. False when a line is not there.
inline bool house_edited_write(const std::string& prj, const std::vector<HouseEdit>& edits) {
    std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    for (const HouseEdit& e : edits) {
        const size_t at = text.find("\n" + std::string(e.from) + "\n");
        if (at == std::string::npos) return false;
        text.replace(at + 1, std::string(e.from).size(), e.to);
    }
    write_text_file(prj, text);
    return true;
}
