#include <windows.h>

#include "shell/FloatStat.h"

#include <cstring>

#include "VORODID.h"
#include "shell/Config.h"
#include "core/Error.h"
#include "shell/Wutils.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "shell/GdiGuard.h"

HWND floating_status_window = nullptr;

// Text height plus external leading of the window's font, from the last paint.
static int floating_line_height = 0;

int floating_status_hide() {
    if (!floating_status_window) return 0;
    const int shown = ShowWindow(floating_status_window, SW_HIDE);
    floating_status_suppressed = 1;
    return shown;
}

void floating_status_resume() {
    if (!floating_status_window) return;
    floating_status_suppressed = 0;
    sketch_status_update();
}

static void hide_hook() { floating_status_hide(); }
static void resume_hook() { floating_status_resume(); }

namespace {
char status_note[64] = "";
int32_t status_note_row = 0, status_note_col = 0;
}  // namespace

void status_note_set(const char* note) {
    std::strncpy(status_note, note ? note : "", sizeof status_note - 1);
    status_note[sizeof status_note - 1] = '\0';
    status_note_row = cursor_row;
    status_note_col = cursor_col;
    if (status_note[0]) status_set_text(status_note, 0);
}

void status_note_clear() { status_note[0] = '\0'; }

const char* status_note_shown() { return status_note; }

void sketch_status_show(const char* text, const StatusCell& cell) {
    if (status_note[0] && (cursor_row != status_note_row || cursor_col != status_note_col)) status_note_clear();
    if (status_note[0])
        status_set_text(status_note, 0);
    else if (text && *text)
        status_set_text(text, 0);
    const bool exists = floating_status_window != nullptr;
    const bool visible = exists && IsWindowVisible(floating_status_window);
    const bool differs = std::strcmp(text ? text : "", floating_status_text) != 0;
    FloatingStatusStep s = floating_status_step(floating_status_on, floating_status_suppressed,
                                                cell.described, differs, exists, visible);
    if (s.hide_all) floating_status_hide();
    if (s.copy_text) {
        std::strncpy(floating_status_text, text ? text : "", sizeof floating_status_text - 1);
        floating_status_text[sizeof floating_status_text - 1] = '\0';
    }
    if (s.show) ShowWindow(floating_status_window, SW_SHOWNOACTIVATE);
    if (s.hide) ShowWindow(floating_status_window, SW_HIDE);
    // The window sizes itself while painting, and at its first size of 1 x 1 its border leaves
    // no client area to invalidate: the paint is asked for even with nothing invalid.
    if (s.invalidate)
        RedrawWindow(floating_status_window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_INTERNALPAINT);
    if (results_display_window && cell.notify != STATUS_NOTIFY_NONE)
        SendMessageA(results_display_window, WM_INITDIALOG, 0, cell.notify);
}

void floating_status_install() {
    status_show_hook = sketch_status_show;
    floating_status_hide_hook = hide_hook;
    floating_status_resume_hook = resume_hook;
}

void floating_status_reset() {
    if (floating_status_window) DestroyWindow(floating_status_window);
    floating_status_window = nullptr;
    floating_status_suppressed = 0;
    floating_line_height = 0;
    status_note_clear();
}

void floating_status_toggle(HWND main) {
    floating_status_on = floating_status_on ? 0 : 1;
    if (floating_status_on) {
        if (!floating_status_window) {
            floating_status_window =
                CreateWindowExA(0, "tooltip", nullptr, WS_POPUP | WS_BORDER, 1, 1, 1, 1, zaroredaz_window,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
            if (floating_status_window) EnableWindow(floating_status_window, FALSE);
        }
        floating_status_suppressed = 0;
        sketch_status_update();
    } else {
        floating_status_reset();
    }
    if (main && GetMenu(main))
        CheckMenuItem(GetMenu(main), IDM_FLOATING_STATUS,
                      MF_BYCOMMAND | (floating_status_on ? MF_CHECKED : MF_UNCHECKED));
}

// Paints the pieces of floating_status_text one per line, then sizes the window to them and
// places it below and right of the cursor cell, pulled back inside the monitor's work area.
static void floating_status_paint(HWND window) {
    PaintDc dc(window);
    GdiObject font(
        CreateFontA(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, 100, FALSE, FALSE, FALSE,
                    ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, "Arial"));
    SelectGuard selected(dc, font.object);
    POINT anchor{(cursor_view_col() + 2) * cell_size, (cursor_view_row() + 2) * cell_size};
    if (zaroredaz_window) ClientToScreen(zaroredaz_window, &anchor);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    floating_line_height = tm.tmHeight + tm.tmExternalLeading;
    // Blank pixels left and right of the lines, so that no glyph touches the border.
    const int margin = tm.tmAveCharWidth / 2 + 1;
    SetBkColor(dc, RGB(255, 255, 225));

    char copy[sizeof floating_status_text];
    std::memcpy(copy, floating_status_text, sizeof copy);
    int widest = 0, lines = 0;
    char* rest = nullptr;
    for (char* piece = strtok_r(copy, ";", &rest); piece; piece = strtok_r(nullptr, ";", &rest)) {
        const int length = (int)std::strlen(piece);
        SIZE size{};
        GetTextExtentPoint32A(dc, piece, length, &size);
        if (size.cx > widest) widest = size.cx;
        TextOutA(dc, margin, lines * floating_line_height, piece, length);
        ++lines;
    }
    const int width = lines ? widest + 2 * margin + 5 : 5, height = lines * floating_line_height + 3;
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    int left = anchor.x, top = anchor.y;
    if (GetMonitorInfoA(MonitorFromPoint(anchor, MONITOR_DEFAULTTONEAREST), &mi)) {
        if (left > mi.rcWork.right - width) left = mi.rcWork.right - width;
        if (top > mi.rcWork.bottom - height) top = mi.rcWork.bottom - height;
    }
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK FloatingStatusWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
        case WM_DESTROY:
            return 0;
        case WM_PAINT:
            floating_status_paint(window);
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}
