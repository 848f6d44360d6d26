// A racer at a writer's scratch name: while alive, it moves the entry at folder/name away, puts a
// symbolic link to a file outside there (or with fifo a FIFO), takes it away and moves the entry
// back, over and over (natively a thread, under Wine a Unix shell loop), so that a writer's commit
// finds the link, or another file, at its scratch name at any instant between its write and its
// rename. A reader the racer's FIFO holds is let go before the FIFO goes (natively: under Wine an
// open of a FIFO does not wait).
// slow() spaces the swaps out (a tenth of a second each), so that a loaded machine's writer still
// finds a window to commit in while the racer lives.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "FifoPath.h"
#include "TestSupport.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

struct ScratchSwapper {
    std::string folder, name, outside;
#ifdef _WIN32
    explicit ScratchSwapper(std::string in, std::string at, std::string to, bool fifo = false)
        : folder(std::move(in)), name(std::move(at)), outside(std::move(to)) {
        const std::string script = folder + "\\swap.sh";
        const std::string put = fifo ? "mkfifo " + name : "ln -s '" + unix_name_of(outside) + "' " + name;
        write_text_file(script, "cd '" + unix_name_of(folder) + "'\n" +
                                    "while [ ! -e swap.stop ]; do\n"
                                    "  if mv " +
                                    name +
                                    " swap.hold 2>/dev/null; then\n"
                                    "    " +
                                    put + " 2>/dev/null && rm -f " + name +
                                    "\n"
                                    "    mv -n swap.hold " +
                                    name +
                                    "; rm -f swap.hold\n"
                                    "    echo x >> swap.count\n"
                                    "    [ -e swap.slow ] && sleep 0.1\n"
                                    "  fi\n"
                                    "done\n"
                                    "touch swap.done\n");
        started = unix_command_run("Z:\\bin\\sh \"" + unix_name_of(script) + "\"", [] { return true; });
    }
    void slow() { write_text_file(folder + "\\swap.slow", ""); }
    // Stops the loop; how many times it swapped.
    int stop() {
        if (!started) return 0;
        write_text_file(folder + "\\swap.stop", "");
        for (int i = 0;
             i < 400 && GetFileAttributesA((folder + "\\swap.done").c_str()) == INVALID_FILE_ATTRIBUTES; i++)
            Sleep(25);
        started = false;
        const std::string count = read_text_file(folder + "\\swap.count");
        for (const char* f : {"swap.sh", "swap.stop", "swap.done", "swap.count", "swap.hold", "swap.slow"})
            DeleteFileA((folder + "\\" + f).c_str());
        return (int)count.size() / 2;
    }
    bool started = false;
#else
    explicit ScratchSwapper(std::string in, std::string at, std::string to, bool fifo = false)
        : folder(std::move(in)), name(std::move(at)), outside(std::move(to)) {
        racer = std::thread([this, fifo] {
            const std::string here = folder + "/" + name, hold = folder + "/swap.hold";
            while (!done) {
                if (std::rename(here.c_str(), hold.c_str()) != 0) {
                    std::this_thread::yield();
                    continue;
                }
                if ((fifo ? mkfifo(here.c_str(), 0600) : symlink(outside.c_str(), here.c_str())) == 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    struct stat st;
                    if (fifo && lstat(here.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
                        const int fd = open(here.c_str(), O_WRONLY | O_NONBLOCK);
                        if (fd >= 0) close(fd);
                    }
                    if (lstat(here.c_str(), &st) == 0 && (S_ISLNK(st.st_mode) || S_ISFIFO(st.st_mode)))
                        unlink(here.c_str());
                }
                // Never over what the writer put there since.
                if (renameat2(AT_FDCWD, hold.c_str(), AT_FDCWD, here.c_str(), RENAME_NOREPLACE) != 0)
                    unlink(hold.c_str());
                swaps++;
                std::this_thread::sleep_for(std::chrono::microseconds(slowed ? 100000 : 50));
            }
        });
    }
    void slow() { slowed = true; }
    int stop() {
        if (!racer.joinable()) return swaps;
        done = true;
        racer.join();
        unlink((folder + "/swap.hold").c_str());
        return swaps;
    }
    std::atomic<bool> done{false}, slowed{false};
    std::atomic<int> swaps{0};
    std::thread racer;
#endif
    ~ScratchSwapper() { stop(); }
    ScratchSwapper(const ScratchSwapper&) = delete;
    ScratchSwapper& operator=(const ScratchSwapper&) = delete;
};

// Runs `once` (true when the file came out) `rounds` times while a racer swaps a link to outside
// (or a FIFO) in and out at folder/name, then takes away what the racer left there; prints what
// came out and expects the racer to have swapped.
inline void raced_rounds(const std::string& what, const std::string& folder, const std::string& name,
                         const std::string& outside, bool fifo, int rounds, const std::function<bool(int)>& once) {
    int came = 0, swaps = 0;
    {
        ScratchSwapper racer(folder, name, outside, fifo);
        for (int k = 0; k < rounds; k++) came += once(k) ? 1 : 0;
        swaps = racer.stop();
    }
    std::printf("%s%s: %d of %d came out, %d swaps\n", what.c_str(), fifo ? " FIFO" : " link", came, rounds, swaps);
    EXPECT_GT(swaps, 0);
    fifo_remove((std::filesystem::path(folder) / name).string());
}

#ifndef _WIN32
#include <sys/types.h>

#include "core/Error.h"

// Puts a symbolic link to a file outside (or with fifo a FIFO) at a writer's scratch file the
// moment the program logs a copy made from it ("file_copy" from the scratch): between the write of
// the scratch and the copy of it. The scratch written is moved to <scratch>.written first. The
// program's log goes on to where it went. Native only: the log is a stream of the C library's own,
// which calls back on every write.
struct CopyFromScratchSwap {
    std::string scratch, outside;
    bool fifo;
    FILE* saved;
    FILE* stream = nullptr;
    std::string seen;
    int swaps = 0;
    CopyFromScratchSwap(std::string at, std::string to, bool put_fifo)
        : scratch(std::move(at)), outside(std::move(to)), fifo(put_fifo), saved(log_file) {
        cookie_io_functions_t io{};
        io.write = [](void* cookie, const char* buffer, size_t size) -> ssize_t {
            auto* self = static_cast<CopyFromScratchSwap*>(cookie);
            if (self->saved) {
                std::fwrite(buffer, 1, size, self->saved);
                std::fflush(self->saved);
            }
            self->seen.append(buffer, size);
            if (self->swaps == 0 &&
                self->seen.find("file_copy\n  from " + self->scratch + "\n") != std::string::npos &&
                std::rename(self->scratch.c_str(), (self->scratch + ".written").c_str()) == 0) {
                self->swaps++;
                if (self->fifo ? mkfifo(self->scratch.c_str(), 0600)
                               : symlink(self->outside.c_str(), self->scratch.c_str()))
                    self->swaps = -1;
            }
            return (ssize_t)size;
        };
        stream = fopencookie(this, "w", io);
        if (stream) log_file = stream;
    }
    ~CopyFromScratchSwap() {
        log_file = saved;
        if (stream) std::fclose(stream);
    }
    CopyFromScratchSwap(const CopyFromScratchSwap&) = delete;
    CopyFromScratchSwap& operator=(const CopyFromScratchSwap&) = delete;
};
#endif
