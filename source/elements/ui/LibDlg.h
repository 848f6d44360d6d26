// The Data and Library Manager: the project's elements of one data type beside those of a
// library file of that type's kind, copied, compared, edited and saved.
#pragma once
#include <windows.h>

#include <cstdint>

struct Elmt;

// Launch parameters: the data type (1..11) and library_setup_flag (0 disables deleting
// project elements: the week schedule dialog runs the manager for day schedules so).
extern int32_t library_data_type;
extern int32_t library_setup_flag;
// The element left as the user's choice after the manager, or none. The manager replaces it
// only when it closes with one project element selected that was copied in from the library
// or made on the project side while it was open; a deleted element is never left here.
extern Elmt* library_pick;

// Stores the launch parameters (with library_unit_category, library_unit_index and
// library_pick) and sets library_setup_flag to 1. Every opener calls it and then runs dialog
// IDD_LIBRARY_MANAGER.
void library_manager_setup(int type, int unit_category, int unit_index, Elmt* element = nullptr);
// The modal manager over owner, as set up (through the runner when one is set). Returns
// library_pick.
Elmt* library_manager_dialog(HWND owner);
// library_manager_setup, then the modal manager over owner.
void library_manager_run(HWND owner, int type, int unit_category, int unit_index);
// Tests replace the modal dialog (none: DialogBoxParam on the template).
using LibraryManagerRunner = void (*)(HWND owner);
void library_manager_runner_set(LibraryManagerRunner runner);

// Whether e is none or still an entry of the list from first (the manager may have deleted it).
bool library_entry_kept(const Elmt* first, const Elmt* e);
// Clears a reference whose element is no longer in its list.
template <class T>
void library_reference_keep(T* first, T** ref) {
    if (!library_entry_kept(reinterpret_cast<const Elmt*>(first), reinterpret_cast<const Elmt*>(*ref)))
        *ref = nullptr;
}
INT_PTR CALLBACK LibraryManagerDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Path of the library file last read or saved for each kind; "" when none.
extern char library_last_paths[6][260];
// Forgets the remembered paths (program start).
void library_manager_reset();
