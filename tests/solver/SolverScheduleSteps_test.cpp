// A step takes every schedule's value in force over it, its mean where the schedule changes inside
// the step, never the value that begins at its end: a helium release scheduled 18:00-18:10 in a
// two-storey house (tests/fixtures/schedules/tracer.prj, 5-minute steps; tracer-1min.prj, 1-minute
// steps) runs over 18:00-18:10 at both steps, and schedules changing at a step's end, inside it
// and as ramps release by each record (and a scheduled fan carries) what a run at 1/60 of the
// step gives. The mass a record released is read from the results file: the helium the zones
// gained plus what left them to the outdoors over the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WeekFixture.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/PrjRead.h"
#include "project/PrjWorld.h"
#include "results/SimFormat.h"
#include "schedules/Schedules.h"
#include "solver/Solver.h"

namespace {

// A day schedule's value over a step: the value it holds there, bit for bit; its mean where it
// changes inside the step; at an instant (no span), its value there, a change at it included.
TEST(ScheduleOverStep, TakesTheValueInForceOverTheStep) {
    int32_t times[5] = {0, 28800, 30000, 64800, 86400};
    float values[5] = {0.1f, 1, 3, 0.1f, 0.1f};
    SameEveryDay every(5, times, values);
    struct Case {
        const char* what;
        bool ramps;
        int32_t time, span;
        double floor, expected;
    };
    const double low = 0.1f;
    const std::vector<Case> cases = {
        {"one value over the step", false, 7200, 3600, -HUGE_VAL, low},
        {"a change at the step's end belongs to the next step", false, 28800, 600, -HUGE_VAL, low},
        {"a change at the step's start holds over it", false, 29400, 600, -HUGE_VAL, 1},
        {"a change inside: its values weighed by their time", false, 28900, 300, -HUGE_VAL,
         (200 * low + 100) / 300},
        {"two changes inside", false, 30300, 1800, -HUGE_VAL, (300 * low + 1200 + 3 * 300) / 1800},
        {"an instant takes its value, a change there included", false, 28800, 0, -HUGE_VAL, 1},
        {"the day's last step ends at 24:00 with the day's values", false, 86400, 3600, -HUGE_VAL, low},
        // From 1 at 8:00 to 3 at 8:20, then down to 0.1 at 18:00.
        {"a ramp's mean", true, 28800 + 600, 600, -HUGE_VAL, 1.5},
        {"a ramp's mean across a point", true, 30300, 600, -HUGE_VAL,
         (0.5 * (2.5 + 3) + 0.5 * (3 + 3 + (low - 3) * 300 / 34800)) / 2},
        {"a ramp at an instant", true, 28800 + 600, 0, -HUGE_VAL, 2},
        {"a floor counts lower values as it", false, 28900, 300, 0.5, (200 * 0.5 + 100) / 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        every.day.flags = c.ramps ? DAY_SHAPE_TRAPEZOIDAL : 0;
        const double v = week_schedule_mean(&every.week, 3, c.time, c.span, c.floor);
        if (c.expected == low || c.expected == 1)
            EXPECT_EQ(v, c.expected);
        else
            EXPECT_NEAR(v, c.expected, 1e-9);  // a ramp is taken between its points in single precision
    }
    every.day.flags = 0;
    EXPECT_EQ(week_schedule_mean(nullptr, 3, 3600, 600), 1.0);
    // A negative value below a floor of 0, as paths take it: only the time above 0 counts.
    float signs[4] = {-1, 1, -1, -1};
    int32_t at[4] = {0, 3600, 3900, 86400};
    SameEveryDay sign(4, at, signs);
    EXPECT_NEAR(week_schedule_mean(&sign.week, 1, 3900, 600, 0.0), 0.5, 1e-15);
    sign.day.flags = DAY_SHAPE_TRAPEZOIDAL;
    // From -1 at 3600 s to 1 at 3900 s: above 0 for the last 150 s, a mean of 0.5 there.
    EXPECT_NEAR(week_schedule_mean(&sign.week, 1, 3900, 300, 0.0), 0.25, 1e-15);
}

// Days of many points: a step's mean late in the day equals the integral over the step of the
// values between the points in force (each at least the floor), found by brute force; an
// occupant's stays over such a step are the zones it is in second by second.
TEST(ScheduleOverStep, MeansLateInTheDayEqualTheBruteForceIntegral) {
    struct Case {
        const char* what;
        int points;
        bool ramps;
        double low;    // the values lie between low and 1
        double floor;  // each value taken at least this
    };
    const Case cases[] = {
        {"1,441 points, rectangular", 1441, false, 0, -HUGE_VAL},
        {"1,441 points, ramps", 1441, true, 0, -HUGE_VAL},
        {"289 points, rectangular", 289, false, 0.2, -HUGE_VAL},
        {"289 points, ramps", 289, true, 0.2, -HUGE_VAL},
        {"97 points below and above 0, rectangular, floor 0", 97, false, -1, 0},
        {"97 points below and above 0, ramps, floor 0", 97, true, -1, 0},
    };
    // Steps ending late in the day: at a point, just after one, between points, at 24:00.
    const struct {
        int32_t time, span;
    } steps[] = {{86400, 300},  {86400, 3600}, {86370, 300}, {86100, 60}, {85530, 900},
                 {84615, 3600}, {86399, 1},    {83000, 0},   {86400, 0}};
    for (const Case& c : cases) {
        std::vector<int32_t> times(c.points);
        std::vector<float> values(c.points);
        for (int i = 0; i < c.points; i++) {
            times[i] = (int32_t)((int64_t)86400 * i / (c.points - 1));
            values[i] = (float)(c.low + (1 - c.low) * ((i * 37 + 11) % 23) / 22.0);
        }
        SameEveryDay every((int16_t)c.points, times.data(), values.data());
        every.day.flags = c.ramps ? DAY_SHAPE_TRAPEZOIDAL : 0;
        // The value at x s of the day from the points either side of it (x rising from `from`).
        int k = 0;
        auto from = [&](double x) {
            k = 0;
            return x;
        };
        auto at = [&](double x) {
            while (k + 1 < c.points && times[k + 1] <= x) k++;
            double v = values[k];
            if (c.ramps && k + 1 < c.points)
                v += ((double)values[k + 1] - values[k]) * (x - times[k]) / (times[k + 1] - times[k]);
            return std::max(c.floor, v);
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(c.what) + ", the step of " + std::to_string(step.span) + " s to " +
                         std::to_string(step.time) + " s");
            const double mean = week_schedule_mean(&every.week, 5, step.time, step.span, c.floor);
            if (step.span == 0) {
                EXPECT_NEAR(mean, at(from(step.time)), 1e-6);
                continue;
            }
            const int n = step.span * 16;
            double sum = 0;
            from(0);
            for (int i = 0; i < n; i++) sum += at(step.time - step.span + (i + 0.5) * step.span / n);
            EXPECT_NEAR(mean, sum / n, 1e-6);
        }
    }
}

TEST(ScheduleOverStep, AnOccupantsStaysLateInTheDayAreTheZonesItIsInSecondBySecond) {
    // 97 points, every 15 minutes: three zones, nowhere, the same zone twice in a row, and two
    // points at one time (the later one counts); the day's last point takes no stay of its own.
    Zone zones[3]{};
    std::vector<int32_t> times;
    std::vector<Zone*> where;
    for (int i = 0; i <= 96; i++) {
        times.push_back(900 * i + (i > 0 && i < 96 ? 7 * (i % 5) : 0));
        where.push_back(i % 7 == 3 ? nullptr : &zones[(i * i) % 3]);
        if (i == 93) {
            times.push_back(times.back());
            where.push_back(&zones[(i + 1) % 3]);
        }
    }
    OccupancySchedule day{};
    day.count = (int16_t)times.size();
    day.times = times.data();
    day.zones = where.data();
    OccupantExposure person{};
    for (auto& d : person.occupancy) d = &day;
    // The zone at second x: the last point at or before it, the day's last point left out.
    auto zone_at = [&](int32_t x) {
        size_t k = 0;
        for (size_t j = 1; j + 1 < times.size(); j++)
            if (times[j] <= x) k = j;
        return where[k];
    };
    for (const auto& step : {std::pair<int32_t, int32_t>{86400, 300},
                             {86400, 3600},
                             {84600, 900},
                             {85500 + 35, 600},
                             {84627 + 600, 600},
                             {83714, 1},
                             {84607, 0},
                             {86400, 0}}) {
        SCOPED_TRACE("the step of " + std::to_string(step.second) + " s to " + std::to_string(step.first) +
                     " s");
        Network net;
        net.day_type = 7;
        net.time = step.first;
        net.span = step.second;
        std::vector<OccupantStay> expected;
        if (step.second == 0 && zone_at(step.first))
            expected.push_back({zone_at(step.first), step.first, step.first});
        for (int32_t x = step.first - step.second; x < step.first; x++) {
            const Zone* z = zone_at(x);
            const bool joins = !expected.empty() && expected.back().zone == z && expected.back().to == x;
            if (joins) expected.back().to = x + 1;
            if (z && !joins) expected.push_back({z, x, x + 1});
        }
        const std::vector<OccupantStay> stays = occupant_stays(net, &person);
        ASSERT_EQ(stays.size(), expected.size());
        for (size_t k = 0; k < stays.size(); k++) {
            EXPECT_EQ(stays[k].zone, expected[k].zone) << k;
            EXPECT_EQ(stays[k].from, expected[k].from) << k;
            EXPECT_EQ(stays[k].to, expected[k].to) << k;
        }
    }
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// One written record of a run.
struct Record {
    int32_t day = 0, time = 0;
    std::vector<double> flows;  // per path record its two flows, kg/s
    std::vector<double> D;      // per zone its density, kg/m3
    std::vector<double> C;      // per zone its mass fractions, nctm each
};

// The records of every day of a results file (the days' maxima left out).
std::vector<Record> records_of(const std::string& path, SimHeader* h) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<Record> out;
    if (bytes.size() < sizeof *h) return out;
    std::memcpy(h, bytes.data(), sizeof *h);
    const SimLayout l = sim_layout(*h);
    auto real = [&](int64_t at) {
        float v = NAN;
        if (at >= 0 && at + 4 <= (int64_t)bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
        return (double)v;
    };
    for (int32_t day = h->start_day;; day = sim_next_day(day)) {
        const int64_t first = l.data_start + sim_day_offset_of(*h, l, day);
        for (int32_t step = 0; step <= sim_day_last_step(*h, day); step++) {
            const int64_t at = first + step * l.step;
            Record r;
            SimTimeRecord t{};
            if (at + (int64_t)sizeof t > (int64_t)bytes.size()) return out;
            std::memcpy(&t, bytes.data() + at, sizeof t);
            r.day = t.day;
            r.time = t.time;
            const int64_t paths = at + l.time_size, zones = paths + h->npathrec * l.path_size,
                          conc = zones + (h->nnodes - 1) * l.zone_size;
            for (int32_t p = 0; p < h->npathrec; p++)
                for (int part = 0; part < 2; part++)
                    r.flows.push_back(real(paths + p * l.path_size + 8 + 4 * part));
            for (int32_t i = 0; i + 1 < h->nnodes; i++) {
                r.D.push_back(real(zones + i * l.zone_size + 12));
                for (int32_t k = 0; k < h->nctm; k++) r.C.push_back(real(conc + i * l.conc_size + 4 + 4 * k));
            }
            out.push_back(r);
        }
        if (day == h->end_day) break;
    }
    return out;
}

// A run of the tracer house: its records and, per record, the helium it released since the one
// before (0 for the first and for 0:00 written again after 24:00).
struct TracerRun {
    std::vector<Record> records;
    std::vector<double> released;
    int32_t dt = 0;
    // The released mass from `from` (excluded) to `to` (included), s of day 1.
    double between(int32_t from, int32_t to) const {
        double m = 0;
        for (size_t k = 0; k < records.size(); k++)
            if (records[k].day == 1 && records[k].time > from && records[k].time <= to) m += released[k];
        return m;
    }
    double total() const {
        double m = 0;
        for (double r : released) m += r;
        return m;
    }
};

constexpr double RATE = 0.00016667;  // kg/s of the source while its schedule is 1
constexpr int HE = 1;                // helium's index among the species

struct ScheduledTracer : ProjectWorld {
    std::string text5, text1;
    void SetUp() override {
        ProjectWorld::SetUp();
        const std::string fixtures = std::string(VORODID_FIXTURES) + "/schedules/";
        text5 = read_text_file(fixtures + "tracer.prj");
        text1 = read_text_file(fixtures + "tracer-1min.prj");
        write_text_file(dir.file("cold.wth"), read_text_file(fixtures + "cold.wth"));
    }
    // Runs a project text as `name`.prj; the released masses from its zones' balances.
    TracerRun run(const std::string& name, const std::string& text) {
        TracerRun r;
        const std::string prj = dir.file(name + ".prj");
        write_text_file(prj, text);
        FILE* f = std::fopen(dir.file(name + ".log").c_str(), "w");
        EXPECT_TRUE(f);
        if (!f) return r;
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        EXPECT_EQ(code, 0) << read_text_file(dir.file(name + ".log"));
        SimHeader h{};
        r.records = records_of(dir.file(name + ".sim"), &h);
        r.dt = h.dt;
        // The paths' ends and the zones' volumes, from the project read again.
        project_new_model();
        EXPECT_EQ(project_read(prj.c_str(), nullptr), 0);
        std::vector<std::pair<int, int>> ends;
        for (int32_t i = 1; i <= path_count; i++) {
            const FlowPath* p = PthLst[i];
            auto number = [](const Zone* z) { return !z || z == &ambient_zone ? 0 : (int)z->number; };
            ends.push_back({number(p->from_zone), number(p->to_zone)});
        }
        std::vector<double> V;
        for (int32_t i = 1; i <= zone_count; i++) V.push_back(ZnLst[i]->Vol);
        const size_t ns = (size_t)h.nctm;
        r.released.assign(r.records.size(), 0.0);
        for (size_t k = 1; k < r.records.size(); k++) {
            const Record &a = r.records[k - 1], &b = r.records[k];
            if (a.time == SIM_DAY_SECONDS && b.time == 0) continue;
            double m = 0;
            for (size_t i = 0; i < V.size(); i++) m += b.D[i] * V[i] * (b.C[i * ns + HE] - a.C[i * ns + HE]);
            for (size_t p = 0; p < ends.size(); p++)
                for (int part = 0; part < 2; part++) {
                    const double F = b.flows[2 * p + (size_t)part];
                    const int from = F > 0 ? ends[p].first : ends[p].second,
                              to = F > 0 ? ends[p].second : ends[p].first;
                    if (to == 0 && from != 0) m += std::fabs(F) * b.C[(size_t)(from - 1) * ns + HE] * h.dt;
                }
            r.released[k] = m;
        }
        return r;
    }
};

TEST_F(ScheduledTracer, TheReleaseRunsOverItsScheduleAtFiveAndOneMinuteSteps) {
    // As the fixtures are (the density varying during the step), and with the density of the step's start.
    for (const char* tsdens : {"     1   0.75    20", "     0   0.75    20"}) {
        SCOPED_TRACE(tsdens);
        const std::string density = "     1   0.75    20";
        const TracerRun five = run("tracer", replaced(text5, density, tsdens)),
                        one = run("tracer-1min", replaced(text1, density, tsdens));
        ASSERT_EQ(five.dt, 300);
        ASSERT_EQ(one.dt, 60);
        ASSERT_GT(five.records.size(), 200u);
        ASSERT_GT(one.records.size(), 1000u);
        const int32_t on = 18 * 3600, off = on + 600;
        // Nothing before 18:00: the 18:00 record holds no helium.
        for (const TracerRun* r : {&five, &one}) {
            EXPECT_NEAR(r->total(), RATE * 600, 1e-6);
            EXPECT_NEAR(r->between(0, on), 0, 1e-7);
            EXPECT_NEAR(r->between(on, off), RATE * 600, 1e-6);
            for (const Record& rec : r->records)
                if (rec.day == 1 && rec.time == on)
                    for (size_t i = 0; i < rec.D.size(); i++)
                        EXPECT_EQ(rec.C[2 * i + HE], 0) << "zone " << i + 1;
        }
        // Each 5-minute record released what the 1-minute run released over it.
        for (size_t k = 1; k < five.records.size(); k++) {
            const Record& rec = five.records[k];
            if (rec.day != 1 || rec.time == 0) continue;
            SCOPED_TRACE("record at " + std::to_string(rec.time) + " s");
            const double expected = rec.time > on && rec.time <= off ? RATE * 300 : 0.0;
            EXPECT_NEAR(five.released[k], expected, 1e-6);
            EXPECT_NEAR(five.released[k], one.between(rec.time - 300, rec.time), 1e-6);
        }
        // The concentrations differ only by the step: within a fifth of the peak before 19:00 (a step
        // early at each step, they differ by more than half of it).
        double peak = 0, apart = 0;
        for (const Record& rec : one.records)
            for (size_t i = 0; i < rec.D.size(); i++) peak = std::max(peak, rec.C[2 * i + HE]);
        for (const Record& a : five.records)
            for (const Record& b : one.records)
                if (a.day == 1 && b.day == 1 && a.time == b.time && a.time <= 19 * 3600)
                    for (size_t i = 0; i < a.D.size(); i++)
                        apart = std::max(apart, std::fabs(a.C[2 * i + HE] - b.C[2 * i + HE]));
        ASSERT_GT(peak, 0);
        EXPECT_LT(apart / peak, 0.2);
    }
}

// The day schedule `burst` as a table of points; trapezoidal when `ramps`.
// A fraction schedule (unit category 1) where its values lie within 0..1, else a temperature
// difference's (7), whose values the files take below 0 and above 1.
std::string burst_schedule(const std::vector<std::pair<std::string, double>>& points, bool ramps) {
    const bool fraction = std::all_of(points.begin(), points.end(),
                                      [](const auto& p) { return p.second >= 0 && p.second <= 1; });
    std::string s = "  1    " + std::to_string(points.size()) + "    " + (ramps ? "1" : "0") +
                    (fraction ? "    1" : "    7") + "    0 burst\nHe release\n";
    for (const auto& p : points) {
        char b[64];
        std::snprintf(b, sizeof b, " %s %g\n", p.first.c_str(), p.second);
        s += b;
    }
    return s;
}

// How the bath fan runs: on all the time, under the `burst` schedule, or set by a control node
// that passes on that schedule's value.
enum FanBy { FAN_ON, FAN_SCHEDULE, FAN_CONTROL };

// The fixture's 5-minute run from 17:00 to 20:00 of day 1 with another `burst` schedule, at the
// step `step` (hh:mm:ss).
std::string tracer_with(const std::string& text, const std::string& burst, const std::string& step,
                        FanBy fan) {
    std::string t =
        replaced(text,
                 "  1    4    0    1    0 burst\nHe release 18:00-18:10\n 00:00:00 0\n 18:00:00 1\n"
                 " 18:10:00 0\n 24:00:00 0\n",
                 burst);
    t = replaced(t, "Jan01 00:00:00  Jan01 00:00:00  Jan02 24:00:00  00:05:00 00:05:00",
                 "Jan01 00:00:00  Jan01 17:00:00  Jan01 20:00:00  " + step + " " + step);
    if (fan == FAN_SCHEDULE)
        t = replaced(t, "   5    0   3  -1   1   0   0   0   0   0   2",
                     "   5    0   3  -1   1   0   0   0   1   0   2");
    if (fan == FAN_CONTROL) {
        t = replaced(t, "0 ! control nodes:\n-999\n",
                     "1 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 sch   1 0 0   0   0 fanctl\n"
                     "Scheduled value\n 1\n-999\n");
        t = replaced(t, "   5    0   3  -1   1   0   0   0   0   0   2",
                     "   5    0   3  -1   1   0   0   0   0   1   2");
    }
    return t;
}

// Schedules changing at a step's end, inside a step and as ramps: each 5-minute record releases
// what the schedule gives over its step (its integral times the source's rate), as a run at 1/60
// of the step does over the same five minutes; a fan under the schedule, or set by a control node
// that passes the schedule on, carries over each step the mean of what it carries in the fine run. Taking
// each schedule's value at the step's end, the records would release a step's worth early or late, or the
// ramps' end values.
TEST_F(ScheduledTracer, EachRecordReleasesWhatItsScheduleGivesOverItsStep) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, double>> points;
        bool ramps;
        FanBy fan;
    };
    const std::vector<Case> cases = {
        {"on at a step's end, off at another's",
         {{"00:00:00", 0}, {"18:00:00", 1}, {"18:10:00", 0}, {"24:00:00", 0}},
         false,
         FAN_SCHEDULE},
        {"on and off inside steps",
         {{"00:00:00", 0}, {"18:02:30", 1}, {"18:07:30", 0}, {"24:00:00", 0}},
         false,
         FAN_CONTROL},
        {"two values changing inside a step and at its end",
         {{"00:00:00", 0},
          {"18:01:00", 0.5},
          {"18:03:20", 1},
          {"18:05:00", 0.25},
          {"18:20:00", 0},
          {"24:00:00", 0}},
         false,
         FAN_ON},
        {"a ramp up and down between steps' ends",
         {{"00:00:00", 0}, {"18:00:00", 0}, {"18:10:00", 1}, {"18:20:00", 0}, {"24:00:00", 0}},
         true,
         FAN_SCHEDULE},
        {"a ramp from inside a step to inside another",
         {{"00:00:00", 0}, {"18:02:30", 0}, {"18:07:30", 1}, {"18:12:30", 0}, {"24:00:00", 0}},
         true,
         FAN_CONTROL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string burst = burst_schedule(c.points, c.ramps);
        const TracerRun coarse = run("coarse", tracer_with(text5, burst, "00:05:00", c.fan));
        const TracerRun fine = run("fine", tracer_with(text5, burst, "00:00:05", c.fan));
        ASSERT_EQ(coarse.records.size(), 37u);
        ASSERT_EQ(fine.records.size(), 2161u);
        // The schedule's integral over (a, b], from its points.
        auto integral = [&](double a, double b) {
            double sum = 0;
            const size_t n = c.points.size();
            std::vector<double> t(n), v(n);
            for (size_t i = 0; i < n; i++) {
                int hh = 0, mm = 0, ss = 0;
                std::sscanf(c.points[i].first.c_str(), "%d:%d:%d", &hh, &mm, &ss);
                t[i] = hh * 3600 + mm * 60 + ss;
                v[i] = c.points[i].second;
            }
            for (size_t i = 0; i + 1 < n; i++) {
                const double p = std::max(a, t[i]), q = std::min(b, t[i + 1]);
                if (q <= p) continue;
                if (!c.ramps) {
                    sum += v[i] * (q - p);
                    continue;
                }
                auto at = [&](double x) { return v[i] + (v[i + 1] - v[i]) * (x - t[i]) / (t[i + 1] - t[i]); };
                sum += 0.5 * (at(p) + at(q)) * (q - p);
            }
            return sum;
        };
        for (size_t k = 1; k < coarse.records.size(); k++) {
            const int32_t t = coarse.records[k].time;
            SCOPED_TRACE("record at " + std::to_string(t) + " s");
            EXPECT_NEAR(coarse.released[k], RATE * integral(t - 300, t), 1e-6);
            EXPECT_NEAR(coarse.released[k], fine.between(t - 300, t), 1e-6);
            if (c.fan == FAN_ON) continue;
            // The fan (path 5) carries the step's mean flow.
            double carried = 0;
            for (const Record& r : fine.records)
                if (r.time > t - 300 && r.time <= t) carried += r.flows[2 * 4] * 5;
            EXPECT_NEAR(coarse.records[k].flows[2 * 4] * 300, carried, 1e-3 * std::fabs(carried));
            if (integral(t - 300, t) == 0) EXPECT_EQ(coarse.records[k].flows[2 * 4], 0);
        }
    }
}

// A signal as a table of points from 0:00: rectangular (each value held to the next point) or
// ramps between them.
struct Signal {
    std::vector<std::pair<std::string, double>> points;
    bool ramps = false;
    // Its value at t s of the day.
    double at(double t) const {
        double value = 0;
        for (size_t i = 0; i < points.size(); i++) {
            int hh = 0, mm = 0, ss = 0;
            std::sscanf(points[i].first.c_str(), "%d:%d:%d", &hh, &mm, &ss);
            const double ti = hh * 3600 + mm * 60 + ss;
            if (ti > t) {
                if (!ramps || i == 0) break;
                int h0 = 0, m0 = 0, s0 = 0;
                std::sscanf(points[i - 1].first.c_str(), "%d:%d:%d", &h0, &m0, &s0);
                const double t0 = h0 * 3600 + m0 * 60 + s0;
                return points[i - 1].second +
                       (points[i].second - points[i - 1].second) * (t - t0) / (ti - t0);
            }
            value = points[i].second;
        }
        return value;
    }
    // Its integral over (a, b], each value taken at least `floor`: by 1/100 s, the midpoints of
    // the pieces.
    double integral(double a, double b, double floor) const {
        const int n = (int)std::lround((b - a) * 100);
        double sum = 0;
        for (int i = 0; i < n; i++) sum += std::max(floor, at(a + (i + 0.5) * (b - a) / n));
        return sum * (b - a) / n;
    }
};

// The fixture's run from 17:00 to 20:00 with the day schedule `burst`, at the step `step`, with the control
// nodes `nodes` (the section's records), the He source and the bath fan set by node `acting`, and the
// discrete values file `dvf` (none when empty) beside the project.
std::string tracer_controlled(const std::string& text, const std::string& burst, const std::string& step,
                              int count, const std::string& nodes, int acting, const std::string& dvf) {
    std::string t = tracer_with(text, burst, step, FAN_ON);
    t = replaced(
        t, "0 ! control nodes:\n-999\n",
        std::to_string(count) + " ! control nodes:\n! # typ seq f n  c1  c2 name\n" + nodes + "-999\n");
    t = replaced(t, "   5    0   3  -1   1   0   0   0   0   0   2",
                 "   5    0   3  -1   1   0   0   0   0   " + std::to_string(acting) + "   2");
    t = replaced(t, "  1   5   1   1   0     1", "  1   5   1   1   " + std::to_string(acting) + "     1");
    if (!dvf.empty()) t = replaced(t, "null ! no discrete values file", "steps.dvf ! discrete values file");
    return t;
}

// A source and a fan set by a control node that passes on a schedule's or a discrete values file's
// values: each 5-minute record releases the source's rate times the values' integral over its
// step, each below 0 counted as 0, and the fan carries the mean of what it carries in a run at
// 1/60 of the step. A change at a step's end belongs to the next step. A node between that is not
// a pass node (a multiplier) works on the values' mean over the step, and the actuators take its
// output, below 0 as 0.
TEST_F(ScheduledTracer, ActuatorsTakeTheValuesPassedOnOverTheStep) {
    const std::string values_node = "  1 dvf   1 0 0   0   0 fanvalue\nDiscrete (DVF) value\n Fan\n";
    const std::string schedule_node = "  1 sch   1 0 0   0   0 sched\nScheduled value\n 1\n";
    // Node 3, the product of node 1 and a constant 1.
    const std::string times_one =
        "  2 set   2 0 0   0   0 one\nConstant value\n 1\n"
        "  3 mul   3 0 2   1   2 times\nMultiply two inputs\n\n";
    const Signal values{
        {{"00:00:00", 0.2}, {"18:00:00", 1}, {"18:07:30", 0.5}, {"18:20:00", 0}, {"24:00:00", 0}}};
    const Signal signs{{{"00:00:00", 0},
                        {"18:00:00", 1},
                        {"18:17:30", -2},
                        {"18:20:00", 0.4},
                        {"18:30:00", 0},
                        {"24:00:00", 0}}};
    const Signal ramp{{{"00:00:00", 0},
                       {"18:00:00", 0},
                       {"18:10:00", 1},
                       {"18:25:00", -1},
                       {"18:30:00", 0},
                       {"24:00:00", 0}},
                      true};
    struct Case {
        const char* what;
        Signal signal;
        bool values_file;  // else the burst schedule
        int count;
        std::string nodes;
        int acting;
        bool mean_first;  // the actuators take the step's mean, below 0 as 0
    };
    const std::vector<Case> cases = {
        {"a values file changing at a step's end and inside a step", values, true, 1, values_node, 1, false},
        {"a values file times a constant", values, true, 3, values_node + times_one, 3, false},
        {"a values file with values below 0", signs, true, 1, values_node, 1, false},
        {"a schedule node with values below 0", signs, false, 1, schedule_node, 1, false},
        {"a ramp below 0 inside a step", ramp, false, 1, schedule_node, 1, false},
        {"a schedule through two pass nodes", signs, false, 3,
         schedule_node + "  2 pas   2 0 1   1   0 pass\nSplit (or pass) input\n\n"
                         "  3 pas   3 0 1   2   0 again\nSplit (or pass) input\n\n",
         3, false},
        {"a schedule times a constant: the mean first", signs, false, 3, schedule_node + times_one, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dvf;
        if (c.values_file) {
            dvf = "DiscreteValuesFile VorodiD 2.1\nfan and source\n01/01 01/01\n1\nFan\n";
            for (const auto& p : c.signal.points)
                dvf += "01/01 " + p.first + " " + std::to_string(p.second) + "\n";
            write_text_file(dir.file("steps.dvf"), dvf);
        }
        const std::string burst = c.values_file ? burst_schedule({{"00:00:00", 0}, {"24:00:00", 0}}, false)
                                                : burst_schedule(c.signal.points, c.signal.ramps);
        const TracerRun coarse =
            run("coarse", tracer_controlled(text5, burst, "00:05:00", c.count, c.nodes, c.acting, dvf));
        const TracerRun fine =
            run("fine", tracer_controlled(text5, burst, "00:00:05", c.count, c.nodes, c.acting, dvf));
        ASSERT_EQ(coarse.records.size(), 37u);
        ASSERT_EQ(fine.records.size(), 2161u);
        for (size_t k = 1; k < coarse.records.size(); k++) {
            const int32_t t = coarse.records[k].time;
            SCOPED_TRACE("record at " + std::to_string(t) + " s");
            const double given = c.mean_first ? std::max(0.0, c.signal.integral(t - 300, t, -HUGE_VAL))
                                              : c.signal.integral(t - 300, t, 0.0);
            EXPECT_NEAR(coarse.released[k], RATE * given, 1e-6);
            if (given == 0) {
                EXPECT_EQ(coarse.records[k].flows[2 * 4], 0);
            }
            if (c.mean_first) continue;
            EXPECT_NEAR(coarse.released[k], fine.between(t - 300, t), 1e-6);
            // The fan (path 5) carries the step's mean flow.
            double carried = 0;
            for (const Record& r : fine.records)
                if (r.time > t - 300 && r.time <= t) carried += r.flows[2 * 4] * 5;
            EXPECT_NEAR(coarse.records[k].flows[2 * 4] * 300, carried, 1e-3 * std::fabs(carried));
        }
    }
}

// s of the day of "hh:mm:ss".
int32_t hms_seconds(const std::string& hms) {
    int hh = 0, mm = 0, ss = 0;
    std::sscanf(hms.c_str(), "%d:%d:%d", &hh, &mm, &ss);
    return hh * 3600 + mm * 60 + ss;
}

// A run's report node's values by time of day, from its report file.
std::vector<std::pair<int32_t, double>> report_values(const std::string& rpt) {
    std::vector<std::pair<int32_t, double>> out;
    std::istringstream in(read_text_file(rpt));
    std::string line;
    for (int n = 0; std::getline(in, line); n++) {
        if (n < 2) continue;
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        out.push_back({hms_seconds(line.substr(a + 1, b - a - 1)), std::stod(line.substr(b + 1))});
    }
    return out;
}

// The fixture's text with day schedules 3 and 4 for a delay's shapes: a rise over 2 hours, a fall
// over 1.5 hours.
std::string with_delay_shapes(const std::string& text) {
    return replaced(replaced(text, "2 ! day-schedules:", "4 ! day-schedules:"), "-999\n1 ! week-schedules:",
                    "  3    3    1    1    0 rise\nRise over 2 h\n 00:00:00 0\n 02:00:00 1\n 24:00:00 1\n"
                    "  4    3    1    1    0 fall\nFall over 1.5 h\n 00:00:00 1\n 01:30:00 0\n"
                    " 24:00:00 0\n-999\n1 ! week-schedules:");
}

// A delay by schedule fed by a schedule node whose pulse rises at `on` and falls at `off`: the delay
// counts from the instant the schedule changed (the start of the step at a step's end, inside it
// where the change falls there), so that the shape its report node writes at each step's end is the
// same at the step and at 1/60 of it, and is the shape's own value there (a rise over 2 hours, a
// fall over 1.5 hours from where the rise left it). Counted from the step's start with the step's
// mean as its input, a change inside a step would start the shape again at the next step. A delay by
// exponential decay (30 minutes rising, 20 falling) follows the schedule's value from its change, as
// at 1/60 of the step, not the step's mean.
TEST_F(ScheduledTracer, ADelayCountsFromTheStepItsInputChangesIn) {
    struct Case {
        const char* step;
        const char* fine;
        const char* on;
        const char* off;
        bool exponential;
    };
    const Case cases[] = {
        {"00:01:00", "00:00:01", "18:10:00", "18:40:00", false},
        {"00:05:00", "00:00:05", "18:10:00", "18:40:00", false},
        {"01:00:00", "00:01:00", "18:00:00", "19:00:00", false},
        // Changes inside the steps: the mean over the first step is not where the input settles.
        {"00:15:00", "00:00:15", "18:10:00", "18:40:00", false},
        {"01:00:00", "00:01:00", "18:10:00", "19:40:00", false},
        {"00:15:00", "00:00:15", "18:10:00", "18:40:00", true},
        {"01:00:00", "00:01:00", "18:10:00", "19:40:00", true},
    };
    auto nodes = [](bool exponential) {
        return std::string("3 ! control nodes:\n! # typ seq f n  c1  c2 name\n"
                           "  1 sch   1 0 0   0   0 pulse\nScheduled value\n 1\n") +
               (exponential ? "  2 dlx   2 0 1   1   0 delay\nDelay input by exponential\n 1800 1200\n"
                            : "  2 dls   2 0 1   1   0 delay\nDelay input by schedule\n 3 4\n") +
               "  3 log   3 0 1   2   0 dlog\nReport input\n 0 1 0 Delay n/a\n-999\n";
    };
    auto seconds = hms_seconds;
    auto reported = [&](const std::string& name) { return report_values(dir.file(name + ".rpt")); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.exponential ? " exponential" : ""));
        const std::string burst =
            burst_schedule({{"00:00:00", 0}, {c.on, 1}, {c.off, 0}, {"24:00:00", 0}}, false);
        std::string text = replaced(text5, "0 ! control nodes:\n-999\n", nodes(c.exponential));
        text = with_delay_shapes(text);
        run("coarse", tracer_with(text, burst, c.step, FAN_ON));
        run("fine", tracer_with(text, burst, c.fine, FAN_ON));
        const auto coarse = reported("coarse"), fine = reported("fine");
        ASSERT_EQ(coarse.size(), 1u + 3 * 3600 / (size_t)seconds(c.step));
        const double on = seconds(c.on), off = seconds(c.off), top = std::min(1.0, (off - on) / 7200);
        for (const auto& [t, value] : coarse) {
            SCOPED_TRACE(t);
            double shape = t <= on    ? 0
                           : t <= off ? (t - on) / 7200
                                      : top * std::max(0.0, 1 - (t - off) / 5400);
            if (c.exponential) {
                const double high = 1 - std::exp(-(off - on) / 1800);
                shape = t <= on    ? 0
                        : t <= off ? 1 - std::exp(-(t - on) / 1800)
                                   : high * std::exp(-(t - off) / 1200);
            }
            EXPECT_NEAR(value, shape, 1e-6);
            const auto same =
                std::find_if(fine.begin(), fine.end(), [&](const auto& f) { return f.first == t; });
            ASSERT_NE(same, fine.end());
            EXPECT_NEAR(value, same->second, 1e-6);
        }
    }
}

// A delay fed by a schedule node or a discrete values node whose input rises at a step's start and
// changes again inside that step (back to where it was, or on to another value), or three times in
// an hour: each change counts from the instant it happens, so that the delay its report node writes
// at each step's end is what the run at 1/60 of the step writes there. Taking only the value in
// force at the step's end from the last change, a delay by schedule loses the rise when the input
// comes back inside the step.
TEST_F(ScheduledTracer, ADelayFollowsEveryChangeOfItsInputInsideAStep) {
    const std::vector<std::pair<std::string, double>> back = {
        {"00:00:00", 0.2}, {"18:00:00", 1}, {"18:02:27", 0.2}, {"24:00:00", 0.2}};
    const std::vector<std::pair<std::string, double>> on = {
        {"00:00:00", 0.2}, {"18:00:00", 1}, {"18:02:27", 0.6}, {"24:00:00", 0.6}};
    const std::vector<std::pair<std::string, double>> thrice = {{"00:00:00", 0.2}, {"18:00:00", 1},
                                                                {"18:02:27", 0.6}, {"18:40:10", 0},
                                                                {"18:51:00", 0.9}, {"24:00:00", 0.9}};
    struct Case {
        const char* what;
        const std::vector<std::pair<std::string, double>>* signal;
        const char* step;
        const char* fine;
        bool exponential;
        bool values_file;  // else a schedule node
    };
    std::vector<Case> cases;
    for (bool exponential : {false, true})
        for (const auto& [step, fine] : {std::pair<const char*, const char*>{"00:05:00", "00:00:05"},
                                         {"00:15:00", "00:00:15"},
                                         {"01:00:00", "00:01:00"}}) {
            cases.push_back({"back", &back, step, fine, exponential, false});
            cases.push_back({"on", &on, step, fine, exponential, false});
        }
    for (bool exponential : {false, true}) {
        cases.push_back({"back, a values file", &back, "00:15:00", "00:00:15", exponential, true});
        cases.push_back(
            {"three changes in an hour, a values file", &thrice, "01:00:00", "00:01:00", exponential, true});
        cases.push_back({"three changes in an hour", &thrice, "01:00:00", "00:01:00", exponential, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + c.step +
                     (c.exponential ? ", exponential" : ", by schedule"));
        const std::string input = c.values_file
                                      ? "  1 dvf   1 0 0   0   0 pulse\nDiscrete (DVF) value\n Fan\n"
                                      : "  1 sch   1 0 0   0   0 pulse\nScheduled value\n 1\n";
        const std::string nodes =
            "3 ! control nodes:\n! # typ seq f n  c1  c2 name\n" + input +
            (c.exponential ? "  2 dlx   2 0 1   1   0 delay\nDelay input by exponential\n 1800 1200\n"
                           : "  2 dls   2 0 1   1   0 delay\nDelay input by schedule\n 3 4\n") +
            "  3 log   3 0 1   2   0 dlog\nReport input\n 0 1 0 Delay n/a\n-999\n";
        std::string text = with_delay_shapes(replaced(text5, "0 ! control nodes:\n-999\n", nodes));
        std::string burst = burst_schedule(*c.signal, false);
        if (c.values_file) {
            std::string dvf = "DiscreteValuesFile VorodiD 2.1\ndelay input\n01/01 01/01\n1\nFan\n";
            for (const auto& p : *c.signal) dvf += "01/01 " + p.first + " " + std::to_string(p.second) + "\n";
            write_text_file(dir.file("steps.dvf"), dvf);
            text = replaced(text, "null ! no discrete values file", "steps.dvf ! discrete values file");
            burst = burst_schedule({{"00:00:00", 0}, {"24:00:00", 0}}, false);
        }
        run("coarse", tracer_with(text, burst, c.step, FAN_ON));
        run("fine", tracer_with(text, burst, c.fine, FAN_ON));
        const auto coarse = report_values(dir.file("coarse.rpt")), fine = report_values(dir.file("fine.rpt"));
        ASSERT_EQ(coarse.size(), 1u + 3 * 3600 / (size_t)hms_seconds(c.step));
        bool moved = false;  // the delay left 0.2
        for (const auto& [t, value] : coarse) {
            SCOPED_TRACE(t);
            const auto same =
                std::find_if(fine.begin(), fine.end(), [&](const auto& f) { return f.first == t; });
            ASSERT_NE(same, fine.end());
            EXPECT_NEAR(value, same->second, 1e-6);
            moved = moved || std::fabs(value - 0.2) > 1e-3;
        }
        EXPECT_TRUE(moved);
    }
}

// A delay fed through nodes that compute (a multiplier by a constant 1; a sum of a schedule node's
// values and a discrete values file's, which change at other instants; a sum with a constant 0)
// follows each change of their output inside a step: its report node writes at each step's end
// what the run at 1/60 of the step writes there, within 1e-3. Taken from the step's start toward
// the output of the step's means, a record was off by up to 0.40 (a delay of 60 s at 15-minute
// steps).
TEST_F(ScheduledTracer, ADelayThroughComputingNodesFollowsTheirPiecesInsideAStep) {
    const std::vector<std::pair<std::string, double>> pulse = {{"00:00:00", 0.2}, {"18:00:00", 1},
                                                               {"18:02:27", 0.6}, {"18:40:10", 0},
                                                               {"18:51:00", 0.9}, {"24:00:00", 0.9}};
    const std::string file = "DiscreteValuesFile VorodiD 2.1\ndelay input\n01/01 01/01\n1\nFan\n"
                             "01/01 00:00:00 0\n01/01 17:31:10 0.3\n01/01 18:04:50 -0.4\n"
                             "01/01 18:21:40 0.1\n01/01 24:00:00 0.1\n";
    write_text_file(dir.file("steps.dvf"), file);
    const std::string schedule = "  1 sch   1 0 0   0   0 pulse\nScheduled value\n 1\n";
    const struct {
        const char* what;
        std::string nodes;  // nodes 1 to 3, node 3 the delay's input
    } inputs[] = {
        {"a schedule times 1", schedule + "  2 set   2 0 0   0   0 one\nConstant value\n 1\n"
                                          "  3 mul   3 0 2   1   2 times\nMultiply two inputs\n\n"},
        {"a schedule plus a values file", schedule + "  2 dvf   2 0 0   0   0 file\nDiscrete (DVF) value\n Fan\n"
                                                     "  3 add   3 0 2   1   2 plus\nAdd two inputs\n\n"},
        {"a schedule plus 0", schedule + "  2 set   2 0 0   0   0 zero\nConstant value\n 0\n"
                                         "  3 add   3 0 2   2   1 plus\nAdd two inputs\n\n"},
    };
    for (const auto& in : inputs)
        for (bool exponential : {false, true})
            for (const auto& [step, fine] : {std::pair<const char*, const char*>{"00:05:00", "00:00:05"},
                                             {"00:15:00", "00:00:15"},
                                             {"01:00:00", "00:01:00"}}) {
                SCOPED_TRACE(std::string(in.what) + " at " + step + (exponential ? ", exponential" : ", by schedule"));
                const std::string nodes =
                    "5 ! control nodes:\n! # typ seq f n  c1  c2 name\n" + in.nodes +
                    (exponential ? "  4 dlx   4 0 1   3   0 delay\nDelay input by exponential\n 1800 1200\n"
                                 : "  4 dls   4 0 1   3   0 delay\nDelay input by schedule\n 3 4\n") +
                    "  5 log   5 0 1   4   0 dlog\nReport input\n 0 1 0 Delay n/a\n-999\n";
                std::string text = with_delay_shapes(replaced(text5, "0 ! control nodes:\n-999\n", nodes));
                text = replaced(text, "null ! no discrete values file", "steps.dvf ! discrete values file");
                run("coarse", tracer_with(text, burst_schedule(pulse, false), step, FAN_ON));
                run("fine", tracer_with(text, burst_schedule(pulse, false), fine, FAN_ON));
                const auto coarse = report_values(dir.file("coarse.rpt")),
                           finer = report_values(dir.file("fine.rpt"));
                ASSERT_EQ(coarse.size(), 1u + 3 * 3600 / (size_t)hms_seconds(step));
                for (const auto& [at, value] : coarse) {
                    SCOPED_TRACE(at);
                    const auto same =
                        std::find_if(finer.begin(), finer.end(), [&](const auto& f) { return f.first == at; });
                    ASSERT_NE(same, finer.end());
                    EXPECT_NEAR(value, same->second, 1e-3);
                }
            }
}

// A delay whose schedule input is evaluated after it (unsequenced, numbered after it) reads the
// schedule's output of the step before, from the step's start, whatever this step's values are:
// the same where this step's mean happens to equal the step before's (0.5 over 17:55-18:00, then
// 0 and 1 inside 18:00-18:05) as where it does not (the change a minute later). A delay by
// exponential decay of 30 minutes: each record is the closed form of that reading.
TEST_F(ScheduledTracer, AnUnsequencedDelayInputReadsTheStepBeforeWhateverItsMean) {
    for (const char* change : {"18:02:30", "18:03:30"}) {
        SCOPED_TRACE(change);
        const std::vector<std::pair<std::string, double>> signal = {
            {"00:00:00", 0}, {"17:55:00", 0.5}, {"18:00:00", 0}, {change, 1}, {"24:00:00", 1}};
        const std::string nodes =
            "3 ! control nodes:\n! # typ seq f n  c1  c2 name\n"
            "  1 dlx   1 0 1   3   0 delay\nDelay input by exponential\n 1800 1800\n"
            "  2 log   2 0 1   1   0 dlog\nReport input\n 0 1 0 Delay n/a\n"
            "  3 sch   0 0 0   0   0 pulse\nScheduled value\n 1\n-999\n";
        const std::string text = replaced(text5, "0 ! control nodes:\n-999\n", nodes);
        run("coarse", tracer_with(text, burst_schedule(signal, false), "00:05:00", FAN_ON));
        const auto coarse = report_values(dir.file("coarse.rpt"));
        ASSERT_EQ(coarse.size(), 37u);
        const Signal s{signal};
        double v = 0, before = 0;  // the delay, and the schedule's mean over the step before
        const double e = std::exp(-300.0 / 1800);
        for (size_t k = 1; k < coarse.size(); k++) {
            const int32_t at = coarse[k].first;
            SCOPED_TRACE(at);
            v = before + (v - before) * e;
            EXPECT_NEAR(coarse[k].second, v, 1e-6);
            before = s.integral(at - 300, at, -HUGE_VAL) / 300;
        }
    }
}

// Decaying, power-law and peak sources under schedules changing inside steps and as ramps, also
// passed on by a schedule control node (its values below 0 as 0): each 5-minute record releases
// the model's integral over its step times the schedule there (their time counted from the run's
// start at 17:00), as the same run at 1/60 of the step does, within 1e-3 of G0 dt, and the three
// hours within 1e-3 of their release. At each step's end rate, a decaying source's record is off
// by up to a tenth of it; with the node's mean over the step times the model's integral, a
// peak's records are off by more than 1e-3 of G0 dt.
TEST_F(ScheduledTracer, ModelSourcesReleaseTheirIntegralOverEachStep) {
    const double G0 = 1e-4;
    struct Case {
        const char* what;
        const char* element;                 // the element's keyword and model line
        std::function<double(double)> rate;  // kg/s at t s from the run's start
        std::vector<std::pair<std::string, double>> points;
        bool ramps;
        bool by_node = false;  // a schedule node passes the schedule on to the source's control
    };
    // a exp(-(ln(t / tp) / b)^2 / 2) of a = G0.
    auto peak = [&](double b, double tp) {
        return [=](double t) {
            const double x = std::log(t / tp) / b;
            return t > 0 ? G0 * std::exp(-0.5 * x * x) : 0.0;
        };
    };
    const std::vector<Case> cases = {
        {"decaying, on and off inside steps",
         "eds Herelease\nHe\n 0.0001 0.001 0 0\n",
         [&](double t) { return G0 * std::exp(-1e-3 * t); },
         {{"00:00:00", 0}, {"17:02:30", 1}, {"18:07:30", 0.5}, {"19:12:30", 0}, {"24:00:00", 0}},
         false},
        {"power law, ramps",
         "plm Herelease\nHe\n 0.0001 0.5 600 0 0\n",
         [&](double t) { return G0 * std::pow(std::max(t, 600.0) / 3600, -0.5); },
         {{"00:00:00", 0}, {"17:00:00", 0}, {"17:12:30", 1}, {"19:02:30", 0.2}, {"24:00:00", 0.2}},
         true},
        {"peak, on inside a step",
         "pkm Herelease\nHe\n 0.0001 0.5 1800 0 0\n",
         peak(0.5, 1800),
         {{"00:00:00", 0}, {"17:07:30", 1}, {"24:00:00", 1}},
         false},
        {"a narrow peak under a schedule node, below 0 inside a step",
         "pkm Herelease\nHe\n 0.0001 0.25 3000 0 0\n",
         peak(0.25, 3000),
         {{"00:00:00", 0},
          {"17:07:30", 1},
          {"17:42:30", 0.3},
          {"17:51:40", -0.5},
          {"17:57:30", 1},
          {"24:00:00", 1}},
         false,
         true},
        {"a peak under a schedule node, ramps below and above 0",
         "pkm Herelease\nHe\n 0.0001 0.5 1800 0 0\n",
         peak(0.5, 1800),
         {{"00:00:00", 0},
          {"17:00:00", -1},
          {"17:12:30", 1},
          {"17:32:30", -0.5},
          {"18:02:30", 1},
          {"24:00:00", 1}},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string burst = burst_schedule(c.points, c.ramps);
        auto with = [&](const std::string& step) {
            std::string t = replaced(tracer_with(text5, burst, step, FAN_ON),
                                     "ccf Herelease\n0.1 kg He over 10 min\n 0.00016667 0 0 0\n", c.element);
            if (!c.by_node) return t;
            t = replaced(t, "0 ! control nodes:\n-999\n",
                         "1 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 sch   1 0 0   0   0 sched\n"
                         "Scheduled value\n 1\n-999\n");
            return replaced(t, "  1   5   1   1   0     1", "  1   5   1   1   1     1");
        };
        const TracerRun coarse = run("coarse", with("00:05:00")), fine = run("fine", with("00:00:05"));
        ASSERT_EQ(coarse.records.size(), 37u);
        ASSERT_EQ(fine.records.size(), 2161u);
        // The schedule's value at x s of the day.
        auto value = [&](double x) {
            size_t k = 0;
            double at = 0, next = 0;
            for (size_t i = 0; i < c.points.size(); i++) {
                int hh = 0, mm = 0, ss = 0;
                std::sscanf(c.points[i].first.c_str(), "%d:%d:%d", &hh, &mm, &ss);
                if (hh * 3600 + mm * 60 + ss <= x) k = i, at = hh * 3600 + mm * 60 + ss;
            }
            const double floor = c.by_node ? 0.0 : -HUGE_VAL;
            if (!c.ramps || k + 1 >= c.points.size()) return std::max(floor, c.points[k].second);
            int hh = 0, mm = 0, ss = 0;
            std::sscanf(c.points[k + 1].first.c_str(), "%d:%d:%d", &hh, &mm, &ss);
            next = hh * 3600 + mm * 60 + ss;
            return std::max(floor, c.points[k].second +
                                       (c.points[k + 1].second - c.points[k].second) * (x - at) / (next - at));
        };
        // The model's release times the schedule over (a, b] s of the day, by the midpoint rule.
        auto integral = [&](int32_t a, int32_t b) {
            double sum = 0;
            for (double x = a + 0.125; x < b; x += 0.25) sum += 0.25 * c.rate(x - 17 * 3600) * value(x);
            return sum;
        };
        double total = 0;
        for (size_t k = 1; k < coarse.records.size(); k++) {
            const int32_t t = coarse.records[k].time;
            SCOPED_TRACE("record at " + std::to_string(t) + " s");
            EXPECT_NEAR(coarse.released[k], fine.between(t - 300, t), 1e-3 * G0 * 300);
            EXPECT_NEAR(coarse.released[k], integral(t - 300, t), 1e-3 * G0 * 300);
            total += integral(t - 300, t);
        }
        ASSERT_GT(total, 0);
        EXPECT_NEAR(coarse.total(), total, 1e-3 * total);
        EXPECT_NEAR(fine.total(), total, 1e-3 * total);
    }
}

// A steady run's instant takes each schedule's value there, a change at that instant included:
// at 18:00 the source releases, at 18:10 it does not.
TEST_F(ScheduledTracer, ASteadyInstantTakesTheValueThere) {
    std::string text = replaced(text5, " 2 2 2 2 1 2 2 2 2 2 2 2", " 1 1 1 1 1 1 1 1 1 1 1 1");
    text = replaced(text, "     1      1     30   1e-05", "     0      1     30   1e-05");
    text = replaced(text, "    2             30  1.00e-04", "    1             30  1.00e-04");
    for (const char* when : {"18:00:00", "18:10:00", "17:59:59"}) {
        SCOPED_TRACE(when);
        const std::string t = replaced(text, "  Jan01 00:00:00  Jan01 00:00:00",
                                       std::string("  Jan01 ") + when + "  Jan01 00:00:00");
        write_text_file(dir.file("steady.prj"), t);
        FILE* f = std::fopen(dir.file("steady.log").c_str(), "w");
        ASSERT_EQ(solver_run(dir.file("steady.prj").c_str(), f), 0);
        std::fclose(f);
        SimHeader h{};
        const std::vector<Record> records = records_of(dir.file("steady.sim"), &h);
        ASSERT_EQ(records.size(), 1u);
        // The living room holds the source.
        const double living = records[0].C[2 * 4 + HE];
        if (std::string(when) == "18:00:00")
            EXPECT_GT(living, 1e-5);
        else
            EXPECT_EQ(living, 0);
    }
}

// A day's last step ends at 24:00 under that day's type and schedule: a release from 23:55 on day 1
// (whose type takes `burst`; day 2's takes `off`) is in day 1's 24:00 record, and nothing before.
TEST_F(ScheduledTracer, TheDaysLastStepTakesItsDaysSchedule) {
    const std::string burst = burst_schedule({{"00:00:00", 0}, {"23:55:00", 1}, {"24:00:00", 0}}, false);
    const TracerRun r =
        run("late", replaced(text5,
                             "  1    4    0    1    0 burst\nHe release 18:00-18:10\n 00:00:00 0\n"
                             " 18:00:00 1\n 18:10:00 0\n 24:00:00 0\n",
                             burst));
    ASSERT_EQ(r.records.size(), 2u * 289u);
    EXPECT_NEAR(r.total(), RATE * 300, 1e-6);
    EXPECT_NEAR(r.between(0, SIM_DAY_SECONDS - 300), 0, 1e-7);
    EXPECT_NEAR(r.released[288], RATE * 300, 1e-6);
    EXPECT_EQ(r.records[288].time, SIM_DAY_SECONDS);
}

// Decaying and peak sources set by a discrete values node, directly or through two pass nodes, whose
// values change inside hourly steps (below 0 too): each record releases the model's integral times
// the file's values there, each below 0 as 0 (the model's time counted from the run's start at
// 17:00), as the run at 1/60 of the step does, within 1e-3 of G0 dt. So do they through a
// multiplier by a constant 1 and through a sum of the file's values and a schedule node's, whose
// values change at other instants (the nodes between evaluated for each piece of the two): taken as
// the product of the nodes' output over the step's means and the model's integral, a record was
// off by up to 0.14 of G0 dt.
TEST_F(ScheduledTracer, ModelSourcesUnderAValuesFileReleaseOverItsPieces) {
    const double G0 = 1e-4, dt = 3600;
    const Signal values{{{"00:00:00", 0},
                         {"17:20:00", 1},
                         {"17:45:00", 0.4},
                         {"18:30:00", -0.5},
                         {"18:50:00", 1},
                         {"19:10:00", 0.3},
                         {"24:00:00", 0.3}}};
    const std::string file_node = "  1 dvf   1 0 0   0   0 srcvalue\nDiscrete (DVF) value\n Fan\n";
    const std::string two_passes =
        "  2 pas   2 0 1   1   0 pass\nSplit (or pass) input\n\n"
        "  3 pas   3 0 1   2   0 again\nSplit (or pass) input\n\n";
    const std::string times_one =
        "  2 set   2 0 0   0   0 one\nConstant value\n 1\n"
        "  3 mul   3 0 2   1   2 times\nMultiply two inputs\n\n";
    // The schedule node's values, which the sum adds to the file's.
    const Signal added{{{"00:00:00", 0.1},
                        {"17:10:00", 0.5},
                        {"17:55:00", -1},
                        {"18:12:30", 0.2},
                        {"19:33:20", -0.1},
                        {"24:00:00", -0.1}}};
    const std::string plus_schedule =
        "  2 sch   2 0 0   0   0 sched\nScheduled value\n 1\n"
        "  3 add   3 0 2   1   2 plus\nAdd two inputs\n\n";
    auto decaying = [&](double t) { return G0 * std::exp(-1e-3 * t); };
    auto peak = [&](double t) {
        const double x = std::log(t / 1800) / 0.5;
        return t > 0 ? G0 * std::exp(-0.5 * x * x) : 0.0;
    };
    struct Case {
        const char* what;
        const char* element;
        std::function<double(double)> rate;  // kg/s at t s from the run's start
        int count;
        std::string nodes;
        double bound;  // of a record against the run at 1/60 of the step, in G0 dt
        bool summed = false;  // the schedule node's values are added to the file's
    };
    const char* eds = "eds Herelease\nHe\n 0.0001 0.001 0 0\n";
    const char* pkm = "pkm Herelease\nHe\n 0.0001 0.5 1800 0 0\n";
    const std::vector<Case> cases = {
        {"decaying, the file's node", eds, decaying, 1, file_node, 1e-3},
        {"peak, the file's node", pkm, peak, 1, file_node, 1e-3},
        {"decaying, two pass nodes", eds, decaying, 3, file_node + two_passes, 1e-3},
        {"peak, two pass nodes", pkm, peak, 3, file_node + two_passes, 1e-3},
        {"decaying, a multiplier", eds, decaying, 3, file_node + times_one, 1e-3},
        {"peak, a multiplier", pkm, peak, 3, file_node + times_one, 1e-3},
        {"decaying, a sum with a schedule", eds, decaying, 3, file_node + plus_schedule, 1e-3, true},
        {"peak, a sum with a schedule", pkm, peak, 3, file_node + plus_schedule, 1e-3, true},
    };
    std::string dvf = "DiscreteValuesFile VorodiD 2.1\nsource\n01/01 01/01\n1\nFan\n";
    for (const auto& p : values.points) dvf += "01/01 " + p.first + " " + std::to_string(p.second) + "\n";
    write_text_file(dir.file("steps.dvf"), dvf);
    const std::string off = burst_schedule({{"00:00:00", 0}, {"24:00:00", 0}}, false);
    const char* constant = "ccf Herelease\n0.1 kg He over 10 min\n 0.00016667 0 0 0\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string schedule = c.summed ? burst_schedule(added.points, false) : off;
        auto with = [&](const char* step) {
            return replaced(tracer_controlled(text5, schedule, step, c.count, c.nodes, c.count, "steps.dvf"),
                            constant, c.element);
        };
        const TracerRun coarse = run("coarse", with("01:00:00")), fine = run("fine", with("00:01:00"));
        ASSERT_EQ(coarse.records.size(), 4u);
        ASSERT_EQ(fine.records.size(), 181u);
        for (size_t k = 1; k < coarse.records.size(); k++) {
            const int32_t t = coarse.records[k].time;
            SCOPED_TRACE("record at " + std::to_string(t) + " s");
            const double given = fine.between(t - (int32_t)dt, t);
            EXPECT_NEAR(coarse.released[k], given, c.bound * G0 * dt);
            if (c.bound > 1e-3) continue;
            // The model's release times the file's values, by the midpoint rule over 1/4 s.
            double exact = 0;
            for (double x = t - dt + 0.125; x < t; x += 0.25)
                exact += 0.25 * c.rate(x - 17 * 3600) * std::max(0.0, values.at(x) + (c.summed ? added.at(x) : 0));
            EXPECT_NEAR(coarse.released[k], exact, 1e-3 * G0 * dt);
        }
    }
}

// A schedule that changes at midnight, on days of different types: a run split at midnight writes
// the second day as the whole run does, byte for byte: with the source under its schedule, with
// the source and the fan set by a schedule node passing on values below 0, with the source set by
// a delay mid-ramp at midnight and the fan by a discrete values file changing inside steps, with a
// peak source and the fan set by that file, and with a decaying and a power-law source, whose time
// goes on from the run the split run continues.
TEST_F(ScheduledTracer, ARunSplitAtMidnightWritesTheWholeRunsSecondDay) {
    enum Drive { BY_SCHEDULE, BY_NODE, BY_DELAY_AND_FILE, BY_FILE };
    const char* constant = "ccf Herelease\n0.1 kg He over 10 min\n 0.00016667 0 0 0\n";
    const struct {
        const char* element;
        Drive drive;
    } cases[] = {{constant, BY_SCHEDULE},
                 {constant, BY_NODE},
                 {constant, BY_DELAY_AND_FILE},
                 {"pkm Herelease\nHe\n 0.0001 2 7200 0 0\n", BY_FILE},
                 {"eds Herelease\nHe\n 0.0001 1e-05 0 0\n", BY_SCHEDULE},
                 {"plm Herelease\nHe\n 0.0001 0.5 600 0 0\n", BY_SCHEDULE}};
    for (const auto& c : cases) {
        const Drive drive = c.drive;
        SCOPED_TRACE(std::string(c.element) + " drive " + std::to_string(drive));
        const std::string burst =
            drive != BY_SCHEDULE
                ? burst_schedule(
                      {{"00:00:00", 1}, {"00:02:30", -1}, {"23:55:00", 1}, {"23:57:30", -2}, {"24:00:00", 0}},
                      false)
                : burst_schedule({{"00:00:00", 1}, {"00:02:30", 0}, {"23:55:00", 1}, {"24:00:00", 0}}, false);
        std::string text =
            replaced(text5,
                     "  1    4    0    1    0 burst\nHe release 18:00-18:10\n 00:00:00 0\n 18:00:00 1\n"
                     " 18:10:00 0\n 24:00:00 0\n",
                     burst);
        text = replaced(text, constant, c.element);
        text = replaced(text, " 2 2 2 2 1 2 2 2 2 2 2 2", " 2 2 2 2 1 1 2 2 2 2 2 2");
        const std::string schedule_node = "  1 sch   1 0 0   0   0 sched\nScheduled value\n 1\n";
        const std::string fan = "   5    0   3  -1   1   0   0   0   0   0   2",
                          source = "  1   5   1   1   0     1";
        if (drive == BY_NODE) {
            text = replaced(text, "0 ! control nodes:\n-999\n",
                            "1 ! control nodes:\n! # typ seq f n  c1  c2 name\n" + schedule_node + "-999\n");
            text = replaced(text, fan, "   5    0   3  -1   1   0   0   0   0   1   2");
            text = replaced(text, source, "  1   5   1   1   1     1");
        }
        if (drive == BY_DELAY_AND_FILE || drive == BY_FILE) {
            text = replaced(with_delay_shapes(text), "0 ! control nodes:\n-999\n",
                            "3 ! control nodes:\n! # typ seq f n  c1  c2 name\n" + schedule_node +
                                "  2 dls   2 0 1   1   0 delay\nDelay input by schedule\n 3 4\n"
                                "  3 dvf   3 0 0   0   0 fanvalue\nDiscrete (DVF) value\n Fan\n-999\n");
            text = replaced(text, fan, "   5    0   3  -1   1   0   0   0   0   3   2");
            text = replaced(text, source,
                            drive == BY_FILE ? "  1   5   1   1   3     1" : "  1   5   1   1   2     1");
            text = replaced(text, "null ! no discrete values file", "split.dvf ! discrete values file");
            write_text_file(dir.file("split.dvf"),
                            "DiscreteValuesFile VorodiD 2.1\nfan\n01/01 01/02\n1\nFan\n01/01 00:00:00 0.5\n"
                            "01/01 23:57:30 1\n01/02 00:02:30 0.2\n01/02 24:00:00 0.2\n");
        }
        const std::string dates = "Jan01 00:00:00  Jan01 00:00:00  Jan02 24:00:00";
        auto day2 = [&](const std::string& t) {
            write_text_file(dir.file("split.prj"), t);
            FILE* f = std::fopen(dir.file("split.log").c_str(), "w");
            EXPECT_EQ(solver_run(dir.file("split.prj").c_str(), f), 0);
            std::fclose(f);
            SimHeader h{};
            std::vector<Record> all = records_of(dir.file("split.sim"), &h), second;
            for (const Record& r : all)
                if (r.day == 2) second.push_back(r);
            return second;
        };
        const std::vector<Record> whole = day2(text);
        day2(replaced(text, dates, "Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00"));
        const std::vector<Record> split =
            day2(replaced(replaced(text, dates, "Jan01 00:00:00  Jan02 00:00:00  Jan02 24:00:00"),
                          "      0  Jan01 00:00:00", "      1  Jan01 24:00:00"));
        ASSERT_EQ(whole.size(), 289u);
        ASSERT_EQ(split.size(), whole.size());
        for (size_t k = 0; k < whole.size(); k++) {
            EXPECT_EQ(split[k].flows, whole[k].flows) << k;
            EXPECT_EQ(split[k].D, whole[k].D) << k;
            EXPECT_EQ(split[k].C, whole[k].C) << k;
        }
        // Day 2 begins with the helium of day 1's last step.
        double day2_helium = 0;
        for (size_t i = 0; i < whole[0].D.size(); i++) day2_helium += whole[0].C[2 * i + HE];
        EXPECT_GT(day2_helium, 0);
    }
}

}  // namespace
