// libFuzzer target of the project reader: each input is written to a scratch file and opened
// as the Open command opens a project (read, and on failure a clean new project). A project
// that reads is saved as the Save command saves it, and what was saved must open again with
// no message at all: no ERROR counted and no box shown (the target stops with a trap when it
// does not). Then all project memory is released again.
//
// Build (clang, native tree; the test programs are not needed):
//   cmake -S . -B build/fuzz -G Ninja -DVORODID_TREE=native -DVORODID_FUZZ=ON -DVORODID_TESTS=OFF \
//         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
//   ninja -C build/fuzz project_read_fuzz
// Run, with the seed corpus copied into a working corpus folder that the fuzzer may grow:
//   mkdir -p build/fuzz/corpus && cp tests/fixtures/fuzz/project/* build/fuzz/corpus/
//   build/fuzz/tests/fuzz/project_read_fuzz -max_total_time=300 -max_len=65536 -timeout=10 \
//         -dict=tests/fuzz/project.dict build/fuzz/corpus
// A crash leaves its input as crash-<hash> in the current folder; add it to
// tests/fixtures/fuzz/project/ so that FuzzCorpus_test reads it on every test run.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "project/PrjSave.h"
#include "project/Prjinout.h"

namespace {

std::string scratch(const char* what) {
    return "/tmp/project_read_fuzz_" + std::to_string((long)getpid()) + what;
}

// Stops the run, after showing why and the boxes the reopen showed.
[[noreturn]] void reopen_failed(const char* why) {
    std::fprintf(stderr, "saved project: %s\n", why);
    for (const ShownBox& box : message_box_history())
        std::fprintf(stderr, "%s:%s\n", box.caption.c_str(), box.text.c_str());
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = scratch(".prj");
    static const std::string backup = scratch(".bkp");
    static const std::string temp = scratch(".tmp");
    static const std::string saved = scratch("_saved.prj");
    // Reports go to the message box, which records them and answers with its first button.
    error_mode = 2;
    message_box_set_unattended(true);
    message_box_reset();
    FILE* f = std::fopen(input.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    reader_reset();
    std::snprintf(project_path, sizeof project_path, "%s", input.c_str());
    std::snprintf(project_backup_path, sizeof project_backup_path, "%s", backup.c_str());
    std::snprintf(project_temp_path, sizeof project_temp_path, "%s", temp.c_str());
    project_new_model();
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    if (project_open_model() == 1) {
        std::snprintf(project_path, sizeof project_path, "%s", saved.c_str());
        if (project_pack_and_save() == 0) {
            project_new_model();
            std::snprintf(project_path, sizeof project_path, "%s", saved.c_str());
            message_box_reset();
            error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
            if (project_open_model() != 1) reopen_failed("does not open");
            if (error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0)
                reopen_failed("opens with an ERROR");
            if (!message_box_history().empty()) reopen_failed("opens with a message");
        }
    }
    project_free_all();
    return 0;
}
