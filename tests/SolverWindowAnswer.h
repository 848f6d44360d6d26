// Answers the solver's run windows that a run with WARNING or error lines leaves open: a thread of
// the test program closes each with Enter once it shows the run's outcome, as the user would, so
// that the editor's runs in the tests carry on. What each window showed is kept for the tests.
#pragma once
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    if (!control ||
        !SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return "";
    std::string text(length + 1, '\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                             SMTO_ABORTIFHUNG, 2000, &got))
        return "";
    text.resize(got);
    return text;
}

// The run windows of other processes.
inline std::vector<HWND> solver_windows_of_others() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            char cls[64] = "";
            GetClassNameA(w, cls, sizeof cls);
            if (pid != GetCurrentProcessId() && std::string(cls) == SOLVER_WINDOW_CLASS)
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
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
                for (HWND w : solver_windows_of_others()) {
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
