#include <windows.h>

#include "model/ui/NoteDlg.h"

#include <cstring>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "shell/Wutils.h"
#include "model/ModelFlags.h"
#include "model/Notes.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD ANNOTATION_HELP_TOPIC = 113;

HINSTANCE instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }

}  // namespace

INT_PTR CALLBACK AnnotationDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* param = reinterpret_cast<AnnotationDlgParam*>(lparam);
            SetWindowLongPtrA(dialog, DWLP_USER, lparam);
            window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
            if (param && param->caption) SetWindowTextA(dialog, param->caption);
            SendDlgItemMessageA(dialog, IDC_ANNOTATION_TEXT, EM_LIMITTEXT, ANNOTATION_TEXT_SIZE - 2, 0);
            SetDlgItemTextA(dialog, IDC_ANNOTATION_TEXT, param && param->note ? param->note->text : "");
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case IDOK: {
                    auto* param = reinterpret_cast<AnnotationDlgParam*>(GetWindowLongPtrA(dialog, DWLP_USER));
                    if (param && param->note) {
                        char text[ANNOTATION_TEXT_SIZE] = "";
                        GetDlgItemTextA(dialog, IDC_ANNOTATION_TEXT, text, ANNOTATION_TEXT_SIZE - 1);
                        std::strcpy(param->note->text, text);
                    }
                    project_modified = 1;
                    EndDialog(dialog, 1);
                    return TRUE;
                }
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
            }
            return FALSE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, ANNOTATION_HELP_TOPIC);
            return TRUE;
    }
    return FALSE;
}

bool annotation_dialog(void* parent, Annotation* note, const char* caption) {
    AnnotationDlgParam param{note, caption};
    if (floating_status_hide_hook) floating_status_hide_hook();
    const INT_PTR result =
        DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_ANNOTATION), static_cast<HWND>(parent),
                        AnnotationDlgProc, reinterpret_cast<LPARAM>(&param));
    if (floating_status_resume_hook) floating_status_resume_hook();
    return result == 1;
}

void note_dialog_install() { annotation_dialog_hook = annotation_dialog; }
