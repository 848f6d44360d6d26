// The library fuzz target's corpus (tests/fixtures/fuzz/library/) read on every test run: the
// first byte of each file is the kind. Every read ends with the reader closed and no scratch
// text beyond the input's size; a library that reads saves, reads again and saves alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "fuzz/LibraryInput.h"

namespace {

TEST(LibraryCorpus, EveryFileReadsSafely) {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VORODID_FIXTURES) + "/fuzz/library"))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string data = read_text_file(file);
        EXPECT_EQ(library_input::input_check(dir.path.string() + "/", reinterpret_cast<const uint8_t*>(data.data()),
                                             data.size()),
                  "");
    }
    project_temp_path[0] = library_backup_path[0] = '\0';
}

}  // namespace
