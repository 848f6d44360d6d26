// Older library files read through the conversion steps: the form without a header line of
// schedule, profile and element libraries, and contaminant libraries of 2.0 and 2.1.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FifoPath.h"
#include "SwapRace.h"
#include "TestSupport.h"
#include "shell/Startup.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Disk.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "library/LibConvert.h"
#include "library/Library.h"
#include "library/LibraryFixtures.h"
#include "project/Prjinout.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

class LibConvertTest : public LibraryFileWorld {
protected:
    // Reads a copy of the fixture; the user's copy must stay as it was.
    int read_copy(const char* fixture, int kind) {
        std::string file = dir.file(fixture);
        original = read_text_file(fixture_path(fixture));
        write_text_file(file, original);
        user_file = file;
        std::snprintf(path, sizeof path, "%s", file.c_str());
        return library_file_read(path, description, kind);
    }
    std::string original, user_file;
};

TEST_F(LibConvertTest, ScheduleLibraryWithoutHeaderIsConvertedAndRead) {
    ASSERT_EQ(read_copy("old_office.lb1", 1), 1) << log.text();
    EXPECT_STREQ(path, library_backup_path);
    EXPECT_EQ(read_text_file(user_file), original);
    EXPECT_STREQ(description, "Office schedules of old");
    EXPECT_EQ(read_text_file(library_backup_path),
              "ScheduleLibrary VorodiD 2.0\nOffice schedules of old\n"
              "2 ! day-schedules:\n! # npts shap utyp ucnv name\n"
              "  1    2    0    1    0 always\nOn all day\n 00:00:00 1\n 24:00:00 1\n"
              "  2    3    1    1    0 night\nNight only\n 00:00:00 1\n 06:00:00 0\n 24:00:00 0\n-999\n"
              "1 ! week-schedules:\n! # utyp ucnv name\n  1    1    0 plain\nEvery day\n"
              " 1 1 1 1 1 1 1 2 2 2 2 2\n-999\n");
    WeekSchedule* plain = week_schedule_lib_list;
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->days[0], elmt_find_quiet(day_schedule_lib_list, "always"));
    EXPECT_EQ(plain->days[11], elmt_find_quiet(day_schedule_lib_list, "night"));
}

// A schedule library of the form without a header keeps each day schedule's unit category where
// the current version takes it with its unit: a temperature schedule reads as one.
TEST_F(LibConvertTest, OldScheduleLibraryKeepsItsTemperatureSchedules) {
    struct Case {
        const char* line;  // number, points, shape, unit category, unit, name
        const char* value;
        int category;
    };
    const Case cases[] = {
        {"2 3 1 5 0 night", "293.15", UNITS_TEMPERATURE},
        {"2 3 1 5 1 night", "20", UNITS_TEMPERATURE},
        {"2 3 1 1 0 night", "0.5", UNITS_DIMENSIONLESS},
        {"2 3 1 0 0 night", "0.5", UNITS_DIMENSIONLESS},
    };
    const std::string old = read_text_file(fixture_path("old_office.lb1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = old;
        const std::string from = "2 3 1 1 0 night\nNight only\n00:00:00 1\n06:00:00 0\n24:00:00 0\n";
        ASSERT_NE(text.find(from), std::string::npos);
        const std::string v = c.value;
        text.replace(text.find(from), from.size(),
                     std::string(c.line) + "\nNight only\n00:00:00 " + v + "\n06:00:00 " + v + "\n24:00:00 " +
                         v + "\n");
        const std::string file = dir.file("old.lb1");
        write_text_file(file, text);
        std::snprintf(path, sizeof path, "%s", file.c_str());
        library_lists_start();
        error_report(ERR_COUNT_RESET, "", 0, "");
        ASSERT_EQ(library_file_read(path, description, 1), 1) << log.text();
        const DaySchedule* night = elmt_find_quiet(day_schedule_lib_list, "night");
        ASSERT_NE(night, nullptr);
        EXPECT_EQ(night->unit_category, c.category);
        EXPECT_FLOAT_EQ(night->values[0], std::stof(c.value));
    }
}

TEST_F(LibConvertTest, ProfileAndElementLibrariesWithoutHeaderAreConvertedAndRead) {
    ASSERT_EQ(read_copy("old_walls.lb2", 2), 1) << log.text();
    ASSERT_NE(wind_profile_lib_list, nullptr);
    EXPECT_STREQ(wind_profile_lib_list->name, "flat");
    EXPECT_EQ(wind_profile_lib_list->count, 3);
    EXPECT_FLOAT_EQ(wind_profile_lib_list->cp[1], -0.5f);

    library_lists_start();
    ASSERT_EQ(read_copy("old_openings.lb3", 3), 1) << log.text();
    EXPECT_NE(read_text_file(library_backup_path).find("2 ! flow|duct elements:\n1 23 plr_qcn e05qcn\n"),
              std::string::npos);
    EXPECT_NE(elmt_find_quiet(afe_lib_list, "e05qcn"), nullptr);
    EXPECT_NE(elmt_find_quiet(afe_lib_list, "e20cmf"), nullptr);
}

TEST_F(LibConvertTest, ContaminantLibraryOf20PassesBothStepsToTheCurrentForm) {
    ASSERT_EQ(read_copy("old_office.lb0", 0), 1) << log.text();
    EXPECT_STREQ(path, library_backup_path);
    EXPECT_EQ(read_text_file(user_file), original);
    std::string text = read_text_file(library_backup_path);
    EXPECT_EQ(text.substr(0, text.find('\n')), "ContaminantLibrary VorodiD 2.4c");
    EXPECT_NE(text.find("1 cef 1 0.1 100 0 0 carbon\nActivated carbon\n  2\n CO2 0.2\n VOC 0.9\n-999\n"),
              std::string::npos)
        << text;

    Species* voc = elmt_find_quiet(species_lib_list, "VOC");
    ASSERT_NE(voc, nullptr);
    EXPECT_FLOAT_EQ(voc->Dm, 2.0e-5f);
    EXPECT_FLOAT_EQ(voc->decay, 1.0e-5f);
    EXPECT_FLOAT_EQ(voc->molwt, 100.0f);
    FilterElement* carbon = filter_element_lib_list;
    ASSERT_NE(carbon, nullptr);
    EXPECT_EQ(carbon->model, FILTER_CONSTANT_EFFICIENCY);
    auto* table = static_cast<FilterEfficiencyTable*>(carbon->data);
    ASSERT_EQ(table->count, 2);
    EXPECT_EQ(table->species[1], voc);
    EXPECT_FLOAT_EQ(table->efficiency[1], 0.9f);
    ASSERT_NE(exposure_limit_lib_list, nullptr);
    EXPECT_EQ(exposure_limit_lib_list->points->time, 8 * 3600);
    EXPECT_EQ(kinetic_lib_list->pairs->reactant, voc);
    EXPECT_EQ(cse_lib_list->species, voc);
}

TEST_F(LibConvertTest, AFailedStepLeavesTheUserPathAndReportsTheLibrary) {
    std::string text = read_text_file(fixture_path("old_office.lb0"));
    text.erase(text.find("-999\n1 ! exposure limits:"), 5);  // species without their end line
    std::string file = dir.file("broken.lb0");
    write_text_file(file, text);
    std::snprintf(path, sizeof path, "%s", file.c_str());
    EXPECT_EQ(library_file_read(path, description, 0), 0);
    EXPECT_STREQ(path, file.c_str());
    EXPECT_NE(log.text().find("Failed to read library file: " + file), std::string::npos) << log.text();
    EXPECT_EQ(read_text_file(file), text);

    // A schedule library of the old form whose week refers to a missing day schedule.
    text = read_text_file(fixture_path("old_office.lb1"));
    text.replace(text.find("1 1 1 1 1 1 1 2 2 2 2 2"), 23, "1 1 1 1 1 1 1 2 2 2 2 3");
    file = dir.file("broken.lb1");
    write_text_file(file, text);
    std::snprintf(path, sizeof path, "%s", file.c_str());
    EXPECT_EQ(library_file_read(path, description, 1), 0);
    EXPECT_NE(log.text().find("Bad week-schedule: 3"), std::string::npos);
    EXPECT_STREQ(path, file.c_str());
}

// A link to a library outside, or a FIFO, put at the scratch file (PROJECT.TMP) once a step has
// written it and before its copy to LIBRARY.BKP: the copy is made from the file written, never
// from the library outside, and the read never waits. A library of one step reads as the user's;
// the next step of one of two finds the entry in its way and the read is refused, naming it.
// Natively the entry is put there at the copy; under Wine by a racer.
TEST_F(LibConvertTest, AnEntryPutAtTheScratchBeforeItsCopyNeverBecomesTheLibrary) {
    TempDir outside;
    // The scratch file of the read's own conversion.
    const std::string victim = outside.file("other.lb1"),
                      scratch = std::string(project_temp_path).substr(0, std::strlen(project_temp_path) - 4) +
                                "-" + std::to_string(disk_process_id()) + "-0.TMP";
    const std::string other = read_text_file(fixture_path("office.lb1"));
    ASSERT_FALSE(other.empty());
    for (const auto& file : {std::make_pair("old_office.lb1", 1), std::make_pair("old_office.lb0", 0)}) {
        library_lists_start();
        ASSERT_EQ(read_copy(file.first, file.second), 1) << log.text();
        const std::string expected = read_text_file(library_backup_path);
        for (const bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(file.first) + (fifo ? ": a FIFO" : ": a link"));
            write_text_file(victim, other);
#ifndef _WIN32
            int result = -1, swaps = 0;
            const size_t mark = log.text().size();
            EXPECT_FALSE(fifo_waited({scratch}, [&] {
                CopyFromScratchSwap swap(scratch, victim, fifo);
                library_lists_start();
                result = read_copy(file.first, file.second);
                swaps = swap.swaps;
            }));
            EXPECT_EQ(swaps, 1);
            EXPECT_EQ(read_text_file(scratch + ".written").empty(), false);
            if (file.second == 1) {
                EXPECT_EQ(result, 1) << log.text();
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_NE(log.text().find("Could not open temporary file: " + scratch + ": " +
                                              (fifo ? "a FIFO" : "a link") + " stands there",
                                          mark),
                          std::string::npos)
                    << log.text().substr(mark);
            }
            // Whether the second step ran or not, the working copy is the user's.
            if (result == 1 || file.second == 1) EXPECT_EQ(read_text_file(library_backup_path), expected);
            EXPECT_EQ(disk_kind_here(scratch.c_str()), fifo ? DISK_FIFO : DISK_LINK);
            fifo_remove(scratch);
            std::remove((scratch + ".written").c_str());
#else
            raced_rounds(file.first, dir.path.string(), std::filesystem::path(scratch).filename().string(),
                         victim, fifo, 30, [&](int k) {
                             library_lists_start();
                             if (read_copy(file.first, file.second) != 1) return false;
                             EXPECT_EQ(read_text_file(library_backup_path), expected) << k;
                             return true;
                         });
#endif
            EXPECT_NE(read_text_file(library_backup_path), other);
            EXPECT_EQ(read_text_file(victim), other);
            EXPECT_EQ(read_text_file(user_file), original);
        }
    }
}

}  // namespace

namespace {

// One fault in an older library, one refusal naming the user's file and the line of it where
// the fault stands, whichever step or the reader after them meets it; then the closing lines.
struct OldLibraryFault : LibConvertTest {
    // The ERRORs of the read of text as the user's file, closing lines apart, and the last box.
    std::vector<std::string> refusals(const std::string& name, const std::string& text, int kind, int* read,
                                      std::string* last) {
        user_file = dir.file(name);
        write_text_file(user_file, text);
        library_lists_free();
        std::vector<std::string> said;
        for (const std::string& box : read_boxes(user_file, kind, read)) {
            *last = box;
            if (box.find("PRJ read error") != std::string::npos ||
                box.find("Failed to read library file") != std::string::npos)
                continue;
            said.push_back(box);
        }
        return said;
    }
};

TEST_F(OldLibraryFault, OneFaultIsRefusedOnceNamingTheUsersFileAndLine) {
    struct Case {
        const char* fixture;
        int kind;
        int line;          // the line damaged (from 1)
        const char* how;   // "deleted", "twice", "mark" (-999 written -998), "star" (before its first
                           // value) or "number" (its first value, a record's number, one higher)
        int named;         // the line the refusal names
        const char* refusal;
        const char* place = ", in line ";  // the current form's reader: " in line " after a value
    };
    const Case cases[] = {
        // Without a header: converted to 2.0, then read.
        {"old_office.lb1", 1, 4, "twice", 5, "The line ends after the first value of day schedule 1"},
        {"old_office.lb1", 1, 9, "deleted", 9, "Bad integer: Night, value 1"},
        {"old_office.lb1", 1, 14, "mark", 14, "Section end mark -998 is not -999"},
        {"old_office.lb1", 1, 7, "star", 7, "The data ends early at \"*\""},
        {"old_office.lb1", 1, 9, "number", 9, "Day-schedule number mis-match: 2: 3"},
        {"old_walls.lb2", 2, 3, "twice", 4, "The line ends after the first value of wind profile 1"},
        // 2.0 contaminants: to 2.1, then to the current form, then read.
        {"old_office.lb0", 0, 5, "twice", 6, "The line ends after the first value of species 1"},
        {"old_office.lb0", 0, 12, "twice", 13, "Section end mark 1 is not -999"},
        {"old_office.lb0", 0, 15, "deleted", 15, "-999 is not a valid time for time"},
        {"old_office.lb0", 0, 22, "mark", 22, "Section end mark -998 is not -999"},
        {"old_office.lb0", 0, 13, "star", 13, "The data ends early at \"*\""},
        {"old_office.lb0", 0, 20, "deleted", 21, "The line ends before its last value"},
        {"old_office.lb0", 0, 13, "number", 13, "Xlimit number mis-match: 1: 2", " in line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " line " + std::to_string(c.line) + " " + c.how);
        std::vector<std::string> lines = text_lines(read_text_file(fixture_path(c.fixture)));
        std::string& at = lines[(size_t)c.line - 1];
        const std::string how = c.how;
        if (how == "deleted") lines.erase(lines.begin() + c.line - 1);
        if (how == "twice") lines.insert(lines.begin() + c.line - 1, at);
        if (how == "mark") at.replace(at.find("-999"), 4, "-998");
        if (how == "star") at.insert(at.find_first_not_of(' '), "*");
        if (how == "number") at = std::to_string(std::stoi(at) + 1) + at.substr(at.find(' '));
        const std::string text = text_of_lines(lines);
        int read = -1;
        std::string last;
        const std::vector<std::string> said = refusals(c.fixture, text, c.kind, &read, &last);
        EXPECT_EQ(read, 0);
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_EQ(said[0], "ERROR: " + std::string(c.refusal) + c.place + std::to_string(c.named) + " of " +
                               user_file);
        // The closing names the user's file, whether a step or the reader after them refused it.
        EXPECT_EQ(last, "ERROR: Failed to read library file: " + user_file);
    }
}

// A 1.0-form library whose count line is missing or joined to the line above (the element
// count too, which was quoted a line above its word), or whose section end line has the next
// count joined to it: refused at the line that holds the value quoted, for what stands there,
// never read on to a later line that fails for another reason.
TEST_F(OldLibraryFault, AMissingOrJoinedCountLineIsRefusedAtItsLine) {
    struct Case {
        const char* fixture;
        int kind;
        int line;          // the line damaged (from 1)
        bool joined;       // joined to the line above, else deleted
        int named;         // the line the refusal names
        const char* word;  // the value it quotes
    };
    const Case cases[] = {
        {"old_openings.lb3", 3, 3, false, 4, "23"},  // the element record's line taken for the count
        {"old_openings.lb3", 3, 3, true, 4, "23"},  {"old_ducts.lb4", 4, 3, false, 4, "23"},
        {"old_ducts.lb4", 4, 3, true, 4, "23"},     {"old_walls.lb2", 2, 3, false, 3, "3"},
        {"old_walls.lb2", 2, 4, true, 3, "1"},  // the record's line on the count's
        {"old_office.lb1", 1, 4, false, 4, "2"},    {"old_office.lb1", 1, 5, true, 4, "1"},
        {"old_office.lb1", 1, 15, true, 14, "1"},  // the week count on the day section's end line
        {"old_office.lb1", 1, 16, true, 15, "1"},   {"old_office.lb1", 1, 15, false, 15, "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " line " + std::to_string(c.line) +
                     (c.joined ? " joined" : " deleted"));
        std::vector<std::string> lines = text_lines(read_text_file(fixture_path(c.fixture)));
        if (c.joined) lines[(size_t)c.line - 2] += " " + lines[(size_t)c.line - 1];
        lines.erase(lines.begin() + c.line - 1);
        const std::string text = text_of_lines(lines);
        int read = -1;
        std::string last;
        const std::vector<std::string> said = refusals(c.fixture, text, c.kind, &read, &last);
        EXPECT_EQ(read, 0);
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_EQ(said[0], "ERROR: " + std::string(c.word) + " stands after the line's last field, in line " +
                               std::to_string(c.named) + " of " + user_file);
        EXPECT_EQ(last, "ERROR: Failed to read library file: " + user_file);
    }
}

// A "*" word in an older library's descriptions is text: the file converts and reads.
TEST_F(OldLibraryFault, AStarWordInADescriptionConverts) {
    const struct {
        const char* fixture;
        int kind;
        const char* description;
    } stars[] = {{"old_office.lb1", 1, "Night only"}, {"old_office.lb1", 1, "Office schedules of old"},
                 {"old_office.lb0", 0, "Carbon dioxide"}, {"old_office.lb0", 0, "Activated carbon"}};
    for (const auto& star : stars) {
        SCOPED_TRACE(std::string(star.fixture) + ": " + star.description);
        const std::string text = read_text_file(fixture_path(star.fixture));
        const size_t at = text.find(star.description);
        ASSERT_NE(at, std::string::npos);
        int read = -1;
        std::string last;
        const std::vector<std::string> said =
            refusals(star.fixture, text.substr(0, at) + "* " + text.substr(at), star.kind, &read, &last);
        EXPECT_EQ(read, 1) << last;
        EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
        EXPECT_STREQ(path, library_backup_path);
    }
}

}  // namespace
