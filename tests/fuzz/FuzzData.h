// What the data-folder fuzz targets share: a scratch data folder of their own and the input
// written as the file under test.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/Startup.h"
#include "core/Error.h"

// The name of this process's scratch file or folder `name`: below the folder for temporary files
// (TMPDIR, else /tmp), where scripts/fuzz-run.sh names a folder in memory when it can.
inline std::string fuzz_scratch(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string((long)getpid()))).string();
}

// Makes a scratch folder of this process the data folder (reports go to the log only, and
// there is no log).
inline void fuzz_data_folder_use(const char* target) {
    static const std::string folder = [target] {
        std::string f = fuzz_scratch(target) + "/";
        std::filesystem::create_directories(f);
        return f;
    }();
    error_mode = 0;
    data_drive[0] = '\0';
    std::snprintf(data_dir, sizeof data_dir, "%s", folder.c_str());
}

// Writes the input as the file at path; false when it cannot be written.
inline bool fuzz_input_write(const char* path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return true;
}

inline int fuzz_errors() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, ""); }
