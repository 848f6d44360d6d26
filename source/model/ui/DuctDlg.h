// The "Duct Segment Properties" sheet: the duct element, length, loss coefficients, flow
// direction and colour, filter and schedule of one segment record (the caller's copy).
#pragma once
#include <windows.h>

struct DuctSegment;

// Runs the sheet with its pages (callers pass 3) on the record. True for OK.
bool duct_segment_sheet(HWND parent, DuctSegment* duct, int pages);
// Makes duct_segment_sheet the sheet of the model's segments.
void duct_sheet_install();

INT_PTR CALLBACK DuctElementPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK DuctSegmentPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK DuctFilterSchedulePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
