#include <windows.h>

#include "app/ToolCmds.h"

#include <commctrl.h>

#include <vector>

#include "VORODID.h"
#include "app/AppMain.h"
#include "shell/AppState.h"
#include "app/DeleteCmd.h"
#include "app/ToolRules.h"
#include "app/WndProc.h"
#include "core/MsgBox.h"
#include "shell/Wutils.h"
#include "model/Levelw.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/ui/Clipboard.h"
#include "zaroredaz/ui/DelDlg.h"
#include "zaroredaz/DelDraw.h"
#include "shell/DisplayMode.h"
#include "shell/FloatStat.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/ui/SketchTools.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "zaroredaz/Walldraw.h"

namespace {

const struct {
    int32_t command, button, tool;
} tools[] = {
    {IDM_DRAW_WALLS, IDTB_DRAW_WALLS, TOOL_WALLS},
    {IDM_DRAW_BOXES, IDTB_DRAW_BOXES, TOOL_BOXES},
    {IDM_DRAW_DUCTS, IDTB_DRAW_DUCTS, TOOL_DUCTS},
    {IDM_DRAW_LINKS, IDTB_DRAW_LINKS, TOOL_LINKS},
    {IDM_DELETE_BOX, IDTB_DELETE_BOX, TOOL_DELETE_BOX},
    {IDM_DELETE_REGION, IDTB_DELETE_REGION, TOOL_DELETE_REGION},
};

int32_t button_of(int32_t tool) {
    for (const auto& t : tools)
        if (t.tool == tool) return t.button;
    return 0;
}

void button_press(int32_t tool, bool on) {
    if (toolbar && tool != TOOL_NONE) SendMessageA(toolbar, TB_CHECKBUTTON, button_of(tool), MAKELONG(on, 0));
}

void sketch_send(UINT message, WPARAM wparam) {
    if (zaroredaz_window) SendMessageA(zaroredaz_window, message, wparam, 0);
}

void selection_clear() {
    if (!select_layer) return;
    for (int32_t r = 0; r < grid_rows; ++r)
        for (int32_t c = 0; c < grid_cols; ++c) select_layer[r][c] = 0;
}

void repaint() {
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

}  // namespace

void command_tool_toggle(HWND, int32_t id, HWND, int32_t) {
    int32_t tool = TOOL_NONE;
    for (const auto& t : tools)
        if (t.command == id) tool = t.tool;
    if (tool == TOOL_NONE) return;
    // A drag of the tool being left ends without its result.
    if (sketch_dragging && zaroredaz_window) sketch_tool_cancel(zaroredaz_window);
    const int32_t old = tool_active();
    const ToolSwitch s = tool_switch(old, tool);
    if (s.caret_show_first) sketch_send(SKETCH_CARET_SHOW, 1);
    if (s.pointer_take) sketch_send(SKETCH_POINTER, 0);
    if (s.caret_hide) sketch_send(SKETCH_CARET_SHOW, 0);
    tool_set(s.now);
    button_press(old, false);
    button_press(s.now, true);
    if (s.pointer_restore) sketch_send(SKETCH_POINTER, 2);
    if (s.selection_clear) selection_clear();
    if (s.status_resume) floating_status_resume();
    if (s.status_hide) floating_status_hide();
    if (s.colors_clear) sketch_marks_reset();
    if (s.links_show && !show_control_links) control_links_toggle();
    repaint();
}

void command_delete(HWND window, int32_t, HWND, int32_t) {
    if (mode_delete_region || mode_delete_box) {
        std::vector<int32_t> levels(level_count > 0 ? level_count : 1);
        deletion_levels = levels.data();
        deletion_level_count = 0;
        floating_status_hide();
        const INT_PTR ok = DialogBoxParamA(app_instance, MAKEINTRESOURCEA(IDD_ICON_DELETION), window,
                                           IconDeletionOptionsDlgProc, 0);
        floating_status_resume();
        if (ok == 1) {
            HCURSOR old = SetCursor(wait_cursor ? wait_cursor : LoadCursor(nullptr, IDC_WAIT));
            region_delete_icons();
            SetCursor(old);
            selection_clear();
        }
        deletion_levels = nullptr;
        deletion_level_count = 0;
    } else {
        command_delete_at_cursor();
    }
    repaint();
    if (navigator_window) InvalidateRect(navigator_window, nullptr, FALSE);
}

void command_delete_by_coords(HWND window, int32_t, HWND, int32_t) {
    floating_status_hide();
    const INT_PTR ok = DialogBoxParamA(app_instance, MAKEINTRESOURCEA(IDD_DELETE_BY_COORDS), window,
                                       DeleteByCoordsDlgProc, 0);
    floating_status_resume();
    if (ok != 1) return;
    // Nothing is touched unless the whole rectangle lies on the grid.
    if (!region_box_valid(delete_box_first_row, delete_box_first_col, delete_box_last_row,
                          delete_box_last_col)) {
        message_beep();
        return;
    }
    if (!mode_delete_box) SendMessageA(window, WM_COMMAND, IDTB_DELETE_BOX, 0);
    region_mark_box(delete_box_first_row, delete_box_first_col, delete_box_last_row, delete_box_last_col);
    repaint();
}

void command_draw_icon(HWND, int32_t id, HWND, int32_t) {
    const int32_t popup = draw_icon_popup_command(id);
    if (!popup || !draw_icon_allowed(id, cursor_row, cursor_col)) {
        message_beep();
        return;
    }
    sketch_send(WM_COMMAND, popup);
}

void command_cut(HWND, int32_t, HWND, int32_t) {
    clip_command_cut();
    repaint();
}

void command_copy(HWND, int32_t, HWND, int32_t) {
    clip_command_copy();
    repaint();
}

void command_paste(HWND window, int32_t, HWND, int32_t) {
    if (clip_command_paste(window)) {
        repaint();
        if (navigator_window) InvalidateRect(navigator_window, nullptr, FALSE);
    }
}
