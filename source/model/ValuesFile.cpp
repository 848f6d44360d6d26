// Headers of the continuous and discrete values files.
#include "model/ValuesFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/Error.h"
#include "core/Heap.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Utils.h"

ValuesFileInfo cvf_info = {0, nullptr, "", 1, 1};
ValuesFileInfo dvf_info = {0, nullptr, "", 1, 1};

void values_file_info_clear(ValuesFileInfo* info) {
    if (info->names) mem_free(info->names, (size_t)info->count * VALUES_NAME_SIZE, "cdvfN");
    info->names = nullptr;
    info->count = 0;
    info->description[0] = '\0';
    info->start_day = 1;
    info->end_day = 1;
}

void values_files_reset() {
    values_file_info_clear(&cvf_info);
    values_file_info_clear(&dvf_info);
}

static const char* values_file_type_word(const char* kind) {
    return std::strcmp(kind, "DVF") == 0 ? "DiscreteValuesFile" : "ContinuousValuesFile";
}

// The first line of the file, as it stands, for the report of a bad header. Read apart from the
// token reader, which a "*" in the header has already closed.
static std::string values_file_first_line(const char* path) {
    std::string line;
    FILE* f = std::fopen(path, "rb");
    if (!f) return line;
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n' && line.size() < 511)
        if (c != '\r') line += (char)c;
    std::fclose(f);
    return line;
}

static int values_file_fail(char* path, ValuesFileInfo* info, bool opened) {
    if (opened) reader_close();
    values_file_info_clear(info);
    std::strcpy(path, "null");
    return 1;
}

// A count of names that the file does not hold: ERROR, and the file is refused.
static int values_file_short(char* path, ValuesFileInfo* info, int32_t count) {
    ERR_REPORT(SEV_ERROR, "File has fewer named values than its count: ", fmt_long(count));
    return values_file_fail(path, info, true);
}

int values_file_read(char* path, const char* kind, ValuesFileInfo* info, int depth) {
    values_file_info_clear(info);
    if (depth <= 0) return 0;
    if (!path_named(path)) return values_file_fail(path, info, false);
    if (reader_open(path, 0, __FILE__, __LINE__) != 0) return values_file_fail(path, info, false);

    char type[256], program[256], version[256];
    bool good = read_token(type, 1, sizeof type) != nullptr;
    good = read_token(program, 0, sizeof program) != nullptr && good;
    good = read_token(version, 0, sizeof version) != nullptr && good;
    good = good && std::strcmp(type, values_file_type_word(kind)) == 0 &&
           std::strcmp(program, "VorodiD") == 0 && std::strcmp(version, "2.1") == 0;
    if (!good) {
        std::string line = values_file_first_line(path);
        error_report(SEV_WARNING, __FILE__, __LINE__, "Bad ", kind, ": ", path, "");
        error_report(SEV_ERROR, __FILE__, __LINE__, "Invalid header data: ", line.c_str(), "");
        return values_file_fail(path, info, true);
    }

    char description[VALUES_DESC_SIZE + 1];
    if (read_token(description, 3, sizeof description))
        std::strncpy(info->description, description, VALUES_DESC_SIZE - 1);
    info->description[VALUES_DESC_SIZE - 1] = '\0';
    info->start_day = read_date_mmdd(0);
    info->end_day = read_date_mmdd(0);
    int32_t count = read_int(1);
    if (count < 1) {
        ERR_REPORT(SEV_ERROR, "File must have at least one named value");
        return values_file_fail(path, info, true);
    }
    // Each name takes a line: a count the rest of the file cannot hold is refused before any
    // memory is taken for it.
    std::error_code ec;
    uintmax_t file_size = std::filesystem::file_size(path, ec);
    int64_t rest = ec ? 0 : (int64_t)file_size - reader_tell();
    if ((int64_t)count > (rest + 1) / 2) return values_file_short(path, info, count);
    if (depth >= 2) {
        if ((uint64_t)count <= SIZE_MAX / VALUES_NAME_SIZE)
            info->names = static_cast<char(*)[VALUES_NAME_SIZE]>(
                mem_alloc_try((size_t)count * VALUES_NAME_SIZE, "cdvfN"));
        if (!info->names) {
            ERR_REPORT(SEV_ERROR, "Insufficient memory to allocate: ", "cdvfN");
            return values_file_fail(path, info, true);
        }
        info->count = count;
    }
    char skipped[VALUES_NAME_SIZE];
    for (int32_t i = 0; i < count; i++) {
        char* name = info->names ? info->names[i] : skipped;
        int errors = error_report(ERR_COUNT_READ, __FILE__, __LINE__, "");
        // A name too long is reported by the reader and stays empty; the end of the data is not.
        if (!read_token(name, 1, VALUES_NAME_SIZE) &&
            error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") == errors)
            return values_file_short(path, info, count);
    }
    info->count = count;
    reader_close();
    return 0;
}

int values_file_lacks_name(const ValuesFileInfo* info, const char* name) {
    if (!info->names) return 1;
    for (int32_t i = 0; i < info->count; i++)
        if (std::strcmp(info->names[i], name) == 0) return 0;
    return 1;
}

int values_file_name_valid(const char* path, int size) {
    const size_t n = std::strlen(path);
    if (n == 0 || (int64_t)n >= size) return 0;
    if (path[0] == ' ' || path[0] == '!' || path[n - 1] == ' ' || path[n - 1] == '\t') return 0;
    for (size_t i = 0; i < n; i++) {
        const unsigned char c = (unsigned char)path[i];
        if (c < 32 || c == 127) return 0;
        if (c == '!' && (path[i - 1] == ' ' || path[i - 1] == ',')) return 0;
    }
    return 1;
}
