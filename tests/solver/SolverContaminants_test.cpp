// A run's contaminant steps move non-trace species with the airflow of the step's end, as trace
// ones: the air's mass of a step is the one its end's concentrations give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
