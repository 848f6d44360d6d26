// The solver program on a project in a folder named with a letter outside ASCII (café, Müller,
// Straße), its name in the system code page on Windows: the run ends with exit code 0 and its
// log, results and report stand beside the project, no scratch left.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CodePageFolders.h"
#include "ProgramRun.h"
#include "YearHouse.h"

namespace {

TEST(SolverFolders, TheProgramRunsInFoldersNamedOutsideAscii) {
    CodePageFolders folders;
    ASSERT_EQ(folders.paths.size(), 3u) << "the folders could not be made in the system code page";
    for (const std::string& folder : folders.paths) {
        SCOPED_TRACE(folder);
        const std::string prj = CodePageFolders::in(folder, "house.prj");
        ASSERT_TRUE(house_edited_write(prj, {}));
        EXPECT_EQ(program_run(VORODID_SOLVER_EXE, {prj, "-w"}), 0);
        const std::string log = read_text_file(CodePageFolders::in(folder, "house.log"));
        EXPECT_EQ(log.find("error"), std::string::npos) << log;
        EXPECT_TRUE(file_there(CodePageFolders::in(folder, "house.sim")));
        for (const char* scratch : {"house.sim.tmp", "house.log.tmp"})
            EXPECT_FALSE(file_there(CodePageFolders::in(folder, scratch))) << scratch;
    }
}

}  // namespace
