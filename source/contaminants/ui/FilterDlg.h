// Filter elements and filters: "Filter Element Models", "Filter Element", "Super Filter
// Element", the three model data dialogs and "Filter Properties"; "Kinetic Reaction Data".
#pragma once
#include <windows.h>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"

// Initial parameter of the element dialogs: the scratch record, the address of its list head
// and the first species of the same side.
struct FilterDialogParam {
    FilterElement* element;
    FilterElement** list;
    Species* species;
};

INT_PTR CALLBACK FilterElementModelsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK FilterElementDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK SuperFilterElementDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Filter Properties on a Filter record (edited in place): 1 OK, 2 Cancel.
INT_PTR CALLBACK FilterPropertiesDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Lists the elements of models 0..2 in list order and selects the one named (the first when
// none is). Returns the number of elements listed.
int filter_element_list_fill(HWND list, FilterElement* first, const char* name);

// Model data dialogs (FilterDataDlg.cpp); each ends with 1 when its data are accepted.
struct FilterEfficiencyWork;
struct FilterParticleWork;
struct FilterGaseousWork;
struct FilterEfficiencyParam {
    FilterEfficiencyWork* work;
    Species* species;
};
struct FilterGaseousParam {
    FilterGaseousWork* work;
    Species* species;
};
INT_PTR CALLBACK ConstantEfficiencyDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ParticleFilterDataDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK GaseousFilterDataDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs the data dialog of the element's model on a working copy of its data; on 1 the element
// gets new data from the side's pool. Returns the dialog's result.
int filter_element_data_edit(HWND owner, FilterElement* element, Species* species);

// Kinetic Reaction Data (KineticDlg.cpp); initial parameter: KineticDialogParam.
struct KineticDialogParam {
    KineticReaction* reaction;
    KineticReaction** list;
    Species* species;
};
INT_PTR CALLBACK KineticReactionDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The dialog on the scratch reaction: 1 OK, 2 Cancel.
int kinetic_dialog_run(KineticReaction* scratch, KineticReaction** list, void* owner);

// Installs the hooks of filter elements, filters and kinetic reactions.
void filter_dialogs_install();
