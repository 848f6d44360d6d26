// The "Airflow Element Models" chooser, the "Super Airflow Element" dialog and the setting-up
// of every element dialog (the way they run is in elements/ui/ElementDlgRun.h).
#pragma once
#include <windows.h>

#include <prsht.h>

#include "core/OList.h"
#include "elements/FlowElement.h"
#include "elements/ui/ElementDlgRun.h"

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

// Installs every element dialog: the chooser and super element hooks, the model handlers
// of the airflow types, the fan and spline handlers, the duct chooser and sheet.
void element_dialogs_install();
// Back to program start: the remembered choices and the super element's elevation.
void element_dialogs_reset();
