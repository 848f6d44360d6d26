// The chart component's portable half: attributes by id, data, styles, axis ranges and labels.
#include "chart/ChartData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct ChartTest : ::testing::Test {
    XrtChart chart = nullptr;
    std::vector<XrtData*> data;
    void SetUp() override { chart = XrtCreate(); }
    void TearDown() override {
        for (XrtData* d : data) XrtDataDestroy(d);
        XrtDestroy(chart);
    }
    XrtData* make(int kind, int series, int points) {
        data.push_back(XrtDataCreate(kind, series, points));
        return data.back();
    }
};

TEST(ChartAxisNice, RangesAndSteps) {
    struct Case {
        double lo, hi;
        double min, max, step;
    } cases[] = {
        {0, 1, 0, 1, 0.2},
        {0.13, 9.7, 0, 10, 2},
        {-3.2, 47, -10, 50, 10},
        {100, 100, 90, 110, 5},
        {0, 0, -1, 1, 0.5},
        {-2.0e-5, 7.5e-5, -2e-5, 8e-5, 2e-5},
        {86400, 0, 0, 100000, 20000},
    };
    for (const Case& c : cases) {
        double min, max, step;
        axis_nice(c.lo, c.hi, 6, &min, &max, &step);
        EXPECT_NEAR(min, c.min, 1e-9 * std::fabs(c.step)) << c.lo << " " << c.hi;
        EXPECT_NEAR(max, c.max, 1e-9 * std::fabs(c.step)) << c.lo << " " << c.hi;
        EXPECT_NEAR(step, c.step, 1e-12 * c.step) << c.lo << " " << c.hi;
    }
}

TEST(ChartAxisLabel, TimeNumbersAndExponents) {
    struct Case {
        double value, step;
        const char *time, *number, *text;
    } cases[] = {
        {0, 3600, "%H", "", "00"},
        {3600 * 13 + 1800, 1800, "%H:%M", "", "13:30"},
        {86400 + 7200, 3600, "%H", "", "02"},  // later days run on past 24 h
        {0.30000000000000004, 0.1, "", "", "0.3"},
        {1e-17, 0.2, "", "", "0.0"},  // every label of an axis with the decimals of its step
        {1250, 250, "", "", "1250"},
        {0.00012, 0.00002, "", "0.00e-00", "1.20e-04"},
    };
    for (const Case& c : cases) EXPECT_EQ(axis_label(c.value, c.step, c.time, c.number), c.text) << c.value;
}

TEST_F(ChartTest, ValuesOfEveryKindGoInAndComeBack) {
    const char* header[] = {"Line one", "Line two", "", nullptr};
    const char* labels[] = {"zone 1", "zone 2", nullptr};
    XrtValueLabel hours[] = {{0.0, "0"}, {7200.0, "2"}, {0.0, nullptr}};
    int hfont = 0;
    XrtData* d = make(XRT_DATA_SHARED_X, 2, 3);
    ASSERT_EQ(XrtSetValues(chart, XRTN_DATA, d, XRTN_HEADER, header, XRTN_LABELS, labels, XRTN_AXIS_X_TITLE,
                           "Time of Day", XRTN_AXIS_X_TICK, 3600.0, XRTN_AXIS_Y_MIN, -1.5, 20736, 1,
                           XRTN_AXIS_X_ANNO, 2, XRTN_AXIS_X_VALUE_LABELS, hours, XRTN_FONT_AXIS, &hfont, 0),
              1);
    // The chart keeps copies: the caller's texts may go.
    header[0] = "changed";
    EXPECT_EQ(chart_text_list(chart, XRTN_HEADER), (std::vector<std::string>{"Line one", "Line two", ""}));
    EXPECT_EQ(chart_text_list(chart, XRTN_LABELS), (std::vector<std::string>{"zone 1", "zone 2"}));
    EXPECT_EQ(chart_text(chart, XRTN_AXIS_X_TITLE), "Time of Day");
    EXPECT_EQ(chart_int(chart, 20736, 0), 1);
    EXPECT_EQ(chart_data(chart, 0), d);

    double tick = 0, ymin = 0;
    int anno = 0;
    void* font = nullptr;
    char** lines = nullptr;
    XrtValueLabel* back = nullptr;
    const char* title = nullptr;
    XrtGetValues(chart, XRTN_AXIS_X_TICK, &tick, XRTN_AXIS_Y_MIN, &ymin, XRTN_AXIS_X_ANNO, &anno,
                 XRTN_FONT_AXIS, &font, XRTN_HEADER, &lines, XRTN_AXIS_X_VALUE_LABELS, &back,
                 XRTN_AXIS_X_TITLE, &title, 0);
    EXPECT_EQ(tick, 3600.0);
    EXPECT_EQ(ymin, -1.5);
    EXPECT_EQ(anno, 2);
    EXPECT_EQ(font, &hfont);
    ASSERT_NE(lines, nullptr);
    EXPECT_STREQ(lines[1], "Line two");
    EXPECT_EQ(lines[3], nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back[1].value, 7200.0);
    EXPECT_STREQ(back[1].text, "2");
    EXPECT_EQ(back[2].text, nullptr);
    EXPECT_STREQ(title, "Time of Day");
    // A chart that is gone takes nothing.
    EXPECT_EQ(XrtSetValues(reinterpret_cast<XrtChart>(&tick), XRTN_AXIS_X_TICK, 1.0, 0), 0);
}

TEST_F(ChartTest, SharedAndOwnXDataWithHoles) {
    XrtData* shared = make(XRT_DATA_SHARED_X, 2, 4);
    const double x[] = {0, 1, 2, 3}, y0[] = {5, XRT_HOLE, 7, 8}, y1[] = {1, 2, 3, 4, 99};
    XrtDataSetXData(shared, 0, x, 4, 0);
    XrtDataSetYData(shared, 0, y0, 4, 0);
    XrtDataSetYData(shared, 1, y1, 5, 0);   // the fifth value is beyond the points
    XrtDataSetXElement(shared, 1, 3, 3.5);  // shared x: series 1 writes the one x array
    EXPECT_EQ(chart_data_x(shared, 1, 3), 3.5);
    EXPECT_EQ(chart_data_x(shared, 0, 3), 3.5);
    EXPECT_EQ(chart_data_y(shared, 1, 3), 4.0);
    EXPECT_EQ(chart_data_y(shared, 0, 1), XRT_HOLE);
    EXPECT_EQ(chart_data_y(shared, 2, 0), XRT_HOLE);  // no series 2

    XrtData* own = make(XRT_DATA_OWN_X, 2, 2);
    XrtDataSetXElement(own, 0, 1, 10);
    XrtDataSetXElement(own, 1, 1, 20);
    EXPECT_EQ(chart_data_x(own, 0, 1), 10.0);
    EXPECT_EQ(chart_data_x(own, 1, 1), 20.0);
    EXPECT_EQ(XrtDataSetXElement(own, 0, 2, 1.0), 0);

    XrtSetValues(chart, XRTN_DATA, shared, 0);
    ChartAxis y = chart_axis(chart, 1);
    EXPECT_TRUE(y.has_data);
    EXPECT_LE(y.min, 1.0);
    EXPECT_GE(y.max, 8.0);
    EXPECT_LT(y.max, 99.0);  // holes and values beyond the points do not count
}

TEST_F(ChartTest, DestroyedDataLeaveEveryChart) {
    XrtChart second = XrtCreate();
    XrtData* d = XrtDataCreate(XRT_DATA_SHARED_X, 1, 2);
    XrtSetValues(chart, XRTN_DATA, d, 0);
    XrtSetValues(second, XRTN_DATA2, d, 0);
    XrtDataDestroy(d);
    EXPECT_EQ(chart_data(chart, 0), nullptr);
    EXPECT_EQ(chart_data(second, 1), nullptr);
    ChartAxis a = chart_axis(chart, 1);
    EXPECT_FALSE(a.has_data);
    XrtDestroy(second);
    XrtDestroy(second);  // a second end is harmless
}

TEST_F(ChartTest, AxisRangesFollowFixedEndsAndSteps) {
    XrtData* d = make(XRT_DATA_SHARED_X, 1, 3);
    const double x[] = {0, 43200, 90000}, y[] = {0.2, 0.5, 0.9};
    XrtDataSetXData(d, 0, x, 3, 0);
    XrtDataSetYData(d, 0, y, 3, 0);
    XrtSetValues(chart, XRTN_DATA, d, XRTN_AXIS_X_TICK, 3600.0, XRTN_AXIS_X_NUM, 7200.0, XRTN_AXIS_Y_MAX, 1.0,
                 XRTN_AXIS_Y_MIN, 0.0, XRTN_AXIS_Y_TICK, 0.2, 0);
    ChartAxis xa = chart_axis(chart, 0), ya = chart_axis(chart, 1);
    EXPECT_EQ(xa.min, 0.0);
    EXPECT_EQ(xa.max, 93600.0);  // next label step past the last x
    EXPECT_EQ(xa.tick, 7200.0);
    EXPECT_EQ(ya.min, 0.0);
    EXPECT_EQ(ya.max, 1.0);
    EXPECT_DOUBLE_EQ(ya.tick, 0.2);
    // Reading an unset end gives the range the chart chose.
    double xmax = 0;
    XrtGetValues(chart, XRTN_AXIS_X_MAX, &xmax, 0);
    EXPECT_EQ(xmax, 93600.0);
}

TEST_F(ChartTest, LogarithmicXAxisSpansTheDecadesOfItsPositiveValues) {
    XrtData* d = make(XRT_DATA_SHARED_X, 1, 4);
    const double x[] = {0, 0.03, 2.5, 400}, y[] = {0.1, 0.2, XRT_HOLE, 0.9};
    XrtDataSetXData(d, 0, x, 4, 0);
    XrtDataSetYData(d, 0, y, 4, 0);
    XrtSetValues(chart, XRTN_DATA, d, XRTN_AXIS_X_LOG, 1, 0);
    ChartAxis a = chart_axis(chart, 0);
    EXPECT_EQ(a.log, 1);
    EXPECT_EQ(a.min, -2.0);  // 0.01: the decade below 0.03; 0 has no place on the axis
    EXPECT_EQ(a.max, 3.0);   // 1000
    EXPECT_EQ(a.tick, 1.0);
    XrtSetValues(chart, XRTN_AXIS_X_LOG, 0, 0);
    EXPECT_EQ(chart_axis(chart, 0).log, 0);
}

TEST_F(ChartTest, SecondSetHasItsOwnAxis) {
    XrtData* flows = make(XRT_DATA_SHARED_X, 1, 2);
    XrtData* dp = make(XRT_DATA_SHARED_X, 1, 2);
    const double x[] = {0, 10}, f[] = {0.01, 0.02}, p[] = {-40, 60};
    XrtDataSetXData(flows, 0, x, 2, 0);
    XrtDataSetXData(dp, 0, x, 2, 0);
    XrtDataSetYData(flows, 0, f, 2, 0);
    XrtDataSetYData(dp, 0, p, 2, 0);
    XrtSetValues(chart, XRTN_DATA, flows, XRTN_DATA2, dp, XRTN_AXIS_Y2_TITLE, "dP [Pa]", 0);
    ChartAxis y = chart_axis(chart, 1), y2 = chart_axis(chart, 2);
    EXPECT_LT(y.max, 1.0);
    EXPECT_LE(y2.min, -40.0);
    EXPECT_GE(y2.max, 60.0);
}

TEST_F(ChartTest, StylesByIndexAndArrays) {
    XrtData* d = make(XRT_DATA_SHARED_X, 3, 1);
    XrtSetValues(chart, XRTN_DATA, d, 0);
    XrtDataStyle s = *XrtGetNthDataStyle(chart, 0);
    s.lpat = XRT_LPAT_NONE;
    s.point = 10;
    XrtSetNthDataStyle(chart, 2, &s);
    EXPECT_EQ(chart_style(chart, 0, 2).point, 10);
    // The array of the set has one style per series; a copy edited and set back changes them.
    XrtDataStyle** styles = nullptr;
    XrtGetValues(chart, XRTN_STYLES, &styles, 0);
    ASSERT_NE(styles, nullptr);
    int n = 0;
    while (styles[n]) n++;
    EXPECT_EQ(n, 3);
    XrtDataStyle** copy = XrtDupDataStyles(styles);
    for (int i = 0; copy[i]; i++) copy[i]->point = 1, copy[i]->width = 3;
    XrtSetValues(chart, XRTN_STYLES, copy, 0);
    XrtFreeDataStyles(copy);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(chart_style(chart, 0, i).point, 1);
        EXPECT_EQ(chart_style(chart, 0, i).width, 3);
    }
    EXPECT_EQ(chart_style(chart, 0, 2).lpat, XRT_LPAT_NONE);
    EXPECT_EQ(XrtGetNthDataStyle(chart, -1), nullptr);
}

}  // namespace
