// What the weather, WPC, EWC, PLD and values readers refuse, each a small file in one table
// (reader, input, message); the converter's refusals (its own inputs as output, dates that run
// backwards, an EWC file that does not cover them) and its WPC file written through a scratch
// file; and solver runs whose weather or WPC file does not cover the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FifoPath.h"
#include "TestSupport.h"
#include "WriteFailure.h"
#include "converter/WpcConvert.h"
#include "core/Disk.h"
#include "core/Error.h"
#include "core/ValuesData.h"
#include "project/PrjWorld.h"
#include "results/SimFormat.h"
#include "schedules/WeatherFiles.h"
#include "solver/Solver.h"
#include "solver/SolverProgress.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

const std::string WEATHER =
    "WeatherFile VorodiD 2.0\ndescription\n1/1 1/2\n1/1 1 0 0 0\n1/2 2 0 0 0\n"
    "1/1 00:00:00 273.15 101325 2 270 0 0 0 0 0 0\n"
    "1/1 43200 283.15 100000 4 90 0 0 0 0 0 0\n"
    "1/2 24:00:00 293.15 101000 0 180 0 0 0 0 0 0\n";

const std::string WPC =
    "WPCfile VorodiD 2.4\nsmall file\n2 1 1 7\n3/1 3/1\nCO2\n"
    "1 1.0 2.0 10.0 0\n2 3.0 4.0 0.0 0\n"
    "3/1 12:00:00 101325 1.2\n 101300 101330\n 0.0004 0.0005\n"
    "3/1 24:00:00 101325 1.2\n 101325 101325\n 0.0004 0.0005\n";

const std::string EWC =
    "EWCfile VorodiD 1.0\nsite data\n1 CO2\n"
    "1/1 00:00:00 4 0 293.15 101325 0.0006\n"
    "1/1 12:00:00 2 90 283.15 100000 0.0007\n";

// A .pld file for the EWC and WPC paths, dated start to end.
std::string pld_text(const std::string& ewc, const std::string& wpc, const char* start = "1/1",
                     const char* end = "1/1") {
    return ewc + " ! EWC file\n" + wpc +
           " ! WPC file\nconverted\n!  Xref    Xref    Yref   angle\n"
           "  0.000   0.000   0.000   0.00\n   0.0000    0.0000 ! no latitude/longitude\n"
           "!  Xmin    Xmax    Ymin    Ymax    Zmin    Zmax\n  0.000  20.000   0.000  10.000   1.000   1.000\n"
           "!step  shift   start  end\n    0 00:00:00   " +
           start + "   " + end +
           "\n 1 1 0.01 ! pressures flag, # species, mapping tolerence\n"
           "! species name m.wt\nCO2 44.00\n 2 0.01 ! number of flow paths and mapping tolerance\n"
           "! id#    X       Y       Z\n   1  10.000  10.000   1.000\n   2  10.000   0.000   1.000\n-999\n";
}

struct FileFaults : ::testing::Test {
    TempDir dir;
    LogCapture log;
    std::string write(const std::string& name, const std::string& text) {
        write_text_file(dir.file(name), text);
        return dir.file(name);
    }
};

// One reader on a file: the text it reported (log or converter messages) and whether it took it.
struct Reading {
    bool taken;
    std::string said;
};

TEST_F(FileFaults, EveryReaderRefusesItsFaultsNamingThem) {
    auto weather = [&](const std::string& path) {
        WeatherFileData d;
        return weather_file_parse(path, &d) == 0;
    };
    auto wpc = [&](const std::string& path) {
        WpcFileData d;
        return wpc_file_parse(path, 3, &d) == 0;
    };
    auto values = [&](const std::string& path) {
        ValuesData d;
        return values_data_read(path.c_str(), "CVF", 3, &d, nullptr) == 0;
    };
    std::string said;
    auto ewc = [&](const std::string& path) {
        return wpc_convert(write("e.pld", pld_text(path, dir.file("e.wpc"))), &said) == 0;
    };
    auto pld = [&](const std::string& path) { return wpc_convert(path, &said) == 0; };
    const std::string good_pld = pld_text(dir.file("site.ewc"), dir.file("out.wpc"));
    write("site.ewc", EWC);
    const std::string values_ok =
        "ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/3\n1\nT\n1/1 00:00:00 1\n1/3 00:00:00 2\n1/3 24:00:00 3\n";

    struct Case {
        const char* what;
        std::function<bool(const std::string&)> read;
        std::string text;
        const char* message;  // nullptr: read
    } cases[] = {
        {"weather: good", weather, WEATHER, nullptr},
        {"weather: NUL in a number", weather, replaced(WEATHER, "283.15", "28\0 3.15"s), "NUL character in line 7 of "},
        {"WPC: good", wpc, WPC, nullptr},
        {"WPC: an end date before the start, over the year's end", wpc, replaced(WPC, "3/1 3/1", "3/2 3/1"), nullptr},
        {"WPC: a date that does not read", wpc, replaced(WPC, "3/1 3/1", "3/1 2/29"), "Error in WPC file date value"},
        {"WPC: a record outside its dates", wpc, replaced(WPC, "3/1 12:00:00", "2/28 12:00:00"),
         "WPC file record outside its dates: 2/28"},
        {"WPC: records out of order", wpc,
         replaced(WPC, "3/1 24:00:00", "3/1 06:00:00 101325 1.2\n 1 1\n 0 0\n3/1 24:00:00"),
         "WPC file records out of order: 3/1 06:00:00"},
        {"WPC: NUL in a species name", wpc, replaced(WPC, "CO2", "C\0O2"s), "NUL character in line 5 of "},
        {"WPC: more locations than the file holds", wpc, replaced(WPC, "2 1 1 7", "1000000 1 1 7"),
         "WPC file shorter than its counts declare: "},
        {"values: good", values, values_ok, nullptr},
        {"values: records out of order", values, replaced(values_ok, "1/3 00:00:00 2", "1/2 00:00:00 2\n1/1 12:00:00 4"),
         "Values file records out of time order at 1/1 12:00:00"},
        {"values: NUL in a name", values, replaced(values_ok, "\nT\n", "\nT\0\n"s), "NUL character in line 5 of "},
        {"EWC: good", ewc, EWC, nullptr},
        {"EWC: NUL in a value", ewc, replaced(EWC, "0.0007", "0.0\0007"s), "NUL character in line 5 of "},
        {"PLD: good", pld, good_pld, nullptr},
        {"PLD: NUL in a coordinate", pld, replaced(good_pld, "  20.000", "  2\0.000"s), "NUL character in line 8 of "},
        {"PLD: start after end", pld, pld_text(dir.file("site.ewc"), dir.file("out.wpc"), "1/2", "1/1"),
         "the start date 1/2 of the PLD file comes after its end date 1/1"},
        {"PLD: dates the EWC file does not cover", pld, pld_text(dir.file("site.ewc"), dir.file("out.wpc"), "1/1", "12/31"),
         "does not cover the dates 1/1 to 12/31 of the PLD file"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = log.text().size();
        said.clear();
        const std::string path = write("input" + std::to_string(++serial), c.text);
        EXPECT_EQ(c.read(path), c.message == nullptr) << log.text().substr(mark) << said;
        if (c.message)
            EXPECT_NE((log.text().substr(mark) + said).find(c.message), std::string::npos)
                << log.text().substr(mark) << said;
    }
}

// A file of a million declared locations and a thousand species per location is refused from
// its length, before any table of that size is taken.
TEST_F(FileFaults, WpcSizesAreCheckedAgainstTheFileBeforeTheyAreTaken) {
    std::string text = "WPCfile VorodiD 2.4\nbig\n100000 1000 1 0\n1/1 1/1\n";
    for (int i = 0; i < 1000; i++) text += "s" + std::to_string(i) + "\n";
    for (int i = 1; i <= 100000; i++) text += std::to_string(i) + " 0 0 0 0\n";
    text += "1/1 00:00:00 101325 1.2\n 0 0 0\n";
    WpcFileData d;
    EXPECT_EQ(wpc_file_parse(write("big.wpc", text), 3, &d), -1);
    EXPECT_NE(log.text().find("WPC file shorter than its counts declare: "), std::string::npos) << log.text();
    EXPECT_TRUE(d.records.empty());
}

// The converter never writes over the files it reads, whatever name or link leads to them.
TEST_F(FileFaults, ConverterRefusesToWriteOverItsOwnInputs) {
    const std::string ewc = write("site.ewc", EWC);
    const std::string pld = dir.file("p.pld");
    // Links where the file system makes them (not every one under Wine does).
    std::error_code hard, soft;
    fs::create_hard_link(ewc, dir.file("hard.wpc"), hard);
    fs::create_symlink(ewc, dir.file("soft.wpc"), soft);
    fs::create_directories(dir.file("sub"));
    struct Case {
        const char* what;
        std::string wpc;
        const char* message;
        bool made;
    } cases[] = {
        {"the PLD file", pld, "is the converter's PLD file", true},
        {"the EWC file", ewc, "is the converter's EWC file", true},
        {"the EWC file by another spelling", dir.file("sub") + "/../site.ewc", "is the converter's EWC file", true},
        {"a hard link to the EWC file", dir.file("hard.wpc"), "is the converter's EWC file", !hard},
        {"a symbolic link to the EWC file", dir.file("soft.wpc"), "is the converter's EWC file", !soft},
        {"no name", "null", "names no WPC file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.made) continue;
        const std::string text = pld_text(ewc, c.wpc);
        write_text_file(pld, text);
        std::string said;
        EXPECT_EQ(wpc_convert(pld, &said), 4);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_EQ(read_text_file(pld), text);
        EXPECT_EQ(read_text_file(ewc), EWC);
    }
}

// A disk that fills while the WPC file is written leaves the old WPC file whole, and no scratch.
TEST_F(FileFaults, ConverterWritesItsWpcFileThroughAScratchFile) {
    const std::string ewc = write("site.ewc", EWC), wpc = write("out.wpc", WPC);
    const std::string pld = write("p.pld", pld_text(ewc, wpc));
    std::string said;
    {
        WritesFail full;
        EXPECT_EQ(wpc_convert(pld, &said), 4);
    }
    EXPECT_NE(said.find("failed writing the WPC file " + wpc), std::string::npos) << said;
    EXPECT_EQ(read_text_file(wpc), WPC);
    EXPECT_FALSE(fs::exists(wpc + ".tmp"));
    said.clear();
    ASSERT_EQ(wpc_convert(pld, &said), 0) << said;
    WpcFileData d;
    ASSERT_EQ(wpc_file_parse(wpc, 3, &d), 0) << log.text();
    // From 00:00 of the start date to 24:00 of the end date.
    ASSERT_EQ(d.records.size(), 3u);
    EXPECT_EQ(d.records.front().time, 0);
    EXPECT_EQ(d.records.back().time, 86400);
}

// A link (to a file outside the folder, or leading nowhere) or a FIFO at the WPC file's scratch
// name: under Wine too (where the system's removal of a Unix link takes its file) it is never
// removed, opened nor written through; the conversion is refused naming it and what it is, and
// the earlier WPC file stays.
TEST_F(FileFaults, AnEntryAtTheWpcFilesScratchNameIsNamedAndKept) {
    const std::string ewc = write("site.ewc", EWC), wpc = write("out.wpc", WPC);
    const std::string pld = write("p.pld", pld_text(ewc, wpc));
    TempDir outside;
    const std::string victim = outside.file("victim"), nowhere = outside.file("nowhere");
    enum Make { LINK, DANGLING, FIFO };
    const char* const made_said[] = {"a link", "a link", "a FIFO"};
    for (Make make : {LINK, DANGLING, FIFO}) {
        SCOPED_TRACE(std::string(made_said[make]) + (make == DANGLING ? " leading nowhere" : ""));
        write_text_file(victim, "outside\n");
        const std::string at = wpc + ".tmp";
        ASSERT_TRUE(make == FIFO ? fifo_make(at) : symlink_make(make == LINK ? victim : nowhere, at));
        std::string said;
        EXPECT_EQ(wpc_convert(pld, &said), 4);
        EXPECT_NE(said.find("cannot write the WPC file " + wpc + " (" + at + ": " + made_said[make] +
                            " stands there)\n"),
                  std::string::npos)
            << said;
        EXPECT_EQ(disk_kind_here(at.c_str()), make == FIFO ? DISK_FIFO : DISK_LINK);
        EXPECT_EQ(read_text_file(victim), "outside\n");
        EXPECT_EQ(disk_kind_here(nowhere.c_str()), DISK_NONE);
        EXPECT_EQ(read_text_file(wpc), WPC);
        fifo_remove(at);
    }
}

// The two-room run of two days (WeatherFiles_test) under weather that does not reach its end, or
// with dates the file does not hold, ends with a line naming the file and the instant.
struct UncoveredRun : ProjectWorld {
    std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
    std::string log_text;
    int run(const std::string& prj_name, const std::string& prj, const std::string& file_name,
            const std::string& file) {
        write_text_file(dir.file(file_name), file);
        write_text_file(dir.file(prj_name), prj);
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(dir.file(prj_name).c_str(), f);
        std::fclose(f);
        log_text = read_text_file(dir.file("run.log"));
        return code;
    }
};

TEST_F(UncoveredRun, WeatherFilesThatDoNotCoverTheRunAreRefused) {
    const std::string weather = read_text_file(fixtures + "twodays.wth");
    std::string prj = read_text_file(fixtures + "twozone.prj");
    prj = replaced(prj, "twodays.wth", dir.file("w.wth"));
    std::string one_day = replaced(weather, "1/1 1/2 ! first and last day", "1/1 1/1");
    one_day = replaced(one_day, "1/2 2 0 0 0.0\n", "");
    one_day = one_day.substr(0, one_day.find("1/2 00:00:00")) + "1/1 24:00:00 263.15 102000 6.0 0 0.001 0 0 0 0 0\n";
    struct Case {
        const char* what;
        std::string prj, weather;
        const char* line;
    } cases[] = {
        {"covered", prj, weather, nullptr},
        {"a file shorter than the run", prj, one_day,
         "does not cover the instant on day 2 at 3600 s"},  // the first calculation step beyond it
        {"a run outside the file's dates", replaced(prj, "Jan01 00:00:00  Jan02 24:00:00", "Jan05 00:00:00  Jan06 24:00:00"),
         weather, "does not cover the instant on day 5 at 0 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir.file("twozone.sim"));
        const int code = run("twozone.prj", c.prj, "w.wth", c.weather);
        if (!c.line) {
            EXPECT_EQ(code, 0) << log_text;
            continue;
        }
        EXPECT_EQ(code, 2);
        EXPECT_NE(log_text.find("error: the weather file " + dir.file("w.wth") + " " + c.line), std::string::npos)
            << log_text;
        EXPECT_FALSE(fs::exists(dir.file("twozone.sim")));
    }
}

TEST_F(UncoveredRun, WpcFilesThatDoNotCoverTheRunAreRefused) {
    const std::string wpc = read_text_file(fixtures + "onezone.wpc");
    const std::string prj = replaced(read_text_file(fixtures + "onezone_wpc.prj"), "onezone.wpc", dir.file("o.wpc"));
    // The steady run at 06:00 of 1/1 before the file's first record at 12:00.
    const std::string late = wpc.substr(0, wpc.find("1/1 00:00:00")) + wpc.substr(wpc.find("1/1 12:00:00"));
    ASSERT_EQ(run("onezone.prj", prj, "o.wpc", wpc), 0) << log_text;
    EXPECT_EQ(run("onezone.prj", prj, "o.wpc", late), 2);
    EXPECT_NE(log_text.find("error: the WPC file " + dir.file("o.wpc") + " does not cover the instant on day 1 at 21600 s"),
              std::string::npos)
        << log_text;
}

// The bytes of a day's steps and maxima in a results file, each step's day number left out.
std::string day_bytes(const std::string& sim_path, int32_t day) {
    const std::string sim = read_text_file(sim_path);
    SimHeader h{};
    if (sim.size() < sizeof h) return "";
    std::memcpy(&h, sim.data(), sizeof h);
    const SimLayout l = sim_layout(h);
    const size_t start = (size_t)(l.data_start + sim_day_offset_of(h, l, day));
    const size_t steps = (size_t)sim_day_last_step(h, day) + 2;
    if (start + steps * (size_t)l.step > sim.size()) return "";
    std::string out;
    for (size_t k = 0; k < steps; k++) out += sim.substr(start + k * (size_t)l.step + 2, (size_t)l.step - 2);
    return out;
}

const char* const TWO_DAYS = "Jan01 00:00:00  Jan02 24:00:00";

// A file whose days run over the year's end serves a run over it: the two-room run of 12/31 and
// 1/1 under the two days' weather dated 12/31 and 1/1 writes what the run of 1/1 and 1/2 writes
// under them as they are; the one-room steady run at 1/1 06:00 takes the same outdoor values from
// a WPC file of 12/31 to 1/1 as from the file of 1/1 alone.
TEST_F(UncoveredRun, FilesOverTheYearsEndServeRunsOverIt) {
    const std::string weather = read_text_file(fixtures + "twodays.wth");
    const std::string prj = replaced(read_text_file(fixtures + "twozone.prj"), "twodays.wth", dir.file("w.wth"));
    ASSERT_EQ(run("twozone.prj", prj, "w.wth", weather), 0) << log_text;
    const std::string day1 = day_bytes(dir.file("twozone.sim"), 1), day2 = day_bytes(dir.file("twozone.sim"), 2);
    ASSERT_FALSE(day1.empty());
    std::string wrapped = replaced(weather, "1/1 1/2 ! first", "12/31 1/1 ! first");
    wrapped = replaced(replaced(wrapped, "\n1/1 1 0 0", "\n12/31 1 0 0"), "\n1/2 2 0 0", "\n1/1 2 0 0");
    wrapped = replaced(replaced(wrapped, "\n1/1 00:00:00", "\n12/31 00:00:00"), "\n1/1 12:00:00", "\n12/31 12:00:00");
    wrapped = replaced(replaced(wrapped, "\n1/2 00:00:00", "\n1/1 00:00:00"), "\n1/2 86400", "\n1/1 86400");
    ASSERT_EQ(run("twozone.prj", replaced(prj, TWO_DAYS, "Dec31 00:00:00  Jan01 24:00:00"), "w.wth", wrapped), 0)
        << log_text;
    EXPECT_EQ(day_bytes(dir.file("twozone.sim"), 365), day1);
    EXPECT_EQ(day_bytes(dir.file("twozone.sim"), 1), day2);

    const std::string wpc = read_text_file(fixtures + "onezone.wpc");
    const std::string one = replaced(read_text_file(fixtures + "onezone_wpc.prj"), "onezone.wpc", dir.file("o.wpc"));
    ASSERT_EQ(run("onezone.prj", one, "o.wpc", wpc), 0) << log_text;
    const std::string alone = read_text_file(dir.file("onezone.sim"));
    ASSERT_FALSE(alone.empty());
    const std::string over = replaced(replaced(wpc, "\n1/1 1/1", "\n12/31 1/1"), "\n1/1 00:00:00 101325 1.2",
                                      "\n12/31 00:00:00 101325 1.2\n 0.0001 0.0001 0.0001\n1/1 00:00:00 101325 1.2");
    ASSERT_EQ(run("onezone.prj", one, "o.wpc", over), 0) << log_text;
    EXPECT_EQ(read_text_file(dir.file("onezone.sim")), alone);
}

// A weather or WPC file the solver cannot read ends the run with the reader's own fault and the
// record where it lies.
TEST_F(UncoveredRun, UnreadableFilesAreRefusedWithTheReadersReason) {
    const std::string weather = read_text_file(fixtures + "twodays.wth");
    const std::string prj = replaced(read_text_file(fixtures + "twozone.prj"), "twodays.wth", dir.file("w.wth"));
    EXPECT_EQ(run("twozone.prj", prj, "w.wth", replaced(weather, "1/2 86400", "1/2 86399")), 2);
    EXPECT_NE(log_text.find("error: bad weather file " + dir.file("w.wth") +
                            ": Weather file ends before its last record: 1/2 24:00:00 (after the record of 1/2 23:59:59)"),
              std::string::npos)
        << log_text;
    EXPECT_FALSE(fs::exists(dir.file("twozone.sim")));
    const std::string wpc = read_text_file(fixtures + "onezone.wpc");
    const std::string one = replaced(read_text_file(fixtures + "onezone_wpc.prj"), "onezone.wpc", dir.file("o.wpc"));
    EXPECT_EQ(run("onezone.prj", one, "o.wpc", replaced(wpc, "1/1 12:00:00", "2/29 12:00:00")), 2);
    EXPECT_NE(log_text.find("error: bad WPC file " + dir.file("o.wpc") +
                            ": Error in WPC file date value: 2/29 12:00:00 (after the record of 1/1 00:00:00)"),
              std::string::npos)
        << log_text;
}

// Files that do not cover the whole run are refused before its first step: a year's run under two
// days of weather, and a run from 0:00 under a WPC file whose first record comes later that day.
TEST_F(UncoveredRun, RunsTheFilesDoNotCoverAreRefusedBeforeTheirFirstStep) {
    const std::string weather = read_text_file(fixtures + "twodays.wth");
    const std::string prj = replaced(read_text_file(fixtures + "twozone.prj"), "twodays.wth", dir.file("w.wth"));
    const std::string wpc = read_text_file(fixtures + "onezone.wpc");
    std::string one = replaced(read_text_file(fixtures + "onezone_wpc.prj"), "onezone.wpc", dir.file("o.wpc"));
    one = replaced(one, "    1             30  1.00e-04", "    2             30  1.00e-04");
    const std::string late = replaced(wpc, "1/1 00:00:00", "1/1 03:00:00");
    struct Case {
        const char* what;
        std::string prj_name, prj, file_name, file;
        const char* error;
    } cases[] = {
        {"a year under two days of weather", "twozone.prj", replaced(prj, TWO_DAYS, "Jan01 00:00:00  Dec31 24:00:00"),
         "w.wth", weather, "error: the weather file %s does not cover the instant on day 3 at 3600 s"},
        {"a run over the year's end under weather that does not reach it", "twozone.prj",
         replaced(prj, TWO_DAYS, "Dec31 00:00:00  Jan01 24:00:00"), "w.wth", weather,
         "error: the weather file %s does not cover the instant on day 365 at 0 s"},
        {"the first WPC record at 03:00", "onezone.prj", one, "o.wpc", late,
         "error: the WPC file %s does not cover the instant on day 1 at 0 s"},
        {"the first WPC record a second after 0:00", "onezone.prj", one, "o.wpc",
         replaced(wpc, "1/1 00:00:00", "1/1 00:00:01"), "error: the WPC file %s does not cover the instant on day 1 at 0 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        solver_progress_reset();
        EXPECT_EQ(run(c.prj_name, c.prj, c.file_name, c.file), 2);
        std::string error = c.error;
        error.replace(error.find("%s"), 2, dir.file(c.file_name));
        EXPECT_NE(log_text.find(error), std::string::npos) << log_text;
        EXPECT_EQ(solver_progress_view().day, 0) << "a step was taken";
    }
    // From 0:00 with the record at 0:00 the run goes through.
    EXPECT_EQ(run("onezone.prj", one, "o.wpc", wpc), 0) << log_text;
}

}  // namespace
