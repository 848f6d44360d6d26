// The main window for the file and level command tests: the real window classes, a clean
// model, the data folder and the project's scratch files in a test folder, scripted answers
// for the file dialogs, and a driver that answers the modal dialogs the commands open.
#pragma once
#include "SheetHooks.h"
#include "TestSupport.h"
#include "WindowStateReset.h"
#include "SolverWindowAnswer.h"
#include "DialogTimer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "shell/AppState.h"
#include "shell/Config.h"
#include "shell/FileCmdHooks.h"
#include "app/FileCmds.h"
#include "shell/FileDialog.h"
#include "app/Recent.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "shell/Wutils.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Zones.h"
#include "project/PrjRead.h"
#include "project/Prjinout.h"
#include "model/RunControl.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

// ---------------------------------------------------------------------------------------------
// File dialogs: each call takes the next answer (a path, or Cancel) and records what it was shown.

struct FileDialogSeen {
    int save;
    std::string proposed;  // the path buffer when the dialog opened
    std::string initial_dir;
    std::string filter;  // the filter's description
    std::string extension;
    DWORD flags;
    bool preview;  // hook and template 250
};

inline std::deque<std::string>& file_dialog_answers() {  // "" answers Cancel
    static std::deque<std::string> answers;
    return answers;
}
inline std::vector<FileDialogSeen>& file_dialogs_seen() {
    static std::vector<FileDialogSeen> seen;
    return seen;
}

inline BOOL file_dialog_scripted(OPENFILENAMEA* r, int save) {
    FileDialogSeen s{save,
                     r->lpstrFile ? r->lpstrFile : "",
                     r->lpstrInitialDir ? r->lpstrInitialDir : "",
                     r->lpstrFilter ? r->lpstrFilter : "",
                     r->lpstrDefExt ? r->lpstrDefExt : "",
                     r->Flags,
                     r->lpfnHook != nullptr && r->lpTemplateName == MAKEINTRESOURCEA(250)};
    file_dialogs_seen().push_back(s);
    if (file_dialog_answers().empty()) return FALSE;
    std::string path = file_dialog_answers().front();
    file_dialog_answers().pop_front();
    if (path.empty()) return FALSE;
    std::snprintf(r->lpstrFile, r->nMaxFile, "%s", path.c_str());
    if (r->lpstrFileTitle) {
        const size_t cut = path.find_last_of("\\/");
        std::snprintf(r->lpstrFileTitle, r->nMaxFileTitle, "%s",
                      path.substr(cut == std::string::npos ? 0 : cut + 1).c_str());
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Dialog actions.
inline void dialog_click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
// Types into an edit and leaves it (the dialogs read fields when they lose the focus).
inline void dialog_type(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextA(dialog, id, text.c_str());
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
inline std::string dialog_text(HWND dialog, int id) {
    char text[512] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The solver is looked for beside the program: the tree that built this test. The run windows
// it leaves open with WARNINGs or errors are answered.
inline void solver_beside_test_program() {
    solver_window_answer_start();
    char module_path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module_path, sizeof module_path);
    const std::string tree = std::filesystem::path(module_path).parent_path().parent_path().string() + "\\";
    PathSplit((tree + "x").c_str(), program_drive, sizeof program_drive, program_dir, sizeof program_dir, nullptr,
              0, nullptr, 0);
}

// ---------------------------------------------------------------------------------------------

inline void file_world_reset() {
    project_free_all();
    window_state_reset_all();
    for (ProjectConvertStep& step : project_convert_steps) step = nullptr;
    file_dialog_answers().clear();
    file_dialogs_seen().clear();
    dialog_actions().clear();
    dialogs_met().clear();
}

struct FileWindow : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    HWND window = nullptr;
    UINT_PTR timer = 0;

    void SetUp() override {
        file_world_reset();
        const std::string data = dir.path.string() + "\\";
        PathSplit((data + "x").c_str(), data_drive, sizeof data_drive, data_dir, sizeof data_dir, nullptr, 0,
                  nullptr, 0);
        std::snprintf(project_temp_path, sizeof project_temp_path, "%s", dir.file("PROJECT.TMP").c_str());
        std::snprintf(project_backup_path, sizeof project_backup_path, "%s", dir.file("PROJECT.BKP").c_str());
        file_dialog_set_platform(file_dialog_scripted);
        message_box_set_unattended(true);

        static const bool registered = [] {
            HINSTANCE instance = GetModuleHandleA(nullptr);
            INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
            InitCommonControlsEx(&controls);
            register_main_class(instance);
            register_zaroredaz_class(instance);
            register_tooltip_class(instance);
            return true;
        }();
        (void)registered;
        app_instance = GetModuleHandleA(nullptr);
        wait_cursor = LoadCursorA(nullptr, IDC_WAIT);
        window = CreateWindowExA(0, "VOZORAR2", "VOZORAR2", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640,
                                 520, nullptr, nullptr, app_instance, nullptr);
        ASSERT_TRUE(window);
        main_window = window;
        window_title_update(window, project_name);
        // The tests drive the program's modeless windows themselves.
        dialog_timer_modeless() = [](HWND w) {
            return w == find_window || w == replace_window || w == results_display_window || w == check_window ||
                   w == navigator_window;
        };
        timer = SetTimer(nullptr, 0, 25, dialog_timer);
        model_flags_reset();
    }

    void TearDown() override {
        if (timer) KillTimer(nullptr, timer);
        if (window && IsWindow(window)) DestroyWindow(window);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        main_window = nullptr;
        dialog_timer_modeless() = nullptr;
        file_world_reset();
        // Boxes unattended again, as every test program starts: a later test that runs the
        // program's own start would otherwise wait on a box of the system.
        message_box_set_unattended(true);
    }

    // --- commands, as the menu sends them
    void command(int id, int notification = 0) {
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, notification), 0);
    }
    std::string caption() {
        char text[300] = "";
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    std::string in_dir(const std::string& name) { return dir.file(name); }
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
    std::vector<std::string> recent() {
        std::vector<std::string> out;
        for (int i = 0; i < recent_project_count; ++i) out.push_back(recent_projects[i]);
        return out;
    }
    std::vector<std::string> level_names() {
        std::vector<std::string> out;
        for (Level* lv = level_lowest; lv; lv = lv->next) out.push_back(lv->name);
        return out;
    }
    // A room with a zone on the current level, defined through a sheet that answers OK.
    int32_t zone_drawn() {
        sheets_define_valid();
        wall_layer[5][5] = CELL_WALL_RD;
        wall_layer[5][11] = CELL_WALL_DL;
        wall_layer[11][11] = CELL_WALL_UL;
        wall_layer[11][5] = CELL_WALL_UR;
        icon_layer[7][7] = CELL_ZONE;
        object_layer[7][7] = ZONE_UNDEFINED;
        sketch_walls_complete(0);
        sketch_zones_fill(0, 0);
        cursor_row = cursor_col = 7;
        const int32_t n = zone_new_at_cursor(nullptr);
        if (n > 0) std::snprintf(ZnLst[n]->name, sizeof ZnLst[n]->name, "room%d", (int)n);
        return n;
    }
    // A saved project "name.prj" in the test folder with two levels, a zone and a description;
    // afterwards the project is open under that name and unmodified.
    std::string project_saved(const std::string& name, const std::string& description = "A test house") {
        std::snprintf(project_description, sizeof project_description, "%s", description.c_str());
        zone_drawn();
        command(404);  // a level above
        std::snprintf(level_current->name, sizeof level_current->name, "upper");
        const std::string path = in_dir(name + ".prj");
        file_dialog_answers().push_back(path);
        command(103);
        EXPECT_EQ(project_modified, 0);
        return path;
    }
};
