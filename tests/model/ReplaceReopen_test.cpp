// Replace All on the sample house with a source, a Darcy-Colebrook duct, an air-handling system
// and an occupant (tests/fixtures/property/replace.prj), then Save and Open: a flag, kind, choice
// or number whose new value needs data the record lacks leaves records the project reader takes,
// and a result beyond a row of the bounds table or one a record's sheet refuses at OK is refused
// with one box that names the record and what it refuses, both halves of the Replace All taken
// back and every record left as it was, byte for byte.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "contaminants/Filter.h"
#include "fuzz/SearchInput.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "project/PrjWorld.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

struct ReplaceReopen : ProjectWorld {
    std::string folder;

    void SetUp() override {
        ProjectWorld::SetUp();
        folder = dir.path.string() + "/";
        std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/property/replace.prj",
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

template <class T>
void bytes_of(std::string& out, T** list, int32_t count) {
    out += std::to_string(count) + ";";
    for (int32_t n = 1; n <= count; n++) {
        if (list[n])
            out.append(reinterpret_cast<const char*>(list[n]), sizeof(T));
        else
            out += '-';
    }
}

// Every record a Replace All may write into or make, byte for byte, with the cells of every level.
std::string model_bytes() {
    std::string out;
    bytes_of(out, ZnLst, zone_count);
    bytes_of(out, PthLst, path_count);
    bytes_of(out, JctLst, junction_count);
    bytes_of(out, DctLst, duct_count);
    bytes_of(out, PxLst, exposure_count);
    bytes_of(out, CssLst, css_count);
    bytes_of(out, AhsLst, ahs_count);
    bytes_of(out, filter_items, filter_count);
    for (int32_t r = 0; r < grid_rows; r++) out.append(reinterpret_cast<const char*>(icon_layer[r]), grid_cols);
    for (Level* lv = level_lowest; lv; lv = lv->next)
        for (LevelIcon* k = lv->icons; k; k = k->next)
            out += std::to_string(k->code) + "," + std::to_string(k->number) + ";";
    return out;
}

// One Replace All over every record of a kind (the number and the choice at their positions, none
// below 0) and what the reopened project then holds, or the box that refuses it.
struct ReplaceCase {
    const char* what;
    int32_t kind, choice;
    const char* text;
    int32_t number;
    float value;
    std::function<bool()> reopened_holds;
    const char* box = nullptr;  // null: made
};

TEST_F(ReplaceReopen, ReplacedValuesThatNeedMoreDataReopenWithNoMessage) {
    const ReplaceCase cases[] = {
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
             return every(ZnLst, zone_count, [](const Zone& z) {
                 return z.axis == 1 && z.Vol == 20.0f * z.level->delHt;
             });
         }},
        {"Balanced True", RK_TERMINAL, 0, "True", -1, 0,
         [] { return every(JctLst, junction_count, [](const Junction& j) { return j.balance == 1; }); }},
        // A kind: every path given the fan element.
        {"Element exhaust", RK_PATH, 0, "exhaust", -1, 0,
         [] {
             return every(PthLst, path_count, [](const FlowPath& p) {
                 return p.icon == 0 || p.icon == CELL_AHS_SUPPLY || p.icon == CELL_AHS_RETURN ||
                        (p.element && std::strcmp(p.element->name, "exhaust") == 0);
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
                 if (p.icon == 0 || p.icon == CELL_AHS_SUPPLY || p.icon == CELL_AHS_RETURN) return true;
                 const bool ambient = p.from_zone == &ambient_zone || p.to_zone == &ambient_zone;
                 return ambient == ((p.flags & PATH_WIND) != 0 && p.wind_profile != nullptr);
             });
         }},
        {"WP Constant Value 4", RK_PATH, -1, "", 3, 4.0f,
         [] {
             return every(PthLst, path_count, [](const FlowPath& p) {
                 if (p.icon == 0 || p.icon == CELL_AHS_SUPPLY || p.icon == CELL_AHS_RETURN) return true;
                 const bool ambient = p.from_zone == &ambient_zone || p.to_zone == &ambient_zone;
                 return ambient == (p.wPset == 4.0f && (p.flags & PATH_WIND) != 0);
             });
         }},
        {"Free Face Area 0.5", RK_TERMINAL, -1, "", 3, 0.5f,
         [] { return every(JctLst, junction_count, [](const Junction& j) { return j.face_area == 0.5f; }); }},
    };
    for (const ReplaceCase& c : cases) {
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

// A Replace All of a choice and a number is made whole, and the project saves and opens again
// with no message, or it is refused with one box and leaves every record as it was: the
// choice's half too, with what it brings along (a zone's 1-D data, a filter, member paths).
TEST_F(ReplaceReopen, AChoiceAndANumberAreReplacedWholeOrNotAtAll) {
    const ReplaceCase cases[] = {
        // Both halves on the system's zones and paths: the recirculation's schedule and flow.
        {"AHS Schedule windows, Min OA 0.2", RK_AHS, 4, "windows", 0, 0.2f,
         [] {
             const FlowPath* recirc = PthLst[AhsLst[1]->recirc_path];
             return recirc->Fahs == 0.2f && recirc->schedule &&
                    std::strcmp(recirc->schedule->name, "windows") == 0;
         }},
        // A filter made for the outdoor air, the supply zone's volume.
        {"AHS OA Filter cef1, System Vol - Sup 5", RK_AHS, 2, "cef1", 2, 5.0f,
         [] {
             const FlowPath* oa = PthLst[AhsLst[1]->outdoor_path];
             return ZnLst[AhsLst[1]->supply_zone]->Vol == 5.0f && oa->filter &&
                    std::strcmp(oa->filter->element->name, "cef1") == 0;
         }},
        {"AHS Supply Filter cef1, Flow Rate 0.1", RK_AHS_SUPPLY, 1, "cef1", 0, 0.1f,
         [] {
             return every(PthLst, path_count, [](const FlowPath& p) {
                 return p.icon != CELL_AHS_SUPPLY || (p.Fahs == 0.1f && p.filter != nullptr);
             });
         }},
        {"Path Element stack, Multiplier 2", RK_PATH, 0, "stack", 1, 2.0f,
         [] { return PthLst[1]->mult == 2.0f && PthLst[1]->members != nullptr; }},
        // A fan segment takes no length; a Darcy-Colebrook one with losses neither.
        {"Duct Element transfer, Length 0", RK_DUCT, 1, "transfer", 0, 0.0f,
         [] { return DctLst[1]->len == 0.0f && !duct_is_dwc(DctLst[1]); }},
        {"Duct Element round, Loss Coefficient 1.5", RK_DUCT, 1, "round", 1, 1.5f,
         [] { return DctLst[1]->sllc == 1.5f && duct_is_dwc(DctLst[1]); }},
        {"Occupant Inhalation Schedule <none>, Body Weight 80", RK_OCCUPANT, 0, "<none>", 0, 80.0f,
         [] { return PxLst[1]->body_weight == 80.0f && !PxLst[1]->inhalation_schedule; }},
        // The source has a schedule: a burst element may be chosen.
        {"Source Element puff, Multiplier 3", RK_SOURCE, 0, "puff", 0, 3.0f,
         [] { return CssLst[1]->mult == 3.0f && std::strcmp(CssLst[1]->element->name, "puff") == 0; }},
        {"Terminal Schedule windows, Temperature 300", RK_TERMINAL, 3, "windows", 5, 300.0f,
         [] { return JctLst[1]->T0 == 300.0f && JctLst[2]->schedule != nullptr; }},

        // The first zone's floor area times its level's 3 m overflows; the zones were made 1-D first.
        {"1D Zone True, Floor Area 2e38", RK_ZONE, 0, "True", 0, 2e38f,
         nullptr, "Zone Bedroom2: volume inf too large; the replacement was made in no record."},
        // The segment's element is Darcy-Colebrook and it has no losses.
        {"Duct Length 0", RK_DUCT, -1, "", 0, 0.0f, nullptr,
         "Duct 1: Darcy-Colebrook element with neither length nor loss coefficient; the replacement was "
         "made in no record."},
        {"Duct Color 3, Length 0", RK_DUCT, 0, "", 0, 0.0f,
         nullptr, "Duct 1: Darcy-Colebrook element with neither length nor loss coefficient"},
        // A burst needs a schedule: taking the schedule away is refused, the multiplier with it.
        {"Source Element puff then Schedule <none>", RK_SOURCE, 1, "<none>", 0, 2.0f, nullptr,
         "Source/sink 1: burst element without a schedule; the replacement was made in no record."},
        // Numbers past their rows, as a field whose limit fell behind the table would give them:
        // the choice made with them (a filter, member paths, a schedule) is taken back.
        {"Path Element stack, Multiplier -2", RK_PATH, 0, "stack", 1, -2.0f,
         nullptr, "Path 1: multiplier -2 below 0; the replacement was made in no record."},
        {"AHS RA Filter cef1, Min OA -1", RK_AHS, 3, "cef1", 0, -1.0f,
         nullptr, "Path 11: system flow -1 kg/s below 0; the replacement was made in no record."},
        {"Occupant Inhalation Schedule <none>, Body Weight 0.5", RK_OCCUPANT, 0, "<none>", 0, 0.5f,
         nullptr, "Occupant 1: body weight 0.5 kg below 1 kg; the replacement was made in no record."},
        {"Terminal Balanced True, Free Face Area 1e-5", RK_TERMINAL, 0, "True", 3, 0.00001f, nullptr,
         "Junction 1: free face area 1e-05 m2 below 0.0001 m2; the replacement was made in no record."},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(search_input::open_as(folder + "start.prj"), 1);
        replace_reset();
        replace_new_colour = 3;
        if (std::strncmp(c.what, "Source Element puff then", 24) == 0) {
            ASSERT_TRUE(replace_all(RK_SOURCE, 0, "puff", -1, 0).empty());
            ASSERT_FALSE(css_burst_unscheduled(CssLst[1]));
        }
        const std::string before = model_bytes();
        const std::vector<ShownBox> boxes = replace_all(c.kind, c.choice, c.text, c.number, c.value);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
            EXPECT_TRUE(model_bytes() == before);
            EXPECT_EQ(reopened(), 1);
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes[0].text;
            EXPECT_TRUE(model_bytes() != before);
            ASSERT_EQ(reopened(), 1);
            EXPECT_TRUE(c.reopened_holds());
        }
    }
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
        const std::string before = model_bytes();
        const std::vector<ShownBox> boxes = replace_all(c.kind, -1, "", c.number, c.value);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
        EXPECT_TRUE(model_bytes() == before);
        EXPECT_EQ(ZnLst[1]->Vol, 48.0f);
        EXPECT_EQ(reopened(), 1);
    }
}

// The duct segment's sheet refuses a Darcy-Colebrook segment without length or losses at OK, and
// the reader warns of it: Replace All never makes one, whichever half would.
TEST_F(ReplaceReopen, ADarcyColebrookSegmentKeepsALengthOrLosses) {
    const struct Case {
        const char* what;
        int32_t choice;
        const char* text;
        int32_t number;
        float value;
        float len, sllc;  // the segment's before the replacement
        bool refused;
    } cases[] = {
        {"Length 0 without losses", -1, "", 0, 0.0f, 5.0f, 0.0f, true},
        {"Length 0 with losses", -1, "", 0, 0.0f, 5.0f, 0.4f, false},
        {"Losses 0 without length", -1, "", 1, 0.0f, 0.0f, 0.4f, true},
        {"Losses 0 with a length", -1, "", 1, 0.0f, 2.0f, 0.4f, false},
        // The fan segment without length taken to the Darcy-Colebrook element.
        {"Element round without length or losses", 1, "round", -1, 0.0f, 0.0f, 0.0f, true},
        {"Element round, Length 3", 1, "round", 0, 3.0f, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(search_input::open_as(folder + "start.prj"), 1);
        replace_reset();
        DuctSegment* d = DctLst[1];
        if (c.choice >= 0) d->element = elmt_find_quiet(dfe_list, "transfer");
        d->len = c.len;
        d->sllc = c.sllc;
        const std::string before = model_bytes();
        const std::vector<ShownBox> boxes = replace_all(RK_DUCT, c.choice, c.text, c.number, c.value);
        EXPECT_EQ(boxes.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(model_bytes() == before, c.refused);
        EXPECT_FALSE(duct_lacks_length(d));
        EXPECT_EQ(reopened(), 1);
    }
}

}  // namespace
