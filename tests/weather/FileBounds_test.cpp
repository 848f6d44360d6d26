// Values no air or building can have in the weather, WPC, EWC and PLD files, one table a file
// kind: each bound itself read unchanged, just outside it and far outside it refused naming the
// file, the line, the field and the value; a number after a line's last field (a decimal comma)
// refused; wind directions outside 0..360 a WARNING; and a run whose WPC file holds no wind
// pressures it takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "converter/WpcConvert.h"
#include "core/Error.h"
#include "project/PrjWorld.h"
#include "schedules/WeatherFiles.h"
#include "solver/Solver.h"

namespace {

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Line (from 1) of the first place `from` stands in the text.
int line_of(const std::string& text, const std::string& from) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); i++) line += text[i] == '\n';
    return line;
}

struct FileBounds : ::testing::Test {
    TempDir dir;
    LogCapture log;
    int serial = 0;
    std::string write(const std::string& text) {
        const std::string path = dir.file("input" + std::to_string(++serial));
        write_text_file(path, text);
        return path;
    }
};

// A case: the text of a line replaced; nullptr `said` reads (and `check` holds), else refused
// with `said` and "line N of <path>", N the line of the replacement.
struct Case {
    const char* from;
    const char* to;
    const char* said;
};

const std::string WEATHER =
    "WeatherFile VorodiD 2.0\ndescription\n1/1 1/2\n1/1 1 0 0 0\n1/2 2 0 0 0\n"
    "1/1 00:00:00 273.15 101325 2 270 0 0 0 0 0 0\n"
    "1/1 43200 283.15 100000 4 90 0.001 0 0 0 0 0\n"
    "1/2 24:00:00 293.15 101000 0 180 0 0 0 0 0 0\n";

TEST_F(FileBounds, WeatherRecordsHoldOnlyWhatAirCanBe) {
    const std::string at = "1/1 43200 ";
    struct WeatherCase {
        std::string to;  // the record of 1/1 43200 from its temperature on
        const char* said;
        int k = -1;           // read: the value k of the record ...
        double v = 0;         // ... is v
        bool warned = false;  // ... after a WARNING
    } cases[] = {
        {"173.15 100000 4 90 0.001 0 0 0 0 0", nullptr, 0, 173.15},
        {"173.14 100000 4 90 0.001 0 0 0 0 0", "temperature 173.14 K outside 173.15 to 373.15 K"},
        {"373.15 100000 4 90 0.001 0 0 0 0 0", nullptr, 0, 373.15},
        {"373.16 100000 4 90 0.001 0 0 0 0 0", "temperature 373.16 K outside 173.15 to 373.15 K"},
        {"-1e30 100000 4 90 0.001 0 0 0 0 0", "temperature -1e30 K outside"},
        {"283.15 30000 4 90 0.001 0 0 0 0 0", nullptr, 1, 30000},
        {"283.15 29999 4 90 0.001 0 0 0 0 0", "barometric pressure 29999 Pa outside 30000 to 120000 Pa"},
        {"283.15 120000 4 90 0.001 0 0 0 0 0", nullptr, 1, 120000},
        {"283.15 120001 4 90 0.001 0 0 0 0 0", "barometric pressure 120001 Pa outside 30000 to 120000 Pa"},
        {"283.15 1e9 4 90 0.001 0 0 0 0 0", "barometric pressure 1e9 Pa outside"},
        {"283.15 100000 0 90 0.001 0 0 0 0 0", nullptr, 2, 0},
        {"283.15 100000 -0.001 90 0.001 0 0 0 0 0", "wind speed -0.001 m/s outside 0 to 150 m/s"},
        {"283.15 100000 150 90 0.001 0 0 0 0 0", nullptr, 2, 150},
        {"283.15 100000 150.01 90 0.001 0 0 0 0 0", "wind speed 150.01 m/s outside 0 to 150 m/s"},
        {"283.15 100000 1e6 90 0.001 0 0 0 0 0", "wind speed 1e6 m/s outside"},
        {"283.15 100000 4 90 0 0 0 0 0 0", nullptr, 4, 0},
        {"283.15 100000 4 90 -1e-6 0 0 0 0 0", "humidity ratio -1e-6 kg/kg outside 0 to 0.1 kg/kg"},
        {"283.15 100000 4 90 0.1 0 0 0 0 0", nullptr, 4, 0.1},
        {"283.15 100000 4 90 0.1001 0 0 0 0 0", "humidity ratio 0.1001 kg/kg outside 0 to 0.1 kg/kg"},
        {"283.15 100000 4 90 270 0 0 0 0 0", "humidity ratio 270 kg/kg outside"},
        // Wind directions: 0..360 as read, a turn beyond WARNING and modulo 360, further refused.
        {"283.15 100000 4 0 0.001 0 0 0 0 0", nullptr, 3, 0},
        {"283.15 100000 4 360 0.001 0 0 0 0 0", nullptr, 3, 360},
        {"283.15 100000 4 400 0.001 0 0 0 0 0", nullptr, 3, 40, true},
        {"283.15 100000 4 -90 0.001 0 0 0 0 0", nullptr, 3, 270, true},
        {"283.15 100000 4 720 0.001 0 0 0 0 0", nullptr, 3, 0, true},
        {"283.15 100000 4 -360 0.001 0 0 0 0 0", nullptr, 3, 0, true},
        {"283.15 100000 4 720.5 0.001 0 0 0 0 0", "wind direction 720.5 degrees outside 0 to 360"},
        {"283.15 100000 4 -360.5 0.001 0 0 0 0 0", "wind direction -360.5 degrees outside 0 to 360"},
        {"283.15 100000 4 1e300 0.001 0 0 0 0 0", "wind direction 1e300 degrees outside 0 to 360"},
        // A decimal comma splits the wind speed in two: the record's last value stands after it.
        {"283.15 100000 2,0 90 0.001 0 0 0 0 0",
         "0 stands after the line's last field, the record's tenth value (a comma separates numbers: a "
         "decimal "
         "comma splits one in two)"},
        {"283.15 100000 4 90 0.001 0 0 0 0 0 7", "7 stands after the line's last field"},
        {"283.15 100000 4 90 0.001 0 0 0 0 0 ! a comment", nullptr, 0, 283.15},
    };
    for (const WeatherCase& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string text = replaced(WEATHER, at + "283.15 100000 4 90 0.001 0 0 0 0 0", at + c.to);
        const std::string path = write(text);
        const size_t mark = log.text().size();
        WeatherFileData d;
        std::string why;
        const int r = weather_file_parse(path, &d, &why);
        const std::string said = log.text().substr(mark);
        if (!c.said) {
            ASSERT_EQ(r, 0) << said;
            ASSERT_EQ(d.records.size(), 3u);
            EXPECT_DOUBLE_EQ(d.records[1].v[c.k], c.v);
            if (c.warned)
                EXPECT_NE(
                    said.find("Weather file wind direction taken modulo 360: 1/1 43200: wind direction " +
                              c.to.substr(c.to.find(" 4 ") + 3, c.to.find(" 0.001") - c.to.find(" 4 ") - 3) +
                              " degrees outside 0 to 360, in line 7 of " + path),
                    std::string::npos)
                    << said;
            else
                EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_EQ(r, -1);
        EXPECT_TRUE(d.records.empty());
        for (const std::string& text_said : {said, why}) {
            EXPECT_NE(text_said.find("Bad weather file values: 1/1 43200: "), std::string::npos) << text_said;
            EXPECT_NE(text_said.find(c.said), std::string::npos) << text_said;
            EXPECT_NE(text_said.find(", in line 7 of " + path), std::string::npos) << text_said;
        }
    }
    // A day record or the dates line with a number after its last field, a value that is no number.
    const Case lines[] = {
        {"1/2 2 0 0 0", "1/2 2 0 0 0,5",
         "5 stands after the line's last field, the day record's fourth value"},
        {"1/1 1/2\n", "1/1 1/2 3\n", "3 stands after the line's last field, the last date"},
        {"1/1 43200 283.15 100000 4 ", "1/1 43200 283.15 100000 four ",
         "Bad weather file time record: 1/1 43200: wind speed \"four\" is no number"},
    };
    for (const Case& c : lines) {
        SCOPED_TRACE(c.to);
        const std::string text = replaced(WEATHER, c.from, c.to);
        const std::string path = write(text);
        WeatherFileData d;
        std::string why;
        EXPECT_EQ(weather_file_parse(path, &d, &why), -1);
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_NE(why.find("in line " + std::to_string(line_of(text, c.to)) + " of " + path),
                  std::string::npos)
            << why;
    }
}

// The stored weather files read as before, with no message.
TEST_F(FileBounds, StoredWeatherFilesReadWithoutAWord) {
    for (const std::string& name :
         {std::string(VORODID_FIXTURES) + "/weather/twodays.wth",
          std::string(VORODID_FIXTURES) + "/weather/newyear.wth",
          std::string(VORODID_FIXTURES) + "/../../../../shared/fixtures/schedules/cold.wth"}) {
        if (!std::filesystem::exists(name)) continue;
        SCOPED_TRACE(name);
        const size_t mark = log.text().size();
        WeatherFileData d;
        EXPECT_EQ(weather_file_parse(name, &d), 0);
        EXPECT_EQ(log.text().substr(mark), "");
    }
}

const std::string WPC =
    "WPCfile VorodiD 2.4\nsmall file\n2 1 1 7\n3/1 3/1\nCO2\n"
    "1 1.0 2.0 10.0 0\n2 3.0 4.0 0.0 0\n"
    "3/1 12:00:00 101325 1.2\n -3.5 2.25\n 0.0004 0.0005\n"
    "3/1 24:00:00 101325 1.2\n 1 -1\n 0.0004 0.0005\n";

TEST_F(FileBounds, WpcFilesHoldOnlyPressuresWindMakesAndMassFractions) {
    struct WpcCase {
        const char* from;
        const char* to;
        const char* said;                      // nullptr: read
        float p0 = 0, p1 = 0, c0 = 0, c1 = 0;  // read: the first record's values
    } cases[] = {
        {" -3.5 2.25\n", " 120000 -120000\n", nullptr, 120000, -120000, 0.0004f, 0.0005f},
        {" -3.5 2.25\n", " 120001 0\n",
         "Bad WPC file pressure: 3/1 12:00:00: location 1, wind pressure 120001 Pa outside -120000 to 120000 "
         "Pa"},
        {" -3.5 2.25\n", " 0 -1e30\n", "location 2, wind pressure -1e30 Pa outside"},
        {" -3.5 2.25\n", " 1e6 0\n", "location 1, wind pressure 1e6 Pa outside"},
        {" -3.5 2.25\n", " 4,0 -2.0\n",
         "Bad WPC file pressure: 3/1 12:00:00: -2.0 stands after the line's last field, the last location's "
         "pressure (a comma separates numbers"},
        {" 0.0004 0.0005\n3/1 24", " 1 0\n3/1 24", nullptr, -3.5f, 2.25f, 1, 0},
        {" 0.0004 0.0005\n3/1 24", " 1.0001 0\n3/1 24",
         "Bad WPC file concentration: 3/1 12:00:00: location 1, CO2, mass fraction 1.0001 kg/kg outside 0 to "
         "1"},
        {" 0.0004 0.0005\n3/1 24", " 0 400\n3/1 24",
         "location 2, CO2, mass fraction 400 kg/kg outside 0 to 1"},
        {" 0.0004 0.0005\n3/1 24", " -1e-9 0\n3/1 24", "location 1, CO2, mass fraction -1e-9 kg/kg"},
        {" 0.0004 0.0005\n3/1 24", " 0.0004 0.0005 0.0006\n3/1 24",
         "0.0006 stands after the line's last field"},
        {"3/1 12:00:00 101325 1.2\n", "3/1 12:00:00 101325 1.2 5\n",
         "Bad WPC file time record: 3/1 12:00:00: 5 stands after the line's last field, the air density"},
        {"2 1 1 7\n", "2 1 1 7 9\n", "Bad WPC file counts: 9 stands after the line's last field"},
        {"2 3.0 4.0 0.0 0\n", "2 3.0 4.0 0.0 0 5\n", "Bad WPC file location record: 5 stands after"},
        {"3/1 3/1\n", "3/1 3/1 3/2\n", "Bad WPC file dates: 3/2 stands after"},
        // The location count short of its lines: the location record is named, not a date.
        {"2 1 1 7\n", "1 1 1 7\n", "WPC file holds more location records than its count 1: 2 3.0 4.0 0.0 0"},
    };
    for (const WpcCase& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string text = replaced(WPC, c.from, c.to);
        const std::string path = write(text);
        const size_t mark = log.text().size();
        WpcFileData d;
        std::string why;
        const int r = wpc_file_parse(path, 3, &d, &why);
        const std::string said = log.text().substr(mark);
        if (!c.said) {
            ASSERT_EQ(r, 0) << said;
            ASSERT_EQ(d.records.size(), 2u);
            EXPECT_FLOAT_EQ(d.records[0].p[0], c.p0);
            EXPECT_FLOAT_EQ(d.records[0].p[1], c.p1);
            EXPECT_FLOAT_EQ(d.records[0].conc[0], c.c0);
            EXPECT_FLOAT_EQ(d.records[0].conc[1], c.c1);
            continue;
        }
        EXPECT_EQ(r, -1);
        EXPECT_TRUE(d.records.empty());
        // The counts case names the location record's line (7), every other one its own.
        const int line = std::string(c.to) == "1 1 1 7\n" ? 7 : line_of(text, c.to);
        for (const std::string& text_said : {said, why}) {
            EXPECT_NE(text_said.find(c.said), std::string::npos) << text_said;
            EXPECT_NE(text_said.find("in line " + std::to_string(line) + " of " + path), std::string::npos)
                << text_said;
        }
    }
    // The messages of fixed text stay as they are; the value, line and file follow in the
    // caller's text and in the log.
    const struct {
        const char* from;
        const char* to;
        const char* error;
        const char* detail;
    } fixed[] = {
        {"101325 1.2\n -3.5", "101325 12\n -3.5", "Check WPC air density value",
         "Check WPC air density value: 3/1 12:00:00: air density 12 kg/m3 outside 0.1 to 10 kg/m3, in line 8 "
         "of "},
        {"3/1 24:00:00", "3/1 24:77:00", "Error in WPC file time value",
         "Error in WPC file time value: 3/1 24:77:00 (after the record of 3/1 12:00:00), in line 11 of "},
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(c.to);
        const std::string path = write(replaced(WPC, c.from, c.to));
        const size_t mark = log.text().size();
        WpcFileData d;
        std::string why;
        EXPECT_EQ(wpc_file_parse(path, 3, &d, &why), -1);
        EXPECT_NE(why.find(std::string(c.detail) + path), std::string::npos) << why;
        EXPECT_NE(log.text().find(std::string(c.detail) + path, mark), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(c.error, mark), std::string::npos) << log.text();
    }
}

const std::string EWC =
    "EWCfile VorodiD 1.0\nsite data\n1 CO2\n"
    "1/1 00:00:00 4 0 293.15 101325 0.0006\n"
    "1/1 12:00:00 2 90 283.15 100000 0.0007\n";

// A .pld file for the EWC and WPC paths over 1/1, two locations on the north and south faces.
std::string pld_text(const std::string& ewc, const std::string& wpc) {
    return ewc + " ! EWC file\n" + wpc +
           " ! WPC file\nconverted\n!  Xref    Xref    Yref   angle\n"
           "  0.000   0.000   0.000   0.00\n   0.0000    0.0000 ! no latitude/longitude\n"
           "!  Xmin    Xmax    Ymin    Ymax    Zmin    Zmax\n  0.000  20.000   0.000  10.000   1.000   "
           "1.000\n"
           "!step  shift   start  end\n    0 00:00:00   1/1   1/1\n"
           " 1 1 0.01 ! pressures flag, # species, mapping tolerence\n"
           "! species name m.wt\nCO2 44.00\n 2 0.01 ! number of flow paths and mapping tolerance\n"
           "! id#    X       Y       Z\n   1  10.000  10.000   1.000\n   2  10.000   0.000   1.000\n-999\n";
}

TEST_F(FileBounds, EwcRecordsHoldOnlyWhatAirCanBe) {
    const std::string wpc = dir.file("out.wpc");
    const std::string rec = "1/1 12:00:00 ";
    const Case cases[] = {
        {"2 90 283.15 100000 0.0007", "150 90 283.15 100000 0.0007", nullptr},
        {"2 90 283.15 100000 0.0007", "150.5 90 283.15 100000 0.0007",
         "bad EWC record values at 1/1 12:00:00: wind speed 150.5 m/s outside 0 to 150 m/s"},
        {"2 90 283.15 100000 0.0007", "-2 90 283.15 100000 0.0007", "wind speed -2 m/s outside 0 to 150 m/s"},
        {"2 90 283.15 100000 0.0007", "2 90 173.15 30000 0.0007", nullptr},
        {"2 90 283.15 100000 0.0007", "2 90 173.14 100000 0.0007", "temperature 173.14 K outside"},
        {"2 90 283.15 100000 0.0007", "2 90 283.15 120001 0.0007", "barometric pressure 120001 Pa outside"},
        {"2 90 283.15 100000 0.0007", "2 -90 283.15 100000 0.0007", nullptr},
        {"2 90 283.15 100000 0.0007", "2 1e300 283.15 100000 0.0007",
         "wind direction 1e300 degrees outside 0 to 360"},
        {"2 90 283.15 100000 0.0007", "2 90 283.15 100000 1", nullptr},
        {"2 90 283.15 100000 0.0007", "2 90 283.15 100000 1.5",
         "bad EWC concentration at 1/1 12:00:00: CO2 mass fraction 1.5 (0 to 1 kg/kg)"},
        {"2 90 283.15 100000 0.0007", "2,5 90 283.15 100000 0.0007",
         "bad EWC record at 1/1 12:00:00: 0.0007 stands after the line's last field, the last concentration "
         "(a "
         "comma separates numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string ewc = write(replaced(EWC, rec + c.from, rec + c.to));
        std::string said;
        const int code = wpc_convert(write(pld_text(ewc, wpc)), &said);
        if (!c.said) {
            EXPECT_EQ(code, 0) << said;
            continue;
        }
        EXPECT_EQ(code, 4);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find(", in line 5 of " + ewc), std::string::npos) << said;
    }
    // A direction outside 0..360 is a WARNING line of the converter's.
    std::string said;
    wpc_convert(write(pld_text(write(replaced(EWC, "2 90 283", "2 400 283")), wpc)), &said);
    EXPECT_NE(
        said.find("WARNING: EWC wind direction taken modulo 360 at 1/1 12:00:00: wind direction 400 degrees"),
        std::string::npos)
        << said;
    // A species count of 0 beside a species name names what stands after it.
    const std::string ewc = write(replaced(EWC, "1 CO2\n", "0 CO2\n"));
    said.clear();
    EXPECT_EQ(wpc_convert(write(pld_text(ewc, wpc)), &said), 4);
    EXPECT_NE(said.find("bad EWC species line: CO2 stands after the line's last field, the species count 0, "
                        "in line 3 of " +
                        ewc),
              std::string::npos)
        << said;
}

TEST_F(FileBounds, PldFilesHoldOnlyOutlinesAndAnglesABuildingCanHave) {
    const std::string ewc = write(EWC), wpc = dir.file("out.wpc");
    const std::string good = pld_text(ewc, wpc);
    const Case cases[] = {
        {"  0.000  20.000   0.000  10.000", "  20.000  0.000   0.000  10.000",
         "bad bounding box line: Xmin 20.000 m above Xmax 0.000 m"},
        {"  0.000  20.000   0.000  10.000   1.000   1.000", "  0.000  20.000   0.000  10.000   2.000   1.000",
         "bad bounding box line: Zmin 2.000 m above Zmax 1.000 m"},
        {"  0.000  20.000   0.000  10.000", "  10.000  10.000   5.000  5.000",
         "bad bounding box line: the building outline has no size in plan"},
        {"  0.000  20.000   0.000  10.000", "  10.000  10.000   0.000  10.000", nullptr},
        {"  0.000  20.000   0.000  10.000   1.000   1.000",
         "  0.000  20.000   0.000  10.000   1.000   1.000 3",
         "bad bounding box line: 3 stands after the line's last field, Zmax"},
        {"  0.000   0.000   0.000   0.00\n", "  0.000   0.000   0.000   360\n", nullptr},
        {"  0.000   0.000   0.000   0.00\n", "  0.000   0.000   0.000   -360\n", nullptr},
        {"  0.000   0.000   0.000   0.00\n", "  0.000   0.000   0.000   1e300\n",
         "bad reference line: rotation angle 1e300 degrees outside -360 to 360"},
        {"   0.0000    0.0000 !", "   90.5    0.0000 !",
         "bad latitude line: latitude 90.5 outside -90 to 90"},
        {"   0.0000    0.0000 !", "   0.0000    -180.5 !",
         "bad latitude line: longitude -180.5 outside -180 to 180"},
        {" 2 0.01 !", " 2 -0.01 !", "bad location count line: location tolerance -0.01 m outside 0 to"},
        {" 1 1 0.01 !", " 2 1 0.01 !", "bad flags line: pressures flag 2 outside 0 to 1"},
        {"   2  10.000   0.000   1.000\n", "   1  10.000   0.000   1.000\n",
         "bad location line 2: id 1 where 2 is due"},
        {"   2  10.000   0.000   1.000\n", "   2  10.000   0.000   1.000 7\n",
         "bad location line 2: 7 stands after the line's last field, Z"},
        {"   2  10.000   0.000   1.000\n", "   2  10.000   0.000   1.000\n   2  10.000   0.000   1.000\n",
         "PLD file holds more location lines than its count 2:    2  10.000   0.000   1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string text = replaced(good, c.from, c.to);
        const std::string path = write(text);
        std::string said;
        const int code = wpc_convert(path, &said);
        if (!c.said) {
            EXPECT_EQ(code, 0) << said;
            continue;
        }
        EXPECT_EQ(code, 4);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // The extra location line is the one after the last the count takes.
        const int line = line_of(text, c.to) + (std::string(c.said).rfind("PLD file holds", 0) == 0 ? 1 : 0);
        EXPECT_NE(said.find(", in line " + std::to_string(line) + " of " + path), std::string::npos) << said;
    }
    // A rotation a turn outside the dialog's range: a WARNING line, and the file is converted.
    std::string said;
    EXPECT_EQ(wpc_convert(write(replaced(good, "  0.000   0.000   0.000   0.00\n",
                                         "  0.000   0.000   0.000   400\n")),
                          &said),
              0);
    EXPECT_NE(said.find("WARNING: PLD rotation angle 400 degrees outside -360 to 360"), std::string::npos)
        << said;
}

// Runs under the outdoor files.
struct OutdoorRuns : ProjectWorld {};

// A project that takes its wind pressures from a WPC file whose pressures flag is 0 is refused,
// naming both.
TEST_F(OutdoorRuns, WpcFileWithoutPressuresIsRefusedNamingTheProjectAndTheFile) {
    const std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
    std::filesystem::copy_file(fixtures + "onezone.wpc", dir.file("onezone.wpc"));
    const std::string prj = read_text_file(fixtures + "onezone_wpc.prj");
    for (const char* wp : {"0", "1"}) {
        SCOPED_TRACE(wp);
        write_text_file(dir.file("onezone.prj"),
                        replaced(prj, "   1/1   1/1  0  1", std::string("   1/1   1/1  ") + wp + "  1"));
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        ASSERT_TRUE(f);
        const int code = solver_run(dir.file("onezone.prj").c_str(), f);
        std::fclose(f);
        const std::string said = read_text_file(dir.file("run.log"));
        if (*wp == '0') {
            EXPECT_EQ(code, 0) << said;
            continue;
        }
        EXPECT_GE(code, 2);
        EXPECT_NE(
            said.find("the project takes its wind pressures from the WPC file onezone.wpc, whose pressures "
                      "flag is 0: the file holds no wind pressures"),
            std::string::npos)
            << said;
    }
}

// A project that takes its outdoor concentrations from a WPC file of no species is refused,
// naming both; the same file's wind pressures serve a project that takes only those.
TEST_F(OutdoorRuns, WpcFileWithoutSpeciesIsRefusedForConcentrations) {
    const std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
    write_text_file(dir.file("onezone.wpc"),
                    "WPCfile VorodiD 2.4\npressures only\n3 0 1 0\n1/1 1/1\n"
                    "1 0.000 1.000 1.000 0\n2 0.000 3.000 1.000 0\n3 0.000 5.000 1.000 0\n"
                    "1/1 00:00:00 101325 1.2\n -2.0 4.0 1.0\n1/1 12:00:00 101325 1.2\n -2.0 4.0 1.0\n"
                    "1/1 24:00:00 101325 1.2\n -2.0 4.0 1.0\n");
    const std::string prj = read_text_file(fixtures + "onezone_wpc.prj");
    const struct {
        const char* flags;  // wp mf
        bool refused;
    } cases[] = {{"1  1", true}, {"0  1", true}, {"1  0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        write_text_file(dir.file("onezone.prj"),
                        replaced(prj, "   1/1   1/1  0  1", std::string("   1/1   1/1  ") + c.flags));
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        ASSERT_TRUE(f);
        const int code = solver_run(dir.file("onezone.prj").c_str(), f);
        std::fclose(f);
        const std::string said = read_text_file(dir.file("run.log"));
        const bool named = said.find("the project takes its outdoor concentrations from the WPC file onezone.wpc, "
                                     "whose species count is 0: the file holds no outdoor concentrations") !=
                           std::string::npos;
        EXPECT_EQ(named, c.refused) << said;
        if (c.refused)
            EXPECT_GE(code, 2) << said;
        else
            EXPECT_EQ(code, 0) << said;
    }
}

// A run under a weather file whose wind direction lies a turn outside 0..360 says so in its log
// and runs as under the same direction within 0..360.
TEST_F(OutdoorRuns, WeatherRunWarnsOfADirectionTakenModulo360) {
    const std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
    const std::string wth = read_text_file(fixtures + "twodays.wth");
    write_text_file(dir.file("twozone.prj"), read_text_file(fixtures + "twozone.prj"));
    std::string sims[2];
    for (int k = 0; k < 2; k++) {
        write_text_file(dir.file("twodays.wth"), k ? replaced(wth, " 270 0.001", " 630 0.001") : wth);
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        ASSERT_TRUE(f);
        EXPECT_EQ(solver_run(dir.file("twozone.prj").c_str(), f), 0);
        std::fclose(f);
        const std::string said = read_text_file(dir.file("run.log"));
        EXPECT_EQ(
            said.find("WARNING: Weather file wind direction taken modulo 360: 1/1 00:00:00: wind direction "
                      "630 degrees outside 0 to 360, in line 6 of ") != std::string::npos,
            k == 1)
            << said;
        sims[k] = read_text_file(dir.file("twozone.sim"));
    }
    EXPECT_EQ(sims[0], sims[1]);
}

}  // namespace
