#include <windows.h>

#include "zaroredaz/ui/SketchWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "shell/Shell.h"
#include "shell/AppState.h"
#include "shell/Config.h"
#include "contaminants/SuperElement.h"
#include "contaminants/ui/CtrlDlg.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "shell/Wutils.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "model/ui/SrchDlg.h"
#include "project/Prjinout.h"
#include "results/PlotData.h"
#include "results/SimFile.h"
#include "results/ui/SimWindow.h"
#include "schedules/ui/WindDraw.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/ui/Clipboard.h"
#include "zaroredaz/CursorNav.h"
#include "shell/DisplayMode.h"
#include "shell/FloatStat.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/ui/IconMenu.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"
#include "zaroredaz/ui/Sketch.h"
#include "zaroredaz/ui/SketchTools.h"
#include "zaroredaz/Walls.h"

int32_t caret_visible = 0;
int32_t drag_step = 1;
int32_t drag_start_row = 0, drag_start_col = 0;
int32_t link_start_row = 0, link_start_col = 0;
HMENU sketch_popup_menus[4] = {nullptr, nullptr, nullptr, nullptr};
int32_t (*sketch_shaft_pick_hook)(int32_t state) = nullptr;
int32_t (*sketch_shaft_finish_hook)() = nullptr;

namespace {

HMENU popup_menus_loaded[4] = {nullptr, nullptr, nullptr, nullptr};
HCURSOR kept_pointer = nullptr;
// Cursor steps taken to follow the mouse leave the pointer where it is.
bool pointer_follows_mouse = false;

// Middle-button pan: the pointer shown before it, the last remembered pixel and the pixels
// left over from the last step in each direction (negative after a move the other way).
HCURSOR pan_pointer = nullptr;
int pan_x = 0, pan_y = 0;
int pan_rest_x = 0, pan_rest_y = 0;

int32_t tool_code_of_mode() {
    if (mode_draw_walls) return 8;
    if (mode_draw_boxes) return 9;
    if (mode_draw_ducts) return 10;
    if (mode_draw_links) return 11;
    if (mode_delete_box) return 12;
    if (mode_delete_region) return 13;
    return 0;
}

// The word status-bar part 0 shows when the right button ends the active tool.
const char* tool_off_note() {
    if (mode_draw_walls) return " Draw Walls off";
    if (mode_draw_boxes) return " Draw Boxes off";
    if (mode_draw_ducts) return " Draw Ducts off";
    if (mode_draw_links) return " Draw Links off";
    if (mode_delete_box) return " Delete by Box off";
    if (mode_delete_region) return " Delete by Region off";
    return "";
}

int32_t key_mode() {
    if (mode_draw_walls || mode_draw_boxes) return KEY_MODE_WALLS;
    if (mode_draw_ducts) return KEY_MODE_DUCTS;
    if (mode_draw_links || mode_delete_region || mode_delete_box) return KEY_MODE_LINKS;
    return KEY_MODE_NONE;
}

void caret_send_pos() {
    if (zaroredaz_window)
        SendMessageA(zaroredaz_window, SKETCH_CARET_POS,
                     MAKEWPARAM(cursor_view_row() * cell_size, cursor_view_col() * cell_size), 0);
}

void caret_show(bool on) {
    if (zaroredaz_window) SendMessageA(zaroredaz_window, SKETCH_CARET_SHOW, on ? 1 : 0, 0);
}

// "Col %d, Row %d" in part 1, unless part 1 shows the time of a results or wind step.
void cursor_text_unless_step() {
    if (!status_shows_step_time()) status_show_cursor();
}

void repaint() {
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

void navigator_repaint() {
    if (navigator_window) InvalidateRect(navigator_window, nullptr, FALSE);
}

// The cursor is off the visible part of the client area (its view row or column negative or
// beyond the client's height or width).
bool cursor_out_of_client(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const int32_t vr = cursor_view_row(), vc = cursor_view_col();
    return vr < 0 || client.bottom < (vr + 1) * cell_size || vc < 0 || client.right < (vc + 1) * cell_size;
}

// ---- creation, size, paint ----

// The emptied origin cell of a pasted cut, drawn at once with the caret hidden.
void clip_origin_redraw(int32_t row, int32_t col) {
    draw_sketch_cell(sketch_dc, (col - view_col) * cell_size, (row - view_row) * cell_size, cell_size,
                     view_col, view_row, view_cols, view_rows);
}

// A super element or super node check shows what it marked: scrolled to the problem's cell
// (the cursor) when asked, repainted.
void check_problem_view(int scroll) {
    if (scroll) sketch_scroll_to_cursor();
    repaint();
}

void sketch_on_create(HWND window) {
    zaroredaz_window = window;
    floating_status_install();
    draw_cell_layers_hook = draw_cell_layers;
    clipboard_view_hook = clip_view;
    model_clip_release_hook = clip_release;
    clip_origin_redraw_hook = clip_origin_redraw;
    super_element_check_view_hook = check_problem_view;
    model_repaint_hook = repaint;
    if (!bigbuf) bigbuf = static_cast<char*>(mem_alloc(bigbuf_size, "bigbuf"));
    sketch_arrays_alloc();
    project_defaults_set();
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
    static const char* const names[4] = {"POPMENU1", "POPMENU2", "POPMENU3", "POPMENU4"};
    for (int i = 0; i < 4; ++i) {
        popup_menus_loaded[i] = LoadMenuA(instance, names[i]);
        sketch_popup_menus[i] = popup_menus_loaded[i] ? GetSubMenu(popup_menus_loaded[i], 0) : nullptr;
    }
    sketch_dc = GetDC(window);
    null_pen = CreatePen(PS_NULL, 0, 0);
    cell_size_change(0, cell_size_default);
    for (int32_t r = 0; r < grid_rows; ++r)
        for (int32_t c = 0; c < grid_cols; ++c) {
            color_layer[r][c] = (uint8_t)color_background;
            zone_layer[r][c] = ZONE_AMBIENT;
        }
    // Told after the writes, which the allocation's fresh extents do not cover: the first clear
    // then goes over the whole grid, and no cell reads a colour the clear did not leave.
    sketch_layers_touched(0);
    SetBkMode(sketch_dc, TRANSPARENT);
    drag_step = 1;
}

void sketch_on_destroy(HWND window) {
    for (int i = 0; i < 4; ++i) {
        if (popup_menus_loaded[i]) DestroyMenu(popup_menus_loaded[i]);
        popup_menus_loaded[i] = sketch_popup_menus[i] = nullptr;
    }
    if (null_pen) DeleteObject(null_pen);
    null_pen = nullptr;
    floating_status_reset();
    sketch_dc = nullptr;
    if (draw_cell_layers_hook == draw_cell_layers) draw_cell_layers_hook = nullptr;
    if (super_element_check_view_hook == check_problem_view) super_element_check_view_hook = nullptr;
    if (status_show_hook == sketch_status_show) status_show_hook = nullptr;
    if (model_repaint_hook == repaint) model_repaint_hook = nullptr;
    if (zaroredaz_window == window) zaroredaz_window = nullptr;
}

void sketch_on_size(HWND window) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    vscroll_max = scroll_bar_max(grid_rows, view_rows);
    vscroll_pos = view_row;
    si.fMask = SIF_RANGE;
    si.nMax = vscroll_max;
    SetScrollInfo(window, SB_VERT, &si, FALSE);
    si.fMask = SIF_POS;
    si.nPos = vscroll_pos;
    SetScrollInfo(window, SB_VERT, &si, TRUE);
    hscroll_max = scroll_bar_max(grid_cols, view_cols);
    hscroll_pos = view_col;
    si.fMask = SIF_RANGE;
    si.nMax = hscroll_max;
    SetScrollInfo(window, SB_HORZ, &si, FALSE);
    si.fMask = SIF_POS;
    si.nPos = hscroll_pos;
    SetScrollInfo(window, SB_HORZ, &si, TRUE);
    if (cursor_out_of_client(window)) {
        floating_status_hide();
        caret_show(false);
    } else {
        if (floating_status_suppressed) floating_status_resume();
        caret_show(true);
    }
    InvalidateRect(window, nullptr, FALSE);
    navigator_repaint();
}

void sketch_on_paint(HWND window) {
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    // The cells of the part to paint: a scroll or a step's cells do not draw the whole view.
    draw_sketch_view_part(sketch_dc, cell_size, view_rows, view_cols, view_row, view_col, ps.rcPaint);
    if (view_mode == VIEW_WIND_PRESSURE) draw_wind_pressures(sketch_dc, 0);
    results_arrows_paint(sketch_dc);
    draw_highlight_ring();
    if (sketch_dragging) sketch_cursor_draw(1);
    EndPaint(window, &ps);
    if (main_has_focus) caret_send_pos();
    sketch_status_update();
}

// ---- scroll bars ----

void sketch_on_scroll(HWND window, int bar, WPARAM wparam) {
    const bool h = bar == SB_HORZ;
    int32_t& pos = h ? hscroll_pos : vscroll_pos;
    int32_t& origin = h ? view_col : view_row;
    const int32_t step =
        scroll_bar_step(LOWORD(wparam), (short)HIWORD(wparam), h ? view_cols : view_rows, origin,
                        h ? grid_cols : grid_rows, pos, h ? hscroll_max : vscroll_max);
    if (!step) return;
    origin += step;
    pos += step;
    if (h)
        ScrollWindowEx(window, -step * cell_size, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    else
        ScrollWindowEx(window, 0, -step * cell_size, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    SetScrollPos(window, bar, pos, TRUE);
    caret_send_pos();
    if (cursor_out_of_client(window)) {
        floating_status_hide();
        caret_show(false);
    } else if (!tool_mode_active()) {
        if (floating_status_suppressed) floating_status_resume();
        caret_show(true);
    }
    UpdateWindow(window);
    navigator_repaint();
}

// ---- mouse ----

// The pointer is confined to a part of the screen.
bool pointer_confined() {
    RECT clip;
    if (!GetClipCursor(&clip)) return false;
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return clip.left > x || clip.top > y || clip.right < x + GetSystemMetrics(SM_CXVIRTUALSCREEN) ||
           clip.bottom < y + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

void pointer_to_cursor(HWND window) {
    POINT p{cursor_view_col() * cell_size, cursor_view_row() * cell_size};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
}

void pan_step(HWND window, int bar, int now, int& last, int& rest) {
    const int distance = now - last;
    if (distance > cell_size || distance < -cell_size) {
        const int carried = (distance > 0) == (rest > 0) ? rest : -rest;
        const int pixels = distance + carried;
        const int cells = pixels / cell_size;
        const int32_t pos = bar == SB_HORZ ? hscroll_pos : vscroll_pos;
        if (cells)
            SendMessageA(window, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL,
                         MAKEWPARAM(SB_THUMBTRACK, std::max(0, pos - cells)), 0);
        rest = pixels % cell_size;
        last = now;
    }
}

// During a drag: steps the cursor towards the view cell (c, r) under the mouse until it is
// there (or on the nearest cell its step reaches), so that the outline follows the pointer on
// every move. A step the tool refuses, or the border, stops it. Near the view's edge the view
// then scrolls on, and the pointer is put back on the cursor cell.
void drag_follow(HWND window, int32_t c, int32_t r) {
    drag_step = (mode_draw_links || mode_delete_region || mode_delete_box) ? 1 : 2;
    // A box's outline follows its corner alone, not the way the corner went: the cursor goes
    // there in one step along each axis, each drawing only the cells whose mark it changes.
    const bool corner_only = mode_draw_boxes || mode_delete_box;
    const int32_t target_row = std::clamp(view_row + r, (int32_t)1, std::max((int32_t)1, grid_rows - 2));
    const int32_t target_col = std::clamp(view_col + c, (int32_t)1, std::max((int32_t)1, grid_cols - 2));
    int32_t last = 0;
    pointer_follows_mouse = true;
    for (int32_t guard = grid_rows + grid_cols; guard > 0; --guard) {
        const SketchView v = sketch_view_get();
        const int32_t code = drag_mouse_code(v, target_col - v.view_col, target_row - v.view_row, drag_step);
        if (!code) break;
        const int32_t row = cursor_row, col = cursor_col;
        int32_t count = drag_step;
        if (corner_only) {
            const bool vertical = code == CURSOR_UP || code == CURSOR_DOWN;
            const int32_t apart = std::abs(vertical ? target_row - row : target_col - col);
            count = std::max(drag_step, apart / drag_step * drag_step);
        }
        SendMessageA(window, SKETCH_CURSOR, code, count);
        if (!sketch_dragging || (cursor_row == row && cursor_col == col)) break;
        last = code;
    }
    pointer_follows_mouse = false;
    if (last) {
        const int32_t lines = drag_scroll_lines(sketch_view_get(), last);
        const bool vertical = last == CURSOR_UP || last == CURSOR_DOWN;
        for (int i = 0; i < (lines > 0 ? lines : -lines); ++i)
            SendMessageA(window, vertical ? WM_VSCROLL : WM_HSCROLL, lines > 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        if (lines) pointer_to_cursor(window);
    }
    status_show_cursor();
}

void sketch_on_mouse_move(HWND window, int x, int y, WPARAM keys) {
    const int32_t c = view_cell_at(x, cell_size), r = view_cell_at(y, cell_size);
    if (tool_mode_active() && !sketch_dragging) {
        if (c >= 1 && c <= grid_cols - 2 && r >= 1 && r <= grid_rows - 2) {
            drag_step = 1;
            sketch_cursor_set(view_row + r, view_col + c);
            caret_send_pos();
            status_show_cursor();
            sketch_status_update();
        }
    } else if (sketch_dragging) {
        drag_follow(window, c, r);
    }
    if (!(keys & MK_MBUTTON)) {
        if (pan_pointer) {
            SetCursor(pan_pointer);
            pan_pointer = nullptr;
        }
        pan_rest_x = pan_rest_y = 0;
        return;
    }
    if (!pan_pointer && move_cursor) pan_pointer = SetCursor(move_cursor);
    pan_step(window, SB_VERT, y, pan_y, pan_rest_y);
    pan_step(window, SB_HORZ, x, pan_x, pan_rest_x);
}

void sketch_on_click(HWND window, int x, int y) {
    // The outermost visible ring takes no clicks, the left and top columns included: the view
    // cell is tested before it could be clamped into the grid.
    const int32_t c = view_cell_at(x, cell_size), r = view_cell_at(y, cell_size);
    status_note_clear();
    pan_x = x;
    pan_y = y;
    if (!sketch_dragging && cell_inside_grid(c, r, view_cols, view_rows)) {
        sketch_cursor_set(view_row + r, view_col + c);
        caret_send_pos();
        cursor_text_unless_step();
        sketch_status_update();
        if (shaft_pick_state > 0 && sketch_shaft_pick_hook) shaft_pick_state = sketch_shaft_pick_hook(shaft_pick_state);
    }
    // The second click finishes the drag on the clicked cell, as if the mouse had moved there.
    if (sketch_dragging && cell_inside_grid(c, r, view_cols, view_rows)) drag_follow(window, c, r);
    sketch_tool_click(window);
    if (floating_status_suppressed && !sketch_dragging && !tool_mode_active()) {
        floating_status_resume();
        caret_show(true);
    }
}

// The record behind the cursor cell: opened, or created, by the cell's codes.
void sketch_on_double_click(HWND window) {
    sketch_layers_touched(0);
    if (sketch_dragging || !icon_layer) return;
    const int32_t row = cursor_row, col = cursor_col;
    const bool marked = icon_attributes[icon_layer[row][col]] || duct_layer[row][col] || link_layer[row][col];
    HWND owner = main_window ? main_window : GetParent(window);
    RECT rect;
    cursor_cell_rect(&rect);
    if (marked) cursor_redraw(window, &rect);
    floating_status_hide();
    const int32_t kind = sketch_cell_find_kind();
    int todo = 0;
    if (link_layer[row][col] && show_control_links)
        todo = control_cell_open(owner) ? ICON_DO_REPAINT : ICON_DO_BEEP;
    else
        todo = sketch_open_record(owner);
    if (!(todo & ICON_DO_BEEP)) find_names_refresh(kind);
    if (todo & ICON_DO_BEEP) message_beep();
    if (todo & ICON_DO_REPAINT) repaint();
    floating_status_resume();
    if (marked) cursor_redraw(window, &rect);
}

void sketch_on_right_click(HWND window, int x, int y) {
    sketch_layers_touched(0);
    if (!tool_mode_active()) {
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        if (shaft_pick_state >= 0) {
            // Step 3 ends without a second path: the report of the first path alone.
            if (shaft_pick_state == 3 && sketch_shaft_finish_hook)
                shaft_pick_state = sketch_shaft_finish_hook();
            else
                shaft_pick_state = shaft_pick_state == 3 ? 0 : -1;
            return;
        }
        if (super_node_sketch) return;
        if (view_mode == VIEW_RESULTS) {
            if (!icon_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return;
            const int k = results_popup_of_cell(icon_layer[cursor_row][cursor_col], duct_layer[cursor_row][cursor_col],
                                                zone_layer[cursor_row][cursor_col], sim_zfsave, sim_zcsave);
            POINT pt{x, y};
            ClientToScreen(window, &pt);
            if (k > 0 && sketch_popup_menus[k])
                TrackPopupMenu(sketch_popup_menus[k], TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, window, nullptr);
            return;
        }
        HMENU menu = sketch_popup_menus[0];
        if (!menu) return;
        bool greyed[14];
        popup_icon_greyed(greyed);
        for (UINT p = 0; p < 14; ++p)
            EnableMenuItem(menu, p, MF_BYPOSITION | (greyed[p] ? MF_GRAYED : MF_ENABLED));
        POINT pt{x, y};
        ClientToScreen(window, &pt);
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, window, nullptr);
        for (UINT p = 0; p < 14; ++p) EnableMenuItem(menu, p, MF_BYPOSITION | MF_ENABLED);
        return;
    }
    if (sketch_dragging) {
        sketch_tool_cancel(window);
        return;
    }
    sketch_cursor_draw(0);
    sketch_clip_cursor(0);
    while (ShowCursor(TRUE) < 0) {
    }
    caret_send_pos();
    status_show_cursor();
    sketch_status_update();
    const int32_t code = tool_code_of_mode();
    const char* note = tool_off_note();
    if (code && main_window) SendMessageA(main_window, WM_COMMAND, code, 0);
    // The next Enter or double click opens the cell's record: the status line says the tool ended.
    if (code && !tool_mode_active()) status_note_set(note);
    drag_step = 1;
}

// ---- pop-up commands ----

// The icon pop-up's item of a command; -1 for other commands.
int icon_item_of_command(int32_t id) {
    static const int32_t ids[][2] = {
        {POPUP_ZONE, ICON_ITEM_ZONE},         {POPUP_AMBIENT, ICON_ITEM_AMBIENT},
        {POPUP_PHANTOM, ICON_ITEM_PHANTOM},   {POPUP_PATH, ICON_ITEM_PATH},
        {POPUP_AHS, ICON_ITEM_AHS},           {POPUP_SUPPLY, ICON_ITEM_SUPPLY},
        {POPUP_RETURN, ICON_ITEM_RETURN},     {POPUP_SOURCE, ICON_ITEM_SOURCE},
        {POPUP_EXPOSURE, ICON_ITEM_EXPOSURE}, {POPUP_NOTE, ICON_ITEM_NOTE},
    };
    for (const auto& p : ids)
        if (p[0] == id) return p[1];
    return -1;
}

void sketch_on_command(HWND window, int32_t id) {
    sketch_layers_touched(0);
    if (!icon_layer) return;
    switch (id) {
        case POPUP_PLOT_CONTAMINANTS:
            if (main_window) SendMessageA(main_window, WM_COMMAND, 4051, 0);
            return;
        case POPUP_PLOT_AIRFLOW:
            if (main_window) SendMessageA(main_window, WM_COMMAND, 4052, 0);
            return;
        case POPUP_PLOT_EXPOSURE:
            if (main_window) SendMessageA(main_window, WM_COMMAND, 4060, 0);
            return;
        default:
            break;
    }
    const int item = icon_item_of_command(id);
    if (item < 0) return;
    // The annotation dialog hides the floating status while it is open.
    const bool dialog = item == ICON_ITEM_NOTE;
    if (dialog) floating_status_hide();
    const int todo = icon_menu_command(main_window ? main_window : GetParent(window), item);
    if (todo & ICON_DO_REPAINT) repaint();
    if (todo & ICON_DO_NAVIGATOR) navigator_repaint();
    if (dialog) floating_status_resume();
    if (todo & ICON_DO_CURSOR) {
        caret_show(false);
        sketch_cursor_draw(0);
        caret_show(true);
    }
}

// The cursor message: move, then extend the drag of the active tool, then the pointer follows.
void sketch_on_cursor(HWND window, int32_t code, int32_t count) {
    const CaretHidden hold(sketch_dc);
    const int32_t prev_row = cursor_row, prev_col = cursor_col;
    sketch_cursor_move(code, count);
    sketch_tool_step(window, prev_row, prev_col);
    // While the cursor follows the mouse the pointer stays where the user put it.
    if (!pointer_follows_mouse) pointer_to_cursor(window);
}

void sketch_pointer(HWND window, WPARAM which) {
    HCURSOR now = (HCURSOR)GetClassLongPtrA(window, GCLP_HCURSOR);
    if (which == 0) {
        kept_pointer = now;
        SetClassLongPtrA(window, GCLP_HCURSOR, (LONG_PTR)sketch_cursor);
    } else if (which == 1) {
        SetClassLongPtrA(window, GCLP_HCURSOR, (LONG_PTR)sketch_cursor);
    } else if (which == 2 && kept_pointer) {
        SetClassLongPtrA(window, GCLP_HCURSOR, (LONG_PTR)kept_pointer);
    }
    POINT p;
    if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);
}

}  // namespace

void sketch_window_reset() {
    caret_visible = 0;
    kept_pointer = nullptr;
    drag_step = 1;
    drag_start_row = drag_start_col = link_start_row = link_start_col = 0;
    hscroll_pos = hscroll_max = vscroll_pos = vscroll_max = 0;
    pan_pointer = nullptr;
    pan_x = pan_y = pan_rest_x = pan_rest_y = 0;
}

bool sketch_move_superseded(const MSG* msg) {
    if (msg->message != WM_MOUSEMOVE || !msg->hwnd || msg->hwnd != zaroredaz_window || !sketch_dragging) return false;
    MSG later;
    return PeekMessageA(&later, msg->hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) != FALSE;
}

void command_floating_status(HWND window, int32_t, HWND, int32_t) { floating_status_toggle(window); }

void sketch_clip_cursor(int on) {
    if (on) {
        if (!zaroredaz_window) return;
        RECT r;
        GetWindowRect(zaroredaz_window, &r);
        InflateRect(&r, -cell_size, -cell_size);
        ClipCursor(&r);
    } else if (pointer_confined()) {
        // Releasing a confinement that is not there upsets some platforms' pointer grab.
        ClipCursor(nullptr);
    }
}

void sketch_caret_create() {
    if (!zaroredaz_window) return;
    CreateCaret(zaroredaz_window, nullptr, cell_size, cell_size);
    caret_visible = 0;
}

void sketch_caret_destroy() {
    DestroyCaret();
    caret_visible = 0;
}

void sketch_caret_to_cursor() { caret_send_pos(); }

void popup_icon_greyed(bool g[14]) {
    for (int p = 0; p < ICON_MENU_POSITIONS; ++p) g[p] = !icon_menu_item_enabled(p, cursor_row, cursor_col);
    g[3] = g[5] = g[9] = g[12] = false;  // separators
}

void sketch_on_key(int32_t key) {
    status_note_clear();
    // Esc during a shaft-report pick: steps 1 and 2 cancel it, step 3 goes on without a second path.
    if (key == KEY_ESC && shaft_pick_state > 0) {
        if (shaft_pick_state == 3 && sketch_shaft_finish_hook)
            shaft_pick_state = sketch_shaft_finish_hook();
        else
            shaft_pick_state = -1;
        return;
    }
    HWND window = zaroredaz_window;
    if (!window) return;
    POINT p{0, 0};
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    KeyInput in{};
    in.key = key;
    in.ctrl = GetKeyState(VK_CONTROL) < 0;
    in.shift = GetKeyState(VK_SHIFT) < 0;
    in.mode = key_mode();
    in.dragging = sketch_dragging != 0;
    in.drag_step = drag_step;
    in.cell_jump = cell_jump;
    const KeyAction a = sketch_key_action(in, sketch_view_get());
    switch (a.action) {
        case KEY_DO_DOUBLE_CLICK:
            SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            break;
        case KEY_DO_CLICK:
            SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            break;
        case KEY_DO_RIGHT_CLICK:
            SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
            break;
        case KEY_DO_SEND_CURSOR:
            for (int32_t n = 0; n < a.repeat; ++n) SendMessageA(window, SKETCH_CURSOR, a.code, a.count);
            break;
        case KEY_DO_MOVE_CURSOR:
            sketch_cursor_draw(0);
            sketch_cursor_set(a.row, a.col);
            sketch_scroll_to_cursor();
            caret_send_pos();
            cursor_text_unless_step();
            sketch_status_update();
            break;
        default:
            break;
    }
}

namespace {

// The mouse, the keys and the cursor steps they make.
bool input_message(UINT message) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_KEYDOWN:
        case SKETCH_CURSOR:
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT CALLBACK ZaroreDazWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // While a tool's check has its box up, what the box's loop hands on here is left alone.
    if (sketch_tool_checking() && input_message(message)) return 0;
    switch (message) {
        case WM_CREATE:
            sketch_on_create(window);
            return 0;
        case WM_DESTROY:
            sketch_on_destroy(window);
            return 0;
        case WM_SIZE:
            sketch_on_size(window);
            return 0;
        case WM_PAINT:
            sketch_on_paint(window);
            return 0;
        case WM_KEYDOWN:
            sketch_on_key((int32_t)wparam);
            return 0;
        case WM_COMMAND:
            sketch_on_command(window, LOWORD(wparam));
            return 0;
        case WM_HSCROLL:
            sketch_on_scroll(window, SB_HORZ, wparam);
            return 0;
        case WM_VSCROLL:
            sketch_on_scroll(window, SB_VERT, wparam);
            return 0;
        case WM_MOUSEMOVE:
            sketch_on_mouse_move(window, (short)LOWORD(lparam), (short)HIWORD(lparam), wparam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
            sketch_on_click(window, (short)LOWORD(lparam), (short)HIWORD(lparam));
            return 0;
        case WM_LBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            sketch_on_double_click(window);
            return 0;
        case WM_RBUTTONDOWN:
            sketch_on_right_click(window, (short)LOWORD(lparam), (short)HIWORD(lparam));
            return 0;
        case SKETCH_CURSOR:
            sketch_on_cursor(window, (int32_t)wparam, (int32_t)lparam);
            return 0;
        case SKETCH_POINTER:
            sketch_pointer(zaroredaz_window ? zaroredaz_window : window, wparam);
            return 0;
        case SKETCH_CARET_POS:
            SetCaretPos(HIWORD(wparam), LOWORD(wparam));
            return 0;
        case SKETCH_CARET_SHOW:
            if (wparam && !caret_visible) {
                ShowCaret(zaroredaz_window);
                caret_visible = 1;
            } else if (!wparam && caret_visible) {
                HideCaret(zaroredaz_window);
                caret_visible = 0;
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}
