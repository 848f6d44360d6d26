// Flow paths: orientation and zone links from the layers, fan icons, super element members,
// creation, editing (a cancelled sheet after "Delete Filter") and deletion at the cursor.
#include <gtest/gtest.h>

#include <cstring>

#include "ModelWorld.h"
#include "zaroredaz/Bsketch.h"

namespace {

struct PathTest : ModelWorld {
    int32_t za = 0, zb = 0;
    void SetUp() override {
        ModelWorld::SetUp();
        two_rooms();
        at(7, 7);
        za = zone_new_at_cursor(nullptr);
        at(7, 12);
        zb = zone_new_at_cursor(nullptr);
        model_flags_reset();
    }
    static void path_icon(int32_t row, int32_t col, CellCode code = CELL_PATH_SMALL) {
        icon_layer[row][col] = code;
        object_layer[row][col] = 0;
    }
};

TEST_F(PathTest, InitTakesOrientationElevationAndZonesFromTheCell) {
    struct Case {
        int32_t row, col;
        uint8_t orientation;
        int32_t from, to;  // zone numbers, -1 ambient
        float relHt;
    };
    const Case cases[] = {
        {7, 10, ORIENT_RIGHT, 1, 2, 1.5f},  // wall between the rooms
        {7, 15, ORIENT_LEFT, -1, 2, 1.5f},  // ambient to the right
        {7, 5, ORIENT_RIGHT, -1, 1, 1.5f},  // ambient to the left
        {5, 7, ORIENT_DOWN, -1, 1, 1.5f},   // horizontal wall, ambient above
        {10, 7, ORIENT_UP, -1, 1, 1.5f},    // horizontal wall, ambient below
        {8, 8, ORIENT_RISE, -1, 1, 0.0f},   // floor of a zone over nothing
        {2, 2, ORIENT_SINK, -1, -1, 0.0f},  // floor at ambient
    };
    for (auto& c : cases) {
        at(c.row, c.col);
        FlowPath p;
        std::memset(&p, 0x33, sizeof p);
        path_init(&p);
        EXPECT_EQ(p.orientation, c.orientation) << c.row << "," << c.col;
        EXPECT_EQ(p.from_zone, zone_from_number(c.from)) << c.row << "," << c.col;
        EXPECT_EQ(p.to_zone, zone_from_number(c.to)) << c.row << "," << c.col;
        EXPECT_FLOAT_EQ(p.relHt, c.relHt) << c.row << "," << c.col;
        EXPECT_FLOAT_EQ(p.mult, 1.0f);
        EXPECT_FLOAT_EQ(p.wazm, -1.0f);
        EXPECT_EQ(p.flags, 0);
        EXPECT_EQ(p.element, nullptr);
        EXPECT_EQ(p.members, nullptr);
    }
}

TEST_F(PathTest, InitUnitsFollowTheDefaults) {
    default_units = 1;
    default_flow_units = 5;
    at(7, 10);
    FlowPath p;
    path_init(&p);
    EXPECT_EQ(p.unit_xy, 1);
    EXPECT_EQ(p.unit_relHt, 1);
    EXPECT_EQ(p.unit_pressure, 1);
    EXPECT_EQ(p.unit_flow, 5);
    default_units = 0;
    path_init(&p);
    EXPECT_EQ(p.unit_xy, 0);
    EXPECT_EQ(p.unit_pressure, 0);
    EXPECT_EQ(p.unit_flow, 5);
}

TEST_F(PathTest, FloorPathsLinkTheZoneOfTheLevelBelow) {
    Level* lower = level_current;
    level_insert(lower, 3.0f);
    room(5, 5, 10, 10);
    make_zone(7, 7);  // zone 3 on the upper level
    at(8, 8);
    FlowPath p;
    path_init(&p);
    EXPECT_EQ(p.orientation, ORIENT_RISE);
    EXPECT_EQ(p.from_zone, ZnLst[za]);
    EXPECT_EQ(p.to_zone, ZnLst[3]);
    EXPECT_EQ(p.relHt, 0.0f);
    // a floor path in an ambient cell over zone B
    at(8, 12);
    path_init(&p);
    EXPECT_EQ(p.orientation, ORIENT_SINK);
    EXPECT_EQ(p.from_zone, &ambient_zone);
    EXPECT_EQ(p.to_zone, ZnLst[zb]);
    // an orientation outside 1..6 links nothing
    p.orientation = 0;
    path_link_zones(&p, 8, 8);
    EXPECT_EQ(p.from_zone, nullptr);
    EXPECT_EQ(p.to_zone, nullptr);
}

TEST_F(PathTest, UndefinedAndWallCellsLinkNoZone) {
    room(20, 5, 25, 10);
    zone_icon(22, 7);
    complete();  // an area with the undefined number -2
    at(20, 7);
    FlowPath p;
    path_init(&p);
    EXPECT_EQ(p.orientation, ORIENT_DOWN);
    EXPECT_EQ(p.from_zone, &ambient_zone);
    EXPECT_EQ(p.to_zone, nullptr);
}

TEST_F(PathTest, FanElementsTakeTheirIconFromTheOrientation) {
    struct Case {
        uint8_t orientation;
        uint8_t icon;
    };
    const Case cases[] = {{1, 30}, {2, 28}, {3, 30}, {4, 31}, {5, 29}, {6, 31}};
    for (int16_t type : {FE_FAN_CMF, FE_FAN_CVF, FE_FAN_FAN}) {
        for (auto& c : cases) {
            FlowElement fan{};
            fan.type = type;
            fan.icon = 23;
            FlowPath p{};
            p.element = &fan;
            p.orientation = c.orientation;
            path_set_icon_variant(&p);
            EXPECT_EQ(p.icon, c.icon) << (int)c.orientation;
            EXPECT_EQ(fan.icon, c.icon) << (int)c.orientation;
        }
    }
    FlowElement door{};
    door.type = FE_DOR_DOOR;
    door.icon = 24;
    FlowPath p{};
    p.element = &door;
    p.orientation = 5;
    p.icon = 7;
    path_set_icon_variant(&p);
    EXPECT_EQ(p.icon, 7);
    EXPECT_EQ(door.icon, 24);
}

FlowElement* sheet_element = nullptr;

TEST_F(PathTest, NewPathIsNumberedAndPlacedWithItsElementIcon) {
    static FlowElement fan{};
    fan.type = FE_FAN_CVF;
    fan.icon = CELL_PATH_FAN_H;  // left over from another path
    sheet_element = &fan;
    path_sheet_hook = [](void*, FlowPath* p, int pages) {
        EXPECT_EQ(pages, 4);
        p->element = sheet_element;
        return true;
    };
    path_icon(7, 15);
    at(7, 15);
    int32_t n = path_new_at_cursor(nullptr);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(object_layer[7][15], 1);
    EXPECT_EQ(icon_layer[7][15], CELL_PATH_FAN_V_AMBIENT);
    EXPECT_EQ(PthLst[1]->icon, CELL_PATH_FAN_V_AMBIENT);
    EXPECT_EQ(PthLst[1]->orientation, ORIENT_LEFT);
    EXPECT_EQ(PthLst[1]->from_zone, &ambient_zone);
    EXPECT_EQ(PthLst[1]->to_zone, ZnLst[zb]);
    EXPECT_EQ(PthLst[1]->level, level_current);
    EXPECT_EQ(data_changed, 1);

    static FlowElement window{};
    window.type = FE_PLR_ORFC;
    window.icon = CELL_PATH_LARGE;
    sheet_element = &window;
    path_icon(5, 7);
    at(5, 7);
    EXPECT_EQ(path_new_at_cursor(nullptr), 2);
    EXPECT_EQ(icon_layer[5][7], CELL_PATH_LARGE);
    EXPECT_EQ(PthLst[2]->icon, CELL_PATH_LARGE);
}

TEST_F(PathTest, CancelledSheetOfANewPathLeavesTheCell) {
    path_sheet_hook = [](void*, FlowPath*, int) { return false; };
    path_icon(7, 10);
    at(7, 10);
    EXPECT_EQ(path_new_at_cursor(nullptr), 0);
    EXPECT_EQ(path_count, 0);
    EXPECT_EQ(object_layer[7][10], 0);
    EXPECT_EQ(icon_layer[7][10], CELL_PATH_SMALL);
    EXPECT_EQ(data_changed, 0);
}

TEST_F(PathTest, EditStoresOnOkOnly) {
    path_icon(7, 10);
    at(7, 10);
    int32_t n = path_new_at_cursor(nullptr);
    path_sheet_hook = [](void*, FlowPath* p, int) {
        p->mult = 4.0f;
        return false;
    };
    EXPECT_EQ(path_edit(nullptr, n), 0);
    EXPECT_FLOAT_EQ(PthLst[n]->mult, 1.0f);
    path_sheet_hook = [](void*, FlowPath* p, int) {
        p->mult = 4.0f;
        return true;
    };
    static int stored;
    stored = 0;
    path_stored_hook = [](FlowPath*) { stored++; };
    EXPECT_EQ(path_edit(nullptr, n), 1);
    EXPECT_FLOAT_EQ(PthLst[n]->mult, 4.0f);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(path_edit(nullptr, n + 1), 0);
    EXPECT_NE(log.text().find(" Could not get path 2\n"), std::string::npos);
}

struct SuperPathTest : PathTest {
    FlowElement parts[3]{};
    SuperAfeNode nodes[3]{};
    SuperAfeHead head{};
    FlowElement super_element{};
    FlowElement plain{};
    Filter filter{};
    static SuperPathTest* self;
    void SetUp() override {
        PathTest::SetUp();
        self = this;
        const float elev[] = {0.5f, 1.0f, -0.25f};
        for (int i = 0; i < 3; i++) {
            parts[i].type = FE_PLR_ORFC;
            nodes[i].element = &parts[i];
            nodes[i].rel_elev = elev[i];
            nodes[i].next = i < 2 ? &nodes[i + 1] : nullptr;
        }
        nodes[1].filtered = 1;
        nodes[2].schedulable = 1;
        head.first = &nodes[0];
        super_element.type = FE_SUP_AFE;
        super_element.icon = CELL_PATH_SMALL;
        super_element.data = &head;
        plain.type = FE_PLR_ORFC;
        plain.icon = CELL_PATH_SMALL;
        path_sheet_hook = [](void*, FlowPath* p, int) {
            p->element = &self->super_element;
            p->filter = &self->filter;
            p->schedule = reinterpret_cast<WeekSchedule*>(&self->head);
            return true;
        };
    }
    static std::vector<int32_t> members(int32_t n) {
        std::vector<int32_t> out;
        for (PathMember* m = PthLst[n]->members; m; m = m->next) out.push_back(m->path->number);
        return out;
    }
};
SuperPathTest* SuperPathTest::self = nullptr;

TEST_F(SuperPathTest, ANewSuperPathGetsOneMemberPerNode) {
    path_icon(7, 10);
    at(7, 10);
    int32_t n = path_new_at_cursor(nullptr);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(path_count, 4);
    EXPECT_EQ(members(n), (std::vector<int32_t>{2, 3, 4}));
    const float expect_relHt[] = {2.0f, 2.5f, 1.25f};
    for (int i = 0; i < 3; i++) {
        FlowPath* m = PthLst[2 + i];
        EXPECT_FLOAT_EQ(m->relHt, expect_relHt[i]);
        EXPECT_EQ(m->element, &parts[i]);
        EXPECT_EQ(m->from_zone, ZnLst[za]);
        EXPECT_EQ(m->to_zone, ZnLst[zb]);
        EXPECT_EQ(m->orientation, ORIENT_RIGHT);
        EXPECT_EQ(m->level, level_current);
        EXPECT_EQ(m->icon, 0);
        EXPECT_EQ(m->members, nullptr);
    }
    EXPECT_EQ(PthLst[2]->filter, nullptr);
    EXPECT_EQ(PthLst[3]->filter, &filter);
    EXPECT_EQ(PthLst[2]->schedule, nullptr);
    EXPECT_NE(PthLst[4]->schedule, nullptr);
    EXPECT_EQ(object_layer[7][10], 1);
}

TEST_F(SuperPathTest, EditingReplacesTheMembers) {
    path_icon(7, 10);
    at(7, 10);
    int32_t n = path_new_at_cursor(nullptr);
    EXPECT_EQ(path_edit(nullptr, n), 1);
    EXPECT_EQ(path_count, 7);
    for (int32_t i = 2; i <= 4; i++) EXPECT_EQ(PthLst[i], nullptr);
    EXPECT_EQ(members(n), (std::vector<int32_t>{5, 6, 7}));
}

TEST_F(SuperPathTest, AnEditToAPlainElementLeavesNoMemberBehind) {
    path_icon(7, 10);
    at(7, 10);
    int32_t n = path_new_at_cursor(nullptr);
    path_sheet_hook = [](void*, FlowPath* p, int) {
        p->element = &self->plain;
        return true;
    };
    EXPECT_EQ(path_edit(nullptr, n), 1);
    for (int32_t i = 2; i <= 4; i++) EXPECT_EQ(PthLst[i], nullptr);
    EXPECT_EQ(PthLst[n]->members, nullptr);
    EXPECT_EQ(path_count, 4);
}

TEST_F(SuperPathTest, ACopyGetsMembersOfItsOwn) {
    path_icon(7, 10);
    at(7, 10);
    int32_t n = path_new_at_cursor(nullptr);
    int32_t copy = path_copy(n);
    ASSERT_EQ(copy, 5);
    EXPECT_EQ(members(copy), (std::vector<int32_t>{6, 7, 8}));
    EXPECT_EQ(members(n), (std::vector<int32_t>{2, 3, 4}));
    // editing the copy replaces its own members only
    at(7, 10);
    EXPECT_EQ(path_edit(nullptr, copy), 1);
    for (int32_t i = 2; i <= 4; i++) EXPECT_NE(PthLst[i], nullptr);
    for (int32_t i = 6; i <= 8; i++) EXPECT_EQ(PthLst[i], nullptr);
    EXPECT_EQ(members(copy), (std::vector<int32_t>{9, 10, 11}));
}

// The relinking before a save moves the members with their parent: after the zone on one
// side was deleted, and for a copy made on another level.
TEST_F(SuperPathTest, MembersFollowTheRelinkedParent) {
    path_icon(7, 10);
    at(7, 10);
    const int32_t n = path_new_at_cursor(nullptr);
    ASSERT_EQ(members(n), (std::vector<int32_t>{2, 3, 4}));
    Level* here = level_current;
    level_insert(here, 3.0f);
    Level* other = level_current;
    level_set_current(here);
    for (int32_t i = 1; i <= 4; i++) {
        PthLst[i]->level = other;
        PthLst[i]->flags |= PATH_WIND;
        PthLst[i]->wazm = 45.0f;
    }
    Zone* deleted = ZnLst[zb];
    message_box_script({ANSWER_YES});
    at(7, 12);
    zone_delete_at_cursor(1);
    ASSERT_EQ(ZnLst[zb], nullptr);
    level_relink_icons();
    const FlowPath* parent = PthLst[n];
    EXPECT_EQ(parent->from_zone, ZnLst[za]);
    EXPECT_EQ(parent->to_zone, nullptr);
    for (int32_t i = 2; i <= 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PthLst[i]->from_zone, ZnLst[za]);
        EXPECT_EQ(PthLst[i]->to_zone, nullptr);
        EXPECT_NE(PthLst[i]->to_zone, deleted);
        EXPECT_EQ(PthLst[i]->level, here);
        EXPECT_EQ(PthLst[i]->flags & PATH_WIND, 0);
        EXPECT_EQ(PthLst[i]->wazm, -1.0f);
    }
}

// "Delete Filter" then Cancel on a super element path: the filtered member lets go of the
// released filter too.
TEST_F(SuperPathTest, CancelAfterDeleteFilterLeavesNoMemberOnTheReleasedFilter) {
    FilterElement fe{};
    filter.element = &fe;
    Filter* stored = filter_add(&filter);
    path_sheet_hook = [](void*, FlowPath* p, int) {
        p->element = &self->super_element;
        p->filter = filter_items[1];
        return true;
    };
    path_icon(7, 10);
    at(7, 10);
    const int32_t n = path_new_at_cursor(nullptr);
    ASSERT_EQ(PthLst[3]->filter, stored);
    path_sheet_hook = [](void*, FlowPath* p, int) {
        filter_free(p->filter->number);
        p->filter = nullptr;
        return false;
    };
    EXPECT_EQ(path_edit(nullptr, n), 0);
    EXPECT_EQ(members(n), (std::vector<int32_t>{2, 3, 4}));
    for (int32_t i = 1; i <= 4; i++) EXPECT_EQ(PthLst[i]->filter, nullptr) << i;
}

TEST_F(PathTest, DeleteAsksFreesAndClearsTheCell) {
    path_icon(7, 10);
    at(7, 10);
    int32_t n = path_new_at_cursor(nullptr);
    color_layer[7][10] = 9;
    model_flags_reset();
    message_box_script({ANSWER_NO});
    EXPECT_EQ(path_delete_at_cursor(1), 0);
    EXPECT_EQ(last_box(), "Delete this flow path?");
    EXPECT_EQ(message_box_history().back().caption, "VOZORAR2");
    EXPECT_EQ(message_box_history().back().style, (unsigned)(BOX_YESNO | BOX_ICONQUESTION));
    EXPECT_NE(PthLst[n], nullptr);
    EXPECT_EQ(project_modified, 0);

    message_box_script({ANSWER_YES});
    EXPECT_EQ(path_delete_at_cursor(1), 1);
    EXPECT_EQ(PthLst[n], nullptr);
    EXPECT_EQ(object_layer[7][10], 0);
    EXPECT_EQ(icon_layer[7][10], 0);
    EXPECT_EQ(color_layer[7][10], (uint8_t)color_background);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(data_changed, 1);
}

TEST_F(PathTest, DeletingAnUndefinedPathIconAsksNothing) {
    path_icon(7, 10);
    at(7, 10);
    EXPECT_EQ(path_delete_at_cursor(1), 1);
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_EQ(icon_layer[7][10], 0);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(PathTest, DeletingTheClipboardPathEmptiesTheClipboard) {
    static int32_t clip_kind, clip_number;
    model_clip_release_hook = [](int32_t kind, int32_t number) {
        if (kind == clip_kind && number == clip_number) clip_kind = CLIP_KIND_EMPTY;
    };
    path_icon(7, 10);
    at(7, 10);
    path_new_at_cursor(nullptr);
    path_icon(7, 15);
    at(7, 15);
    path_new_at_cursor(nullptr);
    clip_kind = CLIP_KIND_PATH;
    clip_number = 1;
    path_delete_at_cursor(0);  // path 2
    EXPECT_EQ(clip_kind, CLIP_KIND_PATH);
    at(7, 10);
    path_delete_at_cursor(0);
    EXPECT_EQ(clip_kind, CLIP_KIND_EMPTY);
}

// "Delete Filter" frees the filter at once; a sheet then cancelled must not leave the stored
// path on the released record, which the next new filter would reuse.
TEST_F(PathTest, CancelAfterDeleteFilterLeavesNoReleasedFilter) {
    FilterElement fe{};
    Filter f{};
    f.element = &fe;
    filter_add(&f);
    path_sheet_hook = [](void*, FlowPath* p, int) {
        p->filter = filter_items[1];
        return true;
    };
    path_icon(7, 10);
    at(7, 10);
    const int32_t n = path_new_at_cursor(nullptr);
    ASSERT_EQ(PthLst[n]->filter, filter_items[1]);
    path_sheet_hook = [](void*, FlowPath* p, int) {
        filter_free(p->filter->number);
        p->filter = nullptr;
        return false;
    };
    EXPECT_EQ(path_edit(nullptr, n), 0);
    EXPECT_EQ(PthLst[n]->filter, nullptr);
    Filter g{};
    g.element = &fe;
    Filter* fresh = filter_add(&g);
    EXPECT_NE(PthLst[n]->filter, fresh);
}

TEST_F(PathTest, ACopyHasItsOwnFilterAndLoading) {
    FilterElement fe{};
    Filter f{};
    f.element = &fe;
    Filter* stored = filter_add(&f);
    filter_loading_rebuild(stored, &fe);
    ASSERT_NE(stored->loading, nullptr);
    stored->loading->relative_loading = 0.25f;
    path_sheet_hook = [](void*, FlowPath* p, int) {
        p->filter = filter_items[1];
        return true;
    };
    path_icon(7, 10);
    at(7, 10);
    int32_t n = path_new_at_cursor(nullptr);
    int32_t copy = path_copy(n);
    ASSERT_EQ(copy, 2);
    Filter* cf = PthLst[copy]->filter;
    ASSERT_NE(cf, nullptr);
    EXPECT_NE(cf, stored);
    EXPECT_EQ(cf->number, 2);
    EXPECT_EQ(cf->element, &fe);
    ASSERT_NE(cf->loading, nullptr);
    EXPECT_NE(cf->loading, stored->loading);
    EXPECT_FLOAT_EQ(cf->loading->relative_loading, 0.25f);
    filter_free(2);
    FilterLoad* reused = filter_loading_alloc();
    EXPECT_NE(reused, stored->loading);
    EXPECT_FLOAT_EQ(stored->loading->relative_loading, 0.25f);
    EXPECT_EQ(stored->loading->element, &fe);
}

}  // namespace
