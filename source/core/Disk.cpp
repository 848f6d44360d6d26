// Files and folders by their narrow names: the ANSI system calls and the C runtime on Windows,
// POSIX elsewhere.
#include "core/Disk.h"

#include "core/CodePage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// Only the file functions of the system (windef.h first); this is no window code.
#include <windef.h>

#include <stringapiset.h>
#include <winbase.h>
#include <winnls.h>

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

#ifdef _WIN32

DiskKind disk_kind(const char* path) {
    if (!path || !*path) return DISK_NONE;
    const DWORD a = GetFileAttributesA(path);
    if (a == INVALID_FILE_ATTRIBUTES) return DISK_NONE;
    if (a & FILE_ATTRIBUTE_DIRECTORY) return DISK_FOLDER;
    if (a & FILE_ATTRIBUTE_DEVICE) return DISK_OTHER;
    return DISK_FILE;
}


// A FIFO under Wine has no attributes, and a device name may show those of a file: the handle
// tells what stands there.
bool disk_not_plain_file(const char* path) {
    if (!path || !*path) return false;
    const DWORD a = GetFileAttributesA(path);
    if (a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) return true;
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool plain = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    return !plain;
}

int64_t disk_file_size(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !*path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return -1;
    return (int64_t)(((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow);
}

// The name the system holds for what h leads to, without its "\\?\"; "" when it has none, or it
// is no file on a disk (a FIFO, a device) when `file`.
static std::wstring handle_final_name(HANDLE h, bool file) {
    wchar_t name[4096];
    const DWORD n =
        file && GetFileType(h) != FILE_TYPE_DISK ? 0 : GetFinalPathNameByHandleW(h, name, 4096, 0);
    if (n == 0 || n >= 4096) return L"";
    std::wstring final(name, n);
    return final.compare(0, 4, L"\\\\?\\") == 0 ? final.substr(4) : final;
}

static std::wstring full_form(const std::string& path);

static HANDLE handle_open(const char* path, DWORD access) {
    return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// As handle_final_name, for a handle to path; "" when none opens.
static std::wstring final_name(const std::string& path, bool file) {
    HANDLE h = handle_open(path.c_str(), 0);
    if (h == INVALID_HANDLE_VALUE) return L"";
    const std::wstring name = handle_final_name(h, file);
    CloseHandle(h);
    return name;
}

// Wine shows a Unix link as the file it leads to: the name the system holds for the handle's
// file is then not path's.
// The handle, opened by path, leads to a plain file that stands at path itself, not one reached
// through a link (which Wine opens, renames and removes in the link's place).
static bool handle_plain_file_here(HANDLE h, const std::string& path) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
        return false;
    size_t part = path.size();
    while (part > 0 && path[part - 1] != '\\' && path[part - 1] != '/') part--;
    const std::wstring file = handle_final_name(h, true);
    const std::wstring folder = final_name(part > 0 ? path.substr(0, part) : ".", false);
    const std::wstring own = code_page_to_wide(path.substr(part));
    if (file.empty() || folder.empty() || own.empty()) return false;
    const std::wstring expected = folder + (folder.back() == L'\\' ? L"" : L"\\") + own;
    if (file == expected) return true;
    // Named in another case: the entry at the name must be the file's own, exactly (Wine takes a
    // link x.lock -> X.LOCK for X.LOCK).
    if (CompareStringOrdinal(file.data(), (int)file.size(), expected.data(), (int)expected.size(), TRUE) !=
        CSTR_EQUAL)
        return false;
    // The folder's entries of that name in any case (its last letter a wildcard, so that Wine
    // lists them all rather than the one it finds first): one only, spelt as the handle's.
    std::wstring pattern = code_page_to_wide(path);
    if (pattern.empty()) return false;
    pattern.back() = L'?';
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    int named = 0;
    bool same = false;
    do {
        const std::wstring name = entry.cFileName;
        if (CompareStringOrdinal(name.data(), (int)name.size(), own.data(), (int)own.size(), TRUE) != CSTR_EQUAL)
            continue;
        named++;
        same = file == folder + (folder.back() == L'\\' ? L"" : L"\\") + name;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return named == 1 && same;
}

bool disk_plain_file_here(const char* path) {
    if (!path || !*path || !disk_device_name(path).empty()) return false;
    HANDLE h = handle_open(path, 0);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool here = handle_plain_file_here(h, path);
    CloseHandle(h);
    return here;
}

// Asked of the name, the system's attributes, then of a handle: a FIFO under Wine has no attributes, a
// link Wine shows is the file or folder it leads to (a folder's marked as a reparse point), and
// one that leads nowhere shows nothing at all but keeps a new file from being made.
DiskKind disk_kind_here(const char* path) {
    if (!path || !*path) return DISK_NONE;
    // The system opens a device in place of any file of its name (CON.prj.tmp).
    if (!disk_device_name(path).empty()) return DISK_OTHER;
    const DWORD a = GetFileAttributesA(path);
    if (a != INVALID_FILE_ATTRIBUTES) {
        if (a & FILE_ATTRIBUTE_REPARSE_POINT) return DISK_LINK;
        if (a & FILE_ATTRIBUTE_DEVICE) return DISK_OTHER;
        if (a & FILE_ATTRIBUTE_DIRECTORY) return DISK_FOLDER;
        return disk_plain_file_here(path) ? DISK_FILE : DISK_LINK;
    }
    const DWORD error = GetLastError();
    HANDLE h = handle_open(path, 0);
    if (h != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(h);
        CloseHandle(h);
        return type == FILE_TYPE_PIPE ? DISK_FIFO : DISK_OTHER;
    }
    if (error != ERROR_FILE_NOT_FOUND) return DISK_NONE;
    h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                    FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return DISK_NONE;
    }
    const DWORD made = GetLastError();
    return made == ERROR_FILE_EXISTS || made == ERROR_ALREADY_EXISTS ? DISK_LINK : DISK_NONE;
}

// Removed through the handle that was checked, so that nothing put there since is removed in its
// place.
bool disk_file_remove(const char* path) {
    if (!path || !*path) return false;
    HANDLE h = handle_open(path, DELETE);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool removed = false;
    if (handle_plain_file_here(h, path)) {
        FILE_DISPOSITION_INFO remove;
        remove.DeleteFile = TRUE;
        removed = SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove) != 0;
    }
    CloseHandle(h);
    return removed;
}

bool disk_scratch_clear(const char* path) {
    if (!path || !*path) return true;
    disk_file_remove(path);
    return disk_kind_here(path) == DISK_NONE;
}

// Made anew first (CREATE_NEW follows no link under Wine, not even one that leads nowhere); a
// file of that name is taken only once the handle shows it stands there itself, and only then
// is it marked to go with the handle.
DiskLockOpen disk_lock_open(const char* path, int* fd) {
    const DWORD access = GENERIC_READ | GENERIC_WRITE | DELETE;
    HANDLE h = CreateFileA(path, access, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return DISK_LOCK_HELD;
        const DiskKind kind = disk_kind_here(path);
        // The file of a holder that is closing it (delete pending) shows, but neither opens nor
        // is there to be made.
        if (kind == DISK_NONE && code == ERROR_ACCESS_DENIED &&
            (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND))
            return DISK_LOCK_HELD;
        if (kind != DISK_FILE) return DISK_LOCK_NOT_MADE;
        h = CreateFileA(path, access, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD taken = GetLastError();
            return taken == ERROR_SHARING_VIOLATION || taken == ERROR_ACCESS_DENIED ? DISK_LOCK_HELD
                                                                                    : DISK_LOCK_NOT_MADE;
        }
        FILE_DISPOSITION_INFO gone;
        gone.DeleteFile = TRUE;
        if (!handle_plain_file_here(h, path) ||
            !SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone)) {
            CloseHandle(h);
            return DISK_LOCK_NOT_MADE;
        }
    }
    *fd = _open_osfhandle((intptr_t)h, _O_RDWR | _O_BINARY | _O_NOINHERIT);
    if (*fd >= 0) return DISK_LOCK_OPENED;
    CloseHandle(h);
    return DISK_LOCK_NOT_MADE;
}

// CREATE_NEW: nothing that stands at path is followed, opened or replaced. 1 made, 0 something
// stands there (a file being removed too), -1 the file cannot be made.
static int new_file_make(const char* path) {
    HANDLE h = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return 1;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return 0;
    // A name Wine shows nothing at, a link leading nowhere, or a file whose removal is pending.
    if (code == ERROR_ACCESS_DENIED && disk_kind_here(path) != DISK_NONE) return 0;
    return code == ERROR_ACCESS_DENIED && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ? 0 : -1;
}

unsigned long disk_process_id() { return (unsigned long)GetCurrentProcessId(); }

// Made anew (CREATE_NEW, which under Wine neither follows a link, even one that leads nowhere, nor
// opens a FIFO): the open fails rather than lead the writes elsewhere.
FILE* disk_scratch_open(const char* path, const char* mode, bool deny_write) {
    if (!path || !*path) return nullptr;
    disk_file_remove(path);
    // Delete shared either way: the file is renamed into place while its writer holds it.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_DELETE | (deny_write ? 0 : FILE_SHARE_WRITE);
    const bool read = std::strchr(mode, '+') != nullptr;
    const DWORD access = GENERIC_WRITE | (read ? GENERIC_READ : 0);
    HANDLE h = CreateFileA(path, access, share, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    const int text = std::strchr(mode, 'b') ? _O_BINARY : _O_TEXT;
    const int fd = _open_osfhandle((intptr_t)h, (read ? _O_RDWR : _O_WRONLY) | text);
    if (fd < 0) {
        CloseHandle(h);
        disk_file_remove(path);
        return nullptr;
    }
    FILE* f = _fdopen(fd, mode);
    if (!f) {
        _close(fd);
        disk_file_remove(path);
    }
    return f;
}

// As the file system compares names: by their UTF-16 units, the case of each ignored.
bool disk_names_same(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const std::wstring x = code_page_to_wide(a, true), y = code_page_to_wide(b, true);
    if (x.empty() || y.empty()) return false;
    return CompareStringOrdinal(x.data(), (int)x.size(), y.data(), (int)y.size(), TRUE) == CSTR_EQUAL;
}

// MoveFileExA, as the C runtime's rename refuses an existing target and a remove before it
// would leave the name without a file.
bool disk_rename_over(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool disk_rename_new(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH) != 0;
}

static DiskFileId handle_id(HANDLE h) {
    DiskFileId id;
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) return id;
    id.volume = info.dwVolumeSerialNumber;
    id.index = ((uint64_t)info.nFileIndexHigh << 32) | info.nFileIndexLow;
    id.known = true;
    return id;
}

static bool ids_same(const DiskFileId& a, const DiskFileId& b) {
    return a.known && b.known && a.volume == b.volume && a.index == b.index;
}

DiskHeld disk_stream_hold(FILE* stream) {
    DiskHeld held;
    const int fd = stream ? _fileno(stream) : -1;
    HANDLE own = fd < 0 ? INVALID_HANDLE_VALUE : (HANDLE)_get_osfhandle(fd);
    HANDLE h = nullptr;
    if (own == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &h, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return held;
    held.fd = (intptr_t)h;
    held.id = handle_id(h);
    return held;
}

void disk_held_release(DiskHeld* held) {
    if (held->fd != -1) CloseHandle((HANDLE)held->fd);
    *held = DiskHeld{};
}

bool disk_held_flush(const DiskHeld& held) { return held.fd != -1 && FlushFileBuffers((HANDLE)held.fd) != 0; }

// The file id names stands at path itself.
static bool own_file_here(const char* path, const DiskFileId& id) {
    HANDLE h = handle_open(path, 0);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool own = handle_plain_file_here(h, path) && ids_same(handle_id(h), id);
    CloseHandle(h);
    return own;
}

// The rename of the file h leads to (FileRenameInfo with the system's own form of the name,
// which Windows and Wine both take), over a file at to.
static bool handle_rename(HANDLE h, const char* to) {
    const std::wstring full = full_form(to);
    if (full.empty()) return false;
    const std::wstring name = L"\\??\\" + full;
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + (name.size() + 1) * sizeof(wchar_t));
    FILE_RENAME_INFO* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = (DWORD)(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    return SetFileInformationByHandle(h, FileRenameInfo, info, (DWORD)buffer.size()) != 0;
}

// Checked and renamed through one handle, so that nothing put at from after the check is moved;
// the file held keeps its index, so no other file can pass for it. (The writer's own handle has no
// DELETE access: readers of a scratch, the run's watchers, do not share delete.) Wine renames by
// the name the handle was opened at: what reached to is checked again, and one that is not the
// file (a link swapped in) is never left standing at to.
DiskRenameOwn disk_rename_own(const char* from, const DiskHeld& held, const char* to, DiskKind* found) {
    *found = DISK_FILE;
    const DiskFileId& id = held.id;
    if (held.fd == -1 || !id.known) return DISK_OWN_FAILED;
    HANDLE h = handle_open(from, DELETE | SYNCHRONIZE);
    if (h == INVALID_HANDLE_VALUE) {
        *found = disk_kind_here(from);
        return *found == DISK_FILE ? DISK_OWN_FAILED : DISK_OWN_NOT_WRITTEN;
    }
    if (!handle_plain_file_here(h, from) || !ids_same(handle_id(h), id)) {
        CloseHandle(h);
        *found = disk_kind_here(from);
        return DISK_OWN_NOT_WRITTEN;
    }
    const bool renamed = handle_rename(h, to);
    CloseHandle(h);
    if (!renamed)
        return own_file_here(from, id) || (*found = disk_kind_here(from)) == DISK_FILE ? DISK_OWN_FAILED
                                                                                       : DISK_OWN_NOT_WRITTEN;
    if (own_file_here(to, id)) return DISK_OWN_RENAMED;
    *found = disk_kind_here(to);
    if (*found == DISK_FILE) *found = DISK_LINK;
    // Under Wine neither a removal nor a move of a link leaves its file alone; a rename over it
    // takes the link away.
    const std::string blank = std::string(to) + ".gone.tmp";
    if (FILE* f = disk_scratch_open(blank.c_str(), "wb")) {
        std::fclose(f);
        if (!disk_rename_over(blank.c_str(), to) || !disk_file_remove(to)) disk_file_remove(blank.c_str());
    }
    return DISK_OWN_NOT_WRITTEN;
}

bool disk_link_new(const char* from, const char* to) { return CreateHardLinkA(to, from, nullptr) != 0; }

bool disk_read_only(const char* path) {
    const DWORD a = path && *path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

// Through the handle: Wine sets the mode on the file it has open, never on what a name leads to.
void disk_permissions_copy(const char* from, const DiskHeld& to) {
    const DWORD a = from && *from ? GetFileAttributesA(from) : INVALID_FILE_ATTRIBUTES;
    if (a == INVALID_FILE_ATTRIBUTES || to.fd == -1) return;
    FILE_BASIC_INFO info{};
    info.FileAttributes = (a & FILE_ATTRIBUTE_READONLY) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle((HANDLE)to.fd, FileBasicInfo, &info, sizeof info);
}

// The volume and index of the file, which no other file shares.
static bool file_identity(const char* path, BY_HANDLE_FILE_INFORMATION* info) {
    if (!path || !*path) return false;
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(h, info) != 0;
    CloseHandle(h);
    return known;
}

bool disk_same_file(const char* a, const char* b) {
    BY_HANDLE_FILE_INFORMATION x, y;
    return file_identity(a, &x) && file_identity(b, &y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

bool disk_free_ask(const char* folder, uint64_t* bytes) {
    ULARGE_INTEGER free_bytes;
    if (!GetDiskFreeSpaceExA(folder && *folder ? folder : nullptr, &free_bytes, nullptr, nullptr))
        return false;
    *bytes = free_bytes.QuadPart;
    return true;
}

bool disk_link_target(const std::string& path, std::string* out) {
    *out = path;
    return true;
}

// Asked in wide form: the narrow one would name a folder the code page cannot hold by look-alikes.
std::string disk_current_folder() {
    std::string folder;
    return code_page_from_wide(code_page_current_folder(), &folder) ? folder : "";
}

bool disk_current_folder_set(const char* folder) { return folder && *folder && _chdir(folder) == 0; }

bool disk_folder_make(const char* folder) {
    if (!folder || !*folder) return false;
    return _mkdir(folder) == 0 || disk_kind(folder) == DISK_FOLDER;
}

// Asked in wide form: the narrow one would name a folder the code page cannot hold by
// look-alikes (Işık as Isik, another folder).
std::string disk_temp_folder() {
    wchar_t buffer[MAX_PATH + 2];
    const DWORD n = GetTempPathW(MAX_PATH + 2, buffer);
    if (n == 0 || n >= MAX_PATH + 2) return "";
    std::string folder;
    if (!code_page_from_wide(std::wstring(buffer, n), &folder)) return "";
    if (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return disk_kind(folder.c_str()) == DISK_FOLDER ? folder : "";
}

// The full form of the name as the system gives it; "" when it cannot be had.
static std::wstring full_form(const std::string& path) {
    const std::wstring wide = code_page_to_wide(path, true);
    if (wide.empty()) return L"";
    const std::wstring full = code_page_full_path(wide);
    return full == wide && !disk_path_absolute(path) ? L"" : full;
}

static std::string resolved_here(const std::string& path) {
    std::string narrow;
    const std::wstring full = full_form(path);
    return !full.empty() && code_page_from_wide(full, &narrow) ? narrow : "";
}

static std::string device_here(const std::string& path) {
    const std::wstring full = full_form(path);
    if (full.compare(0, 4, L"\\\\.\\") != 0 || code_page_to_wide(path).compare(0, 4, L"\\\\.\\") == 0)
        return "";
    std::string device;
    return code_page_from_wide(full.substr(4), &device) ? device : "";
}

static bool fits_here(const std::string& path) {
    const std::wstring wide = code_page_to_wide(path);
    return wide.size() < MAX_PATH && full_form(path).size() < MAX_PATH;
}

static bool is_separator(char c) { return c == '\\' || c == '/'; }
static const char preferred_separator = '\\';

#else

static DiskKind kind_of(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return DISK_FILE;
    if (S_ISDIR(st.st_mode)) return DISK_FOLDER;
    if (S_ISLNK(st.st_mode)) return DISK_LINK;
    if (S_ISFIFO(st.st_mode)) return DISK_FIFO;
    return DISK_OTHER;
}

DiskKind disk_kind(const char* path) {
    struct stat st;
    if (!path || !*path || stat(path, &st) != 0) return DISK_NONE;
    return kind_of(st);
}

DiskKind disk_kind_here(const char* path) {
    struct stat st;
    if (!path || !*path || lstat(path, &st) != 0) return DISK_NONE;
    return kind_of(st);
}

bool disk_not_plain_file(const char* path) {
    struct stat st;
    return path && *path && stat(path, &st) == 0 && !S_ISREG(st.st_mode);
}

int64_t disk_file_size(const char* path) {
    struct stat st;
    if (!path || !*path || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return (int64_t)st.st_size;
}

// unlink() never follows a link: a link put there after the check is what goes, never its file.
bool disk_file_remove(const char* path) {
    struct stat st;
    return path && *path && lstat(path, &st) == 0 && S_ISREG(st.st_mode) && unlink(path) == 0;
}

bool disk_scratch_clear(const char* path) {
    struct stat st;
    if (!path || !*path) return true;
    disk_file_remove(path);
    return lstat(path, &st) != 0 && errno == ENOENT;
}

// O_EXCL: nothing that stands at path is followed, opened or replaced. 1 made, 0 something stands
// there, -1 the file cannot be made.
static int new_file_make(const char* path) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        close(fd);
        return 1;
    }
    return errno == EEXIST ? 0 : -1;
}

unsigned long disk_process_id() { return (unsigned long)getpid(); }

// Made anew (O_EXCL, which never follows a link): a link or FIFO there makes the open fail
// rather than lead the writes elsewhere or wait for a reader.
FILE* disk_scratch_open(const char* path, const char* mode, bool) {
    if (!path || !*path) return nullptr;
    disk_file_remove(path);
    const int access = std::strchr(mode, '+') ? O_RDWR : O_WRONLY;
    const int fd = open(path, access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, mode);
    if (!f) {
        close(fd);
        unlink(path);
    }
    return f;
}

bool disk_plain_file_here(const char* path) {
    struct stat st;
    return path && *path && lstat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool disk_names_same(const std::string& a, const std::string& b) { return a == b; }

bool disk_rename_over(const char* from, const char* to) { return std::rename(from, to) == 0; }

// A second name, then the first goes: link() never replaces. A file system without links
// takes the rename once nothing stands there.
bool disk_rename_new(const char* from, const char* to) {
    if (link(from, to) == 0) {
        if (unlink(from) == 0) return true;
        unlink(to);
        return false;
    }
    if (errno == EEXIST || disk_kind_here(to) != DISK_NONE) return false;
    return std::rename(from, to) == 0;
}

static bool stat_is(const struct stat& st, const DiskFileId& id) {
    return id.known && S_ISREG(st.st_mode) && (uint64_t)st.st_dev == id.volume &&
           (uint64_t)st.st_ino == id.index;
}

DiskHeld disk_stream_hold(FILE* stream) {
    DiskHeld held;
    struct stat st;
    const int fd = stream ? fcntl(fileno(stream), F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0) return held;
    held.fd = fd;
    if (fstat(fd, &st) == 0) {
        held.id.volume = (uint64_t)st.st_dev;
        held.id.index = (uint64_t)st.st_ino;
        held.id.known = true;
    }
    return held;
}

void disk_held_release(DiskHeld* held) {
    if (held->fd != -1) close((int)held->fd);
    *held = DiskHeld{};
}

bool disk_held_flush(const DiskHeld& held) { return held.fd != -1 && fsync((int)held.fd) == 0; }

static bool own_file_here(const char* path, const DiskFileId& id) {
    struct stat st;
    return lstat(path, &st) == 0 && stat_is(st, id);
}

// rename() moves a link itself, never its file; checked before and after. The file takes the
// place of one at to by an exchange, so that an entry that is not the file swaps back and to is
// as it was; where the file system cannot exchange, by a rename.
DiskRenameOwn disk_rename_own(const char* from, const DiskHeld& held, const char* to, DiskKind* found) {
    *found = DISK_FILE;
    // Held open, the file keeps its number: no file made since has it.
    const DiskFileId& id = held.id;
    if (held.fd == -1 || !id.known) return DISK_OWN_FAILED;
    if (!own_file_here(from, id)) {
        *found = disk_kind_here(from);
        return DISK_OWN_NOT_WRITTEN;
    }
    bool exchanged = false;
#ifdef RENAME_EXCHANGE
    // Only with a plain file: a folder at to refuses the rename.
    if (disk_plain_file_here(to)) {
        if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0)
            exchanged = true;
        else if (errno != ENOENT && errno != EINVAL && errno != ENOSYS)
            return DISK_OWN_FAILED;
    }
#endif
    if (!exchanged && std::rename(from, to) != 0) {
        // Moved away in between.
        if (errno != ENOENT) return DISK_OWN_FAILED;
        *found = disk_kind_here(from);
        return DISK_OWN_NOT_WRITTEN;
    }
    if (own_file_here(to, id)) {
        // The earlier file, now at from.
        if (exchanged) disk_file_remove(from);
        return DISK_OWN_RENAMED;
    }
    *found = disk_kind_here(to);
    if (*found == DISK_FILE) *found = DISK_LINK;
#ifdef RENAME_EXCHANGE
    if (exchanged && renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0)
        return DISK_OWN_NOT_WRITTEN;
#endif
    // Never left at to, where the next writer would follow it.
    if (!disk_rename_new(to, from)) unlink(to);
    return DISK_OWN_NOT_WRITTEN;
}

bool disk_read_only(const char* path) {
    struct stat st;
    if (!path || !*path || stat(path, &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0;
}

void disk_permissions_copy(const char* from, const DiskHeld& to) {
    struct stat st;
    if (!from || !*from || to.fd == -1 || stat(from, &st) != 0) return;
    fchmod((int)to.fd, st.st_mode & 07777);
}

bool disk_link_new(const char* from, const char* to) { return link(from, to) == 0; }

bool disk_same_file(const char* a, const char* b) {
    struct stat x, y;
    if (!a || !*a || !b || !*b || stat(a, &x) != 0 || stat(b, &y) != 0) return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool disk_free_ask(const char* folder, uint64_t* bytes) {
    struct statvfs info;
    if (statvfs(folder && *folder ? folder : ".", &info) != 0) return false;
    *bytes = (uint64_t)info.f_bavail * (uint64_t)info.f_frsize;
    return true;
}

bool disk_link_target(const std::string& path, std::string* out) {
    std::string p = path;
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *out = p;
            return true;
        }
        std::vector<char> to((size_t)(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(p.c_str(), to.data(), to.size());
        if (n < 0 || (size_t)n >= to.size()) return false;
        const std::string link(to.data(), (size_t)n);
        const size_t slash = p.find_last_of('/');
        p = link[0] == '/' || slash == std::string::npos ? link : p.substr(0, slash + 1) + link;
    }
    return false;
}

std::string disk_current_folder() {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool disk_current_folder_set(const char* folder) { return folder && *folder && chdir(folder) == 0; }

bool disk_folder_make(const char* folder) {
    if (!folder || !*folder) return false;
    return mkdir(folder, 0777) == 0 || disk_kind(folder) == DISK_FOLDER;
}

std::string disk_temp_folder() {
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        if (const char* folder = std::getenv(name))
            if (*folder) return disk_kind(folder) == DISK_FOLDER ? folder : "";
    return "/tmp";
}

static bool is_separator(char c) { return c == '/'; }
static const char preferred_separator = '/';

static std::string resolved_here(const std::string&) { return ""; }
static std::string device_here(const std::string&) { return ""; }
static bool fits_here(const std::string&) { return true; }

#endif

const char* disk_kind_said(DiskKind kind) {
    static const char* const said[] = {"nothing", "a file", "a folder",
                                       "a link",  "a FIFO", "a device or other special file"};
    return said[kind >= DISK_NONE && kind <= DISK_OTHER ? kind : DISK_OTHER];
}

// Where the last part of path starts.
static size_t last_part(const std::string& path) {
    size_t at = path.size();
    while (at > 0 && !is_separator(path[at - 1])) at--;
    return at;
}

// path without the blanks and dots that end its last part (a part of only those stays).
static std::string trailing_dropped(const std::string& path) {
    const size_t start = last_part(path);
    size_t end = path.size();
    while (end > start && (path[end - 1] == ' ' || path[end - 1] == '.')) end--;
    return end == start ? path : path.substr(0, end);
}

std::string disk_resolved_name(const std::string& path) {
    const std::string resolved = resolved_here(path);
    return resolved.empty() ? trailing_dropped(path) : resolved;
}

namespace {

// end is the digit a port's name ends in: 0 to 9, or a superscript one, two or three as the
// name arrives (in the code page on Windows; elsewhere in UTF-8 or in the Western code page).
bool port_digit(const std::string& end) {
    if (end.size() == 1 && end[0] >= '0' && end[0] <= '9') return true;
#ifdef _WIN32
    const std::wstring wide = code_page_to_wide(end, true);
    if (wide.size() != 1) return false;
    const wchar_t c = wide[0];
#else
    const unsigned char c = end.size() == 2 && (unsigned char)end[0] == 0xC2 ? (unsigned char)end[1]
                            : end.size() == 1                               ? (unsigned char)end[0]
                                                                            : 0;
#endif
    return c == 0xB9 || c == 0xB2 || c == 0xB3;
}

}  // namespace

std::string disk_device_name(const std::string& path) {
    std::string name = path.substr(last_part(path));
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::string upper;
    for (char c : name) upper += (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
        if (upper == device) return upper;
    if (upper.size() >= 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0))
        if (port_digit(upper.substr(3))) return upper;
    return device_here(path);
}

bool disk_name_fits(const std::string& path) {
    if (path.size() >= DISK_PATH_LIMIT) return false;
    for (size_t start = 0, end; start < path.size(); start = end + 1) {
        end = start;
        while (end < path.size() && !is_separator(path[end])) end++;
#ifdef _WIN32
        if (code_page_to_wide(path.substr(start, end - start)).size() > 255) return false;
#else
        if (end - start > 255) return false;
#endif
    }
    return fits_here(path);
}

// Length of the drive ("C:") a Windows name starts with; 0 elsewhere.
static size_t drive_length(const std::string& path) {
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z')) return 2;
#else
    (void)path;
#endif
    return 0;
}

std::string disk_parent_folder(const std::string& path) {
    const size_t drive = drive_length(path);
    size_t end = path.size();
    while (end > drive && !is_separator(path[end - 1])) end--;
    if (end == drive) return path.substr(0, drive);
    // The separators before the name go, except the one of the root.
    while (end > drive + 1 && is_separator(path[end - 2])) end--;
    return path.substr(0, end == drive + 1 ? end : end - 1);
}

bool disk_path_absolute(const std::string& name) {
    return drive_length(name) > 0 || (!name.empty() && is_separator(name[0]));
}

std::string disk_path_join(const std::string& folder, const std::string& name) {
    if (folder.empty() || disk_path_absolute(name)) return name;
    if (is_separator(folder.back())) return folder + name;
    return folder + preferred_separator + name;
}

std::string disk_own_file_make(const std::string& path) {
    if (path.empty()) return "";
    const size_t name = last_part(path);
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < name) dot = path.size();
    const std::string stem = path.substr(0, dot) + "-" + std::to_string(disk_process_id()) + "-";
    // The names of an earlier run of this number, or entries put in the way, are passed over.
    for (int n = 0; n < 1000; n++) {
        const std::string own = stem + std::to_string(n) + path.substr(dot);
        if (!disk_name_fits(own) || !disk_device_name(own).empty()) return "";
        const int made = new_file_make(own.c_str());
        if (made > 0) return own;
        if (made < 0) return "";
    }
    return "";
}

bool disk_rename_over_plain(const char* from, const char* to) {
    const DiskKind there = disk_kind_here(to);
    if ((there == DISK_NONE || there == DISK_FILE) && disk_rename_over(from, to)) return true;
    disk_file_remove(from);
    return false;
}
