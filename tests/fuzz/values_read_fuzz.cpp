// libFuzzer target of the values file reader: each input is written to a scratch file and read
// as a CVF and as a DVF at depth 1 and 2, as the project and the selection dialogs read it, and
// streamed at depth 2. All must accept or refuse it alike, with the same count; an accepted file
// at depth 2 has its names, a refused one leaves the path "null"; the reader is closed
// afterwards; the solver's reading with the records takes only files whose header the editor
// takes, with records in time order, alike from memory and streamed (the target stops with a
// trap when any of this fails).
//
// Build as the project reader's target (see project_read_fuzz.cpp), then run:
//   mkdir -p build/fuzz/corpus_values && cp tests/fixtures/fuzz/values/* build/fuzz/corpus_values/
//   build/fuzz/tests/fuzz/values_read_fuzz -max_total_time=300 -max_len=4096 -timeout=10 \
//         -len_control=0 -dict=tests/fuzz/values.dict build/fuzz/corpus_values
// Add a crash input to tests/fixtures/fuzz/values/, which ValuesCorpus_test reads on every run.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Error.h"
#include "core/Reader.h"
#include "core/ValuesData.h"
#include "model/ValuesFile.h"
#include "FuzzSweep.h"
#include "FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = fuzz_scratch("values_read_fuzz") + ".cvf";
    error_mode = 0;  // reports go to the log only, and there is no log
    FILE* f = std::fopen(input.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    reader_reset();
    for (const char* kind : {"CVF", "DVF"}) {
        ValuesFileInfo info = {0, nullptr, "", 1, 1};
        char path[512];
        std::snprintf(path, sizeof path, "%s", input.c_str());
        const int shallow = values_file_read(path, kind, &info, 1);
        const int32_t count = info.count;
        if (info.names || (shallow != 0 && std::strcmp(path, "null") != 0)) __builtin_trap();
        std::snprintf(path, sizeof path, "%s", input.c_str());
        const int deep = values_file_read(path, kind, &info, 2);
        if (deep != shallow || info.count != count) __builtin_trap();
        if (deep == 0 && (count < 1 || !info.names)) __builtin_trap();
        if (deep != 0 && (count != 0 || info.names || std::strcmp(path, "null") != 0)) __builtin_trap();
        if (nxtreadbuf || fg_unxt) __builtin_trap();
        // Streamed as when memory is short: the same header.
        ValuesFileInfo streamed = {0, nullptr, "", 1, 1};
        std::snprintf(path, sizeof path, "%s", input.c_str());
        reader_stream_only = 1;
        const int again = values_file_read(path, kind, &streamed, 2);
        reader_stream_only = 0;
        if (again != deep || streamed.count != info.count || streamed.start_day != info.start_day ||
            streamed.end_day != info.end_day || std::strcmp(streamed.description, info.description) != 0)
            __builtin_trap();
        for (int32_t i = 0; i < info.count; i++)
            if (std::strcmp(streamed.names[i], info.names[i]) != 0) __builtin_trap();
        values_file_info_clear(&streamed);
        values_file_info_clear(&info);
        // The solver's reading with the records, from memory and streamed: the same data; a file
        // with records is one whose header the editor takes.
        ValuesData data[2];
        for (int s = 0; s < 2; s++) {
            reader_stream_only = s;
            const int r = values_data_read(input.c_str(), kind, 3, &data[s], nullptr);
            if (r == 0 && (deep != 0 || data[s].keys.empty() || data[s].rows.size() != data[s].keys.size()))
                __builtin_trap();
            for (size_t k = 1; r == 0 && k < data[s].keys.size(); k++)
                if (!(data[s].keys[k] > data[s].keys[k - 1])) __builtin_trap();
        }
        reader_stream_only = 0;
        if (data[0].keys != data[1].keys || data[0].rows != data[1].rows || data[0].names != data[1].names)
            __builtin_trap();
    }
    return 0;
}
