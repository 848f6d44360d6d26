// The results reader on every file of its fuzz corpus (tests/fixtures/fuzz/sim/), each put
// beside the project the corpus was made for (tests/fixtures/fuzz/results.prj): a refused file
// says why, an opened one reads day by day and step by step, and nothing ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/ResultsInput.h"
#include "project/PrjWorld.h"

namespace {

struct SimCorpus : ProjectWorld {
    static std::vector<std::string> corpus() {
        std::vector<std::string> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(VORODID_FIXTURES) + "/fuzz/sim"))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    void TearDown() override {
        sim_file_close();
        message_box_set_unattended(false);
        error_mode = 0;
        ProjectWorld::TearDown();
    }
};

TEST_F(SimCorpus, EveryFileReadsSafely) {
    sketch_arrays_free();
    const std::string folder = dir.path.string() + "/";
    std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/fuzz/results.prj", folder + "house.prj");
    error_mode = 2;
    message_box_set_unattended(true);
    ASSERT_EQ(results_input::project_open(folder), "");
    int opened = 0;
    for (const std::string& file : corpus()) {
        SCOPED_TRACE(file);
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        EXPECT_EQ(results_input::input_check(folder, data.data(), data.size()), "");
        opened += message_box_history().empty() && results_input::errors() == 0;
    }
    // The solver's own files open with no message.
    EXPECT_GE(opened, 6);
}

}  // namespace
