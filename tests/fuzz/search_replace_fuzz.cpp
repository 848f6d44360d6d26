// libFuzzer target of Find, Find & Replace and the Options sheet's grid: each input drives the
// calls their windows make on the sample house with a source/sink element, a Darcy-Colebrook
// duct, an air-handling system and an occupant (tests/fixtures/property/replace.prj), with values
// a user can type; see SearchInput.h for what must hold afterwards. The target stops with a trap, after printing why, when it does not.
//
// Build as the project target (see project_read_fuzz.cpp), then:
//   ninja -C build/fuzz search_replace_fuzz
//   mkdir -p build/fuzz/corpus-search && cp tests/fixtures/fuzz/search/* build/fuzz/corpus-search/
//   build/fuzz/tests/fuzz/search_replace_fuzz -max_total_time=300 -max_len=512 -timeout=10 \
//         -dict=tests/fuzz/search.dict build/fuzz/corpus-search
// A crash leaves crash-<hash>; add it to tests/fixtures/fuzz/search/ so that the model tests
// replay it on every run.
#include <unistd.h>

#include <filesystem>

#include "fuzz/SearchInput.h"
#include "FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::string f = fuzz_scratch("search_replace_fuzz") + "/";
        std::filesystem::create_directories(f);
        std::filesystem::copy_file(VORODID_FUZZ_FIXTURES "/../property/replace.prj", f + "start.prj",
                                   std::filesystem::copy_options::overwrite_existing);
        error_mode = 2;
        message_box_set_unattended(true);
        return f;
    }();
    const std::string failed = search_input::input_check(folder, data, size);
    if (!failed.empty()) {
        std::fprintf(stderr, "search_replace_fuzz: %s\n", failed.c_str());
        __builtin_trap();
    }
    return 0;
}
