// Model dialogs of the powerlaw (0..13) and two-way flow (18, 19) airflow elements, and the
// table-driven dialog that every airflow model dialog runs on.
#pragma once
#include <windows.h>

#include <cstdint>

#include "elements/FlowElement.h"

// Creation parameter of every model dialog.
struct AfeDialogParam {
    FlowElement* element;
    FlowElement** list;  // the name is checked against this list
};

// A numeric field: its edit, its units combo (0: shown unconverted), the offsets of its value
// (a float, or an int16_t when whole) and of its unit (-1: none) in the data block, and its
// limits in SI (-999: none) where it takes less than the table of bounds.
struct AfeField {
    int edit;
    int combo;
    int16_t category;
    int16_t offset;
    int16_t unit_offset;
    float minimum;
    float maximum;
    bool whole;
};

struct AfeDialogForm {
    int template_id;
    DWORD help;
    DLGPROC proc;
    uint8_t icon_small;  // icon codes of the two radio buttons; 0 when the dialog has none
    uint8_t icon_large;
    const AfeField* fields;
    int count;
};

// Runs the dialog modally on the element (its data the block to edit): 1 OK, 2 Cancel.
int afe_model_dialog_run(const AfeDialogForm* form, FlowElement* element, FlowElement** list, void* owner);
// The procedure behind every model dialog.
INT_PTR afe_model_dialog_proc(const AfeDialogForm* form, HWND dialog, UINT message, WPARAM wparam,
                              LPARAM lparam);

// The form's dialog run on an element (the edit handler of its type).
template <const AfeDialogForm* S>
int afe_form_run(FlowElement* element, FlowElement** list, void* owner) {
    return afe_model_dialog_run(S, element, list, owner);
}

// Defines the procedure of a form's dialog and the new and edit handlers of its type.
#define AFE_MODEL_DIALOG(Proc, form, name, type)                         \
    INT_PTR CALLBACK Proc(HWND d, UINT m, WPARAM w, LPARAM l) {          \
        return afe_model_dialog_proc(&form, d, m, w, l);                 \
    }                                                                    \
    int name##_new(FlowElement* e, FlowElement** list, void* owner) {    \
        return afe_model_new(e, list, owner, type, afe_form_run<&form>); \
    }                                                                    \
    int name##_edit(FlowElement* e, FlowElement** list, void* owner) {   \
        return afe_form_run<&form>(e, list, owner);                      \
    }

INT_PTR CALLBACK PlrOrificeDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrLeakDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrConnDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrQcnDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrFcnDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrTest1DlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrTest2DlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrCrackDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrStairDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrShaftDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrBdqDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK PlrBdfDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DorDoorDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DorPl2DlgProc(HWND, UINT, WPARAM, LPARAM);

// New handlers: 1 OK (type and data block set), 0 Cancel. Edit handlers: 1 OK, 2 Cancel.
int plr_orfc_new(FlowElement* element, FlowElement** list, void* owner);
int plr_orfc_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_leak_new(FlowElement* element, FlowElement** list, void* owner);
int plr_leak_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_conn_new(FlowElement* element, FlowElement** list, void* owner);
int plr_conn_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_qcn_new(FlowElement* element, FlowElement** list, void* owner);
int plr_qcn_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_fcn_new(FlowElement* element, FlowElement** list, void* owner);
int plr_fcn_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_test1_new(FlowElement* element, FlowElement** list, void* owner);
int plr_test1_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_test2_new(FlowElement* element, FlowElement** list, void* owner);
int plr_test2_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_crack_new(FlowElement* element, FlowElement** list, void* owner);
int plr_crack_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_stair_new(FlowElement* element, FlowElement** list, void* owner);
int plr_stair_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_shaft_new(FlowElement* element, FlowElement** list, void* owner);
int plr_shaft_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_bdq_new(FlowElement* element, FlowElement** list, void* owner);
int plr_bdq_edit(FlowElement* element, FlowElement** list, void* owner);
int plr_bdf_new(FlowElement* element, FlowElement** list, void* owner);
int plr_bdf_edit(FlowElement* element, FlowElement** list, void* owner);
int dor_door_new(FlowElement* element, FlowElement** list, void* owner);
int dor_door_edit(FlowElement* element, FlowElement** list, void* owner);
int dor_pl2_new(FlowElement* element, FlowElement** list, void* owner);
int dor_pl2_edit(FlowElement* element, FlowElement** list, void* owner);

// Puts the handlers of types 0..13, 18 and 19 into afe_new_handlers / afe_edit_handlers.
void plr_dialogs_install();
