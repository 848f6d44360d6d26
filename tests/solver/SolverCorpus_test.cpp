// The solver on every project of the fuzz corpora (tests/fixtures/fuzz/project/ and
// tests/fixtures/fuzz/solver/) that opens with no message: results whose every real is finite,
// or a fault code with its line in the log, and never the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/SolverInput.h"
#include "project/PrjWorld.h"

namespace {

struct SolverCorpus : ProjectWorld {
    static std::vector<std::string> corpus() {
        std::vector<std::string> files;
        for (const char* name : {"/fuzz/project", "/fuzz/solver"})
            for (const auto& entry :
                 std::filesystem::directory_iterator(std::string(VORODID_FIXTURES) + name))
                if (entry.is_regular_file()) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(SolverCorpus, EveryQuietProjectRunsSafely) {
    sketch_arrays_free();
    const std::string folder = dir.path.string() + "/";
    int ran = 0;
    for (const std::string& file : corpus()) {
        SCOPED_TRACE(file);
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        bool run = false;
        EXPECT_EQ(solver_input::input_check(folder, data.data(), data.size(), &run), "");
        ran += run;
    }
    // The seeds of the solver's corpus run, at least.
    EXPECT_GE(ran, 3);
}

}  // namespace
