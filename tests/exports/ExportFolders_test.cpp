// Results and exports in folders named with a letter outside ASCII (café, Müller, Straße), their
// names in the system code page on Windows: the sample house is solved there, its results open
// and a report is exported beside them, as the expected file.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#ifdef _WIN32
#include <sys/utime.h>
#else
#include <utime.h>
#endif

#include "CodePageFolders.h"
#include "ExportWorld.h"
#include "results/Summary.h"

namespace {

// The file's times set an hour back: the results stay newer than their project.
void an_hour_older(const std::string& path) {
#ifdef _WIN32
    struct _utimbuf t;
    t.actime = t.modtime = std::time(nullptr) - 3600;
    _utime(path.c_str(), &t);
#else
    struct utimbuf t;
    t.actime = t.modtime = std::time(nullptr) - 3600;
    utime(path.c_str(), &t);
#endif
}

using ExportFolders = ExportWorld;

TEST_F(ExportFolders, ResultsAndExportsInFoldersNamedOutsideAscii) {
    CodePageFolders folders;
    ASSERT_EQ(folders.paths.size(), 3u) << "the folders could not be made in the system code page";
    // The house of the expected file: a transient contaminant run, more CO2 in the kitchen.
    std::string sample = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    sample = std::regex_replace(sample, std::regex("\\n    0             30"), "\n    2             30");
    sample = std::regex_replace(sample, std::regex("\\n   3  6.080e-04"), "\n   3  2.000e-03");
    for (const std::string& folder : folders.paths) {
        SCOPED_TRACE(folder);
        prj = CodePageFolders::in(folder, "house.prj");
        write_text_file(prj, sample);
        std::snprintf(project_name, sizeof project_name, "house");
        std::snprintf(project_dir, sizeof project_dir, "%s%c", folder.c_str(), CODE_PAGE_SEPARATOR);
        project_drive[0] = '\0';
        ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
        an_hour_older(prj);
        ASSERT_EQ(open_file(prj), 1) << log.text();
        ASSERT_EQ(sim_file_open(project_name, 1), 0) << log.text();
        const std::string report = CodePageFolders::in(folder, "level_si.txt");
        FILE* f = export_file_open(report.c_str());
        ASSERT_NE(f, nullptr) << log.text();
        level_report_write(f, 1, 12 * 3600 + 1800);  // closes the file
        static const std::regex date(
            "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
        EXPECT_EQ(std::regex_replace(read_text_file(report), date, "<date>"),
                  read_text_file(exports_fixture("level_si.txt")));
        sim_file_close();
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

}  // namespace
