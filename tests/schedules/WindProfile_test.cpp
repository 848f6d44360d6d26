// Wind pressure profiles: defaults, the row refresh, the spline and trigonometric fits, the
// linear solve, evaluation of Cp and what the dialog's OK stores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "TestSupport.h"
#include "elements/FlowElement.h"
#include "model/ModelList.h"
#include "schedules/WindProfile.h"

namespace {

std::function<int(WindProfile*)> profile_dialog;

struct WindProfileTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    void SetUp() override {
        wind_profiles_reset();
        library_mode = 0;
        wind_profile_dialog_hook = [](void*, WindProfile* p, WindProfile**) {
            return profile_dialog ? profile_dialog(p) : 0;
        };
    }
    void TearDown() override {
        profile_dialog = nullptr;
        wind_profiles_reset();
        library_mode = 0;
        if (library_pool) library_pool = pool_free(library_pool, "mblock");
        project_pool_release();
    }
};

// Fills a profile's first rows as the dialog would and refreshes them.
void profile_rows(WindProfile* p, std::initializer_list<std::pair<float, float>> rows) {
    wind_profile_defaults(p);
    int i = 0;
    for (auto& r : rows) {
        p->angle[i] = r.first;
        p->cp[i] = r.second;
        i++;
    }
    int16_t count = 0;
    ASSERT_EQ(wind_profile_points_update(p, &count), 1);
    p->count = count;
}

TEST_F(WindProfileTest, DefaultsAndRowRefreshOfANewProfile) {
    WindProfile p;
    wind_profile_defaults(&p);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.fit, WIND_FIT_LINEAR);
    EXPECT_FLOAT_EQ(p.angle[0], 0.0f);
    EXPECT_FLOAT_EQ(p.cp[0], 1.0f);
    for (int i = 1; i < 17; i++) {
        EXPECT_FLOAT_EQ(p.angle[i], 360.0f);
        EXPECT_FLOAT_EQ(p.cp[i], 0.0f);
    }
    int16_t count = 0;
    EXPECT_EQ(wind_profile_points_update(&p, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_FLOAT_EQ(p.cp[1], 1.0f);
    EXPECT_FLOAT_EQ(p.cp[2], 0.0f);
}

TEST_F(WindProfileTest, RowRefreshSortsCountsAndClosesTheProfile) {
    WindProfile p;
    wind_profile_defaults(&p);
    p.cp[1] = 0.7f;  // row 2 at 360 carries a stale Cp
    p.angle[2] = 90.0f;
    p.cp[2] = -0.5f;
    int16_t count = 0;
    ASSERT_EQ(wind_profile_points_update(&p, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_FLOAT_EQ(p.angle[1], 90.0f);
    EXPECT_FLOAT_EQ(p.cp[1], -0.5f);
    EXPECT_FLOAT_EQ(p.angle[2], 360.0f);
    EXPECT_FLOAT_EQ(p.cp[2], 1.0f);  // closing point takes the first Cp
    EXPECT_FLOAT_EQ(p.cp[3], 0.0f);

    // All sixteen rows below 360: a 17th point closes the profile.
    wind_profile_defaults(&p);
    for (int i = 0; i < 16; i++) {
        p.angle[i] = (float)(300 - 20 * i);
        p.cp[i] = (float)i / 10.0f;
    }
    ASSERT_EQ(wind_profile_points_update(&p, &count), 1);
    EXPECT_EQ(count, 17);
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(p.angle[i], (float)(20 * i));
    EXPECT_FLOAT_EQ(p.cp[0], 1.5f);
    EXPECT_FLOAT_EQ(p.angle[16], 360.0f);
    EXPECT_FLOAT_EQ(p.cp[16], 1.5f);
}

TEST_F(WindProfileTest, RowRefreshRequiresOneDegreeSpacing) {
    struct Case {
        float a, b;
        int ok;
    };
    const Case cases[] = {{45, 45, 0}, {45, 46, 1}, {0, 0.5f, 0}, {359.5f, 300, 0}};
    for (const Case& c : cases) {
        error_report(ERR_COUNT_RESET, "", 0, "");
        WindProfile p;
        wind_profile_defaults(&p);
        p.angle[1] = c.a;
        p.angle[2] = c.b;
        int16_t count = 0;
        EXPECT_EQ(wind_profile_points_update(&p, &count), c.ok) << c.a << " " << c.b;
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), c.ok ? 0 : 1);
    }
    EXPECT_NE(log.text().find("Insufficient spacing between points"), std::string::npos);
}

TEST_F(WindProfileTest, SplineOfThreePointsUsesTheLaterAssignments) {
    // x = 0, 100, 360; d1 = 100, d2 = 260; the 2 by 2 system is
    // [[2(d1+d2), d1], [d2, 2(d1+d2)]] M = [6(s1-s2), 6(s2-s1)].
    const float x[3] = {0, 100, 360};
    const float y[3] = {1.0f, 0.2f, 1.0f};
    SplineRowF rows[3];
    SplineRowF* r[3] = {&rows[0], &rows[1], &rows[2]};
    std::memset(rows, 0, sizeof rows);
    ASSERT_EQ(wind_profile_spline_fit(3, x, y, r), 1);
    double d1 = 100, d2 = 260, s1 = (0.2 - 1.0) / d1, s2 = (1.0 - 0.2) / d2;
    double a11 = 2 * (d1 + d2), a12 = d1, a21 = d2, a22 = 2 * (d1 + d2);
    double b1 = 6 * (s1 - s2), b2 = 6 * (s2 - s1);
    double det = a11 * a22 - a12 * a21;
    double m0 = (b1 * a22 - a12 * b2) / det, m1 = (a11 * b2 - a21 * b1) / det;
    EXPECT_NEAR(rows[0].c, m0 / 2, 1e-7);
    EXPECT_NEAR(rows[1].c, m1 / 2, 1e-7);
    EXPECT_NEAR(rows[0].d, (m1 - m0) / (6 * d1), 1e-9);
    EXPECT_NEAR(rows[1].d, (m0 - m1) / (6 * d2), 1e-9);
    EXPECT_FLOAT_EQ(rows[0].x, 0.0f);
    EXPECT_FLOAT_EQ(rows[1].a, 0.2f);
    EXPECT_FLOAT_EQ(rows[2].x, 360.0f);
    EXPECT_FLOAT_EQ(rows[2].a, 1.0f);
}

TEST_F(WindProfileTest, SplineIsPeriodicAndPassesThroughThePoints) {
    WindProfile p;
    profile_rows(&p, {{0, 0.6f}, {45, 0.3f}, {90, -0.4f}, {180, -0.3f}, {270, -0.5f}});
    ASSERT_EQ(p.count, 6);
    p.fit = WIND_FIT_SPLINE;
    project_record_alloc(8, "test");
    wind_profile_fits_update(&p, p.count, &project_pool);
    ASSERT_EQ(p.fit, WIND_FIT_SPLINE);
    ASSERT_NE(p.spline, nullptr);
    for (int i = 0; i < p.count - 1; i++) EXPECT_NEAR(wind_profile_cp(&p, p.angle[i]), p.cp[i], 1e-5) << i;
    EXPECT_NEAR(wind_profile_cp(&p, 359.999f), 0.6f, 1e-3);
    // Slope and curvature meet across 360 / 0.
    const SplineRowF* last = p.spline[p.count - 2];
    double h = 360.0 - last->x;
    double slope_end = last->b + 2 * last->c * h + 3 * last->d * h * h;
    double curve_end = 2 * last->c + 6 * last->d * h;
    EXPECT_NEAR(slope_end, p.spline[0]->b, 1e-6);
    EXPECT_NEAR(curve_end, 2 * p.spline[0]->c, 1e-7);
}

TEST_F(WindProfileTest, SplineRefusals) {
    struct Case {
        int count;
        float y_last;
        const char* message;
    };
    const Case cases[] = {{2, 1.0f, "too few data points for spline"},
                          {3, 0.9f, " Wind pressure profile data is not periodic"}};
    const float x[3] = {0, 180, 360};
    for (const Case& c : cases) {
        error_report(ERR_COUNT_RESET, "", 0, "");
        float y[3] = {1.0f, 0.5f, c.y_last};
        if (c.count == 2) y[1] = c.y_last;
        SplineRowF rows[3] = {};
        SplineRowF* r[3] = {&rows[0], &rows[1], &rows[2]};
        EXPECT_EQ(wind_profile_spline_fit(c.count, x, y, r), 0);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
        EXPECT_NE(log.text().find(c.message), std::string::npos) << c.message;
        EXPECT_FLOAT_EQ(rows[0].b, 0.0f);
    }
}

TEST_F(WindProfileTest, LinearSolveWithoutPivoting) {
    // A = [[4, 1, 2], [1, 5, 0], [2, 0, 6]], x = [1, -2, 3].
    double** a = matrix_new<double>(1, 3, 1, 3, "t");
    double* b = static_cast<double*>(vector_alloc(0, 3, sizeof(double), "t"));
    double m[3][3] = {{4, 1, 2}, {1, 5, 0}, {2, 0, 6}};
    double x[3] = {1, -2, 3};
    for (int i = 0; i < 3; i++) {
        b[i + 1] = 0;
        for (int j = 0; j < 3; j++) {
            a[i + 1][j + 1] = m[i][j];
            b[i + 1] += m[i][j] * x[j];
        }
    }
    EXPECT_EQ(spline_system_solve(a, b, 3), 0);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(b[i + 1], x[i], 1e-12);

    // An exact zero pivot stops; a near zero one warns and goes on.
    a[1][1] = 0;
    a[1][2] = 1;
    a[2][1] = 1;
    a[2][2] = 1;
    EXPECT_EQ(spline_system_solve(a, b, 2), 1);
    EXPECT_NE(log.text().find("Zero on the diagonal, row 1"), std::string::npos);
    error_report(ERR_COUNT_RESET, "", 0, "");
    a[1][1] = 1e-8;
    a[1][2] = 0;
    a[2][1] = 0;
    a[2][2] = 2;
    b[1] = 1e-8;
    b[2] = 4;
    EXPECT_EQ(spline_system_solve(a, b, 2), 0);
    EXPECT_NEAR(b[1], 1.0, 1e-9);
    EXPECT_NEAR(b[2], 2.0, 1e-12);
    EXPECT_NE(log.text().find("Near zero on the diagonal, row 1"), std::string::npos);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);  // a WARNING is not counted
    matrix_free(reinterpret_cast<void**>(a), 1, 3, 1, 3, sizeof(double), "t");
    vector_free(b, 0, 3, sizeof(double), "t");
}

TEST_F(WindProfileTest, TrigonometricFitAndEvaluation) {
    const float angles[5] = {0, 90, 180, 270, 360};
    const float cp[5] = {0.7f, -0.4f, -0.3f, -0.6f, 0.7f};
    float k[4] = {9, 9, 9, 9};
    ASSERT_EQ(wind_profile_trig_fit(5, angles, cp, k), 1);
    EXPECT_FLOAT_EQ(k[0], 0.4f);
    EXPECT_FLOAT_EQ(k[1], 1.0f);
    EXPECT_FLOAT_EQ(k[2], -1.0f);
    EXPECT_FLOAT_EQ(k[3], 0.2f);
    for (int i = 0; i < 4; i++) EXPECT_NEAR(wind_profile_trig_eval(angles[i], k), cp[i], 1e-3) << angles[i];
    double c = std::cos(45 * 0.0174532925);
    double expected = 0.5 * (0.4 * std::sqrt(c) + 1.0 * std::pow(c, 0.75) + -1.0 * 0.25 + 0.2 * c);
    EXPECT_NEAR(wind_profile_trig_eval(45, k), expected, 1e-5);
    // Negative cosine: the 3/4 power keeps its sign.
    double c135 = std::cos(135 * 0.0174532925), s135 = std::sin(135 * 0.0174532925);
    double e135 =
        0.5 * (0.4 * std::sqrt(-c135) - 1.0 * std::pow(-c135, 0.75) - std::pow(s135, 4) + 0.2 * s135);
    EXPECT_NEAR(wind_profile_trig_eval(135, k), e135, 1e-5);

    // 91 in place of 90, or a missing 270: no fit, coefficients untouched.
    const float moved[5] = {0, 91, 180, 270, 360};
    const float four[4] = {0, 90, 180, 360};
    float keep[4] = {9, 9, 9, 9};
    EXPECT_EQ(wind_profile_trig_fit(5, moved, cp, keep), 0);
    EXPECT_EQ(wind_profile_trig_fit(4, four, cp, keep), 0);
    EXPECT_FLOAT_EQ(keep[0], 9);
    // Within 0.01 of the target counts.
    const float near[6] = {0.005f, 45, 89.995f, 180, 270.009f, 360};
    const float cp6[6] = {1, 2, 3, 4, 5, 1};
    EXPECT_EQ(wind_profile_trig_fit(6, near, cp6, keep), 1);
    EXPECT_FLOAT_EQ(keep[2], 3 + 5);
}

TEST_F(WindProfileTest, CpByFitAndAFirstPointAboveZero) {
    FatalGuard guard;
    WindProfile p;
    profile_rows(&p, {{0, 1.0f}, {90, 0.5f}});
    EXPECT_FLOAT_EQ(wind_profile_cp(&p, 45), 0.75f);
    EXPECT_FLOAT_EQ(wind_profile_cp(&p, 225), 0.75f);
    p.fit = WIND_FIT_ALL;  // "Show All" stored: evaluated linearly
    EXPECT_FLOAT_EQ(wind_profile_cp(&p, 45), 0.75f);

    // A first point at 20 degrees: below it the profile's first Cp, no FATAL.
    profile_rows(&p, {{20, 0.4f}, {180, -0.2f}});
    EXPECT_NO_THROW(EXPECT_FLOAT_EQ(wind_profile_cp(&p, 5), 0.4f));
    project_record_alloc(8, "test");
    WindProfile s;
    profile_rows(&s, {{30, 0.4f}, {120, -0.2f}, {240, 0.1f}});
    s.fit = WIND_FIT_SPLINE;
    wind_profile_fits_update(&s, s.count, &project_pool);
    ASSERT_EQ(s.fit, WIND_FIT_SPLINE);
    EXPECT_NO_THROW(EXPECT_FLOAT_EQ(wind_profile_cp(&s, 10), 0.4f));
    EXPECT_NEAR(wind_profile_cp(&s, 120), -0.2f, 1e-6);

    WindProfile t;
    profile_rows(&t, {{0, 0.7f}, {90, -0.4f}, {180, -0.3f}, {270, -0.6f}});
    t.fit = WIND_FIT_TRIG;
    wind_profile_fits_update(&t, t.count, &project_pool);
    EXPECT_NEAR(wind_profile_cp(&t, 180), -0.3f, 1e-3);
    EXPECT_NEAR(wind_profile_cp(&t, 45), wind_profile_trig_eval(45, t.trig), 1e-7);
}

TEST_F(WindProfileTest, DialogOkBuildsTheFitAndTakesTheDialogCount) {
    project_record_alloc(8, "test");
    WindProfile p;
    wind_profile_defaults(&p);
    // A spline chosen with only two points fails and falls back to linear.
    profile_dialog = [](WindProfile* w) {
        w->fit = WIND_FIT_SPLINE;
        return 1;
    };
    EXPECT_EQ(wind_profile_dialog_run(nullptr, &p, &wind_profile_list, &project_pool), 1);
    EXPECT_EQ(p.fit, WIND_FIT_LINEAR);

    // Three points with spline: a new table of three rows.
    profile_dialog = [](WindProfile* w) {
        w->angle[1] = 120;
        w->cp[1] = 0.3f;
        w->fit = WIND_FIT_SPLINE;
        EXPECT_EQ(wind_profile_points_update(w, &wind_profile_dialog_count), 1);
        return 1;
    };
    wind_profile_dialog_run(nullptr, &p, &wind_profile_list, &project_pool);
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.fit, WIND_FIT_SPLINE);
    ASSERT_NE(p.spline, nullptr);
    SplineRowF** table = p.spline;
    EXPECT_FLOAT_EQ(table[2]->x, 360.0f);

    // Same count: the table is fitted again in place.
    profile_dialog = [](WindProfile* w) {
        w->cp[1] = -0.3f;
        return 1;
    };
    wind_profile_dialog_run(nullptr, &p, &wind_profile_list, &project_pool);
    EXPECT_EQ(p.spline, table);
    EXPECT_FLOAT_EQ(p.spline[1]->a, -0.3f);

    // Trigonometric: the coefficient block is made once; a failed fit leaves it at 0.
    profile_dialog = [](WindProfile* w) {
        w->fit = WIND_FIT_TRIG;
        return 1;
    };
    wind_profile_dialog_run(nullptr, &p, &wind_profile_list, &project_pool);
    ASSERT_NE(p.trig, nullptr);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(p.trig[i], 0.0f);

    // Cancel changes nothing.
    WindProfile before = p;
    profile_dialog = [](WindProfile* w) {
        w->fit = WIND_FIT_LINEAR;
        wind_profile_dialog_count = 7;
        return 0;
    };
    EXPECT_EQ(wind_profile_dialog_run(nullptr, &p, &wind_profile_list, &project_pool), 0);
    EXPECT_EQ(p.count, before.count);
}

TEST_F(WindProfileTest, NewAndEditUseTheListOfTheSide) {
    EXPECT_EQ(wind_profile_new(nullptr), nullptr);
    EXPECT_EQ(wind_profile_list, nullptr);
    profile_dialog = [](WindProfile* w) {
        std::strcpy(w->name, "roof");
        EXPECT_EQ(wind_profile_points_update(w, &wind_profile_dialog_count), 1);
        return 1;
    };
    WindProfile* roof = wind_profile_new(nullptr);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(wind_profile_list, roof);
    EXPECT_EQ(roof->count, 2);
    EXPECT_FLOAT_EQ(roof->cp[1], 1.0f);

    profile_dialog = [](WindProfile* w) {
        std::strcpy(w->name, "wall");
        return 1;
    };
    EXPECT_NE(wind_profile_edit(nullptr, roof), 0);
    EXPECT_EQ(wind_profile_list, roof);
    EXPECT_STREQ(roof->name, "wall");
    profile_dialog = [](WindProfile* w) {
        std::strcpy(w->name, "changed");
        return 0;
    };
    EXPECT_EQ(wind_profile_edit(nullptr, roof), 0);
    EXPECT_STREQ(roof->name, "wall");

    library_mode = 1;
    profile_dialog = [](WindProfile* w) {
        std::strcpy(w->name, "lib");
        return 1;
    };
    WindProfile* lib = wind_profile_new(nullptr);
    library_mode = 0;
    EXPECT_EQ(wind_profile_lib_list, lib);
    EXPECT_EQ(wind_profile_list, roof);
    EXPECT_EQ(roof->next, nullptr);
}

}  // namespace
