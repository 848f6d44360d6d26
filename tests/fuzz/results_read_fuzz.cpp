// libFuzzer target of the results-file reader: the fixed project tests/fixtures/fuzz/results.prj
// is opened once in a scratch folder, and each input is written beside it as its results file,
// checked (mode 0), opened for Results Mode (mode 1) and, when it opens, read day by day and
// step by step with every record reader. A refused file must have said why (a box or a
// counted error) unless it is too short to hold a header, and nothing may end the program; the
// target stops with a trap, after printing why, when either fails.
//
// Build as the project target (see project_read_fuzz.cpp), then:
//   ninja -C build/fuzz results_read_fuzz
//   mkdir -p build/fuzz/corpus-sim && cp tests/fixtures/fuzz/sim/* build/fuzz/corpus-sim/
//   build/fuzz/tests/fuzz/results_read_fuzz -max_total_time=300 -max_len=65536 -timeout=10 \
//         -dict=tests/fuzz/sim.dict build/fuzz/corpus-sim
// The seeds are files our solver wrote for that project over a few periods and saved kinds.
// A crash leaves crash-<hash>; add it to tests/fixtures/fuzz/sim/ so that the results tests
// read it on every run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz/ResultsInput.h"
#include "FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::string f = fuzz_scratch("results_read_fuzz") + "/";
        std::filesystem::create_directories(f);
        std::filesystem::copy_file(VORODID_FUZZ_FIXTURES "/results.prj", f + "house.prj",
                                   std::filesystem::copy_options::overwrite_existing);
        error_mode = 2;
        message_box_set_unattended(true);
        const std::string opened = results_input::project_open(f);
        if (!opened.empty()) {
            std::fprintf(stderr, "results_read_fuzz: %s\n", opened.c_str());
            __builtin_trap();
        }
        // The model stays open for the whole run.
        std::atexit([] { project_free_all(); });
        return f;
    }();
    const std::string failed = results_input::input_check(folder, data, size);
    if (!failed.empty()) {
        std::fprintf(stderr, "results_read_fuzz: %s\n", failed.c_str());
        for (const ShownBox& box : message_box_history())
            std::fprintf(stderr, "%s:%s\n", box.caption.c_str(), box.text.c_str());
        __builtin_trap();
    }
    return 0;
}
