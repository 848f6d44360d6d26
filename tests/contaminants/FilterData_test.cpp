// The model data of filter elements as the data dialogs edit them: the filtered species' order,
// the curve checks (too few points for the spline, curves leaving 0..1 or rising with loading,
// flat ends), the chart samples, the records made from the working copies, the curve values
// the solver reads, and the super filter's part checks.
#include "contaminants/FilterData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "elements/FlowElement.h"
#include "model/ModelList.h"

namespace {

struct FilterDataTest : ::testing::Test {
    ReporterReset reporter;
    FatalGuard fatal;
    LogCapture log;
    Species a{}, b{}, c{};
    void SetUp() override {
        std::strcpy(a.name, "A");
        std::strcpy(b.name, "B");
        std::strcpy(c.name, "C");
    }
    void TearDown() override { project_pool_release(); }
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
    std::string logged() { return log.text(); }
};

TEST_F(FilterDataTest, FilteredSpeciesStandInDescendingNameOrder) {
    FilterEfficiencyWork w;
    EXPECT_EQ(filtered_species_insert(&w, &b, 0.2f), 0);
    EXPECT_EQ(filtered_species_insert(&w, &a, 0.1f), 1);
    EXPECT_EQ(filtered_species_insert(&w, &c, 0.3f), 0);
    ASSERT_EQ(w.entries.size(), 3u);
    EXPECT_EQ(w.entries[0].species, &c);
    EXPECT_EQ(w.entries[1].species, &b);
    EXPECT_EQ(w.entries[2].species, &a);
    EXPECT_EQ(filtered_species_find(w, &b), 1);
    filtered_species_remove(&w, 1);
    EXPECT_EQ(filtered_species_find(w, &b), -1);
    FilterEfficiencyTable* t = filter_efficiency_store(w, element_pool_select());
    ASSERT_EQ(t->count, 2);
    EXPECT_EQ(t->species[0], &c);
    EXPECT_FLOAT_EQ(t->efficiency[1], 0.1f);
    EXPECT_EQ(filter_efficiency_work(t).entries.size(), 2u);
}

// Particle points: (size m, efficiency); flat ends keep the curve within 0..1.
void particle(FilterParticleWork* w, std::vector<std::pair<float, float>> points) {
    std::memset(w, 0, sizeof *w);
    w->size_unit = FILTER_SIZE_UNIT_DEFAULT;
    for (auto& p : points) points_add(w->size, w->efficiency, &w->count, FILTER_CURVE_POINTS_MAX, p.first, p.second);
}

TEST_F(FilterDataTest, ParticleCurveNeedsTheSplinesPointsAndStaysWithinZeroAndOne) {
    auto w = std::make_unique<FilterParticleWork>();
    particle(w.get(), {{1e-7f, 0.1f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}});
    EXPECT_EQ(filter_particle_accept(*w), 0);
    EXPECT_NE(logged().find("Particle filter element requires at least 4 data points."), std::string::npos);
    // Flat ends, rising between: accepted.
    particle(w.get(), {{1e-7f, 0.1f}, {3e-7f, 0.1f}, {3e-6f, 0.9f}, {1e-5f, 0.9f}});
    int before = errors();
    EXPECT_EQ(filter_particle_accept(*w), 1);
    EXPECT_EQ(errors(), before);
    // An end that still climbs breaks the end-slope rule; a bulge above 1 leaves 0..1.
    struct Case {
        std::vector<std::pair<float, float>> points;
        const char* segment;
    };
    const Case cases[] = {
        {{{1e-7f, 0.1f}, {3e-7f, 0.2f}, {3e-6f, 0.9f}, {1e-5f, 0.9f}}, "seg   0: y' != 0"},
        {{{1e-7f, 0.9f}, {2e-7f, 0.9f}, {3e-7f, 0.99f}, {4e-7f, 0.2f}, {5e-7f, 0.2f}}, "y > 1"},
    };
    for (const Case& k : cases) {
        particle(w.get(), k.points);
        LogCapture one;
        EXPECT_EQ(filter_particle_accept(*w), 0);
        std::string text = one.text();
        EXPECT_NE(text.find("Unacceptable curve fit."), std::string::npos) << text;
        EXPECT_NE(text.find(k.segment), std::string::npos) << text;
    }
}

TEST_F(FilterDataTest, ParticleSamplesRunADecadeBeyondTheSizesAndMarkFailingSegments) {
    auto w = std::make_unique<FilterParticleWork>();
    particle(w.get(), {{1e-7f, 0.1f}, {3e-7f, 0.1f}, {3e-6f, 0.9f}, {1e-5f, 0.9f}});
    auto plot = std::make_unique<CsfPlot>();
    ASSERT_EQ(filter_particle_plot(*w, plot.get()), 0);
    EXPECT_EQ(plot->series, 2);
    ASSERT_GE(plot->count, 1000);
    // Sizes in um: 0.1 .. 10, so samples from 0.01 to 100.
    EXPECT_NEAR(plot->x[0], 0.01, 1e-9);
    EXPECT_NEAR(plot->x[plot->count - 1], 100.0, 1e-6);
    int marked = 0;
    for (int j = 0; j < plot->count; j++)
        if (plot->y[0][j] < 1e300) marked++;
    EXPECT_EQ(marked, 4);
    particle(w.get(), {{1e-7f, 0.9f}, {2e-7f, 0.9f}, {3e-7f, 0.99f}, {4e-7f, 0.2f}, {5e-7f, 0.2f}});
    ASSERT_EQ(filter_particle_plot(*w, plot.get()), 0);
    EXPECT_EQ(plot->series, 4);
    particle(w.get(), {{1e-7f, 0.1f}, {1e-6f, 0.5f}, {1e-5f, 0.9f}});
    EXPECT_EQ(filter_particle_plot(*w, plot.get()), 1);  // too few points: nothing drawn
}

TEST_F(FilterDataTest, ParticlePointWithAnExistingSizeReplacesIt) {
    auto w = std::make_unique<FilterParticleWork>();
    particle(w.get(), {{2e-6f, 0.5f}, {1e-6f, 0.3f}});
    EXPECT_EQ(points_add(w->size, w->efficiency, &w->count, FILTER_CURVE_POINTS_MAX, 2e-6f, 0.7f), 1);
    EXPECT_EQ(w->count, 2);
    EXPECT_FLOAT_EQ(w->efficiency[1], 0.7f);
    EXPECT_EQ(points_delete(w->size, w->efficiency, &w->count, FILTER_CURVE_POINTS_MAX, 0), 0);
    EXPECT_EQ(w->count, 1);
    EXPECT_EQ(w->size[1], 0.0f);
    FilterParticleCurve* stored = filter_particle_store(*w, element_pool_select());
    EXPECT_EQ(stored->count, 1);
    EXPECT_EQ(stored->size_unit, FILTER_SIZE_UNIT_DEFAULT);
}

void row_points(GaseousRow* r, std::vector<std::pair<float, float>> points) {
    r->count = 0;
    for (auto& p : points) points_add(r->loading, r->efficiency, &r->count, FILTER_CURVE_POINTS_MAX, p.first, p.second);
}

TEST_F(FilterDataTest, GaseousCurvesNeedFourPointsEachAndMustNotRise) {
    FilterGaseousWork w;
    EXPECT_EQ(filter_gaseous_accept(w), 0);  // no species
    int ra = gaseous_row_take(&w, &a), rb = gaseous_row_take(&w, &b);
    EXPECT_EQ(gaseous_row_take(&w, &a), ra);
    EXPECT_EQ(gaseous_row_of(w, &c), -1);
    const std::vector<std::pair<float, float>> falling = {{0, 0.9f}, {0.01f, 0.9f}, {0.02f, 0.5f}, {0.03f, 0.1f}, {0.04f, 0.1f}};
    row_points(&w.rows[(size_t)ra], falling);
    row_points(&w.rows[(size_t)rb], {{0, 0.9f}, {0.01f, 0.8f}});
    EXPECT_EQ(filter_gaseous_accept(w), 0);
    EXPECT_NE(logged().find("Minimum of 4 data points required."), std::string::npos);
    row_points(&w.rows[(size_t)rb], falling);
    int before = errors();
    EXPECT_EQ(filter_gaseous_accept(w), 1);
    EXPECT_EQ(errors(), before);
    // Rising from the third loading on.
    row_points(&w.rows[(size_t)rb], {{0, 0.5f}, {0.01f, 0.5f}, {0.02f, 0.6f}, {0.03f, 0.8f}, {0.04f, 0.8f}});
    LogCapture one;
    EXPECT_EQ(filter_gaseous_accept(w), 0);
    EXPECT_NE(one.text().find("Unacceptable curve fit."), std::string::npos);
    EXPECT_NE(one.text().find("seg   2: y' > 0"), std::string::npos) << one.text();
    auto plot = std::make_unique<CsfPlot>();
    ASSERT_EQ(filter_gaseous_plot(w, ra, plot.get()), 0);
    EXPECT_EQ(plot->x[0], 0.0);
    EXPECT_NEAR(plot->x[plot->count - 1], 0.04, 1e-7);
    EXPECT_EQ(plot->series, 2);
    ASSERT_EQ(filter_gaseous_plot(w, rb, plot.get()), 0);
    EXPECT_EQ(plot->series, 4);

    w.rows[(size_t)ra].breakthrough = 0.05f;
    FilterGaseousCurves* g = filter_gaseous_store(w, element_pool_select());
    ASSERT_EQ(g->count, 2);
    EXPECT_EQ(g->species[1], &b);
    EXPECT_EQ(g->point_count[0], 5);
    EXPECT_FLOAT_EQ(g->loading[0][2], 0.02f);
    EXPECT_FLOAT_EQ(g->breakthrough[0], 0.05f);
    FilterGaseousWork back;
    filter_gaseous_work(g, &back);
    EXPECT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[1].count, 5);
}

TEST_F(FilterDataTest, CurveValuesFollowTheSplineAndHoldTheirEnds) {
    // Points on a straight line give a straight spline; two or three points are straight lines.
    const float x[4] = {0, 1, 2, 3}, y[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    FilterCurve line(x, y, 4, 0);
    EXPECT_NEAR(line.value(1.5), 0.5, 1e-6);
    EXPECT_NEAR(line.value(-1), 0.2, 1e-7);
    EXPECT_NEAR(line.value(9), 0.8, 1e-7);
    FilterCurve two(x, y, 2, 0);
    EXPECT_NEAR(two.value(0.25), 0.25, 1e-6);
    const float sizes[4] = {1e-7f, 1e-6f, 1e-5f, 1e-4f};
    FilterCurve logs(sizes, y, 4, 1);
    EXPECT_NEAR(logs.value(std::log10(3.1622777e-6)), 0.5, 1e-5);
    const float out_of_order[4] = {0, 2, 1, 3};
    FilterCurve damaged(out_of_order, y, 4, 0);
    EXPECT_NEAR(damaged.value(1), 0.3, 1e-6);
    EXPECT_EQ(errors(), 0);
}

TEST_F(FilterDataTest, SuperFilterPartsAreTwoOrMoreAndNeverLeadBackToTheElement) {
    FilterElement e1{}, e2{}, self{}, inner{};
    std::strcpy(e1.name, "e1");
    std::strcpy(e2.name, "e2");
    std::strcpy(self.name, "self");
    std::strcpy(inner.name, "inner");
    SuperFilterPart p2{nullptr, &e2}, p1{&p2, &e1};
    EXPECT_EQ(super_filter_parts_accept(&p1, nullptr), 1);
    SuperFilterPart only{nullptr, &e1};
    EXPECT_EQ(super_filter_parts_accept(&only, nullptr), 0);
    EXPECT_NE(logged().find("A super filter element requires at least 2 sub elements."), std::string::npos);
    // The same element twice: two stages of it.
    SuperFilterPart again{nullptr, &e1}, first{&again, &e1};
    EXPECT_EQ(super_filter_parts_accept(&first, nullptr), 1);
    // self -> inner (a super filter read from a file) -> self.
    self.model = inner.model = FILTER_SUPER;
    SuperFilterPart back_to_self{nullptr, &self};
    inner.data = &back_to_self;
    SuperFilterPart through{nullptr, &inner}, head{&through, &e1};
    EXPECT_EQ(super_filter_parts_accept(&head, &self), 0);
    EXPECT_NE(logged().find("A super filter element cannot contain itself: self"), std::string::npos);
    EXPECT_EQ(super_filter_parts_accept(&head, &e2), 1);
}

}  // namespace
