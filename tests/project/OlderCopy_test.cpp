// Copies of the project in the older versions 2.1, 2.0 and 1.0: the feature checks, the
// layouts of the copies, the copy written only when nothing went wrong, and the copies read
// back through the conversion steps.
#include <gtest/gtest.h>

#include <string>

#include "PrjWorld.h"
#include "model/Levelw.h"
#include "zaroredaz/Layers.h"
#include "project/PrjSave21.h"
#include "project/Z10TOZ20.h"
#include "project/Z20toZ21.h"
#include "project/Z21toZ22.h"
#include "project/Z22toZ23.h"
#include "project/Z23toZ24.h"

namespace {

std::string sample_path() { return std::string(VORODID_FIXTURES) + "/../../samples/house.prj"; }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct OlderCopy : ProjectWorld {
    void SetUp() override {
        ProjectWorld::SetUp();
        project_convert_steps[0] = project_convert_10_20;
        project_convert_steps[1] = project_convert_20_21;
        project_convert_steps[2] = project_convert_21_22;
        project_convert_steps[3] = project_convert_22_23;
        project_convert_steps[4] = project_convert_23_24;
    }
    bool has_line(const std::string& text, const std::string& line) {
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }
};

// The sample house saved as 2.1 opens again through the conversion steps and saves as the
// same current file.
TEST_F(OlderCopy, HouseAs21ReadsBack) {
    ASSERT_EQ(open_file(sample_path()), 1) << log.text();
    ASSERT_EQ(save_as("house.prj"), 0) << log.text();
    const std::string current = text_of("house.prj");
    project_modified = 1;
    error_report(ERR_COUNT_RESET, "", 0, "");
    ASSERT_EQ(project_check_v21(), 0) << log.text();
    ASSERT_EQ(project_save_v21(dir.file("house(2.1).prj").c_str()), 0) << log.text();
    EXPECT_EQ(project_modified, 1);
    const std::string copy = text_of("house(2.1).prj");
    const char* const lines[] = {
        "VorodiD 2.1  0\nTwo-storey house with a stairwell and a transfer duct",
        "null ! no EWC file\nWPC description",
        "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac\n     0      1     30   1e-05   1e-06    0.75   0",
        "!   afslae aflmaxi aflcnvg afrseq aflinit Tadj\n        0     100   1e-06      1       1    0",
        "            0   100  1.00e-06  1.00e-15 1.100 1.000   0 ! (trace)",
        "!sim_vt tsdens relax tsmaxi\n     0      0   0.75    20",
        "!list pfsave zfsave zcsave\n   1      1      1      1",
        "!... _doDlg\n 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n-999\n1 ! contaminants:",
        "  1 1 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  6.0800e-04 1000.000 0 0 0 CO2",
        "   3  3   0   0   0   1   0.000    48 293.15       0 Kitchen 0 2 0 0",
        "5 ! initial zone concentrations:",
        "   5  0  -1   3   3   0   0   0   1   0   1   0.000   0.000   1.000 1 0 0 -1 0 0 0  23  4 0 0 0 0",
        "   1  3 1   4   0   0   0   0   0   1   0.000   0.000   0.000 293.15 0 0 0 -1 0 0 2 0 162 0 0",
        "   1  0   1   2   1   0   0   0   2 5 0.15708 0.15708 0 0 0",
        "0 ! source/sinks:\n-999\n0 ! occupancy schedules:\n-999",
        "-999\n* end project file.",
    };
    for (const char* line : lines) EXPECT_TRUE(has_line(copy, line)) << line << "\n" << copy;

    ASSERT_EQ(open_file(dir.file("house(2.1).prj")), 1) << log.text();
    EXPECT_EQ(prj_converted, 1);
    ASSERT_EQ(save_as("again.prj"), 0) << log.text();
    // A 2.1 file has no display setting of the solver and no terminal data: the conversion
    // gives the terminals the area and half the loss of their ducts.
    std::string expected = replaced(current, "   1     1      1      1      1\n", "   1     0      1      1      1\n");
    expected = replaced(expected, "T: 0 0 0 0 -1 0 0.0314159 0.0314 0 0.125 0 0.8", "T: 0 0 0 0 -1 0 0.0314159 0.15708 0 0.001 0 0.8");
    EXPECT_EQ(text_of("again.prj"), expected);
}

}  // namespace

namespace {

// A project with everything a 2.1 file cannot hold is refused with one line per feature, in
// the order the features are first met; nothing is written.
TEST_F(OlderCopy, FeaturesThat21CannotHold) {
    ASSERT_EQ(open_file(whole_fixture_path("every_section.prj")), 1) << log.text();
    EXPECT_EQ(project_check_v21(), 1);
    EXPECT_TRUE(logged("This project cannot be saved as a 2.1 project file because of:\n"
                       "  Super filter elements\n  Simple Gaseous filter elements\n  Simple Particle filter elements\n"
                       "  Deposition Velocity sink elements\n  Deposition Rate sink elements\n"
                       "  Super source/sink elements\n  Power Law source elements\n  Peak source elements\n"
                       "  cubic spline airflow elements\n  cubic spline ductflow elements\n  super control nodes\n"
                       "  Exponent control nodes\n  Natural Log control nodes\n  Log Base 10 control nodes\n"
                       "  Raise to a Power control nodes\n  Square Root control nodes\n  Polynomial control nodes\n"
                       "  Sine control nodes\n  Cosine control nodes\n  Tangent control nodes\n"
                       "  modulo control nodes\n  Ceiling control nodes\n  Floor control nodes\n"
                       " that do not exist in 2.1\n"))
        << log.text();
    EXPECT_TRUE(logged("This project cannot be saved as a 2.1 project file because of features that do not exist "
                       "in 2.1 are used in this project.  See the VorodiD log file for deatils."));
}

// An ERROR while writing leaves the chosen file as it was.
TEST_F(OlderCopy, AnErrorWhileWritingKeepsTheChosenFile) {
    ASSERT_EQ(open_file(sample_path()), 1) << log.text();
    ASSERT_EQ(save_as("house.prj"), 0) << log.text();
    write_text_file(dir.file("copy.prj"), "old copy\n");
    level_lowest->icons->number = 3;  // a wall joint with a number
    project_modified = 0;
    EXPECT_EQ(project_save_v21(dir.file("copy.prj").c_str()), 1);
    EXPECT_TRUE(logged("Invalid wall #: level 1 icon (14 5 5 3)")) << log.text();
    EXPECT_TRUE(logged("Did not save project file because of errors"));
    EXPECT_EQ(text_of("copy.prj"), "old copy\n");
    EXPECT_EQ(project_modified, 0);
}

}  // namespace
