// The weather and WPC readers name a line only in a refusal: a good file's read asks for no
// line, a refused record's for one, and that one is the record's line.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "TestSupport.h"
#include "core/DataTokens.h"
#include "core/Parse.h"
#include "schedules/WeatherFiles.h"

namespace {

std::string line_replaced(const std::string& text, int line, const std::string& to) {
    std::string out;
    int n = 1;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out += (n == line ? to : text.substr(at, end - at)) + "\n";
        at = end + 1;
        n++;
    }
    return out;
}

// A day of records at a step, one a line from line 5 on.
std::string weather_day(int step) {
    std::string s = "WeatherFile VorodiD 2.0\na day\n1/1 1/1\n1/1 1 0 0 0\n";
    for (int t = 0; t <= 86400; t += step)
        s +=
            "1/1 " + std::to_string(t) + " 283.15 101325 3 " + std::to_string(t % 360) + " 0.005 0 0 0 0 0\n";
    return s;
}

// A day of records at a step for two locations and one species: head, pressures, concentrations.
std::string wpc_day(int step) {
    std::string s = "WPCfile VorodiD 2.4\na day\n2 1 1 0\n1/1 1/1\nCO2\n1 0 0 1.5 0\n2 5 0 1.5 0\n";
    for (int t = 0; t <= 86400; t += step)
        s += std::string("1/1 ") + fmt_time_hms(t) + " 101325 1.2\n 2.5 -1.5\n 0.0004 0.0005\n";
    return s;
}

struct Case {
    int line;
    const char* to;
    const char* said;
};

struct LineLookups : ::testing::Test {
    TempDir dir;
    LogCapture log;
    int serial = 0;
    // The good file reads asking for no line; each case refused asks for one, its line named.
    template <class Read>
    void check(const std::string& good, const Case* cases, size_t n, Read read) {
        const std::string path = dir.file("good");
        write_text_file(path, good);
        long before = DataTokens::line_lookups();
        std::string why;
        EXPECT_TRUE(read(path, &why)) << why;
        EXPECT_EQ(DataTokens::line_lookups() - before, 0);
        for (size_t i = 0; i < n; i++) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.to);
            const std::string bad = dir.file("bad" + std::to_string(++serial));
            write_text_file(bad, line_replaced(good, c.line, c.to));
            before = DataTokens::line_lookups();
            const size_t mark = log.text().size();
            EXPECT_FALSE(read(bad, &why));
            EXPECT_EQ(DataTokens::line_lookups() - before, 1);
            const std::string said = log.text().substr(mark) + why;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_NE(said.find("line " + std::to_string(c.line) + " of " + bad), std::string::npos) << said;
        }
    }
};

TEST_F(LineLookups, WeatherRecordsNameTheirLineOnlyWhenRefused) {
    // Line 5 holds 00:00, line 5 + k the record k steps later.
    const Case cases[] = {
        {5, "1/1 0 283.15 101325 3 0 0.005 0 0 0 0 x", "value 10 \"x\" is no number"},
        {400, "1/1 118500 283.15 101325 3 0 0.005 0 0 0 0 0", "time 118500 is no time"},
        {600, "1/1 59700 500 101325 3 0 0.005 0 0 0 0 0", "temperature 500 K outside"},
        {601, "1/1 59800 283.15 101325 3 1e300 0.005 0 0 0 0 0", "wind direction 1e300 degrees outside"},
        {602, "1/1 59900 283.15 101325 3 0 0.005 0 0 0 0 0 7", "7 stands after the line's last field"},
        {603, "1/1 59000 283.15 101325 3 0 0.005 0 0 0 0 0", "Weather file records out of order: 1/1 59000"},
    };
    check(weather_day(100), cases, std::size(cases), [](const std::string& path, std::string* why) {
        WeatherFileData d;
        return weather_file_parse(path, &d, why) == 0;
    });
}

TEST_F(LineLookups, WpcRecordsNameTheirLineOnlyWhenRefused) {
    // Record k: head on line 8 + 3k, pressures on 9 + 3k, concentrations on 10 + 3k.
    const Case cases[] = {
        {8 + 3 * 500, "1/1 01:23:20 101325 20", "air density 20 kg/m3 outside"},
        {8 + 3 * 502, "1/1 01:23:77 101325 1.2", "1/1 01:23:77"},
        {9 + 3 * 503, " 2.5 nan", "\"nan\""},
        {9 + 3 * 504, " 2.5 -1.5e6", "wind pressure -1.5e6 Pa outside"},
        {10 + 3 * 505, " 0.0004 1.5", "CO2, mass fraction 1.5 kg/kg outside 0 to 1"},
        {10 + 3 * 506, " 0.0004 0.0005 3", "3 stands after the line's last field"},
    };
    check(wpc_day(10), cases, std::size(cases), [](const std::string& path, std::string* why) {
        WpcFileData d;
        return wpc_file_parse(path, 3, &d, why) == 0;
    });
}

}  // namespace
