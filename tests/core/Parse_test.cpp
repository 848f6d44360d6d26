// Parsers, typed token readers and formatters: automatic integer base, ranges and the value
// left after a report, times and dates of a 365-day year, and the exact formatted texts.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Parse.h"
#include "core/Reader.h"

namespace {

struct ParseTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    ParseTest() { reader_reset(); }
    ~ParseTest() override { reader_reset(); }

    void open_text(const std::string& text) {
        std::string path = dir.file("tokens.txt");
        write_text_file(path, text);
        ASSERT_EQ(reader_open(path.c_str(), 0, __FILE__, __LINE__), 0);
    }
    // The reports logged since the last call ("" when none), one message per line.
    std::string reports() {
        std::string text = log.text().substr(seen), out;
        seen += text.size();
        size_t at = 0;
        while ((at = text.find("ERROR", at)) != std::string::npos) {
            size_t msg = text.find('\n', at) + 2;  // message line starts with a blank
            size_t end = text.find('\n', msg);
            out += text.substr(msg, end - msg) + "\n";
            at = end;
        }
        return out;
    }
    size_t seen = 0;
};

// One token read by a typed reader: the value (as a double) and the report ("" for none).
struct ReadCase {
    const char* token;
    double value;
    const char* report;
};

void check_reader(ParseTest& t, const char* name, const std::vector<ReadCase>& cases,
                  const std::function<double()>& read) {
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(name) + " on '" + c.token + "'");
        t.open_text(std::string(c.token) + "\n");
        EXPECT_EQ(read(), c.value);
        EXPECT_EQ(t.reports(), c.report[0] ? std::string(c.report) + "\n" : "");
        reader_close();
    }
}

}  // namespace

TEST_F(ParseTest, IntegerReaders) {
    check_reader(*this, "read_int",
                 {{"0x1F", 31, ""},
                  {"010", 8, ""},
                  {"-0x10", -16, ""},
                  {"08", 0, "Bad integer: 08"},
                  {"12abc", 0, "Bad integer: 12abc"},
                  {"2147483647", 2147483647.0, ""},
                  {"2147483648", 0, "Bad integer: 2147483648"},
                  {"1.5", 0, "Bad integer: 1.5"}},
                 [] { return (double)read_int(0); });
    check_reader(*this, "read_long", {{"-2147483648", -2147483648.0, ""}, {"0x", 0, "Bad long integer: 0x"}},
                 [] { return (double)read_long(0); });
    check_reader(*this, "read_short",
                 {{"-32768", -32768, ""},
                  {"32767", 32767, ""},
                  {"40000", -25536, "Bad short integer: 40000"},
                  {"abc", 0, "Bad short integer: abc"}},
                 [] { return (double)read_short(0); });
    check_reader(*this, "read_ushort",
                 {{"65535", 65535, ""},
                  {"-1", 65535, "Bad short unsigned integer: -1"},
                  {"70000", 4464, "Bad short unsigned integer: 70000"}},
                 [] { return (double)read_ushort(0); });
    check_reader(*this, "read_byte",
                 {{"255", 255, ""},
                  {"0x10", 16, ""},
                  {"256", 0, "Bad 8-bit unsigned integer: 256"},
                  {"-1", 255, "Bad 8-bit unsigned integer: -1"}},
                 [] { return (double)read_byte(0); });
}

TEST_F(ParseTest, RealReaders) {
    check_reader(*this, "read_float",
                 {{"1e38", (double)1e38f, ""},
                  {"-2.5", -2.5, ""},
                  {".5", 0.5, ""},
                  {"3.5e39", HUGE_VAL, "Bad float value: 3.5e39"},
                  {"-3.5e39", -HUGE_VAL, "Bad float value: -3.5e39"},
                  {"abc", 0, "Bad float value: abc"},
                  {"0x10", 0, "Bad float value: 0x10"},
                  {"inf", 0, "Bad float value: inf"},
                  {"1.5.2", 0, "Bad float value: 1.5.2"}},
                 [] { return (double)read_float(0); });
    check_reader(*this, "read_double",
                 {{"2.5e-3", 2.5e-3, ""},
                  {"1e300", 1e300, ""},
                  {"1e400", 0, "1e400 is not a (valid) number"},
                  {"x1", 0, "x1 is not a (valid) number"},
                  {"nan", 0, "nan is not a (valid) number"}},
                 [] { return read_double(0); });
}

TEST_F(ParseTest, TimeReader) {
    check_reader(*this, "read_time",
                 {{"8:30:00", 30600, ""},
                  {"08:30:00", 30600, ""},
                  {"24:00:00", 86400, ""},
                  {"0:00:00", 0, ""},
                  {"23:59:59", 86399, ""},
                  {"86400", 86400, ""},
                  {"0", 0, ""},
                  {"86401", 0, "86401 is not a valid time"},
                  {"-1", 0, "-1 is not a valid time"},
                  {"24:00:01", 0, "24:00:01 is not a valid time"},
                  {"25:00:00", 0, "25:00:00 is not a valid time"},
                  {"8:60:00", 0, "8:60:00 is not a valid time"},
                  {"8:30:60", 0, "8:30:60 is not a valid time"},
                  {"8:3", 0, "8:3 is not a valid time"},
                  {"8:", 0, "8: is not a valid time"}},
                 [] { return (double)read_time(0); });
}

TEST_F(ParseTest, DateReaders) {
    check_reader(*this, "read_date",
                 {{"Feb28", 59, ""},
                  {"feb28", 59, ""},
                  {"FEB28", 59, ""},
                  {"Jan1", 1, ""},
                  {"Dec31", 365, ""},
                  {"Feb29", 1, "Feb29 is not a valid date"},
                  {"Fbb01", 1, "Fbb01 is not a valid date"},
                  {"60", 60, ""},
                  {"366", 366, "366 is not a valid date"},
                  {"0", 0, "0 is not a valid date"},
                  {"08", 0, "08 is not a valid date"}},
                 [] { return (double)read_date(0); });
    check_reader(*this, "read_date_mmdd",
                 {{"12/31", 365, ""},
                  {"1/1", 1, ""},
                  {"3/01", 60, ""},
                  {"2/29", 0, "2/29 is not a valid mm/dd date"},
                  {"13/1", 0, "13/1 is not a valid mm/dd date"},
                  {"1/2/3", 0, "1/2/3 is not a valid mm/dd date"}},
                 [] { return (double)read_date_mmdd(0); });
}

TEST_F(ParseTest, ReadersPassTheModeAndGiveZeroPastTheEnd) {
    open_text("1 2\n3 4 *\n");
    EXPECT_EQ(read_int(0), 1);
    EXPECT_EQ(read_int(1), 3);  // mode 1 skips "2"
    EXPECT_EQ(read_int(0), 4);
    // past the end marker every number reader gives 0 without a report
    EXPECT_EQ(read_int(0), 0);
    EXPECT_EQ(read_short(0), 0);
    EXPECT_EQ(read_float(0), 0.0f);
    EXPECT_EQ(read_double(0), 0.0);
    EXPECT_EQ(read_time(0), 0);
    EXPECT_EQ(read_date_mmdd(0), 0);
    EXPECT_EQ(reports(), "");
    // read_date reports the empty token
    EXPECT_EQ(read_date(0), 0);
    EXPECT_EQ(reports(), " is not a valid date\n");
}

TEST_F(ParseTest, TypedReadersAcceptTheLastTokenOfTheFile) {
    open_text("7 0x20");
    EXPECT_EQ(read_short(0), 7);
    EXPECT_EQ(read_short(0), 32);
    EXPECT_EQ(reports(), "");
}

TEST(Parsers, NumberParsers) {
    struct Case {
        const char* text;
        int bad_long;
        int32_t as_long;
        int bad_short;
        int bad_double;
        double as_double;
        int bad_float;
    };
    const Case cases[] = {
        {"0x1F", 0, 31, 0, 1, 0, 1},
        {"010", 0, 8, 0, 0, 10, 0},
        {"08", 1, 0, 1, 0, 8, 0},
        {"", 1, 0, 1, 1, 0, 1},
        {"12 ", 1, 0, 1, 1, 0, 1},
        {"40000", 0, 40000, 1, 0, 40000, 0},
        {"-32768", 0, -32768, 0, 0, -32768, 0},
        {"1e38", 1, 0, 1, 0, 1e38, 0},
        {"4e38", 1, 0, 1, 0, 4e38, 1},
        {"1e-400", 1, 0, 1, 1, 0, 1},
        {"-", 1, 0, 1, 1, 0, 1},
        {"1e", 1, 0, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        int32_t l = 99;
        int i = 99;
        int16_t s = 99;
        double d = 99;
        float f = 99;
        EXPECT_EQ(parse_long(c.text, &l), c.bad_long);
        EXPECT_EQ(l, c.as_long);
        EXPECT_EQ(parse_int(c.text, &i), c.bad_long);
        EXPECT_EQ(i, c.as_long);
        EXPECT_EQ(parse_short(c.text, &s), c.bad_short);
        EXPECT_EQ(s, c.bad_short ? 0 : c.as_long);
        EXPECT_EQ(parse_double(c.text, &d), c.bad_double);
        EXPECT_EQ(d, c.as_double);
        EXPECT_EQ(parse_float(c.text, &f), c.bad_float);
        EXPECT_EQ(f, c.bad_float ? 0.0f : (float)c.as_double);
    }
}

// Numbers are read without the C library on every build: the texts of the project files and
// their rounding edges give what strtod and strtoll give on this one, and what the C library
// would read differently elsewhere (hexadecimal, inf, nan, locale marks) is refused.
TEST(Parsers, NumbersReadAsTheCLibraryReadsThem) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+0",
                                      "0.0",
                                      ".5",
                                      "5.",
                                      "-.5",
                                      "1e5",
                                      "1E+05",
                                      "1.5e-3",
                                      "2.70811e-05",
                                      "293.150",
                                      "101325.0",
                                      "0.00848528",
                                      "6.0800e-04",
                                      "1.7976931348623157e308",
                                      "1.7976931348623159e308",
                                      "2.2250738585072014e-308",
                                      "1e-310",
                                      "4.9e-324",
                                      "0.1",
                                      "0.30000000000000004",
                                      "123456789012345678901234",
                                      "9007199254740993",
                                      "0.000000000000000000000000000001",
                                      "  12.5",
                                      "\t-3",
                                      "1.",
                                      "-1e-7",
                                      "2147483647",
                                      "-2147483648",
                                      "2147483648",
                                      "-2147483649",
                                      "99999999999",
                                      "+17",
                                      "007",
                                      "0x10",
                                      "12a",
                                      "1-2",
                                      "--1",
                                      "-+1",
                                      "+",
                                      ".",
                                      "e5",
                                      "1e",
                                      "1e+",
                                      "1.2.3",
                                      "1e5.5",
                                      " ",
                                      "00",
                                      "-00"};
    uint32_t seed = 7;
    for (int i = 0; i < 5000; i++) {
        seed = seed * 1664525u + 1013904223u;
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", 1 + (int)(seed % 17),
                      (double)(seed >> 3) * std::pow(10.0, (int)(seed % 61) - 30) / 7.0);
        texts.push_back(text);
        std::snprintf(text, sizeof text, "%d", (int)seed);
        texts.push_back(text);
    }
    for (const std::string& t : texts) {
        SCOPED_TRACE("'" + t + "'");
        double d = 99;
        int bad = parse_double(t.c_str(), &d);
#ifndef _WIN32
        char* end = nullptr;
        errno = 0;
        double ref = std::strtod(t.c_str(), &end);
        int ref_bad = end == t.c_str() || *end || errno == ERANGE;
        if (t.find_first_of("xX") != std::string::npos) ref_bad = 1;  // hexadecimal is refused
        EXPECT_EQ(bad, ref_bad);
        if (!ref_bad) {
            EXPECT_EQ(std::memcmp(&d, &ref, sizeof d), 0) << d << " " << ref;
        }
        errno = 0;
        long long lref = std::strtoll(t.c_str(), &end, 0);
        int lref_bad = end == t.c_str() || *end || errno == ERANGE || lref < INT32_MIN || lref > INT32_MAX;
        int32_t l = 99;
        EXPECT_EQ(parse_long(t.c_str(), &l), lref_bad);
        EXPECT_EQ(l, lref_bad ? 0 : (int32_t)lref);
#endif
        if (bad) {
            EXPECT_EQ(d, 0.0);
        }
    }
    for (const char* t : {"inf", "-inf", "nan", "NAN", "infinity", "0x1p3", "0X10", "1,5", "1e99999"}) {
        double d = 99;
        EXPECT_EQ(parse_double(t, &d), 1) << t;
        EXPECT_EQ(d, 0.0) << t;
    }
}

TEST(Parsers, DateAndTimeParsers) {
    struct Case {
        const char* text;
        int bad;
        int32_t value;
    };
    const Case mmmdd[] = {
        {"Feb 28", 0, 59}, {" jan 5 ", 0, 5}, {"28Feb", 0, 59}, {"Dec31", 0, 365}, {"Febr28", 1, 1},
        {"Feb123", 1, 1},  {"Fe28", 1, 1},    {"Feb-2", 1, 1},  {"Feb0", 1, 1},    {"", 1, 1},
    };
    for (const Case& c : mmmdd) {
        SCOPED_TRACE(std::string("mmmdd '") + c.text + "'");
        int32_t v = 99;
        EXPECT_EQ(parse_date_mmmdd(c.text, &v), c.bad);
        EXPECT_EQ(v, c.value);
    }
    const Case mmdd[] = {
        {"12/31", 0, 365}, {"2/28", 0, 59}, {"2/29", 1, 0}, {"0/1", 1, 0},           {"/5", 1, 0},
        {"5", 1, 0},       {"", 1, 0},      {"1/ 2", 1, 0}, {"99999999999/1", 1, 0},
    };
    for (const Case& c : mmdd) {
        SCOPED_TRACE(std::string("mmdd '") + c.text + "'");
        int32_t v = 99;
        EXPECT_EQ(parse_date_mmdd(c.text, &v), c.bad);
        EXPECT_EQ(v, c.value);
    }
    const Case hms[] = {
        {"8:30:00", 0, 30600}, {"12:34:56xyz", 0, 45296}, {"24:00:00", 0, 86400}, {"24:00:01", 1, 0},
        {"8:7:00", 1, 0},      {"a8:00:00", 1, 0},        {"8:00", 1, 0},         {"", 1, 0},
    };
    for (const Case& c : hms) {
        SCOPED_TRACE(std::string("hms '") + c.text + "'");
        int32_t v = 0;
        EXPECT_EQ(parse_time_hms(c.text, &v), c.bad);
        if (!c.bad) {
            EXPECT_EQ(v, c.value);
        }
    }
}

// The forms each reader gives parse_date: project files (read_date) "Jan05" or a day number;
// run control, weather, WPC, PLD and values files "m/d"; the date fields "Jan05".
TEST(Parsers, DateFormsOfEachReader) {
    const int PROJECT = DATE_MMMDD | DATE_DAY_NUMBER;
    struct Case {
        const char* text;
        int forms;
        int bad;
        int32_t day;
    };
    const Case cases[] = {
        {"1/5", DATE_MMDD, 0, 5},
        {"12/31", DATE_MMDD, 0, 365},
        {"2/29", DATE_MMDD, 1, 0},
        {"Jan05", DATE_MMDD, 1, 0},
        {"5", DATE_MMDD, 1, 0},
        {"", DATE_MMDD, 1, 0},
        {"Jan05", DATE_MMMDD, 0, 5},
        {"5Jan", DATE_MMMDD, 0, 5},
        {"60", DATE_MMMDD, 1, 1},
        {"1/5", DATE_MMMDD, 1, 1},
        {"Ja5", DATE_MMMDD, 1, 1},
        {"Jan05", PROJECT, 0, 5},
        {"5Jan", PROJECT, 0, 5},
        {"feb 28", PROJECT, 0, 59},
        {"Feb29", PROJECT, 1, 1},
        {"60", PROJECT, 0, 60},
        {"0x10", PROJECT, 0, 16},
        {"365", PROJECT, 0, 365},
        {"366", PROJECT, 1, 366},
        {"0", PROJECT, 1, 0},
        {"-3", PROJECT, 1, -3},
        {"Ja5", PROJECT, 1, 0},
        {"1/5", PROJECT, 1, 0},
        {"", PROJECT, 1, 0},
        {"1/5", DATE_MMDD | DATE_DAY_NUMBER, 0, 5},
        {"60", DATE_MMDD | DATE_DAY_NUMBER, 0, 60},
        {"Jan05", DATE_MMDD | DATE_MMMDD, 0, 5},
        {"1/5", DATE_MMDD | DATE_MMMDD, 0, 5},
        {"1/5", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' in forms " + std::to_string(c.forms));
        int32_t day = 99;
        EXPECT_EQ(parse_date(c.text, c.forms, &day), c.bad);
        EXPECT_EQ(day, c.day);
    }
}

// The forms each reader gives parse_time: project files (read_time) hours or whole seconds;
// weather and EWC files hours or seconds written as any number; WPC and PLD files hours only;
// values files hours, or hours and minutes.
TEST(Parsers, TimeFormsOfEachReader) {
    const int PROJECT = TIME_SECONDS, WEATHER = TIME_SECONDS_REAL, WPC = 0, VALUES = TIME_HM;
    struct Case {
        const char* text;
        int forms;
        int32_t seconds;  // -1 refused
    };
    const Case cases[] = {
        {"8:30:00", PROJECT, 30600}, {"8:30:00", WEATHER, 30600},
        {"8:30:00", WPC, 30600},     {"08:30:00", VALUES, 30600},
        {"12:34:56xyz", WPC, 45296}, {"24:00:00", WPC, 86400},
        {"24:00:01", PROJECT, -1},   {"24:00:01", VALUES, -1},
        {"8:60:00", WEATHER, -1},    {"123:00:00", PROJECT, -1},
        {"123:00:00", WEATHER, -1},  {":30:00", VALUES, -1},
        {"8:30", VALUES, 30600},     {"24:00", VALUES, 86400},
        {"24:01", VALUES, -1},       {"8:3", VALUES, -1},
        {"8:30x", VALUES, -1},       {"12:30:", VALUES, -1},
        {"8:30", PROJECT, -1},       {"8:30", WEATHER, -1},
        {"8:30", WPC, -1},           {"3600", PROJECT, 3600},
        {"86400", PROJECT, 86400},   {"0x10", PROJECT, 16},
        {"86401", PROJECT, -1},      {"-1", PROJECT, -1},
        {"3.6e3", PROJECT, -1},      {"3600", WEATHER, 3600},
        {"3.6e3", WEATHER, 3600},    {"3600.0", WEATHER, 3600},
        {"3600.5", WEATHER, -1},     {"86401", WEATHER, -1},
        {"0x10", WEATHER, -1},       {"-1", WEATHER, -1},
        {"3600", WPC, -1},           {"3600", VALUES, -1},
        {"12", VALUES, -1},          {"", PROJECT, -1},
        {"", WEATHER, -1},           {"", VALUES, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' in forms " + std::to_string(c.forms));
        int32_t t = 99;
        EXPECT_EQ(parse_time(c.text, c.forms, &t), c.seconds < 0 ? 1 : 0);
        EXPECT_EQ(t, c.seconds);
    }
}

TEST(TimeHelpers, SplitAndFormat) {
    int16_t h, m, s;
    time_split_hms(3725, &h, &m, &s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(time_hours_part(86400), 24);
    EXPECT_EQ(time_minutes_part(45296), 34);
    EXPECT_EQ(time_seconds_part(45296), 56);

    struct Case {
        int32_t time;
        const char* text;
    };
    for (const Case& c : {Case{0, "00:00:00"}, Case{86400, "24:00:00"}, Case{3725, "01:02:05"},
                          Case{45296, "12:34:56"}, Case{86399, "23:59:59"}}) {
        EXPECT_STREQ(fmt_time_hms(c.time), c.text);
    }
    const char* a = fmt_time_hms(60);
    const char* b = fmt_time_hms(7200);
    EXPECT_STREQ(a, "00:01:00");
    EXPECT_STREQ(b, "02:00:00");

    char buf[32];
    time_format_hms(buf, sizeof buf, 1, 2, 10);
    EXPECT_STREQ(buf, "01:02:10");
    time_format_hms(buf, sizeof buf, 30, 0, 59);
    EXPECT_STREQ(buf, "30:00:59");
}

TEST(TimeHelpers, OutOfRangeIsFatal) {
    ReporterReset reset;
    LogCapture log;
    FatalGuard guard;
    int16_t h, m, s;
    EXPECT_THROW(time_split_hms(-1, &h, &m, &s), FatalExit);
    EXPECT_THROW(fmt_time_hms(86401), FatalExit);
    EXPECT_THROW(time_hours_part(100000), FatalExit);
    std::string text = log.text();
    EXPECT_NE(text.find(" invalid time: -1\n"), std::string::npos);
    EXPECT_NE(text.find(" invalid time: 86401\n"), std::string::npos);
}

TEST(DateHelpers, MonthsAndRanges) {
    struct Case {
        int32_t day;
        int month, day_of_month;
        const char* mmmdd;
        const char* md;
    };
    const Case cases[] = {
        {1, 1, 1, "Jan01", "1/1"},     {31, 1, 31, "Jan31", "1/31"},    {32, 2, 1, "Feb01", "2/1"},
        {59, 2, 28, "Feb28", "2/28"},  {60, 3, 1, "Mar01", "3/1"},      {334, 11, 30, "Nov30", "11/30"},
        {335, 12, 1, "Dec01", "12/1"}, {365, 12, 31, "Dec31", "12/31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(date_month(c.day), c.month);
        EXPECT_EQ(date_day_of_month(c.day), c.day_of_month);
        EXPECT_STREQ(fmt_date_mmmdd(c.day), c.mmmdd);
        EXPECT_STREQ(fmt_date_md(c.day), c.md);
        int32_t back = 0;
        EXPECT_EQ(parse_date_mmmdd(c.mmmdd, &back), 0);
        EXPECT_EQ(back, c.day);
        EXPECT_EQ(parse_date_mmdd(c.md, &back), 0);
        EXPECT_EQ(back, c.day);
    }
    const char* a = fmt_date_md(5);
    const char* b = fmt_date_md(365);
    EXPECT_STREQ(a, "1/5");
    EXPECT_STREQ(b, "12/31");

    struct Range {
        int32_t day, first, last;
        int outside;
    };
    for (const Range& r : {Range{10, 300, 20, 0}, Range{100, 300, 20, 1}, Range{100, 20, 300, 0},
                           Range{20, 300, 20, 0}, Range{300, 300, 20, 0}, Range{21, 300, 20, 1},
                           Range{19, 20, 300, 1}, Range{301, 20, 300, 1}, Range{5, 5, 5, 0}}) {
        SCOPED_TRACE(std::to_string(r.day) + " in " + std::to_string(r.first) + ".." +
                     std::to_string(r.last));
        EXPECT_EQ(day_outside_range(r.day, r.first, r.last), r.outside);
    }
}

TEST(Formatters, NumberTexts) {
    struct Case {
        std::string got;
        const char* expect;
    };
    const Case cases[] = {
        {fmt_long(0), "0"},
        {fmt_long(-2147483647 - 1), "-2147483648"},
        {fmt_real(1.0 / 3.0, 3), "0.333"},
        {fmt_real(1e-5, 2), "1e-05"},
        {fmt_real(123456789.0, 4), "1.235e+08"},
        {fmt_float_width(1.5, 5), "  1.5"},
        {fmt_float_width(123456789.0, 5), "1.23457e+08"},
        {fmt_float_width(-0.0001, 10), "   -0.0001"},
        {fmt_float_width(2.0, -4), "2   "},
        {fmt_real_fixed(2.5, 2), "2.5"},
        {fmt_real_fixed(100, 2), "100"},
        {fmt_real_fixed(100, 0), "100"},
        {fmt_real_fixed(0.05, 2), ".05"},
        {fmt_real_fixed(0, 2), "0"},
        {fmt_real_fixed(-0.001, 2), "0"},
        {fmt_real_fixed(-1.26, 1), "-1.3"},
        {fmt_real_fixed(-0.25, 2), "-.25"},
        {fmt_real_fixed(1234.5678, 2), "1234.57"},
        {fmt_real_sig(987, 2), "990"},
        {fmt_real_sig(0.0123, 3), ".0123"},
        {fmt_real_sig(0.00123, 3), ".00123"},
        {fmt_real_sig(100, 2), "100"},
        {fmt_real_sig(1.0, 2), "1"},
        {fmt_real_sig(0.0, 3), "0"},
        {fmt_real_sig(-0.0, 3), "0"},
        {fmt_real_sig(-2.5, 3), "-2.5"},
        {fmt_real_sig(123456, 3), "123000"},
        {fmt_real_sig(1.5e-7, 2), ".00000015"},
        {fmt_real_sig(12.3456, 4), "12.35"},
        {fmt_real_sig(9.996, 3), "10"},
        {fmt_real_sig(0.5, 1), ".5"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expect);
}

TEST(Formatters, RingsKeepTwoResults) {
    const char* a = fmt_long(1);
    const char* b = fmt_long(2);
    EXPECT_STREQ(a, "1");
    EXPECT_STREQ(b, "2");
    const char* c = fmt_long(3);  // the third call reuses the first slot
    EXPECT_EQ(c, a);

    const char* x = fmt_float_width(1.0, 3);
    const char* y = fmt_float_width(2.0, 3);
    EXPECT_STREQ(x, "  1");
    EXPECT_STREQ(y, "  2");
    EXPECT_NE(x, y);
}

// Each typed reader through windows of several sizes (tokens and lines cut by the window's
// end) and on a stream: same values, reports, offsets and line starts, over plain tokens,
// tokens with dropped characters, comments, long tokens and a last token without a line end.
TEST_F(ParseTest, TypedReadersReadMemoryAndStreamAlike) {
    std::string text = "12 -7,+5\t0x1F 010 08 2147483648 -2147483648\n";
    const char middle[] =
        "1.5 -2.5e-3 .5 +0.25 1e400 3.5e39 abc 1\r2 3\t"
        "4 ! note 99\n";
    text += std::string(middle, sizeof middle - 1);
    text += "\v5 -\v5 99999999999 300 -1 " + std::string(300, '7') + " 6\n";
    text += std::string(300, '0') + "1.5 2 4e5x\n";
    const std::string zeros(100, '0');  // a long number the window's end may cut
    text += "5 6 " + zeros + "7\n" + zeros + "8 9." + zeros + "5\n2.5 x\n0.1 123456789012345678 1e-22 4.9e-324 -0 5";
    // One reader a letter: i int, l long, s short, u ushort, b byte, f float, d double; in
    // capitals the first token of the next line (mode 1).
    const std::string steps =
        "iisbiill"
        "Fdfddffii"
        "fdibuii"
        "fif"
        "iIDI"
        "dddfib"
        "I";
    const int32_t window = reader_window_bytes;
    auto run = [&](int stream_only, int32_t window_bytes) {
        std::string out;
        reader_reset();
        reader_stream_only = stream_only;
        reader_window_bytes = window_bytes;
        open_text(text);
        for (char kind : steps) {
            const int mode = std::isupper((unsigned char)kind) ? 1 : 0;
            const char k = (char)std::tolower((unsigned char)kind);
            double v = k == 'i'   ? read_int(mode)
                       : k == 'l' ? read_long(mode)
                       : k == 's' ? read_short(mode)
                       : k == 'u' ? read_ushort(mode)
                       : k == 'b' ? read_byte(mode)
                       : k == 'f' ? read_float(mode)
                                  : read_double(mode);
            char line[96];
            std::snprintf(line, sizeof line, "%.17g @%lld %d\n", v,
                          reader_is_open() ? (long long)reader_tell() : -1LL, (int)reader_at_line_start);
            out += line + reports();
        }
        reader_close();
        return out;
    };
    std::string memory = run(0, window), stream = run(1, window);
    EXPECT_EQ(memory, stream);
    std::vector<int32_t> windows = {2, 3, 5, 8, 13, 64};
    for (int32_t bytes = 65; bytes < (int32_t)text.size() + 40; bytes += 7) windows.push_back(bytes);
    for (int32_t bytes : windows) {
        SCOPED_TRACE("window " + std::to_string(bytes));
        EXPECT_EQ(run(0, bytes), stream);
    }
    reader_window_bytes = window;
    EXPECT_NE(memory.find("Bad integer: 08\n"), std::string::npos);
    EXPECT_NE(memory.find("Buffer overflow: "), std::string::npos);
}
