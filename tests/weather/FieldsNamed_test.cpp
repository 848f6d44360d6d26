// Fields of the weather, WPC, PLD, EWC and values files read whole or refused naming the file, the
// line, the field and the value: a weather day's type and values, a WPC file's counts, pressures
// flag and reference value, times with characters after their seconds, and the PLD file's lines
// (a location a float cannot hold, which the WPC reader would refuse after the conversion); the
// values files' times read whole or refused naming the file and the record. The weather and WPC
// readers name a line only in a refusal: a day of records read without one asks for no line, a
// refused record for one.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "TestSupport.h"
#include "converter/WpcConvert.h"
#include "core/DataTokens.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "core/ValuesData.h"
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

// A case: line `line` of the file replaced by `to`; nullptr `said` reads, else refused with `said`
// and "in line <line> of <path>".
struct Case {
    int line;
    const char* to;
    const char* said;
};

struct FieldsNamed : ::testing::Test {
    TempDir dir;
    LogCapture log;
    int serial = 0;
    // Runs the cases on `text` with `read` (true when taken); `why` the reader's own text.
    // `lookups`: a case taken asks for no line, a case refused for one.
    template <class Read>
    void check(const std::string& text, const Case* cases, size_t n, Read read, bool lookups = false) {
        for (size_t i = 0; i < n; i++) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.to);
            const std::string path = dir.file("f" + std::to_string(++serial));
            write_text_file(path, line_replaced(text, c.line, c.to));
            const size_t mark = log.text().size();
            std::string why;
            const long before = DataTokens::line_lookups();
            const bool taken = read(path, &why);
            const std::string said = log.text().substr(mark) + why;
            if (lookups) EXPECT_EQ(DataTokens::line_lookups() - before, c.said ? 1 : 0) << said;
            if (!c.said) {
                EXPECT_TRUE(taken) << said;
                continue;
            }
            EXPECT_FALSE(taken);
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_NE(said.find("in line " + std::to_string(c.line) + " of " + path), std::string::npos)
                << said;
        }
    }
};

bool weather_read(const std::string& path, std::string* why) {
    WeatherFileData d;
    return weather_file_parse(path, &d, why) == 0;
}

bool wpc_read(const std::string& path, std::string* why) {
    WpcFileData d;
    return wpc_file_parse(path, 3, &d, why) == 0;
}

const std::string WEATHER =
    "WeatherFile VorodiD 2.0\nthree March days\n3/1 3/3\n3/1 4 0 0 0\n3/2 5 0 0 0\n3/3 8 0 0 0\n"
    "3/1 00:00:00 280.15 98000 1 10 0.004 0 0 0 0 0\n"
    "3/2 06:30:00 281.15 98100 3 20 0.005 0 0 0 0 0\n"
    "3/3 24:00:00 282.15 98200 5 30 0.006 0 0 0 0 0\n";

TEST_F(FieldsNamed, WeatherDaysAndTimesReadWholeOrNamed) {
    const Case cases[] = {
        {5, "3/2 12 0 0 0", nullptr},
        {5, "3/2 1 -7 99 -1.5e3", nullptr},
        {5, "3/2 13 0 0 0", "Bad weather file day record: 3/2: day type 13 outside 1 to 12"},
        {5, "3/2 0 0 0 0", "day type 0 outside 1 to 12"},
        {5, "3/2 -40000 0 0 0", "day type -40000 outside 1 to 12"},
        {5, "3/2 4.5 0 0 0", "3/2: day type \"4.5\" is no integer"},
        {5, "3/2 4 0 x 0", "third value \"x\" is no integer"},
        {5, "3/2 4 0 0 inf", "fourth value \"inf\" is no number"},
        {5, "3/4 4 0 0 0", "day record 3/4 where 3/2 is due"},
        {8, "3/2 6:30:00 281.15 98100 3 20 0.005 0 0 0 0 0", nullptr},
        {8, "3/2 06:30:00.5 281.15 98100 3 20 0.005 0 0 0 0 0",
         "Bad weather file time record: 3/2 06:30:00.5 (after the record of 3/1 00:00:00): time 06:30:00.5 "
         "is no time h:mm:ss or 0 to 86400 s"},
        {8, "3/2 6:30:005 281.15 98100 3 20 0.005 0 0 0 0 0",
         "Bad weather file time record: 3/2 6:30:005 (after the record of 3/1 00:00:00): time 6:30:005 is no "
         "time"},
        {8, "3/2/1 06:30:00 281.15 98100 3 20 0.005 0 0 0 0 0",
         "Bad weather file time record: 3/2/1 06:30:00 (after the record of 3/1 00:00:00): date 3/2/1 is no "
         "date mm/dd"},
    };
    check(WEATHER, cases, std::size(cases), weather_read);
    // The day types as read.
    const std::string path = dir.file("types");
    write_text_file(path, line_replaced(WEATHER, 6, "3/3 12 0 0 0"));
    WeatherFileData d;
    ASSERT_EQ(weather_file_parse(path, &d), 0);
    EXPECT_EQ(weather_day_type(d, 60), 4);
    EXPECT_EQ(weather_day_type(d, 62), 12);
}

const std::string WPC =
    "WPCfile VorodiD 2.4\nthree openings\n3 0 1 5 ! counts\n6/1 6/1\n"
    "1 0.0 0.0 2.0 0\n2 8.0 0.0 2.0 0\n3 8.0 6.0 5.0 0\n"
    "6/1 00:00:00 99000 1.15\n 2.5 -1.5 -3\n"
    "6/1 08:15:00 99500 1.16\n 3.5 -2.5 -4\n"
    "6/1 24:00:00 99800 1.17\n 4.5 -3.5 -5\n";

TEST_F(FieldsNamed, WpcCountsFlagsReferencesAndTimesReadWholeOrNamed) {
    const Case cases[] = {
        {3, "3 0 1 -2147483648", nullptr},
        {3, "3 0 2 5", "Bad WPC file counts: pressures flag 2 outside 0 to 1"},
        {3, "3 0 -1 5", "pressures flag -1 outside 0 to 1"},
        {3, "3 0 yes 5", "pressures flag \"yes\" is no integer"},
        {3, "three 0 1 5", "location count \"three\" is no integer"},
        {3, "-3 0 1 5", "location count -3 outside 0 to 1000000"},
        {3, "3 1001 1 5", "species count 1001 outside 0 to 1000"},
        {3, "3 0 1 5.5", "fourth integer \"5.5\" is no integer"},
        {10, "6/1 08:15:00 30000 1.16", nullptr},
        {10, "6/1 08:15:00 120000 1.16", nullptr},
        {10, "6/1 08:15:00 29999.5 1.16",
         "Bad WPC file time record: 6/1 08:15:00: reference value, barometric pressure 29999.5 Pa outside "
         "30000 to 120000 Pa"},
        {10, "6/1 08:15:00 120000.1 1.16", "barometric pressure 120000.1 Pa outside"},
        {10, "6/1 08:15:00 0 1.16", "barometric pressure 0 Pa outside"},
        {10, "6/1 8:15:00 99500 1.16", nullptr},
        {10, "6/1 08:15:00.75 99500 1.16", "Error in WPC file time value: 6/1 08:15:00.75"},
        {10, "6/1 08:15:00x 99500 1.16", "Error in WPC file time value: 6/1 08:15:00x"},
    };
    check(WPC, cases, std::size(cases), wpc_read);
}

// A location's fields and a record head's values that are no numbers are refused naming the
// location or the record, the field and the value as written.
TEST_F(FieldsNamed, WpcLocationsAndRecordHeadsNameTheFieldAndTheValue) {
    const Case cases[] = {
        {6, "2 8.0 0.0 2.0 0", nullptr},
        {6, "nan 8.0 0.0 2.0 0", "Bad WPC file location record: location 2: id \"nan\" is no integer"},
        {6, "2.5 8.0 0.0 2.0 0", "location 2: id \"2.5\" is no integer"},
        {6, "2 nan 0.0 2.0 0", "Bad WPC file location record: location 2: X \"nan\" is no number"},
        {6, "2 8.0 inf 2.0 0", "location 2: Y \"inf\" is no number"},
        {6, "2 8.0 0.0 1e39 0", "location 2: Z \"1e39\" is no number a float holds"},
        {6, "2 8.0 0.0 two 0", "location 2: Z \"two\" is no number"},
        {6, "2 8.0 0.0 2.0 no", "location 2: flag \"no\" is no integer"},
        {6, "2 8.0 0.0 2.0 -inf", "location 2: flag \"-inf\" is no integer"},
        {10, "6/1 08:15:00 nan 1.16",
         "Bad WPC file time record: 6/1 08:15:00: reference value \"nan\" is no number"},
        {10, "6/1 08:15:00 99500 inf",
         "Bad WPC file time record: 6/1 08:15:00: air density \"inf\" is no number"},
        {10, "6/1 08:15:00 99500 dense", "air density \"dense\" is no number"},
        {11, " 3.5 nan -4",
         "Bad WPC file pressure: 6/1 08:15:00: location 2, wind pressure \"nan\" is no number"},
    };
    check(WPC, cases, std::size(cases), wpc_read);
}

// A location whose id is not its place, or whose flag is not 0, is a mapping error: the file
// reads, and the first such location is named with its line and its value.
TEST_F(FieldsNamed, WpcMappingErrorsNameTheLocationAndItsLine) {
    const struct {
        int line;
        const char* to;
        const char* fault;
    } cases[] = {
        {6, "5 8.0 0.0 2.0 0", "location 2: id 5 where 2 is due, in line 6 of "},
        {7, "3 8.0 6.0 5.0 1", "location 3: flag 1 where 0 is due, in line 7 of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string path = dir.file("map" + std::to_string(++serial));
        write_text_file(path, line_replaced(WPC, c.line, c.to));
        WpcFileData d;
        EXPECT_EQ(wpc_file_parse(path, 3, &d), 1);
        EXPECT_EQ(d.mapping_fault, c.fault + path);
    }
}

// A species named twice leaves which column a run takes unsaid: refused.
TEST_F(FieldsNamed, WpcSpeciesNamedOnce) {
    const std::string wpc =
        "WPCfile VorodiD 2.4\ntwo species\n1 2 0 0\n6/1 6/1\nCO2 H2O\n1 0 0 1 0\n"
        "6/1 24:00:00 99000 1.15\n 0.0004 0.006\n";
    const Case cases[] = {
        {5, "co2 CO2", nullptr},
        {5, "CO2 CO2", "Bad WPC file species names: CO2 stands twice"},
        {8, " 0.0004 nan",
         "Bad WPC file concentration: 6/1 24:00:00: location 1, H2O, mass fraction \"nan\" is no number"},
    };
    check(wpc, cases, std::size(cases), wpc_read);
}

// A day of weather records every 100 s, one a line from line 5 on (line 5 + k: k steps later).
std::string weather_day() {
    std::string s = "WeatherFile VorodiD 2.0\na day\n1/1 1/1\n1/1 1 0 0 0\n";
    for (int t = 0; t <= 86400; t += 100)
        s +=
            "1/1 " + std::to_string(t) + " 283.15 101325 3 " + std::to_string(t % 360) + " 0.005 0 0 0 0 0\n";
    return s;
}

TEST_F(FieldsNamed, AWeatherDayNamesALineOnlyInARefusal) {
    const Case cases[] = {
        {5, "1/1 0 283.15 101325 3 0 0.005 0 0 0 0 0", nullptr},
        {5, "1/1 0 283.15 101325 3 0 0.005 0 0 0 0 x", "value 10 \"x\" is no number"},
        {400, "1/1 118500 283.15 101325 3 0 0.005 0 0 0 0 0", "time 118500 is no time"},
        {600, "1/1 59700 500 101325 3 0 0.005 0 0 0 0 0", "temperature 500 K outside"},
        {601, "1/1 59800 283.15 101325 3 1e300 0.005 0 0 0 0 0", "wind direction 1e300 degrees outside"},
        {602, "1/1 59900 283.15 101325 3 0 0.005 0 0 0 0 0 7", "7 stands after the line's last field"},
        {603, "1/1 59000 283.15 101325 3 0 0.005 0 0 0 0 0", "Weather file records out of order: 1/1 59000"},
    };
    check(weather_day(), cases, std::size(cases), weather_read, true);
}

// A day of WPC records every 10 s for two locations and one species: record k's head on line
// 8 + 3k, its pressures on 9 + 3k, its concentrations on 10 + 3k.
std::string wpc_day() {
    std::string s = "WPCfile VorodiD 2.4\na day\n2 1 1 0\n1/1 1/1\nCO2\n1 0 0 1.5 0\n2 5 0 1.5 0\n";
    for (int t = 0; t <= 86400; t += 10)
        s += std::string("1/1 ") + fmt_time_hms(t) + " 101325 1.2\n 2.5 -1.5\n 0.0004 0.0005\n";
    return s;
}

TEST_F(FieldsNamed, AWpcDayNamesALineOnlyInARefusal) {
    const Case cases[] = {
        {8, "1/1 00:00:00 101325 1.2", nullptr},
        {8 + 3 * 500, "1/1 01:23:20 101325 20", "air density 20 kg/m3 outside"},
        {8 + 3 * 501, "1/1 01:23:30 101325x 1.2", "reference value \"101325x\" is no number"},
        {8 + 3 * 502, "1/1 01:23:77 101325 1.2", "1/1 01:23:77"},
        {9 + 3 * 503, " 2.5 nan", "location 2, wind pressure \"nan\" is no number"},
        {9 + 3 * 504, " 2.5 -1.5e6", "wind pressure -1.5e6 Pa outside"},
        {10 + 3 * 505, " 0.0004 1.5", "CO2, mass fraction 1.5 kg/kg outside 0 to 1"},
        {10 + 3 * 506, " 0.0004 0.0005 3", "3 stands after the line's last field"},
    };
    check(wpc_day(), cases, std::size(cases), wpc_read, true);
}

// The EWC and PLD files of a conversion over 4/2, in the test's folder.
const std::string EWC =
    "EWCfile VorodiD 1.0\ncoastal site\n1 SF6\n"
    "4/2 00:00:00 7 200 288.15 100500 1e-9\n"
    "4/2 18:00:00 9 220 285.15 100200 2e-9\n";

std::string pld_of(const std::string& ewc, const std::string& wpc) {
    return ewc + "\n" + wpc +
           "\nsite\n! ref\n 1.0 2.0 0.0 15\n 45.5 -73.6\n! box\n -5 5 -4 4 0 9\n"
           "! step shift start end\n 1 01:00:00 4/2 4/2\n 1 1 0.02\nSF6 146.06\n 3 0.01\n"
           " 1 -5 0 1.5\n 2 5 0 1.5\n 3 0 4 7.5\n-999\n";
}

TEST_F(FieldsNamed, PldLinesNameTheirFieldAndValue) {
    const std::string ewc = dir.file("site.ewc"), wpc = dir.file("site.wpc");
    write_text_file(ewc, EWC);
    const Case cases[] = {
        {5, " 1.0 2.0 0.0", "bad reference line: rotation angle missing"},
        {5, " 1.0 2.0 zero 15", "bad reference line: Zref zero is no number"},
        {6, " 45.5", "bad latitude line: longitude missing"},
        {8, " -5 5 -4 4 0", "bad bounding box line: Zmax missing"},
        {10, " 1.5 01:00:00 4/2 4/2", "bad date line: step 1.5 is no integer"},
        {10, " 1 01:00:00.5 4/2 4/2", "bad date line: time shift 01:00:00.5 is no time hh:mm:ss"},
        {10, " 1 01:00 4/2 4/2", "time shift 01:00 is no time"},
        {10, " 1 01:00:00 4/31 4/2", "bad date line: start date 4/31 is no date mm/dd"},
        {10, " 1 01:00:00 4/2 13/2", "bad date line: end date 13/2 is no date mm/dd"},
        {10, " 1 01:00:00 4/2", "bad date line: end date missing"},
        {11, " 1.0 1 0.02", "bad flags line: pressures flag 1.0 is no integer"},
        {11, " 1 1e0 0.02", "bad flags line: species count 1e0 is no integer"},
        {11, " 1 1001 0.02", "species count 1001 outside 0 to 1000"},
        {11, " 1 1", "bad flags line: species tolerance missing"},
        {13, " 3.0 0.01", "bad location count line: location count 3.0 is no integer"},
        {13, " 0 0.01", "location count 0 outside 1 to 1e+06"},
        {13, " 3", "bad location count line: location tolerance missing"},
        {14, " 1 -5 0", "bad location line 1: Z missing"},
        {14, " 1.0 -5 0 1.5", "bad location line 1: id 1.0 is no integer"},
        {15, " 2 5 0 3.4e38", nullptr},
        {15, " 2 5 0 3.5e38", "bad location line 2: Z 3.5e38 m outside"},
        {16, " 3 -1e39 4 7.5", "bad location line 3: X -1e39 m outside"},
        {16, " 3 0 1e300 7.5", "bad location line 3: Y 1e300 m outside"},
    };
    check(pld_of(ewc, wpc), cases, std::size(cases), [](const std::string& path, std::string* why) {
        PldFile p;
        std::string warnings;
        *why = pld_file_read(path, &p, &warnings);
        return why->empty();
    });
    // A location a float cannot hold is refused before a WPC file its reader refuses is written.
    const std::string pld = dir.file("far.pld");
    write_text_file(pld, line_replaced(pld_of(ewc, wpc), 16, " 3 -1e39 4 7.5"));
    std::string said;
    EXPECT_EQ(wpc_convert(pld, &said), 4) << said;
    EXPECT_NE(said.find("X -1e39 m outside"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(wpc));
    // The file as given converts, and its WPC file reads.
    write_text_file(pld, pld_of(ewc, wpc));
    said.clear();
    ASSERT_EQ(wpc_convert(pld, &said), 0) << said;
    WpcFileData d;
    EXPECT_EQ(wpc_file_parse(wpc, 3, &d), 0);
}

TEST_F(FieldsNamed, EwcAndValuesTimesReadWhole) {
    const std::string wpc = dir.file("site.wpc"), pld = dir.file("site.pld"), ewc = dir.file("site.ewc");
    write_text_file(pld, pld_of(ewc, wpc));
    const Case ewc_cases[] = {
        {5, "4/2 18:00:00 9 220 285.15 100200 2e-9", nullptr},
        {5, "4/2 18:00:00.5 9 220 285.15 100200 2e-9",
         "bad EWC record date or time: 4/2 18:00:00.5: time 18:00:00.5 is no time h:mm:ss or 0 to 86400 s"},
        {5, "4/2 18:00:009 9 220 285.15 100200 2e-9",
         "bad EWC record date or time: 4/2 18:00:009: time 18:00:009 is no time h:mm:ss or 0 to 86400 s"},
        {3, "2 SF6 SF6", "bad EWC species line: SF6 stands twice"},
    };
    for (const Case& c : ewc_cases) {
        SCOPED_TRACE(c.to);
        write_text_file(ewc, line_replaced(EWC, c.line, c.to));
        std::string said;
        const int code = wpc_convert(pld, &said);
        if (!c.said) {
            EXPECT_EQ(code, 0) << said;
            continue;
        }
        EXPECT_EQ(code, 4);
        EXPECT_NE(said.find(std::string(c.said) + ", in line " + std::to_string(c.line) + " of " + ewc),
                  std::string::npos)
            << said;
    }
    const std::string cvf =
        "ContinuousValuesFile VorodiD 2.1\nx\n5/1 5/1\n1\nT\n"
        "5/1 00:00:00 1\n5/1 12:00 2\n5/1 24:00:00 3\n";
    const Case values_cases[] = {
        {7, "5/1 12:00:00 2", nullptr},
        {7, "5/1 12:00:00.5 2", "Bad date or time of a values record: 5/1 12:00:00.5"},
        {7, "5/1 12:00x 2", "Bad date or time of a values record: 5/1 12:00x"},
    };
    // The values reader names the file and the record (not the line).
    for (const Case& c : values_cases) {
        SCOPED_TRACE(c.to);
        const std::string path = dir.file("v" + std::to_string(++serial) + ".cvf");
        write_text_file(path, line_replaced(cvf, c.line, c.to));
        ValuesData d;
        std::string why;
        const int r = values_data_read(path.c_str(), "CVF", 3, &d, &why);
        if (!c.said) {
            EXPECT_EQ(r, 0) << why;
            continue;
        }
        EXPECT_EQ(r, 1);
        EXPECT_NE(why.find("values file " + path + ": " + c.said), std::string::npos) << why;
    }
}

}  // namespace
