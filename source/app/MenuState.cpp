#include <windows.h>

#include "app/MenuState.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "VORODID.h"
#include "shell/AppState.h"
#include "app/Commands.h"
#include "shell/Config.h"
#include "app/FileCmds.h"
#include "app/FrameRules.h"
#include "shell/MenuRules.h"
#include "shell/Startup.h"
#include "app/WndProc.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "shell/Wutils.h"
#include "model/Levelw.h"
#include "model/Occupants.h"
#include "model/RunControl.h"
#include "project/ProjectName.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Glyphs.h"


int32_t cell_size_largest() { return cell_sizes[cell_size_count > 0 ? cell_size_count - 1 : 0]; }

int32_t cell_size_smallest() { return super_node_mode ? 8 : cell_sizes[0]; }

void toolbar_enable(int file, int edit, int find, int tools, int links, int level_up, int level_down) {
    if (!toolbar) return;
    auto set = [](int32_t button, int on) {
        if (on < 0) return;
        SendMessageA(toolbar, TB_ENABLEBUTTON, button,
                     MAKELONG(on && command_built(button) ? TRUE : FALSE, 0));
    };
    for (int32_t b : {IDTB_NEW_PROJECT, IDTB_OPEN_PROJECT, IDTB_SAVE_PROJECT}) set(b, file);
    for (int32_t b : {IDTB_CUT, IDTB_COPY, IDTB_PASTE}) set(b, edit);
    if (edit >= 0)
        for (int32_t b : {IDTB_FIND, IDTB_REPLACE}) set(b, find);
    for (int32_t b : {IDTB_DRAW_WALLS, IDTB_DRAW_BOXES, IDTB_DRAW_DUCTS, IDTB_DELETE_BOX, IDTB_DELETE_REGION})
        set(b, tools);
    set(IDTB_DRAW_LINKS, links);
    set(IDTB_LEVEL_UP, level_up);
    set(IDTB_LEVEL_DOWN, level_down);
    set(IDTB_LARGER_CELLS, cell_size != cell_size_largest());
    set(IDTB_SMALLER_CELLS, cell_size != cell_size_smallest());
}

namespace {

void item_enable(HMENU menu, UINT id, bool on) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}
void item_check(HMENU menu, UINT id, bool on) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

bool path_exists(const char* path) { return path[0] && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Enables a File menu item when its file exists.
void file_item(HMENU menu, UINT id) {
    char path[FRAME_PATH_SIZE];
    const char* extension = nullptr;
    command_file_path(id, path, &extension);
    item_enable(menu, id, path_exists(path));
}

void menu_state(HWND window, HMENU menu) {
    CheckMenuRadioItem(menu, IDM_NORMAL_MODE, IDM_WIND_PRESSURE_MODE, IDM_NORMAL_MODE + view_mode,
                       MF_BYCOMMAND);
    item_check(menu, IDM_CONTROL_LINKS, show_control_links != 0);
    item_check(menu, IDM_NAVIGATOR, navigator_window != nullptr);
    item_check(menu, IDM_RESULTS_DISPLAY, results_display_window != nullptr);
    item_check(menu, IDM_FLOATING_STATUS, floating_status_on != 0);

    for (UINT id : {IDM_CUT, IDM_COPY, IDM_PASTE, IDM_DELETE, IDM_DELETE_NETWORK, IDM_EXPORT_RESULTS,
                    IDM_PLOT_AIRFLOW, IDM_SHAFT_REPORT, IDM_PLOT_CONTAMINANTS, IDM_PLOT_EXPOSURE})
        item_enable(menu, id, false);

    for (UINT id : {IDM_DRAW_WALLS, IDM_DRAW_BOXES, IDM_DRAW_DUCTS, IDM_DRAW_LINKS, IDM_DELETE_REGION,
                    IDM_DELETE_BOX, IDM_DELETE_BY_COORDS})
        item_enable(menu, id, view_mode == VIEW_NORMAL);

    for (UINT id : {IDM_FILE_CVF, IDM_FILE_DVF, IDM_FILE_CTM, IDM_FILE_WEATHER, IDM_FILE_WPC, IDM_FILE_PLD,
                    IDM_FILE_AGE, IDM_FILE_ACH, IDM_FILE_CBW, IDM_FILE_CSM, IDM_FILE_CONTROLS_LOG,
                    IDM_FILE_BAL, IDM_FILE_EBW, IDM_FILE_VAL, IDM_FILE_SOLVER_LOG, IDM_FILE_PROGRAM_LOG})
        file_item(menu, id);

    item_enable(menu, IDM_LEVEL_UP, level_current != level_highest);
    item_enable(menu, IDM_LEVEL_DOWN, level_current != level_lowest);

    ResultsView results{};
    if (results_view_hook && !results_view_hook(&results)) results = ResultsView{};
    ResultsItems r = results_items_state(results, view_mode, results_available, wind_pressure_type,
                                         run_control.flags[RC_FLAG_PFSAVE], run_control.flags[RC_FLAG_ZCSAVE],
                                         exposure_count);
    if (r.export_results) item_enable(menu, IDM_EXPORT_RESULTS, true);
    if (r.shaft_report) item_enable(menu, IDM_SHAFT_REPORT, true);
    if (r.plot_airflow) item_enable(menu, IDM_PLOT_AIRFLOW, true);
    if (r.plot_contaminants) item_enable(menu, IDM_PLOT_CONTAMINANTS, true);
    if (r.plot_exposure) item_enable(menu, IDM_PLOT_EXPOSURE, true);
    for (UINT id :
         {IDM_NEXT_STEP, IDM_PREVIOUS_STEP, IDM_FIRST_STEP, IDM_LAST_STEP, IDM_JUMP_AHEAD, IDM_JUMP_BACK})
        item_enable(menu, id, r.step_navigation);
    item_enable(menu, IDM_GO_TO_DATE, r.go_to_date);

    item_enable(menu, IDM_LARGER_ICONS, cell_size != cell_size_largest());
    item_enable(menu, IDM_SMALLER_ICONS, cell_size != cell_size_smallest());

    const bool weather_named = std::strcmp(weather_file, "null") != 0;
    const bool wpc_pressures =
        wpc_use_pressures && path_exists(project_data_path(wpc_settings.wpc_path).c_str());
    item_enable(menu, IDM_WIND_TYPE_WEATHER, weather_named);
    item_enable(menu, IDM_WIND_TYPE_WPC, wpc_pressures);
    wind_pressure_type = wind_type_checked(wind_pressure_type, weather_named, wpc_pressures);
    item_check(menu, IDM_WIND_TYPE_USER, wind_pressure_type != 1 && wind_pressure_type != 2);
    item_check(menu, IDM_WIND_TYPE_WEATHER, wind_pressure_type == 1);
    item_check(menu, IDM_WIND_TYPE_WPC, wind_pressure_type == 2);

    item_enable(menu, IDM_FIND, true);
    item_enable(menu, IDM_REPLACE, true);

    recent_projects_menu_build(window);

    if (view_mode != VIEW_NORMAL) return;
    EditItems e = edit_items_state(clipboard_view_hook ? clipboard_view_hook() : nullptr,
                                   mode_delete_region || mode_delete_box);
    item_enable(menu, IDM_DELETE, e.del);
    item_enable(menu, IDM_DELETE_NETWORK, e.delete_network);
    item_enable(menu, IDM_CUT, e.cut);
    item_enable(menu, IDM_COPY, e.copy);
    item_enable(menu, IDM_PASTE, e.paste);
}

}  // namespace

void menu_update(HWND window, HMENU menu) {
    if (!menu) return;
    menu_state(window, menu);
    for (int32_t i = 0; i < command_table_size; ++i)
        if (!command_table[i].handler) item_enable(menu, command_table[i].id, false);
}

// ---------------------------------------------------------------------------------------------
// About box

static void about_file_date(HWND dialog, int field, const char* name) {
    char path[STARTUP_PATH_SIZE];
    path_make(path, program_drive, program_dir, name, ".exe");
    char text[64];
    const time_t t = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ? file_write_time(path) : 0;
    if (t)
        about_date_text(t, text, sizeof text);
    else
        std::snprintf(text, sizeof text, "%s", about_no_date);
    SetDlgItemTextA(dialog, field, text);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            ShowWindow(dialog, SW_HIDE);
            window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
            about_file_date(dialog, IDC_ABOUT_PROGRAM_DATE, "VOZORAR2");
            about_file_date(dialog, IDC_ABOUT_SOLVER_DATE, "DEDUVAV2");
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
                EndDialog(dialog, 1);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}
