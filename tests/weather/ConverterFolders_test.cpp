// The converter program on a PLD file in a folder named with a letter outside ASCII (café,
// Müller, Straße), its name in the system code page on Windows, the EWC and WPC files named there
// too: it ends with exit code 0 and the WPC file it wrote reads back.
#include <gtest/gtest.h>

#include <string>

#include "CodePageFolders.h"
#include "SitePld.h"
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
        site_pld_write(ewc, wpc, pld);
        EXPECT_EQ(program_run(VORODID_CONVERTER_EXE, {pld}), 0);
        WpcFileData d;
        ASSERT_EQ(wpc_file_parse(wpc, 3, &d), 0) << log.text();
        EXPECT_EQ(d.location.size(), 2u);
    }
}

}  // namespace
