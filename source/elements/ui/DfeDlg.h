// The "Duct Flow Element Models" chooser and the setting-up of the duct element dialogs.
#pragma once
#include <windows.h>

// Ends with the chosen type 28..40, or -1 on Cancel.
INT_PTR CALLBACK DuctModelsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The duct chooser and the duct element sheet behind dfe_new and dfe_edit.
void duct_dialogs_install();
// The chooser opens on "Darcy-Colebrook" again.
void duct_dialogs_reset();
