// The dialogs of the deletion by region, box and coordinates.
#pragma once
#include <windows.h>

#include <cstdint>

// Dialog 295 "Delete by ZaroreDaz Coordinates": OK stores the ordered rectangle (1), Cancel 0.
INT_PTR CALLBACK DeleteByCoordsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Dialog 296 "Multiple Icon Deletion Options": OK stores the eleven choices (1), Cancel 0.
// deletion_levels must hold level_count entries while it is open.
INT_PTR CALLBACK IconDeletionOptionsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// One line "%3d %15s" per level from the highest; selects the line at `position` (0 when out
// of range) and reports the selection change to the dialog.
void deletion_levels_fill(HWND dialog, HWND list, int32_t list_id, int32_t position);
