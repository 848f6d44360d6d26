// The TRNSYS input file: the sample house compared line by line with its expected file, and a
// variant with a two-opening door, a constant-flow fan and a scheduled window for the
// numbering of paths, inputs and outputs.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "ExportWorld.h"
#include "model/Levelw.h"
#include "results/Trnsys.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

struct TrnsysFile : ExportWorld {
    // The file written for the placed project, its own path replaced by "<path>".
    std::string written() {
        const std::string name = std::string(project_name) + ".air";
        std::string text = read_text_file(dir.file(name));
        const size_t at = text.rfind("\nend of: ");
        if (at == std::string::npos) return text;
        const std::string path = text.substr(at + 9, text.size() - at - 10);
        EXPECT_EQ(path.substr(path.size() - name.size()), name);
        return text.substr(0, at + 9) + "<path>\n";
    }
};

// The doors of the house are two-way elements the file cannot hold: each is reported twice and
// left out; everything else follows the layout.
TEST_F(TrnsysFile, SampleHouseLineByLine) {
    place_house();
    ASSERT_EQ(open_file(prj), 1) << log.text();
    EXPECT_EQ(write_trnsys_file(), 0);
    const auto got = lines_of(written());
    const auto want = lines_of(read_text_file(exports_fixture("house.air")));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    EXPECT_EQ(errors(), 8) << log.text();
    for (const char* text : {"Invalid flow element in path3", "Incorrect element for path number 3",
                             "Invalid flow element in path9", "Incorrect element for path number 9"})
        EXPECT_TRUE(logged(text)) << text;
}

TEST_F(TrnsysFile, TwoOpeningsFanAndScheduleNumbering) {
    place(exports_fixture("trnsys.prj"), "trnsys");
    ASSERT_EQ(open_file(prj), 1) << log.text();
    EXPECT_EQ(write_trnsys_file(), 0);
    EXPECT_EQ(errors(), 0) << log.text();
    const std::string text = written();
    const auto lines = lines_of(text);
    // Wind profiles, indexed elements (crack, door, window), N, and 5 + 4 x 2 + 1 paths.
    EXPECT_EQ(lines[1], "0 3 6 14");
    // Door path 3 (Stairs to Bedroom2 at 3 m) gives paths 3 and 4, 0.222222 m above and below.
    EXPECT_NE(text.find("\n3 5 1 3.222 1 2 1 0 0 0 -1 1.0\n4 5 1 2.778 1 2 1 0 0 0 -1 1.0\n"), std::string::npos)
        << text;
    // The scheduled window takes input 10, the fan the next one; the fan line carries its azimuth.
    EXPECT_NE(text.find("\n7 6 3 1.000 1 3 1 10 0 0 -1 1.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n14 1 3 0.0 0 0 1.0 11 0 0.0 0.0 -1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("-999 inputs & outputs:\n11 "), std::string::npos) << text;
    EXPECT_NE(text.find("        10     Adjustable opening from zone ambt/ to zone Kitchen/Ground (path 5)\n"
                        "        11     Forced flow from zone Bedroom2/Upper to zone Kitchen/Ground\n"),
              std::string::npos)
        << text;
    // The fan gives only its own direction; the door both.
    EXPECT_NE(text.find("Flow from zone Bedroom2/Upper to zone Kitchen/Ground"), std::string::npos) << text;
    EXPECT_EQ(text.find("Flow from zone Kitchen/Ground to zone Bedroom2/Upper"), std::string::npos) << text;
    EXPECT_NE(text.find("Flow from zone Stairs/Ground to zone Bedroom2/Upper"), std::string::npos);
    EXPECT_NE(text.find("Flow from zone Bedroom2/Upper to zone Stairs/Ground"), std::string::npos);
}

TEST_F(TrnsysFile, UntitledProjectOrUnnamedLevelIsRefused) {
    place_house();
    ASSERT_EQ(open_file(prj), 1) << log.text();
    project_name[0] = ' ';
    EXPECT_EQ(write_trnsys_file(), 1);
    EXPECT_TRUE(logged("Project name must be defined.")) << log.text();
    std::snprintf(project_name, sizeof project_name, "house");
    level_current->name[0] = '\0';
    EXPECT_EQ(write_trnsys_file(), 1);
    EXPECT_TRUE(logged("Building level must be defined (F8)")) << log.text();
    std::snprintf(project_dir, sizeof project_dir, "%s/missing/", dir.path.string().c_str());
    std::snprintf(level_current->name, sizeof level_current->name, "Ground");
    EXPECT_EQ(write_trnsys_file(), 1);
    EXPECT_TRUE(logged("Could not open TRNSYS file: ")) << log.text();
}

}  // namespace
