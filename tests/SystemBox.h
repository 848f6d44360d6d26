// Message boxes shown as the system shows them, for the window tests that count boxes: each box
// is a real modal box that takes the focus from the dialog and gives it back when it closes, and
// is closed by OK once its loop has taken the input queued before it. Every box still goes
// through message_box, whose history the tests read.
#pragma once
#include <windows.h>

#include <cstring>
#include <vector>

#include "DialogTimer.h"
#include "core/MsgBox.h"

namespace system_box {

// The boxes shown and not answered yet, the last one on top.
inline std::vector<HWND>& boxes_shown() {
    static std::vector<HWND> boxes;
    return boxes;
}

// The top box's OK, once its loop has taken what was queued before it (the release of a press
// that brought it up, as a user lets go of the button before answering).
inline void CALLBACK answer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (boxes_shown().empty()) return;
    PostMessageA(boxes_shown().back(), WM_COMMAND, IDOK, 0);
    boxes_shown().pop_back();
}

inline LRESULT CALLBACK close_when_made(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wparam);
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        // The box itself, not its buttons; the dialog timer leaves it alone.
        if (std::strcmp(name, "#32770") == 0 && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) {
            SetPropA(window, SYSTEM_BOX_PROP, reinterpret_cast<HANDLE>(1));
            boxes_shown().push_back(window);
            SetTimer(nullptr, 0, 10, answer);
        }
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
        system_box::boxes_shown().clear();
        message_box_set_unattended(true);
        message_box_set_platform(nullptr);
    }
    SystemBoxes(const SystemBoxes&) = delete;
    SystemBoxes& operator=(const SystemBoxes&) = delete;
};

// A left click on a control as the user makes it, through the system's input: the pointer put
// on the control, the press and the release queued together. The press is handled first (the
// control takes the focus then); a box it brings up takes the release in its own loop, as a box
// that comes up under the pointer does, before it is answered.
inline void input_click(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof in[0]);
}
