// The coded fields of the levels, zones, flow paths, junctions, duct segments, exposures, airflow
// and duct elements, control super elements and control nodes: for each, a value just outside its
// codes, a far one and its last code, in the sample house or the file of every section. The
// editor's open and the solver (they share the reader) refuse a value outside the codes with a
// message naming the field, the record, the value and its line of the file; the last code is
// read, saved and read back unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"
#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/Palette.h"
#include "core/Units.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "solver/Solver.h"

namespace {

enum Base { HOUSE, EVERY };

std::string base_text(Base base) {
    return read_text_file(base == HOUSE
                              ? std::string(VORODID_FIXTURES) + "/../../samples/house.prj"
                              : std::string(VORODID_FIXTURES) + "/fuzz/project/valid_every_section.prj");
}

// One coded field: the text of its record as the base holds it, the same with "#" where the
// value stands, the values tried (the last is a code), the refusal's text before the value and
// the field as the model holds it once read.
struct Row {
    const char* field;
    Base base;
    std::string from, to;
    std::vector<int> values;
    std::string refusal;
    std::function<int()> held;
};

FlowElement* element_named(FlowElement* list, const char* name) {
    for (FlowElement* e = list; e; e = e->next)
        if (std::string(e->name) == name) return e;
    return nullptr;
}

LevelIcon* icon_at(int level, int col, int row) {
    Level* l = level_lowest;
    for (int k = 1; l && k < level; k++) l = l->next;
    for (LevelIcon* p = l ? l->icons : nullptr; p; p = p->next)
        if (p->col == col && p->row == row) return p;
    return nullptr;
}

const char* const HOUSE_PATH1 =
    "   1    0  -1   1   3   0   0   0   0   0   2   0.000   0.000   1.000 1 0 0 -1 0 0 0  23  4 0 0 0 0";
const char* const HOUSE_JCT1 =
    "   1  0 1   4   0   0   0   0   1   0.000   0.000   0.000 293.15 0 162 -1 0 0 2 0 T: 0 0 0 0 -1 0 "
    "0.0314159 0.0314 0 0.125 0 0.8 0 0 0 0";
const char* const HOUSE_DUCT1 = "   1  0   1   2   1   0   0   0   2 5 0.15708 0.15708 0 -1 0 0";
const char* const HOUSE_ZONE1 = "Bedroom2 -1 0 2 0 0 0";

// The house's record with field k (0 the first, counted as blank-separated words) as "#".
std::string word_marked(const std::string& line, int k) {
    std::string out;
    size_t at = 0;
    for (int n = 0;; n++) {
        const size_t start = line.find_first_not_of(' ', at);
        const size_t end = line.find(' ', start);
        if (n == k) return line.substr(0, start) + "#" + (end == std::string::npos ? "" : line.substr(end));
        at = end;
    }
}

int units_last(int category) { return units_count(category) - 1; }

std::vector<Row> rows() {
    const int length = units_last(UNITS_LENGTH), temperature = units_last(UNITS_TEMPERATURE),
              pressure = units_last(UNITS_PRESSURE), difference = units_last(UNITS_PRESSURE_DIFFERENCE),
              volume = units_last(UNITS_VOLUME), flow = units_last(UNITS_MASS_FLOW_RATE),
              area = units_last(UNITS_AREA), colour = palette_size - 1;
    auto zone1 = [] { return ZnLst[1]; };
    auto path1 = [] { return PthLst[1]; };
    auto jct1 = [] { return JctLst[1]; };
    auto duct1 = [] { return DctLst[1]; };
    auto node = [](int n) { return CtLst[n]; };
    auto sensor = [] { return static_cast<ControlSensorData*>(CtLst[1]->data); };
    auto shape = [] {
        return &static_cast<DuctForcedData*>(element_named(dfe_list, "transfer")->data)->shape;
    };
    const std::string p1 = HOUSE_PATH1, j1 = HOUSE_JCT1, d1 = HOUSE_DUCT1, z1 = HOUSE_ZONE1;
    const std::string one_d = " 1D:   1.000   2.000   0.500  11.000   2.000   0.500 0.1 0.002 0 0";
    // clang-format off
    return {
        // Levels.
        {"level icon code", HOUSE, "  42  15  27   1", "  #  15  27   1", {43, 300, -1, 42},
         "Invalid icon code, level 1: ", [] { return (int)icon_at(1, 15, 27)->code; }},
        {"level unit", HOUSE, "  1   0.000   3.000 22 0 0 Ground", "  1   0.000   3.000 22 # 0 Ground",
         {length + 1, 99, length}, "Invalid unit number, level 1: ",
         [] { return (int)level_lowest->unit_refHt; }},
        // Zones.
        {"zone axis", HOUSE, z1, "Bedroom2 -1 0 2 0 0 #" + one_d, {5, 99, 4}, "Invalid axis, zone 1: ",
         [=] { return (int)zone1()->axis; }},
        {"zone axis switched off", HOUSE, z1, "Bedroom2 -1 0 2 0 0 #" + one_d, {-5, -99, -4},
         "Invalid axis, zone 1: ", [=] { return (int)zone1()->axis; }},
        {"zone further unit", HOUSE, z1, "Bedroom2 -1 # 2 0 0 0", {2, 99, 1},
         "Invalid further unit, zone 1: ",
         [=] { return (int)zone1()->unit_extra; }},
        {"zone colour", HOUSE, z1, "Bedroom2 # 0 2 0 0 0", {colour + 1, 999, colour},
         "Invalid colour number, zone 1: ", [=] { return (int)zone1()->color; }},
        {"zone temperature unit", HOUSE, z1, "Bedroom2 -1 0 # 0 0 0", {temperature + 1, 99, temperature},
         "Invalid unit number, zone 1: ", [=] { return (int)zone1()->unit_temperature; }},
        {"zone pressure unit", HOUSE, z1, "Bedroom2 -1 0 2 # 0 0", {pressure + 1, 99, pressure},
         "Invalid unit number, zone 1: ", [=] { return (int)zone1()->unit_pressure; }},
        {"zone volume unit", HOUSE, z1, "Bedroom2 -1 0 2 0 # 0", {volume + 1, 99, volume},
         "Invalid unit number, zone 1: ", [=] { return (int)zone1()->unit_volume; }},
        {"zone 1-D length unit", HOUSE, z1, "Bedroom2 -1 0 2 0 0 1" + one_d.substr(0, one_d.size() - 1) + "#",
         {length + 1, 99, length}, "Invalid unit number, zone 1: ",
         [=] { return (int)zone1()->unit_length; }},
        // Flow paths.
        {"path direction", HOUSE, p1, word_marked(p1, 22), {7, 8, 255, 6}, "Invalid direction, flow path 1: ",
         [=] { return (int)path1()->orientation; }},
        {"path icon", HOUSE, p1, word_marked(p1, 21), {26, 22, 162, 300, 23}, "Invalid icon, flow path 1: ",
         [=] { return (int)path1()->icon; }},
        {"path relHt unit", HOUSE, p1, word_marked(p1, 23), {length + 1, 99, length},
         "Invalid unit number, path 1: ", [=] { return (int)path1()->unit_relHt; }},
        {"path pressure unit", HOUSE, p1, word_marked(p1, 25), {difference + 1, 99, difference},
         "Invalid unit number, path 1: ", [=] { return (int)path1()->unit_pressure; }},
        {"path flow unit", HOUSE, p1, word_marked(p1, 26), {flow + 1, 99, flow},
         "Invalid unit number, path 1: ",
         [=] { return (int)path1()->unit_flow; }},
        // Junctions and terminals.
        // The building check makes a terminal's type 1 or 3 by its cell: an ambient terminal keeps 3.
        {"junction type", EVERY, "   4  1 3  -1", "   4  1 #  -1", {2, 4, 99, 3},
         "Invalid type, junction 4: ",
         [] { return (int)JctLst[4]->type; }},
        {"junction icon", HOUSE, j1, word_marked(j1, 14), {157, 165, 5, 162}, "Invalid icon, junction 1: ",
         [=] { return (int)jct1()->icon; }},
        {"junction colour", HOUSE, j1, word_marked(j1, 15), {colour + 1, -2, colour},
         "Invalid colour number, junction 1: ", [=] { return (int)jct1()->color; }},
        {"junction temperature unit", HOUSE, j1, word_marked(j1, 18), {temperature + 1, 99, temperature},
         "Invalid unit number, junction 1: ", [=] { return (int)jct1()->unit_temperature; }},
        {"terminal balance flag", HOUSE, j1, word_marked(j1, 26), {2, -1, 1},
         "Invalid balance flag, junction 1: ",
         [=] { return (int)jct1()->balance; }},
        {"terminal area unit", HOUSE, j1, word_marked(j1, 33), {area + 1, 99, area},
         "Invalid unit number, junction 1: ", [=] { return (int)jct1()->unit_area; }},
        {"terminal opposite orientation", HOUSE, j1, word_marked(j1, 35), {7, 99, 6},
         "Invalid opposite orientation, junction 1: ", [=] { return (int)jct1()->opposite; }},
        {"terminal orientation", HOUSE, j1, word_marked(j1, 36), {7, -1, 6},
         "Invalid orientation, junction 1: ",
         [=] { return (int)jct1()->orientation; }},
        // Duct segments.
        {"duct direction", HOUSE, d1, word_marked(d1, 8), {0, 7, 99, 5},
         "Invalid direction, duct segment 1: ",
         [=] { return (int)duct1()->orientation; }},
        {"duct colour", HOUSE, d1, word_marked(d1, 13), {colour + 1, 999, colour},
         "Invalid colour number, duct 1: ", [=] { return (int)duct1()->color; }},
        {"duct length unit", HOUSE, d1, word_marked(d1, 14), {length + 1, 99, length},
         "Invalid unit number, duct 1: ", [=] { return (int)duct1()->unit_length; }},
        {"duct second unit", HOUSE, d1, word_marked(d1, 15), {2, -1, 1},
         "Invalid second unit, duct segment 1: ",
         [=] { return (int)duct1()->unit_second; }},
        // Airflow and duct elements.
        {"airflow element icon", HOUSE, "1 23 plr_orfc crack", "1 # plr_orfc crack", {22, 26, 28, 5, 162, 27},
         "Invalid icon, airflow element 1: ", [] { return (int)element_named(afe_list, "crack")->icon; }},
        {"fan element icon", EVERY, "21 23 fan_cmf e20cmf", "21 # fan_cmf e20cmf", {32, 162, 31},
         "Invalid icon, airflow element 21: ", [] { return (int)element_named(afe_list, "e20cmf")->icon; }},
        {"stair treads", EVERY, " 0.02 2.3 0.5 3 12.5 0.1 1 0 0", " 0.02 2.3 0.5 3 12.5 0.1 # 0 0",
         {2, -1, 1},
         "Invalid treads, airflow element 11: ",
         [] { return (int)static_cast<PlrStairData*>(element_named(afe_list, "e10stair")->data)->treads; }},
        {"duct element icon", HOUSE, "1 23 dct_cmf transfer", "1 # dct_cmf transfer", {22, 28, 162, 27},
         "Invalid icon, duct element 1: ", [] { return (int)element_named(dfe_list, "transfer")->icon; }},
        {"duct shape", HOUSE, " 0 4 4 2 4 4 0 0\n-999", " # 4 4 2 4 4 0 0\n-999", {4, -1, 99, 3},
         "Invalid shape, duct element 1: ", [=] { return (int)shape()->shape; }},
        {"duct leakage unit system", HOUSE, " 0 4 4 2 4 4 0 0\n-999", " 0 4 4 2 4 4 # 0\n-999", {2, -1, 1},
         "Invalid unit number, element 1: ", [=] { return (int)shape()->leakage_units; }},
        {"super element member filtered flag", EVERY, "  6 0 0\n  3 1.5 1", "  6 0 0\n  3 1.5 #", {2, -1, 1},
         "Invalid filtered flag, airflow element 28: ", [] {
             auto* head = static_cast<SuperAfeHead*>(element_named(afe_list, "e27sup")->data);
             return (int)head->first->next->filtered;
         }},
        // Control super elements.
        {"control super element flags", EVERY, "  1   1   1   3   3   8 SE_1", "  1   #   1   3   3   8 SE_1",
         {4, 255, -1, 3}, "Invalid flags, control super element 1: ",
         [] { return (int)super_element_list->flags; }},
        {"control super element icon code", EVERY, " 189   3   2   1", " #   3   2   1", {190, 167, 5, 189},
         "Invalid icon code, control super element 1: ",
         [] { return (int)super_element_list->level->icons->code; }},
        // Control nodes.
        {"control node flags", EVERY, "  6 log   6 1 1   3   0 report", "  6 log   6 # 1   3   0 report",
         {8, 255, 7}, "Invalid flags, control node 6: ", [=] { return (int)node(6)->flags; }},
        {"report units state", EVERY, " 0 1 2 Temperature K", " 0 1 # Temperature K", {3, -1, 2},
         "Invalid units state, control node 6: ",
         [=] { return (int)static_cast<ControlReportData*>(node(6)->data)->units_state; }},
        {"sensed object kind", EVERY, " 0 1 0 0 -1 1 0   1.000", " 0 1 0 0 -1 # 0   1.000", {0, 7, 1},
         "Invalid sensor type, node 1: ", [=] { return (int)sensor()->object_kind; }},
        {"sensed quantity", EVERY, " 0 1 0 0 -1 1 0   1.000", " 0 1 0 0 -1 1 #   1.000", {6, 9, -1, 5},
         "Invalid sensed quantity, control node 1: ", [=] { return (int)sensor()->quantity; }},
        {"sensed quantity of a zone", EVERY, " 0 1 0 0 -1 1 0   1.000", " 0 1 0 0 -1 1 #   1.000", {2, 3, 4},
         "Invalid sensed quantity of a zone sensor, control node 1: ",
         [=] { return (int)sensor()->quantity; }},
        {"sensor length unit", EVERY, "0.500 0 CO2", "0.500 # CO2", {length + 1, 99, length},
         "Invalid unit number, node 1: ", [=] { return (int)sensor()->length_unit; }},
        // Occupant exposures.
        {"exposure generate flag", EVERY, "1 1 3 1 0.0001 1 70 4 0", "1 # 3 1 0.0001 1 70 4 0", {2, -1, 1},
         "Invalid generate flag, exposure 1: ", [] { return (int)PxLst[1]->generate; }},
    };
    // clang-format on
}

// Line (from 1) of the character at offset at of the text.
int line_of(const std::string& text, size_t at) {
    int line = 1;
    for (size_t k = 0; k < at; k++) line += text[k] == '\n';
    return line;
}

struct CodedFieldsObjects : ProjectWorld {
    // The solver's run of the file: its exit code and its log.
    int solve(const std::string& path, std::string* said) {
        return solve_logged(path, dir.file("run.log"), said);
    }
};

TEST_F(CodedFieldsObjects, ValuesOutsideTheCodesAreRefusedWithTheirLineAndTheLastCodeIsKept) {
    const std::string house = base_text(HOUSE), every = base_text(EVERY);
    for (const Row& row : rows()) {
        const std::string& whole = row.base == HOUSE ? house : every;
        const size_t at = whole.find(row.from);
        ASSERT_NE(at, std::string::npos) << row.field;
        ASSERT_EQ(whole.find(row.from, at + 1), std::string::npos) << row.field;
        const size_t mark = row.to.find('#');
        ASSERT_NE(mark, std::string::npos) << row.field;
        for (size_t k = 0; k < row.values.size(); k++) {
            const int value = row.values[k];
            const bool code = k + 1 == row.values.size();
            SCOPED_TRACE(std::string(row.field) + " " + std::to_string(value));
            std::string to = row.to;
            to.replace(mark, 1, std::to_string(value));
            std::string text = whole;
            text.replace(at, row.from.size(), to);
            const std::string path = dir.file("coded.prj");
            write_text_file(path, text);
            const std::string refusal = row.refusal + std::to_string(value) + " in line " +
                                        std::to_string(line_of(text, at + mark)) + " of " + path;

            const std::vector<std::string> boxes = open_boxes(path);
            std::string said;
            const int solved = solve(path, &said);
            if (!code) {
                ASSERT_FALSE(boxes.empty());
                EXPECT_EQ(boxes[0], "ERROR: " + refusal);
                EXPECT_EQ(solved, 2) << said;
                EXPECT_NE(said.find(refusal), std::string::npos) << said;
                EXPECT_NE(said.find("error: cannot read the project file"), std::string::npos) << said;
                continue;
            }
            EXPECT_TRUE(boxes.empty()) << boxes[0];
            EXPECT_EQ(said.find("cannot read the project file"), std::string::npos) << said;
            if (row.base == HOUSE) EXPECT_EQ(solved, 0) << said;
            ASSERT_TRUE(open_boxes(path).empty());
            EXPECT_EQ(row.held(), value);
            ASSERT_EQ(save_as("saved.prj"), 0) << log.text();
            const std::vector<std::string> again = open_boxes(dir.file("saved.prj"));
            EXPECT_TRUE(again.empty()) << again[0];
            EXPECT_EQ(row.held(), value);
        }
    }
}

// A path's direction is one of the drawing's orientations 1 to 6 (0 for a path without icon):
// every value outside them is refused with its line, by the editor's open and by the solver.
// Two exterior paths of the house with direction 8: the first is named.
TEST_F(CodedFieldsObjects, EveryPathDirectionOutsideItsCodesIsRefusedWithItsLine) {
    const std::string house = base_text(HOUSE);
    const std::string path1 = HOUSE_PATH1;
    const size_t at = house.find(path1);
    ASSERT_NE(at, std::string::npos);
    const std::string path = dir.file("direction.prj");
    std::vector<int> values = {-1, -255, 256, 65536};
    for (int v = 7; v <= 255; v++) values.push_back(v);
    // The boxes of the house opened with path 1's direction v.
    auto boxes_with = [&](int v) {
        std::string text = house, line = word_marked(path1, 22);
        line.replace(line.find('#'), 1, std::to_string(v));
        text.replace(at, path1.size(), line);
        write_text_file(path, text);
        return open_boxes(path);
    };
    for (int v : values) {
        SCOPED_TRACE(v);
        const std::vector<std::string> boxes = boxes_with(v);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0],
                  "ERROR: Invalid direction, flow path 1: " + std::to_string(v) + " in line 166 of " + path);
    }
    for (int v = 0; v <= 6; v++) {
        SCOPED_TRACE(v);
        const std::vector<std::string> boxes = boxes_with(v);
        EXPECT_TRUE(boxes.empty()) << boxes[0];
    }

    // Paths 5 and 7, the kitchen's and the living room's windows.
    std::string text = house;
    for (const char* window : {"   5    0  -1   3   3", "   7    0  -1   4   3"}) {
        const size_t w = text.find(window);
        ASSERT_NE(w, std::string::npos);
        const size_t end = text.find('\n', w);
        std::string line = text.substr(w, end - w);
        line = word_marked(line, 22);
        line.replace(line.find('#'), 1, "8");
        text.replace(w, end - w, line);
    }
    write_text_file(path, text);
    const std::string refusal = "Invalid direction, flow path 5: 8 in line 170 of " + path;
    const std::vector<std::string> boxes = open_boxes(path);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "ERROR: " + refusal);
    std::string said;
    EXPECT_EQ(solve(path, &said), 2) << said;
    EXPECT_NE(said.find(refusal), std::string::npos) << said;
}

// A sensor's quantity is one its object has: a zone's mass fraction, temperature, gage pressure
// or occupants; a junction's and an occupant's the same but occupants; a path's or a duct's flow
// or pressure drop; a terminal's all but occupants. Any other is refused with its line, as a
// quantity 2 (a flow) on a zone sensor, which would read 0 for the whole run.
TEST_F(CodedFieldsObjects, ASensedQuantityTheObjectHasNotIsRefused) {
    const std::string every = base_text(EVERY);
    const std::string from = " 0 1 0 0 -1 1 0   1.000";
    const size_t at = every.find(from);
    ASSERT_NE(at, std::string::npos);
    const struct {
        int kind, object;
        const char* name;
        const char* has;  // the quantities 0 to 5 it has
    } objects[] = {
        {1, 1, "a zone", "YYNNYY"}, {2, 1, "a path", "NNYYNN"},      {3, 1, "a junction", "YYNNYN"},
        {4, 1, "a duct", "NNYYNN"}, {5, 1, "an occupant", "YYNNYN"}, {6, 2, "a terminal", "YYYYYN"},
    };
    const std::string path = dir.file("sensor.prj");
    for (const auto& o : objects)
        for (int q = 0; q <= 5; q++) {
            SCOPED_TRACE(std::string(o.name) + " " + std::to_string(q));
            std::string text = every;
            text.replace(at, from.size(),
                         " 0 1 0 0 " + std::to_string(o.object) + " " + std::to_string(o.kind) + " " +
                             std::to_string(q) + "   1.000");
            write_text_file(path, text);
            const std::vector<std::string> boxes = open_boxes(path);
            if (o.has[q] == 'Y') {
                EXPECT_TRUE(boxes.empty()) << boxes[0];
                continue;
            }
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes[0], std::string("ERROR: Invalid sensed quantity of ") + o.name +
                                    " sensor, control node 1: " + std::to_string(q) + " in line 507 of " +
                                    path);
        }
}

}  // namespace
