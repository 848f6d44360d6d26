// While alive, the streams of whole-file replacements fail their writes, as on a full disk:
// every one, or only those of the file whose name ends as given ("house.rst").
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Disk.h"
#include "core/FileReplace.h"

struct WritesFail {
    static FILE* open(const char* scratch, const char* mode) {
        const std::string name = std::string(scratch).substr(0, std::strlen(scratch) - 4);  // less ".tmp"
        if (!ending().empty() &&
            (name.size() < ending().size() || name.compare(name.size() - ending().size(), ending().size(), ending()) != 0))
            return disk_scratch_open(scratch, mode);
#ifdef _WIN32
        // A stream open for reading only: every write fails.
        FILE* f = std::fopen(scratch, mode);
        if (f) std::fclose(f);
        return std::fopen(scratch, "r");
#else
        (void)scratch;
        return std::fopen("/dev/full", mode);
#endif
    }
    explicit WritesFail(const std::string& only = "") {
        ending() = only;
        file_replace_open_hook = open;
    }
    ~WritesFail() {
        file_replace_open_hook = nullptr;
        ending().clear();
    }
    WritesFail(const WritesFail&) = delete;
    WritesFail& operator=(const WritesFail&) = delete;

private:
    static std::string& ending() {
        static std::string s;
        return s;
    }
};
