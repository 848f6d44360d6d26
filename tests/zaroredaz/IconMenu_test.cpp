// The icon pop-up's availability on cells with a level below, ducts and control links, and
// the double-click's refusals (beeps).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/AppState.h"
#include "model/Levelw.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/ui/IconMenu.h"
#include "zaroredaz/Layers.h"

namespace {

struct IconMenuTest : ::testing::Test {
    Level below_level{};
    void SetUp() override {
        sketch_arrays_free();
        grid_rows = grid_cols = 7;
        sketch_arrays_alloc();
        sketch_layers_clear(1);
        sketch_layers_clear(0);
        cursor_row = cursor_col = 3;
    }
    void TearDown() override {
        level_below = nullptr;
        view_mode = VIEW_NORMAL;
        show_control_links = 0;
        sketch_layers_reset();
    }
    // The cursor cell's codes; `below` is the zone of the level below, or absent without one.
    void cell(int32_t icon, int32_t wall, int32_t duct, int32_t link, int32_t zone, const int32_t* below) {
        icon_layer[3][3] = (CellCode)icon;
        wall_layer[3][3] = (CellCode)wall;
        duct_layer[3][3] = (CellCode)duct;
        link_layer[3][3] = (CellCode)link;
        zone_layer[3][3] = zone;
        level_below = below ? &below_level : nullptr;
        if (below) sublevel_zone_layer[3][3] = *below;
    }
};

const int32_t kZone = 4, kWall = ZONE_WALL, kUndefined = ZONE_UNDEFINED, kAmbient = ZONE_AMBIENT, kEmpty = 0;

TEST_F(IconMenuTest, ItemsOfferedFollowTheCellAndTheLevelBelow) {
    struct Case {
        const char* what;
        int32_t icon, wall, duct, link, zone;
        const int32_t* below;
        int32_t mode;
        std::vector<int> enabled;
    };
    const Case cases[] = {
        {"empty cell over a zone", 0, 0, 0, 0, 0, &kZone, VIEW_NORMAL, {0, 1, 2, 4, 6, 7, 8, 10, 11, 13}},
        {"empty cell over a wall", 0, 0, 0, 0, 0, &kWall, VIEW_NORMAL, {0, 1, 6, 7, 8, 10, 11, 13}},
        {"empty cell over nothing", 0, 0, 0, 0, 0, &kEmpty, VIEW_NORMAL, {0, 1, 2, 6, 7, 8, 10, 11, 13}},
        {"the same zone above and below", 0, 0, 0, 0, kZone, &kZone, VIEW_NORMAL, {6, 7, 8, 10, 11, 13}},
        {"both undefined", 0, 0, 0, 0, kUndefined, &kUndefined, VIEW_NORMAL, {4, 6, 7, 8, 10, 11, 13}},
        {"outdoors over a zone", 0, 0, 0, 0, ZONE_AMBIENT, &kZone, VIEW_NORMAL, {1, 4, 6, 11, 13}},
        {"straight wall over a zone", 0, CELL_WALL_V, 0, 0, ZONE_WALL, &kZone, VIEW_NORMAL, {4}},
        {"duct", 0, 0, CELL_DUCT_H, 0, 0, &kZone, VIEW_NORMAL, {}},
        {"control link", 0, 0, 0, CELL_LINK_H, 0, &kZone, VIEW_NORMAL, {}},
        {"results view", 0, 0, 0, 0, 0, &kZone, VIEW_RESULTS, {13}},
        {"straight wall in the results view", 0, CELL_WALL_H, 0, 0, ZONE_WALL, &kZone, VIEW_RESULTS, {}},
    };
    for (const Case& c : cases) {
        cell(c.icon, c.wall, c.duct, c.link, c.zone, c.below);
        view_mode = c.mode;
        for (int p = -1; p <= ICON_MENU_POSITIONS; ++p) {
            const bool want = std::find(c.enabled.begin(), c.enabled.end(), p) != c.enabled.end();
            EXPECT_EQ(icon_menu_item_enabled(p, 3, 3), want) << c.what << ", position " << p;
        }
    }
    // The outer ring offers nothing.
    view_mode = VIEW_NORMAL;
    level_below = &below_level;
    for (int p = 0; p < ICON_MENU_POSITIONS; ++p) {
        EXPECT_FALSE(icon_menu_item_enabled(p, 0, 3)) << p;
        EXPECT_FALSE(icon_menu_item_enabled(p, 3, 6)) << p;
    }
}

TEST_F(IconMenuTest, DoubleClickBeepsWhereThereIsNothingToOpen) {
    struct Case {
        const char* what;
        int32_t icon, duct, link, object, zone;
        const int32_t* below;
        int32_t links_shown;
        int want;
    };
    const Case cases[] = {
        {"ambient icon", CELL_AMBIENT, 0, 0, ZONE_AMBIENT, ZONE_AMBIENT, &kZone, 0, ICON_DO_BEEP},
        {"phantom without a level below", CELL_PHANTOM_ZONE, 0, 0, kUndefined, kUndefined, nullptr, 0,
         ICON_DO_BEEP},
        {"phantom over nothing", CELL_PHANTOM_ZONE, 0, 0, kUndefined, kUndefined, &kEmpty, 0, ICON_DO_BEEP},
        {"phantom over undefined", CELL_PHANTOM_ZONE, 0, 0, kUndefined, kUndefined, &kUndefined, 0,
         ICON_DO_BEEP},
        {"phantom over the outdoors", CELL_PHANTOM_ZONE, 0, 0, kUndefined, kUndefined, &kAmbient, 0,
         ICON_DO_BEEP},
        {"duct run already in a segment", 0, CELL_DUCT_H, 0, 2, kZone, nullptr, 0, ICON_DO_BEEP},
        {"segment icon without a segment", 0, CELL_SEGMENT_RIGHT, 0, 0, kZone, nullptr, 0, ICON_DO_BEEP},
        {"control link shown", 0, 0, CELL_LINK_H, 0, ZONE_WALL, nullptr, 1, ICON_DO_BEEP},
        {"control link hidden on a wall", 0, 0, CELL_LINK_H, 0, ZONE_WALL, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        cell(c.icon, 0, c.duct, c.link, c.zone, c.below);
        object_layer[3][3] = c.object;
        show_control_links = c.links_shown;
        EXPECT_EQ(sketch_open_record(nullptr), c.want) << c.what;
    }
}

}  // namespace
