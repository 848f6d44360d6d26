// The words of vorodid_solver_bench's command line: the modes it runs, the room counts, the
// folder of its projects and whether it keeps them.
#pragma once
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct SolverBenchArgs {
    // The modes to run; no mode word: every one.
    bool floors = false, four = false, contaminants = false, whole = false, doors = false, memory = false,
         schedules = false, models = false, stack = false, pieces = false, splines = false, ducts = false,
         dampers = false, fed = false;
    std::vector<int> sizes;  // room counts; empty: each mode's own
    std::string dir = "bench-out";
    bool keep = false;
};

// Reads the words after the program's name into `a`: mode words add their mode, a positive whole
// number is a room count. "" when every word is taken, else why the line is refused.
inline std::string solver_bench_args(int argc, const char* const* argv, SolverBenchArgs* a) {
    *a = SolverBenchArgs{};
    const struct {
        const char* word;
        bool SolverBenchArgs::*mode;
    } modes[] = {{"floors", &SolverBenchArgs::floors},
                 {"four", &SolverBenchArgs::four},
                 {"contaminants", &SolverBenchArgs::contaminants},
                 {"whole", &SolverBenchArgs::whole},
                 {"doors", &SolverBenchArgs::doors},
                 {"memory", &SolverBenchArgs::memory},
                 {"schedules", &SolverBenchArgs::schedules},
                 {"models", &SolverBenchArgs::models},
                 {"stack", &SolverBenchArgs::stack},
                 {"pieces", &SolverBenchArgs::pieces},
                 {"splines", &SolverBenchArgs::splines},
                 {"ducts", &SolverBenchArgs::ducts},
                 {"dampers", &SolverBenchArgs::dampers},
                 {"fed", &SolverBenchArgs::fed}};
    bool any = false;
    for (int i = 1; i < argc; i++) {
        const char* w = argv[i];
        bool taken = false;
        for (const auto& m : modes)
            if (std::strcmp(w, m.word) == 0) {
                a->*m.mode = true;
                any = taken = true;
            }
        if (taken) continue;
        if (std::strcmp(w, "--keep") == 0) {
            a->keep = true;
            continue;
        }
        if (std::strcmp(w, "--dir") == 0) {
            if (i + 1 >= argc) return "--dir needs a folder";
            a->dir = argv[++i];
            continue;
        }
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(w, &end, 10);
        if (*w >= '0' && *w <= '9' && end && *end == '\0' && errno == 0 && n > 0 && n <= INT_MAX) {
            a->sizes.push_back((int)n);
            continue;
        }
        return std::string("unknown word \"") + w +
               "\": give modes (floors, four, contaminants, whole, doors, memory, schedules, models, stack, "
               "pieces, "
               "splines, ducts, dampers, fed), room counts, --dir DIR or --keep";
    }
    if (!any)
        a->floors = a->four = a->contaminants = a->whole = a->doors = a->memory = a->schedules = a->models =
            a->stack = a->pieces = a->splines = a->ducts = a->dampers = a->fed = true;
    return "";
}
