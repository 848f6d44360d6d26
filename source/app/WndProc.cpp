#include <windows.h>

#include "app/WndProc.h"

#include "contaminants/ui/SuperDlg.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "app/AppMain.h"
#include "shell/AppState.h"
#include "app/Commands.h"
#include "shell/Config.h"
#include "app/FileCmds.h"
#include "app/FrameRules.h"
#include "app/MenuState.h"
#include "app/ResultCmds.h"
#include "shell/Startup.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "shell/RadioGroups.h"
#include "shell/Wutils.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "project/Prjinout.h"
#include "results/ui/SimWindow.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/ui/CheckDlg.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "shell/GdiGuard.h"

HWND toolbar = nullptr;

const ToolbarButton toolbar_buttons[TOOLBAR_BUTTON_COUNT] = {
    {-1, 0},
    {0, IDTB_NEW_PROJECT},
    {1, IDTB_OPEN_PROJECT},
    {2, IDTB_SAVE_PROJECT},
    {-1, 0},
    {3, IDTB_CUT},
    {4, IDTB_COPY},
    {5, IDTB_PASTE},
    {-1, 0},
    {6, IDTB_FIND},
    {7, IDTB_REPLACE},
    {-1, 0},
    {8, IDTB_DRAW_WALLS},
    {9, IDTB_DRAW_BOXES},
    {10, IDTB_DRAW_DUCTS},
    {11, IDTB_DRAW_LINKS},
    {-1, 0},
    {12, IDTB_DELETE_REGION},
    {13, IDTB_DELETE_BOX},
    {-1, 0},
    {14, IDTB_LEVEL_UP},
    {15, IDTB_LEVEL_DOWN},
    {-1, 0},
    {16, IDTB_SMALLER_CELLS},
    {17, IDTB_LARGER_CELLS},
};

enum : UINT { HTML_HELP_CONTEXT = 0x000F };

// ---------------------------------------------------------------------------------------------
// Toolbar and status bar

HWND toolbar_create(HWND parent) {
    TBBUTTON buttons[TOOLBAR_BUTTON_COUNT] = {};
    for (int i = 0; i < TOOLBAR_BUTTON_COUNT; ++i) {
        const ToolbarButton& b = toolbar_buttons[i];
        buttons[i].iBitmap = b.image < 0 ? 0 : b.image;
        buttons[i].idCommand = b.command;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = b.image < 0 ? BTNS_SEP : BTNS_BUTTON;
    }
    HWND bar = CreateToolbarEx(parent,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_TOP | CCS_NORESIZE |
                                   TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE,
                               ID_TOOLBAR, 18, app_instance, IDB_TOOLBAR, buttons, TOOLBAR_BUTTON_COUNT, 0, 0,
                               0, 0, sizeof(TBBUTTON));
    if (!bar) message_box("Toolbar not created!", "", BOX_OK);
    return bar;
}

int toolbar_layout(HWND bar, HWND parent, int width) {
    RECT r;
    if (GetWindowLongA(bar, GWL_STYLE) & CCS_NORESIZE) {
        GetWindowRect(bar, &r);
        const int height = toolbar_height_for_width(width);
        MoveWindow(bar, 0, 0, width, height, FALSE);
        // Moved without repainting, a toolbar that grew would leave its new part, the divider
        // under the menu included, unpainted.
        if (r.right - r.left != width || r.bottom - r.top != height)
            RedrawWindow(bar, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    } else {
        SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    }
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r.bottom;
}

HWND status_bar_create(HWND parent) {
    // The tooltips show a text that its part cuts off.
    return CreateStatusWindowA(
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP | CCS_BOTTOM | SBT_TOOLTIPS, "Ready", parent,
        ID_STATUS_BAR);
}

int status_bar_layout(HWND bar, HWND parent, int width, int height) {
    RECT own;
    GetWindowRect(bar, &own);
    const int bar_height = own.bottom - own.top;
    MoveWindow(bar, 0, height - bar_height, width, bar_height, TRUE);

    // Measured in the font the bar writes with: the parent's is wider and left part 0 short.
    TEXTMETRICA tm{};
    {
        WindowDc dc(bar);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0));
        SelectGuard selected(dc, font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        GetTextMetricsA(dc, &tm);
    }
    const int w16 = 16 * tm.tmAveCharWidth, w25 = 25 * tm.tmAveCharWidth;
    RECT client;
    GetClientRect(parent, &client);
    const int right = client.right;

    static int edges[3] = {0, 0, 0};
    WINDOWPLACEMENT place{};
    place.length = sizeof place;
    if (GetWindowPlacement(parent, &place)) {
        const int grip = place.showCmd == SW_SHOWMAXIMIZED ? 0 : GetSystemMetrics(SM_CYVSCROLL);
        edges[0] = right - w16 - w25 - grip;
        edges[1] = right - w25 - grip;
        edges[2] = right - grip;
    }
    SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    return bar_height;
}

// ---------------------------------------------------------------------------------------------
// Messages

// The child has the visible style (its parent may still be hidden).
static bool shown(HWND child) { return child && (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE); }

void main_on_size(HWND window, int width, int height) {
    const int cxv = GetSystemMetrics(SM_CXVSCROLL), cyh = GetSystemMetrics(SM_CYHSCROLL);
    const int tb = shown(toolbar) ? toolbar_layout(toolbar, window, width) : 0;
    const int sb = shown(status_bar) ? status_bar_layout(status_bar, window, width, height) : 0;
    ViewLayout v = view_layout_compute(width, height - tb - sb, cxv, cyh, cell_size, grid_cols, grid_rows,
                                       cursor_col, cursor_row);
    view_rows = v.view_rows;
    view_cols = v.view_cols;
    view_col = v.view_col;
    view_row = v.view_row;
    if (!zaroredaz_window) return;
    MoveWindow(zaroredaz_window, 0, tb, v.width, v.height, TRUE);
    SendMessageA(zaroredaz_window, WM_SIZE, 0, MAKELPARAM(v.width, v.height));
}

// A display toggle read from the configuration is switched on again by its command, which also
// marks the menu and creates what the toggle shows.
static void toggle_reapply(HWND window, int16_t& flag, int32_t command) {
    if (!flag || !command_built(command)) return;
    flag = 0;
    SendMessageA(window, WM_COMMAND, command, 0);
}

// After every level load: the level buttons follow the current level (the super-node editor
// keeps its own), and the navigator repaints.
static void level_loaded() {
    if (!super_node_mode && !super_node_editing())
        toolbar_enable(-1, -1, -1, -1, -1, level_current != level_highest, level_current != level_lowest);
    if (navigator_window) InvalidateRect(navigator_window, nullptr, FALSE);
}

// Some platforms draw a popup's shortcut column right at the end of its widest label: two blanks
// after every label that has a shortcut keep the two apart (the blanks themselves are not seen).
static void menu_shortcut_gaps(HMENU menu) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        char text[256] = "";
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, i, TRUE, &info)) continue;
        if (info.hSubMenu) {
            menu_shortcut_gaps(info.hSubMenu);
            continue;
        }
        char* tab = std::strchr(text, '\t');
        if (!tab || tab == text || tab[-1] == ' ' || std::strlen(text) + 3 > sizeof text) continue;
        std::memmove(tab + 2, tab, std::strlen(tab) + 1);
        tab[0] = tab[1] = ' ';
        MENUITEMINFOA changed{};
        changed.cbSize = sizeof changed;
        changed.fMask = MIIM_STRING;
        changed.dwTypeData = text;
        SetMenuItemInfoA(menu, i, TRUE, &changed);
    }
}

// Texts of the file and export writers go to part 0 of the status bar.
static void project_status_text(const char* text) { status_set_text(text, 0); }

static void main_on_create(HWND window) {
    cursor_col = cursor_row = 1;
    sketch_dragging = 0;
    mode_draw_walls = mode_draw_boxes = mode_draw_ducts = mode_draw_links = 0;
    mode_delete_region = mode_delete_box = 0;
    shaft_pick_state = -1;
    level_copy_source = nullptr;

    if (HMENU menu = GetMenu(window)) menu_shortcut_gaps(menu);
    dialog_leave_watch(true);
    combo_list_watch(true);
    radio_groups_watch(true);
    toolbar = toolbar_create(window);
    status_bar = status_bar_create(window);
    project_status_text_hook = project_status_text;

    RECT client, sb{};
    GetClientRect(window, &client);
    if (status_bar) GetWindowRect(status_bar, &sb);
    const int tb = toolbar ? toolbar_layout(toolbar, window, client.right) : 0;
    HWND sketch = CreateWindowExA(WS_EX_CLIENTEDGE, "ZaroreDazWindow", "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, tb, client.right,
                                  client.bottom - (sb.bottom - sb.top), window,
                                  reinterpret_cast<HMENU>(ID_ZAROREDAZ_WINDOW), app_instance, nullptr);
    if (sketch) zaroredaz_window = sketch;

    sketch_level_loaded_hook = level_loaded;
    building_check_install();
    results_window_install();
    result_commands_install();
    level_insert(nullptr, 0.0f);

    toggle_reapply(window, floating_status_on, IDM_FLOATING_STATUS);
    toggle_reapply(window, zone_coloring, IDM_COLOR_ZONES);
    toggle_reapply(window, duct_coloring, IDM_COLOR_DUCTS);
}

static void main_on_close(HWND window) {
    if ((data_changed || project_modified) && project_confirm_save(window, project_name) == ANSWER_CANCEL)
        return;
    project_close_all();
    DestroyWindow(window);
}

static void main_on_set_focus() {
    sketch_caret_create();
    const int c = cell_size;
    if (sketch_dragging && zaroredaz_window) {
        MSG pending;
        PeekMessageA(&pending, zaroredaz_window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
        POINT p{cursor_view_col() * c, cursor_view_row() * c};
        ClientToScreen(zaroredaz_window, &p);
        SetCursorPos(p.x, p.y);
        RECT r;
        GetWindowRect(zaroredaz_window, &r);
        InflateRect(&r, -c, -c);
        ClipCursor(&r);
        SetCapture(zaroredaz_window);
        while (ShowCursor(FALSE) >= -1) {
        }
    }
    if (!tool_mode_active() && zaroredaz_window) {
        SendMessageA(zaroredaz_window, SKETCH_CARET_POS,
                     MAKEWPARAM(cursor_view_row() * c, cursor_view_col() * c), 0);
        SendMessageA(zaroredaz_window, SKETCH_CARET_SHOW, 1, 0);
    }
    main_has_focus = 1;
}

static void main_on_kill_focus() {
    if (zaroredaz_window) SendMessageA(zaroredaz_window, SKETCH_CARET_SHOW, 0, 0);
    sketch_caret_destroy();
    if (sketch_dragging) {
        ReleaseCapture();
        ClipCursor(nullptr);
        while (ShowCursor(TRUE) < 0) {
        }
    }
    main_has_focus = 0;
}

static void main_on_mouse_wheel(WPARAM wparam) {
    if (!zaroredaz_window) return;
    const bool forward = GET_WHEEL_DELTA_WPARAM(wparam) > 0;
    const WORD keys = GET_KEYSTATE_WPARAM(wparam);
    const bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
    int code;
    if (ctrl)
        code = shift ? (forward ? SB_PAGERIGHT : SB_PAGELEFT) : (forward ? SB_LINERIGHT : SB_LINELEFT);
    else
        code = shift ? (forward ? SB_PAGEUP : SB_PAGEDOWN) : (forward ? SB_LINEUP : SB_LINEDOWN);
    SendMessageA(zaroredaz_window, ctrl ? WM_HSCROLL : WM_VSCROLL, code, 0);
}

static void main_on_paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!IsRectEmpty(&ps.rcPaint)) FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(window, &ps);
}

// Session end: the save question comes with the query; the project is released only when the
// session really ends, so a shutdown that another program cancels leaves this one working.
static int session_end_confirmed = 0;

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
            main_on_create(window);
            return 0;
        case WM_DESTROY:
            dialog_leave_watch(false);
            combo_list_watch(false);
            radio_groups_watch(false);
            if (log_file) std::fclose(log_file);
            log_file = nullptr;
            toolbar = nullptr;
            status_bar = nullptr;
            if (main_window == window) main_window = nullptr;
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            main_on_size(window, LOWORD(lparam), HIWORD(lparam));
            return 0;
        case WM_SETFOCUS:
            main_on_set_focus();
            return 0;
        case WM_KILLFOCUS:
            main_on_kill_focus();
            return 0;
        case WM_PAINT:
            main_on_paint(window);
            return 0;
        case WM_CLOSE:
            // The building is shown again before the project can be saved or closed.
            super_editing_end();
            main_on_close(window);
            return 0;
        case WM_QUERYENDSESSION:
            session_end_confirmed = 0;
            if (!data_changed && !project_modified) return TRUE;
            if (project_confirm_save(window, project_name) == ANSWER_CANCEL) return FALSE;
            session_end_confirmed = 1;
            return TRUE;
        case WM_ENDSESSION:
            if (wparam && session_end_confirmed) project_close_all();
            session_end_confirmed = 0;
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lparam);
            if (header && header->code == TTN_GETDISPINFOA) {
                auto* info = reinterpret_cast<NMTTDISPINFOA*>(lparam);
                info->hinst = app_instance;
                info->lpszText = MAKEINTRESOURCEA(info->hdr.idFrom);
            }
            return 0;
        }
        case WM_HELP:
            html_help(window, help_path, HTML_HELP_CONTEXT, 205);
            return 0;
        case WM_NCRBUTTONUP:
            return DefWindowProcA(window, message, wparam, lparam);
        case WM_KEYDOWN:
            ZaroreDazWndProc(window, message, wparam, lparam);
            return 0;
        case WM_COMMAND:
            if (!main_command(window, LOWORD(wparam), reinterpret_cast<HWND>(lparam), HIWORD(wparam)))
                return DefWindowProcA(window, message, wparam, lparam);
            return 0;
        case WM_INITMENU:
            menu_update(window, reinterpret_cast<HMENU>(wparam));
            return 0;
        case WM_INITMENUPOPUP:
            return 0;
        case WM_RBUTTONDOWN: {
            POINT p{(short)LOWORD(lparam), (short)HIWORD(lparam)};
            ClientToScreen(window, &p);
            HMENU view = GetSubMenu(GetMenu(window), 2);
            if (view)
                TrackPopupMenu(view, TPM_LEFTALIGN, p.x, p.y, 0, window, nullptr);
            else
                message_beep();
            return 0;
        }
        case WM_MOUSEWHEEL:
            main_on_mouse_wheel(wparam);
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}
