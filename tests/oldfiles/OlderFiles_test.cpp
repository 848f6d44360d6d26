// Older project versions through the main window: a file of an older version opened with the
// Open command, and the copies in the older versions written by their commands.
// TestSupport.h comes before <windows.h>, which declares a function of the same name as its
// FatalExit.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "VORODID.h"
#include "shell/FileCmdHooks.h"
#include "app/FileWindow.h"
#include "project/PrjRead.h"
#include "project/PrjSave10.h"
#include "project/PrjSave20.h"
#include "project/PrjSave21.h"
#include "project/Z10TOZ20.h"
#include "project/Z20toZ21.h"
#include "project/Z21toZ22.h"
#include "project/Z22toZ23.h"
#include "project/Z23toZ24.h"

namespace {

struct OlderFiles : FileWindow {
    void SetUp() override {
        FileWindow::SetUp();
        project_convert_steps[0] = project_convert_10_20;
        project_convert_steps[1] = project_convert_20_21;
        project_convert_steps[2] = project_convert_21_22;
        project_convert_steps[3] = project_convert_22_23;
        project_convert_steps[4] = project_convert_23_24;
        older_format_writers[OLDER_FORMAT_V21] = {project_check_v21, project_save_v21};
        older_format_writers[OLDER_FORMAT_V20] = {project_check_v20, project_save_v20};
        older_format_writers[OLDER_FORMAT_V10] = {project_check_v10, project_save_v10};
    }
    void TearDown() override {
        // Nothing left to save: the window closes without asking.
        project_modified = 0;
        data_changed = 0;
        for (auto& step : project_convert_steps) step = nullptr;
        FileWindow::TearDown();
    }
};

// A file of an older version opens converted: untitled and modified, so that the next save
// asks for a name; the file itself is left as it was and enters the recent list.
TEST_F(OlderFiles, AnOlderFileOpensUntitledAndModified) {
    const std::string original =
        read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/house_10.prj");
    const std::string path = in_dir("old.prj");
    write_text_file(path, original);
    file_dialog_answers().push_back(path);
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(caption(), "VOZORAR2 - (untitled)");
    EXPECT_STREQ(project_name, "");
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(recent(), std::vector<std::string>{path});
    EXPECT_EQ(read_text_file(path), original);

    // Save asks for a name and writes the current version there.
    file_dialog_answers().push_back(in_dir("new.prj"));
    command(IDM_SAVE_PROJECT);
    EXPECT_EQ(read_text_file(in_dir("new.prj")).rfind("VorodiD 2.4c 0\nA small house\n", 0), 0u);
    EXPECT_EQ(read_text_file(path), original);
}

// Each older-format command writes its copy beside the project; the project keeps its name,
// caption and modified state.
TEST_F(OlderFiles, TheCopyCommandsWriteTheirVersions) {
    const std::string path = project_saved("house");
    struct Case {
        int id;
        const char* file;
        const char* first_line;
    };
    const Case cases[] = {{IDM_SAVE_V21, "house(2.1).prj", "VorodiD 2.1  0"},
                          {IDM_SAVE_V20, "house(2.0).prj", "VorodiD 2.0  0"},
                          {IDM_SAVE_V10, "house(1.0).prj", "A test house"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        project_modified = 1;
        file_dialog_answers().push_back(in_dir(c.file));
        command(c.id);
        EXPECT_EQ(file_dialogs_seen().back().proposed, in_dir(c.file));
        const std::string copy = read_text_file(in_dir(c.file));
        EXPECT_EQ(copy.substr(0, copy.find('\n')), c.first_line) << log.text();
        EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
        EXPECT_STREQ(project_path, path.c_str());
        EXPECT_EQ(project_modified, 1);
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

}  // namespace
