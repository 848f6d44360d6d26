// While alive, the streams of whole-file replacements fail their writes, as on a full disk.
#pragma once
#include <cstdio>

#include "core/FileReplace.h"

struct WritesFail {
    static FILE* open(const char* scratch, const char* mode) {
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
    WritesFail() { file_replace_open_hook = open; }
    ~WritesFail() { file_replace_open_hook = nullptr; }
    WritesFail(const WritesFail&) = delete;
    WritesFail& operator=(const WritesFail&) = delete;
};
