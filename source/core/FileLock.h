// A lock file that one process at a time may hold: held while open, released when closed or
// when the process ends in any way, so a killed holder never leaves it stuck. The file goes
// away with its last holder.
#pragma once
#include <string>

class FileLock {
public:
    enum Taken { TAKEN = 0, HELD_ELSEWHERE = 1, NOT_WRITABLE = 2 };
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock of path without waiting: TAKEN, HELD_ELSEWHERE when another holder has it
    // (in this process or another), NOT_WRITABLE when the file cannot be made.
    Taken take(const std::string& path);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    std::string path_;
    int fd_ = -1;
};
