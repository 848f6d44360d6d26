// Answers the solver's run windows that a run with WARNING or error lines leaves open: a thread of
// the test program closes each with Enter once it shows the run's outcome, as the user would, so
// that the editor's runs in the tests carry on. Only the windows of solvers this program started
// are answered: the test programs run side by side. What each window showed is kept for the tests.
#pragma once
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProcesses.h"
#include "solver/SolverWindow.h"

struct SolverWindowSeen {
    std::string lines;    // the list of WARNING and error lines, "\r\n" between them
    std::string outcome;  // "Run finished with 2 warnings", ...
};

struct SolverWindowAnswers {
    std::mutex mutex;
    std::vector<SolverWindowSeen> seen;
};

// Made once and never freed: the answering thread outlives the program's statics.
inline SolverWindowAnswers& solver_window_answers() {
    static SolverWindowAnswers* answers = new SolverWindowAnswers;
    return *answers;
}

// Text of a control of a window of any process; "" when it does not answer.
inline std::string solver_window_text(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    DWORD_PTR length = 0;
    if (!control || !SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return "";
    std::string text(length + 1, '\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                             SMTO_ABORTIFHUNG, 2000, &got))
        return "";
    text.resize(got);
    return text;
}

// The run windows of the solvers this program started; the processes are looked at only when a
// run window is there.
inline std::vector<HWND> solver_windows_of_children() {
    std::vector<std::pair<HWND, DWORD>> windows;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            char cls[64] = "";
            GetClassNameA(w, cls, sizeof cls);
            if (std::string(cls) != SOLVER_WINDOW_CLASS) return TRUE;
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            reinterpret_cast<std::vector<std::pair<HWND, DWORD>>*>(p)->push_back({w, pid});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::vector<HWND> found;
    if (windows.empty()) return found;
    const std::vector<DWORD> children = child_processes();
    for (const auto& w : windows)
        for (DWORD child : children)
            if (child == w.second) found.push_back(w.first);
    return found;
}

// Starts the answering thread, once per program.
inline void solver_window_answer_start() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::thread([] {
            std::vector<HWND> answered;
            for (;;) {
                std::vector<HWND> still;
                for (HWND w : answered)
                    if (IsWindow(w)) still.push_back(w);
                answered.swap(still);
                for (HWND w : solver_windows_of_children()) {
                    const std::string outcome = solver_window_text(w, SOLVER_WINDOW_OUTCOME);
                    if (outcome.empty()) continue;
                    bool again = false;
                    for (HWND a : answered) again = again || a == w;
                    if (!again) {
                        answered.push_back(w);
                        SolverWindowAnswers& answers = solver_window_answers();
                        std::lock_guard<std::mutex> lock(answers.mutex);
                        answers.seen.push_back({solver_window_text(w, SOLVER_WINDOW_LINES), outcome});
                    }
                    PostMessageA(w, WM_KEYDOWN, VK_RETURN, 0);
                }
                Sleep(50);
            }
        }).detach();
    });
}
