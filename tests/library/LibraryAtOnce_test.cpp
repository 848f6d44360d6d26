// Two editors reading older libraries at the same moment, their data folder one: each read
// converts its own file and holds its own entries, with no message, in every round; the users'
// files stay as they were, and the folder keeps no scratch file or working copy of a conversion,
// only the copy of a converted library (LIBRARY.BKP), whole.
#include "LibraryFixtures.h"

#ifndef _WIN32
#include "AtOnce.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "contaminants/Species.h"
#include "elements/FlowElement.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

template <class T>
std::string names_of(T* first) {
    std::string out;
    for (; first; first = first->next) out += std::string(" ") + first->name;
    return out;
}

struct LibraryAtOnce : LibraryFileWorld {
    struct Read {
        std::string file;
        int kind;
    };
    // What a read gave: its result, the boxes it showed, the description, the entries' names and
    // whether the path names the converted copy.
    std::string outcome(const Read& r) {
        int read = -1;
        const std::vector<std::string> boxes = read_boxes(r.file, r.kind, &read);
        std::string out = "read " + std::to_string(read) + ", \"" + description + "\"," +
                          names_of(species_lib_list) + names_of(day_schedule_lib_list) +
                          names_of(week_schedule_lib_list) + names_of(wind_profile_lib_list) +
                          names_of(afe_lib_list) +
                          (std::string(path) == library_backup_path ? ", converted" : "");
        for (const std::string& box : boxes) out += "\n" + box;
        return out;
    }
    // Reads each in a child of its own, all let go at one moment; what each read gave.
    std::vector<std::string> outcomes_at_once(const std::vector<Read>& reads) {
        return at_once(reads.size(), [&](size_t k) { return outcome(reads[k]); });
    }
};

TEST_F(LibraryAtOnce, TwoOlderLibrariesReadAtOnceEachHoldTheirOwnEntries) {
    const std::string office = read_text_file(fixture_path("old_office.lb1"));
    // Another schedule library of the same form, its names and description its own.
    const std::string other = [&] {
        std::string t = office;
        for (const auto& swap :
             {std::make_pair(std::string("Office schedules of old"), std::string("Home schedules")),
              std::make_pair(std::string("always"), std::string("allday")),
              std::make_pair(std::string("plain"), std::string("home"))})
            for (size_t at = t.find(swap.first); at != std::string::npos; at = t.find(swap.first, at))
                t.replace(at, swap.first.size(), swap.second);
        return t;
    }();
    ASSERT_NE(other, office);
    struct File {
        const char* name;
        std::string text;
        int kind;
    };
    struct Case {
        const char* what;
        std::vector<File> files;
    };
    const Case cases[] = {
        {"two schedule libraries of 1.0", {{"a.lb1", office, 1}, {"b.lb1", other, 1}}},
        {"a 2.0 contaminant library and a 1.0 profile library",
         {{"a.lb0", read_text_file(fixture_path("old_office.lb0")), 0},
          {"b.lb2", read_text_file(fixture_path("old_walls.lb2")), 2}}},
        {"a 1.0 element library and a 1.0 schedule library",
         {{"a.lb3", read_text_file(fixture_path("old_openings.lb3")), 3}, {"b.lb1", office, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Read> reads;
        std::vector<std::string> alone, copies;
        std::set<std::string> expected_names = {"LIBRARY.BKP"};
        for (const File& f : c.files) {
            write_text_file(dir.file(f.name), f.text);
            reads.push_back({dir.file(f.name), f.kind});
            expected_names.insert(f.name);
        }
        for (const Read& r : reads) {
            std::filesystem::remove(library_backup_path);
            alone.push_back(outcome(r));
            copies.push_back(read_text_file(library_backup_path));
        }
        for (int round = 0; round < 12; round++) {
            SCOPED_TRACE(round);
            std::filesystem::remove(library_backup_path);
            const std::vector<std::string> got = outcomes_at_once(reads);
            ASSERT_EQ(got.size(), reads.size());
            for (size_t k = 0; k < reads.size(); k++) {
                EXPECT_EQ(got[k], alone[k]) << k;
                EXPECT_EQ(read_text_file(reads[k].file), c.files[k].text);
            }
            EXPECT_EQ(folder_names(dir.path), expected_names);
            const std::string left = read_text_file(library_backup_path);
            EXPECT_TRUE(left == copies[0] || left == copies[1]) << left.substr(0, 200);
        }
        for (const File& f : c.files) std::filesystem::remove(dir.file(f.name));
    }
}

// A refused conversion leaves nothing in the folder: no scratch, no working copy, no copy.
TEST_F(LibraryAtOnce, ARefusedConversionLeavesNothingInTheFolder) {
    std::string text = read_text_file(fixture_path("old_office.lb1"));
    text.replace(text.find("-999"), 4, "-998");
    write_text_file(dir.file("old.lb1"), text);
    int read = -1;
    read_boxes(dir.file("old.lb1"), 1, &read);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(folder_names(dir.path), std::set<std::string>{"old.lb1"});
    EXPECT_EQ(read_text_file(dir.file("old.lb1")), text);
}

}  // namespace
#endif
