// Replace All on the sample house (tests/fixtures/property/start.prj), then Save and Open: a
// flag, kind, choice or number whose new value needs data the record lacks leaves records the
// project reader takes, and a value beyond a row of the bounds table is refused with one box that
// names the record, the field and the value, every record left as it was.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "fuzz/SearchInput.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/PrjWorld.h"
#include "schedules/WindProfile.h"

namespace {

struct ReplaceReopen : ProjectWorld {
    std::string folder;

    void SetUp() override {
        ProjectWorld::SetUp();
        folder = dir.path.string() + "/";
        std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/property/start.prj",
                                   folder + "start.prj");
        error_mode = 2;
        message_box_set_unattended(true);
        grid_rows = 58;
        grid_cols = 66;
        sketch_arrays_free();
        sketch_arrays_alloc();
        ASSERT_EQ(search_input::open_as(folder + "start.prj"), 1);
        find_reset();
        replace_reset();
    }
    void TearDown() override {
        replace_reset();
        message_box_set_unattended(false);
        error_mode = 0;
        ProjectWorld::TearDown();
    }

    // Find All with no criterion, then Replace All of the choice at `choice` (none below 0) and
    // the number at `number` (none below 0); the boxes it showed.
    std::vector<ShownBox> replace_all(int32_t kind, int32_t choice, const char* text, int32_t number,
                                      float value) {
        message_box_reset();
        replace_use_choice = replace_use_number = 0;
        replace_search_run(kind, 0, "", 0, 0, 0, 1, 0, 0);
        replace_set_choice = choice >= 0;
        replace_set_number = number >= 0;
        replace_apply(kind, choice < 0 ? 0 : choice, text, number < 0 ? 0 : number, value);
        return message_box_history();
    }
    // Saves and opens the project again: 1 opened with no message.
    int reopened() {
        message_box_reset();
        if (search_input::save_as(folder + "first.prj") != 0) return -2;
        return search_input::open_as(folder + "first.prj");
    }
};

template <class T, class F>
bool every(T** list, int32_t count, F holds) {
    for (int32_t n = 1; n <= count; n++)
        if (list[n] && !holds(*list[n])) return false;
    return true;
}

TEST_F(ReplaceReopen, ReplacedValuesThatNeedMoreDataReopenWithNoMessage) {
    const struct Case {
        const char* what;
        int32_t kind, choice;
        const char* text;
        int32_t number;
        float value;
        std::function<bool()> reopened_holds;
    } cases[] = {
        // A flag: zones without 1-D data become 1-D zones with the zone sheet's cells.
        {"1D Zone True", RK_ZONE, 0, "True", -1, 0,
         [] {
             return every(ZnLst, zone_count, [](const Zone& z) {
                 return z.axis == 1 && z.cell_size == 0.1f && z.disp_coef == 0.1f;
             });
         }},
        // A flag and a number at once.
        {"1D Zone True, Floor Area 20", RK_ZONE, 0, "True", 0, 20.0f,
         [] {
             return every(ZnLst, zone_count, [](const Zone& z) { return z.axis == 1 && z.Vol == 60.0f; });
         }},
        {"Balanced True", RK_TERMINAL, 0, "True", -1, 0,
         [] { return every(JctLst, junction_count, [](const Junction& j) { return j.balance == 1; }); }},
        // A kind: every path given the fan element.
        {"Element exhaust", RK_PATH, 0, "exhaust", -1, 0,
         [] {
             return every(PthLst, path_count, [](const FlowPath& p) {
                 return p.element && std::strcmp(p.element->name, "exhaust") == 0;
             });
         }},
        // A super element: every path gets the members its parts need.
        {"Element stack", RK_PATH, 0, "stack", -1, 0,
         [] {
             return every(PthLst, path_count, [](const FlowPath& p) {
                 return !p.element || std::strcmp(p.element->name, "stack") != 0 || p.members != nullptr;
             });
         }},
        // A choice that sets the wind option of the paths with an ambient side alone.
        {"WP Profile flat", RK_PATH, 4, "flat", -1, 0,
         [] {
             return every(PthLst, path_count, [](const FlowPath& p) {
                 const bool ambient = p.from_zone == &ambient_zone || p.to_zone == &ambient_zone;
                 return ambient == ((p.flags & PATH_WIND) != 0 && p.wind_profile != nullptr);
             });
         }},
        {"WP Constant Value 4", RK_PATH, -1, "", 3, 4.0f,
         [] {
             return every(PthLst, path_count, [](const FlowPath& p) {
                 const bool ambient = p.from_zone == &ambient_zone || p.to_zone == &ambient_zone;
                 return ambient == (p.wPset == 4.0f && (p.flags & PATH_WIND) != 0);
             });
         }},
        {"Free Face Area 0.5", RK_TERMINAL, -1, "", 3, 0.5f,
         [] { return every(JctLst, junction_count, [](const Junction& j) { return j.face_area == 0.5f; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(search_input::open_as(folder + "start.prj"), 1);
        replace_reset();
        EXPECT_TRUE(replace_all(c.kind, c.choice, c.text, c.number, c.value).empty());
        ASSERT_EQ(reopened(), 1);
        EXPECT_TRUE(c.reopened_holds());
    }
}

TEST_F(ReplaceReopen, SwitchingTheOptionOffAndOnKeepsTheZonesOwnCells) {
    replace_all(RK_ZONE, 0, "True", -1, 0);
    ZnLst[3]->cell_size = 0.25f;
    ZnLst[3]->disp_coef = 0.5f;
    replace_all(RK_ZONE, 0, "False", -1, 0);
    EXPECT_EQ(ZnLst[3]->axis, 0);
    replace_all(RK_ZONE, 0, "True", -1, 0);
    EXPECT_EQ(ZnLst[3]->cell_size, 0.25f);
    EXPECT_EQ(ZnLst[3]->disp_coef, 0.5f);
    ASSERT_EQ(reopened(), 1);
    EXPECT_EQ(ZnLst[3]->cell_size, 0.25f);
}

// A value beyond its row is refused once for the whole list, naming the first record that would
// hold it; the records changed before it are put back, and the project still opens as it was.
TEST_F(ReplaceReopen, ValueBeyondItsRowIsRefusedWithOneBoxAndNothingChanges) {
    const struct Case {
        const char* what;
        int32_t kind, number;
        float value;
        const char* box;
    } cases[] = {
        // The upper zones' floors times a 1 m level stay finite, the Kitchen's times 3 m do not.
        {"Floor Area", RK_ZONE, 0, 2e38f,
         "Zone Kitchen: volume inf too large; the replacement was made in no record."},
        // A field whose limit fell behind the table's row.
        {"Multiplier", RK_PATH, 1, -2.0f,
         "Path 1: multiplier -2 below 0; the replacement was made in no record."},
        {"Free Face Area", RK_TERMINAL, 3, 0.00001f,
         "Junction 1: free face area 1e-05 m2 below 0.0001 m2; the replacement was made in no record."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(search_input::open_as(folder + "start.prj"), 1);
        replace_reset();
        for (Level* lv = level_lowest; lv; lv = lv->next)
            if (std::strcmp(lv->name, "Upper") == 0) lv->delHt = 1.0f;
        const std::vector<ShownBox> boxes = replace_all(c.kind, -1, "", c.number, c.value);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
        EXPECT_EQ(ZnLst[1]->Vol, 48.0f);
        EXPECT_EQ(ZnLst[2]->Vol, 120.0f);
        EXPECT_TRUE(every(PthLst, path_count, [](const FlowPath& p) { return p.mult == 1.0f; }));
        EXPECT_TRUE(every(JctLst, junction_count, [](const Junction& j) { return j.face_area == 0.0314f; }));
        EXPECT_EQ(reopened(), 1);
    }
}

// The choice is made before the number: a refused number leaves the choice made, and the box
// says the number's replacement reached no record.
TEST_F(ReplaceReopen, ARefusedNumberLeavesTheChoiceMadeBeforeIt) {
    for (Level* lv = level_lowest; lv; lv = lv->next)
        if (std::strcmp(lv->name, "Upper") == 0) lv->delHt = 1.0f;
    const std::vector<ShownBox> boxes = replace_all(RK_ZONE, 0, "True", 0, 2e38f);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Zone Kitchen: volume inf too large"), std::string::npos) << boxes[0].text;
    EXPECT_TRUE(every(ZnLst, zone_count, [](const Zone& z) { return z.axis == 1 && z.cell_size == 0.1f; }));
    EXPECT_EQ(ZnLst[1]->Vol, 48.0f);
    EXPECT_EQ(reopened(), 1);
}

}  // namespace
