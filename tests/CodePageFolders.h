// Folders named with a letter outside ASCII (café, Müller, Straße), their names as the programs
// hold them: in the system code page on Windows (Windows-1252's bytes, which the folders made
// are checked against), in UTF-8 elsewhere. Made with the C runtime, as std::filesystem would
// change the bytes of a narrow name on Windows.
#pragma once
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>
#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#endif

#include "TestSupport.h"

#ifdef _WIN32
const char CODE_PAGE_SEPARATOR = '\\';
#else
const char CODE_PAGE_SEPARATOR = '/';
#endif

// Gives the file write permission or takes it away (the read-only attribute on Windows).
inline void writable_set(const std::string& path, bool writable) {
#ifdef _WIN32
    _chmod(path.c_str(), writable ? _S_IREAD | _S_IWRITE : _S_IREAD);
#else
    chmod(path.c_str(), writable ? 0644 : 0444);
#endif
}

struct CodePageFolders {
    TempDir dir;
    std::vector<std::string> paths;  // café, Müller, Straße in dir; empty when they cannot be made

    CodePageFolders() {
        struct Name {
            const char* bytes;
            const wchar_t* wide;
        };
#ifdef _WIN32
        const Name names[] = {
            {"caf\xE9", L"caf\u00E9"}, {"M\xFCller", L"M\u00FCller"}, {"Stra\xDF\x65", L"Stra\u00DFe"}};
#else
        const Name names[] = {
            {"caf\xC3\xA9", nullptr}, {"M\xC3\xBCller", nullptr}, {"Stra\xC3\x9F\x65", nullptr}};
#endif
        for (const Name& n : names) {
            const std::string path = in(dir.path.string(), n.bytes);
#ifdef _WIN32
            // The bytes must name the letter in the system code page, or the test proves nothing.
            if (_mkdir(path.c_str()) != 0 || !std::filesystem::is_directory(dir.path / n.wide)) {
#else
            if (mkdir(path.c_str(), 0777) != 0) {
#endif
                paths.clear();
                return;
            }
            paths.push_back(path);
        }
    }
    // The name in folder.
    static std::string in(const std::string& folder, const std::string& name) {
        return folder + CODE_PAGE_SEPARATOR + name;
    }
};
