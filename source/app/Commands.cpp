#include <windows.h>

#include "app/Commands.h"

#include <commctrl.h>

#include <vector>

#include "VORODID.h"
#include "app/AppMain.h"
#include "shell/AppState.h"
#include "app/CnfgDlg.h"
#include "app/DeleteCmd.h"
#include "app/FileCmds.h"
#include "app/FrameRules.h"
#include "shell/MenuRules.h"
#include "app/MenuState.h"
#include "app/Options.h"
#include "app/ResultCmds.h"
#include "shell/Startup.h"
#include "app/ToolCmds.h"
#include "app/WndProc.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "shell/Wutils.h"
#include "model/ui/SrchDlg.h"
#include "model/ui/DuctColorDlg.h"
#include "results/ui/GrphCtm.h"
#include "results/ui/ResultsDisplay.h"
#include "results/ui/RnCtlDlg.h"
#include "results/ui/SimWindow.h"
#include "elements/ui/LibDlg.h"
#include "contaminants/ui/SuperDlg.h"
#include "contaminants/ui/ValuesFileDlg.h"
#include "contaminants/ui/SpcsDlg.h"
#include "model/Contssw.h"
#include "model/ModelList.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/ui/CheckDlg.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/CtrlDelete.h"
#include "model/Ducts.h"
#include "model/Prjpack.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/ui/NavWnd.h"
#include "zaroredaz/ui/Output.h"
#include "core/Palette.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "schedules/WindPressure.h"
#include "schedules/ui/WindDraw.h"
#include "schedules/ui/WpcDlg.h"
#include "schedules/ui/WthDlg.h"

namespace {

void floating_status_hide() {
    if (floating_status_hide_hook) floating_status_hide_hook();
}
void floating_status_resume() {
    if (floating_status_resume_hook) floating_status_resume_hook();
}

// ---------------------------------------------------------------------------------------------
// File menu

void cmd_new(HWND w, int32_t, HWND, int32_t) { command_new_project(w); }
void cmd_open(HWND w, int32_t, HWND, int32_t) { command_open_project(w); }
void cmd_save(HWND w, int32_t, HWND, int32_t n) { command_save_project(w, n); }
void cmd_save_as(HWND w, int32_t, HWND, int32_t n) { command_save_project_as(w, n); }
void cmd_description(HWND w, int32_t, HWND, int32_t) { command_project_description(w); }
void cmd_save_v21(HWND w, int32_t, HWND, int32_t n) { command_save_v21(w, n); }
void cmd_save_v20(HWND w, int32_t, HWND, int32_t n) { command_save_v20(w, n); }
void cmd_save_v10(HWND w, int32_t, HWND, int32_t n) { command_save_v10(w, n); }
void cmd_recent(HWND w, int32_t id, HWND, int32_t) {
    recent_project_open(id - IDM_RECENT_FIRST, w, file_title_buffer, file_path_buffer);
}

// Opens an input or result file with the program associated with its type.
void cmd_shell_open(HWND, int32_t id, HWND, int32_t) {
    char path[FRAME_PATH_SIZE];
    const char* extension = nullptr;
    if (command_file_path(id, path, &extension)) shell_open(path, extension);
}

void cmd_exit(HWND w, int32_t, HWND, int32_t) { SendMessageA(w, WM_CLOSE, 0, 0); }

void cmd_check_level(HWND w, int32_t, HWND, int32_t) { command_check_level(w); }

// ---------------------------------------------------------------------------------------------
// Edit menu

void cmd_find(HWND w, int32_t, HWND, int32_t) { find_window_open(w); }
void cmd_replace(HWND w, int32_t, HWND, int32_t) { replace_window_open(w); }

// ---------------------------------------------------------------------------------------------
// View menu

void cmd_normal_mode(HWND, int32_t, HWND, int32_t) {
    if (view_mode == VIEW_NORMAL) return;
    results_mode_leave();
    toolbar_enable(1, 1, 1, 1, 1, -1, -1);
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
    status_show_cursor();
    sketch_status_update();
}

void cmd_results_mode(HWND w, int32_t, HWND, int32_t) {
    if (results_available && view_mode != VIEW_RESULTS && results_mode_enter_hook &&
        results_mode_enter_hook()) {
        tool_release_active(w);
        toolbar_enable(1, 0, 1, 0, 0, -1, -1);
    } else {
        results_mode_leave();
        if (results_display_window) SendMessageA(results_display_window, WM_CLOSE, 0, 0);
        toolbar_enable(1, 1, 1, 1, 1, -1, -1);
        status_show_cursor();
        sketch_status_update();
    }
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

void cmd_super_elements(HWND w, int32_t, HWND, int32_t) { super_elements_command(w); }

void cmd_control_links(HWND, int32_t, HWND, int32_t) {
    control_links_toggle();
    if (!status_shows_step_time()) status_show_cursor();
    sketch_status_update();
    sketch_repaint_both();
}

void cmd_wind_type(HWND, int32_t id, HWND, int32_t) {
    wind_pressure_type = id == IDM_WIND_TYPE_USER ? 0 : id == IDM_WIND_TYPE_WEATHER ? 1 : 2;
    if (view_mode != VIEW_WIND_PRESSURE) return;
    if (wind_pressure_type == WIND_SOURCE_WPC) pack_wpc_flags();
    wind_pressures_refresh();
    wind_record_time_show();
}

// View > Wind Pressure Mode: on, or off when it is on.
void cmd_wind_mode(HWND w, int32_t, HWND, int32_t) {
    if (view_mode == VIEW_WIND_PRESSURE) {
        results_mode_leave();
        toolbar_enable(1, 1, 1, 1, 1, -1, -1);
        if (!status_shows_step_time()) status_show_cursor();
        sketch_status_update();
    } else {
        if (wind_pressure_type == WIND_SOURCE_WPC) pack_wpc_flags();
        results_mode_leave();
        view_mode = VIEW_WIND_PRESSURE;
        wind_pressures_refresh();
        if (results_display_window) SendMessageA(results_display_window, WM_CLOSE, 0, 0);
        tool_release_active(w);
        toolbar_enable(1, 0, 1, 0, 0, -1, -1);
        wind_record_time_show();
        sketch_status_update();
    }
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

void cmd_weather_data(HWND w, int32_t, HWND, int32_t) {
    if (weather_wind_sheet_show(w) != -1 && view_mode == VIEW_WIND_PRESSURE) wind_pressures_refresh();
}

void cmd_create_wpc(HWND w, int32_t, HWND, int32_t) {
    if (create_wpc_file_dialog(w) && view_mode == VIEW_WIND_PRESSURE) wind_pressures_refresh();
}

void cmd_step(HWND w, int32_t id, HWND control, int32_t notification) {
    if (!wind_pressures_step(id)) command_results_step(w, id, control, notification);
}

void cmd_cell_size(HWND w, int32_t id, HWND, int32_t) {
    if (!cell_size_change(id == IDM_LARGER_ICONS ? 1 : -1, 0)) return;
    RECT client;
    GetClientRect(w, &client);
    SendMessageA(w, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    if (zaroredaz_window) {
        if (tool_mode_active()) SendMessageA(zaroredaz_window, SKETCH_POINTER, 1, 0);
        InvalidateRect(zaroredaz_window, nullptr, FALSE);
        sketch_caret_create();
        SendMessageA(zaroredaz_window, SKETCH_CARET_POS,
                     MAKEWPARAM(cursor_view_row() * cell_size, cursor_view_col() * cell_size), 0);
        if (!tool_mode_active()) SendMessageA(zaroredaz_window, SKETCH_CARET_SHOW, 1, 0);
    }
    toolbar_enable(-1, -1, -1, -1, -1, -1, -1);
    if (navigator_window) InvalidateRect(navigator_window, nullptr, FALSE);
}

void cmd_coloring(HWND w, int32_t id, HWND, int32_t) {
    int16_t& flag = id == IDM_COLOR_DUCTS ? duct_coloring : zone_coloring;
    flag = flag ? 0 : 1;
    CheckMenuItem(GetMenu(w), id, MF_BYCOMMAND | (flag ? MF_CHECKED : MF_UNCHECKED));
    sketch_repaint_both();
}

void cmd_options(HWND w, int32_t, HWND, int32_t) {
    floating_status_hide();
    const INT_PTR accepted = config_properties_show(w);
    floating_status_resume();
    if (!accepted && !options_changed) return;
    options_changed = 0;
    RECT client;
    GetClientRect(w, &client);
    SendMessageA(w, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    InvalidateRect(w, nullptr, TRUE);
    sketch_repaint_both();
    toolbar_enable(-1, -1, -1, -1, -1, -1, -1);
}

// ---------------------------------------------------------------------------------------------
// Level menu

void cmd_level(HWND w, int32_t id, HWND, int32_t) { command_level(w, id); }

void cmd_reveal_below(HWND, int32_t, HWND, int32_t) {
    reveal_below_toggle();
    sketch_repaint_both();
}

// ---------------------------------------------------------------------------------------------
// Help menu

void cmd_help(HWND, int32_t, HWND, int32_t) {
    if (!html_help(GetDesktopWindow(), help_path, 0x0001, 0))
        message_box("Unable to activate help", "VOZORAR2", BOX_ICONSTOP);
}

// Data menu: the Data and Library Manager for the command's data type. Temperature
// schedules take the unit 2 + default_units.
void cmd_library(HWND w, int32_t id, HWND, int32_t) {
    static const struct {
        int32_t id;
        int type, temperature;
    } rows[] = {
        {IDM_AIRFLOW_ELEMENTS, 4, 0}, {IDM_DUCT_ELEMENTS, 5, 0},
        {IDM_WIND_PROFILES, 3, 0},    {IDM_WEEK_DIMENSIONLESS, 2, 0},
        {IDM_WEEK_TEMPERATURE, 2, 1}, {IDM_DAY_DIMENSIONLESS, 9, 0},
        {IDM_DAY_TEMPERATURE, 9, 1},  {IDM_OCCUPANCY_SCHEDULES, 10, 0},
        {IDM_SPECIES, 1, 0},          {IDM_SOURCE_SINKS, 6, 0},
        {IDM_FILTERS, 7, 0},          {IDM_KINETIC_REACTIONS, 8, 0},
    };
    for (const auto& r : rows) {
        if (r.id != id) continue;
        floating_status_hide();
        if (r.temperature)
            library_manager_run(w, r.type, 5, 2 + default_units);
        else
            library_manager_run(w, r.type, 1, 0);
        floating_status_resume();
        return;
    }
}

// Data > Contaminants: Project Species; a changed simulation set closes the Results Display.
// Edit > Delete Network: the duct network, else the control network, at the cursor cell.
void cmd_delete_network(HWND, int32_t, HWND, int32_t) {
    if (!link_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return;
    const bool duct = duct_layer[cursor_row][cursor_col] != 0;
    if (!duct && !link_layer[cursor_row][cursor_col]) return;
    const char* question = duct ? "Delete this duct network?" : "Delete this control network?";
    if (message_box(question, "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES) return;
    if (duct)
        duct_system_delete_at_cursor();
    else
        control_network_delete();
    project_modified = 1;
    sketch_repaint_both();
}

void cmd_values_file(HWND w, int32_t id, HWND, int32_t) { values_file_dialog(w, id == IDM_SELECT_DVF ? 1 : 0); }

void cmd_contaminants(HWND w, int32_t, HWND, int32_t) {
    int32_t count = 0;
    Species** order = species_sim_order_build(&count, nullptr, nullptr, 1);
    std::vector<Species*> before(order, order + (order ? count : 0));
    floating_status_hide();
    project_species_dialog(w);
    floating_status_resume();
    order = species_sim_order_build(&count, nullptr, nullptr, 1);
    std::vector<Species*> after(order, order + (order ? count : 0));
    species_sim_order_build(nullptr, nullptr, nullptr, 0);
    if (results_available && view_mode == VIEW_RESULTS && before != after && results_display_window)
        SendMessageA(results_display_window, WM_CLOSE, 0, 0);
}

void cmd_about(HWND w, int32_t, HWND, int32_t) {
    floating_status_hide();
    DialogBoxParamA(app_instance, "AboutBox", w, AboutDlgProc, 0);
    floating_status_resume();
}

// Toolbar buttons and the menu commands they stand for.
const struct {
    int32_t button, command;
} toolbar_routes[] = {
    {IDTB_NEW_PROJECT, IDM_NEW_PROJECT},
    {IDTB_OPEN_PROJECT, IDM_OPEN_PROJECT},
    {IDTB_SAVE_PROJECT, IDM_SAVE_PROJECT},
    {IDTB_CUT, IDM_CUT},
    {IDTB_COPY, IDM_COPY},
    {IDTB_PASTE, IDM_PASTE},
    {IDTB_DRAW_WALLS, IDM_DRAW_WALLS},
    {IDTB_DRAW_BOXES, IDM_DRAW_BOXES},
    {IDTB_DRAW_DUCTS, IDM_DRAW_DUCTS},
    {IDTB_DRAW_LINKS, IDM_DRAW_LINKS},
    {IDTB_DELETE_BOX, IDM_DELETE_BOX},
    {IDTB_DELETE_REGION, IDM_DELETE_REGION},
    {IDTB_LEVEL_UP, IDM_LEVEL_UP},
    {IDTB_LEVEL_DOWN, IDM_LEVEL_DOWN},
    {IDTB_LARGER_CELLS, IDM_LARGER_ICONS},
    {IDTB_SMALLER_CELLS, IDM_SMALLER_ICONS},
    {IDTB_FIND, IDM_FIND},
    {IDTB_REPLACE, IDM_REPLACE},
};

}  // namespace

const CommandEntry command_table[] = {
    // File
    {IDM_NEW_PROJECT, cmd_new},
    {IDM_OPEN_PROJECT, cmd_open},
    {IDM_SAVE_PROJECT, cmd_save},
    {IDM_SAVE_PROJECT_AS, cmd_save_as},
    {IDM_PROJECT_DESCRIPTION, cmd_description},
    {IDM_SAVE_BITMAP, command_save_bitmap},
    {70, cmd_recent},
    {71, cmd_recent},
    {72, cmd_recent},
    {73, cmd_recent},
    {74, cmd_recent},
    {75, cmd_recent},
    {76, cmd_recent},
    {77, cmd_recent},
    {78, cmd_recent},
    {79, cmd_recent},
    {IDM_FILE_WEATHER, cmd_shell_open},
    {IDM_FILE_CTM, cmd_shell_open},
    {IDM_FILE_WPC, cmd_shell_open},
    {IDM_FILE_CVF, cmd_shell_open},
    {IDM_FILE_DVF, cmd_shell_open},
    {IDM_FILE_PLD, cmd_shell_open},
    {IDM_FILE_AGE, cmd_shell_open},
    {IDM_FILE_ACH, cmd_shell_open},
    {IDM_FILE_CBW, cmd_shell_open},
    {IDM_FILE_CSM, cmd_shell_open},
    {IDM_FILE_PROGRAM_LOG, cmd_shell_open},
    {IDM_FILE_SOLVER_LOG, cmd_shell_open},
    {IDM_FILE_CONTROLS_LOG, cmd_shell_open},
    {IDM_FILE_BAL, cmd_shell_open},
    {IDM_FILE_EBW, cmd_shell_open},
    {IDM_FILE_VAL, cmd_shell_open},
    {IDM_EXIT, cmd_exit},
    {IDM_SAVE_V21, cmd_save_v21},
    {IDM_SAVE_V20, cmd_save_v20},
    {IDM_SAVE_V10, cmd_save_v10},
    // Edit
    {IDM_CUT, command_cut},
    {IDM_COPY, command_copy},
    {IDM_PASTE, command_paste},
    {IDM_DELETE, command_delete},
    {IDM_DELETE_NETWORK, cmd_delete_network},
    {IDM_FIND, cmd_find},
    {IDM_REPLACE, cmd_replace},
    // View
    {IDM_NORMAL_MODE, cmd_normal_mode},
    {IDM_RESULTS_MODE, cmd_results_mode},
    {IDM_WIND_PRESSURE_MODE, cmd_wind_mode},
    {IDM_WIND_TYPE_USER, cmd_wind_type},
    {IDM_WIND_TYPE_WEATHER, cmd_wind_type},
    {IDM_WIND_TYPE_WPC, cmd_wind_type},
    {IDM_RESULTS_DISPLAY, command_results_display},
    {IDM_CONTROL_LINKS, cmd_control_links},
    {IDM_NEXT_STEP, cmd_step},
    {IDM_PREVIOUS_STEP, cmd_step},
    {IDM_FIRST_STEP, cmd_step},
    {IDM_LAST_STEP, cmd_step},
    {IDM_JUMP_AHEAD, cmd_step},
    {IDM_JUMP_BACK, cmd_step},
    {IDM_GO_TO_DATE, command_results_step},
    {IDM_LARGER_ICONS, cmd_cell_size},
    {IDM_SMALLER_ICONS, cmd_cell_size},
    {IDM_NAVIGATOR, command_navigator},
    {IDM_FLOATING_STATUS, command_floating_status},
    {IDM_COLOR_DUCTS, cmd_coloring},
    {IDM_COLOR_ZONES, cmd_coloring},
    {IDM_DUCT_COLORING, command_duct_coloring},
    {IDM_OPTIONS, cmd_options},
    // Level
    {IDM_EDIT_LEVEL, cmd_level},
    {IDM_COPY_LEVEL, cmd_level},
    {IDM_PASTE_ABOVE, cmd_level},
    {IDM_PASTE_BELOW, cmd_level},
    {IDM_INSERT_ABOVE, cmd_level},
    {IDM_INSERT_BELOW, cmd_level},
    {IDM_DELETE_LEVEL, cmd_level},
    {IDM_REVEAL_BELOW, cmd_reveal_below},
    {IDM_LEVEL_UP, cmd_level},
    {IDM_LEVEL_DOWN, cmd_level},
    {IDM_LEVEL_TOP, cmd_level},
    {IDM_LEVEL_BOTTOM, cmd_level},
    {IDM_LEVEL_GO_TO, cmd_level},
    {IDM_CHECK_LEVEL, cmd_check_level},
    // Tools
    {IDM_DRAW_WALLS, command_tool_toggle},
    {IDM_DRAW_BOXES, command_tool_toggle},
    {IDM_DRAW_DUCTS, command_tool_toggle},
    {IDM_DRAW_LINKS, command_tool_toggle},
    {IDM_DELETE_REGION, command_tool_toggle},
    {IDM_DELETE_BOX, command_tool_toggle},
    {IDM_DELETE_BY_COORDS, command_delete_by_coords},
    {IDM_ICON_ZONE, command_draw_icon},
    {IDM_ICON_AMBIENT, command_draw_icon},
    {IDM_ICON_PHANTOM, command_draw_icon},
    {IDM_ICON_PATH, command_draw_icon},
    {IDM_ICON_AHS, command_draw_icon},
    {IDM_ICON_SUPPLY, command_draw_icon},
    {IDM_ICON_RETURN, command_draw_icon},
    {IDM_ICON_SOURCE, command_draw_icon},
    {IDM_ICON_EXPOSURE, command_draw_icon},
    {IDM_ICON_NOTE, command_draw_icon},
    // Data
    {IDM_AIRFLOW_ELEMENTS, cmd_library},
    {IDM_DUCT_ELEMENTS, cmd_library},
    {IDM_WIND_PROFILES, cmd_library},
    {IDM_WEEK_DIMENSIONLESS, cmd_library},
    {IDM_WEEK_TEMPERATURE, cmd_library},
    {IDM_DAY_DIMENSIONLESS, cmd_library},
    {IDM_DAY_TEMPERATURE, cmd_library},
    {IDM_OCCUPANCY_SCHEDULES, cmd_library},
    {IDM_CONTAMINANTS, cmd_contaminants},
    {IDM_SPECIES, cmd_library},
    {IDM_SOURCE_SINKS, cmd_library},
    {IDM_FILTERS, cmd_library},
    {IDM_KINETIC_REACTIONS, cmd_library},
    {IDM_SELECT_CVF, cmd_values_file},
    {IDM_SELECT_DVF, cmd_values_file},
    {IDM_SUPER_ELEMENTS, cmd_super_elements},
    // Weather and Simulation
    {IDM_WEATHER_DATA, cmd_weather_data},
    {IDM_CREATE_WPC, cmd_create_wpc},
    {IDM_RUN_SIMULATION, command_simulation_start},
    {IDM_SIM_PARAMETERS, command_simulation_parameters},
    {IDM_PLOT_AIRFLOW, command_plot_airflows},
    {IDM_PLOT_CONTAMINANTS, command_plot_contaminants},
    {IDM_PLOT_EXPOSURE, command_plot_exposures},
    {IDM_EXPORT_RESULTS, command_export_results},
    {IDM_SHAFT_REPORT, command_shaft_report},
    {IDM_CREATE_INPUT_FILE, command_simulation_start},
    {IDM_CREATE_TRNSYS, command_create_trnsys},
    // Help
    {IDM_HELP_CONTENTS, cmd_help},
    {IDM_ABOUT, cmd_about},
};
const int32_t command_table_size = (int32_t)(sizeof command_table / sizeof command_table[0]);

int32_t command_route(int32_t id) {
    for (const auto& r : toolbar_routes)
        if (r.button == id) return r.command;
    return id;
}

static const CommandEntry* command_find(int32_t id) {
    id = command_route(id);
    for (int32_t i = 0; i < command_table_size; ++i)
        if (command_table[i].id == id) return &command_table[i];
    return nullptr;
}

bool command_known(int32_t id) { return command_find(id) != nullptr; }

bool command_built(int32_t id) {
    const CommandEntry* e = command_find(id);
    return e && e->handler;
}

int main_command(HWND window, int32_t id, HWND control, int32_t notification) {
    const CommandEntry* e = command_find(id);
    if (!e) return 0;
    if (e->handler) e->handler(window, e->id, control, notification);
    return 1;
}

void tool_release_active(HWND window) {
    if (!toolbar) return;
    static const struct {
        int32_t button, command;
    } tools[] = {
        {IDTB_DRAW_WALLS, IDM_DRAW_WALLS},       {IDTB_DRAW_BOXES, IDM_DRAW_BOXES},
        {IDTB_DRAW_DUCTS, IDM_DRAW_DUCTS},       {IDTB_DRAW_LINKS, IDM_DRAW_LINKS},
        {IDTB_DELETE_REGION, IDM_DELETE_REGION}, {IDTB_DELETE_BOX, IDM_DELETE_BOX},
    };
    for (const auto& t : tools)
        if (SendMessageA(toolbar, TB_ISBUTTONCHECKED, t.button, 0))
            SendMessageA(window, WM_COMMAND, t.command, 0);
}

