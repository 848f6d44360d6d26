#include <windows.h>

#include "elements/ui/DfeDlg.h"

#include "VORODID.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "shell/Wutils.h"
#include "elements/ui/ElementDlgRun.h"
#include "elements/ui/DctAeDlg.h"
#include "elements/FlowElement.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD DUCT_CHOOSER_HELP = 1312;
constexpr int FIRST = AFE_CHOICE_BASE + FE_DCT_DWC, LAST = AFE_CHOICE_BASE + FE_DCT_PSQ;

// Type chosen last in this run of the program.
int duct_choice = FE_DCT_DWC;

int duct_models_run(void* owner) {
    return (int)element_dialog_box(IDD_DUCT_MODELS, static_cast<HWND>(owner), DuctModelsDlgProc, 0);
}

}  // namespace

INT_PTR CALLBACK DuctModelsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
            CheckRadioButton(dialog, FIRST, LAST, AFE_CHOICE_BASE + duct_choice);
            return TRUE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, DUCT_CHOOSER_HELP);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK) {
                for (int id = FIRST; id <= LAST; ++id)
                    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) {
                        duct_choice = id - AFE_CHOICE_BASE;
                        element_dialog_end(dialog, duct_choice);
                        return TRUE;
                    }
                return TRUE;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                element_dialog_end(dialog, -1);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

void duct_dialogs_install() {
    duct_models_hook = duct_models_run;
    duct_element_sheet_hook = duct_element_sheet;
}

void duct_dialogs_reset() { duct_choice = FE_DCT_DWC; }
