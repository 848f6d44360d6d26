// The path to open for a file named by a project: relative names lie in the project's folder.
#include <gtest/gtest.h>

#include "core/FileBeside.h"

namespace {

TEST(FileBeside, RelativeNamesJoinTheProjectFolderFullPathsStay) {
    struct Case {
        const char* project;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\work\\house.prj", "newyear.wth", "C:\\work\\newyear.wth"},
        {"C:\\work\\house.prj", "data\\newyear.wth", "C:\\work\\data\\newyear.wth"},
        {"C:\\work\\house.prj", "..\\data\\newyear.wth", "C:\\work\\..\\data\\newyear.wth"},
        {"C:\\work\\house.prj", ".\\newyear.wth", "C:\\work\\.\\newyear.wth"},
        {"C:/work/house.prj", "newyear.wth", "C:/work/newyear.wth"},
        {"C:\\work/sub\\house.prj", "a.cvf", "C:\\work/sub\\a.cvf"},
        {"\\\\server\\share\\house.prj", "a.wpc", "\\\\server\\share\\a.wpc"},
        {"/home/u/house.prj", "a.ewc", "/home/u/a.ewc"},
        {"C:\\work\\", "a.dvf", "C:\\work\\a.dvf"},
        {"C:house.prj", "a.wth", "C:a.wth"},
        {"C:", "a.wth", "C:a.wth"},
        // Full paths, drive-relative names and rooted names are the user's own.
        {"C:\\work\\house.prj", "D:\\weather\\a.wth", "D:\\weather\\a.wth"},
        {"C:\\work\\house.prj", "d:a.wth", "d:a.wth"},
        {"C:\\work\\house.prj", "\\weather\\a.wth", "\\weather\\a.wth"},
        {"C:\\work\\house.prj", "\\\\server\\share\\a.wth", "\\\\server\\share\\a.wth"},
        {"/home/u/house.prj", "/data/a.wth", "/data/a.wth"},
        // No file, or no folder to complete a name with.
        {"C:\\work\\house.prj", "null", "null"},
        {"C:\\work\\house.prj", "", ""},
        {"house.prj", "a.wth", "a.wth"},
        {"", "a.wth", "a.wth"},
        {nullptr, "a.wth", "a.wth"},
        // Bytes of the code page pass unchanged.
        {"C:\\d\xe9j\xe0\\house.prj", "\xe9t\xe9.wth", "C:\\d\xe9j\xe0\\\xe9t\xe9.wth"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_beside(c.project, c.name), c.path)
            << (c.project ? c.project : "(none)") << " + " << c.name;
    EXPECT_EQ(file_beside("C:\\work\\house.prj", nullptr), "");
}

}  // namespace
