// The formatted output of files is the same on every build: %g widths included.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "core/Printf.h"

TEST(Printf, GWidthsArePaddedAsTheStandardSays) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"[%6g]", 5000.0, "[  5000]"},   {"[%6g]", -5000.0, "[ -5000]"},   {"[%5g]", 100.0, "[  100]"},
        {"[%4g]", 100.0, "[ 100]"},       {"[%8g]", 50000.0, "[   50000]"}, {"[%7g]", 100000.0, "[ 100000]"},
        {"[%-7g]", 1000.0, "[1000   ]"},  {"[%07g]", -20.0, "[-000020]"},  {"[%6G]", 1e-5, "[ 1E-05]"},
        {"[%10g]", 1e-5, "[     1e-05]"}, {"[%3g]", 12345.0, "[12345]"},   {"[%g]", 2500.0, "[2500]"},
        {"[%7.3g]", 2000.0, "[  2e+03]"}, {"[%+6g]", 300.0, "[  +300]"},
    };
    for (auto& c : cases) {
        char out[64];
        text_printf(out, sizeof out, c.format, c.value);
        EXPECT_STREQ(out, c.text) << c.format << " " << c.value;
    }
    char out[64];
    text_printf(out, sizeof out, "[%*g][%-*g]", 6, 5000.0, 6, 100.0);
    EXPECT_STREQ(out, "[  5000][100   ]");
}

TEST(Printf, OtherConversionsPassThrough) {
    char out[128];
    int n = text_printf(out, sizeof out, "%3d|%-4s|%5.2f|%x|%c|%%|%ld|%lld|%u|%7.3f|%s", 7, "ab", 3.14159, 255, 'Z',
                        123456789L, 1234567890123LL, 42u, -0.5, "end");
    EXPECT_STREQ(out, "  7|ab  | 3.14|ff|Z|%|123456789|1234567890123|42| -0.500|end");
    EXPECT_EQ(n, (int)std::string(out).size());
}

TEST(Printf, TruncatesToTheBufferAndReportsTheFullLength) {
    char out[6];
    EXPECT_EQ(text_printf(out, sizeof out, "%s %6g", "abc", 5000.0), 10);
    EXPECT_STREQ(out, "abc  ");
}

TEST(Printf, FileOutputMatchesTheText) {
    TempDir dir;
    std::string name = dir.file("p.txt");
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::string long_text(700, 'x');
    EXPECT_EQ(file_printf(f, "%5g %s\n", 100.0, long_text.c_str()), 707);
    std::fclose(f);
    EXPECT_EQ(read_text_file(name), "  100 " + long_text + "\n");
}
