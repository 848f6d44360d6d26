// Files of the older versions 1.0 to 2.3: converted step by step into the working copy, never
// written over, read and saved as the current version; each step's own changes and failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ConvertWorld.h"
#include "FifoPath.h"
#include "SwapRace.h"
#include "contaminants/Species.h"
#include "core/Disk.h"
#include "core/FileReplace.h"
#include "model/Contssw.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Zones.h"

namespace {

struct Convert : ConvertWorld {
    // Runs one step on the text; the result, and the converted text in `out`.
    int step(ProjectConvertStep convert, const std::string& text, std::string* out) {
        write_text_file(dir.file("old.prj"), text);
        project_path_set(dir.file("old.prj"));
        error_report(ERR_COUNT_RESET, "", 0, "");
        int result = convert(project_path, project_backup_path);
        *out = read_text_file(project_backup_path);
        return result;
    }
};

// The default project in every older form opens converted and saves as the current form; the
// user's file is left as it was.
TEST_F(Convert, EveryVersionOpensAndSavesAsCurrent) {
    const std::string current = whole_fixture("new_project.prj");
    // 1.0 knows no humidity: the step gives it 0.5.
    const std::string from_10 = replaced(current, " 0.000 1 2 0 0 1 !", " 0.500 1 2 0 0 1 !");
    struct Case {
        const char* file;
        std::string expected;
    };
    const Case cases[] = {{"empty_23.prj", current},
                          {"empty_22.prj", current},
                          {"empty_21.prj", current},
                          {"empty_20.prj", current},
                          {"empty_10.prj", from_10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string original = convert_fixture(c.file);
        write_text_file(dir.file("old.prj"), original);
        error_report(ERR_COUNT_RESET, "", 0, "");
        ASSERT_EQ(open_file(dir.file("old.prj")), 1) << log.text();
        EXPECT_EQ(prj_converted, 1);
        EXPECT_STREQ(project_path, project_backup_path);
        EXPECT_EQ(text_of("old.prj"), original);
        ASSERT_EQ(save_as("new.prj"), 0) << log.text();
        EXPECT_EQ(text_of("new.prj"), c.expected);
    }
}

}  // namespace

namespace {

// The 2.3 changes: run-control settings, ambient icons, filter records, colours and the two
// forms of one-dimensional zone data.
TEST_F(Convert, From23) {
    std::string text = convert_fixture("empty_23.prj");
    text = replaced(text, "  1   0.000   3.000 0 0 0 <1>\n!icn col row  #\n",
                    "  1   0.000   3.000 2 0 0 <1>\n!icn col row  #\n   7   3   4   5\n   5   6   7   1\n");
    text = replaced(text, "0 ! filter elements:\n-999\n",
                    "2 ! filter elements:\n"
                    "1 gf0 1 0.1 100 0 0 gas\ndescription one\n 1\n  CO2 2\n  0 1\n  5 0.5\n"
                    "2 cef 1 0.1 100 0 0 flat\n\n  1\n  CO2 0.25\n-999\n");
    text = replaced(text, "0 ! filters:\n-999\n",
                    "3 ! filters:\n  1   1\n 0 0\n  2   2\n 0.25 1\n CO2 0.1\n  3   2\n 0.5 0\n-999\n");
    text = replaced(
        text, "0 ! zones:\n-999\n",
        "2 ! zones:\n"
        "   1  3   0   0   0   1   0.000    50    293.15 101325 one 0 0 0 0 0\n"
        "   2 255   0   0   0   1   0.000    50    293.15 101325 two 0 0 0 0 2 1D: 1 7 3 8 2 9 0.5 0.1 1 2\n"
        "-999\n");
    text = replaced(text, "0 ! duct segments:\n-999\n",
                    "1 ! duct segments:\n   1  0   1   0   1   0   0   0   1 2 0.1 0.1 0.5 0 0\n-999\n");
    text = replaced(text, "     0   0.75    20\n", "     0   0.75     1\n");
    std::string out;
    ASSERT_EQ(step(project_convert_23_24, text, &out), 0) << log.text() << read_text_file(project_temp_path);
    EXPECT_EQ(out.substr(0, out.find('\n')), "VorodiD 2.4 0");
    EXPECT_TRUE(has_line(out, "     0      1     30   1e-05   1e-06    0.75   0 50.00   0")) << out;
    EXPECT_TRUE(has_line(out, "     0   0.75     2"));
    EXPECT_TRUE(has_line(out, "   0    0    0"));
    EXPECT_TRUE(has_line(out, "   7   3   4  -1"));
    EXPECT_TRUE(has_line(out, "   5   6   7   1"));
    EXPECT_TRUE(has_line(out, "  CO2 0 2"));
    EXPECT_TRUE(has_line(out, "  3   2   1\n   0.5 0")) << out;
    EXPECT_TRUE(has_line(out, "  2   2   1\n   0.25 1\n   CO2 0.1"));
    EXPECT_TRUE(has_line(out, "   1  3   0   0   0   1   0.000    50 293.15 101325 one -1 0 0 0 0 0"));
    // Revision 'b': six coordinates read, whatever the axis.
    EXPECT_TRUE(has_line(out,
                         "   2 31   0   0   0   1   0.000    50 293.15 101325 two -1 0 0 0 0 2 1D:   1.000   "
                         "7.000   3.000   8.000   2.000   9.000 0.5 0.1 1 2"))
        << out;
    EXPECT_TRUE(has_line(out, "   1  0   1   0   1   0   0   0   1 2 0.1 0.1 0.5 -1 0 0"));

    // Without a revision letter only the pair of the zone's axis is read.
    text = replaced(text, "VorodiD 2.3b 1", "VorodiD 2.3 0");
    text = replaced(text, " 2 1D: 1 7 3 8 2 9 0.5 0.1 1 2\n", " 2 1D: 7 8 0.1 0.2 3 4\n");
    ASSERT_EQ(step(project_convert_23_24, text, &out), 0) << log.text();
    EXPECT_TRUE(has_line(out,
                         "   2 31   0   0   0   1   0.000    50 293.15 101325 two -1 0 0 0 0 2 1D:   0.000   "
                         "7.000   0.000   0.000   8.000   0.000 0.1 0.2 3 4"))
        << out;
}

// The 2.2 changes: control node data lines, the zones' axis, terminal data from junction and
// duct, source/sink boxes and occupancy points.
TEST_F(Convert, From22) {
    std::string text = convert_fixture("empty_22.prj");
    text = replaced(text, "0 ! control nodes:\n-999\n",
                    "4 ! control nodes:\n"
                    "  1 sns   1 0 0   0   0 s1\nsensor\n 0 1 0 0 2 1 0 CO2\n"
                    "  2 and   2 0 2   1   1 a\n\n"
                    "  3 sum   3 0 3   0   0 total\nthree\n 3 s1 a s1\n"
                    "  4 set   0 0 0   0   0 k\n\n 0.25\n-999\n");
    text = replaced(text, "0 ! zones:\n-999\n",
                    "1 ! zones:\n   1  3   0   0   0   1   0.000    50    293.15 101325 one 0 0 0 0\n-999\n");
    text = replaced(
        text,
        "0 ! duct junctions:\n-999\n0 ! initial junction concentrations:\n-999\n0 ! duct segments:\n-999\n",
        "3 ! duct junctions:\n"
        "   1  5 0   1   2   1   0   0   0   1   1.000   2.000   0.500 293.15 0 1 2 3 1 2 3 4 160 5 6\n"
        "   2  0 3   2   0   1   0   0   0   1   1.000   2.000   0.500 293.15 0 1 2 3 1 2 3 4 161 1 2\n"
        "   3  0 1  -1   0   2   0   0   0   1   1.000   2.000   0.500 293.15 0 0 0 0 1 2 3 4 162 3 4\n"
        "-999\n"
        "0 ! initial junction concentrations:\n! kept\n-999\n"
        "2 ! duct segments:\n"
        "   1  7   1   2   1   0   0   0   1 2 0.25 0.25 0.0015 0 0\n"
        "   2  7   3   2   1   0   0   0   1 2 0.5 0.5 0.8 0 0\n-999\n");
    text = replaced(text, "0 ! source/sinks:\n-999\n", "1 ! source/sinks:\n  1   1   1   0   0 1 0\n-999\n");
    text = replaced(text, "0 ! occupancy schedules:\n-999\n",
                    "1 ! occupancy schedules:\n1 2 occ\nat home\n 00:00:00 1\n 12:00:00 -1\n-999\n");
    std::string out;
    ASSERT_EQ(step(project_convert_22_23, text, &out), 0) << log.text() << out;
    EXPECT_EQ(out.substr(0, out.find('\n')), "VorodiD 2.3 0");
    EXPECT_TRUE(has_line(out, " 0 1 0 0 2 1 0   0.000   0.000   0.000 0 CO2")) << out;
    EXPECT_TRUE(has_line(out, "  2 and   2 0 2   1   1 a\n\n\n  3 sum   3 0 3   0   0 total")) << out;
    EXPECT_TRUE(has_line(out, "3 s1 a s1"));
    EXPECT_TRUE(has_line(out, " 0.25"));
    EXPECT_TRUE(has_line(out, "   1  3   0   0   0   1   0.000    50 293.15 101325 one 0 0 0 0 0 "));
    // A plain junction keeps no wind data; a terminal of type 3 in a zone gets flags 1; one
    // outdoors becomes type 3. A duct gives half its loss to the terminal at each end (at
    // least 0.001) and keeps the rest; the last duct at a terminal sets its data.
    EXPECT_TRUE(
        has_line(out, "   1  0 0   1   1   0   0   0   1   1.000   2.000   0.500 293.15 0 160 1 2 3 4"))
        << out;
    EXPECT_TRUE(
        has_line(out,
                 "   2  1 3   2   1   0   0   0   1   1.000   2.000   0.500 293.15 0 161 1 2 3 4 T: 0 0 "
                 "1 2 3 0 0.5 0.5 0 0.2 0 0.8 0 0 1 2"));
    EXPECT_TRUE(
        has_line(out,
                 "   3  0 3  -1   2   0   0   0   1   1.000   2.000   0.500 293.15 0 162 1 2 3 4 T: 0 0 "
                 "0 0 0 0 0.5 0.5 0 0.4 0 0.8 0 0 3 4"));
    EXPECT_TRUE(has_line(out, "0 ! initial junction concentrations:\n! kept\n-999"));
    EXPECT_TRUE(has_line(out, "   1  0   1   2   1   0   0   0   1 2 0.25 0.25 0.00075 0 0"));
    EXPECT_TRUE(has_line(out, "   2  0   3   2   1   0   0   0   1 2 0.5 0.5 0.2 0 0"));
    EXPECT_TRUE(has_line(out, "  1   1   1   0   0     1     0  0 0 0  0 0 0  0"));
    EXPECT_TRUE(
        has_line(out,
                 "1 2 0 occ\nat home\n 00:00:00 1   0.000   0.000   0.000\n 12:00:00 -1   0.000   0.000"
                 "   0.000"));
}

}  // namespace

namespace {

// A 1.0 house with one record of most kinds: the 1.0 step's own changes, then the whole
// chain into the model.
TEST_F(Convert, HouseOf10) {
    const std::string original = convert_fixture("house_10.prj");
    std::string out;
    ASSERT_EQ(step(project_convert_10_20, original, &out), 0) << log.text();
    const char* const lines[] = {
        // Format level 1: the steady weather also stands for the wind pressure test.
        "293.150 101325.0  2.000  90.0 0.500 1 2 0 0 1 ! wind pressure test",
        " 40.00  -77.00  -5.00     0 283.15 2 0",
        // Species in name order, named wherever they are used.
        "  1 1 0  28.0000  0.0000e+00  0.0000e+00 1000.000 0 a\n\n  2 1 0  32.0000  0.0000e+00  0.0000e+00 "
        "1000.000 0 b\n\n  3 1 0  44.0000  0.0000e+00  0.0000e+00 1000.000 0 c",
        " b c 0.5",
        "1 2 filt\ntwenty\n c 0.2\n b 0.3",
        "1 b ccf gen",
        " a 1 2e-05 0 ! occ. gen",
        // Flags 0xFF keep bits 0, 1 and 3; the concentrations 3 1 2 of c a b in name order.
        "   1 11   0   0   1   1   0.000    50 293.15  101325 Room 0 0 0 0",
        "! Z#          a          b          c\n   1  1.000e+00  2.000e+00  3.000e+00",
        // With a wind profile the two pressure values are wPmod and wazm, else wPset and Fahs.
        "   1  0   1  -1   1   1   1   0   1   0   1   0.000 1 0 -0.5 0 0 0 0  23  0 0 0 0",
        "   2  0   1  -1   1   0   0   0   0   0   1   0.000 1 2 0 0 3 0 0  23  0 0 0 0",
        "1 a note here\n-999",
    };
    expect_lines(out, lines);
    EXPECT_EQ(out.substr(out.size() - 18), "end project file.\n");

    write_text_file(dir.file("house.prj"), original);
    ASSERT_EQ(open_file(dir.file("house.prj")), 1) << log.text();
    EXPECT_EQ(prj_converted, 1);
    EXPECT_EQ(text_of("house.prj"), original);
    EXPECT_EQ(zone_count, 1);
    EXPECT_EQ(path_count, 2);
    std::string names;
    for (Species* s = species_list; s; s = s->next) names += s->name;
    EXPECT_EQ(names, "abc");
    ASSERT_EQ(save_as("new.prj"), 0) << log.text();
    EXPECT_EQ(text_of("new.prj").substr(0, 15), "VorodiD 2.4c 0\n");
}

}  // namespace

namespace {

// The 2.1 filters become filter elements, and every path or duct that used one gets a filter
// of its own; species gain Dm, the solver settings their rs.
TEST_F(Convert, From21) {
    std::string text = convert_fixture("empty_21.prj");
    text = replaced(text, "0 ! contaminants:\n0 ! species:\n",
                    "1 ! contaminants:\n   1\n1 ! species:\n"
                    "  1 1 0  44.0100  1.0000e-06  2.0000e+03  0.0000e+00  0.0000e+00 1000.000 0 0 0 CO2\n"
                    "carbon dioxide\n");
    text =
        replaced(text, "0 ! filters:\n-999\n", "2 ! filters:\n1 1 one\nfirst\n CO2 0.5\n2 0 two\n\n-999\n");
    text = replaced(
        text, "0 ! flow paths:\n-999\n",
        "3 ! flow paths:\n"
        "   1  1   1  -1   0   1   0   0   0   0   1   0.000   0.000   1.000 1 0 0 0 0 0 0 23 0 0 0 0 0\n"
        "   2  0   1  -1   0   0   0   0   0   0   1   0.000   0.000   1.000 1 0 0 0 0 0 0 23 0 0 0 0 0\n"
        "   3  0   1  -1   0   1   0   0   0   0   1   0.000   0.000   1.000 1 0 0 0 0 0 0 23 0 0 0 0 0\n"
        "-999\n");
    text = replaced(text, "0 ! duct segments:\n-999\n",
                    "1 ! duct segments:\n   1  0   0   0   1   2   0   0   1 2 0.1 0.1 0.5 0 0\n-999\n");
    std::string out;
    ASSERT_EQ(step(project_convert_21_22, text, &out), 0) << log.text() << read_text_file(project_temp_path);
    const char* const lines[] = {
        "VorodiD 2.2 0",
        "      0   1    100   1e-06      1    0",
        "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (non-trace)",
        "     0    1     0    0.100     0    0",
        "   1     1      1      1      1",
        " 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0",
        "  1 1 0  44.0100  1.0000e-06  2.0000e+03  0.0000e+00  2.0000e-05  0.0000e+00 1000.000 0 0 0 0 0 "
        "CO2\n"
        "carbon dioxide",
        "2 ! filter elements:\n1 cef 1 0.1 100 0 0 one\nfirst\n  1\n CO2 0.5\n2 cef 1 0.1 100 0 0 two\n\n  "
        "0\n-999",
        "3 ! filters:\n  1   1 0 0\n  2   1 0 0\n  3   2 0 0\n-999",
        "0 ! flow elements:",
        "0 ! duct elements:",
        "0 ! control super elements:\n-999",
        "   1  1   1  -1   0   1   0   0   0   0   1   0.000   0.000   1.000 1 0 0 0 0 0 0  23  0 0 0 0 0",
        "   2  0   1  -1   0   0   0   0   0   0   1   0.000   0.000   1.000 1 0 0 0 0 0 0  23  0 0 0 0 0",
        "   3  0   1  -1   0   2   0   0   0   0   1   0.000   0.000   1.000 1 0 0 0 0 0 0  23  0 0 0 0 0",
        "   1  0   0   0   1   3   0   0   1 2 0.1 0.1 0.5 0 0",
    };
    expect_lines(out, lines);
}

// The 2.0 changes: run-control files and WPC settings, species particle data, path flags
// moved up, drawing coordinates and unit fields.
TEST_F(Convert, From20) {
    std::string text = convert_fixture("empty_20.prj");
    text = replaced(text, "0 ! flow paths:\n-999\n",
                    "3 ! flow paths:\n"
                    "   1  3   1  -1   0   0   0   0   0   0   1   1.000 1 0 0 0 0 0 0 23 0 0 0 0\n"
                    "   2  1   1  -1   0   0   0   0   0   0   1   1.000 1 0 0 0 0 0 0 279 2 0 0 0\n"
                    "   3 16384  1  -1   0   0   0   0   0   0   1   1.000 1 0 0 0 0 0 0 23 0 1 2 3\n"
                    "-999\n");
    text = replaced(text, "0 ! duct junctions:\n-999\n",
                    "1 ! duct junctions:\n"
                    "   1  3 1   1   0   0   0   0   0   1   0.500 293.15 0 0 0 0 1 2 3 300 301 5\n-999\n");
    std::string out;
    ASSERT_EQ(step(project_convert_20_21, text, &out), 0) << log.text() << read_text_file(project_temp_path);
    const char* const lines[] = {
        "VorodiD 2.1 0",
        "null ! no weather file\nnull ! no contaminant file\nnull ! no continuous values file\n"
        "null ! no discrete values file\nnull ! no WPC file\nnull ! no EWC file\nWPC description",
        "   0.000   0.000   0.000   0.00 0",
        "  0.01 0.01 00:00:00    1/1   1/1  0  0",
        "0 ! contaminants:\n0 ! species:\n-999",
        "   1  9   1  -1   0   0   0   0   0   0   1   0.000   0.000   1.000 1 0 0 0 0 0 0  23  0 0 0 0 0",
        "   2  1   1  -1   0   0   0   0   0   0   1   0.000   0.000   1.000 1 0 0 0 0 0 0  23  2 0 0 0 0",
        "   3 65536   1  -1   0   0   0   0   0   0   1   0.000   0.000   1.000 1 0 0 0 0 0 0  23  0 1 0 2 3",
        "   1  3 1   1   0   0   0   0   0   1   0.000   0.000   0.500 293.15 0 0 0 0 1 0 2 3 44 45 5",
    };
    expect_lines(out, lines);
}

}  // namespace

namespace {

// Lines that begin with a minus sign are copied unless they begin with "-999", which ends the
// section; what follows it on its line is dropped, so the next section begins clean.
TEST_F(Convert, CopiedSectionsEndOnlyAtTheirEndMark) {
    std::string text = convert_fixture("empty_23.prj");
    text =
        replaced(text, "0 ! day-schedules:\n-999\n",
                 "1 ! day-schedules:\n  1    1    0    1    0 cold\n-1 below zero\n 00:00:00 -1\n-999 end\n");
    text = replaced(text, "0 ! wind pressure profiles:\n-999\n",
                    "1 ! wind pressure profiles:\n1 1 0 wall\n-9.5 half\n   0.0 -0.500\n-999\n");
    std::string out;
    ASSERT_EQ(step(project_convert_23_24, text, &out), 0) << log.text();
    EXPECT_TRUE(has_line(
        out,
        "1 ! day-schedules:\n  1    1    0    1    0 cold\n-1 below zero\n 00:00:00 -1\n-999\n"
        "0 ! week-schedules:\n-999\n1 ! wind pressure profiles:\n1 1 0 wall\n-9.5 half\n   0.0 -0.500\n-999"))
        << out;
}

// A step that fails writes nothing but the scratch file: the user's file and the working copy
// stay as they were, project_path still names the user's file, and the project is a new one.
TEST_F(Convert, FailedStepsTouchNoFile) {
    struct Case {
        const char* what;
        const char* file;
        std::string from, to;
        const char* message;
    };
    const Case cases[] = {
        {"2.3 zones without their end mark", "empty_23.prj", "0 ! zones:\n-999\n", "0 ! zones:\n",
         "PRJ read error; see LOG file"},
        {"2.2 file cut short in a copied section", "empty_22.prj",
         "0 ! exposures:\n-999\n0 ! annotations:\n-999\n", "0 ! exposures:\n", "PRJ read error"},
        {"2.1 file cut short in its paths", "empty_21.prj", "0 ! flow paths:\n-999\n",
         "1 ! flow paths:\n   1  0", "PRJ read error; see LOG file"},
        {"2.0 run control with a word for a number", "empty_20.prj", "  Jan01 00:00:00  Jan01 00:00:00",
         "  Jan01 00:00:00  Jan01 noon", "noon"},
        {"1.0 source/sink element of a species that does not exist", "house_10.prj", "1 2 ccf gen",
         "1 3 ccf gen", "Invalid species number, S/S element 1"},
        {"1.0 week schedule of a day schedule that does not exist", "house_10.prj",
         " 1 1 1 1 1 1 1 1 1 1 1 1\n-999 wind", " 1 1 1 1 1 1 1 1 1 1 1 2\n-999 wind",
         "Bad week-schedule: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = replaced(convert_fixture(c.file), c.from, c.to);
        ASSERT_NE(text, convert_fixture(c.file));
        write_text_file(project_backup_path, "working copy\n");
        write_text_file(dir.file("old.prj"), text);
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(open_file(dir.file("old.prj")), 0);
        EXPECT_TRUE(logged(c.message)) << log.text();
        EXPECT_TRUE(logged("Could not read project file")) << log.text();
        EXPECT_EQ(text_of("old.prj"), text);
        EXPECT_EQ(read_text_file(project_backup_path), "working copy\n");
        EXPECT_EQ(zone_count, 0);
        EXPECT_EQ(path_count, 0);
        EXPECT_EQ(species_list, nullptr);
        error_report(ERR_COUNT_RESET, "", 0, "");
        ASSERT_EQ(save_as("after.prj"), 0);
        EXPECT_EQ(text_of("after.prj"), whole_fixture("new_project.prj"));
    }
}

// The folder for temporary files, named by the environment for the time of a test.
struct TempFolderSet {
    std::string saved;
    bool had;
    static const char* name() {
#ifdef _WIN32
        return "TMP";
#else
        return "TMPDIR";
#endif
    }
    explicit TempFolderSet(const std::string& folder) {
        const char* old = std::getenv(name());
        had = old != nullptr;
        if (old) saved = old;
        set(folder);
    }
    ~TempFolderSet() {
        if (had)
            set(saved);
        else
            set("");
    }
    static void set(const std::string& value) {
#ifdef _WIN32
        _putenv((std::string(name()) + "=" + value).c_str());
#else
        if (value.empty())
            unsetenv(name());
        else
            setenv(name(), value.c_str(), 1);
#endif
    }
};

// A data folder with no room for the scratch file or the working copy (gone, or full) does not
// keep an older project from opening: it is converted in the folder for temporary files, with
// a WARNING, and saves as the current form; the user's file is untouched. With no room there
// either, the step's ERROR is as before.
TEST_F(Convert, DataFolderWithNoRoomConvertsInTheTemporaryFolder) {
    const std::string data_scratch = project_temp_path, data_copy = project_backup_path;
    const std::string gone = dir.file("no/such/PROJECT.TMP"), gone_copy = dir.file("no/such/PROJECT.BKP");
    struct Case {
        const char* what;
        std::string scratch, copy;
        std::string full;  // the files whose names begin so take no writes, as on a full disk
    };
    std::vector<Case> cases = {{"scratch folder gone", gone, data_copy, ""},
                               {"working copy's folder gone", data_scratch, gone_copy, ""}};
#ifndef _WIN32
    // The conversion's own files beside PROJECT.TMP and PROJECT.BKP.
    const std::string stem = data_scratch.substr(0, data_scratch.size() - 4) + "-",
                      copy_stem = data_copy.substr(0, data_copy.size() - 4) + "-";
    cases.push_back({"disk full for the scratch", data_scratch, data_copy, stem});
    cases.push_back({"disk full for the working copy", data_scratch, data_copy, copy_stem});
#endif
    static std::string full;
    struct FullDisk {
        static FILE* open(const char* name, const char* mode) {
            if (!full.empty() && std::string(name).rfind(full, 0) == 0) return std::fopen("/dev/full", mode);
            return disk_scratch_open(name, mode);
        }
        FullDisk() { file_replace_open_hook = open; }
        ~FullDisk() {
            file_replace_open_hook = nullptr;
            full.clear();
        }
    } full_disk;
    std::filesystem::create_directory(dir.file("temporary"));
    const TempFolderSet temporary(dir.file("temporary"));
    const std::string spare = (std::filesystem::path(dir.file("temporary")) / "VorodiD-PROJECT.BKP").string();
    for (const char* file : {"empty_22.prj", "empty_10.prj"}) {
        const std::string original = convert_fixture(file);
        const std::string expected = std::string(file) == "empty_10.prj"
                                         ? replaced(whole_fixture("new_project.prj"), " 0.000 1 2 0 0 1 !",
                                                    " 0.500 1 2 0 0 1 !")
                                         : whole_fixture("new_project.prj");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + ": " + c.what);
            std::snprintf(project_temp_path, sizeof project_temp_path, "%s", c.scratch.c_str());
            std::snprintf(project_backup_path, sizeof project_backup_path, "%s", c.copy.c_str());
            full = c.full;
            write_text_file(dir.file("old.prj"), original);
            error_report(ERR_COUNT_RESET, "", 0, "");
            const size_t mark = log.text().size();
            ASSERT_EQ(open_file(dir.file("old.prj")), 1) << log.text();
            EXPECT_EQ(errors(), 0) << log.text().substr(mark);
            EXPECT_NE(log.text().find("No room for the converted project in the data folder; it is made in " + spare,
                                      mark),
                      std::string::npos)
                << log.text().substr(mark);
            EXPECT_EQ(prj_converted, 1);
            EXPECT_EQ(std::string(project_path), spare);
            EXPECT_EQ(text_of("old.prj"), original);
            EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
            // Saving takes its scratch file from a data folder with room again.
            full.clear();
            std::snprintf(project_temp_path, sizeof project_temp_path, "%s", data_scratch.c_str());
            ASSERT_EQ(save_as("new.prj"), 0) << log.text();
            EXPECT_EQ(text_of("new.prj"), expected);
        }
    }
    // No room in either folder: the step's own ERROR, the project a new one.
    std::snprintf(project_temp_path, sizeof project_temp_path, "%s", gone.c_str());
    std::snprintf(project_backup_path, sizeof project_backup_path, "%s", data_copy.c_str());
    TempFolderSet::set(dir.file("temporary/gone"));
    write_text_file(dir.file("old.prj"), convert_fixture("empty_22.prj"));
    EXPECT_EQ(open_file(dir.file("old.prj")), 0);
    EXPECT_TRUE(logged("Could not open temporary file: " + gone)) << log.text();
}

// A link to a project outside, or a FIFO, put at the data folder's scratch file (PROJECT.TMP)
// once a step has written it and before its copy to the working copy: the copy is made from the
// file written, so the open gives the user's project as an open without them does (the next steps then
// convert in the folder for temporary files), never the project outside, and never waits; the entry stays,
// the file outside as it was. Natively the entry is put there at the copy; under Wine by a racer, opens then
// being refused or the user's project.
TEST_F(Convert, AnEntryPutAtTheScratchBeforeItsCopyNeverBecomesTheConvertedProject) {
    TempDir outside;
    std::filesystem::create_directory(dir.file("temporary"));
    const TempFolderSet temporary(dir.file("temporary"));
    // The scratch file of the open's own conversion, its first.
    const std::string victim = outside.file("other.prj"),
                      scratch = std::string(project_temp_path).substr(0, std::strlen(project_temp_path) - 4) +
                                "-" + std::to_string(disk_process_id()) + "-0.TMP";
    std::string other = whole_fixture("new_project.prj");
    other.insert(other.find('\n') + 1, "an outside project");
    struct Case {
        const char* file;
        std::string expected;
    };
    const Case cases[] = {{"empty_22.prj", whole_fixture("new_project.prj")},
                          {"empty_10.prj", replaced(whole_fixture("new_project.prj"), " 0.000 1 2 0 0 1 !",
                                                    " 0.500 1 2 0 0 1 !")}};
    for (const Case& c : cases)
        for (const bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (fifo ? ": a FIFO" : ": a link"));
            const std::string original = convert_fixture(c.file);
            write_text_file(victim, other);
            write_text_file(dir.file("old.prj"), original);
            ASSERT_EQ(open_file(dir.file("old.prj")), 1) << log.text();
            const std::string converted = read_text_file(project_path);
#ifndef _WIN32
            int result = -1;
            int swaps = 0;
            EXPECT_FALSE(fifo_waited({scratch}, [&] {
                CopyFromScratchSwap swap(scratch, victim, fifo);
                result = open_file(dir.file("old.prj"));
                swaps = swap.swaps;
            }));
            EXPECT_EQ(swaps, 1);
            ASSERT_EQ(result, 1) << log.text();
            EXPECT_EQ(read_text_file(project_path), converted);
            EXPECT_EQ(disk_kind_here(scratch.c_str()), fifo ? DISK_FIFO : DISK_LINK);
            fifo_remove(scratch);
            std::filesystem::remove(scratch + ".written");
            ASSERT_EQ(save_as("new.prj"), 0) << log.text();
            EXPECT_EQ(text_of("new.prj"), c.expected);
#else
            raced_rounds(c.file, dir.path.string(), std::filesystem::path(scratch).filename().string(),
                         victim, fifo, 30, [&](int k) {
                             if (open_file(dir.file("old.prj")) != 1) return false;
                             EXPECT_EQ(read_text_file(project_path), converted) << k;
                             return true;
                         });
#endif
            EXPECT_EQ(read_text_file(victim), other);
            EXPECT_EQ(text_of("old.prj"), original);
        }
}

}  // namespace
