// Header preview of the open dialog (template 250): the version and the description of the
// selected file, taken from its first two lines.
#pragma once
#include <windows.h>

#include <cstddef>

constexpr int FILE_PREVIEW_TEXT_SIZE = 256;

// The two preview texts of a file for a dialog whose default extension is `extension` (no
// dot). Both are empty when the file's extension differs (case ignored) or the file cannot be
// read. Line 1 is the version and line 2 the description, except:
// - ".prj": first word "VorodiD" gives "VorodiD <second word>"; "Quelmo" or "QPRV" (any case)
//   shows the lines as they are; any other first word is "VorodiD 1.0" with line 1 when line 2
//   begins with the number 5, else "Unknown PRJ format" with line 2;
// - ".wth" whose first word is not "WeatherFile": "WeatherFile VorodiD 1.0" with line 1;
// - an extension containing "lb" whose second word is not "VorodiD": "ZEFRIN 1.0 Library"
//   with line 1;
// - a NUL character in the two lines: "NUL character in line N" and no description.
void file_preview_texts(const char* path, const char* extension, char* version, char* description,
                        size_t size);

// Hook procedure of the explorer-style open dialog with template 250: empties both texts when
// the dialog starts and fills them each time the selection changes. Never changes the choice.
UINT_PTR CALLBACK FilePreviewHookProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
