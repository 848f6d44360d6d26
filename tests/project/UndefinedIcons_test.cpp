// Icons left undefined by a cancelled sheet (zone, path, system, supply and return points,
// source/sink, exposure, a drawn duct run with its terminals) save, open again without a
// message and save the same; so do the same icons defined with the data a user must give.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PrjWorld.h"
#include "SheetHooks.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "zaroredaz/Walls.h"

namespace {

struct UndefinedIcons : ProjectWorld {
    // A room rows 5..12, columns 5..12 with a zone icon at (8, 8), icons of every kind in it and
    // a drawn duct run from (20, 20) down to (25, 20) between two terminals; each icon's
    // record is asked for through its sheet. Returns the cells asked, with what each returned.
    static std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> draw_and_open() {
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
            {20, 20, [] { return junction_new_at_cursor(nullptr); }},
            {25, 20, [] { return junction_new_at_cursor(nullptr); }},
            {22, 20, [] { return duct_new_at_cursor(nullptr); }},
        };
        std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> results;
        for (const auto& o : opened) {
            cursor_row = o.row;
            cursor_col = o.col;
            results.push_back({{o.row, o.col}, o.open()});
        }
        return results;
    }
};

TEST_F(UndefinedIcons, SaveAndOpenWithoutAMessage) {
    const auto opened = draw_and_open();
    for (const auto& o : opened) EXPECT_EQ(o.second, 0);
    ASSERT_EQ(save_as("undefined.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("undefined.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_FALSE(logged("WARNING")) << log.text();
    EXPECT_TRUE(message_box_history().empty());
    // The icons themselves are kept, still undefined.
    for (const auto& o : opened) {
        const int32_t r = o.first.first, c = o.first.second;
        EXPECT_TRUE(icon_layer[r][c] || duct_layer[r][c]) << r << "," << c;
        EXPECT_LE(object_layer[r][c], 0) << r << "," << c;
    }
    EXPECT_EQ(zone_count + path_count + ahs_count + css_count + exposure_count + duct_count + junction_count,
              0);
    ASSERT_EQ(save_as("again.prj"), 0) << log.text();
    EXPECT_EQ(text_of("again.prj"), text_of("undefined.prj"));
}

// The helper that the property test uses defines every kind it has data for; the source/sink
// stays undefined without a source/sink element to choose.
TEST_F(UndefinedIcons, DefinedWithValidDataSaveAndOpen) {
    ASSERT_EQ(open_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj"), 1) << log.text();
    // A clean level of its own above the house.
    level_set_current(level_highest);
    level_command(LEVEL_CMD_INSERT_ABOVE);
    sheets_define_valid();
    for (const auto& o : draw_and_open()) {
        const int32_t r = o.first.first, c = o.first.second;
        if (icon_layer[r][c] == CELL_SOURCE)
            EXPECT_EQ(o.second, 0);
        else
            EXPECT_GT(o.second, 0) << r << "," << c;
    }
    ASSERT_EQ(save_as("defined.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("defined.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_FALSE(logged("WARNING")) << log.text();
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_EQ(ahs_count, 1);
    EXPECT_EQ(exposure_count, 1);
    EXPECT_EQ(duct_count, 2);  // the house has one
    EXPECT_EQ(junction_count, 4);
    ASSERT_EQ(save_as("again.prj"), 0) << log.text();
    EXPECT_EQ(text_of("again.prj"), text_of("defined.prj"));
}

}  // namespace
