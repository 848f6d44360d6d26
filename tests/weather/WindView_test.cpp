// The wind pressures and lines of the Wind Pressure view for the three sources, the PLD file,
// the building check's WPC step and the fall-back on a bad weather file, on the two-room project.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "TestSupport.h"
#include "converter/WpcConvert.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Zones.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "project/PrjWorld.h"
#include "schedules/WindPressure.h"
#include "shell/StatusText.h"

namespace {

struct TwoRooms : ProjectWorld {
    FlowPath* west = nullptr;
    FlowPath* east = nullptr;
    void SetUp() override {
        ProjectWorld::SetUp();
        const std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
        std::filesystem::copy_file(fixtures + "twodays.wth", dir.file("twodays.wth"));
        std::string prj = read_text_file(fixtures + "twozone.prj");
        prj.replace(prj.find("twodays.wth"), 11, dir.file("twodays.wth"));
        ASSERT_EQ(open_text(prj, "twozone.prj"), 1) << log.text();
        west = model_list_at(path_list, 1);
        east = model_list_at(path_list, 2);
        ASSERT_TRUE(west && east);
    }
    void TearDown() override {
        wpc_pld_clear();
        ProjectWorld::TearDown();
    }
    // Writes an EWC file and converts the project's PLD file into `name`.
    void make_wpc(const std::string& name) {
        write_text_file(dir.file("site.ewc"),
                        "EWCfile VorodiD 1.0\nsite\n0\n1/1 00:00:00 3 270 293.15 101325\n1/1 12:00:00 3 90 293.15 101325\n");
        std::snprintf(wpc_settings.ewc_path, sizeof wpc_settings.ewc_path, "%s", dir.file("site.ewc").c_str());
        std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "%s", dir.file(name).c_str());
        wpc_settings.day_start = wpc_settings.day_end = 1;
        ASSERT_EQ(pld_list_build(1), 0);
        ASSERT_EQ(write_pld_file(dir.file("twozone.pld").c_str(), &wpc_settings, 1, 0), 0);
        pld_list_build(0);
        std::string out;
        ASSERT_EQ(wpc_convert(dir.file("twozone.pld"), &out), 0) << out;
        wpc_use_pressures = wpc_in_use = 1;
    }
};

TEST_F(TwoRooms, UserSetWindGivesPressuresAndLines) {
    wind_pressures_update(WIND_SOURCE_USER, 1);
    const double pdyn = 0.5 * 101325 / (287.055 * 293.15);  // the display wind: 1 m/s from 270
    EXPECT_NEAR(west->wP, pdyn * 0.5 * 0.6, 1e-5);
    EXPECT_NEAR(east->wP, pdyn * 0.8 * -0.4, 1e-5);
    EXPECT_NEAR(wind_display_scale, std::fabs(east->wP), 1e-6);  // the largest |wP|
    const std::vector<WindLine> lines = wind_pressure_lines(8, WIND_SOURCE_USER, 1, 0, 0, 0, 0);
    ASSERT_EQ(lines.size(), 2u);
    // West window (row 15, column 5, ambient on its left): pushed in, a line to the right.
    EXPECT_EQ(lines[0].row, 15);
    EXPECT_EQ(lines[0].col, 5);
    EXPECT_EQ(lines[0].vertical, 0);
    EXPECT_EQ(lines[0].fixed, 15 * 8 + 3 + 1);
    EXPECT_EQ(lines[0].from, 5 * 8 + 3 + 2);
    EXPECT_EQ(lines[0].to, 5 * 8 + 3 + (int)(2 * 40.5 * west->wP / wind_display_scale) + 1);
    // East window: suction, drawn outward (to the right of its wall), 40.5 h long at the scale.
    EXPECT_EQ(lines[1].col, 41);
    EXPECT_EQ(lines[1].from, 41 * 8 + 3 + 2);
    EXPECT_EQ(lines[1].to, 41 * 8 + 3 + 81 + 1);
    // Still air with constant pressures: the scale is the largest wPset.
    wind_display_weather.Ws = 0;
    west->wind_profile = east->wind_profile = nullptr;
    west->wPset = 2;
    east->wPset = -1;
    wind_pressures_update(WIND_SOURCE_USER, 1);
    EXPECT_FLOAT_EQ(west->wP, 2);
    EXPECT_FLOAT_EQ(wind_display_scale, 2);
}

TEST_F(TwoRooms, WeatherFileRecordsStepTheWind) {
    wind_pressures_update(WIND_SOURCE_WEATHER, 1);
    const double pdyn0 = 0.5 * 101325 / (287.055 * 273.15) * 4;
    EXPECT_NEAR(west->wP, pdyn0 * 0.5 * 0.6, 1e-4);
    EXPECT_NEAR(weather_max_dynamic_pressure, 0.5 * 102000 / (287.055 * 263.15) * 36, 1e-3);
    EXPECT_EQ(wind_record_step(WIND_SOURCE_WEATHER, 1), 1);  // 12:00, wind from 90
    wind_pressures_update(WIND_SOURCE_WEATHER, 1);
    const double pdyn1 = 0.5 * 100000 / (287.055 * 283.15) * 16;
    EXPECT_NEAR(west->wP, pdyn1 * 0.5 * -0.4, 1e-4);
    EXPECT_NEAR(east->wP, pdyn1 * 0.8 * 0.6, 1e-4);
    int32_t day, time;
    ASSERT_TRUE(wind_record_time(WIND_SOURCE_WEATHER, &day, &time));
    EXPECT_EQ(time, 43200);
    // The status text's winds: the display wind and the current weather record.
    const StatusContext ctx = status_context_build();
    EXPECT_FLOAT_EQ(ctx.test_wind_speed, 1);
    EXPECT_FLOAT_EQ(ctx.test_wind_direction, 270);
    EXPECT_FLOAT_EQ(ctx.weather_wind_speed, 4);
    EXPECT_FLOAT_EQ(ctx.weather_wind_direction, 90);
    EXPECT_EQ(wind_record_step(WIND_SOURCE_WEATHER, 1000), 3);  // clamped at the last record
}

TEST_F(TwoRooms, BadWeatherFileFallsBackToTheUserWind) {
    write_text_file(dir.file("twodays.wth"), "SpeciesFile VorodiD 2.0\nnot weather\n");
    const size_t mark = log.text().size();
    wind_pressures_update(WIND_SOURCE_WEATHER, 1);
    EXPECT_NE(log.text().find("Invalid header data: ", mark), std::string::npos);
    EXPECT_TRUE(weather_loaded.records.empty());
    EXPECT_NEAR(west->wP, 0.5 * 101325 / (287.055 * 293.15) * 0.5 * 0.6, 1e-5);
}

TEST_F(TwoRooms, WpcFileSuppliesPressuresAndMarksUnmappedPaths) {
    make_wpc("twozone.wpc");
    wind_pressures_update(WIND_SOURCE_WPC, 1);
    ASSERT_EQ(wpc_loaded.records.size(), 3u);
    EXPECT_FLOAT_EQ(west->wP, wpc_loaded.records[0].p[0]);
    EXPECT_GT(west->wP, 0);  // windward
    EXPECT_FLOAT_EQ(east->wP, wpc_loaded.records[0].p[1]);
    EXPECT_EQ(path_wind_unmapped(1), 0);
    // A path moved away from its WPC location is unmapped: a ring, no line.
    west->X = 3;
    wind_pressures_update(WIND_SOURCE_WPC, 1);
    EXPECT_EQ(west->wP, 0);
    EXPECT_EQ(path_wind_unmapped(1), 1);
    const std::vector<WindLine> lines = wind_pressure_lines(8, WIND_SOURCE_WPC, 1, 0, 0, 0, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].ring, 1);
    EXPECT_EQ(lines[1].ring, 0);
}

TEST_F(TwoRooms, BadWpcFileFallsBackToTheUserWind) {
    make_wpc("twozone.wpc");
    std::string text = read_text_file(dir.file("twozone.wpc"));
    text.replace(text.find("1.20"), 4, "0.05");  // an air density the reader refuses
    write_text_file(dir.file("twozone.wpc"), text);
    const size_t mark = log.text().size();
    wind_pressures_update(WIND_SOURCE_WPC, 1);
    EXPECT_NE(log.text().find("Check WPC air density value", mark), std::string::npos);
    EXPECT_TRUE(wpc_loaded.records.empty());
    EXPECT_NEAR(west->wP, 0.5 * 101325 / (287.055 * 293.15) * 0.5 * 0.6, 1e-5);
}

TEST_F(TwoRooms, BuildingCheckWpcStepListsLocationProblems) {
    make_wpc("twozone.wpc");
    std::vector<std::pair<int32_t, std::string>> problems;
    static std::vector<std::pair<int32_t, std::string>>* seen;
    seen = &problems;
    auto collect = [](int, int32_t n, const char* text) { seen->push_back({n, text}); };
    const std::string pld = dir.file("twozone.pld");
    EXPECT_EQ(wpc_building_check(pld.c_str(), collect), 0);
    EXPECT_EQ(wpc_settings.day_start, 1);
    west->X = 3;
    EXPECT_EQ(wpc_building_check(pld.c_str(), collect), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].first, 1);
    EXPECT_EQ(problems[0].second, "Path location (absolute coordinates) not found in the WPC file.");
    west->X = west->Y = 0;
    problems.clear();
    EXPECT_EQ(wpc_building_check(pld.c_str(), collect), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].second, "X, Y coordinates of exterior path must be non-zero when using a WPC file.");
    // A PLD file that cannot be written is a problem, not an end.
    problems.clear();
    west->X = 1;
    EXPECT_EQ(wpc_building_check(dir.file("no/such/folder/x.pld").c_str(), collect), 1);
    EXPECT_NE(log.text().find("Failed to open "), std::string::npos);
}

// Each path and terminal is its own problem, also where several share one location.
TEST_F(TwoRooms, BuildingCheckWpcStepNamesEveryItemOfALocation) {
    make_wpc("twozone.wpc");
    std::vector<std::pair<int32_t, std::string>> problems;
    static std::vector<std::pair<int32_t, std::string>>* seen;
    seen = &problems;
    auto collect = [](int kind, int32_t n, const char* text) { seen->push_back({kind * 100 + n, text}); };
    const std::string pld = dir.file("twozone.pld");
    // The east window moved onto the west one, both away from any WPC location.
    west->X = east->X = 3;
    east->Y = west->Y;
    EXPECT_EQ(wpc_building_check(pld.c_str(), collect), 2);
    const std::string missing = "Path location (absolute coordinates) not found in the WPC file.";
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], std::make_pair(101, missing));
    EXPECT_EQ(problems[1], std::make_pair(102, missing));
    // Both at 0, 0: one location, two problems.
    west->X = west->Y = east->X = east->Y = 0;
    problems.clear();
    EXPECT_EQ(wpc_building_check(pld.c_str(), collect), 2);
    const std::string zero = "X, Y coordinates of exterior path must be non-zero when using a WPC file.";
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], std::make_pair(101, zero));
    EXPECT_EQ(problems[1], std::make_pair(102, zero));
    // The converter flags a location it could not map: every item there is named.
    west->X = east->X = 1;
    west->Y = east->Y = 5;
    problems.clear();
    EXPECT_EQ(wpc_building_check(pld.c_str(), collect), 0);
    std::string text = read_text_file(dir.file("twozone.wpc"));
    const size_t at = text.find("\n1 1.000 5.000 ");
    ASSERT_NE(at, std::string::npos) << text;
    const size_t flag = text.find('\n', at + 1) - 1;
    ASSERT_EQ(text[flag], '0') << text;
    text[flag] = '1';
    write_text_file(dir.file("twozone.wpc"), text);
    EXPECT_EQ(wpc_building_check(pld.c_str(), collect), 2);
    ASSERT_EQ(problems.size(), 2u) << text;
    EXPECT_EQ(problems[0], std::make_pair(101, missing));
    EXPECT_EQ(problems[1], std::make_pair(102, missing));
}

// The absolute location of an opening: exterior paths and WPC terminals only, Z from the level's
// elevation and half a door's height; an item at X = Y = 0 is logged.
TEST_F(TwoRooms, OpeningLocationsOfPathsAndTerminals) {
    Level* ground = west->level;
    ASSERT_NE(ground, nullptr);
    ground->refHt = 3;
    FlowElement* window = west->element;
    ASSERT_NE(window, nullptr);
    DorData door_data{};
    door_data.height = 2;
    FlowElement door{};
    door.type = FE_DOR_DOOR;
    door.data = &door_data;
    Zone* room = west->to_zone == &ambient_zone ? west->from_zone : west->to_zone;

    struct PathCase {
        const char* what;
        Zone *from, *to;
        FlowElement* element;
        uint16_t flags;
        float X, Y;
        int result;
        float Z;
    };
    const PathCase paths[] = {
        {"interior", room, room, window, 0, 1, 2, 1, 0},
        {"kept out (0x40)", &ambient_zone, room, window, 0x40, 1, 2, 1, 0},
        {"window", &ambient_zone, room, window, 0, 1, 2, 0, 4},
        {"outward", room, &ambient_zone, window, 0, 1, 2, 0, 4},
        {"door", &ambient_zone, room, &door, 0, 1, 2, 0, 5},
        {"no element", &ambient_zone, room, nullptr, 0, 1, 2, 0, 1},
        {"at 0, 0", &ambient_zone, room, window, 0, 0, 0, 0, 4},
    };
    for (const PathCase& c : paths) {
        SCOPED_TRACE(c.what);
        FlowPath p = *west;
        p.number = 7;
        p.from_zone = c.from;
        p.to_zone = c.to;
        p.element = c.element;
        p.flags = c.flags;
        p.X = c.X;
        p.Y = c.Y;
        p.relHt = 1;
        WpcLocation loc{};
        const size_t mark = log.text().size();
        ASSERT_EQ(PLDpath(&loc, &p), c.result);
        EXPECT_EQ(log.text().find("PLDpath: undefined location for path 7", mark) != std::string::npos,
                  c.result == 0 && c.X == 0 && c.Y == 0);
        if (c.result) continue;
        EXPECT_EQ(loc.kind, 0);
        EXPECT_EQ(loc.number, 7);
        EXPECT_EQ(loc.flag, 0);
        EXPECT_FLOAT_EQ(loc.X, c.X);
        EXPECT_FLOAT_EQ(loc.Y, c.Y);
        EXPECT_FLOAT_EQ(loc.Z, c.Z);
    }

    struct TermCase {
        const char* what;
        int16_t type;
        Zone* zone;
        uint16_t flags;
        int result, errors;
    };
    const TermCase terms[] = {
        {"no WPC flags", JUNCTION_TYPE_AMBIENT, &ambient_zone, 0, 1, 0},
        {"ambient", JUNCTION_TYPE_AMBIENT, &ambient_zone, 0x06, 0, 0},
        {"pressures only", JUNCTION_TYPE_AMBIENT, &ambient_zone, 0x02, 0, 0},
        {"in a room", JUNCTION_TYPE_TERMINAL, room, 0x06, 1, 1},
    };
    for (const TermCase& c : terms) {
        SCOPED_TRACE(c.what);
        Junction j{};
        j.number = 4;
        j.type = c.type;
        j.zone = c.zone;
        j.flags = c.flags;
        j.level = ground;
        j.X = 6;
        j.Y = 7;
        j.relHt = 0.5f;
        error_report(ERR_COUNT_RESET, "", 0, "");
        WpcLocation loc{};
        ASSERT_EQ(PLDterm(&loc, &j), c.result);
        EXPECT_EQ(errors(), c.errors);
        if (c.errors) EXPECT_TRUE(logged("Bad WPC terminal, call Dravik"));
        if (c.result) continue;
        EXPECT_EQ(loc.kind, 1);
        EXPECT_EQ(loc.number, 4);
        EXPECT_FLOAT_EQ(loc.X, 6);
        EXPECT_FLOAT_EQ(loc.Y, 7);
        EXPECT_FLOAT_EQ(loc.Z, 3.5f);
    }
    error_report(ERR_COUNT_RESET, "", 0, "");
}

TEST_F(TwoRooms, PldFileLinesAndDuplicates) {
    east->X = west->X;
    east->Y = west->Y;
    wpc_settings.time_shift = 3661;
    wpc_settings.day_start = 32;
    wpc_settings.day_end = 60;
    ASSERT_EQ(pld_list_build(1), 0);
    ASSERT_EQ(pld_list.size(), 1u);  // one location for both windows
    ASSERT_EQ(write_pld_file(dir.file("a.pld").c_str(), &wpc_settings, 1, 0), 0);
    const std::string text = read_text_file(dir.file("a.pld"));
    EXPECT_NE(text.find("   0.0000    0.0000 ! no latitude/longitude\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    0 01:01:01   2/1   3/1\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 1 0 0.01 ! pressures flag, species flag\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   1   1.000   5.000   0.000\n-999\n"), std::string::npos) << text;
    pld_list_build(0);
    EXPECT_EQ(write_pld_file(dir.file("b.pld").c_str(), &wpc_settings, 1, 0), 1);  // no list
}

TEST(WeatherFormulas, ModifierAltitudeAzimuthTimeZone) {
    EXPECT_NEAR(wind_speed_modifier(0.6f, 10, 0.28f), 0.36f, 1e-6);
    EXPECT_NEAR(wind_speed_modifier(0.6f, 10, 0.4f), 0.36f, 1e-6);  // wH 10: Ao squared
    EXPECT_FLOAT_EQ(altitude_pressure(0), 101325);
    EXPECT_NEAR(altitude_pressure(1000), 89875, 5);
    EXPECT_FLOAT_EQ(azimuth_rotate(10, 0, 30), 340);
    EXPECT_FLOAT_EQ(azimuth_rotate(200, 0, 30), 170);
    EXPECT_EQ(time_zone_suspect(-5, -90), 1);
    EXPECT_EQ(time_zone_suspect(-5, -77), 0);
}

}  // namespace
