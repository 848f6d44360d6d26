// The air-handling system sheet and the supply/return point sheet on their real pages: name
// rules, limits and shared units, the zones' volumes and concentrations, the filters released
// or kept by Cancel and OK, and the system a point must have.
#include "SheetDriver.h"
#include "SheetCancel.h"

#include <windows.h>

#include <utility>

#include <cstring>

#include "VORODID.h"
#include "contaminants/Filter.h"
#include "model/ui/SystemDlg.h"
#include "model/SystemsWorld.h"

namespace {

struct AhsSheetTest : SheetTest<SystemsWorld> {
    SimpleAhs ahs{}, other{};
    Zone ret{}, sup{};
    FlowPath recirc{}, outdoor{};

    void SetUp() override {
        SheetTest::SetUp();
        default_units = 0;
        std::strcpy(ahs.name, "AHS1");
        std::strcpy(other.name, "Main");
        ret.Vol = 2.0f;
        sup.Vol = 3.0f;
    }
    void open() {
        ahs_property_sheet(nullptr, &ahs, &other, &ret, &sup, &recirc, &outdoor);
        s.take();
    }
};

TEST_F(AhsSheetTest, PagesShowTheSystemItsZonesAndFilters) {
    recirc.Fahs = 0.5f;
    outdoor.X = 1.0f;
    outdoor.Y = 2.0f;
    outdoor.relHt = 3.0f;
    open();
    ASSERT_EQ(s.page_count(), 4);
    EXPECT_EQ(s.page_title(0), "AHS");
    EXPECT_EQ(s.page_title(1), "Supply System");
    EXPECT_EQ(s.page_title(2), "Return System");
    EXPECT_EQ(s.page_title(3), "Filters");
    EXPECT_EQ(s.text(IDC_AHS_NAME), "AHS1");
    EXPECT_EQ(s.text(IDC_AHS_MIN_OA), "0.5");
    EXPECT_EQ(s.text(IDC_AHS_Z), "3");
    s.turn(1);
    EXPECT_EQ(s.text(IDC_AHS_VOLUME), "3");
    EXPECT_FALSE(s.enabled(IDC_AHS_CONC));  // no species
    EXPECT_EQ(s.text(IDC_AHS_CONC_SUM), "0");
    s.turn(2);
    EXPECT_EQ(s.text(IDC_AHS_VOLUME), "2");
    s.type(IDC_AHS_VOLUME, "4.5");
    EXPECT_FLOAT_EQ(ret.Vol, 4.5f);
    s.turn(3);
    EXPECT_EQ(s.text(IDC_SHEET_FILTER), "New Filter");
    EXPECT_EQ(s.text(IDC_AHS_RC_FILTER_NAME), "<none>");
    EXPECT_FALSE(s.enabled(IDC_AHS_RC_FILTER_DELETE));
    EXPECT_TRUE(s.ok());
}

TEST_F(AhsSheetTest, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    cancel_check::expect_modified_kept([this] {
        ahs_property_sheet(nullptr, &ahs, &other, &ret, &sup, &recirc, &outdoor);
        return std::exchange(sheet_kit_window, nullptr);
    });
}

TEST_F(AhsSheetTest, IntakeUnitsConvertAllThreeCoordinates) {
    outdoor.X = 0.3048f;
    outdoor.Y = 0.6096f;
    outdoor.relHt = 0.9144f;
    open();
    s.choose(IDC_AHS_XYZ_UNITS, "ft");
    EXPECT_EQ(s.text(IDC_AHS_X), "     1");
    EXPECT_EQ(s.text(IDC_AHS_Y), "     2");
    EXPECT_EQ(s.text(IDC_AHS_Z), "     3");
    EXPECT_FLOAT_EQ(outdoor.relHt, 0.9144f);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(outdoor.unit_xy, 1);
    EXPECT_EQ(outdoor.unit_relHt, 1);
}

TEST_F(AhsSheetTest, NumbersOutOfTheirLimitsAreRefused) {
    const Refusal cases[] = {
        {0, IDC_AHS_MIN_OA, "-1", "Value must not be less than 0"},
        {0, IDC_AHS_X, "east", "Not a valid number: \"east\""},
        {1, IDC_AHS_VOLUME, "-2", "Value must not be less than 0"},
        {2, IDC_AHS_VOLUME, "1e40", "Not a valid number"},
    };
    recirc.Fahs = 0.25f;
    open();
    type_refused(cases);
    EXPECT_FLOAT_EQ(recirc.Fahs, 0.25f);
    EXPECT_FLOAT_EQ(sup.Vol, 3.0f);
    EXPECT_FLOAT_EQ(ret.Vol, 2.0f);
    s.turn(0);
    s.put(IDC_AHS_MIN_OA, "-1");
    EXPECT_FALSE(s.ok());
    EXPECT_FLOAT_EQ(recirc.Fahs, 0.25f);
}

TEST_F(AhsSheetTest, NameClashKeepsThePageAndPutsTheOldNameBack) {
    open();
    s.put(IDC_AHS_NAME, "Main");
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.text(IDC_AHS_NAME), "AHS1");
    EXPECT_STREQ(ahs.name, "AHS1");
    s.put(IDC_AHS_NAME, "North");
    s.put(IDC_AHS_DESC, "roof unit");
    EXPECT_TRUE(s.ok());
    EXPECT_STREQ(ahs.name, "North");
    EXPECT_STREQ(ahs.description, "roof unit");
}

TEST_F(AhsSheetTest, CancelReleasesOnlyTheFiltersMadeInTheSheet) {
    filter_properties_hook = [](Filter*, void*) { return 1; };
    Filter f;
    filter_clear(&f);
    Filter* before = filter_add(&f);
    outdoor.filter = before;
    open();
    s.turn(3);
    EXPECT_EQ(s.text(IDC_SHEET_FILTER), "Edit Filter");
    s.click(IDC_AHS_RC_FILTER);
    Filter* made = recirc.filter;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(s.text(IDC_AHS_RC_FILTER), "Edit Filter");
    message_box_script({ANSWER_YES});
    s.click(IDC_SHEET_FILTER_DELETE);
    EXPECT_EQ(outdoor.filter, nullptr);
    s.cancel();
    EXPECT_EQ(filter_unless_released(made), nullptr);
    EXPECT_EQ(filter_unless_released(before), before);
    filter_properties_hook = nullptr;
}

struct PointSheetTest : AhsSheetTest {
    FlowPath point{};
    void SetUp() override {
        AhsSheetTest::SetUp();
        std::strcpy(ahs.description, "first system");
        ahs.next = &other;
        ahs_list = &ahs;
    }
    void TearDown() override {
        ahs_list = nullptr;
        AhsSheetTest::TearDown();
    }
    void open_point(int code) {
        ahs_terminal_property_sheet(nullptr, &point, code);
        s.take();
    }
};

TEST_F(PointSheetTest, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    point.ahs = &ahs;
    for (int code : {128, 129})  // supply, return
        cancel_check::expect_modified_kept([this, code] {
            ahs_terminal_property_sheet(nullptr, &point, code);
            return std::exchange(sheet_kit_window, nullptr);
        });
}

TEST_F(PointSheetTest, PointNeedsASystem) {
    open_point(128);
    char caption[64] = "";
    GetWindowTextA(s.sheet, caption, sizeof caption);
    EXPECT_STREQ(caption, "Supply Point Properties");
    EXPECT_EQ(s.page_title(1), "Filter and Schedule ");
    EXPECT_EQ(s.combo(IDC_AHS_POINT_SYSTEM), " <required>");
    EXPECT_FALSE(s.enabled(IDC_AHS_POINT_EDIT_AHS));
    EXPECT_FALSE(s.ok());
    EXPECT_NE(
        SheetDriver::boxes().find("An AHS must be selected. You can do one of the following:\n1) Select from "
                                  "the Name drop-down list, or\n2) CANCEL"),
        std::string::npos);
    s.choose(IDC_AHS_POINT_SYSTEM, "AHS1");
    EXPECT_EQ(point.ahs, &ahs);
    EXPECT_EQ(s.text(IDC_AHS_POINT_SYSTEM_DESC), "first system");
    EXPECT_TRUE(s.enabled(IDC_AHS_POINT_EDIT_AHS));
    s.type(IDC_AHS_POINT_FLOW, "-0.1");
    EXPECT_NE(errors().find("Value must not be less than 0"), std::string::npos);
    s.type(IDC_AHS_POINT_FLOW, "0.2");
    EXPECT_TRUE(s.ok());
    EXPECT_FLOAT_EQ(point.Fahs, 0.2f);
}

TEST_F(PointSheetTest, ReturnPointCaptionAndFilterDeletedOnlyOnOk) {
    Filter f;
    filter_clear(&f);
    Filter* before = filter_add(&f);
    point.filter = before;
    point.ahs = &other;
    open_point(129);
    char caption[64] = "";
    GetWindowTextA(s.sheet, caption, sizeof caption);
    EXPECT_STREQ(caption, "Return Point Properties");
    s.turn(1);
    message_box_script({ANSWER_YES});
    s.click(IDC_SHEET_FILTER_DELETE);
    EXPECT_EQ(point.filter, nullptr);
    EXPECT_EQ(filter_unless_released(before), before);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(filter_unless_released(before), nullptr);
}

}  // namespace
