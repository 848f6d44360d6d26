#include <windows.h>
#include <commctrl.h>

#include "solver/SolverWindow.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "solver/SolverProgress.h"

namespace {

constexpr UINT MSG_RUN_ENDED = WM_APP + 1;
constexpr UINT_PTR REFRESH_TIMER = 1;
constexpr UINT REFRESH_MS = 250;

std::thread window_thread;
HWND run_window = nullptr;
std::atomic<bool> run_ended{false};

void text_set(HWND window, int id, const std::string& text) {
    char now[160] = "";
    GetDlgItemTextA(window, id, now, sizeof now);
    if (text != now) SetDlgItemTextA(window, id, text.c_str());
}

void window_refresh(HWND window) {
    const SolverProgressView v = solver_progress_view();
    text_set(window, SOLVER_WINDOW_INSTANT, v.day ? solver_progress_instant_text(v) : "");
    text_set(window, SOLVER_WINDOW_PERCENT, solver_progress_percent_text(v));
    SendDlgItemMessageA(window, SOLVER_WINDOW_BAR, PBM_SETPOS, (WPARAM)v.percent, 0);
    text_set(window, SOLVER_WINDOW_ELAPSED, solver_elapsed_text(v.elapsed));
}

void run_stop(HWND window) {
    solver_stop_request();
    SetDlgItemTextA(window, SOLVER_WINDOW_STOP, "Stopping");
    EnableWindow(GetDlgItem(window, SOLVER_WINDOW_STOP), FALSE);
}

HWND control_make(HWND parent, const char* kind, const char* text, DWORD style, int id, int x, int y, int w,
                  int h) {
    HWND c = CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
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
    int y = 12;
    for (const Row& r : rows) {
        control_make(window, "STATIC", r.label, SS_LEFT, -1, 12, y, 70, 16);
        control_make(window, "STATIC", r.id == SOLVER_WINDOW_PROJECT ? project : "", SS_LEFT | SS_NOPREFIX, r.id,
                     86, y, r.id == SOLVER_WINDOW_PERCENT ? 40 : 240, 16);
        if (r.id == SOLVER_WINDOW_PERCENT)
            control_make(window, PROGRESS_CLASSA, "", 0, SOLVER_WINDOW_BAR, 130, y, 196, 16);
        y += 24;
    }
    HWND stop = control_make(window, "BUTTON", "Stop", WS_TABSTOP | BS_DEFPUSHBUTTON, SOLVER_WINDOW_STOP, 133,
                             y + 4, 80, 24);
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
        case WM_COMMAND:
            if (LOWORD(wparam) == SOLVER_WINDOW_STOP || LOWORD(wparam) == IDCANCEL) run_stop(window);
            return 0;
        case WM_CLOSE:
            // Closing the window stops the run; the window goes when the run has ended.
            run_stop(window);
            return 0;
        case MSG_RUN_ENDED:
            DestroyWindow(window);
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
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r{0, 0, 340, 140};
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
            if (!IsDialogMessageA(w, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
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
