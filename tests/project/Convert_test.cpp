// Files of the older versions 1.0 to 2.3: converted step by step into the working copy, never
// written over, read and saved as the current version; each step's own changes and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PrjWorld.h"
#include "contaminants/Species.h"
#include "project/RunControl.h"
#include "project/Z10TOZ20.h"
#include "project/Z20toZ21.h"
#include "project/Z21toZ22.h"
#include "project/Z22toZ23.h"
#include "project/Z23toZ24.h"

namespace {

std::string convert_fixture(const std::string& name) {
    return read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/" + name);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct Convert : ProjectWorld {
    void SetUp() override {
        ProjectWorld::SetUp();
        project_convert_steps[0] = project_convert_10_20;
        project_convert_steps[1] = project_convert_20_21;
        project_convert_steps[2] = project_convert_21_22;
        project_convert_steps[3] = project_convert_22_23;
        project_convert_steps[4] = project_convert_23_24;
    }
    // Runs one step on the text; the result, and the converted text in `out`.
    int step(int (*convert)(), const std::string& text, std::string* out) {
        write_text_file(dir.file("old.prj"), text);
        project_path_set(dir.file("old.prj"));
        error_report(ERR_COUNT_RESET, "", 0, "");
        int result = convert();
        *out = read_text_file(project_backup_path);
        return result;
    }
    bool has_line(const std::string& text, const std::string& line) {
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }
};

// The default project in every older form opens converted and saves as the current form; the
// user's file is left as it was.
TEST_F(Convert, EveryVersionOpensAndSavesAsCurrent) {
    const std::string current = whole_fixture("new_project.prj");
    // 1.0 knows no humidity: the step gives it 0.5.
    const std::string from_10 = replaced(current, " 0.000 1 2 0 0 1 !", " 0.500 1 2 0 0 1 !");
    struct Case {
        const char* file;
        std::string expected;
    };
    const Case cases[] = {{"empty_23.prj", current},
                          {"empty_22.prj", current},
                          {"empty_21.prj", current},
                          {"empty_20.prj", current},
                          {"empty_10.prj", from_10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string original = convert_fixture(c.file);
        write_text_file(dir.file("old.prj"), original);
        error_report(ERR_COUNT_RESET, "", 0, "");
        ASSERT_EQ(open_file(dir.file("old.prj")), 1) << log.text();
        EXPECT_EQ(prj_converted, 1);
        EXPECT_STREQ(project_path, project_backup_path);
        EXPECT_EQ(text_of("old.prj"), original);
        ASSERT_EQ(save_as("new.prj"), 0) << log.text();
        EXPECT_EQ(text_of("new.prj"), c.expected);
    }
}

}  // namespace
