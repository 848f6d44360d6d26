// The "Zone Properties" sheet on its templates and page procedures: values shown and stored
// in their units, the floor area against the level height, the shared volume/area unit, the
// name rule, the schedule choice, the non-trace sum, the 1-D axis, a table of refused values
// per page (the record never takes them and the page stays open), Cancel, and the edits
// through the zone commands into a saved and reopened project.
#include "TestSupport.h"
#include "FieldKeys.h"
#include "ListClose.h"
#include "SheetCancel.h"
#include "OwnWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ModelSheet.h"
#include "ModelWorld.h"
#include "VORODID.h"
#include "contaminants/Species.h"
#include "shell/EditRules.h"
#include "core/MsgBox.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "model/Contssw.h"
#include "model/ui/ZoneDlg.h"
#include "project/PrjWorld.h"
#include "model/RunControl.h"

namespace {

std::function<bool(Zone*)> zone_driver;
bool driven_sheet(void*, Zone* z) { return zone_driver(z); }

struct ZoneSheet : ModelSheet {
    Zone zone{};

    void SetUp() override {
        ModelSheet::SetUp();
        std::snprintf(level_current->name, sizeof level_current->name, "ground");
        zone_init(&zone);
        std::strcpy(zone.name, "Office");
        zone.Vol = 60.0f;
        zone.unit_temperature = 2;  // deg C
    }
    void TearDown() override {
        close();
        zone_driver = nullptr;
        zone_sheet_hook = [](void*, Zone*) { return false; };
        species_teardown();
        ModelSheet::TearDown();
    }
    void show(Zone* z = nullptr) {
        sheet = zone_sheet_open(nullptr, z ? z : &zone, &ok);
        ASSERT_TRUE(sheet);
        pump();
    }

    // Species of the simulation: records of species_list, Ctm in the given order.
    std::vector<Species*> ctm;
    void species_setup(std::vector<std::pair<const char*, int>> names) {
        for (auto& n : names) {
            Species s{};
            std::snprintf(s.name, sizeof s.name, "%s", n.first);
            s.nontrace = (int16_t)n.second;
            s.sim_use = 1;
            s.molwt = 28.0f;
            ctm.push_back(elmt_insert(&species_list, &species_free_list, &s, sizeof s, &project_pool));
        }
        Ctm = ctm.data();
        ctm_count = (int32_t)ctm.size();
    }
    void species_teardown() {
        Ctm = nullptr;
        ctm_count = 0;
    }
};

TEST_F(ZoneSheet, ZoneDataShowsTheZoneInItsUnitsAndStoresWhatIsTyped) {
    show();
    char caption[64] = "";
    GetWindowTextA(sheet, caption, sizeof caption);
    EXPECT_STREQ(caption, "Zone Properties");
    ASSERT_EQ(pages(), 3);
    EXPECT_EQ(tab(0), "Zone Data");
    EXPECT_EQ(tab(1), "Contaminant Data");
    EXPECT_EQ(tab(2), "1D Zone Data");

    EXPECT_EQ(text(IDC_ZS_NAME), "Office");
    EXPECT_EQ(text(IDC_ZS_LEVEL), "ground");
    EXPECT_EQ(text(IDC_ZS_VOLUME), "60");
    EXPECT_EQ(text(IDC_ZS_AREA), "20");  // 60 m3 over 3 m
    EXPECT_EQ(text(IDC_ZS_TEMPERATURE), "20");
    EXPECT_EQ(combo_selected(IDC_ZS_TEMPERATURE_UNITS),
              "\xB0"
              "C");
    EXPECT_TRUE(checked(IDC_ZS_IN_VOLUME));
    EXPECT_TRUE(checked(IDC_ZS_T_CONSTANT));
    EXPECT_FALSE(enabled(IDC_ZS_SCHEDULE));
    EXPECT_TRUE(checked(IDC_ZS_P_VARIABLE));
    EXPECT_FALSE(enabled(IDC_ZS_PRESSURE));
    EXPECT_FALSE(enabled(IDC_ZS_PRESSURE_UNITS));

    // The area sets the volume through the level height, and the volume the area.
    type(IDC_ZS_AREA, "20");
    EXPECT_FLOAT_EQ(zone.Vol, 60.0f);
    type(IDC_ZS_VOLUME, "45");
    EXPECT_FLOAT_EQ(zone.Vol, 45.0f);
    EXPECT_EQ(text(IDC_ZS_AREA), "15");

    // One unit serves both: the area's combo follows the volume's.
    select(IDC_ZS_VOLUME_UNITS, 1);
    EXPECT_EQ(zone.unit_volume, 1);
    EXPECT_EQ(selection(IDC_ZS_AREA_UNITS), 1);
    EXPECT_EQ(combo_selected(IDC_ZS_AREA_UNITS), "ft\xB2");
    EXPECT_EQ(text(IDC_ZS_AREA), "161.459");
    EXPECT_EQ(text(IDC_ZS_VOLUME), "1589.16");
    type(IDC_ZS_AREA, "100");
    EXPECT_NEAR(zone.Vol, 100 * 0.09290304f * 3.0f, 1e-4);

    type(IDC_ZS_TEMPERATURE, "25");
    EXPECT_NEAR(zone.T0, 298.15f, 1e-3);
    select(IDC_ZS_TEMPERATURE_UNITS, 0);
    EXPECT_EQ(text(IDC_ZS_TEMPERATURE), "298.15");

    click(IDC_ZS_P_CONSTANT);
    EXPECT_EQ(zone.flags & ZONE_VARIABLE_PRESSURE, 0);
    EXPECT_TRUE(enabled(IDC_ZS_PRESSURE));
    type(IDC_ZS_PRESSURE, "12.5");
    EXPECT_FLOAT_EQ(zone.P0, 12.5f);
    click(IDC_ZS_IN_VOLUME);
    EXPECT_EQ(zone.flags & ZONE_NOT_IN_VOLUME, ZONE_NOT_IN_VOLUME);
    put(IDC_ZS_NAME, "Lab");

    EXPECT_TRUE(press_ok());
    EXPECT_EQ(ok, 1);
    EXPECT_STREQ(zone.name, "Lab");
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(run_control.tsdens, 0);
    EXPECT_EQ(errors(), 0);
}

// Every refused value: the page stays open with the message, the field shows the kept value,
// and the record is exactly as before. Typed and then OK without leaving the field, and typed
// and left (the refusal then keeps the page open once).
TEST_F(ZoneSheet, OutOfLimitValuesAreRefusedAndTheSheetStaysOpen) {
    struct Case {
        int page, id;
        const char* typed;
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {0, IDC_ZS_VOLUME, "-1", "Value must not be less than 0 m^3", "60"},
        {0, IDC_ZS_AREA, "-0.5", "Value must not be less than 0 m^2", "20"},
        {0, IDC_ZS_TEMPERATURE, "warm", "Not a valid number: \"warm\"", "20"},
        {0, IDC_ZS_PRESSURE, "1e99", "Not a valid number: \"1e99\"", "0"},
        {0, IDC_ZS_VOLUME, "12345678901234567890", "There are too many digits in this number.", "60"},
        {1, IDC_ZC_CONC, "-0.25", "Value must not be less than 0 kg/kg", "0.2"},
        {2, IDC_Z1_CELL, "0.00005", "Value must not be less than 0.0001 m", "0.1"},
        {2, IDC_Z1_DISPERSION, "1,5", "Not a valid number: \"1,5\"", "0.1"},
    };
    species_setup({{"CO2", 0}});
    for (bool leave_field : {false, true}) {
        zone_init(&zone);
        std::strcpy(zone.name, "Office");
        zone.Vol = 60.0f;
        zone.unit_temperature = 2;
        zone.flags = ZONE_VARIABLE_CONC;  // constant pressure: the pressure field is open
        zone.axis = 1;
        zone.CC0[0] = 0.2f;
        const Zone before = zone;
        show();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (leave_field ? " (left)" : ""));
            error_report(ERR_COUNT_RESET, "", 0, "");
            ASSERT_TRUE(go(c.page));
            ok_refused(c.page, c.id, c.typed, leave_field, c.message);
            std::string shown = text(c.id);
            EXPECT_EQ(shown.substr(shown.find_first_not_of(' ')), c.shown);
            EXPECT_EQ(std::memcmp(&zone, &before, sizeof zone), 0);
            EXPECT_FLOAT_EQ(zone.CC0[0], 0.2f);
        }
        // The kept values leave with OK.
        EXPECT_TRUE(press_ok());
        EXPECT_EQ(errors(), 1);
        EXPECT_EQ(std::memcmp(&zone, &before, sizeof zone), 0);
        close();
    }
}

// The sheet run modally with the system's boxes: a word in the volume gives one box at Enter,
// Tab and a click on OK (none at Esc or Cancel), and the sheet stays with the field's earlier
// text selected; the next OK closes, and a volume typed after the refusal is the one stored.
TEST_F(ZoneSheet, FocusARefusedValueGivesOneBoxAndTheNextOkActs) {
    UnhookWindowsHookEx(no_activation.hook);  // the sheet takes the focus as the program's does
    no_activation.hook = nullptr;
    auto open = [this] { zone_property_sheet(nullptr, &zone, 3); };
    field_keys::FieldCase volume{"Zone Data, volume", open, nullptr, IDC_ZS_VOLUME, "abc",
                                 "Not a valid number: \"abc\""};
    field_keys::expect_one_box_each({volume});
    volume.good = "75";
    field_keys::expect_refusal_answered({volume});
    EXPECT_FLOAT_EQ(zone.Vol, 75.0f);
}

// The temperature unit list of the sample's Kitchen (20 \xB0C) with the pointer moved onto \xB0F,
// closed without a click: the unit shown is the one the field's value is in, and 77 typed then
// is stored in that unit.
TEST_F(ZoneSheet, FocusATemperatureUnitListClosedWithoutAClickShowsTheFieldsUnit) {
    using namespace list_close;
    constexpr int CELSIUS = 2, FAHRENHEIT = 3;
    each_close(no_activation.hook, [&](Close how) {
        zone.unit_temperature = CELSIUS;
        zone.T0 = 293.15f;
        show();
        HWND combo = GetDlgItem(page(), IDC_ZS_TEMPERATURE_UNITS);
        ASSERT_TRUE(close_after_move(combo, FAHRENHEIT, how));
        const int unit = selection(IDC_ZS_TEMPERATURE_UNITS);
        EXPECT_EQ(unit, takes_shown(how) ? FAHRENHEIT : CELSIUS);
        EXPECT_EQ(shown_text(combo), units_name(UNITS_TEMPERATURE, unit));
        std::string field = text(IDC_ZS_TEMPERATURE);
        field.erase(0, field.find_first_not_of(' '));
        EXPECT_EQ(field, unit == FAHRENHEIT ? "68" : "20");
        type(IDC_ZS_TEMPERATURE, "77");
        ASSERT_TRUE(press_ok());
        EXPECT_EQ(zone.unit_temperature, unit);
        EXPECT_NEAR(zone.T0, unit == FAHRENHEIT ? 298.15f : 350.15f, 1e-3);
        close();
    });
}

TEST_F(ZoneSheet, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    cancel_check::expect_modified_kept([this] { return zone_sheet_open(nullptr, &zone, &ok); });
}

TEST_F(ZoneSheet, AZoneNameMayNotRepeatOnItsLevel) {
    Zone other;
    zone_init(&other);
    std::strcpy(other.name, "Hall");
    zone_add(&other);
    zone.number = zone_add(&zone);
    level_insert(level_current, 3.0f);  // level 2 is current now
    Zone upstairs;
    zone_init(&upstairs);
    std::strcpy(upstairs.name, "Attic");
    zone_add(&upstairs);
    level_set_current(level_lowest);

    show();
    put(IDC_ZS_NAME, "Hall");
    EXPECT_FALSE(press_ok());
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(last_box(),
              "The Zone Name must not match another on this level.\nYou can either enter a different name or "
              "CANCEL.");
    EXPECT_EQ(message_box_history().back().caption, "VOZORAR2");
    EXPECT_EQ(message_box_history().back().style, (unsigned)(BOX_OK | BOX_ICONSTOP));
    EXPECT_EQ(text(IDC_ZS_NAME), "Office");
    EXPECT_STREQ(zone.name, "Office");

    // The name rules report their own error.
    put(IDC_ZS_NAME, "two words");
    EXPECT_FALSE(press_ok());
    EXPECT_EQ(errors(), 1);

    // Its own name, and the name of a zone on another level, are accepted.
    put(IDC_ZS_NAME, "Attic");
    EXPECT_TRUE(press_ok());
    EXPECT_STREQ(zone.name, "Attic");
    EXPECT_EQ(message_box_history().size(), 1u);
}

// The Color Picker opens over the sheet on the zone's colour; OK stores the choice, Cancel not.
UINT_PTR picker_timer = 0;
int picker_answer = IDOK;
VOID CALLBACK answer_picker(HWND, UINT, UINT_PTR, DWORD) {
    HWND picker = own_window("Color Picker");
    if (!picker) return;
    KillTimer(nullptr, picker_timer);
    SendMessageA(picker, WM_COMMAND, MAKEWPARAM(COLOR_PICKER_RADIO_ID + 12, BN_CLICKED), 0);
    SendMessageA(picker, WM_COMMAND, MAKEWPARAM(picker_answer, BN_CLICKED), 0);
}

TEST_F(ZoneSheet, EditColorStoresThePickedColour) {
    show();
    picker_answer = IDCANCEL;
    picker_timer = SetTimer(nullptr, 0, 20, answer_picker);
    click(IDC_ZS_EDIT_COLOR);
    EXPECT_EQ(zone.color, -1);
    picker_answer = IDOK;
    picker_timer = SetTimer(nullptr, 0, 20, answer_picker);
    click(IDC_ZS_EDIT_COLOR);
    EXPECT_EQ(zone.color, 12);
    EXPECT_TRUE(press_ok());
}

TEST_F(ZoneSheet, ALevelTooLowForAnAreaIsReportedAndKeepsTheVolume) {
    level_current->delHt = 0.005f;
    show();
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(logged("Height of this level is < 0.01 and must be increased.")) << log.text();
    EXPECT_EQ(text(IDC_ZS_AREA), "0");
    type(IDC_ZS_AREA, "20");
    EXPECT_FLOAT_EQ(zone.Vol, 60.0f);
    EXPECT_EQ(text(IDC_ZS_AREA), "0");
}

TEST_F(ZoneSheet, TheTemperatureScheduleIsForgottenOnConstantAndCancelKeepsTheStoredZone) {
    WeekSchedule w{};
    std::strcpy(w.name, "heating");
    std::strcpy(w.description, "winter week");
    w.unit_category = UNITS_TEMPERATURE;
    WeekSchedule* heating =
        elmt_insert(&week_schedule_list, &week_schedule_free_list, &w, sizeof w, &project_pool);
    WeekSchedule d{};
    std::strcpy(d.name, "fractions");
    d.unit_category = UNITS_DIMENSIONLESS;
    elmt_insert(&week_schedule_list, &week_schedule_free_list, &d, sizeof d, &project_pool);
    zone.schedule = heating;
    const int32_t n = zone_add(&zone);

    zone_sheet_hook = driven_sheet;
    zone_driver = [&](Zone* z) {
        show(z);
        EXPECT_TRUE(checked(IDC_ZS_T_SCHEDULED));
        EXPECT_EQ(combo_selected(IDC_ZS_SCHEDULE), "heating");
        EXPECT_EQ(combo_count(IDC_ZS_SCHEDULE), 2);  // " <none>" and the temperature schedule
        EXPECT_EQ(text(IDC_ZS_SCHEDULE_DESC), "winter week");
        EXPECT_TRUE(enabled(IDC_ZS_SCHEDULE_EDIT));
        EXPECT_FALSE(enabled(IDC_ZS_TEMPERATURE));
        click(IDC_ZS_T_CONSTANT);
        EXPECT_EQ(z->schedule, nullptr);
        EXPECT_TRUE(enabled(IDC_ZS_TEMPERATURE));
        EXPECT_FALSE(enabled(IDC_ZS_SCHEDULE));
        EXPECT_FALSE(enabled(IDC_ZS_SCHEDULE_EDIT));
        type(IDC_ZS_TEMPERATURE, "30");
        const bool closed = press_cancel();
        close();
        return closed && ok;
    };
    EXPECT_EQ(zone_edit(nullptr, n), 0);
    EXPECT_EQ(ZnLst[n]->schedule, heating);
    EXPECT_FLOAT_EQ(ZnLst[n]->T0, 293.15f);
    EXPECT_EQ(run_control.tsdens, 0);

    // Choosing the schedule again and OK marks the run as one of varying densities.
    ZnLst[n]->schedule = nullptr;
    zone_driver = [&](Zone* z) {
        show(z);
        click(IDC_ZS_T_SCHEDULED);
        EXPECT_TRUE(enabled(IDC_ZS_SCHEDULE));
        EXPECT_FALSE(enabled(IDC_ZS_SCHEDULE_EDIT));
        select(IDC_ZS_SCHEDULE, "heating");
        EXPECT_EQ(z->schedule, heating);
        EXPECT_TRUE(enabled(IDC_ZS_SCHEDULE_EDIT));
        const bool closed = press_ok();
        close();
        return closed && ok;
    };
    EXPECT_EQ(zone_edit(nullptr, n), 1);
    EXPECT_EQ(ZnLst[n]->schedule, heating);
    EXPECT_EQ(run_control.tsdens, 1);
}

TEST_F(ZoneSheet, NonTraceConcentrationsMustSumToOneWithoutWater) {
    species_setup({{"N2", 1}, {"O2", 1}, {"H2O", 1}, {"CO2", 0}});
    zone_init(&zone);
    std::strcpy(zone.name, "Office");
    show();
    ASSERT_TRUE(go(1));
    EXPECT_EQ(text(IDC_ZC_ZONE), "Office");
    EXPECT_EQ(text(IDC_ZC_LEVEL), "ground");
    EXPECT_TRUE(checked(IDC_ZC_VARIABLE));
    EXPECT_TRUE(enabled(IDC_ZC_CONC));
    type(IDC_ZC_CONC, "0.5");
    SendDlgItemMessageA(page(), IDC_ZC_SPECIES, LB_SETCURSEL, 1, 0);
    command(IDC_ZC_SPECIES, LBN_SELCHANGE);
    type(IDC_ZC_CONC, "0.4");
    SendDlgItemMessageA(page(), IDC_ZC_SPECIES, LB_SETCURSEL, 2, 0);
    command(IDC_ZC_SPECIES, LBN_SELCHANGE);
    type(IDC_ZC_CONC, "0.3");
    EXPECT_EQ(text(IDC_ZC_SUM), "0.9");
    EXPECT_FLOAT_EQ(zone.CC0[0], 0.5f);
    EXPECT_FLOAT_EQ(zone.CC0[1], 0.4f);
    EXPECT_FALSE(go(0));
    EXPECT_EQ(current(), 1);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(last_box(), "Concentrations of non-trace contaminants must sum to 1");
    EXPECT_EQ(message_box_history().back().caption, "Error");

    SendDlgItemMessageA(page(), IDC_ZC_SPECIES, LB_SETCURSEL, 1, 0);
    command(IDC_ZC_SPECIES, LBN_SELCHANGE);
    EXPECT_EQ(text(IDC_ZC_CONC), "0.4");
    click(IDC_ZC_CONSTANT);
    EXPECT_EQ(zone.flags & ZONE_VARIABLE_CONC, 0);
    put(IDC_ZC_CONC, "0.5");
    EXPECT_TRUE(press_ok());
    EXPECT_FLOAT_EQ(zone.CC0[1], 0.5f);
    EXPECT_EQ(message_box_history().size(), 1u);
}

// The concentration is shown and typed in the species' own unit, which the combo changes.
TEST_F(ZoneSheet, TheConcentrationUnitIsTheSpecies) {
    species_setup({{"N2", 1}, {"CO2", 0}});
    ctm[0]->conc_unit = 0;
    ctm[1]->molwt = 44.0f;
    ctm[1]->conc_unit = 0;
    zone_init(&zone);
    std::strcpy(zone.name, "Office");
    zone.CC0[0] = 1.0f;
    zone.CC0[1] = 0.001f;
    show();
    ASSERT_TRUE(go(1));
    SendDlgItemMessageA(page(), IDC_ZC_SPECIES, LB_SETCURSEL, 1, 0);
    command(IDC_ZC_SPECIES, LBN_SELCHANGE);
    EXPECT_EQ(text(IDC_ZC_CONC), "0.001");
    EXPECT_EQ(combo_selected(IDC_ZC_CONC_UNITS), "kg/kg");
    select(IDC_ZC_CONC_UNITS, "ppm");
    const int16_t ppm = ctm[1]->conc_unit;
    EXPECT_EQ(combo_selected(IDC_ZC_CONC_UNITS), "ppm");
    units_species = ctm[1];
    const std::string shown = text(IDC_ZC_CONC);
    EXPECT_EQ(shown.substr(shown.find_first_not_of(' ')),
              fmt_real(units_convert(0.001f, 1, UNITS_MASS_CONCENTRATION, ppm), 6));
    type(IDC_ZC_CONC, "500");
    units_species = ctm[1];
    EXPECT_FLOAT_EQ(zone.CC0[1], units_convert(500.0f, 0, UNITS_MASS_CONCENTRATION, ppm));
    EXPECT_EQ(ctm[0]->conc_unit, 0);
    EXPECT_TRUE(press_ok());
    EXPECT_EQ(errors(), 0);
}

// The concentration's units picked by a click in the list, as a user picks them: a species
// without a molar mass refuses the units that need one, each with one box; the other units, and
// every unit of a species with a molar mass, convert without a box.
TEST_F(ZoneSheet, FocusARefusedUnitPickByAClickGivesOneBox) {
    UnhookWindowsHookEx(no_activation.hook);  // the boxes take the focus as the program's do
    no_activation.hook = nullptr;
    species_setup({{"N2", 1}, {"CO2", 0}, {"DUST", 0}});
    ctm[2]->molwt = 0.0f;
    zone_init(&zone);
    std::strcpy(zone.name, "Office");
    zone.CC0[0] = 1.0f;
    zone.CC0[1] = zone.CC0[2] = 0.001f;
    const list_close::ListWatch watch;
    show();
    ASSERT_TRUE(go(1));
    int refusals = 0;
    for (int row : {1, 2}) {
        SCOPED_TRACE(ctm[row]->name);
        SendDlgItemMessageA(page(), IDC_ZC_SPECIES, LB_SETCURSEL, row, 0);
        command(IDC_ZC_SPECIES, LBN_SELCHANGE);
        std::vector<bool> refused;
        units_species = ctm[row];
        for (int i = 0; i < units_count(UNITS_MASS_CONCENTRATION); i++) {
            units_convert(1.0f, 1, UNITS_MASS_CONCENTRATION, i);
            refused.push_back(units_error != UNITS_OK);
            refusals += units_error != UNITS_OK;
        }
        units_species = nullptr;
        list_close::expect_one_box_per_refused_pick(GetDlgItem(page(), IDC_ZC_CONC_UNITS), refused, "require");
    }
    EXPECT_GT(refusals, 0);
    message_box_history().clear();
    EXPECT_TRUE(press_ok());
}

TEST_F(ZoneSheet, NoContaminantsLeaveTheConcentrationDisabled) {
    show();
    ASSERT_TRUE(go(1));
    EXPECT_FALSE(enabled(IDC_ZC_SPECIES));
    EXPECT_FALSE(enabled(IDC_ZC_CONC));
    EXPECT_FALSE(enabled(IDC_ZC_CONC_UNITS));
    EXPECT_EQ(text(IDC_ZC_SUM), "0");
    EXPECT_TRUE(press_ok());
}

TEST_F(ZoneSheet, OneDimensionalZoneKeepsItsOrientationAndWarnsOfASlantedAxis) {
    zone_init(&zone);
    std::strcpy(zone.name, "Office");
    zone.cell_size = 0.0f;
    zone.disp_coef = 0.0f;
    show();
    ASSERT_TRUE(go(2));
    EXPECT_FALSE(checked(IDC_Z1_ON));
    for (int id : {IDC_Z1_RIGHT, IDC_Z1_X1, IDC_Z1_CELL, IDC_Z1_LENGTH_UNITS, IDC_Z1_DISPERSION_UNITS})
        EXPECT_FALSE(enabled(id)) << id;

    click(IDC_Z1_ON);
    EXPECT_EQ(zone.axis, 1);
    EXPECT_FLOAT_EQ(zone.cell_size, 0.1f);
    EXPECT_FLOAT_EQ(zone.disp_coef, 0.1f);
    EXPECT_EQ(text(IDC_Z1_CELL), "0.1");
    EXPECT_TRUE(checked(IDC_Z1_RIGHT));
    EXPECT_TRUE(enabled(IDC_Z1_X2));
    click(IDC_Z1_UP);
    EXPECT_EQ(zone.axis, 4);
    click(IDC_Z1_ON);
    EXPECT_EQ(zone.axis, -4);
    EXPECT_FALSE(enabled(IDC_Z1_UP));
    EXPECT_FALSE(checked(IDC_Z1_UP));
    click(IDC_Z1_ON);
    EXPECT_EQ(zone.axis, 4);
    EXPECT_TRUE(checked(IDC_Z1_UP));
    EXPECT_FLOAT_EQ(zone.cell_size, 0.1f);

    // Lengths in feet, all seven together.
    type(IDC_Z1_X2, "5");
    type(IDC_Z1_Z2, "1");
    select(IDC_Z1_LENGTH_UNITS, 1);
    EXPECT_EQ(zone.unit_length, 1);
    EXPECT_EQ(text(IDC_Z1_X2), "16.4042");
    EXPECT_EQ(text(IDC_Z1_Z2), "3.28084");
    EXPECT_EQ(text(IDC_Z1_CELL), "0.328084");
    type(IDC_Z1_Z2, "0");
    type(IDC_Z1_Z2, "3.28084");
    EXPECT_NEAR(zone.Z2, 1.0f, 1e-5);

    // A slanted axis only warns: the page is left and the values stay.
    EXPECT_TRUE(go(0));
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(last_box(), "The axis should be horizontal or vertical.");
    EXPECT_EQ(message_box_history().back().caption, "VOZORAR2");
    ASSERT_TRUE(go(2));
    type(IDC_Z1_Z2, "0");
    type(IDC_Z1_Y2, "2");
    EXPECT_TRUE(go(0));
    EXPECT_EQ(message_box_history().size(), 1u);
    EXPECT_TRUE(press_ok());
    EXPECT_FLOAT_EQ(zone.Y2, 2 * 0.3048f);
}

TEST_F(ZoneSheet, SwitchingTheAxisOnKeepsNonZeroCellData) {
    zone.cell_size = 0.5f;
    zone.disp_coef = 0.0f;
    show();
    ASSERT_TRUE(go(2));
    click(IDC_Z1_ON);
    EXPECT_FLOAT_EQ(zone.cell_size, 0.5f);
    EXPECT_FLOAT_EQ(zone.disp_coef, 0.0f);
}

// The zone commands run the sheet on a copy: what OK stores is saved and read back.
TEST_F(ZoneSheet, EditsThroughTheZoneCommandsSurviveSaveAndReopen) {
    ModelWorld::room(5, 5, 10, 12);
    ModelWorld::zone_icon(7, 7);
    ModelWorld::complete();
    ModelWorld::at(7, 7);
    zone_sheet_hook = driven_sheet;
    zone_driver = [&](Zone* z) {
        show(z);
        put(IDC_ZS_NAME, "Lab");
        type(IDC_ZS_VOLUME, "75");
        select(IDC_ZS_TEMPERATURE_UNITS, 3);  // deg F
        type(IDC_ZS_TEMPERATURE, "68");
        click(IDC_ZS_P_CONSTANT);
        type(IDC_ZS_PRESSURE, "4");
        EXPECT_TRUE(go(2));
        click(IDC_Z1_ON);
        click(IDC_Z1_DOWN);
        type(IDC_Z1_X2, "2.5");
        const bool closed = press_ok();
        close();
        return closed && ok;
    };
    const int32_t n = zone_new_at_cursor(nullptr);
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(ZnLst[1]->name, "Lab");

    ASSERT_EQ(save_as("zone.prj"), 0) << log.text();
    EXPECT_NE(text_of("zone.prj").find("Lab"), std::string::npos);
    ASSERT_EQ(open_file(dir.file("zone.prj")), 1) << log.text();
    ASSERT_EQ(zone_count, 1);
    const Zone* z = ZnLst[1];
    EXPECT_STREQ(z->name, "Lab");
    EXPECT_FLOAT_EQ(z->Vol, 75.0f);
    EXPECT_NEAR(z->T0, 293.15f, 1e-3);
    EXPECT_EQ(z->unit_temperature, 3);
    EXPECT_FLOAT_EQ(z->P0, 4.0f);
    EXPECT_EQ(z->flags & ZONE_VARIABLE_PRESSURE, 0);
    EXPECT_EQ(z->axis, 2);
    EXPECT_FLOAT_EQ(z->X2, 2.5f);
    EXPECT_FLOAT_EQ(z->cell_size, 0.1f);

    // Cancel through the edit command leaves the stored zone as it was.
    ModelWorld::at(7, 7);
    zone_driver = [&](Zone* zz) {
        show(zz);
        put(IDC_ZS_NAME, "Other");
        type(IDC_ZS_VOLUME, "1");
        const bool closed = press_cancel();
        close();
        return closed && ok;
    };
    EXPECT_EQ(zone_edit(nullptr, 1), 0);
    EXPECT_STREQ(ZnLst[1]->name, "Lab");
    EXPECT_FLOAT_EQ(ZnLst[1]->Vol, 75.0f);
}

// The installed sheet is the modal one: a timer answers it as the user would.
UINT_PTR sheet_timer = 0;
const char* modal_name = "";
VOID CALLBACK answer_sheet(HWND, UINT, UINT_PTR, DWORD) {
    HWND sheet = own_window("Zone Properties");
    if (!sheet) return;
    KillTimer(nullptr, sheet_timer);
    SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(sheet), IDC_ZS_NAME, modal_name);
    PropSheet_PressButton(sheet, modal_name[0] ? PSBTN_OK : PSBTN_CANCEL);
}

TEST_F(ZoneSheet, TheZoneCommandsOpenTheModalSheetOnceInstalled) {
    const int32_t n = zone_add(&zone);
    zone_sheet_install();
    modal_name = "Kitchen";
    sheet_timer = SetTimer(nullptr, 0, 20, answer_sheet);
    EXPECT_EQ(zone_edit(nullptr, n), 1);
    EXPECT_STREQ(ZnLst[n]->name, "Kitchen");
    modal_name = "";
    sheet_timer = SetTimer(nullptr, 0, 20, answer_sheet);
    EXPECT_EQ(zone_edit(nullptr, n), 0);
    EXPECT_STREQ(ZnLst[n]->name, "Kitchen");
}

}  // namespace
