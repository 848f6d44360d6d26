// Junctions and terminals: defaults, the icons a cell allows and the first one offered,
// ambient terminals and their wind data, the downward segment through new and edit, terminal
// orientation, the connection rules, the zone link with the terminal's duct area,
// undefining, the level paste, and a small duct system taken through all of it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DuctWorld.h"
#include "contaminants/Species.h"

namespace {

FlowElement* sheet_element = nullptr;

bool duct_sheet_with_element(void*, DuctSegment* duct, int) {
    duct->element = sheet_element;
    project_modified = 1;
    return true;
}

// What the junction sheet does when the test runs it.
struct SheetPlan {
    bool cancel = false;
    CellCode icon = 0;         // chosen icon; 0 keeps the offered one
    bool attach_down = false;  // define the downward segment with an element
    float wind_set = 0.0f;     // typed on the Wind Pressure page
    float wind_azimuth = 0.0f;
    float relHt = -1.0f;  // typed relative elevation; below 0 keeps it
};
// What the sheet saw when it opened.
struct SheetSeen {
    uint8_t disabled[7];
    CellCode icon;
    int32_t at_ambient;
    int32_t down_wanted;
};
SheetPlan plan;
SheetSeen seen;

bool links_down(CellCode c) {
    return c == CELL_JUNCTION_DOWN || c == CELL_JUNCTION_UPDOWN || c == CELL_TERMINAL_DOWN;
}

int junction_sheet_test(void*, Junction* j, DuctSegment* down) {
    std::memcpy(seen.disabled, junction_icon_disabled, sizeof seen.disabled);
    seen.icon = junction_sheet_icon;
    seen.at_ambient = junction_at_ambient;
    seen.down_wanted = junction_down_duct_wanted;
    if (plan.cancel) return 0;
    if (plan.icon) {
        junction_sheet_icon = plan.icon;
        junction_down_duct_wanted = links_down(plan.icon);
        junction_at_ambient =
            zone_layer[cursor_row][cursor_col] == ZONE_AMBIENT && plan.icon >= CELL_TERMINAL;
    }
    if (plan.attach_down) {
        down->element = sheet_element;
        j->dct = down;
    }
    if (plan.wind_set != 0.0f) {
        JunctionWindCopy.wPset = plan.wind_set;
        JunctionWindCopy.wazm = plan.wind_azimuth;
        JunctionWindCopy.flags = JUNCTION_WIND;
    }
    if (plan.relHt >= 0.0f) j->relHt = plan.relHt;
    return 1;
}

std::vector<std::string> problems;
void collect_problem(Level*, int32_t, int32_t, const char* text) { problems.push_back(text); }

struct JunctionTest : DuctWorld {
    void SetUp() override {
        DuctWorld::SetUp();
        sheet_element = &element;
        plan = SheetPlan();
        seen = SheetSeen();
        problems.clear();
        duct_sheet_hook = duct_sheet_with_element;
        junction_sheet_hook = junction_sheet_test;
        junction_problem_hook = collect_problem;
    }

    // Duct cells on the first `n` of the four sides of (row, col): above, right, below, left.
    static void sides(int32_t row, int32_t col, int n) {
        const int32_t dr[4] = {-1, 0, 1, 0}, dc[4] = {0, 1, 0, -1};
        for (int i = 0; i < n; i++)
            duct_layer[row + dr[i]][col + dc[i]] = (i % 2) ? CELL_DUCT_H : CELL_DUCT_V;
    }
};

TEST_F(JunctionTest, InitGivesTheDefaultsOfANewJunction) {
    struct Case {
        int16_t units, flow_units;
        float last_elevation;
    };
    const Case cases[] = {{0, 0, 0.0f}, {1, 3, 2.5f}};
    duct_layer[10][10] = CELL_JUNCTION_DOWN;
    at(10, 10);
    for (auto& c : cases) {
        default_units = c.units;
        default_flow_units = c.flow_units;
        junction_last_elevation = c.last_elevation;
        Junction j;
        std::memset(&j, 0x5a, sizeof j);
        junction_init(&j);
        EXPECT_EQ(j.icon, CELL_JUNCTION_DOWN);
        EXPECT_FLOAT_EQ(j.relHt, c.last_elevation);
        EXPECT_FLOAT_EQ(j.T0, 293.15f);
        EXPECT_EQ(j.P0, 0.0f);
        EXPECT_FLOAT_EQ(j.wazm, -1.0f);
        EXPECT_FLOAT_EQ(j.duct_area, 0.0314f);
        EXPECT_FLOAT_EQ(j.face_area, 0.0314f);
        EXPECT_EQ(j.design_flow, 0.0f);
        EXPECT_FLOAT_EQ(j.loss_coef, 0.125f);
        EXPECT_EQ(j.balance_coef, 0.0f);
        EXPECT_FLOAT_EQ(j.balance_max, 0.8f);
        EXPECT_EQ(j.color, -1);
        EXPECT_EQ(j.type, JUNCTION_TYPE_JUNCTION);
        EXPECT_EQ(j.unit_xy, c.units);
        EXPECT_EQ(j.unit_relHt, c.units);
        EXPECT_EQ(j.unit_temperature, c.units + 2);
        EXPECT_EQ(j.unit_pressure, c.units);
        EXPECT_EQ(j.unit_area, 0);
        EXPECT_EQ(j.unit_flow, c.flow_units);
        EXPECT_EQ(j.CC0, nullptr);
        EXPECT_EQ(j.dct, nullptr);
        EXPECT_EQ(j.zone, nullptr);
        EXPECT_EQ(j.level, nullptr);
    }
    Species a{}, b{};
    a.CCdef = 0.6f;
    b.CCdef = 0.01f;
    Species* order[] = {&a, &b};
    Ctm = order;
    ctm_count = 2;
    Junction j;
    junction_init(&j);
    ASSERT_NE(j.CC0, nullptr);
    EXPECT_FLOAT_EQ(j.CC0[0], 0.6f);
    EXPECT_FLOAT_EQ(j.CC0[1], 0.01f);
}

TEST_F(JunctionTest, CellAllowsIconsByItsDrawnNeighbours) {
    struct Case {
        CellCode code;
        int neighbours;
        const char* allowed;  // icons 158 .. 164
        CellCode start;
    };
    const Case cases[] = {
        {CELL_TERMINAL, 3, "1111000", CELL_JUNCTION},
        {CELL_JUNCTION, 1, "0111100", CELL_TERMINAL},
        {CELL_JUNCTION, 0, "0001011", CELL_TERMINAL_DOWN},
        {CELL_JUNCTION_DOWN, 1, "0111100", CELL_JUNCTION_DOWN},
        {CELL_TERMINAL_UP, 2, "1111000", CELL_JUNCTION},
        {CELL_JUNCTION_UP, 0, "0001011", CELL_TERMINAL_DOWN},
        {CELL_JUNCTION_UPDOWN, 4, "1111000", CELL_JUNCTION_UPDOWN},
    };
    plan.cancel = true;
    for (auto& c : cases) {
        sketch_layers_clear(0);
        sides(10, 10, c.neighbours);
        EXPECT_EQ(junction(10, 10, c.code), 0);
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(seen.disabled[i], c.allowed[i] == '0')
                << (int)c.code << " n=" << c.neighbours << " icon " << 158 + i;
        EXPECT_EQ(seen.icon, c.start) << (int)c.code << " n=" << c.neighbours;
        EXPECT_EQ(seen.down_wanted, links_down(c.start));
        EXPECT_EQ(duct_layer[10][10], c.code);  // Cancel changes nothing
        EXPECT_EQ(object_layer[10][10], 0);
    }
    EXPECT_EQ(junction_count, 0);
    EXPECT_EQ(duct_count, 0);
    EXPECT_EQ(project_modified, 0);
}

TEST_F(JunctionTest, NewJunctionIsNumberedInItsCellAndRemembersItsElevation) {
    sides(10, 10, 1);
    plan.relHt = 4.0f;
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION), 1);
    Junction* j = JctLst[1];
    EXPECT_EQ(object_layer[10][10], 1);
    EXPECT_EQ(duct_layer[10][10], CELL_TERMINAL);  // the icon offered for one neighbour
    EXPECT_EQ(j->icon, CELL_TERMINAL);
    EXPECT_EQ(j->level, level_current);
    EXPECT_EQ(color_layer[10][10], color_background);
    EXPECT_FLOAT_EQ(junction_last_elevation, 4.0f);
    EXPECT_EQ(data_changed, 1);
    EXPECT_EQ(project_modified, 1);
    plan.relHt = -1.0f;
    sides(20, 20, 2);
    ASSERT_EQ(junction(20, 20, CELL_JUNCTION), 2);
    EXPECT_FLOAT_EQ(JctLst[2]->relHt, 4.0f);
    EXPECT_EQ(JctLst[2]->type, JUNCTION_TYPE_JUNCTION);
    // A numbered cell is refused: it is edited, not defined again.
    EXPECT_EQ(junction(20, 20, CELL_JUNCTION), 0);
    EXPECT_EQ(junction_count, 2);
}

TEST_F(JunctionTest, AmbientTerminalTakesWindDataUntilLinkedInsideAZone) {
    room(20, 20, 30, 30);
    ASSERT_EQ(make_zone(22, 22), 1);
    plan.wind_set = 12.5f;
    plan.wind_azimuth = 90.0f;
    // Outdoors: type 3, the ambient zone, the wind fields of the page kept.
    sides(10, 10, 1);
    ASSERT_EQ(junction(10, 10, CELL_TERMINAL), 1);
    Junction* out = JctLst[1];
    EXPECT_EQ(seen.at_ambient, 1);
    EXPECT_EQ(out->type, JUNCTION_TYPE_AMBIENT);
    EXPECT_EQ(out->zone, &ambient_zone);
    EXPECT_FLOAT_EQ(out->wPset, 12.5f);
    EXPECT_FLOAT_EQ(out->wazm, 90.0f);
    EXPECT_EQ(out->flags, JUNCTION_WIND);
    // Inside the zone: type 1, the page's wind fields are not kept.
    sides(25, 25, 1);
    ASSERT_EQ(junction(25, 25, CELL_TERMINAL), 2);
    Junction* in = JctLst[2];
    EXPECT_EQ(seen.at_ambient, 0);
    EXPECT_EQ(in->type, JUNCTION_TYPE_TERMINAL);
    EXPECT_EQ(in->wPset, 0.0f);
    EXPECT_FLOAT_EQ(in->wazm, -1.0f);

    // Linking the outdoor terminal on a zone cell: type 1, wind data cleared.
    junction_link_zone(1, 25, 25);
    EXPECT_EQ(out->type, JUNCTION_TYPE_TERMINAL);
    EXPECT_EQ(out->zone, ZnLst[1]);
    EXPECT_EQ(out->wPset, 0.0f);
    EXPECT_EQ(out->wPmod, 0.0f);
    EXPECT_FLOAT_EQ(out->wazm, -1.0f);
    EXPECT_EQ(out->wind_profile, nullptr);
    // And back outdoors: type 3 again.
    junction_link_zone(1, 10, 10);
    EXPECT_EQ(out->type, JUNCTION_TYPE_AMBIENT);
    EXPECT_EQ(out->zone, &ambient_zone);
    // A junction outdoors stays a junction; an undefined area gives no zone.
    sides(40, 40, 2);
    ASSERT_EQ(junction(40, 40, CELL_JUNCTION), 3);
    EXPECT_EQ(JctLst[3]->type, JUNCTION_TYPE_JUNCTION);
    EXPECT_EQ(JctLst[3]->zone, &ambient_zone);
    zone_layer[40][40] = ZONE_UNDEFINED;
    junction_link_zone(3, 40, 40);
    EXPECT_EQ(JctLst[3]->zone, nullptr);
    EXPECT_EQ(JctLst[3]->type, JUNCTION_TYPE_JUNCTION);
}

TEST_F(JunctionTest, DownwardSegmentIsStoredWithTheJunctionAndFreedWhenNoLongerWanted) {
    sides(10, 10, 2);
    // Linking downward without defining the segment stores none.
    plan.icon = CELL_JUNCTION_DOWN;
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION), 1);
    EXPECT_EQ(JctLst[1]->dct, nullptr);
    EXPECT_EQ(duct_count, 0);
    EXPECT_EQ(duct_layer[10][10], CELL_JUNCTION_DOWN);

    // Edit: define it now.
    plan.attach_down = true;
    at(10, 10);
    ASSERT_EQ(junction_edit_at_cursor(nullptr), 1);
    ASSERT_EQ(duct_count, 1);
    DuctSegment* v = DctLst[1];
    EXPECT_EQ(JctLst[1]->dct, v);
    EXPECT_EQ(v->orientation, ORIENT_RISE);
    EXPECT_EQ(v->icon, 0);
    EXPECT_EQ(v->element, &element);
    // Edit again: the same record is stored over.
    ASSERT_EQ(junction_edit_at_cursor(nullptr), 1);
    EXPECT_EQ(duct_count, 1);
    EXPECT_EQ(JctLst[1]->dct, v);
    // Turning it into a horizontal junction frees the segment.
    plan.icon = CELL_JUNCTION;
    plan.attach_down = false;
    ASSERT_EQ(junction_edit_at_cursor(nullptr), 1);
    EXPECT_EQ(DctLst[1], nullptr);
    EXPECT_EQ(JctLst[1]->dct, nullptr);
    EXPECT_EQ(duct_layer[10][10], CELL_JUNCTION);
    // Cancel keeps everything.
    plan.cancel = true;
    plan.icon = CELL_JUNCTION_UPDOWN;
    EXPECT_EQ(junction_edit_at_cursor(nullptr), 0);
    EXPECT_EQ(JctLst[1]->icon, CELL_JUNCTION);

    // A new junction made with its segment; freeing the junction frees the segment too.
    plan = SheetPlan();
    plan.icon = CELL_TERMINAL_DOWN;
    plan.attach_down = true;
    ASSERT_EQ(junction(30, 30, CELL_JUNCTION), 2);
    ASSERT_NE(JctLst[2]->dct, nullptr);
    int32_t d = JctLst[2]->dct->number;
    EXPECT_EQ(DctLst[d], JctLst[2]->dct);
    EXPECT_EQ(JctLst[2]->type, JUNCTION_TYPE_AMBIENT);
    static int32_t released_kind = 0;
    model_clip_release_hook = [](int32_t kind, int32_t) { released_kind = kind; };
    junction_free(2);
    EXPECT_EQ(DctLst[d], nullptr);
    EXPECT_EQ(JctLst[2], nullptr);
    EXPECT_EQ(released_kind, CLIP_KIND_JUNCTION);

    // A downward segment freed on its own leaves its junction without one, so the junction
    // never reaches the record once it is reused.
    ASSERT_EQ(junction(40, 40, CELL_JUNCTION), 3);
    DuctSegment* own = JctLst[3]->dct;
    ASSERT_NE(own, nullptr);
    duct_free(own->number);
    EXPECT_EQ(JctLst[3]->dct, nullptr);
    DuctSegment other;
    duct_init(&other, CELL_DUCT_V);
    int32_t reused = duct_add(&other);
    EXPECT_EQ(DctLst[reused], own);
    junction_free(3);
    EXPECT_EQ(DctLst[reused], own);
    Junction out;
    EXPECT_EQ(junction_get(&out, 2), 0);
    EXPECT_NE(log.text().find("Could not get junction 2"), std::string::npos);
}

TEST_F(JunctionTest, TerminalOrientationPointsFromTheDuctIntoTheTerminal) {
    struct Case {
        CellCode icon;
        int32_t dr, dc;  // the one drawn neighbour; 0, 0 none
        uint8_t orientation, opposite;
    };
    const Case cases[] = {
        {CELL_TERMINAL, -1, 0, 4, 1},      {CELL_TERMINAL, 0, 1, 5, 2}, {CELL_TERMINAL, 1, 0, 1, 4},
        {CELL_TERMINAL, 0, -1, 2, 5},      {CELL_TERMINAL, 0, 0, 2, 5}, {CELL_TERMINAL_UP, 0, 1, 6, 3},
        {CELL_TERMINAL_DOWN, -1, 0, 3, 6},
    };
    for (auto& c : cases) {
        sketch_layers_clear(0);
        if (c.dr || c.dc) duct_layer[10 + c.dr][10 + c.dc] = CELL_DUCT_H;
        Junction j{};
        j.icon = c.icon;
        terminal_set_orientation(&j, 10, 10);
        EXPECT_EQ(j.orientation, c.orientation) << (int)c.icon << " " << c.dr << "," << c.dc;
        EXPECT_EQ(j.opposite, c.opposite);
    }
    // A duct above wins over one to the right; junctions keep their orientation.
    sketch_layers_clear(0);
    sides(10, 10, 2);
    Junction j{};
    j.icon = CELL_TERMINAL;
    terminal_set_orientation(&j, 10, 10);
    EXPECT_EQ(j.orientation, 4);
    j.icon = CELL_JUNCTION;
    j.orientation = 0;
    terminal_set_orientation(&j, 10, 10);
    EXPECT_EQ(j.orientation, 0);
}

struct RuleCase {
    CellCode c;  // this level
    CellCode b;  // level below (two-level cases)
    int neighbours;
    std::vector<std::string> listed;
    const char* reported;  // first problem as ERROR; nullptr when none
};

TEST_F(JunctionTest, ConnectionRulesListEveryProblemOrReportTheFirst) {
    const std::string up_below = "Junction requires an upward junction from the level below.";
    const std::string highest = "Junction cannot connect upward from highest level";
    const RuleCase single[] = {
        {CELL_JUNCTION_DOWN, 0, 1, {up_below}, "Icon requires an upward junction on the sublevel"},
        {CELL_JUNCTION_UPDOWN, 0, 0, {up_below, highest}, "Icon requires an upward junction on the sublevel"},
        {CELL_TERMINAL_DOWN,
         0,
         0,
         {"Terminal requires an upward junction from the level below."},
         "Icon requires an upward junction on the sublevel"},
        {CELL_JUNCTION,
         0,
         1,
         {"Junction must connect to at least two horizontal ducts."},
         "Junction must connect to at least two horizontal ducts"},
        {CELL_JUNCTION_UP,
         0,
         0,
         {"Junction must connect to at least one horizontal duct", highest},
         "Junction must connect to at least one horizontal duct"},
        {CELL_TERMINAL,
         0,
         0,
         {"Terminal must connect to one horizontal duct."},
         "Terminal must connect to one horizontal duct"},
        {CELL_TERMINAL_UP, 0, 0, {"A terminal cannot connect upward from highest level"}, highest.c_str()},
        {CELL_JUNCTION, 0, 2, {}, nullptr},
        {CELL_TERMINAL, 0, 1, {}, nullptr},
        {0, 0, 0, {}, nullptr},
    };
    const RuleCase upper[] = {
        {0,
         CELL_JUNCTION_UP,
         0,
         {"Junction requires a downward junction from the level above."},
         "Icon on the sublevel requires a downward junction"},
        {0,
         CELL_TERMINAL_UP,
         0,
         {"Terminal requires a downward junction from the level above."},
         "Icon on the sublevel requires a downward junction"},
        {CELL_TERMINAL,
         CELL_JUNCTION_UPDOWN,
         1,
         {"Junction requires a downward junction from the level above."},
         "Icon on the sublevel requires a downward junction"},
        {CELL_JUNCTION_DOWN,
         CELL_JUNCTION,
         1,
         {up_below},
         "Icon requires an upward junction on the sublevel"},
        {CELL_JUNCTION_DOWN, CELL_JUNCTION_UP, 1, {}, nullptr},
        {CELL_TERMINAL_DOWN, CELL_TERMINAL_UP, 0, {}, nullptr},
        {CELL_JUNCTION_UPDOWN, CELL_JUNCTION_UPDOWN, 0, {highest}, highest.c_str()},
    };
    auto run = [&](const RuleCase& c) {
        sketch_layers_clear(0);
        duct_layer[10][10] = c.c;
        sides(10, 10, c.neighbours);
        if (sublevel_duct_layer) sublevel_duct_layer[10][10] = c.b;
        problems.clear();
        EXPECT_EQ(junction_check_connections(10, 10, 1), c.listed.empty() ? 0 : 1)
            << (int)c.c << "/" << (int)c.b;
        EXPECT_EQ(problems, c.listed) << (int)c.c << "/" << (int)c.b;
        int32_t before = errors();
        problems.clear();
        EXPECT_EQ(junction_check_connections(10, 10, 0), c.reported ? 1 : 0);
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(errors() - before, c.reported ? 1 : 0) << (int)c.c << "/" << (int)c.b;
        if (c.reported) {
            std::string text = log.text();
            std::string last = text.substr(text.rfind("(file"));
            EXPECT_NE(last.find("(file Jctns,"), std::string::npos);
            EXPECT_NE(last.find(std::string(" ") + c.reported + "\n"), std::string::npos) << last;
        }
    };
    for (auto& c : single) run(c);
    Level* lower = level_current;
    level_insert(lower, 3.0f);
    for (auto& c : upper) run(c);
    // Below the highest level a junction may link upward.
    level_set_current(lower);
    run({CELL_JUNCTION_UP, 0, 1, {}, nullptr});
}

TEST_F(JunctionTest, TerminalDuctAreaComesFromItsDuctSegment) {
    // Terminal (10, 5) - segment - terminal (10, 10).
    hrun(10, 6, 9);
    ASSERT_EQ(junction(10, 5, CELL_TERMINAL), 1);
    ASSERT_EQ(junction(10, 10, CELL_TERMINAL), 2);
    ASSERT_EQ(segment(10, 7), 1);
    junction_link_zone(1, 10, 5);
    EXPECT_FLOAT_EQ(JctLst[1]->duct_area, 0.05f);
    // An element that is no duct model gives the default.
    FlowElement plain{};
    plain.type = FE_PLR_ORFC;
    plain.data = element_data;
    DctLst[1]->element = &plain;
    junction_link_zone(1, 10, 5);
    EXPECT_FLOAT_EQ(JctLst[1]->duct_area, 0.0314f);
    DctLst[1]->element = &element;

    // A terminal 163 on the lower level takes the downward segment of the junction above.
    Level* lower = level_current;
    plan.icon = CELL_TERMINAL_UP;
    ASSERT_EQ(junction(30, 30, CELL_JUNCTION), 3);
    JctLst[3]->duct_area = 0.0f;
    level_insert(lower, 3.0f);
    sides(30, 30, 1);
    plan.icon = CELL_JUNCTION_DOWN;
    plan.attach_down = true;
    ASSERT_EQ(junction(30, 30, CELL_JUNCTION), 4);
    DuctSegment* v = JctLst[4]->dct;
    ASSERT_NE(v, nullptr);
    // Linking the upper junction links its downward segment between the two levels.
    junction_link_zone(4, 30, 30);
    EXPECT_EQ(v->from, JctLst[3]);
    EXPECT_EQ(v->to, JctLst[4]);
    v->from = v->to = nullptr;  // as before a relink: found through the level above
    level_set_current(lower);
    junction_link_zone(3, 30, 30);
    EXPECT_FLOAT_EQ(JctLst[3]->duct_area, 0.05f);
    // Without any duct: the default area.
    plan = SheetPlan();
    ASSERT_EQ(junction(40, 40, CELL_TERMINAL), 5);
    JctLst[5]->duct_area = 0.0f;
    junction_link_zone(5, 40, 40);
    EXPECT_FLOAT_EQ(JctLst[5]->duct_area, 0.0314f);
}

TEST_F(JunctionTest, UndefineIsRefusedWhileDefinedSegmentsTouchTheCell) {
    FatalGuard guard;
    // Terminal (10, 2) - A - junction (10, 8) - B - terminal (10, 14).
    hrun(10, 3, 7);
    hrun(10, 9, 13);
    ASSERT_EQ(junction(10, 2, CELL_TERMINAL), 1);
    ASSERT_EQ(junction(10, 8, CELL_JUNCTION), 2);
    ASSERT_EQ(junction(10, 14, CELL_TERMINAL), 3);
    ASSERT_EQ(segment(10, 5), 1);
    ASSERT_EQ(segment(10, 11), 2);
    model_flags_reset();
    struct Case {
        int32_t col;
        const char* warning;
    };
    const Case cases[] = {{8, " Clear adjacent ducts before clearing junction"},
                          {2, " Clear adjacent duct before clearing junction"}};
    for (auto& c : cases) {
        at(10, c.col);
        EXPECT_EQ(junction_undefine_at_cursor(1), 0);
        std::string text = log.text();
        EXPECT_NE(text.find(std::string(c.warning) + "\n"), std::string::npos) << c.col;
        EXPECT_NE(model_list_at(junction_list, object_layer[10][c.col]), nullptr);
    }
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_EQ(errors(), 0);  // warnings only
    EXPECT_EQ(project_modified, 0);
}

TEST_F(JunctionTest, UndefineAsksThenReturnsTheCellToAnUndefinedIcon) {
    struct Case {
        int neighbours;  // drawn when the record was made
        int keep;        // drawn when undefining
        CellCode icon;   // chosen in the sheet
        const char* question;
        int answer;
        CellCode after;
    };
    const Case cases[] = {
        {2, 1, CELL_JUNCTION, "Undefine this duct junction?", ANSWER_YES, CELL_TERMINAL},
        {1, 1, CELL_TERMINAL, "Undefine this duct terminal?", ANSWER_NO, CELL_TERMINAL},
        {1, 1, CELL_TERMINAL, "Undefine this duct terminal?", ANSWER_YES, CELL_TERMINAL},
        {3, 3, CELL_JUNCTION_DOWN, "Undefine this duct junction?", ANSWER_YES, CELL_JUNCTION},
        {0, 0, CELL_TERMINAL_DOWN, "Undefine this duct terminal?", ANSWER_YES, CELL_TERMINAL_DOWN},
    };
    for (auto& c : cases) {
        ducts_reset();
        junctions_reset();
        junction_sheet_hook = junction_sheet_test;
        junction_problem_hook = collect_problem;
        sketch_layers_clear(0);
        message_box_reset();
        sides(10, 10, c.neighbours);
        plan = SheetPlan();
        plan.icon = c.icon;
        plan.attach_down = links_down(c.icon);
        ASSERT_EQ(junction(10, 10, CELL_JUNCTION), 1);
        DuctSegment* v = JctLst[1]->dct;
        sketch_layers_clear(0);
        sides(10, 10, c.keep);
        duct_layer[10][10] = c.icon;
        object_layer[10][10] = 1;
        model_flags_reset();
        message_box_script({c.answer});
        at(10, 10);
        EXPECT_EQ(junction_undefine_at_cursor(1), c.answer == ANSWER_YES ? 1 : 0);
        ASSERT_EQ(message_box_history().size(), 1u);
        EXPECT_EQ(message_box_history()[0].text, c.question);
        EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
        EXPECT_EQ(message_box_history()[0].style, BOX_YESNO | BOX_ICONQUESTION);
        if (c.answer == ANSWER_NO) {
            EXPECT_NE(JctLst[1], nullptr);
            EXPECT_EQ(object_layer[10][10], 1);
            EXPECT_EQ(project_modified, 0);
            continue;
        }
        EXPECT_EQ(JctLst[1], nullptr);
        EXPECT_EQ(object_layer[10][10], 0);
        EXPECT_EQ(duct_layer[10][10], c.after);
        EXPECT_EQ(project_modified, 1);
        if (v) {
            EXPECT_EQ(DctLst[v->number], nullptr);
        }
    }
}

TEST_F(JunctionTest, PastedLevelCopiesAJunctionWithItsDownwardSegmentOnlyOverAnUpwardLink) {
    // Level 1: junction 159 at (10, 10). Level 2: junction 160 over it with its segment and
    // a filter.
    Level* first = level_current;
    hrun(10, 11, 12);
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION_UP), 1);
    level_insert(first, 3.0f);
    Level* second = level_current;
    hrun(10, 11, 12);
    plan.icon = CELL_JUNCTION_DOWN;
    plan.attach_down = true;
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION), 2);
    Filter f{};
    JctLst[2]->filter = filter_add(&f);
    level_copy_source = second;

    // Pasted below level 2: over level 1's junction 159, copied with a segment of its own.
    ASSERT_EQ(level_command(LEVEL_CMD_PASTE_BELOW), 1);
    ASSERT_EQ(level_count, 3);
    ASSERT_EQ(junction_count, 3);
    ASSERT_EQ(duct_count, 2);
    EXPECT_EQ(object_layer[10][10], 3);
    EXPECT_NE(JctLst[3]->dct, JctLst[2]->dct);
    EXPECT_EQ(JctLst[3]->dct, DctLst[2]);
    EXPECT_EQ(DctLst[2]->element, &element);
    ASSERT_NE(JctLst[3]->filter, nullptr);
    EXPECT_NE(JctLst[3]->filter, JctLst[2]->filter);

    // Pasted above level 2: no upward link below, so no record.
    level_set_current(second);
    ASSERT_EQ(level_command(LEVEL_CMD_PASTE_ABOVE), 1);
    EXPECT_EQ(object_layer[10][10], 0);
    EXPECT_EQ(duct_layer[10][10], CELL_JUNCTION_DOWN);
    EXPECT_EQ(junction_count, 3);
    EXPECT_EQ(duct_count, 2);

    // Deleting level 1 frees its junction; the segment copied over it forgets that end.
    level_set_current(first->next);  // the level pasted over level 1
    at(10, 10);
    junction_link_zone(3, 10, 10);
    ASSERT_EQ(DctLst[2]->from, JctLst[1]);
    level_set_current(first);
    message_box_script({ANSWER_YES});
    ASSERT_EQ(level_delete_current(), 1);
    EXPECT_EQ(JctLst[1], nullptr);
    EXPECT_EQ(DctLst[2]->from, nullptr);
    EXPECT_EQ(DctLst[2]->to, JctLst[3]);
}

TEST_F(JunctionTest, HandBuiltSystemIsLinkedCheckedAndTakenApart) {
    // A room (zone 1) holds terminal T at (10, 10). Row 10 runs to junction J at (10, 20)
    // outdoors, which feeds terminal O at (10, 25) and terminal D at (15, 20) below it.
    room(5, 5, 15, 15);
    ASSERT_EQ(make_zone(6, 6), 1);
    hrun(10, 11, 19);
    hrun(10, 21, 24);
    vrun(20, 11, 14);
    const int32_t T = junction(10, 10, CELL_TERMINAL);
    const int32_t J = junction(10, 20, CELL_JUNCTION);
    const int32_t O = junction(10, 25, CELL_TERMINAL);
    const int32_t D = junction(15, 20, CELL_TERMINAL);
    ASSERT_EQ(T + J + O + D, 10);
    const int32_t A = segment(10, 15), B = segment(10, 22), C = segment(12, 20);
    ASSERT_EQ(A + B + C, 6);
    EXPECT_EQ(duct_layer[10][15], CELL_SEGMENT_RIGHT);
    EXPECT_EQ(duct_layer[12][20], CELL_SEGMENT_UP);
    for (int32_t k = 11; k <= 19; k++) EXPECT_EQ(object_layer[10][k], A) << k;
    for (int32_t r = 11; r <= 14; r++) EXPECT_EQ(object_layer[r][20], C) << r;
    EXPECT_EQ(DctLst[A]->from, JctLst[T]);
    EXPECT_EQ(DctLst[A]->to, JctLst[J]);
    EXPECT_EQ(DctLst[B]->from, JctLst[J]);
    EXPECT_EQ(DctLst[B]->to, JctLst[O]);
    EXPECT_EQ(DctLst[C]->from, JctLst[D]);
    EXPECT_EQ(DctLst[C]->to, JctLst[J]);

    // The building check's part: rules, zones, terminal orientations.
    struct Cell {
        int32_t row, col, number;
        uint16_t type;
        Zone* zone;
        uint8_t orientation;
    };
    const Cell cells[] = {{10, 10, T, JUNCTION_TYPE_TERMINAL, ZnLst[1], 5},
                          {10, 20, J, JUNCTION_TYPE_JUNCTION, &ambient_zone, 0},
                          {10, 25, O, JUNCTION_TYPE_AMBIENT, &ambient_zone, 2},
                          {15, 20, D, JUNCTION_TYPE_AMBIENT, &ambient_zone, 4}};
    for (auto& c : cells) {
        EXPECT_EQ(junction_check_connections(c.row, c.col, 1), 0);
        junction_link_zone(c.number, c.row, c.col);
        Junction* j = JctLst[c.number];
        terminal_set_orientation(j, c.row, c.col);
        EXPECT_EQ(j->type, c.type) << c.number;
        EXPECT_EQ(j->zone, c.zone) << c.number;
        EXPECT_EQ(j->orientation, c.orientation) << c.number;
        if (c.type != JUNCTION_TYPE_JUNCTION) {
            EXPECT_FLOAT_EQ(j->duct_area, 0.05f);
        }
    }
    EXPECT_TRUE(problems.empty());

    // J is held by three defined segments.
    at(10, 20);
    EXPECT_EQ(junction_undefine_at_cursor(1), 0);
    // Undefining A frees T but keeps J for B and C.
    message_box_script({ANSWER_YES});
    at(10, 15);
    ASSERT_EQ(duct_undefine_at_cursor(1), 1);
    EXPECT_EQ(JctLst[T], nullptr);
    EXPECT_NE(JctLst[J], nullptr);
    EXPECT_EQ(object_layer[10][20], J);
    EXPECT_EQ(duct_layer[10][15], CELL_DUCT_H);
    // The rest goes with its duct system.
    at(10, 22);
    duct_system_delete_at_cursor();
    for (int32_t i = 1; i <= 3; i++) EXPECT_EQ(model_list_at(duct_list, i), nullptr) << i;
    for (int32_t i = 1; i <= 4; i++) EXPECT_EQ(model_list_at(junction_list, i), nullptr) << i;
    EXPECT_EQ(wall_layer[5][5], CELL_WALL_RD);
    EXPECT_EQ(zone_layer[6][6], 1);
}

}  // namespace
