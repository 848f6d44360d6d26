#include <windows.h>

#include "shell/Shell.h"

#include <cstdio>

#include "shell/AppState.h"
#include "shell/MenuRules.h"
#include "shell/StatusText.h"
#include "shell/Wutils.h"
#include "zaroredaz/Layers.h"

HINSTANCE app_instance = nullptr;
HWND main_window = nullptr;
HCURSOR wait_cursor = nullptr;
HCURSOR move_cursor = nullptr;
int (*results_mode_enter_hook)() = nullptr;
ClipboardView* (*clipboard_view_hook)() = nullptr;
bool (*results_view_hook)(ResultsView* view) = nullptr;

// ---------------------------------------------------------------------------------------------
// Help

static HWND WINAPI html_help_system(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    static HtmlHelpFn entry = [] {
        HMODULE viewer = LoadLibraryA("hhctrl.ocx");
        return viewer ? reinterpret_cast<HtmlHelpFn>(GetProcAddress(viewer, "HtmlHelpA")) : nullptr;
    }();
    return entry ? entry(caller, file, command, data) : nullptr;
}

static HtmlHelpFn html_help_entry = html_help_system;

void html_help_set(HtmlHelpFn fn) { html_help_entry = fn ? fn : html_help_system; }

void shell_reset() {
    results_mode_enter_hook = nullptr;
    clipboard_view_hook = nullptr;
    results_view_hook = nullptr;
    html_help_entry = html_help_system;
}

HWND html_help(HWND caller, const char* file, UINT command, DWORD_PTR data) {
    return html_help_entry(caller, file, command, data);
}

// ---------------------------------------------------------------------------------------------
// Status bar

void status_show_cursor() {
    char text[48];
    std::snprintf(text, sizeof text, "Col %d, Row %d", (int)cursor_col, (int)cursor_row);
    status_set_text(text, 1);
}

void status_show_level() {
    char text[64];
    status_level_text(text, sizeof text);
    status_set_text(text, 2);
}

bool status_shows_step_time() {
    ResultsView results{};
    if (results_view_hook && results_view_hook(&results) && results.file_open && results.path_flows)
        return true;
    return view_mode == VIEW_WIND_PRESSURE && wind_pressure_type != 0;
}

void sketch_repaint_both() {
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
    if (navigator_window) InvalidateRect(navigator_window, nullptr, FALSE);
}
