// The lock file: one holder at a time, a second taker told it is held (in this process as in
// another), free again once released, and gone with its holder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FifoPath.h"
#include "TestSupport.h"
#include "core/Disk.h"
#include "core/FileLock.h"

namespace {

TEST(FileLock, OneHolderAtATime) {
    TempDir dir;
    const std::string path = dir.file("house.lock");
    FileLock first, second;
    ASSERT_EQ(first.take(path), FileLock::TAKEN);
    EXPECT_TRUE(first.held());
    EXPECT_EQ(second.take(path), FileLock::HELD_ELSEWHERE);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(second.take(path), FileLock::TAKEN);
    EXPECT_EQ(first.take(path), FileLock::HELD_ELSEWHERE);
    {
        FileLock scoped;
        second.release();
        EXPECT_EQ(scoped.take(path), FileLock::TAKEN);
    }
    EXPECT_EQ(first.take(path), FileLock::TAKEN);
    EXPECT_EQ(FileLock().take(dir.file("no such folder/house.lock")), FileLock::NOT_WRITABLE);
}

// Only a plain file serves as the lock: a link there (to a file or to none), a FIFO or a folder
// is not taken, nothing is made, opened or removed through the link (under Wine too, where a Unix
// link shows as its file and a delete-on-close open would remove that file), and what stands
// there stays. A plain file a holder left is taken, and goes with the lock.
TEST(FileLock, ALinkOrFifoAtTheLocksNameIsNotTaken) {
    TempDir dir, outside;
    const std::string path = dir.file("house.lock");
    enum Make { LINK, DANGLING, FIFO, FOLDER, LEFT, CASED };
    struct Case {
        const char* what;
        Make make;
        DiskKind kind;
    };
    const Case cases[] = {{"link to a file", LINK, DISK_LINK},
                          {"link to none", DANGLING, DISK_LINK},
                          {"FIFO", FIFO, DISK_FIFO},
                          {"folder", FOLDER, DISK_FOLDER},
                          {"a file a holder left", LEFT, DISK_FILE},
                          {"link to HOUSE.LOCK beside it", CASED, DISK_LINK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = c.make == CASED ? dir.file("HOUSE.LOCK") : outside.file("target");
        std::filesystem::remove(target);
        if (c.make == LINK || c.make == CASED) write_text_file(target, "outside\n");
        bool made = true;
        if (c.make == FIFO) made = fifo_make(path);
        if (c.make == LINK || c.make == DANGLING || c.make == CASED) made = symlink_make(target, path);
        if (c.make == FOLDER) made = std::filesystem::create_directory(path);
        ASSERT_TRUE(made);
        if (c.make == LEFT) write_text_file(path, "");
        FileLock lock;
        EXPECT_EQ(lock.take(path), c.make == LEFT ? FileLock::TAKEN : FileLock::NOT_WRITABLE);
        EXPECT_EQ(lock.held(), c.make == LEFT);
        lock.release();
        const bool to_file = c.make == LINK || c.make == CASED;
        EXPECT_EQ(disk_kind_here(target.c_str()), to_file ? DISK_FILE : DISK_NONE);
        if (to_file) {
            EXPECT_EQ(read_text_file(target), "outside\n");
        }
        EXPECT_EQ(disk_kind_here(path.c_str()), c.make == LEFT ? DISK_NONE : c.kind);
        if (c.make == FOLDER)
            std::filesystem::remove(path);
        else if (c.make != LEFT)
            fifo_remove(path);
        if (c.make == CASED) std::filesystem::remove(target);
    }
}

}  // namespace
