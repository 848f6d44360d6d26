// Icons left undefined by a cancelled sheet (zone, path, system, supply and return points,
// source/sink, exposure, a drawn duct run with its terminals) save, open again without a
// message and save the same.
#include <gtest/gtest.h>

#include "PrjWorld.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "zaroredaz/Walls.h"

namespace {

struct UndefinedIcons : ProjectWorld {};

TEST_F(UndefinedIcons, SaveAndOpenWithoutAMessage) {
    wall_layer[5][5] = CELL_WALL_RD;
    wall_layer[5][12] = CELL_WALL_DL;
    wall_layer[12][12] = CELL_WALL_UL;
    wall_layer[12][5] = CELL_WALL_UR;
    icon_layer[8][8] = CELL_ZONE;
    object_layer[8][8] = ZONE_UNDEFINED;
    sketch_walls_complete(0);
    sketch_zones_fill(0, 0);
    icon_layer[5][8] = CELL_PATH_SMALL;
    icon_layer[9][9] = CELL_AHS;
    icon_layer[9][10] = CELL_AHS_SUPPLY;
    icon_layer[10][10] = CELL_AHS_RETURN;
    icon_layer[10][9] = CELL_SOURCE;
    icon_layer[10][8] = CELL_OCCUPANT;
    duct_layer[20][20] = CELL_TERMINAL;
    for (int32_t r = 21; r <= 24; r++) duct_layer[r][20] = CELL_DUCT_V;
    duct_layer[25][20] = CELL_TERMINAL;
    const struct {
        int32_t row, col;
        int32_t (*open)();
    } opened[] = {
        {8, 8, [] { return zone_new_at_cursor(nullptr); }},
        {5, 8, [] { return path_new_at_cursor(nullptr); }},
        {9, 9, [] { return (int32_t)(ahs_new_at_cursor(nullptr) != nullptr); }},
        {9, 10, [] { return ahs_terminal_new_at_cursor(nullptr, CELL_AHS_SUPPLY); }},
        {10, 10, [] { return ahs_terminal_new_at_cursor(nullptr, CELL_AHS_RETURN); }},
        {10, 9, [] { return css_new_at_cursor(nullptr); }},
        {10, 8, [] { return exposure_new_at_cursor(nullptr); }},
        {22, 20, [] { return duct_new_at_cursor(nullptr); }},
        {20, 20, [] { return junction_new_at_cursor(nullptr); }},
    };
    for (const auto& o : opened) {
        cursor_row = o.row;
        cursor_col = o.col;
        EXPECT_EQ(o.open(), 0);
    }
    ASSERT_EQ(save_as("undefined.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("undefined.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_FALSE(logged("WARNING")) << log.text();
    EXPECT_TRUE(message_box_history().empty());
    // The icons themselves are kept, still undefined.
    for (const auto& o : opened) {
        EXPECT_TRUE(icon_layer[o.row][o.col] || duct_layer[o.row][o.col]) << o.row << "," << o.col;
        EXPECT_LE(object_layer[o.row][o.col], 0) << o.row << "," << o.col;
    }
    EXPECT_EQ(zone_count + path_count + ahs_count + css_count + exposure_count + duct_count + junction_count,
              0);
    ASSERT_EQ(save_as("again.prj"), 0) << log.text();
    EXPECT_EQ(text_of("again.prj"), text_of("undefined.prj"));
}

}  // namespace
