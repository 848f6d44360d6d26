// libFuzzer target of the solver's numerics: the first byte of an input picks one of the
// solver corpus's house projects (tests/fixtures/fuzz/solver/house_*.prj), the rest replaces
// some of its reals (see project_with_values in SolverInput.h), and the project is run as
// solver_run_fuzz runs its inputs. The structure stays intact, so most inputs reach the solver.
//
// Build as the project target (see project_read_fuzz.cpp), then:
//   ninja -C build/fuzz solver_values_fuzz
//   mkdir -p build/fuzz/corpus-values && cp tests/fixtures/fuzz/solver_values/* build/fuzz/corpus-values/
//   build/fuzz/tests/fuzz/solver_values_fuzz -max_total_time=300 -max_len=256 -timeout=30 \
//         -dict=tests/fuzz/solver_values.dict build/fuzz/corpus-values
// A crash leaves crash-<hash>; add it to tests/fixtures/fuzz/solver_values/ so that the solver
// tests replay it on every run.
#include <unistd.h>

#include <cstdlib>

#include "fuzz/SolverInput.h"
#include "FuzzData.h"

namespace {
long inputs = 0, runs = 0;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::string f = fuzz_scratch("solver_values_fuzz") + "/";
        std::filesystem::create_directories(f);
        std::atexit([] {
            std::fprintf(stderr, "solver_values_fuzz: the solver ran %ld of %ld inputs\n", runs, inputs);
        });
        return f;
    }();
    static const std::string bases[] = {
        solver_input::text_of(VORODID_FUZZ_FIXTURES "/solver/house_steady.prj"),
        solver_input::text_of(VORODID_FUZZ_FIXTURES "/solver/house_transient.prj"),
        solver_input::text_of(VORODID_FUZZ_FIXTURES "/solver/house_cyclic.prj")};
    if (size < 1) return 0;
    const std::string project = solver_input::project_with_values(bases[data[0] % 3], data + 1, size - 1);
    bool ran = false;
    const std::string failed = solver_input::input_check(
        folder, reinterpret_cast<const uint8_t*>(project.data()), project.size(), &ran);
    inputs++;
    runs += ran;
    if (!failed.empty()) {
        std::fprintf(stderr, "solver_values_fuzz: %s\n", failed.c_str());
        __builtin_trap();
    }
    return 0;
}
