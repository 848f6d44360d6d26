// Wall side azimuth and the results-file size estimate: side codes, time steps of the
// simulation period and the byte count of the results file.
#include <gtest/gtest.h>

#include "ModelWorld.h"
#include "model/RunControl.h"

namespace {

TEST(WallAzimuth, SideCodesLessRelativeNorth) {
    struct Case {
        int code;
        float north, azimuth;
    };
    const Case cases[] = {{1, 0, 180},  {2, 0, 270}, {4, 0, 0},  {5, 0, 90}, {1, 30, 150}, {2, 30, 240},
                          {4, 30, -30}, {5, 30, 60}, {3, 30, 0}, {6, 30, 0}, {0, 30, 0},   {5, 200, -110}};
    for (auto& c : cases) {
        wind_north = c.north;
        EXPECT_FLOAT_EQ(wall_side_azimuth(c.code), c.azimuth) << c.code << " " << c.north;
    }
    azimuth_reset();
}

TEST(SimfileSteps, PartialAndWholeDays) {
    struct Case {
        int32_t ds, de, ts, te, dt;
        int64_t partial, whole;
    };
    const Case cases[] = {
        {1, 1, 0, 86400, 3600, 0, 1},      // one whole day: 26 steps
        {1, 1, 3600, 7200, 3600, 3, 0},    // part of one day
        {1, 1, 0, 7200, 3600, 4, 0},       // a day that ends early
        {1, 3, 3600, 7200, 3600, 29, 1},   // first and last day partial, one whole day between
        {1, 3, 0, 7200, 3600, 4, 2},       // whole first days, partial last day
        {1, 3, 3600, 86400, 3600, 25, 2},  // partial first day, whole later days
        {10, 12, 0, 86400, 600, 0, 3},
    };
    for (auto& c : cases) {
        SimfileSettings s{1, 1, c.ds, c.de, c.ts, c.te, c.dt};
        int64_t partial = -1, whole = -1;
        simfile_time_steps(s, &partial, &whole);
        EXPECT_EQ(partial, c.partial) << c.ds << " " << c.de << " " << c.ts << " " << c.te;
        EXPECT_EQ(whole, c.whole) << c.ds << " " << c.de << " " << c.ts << " " << c.te;
    }
}

TEST(SimfileSize, BytesOfHeaderAndTimeSteps) {
    struct Case {
        int32_t pfsave, zcsave;
        int64_t bytes;
    };
    // F = 3 flows, R = 3 (two zones and one), 2 species, one whole day of hourly steps (26):
    // step = 32 + 3p + 2p + 2c
    const Case cases[] = {
        {1, 1, 68 + 8 * 9 + (32 + 48 + 32 + 24) * 26},
        {1, 0, 68 + 8 * 9 + (32 + 48 + 32) * 26},
        {0, 1, 68 + 8 * 9 + (32 + 24) * 26},
        {0, 0, 68 + 8 * 9 + 32 * 26},
    };
    for (auto& c : cases) {
        SimfileSettings s{c.pfsave, c.zcsave, 1, 1, 0, 86400, 3600};
        EXPECT_EQ(simfile_size_bytes(3, 3, 2, s), c.bytes);
    }
    // a year of one-second steps does not overflow
    SimfileSettings year{1, 1, 1, 365, 0, 86400, 1};
    int64_t big = simfile_size_bytes(5000, 3000, 10, year);
    EXPECT_GT(big, (int64_t)1 << 40);
}

using SimfileEstimate = ModelWorld;

TEST_F(SimfileEstimate, CountsTheModelsListsAndTheRunControl) {
    run_control_reset();
    run_control.t_list = 0;
    EXPECT_EQ(simfile_size_estimate(), 0.0f);  // no output time step
    two_rooms();
    at(7, 7);
    zone_new_at_cursor(nullptr);
    at(7, 12);
    zone_new_at_cursor(nullptr);
    icon_layer[7][10] = CELL_PATH_SMALL;
    at(7, 10);
    path_new_at_cursor(nullptr);
    icon_layer[7][15] = CELL_PATH_SMALL;
    at(7, 15);
    path_new_at_cursor(nullptr);
    path_free(2);  // a hole is not a path
    run_control.flags[RC_FLAG_PFSAVE] = 1;
    run_control.flags[RC_FLAG_ZCSAVE] = 1;
    run_control.date_0 = run_control.date_1 = 1;
    run_control.time_0 = 0;
    run_control.time_1 = 86400;
    run_control.t_list = 3600;
    ctm_count = 2;
    // F = 1 path, R = 2 zones + 1
    SimfileSettings s{1, 1, 1, 1, 0, 86400, 3600};
    EXPECT_EQ(simfile_flow_count(), 1);
    int64_t bytes = simfile_size_bytes(1, 3, 2, s);
    EXPECT_FLOAT_EQ(simfile_size_estimate(), (float)((double)bytes / (1024.0 * 1024.0)));
    ctm_count = 0;
    run_control_free();
}

}  // namespace
