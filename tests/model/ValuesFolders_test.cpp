// Values files in folders named with a letter outside ASCII (café, Müller, Straße), their names
// in the system code page on Windows: the project's values files are read with their names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CodePageFolders.h"
#include "SystemsWorld.h"

namespace {

struct ValuesFolders : SystemsWorld {
    ValuesFileInfo info = {0, nullptr, "", 1, 1};
    void TearDown() override {
        values_file_info_clear(&info);
        SystemsWorld::TearDown();
    }
};

TEST_F(ValuesFolders, ValuesFilesAreReadInFoldersNamedOutsideAscii) {
    CodePageFolders folders;
    ASSERT_EQ(folders.paths.size(), 3u) << "the folders could not be made in the system code page";
    const std::string fixtures = std::string(VORODID_FIXTURES) + "/fuzz/values/";
    struct Case {
        const char* file;
        const char* kind;
    };
    for (const Case& c : {Case{"good.cvf", "CVF"}, Case{"good.dvf", "DVF"}}) {
        for (const std::string& folder : folders.paths) {
            SCOPED_TRACE(folder + " " + c.file);
            const std::string path = CodePageFolders::in(folder, c.file);
            write_text_file(path, read_text_file(fixtures + c.file));
            char kept[VALUES_PATH_KEPT];
            std::snprintf(kept, sizeof kept, "%s", path.c_str());
            error_report(ERR_COUNT_RESET, "", 0, "");
            EXPECT_EQ(values_file_read_kept(kept, c.kind, &info), 0);
            EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
            EXPECT_EQ(kept, path);
            EXPECT_GT(info.count, 0);
            values_file_info_clear(&info);
        }
    }
}

}  // namespace
