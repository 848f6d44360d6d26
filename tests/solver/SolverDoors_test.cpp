// Rooms joined by two-way doors in whole runs: a door whose flows each way cancel still mixes
// the rooms (in the contaminant step, a filter's loading and the steady check); runs whose air
// weighs its species (a heavy or a light gas, water vapour) through doors end with results at
// every step length, with the density varying during the step or not; the results file holds the
// flows and densities every step moved its species with (each zone's balance closes from it);
// results approach the continuous solution in proportion to the step; tight airflow tolerances
// make no result coarser.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "SolverFixture.h"
#include "OrificeAir.h"
#include "TestSupport.h"
#include "contaminants/Filter.h"
#include "contaminants/FilterData.h"
#include "contaminants/SourceSink.h"
#include "model/Sources.h"
#include "project/PrjRead.h"
#include "project/PrjWorld.h"
#include "results/SimFormat.h"
#include "solver/Solver.h"
#include "solver/SolverChecks.h"
#include "solver/SolverFilters.h"

namespace {

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// A project of rooms, doors and windows on one level (the room of
// tests/fixtures/project/one_room.prj and its run control around them), one species.
struct Room {
    double T;           // K
    double C0;          // kg/kg of the species at the start
    bool ramp = false;  // on the temperature schedule 290.85 K at 0:00 to 295.85 K at 24:00
    double source = 0;  // kg/s of the species
};
enum { DOOR = 1, WINDOW = 2, FAN = 3 };
struct Opening {
    int from, to;  // room numbers from 1; 0 outdoors
    int element;
    double z;  // m above the floor
};
struct Gas {
    const char* name;
    int nontrace;
    double molwt;
    double outdoor;  // kg/kg
};
struct Building {
    std::vector<Room> rooms;
    std::vector<Opening> openings;
    Gas species;
    double Ta = 293.15;                             // K, steady weather
    int32_t step = 300, output = 300, end = 86400;  // s
    int tsdens = 1;                                 // the density varies during the step
    int tsmaxi = 20;                                // passes a step at most
    double rel = 1e-5, abs = 1e-6;                  // the airflow's tolerances
};

// A floor of n x n rooms of 20 C (every second one `warmer` K warmer) joined by doors, the rooms
// on one side with a window, each with a water vapour source.
Building floor_of_rooms(int n, double source, double warmer) {
    Building b;
    b.species = {"H2O", 1, 18.0153, 0.006};
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++) {
            const int i = r * n + c + 1;
            b.rooms.push_back({293.15 + ((r + c) % 2 ? warmer : 0), 0.006, false, source});
            if (c + 1 < n) b.openings.push_back({i, i + 1, DOOR, 0});
            if (r + 1 < n) b.openings.push_back({i, i + n, DOOR, 0});
            if (c == 0) b.openings.push_back({i, 0, WINDOW, 1});
        }
    return b;
}

std::string project_text(const Building& b) {
    std::string t = read_text_file(std::string(VORODID_FIXTURES) + "/project/one_room.prj");
    t = replaced(t, "293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation",
                 format("%.3f 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation", b.Ta));
    t = replaced(t, "     0      1     30   1e-05   1e-06",
                 format("     1      1     30   %.3g   %.3g", b.rel, b.abs));
    t = replaced(t, "!tsdens relax tsmaxi\n     0   0.75    20\n",
                 format("!tsdens relax tsmaxi\n%6d   0.75 %5d\n", b.tsdens, b.tsmaxi));
    t = replaced(t, "    0             30  1.00e-04", "    2             30  1.00e-04");
    auto hms = [](int32_t s) { return format("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60); };
    t = replaced(t, "Jan01 24:00:00  00:05:00 01:00:00 01:00:00",
                 "Jan01 " + hms(b.end) + "  " + hms(b.step) + " " + hms(b.output) + " " + hms(b.output));
    const Gas& s = b.species;
    t = replaced(
        t, "0 ! contaminants:\n0 ! species:\n-999\n",
        "1 ! contaminants:\n   1\n1 ! species:\n"
        "! # s t   molwt    mdiam       edens       decay       Dm          CCdef        Cp    u...  name\n" +
            format("  1 1 %d %.4f  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  %.4e 1000.000 0 0 0 0 0 "
                   "%s\nThe species\n-999\n",
                   s.nontrace, s.molwt, s.outdoor, s.name));
    bool ramp = false, sources = false;
    for (const Room& r : b.rooms) {
        ramp = ramp || r.ramp;
        sources = sources || r.source > 0;
    }
    if (ramp) {
        t = replaced(t, "0 ! day-schedules:\n-999\n",
                     "1 ! day-schedules:\n! # npts shap utyp ucnv name\n  1    2    1    5    0 ramp\nRamp\n"
                     " 00:00:00 290.85\n 24:00:00 295.85\n-999\n");
        t = replaced(t, "0 ! week-schedules:\n-999\n",
                     "1 ! week-schedules:\n! # utyp ucnv name\n  1    5    0 ramp\nRamp every day\n"
                     " 1 1 1 1 1 1 1 1 1 1 1 1\n-999\n");
    }
    if (sources)
        t = replaced(
            t, "0 ! source/sink elements:\n-999\n",
            format("1 ! source/sink elements:\n1 %s ccf source\nSource\n 0.001 0 0 0\n-999\n", s.name));
    t = replaced(t, "1 ! flow elements:\n1 23 plr_orfc window\nOpen window, 0.2 m2\n",
                 "3 ! flow elements:\n1 24 dor_door door\nInterior door, two-way flow\n"
                 " 0.0741669 1.76494 0.5 0.01 2 0.8 0.78 0 0 0\n"
                 "2 23 plr_orfc window\nOpen window, 0.2 m2\n");
    t = replaced(t, " 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n-999\n",
                 " 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n"
                 "3 23 fan_cmf supply\nConstant mass flow\n 0.01 0\n-999\n");
    std::string zones = format("%d ! zones:\n", (int)b.rooms.size()) +
                        "! Z#  f  s#  c#  k#  l#  relHt    Vol  T0  P0  name  clr u..  axs  1-D data:\n";
    std::string initial =
        format("%d ! initial zone concentrations:\n! Z#  %s\n", (int)b.rooms.size(), s.name);
    std::string css = "! #  z#  e#  s#  c#  mult   CC0  (X, Y, H)min  (X, Y, H)max u\n";
    int placed = 0;
    for (size_t i = 0; i < b.rooms.size(); i++) {
        const Room& r = b.rooms[i];
        zones += format("%4d  3  %2d   0   0   1   0.000    50 %.3f 0 R%d -1 0 2 0 0 0\n", (int)i + 1,
                        r.ramp ? 1 : 0, r.T, (int)i + 1);
        initial += format("%4d  %.6e\n", (int)i + 1, r.C0);
        // The element's 0.001 kg/s times the source's multiplier.
        if (r.source > 0)
            css += format("%3d %3d   1   0   0 %g     0  0 0 0  0 0 0  0\n", ++placed, (int)i + 1,
                          r.source / 0.001);
    }
    t = replaced(t,
                 "1 ! zones:\n! Z#  f  s#  c#  k#  l#  relHt    Vol  T0  P0  name  clr u..  axs  1-D data:\n"
                 "   1  3   0   0   0   1   0.000    50 293.15 0 Room -1 0 2 0 0 0\n",
                 zones);
    t = replaced(t, "0 ! initial zone concentrations:\n", initial);
    if (placed) t = replaced(t, "0 ! source/sinks:\n", format("%d ! source/sinks:\n", placed) + css);
    std::string paths =
        format("%d ! flow paths:\n", (int)b.openings.size()) +
        "! P#    f  n#  m#  e#  f#  w#  a#  s#  c#  l#    X       Y      relHt  mult wPset wPmod "
        "wazm Fahs Xmax Xmin icn dir u..\n";
    for (size_t i = 0; i < b.openings.size(); i++) {
        const Opening& o = b.openings[i];
        paths += format(
            "%4d    0 %3d %3d %3d   0   0   0   0   0   1   0.000   5.000   %.3f 1 0 0 -1 0 0 0  23  2 0 0 0 "
            "0\n",
            (int)i + 1, o.from ? o.from : -1, o.to ? o.to : -1, o.element, o.z);
    }
    const size_t at = t.find("1 ! flow paths:\n");
    const size_t end = t.find("-999\n", at);
    EXPECT_NE(at, std::string::npos);
    t.replace(at, end - at, paths);
    return t;
}

// What a run wrote: per output step, the rooms' concentrations and densities and each path's
// flows each way.
struct Written {
    int code = -1;
    std::string log;
    std::vector<std::vector<double>> C, D, T;                   // [step][room]
    std::vector<std::vector<std::pair<double, double>>> flows;  // [step][path]: flow0, flow1
    std::vector<std::vector<std::vector<double>>> all;          // [step][room][species]
};

// The run of the project `name`.prj in the folder.
Written run_project(TempDir& dir, const std::string& name) {
    Written w;
    std::remove(dir.file(name + ".sim").c_str());
    FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
    EXPECT_TRUE(f);
    if (!f) return w;
    w.code = solver_run(dir.file(name + ".prj").c_str(), f);
    std::fclose(f);
    w.log = read_text_file(dir.file("run.log"));
    std::ifstream in(dir.file(name + ".sim"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SimHeader h{};
    if (bytes.size() < sizeof h) return w;
    std::memcpy(&h, bytes.data(), sizeof h);
    const SimLayout l = sim_layout(h);
    auto real = [&](int64_t at) {
        float v = NAN;
        if (at >= 0 && at + 4 <= (int64_t)bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
        return (double)v;
    };
    for (int32_t step = 0; step <= sim_day_last_step(h, h.start_day); step++) {
        const int64_t paths = l.data_start + step * l.step + l.time_size;
        const int64_t conc = paths + h.npathrec * l.path_size + (h.nnodes - 1) * l.zone_size;
        w.flows.emplace_back();
        for (int32_t p = 0; p < h.npathrec; p++)
            w.flows.back().emplace_back(real(paths + p * l.path_size + 8),
                                        real(paths + p * l.path_size + 12));
        w.C.emplace_back();
        w.all.emplace_back();
        for (int32_t i = 0; i + 1 < h.nnodes; i++) {
            w.C.back().push_back(real(conc + i * l.conc_size + 4));
            w.all.back().emplace_back();
            for (int32_t k = 0; k < h.nctm; k++)
                w.all.back().back().push_back(real(conc + i * l.conc_size + 4 + 4 * k));
        }
        const int64_t zones = paths + h.npathrec * l.path_size;
        w.D.emplace_back();
        w.T.emplace_back();
        for (int32_t i = 0; i + 1 < h.nnodes; i++) {
            w.D.back().push_back(real(zones + i * l.zone_size + 12));
            w.T.back().push_back(real(zones + i * l.zone_size + 4));
        }
    }
    return w;
}

Written run(TempDir& dir, const Building& b) {
    write_text_file(dir.file("doors.prj"), project_text(b));
    return run_project(dir, "doors");
}

size_t lines_with(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

struct DoorRuns : ProjectWorld {};

// Zone A on a temperature ramp 290.85 -> 295.85 K over the day, joined only by a door to B at
// 293.15 K, which a window vents to the still outdoors at 283.15 K; CO2 poured into A. No air
// leaves the pair (the one window carries none): at every step whose door carries air both ways,
// its net flow 0 as A has no other way (exactly 0 at some steps), B's CO2 rises with the exchange.
TEST_F(DoorRuns, ADoorWithFlowBothWaysAndNoNetFlowMixesItsRooms) {
    Building b;
    b.species = {"CO2", 0, 44.0, 0};
    b.Ta = 283.15;
    b.rooms = {{290.85, 1e-3, true, 1e-5}, {293.15, 0, false, 0}};
    b.openings = {{1, 2, DOOR, 0}, {2, 0, WINDOW, 0}};
    const Written w = run(dir, b);
    ASSERT_EQ(w.code, 0) << w.log;
    int both_ways = 0;
    for (size_t k = 1; k < w.C.size(); k++) {
        const auto door = w.flows[k][0];
        if (door.second == 0) continue;
        both_ways++;
        SCOPED_TRACE("step " + std::to_string(k));
        EXPECT_GT(door.first, 0.01);
        EXPECT_NEAR(door.first + door.second, 0, 1e-9);
        // Well mixed through the door, the pair holds the CO2 poured in: B rises by about
        // G dt over the pair's air each step.
        EXPECT_GT(w.C[k][1] - w.C[k - 1][1], 0.5 * 1e-5 * 300 / (2 * 50 * 1.2))
            << w.C[k - 1][1] << " " << w.C[k][1];
    }
    EXPECT_GT(both_ways, 250);
}

// Two-way doors between rooms whose air weighs its species: each run ends with results, at most
// one plain line counts the steps that reached the limit of passes, and the concentrations agree
// with the run whose steps' airflow weighs the air of their start to the exchange's tolerance.
TEST_F(DoorRuns, RoomsWhoseAirWeighsItsSpeciesRunThroughDoorsAtEveryStepLength) {
    struct Case {
        const char* what;
        Building b;
        // Largest difference of a concentration from the run whose steps take the airflow of their
        // start's concentrations, against the largest concentration: the two differ by the
        // airflow's change over a step (first order in the step).
        double agree;
    };
    const Gas sf6{"SF6", 1, 146.06, 0}, he{"He", 1, 4.0026, 0};
    auto pair = [](Gas s, double C0, double T_a, double T_b, int32_t step, int32_t end) {
        Building b;
        b.species = s;
        b.Ta = T_b;
        b.rooms = {{T_a, C0}, {T_b, 0}};
        b.openings = {{1, 2, DOOR, 0}, {2, 0, WINDOW, 1}};
        b.step = step;
        b.output = step;
        b.end = end;
        return b;
    };
    auto supplied = [](Gas s, double C0, int32_t step, int32_t end) {
        Building b;
        b.species = s;
        b.Ta = 288.15;
        b.rooms = {{288.15, C0}, {288.15, 0}};
        b.openings = {{0, 1, FAN, 1}, {1, 2, DOOR, 0}, {2, 0, WINDOW, 1}};
        b.step = step;
        b.output = step;
        b.end = end;
        return b;
    };
    auto floor = [](int n, double source, double warmer, int32_t step) {
        Building b = floor_of_rooms(n, source, warmer);
        b.step = step;
        b.output = 3600;
        return b;
    };
    const Case cases[] = {
        {"SF6 2 % beside clean air, both at 15 C, 60 s", pair(sf6, 0.02, 288.15, 288.15, 60, 3600), 0.1},
        {"SF6 2 % beside clean air, both at 15 C, 1 h", pair(sf6, 0.02, 288.15, 288.15, 3600, 86400), 0.1},
        {"helium 2 % beside clean air, both at 15 C, 60 s", pair(he, 0.02, 288.15, 288.15, 60, 3600), 0.1},
        {"helium 2 % beside clean air, both at 15 C, 10 min", pair(he, 0.02, 288.15, 288.15, 600, 86400),
         0.1},
        {"SF6 2 % at 15 C beside clean air at 25 C, 5 min", pair(sf6, 0.02, 288.15, 298.15, 300, 86400), 0.1},
        {"helium 2 % at 25 C beside clean air at 15 C, 15 min", pair(he, 0.02, 298.15, 288.15, 900, 86400),
         0.1},
        {"SF6 5 % supplied into a second room, 10 minutes of 60 s", supplied(sf6, 0.05, 60, 600), 0.1},
        {"SF6 5 % supplied into a second room, 10 minutes of 5 min", supplied(sf6, 0.05, 300, 600), 0.1},
        {"3 x 3 rooms at 20 C, 0.1 g/s of water each, 60 s", floor(3, 1e-4, 0, 60), 0.01},
        {"3 x 3 rooms at 20 C, 0.1 g/s of water each, 5 min", floor(3, 1e-4, 0, 300), 0.01},
        {"3 x 3 rooms at 20 C, 0.1 g/s of water each, 1 h", floor(3, 1e-4, 0, 3600), 0.01},
        {"3 x 3 rooms at 20 and 21 C, 0.1 g/s of water each, 60 s", floor(3, 1e-4, 1, 60), 0.01},
        {"3 x 3 rooms at 20 and 21 C, 0.1 g/s of water each, 15 min", floor(3, 1e-4, 1, 900), 0.01},
        {"3 x 3 rooms at 20 and 21 C, 0.1 g/s of water each, 1 h", floor(3, 1e-4, 1, 3600), 0.01},
        {"10 x 10 rooms at 20 C, 180 g/h of water each, 1 h", floor(10, 0.05e-3, 0, 3600), 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Written w = run(dir, c.b);
        ASSERT_EQ(w.code, 0) << w.log;
        EXPECT_EQ(w.log.find("error"), std::string::npos) << w.log;
        EXPECT_LE(lines_with(w.log, "steps reached the limit"), 1u) << w.log;
        EXPECT_EQ(lines_with(w.log, "WARNING"), 0u) << w.log;
        ASSERT_EQ(w.C.size(), (size_t)(c.b.end / c.b.output + 1));
        Building start = c.b;
        start.tsdens = 0;
        const Written once = run(dir, start);
        ASSERT_EQ(once.code, 0) << once.log;
        ASSERT_EQ(once.C.size(), w.C.size());
        double largest = 0, top = 0;
        for (size_t k = 0; k < w.C.size(); k++)
            for (size_t i = 0; i < w.C[k].size(); i++) {
                ASSERT_TRUE(std::isfinite(w.C[k][i])) << k << " " << i;
                largest = std::max(largest, std::fabs(w.C[k][i] - once.C[k][i]));
                top = std::max(top, w.C[k][i]);
            }
        EXPECT_LE(largest, c.agree * top);
    }
}

// The largest miss of a zone's species balance over the steps of a run whose output step is its
// step, from its records alone: rho V (C - C0) / dt against what the flows each way bring and
// take and the source, in units of the balance's largest term; and of its air balance, in units
// of the airflow's tolerance.
struct Misses {
    double species = 0, air = 0;
};
Misses balance_misses(const Building& b, const Written& w) {
    Misses m;
    const double dt = b.step, V = 50;
    for (size_t k = 1; k < w.C.size(); k++)
        for (size_t i = 0; i < b.rooms.size(); i++) {
            const int room = (int)i + 1;
            const double C = w.C[k][i], M = w.D[k][i] * V / dt;
            double change = M * (C - w.C[k - 1][i]), brought = b.rooms[i].source, scale = M * C + brought;
            double air = 0, through = 0;
            for (size_t p = 0; p < b.openings.size(); p++) {
                const Opening& o = b.openings[p];
                if (o.from != room && o.to != room) continue;
                for (double f : {w.flows[k][p].first, w.flows[k][p].second}) {
                    const int src = f > 0 ? o.from : o.to, dst = f > 0 ? o.to : o.from;
                    const double F = std::fabs(f);
                    const double Cs = src == 0 ? b.species.outdoor : w.C[k][(size_t)src - 1];
                    if (dst == room) {
                        brought += F * Cs;
                        air += F;
                    } else {
                        brought -= F * C;
                        air -= F;
                    }
                    scale += F * std::max(C, Cs);
                    through += F;
                }
            }
            m.species = std::max(m.species, std::fabs(change - brought) / scale);
            // The airflow's own tolerance, and the records' single precision.
            m.air = std::max(m.air, std::fabs(air) / (b.abs + (b.rel + 1e-6) * through));
        }
    return m;
}

// A few rooms at 20 C and a little above, joined by doors in a chain and some more between
// random pairs, one or two with a window, one with a supply fan, water vapour (or `gas`, its
// sources `scale` times as strong) poured into some: doors whose rooms share a temperature turn
// from one-way to two-way flow as the vapour spreads.
Building random_doors(unsigned seed, int32_t step, const Gas& gas = {"H2O", 1, 18.0153, 0.006},
                      double scale = 1) {
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return (int)(random() % (unsigned)n); };
    Building b;
    b.species = gas;
    const int n = 3 + pick(4);
    for (int i = 0; i < n; i++) {
        const double warmer = pick(3) == 0 ? 0.25 * (1 + pick(4)) : 0;
        const double source = pick(3) ? scale * (5 + pick(40)) * 1e-6 : 0;  // kg/s: 18 to 160 g/h
        b.rooms.push_back({293.15 + warmer, gas.outdoor, false, source});
    }
    for (int i = 1; i < n; i++) b.openings.push_back({i, i + 1, DOOR, 0});
    for (int extra = pick(3); extra > 0; extra--) {
        const int a = 1 + pick(n), c = 1 + pick(n);
        if (a != c) b.openings.push_back({a, c, DOOR, 0});
    }
    b.openings.push_back({1 + pick(n), 0, WINDOW, 1});
    if (pick(2)) b.openings.push_back({1 + pick(n), 0, WINDOW, 1.5});
    if (pick(2)) b.openings.push_back({0, 1 + pick(n), FAN, 1});
    b.rooms[(size_t)pick(n)].source += scale * 2e-5;  // one room at least pours vapour in
    b.step = b.output = step;
    b.end = 6 * 3600;
    return b;
}

// A room with a source beside another through a door, the other open to outdoors by a window,
// over six hours at steps of `step` s.
Building door_pair(Gas s, double source, double T_a, double T_b, int32_t step) {
    Building b;
    b.species = s;
    b.Ta = T_b;
    b.rooms = {{T_a, s.outdoor, false, source}, {T_b, s.outdoor}};
    b.openings = {{1, 2, DOOR, 0}, {2, 0, WINDOW, 1}};
    b.step = b.output = step;
    b.end = 6 * 3600;
    return b;
}

// Rooms whose doors carry water vapour or SF6, some with steps whose mixing carries a door across
// its two-way threshold, and helium and SF6 poured strongly into random door networks, some of
// whose steps are taken in parts, with the density varying during the step and not: every step's
// records hold the flows each way and the densities the step moved its species with (a step taken
// in parts, as one), so that each zone's species and air balance closes from the results file to
// its single precision.
TEST_F(DoorRuns, EveryZonesBalanceClosesFromTheResultsFile) {
    const Gas h2o{"H2O", 1, 18.0153, 0.006}, sf6{"SF6", 1, 146.06, 0}, he{"He", 1, 4.0026, 0};
    auto floor = [](int n, double source, double warmer, int32_t step) {
        Building b = floor_of_rooms(n, source, warmer);
        b.step = b.output = step;
        return b;
    };
    const struct {
        const char* what;
        Building b;
        bool flips;  // a door's regime switches at some step
        bool split = false;  // some of its varying-density steps are taken in parts
    } cases[] = {
        {"water vapour poured into a room at 20 C beside another, 60 s",
         door_pair(h2o, 1e-5, 293.15, 293.15, 60), true},
        {"water vapour poured into a room at 20 C beside another, 5 min",
         door_pair(h2o, 1e-5, 293.15, 293.15, 300), true},
        {"SF6 poured into a room at 20 C beside another at 20.005 C, 5 min",
         door_pair(sf6, 1e-6, 293.15, 293.155, 300), true},
        {"3 x 3 rooms at 20 and 21 C, 0.1 g/s of water each, 15 min", floor(3, 1e-4, 1, 900), false},
        {"3 x 3 rooms at 20 and 21 C, 0.1 g/s of water each, 1 h", floor(3, 1e-4, 1, 3600), false},
        {"4 x 4 rooms at 20 C, 180 g/h of water each, 30 min", floor(4, 0.05e-3, 0, 1800), false},
        {"helium x5 through random door network 18, 5 min", random_doors(18, 300, he, 5), false},
        {"helium x5 through random door network 5, 15 min", random_doors(5, 900, he, 5), false},
        {"helium x20 through random door network 9, 1 h", random_doors(9, 3600, he, 20), false, true},
        {"helium x20 through random door network 20, 1 h", random_doors(20, 3600, he, 20), false, true},
        {"SF6 x20 through random door network 15, 1 h", random_doors(15, 3600, sf6, 20), false, true},
    };
    for (const auto& c : cases)
        for (int tsdens : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (tsdens ? ", density varying" : ", density of the start"));
            Building b = c.b;
            b.tsdens = tsdens;
            const int64_t h0 = solver_split_steps;
            const Written w = run(dir, b);
            ASSERT_EQ(w.code, 0) << w.log;
            if (c.split && tsdens) {
                EXPECT_GT(solver_split_steps - h0, 0);
            }
            ASSERT_EQ(w.C.size(), (size_t)(b.end / b.step + 1));
            if (c.flips) {
                int flips = 0;
                for (size_t k = 1; k < w.flows.size(); k++)
                    flips += (w.flows[k][0].second != 0) != (w.flows[k - 1][0].second != 0);
                EXPECT_GT(flips, 0);
            }
            const Misses m = balance_misses(b, w);
            EXPECT_LT(m.species, 1e-5);
            EXPECT_LE(m.air, 1);
        }
}

// Steps whose mixing carries a door across its two-way threshold, and steps of helium and SF6
// poured strongly into random door networks, hold within three passes. With a tolerance hardly any
// pass meets and a limit of two passes, the door pairs' steps, whose densities move by little,
// still hold at their first pass; the networks' steps that seek a point of the step are taken again
// in halves down to their smallest parts, those whose smallest part reaches the limit keep its best
// pass, and the log says so in a WARNING line naming each one's day and time and in one plain line
// that counts them.
TEST_F(DoorRuns, AStepWhoseMixingSwitchesADoorHoldsOrKeepsItsBestPassWithAWarning) {
    const Gas h2o{"H2O", 1, 18.0153, 0.006}, sf6{"SF6", 1, 146.06, 0}, he{"He", 1, 4.0026, 0};
    const struct {
        const char* what;
        Building b;
        bool limits;  // with a limit of two passes, steps reach it
    } cases[] = {
        {"water vapour poured into a room at 20 C beside another, 60 s",
         door_pair(h2o, 1e-5, 293.15, 293.15, 60), false},
        {"water vapour poured into a room at 20 C beside another, 5 min",
         door_pair(h2o, 1e-5, 293.15, 293.15, 300), false},
        {"SF6 poured into a room at 20 C beside another, 60 s", door_pair(sf6, 1e-6, 293.15, 293.15, 60), false},
        {"SF6 poured into a room at 20 C beside another at 20.005 C, 5 min",
         door_pair(sf6, 1e-6, 293.15, 293.155, 300), false},
        {"helium x20 through random door network 4, 5 min", random_doors(4, 300, he, 20), true},
        {"SF6 x20 through random door network 4, 5 min", random_doors(4, 300, sf6, 20), true},
    };
    for (const auto& c : cases)
        for (int tsmaxi : {20, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", at most " + std::to_string(tsmaxi) + " passes");
            Building b = c.b;
            b.tsmaxi = tsmaxi;
            if (tsmaxi == 2) {
                b.rel = 1e-14;
                b.abs = 1e-18;
                b.end = 2 * 3600;
            }
            const int64_t s0 = solver_weighed_steps, p0 = solver_weighed_passes, h0 = solver_split_steps;
            const Written w = run(dir, b);
            ASSERT_EQ(w.code, 0) << w.log;
            const int64_t steps = solver_weighed_steps - s0, passes = solver_weighed_passes - p0,
                          split = solver_split_steps - h0;
            EXPECT_EQ(steps, b.end / b.step);
            // The steps that reached the limit, in one plain line when there are some.
            long long limited = 0;
            const size_t at = w.log.find(" steps reached the limit of ");
            if (at != std::string::npos) {
                const size_t line = w.log.rfind('\n', at) + 1;
                int limit = 0;
                ASSERT_EQ(std::sscanf(w.log.c_str() + line, "%lld steps reached the limit of %d passes",
                                      &limited, &limit),
                          2)
                    << w.log;
                EXPECT_EQ(limit, tsmaxi);
            }
            EXPECT_LE(lines_with(w.log, "steps reached the limit"), 1u);
            const std::string warning =
                "WARNING: the density varying during the step did not settle on day 1 at ";
            if (tsmaxi == 2 && c.limits) {
                EXPECT_GT(limited, steps / 10) << w.log;
                EXPECT_LE(limited, steps);
                // Each was split first.
                EXPECT_GE(split, limited);
                EXPECT_GE(passes, steps + limited);
                EXPECT_EQ((long long)lines_with(w.log, warning), limited) << w.log;
                EXPECT_EQ(lines_with(w.log, "WARNING"), lines_with(w.log, warning)) << w.log;
                const size_t first = w.log.find(warning);
                ASSERT_NE(first, std::string::npos) << w.log;
                int time = 0;
                ASSERT_EQ(std::sscanf(w.log.c_str() + first + warning.size(), "%d s", &time), 1) << w.log;
                EXPECT_EQ(time % b.step, 0);
                EXPECT_GT(time, 0);
                EXPECT_LE(time, b.end);
            } else {
                EXPECT_EQ(limited, 0) << w.log;
                EXPECT_LE((double)passes / steps, 3.0);
                EXPECT_EQ(w.log.find("WARNING"), std::string::npos) << w.log;
            }
        }
}

// The density of air at T holding the mass fractions C of the species `gases` (water vapour by its
// name; other non-trace species weigh the rest at their molar mass), under 101325 Pa.
double mixture_density(const std::vector<Gas>& gases, double T, const std::vector<double>& C) {
    double hum = 0, sum = 0, inverse = 0;
    for (size_t k = 0; k < gases.size(); k++)
        if (std::strcmp(gases[k].name, "H2O") == 0)
            hum = C[k] / (1 - C[k]);
        else if (gases[k].nontrace && C[k] > 0) {
            sum += C[k];
            inverse += C[k] / gases[k].molwt;
        }
    return moist_air_density(T, 101325, hum,
                             sum > 0 ? 1 / (inverse + (1 - sum) / SOLVER_M_AIR) : SOLVER_M_AIR);
}

// How far a record's density lies outside those of the concentrations its step began and ended
// with (the first record's own), relative to it, where every step is written (a step taken in
// parts as one): the densities of a point of the step lie between.
double outside_step(const std::vector<Gas>& gases, const Written& w) {
    double worst = 0;
    for (size_t k = 0; k < w.all.size(); k++)
        for (size_t i = 0; i < w.all[k].size(); i++) {
            const double ended = mixture_density(gases, w.T[k][i], w.all[k][i]);
            const double began = k > 0 ? mixture_density(gases, w.T[k][i], w.all[k - 1][i]) : ended;
            const double D = w.D[k][i];
            worst = std::max(worst, std::max({0.0, std::min(began, ended) - D, D - std::max(began, ended)}) / D);
        }
    return worst;
}

// The steps a run's log counts at the limit of passes (0 without its line).
long long steps_at_limit(const std::string& log) {
    long long limited = 0;
    const size_t at = log.find(" steps reached the limit of ");
    if (at == std::string::npos) return 0;
    const size_t line = log.rfind('\n', at) + 1;
    return std::sscanf(log.c_str() + line, "%lld steps", &limited) == 1 ? limited : -1;
}

// The continuous solution of a building's run, for reference: the rooms' concentrations at every
// output step from fully implicit substeps of `sub` s, each iterated until the densities it moved
// the species with agree with those of the concentrations it reached to 1e-12, its doors held in
// the regimes of the substep's start, its airflow solved to 1e-9 of the largest flow.
std::vector<std::vector<double>> continuous(TempDir& dir, const Building& b, int32_t sub) {
    std::vector<std::vector<double>> out;
    write_text_file(dir.file("reference.prj"), project_text(b));
    project_new_model();
    EXPECT_EQ(project_read(dir.file("reference.prj").c_str(), nullptr), 0);
    Network net;
    network_build(&net);
    net.settings.rel_tolerance = 1e-9;
    net.settings.abs_tolerance = 1e-12;
    network_steady_outdoor(&net);
    network_conditions(&net, 1, 0);
    const size_t rooms = b.rooms.size();
    auto keep = [&] {
        out.emplace_back();
        for (size_t i = 0; i < rooms; i++) out.back().push_back(net.nodes[i].C[0]);
    };
    keep();
    for (int32_t t = sub; t <= b.end; t += sub) {
        network_conditions(&net, 1, t % 86400);
        network_door_regimes_hold(&net, true);
        std::vector<std::vector<double>> start;
        for (const SolverNode& n : net.nodes) start.push_back(n.C);
        for (int pass = 0;; pass++) {
            network_airflow(&net);
            if (!net.converged) {
                ADD_FAILURE() << "the reference's airflow at " << t << " s does not converge";
                return out;
            }
            for (size_t i = 0; i + 1 < net.nodes.size(); i++) net.nodes[i].C = start[i];
            EXPECT_TRUE(network_contaminant_step(&net, sub, t));
            double worst = 0;
            std::vector<double> used;
            for (const SolverNode& n : net.nodes) used.push_back(n.rho);
            network_densities(&net);
            for (size_t i = 0; i < used.size(); i++)
                worst = std::max(worst, std::fabs(net.nodes[i].rho - used[i]) / used[i]);
            if (worst < 1e-12) break;
            if (pass == 200) {
                ADD_FAILURE() << "the reference's substep at " << t << " s does not settle: " << worst;
                break;
            }
        }
        network_door_regimes_hold(&net, false);
        if (t % b.output == 0) keep();
    }
    return out;
}

// Door pairs and random door networks, the density varying during the step and not, at the
// network's step and at a fifth of it, against the continuous solution (fine implicit substeps):
// a step with the density varying holds only where the densities it moved its species with agree
// with those of a point of the step (every record within 1e-4 at the network's step), at most 1 % of the
// steps reach the limit of passes, a limit of 60 passes gives the same results as one of 20, the
// results lie no further from the continuous solution than those of the density of the step's
// start (at most 1.25 times), and their error falls in proportion to the step.
TEST_F(DoorRuns, AVaryingDensityStepHoldsWhereItsDensitiesAgreeAndApproachesTheContinuousSolution) {
    const Gas h2o{"H2O", 1, 18.0153, 0.006}, sf6{"SF6", 1, 146.06, 0};
    struct Case {
        std::string what;
        Building b;  // at the network's step
        // How much further from the continuous solution than the run with the density of the
        // step's start the run may lie, at the network's step and at a fifth of it.
        double coarser[2] = {1.25, 1.25};
    };
    auto supplied = [](Building b) {
        b.openings.push_back({0, 1, FAN, 1});
        return b;
    };
    auto lasting = [](Building b, int32_t end) {
        b.end = end;
        return b;
    };
    std::vector<Case> cases = {
        {"water vapour poured into a room at 20 C beside another, 5 min",
         door_pair(h2o, 1e-5, 293.15, 293.15, 300)},
        {"water vapour poured into a room at 20 C beside another at 21 C, 15 min",
         door_pair(h2o, 2e-5, 293.15, 294.15, 900)},
        {"SF6 poured into a room at 20 C beside another, 60 s",
         lasting(door_pair(sf6, 1e-6, 293.15, 293.15, 60), 2 * 3600)},
        {"SF6 poured into a room a fan supplies, beside another, both at 20 C, 5 min",
         supplied(door_pair(sf6, 1e-5, 293.15, 293.15, 300))},
        {"SF6 2 % beside clean air, both at 15 C, 60 s", [&] {
             Building b = door_pair(sf6, 0, 288.15, 288.15, 60);
             b.rooms[0].C0 = 0.02;
             b.end = 2 * 3600;
             return b;
         }()},
    };
    // A floor whose rooms share a temperature and pour the same vapour in, doors between all
    // neighbours: doors sit at their threshold all day.
    Building floor = floor_of_rooms(4, 0.05e-3, 0);
    floor.step = floor.output = 300;
    floor.end = 3 * 3600;
    cases.push_back({"4 x 4 rooms at 20 C, 180 g/h of water each, 5 min", floor});
    const int32_t steps[] = {60, 300, 900, 3600, 3600, 900};
    for (unsigned seed = 1; seed <= 6; seed++)
        cases.push_back(
            {"random door network " + std::to_string(seed) + ", " + std::to_string(steps[seed - 1]) + " s",
             random_doors(seed, steps[seed - 1])});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t fifth = c.b.step / 5;
        const int32_t sub = std::max<int32_t>(1, fifth / 20);
        Building at_output = c.b;
        at_output.output = c.b.step;
        const std::vector<std::vector<double>> reference = continuous(dir, at_output, sub);
        ASSERT_EQ(reference.size(), (size_t)(c.b.end / c.b.step + 1));
        // The change of the concentrations over the run, which the errors are measured in.
        double low = HUGE_VAL, high = 0;
        for (const auto& at : reference)
            for (double x : at) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        const double change = high - low;
        ASSERT_GT(change, 0);
        double errors[2][2];  // [tsdens][network's step, a fifth]
        for (int tsdens : {1, 0})
            for (int finer : {0, 1}) {
                SCOPED_TRACE(std::string(tsdens ? "density varying" : "density of the start") +
                             (finer ? ", a fifth of the step" : ", the network's step"));
                Building b = at_output;
                b.tsdens = tsdens;
                b.step = finer ? fifth : c.b.step;
                const int64_t s0 = solver_weighed_steps, p0 = solver_weighed_passes;
                const Written w = run(dir, b);
                ASSERT_EQ(w.code, 0) << w.log;
                EXPECT_EQ(w.log.find("WARNING"), std::string::npos) << w.log;
                ASSERT_EQ(w.C.size(), (size_t)(b.end / b.output + 1));
                double e = 0;
                for (size_t k = 0; k < w.C.size(); k++)
                    for (size_t i = 0; i < w.C[k].size(); i++)
                        e = std::max(e, std::fabs(w.C[k][i] - reference[k][i]));
                errors[tsdens][finer] = e / change;

                if (!tsdens) continue;
                const long long limited = steps_at_limit(w.log), count = solver_weighed_steps - s0;
                EXPECT_EQ(count, b.end / b.step);
                EXPECT_LE(limited * 100, count) << w.log;
                // Those of a point of the step within 1e-4, and the records' single precision,
                // where every step is written.
                if (limited == 0 && b.output == b.step)
                    EXPECT_LE(outside_step({b.species}, w), 1e-4 + 1e-6);
                EXPECT_LE((double)(solver_weighed_passes - p0) / count, 4.0);
                // The limit raised to 60 passes changes nothing.
                b.tsmaxi = 60;
                const Written more = run(dir, b);
                ASSERT_EQ(more.code, 0) << more.log;
                EXPECT_EQ(more.C, w.C);
                EXPECT_EQ(more.flows, w.flows);
            }
        std::printf("%s: error %.3g (%.3g at a fifth) varying, %.3g (%.3g) of the start\n", c.what.c_str(),
                    errors[1][0], errors[1][1], errors[0][0], errors[0][1]);
        for (int finer : {0, 1}) EXPECT_LE(errors[1][finer], c.coarser[finer] * errors[0][finer] + 1e-4) << finer;
        // First order at least: a fifth of the step, at most about a fifth of the error.
        for (int tsdens : {1, 0}) EXPECT_GT(errors[tsdens][0] / errors[tsdens][1], 3.5) << tsdens;
    }
}

// The largest difference of a room's concentration between two runs, against its change over the
// first run.
double largest_change_apart(const Written& a, const Written& b) {
    double worst = 0;
    for (size_t i = 0; !a.C.empty() && i < a.C[0].size(); i++) {
        double low = HUGE_VAL, high = -HUGE_VAL, apart = 0;
        for (size_t k = 0; k < a.C.size() && k < b.C.size(); k++) {
            low = std::min(low, a.C[k][i]);
            high = std::max(high, a.C[k][i]);
            apart = std::max(apart, std::fabs(a.C[k][i] - b.C[k][i]));
        }
        if (high > low) worst = std::max(worst, apart / (high - low));
    }
    return worst;
}

// The largest difference of a room's density between two runs, kg/m3.
double largest_density_apart(const Written& a, const Written& b) {
    double worst = a.D.size() == b.D.size() ? 0 : HUGE_VAL;
    for (size_t k = 0; k < a.D.size() && k < b.D.size(); k++)
        for (size_t i = 0; i < a.D[k].size() && i < b.D[k].size(); i++)
            worst = std::max(worst, std::fabs(a.D[k][i] - b.D[k][i]));
    return worst;
}

// A species added to a project of tests/fixtures/solver (non-trace, its default and every room's
// initial concentration C), after the water vapour that is its first.
struct Added {
    const char* name;
    double molwt, C;
    bool trace = false;
};
std::string species_added(std::string t, const std::vector<Added>& added) {
    const int n = 1 + (int)added.size();
    std::string numbers, lines, values;
    for (int k = 1; k <= n; k++) numbers += format(" %d", k);
    for (size_t k = 0; k < added.size(); k++) {
        const Added& a = added[k];
        lines += format(
            "  %d 1 %d  %.4f  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  %.4e 1000.000 0 0 0 0 0 "
            "%s\nspecies %s\n",
            (int)k + 2, a.trace ? 0 : 1, a.molwt, a.C, a.name, a.name);
        values += format(" %g", a.C);
    }
    t = replaced(t, "1 ! contaminants:\n   1\n1 ! species:\n",
                 format("%d ! contaminants:\n  %s\n%d ! species:\n", n, numbers.c_str(), n));
    t = replaced(t, "species H2O\n-999\n", "species H2O\n" + lines + "-999\n");
    t = replaced(t, "7 ! initial zone concentrations:", format("%d ! initial zone concentrations:", 7 * n));
    for (int z = 1; z <= 7; z++)
        t = replaced(t, format("   %d 0.0114290582\n", z),
                     format("   %d 0.0114290582%s\n", z, values.c_str()));
    return t;
}

// A source of `rate` kg/s of a species added to room 4 of the seven rooms.
std::string source_added(std::string t, const char* species, double rate) {
    t = replaced(t, "1 ! source/sink elements:\n1 H2O ccf g\nsource g\n 0.00088468 0 0 0\n-999\n",
                 format("2 ! source/sink elements:\n1 H2O ccf g\nsource g\n 0.00088468 0 0 0\n2 %s ccf s\n"
                        "source s\n %g 0 0 0\n-999\n",
                        species, rate));
    return replaced(replaced(t, "5 ! source/sinks:", "6 ! source/sinks:"),
                    "  5   1   1   0   0 1 0  0 0 0  0 0 0  0\n",
                    "  5   1   1   0   0 1 0  0 0 0  0 0 0  0\n  6   4   2   0   0 1 0  0 0 0  0 0 0  0\n");
}

// Seven rooms with doors and a water vapour source in five, 1800-s steps: "Air" at 1 beside the
// water vapour gives water vapour alone's densities and water vapour (the two differ by the 7e-6
// of "Air"'s molar mass against standard air's), with the density varying during the step as
// with the density of the step's start; so do N2, O2, Ar and CO2 in their shares of dry air
// (against the differences their molar masses make with the density of the start), and "Air"
// 0.98 beside SF6 0.02 held constant against SF6 alone, also in 5-minute steps; a trace species
// with a source, or a non-trace one without a molar mass, leaves the results as they are without
// it. A species that does not change, or does not weigh in the air's density, has no weight in the
// choice of the step's point.
TEST_F(DoorRuns, EqualSpeciesSetsGiveEqualResults) {
    const std::string folder = std::string(VORODID_FIXTURES) + "/solver/";
    const std::string alone = read_text_file(folder + "air-pair-h2o.prj");
    const std::string air = read_text_file(folder + "air-pair-air1-h2o.prj");
    const std::string sf6 = species_added(alone, {{"SF6", 146.06, 0.02}});
    auto five_minutes = [](const std::string& t) {
        return replaced(t, "Jan01 24:00:00  00:30:00 00:30:00 00:30:00",
                        "Jan01 24:00:00  00:05:00 00:05:00 00:05:00");
    };
    const struct {
        const char* what;
        std::string reference, set;
        bool absolute;  // within 1e-5 kg/m3 and 1e-4 of the change; else that beyond tsdens 0's
    } cases[] = {
        {"\"Air\" at 1 beside H2O", alone, air, true},
        {"N2, O2, Ar and CO2 beside H2O", alone,
         species_added(alone, {{"N2", 28.0134, 0.7553},
                               {"O2", 31.9988, 0.2314},
                               {"Ar", 39.948, 0.0128},
                               {"CO2", 44.0095, 0.0005}}),
         false},
        {"\"Air\" 0.98 beside SF6 0.02 held constant and H2O", sf6,
         species_added(alone, {{"Air", 28.9645, 0.98}, {"SF6", 146.06, 0.02}}), true},
        {"\"Air\" at 1 beside H2O, 5-minute steps", five_minutes(alone), five_minutes(air), true},
        {"a trace CO2 with a source beside \"Air\" at 1 and H2O", species_added(alone, {{"Air", 28.9645, 1}}),
         source_added(species_added(alone, {{"Air", 28.9645, 1}, {"CO2", 44.0095, 0.0005, true}}), "CO2", 1e-6),
         true},
        {"a non-trace SF6 without a molar mass with a source beside \"Air\" at 1 and H2O",
         species_added(alone, {{"Air", 28.9645, 1}}),
         source_added(species_added(alone, {{"Air", 28.9645, 1}, {"SF6", 0, 0}}), "SF6", 1e-4), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double density[2], water[2];
        for (int tsdens : {0, 1}) {
            Written w[2];
            for (int k : {0, 1}) {
                const std::string& t = k ? c.set : c.reference;
                write_text_file(dir.file("set.prj"), replaced(t, "!tsdens relax tsmaxi\n     1",
                                                              format("!tsdens relax tsmaxi\n%6d", tsdens)));
                w[k] = run_project(dir, "set");
                ASSERT_EQ(w[k].code, 0) << w[k].log;
            }
            density[tsdens] = largest_density_apart(w[0], w[1]);
            water[tsdens] = largest_change_apart(w[0], w[1]);
        }
        std::printf(
            "%s: densities %.3g kg/m3 apart (tsdens 0: %.3g), water vapour %.3g of its change (%.3g)\n",
            c.what, density[1], density[0], water[1], water[0]);
        EXPECT_LE(density[1], 1e-5 + (c.absolute ? 0 : density[0]));
        EXPECT_LE(water[1], 1e-4 + (c.absolute ? 0 : water[0]));
    }
}

// Projects whose varying-density steps meet a door's kink: helium released strongly beside a
// two-way door pair, in steps of 450 s to an hour, and four zones with SF6 and doors in steps of
// 300 s, both with water vapour. Each runs to its end with no step at the limit and no WARNING,
// every record's densities those of a point of its step within the density tolerance, and a limit
// of 60 passes gives results within 1e-3 of the change of every concentration of one of 20.
TEST_F(DoorRuns, ProjectsWhoseStepsMeetADoorsKinkRunAndSettle) {
    const Gas h2o{"H2O", 1, 18, 0}, he{"He", 1, 4.003, 0}, sf6{"SF6", 1, 146.06, 0};
    const struct {
        const char* name;
        std::vector<Gas> gases;
        std::vector<const char*> steps;
    } cases[] = {
        {"helium-strong-sources", {h2o, he}, {"00:07:30", "00:15:00", "00:30:00", "01:00:00"}},
        {"sf6-four-zones", {h2o, sf6}, {"00:05:00"}},
    };
    for (const auto& c : cases) {
        const std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/solver/" + c.name + ".prj");
        const std::string given = c.steps[0] + std::string(" ") + c.steps[0] + " " + c.steps[0];
        for (const char* step : c.steps) {
            std::vector<Written> runs;
            for (const char* tsmaxi : {"20", "60"}) {
                SCOPED_TRACE(std::string(c.name) + ", steps of " + step + ", at most " + tsmaxi + " passes");
                std::string t = replaced(text, given, std::string(step) + " " + step + " " + step);
                t = replaced(t, "     1   0.75    20\n", std::string("     1   0.75    ") + tsmaxi + "\n");
                write_text_file(dir.file("kink.prj"), t);
                runs.push_back(run_project(dir, "kink"));
                const Written& w = runs.back();
                ASSERT_EQ(w.code, 0) << w.log;
                EXPECT_EQ(steps_at_limit(w.log), 0) << w.log;
                EXPECT_EQ(w.log.find("WARNING"), std::string::npos) << w.log;
                // Within 1e-4, and the records' single precision.
                EXPECT_LE(outside_step(c.gases, w), 1e-4 + 1e-6);
            }
            EXPECT_LE(largest_change_apart(runs[0], runs[1]), 1e-3) << c.name << " " << step;
        }
    }
}

// Helium poured into the random door networks, its sources `scale` times as strong, in steps of
// 5 minutes to an hour: where a door's temperature and helium differences nearly cancel, its
// exchange grows with the root of the density difference on either side of zero and the passes of
// a step meet a kink there, in some steps at two doors at once. At most 1 % of a run's steps reach
// the limit of passes, and a limit of 60 passes gives the same results as one of 20.
void expect_helium_settles(TempDir& dir, double scale) {
    const Gas he{"He", 1, 4.0026, 0};
    for (int32_t step : {300, 450, 900, 1800, 3600})
        for (unsigned seed = 1; seed <= 41; seed++) {
            SCOPED_TRACE(format("helium x%g, %d s, network %u", scale, (int)step, seed));
            Building b = random_doors(seed, step, he, scale);
            const int64_t s0 = solver_weighed_steps;
            const Written w = run(dir, b);
            ASSERT_EQ(w.code, 0) << w.log;
            const long long count = solver_weighed_steps - s0;
            EXPECT_EQ(count, b.end / b.step);
            EXPECT_LE(steps_at_limit(w.log) * 100, count) << w.log;
            b.tsmaxi = 60;
            const Written more = run(dir, b);
            ASSERT_EQ(more.code, 0) << more.log;
            EXPECT_EQ(more.C, w.C);
            EXPECT_EQ(more.flows, w.flows);
        }
}

TEST_F(DoorRuns, HeliumThroughRandomDoorNetworksSettlesWithinTheLimitOfPasses) {
    expect_helium_settles(dir, 1);
}

TEST_F(DoorRuns, HeliumFiveTimesAsStrongSettlesWithinTheLimitOfPasses) { expect_helium_settles(dir, 5); }

TEST_F(DoorRuns, HeliumTwentyTimesAsStrongSettlesWithinTheLimitOfPasses) { expect_helium_settles(dir, 20); }

// A gas poured into random door networks: network `seed`, its sources `scale` times as strong,
// in steps of `step` seconds.
struct PouredNetwork {
    unsigned seed;
    double scale;
    int32_t step;
};

// Against the same network in steps of 1/60 of the network's step, the error of a step whose
// density varies lies at most 1.25 times that of the step with the density of its start, and it
// falls at least in proportion to the step as the step halves.
void expect_no_coarser(TempDir& dir, const Gas& gas, const std::vector<PouredNetwork>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(format("%s x%g, network %u, %d s", gas.name, c.scale, c.seed, (int)c.step));
        Building b = random_doors(c.seed, c.step, gas, c.scale);
        Building fine = b;
        fine.step = c.step / 60;
        const Written reference = run(dir, fine);
        ASSERT_EQ(reference.code, 0) << reference.log;
        double low = HUGE_VAL, high = 0;
        for (const auto& at : reference.C)
            for (double x : at) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        double errors[2][2];  // [tsdens][the network's step, half of it]
        for (int tsdens : {1, 0})
            for (int half : {0, 1}) {
                Building x = b;
                x.tsdens = tsdens;
                x.step = half ? c.step / 2 : c.step;
                const Written w = run(dir, x);
                ASSERT_EQ(w.code, 0) << w.log;
                ASSERT_EQ(w.C.size(), reference.C.size());
                double e = 0;
                for (size_t k = 0; k < w.C.size(); k++)
                    for (size_t i = 0; i < w.C[k].size(); i++)
                        e = std::max(e, std::fabs(w.C[k][i] - reference.C[k][i]));
                errors[tsdens][half] = e / (high - low);
            }
        std::printf("%s x%g, network %u, %d s: error %.3g (%.3g at half the step) varying, %.3g (%.3g) of the start\n",
                    gas.name, c.scale, c.seed, (int)c.step, errors[1][0], errors[1][1], errors[0][0], errors[0][1]);
        EXPECT_LE(errors[1][0], 1.25 * errors[0][0]);
        EXPECT_GT(errors[1][0] / errors[1][1], 1.7);
    }
}

// Helium, its sources 1, 5 or 20 times as strong (a step that weighs the air of its end lies 1.26
// to 1.6 times further than the start's in these networks).
TEST_F(DoorRuns, WithALightGasAVaryingDensityStepIsNoCoarserThanTheStartsDensity) {
    expect_no_coarser(dir, {"He", 1, 4.0026, 0},
                      {{11, 20, 300}, {12, 5, 300}, {2, 20, 900}, {3, 20, 1800}, {11, 1, 3600}, {6, 20, 3600},
                       {10, 20, 3600}, {8, 5, 3600}});
}

// Carbon dioxide and water vapour, their sources 5 times as strong, in networks where the start's
// densities offset part of the implicit step's own error (a step that weighs the air of its middle
// lies 1.3 to 1.56 times further than the start's in these networks).
TEST_F(DoorRuns, WithHeavierGasesAVaryingDensityStepIsNoCoarserThanTheStartsDensity) {
    expect_no_coarser(dir, {"CO2", 1, 44.01, 0.0006}, {{7, 5, 300}, {9, 5, 300}, {4, 5, 300}, {2, 5, 1800}});
    expect_no_coarser(dir, {"H2O", 1, 18.0153, 0.006}, {{2, 5, 1800}});
}

// Doors between two rooms over 6 h, two-way throughout or switching from one-way to two-way within
// the first step: the error of the concentrations against a run of 15-s steps falls in proportion
// to the step (first order) as it halves, with the density varying during the step and not.
TEST_F(DoorRuns, ResultsApproachTheContinuousSolutionInProportionToTheStep) {
    const Gas sf6{"SF6", 1, 146.06, 0}, h2o{"H2O", 1, 18.0153, 0.006};
    auto pair = [](Gas s, double source, double T_a, double T_b, int32_t step) {
        Building b = door_pair(s, source, T_a, T_b, step);
        b.output = 1200;
        return b;
    };
    auto fan = [](Building b) {
        b.openings.push_back({0, 1, FAN, 1});
        return b;
    };
    const struct {
        const char* what;
        Building b;
    } cases[] = {
        {"water vapour poured into a room at 20 C beside another at 21 C (two-way)",
         pair(h2o, 2e-5, 293.15, 294.15, 0)},
        {"SF6 poured into a room a fan supplies, beside another, both at 20 C (one-way for the first 5 "
         "minutes, "
         "then two-way)",
         fan(pair(sf6, 1e-5, 293.15, 293.15, 0))},
    };
    for (const auto& c : cases)
        for (int tsdens : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (tsdens ? ", density varying" : ", density of the start"));
            auto at_step = [&](int32_t step) {
                Building b = c.b;
                b.step = step;
                b.tsdens = tsdens;
                b.rel = 1e-8;
                b.abs = 1e-11;
                return run(dir, b);
            };
            const Written fine = at_step(15);
            ASSERT_EQ(fine.code, 0) << fine.log;
            std::vector<double> errors;
            for (int32_t step : {600, 300, 150}) {
                const Written w = at_step(step);
                ASSERT_EQ(w.code, 0) << w.log;
                ASSERT_EQ(w.C.size(), fine.C.size());
                double e = 0;
                for (size_t k = 0; k < w.C.size(); k++)
                    for (size_t i = 0; i < w.C[k].size(); i++)
                        e = std::max(e, std::fabs(w.C[k][i] - fine.C[k][i]));
                errors.push_back(e);
            }
            for (size_t j = 1; j < errors.size(); j++) {
                SCOPED_TRACE("halving " + std::to_string(j));
                const double ratio = errors[j - 1] / errors[j];
                EXPECT_GT(ratio, 1.7) << errors[j - 1] << " " << errors[j];
                EXPECT_LT(ratio, 2.6) << errors[j - 1] << " " << errors[j];
            }
        }
}

// Helium at 20 % in a room joined to another by two orifices: tightening the airflow's tolerances
// makes no result coarser (the step's passes go on towards the coupled solution of the step, and
// one that stops at the limit keeps its last); a helium door pair whose sums' round-off keeps the
// airflow from a tight absolute tolerance runs on and says so once.
TEST_F(DoorRuns, TightAirflowTolerancesMakeNoResultCoarser) {
    const Gas he{"He", 1, 4.0026, 0};
    auto orifices = [&](int32_t step) {
        Building b;
        b.species = he;
        b.Ta = 293.15;
        b.rooms = {{293.15, 0.2}, {293.15, 0}};
        b.openings = {{1, 2, WINDOW, 0.2}, {1, 2, WINDOW, 2.0}, {2, 0, WINDOW, 1}};
        b.step = step;
        b.output = 600;
        b.end = 3 * 3600;
        return b;
    };
    for (int32_t step : {60, 120, 300, 600}) {
        SCOPED_TRACE("steps of " + std::to_string(step) + " s");
        auto with = [&](double rel, double abs, int tsmaxi) {
            Building b = orifices(step);
            b.rel = rel;
            b.abs = abs;
            b.tsmaxi = tsmaxi;
            return run(dir, b);
        };
        // The coupled step: passes until nothing moves.
        const Written coupled = with(1e-12, 1e-15, 500), loose = with(1e-5, 1e-6, 20),
                      tight = with(1e-10, 1e-13, 20);
        for (const Written* w : {&coupled, &loose, &tight}) ASSERT_EQ(w->code, 0) << w->log;
        auto off = [&](const Written& w) {
            double e = 0;
            for (size_t k = 0; k < w.C.size(); k++)
                for (size_t i = 0; i < w.C[k].size(); i++)
                    e = std::max(e, std::fabs(w.C[k][i] - coupled.C[k][i]));
            return e / 0.2;
        };
        EXPECT_LE(off(tight), std::max(off(loose), 1e-6));
        EXPECT_LT(off(tight), 1e-5);
    }
    Building doors;
    doors.species = he;
    doors.rooms = {{298.15, 0.2}, {288.15, 0}};
    doors.openings = {{1, 2, DOOR, 0}, {2, 0, WINDOW, 1}};
    doors.Ta = 288.15;
    doors.rel = 1e-10;
    doors.abs = 1e-13;
    doors.end = 6 * 3600;
    for (int32_t step : {540, 600}) {
        SCOPED_TRACE("a helium door pair, steps of " + std::to_string(step) + " s");
        doors.step = doors.output = step;
        doors.end = step * 40;
        const Written w = run(dir, doors);
        ASSERT_EQ(w.code, 0) << w.log;
        EXPECT_LE(lines_with(w.log, "round-off"), 1u) << w.log;
        EXPECT_EQ(w.log.find("WARNING"), std::string::npos) << w.log;
    }
}

// The bytes of day `day` in the results file of `path` (its steps and maxima); "" without one.
std::string day_bytes(const std::string& path, int32_t day) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SimHeader h{};
    if (bytes.size() < sizeof h) return "";
    std::memcpy(&h, bytes.data(), sizeof h);
    const SimLayout l = sim_layout(h);
    const int64_t at = l.data_start + sim_day_offset_of(h, l, day),
                  size = (sim_day_last_step(h, day) + 2) * l.step;
    return at >= 0 && at + size <= (int64_t)bytes.size() ? bytes.substr((size_t)at, (size_t)size) : "";
}

// Rooms whose doors carry water vapour run over two days, whole and split at the midnight (day 2
// from the restart file day 1 wrote): day 2 is the same to the byte, with the density varying
// during the step and with the density of the step's start (whose last airflow of a day weighs
// the air of its last step's start). Steps within a day start from the trend of the steps
// before; a restarted run has none at its midnight. Where the sources push the water vapour
// above 1 by mass, the whole run names each room in a WARNING when it rises above 1, and day 2
// run from the restart file names those above 1 at its start the same way.
TEST_F(DoorRuns, ASplitRunOfRoomsWithDoorsAndWaterVapourEqualsTheWholeRun) {
    const struct {
        const char* what;
        int n;
        double source, warmer;
        int32_t step;
        bool above_one;  // the water vapour passes 1 on day 1
    } cases[] = {
        {"3 x 3 rooms at 20 C, 0.1 g/s of water each, 5 min", 3, 1e-4, 0, 300, false},
        {"3 x 3 rooms at 20 and 21 C, 0.1 g/s of water each, 60 s", 3, 1e-4, 1, 60, false},
        {"4 x 4 rooms at 20 and 21 C, 180 g/h of water each, 15 min", 4, 0.05e-3, 1, 900, false},
        {"3 x 3 rooms at 20 and 21 C, 2 g/s of water each, 15 min", 3, 2e-3, 1, 900, true},
    };
    const std::string dates = "Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00";
    const std::string fresh = "      0  Jan01 00:00:00";
    for (const auto& c : cases)
        for (int tsdens : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (tsdens ? ", density varying" : ", density of the start"));
            Building b = floor_of_rooms(c.n, c.source, c.warmer);
            b.step = c.step;
            b.output = std::max<int32_t>(c.step, 300);
            b.tsdens = tsdens;
            const std::string text = project_text(b);
            auto run_days = [&](int first, int last, bool restart) {
                std::string t = replaced(text, dates,
                                         "Jan01 00:00:00  Jan0" + std::to_string(first) + " 00:00:00  Jan0" +
                                             std::to_string(last) + " 24:00:00");
                if (restart)
                    t = replaced(t, fresh, "      1  Jan0" + std::to_string(first - 1) + " 24:00:00");
                write_text_file(dir.file("doors.prj"), t);
                std::remove(dir.file("doors.sim").c_str());
                FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
                const int code = f ? solver_run(dir.file("doors.prj").c_str(), f) : -1;
                if (f) std::fclose(f);
                return code;
            };
            ASSERT_EQ(run_days(1, 2, false), 0) << read_text_file(dir.file("run.log"));
            const std::string whole = day_bytes(dir.file("doors.sim"), 2);
            const std::string whole_log = read_text_file(dir.file("run.log"));
            ASSERT_FALSE(whole.empty());
            ASSERT_EQ(run_days(1, 1, false), 0) << read_text_file(dir.file("run.log"));
            ASSERT_EQ(run_days(2, 2, true), 0) << read_text_file(dir.file("run.log"));
            const std::string log = read_text_file(dir.file("run.log"));
            EXPECT_NE(log.find("restart from the end of day 1"), std::string::npos);
            // Each room above 1 at day 2's start, named as the whole run named it on day 1.
            size_t above = 0;
            for (int r = 1; r <= c.n * c.n; r++) {
                const std::string room = format(" of H2O in zone R%d above 1 on day ", r);
                const size_t at = log.find(room + "2 at 0 s\n");
                if (at == std::string::npos) continue;
                above++;
                EXPECT_EQ(log.rfind("WARNING: mass fraction ", at), log.rfind('\n', at) + 1) << log;
                EXPECT_NE(whole_log.find(room + "1 at "), std::string::npos) << whole_log;
            }
            EXPECT_EQ(above, c.above_one ? (size_t)(c.n * c.n) : 0u) << log;
            EXPECT_EQ(lines_with(log, "WARNING"), above) << log;
            const std::string split = day_bytes(dir.file("doors.sim"), 2);
            ASSERT_EQ(split.size(), whole.size());
            size_t first = 0;
            while (first < whole.size() && whole[first] == split[first]) first++;
            EXPECT_EQ(first, whole.size()) << "the first byte that differs";
        }
}

}  // namespace

namespace {

// A door between a room of CO2 and a clean room that carries 0.128 kg/s each way with no net
// flow (as a door between rooms of different temperatures does when neither has another way
// out), set by hand.
struct NoNetFlow {
    OneSpecies species;
    Zone a{}, b{};
    Orifice opening{0.01f};
    Network net = weather_network(293.15);
    NoNetFlow() {
        net.species = 1;
        net.nodes.push_back(node(NODE_ZONE, 290.85, 0, true));
        net.nodes.push_back(node(NODE_ZONE, 293.15, 0, true));
        net.nodes.push_back(node(NODE_AMBIENT, 293.15, 0, false));
        for (int i : {0, 1}) net.nodes[(size_t)i].volume = 50;
        net.nodes[0].zone = &a;
        net.nodes[1].zone = &b;
        net.nodes[0].C = {1e-3};
        net.nodes[1].C = {0};
        net.nodes[2].C = {0};
        net.links.push_back(link(0, 1, 0, &opening.element));
        network_conditions(&net, 1, 0);
        net.links[0].flow = 0;
        net.links[0].flow_back = -0.128;
    }
};

// One implicit step of 300 s: each room takes F of the other's air through the door's pass
// fraction p, (M/dt + F) a - p F b = M/dt a0 and the same for b.
TEST(SolverContaminants, ALinkWhoseFlowsEachWayCancelCarriesAirThroughItsFilter) {
    struct Case {
        const char* what;
        float efficiency;  // of a constant filter on the door; below 0 none
    };
    const Case cases[] = {
        {"no filter", -1}, {"a filter of efficiency 0.5", 0.5f}, {"a filter of efficiency 1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoNetFlow n;
        ConstantElement element(&n.species.co2, c.efficiency);
        Filter filter{};
        filter.element = &element.element;
        if (c.efficiency >= 0) n.net.links[0].filter = &filter;
        const double p = c.efficiency >= 0 ? 1 - c.efficiency : 1, F = 0.128;
        const double ma = n.net.nodes[0].rho * 50 / 300, mb = n.net.nodes[1].rho * 50 / 300;
        // a (ma + F) - p F b = ma a0, -p F a + (mb + F) b = 0
        const double a = ma * 1e-3 * (mb + F) / ((ma + F) * (mb + F) - p * p * F * F);
        const double b = p * F * a / (mb + F);
        ASSERT_TRUE(network_contaminant_step(&n.net, 300, 300));
        EXPECT_NEAR(n.net.nodes[0].C[0], a, 1e-12);
        EXPECT_NEAR(n.net.nodes[1].C[0], b, 1e-12);
        if (p > 0) EXPECT_GT(n.net.nodes[1].C[0], 1e-5);
    }
}

// A gaseous filter on the door loads with what the air each way brings it.
TEST(SolverFilters, AFilterOnALinkWhoseFlowsEachWayCancelLoads) {
    NoNetFlow n;
    Species* filtered[1] = {&n.species.co2};
    float breakthrough[1] = {0.05f};
    int32_t count[1] = {2};
    float loading_points[2] = {0, 0.03f}, eff_points[2] = {0.9f, 0.15f};
    float* loading[1] = {loading_points};
    float* eff[1] = {eff_points};
    FilterGaseousCurves curves{1, filtered, breakthrough, count, loading, eff};
    FilterElement element{};
    filter_element_set_defaults(&element);
    element.model = FILTER_SIMPLE_GASEOUS;
    element.data = &curves;
    Filter filter{};
    filter.element = &element;
    n.net.links[0].filter = &filter;
    ASSERT_TRUE(network_contaminant_step(&n.net, 300, 300));
    EXPECT_GT(solver_filter_loading(n.net, 0, 0, 0), 1e-6);
}

// A source in B, whose only way out is the door to A, which a fan and a window sweep with
// outdoor air: in a steady run the source leaves through the door's flow both ways.
TEST(SolverContaminants, ASourceLeavesThroughADoorWithoutNetFlowInASteadyRun) {
    NoNetFlow n;
    n.b.number = 2;
    SourceListOf source(&n.b, &n.species.co2, 1e-6f, 0);
    ConstantFlow fan(0.01f);
    Orifice window(0.1f);
    n.net.links.push_back(link(2, 0, 1, &fan.element));
    n.net.links.back().flow = 0.01;
    n.net.links.push_back(link(0, 2, 2, &window.element));
    n.net.links.back().flow = 0.01;
    n.net.source_index.reset();
    EXPECT_EQ(network_steady_contaminant_check(n.net, 0), "");
    ASSERT_TRUE(network_contaminant_step(&n.net, 0, 0));
    // All of it leaves by the window: 0.01 kg/s carries G out of A.
    EXPECT_NEAR(n.net.nodes[0].C[0], 1e-6 / 0.01, 1e-9);
}

}  // namespace
