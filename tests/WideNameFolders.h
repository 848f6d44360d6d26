// Folders whose names the system code page (Windows-1252 here) cannot hold, made by their wide
// names: Işık, Ελλάδα and 家; beside them Isik, the folder the system's narrow form of Işık names
// ("best fit"), which no program may touch. And a program started by a wide command line, its
// standard error kept.
#pragma once
// Before <windows.h>, whose FatalExit it would meet.
#include "TestSupport.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

struct WideNameFolders {
    TempDir dir;
    std::vector<std::wstring> paths;  // Işık, Ελλάδα, 家 in dir; empty when they cannot be made
    std::string lookalike;            // Isik in dir

    WideNameFolders() {
        const std::wstring base = dir.path.wstring();
        for (const wchar_t* name : {L"I\u015F\u0131k", L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", L"\u5BB6"}) {
            const std::wstring path = base + L"\\" + name;
            if (!CreateDirectoryW(path.c_str(), nullptr)) {
                paths.clear();
                return;
            }
            paths.push_back(path);
        }
        lookalike = (dir.path / "Isik").string();
        if (!CreateDirectoryA(lookalike.c_str(), nullptr)) paths.clear();
    }

    // The system's narrow form of a wide name, look-alike letters and all.
    static std::string narrow_form(const std::wstring& wide) {
        char narrow[MAX_PATH * 2] = "";
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
        return narrow;
    }
    // The folders hold what the test needs, and the narrow form of Işık is Isik: else the tests
    // prove nothing.
    bool ready() const { return paths.size() == 3 && narrow_form(L"I\u015F\u0131k") == "Isik"; }

    // The names in a folder (its own folders' names followed by their contents), sorted.
    static std::vector<std::string> listing(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            names.push_back(it->path().lexically_relative(folder).u8string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::wstring in(const std::wstring& folder, const wchar_t* name) { return folder + L"\\" + name; }
};

// UTF-8 of a wide text (how a box that shows wide text is recorded).
inline std::string utf8_of(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(n > 0 ? (size_t)n : 1, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0], n, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

// Starts the program with the arguments (each in quotation marks) by a wide command line and
// waits for it; its exit code (-1 when it could not be started), its standard output and error
// in *err.
inline int wide_program_run(const std::string& program, const std::vector<std::wstring>& args,
                            std::string* err) {
    TempDir out;
    const std::string err_path = out.file("stderr.txt");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE err_file = CreateFileA(err_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (err_file == INVALID_HANDLE_VALUE) return -1;
    std::wstring exe(program.begin(), program.end());
    for (wchar_t& c : exe)
        if (c == L'/') c = L'\\';
    std::wstring line = L"\"" + exe + L"\"";
    for (const std::wstring& a : args) line += L" \"" + a + L"\"";
    STARTUPINFOW info{};
    info.cb = sizeof info;
    info.dwFlags = STARTF_USESTDHANDLES;
    info.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    info.hStdOutput = err_file;
    info.hStdError = err_file;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &info, &process);
    CloseHandle(err_file);
    if (!started) return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = (DWORD)-1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (err) *err = read_text_file(err_path);
    return (int)code;
}
