// The weather and WPC file readers on small hand-written files and malformed ones, the wind
// pressures of the three sources, the PLD file and the WPC converter, a transient run of the
// solver under a weather file, and weather and WPC files found beside the project.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "TestSupport.h"
#include "converter/WpcConvert.h"
#include "core/Error.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "project/PrjWorld.h"
#include "project/ProjectName.h"
#include "results/SimRun.h"
#include "results/SimFormat.h"
#include "schedules/WeatherFiles.h"
#include "schedules/WindPressure.h"
#include "schedules/WindProfile.h"
#include "solver/Solver.h"

namespace {

const char* const WEATHER_OK =
    "WeatherFile VorodiD 2.0\n"
    "description\n"
    "1/1 1/2\n"
    "1/1 1 0 0 0\n"
    "1/2 2 0 0 0\n"
    "1/1 00:00:00 273.15 101325 2 270 0 0 0 0 0 0\n"
    "1/1 43200 283.15 100000 4 90 0 0 0 0 0 0\n"
    "1/2 24:00:00 293.15 101000 0 180 0 0 0 0 0 0\n";

const char* const WPC_OK =
    "WPCfile VorodiD 2.1\n"
    "! a comment line\n"
    "small file\n"
    "2 1 1 7\n"
    "3/1 3/1\n"
    "CO2\n"
    "1 1.0 2.0 10.0 0\n"
    "2 3.0 4.0 0.0 0\n"
    "3/1 12:00:00 101325 1.2\n"
    " 101300 101330\n"
    " 0.0004 0.0005\n"
    "3/1 24:00:00 101325 1.2\n"
    " 101325 101325\n"
    " 0.0004 0.0005\n";

struct Files : ::testing::Test {
    TempDir dir;
    LogCapture log;
    std::string write(const std::string& name, const std::string& text) {
        write_text_file(dir.file(name), text);
        return dir.file(name);
    }
};

std::string replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST_F(Files, WeatherFileReadsItsRecords) {
    WeatherFileData d;
    ASSERT_EQ(weather_file_parse(write("a.wth", WEATHER_OK), &d), 0) << log.text();
    EXPECT_EQ(d.first_day, 1);
    EXPECT_EQ(d.last_day, 2);
    ASSERT_EQ(d.records.size(), 3u);
    EXPECT_EQ(d.records[1].time, 43200);
    EXPECT_EQ(d.records[2].time, 86400);
    EXPECT_DOUBLE_EQ(d.records[1].v[3], 90);
    // Between records: linear, the direction along the shorter arc.
    WeatherAt w;
    ASSERT_TRUE(weather_at(d, 1, 21600, &w));
    EXPECT_DOUBLE_EQ(w.Ta, 278.15);
    EXPECT_DOUBLE_EQ(w.Ws, 3);
    ASSERT_TRUE(weather_at(d, 2, 0, &w));  // a third of the way from 90 to 180
    EXPECT_NEAR(w.Wd, 120, 1e-9);
    ASSERT_TRUE(weather_at(d, 3, 0, &w));  // after the last record: the last
    EXPECT_DOUBLE_EQ(w.Ta, 293.15);
}

// A file whose days run over the year's end reads as the same file a year apart: its records in
// their order, the conditions between 12/31 and 1/1 those between 1/1 and 1/2 of WEATHER_OK.
TEST_F(Files, FilesOverTheYearsEndReadInTheirOrder) {
    std::string wrapped = replace(WEATHER_OK, "1/1 1/2\n1/1 1 0 0 0\n1/2 2 0 0 0\n", "12/31 1/1\n12/31 1 0 0 0\n1/1 2 0 0 0\n");
    wrapped = replace(replace(wrapped, "1/1 00:00:00", "12/31 00:00:00"), "1/1 43200", "12/31 43200");
    wrapped = replace(wrapped, "1/2 24:00:00", "1/1 24:00:00");
    WeatherFileData a, b;
    ASSERT_EQ(weather_file_parse(write("a.wth", WEATHER_OK), &a), 0) << log.text();
    ASSERT_EQ(weather_file_parse(write("b.wth", wrapped), &b), 0) << log.text();
    EXPECT_EQ(b.first_day, 365);
    EXPECT_EQ(b.last_day, 1);
    ASSERT_EQ(b.records.size(), 3u);
    const int32_t times[] = {0, 21600, 43200, 64800, 86400};
    for (int32_t day = 0; day < 2; day++)
        for (int32_t time : times) {
            WeatherAt wa{}, wb{};
            ASSERT_TRUE(weather_at(a, 1 + day, time, &wa));
            ASSERT_TRUE(weather_at(b, day ? 1 : 365, time, &wb));
            EXPECT_EQ(std::memcmp(&wa, &wb, sizeof wa), 0) << day << " " << time;
        }
    WpcFileData w;
    const std::string wpc = replace(replace(replace(WPC_OK, "3/1 3/1", "12/31 1/1"), "3/1 12:00:00", "12/31 12:00:00"),
                                    "3/1 24:00:00", "1/1 24:00:00");
    ASSERT_EQ(wpc_file_parse(write("c.wpc", wpc), 3, &w), 0) << log.text();
    ASSERT_EQ(w.records.size(), 2u);
    EXPECT_EQ(w.records[1].date, 1);
    // A record of a day the dates leave out, over the year's end or not, is refused.
    EXPECT_EQ(wpc_file_parse(write("d.wpc", replace(wpc, "12/31 12:00:00", "12/30 12:00:00")), 3, &w), -1);
    EXPECT_NE(log.text().find("WPC file record outside its dates: 12/30 12:00:00"), std::string::npos) << log.text();
}

// Midnight written both ways, 24:00 of a day and then 0:00 of the next, is one instant written
// twice: taken once where the values the run reads agree (the file reads as without the second),
// refused naming both lines where they differ. 0:00 before 24:00 of the day before stays out of
// order, and so does a third record of the midnight, at the instant of the one above it.
TEST_F(Files, MidnightWrittenTwiceIsOneInstant) {
    const std::string base = replace(WEATHER_OK, "1/2 24:00:00",
                                     "1/1 24:00:00 280 101000 3 200 0.004 0 0 0 0 0\n"
                                     "1/2 24:00:00");
    struct Case {
        const char* what;
        std::string second;  // the record after 1/1 24:00:00, on line 9
        const char* why;     // "" taken
    } cases[] = {
        {"the same values", "1/2 00:00:00 280 101000 3 200 0.004 0 0 0 0 0", ""},
        {"0:00 in seconds, the same values as written otherwise", "1/2 0 280.0 1.01e5 3 200 4e-3 0 0 0 0 0",
         ""},
        {"values the run does not read differ", "1/2 00:00:00 280 101000 3 200 0.004 1 2 3 4 5", ""},
        {"another temperature", "1/2 00:00:00 281 101000 3 200 0.004 0 0 0 0 0",
         "Weather file gives midnight twice with other values: 1/1 24:00:00 and 1/2 00:00:00 are the same "
         "instant, "
         "but their temperature is 280 in the first and 281 in the second, in lines 8 and 9 of "},
        {"another humidity ratio", "1/2 0 280 101000 3 200 0.0041 0 0 0 0 0",
         "but their humidity ratio is 0.004 in the first and 0.0041 in the second, in lines 8 and 9 of "},
    };
    WeatherFileData plain;
    ASSERT_EQ(weather_file_parse(write("plain.wth", replace(base, "1/1 24:00:00", "1/2 00:00:00")), &plain),
              0)
        << log.text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path =
            write("twice.wth", replace(base, "1/2 24:00:00", c.second + "\n1/2 24:00:00"));
        WeatherFileData d;
        std::string why;
        if (*c.why) {
            EXPECT_EQ(weather_file_parse(path, &d, &why), -1);
            EXPECT_NE(why.find(c.why + path), std::string::npos) << why;
            EXPECT_TRUE(d.records.empty());
            continue;
        }
        ASSERT_EQ(weather_file_parse(path, &d, &why), 0) << why;
        ASSERT_EQ(d.records.size(), plain.records.size());
        for (int32_t day : {1, 2})
            for (int32_t time : {0, 21600, 43200, 64800, 86400}) {
                WeatherAt a{}, b{};
                ASSERT_TRUE(weather_at(plain, day, time, &a));
                ASSERT_TRUE(weather_at(d, day, time, &b));
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << day << " " << time;
            }
    }
    // Over the year's end: 12/31 24:00:00 and then 1/1 00:00:00.
    std::string wrapped =
        replace(WEATHER_OK, "1/1 1/2\n1/1 1 0 0 0\n1/2 2 0 0 0\n", "12/31 1/1\n12/31 1 0 0 0\n1/1 2 0 0 0\n");
    wrapped = replace(replace(wrapped, "1/1 00:00:00", "12/31 00:00:00"), "1/1 43200", "12/31 43200");
    wrapped = replace(wrapped, "1/2 24:00:00",
                      "12/31 24:00:00 280 101000 3 200 0.004 0 0 0 0 0\n"
                      "1/1 00:00:00 280 101000 3 200 0.004 0 0 0 0 0\n1/1 24:00:00");
    WeatherFileData d;
    EXPECT_EQ(weather_file_parse(write("wrapped.wth", wrapped), &d), 0) << log.text();
    EXPECT_EQ(d.records.size(), 4u);
    // 0:00 first, then 24:00 of the day before: out of order.
    std::string why;
    const std::string backwards =
        replace(replace(base, "1/1 24:00:00 280", "1/2 00:00:00 280"), "1/2 24:00:00",
                "1/1 24:00:00 280 101000 3 200 0.004 0 0 0 0 0\n1/2 24:00:00");
    EXPECT_EQ(weather_file_parse(write("backwards.wth", backwards), &d, &why), -1);
    EXPECT_NE(why.find("Weather file records out of order: 1/1 24:00:00 (after the record of 1/2 00:00:00)"),
              std::string::npos)
        << why;
    // Written three times (lines 8, 9 and 10), with the same values or with others: the third is out
    // of order after the 0:00 above it, on its own line. Whatever follows a midnight written twice
    // is read after that 0:00.
    const std::string again = "1/2 00:00:00 280 101000 3 200 0.004 0 0 0 0 0\n";
    const struct {
        const char* what;
        std::string third;  // line 10
        const char* why;
    } thrice[] = {
        {"the same values", again,
         "Weather file records out of order: 1/2 00:00:00 (after the record of 1/2 00:00:00), in line 10 "
         "of "},
        {"another wind speed", "1/2 00:00:00 280 101000 2.5 200 0.004 0 0 0 0 0\n",
         "Weather file records out of order: 1/2 00:00:00 (after the record of 1/2 00:00:00), in line 10 "
         "of "},
        {"0:00 in seconds", "1/2 0 281 101000 3 200 0.004 0 0 0 0 0\n",
         "Weather file records out of order: 1/2 0 (after the record of 1/2 00:00:00), in line 10 of "},
        {"24:00 of the day before again", "1/1 24:00:00 280 101000 3 200 0.004 0 0 0 0 0\n",
         "Weather file records out of order: 1/1 24:00:00 (after the record of 1/2 00:00:00), in line 10 "
         "of "},
        {"a time that is none", "1/2 25:00:00 280 101000 3 200 0.004 0 0 0 0 0\n",
         "Bad weather file time record: 1/2 25:00:00 (after the record of 1/2 00:00:00): time 25:00:00 is no "
         "time h:mm:ss or 0 to 86400 s, in line 10 of "},
    };
    for (const auto& c : thrice) {
        SCOPED_TRACE(c.what);
        const std::string path =
            write("thrice.wth", replace(base, "1/2 24:00:00", again + c.third + "1/2 24:00:00"));
        EXPECT_EQ(weather_file_parse(path, &d, &why), -1);
        EXPECT_NE(why.find(c.why + path), std::string::npos) << why;
        EXPECT_TRUE(d.records.empty());
    }
    // Twice, then the next record: read as the file with the midnight once.
    const std::string path = write("twice_then.wth", replace(base, "1/2 24:00:00",
                                                             again + "1/2 06:00:00 285 101000 "
                                                                     "3 200 0.004 0 0 0 0 0\n1/2 24:00:00"));
    ASSERT_EQ(weather_file_parse(path, &d, &why), 0) << why;
    EXPECT_EQ(d.records.size(), 5u);
}

// What the readers give the solver for its error line: the fault and the record where it lies.
TEST_F(Files, RefusedFilesSayWhatIsWrongAndWhere) {
    struct Case {
        const char* what;
        bool weather;
        std::string text;
        const char* why;
    } cases[] = {
        {"weather: one second short", true, replace(WEATHER_OK, "1/2 24:00:00", "1/2 86399"),
         "Weather file ends before its last record: 1/2 24:00:00 (after the record of 1/2 23:59:59)"},
        {"weather: a 2/29 record", true, replace(WEATHER_OK, "1/2 24:00:00", "2/29 24:00:00"),
         "Bad weather file time record: 2/29 24:00:00 (after the record of 1/1 12:00:00)"},
        {"weather: out of order", true, replace(WEATHER_OK, "1/1 43200", "1/1 0"),
         "Weather file records out of order: 1/1 0 (after the record of 1/1 00:00:00)"},
        {"WPC: one second short", false, replace(WPC_OK, "3/1 24:00:00", "3/1 23:59:59"),
         "WPC file ends before its last record: "},
        {"WPC: a 2/29 record", false, replace(WPC_OK, "3/1 24:00:00", "2/29 24:00:00"),
         "Error in WPC file date value: 2/29 24:00:00 (after the record of 3/1 12:00:00)"},
        {"WPC: a bad density", false, replace(WPC_OK, "101325 1.2\n 101300", "101325 12\n 101300"),
         "Check WPC air density value: 3/1 12:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        if (c.weather) {
            WeatherFileData d;
            EXPECT_EQ(weather_file_parse(write("bad", c.text), &d, &why), -1);
        } else {
            WpcFileData d;
            EXPECT_EQ(wpc_file_parse(write("bad", c.text), 3, &d, &why), -1);
        }
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::string why;
    WpcFileData d;
    wpc_file_parse(write("short.wpc", replace(WPC_OK, "3/1 24:00:00", "3/1 23:59:59")), 3, &d, &why);
    EXPECT_NE(why.find(", before 3/1 24:00:00 (after the record of 3/1 23:59:59)"), std::string::npos) << why;
}

// A run's cursor: instants asked in order, again from the start (a cyclic day) and before
// the first record give what a scan from the first record gives.
TEST_F(Files, WeatherCursorGivesWhatAScanFromTheStartGives) {
    WeatherFileData d;
    ASSERT_EQ(weather_file_parse(write("a.wth", WEATHER_OK), &d), 0) << log.text();
    struct Instant {
        int32_t day, time;
    };
    const Instant instants[] = {{1, 0},     {1, 3600},  {1, 43200}, {1, 50000}, {2, 0},     {2, 86400},
                                {3, 0},     {1, 0},     {1, 43199}, {1, 43200}, {1, 43201}, {2, 86400},
                                {2, 86399}, {0, 80000}, {1, 1}};
    RecordCursor cursor;
    for (const Instant& at : instants) {
        WeatherAt scanned{}, moved{};
        ASSERT_TRUE(weather_at(d, at.day, at.time, &scanned));
        ASSERT_TRUE(weather_at(d, at.day, at.time, &moved, &cursor));
        EXPECT_EQ(std::memcmp(&scanned, &moved, sizeof scanned), 0) << at.day << " " << at.time;
    }
    // Records out of time order: still the first record not before the instant.
    std::vector<int> when = {5, 1, 7, 3, 9};
    auto key = [](int v) { return (double)v; };
    RecordCursor c;
    for (double at : {0.0, 2.0, 4.0, 6.0, 6.0, 8.0, 10.0, 3.0, 5.0}) {
        size_t scan = 0;
        while (scan < when.size() && key(when[scan]) < at) scan++;
        EXPECT_EQ(records_first_not_before(when, at, key, &c), scan) << at;
    }
}

TEST_F(Files, MalformedWeatherFilesAreErrorsWithoutRecords) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const std::string ok = WEATHER_OK;
    const Case cases[] = {
        {"contaminant kind word", replace(ok, "WeatherFile", "SpeciesFile"), "Invalid header data: "},
        {"a date that does not read", replace(ok, "1/1 1/2\n", "1/1 2/29\n"), "Invalid weather file date sequence"},
        {"over the year's end without the days' records", replace(ok, "1/1 1/2\n", "1/2 1/1\n"),
         " Incorrect weather file date: 1"},
        {"a day record of another date", replace(ok, "1/2 2 0 0 0", "1/3 2 0 0 0"), " Incorrect weather file date: "},
        {"a bad time", replace(ok, "1/1 43200", "1/1 25:00:00"), "Bad weather file time record: "},
        {"a value that is not a number", replace(ok, "283.15", "warm"), "Bad weather file time record: "},
        {"ends before the last record", replace(ok, "1/2 24:00:00", "1/2 23:00:00"), "ends before its last record"},
        {"records out of order", replace(ok, "1/1 43200", "1/1 0"), "out of order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = log.text().size();
        WeatherFileData d;
        EXPECT_EQ(weather_file_parse(write("bad.wth", c.text), &d), -1);
        EXPECT_TRUE(d.records.empty());
        EXPECT_NE(log.text().find(c.message, mark), std::string::npos) << log.text();
    }
    WeatherFileData d;
    EXPECT_EQ(weather_file_parse(dir.file("missing.wth"), &d), -1);
}

TEST_F(Files, WpcFileVersionsDepthsAndMalformedFiles) {
    WpcFileData d;
    ASSERT_EQ(wpc_file_parse(write("a.wpc", WPC_OK), 3, &d), 0) << log.text();
    EXPECT_EQ(d.description, "small file");
    EXPECT_EQ(d.start_day, 60);
    ASSERT_EQ(d.records.size(), 2u);
    // Version 2.1: p - reference + density 9.8055 Z.
    EXPECT_NEAR(d.records[0].p[0], 101300 - 101325 + 1.2 * 9.8055 * 10, 1e-3);
    EXPECT_NEAR(d.records[0].p[1], 5.0, 1e-3);
    EXPECT_NEAR(d.max_pressure, 117.666f, 1e-3);  // 101325 - 101325 + 1.2 9.8055 10 at 24:00
    ASSERT_EQ(wpc_file_parse(write("b.wpc", replace(WPC_OK, "2.1", "2.4")), 3, &d), 0);
    EXPECT_FLOAT_EQ(d.records[0].p[0], 101300);
    ASSERT_EQ(wpc_file_parse(dir.file("a.wpc"), 1, &d), 0);
    EXPECT_TRUE(d.location.empty());
    EXPECT_EQ(d.species, 1);
    // Density limits are inclusive.
    for (const char* rho : {"0.1", "10"})
        EXPECT_EQ(wpc_file_parse(write("c.wpc", replace(WPC_OK, "101325 1.2\n 101300", std::string("101325 ") + rho + "\n 101300")), 3, &d), 0);
    struct Case {
        const char* what;
        std::string text;
        int result;
        const char* message;
    };
    const std::string ok = WPC_OK;
    const Case cases[] = {
        {"header", replace(ok, "WPCfile", "WeatherFile"), -1, "Bad WPC file: "},
        {"version", replace(ok, "2.1", "2.2"), -1, "Bad WPC file: "},
        {"date", replace(ok, "3/1 12:00:00", "3/32 12:00:00"), -1, "Error in WPC file date value"},
        {"time", replace(ok, "3/1 12:00:00", "3/1 1200"), -1, "Error in WPC file time value"},
        {"density too low", replace(ok, "101325 1.2\n 101300", "101325 0.099\n 101300"), -1, "Check WPC air density value"},
        {"density too high", replace(ok, "101325 1.2\n 101300", "101325 10.01\n 101300"), -1, "Check WPC air density value"},
        {"ends early", replace(ok, "3/1 24:00:00", "3/1 23:00:00"), -1, "ends before its last record"},
        {"mapping error: id", replace(ok, "2 3.0 4.0", "5 3.0 4.0"), 1, ""},
        {"mapping error: flag", replace(ok, "0.0 0\n3/1", "0.0 1\n3/1"), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = log.text().size();
        EXPECT_EQ(wpc_file_parse(write("bad.wpc", c.text), 3, &d), c.result);
        if (c.result < 0) {
            EXPECT_TRUE(d.records.empty());
            EXPECT_TRUE(d.location.empty());
        } else {
            EXPECT_EQ(d.mapping_errors, std::vector<int32_t>{1});
        }
        if (*c.message) {
            EXPECT_NE(log.text().find(c.message, mark), std::string::npos) << log.text();
        }
    }
    // Two locations 0.001 apart match; 0.0015 apart on one axis do not.
    std::vector<WpcLocation> list = {{1, 1, 1, 0, 0, 0}};
    EXPECT_EQ(wpc_location_index(list, 1.001f, 1.001f, 0.999f), 0);
    EXPECT_EQ(wpc_location_index(list, 1.0016f, 1, 1), -1);
}

TEST(WindPressureFormulas, DynamicPressureAndAngles) {
    // The display defaults: 0.5 x 101325 / (287.055 x 293.15) = 0.602 Pa.
    EXPECT_NEAR(dynamic_pressure(293.15f, 101325, 1), 0.602, 5e-4);
    WindProfile p;
    wind_profile_defaults(&p);
    p.count = 3;
    p.angle[1] = 180;
    p.cp[1] = -1;
    p.angle[2] = 360;
    p.cp[2] = 1;
    struct Case {
        float wazm, wd, cp;
    } cases[] = {{350, 10, 1 - 2 * 20 / 180.0f}, {10, 350, 1 - 2 * 20 / 180.0f}, {0, 90, 0}, {90, 90, 1}};
    for (const Case& c : cases) EXPECT_NEAR(wind_pressure_compute(1, &p, 0.5f, 7, c.wazm, 10, c.wd), 5 * c.cp, 1e-4);
    EXPECT_FLOAT_EQ(wind_pressure_compute(1, nullptr, 0.5f, 7, 0, 10, 0), 7);  // no profile: wPset
    EXPECT_FLOAT_EQ(wind_pressure_compute(0, &p, 0.5f, 7, 0, 10, 0), 0);       // not wind-exposed
}

TEST_F(Files, ConverterWritesAWpcFileTheReaderTakes) {
    // The correlation: Cp(0) 0.6, and at 180 degrees 0.6 ln(0.545 + 0.07 G^2).
    EXPECT_NEAR(wall_cp(0, 1), 0.6 * std::log(1.248 + 0.769 + 0.717), 1e-12);
    EXPECT_NEAR(wall_cp(180, 1), 0.6 * std::log(1.248 - 0.703), 1e-12);
    EXPECT_NEAR(wall_cp(-90, 2), wall_cp(90, 2), 1e-12);
    const std::string ewc = write("site.ewc",
                                  "EWCfile VorodiD 1.0\nsite data\n1 CO2\n"
                                  "1/1 00:00:00 4 0 293.15 101325 0.0006\n"
                                  "1/1 12:00:00 2 90 283.15 100000 0.0007\n");
    const std::string wpc = dir.file("out.wpc");
    std::string pld = "%EWC ! EWC file\n%WPC ! WPC file\nconverted\n!  Xref    Xref    Yref   angle\n"
                      "  0.000   0.000   0.000   0.00\n   0.0000    0.0000 ! no latitude/longitude\n"
                      "!  Xmin    Xmax    Ymin    Ymax    Zmin    Zmax\n  0.000  20.000   0.000  10.000   1.000   1.000\n"
                      "!step  shift   start  end\n    0 00:00:00   1/1   1/1\n 1 1 0.01 ! pressures flag, # species, mapping tolerence\n"
                      "! species name m.wt\nCO2 44.00\n 2 0.01 ! number of flow paths and mapping tolerance\n"
                      "! id#    X       Y       Z\n   1  10.000  10.000   1.000\n   2  10.000   0.000   1.000\n-999\n";
    pld = replace(replace(pld, "%EWC", ewc), "%WPC", wpc);
    std::string out;
    ASSERT_EQ(wpc_convert(write("p.pld", pld), &out), 0) << out;
    WpcFileData d;
    ASSERT_EQ(wpc_file_parse(wpc, 3, &d), 0) << log.text();
    ASSERT_EQ(d.location.size(), 2u);
    ASSERT_EQ(d.records.size(), 3u);  // 00:00, 12:00 and the closing 24:00
    // North face (location 1) in a north wind at 4 m/s: Cp(0) of a 20 m by 10 m plan.
    const double pdyn = 0.5 * 101325 / (287.055 * 293.15) * 16;
    EXPECT_NEAR(d.records[0].p[0], pdyn * wall_cp(0, 2.0), 1e-3);
    EXPECT_NEAR(d.records[0].p[1], pdyn * wall_cp(180, 2.0), 1e-3);
    EXPECT_FLOAT_EQ(d.records[1].conc[1], 0.0007f);
    // A species missing from the EWC file: bit 1; an unreadable EWC file: a failure.
    ASSERT_EQ(wpc_convert(write("q.pld", replace(pld, "CO2 44.00", "SF6 146.0")), &out), 2);
    ASSERT_GE(wpc_convert(write("r.pld", replace(pld, ewc, dir.file("none.ewc"))), &out), 2);
    // EWC and WPC files named without a folder lie beside the .pld file, the project's folder,
    // wherever the converter was started.
    ASSERT_FALSE(std::filesystem::exists("site.ewc"));
    std::filesystem::remove(wpc);
    ASSERT_EQ(wpc_convert(write("s.pld", replace(replace(pld, ewc, "site.ewc"), wpc, "out.wpc")), &out), 0)
        << out;
    EXPECT_FALSE(std::filesystem::exists("out.wpc"));
    ASSERT_EQ(wpc_file_parse(wpc, 3, &d), 0) << log.text();
    EXPECT_EQ(d.records.size(), 3u);
}

// A two-room project under a two-day weather file: each room has one window, so its pressure
// is the window's wind pressure, 0.5 rho Ws^2 wPmod Cp with rho the outdoor air's at Ta, Pb and the
// file's humidity ratio of 0.001 kg/kg.
struct TwoZoneRun : ProjectWorld {};

TEST_F(TwoZoneRun, TransientRunFollowsTheWeatherFile) {
    const std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
    std::filesystem::copy_file(fixtures + "twodays.wth", dir.file("twodays.wth"));
    std::string prj = read_text_file(fixtures + "twozone.prj");
    write_text_file(dir.file("twozone.prj"), replace(prj, "twodays.wth", dir.file("twodays.wth")));
    FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
    ASSERT_EQ(solver_run(dir.file("twozone.prj").c_str(), f), 0) << read_text_file(dir.file("run.log"));
    std::fclose(f);
    EXPECT_EQ(read_text_file(dir.file("run.log")).find("WARNING"), std::string::npos)
        << read_text_file(dir.file("run.log"));
    FILE* sim = std::fopen(dir.file("twozone.sim").c_str(), "rb");
    ASSERT_TRUE(sim);
    SimHeader h{};
    ASSERT_EQ(std::fread(&h, sizeof h, 1, sim), 1u);
    const SimLayout l = sim_layout(h);
    auto at = [&](int day, int ti, int64_t offset) {
        float v = 0;
        std::fseek(sim, (long)(l.data_start + sim_day_offset_of(h, l, day) + ti * l.step + offset), SEEK_SET);
        EXPECT_EQ(std::fread(&v, 4, 1, sim), 1u);
        return v;
    };
    auto zone_p = [&](int day, int ti, int zone) {
        return at(day, ti, l.time_size + h.npathrec * l.path_size + zone * l.zone_size + 8);
    };
    auto cp = [](double angle) { return angle <= 180 ? 0.6 - angle / 180.0 : -0.4 + (angle - 180) / 180.0; };
    struct Step {
        int day, ti;
        double Ta, Pb, Ws, Wd;
    } steps[] = {
        {1, 0, 273.15, 101325, 2, 270},      // the first record
        {1, 4, 283.15, 100000, 4, 90},       // 12:00 of day 1, a record
        {2, 0, 263.15, 102000, 6, 0},        // 00:00 of day 2
        {2, 4, 278.15, 101500, 3, 85},       // 12:00 of day 2, halfway to the last record
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.day * 100 + s.ti);
        const double rho = moist_air_density(s.Ta, s.Pb, 0.001), pdyn = 0.5 * rho * s.Ws * s.Ws;
        const double west = std::fmod(s.Wd - 270 + 360, 360), east = std::fmod(s.Wd - 90 + 360, 360);
        EXPECT_NEAR(zone_p(s.day, s.ti, 0), pdyn * 0.5 * cp(west), 1e-3);
        EXPECT_NEAR(zone_p(s.day, s.ti, 1), pdyn * 0.8 * cp(east), 1e-3);
        EXPECT_NEAR(at(s.day, s.ti, 8), s.Ta, 1e-3);  // the step's weather
    }
    std::fclose(sim);
}

// One room fed by two constant-flow fans whose openings the WPC file gives outdoor CO2 of its
// own, and a window the air leaves by. At the steady time 06:00, halfway between the records
// of 00:00 and 12:00, the fans bring 0.1 kg/s at 0.0004 and 0.3 kg/s at 0.0008 kg/kg, so the
// room holds (0.1 x 0.0004 + 0.3 x 0.0008) / 0.4 = 0.0007 kg/kg; the window's own value
// (0.009) is outflow and counts for nothing; SF6, absent from the WPC file, stays at the
// ambient 1e-6 kg/kg.
struct OneZoneWpc : ProjectWorld {
    std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
    void files(const std::string& wpc_text) {
        write_text_file(dir.file("onezone.wpc"), wpc_text);
        std::string prj = read_text_file(fixtures + "onezone_wpc.prj");
        write_text_file(dir.file("onezone.prj"), replace(prj, "onezone.wpc", dir.file("onezone.wpc")));
    }
    int run() {
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(dir.file("onezone.prj").c_str(), f);
        std::fclose(f);
        return code;
    }
};

TEST_F(OneZoneWpc, OpeningsBringTheirOwnOutdoorConcentrations) {
    files(read_text_file(fixtures + "onezone.wpc"));
    ASSERT_EQ(run(), 0) << read_text_file(dir.file("run.log"));
    const std::string log_text = read_text_file(dir.file("run.log"));
    EXPECT_NE(log_text.find("WARNING: the WPC file gives no outdoor concentrations of SF6"), std::string::npos)
        << log_text;
    EXPECT_EQ(log_text.find("CO2: its ambient"), std::string::npos);
    FILE* sim = std::fopen(dir.file("onezone.sim").c_str(), "rb");
    ASSERT_TRUE(sim);
    SimHeader h{};
    ASSERT_EQ(std::fread(&h, sizeof h, 1, sim), 1u);
    ASSERT_EQ(h.nctm, 2);
    ASSERT_EQ(h.npathrec, 3);
    const SimLayout l = sim_layout(h);
    auto at = [&](int64_t offset) {
        float v = 0;
        std::fseek(sim, (long)(l.data_start + sim_day_offset_of(h, l, h.start_day) + offset), SEEK_SET);
        EXPECT_EQ(std::fread(&v, 4, 1, sim), 1u);
        return (double)v;
    };
    auto flow = [&](int path) { return at(l.time_size + (path - 1) * l.path_size + 8); };
    const int64_t conc = l.time_size + h.npathrec * l.path_size + (h.nnodes - 1) * l.zone_size + 4;
    const double f1 = flow(1), f2 = flow(2), f3 = flow(3), co2 = at(conc), sf6 = at(conc + 4);
    std::fclose(sim);
    EXPECT_NEAR(f1, 0.1, 1e-6);
    EXPECT_NEAR(f2, 0.3, 1e-6);
    EXPECT_NEAR(f3, 0.4, 1e-5);
    EXPECT_NEAR(co2, 0.0007, 1e-9);
    EXPECT_NEAR(sf6, 1e-6, 1e-12);
    // What comes in leaves: CO2 by each opening's own value, SF6 at the ambient's.
    EXPECT_NEAR(f1 * 0.0004 + f2 * 0.0008, f3 * co2, 1e-9);
    EXPECT_NEAR((f1 + f2) * 1e-6, f3 * sf6, 1e-12);
}

TEST_F(OneZoneWpc, RunsTheOutdoorValuesCannotServeAreRefused) {
    const std::string wpc = read_text_file(fixtures + "onezone.wpc");
    struct Case {
        const char* what;
        std::string text;
        std::string log;
    } cases[] = {
        {"the window's location missing", replace(wpc, "3 0.000 5.000", "3 0.000 6.000"),
         "WPC file has no location for path 3 at X 0, Y 5, Z 1 m, in " + dir.file("onezone.wpc")},
        {"a negative concentration",
         replace(wpc, " 0.0006 0.0010 0.009\n1/1 24", " 0.0006 -0.0010 0.009\n1/1 24"),
         "Bad WPC file concentration: 1/1 12:00:00: location 2, CO2, mass fraction -0.0010 kg/kg outside 0 "
         "to 1, "
         "in line 12 of "},
        {"a bad file", replace(wpc, "1/1 12:00:00", "1/1 12:77:00"), "bad WPC file"},
        {"a mapping error", replace(wpc, "2 0.000 3.000 1.000 0", "2 0.000 3.000 1.000 1"),
         "mapping errors (a location whose id is not its place or whose flag is not 0): location 2: flag 1 "
         "where 0 is due, in line 7 of " + dir.file("onezone.wpc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.file("onezone.sim"));
        files(c.text);
        EXPECT_GE(run(), 2);
        EXPECT_NE(read_text_file(dir.file("run.log")).find(c.log), std::string::npos)
            << read_text_file(dir.file("run.log"));
        EXPECT_FALSE(std::filesystem::exists(dir.file("onezone.sim")));
    }
}


// The fixtures name their weather and WPC files without a folder, as a user does who keeps them
// beside the project. The solver, started from another working folder (the tests run in the
// build folder), finds them there; so do the editor's readers and run checks once the project is
// open, and the project keeps the names as they were given.
struct BesideProject : ProjectWorld {
    std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
    std::string log_text;
    std::string copy(const std::string& name) {
        EXPECT_FALSE(std::filesystem::exists(name)) << "the working folder is the project's";
        std::filesystem::copy_file(fixtures + name, dir.file(name));
        return dir.file(name);
    }
    int run(const std::string& prj) {
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        log_text = read_text_file(dir.file("run.log"));
        return code;
    }
    // Opens the project as the editor does: its name and folder are set first.
    int open(const std::string& prj) {
        PathSplit(prj.c_str(), project_drive, PROJECT_DRIVE_SIZE, project_dir, PROJECT_DIR_SIZE, project_name,
                  PROJECT_NAME_SIZE, nullptr, 0);
        return open_file(prj);
    }
};

TEST_F(BesideProject, WeatherFileNamedWithoutAFolder) {
    const std::string prj = copy("twozone.prj");
    copy("twodays.wth");
    ASSERT_EQ(run(prj), 0) << log_text;
    EXPECT_NE(log_text.find("weather file twodays.wth: "), std::string::npos) << log_text;
    ASSERT_EQ(open(prj), 1) << log.text();
    EXPECT_STREQ(weather_file, "twodays.wth");
    EXPECT_EQ(weather_file_read_wind(), 0) << log.text();
    EXPECT_EQ(weather_loaded.records.size(), 4u);
    EXPECT_EQ(simulation_files_check(), 0);
    EXPECT_FALSE(logged("The weather file path given is not valid.")) << log.text();
    ASSERT_EQ(project_pack_and_save(), 0) << log.text();
    EXPECT_NE(text_of("twozone.prj").find("\ntwodays.wth ! weather file"), std::string::npos);
    // A full path stays as it is: the file beside the project does not stand in for it.
    std::snprintf(weather_file, sizeof weather_file, "%s", dir.file("gone/twodays.wth").c_str());
    EXPECT_EQ(simulation_files_check(), 1);
    EXPECT_TRUE(logged("The weather file path given is not valid."));
}

TEST_F(BesideProject, WpcFileNamedWithoutAFolder) {
    const std::string prj = copy("onezone_wpc.prj");
    copy("onezone.wpc");
    ASSERT_EQ(run(prj), 0) << log_text;
    ASSERT_EQ(open(prj), 1) << log.text();
    EXPECT_STREQ(wpc_settings.wpc_path, "onezone.wpc");
    EXPECT_EQ(simulation_wpc_check(), 0);
    EXPECT_FALSE(logged("WPC file not found.")) << log.text();
    WpcSettings settings = wpc_settings;
    settings.description[0] = '\0';
    EXPECT_EQ(read_wpc_file(&settings, 1), 0) << log.text();
    EXPECT_STREQ(settings.description, "one room, outdoor concentrations only");
    read_wpc_file(&settings, 0);
}

}  // namespace
