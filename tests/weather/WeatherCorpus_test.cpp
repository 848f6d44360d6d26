// The weather-file fuzz corpus (tests/fixtures/fuzz/weather/) read on every run: every input
// passes the checks of the fuzz target (WeatherInput.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "fuzz/WeatherInput.h"

TEST(WeatherCorpus, EveryInputReadsSafely) {
    TempDir dir;
    LogCapture log;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VORODID_FIXTURES) + "/fuzz/weather"))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 8u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string text = read_text_file(file);
        EXPECT_EQ(weather_input::input_check(dir.file(""), reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                  "");
    }
}
