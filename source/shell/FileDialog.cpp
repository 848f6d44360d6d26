#include <windows.h>

#include "shell/FileDialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/AppState.h"
#include "shell/ProjDlg.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Utils.h"

// clang-format off
const FileType file_types[FILE_TYPE_COUNT] = {
    {"PRJ", "Project Files (*.PRJ)",                         "*.prj", "prj", 1, 0, 0},
    {"WTH", "Weather Files (*.WTH)",                         "*.wth", "wth", 1, 0, 0},
    {"CTM", "Contaminant Files (*.CTM)",                     "*.ctm", "ctm", 1, 0, 0},
    {"LB0", "Contaminant Source Library Files (*.LB0)",      "*.lb0", "lb0", 1, 1, 0},
    {"LB1", "Schedule Library Files (*.LB1)",                "*.lb1", "lb1", 1, 1, 0},
    {"LB2", "Wind Profile Library Files (*.LB2)",            "*.lb2", "lb2", 1, 1, 0},
    {"LB3", "Path Element Library Files (*.LB3)",            "*.lb3", "lb3", 1, 1, 0},
    {"LB4", "Duct Element Library Files (*.LB4)",            "*.lb4", "lb4", 1, 1, 0},
    {"LB5", "Controls Library Files (*.LB5)",                "*.lb5", "lb5", 1, 1, 0},
    {"TXT", "Text Files (*.TXT)",                            "*.txt", "txt", 0, 0, 0},
    {"CVF", "Continuous Values Files (*.CVF)",               "*.cvf", "cvf", 1, 0, 0},
    {"DVF", "Discrete Values Files (*.DVF)",                 "*.dvf", "dvf", 1, 0, 0},
    {"WPC", "WPC Files (*.WPC)",                             "*.wpc", "wpc", 0, 0, 0},
    {"EWC", "External Wind & Species Files (*.EWC)",         "*.ewc", "ewc", 0, 0, 0},
    {"EXE", "EWC to WPC Translator Program (*.EXE)",         "*.exe", "exe", 0, 1, 0},
    {"BMP", "Bitmap Files (*.BMP)",                          "*.bmp", "bmp", 0, 0, 1},
};
// clang-format on

namespace {

BOOL system_dialog(OPENFILENAMEA* record, int save) {
    return save ? GetSaveFileNameA(record) : GetOpenFileNameA(record);
}

FileDialogShow dialog_show = system_dialog;

// The record shared by every dialog, and the texts it points at while a dialog runs.
OPENFILENAMEA shared{};
char filter_text[128];
char initial_folder[FILE_BUFFER_SIZE];
// The folder of the last file chosen in a dialog that starts in the project's folder.
char last_folder[FILE_BUFFER_SIZE];

// Where a dialog for the project's files starts: the project's folder; for a project that has
// none yet (a new one), the folder last used, else the user's documents.
void project_folder_initial() {
    std::snprintf(initial_folder, sizeof initial_folder, "%s%s", project_drive, project_dir);
    if (initial_folder[0]) return;
    if (last_folder[0]) {
        std::snprintf(initial_folder, sizeof initial_folder, "%s", last_folder);
        return;
    }
    char documents[MAX_PATH] = "";
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
        std::snprintf(initial_folder, sizeof initial_folder, "%s", documents);
}

void last_folder_keep(const FileType& type, const char* path) {
    if (type.program_folder) return;
    const char* cut = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    if (slash && (!cut || slash > cut)) cut = slash;
    if (!cut) return;
    std::snprintf(last_folder, sizeof last_folder, "%.*s", (int)(cut - path + 1), path);
}

// "description\0pattern\0" [+ "All Files (*.*)\0*.*\0"] + "\0"
void filter_make(const FileType& type) {
    std::memset(filter_text, 0, sizeof filter_text);
    const char* const parts[] = {type.description, type.pattern, "All Files (*.*)", "*.*"};
    const int count = type.all_files ? 4 : 2;
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const size_t n = std::strlen(parts[i]);
        std::memcpy(filter_text + at, parts[i], n);
        at += n + 1;
    }
}

void record_fill(HWND owner, char* path, char* title, const FileType& type) {
    if (!shared.lStructSize) file_dialog_init(owner);
    shared.hwndOwner = owner;
    shared.nFilterIndex = 1;
    shared.lpstrFile = path;
    shared.nMaxFile = FILE_BUFFER_SIZE;
    shared.lpstrFileTitle = title;
    shared.nMaxFileTitle = FILE_BUFFER_SIZE;
    filter_make(type);
    shared.lpstrFilter = filter_text;
    shared.lpstrDefExt = type.extension;
    if (type.program_folder)
        std::snprintf(initial_folder, sizeof initial_folder, "%s%s", program_drive, program_dir);
    else
        project_folder_initial();
    shared.lpstrInitialDir = initial_folder[0] ? initial_folder : nullptr;
    shared.Flags = OFN_HIDEREADONLY;
    shared.lpfnHook = nullptr;
    shared.lpTemplateName = nullptr;
    shared.hInstance = nullptr;
}

BOOL dialog_run(int save) {
    if (floating_status_hide_hook) floating_status_hide_hook();
    BOOL chosen = dialog_show(&shared, save);
    if (floating_status_resume_hook) floating_status_resume_hook();
    return chosen;
}

}  // namespace

void file_dialog_reset() { last_folder[0] = '\0'; }

void file_dialog_set_platform(FileDialogShow show) { dialog_show = show ? show : system_dialog; }

const FileType* file_type_find(const char* keyword) {
    if (!keyword) return nullptr;
    for (const FileType& type : file_types)
        if (std::strcmp(type.keyword, keyword) == 0) return &type;
    return nullptr;
}

void file_dialog_init(HWND owner) {
    std::memset(&shared, 0, sizeof shared);
    shared.lStructSize = sizeof shared;
    shared.hwndOwner = owner;
    shared.nFilterIndex = 1;
    shared.nMaxFile = FILE_BUFFER_SIZE;
    shared.nMaxFileTitle = FILE_BUFFER_SIZE;
}

int file_exists(const char* path) {
    if (!path || !*path) return 0;
    if (!std::strpbrk(path, "*?")) return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    FindClose(search);
    return 1;
}

int file_open_dialog(HWND owner, char* path, char* title, const char* keyword) {
    static const char* const keywords[] = {"PRJ", "WTH", "CTM", "LB0", "LB1", "LB2", "LB3", "LB4",
                                           "LB5", "TXT", "CVF", "DVF", "WPC", "EWC", "EXE", ""};
    constexpr int open_type_count = sizeof keywords / sizeof keywords[0] - 1;
    const int index = keyword_index(keyword ? keyword : "", keywords);
    if (index >= open_type_count) {
        ERR_REPORT(SEV_ERROR, "Invalid file extension: ", keyword ? keyword : "");
        return FILE_OPEN_CANCELLED;
    }
    const FileType& type = file_types[index];
    record_fill(owner, path, title, type);
    if (type.preview) {
        shared.Flags |= OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
        shared.hInstance =
            reinterpret_cast<HINSTANCE>(app_instance ? app_instance : GetModuleHandleA(nullptr));
        shared.lpTemplateName = MAKEINTRESOURCEA(IDD_FILE_PREVIEW);
        shared.lpfnHook = FilePreviewHookProc;
    }
    if (!dialog_run(0)) return FILE_OPEN_CANCELLED;
    last_folder_keep(type, path);
    if (file_exists(path)) return FILE_OPEN_CHOSEN;
    char text[FILE_BUFFER_SIZE + 32];
    std::snprintf(text, sizeof text, "Could not find file: %s", path);
    message_box(text, "ERROR", BOX_OK | BOX_ICONSTOP);
    return FILE_OPEN_MISSING;
}

int file_save_dialog(HWND owner, char* path, char* title, const char* keyword) {
    const FileType* type = file_type_find(keyword);
    const bool project_file =
        type && (!std::strcmp(type->keyword, "PRJ") || !std::strcmp(type->keyword, "TXT") ||
                 !std::strcmp(type->keyword, "WPC"));
    const bool library_file = type && !std::strncmp(type->keyword, "LB", 2);
    const bool bitmap_file = type && !std::strcmp(type->keyword, "BMP");
    if (!project_file && !library_file && !bitmap_file) {
        ERR_REPORT(SEV_ERROR, "Invalid file extension: ", keyword ? keyword : "");
        return 0;
    }
    record_fill(owner, path, title, *type);
    if (project_file && !project_untitled()) {
        char extension[8];
        std::snprintf(extension, sizeof extension, ".%s", type->extension);
        path_make(path, project_drive, project_dir, project_name, extension);
    }
    shared.Flags |= OFN_OVERWRITEPROMPT;
    if (!dialog_run(1)) return 0;
    last_folder_keep(*type, path);
    return 1;
}
