// The "Airflow Path Properties" sheet on its templates and page procedures: the element choice
// and its summary, the relative elevation a new path takes from its element, the multiplier's
// kind, the limits and flow direction, the wind pressure options, the filter that "Delete
// Filter" only marks until OK, a table of refused values per page (the record never takes
// them and the page stays open), and the edits through the path commands into a saved and
// reopened project.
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

#include "ModelSheet.h"
#include "ModelWorld.h"
#include "VORODID.h"
#include "shell/FileCmdHooks.h"
#include "contaminants/Filter.h"
#include "core/MsgBox.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "elements/ElementData.h"
#include "model/Azimuth.h"
#include "model/ui/PathDlg.h"
#include "project/PrjWorld.h"
#include "model/RunControl.h"
#include "schedules/WindProfile.h"

namespace {

std::function<bool(FlowPath*)> path_driver;
bool driven_sheet(void*, FlowPath* p, int) { return path_driver(p); }

FlowElement* element_add(const char* name, int type, const void* data = nullptr) {
    FlowElement t{};
    std::snprintf(t.name, sizeof t.name, "%s", name);
    std::snprintf(t.description, sizeof t.description, "%s element", name);
    t.icon = FE_ICON_DEFAULT;
    char defaults[FE_EDIT_BUFFER] = {};
    if (!data) {
        flow_element_defaults(type, defaults, nullptr);
        data = defaults;
    }
    flow_element_data_store(&t, type, data);
    return elmt_insert(&afe_list, &afe_free_list, &t, sizeof t, element_pool_select());
}

struct PathSheet : ModelSheet {
    FlowPath path{};
    FlowElement *door = nullptr, *orifice = nullptr, *leak2 = nullptr, *leak3 = nullptr;

    void SetUp() override {
        ModelSheet::SetUp();
        ModelWorld::two_zones();
        door = element_add("door", FE_DOR_DOOR);
        orifice = element_add("window", FE_PLR_ORFC);
        leak2 = element_add("seam", FE_PLR_LEAK2);
        leak3 = element_add("wall", FE_PLR_LEAK3);
        wind_north = 0.0f;
        wind_speed_modifier_default = 0.36f;
        wind_pages_always = 0;
        model_flags_reset();
        at_path(7, 10);  // the wall between the rooms
    }
    void TearDown() override {
        close();
        path_driver = nullptr;
        path_sheet_hook = [](void*, FlowPath*, int) { return false; };
        filter_properties_hook = nullptr;
        wind_pages_always = 0;
        ModelSheet::TearDown();
    }
    void at_path(int32_t row, int32_t col) {
        icon_layer[row][col] = CELL_PATH_SMALL;
        object_layer[row][col] = 0;
        ModelWorld::at(row, col);
        path_init(&path);
    }
    void show(FlowPath* p = nullptr) {
        sheet = path_sheet_open(nullptr, p ? p : &path, &ok);
        ASSERT_TRUE(sheet);
        pump();
    }
};

TEST_F(PathSheet, AnElementIsRequiredAndSetsTheElevationOfANewPath) {
    show();
    char caption[64] = "";
    GetWindowTextA(sheet, caption, sizeof caption);
    EXPECT_STREQ(caption, "Airflow Path Properties");
    ASSERT_EQ(pages(), 3);  // both sides are zones: no wind page
    EXPECT_EQ(tab(0), "Flow Element");
    EXPECT_EQ(tab(1), "Filter and Schedule");
    EXPECT_EQ(tab(2), "Flow Path");
    EXPECT_EQ(text(IDC_PE_NUMBER), "0");
    EXPECT_EQ(combo_item(IDC_PE_NAME, 0), " <required>");
    EXPECT_EQ(selection(IDC_PE_NAME), 0);
    EXPECT_FALSE(enabled(IDC_PE_EDIT));
    EXPECT_EQ(text(IDC_PE_TYPE), "");

    EXPECT_FALSE(press_ok());
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(last_box(),
              "A Name must be selected. You can do one of the following:\n1) Select from the Name drop-down "
              "list,\n2) Create a new element by clicking the 'New Element' button, or\n3) CANCEL");
    EXPECT_FALSE(go(1));

    select(IDC_PE_NAME, "door");
    EXPECT_EQ(path.element, door);
    EXPECT_FLOAT_EQ(path.relHt, 0.0f);
    EXPECT_TRUE(enabled(IDC_PE_EDIT));
    EXPECT_EQ(text(IDC_PE_DESC), "door element");
    EXPECT_EQ(text(IDC_PE_TYPE), "Two-way flow");
    EXPECT_EQ(text(IDC_PE_FORMULA), "One-opening");
    EXPECT_EQ(text(IDC_PE_LABELS),
              "Height\nWidth\nMinimum delta T for 2-way flow\nDischarge coefficient\nExponent");
    select(IDC_PE_NAME, "window");
    EXPECT_FLOAT_EQ(path.relHt, 1.5f);  // half the level height
    EXPECT_EQ(text(IDC_PE_TYPE), "One-way flow using powerlaw");
    EXPECT_EQ(text(IDC_PE_FORMULA), "Orifice area data");
    EXPECT_TRUE(press_ok());
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(PathSheet, AnEditedPathKeepsItsElevation) {
    path.number = 3;
    path.relHt = 2.0f;
    path.element = orifice;
    show();
    EXPECT_EQ(combo_selected(IDC_PE_NAME), "window");
    select(IDC_PE_NAME, "door");
    EXPECT_FLOAT_EQ(path.relHt, 2.0f);
}

TEST_F(PathSheet, FlowPathPageShowsZonesMultiplierLimitsAndLocation) {
    path.element = orifice;
    show();
    ASSERT_TRUE(go(2));
    EXPECT_TRUE(logged("PathDataDlgProc - WM_INITDIALOG")) << log.text();
    EXPECT_EQ(text(IDC_PD_ROW1_FROM), "Z1");
    EXPECT_EQ(text(IDC_PD_ROW1_TO), "Z2");
    EXPECT_EQ(text(IDC_PD_ROW2_FROM), "Z2");
    EXPECT_EQ(text(IDC_PD_ROW2_TO), "Z1");
    EXPECT_TRUE(checked(IDC_PD_ROW1));
    EXPECT_EQ(text(IDC_PD_ELEVATION), "1.5");
    EXPECT_EQ(text(IDC_PD_MULT_LABEL), "Multiplier:");
    EXPECT_FALSE(visible(IDC_PD_MULT_UNITS));
    EXPECT_TRUE(checked(IDC_PD_LIMIT_NONE));
    EXPECT_EQ(text(IDC_PD_MAX), " N/A");
    EXPECT_FALSE(enabled(IDC_PD_MAX));
    EXPECT_FALSE(enabled(IDC_PD_MIN_UNITS));

    // The multiplier follows the element chosen on the first page.
    ASSERT_TRUE(go(0));
    select(IDC_PE_NAME, "seam");
    ASSERT_TRUE(go(2));
    EXPECT_EQ(text(IDC_PD_MULT_LABEL), "Total length:");
    EXPECT_TRUE(visible(IDC_PD_MULT_UNITS));
    EXPECT_EQ(combo_selected(IDC_PD_MULT_UNITS), "m");
    ASSERT_TRUE(go(0));
    select(IDC_PE_NAME, "wall");
    ASSERT_TRUE(go(2));
    EXPECT_EQ(text(IDC_PD_MULT_LABEL), "Total area:");
    EXPECT_EQ(combo_selected(IDC_PD_MULT_UNITS), "m\xB2");
    select(IDC_PD_MULT_UNITS, 1);
    type(IDC_PD_MULT, "10.7639");
    EXPECT_NEAR(path.mult, 1.0f, 1e-4);
    ASSERT_TRUE(go(0));
    select(IDC_PE_NAME, "window");
    ASSERT_TRUE(go(2));
    EXPECT_EQ(text(IDC_PD_MULT_LABEL), "Multiplier:");
    EXPECT_FALSE(visible(IDC_PD_MULT_UNITS));

    // Pressure limits, then none: the flags go, the values stay.
    click(IDC_PD_LIMIT_PRESSURE);
    EXPECT_EQ(path.flags & (PATH_PRESSURE_LIMITS | PATH_FLOW_LIMITS), PATH_PRESSURE_LIMITS);
    EXPECT_TRUE(enabled(IDC_PD_MAX));
    type(IDC_PD_MAX, "10");
    type(IDC_PD_MIN, "-10");
    EXPECT_FLOAT_EQ(path.Xmax, 10.0f);
    EXPECT_FLOAT_EQ(path.Xmin, -10.0f);
    click(IDC_PD_LIMIT_FLOW);
    EXPECT_EQ(path.flags & (PATH_PRESSURE_LIMITS | PATH_FLOW_LIMITS), PATH_FLOW_LIMITS);
    EXPECT_EQ(combo_selected(IDC_PD_MAX_UNITS), units_name(UNITS_MASS_FLOW_RATE, path.unit_flow));
    click(IDC_PD_LIMIT_NONE);
    EXPECT_EQ(path.flags & (PATH_PRESSURE_LIMITS | PATH_FLOW_LIMITS), 0);
    EXPECT_EQ(text(IDC_PD_MAX), " N/A");
    EXPECT_EQ(text(IDC_PD_MIN), " N/A");
    EXPECT_FLOAT_EQ(path.Xmax, 10.0f);

    // The second direction reverses the orientation and swaps the zones.
    const Zone* from = path.from_zone;
    click(IDC_PD_ROW2);
    EXPECT_EQ(path.orientation, ORIENT_LEFT);
    EXPECT_EQ(path.to_zone, from);

    type(IDC_PD_X, "2");
    select(IDC_PD_XY_UNITS, 1);
    EXPECT_EQ(text(IDC_PD_X), "6.56168");
    EXPECT_TRUE(press_ok());
    EXPECT_FLOAT_EQ(path.X, 2.0f);
    EXPECT_EQ(path.unit_xy, 1);
}

// The two "Positive Flow Direction" radios clicked as a person clicks them (the button's own
// click, not the driver's group walk): one is checked at a time, the one the record holds, and
// OK keeps the last click.
TEST_F(PathSheet, FlowDirectionRadiosShowOneCheckedTheStoredDirection) {
    path.element = orifice;
    show();
    ASSERT_TRUE(go(2));
    const struct {
        int radio;
        uint8_t orientation;
    } clicks[] = {
        {IDC_PD_ROW2, ORIENT_LEFT},
        {IDC_PD_ROW1, ORIENT_RIGHT},
        {IDC_PD_ROW1, ORIENT_RIGHT},
        {IDC_PD_ROW2, ORIENT_LEFT},
        {IDC_PD_ROW2, ORIENT_LEFT},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.radio == IDC_PD_ROW1 ? "row 1" : "row 2");
        SendMessageA(GetDlgItem(page(), c.radio), BM_CLICK, 0, 0);
        pump();
        EXPECT_EQ(path.orientation, c.orientation);
        EXPECT_EQ(checked(IDC_PD_ROW1), c.radio == IDC_PD_ROW1);
        EXPECT_EQ(checked(IDC_PD_ROW2), c.radio == IDC_PD_ROW2);
    }
    EXPECT_TRUE(press_ok());
    EXPECT_EQ(path.orientation, ORIENT_LEFT);
}

// Each half of the radios' working shows by itself: the two radios are next to each other in one
// group (no label between them, so the arrow keys and the buttons' own checking go from one to
// the other), and the page checks them from the stored direction at each click, whatever the
// buttons show before it.
TEST_F(PathSheet, FlowDirectionRadiosAreOneGroupCheckedFromTheStoredDirection) {
    path.element = orifice;
    show();
    ASSERT_TRUE(go(2));
    HWND row1 = GetDlgItem(page(), IDC_PD_ROW1), row2 = GetDlgItem(page(), IDC_PD_ROW2);
    EXPECT_EQ(GetNextDlgGroupItem(page(), row1, FALSE), row2);
    EXPECT_EQ(GetNextDlgGroupItem(page(), row2, TRUE), row1);
    EXPECT_TRUE(checked(IDC_PD_ROW1));
    const struct {
        int radio;
        uint8_t orientation;
    } clicks[] = {{IDC_PD_ROW2, ORIENT_LEFT}, {IDC_PD_ROW1, ORIENT_RIGHT}, {IDC_PD_ROW2, ORIENT_LEFT}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.radio == IDC_PD_ROW1 ? "row 1" : "row 2");
        CheckDlgButton(page(), IDC_PD_ROW1, BST_UNCHECKED);
        CheckDlgButton(page(), IDC_PD_ROW2, BST_UNCHECKED);
        SendMessageA(page(), WM_COMMAND, MAKEWPARAM(c.radio, BN_CLICKED), (LPARAM)GetDlgItem(page(), c.radio));
        pump();
        EXPECT_EQ(path.orientation, c.orientation);
        EXPECT_EQ(checked(IDC_PD_ROW1), c.radio == IDC_PD_ROW1);
        EXPECT_EQ(checked(IDC_PD_ROW2), c.radio == IDC_PD_ROW2);
    }
}

// The sheet run modally with the system's boxes: a word in the multiplier gives one box at
// Enter, Tab and a click on OK (none at Esc or Cancel), and the sheet stays with the field's
// earlier text selected; the next OK closes, and a value typed after the refusal is stored.
TEST_F(PathSheet, FocusARefusedValueGivesOneBoxAndTheNextOkActs) {
    UnhookWindowsHookEx(no_activation.hook);  // the sheet takes the focus as the program's does
    no_activation.hook = nullptr;
    path.element = orifice;
    auto open = [this] { path_property_sheet(nullptr, &path, 3); };
    auto flow_path_page = [](HWND d) { PropSheet_SetCurSel(d, nullptr, 2); };
    field_keys::FieldCase multiplier{"Flow Path, multiplier", open, flow_path_page, IDC_PD_MULT, "abc",
                                     "Not a valid number: \"abc\""};
    field_keys::expect_one_box_each({multiplier});
    multiplier.good = "4";
    multiplier.stored = [this] { return std::string(fmt_real(path.mult, 6)); };
    field_keys::expect_refusal_answered({multiplier});
    EXPECT_FLOAT_EQ(path.mult, 4.0f);
}

// The element list with the pointer moved onto another element, closed without a click: the
// element shown is the path's, with its description, and OK keeps it.
TEST_F(PathSheet, FocusAnElementListClosedWithoutAClickShowsThePathsElement) {
    using namespace list_close;
    each_close(no_activation.hook, [&](Close how) {
        path.element = door;
        show();
        HWND combo = GetDlgItem(page(), IDC_PE_NAME);
        const int other = (int)SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "window");
        ASSERT_GE(other, 0);
        ASSERT_TRUE(close_after_move(combo, other, how));
        FlowElement* const expected = takes_shown(how) ? orifice : door;
        EXPECT_EQ(path.element, expected);
        EXPECT_EQ(shown_text(combo), expected->name);
        EXPECT_EQ(text(IDC_PE_DESC), expected->description);
        ASSERT_TRUE(press_ok());
        EXPECT_EQ(path.element, expected);
        close();
    });
}

TEST_F(PathSheet, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    at_path(7, 15);  // ambient to the right: the wind page too
    path.element = orifice;
    cancel_check::expect_modified_kept([this] { return path_sheet_open(nullptr, &path, &ok); });
}

TEST_F(PathSheet, WindPressureOptionsOfAPathToAmbient) {
    at_path(7, 15);  // ambient to the right: orientation 5
    path.element = orifice;
    show();
    ASSERT_EQ(pages(), 4);
    EXPECT_EQ(tab(3), "Wind Pressure");
    ASSERT_TRUE(go(3));
    EXPECT_TRUE(checked(IDC_PW_NONE));
    for (int id : {IDC_PW_PRESSURE, IDC_PW_MODIFIER, IDC_PW_AZIMUTH, IDC_PW_PROFILE, IDC_PW_PROFILE_NEW})
        EXPECT_FALSE(enabled(id)) << id;

    click(IDC_PW_CONSTANT);
    EXPECT_EQ(path.flags & PATH_WIND, PATH_WIND);
    EXPECT_TRUE(enabled(IDC_PW_PRESSURE));
    EXPECT_FALSE(enabled(IDC_PW_MODIFIER));
    type(IDC_PW_PRESSURE, "5");
    EXPECT_FLOAT_EQ(path.wPset, 5.0f);
    select(IDC_PW_PRESSURE_UNITS, 1);
    EXPECT_EQ(path.unit_pressure, 1);
    EXPECT_EQ(combo_selected(IDC_PW_PRESSURE_UNITS), units_name(UNITS_PRESSURE_DIFFERENCE, 1));
    const std::string shown = text(IDC_PW_PRESSURE);
    EXPECT_EQ(shown.substr(shown.find_first_not_of(' ')),
              fmt_real(units_convert(5.0f, 1, UNITS_PRESSURE_DIFFERENCE, 1), 6));

    click(IDC_PW_VARIABLE);
    EXPECT_FALSE(enabled(IDC_PW_PRESSURE));
    EXPECT_TRUE(enabled(IDC_PW_AZIMUTH));
    EXPECT_EQ(text(IDC_PW_AZIMUTH), "90");
    EXPECT_EQ(text(IDC_PW_MODIFIER), "0.36");
    EXPECT_EQ(combo_selected(IDC_PW_PROFILE), " <required>");
    EXPECT_FLOAT_EQ(path.wPmod, 0.36f);
    EXPECT_FLOAT_EQ(path.wazm, 90.0f);
    EXPECT_FALSE(press_ok());
    EXPECT_EQ(last_box().rfind("The variable wind pressure option requires that a wind pressure profile be "
                               "selected.\nYou can do one of the following:\n1) Select from the Name",
                               0),
              0u);

    WindProfile w{};
    wind_profile_defaults(&w);
    std::strcpy(w.name, "facade");
    std::strcpy(w.description, "east facade");
    WindProfile* facade =
        elmt_insert(&wind_profile_list, &wind_profile_free_list, &w, sizeof w, &project_pool);
    click(IDC_PW_CONSTANT);
    click(IDC_PW_VARIABLE);
    select(IDC_PW_PROFILE, "facade");
    EXPECT_EQ(path.wind_profile, facade);
    EXPECT_EQ(text(IDC_PW_PROFILE_DESC), "east facade");
    EXPECT_TRUE(enabled(IDC_PW_PROFILE_EDIT));
    type(IDC_PW_AZIMUTH, "120");
    EXPECT_TRUE(press_ok());
    EXPECT_FLOAT_EQ(path.wazm, 120.0f);
    EXPECT_EQ(path.wind_profile, facade);

    // "None" forgets the profile and the modifier.
    path.flags |= PATH_WIND;
    ok = 0;
    close();
    show();
    ASSERT_TRUE(go(3));
    EXPECT_TRUE(checked(IDC_PW_VARIABLE));
    click(IDC_PW_NONE);
    EXPECT_EQ(path.flags & PATH_WIND, 0);
    EXPECT_EQ(path.wind_profile, nullptr);
    EXPECT_FLOAT_EQ(path.wPmod, 0.0f);
}

// A wall facing up the grid, no azimuth yet: the variable option starts from the wall side's
// azimuth less the building's rotation.
TEST_F(PathSheet, VariableWindPressureStartsFromTheWallAzimuth) {
    at_path(10, 7);  // ambient below: orientation 1
    ASSERT_EQ(path.orientation, ORIENT_UP);
    path.element = orifice;
    wind_north = 30.0f;
    show();
    ASSERT_TRUE(go(3));
    click(IDC_PW_VARIABLE);
    EXPECT_EQ(text(IDC_PW_AZIMUTH), "150");
    EXPECT_EQ(text(IDC_PW_MODIFIER), "0.36");
    EXPECT_FLOAT_EQ(path.wazm, 150.0f);
}

TEST_F(PathSheet, EveryPathShowsTheWindPageWhenTheProjectAsks) {
    wind_pages_always = 1;
    show();
    EXPECT_EQ(pages(), 4);
}

// Refused values on each page: the page stays with the message, the field keeps its value and
// the record is exactly as before.
TEST_F(PathSheet, OutOfLimitValuesAreRefusedAndTheSheetStaysOpen) {
    struct Case {
        int page, id;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {2, IDC_PD_MULT, "-1", "Value must not be less than 0 "},
        {2, IDC_PD_ELEVATION, "up", "Not a valid number: \"up\""},
        {2, IDC_PD_MAX, "1e40", "Not a valid number: \"1e40\""},
        {2, IDC_PD_Y, "12345678901234567890", "There are too many digits in this number."},
        {3, IDC_PW_PRESSURE, "p", "Not a valid number: \"p\""},
        {3, IDC_PW_AZIMUTH, "361", "Value must not be greater than 360 "},
        {3, IDC_PW_AZIMUTH, "-0.5", "Value must not be less than 0 "},
    };
    at_path(7, 15);
    path.element = orifice;
    path.flags = PATH_PRESSURE_LIMITS | PATH_WIND;  // limits open; constant wind pressure
    path.wazm = 45.0f;
    for (bool leave_field : {false, true}) {
        const FlowPath before = path;
        show();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (leave_field ? " (left)" : ""));
            error_report(ERR_COUNT_RESET, "", 0, "");
            ASSERT_TRUE(go(c.page));
            if (c.id == IDC_PW_AZIMUTH) click(IDC_PW_VARIABLE);
            if (c.id == IDC_PW_PRESSURE) click(IDC_PW_CONSTANT);
            const FlowPath shown = path;
            ok_refused(c.page, c.id, c.typed, leave_field, c.message);
            EXPECT_EQ(std::memcmp(&path, &shown, sizeof path), 0);
        }
        click(IDC_PW_CONSTANT);
        EXPECT_TRUE(press_ok());
        EXPECT_FLOAT_EQ(path.mult, before.mult);
        EXPECT_FLOAT_EQ(path.Y, before.Y);
        EXPECT_FLOAT_EQ(path.wazm, 45.0f);
        EXPECT_FLOAT_EQ(path.wPset, before.wPset);
        close();
    }
}

struct PathFilters : PathSheet {
    FilterElement* medium = nullptr;
    int32_t n = 0;
    Filter* original = nullptr;

    void SetUp() override {
        PathSheet::SetUp();
        FilterElement e{};
        std::strcpy(e.name, "bag");
        std::strcpy(e.description, "bag filter");
        medium = elmt_insert(&filter_element_list, &filter_element_free_list, &e, sizeof e, &project_pool);
        Filter f{};
        f.element = medium;
        original = filter_add(&f);
        path.element = orifice;
        path.filter = original;
        n = path_add(&path);
        object_layer[7][10] = n;
        filter_properties_hook = [](Filter* scratch, void*) {
            scratch->element = filter_element_list;
            return 1;
        };
    }
    // Runs the edit command with a script on the Filter and Schedule page; the edit's result.
    int edit(std::function<bool()> script) {
        path_sheet_hook = driven_sheet;
        path_driver = [&](FlowPath* p) {
            show(p);
            EXPECT_TRUE(go(1));
            const bool closed = script();
            close();
            return closed && ok;
        };
        return path_edit(nullptr, n);
    }
};

// "Delete Filter" only marks the filter: Cancel keeps it on the stored path, OK frees it.
TEST_F(PathFilters, DeleteFilterThenCancelKeepsTheFilterAndOkFreesIt) {
    const int32_t number = original->number;
    EXPECT_EQ(edit([&] {
                  EXPECT_EQ(text(IDC_PF_FILTER), "Edit Filter");
                  EXPECT_EQ(text(IDC_PF_FILTER_NAME), "bag");
                  EXPECT_EQ(text(IDC_PF_FILTER_DESC), "bag filter");
                  EXPECT_TRUE(enabled(IDC_PF_DELETE));
                  message_box_script({ANSWER_YES});
                  click(IDC_PF_DELETE);
                  EXPECT_EQ(last_box(), "Delete this filter?");
                  EXPECT_EQ(text(IDC_PF_FILTER), "New Filter");
                  EXPECT_EQ(text(IDC_PF_FILTER_NAME), "<none>");
                  EXPECT_EQ(text(IDC_PF_FILTER_DESC), "");
                  EXPECT_FALSE(enabled(IDC_PF_DELETE));
                  EXPECT_EQ(filter_unless_released(original), original);
                  return press_cancel();
              }),
              0);
    EXPECT_EQ(PthLst[n]->filter, original);
    EXPECT_EQ(filter_unless_released(original), original);
    EXPECT_EQ(filter_items[number], original);

    // Deleting and making a new one, then Cancel: the new one goes, the old one stays.
    EXPECT_EQ(edit([&] {
                  message_box_script({ANSWER_YES});
                  click(IDC_PF_DELETE);
                  click(IDC_PF_FILTER);
                  EXPECT_EQ(text(IDC_PF_FILTER), "Edit Filter");
                  return press_cancel();
              }),
              0);
    EXPECT_EQ(PthLst[n]->filter, original);
    EXPECT_EQ(filter_items[number], original);
    EXPECT_EQ(filter_items[number + 1], nullptr);

    // Declined, nothing happens; accepted and OK, the filter is freed.
    EXPECT_EQ(edit([&] {
                  message_box_script({ANSWER_NO});
                  click(IDC_PF_DELETE);
                  EXPECT_EQ(text(IDC_PF_FILTER), "Edit Filter");
                  message_box_script({ANSWER_YES});
                  click(IDC_PF_DELETE);
                  return press_ok();
              }),
              1);
    EXPECT_EQ(PthLst[n]->filter, nullptr);
    EXPECT_EQ(filter_unless_released(original), nullptr);
}

TEST_F(PathFilters, AFilterMadeOnThePageGoesWithCancelAndStaysWithOk) {
    PthLst[n]->filter = nullptr;
    EXPECT_EQ(edit([&] {
                  EXPECT_EQ(text(IDC_PF_FILTER), "New Filter");
                  click(IDC_PF_FILTER);
                  EXPECT_EQ(text(IDC_PF_FILTER_NAME), "bag");
                  return press_cancel();
              }),
              0);
    EXPECT_EQ(PthLst[n]->filter, nullptr);
    EXPECT_EQ(filter_items[original->number + 1], nullptr);
    EXPECT_EQ(edit([&] {
                  click(IDC_PF_FILTER);
                  return press_ok();
              }),
              1);
    ASSERT_NE(PthLst[n]->filter, nullptr);
    EXPECT_EQ(filter_unless_released(PthLst[n]->filter), PthLst[n]->filter);
    EXPECT_EQ(PthLst[n]->filter->element, medium);
}

TEST_F(PathFilters, TheScheduleIsChosenFromTheDimensionlessWeekSchedules) {
    WeekSchedule w{};
    std::strcpy(w.name, "doors");
    std::strcpy(w.description, "office hours");
    w.unit_category = UNITS_DIMENSIONLESS;
    WeekSchedule* doors =
        elmt_insert(&week_schedule_list, &week_schedule_free_list, &w, sizeof w, &project_pool);
    EXPECT_EQ(edit([&] {
                  EXPECT_EQ(combo_selected(IDC_PF_SCHEDULE), " <none>");
                  select(IDC_PF_SCHEDULE, "doors");
                  EXPECT_EQ(text(IDC_PF_SCHEDULE_DESC), "office hours");
                  return press_ok();
              }),
              1);
    EXPECT_EQ(PthLst[n]->schedule, doors);
}

// Row 1 reads from the zone left of (or below) the path to the other: its arrow points that way.
TEST(PathRowPicture, ArrowsPointAlongEachRow) {
    struct Case {
        uint8_t orientation;
        int row1, row2;
    };
    const Case cases[] = {
        {ORIENT_RIGHT, IDB_ARROW_RIGHT, IDB_ARROW_LEFT}, {ORIENT_LEFT, IDB_ARROW_RIGHT, IDB_ARROW_LEFT},
        {ORIENT_UP, IDB_ARROW_UP, IDB_ARROW_DOWN},       {ORIENT_DOWN, IDB_ARROW_UP, IDB_ARROW_DOWN},
        {ORIENT_RISE, IDB_ARROW_UP, IDB_ARROW_DOWN},     {ORIENT_SINK, IDB_ARROW_UP, IDB_ARROW_DOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path_row_picture(c.orientation, 1), c.row1) << (int)c.orientation;
        EXPECT_EQ(path_row_picture(c.orientation, 2), c.row2) << (int)c.orientation;
    }
}

TEST(AfeSummary, ColumnsOfEachKindOfElement) {
    PlrLeakData leak{};
    leak.area_length = 0.0002f;
    leak.unit_length = 0;
    leak.dp_ref = 4.0f;
    leak.unit_dp = 0;
    leak.cd = 1.0f;
    leak.head.expt = 0.65f;
    FlowElement e{};
    e.type = FE_PLR_LEAK2;
    e.data = &leak;
    AfeSummary s = afe_summary(&e);
    EXPECT_EQ(s.type, "One-way flow using powerlaw");
    EXPECT_EQ(s.formula, "Leakage area data (per unit length)");
    EXPECT_EQ(s.labels,
              "Leakage area per unit length\nReference parameters:\n   Pressure drop\n   Discharge "
              "coefficient\n   Flow exponent");
    EXPECT_EQ(s.values, "0.0002\n\n4\n1\n0.65");
    EXPECT_EQ(s.units, std::string(units_name(UNITS_PER_UNIT_LENGTH, 0)) + "\n\nPa");

    FanData fan{};
    fan.cutoff = 0.1f;
    fan.area = 0.5f;
    fan.count = 3;
    for (int i = 0; i < 3; ++i) {
        fan.flow[i] = 0.5f * (float)i;
        fan.pressure[i] = 100.0f - 20.0f * (float)i;
    }
    e.type = FE_FAN_FAN;
    e.data = &fan;
    s = afe_summary(&e);
    EXPECT_EQ(s.labels,
              "Fan off conditions:\n   Cut-off ratio\n   Equivelent orifice area\nFan performance data ( 3 "
              "pts)\n   Flow Rate[ 0]\n   Pressure Rise[ 0]\n   Flow Rate[ 1]\n   Pressure Rise[ 1]\n   Flow "
              "Rate[ 2]\n   Pressure Rise[ 2]");
    EXPECT_EQ(s.values, "\n0.1\n0.5\n\n0\n100\n0.5\n80\n1\n60");
    EXPECT_EQ(s.units, "\n\nm\xB2\n\nkg/s\nPa\nkg/s\nPa\nkg/s\nPa");

    PlrStairData stair{};
    stair.treads = 1;
    stair.density = 0.5f;
    e.type = FE_PLR_STAIR;
    e.data = &stair;
    s = afe_summary(&e);
    EXPECT_EQ(s.values, "0\n0\n0.5\nopen\n0");
    EXPECT_EQ(s.units, "m\nm\xB2\npers/m\xB2");

    PlrData qcn{};
    qcn.coef = 0.01f;
    qcn.expt = 0.5f;
    e.type = FE_PLR_FCN;
    e.data = &qcn;
    EXPECT_EQ(afe_summary(&e).units, "kq/s/Pa^n");

    SplineData spline{};
    e.type = FE_CSF_PSQ;
    e.data = &spline;
    s = afe_summary(&e);
    EXPECT_EQ(s.type, "Cubic Spline Fit");
    EXPECT_EQ(s.formula, "P vs Q");
    EXPECT_EQ(s.labels + s.values + s.units, "");
    EXPECT_TRUE(s.columns);

    e.type = FE_SUP_AFE;
    e.data = nullptr;
    s = afe_summary(&e);
    EXPECT_EQ(s.type, "Super Airflow Element");
    EXPECT_EQ(s.formula, "");

    e.type = FE_DCT_DWC;
    s = afe_summary(&e);
    EXPECT_EQ(s.type, "INVALID TYPE");
    EXPECT_FALSE(s.columns);

    s = afe_summary(nullptr);
    EXPECT_EQ(s.type + s.formula + s.labels + s.values + s.units, "");
}

// The path commands run the sheet on a local record: what OK stores is saved and read back.
TEST_F(PathSheet, EditsThroughThePathCommandsSurviveSaveAndReopen) {
    path_sheet_hook = driven_sheet;
    path_driver = [&](FlowPath* p) {
        show(p);
        select(IDC_PE_NAME, "door");
        EXPECT_TRUE(go(2));
        type(IDC_PD_ELEVATION, "2.25");
        type(IDC_PD_MULT, "3");
        click(IDC_PD_LIMIT_FLOW);
        type(IDC_PD_MAX, "0.5");
        type(IDC_PD_MIN, "-0.5");
        click(IDC_PD_ROW2);
        type(IDC_PD_X, "4");
        const bool closed = press_ok();
        close();
        return closed && ok;
    };
    const int32_t number = path_new_at_cursor(nullptr);
    ASSERT_EQ(number, 1);
    // Elements with only their creation defaults cannot be read back.
    for (FlowElement* unused : {orifice, leak2, leak3}) elmt_remove(&afe_list, &afe_free_list, unused);
    ASSERT_EQ(save_as("path.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("path.prj")), 1) << log.text();
    ASSERT_EQ(path_count, 1);
    const FlowPath* p = PthLst[1];
    ASSERT_NE(p->element, nullptr);
    EXPECT_STREQ(p->element->name, "door");
    EXPECT_FLOAT_EQ(p->relHt, 2.25f);
    EXPECT_FLOAT_EQ(p->mult, 3.0f);
    EXPECT_EQ(p->flags & (PATH_PRESSURE_LIMITS | PATH_FLOW_LIMITS), PATH_FLOW_LIMITS);
    EXPECT_FLOAT_EQ(p->Xmax, 0.5f);
    EXPECT_FLOAT_EQ(p->Xmin, -0.5f);
    EXPECT_EQ(p->orientation, ORIENT_LEFT);
    EXPECT_FLOAT_EQ(p->X, 4.0f);
}

UINT_PTR sheet_timer = 0;
VOID CALLBACK answer_sheet(HWND, UINT, UINT_PTR, DWORD) {
    HWND sheet = own_window("Airflow Path Properties");
    if (!sheet) return;
    KillTimer(nullptr, sheet_timer);
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    const LRESULT index = SendDlgItemMessageA(page, IDC_PE_NAME, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                              reinterpret_cast<LPARAM>("door"));
    SendDlgItemMessageA(page, IDC_PE_NAME, CB_SETCURSEL, (WPARAM)index, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_PE_NAME, CBN_SELCHANGE), 0);
    PropSheet_PressButton(sheet, PSBTN_OK);
}

TEST_F(PathSheet, ThePathCommandsOpenTheModalSheetOnceInstalled) {
    path_sheet_install();
    sheet_timer = SetTimer(nullptr, 0, 20, answer_sheet);
    ASSERT_EQ(path_new_at_cursor(nullptr), 1);
    EXPECT_EQ(PthLst[1]->element, door);
    EXPECT_FLOAT_EQ(PthLst[1]->relHt, 0.0f);
}

}  // namespace
