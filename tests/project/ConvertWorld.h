// A whole project with every conversion step in place, and text helpers for the tests that
// write and read files of the older versions.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "PrjWorld.h"
#include "project/Z10TOZ20.h"
#include "project/Z20toZ21.h"
#include "project/Z21toZ22.h"
#include "project/Z22toZ23.h"
#include "project/Z23toZ24.h"

// text with every from replaced by to.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text of a fixture of tests/fixtures/project/convert.
inline std::string convert_fixture(const std::string& name) {
    return read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/" + name);
}

// The closing lines of a refused read, whatever the fault.
inline bool closing(const std::string& box) {
    return box == "ERROR: PRJ read error; see LOG file" || box == "ERROR: PRJ read error; call Dravik" ||
           box == "ERROR: PRJ read error" || box == "ERROR: Could not read project file" ||
           box.rfind("ERROR: Failed to read project file: \n", 0) == 0;
}

struct ConvertWorld : ProjectWorld {
    void SetUp() override {
        ProjectWorld::SetUp();
        project_convert_steps[0] = project_convert_10_20;
        project_convert_steps[1] = project_convert_20_21;
        project_convert_steps[2] = project_convert_21_22;
        project_convert_steps[3] = project_convert_22_23;
        project_convert_steps[4] = project_convert_23_24;
    }
    // The boxes of the open of text as the user's file "old.prj", closing lines apart.
    std::vector<std::string> said(const std::string& text, int* opened) {
        write_text_file(dir.file("old.prj"), text);
        std::vector<std::string> boxes;
        for (const std::string& box : open_boxes(dir.file("old.prj"), opened))
            if (!closing(box)) boxes.push_back(box);
        return boxes;
    }
    bool has_line(const std::string& text, const std::string& line) {
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }
    // Each of lines stands in text as whole lines.
    template <size_t N>
    void expect_lines(const std::string& text, const char* const (&lines)[N]) {
        for (const char* line : lines) EXPECT_TRUE(has_line(text, line)) << line << "\n" << text;
    }
};
