#include <windows.h>

#include "zaroredaz/ui/SketchTools.h"

#include "shell/Shell.h"
#include "shell/AppState.h"
#include "core/Error.h"
#include "shell/Wutils.h"
#include "model/Levelw.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/DelDraw.h"
#include "zaroredaz/DuctDraw.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/SuperNodes.h"
#include "zaroredaz/ui/Sketch.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "shell/StatusText.h"
#include "zaroredaz/Walldraw.h"
#include "zaroredaz/Walls.h"

namespace {

void caret_send_pos() {
    if (zaroredaz_window)
        SendMessageA(zaroredaz_window, SKETCH_CARET_POS,
                     MAKEWPARAM(cursor_view_row() * cell_size, cursor_view_col() * cell_size), 0);
}

void pointer_show(bool on) {
    if (on)
        while (ShowCursor(TRUE) < 0) {
        }
    else
        while (ShowCursor(FALSE) >= 0) {
        }
}

void pointer_to_cursor(HWND window) {
    POINT p{cursor_view_col() * cell_size, cursor_view_row() * cell_size};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
}

void mark_cursor() {
    color_layer[cursor_row][cursor_col] = (uint8_t)color_draw_line;
    sketch_layers_touched_cell(0, cursor_row, cursor_col);
}

// The hold of a drag: the mouse captured, the pointer hidden and confined.
void drag_take(HWND window) {
    pointer_show(false);
    SetCapture(window);
    sketch_clip_cursor(1);
}

// Captured, pointer hidden and confined, cursor inverted and marked; the drag starts here.
void drag_begin(HWND window, int32_t step) {
    sketch_dragging = 1;
    drag_take(window);
    status_show_cursor();
    drag_step = step;
    sketch_cursor_draw(1);
    drag_start_row = cursor_row;
    drag_start_col = cursor_col;
    mark_cursor();
}

// Pointer shown and free, mouse released: a message about the drag's result can be answered.
void drag_release() {
    sketch_clip_cursor(0);
    pointer_show(true);
    ReleaseCapture();
}

// The drag ended, with its result or refused: marks cleared, pointer freed on the cursor cell.
void drag_end(HWND window) {
    sketch_dragging = 0;
    sketch_marks_reset();
    InvalidateRect(window, nullptr, FALSE);
    sketch_clip_cursor(0);
    pointer_to_cursor(window);
    pointer_show(true);
    ReleaseCapture();
    caret_send_pos();
    status_show_cursor();
    if (navigator_window) InvalidateRect(navigator_window, nullptr, FALSE);
}

void box_redraw() { sketch_redraw_box(1); }

// One cell drawn again where the view shows it; the cursor's inverted while a drag is on.
void cell_redraw(int32_t row, int32_t col) {
    if (!sketch_dc) return;
    const int32_t r = row - view_row, c = col - view_col;
    if (r < 0 || c < 0 || r >= view_rows || c >= view_cols) return;
    if (row == cursor_row && col == cursor_col) {
        sketch_cursor_draw(sketch_dragging ? 1 : 0);
        return;
    }
    draw_sketch_cell(sketch_dc, (col - view_col) * cell_size, (row - view_row) * cell_size, cell_size, view_col,
                     view_row, view_cols, view_rows);
}

// A tool's check that may bring up a box is running: the ZaroreDaz takes no input until it
// returns, so that nothing the box's loop hands on starts, steps or finishes a drag under it.
int checks_running = 0;

// Runs a tool's check that may report in a box: the drag's hold let go first (the pointer shown
// and free, the mouse released), so that the box is answered as any other.
template <class Check>
int drag_check(Check check) {
    drag_release();
    checks_running++;
    const int refused = check();
    checks_running--;
    return refused;
}

// The hold of a drag a refused check kept open taken again (captured, the pointer hidden and
// confined) while the main window has the focus; otherwise its focus coming back takes it.
void drag_hold(HWND window) {
    if (sketch_dragging && main_has_focus) drag_take(window);
}

// The box redrawn with the cursor cell plain, so that an error colour there shows.
void box_redraw_plain() {
    sketch_redraw_box(1);
    sketch_cursor_draw(0);
}

}  // namespace

bool sketch_tool_checking() { return checks_running > 0; }

int sketch_tool_click(HWND window) {
    if (!color_layer) return 0;
    wall_box_redraw_hook = box_redraw;
    wall_cell_redraw_hook = cell_redraw;
    if (mode_draw_walls || mode_draw_boxes) {
        if (!sketch_dragging) {
            sketch_cursor_draw(0);
            wall_cursor_snap();
            drag_begin(window, 2);
        } else {
            // A refused outline ends the drag too, once its error cells have been shown: every one
            // of them, the cursor cell drawn plain (a repaint under the message as well).
            drag_release();
            sketch_dragging = 0;
            sketch_cursor_draw(0);
            wall_box_redraw_hook = box_redraw_plain;
            const int refused = wall_recompute_codes();
            wall_box_redraw_hook = box_redraw;
            drag_end(window);
            if (!refused) {
                sketch_walls_complete(0);
                sketch_zones_fill(0, 1);
                InvalidateRect(window, nullptr, FALSE);
            }
        }
        return 1;
    }
    if (mode_draw_ducts) {
        if (!sketch_dragging) {
            sketch_cursor_draw(0);
            duct_snap_start_cell();
            if (object_layer[cursor_row][cursor_col]) {
                sketch_cursor_draw(0);
                ERR_REPORT(SEV_ERROR, "New duct may not begin at a defined duct.");
                return 1;
            }
            drag_begin(window, 2);
        } else {
            // A refused run ends the drag too.
            drag_release();
            if (object_layer[cursor_row][cursor_col]) {
                ERR_REPORT(SEV_ERROR, "New duct may not end at a defined duct.");
                drag_end(window);
            } else if (duct_run_lay() == 0) {
                drag_end(window);
                // The layers again from the level's key cells, as the next load shows them.
                sketch_layers_store(sketch_level_shown());
                sketch_level_load(sketch_level_shown(), 0);
            } else {
                drag_end(window);
            }
        }
        return 1;
    }
    if (mode_draw_links) {
        if (!sketch_dragging) {
            sketch_cursor_draw(0);
            drag_begin(window, 1);
            link_start_row = cursor_row;
            link_start_col = cursor_col;
            box_min_row = box_max_row = cursor_row;
            box_min_col = box_max_col = cursor_col;
            return 1;
        }
        // A refused link ends the drag too, once its box has been answered over the offending
        // cells (the cursor cell drawn plain): one box for one refused link.
        const int refused = drag_check([] {
            sketch_dragging = 0;
            sketch_cursor_draw(0);
            wall_box_redraw_hook = box_redraw_plain;
            const int result = ctrl_link_lay(link_start_row, link_start_col, cursor_row, cursor_col);
            wall_box_redraw_hook = box_redraw;
            return result;
        });
        drag_end(window);
        if (!refused) {
            // The layers again from the level's key cells, as the next load shows them.
            sketch_layers_store(sketch_level_shown());
            sketch_level_load(sketch_level_shown(), 0);
        }
        return 1;
    }
    if (mode_delete_region || mode_delete_box) {
        if (!sketch_dragging) {
            for (int32_t r = 0; r < grid_rows; ++r)
                for (int32_t c = 0; c < grid_cols; ++c) select_layer[r][c] = 0;
            InvalidateRect(window, nullptr, FALSE);
            drag_begin(window, 1);
            region_outline_start();
        } else if (drag_check(region_validate_outline) == 0) {
            drag_end(window);
        } else {
            InvalidateRect(window, nullptr, FALSE);
            drag_hold(window);
        }
        return 1;
    }
    return 0;
}

void sketch_tool_step(HWND window, int32_t prev_row, int32_t prev_col) {
    if (!sketch_dragging || !color_layer) return;
    wall_box_redraw_hook = box_redraw;
    wall_cell_redraw_hook = cell_redraw;
    if (mode_draw_boxes || mode_delete_box) {
        wall_draw_box(drag_start_col, drag_start_row);
        return;
    }
    if (mode_draw_walls || mode_draw_ducts) {
        wall_draw_segment(drag_start_col, drag_start_row, mode_draw_ducts ? 1 : 0);
    } else if (mode_draw_links) {
        ctrl_link_track_mouse(prev_col, prev_row);
    } else if (mode_delete_region) {
        region_track_mouse(prev_col, prev_row);
        wall_step_redraw(prev_row, prev_col);
    } else {
        return;
    }
    drag_start_row = cursor_row;
    drag_start_col = cursor_col;
    (void)window;
}

void sketch_tool_cancel(HWND window) {
    sketch_dragging = 0;
    sketch_marks_reset();
    sketch_cursor_draw(1);
    InvalidateRect(window, nullptr, FALSE);
    sketch_clip_cursor(0);
    pointer_show(true);
    ReleaseCapture();
    if (main_window) SetFocus(main_window);
}
