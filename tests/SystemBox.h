// Message boxes shown as the system shows them, for the window tests that count boxes: each box
// is a real modal box that takes the focus from the dialog and gives it back when it closes, and
// is closed by OK as soon as it is up. Every box still goes through message_box, whose history
// the tests read.
#pragma once
#include <windows.h>

#include <cstring>

#include "core/MsgBox.h"

namespace system_box {

inline LRESULT CALLBACK close_when_made(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wparam);
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        // The box itself, not its buttons: its OK is taken once its own loop runs.
        if (std::strcmp(name, "#32770") == 0 && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
            PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

inline int show(const char* text, const char* caption, unsigned style) {
    HHOOK hook = SetWindowsHookExA(WH_CBT, close_when_made, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxA(GetFocus(), text, caption, style);
    UnhookWindowsHookEx(hook);
    return answer;
}

}  // namespace system_box

// While alive, message_box shows the system's boxes (closed at once) instead of answering
// unattended; afterwards boxes are unattended again.
struct SystemBoxes {
    SystemBoxes() {
        message_box_set_platform(system_box::show);
        message_box_set_unattended(false);
    }
    ~SystemBoxes() {
        message_box_set_unattended(true);
        message_box_set_platform(nullptr);
    }
    SystemBoxes(const SystemBoxes&) = delete;
    SystemBoxes& operator=(const SystemBoxes&) = delete;
};
