// Modal dialogs driven in-process: a thread timer finds the dialog of this thread that takes
// input and runs the next action on it; a dialog without an action is cancelled. And a click as
// the system delivers it.
#pragma once
#include <windows.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using DialogAction = std::function<void(HWND)>;

inline std::deque<DialogAction>& dialog_actions() {
    static std::deque<DialogAction> actions;
    return actions;
}
// The captions of the dialogs the timer met.
inline std::vector<std::string>& dialogs_met() {
    static std::vector<std::string> met;
    return met;
}

// Marks a system box that answers itself (SystemBox.h): the timer passes it by.
constexpr const char* SYSTEM_BOX_PROP = "VorodiD.SystemBox";

// The modeless windows the timer passes by as well (null: none). A modal dialog is shown only
// once its loop first finds the queue empty, and a tick may come before that: without this, the
// tick would run the dialog's action on a modeless window that happens to be open.
inline std::function<bool(HWND)>& dialog_timer_modeless() {
    static std::function<bool(HWND)> modeless;
    return modeless;
}

inline BOOL CALLBACK dialog_find(HWND window, LPARAM out) {
    char cls[32] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(window) && IsWindowEnabled(window) &&
        !GetPropA(window, SYSTEM_BOX_PROP) && !(dialog_timer_modeless() && dialog_timer_modeless()(window))) {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

inline void CALLBACK dialog_timer(HWND, UINT, UINT_PTR, DWORD) {
    static bool busy = false;
    if (busy) return;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), dialog_find, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    busy = true;
    char caption[128] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    dialogs_met().push_back(caption);
    if (dialog_actions().empty()) {
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
        DialogAction act = dialog_actions().front();
        dialog_actions().pop_front();
        act(dialog);
    }
    busy = false;
}

// A left click on a control as the system delivers it: the button is down while the press is
// handled (the control takes the focus then), up for the release.
inline void mouse_click(HWND control) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_LBUTTON] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    keys[VK_LBUTTON] = 0;
    SetKeyboardState(keys);
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}
