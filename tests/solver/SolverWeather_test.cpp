// The sample house under a weather file: each day runs on the day type of its day line, the
// outdoor air's humidity is the records', and day types or humidities no run can take refuse it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HouseText.h"
#include "results/SimFormat.h"

namespace {

// Three January days; the day lines' types and the records' humidity ratio as given.
std::string three_days(const char* const* types, const char* humidity) {
    std::string text = "WeatherFile VorodiD 2.0\nThree days\n1/1 1/3\n";
    for (int d = 0; d < 3; d++) text += "1/" + std::to_string(d + 1) + " " + types[d] + " 0 0 0.0\n";
    for (const char* at : {"1/1 00:00:00", "1/2 12:00:00", "1/3 24:00:00"})
        text += std::string(at) + " 293.15 101325 0 0 " + humidity + " 0 0 0 0 0\n";
    return text;
}

// The house over the three days under the weather file, its transfer duct's fan on the week
// schedule "driven": 0.3 of its flow on every day type but 8, the whole flow on day type 8.
struct WeatherHouse : HouseText {
    void days(const char* const* types, const char* humidity) {
        write_text_file(dir.file("days.wth"), three_days(types, humidity));
        replace("null ! no weather file", dir.file("days.wth") + " ! weather file");
        replace("Jan01 24:00:00  00:05:00", "Jan03 24:00:00  00:05:00");
        replace("1 ! day-schedules:\n", "3 ! day-schedules:\n");
        replace(" 24:00:00 0\n-999\n1 ! week-schedules:",
                " 24:00:00 0\n  2    2    0    1    0 low\nLow\n 00:00:00 0.3\n 24:00:00 0.3\n"
                "  3    2    0    1    0 high\nHigh\n 00:00:00 1\n 24:00:00 1\n-999\n2 ! week-schedules:");
        replace(" 1 1 1 1 1 1 1 1 1 1 1 1\n-999\n",
                " 1 1 1 1 1 1 1 1 1 1 1 1\n  2    1    0 driven\nDuct fan\n 2 2 2 2 2 2 2 3 2 2 2 2\n-999\n");
        replace(house::DUCT, "   1  0   1   2   1   0   2   0   2 5");
    }
};

// The records of a results file at a day's step.
struct Results {
    SimHeader h{};
    SimLayout l{};
    std::vector<char> bytes;
    explicit Results(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.size() < sizeof h) return;
        std::memcpy(&h, bytes.data(), sizeof h);
        l = sim_layout(h);
    }
    int64_t step(int32_t day, int32_t ti) const {
        return l.data_start + sim_day_offset_of(h, l, day) + ti * l.step;
    }
    template <class T>
    T at(int64_t offset) const {
        T v{};
        if (offset >= 0 && offset + (int64_t)sizeof v <= (int64_t)bytes.size())
            std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    }
    // The link record of a duct segment, -1 none.
    int duct_record() const {
        const int64_t summary = sizeof h + 16 * (int64_t)h.nnodes;
        for (int i = 0; i < h.npathrec; i++)
            if (at<int32_t>(summary + 4 * i) == LINK_DUCT && at<int32_t>(summary + 4 * (h.npathrec + i)) == 1)
                return i;
        return -1;
    }
};

TEST_F(WeatherHouse, EachDayRunsOnItsDayLinesType) {
    const char* types[3] = {"1", "8", "2"};
    days(types, "0.01");
    std::string log_text;
    ASSERT_EQ(run(&log_text), 0) << log_text;
    EXPECT_EQ(log_text.find("WARNING"), std::string::npos) << log_text;
    const Results r(dir.file("house.sim"));
    const int duct = r.duct_record();
    ASSERT_GE(duct, 0);
    const struct {
        int32_t day, ti;
        int16_t type;
        double factor;
    } steps[] = {{1, 1, 1, 0.3},  {2, 0, 8, 1.0}, {2, 12, 8, 1.0},
                 {2, 24, 8, 1.0}, {3, 0, 2, 0.3}, {3, 6, 2, 0.3}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.day) + " " + std::to_string(s.ti));
        const int64_t at = r.step(s.day, s.ti);
        EXPECT_EQ(r.at<int16_t>(at + 2), s.type);
        EXPECT_NEAR(r.at<float>(at + r.l.time_size + duct * r.l.path_size + 8), 0.02 * s.factor, 1e-7);
    }
    // The air weighs its humidity ratio of 0.01 kg/kg, where the steady weather's holds none.
    const int64_t zones = r.step(2, 12) + r.l.time_size + r.h.npathrec * r.l.path_size;
    const double T = r.at<float>(zones + 4), rho = r.at<float>(zones + 12);
    EXPECT_NEAR(rho, moist_air_density(T, 101325.0, 0.01), 1e-5);
    EXPECT_GT(moist_air_density(T, 101325.0, 0) - rho, 1e-3);
}

TEST_F(WeatherHouse, DayTypesAndHumiditiesNoRunTakesAreRefused) {
    const struct {
        const char* what;
        const char* types[3];
        const char* humidity;
        const char* error;
    } cases[] = {
        {"day type 0",
         {"1", "0", "2"},
         "0.01",
         ": Bad weather file day record: 1/2: day type 0 outside 1 to 12, in line 5 of "},
        {"day type 13",
         {"1", "2", "13"},
         "0.01",
         ": Bad weather file day record: 1/3: day type 13 outside 1 to 12, in line 6 of "},
        {"a humidity ratio below 0",
         {"1", "2", "3"},
         "-0.001",
         ": Bad weather file values: 1/1 00:00:00: humidity ratio -0.001 kg/kg outside 0 to 0.1 kg/kg, in "
         "line 7 of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        days(c.types, c.humidity);
        std::string log_text;
        EXPECT_EQ(run(&log_text), 2) << log_text;
        EXPECT_NE(log_text.find("error: bad weather file " + dir.file("days.wth") + c.error),
                  std::string::npos)
            << log_text;
        EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
        TearDown();
    }
}

// A weather file writing midnight both ways, 1/1 24:00:00 and then 1/2 00:00:00 with the same
// values, runs as the file with the record once; with other values the run is refused naming
// both lines. Written a third time, with the same values or others, the run is refused naming the
// third line, out of order, and writes no results.
TEST_F(WeatherHouse, MidnightWrittenTwiceRunsAsOnce) {
    const char* types[3] = {"1", "2", "3"};
    days(types, "0.002");
    const std::string once = three_days(types, "0.002");
    const std::string record = " 280 101000 3 200 0.004 0 0 0 0 0\n";
    auto with = [&](const std::string& records) {
        std::string t = once;
        const size_t at = t.find("1/2 12:00:00");
        t.insert(at, records);
        return t;
    };
    std::string log_text;
    write_text_file(dir.file("days.wth"), with("1/2 00:00:00" + record));
    ASSERT_EQ(run(&log_text), 0) << log_text;
    const std::string sim = read_text_file(dir.file("house.sim"));
    write_text_file(dir.file("days.wth"), with("1/1 24:00:00" + record + "1/2 00:00:00" + record));
    ASSERT_EQ(run(&log_text), 0) << log_text;
    EXPECT_EQ(log_text.find("WARNING"), std::string::npos) << log_text;
    EXPECT_TRUE(read_text_file(dir.file("house.sim")) == sim);
    write_text_file(dir.file("days.wth"),
                    with("1/1 24:00:00" + record + "1/2 00:00:00 280 101000 2.5 200 0.004 0 0 0 0 0\n"));
    EXPECT_EQ(run(&log_text), 2) << log_text;
    EXPECT_NE(
        log_text.find("error: bad weather file " + dir.file("days.wth") +
                      ": Weather file gives midnight twice with other values: 1/1 24:00:00 and 1/2 00:00:00 "
                      "are the same instant, but their wind speed is 3 in the first and 2.5 in the second, "
                      "in lines 8 and 9 of " +
                      dir.file("days.wth")),
        std::string::npos)
        << log_text;
    for (const char* third :
         {" 280 101000 3 200 0.004 0 0 0 0 0\n", " 280 101000 2.5 200 0.004 0 0 0 0 0\n"}) {
        SCOPED_TRACE(third);
        std::filesystem::remove(dir.file("house.sim"));
        write_text_file(dir.file("days.wth"),
                        with("1/1 24:00:00" + record + "1/2 00:00:00" + record + "1/2 00:00:00" + third));
        EXPECT_EQ(run(&log_text), 2) << log_text;
        EXPECT_NE(log_text.find("error: bad weather file " + dir.file("days.wth") +
                                ": Weather file records out of order: 1/2 00:00:00 (after the record of "
                                "1/2 00:00:00), in line 10 of " +
                                dir.file("days.wth")),
                  std::string::npos)
            << log_text;
        EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
    }
}

}  // namespace

namespace {

// A weather or WPC file named by the project that is not there: the refusal names the path the
// solver tried, the project's folder before the name as the project gives it.
TEST_F(HouseText, MissingOutdoorFilesAreNamedByThePathTried) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* file;   // as the project names it, in the test's folder
        const char* error;  // the error line, the path tried after it
    } cases[] = {
        {"weather file", {{"null ! no weather file", "newyear.wth ! weather file"}}, "newyear.wth",
         "error: bad weather file newyear.wth: Could not open file: "},
        {"WPC file",
         {{"null ! no WPC file", "newyear.wpc ! WPC file"}, {"1/1   1/1  0  0", "1/1   1/1  1  0"}},
         "newyear.wpc", "error: bad WPC file newyear.wpc: Could not open file: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const auto& e : c.edits) replace(e.first, e.second);
        std::string log_text;
        EXPECT_EQ(run(&log_text), 2) << log_text;
        EXPECT_NE(log_text.find(c.error + dir.file(c.file) + "\n"), std::string::npos) << log_text;
        EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
        TearDown();
    }
}

}  // namespace
