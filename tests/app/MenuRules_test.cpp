// Menu rules on the layers of the cursor cell: which edit items the cell offers, where the
// icon clipboard's content may be pasted (including the walk along a cut duct's run), the
// results items and the wind pressure type that stays selectable.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestSupport.h"
#include "shell/MenuRules.h"
#include "model/Levelw.h"
#include "zaroredaz/Layers.h"

namespace {

// Two levels, the upper one current, with empty layers and the cursor at row 10, column 10.
struct MenuRulesTest : ::testing::Test {
    Level lower{}, upper{};
    MenuRulesTest() {
        sketch_layers_reset();
        sketch_arrays_alloc();
        lower.next = &upper;
        upper.prev = &lower;
        level_lowest = &lower;
        level_highest = level_current = &upper;
        cursor_row = cursor_col = 10;
    }
    ~MenuRulesTest() override {
        level_list_reset();
        sketch_layers_reset();
    }
    static ClipboardView clip(int32_t kind, int32_t is_cut = 0) {
        ClipboardView c{};
        c.kind = kind;
        c.is_cut = is_cut;
        return c;
    }
};

TEST_F(MenuRulesTest, EditItemsFollowTheCursorCell) {
    struct Case {
        const char* name;
        CellCode icon, wall, duct, link;
        bool deletion_tool;
        bool cut, copy, del, network;
    } cases[] = {
        {"empty", 0, 0, 0, 0, false, false, false, false, false},
        {"empty, deletion tool on", 0, 0, 0, 0, true, false, false, true, false},
        {"wall", 0, CELL_WALL_H, 0, 0, false, false, false, true, false},
        {"flow path", CELL_PATH_SMALL, CELL_WALL_H, 0, 0, false, true, true, true, false},
        {"zone icon: cut only", CELL_ZONE, 0, 0, 0, false, true, false, true, false},
        {"air-handling system: cut only", CELL_AHS, 0, 0, 0, false, true, false, true, false},
        {"duct segment end", 0, 0, CELL_SEGMENT_RIGHT, 0, false, true, true, true, true},
        {"plain duct", 0, 0, CELL_DUCT_H, 0, false, false, false, true, true},
        {"junction: copy, not cut", 0, 0, CELL_JUNCTION, 0, false, false, true, true, true},
        {"terminal", 0, 0, CELL_TERMINAL_UP, 0, false, false, true, true, true},
        {"control link", 0, 0, 0, CELL_LINK_H, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        icon_layer[10][10] = c.icon;
        wall_layer[10][10] = c.wall;
        duct_layer[10][10] = c.duct;
        link_layer[10][10] = c.link;
        EditItems e = edit_items_state(nullptr, c.deletion_tool);
        EXPECT_EQ(e.cut, c.cut) << c.name;
        EXPECT_EQ(e.copy, c.copy) << c.name;
        EXPECT_EQ(e.del, c.del) << c.name;
        EXPECT_EQ(e.delete_network, c.network) << c.name;
        EXPECT_FALSE(e.paste) << c.name;
    }
}

TEST_F(MenuRulesTest, PasteRulesByClipboardKind) {
    struct Case {
        const char* name;
        ClipboardView clip;
        std::function<void()> cell;
        bool allowed;
    } cases[] = {
        {"wall path on a horizontal wall between two zones",
         [] {
             auto c = clip(CLIP_PATH);
             c.path_orientation = 1;
             return c;
         }(),
         [] {
             wall_layer[10][10] = CELL_WALL_H;
             zone_layer[9][10] = 1;
             zone_layer[11][10] = 2;
         },
         true},
        {"wall path on a wall inside one zone",
         [] {
             auto c = clip(CLIP_PATH);
             c.path_orientation = 1;
             return c;
         }(),
         [] {
             wall_layer[10][10] = CELL_WALL_H;
             zone_layer[9][10] = 3;
             zone_layer[11][10] = 3;
         },
         false},
        {"wall path between two undefined zones",
         [] {
             auto c = clip(CLIP_PATH);
             c.path_orientation = 2;
             return c;
         }(),
         [] {
             wall_layer[10][10] = CELL_WALL_V;
             zone_layer[10][9] = ZONE_UNDEFINED;
             zone_layer[10][11] = ZONE_UNDEFINED;
         },
         true},
        {"wall path off the wall",
         [] {
             auto c = clip(CLIP_PATH);
             c.path_orientation = 1;
             return c;
         }(),
         [] {}, false},
        {"wall path on a corner",
         [] {
             auto c = clip(CLIP_PATH);
             c.path_orientation = 1;
             return c;
         }(),
         [] { wall_layer[10][10] = CELL_WALL_RD; }, false},
        {"floor path over another zone below",
         [] {
             auto c = clip(CLIP_PATH);
             c.path_orientation = 3;
             return c;
         }(),
         [] {
             zone_layer[10][10] = 1;
             sublevel_zone_layer[10][10] = 2;
         },
         true},
        {"floor path over the same zone",
         [] {
             auto c = clip(CLIP_PATH);
             c.path_orientation = 6;
             return c;
         }(),
         [] {
             zone_layer[10][10] = 1;
             sublevel_zone_layer[10][10] = 1;
         },
         false},
        {"floor path over a wall below",
         [] {
             auto c = clip(CLIP_PATH);
             c.path_orientation = 3;
             return c;
         }(),
         [] {
             zone_layer[10][10] = 1;
             sublevel_zone_layer[10][10] = 2;
             sublevel_wall_layer[10][10] = CELL_WALL_H;
         },
         false},
        {"floor path on a wall",
         [] {
             auto c = clip(CLIP_PATH);
             c.path_orientation = 3;
             return c;
         }(),
         [] {
             wall_layer[10][10] = CELL_WALL_H;
             zone_layer[10][10] = 1;
             sublevel_zone_layer[10][10] = 2;
         },
         false},
        {"junction on the same junction icon",
         [] {
             auto c = clip(CLIP_JUNCTION);
             c.junction_type = 0;
             c.icon = CELL_JUNCTION_UP;
             return c;
         }(),
         [] { duct_layer[10][10] = CELL_JUNCTION_UP; }, true},
        {"junction on another junction icon",
         [] {
             auto c = clip(CLIP_JUNCTION);
             c.junction_type = 0;
             c.icon = CELL_JUNCTION_UP;
             return c;
         }(),
         [] { duct_layer[10][10] = CELL_JUNCTION; }, false},
        {"terminal on any terminal",
         [] {
             auto c = clip(CLIP_JUNCTION);
             c.junction_type = 1;
             c.icon = CELL_TERMINAL;
             return c;
         }(),
         [] { duct_layer[10][10] = CELL_TERMINAL_DOWN; }, true},
        {"cut zone inside its own zone",
         [] {
             auto c = clip(CLIP_ZONE, 1);
             c.cut_level = nullptr;
             c.number = 4;
             return c;
         }(),
         [] { zone_layer[10][10] = 4; }, true},
        {"cut zone in another zone",
         [] {
             auto c = clip(CLIP_ZONE, 1);
             c.number = 4;
             return c;
         }(),
         [] { zone_layer[10][10] = 5; }, false},
        {"cut air-handling system on an empty cell", clip(CLIP_AHS, 1), [] {}, true},
        {"cut air-handling system on a wall", clip(CLIP_AHS, 1), [] { wall_layer[10][10] = CELL_WALL_V; },
         false},
        {"copied air-handling system", clip(CLIP_AHS, 0), [] {}, false},
        {"supply on an empty zone cell",
         [] {
             auto c = clip(CLIP_SUPPLY);
             c.icon = CELL_AHS_SUPPLY;
             return c;
         }(),
         [] { zone_layer[10][10] = 1; }, true},
        {"supply on the ambient",
         [] {
             auto c = clip(CLIP_SUPPLY);
             c.icon = CELL_AHS_SUPPLY;
             return c;
         }(),
         [] { zone_layer[10][10] = ZONE_AMBIENT; }, false},
        {"return on a return icon",
         [] {
             auto c = clip(CLIP_RETURN);
             c.icon = CELL_AHS_RETURN;
             return c;
         }(),
         [] {
             icon_layer[10][10] = CELL_AHS_RETURN;
             zone_layer[10][10] = 2;
         },
         true},
        {"cut source in its zone",
         [] {
             auto c = clip(CLIP_SOURCE, 1);
             c.number = 2;
             return c;
         }(),
         [] {
             zone_layer[10][10] = 2;
             icon_layer[10][10] = CELL_OCCUPANT;
         },
         true},
        {"cut source on a duct",
         [] {
             auto c = clip(CLIP_SOURCE, 1);
             c.number = 2;
             return c;
         }(),
         [] {
             zone_layer[10][10] = 2;
             duct_layer[10][10] = CELL_DUCT_H;
         },
         false},
        {"copied source on an occupant",
         [] {
             auto c = clip(CLIP_SOURCE);
             c.icon = CELL_SOURCE;
             return c;
         }(),
         [] {
             zone_layer[10][10] = 2;
             icon_layer[10][10] = CELL_OCCUPANT;
         },
         false},
        {"exposure on an exposure icon without record", clip(CLIP_OCCUPANT),
         [] { icon_layer[10][10] = CELL_OCCUPANT; }, true},
        {"exposure on an exposure icon with record", clip(CLIP_OCCUPANT),
         [] {
             icon_layer[10][10] = CELL_OCCUPANT;
             object_layer[10][10] = 3;
         },
         false},
        {"annotation on an annotation", clip(CLIP_ANNOTATION), [] { icon_layer[10][10] = CELL_ANNOTATION; },
         true},
        {"annotation on a wall", clip(CLIP_ANNOTATION), [] { wall_layer[10][10] = CELL_WALL_H; }, false},
        {"copied duct on a defined run", clip(CLIP_DUCT),
         [] {
             duct_layer[10][10] = CELL_DUCT_V;
             object_layer[10][10] = 2;
         },
         true},
        {"copied duct on an undefined run", clip(CLIP_DUCT),
         [] {
             duct_layer[10][10] = CELL_SEGMENT_UP;
             object_layer[10][10] = -1;
         },
         false},
        {"copied duct on a junction", clip(CLIP_DUCT), [] { duct_layer[10][10] = CELL_JUNCTION; }, false},
        {"empty clipboard", clip(CLIP_EMPTY), [] {}, false},
    };
    for (Case& c : cases) {
        sketch_layers_clear(0);
        sketch_layers_clear(1);
        c.cell();
        if (c.clip.is_cut) c.clip.cut_level = level_current;
        EXPECT_EQ(paste_allowed(&c.clip), c.allowed) << c.name;
        EXPECT_EQ(edit_items_state(&c.clip, false).paste, c.allowed) << c.name;
    }
}

TEST_F(MenuRulesTest, FloorPathNeedsALevelBelow) {
    level_current = &lower;
    auto c = clip(CLIP_PATH);
    c.path_orientation = 3;
    zone_layer[10][10] = 1;
    sublevel_zone_layer[10][10] = 2;
    EXPECT_FALSE(paste_allowed(&c));
}

// After Cut on one level, Paste is grey on every other level.
TEST_F(MenuRulesTest, CutIsPastedOnlyOnItsLevel) {
    auto c = clip(CLIP_ANNOTATION, 1);
    c.cut_level = &lower;
    EXPECT_FALSE(paste_allowed(&c));
    c.cut_level = &upper;
    EXPECT_TRUE(paste_allowed(&c));
    c.is_cut = 0;
    c.cut_level = &lower;
    EXPECT_TRUE(paste_allowed(&c));
}

// A cut duct end goes to any plain duct cell its own run reaches: here along row 10 to an elbow
// down, along column 15 to an elbow left and along row 14. Another run and the origin refuse.
TEST_F(MenuRulesTest, CutDuctFollowsItsRun) {
    duct_layer[10][11] = CELL_SEGMENT_RIGHT;
    for (int c = 12; c <= 14; ++c) duct_layer[10][c] = CELL_DUCT_H;
    duct_layer[10][15] = CELL_DUCT_DL;
    for (int r = 11; r <= 13; ++r) duct_layer[r][15] = CELL_DUCT_V;
    duct_layer[14][15] = CELL_DUCT_UL;
    for (int c = 12; c <= 14; ++c) duct_layer[14][c] = CELL_DUCT_H;
    duct_layer[20][20] = CELL_DUCT_H;

    auto make = [] {
        auto c = clip(CLIP_DUCT, 1);
        c.cut_level = level_current;
        c.origin_row = 10;
        c.origin_col = 11;
        c.icon = CELL_SEGMENT_RIGHT;
        return c;
    };
    struct Case {
        int32_t row, col;
        bool allowed;
        int32_t icon;
    } cases[] = {
        {10, 13, true, CELL_SEGMENT_RIGHT},   // straight on from the origin
        {12, 15, true, CELL_SEGMENT_DOWN},    // after the elbow down
        {14, 12, true, CELL_SEGMENT_LEFT},    // after the second elbow
        {10, 11, false, CELL_SEGMENT_RIGHT},  // the origin itself
        {20, 20, false, CELL_SEGMENT_RIGHT},  // another run
        {10, 15, false, CELL_SEGMENT_RIGHT},  // an elbow is no plain duct cell
    };
    for (const Case& k : cases) {
        cursor_row = k.row;
        cursor_col = k.col;
        ClipboardView c = make();
        EXPECT_EQ(paste_allowed(&c), k.allowed) << k.row << "," << k.col;
        EXPECT_EQ(c.icon, k.icon) << k.row << "," << k.col;
    }
}

// A closed ring of ducts does not keep the walk going round for ever.
TEST_F(MenuRulesTest, CutDuctWalkEndsOnAClosedRing) {
    duct_layer[30][30] = CELL_DUCT_RD;
    duct_layer[30][31] = CELL_DUCT_H;
    duct_layer[30][32] = CELL_DUCT_DL;
    duct_layer[31][30] = CELL_DUCT_V;
    duct_layer[31][32] = CELL_DUCT_V;
    duct_layer[32][30] = CELL_DUCT_UR;
    duct_layer[32][31] = CELL_DUCT_H;
    duct_layer[32][32] = CELL_DUCT_UL;
    duct_layer[40][40] = CELL_DUCT_H;
    auto c = clip(CLIP_DUCT, 1);
    c.cut_level = level_current;
    c.origin_row = 30;
    c.origin_col = 31;
    c.icon = CELL_SEGMENT_RIGHT;
    cursor_row = cursor_col = 40;
    EXPECT_FALSE(paste_allowed(&c));
    cursor_row = 32;
    cursor_col = 31;
    EXPECT_TRUE(paste_allowed(&c));
}

TEST(MenuRules, ResultsItems) {
    struct Case {
        const char* name;
        ResultsView results;
        int32_t view_mode, available, wind_type, pfsave, zcsave, exposures;
        ResultsItems expect;
    } cases[] = {
        {"normal mode, nothing", {}, 0, 0, 0, 1, 1, 0, {}},
        {"normal mode, weather wind type",
         {},
         0,
         0,
         1,
         0,
         0,
         0,
         {false, false, false, false, false, true, true}},
        {"wind pressure mode, WPC type",
         {},
         2,
         0,
         2,
         0,
         0,
         0,
         {false, false, false, false, false, true, false}},
        {"results, transient airflow with flows and concentrations",
         {1, 1, 2, 1, 1, 1},
         1,
         1,
         0,
         1,
         1,
         2,
         {true, true, true, true, true, true, true}},
        {"results, no exposures",
         {1, 1, 2, 1, 1, 1},
         1,
         1,
         0,
         1,
         1,
         0,
         {true, true, true, true, false, true, true}},
        {"results, steady airflow, cyclic contaminants",
         {1, 0, 3, 1, 1, 1},
         1,
         1,
         0,
         1,
         1,
         0,
         {true, true, false, true, false, false, false}},
        {"results file not open", {0, 1, 2, 1, 1, 1}, 1, 1, 0, 1, 1, 1, {}},
        {"results mode without results available", {1, 1, 2, 1, 1, 1}, 1, 0, 0, 1, 1, 1, {}},
        {"project no longer asks for path flows",
         {1, 1, 0, 0, 1, 0},
         1,
         1,
         0,
         0,
         0,
         0,
         {true, true, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        ResultsItems r = results_items_state(c.results, c.view_mode, c.available, c.wind_type, c.pfsave,
                                             c.zcsave, c.exposures);
        EXPECT_EQ(r.export_results, c.expect.export_results) << c.name;
        EXPECT_EQ(r.shaft_report, c.expect.shaft_report) << c.name;
        EXPECT_EQ(r.plot_airflow, c.expect.plot_airflow) << c.name;
        EXPECT_EQ(r.plot_contaminants, c.expect.plot_contaminants) << c.name;
        EXPECT_EQ(r.plot_exposure, c.expect.plot_exposure) << c.name;
        EXPECT_EQ(r.step_navigation, c.expect.step_navigation) << c.name;
        EXPECT_EQ(r.go_to_date, c.expect.go_to_date) << c.name;
    }
}

TEST(MenuRules, WindTypeFallsBackWithoutItsSource) {
    struct Case {
        int32_t type;
        bool weather, wpc;
        int32_t expect;
    } cases[] = {{0, false, false, 0}, {1, true, false, 1}, {1, false, true, 0},
                 {2, true, true, 2},   {2, true, false, 0}, {2, false, true, 2}};
    for (const Case& c : cases) EXPECT_EQ(wind_type_checked(c.type, c.weather, c.wpc), c.expect) << c.type;
}

}  // namespace
