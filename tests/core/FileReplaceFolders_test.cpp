// Whole-file replacement in folders named with a letter outside ASCII (café, Müller, Straße), their
// names in the system code page on Windows: a new file is made, an existing one replaced, a set
// put in place with a file named to go removed, a killed save's scratch removed and a read-only
// file refused, each leaving no scratch.
#include <gtest/gtest.h>

#include <string>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#endif

#include "CodePageFolders.h"
#include "TestSupport.h"
#include "core/FileReplace.h"

namespace {

// Writes text to path through a replacement; the result of the close (-1: not opened).
int replace(const std::string& path, const std::string& text) {
    FileReplace r;
    FILE* f = file_replace_open(path.c_str(), "w", &r);
    if (!f) return -1;
    std::fputs(text.c_str(), f);
    return file_replace_close(&r);
}

TEST(FileReplaceFolders, FilesAreWrittenInFoldersNamedOutsideAscii) {
    ReporterReset reporter;
    LogCapture log;
    CodePageFolders folders;
    ASSERT_EQ(folders.paths.size(), 3u) << "the folders could not be made in the system code page";
    for (const std::string& folder : folders.paths) {
        SCOPED_TRACE(folder);
        const std::string path = CodePageFolders::in(folder, "out.prj");
        EXPECT_EQ(replace(path, "new file\n"), 0) << log.text();
        EXPECT_EQ(read_text_file(path), "new file\n");
        write_text_file(path + ".tmp", "half a save");
        EXPECT_EQ(replace(path, "replaced\n"), 0) << log.text();
        EXPECT_EQ(read_text_file(path), "replaced\n");
        EXPECT_FALSE(file_there(path + ".tmp"));

        writable_set(path, false);
        EXPECT_EQ(replace(path, "lost\n"), -1);
        writable_set(path, true);
        EXPECT_EQ(read_text_file(path), "replaced\n");

        const std::string a = CodePageFolders::in(folder, "a.out"), b = CodePageFolders::in(folder, "b.out"),
                          gone = CodePageFolders::in(folder, "c.out");
        write_text_file(a, "old a\n");
        write_text_file(gone, "old c\n");
        {
            FileReplaceSet set;
            FILE* fa = set.open(a, "w");
            FILE* fb = set.open(b, "w");
            ASSERT_TRUE(fa && fb);
            std::fputs("new a\n", fa);
            std::fputs("new b\n", fb);
            EXPECT_EQ(set.close(fa), 0);
            EXPECT_EQ(set.close(fb), 0);
            set.remove_at_commit(gone);
            EXPECT_EQ(set.commit(), 0);
        }
        EXPECT_EQ(read_text_file(a), "new a\n");
        EXPECT_EQ(read_text_file(b), "new b\n");
        EXPECT_FALSE(file_there(gone));
        for (const std::string& name : {a, b, path}) EXPECT_FALSE(file_there(name + ".tmp")) << name;
    }
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0) << log.text();
}

}  // namespace
