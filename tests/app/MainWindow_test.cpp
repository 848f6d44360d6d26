// The main window under Wine: its classes and creation (toolbar, status bar, ZaroreDaz, first
// level), the command table and what each view mode offers, menu and toolbar state, the commands it
// carries out itself, layout, focus, wheel and close handling, the About box, the message loop
// and the whole start-up with its log.
#include "TestSupport.h"
#include "OwnWindow.h"
#include "WindowStateReset.h"
#include "WindowSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "VORODID.h"
#include "app/AppMain.h"
#include "shell/AppState.h"
#include "app/Commands.h"
#include "shell/Config.h"
#include "app/FileCmds.h"
#include "app/MenuState.h"
#include "shell/Startup.h"
#include "app/WndProc.h"
#include "shell/Wutils.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/ModelFlags.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/Prjinout.h"
#include "schedules/WindPressure.h"
#include "model/RunControl.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/CursorNav.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "shell/StatusText.h"

namespace fs = std::filesystem;

namespace {

std::string window_text(HWND w) {
    char text[512] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// Window procedures, timers and platform entries that the tests put in place.
std::vector<std::pair<UINT, WPARAM>> scrolls_seen;
WNDPROC sketch_original = nullptr;
LRESULT CALLBACK sketch_spy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_VSCROLL || m == WM_HSCROLL) scrolls_seen.push_back({m, wp});
    return CallWindowProcA(sketch_original, w, m, wp, lp);
}

int keydowns = 0;
HMENU popup_seen = nullptr;
WNDPROC main_original = nullptr;
LRESULT CALLBACK main_spy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_KEYDOWN) ++keydowns;
    if (m == WM_INITMENUPOPUP) popup_seen = (HMENU)wp;
    return CallWindowProcA(main_original, w, m, wp, lp);
}

void CALLBACK menu_end_timer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
}

std::vector<std::string> files_opened;
HINSTANCE WINAPI shell_spy(HWND, LPCSTR, LPCSTR file, LPCSTR, LPCSTR, INT) {
    files_opened.push_back(file);
    return (HINSTANCE)42;
}

std::vector<std::pair<std::string, UINT>> help_calls;
HWND help_result = nullptr;
HWND WINAPI help_spy(HWND, LPCSTR file, UINT command, DWORD_PTR) {
    help_calls.push_back({file, command});
    return help_result;
}

void CALLBACK about_close_timer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = own_window("About");
    if (!box) return;
    KillTimer(nullptr, id);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

std::string run_caption;
void CALLBACK run_close_timer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    char text[512] = "";
    GetWindowTextA(main_window, text, sizeof text);
    run_caption = text;
    PostMessageA(main_window, WM_CLOSE, 0, 0);
}

bool grayed(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
bool checked(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
bool button_enabled(int id) { return SendMessageA(toolbar, TB_ISBUTTONENABLED, id, 0) != 0; }

// A main window made by main_window_create without a command line, data folder in a temporary
// folder; closed (without the save question) and its model freed at the end.
struct MainWindowTest : ::testing::Test {
    ReporterReset reporter;
    TempDir dir;
    FILE* saved_log = log_file;
    HWND window = nullptr;
    HMENU menu = nullptr;

    MainWindowTest() {
        classes_register();
        window_state_reset_all();
        data_folder_set(dir.path);
        log_file = std::fopen(dir.file("VOZORAR2.log").c_str(), "w");
        // Hidden: a shown window costs Wine a long wait for a window manager when it goes.
        EXPECT_EQ(main_window_create(module(), SW_HIDE, ""), 1);
        window = main_window;
        menu = GetMenu(window);
        pump();
    }
    ~MainWindowTest() override {
        project_modified = data_changed = 0;
        if (IsWindow(window)) SendMessageA(window, WM_CLOSE, 0, 0);
        pump();
        if (IsWindow(window)) DestroyWindow(window);
        pump();
        if (log_file) std::fclose(log_file);
        log_file = saved_log;
        project_free_all();
        window_state_reset_all();
    }
    void command(int id, int notification = 0) {
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, notification), 0);
    }
    void init_menu() { SendMessageA(window, WM_INITMENU, (WPARAM)menu, 0); }
};

TEST_F(MainWindowTest, CreationBuildsTheFrame) {
    // shown as the program shows it
    SendMessageA(window, WM_CLOSE, 0, 0);
    pump();
    project_free_all();
    level_list_reset();
    sketch_layers_reset();
    ASSERT_EQ(main_window_create(module(), SW_SHOWNORMAL, ""), 1);
    window = main_window;
    menu = GetMenu(window);
    pump();
    EXPECT_EQ(class_of(window), "VOZORAR2");
    EXPECT_EQ(window_text(window), "VOZORAR2 - (untitled)");
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(menu, nullptr);

    ASSERT_NE(zaroredaz_window, nullptr);
    EXPECT_EQ(class_of(zaroredaz_window), "ZaroreDazWindow");
    EXPECT_EQ(GetDlgCtrlID(zaroredaz_window), ID_ZAROREDAZ_WINDOW);
    EXPECT_EQ(GetParent(zaroredaz_window), window);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(GetDlgCtrlID(toolbar), ID_TOOLBAR);
    ASSERT_NE(status_bar, nullptr);
    EXPECT_EQ(GetDlgCtrlID(status_bar), ID_STATUS_BAR);

    // The ZaroreDaz lies between toolbar and status bar.
    RECT t, s, z;
    GetWindowRect(toolbar, &t);
    GetWindowRect(status_bar, &s);
    GetWindowRect(zaroredaz_window, &z);
    EXPECT_GE(z.top, t.bottom);
    EXPECT_LE(z.bottom, s.top);

    // The first, empty level and the start-up's status texts.
    ASSERT_NE(level_current, nullptr);
    EXPECT_EQ(level_count, 1);
    EXPECT_STREQ(level_current->name, "<1>");
    EXPECT_FLOAT_EQ(level_current->refHt, 0.0f);
    EXPECT_FLOAT_EQ(level_current->delHt, 3.0f);
    EXPECT_EQ(SendMessageA(status_bar, SB_GETPARTS, 0, 0), 3);
    // part 0 describes the cursor cell
    EXPECT_STRNE(status_text_last, "");
    EXPECT_EQ(status_text(0), status_text_last);
    EXPECT_EQ(status_text(1), "Col 1, Row 1");
    EXPECT_EQ(status_text(2), " Level <1>: 1 of 1");
    EXPECT_EQ(cursor_col, 1);
    EXPECT_EQ(cursor_row, 1);
    EXPECT_EQ(shaft_pick_state, -1);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_NE(icon_layer, nullptr);
    EXPECT_NE(sketch_dc, nullptr);
}

TEST_F(MainWindowTest, ToolbarButtonsAndTooltips) {
    ASSERT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), TOOLBAR_BUTTON_COUNT);
    const int expected[TOOLBAR_BUTTON_COUNT] = {0, 1,  2,  3, 0,  4,  5, 6,  0,  44, 45, 0, 8,
                                                9, 10, 11, 0, 13, 12, 0, 14, 15, 0,  43, 42};
    for (int i = 0; i < TOOLBAR_BUTTON_COUNT; ++i) {
        TBBUTTON b{};
        SendMessageA(toolbar, TB_GETBUTTON, i, (LPARAM)&b);
        if (expected[i] == 0) {
            EXPECT_TRUE(b.fsStyle & BTNS_SEP) << i;
        } else {
            EXPECT_EQ(b.idCommand, expected[i]) << i;
            EXPECT_EQ(b.iBitmap, toolbar_buttons[i].image) << i;
        }
    }
    struct Case {
        int id;
        const char* text;
    } cases[] = {{1, "New Project File"},
                 {6, "Paste item from clipboard"},
                 {13, "Area Delete"},
                 {12, "Box Delete"},
                 {43, "Zoom ZaroreDaz - Reduce cell size"},
                 {42, "Zoom ZaroreDaz - Increase cell size"}};
    for (const Case& c : cases) {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = toolbar;
        info.hdr.idFrom = c.id;
        info.hdr.code = TTN_GETDISPINFOA;
        SendMessageA(window, WM_NOTIFY, 0, (LPARAM)&info);
        EXPECT_EQ(info.hinst, module());
        char text[128] = "";
        LoadStringA(info.hinst, (UINT)(UINT_PTR)info.lpszText, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.id;
    }
}

// The command identifiers of every item of the menus.
std::vector<int> menu_items(HMENU menu) {
    std::vector<int> ids;
    std::vector<HMENU> stack{menu};
    while (!stack.empty()) {
        HMENU m = stack.back();
        stack.pop_back();
        for (int i = 0, n = GetMenuItemCount(m); i < n; ++i) {
            if (HMENU sub = GetSubMenu(m, i)) {
                stack.push_back(sub);
                continue;
            }
            UINT id = GetMenuItemID(m, i);
            if (id == 0 || id == (UINT)-1 || id == IDM_RECENT_NONE) continue;
            ids.push_back((int)id);
        }
    }
    return ids;
}

// A WPC file of one location with wind pressures: one record per hour of Jan01, 00:00 to
// `hours`:00 (the last one at 24:00 ends the file).
void wpc_file_write(const std::string& path, int hours) {
    std::string text = "WPCfile VorodiD 2.4\nhourly\n1 0 1 0\n1/1 1/1\n1 0.000 1.000 1.000 0\n";
    for (int h = 0; h <= hours; ++h) {
        char record[64];
        std::snprintf(record, sizeof record, "1/1 %02d:00:00 101325 1.2\n %d\n", h, h);
        text += record;
    }
    if (hours < 24) text += "1/1 24:00:00 101325 1.2\n 0\n";
    write_text_file(path, text);
}

// Every item of the menus and every toolbar button reaches its handler, and each view mode
// offers what it allows: the drawing tools and the edit items only in Normal Mode, the time
// steps wherever dated wind records are the source, Go to Date/Time not in Wind Pressure Mode,
// Find, Replace and the rest of the menus always.
TEST_F(MainWindowTest, EveryCommandHasItsHandlerAndTheViewModeOffersIt) {
    for (int id : menu_items(menu)) EXPECT_TRUE(command_built(id)) << id;
    for (int id : {4178, 4181, 4184}) EXPECT_TRUE(command_built(id)) << id;
    for (int i = 0; i < TOOLBAR_BUTTON_COUNT; ++i)
        if (toolbar_buttons[i].command) EXPECT_TRUE(command_built(toolbar_buttons[i].command)) << i;

    const std::vector<int> always = {
        100,  101,  102,  103,  251,  4074, 106,  204,  205,  300,  301,  302,  4122, 4061, 4071, 4165,
        285,  294,  4088, 293,  4053, 401,  403,  404,  405,  402,  400,  410,  411,  412,  4027, 4040,
        4041, 4042, 4043, 4044, 4045, 4046, 4047, 4048, 4049, 4018, 4020, 4055, 4067, 4068, 4069, 4070,
        4058, 4017, 4073, 4019, 4056, 4057, 4077, 4078, 257,  4029, 4075, 4026, 4022, 4024, 4062, 900,
        904};
    const std::vector<int> tools = {4011, 4012, 4015, 4014, 4099, 4097, 4102};
    const std::vector<int> steps = {4034, 4035, 4037, 4036, 4111, 4112};
    // An icon at the cursor: Cut, Copy and Delete are offered in Normal Mode.
    icon_layer[cursor_row][cursor_col] = CELL_SOURCE;
    auto offered = [&](const char* state, bool tools_on, bool steps_on, bool go_to_on) {
        init_menu();
        for (int id : always) EXPECT_FALSE(grayed(menu, id)) << state << " " << id;
        for (int id : tools) EXPECT_EQ(grayed(menu, id), !tools_on) << state << " " << id;
        for (int id : {IDM_CUT, IDM_DELETE}) EXPECT_EQ(grayed(menu, id), !tools_on) << state << " " << id;
        for (int id : steps) EXPECT_EQ(grayed(menu, id), !steps_on) << state << " " << id;
        EXPECT_EQ(grayed(menu, IDM_GO_TO_DATE), !go_to_on) << state;
        // no results file open: nothing to export, report or plot
        for (int id : {4038, 4054, 4052, 4051, 4060}) EXPECT_TRUE(grayed(menu, id)) << state << " " << id;
        EXPECT_EQ(button_enabled(IDTB_CUT), tools_on) << state;
        EXPECT_EQ(button_enabled(IDTB_DRAW_WALLS), tools_on) << state;
        EXPECT_EQ(button_enabled(IDTB_DRAW_LINKS), tools_on) << state;
        EXPECT_TRUE(button_enabled(IDTB_FIND)) << state;
        EXPECT_TRUE(button_enabled(IDTB_SAVE_PROJECT)) << state;
    };
    offered("normal", true, false, false);

    // Dated wind records: a WPC file that supplies pressures.
    wpc_file_write(dir.file("site.wpc"), 24);
    std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "%s", dir.file("site.wpc").c_str());
    wpc_use_pressures = wpc_in_use = 1;
    wind_pressure_type = 2;
    offered("normal, WPC pressures", true, true, true);
    command(IDM_WIND_PRESSURE_MODE);
    ASSERT_EQ(view_mode, VIEW_WIND_PRESSURE);
    offered("wind pressure", false, true, false);

    results_mode_enter_hook = [] {
        view_mode = VIEW_RESULTS;
        return 1;
    };
    results_available = 1;
    command(IDM_RESULTS_MODE);
    ASSERT_EQ(view_mode, VIEW_RESULTS);
    offered("results", false, true, true);
    command(IDM_NORMAL_MODE);
    offered("normal again", true, true, true);
}

// An icon that a cancelled sheet left undefined is offered Delete, which removes it.
TEST_F(MainWindowTest, DeleteRemovesAnUndefinedIcon) {
    ASSERT_TRUE(icon_layer);
    cursor_row = cursor_col = 6;
    icon_layer[6][6] = CELL_SOURCE;
    init_menu();
    EXPECT_FALSE(grayed(menu, IDM_DELETE));
    command(IDM_DELETE);
    EXPECT_EQ(icon_layer[6][6], 0);
    EXPECT_TRUE(message_box_history().empty());
    init_menu();
    EXPECT_TRUE(grayed(menu, IDM_DELETE));
}

TEST_F(MainWindowTest, CommandTableIsComplete) {
    // every command of the menu resource is in the table, once
    std::set<int> ids;
    for (int i = 0; i < command_table_size; ++i)
        EXPECT_TRUE(ids.insert(command_table[i].id).second) << command_table[i].id;
    for (int id : menu_items(menu)) EXPECT_TRUE(ids.count(id)) << id;
    for (int id : {70, 79, 4178, 4181, 4184}) EXPECT_TRUE(command_known(id)) << id;
    EXPECT_EQ(command_route(42), 252);
    EXPECT_EQ(command_route(13), 4099);
    EXPECT_EQ(command_route(12), 4097);
    EXPECT_EQ(command_route(7), 7);
    EXPECT_FALSE(command_known(7));
    EXPECT_FALSE(command_known(4106));
    // unknown and unbuilt commands change nothing
    command(7);
    command(4011);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(MainWindowTest, MenuStateOfFilesLevelsAndCellSize) {
    // result files of the project: only the one that exists is offered
    std::string folder = dir.path.string() + "\\";
    std::snprintf(project_drive, sizeof project_drive, "%s", folder.substr(0, 2).c_str());
    std::snprintf(project_dir, sizeof project_dir, "%s", folder.substr(2).c_str());
    std::strcpy(project_name, "office");
    write_text_file(dir.file("office.bal"), "balance\n");
    write_text_file(dir.file("weather.wth"), "WeatherFile\n");
    std::snprintf(weather_file, sizeof weather_file, "%s", dir.file("weather.wth").c_str());
    init_menu();
    EXPECT_FALSE(grayed(menu, IDM_FILE_BAL));
    EXPECT_TRUE(grayed(menu, IDM_FILE_AGE));
    EXPECT_FALSE(grayed(menu, IDM_FILE_WEATHER));
    EXPECT_TRUE(grayed(menu, IDM_FILE_CVF));           // "null"
    EXPECT_FALSE(grayed(menu, IDM_FILE_PROGRAM_LOG));  // the log of the data folder
    EXPECT_TRUE(grayed(menu, IDM_FILE_SOLVER_LOG));
    EXPECT_TRUE((GetMenuState(menu, IDM_NORMAL_MODE, MF_BYCOMMAND) & MF_CHECKED) != 0);

    // levels: up grey at the highest, down at the lowest
    EXPECT_TRUE(grayed(menu, IDM_LEVEL_UP));
    EXPECT_TRUE(grayed(menu, IDM_LEVEL_DOWN));
    level_insert(level_current, 3.0f);
    init_menu();
    EXPECT_TRUE(grayed(menu, IDM_LEVEL_UP));
    EXPECT_FALSE(grayed(menu, IDM_LEVEL_DOWN));

    // wind pressure type: without a weather file "Weather File" falls back to "User Set"
    wind_pressure_type = 1;
    init_menu();
    EXPECT_EQ(wind_pressure_type, 1);
    EXPECT_TRUE(checked(menu, IDM_WIND_TYPE_WEATHER));
    EXPECT_TRUE(grayed(menu, IDM_WIND_TYPE_WPC));
    std::strcpy(weather_file, "null");
    init_menu();
    EXPECT_EQ(wind_pressure_type, 0);
    EXPECT_TRUE(checked(menu, IDM_WIND_TYPE_USER));
    EXPECT_FALSE(checked(menu, IDM_WIND_TYPE_WEATHER));
    EXPECT_TRUE(grayed(menu, IDM_WIND_TYPE_WEATHER));

    // cell size limits
    cell_size = 16;
    init_menu();
    EXPECT_TRUE(grayed(menu, IDM_LARGER_ICONS));
    EXPECT_FALSE(grayed(menu, IDM_SMALLER_ICONS));
    cell_size = 1;
    init_menu();
    EXPECT_FALSE(grayed(menu, IDM_LARGER_ICONS));
    EXPECT_TRUE(grayed(menu, IDM_SMALLER_ICONS));
    EXPECT_EQ(cell_size_smallest(), 1);
    EXPECT_EQ(cell_size_largest(), 16);
}

// The Level Up and Level Down buttons follow the current level through every command that
// changes it, as the menu items do.
TEST_F(MainWindowTest, LevelButtonsFollowTheLevel) {
    auto buttons_match_menu = [&](const char* step) {
        init_menu();
        EXPECT_EQ(button_enabled(IDTB_LEVEL_UP), !grayed(menu, IDM_LEVEL_UP)) << step;
        EXPECT_EQ(button_enabled(IDTB_LEVEL_DOWN), !grayed(menu, IDM_LEVEL_DOWN)) << step;
    };
    command(IDM_INSERT_ABOVE);  // two levels, on the upper one
    ASSERT_EQ(level_count, 2);
    ASSERT_EQ(level_current, level_highest);
    EXPECT_FALSE(button_enabled(IDTB_LEVEL_UP));
    EXPECT_TRUE(button_enabled(IDTB_LEVEL_DOWN));
    buttons_match_menu("insert above");

    command(IDTB_LEVEL_DOWN);
    ASSERT_EQ(level_current, level_lowest);
    EXPECT_TRUE(button_enabled(IDTB_LEVEL_UP));
    EXPECT_FALSE(button_enabled(IDTB_LEVEL_DOWN));
    buttons_match_menu("button down");

    command(IDM_LEVEL_UP);
    ASSERT_EQ(level_current, level_highest);
    EXPECT_FALSE(button_enabled(IDTB_LEVEL_UP));
    EXPECT_TRUE(button_enabled(IDTB_LEVEL_DOWN));
    buttons_match_menu("menu up");

    command(IDM_INSERT_BELOW);  // the middle one of three
    ASSERT_EQ(level_count, 3);
    ASSERT_NE(level_current, level_highest);
    ASSERT_NE(level_current, level_lowest);
    EXPECT_TRUE(button_enabled(IDTB_LEVEL_UP));
    EXPECT_TRUE(button_enabled(IDTB_LEVEL_DOWN));
    buttons_match_menu("insert below");

    command(IDM_LEVEL_BOTTOM);
    EXPECT_FALSE(button_enabled(IDTB_LEVEL_DOWN));
    buttons_match_menu("bottom");
    command(IDM_LEVEL_TOP);
    EXPECT_FALSE(button_enabled(IDTB_LEVEL_UP));
    buttons_match_menu("top");

    message_box_script({ANSWER_YES, ANSWER_YES});
    command(IDM_DELETE_LEVEL);
    command(IDM_DELETE_LEVEL);
    ASSERT_EQ(level_count, 1);
    EXPECT_FALSE(button_enabled(IDTB_LEVEL_UP));
    EXPECT_FALSE(button_enabled(IDTB_LEVEL_DOWN));
    buttons_match_menu("delete");
}

TEST_F(MainWindowTest, CellSizeCommandsAndZoomButtons) {
    ASSERT_EQ(cell_size, 8);
    command(IDM_LARGER_ICONS);
    EXPECT_EQ(cell_size, 16);
    EXPECT_FALSE(button_enabled(42));
    EXPECT_TRUE(button_enabled(43));
    // The ZaroreDaz is laid out again for the new size: never larger than the grid.
    RECT z;
    GetClientRect(zaroredaz_window, &z);
    EXPECT_LE(view_cols * 16, z.right + 16);
    command(IDM_LARGER_ICONS);  // at the largest: nothing changes
    EXPECT_EQ(cell_size, 16);
    // the toolbar's zoom buttons send commands of their own
    command(IDTB_SMALLER_CELLS);
    EXPECT_EQ(cell_size, 8);
    command(IDTB_SMALLER_CELLS);
    EXPECT_EQ(cell_size, 5);
    EXPECT_TRUE(button_enabled(42));
    command(IDTB_LARGER_CELLS);
    EXPECT_EQ(cell_size, 8);
}

TEST_F(MainWindowTest, ColoringTogglesTickTheirItems) {
    command(IDM_COLOR_ZONES);
    EXPECT_EQ(zone_coloring, 1);
    EXPECT_TRUE(checked(menu, IDM_COLOR_ZONES));
    command(IDM_COLOR_DUCTS);
    EXPECT_EQ(duct_coloring, 1);
    EXPECT_TRUE(checked(menu, IDM_COLOR_DUCTS));
    command(IDM_COLOR_ZONES);
    EXPECT_EQ(zone_coloring, 0);
    EXPECT_FALSE(checked(menu, IDM_COLOR_ZONES));
}

// Display toggles read from the configuration are applied again by the window's creation.
TEST_F(MainWindowTest, ConfiguredTogglesAreReappliedAtCreation) {
    SendMessageA(window, WM_CLOSE, 0, 0);
    pump();
    project_free_all();
    level_list_reset();
    sketch_layers_reset();
    zone_coloring = 1;
    duct_coloring = 0;
    ASSERT_EQ(main_window_create(module(), SW_HIDE, ""), 1);
    window = main_window;
    menu = GetMenu(window);
    EXPECT_EQ(zone_coloring, 1);
    EXPECT_TRUE(checked(menu, IDM_COLOR_ZONES));
    EXPECT_FALSE(checked(menu, IDM_COLOR_DUCTS));
}

TEST_F(MainWindowTest, ResultsModeCommand) {
    // No results: Normal Mode stays, every toolbar group is enabled, part 1 shows the cursor.
    status_set_text("12:00", 1);
    command(IDM_RESULTS_MODE);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(status_text(1), "Col 1, Row 1");

    // With results that can be shown, Results Mode greys the edit, drawing and link groups.
    static int entered;
    entered = 0;
    results_mode_enter_hook = [] {
        ++entered;
        view_mode = VIEW_RESULTS;
        return 1;
    };
    results_available = 1;
    command(IDM_RESULTS_MODE);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(view_mode, VIEW_RESULTS);
    EXPECT_TRUE(button_enabled(1));
    init_menu();
    EXPECT_TRUE(grayed(menu, IDM_CUT));
    EXPECT_TRUE(grayed(menu, IDM_DRAW_WALLS));
    EXPECT_TRUE((GetMenuState(menu, IDM_RESULTS_MODE, MF_BYCOMMAND) & MF_CHECKED) != 0);

    // 301 in Results Mode leaves it.
    command(IDM_RESULTS_MODE);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(status_text(1), "Col 1, Row 1");

    // Normal Mode from Results Mode.
    command(IDM_RESULTS_MODE);
    EXPECT_EQ(view_mode, VIEW_RESULTS);
    cursor_col = 5;
    command(IDM_NORMAL_MODE);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(status_text(1), "Col 5, Row 1");
}

// Wind Pressure Mode with the pressures of a WPC file: the WPC flags packed first, the active
// tool released, the record's date in the status bar, the steps and jumps (by the configured
// jump) over the records, and the command again back to Normal Mode with the records released,
// so that the next entry reads the file anew.
TEST_F(MainWindowTest, WindPressureModeCommand) {
    const std::string wpc = dir.file("site.wpc");
    wpc_file_write(wpc, 24);
    std::snprintf(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "%s", wpc.c_str());
    wpc_use_pressures = wpc_in_use = 1;
    wind_pressure_type = 2;
    results_step_count = 3;
    Junction outdoors;
    junction_init(&outdoors);
    outdoors.type = JUNCTION_TYPE_AMBIENT;
    outdoors.zone = &ambient_zone;
    const Junction* terminal = model_list_at(junction_list, junction_add(&outdoors));
    ASSERT_TRUE(terminal);
    command(IDM_DRAW_WALLS);
    ASSERT_EQ(mode_draw_walls, 1);

    command(IDM_WIND_PRESSURE_MODE);
    EXPECT_EQ(view_mode, VIEW_WIND_PRESSURE);
    EXPECT_EQ(mode_draw_walls, 0);
    EXPECT_EQ(terminal->flags & 0x06, 0x06);  // WPC pressure and contaminant flags
    ASSERT_EQ(wpc_loaded.records.size(), 25u);
    EXPECT_EQ(status_text(1), "Jan01/00:00:00 ");
    EXPECT_FALSE(button_enabled(IDTB_CUT));
    EXPECT_TRUE(button_enabled(IDTB_FIND));

    struct Step {
        int id;
        int32_t record;
        const char* time;
    } steps[] = {
        {IDM_JUMP_AHEAD, 3, "Jan01/03:00:00 "},     {IDM_NEXT_STEP, 4, "Jan01/04:00:00 "},
        {IDM_JUMP_BACK, 1, "Jan01/01:00:00 "},      {IDM_JUMP_BACK, 0, "Jan01/00:00:00 "},
        {IDM_LAST_STEP, 24, "Jan01/24:00:00 "},     {IDM_JUMP_AHEAD, 24, "Jan01/24:00:00 "},
        {IDM_PREVIOUS_STEP, 23, "Jan01/23:00:00 "}, {IDM_FIRST_STEP, 0, "Jan01/00:00:00 "},
    };
    for (const Step& step : steps) {
        command(step.id);
        EXPECT_EQ(wpc_current, step.record) << step.id;
        EXPECT_EQ(status_text(1), step.time) << step.id;
    }

    cursor_col = 4;
    command(IDM_WIND_PRESSURE_MODE);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(status_text(1), "Col 4, Row 1");
    EXPECT_TRUE(wpc_loaded.records.empty());
    EXPECT_TRUE(button_enabled(IDTB_CUT));
    wpc_file_write(wpc, 12);
    command(IDM_WIND_PRESSURE_MODE);
    EXPECT_EQ(view_mode, VIEW_WIND_PRESSURE);
    EXPECT_EQ(wpc_loaded.records.size(), 14u);
    command(IDM_NORMAL_MODE);
    EXPECT_EQ(view_mode, VIEW_NORMAL);
}

TEST_F(MainWindowTest, FileItemsOpenTheirFiles) {
    std::vector<std::string>& opened = files_opened;
    opened.clear();
    shell_execute_set(shell_spy);
    std::snprintf(weather_file, sizeof weather_file, "%s", dir.file("denver.wth").c_str());
    command(IDM_FILE_WEATHER);
    command(IDM_FILE_PROGRAM_LOG);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], dir.file("denver.wth"));
    EXPECT_EQ(fs::path(opened[1]), dir.path / "VOZORAR2.log");
    // a file of another type is refused before the shell is asked
    std::snprintf(weather_file, sizeof weather_file, "%s", dir.file("setup.exe").c_str());
    command(IDM_FILE_WEATHER);
    EXPECT_EQ(opened.size(), 2u);
    shell_execute_set(nullptr);
}

TEST_F(MainWindowTest, ExitAsksToSaveAModifiedProject) {
    project_modified = 1;
    message_box_script({ANSWER_CANCEL});
    command(IDM_EXIT);
    pump();
    ASSERT_TRUE(IsWindow(window));
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "Save changes to current project file: (untitled) ?");
    EXPECT_NE(icon_layer, nullptr);

    message_box_script({ANSWER_NO});
    command(IDM_EXIT);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(log_file, nullptr);  // closed by the window's destruction
    EXPECT_EQ(icon_layer, nullptr);
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
    EXPECT_EQ(main_window, nullptr);
}

TEST_F(MainWindowTest, ExitWithoutChangesDoesNotAsk) {
    command(IDM_EXIT);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(message_box_history().empty());
}

// Ending the session: Cancel keeps the program and its project; Yes or No lets Windows go on,
// and the project is released only when the session really ends.
TEST_F(MainWindowTest, SessionEnd) {
    EXPECT_TRUE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));  // nothing to save: no question
    EXPECT_TRUE(message_box_history().empty());

    project_modified = 1;
    message_box_script({ANSWER_CANCEL});
    EXPECT_FALSE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
    EXPECT_NE(icon_layer, nullptr);

    message_box_script({ANSWER_NO});
    EXPECT_TRUE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
    SendMessageA(window, WM_ENDSESSION, FALSE, 0);  // another program cancelled the shutdown
    EXPECT_NE(icon_layer, nullptr);
    EXPECT_NE(level_current, nullptr);

    message_box_script({ANSWER_NO});
    EXPECT_TRUE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
    SendMessageA(window, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(icon_layer, nullptr);
    EXPECT_EQ(message_box_history().size(), 3u);
}

// The wheel scrolls the ZaroreDaz one step per message through its scroll-bar messages.
TEST_F(MainWindowTest, MouseWheelScrollsTheZaroreDaz) {
    std::vector<std::pair<UINT, WPARAM>>& seen = scrolls_seen;
    sketch_original = (WNDPROC)SetWindowLongPtrA(zaroredaz_window, GWLP_WNDPROC, (LONG_PTR)sketch_spy);
    struct Case {
        WORD keys;
        short delta;
        UINT message;
        WPARAM code;
    } cases[] = {
        {0, 120, WM_VSCROLL, SB_LINEUP},
        {0, -240, WM_VSCROLL, SB_LINEDOWN},
        {MK_SHIFT, 120, WM_VSCROLL, SB_PAGEUP},
        {MK_SHIFT, -120, WM_VSCROLL, SB_PAGEDOWN},
        {MK_CONTROL, 120, WM_HSCROLL, SB_LINERIGHT},
        {MK_CONTROL, -120, WM_HSCROLL, SB_LINELEFT},
        {MK_CONTROL | MK_SHIFT, 360, WM_HSCROLL, SB_PAGERIGHT},
        {MK_CONTROL | MK_SHIFT, -120, WM_HSCROLL, SB_PAGELEFT},
    };
    for (const Case& c : cases) {
        seen.clear();
        SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(c.keys, c.delta), 0);
        ASSERT_EQ(seen.size(), 1u) << c.keys << " " << c.delta;
        EXPECT_EQ(seen[0].first, c.message) << c.keys << " " << c.delta;
        EXPECT_EQ(seen[0].second, c.code) << c.keys << " " << c.delta;
    }
    SetWindowLongPtrA(zaroredaz_window, GWLP_WNDPROC, (LONG_PTR)sketch_original);
}

// A right click beside the ZaroreDaz opens the View menu as a pop-up; it beeps while the reduced
// menu has no View menu.
TEST_F(MainWindowTest, RightClickOpensTheViewMenu) {
    popup_seen = nullptr;
    main_original = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)main_spy);
    SetTimer(nullptr, 0, 50, menu_end_timer);
    SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)main_original);
    EXPECT_EQ(popup_seen, GetSubMenu(menu, 2));
}

TEST_F(MainWindowTest, RightClickWithTheReducedMenuBeeps) {
    static int beeps;
    beeps = 0;
    HMENU reduced = LoadMenuA(module(), "VOZORAR2_DISABLED");
    SetMenu(window, reduced);
    message_box_set_unattended(false);
    message_beep_set_platform([] { ++beeps; });
    SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    message_beep_set_platform(nullptr);
    message_box_set_unattended(true);
    EXPECT_EQ(beeps, 1);
    SetMenu(window, menu);
    DestroyMenu(reduced);
}

TEST_F(MainWindowTest, FocusShowsTheCaret) {
    SendMessageA(window, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(main_has_focus, 1);
    EXPECT_EQ(caret_visible, 1);
    SendMessageA(window, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(main_has_focus, 0);
    EXPECT_EQ(caret_visible, 0);
    // with a drawing tool on the caret stays hidden
    mode_draw_walls = 1;
    SendMessageA(window, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(caret_visible, 0);
    SendMessageA(window, WM_KILLFOCUS, 0, 0);
    mode_draw_walls = 0;
}

TEST_F(MainWindowTest, LayoutOfToolbarStatusBarAndZaroreDaz) {
    struct Case {
        int width, toolbar_height;
    } cases[] = {{600, 25}, {300, 52}, {200, 79}, {150, 106}, {140, 133}};
    for (const Case& c : cases) {
        SendMessageA(window, WM_SIZE, 0, MAKELPARAM(c.width, 500));
        RECT t;
        GetWindowRect(toolbar, &t);
        EXPECT_EQ(t.bottom - t.top, c.toolbar_height) << c.width;
        RECT z;
        GetWindowRect(zaroredaz_window, &z);
        POINT p{z.left, z.top};
        ScreenToClient(window, &p);
        EXPECT_EQ(p.y, c.toolbar_height) << c.width;
        EXPECT_LE(z.right - z.left, c.width) << c.width;
    }

    // status bar parts: 16 and 25 average characters of the bar's font, right edge short of the
    // size grip
    RECT client;
    GetClientRect(window, &client);
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    HDC dc = GetDC(status_bar);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(status_bar, WM_GETFONT, 0, 0));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(status_bar, dc);
    int edges[3] = {};
    ASSERT_EQ(SendMessageA(status_bar, SB_GETPARTS, 3, (LPARAM)edges), 3);
    EXPECT_EQ(edges[2], client.right - GetSystemMetrics(SM_CYVSCROLL));
    EXPECT_EQ(edges[2] - edges[1], 25 * tm.tmAveCharWidth);
    EXPECT_EQ(edges[1] - edges[0], 16 * tm.tmAveCharWidth);

    // a large window holds the whole grid: the ZaroreDaz is the grid's size plus its border
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(1200, 900));
    EXPECT_EQ(view_cols, grid_cols);
    EXPECT_EQ(view_rows, grid_rows);
    RECT z;
    GetClientRect(zaroredaz_window, &z);
    EXPECT_LE(z.right, grid_cols * cell_size);
    // a small one centres the view on the cursor
    cursor_col = 33;
    cursor_row = 29;
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(300, 300));
    EXPECT_LT(view_cols, grid_cols);
    EXPECT_EQ(view_col, cursor_col - view_cols / 2);
    EXPECT_EQ(view_row, cursor_row - view_rows / 2);
}

// Narrowing the window until the menu wraps and widening it again: the children are laid out
// for the new client area, and the toolbar's divider under the menu is painted across the
// whole width (the part uncovered by the widening was left black).
TEST_F(MainWindowTest, WidenedWindowAfterMenuWrapIsLaidOutAndPainted) {
    SetWindowPos(window, nullptr, 0, 0, 560, 560, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    pump();
    auto menu_height = [&] {
        MENUBARINFO info{sizeof info};
        GetMenuBarInfo(window, OBJID_MENU, 0, &info);
        return info.rcBar.bottom - info.rcBar.top;
    };
    auto children_fit = [&](const char* step) {
        RECT client, t, z, s;
        GetClientRect(window, &client);
        GetWindowRect(toolbar, &t);
        GetWindowRect(zaroredaz_window, &z);
        GetWindowRect(status_bar, &s);
        for (RECT* r : {&t, &z, &s}) MapWindowPoints(nullptr, window, (POINT*)r, 2);
        EXPECT_EQ(t.left, 0) << step;
        EXPECT_EQ(t.top, 0) << step;
        EXPECT_EQ(t.right, client.right) << step;
        EXPECT_EQ(z.top, t.bottom) << step;
        EXPECT_LE(z.bottom, s.top) << step;
        EXPECT_EQ(s.bottom, client.bottom) << step;
        EXPECT_EQ(s.right, client.right) << step;
    };
    const int one_row = menu_height();
    children_fit("wide");

    SetWindowPos(window, nullptr, 0, 0, 300, 560, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(window);
    pump();
    EXPECT_GT(menu_height(), one_row);  // wrapped
    children_fit("narrow");

    SetWindowPos(window, nullptr, 0, 0, 560, 560, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
    EXPECT_EQ(menu_height(), one_row);
    children_fit("widened");

    RECT t;
    GetWindowRect(toolbar, &t);
    HDC dc = GetWindowDC(toolbar);
    int black = 0, first_black = -1;
    for (int x = 0; x < t.right - t.left; ++x)
        for (int y = 0; y < 2; ++y)
            if (GetPixel(dc, x, y) == RGB(0, 0, 0)) {
                if (first_black < 0) first_black = x;
                ++black;
            }
    ReleaseDC(toolbar, dc);
    EXPECT_EQ(black, 0) << "black from x = " << first_black;
}

// At the window's first width the status bar's parts are measured in the font they are
// written in: the cursor position and the level line fit their parts, which leave part 0 the
// rest; a description longer than part 0 can be read whole in the part's tooltip.
TEST_F(MainWindowTest, StatusBarPartsAtTheFirstWidth) {
    RECT client;
    GetClientRect(window, &client);
    ASSERT_LT(client.right, 600);
    HDC dc = GetDC(status_bar);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(status_bar, WM_GETFONT, 0, 0));
    auto extent = [&](const std::string& text) {
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
        return (int)size.cx;
    };
    int edges[3] = {};
    ASSERT_EQ(SendMessageA(status_bar, SB_GETPARTS, 3, (LPARAM)edges), 3);
    RECT part;
    SendMessageA(status_bar, SB_GETRECT, 1, (LPARAM)&part);
    EXPECT_LE(extent("Col 66, Row 58"), part.right - part.left);
    SendMessageA(status_bar, SB_GETRECT, 2, (LPARAM)&part);
    EXPECT_LE(extent(status_text(2)), part.right - part.left);
    EXPECT_EQ(status_text(2), " Level <1>: 1 of 1");
    // the font's 16 + 25 average characters, no more
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(edges[2] - edges[0], 41 * tm.tmAveCharWidth);

    const std::string description = " Path(5): window; Mult: 1; Flt: <none>; Sched: windows; (0, 0, 1) m";
    status_set_text(description.c_str(), 0);
    SelectObject(dc, old);
    ReleaseDC(status_bar, dc);
    char tip[512] = "";
    SendMessageA(status_bar, SB_GETTIPTEXTA, MAKEWPARAM(0, sizeof tip), (LPARAM)tip);
    EXPECT_EQ(std::string(tip), description);
    status_set_text("Col 3, Row 4", 1);
    SendMessageA(status_bar, SB_GETTIPTEXTA, MAKEWPARAM(0, sizeof tip), (LPARAM)tip);
    EXPECT_EQ(std::string(tip), description);
}

TEST_F(MainWindowTest, HelpContentsAndContextHelp) {
    std::vector<std::pair<std::string, UINT>>& calls = help_calls;
    HWND& result = help_result;
    calls.clear();
    html_help_set(help_spy);
    result = nullptr;
    command(IDM_HELP_CONTENTS);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "Unable to activate help");
    EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
    EXPECT_EQ(message_box_history()[0].style & 0xF0, (unsigned)BOX_ICONSTOP);
    result = window;
    command(IDM_HELP_CONTENTS);
    EXPECT_EQ(message_box_history().size(), 1u);
    HELPINFO info{sizeof info};
    SendMessageA(window, WM_HELP, 0, (LPARAM)&info);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, std::string(help_path));
    EXPECT_EQ(calls[0].second, 0x0001u);  // table of contents
    EXPECT_EQ(calls[2].second, 0x000Fu);  // context, topic 205
}

// The About box shows the times of the program and solver files beside the program.
TEST_F(MainWindowTest, AboutBox) {
    write_text_file(dir.file("VOZORAR2.exe"), "MZ");
    HANDLE f =
        CreateFileA(dir.file("VOZORAR2.exe").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    SYSTEMTIME local{2021, 3, 5, 5, 14, 7, 0, 0}, utc;
    FILETIME ft;
    TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc);
    SystemTimeToFileTime(&utc, &ft);
    SetFileTime(f, nullptr, nullptr, &ft);
    CloseHandle(f);
    std::string folder = dir.path.string() + "\\";
    std::snprintf(program_drive, sizeof program_drive, "%s", folder.substr(0, 2).c_str());
    std::snprintf(program_dir, sizeof program_dir, "%s", folder.substr(2).c_str());

    HWND about = CreateDialogParamA(module(), "AboutBox", window, AboutDlgProc, 0);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(window_text(about), "About");
    char text[64];
    GetDlgItemTextA(about, IDC_ABOUT_PROGRAM_DATE, text, sizeof text);
    EXPECT_STREQ(text, "March 05, 2021  14:07");
    GetDlgItemTextA(about, IDC_ABOUT_SOLVER_DATE, text, sizeof text);
    EXPECT_STREQ(text, "xx/xx/xx xx:xx");
    std::set<std::string> texts;
    for (HWND c = GetWindow(about, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) texts.insert(window_text(c));
    EXPECT_TRUE(texts.count("VorodiD 2.4c"));
    EXPECT_TRUE(texts.count("DudoviD 2.4c"));
    DestroyWindow(about);

    // Command 904 runs it as a modal dialog that OK ends.
    SetTimer(nullptr, 0, 50, about_close_timer);
    command(IDM_ABOUT);
    EXPECT_EQ(own_window("About"), nullptr);
}

// The message loop: a key of the accelerator table runs its command and is not delivered again,
// unless Find (or another of its kind) is open; messages for an open modeless dialog stay there.
TEST_F(MainWindowTest, MessageLoopRouting) {
    keydowns = 0;
    main_original = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)main_spy);
    accelerators = LoadAcceleratorsA(module(), "VOZORAR2");
    ASSERT_NE(accelerators, nullptr);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);

    MSG msg{window, WM_KEYDOWN, 'U', 0};
    app_message_route(&msg);  // Ctrl+U: Color Ducts
    EXPECT_EQ(duct_coloring, 1);
    EXPECT_EQ(keydowns, 0);

    HWND find = CreateDialogParamA(module(), "AboutBox", window, AboutDlgProc, 0);
    ASSERT_NE(find, nullptr);
    find_window = find;
    app_message_route(&msg);
    EXPECT_EQ(duct_coloring, 0);
    EXPECT_EQ(keydowns, 1);

    // a key for the dialog's own button is the dialog's
    MSG in_dialog{GetDlgItem(find, IDOK), WM_KEYDOWN, 'U', 0};
    app_message_route(&in_dialog);
    EXPECT_EQ(duct_coloring, 0);
    EXPECT_EQ(keydowns, 1);

    find_window = nullptr;
    DestroyWindow(find);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)main_original);
    DestroyAcceleratorTable(accelerators);
    accelerators = nullptr;
}

// The whole program: data folder, log header, classes, the command-line project that cannot be
// read (left untitled), the message loop and the exit code of the quit message.
TEST(AppRun, StartUpLogAndCommandLineProject) {
    ReporterReset reporter;
    // The program's own start installs the system's boxes: none may wait for a person here.
    message_box_set_unattended(true);
    TempDir appdata;
    const fs::path cwd = fs::current_path();
    window_state_reset_all();
    FILE* saved_log = log_file;
    UnregisterClassA("VOZORAR2", module());
    UnregisterClassA("ZaroreDazWindow", module());
    UnregisterClassA("tooltip", module());
    const std::string variable = "APPDATA=" + appdata.path.string();
    _putenv(variable.c_str());

    std::string& caption = run_caption;
    caption.clear();
    SetTimer(nullptr, 0, 200, run_close_timer);
    const int code = app_run(module(), "plan.txt", SW_SHOWNORMAL);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(caption, "VOZORAR2 - (untitled)");
    EXPECT_EQ(log_file, nullptr);

    const fs::path data = appdata.path / "Vorn" / "VorodiD";
    EXPECT_TRUE(fs::is_directory(data));
    const std::string log = read_text_file((data / "VOZORAR2.log").string());
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    EXPECT_EQ(log.rfind(std::string("Program:  ") + program + "\n  Version:  2.4c\n  Created:  ", 0), 0u)
        << log;
    EXPECT_NE(log.find("Start at:  "), std::string::npos);
    EXPECT_NE(log.find("Project by parameter: plan.txt\n"), std::string::npos) << log;
    const std::string working = "Working directory: " + appdata.path.string() + "\\\n";
    EXPECT_NE(log.find(working), std::string::npos) << log;

    fs::current_path(cwd);
    _putenv("APPDATA=");
    log_file = saved_log;
    message_box_set_platform(nullptr);
    message_beep_set_platform(nullptr);
    project_free_all();
    // The program installed the real property sheets; later tests install their own answers.
    window_state_reset_all();
    // later tests create their windows with the classes again
    register_main_class(module());
    register_zaroredaz_class(module());
    register_tooltip_class(module());
}

}  // namespace
