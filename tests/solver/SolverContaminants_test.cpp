// A run's contaminant steps move non-trace species with the airflow of the step's end, as trace
// ones: the air's mass of a step is the one its end's concentrations give. Nodes that hold no air
// and that no air passes in a step (a switched-off air-handling system's nodes, the junctions of
// a duct system whose fans pass nothing) keep what they held; a balance with no solution names
// its node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "project/PrjWorld.h"
#include "results/SimFormat.h"
#include "solver/Solver.h"

namespace {

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// The room of 50 m3 with one window (tests/fixtures/project/one_room.prj), into which a source
// pours 5 g/s of a heavy gas for an hour in steps of 5 min: no air passes the one window, so each
// step adds G dt to the room, in the air of the step's end. Moved with the air of the step's
// start, the step would add G dt rho_end / rho_start, some 1 % more, with the room's air 2 %
// heavier every step.
struct HeavyGasRoom : ProjectWorld {};

TEST_F(HeavyGasRoom, EachStepAddsItsSourceToTheAirOfItsEnd) {
    std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/project/one_room.prj");
    text = replaced(text, "     0      1     30   1e-05", "     1      1     30   1e-05");
    text = replaced(text, "    0             30  1.00e-04", "    2             30  1.00e-04");
    text = replaced(text, "Jan01 24:00:00  00:05:00 01:00:00 01:00:00",
                    "Jan01 01:00:00  00:05:00 00:05:00 00:05:00");
    text = replaced(
        text, "0 ! contaminants:\n0 ! species:\n-999\n",
        "1 ! contaminants:\n   1\n1 ! species:\n"
        "! # s t   molwt    mdiam       edens       decay       Dm          CCdef        Cp    u...  name\n"
        "  1 1 1 146.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  0.0000e+00 1000.000 0 0 0 0 0 "
        "SF6\nHeavy gas\n-999\n");
    text = replaced(text, "0 ! source/sink elements:\n-999\n",
                    "1 ! source/sink elements:\n1 SF6 ccf pour\nPour\n 0.005 0 0 0\n-999\n");
    text = replaced(text, "0 ! initial zone concentrations:\n-999\n",
                    "1 ! initial zone concentrations:\n! Z#        SF6\n   1  0.000e+00\n-999\n");
    text = replaced(text, "0 ! source/sinks:\n-999\n",
                    "1 ! source/sinks:\n! #  z#  e#  s#  c#  mult   CC0  (X, Y, H)min  (X, Y, H)max u\n"
                    "  1   1   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n");
    write_text_file(dir.file("room.prj"), text);
    FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
    ASSERT_TRUE(f);
    const int code = solver_run(dir.file("room.prj").c_str(), f);
    std::fclose(f);
    ASSERT_EQ(code, 0) << read_text_file(dir.file("run.log"));

    std::ifstream in(dir.file("room.sim"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SimHeader h{};
    ASSERT_GE(bytes.size(), sizeof h);
    std::memcpy(&h, bytes.data(), sizeof h);
    ASSERT_EQ(h.nctm, 1);
    ASSERT_EQ(h.dt, 300);
    const SimLayout l = sim_layout(h);
    auto real = [&](int64_t at) {
        float v = NAN;
        if (at >= 0 && at + 4 <= (int64_t)bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
        return (double)v;
    };
    auto zones = [&](int step) {
        return l.data_start + step * l.step + l.time_size + h.npathrec * l.path_size;
    };
    const double G = 0.005, V = 50, dt = 300;
    double before = 0;
    for (int step = 1; step <= 12; step++) {
        SCOPED_TRACE("step " + std::to_string(step));
        const double rho = real(zones(step) + 12), x = real(zones(step) + (h.nnodes - 1) * l.zone_size + 4);
        EXPECT_NEAR((x - before) * rho * V / dt, G, 2e-5 * G) << "x " << x << ", rho " << rho;
        before = x;
    }
}

// A results file read back: every node's concentration of the one species at each record, day
// after day.
struct SimConcentrations {
    SimHeader h{};
    std::vector<std::vector<float>> records;  // [record][node]
    explicit SimConcentrations(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.size() < sizeof h) {
            ADD_FAILURE() << "no results in " << path;
            return;
        }
        std::memcpy(&h, bytes.data(), sizeof h);
        EXPECT_EQ(h.nctm, 1);
        const SimLayout l = sim_layout(h);
        for (int32_t day = h.start_day;; day = sim_next_day(day)) {
            const int64_t first = l.data_start + sim_day_offset_of(h, l, day);
            for (int32_t ti = 0; ti <= sim_day_last_step(h, day); ti++) {
                const int64_t at = first + ti * l.step + l.time_size + h.npathrec * l.path_size +
                                   (int64_t)(h.nnodes - 1) * l.zone_size;
                std::vector<float> C((size_t)h.ncnodes - 1, NAN);
                for (size_t i = 0; i < C.size(); i++) {
                    const int64_t x = at + (int64_t)i * l.conc_size + 4;
                    if (x + 4 <= (int64_t)bytes.size()) std::memcpy(&C[i], bytes.data() + x, 4);
                }
                records.push_back(C);
            }
            if (day == h.end_day) break;
        }
    }
};

// A world that runs project texts in its folder.
struct RunWorld : ProjectWorld {
    int run(const std::string& t, const std::string& name, std::string* log_text) {
        const std::string prj = dir.file(name + ".prj");
        write_text_file(prj, t);
        FILE* f = std::fopen(dir.file(name + ".log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        *log_text = read_text_file(dir.file(name + ".log"));
        return code;
    }
};

// The flat of two rooms served by AHS1 (tests/fixtures/solver/ahs-flat.prj: return zone 3 and
// supply zone 4 of the editor's system volume 0, supply points of 0.05 and 0.034 kg/s, a return
// point of 0.084 kg/s), with 1e-9 kg/s of PM2.5 released in the living room, 0 C outdoors, a crack
// out of the bedroom 2.5 m up and 5e-9 kg/kg in the system's nodes at the start. The system's points
// follow the schedule "sys", so that the system is off while it is 0.
struct SystemOff : RunWorld {
    std::string text;
    void SetUp() override {
        ProjectWorld::SetUp();
        text = read_text_file(std::string(VORODID_FIXTURES) + "/solver/ahs-flat.prj");
        text = replaced(text, " 24:00:00 0.5\n-999\n1 ! week-schedules:",
                        " 24:00:00 0.5\n  2    2    0    1    0 sys\nSystem\n 00:00:00 0\n 24:00:00 0\n-999\n"
                        "1 ! week-schedules:");
        text = replaced(text, "1 ! day-schedules:", "2 ! day-schedules:");
        text = replaced(text, "1 ! week-schedules:", "2 ! week-schedules:");
        text = replaced(
            text, " 1 1 1 1 1 1 1 1 1 1 1 1\n-999\n",
            " 1 1 1 1 1 1 1 1 1 1 1 1\n  2    1    0 sysweek\nSystem\n 2 2 2 2 2 2 2 2 2 2 2 2\n-999\n");
        for (const char* point : {"   6    8   4   1", "   7    8   4   2", "   8    8   1   3"})
            text = replaced(text, std::string(point) + "   0   0   0   1   0",
                            std::string(point) + "   0   0   0   1   2");
        text = replaced(text, "0 ! source/sink elements:\n-999\n",
                        "1 ! source/sink elements:\n1 PM25 ccf gen\nRelease\n 1e-09 0 0 0\n-999\n");
        text = replaced(text, "0 ! source/sinks:\n-999\n",
                        "1 ! source/sinks:\n! #  z#  e#  s#  c#  mult   CC0  (X, Y, H)min  (X, Y, H)max u\n"
                        "  1   1   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n");
        text = replaced(text, "   3  0\n   4  0\n-999", "   3  5e-09\n   4  5e-09\n-999");
        // Air through the rooms while the system is off.
        text = replaced(text, "293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady",
                        "273.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady");
        text = replaced(text, "8 ! flow paths:", "9 ! flow paths:");
        text = replaced(text, "0.084 0 0 129  5 0 0 0 0\n-999",
                        "0.084 0 0 129  5 0 0 0 0\n"
                        "   9    0   2  -1   1   0   0   0   0   0   1   0.000   0.000   2.500 1 0 0 -1 0 0 "
                        "0  23  4 0 0 0 0\n-999");
    }
    // The text with the system's schedule of these points, its two nodes' volume and the
    // contaminants transient over the day (2) or steady at 15:00 (1, with a steady airflow).
    std::string project(const std::string& points, const char* volume, int contaminants) const {
        const size_t count = (size_t)std::count(points.begin(), points.end(), '\n');
        std::string t =
            replaced(text, "  2    2    0    1    0 sys\nSystem\n 00:00:00 0\n 24:00:00 0\n",
                     "  2    " + std::to_string(count) + "    0    1    0 sys\nSystem\n" + points);
        if (contaminants == 1) {
            t = replaced(t, "     1      1     30   1e-05", "     0      1     30   1e-05");
            t = replaced(t, "  Jan01 00:00:00  Jan01 00:00:00", "  Jan01 15:00:00  Jan01 00:00:00");
        }
        t = replaced(t, "   3 10   0   0   0   1   0.000     0",
                     std::string("   3 10   0   0   0   1   0.000     ") + volume);
        t = replaced(t, "   4 10   0   0   0   1   0.000     0",
                     std::string("   4 10   0   0   0   1   0.000     ") + volume);
        return replaced(t, "    2             30  1.00e-04",
                        "    " + std::to_string(contaminants) + "             30  1.00e-04");
    }
};

constexpr size_t LIVING = 0, BED = 1, RETURN_NODE = 2, SUPPLY_NODE = 3;

// Off for the whole day, or from 12:00 to 16:00 (the records of 12:05 to 16:00 in a transient run,
// the steady run at 15:00), the system's nodes of volume 0 take no part in the balance: the run
// goes on, the rooms get the concentrations of the same flat whose system nodes hold 1 m3 each (a
// steady run's do not depend on it; a transient run's, while no air passes the system, neither),
// and the nodes keep what they held before the system went off. Running, they take their balance.
TEST_F(SystemOff, ASystemSwitchedOffKeepsItsNodesAndTheRoomsRun) {
    const std::string all_day = " 00:00:00 0\n 24:00:00 0\n";
    const std::string afternoon = " 00:00:00 1\n 12:00:00 0\n 16:00:00 1\n 24:00:00 1\n";
    const std::string running = " 00:00:00 1\n 24:00:00 1\n";
    struct Case {
        const char* what;
        std::string points;
        int contaminants;
        bool rooms_alike;        // the rooms' records agree with those of system volumes of 1 m3
        int held_from, held_to;  // records at which the system's nodes hold the first one's values; -1 none
    };
    const Case cases[] = {
        {"transient, off all day", all_day, 2, true, 0, 24},
        {"transient, off in the afternoon", afternoon, 2, false, 12, 16},
        {"steady, off", afternoon, 1, true, 0, 0},
        {"steady, running", running, 1, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log_text;
        ASSERT_EQ(run(project(c.points, "0", c.contaminants), "bare", &log_text), 0) << log_text;
        EXPECT_EQ(log_text.find("WARNING"), std::string::npos) << log_text;
        ASSERT_EQ(run(project(c.points, "1", c.contaminants), "stored", &log_text), 0) << log_text;
        const SimConcentrations bare(dir.file("bare.sim")), stored(dir.file("stored.sim"));
        ASSERT_EQ(bare.records.size(), c.contaminants == 2 ? 25u : 1u);
        ASSERT_EQ(stored.records.size(), bare.records.size());
        for (size_t r = 0; r < bare.records.size(); r++) {
            SCOPED_TRACE("record " + std::to_string(r));
            const std::vector<float>& C = bare.records[r];
            if (r > 0) {
                EXPECT_GT(C[LIVING], C[BED]);  // the release in the living room
            }
            for (size_t room : {LIVING, BED}) {
                if (!c.rooms_alike) break;
                EXPECT_NEAR(C[room], stored.records[r][room], 1e-6 * stored.records[r][room]);
            }
            if ((int)r < c.held_from || (int)r > c.held_to) continue;
            for (size_t node : {RETURN_NODE, SUPPLY_NODE}) {
                EXPECT_EQ(C[node], bare.records[(size_t)c.held_from][node]) << node;
            }
        }
        // What the nodes held: their start, or the system's air before it went off (running, its
        // supply node's air is the mix the rooms give it).
        const float kept = bare.records[(size_t)std::max(c.held_from, 0)][SUPPLY_NODE];
        if (c.held_from == 0)
            EXPECT_EQ(kept, 5e-9f);
        else
            EXPECT_GT(std::fabs(kept - 5e-9f), 1e-10f) << kept;
    }
}

// A balance that truly has no solution names its node: a release into the system's supply node,
// which holds no air and from which no air goes while the system is off, in a transient run, its
// system solved densely or sparsely (a steady run names the release that has no way out before it
// solves).
TEST_F(SystemOff, ABalanceWithoutASolutionNamesItsNode) {
    const std::string closed = "zone AHS1(Sup) holds no air and no air leaves it";
    const struct {
        const char* what;
        int contaminants;
        int32_t dense_limit;
        std::string said;
    } cases[] = {
        {"transient, dense", 2, 200,
         "contaminant balance without a sound solution on day 1 at 300 s: " + closed},
        {"transient, sparse", 2, 0,
         "contaminant balance without a sound solution on day 1 at 300 s: " + closed},
        {"steady", 1, 200,
         "steady contaminants without removal: PM25 from a source in zone AHS1(Sup) reaches no way out of "
         "zone AHS1(Sup)"},
    };
    const int32_t saved = solver_dense_limit;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string t = project(" 00:00:00 0\n 24:00:00 0\n", "0", c.contaminants);
        t = replaced(t, "  1   1   1   0   0     1     0  0 0 0", "  1   4   1   0   0     1     0  0 0 0");
        solver_dense_limit = c.dense_limit;
        std::string log_text;
        EXPECT_EQ(run(t, "closed", &log_text), 2) << log_text;
        EXPECT_NE(log_text.find("error: " + c.said), std::string::npos) << log_text;
    }
    solver_dense_limit = saved;
}

// Off at night (before 6:00 and after 22:00), the system's nodes carry what they held at 22:00
// through midnight: a second day restarted from the first's end gives the records of the two days
// run at once.
TEST_F(SystemOff, ARestartCarriesWhatTheNodesOfASystemOffHold) {
    const std::string night = " 00:00:00 0\n 06:00:00 1\n 22:00:00 0\n 24:00:00 0\n";
    const std::string one = project(night, "0", 2);
    const std::string period = "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00";
    std::string log_text;
    ASSERT_EQ(
        run(replaced(one, period, "  Jan01 00:00:00  Jan01 00:00:00  Jan02 24:00:00"), "both", &log_text), 0)
        << log_text;
    ASSERT_EQ(run(one, "split", &log_text), 0) << log_text;
    std::string second = replaced(one, period, "  Jan02 00:00:00  Jan02 00:00:00  Jan02 24:00:00");
    second = replaced(second, "      0  Jan01 00:00:00", "      1  Jan01 00:00:00");
    ASSERT_EQ(run(second, "split", &log_text), 0) << log_text;
    const SimConcentrations both(dir.file("both.sim")), split(dir.file("split.sim"));
    ASSERT_EQ(both.records.size(), 50u);
    ASSERT_EQ(split.records.size(), 25u);
    for (size_t r = 0; r < split.records.size(); r++) EXPECT_EQ(split.records[r], both.records[25 + r]) << r;
    const float at_22 = both.records[22][SUPPLY_NODE];
    EXPECT_GT(at_22, 0);
    for (size_t r = 23; r <= 25 + 6; r++) EXPECT_EQ(both.records[r][SUPPLY_NODE], at_22) << r;
}

// The house of tests/fixtures/results/ducts.prj, whose two fans of 0.02 kg/s in series carry air
// from a terminal in the living room through junction 2 to a terminal in the kitchen, here under
// the schedule of the kitchen window (off before 7:00 and after 22:00), its junctions holding
// 1e-3 kg/kg of CO2 at the start and the rooms 6.08e-4. While the fans pass nothing, no air passes
// junction 2: it keeps what it held (in a steady run at 3:00 too), and the rooms get what they get
// with the junctions starting at the rooms' concentration.
TEST_F(SystemOff, JunctionsOfADuctSystemWhoseFansPassNothingKeepTheirAir) {
    std::string ducts = read_text_file(std::string(VORODID_FIXTURES) + "/results/ducts.prj");
    ducts = replaced(ducts, "   1  0   1   2   1   0   0   0", "   1  0   1   2   1   0   1   0");
    ducts = replaced(ducts, "   2  0   2   3   1   0   0   0", "   2  0   2   3   1   0   1   0");
    ducts = replaced(ducts, "    0             30  1.00e-04", "    2             30  1.00e-04");
    const std::string start = "   1  6.080e-04\n   2  6.080e-04\n   3  6.080e-04\n-999\n2 ! duct segments";
    const std::string junctions =
        replaced(ducts, start, "   1  1e-03\n   2  1e-03\n   3  1e-03\n-999\n2 ! duct segments");
    auto steady = [](std::string t) {
        t = replaced(t, "     1      1     30   1e-05", "     0      1     30   1e-05");
        t = replaced(t, "    2             30  1.00e-04", "    1             30  1.00e-04");
        return replaced(t, "  Jan01 00:00:00  Jan01 00:00:00", "  Jan01 03:00:00  Jan01 00:00:00");
    };
    constexpr size_t JUNCTION = 6, ROOMS = 5;  // the nodes: five rooms, then junctions 1 to 3
    struct Case {
        const char* what;
        std::string text, alike;                // the project, and the same with the junctions as the rooms
        std::vector<std::pair<int, int>> held;  // records [from, to] where junction 2 holds record from's
        int on;                                 // a record of the fans running, -1 none
    };
    const Case cases[] = {
        {"transient", junctions, ducts, {{0, 7}, {22, 24}}, 12},
        {"steady at 3:00", steady(junctions), steady(ducts), {{0, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log_text;
        ASSERT_EQ(run(c.text, "ducts", &log_text), 0) << log_text;
        ASSERT_EQ(run(c.alike, "alike", &log_text), 0) << log_text;
        const SimConcentrations got(dir.file("ducts.sim")), alike(dir.file("alike.sim"));
        ASSERT_EQ(got.records.size(), alike.records.size());
        ASSERT_FALSE(got.records.empty());
        EXPECT_EQ(got.records[0][JUNCTION], 1e-3f);
        for (size_t r = 0; r < got.records.size(); r++)
            for (size_t room = 0; room < ROOMS; room++)
                EXPECT_EQ(got.records[r][room], alike.records[r][room])
                    << "record " << r << ", room " << room + 1;
        for (const auto& [from, to] : c.held)
            for (int r = from; r <= to; r++)
                EXPECT_EQ(got.records[(size_t)r][JUNCTION], got.records[(size_t)from][JUNCTION])
                    << "record " << r;
        if (c.on >= 0) {  // the fans running carry the living room's air through the junction
            EXPECT_NEAR(got.records[(size_t)c.on][JUNCTION], 6.08e-4, 1e-9);
        }
    }
}

// The same house with CO2 decaying at 1e-3 /s and its terminals (junctions 1 and 3) holding 4e-4
// kg/kg at the start: while the fans pass nothing (before 7:00) the terminals' own links carry
// only the round-off of the airflow solution, no air passes them and they keep what they held,
// as junction 2 does; running, the fans carry the living room's air through them.
TEST_F(SystemOff, TerminalsOfStoppedFansKeepADecayingSpecies) {
    std::string t = read_text_file(std::string(VORODID_FIXTURES) + "/results/ducts.prj");
    t = replaced(t, "   1  0   1   2   1   0   0   0", "   1  0   1   2   1   0   1   0");
    t = replaced(t, "   2  0   2   3   1   0   0   0", "   2  0   2   3   1   0   1   0");
    t = replaced(t, "    0             30  1.00e-04", "    2             30  1.00e-04");
    t = replaced(t, "0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 CO2",
                 "1.0000e-03  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 CO2");
    t = replaced(t, "   1  6.080e-04\n   2  6.080e-04\n   3  6.080e-04\n-999\n2 ! duct segments",
                 "   1  4e-04\n   2  4e-04\n   3  4e-04\n-999\n2 ! duct segments");
    std::string log_text;
    ASSERT_EQ(run(t, "decay", &log_text), 0) << log_text;
    const SimConcentrations got(dir.file("decay.sim"));
    ASSERT_EQ(got.records.size(), 25u);
    constexpr size_t LIVING_ROOM = 3;  // the nodes: five rooms, then junctions 1 to 3
    for (size_t node : {5u, 6u, 7u})
        for (size_t r = 0; r <= 7; r++)
            EXPECT_EQ(got.records[r][node], 4e-4f) << "node " << node << ", record " << r;
    // The rooms' air decays meanwhile: the living room's at 7:00 lies below a hundredth of its
    // start.
    EXPECT_LT(got.records[7][LIVING_ROOM], 0.01f * 6.08e-4f);
    // Running, the terminal in the living room takes its air.
    EXPECT_NEAR(got.records[12][5], got.records[12][LIVING_ROOM], 1e-3 * got.records[12][LIVING_ROOM]);
}

}  // namespace

namespace {

// A room of 100 m3 (2e-4 kg/kg of CO2 at the start, a window 0.5 m up and a crack 2.5 m up) fed
// through PL, a plenum drawn as a zone of volume 0 (1e-3 kg/kg at the start), by a constant-mass
// fan of 0.05 kg/s from outdoors (6.08e-4 kg/kg) under the schedule "fan", and an orifice from PL
// into the room (tests/fixtures/solver/plenum.prj). While the fan stands the orifice carries
// only what round-off leaves of the airflow solution (a node at the end of a branch whose fan
// passes nothing): PL keeps what it held; a release into it has no way out.
struct Plenum : RunWorld {
    std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/solver/plenum.prj");
    // The fixture with the fan's day schedule of these points.
    std::string with_fan(const std::string& points) const {
        const size_t count = (size_t)std::count(points.begin(), points.end(), '\n');
        return replaced(text, "  1    2    0    1    0 fan\nFan\n 00:00:00 0\n 24:00:00 0\n",
                        "  1    " + std::to_string(count) + "    0    1    0 fan\nFan\n" + points);
    }
    // Steady airflow and contaminants at 3:00.
    static std::string steady(std::string t) {
        t = replaced(t, "     1      1     30   1e-05", "     0      1     30   1e-05");
        t = replaced(t, "    2             30  1.00e-04", "    1             30  1.00e-04");
        return replaced(t, "  Jan01 00:00:00  Jan01 00:00:00", "  Jan01 03:00:00  Jan01 00:00:00");
    }
    // Outdoors at 0 C, the room at 20 C: air in through the window and out through the crack.
    static std::string stack(const std::string& t) {
        return replaced(t, "293.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady",
                        "273.150 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady");
    }
};

constexpr size_t ROOM = 0, PL = 1;
constexpr double C_OUT = 6.08e-4, ROOM_0 = 2e-4, PL_0 = 1e-3;

// The room by hand after n implicit steps of 5 minutes with the fan's 0.05 kg/s through it: its
// air's mass m = rho V (dry air at 20 C and 101325 Pa) over the step, m/dt C_n = m/dt C_n-1 +
// F (C_out - C_n).
double room_fed(double start, int steps) {
    const double m_dt = 101325.0 / (287.055 * 293.15) * 100 / 300, F = 0.05;
    return C_OUT + (start - C_OUT) * std::pow(m_dt / (m_dt + F), steps);
}

TEST_F(Plenum, APlenumBehindAStoppedFanKeepsWhatItHeldAndTheRunGoesOn) {
    const std::string off = " 00:00:00 0\n 24:00:00 0\n";
    const std::string off_after_on = " 00:00:00 1\n 01:00:00 0\n 24:00:00 0\n";
    const std::string on_after_off = " 00:00:00 0\n 01:00:00 1\n 24:00:00 1\n";
    struct Case {
        const char* what;
        std::string text;
        size_t records;
        int held_from, held_to;        // records [from, to] at which PL holds record from's value
        double pl_held;                // what it holds, NAN: the outdoor air, roughly
        double room_first, room_last;  // the room's first and last records (NAN: not checked)
    };
    const double after_hour = room_fed(ROOM_0, 12);
    const Case cases[] = {
        {"transient, off all day", with_fan(off), 25, 0, 24, PL_0, ROOM_0, ROOM_0},
        {"transient, off after an hour", with_fan(off_after_on), 25, 1, 24, NAN, ROOM_0, after_hour},
        {"transient, on after an hour", with_fan(on_after_off), 25, 0, 1, PL_0, ROOM_0, NAN},
        {"steady, off", steady(with_fan(off)), 1, 0, 0, PL_0, ROOM_0, ROOM_0},
        {"transient under a stack, off after an hour", stack(with_fan(off_after_on)), 25, 1, 24, NAN, ROOM_0,
         NAN},
        {"steady under a stack, off", stack(steady(with_fan(off))), 1, 0, 0, PL_0, C_OUT, C_OUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log_text;
        const int code = run(c.text, "plenum", &log_text);
        EXPECT_EQ(code, 0) << log_text;
        const SimConcentrations got(dir.file("plenum.sim"));
        if (code != 0 || got.records.size() != c.records) continue;
        const std::vector<float>& held = got.records[(size_t)c.held_from];
        if (std::isnan(c.pl_held))
            EXPECT_NEAR(held[PL], C_OUT, 1e-6 * C_OUT);
        else
            EXPECT_EQ(held[PL], (float)c.pl_held);
        for (int r = c.held_from; r <= c.held_to; r++) EXPECT_EQ(got.records[(size_t)r][PL], held[PL]) << r;
        if (!std::isnan(c.room_first)) EXPECT_NEAR(got.records[0][ROOM], c.room_first, 1e-6 * c.room_first);
        if (!std::isnan(c.room_last)) EXPECT_NEAR(got.records.back()[ROOM], c.room_last, 1e-5 * c.room_last);
    }
    // Running from 1:00, the fan carries the outdoor air through PL into the room, which has
    // held its start until then.
    std::string log_text;
    ASSERT_EQ(run(with_fan(on_after_off), "plenum", &log_text), 0) << log_text;
    const SimConcentrations got(dir.file("plenum.sim"));
    ASSERT_EQ(got.records.size(), 25u);
    EXPECT_EQ(got.records[1][ROOM], (float)ROOM_0);
    EXPECT_NEAR(got.records[2][PL], C_OUT, 1e-6 * C_OUT);
    EXPECT_NEAR(got.records[2][ROOM], room_fed(ROOM_0, 12), 1e-5 * C_OUT);
}

// A release of 1e-9 kg/s into PL while the fan stands has no way out and is refused naming PL,
// in a transient run by the balance, in a steady one before it solves; so is one into PL drawn
// as a room of 20 m3 that no air passes (the fan then feeding the room).
TEST_F(Plenum, AReleaseIntoAPlenumWithNoWayOutIsRefusedNamingIt) {
    auto released = [](std::string t) {
        t = replaced(t, "0 ! source/sink elements:\n-999\n",
                     "1 ! source/sink elements:\n1 CO2 ccf gen\nRelease\n 1e-09 0 0 0\n-999\n");
        return replaced(t, "0 ! source/sinks:\n-999\n",
                        "1 ! source/sinks:\n! #  z#  e#  s#  c#  mult   CC0  (X, Y, H)min  (X, Y, H)max u\n"
                        "  1   2   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n");
    };
    auto room_pl = [](std::string t) {
        t = replaced(t, "   3    0  -1   2   2", "   3    0  -1   1   2");
        return replaced(t, "   2  3   0   0   0   1   0.000     0 293.15 0 PL",
                        "   2  3   0   0   0   1   0.000    20 293.15 0 PL");
    };
    const std::string off = " 00:00:00 0\n 24:00:00 0\n", on = " 00:00:00 1\n 24:00:00 1\n";
    const std::string closed =
        "contaminant balance without a sound solution on day 1 at 300 s: zone PL holds no "
        "air and no air leaves it";
    const std::string no_way =
        "steady contaminants without removal: CO2 from a source in zone PL reaches no way out "
        "of zone PL";
    const struct {
        const char* what;
        std::string text, said;
    } cases[] = {
        {"transient", released(with_fan(off)), closed},
        {"transient under a stack", released(stack(with_fan(off))), closed},
        {"steady", released(steady(with_fan(off))), no_way},
        {"steady under a stack", released(stack(steady(with_fan(off)))), no_way},
        {"steady, a room no air passes", released(room_pl(steady(with_fan(on)))), no_way},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log_text;
        EXPECT_EQ(run(c.text, "closed", &log_text), 2) << log_text;
        EXPECT_NE(log_text.find("error: " + c.said), std::string::npos) << log_text;
    }
}

// Steady, with nothing but the fan's air acting, the room takes the outdoor air whatever the
// fan's flow (from 2e-12 to 1 kg/s): its balance F C = F C_out. Fed through PL, PL and the room
// take it; fed straight from outdoors, PL drawn as a room of 20 m3 that no air reaches keeps what
// it held, as the room does with the fan standing.
TEST_F(Plenum, ASteadyRoomFedAtAnyFlowTakesTheOutdoorAir) {
    const std::string on = " 00:00:00 1\n 24:00:00 1\n";
    auto fed = [&](const char* flow, bool straight) {
        std::string t = replaced(steady(with_fan(on)), "Constant mass flow\n 0.05 0\n",
                                 std::string("Constant mass flow\n ") + flow + " 0\n");
        if (!straight) return t;
        t = replaced(t, "   3    0  -1   2   2", "   3    0  -1   1   2");
        return replaced(t, "   2  3   0   0   0   1   0.000     0 293.15 0 PL",
                        "   2  3   0   0   0   1   0.000    20 293.15 0 PL");
    };
    for (const char* flow : {"2e-12", "1e-10", "1e-09", "1e-08", "1e-06", "0.001", "1"})
        for (bool straight : {false, true}) {
            SCOPED_TRACE(std::string(flow) + (straight ? " kg/s from outdoors" : " kg/s through PL"));
            std::string log_text;
            const int code = run(fed(flow, straight), "fed", &log_text);
            EXPECT_EQ(code, 0) << log_text;
            const SimConcentrations got(dir.file("fed.sim"));
            if (code != 0 || got.records.size() != 1) continue;
            EXPECT_NEAR(got.records[0][ROOM], C_OUT, 1.2e-7 * C_OUT);
            if (straight)
                EXPECT_EQ(got.records[0][PL], (float)PL_0);
            else
                EXPECT_NEAR(got.records[0][PL], C_OUT, 1.2e-7 * C_OUT);
        }
}

}  // namespace
