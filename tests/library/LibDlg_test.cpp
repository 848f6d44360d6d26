// The Data and Library Manager on its real template and procedure: opening the remembered
// library, copying both ways with the replace question, editing through the element dialogs,
// saving, the save question on Browse, New and closing, and the sides of the special types.
#include "TestSupport.h"
#include "WriteFailure.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VORODID.h"
#include "shell/FileDialog.h"
#include "shell/Startup.h"
#include "app/WndProc.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/SuperElement.h"
#include "core/Heap.h"
#include "core/Reader.h"
#include "elements/AfeModels.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "library/LibConvert.h"
#include "library/LibCopy.h"
#include "ManagerDriver.h"
#include "elements/ui/LibDlg.h"
#include "library/Library.h"
#include "model/Contssw.h"
#include "model/ModelList.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

std::string fixture_path(const std::string& name) {
    return std::string(VORODID_FIXTURES) + "/library/" + name;
}

int edit_calls = 0;
int edit_mode_seen = -1;
// Edit handler of the orifice type: doubles the area, accepted.
int orifice_edit(FlowElement* element, FlowElement**, void*) {
    edit_calls++;
    edit_mode_seen = library_mode;
    static_cast<PlrOrfcData*>(element->data)->area *= 2.0f;
    return 1;
}

struct LibraryManager : ::testing::Test, ManagerDriver {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;

    void SetUp() override {
        reader_reset();
        library_manager_reset();
        library_lists_free();
        species_list = species_free_list = nullptr;
        schedules_reset();
        wind_profiles_reset();
        kinetic_lists_reset();
        cse_lists_reset();
        flow_element_state_reset();
        filter_element_list = filter_element_free_list = nullptr;
        if (project_pool) project_pool = pool_free(project_pool, "block");
        project_pool = pool_create(32000, "block");
        std::snprintf(library_backup_path, sizeof library_backup_path, "%s", dir.file("LIBRARY.BKP").c_str());
        file_dialog_set_platform(scripted_file_dialog);
        file_answers().clear();
        file_dialogs_shown = 0;
        edit_calls = 0;
        edit_mode_seen = -1;
        error_mode = 2;
        message_box_set_unattended(true);
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        library_lists_free();
        library_manager_reset();
        library_convert_install();
        flow_element_state_reset();
        species_list = species_free_list = nullptr;
        cse_lists_reset();
        schedules_reset();
        if (project_pool) project_pool = pool_free(project_pool, "block");
        file_dialog_set_platform(nullptr);
        message_box_set_unattended(false);
        error_mode = 0;
    }
    // A copy of a fixture in the test folder, remembered as the kind's library.
    std::string remember(const char* fixture, int kind) {
        std::string path = dir.file(fixture);
        write_text_file(path, read_text_file(fixture_path(fixture)));
        std::snprintf(library_last_paths[kind], sizeof library_last_paths[kind], "%s", path.c_str());
        return path;
    }
    void select(int list, const std::vector<std::string>& which) {
        SendDlgItemMessageA(dialog, list, LB_SETSEL, FALSE, -1);
        for (const std::string& name : which) {
            int at =
                (int)SendDlgItemMessageA(dialog, list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name.c_str());
            ASSERT_GE(at, 0) << name;
            SendDlgItemMessageA(dialog, list, LB_SETSEL, TRUE, at);
            SendDlgItemMessageA(dialog, list, LB_SETCARETINDEX, at, 0);
        }
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0xFFFF, 0), 0);  // no command: buttons as they are
    }
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const ShownBox& b : message_box_history()) out.push_back(b.text);
        return out;
    }
    // Selecting through the list sends no button update; a description click does.
    void refresh() { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_LIB_DESCRIPTION, EN_KILLFOCUS), 0); }
};

TEST_F(LibraryManager, OpensTheRememberedLibraryAndCopiesIntoTheProject) {
    remember("openings.lb3", 3);
    open(4);
    EXPECT_EQ(caption(), "VORODID Data and Library Manager: Airflow Elements");
    EXPECT_EQ(text(IDC_LIB_NAME), "openings.lb3");
    EXPECT_EQ(text(IDC_LIB_DESCRIPTION), "Every airflow model");
    EXPECT_EQ(text(IDC_LIB_ELEMENT_DESC), "Orifice of 0.01 m2");  // the first element's
    EXPECT_EQ(names(IDC_LIB_LIST).size(), 28u);
    EXPECT_TRUE(names(IDC_PRJ_LIST).empty());
    EXPECT_FALSE(enabled(IDC_LIB_SAVE));
    EXPECT_FALSE(enabled(IDC_LIB_COPY_TO_PROJECT));

    select(IDC_LIB_LIST, {"e00orfc", "e27sup"});
    refresh();
    EXPECT_TRUE(enabled(IDC_LIB_COPY_TO_PROJECT));
    EXPECT_FALSE(enabled(IDC_LIB_EDIT));  // two selected
    click(IDC_LIB_COPY_TO_PROJECT);
    // The super element brought its two members along.
    EXPECT_EQ(names(IDC_PRJ_LIST), (std::vector<std::string>{"e00orfc", "e02leak2", "e05qcn", "e27sup"}));
    EXPECT_TRUE(boxes().empty());

    // Equal on both sides: nothing to copy.
    select(IDC_LIB_LIST, {"e00orfc"});
    refresh();
    EXPECT_FALSE(enabled(IDC_LIB_COPY_TO_PROJECT));
    EXPECT_EQ(text(IDC_LIB_ELEMENT_DESC), "Orifice of 0.01 m2");
}

TEST_F(LibraryManager, ADifferentNamesakeIsReplacedOnlyOnYes) {
    remember("openings.lb3", 3);
    open(4);
    select(IDC_LIB_LIST, {"e00orfc"});
    click(IDC_LIB_COPY_TO_PROJECT);
    FlowElement* mine = elmt_find_quiet(afe_list, "e00orfc");
    ASSERT_NE(mine, nullptr);
    static_cast<PlrOrfcData*>(mine->data)->cd = 0.9f;

    select(IDC_LIB_LIST, {"e00orfc"});
    refresh();
    EXPECT_TRUE(enabled(IDC_LIB_COPY_TO_PROJECT));
    message_box_script({ANSWER_NO});
    click(IDC_LIB_COPY_TO_PROJECT);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Replace existing element: e00orfc?"});
    EXPECT_FLOAT_EQ(static_cast<PlrOrfcData*>(mine->data)->cd, 0.9f);

    message_box_script({ANSWER_YES});
    click(IDC_LIB_COPY_TO_PROJECT);
    EXPECT_FLOAT_EQ(static_cast<PlrOrfcData*>(mine->data)->cd, 0.6f);
    EXPECT_EQ(elmt_find_quiet(afe_list, "e00orfc"), mine);
}

TEST_F(LibraryManager, ProjectElementsGoIntoTheLibraryAndAreSaved) {
    std::string path = remember("walls.lb2", 2);
    WindProfile p;
    wind_profile_defaults(&p);
    std::snprintf(p.name, sizeof p.name, "roof");
    std::snprintf(p.description, sizeof p.description, "Flat roof");
    elmt_insert(&wind_profile_list, &wind_profile_free_list, &p, sizeof p, &project_pool);
    open(3);
    select(IDC_PRJ_LIST, {"roof"});
    refresh();
    EXPECT_TRUE(enabled(IDC_PRJ_COPY_TO_LIBRARY));
    click(IDC_PRJ_COPY_TO_LIBRARY);
    EXPECT_EQ(names(IDC_LIB_LIST), (std::vector<std::string>{"flat", "roof", "wall"}));
    EXPECT_TRUE(enabled(IDC_LIB_SAVE));

    click(IDC_LIB_SAVE);
    EXPECT_FALSE(enabled(IDC_LIB_SAVE));
    EXPECT_EQ(file_dialogs_shown, 0);
    std::string saved = read_text_file(path);
    EXPECT_NE(saved.find("3 ! wind pressure profiles:"), std::string::npos);
    EXPECT_NE(saved.find(" roof\nFlat roof\n"), std::string::npos) << saved;

    // Closing asks nothing now and releases the library.
    click(IDCANCEL);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(wind_profile_lib_list, nullptr);
    EXPECT_EQ(library_mode, 0);
}

// A Close button below the lists closes the manager as Esc and the close box do (a window
// manager may draw no close box).
TEST_F(LibraryManager, TheCloseButtonClosesTheManager) {
    remember("walls.lb2", 2);
    open(3);
    HWND close = GetDlgItem(dialog, IDCANCEL);
    ASSERT_TRUE(close);
    char label[32] = "";
    GetWindowTextA(close, label, sizeof label);
    EXPECT_STREQ(label, "Close");
    RECT button, client, lists;
    GetWindowRect(close, &button);
    GetWindowRect(GetDlgItem(dialog, IDC_LIB_GROUP_LIBRARY), &lists);
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_GE(button.top, lists.bottom);
    EXPECT_LE(button.bottom, client.bottom);
    EXPECT_LE(button.right, client.right);
    EXPECT_NE(wind_profile_lib_list, nullptr);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)close);
    EXPECT_EQ(wind_profile_lib_list, nullptr);
    EXPECT_EQ(library_mode, 0);
}

TEST_F(LibraryManager, EditingALibraryElementUsesTheElementDialogInLibraryMode) {
    remember("openings.lb3", 3);
    afe_edit_handlers[FE_PLR_ORFC] = orifice_edit;
    open(4);
    select(IDC_LIB_LIST, {"e00orfc"});
    refresh();
    ASSERT_TRUE(enabled(IDC_LIB_EDIT));
    click(IDC_LIB_EDIT);
    EXPECT_EQ(edit_calls, 1);
    EXPECT_EQ(edit_mode_seen, 1);
    FlowElement* e = elmt_find_quiet(afe_lib_list, "e00orfc");
    EXPECT_FLOAT_EQ(static_cast<PlrOrfcData*>(e->data)->area, 0.02f);
    EXPECT_TRUE(enabled(IDC_LIB_SAVE));

    // Double click edits the project side.
    select(IDC_LIB_LIST, {"e00orfc"});
    click(IDC_LIB_COPY_TO_PROJECT);
    select(IDC_PRJ_LIST, {"e00orfc"});
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PRJ_LIST, LBN_DBLCLK), 0);
    EXPECT_EQ(edit_calls, 2);
    EXPECT_EQ(edit_mode_seen, 0);
}

TEST_F(LibraryManager, ClosingAChangedLibraryAsksAndCancelKeepsTheDialog) {
    std::string path = remember("walls.lb2", 2);
    open(3);
    select(IDC_LIB_LIST, {"flat"});
    message_box_script({ANSWER_YES});
    click(IDC_LIB_DELETE);
    EXPECT_EQ(names(IDC_LIB_LIST), std::vector<std::string>{"wall"});

    message_box_reset();
    message_box_script({ANSWER_CANCEL});
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "Save changed library data?");
    EXPECT_EQ(message_box_history()[0].caption, "LIBRARY");
    EXPECT_EQ(message_box_history()[0].style, (unsigned)(BOX_YESNOCANCEL | BOX_ICONEXCLAMATION));
    EXPECT_NE(wind_profile_lib_list, nullptr);  // still open

    message_box_script({ANSWER_NO});
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(wind_profile_lib_list, nullptr);
    EXPECT_EQ(read_text_file(path), read_text_file(fixture_path("walls.lb2")));
}

TEST_F(LibraryManager, AFailedSaveOnClosingKeepsTheDialogOpen) {
    std::string path = remember("walls.lb2", 2);
    open(3);
    SetDlgItemTextA(dialog, IDC_LIB_DESCRIPTION, "Changed");
    refresh();
    EXPECT_TRUE(enabled(IDC_LIB_SAVE));
    {
        WritesFail fail;
        message_box_script({ANSWER_YES});
        SendMessageA(dialog, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(boxes().front(), "Save changed library data?");
    EXPECT_NE(wind_profile_lib_list, nullptr);  // still open
    EXPECT_TRUE(enabled(IDC_LIB_SAVE));
    EXPECT_EQ(read_text_file(path), read_text_file(fixture_path("walls.lb2")));

    message_box_reset();
    message_box_script({ANSWER_YES});
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(wind_profile_lib_list, nullptr);
    EXPECT_NE(read_text_file(path).find("\nChanged\n"), std::string::npos);
}

TEST_F(LibraryManager, ACancelledSaveDialogKeepsTheDataAndStopsBrowse) {
    WindProfile p;
    wind_profile_defaults(&p);
    std::snprintf(p.name, sizeof p.name, "roof");
    elmt_insert(&wind_profile_list, &wind_profile_free_list, &p, sizeof p, &project_pool);
    open(3);
    EXPECT_EQ(text(IDC_LIB_NAME), "");
    select(IDC_PRJ_LIST, {"roof"});
    click(IDC_PRJ_COPY_TO_LIBRARY);
    ASSERT_EQ(names(IDC_LIB_LIST), std::vector<std::string>{"roof"});

    std::string other = remember("walls.lb2", 2);
    message_box_script({ANSWER_YES});
    file_answers().push_back("");     // the save dialog is cancelled
    file_answers().push_back(other);  // an open dialog would choose this
    click(IDC_LIB_BROWSE);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Save changed library data?"});
    EXPECT_EQ(file_dialogs_shown, 1);
    EXPECT_EQ(names(IDC_LIB_LIST), std::vector<std::string>{"roof"});
    EXPECT_NE(wind_profile_lib_list, nullptr);

    // The same for New.
    message_box_reset();
    message_box_script({ANSWER_YES});
    file_answers().push_front("");
    click(IDC_LIB_FILE_NEW);
    EXPECT_EQ(names(IDC_LIB_LIST), std::vector<std::string>{"roof"});

    // Answered No, Browse reads the other file and the changes are dropped.
    message_box_reset();
    message_box_script({ANSWER_NO});
    click(IDC_LIB_BROWSE);
    EXPECT_EQ(names(IDC_LIB_LIST), (std::vector<std::string>{"flat", "wall"}));
    EXPECT_EQ(text(IDC_LIB_NAME), "walls.lb2");
}

TEST_F(LibraryManager, BrowseRefusesAFileOfAnotherKind) {
    open(3);
    std::string other = dir.file("openings.lb3");
    write_text_file(other, read_text_file(fixture_path("openings.lb3")));
    file_answers().push_back(other);
    click(IDC_LIB_BROWSE);
    EXPECT_NE(log.text().find("Invalid library file extension: lb3"), std::string::npos) << log.text();
    EXPECT_TRUE(names(IDC_LIB_LIST).empty());
    EXPECT_EQ(text(IDC_LIB_NAME), "");
}

TEST_F(LibraryManager, AConvertedLibraryShowsConvertedAndSaveAsksForAName) {
    library_convert_steps[1] = [](char* path, int kind) {
        std::string t = read_text_file(path);
        t.replace(0, t.find('\n'), std::string(library_kind_names[kind]) + " VorodiD 2.1");
        write_text_file(library_backup_path, t);
        std::snprintf(path, LIBRARY_PATH_SIZE, "%s", library_backup_path);
        return 0;
    };
    library_convert_steps[2] = [](char* path, int kind) {
        std::string t = read_text_file(path);
        t.replace(0, t.find('\n'), std::string(library_kind_names[kind]) + " VorodiD 2.4c");
        write_text_file(library_backup_path, t);
        std::snprintf(path, LIBRARY_PATH_SIZE, "%s", library_backup_path);
        return 0;
    };
    std::string path = remember("office.lb0", 0);
    std::string text0 = read_text_file(path);
    text0.replace(0, text0.find('\n'), "ContaminantLibrary VorodiD 2.0");
    write_text_file(path, text0);
    open(6);
    EXPECT_EQ(text(IDC_LIB_NAME), "(converted)");
    EXPECT_EQ(names(IDC_LIB_LIST).size(), 11u);
    // No local species: the project side cannot make a source/sink element.
    EXPECT_FALSE(enabled(IDC_PRJ_NEW));
    EXPECT_EQ(text(IDC_LIB_STATUS), "No local species.\n");

    SetDlgItemTextA(dialog, IDC_LIB_DESCRIPTION, "Converted once");
    refresh();
    std::string saved = dir.file("new.lb0");
    file_answers().push_back(saved);
    click(IDC_LIB_SAVE_AS);
    EXPECT_EQ(file_dialogs_shown, 1);
    EXPECT_EQ(text(IDC_LIB_NAME), "new.lb0");
    EXPECT_EQ(read_text_file(saved).substr(0, 47), "ContaminantLibrary VorodiD 2.4c\nConverted once\n");
    EXPECT_EQ(read_text_file(path), text0);
}

TEST_F(LibraryManager, OccupancySchedulesHaveNoLibrarySide) {
    open(10);
    EXPECT_FALSE(enabled(IDC_LIB_BROWSE));
    EXPECT_FALSE(enabled(IDC_LIB_LIST));
    EXPECT_FALSE(enabled(IDC_LIB_SAVE_AS));
    EXPECT_FALSE(enabled(IDC_PRJ_COPY_TO_LIBRARY));
    EXPECT_EQ(caption(), "VORODID Data and Library Manager: Occupancy Schedules");
}

TEST_F(LibraryManager, ElementsInUseCannotBeDeleted) {
    remember("office.lb0", 0);
    open(1);
    // VOC is used by library elements: its Delete stays disabled.
    select(IDC_LIB_LIST, {"VOC"});
    refresh();
    EXPECT_FALSE(enabled(IDC_LIB_DELETE));
    select(IDC_LIB_LIST, {"H2O"});
    refresh();
    EXPECT_FALSE(enabled(IDC_LIB_DELETE));  // the kinetic reaction's product
    // Species are made and edited in the library through Species Properties.
    EXPECT_TRUE(enabled(IDC_LIB_NEW));
    EXPECT_TRUE(enabled(IDC_LIB_EDIT));

    select(IDC_LIB_LIST, {"CO2", "VOC"});
    click(IDC_LIB_COPY_TO_PROJECT);
    Species* voc = elmt_find_quiet(species_list, "VOC");
    ASSERT_NE(voc, nullptr);
    voc->use_count = 1;
    select(IDC_PRJ_LIST, {"VOC"});
    refresh();
    EXPECT_FALSE(enabled(IDC_PRJ_DELETE));
    select(IDC_PRJ_LIST, {"CO2"});
    refresh();
    EXPECT_TRUE(enabled(IDC_PRJ_DELETE));
    library_setup_flag = 0;
    refresh();
    EXPECT_FALSE(enabled(IDC_PRJ_DELETE));
}

}  // namespace

namespace {

TEST_F(LibraryManager, SuperElementsGoToTheLibraryOnlyWhenDefined) {
    remember("office.lb5", 5);
    open(11);
    EXPECT_EQ(names(IDC_LIB_LIST), (std::vector<std::string>{"SE_1", "SE_2", "SE_sched"}));
    EXPECT_FALSE(enabled(IDC_LIB_NEW));
    select(IDC_LIB_LIST, {"SE_1"});
    refresh();
    EXPECT_FALSE(enabled(IDC_LIB_EDIT));
    click(IDC_LIB_COPY_TO_PROJECT);
    EXPECT_EQ(names(IDC_PRJ_LIST), std::vector<std::string>{"SE_1"});
    SuperElement* mine = super_element_list;
    ASSERT_NE(mine, nullptr);
    std::snprintf(mine->description, sizeof mine->description, "changed here");
    mine->flags &= (uint16_t)~SUPER_FLAG_DEFINED;
    select(IDC_LIB_LIST, {});  // a library selection would be looked at last
    select(IDC_PRJ_LIST, {"SE_1"});
    refresh();
    EXPECT_FALSE(enabled(IDC_PRJ_COPY_TO_LIBRARY));
    mine->flags |= SUPER_FLAG_DEFINED;
    refresh();
    EXPECT_TRUE(enabled(IDC_PRJ_COPY_TO_LIBRARY));
    model_list_release(super_element_subnodes(mine), "CtLst");
    super_element_list = nullptr;
}

}  // namespace

namespace {

DWORD_PTR help_topic_seen = 0;
HWND WINAPI help_stand_in(HWND, LPCSTR, UINT, DWORD_PTR data) {
    help_topic_seen = data;
    return nullptr;
}

TEST_F(LibraryManager, F1OpensTheManagersHelpTopic) {
    html_help_set(help_stand_in);
    open(4);
    HELPINFO info{};
    info.cbSize = sizeof info;
    SendMessageA(dialog, WM_HELP, 0, (LPARAM)&info);
    EXPECT_EQ(help_topic_seen, (DWORD_PTR)112);
    html_help_set(nullptr);
}

}  // namespace

namespace {

TEST_F(LibraryManager, ScheduleListsShowTheLaunchCategoryOnly) {
    remember("office.lb1", 1);
    open(9, 5, 2);
    EXPECT_EQ(caption(), "VORODID Data and Library Manager: Day Schedules");
    EXPECT_EQ(names(IDC_LIB_LIST), std::vector<std::string>{"warm"});
    EXPECT_EQ(text(IDC_LIB_ELEMENT_DESC), "*thermostat");
    // In use by the library's week schedules: not to be deleted.
    select(IDC_LIB_LIST, {"warm"});
    EXPECT_FALSE(enabled(IDC_LIB_DELETE));
    DestroyWindow(dialog);
    dialog = nullptr;
    open(2, 1, 0);
    EXPECT_EQ(names(IDC_LIB_LIST), std::vector<std::string>{"plain"});
}

}  // namespace
