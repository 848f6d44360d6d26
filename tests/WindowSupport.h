// Helpers of the window tests: the main window's classes, the message pump and reading
// windows back. Include after TestSupport.h (windows.h declares a FatalExit of its own).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppMain.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"

inline HINSTANCE module() { return GetModuleHandleA(nullptr); }

// Handles every message waiting for this thread.
inline void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Registers the main window's classes once for the test program.
inline void classes_register() {
    static bool done = false;
    if (done) return;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // Another fixture of the program may have registered the same classes already.
    auto registered = [](ATOM atom) { return atom != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS; };
    ASSERT_TRUE(registered(register_main_class(module())));
    ASSERT_TRUE(registered(register_zaroredaz_class(module())));
    ASSERT_TRUE(registered(register_tooltip_class(module())));
    done = true;
}

inline std::string class_of(HWND w) {
    char name[128] = "";
    GetClassNameA(w, name, sizeof name);
    return name;
}

// Text of a part of the main window's status bar.
inline std::string status_text(int part) {
    char text[512] = "";
    SendMessageA(status_bar, SB_GETTEXTA, part, (LPARAM)text);
    return text;
}

// Makes a folder the data folder (drive and folder globals of the start-up).
inline void data_folder_set(const std::filesystem::path& folder) {
    std::string s = folder.string();
    if (s.back() != '\\') s += '\\';
    std::snprintf(data_drive, sizeof data_drive, "%s", s.substr(0, 2).c_str());
    std::snprintf(data_dir, sizeof data_dir, "%s", s.substr(2).c_str());
}
