// Every project we store (the sample, the test and benchmark fixtures, the fuzz corpus) opens
// through the project reader with no value refused for its field's bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ConvertWorld.h"
#include "model/ValueBounds.h"

namespace {

std::vector<std::string> stored_projects() {
    const std::string fixtures = VORODID_FIXTURES;
    const std::string fuzz = fixtures + "/fuzz/project/";
    std::vector<std::string> files;
    for (const std::string& root : {fixtures, fixtures + "/../../samples", fixtures + "/../../bench/fixtures"}) {
        if (!std::filesystem::is_directory(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string path = entry.path().string();
            if (entry.is_regular_file() && (entry.path().extension() == ".prj" || path.rfind(fuzz, 0) == 0))
                files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

// The log's lines that give a bound's refusal or warning: "<field> <value> <bound>, in line".
std::vector<std::string> bound_lines(const std::string& log) {
    std::vector<std::string> said;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        // The one rule of an element's values read beside the table's rows.
        if (line.find(": distance of the openings from the middle ") != std::string::npos) said.push_back(line);
        for (size_t i = 0; i < value_bounds_count; i++) {
            const ValueBound& b = value_bounds[i];
            if (line.find(std::string(": ") + b.field + " ") != std::string::npos &&
                line.find(std::string(" ") + b.bound + ", in line ") != std::string::npos) {
                said.push_back(line);
                break;
            }
        }
    }
    return said;
}

// With every conversion step in place: a stored file of an older version opens converted.
struct StoredBounds : ConvertWorld {};

TEST_F(StoredBounds, EveryStoredProjectOpensWithNoValueRefused) {
    const std::vector<std::string> files = stored_projects();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const size_t mark = log.text().size();
        error_report(ERR_COUNT_RESET, "", 0, "");
        open_file(file);
        for (const std::string& line : bound_lines(log.text().substr(mark)))
            ADD_FAILURE() << line;
    }
}

}  // namespace
