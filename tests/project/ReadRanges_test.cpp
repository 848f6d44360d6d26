// The sample house opened with one value its dialogs would not take: the open keeps it, with a
// WARNING naming the record; and values files that are missing or refused at open keep their
// names for the next save.
#include <gtest/gtest.h>

#include <string>

#include "PrjWorld.h"
#include "model/RunControl.h"
#include "model/ValuesFile.h"

namespace {

struct ReadRanges : ProjectWorld {
    std::string house = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    std::string with(const std::string& from, const std::string& to) {
        std::string text = house;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
};

TEST_F(ReadRanges, ValuesOutsideTheDialogsRangesAreKeptWithAWarning) {
    const std::string filter = "1 ! filter elements:\n1 cef 0.5 0.05 50 1 2 cef1\nConstant\n  1\n  CO2 %E\n-999";
    const std::string profile = "1 ! wind pressure profiles:\n1 3 1 wall\nWall\n   0.0  0.600\n %A -0.300\n 360.0  0.600\n-999";
    auto filter_with = [&](const char* e) { return with("0 ! filter elements:\n-999", std::string(filter).replace(filter.find("%E"), 2, e)); };
    auto profile_with = [&](const char* a) {
        return with("0 ! wind pressure profiles:\n-999", std::string(profile).replace(profile.find("%A"), 2, a));
    };
    const std::string day = "  1    4    0    1    0 daytime\nOpen from 7:00 to 22:00\n 00:00:00 0\n 07:00:00 1\n"
                            " 22:00:00 0\n 24:00:00 0\n";
    struct Case {
        const char* what;
        std::string text;
        const char* warning;  // nullptr: opens with no message
    } cases[] = {
        {"the house", house, nullptr},
        {"filter efficiency 0.9", filter_with("0.9"), nullptr},
        {"profile angle 180", profile_with("180.0"), nullptr},
        {"profile angle 400", profile_with("400.0"),
         "Wind profile angles outside 0 to 360 or out of order, wind profile wall"},
        {"profile points out of order", with("0 ! wind pressure profiles:\n-999",
                                             "1 ! wind pressure profiles:\n1 4 1 wall\nWall\n   0.0  0.600\n 180.0 -0.3\n"
                                             "  90.0 -0.300\n 360.0  0.600\n-999"),
         "Wind profile angles outside 0 to 360 or out of order, wind profile wall"},
        {"two day schedules of one name",
         with("1 ! day-schedules:\n! # npts shap utyp ucnv name\n" + day,
              "2 ! day-schedules:\n! # npts shap utyp ucnv name\n" + day +
                  std::string(day).replace(0, 3, "  2")),
         "Duplicate day-schedule name: daytime"},
        {"calculation time step 0", with("Jan01 24:00:00  00:05:00", "Jan01 24:00:00  00:00:00"),
         "Calculation time step below 1 s: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = log.text().size();
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(open_text(c.text), 1) << log.text().substr(mark);
        EXPECT_EQ(errors(), 0) << log.text().substr(mark);
        const std::string said = log.text().substr(mark);
        if (c.warning) {
            EXPECT_NE(said.find("WARNING"), std::string::npos) << said;
            EXPECT_NE(said.find(c.warning), std::string::npos) << said;
        } else {
            EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
        }
    }
}

// A project whose values files are missing or refused at open keeps their names, each named by
// a WARNING, and the next save writes them back.
TEST_F(ReadRanges, ValuesFileNamesSurviveAnOpenWithoutTheirFiles) {
    write_text_file(dir.file("bad.dvf"), "ContinuousValuesFile VorodiD 2.1\nx\n1/1 1/2\n1\nn\n");
    const std::string cvf = dir.file("missing.cvf"), dvf = dir.file("bad.dvf");
    const std::string text = with("null ! no continuous values file\nnull ! no discrete values file",
                                  cvf + " ! continuous values file\n" + dvf + " ! discrete values file");
    ASSERT_EQ(open_text(text), 1) << log.text();
    EXPECT_EQ(std::string(cvf_file), cvf);
    EXPECT_EQ(std::string(dvf_file), dvf);
    EXPECT_TRUE(logged("Values file not found: " + cvf)) << log.text();
    EXPECT_TRUE(logged("Values file could not be read: " + dvf)) << log.text();
    EXPECT_EQ(cvf_info.count, 0);
    EXPECT_EQ(dvf_info.count, 0);
    ASSERT_EQ(save_as("saved.prj"), 0) << log.text();
    const std::string saved = text_of("saved.prj");
    EXPECT_NE(saved.find(cvf + " ! continuous values file"), std::string::npos) << saved;
    EXPECT_NE(saved.find(dvf + " ! discrete values file"), std::string::npos) << saved;
}

}  // namespace
