// While it lives, the windows of this thread never take the activation (and so the keyboard
// focus) from the windows of test programs that run beside them on the same display.
#pragma once
#include <windows.h>

struct NoActivation {
    HHOOK hook = SetWindowsHookExA(
        WH_CBT,
        [](int code, WPARAM w, LPARAM l) -> LRESULT {
            return code == HCBT_ACTIVATE ? 1 : CallNextHookEx(nullptr, code, w, l);
        },
        nullptr, GetCurrentThreadId());
    ~NoActivation() {
        if (hook) UnhookWindowsHookEx(hook);
    }
};
