// One fault in a project of an older version, one refusal: a deleted line, a count line written
// twice, a section end mark written as another number or a "*" before a value give the one
// message that refuses it, naming the user's file and the line of that file where the fault
// stands, then only the read's closing lines; a "*" word in a description converts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CodedText.h"
#include "ConvertWorld.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "project/PrjSave10.h"
#include "project/PrjSave20.h"
#include "project/PrjSave21.h"

namespace {

std::string sample_path() { return std::string(VORODID_FIXTURES) + "/../../samples/house.prj"; }

struct ConvertRefusal : ConvertWorld {
    // The older files the damage is done to, made by the older writers from the sample house
    // or taken from the fixtures.
    std::string older(const std::string& version) {
        if (version == "1.0") return convert_fixture("house_10.prj");
        if (version == "2.3") return convert_fixture("empty_23.prj");
        EXPECT_EQ(open_file(sample_path()), 1) << log.text();
        const std::string file = dir.file("house(" + version + ").prj");
        if (version == "2.0") EXPECT_EQ(project_save_v20(file.c_str()), 0) << log.text();
        if (version == "2.1") EXPECT_EQ(project_save_v21(file.c_str()), 0) << log.text();
        return read_text_file(file);
    }
    // The boxes of the open of text as the user's file "old.prj", closing lines apart.
    std::vector<std::string> refusals(const std::string& text, int* opened, std::vector<std::string>* all = nullptr) {
        write_text_file(dir.file("old.prj"), text);
        std::vector<std::string> said;
        for (const std::string& box : open_boxes(dir.file("old.prj"), opened)) {
            if (all) all->push_back(box);
            if (!closing(box)) said.push_back(box);
        }
        return said;
    }
};

enum Damage { DELETED, TWICE, END_MARK, STAR, VALUE };

struct Case {
    const char* version;
    const char* anchor;  // text of the line damaged (the first line holding it)
    int after;           // lines below the anchor's
    Damage damage;
    int named;          // the line of the damaged file the refusal names, from the damaged one
    const char* refusal;  // its words before `place`
    const char* from = "";  // VALUE: the text replaced in the line, and by what
    const char* to = "";
    const char* place = ", in line ";  // the current form's reader: " in line " after a value
};

// Each fault of the older forms gives one refusal naming the user's file and the line where the
// fault stands; then only the closing lines. Copied, converted and read-as-current sections alike.
TEST_F(ConvertRefusal, OneFaultIsRefusedOnceNamingTheUsersFileAndLine) {
    const Case cases[] = {
        // A count line written twice: its second copy.
        {"1.0", "-999 path data:", 1, TWICE, 1, "The line ends after the first value of path 1"},
        {"1.0", "-999 contaminants:", 1, TWICE, 1, "The line ends after the first value of species 1"},
        // In a section copied as written the second count line is where its end mark should be.
        {"2.0", "! zones:", 0, TWICE, 1, "Section end mark 5 is not -999"},
        {"2.0", "! day-schedules:", 0, TWICE, 1, "Section end mark 1 is not -999"},
        {"2.1", "! flow paths:", 0, TWICE, 1, "The line ends after the first value of path 1"},
        {"2.1", "! levels plus icon data:", 0, TWICE, 1, "Section end mark 2 is not -999"},
        {"2.3", "! zones:", 0, TWICE, 1, "Section end mark 0 is not -999"},
        // A section's end mark written as another number: at that line.
        {"1.0", "-999 zone data:", 0, END_MARK, 0, "Section end mark -998 is not -999"},
        {"2.0", "! day-schedules:", 0, END_MARK, 0, "Section end mark -998 is not -999"},
        {"2.1", "! zones:", 0, END_MARK, 0, "Section end mark -998 is not -999"},
        {"2.3", "! source/sink elements:", 0, END_MARK, 0, "Section end mark -998 is not -999"},
        // A deleted line: the first line of values where it was that cannot be read as its values.
        {"1.0", "Room 1", 0, DELETED, 0, "Zone number mis-match: 1: 3"},
        {"1.0", "-999 run control:", 1, DELETED, 0, "The line ends before its last value"},
        {"2.0", "! Ta ", 1, DELETED, 1, "Bad float value: null, value 1"},
        {"2.1", "! latd", 1, DELETED, 1, "Bad short integer: 0.75, value 6"},
        {"2.3", "    58   66", 0, DELETED, 1, "Bad short integer: 293.150, value 1"},
        // A "*" before a value ends the data there.
        {"1.0", "Room 1", 0, STAR, 0, "The data ends early at \"*\""},
        {"2.0", "! rows cols", 1, STAR, 0, "The data ends early at \"*\""},
        {"2.1", "! zones:", 2, STAR, 0, "The data ends early at \"*\""},
        {"2.3", "    58   66", 0, STAR, 0, "The data ends early at \"*\""},
        // A value the reader of the current form refuses in the converted text: the user's line.
        {"1.0", "Room 1", 0, VALUE, 0, "Zone Room: volume -50 m3 below 0", " 50 ", " -50 "},
        {"2.0", " Kitchen 0 ", 0, VALUE, 0, "Zone Kitchen: volume -48 m3 below 0", " 48 ", " -48 "},
        {"2.1", " Kitchen 0 ", 0, VALUE, 0, "Zone Kitchen: volume -48 m3 below 0", " 48 ", " -48 "},
        // A name longer than its field, in the converted text: the user's file too.
        {"2.1", " Kitchen 0 ", 0, VALUE, 0, "Buffer overflow: KitchenKitchenKitchenKitchenKitchenKitchenKitchenKitchenKitchen", " Kitchen ",
         " KitchenKitchenKitchenKitchenKitchenKitchenKitchenKitchenKitchenKitchenKitchenKitchen "},
        // A record number out of sequence: by the conversion, or by the current form's reader in
        // a section copied as written.
        {"2.3", "  1   0.000   3.000", 0, VALUE, 0, "Level number mis-match: 1: 2", "  1 ", "  2 "},
        {"2.0", "  1    4    0    1    0 daytime", 0, VALUE, 0, "Day-schedule number mis-match: 1: 2", "  1 ",
         "  2 ", " in line "},
        {"2.1", "  1    4    0    1    0 daytime", 0, VALUE, 0, "Day-schedule number mis-match: 1: 2", "  1 ",
         "  2 ", " in line "},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = lines_of(older(c.version));
        int at = line_index(lines, c.anchor, c.after);
        // An end mark: the first one from there on.
        while (c.damage == END_MARK && at >= 0 && at < (int)lines.size() && lines[(size_t)at].find("-999") != 0) at++;
        SCOPED_TRACE(std::string(c.version) + " line " + std::to_string(at + 1) + ": " + lines[(size_t)at]);
        ASSERT_GE(at, 0);
        int opened = -1;
        const std::vector<std::string> whole = refusals(joined(lines), &opened);
        ASSERT_EQ(opened, 1);
        std::vector<std::string> damaged = lines;
        if (c.damage == DELETED) damaged.erase(damaged.begin() + at);
        if (c.damage == TWICE) damaged.insert(damaged.begin() + at, lines[(size_t)at]);
        if (c.damage == END_MARK) damaged[(size_t)at].replace(damaged[(size_t)at].find("-999"), 4, "-998");
        if (c.damage == STAR) damaged[(size_t)at].insert(damaged[(size_t)at].find_first_not_of(' '), "*");
        if (c.damage == VALUE) damaged[(size_t)at].replace(damaged[(size_t)at].find(c.from), std::strlen(c.from), c.to);
        std::vector<std::string> all;
        std::vector<std::string> said = refusals(joined(damaged), &opened, &all);
        EXPECT_EQ(opened, 0);
        // What the whole file says (a WARNING of the 1.0 house) comes after the read, so not here.
        for (const std::string& w : whole)
            if (!said.empty() && said.back() == w) said.pop_back();
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(all);
        EXPECT_EQ(said[0], "ERROR: " + std::string(c.refusal) + c.place + std::to_string(at + 1 + c.named) +
                               " of " + dir.file("old.prj"));
        EXPECT_TRUE(closing(all.back())) << ::testing::PrintToString(all);
    }
}

// A "*" word in a description is text, not the end of the data: the file converts and opens.
TEST_F(ConvertRefusal, AStarWordInADescriptionConverts) {
    struct Star {
        const char* version;
        const char* description;
    };
    const Star stars[] = {{"1.0", "weekday"}, {"1.0", "A small house"}, {"2.0", "Two-storey house"},
                          {"2.1", "Two-storey house"}, {"2.3", ""}};
    for (const Star& star : stars) {
        SCOPED_TRACE(std::string(star.version) + ": " + star.description);
        std::vector<std::string> lines = lines_of(older(star.version));
        const int at = star.description[0] ? line_index(lines, star.description, 0) : 1;
        ASSERT_GE(at, 0);
        lines[(size_t)at] = "* " + lines[(size_t)at] + " *";
        int opened = -1;
        std::vector<std::string> all;
        refusals(joined(lines), &opened, &all);
        EXPECT_EQ(opened, 1) << ::testing::PrintToString(all);
        for (const std::string& box : all) EXPECT_EQ(box.rfind("ERROR", 0), std::string::npos) << box;
        EXPECT_EQ(prj_converted, 1);
    }
    // The 2.3 file's empty description, read back.
    EXPECT_STREQ(project_description, "*  *");
}

}  // namespace
