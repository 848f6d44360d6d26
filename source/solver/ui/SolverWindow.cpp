#include <windows.h>
#include <commctrl.h>

#include "solver/SolverWindow.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "solver/SolverProgress.h"

namespace {

constexpr UINT MSG_RUN_ENDED = WM_APP + 1;
constexpr UINT_PTR REFRESH_TIMER = 1;
constexpr UINT REFRESH_MS = 250;

// Client area and margins, in pixels.
constexpr int WIDTH = 460, MARGIN = 12, VALUE_X = 86, ROW = 24, LINES_Y = 126, LINES_H = 120;
constexpr int BUTTON_W = 80, BUTTON_H = 24, BOTTOM_Y = LINES_Y + LINES_H + 10,
              HEIGHT = BOTTOM_Y + 32 + MARGIN;

std::thread window_thread;
HWND run_window = nullptr;
std::atomic<bool> run_ended{false};
// Of the window's thread: the log's lines shown, the outcome's font, whether the run has ended.
size_t lines_shown = 0;
HFONT outcome_font = nullptr;
bool window_ended = false;

void text_set(HWND window, int id, const std::string& text) {
    char now[160] = "";
    GetDlgItemTextA(window, id, now, sizeof now);
    if (text != now) SetDlgItemTextA(window, id, text.c_str());
}

// Adds the log's new lines at the end of the list and shows the last one.
void lines_refresh(HWND window) {
    const std::vector<std::string> lines = solver_run_lines(lines_shown);
    if (lines.empty()) return;
    std::string text;
    for (const std::string& l : lines) text += (lines_shown++ ? "\r\n" : "") + l;
    HWND list = GetDlgItem(window, SOLVER_WINDOW_LINES);
    const LRESULT end = SendMessageA(list, WM_GETTEXTLENGTH, 0, 0);
    SendMessageA(list, EM_SETSEL, (WPARAM)end, (LPARAM)end);
    SendMessageA(list, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(list, EM_SCROLLCARET, 0, 0);
}

void window_refresh(HWND window) {
    const SolverProgressView v = solver_progress_view();
    text_set(window, SOLVER_WINDOW_INSTANT, v.day ? solver_progress_instant_text(v) : "");
    text_set(window, SOLVER_WINDOW_PERCENT, solver_progress_percent_text(v));
    SendDlgItemMessageA(window, SOLVER_WINDOW_BAR, PBM_SETPOS, (WPARAM)v.percent, 0);
    text_set(window, SOLVER_WINDOW_ELAPSED, solver_elapsed_text(v.elapsed));
    lines_refresh(window);
}

void run_stop(HWND window) {
    solver_stop_request();
    SetDlgItemTextA(window, SOLVER_WINDOW_STOP, "Stopping");
    EnableWindow(GetDlgItem(window, SOLVER_WINDOW_STOP), FALSE);
}

// Makes the outcome's control, and the window with it, tall enough for the whole text.
void outcome_fit(HWND window, const std::string& text) {
    HWND outcome = GetDlgItem(window, SOLVER_WINDOW_OUTCOME);
    RECT now;
    GetWindowRect(outcome, &now);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&now), 2);
    RECT need{0, 0, now.right - now.left, 0};
    HDC dc = GetDC(outcome);
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(outcome, WM_GETFONT, 0, 0));
    DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(outcome, dc);
    const int grow = need.bottom - (now.bottom - now.top);
    if (grow <= 0) return;
    SetWindowPos(outcome, nullptr, 0, 0, now.right - now.left, need.bottom, SWP_NOMOVE | SWP_NOZORDER);
    RECT frame;
    GetWindowRect(window, &frame);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The run has ended: the window goes, or stays with the outcome and Close when there is one.
void run_end(HWND window) {
    KillTimer(window, REFRESH_TIMER);
    window_refresh(window);
    const std::string outcome = solver_run_outcome();
    if (outcome.empty()) {
        DestroyWindow(window);
        return;
    }
    window_ended = true;
    const std::string text = "Run " + outcome;
    SetDlgItemTextA(window, SOLVER_WINDOW_OUTCOME, text.c_str());
    outcome_fit(window, text);
    HWND close = GetDlgItem(window, SOLVER_WINDOW_STOP);
    SetWindowTextA(close, "Close");
    EnableWindow(close, TRUE);
    SetFocus(close);
    SetForegroundWindow(window);
    FlashWindow(window, TRUE);
}

HWND control_make(HWND parent, const char* kind, const char* text, DWORD style, int id, int x, int y, int w,
                  int h, DWORD ex_style = 0) {
    HWND c = CreateWindowExA(ex_style, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             (HMENU)(INT_PTR)id, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(c, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    return c;
}

void controls_make(HWND window, const char* project) {
    struct Row {
        const char* label;
        int id;
    };
    const Row rows[] = {{"Project:", SOLVER_WINDOW_PROJECT},
                        {"Simulated:", SOLVER_WINDOW_INSTANT},
                        {"Done:", SOLVER_WINDOW_PERCENT},
                        {"Elapsed:", SOLVER_WINDOW_ELAPSED}};
    int y = MARGIN;
    for (const Row& r : rows) {
        control_make(window, "STATIC", r.label, SS_LEFT, -1, MARGIN, y, VALUE_X - MARGIN - 4, 16);
        control_make(window, "STATIC", r.id == SOLVER_WINDOW_PROJECT ? project : "", SS_LEFT | SS_NOPREFIX,
                     r.id, VALUE_X, y, r.id == SOLVER_WINDOW_PERCENT ? 40 : WIDTH - MARGIN - VALUE_X, 16);
        if (r.id == SOLVER_WINDOW_PERCENT)
            control_make(window, PROGRESS_CLASSA, "", 0, SOLVER_WINDOW_BAR, VALUE_X + 44, y,
                         WIDTH - MARGIN - VALUE_X - 44, 16);
        y += ROW;
    }
    control_make(window, "STATIC", "Warnings and errors:", SS_LEFT, -1, MARGIN, LINES_Y - 18, 200, 16);
    HWND list = control_make(
        window, "EDIT", "", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
        SOLVER_WINDOW_LINES, MARGIN, LINES_Y, WIDTH - 2 * MARGIN, LINES_H, WS_EX_CLIENTEDGE);
    SendMessageA(list, EM_SETLIMITTEXT, 0, 0);
    // The outcome in bold beside the button; it grows to its text at the end (outcome_fit).
    LOGFONTA lf{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    outcome_font = CreateFontIndirectA(&lf);
    HWND outcome =
        control_make(window, "STATIC", "", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, SOLVER_WINDOW_OUTCOME,
                     MARGIN, BOTTOM_Y + 4, WIDTH - 3 * MARGIN - BUTTON_W, 28);
    if (outcome_font) SendMessageA(outcome, WM_SETFONT, (WPARAM)outcome_font, FALSE);
    HWND stop = control_make(window, "BUTTON", "Stop", WS_TABSTOP | BS_DEFPUSHBUTTON, SOLVER_WINDOW_STOP,
                             WIDTH - MARGIN - BUTTON_W, BOTTOM_Y, BUTTON_W, BUTTON_H);
    SendDlgItemMessageA(window, SOLVER_WINDOW_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SetFocus(stop);
}

LRESULT CALLBACK RunWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_CREATE:
            controls_make(window, static_cast<const char*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams));
            window_refresh(window);
            SetTimer(window, REFRESH_TIMER, REFRESH_MS, nullptr);
            return 0;
        case WM_TIMER:
            if (wparam == REFRESH_TIMER) window_refresh(window);
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wparam);
            if (window_ended) {
                if (id == SOLVER_WINDOW_STOP || id == IDOK || id == IDCANCEL) DestroyWindow(window);
            } else if (id == SOLVER_WINDOW_STOP || id == IDCANCEL) {
                run_stop(window);
            }
            return 0;
        }
        case WM_CLOSE:
            // While the run goes on, closing the window stops it; the window goes when the run
            // has ended.
            if (window_ended)
                DestroyWindow(window);
            else
                run_stop(window);
            return 0;
        case MSG_RUN_ENDED:
            run_end(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, REFRESH_TIMER);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, msg, wparam, lparam);
    }
}

HWND window_make(const std::string& project) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    if (!GetClassInfoA(instance, SOLVER_WINDOW_CLASS, &wc)) {
        wc.lpfnWndProc = RunWindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = SOLVER_WINDOW_CLASS;
        if (!RegisterClassA(&wc)) return nullptr;
    }
    lines_shown = 0;
    window_ended = false;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r{0, 0, WIDTH, HEIGHT};
    AdjustWindowRect(&r, style, FALSE);
    const int w = r.right - r.left, h = r.bottom - r.top;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const std::string caption = "DEDUVAV2 - " + project;
    HWND window = CreateWindowExA(0, SOLVER_WINDOW_CLASS, caption.c_str(), style, work.left + (work.right - work.left - w) / 2,
                                  work.top + (work.bottom - work.top - h) / 2, w, h, nullptr, nullptr, instance,
                                  const_cast<char*>(project.c_str()));
    if (!window) return nullptr;
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    UpdateWindow(window);
    return window;
}

// Once the run has ended, Enter and Esc close the window from any of its controls (the list of
// lines would take them for itself).
bool end_key(HWND window, const MSG& msg) {
    if (!window_ended || msg.message != WM_KEYDOWN || (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE))
        return false;
    if (msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
    SendMessageA(window, WM_COMMAND, msg.wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
    return true;
}

}  // namespace

bool solver_window_open(const std::string& project) {
    if (window_thread.joinable()) return false;
    std::mutex mutex;
    std::condition_variable made;
    bool ready = false;
    HWND window = nullptr;
    window_thread = std::thread([&, project] {
        HWND w = window_make(project);
        {
            std::lock_guard<std::mutex> lock(mutex);
            window = w;
            ready = true;
            made.notify_one();
        }
        if (!w) return;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            if (!end_key(w, msg) && !IsDialogMessageA(w, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        if (outcome_font) DeleteObject(outcome_font);
        outcome_font = nullptr;
    });
    std::unique_lock<std::mutex> lock(mutex);
    made.wait(lock, [&] { return ready; });
    if (!window) {
        lock.unlock();
        window_thread.join();
        return false;
    }
    run_window = window;
    return true;
}

void solver_window_close() {
    if (!window_thread.joinable()) return;
    PostMessageA(run_window, MSG_RUN_ENDED, 0, 0);
    window_thread.join();
    run_window = nullptr;
}

namespace {

BOOL WINAPI console_stop(DWORD event) {
    solver_stop_request();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // The process ends when this returns: let the run end first.
    while (!run_ended) Sleep(20);
    return TRUE;
}

}  // namespace

void solver_console_stop_install() { SetConsoleCtrlHandler(console_stop, TRUE); }

void solver_console_run_ended() { run_ended = true; }
