#include "core/FileBeside.h"

#include <cstring>

namespace {

bool separator(char c) { return c == '\\' || c == '/'; }

bool drive_letter(const char* s) {
    const char c = s[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && s[1] == ':';
}

// Rooted ("\\...", "/...", UNC) or on a drive ("X:..."): not the project folder's to complete.
bool full_path(const char* name) { return separator(name[0]) || drive_letter(name); }

}  // namespace

std::string file_beside(const char* project, const char* name) {
    if (!name) return "";
    if (!name[0] || std::strcmp(name, "null") == 0 || full_path(name) || !project) return name;
    size_t folder = 0;
    for (size_t i = 0; project[i]; i++)
        if (separator(project[i])) folder = i + 1;
    if (folder == 0 && drive_letter(project)) folder = 2;
    return std::string(project, folder) + name;
}
