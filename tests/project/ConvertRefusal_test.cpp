// One fault in a project of an older version, one refusal: a deleted line, a count line written
// twice, a section end mark written as another number or a "*" before a value give the one
// message that refuses it, naming the user's file and the line of that file where the fault
// stands, then only the read's closing lines; a "*" word in a description converts.
#include <gtest/gtest.h>

#include <cstdlib>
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
std::string convert_fixture(const std::string& name) {
    return read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/" + name);
}

// The closing lines of a refused read, whatever the fault.
bool closing(const std::string& box) {
    return box == "ERROR: PRJ read error; see LOG file" || box == "ERROR: PRJ read error; call Dravik" ||
           box == "ERROR: PRJ read error" || box == "ERROR: Could not read project file" ||
           box.rfind("ERROR: Failed to read project file: \n", 0) == 0;
}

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

TEST_F(ConvertRefusal, Sweep) {
    if (!std::getenv("SWEEP")) GTEST_SKIP();
    for (const char* version : {"1.0", "2.0", "2.1", "2.3"}) {
        const std::vector<std::string> lines = lines_of(older(version));
        for (size_t i = 0; i < lines.size(); i++) {
            for (int kind = 0; kind < 4; kind++) {
                std::vector<std::string> damaged = lines;
                const char* what = "";
                if (kind == 0) {
                    damaged.erase(damaged.begin() + (long)i);
                    what = "deleted";
                } else if (kind == 1) {
                    damaged.insert(damaged.begin() + (long)i, lines[i]);
                    what = "twice";
                } else if (kind == 2) {
                    if (lines[i].rfind("-999", 0) != 0) continue;
                    damaged[i] = "-998" + lines[i].substr(4);
                    what = "end mark";
                } else {
                    const size_t first = lines[i].find_first_not_of(' ');
                    if (first == std::string::npos || lines[i][first] == '!') continue;
                    damaged[i].insert(first, "*");
                    what = "star";
                }
                int opened = -1;
                std::vector<std::string> all;
                const std::vector<std::string> said = refusals(joined(damaged), &opened, &all);
                const std::string where = "line " + std::to_string(i + 1) + " of " + dir.file("old.prj");
                bool named = said.size() == 1 && said[0].find(dir.file("old.prj")) != std::string::npos;
                bool exact = said.size() == 1 && said[0].find(where) != std::string::npos;
                if (opened == 1 && said.empty()) continue;
                if (said.size() != 1 || !named || !exact) {
                    std::printf("%s %zu %s opened=%d refusals=%zu named=%d exact=%d | %s\n", version, i + 1, what,
                                opened, said.size(), named, exact, said.empty() ? "" : said[0].c_str());
                    if (said.size() != 1)
                        for (const std::string& s : all) std::printf("     %s\n", s.c_str());
                }
            }
        }
    }
}

}  // namespace
