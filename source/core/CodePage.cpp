// Wide names into the system code page without look-alike letters.
#include "core/CodePage.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// Only the text and process functions of the system (windef.h first); this is no window code.
#include <windef.h>

#include <winbase.h>

#include <winnls.h>
// After winbase.h, whose types it uses.
#include <shellapi.h>

#include <direct.h>

#include <cstdio>

#include "core/MsgBox.h"
#endif

std::string code_page_refusal_text(const std::string& shown, const std::string& part, bool file) {
    return "Cannot use \"" + shown + "\": the system's code page cannot hold the " +
           (file ? "file name \"" : "folder name \"") + part + "\". " +
           (file ? "Choose a file name the system's code page holds."
                 : "Choose a folder whose name the system's code page holds.");
}

std::vector<std::string> code_page_program_arguments(int argc, char** argv, std::string* refused) {
    std::vector<std::string> args;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    for (const std::wstring& wide : code_page_arguments()) {
        std::string narrow;
        if (!code_page_from_wide(wide, &narrow)) {
            narrow = code_page_shown(wide);
            *refused = code_page_refusal(wide, true, false);
        }
        args.push_back(narrow);
    }
#else
    for (int i = 1; i < argc; i++) args.push_back(argv[i]);
#endif
    return args;
}

#ifdef _WIN32

bool code_page_from_wide(const std::wstring& wide, std::string* out) {
    out->clear();
    if (wide.empty()) return true;
    if (wide.find(L'\0') != std::wstring::npos) return false;
    // A UTF-8 code page takes neither the flag nor the question whether a letter was replaced.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL replaced = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, flags, wide.data(), (int)wide.size(), nullptr, 0, nullptr,
                                      utf8 ? nullptr : &replaced);
    if (n <= 0 || replaced) return false;
    std::string narrow((size_t)n, '\0');
    if (WideCharToMultiByte(CP_ACP, flags, wide.data(), (int)wide.size(), &narrow[0], n, nullptr,
                            utf8 ? nullptr : &replaced) != n ||
        replaced)
        return false;
    // What the system makes of the narrow name must be the name given, letter for letter.
    if (narrow.find('\0') != std::string::npos || code_page_to_wide(narrow) != wide) return false;
    *out = narrow;
    return true;
}

std::wstring code_page_to_wide(const std::string& name, bool strict) {
    if (name.empty()) return L"";
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    const int n = MultiByteToWideChar(CP_ACP, flags, name.data(), (int)name.size(), nullptr, 0);
    if (n <= 0) return L"";
    std::wstring wide((size_t)n, L'\0');
    if (MultiByteToWideChar(CP_ACP, flags, name.data(), (int)name.size(), &wide[0], n) != n) return L"";
    return wide;
}

std::string code_page_utf8(const std::wstring& wide) {
    if (wide.empty()) return "";
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return "";
    std::string text((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), &text[0], n, nullptr, nullptr);
    return text;
}

std::string code_page_shown(const std::wstring& wide) {
    std::string shown;
    for (size_t i = 0; i < wide.size(); i++) {
        // A pair of surrogates is one letter.
        size_t length = 1;
        if (wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] < 0xE000)
            length = 2;
        const std::wstring letter = wide.substr(i, length);
        std::string narrow;
        if (code_page_from_wide(letter, &narrow)) {
            shown += narrow;
        } else {
            const unsigned long code =
                length == 2 ? 0x10000ul + (((unsigned long)letter[0] - 0xD800) << 10) + (letter[1] - 0xDC00)
                            : (unsigned long)letter[0];
            char text[16];
            std::snprintf(text, sizeof text, "<U+%04lX>", code);
            shown += text;
        }
        i += length - 1;
    }
    return shown;
}

std::string code_page_refusal(const std::wstring& wide, bool file, bool utf8) {
    const auto shown = [&](const std::wstring& name) {
        return utf8 ? code_page_utf8(name) : code_page_shown(name);
    };
    std::wstring part = wide;
    bool last = true;
    std::string held;
    for (size_t start = 0, end; start <= wide.size(); start = end + 1) {
        end = wide.find_first_of(L"\\/", start);
        if (end == std::wstring::npos) end = wide.size();
        const std::wstring name = wide.substr(start, end - start);
        if (!code_page_from_wide(name, &held)) {
            part = name;
            last = end == wide.size();
            break;
        }
    }
    return code_page_refusal_text(shown(wide), shown(part), file && last);
}

void code_page_refuse(const std::wstring& wide, bool file) {
    message_box(code_page_refusal(wide, file, true).c_str(), "ERROR", BOX_OK | BOX_ICONSTOP | BOX_TEXT_UTF8);
}

std::vector<std::wstring> code_page_arguments() {
    std::vector<std::wstring> args;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return args;
    for (int i = 1; i < count; i++) args.push_back(words[i]);
    LocalFree(words);
    return args;
}

std::wstring code_page_command_tail() {
    const wchar_t* line = GetCommandLineW();
    if (!line) return L"";
    // The program's name ends at the closing quotation mark, or else at the first blank.
    if (*line == L'"') {
        line++;
        while (*line && *line != L'"') line++;
        if (*line == L'"') line++;
    } else {
        while (*line && *line != L' ' && *line != L'\t') line++;
    }
    while (*line == L' ' || *line == L'\t') line++;
    return line;
}

std::wstring code_page_environment(const wchar_t* name) {
    const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return L"";
    std::wstring value(n, L'\0');
    const DWORD got = GetEnvironmentVariableW(name, &value[0], n);
    if (got == 0 || got >= n) return L"";
    value.resize(got);
    return value;
}

std::wstring code_page_program_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, &path[0], (DWORD)path.size());
        if (n == 0) return L"";
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        if (path.size() > (1u << 16)) return L"";
        path.resize(path.size() * 2);
    }
}

std::wstring code_page_current_folder() {
    wchar_t* folder = _wgetcwd(nullptr, 0);
    if (!folder) return L"";
    std::wstring wide = folder;
    free(folder);
    return wide;
}

std::wstring code_page_full_path(const std::wstring& name) {
    if (name.empty()) return name;
    const DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (n == 0) return name;
    std::wstring full(n, L'\0');
    const DWORD got = GetFullPathNameW(name.c_str(), n, &full[0], nullptr);
    if (got == 0 || got >= n) return name;
    full.resize(got);
    return full;
}

#endif
