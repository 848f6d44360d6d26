// Steps that bring older library files to a form the library reader takes.
#pragma once

// A library of kind 1..4 without a header line to 2.0; a contaminant library 2.0 to 2.1; a
// contaminant library 2.1 to the current form. path (LIBRARY_PATH_SIZE) becomes
// library_backup_path on success. 0 done, 1 failed (reported).
int library_convert_10_20(char* path, int kind);
int library_convert_20_21(char* path, int kind);
int library_convert_21_22(char* path, int kind);
// Puts the three steps into library_convert_steps.
void library_convert_install();
