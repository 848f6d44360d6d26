// libFuzzer target of the library reader and its conversion steps: the first byte of an input
// picks the kind (0..5), the rest is the library file; see LibraryInput.h for what must hold.
// The target stops with a trap, after printing why, when it does not.
//
// Build as the project target (see project_read_fuzz.cpp), then:
//   ninja -C build/fuzz library_read_fuzz
//   mkdir -p build/fuzz/corpus-library && cp tests/fixtures/fuzz/library/* build/fuzz/corpus-library/
//   build/fuzz/tests/fuzz/library_read_fuzz -max_total_time=300 -max_len=8192 -timeout=10 \
//         -len_control=0 -dict=tests/fuzz/library.dict build/fuzz/corpus-library
// A crash leaves crash-<hash>; add it to tests/fixtures/fuzz/library/ so that LibraryCorpus_test
// replays it on every run.
#include <unistd.h>

#include <filesystem>

#include "fuzz/LibraryInput.h"
#include "FuzzSweep.h"
#include "FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::string f = fuzz_scratch("library_read_fuzz") + "/";
        std::filesystem::create_directories(f);
        error_mode = 0;  // reports go to the log only, and there is no log
        return f;
    }();
    const std::string failed = library_input::input_check(folder, data, size);
    if (!failed.empty()) {
        std::fprintf(stderr, "library_read_fuzz: %s\n", failed.c_str());
        __builtin_trap();
    }
    return 0;
}
