// Counts, 16-bit fields, references, record numbers out of sequence, a token too long for its
// field, an icon outside the grid and the values an element's derived coefficients come from,
// written beyond what the program takes into the every-section project, are refused by the
// editor's open and the solver's run naming the field, the value as written, the line and the
// file; the refusal is the only message of its record. A file cut where its data goes on, right
// after a count line too, says it ends early. A byte-order mark before the header is passed over:
// the project opens as without it, and its save writes none and reopens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"

namespace {

using Case = TokenRefusal;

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
    // A token too long for its field, an icon outside the grid, point counts and references.
    {"! #  refHt   delHt  ni", 1, 6, "AVeryLongLevelName", "Buffer overflow: AVeryLongLevelN, in line {}"},
    {"!icn col row  #", 1, 1, "-15", "Icon outside the grid of 24 x 40 cells: level 1 icon (14 -15 2 0), in line {}"},
    {"!icn col row  #", 2, 2, "24", "Icon outside the grid of 24 x 40 cells: level 1 icon (15 14 24 0), in line {}"},
    {"! wind pressure profiles:", 1, 1, "-5", "Invalid point count, wind profile 1: -5 in line {}"},
    {"! wind pressure profiles:", 1, 1, "18", "Invalid point count, wind profile 1: 18 in line {}"},
    {"! occupancy schedules:", 3, 1, "-5", "Invalid zone number, Occ 1: -5 in line {}"},
    {"! occupancy schedules:", 9, 1, "99", "Invalid zone number, Occ 2: 99 in line {}"},
    {"! P#    f  n#  m#", 1, 2, "99", "Invalid zone number, path 1: 99 in line {}"},
    {"! P#    f  n#  m#", 2, 4, "99", "Invalid flow element number, path 2: 99 in line {}"},
    {"! #  z#  e#  s#  c#  mult", 1, 1, "99", "Invalid zone number, source 1: 99 in line {}"},
    {"! #  z#  e#  s#  c#  mult", 1, 2, "0", "Invalid element number, source 1: 0 in line {}"},
    {" 45 ply  45 0 1   3   0 <none>", 2, 0, "10", "Invalid polynomial order, node 45: 10 in line {}"},
    // References tested once the section they name is in: the line they were read from.
    {"! # zr# zs# pr# ps# px# name", 1, 2, "99", "Invalid zone number, AHS 1: 99 in line {}"},
    {"! # zr# zs# pr# ps# px# name", 1, 5, "0", "Invalid path number, AHS 1: 0 in line {}"},
    {"! J#  f t  z#  dct", 1, 4, "99", "Invalid duct number, junction 1: 99 in line {}"},
    {" 186   6   5   2", 0, 3, "9", "Invalid sub-node number, super element 1: 9 in line {}"},
    // A record's number out of sequence: the number expected, then the one written.
    {"! species:", 2, 0, "4", "Species number mis-match: 1: 4 in line {}"},
    {"! zones:", 2, 0, "2", "Zone number mis-match: 1: 2 in line {}"},
    {"! flow paths:", 3, 0, "3", "Path number mis-match: 2: 3 in line {}"},
    {"! initial zone concentrations:", 0, 0, "9", "Zones*contaminant count mis-match: 9 in line {}"},
    {"! initial junction concentrations:", 3, 0, "1", "Junction number mis-match: 2: 1 in line {}"},
    {"! annotations:", 2, 0, "1", "Note number mis-match: 2: 1 in line {}"},
};

struct NamedRefusals : ProjectWorld {
    // The file refused by the editor's open (read whole and streamed) and by the solver's run,
    // its first box naming `said`.
    void expect_refused(const std::string& path, const std::string& said) {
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
};

TEST_F(NamedRefusals, CountsAndShortFieldsNameTheirFieldValueLineAndFile) {
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + c.value);
        int line = 0;
        const std::string text = token_set(every, c.anchor, c.after, c.token, c.value, &line);
        ASSERT_FALSE(text.empty());
        const std::string path = dir.file("named.prj");
        write_text_file(path, text);
        expect_refused(path, filled(c.said, std::to_string(line)) + " of " + path);
    }
}

// A file cut where its data should go on, right after a count line above all, says so naming
// the line it ends on; the count itself is not refused.
TEST_F(NamedRefusals, AFileCutWhereItsDataGoesOnSaysItEndsEarly) {
    struct Cut {
        const char* anchor;  // the file ends after the line `after` lines below the line holding it
        int after;
    };
    const Cut cuts[] = {
        {"28 ! flow elements:", 0},         {"2 ! levels plus icon data:", 0},
        {"2 ! wind pressure profiles:", 1}, {"2 ! occupancy schedules:", 1},
        {"2 ! occupancy schedules:", 2},    {"12 ! flow paths:", 0},
        {"1 ! exposures:", 1},              {"2 ! annotations:", 0},
    };
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    for (const Cut& c : cuts) {
        SCOPED_TRACE(std::string(c.anchor) + " +" + std::to_string(c.after));
        const int at = line_index(every, c.anchor, c.after);
        ASSERT_GE(at, 0);
        const std::vector<std::string> kept(every.begin(), every.begin() + at + 1);
        const std::string path = dir.file("cut.prj");
        write_text_file(path, joined(kept));
        const std::string said = "The data ends early, in line " + std::to_string(at + 1) + " of " + path;
        expect_refused(path, said);
        EXPECT_FALSE(logged("count: ")) << log.text();
    }
}

TEST_F(NamedRefusals, AByteOrderMarkBeforeAProjectIsPassedOver) {
    const std::string text = whole_fixture("every_section.prj");
    const std::string plain = dir.file("plain.prj");
    const std::string marked = dir.file("marked.prj");
    write_text_file(plain, text);
    write_text_file(marked, "\xEF\xBB\xBF" + text);
    int plain_opened = 0;
    const std::vector<std::string> plain_boxes = open_boxes(plain, &plain_opened);
    EXPECT_TRUE(plain_boxes.empty()) << plain_boxes[0];
    ASSERT_EQ(save_as("plain_saved.prj"), 0);
    EXPECT_EQ(project_file_check(marked.c_str()), 0);
    for (int stream : {0, 1}) {
        SCOPED_TRACE(stream ? "streamed" : "read whole");
        reader_stream_only = stream;
        int opened = 0;
        EXPECT_EQ(open_boxes(marked, &opened), plain_boxes);
        reader_stream_only = 0;
        EXPECT_EQ(opened, plain_opened);
        EXPECT_STREQ(project_description, "Every section, element type and control kind");
        error_report(ERR_COUNT_RESET, "", 0, "");
        ASSERT_EQ(save_as("marked_saved.prj"), 0);
        const std::string saved = text_of("marked_saved.prj");
        EXPECT_EQ(saved.rfind("VorodiD 2.4", 0), 0u) << saved.substr(0, 16);
        EXPECT_EQ(saved, text_of("plain_saved.prj"));
        EXPECT_EQ(open_boxes(dir.file("marked_saved.prj"), &opened), plain_boxes);
        EXPECT_EQ(opened, plain_opened);
    }
}

}  // namespace
