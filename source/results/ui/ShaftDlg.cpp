#include <windows.h>

#include "results/ui/ShaftDlg.h"

#include <string>
#include <vector>

#include "VORODID.h"
#include "shell/FileDialog.h"
#include "shell/Fillers.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "model/ModelList.h"
#include "results/ExportFile.h"
#include "results/Shaft.h"

namespace {

HFONT picture_font = nullptr;
std::vector<std::string> picture;

void picture_show(HWND d) {
    picture = shaft_picture_build(default_flow_units, default_units);
    std::string text;
    for (const std::string& line : picture) text += line + "\r\n";
    SetDlgItemTextA(d, IDC_SHAFT_PICTURE, text.c_str());
}

void units_fill(HWND d, int id, int category, int current) {
    units_combo_fill(GetDlgItem(d, id), category, units_names(category), units_name(category, current));
}

void end(HWND d, int result) {
    EndDialog(d, result);
    picture.clear();
    if (picture_font) DeleteObject(picture_font);
    picture_font = nullptr;
}

}  // namespace

INT_PTR CALLBACK ShaftReportDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            window_center_on_owner(d, GetParent(d));
            picture_font = CreateFontA(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier");
            SendDlgItemMessageA(d, IDC_SHAFT_PICTURE, WM_SETFONT, (WPARAM)picture_font, FALSE);
            SendDlgItemMessageA(d, IDC_SHAFT_HEADING, WM_SETFONT, (WPARAM)picture_font, FALSE);
            units_fill(d, IDC_SHAFT_FLOW_UNITS, UNITS_MASS_FLOW_RATE, default_flow_units);
            units_fill(d, IDC_SHAFT_PRESSURE_UNITS, UNITS_PRESSURE_DIFFERENCE, default_units);
            picture_show(d);
            // The picture is read, not selected.
            SetFocus(GetDlgItem(d, IDOK));
            return FALSE;
        case WM_HELP:
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDC_SHAFT_FLOW_UNITS:
                case IDC_SHAFT_PRESSURE_UNITS:
                    if (code == CBN_SELCHANGE) {
                        const int16_t at = (int16_t)SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0);
                        if (at >= 0) (id == IDC_SHAFT_FLOW_UNITS ? default_flow_units : default_units) = at;
                        picture_show(d);
                    }
                    return TRUE;
                case IDC_SHAFT_SAVE_AS: {
                    char path[MAX_PATH] = "", title[MAX_PATH] = "";
                    if (!file_save_dialog(d, path, title, "TXT")) return TRUE;
                    if (FILE* f = export_file_open(path)) shaft_report_save(f, picture, default_flow_units, default_units);
                    return TRUE;
                }
                case IDOK:
                case IDCANCEL:
                    end(d, id == IDOK);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}
