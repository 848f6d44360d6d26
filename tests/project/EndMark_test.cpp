// A "*" before the first number of a record ends the data there: the editor's open and the
// solver's run refuse the file naming the line of the "*" and the file, with no FATAL, in every
// section of the every-section project; anywhere else in a line a "*" ends nothing worse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"

namespace {

// The first record of each section: its title; the record is the first line below the count
// line that is no comment.
const char* const sections[] = {
    "rvals:",
    "species:",
    "levels plus icon data:",
    "day-schedules:",
    "week-schedules:",
    "wind pressure profiles:",
    "kinetic reactions:",
    "filter elements:",
    "filters:",
    "source/sink elements:",
    "flow elements:",
    "duct elements:",
    "control super elements:",
    "control nodes:",
    "simple AHS:",
    "zones:",
    "initial zone concentrations:",
    "flow paths:",
    "duct junctions:",
    "initial junction concentrations:",
    "duct segments:",
    "source/sinks:",
    "occupancy schedules:",
    "exposures:",
    "annotations:",
};

// Index of the first record's line of the section titled `title`; -1 when none.
int first_record(const std::vector<std::string>& lines, const std::string& title) {
    const int count = line_index(lines, "! " + title, 0);
    if (count < 0) return -1;
    for (size_t i = (size_t)count + 1; i < lines.size(); i++) {
        const size_t at = lines[i].find_first_not_of(' ');
        if (at != std::string::npos && lines[i][at] != '!') return (int)i;
    }
    return -1;
}

// The lines with a "*" put before the first token of line i.
std::string starred(std::vector<std::string> lines, size_t i) {
    const size_t at = lines[i].find_first_not_of(' ');
    lines[i].insert(at == std::string::npos ? 0 : at, "*");
    return joined(lines);
}

struct EndMark : ProjectWorld {};

TEST_F(EndMark, AStarBeforeARecordsFirstNumberIsRefusedNamingItsLine) {
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    for (const char* title : sections) {
        SCOPED_TRACE(title);
        const int at = first_record(every, title);
        ASSERT_GE(at, 0);
        const std::string path = dir.file("starred.prj");
        write_text_file(path, starred(every, (size_t)at));
        const std::string said =
            "The data ends early at \"*\", in line " + std::to_string(at + 1) + " of " + path;
        FatalGuard guard;
        expect_refused_by_open_and_run(path, said, dir.file("run.log"), [&](const std::string& file) {
            std::vector<std::string> boxes;
            EXPECT_NO_THROW(boxes = open_boxes(file));
            return boxes;
        });
        EXPECT_FALSE(logged("FATAL")) << title;
        EXPECT_FALSE(logged("Reader not initialized")) << title;
    }
}

// Every line of the file in turn: a "*" at its start ends no open with a FATAL; a file that is
// refused names the line of the "*".
TEST_F(EndMark, AStarAtAnyLinesStartEndsNoOpenWithAFatal) {
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    const std::string path = dir.file("starred.prj");
    FatalGuard guard;
    for (size_t i = 0; i + 1 < every.size(); i++) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + every[i]);
        write_text_file(path, starred(every, i));
        std::vector<std::string> boxes;
        int opened = 0;
        ASSERT_NO_THROW(boxes = open_boxes(path, &opened));
        if (opened == 1) {
            // The "*" began a name or a text, which takes it.
            EXPECT_FALSE(any_holds(boxes, "The data ends early"));
            continue;
        }
        const std::string said =
            "The data ends early at \"*\", in line " + std::to_string(i + 1) + " of " + path;
        // The header's lines are refused as no project before its sections are read.
        if (i >= 2) {
            EXPECT_TRUE(any_holds(boxes, said)) << (boxes.empty() ? "no box" : boxes[0]);
        }
    }
    EXPECT_FALSE(logged("Reader not initialized"));
}

}  // namespace
