#include <windows.h>

#include "shell/FileDialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/AppState.h"
#include "shell/ProjDlg.h"
#include "shell/Startup.h"
#include "core/CodePage.h"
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

BOOL system_wide_dialog(OPENFILENAMEW* record, int save) {
    return save ? GetSaveFileNameW(record) : GetOpenFileNameW(record);
}

FileDialogWideShow wide_show = system_wide_dialog;

// The length of a list of texts that ends with an empty one, its last terminator counted.
size_t text_list_length(const char* list) {
    size_t n = 0;
    while (list[n] || list[n + 1]) n++;
    return n + 2;
}

// The narrow record's dialog shown in wide form; the names chosen come back in the code page.
BOOL system_dialog(OPENFILENAMEA* record, int save) {
    OPENFILENAMEW wide{};
    wide.lStructSize = sizeof wide;
    wide.hwndOwner = record->hwndOwner;
    wide.hInstance = record->hInstance;
    const std::wstring filter =
        record->lpstrFilter
            ? code_page_to_wide(std::string(record->lpstrFilter, text_list_length(record->lpstrFilter)))
            : L"";
    wide.lpstrFilter = record->lpstrFilter ? filter.c_str() : nullptr;
    wide.nFilterIndex = record->nFilterIndex;
    std::vector<wchar_t> file(record->nMaxFile ? record->nMaxFile : FILE_BUFFER_SIZE, L'\0');
    const std::wstring given = code_page_to_wide(record->lpstrFile ? record->lpstrFile : "");
    given.copy(file.data(), std::min(given.size(), file.size() - 1));
    wide.lpstrFile = file.data();
    wide.nMaxFile = (DWORD)file.size();
    std::vector<wchar_t> title(record->nMaxFileTitle ? record->nMaxFileTitle : FILE_BUFFER_SIZE, L'\0');
    wide.lpstrFileTitle = title.data();
    wide.nMaxFileTitle = (DWORD)title.size();
    const std::wstring folder = code_page_to_wide(record->lpstrInitialDir ? record->lpstrInitialDir : "");
    wide.lpstrInitialDir = record->lpstrInitialDir ? folder.c_str() : nullptr;
    const std::wstring extension = code_page_to_wide(record->lpstrDefExt ? record->lpstrDefExt : "");
    wide.lpstrDefExt = record->lpstrDefExt ? extension.c_str() : nullptr;
    wide.Flags = record->Flags;
    wide.lCustData = record->lCustData;
    wide.lpfnHook = record->lpfnHook;
    // A resource name is a number here (MAKEINTRESOURCE), the same in both forms.
    wide.lpTemplateName = reinterpret_cast<LPCWSTR>(record->lpTemplateName);
    if (!wide_show(&wide, save)) return FALSE;
    const std::wstring chosen(file.data()), chosen_title(title.data());
    std::string path, name;
    if (!code_page_from_wide(chosen, &path) || !code_page_from_wide(chosen_title, &name)) {
        code_page_refuse(chosen);
        return FALSE;
    }
    if (path.size() >= record->nMaxFile || (record->lpstrFileTitle && name.size() >= record->nMaxFileTitle)) {
        ERR_REPORT(SEV_ERROR, "Path too long: ", path.c_str());
        return FALSE;
    }
    std::memcpy(record->lpstrFile, path.c_str(), path.size() + 1);
    if (record->lpstrFileTitle) std::memcpy(record->lpstrFileTitle, name.c_str(), name.size() + 1);
    record->nFilterIndex = wide.nFilterIndex;
    return TRUE;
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
    // Asked in wide form: a folder the code page cannot hold is no starting folder.
    wchar_t documents[MAX_PATH] = L"";
    std::string folder;
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)) &&
        code_page_from_wide(documents, &folder))
        std::snprintf(initial_folder, sizeof initial_folder, "%s", folder.c_str());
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
    // The preview hook's extension, in whichever form the dialog runs.
    shared.lCustData = reinterpret_cast<LPARAM>(type.extension);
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

void file_dialog_set_system(FileDialogWideShow show) { wide_show = show ? show : system_wide_dialog; }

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
