// The lock file: one holder at a time, a second taker told it is held (in this process as in
// another), free again once released, and gone with its holder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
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

}  // namespace
