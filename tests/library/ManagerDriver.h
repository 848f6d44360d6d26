// Drives the Data and Library Manager in-process: its real template and procedure created
// modeless, commands sent, controls read back.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "VORODID.h"
#include "elements/ui/LibDlg.h"

// Answers of the file dialogs, in order: a path, or "" for Cancel.
inline std::deque<std::string>& file_answers() {
    static std::deque<std::string> answers;
    return answers;
}
inline int file_dialogs_shown = 0;

// The file dialogs' stand-in (file_dialog_set_platform): the next answer, none when they are out.
inline BOOL scripted_file_dialog(OPENFILENAMEA* record, int) {
    file_dialogs_shown++;
    if (file_answers().empty()) return FALSE;
    const std::string path = file_answers().front();
    file_answers().pop_front();
    if (path.empty()) return FALSE;
    std::snprintf(record->lpstrFile, record->nMaxFile, "%s", path.c_str());
    if (record->lpstrFileTitle) record->lpstrFileTitle[0] = '\0';
    return TRUE;
}

struct ManagerDriver {
    HWND dialog = nullptr;

    void open(int type, int category = 1, int unit = 0) {
        library_manager_setup(type, category, unit);
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LIBRARY_MANAGER), nullptr,
                                    LibraryManagerDlgProc, 0);
        ASSERT_TRUE(dialog);
    }
    std::string text(int id) {
        char t[512] = "";
        GetDlgItemTextA(dialog, id, t, sizeof t);
        return t;
    }
    std::string caption() {
        char t[256] = "";
        GetWindowTextA(dialog, t, sizeof t);
        return t;
    }
    std::vector<std::string> names(int list) {
        std::vector<std::string> out;
        const int n = (int)SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            char t[64] = "";
            SendDlgItemMessageA(dialog, list, LB_GETTEXT, i, (LPARAM)t);
            out.push_back(t);
        }
        return out;
    }
    void click(int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    bool enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
};
