// A value that is no number (a word, nan, inf, one beyond the float range), written into the
// every-section project where a section reads a number, is refused by the editor's open and by
// the solver's run, naming the value, the field, its place on its line, the line and the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"

namespace {

struct Row {
    const char* anchor;  // text of a line: the field stands `after` lines below it
    int after;
    int token;  // the field's token in its line, from 0
    const char* field;
};

const Row rows[] = {
    {"! # s t   molwt", 1, 3, "molar mass"},
    {"! # s t   molwt", 1, 9, "specific heat"},
    {"! # npts shap utyp ucnv name", 3, 1, "value"},
    {"! filter elements:", 5, 3, "depth"},
    {"! source/sink elements:", 3, 1, "removal rate"},
    {"! source/sink elements:", 34, 2, "time of peak"},
    {"! flow elements:", 18, 1, "flow coefficient"},
    {"! control nodes:", 4, 1, "gain"},
    {"! Z#  f  s#", 1, 7, "volume"},
    {"! P#    f", 1, 14, "multiplier"},
    {"! D#  f", 1, 9, "length"},
    {"! #  z#  e#  s#  c#  mult", 1, 6, "initial concentration"},
    {"! exposures:", 1, 6, "body weight"},
};

struct NumberWords : ProjectWorld {
    // The file refused naming `said` by the editor's open and the solver's run.
    void refused(const std::string& path, const std::string& said) {
        expect_refused_by_open_and_run(path, said, dir.file("run.log"), [&](const std::string& file) {
            int opened = 0;
            std::vector<std::string> boxes = open_boxes(file, &opened);
            EXPECT_NE(opened, 1);
            return boxes;
        });
    }
};

TEST_F(NumberWords, AValueThatIsNoNumberIsRefusedNamingItsFieldAndPlace) {
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    for (const Row& row : rows) {
        for (const char* value : {"warm", "nan", "inf", "-inf", "3.5e39"}) {
            SCOPED_TRACE(std::string(row.field) + " " + value);
            int line = 0;
            const std::string text = token_set(every, row.anchor, row.after, row.token, value, &line);
            ASSERT_FALSE(text.empty());
            const std::string path = dir.file("words.prj");
            write_text_file(path, text);
            const std::string said = std::string("Bad float value: ") + value + " for " + row.field + ", value " +
                                     std::to_string(row.token + 1) + ", in line " + std::to_string(line) +
                                     " of " + path;
            refused(path, said);
        }
    }
}

// The run control's numbers take their own names, a date or time its form's message.
TEST_F(NumberWords, RunControlValuesNameTheirField) {
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    struct Case {
        const char* anchor;
        int token;
        const char* value;
        const char* said;  // before ", value <token + 1>, in line ..."
    };
    const Case cases[] = {
        {"!tsdens relax tsmaxi", 1, "zero", "Bad float value: zero for tsrelax"},
        {"!date_st time_st  date_0 time_0", 1, "noon", "noon is not a valid time for time_st"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        int line = 0;
        const std::string text = token_set(every, c.anchor, 1, c.token, c.value, &line);
        ASSERT_FALSE(text.empty());
        const std::string path = dir.file("words.prj");
        write_text_file(path, text);
        const std::string said = std::string(c.said) + ", value " + std::to_string(c.token + 1) + ", in line " +
                                 std::to_string(line) + " of " + path;
        refused(path, said);
    }
}

}  // namespace
