// Projects in folders named with a letter outside ASCII (café, Müller, Straße), their names in the
// system code page on Windows, with the working copy and scratch in such a folder too (a data
// folder below a user's name): a project opens, saves and opens again with no message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CodePageFolders.h"
#include "PrjWorld.h"
#include "core/MsgBox.h"

namespace {

struct PrjFolders : ProjectWorld {};

TEST_F(PrjFolders, ProjectsOpenAndSaveInFoldersNamedOutsideAscii) {
    CodePageFolders folders;
    ASSERT_EQ(folders.paths.size(), 3u) << "the folders could not be made in the system code page";
    const std::string sample = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    ASSERT_FALSE(sample.empty());
    for (const std::string& folder : folders.paths) {
        SCOPED_TRACE(folder);
        std::snprintf(project_temp_path, sizeof project_temp_path, "%s",
                      CodePageFolders::in(folder, "PROJECT.TMP").c_str());
        std::snprintf(project_backup_path, sizeof project_backup_path, "%s",
                      CodePageFolders::in(folder, "PROJECT.BKP").c_str());
        const std::string house = CodePageFolders::in(folder, "house.prj");
        const std::string saved = CodePageFolders::in(folder, "saved.prj");
        write_text_file(house, sample);
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
        message_box_set_unattended(true);
        ASSERT_EQ(open_file(house), 1) << log.text();
        EXPECT_EQ(read_text_file(project_backup_path), sample);
        project_path_set(saved);
        EXPECT_EQ(project_pack_and_save(), 0) << log.text();
        const std::string text = read_text_file(saved);
        EXPECT_FALSE(text.empty());
        ASSERT_EQ(open_file(saved), 1) << log.text();
        project_path_set(saved);
        EXPECT_EQ(project_pack_and_save(), 0) << log.text();
        EXPECT_EQ(read_text_file(saved), text);
        message_box_set_unattended(false);
        EXPECT_EQ(errors(), 0) << log.text();
        for (const ShownBox& box : message_box_history()) ADD_FAILURE() << box.caption << ": " << box.text;
    }
}

}  // namespace
