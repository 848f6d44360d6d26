// The converter program given a PLD file in a folder whose name the system code page cannot hold
// (Işık beside Isik, Ελλάδα, 家): it refuses, naming the file as written, and never converts the
// look-alike Isik's PLD file, whose folder stays as it was.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "WideNameFolders.h"

namespace {

TEST(ConverterWideNames, APldFileInAFolderTheCodePageCannotHoldIsRefused) {
    WideNameFolders folders;
    ASSERT_TRUE(folders.ready()) << "the folders could not be made, or Isik is not the narrow form of Işık";
    const std::string ewc = folders.lookalike + "\\site.ewc", wpc = folders.lookalike + "\\out.wpc";
    write_text_file(ewc, "EWCfile VorodiD 1.0\nsite data\n1 CO2\n1/1 00:00:00 4 0 293.15 101325 0.0006\n");
    write_text_file(folders.lookalike + "\\p.pld",
                    ewc + " ! EWC file\n" + wpc +
                        " ! WPC file\nconverted\n!  Xref    Xref    Yref   angle\n"
                        "  0.000   0.000   0.000   0.00\n   0.0000    0.0000 ! no latitude/longitude\n"
                        "!  Xmin    Xmax    Ymin    Ymax    Zmin    Zmax\n"
                        "  0.000  20.000   0.000  10.000   1.000   1.000\n"
                        "!step  shift   start  end\n    0 00:00:00   1/1   1/1\n"
                        " 1 1 0.01 ! pressures flag, # species, mapping tolerence\n"
                        "! species name m.wt\nCO2 44.00\n"
                        " 2 0.01 ! number of flow paths and mapping tolerance\n"
                        "! id#    X       Y       Z\n   1  10.000  10.000   1.000\n"
                        "   2  10.000   0.000   1.000\n-999\n");
    const char* const shown[] = {"I<U+015F><U+0131>k", "<U+0395><U+03BB><U+03BB><U+03AC><U+03B4><U+03B1>",
                                 "<U+5BB6>"};
    for (size_t i = 0; i < folders.paths.size(); i++) {
        SCOPED_TRACE(shown[i]);
        std::string output;
        EXPECT_EQ(wide_program_run(VORODID_CONVERTER_EXE, {WideNameFolders::in(folders.paths[i], L"p.pld")},
                                   &output),
                  4);
        const std::string named = folders.dir.path.string() + "\\" + shown[i] + "\\p.pld";
        EXPECT_NE(output.find("Cannot use \"" + named + "\": the system's code page cannot hold this name."),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("Isik"), std::string::npos) << output;
        EXPECT_TRUE(WideNameFolders::listing(folders.paths[i]).empty());
    }
    EXPECT_EQ(WideNameFolders::listing(folders.lookalike), (std::vector<std::string>{"p.pld", "site.ewc"}));
}

}  // namespace
