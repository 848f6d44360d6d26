// libFuzzer target of the recent projects reader: each input is written as the data folder's
// "Projects.txt" and read as the start-up reads it. The list read is then written and read
// again: that must report no ERROR and give the same list (the target stops with a trap when
// it does not).
//
// Build as the project reader's target (see project_read_fuzz.cpp), then run:
//   mkdir -p build/fuzz/corpus_recent && cp tests/fixtures/fuzz/recent/* build/fuzz/corpus_recent/
//   build/fuzz/tests/fuzz/recent_read_fuzz -max_total_time=300 -max_len=8192 -timeout=10 \
//         build/fuzz/corpus_recent
// Add a crash input to tests/fixtures/fuzz/recent/, which ConfigCorpus_test reads on every run.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Recent.h"
#include "app/Startup.h"
#include "core/Error.h"
#include "core/Reader.h"

namespace {

int errors() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, ""); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::string f = "/tmp/recent_read_fuzz_" + std::to_string((long)getpid()) + "/";
        std::filesystem::create_directories(f);
        return f;
    }();
    error_mode = 0;  // reports go to the log only, and there is no log
    data_drive[0] = '\0';
    std::snprintf(data_dir, sizeof data_dir, "%s", folder.c_str());
    char path[STARTUP_PATH_SIZE];
    recent_projects_file_path(path);
    FILE* f = std::fopen(path, "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    reader_reset();
    recent_projects_reset();
    read_recent_projects();
    if (recent_project_count < 0 || recent_project_count > RECENT_PROJECT_MAX) __builtin_trap();
    static char first[RECENT_PROJECT_MAX][RECENT_PATH_SIZE];
    std::memcpy(first, recent_projects, sizeof first);
    const int16_t count = recent_project_count;
    RecentMenuItem items[RECENT_PROJECT_MAX];
    recent_projects_menu_items(items, nullptr, nullptr);

    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    write_recent_projects();
    if (errors()) __builtin_trap();
    recent_projects_reset();
    read_recent_projects();
    if (errors() || recent_project_count != count || std::memcmp(first, recent_projects, sizeof first) != 0)
        __builtin_trap();
    return 0;
}
