// Levels: insertion above and below with renumbering, deletion with its question, the
// occupancy schedules that name its zones, the phantoms above and the objects on the level, moving between
// levels, pasting a copied level and scaling zone volumes.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "ModelWorld.h"

namespace {

using LevelTest = ModelWorld;

std::vector<Level*> levels() {
    std::vector<Level*> out;
    for (Level* lv = level_lowest; lv; lv = lv->next) out.push_back(lv);
    return out;
}

int beeps = 0;

TEST_F(LevelTest, TheFirstLevelIsEmptyAtZeroWithThreeMetres) {
    ASSERT_EQ(level_count, 1);
    ASSERT_NE(level_current, nullptr);
    EXPECT_EQ(level_current, level_lowest);
    EXPECT_EQ(level_current, level_highest);
    EXPECT_EQ(level_below, nullptr);
    EXPECT_STREQ(level_current->name, "<1>");
    EXPECT_EQ(level_current->refHt, 0.0f);
    EXPECT_EQ(level_current->delHt, 3.0f);
    EXPECT_EQ(level_current->number, 1);
    EXPECT_EQ(level_current->icons, nullptr);
    EXPECT_EQ(icon_layer[0][0], CELL_AMBIENT);
}

TEST_F(LevelTest, InsertAboveAndBelowStackTheElevations) {
    default_units = 1;
    EXPECT_EQ(level_command(LEVEL_CMD_INSERT_ABOVE), 1);
    Level* second = level_current;
    EXPECT_STREQ(second->name, "<2>");
    EXPECT_EQ(second->refHt, 3.0f);
    EXPECT_EQ(second->delHt, 3.0f);
    EXPECT_EQ(second->unit_refHt, 1);
    EXPECT_EQ(level_below, level_lowest);
    second->delHt = 4.0f;
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* third = level_current;
    EXPECT_EQ(third->refHt, 7.0f);
    EXPECT_EQ(third->delHt, 4.0f);
    EXPECT_EQ(level_highest, third);

    level_set_current(level_lowest);
    level_current->delHt = 2.5f;
    level_command(LEVEL_CMD_INSERT_BELOW);
    Level* bottom = level_current;
    EXPECT_EQ(level_lowest, bottom);
    EXPECT_STREQ(bottom->name, "<4>");
    EXPECT_EQ(bottom->delHt, 3.0f);  // the given height is not used for a new lowest level
    EXPECT_EQ(level_below, nullptr);

    auto all = levels();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(level_count, 4);
    const float elevations[] = {0.0f, 3.0f, 5.5f, 9.5f};
    for (size_t i = 0; i < all.size(); i++) {
        EXPECT_EQ(all[i]->number, (int32_t)i + 1);
        EXPECT_FLOAT_EQ(all[i]->refHt, elevations[i]);
        EXPECT_EQ(all[i]->prev, i ? all[i - 1] : nullptr);
    }
}

TEST_F(LevelTest, InsertBetweenTwoLevels) {
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* top = level_current;
    level_set_current(level_lowest);
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* middle = level_current;
    auto all = levels();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], middle);
    EXPECT_EQ(all[2], top);
    EXPECT_EQ(top->number, 3);
    EXPECT_FLOAT_EQ(top->refHt, 6.0f);
}

TEST_F(LevelTest, DeletingTheOnlyLevelLeavesAFreshOne) {
    Level* first = level_current;
    std::strcpy(first->name, "Ground");
    message_box_script({ANSWER_YES});
    EXPECT_EQ(level_command(LEVEL_CMD_DELETE), 1);
    ASSERT_EQ(boxes_shown(), 1);
    EXPECT_EQ(last_box(), "Delete current level 'Ground'?");
    EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
    EXPECT_EQ(message_box_history()[0].style, (unsigned)(BOX_YESNO | BOX_ICONSTOP));
    EXPECT_EQ(level_count, 1);
    ASSERT_NE(level_current, nullptr);
    EXPECT_STREQ(level_current->name, "<1>");
    EXPECT_EQ(level_current->refHt, 0.0f);
    EXPECT_EQ(level_current->delHt, 3.0f);
    EXPECT_EQ(level_lowest, level_current);
    EXPECT_EQ(level_highest, level_current);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(LevelTest, ADeclinedDeletionChangesNothing) {
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* current = level_current;
    room(5, 5, 10, 10);
    int32_t z = make_zone(7, 7);
    model_flags_reset();
    message_box_script({ANSWER_NO});
    EXPECT_EQ(level_delete_current(), 0);
    EXPECT_EQ(level_current, current);
    EXPECT_EQ(level_count, 2);
    EXPECT_NE(ZnLst[z], nullptr);
    EXPECT_EQ(icon_layer[7][7], CELL_ZONE);
    EXPECT_EQ(project_modified, 0);
    EXPECT_EQ(data_changed, 0);
}

// Freeing a zone that an occupancy schedule names would leave the schedule on a freed zone,
// and every later save would be refused: the deletion is refused as a zone's is.
TEST_F(LevelTest, ZonesNamedByOccupancySchedulesKeepTheirLevel) {
    room(5, 5, 10, 10);
    const int32_t below = make_zone(7, 7);
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* current = level_current;
    room(5, 5, 10, 10);
    const int32_t here = make_zone(7, 7);
    Zone* in_a[] = {nullptr, ZnLst[below]};
    Zone* in_b[] = {ZnLst[here], ZnLst[here], &ambient_zone};
    OccupancySchedule a{}, b{};
    a.zones = in_a;
    a.count = 2;
    b.zones = in_b;
    b.count = 3;
    occupancy_schedule_list = &a;
    a.next = &b;
    model_flags_reset();
    EXPECT_EQ(level_delete_current(), 0);
    EXPECT_NE(log.text().find("WARNING"), std::string::npos);
    EXPECT_NE(
        log.text().find(" Zones on this level are referenced by 1 occupancy schedules.\n You must remove "
                        "all references to these zones before the level can be deleted.\n"),
        std::string::npos);
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_EQ(level_current, current);
    EXPECT_EQ(level_count, 2);
    EXPECT_NE(ZnLst[here], nullptr);
    EXPECT_EQ(project_modified, 0);

    // A schedule of the level below does not hold this one.
    a.next = nullptr;
    message_box_script({ANSWER_YES});
    EXPECT_EQ(level_delete_current(), 1);
    EXPECT_EQ(level_count, 1);
    EXPECT_EQ(ZnLst[here], nullptr);
    EXPECT_NE(ZnLst[below], nullptr);
    occupancy_schedule_list = nullptr;
}

struct Freed {
    static std::set<std::pair<int, int32_t>>& log() {
        static std::set<std::pair<int, int32_t>> s;
        return s;
    }
};
template <int Kind>
void record_free(int32_t n) {
    Freed::log().insert({Kind, n});
}

TEST_F(LevelTest, DeletingALevelFreesEveryObjectDrawnOnIt) {
    Freed::log().clear();
    level_object_hooks[LEVEL_KIND_AHS].free = record_free<LEVEL_KIND_AHS>;
    level_object_hooks[LEVEL_KIND_CSS].free = record_free<LEVEL_KIND_CSS>;
    level_object_hooks[LEVEL_KIND_DUCT].free = record_free<LEVEL_KIND_DUCT>;
    level_object_hooks[LEVEL_KIND_JUNCTION].free = record_free<LEVEL_KIND_JUNCTION>;
    level_object_hooks[LEVEL_KIND_NOTE].free = record_free<LEVEL_KIND_NOTE>;

    Level* bottom = level_current;
    room(5, 5, 10, 10);
    int32_t kept = make_zone(7, 7);
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* middle = level_current;
    two_rooms();
    at(7, 7);
    int32_t za = zone_new_at_cursor(nullptr);
    at(7, 12);
    int32_t zb = zone_new_at_cursor(nullptr);
    icon_layer[7][10] = CELL_PATH_SMALL;
    at(7, 10);
    int32_t p = path_new_at_cursor(nullptr);
    icon_layer[12][2] = CELL_AHS_SUPPLY;
    at(12, 2);
    int32_t supply = path_new_at_cursor(nullptr);
    struct Icon {
        int32_t row, col;
        CellCode code;
        int32_t number;
    };
    const Icon icons[] = {{8, 8, CELL_SOURCE, 5},
                          {8, 13, CELL_ANNOTATION, 6},
                          {20, 20, CELL_AHS, 7},
                          {20, 24, CELL_OCCUPANT, 10}};
    for (auto& i : icons) {
        icon_layer[i.row][i.col] = i.code;
        object_layer[i.row][i.col] = i.number;
    }
    duct_layer[30][30] = CELL_SEGMENT_RIGHT;
    object_layer[30][30] = 8;
    duct_layer[30][34] = CELL_JUNCTION;
    object_layer[30][34] = 9;
    link_layer[40][40] = CELL_CONTROL_NODE;
    link_data_layer[40][40] = 3;
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* top = level_current;
    level_set_current(middle);
    ASSERT_NE(middle->icons, nullptr);

    message_box_script({ANSWER_YES});
    EXPECT_EQ(level_command(LEVEL_CMD_DELETE), 1);
    EXPECT_EQ(last_box(), "Delete current level '<2>'?");
    EXPECT_EQ(ZnLst[za], nullptr);
    EXPECT_EQ(ZnLst[zb], nullptr);
    EXPECT_EQ(PthLst[p], nullptr);
    EXPECT_EQ(PthLst[supply], nullptr);
    EXPECT_NE(ZnLst[kept], nullptr);
    std::set<std::pair<int, int32_t>> expect = {{LEVEL_KIND_CSS, 5},
                                                {LEVEL_KIND_NOTE, 6},
                                                {LEVEL_KIND_AHS, 7},
                                                {LEVEL_KIND_DUCT, 8},
                                                {LEVEL_KIND_JUNCTION, 9}};
    EXPECT_EQ(Freed::log(), expect);
    EXPECT_NE(icon_free_list, nullptr);

    EXPECT_EQ(level_current, bottom);
    EXPECT_EQ(level_count, 2);
    EXPECT_EQ(bottom->next, top);
    EXPECT_EQ(top->prev, bottom);
    EXPECT_EQ(top->number, 2);
    EXPECT_FLOAT_EQ(top->refHt, 3.0f);
    EXPECT_EQ(icon_layer[7][7], CELL_ZONE);  // the level below is loaded as current
    EXPECT_EQ(data_changed, 1);
}

TEST_F(LevelTest, DeletingAnEndLevelMovesTheEnd) {
    Level* bottom = level_current;
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* top = level_current;
    message_box_script({ANSWER_YES});
    level_command(LEVEL_CMD_DELETE);
    EXPECT_EQ(level_current, bottom);
    EXPECT_EQ(level_highest, bottom);
    EXPECT_EQ(bottom->next, nullptr);

    level_command(LEVEL_CMD_INSERT_ABOVE);
    top = level_current;
    level_set_current(bottom);
    level_command(LEVEL_CMD_COPY);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(level_delete_current(), 1);
    EXPECT_EQ(level_copy_source, nullptr);  // a deleted level cannot be pasted
    level_renumber();
    EXPECT_EQ(level_current, top);
    EXPECT_EQ(level_lowest, top);
    EXPECT_EQ(level_below, nullptr);
    EXPECT_EQ(top->prev, nullptr);
    EXPECT_EQ(top->number, 1);
    EXPECT_EQ(top->refHt, 3.0f);  // the lowest level keeps its elevation
}

TEST_F(LevelTest, PhantomsAboveADeletedLevelBecomeUndefinedZones) {
    Level* bottom = level_current;
    room(5, 5, 10, 10);
    int32_t z = make_zone(7, 7);
    room(20, 20, 25, 25);
    zone_icon(22, 22);  // an undefined zone
    complete();
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* top = level_current;
    room(5, 5, 10, 10);
    room(20, 20, 25, 25);
    room(38, 38, 42, 42);
    const int32_t cells[][2] = {{7, 7}, {22, 22}, {40, 40}};
    for (auto& c : cells) {
        icon_layer[c[0]][c[1]] = CELL_PHANTOM_ZONE;
        object_layer[c[0]][c[1]] = sublevel_zone_layer[c[0]][c[1]] > 0 ? sublevel_zone_layer[c[0]][c[1]] : -2;
    }
    level_set_current(bottom);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(level_delete_current(), 1);
    EXPECT_EQ(last_box(),
              "Delete this level and convert \nthe 2 phantom zone(s) above \nit to undefined zone(s)?");
    EXPECT_EQ(message_box_history().back().style, (unsigned)(BOX_YESNO | BOX_ICONQUESTION));
    EXPECT_EQ(ZnLst[z], nullptr);
    EXPECT_EQ(level_current, top);
    int undefined = 0, phantoms = 0;
    for (LevelIcon* ic = top->icons; ic; ic = ic->next) {
        if (ic->code == CELL_ZONE && ic->number == ZONE_UNDEFINED) undefined++;
        if (ic->code == CELL_PHANTOM_ZONE) {
            phantoms++;
            EXPECT_EQ(ic->row, 40);
        }
    }
    EXPECT_EQ(undefined, 2);
    EXPECT_EQ(phantoms, 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(LevelTest, GoingUpAndDownMovesBothLayerSets) {
    beeps = 0;
    message_beep_set_platform([] { beeps++; });
    message_box_set_unattended(false);  // lets the beep through; no box is shown here
    Level* bottom = level_current;
    room(5, 5, 10, 10);
    make_zone(7, 7);
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* top = level_current;
    icon_layer[3][3] = CELL_ANNOTATION;
    object_layer[3][3] = 0;

    EXPECT_EQ(level_go_up(), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(level_current, top);

    EXPECT_EQ(level_command(LEVEL_CMD_GO_DOWN), 1);
    EXPECT_EQ(level_current, bottom);
    EXPECT_EQ(level_below, nullptr);
    EXPECT_EQ(icon_layer[7][7], CELL_ZONE);
    EXPECT_EQ(icon_layer[3][3], 0);
    EXPECT_EQ(sublevel_icon_layer[7][7], 0);
    EXPECT_EQ(level_go_down(), 0);
    EXPECT_EQ(beeps, 2);

    EXPECT_EQ(level_go_up(), 1);
    EXPECT_EQ(level_current, top);
    EXPECT_EQ(level_below, bottom);
    EXPECT_EQ(icon_layer[3][3], CELL_ANNOTATION);  // stored before leaving, loaded again
    EXPECT_EQ(sublevel_icon_layer[7][7], CELL_ZONE);
    EXPECT_EQ(sublevel_zone_layer[8][8], 1);

    level_command(LEVEL_CMD_BOTTOM);
    EXPECT_EQ(level_current, bottom);
    level_command(LEVEL_CMD_TOP);
    EXPECT_EQ(level_current, top);
    EXPECT_EQ(sublevel_icon_layer[7][7], CELL_ZONE);
    message_beep_set_platform(nullptr);
    message_box_set_unattended(true);
}

TEST_F(LevelTest, RenumberingRelinksTheCurrentLevelAndTheOneAbove) {
    static std::vector<Level*> relinked;
    relinked.clear();
    level_relink_icons_hook = [] { relinked.push_back(level_current); };
    Level* bottom = level_current;
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* top = level_current;
    EXPECT_EQ(relinked, (std::vector<Level*>{top}));
    relinked.clear();
    level_set_current(bottom);
    level_renumber();
    EXPECT_EQ(relinked, (std::vector<Level*>{bottom, top}));
    EXPECT_EQ(level_current, bottom);
}

int32_t copied_source(int32_t n, int32_t, int32_t) { return n * 10; }

TEST_F(LevelTest, PastingACopiedLevelMakesNewObjectsWithNewNumbers) {
    level_object_hooks[LEVEL_KIND_CSS].copy = copied_source;
    level_object_hooks[LEVEL_KIND_NOTE].copy = copied_source;
    level_object_hooks[LEVEL_KIND_JUNCTION].copy = copied_source;
    level_object_hooks[LEVEL_KIND_DUCT].copy = copied_source;
    Level* source = level_current;
    room(5, 5, 10, 12);
    int32_t z = make_zone(7, 7);
    ZnLst[z]->Vol = 33.0f;
    icon_layer[5][8] = CELL_PATH_SMALL;
    at(5, 8);
    int32_t p = path_new_at_cursor(nullptr);
    struct Icon {
        int32_t row, col;
        CellCode code;
        int32_t number;
    };
    const Icon icons[] = {{8, 8, CELL_SOURCE, 5},
                          {8, 10, CELL_ANNOTATION, 6},
                          {20, 20, CELL_AHS, 7},
                          {20, 24, CELL_OCCUPANT, 4},
                          {20, 28, CELL_OCCUPANT_ATTR, 9}};
    for (auto& i : icons) {
        icon_layer[i.row][i.col] = i.code;
        object_layer[i.row][i.col] = i.number;
    }
    duct_layer[30][30] = CELL_SEGMENT_RIGHT;
    object_layer[30][30] = 8;
    duct_layer[30][34] = CELL_TERMINAL;
    object_layer[30][34] = 3;
    link_layer[40][40] = CELL_CONTROL_NODE;
    link_data_layer[40][40] = 2;

    EXPECT_EQ(level_command(LEVEL_CMD_PASTE_ABOVE), 1);  // nothing remembered: nothing pasted
    EXPECT_EQ(level_count, 1);
    level_command(LEVEL_CMD_COPY);
    EXPECT_EQ(level_copy_source, source);
    EXPECT_EQ(level_command(LEVEL_CMD_PASTE_ABOVE), 1);
    EXPECT_EQ(level_count, 2);
    Level* pasted = level_current;
    ASSERT_NE(pasted, source);
    EXPECT_EQ(level_copy_source, source);
    EXPECT_EQ(pasted->refHt, 3.0f);

    EXPECT_EQ(zone_count, 2);
    EXPECT_EQ(object_layer[7][7], 2);
    EXPECT_EQ(zone_layer[8][9], 2);
    EXPECT_EQ(ZnLst[2]->level, pasted);
    EXPECT_FLOAT_EQ(ZnLst[2]->Vol, 33.0f);
    EXPECT_EQ(path_count, 2);
    EXPECT_EQ(object_layer[5][8], 2);
    EXPECT_EQ(PthLst[2]->level, pasted);
    EXPECT_NE(PthLst[p], nullptr);
    EXPECT_EQ(object_layer[8][8], 50);
    EXPECT_EQ(object_layer[8][10], 60);
    EXPECT_EQ(icon_layer[20][20], 0);
    EXPECT_EQ(object_layer[20][20], 0);
    EXPECT_EQ(icon_layer[20][24], 0);
    EXPECT_EQ(link_layer[40][40], 0);
    EXPECT_EQ(link_data_layer[40][40], 0);
    EXPECT_EQ(object_layer[30][30], 80);
    EXPECT_EQ(object_layer[30][34], 30);
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find(" Unrecognized icon: 132\n"), std::string::npos);

    // the pasted level was stored: its list holds the new numbers
    bool zone_found = false;
    for (LevelIcon* ic = pasted->icons; ic; ic = ic->next)
        if (ic->code == CELL_ZONE) zone_found = ic->number == 2;
    EXPECT_TRUE(zone_found);

    // pasting again below the pasted level puts it between the two
    EXPECT_EQ(level_command(LEVEL_CMD_PASTE_BELOW), 1);
    EXPECT_EQ(level_count, 3);
    EXPECT_EQ(zone_count, 3);
    EXPECT_EQ(source->next, level_current);
    EXPECT_EQ(level_current->next, pasted);
    EXPECT_EQ(pasted->number, 3);
}

TEST_F(LevelTest, PastedPhantomsTakeTheZoneOfTheLevelBelow) {
    room(5, 5, 10, 10);
    int32_t z = make_zone(7, 7);
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* upper = level_current;
    room(5, 5, 10, 10);
    icon_layer[7][7] = CELL_PHANTOM_ZONE;
    object_layer[7][7] = z;
    complete();
    level_command(LEVEL_CMD_COPY);
    level_command(LEVEL_CMD_PASTE_ABOVE);
    EXPECT_EQ(level_below, upper);
    EXPECT_EQ(icon_layer[7][7], CELL_PHANTOM_ZONE);
    EXPECT_EQ(object_layer[7][7], z);
    EXPECT_EQ(zone_layer[8][8], z);
    EXPECT_EQ(zone_count, 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(LevelTest, ScalingZoneVolumesCountsPhantoms) {
    Level* bottom = level_current;
    room(5, 5, 10, 10);
    int32_t below = make_zone(7, 7);
    ZnLst[below]->Vol = 10.0f;
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* upper = level_current;
    room(5, 5, 10, 10);
    icon_layer[7][7] = CELL_PHANTOM_ZONE;
    object_layer[7][7] = below;
    room(20, 5, 25, 10);
    int32_t a = make_zone(22, 7);
    room(20, 20, 25, 25);
    int32_t b = make_zone(22, 22);
    ZnLst[a]->Vol = 20.0f;
    ZnLst[b]->Vol = 40.0f;
    level_set_current(bottom);
    message_box_reset();

    EXPECT_EQ(level_scale_zone_volumes(upper, 1.5f), 0);
    EXPECT_FLOAT_EQ(ZnLst[a]->Vol, 30.0f);
    EXPECT_FLOAT_EQ(ZnLst[b]->Vol, 60.0f);
    EXPECT_FLOAT_EQ(ZnLst[below]->Vol, 10.0f);
    ASSERT_EQ(boxes_shown(), 1);
    EXPECT_EQ(last_box(),
              "Volumes not adjusted of 1 phantom zones found on this level.\nVolumes of zones referenced by "
              "phantom zones must be adjusted individually.");
    EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
    EXPECT_EQ(message_box_history()[0].style, (unsigned)BOX_OK);
    EXPECT_EQ(level_current, bottom);

    message_box_reset();
    level_scale_zone_volumes(bottom, 2.0f);
    EXPECT_FLOAT_EQ(ZnLst[below]->Vol, 20.0f);
    EXPECT_EQ(boxes_shown(), 0);
}

}  // namespace
