// A fault in a project file ends the read where it stands: nothing after it is read or said, the
// section gives the read's closing "PRJ read error; see LOG file" and the driver reports the
// failure; no section after it is read. One case per section, with every message box the open
// shows, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrjWorld.h"
#include "core/MsgBox.h"

namespace {

const char* const END = "PRJ read error; see LOG file";

std::string corpus_file(const std::string& name) {
    return std::string(VORODID_FIXTURES) + "/fuzz/project/" + name;
}

struct ReadFault : ProjectWorld {
    // The messages of the boxes that opening the file shows, without their source lines.
    std::vector<std::string> boxes_of_open(const std::string& path) {
        int opened = 0;
        std::vector<std::string> said = open_boxes(path, &opened);
        EXPECT_EQ(opened, 0) << log.text();
        return said;
    }
};

TEST_F(ReadFault, EachSectionEndsTheReadAtItsFirstFault) {
    struct Case {
        const char* section;
        std::string from, to;           // the fault, made in a file that holds every section
        std::vector<std::string> said;  // the refusal (its closing lines follow); @ the file
    };
    const Case cases[] = {
        {"run control",
         "     0   0.75    20\n",
         "     0   zero    20\n",
         {"Bad float value: zero for tsrelax, value 2, in line 32 of @"}},
        {"species",
         "1000.000 0 0 0 0 0 CO2",
         "1000.000 99 0 0 0 0 CO2",
         {"Invalid unit index, species 1: 99 in line 52 of @"}},
        {"levels", "  1   0.000   3.000 69 0 0 ground", "  1   0.000   3.000 69 9 0 ground",
         {"Invalid unit number, level 1: 9 in line 63 of @"}},
        {"day schedules", "  1    2    0    1    0 always", "  1    2    0   99    0 always",
         {"Invalid unit category, day-schedule 1: 99 in line 160 of @"}},
        {"week schedules", "Always on\n 1 1 1", "Always on\n 9 1 1", {"Bad day-schedule: 9, week-schedule 1 in line 175 of @"}},
        {"wind pressure profiles", "1 5 3 flat", "7 5 3 flat", {"Wind number mis-match: 1: 7 in line 181 of @"}},
        {"kinetic reactions", " H2O VOC 0.5", " XYZ VOC 0.5", {"Name not found: XYZ in line 198 of @"}},
        {"filter elements", "1 spf 1 0.1 100 0 0 Asuper", "1 spf 1 0.1 100 0 9 Asuper",
         {"Invalid unit index, filter element 1: 9 in line 202 of @"}},
        {"filters", "  1   2   1\n   0.1 2", "  1   9   1\n   0.1 2",
         {"Invalid filter element number: 9 in line 227 of @"}},
        {"source/sink elements", "1 CO2 ccf a_ccf", "1 XYZ ccf a_ccf", {"Name not found: XYZ in line 244 of @"}},
        {"airflow elements", "1 23 plr_orfc e00orfc", "2 23 plr_orfc e00orfc",
         {"Element number mis-match: 1: 2 in line 280 of @"}},
        {"duct elements", " 9e-05 0 0\n 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n 0 0 0 0 0 0 0 0\n",
         " 9e-05 0 0\n 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n 0 0 0 0 0 0 7 0\n",
         {"Invalid unit number, element 1: 7 in line 393 of @"}},
        {"control super element line", "  1   1   1   3   3   8 SE_1", "  1  -3   1   3   3   8 SE_1",
         {"Invalid flags, control super element 1: -3 in line 478 of @"}},
        {"control super element sub-node", "  1 pas   1 0 1   0   0 <none>\nSplit",
         "  1 pas   1 0 1   9   0 <none>\nSplit", {"Invalid control node number, node 1: 9 in line 482 of @"}},
        {"control nodes", "0.500 0 CO2\n", "0.500 9 CO2\n", {"Invalid unit number, node 1: 9 in line 507 of @"}},
        {"simple air-handling systems", "  1   2   3  10  11  12 AHS1", "  2   2   3  10  11  12 AHS1",
         {"System number mis-match: 1: 2 in line 661 of @"}},
        {"zones", "office 3 0 2 0 0 0", "office 99 0 2 0 0 0", {"Invalid colour number, zone 1: 99 in line 666 of @"}},
        {"zone concentrations", "H2O\n   1  6.000e-04", "H2O\n   7  6.000e-04",
         {"Zone number mis-match: 1: 7 in line 674 of @"}},
        {"zone concentration count", "10 ! initial zone", "11 ! initial zone",
         {"Zones*contaminant count mis-match: 11 in line 672 of @"}},
        {"flow paths", "0.05 0 0 128  3 1 1 1 2\n", "0.05 0 0 128  3 1 1 1 99\n",
         {"Invalid unit number, path 1: 99 in line 682 of @"}},
        {"junctions", "293.15 0 160 -1 0 0 2 0\n", "293.15 0 160 99 0 0 2 0\n",
         {"Invalid colour number, junction 1: 99 in line 697 of @"}},
        {"junction concentrations", "H2O\n   1  6.000e-04  5.000e-03\n   2  0.000e+00",
         "H2O\n   5  6.000e-04  5.000e-03\n   2  0.000e+00", {"Junction number mis-match: 1: 5 in line 704 of @"}},
        {"duct segments", "   1  0   1   3   2   0", "   1  0   9   3   2   0",
         {"Invalid junction number, duct 1: 9 in line 711 of @"}},
        {"sources/sinks", "  1   4   1   1   0     1 1e-06", "  1   9   1   1   0     1 1e-06",
         {"Invalid zone number, source 1: 9 in line 717 of @"}},
        {"occupancy schedules", "1 4 0 office", "1 4 9 office", {"Invalid unit index, Occ 1: 9 in line 721 of @"}},
        {"occupant exposures", "1 1 3 1 0.0001 1 70 4 0", "1 1 3 1 0.0001 1 70 40 0",
         {"Invalid unit number, exposure 1: 40 in line 734 of @"}},
        {"annotations", "1 Supply duct to the office", "3 Supply duct to the office",
         {"Note number mis-match: 1: 3 in line 742 of @"}},
    };
    const std::string whole = read_text_file(corpus_file("valid_every_section.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        std::string text = whole;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        write_text_file(dir.file("fault.prj"), text);
        std::vector<std::string> expected;
        for (std::string message : c.said) {
            const size_t file = message.find('@');
            if (file != std::string::npos) message.replace(file, 1, dir.file("fault.prj"));
            expected.push_back("ERROR: " + message);
        }
        expected.push_back(std::string("ERROR: ") + END);
        expected.push_back("ERROR: Failed to read project file: \n" + dir.file("fault.prj"));
        EXPECT_EQ(boxes_of_open(dir.file("fault.prj")), expected) << log.text();
    }
}

// The last sub-node of SE_1 names input 22 of 3: the read ends there. The control nodes after it
// are not read.
TEST_F(ReadFault, SubNodeInputOutOfRangeEndsTheReadAtTheSuperElements) {
    const std::string path = corpus_file("subnode_input_out_of_range.prj");
    const std::vector<std::string> expected = {
        "ERROR: Invalid control node number, node 3: 22 in line 488 of " + path,
        std::string("ERROR: ") + END,
        "ERROR: Failed to read project file: \n" + path,
    };
    EXPECT_EQ(boxes_of_open(path), expected) << log.text();
}

}  // namespace
