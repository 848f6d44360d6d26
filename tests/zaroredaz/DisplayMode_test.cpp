// The display switches and the glyphs each cell shows under them: icons over walls, ducts in
// their own colours (a crossing as two runs), control links when shown, the level below.
#include <gtest/gtest.h>

#include <vector>

#include "StateReset.h"
#include "TestSupport.h"
#include "shell/AppState.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/ModelList.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

namespace {

int closes = 0;

struct Display : ::testing::Test {
    ReporterReset reporter;
    void SetUp() override {
        state_reset_all();
        grid_rows = 12;
        grid_cols = 12;
        sketch_arrays_alloc();
        sketch_layers_clear(0);
        sketch_layers_clear(1);
        closes = 0;
    }
    void TearDown() override { state_reset_all(); }
    static std::vector<std::pair<int32_t, int32_t>> draws(int32_t row, int32_t col) {
        CellDraw out[cell_draw_max];
        int32_t n = cell_draw_list(row, col, out);
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int32_t i = 0; i < n; i++) v.push_back({out[i].code, out[i].color});
        return v;
    }
    static int32_t segment(int16_t color) {
        DuctSegment d{};
        d.color = color;
        return duct_add(&d);
    }
    static int32_t junction(int16_t color) {
        Junction j{};
        j.color = color;
        return junction_add(&j);
    }
};

using Draws = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(Display, SwitchesAndTheSuperNodeSketch) {
    reveal_below_toggle();
    EXPECT_EQ(reveal_level_below, 1);
    reveal_below_toggle();
    EXPECT_EQ(reveal_level_below, 0);
    control_links_toggle();
    EXPECT_EQ(show_control_links, 1);
    control_links_toggle();

    results_close_hook = [] { closes++; };
    view_mode = VIEW_RESULTS;
    super_node_sketch_toggle();  // entering leaves Results mode and shows the links
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(super_node_sketch, 1);
    EXPECT_EQ(show_control_links, 1);
    super_node_sketch_toggle();  // leaving keeps the links shown
    EXPECT_EQ(super_node_sketch, 0);
    EXPECT_EQ(show_control_links, 1);
    EXPECT_EQ(closes, 1);  // nothing to close in Normal mode
    view_mode = VIEW_WIND_PRESSURE;
    results_mode_leave();
    EXPECT_EQ(view_mode, VIEW_NORMAL);
    EXPECT_EQ(closes, 2);
}

TEST_F(Display, IconsWallsAndTheirColours) {
    struct Case {
        const char* what;
        CellCode icon, wall;
        int32_t object;
        Draws want;
    } cases[] = {
        {"empty", 0, 0, 0, {}},
        {"wall", 0, CELL_WALL_H, -3, {{CELL_WALL_H, color_foreground}}},
        {"defined zone", CELL_ZONE, 0, 4, {{CELL_ZONE, color_foreground}}},
        {"undefined zone", CELL_ZONE, 0, -2, {{CELL_ZONE, color_undefined}}},
        {"ambient", CELL_AMBIENT, 0, -1, {{CELL_AMBIENT, color_foreground}}},
        {"path without record", CELL_PATH_SMALL, CELL_WALL_V, 0, {{CELL_PATH_SMALL, color_undefined}}},
        {"path hides its wall", CELL_PATH_SMALL, CELL_WALL_V, 3, {{CELL_PATH_SMALL, color_foreground}}},
        {"a letter of the ambient seed", 'm', 0, 0, {{'m', color_foreground}}},
    };
    for (const auto& c : cases) {
        icon_layer[5][5] = c.icon;
        wall_layer[5][5] = c.wall;
        object_layer[5][5] = c.object;
        EXPECT_EQ(draws(5, 5), c.want) << c.what;
    }
    EXPECT_EQ(draws(0, 1), (Draws{{'A', color_foreground}}));
    EXPECT_TRUE(draws(-1, 3).empty());
    EXPECT_TRUE(draws(3, 12).empty());
}

TEST_F(Display, DuctColours) {
    int32_t red = segment(3), plain = segment(-1), blue = segment(7);
    int32_t tinted = junction(9), untinted = junction(-1);
    struct Case {
        const char* what;
        CellCode duct;
        int32_t object;
        int16_t coloring;
        int32_t want;
    } cases[] = {
        {"undefined run", CELL_DUCT_H, 0, 1, color_undefined},
        {"defined run, no colouring", CELL_DUCT_H, red, 0, color_ducts},
        {"coloured run", CELL_DUCT_H, red, 1, 3},
        {"uncoloured run", CELL_DUCT_V, plain, 1, color_ducts},
        {"coloured segment icon", CELL_SEGMENT_LEFT, blue, 1, 7},
        {"corner", CELL_DUCT_UR, blue, 1, 7},
        {"coloured junction", CELL_JUNCTION, tinted, 1, 9},
        {"uncoloured terminal", CELL_TERMINAL, untinted, 1, color_ducts},
        {"missing segment", CELL_DUCT_H, 99, 1, color_ducts},
    };
    for (const auto& c : cases) {
        duct_coloring = c.coloring;
        duct_layer[5][5] = c.duct;
        object_layer[5][5] = c.object;
        EXPECT_EQ(draws(5, 5), (Draws{{c.duct, c.want}})) << c.what;
    }
}

TEST_F(Display, CrossingKeepsTheColourOfEachRun) {
    int32_t three = segment(3), seven = segment(7), none1 = segment(-1), none2 = segment(-1);
    duct_layer[5][5] = CELL_DUCT_CROSS;
    object_layer[5][5] = seven;
    duct_coloring = 1;
    object_layer[5][4] = three;  // the horizontal run
    object_layer[4][5] = seven;  // the vertical run
    EXPECT_EQ(draws(5, 5), (Draws{{CELL_DUCT_H, 3}, {CELL_DUCT_V, 7}}));
    object_layer[5][4] = 0;  // an undefined horizontal run
    EXPECT_EQ(draws(5, 5), (Draws{{CELL_DUCT_H, color_undefined}, {CELL_DUCT_V, 7}}));
    object_layer[5][4] = none1;
    object_layer[4][5] = none2;
    EXPECT_EQ(draws(5, 5), (Draws{{CELL_DUCT_CROSS, color_ducts}}));
    duct_coloring = 0;
    EXPECT_EQ(draws(5, 5), (Draws{{CELL_DUCT_CROSS, color_ducts}}));
    object_layer[5][5] = 0;
    duct_coloring = 1;
    EXPECT_EQ(draws(5, 5), (Draws{{CELL_DUCT_CROSS, color_undefined}}));
}

TEST_F(Display, ControlLinksAndTheLevelBelow) {
    icon_layer[5][5] = CELL_ZONE;
    object_layer[5][5] = 2;
    link_layer[5][5] = CELL_LINK_H;
    link_data_layer[5][5] = 4;
    EXPECT_EQ(draws(5, 5), (Draws{{CELL_ZONE, color_foreground}}));
    show_control_links = 1;
    EXPECT_EQ(draws(5, 5), (Draws{{CELL_ZONE, color_foreground}, {CELL_LINK_H, color_controls}}));
    link_data_layer[5][5] = 0;
    EXPECT_EQ(draws(5, 5), (Draws{{CELL_ZONE, color_foreground}, {CELL_LINK_H, color_undefined}}));

    show_control_links = 0;
    reveal_level_below = 1;
    sublevel_wall_layer[5][5] = CELL_WALL_V;
    sublevel_duct_layer[5][5] = CELL_DUCT_H;
    sublevel_link_layer[5][5] = CELL_LINK_V;  // drawn even with the links hidden
    EXPECT_EQ(draws(5, 5), (Draws{{CELL_WALL_V, color_sublevel},
                                  {CELL_DUCT_H, color_sublevel},
                                  {CELL_LINK_V, color_sublevel},
                                  {CELL_ZONE, color_foreground}}));
    sublevel_icon_layer[5][5] = CELL_SOURCE;  // an icon below hides the wall below
    EXPECT_EQ(draws(5, 5).front(), (std::pair<int32_t, int32_t>{CELL_SOURCE, color_sublevel}));
    EXPECT_EQ(draws(5, 5).size(), 4u);

    // everything at once still fits
    show_control_links = 1;
    duct_layer[5][5] = CELL_DUCT_CROSS;
    object_layer[5][5] = segment(2);
    object_layer[5][4] = segment(4);
    object_layer[4][5] = segment(5);
    duct_coloring = 1;
    EXPECT_EQ(draws(5, 5).size(), 7u);
}

}  // namespace
