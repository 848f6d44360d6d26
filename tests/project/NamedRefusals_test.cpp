// Counts, 16-bit fields and the values an element's derived coefficients come from, written
// beyond what the program takes into the every-section project, are refused by the editor's
// open and the solver's run naming the field, the value as written, the line and the file; the
// refusal is the only message of its record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"

namespace {

struct Case {
    const char* anchor;  // text of a line: the value stands `after` lines below it
    int after;
    int token;  // the value's token in its line, from 0
    const char* value;
    const char* said;  // the refusal before " of <file>"; {} stands for the line
};

const Case cases[] = {
    {"VorodiD 2.4c", 0, 2, "1e5", "Bad short integer: 1e5 for echo flag, value 3, in line {}"},
    {"!sim_af afcalc", 1, 0, "1e5", "Bad short integer: 1e5 for sim_af, value 1, in line {}"},
    {"!sim_af afcalc", 1, 1, "1e5", "Bad short integer: 1e5 for afcalc, value 2, in line {}"},
    {"!sim_af afcalc", 1, 6, "1e5", "Bad short integer: 1e5 for uac unit, value 7, in line {}"},
    {"!sim_af afcalc", 1, 6, "65536", "Invalid uac unit number, run control: 65536 in line {}"},
    {"!sim_af afcalc", 1, 2, "65536", "Invalid afmaxi, run control: 65536 in line {}"},
    {"! contaminants:", 0, 0, "65536", "Invalid contaminant count: 65536 in line {}"},
    {"! species:", 0, 0, "65536", "Invalid species count: 65536 in line {}"},
    {"! species:", 0, 0, "-1", "Invalid species count: -1 in line {}"},
    {"! levels plus icon data:", 0, 0, "65536", "Invalid level count: 65536 in line {}"},
    {"! levels plus icon data:", 0, 0, "0", "Invalid level count: 0 in line {}"},
    {"! #  refHt   delHt  ni", 1, 3, "65536", "Invalid icon count, level 1: 65536 in line {}"},
    {"! #  refHt   delHt  ni", 1, 3, "-1", "Invalid icon count, level 1: -1 in line {}"},
    {"! day-schedules:", 0, 0, "65536", "Invalid day-schedule count: 65536 in line {}"},
    {"! # npts shap utyp ucnv name", 1, 1, "65536", "Invalid point count, day-schedule 1: 65536 in line {}"},
    {"! occupancy schedules:", 1, 1, "3998", "Invalid point count, Occ 1: 3998 in line {}"},
    {"! occupancy schedules:", 1, 1, "65536", "Invalid point count, Occ 1: 65536 in line {}"},
    {"! kinetic reactions:", 1, 1, "70000", "Invalid pair count, reaction 1: 70000 in line {}"},
    {"! exposures:", 1, 2, "70000", "Invalid generation count, exposure 1: 70000 in line {}"},
    {"! flow paths:", 0, 0, "65536", "Invalid path count: 65536 in line {}"},
    {"! zones:", 0, 0, "65536", "Invalid zone count: 65536 in line {}"},
    // The values an orifice's laminar coefficient or a duct's relative roughness come from: their
    // rows refuse them first.
    {"plr_orfc e00orfc", 2, 3, "0", "Element e00orfc: area 0 m2 below 7.8e-11 m2, in line {}"},
    {"plr_orfc e00orfc", 2, 1, "0", "Element e00orfc: flow coefficient 0 not above 0, in line {}"},
    {"dct_plr d29plr", 2, 3, "0", "Element d29plr: area 0 m2 below 7.8e-11 m2, in line {}"},
    {"dct_dwc d28dwc", 3, 0, "0", "Element d28dwc: diameter 0 m below 0.0001 m, in line {}"},
};

struct NamedRefusals : ProjectWorld {};

TEST_F(NamedRefusals, CountsAndShortFieldsNameTheirFieldValueLineAndFile) {
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + c.value);
        int line = 0;
        const std::string text = token_set(every, c.anchor, c.after, c.token, c.value, &line);
        ASSERT_FALSE(text.empty());
        const std::string path = dir.file("named.prj");
        write_text_file(path, text);
        const std::string said = filled(c.said, std::to_string(line)) + " of " + path;
        expect_refused_by_open_and_run(path, said, dir.file("run.log"), [&](const std::string& file) {
            int opened = 0;
            std::vector<std::string> boxes = open_boxes(file, &opened);
            EXPECT_NE(opened, 1);
            // The refusal comes first: no stray message of what stood after it.
            EXPECT_FALSE(boxes.empty() || boxes[0].find(said) == std::string::npos)
                << (boxes.empty() ? "no box" : boxes[0]);
            EXPECT_FALSE(any_holds(boxes, "Cannot compute")) << boxes[0];
            return boxes;
        });
    }
}

}  // namespace
