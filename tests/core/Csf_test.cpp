// Spline fit, evaluation and the shape check of element curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Csf.h"
#include "core/Heap.h"

namespace {

// Points stored as callers store them: rows of a zeroed matrix with one spare row.
struct Curve {
    int n;
    double** rows;
    std::vector<SplinePoint*> pts;
    explicit Curve(const std::vector<std::vector<double>>& xy) : n((int)xy.size()) {
        rows = matrix_new<double>(0, n, 0, 4, "test curve");
        for (int i = 0; i <= n; i++) pts.push_back(reinterpret_cast<SplinePoint*>(rows[i]));
        for (int i = 0; i < n; i++)
            for (size_t k = 0; k < xy[i].size(); k++) rows[i][k] = xy[i][k];
    }
    ~Curve() { matrix_free(reinterpret_cast<void**>(rows), 0, n, 0, 4, sizeof(double), "test curve"); }
    SplinePoint** p() { return pts.data(); }
    SplinePoint& operator[](int i) { return *pts[i]; }
};

double cubic_at(const SplinePoint& s, double x) {
    const double t = x - s.x;
    return s.a + t * (s.b + t * (s.c + t * s.d));
}

}  // namespace

TEST(SplineFit, ParabolaPointsGiveStraightEndsAndSlopesOfTheSecants) {
    ReporterReset reset;
    Curve c({{0, 0}, {1, 1}, {2, 4}, {3, 9}});
    ASSERT_EQ(spline_fit(4, c.p()), 0);
    // First segment y = x, middle y = 1 + t + 2 t^2 (slope 1 to 5), last y = 4 + 5 t.
    const double expect[3][3] = {{1, 0, 0}, {1, 2, 0}, {5, 0, 0}};
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(c[i].b, expect[i][0], 1e-12) << "point " << i;
        EXPECT_NEAR(c[i].c, expect[i][1], 1e-12) << "point " << i;
        EXPECT_NEAR(c[i].d, expect[i][2], 1e-12) << "point " << i;
    }
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
}

TEST(SplineFit, ZigZagInteriorSlopeFromTheContinuityRow) {
    // y 0,1,0,1,0 at unit spacing: m1 = 1, m3 = -1 and the row 1 + 4 m2 - 1 = 0 gives m2 = 0.
    Curve c({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
    ASSERT_EQ(spline_fit(5, c.p()), 0);
    const double expect[4][3] = {{1, 0, 0}, {1, -5, 3}, {0, 4, -3}, {-1, 0, 0}};
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(c[i].b, expect[i][0], 1e-12) << "point " << i;
        EXPECT_NEAR(c[i].c, expect[i][1], 1e-12) << "point " << i;
        EXPECT_NEAR(c[i].d, expect[i][2], 1e-12) << "point " << i;
    }
}

TEST(SplineFit, UnevenSpacingInterpolatesWithContinuousSlopeAndInnerCurvature) {
    // Uneven widths catch a swap of the neighbouring widths in the interior rows.
    Curve c({{-1, 2}, {0.5, 0.3}, {1, 1.7}, {3.5, 0.2}, {4, 4}, {7, 5}, {7.2, 1}});
    const int n = 7;
    ASSERT_EQ(spline_fit(n, c.p()), 0);
    for (int i = 0; i + 1 < n; i++) EXPECT_NEAR(cubic_at(c[i], c[i + 1].x), c[i + 1].a, 1e-9) << i;
    for (int j = 1; j + 1 < n; j++) {
        const double h = c[j].x - c[j - 1].x;
        const SplinePoint& s = c[j - 1];
        const double slope_left = s.b + h * (2 * s.c + 3 * s.d * h);
        EXPECT_NEAR(slope_left, c[j].b, 1e-9) << "slope at point " << j;
        // Curvature is continuous where the interior rows hold: points 2..N-3.
        if (j >= 2 && j <= n - 3) {
            EXPECT_NEAR(2 * s.c + 6 * s.d * h, 2 * c[j].c, 1e-9) << "curvature at " << j;
        }
    }
    EXPECT_NEAR(c[0].b, (0.3 - 2) / 1.5, 1e-12);
    EXPECT_NEAR(c[n - 2].b, (1 - 5) / 0.2, 1e-12);
    EXPECT_EQ(c[0].c, 0.0);
    EXPECT_EQ(c[n - 2].d, 0.0);
}

TEST(SplineFit, BadPointsAreRefusedWithTheirMessageAndLeaveTheCoefficients) {
    struct Case {
        std::vector<double> x;
        const char* message;
    };
    const Case cases[] = {
        {{0, 1, 1, 2}, " Multiple data points  at x =    1\n"},
        {{0, 2, 1, 3}, " Data points out of order at x =    1\n"},
        {{0, 0.5, 3, 0.25, 4}, " Data points out of order at x = 0.25\n"},
        {{0, 1, 2, 123456.789}, ""},  // accepted
        {{-2, -1.5, -1.5, 0}, " Multiple data points  at x = -1.5\n"},
    };
    for (const Case& k : cases) {
        ReporterReset reset;
        LogCapture log;
        std::vector<std::vector<double>> pts;
        for (double x : k.x) pts.push_back({x, x * x, 7, 7, 7});
        Curve c(pts);
        const bool bad = *k.message != 0;
        EXPECT_EQ(spline_fit(c.n, c.p()), bad ? 1 : 0) << k.message;
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), bad ? 1 : 0);
        if (bad) {
            EXPECT_NE(log.text().find(k.message), std::string::npos) << log.text();
            for (int i = 0; i < c.n; i++) EXPECT_TRUE(c[i].b == 7 && c[i].c == 7 && c[i].d == 7) << i;
        }
    }
}

TEST(SplineFit, FewerThanFourPointsAreRefused) {
    for (int n : {0, 1, 2, 3}) {
        ReporterReset reset;
        LogCapture log;
        Curve c({{0, 0, 7, 7, 7}, {1, 1, 7, 7, 7}, {2, 0, 7, 7, 7}});
        EXPECT_EQ(spline_fit(n, c.p()), 1);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
        EXPECT_NE(log.text().find(" Too few data points for a spline fit: " + std::to_string(n) + "\n"),
                  std::string::npos)
            << log.text();
        EXPECT_EQ(c[0].b, 7.0);
    }
}

// A curve of fewer than four points, or of points out of order, is straight lines between its
// points in their order, quietly, and reads back both ways; with `report` points out of order
// are fitted and refused with the fit's message. A falling piece is inverted as well, and a
// value beyond the points' values along the nearer end piece.
TEST(SplineCurve, StraightLinesWhereNoSplineFitsAndTheInverseOfEachPiece) {
    ReporterReset reset;
    LogCapture log;
    struct Case {
        std::vector<double> x, y;
        double at, value, slope;
    };
    const Case cases[] = {
        {{0, 1, 3}, {0, 2, 3}, 2, 2.5, 0.5},
        {{0, 1, 3}, {0, 2, 3}, -1, -2, 2},      // along the first piece
        {{0, 1, 3}, {0, 2, 3}, 5, 4, 0.5},      // along the last
        {{0, 2, 1, 3}, {0, 4, 2, 6}, 1.5, 3, 2},  // out of order: the piece 0..2 reaches 1.5 first
        {{0, 1, 2}, {3, 2, 0}, 1.5, 1, -2},  // a falling piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        SplineCurve curve(c.x.data(), c.y.data(), (int)c.x.size());
        EXPECT_FALSE(curve.fitted());
        double slope = 0;
        EXPECT_NEAR(curve.value(c.at, &slope), c.value, 1e-12);
        EXPECT_NEAR(slope, c.slope, 1e-12);
        EXPECT_NEAR(curve.inverse(c.value, &slope), c.at, 1e-12);
        EXPECT_NEAR(slope, c.slope, 1e-12);
    }
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
    const double x[] = {0, 2, 1, 3}, y[] = {0, 4, 2, 6};
    SplineCurve reported(x, y, 4, true);
    EXPECT_FALSE(reported.fitted());
    EXPECT_NE(log.text().find(" Data points out of order at x =    1\n"), std::string::npos) << log.text();
    // The spline (0, 0), (1, 1), (2, 4), (3, 9) read back on its curved piece, 1 + t + 2 t^2.
    const double px[] = {0, 1, 2, 3}, py[] = {0, 1, 4, 9};
    SplineCurve square(px, py, 4);
    ASSERT_TRUE(square.fitted());
    double slope;
    EXPECT_NEAR(square.inverse(2.0, &slope), 1.5, 1e-14);
    EXPECT_NEAR(slope, 3.0, 1e-12);
    EXPECT_NEAR(square.inverse(1.375, &slope), 1.25, 1e-14);
}

TEST(SplineEval, FollowsTheSegmentsAndExtendsTheEndLines) {
    Curve c({{0, 0}, {1, 1}, {2, 4}, {3, 9}});
    ASSERT_EQ(spline_fit(4, c.p()), 0);
    struct Case {
        double x;
        int hint_in;
        double y, slope, curvature;
        int hint_out;
    };
    const Case cases[] = {
        {-1.0, 2, -1.0, 1, 0, 0},                          // below the first point: the line y = x
        {0.5, 0, 0.5, 1, 0, 0},   {1.0, 0, 1.0, 1, 4, 1},  // a point starts its own segment
        {1.5, 99, 2.0, 3, 4, 1},                           // stale hint beyond the last segment
        {1.5, -4, 2.0, 3, 4, 1},  {2.5, 1, 6.5, 5, 0, 2},
        {3.0, 0, 9.0, 5, 0, 2},    // the last point is on the last segment
        {10.0, 0, 44.0, 5, 0, 2},  // beyond: the line y = 4 + 5 (x - 2)
    };
    for (const Case& k : cases) {
        int hint = k.hint_in;
        double slope = -1, curv = -1;
        EXPECT_NEAR(spline_eval(k.x, 4, c.p(), &hint, &slope, &curv), k.y, 1e-12) << k.x;
        EXPECT_NEAR(slope, k.slope, 1e-12) << k.x;
        EXPECT_NEAR(curv, k.curvature, 1e-12) << k.x;
        EXPECT_EQ(hint, k.hint_out) << k.x;
    }
}

TEST(SplineEval, CurvatureOnlyWithTheSlope) {
    Curve c({{0, 0}, {1, 1}, {2, 4}, {3, 9}});
    ASSERT_EQ(spline_fit(4, c.p()), 0);
    int hint = 0;
    double curv = -1;
    EXPECT_NEAR(spline_eval(1.5, 4, c.p(), &hint, nullptr, &curv), 2.0, 1e-12);
    EXPECT_EQ(curv, -1.0);
}

namespace {

struct CheckCase {
    const char* what;
    std::vector<std::vector<double>> pts;  // x, a, b, c, d
    int type;
    std::vector<const char*> messages;   // per segment, nullptr when it passes
    std::vector<std::string> log_lines;  // must appear in the log
};

}  // namespace

TEST(CSFchk, MarksEachFailingSegmentWithItsLastMessage) {
    const CheckCase cases[] = {
        {"rising parabola fit",
         {{0, 0, 1, 0, 0}, {1, 1, 1, 2, 0}, {2, 4, 5, 0, 0}, {3, 9}},
         CSF_RISING,
         {nullptr, nullptr, nullptr},
         {"CSFchk: rising parabola fit\n"}},
        {"cubic with two zero slopes inside",  // y' = 1 - 6t + 3t^2, roots 1 -+ sqrt(6)/3
         {{0, 0, 1, -3, 1}, {2, -2, 1, 0, 0}, {3, -1, 1, 0, 0}, {4, 0}},
         CSF_RISING,
         {"y' = 0", nullptr, nullptr},
         {"     y' = 0 at x = 0.183503, segment 0\n", "     y' = 0 at x = 1.8165, segment 0\n"}},
        {"cubic starting flat",  // y' = 2t + 3t^2: roots -2/3 and 0, the second at the segment's start
         {{0, 0, 0, 1, 1}, {1, 2, 8, 0, 0}, {2, 10, 8, 0, 0}, {3, 18}},
         CSF_RISING,
         {"y' = 0", nullptr, nullptr},
         {"     y' <= 0 at x = 0, segment 0\n", "     y' = 0 at x = 0, segment 0\n"}},
        {"falling straight",
         {{0, 1, 1, 0, 0}, {1, 2, -1, 0, 0}, {2, 1, 1, 0, 0}, {3, 2}},
         CSF_RISING,
         {nullptr, "y' <= 0", nullptr},
         {"     y' <= 0 at x = 1, segment 1\n"}},
        {"flat first segment",
         {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {2, 1, 2, 0, 0}, {3, 3}},
         CSF_RISING,
         {"y' = 0", "y' <= 0", nullptr},
         {"     y' = 0 at x = 0, segment 0\n", "     y' <= 0 at x = 1, segment 1\n"}},
        {"quadratic vertex above 1",  // vertex t = 0.5, y = 0.8 + 0.5 - 0.25
         {{0, 0.8, 0, 0, 0}, {1, 0.8, 1, -1, 0}, {2, 0.8, 0, 0, 0}, {3, 0.8}},
         CSF_FRACTION,
         {nullptr, "y > 1", nullptr},
         {"    y' = 0 at x =   1.5000e+00, y =   1.0500e+00\n", "     y > 1 at x = 1.5, segment 1\n"}},
        {"rising straight in a falling curve",
         {{0, 0.2, 0, 0, 0}, {1, 0.2, 0.1, 0, 0}, {2, 0.3, 0, 0, 0}, {3, 0.3}},
         CSF_FRACTION_FALLING,
         {nullptr, "y' > 0", nullptr},
         {"     y' > 0 at x = 1, segment 1\n"}},
        {"cubic minimum below 0",  // y = 0.1 - t + t^2 + 0.1 t^3, y' = 0 at t = (sqrt(1.3) - 1) / 0.3
         {{0, 0.1, 0, 0, 0}, {1, 0.1, -1, 1, 0.1}, {2, 0.2, 0, 0, 0}, {3, 0.2}},
         CSF_FRACTION,
         {nullptr, "y < 0", nullptr},
         {"    y' = 0 at x =   1.4673e+00, y =  -1.3873e-01\n", "     y < 0 at x = 1.46725, segment 1\n"}},
        {"negative constant start",
         {{0, -0.1, 0, 0, 0}, {1, -0.1, 0, 0, 0}, {2, -0.1, 0, 0, 0}, {3, -0.1}},
         CSF_FRACTION,
         {"y < 0", "y < 0", "y < 0"},
         {"     y < 0 at x = 0, segment 0\n", "     y < 0 at x = 3, segment 2\n"}},
        {"last segment leaves the range",
         {{0, 0.5, 0, 0, 0}, {1, 0.5, 0, 3, -2}, {2, 0.8, 0, 0, 0}, {3, 0.9, 0.2, 0, 0}, {4, 1.1}},
         CSF_FRACTION,
         {nullptr, nullptr, nullptr, "y' != 0"},
         {"     y > 1 at x = 4, segment 3\n", "     y' != 0 at x = 4, segment 3\n"}},
        {"falling first segment",
         {{0, 1, -0.5, 0, 0}, {1, 0.5, 0, 0, 0}, {2, 0.5, 0, 0, 0}, {3, 0.5}},
         CSF_FRACTION_FALLING,
         {"y' != 0", nullptr, nullptr},
         {"     y' != 0 at x = 0, segment 0\n"}},
        {"sloped first segment",
         {{0, 0, 0.5, 0, 0}, {1, 0.5, 0, 0, 0}, {2, 0.5, 0, 0, 0}, {3, 0.5}},
         CSF_FRACTION_FALLING,
         {"y' != 0", nullptr, nullptr},
         {"     y' != 0 at x = 0, segment 0\n"}},
    };
    for (const CheckCase& k : cases) {
        LogCapture log;
        Curve c(k.pts);
        const int segs = c.n - 1;
        std::vector<int> flags(segs, 1);
        std::vector<const char*> messages(segs, "stale");
        bool any = false;
        for (const char* m : k.messages) any = any || m;

        EXPECT_EQ(CSFchk(k.what, c.n, c.p(), k.type, flags.data(), messages.data()), any ? 1 : 0) << k.what;
        for (int i = 0; i < segs; i++) {
            EXPECT_EQ(flags[i], k.messages[i] ? 1 : 0) << k.what << " segment " << i;
            if (k.messages[i])
                EXPECT_STREQ(messages[i], k.messages[i]) << k.what << " segment " << i;
            else
                EXPECT_EQ(messages[i], nullptr) << k.what << " segment " << i;
        }
        const std::string text = log.text();
        for (const std::string& line : k.log_lines)
            EXPECT_NE(text.find(line), std::string::npos) << k.what << "\n" << text;
        // The same verdict without the marking arrays.
        EXPECT_EQ(CSFchk(k.what, c.n, c.p(), k.type, nullptr, nullptr), any ? 1 : 0) << k.what;
    }
}

TEST(CSFchk, FittedFractionCurvesNeedFlatEnds) {
    struct Case {
        std::vector<std::vector<double>> pts;
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {2, 1}, {3, 1}}, {nullptr, nullptr, nullptr}},
        {{{0, 0}, {1, 0.5}, {2, 0.9}, {3, 1}}, {"y' != 0", nullptr, "y' != 0"}},
        {{{0, 1}, {1, 1}, {2, 0.6}, {3, 0.5}}, {nullptr, nullptr, "y' != 0"}},
    };
    for (const Case& k : cases) {
        LogCapture log;
        Curve c(k.pts);
        ASSERT_EQ(spline_fit(c.n, c.p()), 0);
        std::vector<int> flags(c.n - 1);
        std::vector<const char*> messages(c.n - 1);
        CSFchk("filter", c.n, c.p(), CSF_FRACTION, flags.data(), messages.data());
        for (int i = 0; i < c.n - 1; i++) {
            if (k.messages[i])
                EXPECT_STREQ(messages[i], k.messages[i]) << i;
            else
                EXPECT_EQ(messages[i], nullptr) << i;
        }
    }
}

TEST(CSFchk, SegmentReportLogsAndReplacesTheMessage) {
    LogCapture log;
    int flags[3] = {0, 0, 0};
    const char* messages[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(csf_segment_report("y < 0", 2.5, 1, flags, messages), 1);
    EXPECT_EQ(csf_segment_report("y' > 0", 2.75, 1, flags, messages), 1);
    EXPECT_EQ(csf_segment_report("y > 1", 1e-9, 2, nullptr, nullptr), 1);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 1);
    EXPECT_STREQ(messages[1], "y' > 0");
    EXPECT_EQ(flags[2], 0);
    EXPECT_EQ(log.text(),
              "     y < 0 at x = 2.5, segment 1\n     y' > 0 at x = 2.75, segment 1\n"
              "     y > 1 at x = 1e-09, segment 2\n");
}
