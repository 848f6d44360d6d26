// File copy, string helpers, keyword lookup, real comparison, table interpolation, the
// friction factor, free disk space and the timer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "WriteFailure.h"
#include "core/Disk.h"
#include "core/Heap.h"
#include "core/Utils.h"

namespace {

struct UtilsTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    FatalGuard fatal;
    TempDir dir;
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
};

TEST_F(UtilsTest, FileCopyCopiesAndLogs) {
    std::string from = dir.file("a.prj"), to = dir.file("b.prj");
    std::string text = "VorodiD 2.4 ! header\nline two\n\nlast\n";
    write_text_file(from, text);
    write_text_file(to, "old and longer contents that must go away\n");
    int32_t net = heap_allocated - heap_freed;
    EXPECT_EQ(file_copy(from.c_str(), to.c_str()), 0);
    EXPECT_EQ(read_text_file(to), text);
    EXPECT_EQ(heap_allocated - heap_freed, net);
    EXPECT_NE(log.text().find("file_copy\n  from " + from + "\n  to " + to + "\n"), std::string::npos);
    EXPECT_EQ(errors(), 0);
}

// Files copied by blocks: sizes around the block edges, and every byte value but the
// platform's text-mode marks, arrive whole.
TEST_F(UtilsTest, FileCopyKeepsEveryByteOfLongFiles) {
    std::string from = dir.file("long.prj"), to = dir.file("copy.prj");
    for (size_t size : {(size_t)0, (size_t)1, (size_t)65535, (size_t)65536, (size_t)65537, (size_t)300001}) {
        std::string text;
        for (size_t i = 0; i < size; i++) {
            char c = (char)(' ' + (i * 7919 + i / 3) % 95);
            text += (i % 61 == 60) ? '\n' : c;
        }
        write_text_file(from, text);
        EXPECT_EQ(file_copy(from.c_str(), to.c_str()), 0) << size;
        EXPECT_EQ(read_text_file(to), text) << size;
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(UtilsTest, FileCopyOntoItselfLeavesTheFile) {
    std::string path = dir.file("p.prj");
    write_text_file(path, "keep me\n");
    EXPECT_EQ(file_copy(path.c_str(), path.c_str()), 0);
    // Another spelling of the same file must not empty it either.
    std::string other = (dir.path / "." / "p.prj").string();
    EXPECT_EQ(file_copy(path.c_str(), other.c_str()), 0);
    EXPECT_EQ(read_text_file(path), "keep me\n");
    EXPECT_EQ(errors(), 0);
    EXPECT_NE(log.text().find("file_copy\n  from " + path + "\n  to " + other + "\n"), std::string::npos);
}

TEST_F(UtilsTest, FileCopyReportsFilesThatDoNotOpen) {
    std::string missing = dir.file("none.prj"), to = dir.file("out.prj");
    int32_t net = heap_allocated - heap_freed;
    EXPECT_EQ(file_copy(missing.c_str(), to.c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(to));
    EXPECT_NE(log.text().find("  Failed to open " + missing), std::string::npos);

    std::string from = dir.file("a.prj"), bad = dir.file("no/such/folder.prj");
    write_text_file(from, "x\n");
    EXPECT_EQ(file_copy(from.c_str(), bad.c_str()), 1);
    EXPECT_NE(log.text().find("  Failed to open " + bad), std::string::npos);
    EXPECT_EQ(errors(), 2);
    EXPECT_EQ(heap_allocated - heap_freed, net);
}

// A copy that could not be written (a full disk) must not pass for a good one.
TEST_F(UtilsTest, FileCopyReportsAFailedWrite) {
    std::string from = dir.file("a.prj"), to = dir.file("b.prj");
    write_text_file(from, std::string(20000, 'x'));
    {
        WritesFail full;
        EXPECT_EQ(file_copy(from.c_str(), to.c_str()), 1);
    }
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find(" Failed to write " + to), std::string::npos);
}

// A device at the destination is never written nor removed: the copy fails to open it.
TEST_F(UtilsTest, FileCopyNeverWritesADevice) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::string from = dir.file("a.prj");
    write_text_file(from, "x\n");
    EXPECT_EQ(file_copy(from.c_str(), "/dev/full"), 1);
    EXPECT_NE(log.text().find(" Failed to open /dev/full"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(Strings, LineStripComment) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"C:\\wind\\site.wpc   ! WPC file", "C:\\wind\\site.wpc"},
        {"! only a comment", ""},
        {"   ! indented comment", ""},
        {"no comment   ", "no comment"},
        {"a!b!c", "a"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        char line[64];
        std::strcpy(line, c.in);
        line_strip_comment(line);
        EXPECT_STREQ(line, c.out) << "input '" << c.in << "'";
    }
}

TEST(Strings, Equality) {
    struct Case {
        const char *a, *b;
        int exact, nocase;
    };
    const Case cases[] = {
        {"null", "null", 1, 1}, {"null", "NULL", 0, 1}, {"null", "nul", 0, 0},
        {"", "", 1, 1},         {"a", "", 0, 0},        {"Zone1", "zONE1", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str_equal(c.a, c.b), c.exact) << c.a << " / " << c.b;
        EXPECT_EQ(str_equal_nocase(c.a, c.b), c.nocase) << c.a << " / " << c.b;
    }
}

TEST_F(UtilsTest, KeywordIndex) {
    const char* const table[] = {"sns", "sch", "set", "sns", ""};
    EXPECT_EQ(keyword_index("sns", table), 0);
    EXPECT_EQ(keyword_index("set", table), 2);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(keyword_index("", table), 4);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(keyword_index("SCH", table), 4);
    EXPECT_EQ(keyword_index("cfr", table), 4);
    EXPECT_EQ(errors(), 2);
    EXPECT_NE(log.text().find(" Undefined Element Type: cfr\n"), std::string::npos);
}

TEST(Numbers, RealsDiffer) {
    struct Case {
        double a, b;
        int differ;
    };
    const Case cases[] = {
        {1.0, 1.0000005, 0}, {1.0, 1.00001, 1}, {0.0, 0.0, 0},     {0.0, 1e-30, 1},
        {-2.0, -2.0, 0},     {1.0, -1.0, 1},    {1e6, 1e6 + 1, 0}, {1e6, 1e6 + 3, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(reals_differ(c.a, c.b), c.differ) << c.a << " " << c.b;
}

TEST_F(UtilsTest, InterpLinear) {
    const float xs[] = {0, 10, 20}, ys[] = {0, 100, 400};
    struct Case {
        float x, y;
    };
    // Up and down again, so the remembered segment is searched from both sides.
    const Case cases[] = {{15, 250}, {20, 400}, {0, 0}, {5, 50}, {10, 100}, {19, 370}, {1, 10}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(interp_linear(c.x, 3, xs, ys, __FILE__, __LINE__), c.y);

    EXPECT_THROW(interp_linear(20.5f, 3, xs, ys, "src/Caller.cpp", 77), FatalExit);
    std::string text = log.text();
    EXPECT_NE(text.find(" input value too large:   20.5\n"), std::string::npos);
    EXPECT_NE(text.find("(file Caller, line 77)"), std::string::npos);
    EXPECT_THROW(interp_linear(-0.5f, 3, xs, ys, "src/Caller.cpp", 78), FatalExit);
    EXPECT_NE(log.text().find(" input value too small:   -0.5\n"), std::string::npos);
}

TEST_F(UtilsTest, InterpLinearTwoPointsAndTablesInTurn) {
    const float xs2[] = {0, 360}, ys2[] = {1, -1};
    const float xs4[] = {0, 1, 2, 3}, ys4[] = {0, 10, 20, 30};
    EXPECT_FLOAT_EQ(interp_linear(360, 2, xs2, ys2, __FILE__, __LINE__), -1);
    EXPECT_FLOAT_EQ(interp_linear(3, 4, xs4, ys4, __FILE__, __LINE__), 30);
    EXPECT_FLOAT_EQ(interp_linear(180, 2, xs2, ys2, __FILE__, __LINE__), 0);
    EXPECT_FLOAT_EQ(interp_linear(0.5f, 4, xs4, ys4, __FILE__, __LINE__), 5);
    EXPECT_FLOAT_EQ(interp_linear(0, 2, xs2, ys2, __FILE__, __LINE__), 1);
}

// Two segments: y = 1 + 2x on [0, 1] and y = 3 + (x - 1)^2 on [1, 3].
struct SplineTest : UtilsTest {
    SplineRowF r0{0, 1, 2, 0, 0}, r1{1, 3, 0, 1, 0}, r2{3, 0, 0, 0, 0};
    SplineRowF* rows[3] = {&r0, &r1, &r2};
};

TEST_F(SplineTest, EvaluatesTheSegmentHoldingX) {
    struct Case {
        float x, y;
    };
    const Case cases[] = {{0.5f, 2}, {2, 4}, {3, 7}, {0, 1}, {1, 3}, {2.5f, 5.25f}, {0.25f, 1.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(interp_spline(c.x, 2, rows, __FILE__, __LINE__), c.y) << c.x;
    // Just outside the ends, within the tolerance.
    EXPECT_NEAR(interp_spline(-5e-7f, 2, rows, __FILE__, __LINE__), 1.0f, 1e-5);
    EXPECT_NEAR(interp_spline(3.0000005f, 2, rows, __FILE__, __LINE__), 7.0f, 1e-5);
    EXPECT_EQ(errors(), 0);
}

TEST_F(SplineTest, RefusesValuesBeyondTheEnds) {
    EXPECT_THROW(interp_spline(-0.01f, 2, rows, "src/Wind.cpp", 12), FatalExit);
    EXPECT_NE(log.text().find(" input value too small  -0.01\n"), std::string::npos);
    EXPECT_THROW(interp_spline(3.1f, 2, rows, "src/Wind.cpp", 13), FatalExit);
    EXPECT_NE(log.text().find(" input value too large    3.1\n"), std::string::npos);
    EXPECT_NE(log.text().find("(file Wind, line 13)"), std::string::npos);
}

TEST(Numbers, FrictionFactor) {
    EXPECT_DOUBLE_EQ(friction_factor(0, 2000, 0), 0.032);
    EXPECT_DOUBLE_EQ(friction_factor(0.05, 30, 0.02), 64.0 / 30);
    EXPECT_DOUBLE_EQ(friction_factor(0, 50000, 0), 0.3164 / std::pow(50000, 0.25));
    EXPECT_DOUBLE_EQ(friction_factor(0, 200000, 0), 0.0032 + 0.221 / std::pow(200000, 0.237));
    EXPECT_DOUBLE_EQ(friction_factor(0, 2900, 0), 0.5 * (0.3164 / std::pow(2900, 0.25) + 64.0 / 2900));

    // Rough: the result satisfies Colebrook, from either start.
    for (double guess : {0.0, 0.02, 0.1}) {
        double e = 0.001, re = 1e5;
        double f = friction_factor(e, re, guess);
        double residual = 1 / std::sqrt(f) + 2 * std::log10(e / 3.7 + 2.51 / (re * std::sqrt(f)));
        EXPECT_NEAR(residual, 0, 1e-3) << guess;
        EXPECT_NEAR(f, 0.0222, 2e-4) << guess;
    }
    // Blended near the laminar limit, rough as well.
    double f3000 = friction_factor(0.01, 3000, 0);
    EXPECT_GT(f3000, 64.0 / 3000);
}

// The slope of the friction factor in the Reynolds number, in every range, against its
// difference quotient; the factor itself is the one without the slope.
TEST(Numbers, FrictionFactorSlope) {
    for (double e : {0.0, 4.5e-4, 0.02})
        for (double re : {300.0, 2000.0, 2600.0, 3400.0, 5000.0, 5e4, 2e5, 1e7}) {
            SCOPED_TRACE(testing::Message() << "e " << e << " Re " << re);
            double slope = 0, s;
            EXPECT_EQ(friction_factor(e, re, 0, &slope), friction_factor(e, re, 0));
            const double h = 1e-5 * re;
            const double quotient =
                (friction_factor(e, re + h, 0, &s) - friction_factor(e, re - h, 0, &s)) / (2 * h);
            EXPECT_NEAR(slope, quotient, 1e-5 * std::fabs(quotient));
        }
}

// Colebrook's root by bisection on s = 1/sqrt(f) in long double, to the last bit of a double.
double colebrook_by_halves(double e, double re) {
    long double lo = 0.5L, hi = 100.0L;
    for (int i = 0; i < 200; i++) {
        const long double s = 0.5L * (lo + hi);
        if (s + 2.0L * std::log10((long double)e / 3.7L + 2.51L * s / (long double)re) > 0)
            hi = s;
        else
            lo = s;
    }
    const long double s = 0.5L * (lo + hi);
    return (double)(1.0L / (s * s));
}

// The friction factor does not hang on where its iteration starts: from the fully rough start, from
// the laminar factor, from friction factors far below and above the answer and from the answer's
// neighbours (a segment's last one), it is the same to round-off, laminar, blended and turbulent,
// smooth and rough; and rough it is Colebrook's root (of its constant 0.868589 for 2 / ln 10) to
// round-off.
TEST(Numbers, FrictionFactorFromAnyStart) {
    for (double e : {0.0, 1e-7, 2e-6, 4.5e-4, 0.005, 0.05})
        for (double re : {500.0, 2300.0, 2301.0, 2900.0, 3499.0, 3500.0, 4000.0, 1.2e4, 3e5, 5e7}) {
            SCOPED_TRACE(testing::Message() << "e " << e << " Re " << re);
            double slope0 = 0;
            const double f0 = friction_factor(e, re, 0, &slope0);
            for (double guess : {64.0 / re, 0.004, 0.01, 0.03, 0.08, 0.5, 0.999 * f0, 1.001 * f0, f0}) {
                SCOPED_TRACE(guess);
                double slope = 0;
                EXPECT_NEAR(friction_factor(e, re, guess, &slope), f0, 2e-15 * f0);  // a few units in the last place
                EXPECT_NEAR(slope, slope0, 1e-14 * std::fabs(slope0));
            }
            if (e > 1e-7 && re >= 3500) {
                // The code's constant 0.868589 against 2 / ln 10 moves the root by about 1e-7.
                const double exact = colebrook_by_halves(e, re);
                EXPECT_NEAR(f0, exact, 1e-6 * exact);
                const double s = 1 / std::sqrt(f0);
                EXPECT_NEAR(s + 0.868589 * std::log(e / 3.7 + 2.51 * s / re), 0, 4e-15 * s);
            }
        }
}

TEST(Files, DiskFreeBytes) {
    TempDir dir;
    EXPECT_GT(disk_free_bytes(dir.path.string().c_str()), 0u);
    EXPECT_EQ(disk_free_bytes(dir.file("not/there").c_str()), 0u);
}

TEST(Timer, ElapsedSeconds) {
    float start = elapsed_seconds(0);
    EXPECT_GE(start, 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    float took = elapsed_seconds(start);
    EXPECT_GE(took, 0.05f);
    EXPECT_LT(took, 10.0f);
}

}  // namespace
