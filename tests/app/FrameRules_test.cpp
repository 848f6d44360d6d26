// Frame rules without a window: the toolbar's height by width, the ZaroreDaz's place and view
// in the client area, the files of the File menu and the About box's dates.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "TestSupport.h"
#include "shell/AppState.h"
#include "app/FrameRules.h"
#include "shell/Startup.h"
#include "model/RunControl.h"

namespace {

TEST(FrameRules, ToolbarHeightFollowsTheWidth) {
    struct Case {
        int32_t width, height;
    } cases[] = {{1000, 25}, {470, 25},  {469, 52},  {254, 52},  {253, 79},
                 {156, 79},  {155, 106}, {149, 106}, {148, 133}, {0, 133}};
    for (const Case& c : cases) EXPECT_EQ(toolbar_height_for_width(c.width), c.height) << c.width;
}

// 8-pixel cells, scroll bars 17 pixels: the whole 66 x 58 grid fits a large client area; a
// smaller one shows part of it with both scroll bars, centred on the cursor or flush with the
// grid's edge near it.
TEST(FrameRules, ViewLayoutCentresTheCursorAndCountsScrollBars) {
    struct Case {
        int32_t width, avail, cursor_col, cursor_row;
        ViewLayout expect;
    } cases[] = {
        // everything fits: no scroll bars, the window is the grid's size
        {800, 600, 1, 1, {528, 464, 66, 58, 0, 0}},
        // both bars: 300 / 8 -> 38 columns, 200 / 8 -> 25 rows, less a bar each
        {300, 200, 1, 1, {300, 200, 36, 23, 0, 0}},
        // cursor in the middle of the grid: centred
        {300, 200, 33, 29, {300, 200, 36, 23, 15, 18}},
        // cursor near the far edges: flush with them
        {300, 200, 64, 56, {300, 200, 36, 23, 30, 35}},
        // only columns too few: the horizontal bar fits below the grid's rows
        {300, 600, 1, 1, {300, 481, 38, 58, 0, 0}},
        // a minimized window: no negative size or count
        {0, -60, 1, 1, {0, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        ViewLayout v = view_layout_compute(c.width, c.avail, 17, 17, 8, 66, 58, c.cursor_col, c.cursor_row);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.avail));
        EXPECT_EQ(v.width, c.expect.width);
        EXPECT_EQ(v.height, c.expect.height);
        EXPECT_EQ(v.view_cols, c.expect.view_cols);
        EXPECT_EQ(v.view_rows, c.expect.view_rows);
        EXPECT_EQ(v.view_col, c.expect.view_col);
        EXPECT_EQ(v.view_row, c.expect.view_row);
    }
}

struct FilePathTest : ::testing::Test {
    FilePathTest() {
        app_state_reset();
        startup_reset();
        std::strcpy(project_drive, "C:");
        std::strcpy(project_dir, "\\work\\");
        std::strcpy(project_name, "office");
        std::strcpy(data_drive, "D:");
        std::strcpy(data_dir, "\\Users\\ann\\Vorn\\VorodiW\\");
        std::strcpy(weather_file, "C:\\wx\\denver.wth");
        std::strcpy(contaminant_file, "outdoor.ctm");
        std::strcpy(cvf_file, "null");
        std::strcpy(dvf_file, "data\\shades.dvf");
        std::strcpy(wpc_settings.wpc_path, "null");
    }
    ~FilePathTest() override {
        app_state_reset();
        startup_reset();
        run_control_reset();
    }
};

TEST_F(FilePathTest, EachFileItemNamesItsFile) {
    struct Case {
        int32_t id;
        const char* path;
        const char* extension;
    } cases[] = {
        {4147, "C:\\work\\office.pld", ".pld"},
        {4153, "C:\\work\\office.age", ".age"},
        {4155, "C:\\work\\office.log", ".log"},
        {4151, "C:\\work\\office.val", ".val"},
        {4148, "C:\\wx\\denver.wth", ".wth"},
        // names without a folder or drive lie in the project's folder
        {4146, "C:\\work\\outdoor.ctm", ".ctm"},
        {4145, "C:\\work\\data\\shades.dvf", ".dvf"},
        {4134, "", ".cvf"},  // "null": no file
        {4149, "", ".wpc"},
        {4163, "D:\\Users\\ann\\Vorn\\VorodiW\\VOZORAR2.log", ".log"},
        // the solver's folder ends in X where the data folder's ends in W
        {4161, "D:\\Users\\ann\\Vorn\\VorodiX\\DEDUVAV2.log", ".log"},
    };
    for (const Case& c : cases) {
        char path[FRAME_PATH_SIZE];
        const char* extension = nullptr;
        ASSERT_EQ(command_file_path(c.id, path, &extension), 1) << c.id;
        EXPECT_STREQ(path, c.path) << c.id;
        EXPECT_STREQ(extension, c.extension) << c.id;
    }
    char path[FRAME_PATH_SIZE];
    const char* extension = nullptr;
    EXPECT_EQ(command_file_path(100, path, &extension), 0);
    // A name the project's folder would make too long is no file, never a cut path.
    std::strcpy(contaminant_file, std::string(FRAME_PATH_SIZE - 4, 'c').c_str());
    ASSERT_EQ(command_file_path(4146, path, &extension), 1);
    EXPECT_STREQ(path, "");
}

TEST_F(FilePathTest, SolverLogOfAVeryShortDataFolder) {
    std::strcpy(data_drive, "");
    std::strcpy(data_dir, "\\");
    char path[FRAME_PATH_SIZE];
    const char* extension = nullptr;
    ASSERT_EQ(command_file_path(4161, path, &extension), 1);
    EXPECT_STREQ(path, "\\DEDUVAV2.log");
}

TEST(FrameRules, AboutDateText) {
    struct tm t {};
    t.tm_year = 2021 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_isdst = -1;
    char text[64];
    about_date_text(std::mktime(&t), text, sizeof text);
    EXPECT_STREQ(text, "March 05, 2021  14:07");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 0;
    t.tm_min = 0;
    about_date_text(std::mktime(&t), text, sizeof text);
    EXPECT_STREQ(text, "December 31, 2021  00:00");
    EXPECT_STREQ(about_no_date, "xx/xx/xx xx:xx");
}

}  // namespace
