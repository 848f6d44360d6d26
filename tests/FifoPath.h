// FIFOs for readers that must refuse one at once: made at a path (under Wine through the
// system's mkfifo), and a guard that frees a reader that waits on one all the same.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Makes a FIFO at path. False when it cannot: Windows itself has none, and Wine's has to be made
// by the Unix mkfifo on the path's Unix name.
inline bool fifo_make(const std::string& path) {
#ifdef _WIN32
    using UnixName = char*(CDECL*)(const WCHAR*);
    const auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH];
    if (!unix_name || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return false;
    char* name = unix_name(wide);
    if (!name) return false;
    std::string command = "Z:\\usr\\bin\\mkfifo " + std::string(name);
    HeapFree(GetProcessHeap(), 0, name);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Wine does not wait for a Unix program: the FIFO is there when a handle to it is a pipe's.
    for (int tries = 0; tries < 400; tries++) {
        HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            const DWORD type = GetFileType(h);
            CloseHandle(h);
            if (type == FILE_TYPE_PIPE) return true;
        }
        Sleep(25);
    }
    return false;
#else
    return mkfifo(path.c_str(), 0600) == 0;
#endif
}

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
