// libFuzzer target of the project reader: each input is written to a scratch file and opened
// as the Open command opens a project (read, and on failure a clean new project). A project
// that reads is saved as the Save command saves it; what was saved must open again with no
// message at all (no ERROR counted and no box shown) and save again. A project that opened
// with no message must save as well. The target stops with a trap, after printing why and the
// boxes shown, when any of this fails. Then all project memory is released again.
//
// Build (clang, native tree; the test programs are not needed):
//   cmake -S . -B build/fuzz -G Ninja -DVORODID_TREE=native -DVORODID_FUZZ=ON -DVORODID_TESTS=OFF \
//         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
//   ninja -C build/fuzz project_read_fuzz
// Run, with the seed corpus copied into a working corpus folder that the fuzzer may grow:
//   mkdir -p build/fuzz/corpus && cp tests/fixtures/fuzz/project/* build/fuzz/corpus/
//   build/fuzz/tests/fuzz/project_read_fuzz -max_total_time=300 -max_len=65536 -timeout=10 \
//         -len_control=0 -dict=tests/fuzz/project.dict build/fuzz/corpus
// A crash leaves its input as crash-<hash> in the current folder; add it to
// tests/fixtures/fuzz/project/ so that FuzzCorpus_test reads it on every test run.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "project/PrjSave.h"
#include "project/Prjinout.h"
#include "FuzzSweep.h"
#include "FuzzData.h"

namespace {

std::string scratch(const char* what) {
    return fuzz_scratch("project_read_fuzz") + what;
}

// Stops the run, after showing why and the boxes shown since the last open.
[[noreturn]] void target_failed(const char* why) {
    std::fprintf(stderr, "project_read_fuzz: %s\n", why);
    for (const ShownBox& box : message_box_history())
        std::fprintf(stderr, "%s:%s\n", box.caption.c_str(), box.text.c_str());
    __builtin_trap();
}

// Opens the project file as the Open command does: -1 refused, 0 opened with a message, 1
// opened with none.
int open_as(const std::string& path) {
    std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
    message_box_reset();
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    if (project_open_model() != 1) return -1;
    return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") == 0 && message_box_history().empty();
}

// Packs and saves the open project as `path`; 0 saved.
int save_as(const std::string& path) {
    std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
    return project_pack_and_save();
}

// True when the open counted no ERROR and showed only WARNINGs that the first open showed.
bool warned_as_before(const std::vector<std::string>& kept) {
    if (error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0) return false;
    for (const ShownBox& box : message_box_history())
        if (box.caption != "WARNING" || std::find(kept.begin(), kept.end(), box.text) == kept.end()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = scratch(".prj");
    static const std::string backup = scratch(".bkp");
    static const std::string temp = scratch(".tmp");
    static const std::string saved = scratch("_saved.prj");
    static const std::string again = scratch("_again.prj");
    // Reports go to the message box, which records them and answers with its first button.
    error_mode = 2;
    message_box_set_unattended(true);
    FILE* f = std::fopen(input.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    reader_reset();
    std::snprintf(project_backup_path, sizeof project_backup_path, "%s", backup.c_str());
    std::snprintf(project_temp_path, sizeof project_temp_path, "%s", temp.c_str());
    project_new_model();
    const int opened = open_as(input);
    // Values kept with a WARNING (outside the dialogs' ranges) are saved as read, so their
    // WARNINGs come again; nothing else may.
    std::vector<std::string> kept;
    for (const ShownBox& box : message_box_history())
        if (box.caption == "WARNING") kept.push_back(box.text);
    if (opened >= 0) {
        if (save_as(saved) != 0) {
            if (opened == 1) target_failed("a project that opened with no message does not save");
        } else {
            project_new_model();
            if (open_as(saved) != 1 && !warned_as_before(kept))
                target_failed("the saved project does not open with no message");
            if (save_as(again) != 0) target_failed("the saved project does not save again");
        }
    }
    project_free_all();
    return 0;
}
