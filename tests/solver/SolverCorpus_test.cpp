// The solver on every project of the fuzz corpora (tests/fixtures/fuzz/project/ and
// tests/fixtures/fuzz/solver/) that opens with no message, and on the house projects with the
// reals that the inputs of tests/fixtures/fuzz/solver_values/ replace: results whose every real
// is finite, or a fault code with its line in the log, and never the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/SolverInput.h"
#include "project/PrjWorld.h"

namespace {

struct SolverCorpus : ProjectWorld {
    static std::vector<uint8_t> bytes_of(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> corpus(std::initializer_list<const char*> names) {
        std::vector<std::string> files;
        for (const char* name : names)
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
    for (const std::string& file : corpus({"/fuzz/project", "/fuzz/solver"})) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> data = bytes_of(file);
        bool run = false;
        EXPECT_EQ(solver_input::input_check(folder, data.data(), data.size(), &run), "");
        ran += run;
    }
    // The seeds of the solver's corpus run, at least.
    EXPECT_GE(ran, 3);
}

TEST_F(SolverCorpus, HouseWithReplacedRealsRunsSafely) {
    sketch_arrays_free();
    const std::string folder = dir.path.string() + "/";
    const std::string solver = std::string(VORODID_FIXTURES) + "/fuzz/solver/";
    const std::string bases[] = {solver_input::text_of(solver + "house_steady.prj"),
                                 solver_input::text_of(solver + "house_transient.prj"),
                                 solver_input::text_of(solver + "house_cyclic.prj")};
    for (const std::string& file : corpus({"/fuzz/solver_values"})) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> data = bytes_of(file);
        if (data.empty()) continue;
        const std::string project =
            solver_input::project_with_values(bases[data[0] % 3], data.data() + 1, data.size() - 1);
        bool run = false;
        EXPECT_EQ(solver_input::input_check(folder, reinterpret_cast<const uint8_t*>(project.data()),
                                            project.size(), &run),
                  "");
    }
}

}  // namespace
