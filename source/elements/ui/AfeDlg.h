// The "Airflow Element Models" chooser, the "Super Airflow Element" dialog and the setting-up
// of every element dialog.
#pragma once
#include <windows.h>

#include <prsht.h>

#include "core/OList.h"
#include "elements/FlowElement.h"

// Chooser; the creation parameter is the element whose type to check, or null. Ends with
// 2000 + type, or 2 on Cancel.
INT_PTR CALLBACK AfeModelsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Super element dialog; the creation parameter is an AfeDialogParam whose element's data is
// the SuperAfeHead of scratch nodes. Ends with 1 on OK, 2 on Cancel.
INT_PTR CALLBACK SuperAfeDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Fills the combo with the names of the list's elements of types 0..26 in list order and
// selects `name` (else the first). Returns the number of elements of every type.
int afe_combo_fill(HWND combo, FlowElement* first, const char* name);
// "Type" and "Formula" texts of the element; both empty for none.
void afe_type_texts_show(HWND dialog, const FlowElement* element);
// One line per sub-element: elevation, schedulable, filtered, name.
void super_afe_list_fill(HWND dialog, const SuperAfeHead* head);

// Makes every path that uses the element show its icon, on every level, and redraws its
// visible cells of the current level.
void afe_icon_refresh(FlowElement* element);

// Relative elevation the super element dialog shows next (kept between uses), m.
extern float super_afe_rel_elev;

// Every element dialog runs modally through these, so that tests can run them in-process
// without showing them. element_dialog_box answers what element_dialog_end gave.
INT_PTR element_dialog_box(int template_id, HWND owner, DLGPROC proc, LPARAM param);
void element_dialog_end(HWND dialog, INT_PTR result);
// The duct element sheet: nonzero after OK.
INT_PTR element_property_sheet(PROPSHEETHEADERA* header);
using ElementDialogRunner = INT_PTR (*)(int template_id, HWND owner, DLGPROC proc, LPARAM param);
using ElementSheetRunner = INT_PTR (*)(PROPSHEETHEADERA* header);
// Null puts back DialogBoxParamA / PropertySheetA.
void element_dialog_runners_set(ElementDialogRunner dialog, ElementSheetRunner sheet);
// OK's name check of an element dialog: the focus moves to the dialog (so that the field being
// typed in is read first), the name of edit `id` is tested against the list from `first` (the old
// name is always accepted). Accepted: copied into `name` (16 bytes), 1. Refused: the edit shows
// the old name again, 0.
int element_dialog_name_take(HWND dialog, int id, Elmt* first, const char* old_name, char* name);
// The name and description edits of an element dialog: limited to 15 and 70 characters and
// filled; the name is kept in old_name (16 bytes) for element_dialog_name_take.
void element_dialog_names_show(HWND dialog, int name_id, int desc_id, const char* name, const char* description,
                               char* old_name);
// The result a dialog ended with (for runners), or -2 while it has not ended.
INT_PTR element_dialog_result(HWND dialog);

// Installs every element dialog: the chooser and super element hooks, the model handlers
// of the airflow types, the fan and spline handlers, the duct chooser and sheet.
void element_dialogs_install();
// Back to program start: the remembered choices and the super element's elevation.
void element_dialogs_reset();
