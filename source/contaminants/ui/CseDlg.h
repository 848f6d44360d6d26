// Source/sink element dialogs: "Source/Sink Element Models" (the chooser), the model dialogs of
// kinds 0..10 and "Super Source/Sink Element".
#pragma once
#include <windows.h>

struct SourceSinkElement;

// Initial parameter of the model and super element dialogs.
struct CseDialogParam {
    SourceSinkElement* element;  // scratch element
    SourceSinkElement** list;    // head of its side's list (name check)
};

INT_PTR CALLBACK CseModelsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The model dialogs share one procedure; the kind comes from the template.
INT_PTR CALLBACK CseModelDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK CseSupDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Model name of a kind as the super element's lists show it ("" for kinds without one).
const char* cse_model_text(int kind);
// Sub-Elements list (2252): one "%16s  " name and model line per part; selects `select`.
void cse_parts_list_fill(HWND dialog, const SourceSinkElement* element, int select);
// Available list: the non-super elements in list order, `name` selected (else the first).
// Returns the number of elements of the list, super elements included.
int cse_available_list_fill(HWND list, SourceSinkElement* first, const char* name);

// Makes these dialogs those of cse_new and cse_edit.
void cse_dialogs_install();
// Forgets the species each model dialog chose last (program start).
void cse_dialogs_reset();
