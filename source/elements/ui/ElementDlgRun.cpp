#include <windows.h>

#include "elements/ui/ElementDlgRun.h"

#include <cstdio>

#include "shell/Shell.h"
#include "shell/Wutils.h"

namespace {

HINSTANCE instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }

const char* const RESULT_PROP = "VorodidDialogResult";
const char* const ENDED_PROP = "VorodidDialogEnded";
ElementDialogRunner dialog_runner = nullptr;
ElementSheetRunner sheet_runner = nullptr;

}  // namespace

INT_PTR element_dialog_box(int template_id, HWND owner, DLGPROC proc, LPARAM param) {
    if (dialog_runner) return dialog_runner(template_id, owner, proc, param);
    return DialogBoxParamA(instance(), MAKEINTRESOURCEA(template_id), owner, proc, param);
}

void element_dialog_end(HWND dialog, INT_PTR result) {
    SetPropA(dialog, ENDED_PROP, reinterpret_cast<HANDLE>(1));
    SetPropA(dialog, RESULT_PROP, reinterpret_cast<HANDLE>(result));
    EndDialog(dialog, result);
}

int element_dialog_name_take(HWND dialog, int id, Elmt* first, const char* old_name, char* name) {
    if (!dialog_fields_settle(dialog)) return 0;
    char typed[64] = "";
    GetDlgItemTextA(dialog, id, typed, sizeof typed);
    if (elmt_check_new_name(first, typed, old_name)) {
        SetDlgItemTextA(dialog, id, old_name);
        return 0;
    }
    std::snprintf(name, ELMT_NAME_SIZE, "%s", typed);
    return 1;
}

void element_dialog_names_show(HWND dialog, int name_id, int desc_id, const char* name, const char* description,
                               char* old_name) {
    SendDlgItemMessageA(dialog, name_id, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SetDlgItemTextA(dialog, name_id, name);
    std::snprintf(old_name, ELMT_NAME_SIZE, "%s", name);
    SendDlgItemMessageA(dialog, desc_id, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
    SetDlgItemTextA(dialog, desc_id, description);
}

INT_PTR element_dialog_result(HWND dialog) {
    if (!GetPropA(dialog, ENDED_PROP)) return -2;
    return reinterpret_cast<INT_PTR>(GetPropA(dialog, RESULT_PROP));
}

INT_PTR element_property_sheet(PROPSHEETHEADERA* header) {
    if (sheet_runner) return sheet_runner(header);
    return property_sheet_run(header);
}

void element_dialog_runners_set(ElementDialogRunner dialog, ElementSheetRunner sheet) {
    dialog_runner = dialog;
    sheet_runner = sheet;
}
