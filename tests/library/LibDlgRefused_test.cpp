// A library refused by "Browse ..." in the Data and Library Manager (its real template and
// procedure): for damaged libraries of every kind, browsed into an empty manager or over an
// earlier library, the manager stands as before — the same list, name and description —, "Copy ->"
// brings nothing of the refused file into the project, "Save As ..." writes the library open
// before, and the project saved afterwards reopens with no message.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryDamages.h"
#include "ManagerDriver.h"
#include "VORODID.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/MsgBox.h"
#include "elements/FlowElement.h"
#include "elements/ui/LibDlg.h"
#include "library/Library.h"
#include "project/PrjWorld.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "shell/FileDialog.h"
#include "shell/Startup.h"

namespace {

struct RefusedLibrary : ProjectWorld, ManagerDriver {
    void SetUp() override {
        ProjectWorld::SetUp();
        std::snprintf(library_backup_path, sizeof library_backup_path, "%s", dir.file("LIBRARY.BKP").c_str());
        file_dialog_set_platform(scripted_file_dialog);
        message_box_set_unattended(true);
        error_mode = 2;
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        library_lists_free();
        library_manager_reset();
        file_dialog_set_platform(nullptr);
        file_answers().clear();
        message_box_set_unattended(false);
        error_mode = 0;
        ProjectWorld::TearDown();
    }
    void close() {
        click(IDCANCEL);
        DestroyWindow(dialog);
        dialog = nullptr;
    }
    // The number of project elements of the data type's list.
    int names_of_project(int type) {
        switch (type) {
            case 1:
                return list_length(species_list);
            case 2:
                return list_length(week_schedule_list);
            case 3:
                return list_length(wind_profile_list);
            case 4:
                return list_length(afe_list);
            case 5:
                return list_length(dfe_list);
            default:
                return list_length(super_element_list);
        }
    }
    int boxes_saying(const std::string& what) {
        int n = 0;
        for (const ShownBox& b : message_box_history()) n += b.text.find(what) != std::string::npos;
        return n;
    }
};

TEST_F(RefusedLibrary, NothingOfARefusedLibraryIsListedCopiedOrSaved) {
    for (const LibraryDamage& d : library_damages) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(d.what) +
                         (earlier ? ", over the earlier library" : ", into an empty manager"));
            project_new_model();
            library_manager_reset();
            library_lists_free();
            message_box_reset();
            message_box_set_unattended(true);  // open_boxes below ends both
            error_mode = 2;
            const std::string ext = ".lb" + std::to_string(d.kind);
            const std::string damaged = dir.file("damaged" + ext);
            write_text_file(damaged, library_damaged_text(d));
            if (earlier) {
                const std::string kept = dir.file("earlier" + ext);
                write_text_file(kept, read_text_file(fixture_path(d.fixture)));
                std::snprintf(library_last_paths[d.kind], LIBRARY_PATH_SIZE, "%s", kept.c_str());
            }
            open(d.type);
            const std::vector<std::string> listed = names(IDC_LIB_LIST);
            const std::string name = text(IDC_LIB_NAME), description = text(IDC_LIB_DESCRIPTION);
            ASSERT_EQ(listed.empty(), !earlier);
            // What a save of the library open before the Browse writes.
            const std::string expected = dir.file("expected" + ext);
            ASSERT_EQ(library_file_write(expected.c_str(), description.c_str(), d.kind), 1);

            file_answers() = {damaged};
            click(IDC_LIB_BROWSE);
            EXPECT_EQ(boxes_saying("Failed to read library file: " + damaged), 1);
            EXPECT_EQ(names(IDC_LIB_LIST), listed);
            EXPECT_EQ(text(IDC_LIB_NAME), name);
            EXPECT_EQ(text(IDC_LIB_DESCRIPTION), description);

            // Every name listed copied: only the earlier library's records come.
            SendDlgItemMessageA(dialog, IDC_LIB_LIST, LB_SETSEL, TRUE, -1);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_LIB_LIST, LBN_SELCHANGE), 0);
            message_box_reset();
            click(IDC_LIB_COPY_TO_PROJECT);
            EXPECT_EQ(names(IDC_PRJ_LIST), listed);

            const std::string after = dir.file("after" + ext);
            file_answers() = {after};
            click(IDC_LIB_SAVE_AS);
            EXPECT_EQ(read_text_file(after), read_text_file(expected));
            close();
            EXPECT_EQ(message_box_history().size(), 0u) << message_box_history()[0].text;

            ASSERT_EQ(save_as("after.prj"), 0) << log.text();
            int opened = 0;
            EXPECT_EQ(open_boxes(dir.file("after.prj"), &opened), std::vector<std::string>{});
            EXPECT_EQ(opened, 1);
        }
    }
}

// The library last used for the kind, damaged since: the manager opens with the library side empty
// and unnamed, and nothing of the file reaches the project.
TEST_F(RefusedLibrary, ARememberedLibraryRefusedOnOpeningLeavesTheSideEmpty) {
    for (const LibraryDamage& d : library_damages) {
        SCOPED_TRACE(d.what);
        library_manager_reset();
        const std::string damaged = dir.file("remembered.lb" + std::to_string(d.kind));
        write_text_file(damaged, library_damaged_text(d));
        std::snprintf(library_last_paths[d.kind], LIBRARY_PATH_SIZE, "%s", damaged.c_str());
        open(d.type);
        EXPECT_EQ(names(IDC_LIB_LIST), std::vector<std::string>{});
        EXPECT_EQ(text(IDC_LIB_NAME), "");
        EXPECT_EQ(text(IDC_LIB_DESCRIPTION), "");
        EXPECT_FALSE(enabled(IDC_LIB_COPY_TO_PROJECT));
        close();
        EXPECT_EQ(names_of_project(d.type), 0);
    }
}

// Changes not saved before a refused Browse (answered No to the save question) stay, still to be
// saved: the library is the one open before, changed.
TEST_F(RefusedLibrary, UnsavedChangesStayAfterARefusedBrowse) {
    const std::string kept = dir.file("walls.lb2");
    write_text_file(kept, read_text_file(fixture_path("walls.lb2")));
    std::snprintf(library_last_paths[2], LIBRARY_PATH_SIZE, "%s", kept.c_str());
    open(3);
    const int at =
        (int)SendDlgItemMessageA(dialog, IDC_LIB_LIST, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "flat");
    SendDlgItemMessageA(dialog, IDC_LIB_LIST, LB_SETSEL, TRUE, at);
    message_box_script({ANSWER_YES});
    click(IDC_LIB_DELETE);
    ASSERT_EQ(names(IDC_LIB_LIST), std::vector<std::string>{"wall"});

    const std::string damaged = dir.file("damaged.lb2");
    write_text_file(damaged, library_damaged_text(library_damages[0]));
    message_box_script({ANSWER_NO});
    file_answers() = {damaged};
    click(IDC_LIB_BROWSE);
    EXPECT_EQ(names(IDC_LIB_LIST), std::vector<std::string>{"wall"});
    EXPECT_EQ(text(IDC_LIB_NAME), "walls.lb2");
    EXPECT_TRUE(enabled(IDC_LIB_SAVE));
    click(IDC_LIB_SAVE);
    const std::string saved = read_text_file(kept);
    EXPECT_NE(saved.find("1 ! wind pressure profiles:\n1 4 2 wall\n"), std::string::npos) << saved;
}

}  // namespace
