// Files of a process's own beside a shared name (the conversions' scratch and working copies in
// the data folder): each made new at a name no other maker takes, threads and processes at the
// same moment included; an entry put at a candidate name (a file, a link, a FIFO, a folder) is
// passed over and left as it was, never opened or written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FifoPath.h"
#include "TestSupport.h"
#include "core/Disk.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::string own_name(const std::string& folder, const char* stem, int n, const char* ext) {
    return folder + stem + "-" + std::to_string(disk_process_id()) + "-" + std::to_string(n) + ext;
}

TEST(OwnFile, NamedWithTheProcessAndTheFirstFreeNumberBesideTheName) {
    TempDir dir;
    const std::string base = dir.file("PROJECT.TMP");
    const std::string folder = base.substr(0, base.size() - std::string("PROJECT.TMP").size());
    const std::string first = disk_own_file_make(base);
    EXPECT_EQ(first, own_name(folder, "PROJECT", 0, ".TMP"));
    EXPECT_EQ(disk_kind_here(first.c_str()), DISK_FILE);
    EXPECT_EQ(read_text_file(first), "");
    // While the first stands, the next number.
    EXPECT_EQ(disk_own_file_make(base), own_name(folder, "PROJECT", 1, ".TMP"));
    // Its number free again, it is taken again.
    ASSERT_TRUE(disk_file_remove(first.c_str()));
    EXPECT_EQ(disk_own_file_make(base), first);
    // A name without an extension; a folder that is not there; nothing named.
    EXPECT_EQ(disk_own_file_make(dir.file("scratch")), own_name(folder, "scratch", 0, ""));
    EXPECT_EQ(disk_own_file_make(dir.file("gone/PROJECT.TMP")), "");
    EXPECT_EQ(disk_own_file_make(""), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("PROJECT.TMP")));
}

TEST(OwnFile, AnEntryAtACandidateNameIsPassedOverAndLeftAsItWas) {
    TempDir dir, outside;
    const std::string base = dir.file("LIBRARY.BKP");
    const std::string folder = base.substr(0, base.size() - std::string("LIBRARY.BKP").size());
    const std::string victim = outside.file("victim"), nowhere = outside.file("nowhere");
    enum Entry { PLAIN, FOLDER, LINK, DANGLING, FIFO };
    const char* const said[] = {"a file", "a folder", "a link", "a link leading nowhere", "a FIFO"};
    for (Entry entry : {PLAIN, FOLDER, LINK, DANGLING, FIFO}) {
        SCOPED_TRACE(said[entry]);
        const std::string at = own_name(folder, "LIBRARY", 0, ".BKP");
        write_text_file(victim, "outside\n");
        switch (entry) {
            case PLAIN:
                write_text_file(at, "another's\n");
                break;
            case FOLDER:
                ASSERT_TRUE(std::filesystem::create_directory(at));
                break;
            case LINK:
            case DANGLING:
                ASSERT_TRUE(symlink_make(entry == LINK ? victim : nowhere, at));
                break;
            case FIFO:
                ASSERT_TRUE(fifo_make(at));
                break;
        }
        std::string made;
        EXPECT_FALSE(fifo_waited({at}, [&] { made = disk_own_file_make(base); }));
        EXPECT_EQ(made, own_name(folder, "LIBRARY", 1, ".BKP"));
        EXPECT_EQ(read_text_file(victim), "outside\n");
        EXPECT_EQ(disk_kind_here(nowhere.c_str()), DISK_NONE);
        const DiskKind expected[] = {DISK_FILE, DISK_FOLDER, DISK_LINK, DISK_LINK, DISK_FIFO};
        EXPECT_EQ(disk_kind_here(at.c_str()), expected[entry]);
        if (entry == PLAIN) EXPECT_EQ(read_text_file(at), "another's\n");
        disk_file_remove(made.c_str());
        // Links are removed on the system's own side: under Wine a link leading nowhere is not
        // removed through the Windows calls.
        if (entry == PLAIN || entry == FOLDER)
            std::filesystem::remove(at);
        else
            fifo_remove(at);
    }
}

// Makers at the same moment, threads of one process (one process number) and processes, never
// share a name: every name given is a file of its own.
TEST(OwnFile, MakersAtTheSameMomentNeverShareAName) {
    TempDir dir;
    const std::string base = dir.file("PROJECT.BKP");
    constexpr int kThreads = 4, kEach = 50;
    std::mutex lock;
    std::vector<std::string> names;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&] {
            for (int k = 0; k < kEach; k++) {
                const std::string made = disk_own_file_make(base);
                std::lock_guard<std::mutex> hold(lock);
                names.push_back(made);
            }
        });
    for (auto& t : threads) t.join();
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_EQ(distinct.count(""), 0u);
#ifndef _WIN32
    // Two processes, each naming its files while the other does: written each with its own text.
    int pipes[2][2];
    pid_t children[2];
    for (int c = 0; c < 2; c++) {
        ASSERT_EQ(pipe(pipes[c]), 0);
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            std::string out;
            for (int k = 0; k < kEach; k++) {
                const std::string made = disk_own_file_make(base);
                if (FILE* f = std::fopen(made.c_str(), "w")) {
                    std::fputs(std::to_string(getpid()).c_str(), f);
                    std::fclose(f);
                }
                out += made + "\n";
            }
            if (write(pipes[c][1], out.data(), out.size()) < 0) _exit(2);
            _exit(0);
        }
        close(pipes[c][1]);
    }
    for (int c = 0; c < 2; c++) {
        std::string got;
        char block[4096];
        for (ssize_t n; (n = read(pipes[c][0], block, sizeof block)) > 0;) got.append(block, (size_t)n);
        close(pipes[c][0]);
        int status = 0;
        ASSERT_EQ(waitpid(children[c], &status, 0), children[c]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        size_t lines = 0;
        for (size_t at = 0, end; (end = got.find('\n', at)) != std::string::npos; at = end + 1, lines++) {
            const std::string made = got.substr(at, end - at);
            EXPECT_TRUE(distinct.insert(made).second) << made;
            EXPECT_EQ(read_text_file(made), std::to_string(children[c])) << made;
        }
        EXPECT_EQ(lines, (size_t)kEach);
    }
#endif
}

}  // namespace
