// Simple air-handling systems: creation with the implicit zones and paths, numbering in name
// order with the icons carried along, editing and renaming, deletion at the cursor and with a
// level, supply and return points, and many systems on one level.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "SystemsWorld.h"

namespace {

// What the system sheet does when it is shown.
struct SheetScript {
    const char* name = "";  // name given to the system
    bool ok = true;
    float min_oa = -1;  // stored in the recirculation path when not negative
    bool free_outdoor_filter = false;
    int shown = 0;
    SimpleAhs* list_seen = nullptr;
    uint16_t zone_flags = 0;  // flags both zones showed
} sheet;

bool ahs_sheet_test(void*, SimpleAhs* ahs, SimpleAhs* list, Zone* ret, Zone* sup, FlowPath* recirc,
                    FlowPath* outdoor) {
    sheet.shown++;
    sheet.list_seen = list;
    if (sheet.name) std::snprintf(ahs->name, sizeof ahs->name, "%s", sheet.name);
    if (sheet.min_oa >= 0) recirc->Fahs = sheet.min_oa;
    if (sheet.free_outdoor_filter && outdoor->filter) {
        filter_free(outdoor->filter->number);
        outdoor->filter = nullptr;
    }
    sheet.zone_flags = (uint16_t)(ret->flags & sup->flags);
    return sheet.ok;
}

// What the point sheet does: choose a system (or none) and answer.
struct PointScript {
    SimpleAhs* system = nullptr;
    bool ok = true;
    bool free_filter = false;
    int code_seen = 0;
} point;

bool point_sheet_test(void*, FlowPath* path, int code) {
    point.code_seen = code;
    EXPECT_EQ(path->icon, code);
    if (point.system) path->ahs = point.system;
    if (point.free_filter && path->filter) {
        filter_free(path->filter->number);
        path->filter = nullptr;
    }
    return point.ok;
}

int repaints = 0;
void count_repaint() { repaints++; }

std::vector<std::pair<int32_t, int32_t>> clip_calls;
void record_clip(int32_t kind, int32_t number) { clip_calls.push_back({kind, number}); }

struct AhsTest : SystemsWorld {
    int32_t room_a = 0, room_b = 0;

    void SetUp() override {
        SystemsWorld::SetUp();
        sheet = SheetScript();
        point = PointScript();
        repaints = 0;
        clip_calls.clear();
        ahs_sheet_hook = ahs_sheet_test;
        ahs_terminal_sheet_hook = point_sheet_test;
        model_repaint_hook = count_repaint;
        message_box_set_unattended(true);
        two_rooms();
        at(7, 7);
        room_a = zone_new_at_cursor(nullptr);
        at(7, 12);
        room_b = zone_new_at_cursor(nullptr);
        model_flags_reset();
    }
    void TearDown() override {
        message_box_set_unattended(false);
        SystemsWorld::TearDown();
    }

    SimpleAhs* make_ahs(int32_t r, int32_t c, const char* name) {
        icon_layer[r][c] = CELL_AHS;
        at(r, c);
        sheet.name = name;
        return ahs_new_at_cursor(nullptr);
    }
    int32_t make_point(int32_t r, int32_t c, int code, SimpleAhs* system) {
        icon_layer[r][c] = (CellCode)code;
        at(r, c);
        point.system = system;
        return ahs_terminal_new_at_cursor(nullptr, code);
    }
    static LevelIcon* icon_entry(Level* lv, int32_t r, int32_t c) {
        for (LevelIcon* ic = lv->icons; ic; ic = ic->next)
            if (ic->row == r && ic->col == c && icon_attributes[ic->code] > ATTR_CONNECT) return ic;
        return nullptr;
    }
};

TEST_F(AhsTest, NewSystemMakesItsZonesAndPathsAndTakesItsNameOrderNumber) {
    default_temperature = 300.0f;
    default_flow_units = 3;
    SimpleAhs* b = make_ahs(8, 8, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->number, 1);
    EXPECT_EQ(object_layer[8][8], 1);
    SimpleAhs* a = make_ahs(8, 13, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ahs_count, 2);
    EXPECT_EQ(a->number, 1);
    EXPECT_EQ(b->number, 2);
    EXPECT_EQ(AhsLst[1], a);
    EXPECT_EQ(AhsLst[2], b);
    EXPECT_EQ(ahs_list, a);
    EXPECT_EQ(object_layer[8][8], 2);  // B's icon follows its system
    EXPECT_EQ(object_layer[8][13], 1);
    EXPECT_EQ(icon_entry(level_current, 8, 8)->number, 2);
    EXPECT_EQ(repaints, 2);

    Zone* ret = ZnLst[b->return_zone];
    Zone* sup = ZnLst[b->supply_zone];
    EXPECT_STREQ(ret->name, "B(Rec)");
    EXPECT_STREQ(sup->name, "B(Sup)");
    EXPECT_EQ(b->return_zone, room_b + 1);  // return zone first
    EXPECT_EQ(b->supply_zone, room_b + 2);
    for (Zone* z : {ret, sup}) {
        EXPECT_EQ(z->flags, ZONE_VARIABLE_CONC | ZONE_AHS);
        EXPECT_EQ(z->T0, 300.0f);
        EXPECT_EQ(z->level, level_current);
    }
    struct Want {
        int32_t number;
        uint16_t flags;
        Zone* from;
        Zone* to;
    };
    const Want want[] = {{b->recirc_path, PATH_AHS_RECIRC, ret, sup},
                         {b->outdoor_path, PATH_AHS_OUTDOOR, &ambient_zone, sup},
                         {b->exhaust_path, PATH_AHS_EXHAUST, ret, &ambient_zone}};
    for (const Want& w : want) {
        FlowPath* p = PthLst[w.number];
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->flags, w.flags);
        EXPECT_EQ(p->from_zone, w.from);
        EXPECT_EQ(p->to_zone, w.to);
        EXPECT_EQ(p->unit_flow, 3);
        EXPECT_EQ(p->Fahs, 0.0f);
        EXPECT_EQ(p->element, nullptr);
    }
    EXPECT_EQ(data_changed, 1);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(AhsTest, CancelledNewSystemLeavesAnUndefinedIconThatDeletesWithoutAQuestion) {
    sheet.ok = false;
    int32_t zones = zone_count, paths = path_count;
    EXPECT_EQ(make_ahs(8, 8, "X"), nullptr);
    EXPECT_EQ(ahs_count, 0);
    EXPECT_EQ(ahs_list, nullptr);
    EXPECT_EQ(zone_count, zones);
    EXPECT_EQ(path_count, paths);
    EXPECT_EQ(object_layer[8][8], 0);
    EXPECT_EQ(icon_layer[8][8], CELL_AHS);

    EXPECT_EQ(ahs_delete_at_cursor(1), 1);
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_EQ(icon_layer[8][8], 0);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(AhsTest, RenamingRenumbersAndRenamesTheZones) {
    SimpleAhs* a = make_ahs(8, 8, "A");
    SimpleAhs* b = make_ahs(8, 13, "B");
    repaints = 0;
    sheet.name = "C";
    EXPECT_EQ(ahs_icon_edit(nullptr, CELL_AHS, a->number), 1);
    EXPECT_EQ(b->number, 1);
    EXPECT_EQ(a->number, 2);  // the record keeps its address
    EXPECT_STREQ(a->name, "C");
    EXPECT_EQ(AhsLst[1], b);
    EXPECT_EQ(AhsLst[2], a);
    EXPECT_STREQ(ZnLst[a->return_zone]->name, "C(Rec)");
    EXPECT_STREQ(ZnLst[a->supply_zone]->name, "C(Sup)");
    EXPECT_EQ(ZnLst[a->return_zone]->flags, ZONE_VARIABLE_CONC | ZONE_AHS);
    EXPECT_EQ(object_layer[8][8], 2);
    EXPECT_EQ(object_layer[8][13], 1);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(sheet.list_seen, a);  // the list as it stood, to check the new name against
    EXPECT_TRUE(sheet.zone_flags & ZONE_AHS);
}

TEST_F(AhsTest, EditingWithoutRenameKeepsNumbersAndStoresTheSheetValues) {
    SimpleAhs* a = make_ahs(8, 8, "A");
    make_ahs(8, 13, "B");
    repaints = 0;
    sheet.name = "A";
    sheet.min_oa = 0.25f;
    EXPECT_EQ(ahs_edit(nullptr, a), 1);
    EXPECT_EQ(a->number, 1);
    EXPECT_EQ(PthLst[a->recirc_path]->Fahs, 0.25f);
    EXPECT_EQ(repaints, 0);

    sheet.ok = false;
    sheet.min_oa = 0.5f;
    EXPECT_EQ(ahs_edit(nullptr, a), 0);
    EXPECT_EQ(PthLst[a->recirc_path]->Fahs, 0.25f);
}

// A filter deleted in the sheet is gone from the filter list: the stored path must not keep it.
TEST_F(AhsTest, FilterReleasedInACancelledSheetLeavesNoReference) {
    SimpleAhs* a = make_ahs(8, 8, "A");
    Filter f;
    filter_clear(&f);
    PthLst[a->outdoor_path]->filter = filter_add(&f);
    sheet.name = "A";
    sheet.ok = false;
    sheet.free_outdoor_filter = true;
    EXPECT_EQ(ahs_edit(nullptr, a), 0);
    EXPECT_EQ(PthLst[a->outdoor_path]->filter, nullptr);

    int32_t p = make_point(7, 12, CELL_AHS_SUPPLY, a);
    filter_clear(&f);
    PthLst[p]->filter = filter_add(&f);
    point.ok = false;
    point.free_filter = true;
    EXPECT_EQ(ahs_terminal_edit_at_cursor(nullptr, CELL_AHS_SUPPLY), 0);
    EXPECT_EQ(PthLst[p]->filter, nullptr);
}

TEST_F(AhsTest, SupplyAndReturnPointsJoinTheSystemToTheRoomOfTheirCell) {
    default_flow_units = 2;
    SimpleAhs* s = make_ahs(8, 8, "S");
    int32_t sp = make_point(7, 13, CELL_AHS_SUPPLY, s);
    ASSERT_GT(sp, 0);
    EXPECT_EQ(point.code_seen, CELL_AHS_SUPPLY);
    FlowPath* p = PthLst[sp];
    EXPECT_EQ(p->from_zone, ZnLst[s->supply_zone]);
    EXPECT_EQ(p->to_zone, ZnLst[room_b]);
    EXPECT_EQ(p->ahs, s);
    EXPECT_EQ(p->flags, PATH_AHS_POINT);
    EXPECT_EQ(p->icon, CELL_AHS_SUPPLY);
    EXPECT_EQ(p->orientation, ORIENT_RIGHT);
    EXPECT_EQ(p->mult, 1.0f);
    EXPECT_EQ(p->unit_flow, 2);
    EXPECT_EQ(object_layer[7][13], sp);

    int32_t rp = make_point(9, 7, CELL_AHS_RETURN, s);
    p = PthLst[rp];
    EXPECT_EQ(p->from_zone, ZnLst[room_a]);
    EXPECT_EQ(p->to_zone, ZnLst[s->return_zone]);
    EXPECT_EQ(p->icon, CELL_AHS_RETURN);
    EXPECT_EQ(p->orientation, ORIENT_LEFT);

    // Editing takes the room side from the cell again.
    p->from_zone = nullptr;
    at(9, 7);
    EXPECT_EQ(ahs_icon_edit(nullptr, CELL_AHS_RETURN, rp), 1);
    EXPECT_EQ(PthLst[rp]->from_zone, ZnLst[room_a]);
}

TEST_F(AhsTest, APointWithoutASystemIsNotConfirmed) {
    int32_t paths = path_count;
    EXPECT_EQ(make_point(7, 13, CELL_AHS_SUPPLY, nullptr), 0);
    EXPECT_EQ(path_count, paths);
    EXPECT_EQ(object_layer[7][13], 0);
    ASSERT_EQ(boxes_shown(), 1);
    EXPECT_EQ(
        last_box(),
        "An AHS must be selected. You can do one of the following:\n1) Select from the Name drop-down list, "
        "or\n2) CANCEL");
    EXPECT_EQ(message_box_history().back().caption, "VOZORAR2");
    EXPECT_EQ(message_box_history().back().style, (unsigned)(BOX_OK | BOX_ICONSTOP));

    point.ok = false;
    EXPECT_EQ(make_point(7, 13, CELL_AHS_SUPPLY, ahs_list), 0);
    EXPECT_EQ(path_count, paths);
}

TEST_F(AhsTest, DeletingAPointAsksAndClearsTheCell) {
    SimpleAhs* s = make_ahs(8, 8, "S");
    int32_t sp = make_point(7, 13, CELL_AHS_SUPPLY, s);
    model_flags_reset();
    message_box_script({ANSWER_NO});
    EXPECT_EQ(ahs_terminal_delete_at_cursor(1), 0);
    EXPECT_EQ(last_box(), "Delete this supply/return?");
    EXPECT_NE(PthLst[sp], nullptr);
    EXPECT_EQ(object_layer[7][13], sp);

    message_box_script({ANSWER_YES});
    EXPECT_EQ(ahs_terminal_delete_at_cursor(1), 1);
    EXPECT_EQ(PthLst[sp], nullptr);
    EXPECT_EQ(object_layer[7][13], 0);
    EXPECT_EQ(icon_layer[7][13], 0);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(AhsTest, DeletingASystemTakesItsPointsOnEveryLevelAndKeepsOthers) {
    SimpleAhs* x = make_ahs(8, 8, "X");
    SimpleAhs* y = make_ahs(8, 13, "Y");
    int32_t xs = make_point(7, 12, CELL_AHS_SUPPLY, x);
    int32_t ys = make_point(9, 12, CELL_AHS_SUPPLY, y);
    Level* first = level_current;
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* second = level_current;
    int32_t xr = make_point(20, 20, CELL_AHS_RETURN, x);
    int32_t yr = make_point(21, 21, CELL_AHS_RETURN, y);
    level_go_down();
    ASSERT_EQ(level_current, first);
    int32_t x_zones[] = {x->return_zone, x->supply_zone};
    int32_t x_paths[] = {x->recirc_path, x->outdoor_path, x->exhaust_path};
    model_flags_reset();

    at(8, 8);
    message_box_script({ANSWER_NO});
    EXPECT_EQ(ahs_delete_at_cursor(1), 0);
    EXPECT_EQ(ahs_count, 2);
    EXPECT_EQ(object_layer[8][8], 1);

    message_box_script({ANSWER_YES});
    EXPECT_EQ(ahs_delete_at_cursor(1), 1);
    EXPECT_EQ(last_box(), "Delete entire AHS related to this icon?");
    EXPECT_EQ(ahs_count, 1);
    EXPECT_EQ(ahs_list, y);
    EXPECT_EQ(AhsLst[1], y);
    EXPECT_EQ(AhsLst[2], nullptr);
    EXPECT_EQ(y->number, 1);
    EXPECT_EQ(object_layer[8][13], 1);
    EXPECT_EQ(icon_layer[8][8], 0);
    for (int32_t z : x_zones) EXPECT_EQ(ZnLst[z], nullptr);
    for (int32_t p : x_paths) EXPECT_EQ(PthLst[p], nullptr);
    EXPECT_EQ(PthLst[xs], nullptr);
    EXPECT_EQ(PthLst[xr], nullptr);
    EXPECT_NE(PthLst[ys], nullptr);
    EXPECT_NE(PthLst[yr], nullptr);
    EXPECT_EQ(icon_layer[7][12], 0);
    EXPECT_EQ(object_layer[7][12], 0);
    EXPECT_EQ(icon_layer[9][12], CELL_AHS_SUPPLY);
    EXPECT_EQ(icon_entry(second, 20, 20), nullptr);
    ASSERT_NE(icon_entry(second, 21, 21), nullptr);
    EXPECT_EQ(icon_entry(second, 21, 21)->number, yr);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(data_changed, 1);
}

// A point cut to the clipboard has no icon on any level, but still refers to its system.
TEST_F(AhsTest, APointWithoutIconGoesWithItsSystem) {
    SimpleAhs* x = make_ahs(8, 8, "X");
    int32_t xs = make_point(7, 12, CELL_AHS_SUPPLY, x);
    icon_layer[7][12] = 0;
    object_layer[7][12] = 0;
    sketch_layers_store(level_current);
    model_clip_release_hook = record_clip;
    EXPECT_EQ(ahs_delete(1), 1);
    EXPECT_EQ(PthLst[xs], nullptr);
    bool released = false;
    for (auto& [kind, number] : clip_calls)
        if (number == xs && kind == CLIP_KIND_PATH) released = true;
    EXPECT_TRUE(released);
    EXPECT_EQ(ahs_delete(1), 0);  // nothing left under that number
}

TEST_F(AhsTest, DeletingALevelDeletesItsSystemsAndTheirPointsElsewhere) {
    int32_t below_point_row = 7, below_point_col = 12;
    Level* first = level_current;
    level_command(LEVEL_CMD_INSERT_ABOVE);
    SimpleAhs* x = make_ahs(20, 20, "X");
    SimpleAhs* y = make_ahs(20, 22, "Y");
    int32_t x_sup = x->supply_zone;
    level_go_down();
    int32_t xs = make_point(below_point_row, below_point_col, CELL_AHS_SUPPLY, x);
    int32_t ys = make_point(9, 12, CELL_AHS_SUPPLY, y);
    level_go_up();

    message_box_script({ANSWER_YES});
    ASSERT_EQ(level_command(LEVEL_CMD_DELETE), 1);
    EXPECT_EQ(level_current, first);
    EXPECT_EQ(ahs_count, 0);
    EXPECT_EQ(ahs_list, nullptr);
    EXPECT_EQ(ZnLst[x_sup], nullptr);
    EXPECT_EQ(PthLst[xs], nullptr);
    EXPECT_EQ(PthLst[ys], nullptr);
    EXPECT_EQ(icon_layer[below_point_row][below_point_col], 0);
    EXPECT_EQ(icon_layer[9][12], 0);
    EXPECT_EQ(first->icons ? icon_entry(first, 9, 12) : nullptr, nullptr);
}

// There is no limit on the systems of one level: the 129th and later are ordinary systems.
TEST_F(AhsTest, ManySystemsOnOneLevelAreNumberedInNameOrder) {
    FatalGuard guard;
    const int n = 130;
    std::vector<std::pair<int32_t, int32_t>> cells;
    char name[16];
    auto create_all = [&] {
        for (int i = 0; i < n; i++) {
            int32_t r = 20 + i / 26, c = 5 + 2 * (i % 26);
            std::snprintf(name, sizeof name, "S%03d", n - 1 - i);  // created in reverse name order
            if (!make_ahs(r, c, name)) return;
            cells.push_back({r, c});
        }
    };
    EXPECT_NO_THROW(create_all());
    ASSERT_EQ((int)cells.size(), n);
    EXPECT_EQ(ahs_count, n);
    EXPECT_EQ(ahs_capacity, 192);
    EXPECT_EQ(errors(), 0);
    for (int i = 0; i < n; i++) {
        auto [r, c] = cells[i];
        int32_t number = object_layer[r][c];
        ASSERT_GE(number, 1);
        EXPECT_EQ(number, n - i);
        std::snprintf(name, sizeof name, "S%03d", n - 1 - i);
        EXPECT_STREQ(AhsLst[number]->name, name);
    }
    auto [r0, c0] = cells[0];  // the last name, number 130
    at(r0, c0);
    EXPECT_NO_THROW(ahs_delete_at_cursor(0));
    EXPECT_EQ(ahs_count, n - 1);
    auto [r1, c1] = cells[n - 1];
    EXPECT_EQ(object_layer[r1][c1], 1);
}

TEST_F(AhsTest, NumberingThatMissesTheCountIsReported) {
    make_ahs(8, 8, "A");
    ahs_count = 3;
    ahs_renumber();
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("AHS numbering"), std::string::npos);
    EXPECT_EQ(AhsLst[1]->number, 1);
}

}  // namespace
