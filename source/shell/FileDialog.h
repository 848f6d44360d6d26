// The one file-dialog helper: every open and save dialog of the program goes through
// file_open_dialog or file_save_dialog, which pick the filter, the default extension, the
// starting folder and, for the types with a preview, the header preview template.
#pragma once
#include <windows.h>

#include <commdlg.h>

#include <cstdint>

// Size of the path and title buffers of the dialogs.
constexpr int32_t FILE_BUFFER_SIZE = 260;

// Results of file_open_dialog.
enum : int { FILE_OPEN_CANCELLED = 1, FILE_OPEN_CHOSEN = 2, FILE_OPEN_MISSING = 3 };

// One file type of the dialogs.
struct FileType {
    const char* keyword;      // "PRJ" ...
    const char* description;  // filter text
    const char* pattern;      // "*.prj"
    const char* extension;    // default extension, no dot
    int preview;              // the open dialog shows the header preview
    int program_folder;       // starts in the program's folder, else in the project's
    int all_files;            // the filter offers "All Files (*.*)" too
};
constexpr int FILE_TYPE_COUNT = 16;
extern const FileType file_types[FILE_TYPE_COUNT];
// The type of a keyword, or null.
const FileType* file_type_find(const char* keyword);

// The open dialog for a type. An unknown keyword is ERROR "Invalid file extension: " (after
// the keyword lookup's own report) and shows no dialog. Returns FILE_OPEN_CANCELLED (also for
// an unknown keyword), FILE_OPEN_CHOSEN, or FILE_OPEN_MISSING after the box "Could not find
// file: %s". path and title are buffers of 260 characters.
int file_open_dialog(HWND owner, char* path, char* title, const char* keyword);
// The save dialog, with the overwrite prompt, for "PRJ", "TXT", "WPC" (proposes the project's
// own file when the project has a name), "LB0" .. "LB5" or "BMP" (the caller's path; the
// ZaroreDaz bitmap export, whose type is not offered by the open dialog). Another keyword is
// ERROR "Invalid file extension: " and gives 0. Nonzero when a name was chosen.
int file_save_dialog(HWND owner, char* path, char* title, const char* keyword);

// 1 when the file, a folder, or a match of a wildcard pattern exists, else 0.
int file_exists(const char* path);

// The system's dialogs, open (save 0) or save (save 1). Tests install their own, which fill
// lpstrFile and lpstrFileTitle as a user's choice would and return TRUE, or return FALSE for
// Cancel. Null restores the system's.
using FileDialogShow = BOOL (*)(OPENFILENAMEA* record, int save);
void file_dialog_set_platform(FileDialogShow show);
// The system's dialogs are asked in wide form and the chosen name taken into the system code
// page; a name it cannot hold is refused in a box that shows it as chosen, as a Cancel. Tests
// may stand in for the wide dialogs (filling lpstrFile as a user's typing would); null restores
// the system's.
using FileDialogWideShow = BOOL (*)(OPENFILENAMEW* record, int save);
void file_dialog_set_system(FileDialogWideShow show);
// Forgets the folder last used, where a new project's dialogs start (tests start clean).
void file_dialog_reset();

// Prepares the shared record of the open and save dialogs with its owner window.
void file_dialog_init(HWND owner);
