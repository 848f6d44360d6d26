// libFuzzer target of the recent projects reader: each input is written as the data folder's
// "Projects.txt" and read as the start-up reads it. The list read is then written and read
// again: that must report no ERROR and give the same list (the target stops with a trap when
// it does not).
//
// Build as the project reader's target (see project_read_fuzz.cpp), then run:
//   mkdir -p build/fuzz/corpus_recent && cp tests/fixtures/fuzz/recent/* build/fuzz/corpus_recent/
//   build/fuzz/tests/fuzz/recent_read_fuzz -max_total_time=300 -max_len=8192 -timeout=10 \
//         -len_control=0 -dict=tests/fuzz/recent.dict build/fuzz/corpus_recent
// Add a crash input to tests/fixtures/fuzz/recent/, which ConfigCorpus_test reads on every run.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Recent.h"
#include "FuzzData.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "core/Reader.h"
#include "FuzzSweep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_data_folder_use("recent_read_fuzz");
    char path[STARTUP_PATH_SIZE];
    recent_projects_file_path(path);
    if (!fuzz_input_write(path, data, size)) return 0;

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
    if (fuzz_errors()) __builtin_trap();
    recent_projects_reset();
    read_recent_projects();
    if (fuzz_errors() || recent_project_count != count || std::memcmp(first, recent_projects, sizeof first) != 0)
        __builtin_trap();
    return 0;
}
