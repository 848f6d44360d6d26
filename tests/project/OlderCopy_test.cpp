// Copies of the project in the older versions 2.1, 2.0 and 1.0: the feature checks, the
// layouts of the copies, the copy written only when nothing went wrong, and the copies read
// back through the conversion steps.
#include <gtest/gtest.h>

#include <string>

#include "ConvertWorld.h"
#include "contaminants/Species.h"
#include "model/Contssw.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/PrjSave10.h"
#include "project/PrjSave20.h"
#include "project/PrjSave21.h"
#include "schedules/Schedules.h"
#include "zaroredaz/Layers.h"

namespace {

std::string sample_path() { return std::string(VORODID_FIXTURES) + "/../../samples/house.prj"; }

struct OlderCopy : ConvertWorld {
    // The sample house opened and saved as house.prj in the current version.
    void open_house() {
        ASSERT_EQ(open_file(sample_path()), 1) << log.text();
        ASSERT_EQ(save_as("house.prj"), 0) << log.text();
    }
    // The older copy opened through the conversion steps and saved as again.prj.
    void read_back(const std::string& copy) {
        ASSERT_EQ(open_file(dir.file(copy)), 1) << log.text();
        ASSERT_EQ(save_as("again.prj"), 0) << log.text();
    }
};

// The terminal data that the older versions do not hold, as the conversion gives it back.
std::string terminals_converted(const std::string& text) {
    return replaced(text, "T: 0 0 0 0 -1 0 0.0314159 0.0314 0 0.125 0 0.8",
                    "T: 0 0 0 0 -1 0 0.0314159 0.15708 0 0.001 0 0.8");
}

// A 2.0 or 2.1 file read back: no display setting of the solver, terminals as converted.
std::string read_back_2x(const std::string& text) {
    return terminals_converted(
        replaced(text, "   1     1      1      1      1\n", "   1     0      1      1      1\n"));
}

// The sample house saved as 2.1 opens again through the conversion steps and saves as the
// same current file.
TEST_F(OlderCopy, HouseAs21ReadsBack) {
    ASSERT_NO_FATAL_FAILURE(open_house());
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
        "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac\n     1      1     30   1e-05   1e-06    0.75   0",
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
    expect_lines(copy, lines);

    ASSERT_NO_FATAL_FAILURE(read_back("house(2.1).prj"));
    EXPECT_EQ(prj_converted, 1);
    // A 2.1 file has no display setting of the solver and no terminal data: the conversion
    // gives the terminals the area and half the loss of their ducts.
    EXPECT_EQ(text_of("again.prj"), read_back_2x(current));
}

}  // namespace

namespace {

// A project with everything a 2.1 file cannot hold is refused with one line per feature, in
// the order the features are first met; nothing is written.
TEST_F(OlderCopy, FeaturesThat21CannotHold) {
    ASSERT_EQ(open_file(whole_fixture_path("every_section.prj")), 1) << log.text();
    EXPECT_EQ(project_check_v21(), 1);
    EXPECT_TRUE(logged(
        "This project cannot be saved as a 2.1 project file because of:\n"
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
    EXPECT_TRUE(
        logged("This project cannot be saved as a 2.1 project file because of features that do not exist "
               "in 2.1 are used in this project.  See the VorodiD log file for deatils."));
}

// An ERROR while writing leaves the chosen file as it was.
TEST_F(OlderCopy, AnErrorWhileWritingKeepsTheChosenFile) {
    ASSERT_NO_FATAL_FAILURE(open_house());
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

namespace {

// The sample house as 2.0: the 2.0 layout, then read back through the conversions.
TEST_F(OlderCopy, HouseAs20ReadsBack) {
    ASSERT_NO_FATAL_FAILURE(open_house());
    const std::string current = text_of("house.prj");
    ASSERT_EQ(project_check_v20(), 0) << log.text();
    ASSERT_EQ(project_save_v20(dir.file("house(2.0).prj").c_str()), 0) << log.text();
    const std::string copy = text_of("house(2.0).prj");
    const char* const lines[] = {
        "VorodiD 2.0  0\nTwo-storey house with a stairwell and a transfer duct",
        "null ! no weather file\nnull ! no contaminant file\n! latd  longtd   tznr  altd  Tgrnd u..",
        "!abwf abwd abnf cbwf cbwd cbnf xbwf xbwd\n   0    0    0    0    0    0    0    0 ",
        "! # s t   molwt    decay       CCdef        Cp    u name\n"
        "  1 1 0  44.0000  0.0000e+00  6.0800e-04 1000.000 0 CO2",
        "3 ! flow|duct elements:",
        "1 ! flow|duct elements:\n1 23 dct_cmf transfer\nTransfer fan, 0.02 kg/s\n 0.02 0\n"
        " 0.2 0.628319 0.0314159 0.2 0.2 0 0 1\n 0 4 4 2 4 4 0 0\n-999",
        "5 ! initial concentrations:",
        "! P#  f  n#  m#  e#  f#  w#  a#  s#  c#  l#  relHt  mult wPset wPmod wazm Fahs Xmax Xmin icn dir "
        "u..",
        "   5  0  -1   3   3   0   0   0   1   0   1   1.000 1 0 0 -1 0 0 0  23  4 0 0 0",
        "   1  3 1   4   0   0   0   0   0   1   0.000 293.15 0 0 0 -1 0 2 0 162 0 0",
        "2 ! initial concentrations:",
    };
    expect_lines(copy, lines);

    ASSERT_NO_FATAL_FAILURE(read_back("house(2.0).prj"));
    EXPECT_EQ(text_of("again.prj"), read_back_2x(current));
}

// Unit codes that 2.0 did not know are written as 0; path flags lose their two WPC bits.
TEST_F(OlderCopy, Limits20) {
    ASSERT_NO_FATAL_FAILURE(open_house());
    ZnLst[3]->unit_volume = 6;
    ZnLst[4]->unit_volume = 5;
    PthLst[1]->flags = 6;
    PthLst[2]->flags = 9;
    PthLst[3]->flags = 0x29;
    species_list->conc_unit = 40;
    ASSERT_EQ(project_save_v20(dir.file("copy.prj").c_str()), 0) << log.text();
    const std::string v20 = text_of("copy.prj");
    species_list->conc_unit = 39;
    ASSERT_EQ(project_save_v20(dir.file("copy.prj").c_str()), 0) << log.text();
    const std::string v20b = text_of("copy.prj");
    ASSERT_EQ(project_save_v21(dir.file("copy.prj").c_str()), 0) << log.text();
    const std::string v21 = text_of("copy.prj");
    const char* const lines[] = {
        "   3  3   0   0   0   1   0.000    48 293.15       0 Kitchen 0 2 0 0",
        "   4  3   0   0   0   1   0.000   120 293.15       0 Living 0 2 0 5",
        "   1  0  -1   1   3   0   0   0   0   0   2   1.000 1 0 0 -1 0 0 0  23  4 0 0 0",
        "   2  3  -1   2   3   0   0   0   0   0   2   1.000 1 0 0 -1 0 0 0  23  2 0 0 0",
        "   3 11   5   1   2   0   0   0   0   0   2   0.000 1 0 0 -1 0 0 0  24  1 0 0 0",
        "  1 1 0  44.0000  0.0000e+00  6.0800e-04 1000.000 0 CO2",
    };
    expect_lines(v20, lines);
    EXPECT_TRUE(has_line(v20b, "  1 1 0  44.0000  0.0000e+00  6.0800e-04 1000.000 39 CO2")) << v20b;
    EXPECT_TRUE(has_line(v21, "   3  3   0   0   0   1   0.000    48 293.15       0 Kitchen 0 2 0 6")) << v21;
    EXPECT_TRUE(has_line(
        v21,
        "   1  6  -1   1   3   0   0   0   0   0   2   0.000   0.000   1.000 1 0 0 -1 0 0 0  23  4 0 0 0 0"));
}

// The 2.0 check adds the control nodes that 2.0 did not have to the lines of the 2.1 check.
TEST_F(OlderCopy, FeaturesThat20CannotHold) {
    ASSERT_EQ(open_file(whole_fixture_path("every_section.prj")), 1) << log.text();
    EXPECT_EQ(project_check_v20(), 1);
    EXPECT_TRUE(logged("  CVF control nodes\n")) << log.text();
    EXPECT_TRUE(logged("  Maximum control nodes\n"));
    EXPECT_TRUE(logged("  Floor control nodes\n that do not exist in 2.0\n"));
    EXPECT_TRUE(
        logged("This project cannot be saved as a 2.0 project file because of features that do not exist "
               "in 2.0 are used in this project.  See the VorodiD log file for deatils\n"));
}

}  // namespace

namespace {

// The sample house as 1.0: the 1.0 layout, then read back through all five conversions, with
// longitude and time zone in the 1.0 sense so that they come back as they were.
TEST_F(OlderCopy, HouseAs10ReadsBack) {
    ASSERT_NO_FATAL_FAILURE(open_house());
    const std::string current = text_of("house.prj");
    ASSERT_EQ(project_check_v10(), 0) << log.text();
    ASSERT_EQ(project_save_v10(dir.file("house(1.0).prj").c_str()), 0) << log.text();
    const std::string copy = text_of("house(1.0).prj");
    const char* const lines[] = {
        "Two-storey house with a stairwell and a transfer duct\n5 58 66 0 0 3\n293.15 2 0 10 0 0.6 0.28\n"
        "-999 run control:\n293.15 2 101325 0 0 0 0 1 1 null\n293.15 2 101325 0 1 0 270 1 1\n40 90 0 6 0 1 2 "
        "0",
        "1 1 0 100 1e-06 30 0.75 1e-05 1e-06 0 0\n0 0 100 1.1 1e-06 1e-15 30 1.25 0.0001 1e-15 0\n"
        "1 1 1 0 0 86400 300 3600 3600",
        "-999 contaminants:\n1\nCO2 44 0 0.000608 0\n-999 sketch data:\n2\n1 0 3 0 0 22 Ground ! level",
        "1 4 0 1 0 daytime\nOpen from 7:00 to 22:00\n 0 0\n 25200 1\n 79200 0\n 86400 0",
        "-999 flow|duct elements:\n1\n1 23 dct_cmf transfer",
        "3 3 0 293.15 0 48 0 0 2 0 0 Kitch 1\n 0.000608",
        "5 0 -1 3 3 0 0 1 0 1 1 0 0 0 0 23 4 0 0 0 1",
        "1 7 1 0 293.15 0 0 -1 4 0 0 1 0 2 0 162 0 0\n 0.000608",
        "1 0 1 2 1 0 0 2 5 0.15708 0.15708 0 0 0",
        "-999 annotation data:\n1\n1 Front door faces the street\n-999 end project file.",
    };
    expect_lines(copy, lines);

    ASSERT_NO_FATAL_FAILURE(read_back("house(1.0).prj"));
    // What 1.0 does not hold: the humidity (0.5 on reading), the species description, zone
    // names beyond five characters, the wall azimuth of a path without wind profile, and the
    // terminal data.
    std::string expected = replaced(current, " 0.000 1 2 0 0 1 !", " 0.500 1 2 0 0 1 !");
    expected = replaced(expected, "CO2\nCarbon dioxide\n", "CO2\n \n");
    for (const char* name : {"Bedroom2", "Bedroom1", "Kitchen", "Living", "Stairs"})
        expected =
            replaced(expected, std::string(" ") + name + " -1", " " + std::string(name).substr(0, 5) + " -1");
    expected = replaced(expected, "1.000 1 0 0 -1 0 0 0  23", "1.000 1 0 0 0 0 0 0  23");
    expected = replaced(expected, "0.000   0.000   0.000 1 0 0 -1 0 0 0  23  1 0 0 0 0\n-999",
                        "0.000   0.000   0.000 1 0 0 0 0 0 0  23  1 0 0 0 0\n-999");
    EXPECT_EQ(text_of("again.prj"), terminals_converted(expected));
}

}  // namespace

namespace {

// The 1.0 check: non-trace species, species left out of the simulation and more than ten
// species, then the element lines of the 2.1 check; control nodes are not tested.
TEST_F(OlderCopy, FeaturesThat10CannotHold) {
    std::string species = "11 ! contaminants:\n  ";
    for (int i = 1; i <= 11; i++) species += " " + std::to_string(i);
    species += "\n11 ! species:\n";
    for (int i = 1; i <= 11; i++)
        species +=
            "  " + std::to_string(i) +
            " 1 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  0.0000e+00 1000.000 0 0 0 0 0 s" +
            std::string(1, (char)('a' + i - 1)) + "\n\n";
    const std::string text =
        replaced(whole_fixture("new_project.prj"), "0 ! contaminants:\n0 ! species:\n", species);
    write_text_file(dir.file("many.prj"), text);
    ASSERT_EQ(open_file(dir.file("many.prj")), 1) << log.text();
    species_list->next->nontrace = 1;
    EXPECT_EQ(project_check_v10(), 1);
    EXPECT_TRUE(
        logged("This project cannot be saved as a 1.0 project file because of:\n  Non-trace species\n"
               "  More than 10 species\n that do not exist in 1.0\n"))
        << log.text();
    EXPECT_TRUE(
        logged("This project cannot be saved as a 1.0 project file because of features that do not exist "
               "in 1.0 are used in this project.  See the VorodiD log file for deatils\n"));

    ASSERT_EQ(open_file(whole_fixture_path("every_section.prj")), 1) << log.text();
    EXPECT_EQ(project_check_v10(), 1);
    EXPECT_TRUE(logged("because of:\n  Species not simulated\n  Super filter elements\n")) << log.text();
    EXPECT_TRUE(logged("  cubic spline ductflow elements\n that do not exist in 1.0\n"));
}

// The 1.0 copy is refused after an ERROR like the others, and leaves the chosen file and the
// project's modified state as they were.
TEST_F(OlderCopy, An10CopyWithAnErrorIsNotWritten) {
    ASSERT_NO_FATAL_FAILURE(open_house());
    write_text_file(dir.file("copy.prj"), "old copy\n");
    week_schedule_list->days[3] = nullptr;
    project_modified = 1;
    EXPECT_EQ(project_save_v10(dir.file("copy.prj").c_str()), 1);
    EXPECT_TRUE(logged("Bad week-schedule: windows")) << log.text();
    EXPECT_TRUE(logged("Did not save project file because of errors"));
    EXPECT_EQ(text_of("copy.prj"), "old copy\n");
    EXPECT_EQ(project_modified, 1);
}

}  // namespace
