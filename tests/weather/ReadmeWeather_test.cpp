// The weather file the README shows newcomers, taken from the README itself: the reader takes it
// and the solver runs a transient period under it, so the example stays a file the program reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "project/PrjWorld.h"
#include "schedules/WeatherFiles.h"
#include "solver/Solver.h"

namespace {

struct ReadmeWeather : ProjectWorld {};

TEST_F(ReadmeWeather, TheReadmeExampleIsReadAndRun) {
    const std::string readme = read_text_file(std::string(VORODID_FIXTURES) + "/../../README.md");
    const size_t at = readme.find("\n    WeatherFile VorodiD 2.0\n");
    ASSERT_NE(at, std::string::npos);
    // The example is the indented block from its header on.
    std::string text;
    std::istringstream lines(readme.substr(at + 1));
    for (std::string line; std::getline(lines, line) && line.rfind("    ", 0) == 0;) text += line.substr(4) + "\n";
    write_text_file(dir.file("readme.wth"), text);

    WeatherFileData data;
    ASSERT_EQ(weather_file_parse(dir.file("readme.wth"), &data), 0) << text << log.text();
    EXPECT_EQ(data.first_day, 1);
    EXPECT_EQ(data.last_day, 2);
    ASSERT_EQ(data.records.size(), 4u);
    EXPECT_EQ(data.records.back().date, 2);
    EXPECT_EQ(data.records.back().time, 86400);
    EXPECT_DOUBLE_EQ(data.records.front().v[0], 268.15);

    // The two-room project of the weather tests, over the same two days.
    std::string prj = read_text_file(std::string(VORODID_FIXTURES) + "/weather/twozone.prj");
    const size_t named = prj.find("twodays.wth");
    ASSERT_NE(named, std::string::npos);
    prj.replace(named, 11, dir.file("readme.wth"));
    write_text_file(dir.file("twozone.prj"), prj);
    FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
    ASSERT_TRUE(f);
    EXPECT_EQ(solver_run(dir.file("twozone.prj").c_str(), f), 0);
    std::fclose(f);
    EXPECT_EQ(read_text_file(dir.file("run.log")).find("error:"), std::string::npos)
        << read_text_file(dir.file("run.log"));
}

}  // namespace
