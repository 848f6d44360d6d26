// The data folder below a folder named with a letter outside ASCII (a user's APPDATA under
// "café", "Müller", "Straße"), its names in the system code page on Windows: it is made at the
// first start, the configuration and the recent list are written there and read back, and the
// current folder is given as it is.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "CodePageFolders.h"
#include "TestSupport.h"
#include "app/Recent.h"
#include "core/Reader.h"
#include "shell/Config.h"
#include "shell/Startup.h"

namespace {

struct DataFolders : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    std::string cwd = current_folder();
    ~DataFolders() override {
#ifdef _WIN32
        _chdir(cwd.c_str());
#else
        chdir(cwd.c_str());
#endif
        reader_reset();
        config_reset();
        recent_projects_reset();
        startup_reset();
    }
    static std::string current_folder() {
        char here[STARTUP_PATH_SIZE];
        current_dir_get(here, sizeof here);
        return here;
    }
};

TEST_F(DataFolders, SettingsAreWrittenAndReadInFoldersNamedOutsideAscii) {
    CodePageFolders folders;
    ASSERT_EQ(folders.paths.size(), 3u) << "the folders could not be made in the system code page";
    for (const std::string& appdata : folders.paths) {
        SCOPED_TRACE(appdata);
        startup_reset();
        startup_data_folder(appdata.c_str(), "C:\\VorodiD\\VOZORAR2.exe");
        const std::string sep(1, CODE_PAGE_SEPARATOR);
        EXPECT_EQ(std::string(data_drive) + data_dir, appdata + sep + "Vorn" + sep + "VorodiD" + sep);
        // The first start leaves the current folder at APPDATA.
        EXPECT_EQ(current_folder(), appdata);

        config_reset();
        cell_jump = 7;
        std::snprintf(converter_path, sizeof converter_path, "%s",
                      CodePageFolders::in(appdata, "ZOWPCONV.exe").c_str());
        write_config_file();
        config_reset();
        read_config_file();
        EXPECT_EQ(cell_jump, 7);
        EXPECT_EQ(std::string(converter_path), CodePageFolders::in(appdata, "ZOWPCONV.exe"));

        recent_projects_reset();
        const std::string project = CodePageFolders::in(appdata, "house.prj");
        recent_projects_add(project.c_str());
        write_recent_projects();
        recent_projects_reset();
        read_recent_projects();
        ASSERT_EQ(recent_project_count, 1);
        EXPECT_EQ(std::string(recent_projects[0]), project);
    }
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0) << log.text();
}

}  // namespace
