// Headers of the continuous and discrete values files.
#include "model/ValuesFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Disk.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "core/ValuesData.h"
#include "project/ProjectName.h"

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

int values_file_read(char* path, const char* kind, ValuesFileInfo* info, int depth) {
    values_file_info_clear(info);
    if (depth <= 0) return 0;
    ValuesData data;
    if (!path_named(path) ||
        values_data_read(project_data_path(path).c_str(), kind, depth >= 2 ? 2 : 1, &data, nullptr) != 0) {
        std::strcpy(path, "null");
        return 1;
    }
    if (depth >= 2) {
        info->names = static_cast<char(*)[VALUES_NAME_SIZE]>(
            mem_alloc_try((size_t)data.count * VALUES_NAME_SIZE, "cdvfN"));
        if (!info->names) {
            ERR_REPORT(SEV_ERROR, "Insufficient memory to allocate: ", "cdvfN");
            std::strcpy(path, "null");
            return 1;
        }
        for (int32_t i = 0; i < data.count; i++)
            std::snprintf(info->names[i], VALUES_NAME_SIZE, "%s", data.names[(size_t)i].c_str());
    }
    info->count = data.count;
    std::snprintf(info->description, VALUES_DESC_SIZE, "%s", data.description.c_str());
    info->start_day = data.start_day;
    info->end_day = data.end_day;
    return 0;
}

int values_file_read_kept(char* path, const char* kind, ValuesFileInfo* info) {
    values_file_info_clear(info);
    if (!path_named(path)) return 0;
    char kept[VALUES_PATH_KEPT];
    std::snprintf(kept, sizeof kept, "%s", path);
    const bool missing = !disk_exists(project_data_path(path).c_str());
    if (!missing && values_file_read(path, kind, info, 2) == 0) return 0;
    std::strcpy(path, kept);
    ERR_REPORT(SEV_WARNING, missing ? "Values file not found: " : "Values file could not be read: ", kept,
               "\n its name is kept in the project");
    return 1;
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
