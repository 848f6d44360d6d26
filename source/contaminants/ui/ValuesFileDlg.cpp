#include <windows.h>

#include "contaminants/ui/ValuesFileDlg.h"

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "core/Error.h"
#include "elements/ui/ElementDlgRun.h"
#include "model/ModelFlags.h"
#include "model/RunControl.h"
#include "model/ValuesFile.h"
#include "shell/EditRules.h"
#include "shell/FileDialog.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"
#include "core/Utils.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;

// The dialog's own path and header, per kind; one dialog of each kind is open at a time.
struct ValuesFileChoice {
    const char* kind;
    char* project_path;
    ValuesFileInfo* project_info;
    char path[PROJECT_PATH_SIZE];
    ValuesFileInfo info;
};
ValuesFileChoice choices[2] = {{"CVF", cvf_file, &cvf_info, "", {0, nullptr, "", 1, 1}},
                               {"DVF", dvf_file, &dvf_info, "", {0, nullptr, "", 1, 1}}};

void show(HWND dialog, ValuesFileChoice& c) { values_file_info_show(dialog, c.path, c.kind, &c.info); }

INT_PTR values_dialog(ValuesFileChoice& c, HWND dialog, UINT message, WPARAM wparam) {
    switch (message) {
        case WM_INITDIALOG:
            window_place_beside_cursor(dialog);
            std::snprintf(c.path, sizeof c.path, "%s", std::strcmp(c.project_path, "null") == 0 ? "" : c.project_path);
            show(dialog, c);
            return TRUE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, 1702);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case IDC_VF_BROWSE: {
                    if (c.path[0])
                        ERR_REPORT(SEV_WARNING, "Replacing the existing file may\n require fixing some control nodes");
                    char chosen[FILE_BUFFER_SIZE], title[FILE_BUFFER_SIZE] = "";
                    std::snprintf(chosen, sizeof chosen, "%s", c.path);
                    if (file_open_dialog(dialog, chosen, title, c.kind) == FILE_OPEN_CHOSEN) {
                        std::snprintf(c.path, sizeof c.path, "%s", chosen);
                        show(dialog, c);
                    }
                    return TRUE;
                }
                case IDC_VF_CLEAR:
                    if (c.path[0])
                        ERR_REPORT(SEV_WARNING, "Clearing the existing file may\n require fixing some control nodes");
                    c.path[0] = '\0';
                    show(dialog, c);
                    return TRUE;
                case IDOK: {
                    const bool none = !path_named(c.path);
                    // A name the project file could not give back as it was is refused.
                    if (!none && !values_file_name_valid(c.path, PROJECT_PATH_SIZE)) {
                        ERR_REPORT(SEV_ERROR, "Invalid values file name: ", c.path);
                        return TRUE;
                    }
                    std::snprintf(c.project_path, PROJECT_PATH_SIZE, "%s", none ? "null" : c.path);
                    values_file_read(c.project_path, c.kind, c.project_info, none ? 0 : 2);
                    values_file_info_clear(&c.info);
                    project_modified = 1;
                    element_dialog_end(dialog, 1);
                    return TRUE;
                }
                case IDCANCEL:
                    values_file_info_clear(&c.info);
                    element_dialog_end(dialog, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace

void values_file_info_show(HWND dialog, char* path, const char* kind, ValuesFileInfo* info) {
    if (!path[0]) {
        values_file_info_clear(info);
        SetDlgItemTextA(dialog, IDC_VF_PATH, "");
        SetDlgItemTextA(dialog, IDC_VF_FIRST, "");
        SetDlgItemTextA(dialog, IDC_VF_LAST, "");
        SetDlgItemTextA(dialog, IDC_VF_DESCRIPTION, "");
        return;
    }
    values_file_read(path, kind, info, 1);
    SetDlgItemTextA(dialog, IDC_VF_PATH, path);
    SetDlgItemTextA(dialog, IDC_VF_FIRST, edit_date_text(info->start_day));
    SetDlgItemTextA(dialog, IDC_VF_LAST, edit_date_text(info->end_day));
    SetDlgItemTextA(dialog, IDC_VF_DESCRIPTION, info->description);
}

INT_PTR CALLBACK CvfFileDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    return values_dialog(choices[0], dialog, message, wparam);
}
INT_PTR CALLBACK DvfFileDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    return values_dialog(choices[1], dialog, message, wparam);
}

int values_file_dialog(HWND owner, int discrete) {
    const INT_PTR r = discrete ? element_dialog_box(IDD_SELECT_DVF, owner, DvfFileDlgProc, 0)
                               : element_dialog_box(IDD_SELECT_CVF, owner, CvfFileDlgProc, 0);
    return r == 1 ? 1 : 0;
}
