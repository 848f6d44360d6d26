// The lock file: on Windows opened with no sharing and deleted on close; elsewhere an
// advisory lock on the open file.
#include "core/FileLock.h"

#include "core/Disk.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

FileLock::Taken FileLock::take(const std::string& path) {
    release();
#ifdef _WIN32
    // No sharing: a second opener fails until this handle is closed, which the system does
    // when the process ends; the file is deleted with it.
    int fd = -1;
    switch (disk_lock_open(path.c_str(), &fd)) {
        case DISK_LOCK_OPENED:
            break;
        case DISK_LOCK_HELD:
            return HELD_ELSEWHERE;
        case DISK_LOCK_NOT_MADE:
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
