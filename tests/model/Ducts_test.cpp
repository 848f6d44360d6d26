// Duct segments: defaults, defining a segment on a drawn run (key code, numbers along the
// run through corners and crossings, end junctions), editing its direction, undefining with
// its question and its end junctions, a cancelled sheet after "Delete Filter", and deleting a
// whole duct system across levels.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "DuctWorld.h"

namespace {

// Lets the installed platform box and beep answer while alive.
struct Attended {
    Attended() { message_box_set_unattended(false); }
    ~Attended() {
        message_box_set_unattended(true);
        message_box_set_platform(nullptr);
        message_beep_set_platform(nullptr);
    }
};

FlowElement* sheet_element = nullptr;
uint8_t sheet_orientation = 0;  // 0 keeps the record's

bool duct_sheet_with_element(void*, DuctSegment* duct, int pages) {
    EXPECT_EQ(pages, 3);
    duct->element = sheet_element;
    if (sheet_orientation) duct->orientation = sheet_orientation;
    project_modified = 1;
    return true;
}
bool duct_sheet_cancel(void*, DuctSegment*, int) { return false; }

struct DuctTest : DuctWorld {
    void SetUp() override {
        DuctWorld::SetUp();
        std::strcpy(element.name, "duct1");
        sheet_element = &element;
        sheet_orientation = 0;
        duct_sheet_hook = duct_sheet_with_element;
    }

    // Terminal (5, 5), column run rows 6 .. 9, terminal (10, 5); segment keyed at (7, 5).
    static void column_system() {
        vrun(5, 6, 9);
        ASSERT_EQ(junction(5, 5, CELL_TERMINAL), 1);
        ASSERT_EQ(junction(10, 5, CELL_TERMINAL), 2);
        ASSERT_EQ(segment(7, 5), 1);
    }
    static int32_t duct_cells(CellCode lo = CELL_DUCT_H, CellCode hi = CELL_TERMINAL_DOWN) {
        int32_t n = 0;
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++)
                if (duct_layer[r][c] >= lo && duct_layer[r][c] <= hi) n++;
        return n;
    }
    static int32_t duct_icons(const Level* lv) {
        int32_t n = 0;
        for (LevelIcon* ic = lv->icons; ic; ic = ic->next)
            if (ic->code >= CELL_DUCT_H && ic->code <= CELL_TERMINAL_DOWN) n++;
        return n;
    }
};

TEST_F(DuctTest, InitGivesTheDefaultsAndTheOrientationOfTheRun) {
    struct Case {
        CellCode code;
        uint8_t orientation;
    };
    const Case cases[] = {
        {CELL_DUCT_V, 1}, {CELL_DUCT_V_KEY, 1}, {CELL_DUCT_H, 2}, {CELL_DUCT_H_KEY, 2}, {0, 3}};
    for (int16_t units : {0, 1}) {
        default_units = units;
        for (auto& c : cases) {
            DuctSegment d;
            std::memset(&d, 0x5a, sizeof d);
            EXPECT_EQ(duct_init(&d, c.code), &d);
            EXPECT_EQ(d.icon, c.code);
            EXPECT_EQ(d.orientation, c.orientation) << (int)c.code;
            EXPECT_FLOAT_EQ(d.len, 5.0f);
            EXPECT_FLOAT_EQ(d.Ain, 0.15708f);
            EXPECT_FLOAT_EQ(d.Aout, 0.15708f);
            EXPECT_EQ(d.sllc, 0.0f);
            EXPECT_EQ(d.unit_length, units);
            EXPECT_EQ(d.unit_second, units);
            EXPECT_EQ(d.color, -1);
            EXPECT_EQ(d.flags, 0);
            EXPECT_EQ(d.from, nullptr);
            EXPECT_EQ(d.to, nullptr);
            EXPECT_EQ(d.element, nullptr);
            EXPECT_EQ(d.filter, nullptr);
            EXPECT_EQ(d.schedule, nullptr);
            EXPECT_EQ(d.control, nullptr);
        }
    }
}

TEST_F(DuctTest, ListUsesItsOwnTagsErrorTextAndClipboardKind) {
    static int32_t released_kind = 0, released_number = 0;
    model_clip_release_hook = [](int32_t kind, int32_t number) {
        released_kind = kind;
        released_number = number;
    };
    DuctSegment d;
    duct_init(&d, CELL_DUCT_V);
    EXPECT_EQ(duct_add(&d), 1);
    EXPECT_EQ(duct_add(&d), 2);
    EXPECT_EQ(duct_capacity, 512);
    DuctSegment* second = DctLst[2];
    duct_free(2);
    EXPECT_EQ(released_kind, CLIP_KIND_DUCT);
    EXPECT_EQ(released_number, 2);
    EXPECT_EQ(duct_add(&d), 3);  // number count + 1, memory of number 2 reused
    EXPECT_EQ(DctLst[3], second);

    DuctSegment out;
    duct_init(&out, CELL_DUCT_H);
    EXPECT_EQ(duct_get(&out, 2), 0);
    EXPECT_EQ(out.orientation, 2);  // unchanged
    EXPECT_NE(log.text().find("Could not get duct 2"), std::string::npos);
}

TEST_F(DuctTest, ColumnRunGetsOrientationOneKeyCodeNumbersAndBothEnds) {
    column_system();
    DuctSegment* d = DctLst[1];
    EXPECT_EQ(d->orientation, ORIENT_UP);
    EXPECT_EQ(d->icon, CELL_SEGMENT_UP);
    EXPECT_EQ(duct_layer[7][5], CELL_SEGMENT_UP);
    for (int32_t r = 6; r <= 9; r++) EXPECT_EQ(object_layer[r][5], 1) << r;
    EXPECT_EQ(object_layer[5][5], 1);   // the top terminal's own number
    EXPECT_EQ(object_layer[10][5], 2);  // the bottom terminal's
    EXPECT_EQ(d->from, JctLst[2]);      // positive flow upward: enters at the bottom
    EXPECT_EQ(d->to, JctLst[1]);
    EXPECT_EQ(d->element, &element);
    EXPECT_EQ(data_changed, 1);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(DuctTest, RunIsFollowedThroughCornersAndStraightThroughCrossings) {
    // Junction (5, 4), row 5 to a corner at (5, 10), column 10 down to a terminal at (9, 10);
    // a second run crosses row 5 at column 7 from (3, 7) down to (7, 7).
    hrun(5, 5, 9);
    duct_layer[5][10] = CELL_DUCT_DL;
    vrun(10, 6, 8);
    vrun(7, 3, 7);
    duct_layer[5][7] = CELL_DUCT_CROSS;
    duct_layer[5][3] = CELL_DUCT_H;  // a second horizontal neighbour for the junction
    ASSERT_EQ(junction(5, 4, CELL_JUNCTION), 1);
    ASSERT_EQ(junction(9, 10, CELL_TERMINAL), 2);
    ASSERT_EQ(segment(5, 6), 1);
    DuctSegment* d = DctLst[1];
    EXPECT_EQ(d->orientation, ORIENT_RIGHT);
    EXPECT_EQ(duct_layer[5][6], CELL_SEGMENT_RIGHT);
    for (int32_t c = 5; c <= 10; c++) EXPECT_EQ(object_layer[5][c], 1) << c;
    for (int32_t r = 6; r <= 8; r++) EXPECT_EQ(object_layer[r][10], 1) << r;
    EXPECT_EQ(object_layer[4][7], 0);  // the crossing run is not this segment's
    EXPECT_EQ(object_layer[6][7], 0);
    EXPECT_EQ(d->from, JctLst[1]);
    EXPECT_EQ(d->to, JctLst[2]);
}

TEST_F(DuctTest, ReversingTheDirectionTurnsTheKeyCodeAndSwapsTheEnds) {
    column_system();
    sheet_orientation = ORIENT_DOWN;
    at(7, 5);
    EXPECT_EQ(duct_edit(nullptr, 1), 1);
    DuctSegment* d = DctLst[1];
    EXPECT_EQ(d->orientation, ORIENT_DOWN);
    EXPECT_EQ(duct_layer[7][5], CELL_SEGMENT_DOWN);
    EXPECT_EQ(d->from, JctLst[1]);
    EXPECT_EQ(d->to, JctLst[2]);
    EXPECT_EQ(color_layer[7][5], color_background);

    struct Case {
        uint8_t orientation;
        CellCode key;
    };
    const Case turns[] = {{ORIENT_LEFT, CELL_SEGMENT_LEFT}, {ORIENT_RIGHT, CELL_SEGMENT_RIGHT}};
    hrun(20, 11, 14);
    ASSERT_EQ(junction(20, 10, CELL_TERMINAL), 3);
    ASSERT_EQ(junction(20, 15, CELL_TERMINAL), 4);
    sheet_orientation = 0;
    ASSERT_EQ(segment(20, 12), 2);
    for (auto& t : turns) {
        sheet_orientation = t.orientation;
        at(20, 12);
        ASSERT_EQ(duct_edit(nullptr, 2), 1);
        EXPECT_EQ(duct_layer[20][12], t.key);
        bool left = t.orientation == ORIENT_LEFT;
        EXPECT_EQ(DctLst[2]->from, JctLst[left ? 4 : 3]);
        EXPECT_EQ(DctLst[2]->to, JctLst[left ? 3 : 4]);
    }
}

// The first duct at each junction is the same with the ducts' ends indexed (the relink of every
// level), also after a relink moved a duct's end to another junction.
TEST_F(DuctTest, FirstDuctAtAJunctionIsTheSameWithTheEndsIndexed) {
    column_system();
    hrun(20, 11, 14);
    ASSERT_EQ(junction(20, 10, CELL_TERMINAL), 3);
    ASSERT_EQ(junction(20, 15, CELL_TERMINAL), 4);
    ASSERT_EQ(segment(20, 12), 2);
    auto firsts = [] {
        std::vector<DuctSegment*> v;
        for (int32_t j = 1; j <= 4; j++) v.push_back(duct_first_at(JctLst[j]));
        return v;
    };
    const std::vector<DuctSegment*> before = firsts();
    EXPECT_EQ(before, (std::vector<DuctSegment*>{DctLst[1], DctLst[1], DctLst[2], DctLst[2]}));
    std::vector<DuctSegment*> moved;
    {
        DuctEndsIndex index;
        EXPECT_EQ(firsts(), before);
        // Segment 1's run now goes past terminal 2's cell to terminal 4's number.
        duct_layer[10][5] = CELL_DUCT_V;
        duct_layer[11][5] = CELL_TERMINAL;
        object_layer[11][5] = 4;
        duct_link_junctions(1, 7, 5);
        moved = firsts();
    }
    EXPECT_EQ(moved, (std::vector<DuctSegment*>{DctLst[1], nullptr, DctLst[2], DctLst[1]}));
    EXPECT_EQ(firsts(), moved);
}

// The index gives what the scan of every duct gives, for junctions at the ends of many ducts
// (listed out of order, some twice), ducts without an end, more than two ducts at a junction,
// and junctions that are records of the list, records outside it, or some of each.
TEST_F(DuctTest, EndsIndexOfManyDuctsAndJunctionsAgreesWithTheScan) {
    struct Ends {
        int from, to;  // index into the junctions, -1 none
    };
    std::vector<Ends> ends = {{0, 1},  {2, 0},  {0, 3},   {4, 0}, {1, 0},
                              {-1, 5}, {6, -1}, {-1, -1}, {7, 7}, {3, 0}};
    for (int k = 10; k + 1 < 100; k += 2) ends.push_back({k, k + 1});
    const char* const kinds[] = {"outside the list", "in the list", "every third one in the list"};
    for (int kind = 0; kind < 3; kind++) {
        SCOPED_TRACE(kinds[kind]);
        ducts_reset();
        junctions_reset();
        std::vector<Junction> outside(100);
        std::vector<Junction*> junctions;
        for (int k = 0; k < 100; k++) {
            if (kind == 0 || (kind == 2 && k % 3 != 0)) {
                junctions.push_back(&outside[(size_t)k]);
                continue;
            }
            Junction j{};
            const int32_t n = junction_add(&j);
            ASSERT_GT(n, 0);
            junctions.push_back(JctLst[n]);
        }
        for (const Ends& e : ends) {
            DuctSegment d{};
            d.from = e.from >= 0 ? junctions[(size_t)e.from] : nullptr;
            d.to = e.to >= 0 ? junctions[(size_t)e.to] : nullptr;
            ASSERT_GT(duct_add(&d), 0);
        }
        auto firsts = [&] {
            std::vector<DuctSegment*> v;
            for (Junction* j : junctions) v.push_back(duct_first_at(j));
            return v;
        };
        const std::vector<DuctSegment*> scanned = firsts();
        EXPECT_EQ(scanned[0], DctLst[1]);
        EXPECT_EQ(scanned[3], DctLst[3]);
        EXPECT_EQ(scanned[7], DctLst[9]);
        EXPECT_EQ(scanned[8], nullptr);
        EXPECT_EQ(scanned[99], DctLst[55]);
        DuctEndsIndex index;
        EXPECT_EQ(firsts(), scanned);
        // Junction 0 ends five ducts: the first three leave it, one at a time.
        for (int32_t n : {1, 2, 3}) {
            if (DctLst[n]->from == junctions[0]) DctLst[n]->from = nullptr;
            if (DctLst[n]->to == junctions[0]) DctLst[n]->to = nullptr;
            EXPECT_EQ(duct_first_at(junctions[0]), DctLst[n == 3 ? 4 : n + 1]) << "after duct " << n;
        }
    }
}

TEST_F(DuctTest, DanglingEndAndAnEndAgainstAnotherRunHaveNoJunction) {
    // Segment 1 along row 12, between terminals (12, 4) and (12, 10). Segment 2 runs down
    // column 7 from a terminal at (5, 7) and stops against row 12 without joining it.
    hrun(12, 5, 9);
    ASSERT_EQ(junction(12, 4, CELL_TERMINAL), 1);
    ASSERT_EQ(junction(12, 10, CELL_TERMINAL), 2);
    ASSERT_EQ(segment(12, 6), 1);
    vrun(7, 6, 11);
    ASSERT_EQ(junction(5, 7, CELL_TERMINAL), 3);
    ASSERT_EQ(segment(8, 7), 2);
    DuctSegment* d = DctLst[2];
    EXPECT_EQ(d->to, JctLst[3]);
    EXPECT_EQ(d->from, nullptr);  // the run's end cell holds segment 1, not a junction
    EXPECT_EQ(object_layer[12][7], 1);

    // Undefining segment 2 frees its terminal but neither touches segment 1's run nor the
    // junction that happens to carry segment 1's number.
    message_box_script({ANSWER_YES});
    at(8, 7);
    ASSERT_EQ(duct_undefine_at_cursor(1), 1);
    EXPECT_EQ(JctLst[3], nullptr);
    EXPECT_NE(JctLst[1], nullptr);
    for (int32_t c = 5; c <= 9; c++) EXPECT_EQ(object_layer[12][c], 1) << c;
    EXPECT_EQ(DctLst[1]->from, JctLst[1]);

    // A run with an open end.
    vrun(30, 21, 24);
    ASSERT_EQ(junction(20, 30, CELL_TERMINAL), 4);
    ASSERT_EQ(segment(22, 30), 3);
    EXPECT_EQ(DctLst[3]->to, JctLst[4]);
    EXPECT_EQ(DctLst[3]->from, nullptr);
}

TEST_F(DuctTest, RefusalsAtTheCursorOnlyBeepAndChangeNothing) {
    FatalGuard guard;
    Attended attended;
    static int beeps = 0;
    beeps = 0;
    message_beep_set_platform([] { beeps++; });
    column_system();
    // A run piece that already has a number, a cell that is no run, a key cell without a
    // record, an edit of a number never given.
    EXPECT_EQ(segment(8, 5), 0);
    EXPECT_EQ(segment(20, 20), 0);
    duct_layer[30][30] = CELL_SEGMENT_UP;
    at(30, 30);
    EXPECT_EQ(duct_undefine_at_cursor(0), 0);
    EXPECT_EQ(duct_edit(nullptr, 0), 0);
    EXPECT_EQ(beeps, 4);
    EXPECT_EQ(duct_count, 1);
    at(7, 5);
    EXPECT_EQ(duct_edit(nullptr, 9), 0);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(duct_count, 1);
    EXPECT_EQ(model_list_at(duct_list, 9), nullptr);
}

TEST_F(DuctTest, CancelledSheetStoresNothing) {
    vrun(5, 6, 9);
    duct_sheet_hook = duct_sheet_cancel;
    EXPECT_EQ(segment(7, 5), 0);
    EXPECT_EQ(duct_count, 0);
    EXPECT_EQ(object_layer[7][5], 0);
    EXPECT_EQ(duct_layer[7][5], CELL_DUCT_V);
}

// "Delete Filter" frees the filter at once; a segment or terminal sheet then cancelled must
// not leave the stored record on the released filter, which the next new filter would reuse.
TEST_F(DuctTest, CancelAfterDeleteFilterLeavesNoReleasedFilter) {
    column_system();
    FilterElement fe{};
    Filter f{};
    f.element = &fe;
    DctLst[1]->filter = filter_add(&f);
    JctLst[1]->filter = filter_add(&f);
    duct_sheet_hook = [](void*, DuctSegment* d, int) {
        filter_free(d->filter->number);
        d->filter = nullptr;
        return false;
    };
    at(7, 5);
    EXPECT_EQ(duct_edit(nullptr, 1), 0);
    EXPECT_EQ(DctLst[1]->filter, nullptr);
    junction_sheet_hook = [](void*, Junction* j, DuctSegment*) {
        filter_free(j->filter->number);
        j->filter = nullptr;
        return 0;
    };
    at(5, 5);
    EXPECT_EQ(junction_edit_at_cursor(nullptr), 0);
    EXPECT_EQ(JctLst[1]->filter, nullptr);
    Filter* fresh = filter_add(&f);
    EXPECT_NE(DctLst[1]->filter, fresh);
    EXPECT_NE(JctLst[1]->filter, fresh);
}

// Colour of the run cells when the question is asked.
std::vector<uint8_t> colours_when_asked;
int answer_no_and_look(const char*, const char*, unsigned) {
    colours_when_asked.clear();
    for (int32_t r = 5; r <= 10; r++) colours_when_asked.push_back(color_layer[r][5]);
    return ANSWER_NO;
}

TEST_F(DuctTest, UndefineAnsweredNoMarksTheRunAndThenKeepsEverything) {
    column_system();
    {
        Attended attended;
        message_box_set_platform(answer_no_and_look);
        at(7, 5);
        EXPECT_EQ(duct_undefine_at_cursor(1), 0);
    }
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "Undefine this duct segment?");
    EXPECT_EQ(message_box_history()[0].caption, "VOZORAR2");
    EXPECT_EQ(message_box_history()[0].style, BOX_YESNO | BOX_ICONQUESTION);
    // Every cell of the run and both end cells were marked; the key cell itself was not.
    const std::vector<uint8_t> marked = {5, 5, 39, 5, 5, 5};
    EXPECT_EQ(colours_when_asked, marked);
    for (int32_t r = 4; r <= 11; r++) EXPECT_EQ(color_layer[r][5], color_background) << r;
    EXPECT_NE(DctLst[1], nullptr);
    EXPECT_NE(JctLst[1], nullptr);
    EXPECT_NE(JctLst[2], nullptr);
    for (int32_t r = 6; r <= 9; r++) EXPECT_EQ(object_layer[r][5], 1);
    EXPECT_EQ(duct_layer[7][5], CELL_SEGMENT_UP);
}

TEST_F(DuctTest, UndefineAnsweredYesFreesTheSegmentAndItsEndJunctions) {
    struct Case {
        bool column;
    };
    for (auto c : {Case{true}, Case{false}}) {
        ducts_reset();
        junctions_reset();
        sheets_answer_ok();
        duct_sheet_hook = duct_sheet_with_element;
        sketch_layers_clear(0);
        if (c.column) {
            column_system();
            at(7, 5);
        } else {
            hrun(5, 6, 9);
            ASSERT_EQ(junction(5, 5, CELL_TERMINAL), 1);
            ASSERT_EQ(junction(5, 10, CELL_TERMINAL), 2);
            ASSERT_EQ(segment(5, 7), 1);
            at(5, 7);
        }
        model_flags_reset();
        message_box_script({ANSWER_YES});
        ASSERT_EQ(duct_undefine_at_cursor(1), 1);
        EXPECT_EQ(DctLst[1], nullptr);
        EXPECT_EQ(JctLst[1], nullptr);
        EXPECT_EQ(JctLst[2], nullptr);
        if (c.column) {
            EXPECT_EQ(duct_layer[7][5], CELL_DUCT_V);
            for (int32_t r = 5; r <= 10; r++) EXPECT_EQ(object_layer[r][5], 0) << r;
            EXPECT_EQ(duct_layer[5][5], CELL_TERMINAL);  // icons stay, records go
        } else {
            EXPECT_EQ(duct_layer[5][7], CELL_DUCT_H);
            for (int32_t k = 5; k <= 10; k++) EXPECT_EQ(object_layer[5][k], 0) << k;
        }
        for (int32_t k = 0; k < grid_cols; k++) EXPECT_EQ(color_layer[5][k], color_background);
        EXPECT_EQ(data_changed, 1);
        EXPECT_EQ(project_modified, 1);
    }
}

TEST_F(DuctTest, UndefineKeepsAnEndJunctionThatAnotherDefinedSegmentUses) {
    // Terminal (10, 2) - segment A - junction (10, 8) - segment B - terminal (10, 14).
    // Linked: B points at the junction. Drawn only: B was defined before the junction,
    // so only its numbered run touches it.
    for (bool b_linked : {true, false}) {
        ducts_reset();
        junctions_reset();
        sheets_answer_ok();
        duct_sheet_hook = duct_sheet_with_element;
        sketch_layers_clear(0);
        hrun(10, 3, 7);
        hrun(10, 9, 13);
        ASSERT_EQ(junction(10, 2, CELL_TERMINAL), 1);
        ASSERT_EQ(junction(10, 14, CELL_TERMINAL), 2);
        int32_t mid = 0, b = 0;
        if (b_linked) {
            mid = junction(10, 8, CELL_JUNCTION);
            b = segment(10, 11);
        } else {
            duct_layer[10][8] = CELL_JUNCTION;
            b = segment(10, 11);
            mid = junction(10, 8, CELL_JUNCTION);
        }
        int32_t a = segment(10, 5);
        ASSERT_GT(a, 0);
        ASSERT_GT(mid, 0);
        EXPECT_EQ(DctLst[a]->to, JctLst[mid]);
        EXPECT_EQ(DctLst[b]->from, b_linked ? JctLst[mid] : nullptr);

        message_box_script({ANSWER_YES});
        at(10, 5);
        ASSERT_EQ(duct_undefine_at_cursor(1), 1);
        EXPECT_EQ(JctLst[1], nullptr);        // the terminal only A used
        ASSERT_NE(JctLst[mid], nullptr);      // still B's end
        EXPECT_EQ(object_layer[10][8], mid);  // and still numbered in its cell
        EXPECT_NE(DctLst[b], nullptr);
        EXPECT_EQ(DctLst[b]->from, b_linked ? JctLst[mid] : nullptr);
        for (int32_t k = 3; k <= 7; k++) EXPECT_EQ(object_layer[10][k], 0) << k;
        for (int32_t k = 9; k <= 13; k++) EXPECT_EQ(object_layer[10][k], b) << k;

        // Undefining B now frees the junction: nothing else uses it.
        message_box_script({ANSWER_YES});
        at(10, 11);
        ASSERT_EQ(duct_undefine_at_cursor(1), 1);
        EXPECT_EQ(JctLst[mid], nullptr);
        EXPECT_EQ(JctLst[2], nullptr);
        EXPECT_EQ(object_layer[10][8], 0);
    }
}

TEST_F(DuctTest, FreedJunctionsLeaveNoSegmentPointingAtThem) {
    // Terminal (10, 2) - A - junction (10, 8) - B - terminal (10, 14); the junction is
    // undefined while only A's run is numbered next to it (B's run is drawn only).
    hrun(10, 3, 7);
    hrun(10, 9, 13);
    ASSERT_EQ(junction(10, 2, CELL_TERMINAL), 1);
    ASSERT_EQ(junction(10, 8, CELL_JUNCTION), 2);
    ASSERT_EQ(segment(10, 5), 1);
    Junction* freed = JctLst[2];
    ASSERT_EQ(DctLst[1]->to, freed);
    message_box_script({ANSWER_YES});
    at(10, 8);
    ASSERT_EQ(junction_undefine_at_cursor(1), 1);
    EXPECT_EQ(DctLst[1]->to, nullptr);
    // The freed record is reused by the next junction; the segment must not reach it.
    ASSERT_EQ(junction(10, 14, CELL_TERMINAL), 3);
    EXPECT_EQ(JctLst[3], freed);
    EXPECT_EQ(DctLst[1]->to, nullptr);
    EXPECT_EQ(DctLst[1]->from, JctLst[1]);
}

TEST_F(DuctTest, LinkOfAVerticalSegmentTakesItsEndsFromBothLevels) {
    Level* lower = level_current;
    duct_layer[10][10] = CELL_JUNCTION_UP;
    hrun(10, 11, 12);
    hrun(10, 8, 9);
    at(10, 10);
    ASSERT_EQ(junction_new_at_cursor(nullptr), 1);
    level_insert(lower, 3.0f);
    EXPECT_EQ(sublevel_duct_layer[10][10], CELL_JUNCTION_UP);
    EXPECT_EQ(sublevel_object_layer[10][10], 1);
    duct_layer[10][10] = CELL_JUNCTION_DOWN;
    hrun(10, 11, 12);
    at(10, 10);
    ASSERT_EQ(junction_new_at_cursor(nullptr), 2);
    DuctSegment v;
    duct_init(&v, 0);
    v.element = &element;
    int32_t n = duct_add(&v);
    for (uint8_t o : {ORIENT_RISE, ORIENT_SINK}) {
        DctLst[n]->orientation = o;
        duct_link_junctions(n, 10, 10);
        EXPECT_EQ(DctLst[n]->from, JctLst[o == ORIENT_RISE ? 1 : 2]);
        EXPECT_EQ(DctLst[n]->to, JctLst[o == ORIENT_RISE ? 2 : 1]);
        EXPECT_EQ(duct_layer[10][10], CELL_JUNCTION_DOWN);
    }
}

TEST_F(DuctTest, SystemDeletionClimbsThroughJunctionsAndReturnsToTheStartLevel) {
    // Level 1: a room with its zone, terminal (10, 5) - run - junction 159 at (10, 10) - run -
    // terminal (10, 15). Level 2: junction 160 at (10, 10) - run down column 10 - terminal (15, 10).
    Level* first = level_current;
    room(20, 20, 26, 28);
    int32_t zone = make_zone(22, 22);
    ASSERT_EQ(zone, 1);
    hrun(10, 6, 9);
    hrun(10, 11, 14);
    ASSERT_EQ(junction(10, 5, CELL_TERMINAL), 1);
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION_UP), 2);
    ASSERT_EQ(junction(10, 15, CELL_TERMINAL), 3);
    ASSERT_EQ(segment(10, 7), 1);
    ASSERT_EQ(segment(10, 12), 2);
    level_insert(first, 3.0f);
    Level* second = level_current;
    vrun(10, 11, 14);
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION_DOWN), 4);
    ASSERT_EQ(junction(15, 10, CELL_TERMINAL), 5);
    ASSERT_EQ(segment(12, 10), 3);
    level_set_current(first);
    ASSERT_EQ(duct_icons(second), 4);  // junction, first run piece, key, terminal

    at(10, 12);
    duct_system_delete_at_cursor();
    EXPECT_EQ(level_current, first);
    EXPECT_EQ(level_below, nullptr);
    EXPECT_EQ(duct_cells(), 0);
    EXPECT_EQ(duct_icons(first), 0);
    EXPECT_EQ(duct_icons(second), 0);
    for (int32_t i = 1; i <= 3; i++) EXPECT_EQ(model_list_at(duct_list, i), nullptr) << i;
    for (int32_t i = 1; i <= 5; i++) EXPECT_EQ(model_list_at(junction_list, i), nullptr) << i;
    // The starting level is loaded in full again: walls and zone intact.
    EXPECT_EQ(wall_layer[20][20], CELL_WALL_RD);
    EXPECT_EQ(wall_layer[20][24], CELL_WALL_H);
    EXPECT_EQ(zone_layer[23][25], zone);
    EXPECT_NE(ZnLst[zone], nullptr);
}

TEST_F(DuctTest, SystemDeletionStopsAtMissingLevelsAndTerminalsLinkingDown) {
    // A junction 159 on the only (highest) level: nothing is queued, all of it is deleted.
    hrun(10, 6, 9);
    hrun(10, 11, 14);
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION_UP), 1);
    ASSERT_EQ(segment(10, 7), 1);
    SketchPoint start = {nullptr, level_current, 10, 10};
    DuctPointLists lists = duct_system_delete_from(&start);
    EXPECT_EQ(lists.above, nullptr);
    EXPECT_EQ(lists.below, nullptr);
    EXPECT_EQ(duct_cells(), 0);
    EXPECT_EQ(JctLst[1], nullptr);
    EXPECT_EQ(DctLst[1], nullptr);

    // Two parallel runs in neighbouring rows go together; a run further away stays.
    hrun(20, 5, 15);
    hrun(21, 8, 12);
    duct_layer[20][5] = duct_layer[21][8] = CELL_DUCT_H_KEY;
    duct_layer[30][5] = CELL_DUCT_H_KEY;
    hrun(30, 6, 14);
    duct_layer[30][15] = CELL_TERMINAL;
    at(20, 5);
    duct_system_delete_at_cursor();
    EXPECT_EQ(duct_cells(), 11);
    EXPECT_EQ(duct_layer[21][10], 0);
    EXPECT_EQ(duct_layer[30][10], CELL_DUCT_H);

    // A terminal 164 over a junction 159 of the level below: only the upper level goes.
    sketch_layers_clear(0);
    Level* lower = level_current;
    hrun(10, 6, 9);
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION_UP), 2);
    ASSERT_EQ(junction(10, 5, CELL_TERMINAL), 3);
    ASSERT_EQ(segment(10, 7), 2);
    level_insert(lower, 3.0f);
    Level* upper = level_current;
    hrun(10, 11, 14);
    duct_layer[10][10] = CELL_TERMINAL_DOWN;
    DuctSegment v;
    duct_init(&v, 0);
    v.element = &element;
    int32_t vn = duct_add(&v);
    Junction t;
    at(10, 10);
    junction_init(&t);
    t.icon = CELL_TERMINAL_DOWN;
    t.type = JUNCTION_TYPE_TERMINAL;
    t.dct = DctLst[vn];
    object_layer[10][10] = junction_add(&t);
    at(10, 12);
    duct_system_delete_at_cursor();
    EXPECT_EQ(level_current, upper);
    EXPECT_EQ(duct_cells(), 0);
    EXPECT_EQ(DctLst[vn], nullptr);  // the terminal's downward segment went with it
    EXPECT_NE(JctLst[2], nullptr);
    EXPECT_NE(JctLst[3], nullptr);
    EXPECT_NE(DctLst[2], nullptr);
    EXPECT_EQ(sublevel_duct_layer[10][10], CELL_JUNCTION_UP);
    EXPECT_EQ(duct_icons(lower), 4);
}

TEST_F(DuctTest, SystemDeletionKeepsThePhantomZonesOfTheLevelsItVisits) {
    // Level 1: a room with zone 1 and a junction 159; level 2: a phantom of zone 1 and a
    // junction 160 above it. The deletion starts on level 1 and climbs to level 2, which is
    // loaded without the level below it.
    Level* first = level_current;
    room(20, 20, 26, 28);
    ASSERT_EQ(make_zone(22, 22), 1);
    hrun(10, 6, 9);
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION_UP), 1);
    level_insert(first, 3.0f);
    Level* second = level_current;
    icon_layer[22][22] = CELL_PHANTOM_ZONE;
    object_layer[22][22] = 1;
    zone_layer[22][22] = 1;
    hrun(10, 11, 13);
    ASSERT_EQ(junction(10, 10, CELL_JUNCTION_DOWN), 2);
    level_set_current(first);
    at(10, 10);
    duct_system_delete_at_cursor();
    EXPECT_EQ(duct_icons(second), 0);
    int32_t phantom = 0;
    for (LevelIcon* ic = second->icons; ic; ic = ic->next)
        if (ic->code == CELL_PHANTOM_ZONE) phantom = ic->number;
    EXPECT_EQ(phantom, 1);
}

TEST_F(DuctTest, LevelDeletionAndPasteUseTheDuctAndJunctionEntries) {
    // Level 1: terminal - segment - terminal, the segment with a filter.
    Level* first = level_current;
    hrun(10, 6, 9);
    ASSERT_EQ(junction(10, 5, CELL_TERMINAL), 1);
    ASSERT_EQ(junction(10, 10, CELL_TERMINAL), 2);
    ASSERT_EQ(segment(10, 7), 1);
    Filter f{};
    DctLst[1]->filter = filter_add(&f);
    ASSERT_NE(DctLst[1]->filter, nullptr);
    level_copy_source = first;
    ASSERT_EQ(level_command(LEVEL_CMD_PASTE_ABOVE), 1);
    ASSERT_EQ(level_count, 2);
    Level* pasted = level_current;
    EXPECT_NE(pasted, first);
    ASSERT_EQ(duct_count, 2);
    ASSERT_EQ(junction_count, 4);
    EXPECT_EQ(object_layer[10][5], 3);
    EXPECT_EQ(object_layer[10][10], 4);
    EXPECT_EQ(object_layer[10][7], 2);
    EXPECT_EQ(object_layer[10][8], 2);  // carried along the pasted run
    EXPECT_EQ(JctLst[3]->level, pasted);
    ASSERT_NE(DctLst[2]->filter, nullptr);
    EXPECT_NE(DctLst[2]->filter, DctLst[1]->filter);

    // Deleting the pasted level frees its records only.
    message_box_script({ANSWER_YES});
    ASSERT_EQ(level_delete_current(), 1);
    EXPECT_EQ(DctLst[2], nullptr);
    EXPECT_EQ(JctLst[3], nullptr);
    EXPECT_EQ(JctLst[4], nullptr);
    EXPECT_NE(DctLst[1], nullptr);
    EXPECT_NE(JctLst[1], nullptr);
}

}  // namespace
