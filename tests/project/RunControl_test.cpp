// Run-control block: the exact text written for a new project, the read back of every
// setting (memory copy and streamed file), the compatibility rules of the reader (files
// without reference values, old revisions, tsmaxi), path lines and their comments, and the
// ERRORs of malformed blocks, which never store an index, count or size out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "model/Azimuth.h"
#include "model/ModelList.h"
#include "project/RunControlFile.h"
#include "zaroredaz/Layers.h"

namespace {

// What write_run_control gives for a new project described as "Test project".
const char* const DEFAULT_BLOCK =
    "VorodiD 2.4c 0\n"
    "Test project\n"
    "! rows cols ud uf    T   uT     N     wH  u  Ao    a\n"
    "    58   66  0  0 293.150 0    0.00 10.00 0 0.600 0.280\n"
    "! Ta       Pb      Ws    Wd    rh  day u..\n"
    "293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation\n"
    "293.150 101325.0  1.000 270.0 0.000 1 2 0 0 1 ! wind pressure test\n"
    "null ! no weather file\n"
    "null ! no contaminant file\n"
    "null ! no continuous values file\n"
    "null ! no discrete values file\n"
    "null ! no WPC file\n"
    "null ! no EWC file\n"
    "WPC description\n"
    "!  Xref    Yref    Zref   angle u\n"
    "   0.000   0.000   0.000   0.00 0\n"
    "! epsP epsS  tShift  dStart dEnd wp mf\n"
    "  0.01 0.01 00:00:00   1/1   1/1  0  0\n"
    "! latd  longtd   tznr  altd  Tgrnd u..\n"
    " 40.00  -90.00  -6.00     0 283.15 2 0\n"
    "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n"
    "     0      1     30   1e-05   1e-06    0.75   0 50.00   0\n"
    "!   slae rs aflmaxi aflcnvg aflinit Tadj\n"
    "      0   1    100   1e-06      1    0\n"
    "!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc\n"
    "    0             30  1.00e-04  1.00e-15 1.250         0 ! (cyclic)\n"
    "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (non-trace)\n"
    "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (trace)\n"
    "!sim_sts sim_1dz sim_1dd celldx sim_vjt udx\n"
    "     0       1       0    0.100     0    0\n"
    "!tsdens relax tsmaxi\n"
    "     0   0.75    20\n"
    "!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n"
    "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  00:05:00 01:00:00 01:00:00\n"
    "!restart  date  time\n"
    "      0  Jan01 00:00:00\n"
    "!list doDlg pfsave zfsave zcsave\n"
    "   1     1      1      1      1\n"
    "!vol ach -bw cbw exp -bw age -bw\n"
    "  0   0   0   0   0   0   0   0 \n"
    "!...\n"
    " 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n"
    "2 ! rvals:\n"
    "1.2041 9.8055 \n"
    "!valZ valD valC\n"
    "   0    0    0\n"
    "-999\n";

// Line numbers (1-based) of the block's data lines.
enum {
    L_GRID = 4,
    L_STEADY = 6,
    L_WIND = 7,
    L_WEATHER = 8,
    L_WPC = 12,
    L_WPC_DESC = 14,
    L_WPC_REF = 16,
    L_LOCATION = 20,
    L_AIRFLOW = 22,
    L_CYCLIC = 26,
    L_NONTRACE = 27,
    L_ONE_D = 30,
    L_DENSITY = 32,
    L_DATES = 34,
    L_FLAGS_B = 42,
    L_RVALS_COUNT = 43,
    L_RVALS = 44,
    L_VALS = 46,
    L_END = 47,
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// The default block with line n (1-based) replaced; an empty replacement list removes it.
std::string with_line(int n, const std::vector<std::string>& replacement) {
    auto lines = lines_of(DEFAULT_BLOCK);
    lines.erase(lines.begin() + (n - 1));
    lines.insert(lines.begin() + (n - 1), replacement.begin(), replacement.end());
    return join(lines);
}

struct RunControlTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;

    void SetUp() override {
        reader_reset();
        sketch_layers_reset();
        model_defaults_reset();
        run_control_reset();
        std::snprintf(project_description, sizeof project_description, "Test project");
    }
    void TearDown() override {
        reader_reset();
        run_control_free();
        model_defaults_reset();
        azimuth_reset();
        sketch_layers_reset();
    }

    std::string written() {
        std::string path = dir.file("out.prj");
        FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        write_run_control(f);
        std::fclose(f);
        return read_text_file(path);
    }

    // Reads the header as the driver does, then the block. Returns the error count.
    int read_block(const std::string& text, bool stream = false) {
        std::string path = dir.file("in.prj");
        write_text_file(path, text);
        reader_stream_only = stream ? 1 : 0;
        EXPECT_EQ(reader_open(path.c_str(), 1, __FILE__, __LINE__), 0);
        char word[32], version[32];
        read_token(word, 0, sizeof word);
        read_token(version, 0, sizeof version);
        file_revision = version[3];
        log_echo = read_short(0);
        read_token(project_description, 3, sizeof project_description);
        error_report(ERR_COUNT_RESET, "", 0, "");
        read_run_control();
        reader_close();
        reader_stream_only = 0;
        return error_report(ERR_COUNT_READ, "", 0, "");
    }
};

TEST_F(RunControlTest, NewProjectWritesTheExactBlock) {
    EXPECT_EQ(written(), DEFAULT_BLOCK);
    // The writer leaves the defaults as they were.
    EXPECT_EQ(written(), DEFAULT_BLOCK);
}

TEST_F(RunControlTest, NewProjectDefaultsOutsideTheText) {
    EXPECT_EQ(prj_grid_rows, 58);
    EXPECT_EQ(prj_grid_cols, 66);
    EXPECT_NEAR(wind_speed_modifier_default, 0.36f, 1e-6);
    EXPECT_NEAR(site_location.sin_lat, 0.6427876f, 1e-6);
    EXPECT_NEAR(site_location.cos_lat, 0.7660444f, 1e-6);
    EXPECT_EQ(steady_weather.h2o_index, -1);
    EXPECT_EQ(wind_display_weather.h2o_index, -1);
    EXPECT_EQ(wpc_in_use, 0);
    ASSERT_NE(run_control.rvals, nullptr);
    EXPECT_EQ(run_control.rvals_count, 2);
    EXPECT_FLOAT_EQ(run_control.rvals[0], 1.2041f);
    EXPECT_FLOAT_EQ(run_control.rvals[1], 9.8055f);
}

TEST_F(RunControlTest, ResetReplacesTheReferenceArrayWithoutLeaking) {
    int32_t held = heap_allocated - heap_freed;
    run_control_reset();
    run_control_reset();
    EXPECT_EQ(heap_allocated - heap_freed, held);
    run_control_free();
    EXPECT_EQ(run_control.rvals, nullptr);
    EXPECT_EQ(heap_allocated - heap_freed, held - (int32_t)(2 * sizeof(float)));
}

TEST_F(RunControlTest, DefaultBlockReadsBackToTheSameSettings) {
    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "streamed" : "memory");
        // Disturb everything the block holds, then read the default text over it.
        run_control.sim_af = 4;
        run_control.flags[21] = 0;
        run_control.tsmaxi = 7;
        run_control.valZ = 9;
        steady_weather.Ta = 1.0f;
        wind_display_weather.day_type = 5;
        site_location.latd = 0.0f;
        site_location.sin_lat = 0.0f;
        std::snprintf(weather_file, sizeof weather_file, "x.wth");
        std::snprintf(wpc_settings.description, sizeof wpc_settings.description, "other");
        wind_terrain_constant = 1.0f;
        wind_speed_modifier_default = 1.0f;
        default_units = 1;
        solver_display_mode = 0;
        prj_grid_rows = 100;
        EXPECT_EQ(read_block(DEFAULT_BLOCK, stream), 0) << log.text();
        EXPECT_EQ(written(), DEFAULT_BLOCK);
        EXPECT_EQ(prj_grid_rows, 58);
        EXPECT_NEAR(wind_speed_modifier_default, 0.36f, 1e-6);
        EXPECT_NEAR(site_location.sin_lat, 0.6427876f, 1e-6);
        EXPECT_EQ(wpc_in_use, 0);
        EXPECT_EQ(run_control.rvals_count, 2);
        EXPECT_FLOAT_EQ(run_control.rvals[1], 9.8055f);
    }
}

TEST_F(RunControlTest, EverySettingSurvivesWriteAndRead) {
    RunControl& rc = run_control;
    grid_rows = 120;
    grid_cols = 200;
    default_units = 1;
    default_flow_units = 8;
    default_temperature = 300.5f;
    temperature_unit = 3;
    wind_north = 30.0f;
    wind_ref_height = 20.0f;
    wind_ref_height_unit = 1;
    wind_terrain_constant = 0.5f;
    wind_profile_exponent = 0.25f;
    steady_weather = {280.0f, 100000.0f, 3.5f, 45.0f, 0.5f, 0.0f, -1, 3, 2, 3, 0, 7};
    wind_display_weather = {290.0f, 99000.0f, 2.0f, 90.0f, 0.25f, 0.0f, -1, 1, 1, 1, 1, 12};
    std::snprintf(weather_file, sizeof weather_file, "C:\\data with blanks\\city.wth");
    std::snprintf(contaminant_file, sizeof contaminant_file, "C:\\runs!old\\out.ctm");
    std::snprintf(cvf_file, sizeof cvf_file, "values.cvf");
    std::snprintf(dvf_file, sizeof dvf_file, "null");
    std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "site.wpc");
    std::snprintf(wpc_settings.ewc_path, sizeof wpc_settings.ewc_path, "site.ewc");
    std::snprintf(wpc_settings.description, sizeof wpc_settings.description, "Wind tunnel, case 3");
    wpc_settings.Xref = 1.5f;
    wpc_settings.Yref = -2.25f;
    wpc_settings.Zref = 3.0f;
    wpc_settings.angle = 12.5f;
    wpc_settings.unit = 1;
    wpc_settings.epsP = 0.05f;
    wpc_settings.epsS = 0.02f;
    wpc_settings.time_shift = 3600 + 120 + 5;
    wpc_settings.day_start = 32;  // 2/1
    wpc_settings.day_end = 365;   // 12/31
    wpc_use_pressures = 1;
    wpc_use_contaminants = 0;
    site_location.longtd = 12.5f;
    site_location.tznr = 1.0f;
    site_location.altd = 250.0f;
    site_location.Tgrnd = 285.0f;
    site_location.unit_Tgrnd = 1;
    site_location.unit_altd = 1;
    rc.sim_af = 1;
    rc.afcalc = 0;
    rc.afmaxi = 50;
    rc.afrcnvg = 2e-5f;
    rc.afacnvg = 3e-6f;
    rc.afrelax = 0.8f;
    rc.uac = 2;
    rc.Pbldg = 75.0f;
    rc.uPb = 1;
    rc.afslae = 1;
    rc.afrseq = 0;
    rc.aflmaxi = 200;
    rc.aflcnvg = 5e-7f;
    rc.aflinit = 0;
    rc.Tadj = 1;
    rc.sim_mf = 3;
    rc.cyclic_maxi = 40;
    rc.cyclic_relcnvg = 2e-4f;
    rc.cyclic_abscnvg = 3e-15f;
    rc.cyclic_relax = 1.5f;
    rc.cyclic_ucc = 1;
    rc.nontrace = {2, 0, 150, 2e-6f, 4e-15f, 1.2f, 0.5f};
    rc.nontrace_ucc = 2;
    rc.trace = {3, 1, 90, 3e-6f, 5e-15f, 1.3f, 0.75f};
    rc.trace_ucc = 3;
    rc.sim_sts = 1;
    rc.sim_1dz = 0;
    rc.sim_1dd = 1;
    rc.celldx = 0.25f;
    rc.sim_vjt = 1;
    rc.udx = 2;
    rc.tsdens = 1;
    rc.tsrelax = 0.5f;
    rc.tsmaxi = 15;
    rc.date_st = 10;
    rc.time_st = 600;
    rc.date_0 = 11;
    rc.time_0 = 3600;
    rc.date_1 = 365;
    rc.time_1 = 86400;
    rc.t_step = 60;
    rc.t_list = 120;
    rc.t_scrn = 1800;
    rc.restart = 1;
    rc.rstdate = 200;
    rc.rsttime = 43200;
    rc.list = 3;
    solver_display_mode = 0;
    for (int i = 0; i < 32; i++) rc.flags[i] = i % 3 == 0 ? 1 : 0;
    rc.flags[31] = 1;
    rc.valZ = 1;
    rc.valD = 1;
    rc.valC = 0;
    run_control_free();
    rc.rvals = vector_new<float>(0, 2, "rvals");
    rc.rvals_count = 3;
    rc.rvals[0] = 1.1f;
    rc.rvals[1] = 9.75f;
    rc.rvals[2] = 0.001f;
    std::snprintf(project_description, sizeof project_description, "Office, three floors");
    log_echo = 1;

    const std::string text = written();
    EXPECT_NE(text.find("VorodiD 2.4c 1\nOffice, three floors\n"), std::string::npos);
    EXPECT_NE(text.find("  Jan10 00:10:00  Jan11 01:00:00  Dec31 24:00:00  00:01:00 00:02:00 00:30:00\n"),
              std::string::npos);
    EXPECT_NE(text.find("  0.05 0.02 01:02:05   2/1 12/31  1  0\n"), std::string::npos);
    EXPECT_NE(text.find("3 ! rvals:\n1.1 9.75 0.001 \n"), std::string::npos);
    grid_rows = 58;
    grid_cols = 66;

    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "streamed" : "memory");
        run_control_reset();
        model_defaults_reset();
        EXPECT_EQ(read_block(text, stream), 0) << log.text();
        EXPECT_EQ(prj_grid_rows, 120);
        EXPECT_EQ(prj_grid_cols, 200);
        EXPECT_EQ(log_echo, 1);
        EXPECT_STREQ(weather_file, "C:\\data with blanks\\city.wth");
        EXPECT_STREQ(contaminant_file, "C:\\runs!old\\out.ctm");
        EXPECT_STREQ(dvf_file, "null");
        EXPECT_STREQ(wpc_settings.description, "Wind tunnel, case 3");
        EXPECT_EQ(wpc_in_use, 1);
        EXPECT_EQ(rc.cyclic_ucc, 1);
        EXPECT_EQ(rc.nontrace_ucc, 2);
        EXPECT_EQ(rc.trace_ucc, 3);
        EXPECT_EQ(rc.flags[31], 1);
        EXPECT_EQ(rc.rvals_count, 3);
        EXPECT_FLOAT_EQ(rc.rvals[2], 0.001f);
        EXPECT_NEAR(wind_speed_modifier_default, 0.25 * std::sqrt(2.0), 1e-6);  // (0.5 * 2^0.25)^2
        // The grid in use is what the writer writes; project_open adopts the one read.
        grid_rows = prj_grid_rows;
        grid_cols = prj_grid_cols;
        EXPECT_EQ(written(), text);
        sketch_layers_reset();
    }
    log_echo = 0;
}

TEST_F(RunControlTest, FileWithoutReferenceValuesReadsTheDefaults) {
    // After the output flags come the "!valZ valD valC" heading and the line 1 0 0.
    auto lines = lines_of(DEFAULT_BLOCK);
    lines.erase(lines.begin() + (L_RVALS_COUNT - 1), lines.begin() + L_RVALS);
    lines[L_VALS - 3] = "   1    0    0";
    run_control.rvals[0] = 5.0f;
    EXPECT_EQ(read_block(join(lines)), 0) << log.text();
    EXPECT_EQ(run_control.valZ, 1);
    EXPECT_EQ(run_control.valD, 0);
    EXPECT_EQ(run_control.valC, 0);
    ASSERT_EQ(run_control.rvals_count, 2);
    EXPECT_FLOAT_EQ(run_control.rvals[0], 1.2041f);
    EXPECT_FLOAT_EQ(run_control.rvals[1], 9.8055f);
}

TEST_F(RunControlTest, TsmaxiBelowTwoReadsAsTwo) {
    for (const char* value : {"0", "1", "-5"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(read_block(with_line(L_DENSITY, {std::string("     0   0.75 ") + value})), 0);
        EXPECT_EQ(run_control.tsmaxi, 2);
    }
    EXPECT_EQ(read_block(with_line(L_DENSITY, {"     0   0.75 3"})), 0);
    EXPECT_EQ(run_control.tsmaxi, 3);
}

TEST_F(RunControlTest, OldRevisionsWithDensityOptionSetFlags21To24) {
    struct Case {
        const char* version;
        const char* tsdens;
        int expected;  // flags 21..24
    };
    const Case cases[] = {
        {"2.4", "1", 1}, {"2.4a", "1", 1}, {"2.4b", "1", 0}, {"2.4c", "1", 0}, {"2.4", "0", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " tsdens " + c.tsdens);
        auto lines = lines_of(DEFAULT_BLOCK);
        lines[0] = std::string("VorodiD ") + c.version + " 0";
        lines[L_DENSITY - 1] = std::string("     ") + c.tsdens + "   0.75    20";
        lines[L_FLAGS_B - 1] = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
        EXPECT_EQ(read_block(join(lines)), 0) << log.text();
        for (int i = 21; i <= 24; i++) EXPECT_EQ(run_control.flags[i], c.expected) << "flag " << i;
        EXPECT_EQ(run_control.flags[25], 0);
    }
}

TEST_F(RunControlTest, PathLinesDropTheirComments) {
    struct Case {
        const char* line;
        const char* path;
    };
    const Case cases[] = {
        {"null ! no weather file", "null"},
        {"C:\\dir with blanks\\w.wth    ! weather file", "C:\\dir with blanks\\w.wth"},
        {"C:\\a!b\\w.wth ! weather file", "C:\\a!b\\w.wth"},
        {"C:\\plain.wth", "C:\\plain.wth"},
        {" ! weather file", ""},
        // Tabs end a name as blanks do.
        {"null\t", "null"},
        {"monthend.wth\t", "monthend.wth"},
        {"monthend.wth \t \t! weather file", "monthend.wth"},
        {"monthend.wth\t! weather file", "monthend.wth"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(read_block(with_line(L_WEATHER, {c.line})), 0) << log.text();
        EXPECT_STREQ(weather_file, c.path);
    }
    // Every file-name line alike: weather, contaminant, values (continuous, discrete), WPC, EWC.
    char* const paths[] = {weather_file, contaminant_file, cvf_file, dvf_file, wpc_settings.wpc_path,
                           wpc_settings.ewc_path};
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        std::vector<std::string> lines = lines_of(DEFAULT_BLOCK);
        for (int k = 0; k < 6; k++) lines[L_WEATHER - 1 + k] = k == i ? "house.x\t \t" : "null\t";
        EXPECT_EQ(read_block(join(lines)), 0) << log.text();
        for (int k = 0; k < 6; k++) EXPECT_STREQ(paths[k], k == i ? "house.x" : "null") << k;
    }
}

TEST_F(RunControlTest, EmptyPathsAreWrittenByTheirRules) {
    weather_file[0] = '\0';
    dvf_file[0] = '\0';
    wpc_settings.wpc_path[0] = '\0';
    const auto lines = lines_of(written());
    EXPECT_EQ(lines[L_WEATHER - 1], "null ! no weather file");
    EXPECT_EQ(lines[L_WEATHER + 2], "null ! no discrete values file");
    EXPECT_EQ(lines[L_WPC - 1], " ! WPC file");
    std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "kept");
    EXPECT_EQ(read_block(join(lines)), 0);
    EXPECT_STREQ(wpc_settings.wpc_path, "");
    EXPECT_STREQ(weather_file, "null");
}

TEST_F(RunControlTest, PathOfFullLengthReadsBackWhole) {
    // 259 characters fill the 260-byte buffer; the comment must not make the line overflow.
    std::string path = "C:\\" + std::string(256, 'p');
    std::snprintf(cvf_file, sizeof cvf_file, "%s", path.c_str());
    std::string wpc = "D:\\" + std::string(252, 'w');
    std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "%s", wpc.c_str());
    const std::string text = written();
    run_control_reset();
    EXPECT_EQ(read_block(text), 0) << log.text();
    EXPECT_EQ(std::string(cvf_file), path);
    EXPECT_EQ(std::string(wpc_settings.wpc_path), wpc);
}

TEST_F(RunControlTest, NoWpcFileClearsFlag31AsItIsWritten) {
    run_control.flags[31] = 1;
    EXPECT_EQ(lines_of(written())[L_FLAGS_B - 1], " 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(run_control.flags[31], 0);

    std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "site.wpc");
    run_control.flags[31] = 1;
    EXPECT_EQ(lines_of(written())[L_FLAGS_B - 1], " 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1");
    EXPECT_EQ(run_control.flags[31], 1);
}

TEST_F(RunControlTest, MalformedBlocksReportErrorsAndKeepSettingsInRange) {
    struct Case {
        int line;
        std::vector<std::string> replacement;
        const char* message;
        std::function<bool()> kept;  // the setting concerned did not take the bad value
    };
    const std::string long_path(300, 'x');
    const std::string long_desc(71, 'd');
    const std::vector<Case> cases = {
        {L_END, {"-998"}, "PRJ read error; see LOG file", [] { return true; }},
        {L_END, {}, "PRJ read error; see LOG file", [] { return true; }},
        {L_GRID,
         {"     0   66  0  0 293.150 0    0.00 10.00 0 0.600 0.280"},
         "Invalid grid size, run control: 0 x 66",
         [] { return prj_grid_rows == 58 && prj_grid_cols == 66; }},
        {L_GRID,
         {"    -5   66  0  0 293.150 0    0.00 10.00 0 0.600 0.280"},
         "Invalid grid size, run control: -5 x 66",
         [] { return prj_grid_rows == 58; }},
        {L_GRID,
         {" 32767 32767  0  0 293.150 0    0.00 10.00 0 0.600 0.280"},
         "Invalid grid size, run control: 32767 x 32767",
         [] { return prj_grid_rows == 58; }},
        {L_GRID,
         {"    58   66  2  0 293.150 0    0.00 10.00 0 0.600 0.280"},
         "Invalid unit system number, run control: 2",
         [] { return default_units == 0; }},
        {L_GRID,
         {"    58   66  0  9 293.150 0    0.00 10.00 0 0.600 0.280"},
         "Invalid flow unit number, run control: 9",
         [] { return default_flow_units == 0; }},
        {L_GRID,
         {"    58   66  0  0 286.040 0    0.00 10.00 0 0.600 0.280"},
         "Invalid default temperature, run control: 286.04",
         [] { return default_temperature == 293.15f; }},
        {L_GRID,
         {"    58   66  0  0 306.260 0    0.00 10.00 0 0.600 0.280"},
         "Invalid default temperature, run control: 306.26",
         [] { return default_temperature == 293.15f; }},
        {L_GRID,
         {"    58   66  0  0 -1e+30 0    0.00 10.00 0 0.600 0.280"},
         "Invalid default temperature, run control: -1e+30",
         [] { return default_temperature == 293.15f; }},
        {L_GRID,
         {"    58   66  0  0 293.150 4    0.00 10.00 0 0.600 0.280"},
         "Invalid temperature unit number, run control: 4",
         [] { return temperature_unit == 0; }},
        {L_GRID,
         {"    58   66  0  0 293.150 0    0.00 10.00 -1 0.600 0.280"},
         "Invalid wall height unit number, run control: -1",
         [] { return wind_ref_height_unit == 0; }},
        {L_STEADY,
         {"293.150 101325.0  0.000   0.0 0.000 13 2 0 0 1"},
         "Invalid steady weather day type number, run control: 13",
         [] { return steady_weather.day_type == 1; }},
        {L_WIND,
         {"293.150 101325.0  1.000 270.0 0.000 0 2 0 0 1"},
         "Invalid wind pressure test day type number, run control: 0",
         [] { return wind_display_weather.day_type == 1; }},
        {L_STEADY,
         {"293.150 101325.0  0.000   0.0 0.000 1 4 0 0 1"},
         "Invalid steady weather Ta unit number, run control: 4",
         [] { return steady_weather.unit_Ta == 2; }},
        {L_STEADY,
         {"293.150 101325.0  0.000   0.0 0.000 1 2 7 0 1"},
         "Invalid steady weather Pb unit number, run control: 7",
         [] { return steady_weather.unit_Pb == 0; }},
        {L_WIND,
         {"293.150 101325.0  1.000 270.0 0.000 1 2 0 7 1"},
         "Invalid wind pressure test Ws unit number, run control: 7",
         [] { return wind_display_weather.unit_Ws == 0; }},
        {L_WIND,
         {"293.150 101325.0  1.000 270.0 0.000 1 2 0 0 2"},
         "Invalid wind pressure test Wd unit number, run control: 2",
         [] { return wind_display_weather.unit_Wd == 1; }},
        {L_WPC_REF,
         {"   0.000   0.000   0.000   0.00 7"},
         "Invalid WPC length unit number, run control: 7",
         [] { return wpc_settings.unit == 0; }},
        {L_LOCATION,
         {" 40.00  -90.00  -6.00     0 283.15 4 0"},
         "Invalid ground temperature unit number, run control: 4",
         [] { return site_location.unit_Tgrnd == 2; }},
        {L_LOCATION,
         {" 40.00  -90.00  -6.00     0 283.15 2 7"},
         "Invalid altitude unit number, run control: 7",
         [] { return site_location.unit_altd == 0; }},
        {L_AIRFLOW,
         {"     0      1     30   1e-05   1e-06    0.75  -1 50.00   0"},
         "Invalid uac unit number, run control: -1",
         [] { return run_control.uac == 0; }},
        {L_AIRFLOW,
         {"     0      1     30   1e-05   1e-06    0.75   0 50.00  -2"},
         "Invalid uPb unit number, run control: -2",
         [] { return run_control.uPb == 0; }},
        {L_CYCLIC,
         {"    0             30  1.00e-04  1.00e-15 1.250        -1 ! (cyclic)"},
         "Invalid cyclic ucc unit number, run control: -1",
         [] { return run_control.cyclic_ucc == 0; }},
        {L_NONTRACE,
         {"          0   1  100  1.00e-06  1.00e-15 1.100 1.000  -3 ! (non-trace)"},
         "Invalid non-trace ucc unit number, run control: -3",
         [] { return run_control.nontrace_ucc == 0; }},
        {L_ONE_D,
         {"     0       1       0    0.100     0    7"},
         "Invalid udx unit number, run control: 7",
         [] { return run_control.udx == 0; }},
        {L_RVALS_COUNT,
         {"30000 ! rvals:"},
         "Invalid rvals count, run control: 30000",
         [] { return run_control.rvals_count == 2 && run_control.rvals[1] == 9.8055f; }},
        {L_RVALS, {"1.2041 oops "}, "Bad float value: oops", [] { return true; }},
        {L_WEATHER,
         {long_path + " ! weather file"},
         "Buffer overflow: ",
         [] { return !std::strcmp(weather_file, "null"); }},
        {L_WPC,
         {std::string(256, 'w') + " ! WPC file"},
         "Buffer overflow: ",
         [] { return !std::strcmp(wpc_settings.wpc_path, "null"); }},
        {L_WPC_DESC, {long_desc}, "Buffer overflow: ", [] { return true; }},
        {L_DATES,
         {"  Jan01 00:00:00  Jan01 00:00:00  Jan01 25:00:00  00:05:00 01:00:00 01:00:00"},
         "25:00:00 is not a valid time",
         [] { return true; }},
    };
    for (bool stream : {false, true}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(stream ? "streamed, " : "memory, ") + c.message);
            run_control_reset();
            model_defaults_reset();
            LogCapture case_log;
            EXPECT_GT(read_block(with_line(c.line, c.replacement), stream), 0);
            EXPECT_NE(case_log.text().find(c.message), std::string::npos) << case_log.text();
            EXPECT_TRUE(c.kept());
        }
    }
}

// The default temperature's range takes both of its ends, as they are written.
TEST_F(RunControlTest, DefaultTemperatureRangeEndsAreRead) {
    for (float t : {default_temperature_min, default_temperature_max}) {
        SCOPED_TRACE(t);
        model_defaults_reset();
        default_temperature = t;
        const std::string text = written();
        model_defaults_reset();
        EXPECT_EQ(read_block(text), 0) << log.text();
        EXPECT_EQ(default_temperature, t);
    }
}

TEST_F(RunControlTest, BadNumberIsReportedAndTheReadGoesOnToTheEnd) {
    // A bad airflow value reads as 0; the lines after it are still read.
    auto lines = lines_of(DEFAULT_BLOCK);
    lines[L_AIRFLOW - 1] = "     0      1     3x   1e-05   1e-06    0.75   0 50.00   0";
    lines[L_VALS - 1] = "   1    1    1";
    EXPECT_EQ(read_block(join(lines)), 1);
    const std::string text = log.text();
    EXPECT_NE(text.find("Bad short integer: 3x"), std::string::npos);
    EXPECT_EQ(text.find("PRJ read error"), std::string::npos);
    EXPECT_EQ(run_control.afmaxi, 0);
    EXPECT_EQ(run_control.valC, 1);
}

TEST_F(RunControlTest, ReadReplacesTheReferenceArray) {
    int32_t held = heap_allocated - heap_freed;
    auto lines = lines_of(DEFAULT_BLOCK);
    lines[L_RVALS_COUNT - 1] = "4 ! rvals:";
    lines[L_RVALS - 1] = "1 2 3 4";
    EXPECT_EQ(read_block(join(lines)), 0) << log.text();
    // rvals went from 2 to 4 floats; nothing else stays allocated after the read.
    EXPECT_EQ(heap_allocated - heap_freed, held + (int32_t)(2 * sizeof(float)));
    ASSERT_EQ(run_control.rvals_count, 4);
    EXPECT_FLOAT_EQ(run_control.rvals[3], 4.0f);
    EXPECT_EQ(lines_of(written())[L_RVALS - 1], "1 2 3 4 ");
}

}  // namespace
