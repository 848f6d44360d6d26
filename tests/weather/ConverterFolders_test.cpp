// The converter program on a PLD file in a folder named with a letter outside ASCII (café,
// Müller, Straße), its name in the system code page on Windows, the EWC and WPC files named there
// too: it ends with exit code 0 and the WPC file it wrote reads back.
#include <gtest/gtest.h>

#include <string>

#include "CodePageFolders.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "schedules/WeatherFiles.h"

namespace {

TEST(ConverterFolders, TheProgramConvertsInFoldersNamedOutsideAscii) {
    ReporterReset reporter;
    LogCapture log;
    CodePageFolders folders;
    ASSERT_EQ(folders.paths.size(), 3u) << "the folders could not be made in the system code page";
    for (const std::string& folder : folders.paths) {
        SCOPED_TRACE(folder);
        const std::string ewc = CodePageFolders::in(folder, "site.ewc");
        const std::string wpc = CodePageFolders::in(folder, "out.wpc");
        const std::string pld = CodePageFolders::in(folder, "p.pld");
        write_text_file(ewc,
                        "EWCfile VorodiD 1.0\nsite data\n1 CO2\n1/1 00:00:00 4 0 293.15 101325 0.0006\n");
        write_text_file(pld,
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
        EXPECT_EQ(program_run(VORODID_CONVERTER_EXE, {pld}), 0);
        WpcFileData d;
        ASSERT_EQ(wpc_file_parse(wpc, 3, &d), 0) << log.text();
        EXPECT_EQ(d.location.size(), 2u);
    }
}

}  // namespace
