// Whole-file replacement: the file is replaced only by a complete scratch, keeps its permissions,
// a read-only file is refused and left alone, symbolic links are followed (the link stays),
// and a failed write leaves the old file and no scratch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "WriteFailure.h"
#include "core/FileReplace.h"

namespace {

namespace fs = std::filesystem;

struct FileReplaceTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
    // Writes text to path through a replacement; the result of the close (-1: not opened).
    int replace(const std::string& path, const std::string& text) {
        FileReplace r;
        FILE* f = file_replace_open(path.c_str(), "w", &r);
        if (!f) return -1;
        std::fputs(text.c_str(), f);
        return file_replace_close(&r);
    }
    // No scratch file is left in the folder.
    void expect_no_scratch() {
        for (const auto& entry : fs::directory_iterator(dir.path))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
};

TEST_F(FileReplaceTest, ReplacesAWholeFileOrMakesANewOne) {
    const std::string path = dir.file("a.cfg");
    EXPECT_EQ(replace(path, "new file\n"), 0);
    EXPECT_EQ(read_text_file(path), "new file\n");
    write_text_file(path, "an old and much longer text\n");
    EXPECT_EQ(replace(path, "short\n"), 0);
    EXPECT_EQ(read_text_file(path), "short\n");
    EXPECT_EQ(errors(), 0);
    expect_no_scratch();
}

// A read-only file is not replaced (the rename would have done it without a word).
TEST_F(FileReplaceTest, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = dir.file("ro.cfg");
    write_text_file(path, "kept\n");
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(replace(path, "lost\n"), -1);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(read_text_file(path), "kept\n");
    expect_no_scratch();
}

// The scratch file of a save that was killed is removed by the next save, even one that is
// refused; anything but a plain file of that name is left alone.
TEST_F(FileReplaceTest, ScratchOfAKilledSaveGoesAtTheNextSave) {
    const std::string path = dir.file("p.prj");
    write_text_file(path, "old\n");
    write_text_file(path + ".tmp", "half a save");
    EXPECT_EQ(replace(path, "new\n"), 0);
    EXPECT_EQ(read_text_file(path), "new\n");
    expect_no_scratch();

    write_text_file(path + ".tmp", "half a save");
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(replace(path, "lost\n"), -1);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    expect_no_scratch();

    fs::create_directory(path + ".tmp");
    FileReplace r;
    EXPECT_EQ(file_replace_prepare(path.c_str(), &r), 0);
    EXPECT_TRUE(fs::is_directory(path + ".tmp"));
    fs::remove(path + ".tmp");
    EXPECT_EQ(file_data_flush(path.c_str()), 0);
    EXPECT_EQ(file_data_flush(dir.file("missing").c_str()), 1);
}

TEST_F(FileReplaceTest, FailedWriteKeepsTheOldFile) {
    const std::string path = dir.file("full.cfg");
    write_text_file(path, "kept\n");
    {
        WritesFail full;
        EXPECT_EQ(replace(path, std::string(100000, 'x')), 1);
    }
    EXPECT_EQ(read_text_file(path), "kept\n");
    EXPECT_NE(log.text().find(" Failed to write " + path), std::string::npos) << log.text();
    EXPECT_EQ(errors(), 1);
    expect_no_scratch();
}

#ifndef _WIN32
TEST_F(FileReplaceTest, PermissionsAreKept) {
    const std::string path = dir.file("mode.cfg");
    write_text_file(path, "old\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(replace(path, "new\n"), 0);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Links, absolute and relative, in a chain: the file at the end is replaced, the links stay;
// a link to a file not yet there makes that file; a loop is refused.
TEST_F(FileReplaceTest, SymbolicLinksAreFollowed) {
    fs::create_directories(dir.path / "real");
    const std::string real = dir.file("real/p.prj");
    write_text_file(real, "old\n");
    fs::create_symlink(real, dir.path / "abs.prj");
    fs::create_symlink("real/p.prj", dir.path / "rel.prj");
    fs::create_symlink("abs.prj", dir.path / "chain.prj");
    for (const char* link : {"abs.prj", "rel.prj", "chain.prj"}) {
        SCOPED_TRACE(link);
        const std::string text = std::string("through ") + link + "\n";
        EXPECT_EQ(replace(dir.file(link), text), 0);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path / link)));
        EXPECT_EQ(read_text_file(real), text);
    }
    fs::create_symlink("real/new.prj", dir.path / "dangling.prj");
    EXPECT_EQ(replace(dir.file("dangling.prj"), "made\n"), 0);
    EXPECT_EQ(read_text_file(dir.file("real/new.prj")), "made\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path / "dangling.prj")));

    fs::create_symlink("loop2.prj", dir.path / "loop1.prj");
    fs::create_symlink("loop1.prj", dir.path / "loop2.prj");
    EXPECT_EQ(replace(dir.file("loop1.prj"), "x\n"), -1);
    EXPECT_EQ(errors(), 0);
    expect_no_scratch();
}

TEST_F(FileReplaceTest, LinkToAReadOnlyFileIsRefused) {
    const std::string real = dir.file("ro.prj");
    write_text_file(real, "kept\n");
    fs::permissions(real, fs::perms::owner_read);
    fs::create_symlink(real, dir.path / "link.prj");
    EXPECT_EQ(replace(dir.file("link.prj"), "lost\n"), -1);
    EXPECT_EQ(read_text_file(real), "kept\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path / "link.prj")));
}
#endif

}  // namespace

namespace {

// A set of files is put in place only together, by its commit: until then, and when one of its
// writes fails, every file stays as it was and the scratch files go; a file named to go is
// removed only by the commit.
TEST_F(FileReplaceTest, ASetOfFilesIsPutInPlaceOnlyTogether) {
    struct Case {
        const char* what;
        const char* failing;  // the file whose writes fail, "" none
        bool commit;
        bool replaced;
    };
    const Case cases[] = {
        {"committed", "", true, true},
        {"not committed", "", false, false},
        {"a write of the second file fails", "b.out", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_text_file(dir.file("a.out"), "old a\n");
        write_text_file(dir.file("b.out"), "old b\n");
        write_text_file(dir.file("c.out"), "old c\n");
        {
            WritesFail full(*c.failing ? c.failing : "no such file");
            FileReplaceSet set;
            FILE* a = set.open(dir.file("a.out"), "w");
            FILE* b = set.open(dir.file("b.out"), "w");
            ASSERT_TRUE(a && b);
            set.remove_at_commit(dir.file("c.out"));
            std::fputs("new a\n", a);
            std::fputs("new b\n", b);
            EXPECT_EQ(set.close(b), *c.failing ? 1 : 0);
            EXPECT_EQ(set.close(a), 0);
            EXPECT_EQ(read_text_file(dir.file("a.out")), "old a\n");  // nothing before the commit
            if (c.commit) {
                EXPECT_EQ(set.commit(), 0);
            }
        }
        EXPECT_EQ(read_text_file(dir.file("a.out")), c.replaced ? "new a\n" : "old a\n");
        EXPECT_EQ(read_text_file(dir.file("b.out")), c.replaced ? "new b\n" : "old b\n");
        EXPECT_EQ(fs::exists(dir.file("c.out")), !c.replaced);
        expect_no_scratch();
    }
}

}  // namespace
