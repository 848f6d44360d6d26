// The formatted output of files is the same on every build: %g widths included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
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

// A block gives the file what file_printf gives it, across the block's end (several times,
// by each way of writing) and with a piece larger than the whole block; a flush in between
// keeps the order of other writes.
TEST(Printf, TextBlockWritesWhatFilePrintfWrites) {
    TempDir dir;
    std::string direct = dir.file("direct.txt"), blocked = dir.file("blocked.txt");
    FILE* a = std::fopen(direct.c_str(), "wb");
    FILE* b = std::fopen(blocked.c_str(), "wb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::string huge(1500000, 'h');
    {
        TextBlock out(b);
        for (int i = 0; i < 60000; i++) {
            double v = (i - 2500) * 0.37;
            file_printf(a, "%4d %2u %7.3f %g %10.3e %s\n", i, (unsigned)i % 7, v, v * 1e-3, v, "name");
            out.printf("%4d %2u %7.3f %g %10.3e %s\n", i, (unsigned)i % 7, v, v * 1e-3, v, "name");
            // Pieces and numbers written without a format.
            const double row[] = {v, -v * 1e-7, 0.0};
            file_printf(a, "row%12.3e%12.3e%12.3e|%9.1e\n", row[0], row[1], row[2], v);
            out.write("row", 3);
            out.exp_reals(row, 3, 3, 12);
            out.write("|", 1);
            out.exp_real(v, 1, 9);
            out.write("\n", 1);
            if (i == 1000) {
                file_printf(a, "[%s]\n", huge.c_str());
                out.printf("[%s]\n", huge.c_str());
                std::fputs(huge.c_str(), a);
                out.write(huge.data(), huge.size());
            }
            if (i == 3000) {
                std::fputs("between\n", a);
                out.flush();
                std::fputs("between\n", b);
            }
        }
    }
    std::fclose(a);
    std::fclose(b);
    std::string expected = read_text_file(direct);
    EXPECT_GT(expected.size(), (size_t)8000000);
    EXPECT_TRUE(read_text_file(blocked) == expected);
}

// "%.<decimals>e" of numbers where its digits are hard to get right: carries into the next
// power of ten and over the exponent's third digit, exact halves (to even), numbers a hair
// from a half, the ends of the double and float ranges, subnormals, zeros and non-numbers.
// Each text is pinned here, and for every decimals and several widths checked against the C
// library, both by itself and through a text block.
struct HardExponent {
    double value;
    int decimals;
    const char* text;  // "%.<decimals>e"
};
const HardExponent hard_exponents[] = {
    {0.0, 3, "0.000e+00"},
    {-0.0, 3, "-0.000e+00"},
    {0.0, 0, "0e+00"},
    {9.9995, 3, "9.999e+00"},  // just under the half: 9.99949999...
    {9.99951, 3, "1.000e+01"},
    {-9.99951, 3, "-1.000e+01"},
    {0.00099995, 3, "1.000e-03"},  // just over it
    {1.0625, 3, "1.062e+00"},      // exact halves go to the even digit
    {1.0635, 3, "1.063e+00"},  // 1.06349999...
    {0.5, 0, "5e-01"},
    {1.5, 0, "2e+00"},
    {2.5, 0, "2e+00"},
    {-2.5, 0, "-2e+00"},
    {1.125, 2, "1.12e+00"},
    {1.375, 2, "1.38e+00"},
    {999999999.5, 8, "1.00000000e+09"},
    {9.9995e99, 3, "1.000e+100"},
    {9.9996e-100, 3, "1.000e-99"},
    {1e-100, 3, "1.000e-100"},
    {1e100, 0, "1e+100"},
    {1e23, 3, "1.000e+23"},
    {1e22, 8, "1.00000000e+22"},
    {6.08e-4, 3, "6.080e-04"},
    {(double)0.1f, 8, "1.00000001e-01"},
    {(double)6.08e-4f * (double)1e6f, 3, "6.080e+02"},
    {(double)293.15f, 3, "2.931e+02"},
    {(double)3.4028235e38f, 3, "3.403e+38"},
    {(double)1.4e-45f, 3, "1.401e-45"},
    {1.7976931348623157e308, 3, "1.798e+308"},
    {1.7976931348623157e308, 0, "2e+308"},
    {2.2250738585072014e-308, 3, "2.225e-308"},  // the least normal
    {2.2250738585072009e-308, 3, "2.225e-308"},  // the greatest subnormal
    {5e-324, 3, "4.941e-324"},
    {5e-324, 8, "4.94065646e-324"},
    {1e-300, 8, "1.00000000e-300"},
    {123456789.0, 8, "1.23456789e+08"},
    {-0.000123456789, 5, "-1.23457e-04"},
    {HUGE_VAL, 3, "inf"},
    {-HUGE_VAL, 3, "-inf"},
};

std::string exponent_text(double x, int decimals) {
    char out[64];
    char* end = exp_text(out, x, decimals);
    return std::string(out, end);
}

// "%<width>.<decimals>e" of x by the C library.
std::string c_library(int width, int decimals, double x) {
    char out[512];
    std::snprintf(out, sizeof out, "%*.*e", width, decimals, x);
    return out;
}

TEST(Printf, ExponentTextOfHardNumbers) {
    for (const HardExponent& c : hard_exponents) {
        EXPECT_EQ(exponent_text(c.value, c.decimals), c.text) << std::hexfloat << c.value;
        EXPECT_EQ(c_library(0, c.decimals, c.value), c.text) << std::hexfloat << c.value;
    }
    std::vector<double> values;
    for (const HardExponent& c : hard_exponents) values.push_back(c.value);
    // Around every power of ten, and the halves of the last digit shown at each decimals.
    for (int k = -310; k <= 308; k++) {
        const double p = std::pow(10.0, k);
        for (double d : {std::nextafter(p, 0.0), p, std::nextafter(p, HUGE_VAL)}) values.push_back(d);
        for (int decimals = 0; decimals <= 8; decimals++) {
            const double half = (9.5 - std::pow(10.0, -decimals) * 0.5) * p;  // 9.99..95 x 10^k
            for (double d : {std::nextafter(half, 0.0), half, std::nextafter(half, HUGE_VAL)})
                values.push_back(d);
        }
    }
    values.push_back(std::nan(""));
    int bad = 0;
    for (double v : values)
        for (double x : {v, -v})
            for (int decimals = 0; decimals <= 8; decimals++) {
                const std::string theirs = c_library(0, decimals, x);
                if (exponent_text(x, decimals) != theirs && ++bad < 20)
                    ADD_FAILURE() << std::hexfloat << x << " to " << decimals << ": " << exponent_text(x, decimals)
                                  << " instead of " << theirs;
            }
    EXPECT_EQ(bad, 0);
}

// Random numbers of every kind: doubles from random bits (every exponent, subnormals, NaN and
// infinities among them), a stored float times a float factor (what the reports write), and
// decimal numbers with a half at a random digit and their neighbours.
std::vector<double> random_exponent_values(size_t count) {
    std::vector<double> values;
    // Each power of ten and its neighbours, where the decimal exponent changes.
    for (int e = -324; e <= 308; e++) {
        const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        for (double x : {std::nextafter(p, 0.0), p, std::nextafter(p, HUGE_VAL)}) values.push_back(x);
    }
    uint64_t seed = 0xD1B54A32D192ED03ull;
    auto next = [&] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return seed;
    };
    while (values.size() < count) {
        uint64_t bits = next();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        values.push_back(d);
        uint32_t fb = (uint32_t)next(), gb = (uint32_t)next();
        float f, g;
        std::memcpy(&f, &fb, sizeof f);
        std::memcpy(&g, &gb, sizeof g);
        values.push_back((double)f * (double)g);
        values.push_back((double)f);
        const double digits = (double)(next() % 1000000000) + 0.5;
        const double half = digits * std::pow(10.0, (double)((int)(next() % 640) - 320));
        for (double h : {std::nextafter(half, 0.0), half, std::nextafter(half, HUGE_VAL)}) values.push_back(h);
    }
    return values;
}

TEST(Printf, ExponentTextMatchesTheCLibraryOnRandomNumbers) {
    const std::vector<double> values = random_exponent_values(400000);
    int bad = 0;
    for (size_t i = 0; i < values.size(); i++) {
        // "%.3e" for every number, the other decimals in turn.
        for (int decimals : {3, (int)(i % 9)}) {
            const std::string theirs = c_library(0, decimals, values[i]);
            if (exponent_text(values[i], decimals) != theirs && ++bad < 20)
                ADD_FAILURE() << std::hexfloat << values[i] << " to " << decimals << ": "
                              << exponent_text(values[i], decimals) << " instead of " << theirs;
        }
    }
    EXPECT_EQ(bad, 0);
}

// Where a text written first differs from the one expected, with what stands around it there;
// empty when they are the same.
std::string first_difference(const std::string& got, const std::string& expected) {
    if (got == expected) return "";
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) at++;
    const size_t from = at > 40 ? at - 40 : 0;
    return "differs at " + std::to_string(at) + ": " + got.substr(from, 80) + " instead of " +
           expected.substr(from, 80);
}

// A text block writes "%<width>.<decimals>e" as the C library does, for widths that hold every
// text, that hold only some and none, one number at a time and in rows.
TEST(Printf, TextBlockExponentsMatchTheCLibrary) {
    std::vector<double> values = random_exponent_values(150000);
    for (const HardExponent& c : hard_exponents) values.insert(values.end(), {c.value, -c.value});
    const struct {
        int decimals, width;
    } forms[] = {{3, 12}, {3, 11}, {3, 10}, {3, 0}, {0, 8}, {8, 16}, {5, 32}, {2, 40}, {3, -12}};
    TempDir dir;
    int bad = 0;
    for (const auto& form : forms) {
        const std::string name = dir.file("e.txt");
        FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string expected;
        {
            TextBlock out(f);
            for (size_t i = 0; i < values.size(); i += 4) {
                const size_t n = std::min((size_t)3, values.size() - i);
                out.exp_reals(&values[i], n, form.decimals, form.width);
                if (i + 3 < values.size()) out.exp_real(values[i + 3], form.decimals, form.width);
                out.write("\n", 1);
                for (size_t k = i; k < i + 4 && k < values.size(); k++)
                    expected += c_library(form.width, form.decimals, values[k]);
                expected += "\n";
            }
        }
        std::fclose(f);
        const std::string difference = first_difference(read_text_file(name), expected);
        if (!difference.empty()) {
            ADD_FAILURE() << "%" << form.width << "." << form.decimals << "e " << difference;
            bad++;
        }
    }
    EXPECT_EQ(bad, 0);
}

// Lines of numbers: each line's head, its floats times their factors as the C library writes
// them (the exact conversion's numbers among them), and a new line; in runs of one line and of
// many, across the block's writes, after heads of every length.
TEST(Printf, TextBlockLinesMatchTheCLibrary) {
    std::vector<float> floats;
    for (double v : random_exponent_values(60000)) floats.push_back((float)v);
    for (const HardExponent& c : hard_exponents) floats.push_back((float)c.value);
    const std::string heads[] = {"",
                                 "Jan01",
                                 "Jan01 12",
                                 "Jan01 12:00:00 ",
                                 "Jan01 12:00:00 4",
                                 "Jan01 12:00:00 43200",
                                 "Jan01 12:00:00 43200 12:00:00 4",
                                 "Jan01 12:00:00 43200 12:00:00 43200 12:0"};
    const std::vector<double> factors = {1.0, 1e6, (double)1.2f, 1e-3, -1.0, (double)(1 / 3.0f)};
    const struct {
        size_t n, stride, count;
        int decimals, width;
    } forms[] = {{3, 3, 1, 3, 12}, {3, 3, 64, 3, 12}, {3, 4, 4000, 3, 12}, {1, 3, 7, 3, 11},
                 {6, 6, 500, 3, 10}, {2, 3, 9, 5, 14},  {4, 4, 30, 3, 40}};
    TempDir dir;
    int bad = 0;
    for (const auto& form : forms) {
        const std::string name = dir.file("lines.txt");
        FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string expected;
        {
            TextBlock out(f);
            size_t at = 0, run = 0;
            while (at + form.stride * form.count <= floats.size()) {
                const std::string& head = heads[run++ % (sizeof heads / sizeof heads[0])];
                std::string together;
                for (size_t i = 0; i < form.count; i++) together += head;
                out.exp_lines(together.data(), head.size(), &floats[at], form.stride, form.count, factors.data(),
                              form.n, form.decimals, form.width);
                for (size_t i = 0; i < form.count; i++) {
                    expected += head;
                    for (size_t k = 0; k < form.n; k++)
                        expected +=
                            c_library(form.width, form.decimals, (double)floats[at + i * form.stride + k] * factors[k]);
                    expected += "\n";
                }
                at += form.stride * form.count;
            }
        }
        std::fclose(f);
        const std::string difference = first_difference(read_text_file(name), expected);
        if (!difference.empty()) {
            ADD_FAILURE() << form.n << " numbers a line, " << form.count << " lines, %" << form.width << "."
                          << form.decimals << "e: " << difference;
            bad++;
        }
    }
    EXPECT_EQ(bad, 0);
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

#ifndef _WIN32
// The conversions the project writer uses, on values from every corner of float and double:
// random bit patterns (denormals, NaN and infinities among them), decimal values as a user
// types them, exact halves at the last digit shown and the largest and smallest numbers. Each
// text is made twice: with room (the short forms) and into a small buffer (the general path).
TEST(Printf, WriterFormatsMatchTheCLibraryOnEveryKindOfValue) {
    const char* formats[] = {"%g",    "%7.3f", "%5.3f", "%6.2f", "%7.2f", "%8.3f", "%6.3f", "%5.2f",  "%5.1f",
                             "%.2f",  "%8.4f", "%8.1f", "%5.0f", "%7g",   "%5g",   "%6g",   "%11.4e", "%9.2e",
                             "%10.3e", "%.1g", "%.9g", "%.0g",  "%.9f",  "%.1f",  "%32.9f", "%32g",  "%33.3f",
                             "%.9e", "%.1e", "%12.6e", "%3d|%g|%7.3f"};
    std::vector<double> values = {0.0,
                                  -0.0,
                                  5e-324,
                                  4.9e-320,
                                  2.2250738585072009e-308,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  (double)1.17549435e-38f,
                                  (double)1.4e-45f,
                                  (double)3.40282347e38f,
                                  HUGE_VAL,
                                  std::nan(""),
                                  0.125,
                                  0.375,
                                  2.5,
                                  0.0625,
                                  1.0625,
                                  999.9995,
                                  999.99949999999,
                                  9.9995,
                                  99.95,
                                  0.05,
                                  0.00095,
                                  999999.5,
                                  9999999.5,
                                  1e9,
                                  1e9 - 0.5,
                                  1e15 - 1,
                                  1e15,
                                  1e15 + 2,
                                  4503599627370495.5,
                                  9007199254740993.0,
                                  1e22,
                                  1e-5,
                                  9.99999e-5,
                                  0.0001};
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 6000; i++) {
        uint32_t bits = (uint32_t)next();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        values.push_back((double)f);
        uint64_t bits64 = next();
        double d;
        std::memcpy(&d, &bits64, sizeof d);
        values.push_back(d);
        // As typed: up to seven digits with the point anywhere, stored as a float or a double.
        double typed = (double)(next() % 10000000) / std::pow(10.0, (double)(next() % 12));
        values.push_back(typed);
        values.push_back((double)(float)typed);
    }
    // Exact halves of the last digit of a fixed text: ties and their neighbours.
    for (int k = 0; k < 2000; k++) {
        double tie = (2 * k + 1) / 8.0;
        for (double d : {std::nextafter(tie, 0.0), tie, std::nextafter(tie, 1e300)}) values.push_back(d);
    }
    size_t n = values.size();
    for (size_t i = 0; i < n; i++) values.push_back(-values[i]);
    int bad = 0;
    for (const char* format : formats) {
        bool three = std::strchr(format, '|') != nullptr;
        for (double v : values) {
            char mine[512], theirs[512], small[9];
            if (three) {
                text_printf(mine, sizeof mine, format, -7, v, v);
                text_printf(small, sizeof small, format, -7, v, v);
                std::snprintf(theirs, sizeof theirs, format, -7, v, v);
            } else {
                text_printf(mine, sizeof mine, format, v);
                text_printf(small, sizeof small, format, v);
                std::snprintf(theirs, sizeof theirs, format, v);
            }
            bool same = std::strcmp(mine, theirs) == 0 && std::strncmp(small, theirs, sizeof small - 1) == 0 &&
                        std::strlen(small) == std::min(std::strlen(theirs), sizeof small - 1);
            if (!same && ++bad < 20)
                ADD_FAILURE() << format << " of " << std::hexfloat << v << ": " << mine << " / " << small
                              << " instead of " << theirs;
        }
    }
    EXPECT_EQ(bad, 0);

    // Integers at every change of their digit count.
    std::vector<long long> ints = {0, 2147483647LL, -2147483648LL};
    for (long long p = 1; p <= 1000000000LL; p *= 10)
        for (long long v : {p - 1, p, p + 1}) ints.insert(ints.end(), {v, -v});
    for (const char* format : {"%d", "%3d", "%4d", "%6d", "%11d", "%32d", "[%d|%5d]"})
        for (long long v : ints) {
            char mine[128], theirs[128];
            text_printf(mine, sizeof mine, format, (int)v, (int)v);
            std::snprintf(theirs, sizeof theirs, format, (int)v, (int)v);
            EXPECT_STREQ(mine, theirs) << format << " of " << v;
        }
    for (const char* format : {"%u", "%1u", "%2u", "%11u"})
        for (long long v : ints) {
            char mine[64], theirs[64];
            text_printf(mine, sizeof mine, format, (unsigned)v);
            std::snprintf(theirs, sizeof theirs, format, (unsigned)v);
            EXPECT_STREQ(mine, theirs) << format << " of " << (unsigned)v;
        }
}
#endif

// A value a hair off a round one shows every digit it takes to read back as itself; any other
// shows as %g gives it.
TEST(RealTextExact, ShowsEveryDigitAValueNeedsAndNoMore) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {100, "100"},
        {0.5001, "0.5001"},
        {1e30, "1e+30"},
        {-1e-300, "-1e-300"},
        {1.000001, "1.000001"},
        {1 + 1e-12, "1.000000000001"},
        {172800.000001, "172800.000001"},
        {172799.99999999997, "172799.99999999997"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(real_text_exact(c.x), c.text) << c.text;
}

// Sizes for messages: KB below 1 MB, tenths of MB above; a size rounded up shows above any smaller
// size rounded down, so "needed" and "free" never print alike.
TEST(PrintfTest, ByteSizeText) {
    const struct {
        uint64_t bytes;
        const char *up, *down;
    } cases[] = {
        {0, "0 KB", "0 KB"},
        {1, "1 KB", "0 KB"},
        {1000, "1 KB", "0 KB"},
        {1024, "1 KB", "1 KB"},
        {1025, "2 KB", "1 KB"},
        {40 * 1024, "40 KB", "40 KB"},
        {(1u << 20) - 1, "1024 KB", "1023 KB"},
        {1u << 20, "1.0 MB", "1.0 MB"},
        {(1u << 20) + 1, "1.1 MB", "1.0 MB"},
        {3u << 19, "1.5 MB", "1.5 MB"},
        {(3u << 19) - 1, "1.5 MB", "1.4 MB"},
        {uint64_t(5000) << 20, "5000.0 MB", "5000.0 MB"},
        {~uint64_t(0), "17592186044416.0 MB", "17592186044415.9 MB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byte_size_text(c.bytes, true), c.up) << c.bytes;
        EXPECT_EQ(byte_size_text(c.bytes, false), c.down) << c.bytes;
    }
}
