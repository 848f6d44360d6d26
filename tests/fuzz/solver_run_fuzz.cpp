// libFuzzer target of the solver: each input is written as a project file and, when it opens
// with no message and its run is short, run by the solver in-process (see SolverInput.h for
// what the run must give). The target stops with a trap, after printing why, when it does not.
//
// Build as the project target (see project_read_fuzz.cpp), then, seeded with the project
// corpus:
//   ninja -C build/fuzz solver_run_fuzz
//   mkdir -p build/fuzz/corpus-solver && cp tests/fixtures/fuzz/project/* \
//         tests/fixtures/fuzz/solver/* build/fuzz/corpus-solver/
//   build/fuzz/tests/fuzz/solver_run_fuzz -max_total_time=300 -max_len=65536 -timeout=30 \
//         -dict=tests/fuzz/project.dict build/fuzz/corpus-solver
// A crash leaves crash-<hash>; add it to tests/fixtures/fuzz/solver/ so that the solver tests
// run it on every test run.
#include <unistd.h>

#include <cstdlib>

#include "fuzz/SolverInput.h"
#include "FuzzData.h"

namespace {
long inputs = 0, runs = 0;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::string f = fuzz_scratch("solver_run_fuzz") + "/";
        std::filesystem::create_directories(f);
        std::atexit([] {
            std::fprintf(stderr, "solver_run_fuzz: the solver ran %ld of %ld inputs\n", runs, inputs);
        });
        return f;
    }();
    bool ran = false;
    const std::string failed = solver_input::input_check(folder, data, size, &ran);
    inputs++;
    runs += ran;
    if (!failed.empty()) {
        std::fprintf(stderr, "solver_run_fuzz: %s\n", failed.c_str());
        __builtin_trap();
    }
    return 0;
}
