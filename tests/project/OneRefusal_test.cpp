// One fault in a project file, one refusal: the editor's open shows the message that refuses it,
// then only the read's closing "PRJ read error; see LOG file" and "Failed to read project file",
// and the solver's read logs the same errors; nothing the file does not hold is named. A "*" at
// any token of a record, a value beyond its row, a section's end mark that is not -999 and a file
// cut inside one are each refused once, naming the line and what stands there. The orifice's
// derived values: the least area opens, a diameter held otherwise than its area gives is
// replaced with a WARNING naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"

namespace {

const std::string END = "ERROR: PRJ read error; see LOG file";

struct OneRefusal : ProjectWorld {
    const std::string every = whole_fixture("every_section.prj");
    const std::string house = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");

    // The boxes of the open of `text` written as the file at path, and the ERROR reports of the
    // solver's read of it (the message lines of the log's ERROR captions).
    struct Said {
        std::vector<std::string> boxes, run_errors;
        int opened = 0, code = 0;
        std::string run_log;
    };
    Said said_of(const std::string& text, const std::string& path) {
        write_text_file(path, text);
        Said s;
        s.boxes = open_boxes(path, &s.opened);
        s.code = solve_logged(path, dir.file("run.log"), &s.run_log);
        const std::vector<std::string> lines = lines_of(s.run_log);
        for (size_t i = 0; i + 1 < lines.size(); i++)
            if (lines[i].rfind("ERROR  (file ", 0) == 0 || lines[i].rfind("WARNING  (file ", 0) == 0)
                s.run_errors.push_back((lines[i][0] == 'E' ? "ERROR: " : "WARNING: ") +
                                       lines[i + 1].substr(lines[i + 1].find_first_not_of(' ')));
        return s;
    }

    // The refusal first, then the read's closing alone: "PRJ read error" (when a section was
    // under way) and "Failed to read project file", in the editor's boxes and the solver's log
    // alike; the solver ends with its one line of its own.
    void expect_refused_once(const Said& s, const std::string& path, const std::string& refusal) {
        const std::string failed = "ERROR: Failed to read project file: \n" + path;
        ASSERT_GE(s.boxes.size(), 2u) << (s.boxes.empty() ? "no box" : s.boxes[0]);
        EXPECT_EQ(s.boxes[0], "ERROR: " + refusal);
        EXPECT_EQ(s.boxes.back(), failed);
        if (s.boxes.size() > 2) EXPECT_EQ(s.boxes[1], END);
        EXPECT_LE(s.boxes.size(), 3u) << s.boxes[2];
        EXPECT_NE(s.opened, 1);
        // The solver's log: the same reports (its own failure line is "error: ...", no caption).
        std::vector<std::string> run_boxes = s.run_errors;
        for (std::string& line : run_boxes)
            if (line.rfind("ERROR: Failed to read project file:", 0) == 0) line = failed;
        std::vector<std::string> boxes = s.boxes;
        for (std::string& box : boxes) box = box.substr(0, box.find('\n'));
        for (std::string& line : run_boxes) line = line.substr(0, line.find('\n'));
        EXPECT_EQ(run_boxes, boxes) << s.run_log;
        EXPECT_EQ(s.code, 2);
        EXPECT_NE(s.run_log.find("error: cannot read the project file " + path), std::string::npos) << s.run_log;
    }
};

// Every line of the every-section project that a token read begins: a "*" before its first token
// and before a token in its middle. The "*" ends the data there: one refusal naming its line, or,
// where the line is read whole (a description, a file's path), the file opens as before.
TEST_F(OneRefusal, AStarAtEveryRecordsFirstAndMiddleTokenIsRefusedOnce) {
    for (const std::string* source : {&every, &house}) {
        const std::vector<std::string> lines = lines_of(*source);
        int refused = 0, opened = 0;
        for (size_t i = 1; i < lines.size(); i++) {
            const std::string& line = lines[i];
            const size_t first = line.find_first_not_of(' ');
            if (first == std::string::npos || line[first] == '!' || line[first] == '*') continue;
            std::vector<size_t> places = {first};
            size_t tokens = 0;  // those before a comment
            for (size_t k = 0; token_span(line, (int)k).first != std::string::npos; k++) {
                if (line[token_span(line, (int)k).first] == '!') break;
                tokens++;
            }
            if (tokens >= 3) places.push_back(token_span(line, (int)(tokens / 2)).first);
            for (size_t at : places) {
                std::vector<std::string> starred = lines;
                starred[i].insert(at, "*");
                SCOPED_TRACE((source == &every ? "every_section line " : "house line ") + std::to_string(i + 1) +
                             ": " + starred[i]);
                const std::string path = dir.file("starred.prj");
                const Said s = said_of(joined(starred), path);
                if (s.opened == 1) {
                    // A path read whole may name a file that is not there: a WARNING, no more.
                    EXPECT_FALSE(any_holds(s.boxes, "ERROR")) << s.boxes[0];
                    opened++;
                    continue;
                }
                expect_refused_once(s, path,
                                    "The data ends early at \"*\", in line " + std::to_string(i + 1) + " of " + path);
                refused++;
            }
        }
        // A "*" ends the data wherever a token read meets it: the lines read whole are few.
        EXPECT_GT(refused, 4 * opened);
    }
}

// A value beyond its row, in a record of each kind: the row's refusal alone (no second refusal of
// the same value by another rule, nothing of the fields after it).
TEST_F(OneRefusal, AValueBeyondItsRowIsRefusedOnce) {
    struct Case {
        const char* anchor;
        int after, token;
        const char* value;
        const char* said;  // {} the line
    };
    const Case cases[] = {
        {"plr_orfc e00orfc", 2, 1, "-1", "Element e00orfc: flow coefficient -1 below 0, in line {}"},
        {"plr_orfc e00orfc", 2, 1, "0", "Element e00orfc: flow coefficient 0 not above 0, in line {}"},
        {"plr_orfc e00orfc", 2, 2, "2", "Element e00orfc: flow exponent 2 outside 0.5 to 1, in line {}"},
        {"plr_orfc e00orfc", 2, 3, "-0.01", "Element e00orfc: area -0.01 m2 below 7.8e-11 m2, in line {}"},
        {"dct_plr d29plr", 2, 1, "-1", "Element d29plr: flow coefficient -1 below 0, in line {}"},
        {"! species:", 2, 3, "-4", "Species CO2: molar mass -4 below 0, in line {}"},
        {"!sim_af afcalc", 1, 2, "0", "Run control: afmaxi 0 below 1, in line {}"},
    };
    const std::vector<std::string> lines = lines_of(every);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + c.value);
        int line = 0;
        const std::string text = token_set(lines, c.anchor, c.after, c.token, c.value, &line);
        ASSERT_FALSE(text.empty());
        const std::string path = dir.file("row.prj");
        expect_refused_once(said_of(text, path), path, filled(c.said, std::to_string(line)) + " of " + path);
    }
}

// A section's end mark written as another number or word, or a file cut inside one: refused
// naming its line and what stands there; a cut just before it is the data's early end.
TEST_F(OneRefusal, ASectionEndThatIsNotMinus999IsRefusedNamingWhatStandsThere) {
    const std::vector<std::string> lines = lines_of(every);
    std::vector<int> ends;
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i] == "-999") ends.push_back((int)i);
    ASSERT_GT(ends.size(), 20u);
    const int concentrations = line_index(lines, "! initial zone concentrations:", 0);
    ASSERT_GE(concentrations, 0);
    for (int at : ends) {
        for (const char* mark : {"-9", "12", "-999x", "end"}) {
            // The initial concentrations' end is written as 12 in every case too.
            if (at > concentrations && at < concentrations + 10 && std::string(mark) != "12") continue;
            std::vector<std::string> changed = lines;
            changed[(size_t)at] = mark;
            SCOPED_TRACE("line " + std::to_string(at + 1) + ": " + mark);
            const std::string path = dir.file("end.prj");
            expect_refused_once(said_of(joined(changed), path), path,
                                std::string("Section end mark ") + mark + " is not -999, in line " +
                                    std::to_string(at + 1) + " of " + path);
        }
        // The file cut inside the end mark, and just before it.
        std::string head;
        for (int k = 0; k < at; k++) head += lines[(size_t)k] + "\n";
        for (const char* cut : {"-99", "-", ""}) {
            SCOPED_TRACE("cut at line " + std::to_string(at + 1) + ": \"" + cut + "\"");
            const std::string path = dir.file("cut.prj");
            const std::string refusal =
                *cut ? std::string("Section end mark ") + cut + " is not -999, in line " + std::to_string(at + 1) +
                           " of " + path
                     : "The data ends early, in line " + std::to_string(at) + " of " + path;
            expect_refused_once(said_of(head + cut, path), path, refusal);
        }
    }
}

// The least area the table gives opens, whatever diameter stands beside it; a diameter held
// otherwise than its area gives is replaced, with a WARNING naming both and the line, and the
// file opens; saved again, it reopens without a word.
TEST_F(OneRefusal, AnOrificesDiameterIsTheDiameterOfItsAreaNamedWhenHeldOtherwise) {
    struct Case {
        const char* anchor;
        const char* values;  // flow coefficient, exponent, area, diameter
        const char* warned;  // the WARNING after "Element <name>: "; none: no box
    };
    const Case cases[] = {
        {"plr_orfc e00orfc", "6.618e-11 0.5 7.8e-11 9.96558e-06", nullptr},
        {"plr_orfc e00orfc", "6.618e-11 0.5 7.8e-11 1e-05",
         "hydraulic diameter 1e-05 m replaced by 9.96558e-06 m, the diameter of its area"},
        {"dct_plr d29plr", "6.618e-11 0.5 7.8e-11 9.96558e-06", nullptr},
        {"plr_orfc e00orfc", "0.00848528 0.5 0.01 0",
         "hydraulic diameter 0 m replaced by 0.112838 m, the diameter of its area"},
        {"plr_orfc e00orfc", "0.00848528 0.5 0.01 9e-06",
         "hydraulic diameter 9e-06 m replaced by 0.112838 m, the diameter of its area"},
        {"dct_plr d29plr", "0.00848528 0.5 0.01 0.5",
         "hydraulic diameter 0.5 m replaced by 0.112838 m, the diameter of its area"},
    };
    std::vector<std::string> lines = lines_of(every);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + c.values);
        std::vector<std::string> changed = lines;
        const int at = line_index(changed, c.anchor, 2);
        ASSERT_GE(at, 0);
        // The laminar coefficient (the line's first value) is worked out again too: the one held
        // is left out of the comparison by writing what the new values give.
        std::string& line = changed[(size_t)at];
        const auto after = token_span(line, 5);
        const std::string rest = line.substr(after.first);
        const std::string path = dir.file("orifice.prj");
        // First with a laminar value of 1 to learn the one worked out, then with that one.
        line = " 1 " + std::string(c.values) + " " + rest;
        Said s = said_of(joined(changed), path);
        ASSERT_EQ(s.opened, 1) << (s.boxes.empty() ? "" : s.boxes[0]);
        std::string worked;
        for (const std::string& box : s.boxes)
            if (box.find("laminar coefficient 1 replaced by ") != std::string::npos) {
                const size_t from = box.find("replaced by ") + 12;
                worked = box.substr(from, box.find(',', from) - from);
            }
        ASSERT_FALSE(worked.empty()) << (s.boxes.empty() ? "no box" : s.boxes[0]);
        line = " " + worked + " " + std::string(c.values) + " " + rest;
        s = said_of(joined(changed), path);
        EXPECT_EQ(s.opened, 1);
        std::vector<std::string> expected;
        const std::string name = token_of(c.anchor, 1);
        if (c.warned)
            expected.push_back("WARNING: Element " + name + ": " + c.warned + ", in line " + std::to_string(at + 1) +
                               " of " + path);
        EXPECT_EQ(s.boxes, expected);
        // The solver reads it alike (what its run says after the read is its own).
        EXPECT_EQ(s.run_log.find("cannot read the project file"), std::string::npos) << s.run_log;
        std::vector<std::string> read_said(s.run_errors.begin(),
                                           s.run_errors.begin() + (long)std::min(s.run_errors.size(), expected.size()));
        EXPECT_EQ(read_said, expected) << s.run_log;
        // What the editor saves reopens without a word.
        ASSERT_EQ(open_file(path), 1);
        ASSERT_EQ(save_as("again.prj"), 0);
        const std::vector<std::string> again = open_boxes(dir.file("again.prj"));
        EXPECT_TRUE(again.empty()) << again[0];
    }
}

}  // namespace
