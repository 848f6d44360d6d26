// How every element dialog runs: modally through one entry that tests can replace, with its
// result kept on the window, and the name and description edits they share.
#pragma once
#include <windows.h>

#include <prsht.h>

#include "core/OList.h"

// Every element dialog runs modally through these, so that tests can run them in-process
// without showing them. element_dialog_box answers what element_dialog_end gave.
INT_PTR element_dialog_box(int template_id, HWND owner, DLGPROC proc, LPARAM param);
void element_dialog_end(HWND dialog, INT_PTR result);
// The duct element sheet: nonzero after OK.
INT_PTR element_property_sheet(PROPSHEETHEADERA* header);
using ElementDialogRunner = INT_PTR (*)(int template_id, HWND owner, DLGPROC proc, LPARAM param);
using ElementSheetRunner = INT_PTR (*)(PROPSHEETHEADERA* header);
// Null puts back DialogBoxParamA / PropertySheetA.
void element_dialog_runners_set(ElementDialogRunner dialog, ElementSheetRunner sheet);
// OK's name check of an element dialog: the dialog's fields are settled first (a refused field
// keeps the focus and 0 is returned, the name unread), then the name of edit `id` is tested
// against the list from `first` (the old name is always accepted). Accepted: copied into `name`
// (16 bytes), 1. Refused: the edit shows the old name again, 0.
int element_dialog_name_take(HWND dialog, int id, Elmt* first, const char* old_name, char* name);
// The name and description edits of an element dialog: limited to 15 and 70 characters and
// filled; the name is kept in old_name (16 bytes) for element_dialog_name_take.
void element_dialog_names_show(HWND dialog, int name_id, int desc_id, const char* name, const char* description,
                               char* old_name);
// The result a dialog ended with (for runners), or -2 while it has not ended.
INT_PTR element_dialog_result(HWND dialog);
