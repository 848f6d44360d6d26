#include <windows.h>

#include "app/FileCmds.h"

#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "app/AppMain.h"
#include "shell/AppState.h"
#include "app/Commands.h"
#include "shell/FileCmdHooks.h"
#include "shell/FileDialog.h"
#include "app/MenuState.h"
#include "app/Recent.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "app/WndProc.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "shell/Wutils.h"
#include "model/Control.h"
#include "model/ui/LevelDlg.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/ui/NoteDlg.h"
#include "model/Notes.h"
#include "project/PrjRead.h"
#include "project/PrjSave.h"
#include "project/PrjSave10.h"
#include "project/PrjSave20.h"
#include "project/PrjSave21.h"
#include "project/Prjinout.h"
#include "model/Prjpack.h"
#include "model/RunControl.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/CursorNav.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "shell/GdiGuard.h"

char file_path_buffer[FILE_BUFFER_SIZE] = "";
char file_title_buffer[FILE_BUFFER_SIZE] = "";


namespace {

constexpr int32_t NEW_GRID_COLS = 66;
constexpr int32_t NEW_GRID_ROWS = 58;

void floating_status_hide() {
    if (floating_status_hide_hook) floating_status_hide_hook();
}
void floating_status_resume() {
    if (floating_status_resume_hook) floating_status_resume_hook();
}

void text_copy(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

void sketch_repaint() {
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

// WM_SIZE with the present client size: the ZaroreDaz lays itself out for the grid.
void relayout(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
}

void find_refresh() {
    if (find_window) SendMessageA(find_window, WM_INITDIALOG, 0, 0);
}

void search_list_free() {
    if (search_list_free_hook) search_list_free_hook();
}

bool unsaved() { return data_changed || project_modified; }

// The save question when there is something to save; false when the user cancelled (or the
// save he asked for did not happen).
bool may_go_on(HWND window, const char* name) {
    return !unsaved() || project_confirm_save(window, name) != ANSWER_CANCEL;
}

bool file_read_only(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void project_path_split(const char* path) {
    PathSplit(path, project_drive, PROJECT_DRIVE_SIZE, project_dir, PROJECT_DIR_SIZE, project_name,
              PROJECT_NAME_SIZE, nullptr, 0);
}

// The building check before a save (unless it has just run), then the save. 0 saved.
int project_check_and_save(int notification) {
    if (notification != 2) {
        const int refused = building_renumber_hook ? building_renumber_hook() : project_pack();
        if (refused) {
            project_modified = 1;
            return 1;
        }
    }
    return project_save();
}

// The steps shared by Open and a recent project once the model has been reset and
// project_path set: cursor and view home, no results, read.
int project_read_into_window(HWND window) {
    sketch_cursor_set(1, 1);
    view_row = view_col = 0;
    results_available = 0;
    return project_open(window);
}

// What the window shows after a project was read.
void project_opened_show(HWND window) {
    show_control_links = 0;
    data_changed = 0;
    results_mode_leave();
    if (control_node_count) control_links_toggle();
    if (!IsZoomed(window)) main_window_fit_grid(window);
    relayout(window);
    SendMessageA(window, WM_COMMAND, IDM_RESULTS_MODE, 0);
    status_show_level();
}

void path_compact(char* path, int32_t pixel_width, void* context) {
    PathCompactPathA(static_cast<HDC>(context), path, (UINT)pixel_width);
}

void older_format_copy(HWND window, int notification, int32_t format, const char* suffix) {
    const OlderFormatWriter& writer = older_format_writers[format];
    if (!writer.save) return;
    if (writer.check && writer.check() != 0) return;

    char drive[PROJECT_DRIVE_SIZE], folder[PROJECT_DIR_SIZE], name[PROJECT_NAME_SIZE];
    PathSplit(project_path, drive, sizeof drive, folder, sizeof folder, name, sizeof name, nullptr, 0);
    char path[FILE_BUFFER_SIZE] = "", title[FILE_BUFFER_SIZE] = "";
    char held[PROJECT_NAME_SIZE];
    text_copy(held, sizeof held, project_name);
    if (name[0]) {
        std::snprintf(title, sizeof title, "%s%s", name, suffix);
        path_make(path, drive, folder, title, ".prj");
        // Else the save dialog would propose the project's own file.
        project_name[0] = '\0';
    }
    const int chosen = file_save_dialog(window, path, title, "PRJ");
    text_copy(project_name, sizeof project_name, held);
    if (!chosen) return;

    // The open project keeps its modified state: the copy is not the project's file.
    const int32_t modified = project_modified, changed = data_changed;
    HCURSOR previous = SetCursor(wait_cursor);
    const int refused =
        notification != 2 && (building_renumber_hook ? building_renumber_hook() : project_pack());
    if (!refused) writer.save(path);
    if (modified) project_modified = 1;
    if (changed) data_changed = 1;
    SetCursor(previous);
}

}  // namespace

void file_commands_reset() {
    file_path_buffer[0] = file_title_buffer[0] = '\0';
    search_list_free_hook = nullptr;
    results_file_open_hook = nullptr;
    building_renumber_hook = nullptr;
    for (OlderFormatWriter& w : older_format_writers) w = OlderFormatWriter{};
    wind_pages_always = 0;
    save_done = false;
}

// ---------------------------------------------------------------------------------------------
// Project open, new and close

int project_open(HWND window) {
    status_set_text("Reading Project", 0);
    const int read = project_open_model();
    sketch_status_update();
    if (read) {
        view_row = view_col = 0;
        results_available = 0;
        relayout(window);
        if (results_file_open_hook && results_file_open_hook(project_name)) results_available = 1;
        wind_pages_always = run_control.flags[RC_FLAG_WIND_PAGES];
    }
    toolbar_enable(-1, -1, -1, -1, -1, level_current != level_highest, level_current != level_lowest);
    return read;
}

void project_new() {
    if (level_current && icon_layer) sketch_layers_store(level_current);
    if (results_close_hook) results_close_hook();
    project_new_model();
    status_show_level();
}

void project_close_all() {
    if (results_close_hook) results_close_hook();
    project_free_all();
    sketch_arrays_free();
    write_recent_projects();
    if (bigbuf) bigbuf = static_cast<char*>(mem_free(bigbuf, bigbuf_size, "bigbuf"));
}

int project_confirm_save(HWND window, const char* name) {
    char text[PROJECT_NAME_SIZE + 64];
    std::snprintf(text, sizeof text, "Save changes to current project file: %s ?",
                  name && *name ? name : "(untitled)");
    floating_status_hide();
    const int answer = message_box(text, "VOZORAR2", BOX_YESNOCANCEL | BOX_ICONQUESTION);
    floating_status_resume();
    if (answer != ANSWER_YES) return answer;
    save_done = false;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_SAVE_PROJECT, 0), 0);
    // A save that failed or was cancelled must not let the caller discard the project.
    return save_done ? ANSWER_YES : ANSWER_CANCEL;
}

void window_title_update(HWND window, const char* name) {
    char text[PROJECT_NAME_SIZE + 32];
    std::snprintf(text, sizeof text, "%s - %s", "VOZORAR2", name && *name ? name : "(untitled)");
    SetWindowTextA(window, text);
}

// ---------------------------------------------------------------------------------------------
// File menu

void command_new_project(HWND window) {
    modeless_windows_close();
    if (!may_go_on(window, project_name)) return;

    project_new();
    find_refresh();
    search_list_free();

    project_dir[0] = project_drive[0] = project_name[0] = '\0';
    project_description[0] = '\0';
    file_path_buffer[0] = file_title_buffer[0] = '\0';
    window_title_update(window, project_name);

    sketch_arrays_free();
    grid_cols = NEW_GRID_COLS;
    grid_rows = NEW_GRID_ROWS;
    sketch_arrays_alloc();
    sketch_level_load(level_current, 0);
    sketch_level_load(level_below, 1);

    view_col = view_row = 0;
    sketch_cursor_set(1, 1);
    relayout(window);
    for (int32_t r = 0; r < grid_rows; ++r)
        for (int32_t k = 0; k < grid_cols; ++k) color_layer[r][k] = (uint8_t)color_background;
    sketch_layers_touched(0);
    sketch_repaint();

    if (!status_shows_step_time()) status_show_cursor();
    sketch_status_update();

    results_available = 0;
    results_mode_leave();
    SendMessageA(window, WM_COMMAND, IDM_RESULTS_MODE, 0);
    SendMessageA(window, WM_COMMAND, IDM_PROJECT_DESCRIPTION, 0);
}

void command_open_project(HWND window) {
    char saved_title[FILE_BUFFER_SIZE], saved_path[FILE_BUFFER_SIZE];
    text_copy(saved_title, sizeof saved_title, file_title_buffer);
    text_copy(saved_path, sizeof saved_path, file_path_buffer);
    if (!may_go_on(window, file_title_buffer)) return;

    const int chosen = file_open_dialog(window, file_path_buffer, file_title_buffer, "PRJ");
    UpdateWindow(window);
    // A file that is no project is refused before the open project is released.
    if (chosen != FILE_OPEN_CHOSEN || project_file_check(file_path_buffer) != 0) {
        text_copy(file_title_buffer, sizeof file_title_buffer, saved_title);
        text_copy(file_path_buffer, sizeof file_path_buffer, saved_path);
    } else {
        modeless_windows_close();
        project_new();
        search_list_free();
        find_refresh();
        text_copy(project_path, sizeof project_path, file_path_buffer);
        char opened[FILE_BUFFER_SIZE];
        text_copy(opened, sizeof opened, project_path);
        project_path_split(project_path);

        HCURSOR previous = SetCursor(wait_cursor);
        if (project_read_into_window(window)) {
            if (prj_converted || file_read_only(opened)) {
                file_title_buffer[0] = '\0';
                project_name[0] = '\0';
                project_modified = 1;
            } else {
                project_modified = 0;
            }
            recent_projects_add(opened);
            project_opened_show(window);
        } else {
            // Untitled, so that no later save writes over the file that failed to read.
            file_path_buffer[0] = file_title_buffer[0] = '\0';
            project_name[0] = '\0';
        }
        SetCursor(previous);
    }
    window_title_update(window, file_title_buffer);
    sketch_repaint();
}

void command_save_project(HWND window, int notification) {
    if (project_untitled()) {
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_SAVE_PROJECT_AS, notification), 0);
        return;
    }
    HCURSOR previous = SetCursor(wait_cursor);
    if (project_check_and_save(notification) == 0) save_done = true;
    SetCursor(previous);
}

void command_save_project_as(HWND window, int notification) {
    char saved_title[FILE_BUFFER_SIZE], saved_path[FILE_BUFFER_SIZE];
    text_copy(saved_title, sizeof saved_title, file_title_buffer);
    text_copy(saved_path, sizeof saved_path, file_path_buffer);
    char held_path[PROJECT_PATH_SIZE], held_name[PROJECT_NAME_SIZE], held_drive[PROJECT_DRIVE_SIZE],
        held_dir[PROJECT_DIR_SIZE];
    text_copy(held_path, sizeof held_path, project_path);
    text_copy(held_name, sizeof held_name, project_name);
    text_copy(held_drive, sizeof held_drive, project_drive);
    text_copy(held_dir, sizeof held_dir, project_dir);
    file_title_buffer[0] = file_path_buffer[0] = '\0';

    if (!file_save_dialog(window, file_path_buffer, file_title_buffer, "PRJ")) {
        text_copy(file_title_buffer, sizeof file_title_buffer, saved_title);
        text_copy(file_path_buffer, sizeof file_path_buffer, saved_path);
        return;
    }
    project_path_split(file_path_buffer);
    text_copy(project_path, sizeof project_path, file_path_buffer);

    HCURSOR previous = SetCursor(wait_cursor);
    if (project_check_and_save(notification) == 0) {
        recent_projects_add(project_path);
        save_done = true;
    } else {
        // The editor still holds the file it held: the caption, the save question and the next
        // Save name that one, not the file that could not be written.
        text_copy(file_title_buffer, sizeof file_title_buffer, saved_title);
        text_copy(file_path_buffer, sizeof file_path_buffer, saved_path);
        text_copy(project_path, sizeof project_path, held_path);
        text_copy(project_name, sizeof project_name, held_name);
        text_copy(project_drive, sizeof project_drive, held_drive);
        text_copy(project_dir, sizeof project_dir, held_dir);
    }
    SetCursor(previous);

    results_available = 0;
    results_mode_leave();
    SendMessageA(window, WM_COMMAND, IDM_RESULTS_MODE, 0);
    window_title_update(window, file_title_buffer);
    sketch_repaint();
}

void command_project_description(HWND window) {
    Annotation note{};
    text_copy(note.text, sizeof note.text, project_description);
    if (annotation_dialog(window, &note, "Project Description"))
        text_copy(project_description, sizeof project_description, note.text);
}

void command_save_v21(HWND window, int notification) {
    older_format_copy(window, notification, OLDER_FORMAT_V21, "(2.1)");
}
void command_save_v20(HWND window, int notification) {
    older_format_copy(window, notification, OLDER_FORMAT_V20, "(2.0)");
}
void command_save_v10(HWND window, int notification) {
    older_format_copy(window, notification, OLDER_FORMAT_V10, "(1.0)");
}

void recent_projects_menu_build(HWND window) {
    HMENU file = GetSubMenu(GetMenu(window), 0);
    HMENU recent = file ? GetSubMenu(file, 9) : nullptr;
    if (!recent) return;
    while (GetMenuItemCount(recent) > 0) DeleteMenu(recent, 0, MF_BYPOSITION);
    RecentMenuItem items[RECENT_PROJECT_MAX];
    int count;
    {
        WindowDc dc(window);
        SelectGuard font(dc, GetStockObject(DEFAULT_GUI_FONT));
        count = recent_projects_menu_items(items, path_compact, dc);
    }
    for (int i = 0; i < count; ++i) AppendMenuA(recent, MF_STRING, items[i].id, items[i].text);
}

void recent_project_open(int index, HWND window, char* title, char* path) {
    if (index < 0 || index >= recent_project_count) return;
    if (!may_go_on(window, title)) return;

    char entry[RECENT_PATH_SIZE];
    text_copy(entry, sizeof entry, recent_projects[index]);
    // The open project's names, kept for a file that turns out to be no project.
    char held_path[sizeof project_path], held_drive[PROJECT_DRIVE_SIZE], held_dir[PROJECT_DIR_SIZE],
        held_name[PROJECT_NAME_SIZE];
    text_copy(held_path, sizeof held_path, project_path);
    text_copy(held_drive, sizeof held_drive, project_drive);
    text_copy(held_dir, sizeof held_dir, project_dir);
    text_copy(held_name, sizeof held_name, project_name);
    project_path_split(entry);
    if (log_file) {
        std::fprintf(log_file, "Recent Project: %s\n", entry);
        std::fflush(log_file);
    }
    recent_projects_remove(index);

    if (!project_drive[0]) {
        // A path without a drive lies below the current directory, as on the command line.
        char joined[FILE_BUFFER_SIZE * 2];
        current_dir_get(joined, FILE_BUFFER_SIZE);
        const size_t n = std::strlen(joined);
        if (n && joined[n - 1] != '\\' && joined[n - 1] != '/') std::strcat(joined, "\\");
        std::strncat(joined, project_dir, FILE_BUFFER_SIZE - 1);
        PathSplit(joined, project_drive, PROJECT_DRIVE_SIZE, project_dir, PROJECT_DIR_SIZE, nullptr, 0,
                  nullptr, 0);
        if (log_file) {
            std::fprintf(log_file, "Working directory: %s%s\n", project_drive, project_dir);
            std::fflush(log_file);
        }
    }
    path_make(project_path, project_drive, project_dir, project_name, ".prj");
    if (project_file_check(project_path) != 0) {
        text_copy(project_path, sizeof project_path, held_path);
        text_copy(project_drive, sizeof project_drive, held_drive);
        text_copy(project_dir, sizeof project_dir, held_dir);
        text_copy(project_name, sizeof project_name, held_name);
        return;
    }

    modeless_windows_close();
    project_new();
    search_list_free();
    find_refresh();
    char opened[FILE_BUFFER_SIZE];
    text_copy(opened, sizeof opened, project_path);
    text_copy(path, FILE_BUFFER_SIZE, project_path);

    HCURSOR previous = SetCursor(wait_cursor);
    if (project_read_into_window(window)) {
        if (prj_converted) {
            project_name[0] = '\0';
            project_modified = 1;
        }
        if (file_read_only(opened)) {
            project_name[0] = '\0';
            prj_converted = 1;
            project_modified = 1;
        }
        recent_projects_add(opened);
        project_opened_show(window);
        // A converted or read-only project is untitled: the caption names no file.
        if (prj_converted)
            title[0] = '\0';
        else
            std::snprintf(title, FILE_BUFFER_SIZE, "%s.prj", project_name);
        window_title_update(window, title);
    } else {
        path[0] = title[0] = '\0';
        project_name[0] = '\0';
        window_title_update(window, "");
    }
    sketch_repaint();
    SetCursor(previous);
}

// ---------------------------------------------------------------------------------------------
// Level menu

void command_level(HWND window, int32_t command) {
    bool renumbered = false;
    switch (command) {
        case LEVEL_CMD_EDIT_DATA:
        case LEVEL_CMD_GOTO:
            level_data_dialog(window);
            if (command == LEVEL_CMD_EDIT_DATA) level_copy_source = nullptr;
            break;
        case LEVEL_CMD_DELETE:
            if (level_delete_current()) {
                level_copy_source = nullptr;
                level_renumber();
                renumbered = true;
            }
            break;
        case LEVEL_CMD_COPY:
            level_command(command);
            break;
        case LEVEL_CMD_INSERT_ABOVE:
        case LEVEL_CMD_INSERT_BELOW:
            level_command(command);
            renumbered = true;
            break;
        case LEVEL_CMD_PASTE_ABOVE:
        case LEVEL_CMD_PASTE_BELOW:
            if (!level_copy_source) break;
            level_command(command);
            renumbered = true;
            break;
        case LEVEL_CMD_GO_UP:
        case LEVEL_CMD_GO_DOWN:
            if (!(command == LEVEL_CMD_GO_UP ? level_go_up() : level_go_down())) return;
            sketch_repaint();
            status_show_level();
            sketch_status_update();
            return;
        case LEVEL_CMD_TOP:
        case LEVEL_CMD_BOTTOM:
            level_set_current(command == LEVEL_CMD_TOP ? level_highest : level_lowest);
            sketch_repaint();
            status_show_level();
            sketch_status_update();
            return;
        default:
            return;
    }

    const UINT paste = MF_BYCOMMAND | (level_copy_source ? MF_ENABLED : MF_GRAYED);
    if (HMENU menu = GetMenu(window)) {
        EnableMenuItem(menu, IDM_PASTE_ABOVE, paste);
        EnableMenuItem(menu, IDM_PASTE_BELOW, paste);
    }
    if (renumbered) {
        // A level that still has its automatic name "<n>" takes the default units.
        if (level_current && level_current->name[0] == '<')
            level_current->unit_refHt = level_current->unit_delHt = default_units;
        data_changed = 1;
    }
    sketch_repaint();
    status_show_level();
    sketch_status_update();
}
