// The "Duct Airflow Element Properties" sheet: the model page of the element's type and the
// page "Shape, Size and Leakage".
#pragma once
#include <windows.h>

#include "elements/FlowElement.h"

// Runs the sheet modally on a working element (types 28..40), checking a new name against
// `list`. Nonzero when it closed with OK, 0 when cancelled; ERROR "Invalid duct element type "
// and 0 for another type.
int duct_element_sheet(void* owner, FlowElement* element, FlowElement** list);

INT_PTR CALLBACK DuctDwcPageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctOrificePageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctFcnPageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctQcnPageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctFanPageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctCmfPageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctCvfPageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctBdqPageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctBdfPageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctSplinePageProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DuctShapePageProc(HWND, UINT, WPARAM, LPARAM);
