// The File menu's project commands and the Level menu through the main window procedure:
// New, Open, Save, Save As, the save question before a project is left, Project
// Description, the recent projects list and its submenu, the older-format copies, the file
// dialogs' types and folders and the header preview, and the level commands.
#include "TestSupport.h"

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "VORODID.h"
#include "app/FileWindow.h"
#include "shell/ProjDlg.h"
#include "contaminants/Species.h"
#include "core/OList.h"
#include "elements/AfeModels.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Notes.h"
#include "model/Paths.h"
#include "schedules/Schedules.h"

namespace {

namespace fs = std::filesystem;

using FileCmds = FileWindow;

// ---------------------------------------------------------------------------------------------
// Caption, Save and Save As

TEST_F(FileCmds, CaptionNamesTheFileOrUntitled) {
    EXPECT_EQ(caption(), "VOZORAR2 - (untitled)");
    window_title_update(window, "house.prj");
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    window_title_update(window, nullptr);
    EXPECT_EQ(caption(), "VOZORAR2 - (untitled)");
}

TEST_F(FileCmds, SaveOnUntitledAsksForANameThenSaveWritesThatFile) {
    project_modified = 1;
    const std::string path = in_dir("house.prj");
    file_dialog_answers().push_back(path);
    command(IDM_SAVE_PROJECT);
    ASSERT_EQ(file_dialogs_seen().size(), 1u);
    EXPECT_EQ(file_dialogs_seen()[0].save, 1);
    EXPECT_EQ(file_dialogs_seen()[0].filter, "Project Files (*.PRJ)");
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    EXPECT_STREQ(project_name, "house");
    EXPECT_STREQ(project_path, path.c_str());
    EXPECT_EQ(recent(), std::vector<std::string>{path});
    EXPECT_EQ(project_modified, 0);
    const std::string first = read_text_file(path);
    EXPECT_EQ(first.rfind("VorodiD 2.4c", 0), 0u) << first.substr(0, 40);

    // Named now: Save writes the same file without a dialog.
    std::snprintf(project_description, sizeof project_description, "changed");
    project_modified = 1;
    command(IDM_SAVE_PROJECT);
    EXPECT_EQ(file_dialogs_seen().size(), 1u);
    EXPECT_NE(read_text_file(path).find("\nchanged\n"), std::string::npos);
    EXPECT_EQ(project_modified, 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(FileCmds, SaveAsCancelledLeavesCaptionPathAndListAlone) {
    const std::string path = project_saved("house");
    file_dialog_answers().push_back("");
    command(IDM_SAVE_PROJECT_AS);
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    EXPECT_STREQ(project_path, path.c_str());
    EXPECT_STREQ(file_path_buffer, path.c_str());
    EXPECT_STREQ(file_title_buffer, "house.prj");
    EXPECT_EQ(recent(), std::vector<std::string>{path});
    // The PRJ save dialog proposed the project's own file in its folder.
    ASSERT_EQ(file_dialogs_seen().size(), 2u);
    EXPECT_EQ(file_dialogs_seen()[1].proposed, path);
    EXPECT_EQ(file_dialogs_seen()[1].initial_dir + "house.prj", path);
    EXPECT_TRUE(file_dialogs_seen()[1].flags & OFN_OVERWRITEPROMPT);
}

// Save As of a new project starts in the folder last used, or else in the user's documents,
// not in the program's data folder.
TEST_F(FileCmds, SaveAsOfANewProjectStartsInTheLastFolderOrTheDocuments) {
    char documents[MAX_PATH] = "";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
    file_dialog_answers().push_back("");
    command(IDM_SAVE_PROJECT_AS);
    ASSERT_FALSE(file_dialogs_seen().empty());
    EXPECT_EQ(file_dialogs_seen().back().initial_dir, documents);

    const std::string path = in_dir("house.prj");
    file_dialog_answers().push_back(path);
    command(IDM_SAVE_PROJECT_AS);
    command(IDM_NEW_PROJECT);
    file_dialog_answers().push_back("");
    command(IDM_SAVE_PROJECT_AS);
    EXPECT_EQ(file_dialogs_seen().back().initial_dir + "house.prj", path);
}

// A failed Save As leaves the editor on the file it held (or untitled): the caption, the save
// question at the window's close and the next Save all name that file, never the one that could
// not be written, and the list is not changed.
TEST_F(FileCmds, SaveAsThatFailsLeavesTheEditorOnTheFileItHolds) {
    struct Case {
        const char* what;
        bool saved_before;
        const char* caption;
        const char* question;  // the name the save question gives
    } cases[] = {
        {"a project saved as house", true, "VOZORAR2 - house.prj", "house"},
        {"an untitled project", false, "VOZORAR2 - (untitled)", "(untitled)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string path = c.saved_before ? project_saved("house") : "";
        if (!c.saved_before) zone_drawn();
        const std::string bad = in_dir("missing\\other.prj");
        file_dialog_answers().push_back(bad);
        project_modified = 1;
        command(IDM_SAVE_PROJECT_AS);
        EXPECT_GT(errors(), 0);
        EXPECT_EQ(project_modified, 1);
        EXPECT_EQ(caption(), c.caption);
        EXPECT_STREQ(project_path, path.c_str());
        EXPECT_STREQ(project_name, c.saved_before ? "house" : "");
        EXPECT_STREQ(file_title_buffer, c.saved_before ? "house.prj" : "");
        EXPECT_EQ(recent(), c.saved_before ? std::vector<std::string>{path} : std::vector<std::string>{});

        // Closing the window asks about the same file (Cancel keeps the window).
        message_box_history().clear();
        message_box_script({ANSWER_CANCEL});
        SendMessageA(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(IsWindow(window));
        ASSERT_EQ(message_box_history().size(), 1u);
        EXPECT_EQ(message_box_history()[0].text,
                  std::string("Save changes to current project file: ") + c.question + " ?");

        // Save writes the file held, or asks for a name.
        std::snprintf(project_description, sizeof project_description, "after the failed Save As");
        file_dialogs_seen().clear();
        file_dialog_answers().push_back("");
        command(IDM_SAVE_PROJECT);
        EXPECT_EQ(file_dialogs_seen().size(), c.saved_before ? 0u : 1u);
        if (c.saved_before) {
            EXPECT_EQ(project_modified, 0);
            EXPECT_NE(read_text_file(path).find("\nafter the failed Save As\n"), std::string::npos);
        }
        EXPECT_FALSE(std::filesystem::exists(bad));
    }
}

// ---------------------------------------------------------------------------------------------
// The save question before New, Open and the end of the program

struct QuestionCase {
    const char* what;
    int answer;           // to "Save changes ..."
    bool save_fails;      // the project's folder is gone, so its save fails
    bool untitled;        // Yes leads to Save As, which is cancelled
    bool goes_on;         // the command goes on (the model is replaced)
    bool file_rewritten;  // the project file got the change
};

const QuestionCase question_cases[] = {
    {"Yes, saved", ANSWER_YES, false, false, true, true},
    {"Yes, save fails", ANSWER_YES, true, false, false, false},
    {"Yes, Save As cancelled", ANSWER_YES, false, true, false, false},
    {"No", ANSWER_NO, false, false, true, false},
    {"Cancel", ANSWER_CANCEL, false, false, false, false},
};

// Arranges the project of a case: saved as house.prj, then changed (a third level).
void question_setup(FileCmds& t, const QuestionCase& c, std::string* path) {
    *path = t.project_saved("house");
    t.command(IDM_INSERT_ABOVE);
    std::snprintf(project_description, sizeof project_description, "unsaved change");
    project_modified = 1;
    if (c.save_fails) {
        std::snprintf(project_path, sizeof project_path, "%s", t.in_dir("gone\\house.prj").c_str());
    }
    if (c.untitled) {
        project_name[0] = '\0';
        file_dialog_answers().push_back("");  // Save As: Cancel
    }
    message_box_history().clear();
    file_dialogs_seen().clear();
    message_box_script({c.answer});
}

// The model of the case is still there, unsaved.
void expect_kept(FileCmds& t, const QuestionCase& c) {
    EXPECT_EQ(level_count, 3) << c.what;
    EXPECT_EQ(zone_count, 1) << c.what;
    EXPECT_STREQ(project_description, "unsaved change") << c.what;
    EXPECT_EQ(project_modified, 1) << c.what;
}

TEST_F(FileCmds, NewAsksFirstAndGoesOnOnlyWhenNothingIsLost) {
    for (const QuestionCase& c : question_cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::string path;
        question_setup(*this, c, &path);
        const std::string before = read_text_file(path);
        command(IDM_NEW_PROJECT);

        ASSERT_FALSE(message_box_history().empty());
        EXPECT_EQ(message_box_history()[0].text, std::string("Save changes to current project file: ") +
                                                     (c.untitled ? "(untitled)" : "house") + " ?");
        EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
        EXPECT_EQ(message_box_history()[0].style, (unsigned)(BOX_YESNOCANCEL | BOX_ICONQUESTION));
        const std::string after = read_text_file(path);
        EXPECT_EQ(after != before, c.file_rewritten);
        if (c.file_rewritten) {
            EXPECT_NE(after.find("unsaved change"), std::string::npos);
        }
        if (c.goes_on) {
            EXPECT_EQ(level_count, 1);
            EXPECT_EQ(zone_count, 0);
            EXPECT_STREQ(project_name, "");
            EXPECT_STREQ(project_description, "");
            EXPECT_EQ(caption(), "VOZORAR2 - (untitled)");
            EXPECT_EQ(project_modified, 0);
            // A new project starts with its description.
            EXPECT_EQ(dialogs_met(), std::vector<std::string>{"Project Description"});
        } else {
            expect_kept(*this, c);
            EXPECT_TRUE(dialogs_met().empty());
        }
    }
}

TEST_F(FileCmds, OpenAndExitAskTheSameWay) {
    for (const QuestionCase& c : question_cases) {
        SCOPED_TRACE(c.what);
        // Open: the open dialog comes only when the command goes on (here it is cancelled).
        TearDown();
        SetUp();
        std::string path;
        question_setup(*this, c, &path);
        command(IDM_OPEN_PROJECT);
        const bool opened_dialog = std::any_of(file_dialogs_seen().begin(), file_dialogs_seen().end(),
                                               [](const FileDialogSeen& s) { return s.save == 0; });
        EXPECT_EQ(opened_dialog, c.goes_on);
        if (!c.goes_on) expect_kept(*this, c);

        // Closing the window: it is destroyed only when nothing is lost.
        TearDown();
        SetUp();
        question_setup(*this, c, &path);
        SendMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(IsWindow(window) == FALSE, c.goes_on);
        if (!c.goes_on) expect_kept(*this, c);

        // The session's end asks with the query and says no when the project would be lost.
        if (!c.goes_on) {
            message_box_script({c.answer});
            if (c.untitled) file_dialog_answers().push_back("");
            EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), FALSE);
            expect_kept(*this, c);
        }
    }
}

// Nothing unsaved: no question.
TEST_F(FileCmds, NoQuestionWithoutChanges) {
    project_saved("house");
    message_box_history().clear();
    command(IDM_NEW_PROJECT);
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_EQ(level_count, 1);
}

// ---------------------------------------------------------------------------------------------
// New

TEST_F(FileCmds, NewResetsGridProjectAndDialogBuffers) {
    project_saved("house");
    sketch_arrays_free();
    grid_rows = 40;
    grid_cols = 30;
    sketch_arrays_alloc();
    cursor_row = cursor_col = 9;
    results_available = 1;
    command(IDM_NEW_PROJECT);
    EXPECT_EQ(grid_cols, 66);
    EXPECT_EQ(grid_rows, 58);
    EXPECT_EQ(cursor_row, 1);
    EXPECT_EQ(cursor_col, 1);
    EXPECT_EQ(results_available, 0);
    EXPECT_STREQ(file_path_buffer, "");
    EXPECT_STREQ(file_title_buffer, "");
    EXPECT_STREQ(project_dir, "");
    EXPECT_EQ(color_layer[57][65], (uint8_t)color_background);
    EXPECT_EQ(level_names(), std::vector<std::string>{"<1>"});
    EXPECT_EQ(level_lowest->delHt, 3.0f);
}

// ---------------------------------------------------------------------------------------------
// Open

TEST_F(FileCmds, OpenReadsTheProjectAndListsIt) {
    const std::string path = project_saved("house");
    command(IDM_NEW_PROJECT);
    ASSERT_EQ(level_count, 1);

    file_dialog_answers().push_back(path);
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(level_names(), (std::vector<std::string>{"<1>", "upper"}));
    EXPECT_EQ(level_current, level_lowest);
    EXPECT_EQ(zone_count, 1);
    EXPECT_STREQ(project_description, "A test house");
    EXPECT_STREQ(project_name, "house");
    EXPECT_STREQ(project_path, path.c_str());
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    EXPECT_EQ(project_modified, 0);
    EXPECT_EQ(data_changed, 0);
    EXPECT_EQ(recent(), std::vector<std::string>{path});
    // The PRJ open dialog has the preview and starts in the project's folder.
    const FileDialogSeen& open = file_dialogs_seen().back();
    EXPECT_EQ(open.save, 0);
    EXPECT_TRUE(open.preview);
    EXPECT_TRUE(open.flags & OFN_EXPLORER);
    EXPECT_EQ(open.extension, "prj");

    // Opening it again keeps one entry.
    file_dialog_answers().push_back(path);
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(recent(), std::vector<std::string>{path});
}

// A project named on the command line: the caption names its file in the same form as after
// Open and Save As, and an Open that is cancelled keeps it while the project stays open.
TEST_F(FileCmds, CommandLineProjectCaptionSurvivesACancelledOpen) {
    const std::string path = in_dir("house.prj");
    fs::copy_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj", path);
    DestroyWindow(window);
    project_free_all();
    level_list_reset();
    sketch_layers_reset();
    ASSERT_EQ(main_window_create(GetModuleHandleA(nullptr), SW_HIDE, path.c_str()), 1);
    window = main_window;
    EXPECT_EQ(errors(), 0) << log.text();
    ASSERT_STREQ(project_name, "house");
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");

    file_dialog_answers().push_back("");
    command(IDM_OPEN_PROJECT);
    ASSERT_EQ(file_dialogs_seen().size(), 1u);
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    EXPECT_STREQ(project_name, "house");
    EXPECT_EQ(level_count, 2);

    // Save still writes the project's own file, without asking for a name.
    const std::string before = read_text_file(path);
    std::snprintf(project_description, sizeof project_description, "renamed house");
    project_modified = 1;
    command(IDM_SAVE_PROJECT);
    EXPECT_EQ(file_dialogs_seen().size(), 1u);
    EXPECT_EQ(project_modified, 0);
    EXPECT_NE(read_text_file(path), before);

    file_dialog_answers().push_back(in_dir("house2.prj"));
    command(IDM_SAVE_PROJECT_AS);
    EXPECT_EQ(caption(), "VOZORAR2 - house2.prj");
    file_dialog_answers().push_back("");
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(caption(), "VOZORAR2 - house2.prj");
}

TEST_F(FileCmds, OpenAdoptsTheGridOfTheFile) {
    sketch_arrays_free();
    grid_rows = 60;
    grid_cols = 80;
    sketch_arrays_alloc();
    level_set_current(level_current);
    const std::string path = project_saved("wide");
    command(IDM_NEW_PROJECT);
    ASSERT_EQ(grid_cols, 66);
    file_dialog_answers().push_back(path);
    command(IDM_OPEN_PROJECT);
    ASSERT_EQ(grid_cols, 80);
    ASSERT_EQ(grid_rows, 60);
    color_layer[59][79] = 1;  // the layers have the new size
    EXPECT_EQ(zone_count, 1);
}

TEST_F(FileCmds, OpenOfAMissingFileChangesNothing) {
    const std::string path = project_saved("house");
    const std::string missing = in_dir("nothere.prj");
    file_dialog_answers().push_back(missing);
    command(IDM_OPEN_PROJECT);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "Could not find file: " + missing);
    EXPECT_EQ(message_box_history()[0].caption, "ERROR");
    EXPECT_EQ(message_box_history()[0].style, (unsigned)BOX_ICONSTOP);
    EXPECT_EQ(level_count, 2);
    EXPECT_STREQ(file_path_buffer, path.c_str());
    EXPECT_STREQ(file_title_buffer, "house.prj");
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
}

// A file that is no project is refused before anything is released: the open project, its
// name and its changes stay; the message keeps the file's name apart from its text.
TEST_F(FileCmds, OpenOfAFileThatIsNoProjectKeepsTheOpenProject) {
    const std::string path = project_saved("house");
    std::snprintf(project_description, sizeof project_description, "changed, not saved");
    project_modified = 1;
    struct Case {
        std::string name, text, message;
    } cases[] = {
        {"notes.prj", "not a project file\nat all\n", "\nCannot convert to VorodiD 2.4"},
        {"newer.prj", "VorodiD 3.0a 0\nfrom later\n", " is a VorodiD 3.0 file"},
        {"empty.prj", "", "\nCannot convert to VorodiD 2.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = in_dir(c.name);
        write_text_file(bad, c.text);
        // a modified project is offered for saving first: No keeps it in memory only
        message_box_script({ANSWER_NO});
        file_dialog_answers().push_back(bad);
        command(IDM_OPEN_PROJECT);
        EXPECT_NE(log.text().find(bad + c.message), std::string::npos) << log.text();
        EXPECT_EQ(level_count, 2);
        EXPECT_EQ(zone_count, 1);
        EXPECT_STREQ(project_description, "changed, not saved");
        EXPECT_EQ(project_modified, 1);
        EXPECT_STREQ(project_name, "house");
        EXPECT_STREQ(project_path, path.c_str());
        EXPECT_STREQ(file_path_buffer, path.c_str());
        EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
        EXPECT_EQ(recent(), std::vector<std::string>{path});
    }
}

// A file that passes its header but does not read leaves an empty untitled project, out of
// the list.
TEST_F(FileCmds, OpenThatFailsLeavesAnUntitledEmptyProject) {
    const std::string path = project_saved("house");
    const std::string bad = in_dir("bad.prj");
    write_text_file(bad, "VorodiD 2.4c 0\nbroken\nnot a run control\n");
    file_dialog_answers().push_back(bad);
    command(IDM_OPEN_PROJECT);
    EXPECT_GT(errors(), 0);
    EXPECT_EQ(level_count, 1);
    EXPECT_EQ(zone_count, 0);
    EXPECT_STREQ(project_name, "");
    EXPECT_STREQ(file_path_buffer, "");
    EXPECT_EQ(caption(), "VOZORAR2 - (untitled)");
    EXPECT_EQ(recent(), std::vector<std::string>{path});
    // Save now asks for a name rather than writing over bad.prj.
    file_dialog_answers().push_back("");
    command(IDM_SAVE_PROJECT);
    EXPECT_EQ(file_dialogs_seen().back().save, 1);
    EXPECT_EQ(read_text_file(bad), "VorodiD 2.4c 0\nbroken\nnot a run control\n");
}

// The sample house with a fraction of 99 at 07:00 in its window schedule: the open names the
// file, the line, the schedule and the value in its box and keeps nothing of the file; at the
// bound it opens with no box.
TEST_F(FileCmds, OpenOfAValueBeyondItsBoundNamesItAndKeepsNothing) {
    const std::string house = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    const struct {
        const char* value;
        const char* said;  // nullptr: opens with no box
    } cases[] = {
        {"99", "Day-schedule daytime: fraction 99 outside 0 to 1, in line 104 of "},
        {"1.01", "Day-schedule daytime: fraction 1.01 outside 0 to 1, in line 104 of "},
        {"1", nullptr},
        {"0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::string text = house;
        const size_t at = text.find(" 07:00:00 1\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 12, std::string(" 07:00:00 ") + c.value + "\n");
        const std::string path = in_dir("house.prj");
        write_text_file(path, text);
        command(IDM_NEW_PROJECT);
        message_box_history().clear();
        error_report(ERR_COUNT_RESET, "", 0, "");
        file_dialog_answers().push_back(path);
        error_mode = 2;  // every report a box, as in the editor
        command(IDM_OPEN_PROJECT);
        error_mode = 0;
        if (!c.said) {
            EXPECT_TRUE(message_box_history().empty()) << message_box_history()[0].text;
            EXPECT_EQ(errors(), 0);
            EXPECT_GT(zone_count, 0);
            EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
            continue;
        }
        ASSERT_FALSE(message_box_history().empty());
        EXPECT_EQ(message_box_history()[0].caption, "ERROR");
        EXPECT_NE(message_box_history()[0].text.find(std::string(c.said) + path), std::string::npos)
            << message_box_history()[0].text;
        EXPECT_EQ(level_count, 1);
        EXPECT_EQ(zone_count, 0);
        EXPECT_EQ(caption(), "VOZORAR2 - (untitled)");
    }
}

TEST_F(FileCmds, ReadOnlyProjectOpensUntitledAndModified) {
    const std::string path = project_saved("house");
    command(IDM_NEW_PROJECT);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    file_dialog_answers().push_back(path);
    command(IDM_OPEN_PROJECT);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(level_count, 2);
    EXPECT_STREQ(project_name, "");
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(caption(), "VOZORAR2 - (untitled)");
    EXPECT_EQ(recent(), std::vector<std::string>{path});
}

// A project of an older version is converted into the working copy and opens untitled and
// modified, so that the next save asks for a name; the user's file is not written.
std::string& converted_text() {
    static std::string text;
    return text;
}
int conversion_step(const char*, const char* copy) {
    write_text_file(copy, converted_text());
    return 0;
}

TEST_F(FileCmds, ConvertedProjectOpensUntitledAndModified) {
    const std::string current = project_saved("house");
    converted_text() = read_text_file(current);
    const std::string old = in_dir("old.prj");
    const std::string old_text = "VorodiD 2.3 0" + converted_text().substr(converted_text().find('\n'));
    write_text_file(old, old_text);
    project_convert_steps[4] = conversion_step;

    file_dialog_answers().push_back(old);
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(prj_converted, 1);
    EXPECT_EQ(level_count, 2);
    EXPECT_STREQ(project_name, "");
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(caption(), "VOZORAR2 - (untitled)");
    EXPECT_EQ(recent(), (std::vector<std::string>{current, old}));
    EXPECT_EQ(read_text_file(old), old_text);

    // From the list, after another project: the caption names no file, not the one before.
    project_modified = 0;
    command(IDM_RECENT_FIRST);  // house
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    command(IDM_RECENT_FIRST);  // old
    EXPECT_EQ(prj_converted, 1);
    EXPECT_STREQ(project_name, "");
    EXPECT_EQ(project_modified, 1);
    EXPECT_STREQ(file_title_buffer, "");
    EXPECT_EQ(caption(), "VOZORAR2 - (untitled)");
    EXPECT_EQ(recent(), (std::vector<std::string>{current, old}));
}

// ---------------------------------------------------------------------------------------------
// Recent projects

TEST_F(FileCmds, RecentSubmenuListsNewestFirstOrNone) {
    HMENU file = GetSubMenu(GetMenu(window), 0);
    HMENU sub = GetSubMenu(file, 9);
    ASSERT_TRUE(sub);
    auto items = [&] {
        std::vector<std::pair<UINT, std::string>> out;
        for (int i = 0; i < GetMenuItemCount(sub); ++i) {
            char text[300] = "";
            GetMenuStringA(sub, i, text, sizeof text, MF_BYPOSITION);
            out.emplace_back(GetMenuItemID(sub, i), text);
        }
        return out;
    };
    recent_projects_menu_build(window);
    EXPECT_EQ(items(), (std::vector<std::pair<UINT, std::string>>{{4106, "none"}}));

    for (int i = 0; i < 10; ++i) recent_projects_add(("C:\\p\\" + std::to_string(i) + ".prj").c_str());
    recent_projects_menu_build(window);
    auto all = items();
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[0], std::make_pair(79u, std::string("&1 C:\\p\\9.prj")));
    EXPECT_EQ(all[9], std::make_pair(70u, std::string("&10 C:\\p\\0.prj")));

    // A long path is shortened with an ellipsis.
    const std::string longer = "C:\\" + std::string(40, 'a') + "\\" + std::string(40, 'b') + "\\" +
                               std::string(40, 'c') + "\\house.prj";
    recent_projects_add(longer.c_str());
    recent_projects_menu_build(window);
    const std::string shown = items()[0].second;
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_LT(shown.size(), longer.size());
    EXPECT_NE(shown.find("house.prj"), std::string::npos) << shown;
}

TEST_F(FileCmds, RecentEntryOpensAndBecomesNewest) {
    std::vector<std::string> paths;
    for (const char* name : {"one", "two", "three"}) {
        paths.push_back(project_saved(name, name));
        command(IDM_NEW_PROJECT);
    }
    ASSERT_EQ(recent(), paths);
    // The third newest is the oldest entry: command 70.
    command(IDM_RECENT_FIRST);
    EXPECT_EQ(errors(), 0);
    EXPECT_STREQ(project_description, "one");
    EXPECT_STREQ(project_name, "one");
    EXPECT_STREQ(file_title_buffer, "one.prj");
    EXPECT_STREQ(file_path_buffer, paths[0].c_str());
    EXPECT_EQ(caption(), "VOZORAR2 - one.prj");
    EXPECT_EQ(project_modified, 0);
    EXPECT_EQ(recent(), (std::vector<std::string>{paths[1], paths[2], paths[0]}));
    EXPECT_NE(log.text().find("Recent Project: " + paths[0] + "\n"), std::string::npos);
}

// An entry whose file is gone drops out of the list; the open project stays as it was.
TEST_F(FileCmds, RecentEntryThatNoLongerReadsDropsOut) {
    const std::string path = project_saved("house");
    const std::string gone = in_dir("gone.prj");
    recent_projects_add(gone.c_str());
    command(IDM_RECENT_FIRST + 1);
    EXPECT_NE(log.text().find("Could not open file: " + gone), std::string::npos) << log.text();
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    EXPECT_STREQ(project_name, "house");
    EXPECT_STREQ(project_path, path.c_str());
    EXPECT_STREQ(file_path_buffer, path.c_str());
    EXPECT_EQ(recent(), std::vector<std::string>{path});
    EXPECT_EQ(level_count, 2);
}

// An entry that turns out to be no project is refused the same way.
TEST_F(FileCmds, RecentEntryThatIsNoProjectKeepsTheOpenProject) {
    const std::string path = project_saved("house");
    const std::string notes = in_dir("notes.prj");
    write_text_file(notes, "some notes\n");
    recent_projects_add(notes.c_str());
    command(IDM_RECENT_FIRST + 1);
    EXPECT_NE(log.text().find(notes + "\nCannot convert to VorodiD 2.4"), std::string::npos) << log.text();
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    EXPECT_STREQ(project_name, "house");
    EXPECT_EQ(level_count, 2);
    EXPECT_EQ(zone_count, 1);
}

// The list reaches Projects.txt in the data folder when the program ends.
TEST_F(FileCmds, ProjectsFileWrittenAtTheEnd) {
    const std::string path = project_saved("house");
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    const std::string text = read_text_file(in_dir("Projects.txt"));
    EXPECT_EQ(text,
              "RecentProjectsFile VorodiD 2.4   ! file type identification\n"
              "  1     ! numberof projects\n" +
                  path + "\n\n\n\n\n\n\n\n\n\n");
    recent_projects_reset();
    read_recent_projects();
    EXPECT_EQ(recent(), std::vector<std::string>{path});
}

// ---------------------------------------------------------------------------------------------
// Project Description

TEST_F(FileCmds, ProjectDescriptionEditsACopy) {
    std::snprintf(project_description, sizeof project_description, "old text");
    std::string shown, title;
    dialog_actions().push_back([&](HWND d) {
        shown = dialog_text(d, IDC_ANNOTATION_TEXT);
        char t[64];
        GetWindowTextA(d, t, sizeof t);
        title = t;
        SetDlgItemTextA(d, IDC_ANNOTATION_TEXT, "typed but cancelled");
        dialog_click(d, IDCANCEL);
    });
    command(IDM_PROJECT_DESCRIPTION);
    EXPECT_EQ(shown, "old text");
    EXPECT_EQ(title, "Project Description");
    EXPECT_STREQ(project_description, "old text");
    EXPECT_EQ(project_modified, 0);

    // OK: at most 70 characters are typed in.
    const std::string typed(75, 'x');
    dialog_actions().push_back([&](HWND d) {
        SetDlgItemTextA(d, IDC_ANNOTATION_TEXT, "");
        SendDlgItemMessageA(d, IDC_ANNOTATION_TEXT, EM_REPLACESEL, FALSE,
                            reinterpret_cast<LPARAM>(typed.c_str()));
        dialog_click(d, IDOK);
    });
    command(IDM_PROJECT_DESCRIPTION);
    EXPECT_EQ(std::string(project_description), std::string(70, 'x'));
    EXPECT_EQ(project_modified, 1);
}

// ---------------------------------------------------------------------------------------------
// Older-format copies

std::vector<std::string>& copies_written() {
    static std::vector<std::string> written;
    return written;
}
int copy_write(const char* path) {
    copies_written().push_back(path);
    project_modified = 0;  // the older writers clear it
    return 0;
}
int copy_refused() { return 1; }

TEST_F(FileCmds, OlderFormatCopyIsProposedBesideTheProject) {
    copies_written().clear();
    const std::string path = project_saved("house");
    project_modified = 1;
    older_format_writers[OLDER_FORMAT_V21] = {nullptr, copy_write};
    file_dialog_answers().push_back(in_dir("house(2.1).prj"));
    command(IDM_SAVE_V21);
    ASSERT_EQ(file_dialogs_seen().size(), 2u);
    EXPECT_EQ(file_dialogs_seen()[1].proposed, in_dir("house(2.1).prj"));
    EXPECT_EQ(copies_written(), std::vector<std::string>{in_dir("house(2.1).prj")});
    // The project stays what it was.
    EXPECT_STREQ(project_name, "house");
    EXPECT_STREQ(project_path, path.c_str());
    EXPECT_EQ(caption(), "VOZORAR2 - house.prj");
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(recent(), std::vector<std::string>{path});

    // A refused feature check shows no dialog; a cancelled dialog writes nothing.
    older_format_writers[OLDER_FORMAT_V10] = {copy_refused, copy_write};
    command(IDM_SAVE_V10);
    EXPECT_EQ(file_dialogs_seen().size(), 2u);
    older_format_writers[OLDER_FORMAT_V20] = {nullptr, copy_write};
    file_dialog_answers().push_back("");
    command(IDM_SAVE_V20);
    EXPECT_EQ(file_dialogs_seen().size(), 3u);
    EXPECT_EQ(file_dialogs_seen()[2].proposed, in_dir("house(2.0).prj"));
    EXPECT_EQ(copies_written().size(), 1u);
    EXPECT_STREQ(project_name, "house");
}

// ---------------------------------------------------------------------------------------------
// The file dialogs

TEST_F(FileCmds, DialogTypesFoldersAndKeywords) {
    std::snprintf(program_drive, sizeof program_drive, "D:");
    std::snprintf(program_dir, sizeof program_dir, "\\Prog\\");
    std::snprintf(project_drive, sizeof project_drive, "E:");
    std::snprintf(project_dir, sizeof project_dir, "\\Work\\");
    std::snprintf(project_name, sizeof project_name, "office");
    char path[FILE_BUFFER_SIZE] = "C:\\lib\\mine.lb2", title[FILE_BUFFER_SIZE] = "";

    file_save_dialog(window, path, title, "PRJ");
    EXPECT_EQ(file_dialogs_seen().back().proposed, "E:\\Work\\office.prj");
    EXPECT_EQ(file_dialogs_seen().back().initial_dir, "E:\\Work\\");
    file_save_dialog(window, path, title, "TXT");
    EXPECT_EQ(file_dialogs_seen().back().proposed, "E:\\Work\\office.txt");
    EXPECT_EQ(file_dialogs_seen().back().filter, "Text Files (*.TXT)");

    std::snprintf(path, sizeof path, "C:\\lib\\mine.lb2");
    file_save_dialog(window, path, title, "LB2");
    EXPECT_EQ(file_dialogs_seen().back().proposed, "C:\\lib\\mine.lb2");
    EXPECT_EQ(file_dialogs_seen().back().initial_dir, "D:\\Prog\\");
    EXPECT_EQ(file_dialogs_seen().back().filter, "Wind Profile Library Files (*.LB2)");

    file_open_dialog(window, path, title, "LB5");
    EXPECT_EQ(file_dialogs_seen().back().initial_dir, "D:\\Prog\\");
    EXPECT_TRUE(file_dialogs_seen().back().preview);
    file_open_dialog(window, path, title, "WPC");
    EXPECT_EQ(file_dialogs_seen().back().initial_dir, "E:\\Work\\");
    EXPECT_FALSE(file_dialogs_seen().back().preview);

    // The bitmap type saves to the caller's path; it is not offered for opening.
    std::snprintf(path, sizeof path, "C:\\pics\\grid.bmp");
    file_save_dialog(window, path, title, "BMP");
    EXPECT_EQ(file_dialogs_seen().back().proposed, "C:\\pics\\grid.bmp");
    EXPECT_EQ(file_dialogs_seen().back().filter, "Bitmap Files (*.BMP)");
    EXPECT_EQ(file_dialogs_seen().back().extension, "bmp");
    EXPECT_TRUE(file_dialogs_seen().back().flags & OFN_OVERWRITEPROMPT);
    EXPECT_FALSE(file_dialogs_seen().back().preview);

    // Unknown keywords: no dialog.
    const size_t shown = file_dialogs_seen().size();
    EXPECT_EQ(file_save_dialog(window, path, title, "WTH"), 0);
    EXPECT_EQ(file_open_dialog(window, path, title, "XYZ"), FILE_OPEN_CANCELLED);
    EXPECT_EQ(file_open_dialog(window, path, title, "BMP"), FILE_OPEN_CANCELLED);
    EXPECT_EQ(file_dialogs_seen().size(), shown);
    EXPECT_EQ(errors(), 5);  // three "Invalid file extension: " and two of the lookup's own reports
    EXPECT_NE(log.text().find("Invalid file extension: WTH"), std::string::npos);
    EXPECT_NE(log.text().find("Invalid file extension: XYZ"), std::string::npos);
    EXPECT_NE(log.text().find("Invalid file extension: BMP"), std::string::npos);
}

TEST_F(FileCmds, FileExistsFindsFilesFoldersAndPatterns) {
    write_text_file(in_dir("a.prj"), "x");
    EXPECT_EQ(file_exists(in_dir("a.prj").c_str()), 1);
    EXPECT_EQ(file_exists(dir.path.string().c_str()), 1);
    EXPECT_EQ(file_exists(in_dir("*.prj").c_str()), 1);
    EXPECT_EQ(file_exists(in_dir("*.wth").c_str()), 0);
    EXPECT_EQ(file_exists(in_dir("b.prj").c_str()), 0);
    EXPECT_EQ(file_exists(""), 0);
}

struct PreviewCase {
    const char* file;
    const char* extension;  // the dialog's default extension
    std::string text;
    const char* version;
    const char* description;
};

// The preview's texts by extension and first words; a NUL character in the lines it reads shows
// where it stands instead (the file will be refused), one after them changes nothing.
TEST_F(FileCmds, HeaderPreviewOfTheSelectedFile) {
    using namespace std::string_literals;
    const PreviewCase cases[] = {
        {"cur.prj", "prj", "VorodiD 2.4c 0\nMy house\n", "VorodiD 2.4c", "My house"},
        {"CAPS.PRJ", "prj", "VorodiD,2.2 0\nOld house\n", "VorodiD 2.2", "Old house"},
        {"old.prj", "prj", "Office tower\n5 4 3\n", "VorodiD 1.0", "Office tower"},
        {"sib.prj", "prj", "qprv 1.1\nSibling\n", "qprv 1.1", "Sibling"},
        {"sib2.prj", "prj", "Quelmo 3\nOther\n", "Quelmo 3", "Other"},
        {"what.prj", "prj", "Something\nelse\n", "Unknown PRJ format", "else"},
        {"w.wth", "wth", "WeatherFile VorodiD 2.0\nChicago\n", "WeatherFile VorodiD 2.0", "Chicago"},
        {"w1.wth", "wth", "Chicago 1961\n1 1 1\n", "WeatherFile VorodiD 1.0", "Chicago 1961"},
        {"l.lb3", "lb3", "AirflowElementsLibrary VorodiD 2.4\nDoors\n", "AirflowElementsLibrary VorodiD 2.4",
         "Doors"},
        {"l1.lb3", "lb3", "Doors and windows\n2\n", "ZEFRIN 1.0 Library", "Doors and windows"},
        {"c.ctm", "ctm", "ContaminantFile\nOutdoor\n", "ContaminantFile", "Outdoor"},
        {"other.txt", "prj", "VorodiD 2.4c\nx\n", "", ""},  // another extension
        {"nul1.prj", "prj", "VorodiD\0 2.4c 0\nMy house\n"s, "NUL character in line 1", ""},
        {"nul2.prj", "prj", "VorodiD 2.4c 0\nMy\0 house\n"s, "NUL character in line 2", ""},
        {"nul2.lb3", "lb3", "Doors\r\n\0\r\n"s, "NUL character in line 2", ""},
        {"nul_long.prj", "prj", std::string(600, 'x') + "\0\nMy house\n"s, "NUL character in line 1", ""},
        {"nul3.prj", "prj", "VorodiD 2.4c 0\nMy house\n\0"s, "VorodiD 2.4c", "My house"},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.file);
        write_text_file(in_dir(c.file), c.text);
        char version[FILE_PREVIEW_TEXT_SIZE] = "junk", description[FILE_PREVIEW_TEXT_SIZE] = "junk";
        file_preview_texts(in_dir(c.file).c_str(), c.extension, version, description, sizeof version);
        EXPECT_STREQ(version, c.version);
        EXPECT_STREQ(description, c.description);
    }
    char version[FILE_PREVIEW_TEXT_SIZE] = "junk", description[FILE_PREVIEW_TEXT_SIZE] = "junk";
    file_preview_texts(in_dir("absent.prj").c_str(), "prj", version, description, sizeof version);
    EXPECT_STREQ(version, "");
    EXPECT_STREQ(description, "");
}

// The hook of template 250 empties the texts at the start and fills them on a selection change,
// asking its parent (the open dialog, which runs in wide form) for the selected path.
LRESULT CALLBACK fake_open_dialog(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == CDM_GETFILEPATH) {
        const char* path = reinterpret_cast<const char*>(GetWindowLongPtrA(w, GWLP_USERDATA));
        const int n = MultiByteToWideChar(CP_ACP, 0, path, -1, reinterpret_cast<wchar_t*>(lp), (int)wp);
        return n > 0 ? n : -1;
    }
    return DefWindowProcA(w, m, wp, lp);
}

TEST_F(FileCmds, PreviewHookShowsTheSelection) {
    const std::string file = in_dir("sel.prj");
    write_text_file(file, "VorodiD 2.4c 0\nSelected house\n");
    WNDCLASSA wc{};
    wc.lpfnWndProc = fake_open_dialog;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FakeOpenDialog";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "FakeOpenDialog", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrA(parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(file.c_str()));
    OPENFILENAMEW record{};
    record.lCustData = reinterpret_cast<LPARAM>("prj");
    HWND child =
        CreateDialogParamA(wc.hInstance, MAKEINTRESOURCEA(IDD_FILE_PREVIEW), parent,
                           reinterpret_cast<DLGPROC>(FilePreviewHookProc), reinterpret_cast<LPARAM>(&record));
    ASSERT_TRUE(child);
    EXPECT_EQ(dialog_text(child, IDC_PREVIEW_VERSION), "");
    OFNOTIFYA note{};
    note.hdr.hwndFrom = parent;
    note.hdr.code = CDN_SELCHANGE;
    SendMessageA(child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
    EXPECT_EQ(dialog_text(child, IDC_PREVIEW_VERSION), "VorodiD 2.4c");
    EXPECT_EQ(dialog_text(child, IDC_PREVIEW_DESCRIPTION), "Selected house");
    DestroyWindow(child);
    DestroyWindow(parent);
}

// The system's open dialog takes template 250 below its file list, with the hook.
struct DialogParts {
    HWND version = nullptr, description = nullptr, files = nullptr;
};
BOOL CALLBACK dialog_parts_find(HWND child, LPARAM out) {
    auto* parts = reinterpret_cast<DialogParts*>(out);
    char cls[32] = "";
    GetClassNameA(child, cls, sizeof cls);
    if (GetDlgCtrlID(child) == IDC_PREVIEW_VERSION) parts->version = child;
    if (GetDlgCtrlID(child) == IDC_PREVIEW_DESCRIPTION) parts->description = child;
    if (std::strcmp(cls, "SysListView32") == 0) parts->files = child;
    return TRUE;
}
std::string window_text(HWND w) {
    char t[256] = "";
    if (w) GetWindowTextA(w, t, sizeof t);
    return t;
}

TEST_F(FileCmds, SystemOpenDialogCarriesThePreview) {
    file_dialog_set_platform(nullptr);
    write_text_file(in_dir("seen.prj"), "VorodiD 2.4c 0\nSeen\n");
    std::snprintf(project_drive, sizeof project_drive, "%s", "");
    std::snprintf(project_dir, sizeof project_dir, "%s\\", dir.path.string().c_str());
    DialogParts parts;
    std::string before, version, description;
    dialog_actions().push_back([&](HWND d) {
        EnumChildWindows(d, dialog_parts_find, reinterpret_cast<LPARAM>(&parts));
        before = window_text(parts.version);
        if (parts.files) {
            LVITEMA item{};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageA(parts.files, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        }
        version = window_text(parts.version);
        description = window_text(parts.description);
        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    char path[FILE_BUFFER_SIZE] = "", title[FILE_BUFFER_SIZE] = "";
    EXPECT_EQ(file_open_dialog(window, path, title, "PRJ"), FILE_OPEN_CANCELLED);
    ASSERT_TRUE(parts.version && parts.description);
    EXPECT_EQ(before, "");
    // Selecting the one project file of the folder shows its header.
    ASSERT_TRUE(parts.files);
    EXPECT_EQ(version, "VorodiD 2.4c");
    EXPECT_EQ(description, "Seen");
    EXPECT_EQ(dialogs_met().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Level menu

TEST_F(FileCmds, InsertAndDeleteLevelsRenumberAndStack) {
    level_current->delHt = 4.0f;
    command(IDM_INSERT_ABOVE);
    EXPECT_EQ(level_count, 2);
    EXPECT_EQ(level_current, level_highest);
    EXPECT_EQ(level_current->number, 2);
    EXPECT_FLOAT_EQ(level_current->refHt, 4.0f);
    EXPECT_EQ(data_changed, 1);
    // Below the lowest: a level at 0 with 3 m, the others stacked on it.
    level_set_current(level_lowest);
    command(IDM_INSERT_BELOW);
    EXPECT_EQ(level_current, level_lowest);
    EXPECT_EQ(level_count, 3);
    EXPECT_FLOAT_EQ(level_lowest->next->refHt, 3.0f);
    EXPECT_FLOAT_EQ(level_highest->refHt, 7.0f);
    EXPECT_EQ(level_highest->number, 3);

    // Delete asks; No keeps the level.
    message_box_script({ANSWER_NO});
    command(IDM_DELETE_LEVEL);
    EXPECT_EQ(level_count, 3);
    message_box_script({ANSWER_YES});
    command(IDM_DELETE_LEVEL);
    // The level above the deleted lowest one keeps its elevation; the rest stack on it.
    EXPECT_EQ(level_count, 2);
    EXPECT_FLOAT_EQ(level_lowest->refHt, 3.0f);
    EXPECT_FLOAT_EQ(level_highest->refHt, 7.0f);
    EXPECT_EQ(level_lowest->number, 1);
    EXPECT_EQ(level_highest->number, 2);
}

TEST_F(FileCmds, PasteLevelOfferedOnlyWhileALevelIsCopied) {
    HMENU menu = GetMenu(window);
    auto greyed = [&](int id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    zone_drawn();
    command(IDM_COPY_LEVEL);
    EXPECT_FALSE(greyed(IDM_PASTE_ABOVE));
    EXPECT_FALSE(greyed(IDM_PASTE_BELOW));
    command(IDM_PASTE_ABOVE);
    EXPECT_EQ(level_count, 2);
    EXPECT_EQ(zone_count, 2);  // the copied level's zone has a copy of its own
    EXPECT_FALSE(greyed(IDM_PASTE_ABOVE));

    // Edit Level Data forgets the copied level.
    dialog_actions().push_back([](HWND d) { dialog_click(d, IDCANCEL); });
    command(IDM_EDIT_LEVEL);
    EXPECT_EQ(dialogs_met(), std::vector<std::string>{"Level Data"});
    EXPECT_TRUE(greyed(IDM_PASTE_ABOVE));
    EXPECT_TRUE(greyed(IDM_PASTE_BELOW));
    EXPECT_EQ(level_copy_source, nullptr);
    command(IDM_PASTE_BELOW);
    EXPECT_EQ(level_count, 2);

    // Go to Level keeps it.
    command(IDM_COPY_LEVEL);
    dialog_actions().push_back([](HWND d) { dialog_click(d, IDCANCEL); });
    command(IDM_LEVEL_GO_TO);
    EXPECT_NE(level_copy_source, nullptr);
    EXPECT_FALSE(greyed(IDM_PASTE_ABOVE));
}

TEST_F(FileCmds, GoToLevelsAndTheLevelLine) {
    ShowWindow(window, SW_SHOWNOACTIVATE);  // the status bar gets its parts
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(620, 480));
    command(IDM_INSERT_ABOVE);
    command(IDM_INSERT_ABOVE);
    ASSERT_EQ(level_count, 3);
    auto level_line = [&] {
        char text[64] = "";
        SendMessageA(status_bar, SB_GETTEXTA, 2, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    command(IDM_LEVEL_BOTTOM);
    EXPECT_EQ(level_current, level_lowest);
    EXPECT_EQ(level_line(), " Level <1>: 1 of 3");
    command(IDM_LEVEL_UP);
    EXPECT_EQ(level_current, level_lowest->next);
    command(IDM_LEVEL_TOP);
    EXPECT_EQ(level_current, level_highest);
    EXPECT_EQ(level_line(), " Level <3>: 3 of 3");
    command(IDM_LEVEL_UP);  // at the top: stays
    EXPECT_EQ(level_current, level_highest);
    command(IDM_LEVEL_DOWN);
    EXPECT_EQ(level_line(), " Level <2>: 2 of 3");

    // Level Data's "Go To Level" makes the selected line's level current.
    dialog_actions().push_back([](HWND d) {
        SendDlgItemMessageA(d, IDC_LEVEL_LIST, LB_SETCURSEL, 2, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_LEVEL_LIST, LBN_SELCHANGE), 0);
        dialog_click(d, IDC_LEVEL_GO_TO);
    });
    command(IDM_LEVEL_GO_TO);
    EXPECT_EQ(level_current, level_lowest);
    EXPECT_EQ(level_line(), " Level <1>: 1 of 3");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The sample project samples/house.prj: built here through the model, saved by Save As and
// read back by Open without a message. With VORODID_SAMPLE_OUT set the text saved is also
// written to that path (how the committed sample is made).

namespace house {

FlowElement* element_make(FlowElement** list, FlowElement** free_list, int type, const char* name,
                          const char* description, const std::function<void(void*)>& tweak = {}) {
    FlowElement tmpl{};
    std::snprintf(tmpl.name, sizeof tmpl.name, "%s", name);
    std::snprintf(tmpl.description, sizeof tmpl.description, "%s", description);
    tmpl.icon = FE_ICON_DEFAULT;
    alignas(8) unsigned char data[FE_EDIT_BUFFER] = {};
    flow_element_defaults(type, data, &tmpl);
    if (tweak) tweak(data);
    FlowElement* e = elmt_insert(list, free_list, &tmpl, sizeof tmpl, &project_pool);
    flow_element_data_store(e, type, data);
    if (type < FE_DFE_FIRST) EXPECT_NE(afe_model_derive(e), 0) << name;
    return e;
}

DaySchedule* day_made = nullptr;
int day_dialog(void*, DaySchedule* work) {
    std::snprintf(work->name, sizeof work->name, "daytime");
    std::snprintf(work->description, sizeof work->description, "Open from 7:00 to 22:00");
    day_schedule_point_insert(work, 7 * 3600, 1.0f, nullptr);
    day_schedule_point_insert(work, 22 * 3600, 0.0f, nullptr);
    work->values[0] = 0.0f;
    work->values[work->count - 1] = 0.0f;
    return 1;
}
int week_dialog(void*, WeekSchedule* work) {
    std::snprintf(work->name, sizeof work->name, "windows");
    std::snprintf(work->description, sizeof work->description, "Kitchen window every day");
    for (DaySchedule*& day : work->days) day = day_made;
    return 1;
}

FlowElement* duct_element = nullptr;
bool duct_sheet(void*, DuctSegment* duct, int) {
    duct->element = duct_element;
    duct_element->use_count++;
    project_modified = 1;
    return true;
}

// The outer walls of both storeys and the inner walls: a room on the left (columns 5..25) and
// on the right two rooms split by the wall of row 15, the lower right one the stairwell.
void walls_draw() {
    wall_layer[5][5] = CELL_WALL_RD;
    wall_layer[5][25] = CELL_WALL_TEE_RDL;
    wall_layer[5][41] = CELL_WALL_DL;
    wall_layer[15][25] = CELL_WALL_TEE_URD;
    wall_layer[15][41] = CELL_WALL_TEE_UDL;
    wall_layer[25][5] = CELL_WALL_UR;
    wall_layer[25][25] = CELL_WALL_TEE_URL;
    wall_layer[25][41] = CELL_WALL_UL;
    sketch_walls_complete(0);
}

int32_t zone_at(int32_t row, int32_t col, const char* name, float volume) {
    icon_layer[row][col] = CELL_ZONE;
    object_layer[row][col] = ZONE_UNDEFINED;
    sketch_zones_fill(0, 0);
    cursor_row = row;
    cursor_col = col;
    const int32_t n = zone_new_at_cursor(nullptr);
    EXPECT_GT(n, 0) << name;
    if (n <= 0) return 0;
    std::snprintf(ZnLst[n]->name, sizeof ZnLst[n]->name, "%s", name);
    ZnLst[n]->Vol = volume;
    return n;
}

FlowPath* path_at(int32_t row, int32_t col, FlowElement* element, float height) {
    icon_layer[row][col] = element->icon;
    cursor_row = row;
    cursor_col = col;
    const int32_t n = path_new_at_cursor(nullptr);
    EXPECT_GT(n, 0) << row << "," << col;
    if (n <= 0) return nullptr;
    FlowPath* p = PthLst[n];
    p->element = element;
    element->use_count++;
    p->icon = element->icon;
    p->relHt = height;
    return p;
}

}  // namespace house

TEST_F(FileCmds, SampleHouseSavesAndReadsBack) {
    using namespace house;
    std::snprintf(project_description, sizeof project_description,
                  "Two-storey house with a stairwell and a transfer duct");
    sheets_answer_ok();  // the records are filled in below

    Species co2{};
    species_set_defaults(&co2);
    std::snprintf(co2.name, sizeof co2.name, "CO2");
    std::snprintf(co2.description, sizeof co2.description, "Carbon dioxide");
    co2.molwt = 44.0f;
    co2.CCdef = 6.08e-4f;
    co2.sim_use = 1;
    elmt_insert(&species_list, &species_free_list, &co2, sizeof co2, &project_pool);
    ASSERT_EQ(species_sim_set_build(), 0);
    ASSERT_EQ(ctm_count, 1);

    day_schedule_dialog_hook = day_dialog;
    week_schedule_dialog_hook = week_dialog;
    day_made = day_schedule_new(nullptr);
    ASSERT_TRUE(day_made);
    WeekSchedule* week = week_schedule_new(nullptr);
    ASSERT_TRUE(week);
    schedule_hooks_reset();

    FlowElement* door =
        element_make(&afe_list, &afe_free_list, FE_DOR_DOOR, "door", "Interior door, two-way flow");
    FlowElement* window_element =
        element_make(&afe_list, &afe_free_list, FE_PLR_ORFC, "window", "Open window, 0.2 m2",
                     [](void* d) { plr_orfc_area_set(static_cast<PlrOrfcData*>(d), 0.2f); });
    FlowElement* crack =
        element_make(&afe_list, &afe_free_list, FE_PLR_ORFC, "crack", "Closed door, 0.01 m2",
                     [](void* d) { plr_orfc_area_set(static_cast<PlrOrfcData*>(d), 0.01f); });
    duct_element = element_make(&dfe_list, &dfe_free_list, FE_DCT_CMF, "transfer", "Transfer fan, 0.02 kg/s",
                                [](void* d) { static_cast<DuctForcedData*>(d)->forced.flow = 0.02f; });

    // Ground floor: living room, kitchen and the foot of the stairwell.
    std::snprintf(level_current->name, sizeof level_current->name, "Ground");
    walls_draw();
    const int32_t living = zone_at(11, 11, "Living", 120.0f);
    const int32_t kitchen = zone_at(9, 31, "Kitchen", 48.0f);
    const int32_t stair = zone_at(21, 31, "Stairs", 96.0f);
    ASSERT_TRUE(living && kitchen && stair);
    path_at(25, 15, crack, 0.0f);          // front door
    path_at(15, 5, window_element, 1.0f);  // living room window
    FlowPath* kitchen_window = path_at(5, 33, window_element, 1.0f);
    ASSERT_TRUE(kitchen_window);
    kitchen_window->schedule = week;
    week->use_count++;
    path_at(9, 25, door, 0.0f);    // living room - kitchen
    path_at(21, 25, door, 0.0f);   // living room - stairs
    path_at(15, 33, crack, 0.0f);  // kitchen - stairs

    // The transfer duct from the kitchen to the living room.
    for (int32_t c = 13; c <= 31; c++) duct_layer[12][c] = CELL_DUCT_H;
    for (int32_t col : {32, 12}) {
        duct_layer[12][col] = CELL_TERMINAL;
        cursor_row = 12;
        cursor_col = col;
        const int32_t terminal = junction_new_at_cursor(nullptr);
        ASSERT_GT(terminal, 0);
        junction_link_zone(terminal, 12, col);
    }
    auto* const sheet_kept = duct_sheet_hook;
    duct_sheet_hook = duct_sheet;
    cursor_row = 12;
    cursor_col = 20;
    const int32_t segment = duct_new_at_cursor(nullptr);
    duct_sheet_hook = sheet_kept;
    ASSERT_GT(segment, 0);

    Annotation note{};
    std::snprintf(note.text, sizeof note.text, "Front door faces the street");
    icon_layer[27][15] = CELL_ANNOTATION;
    object_layer[27][15] = annotation_add(&note);

    // Upper floor: two bedrooms and the stairwell, the phantom of the stairs below.
    command(IDM_INSERT_ABOVE);
    std::snprintf(level_current->name, sizeof level_current->name, "Upper");
    walls_draw();
    icon_layer[21][31] = CELL_PHANTOM_ZONE;
    object_layer[21][31] = zone_layer[21][31] = stair;
    sketch_zones_fill(0, 0);
    ASSERT_TRUE(zone_at(11, 11, "Bedroom1", 120.0f));
    ASSERT_TRUE(zone_at(9, 31, "Bedroom2", 48.0f));
    path_at(15, 5, window_element, 1.0f);
    path_at(5, 33, window_element, 1.0f);
    path_at(21, 25, door, 0.0f);  // bedroom 1 - stairs
    path_at(15, 33, door, 0.0f);  // bedroom 2 - stairs
    EXPECT_EQ(errors(), 0) << log.text();

    const std::string path = in_dir("house.prj");
    file_dialog_answers().push_back(path);
    command(IDM_SAVE_PROJECT_AS);
    ASSERT_EQ(errors(), 0) << log.text();
    const std::string saved = read_text_file(path);

    command(IDM_NEW_PROJECT);
    file_dialog_answers().push_back(path);
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(level_names(), (std::vector<std::string>{"Ground", "Upper"}));
    EXPECT_EQ(zone_count, 5);
    EXPECT_EQ(path_count, 10);
    EXPECT_EQ(junction_count, 2);
    EXPECT_EQ(duct_count, 1);
    EXPECT_EQ(annotation_count, 1);
    EXPECT_EQ(ctm_count, 1);
    // The doors to the stairwell upstairs lead into the stairs' zone; the duct ends in rooms.
    for (int32_t i = 1; i <= path_count; i++) {
        EXPECT_TRUE(PthLst[i]->from_zone && PthLst[i]->to_zone) << "path " << i;
    }
    for (int32_t i = 1; i <= junction_count; i++) {
        ASSERT_TRUE(JctLst[i]->zone) << "terminal " << i;
        EXPECT_GT(JctLst[i]->zone->number, 0);
    }
    // Every zone icon names a zone of its own level.
    for (Level* lv = level_lowest; lv; lv = lv->next)
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next)
            if (icon->code == CELL_ZONE && icon->number > 0) {
                ASSERT_LE(icon->number, zone_count);
                EXPECT_EQ(ZnLst[icon->number]->level, lv) << lv->name << " zone " << icon->number;
            }
    // Saved again, the text is the same but for values that reading derives again (their last
    // digit may differ from those of the model built above); from then on it stays the same.
    command(IDM_SAVE_PROJECT);
    const std::string resaved = read_text_file(path);
    auto levels_of = [](const std::string& text) {
        const size_t from = text.find("! levels plus");
        return text.substr(from, text.find("! day-schedules") - from);
    };
    EXPECT_EQ(levels_of(resaved), levels_of(saved));
    command(IDM_NEW_PROJECT);
    file_dialog_answers().push_back(path);
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(errors(), 0) << log.text();
    command(IDM_SAVE_PROJECT);
    EXPECT_EQ(read_text_file(path), resaved);
    if (const char* out = std::getenv("VORODID_SAMPLE_OUT")) write_text_file(out, resaved);
}

// The committed sample opens without a message.
TEST_F(FileCmds, SampleHouseOpens) {
    const std::string sample = std::string(VORODID_FIXTURES) + "/../../samples/house.prj";
    file_dialog_answers().push_back(sample);
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(level_count, 2);
    EXPECT_EQ(zone_count, 5);
    EXPECT_STREQ(project_name, "house");
}

namespace {

using FileCmdsFrame = FileWindow;

// Opening a project fits the window to the grid: opening again gives the same size.
TEST_F(FileCmdsFrame, OpeningAgainKeepsTheWindowSize) {
    const std::string path = project_saved("house");
    ShowWindow(window, SW_SHOWNOACTIVATE);
    std::vector<SIZE> sizes;
    for (int i = 0; i < 4; i++) {
        file_dialog_answers().push_back(path);
        command(IDM_OPEN_PROJECT);
        ASSERT_EQ(errors(), 0) << log.text();
        RECT r;
        GetWindowRect(window, &r);
        sizes.push_back(SIZE{r.right - r.left, r.bottom - r.top});
    }
    for (size_t i = 1; i < sizes.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sizes[i].cx, sizes[0].cx);
        EXPECT_EQ(sizes[i].cy, sizes[0].cy);
    }
}

// Part 0 of the status bar while the TRNSYS input file is written, as a subclass sees it.
std::vector<std::string> part0_texts;
WNDPROC status_bar_proc = nullptr;
LRESULT CALLBACK status_bar_spy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == SB_SETTEXTA && (wp & 0xFF) == 0) part0_texts.push_back(lp ? (const char*)lp : "");
    return CallWindowProcA(status_bar_proc, w, m, wp, lp);
}

TEST_F(FileCmdsFrame, TrnsysInputFileShowsItsStatusTexts) {
    const std::string sample = std::string(VORODID_FIXTURES) + "/../../samples/house.prj";
    const std::string path = in_dir("house.prj");
    std::filesystem::copy_file(sample, path);
    file_dialog_answers().push_back(path);
    command(IDM_OPEN_PROJECT);
    ASSERT_STREQ(project_name, "house");
    ASSERT_TRUE(status_bar);
    part0_texts.clear();
    status_bar_proc = (WNDPROC)SetWindowLongPtrA(status_bar, GWLP_WNDPROC, (LONG_PTR)status_bar_spy);
    command(IDM_CREATE_TRNSYS);
    SetWindowLongPtrA(status_bar, GWLP_WNDPROC, (LONG_PTR)status_bar_proc);
    EXPECT_TRUE(std::filesystem::exists(in_dir("house.air")));
    const auto at = std::find(part0_texts.begin(), part0_texts.end(), "Creating house.AIR file");
    ASSERT_NE(at, part0_texts.end());
    EXPECT_NE(std::find(at, part0_texts.end(), "house.AIR file created"), part0_texts.end());
    char shown[128] = "";
    SendMessageA(status_bar, SB_GETTEXTA, 0, (LPARAM)shown);
    EXPECT_STREQ(shown, "house.AIR file created");
}

}  // namespace
