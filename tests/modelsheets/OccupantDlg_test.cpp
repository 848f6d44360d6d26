// The "Occupant Exposure Properties" sheet on its real pages: the new occupant's values, the
// limits of every number, the inhalation schedule that follows the rate, the occupancy
// schedules OK needs, and the generation entries made, removed and restored by Cancel.
#include "SheetDriver.h"
#include "ListClose.h"
#include "SheetCancel.h"

#include <windows.h>

#include <utility>
#include <vector>

#include <cstdlib>
#include <cstring>

#include "VORODID.h"
#include "contaminants/Species.h"
#include "core/Units.h"
#include "model/Contssw.h"
#include "model/ModelWorld.h"
#include "model/ui/OccupantDlg.h"
#include "model/Occupants.h"

namespace {

struct OccupantSheetTest : SheetTest<ModelWorld> {
    Species co2{}, voc{};
    OccupancySchedule day{};
    OccupantExposure o{};

    void SetUp() override {
        SheetTest::SetUp();
        exposures_reset();
        std::strcpy(co2.name, "CO2");
        std::strcpy(voc.name, "VOC");
        co2.next = &voc;
        species_list = &co2;
        std::strcpy(day.name, "office");
        exposure_init(&o);
        o.number = 3;
    }
    void TearDown() override {
        s.close();
        species_list = nullptr;
        exposures_reset();
        SheetTest::TearDown();
    }
    void all_days() {
        for (auto& d : o.occupancy) d = &day;
    }
    void open() {
        exposure_property_sheet(nullptr, &o);
        s.take();
    }
};

TEST_F(OccupantSheetTest, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    all_days();
    cancel_check::expect_modified_kept([this] {
        exposure_property_sheet(nullptr, &o);
        return std::exchange(sheet_kit_window, nullptr);
    });
}

TEST_F(OccupantSheetTest, NewOccupantShowsItsDefaultsWithTheInhalationScheduleOff) {
    open();
    EXPECT_EQ(s.page_count(), 2);
    EXPECT_EQ(s.page_title(0), "Occupant Data");
    EXPECT_EQ(s.page_title(1), "Contaminant Generation");
    EXPECT_EQ(s.text(IDC_SHEET_NUMBER), "3");
    EXPECT_EQ(s.text(IDC_OCC_WEIGHT), "70");
    EXPECT_EQ(s.combo(IDC_OCC_WEIGHT_UNITS), "kg");
    EXPECT_EQ(s.text(IDC_OCC_INHALE), "0");
    EXPECT_FALSE(s.enabled(IDC_SHEET_SCHEDULE));
    EXPECT_FALSE(s.enabled(IDC_SHEET_SCHEDULE_NEW));
    EXPECT_FALSE(s.enabled(IDC_SHEET_SCHEDULE_EDIT));
    EXPECT_TRUE(s.enabled(IDC_SHEET_SCHEDULE_LIBRARY));
    s.type(IDC_OCC_INHALE, "0.001");
    EXPECT_TRUE(s.enabled(IDC_SHEET_SCHEDULE));
    EXPECT_TRUE(s.enabled(IDC_SHEET_SCHEDULE_NEW));
    EXPECT_FALSE(s.enabled(IDC_SHEET_SCHEDULE_EDIT));
    s.type(IDC_OCC_INHALE, "0");
    EXPECT_FALSE(s.enabled(IDC_SHEET_SCHEDULE));
    s.turn(1);
    EXPECT_EQ(s.text(IDC_OCC_MULT), "1");
    EXPECT_FALSE(s.checked(IDC_OCC_GENERATE));
}

// An occupant is of no species: the weight list offers only the units that need none, and
// each of them can be chosen.
TEST_F(OccupantSheetTest, BodyWeightOffersOnlyUnitsWithoutASpecies) {
    open();
    EXPECT_EQ(s.combo_count(IDC_OCC_WEIGHT_UNITS), 3);
    for (const char* unit : {"lb", "g", "kg"}) {
        s.choose(IDC_OCC_WEIGHT_UNITS, unit);
        EXPECT_EQ(s.combo(IDC_OCC_WEIGHT_UNITS), unit);
    }
    EXPECT_EQ(o.unit_body_weight, 0);
}

TEST_F(OccupantSheetTest, OkNeedsAllTwelveOccupancySchedules) {
    o.occupancy[0] = &day;
    open();
    EXPECT_FALSE(s.ok());
    EXPECT_NE(SheetDriver::boxes().find(
                  "You must define the occupancy schedule.\nYou can either:\n  Click the Edit "
                  "Occupancy Schedule button to define the occupancy schedule,\n  or CANCEL"),
              std::string::npos);
    all_days();
    project_modified = 0;
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(project_modified, 1);
}

// Each refused entry shows the reader's message and keeps the value.
TEST_F(OccupantSheetTest, NumbersOutOfTheirLimitsAreRefused) {
    const Refusal cases[] = {
        {0, IDC_OCC_WEIGHT, "0.5", "Value must not be less than 1 kg"},
        {0, IDC_OCC_WEIGHT, "heavy", "Not a valid number: \"heavy\""},
        {0, IDC_OCC_INHALE, "-1", "Value must not be less than 0"},
        {1, IDC_OCC_MULT, "-2", "Value must not be less than 0"},
        {1, IDC_OCC_RATE, "-3", "Value must not be less than 0"},
    };
    open();
    type_refused(cases);
    EXPECT_FLOAT_EQ(o.body_weight, 70.0f);
    EXPECT_FLOAT_EQ(o.peak_inhalation, 0.0f);
    EXPECT_FLOAT_EQ(o.mult, 1.0f);
    EXPECT_EQ(o.generation, nullptr);
    // Typed and confirmed at once: the page stays and the record keeps its weight.
    all_days();
    s.turn(0);
    s.put(IDC_OCC_WEIGHT, "0");
    EXPECT_FALSE(s.ok());
    EXPECT_FLOAT_EQ(o.body_weight, 70.0f);
}

TEST_F(OccupantSheetTest, GenerationRatesMakeAndRemoveEntries) {
    all_days();
    open();
    s.turn(1);
    EXPECT_EQ(s.combo(IDC_SHEET_SCHEDULE), "Generation Rate is 0");
    EXPECT_FALSE(s.enabled(IDC_SHEET_SCHEDULE));
    s.type(IDC_OCC_RATE, "2");
    ASSERT_NE(o.generation, nullptr);
    EXPECT_EQ(o.generation->species, &co2);
    EXPECT_TRUE(s.enabled(IDC_SHEET_SCHEDULE));
    SendDlgItemMessageA(s.page(), IDC_OCC_SPECIES, LB_SETCURSEL, 1, 0);
    SendMessageA(s.page(), WM_COMMAND, MAKEWPARAM(IDC_OCC_SPECIES, LBN_SELCHANGE), 0);
    EXPECT_EQ(s.text(IDC_OCC_RATE), "0");
    s.type(IDC_OCC_RATE, "5");
    ASSERT_NE(o.generation, nullptr);
    EXPECT_EQ(o.generation->species, &voc);  // the last one entered stands first
    ASSERT_NE(o.generation->next, nullptr);
    EXPECT_EQ(o.generation->next->species, &co2);
    s.type(IDC_OCC_RATE, "0");
    EXPECT_EQ(o.generation->species, &co2);
    EXPECT_EQ(o.generation->next, nullptr);
    EXPECT_EQ(SendDlgItemMessageA(s.page(), IDC_OCC_SPECIES, LB_GETCOUNT, 0, 0), 2);
    s.click(IDC_OCC_GENERATE);
    EXPECT_EQ(o.generate, 0);  // a click message without the box changing it
    CheckDlgButton(s.page(), IDC_OCC_GENERATE, BST_CHECKED);
    s.click(IDC_OCC_GENERATE);
    EXPECT_EQ(o.generate, 1);
    EXPECT_TRUE(s.ok());
}

// Every unit of every list of the sheet, picked in turn: the field shows its value in that unit,
// converted with the selected species' properties for the generation rate; a unit the species
// lacks a property for is refused with a message, the list shows the unit before and the entry
// keeps it. No pick ends the editor.
TEST_F(OccupantSheetTest, EveryUnitOfEveryListConvertsOrIsRefused) {
    co2.molwt = 44.0f;
    co2.mdiam = 1e-6f;
    co2.edens = 1000.0f;
    co2.decay = 1e-4f;  // VOC has none of these
    OccupantGeneration voc_rate{nullptr, &voc, nullptr, 3e-6f, 0};
    OccupantGeneration co2_rate{&voc_rate, &co2, nullptr, 2e-6f, 0};
    o.generation = &co2_rate;
    o.peak_inhalation = 0.0005f;
    all_days();
    open();
    struct List {
        int page, species_row, combo, edit, category;
        const Species* species;
    } lists[] = {
        {0, -1, IDC_OCC_WEIGHT_UNITS, IDC_OCC_WEIGHT, UNITS_MASS, nullptr},
        {0, -1, IDC_OCC_INHALE_UNITS, IDC_OCC_INHALE, UNITS_MASS_FLOW_RATE, nullptr},
        {1, 0, IDC_OCC_RATE_UNITS, IDC_OCC_RATE, UNITS_SOURCE_STRENGTH, &co2},
        {1, 1, IDC_OCC_RATE_UNITS, IDC_OCC_RATE, UNITS_SOURCE_STRENGTH, &voc},
    };
    int refused = 0;
    for (const List& l : lists) {
        s.turn(l.page);
        if (l.species_row >= 0) {
            SendDlgItemMessageA(s.page(), IDC_OCC_SPECIES, LB_SETCURSEL, l.species_row, 0);
            SendMessageA(s.page(), WM_COMMAND, MAKEWPARAM(IDC_OCC_SPECIES, LBN_SELCHANGE), 0);
        }
        // The sheet works on copies of the generation entries.
        OccupantGeneration* entry = o.generation;
        while (entry && entry->species != l.species) entry = entry->next;
        ASSERT_TRUE(entry || !l.species);
        const int16_t* unit = l.category == UNITS_MASS             ? &o.unit_body_weight
                              : l.category == UNITS_MASS_FLOW_RATE ? &o.unit_inhalation
                                                                   : &entry->unit;
        const float value = l.category == UNITS_MASS             ? o.body_weight
                            : l.category == UNITS_MASS_FLOW_RATE ? o.peak_inhalation
                                                                 : entry->rate;
        const int count = s.combo_count(l.combo);
        ASSERT_GT(count, 0);
        errors();
        for (int i = 0; i < count; i++) {
            const int16_t before = *unit;
            const std::string shown_before = s.combo(l.combo);
            s.choose(l.combo, nullptr, i);
            const std::string said = errors();
            SCOPED_TRACE(std::string(units_name(l.category, i)) + (l.species ? " of " : "") +
                         (l.species ? l.species->name : ""));
            units_species = l.species;
            const float expected = units_convert(value, 1, l.category, i);
            const bool converts = units_error == UNITS_OK;
            units_species = nullptr;  // the sheet sets its own
            errors();
            if (converts) {
                EXPECT_EQ(said, "");
                EXPECT_EQ(*unit, i);
                EXPECT_EQ(s.combo(l.combo), units_name(l.category, i));
                const double typed = std::atof(s.text(l.edit).c_str());
                EXPECT_NEAR(typed, expected, 1e-5 * std::abs(expected));
            } else {
                refused++;
                EXPECT_NE(said.find("require"), std::string::npos) << said;
                EXPECT_EQ(*unit, before);
                EXPECT_EQ(s.combo(l.combo), shown_before);
            }
        }
    }
    // The molar, activity and particle units of VOC: refused, each with its message.
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(s.ok());
}

// The generation rate's units picked by a click in the list, as a user picks them: a unit the
// selected species lacks a property for ("Units [Bq/s] require a radiation decay constant")
// gives its box once, every other converts without one. CO2 has every property, VOC none.
TEST_F(OccupantSheetTest, FocusARefusedUnitPickByAClickGivesOneBox) {
    co2.molwt = 44.0f;
    co2.mdiam = 1e-6f;
    co2.edens = 1000.0f;
    co2.decay = 1e-4f;
    OccupantGeneration voc_rate{nullptr, &voc, nullptr, 3e-6f, 0};
    OccupantGeneration co2_rate{&voc_rate, &co2, nullptr, 2e-6f, 0};
    o.generation = &co2_rate;
    all_days();
    const list_close::ListWatch watch;
    open();
    s.turn(1);
    int refusals = 0;
    for (Species* species : {&co2, &voc}) {
        SCOPED_TRACE(species->name);
        SendDlgItemMessageA(s.page(), IDC_OCC_SPECIES, LB_SETCURSEL, species == &co2 ? 0 : 1, 0);
        SendMessageA(s.page(), WM_COMMAND, MAKEWPARAM(IDC_OCC_SPECIES, LBN_SELCHANGE), 0);
        HWND combo = GetDlgItem(s.page(), IDC_OCC_RATE_UNITS);
        std::vector<bool> refused;
        units_species = species;
        for (int i = 0; i < units_count(UNITS_SOURCE_STRENGTH); i++) {
            units_convert(1.0f, 1, UNITS_SOURCE_STRENGTH, i);
            refused.push_back(units_error != UNITS_OK);
        }
        units_species = nullptr;
        for (bool r : refused) refusals += r;
        // Back on the sheet's own unit, so that each refused pick is measured from a unit it takes.
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        SendMessageA(s.page(), WM_COMMAND, MAKEWPARAM(IDC_OCC_RATE_UNITS, CBN_SELCHANGE), (LPARAM)combo);
        list_close::expect_one_box_per_refused_pick(combo, refused, "require");
    }
    EXPECT_GT(refusals, 0);
    message_box_history().clear();
    EXPECT_TRUE(s.ok());
}

TEST_F(OccupantSheetTest, CancelLeavesTheGenerationListAsItWas) {
    OccupantGeneration entry{nullptr, &co2, nullptr, 1.0f, 0};
    o.generation = &entry;
    all_days();
    open();
    s.turn(1);
    EXPECT_EQ(s.text(IDC_OCC_RATE), "1");
    s.type(IDC_OCC_RATE, "9");
    s.cancel();
    s.close();
    EXPECT_EQ(o.generation, &entry);
    EXPECT_FLOAT_EQ(entry.rate, 1.0f);
    EXPECT_EQ(entry.next, nullptr);
}

}  // namespace
