// Finds a top-level window of this thread by its caption. Test programs run side by side on one
// display, so a search over every window may find another program's dialog of the same name.
#pragma once
#include <windows.h>

#include <cstring>

inline HWND own_window(const char* caption) {
    struct Search {
        const char* caption;
        HWND found;
    } search{caption, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            char text[256] = "";
            GetWindowTextA(w, text, sizeof text);
            if (std::strcmp(text, s->caption) != 0) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
