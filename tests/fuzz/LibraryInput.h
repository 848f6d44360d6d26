// What the library fuzz target and its corpus test share: the first byte of an input picks the
// library kind (0..5), the rest is the file, read as the Data and Library Manager reads it. A
// file that reads is saved; the saved file must read again with no error and save to the same
// text. Every read must end, and no scratch text may grow beyond a bound of the input's size.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/Startup.h"
#include "core/Error.h"
#include "core/Reader.h"
#include "library/LibConvert.h"
#include "library/Library.h"
#include "project/Prjinout.h"

namespace library_input {

inline std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline long size_of(const char* path) {
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : (long)n;
}

// Reads the library at file as kind into fresh library lists (description: LIBRARY_DESC_SIZE);
// 1 read with no error counted.
inline int read_clean(const std::string& file, int kind, char* description) {
    char path[LIBRARY_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", file.c_str());
    library_lists_start();
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    const int read = library_file_read(path, description, kind);
    return read == 1 && error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") == 0 ? 1 : 0;
}

// Checks one input in folder (which ends with a separator); "" when all held, else what did not.
inline std::string input_check(const std::string& folder, const uint8_t* data, size_t size) {
    if (size == 0) return "";
    const int kind = data[0] % LIBRARY_KIND_COUNT;
    const std::string input = folder + "input.lib", saved = folder + "saved.lib", again = folder + "again.lib";
    {
        std::ofstream out(input, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 1), (std::streamsize)(size - 1));
    }
    std::snprintf(project_temp_path, sizeof project_temp_path, "%s", (folder + "PROJECT.TMP").c_str());
    std::snprintf(library_backup_path, sizeof library_backup_path, "%s", (folder + "LIBRARY.BKP").c_str());
    std::remove(project_temp_path);
    reader_reset();
    library_convert_install();
    std::string failed;
    char description[LIBRARY_DESC_SIZE];
    const int read = read_clean(input, kind, description);
    if (reader_is_open()) failed = "the reader was left open";
    if (size_of(project_temp_path) > 4 * (long)size + 4096) failed = "the scratch file grew beyond the input";
    if (failed.empty() && read == 1) {
        error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
        char again_description[LIBRARY_DESC_SIZE];
        if (library_file_write(saved.c_str(), description, kind) != 1) {
            failed = "a library that read does not save";
        } else if (!read_clean(saved, kind, again_description)) {
            failed = "the saved library does not read again";
        } else if (library_file_write(again.c_str(), description, kind) != 1) {
            failed = "the saved library does not save again";
        } else if (text_of(again) != text_of(saved)) {
            failed = "the second save differs from the first";
        }
    }
    library_lists_free();
    reader_reset();
    return failed;
}

}  // namespace library_input
