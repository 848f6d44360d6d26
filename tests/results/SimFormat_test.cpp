// Layout arithmetic of the results file: day offsets, last steps and the file length.
#include <gtest/gtest.h>

#include "results/SimFormat.h"

namespace {

SimHeader header(int32_t dt, int32_t sd, int32_t st, int32_t ed, int32_t et) {
    SimHeader h{};
    h.version = SIM_VERSION;
    h.dt = dt;
    h.start_day = sd;
    h.start_time = st;
    h.end_day = ed;
    h.end_time = et;
    h.pfsave = h.zfsave = h.zcsave = 1;
    h.nctm = 1;
    h.nnodes = h.ncnodes = 3;
    h.npathrec = 2;
    return h;
}

TEST(SimLayoutTest, StepAndDaySizes) {
    SimHeader h = header(3600, 1, 0, 1, 86400);
    SimLayout l = sim_layout(h);
    EXPECT_EQ(l.step, 28 + 2 * 16 + 2 * 16 + 2 * 8);
    EXPECT_EQ(l.day, l.step * 26);
    EXPECT_EQ(l.data_start, 68 + 8 * 8);
    h.pfsave = h.zcsave = 0;
    EXPECT_EQ(sim_layout(h).step, 28 + 2 * 16);
}

TEST(SimLayoutTest, DaysOfThePeriod) {
    struct Case {
        const char* what;
        SimHeader h;
        int32_t day;
        int64_t offset_steps;  // offset of step 0 of the day, in steps
        int32_t last;          // N(day)
    };
    const Case cases[] = {
        {"wrapping run, day 10", header(3600, 335, 0, 31, 86400), 10, 40 * 26, 24},
        {"wrapping run, start day", header(3600, 335, 0, 31, 86400), 335, 0, 24},
        {"noon start, its own day", header(3600, 100, 43200, 102, 86400), 100, 0, 12},
        {"noon start, next day", header(3600, 100, 43200, 102, 86400), 101, 14, 24},
        {"noon start, last day", header(3600, 100, 43200, 102, 86400), 102, 14 + 26, 24},
        {"one day 08:00 to 18:00", header(600, 50, 28800, 50, 64800), 50, 0, 60},
        {"end day ending at 06:00", header(3600, 1, 0, 2, 21600), 2, 26, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLayout l = sim_layout(c.h);
        EXPECT_EQ(sim_day_offset_of(c.h, l, c.day), c.offset_steps * l.step);
        EXPECT_EQ(sim_day_last_step(c.h, c.day), c.last);
    }
}

TEST(SimLayoutTest, FileLengthEndsWithTheLastDaysMaxima) {
    SimHeader h = header(3600, 100, 43200, 101, 43200);
    SimLayout l = sim_layout(h);
    // start day: steps 0..12 and maxima (14); next day: steps 0..12 and maxima (14)
    EXPECT_EQ(sim_file_length(h), l.data_start + 28 * l.step);
    // a year of one-second steps passes 2^31 bytes: counted in 64 bits
    SimHeader year = header(1, 1, 0, 365, 86400);
    EXPECT_EQ(sim_file_length(year), sim_layout(year).data_start + (int64_t)108 * 86402 * 365);
}

}  // namespace
