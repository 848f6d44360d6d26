// The sample house run for a whole year, a run long enough to be watched and stopped.
#pragma once
#include <string>

#include "TestSupport.h"

// Writes the project to prj with the period Jan01..Dec31, its output every calculation step (5
// minutes) when every_step, else every hour. False when the sample's run control has moved.
inline bool house_year_write(const std::string& prj, bool every_step) {
    std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    const size_t at = text.find("Jan01 24:00:00  00:05:00 01:00:00");
    if (at == std::string::npos) return false;
    if (every_step) text.replace(at + 25, 8, "00:05:00");
    text.replace(at, 5, "Dec31");
    write_text_file(prj, text);
    return true;
}
