// Headers of the continuous and discrete values files.
#include "model/ValuesFile.h"

#include <cstring>
#include <string>

#include "core/Error.h"
#include "core/Heap.h"
#include "core/Parse.h"
#include "core/Reader.h"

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

// The first line of the file, as it stands, for the report of a bad header.
static std::string values_file_first_line() {
    char line[512];
    reader_rewind();
    read_token(nullptr, -1, 0);
    if (!read_line(line, sizeof line)) return std::string();
    return line;
}

static int values_file_fail(char* path, ValuesFileInfo* info, bool opened) {
    if (opened) reader_close();
    values_file_info_clear(info);
    std::strcpy(path, "null");
    return 1;
}

int values_file_read(char* path, const char* kind, ValuesFileInfo* info, int depth) {
    values_file_info_clear(info);
    if (depth <= 0) return 0;
    if (!path[0] || std::strcmp(path, "null") == 0) return values_file_fail(path, info, false);
    if (reader_open(path, 0, __FILE__, __LINE__) != 0) return values_file_fail(path, info, false);

    char type[256], program[256], version[256];
    bool good = read_token(type, 1, sizeof type) != nullptr;
    good = read_token(program, 0, sizeof program) != nullptr && good;
    good = read_token(version, 0, sizeof version) != nullptr && good;
    good = good && std::strcmp(type, values_file_type_word(kind)) == 0 &&
           std::strcmp(program, "VorodiD") == 0 && std::strcmp(version, "2.1") == 0;
    if (!good) {
        std::string line = values_file_first_line();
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
    info->count = count;
    if (depth >= 2) {
        info->names =
            static_cast<char(*)[VALUES_NAME_SIZE]>(mem_alloc((size_t)count * VALUES_NAME_SIZE, "cdvfN"));
        for (int32_t i = 0; i < count; i++) read_token(info->names[i], 1, VALUES_NAME_SIZE);
    }
    reader_close();
    return 0;
}

int values_file_lacks_name(const ValuesFileInfo* info, const char* name) {
    if (!info->names) return 1;
    for (int32_t i = 0; i < info->count; i++)
        if (std::strcmp(info->names[i], name) == 0) return 0;
    return 1;
}
