// What the section tests share: a section text opened in the token reader (as a file, so that
// the counts can be tested against the rest of the data), the text that writers produce, and
// the error count.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"
#include "core/Error.h"
#include "core/Reader.h"

struct SectionText {
    TempDir dir;

    void open_text(const std::string& text) {
        std::string path = dir.file("section.txt");
        write_text_file(path, text);
        ASSERT_EQ(reader_open(path.c_str(), 1, __FILE__, __LINE__), 0);
    }

    // What the writers given write into a file.
    template <class F>
    std::string written(F writers) {
        std::string path = dir.file("written.txt");
        FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        if (!f) return "";
        writers(f);
        std::fclose(f);
        return read_text_file(path);
    }

    static int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
};
