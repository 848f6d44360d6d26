// The lock file: on Windows opened with no sharing and deleted on close; elsewhere an
// advisory lock on the open file.
#include "core/FileLock.h"

#include "core/Disk.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// Only the file functions of the system (windef.h first); this is no window code.
#include <windef.h>

#include <winbase.h>

#include <io.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

FileLock::Taken FileLock::take(const std::string& path) {
    release();
#ifdef _WIN32
    // No sharing: a second opener fails until this handle is closed, which the system does
    // when the process ends; the file is deleted with it. Made anew, so that a link (which Wine
    // follows even to a file that is not there) is never opened; a lock file a holder left is
    // taken only when it is a plain file of that name itself.
    const DWORD access = GENERIC_READ | GENERIC_WRITE | DELETE;
    HANDLE h = CreateFileA(path.c_str(), access, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // Sharing violation, or the file of a holder that is closing it (delete pending).
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return HELD_ELSEWHERE;
        const DiskKind kind = disk_kind_here(path.c_str());
        if (kind == DISK_NONE && code == ERROR_ACCESS_DENIED &&
            (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND))
            return HELD_ELSEWHERE;
        if (kind != DISK_FILE) return NOT_WRITABLE;
        h = CreateFileA(path.c_str(), access, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD taken = GetLastError();
            return taken == ERROR_SHARING_VIOLATION || taken == ERROR_ACCESS_DENIED ? HELD_ELSEWHERE : NOT_WRITABLE;
        }
        FILE_DISPOSITION_INFO gone;
        gone.DeleteFile = TRUE;
        if (!disk_handle_plain_file_here(h, path.c_str()) ||
            !SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone)) {
            CloseHandle(h);
            return NOT_WRITABLE;
        }
    }
    const int fd = _open_osfhandle((intptr_t)h, _O_RDWR | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        CloseHandle(h);
        return NOT_WRITABLE;
    }
    fd_ = fd;
#else
    for (int tries = 0; tries < 100; tries++) {
        // Never through a link, nor into a FIFO: only a plain file serves as the lock.
        struct stat found;
        if (lstat(path.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) return NOT_WRITABLE;
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) return NOT_WRITABLE;
        struct stat opened;
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(fd);
            return NOT_WRITABLE;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            close(fd);
            return e == EWOULDBLOCK ? HELD_ELSEWHERE : NOT_WRITABLE;
        }
        // The holder before may have removed the file between the open and the lock: the lock
        // counts only on the file that still has the name.
        struct stat mine, named;
        if (fstat(fd, &mine) == 0 && stat(path.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
            mine.st_ino == named.st_ino) {
            fd_ = fd;
            break;
        }
        close(fd);
    }
    if (fd_ < 0) return HELD_ELSEWHERE;
#endif
    path_ = path;
    return TAKEN;
}

void FileLock::release() {
    if (fd_ < 0) return;
#ifdef _WIN32
    _close(fd_);
#else
    // Removed while still locked, so that no one locks the old file after this.
    unlink(path_.c_str());
    close(fd_);
#endif
    fd_ = -1;
    path_.clear();
}
