#include <windows.h>

#include "app/AppMain.h"

#include "contaminants/ui/SuperDlg.h"
#include "contaminants/ui/SpcsDlg.h"
#include "contaminants/ui/SsDlg2.h"
#include "contaminants/ui/FilterDlg.h"
#include "schedules/ui/GrphSch.h"
#include "schedules/ui/WkSchDlg.h"
#include "model/ui/NoteDlg.h"
#include "model/ui/DuctDlg.h"
#include "model/ui/OccupantDlg.h"
#include "model/ui/SystemDlg.h"
#include "model/ui/JctDlg.h"

#include <commctrl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>

#include "VORODID.h"
#include "shell/AppState.h"
#include "app/Commands.h"
#include "shell/Config.h"
#include "app/FileCmds.h"
#include "app/MenuState.h"
#include "app/Recent.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "app/WndProc.h"
#include "core/CodePage.h"
#include "core/Error.h"
#include "shell/Wutils.h"
#include "elements/ui/AeCsfDlg.h"
#include "elements/ui/AeFanDlg.h"
#include "elements/ui/AfeDlg.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ui/PathDlg.h"
#include "model/ui/ZoneDlg.h"
#include "project/Prjinout.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "schedules/ui/WthDlg.h"

HACCEL accelerators = nullptr;
namespace {

// The full menu and accelerators kept while super-node editing shows the reduced ones.
HMENU full_menu = nullptr;
HACCEL full_accelerators = nullptr;
HACCEL reduced_accelerators = nullptr;
HACCEL reduced_accelerators_2 = nullptr;

void super_mode_frame(int state, int links) {
    HWND window = main_window;
    if (!window) return;
    if (state == 0) {
        if (full_menu) {
            HMENU reduced = GetMenu(window);
            SetMenu(window, full_menu);
            if (reduced && reduced != full_menu) DestroyMenu(reduced);
            full_menu = nullptr;
            accelerators = full_accelerators;
        }
        toolbar_enable(1, 1, 1, 1, 1, level_current != level_highest, level_current != level_lowest);
        DrawMenuBar(window);
        return;
    }
    if (!full_menu) {
        full_menu = GetMenu(window);
        full_accelerators = accelerators;
        SetMenu(window, LoadMenuA(app_instance, "VOZORAR2_DISABLED"));
        DrawMenuBar(window);
    }
    if (!reduced_accelerators) reduced_accelerators = LoadAcceleratorsA(app_instance, "VOZORAR2_DISABLED");
    if (!reduced_accelerators_2) reduced_accelerators_2 = LoadAcceleratorsA(app_instance, "VOZORAR2_DISABLED_2");
    accelerators = state == 2 ? reduced_accelerators_2 : reduced_accelerators;
    toolbar_enable(0, 0, 0, 0, links > 0 ? 1 : 0, 0, 0);
}

}  // namespace

ATOM register_main_class(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "VOZORAR2");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszMenuName = "VOZORAR2";
    wc.lpszClassName = "VOZORAR2";
    return RegisterClassA(&wc);
}

ATOM register_zaroredaz_class(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_OWNDC;
    wc.lpfnWndProc = ZaroreDazWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "VOZORAR2");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "ZaroreDazWindow";
    return RegisterClassA(&wc);
}

ATOM register_tooltip_class(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FloatingStatusWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 225));
    wc.lpszClassName = "tooltip";
    return RegisterClassA(&wc);
}

// The project named on the command line. A project that cannot be read, or that was converted
// from an older version, is left untitled so that no later save writes over its file.
static void command_line_project_open(HWND window, const char* command_line) {
    char current[STARTUP_PATH_SIZE];
    current_dir_get(current, sizeof current);
    const bool drive = std::isalpha((unsigned char)command_line[command_line[0] == '"']) &&
                       command_line[(command_line[0] == '"') + 1] == ':';
    if (!current[0] && !drive) {
        // A name under a current folder the code page cannot hold would be joined to nothing.
        std::wstring under = code_page_current_folder();
        if (!under.empty()) {
            if (under.back() != L'\\' && under.back() != L'/') under += L'\\';
            std::string tail = command_line;
            if (tail.size() >= 2 && tail.front() == '"' && tail.back() == '"')
                tail = tail.substr(1, tail.size() - 2);
            code_page_refuse(under + code_page_to_wide(tail));
            return;
        }
    }
    if (!startup_project_path(command_line, current, project_drive, project_dir, project_name, project_path))
        return;
    HCURSOR previous = SetCursor(wait_cursor);
    if (project_open(window)) {
        if (prj_converted) {
            project_name[0] = '\0';
            project_modified = 1;
        } else {
            // The caption and a cancelled Open name the file as after Open.
            std::snprintf(file_title_buffer, sizeof file_title_buffer, "%s.prj", project_name);
            std::snprintf(file_path_buffer, sizeof file_path_buffer, "%s", project_path);
        }
    } else {
        project_name[0] = '\0';
    }
    SetCursor(previous);
}

int main_window_create(HINSTANCE instance, int show, const char* command_line) {
    app_instance = instance;
    const int width = grid_cols * 8 + 25, height = grid_rows * 8 + 100;
    HWND window = CreateWindowExA(0, "VOZORAR2", "VOZORAR2", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CW_USEDEFAULT, 0, width, height, nullptr, nullptr, instance, nullptr);
    if (!window) return 0;
    main_window = window;
    super_mode_frame_hook = super_mode_frame;
    project_name[0] = file_title_buffer[0] = file_path_buffer[0] = '\0';
    wait_cursor = LoadCursorA(nullptr, IDC_WAIT);
    move_cursor = LoadCursorA(nullptr, IDC_SIZEALL);

    if (command_line && *command_line) command_line_project_open(window, command_line);

    toolbar_enable(-1, -1, -1, -1, -1, level_current != level_highest, level_current != level_lowest);
    if (control_node_count && command_built(IDM_CONTROL_LINKS))
        SendMessageA(window, WM_COMMAND, IDM_CONTROL_LINKS, 0);
    window_title_update(window, file_title_buffer);
    if (show != SW_SHOWMAXIMIZED) main_window_fit_grid(window);
    ShowWindow(window, show);
    UpdateWindow(window);
    if (toolbar) InvalidateRect(toolbar, nullptr, TRUE);
    SendMessageA(window, WM_COMMAND, IDM_RESULTS_MODE, 0);
    status_show_level();
    file_dialog_init(window);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    return 1;
}

void app_message_route(MSG* msg) {
    if (sketch_move_superseded(msg)) return;
    for (HWND modeless :
         {results_display_window, find_window, replace_window, super_elements_window, super_node_window})
        if (modeless && IsDialogMessageA(modeless, msg)) return;
    const bool translated = accelerators && TranslateAcceleratorA(msg->hwnd, accelerators, msg);
    const bool dialogs_open = find_window || replace_window || super_elements_window || super_node_window;
    if (!translated || dialogs_open) {
        TranslateMessage(msg);
        DispatchMessageA(msg);
    }
}

int app_message_loop() {
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) app_message_route(&msg);
    return (int)msg.wParam;
}

int app_run(HINSTANCE instance, const char* command_line, int show) {
    message_box_use_windows();
    note_dialog_install();
    fan_dialogs_install();
    csf_dialogs_install();
    element_dialogs_install();
    duct_sheet_install();
    exposure_sheet_install();
    ahs_sheets_install();
    junction_sheet_install();
    zone_sheet_install();
    path_sheet_install();
    schedule_dialogs_install();
    wind_dialogs_install();
    species_dialogs_install();
    source_sink_dialogs_install();
    filter_dialogs_install();
    // The program's folder holds the solver and the converter it starts: a look-alike name would
    // start others.
    const std::wstring wide_program = code_page_program_path();
    std::string program;
    if (!code_page_from_wide(wide_program, &program)) {
        code_page_refuse(wide_program);
        return 0;
    }
    const char* program_path = program.c_str();

    app_data_folder_settle(program_path);
    startup_paths_make();
    startup_log_open(program_path, file_write_time(program_path), std::time(nullptr));

    read_config_file();
    read_recent_projects();
    error_init(1);
    startup_help_path();

    // The toolbar and status bar classes must exist before the main window builds them.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (!register_main_class(instance)) return 0;
    register_zaroredaz_class(instance);
    register_tooltip_class(instance);
    register_dsched_class(instance);
    register_wsched_class(instance);

    if (maximize_at_start) show = SW_SHOWMAXIMIZED;
    if (!main_window_create(instance, show, command_line)) return 0;
    accelerators = LoadAcceleratorsA(instance, "VOZORAR2");
    return app_message_loop();
}

int app_start(HINSTANCE instance, int show) {
    message_box_use_windows();
    const std::wstring wide = code_page_command_tail();
    std::string tail;
    if (!code_page_from_wide(wide, &tail)) {
        // Shown without the quotation marks around the whole tail, as the path the user named.
        const bool quoted = wide.size() >= 2 && wide.front() == L'"' && wide.back() == L'"';
        code_page_refuse(quoted ? wide.substr(1, wide.size() - 2) : wide);
        tail.clear();
    }
    return app_run(instance, tail.c_str(), show);
}

void app_data_folder_settle(const char* program_path) {
    const std::wstring wide = code_page_environment(L"APPDATA");
    std::string appdata;
    if (!code_page_from_wide(wide, &appdata)) {
        code_page_refuse(wide, false);
        appdata.clear();
    }
    startup_data_folder(appdata.empty() ? nullptr : appdata.c_str(), program_path);
}
