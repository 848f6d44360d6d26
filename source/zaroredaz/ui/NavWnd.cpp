#include <windows.h>

#include "zaroredaz/ui/NavWnd.h"

#include <cstring>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/Wutils.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/ui/Sketch.h"
#include "shell/StatusText.h"
#include "shell/GdiGuard.h"

namespace {

NavigatorView nav{};
HPEN nav_null_pen = nullptr;
HPEN nav_white_pen = nullptr;

void nav_scroll_bars(HWND dialog) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE;
    si.nMax = nav.vmax;
    SetScrollInfo(dialog, SB_VERT, &si, FALSE);
    si.nMax = nav.hmax;
    SetScrollInfo(dialog, SB_HORZ, &si, FALSE);
    si.fMask = SIF_POS;
    si.nPos = nav.origin_row;
    SetScrollInfo(dialog, SB_VERT, &si, TRUE);
    si.nPos = nav.origin_col;
    SetScrollInfo(dialog, SB_HORZ, &si, TRUE);
}

void nav_init(HWND dialog) {
    // The non-client size is measured without the scroll bars, which the resize shows again
    // when the grid does not fit.
    ShowScrollBar(dialog, SB_BOTH, FALSE);
    RECT outer, client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    NavigatorSize s = navigator_outer_size(grid_cols, grid_rows, (outer.right - outer.left) - client.right,
                                           (outer.bottom - outer.top) - client.bottom);
    nav = NavigatorView{};
    SetWindowPos(dialog, nullptr, 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    window_place_beside_sketch(dialog);
    nav_null_pen = CreatePen(PS_NULL, 0, 0);
    nav_white_pen = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
}

void nav_size(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    navigator_resize(&nav, grid_cols, grid_rows, client.right, client.bottom);
    nav_scroll_bars(dialog);
    InvalidateRect(dialog, nullptr, FALSE);
}

void nav_paint(HWND dialog) {
    PaintDc dc(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    SelectGuard pen(dc, nav_null_pen ? nav_null_pen : GetStockObject(NULL_PEN));
    SelectGuard brush(dc, GetSysColorBrush(COLOR_BTNFACE));
    // The null pen leaves the last row and column of a Rectangle out, hence the +1.
    if (nav.visible_cols < client.right)
        Rectangle(dc, nav.visible_cols, 0, client.right + 1,
                  (client.bottom < grid_rows ? client.bottom : grid_rows) + 1);
    if (nav.visible_rows < client.bottom)
        Rectangle(dc, 0, nav.visible_rows, client.right + 1, client.bottom + 1);
    draw_sketch_view(dc, 1, nav.visible_rows, nav.visible_cols, nav.origin_row, nav.origin_col);
    NavigatorRect f = navigator_frame(nav, sketch_view_get());
    SelectObject(dc, nav_white_pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int rop = SetROP2(dc, R2_NOT);
    Rectangle(dc, f.left, f.top, f.right, f.bottom);
    SetROP2(dc, rop);
}

void nav_scroll(HWND dialog, int bar, WPARAM wparam) {
    const bool h = bar == SB_HORZ;
    int32_t& origin = h ? nav.origin_col : nav.origin_row;
    const int32_t step =
        scroll_bar_step(LOWORD(wparam), (short)HIWORD(wparam), h ? nav.visible_cols : nav.visible_rows,
                        origin, h ? grid_cols : grid_rows, origin, h ? nav.hmax : nav.vmax);
    if (!step) return;
    origin += step;
    if (h)
        ScrollWindowEx(dialog, -step, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    else
        ScrollWindowEx(dialog, 0, -step, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    SetScrollPos(dialog, bar, origin, TRUE);
    InvalidateRect(dialog, nullptr, FALSE);
    UpdateWindow(dialog);
}

void nav_click(HWND dialog, int x, int y) {
    SketchView v = sketch_view_get();
    navigator_click(nav, x, y, &v, scroll_step);
    sketch_view_set(v);
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
    sketch_status_update();
    if (!status_shows_step_time()) status_show_cursor();
    if (main_window) {
        RECT client;
        GetClientRect(main_window, &client);
        SendMessageA(main_window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    }
    InvalidateRect(dialog, nullptr, FALSE);
    if (main_window) SetFocus(main_window);
}

}  // namespace

const NavigatorView& navigator_view() { return nav; }

INT_PTR CALLBACK SketchNavigatorDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            nav_init(dialog);
            // No focus for the dialog: the keys stay with the drawing.
            return 0;
        case WM_SIZE:
            nav_size(dialog);
            return 1;
        case WM_PAINT:
            nav_paint(dialog);
            return 1;
        case WM_HSCROLL:
            nav_scroll(dialog, SB_HORZ, wparam);
            return 1;
        case WM_VSCROLL:
            nav_scroll(dialog, SB_VERT, wparam);
            return 1;
        case WM_LBUTTONDOWN:
            nav_click(dialog, (short)LOWORD(lparam), (short)HIWORD(lparam));
            return 1;
        case WM_GETMINMAXINFO: {
            // A small grid gets a window as small as the grid, frame included.
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            info->ptMinTrackSize.x = info->ptMinTrackSize.y = 1;
            return 1;
        }
        case WM_ERASEBKGND:
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
            return 1;
        case WM_CLOSE:
            if (nav_null_pen) DeleteObject(nav_null_pen);
            if (nav_white_pen) DeleteObject(nav_white_pen);
            nav_null_pen = nav_white_pen = nullptr;
            DestroyWindow(dialog);
            if (navigator_window == dialog) navigator_window = nullptr;
            return 1;
        default:
            return 0;
    }
}

void navigator_toggle(HWND main) {
    if (navigator_window) {
        modeless_windows_close();
        return;
    }
    modeless_windows_close();
    HINSTANCE instance = app_instance ? app_instance : GetModuleHandleA(nullptr);
    navigator_window =
        CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_NAVIGATOR), main, SketchNavigatorDlgProc, 0);
    if (navigator_window) ShowWindow(navigator_window, SW_SHOWNOACTIVATE);
}

void command_navigator(HWND window, int32_t, HWND, int32_t) { navigator_toggle(window); }
