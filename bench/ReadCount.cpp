// Reads one file as a case of bench/compare-reads.sh names it, for an instruction count of the
// read alone (callgrind --toggle-collect=counted_read) and the process's peak memory:
//
//   read-count read FILE.prj        the project read as the solver reads it
//   read-count open FILE.prj        the editor's open of the project
//   read-count library KIND FILE    a library file of the kind (0..5) read into the library lists
//
// It builds against the sources of any tree (old commits included) with the calls they all have;
// it prints "ok" and the peak memory in kB, or "failed" and ends with 1.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "library/Library.h"
#include "project/PrjRead.h"
#include "project/Prjinout.h"
#include "project/ProjectName.h"
#include "zaroredaz/Layers.h"

namespace {

int mode_read(const char* path) {
    project_new_model();
    std::snprintf(project_backup_path, sizeof project_backup_path, "%s", path);
    return project_read(path, nullptr) == 0 && error_report(ERR_COUNT_READ, "", 0, "") == 0;
}

int mode_open(const char* path) {
    sketch_arrays_alloc();
    project_new_model();
    std::snprintf(project_path, sizeof project_path, "%s", path);
    return project_open_model() == 1 && error_report(ERR_COUNT_READ, "", 0, "") == 0;
}

int mode_library(int kind, const char* path) {
    library_lists_start();
    char file[LIBRARY_PATH_SIZE], description[LIBRARY_DESC_SIZE];
    std::snprintf(file, sizeof file, "%s", path);
    return library_file_read(file, description, kind) == 1 && error_report(ERR_COUNT_READ, "", 0, "") == 0;
}

// The process's peak resident memory in kB.
long peak_kb() {
    struct rusage ru;
    return getrusage(RUSAGE_SELF, &ru) == 0 ? ru.ru_maxrss : 0;
}

}  // namespace

// The part counted: everything the read costs, from a model of nothing.
extern "C" __attribute__((noinline)) int counted_read(int argc, char** argv) {
    const std::string mode = argv[1];
    if (mode == "read" && argc == 3) return mode_read(argv[2]);
    if (mode == "open" && argc == 3) return mode_open(argv[2]);
    if (mode == "library" && argc == 4) return mode_library(std::atoi(argv[2]), argv[3]);
    return -1;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s read|open FILE.prj | library KIND FILE\n", argv[0]);
        return 2;
    }
    message_box_set_unattended(true);
    log_file = std::fopen("/dev/null", "w");
    // Files of this count's own: counts run side by side never share a converted copy.
    const std::string own = "/tmp/read-count." + std::to_string(getpid()) + ".";
    std::snprintf(project_temp_path, sizeof project_temp_path, "%sPROJECT.TMP", own.c_str());
    std::snprintf(project_backup_path, sizeof project_backup_path, "%sPROJECT.BKP", own.c_str());
    std::snprintf(library_backup_path, sizeof library_backup_path, "%sLIBRARY.BKP", own.c_str());
    const int good = counted_read(argc, argv);
    for (const char* name : {"PROJECT.TMP", "PROJECT.BKP", "LIBRARY.BKP"}) std::remove((own + name).c_str());
    if (good < 0) {
        std::fprintf(stderr, "usage: %s read|open FILE.prj | library KIND FILE\n", argv[0]);
        return 2;
    }
    std::printf("%s %ld\n", good ? "ok" : "failed", peak_kb());
    return good ? 0 : 1;
}
