// Model dialogs of the quadratic airflow elements (types 14..17).
#pragma once
#include <windows.h>

#include "elements/FlowElement.h"

INT_PTR CALLBACK QfrQabDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK QfrFabDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK QfrCrackDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK QfrTest2DlgProc(HWND, UINT, WPARAM, LPARAM);

// New handlers: 1 OK (type and data block set), 0 Cancel. Edit handlers: 1 OK, 2 Cancel.
int qfr_qab_new(FlowElement* element, FlowElement** list, void* owner);
int qfr_qab_edit(FlowElement* element, FlowElement** list, void* owner);
int qfr_fab_new(FlowElement* element, FlowElement** list, void* owner);
int qfr_fab_edit(FlowElement* element, FlowElement** list, void* owner);
int qfr_crack_new(FlowElement* element, FlowElement** list, void* owner);
int qfr_crack_edit(FlowElement* element, FlowElement** list, void* owner);
int qfr_test2_new(FlowElement* element, FlowElement** list, void* owner);
int qfr_test2_edit(FlowElement* element, FlowElement** list, void* owner);

// Puts the handlers of types 14..17 into afe_new_handlers / afe_edit_handlers.
void qfr_dialogs_install();
