// The Data and Library Manager: the project's elements of one data type beside those of a
// library file of that type's kind, copied, compared, edited and saved.
#pragma once
#include <windows.h>

#include <cstdint>

// Launch parameters: the data type (1..11) and library_setup_flag (0 disables deleting
// project elements: the week schedule dialog runs the manager for day schedules so).
extern int32_t library_data_type;
extern int32_t library_setup_flag;

// Stores the launch parameters (with library_unit_category and library_unit_index) and sets
// library_setup_flag to 1. Every opener calls it and then runs dialog IDD_LIBRARY_MANAGER.
void library_manager_setup(int type, int unit_category, int unit_index);
// library_manager_setup, then the modal manager over owner.
void library_manager_run(HWND owner, int type, int unit_category, int unit_index);
INT_PTR CALLBACK LibraryManagerDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Path of the library file last read or saved for each kind; "" when none.
extern char library_last_paths[6][260];
// Forgets the remembered paths (program start).
void library_manager_reset();
