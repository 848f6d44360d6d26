// The formatted output of files is the same on every build: %g widths included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// Formats are parsed once and kept by their address: a buffer that holds another format at the
// same address must be read afresh, "*" arguments taken on every call.
std::string format_in(const char* format, ...) {
    char out[128];
    va_list ap;
    va_start(ap, format);
    text_vprintf(out, sizeof out, format, ap);
    va_end(ap);
    return out;
}

TEST(Printf, FormatsAtAReusedAddressAreReadAfresh) {
    char format[32];
    std::strcpy(format, "[%d|%s]");
    EXPECT_EQ(format_in(format, 5, "ab"), "[5|ab]");
    EXPECT_EQ(format_in(format, -12, "c"), "[-12|c]");
    std::strcpy(format, "[%s|%d]");
    EXPECT_EQ(format_in(format, "ab", 5), "[ab|5]");
    std::strcpy(format, "[%*.*f]");
    EXPECT_EQ(format_in(format, 8, 2, 3.14159), "[    3.14]");
    EXPECT_EQ(format_in(format, -6, 1, 2.0), "[2.0   ]");
    std::strcpy(format, "%%%y%");
    EXPECT_EQ(format_in(format), "%%y%");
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

#ifndef _WIN32
// Every format of the project files and their neighbours gives the C library's text (here the
// glibc one, which pads %g rightly) for values that round at every digit, with both signs.
TEST(Printf, NumbersMatchTheCLibrary) {
    const char* real_formats[] = {"%g",   "%7g",    "%-7g",    "%07g",    "%+g",    "% g",   "%.3g",
                                  "%.0g", "%.12g",  "%7.3f",   "%5.3f",   "%6.2f",  "%.2f",  "%5.0f",
                                  "%f",   "%-8.1f", "%08.3f",  "%+.2f",   "%11.4e", "%9.2e", "%10.3e",
                                  "%e",   "%.0e",   "%-12.3e", "%012.4e", "%.17g",  "%.0f",  "%3.1f",
                                  "%.9g", "%.9f",   "%.1g",    "%.5g",    "%.8f"};
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  0.05,
                                  0.125,
                                  0.0001,
                                  0.00001,
                                  1e-5,
                                  1e-300,
                                  5e-324,
                                  123456,
                                  999999,
                                  999999.5,
                                  1e6,
                                  1e15,
                                  1e21,
                                  1e100,
                                  1.2041,
                                  9.8055,
                                  293.15,
                                  101325,
                                  0.628319,
                                  44,
                                  3.4028235e38,
                                  9.5,
                                  0.95,
                                  0.0095,
                                  99.995,
                                  1.0005,
                                  2.70811e-05,
                                  0.1 + 0.2,
                                  7,
                                  100000,
                                  1234567,
                                  1e14,
                                  99999999999999,
                                  123456789012345,
                                  999999999999999};
    uint64_t seed = 88172645463325252ull;
    for (int i = 0; i < 3000; i++) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        double mant = (double)(seed % 100000000) / 1e4;
        int exp10 = (int)(seed >> 40) % 40 - 20;
        values.push_back(mant * std::pow(10.0, exp10));
    }
    // Stored floats, and numbers a hair from a half at the last digit shown.
    for (float f : {293.15f, 0.1f, 1.5f, 0.0314159f, 2.7e-5f, 12.345f, 1e-4f, 99999.95f, 0.33333334f})
        values.push_back((double)f);
    for (double half : {0.0005, 1.2345, 0.00012345, 12.3455, 123456.5, 0.9999995, 9.9999995})
        for (double d : {-1e-12, 0.0, 1e-12}) values.push_back(half + d);
    // The neighbours of the powers of ten, where the decimal exponent changes.
    for (int k = -6; k <= 16; k++) {
        double p = std::pow(10.0, k);
        for (double d : {std::nextafter(p, 0.0), p, std::nextafter(p, 1e300)}) values.push_back(d);
    }
    size_t n = values.size();
    for (size_t i = 0; i < n; i++) values.push_back(-values[i]);
    int bad = 0;
    for (const char* format : real_formats)
        for (double v : values) {
            char mine[512], theirs[512];
            text_printf(mine, sizeof mine, format, v);
            std::snprintf(theirs, sizeof theirs, format, v);
            if (std::strcmp(mine, theirs) != 0 && ++bad < 20)
                ADD_FAILURE() << format << " of " << v << ": " << mine << " instead of " << theirs;
        }
    EXPECT_EQ(bad, 0);

    struct IntCase {
        const char* format;
        long long value;
    };
    const char* int_formats[] = {"%d",  "%3d",   "%-4d", "%04d", "%+d",  "% d",  "%1d",
                                 "%7d", "%-+6d", "%.3d", "%32d", "%33d", "%d%%", "a%4d%%b"};
    for (const char* format : int_formats)
        for (long long v :
             {0LL, 1LL, -1LL, 7LL, -42LL, 999LL, 1000LL, -99999LL, 2147483647LL, -2147483648LL}) {
            char mine[64], theirs[64];
            text_printf(mine, sizeof mine, format, (int)v);
            std::snprintf(theirs, sizeof theirs, format, (int)v);
            EXPECT_STREQ(mine, theirs) << format << " of " << v;
        }
    for (const char* format : {"%u", "%2u", "%-4u", "%04u", "%lu", "%zu"})
        for (unsigned long v : {0ul, 5ul, 4294967295ul}) {
            char mine[64], theirs[64];
            if (std::strchr(format, 'l') || std::strchr(format, 'z')) {
                text_printf(mine, sizeof mine, format, v);
                std::snprintf(theirs, sizeof theirs, format, v);
            } else {
                text_printf(mine, sizeof mine, format, (unsigned)v);
                std::snprintf(theirs, sizeof theirs, format, (unsigned)v);
            }
            EXPECT_STREQ(mine, theirs) << format << " of " << v;
        }
    for (const char* format : {"[%s]", "[%5s]", "[%-7s]", "[%10.10s]", "[%.2s]", "[%3s]"})
        for (const char* v : {"", "a", "Bedroom", "twelve chars"}) {
            char mine[64], theirs[64];
            text_printf(mine, sizeof mine, format, v);
            std::snprintf(theirs, sizeof theirs, format, v);
            EXPECT_STREQ(mine, theirs) << format << " of " << v;
        }
}
#endif
