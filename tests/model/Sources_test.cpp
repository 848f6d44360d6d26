// Placed sources/sinks, occupant exposures and annotations at the cursor: defaults, numbers
// in the cell, questions, the clipboard, use counts of the occupancy schedules, and their
// part in deleting and pasting a level.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "SystemsWorld.h"

namespace {

std::vector<std::pair<int32_t, int32_t>> clip_calls;
void record_clip(int32_t kind, int32_t number) { clip_calls.push_back({kind, number}); }

bool sheet_ok = true;
int sheet_pages = 0;
float sheet_mult = -1;
bool css_sheet_test(void*, Css* css, int pages) {
    sheet_pages = pages;
    if (sheet_mult >= 0) css->mult = sheet_mult;
    return sheet_ok;
}

OccupancySchedule* sheet_days[12];
int32_t sheet_move_cursor_to = -1;
bool exposure_sheet_test(void*, OccupantExposure* p) {
    for (int d = 0; d < 12; d++)
        if (sheet_days[d]) p->occupancy[d] = sheet_days[d];
    if (sheet_move_cursor_to >= 0) cursor_row = cursor_col = sheet_move_cursor_to;
    return sheet_ok;
}

std::string note_text;
std::string note_caption;
bool note_sheet_test(void*, Annotation* note, const char* caption) {
    note_caption = caption;
    if (!note_text.empty()) std::strncpy(note->text, note_text.c_str(), sizeof note->text - 1);
    if (sheet_ok) project_modified = 1;
    return sheet_ok;
}

struct PlacedTest : SystemsWorld {
    void SetUp() override {
        SystemsWorld::SetUp();
        clip_calls.clear();
        sheet_ok = true;
        sheet_pages = 0;
        sheet_mult = -1;
        for (auto& d : sheet_days) d = nullptr;
        sheet_move_cursor_to = -1;
        note_text.clear();
        note_caption.clear();
        css_sheet_hook = css_sheet_test;
        exposure_sheet_hook = exposure_sheet_test;
        annotation_dialog_hook = note_sheet_test;
        model_clip_release_hook = record_clip;
        message_box_set_unattended(true);
    }
    void TearDown() override {
        message_box_set_unattended(false);
        SystemsWorld::TearDown();
    }
    static bool clip_released(int32_t kind, int32_t number) {
        for (auto& [k, n] : clip_calls)
            if (k == kind && n == number) return true;
        return false;
    }
};

// ---- placed sources/sinks

TEST_F(PlacedTest, NewSourceStartsEmptyWithMultiplierOneAndMarksItsCell) {
    color_layer[4][4] = 7;
    at(4, 4);
    int32_t n = css_new_at_cursor(nullptr);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(sheet_pages, 2);
    Css* css = CssLst[1];
    EXPECT_EQ(css->mult, 1.0f);
    EXPECT_EQ(css->CC0, 0.0f);
    for (float v : {css->x_min, css->y_min, css->relHt_min, css->x_max, css->y_max, css->relHt_max})
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(css->zone, nullptr);
    EXPECT_EQ(css->element, nullptr);
    EXPECT_EQ(object_layer[4][4], 1);
    EXPECT_EQ(icon_layer[4][4], CELL_SOURCE);
    EXPECT_EQ(color_layer[4][4], (uint8_t)color_background);
    EXPECT_EQ(data_changed, 1);

    sheet_ok = false;
    at(5, 5);
    EXPECT_EQ(css_new_at_cursor(nullptr), 0);
    EXPECT_EQ(css_count, 1);
    EXPECT_EQ(object_layer[5][5], 0);
    EXPECT_EQ(icon_layer[5][5], 0);
}

// A source placed after a level step, far from what the step's load wrote, is stored when
// the level is left and cleared from the layers (the load and store keep only the box of the
// cells they know were written).
TEST_F(PlacedTest, IconsPlacedAfterAStepAreStoredAndClearedByTheNextStep) {
    struct CheckOff {
        CheckOff() { sketch_extent_check = false; }
        ~CheckOff() { sketch_extent_check = true; }
    } check_off;
    Level* bottom = level_current;
    room(5, 5, 10, 10);
    make_zone(7, 7);
    level_command(LEVEL_CMD_INSERT_ABOVE);
    Level* top = level_current;
    level_set_current(bottom);
    at(40, 50);
    ASSERT_EQ(css_new_at_cursor(nullptr), 1);
    level_set_current(top);
    EXPECT_EQ(icon_layer[40][50], 0);
    EXPECT_EQ(object_layer[40][50], 0);
    level_set_current(bottom);
    EXPECT_EQ(icon_layer[40][50], CELL_SOURCE);
    EXPECT_EQ(object_layer[40][50], 1);
    EXPECT_EQ(icon_layer[7][7], CELL_ZONE);
}

TEST_F(PlacedTest, EditingASourceStoresOnlyOnOk) {
    at(4, 4);
    css_new_at_cursor(nullptr);
    sheet_mult = 3.0f;
    sheet_ok = false;
    EXPECT_EQ(css_edit(nullptr, 1), 0);
    EXPECT_EQ(CssLst[1]->mult, 1.0f);
    sheet_ok = true;
    EXPECT_EQ(css_edit(nullptr, 1), 1);
    EXPECT_EQ(CssLst[1]->mult, 3.0f);

    Css out;
    out.mult = -5;
    EXPECT_EQ(css_get(&out, 4), 0);
    EXPECT_EQ(out.mult, -5.0f);
    EXPECT_NE(log.text().find("Could not get css 4"), std::string::npos);
    EXPECT_EQ(css_edit(nullptr, 4), 0);
}

// The three kinds share the delete rules: a question only for an icon with a record, the
// cell cleared, the clipboard emptied when it holds that very record, the project modified.
TEST_F(PlacedTest, DeletingAtTheCursorAsksClearsAndReleasesTheClipboard) {
    struct Kind {
        const char* what;
        int32_t (*make)();
        int (*del)(int);
        const char* question;
        int32_t clip_kind;
        bool (*exists)(int32_t);
        bool colour_reset;
    };
    const Kind kinds[] = {
        {"source/sink", [] { return css_new_at_cursor(nullptr); }, css_delete_at_cursor,
         "Delete this contaminant icon?", CLIP_KIND_CSS, [](int32_t n) { return CssLst[n] != nullptr; },
         true},
        {"occupant", [] { return exposure_new_at_cursor(nullptr); }, exposure_delete_at_cursor,
         "Delete this personal exposure?", CLIP_KIND_EXPOSURE, [](int32_t n) { return PxLst[n] != nullptr; },
         true},
        {"annotation", [] { return (int32_t)annotation_new_at_cursor(nullptr) * annotation_count; },
         annotation_delete_at_cursor, "Delete this annotation?", CLIP_KIND_NOTE,
         [](int32_t n) { return NtLst[n] != nullptr; }, false},
    };
    const CellCode icons[] = {CELL_SOURCE, CELL_OCCUPANT, CELL_ANNOTATION};
    int k = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        CellCode icon = icons[k++];
        message_box_reset();
        message_box_set_unattended(true);
        clip_calls.clear();
        at(10, 10);
        int32_t first = kind.make();
        at(11, 11);
        int32_t second = kind.make();
        ASSERT_GT(second, first);
        icon_layer[11][11] = icon;

        // An icon without a record: cleared, nothing asked.
        icon_layer[12][12] = icon;
        color_layer[12][12] = 9;
        at(12, 12);
        model_flags_reset();
        EXPECT_EQ(kind.del(1), 1);
        EXPECT_EQ(boxes_shown(), 0);
        EXPECT_EQ(icon_layer[12][12], 0);
        EXPECT_EQ(color_layer[12][12], kind.colour_reset ? (uint8_t)color_background : 9);
        EXPECT_EQ(project_modified, 1);

        at(11, 11);
        message_box_script({ANSWER_NO});
        EXPECT_EQ(kind.del(1), 0);
        EXPECT_EQ(last_box(), kind.question);
        EXPECT_EQ(message_box_history().back().caption, "VOZORAR2");
        EXPECT_EQ(message_box_history().back().style, (unsigned)(BOX_YESNO | BOX_ICONQUESTION));
        EXPECT_TRUE(kind.exists(second));
        EXPECT_EQ(object_layer[11][11], second);

        model_flags_reset();
        message_box_script({ANSWER_YES});
        EXPECT_EQ(kind.del(1), 1);
        EXPECT_FALSE(kind.exists(second));
        EXPECT_TRUE(kind.exists(first));
        EXPECT_EQ(object_layer[11][11], 0);
        EXPECT_EQ(icon_layer[11][11], 0);
        EXPECT_EQ(project_modified, 1);
        EXPECT_EQ(data_changed, 1);
        EXPECT_TRUE(clip_released(kind.clip_kind, second));
        EXPECT_FALSE(clip_released(kind.clip_kind, first));

        // Without ask the record goes at once.
        at(10, 10);
        EXPECT_EQ(kind.del(0), 1);
        EXPECT_FALSE(kind.exists(first));
    }
}

// ---- occupant exposures

TEST_F(PlacedTest, NewOccupantTakesItsDefaultsAndTheRememberedCell) {
    species("A", 0, 0.0f);
    species("B", 0, 0.0f);
    ASSERT_EQ(species_sim_set_build(), 0);
    at(6, 6);
    sheet_move_cursor_to = 30;
    int32_t n = exposure_new_at_cursor(nullptr);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(object_layer[6][6], 1);
    EXPECT_EQ(object_layer[30][30], 0);
    OccupantExposure* p = PxLst[1];
    EXPECT_EQ(p->body_weight, 70.0f);
    EXPECT_EQ(p->mult, 1.0f);
    EXPECT_EQ(p->peak_inhalation, 0.0f);
    EXPECT_EQ(p->inhalation_schedule, nullptr);
    EXPECT_EQ(p->unit_inhalation, 4);
    EXPECT_EQ(p->unit_body_weight, 0);
    EXPECT_EQ(p->generation, nullptr);
    EXPECT_EQ(p->generate, 0);
    ASSERT_NE(p->expos, nullptr);
    ASSERT_NE(p->pdose, nullptr);
    EXPECT_EQ(p->expos[1], 0.0f);
    EXPECT_EQ(p->pdose[1], 0.0f);
    EXPECT_EQ(project_modified, 1);

    sheet_ok = false;
    at(7, 7);
    EXPECT_EQ(exposure_new_at_cursor(nullptr), 0);
    EXPECT_EQ(exposure_count, 1);
}

TEST_F(PlacedTest, EditingAnOccupantStoresTheCopyOnlyOnOk) {
    at(6, 6);
    exposure_new_at_cursor(nullptr);
    OccupancySchedule s;
    std::memset(&s, 0, sizeof s);
    occupancy_schedule_list = &s;
    sheet_days[0] = &s;
    sheet_ok = false;
    EXPECT_EQ(exposure_edit(nullptr, 1), 0);
    EXPECT_EQ(PxLst[1]->occupancy[0], nullptr);
    sheet_ok = true;
    EXPECT_EQ(exposure_edit(nullptr, 1), 1);
    EXPECT_EQ(PxLst[1]->occupancy[0], &s);
    EXPECT_EQ(PxLst[1]->number, 1);
    EXPECT_EQ(exposure_edit(nullptr, 2), 0);
    occupancy_schedule_list = nullptr;
}

// The use counts guard the occupancy schedules: they always equal the occupants' references.
TEST_F(PlacedTest, OccupancyUseCountsFollowTheOccupants) {
    OccupancySchedule s1, s2;
    std::memset(&s1, 0, sizeof s1);
    std::memset(&s2, 0, sizeof s2);
    s1.next = &s2;
    occupancy_schedule_list = &s1;
    s2.use_count = 40;  // stale

    for (auto& d : sheet_days) d = &s1;
    at(6, 6);
    exposure_new_at_cursor(nullptr);
    EXPECT_EQ(s1.use_count, 12);
    EXPECT_EQ(s2.use_count, 0);

    for (int d = 0; d < 12; d++) sheet_days[d] = d < 5 ? &s1 : &s2;
    at(7, 7);
    exposure_new_at_cursor(nullptr);
    EXPECT_EQ(s1.use_count, 17);
    EXPECT_EQ(s2.use_count, 7);

    at(6, 6);
    exposure_delete_at_cursor(0);
    EXPECT_EQ(s1.use_count, 5);
    EXPECT_EQ(s2.use_count, 7);

    for (auto& d : sheet_days) d = &s2;
    EXPECT_EQ(exposure_edit(nullptr, 2), 1);
    EXPECT_EQ(s1.use_count, 0);
    EXPECT_EQ(s2.use_count, 12);
    occupancy_schedule_list = nullptr;
}

// ---- annotations

TEST_F(PlacedTest, NoteOfSeventyCharactersIsStoredWhole) {
    note_text = std::string(70, 'n');
    at(3, 3);
    EXPECT_EQ(annotation_new_at_cursor(nullptr), 1);
    EXPECT_EQ(note_caption, "Annotation");
    EXPECT_EQ(object_layer[3][3], 1);
    EXPECT_EQ(std::string(NtLst[1]->text), note_text);

    note_text = "changed";
    sheet_ok = false;
    EXPECT_EQ(annotation_edit(nullptr, 1), 0);
    EXPECT_EQ(std::string(NtLst[1]->text), std::string(70, 'n'));
    sheet_ok = true;
    EXPECT_EQ(annotation_edit(nullptr, 1), 1);
    EXPECT_STREQ(NtLst[1]->text, "changed");
    EXPECT_EQ(annotation_edit(nullptr, 7), 0);

    sheet_ok = false;
    at(4, 4);
    EXPECT_EQ(annotation_new_at_cursor(nullptr), 0);
    EXPECT_EQ(annotation_count, 1);
    EXPECT_EQ(object_layer[4][4], 0);
}

// ---- levels

TEST_F(PlacedTest, PastingALevelCopiesSourcesAndNotesButNoOccupants) {
    at(4, 4);
    sheet_mult = 2.0f;
    css_new_at_cursor(nullptr);
    note_text = "hello";
    at(5, 5);
    annotation_new_at_cursor(nullptr);
    icon_layer[5][5] = CELL_ANNOTATION;
    at(6, 6);
    exposure_new_at_cursor(nullptr);
    icon_layer[6][6] = CELL_OCCUPANT;

    level_command(LEVEL_CMD_COPY);
    level_command(LEVEL_CMD_PASTE_ABOVE);
    EXPECT_EQ(css_count, 2);
    EXPECT_EQ(object_layer[4][4], 2);
    EXPECT_EQ(icon_layer[4][4], CELL_SOURCE);
    EXPECT_EQ(CssLst[2]->mult, 2.0f);
    EXPECT_EQ(annotation_count, 2);
    EXPECT_EQ(object_layer[5][5], 2);
    EXPECT_STREQ(NtLst[2]->text, "hello");
    EXPECT_EQ(exposure_count, 1);
    EXPECT_EQ(icon_layer[6][6], 0);

    // Deleting the pasted level frees its source and note; the occupant list is not touched.
    message_box_script({ANSWER_YES});
    level_command(LEVEL_CMD_DELETE);
    EXPECT_EQ(CssLst[2], nullptr);
    EXPECT_EQ(NtLst[2], nullptr);
    EXPECT_NE(CssLst[1], nullptr);
    EXPECT_NE(NtLst[1], nullptr);
    EXPECT_NE(PxLst[1], nullptr);
}

}  // namespace
