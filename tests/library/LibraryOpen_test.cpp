// Opening a library file in place of the open one: a refused file leaves nothing of itself and
// the earlier library (or the empty side) exactly as it was; every good file of every kind and
// form opens as a plain read gives it.
#include <gtest/gtest.h>

#include <string>

#include "LibraryDamages.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/SuperElement.h"
#include "elements/FlowElement.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

struct LibraryOpen : LibraryFileWorld {
    // What a save of the open library writes.
    std::string saved(int kind, const char* description) {
        const std::string file = dir.file("saved.lb" + std::to_string(kind));
        EXPECT_EQ(library_file_write(file.c_str(), description, kind), 1);
        return read_text_file(file);
    }
    // Opens `text` as a library of the kind, its boxes answered; the result.
    int open_text(const std::string& text, int kind, char* at, char* about) {
        const std::string file = dir.file("damaged.lb" + std::to_string(kind));
        write_text_file(file, text);
        std::snprintf(at, LIBRARY_PATH_SIZE, "%s", file.c_str());
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_set_unattended(true);
        error_mode = 2;
        const int result = library_file_open(at, about, kind);
        error_mode = 0;
        message_box_set_unattended(false);
        return result;
    }
};

bool library_side_empty() {
    return !species_lib_list && !species_lib_free_list && !exposure_limit_lib_list &&
           !filter_element_lib_list && !filter_element_lib_free_list && !kinetic_lib_list &&
           !kinetic_lib_free_list && !cse_lib_list && !cse_lib_free_list && !day_schedule_lib_list &&
           !day_schedule_lib_free_list && !week_schedule_lib_list && !week_schedule_lib_free_list &&
           !wind_profile_lib_list && !wind_profile_lib_free_list && !afe_lib_list && !afe_lib_free_list &&
           !dfe_lib_list && !dfe_lib_free_list && !super_element_lib_list && !super_element_lib_free_list;
}

TEST_F(LibraryOpen, ARefusedFileLeavesTheEmptySideEmpty) {
    for (const LibraryDamage& d : library_damages) {
        SCOPED_TRACE(d.what);
        library_lists_start();
        PoolBlock* pool = library_pool;
        char at[LIBRARY_PATH_SIZE], about[LIBRARY_DESC_SIZE] = "kept";
        EXPECT_EQ(open_text(library_damaged_text(d), d.kind, at, about), 0);
        EXPECT_TRUE(library_side_empty());
        EXPECT_EQ(library_pool, pool);
        EXPECT_STREQ(about, "kept");
        EXPECT_NE(log.text().find("Failed to read library file: " + std::string(at)), std::string::npos);
    }
}

TEST_F(LibraryOpen, ARefusedFileLeavesTheEarlierLibraryAsItWas) {
    for (const LibraryDamage& d : library_damages) {
        SCOPED_TRACE(d.what);
        library_lists_start();
        char earlier[LIBRARY_PATH_SIZE], about[LIBRARY_DESC_SIZE] = "";
        std::snprintf(earlier, sizeof earlier, "%s", fixture_path(d.fixture).c_str());
        ASSERT_EQ(library_file_open(earlier, about, d.kind), 1);
        const std::string before = saved(d.kind, about);
        PoolBlock* pool = library_pool;
        FlowElement* afe = afe_lib_list;
        WindProfile* profiles = wind_profile_lib_list;
        Species* species = species_lib_list;

        char at[LIBRARY_PATH_SIZE];
        EXPECT_EQ(open_text(library_damaged_text(d), d.kind, at, about), 0);
        EXPECT_EQ(library_pool, pool);
        EXPECT_EQ(afe_lib_list, afe);
        EXPECT_EQ(wind_profile_lib_list, profiles);
        EXPECT_EQ(species_lib_list, species);
        EXPECT_EQ(saved(d.kind, about), before);
    }
}

// Every fixture, current and older, opened over another library gives what a plain read into an
// empty side gives, the converted ones from the backup copy.
TEST_F(LibraryOpen, AGoodFileOpensAsAPlainReadGivesIt) {
    struct Good {
        const char* fixture;
        int kind;
        bool converted;
    };
    const Good goods[] = {
        {"office.lb0", 0, false},      {"office.lb1", 1, false},    {"walls.lb2", 2, false},
        {"openings.lb3", 3, false},    {"ducts.lb4", 4, false},     {"office.lb5", 5, false},
        {"old_office.lb0", 0, true},   {"old_office.lb1", 1, true}, {"old_walls.lb2", 2, true},
        {"old_openings.lb3", 3, true}, {"old_ducts.lb4", 4, true}};
    for (const Good& g : goods) {
        SCOPED_TRACE(g.fixture);
        const std::string file = dir.file(g.fixture);
        write_text_file(file, read_text_file(fixture_path(g.fixture)));
        library_lists_start();
        std::snprintf(path, sizeof path, "%s", file.c_str());
        ASSERT_EQ(library_file_read(path, description, g.kind), 1);
        const std::string plain = saved(g.kind, description);

        // Over another library, which goes.
        library_lists_start();
        char earlier[LIBRARY_PATH_SIZE], about[LIBRARY_DESC_SIZE] = "";
        std::snprintf(earlier, sizeof earlier, "%s",
                      fixture_path(g.kind == 1 ? "office.lb1" : "walls.lb2").c_str());
        ASSERT_EQ(library_file_open(earlier, about, g.kind == 1 ? 1 : 2), 1);
        char at[LIBRARY_PATH_SIZE];
        std::snprintf(at, sizeof at, "%s", file.c_str());
        ASSERT_EQ(library_file_open(at, about, g.kind), 1) << log.text();
        EXPECT_STREQ(about, description);
        EXPECT_EQ(std::string(at), g.converted ? std::string(library_backup_path) : file);
        EXPECT_EQ(saved(g.kind, about), plain);
        // Nothing of the earlier one.
        if (g.kind != 1 && g.kind != 5) {
            EXPECT_EQ(day_schedule_lib_list, nullptr);
        }
        if (g.kind != 2) {
            EXPECT_EQ(wind_profile_lib_list, nullptr);
        }
    }
}

}  // namespace
