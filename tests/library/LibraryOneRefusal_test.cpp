// One fault in a library file, one refusal: a "*" at a record's first or middle token, a section's
// end mark written as another number or cut inside, in every kind of library, each give the one
// message that refuses it, then only the read's closing lines, in the message boxes and the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryFixtures.h"
#include "project/CodedText.h"
#include "core/Error.h"
#include "core/MsgBox.h"

namespace {

struct LibraryOneRefusal : LibraryFileWorld {
    // The boxes of the read of `text` as a library of the kind ("caption: message", without the
    // source line), and whether it was read.
    std::vector<std::string> boxes_of(const std::string& text, int kind, int* read) {
        const std::string file = dir.file("damaged.lb" + std::to_string(kind));
        write_text_file(file, text);
        return read_boxes(file, kind, read);
    }
    // The refusal, then the closing lines alone (after the WARNINGs the whole file gives).
    std::vector<std::string> before;
    // The lines of a fixture of the kind, read whole first for the boxes it gives (`before`).
    std::vector<std::string> fixture_lines(const char* fixture, int kind) {
        const std::vector<std::string> lines = lines_of(read_text_file(fixture_path(fixture)));
        int whole = -1;
        before = boxes_of(joined(lines), kind, &whole);
        EXPECT_EQ(whole, 1) << fixture;
        return lines;
    }
    void expect_refused_once(std::vector<std::string> boxes, const std::string& refusal) {
        for (const std::string& w : before)
            if (!boxes.empty() && boxes[0] == w) boxes.erase(boxes.begin());
        ASSERT_GE(boxes.size(), 2u) << (boxes.empty() ? "no box" : boxes[0]);
        EXPECT_EQ(boxes[0], "ERROR: " + refusal);
        EXPECT_EQ(boxes.back(), "ERROR: Failed to read library file: " + std::string(path));
        if (boxes.size() == 3)
            EXPECT_TRUE(boxes[1] == "ERROR: PRJ read error; see LOG file" ||
                        boxes[1] == "ERROR: PRJ read error; call Dravik")
                << boxes[1];
        EXPECT_LE(boxes.size(), 3u) << boxes[2];
    }
};

struct Kind {
    const char* fixture;
    int kind;
};
const Kind kinds[] = {{"office.lb0", 0},   {"office.lb1", 1}, {"walls.lb2", 2},
                      {"openings.lb3", 3}, {"ducts.lb4", 4},  {"office.lb5", 5}};

TEST_F(LibraryOneRefusal, AStarAtARecordsFirstOrMiddleTokenIsRefusedOnce) {
    for (const Kind& k : kinds) {
        const std::vector<std::string> lines = fixture_lines(k.fixture, k.kind);
        int refused = 0;
        for (size_t i = 2; i < lines.size(); i++) {
            const std::string& line = lines[i];
            const size_t first = line.find_first_not_of(' ');
            if (first == std::string::npos || !(std::isdigit((unsigned char)line[first]) || line[first] == '-'))
                continue;
            // The first token, and the one after the middle blank before any comment.
            std::vector<size_t> places = {first};
            const size_t comment = line.find('!');
            const std::string body = line.substr(0, comment);
            size_t blank = body.find(' ', first + (body.size() - first) / 2);
            if (blank != std::string::npos) blank = body.find_first_not_of(' ', blank);
            if (blank != std::string::npos) places.push_back(blank);
            for (size_t at : places) {
                std::vector<std::string> starred = lines;
                starred[i].insert(at, "*");
                SCOPED_TRACE(std::string(k.fixture) + " line " + std::to_string(i + 1) + ": " + starred[i]);
                int read = -1;
                const std::vector<std::string> boxes = boxes_of(joined(starred), k.kind, &read);
                EXPECT_EQ(read, 0);
                expect_refused_once(boxes, "The data ends early at \"*\", in line " + std::to_string(i + 1) +
                                               " of " + std::string(path));
                refused++;
            }
        }
        EXPECT_GT(refused, 4) << k.fixture;
    }
}

TEST_F(LibraryOneRefusal, ASectionEndThatIsNotMinus999IsRefusedNamingWhatStandsThere) {
    for (const Kind& k : kinds) {
        const std::vector<std::string> lines = fixture_lines(k.fixture, k.kind);
        for (size_t i = 0; i < lines.size(); i++) {
            if (lines[i] != "-999") continue;
            for (const char* mark : {"-9", "12", "-99"}) {
                std::vector<std::string> changed = lines;
                changed[i] = mark;
                SCOPED_TRACE(std::string(k.fixture) + " line " + std::to_string(i + 1) + ": " + mark);
                int read = -1;
                // Cut there, or followed by the rest of the file.
                for (bool cut : {false, true}) {
                    std::vector<std::string> text = changed;
                    if (cut) text.resize(i + 1);
                    const std::vector<std::string> boxes = boxes_of(joined(text), k.kind, &read);
                    EXPECT_EQ(read, 0);
                    expect_refused_once(boxes, std::string("Section end mark ") + mark + " is not -999, in line " +
                                                   std::to_string(i + 1) + " of " + std::string(path));
                }
            }
        }
    }
}

}  // namespace

// An element type not in its table and a species name not in the library's list are refused
// once, naming the user's file, the line that holds them and the word; in a library of an older
// version too (its converted copy never named).
TEST_F(LibraryOneRefusal, AnUndefinedTypeOrSpeciesNameIsRefusedNamingFileLineAndWord) {
    struct Case {
        const char* fixture;
        int kind;
        const char* anchor;  // text of the line holding the word
        int token;           // the word's token in the line, from 0
        const char* word;
        const char* refusal;
    };
    const Case cases[] = {
        {"openings.lb3", 3, "1 23 plr_orfc e00orfc", 2, "xyz", "Undefined Element Type: "},
        {"ducts.lb4", 4, "2 23 dct_plr d29plr", 2, "dct_xyz", "Undefined Element Type: "},
        {"old_openings.lb3", 3, "1 23 plr_qcn e05qcn", 2, "xyz", "Undefined Element Type: "},
        {"old_ducts.lb4", 4, "2 23 dct_cmf d33cmf", 2, "dct_xyz", "Undefined Element Type: "},
        {"office.lb0", 0, "1 CO2 2 co2_8h", 1, "CQ2", "Name not found: "},
        {"office.lb0", 0, "  CO2 0.9", 0, "CQ2", "Name not found: "},
        {"office.lb0", 0, " CO2 VOC 0.1", 1, "VQC", "Name not found: "},
        {"office.lb0", 0, "1 CO2 ccf a_ccf", 1, "CQ2", "Name not found: "},
        {"old_office.lb0", 0, "1 CO2 1 co2_8h", 1, "CQ2", "Name not found: "},
        {"old_office.lb0", 0, " CO2 VOC 0.1", 0, "CQ2", "Name not found: "},
        {"old_office.lb0", 0, "1 VOC ccf a_ccf", 1, "VQC", "Name not found: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + ": " + c.anchor);
        const std::vector<std::string> lines = fixture_lines(c.fixture, c.kind);
        int line = 0;
        const std::string text = token_set(lines, c.anchor, 0, c.token, c.word, &line);
        ASSERT_FALSE(text.empty());
        int read = -1;
        const std::vector<std::string> boxes = boxes_of(text, c.kind, &read);
        EXPECT_NE(read, 1);
        // The read of an older library leaves its converted copy's path in `path`.
        const std::string user = dir.file("damaged.lb" + std::to_string(c.kind));
        std::snprintf(path, sizeof path, "%s", user.c_str());
        expect_refused_once(
            boxes, std::string(c.refusal) + c.word + " in line " + std::to_string(line) + " of " + user);
    }
}
