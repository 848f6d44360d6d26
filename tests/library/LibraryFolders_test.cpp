// Library files in folders named with a letter outside ASCII (café, Müller, Straße), their names
// in the system code page on Windows, the library's working copy in such a folder too: a library
// is read, saved there and read again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CodePageFolders.h"
#include "TestSupport.h"
#include "core/Reader.h"
#include "elements/FlowElement.h"
#include "library/LibConvert.h"
#include "library/Library.h"
#include "library/LibraryFixtures.h"
#include "shell/Startup.h"

namespace {

TEST(LibraryFolders, LibrariesAreSavedAndReadInFoldersNamedOutsideAscii) {
    ReporterReset reporter;
    LogCapture log;
    CodePageFolders folders;
    ASSERT_EQ(folders.paths.size(), 3u) << "the folders could not be made in the system code page";
    reader_reset();
    library_mode = 0;
    for (const std::string& folder : folders.paths) {
        SCOPED_TRACE(folder);
        std::snprintf(library_backup_path, sizeof library_backup_path, "%s",
                      CodePageFolders::in(folder, "LIBRARY.BKP").c_str());
        const std::string in = CodePageFolders::in(folder, "office.lb0");
        const std::string out = CodePageFolders::in(folder, "saved.lb0");
        write_text_file(in, read_text_file(fixture_path("office.lb0")));
        char path[LIBRARY_PATH_SIZE], description[LIBRARY_DESC_SIZE];
        std::snprintf(path, sizeof path, "%s", in.c_str());
        library_lists_start();
        ASSERT_EQ(library_file_read(path, description, 0), 1) << log.text();
        EXPECT_EQ(library_file_write(out.c_str(), description, 0), 1) << log.text();
        EXPECT_EQ(read_text_file(out), read_text_file(in));
        std::snprintf(path, sizeof path, "%s", out.c_str());
        library_lists_start();
        EXPECT_EQ(library_file_read(path, description, 0), 1) << log.text();
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0) << log.text();
        library_lists_free();
    }
    reader_reset();
    library_lists_free();
    library_convert_install();
    library_backup_path[0] = '\0';
}

}  // namespace
