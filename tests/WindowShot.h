// Holds a window on the screen for a few seconds when the environment variable names it, so that
// a picture can be taken from outside (for people to look at; nothing is asserted on it).
#pragma once
#include <windows.h>

#include <cstdlib>

inline void window_shot(HWND window, const char* variable) {
    if (!std::getenv(variable)) return;
    ShowWindow(window, SW_SHOWNORMAL);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (int i = 0; i < 120; ++i) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(25);
    }
}
