// Every source/sink model of the solver against a hand calculation in one closed zone: the
// emission or removal, the schedule and the multiplier, the surface of a boundary layer
// source, bursts, occupants' emissions where their occupancy puts them, and the WARNING
// lines of what the run leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "OccupantFixture.h"
#include "TestSupport.h"
#include "WeekFixture.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "model/Occupants.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "solver/Solver.h"

namespace {

// A closed zone of 50 m3 at 20 C with one simulated species and one placed source/sink.
struct OneZone {
    Species gas{};
    Species* ctm[1] = {&gas};
    Zone zone{};
    Network net;
    Css css{};
    Css* slots[2] = {nullptr, &css};
    SourceSinkElement element{};
    double M = 0;
    OneZone() {
        Ctm = ctm;
        ctm_count = 1;
        net.weather = SolverWeather{293.15, 101325.0, 0, 0, 0};
        net.species = 1;
        SolverNode n{};
        n.kind = NODE_ZONE;
        n.zone = &zone;
        n.T = 293.15;
        n.volume = 50;
        n.variable_conc = true;
        n.C = {0.0};
        net.nodes.push_back(n);
        SolverNode a{};
        a.kind = NODE_AMBIENT;
        a.T = 293.15;
        a.C = {0.0};
        net.nodes.push_back(a);
        network_conditions(&net, 1, 0);
        M = net.nodes[0].rho * 50;
        element.species = &gas;
        css.number = 1;
        css.zone = &zone;
        css.element = &element;
        css.mult = 1;
        CssLst = slots;
        css_count = 1;
    }
    ~OneZone() {
        Ctm = nullptr;
        ctm_count = 0;
        CssLst = nullptr;
        css_count = 0;
    }
    template <class T>
    void model(int kind, T* data) {
        element.kind = (int16_t)kind;
        element.data = data;
    }
    double C() const { return net.nodes[0].C[0]; }
    // Steps of dt from the start (day type 1, midnight) for `seconds`.
    void run(double seconds, double dt) {
        const int steps = (int)std::lround(seconds / dt);
        for (int i = 1; i <= steps; i++) {
            const double t = i * dt;
            network_conditions(&net, 1, (int32_t)std::fmod(t, 86400.0));
            network_contaminant_step(&net, dt, t);
        }
    }
};

::testing::AssertionResult within(double actual, double expected, double relative) {
    if (std::fabs(actual - expected) <= relative * std::fabs(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " within " << relative;
}

// One generating occupant, listed for the run while it lives, that follows the occupancy `day`
// every day type and emits `rate` of a species under `schedule` (none: always).
struct ListedOccupant {
    OccupancySchedule day{};
    OccupantGeneration gen{};
    OccupantExposure person{};
    ListedOccupants listed{{&person}};
    ListedOccupant(int16_t count, int32_t* times, Zone** zones, Species* species, WeekSchedule* schedule,
                   float rate, float mult) {
        day.count = count;
        day.times = times;
        day.zones = zones;
        gen = OccupantGeneration{nullptr, species, schedule, rate, 0};
        person.number = 1;
        person.generate = 1;
        person.mult = mult;
        person.generation = &gen;
        for (auto& s : person.occupancy) s = &day;
    }
};

TEST(SolverSources, EveryModelAgainstItsHandCalculation) {
    struct Case {
        const char* name;
        std::function<void(OneZone&)> setup;
        double seconds, dt;
        std::function<double(const OneZone&)> expected;  // the zone's concentration
        double tolerance;
    };
    static CcfData ccf;
    static PrsData prs;
    static CutData cut;
    static EdsData eds;
    static DvsData dvs;
    static DrsData drs;
    static PlmData plm;
    static PkmData pkm;
    const double G = 1e-6;
    const Case cases[] = {
        {"ccf: G t / M",
         [&](OneZone& z) {
             ccf = {(float)G, 0, 0, 0};
             z.model(CSE_CCF, &ccf);
         },
         3600, 60, [&](const OneZone& z) { return G * 3600 / z.M; }, 1e-6},
        {"ccf with removal: G/D (1 - exp(-D t/M))",
         [&](OneZone& z) {
             ccf = {(float)G, 1e-3f, 0, 0};
             z.model(CSE_CCF, &ccf);
         },
         36000, 10, [&](const OneZone& z) { return G / 1e-3 * (1 - std::exp(-1e-3 * 36000 / z.M)); }, 2e-3},
        {"prs: G dP^n at 16 Pa under the outdoors",
         [&](OneZone& z) {
             prs = {(float)G, 0.5f, 0};
             z.model(CSE_PRS, &prs);
             z.net.nodes[0].P = -16;
         },
         3600, 60, [&](const OneZone& z) { return G * 4 * 3600 / z.M; }, 1e-6},
        {"cut: Ccut (1 - exp(-G t / (M Ccut)))",
         [&](OneZone& z) {
             cut = {(float)G, 1e-4f, 0, 0};
             z.model(CSE_CUT, &cut);
         },
         36000, 10, [&](const OneZone& z) { return 1e-4 * (1 - std::exp(-G * 36000 / (z.M * 1e-4))); }, 2e-3},
        {"eds: G0 / k (1 - exp(-k t)) / M",
         [&](OneZone& z) {
             eds = {(float)G, 1e-4f, 0, 0};
             z.model(CSE_EDS, &eds);
         },
         36000, 10, [&](const OneZone& z) { return G / 1e-4 * (1 - std::exp(-1e-4 * 36000)) / z.M; }, 2e-3},
        {"dvs: C0 exp(-Vd As t / V)",
         [&](OneZone& z) {
             dvs = {1e-4f, 20, 0, 0};
             z.model(CSE_DVS, &dvs);
             z.net.nodes[0].C = {1e-3};
         },
         36000, 10, [&](const OneZone&) { return 1e-3 * std::exp(-1e-4 * 20 * 36000 / 50); }, 2e-3},
        {"drs: C0 exp(-Kd t)",
         [&](OneZone& z) {
             drs = {1e-4f, 0};
             z.model(CSE_DRS, &drs);
             z.net.nodes[0].C = {1e-3};
         },
         36000, 10, [&](const OneZone&) { return 1e-3 * std::exp(-1e-4 * 36000); }, 2e-3},
        {"plm: a for the model time, then a 3600/t: a 3600 (1 + ln 2) after 2 h",
         [&](OneZone& z) {
             plm = {(float)G, 1, 3600, 29, 2};
             z.model(CSE_PLM, &plm);
         },
         7200, 1, [&](const OneZone& z) { return G * 3600 * (1 + std::log(2.0)) / z.M; }, 1e-3},
        {"pkm: a tp b sqrt(2 pi) exp(b^2/2) in all",
         [&](OneZone& z) {
             pkm = {(float)G, 0.5f, 3600, 2, 29};
             z.model(CSE_PKM, &pkm);
         },
         30 * 3600.0, 10,
         [&](const OneZone& z) {
             return G * 3600 * 0.5 * std::sqrt(2 * 3.14159265358979323846) * std::exp(0.125) / z.M;
         },
         2e-3},
    };
    for (const Case& c : cases) {
        OneZone z;
        c.setup(z);
        z.run(c.seconds, c.dt);
        EXPECT_TRUE(within(z.C(), c.expected(z), c.tolerance)) << c.name;
    }
}

// A rectangular schedule and one of ramps, both changing inside steps of 5 minutes and longer.
struct StepSchedules {
    int32_t rect_times[5] = {0, 29070, 43650, 64800, 86400};
    float rect_values[5] = {0.5f, 1, 0.25f, 0, 0};
    int32_t ramp_times[5] = {0, 21600, 32400, 61350, 86400};
    float ramp_values[5] = {0, 0, 1, 0.3f, 0.3f};
    SameEveryDay rect{5, rect_times, rect_values}, ramp{5, ramp_times, ramp_values};
    StepSchedules() { ramp.day.flags = DAY_SHAPE_TRAPEZOIDAL; }
    StepSchedules(const StepSchedules&) = delete;
};

// Decaying, power-law and peak models release over each step of a day their rate's integral over
// the step's model time times the schedule (rectangular pieces or ramps changing inside steps) and
// the multiplier, at 5-minute, 15-minute and hourly steps: against the integral found by
// Gauss-Legendre quadrature over each second, and the day's release against its closed form.
TEST(SolverSources, EachModelReleasesItsIntegralOverTheStep) {
    static EdsData eds, eds_fast;
    static PlmData plm_half, plm_one;
    static PkmData pkm_wide, pkm_narrow;
    eds = {1e-5f, 1e-4f, 0, 0};
    eds_fast = {1e-5f, 2e-3f, 0, 0};
    plm_half = {1e-5f, 0.5f, 600, 0, 0};
    plm_one = {1e-5f, 1, 3600, 0, 0};
    pkm_wide = {1e-5f, 1.5f, 7200, 0, 0};
    pkm_narrow = {1e-5f, 0.04f, 30000, 0, 0};
    const double G0 = (double)1e-5f;
    struct Model {
        const char* name;
        int kind;
        void* data;
        std::function<double(double)> rate;  // kg/s at t s of model time
        double day;                          // the closed form of a day's release, 0: none
    };
    const Model models[] = {
        {"decaying", CSE_EDS, &eds, [](double t) { return (double)eds.G0 * std::exp(-(double)eds.k * t); },
         G0 / (double)eds.k * -std::expm1(-(double)eds.k * 86400)},
        {"decaying fast", CSE_EDS, &eds_fast,
         [](double t) { return (double)eds_fast.G0 * std::exp(-(double)eds_fast.k * t); },
         G0 / (double)eds_fast.k * -std::expm1(-(double)eds_fast.k * 86400)},
        {"power law of exponent 0.5", CSE_PLM, &plm_half,
         [](double t) { return (double)plm_half.a * std::pow(std::max(t, 600.0) / 3600, -0.5); },
         G0 * (600 * std::sqrt(6.0) + 2 * 3600 * (std::sqrt(24.0) - std::sqrt(600.0 / 3600)))},
        {"power law of exponent 1", CSE_PLM, &plm_one,
         [](double t) { return (double)plm_one.a * 3600 / std::max(t, 3600.0); },
         G0 * 3600 * (1 + std::log(24.0))},
        {"wide peak", CSE_PKM, &pkm_wide,
         [](double t) {
             const double x = std::log(t / 7200) / 1.5;
             return t > 0 ? (double)pkm_wide.a * std::exp(-0.5 * x * x) : 0.0;
         },
         0},
        {"narrow peak", CSE_PKM, &pkm_narrow,
         [](double t) {
             const double x = std::log(t / 30000) / (double)pkm_narrow.b;
             return t > 0 ? (double)pkm_narrow.a * std::exp(-0.5 * x * x) : 0.0;
         },
         0},
    };
    StepSchedules changing;
    const struct {
        const char* name;
        WeekSchedule* week;
        const int32_t* times;
        const float* values;
        bool lines;
    } schedules[] = {{"no schedule", nullptr, nullptr, nullptr, false},
                     {"rectangular", &changing.rect.week, changing.rect_times, changing.rect_values, false},
                     {"ramps", &changing.ramp.week, changing.ramp_times, changing.ramp_values, true}};
    for (const Model& m : models)
        for (const auto& sc : schedules) {
            // The schedule's value at x s of the day.
            auto value = [&](double x) {
                if (!sc.times) return 1.0;
                int k = 0;
                while (k < 3 && sc.times[k + 1] <= x) k++;
                if (!sc.lines) return (double)sc.values[k];
                return sc.values[k] + ((double)sc.values[k + 1] - sc.values[k]) * (x - sc.times[k]) /
                                          (sc.times[k + 1] - sc.times[k]);
            };
            // Five-point Gauss-Legendre over each second of (t0, t1).
            auto integral = [&](int32_t t0, int32_t t1) {
                static const double x[5] = {0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                            0.9061798459386640};
                static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                            0.2369268850561891, 0.2369268850561891};
                double sum = 0;
                for (int32_t s = t0; s < t1; s++)
                    for (int i = 0; i < 5; i++) {
                        const double t = s + 0.5 + 0.5 * x[i];
                        sum += 0.5 * w[i] * m.rate(t) * value(t);
                    }
                return sum;
            };
            for (int32_t dt : {300, 900, 3600}) {
                SCOPED_TRACE(std::string(m.name) + ", " + sc.name + ", steps of " + std::to_string(dt) +
                             " s");
                OneZone z;
                z.model(m.kind, m.data);
                z.css.mult = 2;
                z.css.schedule = sc.week;
                double day = 0;
                for (int32_t t = dt; t <= 86400; t += dt) {
                    network_conditions(&z.net, 1, t, dt);
                    std::vector<double> G(1, 0.0), R(1, 0.0);
                    network_source_terms_peek(z.net, z.net.nodes[0], z.M, dt, t, G, R);
                    EXPECT_NEAR(G[0] * dt, 2 * integral(t - dt, t), 1e-9 * G0 * dt)
                        << "the step to " << t << " s";
                    day += G[0] * dt;
                }
                if (!sc.week && m.day > 0) EXPECT_NEAR(day, 2 * m.day, 1e-9 * 2 * m.day);
            }
        }
}

// G of the zone of each source listed (by index in `css`, each in a zone of its own) over each of the
// day's first `steps` steps of `span` s, with the sources listed the run's only ones.
std::vector<std::vector<double>> listed_releases(std::vector<Css>& css, const std::vector<int>& listed, int32_t steps,
                                                 int32_t span) {
    Network net;
    net.species = 1;
    std::vector<Css*> slots(1, nullptr);
    for (int i : listed) {
        SolverNode n{};
        n.kind = NODE_ZONE;
        n.zone = css[(size_t)i].zone;
        n.C = {0.0};
        net.nodes.push_back(n);
        slots.push_back(&css[(size_t)i]);
        css[(size_t)i].number = (int32_t)slots.size() - 1;
    }
    SolverNode a{};
    a.kind = NODE_AMBIENT;
    a.C = {0.0};
    net.nodes.push_back(a);
    CssLst = slots.data();
    css_count = (int32_t)listed.size();
    std::vector<std::vector<double>> G(listed.size());
    for (int32_t t = span; t <= span * steps; t += span) {
        net.day_type = 1;
        net.time = t;
        net.span = span;
        for (size_t i = 0; i < listed.size(); i++) {
            std::vector<double> g(1, 0.0), r(1, 0.0);
            network_source_terms(&net, net.nodes[i], 1.0, span, t, g, r);
            G[i].push_back(g[0]);
        }
    }
    CssLst = nullptr;
    css_count = 0;
    return G;
}

// Decaying, power-law and peak sources, many of them sharing an element with others in other zones,
// and more than two thousand peak elements placed twice each, under no schedule, a rectangular one
// and ramps that change inside the steps (those placed twice under the first two), each release
// over every 5-minute step bit for bit what its source releases when it is the only one of the
// run: a source's release never takes another element's, another span's or another schedule's.
TEST(SolverSources, SourcesSharingAnElementEachReleaseAsAloneOverTheDay) {
    static EdsData eds{1e-5f, 1e-4f, 0, 0}, eds_same{1e-5f, 1e-4f, 0, 0};
    static PlmData plm{1e-5f, 0.5f, 600, 0, 0};
    static PkmData pkm{1e-5f, 0.8f, 7200, 0, 0}, pkm_same{1e-5f, 0.8f, 7200, 0, 0},
        pkm_late{2e-5f, 0.3f, 30000, 0, 0};
    Species gas{};
    Species* ctm[1] = {&gas};
    Ctm = ctm;
    ctm_count = 1;
    struct Made {
        int kind;
        void* data;
    } made[] = {{CSE_EDS, &eds}, {CSE_EDS, &eds_same}, {CSE_PLM, &plm},
                {CSE_PKM, &pkm}, {CSE_PKM, &pkm_same}, {CSE_PKM, &pkm_late}};
    constexpr int SHARED = 6, OWN = 2100, ELEMENTS = SHARED + OWN, SOURCES = 18 + 2 * OWN;
    static PkmData own[OWN];
    std::vector<SourceSinkElement> elements(ELEMENTS);
    for (int i = 0; i < ELEMENTS; i++) {
        if (i >= SHARED)
            own[i - SHARED] = {1e-5f, 0.5f + 0.001f * (float)(i - SHARED),
                               3600.0f + 20.0f * (float)(i - SHARED), 0, 0};
        elements[i].kind = (int16_t)(i < SHARED ? made[i].kind : CSE_PKM);
        elements[i].species = &gas;
        elements[i].data = i < SHARED ? made[i].data : &own[i - SHARED];
    }
    StepSchedules changing;
    WeekSchedule* schedules[3] = {nullptr, &changing.rect.week, &changing.ramp.week};
    std::vector<Zone> zones(SOURCES);
    std::vector<Css> css(SOURCES);
    // The first peak element the most often, in turn with the others and in runs of its own; then
    // the other peak elements in turn, twice.
    const int shared_of[18] = {3, 3, 0, 4, 3, 2, 5, 3, 3, 0, 1, 3, 2, 4, 3, 5, 1, 3};
    for (int i = 0; i < SOURCES; i++) {
        css[i].zone = &zones[i];
        css[i].element = &elements[i < 18 ? shared_of[i] : SHARED + (i - 18) % OWN];
        css[i].mult = 1.0f + (float)(i % 4);
        css[i].schedule = schedules[i < 18 ? (i / 2) % 3 : i % 2];
    }
    auto run = [&](const std::vector<int>& listed, int32_t steps) { return listed_releases(css, listed, steps, 300); };
    // The shared elements' sources by themselves over the day, and every source over its first
    // two hours, more elements than the table of kept releases holds.
    std::vector<int> shared, all;
    for (int i = 0; i < SOURCES; i++) (i < 18 ? shared : all).push_back(i);
    all.insert(all.begin(), shared.begin(), shared.end());
    for (const auto& together : {std::make_pair(shared, 288), std::make_pair(all, 24)}) {
        const std::vector<std::vector<double>> G = run(together.first, together.second);
        for (size_t n = 0; n < together.first.size(); n++) {
            const int i = together.first[n];
            const std::vector<double> alone = run({i}, together.second)[0];
            int differ = 0;
            for (size_t s = 0; s < alone.size(); s++)
                if (G[n][s] != alone[s] && differ++ < 3)
                    ADD_FAILURE() << "source " << i + 1 << " among " << together.first.size()
                                  << ", the step to " << (s + 1) * 300 << " s: " << G[n][s] << ", alone "
                                  << alone[s];
            if (i >= 18 || together.second == 288) {  // (not under the ramps, 0 before 6:00)
                EXPECT_GT(alone[alone.size() / 2], 0.0) << "source " << i + 1;
            }
        }
    }
    Ctm = nullptr;
    ctm_count = 0;
}

// Peak, decaying and power-law elements each placed twice, under two schedules of a value each
// minute that change at the same instants (their spans the same, their values not), over hourly
// steps: more spans a step (some 42,000) than the table of kept releases holds at first or at
// most, so that spans share slots, find them full and the table grows. Each source's release over
// every step is bit for bit what it releases when it is the only one of the run.
TEST(SolverSources, SourcesOfAScheduleOfAValueEachMinuteEachReleaseAsAloneAtHourlySteps) {
    Species gas{};
    Species* ctm[1] = {&gas};
    Ctm = ctm;
    ctm_count = 1;
    constexpr int ELEMENTS = 700, SOURCES = 2 * ELEMENTS, STEPS = 5;
    static EdsData eds[ELEMENTS];
    static PlmData plm[ELEMENTS];
    static PkmData pkm[ELEMENTS];
    std::vector<SourceSinkElement> elements(ELEMENTS);
    for (int i = 0; i < ELEMENTS; i++) {
        SourceSinkElement& e = elements[(size_t)i];
        e.species = &gas;
        const float f = 0.001f * (float)i;
        if (i % 3 == 0) {
            eds[i] = {1e-5f, 1e-4f * (1 + f), 0, 0};
            e.kind = CSE_EDS;
            e.data = &eds[i];
        } else if (i % 3 == 1) {
            plm[i] = {1e-5f, 0.3f + f, 300.0f + 10 * (float)i, 0, 0};
            e.kind = CSE_PLM;
            e.data = &plm[i];
        } else {
            pkm[i] = {1e-5f, 0.5f + f, 1800.0f + 20 * (float)i, 0, 0};
            e.kind = CSE_PKM;
            e.data = &pkm[i];
        }
    }
    std::vector<int32_t> times(1441);
    std::vector<float> low(1441), high(1441);
    for (int i = 0; i < 1441; i++) {
        times[(size_t)i] = 60 * i;
        low[(size_t)i] = 0.1f * (float)((i * 7) % 11);
        high[(size_t)i] = 1 + 0.05f * (float)((i * 5) % 13);
    }
    SameEveryDay a(1441, times.data(), low.data()), b(1441, times.data(), high.data());
    std::vector<Zone> zones(SOURCES);
    std::vector<Css> css(SOURCES);
    for (int i = 0; i < SOURCES; i++) {
        css[(size_t)i].zone = &zones[(size_t)i];
        css[(size_t)i].element = &elements[(size_t)(i % ELEMENTS)];
        css[(size_t)i].mult = 1.0f + (float)(i % 3);
        css[(size_t)i].schedule = i < ELEMENTS ? &a.week : &b.week;
    }
    auto run = [&](const std::vector<int>& listed) { return listed_releases(css, listed, STEPS, 3600); };
    std::vector<int> all(SOURCES);
    for (int i = 0; i < SOURCES; i++) all[(size_t)i] = i;
    const std::vector<std::vector<double>> G = run(all);
    int differ = 0;
    for (int i = 0; i < SOURCES; i++) {
        const std::vector<double> alone = run({i})[0];
        for (size_t k = 0; k < alone.size(); k++)
            if (G[(size_t)i][k] != alone[k] && differ++ < 5)
                ADD_FAILURE() << "source " << i + 1 << ", the step to " << (k + 1) * 3600 << " s: " << G[(size_t)i][k]
                              << ", alone " << alone[k];
        EXPECT_GT(alone.back(), 0.0) << "source " << i + 1;
    }
    EXPECT_EQ(differ, 0);
    Ctm = nullptr;
    ctm_count = 0;
}

TEST(SolverSources, MultiplierScheduleAndSuperParts) {
    // 3 x (G1 + G2), at full strength until noon and at half after it.
    int32_t times[3] = {0, 43200, 86400};
    float values[3] = {1, 0.5f, 0.5f};
    SameEveryDay every(3, times, values);
    WeekSchedule& week = every.week;
    OneZone z;
    CcfData one{1e-6f, 0, 0, 0}, two{2e-6f, 0, 0, 0};
    SourceSinkElement a{}, b{};
    a.kind = b.kind = CSE_CCF;
    a.species = b.species = &z.gas;
    a.data = &one;
    b.data = &two;
    SourceSinkPart second{nullptr, &b}, first{&second, &a};
    z.model(CSE_SUP, &first);
    z.element.species = nullptr;
    z.css.mult = 3;
    z.css.schedule = &week;
    z.run(86400, 60);
    EXPECT_TRUE(within(z.C(), 3 * 3e-6 * (43200 + 0.5 * 43200) / z.M, 1e-6));
}

TEST(SolverSources, BoundaryLayerSurfaceKeepsTheMassAndReachesEquilibrium) {
    // 2 m2 of a surface holding 5 kg/m2 at 1e-4 kg/kg gives off into clean air until the air
    // is at Cs / k.
    OneZone z;
    BlsData bls{2e-3f, 1.2f, 10.0f, 5.0f, 0, 0, 0};
    z.model(CSE_BLS, &bls);
    z.css.mult = 2;
    z.css.CC0 = 1e-4f;
    const double total = 2 * 5 * 1e-4;
    double last = 0;
    for (int i = 1; i <= 2000; i++) {
        z.run(60, 60);
        const double Cs = z.net.sources.surface.at({1, &z.element});
        ASSERT_TRUE(within(z.M * z.C() + 2 * 5 * Cs, total, 1e-6)) << i;
        ASSERT_GE(z.C(), last);
        last = z.C();
    }
    EXPECT_TRUE(within(z.C(), total / (z.M + 2 * 5 * 10), 1e-3));
}

TEST(SolverSources, BurstReleasesItsMassWhereTheScheduleRises) {
    // Off until 08:00, on until 08:00:30, off again: one burst of mult x mass.
    int32_t times[4] = {0, 28800, 28830, 86400};
    float values[4] = {0, 1, 0, 0};
    SameEveryDay every(4, times, values);
    WeekSchedule& week = every.week;
    OneZone z;
    BrsData brs{1e-3f, 0};
    z.model(CSE_BRS, &brs);
    z.css.mult = 2;
    z.css.schedule = &week;
    z.run(28800 - 600, 600);
    EXPECT_EQ(z.C(), 0.0);
    // A look at a step into the pulse (the steady check's) sees the burst each time and
    // leaves the schedule value kept to the run's own steps.
    network_conditions(&z.net, 1, 28810);
    for (int look = 0; look < 2; look++) {
        std::vector<double> G(1, 0.0), R(1, 0.0);
        network_source_terms_peek(z.net, z.net.nodes[0], z.M, 10, 28810, G, R);
        EXPECT_TRUE(within(G[0], 2 * 1e-3 / 10, 1e-6)) << look;
    }
    z.run(86400, 600);  // the pulse lies inside one step
    EXPECT_TRUE(within(z.C(), 2e-3 / z.M, 1e-6));
}

// A burst releases the same mass at every step: multiplier x mass x the value its rise reaches (a
// rectangular schedule's value where it turns above 0, a ramp's at the point that ends the line
// on which it turns above 0), all of it in the step that begins at the rise or holds it.
TEST(SolverSources, ABurstReleasesTheSameMassAtEveryStep) {
    struct Case {
        const char* what;
        std::vector<int32_t> times;
        std::vector<float> values;
        bool ramps;
        double reached;  // the value that scales the burst
        int32_t rise;    // the instant the schedule turns above 0
    };
    const std::vector<Case> cases = {
        {"rectangular, on at 10:00", {0, 36000, 36600, 86400}, {0, 1, 0, 0}, false, 1, 36000},
        {"rectangular, 0.4 from inside a step", {0, 36150, 36240, 86400}, {0, 0.4f, 0, 0}, false, 0.4, 36150},
        {"a ramp from 0 at 10:00 to 1 at 10:10",
         {0, 36000, 36600, 37200, 86400},
         {0, 0, 1, 0, 0},
         true,
         1,
         36000},
        {"a ramp from -0.5 at 10:00 to 0.8 at 10:10, through 0 at 10:03:50",
         {0, 36000, 36600, 37200, 86400},
         {-0.5f, -0.5f, 0.8f, 0, 0},
         true,
         0.8,
         36230},
        {"a ramp that rises to 0.6, then on to 1",
         {0, 36000, 36600, 37200, 86400},
         {0, 0, 0.6f, 1, 1},
         true,
         0.6,
         36000},
    };
    for (const Case& c : cases)
        for (int32_t dt : {5, 60, 300, 900, 3600}) {
            SCOPED_TRACE(std::string(c.what) + ", steps of " + std::to_string(dt) + " s");
            std::vector<int32_t> times = c.times;
            std::vector<float> values = c.values;
            SameEveryDay every((int16_t)times.size(), times.data(), values.data());
            every.day.flags = c.ramps ? DAY_SHAPE_TRAPEZOIDAL : 0;
            OneZone z;
            BrsData brs{1e-3f, 0};
            z.model(CSE_BRS, &brs);
            z.css.mult = 2;
            z.css.schedule = &every.week;
            const double mass = 2 * (double)1e-3f * c.reached;
            for (int32_t t = dt; t <= 86400; t += dt) {
                network_conditions(&z.net, 1, t, dt);
                network_contaminant_step(&z.net, dt, t);
                const bool held = t <= c.rise ? z.C() == 0.0 : (bool)within(z.C() * z.M, mass, 1e-6);
                EXPECT_TRUE(held) << "the step to " << t << " s: " << z.C() * z.M << " kg, " << mass
                                  << " kg in all";
                if (!held) break;
            }
        }
}

// A rise at a step's end belongs to the step that begins there: a burst scheduled at 08:00 is not
// in the step that ends at 08:00.
TEST(SolverSources, BurstAtAStepsEndIsReleasedByTheNextStep) {
    int32_t times[4] = {0, 28800, 29000, 86400};
    float values[4] = {0, 1, 0, 0};
    SameEveryDay every(4, times, values);
    OneZone z;
    BrsData brs{1e-3f, 0};
    z.model(CSE_BRS, &brs);
    z.css.schedule = &every.week;
    z.run(28800, 600);
    EXPECT_EQ(z.C(), 0.0);
    network_conditions(&z.net, 1, 28800 + 600, 600);
    network_contaminant_step(&z.net, 600, 28800 + 600);
    EXPECT_TRUE(within(z.C(), 1e-3 / z.M, 1e-6));
}

TEST(SolverSources, OccupantsEmitWhereTheirOccupancyPutsThem) {
    OneZone z;
    Zone other{};
    int32_t times[4] = {0, 28800, 61200, 86400};
    Zone* where[4] = {nullptr, &z.zone, &other, &other};
    ListedOccupant occupant(4, times, where, &z.gas, nullptr, 1e-7f, 2);
    z.css.element = nullptr;
    EXPECT_EQ(occupant_zone_at(&occupant.person, 1, 3600), nullptr);
    EXPECT_EQ(occupant_zone_at(&occupant.person, 1, 28800), &z.zone);
    EXPECT_EQ(occupant_zone_at(&occupant.person, 1, 86400), &other);
    z.run(86400, 60);
    EXPECT_TRUE(within(z.C(), 2 * 1e-7 * (61200 - 28800) / z.M, 1e-6));
}

// An occupant who moves from one zone to another inside a step emits into each for its time there,
// with its generation's schedule over that time; at an instant, where it is then.
TEST(SolverSources, AnOccupantEmitsIntoEachZoneForItsStayInTheStep) {
    OneZone z;
    z.css.element = nullptr;
    Zone other{};
    SolverNode second = z.net.nodes[0];
    second.zone = &other;
    z.net.nodes.insert(z.net.nodes.begin() + 1, second);
    // In the zone until 08:01:00, in the other after; the generation doubles at 08:02:00.
    int32_t times[3] = {0, 28860, 86400};
    Zone* where[3] = {&z.zone, &other, &other};
    int32_t rate_times[3] = {0, 28920, 86400};
    float rate_values[3] = {1, 2, 2};
    SameEveryDay rate(3, rate_times, rate_values);
    ListedOccupant occupant(3, times, where, &z.gas, &rate.week, 1e-6f, 1);
    auto emitted = [&](int32_t time, int32_t span, size_t node) {
        network_conditions(&z.net, 1, time, span);
        std::vector<double> G(1, 0.0), R(1, 0.0);
        network_source_terms_peek(z.net, z.net.nodes[node], z.M, span, 0, G, R);
        return G[0];
    };
    const double g = (double)1e-6f;
    // The step 08:00-08:05: 60 s in the zone at 1, then 60 s in the other at 1 and 180 s at 2.
    EXPECT_NEAR(emitted(28800 + 300, 300, 0), g * 60 / 300, 1e-15);
    EXPECT_NEAR(emitted(28800 + 300, 300, 1), g * (60 + 2 * 180) / 300, 1e-15);
    // The step ending at 08:01:00 is all in the zone; the instant 08:01:00 is in the other.
    EXPECT_EQ(emitted(28860, 60, 0), g);
    EXPECT_EQ(emitted(28860, 60, 1), 0.0);
    EXPECT_EQ(emitted(28860, 0, 0), 0.0);
    EXPECT_EQ(emitted(28860, 0, 1), g);
}

TEST(SolverSources, WhatIsLeftOutIsNamedInTheLog) {
    TempDir dir;
    OneZone z;
    SxdData sxd{{1, 2}};
    std::snprintf(z.element.name, sizeof z.element.name, "oddone");
    z.model(CSE_SXD, &sxd);
    const std::string path = dir.file("log.txt");
    FILE* log = std::fopen(path.c_str(), "w");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(solver_sources_check(log, 0), 1);
    BrsData brs{1e-3f, 0};
    std::snprintf(z.element.name, sizeof z.element.name, "puff");
    z.model(CSE_BRS, &brs);
    EXPECT_EQ(solver_sources_check(log, 1), 1);
    CcfData ccf{1e-6f, 0, 0, 0};
    z.model(CSE_CCF, &ccf);
    EXPECT_EQ(solver_sources_check(log, 1), 0);
    std::fclose(log);
    const std::string text = read_text_file(path);
    EXPECT_NE(text.find("WARNING: source/sink 1, element oddone (model sxd): this model is not simulated"),
              std::string::npos);
    EXPECT_NE(text.find("WARNING: source/sink 1, element puff (model brs): a burst is not simulated"),
              std::string::npos);
}

}  // namespace

namespace {

// Several zones: each zone's terms are those of the sources placed in it and of the occupants
// there at the instant asked, whatever the order of the sources and the instants.
TEST(SolverSources, EachZoneTakesItsOwnSourcesAndOccupants) {
    Species gas{};
    Species* ctm[1] = {&gas};
    Ctm = ctm;
    ctm_count = 1;
    Zone zones[3]{};
    Network net;
    net.species = 1;
    for (Zone& zone : zones) {
        SolverNode n{};
        n.kind = NODE_ZONE;
        n.zone = &zone;
        n.C = {0.0};
        net.nodes.push_back(n);
    }
    SolverNode a{};
    a.kind = NODE_AMBIENT;
    a.C = {0.0};
    net.nodes.push_back(a);
    CcfData rates[4] = {{1e-6f, 0, 0, 0}, {2e-6f, 0, 0, 0}, {4e-6f, 1e-3f, 0, 0}, {8e-6f, 0, 0, 0}};
    SourceSinkElement elements[4]{};
    Css css[4]{};
    const int in_zone[4] = {1, 0, 1, 2};
    Css* slots[5] = {nullptr, &css[0], &css[1], &css[2], &css[3]};
    for (int i = 0; i < 4; i++) {
        elements[i].kind = CSE_CCF;
        elements[i].species = &gas;
        elements[i].data = &rates[i];
        css[i].number = i + 1;
        css[i].zone = &zones[in_zone[i]];
        css[i].element = &elements[i];
        css[i].mult = 1;
    }
    CssLst = slots;
    css_count = 4;
    int32_t times[3] = {0, 43200, 86400};
    Zone* where[3] = {&zones[2], &zones[0], &zones[0]};
    ListedOccupant occupant(3, times, where, &gas, nullptr, 1e-5f, 1);
    struct Case {
        int32_t time;
        double G[3], R[3];
    } cases[] = {
        {3600, {2e-6, 5e-6, 8e-6 + 1e-5}, {0, 1e-3, 0}},
        {50000, {2e-6 + 1e-5, 5e-6, 8e-6}, {0, 1e-3, 0}},
        {3600, {2e-6, 5e-6, 8e-6 + 1e-5}, {0, 1e-3, 0}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 3; i++) {
            net.day_type = 1;
            net.time = c.time;
            std::vector<double> G(1, 0.0), R(1, 0.0);
            network_source_terms_peek(net, net.nodes[(size_t)i], 1.0, 60, c.time, G, R);
            EXPECT_NEAR(G[0], c.G[i], 1e-6 * c.G[i]) << c.time << " zone " << i;
            EXPECT_NEAR(R[0], c.R[i], 1e-6 * c.R[i]) << c.time << " zone " << i;
        }
    CssLst = nullptr;
    css_count = 0;
    Ctm = nullptr;
    ctm_count = 0;
}

}  // namespace
