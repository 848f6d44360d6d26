// FIFOs for readers that must refuse one at once: made at a path (under Wine through the
// system's mkfifo), and a guard that frees a reader that waits on one all the same; symbolic
// links likewise.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// The system's FatalExit under another name, so that the tests' FatalExit keeps its own.
#define FatalExit FatalExit_of_the_system
#include <windows.h>
#undef FatalExit
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32
// The Unix name of path (Wine only); "" when it cannot be had.
inline std::string unix_name_of(const std::string& path) {
    using UnixName = char*(CDECL*)(const WCHAR*);
    const auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH];
    if (!unix_name || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return "";
    char* name = unix_name(wide);
    if (!name) return "";
    const std::string unix = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unix;
}

// Starts the Unix command line (Wine only), then waits until done() holds, as Wine does not wait
// for a Unix program. False when it cannot be started, or the wait ends first.
inline bool unix_command_run(std::string command, const std::function<bool()>& done) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (int tries = 0; tries < 400; tries++) {
        if (done()) return true;
        Sleep(25);
    }
    return false;
}

// Runs the Unix program on the Unix name of path (Wine only), then waits until a handle to path
// is a pipe's (made) or nothing stands there (removed). False when it cannot, or the wait ends first.
inline bool fifo_unix_command(const char* program, const std::string& path, bool made) {
    const std::string name = unix_name_of(path);
    if (name.empty()) return false;
    return unix_command_run(std::string(program) + " " + name, [&] {
        // Backup semantics: a link to a folder opens too, until it is removed.
        HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        const DWORD type = h != INVALID_HANDLE_VALUE ? GetFileType(h) : FILE_TYPE_UNKNOWN;
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        if (made || h != INVALID_HANDLE_VALUE) return made && type == FILE_TYPE_PIPE;
        // A link that leads nowhere opens no handle either, but keeps a new file from being made.
        HANDLE probe = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_PATH_NOT_FOUND;
        CloseHandle(probe);
        return true;
    });
}
#endif

// Makes a FIFO at path. False when it cannot: Windows itself has none, and Wine's is made by the
// Unix mkfifo.
inline bool fifo_make(const std::string& path) {
#ifdef _WIN32
    return fifo_unix_command("Z:\\usr\\bin\\mkfifo", path, true);
#else
    return mkfifo(path.c_str(), 0600) == 0;
#endif
}

// Removes the FIFO or symbolic link at path (which std::filesystem cannot do under Wine: its
// remove_all fails or spins).
inline void fifo_remove(const std::string& path) {
#ifdef _WIN32
    fifo_unix_command("Z:\\bin\\rm -f", path, false);
#else
    unlink(path.c_str());
#endif
}

// Makes a symbolic link at path to the file or folder target, which need not exist (under Wine a
// Unix link, made by ln: to a target that does not exist, the link is made to a file made for
// the while and then removed, as Wine shows nothing at a link that leads nowhere). False when it
// cannot.
inline bool symlink_make(const std::string& target, const std::string& path) {
#ifdef _WIN32
    const bool none = GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (none) {
        HANDLE h = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        CloseHandle(h);
    }
    // The link's own name from its folder's: Wine gives a name it finds in another case (x.lock
    // beside X.LOCK) as that file's.
    const size_t leaf = path.find_last_of("\\/");
    std::string at = unix_name_of(path);
    if (leaf != std::string::npos) {
        const std::string folder = unix_name_of(path.substr(0, leaf));
        at = folder.empty() ? "" : folder + "/" + path.substr(leaf + 1);
    }
    const std::string to = unix_name_of(target);
    // Made once the folder lists it by its own name (a file of that name in another case shows
    // at once).
    const std::string own = leaf == std::string::npos ? path : path.substr(leaf + 1);
    const bool made = !to.empty() && !at.empty() && unix_command_run("Z:\\bin\\ln -s " + to + " " + at, [&] {
        WIN32_FIND_DATAA entry;
        HANDLE find = FindFirstFileA(path.c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) return false;
        FindClose(find);
        return own == entry.cFileName;
    });
    if (none) DeleteFileA(target.c_str());
    return made;
#else
    return symlink(target.c_str(), path.c_str()) == 0;
#endif
}

// A symbolic link to the file target for the life of the object; under Wine removed by its Unix
// name, as std::filesystem's remove_all cannot remove a link there (it fails, or spins when the
// folder also holds the link's file).
struct SymlinkAt {
    std::string path;
    bool made;
    SymlinkAt(const std::string& target, std::string at)
        : path(std::move(at)), made(symlink_make(target, path)) {}
    ~SymlinkAt() { fifo_remove(path); }
    SymlinkAt(const SymlinkAt&) = delete;
    SymlinkAt& operator=(const SymlinkAt&) = delete;
};

// A FIFO for the life of the object.
struct FifoAt {
    std::string path;
    bool made;
    explicit FifoAt(std::string at) : path(std::move(at)), made(fifo_make(path)) {}
    ~FifoAt() { fifo_remove(path); }
    FifoAt(const FifoAt&) = delete;
    FifoAt& operator=(const FifoAt&) = delete;
};

// Runs call; true when it waited on one of the FIFOs, which a writer then freed (once it had
// waited 10 s, and every second after until the call returned). Under Wine an open or a read
// of a FIFO does not wait.
inline bool fifo_waited(const std::vector<std::string>& fifos, const std::function<void()>& call) {
#ifdef _WIN32
    (void)fifos;
    call();
    return false;
#else
    std::mutex m;
    std::condition_variable cv;
    bool done = false, freed = false;
    std::thread rescuer([&] {
        std::unique_lock<std::mutex> lock(m);
        for (auto wait = std::chrono::seconds(10); !cv.wait_for(lock, wait, [&] { return done; });
             wait = std::chrono::seconds(1)) {
            freed = true;
            for (const std::string& path : fifos) {
                const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
                if (fd >= 0) close(fd);
            }
        }
    });
    call();
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    rescuer.join();
    return freed;
#endif
}
