// Holds a Wine server's desktop while the tests run (scripts/common.sh, hold_desktop): has Wine
// start the desktop's process (explorer) with this program's output (none), then leaves a copy of
// itself on the desktop until the server is stopped, so that process does not close and no test
// program starts it again. Exits 0 once the copy runs.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The copy: given the event to set once it runs, it holds the desktop until it is killed.
    if (__argc == 3 && std::strcmp(__argv[1], "hold") == 0) {
        HANDLE running = (HANDLE)(INT_PTR)std::strtoll(__argv[2], nullptr, 10);
        if (!SetEvent(running)) return 1;
        CloseHandle(running);
        Sleep(INFINITE);
        return 0;
    }
    if (!GetDesktopWindow()) return 1;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE running = CreateEventA(&inherited, TRUE, FALSE, nullptr);
    if (!running) return 1;
    char self[MAX_PATH] = "";
    if (!GetModuleFileNameA(nullptr, self, sizeof self)) return 1;
    std::string line = "\"" + std::string(self) + "\" hold " + std::to_string((long long)(INT_PTR)running);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return 1;
    CloseHandle(pi.hThread);
    const HANDLE both[] = {running, pi.hProcess};
    const DWORD woke = WaitForMultipleObjects(2, both, FALSE, 30000);
    CloseHandle(pi.hProcess);
    return woke == WAIT_OBJECT_0 ? 0 : 1;
}
