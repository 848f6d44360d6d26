// Two editors opening older projects at the same moment (as when several 1.0 files are opened
// together from the file manager, an editor each), their data folder one: each open converts its
// own file through the editor's open and holds its own model, with no message, in every round;
// the users' files stay as they were, and no scratch file or working copy is left in the folder,
// which keeps only the copy of a project read (PROJECT.BKP), whole. Also when an open is refused.
#include "ConvertWorld.h"

#ifndef _WIN32
#include "AtOnce.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/Paths.h"
#include "model/Zones.h"

namespace {

struct OpenAtOnce : ConvertWorld {
    // What an open gave: its result, the boxes it showed and the model's description and counts.
    std::string outcome(const std::string& path) {
        int opened = -1;
        const std::vector<std::string> boxes = open_boxes(path, &opened);
        std::string out = "opened " + std::to_string(opened) + ", description \"" + project_description +
                          "\", zones " + std::to_string(zone_count) + ", paths " +
                          std::to_string(path_count) + ", levels " + std::to_string(level_count);
        for (const std::string& box : boxes) out += "\n" + box;
        return out;
    }
    // Opens each file in a child of its own, all let go at one moment; what each open gave.
    std::vector<std::string> outcomes_at_once(const std::vector<std::string>& paths) {
        return at_once(paths.size(), [&](size_t k) { return outcome(paths[k]); });
    }
};

TEST_F(OpenAtOnce, TwoOlderProjectsOpenedAtOnceEachHoldTheirOwnModel) {
    struct Case {
        const char* what;
        std::vector<std::string> fixtures;
    };
    // A 1.0 project is converted in five steps; a damaged one is refused at its line.
    const std::string damaged = replaced(convert_fixture("house_10.prj"), "1 2 ccf gen", "1 3 ccf gen");
    const Case cases[] = {{"two 1.0 projects", {"house_10.prj", "empty_10.prj"}},
                          {"a 1.0 and a 2.2 project", {"house_10.prj", "empty_22.prj"}},
                          {"one 1.0 project twice", {"house_10.prj", "house_10.prj"}},
                          {"a 1.0 project and a damaged one", {"empty_10.prj", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> paths, texts, alone, converted;
        for (size_t k = 0; k < c.fixtures.size(); k++) {
            texts.push_back(c.fixtures[k].empty() ? damaged : convert_fixture(c.fixtures[k]));
            paths.push_back(dir.file("user" + std::to_string(k) + ".prj"));
            write_text_file(paths[k], texts[k]);
        }
        // Each open alone, for what each must give; the copy a whole open leaves.
        for (size_t k = 0; k < paths.size(); k++) {
            std::filesystem::remove(project_backup_path);
            alone.push_back(outcome(paths[k]));
            converted.push_back(
                std::filesystem::exists(project_backup_path) ? read_text_file(project_backup_path) : "");
        }
        std::set<std::string> expected_names;
        for (size_t k = 0; k < paths.size(); k++) expected_names.insert("user" + std::to_string(k) + ".prj");
        expected_names.insert("PROJECT.BKP");
        for (int round = 0; round < 12; round++) {
            SCOPED_TRACE(round);
            std::filesystem::remove(project_backup_path);
            const std::vector<std::string> got = outcomes_at_once(paths);
            ASSERT_EQ(got.size(), paths.size());
            for (size_t k = 0; k < paths.size(); k++) {
                EXPECT_EQ(got[k], alone[k]) << k;
                EXPECT_EQ(read_text_file(paths[k]), texts[k]);
            }
            EXPECT_EQ(folder_names(dir.path), expected_names);
            const std::string left = read_text_file(project_backup_path);
            bool whole = false;
            for (const std::string& text : converted) whole = whole || (!text.empty() && left == text);
            EXPECT_TRUE(whole) << left.substr(0, 200);
        }
        for (const std::string& path : paths) std::filesystem::remove(path);
    }
}

// A refused conversion leaves nothing of its own in the folder, nor a copy.
TEST_F(OpenAtOnce, ARefusedConversionLeavesNothingInTheFolder) {
    const std::string path = dir.file("old.prj");
    const std::string text = replaced(convert_fixture("house_10.prj"), "1 2 ccf gen", "1 3 ccf gen");
    write_text_file(path, text);
    int opened = -1;
    open_boxes(path, &opened);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(folder_names(dir.path), std::set<std::string>{"old.prj"});
    EXPECT_EQ(read_text_file(path), text);
}

}  // namespace
#endif
