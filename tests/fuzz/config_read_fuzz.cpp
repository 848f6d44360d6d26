// libFuzzer target of the configuration reader: each input is written as the data folder's
// "Zefrin.cfg" and read as the start-up reads it, from memory and streamed. The settings read
// are then written and read again: that must report no ERROR and give the same settings (the
// target stops with a trap when it does not).
//
// Build as the project reader's target (see project_read_fuzz.cpp), then run:
//   mkdir -p build/fuzz/corpus_config && cp tests/fixtures/fuzz/config/* build/fuzz/corpus_config/
//   build/fuzz/tests/fuzz/config_read_fuzz -max_total_time=300 -max_len=8192 -timeout=10 \
//         -len_control=0 -dict=tests/fuzz/config.dict build/fuzz/corpus_config
// Add a crash input to tests/fixtures/fuzz/config/, which ConfigCorpus_test reads on every run.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "shell/Config.h"
#include "FuzzData.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "core/Reader.h"
#include "model/ModelList.h"
#include "zaroredaz/Glyphs.h"
#include "core/Palette.h"
#include "FuzzSweep.h"

namespace {

struct Settings {
    int32_t sizes[7];
    int32_t size_count;
    int16_t units, flow_units, temperature_unit;
    float temperature;
    char converter[CONVERTER_PATH_SIZE];
    int16_t jump, floating, zones, ducts, maximize, steps;
    uint8_t palette, lines;
    uint16_t colors[PALETTE_KIND_COUNT][PALETTE_COUNT];
};

Settings settings_now() {
    Settings s;
    std::memset(&s, 0, sizeof s);
    std::memcpy(s.sizes, cell_sizes, sizeof s.sizes);
    s.size_count = cell_size_count;
    s.units = default_units;
    s.flow_units = default_flow_units;
    s.temperature_unit = temperature_unit;
    s.temperature = default_temperature;
    std::memcpy(s.converter, converter_path, sizeof s.converter);
    s.jump = cell_jump;
    s.floating = floating_status_on;
    s.zones = zone_coloring;
    s.ducts = duct_coloring;
    s.maximize = maximize_at_start;
    s.steps = results_step_count;
    s.palette = selected_palette;
    s.lines = result_lines;
    std::memcpy(s.colors, palette_colors, sizeof s.colors);
    return s;
}

bool settings_same(const Settings& a, const Settings& b) {
    return std::memcmp(a.sizes, b.sizes, sizeof a.sizes) == 0 && a.size_count == b.size_count &&
           a.units == b.units && a.flow_units == b.flow_units && a.temperature_unit == b.temperature_unit &&
           std::fabs(a.temperature - b.temperature) < 1e-3f && std::strcmp(a.converter, b.converter) == 0 &&
           a.jump == b.jump && a.floating == b.floating && a.zones == b.zones && a.ducts == b.ducts &&
           a.maximize == b.maximize && a.steps == b.steps && a.palette == b.palette && a.lines == b.lines &&
           std::memcmp(a.colors, b.colors, sizeof a.colors) == 0;
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_data_folder_use("config_read_fuzz");
    char path[STARTUP_PATH_SIZE];
    config_file_path(path);
    if (!fuzz_input_write(path, data, size)) return 0;

    reader_reset();
    config_reset();
    read_config_file();
    const Settings first = settings_now();
    // Streamed as when memory is short: the same settings.
    config_reset();
    reader_stream_only = 1;
    read_config_file();
    reader_stream_only = 0;
    if (!settings_same(first, settings_now())) __builtin_trap();
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    write_config_file();
    if (fuzz_errors()) __builtin_trap();
    config_reset();
    read_config_file();
    if (fuzz_errors() || !settings_same(first, settings_now())) __builtin_trap();
    return 0;
}
