// Zones: defaults, creation at the cursor with the flood of its area, the concentration copy
// of get, and deletion with occupancy references, phantoms above and the question.
#include <gtest/gtest.h>

#include <cstring>

#include "ModelWorld.h"
#include "contaminants/Species.h"

namespace {

using ZoneTest = ModelWorld;

TEST_F(ZoneTest, InitGivesTheDefaultsOfANewZone) {
    struct Case {
        int16_t units;
        int16_t extra, volume, temperature, pressure;
    };
    const Case cases[] = {{0, 0, 0, 2, 0}, {1, 1, 1, 3, 1}};
    for (auto& c : cases) {
        default_units = c.units;
        Zone z;
        std::memset(&z, 0x5a, sizeof z);
        zone_init(&z);
        EXPECT_EQ(z.flags, 3);
        EXPECT_FLOAT_EQ(z.T0, 293.15f);
        EXPECT_FLOAT_EQ(z.cell_size, 0.1f);
        EXPECT_FLOAT_EQ(z.disp_coef, 0.1f);
        EXPECT_EQ(z.color, -1);
        EXPECT_EQ(z.axis, 0);
        EXPECT_EQ(z.Vol, 0.0f);
        EXPECT_EQ(z.schedule, nullptr);
        EXPECT_EQ(z.level, nullptr);
        EXPECT_EQ(z.unit_extra, c.extra);
        EXPECT_EQ(z.unit_volume, c.volume);
        EXPECT_EQ(z.unit_temperature, c.temperature);
        EXPECT_EQ(z.unit_pressure, c.pressure);
        EXPECT_EQ(z.unit_dispersion, 0);
        EXPECT_EQ(z.unit_length, 0);
        EXPECT_EQ(z.CC0, nullptr);
        EXPECT_STREQ(z.name, "");
    }
}

TEST_F(ZoneTest, InitFillsTheSpeciesDefaultConcentrations) {
    Species a{}, b{};
    a.CCdef = 0.7f;
    b.CCdef = 0.002f;
    Species* order[] = {&a, &b};
    Ctm = order;
    ctm_count = 2;
    Zone z;
    zone_init(&z);
    ASSERT_NE(z.CC0, nullptr);
    EXPECT_FLOAT_EQ(z.CC0[0], 0.7f);
    EXPECT_FLOAT_EQ(z.CC0[1], 0.002f);
}

TEST_F(ZoneTest, NewZoneFloodsItsNumberThroughTheRoom) {
    room(5, 5, 10, 12);
    int32_t n = make_zone(7, 7);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(object_layer[7][7], 1);
    for (int32_t r = 6; r <= 9; r++)
        for (int32_t c = 6; c <= 11; c++) ASSERT_EQ(zone_layer[r][c], 1) << r << "," << c;
    EXPECT_EQ(zone_layer[5][7], ZONE_WALL);
    EXPECT_EQ(zone_layer[3][3], ZONE_AMBIENT);
    ASSERT_NE(ZnLst[1], nullptr);
    EXPECT_EQ(ZnLst[1]->level, level_current);
    EXPECT_EQ(ZnLst[1]->number, 1);
    EXPECT_EQ(data_changed, 1);
    EXPECT_EQ(project_modified, 1);

    room(5, 20, 10, 25);
    EXPECT_EQ(make_zone(7, 22), 2);
    EXPECT_EQ(zone_layer[8][23], 2);
    EXPECT_EQ(zone_layer[8][8], 1);
}

TEST_F(ZoneTest, CancelledSheetStoresNothingAndLeavesTheAreaUndefined) {
    zone_sheet_hook = [](void*, Zone*) { return false; };
    room(5, 5, 10, 12);
    EXPECT_EQ(make_zone(7, 7), 0);
    EXPECT_EQ(zone_count, 0);
    EXPECT_EQ(object_layer[7][7], ZONE_UNDEFINED);
    EXPECT_EQ(zone_layer[8][9], ZONE_UNDEFINED);
    EXPECT_EQ(data_changed, 0);
}

TEST_F(ZoneTest, GetGivesTheCopyItsOwnConcentrations) {
    Species a{}, b{};
    a.CCdef = 0.5f;
    b.CCdef = 0.25f;
    Species* order[] = {&a, &b};
    Ctm = order;
    ctm_count = 2;
    room(5, 5, 10, 12);
    int32_t n = make_zone(7, 7);
    Zone copy;
    ASSERT_EQ(zone_get(&copy, n), 1);
    EXPECT_NE(copy.CC0, ZnLst[n]->CC0);
    copy.CC0[0] = 0.9f;
    EXPECT_FLOAT_EQ(ZnLst[n]->CC0[0], 0.5f);

    // the sheet edits the concentrations, then Cancel
    zone_sheet_hook = [](void*, Zone* z) {
        z->CC0[1] = 0.75f;
        z->Vol = 99.0f;
        return false;
    };
    EXPECT_EQ(zone_edit(nullptr, n), 0);
    EXPECT_FLOAT_EQ(ZnLst[n]->CC0[1], 0.25f);
    EXPECT_EQ(ZnLst[n]->Vol, 0.0f);

    // OK stores the copy whole, its array included
    zone_sheet_hook = [](void*, Zone* z) {
        z->CC0[1] = 0.75f;
        z->Vol = 42.0f;
        return true;
    };
    EXPECT_EQ(zone_edit(nullptr, n), 1);
    EXPECT_FLOAT_EQ(ZnLst[n]->CC0[1], 0.75f);
    EXPECT_FLOAT_EQ(ZnLst[n]->Vol, 42.0f);
}

TEST_F(ZoneTest, EditOfAMissingZoneReportsAndStoresNothing) {
    EXPECT_EQ(zone_edit(nullptr, 3), 0);
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find(" Could not get zone 3\n"), std::string::npos);
}

TEST_F(ZoneTest, AreaRefreshClearsTheMarksOfTheCursorZoneOnly) {
    two_rooms();
    make_zone(7, 7);
    make_zone(7, 12);
    static int repaints;
    repaints = 0;
    model_repaint_hook = [] { repaints++; };
    const uint8_t mark = 9;
    for (int32_t r = 6; r <= 9; r++)
        for (int32_t c = 6; c <= 14; c++) color_layer[r][c] = mark;
    at(8, 8);
    zone_area_refresh();
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(color_layer[8][9], (uint8_t)color_background);
    EXPECT_EQ(color_layer[6][6], (uint8_t)color_background);
    EXPECT_EQ(color_layer[8][12], mark);
    // nothing to do when the cursor cell has no mark
    at(8, 8);
    zone_area_refresh();
    EXPECT_EQ(repaints, 1);
}

struct ZoneDeleteTest : ModelWorld {
    Level* lower = nullptr;
    Level* upper = nullptr;
    int32_t zone = 0;
    // Zone 1 on the lowest level at (7, 7), with a phantom icon over it on `levels` levels.
    void build(int phantom_levels[], int n) {
        room(5, 5, 10, 12);
        zone = make_zone(7, 7);
        lower = level_current;
        for (int i = 0; i < n; i++) {
            level_insert(level_highest, 3.0f);
            room(5, 5, 10, 12);
            if (phantom_levels[i]) {
                icon_layer[7][7] = CELL_PHANTOM_ZONE;
                object_layer[7][7] = zone;
                zone_layer[7][7] = zone;
            }
            complete();
        }
        upper = level_current;
        level_set_current(lower);
        at(7, 7);
        message_box_reset();
        model_flags_reset();
    }
    static int32_t phantom_number(Level* lv) {
        for (LevelIcon* ic = lv->icons; ic; ic = ic->next)
            if (ic->code == CELL_PHANTOM_ZONE) return ic->number;
        return -99;
    }
};

TEST_F(ZoneDeleteTest, OccupancySchedulesThatReferToTheZoneRefuseTheDeletion) {
    int levels[] = {0};
    build(levels, 0);
    Zone other{};
    other.number = 7;
    Zone* refs_a[] = {&other, ZnLst[zone], ZnLst[zone]};
    Zone* refs_b[] = {ZnLst[zone]};
    Zone* refs_c[] = {&other, nullptr};
    OccupancySchedule a{}, b{}, c{};
    a.zones = refs_a;
    a.count = 3;
    b.zones = refs_b;
    b.count = 1;
    c.zones = refs_c;
    c.count = 2;
    a.next = &b;
    b.next = &c;
    occupancy_schedule_list = &a;
    EXPECT_EQ(zone_occupancy_refs(zone), 2);
    EXPECT_EQ(zone_delete_at_cursor(1), 0);
    occupancy_schedule_list = nullptr;
    EXPECT_NE(log.text().find("WARNING"), std::string::npos);
    EXPECT_NE(log.text().find(" This zone is referenced by 2 occupancy schedules.\n You must remove all "
                              "references to this zone before it can be deleted.\n"),
              std::string::npos);
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_NE(ZnLst[zone], nullptr);
    EXPECT_EQ(icon_layer[7][7], CELL_ZONE);
    EXPECT_EQ(project_modified, 0);
}

TEST_F(ZoneDeleteTest, AsksAboutThePhantomsOfTheLevelsAboveAndClearsThem) {
    int levels[] = {1, 1};
    build(levels, 2);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(zone_delete_at_cursor(1), 1);
    ASSERT_EQ(boxes_shown(), 1);
    EXPECT_EQ(last_box(), "Delete this zone icon and clear\nthe 2 phantom zone(s) above it?");
    EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
    EXPECT_EQ(message_box_history()[0].style, (unsigned)(BOX_YESNO | BOX_ICONQUESTION));
    EXPECT_EQ(ZnLst[zone], nullptr);
    EXPECT_EQ(phantom_number(lower->next), 0);
    EXPECT_EQ(phantom_number(upper), 0);
    EXPECT_EQ(icon_layer[7][7], 0);
    EXPECT_EQ(zone_layer[7][7], 0);
    EXPECT_EQ(object_layer[7][7], 0);
    EXPECT_EQ(project_modified, 1);
    // the zones are recomputed: the former room holds no zone number any more
    EXPECT_EQ(zone_layer[8][8], 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(ZoneDeleteTest, ThePhantomWalkStopsAtALevelWithoutOne) {
    int levels[] = {1, 0, 1};
    build(levels, 3);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(zone_delete_at_cursor(1), 1);
    EXPECT_EQ(last_box(), "Delete this zone icon and clear\nthe 1 phantom zone(s) above it?");
    EXPECT_EQ(phantom_number(lower->next), 0);
    EXPECT_EQ(phantom_number(upper), zone);
    EXPECT_EQ(errors(), 0);
}

TEST_F(ZoneDeleteTest, NoKeepsEverything) {
    int levels[] = {1};
    build(levels, 1);
    message_box_script({ANSWER_NO});
    EXPECT_EQ(zone_delete_at_cursor(1), 0);
    EXPECT_NE(ZnLst[zone], nullptr);
    EXPECT_EQ(phantom_number(upper), zone);
    EXPECT_EQ(icon_layer[7][7], CELL_ZONE);
    EXPECT_EQ(project_modified, 0);
    EXPECT_EQ(data_changed, 0);
}

TEST_F(ZoneDeleteTest, WithoutAskThereIsNoQuestionAndNoRecomputation) {
    int levels[] = {0};
    build(levels, 0);
    EXPECT_EQ(zone_delete_at_cursor(0), 1);
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_EQ(ZnLst[zone], nullptr);
    EXPECT_EQ(zone_layer[8][8], zone);  // the caller recomputes after a region
}

TEST_F(ZoneDeleteTest, APhantomIconFreesNoRecordAndClearsThePhantomsFurtherUp) {
    int levels[] = {1, 1};
    build(levels, 2);
    level_set_current(lower->next);
    at(7, 7);
    ASSERT_EQ(icon_layer[7][7], CELL_PHANTOM_ZONE);
    ASSERT_EQ(zone_layer[7][7], zone);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(zone_delete_at_cursor(1), 1);
    EXPECT_EQ(last_box(), "Delete this zone icon and clear\nthe 1 phantom zone(s) above it?");
    EXPECT_NE(ZnLst[zone], nullptr);
    EXPECT_EQ(phantom_number(upper), 0);
    EXPECT_EQ(icon_layer[7][7], 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(ZoneDeleteTest, AnUndefinedZoneIconGoesWithoutAQuestion) {
    room(5, 5, 10, 12);
    zone_icon(7, 7);
    complete();
    at(7, 7);
    EXPECT_EQ(zone_delete_at_cursor(1), 1);
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_EQ(icon_layer[7][7], 0);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(data_changed, 0);
}

TEST(AmbientZone, StandsForTheOutdoorsFromTheStart) {
    EXPECT_EQ(ambient_zone.number, -1);
    EXPECT_STREQ(ambient_zone.name, "ambt");
}

TEST_F(ZoneTest, ZoneNumbersMapToRecords) {
    room(5, 5, 10, 12);
    int32_t n = make_zone(7, 7);
    EXPECT_EQ(zone_from_number(-1), &ambient_zone);
    EXPECT_EQ(zone_from_number(n), ZnLst[n]);
    EXPECT_EQ(zone_from_number(0), nullptr);
    EXPECT_EQ(zone_from_number(-2), nullptr);
    EXPECT_EQ(zone_from_number(-3), nullptr);
    EXPECT_EQ(zone_from_number(n + 1), nullptr);
    EXPECT_EQ(ambient_zone.number, -1);
    EXPECT_STREQ(ambient_zone.name, "ambt");
}

}  // namespace
