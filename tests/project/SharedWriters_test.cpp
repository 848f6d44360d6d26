// Writers shared by every file version: exact text of the day schedule, wind profile,
// kinetic reaction and 2.x filter sections and of the duct shape lines, numbering rewritten
// on every call; descriptions that read back as they were written, whatever they begin
// with; and the limits the readers test counts and units against.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SectionText.h"
#include "TestSupport.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/OList.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "model/ModelList.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

struct SharedWritersTest : ::testing::Test, SectionText {
    ReporterReset reporter;
    LogCapture log;

    void SetUp() override { reader_reset(); }
    void TearDown() override {
        reader_reset();
        project_pool_release();
    }
};

template <class T>
void chain(std::vector<T>& items) {
    for (size_t i = 0; i + 1 < items.size(); i++) items[i].next = &items[i + 1];
}

TEST_F(SharedWritersTest, EmptyListsWriteTheCountAndEndLinesOnly) {
    std::string text = written([](FILE* f) {
        EXPECT_EQ(write_day_schedules(nullptr, f), 0);
        EXPECT_EQ(write_wind_profiles(nullptr, f), 0);
        EXPECT_EQ(write_kinetic_reactions(nullptr, f), 0);
        EXPECT_EQ(write_filters_v21(nullptr, f), 0);
    });
    EXPECT_EQ(text,
              "0 ! day-schedules:\n-999\n0 ! wind pressure profiles:\n-999\n0 ! kinetic reactions:\n-999\n"
              "0 ! filters:\n-999\n");
}

TEST_F(SharedWritersTest, DaySchedulesAreNumberedAndWrittenWithTheirPoints) {
    int32_t times[2] = {0, 86400};
    float values[2] = {1.0f, 1.0f};
    int32_t times2[3] = {0, 45296, 86400};
    float values2[3] = {0.5f, 1.25e-7f, 0.5f};
    std::vector<DaySchedule> days(2);
    std::memset(days.data(), 0, sizeof(DaySchedule) * 2);
    chain(days);
    days[0].number = 7;
    std::strcpy(days[0].name, "default");
    days[0].times = times;
    days[0].values = values;
    days[0].count = 2;
    days[0].unit_category = 1;
    std::strcpy(days[1].name, "shaped");
    std::strcpy(days[1].description, "Noon dip");
    days[1].times = times2;
    days[1].values = values2;
    days[1].count = 3;
    days[1].flags = DAY_SHAPE_TRAPEZOIDAL;
    days[1].unit_category = 5;
    days[1].unit = 2;
    std::string text = written([&](FILE* f) { EXPECT_EQ(write_day_schedules(&days[0], f), 2); });
    EXPECT_EQ(text,
              "2 ! day-schedules:\n"
              "! # npts shap utyp ucnv name\n"
              "  1    2    0    1    0 default\n"
              " \n"
              " 00:00:00 1\n"
              " 24:00:00 1\n"
              "  2    3    1    5    2 shaped\n"
              "Noon dip\n"
              " 00:00:00 0.5\n"
              " 12:34:56 1.25e-07\n"
              " 24:00:00 0.5\n"
              "-999\n");
    EXPECT_EQ(days[0].number, 1);
    EXPECT_EQ(days[1].number, 2);
}

TEST_F(SharedWritersTest, WindProfilesAreRenumberedOnEveryCall) {
    std::vector<WindProfile> profiles(3);
    const char* names[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; i++) {
        wind_profile_defaults(&profiles[i]);
        std::strcpy(profiles[i].name, names[i]);
    }
    chain(profiles);
    profiles[2].count = 3;
    profiles[2].fit = WIND_FIT_SPLINE;
    profiles[2].angle[1] = 180.0f;
    profiles[2].cp[1] = -0.45f;
    profiles[2].cp[0] = profiles[2].cp[2] = 0.6f;
    std::strcpy(profiles[2].description, "*roof");
    written([&](FILE* f) { EXPECT_EQ(write_wind_profiles(&profiles[0], f), 3); });
    EXPECT_EQ(profiles[2].number, 3);

    profiles[0].next = &profiles[2];  // b deleted
    std::string text = written([&](FILE* f) { EXPECT_EQ(write_wind_profiles(&profiles[0], f), 2); });
    EXPECT_EQ(text,
              "2 ! wind pressure profiles:\n"
              "1 2 1 a\n"
              " \n"
              "   0.0  1.000\n"
              " 360.0  0.000\n"
              "2 3 2 c\n"
              " *roof\n"
              "   0.0  0.600\n"
              " 180.0 -0.450\n"
              " 360.0  0.600\n"
              "-999\n");
    EXPECT_EQ(profiles[2].number, 2);
}

TEST_F(SharedWritersTest, KineticReactionsWritePairsProductFirst) {
    Species a = {}, b = {}, c = {};
    std::strcpy(a.name, "A");
    std::strcpy(b.name, "B");
    std::strcpy(c.name, "C");
    KineticPair p2 = {nullptr, &c, &a, 0.1f};
    KineticPair p1 = {&p2, &b, &a, 0.5f};
    std::vector<KineticReaction> reactions(2);
    std::memset(reactions.data(), 0, sizeof(KineticReaction) * 2);
    chain(reactions);
    std::strcpy(reactions[0].name, "decay");
    std::strcpy(reactions[0].description, "A decays");
    reactions[0].pairs = &p1;
    std::strcpy(reactions[1].name, "none");
    std::string text = written([&](FILE* f) { EXPECT_EQ(write_kinetic_reactions(&reactions[0], f), 2); });
    EXPECT_EQ(text,
              "2 ! kinetic reactions:\n"
              "1 2 decay\n"
              "A decays\n"
              " B A 0.5\n"
              " C A 0.1\n"
              "2 0 none\n"
              " \n"
              "-999\n");
}

TEST_F(SharedWritersTest, FiltersOfTheOlderFilesListConstantEfficiencies) {
    Species a = {}, c = {};
    std::strcpy(a.name, "A");
    std::strcpy(c.name, "C");
    Species* sp[2] = {&a, &c};
    float eff[2] = {0.9f, 0.35f};
    FilterEfficiencyTable table = {2, sp, eff};
    std::vector<FilterElement> elements(2);
    std::memset(elements.data(), 0, sizeof(FilterElement) * 2);
    chain(elements);
    std::strcpy(elements[0].name, "hepa");
    std::strcpy(elements[0].description, "High efficiency");
    elements[0].data = &table;
    elements[0].model = FILTER_CONSTANT_EFFICIENCY;
    std::strcpy(elements[1].name, "nodata");
    std::string text = written([&](FILE* f) { EXPECT_EQ(write_filters_v21(&elements[0], f), 2); });
    EXPECT_EQ(text,
              "2 ! filters:\n"
              "1 2 hepa\n"
              "High efficiency\n"
              " A 0.9\n"
              " C 0.35\n"
              "2 0 nodata\n"
              " \n"
              "-999\n");
}

TEST_F(SharedWritersTest, DuctShapeLinesInBothForms) {
    DuctShape s = {};
    s.hydraulic_diameter = 0.25f;
    s.perimeter = 1.0f;
    s.flow_area = 0.0625f;
    s.major = 0.3f;
    s.minor = 0.2f;
    s.reserved = 0.0f;
    s.leakage_rate = 1.5e-3f;
    s.leakage_dp = 250.0f;
    s.leakage_class = 99.0f;
    s.class_ref_dp = 248.84f;
    s.shape = 1;
    s.unit_diameter = 1;
    s.unit_perimeter = 2;
    s.unit_area = 3;
    s.unit_major = 7;
    s.unit_minor = 6;
    s.leakage_units = 1;
    s.unit_dp = 1;
    std::string text = written([&](FILE* f) {
        write_duct_shape(&s, f);
        write_duct_shape_v20(&s, f);
        s.unit_major = 5;
        s.unit_minor = 4;
        write_duct_shape_v20(&s, f);
    });
    EXPECT_EQ(text,
              " 0.25 1 0.0625 0.3 0.2 0 0.0015 250\n"
              " 1 1 2 3 7 6 1 1\n"
              " 0.25 1 0.0625 0.3 0.2 0 0.0015 250\n"
              " 1 1 2 3 0 0 1 1\n"
              " 0.25 1 0.0625 0.3 0.2 0 0.0015 250\n"
              " 1 1 2 3 5 4 1 1\n");
}

// Each description is written as the writers write it, then read back with the next ones.
TEST_F(SharedWritersTest, DescriptionsReadBackAsWritten) {
    struct Case {
        const char* text;
        const char* line;  // as written
    } cases[] = {
        {"Plain words", "Plain words"},
        {"", " "},
        {"   ", "    "},
        {" leading blank", "  leading blank"},
        {"!looks like a comment", " !looks like a comment"},
        {"*looks like the end", " *looks like the end"},
        {"trailing blank ", "trailing blank "},
        {"\tTab first", "\tTab first"},
        {"inner ! and * stay", "inner ! and * stay"},
    };
    std::string expected;
    for (auto& c : cases) expected += std::string(c.line) + "\n";
    std::string path = dir.file("desc.txt");
    {
        FILE* f = std::fopen(path.c_str(), "w");
        for (auto& c : cases) description_write(f, c.text);
        std::fputs("-999\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(read_text_file(path), expected + "-999\n");
    ASSERT_EQ(reader_open(path.c_str(), 1, __FILE__, __LINE__), 0);
    for (auto& c : cases) {
        char out[ELMT_DESC_SIZE];
        EXPECT_EQ(description_read(out, sizeof out), 0) << c.text;
        EXPECT_STREQ(out, c.text);
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(SharedWritersTest, DescriptionLinesOfOlderFilesReadUnchanged) {
    std::string seventy(70, 'd');
    std::string path = dir.file("old.txt");
    write_text_file(path, " one leading blank\n!a comment line\nafter the comment\n" + seventy + "\n " +
                              seventy + "\n" + seventy + "e\n");
    ASSERT_EQ(reader_open(path.c_str(), 1, __FILE__, __LINE__), 0);
    char out[ELMT_DESC_SIZE];
    EXPECT_EQ(description_read(out, sizeof out), 0);
    EXPECT_STREQ(out, " one leading blank");
    EXPECT_EQ(description_read(out, sizeof out), 0);
    EXPECT_STREQ(out, "after the comment");
    EXPECT_EQ(description_read(out, sizeof out), 0);
    EXPECT_EQ(out, seventy);
    EXPECT_EQ(description_read(out, sizeof out), 1);  // 71 characters with the blank kept
    EXPECT_STREQ(out, "");
    EXPECT_EQ(description_read(out, sizeof out), 1);
    EXPECT_EQ(errors(), 2);
    EXPECT_NE(log.text().find("Buffer overflow: "), std::string::npos);
}

TEST_F(SharedWritersTest, LimitsOfCountsAndUnits) {
    std::string path = dir.file("data.txt");
    write_text_file(path, std::string(1000, ' '));
    ASSERT_EQ(reader_open(path.c_str(), 1, __FILE__, __LINE__), 0);
    PoolBlock* pool = nullptr;
    struct Case {
        int32_t n;
        size_t size;
        int fits;
    } cases[] = {{0, 4, 1}, {-1, 4, 0}, {500, 4, 1}, {501, 4, 0}, {500, 63, 1}, {500, 64, 0}};
    for (auto& c : cases) EXPECT_EQ(section_items_fit(c.n, &pool, c.size), c.fits) << c.n << " x " << c.size;
    ASSERT_NE(pool, nullptr);
    pool = pool_free(pool, "block");

    EXPECT_TRUE(section_unit_valid(UNITS_TIME, 2));
    EXPECT_FALSE(section_unit_valid(UNITS_TIME, 3));
    EXPECT_FALSE(section_unit_valid(UNITS_TIME, -1));
    EXPECT_TRUE(section_unit_valid(UNITS_SOURCE_STRENGTH, 38));
    EXPECT_TRUE(section_unit_valid(0, 0));
    EXPECT_FALSE(section_unit_valid(0, 1));
    EXPECT_FALSE(section_unit_valid(25, 0));
    EXPECT_EQ(errors(), 0) << log.text();
}

}  // namespace
