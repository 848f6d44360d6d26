// libFuzzer target of the weather, WPC, EWC and PLD readers: the first byte of an input picks
// the reader, the rest is the file; see WeatherInput.h for what must hold.
//
// Build as the project reader's target (see project_read_fuzz.cpp), then run:
//   mkdir -p build/fuzz/corpus_weather && cp tests/fixtures/fuzz/weather/* build/fuzz/corpus_weather/
//   build/fuzz/tests/fuzz/weather_read_fuzz -max_total_time=600 -max_len=4096 -timeout=10 \
//         -len_control=0 -dict=tests/fuzz/weather.dict build/fuzz/corpus_weather
// Add a crash input to tests/fixtures/fuzz/weather/, which WeatherCorpus_test reads on every run.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/WeatherInput.h"
#include "FuzzSweep.h"
#include "FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::string f = fuzz_scratch("weather_read_fuzz") + "/";
        std::filesystem::create_directories(f);
        return f;
    }();
    const std::string failed = weather_input::input_check(folder, data, size);
    if (!failed.empty()) {
        std::fprintf(stderr, "weather_read_fuzz: %s\n", failed.c_str());
        __builtin_trap();
    }
    return 0;
}
