// The icon clipboard: copies pasted as new records, cuts moved, the kinds that can only be cut
// or only be copied, the clipboard emptied when its record is freed or the project goes, a cut
// pasted on its own cell called off, and pasted occupants with arrays of their own.
#include <gtest/gtest.h>

#include <string>

#include "shell/AppState.h"
#include "shell/MenuRules.h"
#include "model/Contssw.h"
#include "model/ModelWorld.h"
#include "project/Prjinout.h"
#include "zaroredaz/ui/Clipboard.h"

namespace {

int beeps = 0;
void beep_count() { ++beeps; }

struct Clip : ModelWorld {
    void SetUp() override {
        ModelWorld::SetUp();
        annotations_reset();
        exposures_reset();
        css_reset();
        ducts_reset();
        clip_clear();
        app_state_reset();
        model_clip_release_hook = clip_release;
        message_beep_set_platform(beep_count);
        beeps = 0;
        // Beeps are heard while boxes are attended; every box of these tests is scripted.
        message_box_set_unattended(false);
    }
    void TearDown() override {
        message_box_set_unattended(true);
        message_beep_set_platform(nullptr);
        clip_clear();
        annotations_reset();
        exposures_reset();
        css_reset();
        ducts_reset();
        ModelWorld::TearDown();
    }
    static int32_t note_at(int32_t row, int32_t col, const char* text) {
        Annotation note{};
        std::snprintf(note.text, sizeof note.text, "%s", text);
        const int32_t n = annotation_add(&note);
        icon_layer[row][col] = CELL_ANNOTATION;
        object_layer[row][col] = n;
        return n;
    }
    static int32_t source_at(int32_t row, int32_t col) {
        Css s{};
        s.mult = 1.0f;
        const int32_t n = css_add(&s);
        icon_layer[row][col] = CELL_SOURCE;
        object_layer[row][col] = n;
        return n;
    }
    // A path on the straight wall cell, between the two rooms or at the outside.
    static int32_t path_at(int32_t row, int32_t col) {
        icon_layer[row][col] = CELL_PATH_SMALL;
        at(row, col);
        return path_new_at_cursor(nullptr);
    }
};

TEST_F(Clip, ACopiedPathPastesAsNewPathsReadAtPasteTime) {
    two_rooms();
    const int32_t a = make_zone(7, 7), b = make_zone(7, 12);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const int32_t p = path_at(7, 10);  // the shared wall
    ASSERT_GT(p, 0);
    at(7, 10);
    EXPECT_EQ(clip_command_copy(), 1);
    PthLst[p]->mult = 3.0f;  // changed after the copy: the paste reads it now
    project_modified = 0;
    at(8, 10);
    EXPECT_EQ(clip_command_paste(nullptr), 1);
    at(9, 10);
    EXPECT_EQ(clip_command_paste(nullptr), 1);
    const int32_t n1 = object_layer[8][10], n2 = object_layer[9][10];
    EXPECT_NE(n1, p);
    EXPECT_NE(n2, p);
    EXPECT_NE(n1, n2);
    EXPECT_EQ(PthLst[n1]->mult, 3.0f);
    EXPECT_EQ(icon_layer[9][10], PthLst[n2]->icon);
    EXPECT_EQ(clip_kind, CLIP_PATH);
    EXPECT_EQ(project_modified, 1);
    // between two zones, not at the ambient: no wind data
    EXPECT_EQ(PthLst[n1]->wPmod, 0.0f);
    // a path cannot go on a cell inside a room
    at(8, 8);
    EXPECT_EQ(clip_command_paste(nullptr), 0);
    EXPECT_EQ(icon_layer[8][8], 0);

    // deleting the copied path empties the clipboard
    at(7, 10);
    EXPECT_EQ(path_delete_at_cursor(0), 1);
    EXPECT_EQ(clip_kind, CLIP_EMPTY);
    EXPECT_EQ(clip_view(), nullptr);
}

// Before, a path could be pasted on a wall cell that a duct crosses; the saved file then put
// the path on the wrong level.
TEST_F(Clip, APathIsNotPastedOnADuct) {
    two_rooms();
    ASSERT_GT(make_zone(7, 7), 0);
    ASSERT_GT(make_zone(7, 12), 0);
    ASSERT_GT(path_at(7, 10), 0);
    at(7, 10);
    ASSERT_EQ(clip_command_copy(), 1);
    duct_layer[8][10] = CELL_DUCT_H;
    at(8, 10);
    EXPECT_EQ(clip_command_paste(nullptr), 0);
    EXPECT_EQ(icon_layer[8][10], 0);
    at(9, 10);
    EXPECT_EQ(clip_command_paste(nullptr), 1);
}

TEST_F(Clip, ACutSourceMovesWithinItsZone) {
    two_rooms();
    ASSERT_GT(make_zone(7, 7), 0);
    const int32_t s = source_at(8, 8);
    at(8, 8);
    EXPECT_EQ(clip_command_cut(), 1);
    EXPECT_EQ(clip_is_cut, 1);
    // not into the other zone
    at(8, 13);
    EXPECT_EQ(clip_command_paste(nullptr), 0);
    at(9, 6);
    EXPECT_EQ(clip_command_paste(nullptr), 1);
    EXPECT_EQ(object_layer[9][6], s);
    EXPECT_EQ(icon_layer[9][6], CELL_SOURCE);
    EXPECT_EQ(icon_layer[8][8], 0);
    EXPECT_EQ(object_layer[8][8], 0);
    EXPECT_EQ(clip_kind, CLIP_EMPTY);
    EXPECT_EQ(clip_is_cut, 0);
}

// Before, the paste emptied the origin after putting the object there: it vanished.
TEST_F(Clip, ACutPastedOnItsOwnCellIsCalledOff) {
    two_rooms();
    ASSERT_GT(make_zone(7, 7), 0);
    struct Case {
        const char* what;
        int32_t (*place)(int32_t, int32_t);
        CellCode icon;
    } cases[] = {
        {"source", [](int32_t r, int32_t c) { return source_at(r, c); }, CELL_SOURCE},
        {"note", [](int32_t r, int32_t c) { return note_at(r, c, "x"); }, CELL_ANNOTATION},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int32_t n = k.place(8, 8);
        at(8, 8);
        ASSERT_EQ(clip_command_cut(), 1);
        EXPECT_EQ(clip_command_paste(nullptr), 0);
        EXPECT_EQ(icon_layer[8][8], k.icon);
        EXPECT_EQ(object_layer[8][8], n);
        EXPECT_EQ(clip_is_cut, 0);
        EXPECT_EQ(clip_kind, CLIP_EMPTY);
        icon_layer[8][8] = 0;
        object_layer[8][8] = 0;
    }
}

TEST_F(Clip, ZonesAndSystemsAreOnlyCutJunctionsOnlyCopied) {
    two_rooms();
    ASSERT_GT(make_zone(7, 7), 0);
    at(7, 7);
    EXPECT_EQ(clip_command_copy(), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(clip_command_cut(), 1);
    EXPECT_EQ(clip_kind, CLIP_ZONE);
    // the zone icon moves inside its own zone only
    at(7, 13);
    EXPECT_EQ(clip_command_paste(nullptr), 0);
    at(9, 9);
    EXPECT_EQ(clip_command_paste(nullptr), 1);
    EXPECT_EQ(icon_layer[9][9], CELL_ZONE);
    EXPECT_EQ(icon_layer[7][7], 0);
    EXPECT_EQ(zone_layer[8][8], zone_layer[9][9]);
    // a cut icon deleted before its paste leaves nothing to paste
    at(9, 9);
    ASSERT_EQ(clip_command_cut(), 1);
    icon_layer[9][9] = 0;
    at(8, 8);
    EXPECT_EQ(clip_command_paste(nullptr), 0);
    EXPECT_EQ(icon_layer[8][8], 0);
    EXPECT_EQ(clip_kind, CLIP_EMPTY);
    icon_layer[9][9] = CELL_ZONE;
    // a junction can be copied, not cut
    duct_layer[20][20] = CELL_JUNCTION;
    object_layer[20][20] = 4;
    at(20, 20);
    EXPECT_EQ(clip_command_cut(), 0);
    EXPECT_EQ(clip_command_copy(), 1);
    EXPECT_EQ(clip_kind, CLIP_JUNCTION);
    // nothing on an empty cell
    at(30, 30);
    beeps = 0;
    EXPECT_EQ(clip_command_copy(), 0);
    EXPECT_EQ(clip_command_cut(), 0);
    EXPECT_EQ(beeps, 2);
}

TEST_F(Clip, ResultsModeCopiesOnlyOccupants) {
    note_at(5, 5, "n");
    view_mode = VIEW_RESULTS;
    at(5, 5);
    EXPECT_EQ(clip_command_copy(), 0);
    EXPECT_EQ(clip_command_cut(), 0);
    EXPECT_EQ(beeps, 2);
    view_mode = VIEW_NORMAL;
    EXPECT_EQ(clip_command_copy(), 1);
}

// Before, the pasted occupant pointed at the generation list and the species arrays of the
// copied one: an edit of either changed both.
TEST_F(Clip, APastedOccupantHasItsOwnListAndArrays) {
    ctm_count = 2;
    OccupantExposure e;
    exposure_init(&e);
    auto* g = static_cast<OccupantGeneration*>(project_record_alloc(sizeof(OccupantGeneration), "ocg"));
    g->rate = 1e-6f;
    e.generation = g;
    e.expos[1] = 0.5f;
    const int32_t n = exposure_add(&e);
    icon_layer[5][5] = CELL_OCCUPANT;
    object_layer[5][5] = n;
    at(5, 5);
    ASSERT_EQ(clip_command_copy(), 1);
    at(6, 6);
    ASSERT_EQ(clip_command_paste(nullptr), 1);
    const int32_t m = object_layer[6][6];
    ASSERT_GT(m, 0);
    ASSERT_NE(m, n);
    OccupantExposure* a = PxLst[n];
    OccupantExposure* b = PxLst[m];
    ASSERT_NE(b->generation, nullptr);
    EXPECT_NE(b->generation, a->generation);
    EXPECT_EQ(b->generation->rate, 1e-6f);
    EXPECT_NE(b->expos, a->expos);
    EXPECT_NE(b->pdose, a->pdose);
    EXPECT_EQ(b->expos[1], 0.5f);
    b->generation->rate = 2e-6f;
    b->expos[1] = 0.25f;
    EXPECT_EQ(a->generation->rate, 1e-6f);
    EXPECT_EQ(a->expos[1], 0.5f);
}

// Before, a paste after New or Open used the numbers and snapshots of the closed project.
TEST_F(Clip, TheClipboardGoesWithTheProject) {
    note_at(5, 5, "old");
    at(5, 5);
    ASSERT_EQ(clip_command_copy(), 1);
    ASSERT_NE(clip_view(), nullptr);
    project_new_model();
    EXPECT_EQ(clip_kind, CLIP_EMPTY);
    EXPECT_EQ(clip_view(), nullptr);
    at(6, 6);
    EXPECT_EQ(clip_command_paste(nullptr), 0);
}

// Before, a refused Cut on another level still moved the level of the waiting cut there, and
// its paste emptied the cell of the origin's position on that level.
TEST_F(Clip, ARefusedCutKeepsTheLevelOfTheWaitingCut) {
    Level* lower = level_current;
    note_at(5, 5, "a");
    at(5, 5);
    ASSERT_EQ(clip_command_cut(), 1);
    level_insert(lower, 3.0f);
    at(9, 9);
    EXPECT_EQ(clip_command_cut(), 0);  // an empty cell
    EXPECT_EQ(clip_cut_level, lower);
    ClipboardView* view = clip_view();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(paste_allowed(view));
}

TEST_F(Clip, ACopiedSegmentTakesTheRunsDirection) {
    // a vertical undefined run at column 10
    for (int32_t r = 5; r <= 9; r++) duct_layer[r][10] = CELL_DUCT_V;
    DuctSegment d{};
    d.orientation = 5;
    d.len = 2.0f;
    const int32_t n = duct_add(&d);
    duct_layer[20][20] = CELL_SEGMENT_LEFT;
    object_layer[20][20] = n;
    at(20, 20);
    ASSERT_EQ(clip_command_copy(), 1);
    at(7, 10);
    ASSERT_EQ(clip_command_paste(nullptr), 1);
    const int32_t m = object_layer[7][10];
    ASSERT_GT(m, 0);
    EXPECT_NE(m, n);
    EXPECT_EQ(duct_layer[7][10], CELL_SEGMENT_DOWN);
    EXPECT_EQ(DctLst[m]->orientation, 4);
    EXPECT_EQ(DctLst[m]->len, 2.0f);
    // a run that has its segment now takes no second one
    at(8, 10);
    EXPECT_EQ(clip_command_paste(nullptr), 0);
}

// A cut segment icon moves along its own run, past an elbow; the segment takes the direction
// of the code that fits the new cell, the origin becomes a plain run.
TEST_F(Clip, ACutSegmentIconMovesAlongItsRun) {
    DuctSegment d{};
    d.orientation = 2;
    const int32_t n = duct_add(&d);
    // a run right along row 6 from column 4, an elbow down at column 10, down to row 12
    for (int32_t c = 4; c < 10; c++) duct_layer[6][c] = CELL_DUCT_H, object_layer[6][c] = n;
    duct_layer[6][10] = CELL_DUCT_DL;
    object_layer[6][10] = n;
    for (int32_t r = 7; r <= 12; r++) duct_layer[r][10] = CELL_DUCT_V, object_layer[r][10] = n;
    duct_layer[6][6] = CELL_SEGMENT_RIGHT;
    at(6, 6);
    ASSERT_EQ(clip_command_cut(), 1);
    EXPECT_EQ(clip_kind, CLIP_DUCT);
    // another run is not reached
    duct_layer[20][20] = CELL_DUCT_H;
    at(20, 20);
    EXPECT_EQ(clip_command_paste(nullptr), 0);
    at(9, 10);
    ASSERT_EQ(clip_command_paste(nullptr), 1);
    EXPECT_EQ(duct_layer[6][6], CELL_DUCT_H);
    EXPECT_EQ(duct_layer[9][10], CELL_SEGMENT_DOWN);
    EXPECT_EQ(DctLst[n]->orientation, 4);
    EXPECT_EQ(clip_kind, CLIP_EMPTY);
}

}  // namespace
