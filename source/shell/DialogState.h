// A dialog procedure whose state lives in the dialog's user data from WM_INITDIALOG to
// WM_DESTROY. W describes the dialog:
//   using State = ...;
//   static State* make(LPARAM param);          // the state of a new dialog
//   static void init(HWND dialog, State* s);   // fills the controls
//   static void end(State* s);                 // releases what the state holds (deleted after);
//                                              // DialogDefaults gives one that does nothing
//   static INT_PTR command(HWND dialog, State* s, int id, int code);
//   static constexpr DWORD help = topic;       // answered on the help request
#pragma once
#include <windows.h>

#include "shell/Shell.h"
#include "shell/Startup.h"

struct DialogDefaults {
    template <class S>
    static void end(S*) {}
};

template <class W>
INT_PTR dialog_with_state(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    using State = typename W::State;
    auto* s = reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            s = W::make(lparam);
            SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
            W::init(dialog, s);
            return TRUE;
        case WM_DESTROY:
            if (s) {
                W::end(s);
                delete s;
            }
            SetWindowLongPtrA(dialog, DWLP_USER, 0);
            return FALSE;
        case WM_HELP:
            html_help(dialog, help_path, 0x000F /* HH_HELP_CONTEXT */, W::help);
            return TRUE;
        case WM_COMMAND:
            return s ? W::command(dialog, s, LOWORD(wparam), HIWORD(wparam)) : FALSE;
    }
    return FALSE;
}
