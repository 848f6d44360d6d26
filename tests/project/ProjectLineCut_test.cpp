// Project lines cut short and values written twice: each line's values are read on that line, so a
// copy of a project with a line cut after any of its values, or with any of its values written
// twice, is refused at that line, never opens as another model, and a refusal that quotes a value
// quotes one of that line. The lines read whole (descriptions, file paths, notes) take any text.
// Every stored project that opened opens again and saves as it reads.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PrjWorld.h"

namespace {

// Start and length of each value of a line, up to a "!" that begins a comment.
std::vector<std::pair<size_t, size_t>> values_of(const std::string& line) {
    std::vector<std::pair<size_t, size_t>> values;
    for (size_t at = 0;;) {
        at = line.find_first_not_of(" \t,", at);
        if (at == std::string::npos || line[at] == '!') break;
        size_t end = line.find_first_of(" \t,", at);
        if (end == std::string::npos) end = line.size();
        values.push_back({at, end - at});
        at = end;
    }
    return values;
}

// The word a refusal quotes as the value it refuses, for the refusals that quote one word: a value
// left over ("7 stands after the line's last field") and a value of the wrong form ("Bad float
// value: 7x for ..."); "" for the others.
std::string quoted_word(const std::string& refusal) {
    const std::string after = " stands after the line's last field";
    size_t at = refusal.find(after);
    if (at != std::string::npos) return refusal.substr(7, at - 7);  // after "ERROR: "
    at = refusal.find(" value: ");
    if (at == std::string::npos) return "";
    at += 8;
    return refusal.substr(at, refusal.find(" for ", at) - at);
}

struct ProjectLineCut : ProjectWorld {
    // Opens the text as the editor does: 1 opened with no message, 0 refused (`refusal` gets its one
    // ERROR, "" when there was not exactly one), -1 opened with a message.
    int open_damaged(const std::string& text, std::string* refusal) {
        const std::string path = dir.file("cut.prj");
        write_text_file(path, text);
        int opened = -1;
        std::vector<std::string> errors;
        const std::vector<std::string> boxes = open_boxes(path, &opened);
        for (const std::string& box : boxes)
            if (box.rfind("ERROR: ", 0) == 0 && box.find("PRJ read error") == std::string::npos &&
                box.find("Failed to read project file") == std::string::npos)
                errors.push_back(box);
        refusal->clear();
        if (errors.size() == 1) *refusal = errors[0];
        if (opened == 1) return boxes.empty() ? 1 : -1;
        return 0;
    }

    // The damaged copy is refused once, at line `number` (from 1), quoting only what `line` holds.
    void expect_refused_at(const std::vector<std::string>& lines, size_t number, const std::string& line,
                           const std::string& what) {
        std::vector<std::string> damaged = lines;
        damaged[number - 1] = line;
        std::string refusal;
        const int opened = open_damaged(text_of_lines(damaged), &refusal);
        SCOPED_TRACE(what + ": line " + std::to_string(number) + " [" + line + "]");
        ASSERT_EQ(opened, 0) << "opened";
        ASSERT_FALSE(refusal.empty()) << "not one refusal";
        EXPECT_NE(refusal.find(" in line " + std::to_string(number) + " of "), std::string::npos) << refusal;
        const std::string word = quoted_word(refusal);
        if (!word.empty()) {
            bool held = false;
            for (const auto& v : values_of(line)) held = held || line.substr(v.first, v.second) == word;
            EXPECT_TRUE(held) << refusal;
        }
    }
};

TEST_F(ProjectLineCut, EveryLineCutOrWithAValueTwiceIsRefusedAtThatLine) {
    // Every section's records natively; under Wine, whose file calls are slow, the sample house alone.
    std::vector<std::string> fixtures = {std::string(VORODID_FIXTURES) + "/../../samples/house.prj"};
#ifndef _WIN32
    fixtures.push_back(whole_fixture_path("every_section.prj"));
#endif
    for (const std::string& fixture : fixtures) {
        SCOPED_TRACE(fixture);
        const std::vector<std::string> lines = text_lines(read_text_file(fixture));
        std::string refusal;
        ASSERT_EQ(open_damaged(text_of_lines(lines), &refusal), 1);
        size_t whole = 0, checked = 0;
        // Line 1 is the header the version is told by.
        for (size_t number = 2; number <= lines.size(); number++) {
            const std::string& line = lines[number - 1];
            const auto values = values_of(line);
            if (values.empty() || line[values[0].first] == '*') continue;
            // A line read whole takes a word more, as it takes any text in place of its last word (a
            // path may be named by a message once it is read).
            const size_t last_end = values.back().first + values.back().second;
            const std::string left_over = line.substr(0, last_end) + " 7" + line.substr(last_end);
            std::vector<std::string> probe = lines;
            probe[number - 1] = left_over;
            if (open_damaged(text_of_lines(probe), &refusal) != 0) {
                probe[number - 1] =
                    line.substr(0, values.back().first) + "Any text, 7 words" + line.substr(last_end);
                EXPECT_NE(open_damaged(text_of_lines(probe), &refusal), 0)
                    << "line " << number << " " << refusal;
                whole++;
                continue;
            }
            checked++;
            expect_refused_at(lines, number, left_over, "a value left over");
            for (size_t k = 1; k < values.size(); k++)
                expect_refused_at(lines, number, line.substr(0, values[k - 1].first + values[k - 1].second),
                                  "cut after " + std::to_string(k) + " values");
            for (size_t k = 0; k < values.size(); k++) {
                const size_t end = values[k].first + values[k].second;
                expect_refused_at(lines, number,
                                  line.substr(0, end) + " " + line.substr(values[k].first, values[k].second) +
                                      line.substr(end),
                                  "value " + std::to_string(k + 1) + " twice");
            }
        }
        EXPECT_GT(checked, 0u);
        EXPECT_GT(whole, 0u);
    }
}

// The lines Save writes on their own (the run control's flags on three lines, the reference values
// below their count, the contaminants' numbers below theirs) read as they are written, and so do the
// forms older steps write (a run control without reference values).
TEST_F(ProjectLineCut, LinesSaveWritesReadAsWritten) {
    const std::string house = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"", ""},
        {"2 ! rvals:\n1.2041 9.8055 \n!valZ valD valC\n   0    0    0\n",
         "!valZ valD valC\n   0    0    0\n"},
        {"2 ! rvals:\n1.2041 9.8055 \n", "2 1.2041 9.8055\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = house;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        std::string refusal;
        EXPECT_EQ(open_damaged(text, &refusal), 1) << refusal;
    }
}

// Every stored project that opened opens as it did: with no ERROR, and its save opens again and
// saves the same text.
TEST_F(ProjectLineCut, StoredProjectsOpenAndSaveAsTheyRead) {
    const std::string fixtures = VORODID_FIXTURES;
    const std::string stored[] = {
        fixtures + "/../../samples/house.prj",
        fixtures + "/../../bench/fixtures/density-step/helium-strong-sources.prj",
        fixtures + "/../../bench/fixtures/density-step/sf6-four-zones.prj",
        whole_fixture_path("every_section.prj"),
        whole_fixture_path("new_project.prj"),
        fixtures + "/solver/narrow-dampers-thirteen-zones.prj",
        fixtures + "/fuzz/project/leak_dropped_sum_node.prj",
        fixtures + "/fuzz/project/used_super_element_drops_subnode.prj",
        fixtures + "/project/subnode_inputs_undrawn.prj",
    };
    for (const std::string& file : stored) {
        SCOPED_TRACE(file);
        int opened = -1;
        for (const std::string& box : open_boxes(file, &opened))
            EXPECT_EQ(box.rfind("ERROR", 0), std::string::npos);
        ASSERT_EQ(opened, 1);
        ASSERT_EQ(save_as("first.prj"), 0);
        int reopened = -1;
        EXPECT_TRUE(open_boxes(dir.file("first.prj"), &reopened).empty());
        ASSERT_EQ(reopened, 1);
        ASSERT_EQ(save_as("second.prj"), 0);
        EXPECT_EQ(text_of("second.prj"), text_of("first.prj"));
    }
}

}  // namespace
