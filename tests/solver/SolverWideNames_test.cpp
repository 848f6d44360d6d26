// The solver program given a project in a folder whose name the system code page cannot hold
// (Işık beside Isik, Ελλάδα, 家): it refuses the run, naming the folder as written, and never
// runs on the look-alike Isik, whose project and files stay as they were.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "WideNameFolders.h"
#include "YearHouse.h"

namespace {

TEST(SolverWideNames, AProjectInAFolderTheCodePageCannotHoldIsRefused) {
    WideNameFolders folders;
    ASSERT_TRUE(folders.ready()) << "the folders could not be made, or Isik is not the narrow form of Işık";
    const std::string lookalike_project = folders.lookalike + "\\house.prj";
    ASSERT_TRUE(house_edited_write(lookalike_project, {}));
    const std::string project_text = read_text_file(lookalike_project);
    // How each folder's name is shown: the letters the code page cannot hold by their numbers.
    const char* const shown[] = {"I<U+015F><U+0131>k", "<U+0395><U+03BB><U+03BB><U+03AC><U+03B4><U+03B1>",
                                 "<U+5BB6>"};
    for (size_t i = 0; i < folders.paths.size(); i++) {
        SCOPED_TRACE(shown[i]);
        std::string output;
        EXPECT_EQ(wide_program_run(VORODID_SOLVER_EXE,
                                   {WideNameFolders::in(folders.paths[i], L"house.prj"), L"-w"}, &output),
                  2);
        const std::string named = folders.dir.path.string() + "\\" + shown[i] + "\\house.prj";
        EXPECT_NE(output.find("Cannot use \"" + named +
                              "\": the system's code page cannot hold the folder name \"" + shown[i] +
                              "\". Choose a folder whose name the system's code page holds."),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("Isik"), std::string::npos) << output;
        EXPECT_EQ(output.find("??"), std::string::npos) << output;
        EXPECT_TRUE(WideNameFolders::listing(folders.paths[i]).empty());
    }
    EXPECT_EQ(WideNameFolders::listing(folders.lookalike), std::vector<std::string>{"house.prj"});
    EXPECT_EQ(read_text_file(lookalike_project), project_text);
}

// A project whose own name the code page cannot hold, in a folder whose name it holds: the
// refusal names the file's name and asks for another; Isik.prj beside it is never touched.
TEST(SolverWideNames, AProjectWhoseNameTheCodePageCannotHoldIsRefusedForItsName) {
    TempDir dir;
    const std::string lookalike_project = dir.file("Isik.prj");
    ASSERT_TRUE(house_edited_write(lookalike_project, {}));
    const std::string project_text = read_text_file(lookalike_project);
    std::string output;
    EXPECT_EQ(
        wide_program_run(VORODID_SOLVER_EXE, {dir.path.wstring() + L"\\I\u015F\u0131k.prj", L"-w"}, &output),
        2);
    EXPECT_NE(output.find("Cannot use \"" + dir.path.string() +
                          "\\I<U+015F><U+0131>k.prj\": the system's code page cannot hold the file name "
                          "\"I<U+015F><U+0131>k.prj\". Choose a file name the system's code page holds."),
              std::string::npos)
        << output;
    EXPECT_EQ(WideNameFolders::listing(dir.path), std::vector<std::string>{"Isik.prj"});
    EXPECT_EQ(read_text_file(lookalike_project), project_text);
}

}  // namespace
