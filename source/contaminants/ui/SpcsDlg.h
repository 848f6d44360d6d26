// "Project Species" (the project's species with their summary) and "Species Properties".
#pragma once
#include <windows.h>

struct Species;

// Project Species over the owner: 1 when it ended.
int project_species_dialog(HWND owner);
// Fills the contaminant summary of Project Species.
void species_summary_show(HWND dialog);
INT_PTR CALLBACK ProjectSpeciesDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Initial parameter: a SpeciesPropertiesParam.
INT_PTR CALLBACK SpeciesPropertiesDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
struct SpeciesPropertiesParam {
    Species* species;
    Species** list;
};

// Makes Species Properties the dialog of species_new and species_edit.
void species_dialogs_install();
