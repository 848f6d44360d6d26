// Library files of the six kinds: read, written back and read again; headers of other versions
// and forms; exposure limits; schedule nodes of a controls library; refused writes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "FifoPath.h"
#include "TestSupport.h"
#include "WriteFailure.h"
#include "shell/Startup.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Heap.h"
#include "core/Reader.h"
#include "elements/FlowElement.h"
#include "library/LibConvert.h"
#include "library/Library.h"
#include "library/LibraryFixtures.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "project/SchedSections.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

class LibraryTest : public ::testing::Test {
protected:
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    void SetUp() override {
        reader_reset();
        library_lists_start();
        library_mode = 0;
        std::snprintf(library_backup_path, sizeof library_backup_path, "%s", dir.file("LIBRARY.BKP").c_str());
    }
    void TearDown() override {
        reader_reset();
        library_lists_free();
        library_convert_install();
    }
    // Reads the file; path and description come back in the members.
    int read(const std::string& file, int kind) {
        std::snprintf(path, sizeof path, "%s", file.c_str());
        return library_file_read(path, description, kind);
    }
    char path[LIBRARY_PATH_SIZE] = "";
    char description[LIBRARY_DESC_SIZE] = "";
};

struct KindCase {
    const char* file;
    int kind;
    const char* description;
    int entries;  // entries of the kind's main list
};

int main_list_length(int kind) {
    switch (kind) {
        case 0:
            return list_length(species_lib_list);
        case 1:
            return list_length(week_schedule_lib_list);
        case 2:
            return list_length(wind_profile_lib_list);
        case 3:
            return list_length(afe_lib_list);
        case 4:
            return list_length(dfe_lib_list);
        default:
            return list_length(super_element_lib_list);
    }
}

TEST_F(LibraryTest, EveryKindReadsAndWritesBackTheSameText) {
    const KindCase cases[] = {
        {"office.lb0", 0, "Contaminants of the office rooms", 4},
        {"office.lb1", 1, "Office schedules", 2},
        {"walls.lb2", 2, "Walls and roofs", 2},
        {"openings.lb3", 3, "Every airflow model", 28},
        {"ducts.lb4", 4, "Every duct model", 13},
        {"office.lb5", 5, "Controls of the office", 3},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.file);
        library_lists_start();
        ASSERT_EQ(read(fixture_path(c.file), c.kind), 1) << log.text();
        EXPECT_STREQ(description, c.description);
        EXPECT_STREQ(path, fixture_path(c.file).c_str());
        EXPECT_EQ(main_list_length(c.kind), c.entries);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);

        std::string out = dir.file(std::string("copy_") + c.file);
        ASSERT_EQ(library_file_write(out.c_str(), description, c.kind), 1);
        std::string written = read_text_file(out);
        std::string expected = read_text_file(fixture_path(c.file));
        // The schedule node of the controls library keeps no schedule.
        if (c.kind == 5)
            expected.replace(expected.find("Scheduled value\n 2\n"), 19, "Scheduled value\n 0\n");
        EXPECT_EQ(written, expected);

        // What was written reads again into the same lists.
        library_lists_start();
        ASSERT_EQ(read(out, c.kind), 1);
        EXPECT_EQ(main_list_length(c.kind), c.entries);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);

        // A UTF-8 byte-order mark before the header is passed over: the library reads as without
        // it and is written back without it.
        library_lists_start();
        const std::string marked = dir.file(std::string("marked_") + c.file);
        write_text_file(marked, "\xEF\xBB\xBF" + read_text_file(fixture_path(c.file)));
        ASSERT_EQ(read(marked, c.kind), 1) << log.text();
        EXPECT_STREQ(description, c.description);
        EXPECT_EQ(main_list_length(c.kind), c.entries);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
        ASSERT_EQ(library_file_write(out.c_str(), description, c.kind), 1);
        EXPECT_EQ(read_text_file(out), written);
    }
}

TEST_F(LibraryTest, ContaminantLibraryResolvesItsReferencesWithinTheFile) {
    ASSERT_EQ(read(fixture_path("office.lb0"), 0), 1) << log.text();
    EXPECT_EQ(list_length(filter_element_lib_list), 4);
    EXPECT_EQ(list_length(kinetic_lib_list), 1);
    EXPECT_EQ(list_length(cse_lib_list), 11);
    SourceSinkElement* a = elmt_find_quiet(cse_lib_list, "a_ccf");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->species, elmt_find_quiet(species_lib_list, "CO2"));
    // The project's lists stay as they were.
    EXPECT_EQ(cse_list, nullptr);
    EXPECT_EQ(species_list, nullptr);

    ExposureLimit* x = exposure_limit_lib_list;
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x->name, "co2_8h");
    EXPECT_STREQ(x->description, "Eight hours");
    EXPECT_EQ(x->species, elmt_find_quiet(species_lib_list, "CO2"));
    ASSERT_EQ(x->count, 2);
    EXPECT_EQ(x->points->time, 0);
    EXPECT_FLOAT_EQ(x->points->value, 0.0009f);
    EXPECT_EQ(x->points->next->time, 8 * 3600);
    ASSERT_NE(x->next, nullptr);
    EXPECT_STREQ(x->next->name, "voc_peak");
    EXPECT_STREQ(x->next->description, "");
}

TEST_F(LibraryTest, ExposureLimitsAreRenumberedInNameOrderAndKeepTheirPoints) {
    std::string file = dir.file("limits.lb0");
    write_text_file(
        file,
        "ContaminantLibrary VorodiD 2.4c\nLimits\n0 ! contaminants:\n1 ! species:\n"
        "  1 0 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  0.0000e+00 1000.000 0 0 0 0 0 "
        "CO2\n"
        "Carbon dioxide\n-999\n"
        "2 ! exposure limits:\n1 CO2 3 zeta\nLast by name\n 00:00:00 1\n 3600 2\n 24:00:00 3\n"
        "2 CO2 1 alpha\nFirst by name\n 12:00:00 0.5\n-999\n"
        "0 ! filter elements:\n-999\n0 ! kinetic reactions:\n-999\n0 ! source/sink elements:\n-999\n"
        "* end library.\n");
    ASSERT_EQ(read(file, 0), 1) << log.text();
    std::string out = dir.file("out.lb0");
    ASSERT_EQ(library_file_write(out.c_str(), description, 0), 1);
    std::string text = read_text_file(out);
    EXPECT_NE(text.find("2 ! exposure limits:\n1 CO2 1 alpha\nFirst by name\n 12:00:00 0.5\n"
                        "2 CO2 3 zeta\nLast by name\n 00:00:00 1\n 01:00:00 2\n 24:00:00 3\n-999\n"),
              std::string::npos)
        << text;
}

TEST_F(LibraryTest, BadExposureLimitSectionsFailTheRead) {
    const char* const bodies[][2] = {
        {"1 ! exposure limits:\n2 CO2 0 x\nd\n-999\n", "Xlimit number mis-match: 1: 2 in line 9 of "},
        {"1 ! exposure limits:\n1 CO2 0 x\nd\n", "PRJ read error; call Dravik"},
        {"1 ! exposure limits:\n1 NO2 0 x\nd\n-999\n", "Name not found: NO2"},
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body[1]);
        library_lists_start();
        error_report(ERR_COUNT_RESET, "", 0, "");
        std::string file = dir.file("bad.lb0");
        write_text_file(file,
                        std::string("ContaminantLibrary VorodiD 2.4c\nBad\n0 ! contaminants:\n1 ! species:\n"
                                    "  1 0 0  44.0 0 0 0 2e-05 0 1000 0 0 0 0 0 CO2\nc\n-999\n") +
                            body[0] + "* end library.\n");
        EXPECT_EQ(read(file, 0), 0);
        std::string text = log.text();
        EXPECT_NE(text.find(body[1]), std::string::npos) << text;
        EXPECT_NE(text.find("Failed to read library file: "), std::string::npos);
    }
}

TEST_F(LibraryTest, HeadersOfOtherVersionsAndFormsAreRefusedWithoutReadingOn) {
    struct HeaderCase {
        int kind;
        const char* text;
        const char* said;  // before ", in line 1 of <file>": the header's word at fault
    } cases[] = {
        {0, "ContaminantLibrary VorodiD 3.0\nx\n", "Not a VorodiD 2.4 library: 3.0"},
        {0, "ContaminantLibrary VorodiD 1.0\nx\n", "Not a VorodiD 2.4 library: 1.0"},
        {0, "ContaminantLibrary VorodiD 2.3\nx\n", "Not a VorodiD 2.4 library: 2.3"},
        {1, "ScheduleLibrary VorodiD\nx\n", "Not a VorodiD 2.4 library"},
        {0, "Contaminants of the office\n0 ! species:\n-999\n", "Not a VorodiD 2.4 library: Contaminants"},
        {5, "Controls\n", "Not a VorodiD 2.4 library: Controls"},
        {0, "", "Not a VorodiD 2.4 library"},
        {0, "ContaminantLibrary VorodiD 2.0\nx\n", "Not a VorodiD 2.4 library: 2.0"},
    };
    library_convert_steps[1] = nullptr;  // no step for a 2.0 contaminant library
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.text);
        library_lists_start();
        std::string file = dir.file("header.lb");
        write_text_file(file, c.text);
        EXPECT_EQ(read(file, c.kind), 0);
        std::string text = log.text();
        EXPECT_NE(text.find(std::string(c.said) + ", in line 1 of " + file), std::string::npos) << text;
        EXPECT_STREQ(path, file.c_str());
    }
}

TEST_F(LibraryTest, MissingFileAndKindOutOfRange) {
    EXPECT_EQ(read(dir.file("none.lb1"), 1), 0);
    EXPECT_NE(log.text().find("Could not open file: "), std::string::npos);
    FatalGuard guard;
    EXPECT_THROW(read(fixture_path("office.lb1"), 6), FatalExit);
    EXPECT_THROW(library_file_write(dir.file("x.lb6").c_str(), "", -1), FatalExit);
}

// A library path that names no plain file is refused at once, as a file that does not open.
TEST_F(LibraryTest, AFifoOrAFolderIsRefusedAtOnce) {
    const struct {
        const char* what;
        const char* file;
        bool fifo;  // else a folder
    } cases[] = {{"a FIFO", "fifo.lb1", true}, {"a folder", "folder.lb1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.file(c.file);
        std::unique_ptr<FifoAt> fifo;
        if (c.fifo) {
            fifo = std::make_unique<FifoAt>(file);
            ASSERT_TRUE(fifo->made);
        } else {
            ASSERT_TRUE(std::filesystem::create_directory(file));
        }
        const size_t seen = log.text().size();
        int got = -1;
        EXPECT_FALSE(fifo_waited({file}, [&] { got = read(file, 1); }));
        EXPECT_EQ(got, 0);
        const std::string said = log.text().substr(seen);
        EXPECT_NE(said.find("Could not open file: " + file + "\n"), std::string::npos) << said;
        EXPECT_EQ(list_length(week_schedule_lib_list), 0);
    }
}

TEST_F(LibraryTest, ScheduleLibraryOfVersion20IsReadWithoutConversion) {
    int calls = 0;
    static int* count;
    count = &calls;
    for (auto& step : library_convert_steps) step = [](char*, int) { return ++*count, 1; };
    std::string text = read_text_file(fixture_path("office.lb1"));
    text.replace(0, text.find('\n'), "ScheduleLibrary VorodiD 2.0");
    std::string file = dir.file("old.lb1");
    write_text_file(file, text);
    ASSERT_EQ(read(file, 1), 1) << log.text();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list_length(day_schedule_lib_list), 2);
}

// Stand-in steps: each records its call and writes the next form to the backup copy.
std::string steps_called;
int step_to_21(char* path, int kind) {
    steps_called += "20 ";
    std::string text = read_text_file(path);
    text.replace(0, text.find('\n'), std::string(library_kind_names[kind]) + " VorodiD 2.1");
    write_text_file(library_backup_path, text);
    std::snprintf(path, LIBRARY_PATH_SIZE, "%s", library_backup_path);
    return 0;
}
int step_to_22(char* path, int kind) {
    steps_called += "21 ";
    std::string text = read_text_file(path);
    text.replace(0, text.find('\n'), std::string(library_kind_names[kind]) + " VorodiD 2.4c");
    write_text_file(library_backup_path, text);
    std::snprintf(path, LIBRARY_PATH_SIZE, "%s", library_backup_path);
    return 0;
}
int step_fails(char*, int) {
    steps_called += "fail ";
    return 1;
}

TEST_F(LibraryTest, OlderContaminantLibraryPassesBothStepsAndIsReadFromTheCopy) {
    steps_called.clear();
    library_convert_steps[1] = step_to_21;
    library_convert_steps[2] = step_to_22;
    std::string text = read_text_file(fixture_path("office.lb0"));
    text.replace(0, text.find('\n'), "ContaminantLibrary VorodiD 2.0");
    std::string file = dir.file("old.lb0");
    write_text_file(file, text);
    ASSERT_EQ(read(file, 0), 1) << log.text();
    EXPECT_EQ(steps_called, "20 21 ");
    EXPECT_STREQ(path, library_backup_path);
    EXPECT_EQ(read_text_file(file), text);  // the user's file is left alone
    EXPECT_EQ(list_length(species_lib_list), 4);

    // A failed step ends the read on the user's path.
    library_lists_start();
    steps_called.clear();
    library_convert_steps[0] = step_fails;
    write_text_file(file, "Walls\nno header\n");
    EXPECT_EQ(read(file, 2), 0);
    EXPECT_EQ(steps_called, "fail ");
    EXPECT_STREQ(path, file.c_str());
}

TEST_F(LibraryTest, ScheduleNodesOfAControlsLibraryKeepNoSchedule) {
    // A week-schedule number array left by an earlier read must not be used.
    week_schedule_numbers = vector_new<WeekSchedule*>(1, 2, "WshLst");
    week_schedule_numbers_count = 2;
    WeekSchedule stale{};
    week_schedule_numbers[1] = week_schedule_numbers[2] = &stale;

    ASSERT_EQ(read(fixture_path("office.lb5"), 5), 1) << log.text();
    EXPECT_NE(log.text().find("Week schedule not in library, node 1"), std::string::npos);
    SuperElement* e = elmt_find_quiet(super_element_lib_list, "SE_sched");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->count, 2);
    ControlNode* sch = e->nodes[1];
    EXPECT_EQ(static_cast<ControlScheduleData*>(sch->data)->schedule, nullptr);
    EXPECT_EQ(stale.use_count, 0);
    auto* dls = static_cast<ControlDelayScheduleData*>(e->nodes[2]->data);
    EXPECT_EQ(dls->rising, elmt_find_quiet(day_schedule_lib_list, "always"));
    EXPECT_EQ(dls->falling, elmt_find_quiet(day_schedule_lib_list, "warm"));
    EXPECT_EQ(week_schedule_numbers, nullptr);
}

TEST_F(LibraryTest, EmptyLibrariesWriteEverySectionEmpty) {
    std::string out = dir.file("empty.lb0");
    ASSERT_EQ(library_file_write(out.c_str(), "", 0), 1);
    EXPECT_EQ(read_text_file(out),
              "ContaminantLibrary VorodiD 2.4c\n \n0 ! contaminants:\n0 ! species:\n-999\n"
              "0 ! exposure limits:\n-999\n0 ! filter elements:\n-999\n0 ! kinetic reactions:\n-999\n"
              "0 ! source/sink elements:\n-999\n* end library.\n");
    ASSERT_EQ(read(out, 0), 1) << log.text();
    out = dir.file("empty.lb5");
    ASSERT_EQ(library_file_write(out.c_str(), "Nothing yet", 5), 1);
    ASSERT_EQ(read(out, 5), 1) << log.text();
    EXPECT_STREQ(description, "Nothing yet");
}

TEST_F(LibraryTest, AWriteWithAnErrorOrAFailingDiskLeavesTheOldFile) {
    std::string out = dir.file("kept.lb1");
    write_text_file(out, "old text\n");
    ASSERT_EQ(read(fixture_path("office.lb1"), 1), 1);

    {
        WritesFail fail;
        EXPECT_EQ(library_file_write(out.c_str(), description, 1), 0);
    }
    EXPECT_EQ(read_text_file(out), "old text\n");

    // A week schedule whose day schedule is not in the library cannot be written.
    DaySchedule* day = elmt_find_quiet(day_schedule_lib_list, "warm");
    ASSERT_NE(day, nullptr);
    elmt_remove(&day_schedule_lib_list, &day_schedule_lib_free_list, day);
    error_report(ERR_COUNT_RESET, "", 0, "");
    EXPECT_EQ(library_file_write(out.c_str(), description, 1), 0);
    EXPECT_EQ(read_text_file(out), "old text\n");
    EXPECT_NE(log.text().find("Did not save library file because of errors"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
}

TEST_F(LibraryTest, ALongDescriptionIsCutTo71Characters) {
    std::string long_text(80, 'd');
    std::string out = dir.file("long.lb2");
    ASSERT_EQ(library_file_write(out.c_str(), long_text.c_str(), 2), 1);
    ASSERT_EQ(read(out, 2), 1) << log.text();
    EXPECT_EQ(std::string(description), std::string(71, 'd'));
}

}  // namespace
