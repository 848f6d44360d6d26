// The converter program given a PLD file in a folder whose name the system code page cannot hold
// (Işık beside Isik, Ελλάδα, 家): it refuses, naming the file as written, and never converts the
// look-alike Isik's PLD file, whose folder stays as it was.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "SitePld.h"
#include "WideNameFolders.h"

namespace {

TEST(ConverterWideNames, APldFileInAFolderTheCodePageCannotHoldIsRefused) {
    WideNameFolders folders;
    ASSERT_TRUE(folders.ready()) << "the folders could not be made, or Isik is not the narrow form of Işık";
    const std::string ewc = folders.lookalike + "\\site.ewc", wpc = folders.lookalike + "\\out.wpc";
    site_pld_write(ewc, wpc, folders.lookalike + "\\p.pld");
    const char* const shown[] = {"I<U+015F><U+0131>k", "<U+0395><U+03BB><U+03BB><U+03AC><U+03B4><U+03B1>",
                                 "<U+5BB6>"};
    for (size_t i = 0; i < folders.paths.size(); i++) {
        SCOPED_TRACE(shown[i]);
        std::string output;
        EXPECT_EQ(wide_program_run(VORODID_CONVERTER_EXE, {WideNameFolders::in(folders.paths[i], L"p.pld")},
                                   &output),
                  4);
        const std::string named = folders.dir.path.string() + "\\" + shown[i] + "\\p.pld";
        EXPECT_NE(output.find("Cannot use \"" + named +
                              "\": the system's code page cannot hold the folder name \"" + shown[i] +
                              "\". Choose a folder whose name the system's code page holds."),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("Isik"), std::string::npos) << output;
        EXPECT_TRUE(WideNameFolders::listing(folders.paths[i]).empty());
    }
    EXPECT_EQ(WideNameFolders::listing(folders.lookalike), (std::vector<std::string>{"p.pld", "site.ewc"}));
}

}  // namespace
