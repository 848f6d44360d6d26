// A case that hangs under Wine would otherwise only be killed by ctest's timeout, its output
// ending at its name. A watching thread ends the program once one case has run far longer than
// any case takes, after printing what was on the screen: every window of this program and of the
// processes it started (class, caption, visible, enabled, owner), the open dialog first, and where
// the cases' thread is.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcesses.h"

// Far past the longest case (a minute and more for a solver case on a slow machine), within ctest's
// timeout of a whole program; VORODID_HANG_SECONDS sets another limit (to see the report).
constexpr int HANG_WATCH_SECONDS = 300;

struct HangWatch {
    HANDLE main_thread = nullptr;  // the thread the cases run on
    std::mutex mutex;
    std::string test;  // the case that runs; "" between cases
    std::chrono::steady_clock::time_point since{};
};

inline HangWatch& hang_watch() {
    static HangWatch* watch = new HangWatch;  // never freed: the thread outlives the statics
    return *watch;
}

// One line for a window, read without sending it anything (its thread may be the one that hangs).
inline void hang_watch_window(HWND w, int depth) {
    char cls[64] = "";
    GetClassNameA(w, cls, sizeof cls);
    wchar_t wide[128] = L"";
    InternalGetWindowText(w, wide, 128);
    char caption[256] = "";
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, caption, sizeof caption, nullptr, nullptr);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    std::fprintf(stderr, "%*s%p pid %lu \"%s\" \"%s\"%s%s owner %p\n", 2 * depth, "", (void*)w,
                 (unsigned long)pid, cls, caption, IsWindowVisible(w) ? " visible" : " hidden",
                 IsWindowEnabled(w) ? " enabled" : " disabled", (void*)GetWindow(w, GW_OWNER));
}

// Where the cases' thread is: its frames, each as module+offset (the module's symbols, listed by
// x86_64-w64-mingw32-nm, name the function at the image base plus the offset),
// and whether it uses the processor (a loop) or waits.
inline void hang_watch_stack(HANDLE thread) {
    FILETIME created, ended, kernel0, user0, kernel1, user1;
    GetThreadTimes(thread, &created, &ended, &kernel0, &user0);
    Sleep(2000);
    GetThreadTimes(thread, &created, &ended, &kernel1, &user1);
    const auto ticks = [](const FILETIME& k, const FILETIME& u) {
        return ((ULONGLONG)k.dwHighDateTime << 32 | k.dwLowDateTime) + ((ULONGLONG)u.dwHighDateTime << 32 | u.dwLowDateTime);
    };
    std::fprintf(stderr, "the cases' thread used %.2f s of processor in 2 s; its frames:\n",
                 (double)(ticks(kernel1, user1) - ticks(kernel0, user0)) / 1e7);
#ifdef _WIN64
    if (SuspendThread(thread) == (DWORD)-1) return;
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    if (GetThreadContext(thread, &context)) {
        for (int frame = 0; frame < 48 && context.Rip; ++frame) {
            HMODULE module = nullptr;
            char name[MAX_PATH] = "?";
            if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(context.Rip), &module))
                GetModuleFileNameA(module, name, sizeof name);
            std::fprintf(stderr, "  %s+0x%llx\n", name,
                         (unsigned long long)(context.Rip - reinterpret_cast<DWORD64>(module)));
            DWORD64 base = 0;
            PRUNTIME_FUNCTION entry = RtlLookupFunctionEntry(context.Rip, &base, nullptr);
            if (!entry) {  // a leaf function: its return address is on top of the stack
                context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
                context.Rsp += 8;
                continue;
            }
            PVOID handler_data = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, entry, &context, &handler_data, &establisher,
                             nullptr);
        }
    }
    ResumeThread(thread);
#endif
}

inline void hang_watch_report(const std::string& test, long long seconds) {
    std::fprintf(stderr, "\n%s has run %lld s: the program is ended. Its windows, top first:\n", test.c_str(),
                 seconds);
    std::vector<DWORD> pids = child_processes();
    pids.insert(pids.begin(), GetCurrentProcessId());
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            for (DWORD want : *reinterpret_cast<std::vector<DWORD>*>(p))
                if (pid == want) {
                    hang_watch_window(w, 0);
                    if (IsWindowVisible(w))
                        EnumChildWindows(
                            w,
                            [](HWND c, LPARAM top) -> BOOL {
                                if (GetParent(c) == reinterpret_cast<HWND>(top) && IsWindowVisible(c))
                                    hang_watch_window(c, 1);
                                return TRUE;
                            },
                            reinterpret_cast<LPARAM>(w));
                }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&pids));
    for (size_t i = 1; i < pids.size(); ++i) std::fprintf(stderr, "started process %lu still runs\n", (unsigned long)pids[i]);
    if (hang_watch().main_thread) hang_watch_stack(hang_watch().main_thread);
    std::fflush(stderr);
    std::fflush(stdout);
    for (size_t i = 1; i < pids.size(); ++i)
        if (HANDLE child = OpenProcess(PROCESS_TERMINATE, FALSE, pids[i])) {
            TerminateProcess(child, 3);
            CloseHandle(child);
        }
    TerminateProcess(GetCurrentProcess(), 3);
}

struct HangWatchListener : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override {
        HangWatch& w = hang_watch();
        std::lock_guard<std::mutex> lock(w.mutex);
        w.test = std::string(info.test_suite_name()) + "." + info.name();
        w.since = std::chrono::steady_clock::now();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        HangWatch& w = hang_watch();
        std::lock_guard<std::mutex> lock(w.mutex);
        w.test.clear();
    }
};

inline void hang_watch_start() {
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hang_watch().main_thread,
                    THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, 0);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HangWatchListener);
    long limit = HANG_WATCH_SECONDS;
    if (const char* v = std::getenv("VORODID_HANG_SECONDS")) limit = std::strtol(v, nullptr, 10);
    std::thread([limit] {
        for (;;) {
            Sleep(1000);
            std::string test;
            long long seconds = 0;
            {
                HangWatch& w = hang_watch();
                std::lock_guard<std::mutex> lock(w.mutex);
                if (w.test.empty()) continue;
                seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - w.since)
                              .count();
                if (seconds < limit) continue;
                test = w.test;
            }
            hang_watch_report(test, seconds);
        }
    }).detach();
}
