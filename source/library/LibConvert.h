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

// The conversions of one library read. While a scope lasts, the steps write a scratch file and
// working copy of the read's own, beside PROJECT.TMP and LIBRARY.BKP of the data folder and
// named with the process's number (PROJECT-<process>-<n>.TMP, LIBRARY-<process>-<n>.BKP), so
// that reads converting at the same moment never share a file; path then names that working
// copy. Both go when the scope ends. Without a scope the steps write PROJECT.TMP and LIBRARY.BKP.
struct LibraryConvertScope {
    LibraryConvertScope();
    ~LibraryConvertScope();
    LibraryConvertScope(const LibraryConvertScope&) = delete;
    LibraryConvertScope& operator=(const LibraryConvertScope&) = delete;
};
// A library read whole from the working copy of its scope (path names it): the copy becomes
// LIBRARY.BKP at once (never over a link, a FIFO or a folder: a WARNING then) and path
// becomes library_backup_path, as the manager knows a converted library. Else nothing.
void library_convert_keep(char* path);
