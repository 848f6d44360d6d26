// More coded fields of the file of every section: the run control's display units and the wind
// pressure test's day type, the species' and schedules' unit indexes, the filter, source/sink,
// airflow and duct elements' units, a super airflow element's schedulable member, a control
// node's input count (a project node's and a super element's sub-node's), and the units of the
// zones, paths, junctions, sources, exposures and levels. A value just outside the field's
// codes and a far one are refused when the project is read, by the editor's open and by the
// solver, naming the field, the value and its line; the last code reads, saves unchanged and
// opens again with no message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"
#include "core/Units.h"

namespace {

struct Row {
    const char* anchor;  // text of a line (also in the saved file): the field stands `after` lines below
    int after;
    int token;                         // the field's token in its line, from 0
    const char* refusal;               // the message before the value
    std::vector<std::string> refused;  // just outside and far outside the codes
    std::string last;                  // the last code
};

std::string last(int category) { return std::to_string(units_count(category) - 1); }
std::string past(int category) { return std::to_string(units_count(category)); }
// The category's unit indexes just past the last and far below the first, and its last.
#define UNITS(c) {past(c), "-1"}, last(c)
// The same for an index that serves two categories.
std::string both_past(int a, int b) { return std::to_string(std::min(units_count(a), units_count(b))); }
std::string both_last(int a, int b) { return std::to_string(std::min(units_count(a), units_count(b)) - 1); }
#define BOTH(a, b) {both_past(a, b), "99", "-1"}, both_last(a, b)

std::vector<Row> rows() {
    const char* ORFC = "e00orfc";
    // clang-format off
    return {
        // Run control.
        {"! rows cols", 1, 2, "Invalid unit system number, run control: ", {"2", "-1"}, "1"},
        {"! rows cols", 1, 3, "Invalid flow unit number, run control: ", UNITS(UNITS_MASS_FLOW_RATE)},
        {"! rows cols", 1, 5, "Invalid temperature unit number, run control: ", UNITS(UNITS_TEMPERATURE)},
        {"! rows cols", 1, 8, "Invalid wall height unit number, run control: ", UNITS(UNITS_LENGTH)},
        {"! Ta       Pb", 1, 6, "Invalid steady weather Ta unit number, run control: ", UNITS(UNITS_TEMPERATURE)},
        {"! Ta       Pb", 1, 7, "Invalid steady weather Pb unit number, run control: ", UNITS(UNITS_PRESSURE)},
        {"! Ta       Pb", 1, 8, "Invalid steady weather Ws unit number, run control: ", UNITS(UNITS_SPEED)},
        {"! Ta       Pb", 1, 9, "Invalid steady weather Wd unit number, run control: ", UNITS(UNITS_ANGLE)},
        {"! Ta       Pb", 2, 5, "Invalid wind pressure test day type number, run control: ", {"13", "0"}, "12"},
        {"! Ta       Pb", 2, 7, "Invalid wind pressure test Pb unit number, run control: ", UNITS(UNITS_PRESSURE)},
        {"!  Xref", 1, 4, "Invalid WPC length unit number, run control: ", UNITS(UNITS_LENGTH)},
        {"! latd", 1, 5, "Invalid ground temperature unit number, run control: ", UNITS(UNITS_TEMPERATURE)},
        {"! latd", 1, 6, "Invalid altitude unit number, run control: ", UNITS(UNITS_LENGTH)},
        // A ucc index has no upper limit: the sheet shows kg/kg, the file carries the index.
        {"(cyclic)", 0, 5, "Invalid cyclic ucc unit number, run control: ", {"-1", "-32768"}, "99"},
        // Species (CO2, the first).
        {"! # s t   molwt", 1, 11, "Invalid unit index, species 1: ", UNITS(UNITS_LENGTH)},
        {"! # s t   molwt", 1, 12, "Invalid unit index, species 1: ", UNITS(UNITS_DENSITY)},
        {"! # s t   molwt", 1, 13, "Invalid unit index, species 1: ", UNITS(UNITS_MOLECULAR_DIFFUSIVITY)},
        {"! # s t   molwt", 1, 14, "Invalid unit index, species 1: ", UNITS(UNITS_SPECIFIC_HEAT)},
        // Schedules. A day schedule of category 0 has no units for its dialog and its plot.
        {" always", 0, 3, "Invalid unit category, day-schedule 1: ", {"0", "25", "-1"}, "24"},
        {" warm", 0, 4, "Invalid unit index, day-schedule 2: ", UNITS(UNITS_TEMPERATURE)},
        {" zz", 0, 2, "Invalid unit index, week-schedule 2: ", UNITS(UNITS_TEMPERATURE)},
        // Filter elements: one index serves the area and the depth, another the density and the mass.
        {" Asuper", 0, 5, "Invalid unit index, filter element 1: ", BOTH(UNITS_AREA, UNITS_LENGTH)},
        {" Asuper", 0, 6, "Invalid unit index, filter element 1: ", BOTH(UNITS_DENSITY, UNITS_MASS)},
        {" part1", 2, 1, "Invalid unit index, filter element 4: ", UNITS(UNITS_LENGTH)},
        // Source/sink elements, a unit of each model.
        {" a_ccf", 2, 2, "Invalid unit index, S/S element 1: ", UNITS(UNITS_SOURCE_STRENGTH)},
        {" a_ccf", 2, 3, "Invalid unit index, S/S element 1: ", UNITS(UNITS_DEPOSITION_FLOW_RATE)},
        {" b_prs", 2, 2, "Invalid unit index, S/S element 2: ", UNITS(UNITS_SOURCE_STRENGTH)},
        {" c_cut", 2, 3, "Invalid unit index, S/S element 3: ", UNITS(UNITS_MASS_CONCENTRATION)},
        {" d_eds", 2, 3, "Invalid unit index, S/S element 4: ", UNITS(UNITS_TIME_CONSTANT)},
        {" e_bls", 2, 4, "Invalid unit index, S/S element 5: ", UNITS(UNITS_SPEED)},
        {" e_bls", 2, 5, "Invalid unit index, S/S element 5: ", UNITS(UNITS_DENSITY)},
        {" e_bls", 2, 6, "Invalid unit index, S/S element 5: ", UNITS(UNITS_MASS)},
        {" f_brs", 2, 1, "Invalid unit index, S/S element 6: ", UNITS(UNITS_MASS)},
        {" g_dvs", 2, 3, "Invalid unit index, S/S element 7: ", UNITS(UNITS_AREA)},
        {" h_drs", 2, 1, "Invalid unit index, S/S element 8: ", UNITS(UNITS_TIME_CONSTANT)},
        {" j_plm", 2, 4, "Invalid unit index, S/S element 10: ", UNITS(UNITS_TIME)},
        {" k_pkm", 2, 3, "Invalid unit index, S/S element 11: ", UNITS(UNITS_SOURCE_STRENGTH)},
        // Airflow and duct elements.
        {ORFC, 2, 7, "Invalid unit number, element 1: ", UNITS(UNITS_AREA)},
        {" e01leak1", 2, 9, "Invalid unit number, element 2: ", UNITS(UNITS_PER_UNIT_LENGTH)},
        {" e01leak1", 2, 10, "Invalid unit number, element 2: ", UNITS(UNITS_PER_UNIT_AREA)},
        {" e01leak1", 2, 11, "Invalid unit number, element 2: ", UNITS(UNITS_PRESSURE)},
        {" e07test1", 2, 6, "Invalid unit number, element 8: ", UNITS(UNITS_MASS_FLOW_RATE)},
        {" e18door", 2, 7, "Invalid unit number, element 19: ", UNITS(UNITS_TEMPERATURE_DIFFERENCE)},
        {" e21cvf", 2, 1, "Invalid unit number, element 22: ", UNITS(UNITS_VOLUMETRIC_FLOW_RATE)},
        {" e22fan", 4, 1, "Invalid unit number, element 23: ", UNITS(UNITS_MASS_FLOW_RATE)},
        {" e22fan", 4, 3, "Invalid unit number, element 23: ", UNITS(UNITS_PRESSURE_DIFFERENCE)},
        {" e26psq", 2, 2, "Invalid unit number, element 27: ", UNITS(UNITS_PRESSURE_DIFFERENCE)},
        {" e27sup", 2, 2, "Invalid unit number, element 28: ", UNITS(UNITS_LENGTH)},
        // The schedulable member is a member's element number, or 0: another would leave the
        // members without the path's schedule and control, and be saved as 0.
        {" e27sup", 2, 1, "Invalid schedulable member, airflow element 28: ", {"5", "-1", "99"}, "3"},
        {" d28dwc", 2, 2, "Invalid unit number, element 1: ", UNITS(UNITS_LENGTH)},
        {" d28dwc", 4, 7, "Invalid unit number, element 1: ", UNITS(UNITS_PRESSURE_DIFFERENCE)},
        // A control node's input count is its kind's: a super element's sub-node (a pass node),
        // a project node of one input, one of two, a list.
        {"Split (or pass) input", -1, 4, "Invalid input count, node 1: ", {"0", "2", "-1"}, "1"},
        {"Modify input", -1, 4, "Invalid input count, node 8: ", {"0", "2", "3"}, "1"},
        {"Multiply two inputs", -1, 4, "Invalid input count, node 22: ", {"1", "0", "3"}, "2"},
        {"Sum of all inputs", -1, 4, "Invalid input count, node 24: ", {"2", "4"}, "3"},
        // Building objects.
        {" hall ", 0, 26, "Invalid unit number, zone 4: ", UNITS(UNITS_MOLECULAR_DIFFUSIVITY)},
        {"! P#", 2, 24, "Invalid unit number, path 2: ", UNITS(UNITS_LENGTH)},
        {"! J#  f t", 1, 17, "Invalid unit number, junction 1: ", UNITS(UNITS_LENGTH)},
        {"! J#  f t", 1, 19, "Invalid unit number, junction 1: ", UNITS(UNITS_PRESSURE_DIFFERENCE)},
        {"! J#  f t", 2, 34, "Invalid unit number, junction 2: ", UNITS(UNITS_MASS_FLOW_RATE)},
        {"! #  z#  e#", 1, 13, "Invalid unit number, source 1: ", UNITS(UNITS_LENGTH)},
        {"Office worker", -1, 7, "Invalid unit number, exposure 1: ", UNITS(UNITS_MASS_FLOW_RATE)},
        // A body weight in particles or activity has no meaning.
        {"Office worker", -1, 8, "Invalid unit number, exposure 1: ",
         {std::to_string(units_count_plain(UNITS_MASS)), "-1"}, std::to_string(units_count_plain(UNITS_MASS) - 1)},
        {"Office worker", 2, 3, "Invalid unit number, exposure 1: ", UNITS(UNITS_SOURCE_STRENGTH)},
        {" ground", 0, 5, "Invalid unit number, level 1: ", UNITS(UNITS_LENGTH)},
    };
    // clang-format on
}

struct CodedFieldsMore : ProjectWorld {
    std::vector<std::string> every =
        lines_of(read_text_file(std::string(VORODID_FIXTURES) + "/fuzz/project/valid_every_section.prj"));

    // The file of every section with the row's field set to value; *line its line (from 1).
    std::string written(const Row& row, const std::string& value, int* line) {
        const std::string text = token_set(every, row.anchor, row.after, row.token, value, line);
        EXPECT_FALSE(text.empty()) << row.refusal;
        if (text.empty()) return "";
        const std::string path = dir.file("coded.prj");
        write_text_file(path, text);
        return path;
    }

    int solve(const std::string& path, std::string* said) {
        return solve_logged(path, dir.file("run.log"), said);
    }
};

TEST_F(CodedFieldsMore, ValuesOutsideTheCodesAreRefusedWithTheirLineByTheEditorAndTheSolver) {
    for (const Row& row : rows()) {
        for (const std::string& value : row.refused) {
            SCOPED_TRACE(row.refusal + value);
            int line = 0;
            const std::string path = written(row, value, &line);
            if (path.empty()) continue;
            const std::string refusal =
                row.refusal + value + " in line " + std::to_string(line) + " of " + path;
            const std::vector<std::string> boxes = open_boxes(path);
            EXPECT_EQ(boxes.empty() ? "no box" : boxes[0], "ERROR: " + refusal);
            std::string said;
            EXPECT_EQ(solve(path, &said), 2) << said;
            EXPECT_NE(said.find(refusal), std::string::npos) << said;
            EXPECT_NE(said.find("error: cannot read the project file " + path), std::string::npos) << said;
        }
    }
}

TEST_F(CodedFieldsMore, TheLastCodeIsReadSavedUnchangedAndOpensAgain) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.refusal + row.last);
        int line = 0;
        const std::string path = written(row, row.last, &line);
        if (path.empty()) continue;
        const std::vector<std::string> boxes = open_boxes(path);
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        std::string said;
        solve(path, &said);
        EXPECT_EQ(said.find("cannot read the project file"), std::string::npos) << said;
        ASSERT_TRUE(open_boxes(path).empty());
        ASSERT_EQ(save_as("saved.prj"), 0) << log.text();
        const std::vector<std::string> saved = lines_of(text_of("saved.prj"));
        const int at = line_index(saved, row.anchor, row.after);
        ASSERT_GE(at, 0);
        const auto span = token_span(saved[at], row.token);
        ASSERT_NE(span.first, std::string::npos) << saved[at];
        EXPECT_EQ(saved[at].substr(span.first, span.second), row.last) << saved[at];
        const std::vector<std::string> again = open_boxes(dir.file("saved.prj"));
        EXPECT_TRUE(again.empty()) << again[0];
    }
}

}  // namespace
