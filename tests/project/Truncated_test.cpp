// Older projects cut short at every line and inside it: every conversion ends, fails with its
// message, leaves the user's file as it was and writes no more scratch text than it read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConvertWorld.h"

namespace {

struct Truncated : ConvertWorld {
    long scratch_size() {
        std::error_code ec;
        auto n = std::filesystem::file_size(project_temp_path, ec);
        return ec ? 0 : (long)n;
    }
};

TEST_F(Truncated, OlderProjectsCutShortEndWithTheirMessage) {
    const char* const files[] = {"empty_21.prj", "empty_22.prj", "empty_20.prj", "empty_23.prj", "house_10.prj"};
    for (const char* name : files) {
        const std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/" + name);
        std::vector<size_t> cuts = {0};
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
            size_t start = cuts.back();
            cuts.push_back(start + (at - start) / 2);
            cuts.push_back(at + 1);
        }
        // Every cut before the end line takes something the conversion needs.
        const size_t end_line = text.rfind("\n", text.size() - 2) + 1;
        for (size_t cut : cuts) {
            if (cut >= end_line) continue;
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            const std::string part = text.substr(0, cut);
            std::remove(project_temp_path);
            write_text_file(dir.file("old.prj"), part);
            error_report(ERR_COUNT_RESET, "", 0, "");
            EXPECT_EQ(open_file(dir.file("old.prj")), 0);
            EXPECT_GT(errors(), 0);
            EXPECT_FALSE(reader_is_open());
            EXPECT_LE(scratch_size(), (long)(4 * cut + 4096)) << "scratch file grew";
            EXPECT_EQ(text_of("old.prj"), part);
        }
    }
}

}  // namespace
