// The "Simple Air Handling System Properties" sheet (the system, its two zones, its
// recirculation and outdoor-air paths) and the "Return/Supply Point Properties" sheet (one
// supply or return point's path).
#pragma once
#include <windows.h>

struct SimpleAhs;
struct Zone;
struct FlowPath;

// True for OK. The records are the caller's copies.
bool ahs_property_sheet(HWND parent, SimpleAhs* ahs, SimpleAhs* list, Zone* return_zone, Zone* supply_zone,
                        FlowPath* recirc, FlowPath* outdoor);
bool ahs_terminal_property_sheet(HWND parent, FlowPath* path, int code);
// Makes both sheets those of the model's systems and points.
void ahs_sheets_install();

INT_PTR CALLBACK AhsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK AhsSupplyPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK AhsReturnPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK AhsFiltersPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK AhsPointPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK AhsPointFilterPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
