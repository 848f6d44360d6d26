#include <windows.h>

#include "shell/ProjDlg.h"

#include <commdlg.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VORODID.h"
#include "core/CodePage.h"
#include "core/Error.h"
#include "core/Reader.h"
#include "core/Utils.h"

namespace {

constexpr int LINE_SIZE = 512;

void text_set(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text); }

// Word n (0 first) of a line split at blanks, commas and tabs; "" when there are fewer.
void word_of(const char* line, int n, char* out, size_t size) {
    out[0] = '\0';
    const char* p = line;
    for (int i = 0;; ++i) {
        size_t len;
        p = line_word(p, false, &len);
        if (!len) return;
        if (i == n) {
            std::snprintf(out, size, "%.*s", (int)len, p);
            return;
        }
        p += len;
    }
}

// Reads a line without its line end (at most LINE_SIZE - 1 characters, the rest left for the
// next read); "" at the end of the file. *number is the file's line being read; *nul_line gets
// it when a NUL character stands in what was read.
void line_read(FILE* f, char* line, int64_t* number, int64_t* nul_line) {
    int n = 0;
    for (int c; n < LINE_SIZE - 1 && (c = std::fgetc(f)) != EOF;) {
        line[n++] = (char)c;
        if (c == '\n') break;
    }
    if (!*nul_line && text_nul_line(line, (size_t)n)) *nul_line = *number;
    if (n > 0 && line[n - 1] == '\n') ++*number;
    line[n] = '\0';
    line[std::strcspn(line, "\r\n")] = '\0';
}

bool contains_nocase(const char* text, const char* part) {
    for (; *text; ++text) {
        size_t i = 0;
        while (part[i] && std::tolower((unsigned char)text[i]) == std::tolower((unsigned char)part[i])) ++i;
        if (!part[i]) return true;
    }
    return false;
}

// A line whose first token is the whole number 5 (version 1.0 project files).
bool begins_with_five(const char* line) {
    char* end = nullptr;
    const long n = std::strtol(line, &end, 10);
    return end != line && n == 5;
}

}  // namespace

void file_preview_texts(const char* path, const char* extension, char* version, char* description,
                        size_t size) {
    version[0] = description[0] = '\0';
    if (!path || !extension) return;
    char ext[FILE_PREVIEW_TEXT_SIZE];
    PathSplit(path, nullptr, 0, nullptr, 0, nullptr, 0, ext, sizeof ext);
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, ".%s", extension);
    if (!str_equal_nocase(ext, wanted)) return;

    FILE* f = std::fopen(path, "r");
    if (!f) return;
    char line1[LINE_SIZE], line2[LINE_SIZE];
    int64_t number = 1, nul_line = 0;
    line_read(f, line1, &number, &nul_line);
    line_read(f, line2, &number, &nul_line);
    std::fclose(f);
    // A NUL character refuses the file, as every reader does: the preview says where it is.
    if (nul_line) {
        std::snprintf(version, size, "NUL character in line %lld", (long long)nul_line);
        return;
    }

    // A byte-order mark before the text is passed over, as the readers pass over it.
    const size_t mark = text_utf8_mark(line1);
    if (mark) std::memmove(line1, line1 + mark, std::strlen(line1 + mark) + 1);
    char first[LINE_SIZE], second[LINE_SIZE];
    word_of(line1, 0, first, sizeof first);
    word_of(line1, 1, second, sizeof second);

    text_set(version, size, line1);
    text_set(description, size, line2);
    if (str_equal_nocase(ext, ".prj")) {
        if (std::strcmp(first, "VorodiD") == 0) {
            std::snprintf(version, size, "%s %s", first, second);
        } else if (str_equal_nocase(first, "Quelmo") || str_equal_nocase(first, "QPRV")) {
            // Project files of the sibling programs: shown as they are.
        } else if (begins_with_five(line2)) {
            text_set(version, size, "VorodiD 1.0");
            text_set(description, size, line1);
        } else {
            text_set(version, size, "Unknown PRJ format");
        }
    } else if (str_equal_nocase(ext, ".wth")) {
        if (std::strcmp(first, "WeatherFile") != 0) {
            text_set(version, size, "WeatherFile VorodiD 1.0");
            text_set(description, size, line1);
        }
    } else if (contains_nocase(ext, "lb") && std::strcmp(second, "VorodiD") != 0) {
        text_set(version, size, "ZEFRIN 1.0 Library");
        text_set(description, size, line1);
    }
}

UINT_PTR CALLBACK FilePreviewHookProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            // The record's custom data is the type's extension (narrow, whichever form the record
            // has), valid while the dialog runs.
            auto* record = reinterpret_cast<OPENFILENAMEW*>(lparam);
            SetWindowLongPtrA(dialog, GWLP_USERDATA, record ? (LONG_PTR)record->lCustData : 0);
            SetDlgItemTextA(dialog, IDC_PREVIEW_VERSION, "");
            SetDlgItemTextA(dialog, IDC_PREVIEW_DESCRIPTION, "");
            return 0;
        }
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lparam);
            if (!header || header->code != CDN_SELCHANGE) return 0;
            // The dialog runs in wide form; a name the code page cannot hold shows no preview.
            wchar_t chosen[MAX_PATH] = L"";
            std::string path;
            if (SendMessageW(GetParent(dialog), CDM_GETFILEPATH, MAX_PATH,
                             reinterpret_cast<LPARAM>(chosen)) <= 0 ||
                !code_page_from_wide(chosen, &path))
                path.clear();
            const char* extension = reinterpret_cast<const char*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
            char version[FILE_PREVIEW_TEXT_SIZE], description[FILE_PREVIEW_TEXT_SIZE];
            file_preview_texts(path.c_str(), extension, version, description, sizeof version);
            SetDlgItemTextA(dialog, IDC_PREVIEW_VERSION, version);
            SetDlgItemTextA(dialog, IDC_PREVIEW_DESCRIPTION, description);
            return 0;
        }
    }
    return 0;
}
