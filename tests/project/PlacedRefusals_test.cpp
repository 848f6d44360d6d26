// Refusals of a damaged current project name the file, the line and the value as written: a
// token or line too long for its field, an icon outside the grid, counts and references out of
// range, and a file that ends where its data should go on (also right after a count line). A
// byte-order mark before the header is passed over: the project opens as without it, and its
// save writes none and reopens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"

namespace {

struct PlacedRefusals : ProjectWorld {
    // The file refused by the editor's open (read whole and streamed) and by the solver's run,
    // its first box naming `said`.
    void expect_refused(const std::string& path, const std::string& said) {
        expect_refused_by_open_and_run(path, said, dir.file("run.log"), [&](const std::string& file) {
            int opened = 0;
            std::vector<std::string> boxes = open_boxes(file, &opened);
            EXPECT_NE(opened, 1);
            EXPECT_FALSE(boxes.empty() || boxes[0].find(said) == std::string::npos)
                << (boxes.empty() ? "no box" : boxes[0]);
            return boxes;
        });
    }
};

TEST_F(PlacedRefusals, DamagedValuesNameTheirValueLineAndFile) {
    struct Case {
        const char* anchor;  // text of a line: the value stands `after` lines below it
        int after;
        int token;  // the value's token in its line, from 0
        const char* value;
        const char* said;  // the refusal before " of <file>"; {} stands for the line
    };
    const Case cases[] = {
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
    };
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + c.value);
        int line = 0;
        const std::string text = token_set(every, c.anchor, c.after, c.token, c.value, &line);
        ASSERT_FALSE(text.empty());
        const std::string path = dir.file("placed.prj");
        write_text_file(path, text);
        expect_refused(path, filled(c.said, std::to_string(line)) + " of " + path);
    }
}

// A file cut where its data should go on, right after a count line above all, says so naming
// the line it ends on; the count itself is not refused.
TEST_F(PlacedRefusals, AFileCutWhereItsDataGoesOnSaysItEndsEarly) {
    struct Case {
        const char* anchor;  // the file ends after the line `after` lines below the line holding it
        int after;
    };
    const Case cases[] = {
        {"28 ! flow elements:", 0},         {"2 ! levels plus icon data:", 0},
        {"2 ! wind pressure profiles:", 1}, {"2 ! occupancy schedules:", 1},
        {"2 ! occupancy schedules:", 2},    {"12 ! flow paths:", 0},
        {"1 ! exposures:", 1},              {"2 ! annotations:", 0},
    };
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    for (const Case& c : cases) {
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

TEST_F(PlacedRefusals, AByteOrderMarkBeforeAProjectIsPassedOver) {
    const std::string text = whole_fixture("every_section.prj");
    const std::string plain = dir.file("plain.prj");
    const std::string marked = dir.file("marked.prj");
    write_text_file(plain, text);
    write_text_file(marked, "\xEF\xBB\xBF" + text);
    int plain_opened = 0;
    const std::vector<std::string> plain_boxes = open_boxes(plain, &plain_opened);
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
