// The refusals of the run control's grid size, default temperature and reference-value count, of
// an element type not in its table and of a name not in its list (a species named by a reaction,
// a filter, a source/sink element, a sensor or an occupant) name the user's file, the line that
// holds the value and the value: in a current project by the editor's open and the solver's run,
// in a project of an older version by the editor's open (its converted copy never named).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "ConvertWorld.h"
#include "elements/FlowElement.h"

namespace {

using Case = TokenRefusal;

struct LookupPlaces : ConvertWorld {
    // The boxes of the open of `path`: the refusal, then only the read's closing lines.
    std::vector<std::string> refused_boxes(const std::string& path, const std::string& said) {
        int opened = 0;
        std::vector<std::string> boxes = open_boxes(path, &opened);
        EXPECT_NE(opened, 1);
        EXPECT_FALSE(boxes.empty() || boxes[0] != "ERROR: " + said) << (boxes.empty() ? "no box" : boxes[0]);
        for (size_t k = 1; k < boxes.size(); k++)
            EXPECT_TRUE(boxes[k].find("PRJ read error") != std::string::npos ||
                        boxes[k] == "ERROR: Could not read project file" ||
                        boxes[k].find("Failed to read project file") != std::string::npos)
                << boxes[k];
        return boxes;
    }
    // The text of `lines` with the case's value set, written as `name`: its path, and the line
    // of the value in *line.
    std::string damaged(const std::vector<std::string>& lines, const Case& c, const std::string& name,
                        int* line) {
        const std::string text = token_set(lines, c.anchor, c.after, c.token, c.value, line);
        EXPECT_FALSE(text.empty()) << c.anchor;
        const std::string path = dir.file(name);
        write_text_file(path, text);
        return path;
    }
};

TEST_F(LookupPlaces, ACurrentProjectsRefusalNamesFileLineAndValueInTheEditorAndTheSolver) {
    const Case cases[] = {
        {"! rows cols", 1, 4, "-293.15", "Invalid default temperature, run control: -293.15 in line {}"},
        {"! rows cols", 1, 4, "400", "Invalid default temperature, run control: 400 in line {}"},
        {"! rows cols", 1, 0, "2", "Invalid grid size, run control: 2 x 40 in line {}"},
        {"! rows cols", 1, 1, "-66", "Invalid grid size, run control: 24 x -66 in line {}"},
        // The count of the reference values is refused as that count, not as the valZ of a file
        // without them; a valZ stands before valD and valC on its line.
        {"! rvals:", 0, 0, "-1", "Invalid rvals count, run control: -1 in line {}"},
        {"! rvals:", 0, 0, "1", "Invalid rvals count, run control: 1 in line {}"},
        {"!valZ valD valC", 1, 0, "-1", "Invalid valZ, run control: -1 in line {}"},
        {"1 23 plr_orfc e00orfc", 0, 2, "xyz", "Undefined Element Type: xyz in line {}"},
        {"2 23 dct_plr d29plr", 0, 2, "dct_xyz", "Undefined Element Type: dct_xyz in line {}"},
        {"1 ! kinetic reactions:", 3, 0, "CQ2", "Name not found: CQ2 in line {}"},
        {"1 ! kinetic reactions:", 4, 1, "VQC", "Name not found: VQC in line {}"},
        {"2 cef 0.5", 3, 0, "CQ2", "Name not found: CQ2 in line {}"},
        {"3 gf0 1", 3, 0, "VQC", "Name not found: VQC in line {}"},
        {"5 ! filters:", 3, 0, "CQ2", "Name not found: CQ2 in line {}"},
        // The species stands before the kind on the line.
        {"1 CO2 ccf a_ccf", 0, 1, "CQ2", "Name not found: CQ2 in line {}"},
        {"zone sensor", 1, 11, "CQ2", "Name not found: CQ2 in line {}"},
        {"Office worker", 3, 0, "VQC", "Name not found: VQC in line {}"},
    };
    const std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + c.value);
        int line = 0;
        const std::string path = damaged(every, c, "named.prj", &line);
        const std::string said = filled(c.said, std::to_string(line)) + " of " + path;
        expect_refused_by_open_and_run(path, said, dir.file("run.log"),
                                       [&](const std::string& file) { return refused_boxes(file, said); });
    }
}

// A project of an older version is converted before it is read: the refusal of a value of the
// converted copy names the user's file and the line of that file which holds the value.
TEST_F(LookupPlaces, AnOlderProjectsRefusalNamesTheUsersFileAndLine) {
    const auto convert_fixture = [](const char* name) {
        return read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/" + name);
    };
    // A 2.3 project with a species, a source/sink element of it, an airflow and a duct element.
    std::string house_23 = convert_fixture("empty_23.prj");
    house_23 =
        replaced(house_23, "0 ! species:\n",
                 "1 ! species:\n! # s t   molwt    mdiam       edens       decay       Dm          CCdef"
                 "        Cp    u...  name\n  1 0 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  "
                 "2.0000e-05  6.0000e-04 1000.000 0 0 0 0 0 CO2\nCarbon dioxide\n");
    house_23 =
        replaced(house_23, "0 ! source/sink elements:\n",
                 "1 ! source/sink elements:\n1 CO2 ccf a_ccf\nConstant coefficient\n 1e-06 2e-07 3 4\n");
    house_23 =
        replaced(house_23, "0 ! flow elements:\n",
                 "1 ! flow elements:\n1 23 plr_orfc e00orfc\nOrifice of 0.01 m2\n 2.70811e-05 0.00848528 "
                 "0.5 0.01 0.112838 0.6 30 1 1\n");
    house_23 = replaced(house_23, "0 ! duct elements:\n",
                        "1 ! duct elements:\n1 23 dct_plr d29plr\nDuct orifice\n 2.70811e-05 0.00848528 0.5 "
                        "0.01 0.112838 0.6 1 1\n 0.24 0.8 0.04 0.2 0.2 0 0.5 250\n 1 1 1 1 1 1 1 1\n");
    house_23 = replaced(house_23, "0 ! filter elements:\n",
                        "1 ! filter elements:\n1 cef 0.5 0.05 50 1 2 cef1\nd\n  0\n");
    // A 2.2 project with a control node, whose kind its conversion reads.
    const std::string house_22 = replaced(convert_fixture("empty_22.prj"), "0 ! control nodes:\n",
                                          "1 ! control nodes:\n  1 set   1 0 0   0   0 c\nd\n 1\n");
    int opened = 0;
    write_text_file(dir.file("house(2.3).prj"), house_23);
    const std::vector<std::string> whole = open_boxes(dir.file("house(2.3).prj"), &opened);
    ASSERT_EQ(opened, 1) << (whole.empty() ? log.text() : whole[0]);
    ASSERT_EQ(afe_list ? std::string(afe_list->name) : "", "e00orfc");
    struct Older {
        std::string text;
        Case c;
    };
    const std::string house_10 = convert_fixture("house_10.prj");
    const Older cases[] = {
        {house_10, {"1 23 plr_orfc e00orfc", 0, 2, "xyz", "Undefined Element Type: xyz in line {}"}},
        {house_10, {"A small house", 2, 0, "-293.15", "Invalid default temperature, run control: -293.15 in line {}"}},
        {house_10, {"A small house", 1, 1, "2", "Invalid grid size, run control: 2 x 66 in line {}"}},
        {house_23,
         {"! rows cols", 1, 4, "-293.15", "Invalid default temperature, run control: -293.15 in line {}"}},
        {house_23, {"1 23 plr_orfc e00orfc", 0, 2, "xyz", "Undefined Element Type: xyz in line {}"}},
        {house_23, {"1 23 dct_plr d29plr", 0, 2, "dct_xyz", "Undefined Element Type: dct_xyz in line {}"}},
        {house_23, {"1 CO2 ccf a_ccf", 0, 1, "CQ2", "Name not found: CQ2 in line {}"}},
        // Kinds a conversion step reads itself.
        {house_23, {"1 cef 0.5", 0, 1, "xyz", "Undefined Element Type: xyz in line {}"}},
        {house_22, {"  1 set   1", 0, 1, "xyz", "Undefined Element Type: xyz in line {}"}},
    };
    for (const Older& o : cases) {
        SCOPED_TRACE(o.text.substr(0, 12) + ": " + o.c.anchor + " " + o.c.value);
        int line = 0;
        const std::string path = damaged(lines_of(o.text), o.c, "old.prj", &line);
        const std::string said = filled(o.c.said, std::to_string(line)) + " of " + path;
        for (int stream : {0, 1}) {
            reader_stream_only = stream;
            refused_boxes(path, said);
            reader_stream_only = 0;
        }
        EXPECT_FALSE(logged("PROJECT.BKP, ")) << log.text();
    }
}

}  // namespace
