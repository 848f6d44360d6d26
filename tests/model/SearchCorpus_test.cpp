// Find, Find & Replace and the Options grid driven by every input of their fuzz corpus
// (tests/fixtures/fuzz/search/) on the fuzz target's start project, the sample house with a
// Darcy-Colebrook duct, an air-handling system and an occupant (tests/fixtures/property/replace.prj):
// the edited project saves, opens again with no message and saves to the same text, an applied
// grid keeps every key cell inside its border, and nothing ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/SearchInput.h"
#include "project/PrjWorld.h"

namespace {

struct SearchCorpus : ProjectWorld {
    void TearDown() override {
        message_box_set_unattended(false);
        error_mode = 0;
        ProjectWorld::TearDown();
    }
};

TEST_F(SearchCorpus, EveryInputLeavesAProjectThatSavesAndOpens) {
    const std::string folder = dir.path.string() + "/";
    std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/property/replace.prj", folder + "start.prj");
    error_mode = 2;
    message_box_set_unattended(true);
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VORODID_FIXTURES) + "/fuzz/search"))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        EXPECT_EQ(search_input::input_check(folder, data.data(), data.size()), "");
    }
}

}  // namespace
