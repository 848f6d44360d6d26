// Whole-file replacement on Windows: a file with the read-only attribute is refused and keeps
// its text and attribute; other attributes do not stop the replacement.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/FileReplace.h"

namespace {

TEST(FileReplaceAttributes, ReadOnlyAttributeRefusesTheReplacement) {
    ReporterReset reporter;
    TempDir dir;
    struct Case {
        DWORD attributes;
        bool replaced;
    };
    const Case cases[] = {
        {FILE_ATTRIBUTE_READONLY, false},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, false},
        {FILE_ATTRIBUTE_ARCHIVE, true},
        {FILE_ATTRIBUTE_NORMAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::string path = dir.file("a.cfg");
        write_text_file(path, "old\n");
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), c.attributes));
        FileReplace r;
        FILE* f = file_replace_open(path.c_str(), "w", &r);
        EXPECT_EQ(f != nullptr, c.replaced);
        if (f) {
            std::fputs("new\n", f);
            EXPECT_EQ(file_replace_close(&r), 0);
        }
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY,
                  c.attributes & FILE_ATTRIBUTE_READONLY);
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(read_text_file(path), c.replaced ? "new\n" : "old\n");
        EXPECT_EQ(GetFileAttributesA((path + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

}  // namespace
