// The lock file: one holder at a time, a second taker told it is held (in this process as in
// another), free again once released, and gone with its holder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "core/FileLock.h"
#ifndef _WIN32
#include <sys/stat.h>
#endif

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

#ifndef _WIN32
// Only a plain file serves as the lock: a link there (to a file or to none) or a FIFO is not
// taken, nothing is made through the link, and what stands there stays.
TEST(FileLock, ALinkOrFifoAtTheLocksNameIsNotTaken) {
    TempDir dir, outside;
    const std::string path = dir.file("house.lock");
    struct Case {
        const char* what;
        bool fifo;
        bool target_there;
    };
    const Case cases[] = {
        {"link to a file", false, true}, {"link to none", false, false}, {"FIFO", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = outside.file("target");
        std::filesystem::remove(target);
        if (c.target_there) write_text_file(target, "outside\n");
        if (c.fifo)
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        else
            std::filesystem::create_symlink(target, path);
        FileLock lock;
        EXPECT_EQ(lock.take(path), FileLock::NOT_WRITABLE);
        EXPECT_FALSE(lock.held());
        EXPECT_EQ(std::filesystem::exists(target), c.target_there);
        if (c.target_there) EXPECT_EQ(read_text_file(target), "outside\n");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        std::filesystem::remove(path);
    }
}
#endif

}  // namespace
