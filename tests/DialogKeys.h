// The keys of a dialog as the program's message loop hands them over: a key posted to the
// window that has the focus (Shift held when asked) and taken by IsDialogMessage, with the watch
// of radio groups on (as the main window has it) while the object lives.
#pragma once
#include <windows.h>

#include "shell/RadioGroups.h"

struct DialogKeys {
    HWND dialog;
    explicit DialogKeys(HWND d = nullptr) : dialog(d) { radio_groups_watch(true); }
    ~DialogKeys() { radio_groups_watch(false); }
    DialogKeys(const DialogKeys&) = delete;
    DialogKeys& operator=(const DialogKeys&) = delete;
    void pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(dialog, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    }
    // The key posted to the focus, Shift held when asked until the next key is posted (or
    // `press` ends), for a loop that handles it later.
    static void post(UINT key, bool shift = false) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        const LPARAM scan = (LPARAM)MapVirtualKeyA(key, MAPVK_VK_TO_VSC) << 16;
        PostMessageA(GetFocus(), WM_KEYDOWN, (WPARAM)key, 1 | scan);
        PostMessageA(GetFocus(), WM_KEYUP, (WPARAM)key, (LPARAM)0xC0000001 | scan);
    }
    void press(UINT key, bool shift = false) {
        post(key, shift);
        pump();
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    void type(const char* text) {
        for (const char* k = text; *k; ++k) PostMessageA(GetFocus(), WM_CHAR, (WPARAM)*k, 1);
        pump();
    }
    // The focus put into the control as the dialog keys put it.
    void enter(HWND control) {
        SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)control, TRUE);
        pump();
    }
};
