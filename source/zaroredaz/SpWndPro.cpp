#include <windows.h>

#include "zaroredaz/SpWndPro.h"

#include <algorithm>
#include <cstdio>

#include "app/AppState.h"
#include "core/Heap.h"
#include "core/Reader.h"
#include "core/Wutils.h"
#include "model/Levelw.h"
#include "project/Prjinout.h"
#include "zaroredaz/CellPaint.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Palette.h"

int32_t caret_visible = 0;

static HCURSOR kept_pointer = nullptr;

void sketch_window_reset() {
    caret_visible = 0;
    kept_pointer = nullptr;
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

void status_show_level() {
    char text[64];
    status_level_text(text, sizeof text);
    status_set_text(text, 2);
}

void sketch_status_show(const char* text, const StatusCell&) {
    if (text && *text) status_set_text(text, 0);
}

static void sketch_on_create(HWND window) {
    zaroredaz_window = window;
    status_show_hook = sketch_status_show;
    if (!bigbuf) bigbuf = static_cast<char*>(mem_alloc(bigbuf_size, "bigbuf"));
    sketch_arrays_alloc();
    project_defaults_set();
    sketch_dc = GetDC(window);
    null_pen = CreatePen(PS_NULL, 0, 0);
    cell_size_change(0, cell_size_default);
    for (int32_t r = 0; r < grid_rows; ++r)
        for (int32_t c = 0; c < grid_cols; ++c) {
            color_layer[r][c] = (uint8_t)color_background;
            zone_layer[r][c] = ZONE_AMBIENT;
        }
    SetBkMode(sketch_dc, TRANSPARENT);
}

static void sketch_on_size(HWND window, int width, int height) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE;
    si.nMax = std::max(0, grid_rows - view_rows);
    SetScrollInfo(window, SB_VERT, &si, FALSE);
    si.fMask = SIF_POS;
    si.nPos = view_row;
    SetScrollInfo(window, SB_VERT, &si, TRUE);
    si.fMask = SIF_RANGE;
    si.nMax = std::max(0, grid_cols - view_cols);
    SetScrollInfo(window, SB_HORZ, &si, FALSE);
    si.fMask = SIF_POS;
    si.nPos = view_col;
    SetScrollInfo(window, SB_HORZ, &si, TRUE);
    const int32_t vr = cursor_view_row(), vc = cursor_view_col();
    const bool hidden = vr < 0 || height < (vr + 1) * cell_size || vc < 0 || width < (vc + 1) * cell_size;
    SendMessageA(window, SKETCH_CARET_SHOW, hidden ? 0 : 1, 0);
    InvalidateRect(window, nullptr, FALSE);
    if (navigator_window) InvalidateRect(navigator_window, nullptr, FALSE);
}

static void sketch_on_paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    HBRUSH brush = CreateSolidBrush(palette_color(color_background));
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(window, &ps);
    if (main_has_focus)
        SendMessageA(window, SKETCH_CARET_POS,
                     MAKEWPARAM(cursor_view_row() * cell_size, cursor_view_col() * cell_size), 0);
    sketch_status_update();
}

// wParam 0 makes the cell pointer the class pointer and keeps the one it replaces, 1 sets it
// again, 2 puts the kept one back; the pointer is then moved on the spot so that it changes.
static void sketch_pointer(HWND window, WPARAM which) {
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

LRESULT CALLBACK ZaroreDazWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
            sketch_on_create(window);
            return 0;
        case WM_DESTROY:
            if (null_pen) DeleteObject(null_pen);
            null_pen = nullptr;
            sketch_dc = nullptr;
            if (status_show_hook == sketch_status_show) status_show_hook = nullptr;
            if (zaroredaz_window == window) zaroredaz_window = nullptr;
            return 0;
        case WM_SIZE:
            sketch_on_size(window, LOWORD(lparam), HIWORD(lparam));
            return 0;
        case WM_PAINT:
            sketch_on_paint(window);
            return 0;
        case WM_KEYDOWN:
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

LRESULT CALLBACK FloatingStatusWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(window, message, wparam, lparam);
}
