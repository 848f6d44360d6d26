// The relinking of a level's icons: each path, supply/return point and placed source/sink
// takes its zones from the cells of the level it is drawn on; a path between two rooms loses
// its wind settings; records of another level are moved with a WARNING.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/ModelWorld.h"
#include "model/Sources.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Bsketch.h"

namespace {

struct Relink : ModelWorld {
    Zone* a = nullptr;  // room A, icon (7, 7)
    Zone* b = nullptr;  // room B, icon (7, 12)
    Zone held{};        // a zone the points had before the relink
    WindProfile profile{};

    void SetUp() override {
        ModelWorld::SetUp();
        css_reset();
        sheets_answer_ok();
        two_rooms();
        // Room C, rows 12..16, with a zone icon that was never defined.
        room(12, 5, 16, 10);
        zone_icon(14, 7);
        complete();
        at(7, 7);
        ASSERT_EQ(zone_new_at_cursor(nullptr), 1);
        at(7, 12);
        ASSERT_EQ(zone_new_at_cursor(nullptr), 2);
        a = ZnLst[1];
        b = ZnLst[2];
        ASSERT_EQ(zone_layer[14][7], ZONE_UNDEFINED);
    }
    void TearDown() override {
        css_reset();
        ModelWorld::TearDown();
    }
    // A path with wind settings and both zones set to `held`, drawn as `icon` at (row, col).
    int32_t path_at(int32_t row, int32_t col, CellCode icon, uint8_t orientation) {
        FlowPath p;
        path_init(&p);
        p.orientation = orientation;
        p.flags = PATH_WIND;
        p.wind_profile = &profile;
        p.wPmod = 0.6f;
        p.wPset = 5.0f;
        p.wazm = 90.0f;
        p.from_zone = p.to_zone = &held;
        const int32_t n = path_add(&p);
        icon_layer[row][col] = icon;
        object_layer[row][col] = n;
        return n;
    }
};

TEST_F(Relink, PathsAndPointsTakeTheZonesOfTheirCells) {
    struct Case {
        const char* what;
        int32_t row, col;
        CellCode icon;
        uint8_t orientation;
        Zone* from;  // expected; &held: left as it was
        Zone* to;
        bool wind_kept;
    };
    const Case cases[] = {
        {"path between two rooms", 7, 10, CELL_PATH_SMALL, ORIENT_RIGHT, a, b, false},
        {"path between two rooms, reversed", 7, 10, CELL_PATH_SMALL, ORIENT_LEFT, b, a, false},
        {"outside wall", 7, 5, CELL_PATH_SMALL, ORIENT_RIGHT, &ambient_zone, a, true},
        {"outside wall, outward", 7, 5, CELL_PATH_SMALL, ORIENT_LEFT, a, &ambient_zone, true},
        {"supply point in a room", 8, 8, CELL_AHS_SUPPLY, 0, &held, a, true},
        {"return point in a room", 8, 12, CELL_AHS_RETURN, 0, b, &held, true},
        {"supply point on an undefined zone", 14, 8, CELL_AHS_SUPPLY, 0, &held, nullptr, true},
        {"return point on an undefined zone", 14, 8, CELL_AHS_RETURN, 0, nullptr, &held, true},
        {"supply point outdoors", 3, 3, CELL_AHS_SUPPLY, 0, &held, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t n = path_at(c.row, c.col, c.icon, c.orientation);
        path_fix_level(n, c.row, c.col);
        FlowPath* p = PthLst[n];
        EXPECT_EQ(p->from_zone, c.from);
        EXPECT_EQ(p->to_zone, c.to);
        EXPECT_EQ(p->flags & PATH_WIND, c.wind_kept ? PATH_WIND : 0);
        EXPECT_EQ(p->wind_profile, c.wind_kept ? &profile : nullptr);
        EXPECT_EQ(p->wPmod, c.wind_kept ? 0.6f : 0.0f);
        EXPECT_EQ(p->wPset, c.wind_kept ? 5.0f : 0.0f);
        EXPECT_EQ(p->wazm, c.wind_kept ? 90.0f : -1.0f);
        EXPECT_EQ(p->level, level_current);
        icon_layer[c.row][c.col] = 0;
        object_layer[c.row][c.col] = 0;
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(Relink, TheSystemIconIsLeftAlone) {
    const int32_t n = path_at(8, 8, CELL_AHS, 0);
    path_fix_level(n, 8, 8);
    EXPECT_EQ(PthLst[n]->from_zone, &held);
    EXPECT_EQ(PthLst[n]->wPset, 5.0f);
}

TEST_F(Relink, SourcesTakeTheZoneOfTheirCellOrNone) {
    struct Case {
        const char* what;
        int32_t row, col;
        Zone* zone;
    };
    const Case cases[] = {
        {"room A", 8, 8, a},
        {"room B", 8, 13, b},
        {"undefined zone", 14, 8, nullptr},
        {"outdoors", 3, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Css css;
        std::memset(&css, 0, sizeof css);
        css.zone = &held;
        const int32_t n = css_add(&css);
        css_link_zone(n, c.row, c.col);
        EXPECT_EQ(CssLst[n]->zone, c.zone);
    }
}

// Records that claim another level are moved to the level of their icon, with a WARNING each.
TEST_F(Relink, RecordsOfAnotherLevelAreFixedWithAWarning) {
    Level* here = level_current;
    level_insert(here, 3.0f);
    Level* other = level_current;
    level_set_current(here);
    const int32_t n = path_at(7, 10, CELL_PATH_SMALL, ORIENT_RIGHT);
    PthLst[n]->level = other;
    b->level = other;
    level_relink_icons();
    EXPECT_EQ(PthLst[n]->level, here);
    EXPECT_EQ(b->level, here);
    EXPECT_EQ(a->level, here);
    EXPECT_EQ(PthLst[n]->from_zone, a);
    const std::string text = log.text();
    EXPECT_NE(text.find("Possible level error for path 1 fixed"), std::string::npos) << text;
    EXPECT_NE(text.find("Possible level error for zone 2 fixed"), std::string::npos) << text;
    EXPECT_EQ(text.find("for zone 1"), std::string::npos) << text;
}

// Paste Level relinks the pasted level: its source/sink and its paths name the zones of the
// pasted level, not those of the level copied.
TEST_F(Relink, PasteLevelLinksTheCopiesToTheirOwnZones) {
    level_relink_icons_hook = level_relink_icons;
    const int32_t p = path_at(7, 10, CELL_PATH_SMALL, ORIENT_RIGHT);
    Css css;
    std::memset(&css, 0, sizeof css);
    icon_layer[8][8] = CELL_SOURCE;
    object_layer[8][8] = css_add(&css);
    level_relink_icons();
    ASSERT_EQ(CssLst[1]->zone, a);
    Level* source = level_current;
    level_command(LEVEL_CMD_COPY);
    level_command(LEVEL_CMD_PASTE_ABOVE);
    ASSERT_NE(level_current, source);
    const int32_t za = object_layer[7][7], zb = object_layer[7][12];
    ASSERT_GT(za, 2);
    ASSERT_GT(zb, 2);
    const int32_t s = object_layer[8][8], q = object_layer[7][10];
    ASSERT_GT(s, 1);
    ASSERT_NE(q, p);
    EXPECT_EQ(CssLst[s]->zone, ZnLst[za]);
    EXPECT_EQ(PthLst[q]->from_zone, ZnLst[za]);
    EXPECT_EQ(PthLst[q]->to_zone, ZnLst[zb]);
    EXPECT_EQ(PthLst[q]->level, level_current);
    // The copied level keeps its own.
    EXPECT_EQ(CssLst[1]->zone, a);
    EXPECT_EQ(PthLst[p]->from_zone, a);
    EXPECT_EQ(errors(), 0);
}

}  // namespace
