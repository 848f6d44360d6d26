// Configuration file: every setting written and read back, the written layout, built-in values
// without a file, the version gates, every validation message with the value each setting
// keeps or falls back to, and that reading reports only to the log before box mode.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WriteFailure.h"
#include "shell/Config.h"
#include "shell/Startup.h"
#include "core/Reader.h"
#include "model/ModelList.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

namespace {

const char sep = (char)std::filesystem::path::preferred_separator;

// The drawing's colour globals as they were before the test.
struct ColorsSaved {
    int16_t* globals[11] = {&color_foreground,       &color_background, &color_controls,     &color_undefined,
                            &color_draw_line,        &color_sublevel,   &color_flow_results, &color_ducts,
                            &color_pressure_results, &color_errors,     &color_highlight};
    int16_t saved[11];
    ColorsSaved() {
        for (int i = 0; i < 11; i++) saved[i] = *globals[i];
    }
    ~ColorsSaved() {
        for (int i = 0; i < 11; i++) *globals[i] = saved[i];
    }
};

struct ConfigTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    ColorsSaved colors;
    ConfigTest() {
        reader_reset();
        config_reset();
        data_drive[0] = '\0';
        std::snprintf(data_dir, sizeof data_dir, "%s%c", dir.path.string().c_str(), sep);
    }
    ~ConfigTest() override {
        reader_reset();
        config_reset();
        startup_reset();
    }
    std::string cfg() const { return dir.file("Zefrin.cfg"); }
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
};

// A valid version 2.4 file whose values all differ from the built-in ones, one entry per line.
std::vector<std::string> base_lines() {
    std::vector<std::string> lines = {
        "ConfigFile VorodiD 2.4   ! file type identification",
        "! comment",
        "  5  1 2 4 8 16  ! selected fonts.",
        "  1     ! default units",
        "  3     ! default flow units",
        "        !   4 = sm3/h ...",
        " 68 3  ! default zone temperatures in units:",
        "        !   0 = K, 1 = R, 2 = C, 3 = F.",
        "C:\\conv.exe ! EWC to WPC converter",
        "  5     ! cell jump",
        "  1     ! floating status on/off",
        "  1     ! zone coloring on/off",
        "  1     ! duct coloring on/off",
        "  2     ! selected palette",
    };
    for (int p = 1; p <= 3; p++)
        for (int k = 0; k < 12; k++) {
            int kind = k < 10 ? k : k == 10 ? -1 : PALETTE_HIGHLIGHT;
            lines.push_back(" " + std::to_string(kind < 0 ? 0 : (int)palette_colors_builtin[kind][p]) +
                            "  ! c");
        }
    lines.push_back("  2     ! result lines ");
    lines.push_back("  20     ! time jump");
    lines.push_back("  1     ! maximize at start");
    return lines;
}
enum BaseLine {
    L_HEADER = 0,
    L_SIZES = 2,
    L_UNITS = 3,
    L_FLOW = 4,
    L_TEMP = 6,
    L_CONVERTER = 8,
    L_JUMP = 9,
    L_FLOAT = 10,
    L_ZONE = 11,
    L_DUCT = 12,
    L_PALETTE = 13,
    L_COLORS = 14,  // palette 1 foreground; palette p kind line k at 14 + 12 (p - 1) + k
    L_RESULT = 50,
    L_TIME = 51,
    L_MAX = 52,
};

std::string join(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

TEST_F(ConfigTest, EverySettingWrittenAndReadBack) {
    const int32_t sizes[4] = {2, 4, 8, 16};
    std::memcpy(cell_sizes, sizes, sizeof sizes);
    cell_size_count = 4;
    default_units = 1;
    default_flow_units = 8;
    default_temperature = 300.15f;
    temperature_unit = 3;
    std::strcpy(converter_path, "C:\\Program Files\\EWC Tools\\ewc2wpc.exe");
    cell_jump = 7;
    floating_status_on = 1;
    zone_coloring = 1;
    duct_coloring = 1;
    selected_palette = 3;
    for (int k = 0; k < PALETTE_KIND_COUNT; k++)
        for (int p = 1; p < PALETTE_COUNT; p++) palette_colors[k][p] = (uint16_t)((k * 3 + p * 7) % 40);
    result_lines = 2;
    results_step_count = 33;
    maximize_at_start = 1;
    uint16_t written_colors[PALETTE_KIND_COUNT][PALETTE_COUNT];
    std::memcpy(written_colors, palette_colors, sizeof written_colors);

    write_config_file();
    config_reset();
    read_config_file();

    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(cell_size_count, 4);
    for (int i = 0; i < 4; i++) EXPECT_EQ(cell_sizes[i], sizes[i]);
    EXPECT_EQ(default_units, 1);
    EXPECT_EQ(default_flow_units, 8);
    EXPECT_NEAR(default_temperature, 300.15f, 1e-3);
    EXPECT_EQ(temperature_unit, 3);
    EXPECT_STREQ(converter_path, "C:\\Program Files\\EWC Tools\\ewc2wpc.exe");
    EXPECT_EQ(cell_jump, 7);
    EXPECT_EQ(floating_status_on, 1);
    EXPECT_EQ(zone_coloring, 1);
    EXPECT_EQ(duct_coloring, 1);
    EXPECT_EQ(selected_palette, 3);
    EXPECT_EQ(std::memcmp(palette_colors, written_colors, sizeof written_colors), 0);
    EXPECT_EQ(result_lines, 2);
    EXPECT_EQ(results_step_count, 33);
    EXPECT_EQ(maximize_at_start, 1);
    // The selected palette is applied to the drawing's colours.
    EXPECT_EQ(color_foreground, written_colors[PALETTE_FOREGROUND][3]);
    EXPECT_EQ(color_background, written_colors[PALETTE_BACKGROUND][3]);
    EXPECT_EQ(color_draw_line, written_colors[PALETTE_DRAW_LINE][3]);
    EXPECT_EQ(color_errors, written_colors[PALETTE_ERRORS][3]);
    EXPECT_EQ(color_highlight, written_colors[PALETTE_HIGHLIGHT][3]);
}

TEST_F(ConfigTest, TemperatureSurvivesInEveryUnit) {
    for (int16_t unit = 0; unit < 4; unit++) {
        config_reset();
        default_temperature = 295.37f;
        temperature_unit = unit;
        write_config_file();
        config_reset();
        read_config_file();
        EXPECT_NEAR(default_temperature, 295.37f, 1e-3) << "unit " << unit;
        EXPECT_EQ(temperature_unit, unit);
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(ConfigTest, WrittenLayoutOfTheBuiltInSettings) {
    write_config_file();
    std::string expected =
        "ConfigFile VorodiD 2.4   ! file type identification\n"
        "! anything after an exclamation mark is treated as a comment.\n"
        "! number of fonts, N, followed by N valid font sizes in increasing order.\n"
        "! 7  1 2 3 4 5 8 16  ! all valid sizes; size 8 is required.\n"
        "! 6  1 2 3 5 8 16 -or- 5  1 2 4 8 16  are good choices.\n"
        "! if the size 1 font crashes the program, remove it.\n"
        "  7  1 2 3 4 5 8 16  ! selected fonts.\n"
        "  0     ! default units: 0 = SI, 1 = IP.\n"
        "  0     ! default flow units: 0 = kg/s, 1 = scfm, 2 = sL/s, 3 = sm3/s,\n"
        "        !   4 = sm3/h, 5 = lb/s, 6 = sft3/h, 7 = sL/min, 8 = kg/h.\n"
        " 20 2  ! default zone temperatures in units:\n"
        "        !   0 = K, 1 = R, 2 = C, 3 = F.\n"
        "null ! EWC to WPC converter\n"
        "  10     ! cell jump\n"
        "  0     ! floating status on/off\n"
        "  0     ! zone coloring on/off\n"
        "  0     ! duct coloring on/off\n"
        "  0     ! selected palette\n";
    const char* comments[12] = {"foreground",       "background", "controls",     "undefined",
                                "draw line",        "sublevel",   "flow results", "ducts",
                                "pressure results", "errors",     "cursor",       "highlight"};
    for (int p = 1; p <= 3; p++)
        for (int k = 0; k < 12; k++) {
            int kind = k < 10 ? k : k == 10 ? -1 : PALETTE_HIGHLIGHT;
            expected += " " + std::to_string(kind < 0 ? 0 : (int)palette_colors_builtin[kind][p]) +
                        "     ! " + comments[k] + "\n";
        }
    expected +=
        "  1     ! result lines \n"
        "  10     ! time jump\n"
        "  0     ! maximize at start\n";
    EXPECT_EQ(read_text_file(cfg()), expected);
}

// An empty converter path would be written as an indented line that reads back as a comment,
// taking every later setting with it; it is written as "null".
TEST_F(ConfigTest, EmptyConverterPathDoesNotSwallowTheLaterSettings) {
    converter_path[0] = '\0';
    cell_jump = 4;
    maximize_at_start = 1;
    write_config_file();
    config_reset();
    read_config_file();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_STREQ(converter_path, "null");
    EXPECT_EQ(cell_jump, 4);
    EXPECT_EQ(maximize_at_start, 1);
}

// A file that ends before its converter line: the search for the line stops at the end of the
// data (it used to loop for ever there), the converter stays "null" and the values before it
// are kept.
TEST_F(ConfigTest, FileEndingBeforeTheConverterLine) {
    const std::vector<std::string> lines = base_lines();
    const std::string head = join({lines.begin(), lines.begin() + L_TEMP});
    const char* const tails[] = {
        " 68 3  ! default zone temperatures in units:\n",
        " 68 3\n        !   0 = K, 1 = R, 2 = C, 3 = F.\n",
        " 68 3\n\n\n",
        " 68 3",
        " 68 3\n! comment\n  ! indented",
        " 68 3 ! text that runs past the end",
        " 68 3 *\n",
    };
    for (const char* tail : tails) {
        SCOPED_TRACE(tail);
        config_reset();
        write_text_file(cfg(), head + tail);
        read_config_file();
        EXPECT_STREQ(converter_path, "null");
        EXPECT_EQ(default_flow_units, 3);
        EXPECT_EQ(temperature_unit, 3);
        EXPECT_EQ(cell_jump, 10);
        EXPECT_EQ(maximize_at_start, 0);
    }
}

// The converter line is written so that it reads back: a path too long for its comment within
// the reader's line goes alone, up to the longest path the setting holds.
TEST_F(ConfigTest, ConverterPathOfEveryLengthReadsBack) {
    for (size_t length = 220; length < (size_t)CONVERTER_PATH_SIZE; length++) {
        SCOPED_TRACE(length);
        config_reset();
        std::string path = "C:\\" + std::string(length - 3, 'p');
        std::snprintf(converter_path, sizeof converter_path, "%s", path.c_str());
        cell_jump = 7;
        maximize_at_start = 1;
        write_config_file();
        config_reset();
        error_report(ERR_COUNT_RESET, "", 0, "");
        read_config_file();
        EXPECT_EQ(errors(), 0) << log.text();
        EXPECT_STREQ(converter_path, path.c_str());
        EXPECT_EQ(cell_jump, 7);
        EXPECT_EQ(maximize_at_start, 1);
    }
}

// A failed write or a read-only file leaves the old file whole, with an ERROR.
TEST_F(ConfigTest, FailedWriteKeepsTheOldFile) {
    namespace fs = std::filesystem;
    const std::string old_text = join(base_lines());
    write_text_file(cfg(), old_text);
    {
        WritesFail full;
        write_config_file();
    }
    EXPECT_EQ(read_text_file(cfg()), old_text);
    EXPECT_NE(log.text().find(" Failed to write " + cfg()), std::string::npos) << log.text();
    EXPECT_EQ(errors(), 1);

    fs::permissions(cfg(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    write_config_file();
    fs::permissions(cfg(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(read_text_file(cfg()), old_text);
    EXPECT_NE(log.text().find("Could not open ZEFRIN.CFG."), std::string::npos) << log.text();
    EXPECT_EQ(errors(), 2);
    EXPECT_FALSE(fs::exists(cfg() + ".tmp"));
}

TEST_F(ConfigTest, MissingFileKeepsTheBuiltInValuesAndLogsTheOpenError) {
    std::strcpy(converter_path, "C:\\old.exe");
    read_config_file();
    EXPECT_EQ(cell_size_count, 7);
    EXPECT_EQ(default_units, 0);
    EXPECT_EQ(default_flow_units, 0);
    EXPECT_FLOAT_EQ(default_temperature, 293.15f);
    EXPECT_EQ(temperature_unit, 2);
    EXPECT_STREQ(converter_path, "null");
    EXPECT_EQ(cell_jump, 10);
    EXPECT_EQ(result_lines, 1);
    EXPECT_EQ(results_step_count, 10);
    EXPECT_NE(log.text().find(" Could not open file: " + cfg()), std::string::npos) << log.text();
}

TEST_F(ConfigTest, BaseFileReadsWithoutMessages) {
    write_text_file(cfg(), join(base_lines()));
    read_config_file();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(cell_size_count, 5);
    EXPECT_EQ(cell_sizes[2], 4);
    EXPECT_EQ(default_units, 1);
    EXPECT_EQ(default_flow_units, 3);
    EXPECT_NEAR(default_temperature, 293.15f, 1e-3);
    EXPECT_EQ(temperature_unit, 3);
    EXPECT_STREQ(converter_path, "C:\\conv.exe");
    EXPECT_EQ(cell_jump, 5);
    EXPECT_EQ(floating_status_on, 1);
    EXPECT_EQ(zone_coloring, 1);
    EXPECT_EQ(duct_coloring, 1);
    EXPECT_EQ(selected_palette, 2);
    EXPECT_EQ(result_lines, 2);
    EXPECT_EQ(results_step_count, 20);
    EXPECT_EQ(maximize_at_start, 1);
    EXPECT_EQ(color_foreground, 13);  // palette 2
}

// The header's version decides how far the file is read; the lines past that stay unread.
TEST_F(ConfigTest, VersionGates) {
    struct Case {
        const char* version;
        bool converter_and_jump;
        bool floating;
        bool rest;
    };
    const Case cases[] = {
        {"2.0", false, false, false}, {"2.1", true, false, false}, {"2.2", true, false, false},
        {"2.3", true, true, false},   {"2.4", true, true, true},
    };
    for (const Case& c : cases) {
        config_reset();
        auto lines = base_lines();
        lines[L_HEADER] = std::string("ConfigFile VorodiD ") + c.version;
        write_text_file(cfg(), join(lines));
        read_config_file();
        SCOPED_TRACE(c.version);
        EXPECT_EQ(errors(), 0) << log.text();
        EXPECT_EQ(cell_size_count, 5);
        EXPECT_EQ(default_units, 1);
        EXPECT_EQ(default_flow_units, 3);
        EXPECT_EQ(temperature_unit, 3);
        EXPECT_STREQ(converter_path, c.converter_and_jump ? "C:\\conv.exe" : "null");
        EXPECT_EQ(cell_jump, c.converter_and_jump ? 5 : 10);
        EXPECT_EQ(floating_status_on, c.floating ? 1 : 0);
        EXPECT_EQ(zone_coloring, c.rest ? 1 : 0);
        EXPECT_EQ(selected_palette, c.rest ? 2 : 0);
        EXPECT_EQ(maximize_at_start, c.rest ? 1 : 0);
    }
}

// Header errors: nothing is read, the log holds the warning and the first line.
TEST_F(ConfigTest, BadHeaderReadsNothing) {
    const char* headers[] = {
        "ConfigFile VorodiD 3.0   ! file type identification",
        "ConfigFile VorodiD 1.0",
        "ConfigFile VorodiD",
        "ConfigFile vorodid 2.4",
        "Configfile VorodiD 2.4",
        "RecentProjectsFile VorodiD 2.4",
        "",
        "* ConfigFile VorodiD 2.4",
    };
    for (const char* header : headers) {
        SCOPED_TRACE(header);
        config_reset();
        error_report(ERR_COUNT_RESET, "", 0, "");
        auto lines = base_lines();
        lines[L_HEADER] = header;
        write_text_file(cfg(), join(lines));
        std::string before = log.text();
        read_config_file();
        std::string logged = log.text().substr(before.size());
        EXPECT_NE(logged.find("WARNING"), std::string::npos) << logged;
        EXPECT_NE(logged.find(" Bad configuration file: " + cfg() + "\n"), std::string::npos) << logged;
        EXPECT_NE(logged.find(std::string(" Invalid header data: ") + header + "\n"), std::string::npos)
            << logged;
        EXPECT_EQ(errors(), 1);
        EXPECT_EQ(cell_size_count, 7);
        EXPECT_EQ(default_units, 0);
        EXPECT_STREQ(converter_path, "null");
    }
}

// A NUL character anywhere refuses the file whole, with the token reader's ERROR naming its
// line: no setting of the file is taken, not even those before it.
TEST_F(ConfigTest, NulCharacterRefusesTheFile) {
    struct Case {
        const char* what;
        int line;   // base line (from 0) the NUL goes into
        size_t at;  // position in that line
    };
    const Case cases[] = {
        {"in the header word", L_HEADER, 4},
        {"at the end of the header", L_HEADER, 24},
        {"inside the units", L_UNITS, 2},
        {"in the converter path", L_CONVERTER, 3},
        {"in a palette colour", L_COLORS + 5, 1},
        {"in the last setting", L_MAX, 2},
        {"on a line after the settings", L_MAX + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config_reset();
        error_report(ERR_COUNT_RESET, "", 0, "");
        auto lines = base_lines();
        lines.push_back("");
        lines[(size_t)c.line].insert(c.at, 1, '\0');
        write_text_file(cfg(), join(lines));
        const std::string before = log.text();
        const int16_t foreground = color_foreground;
        read_config_file();
        const std::string logged = log.text().substr(before.size());
        EXPECT_EQ(errors(), 1) << logged;
        EXPECT_NE(logged.find(" NUL character in line " + std::to_string(c.line + 1) + " of " + cfg() + "\n"),
                  std::string::npos)
            << logged;
        EXPECT_EQ(logged.find("WARNING"), std::string::npos) << logged;
        EXPECT_EQ(cell_size_count, 7);
        EXPECT_EQ(default_units, 0);
        EXPECT_STREQ(converter_path, "null");
        EXPECT_EQ(selected_palette, 0);
        EXPECT_EQ(maximize_at_start, 0);
        EXPECT_EQ(color_foreground, foreground);
        EXPECT_EQ(std::memcmp(palette_colors, palette_colors_builtin, sizeof palette_colors), 0);
        EXPECT_FALSE(reader_is_open());
    }
}

// Cell size lists: accepted ones replace the offered sizes; a refused one ends the reading, so
// every later setting keeps its built-in value.
TEST_F(ConfigTest, CellSizeLists) {
    struct Case {
        const char* line;
        const char* message;  // nullptr: accepted
        std::vector<int32_t> sizes;
    };
    const Case cases[] = {
        {"4 1 2 8 16", nullptr, {1, 2, 8, 16}},
        {"1 8", nullptr, {8}},
        {"3 1 8 8", nullptr, {1, 8, 8}},
        {"3 2 1 8", " Invalid font sizes\n", {}},
        {"3 1 2 4", " 8x8 font required\n", {}},
        {"3 1 6 8", " Invalid font sizes\n", {}},
        {"8 1 2 3 4 5 8 16 16", " Invalid number of fonts: 8\n", {}},
        {"0", " Invalid number of fonts: 0\n", {}},
        {"-2 8", " Invalid number of fonts: -2\n", {}},
        {"x 8", " Invalid number of fonts: 0\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        config_reset();
        error_report(ERR_COUNT_RESET, "", 0, "");
        auto lines = base_lines();
        lines[L_SIZES] = c.line;
        write_text_file(cfg(), join(lines));
        std::string before = log.text();
        read_config_file();
        std::string logged = log.text().substr(before.size());
        if (!c.message) {
            EXPECT_EQ(errors(), 0) << logged;
            ASSERT_EQ(cell_size_count, (int32_t)c.sizes.size());
            for (size_t i = 0; i < c.sizes.size(); i++) EXPECT_EQ(cell_sizes[i], c.sizes[i]);
            EXPECT_EQ(maximize_at_start, 1);
        } else {
            EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
            EXPECT_EQ(cell_size_count, 7);
            EXPECT_EQ(cell_sizes[0], 1);
            EXPECT_EQ(default_units, 0);
            EXPECT_EQ(temperature_unit, 2);
            EXPECT_STREQ(converter_path, "null");
            EXPECT_EQ(maximize_at_start, 0);
        }
    }
}

// Every other value: its message with the value, the setting's fallback, and reading goes on
// (the last setting of the file is still read).
TEST_F(ConfigTest, ValueMessagesAndFallbacks) {
    struct Case {
        int line;
        const char* text;
        const char* message;
        std::function<bool()> kept;
    };
    const Case cases[] = {
        {L_UNITS, "  2  ! u", " Invalid units #: 2\n", [] { return default_units == 0; }},
        {L_UNITS, "  -1", " Invalid units #: -1\n", [] { return default_units == 0; }},
        {L_FLOW, "  9", " Invalid flow units #: 9\n", [] { return default_flow_units == 0; }},
        {L_TEMP, " 20 5  ! t", " Invalid temperature units #: 5\n",
         [] { return default_temperature == 293.15f && temperature_unit == 2; }},
        {L_TEMP, " 50 2", " Unusual zone temperature 323.15 [K] not used\n",
         [] { return default_temperature == 293.15f && temperature_unit == 2; }},
        {L_TEMP, " 286 0", " Unusual zone temperature   286 [K] not used\n",
         [] { return default_temperature == 293.15f && temperature_unit == 2; }},
        {L_TEMP, " warm 2", " Bad float value: warm\n",
         [] { return default_temperature == 293.15f && temperature_unit == 2; }},
        {L_JUMP, "  0", " Invalid cell jump: 0\n", [] { return cell_jump == 10; }},
        {L_FLOAT, "  2", " Invalid floating status bar on/off value: 2\n",
         [] { return floating_status_on == 0; }},
        {L_ZONE, "  3", " Invalid zone coloring on/off value: 3\n", [] { return zone_coloring == 0; }},
        {L_DUCT, "  -1", " Invalid duct coloring on/off value: -1\n", [] { return duct_coloring == 0; }},
        {L_PALETTE, "  4", " Invalid selected palette: 4\n",
         [] { return selected_palette == 0 && color_foreground == 0; }},
        {L_RESULT, "  3", " Invalid result lines on/off value: 3\n", [] { return result_lines == 1; }},
        {L_TIME, "  1", " Invalid time jump value: 1\n", [] { return results_step_count == 10; }},
        {L_UNITS, "  one", " Bad short integer: one\n", [] { return default_units == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        config_reset();
        error_report(ERR_COUNT_RESET, "", 0, "");
        auto lines = base_lines();
        lines[c.line] = c.text;
        write_text_file(cfg(), join(lines));
        std::string before = log.text();
        read_config_file();
        std::string logged = log.text().substr(before.size());
        EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
        EXPECT_NE(logged.find("ERROR"), std::string::npos);
        EXPECT_TRUE(c.kept());
        EXPECT_EQ(maximize_at_start, 1);
    }
    // The last line has no later setting to show that reading went on.
    config_reset();
    auto lines = base_lines();
    lines[L_MAX] = "  2";
    write_text_file(cfg(), join(lines));
    read_config_file();
    EXPECT_NE(log.text().find(" Invalid maximize at startup value: 2\n"), std::string::npos);
    EXPECT_EQ(maximize_at_start, 0);
    EXPECT_EQ(results_step_count, 20);
}

// A bad colour keeps the palette's previous colour for that kind; the cursor line is ignored.
TEST_F(ConfigTest, PaletteColorMessages) {
    const char* messages[12] = {
        " Invalid foreground color value: 40\n",
        " Invalid background color value: 40\n",
        " Invalid control color value: 40\n",
        " Invalid undefined color value: 40\n",
        " Invalid draw line color value: 40\n",
        " Invalid sub level color value: 40\n",
        " Invalid flow results color value: 40\n",
        " Invalid duct color value: 40\n",
        " Invalid pressure results color value: 40\n",
        " Invalid error color value: 40\n",
        nullptr,
        " Invalid highlight color value: 40\n",
    };
    for (int p = 1; p <= 3; p++)
        for (int k = 0; k < 12; k++) {
            SCOPED_TRACE("palette " + std::to_string(p) + " line " + std::to_string(k));
            config_reset();
            error_report(ERR_COUNT_RESET, "", 0, "");
            auto lines = base_lines();
            lines[L_COLORS + 12 * (p - 1) + k] = " 40  ! c";
            write_text_file(cfg(), join(lines));
            std::string before = log.text();
            read_config_file();
            std::string logged = log.text().substr(before.size());
            if (!messages[k]) {
                EXPECT_EQ(errors(), 0) << logged;
            } else {
                EXPECT_EQ(errors(), 1) << logged;
                EXPECT_NE(logged.find(messages[k]), std::string::npos) << logged;
            }
            EXPECT_EQ(std::memcmp(palette_colors, palette_colors_builtin, sizeof palette_colors), 0);
            EXPECT_EQ(maximize_at_start, 1);
        }
}

TEST_F(ConfigTest, ConverterLine) {
    struct Case {
        const char* lines;  // replaces the converter line
        const char* converter;
    };
    const Case cases[] = {
        {"C:\\My Tools\\ewc conv.exe   ! converter", "C:\\My Tools\\ewc conv.exe"},
        {"C:\\conv.exe", "C:\\conv.exe"},
        {"! no converter yet\n\n  C:\\indented.exe\nD:\\conv.exe ! c", "D:\\conv.exe"},
        {"null ! EWC to WPC converter", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        config_reset();
        auto lines = base_lines();
        lines[L_CONVERTER] = c.lines;
        write_text_file(cfg(), join(lines));
        read_config_file();
        EXPECT_EQ(errors(), 0) << log.text();
        EXPECT_STREQ(converter_path, c.converter);
        EXPECT_EQ(cell_jump, 5);
    }
}

// A converter line too long for its buffer is reported and skipped; the converter stays "null"
// and the settings after it are still read.
TEST_F(ConfigTest, OverlongConverterLine) {
    auto lines = base_lines();
    lines[L_CONVERTER] = "C:\\" + std::string(400, 'x') + ".exe";
    write_text_file(cfg(), join(lines));
    read_config_file();
    EXPECT_NE(log.text().find("Buffer overflow"), std::string::npos);
    EXPECT_STREQ(converter_path, "null");
    EXPECT_EQ(cell_jump, 5);
    EXPECT_EQ(maximize_at_start, 1);
    // The longest path a 260-byte buffer holds is taken whole.
    config_reset();
    std::string longest = "C:\\" + std::string(252, 'y') + ".exe";
    ASSERT_EQ(longest.size(), 259u);
    lines[L_CONVERTER] = longest;
    write_text_file(cfg(), join(lines));
    error_report(ERR_COUNT_RESET, "", 0, "");
    read_config_file();
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(std::string(converter_path), longest);
}

// A file that ends early: the missing values count as 0 without a token message and are
// checked like any other value (0 is a valid colour, so the user palettes read as colour 0).
TEST_F(ConfigTest, TruncatedFile) {
    auto lines = base_lines();
    lines.resize(L_ZONE);
    write_text_file(cfg(), join(lines));
    read_config_file();
    std::string logged = log.text();
    EXPECT_EQ(floating_status_on, 1);
    EXPECT_EQ(zone_coloring, 0);
    EXPECT_EQ(selected_palette, 0);
    for (int k = 0; k < PALETTE_KIND_COUNT; k++) {
        EXPECT_EQ(palette_colors[k][0], palette_colors_builtin[k][0]);
        for (int p = 1; p < PALETTE_COUNT; p++) EXPECT_EQ(palette_colors[k][p], 0);
    }
    EXPECT_EQ(result_lines, 0);
    EXPECT_EQ(results_step_count, 10);
    EXPECT_NE(logged.find(" Invalid time jump value: 0\n"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("Bad short integer"), std::string::npos) << logged;
}

// Before the reporter is switched to message boxes, problems of the file reach only the log.
TEST_F(ConfigTest, ProblemsBeforeBoxModeAreOnlyLogged) {
    auto lines = base_lines();
    lines[L_UNITS] = "  7";
    write_text_file(cfg(), join(lines));
    error_mode = 0;
    read_config_file();
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_NE(log.text().find(" Invalid units #: 7\n"), std::string::npos);

    // The same file once boxes are on shows the message.
    error_mode = 2;
    read_config_file();
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].caption, "ERROR");
}

TEST_F(ConfigTest, UnwritableFileIsReportedAndChangesNothing) {
    std::snprintf(data_dir, sizeof data_dir, "%s%cmissing%c", dir.path.string().c_str(), sep, sep);
    cell_jump = 3;
    write_config_file();
    EXPECT_NE(log.text().find(" Could not open ZEFRIN.CFG.\n"), std::string::npos);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(cell_jump, 3);
}

}  // namespace
